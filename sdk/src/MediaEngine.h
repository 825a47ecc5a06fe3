#pragma once
// The media side of the library: who receives frames (render and audio
// callbacks), and the render thread that produces synthetic frames for them.
//
// A receiver is a sink under a key ("cam:<user>", "sub:<user>", "local",
// "preview", "test", "audio"). Frames are handed over with no lock of the
// stand-in held; removing a sink returns once no frame is being handed to it,
// so none arrives afterwards. A removal from inside that sink's own callback
// does not wait for itself.

#include "ZelRTCTypes.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace ZelSimInternal {

class MediaEngine {
public:
    MediaEngine();
    ~MediaEngine();   // stops and joins the render thread
    // Ends the render thread for good (a reset, before the service goes).
    void stopThread();
    MediaEngine(const MediaEngine&) = delete;
    MediaEngine& operator=(const MediaEngine&) = delete;

    static std::string cameraKey(const std::string& userId) { return "cam:" + userId; }
    static std::string subKey(const std::string& userId) { return "sub:" + userId; }

    // Adds or replaces the video sink; a null callback removes it (and waits).
    void setVideoSink(const std::string& key, const std::string& userId, int streamType,
                      IZelCloudRTCVideoRenderCallback* callback);
    void setAudioSink(IZelCloudRTCAudioFrameCallback* callback, unsigned channels, unsigned sampleRate);
    bool hasSink(const std::string& key) const;
    // Every sink removed, each after its frame in flight.
    void clearSinks();

    void setVideoMuted(const std::string& userId, bool muted);
    void setLocalAudio(bool on);
    bool localAudio() const;

    // One frame to the sink on the calling thread; false when there is no sink.
    // width/height 0 with data: an empty frame; withData false: no pixels.
    bool deliverVideo(const std::string& key, int streamType, int width, int height, bool withData);
    // One captured frame (20 ms at the sink's rate, big-endian samples at the
    // next scripted level) to the audio sink on the calling thread.
    bool deliverAudio();

    // Frames and audio frames handed over by the render thread and by
    // deliverVideo/deliverAudio, per key.
    int delivered(const std::string& key) const;
    // Wakes the render thread (a setting changed).
    void wake();
    // Returns once the capture thread's current round (reading the capture
    // rate, handing a frame over) has ended: a rate set before is followed
    // from then on.
    void waitCaptureRound();
    // Rounds of the capture thread so far, and whether it sleeps now because
    // nobody listens, with no wake pending.
    int captureRounds() const;
    bool captureAsleep() const;

private:
    struct Sink {
        IZelCloudRTCVideoRenderCallback* video = nullptr;
        IZelCloudRTCAudioFrameCallback* audio = nullptr;
        std::string userId;
        int streamType = 0;
        uint64_t generation = 0;
        unsigned channels = 1;
        unsigned sampleRate = 16000;
    };
    struct Production;

    void ensureThread();   // with m_mutex held
    void removeLocked(std::unique_lock<std::mutex>& lock, const std::string& key);
    bool handOver(const std::string& key, uint64_t generation, ZelCloudRTCVideoFrame* frame, int streamType);
    bool handOverAudio(uint64_t generation, ZelCloudRTCAudioFrame* frame, const std::vector<std::string>& speakers);
    void run();
    void round(uint64_t tick);
    // The capture thread: captured audio at its own rate.
    void runCapture();
    bool captureOne(uint64_t generation);

    mutable std::mutex m_mutex;
    std::mutex m_captureRound;   // held by the capture thread for one round
    std::condition_variable m_idle;   // a hand-over ended
    std::condition_variable m_wake;   // render thread: stop or a change
    std::map<std::string, Sink> m_sinks;
    std::map<std::string, int> m_delivering;
    std::map<std::string, int> m_delivered;
    std::set<std::string> m_mutedVideo;
    bool m_localAudio = false;
    uint64_t m_nextGeneration = 1;
    bool m_stop = false;
    bool m_woken = false;
    std::thread m_thread;
    std::thread m_captureThread;
    uint64_t m_captureIndex = 0;   // position in the level script
    int m_captureRounds = 0;
    bool m_captureWoken = false;   // capture thread: local audio, its observer or a setting changed
    bool m_captureAsleep = false;   // capture thread: nobody listens
};

// The engine of the stand-in, made on first use, destroyed by a reset.
MediaEngine& mediaEngine();
// The engine when one exists (never makes one: for destructors during a reset).
MediaEngine* mediaEngineIfAlive();

// Fills frames of 16-bit big-endian samples peaking at |peak| (the first
// sample carries the peak itself).
void fillCapturedAudio(std::vector<uint8_t>& bytes, unsigned samples, unsigned channels, int peak);

// Fills an I420 picture of the user's colour with a bar that moves with tick.
void fillSyntheticI420(std::vector<uint8_t>& buffer, int width, int height, const std::string& userId, uint64_t tick);

} // namespace ZelSimInternal
