#include "AppStartup.h"

#include "Common/FirstWindowReport.h"
#include "AppInterfaceSetup.h"
#include "AppWindowsSetup.h"
#include "Common/GenerateResources.h"
#include "Common/IniFileCheck.h"
#include "Common/JsonText.h"
#include "Common/LogMask.h"
#include "Common/ModalRunner.h"
#include "Common/ProcessExit.h"
#include "Common/StaleInstances.h"
#include "Common/ScratchFolders.h"
#include "Common/UserDataFolder.h"
#include "Common/utility.h"
#include "Controller/MeetingController.h"
#include "Controller/ReportIniWriter.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "Platform/StopSignals.h"
#include "CrashCatch.h"
#include "Dialog/MainUIMessageBox.h"
#include "Dialog/mainui_privacyDlg.h"
#include "FileCheckThread.h"
#include "IPCThread.h"
#include "NorvaneAppManager.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"
#include "QMyGlobalApplication.h"
#include "SchemeUrl.h"
#include "SystemInfoLog.h"
#include "ThreadAppLog.h"
#include "ZELScreenMod2.h"
#include "ZelMeetingDLL.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QMetaType>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <memory>

#include <sys/stat.h>

namespace AppStartup {

namespace {

// What the user must know even when no one reads the log: the terminal and
// the log both get it.
void tellUser(const QString& text)
{
    std::fprintf(stderr, "QZelMeeting: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
    qWarning().noquote() << "[APP]" + text;
}

} // namespace

int decideStartType(int argc, char** argv)
{
    if (argc != 3 || !argv || !argv[1])
        return NormalStart;
    if (std::strcmp(argv[1], "-ZelChat Start") == 0)
        return ChatStart;
    if (std::strcmp(argv[1], "-ZelChat Join") == 0)
        return ChatJoin;
    return NormalStart;
}

bool isRefusedAutoStart(int argc, char** argv, bool autoStartupOn)
{
    return argc == 2 && argv && argv[1] && std::strcmp(argv[1], "AutoStart") == 0 && !autoStartupOn;
}

QString argumentForLog(int argc, char** argv, int i, const QString& text, const QStringList& knownSecrets)
{
    if (i == 2 && decideStartType(argc, argv) != NormalStart)
        return LogMask::secret(text);
    // A link the desktop hands over is masked as the channel masks it.
    return SchemeUrl::maskForLog(text, knownSecrets);
}

QString decodeChatData(const QByteArray& base64)
{
    QByteArray bytes = QByteArray::fromBase64(base64);
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return QString::fromUtf8(bytes);
}

QString chatDataProblem(int startType, const QString& info)
{
    if (info.isEmpty())
        return QStringLiteral("it is empty or not Base64 text");
    Json::Value root;
    QString why;
    if (!JsonText::parseObject(JsonText::Kind::ChatApp, info, root, &why))
        return QStringLiteral("it cannot be read: %1").arg(why);
    if (startType == ChatJoin && !(root["roomid"].isString() && !root["roomid"].asString().empty()))
        return QStringLiteral("it names no meeting (\"roomid\")");
    return QString();
}

void applyChatData(int startType, int argc, char** argv)
{
    CGlobal& g = CGlobal::Instance();
    if (startType == ChatStart) {
        const QString info = decodeChatData(QByteArray::fromStdString(g.getZelChatStartParam()));
        // The start data carries the chat application's log-in: not for the log.
        qInfo().noquote() << "ZelChat Start, info:" << LogMask::maskText(info);
        if (const QString why = chatDataProblem(startType, info); !why.isEmpty())
            tellUser(QStringLiteral("the chat application's start data cannot be used (%1).").arg(why));
        g.parseZelchatStartData(info.toStdString());
    } else if (startType == ChatJoin) {
        qInfo("ZelChat Join");
        const QByteArray data = argc > 2 && argv[2] ? QString::fromLatin1(argv[2]).toLatin1() : QByteArray();
        const QString info = decodeChatData(data);
        qInfo().noquote() << "ZelChat Join, info:" << LogMask::maskText(info);
        if (const QString why = chatDataProblem(startType, info); !why.isEmpty())
            tellUser(QStringLiteral("the chat application's join data cannot be used (%1).").arg(why));
        g.parseZelchatJoinData(info.toStdString());
    }
}

bool ensurePrivacyConsent(int startType)
{
    if (IsAcceptedPrivacy())
        return true;
    if (startType == ChatStart || startType == ChatJoin) {
        UpdateAcceptedPrivacy(true);
    } else if (qEnvironmentVariable(kAcceptPrivacyVariable) == QLatin1String("1")) {
        // Runs where no one can see the dialog (a virtual display) answer it
        // by this setting; that it was not the user is said, not hidden.
        UpdateAcceptedPrivacy(true);
        tellUser(QStringLiteral("the privacy policy and service agreement were accepted by the setting %1=1, "
                                "not in the consent dialog")
                     .arg(QLatin1String(kAcceptPrivacyVariable)));
    } else {
        mainui_privacyDlg dlg(nullptr);
        dlg.setWindowModality(Qt::WindowModal);
        if (ModalRunner::exec(&dlg) == 1) {
            UpdateAcceptedPrivacy(true);
        } else {
            UpdateAcceptedPrivacy(false);
            QGlobalData::AppHandleExit();
            return false;
        }
    }
    CGlobal::Instance().SetSignalSysCfgLastVersion(0);
    return true;
}

namespace {
// Text width of the message box's line.
constexpr int kMessagePathWidth = 320;

// Not modal: start-up goes on, and a run nobody watches is not held up.
void showFolderBox(const QString& head, const QString& root)
{
    auto* box = new MainUIMessageBox(QString());
    // The box is narrow: a long path keeps its start and its end.
    const QString shownPath = box->fontMetrics().elidedText(root, Qt::ElideMiddle, kMessagePathWidth);
    box->setMessage(QStringLiteral("%1\n%2\n本次运行不会保存设置、账号和日志。").arg(head, shownPath));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->showCancel(false);
    box->show();
}

// The folder this run uses in place of another user's; removed at exit.
std::unique_ptr<QTemporaryDir>& scratchFolder()
{
    static std::unique_ptr<QTemporaryDir> folder;
    return folder;
}
} // namespace

void keepNewFilesPrivate()
{
    ::umask(S_IRWXG | S_IRWXO);
}

QString leaveForeignUserData()
{
    // Those of runs that were killed before they could remove theirs.
    ScratchFolders::reclaimStale();
    const QString root = CGlobal::Instance().GetUserDataPath();
    if (!UserDataFolder::isOtherUsers(root))
        return QString();
    auto scratch = std::make_unique<QTemporaryDir>(ScratchFolders::templateFor(QCoreApplication::applicationPid()));
    if (!scratch->isValid())
        return root;
    qputenv("ZELMEETING_USER_DATA_DIR", QFile::encodeName(scratch->path()));
    scratchFolder() = std::move(scratch);
    // Its destructor would never run: every way out ends in a kill or right
    // after the last steps. The log writes into it, so logging stops first.
    ProcessExit::addLastStep([] {
        ThreadAppLog::UninstallLogHandle();
        scratchFolder().reset();
    });
    CGlobal::Instance(true); // what was read from the other user's folder is not kept
    return root;
}

void tellForeignUserData(const QString& root)
{
    tellUser(QStringLiteral("the user-data folder %1 belongs to another user and is not used; this run saves no "
                            "settings, accounts or logs. Set ZELMEETING_USER_DATA_DIR to a folder of your own.")
                 .arg(root));
    showFolderBox(QStringLiteral("用户数据文件夹属于其他用户，未使用："), root);
}

bool checkUserDataFolder(const QString& root)
{
    const UserDataFolder::Problem problem = UserDataFolder::check(root);
    if (problem.isNull()) {
        // Logs and saved accounts are read by nobody else.
        const UserDataFolder::Privacy privacy = UserDataFolder::keepPrivate(root);
        if (!privacy.refusedBecause.isEmpty())
            tellUser(QStringLiteral("the user-data folder %1 is left as it is (%2): other users may be able to read "
                                    "its logs and saved accounts. Set ZELMEETING_USER_DATA_DIR to a folder of "
                                    "your own.")
                         .arg(root, privacy.refusedBecause));
        else if (privacy.narrowed > 0)
            qInfo() << "[APP]user data closed to other users, entries:" << privacy.narrowed;
        if (privacy.removed > 0)
            qWarning() << "[APP]entries of other users removed from the user data:" << privacy.removed;
        for (const QString& entry : privacy.notRemoved)
            qWarning().noquote() << "[APP]entry of another user left in the user data, it cannot be removed:" << entry;
        return true;
    }
    const QString why = problem.folder == root ? problem.reason : problem.folder + QStringLiteral(": ") + problem.reason;
    tellUser(QStringLiteral("the user-data folder %1 cannot be written (%2); this run saves no settings, "
                            "accounts or logs. Set ZELMEETING_USER_DATA_DIR to a folder that can be written.")
                 .arg(root, why));
    showFolderBox(QStringLiteral("用户数据文件夹无法写入："), root);
    return false;
}

QStringList checkSettingsFiles(const QString& root)
{
    QStringList reported;
    const QDir folder(root + QStringLiteral("/user_data"));
    const QFileInfoList entries = folder.entryInfoList({QStringLiteral("*.ini")},
                                                       QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString path = entry.filePath();
        const QString why = IniFileCheck::problemOf(path);
        if (why.isEmpty())
            continue;
        reported << path;
        if (entry.isDir() && !entry.isSymLink()) {
            if (QDir().rmdir(path)) {
                tellUser(QStringLiteral("the settings file %1 was an empty folder; it was removed, so that the "
                                        "settings can be saved there again.")
                             .arg(path));
            } else {
                tellUser(QStringLiteral("the settings file %1 is a folder, not a file: what would be saved there "
                                        "(the privacy consent among it) is lost at every start. Move the folder away.")
                             .arg(path));
            }
            continue;
        }
        const QString kept = path + QStringLiteral(".damaged");
        QFile::remove(kept);
        const bool copied = QFile::copy(path, kept);
        tellUser(QStringLiteral("the settings file %1 is damaged (%2); what can be read of it is used%3.")
                     .arg(path, why,
                          copied ? QStringLiteral(", and the file as it was is kept as %1").arg(kept)
                                 : QStringLiteral(", the rest is lost when it is next saved")));
    }
    return reported;
}

void stopBySignal(int signalNumber)
{
    qInfo() << "[APP]stop requested by signal" << signalNumber;
    QGlobalData::Instance().m_bExitAPP = true;   // the room's close then ends the program
    if (MeetingRoomDialog* room = MeetingController::Instance()->GetMeetingRoomDialogPtr()) {
        room->on_ExitMeeting(MEETING_END_LEAVE);
        return;
    }
    QGlobalData::AppHandleExit();
}

} // namespace AppStartup

namespace {

// How long a later instance waits for the first one to take its request.
constexpr int kHandOverMs = 3000;

// The first instance: the manager, the channel's server and its signals.
void becomeFirstInstance(QGlobalData& hub, const QString& schemeUrl)
{
    if (!hub.m_pAppManager) {
        hub.m_pAppManager = new NorvaneAppManager(nullptr);
        hub.m_pAppManager->norvaneStart();
    }
    IPCThread* channel = hub.m_pIPCThread;
    channel->CreateServer();
    NorvaneAppManager* manager = hub.m_pAppManager;
    QObject::connect(channel, &IPCThread::sigInvite, manager, &NorvaneAppManager::OnInvite);
    QObject::connect(channel, &IPCThread::sigRaiseApp, manager, &NorvaneAppManager::OnRaiseApp);
    QObject::connect(channel, &IPCThread::sigLCStartApp, manager, &NorvaneAppManager::slotLCStartApp);
    qInfo("[APP]Application started successfully.");
    // A URL on the command line takes the road of a file-open event.
    if (!schemeUrl.isEmpty())
        channel->SendSchemeStartApp(schemeUrl);
}

} // namespace

bool IsZelMeetingProcessExist(const QString& roomId, const QString& roomPwd)
{
    qInfo("enter");
    // Before anything is logged or saved: nothing goes into another user's folder.
    const QString foreignUserData = AppStartup::leaveForeignUserData();

    QGlobalData& hub = QGlobalData::Instance();
    if (!hub.m_pIPCThread)
        hub.m_pIPCThread = new IPCThread;
    IPCThread* channel = hub.m_pIPCThread;
    const QString schemeUrl = SchemeUrl::fromArguments(QCoreApplication::arguments());
    if (!channel->isServerRun()) {
        becomeFirstInstance(hub, schemeUrl);
        return false;
    }
    // No channel can be had (the runtime folder is unfit): this start runs
    // on its own, and says so.
    if (!channel->unusableBecause().isEmpty()) {
        AppStartup::tellUser(QStringLiteral("the single-instance channel cannot be used (%1); nothing is handed to "
                                            "another instance. This start runs on its own.")
                                 .arg(channel->unusableBecause()));
        channel->RunOnOwn();
        becomeFirstInstance(hub, schemeUrl);
        return false;
    }

    if (!schemeUrl.isEmpty()) {
        channel->SendSchemeStartApp(schemeUrl);
        qInfo().noquote() << "[APP]send scheme:" << SchemeUrl::maskForLog(schemeUrl);
    } else if (CGlobal::Instance().m_bIsInvite) {
        // Encoded, so that "&" or "=" in the password reaches the other side whole.
        const QString url = SchemeUrl::buildLumoInvite(roomId, roomPwd);
        channel->SendSchemeStartApp(url);
        qInfo().noquote() << "[APP]send invite qstrSchemeLumoMeeting:" << SchemeUrl::maskForLog(url, {roomPwd});
    } else {
        channel->SendRaise();
    }
    const qint64 pid = QCoreApplication::applicationPid();
    const bool running = PlatformOperateMac::Get()->IsZelMeetingRuning(pid);
    qInfo().noquote() << "[APP]pid:" << pid << ",bRet:" << (running ? "true" : "false");
    if (running) {
        // The request must have reached the running instance before this one ends.
        const QString request = !schemeUrl.isEmpty()              ? QStringLiteral("the link")
                                : CGlobal::Instance().m_bIsInvite ? QStringLiteral("the invitation")
                                                                  : QStringLiteral("the request");
        if (channel->WaitSent(kHandOverMs)) {
            AppStartup::tellUser(QStringLiteral("the client is already running; it took %1 and comes to the front. "
                                                "This start ends here.")
                                     .arg(request));
        } else if (channel->handOverFailed()) {
            AppStartup::tellUser(QStringLiteral("the client is already running, but %1 could not be handed to it "
                                                "(the log says why), so it was not brought to the front. "
                                                "This start ends here.")
                                     .arg(request));
        } else {
            AppStartup::tellUser(QStringLiteral("the client is already running but did not take %1 within %2 s "
                                                "(it may be busy or hanging), so it was not brought to the front. "
                                                "This start ends here.")
                                     .arg(request)
                                     .arg(kHandOverMs / 1000));
        }
        return true;
    }

    // The socket is held, but by no running instance: end stale ones of this
    // user (exact executable name, never this process), then take it over.
    const QString exeName = StaleInstances::executableName();
    const QList<qint64> stale = StaleInstances::find(exeName, pid);
    qInfo().noquote() << "[APP]stale instances:" << stale;
    if (StaleInstances::killAll(stale, exeName, pid) > 0)
        QThread::sleep(1);
    channel->isServerRun();
    // A URL or invitation sent above is still deferred: once this process
    // listens it is parsed here.
    becomeFirstInstance(hub, QString());
    return false;
}

namespace {

int runApplication(int argc, char* argv[])
{
    qputenv("QT_MAC_WANTS_LAYER", "1");
    installAppWindows();
    QMyGlobalApplication app(argc, argv);
    FirstWindowReport::installIfAsked();

    // Before anything is logged or saved: nothing goes into another user's folder.
    const QString foreignUserData = AppStartup::leaveForeignUserData();

    QGlobalData& hub = QGlobalData::Instance();
    if (!hub.m_pIPCThread)
        hub.m_pIPCThread = new IPCThread;

    CGlobal::m_startType = 0;
    const int startType = AppStartup::decideStartType(argc, argv);
    CGlobal::m_startType = startType;
    CGlobal& g = CGlobal::Instance();
    if (startType != AppStartup::NormalStart)
        g.SetDeviceType(50);

    if (startType == AppStartup::NormalStart && g.m_bIsZelChatMeeting) {
        qInfo("[APP]ZelChatMeeting is not allowed to start by double click");
        return 0;
    }

    QGlobalFunc::SetNewSkin(startType != AppStartup::NormalStart);
    ThreadAppLog::GetInstance();
    ThreadAppLog::InstallLogHandle();
    gInitScreenLibrary(g.GetUserDataPath().toUtf8().constData());
    globalLogSystemInformation();
    globalDisplayGraphicsInfo();
    globalStartCatchCrash();
    // The upload check prunes the crash files only in a start of the client's
    // own: every start does it once, after the last crash was handed over.
    QMyGlobalApplication::DelCrashFile();
    CZelSignalHelper::GetInstance();

    setUpInterface();

    app.parseCmdParam(argc, argv);
    qInfo().noquote() << "[APP]main threadid:" << QThread::currentThreadId();
    QApplication::setApplicationName(g.GetAppName());
    // The desktop entry names the program to the desktop (and to the
    // permission scripts), whatever the product's display name.
    QGuiApplication::setDesktopFileName(QStringLiteral("QZelMeeting"));
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
    QGuiApplication::setQuitOnLastWindowClosed(false);
    qRegisterMetaType<uintptr_t>("uintptr_t");
    qRegisterMetaType<uintptr_t>("uintptr_t&");

    QString args;
    for (int i = 0; i < argc; ++i)
        args += AppStartup::argumentForLog(argc, argv, i, QString::fromUtf8(argv[i]), {g.m_qstrRoomPwd});
    qInfo().noquote() << "[APP]:" << QStringLiteral("Application start: %1, %2").arg(argc).arg(args)
                      << "isInvate:" << (g.m_bIsInvite ? "true" : "false") << ",roomid:"
                      << QString::fromStdString(g.m_strRoomID) << ",roomPwd:" << LogMask::secret(g.m_qstrRoomPwd);

    if (AppStartup::isRefusedAutoStart(argc, argv, g.m_bAutoStartup)) {
        QGlobalData::AppHandleExit();
        return 0;
    }
    if (!foreignUserData.isEmpty())
        AppStartup::tellForeignUserData(foreignUserData);
    AppStartup::checkUserDataFolder(g.GetUserDataPath());
    AppStartup::checkSettingsFiles(g.GetUserDataPath());
    AppStartup::applyChatData(startType, argc, argv);
    if (!AppStartup::ensurePrivacyConsent(startType))
        return 0;

    // The application style sheet is set before the manager builds its
    // windows: set after them it re-polishes every widget (and re-parses each
    // one's own sheet) before the first window can be painted. Nothing is
    // painted in between, so the windows look the same.
    app.setStyleSheet(QStringLiteral("QPushButton, QCheckBox { outline: none }"));

    const QString roomId = QString::fromStdString(g.m_strRoomID);
    if (IsZelMeetingProcessExist(roomId, g.m_qstrRoomPwd)) {
        qInfo().noquote() << "[APP]Process Already Exist, qstrRoomID:" << roomId
                          << "qstrRoomPwd:" << LogMask::secret(g.m_qstrRoomPwd);
        return 0;
    }

    // Ctrl+C and a service manager's stop end the program by its own way out.
    StopSignals stopSignals;
    QObject::connect(&stopSignals, &StopSignals::stopRequested, &app, &AppStartup::stopBySignal);

    FileCheckThread fileCheck(nullptr);
    fileCheck.start();
    MeetingController::Instance()->ReportAppStartEvent();
    app.exec();

    qInfo("[APP]end main");
    if (fileCheck.isRunning())
        fileCheck.terminate();
    fileCheck.wait();
    return 0;
}

} // namespace

int zelMain(int argc, char* argv[])
{
    AppStartup::keepNewFilesPrivate();
    const int result = runApplication(argc, argv);
    // A join name saved just before the end (a partner launch) is written, not lost.
    if (!QGlobalFunc::WaitJoinMeetingNameSaved(2000))
        qWarning("[APP]the join name was not saved in time");
    // Likewise the version file's last values; its writers use the library's
    // settings object, which goes with the process's static objects.
    if (!ReportIniWriter::waitIdle(2000))
        qWarning("[APP]the version file was not written in time");
    // The System V objects would outlive the process: removed on this road
    // as on the kill's.
    ProcessExit::runLastSteps();
    // Every way out passes here, after the application object has gone: the
    // writer thread would lose the last lines with the process (a later
    // instance's hand-over and its result, a refusal).
    ThreadAppLog::Flush();
    return result;
}
