// Throughput of the log handler and writer, and what a log call costs the
// calling thread. Run by hand: bench_log [lines] [producers]

#include "BenchLogWriter.h"
#include "ThreadAppLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

// Room for every round's lines with the default count: about 150 bytes a line.
constexpr qint64 kBenchDailyBytes = qint64(4) * 1024 * 1024 * 1024;

using BenchLogWriter::linesOnDisk;
using BenchLogWriter::waitForWriter;

struct Producer {
    qint64 callNs = 0; // time spent inside the log calls
};

// Logs `lines` lines; with a rate, sleeps between blocks of 1000 lines to
// keep to it (the sleeps are not counted as call time).
void produce(int id, int lines, int linesPerSecond, Producer* out)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    QElapsedTimer timer;
    for (int i = 0; i < lines; i += 1000) {
        if (linesPerSecond > 0)
            std::this_thread::sleep_until(start + std::chrono::microseconds(qint64(i) * 1000000 / linesPerSecond));
        timer.start();
        const int end = std::min(lines, i + 1000);
        for (int n = i; n < end; ++n)
            qDebug("[APP]bench producer:%d line:%d onMeetingMsg id:2079 wParam:0 lParam:140737488355328", id, n);
        out->callNs += timer.nsecsElapsed();
    }
}

void run(const char* title, int producers, int linesEach, int ratePerProducer)
{
    waitForWriter();
    const qint64 before = linesOnDisk();
    std::vector<Producer> stats(static_cast<size_t>(producers));
    QElapsedTimer wall;
    wall.start();
    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p)
        threads.emplace_back(produce, p, linesEach, ratePerProducer, &stats[size_t(p)]);
    for (std::thread& t : threads)
        t.join();
    waitForWriter();
    const qint64 totalNs = wall.nsecsElapsed();

    const qint64 sent = qint64(producers) * linesEach;
    const qint64 written = linesOnDisk() - before;
    double callNs = 0;
    for (const Producer& s : stats)
        callNs += double(s.callNs) / linesEach;
    callNs /= producers;
    std::printf("%-34s %d x %d lines: %9.0f lines/s written, %.2f us per call, %lld of %lld lines written%s\n",
                title, producers, linesEach, double(written) * 1e9 / double(totalNs), callNs / 1000.0,
                static_cast<long long>(written), static_cast<long long>(sent),
                written < sent ? " (the rest dropped: writer outrun, memory kept bounded)" : "");
}

// The writer alone: lines piled up while it was held, then written.
void runWriter(int lines)
{
    QSemaphore entered;
    QSemaphore gate;
    QMetaObject::invokeMethod(
        ThreadAppLog::GetInstance(), [&] { entered.release(); gate.acquire(); }, Qt::QueuedConnection);
    entered.acquire();
    for (int n = 0; n < lines; ++n)
        qDebug("[APP]bench writer line:%d onMeetingMsg id:2079 wParam:0 lParam:140737488355328", n);
    const qint64 before = linesOnDisk();
    QElapsedTimer timer;
    timer.start();
    gate.release();
    waitForWriter();
    const qint64 ns = timer.nsecsElapsed();
    const qint64 written = linesOnDisk() - before;
    std::printf("%-34s %d lines: %9.0f lines/s written\n", "writer alone", lines, double(written) * 1e9 / double(ns));
}

} // namespace

int main(int argc, char* argv[])
{
    QTemporaryDir dir;
    qputenv("ZELMEETING_USER_DATA_DIR", dir.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    const int lines = argc > 1 ? QByteArray(argv[1]).toInt() : 200000;
    const int producers = argc > 2 ? QByteArray(argv[2]).toInt() : 4;

    // The bench writes far past a day's cap; cut files would read as lines dropped.
    ThreadAppLog::setMaxDailyBytes(kBenchDailyBytes);
    ThreadAppLog::GetInstance();
    ThreadAppLog::InstallLogHandle();
    run("warm-up", 1, 2000, 0);
    run("one thread, flat out", 1, lines, 0);
    run("threads at 100000 lines/s each", producers, lines / producers, 100000);
    run("threads flat out", producers, lines / producers, 0);
    runWriter(50000);
    ThreadAppLog::UninstallLogHandle();
    ThreadAppLog::Release();
    return 0;
}
