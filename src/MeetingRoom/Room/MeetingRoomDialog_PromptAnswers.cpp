// What the room does with the answers to its prompts, and the work it puts
// off by a few milliseconds. Every answer holds the room weakly: a prompt may
// outlive the room, or be answered while the room is leaving the meeting.
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "Common/Toast.h"
#include "Common/WindowIds.h"
#include "Controller/MeetingController.h"
#include "Dialog/QDlgMessageBox.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Attendees/ChatWidget.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussionIn.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "QGlobalData.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QPointer>
#include <QTimer>

namespace {

// Time a rename has to be confirmed before the user is told that it failed.
constexpr int kRenameWatchdogMs = 3000;
constexpr int kShareCodeDelayMs = 600;
constexpr int kShareCodeDelayPrivateMs = 1000;
constexpr int kShareCodeJoinEndMs = 100;
constexpr int kEndBoardShareDelayMs = 10;
// First attendee count at which ending for everyone needs a second confirmation: 4 end at once, 5
// are asked about.
constexpr int kEndForAllAskFrom = 5;

// The room an answer acts on, or null (logged) when it closed or is leaving.
MeetingRoomDialog* roomFor(const QPointer<MeetingRoomDialog>& room, const char* what, int iAnswer)
{
    // The QPointer turns null when the room is destroyed, so it is tested before isExiting() is
    // called through it. Callers must check the result too, and use it only within the same
    // answer.
    if (!room || room->isExiting()) {
        qInfo() << "[APP]" << what << "answered after the room closed, answer:" << iAnswer;
        return nullptr;
    }
    return room.data();
}

} // namespace

// The asker is copied into the closure, as the answer comes after this call has returned. Any
// answer but 1 is sent as a refusal; if the room is gone, neither an agreement nor a refusal goes
// out.
std::function<void(int, void*)> MeetingRoomDialog::answerOpenMicRequest(const CCustomerInfo& asker)
{
    QPointer<MeetingRoomDialog> room(this);
    return [room, asker](int iAnswer, void*) {
        MeetingRoomDialog* self = roomFor(room, "open-mic request", iAnswer);
        if (!self)
            return;
        CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
        if (iAnswer != 1) {
            signal->RefuseHostOrAdminOpenMic(asker);
            return;
        }
        // A missing local video control skips only this mark; the microphone click and the
        // agreement still follow.
        if (CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr())
            local->SetOpenMic(true);
        self->slotToolbarClickMic(true, false);
        signal->AgreeHostOrAdminOpenMic(asker);
    };
}

std::function<void(int, void*)> MeetingRoomDialog::answerOpenCameraRequest(const CCustomerInfo& asker)
{
    QPointer<MeetingRoomDialog> room(this);
    return [room, asker](int iAnswer, void*) {
        MeetingRoomDialog* self = roomFor(room, "open-camera request", iAnswer);
        if (!self)
            return;
        CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
        if (iAnswer != 1) {
            signal->RefuseHostOrAdminOpenCamera(asker);
            return;
        }
        if (CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr())
            local->SetOpenCamera(true);
        // Cleared before the camera is opened, so the wish to keep it off no longer stands when
        // OpenCloseCamera() runs.
        CGlobal::Instance().SetCurKeepCameraOff(false);
        // The host's request is the permission: no self-opening check here.
        self->OpenCloseCamera(true);
        signal->AgreeHostOrAdminOpenCamera(asker);
    };
}

std::function<void(int, void*)> MeetingRoomDialog::answerCameraSelfOpenRequest()
{
    QPointer<MeetingRoomDialog> room(this);
    return [room](int iAnswer, void*) {
        // The room itself is not used: roomFor() only makes sure it is still there and not
        // leaving. Answers other than 1 send nothing.
        if (roomFor(room, "camera permission request", iAnswer) && iAnswer == 1)
            CZelSignalHelper::GetInstance()->RequestpermissionOpenComera();
    };
}

std::function<void(int, void*)> MeetingRoomDialog::answerOpenAllCamera()
{
    QPointer<MeetingRoomDialog> room(this);
    return [room](int iAnswer, void*) {
        MeetingRoomDialog* self = roomFor(room, "open-all-camera request", iAnswer);
        // Unlike the answer to a single open-camera request, this one goes through
        // on_ClickCamera() and sends no reply, whether agreed or declined.
        if (self && iAnswer == 1)
            self->on_ClickCamera(true, true);
    };
}

std::function<void(int, void*)> MeetingRoomDialog::answerGroupHelpRequest(const QString& qstrGroupId)
{
    QPointer<MeetingRoomDialog> room(this);
    return [room, qstrGroupId](int iAnswer, void*) {
        qInfo() << "[APP]group help answer:" << iAnswer << ", group:" << qstrGroupId;
        MeetingRoomDialog* self = roomFor(room, "group help request", iAnswer);
        if (!self)
            return;
        MeetingRoomGroupDiscussionIn* groups = self->GetGroupDiscussionInPtr();
        // Only agreement is reported to the group; a refusal sends nothing. The group's meeting
        // info is requested only when the user has not joined it yet. In either case the prompt's
        // entry is removed below.
        if (iAnswer == 1 && groups) {
            groups->ReplyGroupHelp(qstrGroupId, true);
            if (!groups->IsJoinedGroup(qstrGroupId))
                CZelSignalHelper::GetInstance()->UpdateGetGroupMeetingInfo(qstrGroupId.toStdString());
        }
        // A later request of the group opens a new prompt.
        self->m_mapHelpMsgBox.remove(qstrGroupId);
    };
}

std::function<void(int, QString&)> MeetingRoomDialog::answerRename(const CCustomerInfo& target)
{
    QPointer<MeetingRoomDialog> room(this);
    return [room, target](int iAnswer, QString& qstrName) {
        MeetingRoomDialog* self = roomFor(room, "rename", iAnswer);
        if (!self || iAnswer != 1)
            return;
        // An attendee counts as present if it is the target IsTargetCustomer() recognises or still
        // has a video control under its device id. The same test picks the call below.
        CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
        // The attendee may have left while the dialog was open.
        if (!signal->IsTargetCustomer(target) && !QGlobalData::Instance().GetVideoCtrPtrByUserID(target.device_id)) {
            qWarning() << "[APP]rename for an attendee who has left, userID:" << target.device_id.c_str();
            return;
        }
        // Set before the request goes out, so that a quick broadcast already finds it.
        self->m_bModifyingNickName = true;
        // Only the nickname broadcast clears the flag.
        QTimer::singleShot(kRenameWatchdogMs, self, [self] {
            if (self->m_bModifyingNickName)
                roomToast(tr("修改昵称失败，请稍后重试"));
        });
        // The room is the timer's context, so Qt drops the pending check when the room is
        // destroyed first. The name is copied here, inside the answer, because it arrives only as
        // a reference.
        const std::string strName = qstrName.toStdString();
        if (signal->IsTargetCustomer(target))
            signal->ModifyNicknameInMeet(target.customer_id, strName);
        else
            signal->ModifyOtherNickName(target, strName);
    };
}

void MeetingRoomDialog::returnToMainPlace(const QString& qstrMeetingId)
{
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    const QString qstrGlobalId = signal->GetMainGlobalMeetingId();
    const QString qstrRoomName = signal->GetMeetingRoomName();
    CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    // Without a local video control both devices count as off.
    const bool bCamera = local && local->IsOpenCamera();
    const bool bMic = local && local->IsOpenMic();
    // Both flags are set ahead of the request, so they already hold when its effects arrive.
    signal->SetGroupSwitchFlag(true);
    CGlobalSubtitleData::bCheckLangChange = true;
    // The devices are passed as 1 for off and 2 for on: camera open and microphone closed gives 2,
    // 1.
    signal->ReturnMasterPlace(qstrMeetingId.toStdString(), qstrGlobalId.toStdString(), qstrRoomName.toStdString(),
                              int(bCamera) + 1, int(bMic) + 1);
}

void MeetingRoomDialog::ReturnToMainMeeting()
{
    // The return gives no result to check, so the help request, the tip and the chat messages of
    // the group are cleared right after it in any case.
    returnToMainPlace(CZelSignalHelper::GetInstance()->GetMainMeetingId());
    QGlobalData::Instance().ClearClickHelpInfo();
    ui->toolbarWidget->HidePopupTip();
    if (m_pChatWidget)
        m_pChatWidget->clearMessage();
}

std::function<void(int, void*)> MeetingRoomDialog::answerLeaveGroupAsGroupHost()
{
    QPointer<MeetingRoomDialog> room(this);
    return [room](int iAnswer, void*) {
        qInfo() << "[APP]leave group answer:" << iAnswer;
        if (MeetingRoomDialog* self = roomFor(room, "leave group", iAnswer))
            if (iAnswer == 1)
                self->ReturnToMainMeeting();
    };
}

std::function<void(int)> MeetingRoomDialog::answerLeaveGroupFreeReturn()
{
    QPointer<MeetingRoomDialog> room(this);
    return [room](int iAnswer) {
        MeetingRoomDialog* self = roomFor(room, "leave group or meeting", iAnswer);
        if (!self)
            return;
        // 102 goes back to the main meeting and 101 leaves altogether; any other answer stays in
        // the group. The same numbers mean something else in answerHostLeaving().
        if (iAnswer == 102)
            self->ReturnToMainMeeting();
        else if (iAnswer == 101)
            self->on_ExitMeeting(MEETING_END_LEAVE);
    };
}

std::function<void(int)> MeetingRoomDialog::answerHostLeaving()
{
    QPointer<MeetingRoomDialog> room(this);
    return [room](int iAnswer) {
        MeetingRoomDialog* self = roomFor(room, "host leaving", iAnswer);
        if (!self)
            return;
        // Here 102 means that the host leaves and the meeting goes on, while 101 ends it for
        // everyone. Other answers change nothing.
        if (iAnswer == 102) {
            qInfo() << "[APP]slotToolbarMeetingClose LEAVE_RETURN_MEETING on_ExitMeeting";
            self->on_ExitMeeting(MEETING_END_LEAVE);
            return;
        }
        if (iAnswer != 101)
            return;
        const int iAttendees = QGlobalData::Instance().GetAttendeeNum();
        qInfo() << "[APP]slotToolbarMeetingClose END_START_MEETING on_ExitMeeting, iAttendeeNum:" << iAttendees;
        if (iAttendees >= kEndForAllAskFrom) {
            // The box is one shared instance, created without a parent on first need, so its
            // parent pointer is set to this room on each use.
            if (!QDlgMessageBox::s_pInst)
                QDlgMessageBox::s_pInst = new QDlgMessageBox(nullptr);
            QDlgMessageBox* box = QDlgMessageBox::s_pInst;
            box->m_pParentWgt = self;
            box->setUIStyle(true);
            box->CustomizeDialog(tr("结束会议将把所有人请出会议，是否确认要结束会议"), tr("确认"), tr("取消"),
                                 MsgDlgBox_MeetingRoomDlg_HostEndMeeting, tr("提示"));
            // Nothing has ended yet: that now depends on the answer to the box, which is not
            // handled here.
            return;
        }
        // The end request goes out before the room leaves. The exit code is the same as for a
        // plain leave, so this request alone makes the difference.
        CZelSignalHelper::GetInstance()->OverMeetingReq();
        self->on_ExitMeeting(MEETING_END_LEAVE);
    };
}

void MeetingRoomDialog::closeShareFromPrompt()
{
    qInfo() << "[APP]closeShareFromPrompt";
    // The share is closed first and its status reset to 0 afterwards. Both end-of-share answers
    // come through here, as does an end without a question.
    share_slotCloseShare(true);
    ShareManager::GetInstance()->SetShareStatus(0);
}

std::function<void(int, void*)> MeetingRoomDialog::answerEndShare()
{
    QPointer<MeetingRoomDialog> room(this);
    return [room](int iAnswer, void*) {
        MeetingRoomDialog* self = roomFor(room, "end share", iAnswer);
        if (self && iAnswer == 1) {
            self->closeShareFromPrompt();
        }
    };
}

std::function<void(int, void*)> MeetingRoomDialog::answerEndWhiteboardShare()
{
    QPointer<MeetingRoomDialog> room(this);
    return [room](int iAnswer, void*) {
        MeetingRoomDialog* self = roomFor(room, "end whiteboard share", iAnswer);
        // Put off so that the prompt's callback returns before the share is closed. The room is
        // checked before the wait; if it is destroyed during it, Qt drops the call.
        if (self && iAnswer == 1)
            QTimer::singleShot(kEndBoardShareDelayMs, self, [self] { self->closeShareFromPrompt(); });
    };
}

void MeetingRoomDialog::ScheduleShareCodeShare()
{
    // Net type 2 waits 1000 ms, all others 600 ms.
    const int iDelayMs = CGlobal::Instance().m_iNetType == 2 ? kShareCodeDelayPrivateMs : kShareCodeDelayMs;
    QTimer::singleShot(iDelayMs, this, [this] {
        // The flag is still set while the share starts and is cleared 100 ms after this call
        // returns, so about 700 ms after scheduling at the earliest, or 1100 ms for net type 2.
        share_slotShareScreenForShareCode();
        QTimer::singleShot(kShareCodeJoinEndMs, this, [] { QGlobalData::Instance().m_bJoinByShareCode = false; });
    });
}
