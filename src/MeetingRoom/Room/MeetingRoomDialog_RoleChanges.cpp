// Role changes broadcast by the meeting: the host role given, handed on or
// taken back, an administrator appointed, a guest named or put back into the
// audience, an attendee removed, a nickname changed. Each keeps the records
// and the signalling helper's view of the local user in step.
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "MeetingRoom/Video/ShareTileId.h"

#include "Common/WindowIds.h"
#include "Common/RtcHelper.h"
#include "Dialog/QDlgMessageBox.h"
#include "MeetingRoom/Attendees/AttendeeWidget.h"
#include "MeetingRoom/Attendees/ChatWidget.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "MeetingRoom/Room/RoomRoleTexts.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"

#include <QDebug>

using namespace RoomRoles;

namespace {


} // namespace

std::string MeetingRoomDialog::GetMeetingNicknameByMeetingUserInfo(const CCustomerInfo& info) const
{
    return GetMeetingNicknameByMeetingUserId(userOf(info));
}

namespace {

// Callers change the role or identity in the record first and refresh afterwards, so the name
// panel and the attendee title are updated with the new values already in place.
void roleRefresh(MeetingRoomDialog* room, CVideoCtrl* record)
{
    room->UpdateUIPart(UIPart_PersonInfo, record);
    room->UpdateUIPart(UIPart_AttendeeTitle, record);
}

} // namespace

// The local user's role changed: the panels and, during another's share, the
// toolbar's share button follow.
static void ownRoleRefresh(MeetingRoomDialog* room, AttendeeWidget* a, AttendeeWidget* b)
{
    // Both attendee widgets are told, because the room keeps a second one beside the main list.
    // The toolbar call is limited to the time of another's share, when the share button depends on
    // the user's role.
    a->updateMyRole();
    b->updateMyRole();
    if (CGlobal::Instance().IsOtherShare())
        room->GetToolbarWidget()->OnToolbarShareStatus(true);
}

// The operator comes in first and the new host in second. Role 1 is the host, 2 the administrator
// and 3 a plain attendee. If A hands the role to B, B's client takes the first branch, A's client
// drops its own role from 1 to 3 and then marks B, and a third client moves A's record from 1 to 3
// and B's to 1.
void MeetingRoomDialog::OnSetHost(const CCustomerInfo& first, CCustomerInfo second, bool bRetrieve)
{
    qInfo() << "[APP]MeetingRoomDialog::OnSetHost bRetrieve:" << (bRetrieve ? "true" : "false");
    QGlobalData& hub = QGlobalData::Instance();
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    CVideoCtrl* newHost = recordOf(second);
    CVideoCtrl* operatorRecord = recordOf(first);
    CVideoCtrl* local = hub.GetLocalVideoCtrlPtr();
    // A missing record is logged but does not end the handler: whoever held role 1 until now still
    // has to lose it below.
    if (!newHost)
        qInfo() << "[APP]OnSetHost for a user the room does not show:" << userOf(second).c_str();

    // The null test matters as much as the comparison: with neither a new host record nor a local
    // record, two null pointers would compare equal.
    if (newHost && newHost == local) {
        signal->SetSelfRole(1);
        local->SetRole(1);
        ownRoleRefresh(this, m_pAttendeeWidget, m_pMuteAttendeeWidget);
        // Without a record there is no operator name for a toast, so a message box with a button
        // tells the user instead. The box is one shared instance, created on first use, and its
        // parent is set again each time because it may have been shown for another window.
        if (!operatorRecord) {
            if (!QDlgMessageBox::s_pInst)
                QDlgMessageBox::s_pInst = new QDlgMessageBox(nullptr);
            QDlgMessageBox* box = QDlgMessageBox::s_pInst;
            box->m_pParentWgt = this;
            box->setUIStyle(true);
            box->setMessage2(tr("您已成为当前会议的主持人"), 0, tr("确定"), true);
        } else if (operatorRecord->GetRole() != 0) {
            // A known operator is named; only a cleared role gets the generic text.
            roomToast(bRetrieve ? tr("您已收回主持人权限")
                                : QStringLiteral(" ") + operatorRecord->GetNickName() + tr(" 将主持人身份转让给您"),
                      this);
        } else {
            roomToast(tr("会议管理员将主持人身份转让给您"), this);
        }
        ui->toolbarWidget->updateInviteButton();
        for (const auto& entry : hub.GetUserVideoMap())
            if (entry.second && entry.second->GetRole() == 1)
                entry.second->SetRole(3);
        roleRefresh(this, local);
        return;
    }

    // Reached when somebody else is the new host. The signalling helper is told only if the local
    // user really held the role, so an attendee's or administrator's own role is left alone.
    if (local && local->GetRole() == 1) {
        signal->SetSelfRole(3);
        local->SetRole(3);
        ownRoleRefresh(this, m_pAttendeeWidget, m_pMuteAttendeeWidget);
        // The box appears when the host role was taken back. A role that was simply handed on is
        // announced by the toast further down.
        if (bRetrieve) {
            if (!QDlgMessageBox::s_pInst)
                QDlgMessageBox::s_pInst = new QDlgMessageBox(nullptr);
            QDlgMessageBox* box = QDlgMessageBox::s_pInst;
            box->m_pParentWgt = this;
            box->setUIStyle(true);
            box->setMessage2(tr("会议发起人收回主持人权限"), 0, tr("我知道了"), true);
        }
    }
    // Keeps the rule of one host at a time among the shown records. The new host is left out, and
    // if the room has no record for the new host, all records with role 1 fall to 3.
    for (const auto& entry : hub.GetUserVideoMap())
        if (entry.second && entry.second != newHost && entry.second->GetRole() == 1)
            entry.second->SetRole(3);
    if (newHost) {
        newHost->SetRole(1);
        // An empty nickname would leave a toast without a subject, so the role then changes
        // silently.
        if (!newHost->GetNickName().isEmpty())
            roomToast(newHost->GetNickName() + tr(" 被任命为主持人"), this);
        roleRefresh(this, newHost);
    }
}

// Two paths: the local user is appointed, or somebody else is. The first is recognised by the
// signalling helper and not by a record, so it also works while the local record is still missing;
// the helper then gets the role and the record steps are skipped.
void MeetingRoomDialog::OnSetAdmin(const CCustomerInfo& first, CCustomerInfo second)
{
    QGlobalData& hub = QGlobalData::Instance();
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    CVideoCtrl* local = hub.GetLocalVideoCtrlPtr();
    if (signal->IsTargetCustomer(second)) {
        const QString qstrLocalName = local ? local->GetNickName() : QString();
        CVideoCtrl* operatorRecord = remoteRecordOf(first);
        roomToast(operatorRecord ? tr("主持人 ") + operatorRecord->GetNickName() + tr(" 将您（") + qstrLocalName
                                       + tr("）设为管理员")
                                 : tr("会议管理员将您设为管理员"),
                  this);
        // The helper and the record must both say 2. Identity 1 is the value OnSetGuest gives, so
        // an administrator is also lifted out of the audience.
        signal->SetSelfRole(2);
        if (local) {
            local->SetRole(2);
            local->SetIdentity(1);
        }
        ownRoleRefresh(this, m_pAttendeeWidget, m_pMuteAttendeeWidget);
        if (local)
            roleRefresh(this, local);
        for (const auto& entry : hub.GetUserVideoMap())
            if (entry.second && entry.second->GetRole() == 2) {
                entry.second->SetRole(3);
                roleRefresh(this, entry.second);
            }
        return;
    }
    // The meeting shows one administrator at a time, so a local administrator steps down to 3 when
    // another user is appointed.
    if (local && local->GetRole() == 2) {
        signal->SetSelfRole(3);
        local->SetRole(3);
        ownRoleRefresh(this, m_pAttendeeWidget, m_pMuteAttendeeWidget);
        roleRefresh(this, local);
    }
    const std::string strTarget = userOf(second);
    bool bFound = false;
    // One pass appoints and demotes. With P at 2, Q at 3 and Q as the target, P goes to 3 and Q to
    // 2. A target that already has 2 meets the first branch and keeps it. If the target has no
    // record, earlier administrators are still demoted.
    for (const auto& entry : hub.GetUserVideoMap()) {
        CVideoCtrl* record = entry.second;
        if (!record)
            continue;
        if (!bFound && record->GetUserID() == strTarget) {
            bFound = true;
            if (!record->GetNickName().isEmpty())
                roomToast(record->GetNickName() + tr(" 被任命为管理员"), this);
            record->SetRole(2);
            record->SetIdentity(1);
            roleRefresh(this, record);
        } else if (record->GetRole() == 2) {
            record->SetRole(3);
            roleRefresh(this, record);
        }
    }
    if (!bFound)
        qInfo() << "[APP]OnSetAdmin for a user the room does not show:" << strTarget.c_str();
}

// Identity 1 takes a user out of the audience, and OnRemoveGuest sets it back to 0. For an unknown
// user nothing changes, neither a record nor the signalling helper.
void MeetingRoomDialog::OnSetGuest(CCustomerInfo second)
{
    CVideoCtrl* record = recordOf(second);
    if (!record) {
        qInfo() << "[APP]OnSetGuest for a user the room does not show:" << userOf(second).c_str();
        return;
    }
    record->SetIdentity(1);
    // The record is not null here, so a missing local record cannot be mistaken for a match.
    const bool bLocal = record == QGlobalData::Instance().GetLocalVideoCtrlPtr();
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    if (bLocal)
        signal->SetSelfIdentity(1);
    roleRefresh(this, record);
    // The camera state is reported after the helper has the new identity, so it goes out for a
    // user who is no longer in the audience.
    if (bLocal)
        signal->UpdateCameraStatus(record->IsOpenCamera());
}

// For the local user, going back to the audience also means losing the microphone and the share
// permission. For others it is a change of the record and its panels, plus the removal of their
// quality statistics.
void MeetingRoomDialog::OnRemoveGuest(CCustomerInfo second)
{
    QGlobalData& hub = QGlobalData::Instance();
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    if (signal->IsTargetCustomer(second)) {
        CVideoCtrl* local = hub.GetLocalVideoCtrlPtr();
        if (local)
            local->SetIdentity(0);
        signal->SetSelfIdentity(0);
        if (local)
            roleRefresh(this, local);
        roomToast(tr("您已被静音"));
        slotToolbarClickMic(false, true);
        // A share permission the host had granted goes with it.
        ui->toolbarWidget->SetAgreeShare(false);
        return;
    }
    const std::string strUser = userOf(second);
    // An empty id is never looked up; it takes the same path as an unknown user.
    if (CVideoCtrl* record = strUser.empty() ? nullptr : hub.GetVideoCtrPtrByUserID(strUser)) {
        record->SetIdentity(0);
        roleRefresh(this, record);
    } else {
        qInfo() << "[APP]OnRemoveGuest for a user the room does not show:" << strUser.c_str();
    }
    // Runs with or without a record, since statistics can outlast it. Erasing a key that is not
    // there does nothing.
    hub.m_stQosStatistic.mapRemoteByUser.erase(strUser);
}

// If the local user is the one removed, the whole room is left; otherwise the user's camera tile
// and share tile are taken down here.
void MeetingRoomDialog::OnKickoutBroadcast(const CCustomerInfo& first, CCustomerInfo second)
{
    QGlobalData& hub = QGlobalData::Instance();
    if (CZelSignalHelper::GetInstance()->IsTargetCustomer(second)) {
        CVideoCtrl* operatorRecord = remoteRecordOf(first);
        // The exit text has to be stored before on_ExitMeeting runs. An operator with role 1 is
        // called the host, and any other role is worded as administrator.
        m_qstrExitMsg = operatorRecord ? tr("%1 %2 将您请出会议")
                                             .arg(operatorRecord->GetRole() == 1 ? tr("主持人") : tr("管理员"),
                                                  operatorRecord->GetNickName())
                                       : tr("主持人将您请出会议");
        RtcHelper::instance()->WriteLog("ExitRoom: 被请出会议");
        qInfo() << "[APP]OnKickoutBroadcast on_ExitMeeting";
        on_ExitMeeting(MEETING_END_REMOVED);
        return;
    }
    const std::string strUser = userOf(second);
    // This is a copy, taken before anything is deleted. Further down it still tells whether the
    // user had a share tile; only its keys may be used by then, because the records behind them
    // can be gone.
    const auto map = hub.GetUserVideoMap();
    if (strUser.empty() || map.find(strUser) == map.end()) {
        qInfo() << "[APP]OnKickoutBroadcast for a user the room does not show:" << strUser.c_str();
        return;
    }
    CZelRTCHelper* rtc = RtcHelper::instance();
    // The stream is stopped and the person's tile removed before the record is deleted, so neither
    // step works on a user whose record has gone.
    rtc->StopRemoteViewEx(strUser);
    QtVideoHelper::DelOnePerson(strUser);
    hub.DeleteVideoCtrlByUserID(strUser);
    // Starting the timer anew moves its timeout back, so several removals in quick succession lead
    // to a refresh counted from the last one.
    m_timerFreshAttendee.stop();
    m_timerFreshAttendee.start(kFreshAttendeeMs);
    TestShowMeetingLock();
    const std::string strShare = ShareTileId::of(strUser);
    if (map.find(strShare) != map.end()) {
        // The sub-stream belongs to the plain user id, while the tile and its record are kept
        // under the derived share id. Mixing up the two ids would leave one of them behind.
        rtc->StopRemoteSubStreamView(strUser);
        QtVideoHelper::DelOnePerson(strShare);
        hub.DeleteVideoCtrlByUserID(strShare);
    }
}

void MeetingRoomDialog::OnModifyOtherNickName(const CCustomerInfo& first, CCustomerInfo second,
                                              const std::string& name, bool bSelf)
{
    // Cleared before the checks, so that a rejected name also ends the pending rename.
    m_bModifyingNickName = false;
    qInfo().noquote() << "[APP]MeetingRoomDialog::OnModifyOtherNickName"
                      << QString::fromStdString(OutsideText::cutUtf8(name, kMaxNicknameBytes));
    // The limit counts UTF-8 bytes, not characters: ten Chinese characters usually take 30 bytes.
    if (name.empty() || name.size() > kMaxNicknameBytes) {
        qWarning() << "[APP]OnModifyOtherNickName: nickname empty or too long (" << name.size() << "bytes), ignored";
        return;
    }
    QGlobalData& hub = QGlobalData::Instance();
    // A user who renames himself is the first customer; when somebody else does it, the first is
    // the operator and the second the one renamed.
    const CCustomerInfo target = bSelf ? first : second;
    const QString qstrName = QString::fromStdString(name);
    if (CZelSignalHelper::GetInstance()->IsTargetCustomer(target)) {
        if (CVideoCtrl* local = hub.GetLocalVideoCtrlPtr()) {
            if (!bSelf) {
                CVideoCtrl* operatorRecord = remoteRecordOf(first);
                roomToast(operatorRecord ? roleWord(operatorRecord->GetRole()) + tr("将您改名为 ") + qstrName
                                               + QStringLiteral(" ")
                                         : tr("会议管理员将您改名为 ") + qstrName + QStringLiteral(" "),
                          this);
            }
            local->SetNickName(qstrName);
            RtcHelper::instance()->SetLogReportItem(6, 0, name);
            if (m_pChatWidget)
                m_pChatWidget->UpdateCustomersList();
            UpdateUIPart(UIPart_AttendeeTitle, local);
            UpdateUIPart(UIPart_PersonInfo, local);
        }
        // Sent after the record has the new name, so a receiver that reads the record finds it.
        // Both this and the invite link request also run when there is no local record.
        emit hub.sigUpdateLocalNickname();
        GetShortInviteUrl();
        return;
    }
    if (CVideoCtrl* record = remoteRecordOf(target)) {
        record->SetNickName(qstrName);
        UpdateUIPart(UIPart_AttendeeTitle, record);
        UpdateUIPart(UIPart_PersonInfo, record);
    } else {
        qInfo() << "[APP]OnModifyOtherNickName for a user the room does not show:" << userOf(target).c_str();
    }
    // The chat list is rebuilt even if the renamed user has no record here.
    if (m_pChatWidget)
        m_pChatWidget->UpdateCustomersList();
}
