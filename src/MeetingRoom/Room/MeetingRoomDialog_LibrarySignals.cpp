// The room's reactions to the signals of the library's signal object: lock
// errors, share pauses, device presence, password changes, check-in, weak
// networks, the end of the meeting or of a breakout group and the steps of
// joining a group.
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "Common/LogMask.h"
#include "Common/WindowIds.h"
#include "Common/RtcHelper.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "MainUI/MainUIMeetingShareDlg.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Attendees/ChatWidget.h"
#include "MeetingRoom/Breakout/GroupDiscussLoading.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussionIn.h"
#include "MeetingRoom/Attendees/CheckInText.h"
#include "MeetingRoom/Shell/MeetingRoomScreenTag.h"
#include "MeetingRoom/Share/MeetingRoomShareManager.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "MeetingRoom/Share/ShareDesktopScreenFrame.h"
#include "QGlobalData.h"
#include "ZelMeetingDLL.h"
#include "Component/WindowKind.h"

#include <QDebug>

namespace {
const char* flagText(bool b) { return b ? "true" : "false"; }
} // namespace

// Connects the room's handlers with the room itself as context object, so Qt drops the connections
// when the room is destroyed. None of them is a unique connection: a second call would make every
// handler run twice per signal. Signals whose work must stop once the room is on its way out are
// filtered through ignoredWhileLeaving, either in the lambda here or at the top of the handler.
void MeetingRoomDialog::InitSDKSlotMap()
{
    qInfo() << "[APP]MeetingRoomDialog::InitSDKSlotMap";
    SDKSignal* sdk = SDKSignal::Get();
    connect(sdk, &SDKSignal::sigMeetingLockError, this, &MeetingRoomDialog::onSdkMeetingLockError);
    connect(sdk, &SDKSignal::sigUserStreamAvailable, this, [this](QString qstrUserID, bool bAudio, bool bVideo) {
        // Stream news can still arrive between on_ExitMeeting and the end of the exit, when the
        // video views are being taken down, so it is dropped from then on.
        if (ignoredWhileLeaving("sigUserStreamAvailable"))
            return;
        OnUserStreamAvailable(qstrUserID.toStdString(), bAudio, bVideo);
    });
    connect(sdk, &SDKSignal::sigShareWndPause, this, &MeetingRoomDialog::onSdkShareWndPause);
    connect(sdk, &SDKSignal::sigShareWndResume, this, &MeetingRoomDialog::onSdkShareWndResume);
    // Camera and microphone presence share one handler; its first argument, true here and false
    // for the microphone, picks the device.
    connect(sdk, &SDKSignal::sigHasCameraBroadcast, this,
            [this](bool bHas, void* pCustomer) { onSdkDevicePresence(true, bHas, pCustomer); });
    connect(sdk, &SDKSignal::sigHasMicBroadcast, this,
            [this](bool bHas, void* pCustomer) { onSdkDevicePresence(false, bHas, pCustomer); });
    connect(sdk, &SDKSignal::sigChangeMeetingPwd, this, &MeetingRoomDialog::onSdkChangeMeetingPwd);
    connect(sdk, &SDKSignal::sigLaunchSignIn, this, [this](QString qstrParam) {
        onSdkSignIn("[APP]MeetingRoomDialog sigLaunchSignIn, qstrParam:", qstrParam);
    });
    connect(sdk, &SDKSignal::sigLanuchSignInBroadcast, this, [this](QString qstrParam) {
        onSdkSignIn("[APP]MeetingRoomDialog sigLanuchSignInBroadcast:", qstrParam);
    });
    // This signal comes from the global hub and not from the library object, and its lambda takes
    // no parameter, so an empty text is passed on for the log.
    connect(&QGlobalData::Instance(), &QGlobalData::sigSigninStatusChange, this,
            [this] { onSdkSignIn("[APP]MeetingRoomDialog sigSigninStatusChange", QString()); });
    connect(sdk, &SDKSignal::sigRTCUserWeakNetwork, this, &MeetingRoomDialog::onSdkUserWeakNetwork);
    // The library's thread waits until the room has handled the end.
    connect(sdk, &SDKSignal::sigMeetingNotStartOrEnd, this, &MeetingRoomDialog::onSdkMeetingNotStartOrEnd,
            Qt::BlockingQueuedConnection);
    connect(sdk, &SDKSignal::sigSignalGetGroupMeetingInfoResponse, this,
            &MeetingRoomDialog::onSdkGroupMeetingInfoResponse);
    // The answer belongs to the breakout group object, which may not exist; without it the JSON is
    // only noted as received and then dropped.
    connect(sdk, &SDKSignal::sigSignalGetGroupMeetingInfo, this, [this](QString qstrJson) {
        qInfo() << "[APP]sigSignalGetGroupMeetingInfo";
        if (ignoredWhileLeaving("sigSignalGetGroupMeetingInfo"))
            return;
        if (m_pGroupDiscussionIn)
            m_pGroupDiscussionIn->OnGetGroupMeetingInfo(qstrJson);
    });
    connect(sdk, &SDKSignal::sigSignalGetMasterPlaceInfo, this, [this](QString qstrJson) {
        qInfo() << "[APP]sigSignalGetMasterPlaceInfo";
        if (ignoredWhileLeaving("sigSignalGetMasterPlaceInfo"))
            return;
        if (m_pGroupDiscussionIn)
            m_pGroupDiscussionIn->OnGetMasterPlaceInfo(qstrJson);
    });
    connect(sdk, &SDKSignal::sigShowOrHideDiscussLoading, this, &MeetingRoomDialog::onSdkShowOrHideDiscussLoading);
    connect(sdk, &SDKSignal::sigExitRTCBeforeJoinGroup, this, &MeetingRoomDialog::onSdkExitRtcBeforeJoinGroup);
    InitZelChatSlotMap();
}

// Returns true when the caller must stop, and logs the dropped signal under the name given in
// what. It reads only the exit flag, so a running return to the main meeting is not caught here;
// onSdkMeetingNotStartOrEnd checks that separately.
bool MeetingRoomDialog::ignoredWhileLeaving(const char* what)
{
    if (!m_leaving->isExiting())
        return false;
    qInfo() << "[APP]" << what << "ignored, the room is leaving the meeting";
    return true;
}

// Needs no leaving check of its own: on_ExitMeeting sees a running exit, hands the code to
// m_leaving and returns without repeating the steps.
void MeetingRoomDialog::onSdkMeetingLockError()
{
    qInfo() << "sigMeetingLockError";
    on_ExitMeeting(MEETING_END_LEAVE);
}

void MeetingRoomDialog::onSdkShareWndPause()
{
    // During the user's own share only the frame around the shared area goes. The pause state of
    // the video helper is set just for a share that is not the user's own.
    if (QGlobalData::Instance().IsSelfShare()) {
        if (m_pShareDesktopFrame)
            m_pShareDesktopFrame->hide();
        return;
    }
    QtVideoHelper::SetSharePause(true);
    qInfo() << "[APP]sigShareWndPause";
}

void MeetingRoomDialog::onSdkShareWndResume()
{
    if (QGlobalData::Instance().IsSelfShare() && m_pShareDesktopFrame) {
        m_pShareDesktopFrame->showNormal();
        m_pShareDesktopFrame->raise();
    }
    // Runs for an own share too, where onSdkShareWndPause never set the state, so clearing it
    // there changes nothing that the pause did.
    QtVideoHelper::SetSharePause(false);
    qInfo() << "[APP]sigShareWndResume";
}

// Updates the camera or microphone mark on one attendee's video control. The pointer must really
// refer to a CCustomerInfo, because the static_cast checks nothing; the record is copied at once
// and the rest works on the copy. An attendee without a video control is skipped.
void MeetingRoomDialog::onSdkDevicePresence(bool bCamera, bool bHas, void* pCustomer)
{
    if (!pCustomer) {
        qInfo() << "[APP]device presence without a customer record ignored, camera:" << flagText(bCamera);
        return;
    }
    const CCustomerInfo customer = *static_cast<const CCustomerInfo*>(pCustomer);
    const std::string userId = CZelAccountHelper::GetInstance()->GetMeetingUserId(customer);
    QGlobalData& hub = QGlobalData::Instance();
    CVideoCtrl* pVideo = hub.GetVideoCtrPtrByUserID(userId);
    if (!pVideo)
        return;
    if (pVideo == hub.GetLocalVideoCtrlPtr()) {
        // What this machine has, whatever the broadcast says.
        CZelRTCHelper* rtc = RtcHelper::instance();
        if (bCamera) {
            // Example: a broadcast says false for the local user while one camera is counted, so
            // bHas becomes true.
            bHas = rtc->GetCameraCount() > 0;
        } else {
            // A null device list counts as no microphone.
            IZelDeviceCollection* mics = rtc->GetMicDevicesList();
            bHas = mics && mics->GetCount() > 0;
        }
    }
    if (bCamera)
        pVideo->SetHasCamera(bHas);
    else
        pVideo->SetHasMic(bHas);
}

// The signal carries no password, so the current one is read from the signal helper. It is masked
// in the log, kept in the room and passed on to refresh the invitation.
void MeetingRoomDialog::onSdkChangeMeetingPwd()
{
    const QString qstrPwd = QString::fromStdString(CZelSignalHelper::GetInstance()->GetMeetingPwd());
    qInfo() << "[APP]sigChangeMeetingPwd," << LogMask::secret(qstrPwd);
    m_qstrMeetingPwd = qstrPwd;
    refreshInvation(qstrPwd);
}

// Common end of three sign-in signals, which differ only in the log text. The screen tag is shown
// and raised first, then placed by the variant that fits: one for a running local share, one for
// the normal room.
void MeetingRoomDialog::onSdkSignIn(const char* what, const QString& qstrParam)
{
    // The launch answer names the launcher's contact: masked with the secrets.
    qInfo().noquote() << what << CheckInText::forLog(qstrParam);
    if (!m_pScreenTag) {
        qInfo() << "[APP]m_pScreenTag is null";
        return;
    }
    m_pScreenTag->showNormal();
    WindowKind::raise(m_pScreenTag);
    if (QGlobalData::Instance().IsSelfShare())
        ShowScreenTagForLocalShare();
    else
        ShowScreenTag();
}

void MeetingRoomDialog::onSdkUserWeakNetwork(QString qstrUserID, int iStreamType, int iDirect, int iLevel)
{
    CVideoCtrl* pVideo = QGlobalData::Instance().GetVideoCtrPtrByUserID(qstrUserID.toStdString());
    if (!pVideo)
        return;
    // Levels 1 to 5 are kept and anything else becomes 0: 3 stays 3, while 6 or -1 is stored as 0.
    // The log below still prints the level as received.
    const int iStored = (iLevel >= 1 && iLevel <= 5) ? iLevel : 0;
    if (pVideo->SetNetWeak(iStored, false))
        qInfo() << "[APP]sigRTCUserWeakNetwork, qstrUserID:" << qstrUserID << ",iStreamType:" << iStreamType
                << ",iDirect:" << iDirect << ",RTC-Level:" << iLevel;
}

// A failed answer, any result but 0, lets the group object rejoin and takes the loading window
// away. A good one empties the chat, so messages from the previous room do not stay in view.
void MeetingRoomDialog::onSdkGroupMeetingInfoResponse(int iResult)
{
    qInfo() << "[APP]sigSignalGetGroupMeetingInfoResponse";
    if (ignoredWhileLeaving("sigSignalGetGroupMeetingInfoResponse"))
        return;
    if (iResult != 0) {
        if (m_pGroupDiscussionIn)
            m_pGroupDiscussionIn->RejoinGroupDiscuss();
        // Comes back to onSdkShowOrHideDiscussLoading through the connection made in
        // InitSDKSlotMap, along with any other receiver of the signal.
        emit SDKSignal::Get()->sigShowOrHideDiscussLoading(false, tr("正在加入讨论"));
        return;
    }
    if (m_pChatWidget)
        m_pChatWidget->clearMessage();
}

// Runs while the emitting library thread is blocked, so anything that waits for the user here
// would hold that thread too. Qt also deadlocks if such a signal is emitted from the room's own
// thread.
void MeetingRoomDialog::onSdkMeetingNotStartOrEnd(bool)
{
    qInfo() << "[APP]sigMeetingNotStartOrEnd";
    // The room may already be on its way out, or a group's end may come twice:
    // one exit and one return are enough.
    if (ignoredWhileLeaving("sigMeetingNotStartOrEnd"))
        return;
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    const QString strMeetingId = signal->GetMainMeetingId();
    const std::string& curMeetingId = CGlobal::Instance().m_strCurMeetingID;
    qInfo() << "strMeetingId:" << strMeetingId
            << ", CGlobal::Instance().m_strACurMeetingID:" << QString::fromStdString(curMeetingId);
    // Equal ids mean the user sits in the main meeting, so its end is the end of the room.
    // Different ids mean a breakout group has ended and the user goes back to the main meeting.
    if (strMeetingId.toStdString() == curMeetingId) {
        // Must be set before the exit starts, because on_ExitMeeting sends this text along with
        // sigShowMainWidget.
        m_qstrExitMsg = QStringLiteral("会议已经结束");
        on_ExitMeeting(MEETING_END_ALREADY_ENDED);
        return;
    }
    if (!m_leaving->beginReturnToMain()) {
        qInfo() << "[APP]sigMeetingNotStartOrEnd again while returning to the main meeting, ignored";
        return;
    }
    DlgLumoMsgBox::ShowDlgNonblockTip(QStringLiteral("提示"), QStringLiteral("分组讨论已结束"), nullptr, true,
                                      QStringLiteral("我知道了"), QString());
    returnToMainPlace(strMeetingId);
}

void MeetingRoomDialog::onSdkShowOrHideDiscussLoading(bool bShow, QString qstrText)
{
    // Built on the first show; a hide before that has nothing to hide.
    GroupDiscussLoading* const loading = bShow ? m_groupLoading.get() : m_groupLoading.built();
    if (!loading)
        return;
    // Centres the window over the room: with the room at x 100 and 1000 wide, a window 200 wide
    // lands at 100 + 400 = 500. A hidden room leaves it where it was.
    if (isVisible())
        loading->move(x() + (width() - loading->width()) / 2, y() + (height() - loading->height()) / 2);
    loading->setVisible(bShow);
    loading->SetLoadingText(qstrText);
}

