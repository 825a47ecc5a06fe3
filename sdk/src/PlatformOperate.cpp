/*
 * Reports on the machine and acts on its desktop: processor and memory figures, a search for
 * another running client, camera and microphone access, sleep, screen mode and window rectangles.
 * Most figures are parsed from text files under a replaceable proc root. getCPUInfo and
 * getAllCPUUsage leave their results in static fields, while the other figures are read afresh and
 * returned. getAllCPUUsage compares two samples, so it has to run twice before its figure means
 * anything. Access and display state is held by the service and reached through withState or
 * submit. Get makes the shared object on first use, under the singleton lock.
 */
#include "PlatformOperateMac.h"

#include "DesktopPrograms.h"
#include "sim/Calls.h"
#include "sim/CaptureExclusion.h"
#include "Singleton.h"
#include "SleepInhibitor.h"

#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMutex>
#include <QRect>
#include <QThread>
#include <QUrl>
#include <QWidget>

#include <unistd.h>

#include <atomic>

using namespace ZelSimInternal;

PlatformOperateMac* PlatformOperateMac::s_pInst = nullptr;
// Reads as fully idle until getAllCPUUsage has two samples to compare.
int PlatformOperateMac::s_iCPUIdleUsage = 100;
int PlatformOperateMac::s_iCPUFreqMHZ = 0;
int PlatformOperateMac::s_iCPUCoreCount = 0;

namespace {

QMutex s_procMutex;
QString s_procRoot = QStringLiteral("/proc");

// Returns a copy, so callers open their files after the lock is released.
QString procRoot()
{
    QMutexLocker lock(&s_procMutex);
    return s_procRoot;
}

// Takes a full path, so setProcRoot has no effect on it. It is silent on failure because a process
// may end between the listing of /proc and the read of its files.
QByteArray readProc(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// A figure file under the proc root; an unreadable one is logged and reads
// as empty, so its figures come out as 0.
QByteArray readFigures(const QString& relative)
{
    QFile f(procRoot() + QLatin1Char('/') + relative);
    if (!f.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "[SDK]cannot read" << f.fileName() << f.errorString();
        return {};
    }
    return f.readAll();
}

// "Key:   value kB" lines of /proc/meminfo and /proc/self/status.
qint64 procField(const QByteArray& text, const QByteArray& key)
{
    for (const QByteArray& line : text.split('\n')) {
        // The colon belongs to the match, so a key can't match a longer name that begins with it.
        // For "MemTotal:   16384 kB" the rest is simplified to "16384 kB" and the first part gives
        // 16384. Text that is no number gives 0, and a negative one is raised to 0.
        if (line.startsWith(key + ':'))
            return qMax<qint64>(0, line.mid(key.size() + 1).simplified().split(' ').value(0).toLongLong());
    }
    // A missing key can't be told from a real value of 0.
    return 0;
}

} // namespace

namespace ZelSim {
// Redirects the readers that go through readFigures. An empty dir brings back /proc, and the
// directory is not checked here.
void setProcRoot(const QString& dir)
{
    QMutexLocker lock(&s_procMutex);
    s_procRoot = dir.isEmpty() ? QStringLiteral("/proc") : dir;
}

namespace {
// Atomic because the hook may be set on one thread while PreventOSXSleep reads it on another.
std::atomic<void (*)(bool)> s_preventSleepHook{nullptr};
} // namespace

// A null hook switches the notification off again.
void setPreventSleepHook(void (*hook)(bool keepAwake))
{
    s_preventSleepHook.store(hook);
}
} // namespace ZelSim

PlatformOperateMac::PlatformOperateMac(QObject* parent) : QObject(parent)
{
    toMainThread(this);
    if (!s_pInst) {
        s_pInst = this;
        // The hook looks at s_pInst when it runs, not now. If the object has gone by then, the
        // destructor has cleared the pointer and the delete does nothing.
        onReset([] { delete s_pInst; });
    }
}

PlatformOperateMac::~PlatformOperateMac()
{
    if (s_pInst == this)
        s_pInst = nullptr;
}

PlatformOperateMac* PlatformOperateMac::Get()
{
    QMutexLocker lock(&singletonMutex());
    if (!s_pInst) {
        SingletonConstruction making;
        new PlatformOperateMac;
    }
    return s_pInst;
}

// Looks for a process of the same user, other than pid, whose executable is called QZelMeeting. A
// scripted result replaces the whole search.
bool PlatformOperateMac::IsZelMeetingRuning(qint64 pid)
{
    const Switch sw = enter(QStringLiteral("PlatformOperateMac::IsZelMeetingRuning"), {pid});
    if (sw.result)
        return *sw.result != 0;
    const uid_t me = getuid();
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool ok = false;
        // /proc also holds directories that are not processes; only names that are whole numbers
        // pass.
        const qint64 other = entry.toLongLong(&ok);
        if (!ok || other == pid)
            continue;
        // The process's user, not the owner of its executable file.
        if (uid_t(procField(readProc(QStringLiteral("/proc/%1/status").arg(entry)), "Uid")) != me)
            continue;
        // The link gives an empty target when it can't be read, which then matches nothing. Linux
        // adds " (deleted)" once the executable has been removed or replaced on disk, and those 10
        // characters must go before the names are compared.
        QString target = QFileInfo(QStringLiteral("/proc/%1/exe").arg(entry)).symLinkTarget();
        if (target.endsWith(QLatin1String(" (deleted)")))
            target.chop(10);
        // The whole file name is compared, so a program whose name merely begins the same way
        // doesn't count.
        if (QFileInfo(target).fileName() == QLatin1String("QZelMeeting"))
            return true;
    }
    return false;
}

void PlatformOperateMac::getCPUInfo()
{
    enter(QStringLiteral("PlatformOperateMac::getCPUInfo"));
    // "processor : n" opens each processor's block; "cpu MHz : f" gives its clock.
    int cores = 0;
    double mhz = 0.0;
    for (const QByteArray& line : readFigures(QStringLiteral("cpuinfo")).split('\n')) {
        // Blank lines between the processor blocks have no colon and are passed over here.
        const int colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray key = line.left(colon).trimmed();
        // Blocks are counted, while the clock comes from the first line that gives a positive
        // figure.
        if (key == "processor")
            ++cores;
        else if (key == "cpu MHz" && mhz <= 0.0)
            mhz = line.mid(colon + 1).trimmed().toDouble();
    }
    // A garbled figure gives 0 (unknown), never a negative or absurd clock.
    s_iCPUFreqMHZ = mhz > 0.0 && mhz < 1.0e6 ? int(mhz + 0.5) : 0;
    // When no "processor" line was found, Qt's thread count is used instead; qMax keeps a negative
    // answer out of the field.
    s_iCPUCoreCount = cores > 0 ? cores : qMax(0, QThread::idealThreadCount());
}

// The counters only grow from boot, so the load comes from the difference between two calls. From
// total 1000 and idle 800 to total 1200 and idle 950, idle grew 150 of 200 and the figure becomes
// 75.
void PlatformOperateMac::getAllCPUUsage()
{
    // Only the first line is used: it sums all processors, and the lines after it are for single
    // ones.
    const QList<QByteArray> fields = readFigures(QStringLiteral("stat")).split('\n').value(0).simplified().split(' ');
    if (fields.size() < 5 || fields[0] != "cpu")
        return;
    quint64 total = 0;
    for (int i = 1; i < fields.size(); ++i)
        total += fields[i].toULongLong();
    // Field 4 is idle time and field 5 is time spent waiting for I/O, which counts as idle here. A
    // shorter line without field 5 is accepted.
    const quint64 idle = fields[4].toULongLong() + (fields.size() > 5 ? fields[5].toULongLong() : 0);
    // Counters that went back (a garbled file) give no figure.
    if (m_prevTotal && total > m_prevTotal && idle >= m_prevIdle && idle - m_prevIdle <= total - m_prevTotal)
        s_iCPUIdleUsage = int(100 * (idle - m_prevIdle) / (total - m_prevTotal));
    // The sample is stored even when it gave no figure, so the next call starts from it. The first
    // call does no more than this, as there is nothing to compare with.
    m_prevTotal = total;
    m_prevIdle = idle;
}

// Gives the average share of the whole machine since the process started, not its load at this
// moment. With 100 ticks a second, 300 user and 100 system ticks are 4 seconds. An uptime of 1000
// and a start at tick 98000 make it 20 seconds old, so on 4 cores the answer is 5 percent.
double PlatformOperateMac::getLocalCpuUsage()
{
    // The command name in brackets may hold blanks: fields count from its end.
    const QByteArray stat = readFigures(QStringLiteral("self/stat"));
    // The last bracket is taken because the name may contain brackets of its own. Skipping 2
    // characters passes the bracket and the blank after it, so that the state becomes field 0.
    const int close = stat.lastIndexOf(')');
    const QList<QByteArray> f = close < 0 ? QList<QByteArray>() : stat.mid(close + 2).split(' ');
    const QList<QByteArray> up = readFigures(QStringLiteral("uptime")).split(' ');
    // After the name: state is field 0, utime 11, stime 12, starttime 19.
    if (f.size() < 20 || up.isEmpty())
        return 0.0;
    const double ticks = double(sysconf(_SC_CLK_TCK));
    const double used = (f[11].toDouble() + f[12].toDouble()) / ticks;
    const double alive = up[0].toDouble() - f[19].toDouble() / ticks;
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    // A process that has only just started may have an age of 0, which must not be divided by.
    const double percent = alive > 0 && cores > 0 ? 100.0 * used / alive / double(cores) : 0.0;
    return qBound(0.0, percent, 100.0);
}

qint64 PlatformOperateMac::getPhysicalMemory()
{
    const qint64 kb = procField(readFigures(QStringLiteral("meminfo")), "MemTotal");
    // Kilobytes become gigabytes rounded to the nearest whole: 16300000 kB is about 15.5 and gives
    // 16.
    return qRound64(double(kb) / (1024.0 * 1024.0));
}

qint64 PlatformOperateMac::getSysMemoryUsage()
{
    // Both values come from one read, so they belong to the same moment.
    const QByteArray info = readFigures(QStringLiteral("meminfo"));
    const qint64 total = procField(info, "MemTotal");
    const qint64 available = procField(info, "MemAvailable");
    // The result is in megabytes: 16384000 kB in all with 8192000 available gives 8000.
    return total > available ? (total - available) / 1024 : 0;
}

qint64 PlatformOperateMac::getSelfProcessMemory()
{
    // VmRSS is the memory resident in RAM, given here in whole megabytes.
    return procField(readFigures(QStringLiteral("self/status")), "VmRSS") / 1024;
}

int PlatformOperateMac::getCpuCoreCount() { return QThread::idealThreadCount(); }

int PlatformOperateMac::getCpuFrequencyMHz()
{
    for (const QByteArray& line : readProc(QStringLiteral("/proc/cpuinfo")).split('\n')) {
        if (line.startsWith("cpu MHz"))
            return int(line.mid(line.indexOf(':') + 1).trimmed().toDouble());
    }
    return 0;
}

bool PlatformOperateMac::openMacSecuritySetting(int kind)
{
    const Switch sw = enter(QStringLiteral("PlatformOperateMac::openMacSecuritySetting"), {kind});
    // A scripted failure returns before any settings page is opened.
    if (sw.result.value_or(0) != 0)
        return false;
    return openPrivacySettings(kind);
}

void PlatformOperateMac::OpenAppStore()
{
    // Linux desktops have no store page of the client: only recorded.
    enter(QStringLiteral("PlatformOperateMac::OpenAppStore"));
}

void PlatformOperateMac::GetCameraAccess(std::function<void(bool)> decision)
{
    const Switch sw = enter(QStringLiteral("PlatformOperateMac::GetCameraAccess"));
    // The answer is fixed at the time of the call, so a later change of cameraAccess doesn't alter
    // what the job reports. A scripted failure refuses without asking the state.
    const bool granted = sw.result.value_or(0) == 0 && service().withState([](SimState& s) { return s.cameraAccess; });
    service().submit(sw, [granted, decision = std::move(decision)](SimState& s) {
        // A grant sets the mark and a refusal leaves it as it was; nothing here clears it.
        if (granted)
            s.cameraAuthorised = true;
        // The decision may be empty. It goes through callClient instead of being run here, where
        // the job is still working on the service's state.
        if (decision)
            service().callClient([decision, granted] { decision(granted); });
    });
}

void PlatformOperateMac::GetMicAccess(std::function<void(bool)> decision)
{
    const Switch sw = enter(QStringLiteral("PlatformOperateMac::GetMicAccess"));
    // Follows the same course as GetCameraAccess, with the microphone's own pair of flags.
    const bool granted = sw.result.value_or(0) == 0 && service().withState([](SimState& s) { return s.micAccess; });
    service().submit(sw, [granted, decision = std::move(decision)](SimState& s) {
        if (granted)
            s.micAuthorised = true;
        if (decision)
            service().callClient([decision, granted] { decision(granted); });
    });
}

void PlatformOperateMac::PreventOSXSleep(bool keepAwake)
{
    // The hook is loaded once, so a change on another thread can't turn it null between the test
    // and the call.
    if (void (*hook)(bool) = ZelSim::s_preventSleepHook.load())
        hook(keepAwake);
    enter(QStringLiteral("PlatformOperateMac::PreventOSXSleep"), {keepAwake});
    // Held per calling thread: the fallback child belongs to it.
    SleepInhibitor& inhibitor = SleepInhibitor::forCurrentThread();
    // The call that allows sleep again therefore has to come from the thread that asked to stay
    // awake.
    keepAwake ? inhibitor.hold() : inhibitor.release();
}

void PlatformOperateMac::OpenLocalDir(const QString& path)
{
    const Switch sw = enter(QStringLiteral("PlatformOperateMac::OpenLocalDir"), {path});
    // The variable stops the file manager from opening merely by being set; its value doesn't
    // matter.
    if (sw.result.value_or(0) == 0 && !qEnvironmentVariableIsSet("ZELMEETING_NO_DESKTOP"))
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void PlatformOperateMac::HideMacMenuAndDock(bool hide)
{
    enter(QStringLiteral("PlatformOperateMac::HideMacMenuAndDock"), {hide});
    service().withState([hide](SimState& s) { s.displays.menuAndDockHidden = hide; });
}

namespace {
// Without an application object one screen is assumed.
int applicationScreens() { return qGuiApp ? qGuiApp->screens().size() : 1; }
} // namespace

int PlatformOperateMac::GetScreenCurMode()
{
    // The screens are counted before the state is entered, so Qt is not queried inside withState.
    const int screens = applicationScreens();
    const int mode = service().withState([screens](SimState& s) { return s.displays.modeFor(screens); });
    enter(QStringLiteral("PlatformOperateMac::GetScreenCurMode"), {mode});
    return mode;
}

void PlatformOperateMac::SetScreenMode(bool bExtend)
{
    enter(QStringLiteral("PlatformOperateMac::SetScreenMode"), {bExtend});
    const int screens = applicationScreens();
    // The inner function reports whether there was anything to switch, and that decides the log
    // line below.
    const bool switched = service().withState([bExtend, screens](SimState& s) {
        SimDisplays& d = s.displays;
        // A fixed mode of 1 or 2 is switched whatever screens exist: 1 with bExtend true becomes
        // 2, and 2 with false becomes 1.
        if (d.fixedMode == 1 || d.fixedMode == 2) {
            d.fixedMode = bExtend ? 2 : 1;
            return true;
        }
        // A negative fixedMode leaves it to the real screens. The mirrored flag is accepted too,
        // since two mirrored displays may be seen as one screen and could otherwise not be
        // extended again.
        if (d.fixedMode < 0 && (screens > 1 || d.mirrored)) {
            d.mirrored = !bExtend;
            return true;
        }
        // One unmirrored screen, or any other fixed mode, leaves the state as it was.
        return false;
    });
    if (!switched)
        qInfo() << "[SDK]SetScreenMode: no second display to switch";
}

// rc is written only when the window is known, so the caller should give it a usable value first.
void PlatformOperateMac::GetMacWindowRect(unsigned long long window, QRect& rc)
{
    const std::optional<QRect> known = service().withState([window](SimState& s) -> std::optional<QRect> {
        const auto it = s.windowRects.find(window);
        if (it == s.windowRects.end())
            return std::nullopt;
        return it->second;
    });
    if (known)
        rc = *known;
}

bool PlatformOperateMac::IsAudioVirtualDevice(const QString& name)
{
    // The test is on the name alone and ignores case. "Monitor" is the word PulseAudio uses for
    // sources that play back an output.
    return name.contains(QLatin1String("virtual"), Qt::CaseInsensitive) ||
           name.contains(QLatin1String("monitor"), Qt::CaseInsensitive);
}

unsigned long long GetCGWndIDByQWidgetPtr(QWidget* w, bool bExclude, bool bFlag)
{
    journalOnly(QStringLiteral("GetCGWndIDByQWidgetPtr"),
                {w ? w->objectName() : QString(), bExclude, bFlag});
    ZelSimInternal::recordCaptureExclusion(w, bExclude, bFlag);
    // The id is that of the top-level window, even for a child widget. internalWinId, unlike
    // winId, doesn't create a native window, so one that has none yet gives 0, as a null widget
    // does.
    return w ? static_cast<unsigned long long>(w->window()->internalWinId()) : 0;
}
