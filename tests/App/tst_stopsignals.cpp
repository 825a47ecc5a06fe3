// SIGINT and SIGTERM end the program by its own way out: the meeting left
// first, then the exit; a second signal is no longer caught.
#include "../Controller/ControllerTestSupport.h"

#include "AppStartup.h"
#include "Platform/StopSignals.h"

#include <csignal>

using namespace ControllerTest;

namespace {

// Passing no new action makes sigaction() report the present one without changing it. Default and
// ignored both count as not caught.
bool caught(int sig)
{
    struct sigaction now {};
    ::sigaction(sig, nullptr, &now);
    return now.sa_handler != SIG_DFL && now.sa_handler != SIG_IGN;
}

} // namespace

class TstStopSignals : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;

    // As start-up wires it.
    std::unique_ptr<StopSignals> install()
    {
        // The handlers last as long as this object, so a test has to keep the returned pointer
        // while it raises signals.
        auto stop = std::make_unique<StopSignals>();
        connect(stop.get(), &StopSignals::stopRequested, qApp, &AppStartup::stopBySignal);
        return stop;
    }

private slots:
    void initTestCase() { m_run.begin(); }
    void cleanupTestCase() { m_run.end(); }

    void stopOutsideAMeetingExits_data()
    {
        QTest::addColumn<int>("sig");
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    void stopOutsideAMeetingExits()
    {
        QFETCH(int, sig);
        freshState("demo", true);
        // m_run is shared by the tests of this class, so exits are counted from here.
        const int before = m_run.exits();
        const auto stop = install();
        QVERIFY(stop->isInstalled());
        // Checked before raising: with the default action the signal would end the test process
        // itself.
        QVERIFY(caught(sig));
        ::raise(sig);
        // The exit comes through the event loop after raise() has returned, so it is waited for.
        QTRY_COMPARE(m_run.exits(), before + 1);
        // A stop that hangs can still be forced.
        QVERIFY(!caught(sig));
    }

    void stopInAMeetingLeavesItFirst()
    {
        freshState("demo", true);
        QCOMPARE(controller()->JoinMeeting(QStringLiteral("小明"), QStringLiteral("100000001"), true, true, nullptr), 0);
        QVERIFY(waitForRoomReady());
        const int before = m_run.exits();
        const auto stop = install();
        ::raise(SIGTERM);
        // Order matters: the room goes first, with exactly one leave request, and then the exit is
        // counted.
        QTRY_VERIFY(!room());
        ZEL_COMPARE_CALLS("CZelSignalHelper::LeaveMeetingReq", 1);
        QTRY_COMPARE(m_run.exits(), before + 1);
    }

    void oneAtATime()
    {
        const auto first = install();
        // Made while the first still holds the signals, so it must stay without effect.
        StopSignals second;
        QVERIFY(first->isInstalled());
        QVERIFY(!second.isInstalled());
    }

    // Started with nohup: a hang-up stays ignored.
    void ignoredHangUpStaysIgnored()
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        struct sigaction before {};
        ::sigaction(SIGHUP, &ignore, &before);
        {
            // Goes out of scope before the earlier action is put back, so its clean-up cannot undo
            // that.
            const auto stop = install();
            QVERIFY(stop->isInstalled());
            QVERIFY(!caught(SIGHUP));
            struct sigaction now {};
            ::sigaction(SIGHUP, nullptr, &now);
            // caught() is false for the default action too, so the ignoring is checked by itself.
            QVERIFY(now.sa_handler == SIG_IGN);
        }
        ::sigaction(SIGHUP, &before, nullptr);
    }

    void removedWithTheObject()
    {
        struct sigaction before {};
        ::sigaction(SIGINT, nullptr, &before);
        // Installed and destroyed in one statement; the action must then be the one from before.
        install().reset();
        struct sigaction after {};
        ::sigaction(SIGINT, nullptr, &after);
        QCOMPARE(reinterpret_cast<void*>(after.sa_handler), reinterpret_cast<void*>(before.sa_handler));
    }
};

ZEL_TEST_MAIN(TstStopSignals)
#include "tst_stopsignals.moc"
