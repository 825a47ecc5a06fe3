// The room when the connection wavers: the reconnecting and connected
// notices of the media connection, and the fresh join record after a
// signalling reconnect (tiles, local media, the shown share), end to end
// through the stand-in.
#include "RoomFixture.h"

#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussionIn.h"
#include "MeetingRoom/Share/MeetingRoomShareManager.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoard.h"

#include <QSignalSpy>

#include <climits>

using namespace ControllerTest;

namespace {
// The tests find the room's two connection toasts by these texts, so a new wording in the room
// needs the same change here.
const QString kReconnecting = QStringLiteral("网络异常，重连中...");
const QString kConnected = QStringLiteral("网络连接成功");

// Looks the tile up afresh at each call and gives null once the user has none, which is how the
// tests see a removal. A shared screen or window has a tile of its own under "sharescreen_" plus
// the sharer's id, for example "sharescreen_u20001".
CVideoCtrl* tileOf(const std::string& id) { return QGlobalData::Instance().GetVideoCtrPtrByUserID(id); }

// Gathers the first argument of the journalled calls of one function, in the order the journal
// gives them. A call without arguments adds an empty string, because value(0) falls back to a
// default instead of failing.
QStringList userArgs(const QString& call)
{
    QStringList out;
    for (const ZelSim::Call& c : ZelSim::calls(call))
        out << c.args.value(0).toString();
    return out;
}

// Whether a line with the text was logged while the room handled the rejoin
// (from its first line to sigReJoinMeetingFinish).
class RejoinLog : public QObject {
public:
    // Has to exist before the reconnect starts: the capture and the signal connection both begin
    // here, and a rejoin that finished earlier would go unnoticed.
    RejoinLog()
    {
        // The mark is the number of lines captured so far, so it points one past the last line of
        // the rejoin. A second rejoin moves it on, and the span then runs from the first begin
        // line to the latest finish.
        connect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigReJoinMeetingFinish, this,
                [this] { m_iEnd = m_log.lines().size(); });
    }
    bool finished() const { return m_iEnd >= 0; }
    bool during(const QString& text) const
    {
        const QStringList lines = m_log.lines();
        bool in = false;
        for (int i = 0; i < m_iEnd && i < lines.size(); ++i) {
            in = in || lines.at(i).contains(QLatin1String("[APP]ReJoinMeeting begin"));
            // The begin line switches the search on before this test, so it counts as part of the
            // span itself.
            if (in && lines.at(i).contains(text))
                return true;
        }
        return false;
    }

private:
    ControllerTest::LogCapture m_log;
    // Kept apart from 0, which is a valid mark: a rejoin may finish before any line was captured.
    int m_iEnd = -1;
};

// The customers of the live meeting, as a join record lists them.
stMsgContent recordOfMeeting()
{
    // Fills in the meeting id and the attendees; the other fields keep their defaults. The result
    // is a copy, so a test can add or alter entries without touching the simulated meeting.
    stMsgContent rec;
    rec.meeting_id = CGlobal::Instance().m_strJoinedMeetingInfo;
    for (const ZelSim::Member& m : ZelSim::meeting().members)
        rec.customers.push_back(m.customer);
    return rec;
}
} // namespace

class TstRejoin : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    int m_exits = 0;
    RoomTest::RoomFixture m_room;

    // Gives a room whose start-up is over, with an empty journal, so that the calls a test counts
    // are its own. A false result means that the room did not get that far, and callers wrap it in
    // QVERIFY to stop there.
    [[nodiscard]] bool joinRoom()
    {
        // The screen module holds the tiles and the join choices are applied.
        QSignalSpy filled(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigScreenModAddPersonFinish);
        // The journal is left alone by the join because it is cleared further down, after the
        // tiles have come in; clearing it earlier would leave the calls made for late tiles in the
        // test's counts.
        RoomTest::Join how;
        how.clearJournal = false;
        if (!m_room.join(how.settledOnly()))
            return false;
        // Both conditions are needed: the tile of u20002 shows that the later joiner has arrived,
        // the signal that the screen module has taken its people in. The spy was set up before the
        // join, so a signal sent during the join is counted as well. Settling is tried only after
        // both have come.
        if (!QTest::qWaitFor([&] { return tileOf("u20002") && filled.count() > 0; }, 60000)   // the later joiner
            || !ZelSim::settle())
            return false;
        ZelSim::clearJournal();
        return true;
    }

    // A failed QVERIFY in here returns from this helper alone, and the calling test runs on.
    // Callers therefore wait for their own sign that the rejoin was handled, such as the finish
    // signal or a log line.
    void reconnect(const ZelSim::ReconnectChange& change)
    {
        QVERIFY(ZelSim::signallingReconnect(change));
        QVERIFY(ZelSim::settle());
    }

private slots:
    void initTestCase() { m_data = startControllerTests(&m_exits); }
    void cleanupTestCase()
    {
        // The user data goes last, after the room has been closed and the detached writers have
        // been waited for, so that neither finds it gone.
        closeRoom();
        waitForDetachedWriters();
        ProcessExit::setHook({});
        m_data.reset();
    }
    void cleanup()
    {
        // Runs after every test and data row. The share flags, the holders in the signalling
        // helper, the group text and the time-out live in singletons that outlast the room, so a
        // value left here would be taken by the next join as its starting state.
        ZelSim::setReconnectTimeout(30);
        ShareManager::GetInstance()->SetShareStatus(0);
        QGlobalData::Instance().SetMySelfShare(false);
        CGlobal::Instance().SetOtherShareBoard(false);
        CGlobal::Instance().SetOtherShareScreen(false);
        CGlobal::Instance().SetCurGroupText(std::string());
        MeetingRoomShareManager::GetInstance()->ResetData();
        CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
        signal->m_stShareScreenCustomer = CCustomerInfo{};
        signal->m_stShareWindowCustomer = CCustomerInfo{};
        signal->m_stShareBoardCustomer = CCustomerInfo{};
        hideBox();
        QVERIFY(m_room.close());
        // Comes after the close so that toasts raised by closing the room are gone too; the next
        // test counts toasts by text.
        clearToasts();
    }

    // ---- the media connection ----

    void toastTimeFollowsTheSetting_data()
    {
        // The toast stays five seconds longer than the setting: 10 gives (10 + 5) * 1000 = 15000.
        // Settings outside the range are logged and pulled to its nearer end, so 0 and -5 count as
        // 1 and give 6000, while 601 counts as 600 and gives 605000. INT_MAX shows that the limit
        // applies before the addition, which would otherwise overflow.
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("ms");
        QTest::addColumn<bool>("logged");
        QTest::newRow("ten seconds") << 10 << 15000 << false;
        QTest::newRow("upper bound") << 600 << 605000 << false;
        QTest::newRow("zero") << 0 << 6000 << true;
        QTest::newRow("negative") << -5 << 6000 << true;
        QTest::newRow("above the bound") << 601 << 605000 << true;
        QTest::newRow("huge") << INT_MAX << 605000 << true;
    }
    void toastTimeFollowsTheSetting()
    {
        QFETCH(int, seconds);
        QFETCH(int, ms);
        QFETCH(bool, logged);
        // No room is joined here: the time is computed by a static method from the setting alone.
        ZelSim::setReconnectTimeout(seconds);
        LogCapture log;
        QCOMPARE(MeetingRoomDialog::ReconnectToastMs(), ms);
        QCOMPARE(log.contains(QStringLiteral("reconnect time-out setting out of range")), logged);
    }

    void mediaWaverShowsReconnectingThenConnected()
    {
        QVERIFY(joinRoom());
        // Set before the loss, because the time-out is read when the toast is made. Ten seconds
        // become the 15000 expected in the log line below.
        ZelSim::setReconnectTimeout(10);
        LogCapture log;
        QVERIFY(ZelSim::dropMediaConnection());
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(toastCount(kReconnecting), 1);
        // The lost flag and the toast pointer are separate state. The flag follows the connection,
        // the pointer follows the toast, and the tests further down show the two can part.
        QVERIFY(room()->IsRtcConnectionLost());
        QVERIFY(room()->m_pToastRTCConnectionLost);
        QVERIFY(log.contains(QStringLiteral("bRecorved: false ,iTimeout: 15000")));
        // A second loss while the toast shows changes nothing but the flag.
        QVERIFY(ZelSim::dropMediaConnection());
        QVERIFY(ZelSim::settle());
        // A plain wait, since a polling check would pass at once on the toast already there and
        // miss a second one that comes a moment later.
        QTest::qWait(20);
        QCOMPARE(toastCount(kReconnecting), 1);

        QVERIFY(ZelSim::restoreMediaConnection());
        QVERIFY(ZelSim::settle());
        // The connected notice takes the place of the reconnecting one. Both counts are polled
        // because the toasts change while events are being processed.
        QTRY_COMPARE(toastCount(kConnected), 1);
        QTRY_COMPARE(toastCount(kReconnecting), 0);
        QVERIFY(!room()->IsRtcConnectionLost());
        QVERIFY(!room()->m_pToastRTCConnectionLost);
    }

    void returnWithoutLossShowsNothing()
    {
        QVERIFY(joinRoom());
        QVERIFY(ZelSim::restoreMediaConnection());
        QVERIFY(ZelSim::settle());
        // Nothing is expected to happen, so there is nothing to poll for; the wait gives a wrongly
        // queued toast the time to appear before the counts are taken.
        QTest::qWait(20);
        QCOMPARE(toastCount(kConnected), 0);
        QCOMPARE(toastCount(kReconnecting), 0);
        QVERIFY(!room()->IsRtcConnectionLost());
    }

    void lossAndReturnInOneTurnLeaveNoReconnectingToast()
    {
        QVERIFY(joinRoom());
        room()->OnRtcConnectionLost(0, 0);
        room()->OnRtcConnectionLost(1, 0);
        QTest::qWait(30);
        QCOMPARE(toastCount(kReconnecting), 0);
        QVERIFY(!room()->m_pToastRTCConnectionLost);
        QVERIFY(!room()->IsRtcConnectionLost());
    }

    void roomForgetsTheToastTheHubDeletes()
    {
        QVERIFY(joinRoom());
        room()->OnRtcConnectionLost(0, 0);
        QTRY_VERIFY(room()->m_pToastRTCConnectionLost);
        // Plays the hub announcing that this toast goes. The room has to drop its pointer in
        // answer, or it would later work on a deleted widget.
        emit QGlobalData::Instance().sigToastRemove(room()->m_pToastRTCConnectionLost);
        QTRY_VERIFY(!room()->m_pToastRTCConnectionLost);
        // Back again: no toast to replace, nothing shown.
        room()->OnRtcConnectionLost(1, 0);
        QTest::qWait(20);
        // The connected notice depends on a reconnecting toast to replace, not on the loss alone:
        // here the connection was lost and came back, but the toast was already gone.
        QCOMPARE(toastCount(kConnected), 0);
    }

    // ---- tiles after a signalling reconnect ----

    void reconnectCreatesUpdatesAndRemovesTiles()
    {
        QVERIFY(joinRoom());
        // Watching starts before the reconnect, as the rejoin may already have finished when
        // reconnect() returns.
        QSignalSpy finished(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigReJoinMeetingFinish);
        ZelSim::ReconnectChange change;
        // One record carries all three cases: u20001 is missing from it, u30005 is new, and u10009
        // stays under another name. u20002 is not mentioned and stands for an attendee who must be
        // left alone.
        change.gone = {"u20001"};
        change.arrived = {ZelSim::ReconnectMember{"u30005", "新来的", 3, 1, true, true}};
        change.changed = {ZelSim::ReconnectMember{"u10009", "赵主持人", 1, 1, false, false}};
        reconnect(change);
        QTRY_COMPARE(finished.count(), 1);
        QVERIFY(!tileOf("u20001"));
        QVERIFY(tileOf("u20002"));
        QVERIFY(tileOf("u30005"));
        QCOMPARE(tileOf("u30005")->GetNickName(), QStringLiteral("新来的"));
        QCOMPARE(tileOf("u10009")->GetNickName(), QStringLiteral("赵主持人"));
        // The gone attendee's remote view stops before its tile goes.
        QCOMPARE(userArgs(QStringLiteral("CZelRTCHelper::StopRemoteViewEx")), QStringList{"u20001"});
        QVERIFY(!ZelSim::calls(QStringLiteral("ZELScreen_DelPerson")).isEmpty());
        bool added = false;
        // The user id is the second argument of this call, hence value(1). Other additions are
        // allowed; it is enough that the newcomer is among them.
        for (const ZelSim::Call& c : ZelSim::calls(QStringLiteral("ZELScreen_AddPerson")))
            added = added || c.args.value(1).toString() == QLatin1String("u30005");
        QVERIFY(added);
    }

    // Back in the same meeting, the camera and the microphone are published
    // again as the local tile has them.
    void rejoinWithTheSameGroupRepublishesLocalMedia_data()
    {
        QTest::addColumn<bool>("on");
        QTest::newRow("camera and microphone on") << true;
        QTest::newRow("camera and microphone off") << false;
    }
    void rejoinWithTheSameGroupRepublishesLocalMedia()
    {
        QFETCH(bool, on);
        QVERIFY(joinRoom());
        // The pointer is used again after the reconnect, so the test also relies on the rejoin
        // keeping the local tile instead of making a new one.
        CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
        room()->on_ClickCamera(on, false);
        room()->slotToolbarClickMic(on, false);
        QCOMPARE(local->IsOpenCamera(), on);
        QCOMPARE(local->IsOpenMic(), on);
        QSignalSpy finished(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigReJoinMeetingFinish);
        // Drops the calls made by the two clicks above, which would otherwise be counted with
        // those of the rejoin.
        ZelSim::clearJournal();
        reconnect({});
        QTRY_COMPARE(finished.count(), 1);
        // For each device exactly one of start and stop is expected. Switched on, that is one
        // start and no stop; switched off, no start and one stop. An off state is thus sent again
        // explicitly and not passed over in silence.
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::StartLocalPreviewEx")), on ? 1 : 0);
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::StopLocalPreviewEx")), on ? 0 : 1);
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::StartLocalAudio")), on ? 1 : 0);
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::StopLocalAudio")), on ? 0 : 1);
        QCOMPARE(local->IsOpenCamera(), on);
        QCOMPARE(local->IsOpenMic(), on);
    }

    void rejoinIntoAGroupOnlyRefreshesTheRoleInterface()
    {
        QVERIFY(joinRoom());
        RejoinLog log;
        ZelSim::ReconnectChange change;
        change.group = std::string("g-7");
        reconnect(change);
        QTRY_VERIFY(log.finished());
        QCOMPARE(CGlobal::Instance().GetCurGroupText(), std::string("g-7"));
        // The absent camera line tells that local media was not published again, unlike in a
        // rejoin with the same group. Lines logged before the rejoin or after its finish do not
        // count against it.
        QVERIFY(!log.during(QStringLiteral("[APP]on_ClickCamera")));
        if (MeetingRoomGroupDiscussionIn* in = room()->GetGroupDiscussionInPtr())
            QVERIFY(in->IsJoinedGroup(QStringLiteral("g-7")));
        // Back into the main meeting: the group is left.
        change.group = std::string();
        // The same change object goes out again with an empty group text. That differs from a
        // group left unset, which keeps the current one, as in the reconnects with an empty
        // change.
        reconnect(change);
        QTRY_COMPARE(CGlobal::Instance().GetCurGroupText(), std::string());
        if (MeetingRoomGroupDiscussionIn* in = room()->GetGroupDiscussionInPtr())
            QVERIFY(!in->IsJoinedGroup(QStringLiteral("g-7")));
    }

    // ---- the shown share ----

    void shareFollowsSignalling_data()
    {
        // A holder kind of 0 leaves the holders unset, so signalling reports no change. Kind 1
        // with an empty holder, as in the last row, states that nobody shares the screen any more.
        // In the window row the close line is expected although no share was shown before.
        QTest::addColumn<QString>("sharerBefore");   // screen share shown before, "" none
        QTest::addColumn<int>("holderKind");         // 0 unchanged, 1 screen, 2 window
        QTest::addColumn<QString>("holder");
        QTest::addColumn<QString>("shareTileAfter"); // "" none
        QTest::addColumn<bool>("closed");            // the shown share was closed
        QTest::newRow("same screen share kept") << "u10009" << 0 << "" << "sharescreen_u10009" << false;
        QTest::newRow("screen share moved") << "u10009" << 1 << "u20002" << "sharescreen_u20002" << true;
        QTest::newRow("window share appears") << "" << 2 << "u20002" << "sharescreen_u20002" << true;
        QTest::newRow("no share any more") << "u10009" << 1 << "" << "" << true;
    }
    void shareFollowsSignalling()
    {
        QFETCH(QString, sharerBefore);
        QFETCH(int, holderKind);
        QFETCH(QString, holder);
        QFETCH(QString, shareTileAfter);
        QFETCH(bool, closed);
        QVERIFY(joinRoom());
        // The earlier share must have its tile before the reconnect; without that wait the later
        // check that the tile is gone could pass for the wrong reason.
        if (!sharerBefore.isEmpty()) {
            QVERIFY(ZelSim::startAttendeeShare(sharerBefore.toStdString(), 1));
            QVERIFY(ZelSim::settle());
            QTRY_VERIFY(tileOf("sharescreen_" + sharerBefore.toStdString()));
        }
        // The journal and the log start here, after the earlier share was set up, so that what is
        // found in them belongs to the reconnect.
        ZelSim::clearJournal();
        LogCapture log;
        ZelSim::ReconnectChange change;
        if (holderKind == 1)
            change.screenHolder = holder.toStdString();
        else if (holderKind == 2)
            change.windowHolder = holder.toStdString();
        reconnect(change);
        QTRY_VERIFY(log.contains(QStringLiteral("[APP]ReJoinMeeting begin")));
        // Entered when the old tile is expected to go. For "screen share moved" the names
        // sharescreen_u10009 and sharescreen_u20002 differ; for the kept share they are equal and
        // the block is skipped.
        if (!sharerBefore.isEmpty() && shareTileAfter != "sharescreen_" + sharerBefore) {
            QVERIFY(!tileOf("sharescreen_" + sharerBefore.toStdString()));
            QVERIFY(userArgs(QStringLiteral("CZelRTCHelper::StopRemoteSubStreamView")).contains(sharerBefore));
        }
        if (!shareTileAfter.isEmpty())
            QVERIFY(tileOf(shareTileAfter.toStdString()));
        if (holderKind == 2)
            QCOMPARE(MeetingRoomShareManager::GetInstance()->GetOtherShareType(), 3);
        QCOMPARE(log.contains(QStringLiteral("share_slotCloseShare")), closed);
        // This line is expected in the last row alone, where no holder is left after the
        // reconnect.
        QCOMPARE(log.contains(QStringLiteral("all customer_id==0")), shareTileAfter.isEmpty());
    }

    void goneSharerLosesBothTiles()
    {
        QVERIFY(joinRoom());
        QVERIFY(ZelSim::startAttendeeShare("u20001", 1));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(tileOf("sharescreen_u20001"));
        ZelSim::clearJournal();
        ZelSim::ReconnectChange change;
        // The change says no more than that the attendee is gone; no holder is altered. The room
        // has to work out for itself that the share went with its owner.
        change.gone = {"u20001"};
        reconnect(change);
        QTRY_VERIFY(!tileOf("u20001"));
        QVERIFY(!tileOf("sharescreen_u20001"));
        // Camera and share are two streams of one user, each stopped by its own call, and both
        // calls carry the plain user id without the tile's prefix.
        QVERIFY(userArgs(QStringLiteral("CZelRTCHelper::StopRemoteViewEx")).contains(QStringLiteral("u20001")));
        QVERIFY(userArgs(QStringLiteral("CZelRTCHelper::StopRemoteSubStreamView")).contains(QStringLiteral("u20001")));
    }

    void whiteboardOfAnotherAttendeeIsShown_data()
    {
        QTest::addColumn<bool>("alreadyShown");
        QTest::newRow("not shown yet") << false;
        QTest::newRow("already shown") << true;
    }
    void whiteboardOfAnotherAttendeeIsShown()
    {
        QFETCH(bool, alreadyShown);
        QVERIFY(joinRoom());
        if (alreadyShown) {
            QVERIFY(ZelSim::startAttendeeShare("u10009", 3));
            QVERIFY(ZelSim::settle());
            QTRY_COMPARE(MeetingRoomShareManager::GetInstance()->GetOtherShareType(), 4);
        }
        QStringList shown;
        // The handle is kept because the slot writes into a local list while its context object,
        // the test class, lives on. Without the disconnect below, a later signal would write into
        // a list that no longer exists.
        QMetaObject::Connection c = connect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigWBShowForJoinMeeting,
                                            this, [&shown](QString& id, QString& name) { shown << id << name; });
        LogCapture log;
        ZelSim::ReconnectChange change;
        change.boardHolder = std::string("u10009");
        reconnect(change);
        QTRY_VERIFY(log.contains(QStringLiteral("[APP]ReJoinMeeting begin")));
        disconnect(c);
        if (alreadyShown) {
            QVERIFY(shown.isEmpty());
            QVERIFY(!log.contains(QStringLiteral("share_slotCloseShare")));
        } else {
            // Two entries mean one signal; a whiteboard announced twice would leave four.
            QCOMPARE(shown, (QStringList{"u10009", QStringLiteral("赵主持")}));
        }
    }

    // Another attendee's window share or whiteboard, shown before a
    // reconnect that does not change it, stays as it is.
    void unchangedShareOfAnotherAttendeeIsKept_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("window") << 2;
        QTest::newRow("whiteboard") << 3;
    }
    void unchangedShareOfAnotherAttendeeIsKept()
    {
        QFETCH(int, kind);
        QVERIFY(joinRoom());
        MeetingRoomShareManager* shares = MeetingRoomShareManager::GetInstance();
        shares->HideLumoWBAndAnnonate();
        QVERIFY(ZelSim::startAttendeeShare("u20001", kind));
        QVERIFY(ZelSim::settle());
        // Each kind has its own sign of being up: a window share gets a tile, a whiteboard a
        // running kit. Reconnecting earlier would test a share that is still starting.
        if (kind == 2)
            QTRY_VERIFY(tileOf("sharescreen_u20001"));
        else
            QTRY_VERIFY(DlgWhiteBoard::GetWBInstPtr() && DlgWhiteBoard::GetWBInstPtr()->isKitRunning());
        const DlgWhiteBoard* board = DlgWhiteBoard::GetWBInstPtr();
        // For a whiteboard this may be null; the comparison after the reconnect then makes sure
        // that no share tile has appeared in the meantime.
        const CVideoCtrl* shareTile = tileOf("sharescreen_u20001");
        int shownAgain = 0;
        QMetaObject::Connection c = connect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigWBShowForJoinMeeting,
                                            this, [&shownAgain] { ++shownAgain; });
        QSignalSpy finished(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigReJoinMeetingFinish);
        ZelSim::clearJournal();
        reconnect({});
        QTRY_COMPARE(finished.count(), 1);
        disconnect(c);
        QCOMPARE(shownAgain, 0);
        // The counts back up the pointer comparison: a tile torn down and built again could land
        // at the same address, but its stream would have been stopped and started.
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::StopRemoteSubStreamView")), 0);
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::StartRemoteSubStreamViewEx")), 0);
        QCOMPARE(tileOf("sharescreen_u20001"), shareTile);
        if (kind == 3) {
            QCOMPARE(DlgWhiteBoard::GetWBInstPtr(), board);
            QVERIFY(board->isKitRunning());
            // Another's board: no share status of the local user's.
            QCOMPARE(ShareManager::GetInstance()->GetShareStatus(), 0);
        }
    }

    void shareSignallingStillGivesTheUserIsClosed_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("call");
        QTest::newRow("screen") << 1 << "CZelSignalHelper::CloseShareScreen";
        QTest::newRow("window") << 2 << "CZelSignalHelper::CloseShareWindow";
        QTest::newRow("whiteboard") << 3 << "CZelSignalHelper::CloseShareBroad";
    }
    void shareSignallingStillGivesTheUserIsClosed()
    {
        QFETCH(int, kind);
        QFETCH(QString, call);
        QVERIFY(joinRoom());
        // Signalling names the user's own id as holder although nothing is being shared from here
        // after the reconnect. The room answers with a single close request of the matching kind.
        ZelSim::ReconnectChange change;
        (kind == 1 ? change.screenHolder : kind == 2 ? change.windowHolder : change.boardHolder) = std::string("u10001");
        reconnect(change);
        QTRY_COMPARE(ZelSim::callCount(call), 1);
        QVERIFY(!QGlobalData::Instance().IsSelfShare());
    }

    // ---- records that do not make sense ----

    void nullRecordIsLogged()
    {
        QVERIFY(joinRoom());
        LogCapture log;
        room()->ReJoinMeeting(nullptr);
        QVERIFY(log.contains(QStringLiteral("ReJoinMeeting without a record")));
        QVERIFY(tileOf("u20001"));
    }

    void recordWithoutAttendeesKeepsTheTiles()
    {
        QVERIFY(joinRoom());
        LogCapture log;
        // An empty attendee list is taken as an unusable record, not as a meeting everybody has
        // left. Handling it like any other record would count all tiles as gone and stop their
        // views.
        stMsgContent rec;
        rec.meeting_id = CGlobal::Instance().m_strJoinedMeetingInfo;
        room()->ReJoinMeeting(&rec);
        QVERIFY(log.contains(QStringLiteral("ReJoinMeeting without attendees")));
        QVERIFY(tileOf("u10009"));
        QVERIFY(tileOf("u20001"));
        QVERIFY(ZelSim::calls(QStringLiteral("CZelRTCHelper::StopRemoteViewEx")).isEmpty());
    }

    void repeatedAttendeeIsHandledOnce()
    {
        QVERIFY(joinRoom());
        stMsgContent rec = recordOfMeeting();
        FullCustomerInfo twice;
        for (const FullCustomerInfo& c : rec.customers)
            if (c.device_id == "u20001")
                twice = c;
        // The copy differs in name and identity so that the outcome shows which entry counted. The
        // first one wins: the tile keeps 李四 and identity 1, and the map of tiles does not grow.
        twice.nick_name = "李四二号";
        twice.identity = 0;
        rec.customers.push_back(twice);
        const size_t before = QGlobalData::Instance().GetUserVideoMap().size();
        LogCapture log;
        room()->ReJoinMeeting(&rec);
        QVERIFY(log.contains(QStringLiteral("repeated userID: u20001")));
        QCOMPARE(QGlobalData::Instance().GetUserVideoMap().size(), before);
        QCOMPARE(tileOf("u20001")->GetNickName(), QStringLiteral("李四"));
        QCOMPARE(tileOf("u20001")->GetIdentity(), 1);
    }
};

ZEL_TEST_MAIN(TstRejoin)
#include "tst_rejoin.moc"
