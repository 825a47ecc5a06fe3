// The program entry's ways out, each in a process of its own (this executable
// started again with kChildSwitch): the lines logged last are in the log file
// when the process ends, and the chat application's data never is.
#include "TestSupport.h"

#include "AppStartup.h"
#include "Common/ModalRunner.h"
#include "Common/IpcEndpoints.h"
#include "Common/StaleInstances.h"
#include "Common/utility.h"
#include "IPCThread.h"
#include "ThreadCallSignalSDK.h"
#include "ZelChatComm/ProcessHelper.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>

#include <cstdio>
#include <vector>

#include <sys/sem.h>
#include <unistd.h>

namespace {

const char kChildSwitch[] = "--zelmain-child";
// What the child's surroundings answer: "running" (another instance runs),
// "refuseConsent" (the consent dialog is refused).
const char kScriptVariable[] = "ZEL_APPEXIT_SCRIPT";
// The child's exit code when it could not make the semaphore set it is to leave.
const int kNoSemaphoreSet = 71;

// The semaphore keys of the children of this test process.
int semaphoreKeyBase() { return 0x5B000000 + (::getpid() % 0xFFFFF) * 2; }

// The program entry with the arguments after the switch. Ends the process
// as soon as the entry returns, without the exit's clean-up: only what the
// entry itself wrote can be in the file.
int runChild(int argc, char** argv)
{
    QStandardPaths::setTestModeEnabled(true);
    ThreadCallSignalSDK::SetPeriodicUploadCheck(false);
    // Whatever runs on this machine, the child ends none of it.
    StaleInstances::setKillHook([](qint64) {});
    const QByteArray script = qgetenv(kScriptVariable);
    if (script.contains("running"))
        ZelSim::setResult(QStringLiteral("PlatformOperateMac::IsZelMeetingRuning"), 1);
    if (script.contains("refuseConsent"))
        ModalRunner::setAnswerer([](QDialog*) { return 0; });
    if (script.contains("helper")) {
        // The chat link's semaphore sets, as a chat start makes them.
        CProcessHelper::Instance();
        if (::semget(key_t(IpcEndpoints::semaphoreKeySend()), 0, 0) < 0)
            _exit(kNoSemaphoreSet);
    }

    std::vector<char*> args{argv[0]};
    for (int i = 2; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    const int result = zelMain(int(args.size()) - 1, args.data());
    std::fflush(nullptr);
    _exit(result);
}

// Every daily file of the folder, oldest first.
QString logText(const QString& userData)
{
    QDir dir(userData + QStringLiteral("/log"));
    QString all;
    for (const QString& name : dir.entryList({QStringLiteral("ZelMeeting_*.txt")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            all += QString::fromLocal8Bit(f.readAll());
    }
    return all;
}

} // namespace

class TstAppExit : public QObject {
    Q_OBJECT

    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    // The running instance: it listens on the channel.
    std::unique_ptr<IPCThread> m_first;

private slots:
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        m_first = std::make_unique<IPCThread>();
        QVERIFY(!m_first->isServerRun());
        m_first->CreateServer();
    }
    void cleanup()
    {
        m_first.reset();
        m_data.reset();
    }

    void lastLinesReachTheLogFile_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("consent");
        // Parts of lines that must be in the file, in this order.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("request"); // what the running instance receives
        QTest::addColumn<QStringList>("secrets");

        const QString start = QString::fromLatin1(
            QByteArray(R"({"pwd":"Chat-pw-31","login":"Chat-login-53","scope":2,"open_id":"o7"})").toBase64());
        const QString join = QString::fromLatin1(
            QByteArray(R"({"roomid":"123456789","pwd":"Join-pw-37","login":"Join-login-59"})").toBase64());
        const QString exists = QStringLiteral("[APP]Process Already Exist, qstrRoomID:");

        QTest::newRow("another instance runs")
            << QStringList{} << QByteArray("running") << true
            << QStringList{QStringLiteral("lumoraise"), QStringLiteral("i64Ret:"), exists} << "raise" << QStringList{};
        QTest::newRow("invitation to the running instance")
            << QStringList{QStringLiteral("ruzodozad:id=5550123;password=inv-pw-9;")} << QByteArray("running") << true
            << QStringList{QStringLiteral("[APP]send invite"), QStringLiteral("i64Ret:"), exists + QStringLiteral(" 5550123")}
            << "invite" << QStringList{QStringLiteral("inv-pw-9")};
        QTest::newRow("chat start to the running instance")
            << QStringList{QStringLiteral("-ZelChat Start"), start} << QByteArray("running") << false
            << QStringList{QStringLiteral("ZelChat Start, info:"), QStringLiteral("i64Ret:"), exists} << "raise"
            << QStringList{QStringLiteral("Chat-pw-31"), QStringLiteral("Chat-login-53"), start};
        QTest::newRow("chat join to the running instance")
            << QStringList{QStringLiteral("-ZelChat Join"), join} << QByteArray("running") << false
            << QStringList{QStringLiteral("ZelChat Join, info:"), QStringLiteral("123456789"), exists} << "raise"
            << QStringList{QStringLiteral("Join-pw-37"), QStringLiteral("Join-login-59"), join};
        QTest::newRow("consent refused")
            << QStringList{} << QByteArray("refuseConsent") << false
            << QStringList{QStringLiteral("value:false"), QStringLiteral("[APP]AppHandleExit")} << "none" << QStringList{};
        QTest::newRow("auto-start refused")
            << QStringList{QStringLiteral("AutoStart")} << QByteArray() << true
            << QStringList{QStringLiteral("Application start"), QStringLiteral("[APP]AppHandleExit")} << "none"
            << QStringList{};
    }

    void lastLinesReachTheLogFile()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, script);
        QFETCH(bool, consent);
        QFETCH(QStringList, lines);
        QFETCH(QString, request);
        QFETCH(QStringList, secrets);
        UpdateAcceptedPrivacy(consent);
        QSignalSpy raise(m_first.get(), &IPCThread::sigRaiseApp);
        QSignalSpy invite(m_first.get(), &IPCThread::sigInvite);

        QProcess child;
        runProgram(child, script, args);
        if (request != QLatin1String("none")) {
            QCOMPARE(child.exitStatus(), QProcess::NormalExit);
            QCOMPARE(child.exitCode(), 0);
        }

        const QString log = logText(m_data->path());
        int from = 0;
        for (const QString& part : qAsConst(lines)) {
            const int at = log.indexOf(part, from);
            QVERIFY2(at >= 0, qPrintable(QStringLiteral("\"%1\" missing after offset %2 in:\n%3").arg(part).arg(from).arg(log)));
            from = at + part.size();
        }
        for (const QString& secret : qAsConst(secrets))
            QVERIFY2(!log.contains(secret), qPrintable(QStringLiteral("\"%1\" in:\n%2").arg(secret, log)));

        QCOMPARE(raise.count(), request == QLatin1String("raise") ? 1 : 0);
        QCOMPARE(invite.count(), request == QLatin1String("invite") ? 1 : 0);
    }

    // Crash files are pruned at every start, also one by the chat
    // application, where the periodic upload check never runs.
    void everyStartKeepsTheTwoNewestCrashFiles()
    {
        const QString folder = m_data->path() + QStringLiteral("/log");
        QVERIFY(QDir().mkpath(folder));
        const QStringList names{QStringLiteral("QZelMeeting_2020-01-01-000000_1.crash"),
                                QStringLiteral("QZelMeeting_2020-01-02-000000.crash.done"),
                                QStringLiteral("QZelMeeting_2020-01-03-000000_1.crash"),
                                QStringLiteral("QZelMeeting_2020-01-04-000000_1.crash")};
        for (const QString& name : names) {
            QFile f(folder + QLatin1Char('/') + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QString join =
            QString::fromLatin1(QByteArray(R"({"roomid":"123456789","pwd":"p","login":"l"})").toBase64());
        QProcess child;
        runProgram(child, "running", {QStringLiteral("-ZelChat Join"), join});
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(QDir(folder).entryList({QStringLiteral("*.crash*")}, QDir::Files, QDir::Name), names.mid(2));
    }

    // The program's entry returning removes the semaphore sets, as its kill
    // does: nothing of the run stays behind in the system.
    void aReturnFromTheEntryRemovesTheSemaphoreSets()
    {
        UpdateAcceptedPrivacy(true);
        QProcess child;
        runProgram(child, "running helper", {});
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QStringList left;
        for (const int key : {semaphoreKeyBase(), semaphoreKeyBase() + 1}) {
            const int id = ::semget(key_t(key), 0, 0);
            if (id >= 0) {
                left << QString::number(key, 16);
                ::semctl(id, 0, IPC_RMID);
            }
        }
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char(' '))));
    }

private:
    // The program entry in a process of its own, on the test's user data
    // and runtime folder, until it ends.
    void runProgram(QProcess& child, const QByteArray& script, const QStringList& args)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kScriptVariable), QString::fromLatin1(script));
        env.insert(QStringLiteral("ZELMEETING_USER_DATA_DIR"), m_data->path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_data->path() + QStringLiteral("/xdg-config"));
        // The runtime folder (and so the channel's socket) is this process's own.
        env.insert(QStringLiteral("ZELMEETING_SHM_SUFFIX"), QStringLiteral("_appexit_%1").arg(::getpid()));
        env.insert(QStringLiteral("ZELMEETING_SEM_KEY_BASE"), QString::number(semaphoreKeyBase()));
        env.insert(QStringLiteral("ZELMEETING_NO_DESKTOP"), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("ZELMEETING_SCENARIO"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    QStringList{QString::fromStdString(TestRegistry::current()), QString::fromLatin1(kChildSwitch)} + args);
        QVERIFY(child.waitForStarted(60000));
        // The events run meanwhile: the running instance takes the request.
        QTRY_VERIFY_WITH_TIMEOUT(child.state() == QProcess::NotRunning, 120000);
    }
};

namespace {
int runTest(int argc, char* argv[])
{
    if (argc > 1 && qstrcmp(argv[1], kChildSwitch) == 0)
        return runChild(argc, argv);
    TestSupport::prepareProcess("TstAppExit");
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    int rc;
    {
        TstAppExit tc;
        QTEST_SET_MAIN_SOURCE_PATH
        rc = QTest::qExec(&tc, argc, argv);
    }
    TestSupport::finishProcess();
    return rc;
}
} // namespace
ZEL_REGISTER_TEST(runTest)

#include "tst_appexit.moc"
