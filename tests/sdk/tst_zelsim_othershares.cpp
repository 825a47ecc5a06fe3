// What the simulated service does when other attendees share: the order of a
// share's reports, a sharer who leaves first, sharers present at a join, the
// whiteboard and annotation room codes, the right to annotate and the
// sharer's rights, pausing the shown share and windows kept out of capture.
#include "MsgRecorder.h"
#include "SimSession.h"
#include "KitTestSupport.h"

#include "SDKSignal.h"
#include "ZelSim.h"

#include <algorithm>

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QWidget>

namespace {
// Nobody shares in room 200 at first. In room 300 the host u9 has a whiteboard (3) and u3 a window
// (2) from the start. These are the same kind numbers that startAttendeeShare takes, where 1 is a
// screen.
const char* kScenario = R"({
  "accounts": [ { "account": "amy", "userId": "u1", "nickname": "Amy", "customerId": "501" } ],
  "savedAccount": "amy",
  "rooms": [
    { "number": "200", "topic": "other", "owner": "u9",
      "attendees": [ { "userId": "u9", "nickname": "Host", "role": 1 },
                     { "userId": "u3", "nickname": "Cat" } ] },
    { "number": "300", "topic": "shared", "owner": "u9",
      "attendees": [ { "userId": "u9", "nickname": "Host", "role": 1, "share": 3 },
                     { "userId": "u3", "nickname": "Cat", "share": 2 } ] }
  ]
})";

CZelRTCHelper* rtcHelper()
{
    // The result of new is not kept, because the constructor is relied on to enter the object in
    // s_pRtcHelper. Callers should fetch the helper here each time and not hold the pointer across
    // a reset.
    if (!CZelRTCHelper::s_pRtcHelper)
        new CZelRTCHelper;   // the library's helper; a reset deletes it
    return CZelRTCHelper::s_pRtcHelper;
}

CZelSignalHelper* signalling() { return CZelSignalHelper::GetInstance(); }
} // namespace

class TstZelSimOtherShares : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    // The user ids of the share stream reports, read while they are delivered.
    QVector<std::string> m_streamUsers;
    // One user id for each record message: the customer's, or the target's when the record names
    // no customer. Stream reports carry no record and add nothing here.
    QVector<std::string> m_firstUsers;

    void join(const char* number, MsgRecorder& rec)
    {
        // The handler owns what each message carries and must free it in the way that fits its
        // kind. It stays installed after join() returns, so it also serves the messages that a
        // test provokes later.
        rec.onEach = [this](const MsgRecorder::Msg& m) {
            // These three messages carry a character array in w, which needs delete[]. For a share
            // the text is copied into a std::string before the array goes.
            if (m.id == WM_USER_SHARE_AVAILABLE || m.id == WM_USER_VIDEO_AVAILABLE || m.id == WM_USER_AUDIO_AVAILABLE) {
                if (m.id == WM_USER_SHARE_AVAILABLE)
                    m_streamUsers << std::string(reinterpret_cast<const char*>(m.w));
                delete[] reinterpret_cast<char*>(m.w);
                return;
            }
            // Smaller values of w are taken as plain numbers. Anything above 0xffff is treated as
            // a pointer to a record, which is read and then released.
            if (m.w > 0xffff) {
                auto* record = reinterpret_cast<stMsgContent*>(m.w);
                m_firstUsers << (record->customer.device_id.empty() ? record->target.device_id
                                                                    : record->customer.device_id);
                ZelReleaseMsgContent(record);
            }
        };
        QVERIFY(SimSession::logInAndJoin(number));
        // What the join itself reported is dropped, so the lists a test compares begin with its
        // own first action.
        rec.msgs.clear();
        m_streamUsers.clear();
        m_firstUsers.clear();
    }

private slots:
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        ZelSim::setSilent(QStringLiteral("ZelSim::upgradeCheckRequest"));
        QVERIFY(ZelSim::loadScenario(kScenario));
    }
    void cleanup() { m_data.reset(); }

    void shareReportsComeInTheOrderAsked_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("streamFirst");
        QTest::addColumn<QVector<int>>("start");
        QTest::addColumn<QVector<int>>("end");
        // The start and end columns hold message ids in the order expected. A screen opens with
        // 2121 and closes with 2119, a window uses 2122 and 2120, and the chosen order holds for
        // the end as well as the start.
        QTest::newRow("screen, broadcast first")
            << 1 << false << QVector<int>{2121, WM_USER_SHARE_AVAILABLE} << QVector<int>{2119, WM_USER_SHARE_AVAILABLE};
        QTest::newRow("screen, stream first")
            << 1 << true << QVector<int>{WM_USER_SHARE_AVAILABLE, 2121} << QVector<int>{WM_USER_SHARE_AVAILABLE, 2119};
        QTest::newRow("window, stream first")
            << 2 << true << QVector<int>{WM_USER_SHARE_AVAILABLE, 2122} << QVector<int>{WM_USER_SHARE_AVAILABLE, 2120};
        // A whiteboard gives a single report, so the order asked for makes no difference: 2117
        // when it opens and 2118 when it closes.
        QTest::newRow("whiteboard has no stream") << 3 << true << QVector<int>{2117} << QVector<int>{2118};
    }
    void shareReportsComeInTheOrderAsked()
    {
        QFETCH(int, kind);
        QFETCH(bool, streamFirst);
        QFETCH(QVector<int>, start);
        QFETCH(QVector<int>, end);
        const ZelSim::ShareReports order =
            streamFirst ? ZelSim::ShareReports::StreamFirst : ZelSim::ShareReports::BroadcastFirst;
        MsgRecorder rec;
        join("200", rec);
        QVERIFY(ZelSim::startAttendeeShare("u3", kind, order));
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.ids(), start);
        // The sharer's id comes with the stream report, so a whiteboard leaves this list empty.
        QCOMPARE(m_streamUsers, kind == 3 ? QVector<std::string>{} : QVector<std::string>{"u3"});
        if (kind == 3)
            QVERIFY(!signalling()->GetBoardRoomCode().empty());
        // Cleared so that the end is compared without the messages of the start.
        rec.msgs.clear();
        QVERIFY(ZelSim::endAttendeeShare("u3", order));
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.ids(), end);
        // The share is already over, so ending it again returns false.
        QVERIFY(!ZelSim::endAttendeeShare("u3", order));
        QVERIFY(!ZelSim::startAttendeeShare("u1", 1, order));   // the local member
    }

    // A new screen share says whose share it takes over: none (0), another
    // member's (1) or the local user's (2), which the client names.
    void aNewShareSaysWhoseItTakesOver_data()
    {
        QTest::addColumn<QByteArray>("room");
        QTest::addColumn<bool>("localShares");
        QTest::addColumn<int>("switched");
        QTest::newRow("nobody shares") << QByteArray("200") << false << 0;
        // In room 300 the share taken over is u3's window, which runs from the join. That is why
        // u9 and not u3 starts the new screen share below.
        QTest::newRow("another member's window") << QByteArray("300") << false << 1;
        QTest::newRow("the local user's screen") << QByteArray("200") << true << 2;
    }
    void aNewShareSaysWhoseItTakesOver()
    {
        QFETCH(QByteArray, room);
        QFETCH(bool, localShares);
        QFETCH(int, switched);
        MsgRecorder rec;
        join(room.constData(), rec);
        if (localShares) {
            // The local share must be in place before the other member starts. Its one message is
            // checked and cleared, so that the search below sees only what the takeover brings.
            QCOMPARE(signalling()->RequestShareSource(1), 0);
            QVERIFY(ZelSim::settle());
            QCOMPARE(rec.ids(), QVector<int>{WM_SHARE_SCREEN_APPLY});
            rec.msgs.clear();
        }
        QVERIFY(ZelSim::startAttendeeShare(room == "200" ? "u3" : "u9", 1));
        QVERIFY(ZelSim::settle());
        // The message is looked up by its id because other messages, such as the stream report,
        // arrive with it and their number and order are not the point here. Its l value holds the
        // takeover code.
        const auto open = std::find_if(rec.msgs.begin(), rec.msgs.end(), [](const MsgRecorder::Msg& m) { return m.id == 2121; });
        QVERIFY(open != rec.msgs.end());
        QCOMPARE(int(open->l), switched);
    }

    void sharerWhoLeavesEndsItsShareAfterwards()
    {
        MsgRecorder rec;
        join("200", rec);
        // Refused as long as u3 shares nothing; the same call succeeds once the share has started.
        QVERIFY(!ZelSim::leaveWhileSharing("u3"));
        QVERIFY(ZelSim::startAttendeeShare("u3", 1));
        QVERIFY(ZelSim::settle());
        rec.msgs.clear();
        m_firstUsers.clear();
        QVERIFY(ZelSim::leaveWhileSharing("u3"));
        QVERIFY(ZelSim::settle());
        // The member is reported gone first, and only then do the stream and the share end. A
        // client must therefore cope with the end of a share whose owner has already left.
        QCOMPARE(rec.ids(), (QVector<int>{WM_LEFT_MEETING_BROADCAST, WM_USER_SHARE_AVAILABLE, 2119}));
        // Three messages but two entries, since the stream report in the middle carries a plain id
        // and goes to m_streamUsers. Both records must still name u3.
        QCOMPARE(m_firstUsers, (QVector<std::string>{"u3", "u3"}));
        QCOMPARE(signalling()->GetScreenShareInfo().customer_id, 0);
        // The host and the local user remain.
        QCOMPARE(ZelSim::meeting().members.size(), size_t(2));
    }

    void sharersOfTheScenarioShareFromTheJoin()
    {
        MsgRecorder rec;
        join("300", rec);
        // The window and the whiteboard are kept in separate fields, so both sharers are known
        // side by side. The screen's field still has customer id 0, which means nobody.
        QCOMPARE(signalling()->m_stShareWindowCustomer.device_id, std::string("u3"));
        QCOMPARE(signalling()->m_stShareBoardCustomer.device_id, std::string("u9"));
        QCOMPARE(signalling()->m_stShareScreenCustomer.customer_id, 0);
        QVERIFY(!signalling()->GetBoardRoomCode().empty());
        // The window's stream once the media room is entered.
        rtcHelper()->EnterMeeting(0, "", "", "", 0);
        QVERIFY(ZelSim::settle());
        // join() cleared this list, so the entry comes from entering the media room. Only u3 is in
        // it, as the host's whiteboard has no stream.
        QCOMPARE(m_streamUsers, (QVector<std::string>{"u3"}));
    }

    void badSharerInTheScenarioIsAnError()
    {
        // The kinds are 1 to 3, so 4 makes the whole scenario fail to load, and the error must
        // mention the field.
        QVERIFY(!ZelSim::loadScenario(R"({ "rooms": [ { "number": "1", "attendees": [
            { "userId": "u3", "nickname": "Cat", "share": 4 } ] } ] })"));
        QVERIFY(ZelSim::scenarioError().contains(QStringLiteral("share")));
    }

    void annotationRightFollowsTheSharersRights_data()
    {
        QTest::addColumn<QString>("sharer");
        QTest::addColumn<bool>("granted");
        QTest::newRow("another shares, everybody may annotate") << "u3" << true;
        QTest::newRow("nobody shares") << "" << false;
    }
    void annotationRightFollowsTheSharersRights()
    {
        QFETCH(QString, sharer);
        QFETCH(bool, granted);
        MsgRecorder rec;
        join("200", rec);
        if (!sharer.isEmpty())
            QVERIFY(ZelSim::startAttendeeShare(sharer.toStdString(), 1));
        QVERIFY(ZelSim::settle());
        // Both codes are emptied first, so a comment room code found afterwards must come from the
        // request. This needs a meeting, so it has to follow the join.
        QVERIFY(ZelSim::setRoomCodes("", ""));
        SDKSignal* sdk = SDKSignal::Get();
        QSignalSpy started(sdk, &SDKSignal::sigCommentsStartComents);
        QSignalSpy room(sdk, &SDKSignal::sigCommentsCreateRoom);
        QSignalSpy refused(sdk, &SDKSignal::sigCommentNoRight);
        // The return value 0 only says that the request was sent. Whether the user may annotate
        // comes later through the signals, hence the settle() before the counts are read.
        QCOMPARE(signalling()->RequestpermissionComments(), 0);
        QVERIFY(ZelSim::settle());
        // A grant brings both the start signal and the room signal, a refusal only the no-right
        // signal, so the two outcomes exclude each other.
        QCOMPARE(started.count(), granted ? 1 : 0);
        QCOMPARE(room.count(), granted ? 1 : 0);
        QCOMPARE(refused.count(), granted ? 0 : 1);
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::RequestpermissionComments")), 1);
        if (granted) {
            const std::string code = signalling()->GetCommentRoomCode();
            QVERIFY(!code.empty());
            const QJsonObject answer = QJsonDocument::fromJson(room.front().front().toString().toUtf8()).object();
            // The code sent with the signal and the one the helper returns must agree, because a
            // client may take it from either.
            QCOMPARE(answer.value(QStringLiteral("room_code")).toString().toStdString(), code);
        }
        // A scripted refusal sends nothing.
        ZelSim::setResult(QStringLiteral("CZelSignalHelper::RequestpermissionComments"), 5);
        QCOMPARE(signalling()->RequestpermissionComments(), 5);
        QVERIFY(ZelSim::settle());
        // The sum is still 1 from the first request, granted or refused, so the same check serves
        // both rows.
        QCOMPARE(started.count() + refused.count(), 1);
    }

    void sharersRightsReachTheWindows()
    {
        MsgRecorder rec;
        join("200", rec);
        QSignalSpy rights(SDKSignal::Get(), &SDKSignal::sigUpdateCommentRights4Windows);
        // The arguments come back as three JSON fields: 0 as the edit control and 1 for each of
        // the other two. The signal's second argument is the id of the user who set them, here u1.
        QCOMPARE(signalling()->ModifyCommentPrivilege(0, 1, 1), 0);
        QVERIFY(ZelSim::settle());
        QCOMPARE(rights.count(), 1);
        const QJsonObject json = QJsonDocument::fromJson(rights.front().at(0).toString().toUtf8()).object();
        QCOMPARE(json.value(QStringLiteral("current_edit_control")).toInt(), 0);
        QCOMPARE(json.value(QStringLiteral("editor_name")).toInt(), 1);
        QCOMPARE(json.value(QStringLiteral("en_board_edit")).toInt(), 1);
        QCOMPARE(rights.front().at(1).toString(), QStringLiteral("u1"));
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelSignalHelper::ModifyCommentPrivilege")).args,
                 (QVariantList{0, 1, 1}));
        // With edit control 0 nobody may annotate another's share.
        QVERIFY(ZelSim::startAttendeeShare("u3", 1));
        QVERIFY(ZelSim::settle());
        // The first argument, 0, set above, is still in force. With everybody allowed, the same
        // request during u3's share would be granted, as the previous test shows.
        QSignalSpy refused(SDKSignal::Get(), &SDKSignal::sigCommentNoRight);
        signalling()->RequestpermissionComments();
        QVERIFY(ZelSim::settle());
        QCOMPARE(refused.count(), 1);
    }

    void roomCodesAndKitAreTheMeetings()
    {
        // Outside a meeting there is nothing to hold the codes or the kit, so both setters return
        // false.
        QVERIFY(!ZelSim::setRoomCodes("b", "c"));
        QVERIFY(!ZelSim::setBoardKit(false, false));
        MsgRecorder rec;
        join("200", rec);
        QVERIFY(signalling()->IsBoardSDKLumo());
        QVERIFY(signalling()->IsLumoIM());
        QVERIFY(ZelSim::setRoomCodes("b1", "c1"));
        // The first flag is for the board and the second for the messaging, as the two checks
        // below show. Both setters work at once, without a settle().
        QVERIFY(ZelSim::setBoardKit(true, false));
        QCOMPARE(signalling()->GetBoardRoomCode(), std::string("b1"));
        QCOMPARE(signalling()->GetCommentRoomCode(), std::string("c1"));
        QVERIFY(signalling()->IsBoardSDKLumo());
        QVERIFY(!signalling()->IsLumoIM());
    }

    void currentShareNamesTheShownSharer()
    {
        MsgRecorder rec;
        join("200", rec);
        QVERIFY(ZelSim::startAttendeeShare("u9", 1));
        QVERIFY(ZelSim::settle());
        // m_stCurrentShare is still empty here, so the answer falls back to the member who is
        // really sharing.
        QCOMPARE(signalling()->GetCurrentShareSource().device_id, std::string("u9"));
        CCustomerInfo cat;
        // The full customer record is taken from the meeting. If u3 were not found, cat would stay
        // empty and the comparison below would fail.
        for (const ZelSim::Member& m : ZelSim::meeting().members)
            if (m.customer.device_id == "u3")
                cat = m.customer;
        // A source set here wins over the running share, even though u3 shares nothing. Emptying
        // it again brings back u9.
        signalling()->m_stCurrentShare = {2, cat};
        QCOMPARE(signalling()->GetCurrentShareSource().device_id, std::string("u3"));
        signalling()->m_stCurrentShare = {};
        QCOMPARE(signalling()->GetCurrentShareSource().device_id, std::string("u9"));
    }

    void pausingTheShownShare()
    {
        SDKSignal* sdk = SDKSignal::Get();
        QSignalSpy paused(sdk, &SDKSignal::sigShareWndPause);
        QSignalSpy resumed(sdk, &SDKSignal::sigShareWndResume);
        // No join is needed for this. The pause state changes within the call, while the signal
        // comes afterwards, so the state is checked before settle() and the count after it.
        ZelSim::pauseShare(true);
        QCOMPARE(signalling()->m_iSharePauseState, 1);
        QVERIFY(ZelSim::settle());
        QCOMPARE(paused.count(), 1);
        ZelSim::pauseShare(false);
        QCOMPARE(signalling()->m_iSharePauseState, 0);
        QVERIFY(ZelSim::settle());
        QCOMPARE(resumed.count(), 1);
    }

    void windowsKeepTheirCaptureExclusion()
    {
        auto a = std::make_unique<QWidget>();
        QWidget b;
        // Excluding a child widget acts on the window that contains it, so the check further down
        // asks about b.
        QWidget* child = new QWidget(&b);
        QVERIFY(!ZelSim::isExcludedFromCapture(a.get()));
        GetCGWndIDByQWidgetPtr(a.get(), true, true);   // the screenshot ban
        GetCGWndIDByQWidgetPtr(child, true, false);    // a board saves a picture
        QVERIFY(ZelSim::isExcludedFromCapture(a.get()));
        QVERIFY(ZelSim::isExcludedFromCapture(&b));
        // The save ends: the ban keeps its window out, the other comes back.
        GetCGWndIDByQWidgetPtr(a.get(), false, false);
        GetCGWndIDByQWidgetPtr(&b, false, false);
        QVERIFY(ZelSim::isExcludedFromCapture(a.get()));
        QVERIFY(!ZelSim::isExcludedFromCapture(&b));
        // Only a call that names the ban itself lifts it.
        GetCGWndIDByQWidgetPtr(a.get(), false, true);
        QVERIFY(!ZelSim::isExcludedFromCapture(a.get()));
        // A deleted window is forgotten, even if another comes at its address.
        GetCGWndIDByQWidgetPtr(a.get(), true, true);
        a.reset();
        QWidget c;
        QVERIFY(!ZelSim::isExcludedFromCapture(&c));
        // A null widget must simply be tolerated; there is no state to check afterwards.
        GetCGWndIDByQWidgetPtr(nullptr, true, true);
        // A reset forgets them all.
        GetCGWndIDByQWidgetPtr(&b, true, true);
        QVERIFY(ZelSim::isExcludedFromCapture(&b));
        // The window b still exists, so it is the service's note of it that the reset clears.
        ZelSim::reset();
        QVERIFY(!ZelSim::isExcludedFromCapture(&b));
    }
};

ZEL_KIT_TEST_MAIN(TstZelSimOtherShares)
#include "tst_zelsim_othershares.moc"
