#pragma once
// A button of the room's toolbar: an icon over a caption, painted by itself,
// optionally with a device arrow at its right that has its own hover zone and
// an up/down state. Pressing the arrow never clicks the button.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QTimer>
#include <QToolButton>

class ToolbarButton : public QToolButton {
    Q_OBJECT
public:
    explicit ToolbarButton(QWidget* parent = nullptr);

    // Picture (path under the skin's image prefix already applied), caption
    // and the red caption of the leave button.
    void SetButtonParam(const QString& qstrIconPath, const QString& qstrText, bool bExitStyle = false);
    void SetButtonText(const QString& qstrText);
    void SetHasBtnArrow(bool bHas);
    void resetArrowState();
    void setArrowUp(bool bUp);

    QString buttonText() const { return m_qstrText; }
    QString iconPath() const { return m_qstrIconPath; }
    bool hasIcon() const { return !m_imgHover.isNull(); }
    // The normal picture is the hovered one at 80 % opacity.
    const QImage& hoverIcon() const { return m_imgHover; }
    const QImage& normalIcon() const { return m_imgNormal; }
    bool hasArrowImages() const { return !m_imgArrowDown.isNull() && !m_imgArrowUp.isNull(); }
    bool isExitStyle() const { return m_bExitStyle; }
    bool hasArrow() const { return m_bHasArrow; }
    bool isArrowUp() const { return m_bArrowUp; }
    // Where a press works the arrow, in the button's coordinates; empty
    // without an arrow.
    QRect arrowZone() const;
    bool isHovered() const { return m_bHovered; }
    bool isOverArrow() const { return m_bOverArrow; }
    QColor backgroundColor() const { return m_bkColor; }
    // The colour the caption is drawn in now.
    QColor textColor() const;
    static QColor hoverColor();

signals:
    void sigBtnArrowClicked(bool bArrowUp);

public slots:
    void updateMouseMove();

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_qstrText;
    QString m_qstrIconPath;
    bool m_bExitStyle = false;
    QImage m_imgHover;
    QImage m_imgNormal;
    QImage m_imgArrowDown;
    QImage m_imgArrowUp;
    QRect m_rcArrow;
    bool m_bHovered = false;
    bool m_bOverArrow = false;
    bool m_bHasArrow = false;
    bool m_bArrowUp = false;
    QTimer m_timerHover;
    QColor m_bkColor = Qt::transparent;
};
