// Seams for tests: the process kill, modal dialogs and machine-wide IPC resources.
#include "KitTestSupport.h"

#include "Common/IpcEndpoints.h"
#include "Common/ModalRunner.h"
#include "Common/ProcessExit.h"

#include <QDialog>
#include <QPointer>

// Each slot swaps a process-wide effect for something a test can watch: a hook instead of the
// kill, an answerer instead of a dialog's loop, and overrides or environment variables for IPC
// names. These settings outlive the object that made them, so the slots that install a hook or an
// answerer remove it before they end. The IPC slot first checks the private names the test main
// set up, then clears them to see the defaults.
class TstSeams : public QObject {
    Q_OBJECT

private slots:
    void killGoesToTheHook()
    {
        QVector<int> seen;
        // Without a hook the next calls would end the test process.
        ProcessExit::setHook([&seen](int s) { seen << s; });
        QVERIFY(ProcessExit::hasHook());
        ProcessExit::killSelf();
        ProcessExit::killSelf(15);
        // killSelf() without an argument passes 9.
        QCOMPARE(seen, (QVector<int>{9, 15}));
        // An empty function removes the hook, which holds a reference to the local vector and must
        // not outlive this slot.
        ProcessExit::setHook({});
        QVERIFY(!ProcessExit::hasHook());
    }

    // The last steps run once whichever road comes first; a step added later
    // runs on the next road.
    void lastStepsRunOnce()
    {
        int first = 0;
        int later = 0;
        ProcessExit::addLastStep([&first] { ++first; });
        ProcessExit::runLastSteps();
        ProcessExit::runLastSteps();
        QCOMPARE(first, 1);
        // The step captures a local by reference, so it has to run before the slot returns; the
        // next call sees to that.
        ProcessExit::addLastStep([&later] { ++later; });
        ProcessExit::runLastSteps();
        QCOMPARE(first, 1);
        QCOMPARE(later, 1);
    }

    void answererReplacesTheDialogLoop()
    {
        QDialog dialog;
        QPointer<QDialog> seen;
        ModalRunner::setAnswerer([&seen](QDialog* d) {
            seen = d;
            return QDialog::Accepted;
        });
        QCOMPARE(ModalRunner::exec(&dialog), int(QDialog::Accepted));
        QCOMPARE(seen.data(), &dialog);
        // The answer is also stored as the dialog's own result, not just returned.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        ModalRunner::clearAnswerer();
        QVERIFY(!ModalRunner::hasAnswerer());
        // With no answerer and no dialog, exec() returns Rejected at once.
        QCOMPARE(ModalRunner::exec(nullptr), int(QDialog::Rejected));
    }

    void answererMayDeleteTheDialog()
    {
        // On the heap, because the answerer deletes it.
        auto* dialog = new QDialog;
        ModalRunner::setAnswerer([](QDialog* d) {
            delete d;
            return 7;
        });
        // exec() must not touch the dialog once the answerer has returned, as it is already gone;
        // the 7 still comes through.
        QCOMPARE(ModalRunner::exec(dialog), 7);
        ModalRunner::clearAnswerer();
    }

    void defaultsAndOverrides()
    {
        // The test process runs on private resources (set by the test main).
        QVERIFY(qEnvironmentVariable("XDG_RUNTIME_DIR").contains(QStringLiteral("/zelrun-")));
        QVERIFY(IpcEndpoints::semaphoreKeySend() != 44534292);
        QVERIFY(IpcEndpoints::segmentKestroveToMeeting().startsWith(QStringLiteral("share_memory_kestrove2meeting_test_")));

        // A base of 0 and an empty suffix count as no override. The environment variables must go
        // as well, since they are used next.
        IpcEndpoints::overrideSemaphoreKeyBase(0);
        IpcEndpoints::overrideSegmentSuffix(QString());
        qunsetenv("ZELMEETING_SEM_KEY_BASE");
        qunsetenv("ZELMEETING_SHM_SUFFIX");
        QCOMPARE(IpcEndpoints::channelSocketName(false), QStringLiteral("qzelmeeting.sock"));
        QCOMPARE(IpcEndpoints::channelSocketName(true), QStringLiteral("qzelmeeting-chat.sock"));
        QCOMPARE(IpcEndpoints::semaphoreKeySend(), 44534292);
        QCOMPARE(IpcEndpoints::semaphoreKeyListen(), 44534293);
        QCOMPARE(IpcEndpoints::segmentKestroveToMeeting(), QStringLiteral("share_memory_kestrove2meeting"));
        QCOMPARE(IpcEndpoints::segmentMeetingToKestrove(), QStringLiteral("share_memory_meeting2kestrove"));

        qputenv("ZELMEETING_SEM_KEY_BASE", "1000");
        qputenv("ZELMEETING_SHM_SUFFIX", "_x");
        // The listen key is the base plus one: 1000 gives 1001, as 44534292 gives 44534293. The
        // new values show at once, so the environment is read on each call and not remembered.
        QCOMPARE(IpcEndpoints::semaphoreKeyListen(), 1001);
        QCOMPARE(IpcEndpoints::segmentMeetingToKestrove(), QStringLiteral("share_memory_meeting2kestrove_x"));
    }
};

ZEL_KIT_TEST_MAIN(TstSeams)
#include "tst_seams.moc"
