// The stand-in's local recorder, its store-directory settings, the media
// warnings 2050 and the local preview's frames of any size.
#include "MsgRecorder.h"
#include "TestSupport.h"

#include "CGlobal.h"
#include "ZelRTCHelper.h"
#include "ZelRTCTypes.h"
#include "ZelSignalHelper.h"

#include <QDir>

namespace {
// The constructor is relied on to register the new object in s_pRtcHelper, which is why the result
// of new is not kept.
CZelRTCHelper* rtc()
{
    if (!CZelRTCHelper::s_pRtcHelper)
        new CZelRTCHelper;
    return CZelRTCHelper::s_pRtcHelper;
}

// Remembers the size of every frame it gets, render thread included.
class SizeSink : public IZelCloudRTCVideoRenderCallback {
public:
    void OnRenderVideoFrame(const char*, TagZelCloudRTCVideoStreamType, ZelCloudRTCVideoFrame* frame) override
    {
        // Frames come in on the render thread while the test reads on its own, so every access
        // takes the mutex. Size and length are added under one lock and stay in step.
        QMutexLocker lock(&mutex);
        sizes.append(QSize(frame->width, frame->height));
        lengths.append(int(frame->length));
    }
    QSize last()
    {
        QMutexLocker lock(&mutex);
        // Before the first frame this is the invalid size -1 x -1. It matches no expected size, so
        // a polling check keeps waiting.
        return sizes.isEmpty() ? QSize() : sizes.last();
    }
    int lastLength()
    {
        QMutexLocker lock(&mutex);
        return lengths.isEmpty() ? -1 : lengths.last();
    }
    QMutex mutex;
    QList<QSize> sizes;
    QList<int> lengths;
};
} // namespace

// The recorder has no object of its own here: it is driven through the signal helper, the RTC
// helper and posted warnings, and ZelSim::recorder() shows its state. The preview test has real
// frames delivered to a SizeSink.
class TstZelSimRecorder : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

private slots:
    void init() { m_data = std::make_unique<TestSupport::ScopedUserData>(); }
    void cleanup() { m_data.reset(); }

    void runsFromStatusTrueUntilTheFirstEnd_data()
    {
        QTest::addColumn<bool>("byStop");
        QTest::newRow("StopRecord") << true;
        QTest::newRow("status false") << false;
    }
    // Either StopRecord() or a false status may end a recording. Each row uses one as the first
    // end and the other afterwards, to show that only the first counts.
    void runsFromStatusTrueUntilTheFirstEnd()
    {
        QFETCH(bool, byStop);
        QVERIFY(!ZelSim::recorder().running);
        CZelSignalHelper::GetInstance()->UpdateRecordStatus(true);
        // This is a copy of the state at this moment, so it is fetched again after the recorder
        // has been stopped.
        ZelSim::Recorder r = ZelSim::recorder();
        QVERIFY(r.running);
        QCOMPARE(r.starts, 1);
        // The folder is derived from the store directory, with /video/ added.
        QCOMPARE(r.folder, CGlobal::Instance().GetStoreDirectory() + QStringLiteral("/video/"));
        // A second report while running starts nothing new.
        CZelSignalHelper::GetInstance()->UpdateRecordStatus(true);
        QCOMPARE(ZelSim::recorder().starts, 1);
        CZelRTCHelper& helper = *rtc();
        helper.PauseRecord();
        QVERIFY(ZelSim::recorder().paused);
        helper.ResumeRecord();
        QVERIFY(!ZelSim::recorder().paused);
        if (byStop)
            helper.StopRecord();
        else
            CZelSignalHelper::GetInstance()->UpdateRecordStatus(false);
        r = ZelSim::recorder();
        QVERIFY(!r.running);
        QCOMPARE(r.stops, 1);
        // The other end afterwards changes nothing.
        if (byStop)
            CZelSignalHelper::GetInstance()->UpdateRecordStatus(false);
        else
            helper.StopRecord();
        // Still one: the second end found nothing running.
        QCOMPARE(ZelSim::recorder().stops, 1);
        // Pausing a recorder that does not run does nothing.
        helper.PauseRecord();
        QVERIFY(!ZelSim::recorder().paused);
    }

    void warningsUndoOrEndTheRecording_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("starts");
        QTest::addColumn<int>("stops");
        // Both rows start one recording first. 2108 takes that start back and counts it as failed,
        // so starts returns to 0. 2109 leaves the start standing and adds a stop.
        QTest::addColumn<int>("failed");
        QTest::newRow("2108 never started") << 2108 << 0 << 0 << 1;
        QTest::newRow("2109 stopped") << 2109 << 1 << 1 << 0;
    }
    void warningsUndoOrEndTheRecording()
    {
        QFETCH(int, code);
        QFETCH(int, starts);
        QFETCH(int, stops);
        QFETCH(int, failed);
        // Must exist before the warning is posted, or the message would be missed.
        MsgRecorder rec;
        CZelSignalHelper::GetInstance()->UpdateRecordStatus(true);
        ZelSim::postMediaWarning(code, QStringLiteral("w"));
        QVERIFY(ZelSim::settle());
        const ZelSim::Recorder r = ZelSim::recorder();
        QVERIFY(!r.running);
        QCOMPARE(r.starts, starts);
        QCOMPARE(r.stops, stops);
        QCOMPARE(r.failed, failed);
        QVERIFY(!rec.ids().isEmpty());
        // The cast is needed because QCOMPARE wants the same type on both sides.
        QCOMPARE(rec.ids().last(), int(WM_WEBRTC_WARNING));
        // Nobody handled it: the test frees the text.
        for (const MsgRecorder::Msg& m : rec.msgs)
            if (m.id == WM_WEBRTC_WARNING)
                delete reinterpret_cast<QString*>(m.l);
    }

    void storeSettings()
    {
        QCOMPARE(CGlobal::Instance().GetMinFreeSpaceMB(), 500);
        ZelSim::setMinFreeSpace(42);
        QCOMPARE(CGlobal::Instance().GetMinFreeSpaceMB(), 42);
        const QString dir = m_data->path() + QStringLiteral("/elsewhere");
        // Setting the path also creates the directory, which the check of exists() shows.
        ZelSim::setStoreDirectory(dir);
        QCOMPARE(CGlobal::Instance().GetStoreDirectory(), dir);
        QVERIFY(QDir(dir).exists());
        // An empty path brings back the default, the store directory inside the user data.
        ZelSim::setStoreDirectory(QString());
        QCOMPARE(CGlobal::Instance().GetStoreDirectory(), m_data->path() + QStringLiteral("/store"));
    }

    void localPreviewFramesOfAnySize_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("accepted");
        // The limits are inclusive: a width of 4096 is accepted and 4097 is refused. Odd sizes are
        // allowed, but zero and negative ones are not.
        QTest::newRow("odd") << 641 << 361 << true;
        QTest::newRow("1 x 1") << 1 << 1 << true;
        QTest::newRow("huge") << 4096 << 2160 << true;
        QTest::newRow("too wide") << 4097 << 10 << false;
        QTest::newRow("zero width") << 0 << 10 << false;
        QTest::newRow("negative") << -2 << 10 << false;
    }
    void localPreviewFramesOfAnySize()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, accepted);
        QCOMPARE(ZelSim::setLocalFrameSize(width, height), accepted);
        if (!accepted)
            return;
        SizeSink local;
        CZelRTCHelper& helper = *rtc();
        QVERIFY(helper.StartLocalPreviewEx(&local, false, false));
        // The frame rate is raised only after the size is set and the sink is attached; the check
        // then polls until a frame of that size arrives.
        ZelSim::setFrameRate(60);
        QTRY_COMPARE(local.last(), QSize(width, height));
        // Each chroma plane has half the width and height, rounded up. For 641 x 361 that is 321 *
        // 181 = 58101, so the frame has 231401 + 2 * 58101 = 347603 bytes. For 1 x 1 it is 3.
        const int chroma = ((width + 1) / 2) * ((height + 1) / 2);
        QCOMPARE(local.lastLength(), width * height + 2 * chroma);
        ZelSim::setFrameRate(0);
        // The sink lives on the stack, so the preview has to end before this function returns.
        helper.StopLocalPreviewEx(false);
        // Back to the render thread's size.
        QVERIFY(ZelSim::setLocalFrameSize(0, 0));
    }
};

ZEL_TEST_MAIN(TstZelSimRecorder)
#include "tst_zelsim_recorder.moc"
