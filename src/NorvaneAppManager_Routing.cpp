// The manager as receiver of last resort for the library's messages and
// toasts, and the switch between the log-in and the main window.
#include "NorvaneAppManager.h"

#include "Common/LogMask.h"
#include "Common/ModalRunner.h"
#include "Common/Toast.h"
#include "Controller/MeetingController.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "Dialog/MainUIMessageBox.h"
#include "Login/AppDlgBase.h"
#include "MainUI/GrayProvider.h"
#include "MainUI/MainUIMeetingStartWgt.h"
#include "MainUI/MainUiDlg.h"
#include "MainUI/MainUiMeetingWgt.h"
#include "MainUI/MainUiProfileFrm.h"
#include "QGlobalDataProcess.h"
#include "QGlobalDataSignals.h"
#include "QGlobalFunc.h"
#include "ZelChatComm/ProcessHelper.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QTimer>

namespace {
// Resource path of the icon that the toasts of this file outside the meeting room pass on.
const char kTipIcon[] = ":/Image/video/tishi_2x.png";
constexpr int kToastMs = 3000;

// Device types 30 and 50 count as the edition embedded in the chat application; here this decides
// whether a failed user-info request ends the program.
bool isChatEmbeddedEdition()
{
    const int type = CGlobal::Instance().GetDeviceType();
    return type == 30 || type == 50;
}

// The name used when a meeting is started or entered right after log-in. An account without a
// nickname gets a fixed text, so the controller is not handed an empty name.
QString nickNameOrDefault()
{
    const QString name = QString::fromStdString(CZelAccountHelper::GetInstance()->GetNickName());
    return name.isEmpty() ? QStringLiteral("电脑用户") : name;
}
} // namespace

// Dispatches the library's messages by id. Longer reactions have methods of their own, and ids
// without a case are ignored. The meaning of wParam and lParam depends on the message: here they
// are just passed on for device changes and upgrade answers.
void NorvaneAppManager::on_middleLayerPostMsg(int msg, uintptr_t wParam, uintptr_t lParam)
{
    switch (msg) {
    case WM_LOGIN_THIRD_FAIL: {
        const int iType = DlgLumoMsgBox::ShowLumoMsgBox(QStringLiteral("提示"), QStringLiteral("绑定账号失败，请重试"),
                                                        nullptr, nullptr, true, QStringLiteral("重试"),
                                                        QStringLiteral("取消"));
        qInfo() << "[APP]WM_LOGIN_THIRD_FAIL ShowLumoMsgBox, iType:" << iType;
        // Result 1 is taken as the retry button and runs the start sequence again; with another
        // result the log-in stays as it is.
        if (iType == 1)
            slotLCStartApp();
        break;
    }
    case WM_ACCOUNT_GETUSERINFO_SUCCESS:
        OnAccountUserInfo();
        break;
    case WM_SIGNAL_GETUSERINFO_SUCCESS:
        OnSignalUserInfo();
        break;
    case WM_JOINED_MEETING:
        // A join without account: the log-in window gives way to the room.
        if (!CZelAccountHelper::GetInstance()->IsUserLogon() && m_pAppDlgBase) {
            // The window is reset before it is hidden, and repaint() draws that state at once. An
            // update() would wait for the event loop, when the window is already gone.
            m_pAppDlgBase->resetDefault();
            m_pAppDlgBase->repaint();
            m_pAppDlgBase->hide();
        }
        break;
    case WM_DEVICE_CHANGE:
        // wParam carries the device record, so a zero is stopped here and OnDeviceChange is not
        // called from this switch without one.
        if (!wParam) {
            qWarning("[APP]WM_DEVICE_CHANGE without device record, dropped");
            break;
        }
        OnDeviceChange(wParam, lParam);
        break;
    case WM_GETUPGRADEINFO_SUCCESS: {
        qInfo("[APP]msg == WM_GETUPGRADEINFO_SUCCESS");
        // onSysUpdateEvent may run modal dialogs. The zero timer lets this slot return to the
        // library's message delivery first, and with this as context the call is dropped if the
        // manager is destroyed before it fires.
        QTimer::singleShot(0, this, [this, wParam, lParam] { onSysUpdateEvent(WM_GETUPGRADEINFO_SUCCESS, wParam, lParam); });
        break;
    }
    case WM_ACCOUNT_REFRESHTOKEN_FAILD:
        OnTokenRefreshFailed();
        break;
    case WM_CHECK_UPGRADE:
        CheckUpdate();
        break;
    case WM_MEETING_PWD_ERROR:
        OnWrongPassword();
        break;
    case WM_MEETING_NOT_START:
        OnMeetingNotStarted();
        break;
    case WM_DELAY_EXIT_APP:
        QGlobalDataProcess::Instance().Delay2ExitApp(3000);
        break;
    case WM_FRESH_TOKEN_SUCCESS:
        qInfo("WM_FRESH_TOKEN_SUCCESS");
        CZelAccountHelper::GetInstance()->GetUserInfoV2();
        break;
    default:
        // Messages of the other receivers.
        break;
    }
}

// Works in stages: an open meeting room stops everything, the signal user info is then requested
// for each start type, and a start type of 0 alone goes on to the announcement and the join name.
void NorvaneAppManager::OnAccountUserInfo()
{
    qInfo("[APP]msg==WM_ACCOUNT_GETUSERINFO_SUCCESS");
    if (MeetingController::Instance()->GetMeetingRoomDialogPtr()) {
        qInfo("nullptr != GetMeetingRoomDialogPtr()");
        return;
    }
    CZelSignalHelper::GetInstance()->GetSignalUserInfoByCustomerID();
    if (CGlobal::m_startType != 0)
        return;
    emit SDKSignal::Get()->sigSignalAccGetUserInfoSuccess();
    CZelAccountHelper* account = CZelAccountHelper::GetInstance();
    // One-shot: the flag is cleared after saving, so later user-info answers do not overwrite a
    // join name changed since, until something sets the flag again.
    if (account->m_bNeedRefreshJoinName && account->GetSessionCloudType(1) == 2) {
        QGlobalFunc::SaveJoinMeetingName(QString::fromStdString(account->GetNickName()));
        account->m_bNeedRefreshJoinName = false;
    }
}

// Refreshes the pages, the ini file and the listeners with the new user info, then opens the
// meeting the program was started for. Start type 1 starts a meeting, 2 enters one, and for
// another value such as 0 the method ends after the refresh.
void NorvaneAppManager::OnSignalUserInfo()
{
    qInfo("[APP]msg WM_SIGNAL_GETUSERINFO_SUCCESS");
    if (m_pMainUiDlg) {
        if (MainUiMeetingWgt* home = m_pMainUiDlg->getMainUiMeetingWgtPtr())
            home->getMainUIMeetingStartWgtPtr()->UpdateUserInfo();
        if (MainUiProfileFrm* profile = m_pMainUiDlg->GetUserProfileWidgetPtr())
            profile->UpdateUserInfo();
    }
    MeetingController::Instance()->WriteUserInfo2Ini();
    emit QGlobalDataSignals::Instance().sigSignalUpdateUserInfo();
    const int startType = CGlobal::m_startType;
    qInfo() << "CGlobal::Instance().m_startType" << startType;
    MeetingController* controller = MeetingController::Instance();
    // Checked after the refresh, so an answer that arrives during a meeting still updates the
    // pages but does not open a second meeting.
    if (controller->GetMeetingRoomDialogPtr())
        return;
    CGlobal& settings = CGlobal::Instance();
    const QString name = nickNameOrDefault();
    if (startType == 1) {
        controller->StartMeeting(name, QString::fromStdString(settings.m_strChatRoomPwd), settings.m_iChatMeetingScope,
                                 nullptr, false, false);
        qInfo("StartMeeting");
    } else if (startType == 2) {
        // The meeting id is logged as it is, the password only through LogMask::secret; keep it
        // that way when changing this line.
        qInfo() << "EnterMeeting, meetingId:" << QString::fromStdString(settings.m_strChatRoomID)
                << ", pwd:" << LogMask::secret(settings.m_strChatRoomPwd);
        controller->EnterMeeting(settings.m_strChatRoomID, name.toStdString(), settings.m_strChatRoomPwd);
    }
}

void NorvaneAppManager::OnTokenRefreshFailed()
{
    qInfo("WM_ACCOUNT_REFRESHTOKEN_FAILD before aveLoginDatas('')");
    // A running meeting is not interrupted: the log-out is noted in the controller for the time
    // after it, and neither the toast nor the new log-in happens now.
    if (m_bInMeeting) {
        qInfo("End Meeting Logout");
        MeetingController::Instance()->m_bLogoutAfterMeeting = true;
        return;
    }
    Toast::showTipNew(nullptr, QStringLiteral("账号信息已过期，请重新登录"), Toast::POS_CENTER, 0, 0,
                      QLatin1String(kTipIcon), kToastMs);
    CGlobal::Instance().saveLoginDatas(std::string());
    CZelAccountHelper::GetInstance()->ProcessLogin(10);
}

void NorvaneAppManager::OnWrongPassword()
{
    // An invited user gets a box that waits for confirmation, others a toast that disappears by
    // itself after kToastMs.
    if (CGlobal::Instance().m_bIsInvite)
        ShowModalNotice(QStringLiteral("入会密码错误，请与邀请人确认"));
    else
        Toast::showTip(QStringLiteral("入会密码错误，请重试"), nullptr, QLatin1String(kTipIcon), kToastMs);
}

void NorvaneAppManager::OnMeetingNotStarted()
{
    CGlobal& settings = CGlobal::Instance();
    if (settings.m_bIsInvite) {
        if (!CZelAccountHelper::GetInstance()->IsUserLogon())
            ShowModalNotice(QStringLiteral("会议未开始，请与会议发起人确认"));
        // The invitation is used up here whether or not the notice was shown, so the next message
        // of this kind takes the path below.
        settings.m_bIsInvite = false;
        return;
    }
    if (!m_pMainUiDlg)
        return;
    MainUiMeetingWgt* home = m_pMainUiDlg->getMainUiMeetingWgtPtr();
    // The toast belongs to the start page; if that page is hidden, the message passes silently.
    if (home && home->getMainUIMeetingStartWgtPtr()->isVisible())
        Toast::showTipNew(m_pCurWidget, QStringLiteral("会议未开始，请与会议发起人确认"), Toast::POS_BOTTOM, 0, 0,
                          QLatin1String(kTipIcon), kToastMs);
}

// Blocks until the user confirms. The window is dimmed before the box runs and restored through
// the same pointer afterwards, so showGray and hideGray stay paired.
void NorvaneAppManager::ShowModalNotice(const QString& qstrText)
{
    // The cast yields null both for an unset current window and for one that cannot be dimmed; the
    // main window is then dimmed instead.
    GrayProvider* gray = dynamic_cast<GrayProvider*>(m_pCurWidget);
    if (!gray && m_pMainUiDlg)
        gray = m_pMainUiDlg;
    if (gray)
        gray->showGray();
    // Chosen separately from the dimmed window: a current window that cannot be dimmed is still
    // the parent of the box.
    QWidget* parent = m_pCurWidget ? m_pCurWidget : static_cast<QWidget*>(m_pMainUiDlg);
    auto* box = new MainUIMessageBox(qstrText, parent);
    box->showCancel(false);
    ModalRunner::exec(box);
    delete box;
    if (gray)
        gray->hideGray();
}

void NorvaneAppManager::OnAccGetUserInfoFailed()
{
    qInfo("[APP]sigACCGetUserInfoFailed");
    // Exits only when the embedded edition was started for a meeting (start type above 0) and no
    // room is open; a failure during a meeting leaves the program running.
    if (isChatEmbeddedEdition() && CGlobal::m_startType > 0 && !MeetingController::Instance()->GetMeetingRoomDialogPtr())
        QGlobalDataProcess::Instance().Delay2ExitApp(3000);
}

// The first matching target takes the text: the chat application, then the meeting room, then a
// centred toast. The caller's timeout is ignored in favour of kToastMs.
void NorvaneAppManager::on_middleLayerToastSignal(QString textMessage, int timeout, int imageId)
{
    Q_UNUSED(timeout);
    if (CGlobal::Instance().m_bShowToastInChat) {
        CProcessHelper::Toast2MeetingManager(textMessage);
        return;
    }
    if (m_bInMeeting) {
        Toast::showTipMeetingRoom(textMessage, nullptr, nullptr, QString(), kToastMs, true);
        return;
    }
    // The image id counts only outside a meeting: id 2 shows nothing here, while the same call in
    // a meeting would have been shown above.
    if (imageId == 0 || imageId == 1)
        Toast::showTipNew(nullptr, textMessage, Toast::POS_CENTER, 0, 0, QLatin1String(kTipIcon), kToastMs);
}

void NorvaneAppManager::on_dialogManage(int message)
{
    on_dialogManage(message, 0);
}

void NorvaneAppManager::on_dialogManage(int message, uint param)
{
    Q_UNUSED(param);
    // The screen-share page relays the library's join of the meeting that
    // has just opened: that meeting is on.
    if (message != APP_MSG_SCREEN_SHARE_JOIN)
        m_bInMeeting = false;
    if (!isAppWindowMsg(message)) {
        qWarning() << "[APP]on_dialogManage unknown window id" << message << "dropped";
        return;
    }
    switch (message) {
    case APP_MSG_APP_CLOSE:
        qInfo("[APP]APP_MSG_APP_CLOSE close");
        QGlobalDataProcess::AppHandleExit();
        break;
    case APP_MSG_LOGIN_DONE:
        if (m_pAppDlgBase)
            m_pAppDlgBase->hide();
        // If no main window can be had, m_pCurWidget keeps its old value.
        if (MainUiDlg* main = ensureMainWindow()) {
            main->show();
            main->raise();
            m_pCurWidget = main;
        }
        break;
    case APP_MSG_LOGOUT:
        if (m_pMainUiDlg) {
            // Reset before hiding, so the next log-in does not meet the previous user's state in
            // the reused window.
            m_pMainUiDlg->ResetMainUI();
            m_pMainUiDlg->hide();
        }
        CGlobal::Instance().SetSignalSysCfgLastVersion(0);
        if (m_pAppDlgBase) {
            m_pAppDlgBase->resetDefault();
            m_pAppDlgBase->show();
            // m_pCurWidget has to follow the window on screen, because notices and toasts take it
            // as their parent.
            m_pCurWidget = m_pAppDlgBase;
        }
        break;
    // Known ids that switch no window end here.
    default:
        break;
    }
}
