// The live meeting of the simulated service: filled at join, with customer
// ids that stay the same across joins; read by the role queries; changed by
// the room's broadcasts, which reach the client.
#include "MsgRecorder.h"
#include "SimSession.h"
#include "TestSupport.h"

namespace {
// Only the two accounts have a customerId, so the ids of u3 and u4 must be given out by the
// simulation. Both rooms list these two, in opposite order, so an id taken from the place in a
// room's list would differ between the rooms. Dan joins late in room 100 only.
const char* kScenario = R"({
  "accounts": [ { "account": "amy", "userId": "u1", "nickname": "Amy", "customerId": "501" },
                { "account": "bob", "userId": "u2", "nickname": "Bob", "customerId": "502" } ],
  "savedAccount": "amy",
  "rooms": [
    { "number": "100", "topic": "open", "owner": "u2",
      "attendees": [ { "userId": "u2", "nickname": "Bob", "role": 1, "mic": true },
                     { "userId": "u3", "nickname": "Cat", "mic": true, "camera": true },
                     { "userId": "u4", "nickname": "Dan", "joinLater": true } ] },
    { "number": "200", "topic": "other", "owner": "u9",
      "attendees": [ { "userId": "u4", "nickname": "Dan" }, { "userId": "u3", "nickname": "Cat" } ] }
  ]
})";

// The result points into the members of the meeting passed in, so the caller has to keep that
// meeting in a variable for as long as the pointer is used. It is nullptr if the user is not in
// the meeting.
const ZelSim::Member* memberOf(const ZelSim::Meeting& m, const std::string& userId)
{
    for (const ZelSim::Member& member : m.members)
        if (member.customer.device_id == userId)
            return &member;
    return nullptr;
}

} // namespace

// The tests join a room, change it through broadcasts or client calls, let the messages settle,
// and compare the model with what the client received. ZelSim::meeting() gives a copy, so a
// meeting read earlier keeps its old state and has to be read again to see a change. The local
// user is the first member, which several tests rely on.
class TstZelSimModel : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

    // A recorder that already exists also gets the messages of the login and the join, so tests
    // that compare exact ids clear its list afterwards.
    void loginAndJoin(const char* number)
    {
        QVERIFY(SimSession::logInAndJoin(number));
    }

private slots:
    // Runs before each data row too, so a role or microphone changed by one row is gone when the
    // next one starts.
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        ZelSim::setSilent(QStringLiteral("ZelSim::upgradeCheckRequest"));
        QVERIFY(ZelSim::loadScenario(kScenario));
    }
    // Ends the old user data before the next init creates its own, so that two of them never exist
    // at once.
    void cleanup() { m_data.reset(); }

    void filledAtJoinLocalFirst()
    {
        QVERIFY(ZelSim::meeting().number.empty());
        MsgRecorder rec;
        rec.releaseRecords();
        loginAndJoin("100");
        const ZelSim::Meeting m = ZelSim::meeting();
        QCOMPARE(m.number, std::string("100"));
        QCOMPARE(m.meetingId, std::string("mid-100"));
        // The four are the local user, Bob, Cat and Dan.
        QCOMPARE(int(m.members.size()), 4);   // the later joiner came with its 2060
        QVERIFY(m.members[0].local);
        QCOMPARE(m.members[0].customer.customer_id, 501);
        // Role 3 is a plain attendee; the other tests use 1 for the host and 2 for an
        // administrator.
        QCOMPARE(m.members[0].customer.role, 3);
        const ZelSim::Member* host = memberOf(m, "u2");
        QVERIFY(host);
        QCOMPARE(host->customer.customer_id, 502);   // an account's own id
        QCOMPARE(host->customer.role, 1);
        QCOMPARE(host->customer.mic_open, 1);
        QVERIFY(memberOf(m, "u4"));
        const QVector<int> ids = rec.ids();
        // Cuts off the login messages in front of the join. Everything from the join on must match
        // in this order, so one extra message fails the test as well.
        QCOMPARE(ids.mid(ids.indexOf(WM_JOINED_MEETING)),
                 (QVector<int>{WM_JOINED_MEETING, WM_MEETING_HISTORY_RECORD1, WM_SYNC_MEETING_TIME, WM_JOINED_MEETING_BROADCAST}));

        // The model is empty as soon as the leave request returns; no settle is needed in between.
        CZelSignalHelper::GetInstance()->LeaveMeetingReq();
        QVERIFY(ZelSim::meeting().number.empty());
        QVERIFY(ZelSim::meeting().members.empty());
    }

    // Joins two rooms that share u3 and u4 and compares the ids each user has in both. The copy of
    // the first meeting stays usable after leaving it.
    void customerIdsStableAcrossJoins()
    {
        MsgRecorder rec;
        int u3InRecord = 0;
        // This handler has to release each record, so the id is copied out first. Values up to
        // 0xffff are plain numbers and not addresses, and must not be read as records.
        rec.onEach = [&u3InRecord](const MsgRecorder::Msg& m) {
            if (m.w <= 0xffff)
                return;
            auto* r = reinterpret_cast<stMsgContent*>(m.w);
            // The check for 0 keeps the id from the first join; without it the join of room 200
            // would overwrite the value that is compared with the first meeting at the end.
            if (m.id == WM_JOINED_MEETING && u3InRecord == 0)
                for (const FullCustomerInfo& c : r->customers)
                    if (c.device_id == "u3")
                        u3InRecord = c.customer_id;
            ZelReleaseMsgContent(r);
        };
        loginAndJoin("100");
        const ZelSim::Meeting first = ZelSim::meeting();
        CZelSignalHelper::GetInstance()->LeaveMeetingReq();
        QVERIFY(CZelSignalHelper::GetInstance()->EnterMeetingReg("200", "Amy", "", 0, 0));
        QVERIFY(ZelSim::settle());
        const ZelSim::Meeting second = ZelSim::meeting();
        QCOMPARE(second.number, std::string("200"));
        for (const char* user : {"u3", "u4"}) {
            QVERIFY(memberOf(first, user) && memberOf(second, user));
            // Two ids of 0 would also be equal, so a missing id is ruled out before the
            // comparison.
            QVERIFY(memberOf(first, user)->customer.customer_id != 0);
            QCOMPARE(memberOf(second, user)->customer.customer_id, memberOf(first, user)->customer.customer_id);
        }
        // Stable ids are not enough: two users who both got the same number would pass the loop
        // above.
        QVERIFY(memberOf(first, "u3")->customer.customer_id != memberOf(first, "u4")->customer.customer_id);
        QCOMPARE(second.members[0].customer.customer_id, first.members[0].customer.customer_id);

        // The record of the join carries the same ids.
        QCOMPARE(u3InRecord, memberOf(first, "u3")->customer.customer_id);
    }

    // A room's crowd: as many more attendees, each with its own customer id
    // after the listed ones (first appearance), the same in the join's record.
    void crowdFillsTheMeeting()
    {
        QString error;
        // Replaces the scenario that init loaded. Ids follow the order of the text, not the order
        // of joining: u3 gets 30000, the crowd of room 300 gets 30001 to 31500, u4 gets 31501, and
        // the crowd of room 400 gets 31502 and 31503.
        QVERIFY2(ZelSim::loadScenario(R"({
  "accounts": [ { "account": "amy", "userId": "u1", "nickname": "Amy", "customerId": "501" } ],
  "savedAccount": "amy",
  "rooms": [ { "number": "300", "owner": "u9", "crowd": 1500,
               "attendees": [ { "userId": "u3", "nickname": "Cat" } ] },
             { "number": "400", "owner": "u9", "crowd": 2,
               "attendees": [ { "userId": "u4", "nickname": "Dan" }, { "userId": "u3", "nickname": "Cat" } ] } ]
})", &error), qPrintable(error));
        MsgRecorder rec;
        int joinedRecordMembers = 0;
        rec.onEach = [&joinedRecordMembers](const MsgRecorder::Msg& m) {
            if (m.w <= 0xffff)
                return;
            auto* r = reinterpret_cast<stMsgContent*>(m.w);
            if (m.id == WM_JOINED_MEETING)
                joinedRecordMembers = int(r->customers.size());
            ZelReleaseMsgContent(r);
        };
        // Room 400 is joined first although it is listed second, which shows that its ids already
        // leave room for the 1500 of the other room.
        loginAndJoin("400");
        const ZelSim::Meeting m = ZelSim::meeting();
        // Five members: the local user, Dan, Cat and a crowd of two. The owner u9 is not listed as
        // an attendee and so is not counted.
        QCOMPARE(int(m.members.size()), 5);
        QCOMPARE(joinedRecordMembers, 5);
        QCOMPARE(memberOf(m, "u3")->customer.customer_id, 30000);
        QCOMPARE(memberOf(m, "u4")->customer.customer_id, 30000 + 1501);
        // A crowd member's user id is built from the room number and a count that starts at 1, so
        // the second of room 400 is crowd-400-2. The same count ends its nickname.
        const ZelSim::Member* second = memberOf(m, "crowd-400-2");
        QVERIFY(second);
        QCOMPARE(second->customer.customer_id, 30000 + 1503);
        QCOMPARE(QString::fromStdString(second->customer.nick_name), QStringLiteral("参会者2"));
        QCOMPARE(second->customer.role, 3);
        CZelSignalHelper::GetInstance()->LeaveMeetingReq();
        QVERIFY(CZelSignalHelper::GetInstance()->EnterMeetingReg("300", "Amy", "", 0, 0));
        QVERIFY(ZelSim::settle());
        const ZelSim::Meeting big = ZelSim::meeting();
        // The local user, Cat and the crowd of 1500 make 1502.
        QCOMPARE(int(big.members.size()), 1502);
        QCOMPARE(memberOf(big, "crowd-300-1500")->customer.customer_id, 30000 + 1500);
    }

    // The values are pieces of JSON that the test puts into the scenario as they are, so the text
    // row needs its own quotation marks to arrive as a string.
    void badCrowdIsAScenarioError_data()
    {
        QTest::addColumn<QByteArray>("crowd");
        QTest::newRow("negative") << QByteArray("-1");
        QTest::newRow("too many") << QByteArray("20001");
        QTest::newRow("text") << QByteArray("\"many\"");
    }
    void badCrowdIsAScenarioError()
    {
        QFETCH(QByteArray, crowd);
        QString error;
        // The crowd value is joined in as raw text, and the error has to name the key that was
        // refused.
        QVERIFY(!ZelSim::loadScenario(R"({"rooms": [ { "number": "300", "crowd": )" + crowd + "} ]}", &error));
        QVERIFY2(error.contains(QStringLiteral("crowd")), qPrintable(error));
    }

    // An id of 0 stands for no broadcast, which leaves the local user the attendee of the join.
    // The other rows first send that message from the host to the local user. The last two rows
    // take away the right to open the microphone in different ways: by making the user audience
    // and by forbidding members to unmute themselves.
    void roleQueriesReadTheModel_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("hostOrAdmin");
        QTest::addColumn<bool>("canOpenMic");
        QTest::newRow("attendee") << 0 << false << true;
        QTest::newRow("made host") << 2069 << true << true;
        QTest::newRow("made administrator") << 2068 << true << true;
        QTest::newRow("made audience") << 2135 << false << false;
        QTest::newRow("self unmute forbidden") << 2094 << false << false;
    }

    void roleQueriesReadTheModel()
    {
        QFETCH(int, id);
        QFETCH(bool, hostOrAdmin);
        QFETCH(bool, canOpenMic);
        MsgRecorder rec;
        rec.releaseRecords();
        CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
        // Outside a meeting the query answers false and needs no login.
        QVERIFY(!signal->IsHostOrAdmin());   // not in a meeting
        loginAndJoin("100");
        if (id) {
            ZelSim::Message m;
            m.id = id;
            m.from = "u2";
            m.to = "u1";
            ZelSim::broadcast(m);
            QVERIFY(ZelSim::settle());
        }
        QCOMPARE(signal->IsHostOrAdmin(), hostOrAdmin);
        QCOMPARE(signal->CanOpenLocalMic(), canOpenMic);
        QVERIFY(!signal->IsInGroupDiscussion());
        // Both ids are filled in to match the local user, and then both to match Bob, so the test
        // does not settle which of the two decides.
        CCustomerInfo self;
        self.customer_id = 501;
        self.device_id = "u1";
        QVERIFY(signal->IsTargetCustomer(self));
        CCustomerInfo other;
        other.customer_id = 502;
        other.device_id = "u2";
        QVERIFY(!signal->IsTargetCustomer(other));
    }

    // Muting another attendee is refused unless the local member is host or
    // administrator; a refused request changes nothing.
    void muteCustomerNeedsHostOrAdmin_data()
    {
        // micAfter is the state of Cat's microphone, which is on at the start. Only the accepted
        // mute brings it to 0; an accepted invitation, with mute false, leaves it at 1 just as a
        // refused request does.
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("mute");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("micAfter");
        QTest::newRow("attendee mutes") << 0 << true << false << 1;
        QTest::newRow("attendee invites") << 0 << false << false << 1;
        QTest::newRow("host mutes") << 2069 << true << true << 0;
        QTest::newRow("administrator invites") << 2068 << false << true << 1;
    }
    void muteCustomerNeedsHostOrAdmin()
    {
        QFETCH(int, id);
        QFETCH(bool, mute);
        QFETCH(bool, accepted);
        QFETCH(int, micAfter);
        MsgRecorder rec;
        rec.releaseRecords();
        loginAndJoin("100");
        // Gives the local user the role of the row before anything is asked; with id 0 they stay
        // an attendee.
        if (id) {
            ZelSim::Message m;
            m.id = id;
            m.from = "u2";
            m.to = "u1";
            ZelSim::broadcast(m);
            QVERIFY(ZelSim::settle());
        }
        // Kept in a variable because cat points into it and is still used for the request below.
        const ZelSim::Meeting before = ZelSim::meeting();
        const ZelSim::Member* cat = memberOf(before, "u3");
        QVERIFY(cat);
        QCOMPARE(cat->customer.mic_open, 1);
        ZelSim::clearJournal();
        // Whether the request is accepted is known at once from the return value, but the
        // microphone is read only after the messages have settled.
        QCOMPARE(CZelSignalHelper::GetInstance()->MuteCustomer(cat->customer, mute), accepted);
        QVERIFY(ZelSim::settle());
        // The call is counted once whether it was accepted or refused.
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::MuteCustomer")), 1);
        const ZelSim::Meeting after = ZelSim::meeting();
        QVERIFY(memberOf(after, "u3"));
        QCOMPARE(memberOf(after, "u3")->customer.mic_open, micAfter);
    }

    void hostOfTheRoomIsHostOrAdmin()
    {
        ZelSim::clearJournal();
        // The replacement works only while the text in kScenario matches exactly, spaces included.
        // If it stopped matching, Amy would stay the saved account and the id 502 expected below
        // would not be met.
        QVERIFY(ZelSim::loadScenario(QByteArray(kScenario).replace("\"savedAccount\": \"amy\"",
                                                                   "\"savedAccount\": \"bob\"")));
        MsgRecorder rec;
        rec.releaseRecords();
        CZelAccountHelper::GetInstance()->ProcessLogin(0);
        QVERIFY(CZelSignalHelper::GetInstance()->EnterMeetingReg("100", "Bob", "", 0, 0));
        QVERIFY(ZelSim::settle());
        QVERIFY(CZelSignalHelper::GetInstance()->IsHostOrAdmin());
        QCOMPARE(ZelSim::meeting().members[0].customer.customer_id, 502);
        // Bob is both the account that joins and a listed attendee. The two are merged, which
        // leaves Bob, Cat and Dan; counting him twice would give 4.
        QCOMPARE(int(ZelSim::meeting().members.size()), 3);   // Bob once, as the local member
    }

    // Each row sends one broadcast and names the field of Cat it changes and the value expected
    // afterwards. A flag of -1 leaves the message's flag untouched, while 0 and 1 set it.
    void broadcastUpdatesModelAndPosts_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("flag");   // -1 none
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");   // what changes for "u3"
        QTest::addColumn<int>("value");
        QTest::newRow("mic closed") << 2072 << "u2" << "u3" << 0 << "" << "mic" << 0;
        // Asking for the microphone does not close it: it is on from the scenario and stays on,
        // while the row above, with flag 0, turns it off.
        QTest::newRow("mic asked") << 2072 << "u2" << "u3" << 1 << "" << "mic" << 1;
        QTest::newRow("camera closed") << 2071 << "u2" << "u3" << 0 << "" << "camera" << 0;
        QTest::newRow("audience") << 2135 << "u2" << "u3" << -1 << "" << "identity" << 0;
        QTest::newRow("hand up") << 2146 << "u3" << "" << -1 << "" << "hand" << 1;
        QTest::newRow("screen shared") << 2121 << "u3" << "" << -1 << "" << "share" << 1;
        QTest::newRow("administrator") << 2068 << "u2" << "u3" << -1 << "" << "role" << 2;
        QTest::newRow("made host") << 2069 << "u2" << "u3" << -1 << "" << "role" << 1;
        QTest::newRow("renamed") << 2065 << "u3" << "u3" << 1 << "Kitty" << "renamed" << 1;
        QTest::newRow("left") << 2061 << "" << "u3" << -1 << "" << "present" << 0;
        QTest::newRow("removed") << 2070 << "u2" << "u3" << -1 << "" << "present" << 0;
    }

    void broadcastUpdatesModelAndPosts()
    {
        QFETCH(int, id);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, flag);
        QFETCH(QString, text);
        QFETCH(QString, field);
        QFETCH(int, value);
        MsgRecorder rec;
        rec.releaseRecords();
        loginAndJoin("100");
        // Drops the messages of the join, so that the list of ids can be compared with exactly one
        // entry.
        rec.msgs.clear();

        stMsgContent seen;
        // Set only after the join, so seen holds nothing but the record of the tested broadcast.
        // The address is used without a check because each row names a sender or a target and so
        // comes with a record. The copy has to be made before the release.
        rec.onEach = [&seen](const MsgRecorder::Msg& m) {
            auto* r = reinterpret_cast<stMsgContent*>(m.w);
            seen = *r;
            ZelReleaseMsgContent(r);
        };
        ZelSim::Message m;
        m.id = id;
        m.from = from.toStdString();
        m.to = to.toStdString();
        if (flag >= 0)
            m.flag = flag != 0;
        if (!text.isEmpty())
            m.text = text.toStdString();
        ZelSim::broadcast(m);
        QVERIFY(ZelSim::settle());
        // One message with the same id: the change of the model must not post anything besides the
        // broadcast itself.
        QCOMPARE(rec.ids(), QVector<int>{id});
        if (!from.isEmpty())
            QCOMPARE(QString::fromStdString(seen.customer.device_id), from);
        if (!to.isEmpty())
            QCOMPARE(QString::fromStdString(seen.target.device_id), to);
        // A flag that was never set arrives as false, so rows with -1 and with 0 expect the same.
        QCOMPARE(seen.flag, flag == 1);

        const ZelSim::Meeting after = ZelSim::meeting();
        const ZelSim::Member* cat = memberOf(after, "u3");
        if (field == "present") {
            QCOMPARE(cat != nullptr, value != 0);
            // Has to return here: for a member who left, cat is nullptr and the check below would
            // fail.
            return;
        }
        QVERIFY(cat);
        if (field == "mic")
            QCOMPARE(cat->customer.mic_open, value);
        else if (field == "camera")
            QCOMPARE(cat->customer.camera_open, value);
        else if (field == "identity")
            QCOMPARE(cat->customer.identity, value);
        else if (field == "hand")
            QCOMPARE(int(cat->hand), value);
        else if (field == "share")
            QCOMPARE(cat->share, value);
        else if (field == "role")
            QCOMPARE(cat->customer.role, value);
        else if (field == "renamed") {
            QCOMPARE(cat->customer.nick_name, std::string("Kitty"));
            // The new name must be in the record too, since that is where the client learns it
            // from.
            QCOMPARE(seen.nick_name, std::string("Kitty"));
        }
        // There is one host at a time: when u2 hands the role to u3, u2 falls back to 3, a plain
        // attendee.
        if (id == 2069)
            QCOMPARE(memberOf(after, "u2")->customer.role, 3);   // the former host
    }

    // Bob and Cat both start with an open microphone, so the different results come from their
    // roles. The message names no target, because it is meant for the whole meeting.
    void muteAllClosesAttendeesNotTheHost()
    {
        MsgRecorder rec;
        rec.releaseRecords();
        loginAndJoin("100");
        ZelSim::Message m;
        m.id = 2141;
        m.from = "u2";
        ZelSim::broadcast(m);
        QVERIFY(ZelSim::settle());
        const ZelSim::Meeting after = ZelSim::meeting();
        QVERIFY(after.muteAll);
        QCOMPARE(memberOf(after, "u3")->customer.mic_open, 0);
        QCOMPARE(memberOf(after, "u2")->customer.mic_open, 1);
    }

    // A message without sender, target, text or flag is posted without a record: w is 0 and l
    // carries the given number. The model still changes, here for the local user.
    void broadcastWithoutRecordPostsPlainValues()
    {
        MsgRecorder rec;
        rec.releaseRecords();
        loginAndJoin("100");
        rec.msgs.clear();
        // Takes the handler off, so the test relies only on what the recorder keeps in msgs.
        rec.onEach = nullptr;
        ZelSim::Message m;
        m.id = 2143;   // the local hand went up
        m.l = 7;
        ZelSim::broadcast(m);
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.ids(), QVector<int>{2143});
        QCOMPARE(rec.msgs[0].w, uintptr_t(0));
        QCOMPARE(rec.msgs[0].l, uintptr_t(7));
        QVERIFY(rec.msgs[0].onMainThread);
        // With no user named in the message, the raised hand belongs to the local user, the first
        // member.
        QVERIFY(ZelSim::meeting().members[0].hand);
    }

    // The focus goes to the target u3 and not to the sender u2. The message that ends it needs no
    // sender and leaves the focus empty.
    void focusFollowsAllLook()
    {
        MsgRecorder rec;
        rec.releaseRecords();
        loginAndJoin("100");
        ZelSim::Message look;
        look.id = 2066;
        look.from = "u2";
        look.to = "u3";
        ZelSim::broadcast(look);
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::meeting().focusUserId, std::string("u3"));
        ZelSim::Message off;
        off.id = 2067;
        off.to = "u3";
        ZelSim::broadcast(off);
        QVERIFY(ZelSim::settle());
        QVERIFY(ZelSim::meeting().focusUserId.empty());
    }

    void networkLevelOfTheMeeting()
    {
        // The result of new is not kept, because the constructor registers the object in
        // s_pRtcHelper, where the next line reads it. The condition keeps a later test in the same
        // process from creating a second helper.
        if (!CZelRTCHelper::s_pRtcHelper)
            new CZelRTCHelper();
        CZelRTCHelper* rtc = CZelRTCHelper::s_pRtcHelper;
        QCOMPARE(rtc->GetNetLevelStatus(), 0);   // no meeting
        MsgRecorder rec;
        rec.releaseRecords();
        loginAndJoin("100");
        QCOMPARE(rtc->GetNetLevelStatus(), 5);
        ZelSim::setNetLevel(2);
        QCOMPARE(rtc->GetNetLevelStatus(), 2);
        // A scripted non-zero result wins over the level of 2 set before, and the caller gets 0,
        // the same value as without a meeting.
        ZelSim::setResult(QStringLiteral("CZelRTCHelper::GetNetLevelStatus"), 1);
        QCOMPARE(rtc->GetNetLevelStatus(), 0);
        // Polled often: counted, not kept.
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::GetNetLevelStatus")), 4);
        QVERIFY(ZelSim::calls(QStringLiteral("CZelRTCHelper::GetNetLevelStatus")).isEmpty());
        // Removes the scripted result; otherwise the last query would still give 0 instead of the
        // level of the new meeting.
        ZelSim::clearSwitches();
        // A new meeting starts at 5 again.
        CZelSignalHelper::GetInstance()->LeaveMeetingReq();
        QVERIFY(CZelSignalHelper::GetInstance()->EnterMeetingReg("200", "Amy", "", 0, 0));
        QVERIFY(ZelSim::settle());
        QCOMPARE(rtc->GetNetLevelStatus(), 5);
    }

    void leavingForgetsTheCurrentMeeting()
    {
        MsgRecorder rec;
        rec.releaseRecords();
        loginAndJoin("100");
        // The id and the topic are first shown to be set, so that finding them empty after leaving
        // proves that the leave cleared them.
        QCOMPARE(CGlobal::Instance().m_strCurMeetingID, std::string("mid-100"));
        QCOMPARE(CZelSignalHelper::GetInstance()->GetCurrentMeetingTheme(), std::string("open"));
        QVERIFY(ZelSim::setLocalGroup("g1"));
        QVERIFY(CZelSignalHelper::GetInstance()->IsInGroupDiscussion());
        CZelSignalHelper::GetInstance()->LeaveMeetingReq();
        QVERIFY(!ZelSim::setLocalGroup("g1"));   // no meeting to be in a group of
        QVERIFY(CGlobal::Instance().m_strCurMeetingID.empty());
        QVERIFY(CZelSignalHelper::GetInstance()->GetCurrentMeetingTheme().empty());
    }

    void deviceCountsAndRoomSettings()
    {
        if (!CZelRTCHelper::s_pRtcHelper)
            new CZelRTCHelper();
        CZelRTCHelper* rtc = CZelRTCHelper::s_pRtcHelper;
        // One camera is there before any test sets a list.
        QCOMPARE(rtc->GetCameraCount(), 1);
        // Kind 2 is the one that GetCameraCount counts. Each call replaces the whole list, so an
        // empty one means no camera at all.
        ZelSim::setDevices(2, {});
        QCOMPARE(rtc->GetCameraCount(), 0);
        ZelSim::setDevices(2, {{"a", "cam-a"}, {"b", "cam-b"}});
        QCOMPARE(rtc->GetCameraCount(), 2);
        // The null text is accepted and shows up in the journal as an empty string.
        rtc->SetVideoOption(3, nullptr, 1);
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelRTCHelper::SetVideoOption")).args,
                 (QVariantList{3, QString(), 1}));
        CGlobal& settings = CGlobal::Instance();
        // Both settings are read first and then set to the opposite, so a setter without effect
        // would be noticed.
        QVERIFY(settings.IsLocalMeetingAllowCancelMute());
        QVERIFY(!settings.IsVideoClarityFirst());
        settings.SaveLocalMeetingAllowCancelMute(false);
        settings.SetVideoClarityFirst(true);
        QVERIFY(!settings.IsLocalMeetingAllowCancelMute());
        QVERIFY(settings.IsVideoClarityFirst());
        CZelSignalHelper::GetInstance()->UpdateHasCamera(false);
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelSignalHelper::UpdateHasCamera")).args, QVariantList{false});
        // Puts a single camera back, so the count is 1 again as at the start of this test.
        ZelSim::setDevices(2, {{"内置摄像头", "cam-0"}});
    }
};

ZEL_TEST_MAIN(TstZelSimModel)
#include "tst_zelsim_model.moc"
