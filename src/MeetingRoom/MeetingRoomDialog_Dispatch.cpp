// The room's entry for the meeting library's numbered messages: one switch
// over the ids the room acts on, unpacking what the library attached and
// freeing it by the owner rule of its id once the handler is done.
#include "MeetingRoom/MeetingRoomDialog.h"

#include "Common/WindowIds.h"
#include "Controller/MeetingControllerUi.h"
#include "MainUI/MainUIMeetingShareDlg.h"
#include "MeetingRoom/ChatWidget.h"
#include "MeetingRoom/CVideoCtrl.h"
#include "MeetingRoom/DlgShareTipBar.h"
#include "MeetingRoom/MeetingMoreSettingsBasicSettingDlg.h"
#include "MeetingRoom/MeetingRoomGroupDiscussion.h"
#include "MeetingRoom/MeetingRoomGroupDiscussionIn.h"
#include "MeetingRoom/QtVideoHelper.h"
#include "MeetingRoom/RecordRelease.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"
#include "ZelMeetingDLL.h"
#include "ZelRTCReports.h"
#include "ZelRTCStatistics.h"

#include <QDebug>

#include <cstring>
#include <memory>

namespace {

// A user id the library hands over is short; a longer run of bytes without
// its end is not read further.
constexpr size_t kMaxUserIdBytes = 1024;
// Why the library put the local user out of the meeting (2078).
constexpr int kReasonRemoved = 100044;
constexpr int kReasonHostEnded = 100006;

// Valid only for ids that PayloadOf lists as Record or HandlerRecord. For others wParam may be
// text, another structure or a plain number.
stMsgContent* recordOf(uintptr_t wParam) { return reinterpret_cast<stMsgContent*>(wParam); }

// The user id text of wParam; the array is the room's and freed here.
std::string takeUserIdText(uintptr_t wParam)
{
    // Ownership is taken before anything else, so each way out frees the array. The caller must
    // not touch wParam again after this call.
    std::unique_ptr<char[]> text(reinterpret_cast<char*>(wParam));
    if (!text)
        return {};
    // The length is bounded because the end mark may be missing: 1500 bytes without a terminator
    // give a string of 1024, while a normal id stops at its own end.
    return std::string(text.get(), strnlen(text.get(), kMaxUserIdBytes));
}

// Anything but the screen id gets the window name, so call it only for these two ids.
const char* nameOfShareMsg(int msg)
{
    return msg == WM_ADMIN_CLOSE_MY_SHARESCREEN ? "WM_ADMIN_CLOSE_MY_SHARESCREEN" : "WM_ADMIN_CLOSE_MY_SHAREWINDOW";
}

} // namespace

// The table that says what each id carries and who frees it. The entry filter, the check for a
// missing record and the release of dropped messages all rely on it. An id added to a dispatch
// switch but not here never arrives there, because the default makes the entry return early.
MeetingRoomDialog::MsgPayload MeetingRoomDialog::PayloadOf(int msg)
{
    switch (msg) {
    // For errors and warnings the text sits in lParam, unlike the other owned payloads, which sit
    // in wParam.
    case WM_WEBRTC_ERROR:
        return MsgPayload::ErrorText;
    case WM_WEBRTC_WARNING:
        return MsgPayload::WarningText;
    // Records of this group are freed by dispatchMsg when the handler has returned. A handler must
    // copy what it wants to keep.
    case WM_LEFT_MEETING_BROADCAST:
    case WM_PRIVILEGE_APPLY:
    case WM_SET_ALL_LOOK_BROADCAST:
    case WM_CLOSE_ALL_LOOK_BROADCAST:
    case WM_SET_ADMIN:
    case WM_KICKOUT_BROADCAST:
    case WM_CLOSE_CAMERA_BROADCAST:
    case WM_OPEN_USER_MIC_BROADCAST:
    case WM_OVER_MEETING_BROADCAST:
    case WM_SINGAL_MODIFY_MEETING_PWD:
    case WM_SINGAL_CLOSE_MEETING_RANGE:
    case WM_SINGAL_OPEN_MEETING_RANGE:
    case WM_SINGAL_CLOSE_MEETING_MUTE:
    case WM_SINGAL_OPEN_MEETING_MUTE:
    case WM_SINGAL_CLOSE_MEETING_AUDIO_MUTE:
    case WM_SINGAL_OPEN_MEETING_AUDIO_MUTE:
    case WM_SIGNAL_CLOSE_ALLOW_USER_CAMERA:
    case WM_SIGNAL_OPEN_ALLOW_USER_CAMERA:
    case WM_SINGAL_CLOSE_MEETING_TIPS:
    case WM_SINGAL_OPEN_MEETING_TIPS:
    case WM_SINGAL_DELETE_MEETING_PWD:
    case WM_SIGNAL_OPEN_ALL_CAMERA:
    case WM_SIGNAL_CLOSE_ALL_CAMERA:
    case WM_SIGNAL_FORCE_OPEN_MIC:
    case WM_SIGNAL_FORCE_OPEN_CAMERA:
    case WM_CLOSE_SHARE_BOARD_BROADCAST:
    case WM_ADMIN_CLOSE_SHARESCREEN_BROADCAST:
    case WM_ADMIN_CLOSE_SHAREWINDOW_BROADCAST:
    case WM_ADMIN_CLOSE_MY_SHARESCREEN:
    case WM_ADMIN_CLOSE_MY_SHAREWINDOW:
    case WM_SET_GUEST:
    case WM_REMOVE_GUEST:
    case WM_INVITE_SPEAK:
    case WM_INVITE_SPEAK_APPLY:
    case WM_SIGNAL_SET_PUBLISHER:
    case WM_OPEN_ALL_USER_MIC:
    case WM_CLOSE_ALL_USER_MIC:
    case WM_PUT_DOWN_HANDS_BROADCAST:
    case WM_HANDS_DOWN_BROADCAST:
    case WM_HANDS_UP_BROADCAST:
    case WM_OPEN_MIC_APPLY:
    case WM_OPEN_OTHER_CAMERA_APPLY:
    case WM_APPLY_OPEN_LOCAL_CAMERA:
    case WM_APPLY_CLOSE_LOCAL_CAMERA:
    case WM_SINGAL_OVER6_PARTICIPANTS_MUTE:
    case WM_SET_WB_ENABLE:
    case WM_OPEN_SHARE_WATERMARK:
    case WM_OPEN_FORBID_SCREENSHOT:
    case WM_DISCUSS_ADD_GROUP:
    case WM_DISCUSS_DELETE_GROUP:
    case WM_DISCUSS_RENAME_GROUP:
    case WM_DISCUSS_DELETE_MEMBER:
    case WM_DISCUSS_MEMBER_STATUS:
    case WM_DISCUSS_END:
    case WM_DISCUSS_COUNTDOWN:
        return MsgPayload::Record;
    // Here the handler frees the record itself. Moving an id between this group and the one above
    // needs a matching change in its handler, or the record is freed twice or not at all.
    case WM_PRIVILEGE_BROADCAST:
    case WM_SINGAL_CLOSE_MEETING_SCREEN_SHARE:
    case WM_SINGAL_OPEN_MEETING_SCREEN_SHARE:
    case WM_OPEN_SHARE_BOARD_BROADCAST:
    case WM_CLOSE_SHARE_SCREEN_BROADCAST:
    case WM_CLOSE_SHARE_WINDOW_BROADCAST:
    case WM_OPEN_SHARE_SCREEN_BROADCAST:
    case WM_OPEN_SHARE_WINDOW_BROADCAST:
    case WM_RECORD_IN_MEETING_ANSWER:
    case WM_APPLY_SHARE_ANSWER:
    case WM_SPEECH_IN_MEETING_ANSWER:
        return MsgPayload::HandlerRecord;
    case WM_USER_AUDIO_AVAILABLE:
    case WM_USER_VIDEO_AVAILABLE:
    case WM_USER_SHARE_AVAILABLE:
        return MsgPayload::UserIdText;
    case WM_NEW_LOCAL_SENTENCE:
        return MsgPayload::SentenceText;
    case WM_RTC_NET_STATS:
        return MsgPayload::NetStats;
    case WM_CHAT_MESSAGE:
        return MsgPayload::ChatRecord;
    case WM_USERS_AUDIO_VOLUME:
        return MsgPayload::VolumeRecord;
    // The room may read these but must not free them, not even when the message is dropped.
    case WM_DEVICE_CHANGE:
    case WM_RTC_STATISTICS:
        return MsgPayload::LibraryOwned;
    // Nothing to free, though wParam can still hold a plain value, such as the reason number of
    // WM_KICKOUT_OR_OVER. Treating it as a pointer would be wrong.
    case WM_KICKOUT_OR_OVER:
    case WM_RTC_ENTER_ROOM:
    case WM_RTC_EXIT_ROOM:
    case WM_SHARE_WINDOW_APPLY:
    case WM_SHARE_WINDOW_REFUSE:
    case WM_SHARE_SCREEN_APPLY:
    case WM_SHARE_SCREEN_REFUSE:
    case WM_SHARE_BOARD_APPLY:
    case WM_SHARE_BOARD_REFUSE:
    case WM_NEW_SENTENCE:
    case WM_PUT_DOWN_HANDS_SELF:
    case WM_PUT_UP_HANDS_SELF:
    case WM_SHORT_URL_READY:
    case WM_SINGAL_OWNER_FORCE_CLOSE:
    case WM_RTC_CONNECTION_LOST:
    case WM_DISCUSS_GROUPS_SET_UP:
        return MsgPayload::None;
    // Differs from None: a None message is handled by the room, while this one is left alone,
    // payload included.
    default:
        return MsgPayload::NotRoomMsg;
    }
}

// Stands in for the handler when a message is dropped. Call it only if no handler has run, as
// otherwise the payload would be freed a second time. Each branch uses the form of release that
// fits its type, so a new payload kind needs its own branch.
void MeetingRoomDialog::ReleaseMsgPayload(int msg, uintptr_t wParam, uintptr_t lParam)
{
    switch (PayloadOf(msg)) {
    case MsgPayload::Record:
    // Both kinds are freed here alike: the handler that would have released its own record is not
    // going to run.
    case MsgPayload::HandlerRecord:
        if (wParam)
            ZelReleaseMsgContent(recordOf(wParam));
        break;
    case MsgPayload::UserIdText:
        delete[] reinterpret_cast<char*>(wParam);
        break;
    case MsgPayload::ErrorText:
        delete[] reinterpret_cast<char*>(lParam);
        break;
    case MsgPayload::WarningText:
        delete reinterpret_cast<QString*>(lParam);
        break;
    case MsgPayload::SentenceText:
        delete[] reinterpret_cast<char32_t*>(wParam);
        break;
    case MsgPayload::NetStats:
        delete reinterpret_cast<stNetStats*>(wParam);
        break;
    case MsgPayload::ChatRecord:
        delete reinterpret_cast<MeetingChatRecord*>(wParam);
        break;
    case MsgPayload::VolumeRecord:
        ZelReleaseUsersVolume(reinterpret_cast<ZelUsersVolumeInfo*>(wParam));
        break;
    // NotRoomMsg is filtered out before the only call to this function and is listed to complete
    // the switch. The other two own nothing that the room could free.
    case MsgPayload::NotRoomMsg:
    case MsgPayload::None:
    case MsgPayload::LibraryOwned:
        break;
    }
}

// Sorts each message in a fixed order: foreign ids are left alone, the end of a breakout switch is
// taken even when hidden, other messages to a hidden room are dropped and freed, and the rest is
// dispatched.
void MeetingRoomDialog::on_middleLayerPostMsg(int msg, uintptr_t wParam, uintptr_t lParam)
{
    if (PayloadOf(msg) == MsgPayload::NotRoomMsg) {
        // Every receiver sees every message; ids of the library's range
        // belong to other receivers, and their records to them.
        if (msg < ControllerUi::kFirstLibraryMsg || msg > ControllerUi::kLastLibraryMsg)
            qWarning() << "[APP]MeetingRoomDialog: unknown message id" << msg << "ignored";
        return;
    }
    // A breakout move from a hidden room re-enters as soon as the media room
    // is left. A leave hides the room first and its watchdog finishes the
    // exit, whenever the library's 2084 comes.
    if (msg == WM_RTC_EXIT_ROOM && m_leaving->reportEndsGroupSwitch()) {
        OnRtcExitRoom();
        return;
    }
    if (!isVisible()) {
        // Not handled, but what it carries is freed all the same.
        qDebug() << "[APP]MeetingRoomDialog hidden, message" << msg << "dropped";
        // Without this, each message that arrives while the room is hidden would leak its record
        // or text.
        ReleaseMsgPayload(msg, wParam, lParam);
        return;
    }
    dispatchMsg(msg, wParam, lParam);
}

// The first of three chained switches. An id without a case here goes on to dispatchShareMsg and
// from there to dispatchInlineMsg, all inside this call.
void MeetingRoomDialog::dispatchMsg(int msg, uintptr_t wParam, uintptr_t lParam)
{
    stMsgContent* record = PayloadOf(msg) == MsgPayload::Record ? recordOf(wParam) : nullptr;
    // Covers the early returns below as well as the normal end. For ids outside the Record group
    // the pointer is null, so a record owned by its handler is left to that handler.
    const RecordRelease release(record);
    // The cases below read record without testing it again, so a null must be stopped here. A new
    // id in the Record group is covered by the default without further work.
    if (PayloadOf(msg) == MsgPayload::Record && !record) {
        // Every id with a record reads it, but for the few that need nothing of it.
        switch (msg) {
        // These four go on with a null record. Their cases below must therefore not read it; they
        // only refresh a dialog or call a handler without arguments.
        case WM_SINGAL_CLOSE_MEETING_RANGE:
        case WM_SINGAL_OPEN_MEETING_RANGE:
        case WM_SIGNAL_OPEN_ALL_CAMERA:
        case WM_SIGNAL_CLOSE_ALL_CAMERA:
            break;
        // Without a record these two are only logged, and the share state stays as it is.
        case WM_ADMIN_CLOSE_MY_SHARESCREEN:
        case WM_ADMIN_CLOSE_MY_SHAREWINDOW:
            qInfo() << nameOfShareMsg(msg);
            return;
        default:
            qWarning() << "[APP]MeetingRoomDialog: message" << msg << "without its record, ignored";
            return;
        }
    }

    switch (msg) {
    case WM_WEBRTC_ERROR:
        // No release follows this call: the text in lParam passes to the handler together with the
        // code.
        OnWebRtcError(wParam, lParam);
        break;
    case WM_WEBRTC_WARNING:
        OnWebrtcWarning(static_cast<unsigned long>(wParam), static_cast<long long>(lParam));
        break;
    case WM_LEFT_MEETING_BROADCAST:
        OnLeftMTGBroadcast(record->target);
        break;
    case WM_PRIVILEGE_APPLY:
        OnPrivilegeApply(record);
        break;
    case WM_PRIVILEGE_BROADCAST:
        // The handler owns the record: the dispatch keeps its hands off it.
        OnprivilegeBroadCast(wParam, static_cast<long>(lParam));
        break;
    case WM_SET_ALL_LOOK_BROADCAST:
        OnSetAllLookBroadcast(record->customer, record->target);
        break;
    case WM_CLOSE_ALL_LOOK_BROADCAST:
        OnCloseAllLookBroadcast(record->target);
        break;
    case WM_SET_ADMIN:
        OnSetAdmin(record->customer, record->target);
        break;
    case WM_KICKOUT_BROADCAST:
        OnKickoutBroadcast(record->customer, record->target);
        break;
    case WM_CLOSE_CAMERA_BROADCAST:
        qInfo() << "[APP]msg == WM_CLOSE_CAMERA_BROADCAST";
        OnOpenUserCameraBroadcast(record->customer, record->target, record->flag);
        break;
    case WM_OPEN_USER_MIC_BROADCAST:
        OnOpenUserMicBroadcast(record->customer, record->target, record->flag);
        break;
    case WM_OVER_MEETING_BROADCAST:
        OnOverMeetingBroadcast(record->customer);
        break;
    case WM_KICKOUT_OR_OVER: {
        const int iReason = static_cast<int>(wParam);
        // Reason 100044 ends the meeting as removed and 100006 as ended by the host. Any other
        // value, 0 included, is treated as a network end.
        on_ExitMeeting(iReason == kReasonRemoved    ? MEETING_END_REMOVED
                       : iReason == kReasonHostEnded ? MEETING_END_HOST_ENDED
                                                     : MEETING_END_NETWORK);
        break;
    }
    case WM_DEVICE_CHANGE:
        OnDeviceChange(wParam, lParam);
        break;
    case WM_RTC_ENTER_ROOM:
        OnRtcEnterRoom();
        break;
    case WM_RTC_EXIT_ROOM:
        // Tested before the normal exit. On an unexpected loss OnRtcExitRoom is not called for
        // this message; the meeting is ended through on_ExitMeeting instead.
        if (m_leaving->isUnexpectedMediaRoomLoss()) {
            // Without its media room the meeting cannot go on: it ends the
            // way every failure does, and the exit finishes on the watchdog.
            qWarning() << "[APP]MeetingRoomDialog media room left while not leaving: the meeting ends";
            on_ExitMeeting(MEETING_END_NETWORK);
            break;
        }
        OnRtcExitRoom();
        break;
    case WM_SINGAL_MODIFY_MEETING_PWD:
        qInfo() << "[APP]msg == WM_SINGAL_MODIFY_MEETING_PWD";
        OnSingalModifyMeetingPwd(record->customer, record->password);
        break;
    case WM_SINGAL_CLOSE_MEETING_RANGE:
    case WM_SINGAL_OPEN_MEETING_RANGE:
        // The settings dialog may not exist yet. The refresh takes nothing from the record, which
        // is why these ids are allowed through without one.
        if (m_pBasicSettingDlg)
            m_pBasicSettingDlg->refreshJoinMeetRange();
        break;
    case WM_SINGAL_CLOSE_MEETING_MUTE:
        OnSingalCloseMeetingMute(record->customer);
        break;
    case WM_SINGAL_OPEN_MEETING_MUTE:
        OnSingalOpenMeetingMute(record->customer);
        break;
    case WM_SINGAL_CLOSE_MEETING_AUDIO_MUTE:
        qInfo() << "[APP]msg == WM_SINGAL_CLOSE_MEETING_AUDIO_MUTE";
        OnSingalCloseMeetingAudioMute(record->customer);
        break;
    case WM_SINGAL_OPEN_MEETING_AUDIO_MUTE:
        qInfo() << "[APP]msg == WM_SINGAL_OPEN_MEETING_AUDIO_MUTE";
        OnSingalOpenMeetingAudioMute(record->customer);
        break;
    case WM_SIGNAL_CLOSE_ALLOW_USER_CAMERA:
        OnSignalCloseAllowUserCamera(record);
        break;
    case WM_SIGNAL_OPEN_ALLOW_USER_CAMERA:
        OnSignalOpenAllowUserCamera(record);
        break;
    case WM_SINGAL_CLOSE_MEETING_TIPS:
        OnSingalCloseMeetingTips(record->customer);
        break;
    case WM_SINGAL_OPEN_MEETING_TIPS:
        OnSingalOpenMeetingTips(record->customer);
        break;
    case WM_SINGAL_CLOSE_MEETING_SCREEN_SHARE:
        // This handler owns its record, so it gets the raw wParam. The record variable is null for
        // this id and must not be used here.
        OnSingalCloseMeetingScnShare(wParam, lParam);
        break;
    case WM_SINGAL_OPEN_MEETING_SCREEN_SHARE:
        OnOpenMeetingScreenShareBroadcast(wParam, lParam);
        break;
    case WM_SINGAL_DELETE_MEETING_PWD:
        OnSingalDeleteMeetingPwd(record->customer);
        break;
    case WM_SIGNAL_OPEN_ALL_CAMERA:
        OnSignalOpenAllCamera();
        break;
    case WM_SIGNAL_CLOSE_ALL_CAMERA:
        OnSignalCloseAllCamera();
        break;
    case WM_SIGNAL_FORCE_OPEN_MIC:
        OnSignalForceOpenMic(record);
        break;
    case WM_SIGNAL_FORCE_OPEN_CAMERA:
        OnSignalForceOpenCamera(record);
        break;
    case WM_USERS_AUDIO_VOLUME:
        OnGetUsersAudioVolum(wParam, lParam);
        break;
    case WM_SET_GUEST:
        OnSetGuest(record->target);
        break;
    case WM_REMOVE_GUEST:
        OnRemoveGuest(record->target);
        break;
    case WM_INVITE_SPEAK:
        OnInviteSpeak(record->customer, record->target, record->request_id);
        break;
    case WM_INVITE_SPEAK_APPLY:
        // The record says who is concerned; the number beside it travels separately in lParam.
        OnInviteSpeakApply(record->customer, static_cast<int>(lParam));
        break;
    case WM_SIGNAL_SET_PUBLISHER:
        OnSignalSetPublisher(record);
        break;
    case WM_NEW_SENTENCE:
        NewSentence();
        break;
    case WM_OPEN_ALL_USER_MIC:
        OnOpenAllUserMic(record->customer);
        break;
    case WM_CLOSE_ALL_USER_MIC:
        OnCloseAllUserMic(record->customer);
        break;
    case WM_PUT_DOWN_HANDS_SELF:
        OnPutDownHandsSelf();
        break;
    case WM_PUT_UP_HANDS_SELF:
        OnPutUpHandsSelf();
        break;
    case WM_PUT_DOWN_HANDS_BROADCAST:
        OnPutDownHandsBroadcast(record->target);
        break;
    case WM_HANDS_DOWN_BROADCAST:
        OnHandsDownBroadcast(record->customer);
        break;
    case WM_HANDS_UP_BROADCAST:
        OnHandsUpBroadcast(record->customer);
        break;
    case WM_RECORD_IN_MEETING_ANSWER:
        OnRecordInMeet(wParam, lParam);
        break;
    case WM_APPLY_SHARE_ANSWER:
        share_ApplyShareAgree(wParam, lParam);
        break;
    case WM_SPEECH_IN_MEETING_ANSWER:
        OnSpeechInMeet(wParam, lParam);
        break;
    case WM_OPEN_MIC_APPLY:
        OnOpenMicApply(record->customer, static_cast<int>(lParam));
        break;
    case WM_OPEN_OTHER_CAMERA_APPLY:
        OnOpenOtherCameraApply(record->customer, static_cast<int>(lParam));
        break;
    case WM_APPLY_OPEN_LOCAL_CAMERA:
        // One handler serves both ids, and the id alone decides the bool.
        OnApplayOpenLocalCamera(record, true);
        break;
    case WM_APPLY_CLOSE_LOCAL_CAMERA:
        OnApplayOpenLocalCamera(record, false);
        break;
    case WM_SINGAL_OWNER_FORCE_CLOSE:
        OnSingalOwnerForceClose(static_cast<int>(wParam));
        break;
    case WM_SINGAL_OVER6_PARTICIPANTS_MUTE:
        OnSingalOver6ParticipantsMeetingMute(record->customer);
        break;
    case WM_RTC_STATISTICS:
        // The statistics stay the library's, while the net stats in the next case are the room's
        // to free. The calls look alike but follow different owner rules.
        OnRTCStatistics(wParam);
        break;
    case WM_RTC_NET_STATS:
        OnRTCNetStats(wParam);
        break;
    case WM_USER_AUDIO_AVAILABLE:
    case WM_USER_VIDEO_AVAILABLE:
    case WM_USER_SHARE_AVAILABLE: {
        // Checked before the text is taken, since takeUserIdText turns a null into an empty id,
        // which would reach the handlers as if it were a user.
        if (!wParam) {
            qWarning() << "[APP]MeetingRoomDialog: message" << msg << "without its user id, ignored";
            break;
        }
        // The text is copied and the library's array is freed at once, so the handlers work on the
        // copy. lParam is the on or off state: 0 is off, anything else is on.
        const std::string strText = takeUserIdText(wParam);
        if (msg == WM_USER_AUDIO_AVAILABLE)
            OnUserAudioAvailable(strText, lParam != 0);
        else if (msg == WM_USER_VIDEO_AVAILABLE)
            OnUserVideoAvailable(QString::fromLocal8Bit(strText.data(), int(strText.size())).toStdString(),
                                 lParam != 0);
        else
            OnUserShareAvaliable(strText, lParam != 0);
        break;
    }
    case WM_NEW_LOCAL_SENTENCE:
        NewLocalSentence(wParam, lParam);
        break;
    case WM_CHAT_MESSAGE:
        // Nothing is freed after this call: the chat record goes over to UpdateChatMessage.
        UpdateChatMessage(wParam, false, false);
        break;
    case WM_RTC_CONNECTION_LOST:
        OnRtcConnectionLost(wParam, lParam);
        break;
    default:
        // Called from inside this function, so the record stays alive until the share and inline
        // handlers have returned.
        dispatchShareMsg(msg, wParam, lParam);
        break;
    }
}

// Handles the sharing messages and keeps the hub's own-share flag in step with them. It must not
// free the record, which dispatchMsg still holds.
void MeetingRoomDialog::dispatchShareMsg(int msg, uintptr_t wParam, uintptr_t lParam)
{
    QGlobalData& hub = QGlobalData::Instance();
    // Worked out again from wParam because dispatchMsg does not pass it on. It is null for ids
    // whose handler owns the record; those cases pass wParam itself.
    stMsgContent* record = PayloadOf(msg) == MsgPayload::Record ? recordOf(wParam) : nullptr;
    switch (msg) {
    case WM_SHARE_WINDOW_APPLY:
        // Only a share that started marks the user as sharing.
        if (share_ShareWindowApply()) {
            hub.SetMySelfShare(true);
            emit DlgShareTipBar::GetInstance(nullptr)->sigShowShareTipBar(true);
        }
        break;
    case WM_SHARE_WINDOW_REFUSE:
        // The handler runs while the flag still has its old value; the flag is cleared only
        // afterwards.
        share_ShareWindowRefuse();
        hub.SetMySelfShare(false);
        break;
    case WM_SHARE_SCREEN_APPLY:
        if (share_ShareScreenApply()) {
            hub.SetMySelfShare(true);
            emit DlgShareTipBar::GetInstance(nullptr)->sigShowShareTipBar(true);
        }
        break;
    case WM_SHARE_SCREEN_REFUSE:
        share_ShareScreenRefuse();
        hub.SetMySelfShare(false);
        break;
    case WM_SHARE_BOARD_APPLY:
        // Set before the handler, so whatever that calls already finds the user marked as sharing.
        hub.SetMySelfShare(true);
        share_ShareBoardApply();
        break;
    case WM_SHARE_BOARD_REFUSE:
        OnShareUpdateRoomUi(false);
        hub.SetMySelfShare(false);
        break;
    case WM_OPEN_SHARE_BOARD_BROADCAST:
        share_OpenShareBoardBroadcast(wParam, lParam);
        break;
    case WM_CLOSE_SHARE_BOARD_BROADCAST:
        share_CloseShareBoardBroadcast(record, static_cast<int>(lParam));
        hub.SetMySelfShare(false);
        m_timerWaterMarker.stop();
        break;
    case WM_CLOSE_SHARE_SCREEN_BROADCAST: {
        ShareManager* share = ShareManager::GetInstance();
        // Read before the handler so that a change made there can be undone. If the status was 1
        // and the handler leaves 0, a user who is still sharing gets 1 back.
        const int iStatus = share->GetShareStatus();
        share_CloseSharescreenBroadcast(wParam, lParam);
        TerminateProcessShareBoard();
        // Asked only after the handler has run, so its effect on the flag counts. A user still
        // sharing keeps the tip bar; otherwise the bar is hidden and the display status becomes 2.
        if (hub.IsSelfShare()) {
            share->SetShareStatus(iStatus);
        } else {
            hub.SetMySelfShare(false);
            emit DlgShareTipBar::GetInstance(nullptr)->sigShowShareTipBar(false);
            share->SetShareDisplayStatus(2);
        }
        m_timerWaterMarker.stop();
        break;
    }
    case WM_CLOSE_SHARE_WINDOW_BROADCAST:
        share_CloseSharewindowBroadcast(wParam, lParam);
        hub.SetMySelfShare(false);
        TerminateProcessShareBoard();
        break;
    case WM_OPEN_SHARE_SCREEN_BROADCAST:
        share_OpenSharescreenBroadcast(wParam, lParam);
        // Another share now fills the room, so the local user no longer counts as sharing before
        // the watermark is started.
        hub.SetMySelfShare(false);
        emit sigStartChangeWaterMarker();
        break;
    case WM_OPEN_SHARE_WINDOW_BROADCAST:
        share_OpenSharewindowBroadcast(wParam, lParam);
        break;
    case WM_ADMIN_CLOSE_SHARESCREEN_BROADCAST:
    case WM_ADMIN_CLOSE_SHAREWINDOW_BROADCAST:
        share_AdminCloseShareScreenOrWindowBroadcast(record);
        hub.SetMySelfShare(false);
        TerminateProcessShareBoard();
        break;
    case WM_ADMIN_CLOSE_MY_SHARESCREEN:
    case WM_ADMIN_CLOSE_MY_SHAREWINDOW:
        qInfo() << nameOfShareMsg(msg);
        share_AdminCloseMyShare(record, static_cast<int>(lParam));
        hub.SetMySelfShare(false);
        // Only the screen id resets the display status; for a window it is left as the handler
        // leaves it.
        if (msg == WM_ADMIN_CLOSE_MY_SHARESCREEN)
            ShareManager::GetInstance()->SetShareDisplayStatus(2);
        break;
    default:
        dispatchInlineMsg(msg, wParam, lParam);
        break;
    }
}

// The last switch of the chain, for ids whose work is done mostly in place instead of in a handler
// of their own.
void MeetingRoomDialog::dispatchInlineMsg(int msg, uintptr_t wParam, uintptr_t lParam)
{
    QGlobalData& hub = QGlobalData::Instance();
    stMsgContent* record = PayloadOf(msg) == MsgPayload::Record ? recordOf(wParam) : nullptr;
    switch (msg) {
    case WM_SHORT_URL_READY:
        // wParam is no record here: the link is the one the signalling holds.
        m_qstrMeetingLink = QString::fromStdString(CZelSignalHelper::GetInstance()->GetShortURLText());
        // The link is stored in any case. Only a share dialog that is on screen is refreshed with
        // it.
        if (m_pMeetingShareDlg && m_pMeetingShareDlg->isVisible())
            m_pMeetingShareDlg->SetMeetingUrl(m_qstrMeetingLink, QStringLiteral("#E0E0E0"));
        break;
    case WM_SET_WB_ENABLE: {
        // Two lookups: the record's customer gives the meeting user id, and the id gives the
        // room's attendee record. If the second finds nothing, the message is only logged.
        const std::string strUserID = CZelAccountHelper::GetInstance()->GetMeetingUserId(record->customer);
        if (CVideoCtrl* pVideo = hub.GetVideoCtrPtrByUserID(strUserID))
            OnSetWBEnable(pVideo, static_cast<int>(lParam));
        else
            qInfo() << "[APP]whiteboard right for a user the room does not know:" << strUserID.c_str();
        break;
    }
    case WM_OPEN_SHARE_WATERMARK: {
        const bool bOn = static_cast<int>(lParam) != 0;
        // The new value is stored before the signals go out, so a slot that reads the global finds
        // the new state and not the old one.
        CGlobal::Instance().m_bShareWatermark = bOn;
        QtVideoHelper::SetShareWatermark(bOn);
        emit hub.sigOpenShareWatermark(bOn);
        qInfo() << "[APP]WM_OPEN_SHARE_WATERMARK, isShareWatemark:" << bOn;
        emit sigStartChangeWaterMarker();
        break;
    }
    case WM_OPEN_FORBID_SCREENSHOT: {
        const bool bOn = static_cast<int>(lParam) != 0;
        CGlobal::Instance().m_bForbidScreenShot = bOn;
        CZelSignalHelper::GetInstance()->SetForbidSceenShot(bOn);
        emit hub.sigOpenForbidScreenShot(bOn);
        qInfo() << "[APP]WM_OPEN_FORBID_SCREENSHOT, isForBidScreenShot:" << bOn;
        // Takes no argument, so the switch is stored and handed to the signalling before this
        // call.
        ForbiddenScreenShot();
        break;
    }
    case WM_DISCUSS_GROUPS_SET_UP:
        // Swaps the two panels: the setup panel is hidden and the one for running groups comes
        // forward. Either may be missing, so each is tested on its own.
        if (m_pGroupDiscussion)
            m_pGroupDiscussion->hide();
        if (m_pGroupDiscussionIn) {
            // Above a shared desktop or whiteboard.
            TestRaiseTop(m_pGroupDiscussionIn);
            QGlobalFunc::MakeWidgetToCenter(m_pGroupDiscussionIn);
            // showNormal also brings back a minimised or maximised panel, and raise then puts it
            // above its siblings.
            m_pGroupDiscussionIn->showNormal();
            m_pGroupDiscussionIn->raise();
        }
        break;
    case WM_DISCUSS_ADD_GROUP:
    case WM_DISCUSS_DELETE_GROUP:
    case WM_DISCUSS_RENAME_GROUP:
    case WM_DISCUSS_DELETE_MEMBER:
    case WM_DISCUSS_MEMBER_STATUS:
    case WM_DISCUSS_END:
    case WM_DISCUSS_COUNTDOWN: {
        // Without the panel all seven ids are dropped, and the end of a discussion then leaves the
        // chat as it is. The record is still freed by dispatchMsg.
        if (!m_pGroupDiscussionIn)
            break;
        // The text is copied out of the record and read as UTF-8, so the panel does not depend on
        // the record's lifetime.
        const QString qstrJson = QString::fromStdString(record->json);
        MeetingRoomGroupDiscussionIn* panel = m_pGroupDiscussionIn;
        switch (msg) {
        case WM_DISCUSS_ADD_GROUP: panel->AddDiscussGroup(qstrJson); break;
        case WM_DISCUSS_DELETE_GROUP: panel->DeleteDiscussGroup(qstrJson); break;
        case WM_DISCUSS_RENAME_GROUP: panel->ModifyDiscussGroupName(qstrJson); break;
        case WM_DISCUSS_DELETE_MEMBER: panel->OnDeleteDiscussGroupMember(qstrJson); break;
        case WM_DISCUSS_MEMBER_STATUS: panel->OnSetMemberGroupStatus(qstrJson); break;
        case WM_DISCUSS_END:
            // The chat is emptied only after the panel has ended the discussion, and only if the
            // chat widget exists.
            panel->OnEndDiscuss(qstrJson);
            if (m_pChatWidget)
                m_pChatWidget->clearMessage();
            break;
        // Stands for WM_DISCUSS_COUNTDOWN, the one id of the outer list without its own line. An
        // id added to that list but not here would start the countdown.
        default: panel->OnStartTimerCutdown(qstrJson); break;
        }
        break;
    }
    default:
        // Reached by an id that PayloadOf lists but none of the three switches handles. Its
        // record, if it is of the Record group, is still freed; any other owned payload is not
        // released on this path.
        qWarning() << "[APP]MeetingRoomDialog: message" << msg << "has no handler";
        break;
    }
}
