// Start and end of a meeting as the top-level windows see it.
#include "NorvaneAppManager.h"

#include "Common/ModalRunner.h"
#include "Common/Toast.h"
#include "Controller/MeetingController.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "Dialog/MainUIMessageBox.h"
#include "Dialog/QDlgMessageBox.h"
#include "Login/AppDlgBase.h"
#include "MainUI/GrayProvider.h"
#include "MainUI/MainUIExperienceInfo.h"
#include "MainUI/MainUIMeetingExperience.h"
#include "MainUI/MainUiDlg.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "QGlobalDataProcess.h"
#include "QGlobalDataSignals.h"
#include "ZelChatComm/ProcessHelper.h"
#include "ZelMeetingDLL.h"

#include <QDebug>

namespace {
const char kTipIcon[] = ":/Image/video/tishi_2x.png";
const char kNetworkNotice[] = "网络异常，请检查网络";

// The codes whose end message is shown in a box.
bool isBoxedEndCode(int endCode)
{
    // The share-code and network endings are not listed, because slotEndMeeting gives them notices
    // of their own.
    return endCode == MEETING_END_HOST_ENDED || endCode == MEETING_END_REMOVED ||
           endCode == MEETING_END_INITIATOR_CLOSED || endCode == MEETING_END_ALREADY_ENDED;
}
} // namespace

void NorvaneAppManager::OnMeetingStarted()
{
    qInfo("[APP]OnMeetingStarted");
    if (m_pAppDlgBase)
        m_pAppDlgBase->hide();
    if (m_pMainUiDlg)
        m_pMainUiDlg->hide();
    // While this is set, invitations and partner launches get only a notice, and a raise request
    // goes to the room.
    m_bInMeeting = true;
    // A quit asked for during an earlier meeting must not end the program after this one.
    m_bQuitAfterMeeting = false;
}

// Only keeps the flags and carries out a pending quit. The end code and text are acted on in
// slotEndMeeting, which OnShowMainWidget calls.
void NorvaneAppManager::OnControllerEndMeeting(int endCode, QString endText)
{
    Q_UNUSED(endCode);
    Q_UNUSED(endText);
    m_bInMeeting = false;
    if (m_bQuitAfterMeeting) {
        qInfo("[APP]meeting left, quitting as asked");
        // After the controller has closed the room.
        QGlobalDataProcess::Instance().Delay2ExitApp(0);
    }
}

// Only the first request in a meeting counts. With a room open it just leaves a mark, and
// OnControllerEndMeeting ends the program once the meeting is over; without a room that signal
// cannot be waited for, so the exit is scheduled here.
void NorvaneAppManager::OnTrayQuitDuringMeeting()
{
    if (!m_bInMeeting || m_bQuitAfterMeeting)
        return;
    // Set before the room check, so that OnShowMainWidget already knows not to bring the windows
    // back.
    m_bQuitAfterMeeting = true;
    // Without a room there is no meeting to leave first.
    if (!MeetingController::Instance()->GetMeetingRoomDialogPtr()) {
        qInfo("[APP]quit asked while no meeting room is open");
        QGlobalDataProcess::Instance().Delay2ExitApp(0);
    }
}

void NorvaneAppManager::OnShowMainWidget(int iExitCode, QString qstrMsg)
{
    qInfo() << "sigShowMainWidget, iExitCode:" << iExitCode << ", qstrExitMsg:" << qstrMsg;
    if (m_bQuitAfterMeeting) {
        // The program ends with the meeting: nothing to return to.
        return;
    }
    MeetingRoomDialog* room = MeetingController::Instance()->GetMeetingRoomDialogPtr();
    // The room's own exit notice comes before the general end handling, while the room can still
    // be asked for it.
    if (room && !room->m_qstrExitNotice.isEmpty()) {
        DlgLumoMsgBox::ShowLumoMsgBox(QString(), room->m_qstrExitNotice, nullptr, nullptr, true,
                                      QStringLiteral("确定"), QString());
    }
    slotEndMeeting(iExitCode, qstrMsg);
}

// Takes one of three ways: with automatic reporting off it only resets the upload address, for a
// start type other than 0 it passes the request to the chat application, and otherwise it reports
// the logs itself.
void NorvaneAppManager::ReportMeetingLogs()
{
    CGlobal& settings = CGlobal::Instance();
    if (!settings.IsExitMeetingAutoLogReport()) {
        CZelLogReportHelper::GetInstance()->ResetUploadLogURL();
        return;
    }
    qInfo("[APP]IsExitMeetingAutoLogReport");
    if (CGlobal::m_startType != 0) {
        // The chat application collects the logs itself.
        CProcessHelper::Instance()->SendShareData(QStringLiteral("KestroveReqUploadLog"));
        return;
    }
    std::string zipName;
    CZelLogReportHelper* report = CZelLogReportHelper::GetInstance();
    // Must come first: it yields the address for ReportMeetingLog, and the archive name it is
    // handed empty goes on to the upload signal.
    const std::string url = report->GetFeedbackLogURL(zipName, settings.m_strRoomID);
    report->ReportMeetingLog(url);
    emit QGlobalDataSignals::Instance().sigThreadUploadLog(QString::fromStdString(zipName), false);
}

void NorvaneAppManager::ShowEndNotice(int endCode, const QString& endMessage)
{
    // An end code without a text shows nothing, so no empty box appears.
    if (!isBoxedEndCode(endCode) || endMessage.isEmpty())
        return;
    if (CGlobal::Instance().IsZelChatMeeting()) {
        CProcessHelper::MsgBox2MeetingManager(endMessage);
        return;
    }
    QDlgMessageBox* box = QDlgMessageBox::GetInstance(m_pMainUiDlg, false);
    box->setMessage(endMessage, 0, QStringLiteral("我知道了"), QString(), QStringLiteral("提示"));
}

// Brings the user back from a meeting: logs, settings, notice, then the window that fits the
// log-in state, and last the feedback prompt. For a meeting of the chat application the notices go
// to its process, and neither the main window nor the prompt is shown.
void NorvaneAppManager::slotEndMeeting(int endCode, QString endMessage)
{
    qInfo() << "endCode:" << endCode << ", endMessage:" << endMessage;
    ReportMeetingLogs();

    CGlobal& settings = CGlobal::Instance();
    settings.LoadLocalMeetingMute();
    settings.LoadLocalMeetingTips();
    settings.LoadLocalMeetingAllowCancelMute();
    settings.LoadLocalMeetingShareDesktop();

    ShowEndNotice(endCode, endMessage);

    const bool chat = settings.IsZelChatMeeting();
    if (CZelAccountHelper::GetInstance()->IsUserLogon()) {
        if (m_pMainUiDlg && !chat)
            m_pMainUiDlg->show();
        if (endCode == MEETING_END_SHARE_CODE && !endMessage.isEmpty()) {
            if (chat)
                CProcessHelper::Toast2MeetingManager(endMessage);
            else
                Toast::showTip(endMessage, nullptr, QLatin1String(kTipIcon), 3000);
        }
        if (endCode == MEETING_END_NETWORK) {
            if (chat) {
                CProcessHelper::MsgBox2MeetingManager(QString::fromUtf8(kNetworkNotice));
            } else {
                // The current window may be null or no gray provider; the cast gives null in both
                // cases and the main window takes over. The pointer is kept, so the window that
                // was dimmed is the one restored after the box.
                GrayProvider* gray = dynamic_cast<GrayProvider*>(m_pCurWidget);
                if (!gray)
                    gray = m_pMainUiDlg;
                if (gray)
                    gray->showGray();
                auto* box = new MainUIMessageBox(QString::fromUtf8(kNetworkNotice), m_pMainUiDlg);
                box->showCancel(false);
                MeetingRoomDialog* room = MeetingController::Instance()->GetActiveMeetingDialog();
                // Hidden before the box runs, as exec does not return until the box is answered.
                if (room && room->isVisible())
                    room->hide();
                ModalRunner::exec(box);
                // The box is a child of the main window and would otherwise stay until that window
                // goes, one more for each network failure. It must not delete itself on closing.
                delete box;
                if (gray)
                    gray->hideGray();
            }
        }
    } else {
        // A join without account: back to the log-in window.
        on_dialogManage(APP_MSG_LOGOUT, 0);
    }

    // Applies to joins with and without an account, since it stands after both branches.
    if (!chat && settings.m_bFeedBackEnable) {
        meetingExperience()->showNormal();
        // The member is set by now, because meetingExperience fills it when it builds the prompt.
        m_pMeetingExperience->raise();
    }
}

// Button 1 opens the feedback form and button 0 reports a good meeting at once. The prompt is
// hidden in either case, and also after an unknown number, which is only logged.
void NorvaneAppManager::feedbackBtnSlot(int iButton)
{
    if (iButton == 1) {
        experienceInfo()->show();
    } else if (iButton == 0) {
        CZelLogReportHelper::GetInstance()->ReportGood();
    } else {
        qWarning() << "[APP]feedbackBtnSlot unknown button" << iButton << "ignored";
    }
    if (m_pMeetingExperience)
        m_pMeetingExperience->hide();
}
