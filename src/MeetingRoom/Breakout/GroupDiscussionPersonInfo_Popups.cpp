// The two pop-ups the tree owns: the assign dialog of a group row and the
// move-to list of a member row, opened next to the pressed button.
#include "MeetingRoom/Breakout/GroupDiscussionPersonInfo.h"

#include "MeetingRoom/Breakout/DiscussGroupMoveTo.h"
#include "MeetingRoom/Breakout/GroupDiscussionAssign.h"

// Both pop-ups are children of the tree and are deleted with it. The row actions only emit
// signals, and the connections made here open the pop-ups. Call this once: a second call would
// create new pop-ups and connect the signals twice.
void GroupDiscussionPersonInfo::createPopups()
{
    m_pAssign = new GroupDiscussionAssign(this);
    m_pAssign->hide();
    m_pMoveTo = new DiscussGroupMoveTo(this);
    m_pMoveTo->hide();
    connect(this, &GroupDiscussionPersonInfo::sigAssignRequested, this, &GroupDiscussionPersonInfo::openAssign);
    connect(this, &GroupDiscussionPersonInfo::sigMoveToRequested, this, &GroupDiscussionPersonInfo::openMoveTo);
}

void GroupDiscussionPersonInfo::openAssign(const QString& qstrGroupId, const QPoint& pos)
{
    m_pAssign->move(pos);
    // The list is filled from the unassigned members at each opening, before the pop-up shows;
    // with no such entry it is empty.
    m_pAssign->UpdateDefaultGroupPerson(qstrGroupId, m_mapGroupMember.value(unassignedGroupId()));
    m_pAssign->show();
    m_pAssign->activateWindow();
    m_pAssign->raise();
}

void GroupDiscussionPersonInfo::openMoveTo(const DiscussionGroupMemberInfo& member, const QString& qstrFromGroupId,
                                           const QPoint& pos)
{
    // Offers each group but the one the member is in, with its current member count: from A, out
    // of "default", A and B, the targets are "default" and B.
    QVector<DiscussionGroupData> targets;
    for (const DiscussionGroupInfo& g : m_vecGroup)
        if (g.qstrGroupId != qstrFromGroupId)
            targets.append({g.qstrGroupId, g.qstrGroupName, QRect(), m_mapGroupMember.value(g.qstrGroupId).size()});
    DiscussionPersonData person;
    person.qstrUserId = member.qstrUserId;
    person.qstrName = member.qstrName;
    person.iStatus = member.iStatus;
    m_pMoveTo->move(pos);
    m_pMoveTo->SetSelectPerson(person);
    m_pMoveTo->updateDiscussGroupInfo(targets);
    m_pMoveTo->show();
    m_pMoveTo->activateWindow();
    m_pMoveTo->raise();
}
