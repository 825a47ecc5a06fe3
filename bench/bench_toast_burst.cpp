// A burst of 5,000 in-meeting toasts asked for at once, as a flood of the
// library's toast requests brings them: how long the main thread is blocked
// (the longest stretch the event loop could not answer input, from the first
// request until the last toast is gone), the time until then, and the peak
// resident memory above what the process held before.
// Aim: the burst costs what the five toasts on screen cost.
// Run by hand in a release build: bench_toast_burst [toasts]

#include "BenchApp.h"
#include "BenchGaps.h"

#include "AppInterfaceSetup.h"
#include "Common/Toast.h"
#include "HubToasts.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

int toastWidgets()
{
    int n = 0;
    for (QWidget* w : QApplication::allWidgets())
        n += qobject_cast<Toast*>(w) != nullptr;
    return n;
}

} // namespace

int main(int argc, char* argv[])
{
    BenchRoom::BenchApp bench(argc, argv);
    BenchRoom::startServices();
    setUpInterface();
    const int count = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 5000;

    // One toast first, so that fonts and style sheets are loaded before measuring.
    Toast::showTipMeetingRoom(QStringLiteral("预热"), nullptr, nullptr, QString(), 1, true);
    QElapsedTimer warm;
    warm.start();
    while ((toastWidgets() > 0 || !g_vecToast.isEmpty()) && warm.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

    BenchRoom::releaseFreeMemory();
    BenchGaps::resetPeakResident();
    const qint64 before = BenchGaps::peakResidentKb();
    BenchGaps::Probe probe;
    probe.start();
    QElapsedTimer requests;
    requests.start();
    // Queued, as requests from the library's threads reach the main thread.
    for (int i = 0; i < count; ++i)
        QMetaObject::invokeMethod(
            qApp, [i] { roomToast(QStringLiteral("参会者%1 已加入会议").arg(i)); }, Qt::QueuedConnection);
    int mostWidgets = 0;
    QElapsedTimer hang;
    hang.start();
    bool started = false;
    while (hang.elapsed() < 600000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        const int widgets = toastWidgets();
        mostWidgets = std::max(mostWidgets, widgets);
        started = started || widgets > 0;
        if (started && widgets == 0 && g_vecToast.isEmpty())
            break;
    }
    const double goneMs = probe.elapsedMs();
    probe.stop();
    const qint64 peak = BenchGaps::peakResidentKb();

    std::printf("%d toasts asked for at once\n", count);
    std::printf("longest main-thread gap   %9.1f ms\n", probe.longestMs());
    std::printf("last toast gone after     %9.1f ms\n", goneMs);
    std::printf("most toast widgets alive  %9d\n", mostWidgets);
    std::printf("peak resident above start %9.1f MB\n", double(peak - before) / 1024.0);
    return 0;
}
