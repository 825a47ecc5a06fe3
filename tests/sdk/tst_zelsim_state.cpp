// Meeting-wide state in the simulated meeting: chat lines with their owner,
// the password set, changed and removed by an operator (with the library's
// had-a-password flag), the meeting ended by an operator or its initiator,
// breakout texts, and the simulated host's answers to the local user's
// applications to speak and to record.
#include "MsgRecorder.h"
#include "SimSession.h"
#include "TestSupport.h"

namespace {
// Amy (u1) is the local user. Room 100 is her own and has no other host, room 200 has u9 as host
// and u5 with role 2, and room 300 needs the password 4321. Tests choose a room by who should be
// there to act or answer.
const char* kScenario = R"({
  "accounts": [ { "account": "amy", "userId": "u1", "nickname": "Amy", "customerId": "501" } ],
  "savedAccount": "amy",
  "rooms": [
    { "number": "100", "topic": "own", "owner": "u1",
      "attendees": [ { "userId": "u3", "nickname": "Cat" } ] },
    { "number": "200", "topic": "other", "owner": "u9",
      "attendees": [ { "userId": "u9", "nickname": "Host", "role": 1 }, { "userId": "u3", "nickname": "Cat" },
                     { "userId": "u5", "nickname": "Eve", "role": 2 } ] },
    { "number": "300", "topic": "locked", "owner": "u9", "password": "4321",
      "attendees": [ { "userId": "u9", "nickname": "Host", "role": 1 } ] }
  ]
})";
} // namespace

// A test joins a room, triggers something, lets the simulator settle and then looks at the
// messages. The recorder's callback turns each message into a Seen, because the records behind
// them are freed on receipt and cannot be read later.
class TstZelSimState : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

    // What a receiver saw of each message; records are read and released.
    struct Seen {
        int id = 0;
        std::string from, to, password, content;
        // The raw message parameters. Where w carried a record, that record is already freed, so
        // the value must not be used as a pointer.
        uintptr_t w = 0, l = 0;
        MeetingChatRecord chat;
        // Tells a chat message that came with a record from one whose w was null; chat is left at
        // its defaults in the second case.
        bool hadRecord = false;
    };
    QVector<Seen> m_seen;

    // Logs in and enters the room with a handler that copies and frees the records. The handler is
    // installed before the login, so records that arrive while joining are freed as well. The list
    // is then emptied, and tests see only what happens after the join.
    void join(const char* number, MsgRecorder& rec)
    {
        rec.onEach = [this](const MsgRecorder::Msg& m) {
            Seen seen;
            seen.id = m.id;
            seen.w = m.w;
            seen.l = m.l;
            if (m.id == WM_CHAT_MESSAGE) {
                // The receiver owns the chat record, so the unique_ptr deletes it once it has been
                // copied. A null w is allowed and leaves nothing to delete.
                std::unique_ptr<MeetingChatRecord> chat(reinterpret_cast<MeetingChatRecord*>(m.w));
                seen.hadRecord = chat != nullptr;
                if (chat)
                    seen.chat = *chat;
            } else if (m.w > 0xffff) {
                // Outside chat, a w above 0xffff (65535) is taken to be a pointer to such a
                // record, and a smaller one a plain number. The 7 in meetingEnds() is kept as it
                // is, for example. A message with a larger plain number would be misread here.
                auto* r = reinterpret_cast<stMsgContent*>(m.w);
                seen.hadRecord = true;
                seen.from = r->customer.device_id;
                seen.to = r->target.device_id;
                seen.password = r->password;
                seen.content = r->content;
                // The strings are copied above because the record may not be touched after this
                // call.
                ZelReleaseMsgContent(r);
            }
            m_seen.append(seen);
        };
        // Wrapping one side in std::string compares the text; two char pointers would compare
        // addresses. Only room 300 gets a password.
        QVERIFY(SimSession::logInAndJoin(number, number == std::string("300") ? "4321" : ""));
        m_seen.clear();
    }
    // Searches from the end, so the latest message with this id wins, and returns nullptr if there
    // is none. The pointer goes into m_seen: the next message or join may invalidate it, so read
    // it before triggering more.
    const Seen* last(int id) const
    {
        for (int i = m_seen.size() - 1; i >= 0; --i)
            if (m_seen[i].id == id)
                return &m_seen[i];
        return nullptr;
    }

private slots:
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        ZelSim::setSilent(QStringLiteral("ZelSim::upgradeCheckRequest"));
        QVERIFY(ZelSim::loadScenario(kScenario));
        m_seen.clear();
    }
    void cleanup() { m_data.reset(); }

    // Covers both forms of a chat message, with a record and without, and that no record is left
    // over once the receiver has freed it.
    void chatLineIsTheReceiversToFree()
    {
        MsgRecorder rec;
        QVERIFY(!ZelSim::postChatMessage(ZelSim::ChatLine{QStringLiteral("hi"), {}, {}, 0}));
        join("200", rec);
        QVERIFY(ZelSim::postChatMessage(ZelSim::ChatLine{QStringLiteral("大家好"), QStringLiteral("u9"),
                                                         QStringLiteral("all"), 1}));
        // Posts the message without a record, so w is null. A receiver has to check for that
        // before reading.
        QVERIFY(ZelSim::postChatMessage(std::nullopt));
        QVERIFY(ZelSim::settle());
        QCOMPARE(m_seen.size(), 2);
        QVERIFY(m_seen[0].hadRecord);
        QCOMPARE(m_seen[0].chat.qstrMessage, QStringLiteral("大家好"));
        QCOMPARE(m_seen[0].chat.qstrSender, QStringLiteral("u9"));
        QCOMPARE(m_seen[0].chat.qstrReceiver, QStringLiteral("all"));
        QCOMPARE(m_seen[0].chat.iKind, 1);
        QCOMPARE(m_seen[1].id, int(WM_CHAT_MESSAGE));
        QVERIFY(!m_seen[1].hadRecord);
        // The first count shows that the handler's delete reached the simulator's bookkeeping, the
        // second that no payload is still waiting for delivery.
        QCOMPARE(ZelSim::livePayloads(QStringLiteral("chatRecord")), 0);
        QCOMPARE(ZelSim::pendingPayloads(), 0);
    }

    // The flag tells what the meeting had before the latest password message.
    void passwordChangesFollowTheLiveMeeting()
    {
        MsgRecorder rec;
        join("200", rec);
        CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
        QVERIFY(!signal->IsMeetingHasPwd());
        // An empty operator stands for the room's host, so the message comes from u9. The flag
        // then goes through four steps: none to 1234 gives false, 1234 to 5678 true, the removal
        // true although the password is now empty, and none to 1111 false again.
        QVERIFY(ZelSim::changePasswordBy("", "1234"));
        QVERIFY(ZelSim::settle());
        const Seen* set = last(WM_SINGAL_MODIFY_MEETING_PWD);
        QVERIFY(set);
        QCOMPARE(set->from, std::string("u9"));
        QCOMPARE(set->password, std::string("1234"));
        QCOMPARE(signal->GetMeetingPwd(), std::string("1234"));
        QVERIFY(!signal->IsMeetingHasPwd());
        QVERIFY(ZelSim::changePasswordBy("u5", "5678"));
        QVERIFY(ZelSim::settle());
        QCOMPARE(last(WM_SINGAL_MODIFY_MEETING_PWD)->from, std::string("u5"));
        QVERIFY(signal->IsMeetingHasPwd());
        QVERIFY(ZelSim::removePasswordBy("u77"));
        QVERIFY(ZelSim::settle());
        const Seen* removed = last(WM_SINGAL_DELETE_MEETING_PWD);
        QVERIFY(removed);
        QCOMPARE(removed->from, std::string("u77"));   // an operator the room cannot place
        QCOMPARE(signal->GetMeetingPwd(), std::string());
        QVERIFY(signal->IsMeetingHasPwd());
        QVERIFY(ZelSim::changePasswordBy("", "1111"));
        QVERIFY(ZelSim::settle());
        QVERIFY(!signal->IsMeetingHasPwd());
    }

    void passwordAtJoinAndWithoutHost()
    {
        MsgRecorder rec;
        QVERIFY(!ZelSim::changePasswordBy("", "1"));   // no meeting
        join("300", rec);
        // Entering a locked room sets the flag by itself, without any password message.
        QVERIFY(CZelSignalHelper::GetInstance()->IsMeetingHasPwd());
        // The leave is settled before the next join, so that room 100 is entered from outside any
        // meeting.
        CZelSignalHelper::GetInstance()->LeaveMeetingReq();
        QVERIFY(ZelSim::settle());
        join("100", rec);
        QVERIFY(!ZelSim::changePasswordBy("", "1"));   // the local user is the only host
        QVERIFY(!ZelSim::removePasswordBy(""));
        // With an operator named, no host is needed: u3 is a plain attendee of room 100 and the
        // change is accepted.
        QVERIFY(ZelSim::changePasswordBy("u3", "1"));
    }

    void meetingEnds()
    {
        MsgRecorder rec;
        // Outside a meeting both calls return false.
        QVERIFY(!ZelSim::endMeetingBy("u9"));
        QVERIFY(!ZelSim::ownerForceClose());
        join("200", rec);
        QVERIFY(ZelSim::endMeetingBy("u9"));
        QVERIFY(ZelSim::ownerForceClose(7));
        QVERIFY(ZelSim::settle());
        QCOMPARE(last(WM_OVER_MEETING_BROADCAST)->from, std::string("u9"));
        const Seen* closed = last(WM_SINGAL_OWNER_FORCE_CLOSE);
        QVERIFY(closed);
        // The number given to ownerForceClose() arrives in w as it is. It is below the handler's
        // pointer limit, so no record is looked for.
        QCOMPARE(closed->w, uintptr_t(7));
    }

    // The column posted is both the return value expected of postBreakout() and whether a message
    // with that id arrives. Id 2226 is the one row that must be refused.
    void breakoutTexts_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("posted");
        QTest::newRow("rights") << 2214 << true;
        QTest::newRow("settings") << 2215 << true;
        QTest::newRow("members") << 2216 << true;
        QTest::newRow("help list") << 2217 << true;
        QTest::newRow("start") << 2225 << true;
        QTest::newRow("end") << 2223 << true;
        QTest::newRow("all-groups chat is no breakout text") << 2226 << false;
    }
    // The text must reach the receiver unchanged as the record's content, and the message id is
    // the very id that was passed in.
    void breakoutTexts()
    {
        QFETCH(int, id);
        QFETCH(bool, posted);
        MsgRecorder rec;
        join("200", rec);
        QCOMPARE(ZelSim::postBreakout(id, R"({"auth":"HOST"})"), posted);
        QVERIFY(ZelSim::settle());
        if (posted)
            QCOMPARE(last(id)->content, std::string(R"({"auth":"HOST"})"));
        else
            QVERIFY(!last(id));
    }

    // The column from holds the expected sender. An empty replier must resolve to u9, the host of
    // room 200; a named one is used as given, even u77, who is not in the room.
    void applicationAnswers_data()
    {
        QTest::addColumn<bool>("record");
        QTest::addColumn<bool>("agree");
        QTest::addColumn<QString>("replier");   // empty: the simulated host
        QTest::addColumn<QString>("from");
        QTest::newRow("speak agreed by the host") << false << true << QString() << "u9";
        QTest::newRow("speak refused by the administrator") << false << false << "u5" << "u5";
        QTest::newRow("record agreed by the host") << true << true << QString() << "u9";
        QTest::newRow("record refused by a stranger") << true << false << "u77" << "u77";
    }
    void applicationAnswers()
    {
        QFETCH(bool, record);
        QFETCH(bool, agree);
        QFETCH(QString, replier);
        QFETCH(QString, from);
        MsgRecorder rec;
        join("200", rec);
        const ZelSim::Application which = record ? ZelSim::Application::Record : ZelSim::Application::Speech;
        // The answer is scripted before the application is made. nullopt leaves the replier to the
        // simulator, while an empty string would be a value of its own, hence the conversion.
        QVERIFY(ZelSim::setApplicationAnswer(which, agree,
                                             replier.isEmpty() ? std::nullopt
                                                               : std::optional<std::string>(replier.toStdString())));
        if (record)
            CZelSignalHelper::GetInstance()->RequestpermissionRecord();
        else
            CZelSignalHelper::GetInstance()->RequestpermissionSpeech();
        QVERIFY(ZelSim::settle());
        const Seen* answer = last(record ? WM_RECORD_IN_MEETING_ANSWER : WM_SPEECH_IN_MEETING_ANSWER);
        QVERIFY(answer);
        QCOMPARE(answer->from, from.toStdString());
        QCOMPARE(answer->to, std::string("u1"));
        // The decision travels in l: 0 for agreed, 1 for refused.
        QCOMPARE(answer->l, uintptr_t(agree ? 0 : 1));
    }

    // Three ways to get no answer: scripting one outside a meeting is refused, room 100 has no
    // host besides the applicant, and in room 200 the request itself is made to fail.
    void noAnswerWithoutHostOrWhenRefused()
    {
        MsgRecorder rec;
        QVERIFY(!ZelSim::setApplicationAnswer(ZelSim::Application::Speech, false));
        join("100", rec);
        CZelSignalHelper::GetInstance()->RequestpermissionSpeech();
        QVERIFY(ZelSim::settle());
        QVERIFY(!last(WM_SPEECH_IN_MEETING_ANSWER));
        CZelSignalHelper::GetInstance()->LeaveMeetingReq();
        join("200", rec);
        // The host u9 is present and could answer, so the scripted 1 is what stops the answer. The
        // failed request is journalled all the same.
        ZelSim::setResult(QStringLiteral("CZelSignalHelper::RequestpermissionRecord"), 1);
        CZelSignalHelper::GetInstance()->RequestpermissionRecord();
        QVERIFY(ZelSim::settle());
        QVERIFY(!last(WM_RECORD_IN_MEETING_ANSWER));
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::RequestpermissionRecord")), 1);
    }
};

ZEL_TEST_MAIN(TstZelSimState)
#include "tst_zelsim_state.moc"
