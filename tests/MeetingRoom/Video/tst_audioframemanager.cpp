// The captured-audio feed to the assistant: chunks gathered from frames,
// measured, sent while the audio link is up, heard only while it is down.
#include "TestSupport.h"

#include "MeetingRoom/Video/AudioFrameManager.h"
#include "ZelMeetingDLL.h"

#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

// 16-bit big-endian samples whose first sample is the peak.
std::vector<uint8_t> frameOf(size_t bytes, int peak)
{
    std::vector<uint8_t> data(bytes, 0);
    if (bytes >= 2) {
        // Going through int16_t first keeps the two's complement bits of a negative peak, and the
        // unsigned result makes the shift plain: 3000 is 0x0BB8, stored as 0x0B then 0xB8.
        const auto u = uint16_t(int16_t(peak));
        data[0] = uint8_t(u >> 8);
        data[1] = uint8_t(u & 0xff);
    }
    return data;
}

// Hands the manager one frame as the capture callback would. The frame only borrows the vector's
// buffer, so its pointer is good for the length of this call and no longer.
void feed(CAudioFrameManager& feedTo, const std::vector<uint8_t>& data)
{
    ZelCloudRTCAudioFrame frame;
    frame.data = data.data();
    frame.length = uint32_t(data.size());
    frame.sampleRate = 16000;
    frame.channel = 1;
    feedTo.OnCapturedAudioFrame("", ZelCloudRTCVideoStreamTypeBig, &frame);
}

// One 40 ms chunk of two 640-byte frames peaking at peak.
void chunk(CAudioFrameManager& feedTo, int peak)
{
    // 640 bytes are 320 mono samples, 20 ms at 16 kHz. The peak sits in the first frame and the
    // second is silent, so the measured level is right only if both frames are gathered before
    // measuring.
    feed(feedTo, frameOf(640, peak));
    feed(feedTo, frameOf(640, 0));
}

// Counts accepted chunks; refused ones are counted apart, in SentAudio::refused.
int sentChunks() { return ZelSim::sentAudio().chunks; }

} // namespace

class TstAudioFrameManager : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

private slots:
    void init() { m_data = std::make_unique<TestSupport::ScopedUserData>(); }
    void cleanup() { m_data.reset(); }

    // The expected levels are 20 * log10(peak) with the fraction cut off, not rounded: 113 gives
    // 41.06 and so 41, while 112 gives 40.98 and still counts as 40. Silence and unusable input
    // give 0.
    void levelInWholeDecibels_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("level");
        QTest::newRow("silence") << QByteArray(1280, '\0') << 0;
        QTest::newRow("full scale") << QByteArray("\x7f\xff", 2) << 90;
        // The explicit length is needed because the literal holds a zero byte, at which QByteArray
        // would otherwise stop. The sample is -32768, whose magnitude does not fit in 16 bits, so
        // it has to be widened before the sign is dropped.
        QTest::newRow("0x8000 counts as 32768") << QByteArray("\x80\x00", 2) << 90;
        QTest::newRow("peak 200") << QByteArray("\x00\xc8\x00\x00", 4) << 46;
        QTest::newRow("peak 113") << QByteArray("\x00\x71", 2) << 41;
        QTest::newRow("peak 112") << QByteArray("\x00\x70", 2) << 40;
        QTest::newRow("negative peak") << QByteArray("\xff\x38", 2) << 46;   // -200
        QTest::newRow("high byte first") << QByteArray("\x00\x01", 2) << 0;   // 1, not 256
        // The first sample alone would give 90, but an odd byte count makes the whole buffer
        // measure 0.
        QTest::newRow("odd count") << QByteArray("\x7f\xff\x7f", 3) << 0;
        QTest::newRow("empty") << QByteArray() << 0;
    }
    void levelInWholeDecibels()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, level);
        QCOMPARE(CAudioFrameManager::MeasureLevel(bytes.constData(), size_t(bytes.size())), level);
    }

    // The first frame is only held; the second brings the total to 1280 bytes, which sends one
    // chunk and empties the buffer. The reported peak of 3000 comes from the first frame, so the
    // chunk carries both.
    void twoFramesOf640MakeOneChunk()
    {
        ZelSim::setAudioLink(true);
        CAudioFrameManager manager;
        feed(manager, frameOf(640, 3000));
        QCOMPARE(manager.pendingBytes(), size_t(640));
        QCOMPARE(sentChunks(), 0);
        feed(manager, frameOf(640, 0));
        QCOMPARE(manager.pendingBytes(), size_t(0));
        const ZelSim::SentAudio sent = ZelSim::sentAudio();
        QCOMPARE(sent.chunks, 1);
        QCOMPARE(sent.bytes, qint64(1280));
        QCOMPARE(sent.peaks, QList<int>{3000});
        ZEL_COMPARE_CALLS("CZelAssistantHelper::SendAudioData", 1);
    }

    // Gathering ends at 1279 bytes, one short of two full frames: 1278 are still held, one more
    // closes the chunk. Its odd length then measures 0 despite the peak of 30000, so it is used up
    // without being sent.
    void aChunkOfExactly1279BytesIsEvaluatedAsOdd()
    {
        ZelSim::setAudioLink(true);
        CAudioFrameManager manager;
        feed(manager, frameOf(1278, 30000));
        QCOMPARE(manager.pendingBytes(), size_t(1278));
        feed(manager, std::vector<uint8_t>(1, 0));
        QCOMPARE(manager.pendingBytes(), size_t(0));
        QCOMPARE(manager.smoothedLevel(), 0);
        QCOMPARE(sentChunks(), 0);
    }

    // The smoothed level jumps up at once but falls by one per chunk, so quiet ends of words still
    // go out. A chunk is sent while the smoothed level is above 40: 46 and then 45 to 41 make six,
    // and the chunks at 40 and 39 are held back.
    void sendingGoesOnWhileTheLevelFalls()
    {
        ZelSim::setAudioLink(true);
        CAudioFrameManager manager;
        chunk(manager, 200);   // 46 dB
        QCOMPARE(manager.smoothedLevel(), 46);
        QCOMPARE(sentChunks(), 1);
        QList<int> levels;
        for (int i = 0; i < 7; ++i) {
            chunk(manager, 0);
            levels << manager.smoothedLevel();
        }
        QCOMPARE(levels, (QList<int>{45, 44, 43, 42, 41, 40, 39}));
        QCOMPARE(sentChunks(), 6);   // the loud one and five down to 41
        // A peak of 300 measures 49, above the decayed 39, so it replaces the smoothed level
        // directly and sending resumes with this very chunk.
        chunk(manager, 300);         // rises at once
        QCOMPARE(manager.smoothedLevel(), 49);
        QCOMPARE(sentChunks(), 7);
    }

    // The two peaks lie on either side of the limit: 41 is heard as speech, 40 is not, the same
    // limit that decides about sending while the link is up.
    void withTheLinkDownSpeechIsOnlyHeard_data()
    {
        QTest::addColumn<int>("peak");
        QTest::addColumn<bool>("heard");
        QTest::newRow("41 dB") << 113 << true;
        QTest::newRow("40 dB") << 112 << false;
    }
    void withTheLinkDownSpeechIsOnlyHeard()
    {
        QFETCH(int, peak);
        QFETCH(bool, heard);
        ZelSim::setAudioLink(false);
        CAudioFrameManager manager;
        chunk(manager, peak);
        QCOMPARE(ZelSim::voiceHeard(), heard);
        // The smoothed level belongs to the sending path; a chunk judged while the link is down
        // leaves it at 0.
        QCOMPARE(manager.smoothedLevel(), 0);
        QCOMPARE(sentChunks(), 0);
        ZEL_COMPARE_CALLS("CZelAssistantHelper::SendAudioData", 0);
    }

    void aRefusedChunkIsLoggedAndTheNextOneTried()
    {
        ZelSim::setAudioLink(true);
        ZelSim::setResult(QStringLiteral("CZelAssistantHelper::SendAudioData"), 5);
        CAudioFrameManager manager;
        // Qt Test fails the test if this message does not arrive, so the line checks the logging
        // as well as keeping the output quiet.
        QTest::ignoreMessage(QtDebugMsg, "SendAudioData failed");
        chunk(manager, 5000);
        QCOMPARE(ZelSim::sentAudio().refused, 1);
        // A refused chunk is dropped, not kept for another try: the buffer is empty, and after the
        // next chunk the accepted count is 1, not 2.
        QCOMPARE(manager.pendingBytes(), size_t(0));
        ZelSim::setResult(QStringLiteral("CZelAssistantHelper::SendAudioData"), 0);
        chunk(manager, 5000);
        QCOMPARE(sentChunks(), 1);
    }

    // What is played back (mixed, or a remote user's) never reaches the
    // assistant: only the local microphone does.
    void playedBackAudioIsNotSent()
    {
        ZelSim::setAudioLink(true);
        CAudioFrameManager manager;
        const std::vector<uint8_t> loud = frameOf(640, 20000);
        ZelCloudRTCAudioFrame frame;
        frame.data = loud.data();
        frame.length = uint32_t(loud.size());
        frame.sampleRate = 16000;
        frame.channel = 1;
        // Eight loud frames of 640 bytes would fill four chunks if they were gathered, so the
        // zeros below show that neither callback even buffers its data.
        for (int i = 0; i < 4; ++i) {
            manager.OnPlaybackAudioFrame(&frame);
            manager.OnRemoteUserAudioFrame("u20001", &frame);
        }
        QCOMPARE(manager.pendingBytes(), size_t(0));
        QCOMPARE(sentChunks(), 0);
        QCOMPARE(manager.smoothedLevel(), 0);
    }

    void emptyAndOddFramesDoNoHarm()
    {
        ZelSim::setAudioLink(true);
        CAudioFrameManager manager;
        manager.OnCapturedAudioFrame("", ZelCloudRTCVideoStreamTypeBig, nullptr);
        ZelCloudRTCAudioFrame empty;
        manager.OnCapturedAudioFrame("", ZelCloudRTCVideoStreamTypeBig, &empty);
        // A length without data: the pointer has to be checked as well as the length before
        // anything is copied.
        ZelCloudRTCAudioFrame noData;
        noData.length = 640;
        manager.OnCapturedAudioFrame("", ZelCloudRTCVideoStreamTypeBig, &noData);
        QCOMPARE(manager.pendingBytes(), size_t(0));
        // An odd frame costs one chunk; the next ones are whole again.
        feed(manager, frameOf(641, 20000));
        // 641 + 640 = 1281 bytes pass the limit and are measured as one odd chunk, level 0. All
        // 1281 are used up, so no stray byte shifts the samples that follow.
        feed(manager, frameOf(640, 20000));
        QCOMPARE(sentChunks(), 0);
        chunk(manager, 20000);
        QCOMPARE(sentChunks(), 1);
        QCOMPARE(ZelSim::sentAudio().peaks, QList<int>{20000});
    }

    // The stand-in's capture thread hands big-endian 16 kHz frames at its
    // scripted levels to the registered observer.
    void theCaptureThreadFeedsTheAssistant()
    {
        ZelSim::setAudioLink(true);
        ZelSim::setCaptureLevels({8000, 8000, 0, 0}, false);
        CAudioFrameManager manager;
        // The constructor is relied on to set s_pRtcHelper, which is read right after; an existing
        // helper is reused.
        if (!CZelRTCHelper::s_pRtcHelper)
            new CZelRTCHelper;   // the library's, freed by the reset
        CZelRTCHelper* rtc = CZelRTCHelper::s_pRtcHelper;
        rtc->SetAudioFrameCallback(1, 16000, &manager);
        rtc->StartLocalAudio();
        ZelSim::setCaptureRate(200);
        // Frames arrive on another thread, so the test waits for a count and later checks a lower
        // bound of chunks rather than an exact number.
        QTRY_VERIFY(ZelSim::deliveredAudioFrames() >= 8);
        ZelSim::setCaptureRate(0);
        // The manager is a local object, so it must be unregistered before it goes out of scope,
        // and before the totals are read, or they could still change.
        rtc->SetAudioFrameCallback(1, 16000, nullptr);   // returns once no frame is on its way
        const ZelSim::SentAudio sent = ZelSim::sentAudio();
        QVERIFY(sent.chunks >= 2);
        QCOMPARE(sent.peaks.first(), 8000);
        QCOMPARE(sent.bytes, qint64(sent.chunks) * 1280);
    }
};

ZEL_TEST_MAIN(TstAudioFrameManager)
#include "tst_audioframemanager.moc"
