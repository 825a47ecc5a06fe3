// The journal: on in tests, a ring with a cap, count-only calls.
#include "TestSupport.h"

#include "ZelMeetingDLL.h"

// Drives the call journal with one cheap call, WriteLog, whose argument is a running number, so a
// kept entry shows by its argument which call it was. Most tests set a mode or cap, make calls,
// then compare two views: the entries still held and the per-name count. One test starts a
// separate program instead, since its journal mode is decided by the environment it starts with.
// The helper must exist before writeLog runs, and must be made again after a reset.
class TstZelSimJournal : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

    static void writeLog(int i) { CZelRTCHelper::s_pRtcHelper->WriteLog(std::to_string(i)); }

private slots:
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        // The pointer is not kept here: writeLog goes through s_pRtcHelper, which has to be set
        // before a test makes its first call.
        new CZelRTCHelper;   // the library's helper; a reset deletes it
    }
    void cleanup()
    {
        // Mode and cap survive a reset, so they are put back by hand; otherwise a cap of 50 set by
        // one test would still hold in the next.
        ZelSim::setJournalMode(ZelSim::JournalMode::On);
        ZelSim::setJournalCap(10000);
        m_data.reset();
    }

    void testsKeepTheJournal() { QCOMPARE(ZelSim::journalMode(), ZelSim::JournalMode::On); }

    void theProgramKeepsNoJournalUnlessAsked_data()
    {
        QTest::addColumn<QByteArray>("env");
        QTest::addColumn<QByteArray>("output");
        QTest::newRow("unset") << QByteArray() << QByteArray("off 0");
        QTest::newRow("asked") << QByteArray("1") << QByteArray("on 2");
        // A value that is merely present is not enough: "yes" gives the same output as no variable
        // at all.
        QTest::newRow("other value") << QByteArray("yes") << QByteArray("off 0");
    }

    void theProgramKeepsNoJournalUnlessAsked()
    {
        QFETCH(QByteArray, env);
        QFETCH(QByteArray, output);
        QProcess program;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        // The child starts from a copy of this process's environment, which may itself carry the
        // variable; without the removal the "unset" row would depend on the machine.
        e.remove(QStringLiteral("ZELMEETING_SIM_JOURNAL"));
        if (!env.isEmpty())
            e.insert(QStringLiteral("ZELMEETING_SIM_JOURNAL"), QString::fromLatin1(env));
        program.setProcessEnvironment(e);
        // Keeps anything written to standard error out of the text compared below.
        program.setProcessChannelMode(QProcess::SeparateChannels);
        program.start(QStringLiteral(ZEL_JOURNAL_PROGRAM), QStringList());
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(program.readAllStandardOutput().trimmed(), output);
    }

    void offKeepsNothing()
    {
        ZelSim::setJournalMode(ZelSim::JournalMode::Off);
        writeLog(1);
        QVERIFY(ZelSim::journal().isEmpty());
        // Off drops the count as well as the entry, unlike CountOnly.
        ZEL_COMPARE_CALLS("CZelRTCHelper::WriteLog", 0);
        ZelSim::setJournalMode(ZelSim::JournalMode::On);
        writeLog(2);
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelRTCHelper::WriteLog")).args, QVariantList{QStringLiteral("2")});
    }

    void capDropsTheOldest_data()
    {
        QTest::addColumn<int>("cap");
        QTest::addColumn<int>("calls");
        QTest::addColumn<int>("kept");
        QTest::addColumn<int>("dropped");
        QTest::newRow("under the cap") << 100 << 60 << 60 << 0;
        QTest::newRow("at the cap") << 100 << 100 << 100 << 0;
        // Kept is the smaller of calls and cap, dropped is the rest: 250 calls at a cap of 100
        // keep 100 and drop 150.
        QTest::newRow("over the cap") << 100 << 250 << 100 << 150;
        QTest::newRow("default cap") << 10000 << 10005 << 10000 << 5;
    }

    void capDropsTheOldest()
    {
        QFETCH(int, cap);
        QFETCH(int, calls);
        QFETCH(int, kept);
        QFETCH(int, dropped);
        ZelSim::setJournalCap(cap);
        // Starts from zero entries, counts and drops, so the numbers below come from the loop
        // alone.
        ZelSim::clearJournal();
        for (int i = 0; i < calls; ++i)
            writeLog(i);
        const QList<ZelSim::Call> journal = ZelSim::journal();
        QCOMPARE(journal.size(), kept);
        QCOMPARE(ZelSim::journalDropped(), dropped);
        // Arguments run from 0, so the oldest survivor is calls - kept: with 250 calls and 100
        // kept the journal holds 150 to 249.
        QCOMPARE(journal.first().args, QVariantList{QString::number(calls - kept)});
        QCOMPARE(journal.last().args, QVariantList{QString::number(calls - 1)});
        // Counts include what was dropped.
        ZEL_COMPARE_CALLS("CZelRTCHelper::WriteLog", calls);
        ZelSim::clearJournal();
        QCOMPARE(ZelSim::journalDropped(), 0);
        ZEL_COMPARE_CALLS("CZelRTCHelper::WriteLog", 0);
    }

    void countOnlyCallsAreCountedNotKept()
    {
        ZelSim::setJournalMode(QStringLiteral("CZelRTCHelper::WriteLog"), ZelSim::JournalMode::CountOnly);
        for (int i = 0; i < 500; ++i)
            writeLog(i);
        CZelRTCHelper::s_pRtcHelper->ResetCurMic();
        ZEL_COMPARE_CALLS("CZelRTCHelper::WriteLog", 500);
        QVERIFY(ZelSim::calls(QStringLiteral("CZelRTCHelper::WriteLog")).isEmpty());
        // The mode was set for one name, so another call is still kept in full.
        QCOMPARE(TestSupport::callNames(), QStringList{QStringLiteral("CZelRTCHelper::ResetCurMic")});

        // A call's own mode ends with the reset.
        ZelSim::reset();
        // The reset deleted the helper, and writeLog would otherwise go through a pointer with no
        // helper behind it.
        new CZelRTCHelper;
        writeLog(7);
        QCOMPARE(ZelSim::calls(QStringLiteral("CZelRTCHelper::WriteLog")).size(), 1);
    }

    void oneCallMayBeLeftOut()
    {
        ZelSim::setJournalMode(QStringLiteral("CZelRTCHelper::WriteLog"), ZelSim::JournalMode::Off);
        writeLog(1);
        CZelRTCHelper::s_pRtcHelper->ResetCurMic();
        // Off for a single name also leaves its count at zero, where CountOnly would give 1.
        ZEL_COMPARE_CALLS("CZelRTCHelper::WriteLog", 0);
        QCOMPARE(TestSupport::callNames(), QStringList{QStringLiteral("CZelRTCHelper::ResetCurMic")});
    }

    void modeAndCapOutliveAReset()
    {
        ZelSim::setJournalCap(50);
        ZelSim::reset();
        QCOMPARE(ZelSim::journalCap(), 50);
        QCOMPARE(ZelSim::journalMode(), ZelSim::JournalMode::On);
    }
};

ZEL_TEST_MAIN(TstZelSimJournal)
#include "tst_zelsim_journal.moc"
