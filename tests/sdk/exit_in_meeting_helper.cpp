// A program that ends while the library's render thread runs, as the client
// does when it quits in a meeting: with its application object destroyed,
// or ("leaked") left alive as the fuzz harness leaves it.
#include "ZelMeetingDLL.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

class NoFrames : public IZelCloudRTCVideoRenderCallback {
public:
    void OnRenderVideoFrame(const char*, TagZelCloudRTCVideoStreamType, ZelCloudRTCVideoFrame*) override {}
};

NoFrames g_sink;   // outlives the library's statics

} // namespace

int main(int argc, char* argv[])
{
    const bool leaked = argc > 1 && std::strcmp(argv[1], "leaked") == 0;
    // Flat out: the render thread asks the service for its state all the time.
    qputenv("ZELMEETING_SIM_FRAME_RATE", "-1");
    auto app = std::make_unique<QCoreApplication>(argc, argv);
    auto* rtc = CZelRTCHelper::s_pRtcHelper ? CZelRTCHelper::s_pRtcHelper : new CZelRTCHelper;
    rtc->SetRemoteVideoRenderCallback("u1", &g_sink);
    if (leaked)
        app.release();
    std::printf("ending\n");
    return 0;
}
