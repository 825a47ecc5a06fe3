// The stand-in's media library: the render thread's synthetic frames and
// audio, and that no frame reaches a callback once it is removed, with the
// render thread running flat out.
#include "KitTestSupport.h"

#include "ZelRTCHelper.h"
#include "ZelSim.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// Checks the simulated media library by hooking recording receivers into it and looking at what
// its render and capture threads deliver. Tests that need steady frames set a rate and poll the
// receivers' counters; others push single frames by hand and check them straight away. To show
// that something does not arrive, a second receiver, the witness, serves as a clock: once it has
// more frames, the thread is known to have run. Receivers live on the test's stack or in a loop,
// so the callbacks must be forgotten before the receivers are destroyed. The helper is created on
// first use, also after a reset.
CZelRTCHelper* rtc()
{
    if (!CZelRTCHelper::s_pRtcHelper)
        new CZelRTCHelper;
    return CZelRTCHelper::s_pRtcHelper;
}

// Frames arrive on the render thread while the test reads on its own. The counters are atomic so
// they can be polled without a lock; the last* fields, hadData and onMain belong together and are
// read under the mutex while frames may still come.
class Recorder : public IZelCloudRTCVideoRenderCallback {
public:
    void OnRenderVideoFrame(const char* userId, TagZelCloudRTCVideoStreamType type, ZelCloudRTCVideoFrame* frame) override
    {
        // Checked before the lock is taken, so a late frame is counted even if the test holds the
        // mutex at that moment.
        if (removed)
            ++late;
        std::lock_guard<std::mutex> lock(mutex);
        // A null id is stored as a visible word, which lets a test tell it from an empty id.
        lastUser = userId ? userId : "(null)";
        lastType = type;
        lastWidth = frame->width;
        lastHeight = frame->height;
        lastLength = frame->length;
        hadData = frame->data != nullptr;
        onMain = QThread::currentThread() == qApp->thread();
        // Raised after the fields are written and still under the lock: whoever sees the count and
        // then takes the mutex finds a complete frame.
        ++frames;
        if (removeSelf)
            rtc()->SetRemoteVideoRenderCallback(removeSelf, nullptr);
    }

    std::atomic<int> frames{0};
    std::atomic<int> late{0};   // frames after the removal returned
    std::atomic<bool> removed{false};
    // When set, the user id whose callback is removed from within the frame itself. It is a plain
    // pointer, so set it before hooking the recorder.
    const char* removeSelf = nullptr;
    std::mutex mutex;
    std::string lastUser;
    int lastType = -1;
    int lastWidth = 0;
    int lastHeight = 0;
    uint32_t lastLength = 0;
    bool hadData = false;
    bool onMain = true;
};

// Records the three audio callbacks. Lists and playedSilent are guarded by the mutex, while the
// format values are atomics that a test can read while the capture thread runs.
class AudioRecorder : public IZelCloudRTCAudioFrameCallback {
public:
    void OnCapturedAudioFrame(const char* userId, TagZelCloudRTCVideoStreamType type,
                              ZelCloudRTCAudioFrame* frame) override
    {
        if (removed)
            ++late;
        {
            QMutexLocker lock(&mutex);
            capturedBy << QString::fromUtf8(userId) + QLatin1Char('/') + QString::number(int(type));
            order << QStringLiteral("captured");
        }
        rate = frame->sampleRate;
        channels = frame->channel;
        length = frame->length;
        int peak = 0;
        // Null data gives a peak of 0, and a lone last byte is skipped. The bytes 0x01 0x2C make
        // 300; 0x80 0x00 makes -32768, whose absolute value 32768 fits because it is taken as int.
        for (uint32_t i = 0; frame->data && i + 1 < frame->length; i += 2)
            peak = std::max(peak, std::abs(int(int16_t(uint16_t(frame->data[i] << 8 | frame->data[i + 1])))));
        {
            QMutexLocker lock(&mutex);
            peaks << peak;
        }
        // Comes after the format and the peak are stored, so a test that has waited for a frame
        // count can rely on both.
        ++frames;
    }
    void OnPlaybackAudioFrame(ZelCloudRTCAudioFrame* frame) override
    {
        QMutexLocker lock(&mutex);
        order << QStringLiteral("played");
        // Sticky: one frame with null data or a non-zero byte turns it false for good.
        playedSilent = playedSilent && frame->data && std::all_of(frame->data, frame->data + frame->length,
                                                                  [](uint8_t b) { return b == 0; });
    }
    void OnRemoteUserAudioFrame(const char* userId, ZelCloudRTCAudioFrame*) override
    {
        QMutexLocker lock(&mutex);
        order << QStringLiteral("remote ") + QString::fromUtf8(userId);
    }
    QMutex mutex;
    QStringList capturedBy;   // "user id/stream type" of each captured frame
    QStringList order;        // the callbacks as they came
    bool playedSilent = true;
    QList<int> peaks;   // of each frame, samples read high byte first
    std::atomic<int> frames{0};
    std::atomic<int> late{0};
    std::atomic<bool> removed{false};
    std::atomic<uint32_t> rate{0};
    std::atomic<uint32_t> channels{0};
    std::atomic<uint32_t> length{0};
};

// Waits until the witness got n more frames: the render thread went round
// that often since the call.
bool renderThreadWentRound(Recorder& witness, int n = 3)
{
    // Several frames are asked for because the first may belong to a round that had begun before
    // the call. The witness needs a producing camera and a running render thread; without them the
    // wait ends after ten seconds with false.
    const int target = witness.frames + n;
    QElapsedTimer t;
    t.start();
    while (witness.frames < target && t.elapsed() < 10000)
        QThread::yieldCurrentThread();
    return witness.frames >= target;
}

// Declared after a test's receivers: stops the render thread and forgets the
// callbacks before the receivers go.
struct ResetBeforeReceiversGo {
    // Locals are destroyed in reverse order, so a guard declared after the receivers runs its
    // reset while they still exist, also when a failed check leaves the test early.
    ~ResetBeforeReceiversGo() { ZelSim::reset(); }
};

// The audio observer registered, and the witness's camera frames as the
// clock, with the capture thread and the render thread at these rates.
void hookAudioWithClock(AudioRecorder& audio, Recorder& witness, int captureRate, int frameRate)
{
    // Camera and both callbacks are in place before the rates are set, so the threads find their
    // receivers from the first round on.
    ZelSim::setCameraFrames("w", true);
    rtc()->SetRemoteVideoRenderCallback("w", &witness);
    rtc()->SetAudioFrameCallback(1, 16000, &audio);
    ZelSim::setCaptureRate(captureRate);
    ZelSim::setFrameRate(frameRate);
}

} // namespace

class TstZelSimMedia : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

private slots:
    void init() { m_data = std::make_unique<TestSupport::ScopedUserData>(); }
    void cleanup() { m_data.reset(); }

    void renderThreadFeedsProducingCameras()
    {
        Recorder open;
        Recorder closed;
        const ResetBeforeReceiversGo guard;
        ZelSim::setCameraFrames("u1", true);
        QVERIFY(ZelSim::setFrameSize(64, 36));
        rtc()->SetRemoteVideoRenderCallback("u1", &open);
        // u2 has a callback but no camera switched on, so its count must stay at 0 while u1 gets
        // frames.
        rtc()->SetRemoteVideoRenderCallback("u2", &closed);
        ZelSim::setFrameRate(200);
        QTRY_VERIFY(open.frames >= 3);
        QCOMPARE(closed.frames.load(), 0);
        {
            // The render thread is still delivering, and the lock makes the fields below come from
            // one and the same frame.
            std::lock_guard<std::mutex> lock(open.mutex);
            QCOMPARE(open.lastUser, std::string("u1"));
            QCOMPARE(open.lastType, 0);
            QCOMPARE(open.lastWidth, 64);
            QCOMPARE(open.lastHeight, 36);
            // One and a half bytes per pixel: 64 * 36 is 2304 pixels, which makes 3456 bytes.
            QCOMPARE(open.lastLength, uint32_t(64 * 36 * 3 / 2));
            QVERIFY(!open.onMain);
        }
        QVERIFY(ZelSim::deliveredFrames("u1") >= 3);
        // Frames are not calls of the client: nothing in the journal.
        QCOMPARE(ZelSim::calls(QStringLiteral("CZelRTCHelper::SetRemoteVideoRenderCallback")).size(), 2);

        // A muted stream stops; the witness proves the thread went on.
        rtc()->MuteRemoteVideoStream("u1", true);
        // Switching on u2's camera turns the receiver that got nothing so far into the witness for
        // the muted stream.
        ZelSim::setCameraFrames("u2", true);
        // The first wait lets a frame of u1 that was under way at the mute arrive before the count
        // is read; the second gives a wrong frame time to show up.
        QVERIFY(renderThreadWentRound(closed));
        const int atMute = open.frames;
        QVERIFY(renderThreadWentRound(closed));
        QCOMPARE(open.frames.load(), atMute);
    }

    void liveMeetingCameraDecides()
    {
        Recorder rec;
        Recorder witness;
        const ResetBeforeReceiversGo guard;
        QVERIFY(ZelSim::meeting().members.empty());
        ZelSim::setCameraFrames("w", true);
        rtc()->SetRemoteVideoRenderCallback("w", &witness);
        rtc()->SetRemoteVideoRenderCallback("stranger", &rec);
        ZelSim::setFrameRate(-1);
        // Without this wait a count of 0 would prove nothing, since the thread might not have run
        // yet.
        QVERIFY(renderThreadWentRound(witness));
        // Not in the meeting and no camera of its own: no frames.
        QCOMPARE(rec.frames.load(), 0);
    }

    void noFrameAfterRemoval_data()
    {
        // Picks a pair of calls in the two switches of the test, one to hook and one to remove. A
        // new row needs a case in both, as any other number falls into the default.
        QTest::addColumn<int>("kind");
        QTest::newRow("remote camera") << 0;
        QTest::newRow("share sub-stream") << 1;
        QTest::newRow("local preview") << 2;
        QTest::newRow("camera preview test") << 3;
        QTest::newRow("local preview callback") << 4;
    }

    // Each cycle hooks a new recorder, waits for its frames, removes it and
    // frees it at once: a frame after the removal is counted, or read freed
    // memory under ASan.
    void noFrameAfterRemoval()
    {
        QFETCH(int, kind);
        ZelSim::setCameraFrames("u1", true);
        ZelSim::setShareFrames("u1", true);
        ZelSim::setFrameSize(16, 16);
        Recorder witness;
        const ResetBeforeReceiversGo guard;
        // The witness belongs to a user of its own, so removing the recorder of u1 or of the
        // preview leaves the clock running.
        ZelSim::setCameraFrames("w", true);
        rtc()->SetRemoteVideoRenderCallback("w", &witness);
        ZelSim::setFrameRate(-1);
        int late = 0;
        for (int cycle = 0; cycle < 60; ++cycle) {
            auto rec = std::make_unique<Recorder>();
            switch (kind) {
            case 0: rtc()->SetRemoteVideoRenderCallback("u1", rec.get()); break;
            case 1: rtc()->StartRemoteSubStreamViewEx("u1", rec.get()); break;
            case 2: QVERIFY(rtc()->StartLocalPreviewEx(rec.get(), true, true)); break;
            case 3: QVERIFY(rtc()->OpenCameraPreviewTest(rec.get())); break;
            default: rtc()->SetLocalPreviewCallback(rec.get()); break;
            }
            // Removal is worth testing once frames are flowing, so each cycle waits until the
            // recorder has received one.
            QTRY_VERIFY(rec->frames >= 1);
            switch (kind) {
            case 0: rtc()->SetRemoteVideoRenderCallback("u1", nullptr); break;
            case 1: rtc()->StopRemoteSubStreamView("u1"); break;
            case 2: rtc()->StopLocalPreviewEx(true); break;
            case 3: rtc()->CloseCameraPreviewTest(); break;
            default: rtc()->SetLocalPreviewCallback(nullptr); break;
            }
            // Set after the removal call has returned: a frame delivered while that call was still
            // at work is allowed and must not count as late.
            rec->removed = true;
            const int atRemoval = rec->frames;
            // Keeps the recorder alive for two more witness frames, so that a wrong frame is
            // counted before the memory is freed.
            QVERIFY(renderThreadWentRound(witness, 2));
            late += rec->late;
            // A second check beside the late counter: the total itself must not move after the
            // removal.
            QCOMPARE(rec->frames.load(), atRemoval);
        }
        QCOMPARE(late, 0);
        {
            std::lock_guard<std::mutex> lock(witness.mutex);
            // The witness hooked a camera, type 0, so share frames running at the same time must
            // not have reached it.
            QCOMPARE(witness.lastType, 0);
        }
    }

    void framesOfEachSource_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("type");
        QTest::newRow("share sub-stream") << 1 << "u1" << 1;
        // The local preview names no user. Since the recorder stores a null id as "(null)", the
        // empty text also shows that the id was an empty string and not null.
        QTest::newRow("local preview") << 2 << "" << 0;
    }

    void framesOfEachSource()
    {
        QFETCH(int, kind);
        QFETCH(QString, user);
        QFETCH(int, type);
        ZelSim::setShareFrames("u1", true);
        Recorder rec;
        const ResetBeforeReceiversGo guard;
        if (kind == 1)
            rtc()->StartRemoteSubStreamViewEx("u1", &rec);
        else
            rtc()->StartLocalPreviewEx(&rec, true, true);
        ZelSim::setFrameRate(100);
        QTRY_VERIFY(rec.frames >= 1);
        // Declared after the guard, hence released before it: the reset stops the render thread,
        // which may be waiting for this very mutex.
        std::lock_guard<std::mutex> lock(rec.mutex);
        QCOMPARE(QString::fromStdString(rec.lastUser), user);
        QCOMPARE(rec.lastType, type);
    }

    void removalFromInsideTheCallbackReturns()
    {
        Recorder rec;
        rec.removeSelf = "u1";
        rtc()->SetRemoteVideoRenderCallback("u1", &rec);
        // No frame rate is set, so this hand-delivered frame is the one that reaches the recorder.
        // It runs on a thread of its own, not on the test's.
        std::thread render([] { ZelSim::deliverVideoFrame("u1"); });
        render.join();   // would hang if the removal waited for its own frame
        QCOMPARE(rec.frames.load(), 1);
        // The callback removed itself during the first frame, so there is no receiver left and the
        // delivery reports false.
        QVERIFY(!ZelSim::deliverVideoFrame("u1"));
    }

    void framesAsGivenForReceiverTests_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("withData");
        // Sizes a real camera would hardly send are passed on unchanged, so receivers can be
        // tested against them.
        QTest::newRow("no size") << 0 << 0 << true;
        QTest::newRow("odd size") << 3 << 5 << true;
        QTest::newRow("no pixels") << 64 << 36 << false;
    }

    void framesAsGivenForReceiverTests()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, withData);
        Recorder rec;
        rtc()->SetRemoteVideoRenderCallback("u1", &rec);
        QVERIFY(ZelSim::deliverVideoFrame("u1", 0, width, height, withData));
        // Taken after the delivery, because the callback locks the same mutex, which is not
        // recursive.
        std::lock_guard<std::mutex> lock(rec.mutex);
        QCOMPARE(rec.lastWidth, width);
        QCOMPARE(rec.lastHeight, height);
        // Pixels need both the flag and a real size: 0 by 0 has none although they were asked for,
        // 3 by 5 has them, and 64 by 36 without the flag has none.
        QCOMPARE(rec.hadData, withData && width > 0 && height > 0);
    }

    void capturedAudioWhileLocalAudioRuns()
    {
        AudioRecorder audio;
        Recorder witness;
        const ResetBeforeReceiversGo guard;
        hookAudioWithClock(audio, witness, 500, -1);
        // Shows that time has passed with an observer registered, so the zero below is down to the
        // microphone.
        QVERIFY(renderThreadWentRound(witness));
        QCOMPARE(audio.frames.load(), 0);   // the microphone is not started

        rtc()->StartLocalAudio();
        QTRY_VERIFY(audio.frames >= 3);
        QCOMPARE(audio.rate.load(), 16000u);
        QCOMPARE(audio.channels.load(), 1u);
        QCOMPARE(audio.length.load(), 640u);   // 20 ms of 16-bit samples, from the capture thread
        // The journal holds whether an observer was given, as true, and not its address.
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelRTCHelper::SetAudioFrameCallback")).args,
                 (QVariantList{1u, 16000u, true}));

        rtc()->SetAudioFrameCallback(1, 16000, nullptr);
        // As with the video recorder, the flag goes up after the removal has returned, so frames
        // from before that do not count as late.
        audio.removed = true;
        // The library's own count of frames handed out is compared as well as the receiver's late
        // counter, so the check does not rest on the observer alone.
        const int handed = ZelSim::deliveredAudioFrames();
        QVERIFY(renderThreadWentRound(witness));
        QCOMPARE(audio.late.load(), 0);
        QCOMPARE(ZelSim::deliveredAudioFrames(), handed);
        QVERIFY(!ZelSim::deliverAudioFrame());
    }

    // The capture thread goes round only while someone listens (the local
    // audio started, an observer registered); else it sleeps, at any rate,
    // until that changes. The render thread's frames are the clock.
    void captureSleepsWhileNobodyListens()
    {
        AudioRecorder audio;
        Recorder witness;
        const ResetBeforeReceiversGo guard;
        hookAudioWithClock(audio, witness, 1000, 50);
        // An observer alone is not enough to keep the thread awake; local audio has not been
        // started yet.
        QTRY_VERIFY(ZelSim::captureAsleep());
        int rounds = ZelSim::captureRounds();
        QVERIFY(renderThreadWentRound(witness, 5));
        // Comparing rounds is stricter than comparing frames: a thread that kept waking without
        // delivering would pass the frame check but fail here.
        QCOMPARE(ZelSim::captureRounds(), rounds);
        QCOMPARE(audio.frames.load(), 0);

        rtc()->StartLocalAudio();
        QTRY_VERIFY(audio.frames >= 3);
        QVERIFY(!ZelSim::captureAsleep());

        rtc()->StopLocalAudio();
        QTRY_VERIFY(ZelSim::captureAsleep());
        rounds = ZelSim::captureRounds();
        // Read once the thread is asleep, so a frame still under way at the stop is already
        // included.
        const int frames = audio.frames;
        QVERIFY(renderThreadWentRound(witness, 5));
        QCOMPARE(ZelSim::captureRounds(), rounds);
        QCOMPARE(audio.frames.load(), frames);
    }

    // Frames peak at the scripted levels, each sample high byte first.
    void capturedAudioFollowsTheLevelScript()
    {
        AudioRecorder audio;
        const ResetBeforeReceiversGo guard;
        rtc()->SetAudioFrameCallback(1, 16000, &audio);
        // Three levels for four frames. The last argument is false and the script does not start
        // over: the fourth frame peaks at 0, where a repeat would give 300.
        ZelSim::setCaptureLevels({300, -32768, 0}, false);
        for (int i = 0; i < 4; ++i)
            QVERIFY(ZelSim::deliverAudioFrame());
        QCOMPARE(audio.peaks, (QList<int>{300, 32768, 0, 0}));
        QCOMPARE(audio.length.load(), 640u);
        // The local microphone's frames (no user id, the main stream), each
        // followed by the silent playback of a meeting nobody else speaks in.
        QCOMPARE(audio.capturedBy, (QStringList{"/0", "/0", "/0", "/0"}));
        QCOMPARE(audio.order.mid(0, 4), (QStringList{"captured", "played", "captured", "played"}));
        QVERIFY(audio.playedSilent);
    }

    void unsupportedAudioIsRefusedWithALogLine()
    {
        AudioRecorder audio;
        // Has to stand before the call. It also makes the line compulsory: the test fails if the
        // warning does not appear.
        QTest::ignoreMessage(QtWarningMsg, "[SDK]SetAudioFrameCallback refused: 1 channel(s) at 0 Hz");
        rtc()->SetAudioFrameCallback(1, 0, &audio);
        // The refused call left no observer behind, so there is nobody to deliver to.
        QVERIFY(!ZelSim::deliverAudioFrame());
        rtc()->SetAudioFrameCallback(1, 16000, &audio);
        QVERIFY(ZelSim::deliverAudioFrame());
        // One frame in all, from the accepted registration; the attempt after the refusal added
        // none.
        QCOMPARE(audio.frames.load(), 1);
    }

    void noCameraNoLocalFrames()
    {
        // Device kind 2 is cameras, as 0 is microphones and 1 is speakers in the device test
        // below.
        ZelSim::setDevices(2, {});
        Recorder local;
        Recorder witness;
        const ResetBeforeReceiversGo guard;
        ZelSim::setCameraFrames("w", true);
        rtc()->SetRemoteVideoRenderCallback("w", &witness);
        // The start succeeds without a camera; the lack shows in the frames, which do not come.
        QVERIFY(rtc()->StartLocalPreviewEx(&local, true, true));
        ZelSim::setFrameRate(-1);
        QVERIFY(renderThreadWentRound(witness));
        QCOMPARE(local.frames.load(), 0);
    }

    void deviceNamesAndDefaults()
    {
        ZelSim::setDevices(0, {{"USB 麦克风", "mic-usb"}, {"内置麦克风", "mic-0"}});
        const char* def = rtc()->GetDefaultMicID();
        QVERIFY(def);
        // The default is the first entry of the list, here the USB microphone, although the
        // built-in one is listed too.
        QCOMPARE(QByteArray(def), QByteArray("mic-usb"));
        QCOMPARE(QString::fromUtf8(rtc()->GetMicNameByID("mic-0")), QStringLiteral("内置麦克风"));
        // An unknown id and a null id both give a null name.
        QVERIFY(!rtc()->GetMicNameByID("nope"));
        QVERIFY(!rtc()->GetMicNameByID(nullptr));
        QCOMPARE(QString::fromUtf8(rtc()->GetSpeakerNameByID("spk-0")), QStringLiteral("内置扬声器"));
        // Emptying the speakers takes away their default but leaves the other kinds alone: the
        // camera list still has its one entry.
        ZelSim::setDevices(1, {});
        QVERIFY(!rtc()->GetDefaultSpeakerID());
        IZelDeviceCollection* cams = rtc()->GetCameraDevicesList();
        QVERIFY(cams);
        QCOMPARE(cams->GetCount(), 1);
    }

    void mediaCallsAreJournalled()
    {
        rtc()->StartRemoteStream("u1", 3);
        rtc()->MuteRemoteAudio("u1", false);
        rtc()->SetRemoteVideoStreamType("u1", 1);
        rtc()->StopRemoteViewEx("u1");
        // Compares the complete list of helper calls, so a missing, extra or reordered entry
        // fails.
        QCOMPARE(TestSupport::callNames(QStringLiteral("CZelRTCHelper::")),
                 (QStringList{QStringLiteral("CZelRTCHelper::StartRemoteStream"), QStringLiteral("CZelRTCHelper::MuteRemoteAudio"),
                              QStringLiteral("CZelRTCHelper::SetRemoteVideoStreamType"),
                              QStringLiteral("CZelRTCHelper::StopRemoteViewEx")}));
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelRTCHelper::StartRemoteStream")).args,
                 (QVariantList{QStringLiteral("u1"), 3}));
        // A scripted result of 1 makes the call return false, and 0 lets it succeed again.
        ZelSim::setResult(QStringLiteral("CZelRTCHelper::StartDisplayShare"), 1);
        QVERIFY(!rtc()->StartDisplayShare(0, nullptr));
        ZelSim::setResult(QStringLiteral("CZelRTCHelper::StartDisplayShare"), 0);
        QVERIFY(rtc()->StartDisplayShare(0, nullptr));
        // The first argument is still checked when the scripted result is 0: 0 is accepted, 99
        // refused.
        QVERIFY(!rtc()->StartDisplayShare(99, nullptr));
    }

    void scenarioSetsTheRenderThread()
    {
        // The scenario's rate is enough to get frames: the test makes no setFrameRate call of its
        // own.
        QVERIFY(ZelSim::loadScenario(R"({"media": {"frameRate": 7, "frameWidth": 32, "frameHeight": 18}})"));
        QCOMPARE(ZelSim::frameRate(), 7);
        Recorder rec;
        const ResetBeforeReceiversGo guard;
        ZelSim::setCameraFrames("u1", true);
        rtc()->SetRemoteVideoRenderCallback("u1", &rec);
        QTRY_VERIFY(rec.frames >= 1);
        std::lock_guard<std::mutex> lock(rec.mutex);
        QCOMPARE(rec.lastWidth, 32);
        QCOMPARE(rec.lastHeight, 18);
    }

    void resetStopsTheRenderThread()
    {
        Recorder rec;
        ZelSim::setCameraFrames("u1", true);
        rtc()->SetRemoteVideoRenderCallback("u1", &rec);
        ZelSim::setFrameRate(-1);
        QTRY_VERIFY(rec.frames >= 1);
        // The test resets in its body, in place of the guard used elsewhere, because the state
        // afterwards is what it checks.
        ZelSim::reset();
        // Raised once the reset is done; a frame from then on would count as late.
        rec.removed = true;
        QCOMPARE(ZelSim::frameRate(), 0);
        // The callback is forgotten along with the thread, so delivery by hand finds no receiver
        // either.
        QVERIFY(!ZelSim::deliverVideoFrame("u1"));
        QCOMPARE(rec.late.load(), 0);
    }
};

ZEL_KIT_TEST_MAIN(TstZelSimMedia)
#include "tst_zelsim_media.moc"
