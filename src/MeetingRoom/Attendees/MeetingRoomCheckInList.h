#pragma once
// The painted list of the check-in dialog: one 45 px row per attendee who
// checked in (device icon, name, contact, time), the row under the mouse
// tinted, scrolled by wheel, by dragging the rows or its thin scrollbar. It
// owns the records and announces their number.

#include "MeetingRoom/Attendees/CheckInText.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QVector>
#include <QWidget>

#include <memory>
#include <vector>

class MeetingRoomCheckInList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 45;

    explicit MeetingRoomCheckInList(QWidget* parent = nullptr);
    ~MeetingRoomCheckInList() override;

    // Takes the record. An attendee already listed with the same kind of
    // record (same uuid and type) keeps its row: the record is dropped and
    // false returned.
    bool AddOneSignIn(tagCheckInItem* pItem);
    // Replaces every row by these, in their order (repeats dropped as above);
    // the count is announced once.
    void ReplaceCheckInList(std::vector<tagCheckInItem> items);
    // Drops every row, scrolls to the top and announces 0.
    void ClearCheckInList();
    int count() const { return m_vecCheckInItems.size(); }
    const tagCheckInItem* itemAt(int i) const { return m_vecCheckInItems.value(i); }
    const tagCheckInItem* hoverItem() const { return m_pHoverItem; }
    int curStartPosY() const { return m_iCurStartPosY; }
    int scrollbarHeight() const { return m_iScrollbarH; }
    QRect scrollbarRect() const { return m_rectScrollbar; }

    void addCurStartPosY(int iDelta);
    void setCurStartPosY(int iPos);
    // The icon a row shows.
    enum class Icon { Screen, Phone, PC, TV, Web };
    static Icon iconFor(const tagCheckInItem& item);
    // The name as a row draws it: shortened with "..." when it is wider than
    // the name column.
    QString displayName(const QString& qstrName) const;

signals:
    void sigSigninNum(int iNum);

public slots:
    void slotUpdateCheckInList();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool append(std::unique_ptr<tagCheckInItem> item);
    void deleteAll();
    void clampStartPosY();
    // The name and time columns at the list's width.
    void computeColumns(int iTop, int iHeight);
    void drawTitle(QPainter& painter, const QRect& rc);
    void drawItem(QPainter& painter, const QRect& rc, tagCheckInItem* pItem);
    void drawScrollbar(QPainter& painter);
    const QImage& iconOf(const tagCheckInItem& item) const;

    QVector<tagCheckInItem*> m_vecCheckInItems;   // owned, in the order added
    QSet<QPair<QString, int>> m_setKeys;          // uuid and type of the listed rows
    QVector<tagCheckInItem*> m_vecShowItems;      // painted by the last paint
    tagCheckInItem* m_pHoverItem = nullptr;
    int m_iAllItemHeight = 0;
    QRect m_rectTitleName;
    QRect m_rectTitleTime;
    int m_iCurStartPosY = 0;
    QRect m_rectScrollbar;
    bool m_bPressScrollbar = false;
    QPoint m_ptLastPos;
    int m_iScrollbarH = 0;
    bool m_bPressList = false;
    QImage m_imgDevPhone;
    QImage m_imgDevWeb;
    QImage m_imgDevTV;
    QImage m_imgDevPC;
    QImage m_imgDevScreen;
};
