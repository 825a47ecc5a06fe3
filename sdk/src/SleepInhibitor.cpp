/*
 * Holds off sleep for the calling thread, first through a separately loaded session bus module
 * and, if that gives no hold, through a systemd-inhibit child process. hold tries the two ways in
 * that order, and release undoes whichever one left its mark in m_busName or m_child. The module
 * is looked up once and shared by the threads, while the hold itself belongs to one inhibitor
 * object per thread.
 */
#include "SleepInhibitor.h"

#include "DesktopPrograms.h"

#include "SleepBus.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QLibrary>
#include <QProcess>
#include <QThreadStorage>

#include <atomic>

#include <dlfcn.h>

namespace {

const char kWho[] = "QZelMeeting";
const char kWhy[] = "会议进行中";
constexpr int kStartWaitMs = 3000;
constexpr int kKillWaitMs = 3000;

std::atomic<bool> s_warnedNoWay{false};

struct BusModule {
    ZelSleepBusHold hold = nullptr;
    ZelSleepBusRelease release = nullptr;
};

// The session bus module beside the file that holds this code (the library,
// or the program it is linked into), loaded on the first hold; kept loaded.
const BusModule& busModule()
{
    // A static local is set up once even when several threads arrive together, so a failed load is
    // remembered and not tried again.
    static const BusModule s_module = [] {
        BusModule module;
        Dl_info info{};
        if (!dladdr(reinterpret_cast<void*>(&busModule), &info) || !info.dli_fname)
            return module;
        QLibrary library(QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath()
                         + QStringLiteral("/zelmeeting_sleep_bus"));
        if (!library.load()) {
            qInfo().noquote() << "[SDK]session bus module not loaded:" << library.errorString();
            return module;
        }
        module.hold = reinterpret_cast<ZelSleepBusHold>(library.resolve(kZelSleepBusHold));
        module.release = reinterpret_cast<ZelSleepBusRelease>(library.resolve(kZelSleepBusRelease));
        // Both functions or neither: callers test only hold, and a hold without a release could
        // not be given back.
        if (!module.hold || !module.release)
            module = BusModule();
        return module;
    }();
    return s_module;
}

} // namespace

SleepInhibitor& SleepInhibitor::forCurrentThread()
{
    // Deleted on the thread as it ends, before its event dispatcher goes.
    static QThreadStorage<SleepInhibitor*> s_perThread;
    if (!s_perThread.hasLocalData())
        s_perThread.setLocalData(new SleepInhibitor);
    return *s_perThread.localData();
}

SleepInhibitor::~SleepInhibitor() { release(); }

void SleepInhibitor::hold()
{
    if (held() || !ZelSimInternal::desktopEnabled())
        return;
    if (holdOverBus() || holdWithChild())
        return;
    // exchange returns the earlier value, so of all threads only the first to fail prints the
    // warning.
    if (!s_warnedNoWay.exchange(true))
        qWarning("[SDK]sleep cannot be held off: no screen saver on the session bus and no systemd-inhibit");
}

void SleepInhibitor::release()
{
    if (!m_busName.isEmpty()) {
        // Only a loaded module names a connection.
        busModule().release(m_busName, m_cookie);
        m_busName.clear();
        m_cookie = 0;
    }
    if (m_child) {
        // Disconnected before the kill, or the finished handler would report our own stop as the
        // child ending by itself.
        m_child->disconnect();
        if (m_child->state() != QProcess::NotRunning) {
            m_child->kill();
            m_child->waitForFinished(kKillWaitMs);
        }
        m_child.reset();
        qInfo("[SDK]sleep allowed again (systemd-inhibit)");
    }
}

bool SleepInhibitor::holdOverBus()
{
    const BusModule& module = busModule();
    if (!module.hold)
        return false;
    // The object's address keeps the names of inhibitors that live at the same time apart, one per
    // thread.
    const QString name = QStringLiteral("zel-sleep-inhibit-%1").arg(quintptr(this));
    uint cookie = 0;
    if (!module.hold(name, &cookie))
        return false;
    // Set only after success, because a name that is not empty makes held() true and release()
    // call the module.
    m_busName = name;
    m_cookie = cookie;
    return true;
}

bool SleepInhibitor::holdWithChild()
{
    const QString program = ZelSimInternal::findProgram(QStringLiteral("systemd-inhibit"));
    if (program.isEmpty())
        return false;
    auto child = std::make_unique<QProcess>();
    // systemd-inhibit keeps its lock for as long as the command it runs. With process id 4242 that
    // command is "tail --pid=4242 -f /dev/null", which ends once 4242 is gone.
    child->setProgram(program);
    // The command ends when we do, so a crash leaves no hold behind.
    child->setArguments({QStringLiteral("--what=idle:sleep"), QStringLiteral("--who=%1").arg(QLatin1String(kWho)),
                         QStringLiteral("--why=%1").arg(QString::fromUtf8(kWhy)), QStringLiteral("tail"),
                         QStringLiteral("--pid=%1").arg(QCoreApplication::applicationPid()), QStringLiteral("-f"),
                         QStringLiteral("/dev/null")});
    child->setStandardOutputFile(QProcess::nullDevice());
    child->setStandardErrorFile(QProcess::nullDevice());
    QProcess* raw = child.get();
    QObject::connect(raw, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), raw, [](int code) {
        qWarning() << "[SDK]systemd-inhibit ended by itself, exit code:" << code;
    });
    child->start();
    // Blocks the calling thread for up to three seconds. On failure m_child stays empty, so held()
    // remains false and a later hold() tries again.
    if (!child->waitForStarted(kStartWaitMs)) {
        qWarning().noquote() << "[SDK]systemd-inhibit not started:" << child->errorString();
        child->disconnect();
        return false;
    }
    m_child = std::move(child);
    qInfo().noquote() << "[SDK]sleep held off by" << program;
    return true;
}
