// Running breakout groups in the simulated meeting: starting with options,
// ending with and without the end countdown, the join data and the move
// into a group and back, a refused entry, simulated members entering,
// returning and asking for help, and the calls that can fail.
#include "MsgRecorder.h"
#include "SimSession.h"
#include "TestSupport.h"

#include "CGlobal.h"
#include "SDKSignal.h"
#include "ZelMeetingMsg.h"

#include <QSignalSpy>

#include <json/json.h>

namespace {
// Amy hosts room 100 and makes the groups there herself. In room 200 she is an attendee, and the
// simulated host u9 runs them. No member is listed as lacking groups, so Cat and Dan can both be
// placed.
const char* kRunScenario = R"({
  "accounts": [ { "account": "amy", "userId": "u1", "nickname": "Amy", "customerId": "501" } ],
  "savedAccount": "amy",
  "rooms": [
    { "number": "100", "topic": "own", "owner": "u1",
      "attendees": [ { "userId": "u3", "nickname": "Cat" }, { "userId": "u4", "nickname": "Dan" } ] },
    { "number": "200", "topic": "other", "owner": "u9",
      "attendees": [ { "userId": "u9", "nickname": "Host", "role": 1 }, { "userId": "u3", "nickname": "Cat" } ] }
  ],
  "breakout": { "maxGroups": 3 }
})";

// Gives a value without fields when the message has no record. The result does not depend on the
// record, which may be released afterwards.
Json::Value contentOf(const MsgRecorder::Msg& m)
{
    const auto* record = reinterpret_cast<const stMsgContent*>(m.w);
    Json::Value v;
    Json::Reader().parse(record ? record->content : std::string(), v);
    return v;
}

// What is kept of one message. The texts are copies, because the record they come from is released
// as soon as the callback ends.
struct Seen {
    int id;
    Json::Value json;
    std::string applyCode;
    std::string extra;
};

// Records the breakout messages with their texts and releases every record.
void record(MsgRecorder& rec, std::vector<Seen>& seen)
{
    // The callback holds a reference to seen, so the vector must exist for as long as messages can
    // arrive. A test may clear it between steps to look at the next messages alone.
    rec.onEach = [&seen](const MsgRecorder::Msg& m) {
        // Messages outside these ids are left out of seen, so the exact id lists in the tests are
        // not upset by other meeting traffic. Their records are released below all the same.
        if ((m.id >= WM_SET_CUSTOMER_GROUP_RIGHT && m.id <= WM_START_DISCUSS) || m.id == WM_PRIVILEGE_BROADCAST
            || (m.id >= WM_DISCUSS_ADD_GROUP && m.id <= WM_DISCUSS_COUNTDOWN)) {
            const auto* r = reinterpret_cast<const stMsgContent*>(m.w);
            seen.push_back({m.id, contentOf(m), r ? r->apply_code : std::string(),
                            r ? r->json_extra : std::string()});
            // This message has its data in the json field, not in content, so the value parsed
            // above is replaced.
            if (r && m.id == WM_PRIVILEGE_BROADCAST)
                Json::Reader().parse(r->json, seen.back().json);
        }
        if (m.w > 0xffff)
            ZelReleaseMsgContent(reinterpret_cast<stMsgContent*>(m.w));
    };
}

// Reduces the messages to their ids, so that one comparison checks number, kind and order.
QVector<int> idsOf(const std::vector<Seen>& seen)
{
    QVector<int> out;
    for (const Seen& s : seen)
        out << s.id;
    return out;
}

// A countdown second lasts 5 ms here, so a countdown of 30 takes about 150 ms. The rules start
// from a new struct, which is why the scenario's limit of 3 is set again.
void fastCountdown()
{
    ZelSim::BreakoutRules rules;
    rules.maxGroups = 3;
    rules.countdownSecondMs = 5;
    ZelSim::setBreakoutRules(rules);
}

} // namespace

class TstZelSimBreakoutRun : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

    // The host's groups: two, Cat in the first, Dan in the second.
    std::string hostMakesGroups()
    {
        // Must be called as the host of room 100. Returns the id of the first created group, or an
        // empty string if the simulation does not settle, so callers check for that.
        CZelSignalHelper* sig = CZelSignalHelper::GetInstance();
        // Type 1 leaves both members unassigned, and the two calls below decide who goes where.
        sig->CreateDiscussionGroup(2, 1);
        if (!ZelSim::settle())
            return {};
        const ZelSim::Breakout b = ZelSim::breakout();
        // Index 0 is the group of the unassigned members, so the created groups are 1 and 2.
        sig->SetMemerGroupStatus(b.groups[1].id, "u3", "Cat", 0);
        sig->SetMemerGroupStatus(b.groups[2].id, "u4", "Dan", 0);
        return ZelSim::settle() ? b.groups[1].id : std::string();
    }

private slots:
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        ZelSim::setSilent(QStringLiteral("ZelSim::upgradeCheckRequest"));
        QVERIFY(ZelSim::loadScenario(kRunScenario));
        // Has to come after loading the scenario, whose own breakout section sets rules too.
        fastCountdown();
    }
    void cleanup() { m_data.reset(); }

    void startCarriesTheOptions()
    {
        QVERIFY(SimSession::logInAndJoin("100"));
        QVERIFY(!hostMakesGroups().empty());
        // Recording begins once the groups exist, so the start message must be the only one seen.
        MsgRecorder rec;
        std::vector<Seen> seen;
        record(rec, seen);
        CZelSignalHelper::GetInstance()->StartDiscussion(1, 0, 1, 1800, 1, 60);
        QVERIFY(ZelSim::settle());
        QCOMPARE(idsOf(seen), QVector<int>{WM_START_DISCUSS});
        const Json::Value& v = seen[0].json;
        QCOMPARE(v["discuss_status"].asInt(), 2);
        QCOMPARE(v["allow_choose"].asInt(), 1);
        QCOMPARE(v["free_return"].asInt(), 1);
        QCOMPARE(v["timed_end_discuss"].asInt(), 1800);
        QCOMPARE(v["timed_end_remind"].asInt(), 1);
        QCOMPARE(v["countdown"].asInt(), 60);
        QVERIFY(v["discuss_start_time"].asInt64() > 0);
        // The countdown has not begun, so its start time is 0 although its length of 60 is already
        // announced.
        QCOMPARE(v["count_start_time"].asInt(), 0);
        // The status is 1 once groups are set up and 2 while they run.
        QCOMPARE(ZelSim::breakout().status, 2);
    }

    // The length of the countdown is given at the start, but it takes effect at the end: with 30 a
    // countdown message comes before the end message, with 0 the end comes at once.
    void endWithAndWithoutCountdown_data()
    {
        QTest::addColumn<int>("countdown");
        QTest::addColumn<QVector<int>>("ids");
        QTest::newRow("no countdown") << 0 << QVector<int>{WM_DISCUSS_END, WM_DISCUSS_MEMBER_STATUS};
        QTest::newRow("countdown") << 30
                                   << QVector<int>{WM_DISCUSS_COUNTDOWN, WM_DISCUSS_END, WM_DISCUSS_MEMBER_STATUS};
    }
    void endWithAndWithoutCountdown()
    {
        QFETCH(int, countdown);
        QFETCH(QVector<int>, ids);
        QVERIFY(SimSession::logInAndJoin("100"));
        QVERIFY(!hostMakesGroups().empty());
        CZelSignalHelper* sig = CZelSignalHelper::GetInstance();
        sig->StartDiscussion(0, 0, 0, 0, 0, countdown);
        QVERIFY(ZelSim::settle());
        // Cat goes in so that the end has somebody to bring back. Dan never enters, and so one
        // member status message is expected, not two.
        QVERIFY(ZelSim::breakoutMemberEnters("u3"));
        QVERIFY(ZelSim::settle());
        MsgRecorder rec;
        std::vector<Seen> seen;
        record(rec, seen);
        sig->EndDiscussion();
        sig->EndDiscussion();   // a second end while counting down changes nothing
        // settle() follows the countdown to the end.
        QVERIFY(ZelSim::settle());
        // The second EndDiscussion() must not show here: in either row the list holds one end
        // message.
        QCOMPARE(idsOf(seen), ids);
        if (countdown) {
            QCOMPARE(seen[0].json["countdown"].asInt(), 30);
            QVERIFY(seen[0].json["count_start_time"].asInt64() > 0);
        }
        // The member who was inside is back.
        QCOMPARE(seen.back().json["uuid"].asString(), std::string("u3"));
        QCOMPARE(seen.back().json["u_s"].asInt(), 0);
        const ZelSim::Breakout b = ZelSim::breakout();
        // Ending goes back to status 1, not 0: the groups remain and nobody is inside.
        QCOMPARE(b.status, 1);
        QVERIFY(b.inside.empty());
        QVERIFY(!b.countingDown);
    }

    // Asking for a group brings the join data; entering moves the local
    // member with the loading signal, the group's record and response 0;
    // the return moves it back.
    void joinDataEntryAndReturn()
    {
        QVERIFY(SimSession::logInAndJoin("100"));
        MsgRecorder rec;
        rec.releaseRecords();
        const std::string group = hostMakesGroups();
        QVERIFY(!group.empty());
        CZelSignalHelper* sig = CZelSignalHelper::GetInstance();
        sig->StartDiscussion(0, 0, 0, 0, 0, 0);
        QVERIFY(ZelSim::settle());
        SDKSignal* sdk = SDKSignal::Get();
        QSignalSpy data(sdk, &SDKSignal::sigSignalGetGroupMeetingInfo);
        QSignalSpy loading(sdk, &SDKSignal::sigShowOrHideDiscussLoading);
        QSignalSpy response(sdk, &SDKSignal::sigSignalGetGroupMeetingInfoResponse);
        QStringList groups;
        // The signal hands over the record as a plain pointer and the receiver has to release it.
        // Both texts are copied into groups before that.
        connect(sdk, &SDKSignal::sigExitRTCBeforeJoinGroup, this, [&groups](void* p) {
            auto* rec = static_cast<stMsgContent*>(p);
            groups << QString::fromStdString(rec->group) + '/' + QString::fromStdString(rec->meeting_topic);
            ZelReleaseMsgContent(rec);
        });
        // The number of live records before the moves. It must be the same at the end, which shows
        // that each move's record was released.
        const int records = ZelSim::liveRecords();
        // The unknown group gets no answer, so the single data signal below belongs to the real
        // one.
        sig->UpdateGetGroupMeetingInfo("grp-none");
        sig->UpdateGetGroupMeetingInfo(group);
        QVERIFY(ZelSim::settle());
        QCOMPARE(data.count(), 1);
        Json::Value join;
        QVERIFY(Json::Reader().parse(data.at(0).at(0).toString().toStdString(), join));
        QCOMPARE(join["gr_id"].asString(), group);
        QCOMPARE(join["global_discuss_id"].asString(), "gd-" + group);
        QCOMPARE(QString::fromStdString(join["room_name"].asString()), QStringLiteral("讨论组1"));
        // Asking for the join data is enough to set this id; the member has not entered yet.
        QCOMPARE(sig->GetCurrentJoinGroupDiscussId(), QString::fromStdString(group));

        // An unknown group is refused at once by the return value. It gives no loading or response
        // signal, so the counts below stay at 1.
        QVERIFY(!sig->JoinDiscussGroup("grp-none", "gd-x", "x", 1, 1));
        QVERIFY(sig->JoinDiscussGroup(group, "gd-" + group, "讨论组1", 2, 1));
        QVERIFY(ZelSim::settle());
        QCOMPARE(loading.count(), 1);
        QCOMPARE(loading.at(0).at(0).toBool(), true);
        QCOMPARE(loading.at(0).at(1).toString(), QStringLiteral("正在加入讨论组"));
        QCOMPARE(response.count(), 1);
        QCOMPARE(response.at(0).at(0).toInt(), 0);
        QCOMPARE(groups, QStringList{QStringLiteral("gd-") + QString::fromStdString(group) + QStringLiteral("/讨论组1")});
        QVERIFY(sig->IsInGroupDiscussion());
        // The meeting id may change a little after settle() returns, so the check is repeated
        // until it holds or times out.
        QTRY_COMPARE(CGlobal::Instance().m_strCurMeetingID, group);

        sig->ReturnMasterPlace("m", "g-m", "own", 1, 1);
        QVERIFY(ZelSim::settle());
        QVERIFY(!sig->IsInGroupDiscussion());
        QTRY_COMPARE(groups.size(), 2);
        // The record for the way back has an empty group, so nothing stands before the slash, and
        // the topic is the name passed to ReturnMasterPlace().
        QCOMPARE(groups.at(1), QStringLiteral("/own"));
        QTRY_VERIFY(CGlobal::Instance().m_strCurMeetingID != group);
        QCOMPARE(ZelSim::liveRecords(), records);
    }

    void refusedEntryAnswersItsCode()
    {
        QVERIFY(SimSession::logInAndJoin("100"));
        const std::string group = hostMakesGroups();
        CZelSignalHelper* sig = CZelSignalHelper::GetInstance();
        sig->StartDiscussion(0, 0, 0, 0, 0, 0);
        QVERIFY(ZelSim::settle());
        QSignalSpy response(SDKSignal::Get(), &SDKSignal::sigSignalGetGroupMeetingInfoResponse);
        QSignalSpy moves(SDKSignal::Get(), &SDKSignal::sigExitRTCBeforeJoinGroup);
        // Scripted after the groups are running, so that the entry is the only step that fails.
        ZelSim::setResult(QStringLiteral("CZelSignalHelper::JoinDiscussGroup"), 30001);
        // The call still returns true, as the request itself was accepted. The refusal comes later
        // as the code 30001 in the response signal, without a move out of the meeting.
        QVERIFY(sig->JoinDiscussGroup(group, "gd-" + group, "讨论组1", 1, 1));
        QVERIFY(ZelSim::settle());
        QCOMPARE(response.count(), 1);
        QCOMPARE(response.at(0).at(0).toInt(), 30001);
        QCOMPARE(moves.count(), 0);
        QVERIFY(!sig->IsInGroupDiscussion());
    }

    // As an attendee of the simulated host's groups: members enter, return
    // and ask for help; the host's end reaches the attendee.
    void simulatedHostAndMembers()
    {
        QVERIFY(SimSession::logInAndJoin("200"));
        MsgRecorder rec;
        std::vector<Seen> seen;
        record(rec, seen);
        ZelSim::BreakoutRun run;
        // The number is the index of the group, with 0 for the unassigned members. Amy and Cat
        // both go to groups[1], which is compared with the start message below.
        run.assign = {{"u1", 1}, {"u3", 1}};
        run.autoJoin = 1;
        QVERIFY(!ZelSim::breakoutMemberEnters("u3"));   // nothing runs yet
        QVERIFY(ZelSim::runBreakoutByHost(run));
        QVERIFY(ZelSim::settle());
        QCOMPARE(seen.front().id, int(WM_SET_CUSTOMER_GROUP_RIGHT));
        QCOMPARE(seen.back().id, int(WM_START_DISCUSS));
        QCOMPARE(seen.back().json["auto_join_discuss"].asInt(), 1);
        // The start message tells the local member which group is hers.
        const std::string group = seen.back().json["allocate_grs"].asString();
        QCOMPARE(group, ZelSim::breakout().groups[1].id);
        seen.clear();
        QVERIFY(!ZelSim::breakoutMemberAsksHelp("u3"));   // not inside yet
        // The three steps follow one another without settle(); their messages must still come in
        // this order.
        QVERIFY(ZelSim::breakoutMemberEnters("u3"));
        QVERIFY(ZelSim::breakoutMemberAsksHelp("u3"));
        QVERIFY(ZelSim::breakoutMemberReturns("u3"));
        QVERIFY(ZelSim::settle());
        // Asking for help sends two messages, the broadcast and the list of open requests.
        // Entering and returning send one status message each.
        QCOMPARE(idsOf(seen), (QVector<int>{WM_DISCUSS_MEMBER_STATUS, WM_PRIVILEGE_BROADCAST, WM_SYNC_ASK_HELP_LIST,
                                            WM_DISCUSS_MEMBER_STATUS}));
        QCOMPARE(seen[0].json["u_s"].asInt(), 1);
        QCOMPARE(seen[1].applyCode, std::string("050101"));
        QCOMPARE(seen[1].extra, std::string("u3"));
        QCOMPARE(seen[1].json["gr_id"].asString(), group);
        QCOMPARE(seen[2].json["apply_list"][0]["apply_uuid"].asString(), std::string("u3"));
        // The same request id in both messages ties the entry in the list to the broadcast.
        QCOMPARE(seen[2].json["apply_list"][0]["apply_id"].asString(), seen[1].json["apply_id"].asString());
        QCOMPARE(seen[3].json["u_s"].asInt(), 0);
        // The group still counts as asking for help although Cat, who asked, has left it.
        QCOMPARE(ZelSim::breakout().helpGroups, std::vector<std::string>{group});
        seen.clear();
        QVERIFY(ZelSim::endBreakoutByHost());
        QVERIFY(ZelSim::settle());
        // Nobody is inside any more, so the end brings no member status, unlike in the test where
        // Cat was still in the group.
        QCOMPARE(idsOf(seen), QVector<int>{WM_DISCUSS_END});
        // Ending works once; with nothing running the call returns false.
        QVERIFY(!ZelSim::endBreakoutByHost());
    }

    void failingCalls_data()
    {
        QTest::addColumn<QString>("call");
        QTest::newRow("message to all") << QStringLiteral("CZelSignalHelper::SendDiscussionGroupAllMsg");
        QTest::newRow("help answer") << QStringLiteral("CZelSignalHelper::ReplyDisGroupHelp");
    }
    // Neither call needs a joined meeting. Each must return 0 by default and then exactly the
    // scripted code, so that a caller can see the failure.
    void failingCalls()
    {
        QFETCH(QString, call);
        CZelSignalHelper* sig = CZelSignalHelper::GetInstance();
        // The row's name picks the method, so one that does not end in AllMsg is sent as the help
        // answer. A new row for another method needs its own branch here.
        auto send = [sig, call] {
            return call.endsWith(QLatin1String("AllMsg")) ? sig->SendDiscussionGroupAllMsg("Amy", "5L2g5aW9")
                                                         : sig->ReplyDisGroupHelp("grp-1", "a1", "u3", "u1", true);
        };
        QCOMPARE(send(), 0);
        ZelSim::setResult(call, 7);
        QCOMPARE(send(), 7);
        // The successful and the failed call are both counted.
        QCOMPARE(ZelSim::callCount(call), 2);
    }
};

// The moc output for the class above has to follow its declaration in this same file.
ZEL_TEST_MAIN(TstZelSimBreakoutRun)
#include "tst_zelsim_breakoutrun.moc"
