// The attendee panel's requests in the simulated meeting: everybody's
// camera, the creator taking the host role back, and the chat contacts
// called into the meeting, whose calls the test changes.
#include "MsgRecorder.h"
#include "SimSession.h"
#include "TestSupport.h"

#include "SDKSignal.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

namespace {
// Amy (u1) owns room 100 but is a plain attendee in room 200, so the room number a test joins
// decides which rights it has. In room 100 only Dan and Eve start with an open camera, and Eve
// alone has role 2. The camera tests compare those two.
const char* kScenario = R"({
  "accounts": [ { "account": "amy", "userId": "u1", "nickname": "Amy", "customerId": "501" } ],
  "savedAccount": "amy",
  "rooms": [
    { "number": "100", "topic": "own", "owner": "u1",
      "attendees": [ { "userId": "u3", "nickname": "Cat", "mic": true },
                     { "userId": "u4", "nickname": "Dan", "camera": true },
                     { "userId": "u5", "nickname": "Eve", "role": 2, "camera": true } ] },
    { "number": "200", "topic": "other", "owner": "u9",
      "attendees": [ { "userId": "u9", "nickname": "Host", "role": 1 }, { "userId": "u3", "nickname": "Cat" } ] }
  ]
})";

// The result points into the meeting passed in, so that meeting must outlive every use of the
// pointer. An id nobody has gives null.
const ZelSim::Member* memberOf(const ZelSim::Meeting& m, const std::string& userId)
{
    for (const ZelSim::Member& member : m.members)
        if (member.customer.device_id == userId)
            return &member;
    return nullptr;
}

// Returns a copy, because the meeting it searches is local and ends with the function. The cast
// keeps just the CCustomerInfo part of the member. An unknown id gives a default-constructed
// record instead of a null pointer.
CCustomerInfo customerOf(const std::string& userId)
{
    const ZelSim::Meeting m = ZelSim::meeting();
    const ZelSim::Member* member = memberOf(m, userId);
    return member ? static_cast<CCustomerInfo>(member->customer) : CCustomerInfo{};
}

// Text that is not a JSON object gives an empty string, so a wrong answer shows up as a failed
// comparison.
QString openIdOf(const QString& json)
{
    return QJsonDocument::fromJson(json.toUtf8()).object().value(QStringLiteral("zel_open_id")).toString();
}

// The two literals join into one JSON array. The tests use its order: o1 is the front invitee, o2
// the second.
const char kTwoContacts[] = R"([{"zel_open_id":"o1","zel_name":"小红","zel_avatar_url":""},)"
                            R"({"zel_open_id":"o2","zel_name":"小蓝","zel_avatar_url":""}])";
} // namespace

class TstZelSimAttendeePanel : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

private slots:
    // Qt Test runs this before every test function and every data row, so changes to roles,
    // cameras or invitees do not carry over. If a check fails here, the test itself is not run.
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        ZelSim::setSilent(QStringLiteral("ZelSim::upgradeCheckRequest"));
        QVERIFY(ZelSim::loadScenario(kScenario));
    }
    // Ends the old user data before the next init() makes its own. Assigning over it in init()
    // would build the new object first, and the two would overlap.
    void cleanup() { m_data.reset(); }

    void creatorIsTheRoomOwner_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("customerId");
        QTest::addColumn<QString>("userId");
        QTest::newRow("own room") << "100" << 501 << "u1";
        // The scenario gives u9 no customerId, so 30003 comes from the simulation, while 501 is
        // written in Amy's account.
        QTest::newRow("another's room") << "200" << 30003 << "u9";
    }
    void creatorIsTheRoomOwner()
    {
        QFETCH(QString, number);
        QFETCH(int, customerId);
        QFETCH(QString, userId);
        // Before any join the creator's number is 0, which proves that the value checked below
        // arrives with the room.
        QCOMPARE(CZelSignalHelper::GetInstance()->GetCreaterInfo().customer_id, 0);
        QVERIFY(SimSession::logInAndJoin(number.toLatin1().constData()));
        const CCustomerInfo creator = CZelSignalHelper::GetInstance()->GetCreaterInfo();
        QCOMPARE(creator.customer_id, customerId);
        QCOMPARE(QString::fromStdString(creator.device_id), userId);
    }

    // Closing reaches the other members but hosts and administrators; opening asks them.
    void everybodysCamera()
    {
        QVERIFY(SimSession::logInAndJoin("100"));
        CZelSignalHelper* s = CZelSignalHelper::GetInstance();
        QCOMPARE(s->OpenAllCamera(false), 0);
        QVERIFY(ZelSim::settle());
        ZelSim::Meeting m = ZelSim::meeting();
        // Dan's camera was open in the scenario, so 0 here is the effect of the call. Eve's stays
        // 1 because of her role 2.
        QCOMPARE(memberOf(m, "u4")->customer.camera_open, 0);
        QCOMPARE(memberOf(m, "u5")->customer.camera_open, 1);
        QCOMPARE(s->OpenAllCamera(true), 0);
        QVERIFY(ZelSim::settle());
        // The meeting is read again because m still holds the state from before the second call.
        m = ZelSim::meeting();
        // Opening is a request: the test expects the asked mark on Cat, whose camera was never
        // open, and on Dan, whose camera was just closed.
        QVERIFY(memberOf(m, "u3")->askedToOpenCamera && memberOf(m, "u4")->askedToOpenCamera);
        QVERIFY(!memberOf(m, "u5")->askedToOpenCamera);
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::OpenAllCamera")), 2);
    }

    void everybodysCameraRefused_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("scripted");
        QTest::addColumn<int>("result");
        // A scripted value of 0 means that nothing is scripted, so the -1 of this row is the
        // simulation's own refusal of an attendee. The other row has the host's rights, and there
        // the scripted 7 must come back unchanged.
        QTest::newRow("an attendee") << "200" << 0 << -1;
        QTest::newRow("scripted failure") << "100" << 7 << 7;
    }
    void everybodysCameraRefused()
    {
        QFETCH(QString, number);
        QFETCH(int, scripted);
        QFETCH(int, result);
        QVERIFY(SimSession::logInAndJoin(number.toLatin1().constData()));
        if (scripted)
            ZelSim::setResult(QStringLiteral("CZelSignalHelper::OpenAllCamera"), scripted);
        QCOMPARE(CZelSignalHelper::GetInstance()->OpenAllCamera(false), result);
        QVERIFY(ZelSim::settle());
        const ZelSim::Meeting m = ZelSim::meeting();
        for (const ZelSim::Member& member : m.members)
            QVERIFY(!member.askedToOpenCamera);
        // Only room 100 has Dan; in room 200 memberOf() would return null. His camera is still 1,
        // so the refused close had no effect.
        if (number == QLatin1String("100"))
            QCOMPARE(memberOf(m, "u4")->customer.camera_open, 1);
    }

    // The creator who handed the host role on takes it back: 2069 with lParam 1.
    void creatorRetrievesTheHostRole()
    {
        MsgRecorder rec;
        std::vector<std::pair<std::string, uintptr_t>> hostChanges;
        rec.onEach = [&hostChanges](const MsgRecorder::Msg& msg) {
            // A w of 0xffff or less is not taken for a pointer to a record.
            if (msg.id != WM_SET_HOST || msg.w <= 0xffff)
                return;
            auto* r = reinterpret_cast<stMsgContent*>(msg.w);
            // The id is copied out first, since the record may not be read after its release.
            hostChanges.emplace_back(r->target.device_id, msg.l);
            ZelReleaseMsgContent(r);
        };
        QVERIFY(SimSession::logInAndJoin("100"));
        CZelSignalHelper* s = CZelSignalHelper::GetInstance();
        // The role has to leave Amy first, or there would be nothing to take back. She drops from
        // role 1 to 3.
        QVERIFY(s->AssignmentHost(customerOf("u3")));
        QVERIFY(ZelSim::settle());
        QCOMPARE(memberOf(ZelSim::meeting(), "u1")->customer.role, 3);
        // Joining and handing the role on may report host changes too. Dropping them makes the
        // single entry below the one from RetrieveHost().
        hostChanges.clear();
        QCOMPARE(s->RetrieveHost(customerOf("u1")), 0);
        QVERIFY(ZelSim::settle());
        QCOMPARE(hostChanges.size(), size_t(1));
        QCOMPARE(hostChanges.front().first, std::string("u1"));
        QCOMPARE(hostChanges.front().second, uintptr_t(1));
        const ZelSim::Meeting m = ZelSim::meeting();
        QCOMPARE(memberOf(m, "u1")->customer.role, 1);
        QCOMPARE(memberOf(m, "u3")->customer.role, 3);
    }

    // Amy neither owns room 200 nor hosts it. The call returns -1 and the roles stay as they were:
    // u9 at 1 and Amy at 3.
    void onlyTheCreatorRetrieves()
    {
        QVERIFY(SimSession::logInAndJoin("200"));
        QCOMPARE(CZelSignalHelper::GetInstance()->RetrieveHost(customerOf("u1")), -1);
        QVERIFY(ZelSim::settle());
        const ZelSim::Meeting m = ZelSim::meeting();
        QCOMPARE(memberOf(m, "u9")->customer.role, 1);
        QCOMPARE(memberOf(m, "u1")->customer.role, 3);
    }

    // Called contacts: the call is answered by the list, the test changes the
    // calls, and a removal is answered by the contact's open id.
    void calledContacts()
    {
        QVERIFY(SimSession::logInAndJoin("100"));
        SDKSignal* sdk = SDKSignal::Get();
        QSignalSpy called(sdk, &SDKSignal::sigZelChatInViteJoinRep);
        QSignalSpy timedOut(sdk, &SDKSignal::sigZelChatCallTimeout);
        QSignalSpy refused(sdk, &SDKSignal::sigZelChatCallReject);
        QSignalSpy joined(sdk, &SDKSignal::sigZelChatJoined);
        QSignalSpy dropped(sdk, &SDKSignal::sigZelChatDelUnjoin);
        CZelSignalHelper* s = CZelSignalHelper::GetInstance();
        s->ZelchatInviteJoin(kTwoContacts);
        QVERIFY(ZelSim::settle());
        // The whole list gets one answer, an array with an entry for each contact. Both contacts
        // start at status 10.
        QCOMPARE(called.count(), 1);
        const QJsonDocument answer = QJsonDocument::fromJson(called.first().first().toString().toUtf8());
        QCOMPARE(answer.array().size(), 2);
        QCOMPARE(answer.array().at(0).toObject().value(QStringLiteral("status")).toInt(), 10);
        QCOMPARE(ZelSim::invitees().size(), size_t(2));

        // State 11 is reported by the timeout signal and 13 by the reject signal, once for the
        // contact concerned.
        QVERIFY(ZelSim::setInviteeCallState("o1", 11));
        QVERIFY(ZelSim::setInviteeCallState("o2", 13));
        QVERIFY(ZelSim::settle());
        QCOMPARE(timedOut.count(), 1);
        QCOMPARE(openIdOf(timedOut.first().first().toString()), QStringLiteral("o1"));
        QCOMPARE(refused.count(), 1);
        // A contact whose call timed out stays in the list with its new status until it is
        // removed.
        QCOMPARE(ZelSim::invitees().front().status, 11);

        s->ZelChatDelUnJoined("o1");
        QVERIFY(ZelSim::settle());
        QCOMPARE(dropped.count(), 1);
        QCOMPARE(openIdOf(dropped.first().first().toString()), QStringLiteral("o1"));
        // State 1 means joined and takes o2 off the list. As o1 was removed above, the list is now
        // empty.
        QVERIFY(ZelSim::setInviteeCallState("o2", 1));
        QVERIFY(ZelSim::settle());
        QCOMPARE(joined.count(), 1);
        QVERIFY(ZelSim::invitees().empty());
    }

    void unknownContactsChangeNothing()
    {
        QVERIFY(SimSession::logInAndJoin("100"));
        QSignalSpy dropped(SDKSignal::Get(), &SDKSignal::sigZelChatDelUnjoin);
        QSignalSpy called(SDKSignal::Get(), &SDKSignal::sigZelChatInViteJoinRep);
        CZelSignalHelper* s = CZelSignalHelper::GetInstance();
        s->ZelchatInviteJoin("not json");
        s->ZelChatDelUnJoined("nobody");
        // Nobody has been called yet, so the id is unknown and the change is refused.
        QVERIFY(!ZelSim::setInviteeCallState("nobody", 11));
        s->ZelchatInviteJoin(kTwoContacts);
        QVERIFY(ZelSim::settle());
        // Here the contact exists but 5 is not an accepted state; the status checked below is
        // still 10.
        QVERIFY(!ZelSim::setInviteeCallState("o1", 5));
        QCOMPARE(dropped.count(), 0);
        // The one answer belongs to kTwoContacts; the text that is not JSON got none.
        QCOMPARE(called.count(), 1);
        QCOMPARE(ZelSim::invitees().front().status, 10);
    }

    // A list of contacts larger than the chat application's data can be is
    // not read: nobody is called and nothing is answered.
    void oversizedContactListCallsNobody()
    {
        QVERIFY(SimSession::logInAndJoin("100"));
        QSignalSpy called(SDKSignal::Get(), &SDKSignal::sigZelChatInViteJoinRep);
        QByteArray list = "[";
        // The size ends the loop, not i, which only makes the ids differ. Entries take 56 to 59
        // bytes, so about 4,460 of them pass 262,144 bytes.
        for (int i = 0; list.size() <= 256 * 1024; ++i)
            list += "{\"zel_open_id\":\"o" + QByteArray::number(i) + "\",\"zel_name\":\"n\",\"zel_avatar_url\":\"\"},";
        // The last entry has no comma and closes the array. The list is therefore valid JSON, and
        // its size is the only reason left for not reading it.
        list += "{\"zel_open_id\":\"last\",\"zel_name\":\"n\",\"zel_avatar_url\":\"\"}]";
        CZelSignalHelper::GetInstance()->ZelchatInviteJoin(list.toStdString());
        QVERIFY(ZelSim::settle());
        QCOMPARE(called.count(), 0);
        QVERIFY(ZelSim::invitees().empty());
    }
};

// The class is declared in a .cpp file, so the moc output has to be included here, after the
// class.
ZEL_TEST_MAIN(TstZelSimAttendeePanel)
#include "tst_zelsim_attendeepanel.moc"
