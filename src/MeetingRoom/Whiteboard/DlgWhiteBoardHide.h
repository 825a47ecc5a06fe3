#pragma once
// The small button that stands in for the hidden whiteboard toolbar: a
// click brings the toolbar back (hub sigWBBtnPressHide naming its board), a
// drag moves the button within the primary screen's available area.

#include <QImage>
#include <QPoint>
#include <QWidget>

class QTimer;

class DlgWhiteBoardHide : public QWidget {
    Q_OBJECT
public:
    explicit DlgWhiteBoardHide(QWidget* parent);

    // Back to the top left corner at its own size until the board moves it.
    void Set720P(bool b720P);
    bool isHovered() const { return m_bHovered; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void checkHover();

    QImage m_imgNormal;
    QImage m_imgHover;
    bool m_bHovered = false;
    QTimer* m_pHoverTimer = nullptr;
    QPoint m_ptPress;
    static QPoint s_ptDragAnchor;
};
