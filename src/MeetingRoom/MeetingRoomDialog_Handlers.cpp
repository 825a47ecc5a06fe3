// Handlers of the library's messages inside the room. Most only log what
// arrived so far: their reactions come with the room's areas (media, roles,
// host controls, sharing, hands, statistics). Those that take the message's
// parameters own what they point to and free it by the id's owner rule.
#include "MeetingRoom/MeetingRoomDialog.h"

#include "MeetingRoom/CVideoCtrl.h"
#include "ZelMeetingDLL.h"

#include <QDebug>

#include <cstring>
#include <memory>

namespace {

// Turns the std::string id from the account helper into a QString for the log. It takes a
// reference, so a handler that holds a record pointer has to test the pointer before it passes the
// record's customer here.
QString userOf(const CCustomerInfo& customer)
{
    return QString::fromStdString(CZelAccountHelper::GetInstance()->GetMeetingUserId(customer));
}

} // namespace

// A null record is legal: the conditional then logs an empty QString instead of reading customer
// through the pointer. The other handlers that take a stMsgContent pointer keep the same guard,
// and a reaction added to one of them needs its own test before it reads the record. The body only
// reads the record and neither stores nor releases it.
void MeetingRoomDialog::OnPrivilegeApply(stMsgContent* pRecord)
{
    qInfo() << "[APP]MeetingRoomDialog::OnPrivilegeApply, user:" << (pRecord ? userOf(pRecord->customer) : QString());
}

// Both parameters arrive as plain integers whose meaning depends on the message id.
// ReleaseMsgPayload ends their life, so a reaction that reads the payload has to stand before that
// call.
void MeetingRoomDialog::OnprivilegeBroadCast(uintptr_t wParam, long lParam)
{
    qInfo() << "[APP]MeetingRoomDialog::OnprivilegeBroadCast";
    // The parameter is a signed long here but uintptr_t in the share handlers, hence the cast. It
    // keeps the full value where long is as wide as a pointer, as on 64-bit Linux and macOS.
    ReleaseMsgPayload(WM_PRIVILEGE_BROADCAST, wParam, static_cast<uintptr_t>(lParam));
}

// The first customer is logged as the origin and the second as the target, and the other handlers
// taking both keep that order. The second arrives by value, so the handler may change or keep its
// copy without touching the caller's.
void MeetingRoomDialog::OnSetAdmin(const CCustomerInfo& first, CCustomerInfo second)
{
    qInfo() << "[APP]MeetingRoomDialog::OnSetAdmin, from:" << userOf(first) << ", to:" << userOf(second);
}

void MeetingRoomDialog::OnKickoutBroadcast(const CCustomerInfo& first, CCustomerInfo second)
{
    qInfo() << "[APP]MeetingRoomDialog::OnKickoutBroadcast, from:" << userOf(first) << ", to:" << userOf(second);
}

// One handler serves both directions: bOpen is true for opening and false for closing, and QDebug
// prints it as a word.
void MeetingRoomDialog::OnOpenUserCameraBroadcast(const CCustomerInfo& first, CCustomerInfo second, bool bOpen)
{
    qInfo() << "[APP]MeetingRoomDialog::OnOpenUserCameraBroadcast, from:" << userOf(first) << ", to:" << userOf(second) << ", open:" << bOpen;
}

void MeetingRoomDialog::OnOpenUserMicBroadcast(const CCustomerInfo& first, CCustomerInfo second, bool bOpen)
{
    qInfo() << "[APP]MeetingRoomDialog::OnOpenUserMicBroadcast, from:" << userOf(first) << ", to:" << userOf(second) << ", open:" << bOpen;
}

void MeetingRoomDialog::OnOverMeetingBroadcast(const CCustomerInfo& first)
{
    qInfo() << "[APP]MeetingRoomDialog::OnOverMeetingBroadcast, user:" << userOf(first);
}

// An empty string logs set:false and a text such as "1234" logs set:true, so neither the
// characters nor their number reach the log.
void MeetingRoomDialog::OnSingalModifyMeetingPwd(const CCustomerInfo& first, std::string strPwd)
{
    // The password is a secret: only whether there is one.
    qInfo() << "[APP]MeetingRoomDialog::OnSingalModifyMeetingPwd, user:" << userOf(first)
            << ", set:" << !strPwd.empty();
}

// Closing and opening are separate handlers without a flag, so the method name in the log line is
// the only thing that tells the two apart. The audio mute and tips pairs below work the same way.
void MeetingRoomDialog::OnSingalCloseMeetingMute(const CCustomerInfo& first)
{
    qInfo() << "[APP]MeetingRoomDialog::OnSingalCloseMeetingMute, user:" << userOf(first);
}

void MeetingRoomDialog::OnSingalOpenMeetingMute(const CCustomerInfo& first)
{
    qInfo() << "[APP]MeetingRoomDialog::OnSingalOpenMeetingMute, user:" << userOf(first);
}

void MeetingRoomDialog::OnSingalCloseMeetingAudioMute(const CCustomerInfo& first)
{
    qInfo() << "[APP]MeetingRoomDialog::OnSingalCloseMeetingAudioMute, user:" << userOf(first);
}

void MeetingRoomDialog::OnSingalOpenMeetingAudioMute(const CCustomerInfo& first)
{
    qInfo() << "[APP]MeetingRoomDialog::OnSingalOpenMeetingAudioMute, user:" << userOf(first);
}

void MeetingRoomDialog::OnSingalCloseMeetingTips(const CCustomerInfo& first)
{
    qInfo() << "[APP]MeetingRoomDialog::OnSingalCloseMeetingTips, user:" << userOf(first);
}

void MeetingRoomDialog::OnSingalOpenMeetingTips(const CCustomerInfo& first)
{
    qInfo() << "[APP]MeetingRoomDialog::OnSingalOpenMeetingTips, user:" << userOf(first);
}

void MeetingRoomDialog::OnSingalDeleteMeetingPwd(const CCustomerInfo& first)
{
    qInfo() << "[APP]MeetingRoomDialog::OnSingalDeleteMeetingPwd, user:" << userOf(first);
}

void MeetingRoomDialog::OnOpenAllUserMic(const CCustomerInfo& first)
{
    qInfo() << "[APP]MeetingRoomDialog::OnOpenAllUserMic, user:" << userOf(first);
}

void MeetingRoomDialog::OnCloseAllUserMic(const CCustomerInfo& first)
{
    qInfo() << "[APP]MeetingRoomDialog::OnCloseAllUserMic, user:" << userOf(first);
}

void MeetingRoomDialog::OnHandsDownBroadcast(const CCustomerInfo& first)
{
    qInfo() << "[APP]MeetingRoomDialog::OnHandsDownBroadcast, user:" << userOf(first);
}

void MeetingRoomDialog::OnHandsUpBroadcast(const CCustomerInfo& first)
{
    qInfo() << "[APP]MeetingRoomDialog::OnHandsUpBroadcast, user:" << userOf(first);
}

void MeetingRoomDialog::OnSingalOver6ParticipantsMeetingMute(const CCustomerInfo& first)
{
    qInfo() << "[APP]MeetingRoomDialog::OnSingalOver6ParticipantsMeetingMute, user:" << userOf(first);
}

// Like its opening counterpart, it carries no flag and accepts a null record, for which the user
// in the log is empty.
void MeetingRoomDialog::OnSignalCloseAllowUserCamera(stMsgContent* pRecord)
{
    qInfo() << "[APP]MeetingRoomDialog::OnSignalCloseAllowUserCamera, user:" << (pRecord ? userOf(pRecord->customer) : QString());
}

void MeetingRoomDialog::OnSignalOpenAllowUserCamera(stMsgContent* pRecord)
{
    qInfo() << "[APP]MeetingRoomDialog::OnSignalOpenAllowUserCamera, user:" << (pRecord ? userOf(pRecord->customer) : QString());
}

void MeetingRoomDialog::OnSignalForceOpenMic(stMsgContent* pRecord)
{
    qInfo() << "[APP]MeetingRoomDialog::OnSignalForceOpenMic, user:" << (pRecord ? userOf(pRecord->customer) : QString());
}

void MeetingRoomDialog::OnSignalForceOpenCamera(stMsgContent* pRecord)
{
    qInfo() << "[APP]MeetingRoomDialog::OnSignalForceOpenCamera, user:" << (pRecord ? userOf(pRecord->customer) : QString());
}

void MeetingRoomDialog::share_AdminCloseShareScreenOrWindowBroadcast(stMsgContent* pRecord)
{
    qInfo() << "[APP]MeetingRoomDialog::share_AdminCloseShareScreenOrWindowBroadcast, user:" << (pRecord ? userOf(pRecord->customer) : QString());
}

// iParam is logged as it came and is not interpreted. It is printed for a null record too, since
// only the user depends on the pointer.
void MeetingRoomDialog::share_CloseShareBoardBroadcast(stMsgContent* pRecord, int iParam)
{
    qInfo() << "[APP]MeetingRoomDialog::share_CloseShareBoardBroadcast, user:" << (pRecord ? userOf(pRecord->customer) : QString()) << ", param:" << iParam;
}

void MeetingRoomDialog::OnApplayOpenLocalCamera(stMsgContent* pRecord, bool bOpen)
{
    qInfo() << "[APP]MeetingRoomDialog::OnApplayOpenLocalCamera, user:" << (pRecord ? userOf(pRecord->customer) : QString()) << ", open:" << bOpen;
}

// The four handlers of screen and window sharing follow one pattern: log, then release under the
// handler's own message id. The id selects the rule by which the two parameters are freed, so a
// copied handler must get its own id; with a neighbour's, the payload would be freed by the wrong
// rule.
void MeetingRoomDialog::share_CloseSharescreenBroadcast(uintptr_t wParam, uintptr_t lParam)
{
    qInfo() << "[APP]MeetingRoomDialog::share_CloseSharescreenBroadcast";
    ReleaseMsgPayload(WM_CLOSE_SHARE_SCREEN_BROADCAST, wParam, lParam);
}

void MeetingRoomDialog::share_CloseSharewindowBroadcast(uintptr_t wParam, uintptr_t lParam)
{
    qInfo() << "[APP]MeetingRoomDialog::share_CloseSharewindowBroadcast";
    ReleaseMsgPayload(WM_CLOSE_SHARE_WINDOW_BROADCAST, wParam, lParam);
}

void MeetingRoomDialog::share_OpenSharescreenBroadcast(uintptr_t wParam, uintptr_t lParam)
{
    qInfo() << "[APP]MeetingRoomDialog::share_OpenSharescreenBroadcast";
    ReleaseMsgPayload(WM_OPEN_SHARE_SCREEN_BROADCAST, wParam, lParam);
}

void MeetingRoomDialog::share_OpenSharewindowBroadcast(uintptr_t wParam, uintptr_t lParam)
{
    qInfo() << "[APP]MeetingRoomDialog::share_OpenSharewindowBroadcast";
    ReleaseMsgPayload(WM_OPEN_SHARE_WINDOW_BROADCAST, wParam, lParam);
}

void MeetingRoomDialog::OnSpeechInMeet(uintptr_t wParam, uintptr_t lParam)
{
    qInfo() << "[APP]MeetingRoomDialog::OnSpeechInMeet";
    // The id's name differs from the method's, so keep the two paired when renaming or moving the
    // handler. Neither parameter may be read after this call.
    ReleaseMsgPayload(WM_SPEECH_IN_MEETING_ANSWER, wParam, lParam);
}

// No parameters come with this message, so there is no payload to release; the same holds for the
// four handlers after it.
void MeetingRoomDialog::OnSignalOpenAllCamera()
{
    qInfo() << "[APP]MeetingRoomDialog::OnSignalOpenAllCamera";
}

void MeetingRoomDialog::OnSignalCloseAllCamera()
{
    qInfo() << "[APP]MeetingRoomDialog::OnSignalCloseAllCamera";
}

void MeetingRoomDialog::OnPutDownHandsSelf()
{
    qInfo() << "[APP]MeetingRoomDialog::OnPutDownHandsSelf";
}

void MeetingRoomDialog::OnPutUpHandsSelf()
{
    qInfo() << "[APP]MeetingRoomDialog::OnPutUpHandsSelf";
}

void MeetingRoomDialog::ForbiddenScreenShot()
{
    qInfo() << "[APP]MeetingRoomDialog::ForbiddenScreenShot";
}

void MeetingRoomDialog::OnShareUpdateRoomUi(bool bSharing)
{
    qInfo() << "[APP]MeetingRoomDialog::OnShareUpdateRoomUi" << bSharing;
}

// Only the affected user is passed, not who caused the change, so the log cannot name an origin as
// OnSetAdmin does.
void MeetingRoomDialog::OnSetGuest(CCustomerInfo second)
{
    qInfo() << "[APP]MeetingRoomDialog::OnSetGuest, user:" << userOf(second);
}

void MeetingRoomDialog::OnRemoveGuest(CCustomerInfo second)
{
    qInfo() << "[APP]MeetingRoomDialog::OnRemoveGuest, user:" << userOf(second);
}

// The reference is not const, so a change made here would reach the caller's object; the body only
// reads it.
void MeetingRoomDialog::OnPutDownHandsBroadcast(CCustomerInfo& second)
{
    qInfo() << "[APP]MeetingRoomDialog::OnPutDownHandsBroadcast, user:" << userOf(second);
}

// The request id is logged in full, so one invitation can be followed through the log.
void MeetingRoomDialog::OnInviteSpeak(const CCustomerInfo& first, CCustomerInfo second, std::string strRequestId)
{
    qInfo() << "[APP]MeetingRoomDialog::OnInviteSpeak, from:" << userOf(first) << ", to:" << userOf(second) << ", request:" << QString::fromStdString(strRequestId);
}

void MeetingRoomDialog::OnInviteSpeakApply(const CCustomerInfo& first, int iParam)
{
    qInfo() << "[APP]MeetingRoomDialog::OnInviteSpeakApply, user:" << userOf(first) << ", param:" << iParam;
}

void MeetingRoomDialog::OnOpenMicApply(const CCustomerInfo& first, int iParam)
{
    qInfo() << "[APP]MeetingRoomDialog::OnOpenMicApply, user:" << userOf(first) << ", param:" << iParam;
}

void MeetingRoomDialog::OnOpenOtherCameraApply(const CCustomerInfo& first, int iParam)
{
    qInfo() << "[APP]MeetingRoomDialog::OnOpenOtherCameraApply, user:" << userOf(first) << ", param:" << iParam;
}

void MeetingRoomDialog::OnSingalOwnerForceClose(int iParam)
{
    qInfo() << "[APP]MeetingRoomDialog::OnSingalOwnerForceClose" << iParam;
}

// wParam is a flag and not a pointer: 0 logs false and any other value logs true. Nothing is
// released, and the second parameter has no name because it is not used.
void MeetingRoomDialog::OnRtcConnectionLost(uintptr_t wParam, uintptr_t)
{
    qInfo() << "[APP]MeetingRoomDialog::OnRtcConnectionLost bRecorved:" << (wParam != 0 ? "true" : "false");
}

// Needs a non-null control, because the user id is read from the control itself and not through
// userOf.
void MeetingRoomDialog::OnSetWBEnable(CVideoCtrl* pVideoCtrl, int iEnable)
{
    // A temporary returned by GetUserID would live until the end of this statement, so the c_str()
    // pointer holds while it is printed. As a plain character pointer it is logged without the
    // quotes QDebug puts around a QString.
    qInfo() << "[APP]MeetingRoomDialog::OnSetWBEnable, user:" << pVideoCtrl->GetUserID().c_str() << ", enable:" << iEnable;
}
