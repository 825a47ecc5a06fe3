// The room's share of the library's numbered messages: every payload
// released once by the rule of its id, after the room handled it, while the
// room is hidden or on its way out and when there is no room at all; bad
// input (unknown ids, missing records, unknown users) logged, never a crash
// or a leak. Records are counted by the stand-in; heap texts and figures are
// checked by the address sanitizer (a second free) and the leak sanitizer
// (none) at exit.
#include "RoomFixture.h"

#include "Controller/LibraryMessageRoutes.h"

#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Breakout/GroupDiscussionPersonInfo.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussionIn.h"

#include "ShareManager.h"

#include <QSignalSpy>

#include <cstring>

using namespace ControllerTest;

namespace {

stMsgContent* recordFrom(const std::string& userId)
{
    stMsgContent* rec = ZelSim::makeRecord(R"({"group":"g1"})");
    rec->customer.device_id = userId;
    rec->target.device_id = userId;
    rec->json = R"({"group":"g1"})";
    rec->password = "8866";
    return rec;
}

// How often the client gave this record back to the library.
int releasesOf(const stMsgContent* record)
{
    int n = 0;
    for (const ZelSim::Call& call : ZelSim::calls(QStringLiteral("ZelReleaseMsgContent")))
        if (call.args.value(0).value<quintptr>() == reinterpret_cast<quintptr>(record))
            ++n;
    return n;
}

uintptr_t heapText(const char* text)
{
    const size_t n = std::strlen(text) + 1;
    char* p = new char[n];
    std::memcpy(p, text, n);
    return reinterpret_cast<uintptr_t>(p);
}

// Ids whose record the room frees, one or more of each road through the
// dispatch: the dispatch's own (after the handler) and the handler's.
void addRecordIds()
{
    QTest::addColumn<int>("msg");
    const int ids[] = {2061, 2063, 2064, 2066, 2067, 2068, 2070, 2071, 2072, 2089, 2090, 2092, 2094, 2096,
                       2098, 2100, 2101, 2102, 2106, 2108, 2117, 2118, 2119, 2120, 2121, 2122, 2123, 2125,
                       2126, 2134, 2136, 2137, 2138, 2140, 2144, 2145, 2161, 2162, 2163, 2165, 2166, 2167,
                       2168, 2173, 2198, 2199, 2200, 2218, 2223, 2224};
    for (int id : ids)
        QTest::newRow(QByteArray::number(id).constData()) << id;
}

} // namespace

class TstMeetingRoomMessages : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;
    RoomTest::RoomFixture m_room;

    // Joined, every record of the join freed, and the journal emptied then: a
    // record the test posts may take the address of one the join freed, whose
    // release would count as its own.
    [[nodiscard]] bool joinRoom()
    {
        RoomTest::Join how;
        how.settledOnly().clearJournal = false;
        if (!m_room.join(how) ||
            !QTest::qWaitFor([] { return room()->isVisible() && ZelSim::liveRecords() == 0; }, TestWaits::kHangMs))
            return false;
        ZelSim::clearJournal();
        return true;
    }

private slots:
    void initTestCase() { m_run.begin(); }
    void cleanupTestCase() { m_run.end(); }
    void cleanup()
    {
        ShareManager::GetInstance()->SetShareStatus(0);
        QGlobalData::Instance().SetMySelfShare(false);
        hideBox();
        QVERIFY(m_room.close());
    }

    void recordsAreFreedByTheirRow_data() { addRecordIds(); }
    void recordsAreFreedByTheirRow()
    {
        QFETCH(int, msg);
        QVERIFY(joinRoom());
        stMsgContent* record = recordFrom("u20001");
        ZelSim::postRecord(msg, record, 1);
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(ZelSim::liveRecords(), 0);
        QCOMPARE(releasesOf(record), 1);
        QVERIFY(room());
    }

    // A hidden room handles nothing, but frees what the message carries; so
    // does a room that left the meeting and waits for the media room.
    void hiddenRoomFreesWithoutHandling_data()
    {
        QTest::addColumn<bool>("leaving");
        QTest::newRow("hidden") << false;
        QTest::newRow("leaving") << true;
    }
    void hiddenRoomFreesWithoutHandling()
    {
        QFETCH(bool, leaving);
        QVERIFY(joinRoom());
        const LeaveHeldOpen held;
        if (leaving) {
            ZelSim::setSilent(QStringLiteral("CZelRTCHelper::ExitMeeting"));
            room()->on_ExitMeeting(MEETING_END_LEAVE);
        } else {
            room()->hide();
        }
        QVERIFY(!room()->isVisible());
        LogCapture log;
        const int ids[] = {2061, 2064, 2089, 2117, 2119, 2125, 2136, 2199, 2218};
        QList<stMsgContent*> records;
        for (int id : ids) {
            records << recordFrom("u20001");
            ZelSim::postRecord(id, records.last(), 1);
        }
        ZelSim::post(WM_USER_VIDEO_AVAILABLE, heapText("u20001"), 1);
        ZelSim::post(WM_WEBRTC_ERROR, 3003, heapText("camera failed"));
        ZelSim::post(WM_RTC_NET_STATS, reinterpret_cast<uintptr_t>(new stNetStats), 0);
        ZelSim::post(WM_WEBRTC_WARNING, 2108, reinterpret_cast<uintptr_t>(new QString(QStringLiteral("w"))));
        ZelSim::post(WM_NEW_LOCAL_SENTENCE, reinterpret_cast<uintptr_t>(new char32_t[2]{U'好', 0}), 7);
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(ZelSim::liveRecords(), 0);
        for (const stMsgContent* record : records)
            QCOMPARE(releasesOf(record), 1);
        QVERIFY(log.contains(QStringLiteral("[APP]MeetingRoomDialog hidden, message 2089 dropped")));
        QVERIFY(!log.contains(QStringLiteral("OnUserVideoAvailable")));
        QVERIFY(room());
    }

    // Before the room is made and once it has closed, what the room would
    // have handled is released all the same, once.
    void roomMessagesWithoutARoomAreFreed_data()
    {
        QTest::addColumn<bool>("hadRoom");
        QTest::newRow("no room yet") << false;
        QTest::newRow("room closed") << true;
    }
    void roomMessagesWithoutARoomAreFreed()
    {
        QFETCH(bool, hadRoom);
        if (hadRoom) {
            QVERIFY(joinRoom());
            closeRoom();
            QTRY_VERIFY(!room());
        } else {
            freshState("demo", true);
        }
        const int ids[] = {2061, 2064, 2089, 2119, 2218};
        QList<stMsgContent*> records;
        for (int id : ids) {
            records << recordFrom("u20001");
            ZelSim::postRecord(id, records.last(), 1);
        }
        ZelSim::post(WM_USER_VIDEO_AVAILABLE, heapText("u20001"), 1);
        ZelSim::post(WM_WEBRTC_ERROR, 3003, heapText("camera failed"));
        ZelSim::post(WM_RTC_NET_STATS, reinterpret_cast<uintptr_t>(new stNetStats), 0);
        ZelSim::post(WM_NEW_LOCAL_SENTENCE, reinterpret_cast<uintptr_t>(new char32_t[2]{U'好', 0}), 7);
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(ZelSim::liveRecords(), 0);
        for (const stMsgContent* record : records)
            QCOMPARE(releasesOf(record), 1);
        QVERIFY(!room());
    }

    // The texts and figures reach their handlers, which only read them (the
    // sanitizers check that they are freed once, afterwards).
    void ownedPayloadsReachTheirHandlers()
    {
        QVERIFY(joinRoom());
        LogCapture log;
        ZelSim::post(WM_USER_AUDIO_AVAILABLE, heapText("u20001"), 1);
        ZelSim::post(WM_USER_VIDEO_AVAILABLE, heapText("u20002"), 1);
        ZelSim::post(WM_USER_SHARE_AVAILABLE, heapText("u20003"), 1);
        ZelSim::post(WM_WEBRTC_ERROR, 3003, heapText("camera failed"));
        ZelSim::post(WM_WEBRTC_ERROR, 3017, 0);
        ZelSim::post(WM_RTC_NET_STATS, reinterpret_cast<uintptr_t>(new stNetStats), 0);
        ZelSim::post(WM_WEBRTC_WARNING, 2108, reinterpret_cast<uintptr_t>(new QString(QStringLiteral("w"))));
        ZelSim::post(WM_NEW_LOCAL_SENTENCE, reinterpret_cast<uintptr_t>(new char32_t[2]{U'好', 0}), 7);
        auto* chat = new MeetingChatRecord;
        chat->qstrMessage = QStringLiteral("你好");
        ZelSim::post(WM_CHAT_MESSAGE, reinterpret_cast<uintptr_t>(chat), 0);
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(log.contains(QStringLiteral("OnUserShareAvaliable pszAUserID: u20003 , bSubStreamAvail: true")));
        QVERIFY(log.contains(QStringLiteral("OnUserAudioAvailable userID: u20001 ,bOpenMic: true")));
        QVERIFY(log.contains(QStringLiteral("OnUserVideoAvailable userID: u20002 ,bVideoOpen: true")));
        QVERIFY(log.contains(QStringLiteral("[APP]iCode: 3003 ,msg: \"camera failed\"")));
        QVERIFY(log.contains(QStringLiteral("[APP]iCode: 3017 ,msg: \"\"")));
    }

    void missingPayloadsAreLogged_data()
    {
        QTest::addColumn<int>("msg");
        QTest::addColumn<QString>("logged");
        const QString without = QStringLiteral("without its record, ignored");
        QTest::newRow("2061") << 2061 << without;
        QTest::newRow("2073") << 2073 << without;
        QTest::newRow("2089") << 2089 << without;
        QTest::newRow("2198") << 2198 << without;
        QTest::newRow("2218") << 2218 << without;
        QTest::newRow("2125") << 2125 << QStringLiteral("WM_ADMIN_CLOSE_MY_SHARESCREEN");
        QTest::newRow("2126") << 2126 << QStringLiteral("WM_ADMIN_CLOSE_MY_SHAREWINDOW");
        QTest::newRow("2184") << 2184 << QStringLiteral("without its user id, ignored");
        QTest::newRow("unknown id") << 9999 << QStringLiteral("unknown message id 9999 ignored");
        QTest::newRow("negative id") << -5 << QStringLiteral("unknown message id -5 ignored");
    }
    void missingPayloadsAreLogged()
    {
        QFETCH(int, msg);
        QFETCH(QString, logged);
        QVERIFY(joinRoom());
        LogCapture log;
        ZelSim::post(msg, 0, 1);
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY2(log.contains(logged), qPrintable(log.lines().join(QLatin1Char('\n'))));
        QVERIFY(room());
        QVERIFY(room()->isVisible());
    }

    // Ids of the meeting controller are not the room's.
    void idsOfOtherReceiversAreLeftAlone_data()
    {
        QTest::addColumn<int>("msg");
        QTest::newRow("host change") << 2069;
        QTest::newRow("subject") << 2155;
        QTest::newRow("joined") << 2060;
        QTest::newRow("breakout chat") << 2226;
    }
    void idsOfOtherReceiversAreLeftAlone()
    {
        QFETCH(int, msg);
        QCOMPARE(LibraryMessageRoutes::ownerOf(msg), LibraryMessageRoutes::Owner::Controller);
    }

    // A record of an id in the library's range that neither the room nor
    // the controller knows stays its receiver's.
    void recordOfAnotherReceiverIsNotReleased()
    {
        QVERIFY(joinRoom());
        stMsgContent* record = recordFrom("u20001");
        ZelSim::postRecord(2062, record, 0);
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::liveRecords(), 1);
        ZelReleaseMsgContent(record);   // as its receiver would
        QTRY_COMPARE(ZelSim::liveRecords(), 0);
    }

    void kickoutReasonGivesTheEndCode_data()
    {
        QTest::addColumn<int>("reason");
        QTest::addColumn<int>("code");
        QTest::newRow("removed") << 100044 << 65563;
        QTest::newRow("host ended") << 100006 << 65562;
        QTest::newRow("network") << 501 << 65564;
        QTest::newRow("other") << 7 << 65564;
    }
    void kickoutReasonGivesTheEndCode()
    {
        QFETCH(int, reason);
        QFETCH(int, code);
        QVERIFY(joinRoom());
        QSignalSpy shown(&QGlobalData::Instance(), &QGlobalData::sigShowMainWidget);
        ZelSim::post(WM_KICKOUT_OR_OVER, uintptr_t(reason), 0);
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(shown.count(), 1);
        QCOMPARE(shown.at(0).at(0).toInt(), code);
    }

    void whiteboardRightForUnknownUserIsFreed()
    {
        QVERIFY(joinRoom());
        LogCapture log;
        ZelSim::postRecord(2198, recordFrom("nobody-here"), 1);
        ZelSim::postRecord(2198, recordFrom("u20001"), 1);
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(ZelSim::liveRecords(), 0);
        QVERIFY(log.contains(QStringLiteral("whiteboard right for a user the room does not know: nobody-here")));
    }

    void shareWatermarkSwitch_data()
    {
        QTest::addColumn<int>("lParam");
        QTest::addColumn<bool>("on");
        QTest::newRow("off") << 0 << false;
        QTest::newRow("on") << 1 << true;
    }
    void shareWatermarkSwitch()
    {
        QFETCH(int, lParam);
        QFETCH(bool, on);
        QVERIFY(joinRoom());
        CGlobal::Instance().m_bShareWatermark = !on;
        QSignalSpy hub(&QGlobalData::Instance(), &QGlobalData::sigOpenShareWatermark);
        QSignalSpy timer(room(), &MeetingRoomDialog::sigStartChangeWaterMarker);
        ZelSim::postRecord(WM_OPEN_SHARE_WATERMARK, recordFrom("u20001"), uintptr_t(lParam));
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(hub.count(), 1);
        QCOMPARE(hub.at(0).at(0).toBool(), on);
        // Kept for the watermark of shares shown later.
        QCOMPARE(CGlobal::Instance().m_bShareWatermark, on);
        QCOMPARE(timer.count(), 1);
        QTRY_COMPARE(ZelSim::liveRecords(), 0);
    }

    void screenshotBanSwitch_data() { shareWatermarkSwitch_data(); }
    void screenshotBanSwitch()
    {
        QFETCH(int, lParam);
        QFETCH(bool, on);
        QVERIFY(joinRoom());
        CGlobal::Instance().m_bForbidScreenShot = !on;
        CZelSignalHelper::GetInstance()->SetForbidSceenShot(!on);
        QSignalSpy hub(&QGlobalData::Instance(), &QGlobalData::sigOpenForbidScreenShot);
        ZelSim::postRecord(WM_OPEN_FORBID_SCREENSHOT, recordFrom("u10009"), uintptr_t(lParam));
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(hub.count(), 1);
        QCOMPARE(hub.at(0).at(0).toBool(), on);
        // Kept by the client and handed to the library.
        QCOMPARE(CGlobal::Instance().m_bForbidScreenShot, on);
        QCOMPARE(CZelSignalHelper::GetInstance()->IsForbidSceenShot(), on);
        QTRY_COMPARE(ZelSim::liveRecords(), 0);
    }

    // The host's switches of one meeting do not carry over into the next one.
    void hostSwitchesEndWithTheMeeting()
    {
        QVERIFY(joinRoom());
        ZelSim::postRecord(WM_OPEN_SHARE_WATERMARK, recordFrom("u10009"), 1);
        ZelSim::postRecord(WM_OPEN_FORBID_SCREENSHOT, recordFrom("u10009"), 1);
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(CGlobal::Instance().GetShareWatermark() && CGlobal::Instance().GetForbidScreenShot());
        QVERIFY(m_room.close());
        QVERIFY(joinRoom());
        QVERIFY(!CGlobal::Instance().GetShareWatermark());
        QVERIFY(!CGlobal::Instance().GetForbidScreenShot());
    }

    void screenShareClosedKeepsTheLocalShareStatus_data()
    {
        QTest::addColumn<bool>("selfShares");
        QTest::newRow("local user shares") << true;
        QTest::newRow("local user does not share") << false;
    }
    void screenShareClosedKeepsTheLocalShareStatus()
    {
        QFETCH(bool, selfShares);
        QVERIFY(joinRoom());
        ShareManager* share = ShareManager::GetInstance();
        share->SetShareStatus(2);
        share->SetShareDisplayStatus(1);
        QGlobalData::Instance().SetMySelfShare(selfShares);
        ZelSim::postRecord(WM_CLOSE_SHARE_SCREEN_BROADCAST, recordFrom("u20001"), 0);
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(ZelSim::liveRecords(), 0);
        // The room leaves its share look (status 0) unless the local share runs on.
        QCOMPARE(share->GetShareStatus(), selfShares ? 2 : 0);
        QCOMPARE(QGlobalData::Instance().IsSelfShare(), selfShares);
        QCOMPARE(share->ShareDisplayStatus, selfShares ? 1 : 2);
    }

    // The group changes reach the panel's tree, and their records are freed.
    void breakoutChangesReachThePanelAndAreFreed()
    {
        QVERIFY(joinRoom());
        MeetingRoomGroupDiscussionIn* panel = room()->GetGroupDiscussionInPtr();
        QVERIFY(panel);
        GroupDiscussionPersonInfo* tree = panel->tree();
        QVERIFY(ZelSim::postBreakout(WM_DISCUSS_ADD_GROUP, R"({"gr_id":"g9","gr_n":"新组"})"));
        QVERIFY(ZelSim::postBreakout(WM_DISCUSS_RENAME_GROUP, R"({"gr_id":"g9","gr_n":"改过的组"})"));
        QVERIFY(ZelSim::postBreakout(WM_DISCUSS_MEMBER_STATUS,
                                     R"({"gr_id":"g9","uuid":"u20001","u_n":"enc:张三","u_s":2})"));
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(tree->GetGroupNameById(QStringLiteral("g9")), QStringLiteral("改过的组"));
        QTRY_COMPARE(tree->membersOf(QStringLiteral("g9")).size(), 1);
        QCOMPARE(tree->membersOf(QStringLiteral("g9")).first().qstrName, QStringLiteral("张三"));
        QCOMPARE(panel->GetMemberStatusByUserId(QStringLiteral("u20001")), 2);
        QVERIFY(ZelSim::postBreakout(WM_DISCUSS_DELETE_MEMBER, R"({"gr_id":"g9","uuid":"u20001"})"));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(tree->membersOf(QStringLiteral("g9")).isEmpty());
        QVERIFY(ZelSim::postBreakout(WM_DISCUSS_DELETE_GROUP, R"({"gr_id":"g9","gr_n":"改过的组"})"));
        for (int id : {int(WM_DISCUSS_END), int(WM_DISCUSS_COUNTDOWN)})
            QVERIFY(ZelSim::postBreakout(id, "{}"));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(tree->GetGroupNameById(QStringLiteral("g9")).isNull());
        QTRY_COMPARE(ZelSim::liveRecords(), 0);
    }
};

ZEL_TEST_MAIN(TstMeetingRoomMessages)
#include "tst_meetingroommessages.moc"
