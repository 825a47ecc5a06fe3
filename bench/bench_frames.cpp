// CPU cost of the video frame path: 25 remote tiles receiving 30 frames a
// second of 640 x 360 each, handed on a render thread (as the media library
// does) to the client's render callback, through the attendee records and the
// video facade into the screen module, which draws them in its tile view.
// The frames are made once beforehand (a moving bar over a few prepared
// pictures), so what is measured is the client's path, the module's copy and
// the drawing, not the making of the pictures.
// Run by hand: bench_frames [seconds] [tiles] [fps] [hidden|nomodule|quiet]
// ("hidden": the view is not shown, so the module copies but draws nothing;
// "nomodule": no view at all, the module drops the frames at once: the
// client's own part of the path; "quiet": the log lines are dropped instead
// of going through the program's log writer.)
//
// Aim in a release build: less than half a core, with the program's logging.

#include "CGlobal.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "MeetingRoom/Video/RTCRenderCallback.h"
#include "QGlobalData.h"
#include "ThreadAppLog.h"
#include "ZELScreenMod2.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <chrono>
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

bool ignore(unsigned int, unsigned long, unsigned long) { return true; }

// A few I420 pictures with a bar at different places.
std::vector<std::vector<uint8_t>> makePictures(int width, int height, int count)
{
    std::vector<std::vector<uint8_t>> pictures;
    const size_t luma = size_t(width) * size_t(height);
    for (int i = 0; i < count; ++i) {
        std::vector<uint8_t> p(luma * 3 / 2, 128);
        const int barX = (width / count) * i;
        for (int y = 0; y < height; ++y)
            for (int x = barX; x < barX + width / 10 && x < width; ++x)
                p[size_t(y) * size_t(width) + size_t(x)] = 235;
        pictures.push_back(std::move(p));
    }
    return pictures;
}

} // namespace

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const int tiles = argc > 2 ? std::max(1, std::atoi(argv[2])) : 25;
    const int fps = argc > 3 ? std::max(1, std::atoi(argv[3])) : 30;
    const bool hidden = argc > 4 && std::strcmp(argv[4], "hidden") == 0;
    const bool noModule = argc > 4 && std::strcmp(argv[4], "nomodule") == 0;
    const bool quiet = argc > 4 && std::strcmp(argv[4], "quiet") == 0;
    constexpr int kWidth = 640;
    constexpr int kHeight = 360;

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir userData;
    qputenv("ZELMEETING_USER_DATA_DIR", userData.path().toUtf8());
    QApplication app(argc, argv);
    if (quiet) {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    } else {
        ThreadAppLog::GetInstance();
        ThreadAppLog::InstallLogHandle();
    }

    QWidget host;
    host.resize(1600, 900);
    if (!hidden)
        host.show();
    void* h = noModule ? nullptr : ZELScreen_Init(&host, "", ignore);
    if (h)
        ZELScreen_MoveWindow(h, QRect(0, 0, host.width(), host.height()), 1);
    CGlobal::Instance().m_hScreenModule = h;
    if (h)
        ZELScreen_SetCurMode(h, 1);

    QGlobalData& hub = QGlobalData::Instance();
    hub.m_bAddTileToScreen = true;
    std::vector<std::string> users;
    for (int i = 0; i < tiles; ++i) {
        const std::string id = "u" + std::to_string(20000 + i);
        auto* rec = new CVideoCtrl;
        rec->SetUserId(id);
        rec->SetNickName(QStringLiteral("用户%1").arg(i));
        hub.AddVideoCtrl(id, rec);
        QtVideoHelper::AddOnePerson(id, "", rec->GetNickName().toStdString(), i, i % 4, rec, 1);
        rec->SetOpenCamera(true);
        users.push_back(id);
    }
    QCoreApplication::processEvents();

    const std::vector<std::vector<uint8_t>> pictures = makePictures(kWidth, kHeight, 8);
    std::atomic<bool> stop{false};
    std::atomic<long> handed{0};
    // The render thread: every user's frame once per period, as the library does.
    std::thread render([&] {
        CRTCRenderCallback* cb = CRTCRenderCallback::GetInstPtr();
        const auto period = std::chrono::microseconds(1000000 / fps);
        auto next = std::chrono::steady_clock::now();
        long round = 0;
        while (!stop.load()) {
            const std::vector<uint8_t>& p = pictures[size_t(round) % pictures.size()];
            for (const std::string& id : users) {
                ZelCloudRTCVideoFrame frame;
                frame.width = kWidth;
                frame.height = kHeight;
                frame.data = p.data();
                frame.length = uint32_t(p.size());
                frame.timestamp = uint64_t(round);
                cb->OnRenderVideoFrame(id.c_str(), ZelCloudRTCVideoStreamTypeBig, &frame);
                ++handed;
            }
            ++round;
            next += period;
            std::this_thread::sleep_until(next);
        }
    });

    // One second to settle, then the measured period.
    // A real event loop: it sleeps between events, as the program's does.
    const auto runFor = [](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    };
    runFor(1000);
    const long handedBefore = handed.load();
    const double cpuBefore = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    runFor(seconds * 1000);
    const double wallSeconds = double(wall.nsecsElapsed()) / 1e9;
    const double cpu = cpuSeconds() - cpuBefore;
    const long frames = handed.load() - handedBefore;
    stop = true;
    render.join();

    std::printf("bench_frames: %d tiles, %d fps, %dx%d, %.1f s%s%s\n", tiles, fps, kWidth, kHeight, wallSeconds,
                hidden ? ", view hidden" : noModule ? ", no module view" : "",
                quiet ? ", logging discarded" : ", program's logging");
    std::printf("  frames handed: %ld (%.0f per second, aim %d)\n", frames, double(frames) / wallSeconds,
                tiles * fps);
    std::printf("  CPU: %.2f s over %.2f s wall = %.2f cores (aim < 0.50)\n", cpu, wallSeconds, cpu / wallSeconds);

    for (const std::string& id : users)
        QtVideoHelper::DelOnePerson(id);
    hub.CleanAllUserVideoMap();
    if (h)
        ZELScreen_Release(h);
    CGlobal::Instance().m_hScreenModule = nullptr;
    if (!quiet) {
        ThreadAppLog::UninstallLogHandle();
        ThreadAppLog::Release();
    }
    return 0;
}
