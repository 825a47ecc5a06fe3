#pragma once
// How long the main thread keeps the event loop away from input: a 1 ms
// precise timer ticks while the loop runs, and the longest stretch between
// two ticks is the longest the window could not have answered a key or a
// click; beside it the longest CPU time the thread spent between two ticks
// (the gap's own work, which a busy machine does not stretch). Also the
// process's peak resident memory, reset before a run.

#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <ctime>

namespace BenchGaps {

// CPU time of the calling thread, in milliseconds.
inline double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

class Probe : public QObject {
public:
    Probe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
    }
    void start()
    {
        m_longestMs = 0;
        m_longestWorkMs = 0;
        m_over100 = 0;
        m_lastCpuMs = threadCpuMs();
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    void stop()
    {
        tick();
        m_timer.stop();
    }
    // The gap that runs now counts too.
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        const double gap = double(now - m_last) / 1e6;
        m_longestMs = std::max(m_longestMs, gap);
        m_over100 += gap > 100.0;
        m_last = now;
        const double cpu = threadCpuMs();
        m_longestWorkMs = std::max(m_longestWorkMs, cpu - m_lastCpuMs);
        m_lastCpuMs = cpu;
    }
    double longestMs() const { return m_longestMs; }
    double longestWorkMs() const { return m_longestWorkMs; }
    int gapsOver100Ms() const { return m_over100; }
    double elapsedMs() const { return double(m_clock.nsecsElapsed()) / 1e6; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    double m_longestMs = 0;
    double m_longestWorkMs = 0;
    double m_lastCpuMs = 0;
    int m_over100 = 0;
};

// Peak resident memory since the last reset, in kB (VmHWM); 0 where unknown.
inline qint64 peakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// Starts a new peak at the present resident size.
inline void resetPeakResident()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

} // namespace BenchGaps
