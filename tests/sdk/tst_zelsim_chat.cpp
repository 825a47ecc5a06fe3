// The in-meeting chat of the simulated meeting: what the local user sends
// reaches the members it is for, who may answer; members send chat texts of
// any content and messages to all breakout groups.
#include "MsgRecorder.h"
#include "SimSession.h"
#include "TestSupport.h"

#include "ZelAccountHelper.h"
#include "ZelSimChat.h"

#include <QSemaphore>

#include <atomic>

namespace {
// The room holds u9 and u3, and the local user u1 joins it, so the meeting has three members and a
// text to everybody has two receivers. Just u3 has an entry in chatReplies; u9 stays silent, which
// lets the tests tell "got the text" from "answered it".
const char* kChatScenario = R"({
  "accounts": [ { "account": "amy", "userId": "u1", "nickname": "Amy", "customerId": "501" } ],
  "savedAccount": "amy",
  "rooms": [
    { "number": "200", "topic": "other", "owner": "u9",
      "attendees": [ { "userId": "u9", "nickname": "Host", "role": 1 }, { "userId": "u3", "nickname": "Cat" } ] }
  ],
  "chatReplies": [ { "userId": "u3", "text": "收到", "afterMs": 20 } ]
})";

// Gives the raw UTF-8 JSON bytes of a chat text, which travels as Base64.
QByteArray decoded(const QString& base64) { return QByteArray::fromBase64(base64.toLatin1()); }
} // namespace

// Each test starts from new user data and a freshly loaded scenario, then builds its own
// MsgRecorder and passes it to join(). From there the recorder's handler fills m_chats and
// m_allGroups while settle() runs the event loop, so results may be checked only after settle().
class TstZelSimChat : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    // Copies of the received records, in arrival order; the records themselves are freed in the
    // handler.
    QVector<MeetingChatRecord> m_chats;
    QVector<QString> m_allGroups;   // the contents of 2226 records

    // The handler is installed before the login because messages posted during login and joining
    // can already carry records that have to be released. It captures this, and rec belongs to the
    // calling test, which keeps it alive through its settle() calls.
    void join(MsgRecorder& rec)
    {
        rec.onEach = [this](const MsgRecorder::Msg& m) {
            if (m.id == WM_CHAT_MESSAGE) {
                // The receiver owns the chat record: the unique_ptr deletes it after the copy,
                // also when nothing is appended. The check for zero live "chatRecord" payloads
                // depends on this.
                std::unique_ptr<MeetingChatRecord> chat(reinterpret_cast<MeetingChatRecord*>(m.w));
                if (chat)
                    m_chats.append(*chat);
            } else if (m.w > 0xffff) {
                // Values up to 0xffff are treated as plain numbers; a larger one is taken as a
                // pointer to a record that this handler must release.
                auto* r = reinterpret_cast<stMsgContent*>(m.w);
                // Sender and content are joined into one string, such as "u3|{...}", so that a
                // test can compare both at once.
                if (m.id == WM_DISCUSS_ALL_CHAT)
                    m_allGroups.append(QString::fromStdString(r->customer.device_id) + QLatin1Char('|')
                                       + QString::fromStdString(r->content));
                // Must come after the strings are copied out, since r may not be used once it is
                // released.
                ZelReleaseMsgContent(r);
            }
        };
        QVERIFY(SimSession::logInAndJoin("200", ""));
        // Whatever arrived while joining is dropped, so the counts in the tests cover just what
        // they cause themselves.
        m_chats.clear();
        m_allGroups.clear();
    }

private slots:
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        ZelSim::setSilent(QStringLiteral("ZelSim::upgradeCheckRequest"));
        QVERIFY(ZelSim::loadScenario(kChatScenario));
    }
    void cleanup() { m_data.reset(); }

    // To everybody: every other member gets it; the scenario's member answers privately.
    void sentToEverybodyReachesAllAndIsAnswered()
    {
        MsgRecorder rec;
        join(rec);
        // Type 2 with receiver "0" is a text to everybody; a private text has type 1 and a user id
        // as its receiver.
        const QByteArray text = ZelSim::chatText(QStringLiteral("大家好"), 2, "u1", "0");
        rtc()->SendMessage(text.constData(), "0", true);
        QVERIFY(ZelSim::settle());
        const ZelSim::Call call = ZelSim::lastCall(QStringLiteral("CZelRTCHelper::SendMessage"));
        // The call is given Base64 but the journal holds the decoded JSON, so the sent text is
        // decoded before the comparison.
        QCOMPARE(call.args.value(0).toString().toUtf8(), decoded(QString::fromLatin1(text)));
        QCOMPARE(call.args.value(1).toString(), QStringLiteral("0"));
        QCOMPARE(call.args.value(2).toBool(), true);
        const std::vector<ZelSim::ChatDelivery> got = ZelSim::chatDeliveries();
        // Three members less the sender u1 leave two deliveries, in the order of the scenario's
        // attendees: u9, then u3.
        QCOMPARE(got.size(), size_t(2));
        QCOMPARE(got[0].to, std::string("u9"));
        QCOMPARE(got[1].to, std::string("u3"));
        QCOMPARE(got[1].message, QStringLiteral("大家好"));
        QCOMPARE(got[1].type, 2);
        // The answer: 2190 from u3 to the local user, a private chat text.
        QCOMPARE(m_chats.size(), 1);
        // Two members got the text but one record came back, because only u3 has a reply. settle()
        // also waited out its delay of 20 ms.
        QCOMPARE(m_chats[0].qstrSender, QStringLiteral("u3"));
        QCOMPARE(m_chats[0].qstrReceiver, QStringLiteral("u1"));
        const QByteArray json = decoded(m_chats[0].qstrMessage);
        QVERIFY(json.contains("\"message\":\"收到\""));
        QVERIFY(json.contains("\"type\":1"));
        QCOMPARE(ZelSim::livePayloads(QStringLiteral("chatRecord")), 0);
    }

    void privateReachesOneMember_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("reached");
        // u9 is an attendee, so one delivery is expected; u77 is in no attendee list, so the call
        // is journalled as sent to nobody. Neither has a reply in the scenario, so m_chats stays
        // empty in both rows.
        QTest::newRow("a member") << "u9" << 1;
        QTest::newRow("nobody of the meeting") << "u77" << 0;
    }
    void privateReachesOneMember()
    {
        QFETCH(QString, to);
        QFETCH(int, reached);
        MsgRecorder rec;
        join(rec);
        // The receiver is given twice, inside the encoded text and as the argument of SendMessage,
        // and both name the same user.
        const QByteArray text = ZelSim::chatText(QStringLiteral("悄悄话"), 1, "u1", to.toStdString());
        rtc()->SendMessage(text.constData(), to.toUtf8().constData(), false);
        QVERIFY(ZelSim::settle());
        QCOMPARE(int(ZelSim::chatDeliveries().size()), reached);
        QVERIFY(m_chats.isEmpty());   // u9 has no answer
    }

    // A scripted result refuses: nobody gets it.
    void refusedSendReachesNobody()
    {
        MsgRecorder rec;
        join(rec);
        // A result other than the normal one is forced for SendMessage; the same call without it
        // reaches two members in the tests above.
        ZelSim::setResult(QStringLiteral("CZelRTCHelper::SendMessage"), 1);
        rtc()->SendMessage(ZelSim::chatText(QStringLiteral("x"), 2).constData(), "0", true);
        QVERIFY(ZelSim::settle());
        QVERIFY(ZelSim::chatDeliveries().empty());
        // cleanup() in this class resets just the user data, so the test that set a switch clears
        // it itself.
        ZelSim::clearSwitches();
    }

    // Text that is no Base64 is journalled as given.
    void noBase64IsJournalledAsGiven()
    {
        MsgRecorder rec;
        join(rec);
        rtc()->SendMessage("not base64 {", "0", true);
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelRTCHelper::SendMessage")).args.value(0).toString(),
                 QStringLiteral("not base64 {"));
        // The text is still handed to both other members; having no JSON to read a message from,
        // each delivery carries an empty one.
        QCOMPARE(ZelSim::chatDeliveries().size(), size_t(2));
        QVERIFY(ZelSim::chatDeliveries()[0].message.isEmpty());
    }

    // The logging aid takes the text, journals it and leaves it as it was.
    void dumpJsonLeavesTheText()
    {
        std::string json = R"({"message":"你好","type":2})";
        // The text is passed as an lvalue and compared afterwards, which shows that the call does
        // not change it. The journal lists the arguments in another order than the call: name,
        // flag, then text.
        CZelAccountHelper::GetInstance()->DumpJson(json, "SetReceivedMessage", false);
        QCOMPARE(json, std::string(R"({"message":"你好","type":2})"));
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelAccountHelper::DumpJson")).args,
                 (QVariantList{QStringLiteral("SetReceivedMessage"), false,
                               QStringLiteral(R"({"message":"你好","type":2})")}));
    }

    // Members send anything; outside a meeting nothing is posted.
    void membersSendAnyText()
    {
        // No meeting has been joined yet, so the call reports false and posts nothing.
        QVERIFY(!ZelSim::chatFrom("u3", "x"));
        MsgRecorder rec;
        join(rec);
        // The text is passed on unchanged though it is not valid Base64, and without a third
        // argument the receiver is the local user u1.
        QVERIFY(ZelSim::chatFrom("u3", "%%junk%%"));
        // Neither end is checked: u404 is not a member and the receiver u9 is not the local user,
        // yet the record arrives with both ids as given.
        QVERIFY(ZelSim::chatFrom("u404", QByteArray("{\"message\":1}").toBase64(), "u9"));
        // With true the text goes to everybody, which shows below as receiver "0" and type 2.
        QVERIFY(ZelSim::sayFrom("u9", QStringLiteral("全体"), true));
        QVERIFY(ZelSim::settle());
        QCOMPARE(m_chats.size(), 3);
        QCOMPARE(m_chats[0].qstrMessage, QStringLiteral("%%junk%%"));
        QCOMPARE(m_chats[0].qstrReceiver, QStringLiteral("u1"));
        QCOMPARE(m_chats[1].qstrSender, QStringLiteral("u404"));
        QCOMPARE(m_chats[1].qstrReceiver, QStringLiteral("u9"));
        QCOMPARE(m_chats[2].qstrReceiver, QStringLiteral("0"));
        QVERIFY(decoded(m_chats[2].qstrMessage).contains("\"type\":2"));
    }

    // The content is JSON whose "msg" is "enc:" followed by the Base64 of the UTF-8 text, and
    // whose "u_n" is the sender's nickname from the scenario, "Cat" for u3. Before joining, the
    // call is refused.
    void allGroupsMessage()
    {
        QVERIFY(!ZelSim::allGroupsSayFrom("u3", QStringLiteral("x")));
        MsgRecorder rec;
        join(rec);
        QVERIFY(ZelSim::allGroupsSayFrom("u3", QStringLiteral("各组好")));
        QVERIFY(ZelSim::settle());
        QCOMPARE(m_allGroups.size(), 1);
        const QString expected = QStringLiteral("u3|{\"msg\":\"enc:%1\",\"u_n\":\"Cat\"}")
                                     .arg(QString::fromLatin1(QStringLiteral("各组好").toUtf8().toBase64()));
        QCOMPARE(m_allGroups[0], expected);
        // Zero holds because the handler from join() releases each record it receives.
        QCOMPARE(ZelSim::liveRecords(), 0);
    }

    // A member's message to all groups is encoded and handed over with the
    // service's state let go: the client reads the meeting meanwhile (a long
    // message held the client's timers for seconds).
    void allGroupsMessageLeavesTheStateReadable()
    {
        // Two semaphores force the overlap. The posting thread signals that it is inside PostMsg
        // and then blocks; the test thread reads the meeting and lets it go on. If the state were
        // locked while posting, meeting() would block, the wait of 30 s would run out and
        // readWhilePosting would stay false.
        MsgRecorder rec;
        join(rec);
        QSemaphore posting;
        QSemaphore read;
        std::atomic<bool> readWhilePosting{false};
        // Declared after the semaphores and the flag, so it is destroyed first and its connection
        // ends before the variables the lambda captures by reference are gone.
        QObject witness;
        // The direct connection runs the lambda in the library's emitting thread. A queued one
        // would run in the test's own thread and could not hold up the posting.
        connect(
            CZelSignalListener::GetInstance(), &CZelSignalListener::PostMsg, &witness,
            [&](int id, uintptr_t, uintptr_t) {
                if (id != WM_DISCUSS_ALL_CHAT)
                    return;
                posting.release();
                readWhilePosting = read.tryAcquire(1, 30000);   // only a hang reaches the limit
            },
            Qt::DirectConnection);
        QVERIFY(ZelSim::allGroupsSayFrom("u3", QStringLiteral("各组好")));
        // This limit is longer than the 30 s of the other side, and a plain wait is enough because
        // the direct slot needs no event loop in this thread.
        QVERIFY(posting.tryAcquire(1, 60000));
        QCOMPARE(ZelSim::meeting().members.size(), size_t(3));
        read.release();
        QVERIFY(ZelSim::settle());
        QVERIFY(readWhilePosting);
        QCOMPARE(m_allGroups.size(), 1);
    }

    void repliesAreSetAndRemoved()
    {
        MsgRecorder rec;
        join(rec);
        // Both members still get the text, but now u3 has no reply and u9 has one, so the single
        // answer comes from u9 instead of u3.
        ZelSim::setChatReply("u3", std::nullopt);
        ZelSim::setChatReply("u9", QStringLiteral("好的"));
        rtc()->SendMessage(ZelSim::chatText(QStringLiteral("x"), 2).constData(), "0", true);
        QVERIFY(ZelSim::settle());
        QCOMPARE(m_chats.size(), 1);
        QCOMPARE(m_chats[0].qstrSender, QStringLiteral("u9"));
    }

    // Each row breaks one rule of the section: its type, its known fields, the required userId,
    // and a delay that is not negative.
    void scenarioSectionIsChecked_data()
    {
        QTest::addColumn<QByteArray>("section");
        QTest::newRow("not an array") << QByteArray(R"("chatReplies": {})");
        QTest::newRow("unknown field") << QByteArray(R"("chatReplies": [ { "userId": "u3", "mood": 1 } ])");
        QTest::newRow("no user") << QByteArray(R"("chatReplies": [ { "text": "a" } ])");
        QTest::newRow("negative delay") << QByteArray(R"("chatReplies": [ { "userId": "u3", "afterMs": -1 } ])");
    }
    void scenarioSectionIsChecked()
    {
        QFETCH(QByteArray, section);
        QString error;
        // The braces make the row a complete scenario with no other section, so the refusal can
        // come only from chatReplies; the error text has to name it.
        QVERIFY(!ZelSim::loadScenario("{" + section + "}", &error));
        QVERIFY2(error.contains(QStringLiteral("chatReplies")), qPrintable(error));
    }

private:
    // The library's helper, made as the client makes it.
    static CZelRTCHelper* rtc()
    {
        // The result of new is not stored here because the constructor sets s_pRtcHelper. Later
        // calls, also from other tests, find that same helper.
        if (!CZelRTCHelper::s_pRtcHelper)
            new CZelRTCHelper;   // registers itself
        return CZelRTCHelper::s_pRtcHelper;
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its generated .moc has to be included here.
ZEL_TEST_MAIN(TstZelSimChat)
#include "tst_zelsim_chat.moc"
