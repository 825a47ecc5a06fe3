// Others' shares in a joined room, driven through the stand-in: the share
// tile and its stream whichever side reports first, the viewer tip bar, a
// sharer who leaves before its share ends, shares running at the join, the
// whiteboard and annotation windows (a busy kit, the kit's destroy notice)
// and reports the room cannot place.
#include "RoomFixture.h"

#include "MeetingRoom/Share/DlgShareOtherTipBar.h"
#include "MeetingRoom/Share/MeetingRoomShareManager.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoard.h"
#include "ShareManager.h"

#include <QScopedValueRollback>
#include <QSignalSpy>

#include <cstring>

using namespace ControllerTest;

namespace {

const char kSharer[] = "u20001";
const char kShareTile[] = "sharescreen_u20001";

// A shown tile of the room's layout by user id, or null.
QWidget* layoutTile(const QString& userId)
{
    MeetingRoomDialog* r = room();
    if (!r)
        return nullptr;
    for (QWidget* w : r->findChildren<QWidget*>(QStringLiteral("zelScreenTile")))
        if (w->property("userId").toString() == userId)
            return w;
    return nullptr;
}

QStringList firstArgs(const char* call)
{
    QStringList out;
    for (const ZelSim::Call& c : ZelSim::calls(QString::fromLatin1(call)))
        out << c.args.value(0).toString();
    return out;
}

uintptr_t heapText(const char* text)
{
    const size_t n = std::strlen(text) + 1;
    char* p = new char[n];
    std::memcpy(p, text, n);
    return reinterpret_cast<uintptr_t>(p);
}

MeetingRoomShareManager* manager() { return MeetingRoomShareManager::GetInstance(); }
DlgShareOtherTipBar* viewerBar() { return room() ? room()->GetShareOtherTipBarPtr() : nullptr; }

// One attendee shares the window from before the local user joins, the host
// a whiteboard (in the second room).
const QByteArray kSharingScenario = R"({
  "accounts": [ { "account": "demo", "password": "p1", "userId": "u10001", "nickname": "演示用户", "customerId": "90001" } ],
  "savedAccount": "demo",
  "rooms": [
    { "number": "100000001", "topic": "产品周会", "owner": "u10009", "started": true,
      "attendees": [ { "userId": "u10009", "nickname": "赵主持", "role": 1 },
                     { "userId": "u20001", "nickname": "李四", "share": 2 } ] },
    { "number": "100000002", "topic": "评审", "owner": "u10009", "started": true,
      "attendees": [ { "userId": "u10009", "nickname": "赵主持", "role": 1, "share": 3 },
                     { "userId": "u20001", "nickname": "李四", "share": 1 } ] }
  ]
})";

} // namespace

class TstMeetingRoomShareManager : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;
    RoomTest::RoomFixture m_room;

    [[nodiscard]] bool joinRoom() { return m_room.join(RoomTest::Join()); }

private slots:
    void initTestCase() { m_run.begin(); }
    void cleanupTestCase() { m_run.end(); }
    void cleanup()
    {
        ZelSim::setFrameRate(0);
        manager()->HideLumoWBAndAnnonate();
        QVERIFY(m_room.close());
        manager()->ResetData();
        clearToasts();
    }

    // ---- another attendee's screen or window share ----

    void shareShowsWhicheverSideReportsFirst_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("streamFirst");
        QTest::addColumn<int>("shownType");
        QTest::newRow("screen, broadcast first") << 1 << false << 2;
        QTest::newRow("screen, stream first") << 1 << true << 2;
        QTest::newRow("window, broadcast first") << 2 << false << 3;
        QTest::newRow("window, stream first") << 2 << true << 3;
    }
    void shareShowsWhicheverSideReportsFirst()
    {
        QFETCH(int, kind);
        QFETCH(bool, streamFirst);
        QFETCH(int, shownType);
        const ZelSim::ShareReports order =
            streamFirst ? ZelSim::ShareReports::StreamFirst : ZelSim::ShareReports::BroadcastFirst;
        QVERIFY(joinRoom());
        QVERIFY(ZelSim::startAttendeeShare(kSharer, kind, order));
        QVERIFY(ZelSim::settle());
        // The tile is in the layout and its stream is viewed once, by the
        // sharer's user id, and its frames are shown.
        QTRY_VERIFY(layoutTile(QString::fromLatin1(kShareTile)));
        QCOMPARE(firstArgs("CZelRTCHelper::StartRemoteSubStreamViewEx"), QStringList{kSharer});
        QVERIFY(!manager()->IsOtherShareRTCFirst());
        ZelSim::setFrameRate(30);
        QTRY_VERIFY(layoutTile(QString::fromLatin1(kShareTile))->property("showsVideo").toBool());
        ZelSim::setFrameRate(0);
        QCOMPARE(manager()->GetOtherShareType(), shownType);
        QCOMPARE(manager()->GetOtherShareUserID(), QString::fromLatin1(kSharer));
        QVERIFY(CGlobal::Instance().IsOtherShareScreen());
        QCOMPARE(CZelSignalHelper::GetInstance()->m_stCurrentShare.kind, kind);
        // The viewer tip bar names the sharer.
        QTRY_VERIFY(viewerBar()->isVisible());
        QCOMPARE(viewerBar()->text(), QStringLiteral("您正在观看李四的共享"));

        QVERIFY(ZelSim::endAttendeeShare(kSharer, order));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(!layoutTile(QString::fromLatin1(kShareTile)));
        QVERIFY(!m_room.record(kShareTile));
        QVERIFY(firstArgs("CZelRTCHelper::StopRemoteSubStreamView").contains(QString::fromLatin1(kSharer)));
        QVERIFY(!viewerBar()->isVisible());
        QVERIFY(!CGlobal::Instance().IsOtherShare());
        QVERIFY(manager()->GetOtherShareUserID().isEmpty());
        QCOMPARE(manager()->GetOtherShareType(), 0);
    }

    // The media side alone only stops the view; the tile and the share stay
    // until the signalling ends it.
    void streamGoneOnlyStopsTheView()
    {
        QVERIFY(joinRoom());
        QVERIFY(ZelSim::startAttendeeShare(kSharer, 1));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(layoutTile(QString::fromLatin1(kShareTile)));
        ZelSim::clearJournal();
        ZelSim::post(WM_USER_SHARE_AVAILABLE, heapText(kSharer), 0);
        QVERIFY(ZelSim::settle());
        QCOMPARE(firstArgs("CZelRTCHelper::StopRemoteSubStreamView"), QStringList{kSharer});
        QVERIFY(m_room.record(kShareTile));
        QVERIFY(!m_room.record(kShareTile)->IsOpenCamera());
        QVERIFY(layoutTile(QString::fromLatin1(kShareTile)));
        QVERIFY(viewerBar()->isVisible());
        QCOMPARE(manager()->GetOtherShareUserID(), QString::fromLatin1(kSharer));
        // The stream comes back: the view starts again on the same tile.
        ZelSim::post(WM_USER_SHARE_AVAILABLE, heapText(kSharer), 1);
        QVERIFY(ZelSim::settle());
        QCOMPARE(firstArgs("CZelRTCHelper::StartRemoteSubStreamViewEx"), QStringList{kSharer});
        QVERIFY(m_room.record(kShareTile)->IsOpenCamera());
    }

    // The sharer leaves before its share ends: the end still clears the
    // share, though the room knows the sharer no more.
    void sharerWhoLeftFirstStillEndsTheShare()
    {
        QVERIFY(joinRoom());
        QVERIFY(ZelSim::startAttendeeShare(kSharer, 1));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(viewerBar()->isVisible());
        QVERIFY(ZelSim::leaveWhileSharing(kSharer));
        QVERIFY(ZelSim::settle());
        QVERIFY(!m_room.record(kSharer));
        QTRY_VERIFY(!layoutTile(QString::fromLatin1(kShareTile)));
        QVERIFY(!viewerBar()->isVisible());
        QVERIFY(!CGlobal::Instance().IsOtherShareScreen());
        QVERIFY(!ShareManager::GetInstance()->IsOtherShare());
        QVERIFY(manager()->GetOtherShareUserID().isEmpty());
        QCOMPARE(manager()->GetOtherShareType(), 0);
        QCOMPARE(CZelSignalHelper::GetInstance()->m_stCurrentShare.kind, 0);
    }

    // ---- shares running at the join ----

    void windowShareRunningAtTheJoinIsShown()
    {
        RoomTest::Join how;
        how.scenario = kSharingScenario;
        how.clearJournal = false;   // the stream may be viewed before the room is done opening
        QVERIFY(m_room.join(how));
        QTRY_VERIFY(layoutTile(QString::fromLatin1(kShareTile)));
        QCOMPARE(manager()->GetOtherShareType(), 3);
        QTRY_VERIFY(viewerBar()->isVisible());
        QCOMPARE(viewerBar()->text(), QStringLiteral("您正在观看李四的共享"));
        // The stream reported after the media room was entered is viewed once.
        QTRY_COMPARE(firstArgs("CZelRTCHelper::StartRemoteSubStreamViewEx"), QStringList{kSharer});
    }

    void whiteboardAndScreenRunningAtTheJoinAreBothReplayed()
    {
        RoomTest::Join how;
        how.scenario = kSharingScenario;
        how.number = "100000002";
        QVERIFY(m_room.join(how));
        QTRY_VERIFY(layoutTile(QString::fromLatin1(kShareTile)));
        QTRY_VERIFY(DlgWhiteBoard::GetWBInstPtr() && DlgWhiteBoard::GetWBInstPtr()->isKitRunning());
        QCOMPARE(manager()->rememberedRoomCode(), CZelSignalHelper::GetInstance()->GetBoardRoomCode());
        QVERIFY(manager()->IsTheSmaeWBRoomeCode());
    }

    // ---- whiteboard and annotation windows ----

    void anothersWhiteboardOpensAndClosesItsWindow()
    {
        QVERIFY(joinRoom());
        QVERIFY(ZelSim::startAttendeeShare(kSharer, 3));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(DlgWhiteBoard::GetWBInstPtr() && DlgWhiteBoard::GetWBInstPtr()->isKitRunning());
        QCOMPARE(manager()->GetOtherShareType(), 4);
        QVERIFY(ShareManager::GetInstance()->IsOtherShareBoard());
        QCOMPARE(ZelSim::lastCall(QStringLiteral("ZELScreen_ShareWhiteBoard")).args.value(2).toBool(), true);
        // The tiles say a whiteboard is shared.
        void* screen = CGlobal::Instance().m_hScreenModule;
        QCOMPARE(ZelSim::screenShareNotice(screen), QStringLiteral("正在共享白板"));
        // No viewer tip bar over a whiteboard.
        QVERIFY(!viewerBar()->isVisible());
        QGlobalData::Instance().m_bClickAnnonate1 = true;
        QVERIFY(ZelSim::endAttendeeShare(kSharer));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(!DlgWhiteBoard::GetWBInstPtr());
        QCOMPARE(manager()->GetOtherShareType(), 0);
        // And no longer once it ended.
        QCOMPARE(ZelSim::screenShareNotice(screen), QString());
        QVERIFY(!QGlobalData::Instance().m_bClickAnnonate1);
        // The kit's permit came back with the window.
        QTRY_COMPARE(DlgWhiteBoard::s_pSem->available(), 1);
    }

    void whiteboardOfAnotherKitGetsAToastAndNoWindow()
    {
        QVERIFY(joinRoom());
        QVERIFY(ZelSim::setBoardKit(false, true));
        QVERIFY(ZelSim::startAttendeeShare(kSharer, 3));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("当前环境不支持非自研版本白板")));
        QVERIFY(!DlgWhiteBoard::GetWBInstPtr());
    }

    // A window refused for a busy kit opens once a kit window is destroyed.
    void busyKitDefersTheWhiteboard()
    {
        QVERIFY(joinRoom());
        QScopedValueRollback<int> fastRetry(MeetingRoomShareManager::s_iKitRetryDelayMs, 0);
        QVERIFY(ZelSim::startAttendeeShare("u10009", 1));
        QVERIFY(ZelSim::settle());
        manager()->ShowLumoAnnonate(false, QStringLiteral("u10009"), QStringLiteral("赵主持"), nullptr);
        DlgWhiteBoard* layer = DlgWhiteBoard::GetAnnonateInstOtherSharePtr();
        QVERIFY(layer);
        QTRY_VERIFY(layer->isKitRunning());
        QVERIFY(ZelSim::startAttendeeShare(kSharer, 3));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(manager()->IsWaitingForKit());
        QVERIFY(DlgWhiteBoard::GetWBInstPtr() && !DlgWhiteBoard::GetWBInstPtr()->isKitRunning());
        // The annotation layer's kit run ends; the kit reports its destruction.
        layer->LogoutWB();
        QTRY_VERIFY(DlgWhiteBoard::GetWBInstPtr() && DlgWhiteBoard::GetWBInstPtr()->isKitRunning());
        QVERIFY(!manager()->IsWaitingForKit());
    }

    // The kit reports from inside the window that its instance is gone: the
    // window is released once that report is over.
    void kitWindowGoesAfterItsOwnDestroyNotice()
    {
        QVERIFY(joinRoom());
        QVERIFY(ZelSim::startAttendeeShare(kSharer, 3));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(DlgWhiteBoard::GetWBInstPtr() && DlgWhiteBoard::GetWBInstPtr()->isKitRunning());
        DlgWhiteBoard::GetWBInstPtr()->LogoutWB();
        QTRY_VERIFY(!DlgWhiteBoard::GetWBInstPtr());
        QCOMPARE(DlgWhiteBoard::s_pSem->available(), 1);
    }

    // ---- reports the room cannot place ----

    void reportsOfSharersTheRoomCannotPlaceAreLogged_data()
    {
        QTest::addColumn<int>("what");
        QTest::addColumn<QString>("line");
        QTest::newRow("broadcast from a stranger") << 0 << "a user the room does not know";
        QTest::newRow("stream of a stranger") << 1 << "pVidCtrlShareUser:";
        QTest::newRow("stream without a user id") << 2 << "pVidCtrlShareUser:";
        QTest::newRow("the local user as another") << 3 << "pVidCtrlShareUser:";
        QTest::newRow("destroy notice without a window") << 4 << "sigWBDestroy without a window";
    }
    void reportsOfSharersTheRoomCannotPlaceAreLogged()
    {
        QFETCH(int, what);
        QFETCH(QString, line);
        QVERIFY(joinRoom());
        LogCapture log;
        switch (what) {
        case 0: {
            ZelSim::Message open;
            open.id = 2121;
            open.from = "u99999";
            ZelSim::broadcast(open);
            break;
        }
        case 1: ZelSim::post(WM_USER_SHARE_AVAILABLE, heapText("u99999"), 1); break;
        case 2: ZelSim::post(WM_USER_SHARE_AVAILABLE, heapText(""), 1); break;
        case 3: {
            ZelSim::Message open;
            open.id = 2122;
            open.from = "u10001";
            ZelSim::broadcast(open);
            break;
        }
        default: emit QGlobalData::Instance().sigWBDestroy(nullptr); break;
        }
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(log.contains(line));
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::StartRemoteSubStreamViewEx")), 0);
        QVERIFY(manager()->GetOtherShareUserID().isEmpty());
        QVERIFY(!viewerBar()->isVisible());
        QVERIFY(!CGlobal::Instance().IsOtherShare());
    }
};

ZEL_TEST_MAIN(TstMeetingRoomShareManager)
#include "tst_meetingroomsharemanager.moc"
