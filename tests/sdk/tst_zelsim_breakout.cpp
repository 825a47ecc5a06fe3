// Breakout groups in the simulated meeting: creating groups by allocation
// type, adding, deleting and renaming them, placing members, the rights and
// limits the service checks, the names travelling encrypted, and the rules
// of the scenario's "breakout" section.
#include "MsgRecorder.h"
#include "SimSession.h"
#include "TestSupport.h"

#include "ZelMeetingApi.h"
#include "ZelMeetingMsg.h"

#include <json/json.h>

namespace {
// Three values drive the expectations: at most 3 groups, Fay (u6) listed as lacking them, and Amy
// as owner of room 100 only. The attendee order u3, u4, u5, u6 matters as well, since automatic
// allocation follows it.
const char* kScenario = R"({
  "accounts": [ { "account": "amy", "userId": "u1", "nickname": "Amy", "customerId": "501" } ],
  "savedAccount": "amy",
  "rooms": [
    { "number": "100", "topic": "own", "owner": "u1",
      "attendees": [ { "userId": "u3", "nickname": "Cat" }, { "userId": "u4", "nickname": "Dan" },
                     { "userId": "u5", "nickname": "Eve", "role": 2 }, { "userId": "u6", "nickname": "Fay" } ] },
    { "number": "200", "topic": "other", "owner": "u9",
      "attendees": [ { "userId": "u9", "nickname": "Host", "role": 1 }, { "userId": "u3", "nickname": "Cat" } ] }
  ],
  "breakout": { "maxGroups": 3, "lacking": ["u6"] }
})";

// Parses the record's content into a value of its own, so the result stays usable after the record
// is released. Callers must therefore parse first and release second. A message without a record
// gives a value without fields.
Json::Value jsonOf(const MsgRecorder::Msg& m)
{
    const auto* record = reinterpret_cast<const stMsgContent*>(m.w);
    Json::Value v;
    Json::Reader().parse(record ? record->content : std::string(), v);
    return v;
}

// The messages of these ids, in order.
QVector<MsgRecorder::Msg> only(const MsgRecorder& rec, std::initializer_list<int> ids)
{
    QVector<MsgRecorder::Msg> out;
    for (const MsgRecorder::Msg& m : rec.msgs)
        if (std::find(ids.begin(), ids.end(), m.id) != ids.end())
            out.append(m);
    return out;
}

// The buffer is one character longer than the encrypted text and starts zeroed, which leaves room
// for the terminator. If decryption fails the result is a null string, which cannot equal an
// expected name.
QString decrypted(const std::string& text)
{
    std::vector<char> out(text.size() + 1, '\0');
    return MeetingApi_DecryptMessage(text.c_str(), out.data(), int(out.size()), 3) == 0 ? QString::fromUtf8(out.data())
                                                                                           : QString();
}

// Reads the current groups on each call, so call it after settle(). A group without members and an
// unknown id both give an empty list; a test that expects an empty list cannot tell them apart.
std::vector<std::string> membersOf(const std::string& groupId)
{
    for (const ZelSim::BreakoutGroup& g : ZelSim::breakout().groups)
        if (g.id == groupId)
            return g.members;
    return {};
}

} // namespace

class TstZelSimBreakout : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

private slots:
    // Runs before each test function and each data row. Loading the scenario again brings back its
    // rules and the state without groups.
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        ZelSim::setSilent(QStringLiteral("ZelSim::upgradeCheckRequest"));
        QVERIFY(ZelSim::loadScenario(kScenario));
    }
    // Releases the user data before the next init() creates a new one, so two never exist
    // together.
    void cleanup() { m_data.reset(); }

    // With rules set, each join is followed by the local user's rights.
    void joinBringsTheRights_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("auth");
        QTest::newRow("host of the own room") << "100" << "HOST";
        QTest::newRow("attendee elsewhere") << "200" << "VIEWER";
    }
    void joinBringsTheRights()
    {
        QFETCH(QString, number);
        QFETCH(QString, auth);
        // The recorder must exist before the join, because the rights message is already expected
        // when logInAndJoin() returns; there is no settle() in between.
        MsgRecorder rec;
        QVector<Json::Value> rights;
        rec.onEach = [&rights](const MsgRecorder::Msg& m) {
            if (m.id == WM_SET_CUSTOMER_GROUP_RIGHT)
                rights.append(jsonOf(m));
            // Every record is released here, whatever the message id, and only after jsonOf() has
            // read it.
            if (m.w > 0xffff)
                ZelReleaseMsgContent(reinterpret_cast<stMsgContent*>(m.w));
        };
        QVERIFY(SimSession::logInAndJoin(number.toLatin1().constData()));
        QCOMPARE(rights.size(), 1);
        QCOMPARE(QString::fromStdString(rights[0]["auth"].asString()), auth);
        // 3 is the scenario's maxGroups. The status is 0 as no groups have been created.
        QCOMPARE(rights[0]["max_grs"].asInt(), 3);
        QCOMPARE(rights[0]["discuss_status"].asInt(), 0);
    }

    // With type 0 the members are dealt out in room order: u3 to the first group, u4 to the
    // second, u5 to the first again. u6 is passed over and stays unassigned, which gives {u3, u5},
    // {u4} and {u6}.
    void createFillsGroupsByAllocationType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("first");    // members of the first group
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<QStringList>("unassigned");
        // Automatic: members take the groups in turn; Fay's client lacks groups.
        QTest::newRow("automatic") << 0 << QStringList{"u3", "u5"} << QStringList{"u4"} << QStringList{"u6"};
        // Types 1 and 2 both leave everybody unassigned at first. The messages differ only in the
        // allocate_type they carry.
        QTest::newRow("manual") << 1 << QStringList{} << QStringList{} << QStringList{"u3", "u4", "u5", "u6"};
        QTest::newRow("attendees choose") << 2 << QStringList{} << QStringList{} << QStringList{"u3", "u4", "u5", "u6"};
    }
    void createFillsGroupsByAllocationType()
    {
        QFETCH(int, type);
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        QFETCH(QStringList, unassigned);
        QVERIFY(SimSession::logInAndJoin("100"));
        MsgRecorder rec;
        std::vector<Json::Value> payloads;
        rec.onEach = [&payloads](const MsgRecorder::Msg& m) {
            // The set-up message has no record to parse. Without it the payloads have fixed
            // places: 0 is the rights, 1 the setting, 2 to 4 the member lists.
            if (m.id != WM_DISCUSS_GROUPS_SET_UP)
                payloads.push_back(jsonOf(m));
            if (m.w > 0xffff)
                ZelReleaseMsgContent(reinterpret_cast<stMsgContent*>(m.w));
        };
        ZelSim::clearJournal();
        CZelSignalHelper::GetInstance()->CreateDiscussionGroup(2, type);
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::lastCall("CZelSignalHelper::CreateDiscussionGroup").args, (QVariantList{2, type}));
        // The order is part of the check: rights, setting, one list per group, and the set-up
        // message last. Two created groups make three lists because the unassigned members form a
        // group too.
        QCOMPARE(rec.ids(), (QVector<int>{WM_SET_CUSTOMER_GROUP_RIGHT, WM_SYNC_DISCUSS_GROUP_SETTING,
                                          WM_SYNC_DISCUSS_GROUP_MEMBER, WM_SYNC_DISCUSS_GROUP_MEMBER,
                                          WM_SYNC_DISCUSS_GROUP_MEMBER, WM_DISCUSS_GROUPS_SET_UP}));
        QCOMPARE(payloads[0]["auth"].asString(), std::string("HOST"));
        QCOMPARE(payloads[0]["discuss_status"].asInt(), 1);
        QCOMPARE(payloads[0]["max_grs"].asInt(), 3);
        const Json::Value& setting = payloads[1];
        QCOMPARE(setting["discuss_status"].asInt(), 1);
        QCOMPARE(setting["allocate_type"].asInt(), type);
        // The setting counts just the created groups, 2, and leaves the unassigned one out.
        QCOMPARE(setting["create_grs"].asInt(), 2);
        QCOMPARE(setting["grs_list"].size(), 2u);
        QCOMPARE(QString::fromStdString(setting["grs_list"][0]["gr_n"].asString()), QStringLiteral("讨论组1"));
        const ZelSim::Breakout b = ZelSim::breakout();
        QCOMPARE(b.status, 1);
        // Here the unassigned group is counted: it sits at index 0, and the created groups follow
        // at 1 and 2.
        QCOMPARE(int(b.groups.size()), 3);
        // Turns the member ids into the list type of the data columns, so that QCOMPARE can
        // compare them.
        auto ids = [](const std::vector<std::string>& v) {
            QStringList out;
            for (const std::string& s : v)
                out << QString::fromStdString(s);
            return out;
        };
        QCOMPARE(ids(b.groups[0].members), unassigned);
        QCOMPARE(ids(b.groups[1].members), first);
        QCOMPARE(ids(b.groups[2].members), second);
        // Each group's member list, "default" first, with names encrypted and Fay's status 2.
        const Json::Value& unassignedList = payloads[2];
        QCOMPARE(unassignedList["gr_id"].asString(), std::string("default"));
        for (const Json::Value& m : unassignedList["u_list"]) {
            QVERIFY(m["u_n"].asString().rfind("enc:", 0) == 0);
            QCOMPARE(m["u_s"].asInt(), m["uuid"].asString() == "u6" ? 2 : 0);
        }
        QCOMPARE(int(unassignedList["u_list"].size()), unassigned.size());
        // Payload 3 belongs to groups[1], as the lists come in the order of the groups.
        QCOMPARE(payloads[3]["gr_id"].asString(), b.groups[1].id);
        QCOMPARE(int(payloads[3]["u_list"].size()), first.size());
    }

    void namesTravelEncrypted()
    {
        QVERIFY(SimSession::logInAndJoin("100"));
        MsgRecorder rec;
        QString name;
        rec.onEach = [&name](const MsgRecorder::Msg& m) {
            // The name is decrypted inside the callback, while the record still exists.
            if (m.id == WM_DISCUSS_MEMBER_STATUS)
                name = decrypted(jsonOf(m)["u_n"].asString());
            if (m.w > 0xffff)
                ZelReleaseMsgContent(reinterpret_cast<stMsgContent*>(m.w));
        };
        CZelSignalHelper* sig = CZelSignalHelper::GetInstance();
        // Type 1 places nobody, so the group is empty until Dan is put in and its member list must
        // be exactly u4.
        sig->CreateDiscussionGroup(2, 1);
        QVERIFY(ZelSim::settle());
        const std::string group = ZelSim::breakout().groups[1].id;
        // The name is passed in plain text here and must come back encrypted in the status
        // message's u_n.
        sig->SetMemerGroupStatus(group, "u4", "Dan", 0);
        QVERIFY(ZelSim::settle());
        QCOMPARE(name, QStringLiteral("Dan"));
        QCOMPARE(membersOf(group), std::vector<std::string>{"u4"});
    }

    // Adding stops at the limit; deleting returns the members; renaming
    // answers the new name; unknown groups and members answer nothing.
    void addDeleteRenameAndPlace()
    {
        QVERIFY(SimSession::logInAndJoin("100"));
        MsgRecorder rec;
        std::vector<std::pair<int, Json::Value>> answers;
        rec.onEach = [&answers](const MsgRecorder::Msg& m) {
            // The range works because the ids for adding, deleting, renaming and member status lie
            // between these two. The messages sent by the creation fall outside it, so answers
            // starts empty.
            if (m.id >= WM_DISCUSS_ADD_GROUP && m.id <= WM_DISCUSS_MEMBER_STATUS)
                answers.emplace_back(m.id, jsonOf(m));
            if (m.w > 0xffff)
                ZelReleaseMsgContent(reinterpret_cast<stMsgContent*>(m.w));
        };
        CZelSignalHelper* sig = CZelSignalHelper::GetInstance();
        sig->CreateDiscussionGroup(2, 0);
        QVERIFY(ZelSim::settle());
        // The id is kept now, since after the deletion another group takes index 1.
        const std::string first = ZelSim::breakout().groups[1].id;
        sig->AddDiscussionGroup();
        sig->AddDiscussionGroup();   // the limit of 3 is reached: no answer
        QVERIFY(ZelSim::settle());
        QCOMPARE(int(answers.size()), 1);
        QCOMPARE(answers[0].first, int(WM_DISCUSS_ADD_GROUP));
        QCOMPARE(QString::fromStdString(answers[0].second["gr_n"].asString()), QStringLiteral("讨论组3"));
        // This group holds u3 and u5. They return to the unassigned members and are expected ahead
        // of u6, who was there before them: the list follows the room's order, not the order of
        // arrival.
        sig->DeleteDiscussionGroup(first);
        sig->DeleteDiscussionGroup("nope");
        // The last group is the third one whether or not the deletion has been carried out yet, so
        // no settle() is needed before reading it.
        sig->ModifyDiscussionName(ZelSim::breakout().groups.back().id, "新名字");
        sig->ModifyDiscussionName("nope", "x");
        sig->SetMemerGroupStatus("nope", "u3", "Cat", 0);
        sig->SetMemerGroupStatus("default", "nobody", "?", 0);
        sig->SetMemerGroupStatus("default", "u6", "Fay", 2);   // lacks groups: not placed
        QVERIFY(ZelSim::settle());
        // The three answers are one each for the add, the delete and the rename. The five calls
        // with an unknown group, an unknown member or Fay added nothing.
        QCOMPARE(int(answers.size()), 3);
        QCOMPARE(answers[1].first, int(WM_DISCUSS_DELETE_GROUP));
        QCOMPARE(answers[1].second["gr_id"].asString(), first);
        QCOMPARE(answers[2].first, int(WM_DISCUSS_RENAME_GROUP));
        QCOMPARE(QString::fromStdString(answers[2].second["gr_n"].asString()), QStringLiteral("新名字"));
        // The deleted group's members are unassigned again.
        QCOMPARE(membersOf("default"), (std::vector<std::string>{"u3", "u5", "u6"}));
        // A group added after a deletion takes the first free name.
        sig->AddDiscussionGroup();
        QVERIFY(ZelSim::settle());
        // The deletion freed the name with 1 and the rename freed the name with 3; the lower
        // number is taken.
        QCOMPARE(QString::fromStdString(answers.back().second["gr_n"].asString()), QStringLiteral("讨论组1"));
    }

    // Only the host arranges groups; an administrator may place members.
    void rightsAreChecked()
    {
        QVERIFY(SimSession::logInAndJoin("200"));
        MsgRecorder rec;
        // This test needs only the ids, so the recorder releases the records itself and no
        // callback is set.
        rec.releaseRecords();
        CZelSignalHelper* sig = CZelSignalHelper::GetInstance();
        sig->CreateDiscussionGroup(2, 0);
        sig->AddDiscussionGroup();
        QVERIFY(ZelSim::settle());
        // A refused call is still counted, so the test can tell a refusal from a call that never
        // arrived.
        QCOMPARE(ZelSim::callCount("CZelSignalHelper::CreateDiscussionGroup"), 1);
        QCOMPARE(ZelSim::breakout().status, 0);
        QVERIFY(only(rec, {WM_DISCUSS_GROUPS_SET_UP, WM_DISCUSS_ADD_GROUP}).isEmpty());
    }

    // The scenario allows 1 to 3 groups and the types are 0 to 2. The rows step just outside: 0
    // groups, 4 groups, and a valid count of 2 with type 3.
    void countOutsideTheLimitAnswersNothing_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("type");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("above the limit") << 4 << 0;
        QTest::newRow("unknown type") << 2 << 3;
    }
    void countOutsideTheLimitAnswersNothing()
    {
        QFETCH(int, count);
        QFETCH(int, type);
        QVERIFY(SimSession::logInAndJoin("100"));
        // Recording starts after the join. Otherwise the rights message that comes with it would
        // be in msgs, and the check for no messages would fail.
        MsgRecorder rec;
        rec.releaseRecords();
        CZelSignalHelper::GetInstance()->CreateDiscussionGroup(count, type);
        QVERIFY(ZelSim::settle());
        QVERIFY(rec.msgs.isEmpty());
        QCOMPARE(ZelSim::breakout().status, 0);
    }

    // A scripted result refuses the call: nothing changes.
    void scriptedRefusal()
    {
        QVERIFY(SimSession::logInAndJoin("100"));
        // Two groups of type 0 are accepted in the other tests, so the scripted 1 is the only
        // cause of the refusal.
        ZelSim::setResult(QStringLiteral("CZelSignalHelper::CreateDiscussionGroup"), 1);
        MsgRecorder rec;
        rec.releaseRecords();
        CZelSignalHelper::GetInstance()->CreateDiscussionGroup(2, 0);
        QVERIFY(ZelSim::settle());
        QVERIFY(rec.msgs.isEmpty());
    }

    void postsAnyBreakoutMessage()
    {
        // No meeting is joined here: these messages can be posted without one.
        MsgRecorder rec;
        rec.releaseRecords();
        for (int id = WM_DISCUSS_GROUPS_SET_UP; id <= WM_START_DISCUSS; ++id)
            QVERIFY(ZelSim::postBreakout(id, "{}"));
        // This id lies outside what postBreakout() accepts. It returns false and posts nothing, so
        // the count below stays exact.
        QVERIFY(!ZelSim::postBreakout(WM_DISCUSS_ALL_CHAT, "{}"));
        QVERIFY(ZelSim::settle());
        // Both ends of the loop are included, hence the + 1.
        QCOMPARE(rec.msgs.size(), WM_START_DISCUSS - WM_DISCUSS_GROUPS_SET_UP + 1);
        QCOMPARE(rec.msgs.first().w, uintptr_t(0));   // 2213 carries no record
        // Waits until the recorder has given back every record; one left over would make the test
        // fail.
        QTRY_COMPARE(ZelSim::liveRecords(), 0);
    }

    void rulesFromZelSim()
    {
        ZelSim::BreakoutRules rules;
        rules.role = "ADMIN";
        rules.maxGroups = 7;
        // The rules replace those of the scenario: ADMIN although Amy owns the room, and 7 instead
        // of 3. They have to be set before the join, because the rights are sent with it.
        ZelSim::setBreakoutRules(rules);
        MsgRecorder rec;
        Json::Value rights;
        rec.onEach = [&rights](const MsgRecorder::Msg& m) {
            if (m.id == WM_SET_CUSTOMER_GROUP_RIGHT)
                rights = jsonOf(m);
            if (m.w > 0xffff)
                ZelReleaseMsgContent(reinterpret_cast<stMsgContent*>(m.w));
        };
        QVERIFY(SimSession::logInAndJoin("100"));
        QCOMPARE(rights["auth"].asString(), std::string("ADMIN"));
        QCOMPARE(rights["max_grs"].asInt(), 7);
        QCOMPARE(rights["discuss_status"].asInt(), 0);
    }
};

// Q_OBJECT in a .cpp file needs its moc output included after the class.
ZEL_TEST_MAIN(TstZelSimBreakout)
#include "tst_zelsim_breakout.moc"
