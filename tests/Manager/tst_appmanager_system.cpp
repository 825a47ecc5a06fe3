// The application manager's system figures, the process list of chat
// starts and the feedback settings.
#include "../Controller/ControllerTestSupport.h"

#include "NorvaneAppManager.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>

#include <unistd.h>

using namespace ControllerTest;

namespace {

// A stand-in /proc with the files the platform helper reads.
class FakeProc {
public:
    // Makes the "self" directory up front, since opening a file for writing does not create its
    // parent. Only after that is the platform helper pointed at the new root.
    FakeProc()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("self"));
        ZelSim::setProcRoot(m_dir.path());
    }
    // The root is handed back before m_dir goes, because members are destroyed after the
    // destructor's body; the helper is never left pointing at a deleted directory.
    ~FakeProc() { ZelSim::setProcRoot({}); }
    // Replaces the whole file, so a test can take a second sample by writing again. A failed
    // QVERIFY here marks the test as failed but returns only from this method, not from the test.
    void write(const QString& name, const QByteArray& content)
    {
        QFile f(m_dir.path() + QLatin1Char('/') + name);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    void remove(const QString& name) { QFile::remove(m_dir.path() + QLatin1Char('/') + name); }
    // Both values are in kB, while the figures checked later are in MB. MemFree stays at a fixed
    // 1000 kB so that it cannot pass for MemAvailable: with 16303412 kB in all and 8151706
    // available, used memory is 7960 MB, but counting from MemFree would give 15920.
    void memory(qint64 totalKb, qint64 availableKb)
    {
        write(QStringLiteral("meminfo"), QStringLiteral("MemTotal:       %1 kB\nMemFree:         1000 kB\n"
                                                        "MemAvailable:   %2 kB\n")
                                             .arg(totalKb)
                                             .arg(availableKb)
                                             .toLatin1());
    }
    // The values are running totals in ticks, so load comes from the difference between two calls.
    // The cpu0 line holds other numbers than the summary line, so reading the wrong one would show
    // in the result.
    void cpu(quint64 user, quint64 system, quint64 idle)
    {
        write(QStringLiteral("stat"),
              QStringLiteral("cpu  %1 0 %2 %3 0 0 0 0 0 0\ncpu0 1 0 1 1 0 0 0 0 0 0\n").arg(user).arg(system).arg(idle).toLatin1());
    }
    // The process has used the given seconds of every processor over 40 s.
    void self(qint64 rssKb, qint64 cpuSecondsPerCore)
    {
        // Scaled by the tick rate and the number of online processors, so the percentage expected
        // is the same on any machine: 10 s on each processor within 40 s is 25.
        const long ticks = sysconf(_SC_CLK_TCK) * sysconf(_SC_NPROCESSORS_ONLN) * cpuSecondsPerCore;
        // A command name with blanks and brackets, as a renamed program may have.
        write(QStringLiteral("self/stat"),
              QStringLiteral("4321 (QZel Meeting (x)) S 1 1 1 0 -1 0 0 0 0 0 %1 0 0 0 20 0 9 0 0 1000 100\n")
                  .arg(ticks)
                  .toLatin1());
        // Together with the start time of 0 in self/stat this makes the process 40 s old.
        write(QStringLiteral("uptime"), "40.00 100.00\n");
        write(QStringLiteral("self/status"), QStringLiteral("Name:\tQZelMeeting\nVmRSS:\t  %1 kB\n").arg(rssKb).toLatin1());
    }

private:
    QTemporaryDir m_dir;
};

// A reference to the process-wide figures that the manager fills, so tests can both preset and
// read them.
stQosStatistic& qos() { return QGlobalData::Instance().m_stQosStatistic; }

// Gives all five figures one value, which lets a test tell a figure that was written from one left
// alone.
void setFigures(int value)
{
    qos().iCpuTotalUsage = value;
    qos().iCpuSelfUsage = value;
    qos().iMemTotal = value;
    qos().iMemSysUsed = value;
    qos().iMemSelf = value;
}

} // namespace

// Each test prepares its /proc files and start type first and then calls makeManager(), because
// the manager's constructor already takes a sample and picks its timer interval. cleanup() deletes
// the manager, also after a failed check has left the test early.
class TestAppManagerSystem : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void ordinaryStartFillsTheFigures();
    void unreadableOrGarbledProcFiles_data();
    void unreadableOrGarbledProcFiles();
    void chatStartLogsTheProcessList();
    void feedbackSettingsGoThroughTheLibrary();

private:
    NorvaneAppManager* makeManager();

    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    NorvaneAppManager* m_manager = nullptr;
    int m_exits = 0;
};

void TestAppManagerSystem::initTestCase()
{
    m_data = startControllerTests(&m_exits);
}

void TestAppManagerSystem::cleanupTestCase()
{
    ProcessExit::setHook({});
    m_data.reset();
}

void TestAppManagerSystem::init()
{
    freshState("demo", false);
    CGlobal::m_startType = 0;
    // A new platform helper: no processor sample from an earlier test.
    delete PlatformOperateMac::s_pInst;
    // This is a static member, so deleting the helper does not reset it; 100 stands for a fully
    // idle machine.
    PlatformOperateMac::s_iCPUIdleUsage = 100;
    // No real figure is negative, so a later -7 means that nothing has written it.
    setFigures(-7);
}

void TestAppManagerSystem::cleanup()
{
    // The global pointer is cleared first, so nobody can reach the manager through it during its
    // destruction.
    QGlobalData::Instance().m_pAppManager = nullptr;
    delete m_manager;
    // Without this, a next test that ends before makeManager() would have cleanup() delete the
    // same object twice.
    m_manager = nullptr;
    CGlobal::m_startType = 0;
}

NorvaneAppManager* TestAppManagerSystem::makeManager()
{
    m_manager = new NorvaneAppManager(nullptr);
    QGlobalData::Instance().m_pAppManager = m_manager;
    return m_manager;
}

// At construction every figure is filled; later samples change all but the
// machine's memory.
void TestAppManagerSystem::ordinaryStartFillsTheFigures()
{
    FakeProc proc;
    proc.memory(16303412, 8151706);   // 15.5 GB, half of it available
    proc.cpu(100, 100, 800);
    proc.self(204800, 10);

    makeManager();
    QCOMPARE(m_manager->m_pMonitorTimer->interval(), 30000);
    QVERIFY(m_manager->m_pMonitorTimer->isActive());
    QCOMPARE(qos().iMemTotal, 16 * 1024);
    QCOMPARE(qos().iMemSysUsed, (16303412 - 8151706) / 1024);
    QCOMPARE(qos().iMemSelf, 200);
    QCOMPARE(qos().iCpuSelfUsage, 25);
    QCOMPARE(qos().iCpuTotalUsage, 0);   // one processor sample is no figure yet

    proc.memory(33554432, 30000000);
    proc.cpu(200, 200, 1400);   // 800 more ticks, 600 of them idle
    proc.self(409600, 20);
    m_manager->GetCPUAndMemInfo();
    // The files now say 32 GB, yet the first value stays: a known total is not replaced.
    QCOMPARE(qos().iMemTotal, 16 * 1024);
    QCOMPARE(qos().iMemSysUsed, (33554432 - 30000000) / 1024);
    QCOMPARE(qos().iMemSelf, 400);
    QCOMPARE(qos().iCpuSelfUsage, 50);
    // 200 of the 800 new ticks were busy, which is 25 percent.
    QCOMPARE(qos().iCpuTotalUsage, 25);
}

void TestAppManagerSystem::unreadableOrGarbledProcFiles_data()
{
    QTest::addColumn<QByteArray>("meminfo");   // "-" missing
    QTest::addColumn<QByteArray>("stat");
    QTest::addColumn<QByteArray>("selfStat");
    QTest::addColumn<QByteArray>("status");
    // Whether a "cannot read" line is expected in the log: only for files that are missing, not
    // for those that open but make no sense.
    QTest::addColumn<bool>("logged");

    QTest::newRow("missing files") << QByteArray("-") << QByteArray("-") << QByteArray("-") << QByteArray("-") << true;
    QTest::newRow("garbled files") << QByteArray("MemTotal: lots kB\nMemAvailable: -5 kB\n")
                                   << QByteArray("cpu a b c d e\n") << QByteArray("4321 (x S 1")
                                   << QByteArray("VmRSS:\n") << false;
    QTest::newRow("empty files") << QByteArray() << QByteArray() << QByteArray() << QByteArray() << false;
    // The lengths are given because a zero byte would otherwise end the array early.
    QTest::newRow("binary noise") << QByteArray("\0\xff\xfe:\n\n", 6) << QByteArray("\xff\0cpu", 5)
                                  << QByteArray(")") << QByteArray("\0", 1) << false;
}

// Figures that cannot be read are 0 (the machine's memory keeps its value);
// the program goes on.
void TestAppManagerSystem::unreadableOrGarbledProcFiles()
{
    QFETCH(QByteArray, meminfo);
    QFETCH(QByteArray, stat);
    QFETCH(QByteArray, selfStat);
    QFETCH(QByteArray, status);
    QFETCH(bool, logged);
    FakeProc proc;
    const auto put = [&proc](const QString& name, const QByteArray& content) {
        if (content != "-")
            proc.write(name, content);
    };
    put(QStringLiteral("meminfo"), meminfo);
    put(QStringLiteral("stat"), stat);
    put(QStringLiteral("self/stat"), selfStat);
    put(QStringLiteral("self/status"), status);
    // In the rows where the files exist, uptime is valid too, so a usage of 0 comes from the bad
    // self/stat alone.
    if (!logged)
        proc.write(QStringLiteral("uptime"), "40.00 100.00\n");
    // Has to exist before the manager, whose constructor already reads the files and logs.
    LogCapture log;

    makeManager();
    // With a second sample taken, a processor load of 0 can no longer be put down to having just
    // one.
    m_manager->GetCPUAndMemInfo();

    QCOMPARE(qos().iMemTotal, -7);
    QCOMPARE(qos().iMemSysUsed, 0);
    QCOMPARE(qos().iMemSelf, 0);
    QCOMPARE(qos().iCpuSelfUsage, 0);
    QCOMPARE(qos().iCpuTotalUsage, 0);
    QCOMPARE(log.contains(QStringLiteral("[SDK]cannot read")), logged);
    QVERIFY(log.contains(QStringLiteral("physical memory unknown, kept")));

    // Once readable, the machine's memory is taken after all.
    proc.memory(8388608, 4194304);
    m_manager->GetCPUAndMemInfo();
    QCOMPARE(qos().iMemTotal, 8 * 1024);
}

// Started by the chat application: no figures, the process list every minute.
void TestAppManagerSystem::chatStartLogsTheProcessList()
{
    // Set before the manager is made, since the constructor chooses between figures and process
    // list by it.
    CGlobal::m_startType = 1;
    LogCapture log;
    makeManager();
    QCOMPARE(m_manager->m_pMonitorTimer->interval(), 60000);
    QVERIFY(m_manager->m_pMonitorTimer->isActive());
    QVERIFY(!log.contains(QStringLiteral("kestrove cpu and memory")));

    // Shortens the minute to 20 ms; the wait below then covers a real run of the command.
    m_manager->m_pMonitorTimer->start(20);
    QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("[APP]cmd top finish. exitCode: 0 ,exitStatus: NormalExit")), TestWaits::kHangMs);
    m_manager->m_pMonitorTimer->stop();
    QVERIFY(log.contains(QStringLiteral("cmd top begin")));
    const QStringList lines = log.lines();
    const int finish = lines.indexOf(QRegularExpression(QStringLiteral("^\\[APP\\]cmd top finish.*")));
    // Covers a missing line (-1) as well as the three entries before it that are read next.
    QVERIFY(finish >= 3);
    // An empty line, the list (header first, at most 30 processes), an empty line.
    QCOMPARE(lines.at(finish - 1), QString());
    QCOMPARE(lines.at(finish - 3), QString());
    // The whole list is a single log entry with line breaks inside, hence the split.
    const QStringList list = lines.at(finish - 2).split(QLatin1Char('\n'));
    QVERIFY2(list.first().contains(QLatin1String("PID")), qPrintable(list.first()));
    // One header and up to 30 processes.
    QVERIFY(list.size() <= 31);
    // The figures stay as they were.
    QCOMPARE(qos().iMemTotal, -7);
    QCOMPARE(qos().iCpuSelfUsage, -7);
    QCOMPARE(qos().iMemSelf, -7);
}

void TestAppManagerSystem::feedbackSettingsGoThroughTheLibrary()
{
    makeManager();
    // Drops the calls made while the manager was built, so lastCall() below finds those of the
    // signals.
    ZelSim::clearJournal();
    const QString issues = QStringLiteral("声音卡顿;画面模糊");

    emit CGlobal::Instance().notifySetFeedBackConfig(QStringLiteral("feedback_issues"), issues);
    QCOMPARE(ZelSim::lastCall(QStringLiteral("DataManager::SetConfig")).args,
             (QVariantList{QStringLiteral("feedback_issues"), issues}));

    emit CGlobal::Instance().notifyGetFeedBackConfig();
    QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelSignalHelper::SetFeedConfig")).args, QVariantList{issues});

    // Only "feedback_issues" is handed back.
    emit CGlobal::Instance().notifySetFeedBackConfig(QStringLiteral("other"), QStringLiteral("x"));
    // The value "x" stored under the other key must not take the place of the issues in the
    // answer.
    emit CGlobal::Instance().notifyGetFeedBackConfig();
    QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelSignalHelper::SetFeedConfig")).args, QVariantList{issues});
}

ZEL_TEST_MAIN(TestAppManagerSystem)
#include "tst_appmanager_system.moc"
