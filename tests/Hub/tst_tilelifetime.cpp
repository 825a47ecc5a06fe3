// A tile must outlive every frame the media library is handing to it: a
// render thread keeps delivering frames through the callback registered with
// the media helper while the main thread deletes tiles by each road (one
// attendee, all tiles, the meeting reset) and the worker sorts and searches.
// A tile freed under a frame shows as a use after free under ASan.
#include "TestSupport.h"

#include "Common/RtcHelper.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "QGlobalData.h"
#include "ThreadCallSignalSDK.h"

#include "ZelRTCHelper.h"
#include "ZelSignalHelper.h"

#include <QMutexLocker>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

QGlobalData& hub()
{
    return QGlobalData::Instance();
}

CVideoCtrl* makeTile(const std::string& id, int i)
{
    auto* tile = new CVideoCtrl;
    tile->SetUserId(id);
    FullCustomerInfo info;
    info.customer_id = 5000 + i;
    info.device_id = id;
    info.role = 3;
    info.identity = 1;
    tile->SetFullCustomerInfo(info);
    tile->SetNickName(QStringLiteral("张%1").arg(i));
    tile->SetOpenMic(i % 2 == 0);
    tile->SetOpenCamera(true);
    tile->m_llJoinTime = i;
    return tile;
}

bool detached(const std::string& id)
{
    const QVariantList args{QString::fromStdString(id), false};
    for (const ZelSim::Call& call : ZelSim::calls(QStringLiteral("CZelRTCHelper::SetRemoteVideoRenderCallback"))) {
        if (call.args == args)
            return true;
    }
    return false;
}

// What the frame path does with a frame: finds the tile by user id, then
// plays the frame into it. When asked, it keeps one frame on its tile until
// the hub unhooks that user from the library or drops the tile, as a slow
// frame would, and reads the tile once more at the end.
class FrameProbe : public IZelCloudRTCVideoRenderCallback {
public:
    void OnRenderVideoFrame(const char* userId, TagZelCloudRTCVideoStreamType, ZelCloudRTCVideoFrame* frame) override
    {
        CVideoCtrl* tile = hub().GetVideoCtrPtrByUserID(userId);
        if (!tile)
            return;
        uint64_t sum = touch(tile, frame);
        if (m_holdNext.exchange(false)) {
            const std::string id = userId;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_heldId = id;
            }
            m_held.notify_all();
            while (!detached(id) && hub().GetVideoCtrPtrByUserID(id) == tile)
                sum += touch(tile, frame);
            sum += touch(tile, frame);
        }
        m_sum += sum;
        ++m_played;
    }

    // Waits until the next frame that finds a tile is being kept; its user id.
    std::string holdNextFrame()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_heldId.clear();
        m_holdNext = true;
        m_held.wait(lock, [this] { return !m_heldId.empty(); });
        return m_heldId;
    }

    int played() const { return m_played; }

private:
    static uint64_t touch(const CVideoCtrl* tile, const ZelCloudRTCVideoFrame* frame)
    {
        return tile->GetUserID().size() + uint64_t(tile->GetCustomerInfo()->customer_id)
               + (tile->IsOpenCamera() ? 1 : 0) + (tile->IsHasCamera() ? 1 : 0) + frame->length;
    }

    std::atomic<bool> m_holdNext{false};
    std::mutex m_mutex;
    std::condition_variable m_held;
    std::string m_heldId;
    std::atomic<int> m_played{0};
    std::atomic<uint64_t> m_sum{0};
};

// The media library's render thread: frames for every id it was told about,
// over and over, until stopped.
class RenderThread {
public:
    RenderThread() : m_thread([this] { run(); }) {}
    ~RenderThread()
    {
        m_stop = true;
        m_thread.join();
    }

    void addIds(const std::vector<std::string>& ids)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ids.insert(m_ids.end(), ids.begin(), ids.end());
    }

private:
    void run()
    {
        while (!m_stop) {
            std::vector<std::string> ids;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                ids = m_ids;
            }
            for (const std::string& id : ids)
                ZelSim::deliverVideoFrame(id, 0);
            if (ids.empty())
                std::this_thread::yield();
        }
    }

    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<std::string> m_ids;
    std::thread m_thread;
};

} // namespace

class TestTileLifetime : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void deletionRoads_data();
    void deletionRoads();

private:
    QScopedPointer<TestSupport::ScopedUserData> m_userData;
};

void TestTileLifetime::initTestCase()
{
    m_userData.reset(new TestSupport::ScopedUserData);
    CZelSignalHelper::GetInstance();   // made on the main thread
    hub().InitLocalVideoCtrl();
    hub().GetLocalVideoCtrlPtr()->SetUserId("me");
}

void TestTileLifetime::cleanup()
{
    hub().CleanAllUserVideoMap();
    hub().ResetGlobalData();
}

void TestTileLifetime::deletionRoads_data()
{
    QTest::addColumn<int>("road");
    QTest::newRow("one attendee leaves") << 0;
    QTest::newRow("all tiles at meeting end") << 1;
    QTest::newRow("meeting reset") << 2;
}

void TestTileLifetime::deletionRoads()
{
    QFETCH(int, road);
    FrameProbe probe;
    RenderThread render;
    const QString kRoad = QString::number(road);

    for (int round = 0; round < 6; ++round) {
        std::vector<std::string> ids;
        for (int i = 0; i < 5; ++i) {
            const std::string id = QStringLiteral("r%1_%2_%3").arg(kRoad).arg(round).arg(i).toStdString();
            QVERIFY(hub().AddVideoCtrl(id, makeTile(id, i)));
            RtcHelper::instance()->SetRemoteVideoRenderCallback(id, &probe);
            ids.push_back(id);
        }
        render.addIds(ids);
        // The worker sorts and searches while tiles come and go, and names change.
        emit hub().sigUpdateVectorSort();
        for (int i = 0; i < 5; ++i) {
            if (CVideoCtrl* tile = hub().GetVideoCtrPtrByUserID(ids[size_t(i)]))
                tile->SetNickName(QStringLiteral("李%1_%2").arg(round).arg(i));
            emit hub().sigSearchAttendeeListByText(QStringLiteral("li"));
            emit hub().sigSearchAttendeeMicOnListByText(QStringLiteral("李"));
        }

        // A frame is on one of the tiles when the deletion starts.
        const std::string held = probe.holdNextFrame();
        std::vector<std::string> gone;
        if (road == 0) {
            hub().DeleteVideoCtrlByUserID(held);
            gone.push_back(held);
        } else if (road == 1) {
            hub().CleanAllUserVideoMap();
            gone = ids;
        } else {
            hub().ResetGlobalData();
            gone = ids;
        }

        for (const std::string& id : gone) {
            QCOMPARE(hub().GetVideoCtrPtrByUserID(id), nullptr);
            // Every road unhooks the tile from the media library first.
            QVERIFY2(detached(id), id.c_str());
            QVERIFY(!ZelSim::deliverVideoFrame(id, 0));
        }
        if (road == 0)
            hub().CleanAllUserVideoMap();
    }
    QVERIFY(probe.played() > 0);
    hub().ResetGlobalData();
    // Let the worker finish what it was asked before the next road.
    QVERIFY(ZelSim::settle());
    QMetaObject::invokeMethod(hub().m_pThreadCallSignalSDK, [] {}, Qt::BlockingQueuedConnection);
}

ZEL_TEST_MAIN(TestTileLifetime)
#include "tst_tilelifetime.moc"
