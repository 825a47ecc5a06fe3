// The frame path: frames of the media library's render thread reach the tile
// of their user's record, bad frames and frames without a record are dropped
// with a log line, and records may come and go while the render thread runs
// flat out. The preview renderer is stored on the caller's thread and the
// library's camera test follows in call order.
#include "KitTestSupport.h"

#include "Common/RtcHelper.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "MeetingRoom/Video/RTCRenderCallback.h"
#include "QGlobalData.h"
#include "ZelRTCHelper.h"

#include "ZelSim.h"

#include <QMutexLocker>

#include <atomic>
#include <memory>

namespace {

QGlobalData& hub() { return QGlobalData::Instance(); }
CZelRTCHelper* rtc() { return RtcHelper::instance(); }
// Counts the journalled plays since the last ZelSim::clearJournal(), so a test clears the journal
// just before it delivers the frame it asks about.
int played() { return ZelSim::callCount(QStringLiteral("ZELScreen_PlayFrame")); }

// A record in the hub's map with a tile and an open camera; the hub owns it.
CVideoCtrl* addRemote(const std::string& userId, bool withTile = true)
{
    auto* rec = new CVideoCtrl;
    rec->SetUserId(userId);
    rec->SetOpenCamera(true);
    // The map takes ownership only when the add succeeds; a refused record is still ours, so it is
    // deleted here and the caller gets null.
    if (!hub().AddVideoCtrl(userId, rec)) {
        delete rec;
        return nullptr;
    }
    // Without a tile the record is still in the hub's map, which gives the case of a frame that
    // finds its user but has nowhere to play.
    if (withTile)
        QtVideoHelper::AddOnePerson(userId, "", "name", 0, 0, rec, 1);
    return rec;
}

// Stands in for a preview window and counts what it is handed. The count is atomic because a frame
// may be handed over on another thread than the one that reads it.
struct CountingRenderer : IZelCloudRTCVideoRenderCallback {
    std::atomic<int> frames{0};
    void OnRenderVideoFrame(const char*, TagZelCloudRTCVideoStreamType, ZelCloudRTCVideoFrame*) override { ++frames; }
};

// Collects log lines while it lives (any thread).
class Lines {
public:
    // s_self is set before the handler goes in, so the first line caught already has an object to
    // go to; the destructor undoes the two steps in reverse. Lines are kept here and not passed on
    // to m_prev. With one s_self, one Lines can live at a time.
    Lines() { s_self = this; m_prev = qInstallMessageHandler(&Lines::handler); }
    ~Lines() { qInstallMessageHandler(m_prev); s_self = nullptr; }
    bool contains(const QString& part) const
    {
        // Another thread may be appending a line while the test searches.
        QMutexLocker l(&m_mutex);
        for (const QString& line : m_lines)
            if (line.contains(part))
                return true;
        return false;
    }

private:
    static void handler(QtMsgType, const QMessageLogContext&, const QString& msg)
    {
        if (Lines* self = s_self) {
            QMutexLocker l(&self->m_mutex);
            // Keeps a flood of log lines from growing the list without end: after 10000 lines
            // further ones are left out, and contains() does not see them.
            if (self->m_lines.size() < 10000)
                self->m_lines << msg;
        }
    }
    // A Qt message handler is a plain function without a context argument, so the static handler
    // finds its object through this pointer.
    static inline Lines* s_self = nullptr;
    mutable QMutex m_mutex;
    QStringList m_lines;
    QtMessageHandler m_prev = nullptr;
};

} // namespace

// Each test hooks the one CRTCRenderCallback instance to users, has ZelSim deliver frames and
// reads the outcome from the journal, the records' frame counts or the log.
class TstVideoFramePath : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

private slots:
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        hub().m_bAddTileToScreen = true;
        hub().InitLocalVideoCtrl();
        // Comes last, so that calls made by the set-up above are not counted by the test.
        ZelSim::clearJournal();
    }
    void cleanup()
    {
        // The frame rate goes to 0 before the records and tiles go, so that the flow of frames is
        // stopped first even when a test ended early.
        ZelSim::setFrameRate(0);
        hub().CleanAllUserVideoMap();
        if (CVideoCtrl* local = hub().GetLocalVideoCtrlPtr())
            local->ResetForSelf();
        // Both maps are cleared under s_mutexPlay. This removes the tiles that tests leave behind,
        // which would otherwise point to records of the test before.
        QMutexLocker lock(&QtVideoHelper::s_mutexPlay);
        QtVideoHelper::s_mapPlay.clear();
        QtVideoHelper::s_mapNotHandleMute.clear();
    }

    void framesReachTheirUsersRecord_data()
    {
        QTest::addColumn<QString>("sender");     // the frame's user id
        QTest::addColumn<int>("streamType");
        QTest::addColumn<QString>("record");     // whose record plays it
        QTest::newRow("remote camera") << "u1" << 0 << "u1";
        // Stream type 1 is the user's screen share, which has a record of its own: a frame of "u1"
        // with type 1 belongs to "sharescreen_u1", not to "u1".
        QTest::newRow("remote share") << "u1" << 1 << "sharescreen_u1";
        // The library names the local user by an empty id; the frame must still find the record
        // whose id is "local-1".
        QTest::newRow("local camera") << "" << 0 << "local-1";
    }
    void framesReachTheirUsersRecord()
    {
        QFETCH(QString, sender);
        QFETCH(int, streamType);
        QFETCH(QString, record);
        // All three records exist with open cameras and tiles in every row, so a frame sent to the
        // wrong one shows up as a count on that record.
        CVideoCtrl* local = hub().GetLocalVideoCtrlPtr();
        local->SetUserId("local-1");
        local->SetOpenCamera(true);
        QtVideoHelper::AddOnePerson("local-1", "", "me", 0, 0, local, 1);
        CVideoCtrl* camera = addRemote("u1");
        CVideoCtrl* share = addRemote("sharescreen_u1");
        QVERIFY(camera && share);
        CRTCRenderCallback* cb = CRTCRenderCallback::GetInstPtr();
        // One callback object serves camera, share and local preview, so the record has to be
        // found from the frame's user id and stream type alone.
        rtc()->SetRemoteVideoRenderCallback("u1", cb);
        rtc()->StartRemoteSubStreamViewEx("u1", cb);
        QVERIFY(rtc()->StartLocalPreviewEx(cb, true, false));
        ZelSim::clearJournal();

        QVERIFY(ZelSim::deliverVideoFrame(sender.toStdString(), streamType, 64, 36));
        QCOMPARE(played(), 1);
        CVideoCtrl* target = record == "local-1" ? local : record == "u1" ? camera : share;
        // played() tells that one frame was played but not for whom; the records' own counts tell
        // that.
        QCOMPARE(target->m_iFrameCount.load(), 1);
        for (CVideoCtrl* other : {local, camera, share})
            if (other != target)
                QCOMPARE(other->m_iFrameCount.load(), 0);
        rtc()->StopLocalPreviewEx(false);
    }

    void badFramesAreDroppedWithALogLine_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("withData");
        QTest::addColumn<QString>("why");
        QTest::newRow("no size") << 0 << 0 << true << "no size";
        QTest::newRow("negative") << -4 << 4 << true << "no size";
        // Only the width is odd here, and that is enough for the frame to be dropped.
        QTest::newRow("odd") << 33 << 20 << true << "odd size";
        QTest::newRow("huge") << 7680 << 4320 << true << "too large";
        QTest::newRow("no data") << 64 << 36 << false << "no data";
    }
    void badFramesAreDroppedWithALogLine()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, withData);
        QFETCH(QString, why);
        CVideoCtrl* rec = addRemote("u2");
        CountingRenderer renderer;
        // With a renderer attached the test also shows that a bad frame is stopped before the
        // renderer, not just before the tile.
        rec->SetVideoCallback(&renderer);
        rtc()->SetRemoteVideoRenderCallback("u2", CRTCRenderCallback::GetInstPtr());
        ZelSim::clearJournal();
        Lines lines;
        ZelSim::deliverVideoFrame("u2", 0, width, height, withData);
        QCOMPARE(played(), 0);
        QCOMPARE(renderer.frames.load(), 0);
        QVERIFY(lines.contains(QStringLiteral("dropped a frame: %1").arg(why)));
        // A good frame afterwards still plays.
        QVERIFY(ZelSim::deliverVideoFrame("u2", 0, 64, 36));
        QCOMPARE(played(), 1);
        // The renderer lives on this function's stack while the record stays in the hub until
        // cleanup(), so it is detached first.
        rec->SetVideoCallback(nullptr);
    }

    void framesWithoutRecordOrTileAreDropped_data()
    {
        QTest::addColumn<bool>("record");
        QTest::addColumn<bool>("tile");
        QTest::addColumn<bool>("cameraOpen");
        QTest::addColumn<QString>("line");
        QTest::newRow("no tile") << true << false << true << "QtVideoHelper::s_mapPlay.end() 1 return";
        QTest::newRow("camera closed") << true << true << false << "OnRenderVideoFrame 3 return";
        // The empty text means that no log line is looked for; this case is told by the
        // framesWithoutRecord() counter instead.
        QTest::newRow("user who left") << false << false << true << "";
    }
    void framesWithoutRecordOrTileAreDropped()
    {
        QFETCH(bool, record);
        QFETCH(bool, tile);
        QFETCH(bool, cameraOpen);
        QFETCH(QString, line);
        const std::string user = "gone";
        if (record) {
            CVideoCtrl* rec = addRemote(user, tile);
            // addRemote() opens the camera, so the row's own state is set afterwards.
            rec->SetOpenCamera(cameraOpen);
        }
        rtc()->SetRemoteVideoRenderCallback(user, CRTCRenderCallback::GetInstPtr());
        ZelSim::clearJournal();
        Lines lines;
        CRTCRenderCallback* cb = CRTCRenderCallback::GetInstPtr();
        // The callback is one shared instance whose counters run on from test to test, so the
        // checks compare with the values read here and not with zero.
        const uint64_t seen = cb->framesSeen();
        const uint64_t withoutRecord = cb->framesWithoutRecord();
        QVERIFY(ZelSim::deliverVideoFrame(user, 0, 64, 36));
        QCOMPARE(cb->framesSeen(), seen + 1);
        QCOMPARE(cb->framesWithoutRecord(), withoutRecord + (record ? 0 : 1));
        QCOMPARE(played(), 0);
        if (!line.isEmpty())
            QVERIFY(lines.contains(line));
        rtc()->SetRemoteVideoRenderCallback(user, nullptr);
    }

    // The renderer is the caller's at once, and the library hears of attach
    // and detach in the order they were made.
    void previewRendererIsStoredAtOnceAndTheCameraTestFollowsInOrder()
    {
        CVideoCtrl* local = hub().GetLocalVideoCtrlPtr();
        CountingRenderer a, b;
        local->SetVideoCallback(&a);
        QCOMPARE(local->GetVideoCallback(), &a);
        local->SetVideoCallback(nullptr);
        QCOMPARE(local->GetVideoCallback(), nullptr);
        local->SetVideoCallback(&b);
        QCOMPARE(local->GetVideoCallback(), &b);
        QStringList order;
        // Journal names have the form "CZelRTCHelper::OpenCameraPreviewTest"; section 1 after "::"
        // leaves "OpenCameraPreviewTest". Other calls are skipped, so order holds just the attach
        // and detach sequence.
        for (const ZelSim::Call& c : ZelSim::journal())
            if (c.name.contains(QLatin1String("CameraPreviewTest")))
                order << c.name.section(QLatin1String("::"), 1);
        QCOMPARE(order, (QStringList{"OpenCameraPreviewTest", "CloseCameraPreviewTest", "OpenCameraPreviewTest"}));
        // While the camera is open the renderer gets the camera's frames instead.
        ZelSim::clearJournal();
        local->SetOpenCamera(true);
        local->SetVideoCallback(&a);
        // Also detaches the renderer before a and b go out of scope.
        local->SetVideoCallback(nullptr);
        ZEL_COMPARE_CALLS("CZelRTCHelper::OpenCameraPreviewTest", 0);
        ZEL_COMPARE_CALLS("CZelRTCHelper::CloseCameraPreviewTest", 0);
    }

    void cameraFramesReachThePreviewRendererFirst()
    {
        CVideoCtrl* local = hub().GetLocalVideoCtrlPtr();
        local->SetUserId("local-2");
        local->SetOpenCamera(true);
        QtVideoHelper::AddOnePerson("local-2", "", "me", 0, 0, local, 1);
        CountingRenderer renderer;
        local->SetVideoCallback(&renderer);
        QVERIFY(rtc()->StartLocalPreviewEx(CRTCRenderCallback::GetInstPtr(), true, false));
        ZelSim::clearJournal();
        QVERIFY(ZelSim::deliverVideoFrame("", 0, 64, 36));
        // With the camera open one frame goes both ways: renderer 1, tile 1. After the camera
        // closes, the second frame brings the renderer to 2 while the tile stays at 1.
        QCOMPARE(renderer.frames.load(), 1);
        QCOMPARE(played(), 1);
        // Camera closed: the renderer still gets it, the tile does not.
        local->SetOpenCamera(false);
        QVERIFY(ZelSim::deliverVideoFrame("", 0, 64, 36));
        QCOMPARE(renderer.frames.load(), 2);
        QCOMPARE(played(), 1);
        rtc()->StopLocalPreviewEx(false);
        local->SetVideoCallback(nullptr);
    }

    // Records and tiles come and go, and callbacks are hooked and unhooked,
    // while the render thread runs flat out (ASan watches for a frame
    // reaching a deleted record or a removed tile).
    void recordsComeAndGoWhileFramesFlow()
    {
        ZelSim::setFrameSize(64, 36);
        CRTCRenderCallback* cb = CRTCRenderCallback::GetInstPtr();
        const std::vector<std::string> users{"r1", "r2", "r3", "r4"};
        for (const std::string& u : users) {
            ZelSim::setCameraFrames(u, true);
            addRemote(u);
            rtc()->SetRemoteVideoRenderCallback(u, cb);
        }
        ZelSim::setFrameRate(-1);
        // Waits until frames really flow, so that the first removal below already meets a busy
        // render thread.
        QTRY_VERIFY(ZelSim::deliveredFrames("r1") > 20);
        // The user and the step use the same index round % 4: r1 leaves, r2 loses its callback, r3
        // loses its tile and r4 is left alone, ten times each in 40 rounds. A fifth user in the
        // list would mix users and steps.
        for (int round = 0; round < 40; ++round) {
            const std::string& u = users[size_t(round) % users.size()];
            switch (round % 4) {
            case 0:   // the user leaves: callback unhooked, record deleted
                // The tile was given the record's pointer, so it is removed before the record is
                // deleted.
                QtVideoHelper::DelOnePerson(u);
                hub().DeleteVideoCtrlByUserID(u);
                break;
            case 1:   // a frame in flight meets a removed callback
                rtc()->SetRemoteVideoRenderCallback(u, nullptr);
                break;
            case 2:   // the tile goes, the record stays
                QtVideoHelper::DelOnePerson(u);
                break;
            default:
                break;
            }
            // Puts back just what the step took: r1 needs a new record with its tile, r3 a new
            // tile on the record it kept. r2 and r4 need neither.
            if (!hub().GetVideoCtrPtrByUserID(u))
                addRemote(u);
            else if (!QtVideoHelper::HasTile(u))
                QtVideoHelper::AddOnePerson(u, "", "name", 0, 0, hub().GetVideoCtrPtrByUserID(u), 1);
            rtc()->SetRemoteVideoRenderCallback(u, cb);
            // The next round waits until a further frame has been delivered for this user, which
            // proves that the flow survived the change.
            const int seen = ZelSim::deliveredFrames(u);
            QTRY_VERIFY(ZelSim::deliveredFrames(u) > seen);
        }
        // Frames stop first, then the callbacks are unhooked and the camera sources removed.
        ZelSim::setFrameRate(0);
        for (const std::string& u : users)
            rtc()->SetRemoteVideoRenderCallback(u, nullptr);
        ZelSim::clearCameraFrames();
        // How many frames were played depends on timing, so the test can ask only that some were.
        QVERIFY(played() > 0);
    }
};

ZEL_KIT_TEST_MAIN(TstVideoFramePath)
#include "tst_videoframepath.moc"
