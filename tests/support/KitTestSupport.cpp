#include "KitTestSupport.h"

#include "BaseTestSupport.h"
#include "Common/IpcEndpoints.h"

#include <QApplication>
#include <QByteArray>
#include <QByteArrayList>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <cstdio>

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

namespace TestSupport {

namespace {
QTemporaryDir* processDir()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/zeltest-XXXXXX"));
    return &dir;
}

void (*g_userDataReleaseHook)() = nullptr;

// Mesa unloads its DRI driver when the X connection closes, with blocks
// that only the driver's own globals hold: the leak check at exit then
// reports them as leaks of an unknown module. Kept loaded, the driver's
// globals are read like any other. Any window on a real X server may have
// brought a driver in (a GL window, a translucent one's visual).
void keepGlDriversLoaded()
{
    QByteArrayList drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            const QByteArray path(info->dlpi_name);
            if (path.contains("/dri/") && path.endsWith("_dri.so"))
                static_cast<QByteArrayList*>(out)->append(path);
            return 0;
        },
        &drivers);
    for (const QByteArray& path : drivers)
        dlopen(path.constData(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

QtMessageHandler g_testLogger = nullptr;

const char* typeLabel(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return "QDEBUG ";
    case QtInfoMsg: return "QINFO  ";
    case QtWarningMsg: return "QWARN  ";
    case QtCriticalMsg: return "QCRITICAL";
    case QtFatalMsg: return "QFATAL ";
    }
    return "QMSG   ";
}

void routeByThread(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (g_testLogger && (type == QtFatalMsg || !app || QThread::currentThread() == app->thread())) {
        g_testLogger(type, context, message);
        return;
    }
    std::fprintf(stderr, "%s : (other thread) %s\n", typeLabel(type), message.toLocal8Bit().constData());
}
} // namespace

void keepOtherThreadsOffTestLogger()
{
    g_testLogger = qInstallMessageHandler(routeByThread);
}

void prepareKitProcess(const char* testName)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ZELMEETING_NO_DESKTOP", "1");
    qunsetenv("ZELMEETING_SCENARIO");
    // The media library's render thread stays still unless a test runs it.
    qputenv("ZELMEETING_SIM_FRAME_RATE", "0");
    qputenv("ZELMEETING_SIM_CAPTURE_RATE", "0");
    // Nor does the live meeting report its network figures on its own.
    qputenv("ZELMEETING_SIM_NET_REPORT_MS", "0");
    // Never the user's real settings.
    QStandardPaths::setTestModeEnabled(true);
    qputenv("ZELMEETING_USER_DATA_DIR", processDir()->path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (processDir()->path() + QStringLiteral("/xdg-config")).toLocal8Bit());

    // The program keeps no journal by default; tests read it.
    ZelSim::setJournalMode(ZelSim::JournalMode::On);

    // Private IPC resources derived from the process id, away from the defaults.
    const int pid = int(::getpid());
    BaseTestSupport::usePrivateRuntimeFolder();
    IpcEndpoints::overrideSemaphoreKeyBase(0x5A000000 + (pid % 0xFFFFF) * 2);
    IpcEndpoints::overrideSegmentSuffix(QStringLiteral("_test_%1_%2").arg(QLatin1String(testName)).arg(pid));
}

void finishKitProcess()
{
    // Before the application object closes the X connection.
    keepGlDriversLoaded();
    ZelSim::reset();
}

void setUserDataReleaseHook(void (*hook)()) { g_userDataReleaseHook = hook; }

ScopedUserData::ScopedUserData()
    : m_dir(QDir::tempPath() + QStringLiteral("/zeltest-XXXXXX")), m_previous(qgetenv("ZELMEETING_USER_DATA_DIR"))
{
    // Work of an earlier test still writing must end before the reset.
    if (g_userDataReleaseHook)
        g_userDataReleaseHook();
    ZelSim::reset();
    qputenv("ZELMEETING_USER_DATA_DIR", m_dir.path().toLocal8Bit());
}

ScopedLookups::ScopedLookups(AppWindows::Lookups lookups)
{
    AppWindows::install(std::move(lookups));
}

ScopedLookups::~ScopedLookups()
{
    AppWindows::install({});
}

ScopedUserData::~ScopedUserData()
{
    if (g_userDataReleaseHook)
        g_userDataReleaseHook();
    ZelSim::reset();
    qputenv("ZELMEETING_USER_DATA_DIR", m_previous);
}

FakePrograms::FakePrograms() : m_dir(QDir::tempPath() + QStringLiteral("/zelfake-XXXXXX"))
{
    ZelSim::setProgramDirs({m_dir.path()});
}

FakePrograms::~FakePrograms() { ZelSim::setProgramDirs({}); }

void FakePrograms::add(const QString& name, bool keepsRunning)
{
    const QString base = m_dir.path() + QLatin1Char('/') + name;
    // A running fake ends with this process at the latest.
    const QString end = keepsRunning
                            ? QStringLiteral("exec tail --pid=%1 -f /dev/null\n").arg(QCoreApplication::applicationPid())
                            : QStringLiteral("exit 0\n");
    QFile script(base);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\n"
                                "echo $$ >> '%1.runs'\n"
                                "printf '%s\\n' \"$@\" > '%1.args.tmp' && mv '%1.args.tmp' '%1.args'\n")
                     .arg(base)
                     .toUtf8() +
                 end.toUtf8());
    script.close();
    QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));
}

QStringList FakePrograms::args(const QString& name) const
{
    QFile f(m_dir.path() + QLatin1Char('/') + name + QStringLiteral(".args"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QList<qint64> FakePrograms::runs(const QString& name) const
{
    QFile f(m_dir.path() + QLatin1Char('/') + name + QStringLiteral(".runs"));
    QList<qint64> out;
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (!line.isEmpty())
            out << line.toLongLong();
    return out;
}

QStringList callNames(const QString& prefix)
{
    QStringList out;
    for (const ZelSim::Call& c : ZelSim::journal())
        if (prefix.isEmpty() || c.name.startsWith(prefix))
            out << c.name;
    return out;
}

namespace {
QWidget* keyboardHolder()
{
    if (QWidget* focus = QApplication::focusWidget())
        return focus;
    return QApplication::activeWindow();
}
} // namespace

void typeIntoKeyboardFocus(const QString& text)
{
    for (const QChar c : text) {
        QWidget* target = keyboardHolder();
        if (!target) {
            qWarning("test support: nothing holds the keyboard");
            return;
        }
        QTest::keyClicks(target, QString(c));
    }
}

void typeText(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClicks(w, QString(c));
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QApplication::sendEvent(w, &commit);
        }
    }
}

void keyIntoKeyboardFocus(Qt::Key key)
{
    if (QWidget* target = keyboardHolder())
        QTest::keyClick(target, key);
    else
        qWarning("test support: nothing holds the keyboard");
}

void keyClickWindow(QWindow* window, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    const QPointer<QWindow> alive(window);
    QTest::keyPress(window, key, modifiers);
    if (alive)
        QTest::keyRelease(window, key, modifiers);
}

void wheelOver(QWidget* w, int iDelta)
{
    const QPoint middle = w->rect().center();
    QWidget* target = w->childAt(middle);
    if (!target)
        target = w;
    const QPointF local = target->mapFrom(w, middle);
    QWheelEvent wheel(local, QPointF(w->mapToGlobal(middle)), QPoint(), QPoint(0, iDelta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(target, &wheel);
}

} // namespace TestSupport
