/*
 * Runs the frameless log-in window, which keeps its pages stacked on one frame and shows one at a
 * time. Page changes arrive by two routes, the pages' own manage signals (on_dialogManage) and the
 * hub's sigAppUIMsg (slotAppUIMsg), and both hide the built pages before showing the wanted one.
 * Pages other than the start page are built by pageOnDemand when first asked for, so code that
 * merely reacts to events has to test the page pointers. Results from the library come in through
 * on_middleLayerPostMsg; a successful log-in passes through onLoginSuccess, which updates the
 * global settings, requests the account data and then moves on to the main window or a join. The
 * window also opens the network check dialogs, which are shared between hosts and not tied to one.
 */
#include "Login/AppDlgBase.h"

#include "AppInterfaceSetup.h"
#include "Common/LibraryMessages.h"
#include "Common/Toast.h"
#include "Common/WindowIds.h"
#include "Component/RoundedCorners.h"
#include "Controller/MeetingController.h"
#include "Login/LoginHostResources.h"
#include "Login/appauthcodelogindlg.h"
#include "Login/appauthcodewgt.h"
#include "Login/appenterprisedlg.h"
#include "Login/appfetchpassworddlg.h"
#include "Login/appjoinmeetingdlg.h"
#include "Login/applogindlg.h"
#include "Login/appqrcodewgt.h"
#include "Login/appregisterdlg.h"
#include "Login/appstartupdlg.h"
#include "Login/dlgenvselect.h"
#include "Login/dlgmenusetup.h"
#include "MainUI/MainUiDlg.h"
#include "MainUI/MainUiMeetingWgt.h"
#include "MeetingRoom/Settings/DlgNetCheck.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "NorvaneAppManager.h"
#include "QGlobalDataProcess.h"
#include "QGlobalDataSignals.h"
#include "ZelChatComm/ProcessHelper.h"
#include "ZelMeetingDLL.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDebug>

#include <utility>
#include <QFrame>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QThread>

#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>

namespace {
// Two right presses less than this many milliseconds apart belong to one series.
constexpr int kQuickRightPressMs = 400;
constexpr int kRightPressesToOpen = 3;
constexpr int kLoginStepWaitMs = 20;
constexpr int kToastMs = 3000;
const char kTipIcon[] = ":/Image/video/tishi_2x.png";

// The network check dialogs of the log-in and main windows and of the
// meeting room, each made on its first request. A closed one goes, never
// reused: the next request makes a fresh one. QPointer because a dialog may
// die with the window it was re-parented to.
QPointer<DlgNetCheck> g_pDlgNetCheck;
QPointer<DlgNetCheck> g_pDlgNetCheckRoom;
// Hosts alive; the last one to go takes the dialogs with it.
int g_iHostCount = 0;

// The text a window id carries: a NUL-terminated Latin-1 string, or none.
QString latin1Param(const void* pParam)
{
    // The text is copied, so the sender has to keep its buffer alive only during the call. Pass
    // only parameters that really carry text: some ids use a non-null pointer as a mere flag.
    return pParam ? QString::fromLatin1(static_cast<const char*>(pParam)) : QString();
}

// Null as long as there is no application manager, so callers have to check the result.
MainUiDlg* mainWindow()
{
    NorvaneAppManager* manager = QGlobalDataProcess::Instance().m_pAppManager;
    return manager ? manager->m_pMainUiDlg : nullptr;
}
} // namespace

AppDlgBase::AppDlgBase(QWidget* parent) : QMainWindow(parent)
{
    initLoginHostResources();
    setObjectName(QStringLiteral("AppDlgBase"));
    // Wall-clock milliseconds; used to measure the time between right presses and replaceable
    // through setClock.
    m_clock = [] { return QDateTime::currentMSecsSinceEpoch(); };

    setFixedSize(340, 520);
    setWindowTitle(CGlobal::Instance().GetAppName());
    setWindowIcon(programIcon());
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // The window filters its own events, so eventFilter sees a press before mousePressEvent does.
    installEventFilter(this);

    LibraryMessages::subscribe(this, &AppDlgBase::on_middleLayerPostMsg);

    // Creates the start page, which the lines below and several slots use without a null check.
    buildFrame();

    QGlobalDataSignals& hub = QGlobalDataSignals::Instance();
    connect(&hub, &QGlobalDataSignals::sigAppUIMsg, this, &AppDlgBase::slotAppUIMsg);

    hideAllPages();
    m_pStartupDlg->showNormal();

    connect(&hub, &QGlobalDataSignals::sigTrayIconShowstartupdlg, this, &AppDlgBase::slotShowStartupdlg);
    connect(&hub, &QGlobalDataSignals::sigHideAppDlgBase, this, &AppDlgBase::slotHideAppDlgBase);

    // The rounded corners come from the translucent frameless window and the
    // frame's 8 px radius.
    new RoundedCorners(this, 8);

    connect(&hub, &QGlobalDataSignals::sigShowSetupMenu, this, &AppDlgBase::onShowSetupMenu);
    connect(MeetingController::Instance(), &MeetingController::sigEndMeeting, this, &AppDlgBase::onEndMeeting);
    connect(&hub, &QGlobalDataSignals::sigNetCheck, this, &AppDlgBase::onNetCheck);
    connect(&hub, &QGlobalDataSignals::sigHideNetCheck, this, &AppDlgBase::onHideNetCheck);

    ++g_iHostCount;
}

AppDlgBase::~AppDlgBase()
{
    // The dialogs are shared by all hosts, so only the last host deletes them. One that was
    // re-parented to an earlier host died with that window, and its QPointer turned null by
    // itself. Deleting a null pointer does nothing.
    if (--g_iHostCount > 0)
        return;
    delete g_pDlgNetCheck.data();
    delete g_pDlgNetCheckRoom.data();
}

void AppDlgBase::buildFrame()
{
    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName(QStringLiteral("appDlgBaseFrame"));
    m_pFrame->setGeometry(0, 0, 340, 520);
    m_pFrame->setStyleSheet(QStringLiteral("#appDlgBaseFrame{background-color:#FFFFFF;border-radius:8px;}"));
    setCentralWidget(m_pFrame);

    // Only the start page is seen first; the others wait for their first use,
    // which keeps them off the way to the first window.
    pageOnDemand(m_pStartupDlg, &AppStartupDlg::appStartupDlgManageSignal);
}

// The one place that builds a page: on the frame, at the top left, hidden,
// its manage signal (if it has one) to on_dialogManage.
template <class Page, class Signal>
Page* AppDlgBase::pageOnDemand(Page*& slot, Signal manageSignal)
{
    // The slot is a reference to the host's member, so filling it once makes later calls return
    // the same page, with whatever state it holds. Callers that need a fresh page call its
    // resetDefault.
    if (slot)
        return slot;
    // The frame is the parent and so deletes the page.
    slot = new Page(m_pFrame);
    slot->move(0, 0);
    // Qt shows children that were not explicitly hidden together with their parent; without this
    // call a page built while the window is hidden would appear along with the window.
    slot->hide();
    // A page without a manage signal passes nullptr, which makes Signal std::nullptr_t. The test
    // has to be made at compile time, because connect would not compile with a null signal.
    if constexpr (!std::is_same_v<Signal, std::nullptr_t>)
        connect(slot, manageSignal, this, &AppDlgBase::on_dialogManage);
    return slot;
}

// Calling one of these accessors builds the page if need be. Code that must not create a page,
// such as stopLoading and visibleQrPage, reads the member pointer instead.
AppLoginDlg* AppDlgBase::loginDlg()
{
    return pageOnDemand(m_pLoginDlg, &AppLoginDlg::appLoginDlgManageSignal);
}

AppAuthCodeLoginDlg* AppDlgBase::authCodeLoginDlg()
{
    return pageOnDemand(m_pAuthCodeLoginDlg, &AppAuthCodeLoginDlg::appAuthCodeLoginDlgManageSignal);
}

AppRegisterDlg* AppDlgBase::registerDlg()
{
    return pageOnDemand(m_pRegisterDlg, &AppRegisterDlg::appRegisterDlgManageSignal);
}

AppJoinMeetingDlg* AppDlgBase::joinMeetingDlg()
{
    return pageOnDemand(m_pJoinMeetingDlg, &AppJoinMeetingDlg::appJoinMeetingDlgManageSignal);
}

AppFetchPasswordDlg* AppDlgBase::fetchPasswordDlg()
{
    return pageOnDemand(m_pFetchPasswordDlg, &AppFetchPasswordDlg::appFetchPasswordDlgManageSignal);
}

AppEnterpriseDlg* AppDlgBase::enterpriseDlg()
{
    // The enterprise page talks to the host through sigAppUIMsg only.
    return pageOnDemand(m_pEnterpriseDlg, nullptr);
}

// Lists only the pages that exist and builds none, so hiding them all does not defeat the building
// on demand.
QList<QWidget*> AppDlgBase::builtPages() const
{
    QList<QWidget*> pages;
    for (QWidget* page : std::initializer_list<QWidget*>{m_pStartupDlg, m_pLoginDlg, m_pAuthCodeLoginDlg, m_pRegisterDlg,
                                                          m_pJoinMeetingDlg, m_pFetchPasswordDlg, m_pEnterpriseDlg})
        if (page)
            pages << page;
    return pages;
}

DlgNetCheck* AppDlgBase::netCheckDialog(bool bRoomStyle)
{
    return bRoomStyle ? g_pDlgNetCheckRoom.data() : g_pDlgNetCheck.data();
}

DlgNetCheck* AppDlgBase::makeNetCheckDialog(bool bRoomStyle)
{
    // A reference to the global pointer, so that the assignment below is kept for the next
    // request.
    QPointer<DlgNetCheck>& slot = bRoomStyle ? g_pDlgNetCheckRoom : g_pDlgNetCheck;
    if (!slot) {
        // Created without a parent; onNetCheck attaches it to the window it is to be shown over.
        slot = new DlgNetCheck(bRoomStyle, nullptr);
        slot->hide();
    }
    return slot;
}

void AppDlgBase::setClock(std::function<qint64()> clock)
{
    // An empty function is ignored, so m_clock stays callable; onRightButtonPress calls it without
    // a check.
    if (clock)
        m_clock = std::move(clock);
}

void AppDlgBase::hideAllPages()
{
    // A page not built yet is hidden and empty already.
    for (QWidget* page : builtPages())
        page->hide();
    if (m_pJoinMeetingDlg)
        m_pJoinMeetingDlg->clearCombobox();
}

// Returns the window to its start page. The flag that slotAppUIMsg sets is read and cleared in one
// step, so a page asked for in the hidden window survives exactly one reset and the next one goes
// through.
void AppDlgBase::resetDefault()
{
    // A page asked for while this window was away (an account switch from
    // the main window) is where the log-out that follows must land.
    if (std::exchange(m_bPageAskedWhileHidden, false))
        return;
    if (CGlobal::m_startType != 0) {
        hide();
        QGlobalDataProcess::Instance().Delay2ExitApp(0);
        return;
    }
    // isVisible is false while the host itself is hidden, so a hidden window takes the full path
    // below. The show call then marks the start page to appear with the window.
    if (m_pStartupDlg->isVisible())
        return;
    hideAllPages();
    m_pStartupDlg->show();
}

void AppDlgBase::showStartupOrExit()
{
    // Started by another application: going back to the start ends the program.
    if (CGlobal::m_startType != 0)
        QGlobalDataProcess::Instance().Delay2ExitApp(1200);
    else
        m_pStartupDlg->show();
}

// Handles the requests of the host's own pages. The parameter is 0 or the address of a Latin-1
// account number.
void AppDlgBase::on_dialogManage(int message, unsigned long param)
{
    // Tested before the pages are hidden, so that the restored window still shows the page it was
    // minimised with.
    if (message == APP_MSG_MINIMIZE) {
        showMinimized();
        return;
    }
    hideAllPages();
    switch (message) {
    case APP_MSG_APP_CLOSE:
        emit appStartupClose(APP_MSG_APP_CLOSE, 0);
        break;
    case APP_MSG_BACK_TO_STARTUP:
        // Goes through this method a second time; hiding the pages again has no further effect.
        on_dialogManage(APP_MSG_HOST_SHOW_STARTUP, 0);
        break;
    case APP_MSG_HOST_SHOW_STARTUP:
        showStartupOrExit();
        break;
    case APP_MSG_LOGIN_ACCOUNT:
        // The accessor call guarantees that m_pLoginDlg is set for the lines below. The reset
        // comes before the account number, so it cannot wipe the number just passed in.
        loginDlg()->resetDefault();
        if (param)
            m_pLoginDlg->setAccountNumber(latin1Param(reinterpret_cast<const void*>(param)));
        m_pLoginDlg->show();
        break;
    case APP_MSG_LOGIN_SMS:
        authCodeLoginDlg()->resetDefault();
        // Set even without a parameter, in which case the page gets an empty number. The same id
        // in slotAppUIMsg leaves the number alone when there is no text.
        m_pAuthCodeLoginDlg->setAccountNumber(latin1Param(reinterpret_cast<const void*>(param)));
        m_pAuthCodeLoginDlg->show();
        break;
    case APP_MSG_REGISTER:
        registerDlg()->resetDefault();
        m_pRegisterDlg->show();
        break;
    case APP_MSG_JOIN_MEETING:
        joinMeetingDlg()->resetDefault();
        m_pJoinMeetingDlg->show();
        break;
    case APP_MSG_LOGIN_DONE:
        // Shows no page itself; whoever is connected to appStartupTo takes over from here.
        emit appStartupTo(APP_MSG_LOGIN_DONE, 0);
        break;
    default:
        break;
    }
}

// Handles page requests sent through the hub by any sender. What pParam means depends on the id:
// for the SMS page it is the account text, while the account and enterprise cases only test
// whether it is null. A sender must therefore not pass a plain flag with APP_MSG_LOGIN_SMS, as it
// would be read as a string.
void AppDlgBase::slotAppUIMsg(int iMsgVal, void* pParam)
{
    if (iMsgVal == APP_MSG_MINIMIZE) {
        showMinimized();
        return;
    }
    hideAllPages();
    if (!isAppWindowMsg(iMsgVal))
        return;
    // Remembers whether the request came while the window was hidden. resetDefault uses this up,
    // and showEvent clears it once the window is on screen.
    m_bPageAskedWhileHidden = !isVisible();

    CGlobal& settings = CGlobal::Instance();
    switch (iMsgVal) {
    case APP_MSG_APP_CLOSE:
        qInfo("[APP]APP_MSG_APP_CLOSE == iMsgVal");
        QGlobalDataProcess::AppHandleExit();
        break;
    case APP_MSG_LOGIN_ACCOUNT:
        // Non-null means that some other action is waiting for this log-in; the purpose set here
        // also makes the bottom bar drop its enterprise button.
        if (pParam) {
            // A join or an account switch needs a log-in first.
            Toast::showTip(QStringLiteral("请先登录账号"), this, QString::fromLatin1(kTipIcon), kToastMs);
            settings.m_iJoinUserType = 2;
            settings.m_iLoginPurpose = 1;
        }
        // Unlike on_dialogManage, this route does not call the page's resetDefault.
        loginDlg()->showNormal();
        break;
    case APP_MSG_LOGIN_SMS: {
        authCodeLoginDlg()->showNormal();
        const QString account = latin1Param(pParam);
        if (!account.isEmpty())
            m_pAuthCodeLoginDlg->setAccountNumber(account);
        break;
    }
    case APP_MSG_SMS_BACK_TO_STARTUP:
    case APP_MSG_REGISTER_BACK_TO_STARTUP:
    case APP_MSG_ENTERPRISE_BACK_TO_STARTUP:
    case APP_MSG_ACCOUNT_BACK_TO_STARTUP:
        if (CGlobal::m_startType != 0)
            QGlobalDataProcess::Instance().Delay2ExitApp(1200);
        else
            m_pStartupDlg->showNormal();
        break;
    case APP_MSG_REGISTER:
        registerDlg()->resetDefault();
        m_pRegisterDlg->showNormal();
        break;
    case APP_MSG_FETCH_PWD_FROM_SMS:
        // A page that was never built has no number to offer, so the reset page then starts empty.
        showPasswordReset(m_pAuthCodeLoginDlg ? m_pAuthCodeLoginDlg->authCodeWgt()->getPhoneNumber() : QString());
        break;
    case APP_MSG_FETCH_PWD_FROM_ACCOUNT:
        showPasswordReset(m_pLoginDlg ? m_pLoginDlg->loginWgt()->getPhoneNumber() : QString());
        break;
    case APP_MSG_ENTERPRISE:
        enterpriseDlg()->showNormal();
        break;
    case APP_MSG_ENTERPRISE_FROM_SMS:
        enterpriseDlg()->showNormal();
        m_pEnterpriseDlg->m_bFromSmsPage = true;
        break;
    case APP_MSG_ENTERPRISE_BACK_TO_SMS:
        authCodeLoginDlg()->showNormal();
        break;
    case APP_MSG_LOGIN_PRI_ACCOUNT:
        qInfo("[APP]slotAppUIMsg APP_MSG_LOGIN_PRI_ACCOUNT");
        enterpriseDlg()->showNormal();
        // Assigned on each request, so a null parameter clears what an earlier request set. The
        // bottom bar sends null.
        m_pEnterpriseDlg->m_bPriAccountEntry = pParam != nullptr;
        break;
    case APP_MSG_LOGIN_SECOND_KIND_ACCOUNT:
        enterpriseDlg()->showNormal();
        m_pEnterpriseDlg->m_bSecondKindEntry = pParam != nullptr;
        break;
    case APP_MSG_LOGIN_INTER_ACCOUNT:
        qInfo("[APP]slotAppUIMsg APP_MSG_LOGIN_INTER_ACCOUNT");
        loginDlg()->showNormal();
        // Sets only the purpose, without the tip and the join user type that APP_MSG_LOGIN_ACCOUNT
        // adds.
        if (pParam)
            settings.m_iLoginPurpose = 1;
        break;
    default:
        break;
    }
}

void AppDlgBase::showPasswordReset(const QString& qstrPhone)
{
    // Accepts exactly 11 digits beginning with 1. 12345678901 is carried over to the reset page,
    // while a 10-digit number, an e-mail address or a number with a country prefix becomes an
    // empty field. The pattern is static so that it is compiled only once.
    static const QRegularExpression phone(QRegularExpression::anchoredPattern(QStringLiteral("1[0-9]{10}")));
    fetchPasswordDlg()->resetDefault();
    m_pFetchPasswordDlg->setPhoneNumber(phone.match(qstrPhone).hasMatch() ? qstrPhone : QString());
    m_pFetchPasswordDlg->showNormal();
    m_pFetchPasswordDlg->raise();
}

// Dispatches the messages of the library. wParam is used only for the short URL, where it is the
// address of a std::string; the other cases need just the message id.
void AppDlgBase::on_middleLayerPostMsg(int msg, uintptr_t wParam, uintptr_t)
{
    switch (msg) {
    case WM_LOGIN_SUCCESS:
    case WM_LOGIN_SUCCESS_FORJOIN:
    case WM_LOGIN_SUCCESS_FORSHARE:
    case WM_LOGIN_THIRD_SUCCESS:
        onLoginSuccess(msg);
        break;
    case WM_LOGIN_ANONYMOUS_SUCCESS:
        stopLoading();
        m_pStartupDlg->showAsAnonymousLogin();
        break;
    case WM_STARTUP_BUTTONS_HIDE:
        m_pStartupDlg->showAsStartUp();
        break;
    case WM_LOGIN_FAIL:
        stopLoading();
        break;
    // Does not pass through onLoginSuccess: only the user data is requested and the parameter set,
    // and the page on screen is left as it is.
    case WM_LOGIN_PRIVATE_SUCCESS:
        CZelAccountHelper::GetInstance()->GetUserInfoV2();
        CZelSignalHelper::GetInstance()->SetPublicParam(2);
        break;
    case WM_QRCODE_SHORT_URL:
        handOverShortUrl(wParam);
        break;
    case WM_ZELCHAT_LOGIN_FAIL:
        qInfo("WM_ZELCHAT_LOGIN_FAIL");
        CProcessHelper::Instance()->SendShareData(QStringLiteral("kestrove_relogin"));
        break;
    case WM_ZELCHAT_LOGINWITHDATA_FAIL:
        Toast::showTip(QStringLiteral("会议登录异常，请稍后重试"), this, QString::fromLatin1(kTipIcon), kToastMs);
        qInfo("WM_ZELCHAT_LOGINWITHDATA_FAIL");
        QGlobalDataProcess::Instance().Delay2ExitApp(3000);
        break;
    default:
        break;
    }
}

void AppDlgBase::stopLoading()
{
    // A page never built never started loading.
    if (m_pLoginDlg)
        m_pLoginDlg->loginWgt()->displayLoading(false);
    if (m_pEnterpriseDlg)
        m_pEnterpriseDlg->displayLoading(false);
}

AppQRCodeWgt* AppDlgBase::visibleQrPage() const
{
    // The host shows one page at a time, so at most one of the two can match. isVisible also takes
    // the parents into account, so a hidden host yields null even if its page is the current one.
    for (AppQRCodeWgt* page : {m_pAuthCodeLoginDlg ? m_pAuthCodeLoginDlg->qrCodeWgt() : nullptr,
                               m_pLoginDlg ? m_pLoginDlg->qrCodeWgt() : nullptr}) {
        if (page && page->isVisible())
            return page;
    }
    return nullptr;
}

void AppDlgBase::handOverShortUrl(uintptr_t wParam)
{
    // The relay releases the address after the message; at most one QR
    // page gets the text, a copy.
    const auto* pShortUrl = reinterpret_cast<const std::string*>(wParam);
    const QString qstrShortUrl = pShortUrl ? QString::fromStdString(*pShortUrl) : QString();

    // A null address still reaches a visible page, as an empty text. Without a visible page it is
    // ignored silently, and only a real address that gets lost is logged.
    if (AppQRCodeWgt* page = visibleQrPage()) {
        page->showShortUrl(qstrShortUrl);
        return;
    }
    if (wParam)
        qInfo("[APP]WM_QRCODE_SHORT_URL without a visible QR page, address dropped");
}

// Finishes a log-in in a fixed order: tell the page, update the settings, request the account
// data, announce the success, then do what the log-in was for. The page has to be told first
// because it is found by its visibility, and APP_MSG_LOGIN_DONE further down hides all pages.
void AppDlgBase::onLoginSuccess(int msg)
{
    if (m_pLoginDlg && m_pLoginDlg->isVisible())
        m_pLoginDlg->handleLoginSuccess();
    else if (m_pEnterpriseDlg && m_pEnterpriseDlg->isVisible())
        m_pEnterpriseDlg->handleLoginSuccess();
    else if (m_pAuthCodeLoginDlg && m_pAuthCodeLoginDlg->isVisible())
        m_pAuthCodeLoginDlg->handleLoginSuccess();

    qInfo() << "[APP]on_middleLayerPostMsg WM_LOGIN_SUCCESS msg:" << msg;
    CZelAccountHelper* account = CZelAccountHelper::GetInstance();
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    CGlobal& settings = CGlobal::Instance();
    // Reduced to two values: 1 stays 1, and anything else, including 0 or an error value, becomes
    // 2.
    settings.m_iSessionCloudType = account->GetSessionCloudType(1) == 1 ? 1 : 2;
    // Until a join names a meeting's cloud, the account's own is the network type.
    settings.m_iNetType = settings.m_iSessionCloudType;
    signal->SetPublicParam(2);
    account->SetRefreshTokenEvents();
    account->GetUserInfoV2();
    if (msg == WM_LOGIN_SUCCESS_FORJOIN || msg == WM_LOGIN_SUCCESS_FORSHARE) {
        // Blocks the calling thread for 20 ms; no events are handled on it meanwhile, so the wait
        // has to stay short.
        QThread::msleep(kLoginStepWaitMs);
        signal->GetSignalUserInfoByCustomerID();
    } else {
        signal->GetSysConfig2(true, false);
    }
    // Directly connected slots run here, before the host leaves its page and before a join starts.
    emit QGlobalDataSignals::Instance().sigLoginSuccess();

    switch (msg) {
    case WM_LOGIN_THIRD_SUCCESS: {
        qInfo("[APP]WM_LOGIN_THIRD_SUCCESS");
        // Sent before the main window is looked up, so slots connected directly to appStartupTo
        // have already run by then.
        on_dialogManage(APP_MSG_LOGIN_DONE, 0);
        const QString launchType = CGlobal::Instance().m_qstrLaunchType;
        // Launch type "1" selects item 2 on the home page and "2" joins the stored invitation;
        // with any other value the main window is left as it is.
        if (launchType == QLatin1String("1")) {
            // The partner asked for the start-meeting page of the home page.
            MainUiDlg* main = mainWindow();
            MainUiMeetingWgt* home = main ? main->getMainUiMeetingWgtPtr() : nullptr;
            if (home)
                home->mySlotWhichItemSelect(2);
            else
                qInfo("[APP]WM_LOGIN_THIRD_SUCCESS no home page to select the start page on");
        } else if (launchType == QLatin1String("2")) {
            if (NorvaneAppManager* manager = QGlobalDataProcess::Instance().m_pAppManager)
                manager->OnInvite(NorvaneAppManager::s_qstrInviteMeetingID, NorvaneAppManager::s_qstrInviteMeetingPwd);
        }
        break;
    }
    // The only one of the four branches that does not send APP_MSG_LOGIN_DONE itself; it goes
    // straight to the join by share code.
    case WM_LOGIN_SUCCESS_FORSHARE:
        qInfo("[APP]msg == WM_LOGIN_SUCCESS_FORSHARE");
        QThread::msleep(kLoginStepWaitMs);
        MeetingController::Instance()->MyJoinByShareCode();
        break;
    case WM_LOGIN_SUCCESS_FORJOIN:
        qInfo("[APP]msg == WM_LOGIN_SUCCESS_FORJOIN");
        // The host gives way first and the join starts after it, so the meeting does not open over
        // a log-in page.
        on_dialogManage(APP_MSG_LOGIN_DONE, 0);
        QThread::msleep(kLoginStepWaitMs);
        MeetingController::Instance()->MyJoinMeeting();
        break;
    default:
        qInfo("[APP]msg == WM_LOGIN_SUCCESS");
        on_dialogManage(APP_MSG_LOGIN_DONE, 0);
        break;
    }
}

void AppDlgBase::slotShowStartupdlg()
{
    showNormal();
}

void AppDlgBase::slotHideAppDlgBase()
{
    hide();
}

void AppDlgBase::onShowSetupMenu(QWidget*, QPoint ptBtn)
{
    auto* menu = new DlgMenuSetup(this);
    menu->show();
    // Placed 58 px to the left of the given point: a request at x 300 puts the menu at x 242.
    menu->move(ptBtn.x() - 58, ptBtn.y());
}

void AppDlgBase::onNetCheck(QWidget*, QPoint)
{
    // Made on the first request, and again after one was closed or died
    // with the window it was last shown over.
    DlgNetCheck* dlg = nullptr;
    QWidget* parent = nullptr;
    MeetingRoomDialog* room = MeetingController::Instance()->GetMeetingRoomDialogPtr();
    // A visible meeting room comes first and gets the dialog in room style. Otherwise the ordinary
    // one is shown over the main window, or over this window when the main window is missing or
    // hidden.
    if (room && room->isVisible()) {
        dlg = makeNetCheckDialog(true);
        parent = room;
    } else {
        dlg = makeNetCheckDialog(false);
        MainUiDlg* main = mainWindow();
        parent = main && main->isVisible() ? static_cast<QWidget*>(main) : this;
    }
    // A dialog already on screen keeps its parent and is only raised.
    if (!dlg->isVisible()) {
        // The flags have to be passed along: setParent with the parent alone would turn the dialog
        // into a widget embedded in that window. Changing the parent also hides it, hence the
        // showNormal that follows. From here on the dialog is deleted with its new parent.
        dlg->setParent(parent, dlg->windowFlags());
        dlg->showNormal();
    }
    dlg->raise();
}

void AppDlgBase::onHideNetCheck(QWidget* pNetCheck)
{
    // The next request makes a fresh one.
    if (pNetCheck && pNetCheck == g_pDlgNetCheck.data()) {
        // deleteLater rather than delete, because the request may come from a signal of the dialog
        // itself, whose code is then still running.
        g_pDlgNetCheck->deleteLater();
        // Cleared at once, since the object lives on until the event loop deletes it and a request
        // in between must not get the dying dialog.
        g_pDlgNetCheck = nullptr;
    } else if (!pNetCheck || pNetCheck == g_pDlgNetCheckRoom.data()) {
        // Also reached with a null argument, which stands for the room dialog. A pointer that
        // matches neither dialog changes nothing.
        if (g_pDlgNetCheckRoom)
            g_pDlgNetCheckRoom->deleteLater();
        g_pDlgNetCheckRoom = nullptr;
    }
}

// The room's dialog is only hidden here, not deleted, so a later request can show the same one
// again as long as it exists.
void AppDlgBase::onEndMeeting(int, QString)
{
    if (g_pDlgNetCheckRoom)
        g_pDlgNetCheckRoom->hide();
}

bool AppDlgBase::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::MouseButtonPress && isVisible()) {
        // Open date pickers and combo pop-ups elsewhere close.
        emit QGlobalDataSignals::Instance().sigMainUiSelectAppointDateTime(watched);
        emit QGlobalDataSignals::Instance().sigMeetingRoomComboxPopupHide();
    }
    // The press is not consumed, so dragging and the right-press count still get it.
    return QMainWindow::eventFilter(watched, event);
}

void AppDlgBase::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_bDragging = true;
        // The distance from the window's corner to the cursor. Window at (100, 100) and press at
        // (150, 120) give (50, 20); moving the cursor to (160, 125) then puts the window at (110,
        // 105).
        m_ptDragOffset = event->globalPos() - pos();
    } else if (event->button() == Qt::RightButton) {
        onRightButtonPress();
    }
    QMainWindow::mousePressEvent(event);
}

// Opens the environment dialog after three quick right presses. The very first press is compared
// with itself, a gap of 0, and so counts as 1: presses at 0, 300 and 600 ms reach 3. A gap of 400
// ms or more sets the count to 0, so that slow press is not counted itself.
void AppDlgBase::onRightButtonPress()
{
    const qint64 now = m_clock();
    if (!m_bRightPressSeen) {
        m_bRightPressSeen = true;
        m_iLastRightPressMs = now;
    }
    if (now - m_iLastRightPressMs < kQuickRightPressMs)
        ++m_iRightClicks;
    else
        m_iRightClicks = 0;
    // Updated on every press, so the limit applies to neighbouring presses and not to the whole
    // series.
    m_iLastRightPressMs = now;
    if (m_iRightClicks >= kRightPressesToOpen) {
        m_iRightClicks = 0;
        // Built once and reused; as a child of this window it is deleted with it.
        if (!m_pEnvSelectDlg)
            m_pEnvSelectDlg = new DlgEnvSelect(this);
        m_pEnvSelectDlg->showNormal();
        m_pEnvSelectDlg->raise();
    }
}

void AppDlgBase::mouseReleaseEvent(QMouseEvent* event)
{
    m_bDragging = false;
    QMainWindow::mouseReleaseEvent(event);
}

void AppDlgBase::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bDragging) {
        move(event->globalPos() - m_ptDragOffset);
        // Taken again from where the window now is. It stays the same if the move was carried out
        // exactly, and otherwise the drag continues from the actual position.
        m_ptDragOffset = event->globalPos() - pos();
    }
    QMainWindow::mouseMoveEvent(event);
}

// Closing is always refused here. The window stays until the receiver of appStartupClose decides
// what happens, so ending the program depends on that signal being connected.
void AppDlgBase::closeEvent(QCloseEvent* event)
{
    qInfo("[APP]closeEvent ignore");
    emit QGlobalDataSignals::Instance().sigDeleteTrayIcon();
    event->ignore();
    emit appStartupClose(APP_MSG_APP_CLOSE, 0);
}

void AppDlgBase::showEvent(QShowEvent* event)
{
    // The requested page is now on screen, so a later resetDefault may replace it.
    m_bPageAskedWhileHidden = false;
    QMainWindow::showEvent(event);
}

void AppDlgBase::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
}
