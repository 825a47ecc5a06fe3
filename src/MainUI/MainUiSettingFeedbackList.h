#pragma once
// A painted, scrollable grid of toggle cells, one per problem category of
// the feedback-issues JSON the library holds. Every show rebuilds the cells
// (dropping the ticks). Type 0 serves the settings page (three white
// columns); types 1 and 2 the post-meeting form (two grey columns).

#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class MainUiSettingFeedbackList : public QWidget {
    Q_OBJECT
public:
    explicit MainUiSettingFeedbackList(QWidget* parent = nullptr);
    ~MainUiSettingFeedbackList() override;

    void setFeedbackType(int type);
    int feedbackType() const { return m_iType; }
    void refreshFeedbackList();
    void clearFeedbackList();
    void initFeedbackListHeight();
    // Checked texts as shown, ";"-separated; empty when none is checked.
    QString getCheckFeedbackText() const;
    void UnSelectAllButtons();
    void addCurStartPosY(int d);
    void setCurStartPosY(int p);

    int itemCount() const { return int(m_items.size()); }
    QString itemText(int i) const;
    bool itemChecked(int i) const;
    // The cell of an item as last painted (null until then).
    QRect itemRect(int i) const;
    int scrollPosition() const { return m_iPos; }
    int contentHeight() const { return m_iContentHeight; }
    int handleLength() const { return m_iHandleLength; }
    QRect handleRect() const { return m_rcHandle; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Item {
        bool checked = false;
        QString text;
        QRect rect;
    };
    void clamp();
    void drawScrollbar(class QPainter& painter);

    std::vector<std::unique_ptr<Item>> m_items;
    int m_iPos = 0;
    int m_iContentHeight = 0;
    int m_iHandleLength = 0;
    QRect m_rcHandle;
    bool m_bDragging = false;
    QPoint m_ptLast;
    int m_iType = 0;
    int m_iColumns = 3;
    int m_iLeftMargin = 1;
    int m_iTopMargin = 1;
    QString m_qstrBackground = QStringLiteral("#FFFFFF");
    // Items drawn by the last paint: [first, end).
    int m_iFirstDrawn = 0;
    int m_iEndDrawn = 0;
};
