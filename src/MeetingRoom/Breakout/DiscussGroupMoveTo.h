#pragma once
// The move-to pop-up of a member row: the other groups with their member
// counts; choosing one asks the library to place the member there.

#include "MeetingRoom/Breakout/BreakoutRecords.h"

#include <QRect>
#include <QVector>
#include <QWidget>

#include <vector>

struct DiscussionPersonData;

// One target group of the pop-up.
struct DiscussionGroupData {
    QString qstrGroupId;
    QString qstrGroupName;
    QRect rcItem;          // its place in the last paint
    int iMemberCount = 0;
};

class DiscussGroupMoveTo : public QWidget {
    Q_OBJECT
public:
    explicit DiscussGroupMoveTo(QWidget* parent = nullptr);

    void SetSelectPerson(const DiscussionPersonData& person);
    void updateDiscussGroupInfo(const QVector<DiscussionGroupData>& groups);

    const QVector<DiscussionGroupData>& entries() const { return m_vecGroup; }
    DiscussionGroupMemberInfo member() const { return m_stMember; }
    int scrollOffset() const { return m_iCurStartPosY; }
    int thumbLength() const { return m_iScrollBarLen; }
    QRect scrollBarRect() const { return m_rcScrollBar; }
    // Entries painted by the last paint (indices into entries()).
    const std::vector<int>& paintedEntries() const { return m_vecDraw; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void clampOffset();
    int usableHeight() const { return height() - 16; }

    QVector<DiscussionGroupData> m_vecGroup;
    std::vector<int> m_vecDraw;
    DiscussionGroupMemberInfo m_stMember;
    int m_iHoverGroup = -1;
    int m_iCurStartPosY = 0;
    int m_iTotalHeight = 0;
    int m_iScrollBarLen = 0;
    QRect m_rcScrollBar;
    bool m_bScrollBarPress = false;
    bool m_bMousePress = false;
    QPoint m_ptLastPos;
};
