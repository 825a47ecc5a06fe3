// Holding off sleep while a meeting runs: the session bus's screen saver,
// else a systemd-inhibit child of the calling thread.
#include "TestSupport.h"

#include "../App/MessageCapture.h"

#include "PlatformOperateMac.h"

#include <QDBusConnection>
#include <QProcess>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <functional>

#include <signal.h>

namespace {

// Runs calls on a thread with an event loop, as the client's worker does.
class Worker {
public:
    // The context object lives on the new thread, so functors invoked through it run there, in the
    // event loop that QThread runs by default. Calls queued before the loop is up wait for it.
    Worker()
    {
        m_context.moveToThread(&m_thread);
        m_thread.start();
    }
    // A QThread must not be destroyed while it runs, so the destructor ends it first. Tests may
    // have called stop() already; a second call finds the thread finished and returns.
    ~Worker() { stop(); }
    // Returns once fn has run.
    void run(std::function<void()> fn)
    {
        // The caller sleeps until the worker has run fn. Calling this from the worker itself would
        // deadlock, and after stop() no loop is left to run fn, so the call would not return.
        QMetaObject::invokeMethod(&m_context, std::move(fn), Qt::BlockingQueuedConnection);
    }
    // Returns at once; done tells when fn has run.
    void post(std::function<void()> fn, std::atomic<bool>* done)
    {
        // The flag is cleared before the call is queued, so a flag reused from an earlier post()
        // cannot report the new call as done. Only the pointer is captured, so the flag must
        // outlive the call.
        done->store(false);
        QMetaObject::invokeMethod(&m_context, [fn = std::move(fn), done] { fn(); done->store(true); });
    }
    // quit() only asks the loop to end; wait() blocks until the thread has really finished. What
    // is tied to the thread's end has therefore happened when this returns.
    void stop()
    {
        m_thread.quit();
        m_thread.wait();
    }

private:
    QThread m_thread;
    QObject m_context;
};

void keepAwake(bool on) { PlatformOperateMac::Get()->PreventOSXSleep(on); }

// Signal 0 sends nothing and only tests whether the process exists. Failing for lack of permission
// still means it exists, so only ESRCH counts as gone. A child that has exited but has not been
// reaped also counts as alive.
bool alive(qint64 pid) { return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH; }

// Counts matching lines, not matches: a line that contains part twice adds 1.
int countLines(const MessageCapture& log, const QString& part)
{
    int n = 0;
    for (const QString& line : log.lines())
        n += line.contains(part) ? 1 : 0;
    return n;
}

const char kInhibit[] = "systemd-inhibit";

} // namespace

// The desktop's screen saver, on a private bus.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    QStringList inhibits;   // "application|reason"
    QList<uint> released;
public slots:
    uint Inhibit(const QString& application, const QString& reason)
    {
        inhibits << application + QLatin1Char('|') + reason;
        // The size is taken after the append, so the first hold gets cookie 41 + 1 = 42 and the
        // second 43. sessionBusHolds() relies on the 42.
        return 41u + uint(inhibits.size());
    }
    void UnInhibit(uint cookie) { released << cookie; }
};

// Each test picks the way to hold sleep off by what it provides: a fake systemd-inhibit, a private
// bus with a screen saver, or neither. The bus address is an environment variable of the whole
// process, so it is saved once and put back after the last test.
class TstZelSimSleep : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    std::unique_ptr<TestSupport::FakePrograms> m_desktop;
    QByteArray m_busAddress;

private slots:
    void initTestCase() { m_busAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS"); }
    void cleanupTestCase() { qputenv("DBUS_SESSION_BUS_ADDRESS", m_busAddress); }

    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        // Must exist before the next statement, which builds the dead bus address from its
        // directory.
        m_desktop = std::make_unique<TestSupport::FakePrograms>();
        // No session bus: the child is the way left.
        qputenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + m_desktop->dir() + "/no-bus").toLocal8Bit());
    }
    void cleanup()
    {
        m_desktop.reset();
        m_data.reset();
    }

    void childHoldsDuringTheMeeting()
    {
        m_desktop->add(QLatin1String(kInhibit), true);
        Worker worker;
        worker.run([] { keepAwake(true); });
        // The child runs as a process of its own, so its arguments may be recorded only after
        // keepAwake() has returned. Hence the polling.
        QTRY_VERIFY(!m_desktop->args(QLatin1String(kInhibit)).isEmpty());
        // systemd-inhibit holds its lock for as long as the command it was given runs. Here that
        // is a tail which follows /dev/null and ends when the process named by --pid is gone, so
        // the hold cannot outlast this program even if it crashes.
        const QStringList expected{QStringLiteral("--what=idle:sleep"), QStringLiteral("--who=QZelMeeting"),
                                   QStringLiteral("--why=会议进行中"), QStringLiteral("tail"),
                                   QStringLiteral("--pid=%1").arg(QCoreApplication::applicationPid()),
                                   QStringLiteral("-f"), QStringLiteral("/dev/null")};
        QCOMPARE(m_desktop->args(QLatin1String(kInhibit)), expected);
        const QList<qint64> runs = m_desktop->runs(QLatin1String(kInhibit));
        QCOMPARE(runs.size(), 1);
        QVERIFY(alive(runs.first()));

        worker.run([] { keepAwake(false); });
        // There is no polling here: the release has to end the child before it returns, and run()
        // returns only after the release.
        QVERIFY(!alive(runs.first()));
        // Still journalled as the library's calls.
        const QList<ZelSim::Call> calls = ZelSim::calls(QStringLiteral("PlatformOperateMac::PreventOSXSleep"));
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls.at(0).args, QVariantList{true});
        QCOMPARE(calls.at(1).args, QVariantList{false});
    }

    // Two holds keep one; a release without a hold does nothing.
    void holdsAndReleasesAreIdempotent()
    {
        m_desktop->add(QLatin1String(kInhibit), true);
        MessageCapture log;
        Worker worker;
        // A release comes first, while nothing is held. It must not log that sleep is allowed
        // again.
        worker.run([] { keepAwake(false); });
        QCOMPARE(countLines(log, QStringLiteral("[SDK]sleep allowed again")), 0);

        // The second hold finds one in place: one log line and one started child for two calls.
        worker.run([] { keepAwake(true); keepAwake(true); });
        QCOMPARE(countLines(log, QStringLiteral("[SDK]sleep held off by")), 1);
        QTRY_VERIFY(!m_desktop->args(QLatin1String(kInhibit)).isEmpty());
        const QList<qint64> runs = m_desktop->runs(QLatin1String(kInhibit));
        QCOMPARE(runs.size(), 1);

        // Holds are not counted. The first release ends the child although two holds were asked
        // for, and the second finds nothing to end, so the message appears once.
        worker.run([] { keepAwake(false); keepAwake(false); });
        QCOMPARE(countLines(log, QStringLiteral("[SDK]sleep allowed again")), 1);
        QVERIFY(!alive(runs.first()));
        QCOMPARE(m_desktop->runs(QLatin1String(kInhibit)).size(), 1);
    }

    // A thread that ends (the program quits in a meeting) takes its hold along.
    void threadEndReleases()
    {
        m_desktop->add(QLatin1String(kInhibit), true);
        Worker worker;
        worker.run([] { keepAwake(true); });
        QTRY_VERIFY(!m_desktop->args(QLatin1String(kInhibit)).isEmpty());
        const qint64 pid = m_desktop->runs(QLatin1String(kInhibit)).value(0);
        QVERIFY(alive(pid));

        // No release is called here; the end of the worker thread alone must end the child. stop()
        // waits for that end, so the check can follow at once.
        worker.stop();
        QVERIFY(!alive(pid));
    }

    // No fake systemd-inhibit is added and init() points at a bus that does not exist, so both
    // ways fail. Two failed holds log one line between them, while the four calls are still
    // journalled.
    void noWayIsLoggedOnce()
    {
        MessageCapture log;
        Worker worker;
        worker.run([] { keepAwake(true); keepAwake(false); keepAwake(true); keepAwake(false); });
        QCOMPARE(countLines(log, QStringLiteral("[SDK]sleep cannot be held off")), 1);
        ZEL_COMPARE_CALLS("PlatformOperateMac::PreventOSXSleep", 4);
    }

    // The screen saver on the session bus comes first; its cookie ends the hold.
    void sessionBusHolds()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            QSKIP("dbus-daemon is not installed");
        // The child program is offered as well, so the missing "held off by" line further down
        // proves that the bus is preferred, not just that it works.
        m_desktop->add(QLatin1String(kInhibit), true);
        QProcess bus;
        // With --nofork the daemon stays the process that QProcess started, so kill() at the end
        // reaches it. The address is printed to descriptor 1, its standard output.
        bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                           QStringLiteral("--print-address=1")});
        QVERIFY(bus.waitForStarted());
        QByteArray address;
        // The macro evaluates its expression repeatedly, so += gathers output that arrives in
        // pieces until the line is complete. An evaluation with nothing new to read appends
        // nothing.
        QTRY_VERIFY((address += bus.readAllStandardOutput()).contains('\n'));
        address = address.trimmed();

        FakeScreenSaver saver;
        {
            // The block drops only this handle. The named connection stays open, and the saver
            // reachable, until disconnectFromBus() below.
            QDBusConnection service = QDBusConnection::connectToBus(QString::fromLocal8Bit(address),
                                                                    QStringLiteral("fake-screensaver"));
            QVERIFY(service.isConnected());
            QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &saver,
                                           QDBusConnection::ExportAllSlots));
            // The name is claimed after the object is registered, so a client that finds the
            // service also finds its screen saver.
            QVERIFY(service.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
        }
        // Replaces the dead address from init() and has to be set before the worker's first hold
        // looks for a bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);

        MessageCapture log;
        Worker worker;
        std::atomic<bool> done{false};
        // The screen saver answers on this thread: wait without blocking it.
        worker.post([] { keepAwake(true); }, &done);
        QTRY_VERIFY(done.load());
        QCOMPARE(saver.inhibits, QStringList{QStringLiteral("QZelMeeting|会议进行中")});
        QVERIFY(log.contains(QStringLiteral("[SDK]sleep held off over the session bus")));
        QCOMPARE(countLines(log, QStringLiteral("[SDK]sleep held off by")), 0);

        worker.post([] { keepAwake(false); }, &done);
        QTRY_VERIFY(done.load());
        // The release must hand back the cookie of the one hold, 42, and do so once.
        QCOMPARE(saver.released, QList<uint>{42u});

        // The connection is closed while its bus still runs; only then is the daemon killed and
        // waited for.
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-screensaver"));
        bus.kill();
        bus.waitForFinished();
    }
};

ZEL_TEST_MAIN(TstZelSimSleep)
#include "tst_zelsim_sleep.moc"
