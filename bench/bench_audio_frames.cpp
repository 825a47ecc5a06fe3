// The captured-audio feed: 640-byte frames (20 ms at 16 kHz mono) through
// CAudioFrameManager::OnCapturedAudioFrame, as the media library's capture
// thread hands them over: every second frame completes a chunk that is
// measured and, while the assistant's audio link is up and the level high,
// sent. Both paths are timed: sending (link up, speech) and listening (link
// down: measured, only flagged).
// Run by hand: bench_audio_frames [frames]
//
// Aim in a release build: over 200,000 frames a second on each path.

#include "MeetingRoom/Video/AudioFrameManager.h"
#include "ZelMeetingDLL.h"
#include "ZelSim.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

std::vector<uint8_t> frameOf(int peak, int phase)
{
    std::vector<uint8_t> data(640);
    for (size_t i = 0; i + 1 < data.size(); i += 2) {
        const int v = int(i / 2 + size_t(phase)) % 7 == 0 ? peak : peak / 3;
        const auto u = uint16_t(int16_t(v));
        data[i] = uint8_t(u >> 8);
        data[i + 1] = uint8_t(u & 0xff);
    }
    return data;
}

double run(CAudioFrameManager& feed, const std::vector<std::vector<uint8_t>>& frames, int count)
{
    ZelCloudRTCAudioFrame frame;
    frame.sampleRate = 16000;
    frame.channel = 1;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        const std::vector<uint8_t>& f = frames[size_t(i) % frames.size()];
        frame.data = f.data();
        frame.length = uint32_t(f.size());
        feed.OnCapturedAudioFrame("", ZelCloudRTCVideoStreamTypeBig, &frame);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("ZELMEETING_SIM_FRAME_RATE", "0");
    qputenv("ZELMEETING_SIM_CAPTURE_RATE", "0");
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 2000000;
    if (count <= 0) {
        std::fprintf(stderr, "usage: bench_audio_frames [frames]\n");
        return 2;
    }
    std::vector<std::vector<uint8_t>> speech;
    for (int i = 0; i < 8; ++i)
        speech.push_back(frameOf(4000 + 1000 * i, i));

    CAudioFrameManager sending;
    ZelSim::setAudioLink(true);
    run(sending, speech, 1000);   // warm-up: the library's singletons made
    const double sendSeconds = run(sending, speech, count);
    const ZelSim::SentAudio sent = ZelSim::sentAudio();

    CAudioFrameManager listening;
    ZelSim::setAudioLink(false);
    const double listenSeconds = run(listening, speech, count);

    std::printf("sending path:   %d frames of 640 bytes in %.3f s, %.0f frames/s (%d chunks sent)\n", count,
                sendSeconds, count / sendSeconds, sent.chunks);
    std::printf("listening path: %d frames of 640 bytes in %.3f s, %.0f frames/s (voice heard: %s)\n", count,
                listenSeconds, count / listenSeconds, ZelSim::voiceHeard() ? "yes" : "no");
    ZelSim::reset();
    return 0;
}
