// Answers of the simulated service to the joins of the meeting controller:
// share codes, later joiners, the clouds of sessions and rooms, and the
// meeting defaults kept by the settings object.
#include "MsgRecorder.h"
#include "TestSupport.h"

namespace {
// Room 100 has a host who is present from the start and a person who comes later; room 500 belongs
// to the private cloud. The accounts differ in the same way, amy without and corp with the private
// flag. Tests compare with these numbers and codes, and cloudsOfSessions also replaces a piece of
// this text.
const char* kScenario = R"({
  "accounts": [ { "account": "amy", "userId": "u1", "nickname": "Amy", "customerId": "501" },
                { "account": "corp", "userId": "u9", "nickname": "Corp", "customerId": "509", "private": true } ],
  "savedAccount": "amy",
  "rooms": [
    { "number": "100", "topic": "open", "owner": "u2", "shareCode": "ABC",
      "attendees": [ { "userId": "u2", "nickname": "Host", "role": 1 },
                     { "userId": "u3", "nickname": "Late", "joinLater": true } ] },
    { "number": "500", "private": true, "shareCode": "PRI" }
  ]
})";
}

class TstZelSimJoins : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

private slots:
    // Loads the scenario anew before each data row, so no row sees the meeting or the login of
    // another.
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        QVERIFY(ZelSim::loadScenario(kScenario));
    }
    void cleanup() { m_data.reset(); }

    void laterJoinersFollowTheJoinAndTheClock()
    {
        MsgRecorder rec;
        // Filled from the callback while message 2079 is being delivered. Reading the settings
        // after settling would not show whether the id was already there at that moment.
        std::string meetingIdAtJoin;
        rec.onEach = [&](const MsgRecorder::Msg& m) {
            if (m.id == 2079)
                meetingIdAtJoin = CGlobal::Instance().m_strCurMeetingID;
        };
        // True only says that the request was sent; the join itself arrives as messages while the
        // service settles.
        QVERIFY(CZelSignalHelper::GetInstance()->EnterMeetingReg("100", "Me", "", 0, 0));
        QVERIFY(ZelSim::settle());
        // The order is part of the check: the join, 2079, comes first and the later person, 2060,
        // last.
        QCOMPARE(rec.ids(), (QVector<int>{2079, 2211, 2232, 2060}));
        // For these messages the parameter carries the address of a structure and not a number, as
        // the levels of the device tests do.
        auto* joined = reinterpret_cast<stMsgContent*>(rec.msgs[0].w);
        QCOMPARE(int(joined->customers.size()), 2);   // the local user and the host, not the late one
        auto* late = reinterpret_cast<stMsgContent*>(rec.msgs[3].w);
        QCOMPARE(late->full_customer.nick_name, std::string("Late"));
        QCOMPARE(late->meeting_id, joined->meeting_id);
        QCOMPARE(meetingIdAtJoin, joined->meeting_id);
    }

    // The number the library holds when it reports a join is the joined
    // room's, also when the client asked by another one: a quick meeting
    // gets a fresh number, a share code stands for its room's number.
    void joinedNumberIsHeldAtTheJoin_data()
    {
        QTest::addColumn<bool>("quickMeeting");
        QTest::newRow("quick meeting") << true;
        QTest::newRow("share code") << false;
    }

    void joinedNumberIsHeldAtTheJoin()
    {
        QFETCH(bool, quickMeeting);
        CZelAccountHelper::GetInstance()->ProcessLogin(0);
        QVERIFY(ZelSim::settle());
        CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
        // Read before the meeting starts, because it is the number a quick meeting is expected to
        // get below.
        const std::string personal = signal->GetUserRoomID();
        QVERIFY(!personal.empty());
        // What the client stored before it asked, which the join replaces.
        CGlobal::Instance().m_strCurRoomID = "ABC";

        MsgRecorder rec;
        std::string numberAtJoin;
        // Takes the number at the moment of the join. The check after settling alone would also
        // pass if the number were replaced too late.
        rec.onEach = [&](const MsgRecorder::Msg& m) {
            if (m.id == 2079)
                numberAtJoin = CGlobal::Instance().m_strCurRoomID;
        };
        if (quickMeeting)
            QVERIFY(signal->SponsorMeetingReg("Amy", "", 0, 0, 0, "", 0, 0, 0, 0, 0, 0, 0, 1));
        else
            QVERIFY(signal->EnterMeetingWithShareCode(QStringLiteral("ABC"), QStringLiteral("Amy")));
        QVERIFY(ZelSim::settle());
        QVERIFY(!rec.msgs.isEmpty());
        QCOMPARE(rec.msgs[0].id, 2079);
        auto* joined = reinterpret_cast<stMsgContent*>(rec.msgs[0].w);
        if (quickMeeting)
            QCOMPARE(joined->meeting_number, personal);   // held in the personal meeting room
        else
            QCOMPARE(joined->meeting_number, std::string("100"));
        // Compared at the join and again at the end, so the number must be right in time and must
        // stay.
        QCOMPARE(numberAtJoin, joined->meeting_number);
        QCOMPARE(CGlobal::Instance().m_strCurRoomID, joined->meeting_number);
    }

    void shareCodeJoin_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("result");
        QTest::addColumn<QVector<int>>("ids");
        QTest::addColumn<QString>("toast");
        // The columns separate two kinds of failure. An unknown code is sent, so the call answers
        // true and a toast follows; a request that is not sent answers false and brings neither
        // message nor toast.
        QTest::newRow("known") << "ABC" << 0 << QVector<int>{2079, 2211, 2232, 2060} << "";
        QTest::newRow("unknown") << "XYZ" << 0 << QVector<int>{} << "共享码无效";
        QTest::newRow("not sent") << "ABC" << 1 << QVector<int>{} << "";
    }

    void shareCodeJoin()
    {
        QFETCH(QString, code);
        QFETCH(int, result);
        QFETCH(QVector<int>, ids);
        QFETCH(QString, toast);
        // Only a nonzero result is forced; the other rows get the answer the simulator works out
        // itself.
        if (result)
            ZelSim::setResult(QStringLiteral("CZelSignalHelper::EnterMeetingWithShareCode"), result);
        MsgRecorder rec;
        // The column holds the library's code, where 0 is success, while the method answers with a
        // bool.
        QCOMPARE(CZelSignalHelper::GetInstance()->EnterMeetingWithShareCode(code, QStringLiteral("Me")), result == 0);
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.ids(), ids);
        QCOMPARE(rec.toasts.size(), toast.isEmpty() ? 0 : 1);
        if (!toast.isEmpty())
            QCOMPARE(rec.toasts[0].text, toast);
        // The call is logged with its arguments also when it was refused or the code was unknown.
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelSignalHelper::EnterMeetingWithShareCode")).args,
                 (QVariantList{code, QStringLiteral("Me")}));
    }

    void cloudsOfRoomsAndCodes()
    {
        CGlobal& g = CGlobal::Instance();
        QVERIFY(!g.IsPrivateRoom(QStringLiteral("100")));
        QVERIFY(g.IsPrivateRoom(QStringLiteral("500")));
        // A room that does not exist counts as not private and is no error; the same goes for the
        // empty share code below.
        QVERIFY(!g.IsPrivateRoom(QStringLiteral("999")));
        QVERIFY(!g.IsPrivateShareCode(QStringLiteral("ABC")));
        QVERIFY(g.IsPrivateShareCode(QStringLiteral("PRI")));
        QVERIFY(!g.IsPrivateShareCode(QString()));
    }

    void cloudsOfSessions()
    {
        CZelAccountHelper* account = CZelAccountHelper::GetInstance();
        // Slot 0 holds the anonymous session and slot 1 the account's. Both read 0 while nobody is
        // logged in.
        QCOMPARE(account->GetSessionCloudType(0), 0);
        QCOMPARE(account->GetSessionCloudType(1), 0);

        // LoginAnonymous takes only the callback and reads the cloud from this member, so it has
        // to be set before the call.
        CGlobal::Instance().m_iAnonymousCloudType = 2;
        bool answered = false;
        // The callback writes to a local by reference, which works because the service is settled
        // before the function ends.
        account->LoginAnonymous([&answered](bool ok) { answered = ok; });
        QVERIFY(ZelSim::settle());
        QVERIFY(answered);
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelAccountHelper::LoginAnonymous")).args, QVariantList{2});
        QCOMPARE(account->GetSessionCloudType(0), 2);

        account->ProcessLogin(0);
        QVERIFY(ZelSim::settle());
        // The account amy has no private flag and gives 1; corp, loaded next, has it and gives 2.
        QCOMPARE(account->GetSessionCloudType(1), 1);
        // Works on a copy of the scenario. The searched text must match the constant to the last
        // space, otherwise nothing is replaced, amy logs in again and the final check sees 1.
        QVERIFY(ZelSim::loadScenario(QByteArray(kScenario).replace("\"savedAccount\": \"amy\"",
                                                                   "\"savedAccount\": \"corp\"")));
        account->ProcessLogin(0);
        QVERIFY(ZelSim::settle());
        QCOMPARE(account->GetSessionCloudType(1), 2);
    }

    void meetingDefaultsSurviveARestart()
    {
        CGlobal& g = CGlobal::Instance();
        // The defaults are checked first, so the values found after the reset cannot be mistaken
        // for them.
        QVERIFY(!g.IsEnableMeetingMinutes());
        QCOMPARE(g.GetLocalMeetingMute(), 0);
        g.SetEnableMeetingMinutes(true);
        g.SetLocalMeetingMute(2);
        // Index 2 is still accepted and index 3 is not; the refused 9 must not turn up after the
        // restart, where index 3 reads 0.
        g.SetMeetingRemind(2, 7);
        g.SetMeetingRemind(3, 9);   // out of range: ignored
        g.SetDoubleScreenMode(true);
        ZelSim::reset();
        CGlobal& again = CGlobal::Instance();
        QVERIFY(again.IsEnableMeetingMinutes());
        QCOMPARE(again.GetLocalMeetingMute(), 2);
        QCOMPARE(again.GetMeetingRemind(2), 7);
        QCOMPARE(again.GetMeetingRemind(3), 0);
        QVERIFY(!again.IsDoubleScreenMode());   // until it is loaded
        // This setting differs from the others: it is stored, but a new instance shows it only
        // after this call.
        again.LoadLocalDoubleScreenMode();
        QVERIFY(again.IsDoubleScreenMode());
    }

    void newScenarioFieldsAreChecked_data()
    {
        QTest::addColumn<QByteArray>("json");
        // In each row one field has the wrong type and the rest is well formed, so the refusal can
        // only come from that field.
        QTest::newRow("share code not a string") << QByteArray(R"({"rooms":[{"number":"1","shareCode":5}]})");
        QTest::newRow("joinLater not a bool")
            << QByteArray(R"({"rooms":[{"number":"1","attendees":[{"userId":"a","joinLater":"yes"}]}]})");
        // The number 1 is not taken as true; the field has to be a JSON bool.
        QTest::newRow("private account not a bool")
            << QByteArray(R"({"accounts":[{"account":"a","userId":"u","private":1}]})");
    }

    void newScenarioFieldsAreChecked()
    {
        QFETCH(QByteArray, json);
        QString error;
        QVERIFY(!ZelSim::loadScenario(json, &error));
        // The refusal must come with a text, so that the writer of a scenario learns the reason.
        QVERIFY(!error.isEmpty());
    }

    void chatStartDataCarriesTheChoices()
    {
        CGlobal& g = CGlobal::Instance();
        // The contacts come as a JSON text inside the start data.
        g.parseZelchatStartData("{\"mic\":1,\"camera\":0,\"scope\":2,\"persons\":\"[{\\\"openId\\\":\\\"o1\\\"}]\"}");
        QCOMPARE(g.m_iChatMicOn, 1);
        QCOMPARE(g.m_iChatCameraOn, 0);
        QCOMPARE(g.m_iChatMeetingScope, 2);
        // One level of escaping is gone: the contacts are stored as the inner JSON text, ready to
        // be parsed again.
        QCOMPARE(g.m_strZelchatPersons, std::string(R"([{"openId":"o1"}])"));
        // Neither a text nor an array is taken as a number. The microphone was 1 before, so the 0
        // below shows that a bad value clears the old choice and does not leave it standing.
        g.parseZelchatStartData(R"({"mic":"on","camera":[1]})");
        QCOMPARE(g.m_iChatMicOn, 0);
        QCOMPARE(g.m_iChatCameraOn, 0);
    }

    void chatDataOfAnotherKindReadsAsEmpty_data()
    {
        QTest::addColumn<bool>("join");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("roomId");
        QTest::addColumn<QString>("pwd");
        QTest::addColumn<QString>("login");
        // An object or an array in place of a text must read as empty and must not be turned into
        // some text.
        QTest::newRow("join objects") << true << QByteArray(R"({"roomid":{"a":1},"pwd":["x"],"login":{}})")
                                      << QString() << QString() << QString();
        // Numbers are accepted and become their plain digits, 123456789 without an exponent; null
        // reads as empty.
        QTest::newRow("join numbers") << true << QByteArray(R"({"roomid":123456789,"pwd":8866,"login":null})")
                                      << QStringLiteral("123456789") << QStringLiteral("8866") << QString();
        // Start data has no room id, so the column stays empty in these rows and is not compared.
        QTest::newRow("start objects") << false << QByteArray(R"({"pwd":{"a":1},"login":[1]})") << QString()
                                       << QString() << QString();
        QTest::newRow("start texts") << false << QByteArray(R"({"pwd":"p1","login":"l1"})") << QString()
                                     << QStringLiteral("p1") << QStringLiteral("l1");
    }

    void chatDataOfAnotherKindReadsAsEmpty()
    {
        QFETCH(bool, join);
        QFETCH(QByteArray, json);
        QFETCH(QString, roomId);
        QFETCH(QString, pwd);
        QFETCH(QString, login);
        CGlobal& g = CGlobal::Instance();
        // Old values are put in first, so a field that the parser skips instead of clearing is
        // caught.
        g.m_strChatRoomID = "old";
        g.m_strChatRoomPwd = "old";
        if (join)
            g.parseZelchatJoinData(json.toStdString());
        else
            g.parseZelchatStartData(json.toStdString());
        if (join)
            QCOMPARE(QString::fromStdString(g.m_strChatRoomID), roomId);
        QCOMPARE(QString::fromStdString(g.m_strChatRoomPwd), pwd);
        // The login data comes from a getter, and both parsers have to set it.
        QCOMPARE(QString::fromStdString(g.getLoginDatas()), login);
    }
};

ZEL_TEST_MAIN(TstZelSimJoins)
#include "tst_zelsim_joins.moc"
