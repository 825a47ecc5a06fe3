// Leaving the meeting: the leave prompt, the common exit step every end path
// takes with its code, the delayed exit from the media room with its
// watchdog, the end of the exit, and the media room left to move into a
// breakout group.
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "Common/LibraryMessages.h"
#include "Common/RtcHelper.h"
#include "Common/Toast.h"
#include "Common/WindowIds.h"
#include "Controller/MeetingController.h"
#include "Dialog/ConfirmWidget3.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "Dialog/QDlgMessageBox.h"
#include "MainUI/MainUIMeetingShareDlg.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Share/ExtendScreenDlg.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include "MeetingRoom/Breakout/GroupDiscussLoading.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsSubtitleSettingDlg.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussionIn.h"
#include "MeetingRoom/Shell/MeetingRoomMinDialog.h"
#include "MeetingRoom/Share/MeetingRoomShareManager.h"
#include "MeetingRoom/Subtitles/SubtitleMeetingEnd.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "MeetingRoom/Toolbar/RecordFloatBar.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "QGlobalData.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QPointer>
#include <QTimer>

namespace {
// A room in full screen first returns to its normal window.
constexpr int kFullScreenExitDelayMs = 500;
const QString kGroupHostRight = QStringLiteral("HOST");

// The three-button prompt: the newest replaces the one before.
void showEndPrompt(const QString& qstrText, const QString& qstrFirst, const QString& qstrSecond,
                   std::function<void(int)> fnAnswer)
{
    if (g_pDlgEndMeeting) {
        g_pDlgEndMeeting->hide();
        g_pDlgEndMeeting->deleteLater();
    }
    auto* prompt = new ConfirmWidget3(true, nullptr);
    g_pDlgEndMeeting = prompt;
    prompt->CustomizeDialog(qstrText, qstrFirst, qstrSecond, QObject::tr("取消"), QObject::tr("提示"),
                            std::move(fnAnswer));
}

void closeEndPrompt()
{
    if (!g_pDlgEndMeeting)
        return;
    // It may be answering right now: it goes once its answer is done.
    g_pDlgEndMeeting->hide();
    g_pDlgEndMeeting->deleteLater();
    g_pDlgEndMeeting = nullptr;
}
} // namespace

void MeetingRoomDialog::slotToolbarMeetingClose()
{
    qInfo() << "[APP]ExitRoom: slotToolbarMeetingClose";
    if (m_leaving->isExiting()) {
        qInfo() << "[APP]slotToolbarMeetingClose while leaving, ignored";
        return;
    }
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    QDlgMessageBox* box = QDlgMessageBox::GetInstance(this, true);
    if (signal->IsInGroupDiscussion()) {
        MeetingRoomGroupDiscussionIn* group = m_pGroupDiscussionIn;
        if (group && group->GetRightAuth() == kGroupHostRight) {
            DlgLumoMsgBox::ShowLumoMsgBoxWithEvents({}, tr("提示"), tr("确定离开讨论组吗？"),
                                                    answerLeaveGroupAsGroupHost(), this, true, tr("返回主会场"),
                                                    tr("取消"));
            return;
        }
        if (group && group->IsFreeReturn()) {
            showEndPrompt(tr("您可以选择返回主会场或者离开会议"), tr("离开会议"), tr("返回主会场"),
                          answerLeaveGroupFreeReturn());
            return;
        }
        box->CustomizeDialogInParentCenter(tr("确认离开此次会议？"), tr("确认"), tr("取消"),
                                           MsgDlgBox_MeetingRoomDlg_EndMeeting, tr("提示"));
        return;
    }
    CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    const int iRole = m_roles->localRole(local ? local->GetRole() : 0);
    if (iRole == 1) {
        showEndPrompt(tr("如果您不想中断会议，请在离开前指定一个主持人"), tr("结束会议"), tr("离开会议"),
                      answerHostLeaving());
        return;
    }
    box->CustomizeDialogInParentCenter(tr("确认离开此次会议？"), tr("确认"), tr("取消"),
                                       MsgDlgBox_MeetingRoomDlg_EndMeeting, tr("提示"));
}

void MeetingRoomDialog::leaveFromPrompt(int iEndType, int iMsgTag)
{
    // Only OK leaves; cancel and close keep the room.
    if (iEndType != 0 || !isVisible() || m_leaving->isExiting())
        return;
    if (iMsgTag == MsgDlgBox_MeetingRoomDlg_HostEndMeeting)
        CZelSignalHelper::GetInstance()->OverMeetingReq();
    on_ExitMeeting(MEETING_END_LEAVE);
}

void MeetingRoomDialog::on_ExitMeeting(int iEndCode)
{
    if (m_leaving->isExiting()) {
        qInfo() << "[APP]MeetingRoomDialog::on_ExitMeeting already leaving, iEndCode:" << iEndCode;
        m_leaving->begin(iEndCode);
        return;
    }
    const bool bWasFullScreen = m_bFullScreen;
    if (bWasFullScreen) {
        slotShowNormal();
        raise();
    }
    m_leaving->begin(iEndCode);
    releaseJoinGroupMsg();
    qInfo() << "[APP]MeetingRoomDialog::on_ExitMeeting, iEndCode:" << iEndCode;
    closeEndPrompt();
    CZelSignalHelper::GetInstance()->LeaveMeetingReq();
    if (m_pRecordFloatBar && m_pRecordFloatBar->isVisible()) {
        m_pRecordFloatBar->FinishRecord(false);
        m_pRecordFloatBar->hide();
        m_bRecording = false;
    }
    if (MainUIMeetingShareDlg* invitation = m_meetingShareDlg.built())
        invitation->hide();

    CZelRTCHelper* rtc = RtcHelper::instance();
    QGlobalData& hub = QGlobalData::Instance();
    CVideoCtrl* local = hub.GetLocalVideoCtrlPtr();
    rtc->StopLocalPreviewEx(!local || local->GetIdentity() != 0);
    ShareManager* share = ShareManager::GetInstance();
    // The share manager's kinds: 2 and 5 a display, 3 a window.
    const int iLocalShare = MeetingRoomShareManager::GetInstance()->GetLocalShareType();
    if (hub.IsSelfShare() && (iLocalShare == 2 || iLocalShare == 5))
        rtc->StopDisplayShare();
    else if (hub.IsSelfShare() && iLocalShare == 3)
        rtc->StopWindowShare();
    const std::string strOtherShare = MeetingRoomShareManager::GetInstance()->GetOtherShareUserID().toStdString();
    if (!strOtherShare.empty())
        rtc->StopRemoteSubStreamView(strOtherShare);
    if (m_pToastRTCConnectionLost) {
        emit hub.sigToastRemove(m_pToastRTCConnectionLost);
        m_pToastRTCConnectionLost = nullptr;
    }
    share->SetShareStatus(0);
    QtVideoHelper::StopLocalShare();
    hub.SetMySelfShare(false);
    CGlobal& settings = CGlobal::Instance();
    settings.SetOtherShareBoard(false);
    OnShareUpdateRoomUi(false);
    TerminateProcessShareBoard();

    // The media room is left from the event loop, later from full screen,
    // so the window is back to normal first.
    QTimer::singleShot(bWasFullScreen ? kFullScreenExitDelayMs : 0, this, [this] {
        RtcHelper::instance()->ExitMeeting();
        m_bRtcConnectionLost = false;
        // The library may never report the exit: the room closes all the same.
        m_leaving->startWatchdog(s_iRtcExitWatchdogMs);
    });

    settings.ResetLocalVideoSelectCamera();
    ExtendScreenManager* extend = ExtendScreenManager::GetInstance();
    extend->SetMainWndShouldInPrimaryScreen(true);
    // Its own hide: the menu bar and Dock come back.
    if (CExtendScreenDlg* wnd = extend->m_pExtendDlg)
        wnd->hide();
    hide();
    if (m_pMinDialog)
        m_pMinDialog->hide();
    // The meeting's subtitle history goes with it.
    CGlobalSubtitleData::ResetV2SubtitleParam();
    HideSideWin(true);
    emit hub.sigShowMainWidget(iEndCode, m_qstrExitMsg);
    SaveRealAudioDev();
    hub.ClearRTCStatisticInfo();
    // The assistant's link and groups belong to this meeting.
    CZelAssistantHelper* assistant = CZelAssistantHelper::GetInstance();
    assistant->Disconnect();
    assistant->ResetWhenExitMeeting();
    if (settings.IsOpenAutoDownloadUpgrade()) {
        // With automatic downloads on, look for an upgrade once the meeting is over.
        hub.Delay2CheckUpdate(1000);
        qInfo() << "IsOpenAutoDownloadUpgrade:" << "true";
    }
    emit hub.sigCanNotJoinMeeting();
}

void MeetingRoomDialog::OnTimeOutRtcExit()
{
    if (!m_leaving->watchdogFinishes())
        return;
    qInfo() << "OnTimeOutRtcExit";
    OnRtcExitRoom();
}

void MeetingRoomDialog::OnRtcExitRoom()
{
    DlgLumoMsgBox::ReleaseAllSinglePopupMsgBox();
    switch (m_leaving->mediaRoomLeft()) {
    case RoomLeaving::MediaRoomLeft::FinishGroupSwitch:
        finishExitRtcForJoinGroup();
        return;
    case RoomLeaving::MediaRoomLeft::AlreadyFinished:
        return;
    case RoomLeaving::MediaRoomLeft::FinishExit:
        break;
    }
    m_bRtcConnectionLost = false;
    qInfo() << "[APP]OnRtcExitRoom";
    QGlobalData& hub = QGlobalData::Instance();
    if (CExtendScreenDlg* wnd = ExtendScreenManager::GetInstance()->m_pExtendDlg)
        wnd->hide();
    emit hub.sigSubtitleStartRecognition(false);
    ReleaseChildDlg();
    if (m_pRecordFloatBar && m_pRecordFloatBar->isVisible()) {
        m_pRecordFloatBar->FinishRecord(false);
        m_pRecordFloatBar->hide();
        m_bRecording = false;
    }
    CGlobal& settings = CGlobal::Instance();
    ShareManager* share = ShareManager::GetInstance();
    if (!settings.IsOtherShare() && share->GetShareStatus() == 3) {
        share->SetShareStatus(0);
        QtVideoHelper::StopLocalShare();
        hub.SetMySelfShare(false);
        settings.SetOtherShareBoard(false);
        OnShareUpdateRoomUi(false);
    }
    TerminateProcessShareBoard();
    settings.SetOtherShareBoard(false);
    // Subtitles start switched off, in the languages of the system, in the
    // next meeting.
    settings.m_bShowLiveSubtitle = false;
    settings.m_iSubtitleSpokenIndex = 0;
    settings.m_iSubtitleDisplayIndex = 0;
    if (m_pSubtitleSettingDlg)
        m_pSubtitleSettingDlg->CloseSubtileSwitch();
    // The module's tiles go with the media room.
    QtVideoHelper::ExitMeeting();
    m_strMeetingTheme.clear();
    CZelRTCHelper* rtc = RtcHelper::instance();
    rtc->CloseCameraPreviewTest();
    rtc->SetLocalPreviewCallback(nullptr);
    // Once: the controller closes the room on this signal.
    LibraryMessages::unsubscribe(this);
    const bool bQuit = m_leaving->isQuitAfterLeaving();
    // The receivers may delete the room: nothing of it is touched afterwards.
    emit hub.sigExitMeetingRoom(m_leaving->endCode());
    SubtitleMeetingEnd::clear();
    // The controller may have ended the program itself already.
    if (bQuit && !QGlobalDataProcess::Instance().m_bExitAPP) {
        qInfo() << "[APP]the room window was closed: the program ends";
        QGlobalDataProcess::AppHandleExit();
    }
}

void MeetingRoomDialog::onSdkExitRtcBeforeJoinGroup(void* pRecord)
{
    qInfo() << "sigExitRTCBeforeJoinGroup";
    auto* record = static_cast<stMsgContent*>(pRecord);
    if (!record) {
        qWarning() << "[APP]sigExitRTCBeforeJoinGroup without a group meeting record, ignored";
        return;
    }
    stMsgContent* older = nullptr;
    if (!m_leaving->beginGroupSwitch(record, &older)) {
        qInfo() << "[APP]sigExitRTCBeforeJoinGroup ignored, the room is leaving the meeting";
        ZelReleaseMsgContent(record);
        return;
    }
    if (older) {
        // A newer group wins; the older record is given back.
        qInfo() << "[APP]sigExitRTCBeforeJoinGroup again, the older group record is released";
        ZelReleaseMsgContent(older);
    }
    // The local share does not follow the user into the other room.
    ui->toolbarWidget->TestEndLocalShare();
    MeetingRoomShareManager::GetInstance()->ResetData();
    RtcHelper::instance()->ExitMeeting();
    m_leaving->startWatchdog(s_iRtcExitForGroupMs);
}

void MeetingRoomDialog::finishExitRtcForJoinGroup()
{
    qInfo() << "[APP]OnRtcExitRoom,and ReEnterRtcRoom";
    if (SDKSignal* sdk = SDKSignal::Get())
        emit sdk->sigShowOrHideDiscussLoading(false, tr("正在加入讨论"));
    else if (GroupDiscussLoading* loading = m_groupLoading.built())
        loading->hide();
    stMsgContent* record = m_leaving->takeGroupRecord();
    if (record)
        ReJoinMeeting(record);
    ZelReleaseMsgContent(record);
    if (CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr()) {
        const FullCustomerInfo* info = local->GetFullCustomerInfo();
        on_ClickCamera(info->camera_open != 0, true);
        slotToolbarClickMic(info->mic_open != 0, false);
        EnterMeeting(local->GetNickName());
        return;
    }
    MeetingController* controller = MeetingController::Instance();
    on_ClickCamera(controller->IsJoinMeetingCameraOn(), false);
    slotToolbarClickMic(controller->IsJoinMeetingMicOn(), true);
    EnterMeeting(QString::fromStdString(CZelSignalHelper::GetInstance()->GetNickName()));
}

void MeetingRoomDialog::releaseJoinGroupMsg()
{
    ZelReleaseMsgContent(m_leaving->takeGroupRecord());
}
