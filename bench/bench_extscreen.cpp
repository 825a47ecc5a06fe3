// Hand-over rate of the second screen's frames: a render thread hands frames
// of the attendee shown on the second screen, flat out, to the extended-screen
// manager, which tests them under its sources' lock and passes them through
// the extended-screen window to the screen module, which copies each and has
// the window repaint (coalesced) on the GUI thread.
// Run by hand: bench_extscreen [seconds] [width] [height] [quiet|log]
// (default 5 s of 160 x 90 frames with the log lines dropped; "log" sends
// them through the program's log writer).
//
// Aim in a release build: over 100,000 frames a second.

#include "CGlobal.h"
#include "MeetingRoom/Share/ExtendScreenDlg.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "QGlobalData.h"
#include "ThreadAppLog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>

namespace {

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int width = argc > 2 ? std::max(2, std::atoi(argv[2]) & ~1) : 160;
    const int height = argc > 3 ? std::max(2, std::atoi(argv[3]) & ~1) : 90;
    const bool log = argc > 4 && std::strcmp(argv[4], "log") == 0;

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir userData;
    qputenv("ZELMEETING_USER_DATA_DIR", userData.path().toUtf8());
    QApplication app(argc, argv);
    if (log) {
        ThreadAppLog::GetInstance();
        ThreadAppLog::InstallLogHandle();
    } else {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    }

    ExtendScreenManager* manager = ExtendScreenManager::GetInstance();
    // The window's drawing opens 200 ms after the manager is made.
    for (int i = 0; i < 100 && !CGlobal::Instance().m_hScreenExtModule; ++i)
        runFor(20);
    if (!CGlobal::Instance().m_hScreenExtModule) {
        std::fprintf(stderr, "bench_extscreen: the extended screen has no handle\n");
        return 1;
    }

    QGlobalData& hub = QGlobalData::Instance();
    const std::string id = "u20001";
    auto* rec = new CVideoCtrl;
    rec->SetUserId(id);
    rec->SetNickName(QStringLiteral("主讲人"));
    rec->SetOpenCamera(true);
    hub.AddVideoCtrl(id, rec);
    manager->SetDisplayMode(ExtendScreenManager::DisplayExtend);
    manager->SetUserDualMode(true);
    manager->SetHostVideoSource(rec);
    manager->m_pExtendDlg->resize(1920, 1080);
    manager->m_pExtendDlg->showNormal();
    runFor(100);

    std::vector<uint8_t> picture(size_t(width) * size_t(height) * 3 / 2, 128);
    std::atomic<bool> stop{false};
    std::atomic<long> handed{0};
    std::atomic<long> played{0};
    std::thread render([&] {
        ZelCloudRTCVideoFrame frame;
        frame.width = width;
        frame.height = height;
        frame.data = picture.data();
        frame.length = uint32_t(picture.size());
        long n = 0;
        long ok = 0;
        while (!stop.load(std::memory_order_relaxed)) {
            frame.timestamp = uint64_t(n);
            ok += manager->MyRenderVideoFrame(rec, id, ZelCloudRTCVideoStreamTypeBig, &frame) ? 1 : 0;
            if ((++n & 1023) == 0) {
                handed.store(n, std::memory_order_relaxed);
                played.store(ok, std::memory_order_relaxed);
            }
        }
        handed.store(n);
        played.store(ok);
    });

    runFor(500);
    const long handedBefore = handed.load();
    const long playedBefore = played.load();
    const double cpuBefore = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    runFor(seconds * 1000);
    const double wallSeconds = double(wall.nsecsElapsed()) / 1e9;
    const long frames = handed.load() - handedBefore;
    const long shown = played.load() - playedBefore;
    const double cpu = cpuSeconds() - cpuBefore;
    stop = true;
    render.join();

    std::printf("bench_extscreen: %dx%d frames, %.1f s%s\n", width, height, wallSeconds,
                log ? ", program's logging" : ", logging discarded");
    std::printf("  frames handed over: %ld (%.0f per second, aim > 100000), played %ld\n", frames,
                double(frames) / wallSeconds, shown);
    std::printf("  CPU: %.2f s over %.2f s wall = %.2f cores\n", cpu, wallSeconds, cpu / wallSeconds);

    manager->DeleteVideoSource(rec);
    manager->SetLocalVideoSource(nullptr);
    manager->m_pExtendDlg->hide();
    hub.CleanAllUserVideoMap();
    if (log) {
        ThreadAppLog::UninstallLogHandle();
        ThreadAppLog::Release();
    }
    return 0;
}
