#pragma once
// Opt-in report of the moment the first top-level window is shown, for the
// start-up benchmark (bench/bench_startup). Header-only so that the bare
// comparison program uses the very same measurement.
//
// With ZELMEETING_REPORT_FIRST_WINDOW=1 one line goes to standard error once
// the first top-level window has been shown and the event loop has handled
// the show:
//   first-window <ms since process start> mono-ns <CLOCK_MONOTONIC ns> rss-kb <VmRSS> hwm-kb <VmHWM>
//   show-mono-ns <CLOCK_MONOTONIC ns of the show event itself>
// (one line).
// With ZELMEETING_REPORT_WINDOW=<class name> as well, the first show of a
// top-level window of that class is reported the same way, as
//   window <class name> <ms since process start> mono-ns ... show-mono-ns ...
// (the main window after an automatic log-in, say).
// The process start comes from /proc/self/stat (clock-tick resolution); a
// parent wanting more precision subtracts its own monotonic launch time.

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace FirstWindowReport {

constexpr char kVariable[] = "ZELMEETING_REPORT_FIRST_WINDOW";
constexpr char kWindowVariable[] = "ZELMEETING_REPORT_WINDOW";

inline qint64 monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Milliseconds since the kernel started this process; -1 when unknown.
inline double msSinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The command name may hold spaces: fields are counted after its ')'.
    const int close = text.lastIndexOf(')');
    if (close < 0)
        return -1;
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    // starttime is field 22 of the line, the 20th after the name.
    if (fields.size() < 20)
        return -1;
    const double startTicks = fields.at(19).toDouble();
    const long hz = sysconf(_SC_CLK_TCK);
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    const double nowMs = double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
    return hz > 0 ? nowMs - startTicks * 1000.0 / double(hz) : -1;
}

inline qint64 statusKb(const QByteArray& status, const char* key)
{
    const int at = status.indexOf(key);
    if (at < 0)
        return -1;
    const int end = status.indexOf('\n', at);
    return status.mid(at + int(qstrlen(key)), end - at - int(qstrlen(key))).trimmed().split(' ').value(0).toLongLong();
}

class Filter : public QObject {
public:
    explicit Filter(const QByteArray& windowClass, QObject* parent) : QObject(parent), m_windowClass(windowClass) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType() || !static_cast<QWidget*>(watched)->isWindow())
            return false;
        if (!m_bFirstSeen) {
            m_bFirstSeen = true;
            const qint64 showNs = monotonicNs();
            // Reported from the next turn of the loop: the show has been handled.
            QTimer::singleShot(0, this, [this, showNs] { report(QByteArray("first-window"), showNs); });
        }
        if (!m_bWindowSeen && !m_windowClass.isEmpty() && m_windowClass == watched->metaObject()->className()) {
            m_bWindowSeen = true;
            const qint64 showNs = monotonicNs();
            QTimer::singleShot(0, this, [this, showNs] { report("window " + m_windowClass, showNs); });
        }
        return false;
    }

private:
    // Not inlined: callgrind's --dump-before=FirstWindowReport::Filter::report*
    // takes its instruction counts at these moments.
    Q_NEVER_INLINE void report(const QByteArray& what, qint64 showNs)
    {
        const double ms = msSinceProcessStart();
        const qint64 mono = monotonicNs();
        QFile status(QStringLiteral("/proc/self/status"));
        const QByteArray text = status.open(QIODevice::ReadOnly) ? status.readAll() : QByteArray();
        std::fprintf(stderr, "%s %.1f mono-ns %lld rss-kb %lld hwm-kb %lld show-mono-ns %lld\n", what.constData(), ms,
                     static_cast<long long>(mono), static_cast<long long>(statusKb(text, "VmRSS:")),
                     static_cast<long long>(statusKb(text, "VmHWM:")), static_cast<long long>(showNs));
        std::fflush(stderr);
        if (m_bFirstSeen && (m_bWindowSeen || m_windowClass.isEmpty()))
            QCoreApplication::instance()->removeEventFilter(this);
    }

    const QByteArray m_windowClass;
    bool m_bFirstSeen = false;
    bool m_bWindowSeen = false;
};

// Installs the report on the application when the variable is "1".
inline void installIfAsked()
{
    if (qEnvironmentVariable(kVariable) != QLatin1String("1") || !QCoreApplication::instance())
        return;
    QCoreApplication::instance()->installEventFilter(
        new Filter(qEnvironmentVariable(kWindowVariable).toLatin1(), QCoreApplication::instance()));
}

} // namespace FirstWindowReport
