// The stand-in's remote render callbacks: frames reach the callback
// registered for a user on the delivering thread, and a detach waits for a
// frame being handed over, so none arrives after it.
#include "TestSupport.h"

#include "ZelMeetingDLL.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Keeps the values of the latest frame and can hold the delivering thread inside the callback.
// Setting blockNext arms one hold; inside and released, both guarded by mutex, are then the
// handshake with the test. The last... fields have no lock, so read them only when no other thread
// is delivering.
class Recorder : public IZelCloudRTCVideoRenderCallback {
public:
    void OnRenderVideoFrame(const char* userId, TagZelCloudRTCVideoStreamType type,
                            ZelCloudRTCVideoFrame* frame) override
    {
        lastUser = userId;
        lastType = type;
        lastWidth = frame->width;
        lastLength = int(frame->length);
        ++frames;
        // exchange() clears the flag as it reads it, so one arming holds one frame and later
        // frames return without taking the mutex.
        if (!blockNext.exchange(false))
            return;
        std::unique_lock<std::mutex> lock(mutex);
        inside = true;
        changed.notify_all();
        // Waiting gives up the mutex, which lets the test take it to see inside and to set
        // released.
        changed.wait(lock, [this] { return released; });
        inside = false;
    }

    std::string lastUser;
    int lastType = -1;
    int lastWidth = 0;
    int lastLength = 0;
    std::atomic<int> frames{0};
    std::atomic<bool> blockNext{false};
    std::mutex mutex;
    std::condition_variable changed;
    bool inside = false;
    bool released = false;
};

CZelRTCHelper* rtc()
{
    // The new object is not kept here: the return below relies on the constructor having stored it
    // in s_pRtcHelper.
    if (!CZelRTCHelper::s_pRtcHelper)
        new CZelRTCHelper;
    return CZelRTCHelper::s_pRtcHelper;
}

} // namespace

class TstZelSimRender : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { ZelSim::reset(); }

    void framesReachTheRegisteredCallback()
    {
        Recorder rec;
        QVERIFY(!ZelSim::deliverVideoFrame("u1"));
        rtc()->SetRemoteVideoRenderCallback("u1", &rec);
        QVERIFY(ZelSim::deliverVideoFrame("u1", 1));
        QCOMPARE(rec.frames.load(), 1);
        QCOMPARE(rec.lastUser, std::string("u1"));
        QCOMPARE(rec.lastType, 1);
        QCOMPARE(rec.lastWidth, 2);
        QCOMPARE(rec.lastLength, 6);
        QVERIFY(!ZelSim::deliverVideoFrame("u2"));

        rtc()->SetRemoteVideoRenderCallback("u1", nullptr);
        QVERIFY(!ZelSim::deliverVideoFrame("u1"));
        QCOMPARE(rec.frames.load(), 1);
        // The attach and the detach are both journalled under this name, hence 2.
        ZEL_COMPARE_CALLS("CZelRTCHelper::SetRemoteVideoRenderCallback", 2);
    }

    void detachWaitsForTheFrameBeingHandedOver()
    {
        Recorder rec;
        rtc()->SetRemoteVideoRenderCallback("u1", &rec);
        // Must be armed before the thread starts: a frame that slipped through unheld would leave
        // the wait for inside below without an end.
        rec.blockNext = true;
        std::thread render([] { ZelSim::deliverVideoFrame("u1"); });
        {
            std::unique_lock<std::mutex> lock(rec.mutex);
            rec.changed.wait(lock, [&rec] { return rec.inside; });
        }
        std::atomic<bool> detached{false};
        std::thread detacher([&detached] {
            rtc()->SetRemoteVideoRenderCallback("u1", nullptr);
            detached = true;
        });
        // The detach is under way (journalled) but cannot end while the frame is inside.
        QTRY_COMPARE(ZelSim::calls(QStringLiteral("CZelRTCHelper::SetRemoteVideoRenderCallback")).size(), 2);
        QVERIFY(!detached);
        {
            // Setting released under the mutex keeps the change from falling between the
            // recorder's check of it and its going to sleep, where the notification would be lost.
            std::lock_guard<std::mutex> lock(rec.mutex);
            rec.released = true;
        }
        rec.changed.notify_all();
        render.join();
        detacher.join();
        QVERIFY(detached);
        QVERIFY(!ZelSim::deliverVideoFrame("u1"));
    }

    void resetForgetsCallbacks()
    {
        Recorder rec;
        rtc()->SetRemoteVideoRenderCallback("u1", &rec);
        ZelSim::reset();
        QVERIFY(!ZelSim::deliverVideoFrame("u1"));
    }
};

ZEL_TEST_MAIN(TstZelSimRender)
#include "tst_zelsim_render.moc"
