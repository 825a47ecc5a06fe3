// Threads and locks of the stand-in, and the faults they once had.
#include "MsgRecorder.h"
#include "TestSupport.h"

#include "ZelMeetingDLL.h"

#include "PlatformOperateMac.h"
#include "SDKSignal.h"

#include <QPointer>
#include <QProcess>
#include <QSemaphore>

#include <future>

namespace {
// A Qt message handler is a plain function pointer and cannot capture, so the texts collected and
// the handler to pass on to live at namespace scope.
QStringList s_warnings;
QtMessageHandler s_previous = nullptr;
// Only warnings are kept, but every message goes on to the handler that was installed before, so
// the test framework still sees and prints it.
void keepWarnings(QtMsgType type, const QMessageLogContext& ctx, const QString& text)
{
    if (type == QtWarningMsg)
        s_warnings << text;
    s_previous(type, ctx, text);
}

// True when another thread can read the service state within the time,
// i.e. the calling thread does not hold the state lock.
bool stateIsFree()
{
    // launch::async forces a second thread. A deferred task would run nothing until asked for its
    // result, and wait_for would return without having tried the lock.
    auto reader = std::async(std::launch::async, [] { return CZelAccountHelper::GetInstance()->IsUserLogon(); });
    return reader.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
}
} // namespace

// Callbacks here run on the library's threads, so tests let ZelSim::settle() finish before they
// judge what a callback wrote. Locals captured by reference rely on the same wait, since they must
// outlive the callback.
class TstZelSimThreads : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

private slots:
    void init() { m_data = std::make_unique<TestSupport::ScopedUserData>(); }
    // Dropped here and not left to the next init(), which would build the new object before the
    // assignment destroys the old one, so two would exist at once.
    void cleanup() { m_data.reset(); }

    void completionFunctionsRunOutsideTheStateLock_data()
    {
        QTest::addColumn<int>("call");
        // The row's name is for the log; the number picks the branch in the test, where anything
        // but 0 and 1 goes to GetMicAccess.
        QTest::newRow("CZelAccountHelper::LoginAnonymous") << 0;
        QTest::newRow("PlatformOperateMac::GetCameraAccess") << 1;
        QTest::newRow("PlatformOperateMac::GetMicAccess") << 2;
    }

    void completionFunctionsRunOutsideTheStateLock()
    {
        QFETCH(int, call);
        CZelAccountHelper::GetInstance();   // made before, not inside, the callback
        std::atomic<int> calls{0};
        std::atomic<bool> free{false};
        std::atomic<bool> onMain{true};
        // The callback only records what it sees. A QVERIFY inside the lambda would return from
        // the lambda alone, so the verdicts are left to the test function after settle().
        auto done = [&](bool) {
            onMain = QThread::currentThread() == qApp->thread();
            // Asked from within the callback, because the question is whether the thread running
            // it still holds the lock at that moment.
            free = stateIsFree();
            ++calls;
        };
        if (call == 0)
            CZelAccountHelper::GetInstance()->LoginAnonymous(done);
        else if (call == 1)
            PlatformOperateMac::Get()->GetCameraAccess(done);
        else
            PlatformOperateMac::Get()->GetMicAccess(done);
        QVERIFY(ZelSim::settle());
        // Exactly one call: none would leave the flags at their start values, and two would mean
        // that the completion was repeated.
        QCOMPARE(calls.load(), 1);
        QVERIFY(!onMain.load());   // the library's thread
        QVERIFY(free.load());
    }

    // The flag is read at two moments: inside the completion it must still be set, and after
    // settle() it must be cleared. Clearing it before the completion runs would fail the first
    // check.
    void anonymousLoginIsPendingUntilItsCompletionRan()
    {
        std::atomic<bool> pendingInside{false};
        CZelAccountHelper::GetInstance()->LoginAnonymous(
            [&](bool) { pendingInside = CZelAccountHelper::GetInstance()->IsAnonyousLogining(); });
        QVERIFY(ZelSim::settle());
        QVERIFY(pendingInside.load());
        QVERIFY(!CZelAccountHelper::GetInstance()->IsAnonyousLogining());
    }

    void singletonConstructorsNeverTouchTheServiceState()
    {
        // The service thread holds the state lock while the main thread makes
        // every singleton anew; a constructor that touched the state would wait.
        ZelSim::reset();
        // Starts with no permits, so the service job blocks in tryAcquire until the main thread
        // releases one or ten seconds pass.
        QSemaphore made;
        std::atomic<bool> holding{false};
        std::atomic<bool> waitedOut{false};
        ZelSim::onService([&] {
            // Set before the wait, so that the main thread starts on the singletons only once the
            // job is running with the lock held.
            holding = true;
            // tryAcquire returns false on a timeout. A constructor waiting for the lock therefore
            // ends in waitedOut being true, and the test fails after ten seconds and does not
            // hang.
            waitedOut = !made.tryAcquire(1, 10000);
        });
        QTRY_VERIFY(holding.load());
        CGlobal::Instance();
        CZelSignalListener::GetInstance();
        CZelAccountHelper::GetInstance();
        CZelSignalHelper::GetInstance();
        CZelAssistantHelper::GetInstance();
        CZelLogReportHelper::GetInstance();
        SDKSignal::Get();
        PlatformOperateMac::Get();
        ShareManager::GetInstance();
        EnterMeetingManager::GetInstance();
        DataManager::GetInstance();
        // Released only after the last getter has returned; releasing earlier would let a blocking
        // constructor further down go unnoticed.
        made.release();
        QVERIFY(ZelSim::settle());
        QVERIFY(!waitedOut.load());
    }

    void resetStopsTheLibraryThreads()
    {
        // A QPointer turns null when its object is deleted, so the last check proves that the
        // thread object is gone and not merely stopped.
        QPointer<QThread> assistant = ZelSim::assistantThread();
        // Without this check a thread that had never run would pass as one that was stopped.
        QVERIFY(assistant->isRunning());
        ZelSim::reset();
        QVERIFY(assistant.isNull());
    }

    // A receiver may call the library while the reset delivers what was
    // posted: the service that call starts ends with the reset too, or its
    // answer reaches a receiver the reset deletes.
    void aCallMadeWhileResettingEndsWithTheReset()
    {
        bool called = false;
        QPointer<QThread> started;
        // Queued on the application object, and no event loop runs between here and the reset, so
        // it is the reset itself that delivers the call.
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                called = true;
                CZelAccountHelper::GetInstance()->CheckUpdateVersionV2("app", "1.0.0");
                // Taken right after the call, while the service it started is still there to be
                // watched.
                started = ZelSim::serviceThread();
            },
            Qt::QueuedConnection);
        ZelSim::reset();
        // Checked first: had the lambda never run, started would be null as well and the next
        // check would prove nothing.
        QVERIFY2(called, "the call was not delivered by the reset");
        QVERIFY2(started.isNull(), "the service started by a call made while resetting outlived the reset");
    }

    // A process may end with the render thread running: it stops before the
    // library's statics go, and nothing builds a service after that.
    void endingInAMeetingIsClean_data()
    {
        QTest::addColumn<QString>("mode");
        // An empty mode starts the program without arguments; any other is passed on as its single
        // argument.
        QTest::newRow("application object destroyed") << QString();
        QTest::newRow("application object left alive") << QStringLiteral("leaked");
    }
    void endingInAMeetingIsClean()
    {
        QFETCH(QString, mode);
        // What is tested happens while a process ends, so it needs a process of its own whose exit
        // can be watched from here.
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child works in this test's own user data directory, which stays in place until
        // cleanup().
        env.insert(QStringLiteral("ZELMEETING_USER_DATA_DIR"), m_data->path());
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(ZEL_EXIT_PROGRAM), mode.isEmpty() ? QStringList() : QStringList{mode});
        QVERIFY(program.waitForFinished(120000));
        const QByteArray errors = program.readAllStandardError();
        // A crash shows in exitStatus and a deliberate failure in exitCode, so both are needed.
        // The child's error output becomes the failure text.
        QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0, errors.constData());
        // The whole trimmed output has to match, so the program must have got as far as printing
        // the word and must print nothing else.
        QCOMPARE(program.readAllStandardOutput().trimmed(), QByteArray("ending"));
    }

    void emissionsOfFlowsAreCountedBySettle()
    {
        QSignalSpy sysConfig(SDKSignal::Get(), &SDKSignal::sigSignalGetSysCfgFinish);
        QSignalSpy updateError(SDKSignal::Get(), &SDKSignal::sigCheckUpdateError);
        // A scripted result of 1 makes the update check fail, which gives each round an error
        // signal to count beside the configuration one.
        ZelSim::setResult(QStringLiteral("CZelAccountHelper::CheckUpdateVersionV2"), 1);
        for (int i = 1; i <= 100; ++i) {
            CZelSignalHelper::GetInstance()->GetSysConfig2(false, true);
            CZelAccountHelper::GetInstance()->CheckUpdateVersionV2("app", "1.0.0");
            QVERIFY(ZelSim::settle());
            // Compared in every round and not once at the end: an emission arriving after settle()
            // shows up at once as i - 1, while a final total could hide the delay.
            QCOMPARE(sysConfig.count(), i);
            QCOMPARE(updateError.count(), i);
        }
    }

    // ---- faults ---------------------------------------------------------------

    void resetWithADelayedAnswerPendingStopsItsTimerOnTheServiceThread()
    {
        // One minute is far longer than the test runs, so the answer is still waiting on its timer
        // when the reset comes.
        ZelSim::setDelay(QStringLiteral("CZelSignalHelper::GetSysConfig2"), 60000);
        CZelSignalHelper::GetInstance()->GetSysConfig2(false, true);
        // Jobs run in order: once this one ran, the delayed answer's timer runs too.
        std::atomic<bool> armed{false};
        ZelSim::onService([&] { armed = true; });
        QTRY_VERIFY(armed.load());
        s_warnings.clear();
        // Installed around the reset alone and put back straight after it, so that warnings from
        // the set-up are not held against the reset.
        s_previous = qInstallMessageHandler(keepWarnings);
        ZelSim::reset();
        qInstallMessageHandler(s_previous);
        // Qt prints this text when a timer is killed from a thread other than its own. Other
        // warnings do not fail the test but are shown if it does.
        QVERIFY2(s_warnings.filter(QStringLiteral("Timers cannot be stopped")).isEmpty(),
                 qPrintable(s_warnings.join(QLatin1Char('\n'))));
    }

    void assistantConnectionFollowsItsAnswer_data()
    {
        QTest::addColumn<int>("scripted");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("connected");
        QTest::newRow("connected") << 0 << int(IM_CONNECT_SUCCESS) << true;
        QTest::newRow("scripted failure") << 3 << int(IM_CONNECT_FAIL) << false;
    }

    void assistantConnectionFollowsItsAnswer()
    {
        QFETCH(int, scripted);
        QFETCH(int, answer);
        QFETCH(bool, connected);
        ZelSim::setResult(QStringLiteral("CZelAssistantHelper::Connect"), scripted);
        MsgRecorder rec;
        // Starts as the opposite of what is expected. If the answer never arrives, the value stays
        // wrong and the comparison below fails.
        bool seenWithAnswer = !connected;
        // Reads the state at the moment the answer is delivered, so a connection flag updated only
        // afterwards is caught even though the final state would be right.
        rec.onEach = [&](const MsgRecorder::Msg& m) {
            if (m.id == answer)
                seenWithAnswer = CZelAssistantHelper::GetInstance()->IsConnected();
        };
        CZelAssistantHelper::GetInstance()->Connect();
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.ids(), QVector<int>{answer});
        QCOMPARE(seenWithAnswer, connected);
        QCOMPARE(CZelAssistantHelper::GetInstance()->IsConnected(), connected);
    }

    void theFirstRtcHelperStaysTheLibrarysOne()
    {
        auto* first = new CZelRTCHelper;
        QCOMPARE(CZelRTCHelper::s_pRtcHelper, first);
        auto* second = new CZelRTCHelper;
        QCOMPARE(CZelRTCHelper::s_pRtcHelper, first);
        // Deleting a helper that is not the registered one must leave the pointer alone; only the
        // registered one's own deletion clears it, and then the next helper made takes the place.
        delete second;
        QCOMPARE(CZelRTCHelper::s_pRtcHelper, first);
        delete first;
        QVERIFY(!CZelRTCHelper::s_pRtcHelper);
        auto* third = new CZelRTCHelper;
        QCOMPARE(CZelRTCHelper::s_pRtcHelper, third);
        ZelSim::reset();   // deletes it
        QVERIFY(!CZelRTCHelper::s_pRtcHelper);
    }

    void rtcHelpersAddOneResetHook()
    {
        // One helper is made and deleted before counting, so a hook added on first use is already
        // part of the baseline.
        delete new CZelRTCHelper;
        const int hooks = ZelSim::resetHookCount();
        for (int i = 0; i < 50; ++i)
            delete new CZelRTCHelper;
        QCOMPARE(ZelSim::resetHookCount(), hooks);
    }

    void deviceListsStayAsHandedOut()
    {
        CZelRTCHelper rtc;
        // Kind 0 feeds the microphone list and kind 1, further down, the speaker list.
        ZelSim::setDevices(0, {{"甲", "a"}});
        IZelDeviceCollection* before = rtc.GetMicDevicesList();
        QCOMPARE(rtc.GetMicDevicesList(), before);   // nothing changed: the same list
        ZelSim::setDevices(0, {{"乙", "b"}, {"丙", "c"}});
        IZelDeviceCollection* after = rtc.GetMicDevicesList();
        // The old pointer still reads one entry, "a", although the devices are now two: a change
        // produces a new list and leaves those handed out earlier untouched.
        QCOMPARE(before->GetCount(), 1);
        QCOMPARE(before->GetDeviceId(0), std::string("a"));
        QCOMPARE(after->GetCount(), 2);
        QCOMPARE(after->GetDeviceId(1), std::string("c"));
        IZelDeviceCollection* speakers = rtc.GetSpeakerDevicesList();
        ZelSim::setDevices(1, {});
        QCOMPARE(speakers->GetCount(), 1);
        // With no devices left the call still returns a collection, one with a count of 0.
        QCOMPARE(rtc.GetSpeakerDevicesList()->GetCount(), 0);
    }
};

ZEL_TEST_MAIN(TstZelSimThreads)
#include "tst_zelsim_threads.moc"
