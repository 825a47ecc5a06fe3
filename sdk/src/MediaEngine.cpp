/*
 * Feeds made-up video and audio to registered callbacks from two threads, one for pictures and one
 * for captured sound, both started with the first sink. A round copies the sink list under
 * m_mutex, lets go of it, reads the service state, and then hands frames over. The two locks are
 * not nested here, and callbacks run with m_mutex free, so they may call back into the engine.
 * Since sinks can change in between, a generation number and a count of running deliveries decide
 * whether a frame still goes out and when a removal may return.
 */
#include "MediaEngine.h"

#include "Singleton.h"
#include "sim/RoomMedia.h"

#include <QDebug>
#include <QThread>

#include <chrono>
#include <cmath>
#include <cstring>

namespace ZelSimInternal {

namespace {

// The key whose callback the calling thread is inside: removing that sink
// from its own callback must not wait for itself.
thread_local const std::string* t_deliveringKey = nullptr;

// Marks the key being delivered on this thread and restores the previous one at the end, so a
// delivery made from inside another sink's callback leaves the outer mark intact. Only a pointer
// is kept: the key string must outlive the scope.
struct DeliveringScope {
    const std::string* previous;
    explicit DeliveringScope(const std::string& key) : previous(t_deliveringKey) { t_deliveringKey = &key; }
    ~DeliveringScope() { t_deliveringKey = previous; }
};

// Used when the service state sets no frame rate. A value that does not parse as an integer gives
// 15, while 0 and negative numbers pass through, since run() gives them meanings of their own.
int defaultFrameRate()
{
    bool ok = false;
    const int env = qEnvironmentVariableIntValue("ZELMEETING_SIM_FRAME_RATE", &ok);
    return ok ? env : 15;
}

// 32-bit FNV-1a, relying on unsigned wrap-around. The bytes are read as unsigned so that non-ASCII
// ids do not sign-extend. The same id gives the same hash, which keeps a user's colour steady from
// frame to frame.
uint32_t hashOf(const std::string& s)
{
    uint32_t h = 2166136261u;
    for (unsigned char c : s)
        h = (h ^ c) * 16777619u;
    return h;
}

MediaEngine* g_engine = nullptr;   // guarded by the singleton lock

} // namespace

void fillSyntheticI420(std::vector<uint8_t>& buffer, int width, int height, const std::string& userId, uint64_t tick)
{
    const size_t luma = size_t(width) * size_t(height);
    // Odd sizes round up, as I420 needs: 5 x 3 gives 15 luma bytes and two chroma planes of 3 x 2,
    // 27 bytes in all.
    const size_t chroma = size_t((width + 1) / 2) * size_t((height + 1) / 2);
    buffer.resize(luma + 2 * chroma);
    const uint32_t h = hashOf(userId);
    // The background stays within 60 to 179, so the bar at 235 stands out for every user.
    std::memset(buffer.data(), int(60 + h % 120), luma);
    // A light bar that moves, so that a frame differs from the last one.
    const int bar = width > 0 ? int((tick * 4) % uint64_t(width)) : 0;
    const int barWidth = std::max(1, width / 16);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = buffer.data() + size_t(y) * size_t(width);
        // The bar is cut at the right edge so that it does not run into the next row. At width 320
        // it is 20 wide: tick 79 puts it at 316 with 4 pixels left, and tick 80 starts again at 0.
        std::memset(row + bar, 235, size_t(std::min(barWidth, width - bar)));
    }
    std::memset(buffer.data() + luma, int(64 + (h >> 8) % 128), chroma);
    std::memset(buffer.data() + luma + chroma, int(64 + (h >> 16) % 128), chroma);
}

MediaEngine::MediaEngine() = default;

MediaEngine::~MediaEngine() { stopThread(); }

// The flag is set under the mutex so that a thread about to sleep cannot miss it. The joins come
// after the lock is released because both threads need it to see the flag and leave. A thread that
// calls this itself is not joined, as it would wait for its own end.
void MediaEngine::stopThread()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
    if (m_captureThread.joinable() && m_captureThread.get_id() != std::this_thread::get_id())
        m_captureThread.join();
}

void MediaEngine::ensureThread()
{
    // m_stop stays set once stopped, so a sink added later does not bring the threads back. The
    // new threads begin by taking m_mutex and therefore wait until the calling setter lets go of
    // it.
    if (m_thread.joinable() || m_stop)
        return;
    m_thread = std::thread([this] { run(); });
    m_captureThread = std::thread([this] { runCapture(); });
    armShutdown();
}

void MediaEngine::setVideoSink(const std::string& key, const std::string& userId, int streamType,
                               IZelCloudRTCVideoRenderCallback* callback)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!callback) {
        removeLocked(lock, key);
        return;
    }
    Sink& sink = m_sinks[key];
    // The same sink set again changes nothing: its frames go on as they
    // did, without a new round of frames at once.
    if (sink.video == callback && sink.userId == userId && sink.streamType == streamType && !sink.audio)
        return;
    sink = Sink{};
    sink.video = callback;
    sink.userId = userId;
    sink.streamType = streamType;
    // A fresh number makes handOver refuse a frame that was chosen for the sink previously under
    // this key.
    sink.generation = m_nextGeneration++;
    ensureThread();
    // Ends the render thread's current wait, so a new sink gets its first frame without sitting
    // out the rest of the interval.
    m_woken = true;
    lock.unlock();
    m_wake.notify_all();
}

void MediaEngine::setAudioSink(IZelCloudRTCAudioFrameCallback* callback, unsigned channels, unsigned sampleRate)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const std::string key = "audio";
    if (!callback) {
        removeLocked(lock, key);
        return;
    }
    // Unlike the video setter, setting the same callback again still renews the sink and its
    // generation. Channels and rate are stored as given; captureOne brings them into a usable
    // range.
    Sink& sink = m_sinks[key];
    sink = Sink{};
    sink.audio = callback;
    sink.channels = channels;
    sink.sampleRate = sampleRate;
    sink.generation = m_nextGeneration++;
    ensureThread();
    m_captureWoken = true;
    lock.unlock();
    // Both threads sleep on m_wake, so all are notified; the render thread finds m_woken unchanged
    // and goes back to its wait.
    m_wake.notify_all();
}

// The caller holds the lock, and the wait gives it up so that handOver can lower its count.
// Erasing first means no new delivery can begin for the old sink. If this thread is inside the
// sink's callback while another thread delivers to the same key, the count is 2 and own is 1, so
// only the other delivery is waited for.
void MediaEngine::removeLocked(std::unique_lock<std::mutex>& lock, const std::string& key)
{
    m_sinks.erase(key);
    // From inside this sink's own callback the frame in flight is the caller's.
    const int own = (t_deliveringKey && *t_deliveringKey == key) ? 1 : 0;
    m_idle.wait(lock, [this, &key, own] {
        const auto it = m_delivering.find(key);
        return it == m_delivering.end() || it->second <= own;
    });
}

bool MediaEngine::hasSink(const std::string& key) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sinks.count(key) != 0;
}

void MediaEngine::clearSinks()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The keys are copied because removeLocked may release the mutex while it waits, and the map
    // can change in that time.
    std::vector<std::string> keys;
    for (const auto& entry : m_sinks)
        keys.push_back(entry.first);
    for (const std::string& key : keys)
        removeLocked(lock, key);
    m_mutedVideo.clear();
    m_localAudio = false;
}

void MediaEngine::setVideoMuted(const std::string& userId, bool muted)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (muted)
        m_mutedVideo.insert(userId);
    else
        m_mutedVideo.erase(userId);
}

void MediaEngine::setLocalAudio(bool on)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_localAudio = on;
        m_woken = true;
        m_captureWoken = true;
    }
    m_wake.notify_all();
}

bool MediaEngine::localAudio() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_localAudio;
}

// Counts belong to the key, not the sink: they survive removal and go on when a new sink takes the
// key.
int MediaEngine::delivered(const std::string& key) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_delivered.find(key);
    return it == m_delivered.end() ? 0 : it->second;
}

void MediaEngine::wake()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_woken = true;
        m_captureWoken = true;
    }
    m_wake.notify_all();
}

// Taking the mutex and dropping it at once is the whole wait. A sleeping capture thread does not
// hold it, so this returns promptly then. It must not be called from an audio callback on the
// capture thread, which holds the mutex for its round.
void MediaEngine::waitCaptureRound()
{
    std::lock_guard<std::mutex> round(m_captureRound);
}

int MediaEngine::captureRounds() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_captureRounds;
}

bool MediaEngine::captureAsleep() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A wake it has not taken yet is one more round to come.
    return m_captureAsleep && !m_captureWoken;
}

// Hands the frame over unless the sink went or was replaced since it was chosen.
bool MediaEngine::handOver(const std::string& key, uint64_t generation, ZelCloudRTCVideoFrame* frame, int streamType)
{
    IZelCloudRTCVideoRenderCallback* callback = nullptr;
    std::string userId;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_sinks.find(key);
        if (it == m_sinks.end() || !it->second.video || (generation && it->second.generation != generation))
            return false;
        callback = it->second.video;
        userId = it->second.userId;
        // Raised under the same lock as the lookup. A removal therefore either erases the sink
        // before it is found here or sees the count and waits for the callback to return.
        ++m_delivering[key];
        ++m_delivered[key];
    }
    {
        DeliveringScope scope(key);
        callback->OnRenderVideoFrame(userId.c_str(), TagZelCloudRTCVideoStreamType(streamType), frame);
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The entry is dropped at zero, so a missing key means idle to removeLocked.
        if (--m_delivering[key] <= 0)
            m_delivering.erase(key);
    }
    m_idle.notify_all();
    return true;
}

// One delivery covers the captured frame, the mixed playback and the playback of each speaker, so
// it counts once and a removal waits for all of them. The playback frame copies the captured one's
// format and length and only swaps the data.
bool MediaEngine::handOverAudio(uint64_t generation, ZelCloudRTCAudioFrame* frame,
                                const std::vector<std::string>& speakers)
{
    const std::string key = "audio";
    IZelCloudRTCAudioFrameCallback* callback = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_sinks.find(key);
        if (it == m_sinks.end() || !it->second.audio || (generation && it->second.generation != generation))
            return false;
        callback = it->second.audio;
        ++m_delivering[key];
        ++m_delivered[key];
    }
    {
        DeliveringScope scope(key);
        callback->OnCapturedAudioFrame("", ZelCloudRTCVideoStreamTypeBig, frame);
        // What is played back meanwhile: silence from the stand-in's remote
        // users, mixed and each one's own.
        std::vector<uint8_t> silence(frame->length, 0);
        ZelCloudRTCAudioFrame played = *frame;
        played.data = silence.data();
        callback->OnPlaybackAudioFrame(&played);
        for (const std::string& userId : speakers)
            callback->OnRemoteUserAudioFrame(userId.c_str(), &played);
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (--m_delivering[key] <= 0)
            m_delivering.erase(key);
    }
    m_idle.notify_all();
    return true;
}

// Skips the camera, share and mute checks that round() makes: a sink under the key is enough. The
// user id is fetched first only to colour the picture; handOver looks the sink up again and
// returns false if it has gone meanwhile.
bool MediaEngine::deliverVideo(const std::string& key, int streamType, int width, int height, bool withData)
{
    std::string userId;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_sinks.find(key);
        if (it == m_sinks.end() || !it->second.video)
            return false;
        userId = it->second.userId;
    }
    static std::atomic<uint64_t> s_timestamp{0};
    std::vector<uint8_t> pixels;
    ZelCloudRTCVideoFrame frame;
    frame.width = width;
    frame.height = height;
    // One counter serves all keys. It also places the bar, so successive calls give different
    // pictures.
    frame.timestamp = ++s_timestamp;
    if (withData && width > 0 && height > 0) {
        fillSyntheticI420(pixels, width, height, userId, frame.timestamp);
        frame.data = pixels.data();
        frame.length = uint32_t(pixels.size());
    }
    // Generation 0 accepts whichever sink holds the key now. The pixels are local, so the frame's
    // data is valid only during the callback.
    return handOver(key, 0, &frame, streamType);
}


bool MediaEngine::deliverAudio() { return captureOne(0); }

void fillCapturedAudio(std::vector<uint8_t>& bytes, unsigned samples, unsigned channels, int peak)
{
    // The peak is held to the 16-bit range. For -32768 the amplitude becomes 32767, as its
    // positive counterpart does not fit.
    const int top = std::max(-32768, std::min(peak, 32767));
    const int amplitude = std::min(std::abs(top), 32767);
    const size_t count = size_t(samples) * channels;
    bytes.resize(count * 2);
    for (size_t i = 0; i < count; ++i) {
        // A tone below the peak; the first sample is the peak itself.
        const int v = i == 0 ? top : int(amplitude * 0.9 * std::sin(double(i / channels) * 0.35));
        const auto u = uint16_t(int16_t(v));
        bytes[2 * i] = uint8_t(u >> 8);
        bytes[2 * i + 1] = uint8_t(u & 0xff);
    }
}

bool MediaEngine::captureOne(uint64_t generation)
{
    Sink sink;
    uint64_t index = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_sinks.find("audio");
        if (it == m_sinks.end() || (generation && it->second.generation != generation))
            return false;
        sink = it->second;
        // The script position moves on with each frame made, whether from the capture thread or
        // from deliverAudio.
        index = m_captureIndex++;
    }
    // The remote members whose microphones are open speak during the frame.
    const std::vector<std::string> speakers = service().withState([](SimState& s) {
        std::vector<std::string> out;
        if (s.meeting.active())
            for (const SimMember& m : s.meeting.members)
                if (!m.local && m.customer.mic_open)
                    out.push_back(memberUserId(m.customer));
        return out;
    });
    const int peak = service().withState([index](SimState& s) {
        const std::vector<int>& levels = s.assistant.captureLevels;
        if (levels.empty())
            return 0;
        if (index < levels.size())
            return levels[size_t(index)];
        // With levels {100, 500}, index 2 gives 100 when repeating and silence otherwise.
        return s.assistant.captureRepeat ? levels[size_t(index % levels.size())] : 0;
    });
    const unsigned channels = std::max(1u, std::min(sink.channels, 8u));
    std::vector<uint8_t> bytes;
    // A fiftieth of a second of samples: 16000 Hz gives 320, or 640 bytes in mono. At least one
    // sample is made even at rate 0.
    fillCapturedAudio(bytes, std::max(1u, sink.sampleRate / 50), channels, peak);
    ZelCloudRTCAudioFrame frame;
    frame.data = bytes.data();
    frame.length = uint32_t(bytes.size());
    frame.sampleRate = sink.sampleRate;
    frame.channel = channels;
    frame.timestamp = index;
    return handOverAudio(generation, &frame, speakers);
}

void MediaEngine::runCapture()
{
    auto next = std::chrono::steady_clock::now();
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stop)
                return;
        }
        struct Now {
            int rate;
            bool mic;
        };
        // Held from before the rate is read until the frame is handed over, which is what lets
        // waitCaptureRound promise that a later round sees a rate set earlier.
        std::unique_lock<std::mutex> round(m_captureRound);
        uint64_t generation = 0;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_captureRounds;
            // Cleared under the same lock that then looks for a sink. A change made after the look
            // sets it again, and the sleep below ends at once instead of missing it.
            m_captureWoken = false;
            const auto it = m_sinks.find("audio");
            if (it != m_sinks.end() && m_localAudio)
                generation = it->second.generation;
        }
        // Generations start at 1, so 0 can stand for no listener.
        if (!generation) {
            // Nobody listens (the microphone not started, or no observer):
            // asleep until that changes, not awake a frame's time apart.
            round.unlock();
            std::unique_lock<std::mutex> lock(m_mutex);
            m_captureAsleep = true;
            m_wake.wait(lock, [this] { return m_stop || m_captureWoken; });
            m_captureAsleep = false;
            // The schedule restarts here, so the time asleep is not made up with a burst of
            // frames.
            next = std::chrono::steady_clock::now();
            continue;
        }
        const Now now = service().withState([](SimState& s) {
            bool ok = false;
            const int env = qEnvironmentVariableIntValue("ZELMEETING_SIM_CAPTURE_RATE", &ok);
            // A rate in the service state wins over the environment variable, which wins over 50.
            return Now{s.assistant.captureRate.value_or(ok ? env : 50), !s.mics.empty()};
        });
        if (now.rate > 0 && now.mic)
            captureOne(generation);
        round.unlock();
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_stop)
            return;
        // 50 gives 20 ms and 3 gives 333 ms. The cap at 1000 keeps the division from reaching 0. A
        // rate of 0 or below looks again every 200 ms.
        const auto wait = now.rate > 0 ? std::chrono::milliseconds(1000 / std::min(now.rate, 1000))
                                       : std::chrono::milliseconds(200);
        // Stepping from the last due time, not from now, keeps delivery time from adding up as
        // drift. The due time may lag by one interval at most, which bounds the catching up after
        // a long callback.
        next = std::max(next + wait, std::chrono::steady_clock::now() - wait);
        // Only a stop ends this wait early. Wakes meant for the render thread leave the audio pace
        // alone.
        m_wake.wait_until(lock, now.rate > 0 ? next : std::chrono::steady_clock::now() + wait,
                          [this] { return m_stop; });
    }
}

// What one round produces, read from the service state without the engine's lock.
struct MediaEngine::Production {
    int frameRate = 0;
    int width = 320;
    int height = 180;
    int localWidth = 0;    // 0: the local sinks take width x height
    int localHeight = 0;
    bool localCamera = false;
    bool mic = false;
    std::map<std::string, bool> cameras;   // per user id of a sink
    std::map<std::string, bool> shares;
};

// A positive rate paces the rounds, 0 makes none but looks again every 200 ms, and a negative one
// runs without pause. The tick advances only when a round is made, so the picture stands still
// while paused.
void MediaEngine::run()
{
    uint64_t tick = 0;
    auto next = std::chrono::steady_clock::now();
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stop)
                return;
        }
        const int rate = service().withState([](SimState& s) { return s.media.frameRate.value_or(defaultFrameRate()); });
        if (rate != 0)
            round(tick++);
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_stop)
            return;
        if (rate < 0) {
            // Flat out: only a short yield, so that removals get their turn.
            lock.unlock();
            std::this_thread::yield();
            continue;
        }
        const auto wait = rate > 0 ? std::chrono::milliseconds(1000 / std::min(rate, 1000))
                                   : std::chrono::milliseconds(200);
        next = std::max(next + wait, std::chrono::steady_clock::now() - wait);
        m_wake.wait_until(lock, rate > 0 ? next : std::chrono::steady_clock::now() + wait,
                          [this] { return m_stop || m_woken; });
        // Cleared before the next round reads the state, so that round takes in the changes behind
        // the wake.
        m_woken = false;
    }
}

void MediaEngine::round(uint64_t tick)
{
    struct Chosen {
        std::string key;
        std::string userId;
        int streamType;
        uint64_t generation;
        bool audio;
        bool muted;
    };
    std::vector<Chosen> chosen;
    {
        // The muted set names every attendee off the page in a large
        // meeting: looked up here, not copied each round (its nodes, freed
        // in bulk, cost the thread that frees a frame next).
        std::lock_guard<std::mutex> lock(m_mutex);
        chosen.reserve(m_sinks.size());
        for (const auto& entry : m_sinks)
            chosen.push_back({entry.first, entry.second.userId, entry.second.streamType, entry.second.generation,
                              entry.second.audio != nullptr, m_mutedVideo.count(entry.second.userId) != 0});
    }
    if (chosen.empty())
        return;
    Production p = service().withState([&chosen](SimState& s) {
        Production out;
        out.width = s.media.width;
        out.height = s.media.height;
        out.localWidth = s.media.localWidth;
        out.localHeight = s.media.localHeight;
        const auto local = s.media.cameras.find(std::string());
        // An entry under the empty id overrides the local camera; without one, having any camera
        // device counts as on.
        out.localCamera = local != s.media.cameras.end() ? local->second : !s.cameras.empty();
        out.mic = !s.mics.empty();
        for (const Chosen& c : chosen) {
            if (c.audio || c.userId.empty())
                continue;
            const SimMember* member = s.meeting.findByUserId(c.userId);
            const auto cam = s.media.cameras.find(c.userId);
            // An entry for the user wins over the member's own flag. A user who is neither listed
            // nor in the meeting produces nothing.
            out.cameras[c.userId] = cam != s.media.cameras.end() ? cam->second
                                                                  : (member && member->customer.camera_open != 0);
            const auto share = s.media.shares.find(c.userId);
            out.shares[c.userId] = share != s.media.shares.end() ? share->second
                                                                  : (member && (member->share == 1 || member->share == 2));
        }
        return out;
    });

    std::vector<uint8_t> pixels;
    for (const Chosen& c : chosen) {
        if (c.audio)
            continue;   // captured audio comes from the capture thread
        // The empty user id means the local picture. Muting applies to a remote camera only: a
        // muted user's stream type 1 still goes out while the share is on.
        bool produces = false;
        if (c.userId.empty())
            produces = p.localCamera;
        else if (c.streamType == 1)
            produces = p.shares[c.userId];
        else
            produces = p.cameras[c.userId] && !c.muted;
        if (!produces)
            continue;
        // Both local sizes must be positive; with only one set, the common size is used.
        const bool ownSize = c.userId.empty() && p.localWidth > 0 && p.localHeight > 0;
        const int width = ownSize ? p.localWidth : p.width;
        const int height = ownSize ? p.localHeight : p.height;
        // One buffer is refilled for sink after sink, so a callback that wants to keep its picture
        // has to copy it.
        fillSyntheticI420(pixels, width, height, c.userId, tick);
        ZelCloudRTCVideoFrame frame;
        frame.width = width;
        frame.height = height;
        frame.data = pixels.data();
        frame.length = uint32_t(pixels.size());
        frame.timestamp = tick;
        // Passing the generation drops the frame if the sink was replaced after the list was
        // copied.
        handOver(c.key, c.generation, &frame, c.streamType);
    }
}

MediaEngine& mediaEngine() { return *singleton(g_engine); }

MediaEngine* mediaEngineIfAlive()
{
    // The lock covers only the read of the pointer; null comes back when no engine exists.
    QMutexLocker lock(&singletonMutex());
    return g_engine;
}

} // namespace ZelSimInternal
