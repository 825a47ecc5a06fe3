// Moving the local user between the main meeting and the groups: the
// invitation (or the direct move) into the assigned group, the join data the
// library answers with, the return when the host unassigns the member or the
// discussion ends, the offer to try again after a failed entry, and the
// join state the room reports after each move.
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussionIn.h"

#include "CGlobal.h"
#include "Common/LogMask.h"
#include "Common/Toast.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "MeetingRoom/Breakout/BreakoutPayloads.h"
#include "MeetingRoom/Breakout/GroupDiscussionPersonInfo.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "QGlobalData.h"
#include "ZelSignalHelper.h"

#include <QDebug>
#include <QPointer>

namespace {

const QString kViewerRole = QStringLiteral("VIEWER");

// An empty id and the id of the unassigned group both mean that the member has no group to go to.
bool isAssignedGroup(const QString& qstrGroupId) { return !qstrGroupId.isEmpty() && qstrGroupId != unassignedGroupId(); }

// Camera and microphone as the library's move calls take them: 2 open, 1 closed.
std::pair<int, int> localMediaArgs()
{
    // Without a local video control both count as closed, giving {1, 1}. An open camera with a
    // closed microphone gives {2, 1}, so a move carries the user's present state along.
    const CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    const bool bCamera = local && local->IsOpenCamera();
    const bool bMic = local && local->IsOpenMic();
    return {bCamera ? 2 : 1, bMic ? 2 : 1};
}

bool inGroup() { return CZelSignalHelper::GetInstance()->IsInGroupDiscussion(); }

} // namespace

// Decides what a new setting means for the local viewer: nothing, a direct move, an invitation, or
// a hint that a group can be chosen. It expects m_stSetting, the status and the tree to be up to
// date.
void MeetingRoomGroupDiscussionIn::attendeeSettingStep()
{
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    // The member returned by himself: this setting invites nobody.
    if (signal->TakeGroupSwitchFlag()) {
        qInfo() << "[APP]breakout setting after a return of the member's own: no invitation";
        return;
    }
    if (m_stGroupRight.qstrAuth != kViewerRole || m_stGroupRight.iDiscussStatus != 2)
        return;
    // Remembered for DoClickMoreGroupDiscuss(), which offers the same group again when the user
    // comes back to the entry later.
    m_qstrInviteGroupId = m_stSetting.qstrAllocateGroup;
    // A start time other than 0 means the end countdown is running. Someone in the main meeting is
    // no longer invited; someone in a group gets the countdown back and can still be moved.
    if (m_stSetting.iCountStartTime != 0) {
        if (!inGroup())
            return;
        resumeEndCountdown();
    }
    if (isAssignedGroup(m_stSetting.qstrAllocateGroup)) {
        const QString qstrGroup = m_stSetting.qstrAllocateGroup;
        const QString qstrName = m_pPersonInfo->GetGroupNameById(qstrGroup);
        // Both conditions are needed: m_stJoinedGroup keeps its id after a return to the main
        // meeting, so the id alone does not prove that the user is there now.
        if (inGroup() && qstrGroup == m_stJoinedGroup.qstrGroupId)
            return;
        // Somebody already in another group is moved without being asked, as with automatic
        // joining. In group A with B assigned, the request for B goes out at once.
        if (m_stSetting.iAutoJoinDiscuss != 0 || inGroup()) {
            askGroupMeeting(qstrGroup, qstrName);
            return;
        }
        QPointer<MeetingRoomGroupDiscussionIn> self(this);
        // The group is read when the user accepts, not when the tip opens. If the host changes A
        // to B in the meantime, accepting leads to B.
        inviteToGroup(qstrName, [self] { return self ? self->m_stSetting.qstrAllocateGroup : QString(); });
        return;
    }
    if (m_stSetting.iAllowChoose == 1)
        emit sigGroupDiscussTip();
}

void MeetingRoomGroupDiscussionIn::askGroupMeeting(const QString& qstrGroupId, const QString& qstrGroupName)
{
    // Only requests the join data; the actual move happens in OnGetGroupMeetingInfo() once the
    // answer is there.
    CZelSignalHelper::GetInstance()->UpdateGetGroupMeetingInfo(qstrGroupId.toStdString());
    roomToast(tr("主持人邀请您加入") + qstrGroupName);
}

// The invitation tip; "加入" asks for the group fnGroup names at that moment,
// unless the discussion is over by then.
void MeetingRoomGroupDiscussionIn::inviteToGroup(const QString& qstrGroupName, std::function<QString()> fnGroup)
{
    // The tip does not block, so the panel may be gone by the time it is answered. The guarded
    // pointer turns null then and the answer is dropped.
    QPointer<MeetingRoomGroupDiscussionIn> self(this);
    DlgLumoMsgBox* tip = DlgLumoMsgBox::ShowDlgNonblockTip(
        tr("提示"), tr("主持人邀请您加入“") + qstrGroupName + tr("”"),
        [self, fnGroup](int iResult, void*) {
            if (iResult != 1 || !self)
                return;
            if (self->m_stGroupRight.iDiscussStatus != 2) {
                roomToast(tr("讨论已结束"));
                return;
            }
            const QString qstrGroup = fnGroup();
            qInfo() << "[APP]breakout invitation accepted, group:" << qstrGroup;
            CZelSignalHelper::GetInstance()->UpdateGetGroupMeetingInfo(qstrGroup.toStdString());
        },
        true, tr("加入"), tr("稍后"));
    if (tip)
        tip->ListenEvents({MSB_EVENT_GROUP_END});
}

void MeetingRoomGroupDiscussionIn::ViewerProcessSetMemberStatus(const QString& qstrGroupId,
                                                                const DiscussionGroupMemberInfo&)
{
    if (m_stGroupRight.qstrAuth != kViewerRole)
        return;
    // Stored before any of the early returns, so the room's entry button and an open invitation
    // from the setting step already go by the new group.
    m_stSetting.qstrAllocateGroup = qstrGroupId;
    if (qstrGroupId != unassignedGroupId()) {
        const QString qstrName = m_pPersonInfo->GetGroupNameById(qstrGroupId);
        // Before the start the assignment is only noted; the invitation follows from the setting
        // that starts the discussion.
        if (m_stGroupRight.iDiscussStatus != 2)
            return;
        m_qstrInviteGroupId = qstrGroupId;
        // During the end countdown nobody is sent to a group any more, though the group is still
        // remembered for the entry.
        if (isEndClockActive())
            return;
        if (m_stSetting.iAutoJoinDiscuss != 0 || inGroup()) {
            askGroupMeeting(qstrGroupId, qstrName);
            return;
        }
        // Here the id is fixed at the time of the message, unlike the invitation in
        // attendeeSettingStep(), which reads the current assignment.
        inviteToGroup(qstrName, [qstrGroupId] { return qstrGroupId; });
        return;
    }
    // The host took the member out of the group. A user who is in the main meeting already has
    // nothing to return from.
    if (!inGroup())
        return;
    returnToMainMeeting();
    roomToast(tr("主持人邀请您返回主会场"));
}

// A return the host or the end of the discussion causes.
void MeetingRoomGroupDiscussionIn::returnToMainMeeting()
{
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    // Marks the return as not the member's own. With the flag set, attendeeSettingStep() would
    // skip the next invitation.
    signal->SetGroupSwitchFlag(false);
    const auto media = localMediaArgs();
    signal->ReturnMasterPlace(signal->GetMainMeetingId().toStdString(), signal->GetMainGlobalMeetingId().toStdString(),
                              signal->GetMeetingRoomName().toStdString(), media.first, media.second);
}

void MeetingRoomGroupDiscussionIn::OnGetGroupMeetingInfo(const QString& qstrJson)
{
    qInfo() << "[APP]MeetingRoomGroupDiscussionIn::OnGetGroupMeetingInfo" << LogMask::maskText(qstrJson);
    const std::optional<JoinedDiscussGroupInfo> join = BreakoutPayloads::readJoinData(qstrJson.toStdString());
    if (!join)
        return;
    // Without a group id there is nothing to join, and the record of the previous group must not
    // be overwritten by an empty one.
    if (join->qstrGroupId.isEmpty()) {
        qWarning() << "[APP]breakout join data names no group, nothing joined";
        return;
    }
    const auto media = localMediaArgs();
    const bool bAccepted = CZelSignalHelper::GetInstance()->JoinDiscussGroup(
        join->qstrGroupId.toStdString(), join->qstrGlobalDiscussId.toStdString(), join->qstrRoomName.toStdString(),
        media.first, media.second);
    if (!bAccepted) {
        qWarning() << "[APP]JoinDiscussGroup refused, group:" << join->qstrGroupId;
        return;
    }
    // Recorded only after the library accepted, so a refused join leaves the earlier group in
    // place. The global id is what UpdateGroupDiscussJoinStatus() compares later; the name comes
    // from the tree on demand.
    m_stJoinedGroup.qstrGroupId = join->qstrGroupId;
    m_stJoinedGroup.qstrGlobalDiscussId = join->qstrGlobalDiscussId;
    m_stJoinedGroup.qstrRoomName = join->qstrRoomName;
}

void MeetingRoomGroupDiscussionIn::OnGetMasterPlaceInfo(const QString& qstrJson)
{
    qInfo() << "[APP]MeetingRoomGroupDiscussionIn::OnGetMasterPlaceInfo" << LogMask::maskText(qstrJson);
    const std::optional<JoinedDiscussGroupInfo> join = BreakoutPayloads::readJoinData(qstrJson.toStdString());
    if (!join)
        return;
    if (join->qstrGroupId.isEmpty()) {
        qWarning() << "[APP]main meeting join data names no meeting, no return";
        return;
    }
    // The record type is shared with the groups: here qstrGroupId holds the main meeting's id, and
    // the group name is cleared because it has no meaning for it.
    m_stMasterPlace = *join;
    m_stMasterPlace.qstrGroupName.clear();
    const auto media = localMediaArgs();
    CZelSignalHelper::GetInstance()->ReturnMasterPlace(
        m_stMasterPlace.qstrGroupId.toStdString(), m_stMasterPlace.qstrGlobalDiscussId.toStdString(),
        m_stMasterPlace.qstrRoomName.toStdString(), media.first, media.second);
}

void MeetingRoomGroupDiscussionIn::OnEndDiscuss(const QString& qstrJson)
{
    qInfo() << "[APP]MeetingRoomGroupDiscussionIn::OnEndDiscuss" << LogMask::maskText(qstrJson);
    // Status 1 rather than 0: the groups remain, and the host gets the buttons to start again or
    // to re-create them. Set first, so an invitation accepted from now on finds the discussion
    // over.
    m_stGroupRight.iDiscussStatus = 1;
    DiscussionStatusUpdate(1);
    m_pPersonInfo->updateDiscussStatus(1);
    CGlobal& settings = CGlobal::Instance();
    settings.m_iDiscussRemainSeconds = -1;
    // Whether the user was in a group when the discussion ended: the return
    // below may take the library out of the group before the notice.
    const bool bWasInGroup = inGroup();
    if (bWasInGroup)
        returnToMainMeeting();
    if (m_stGroupRight.qstrAuth == kViewerRole && isVisible())
        hide();
    // The notice goes to admins as well as viewers, but only to those who were taken out of a
    // group; the host ended it or sees it in the panel.
    if (m_stGroupRight.qstrAuth != QLatin1String("HOST") && bWasInGroup)
        DlgLumoMsgBox::ShowDlgNonblockTip(tr("提示"), QStringLiteral("分组讨论已结束"), nullptr, true,
                                          QStringLiteral("我知道了"), QString());
    stopDiscussClocks();
    // Ended by the service: a countdown of our own, a tick behind, says no
    // more that it will end.
    stopEndCountdown();
    settings.SetDiscussNotRunning(true);
    // Sent last, when status, clocks and settings already say that the discussion is over, so
    // listeners find a consistent state.
    emit QGlobalData::Instance().sigMsbEvent(MSB_EVENT_GROUP_END);
}

void MeetingRoomGroupDiscussionIn::UpdateGroupDiscussJoinStatus(bool bJoined, const QString& qstrGlobalId)
{
    qInfo() << "[APP]UpdateGroupDiscussJoinStatus joined:" << bJoined << ", global id:" << qstrGlobalId;
    if (m_stGroupRight.qstrAuth == kViewerRole && inGroup())
        hide();
    // The meeting entered is the joined group's when its global id is the
    // one the join data gave for that group.
    const QString& qstrJoined = m_stJoinedGroup.qstrGroupId;
    const QString& qstrJoinedGlobal = m_stJoinedGroup.qstrGlobalDiscussId;
    // Joined data with global id "G1" and a report of "G1" give true, "G9" gives false. The empty
    // check keeps two empty ids from counting as a match before any group was joined.
    const bool bThere = bJoined && !qstrJoinedGlobal.isEmpty() && qstrGlobalId == qstrJoinedGlobal;
    m_pPersonInfo->updateJoinStatus(bThere, qstrJoined);
    QGlobalData& hub = QGlobalData::Instance();
    // The remembered help click is kept only while it belongs to the joined group.
    if (qstrJoined != hub.m_qstrClickHelp1)
        hub.ClearClickHelpInfo();
}

bool MeetingRoomGroupDiscussionIn::IsJoinedGroup(const QString& qstrGroupId) const
{
    // The group's id is compared with the current meeting's id. The empty check prevents a match
    // when neither is set.
    return !qstrGroupId.isEmpty() && qstrGroupId == QString::fromStdString(CGlobal::Instance().m_strCurMeetingID);
}

JoinedDiscussGroupInfo MeetingRoomGroupDiscussionIn::GetJoinedDiscussGroupInfo()
{
    // Looked up on each call because the host may rename a group. If the tree does not know the
    // group, the last known name stays.
    const QString qstrName = m_pPersonInfo->GetGroupNameById(m_stJoinedGroup.qstrGroupId);
    if (!qstrName.isEmpty())
        m_stJoinedGroup.qstrGroupName = qstrName;
    return m_stJoinedGroup;
}

bool MeetingRoomGroupDiscussionIn::DoClickMoreGroupDiscuss()
{
    // Hosts, admins and viewers who may choose get the panel itself. A viewer without a choice
    // gets the invitation to the remembered group again, and false tells the room not to show the
    // panel.
    if (m_stGroupRight.qstrAuth != kViewerRole || m_stSetting.iAllowChoose != 0) {
        raise();
        showNormal();
        return true;
    }
    QPointer<MeetingRoomGroupDiscussionIn> self(this);
    inviteToGroup(m_pPersonInfo->GetGroupNameById(m_qstrInviteGroupId),
                  [self] { return self ? self->m_qstrInviteGroupId : QString(); });
    return false;
}

void MeetingRoomGroupDiscussionIn::RejoinGroupDiscuss()
{
    const QString qstrGroup = CZelSignalHelper::GetInstance()->GetCurrentJoinGroupDiscussId();
    const QString qstrName = m_pPersonInfo->GetGroupNameById(qstrGroup);
    qInfo() << "[APP]MeetingRoomGroupDiscussionIn::RejoinGroupDiscuss group:" << qstrGroup;
    DlgLumoMsgBox::ShowDlgNonblockTip(
        tr("提示"), tr("加入“") + qstrName + tr("”失败，请重新加入"),
        [qstrGroup](int iResult, void*) {
            if (iResult == 1)
                CZelSignalHelper::GetInstance()->UpdateGetGroupMeetingInfo(qstrGroup.toStdString());
        },
        true, tr("重新加入"), tr("取消"));
}
