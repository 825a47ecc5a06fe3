// The stand-in's capture thread while the local microphone is closed and
// while it is open: the process's processor time a second of wall time, and
// the captured frames handed to the observer meanwhile. Nothing else of the
// stand-in runs (no meeting, render thread stopped).
// Run by hand: bench_capture_idle [seconds per state] [frames a second]
//
// Aim in a release build: no frames and no measurable time while the
// microphone is closed.

#include "ZelMeetingDLL.h"
#include "ZelSim.h"

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace {

class CountingObserver : public IZelCloudRTCAudioFrameCallback {
public:
    void OnCapturedAudioFrame(const char*, TagZelCloudRTCVideoStreamType, ZelCloudRTCAudioFrame*) override
    {
        ++captured;
    }
    void OnPlaybackAudioFrame(ZelCloudRTCAudioFrame*) override {}
    void OnRemoteUserAudioFrame(const char*, ZelCloudRTCAudioFrame*) override {}
    std::atomic<int> captured{0};
};

double processSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

struct Window {
    double cpuMsPerSecond;
    int frames;
};

Window measure(CountingObserver& observer, double seconds)
{
    const int framesBefore = observer.captured;
    const double cpuBefore = processSeconds();
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return Window{(processSeconds() - cpuBefore) * 1000.0 / wall, observer.captured - framesBefore};
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("ZELMEETING_SIM_FRAME_RATE", "0");
    QCoreApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
    const int rate = argc > 2 ? std::atoi(argv[2]) : 50;
    if (seconds <= 0 || rate <= 0) {
        std::fprintf(stderr, "usage: bench_capture_idle [seconds per state] [frames a second]\n");
        return 2;
    }
    ZelSim::setCaptureRate(rate);
    CountingObserver observer;
    auto* rtc = new CZelRTCHelper;   // the library's, freed by the reset
    rtc->SetAudioFrameCallback(1, 16000, &observer);

    rtc->StopLocalAudio();
    measure(observer, 0.5);   // settled
    const Window closed = measure(observer, seconds);
    rtc->StartLocalAudio();
    const Window open = measure(observer, seconds);
    rtc->StopLocalAudio();
    rtc->SetAudioFrameCallback(1, 16000, nullptr);

    std::printf("microphone closed: %.3f ms of processor time a second, %d frames in %.1f s\n", closed.cpuMsPerSecond,
                closed.frames, seconds);
    std::printf("microphone open:   %.3f ms of processor time a second, %d frames in %.1f s (%d a second asked)\n",
                open.cpuMsPerSecond, open.frames, seconds, rate);
    ZelSim::reset();
    return 0;
}
