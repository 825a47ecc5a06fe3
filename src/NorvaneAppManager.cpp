/*
 * Builds the manager's top-level windows, starts the log-in and takes the windows down again. The
 * constructor wires the library listener, the settings and the meeting controller to the manager's
 * slots and starts two timers, all before a window exists. norvaneStart or norvaneInitialize then
 * shows the log-in window and begins the log-in that the start type calls for. The main window and
 * the two feedback windows come from functions that return the present one or build it. Each
 * window has a private owner and a public pointer, which must change together.
 */
#include "NorvaneAppManager.h"

#include "AppInterfaceSetup.h"
#include "Common/LibraryMessages.h"
#include "StatusBarIcon.h"

#include "Common/LogMask.h"
#include "Common/RtcHelper.h"
#include "Controller/MeetingController.h"
#include "Dialog/QDlgMessageBox.h"
#include "Login/AppDlgBase.h"
#include "MainUI/MainUIExperienceInfo.h"
#include "MainUI/MainUIMeetingExperience.h"
#include "MainUI/MainUiDlg.h"
#include "QGlobalDataSignals.h"
#include "ZelMeetingDLL.h"

#include <QDate>
#include <QDebug>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QTimer>

// The gate of a pending invitation: slotTimerInviteJoinMeeting enters no meeting while this is
// false.
bool NorvaneAppManager::s_bHandleUpgrade = false;
bool NorvaneAppManager::s_bClickCheckUpdate = false;
bool NorvaneAppManager::s_bInstallNextTime = false;
// Read anew at each retry of an invitation, so what is stored here during the wait is what gets
// joined.
QString NorvaneAppManager::s_qstrInviteMeetingID;
QString NorvaneAppManager::s_qstrInviteMeetingPwd;

QString g_RecordFileFolder;

namespace {
const char kVersionFile[] = "/user_data/sys_ver.ini";
constexpr int kUpgradeWatchMs = 2000;
constexpr int kChatProcessLogMs = 60000;
constexpr int kFiguresMs = 30000;
} // namespace

NorvaneAppManager::NorvaneAppManager(QObject* parent) : QObject(parent)
{
    qInfo("[APP]NorvaneAppManager");

    // The account, media, signal and assistant helpers share this one listener, so a single
    // connection to it hears them all.
    CZelSignalListener* listener = CZelSignalListener::GetInstance();
    CZelAccountHelper::GetInstance()->m_pMsgListener = listener;
    RtcHelper::instance()->m_pMsgListener = listener;
    CZelSignalHelper::GetInstance()->m_pMsgListener = listener;
    CZelAssistantHelper::GetInstance()->m_pMsgListener = listener;
    DataManager::GetInstance();

    connect(listener, &CZelSignalListener::ToastMsg, this, &NorvaneAppManager::on_middleLayerToastSignal);
    LibraryMessages::subscribe(this, &NorvaneAppManager::on_middleLayerPostMsg);
    MeetingController* controller = MeetingController::Instance();
    connect(controller, &MeetingController::sigEndMeeting, this, &NorvaneAppManager::OnControllerEndMeeting);
    connect(controller, &MeetingController::MeetingStarted, this, &NorvaneAppManager::OnMeetingStarted);
    CGlobal& settings = CGlobal::Instance();
    connect(&settings, &CGlobal::notifySetFeedBackConfig, this, &NorvaneAppManager::onSetFeedBackConfig);
    connect(&settings, &CGlobal::notifyGetFeedBackConfig, this, &NorvaneAppManager::onGetFeedBackConfig);

    InitSlotMap();
    InitSDKSlotMap();
    StartMonitor();
    LoadInstallNextTime();

    // A child of the manager, so it stops and goes with it and needs no owner of its own.
    m_pUpgradeCheckTimer = new QTimer(this);
    connect(m_pUpgradeCheckTimer, &QTimer::timeout, this, &NorvaneAppManager::CheckDownloadWatch);
    m_pUpgradeCheckTimer->start(kUpgradeWatchMs);
}

NorvaneAppManager::~NorvaneAppManager()
{
    qInfo("[APP]~NorvaneAppManager");
    // The media helper is not the manager's: it outlives it.
    ReleaseUpgradeDialogs();
    ReleaseWindows();
    // The boxes have no parent, so nobody else deletes them with the manager. A box that is
    // already gone reads as null here, and deleting null does nothing.
    for (QPointer<QDlgMessageBox>& box : m_permissionBoxes)
        delete box.data();
}

void NorvaneAppManager::ReleaseWindows()
{
    // The public pointers are cleared before any window goes, so a window
    // being destroyed never reaches a dead sibling through the manager.
    CGlobal& settings = CGlobal::Instance();
    // The settings hold a plain pointer to the main window, set in ensureMainWindow. It is
    // withdrawn before the window dies, and only if it is still this window, so another provider
    // stays in place.
    if (m_mainUiDlgOwner && settings.GetGrayProvider() == m_mainUiDlgOwner.get())
        settings.SetGrayProvider(nullptr);
    const auto release = [](auto*& view, auto& owner) {
        // A public pointer that no longer matches its owner is left as it is. For a window that
        // was never built both are null and the step changes nothing.
        if (view == owner.get())
            view = nullptr;
        owner.reset();
    };
    // Cleared first, because it may point to the log-in window or the main window, and both go
    // below.
    m_pCurWidget = nullptr;
    release(m_pExperienceInfo, m_experienceInfoOwner);
    release(m_pMeetingExperience, m_meetingExperienceOwner);
    release(m_pAppDlgBase, m_appDlgBaseOwner);
    release(m_pMainUiDlg, m_mainUiDlgOwner);
}

// Called once, from the constructor. These are plain connections, so a second call would make each
// slot run twice per signal.
void NorvaneAppManager::InitSlotMap()
{
    CGlobal& settings = CGlobal::Instance();
    connect(&settings, &CGlobal::sigSecurityCannotOpenCamera, this, &NorvaneAppManager::onSecurityCannotOpenCamera);
    connect(&settings, &CGlobal::sigSecurityCannotScreenCapture, this,
            &NorvaneAppManager::onSecurityCannotScreenCapture);
    connect(&settings, &CGlobal::sigSecurityCannotOpenMic, this, &NorvaneAppManager::onSecurityCannotOpenMic);
    connect(&settings, &CGlobal::sigRequestCameraAccess, this, &NorvaneAppManager::onRequestCameraAccess);
    connect(&settings, &CGlobal::sigRequestMicphoneAccess, this, &NorvaneAppManager::onRequestMicphoneAccess);
    connect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigShowMainWidget, this, &NorvaneAppManager::OnShowMainWidget);
    connect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigTrayIconExitMeeting, this,
            &NorvaneAppManager::OnTrayQuitDuringMeeting);
}

void NorvaneAppManager::InitSDKSlotMap()
{
    SDKSignal* sdk = SDKSignal::Get();
    connect(sdk, &SDKSignal::sigCheckUpdateError, this, [] {
        qInfo("[APP]sigCheckUpdateError");
        // A failed check counts as handled too; otherwise a waiting invitation would go on polling
        // for an upgrade answer.
        s_bHandleUpgrade = true;
    });
    connect(sdk, &SDKSignal::sigACCGetUserInfoFailed, this, &NorvaneAppManager::OnAccGetUserInfoFailed);
}

// The start type picks the job of the one monitor timer: the process list every 60 seconds when it
// is not 0, otherwise the processor and memory figures, taken once at once and then every 30
// seconds.
void NorvaneAppManager::StartMonitor()
{
    m_pMonitorTimer = new QTimer(this);
    if (CGlobal::m_startType != 0) {
        connect(m_pMonitorTimer, &QTimer::timeout, this, &NorvaneAppManager::LogProcessList);
        m_pMonitorTimer->start(kChatProcessLogMs);
        return;
    }
    qInfo("kestrove cpu and memory");
    GetCPUAndMemInfo();
    connect(m_pMonitorTimer, &QTimer::timeout, this, &NorvaneAppManager::GetCPUAndMemInfo);
    m_pMonitorTimer->start(kFiguresMs);
}

void NorvaneAppManager::LoadInstallNextTime()
{
    QString value;
    CGlobal::Instance().GetSettingStr(value, QLatin1String(kVersionFile), QStringLiteral("update/ignore_install_time"),
                                      QString());
    // The stored text must equal today's date exactly, so the choice holds for one day. A missing
    // entry reads as the empty default, matches no date and leaves the flag alone.
    if (value == QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")))
        s_bInstallNextTime = true;
}

// On an available area of 1920 x 1040 a window of 800 x 600 goes to (560, 220). A window larger
// than the area gets negative coordinates. Without a screen or a window nothing moves.
void NorvaneAppManager::CenterOnFirstScreen(QWidget* pWindow) const
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty() || !pWindow)
        return;
    const QRect available = screens.first()->availableGeometry();
    // Relative to the origin, as the windows have always been placed.
    pWindow->move((available.width() - pWindow->width()) / 2, (available.height() - pWindow->height()) / 2);
}

void NorvaneAppManager::norvaneInitialize()
{
    initializeWindows(false);
}

void NorvaneAppManager::norvaneStart()
{
    // Only start type 0 may put the main window off; the other types use it directly in
    // initializeWindows.
    initializeWindows(CGlobal::m_startType == 0);
}

// Safe to call repeatedly: the connections are made only with the window, so they exist once. If
// something needs the window before the queued call of initializeWindows runs, that later call
// just returns it.
MainUiDlg* NorvaneAppManager::ensureMainWindow()
{
    if (m_pMainUiDlg)
        return m_pMainUiDlg;
    CGlobal& settings = CGlobal::Instance();
    m_mainUiDlgOwner = std::make_unique<MainUiDlg>(nullptr);
    m_pMainUiDlg = m_mainUiDlgOwner.get();
    // Modal prompts dim the main window through the library's gray provider.
    settings.SetGrayProvider(m_pMainUiDlg);
    m_pMainUiDlg->setWindowTitle(settings.GetAppName());
    m_pMainUiDlg->setWindowIcon(programIcon());
    CenterOnFirstScreen(m_pMainUiDlg);

    // on_dialogManage has two overloads, so the one that takes both signal arguments must be
    // named.
    connect(m_pMainUiDlg, &MainUiDlg::mainUiSignal, this,
            qOverload<int, uint>(&NorvaneAppManager::on_dialogManage));
    connect(this, &NorvaneAppManager::showGrayWindow, m_pMainUiDlg, &MainUiDlg::mainUiGrayWindow);
    connect(this, &NorvaneAppManager::hideGrayWindow, m_pMainUiDlg, &MainUiDlg::mainUiDisableGrayWindow);
    return m_pMainUiDlg;
}

void NorvaneAppManager::initializeWindows(bool bMainWindowLater)
{
    RtcHelper::instance()->RefreshCameraListInfo();
    PlatformOperateMac::Get()->getCPUInfo();

    CGlobal& settings = CGlobal::Instance();
    if (!bMainWindowLater)
        ensureMainWindow();

    // Fills the microphone and speaker lists before the log-in window is built.
    InitGlobal();

    m_appDlgBaseOwner = std::make_unique<AppDlgBase>(nullptr);
    m_pAppDlgBase = m_appDlgBaseOwner.get();
    connect(m_pAppDlgBase, &AppDlgBase::appStartupClose, this,
            qOverload<int, uint>(&NorvaneAppManager::on_dialogManage));
    connect(m_pAppDlgBase, &AppDlgBase::appStartupTo, this,
            qOverload<int, uint>(&NorvaneAppManager::on_dialogManage));
    CenterOnFirstScreen(m_pAppDlgBase);
    m_pAppDlgBase->show();
    if (bMainWindowLater) {
        // Posted before anything the log-in below may post: it is there before
        // any answer of the library is handled.
        QMetaObject::invokeMethod(this, [this] { ensureMainWindow(); }, Qt::QueuedConnection);
    }
    StatusBarIcon::Install();
    // From here OnInvite, the network notice and others find the log-in window as the current one.
    m_pCurWidget = m_pAppDlgBase;

    const int startType = CGlobal::m_startType;
    // Type 0 runs the ordinary log-in, types 1 and 2 log in with the data handed over in the
    // settings, and any other value starts no log-in here.
    if (startType == 0) {
        CZelAccountHelper::GetInstance()->ProcessLogin(0);
    } else if (startType == 1 || startType == 2) {
        m_pAppDlgBase->hide();
        // Used without a null check: the main window is put off only for start type 0, so for
        // types 1 and 2 it was built above.
        m_pMainUiDlg->show();
        m_pMainUiDlg->raise();
        m_pCurWidget = m_pMainUiDlg;
        const std::string loginDatas = settings.getLoginDatas();
        // The chat application's log-in data carries its token.
        qInfo() << "LoginWithDatas:" << LogMask::secret(loginDatas);
        // Set ahead of LoginWithDatas, so that the call already finds it.
        CZelAccountHelper::GetInstance()->SetLoginWithDatasNotFreshToken(true);
        CZelAccountHelper::GetInstance()->LoginWithDatas(loginDatas);
    }

    // The experience prompt and its form come when a meeting's end first asks.
    if (startType != 0)
        m_pMainUiDlg->hide();
}

MainUIMeetingExperience* NorvaneAppManager::meetingExperience()
{
    if (m_pMeetingExperience)
        return m_pMeetingExperience;
    m_meetingExperienceOwner = std::make_unique<MainUIMeetingExperience>(nullptr);
    m_pMeetingExperience = m_meetingExperienceOwner.get();
    m_pMeetingExperience->hide();
    // Connected only when the prompt is built, so one press of a button reaches feedbackBtnSlot
    // once.
    connect(m_pMeetingExperience, &MainUIMeetingExperience::feedbackBtnClicked, this,
            &NorvaneAppManager::feedbackBtnSlot);
    return m_pMeetingExperience;
}

// Works like meetingExperience but connects nothing; feedbackBtnSlot is what shows the form.
MainUIExperienceInfo* NorvaneAppManager::experienceInfo()
{
    if (!m_pExperienceInfo) {
        m_experienceInfoOwner = std::make_unique<MainUIExperienceInfo>(nullptr);
        m_pExperienceInfo = m_experienceInfoOwner.get();
        m_pExperienceInfo->hide();
    }
    return m_pExperienceInfo;
}

void NorvaneAppManager::InitGlobal()
{
    // Both lists are rebuilt first, so the settings load their audio device information with the
    // current devices known.
    RefreshMicDevicesInfo();
    RefreshSpeakerDevicesInfo();
    CGlobal::Instance().LoadAudioDevInfoFromMfcVer();
}
