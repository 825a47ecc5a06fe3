#pragma once
// The group and member tree of the breakout panel: one painted widget with a
// header row per group (member count, fold arrow, the host's buttons) and a
// row per member beneath it, its own scroll offset and scroll bar and its
// own hit testing. It changes groups and members only when the panel hands
// it an update; every action is a request to the meeting library.

#include "MeetingRoom/Breakout/BreakoutRecords.h"

#include <QMap>
#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

#include <vector>

class DiscussGroupMoveTo;
class GroupDiscussionAssign;
class QPainter;

// One row of the tree.
struct DiscussionPersonData {
    bool bGroup = false;     // a group header (else a member)
    bool bFold = false;      // group rows: members hidden
    QRect rcItem;            // the row in the last paint
    QRect rcRename;          // the buttons where the last paint drew them; empty: not drawn
    QRect rcDelete;
    QRect rcAssign;
    QRect rcMoveTo;
    QRect rcJoin;            // join, accept help or the joined label
    QRect rcRefuse;          // refuse help
    QString qstrName;        // group or member name
    QString qstrGroupId = unassignedGroupId();
    bool bShow = false;      // false for members of a folded group
    QString qstrUserId;      // member rows
    int iStatus = 0;         // member rows: u_s
    bool bChecked = false;   // assign list: ticked
    QRect rcCheck;           // assign list: the row in the list's last paint
    bool bJoined = false;    // group rows: the local user is in this group
    bool bHelp = false;      // group rows: an open help request
};

class GroupDiscussionPersonInfo : public QWidget {
    Q_OBJECT
public:
    explicit GroupDiscussionPersonInfo(QWidget* parent = nullptr);

    // ---- data handed in by the panel; each change rebuilds the rows ----
    // The group list, "default" first.
    void updateGroupVector(const QVector<DiscussionGroupInfo>& groups);
    void updateMapGroupInfo(const QString& qstrGroupId, const QVector<DiscussionGroupMemberInfo>& members);
    // A listed id takes the name; else the group is appended.
    void addGroup(const DiscussionGroupInfo& group);
    // The group goes; its members join the end of "default".
    void deleteGroup(const QString& qstrGroupId);
    void updateGroup(const DiscussionGroupInfo& group);
    // The member leaves every other group; in the target it keeps its place.
    void SetMemberGroupStatus(const QString& qstrGroupId, const DiscussionGroupMemberInfo& member);
    void DeleteDiscussGroupMember(const QString& qstrGroupId, const QString& qstrUserId);
    // Status 1 also drops the help requests and the joined mark.
    void updateDiscussStatus(int iStatus);
    void updateJoinStatus(bool bJoined, const QString& qstrGroupId);
    void SetGroupAuth(const QString& qstrAuth);
    void clearData();

    // ---- help requests ----
    void AddGrpIDOfHelp(const DiscussionGroupHelpInfo& help);
    void RemoveGrpIDOfHelp(const DiscussionGroupHelpInfo& help);
    bool IsHaveHelpInGroup(const QString& qstrGroupId) const;
    // Answers every open request of the group and drops it.
    void ReplyGroupHelp(const QString& qstrGroupId, bool bAccept);

    // ---- queries ----
    QString GetGroupNameById(const QString& qstrGroupId) const;
    int GetMemberStatusByUserId(const QString& qstrUserId) const;
    const QVector<DiscussionGroupInfo>& groups() const { return m_vecGroup; }
    QVector<DiscussionGroupMemberInfo> membersOf(const QString& qstrGroupId) const
    {
        return m_mapGroupMember.value(qstrGroupId);
    }
    int discussStatus() const { return m_iDiscussStatus; }

    // What the last paint drew, in order: the row with its button areas,
    // and the texts as they appear.
    struct PaintedRow {
        DiscussionPersonData row;
        QString qstrTitle;     // group title with its count, or the member's name
        QString qstrAction;    // the group's join, joined or accept text; empty: none
        QString qstrNote;      // "未加入" under a member's name
    };
    const std::vector<PaintedRow>& paintedRows() const { return m_vecPainted; }
    int scrollOffset() const { return m_iCurStartPosY; }
    int contentHeight() const { return m_iTotalHeight; }
    // The thumb of the last paint; empty when no scroll bar was drawn.
    QRect scrollBarRect() const { return m_rcScrollBar; }
    // The assign dialog and the move-to pop-up the row buttons open.
    GroupDiscussionAssign* assignDialog() const { return m_pAssign; }
    DiscussGroupMoveTo* moveToPopup() const { return m_pMoveTo; }

signals:
    // Emitted at every rebuild with the number of listed groups, "default" included.
    void sigUpdateGroupCount(int iCount);
    // The host asks to assign unassigned members to the group, or to move a
    // member; pos is where the dialog for it opens (global).
    void sigAssignRequested(const QString& qstrGroupId, const QPoint& pos);
    void sigMoveToRequested(const DiscussionGroupMemberInfo& member, const QString& qstrFromGroupId,
                            const QPoint& pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void updatePersonInfoList();
    void rebuildShown();
    void foldGroupPerson(int iRow);
    void clampOffset();
    QString drawGroupRow(QPainter& painter, DiscussionPersonData& row, QString& qstrAction);
    void drawMemberRow(QPainter& painter, DiscussionPersonData& row, QString& qstrNote);
    void drawHoverButtons(QPainter& painter, DiscussionPersonData& row);
    void drawScrollbar(QPainter& painter);
    bool mousePressProcess(const QPoint& pt);

    // Click actions; each takes what it needs from the row at the click, as
    // a later rebuild may replace the rows while a box is open.
    void discussionModifyName(const DiscussionPersonData& row);
    void discussionDeleteGroup(const DiscussionPersonData& row);
    void discussionAssignAction(const DiscussionPersonData& row);
    void discussionMoveToAction(const DiscussionPersonData& row);
    void discussionJoinAction(const DiscussionPersonData& row);
    QPoint popupPos(const QRect& button, int dx, int dy) const;
    // GroupDiscussionPersonInfo_Popups.cpp
    void createPopups();
    void openAssign(const QString& qstrGroupId, const QPoint& pos);
    void openMoveTo(const DiscussionGroupMemberInfo& member, const QString& qstrFromGroupId, const QPoint& pos);

    int m_iDiscussStatus = 1;
    int m_iCurStartPosY = 0;
    int m_iTotalHeight = 0;
    int m_iScrollBarLen = 0;
    QRect m_rcScrollBar;
    bool m_bScrollBarPress = false;
    bool m_bMousePress = false;
    QPoint m_ptLastPos;
    std::vector<DiscussionPersonData> m_vecAllPerson;
    std::vector<int> m_vecShowPerson;   // indices into m_vecAllPerson
    std::vector<int> m_vecDrawPerson;   // indices painted last
    std::vector<PaintedRow> m_vecPainted;
    int m_iHoverPerson = -1;            // index into m_vecAllPerson; rebuilt rows drop it
    int m_iClickPerson = -1;
    QString m_qstrJoinedGroupId;
    bool m_bJoined = false;
    QVector<DiscussionGroupInfo> m_vecGroup;
    QMap<QString, QVector<DiscussionGroupMemberInfo>> m_mapGroupMember;
    QString m_qstrAuth;
    QVector<DiscussionGroupHelpInfo> m_vecHelp;
    GroupDiscussionAssign* m_pAssign = nullptr;
    DiscussGroupMoveTo* m_pMoveTo = nullptr;
};
