#pragma once
// Shared set-up of the fuzz targets: a private user-data folder and IPC
// resources, an application object without a display, a quiet log, and a
// check that stops the run (libFuzzer and the replay alike) when an
// invariant breaks.

#include "Common/IpcEndpoints.h"

#include <algorithm>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#ifdef QT_WIDGETS_LIB
#include <QApplication>
#endif

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#define FUZZ_CHECK(cond)                                                                                  \
    do {                                                                                                  \
        if (!(cond)) {                                                                                    \
            std::fprintf(stderr, "fuzz invariant broken: %s (%s:%d)\n", #cond, __FILE__, __LINE__);       \
            std::fflush(stderr);                                                                          \
            __builtin_trap();                                                                             \
        }                                                                                                 \
    } while (0)

namespace FuzzSupport {

// While capturing, the log lines are kept for a check of what they show.
inline bool& capturing()
{
    static bool on = false;
    return on;
}

inline QStringList& capturedLog()
{
    static QStringList lines;
    return lines;
}

inline void quietHandler(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "fatal: %s\n", text.toLocal8Bit().constData());
        std::abort();
    }
    if (capturing())
        capturedLog() << text;
}

inline void startCapture()
{
    capturedLog().clear();
    capturing() = true;
}

inline QString stopCapture()
{
    capturing() = false;
    return capturedLog().join(QLatin1Char('\n'));
}

// A secret worth looking for in the log: long enough not to turn up by
// chance, and none of the words the log lines are made of.
inline bool traceableSecret(const QString& s, const QString& vocabulary)
{
    if (s.size() < 4 || s.size() > 64)
        return false;
    for (const QChar c : s) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128))
            return false;
    }
    return !vocabulary.contains(s, Qt::CaseInsensitive);
}

// ZEL_FUZZ_DATA_DIR names a folder to keep (to look at what an input left).
inline QString privateDir()
{
    // In memory where there is such a folder: the targets that write files
    // run many times faster without the disk.
    static const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    static QTemporaryDir dir(base + QStringLiteral("/zelfuzz-XXXXXX"));
    const QString kept = qEnvironmentVariable("ZEL_FUZZ_DATA_DIR");
    return kept.isEmpty() ? dir.path() : kept;
}

enum class App { None, Core, Widgets };

// Once per process, before the first input.
inline void prepare(App app)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ZELMEETING_NO_DESKTOP", "1");
    // No synthetic frames: a joined room's render thread would still run
    // while the process ends.
    qputenv("ZELMEETING_SIM_FRAME_RATE", "0");
    qputenv("ZELMEETING_SIM_CAPTURE_RATE", "0");
    // Nor network figures every two seconds: every settle() would wait for
    // the round due.
    qputenv("ZELMEETING_SIM_NET_REPORT_MS", "0");
    qunsetenv("ZELMEETING_SCENARIO");
    QStandardPaths::setTestModeEnabled(true);
    qputenv("ZELMEETING_USER_DATA_DIR", privateDir().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (privateDir() + QStringLiteral("/xdg-config")).toLocal8Bit());
    const int pid = int(::getpid());
    // A runtime folder of its own for the single-instance socket.
    static QTemporaryDir runtime(QDir::tempPath() + QStringLiteral("/zelfuzz-run-XXXXXX"));
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    IpcEndpoints::overrideSemaphoreKeyBase(0x5B000000 + (pid % 0xFFFFF) * 2);
    IpcEndpoints::overrideSegmentSuffix(QStringLiteral("_fuzz_%1").arg(pid));
    qInstallMessageHandler(quietHandler);

    static int argc = 1;
    static char name[] = "zelfuzz";
    static char* argv[] = {name, nullptr};
    if (app == App::Core)
        new QCoreApplication(argc, argv);
#ifdef QT_WIDGETS_LIB
    if (app == App::Widgets)
        new QApplication(argc, argv);
#endif
}

// Reads an input as consecutive fields: a byte, or a text up to a separator.
class Input {
public:
    Input(const uint8_t* data, size_t size) : m_data(reinterpret_cast<const char*>(data)), m_size(size) {}

    bool atEnd() const { return m_pos >= m_size; }
    uint8_t byte()
    {
        return m_pos < m_size ? uint8_t(m_data[m_pos++]) : 0;
    }
    // The bytes up to the separator (not included) or the end.
    QByteArray until(char separator)
    {
        size_t end = m_pos;
        while (end < m_size && m_data[end] != separator)
            ++end;
        const QByteArray out(m_data + m_pos, int(end - m_pos));
        m_pos = end < m_size ? end + 1 : end;
        return out;
    }
    // The next n bytes, fewer at the end.
    QByteArray bytes(size_t n)
    {
        const size_t take = std::min(n, m_size - m_pos);
        const QByteArray out(m_data + m_pos, int(take));
        m_pos += take;
        return out;
    }
    QByteArray rest()
    {
        const QByteArray out(m_data + m_pos, int(m_size - m_pos));
        m_pos = m_size;
        return out;
    }

private:
    const char* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

} // namespace FuzzSupport
