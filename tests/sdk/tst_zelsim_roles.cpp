// Roles in the simulated meeting: each request of a host is answered by its
// broadcast to every attendee, requests without the right are refused, and
// the test controls let a simulated host act on the local user and attendees
// apply or raise hands.
#include "MsgRecorder.h"
#include "SimSession.h"
#include "TestSupport.h"

namespace {
// Amy is u1. She owns room 100 and so holds the host's rights there, while room 200 belongs to u9,
// who sits in it with role 1 and leaves her a plain attendee. Tests choose their rights by the
// room number they join.
const char* kScenario = R"({
  "accounts": [ { "account": "amy", "userId": "u1", "nickname": "Amy", "customerId": "501" } ],
  "savedAccount": "amy",
  "rooms": [
    { "number": "100", "topic": "own", "owner": "u1",
      "attendees": [ { "userId": "u3", "nickname": "Cat", "mic": true }, { "userId": "u4", "nickname": "Dan" } ] },
    { "number": "200", "topic": "other", "owner": "u9",
      "attendees": [ { "userId": "u9", "nickname": "Host", "role": 1 }, { "userId": "u3", "nickname": "Cat" } ] }
  ]
})";

// Gives a copy of the record, or an empty one when the user is not in the current meeting.
CCustomerInfo customerOf(const std::string& userId)
{
    for (const ZelSim::Member& m : ZelSim::meeting().members)
        if (m.customer.device_id == userId)
            return m.customer;
    return {};
}

// The result points into m, or is null when the user is absent. Keep the meeting in a local, or
// use the result within the same expression, as the pointer must not outlive it.
const ZelSim::Member* memberOf(const ZelSim::Meeting& m, const std::string& userId)
{
    for (const ZelSim::Member& member : m.members)
        if (member.customer.device_id == userId)
            return &member;
    return nullptr;
}
} // namespace

// The tests share one course: join a room, make a request, let settle() deliver what was posted,
// then look in m_seen for the messages and in ZelSim::meeting() for the changed state.
class TstZelSimRoles : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

    // Records are kept until read, then released.
    struct Seen {
        // id and l are the message's own values. The fields between them come from its record, and
        // stay empty or false for a message without one.
        int id;
        std::string from, to, code, request, nick;
        bool flag;
        uintptr_t l;
    };
    QVector<Seen> m_seen;

    // The handler goes in before the join, so that records arriving during it are released too. It
    // refers to this object's m_seen, and what the join itself posted is dropped at the end, so a
    // test starts with an empty list.
    void join(const char* number, MsgRecorder& rec)
    {
        m_seen.clear();
        rec.onEach = [this](const MsgRecorder::Msg& m) {
            // A message's w is either a small number or the address of a record; anything above
            // 0xffff is taken as an address.
            if (m.w > 0xffff) {
                auto* r = reinterpret_cast<stMsgContent*>(m.w);
                // The strings are copied out here because the record is released right after.
                m_seen.append({m.id, r->customer.device_id, r->target.device_id, r->apply_code, r->request_id,
                               r->nick_name, r->flag, m.l});
                ZelReleaseMsgContent(r);
            } else {
                m_seen.append({m.id, {}, {}, {}, {}, {}, false, m.l});
            }
        };
        QVERIFY(SimSession::logInAndJoin(number));
        m_seen.clear();
    }
    // Searches from the newest message back and gives null if none has this id. The pointer goes
    // into m_seen, so copy what is needed before more messages arrive or the list is cleared.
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
    }
    void cleanup() { m_data.reset(); }

    void hostRequestsAreBroadcast_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("id");
        // The first value picks the case in the test's switch, the second is the broadcast
        // expected for it: row "mute" runs case 5, MuteCustomer, and waits for
        // WM_OPEN_USER_MIC_BROADCAST. The int casts match the column type, which QTest checks.
        QTest::newRow("host") << 0 << int(WM_SET_HOST);
        QTest::newRow("administrator") << 1 << int(WM_SET_ADMIN);
        QTest::newRow("guest") << 2 << int(WM_SET_GUEST);
        QTest::newRow("audience") << 3 << int(WM_REMOVE_GUEST);
        QTest::newRow("removal") << 4 << int(WM_KICKOUT_BROADCAST);
        QTest::newRow("mute") << 5 << int(WM_OPEN_USER_MIC_BROADCAST);
        QTest::newRow("hand") << 6 << int(WM_PUT_DOWN_HANDS_BROADCAST);
    }
    void hostRequestsAreBroadcast()
    {
        QFETCH(int, which);
        QFETCH(int, id);
        MsgRecorder rec;
        join("100", rec);
        CZelSignalHelper* s = CZelSignalHelper::GetInstance();
        const CCustomerInfo cat = customerOf("u3");
        bool sent = false;
        switch (which) {
        case 0: sent = s->AssignmentHost(cat); break;
        case 1: sent = s->AssignmentAdmin(cat); break;
        case 2: sent = s->NameGuest(cat); break;
        case 3: sent = s->RemoveGuest(cat); break;
        case 4: sent = s->Kickout(cat); break;
        // Here true means muted: u3 starts with the microphone on in the scenario, and the check
        // below expects mic_open 0.
        case 5: sent = s->MuteCustomer(cat, true); break;
        default: sent = s->LayDownOtherHand(cat); break;
        }
        // This shows only that the request was accepted; the broadcast is looked for after
        // settle().
        QVERIFY(sent);
        QVERIFY(ZelSim::settle());
        const Seen* seen = last(id);
        QVERIFY(seen);
        QCOMPARE(seen->from, std::string("u1"));
        QCOMPARE(seen->to, std::string("u3"));
        const ZelSim::Meeting m = ZelSim::meeting();
        if (id == WM_SET_HOST) {
            // The host's role moves rather than being shared: u3 gets 1 and the former host u1
            // falls to 3.
            QCOMPARE(memberOf(m, "u3")->customer.role, 1);
            QCOMPARE(memberOf(m, "u1")->customer.role, 3);
        } else if (id == WM_KICKOUT_BROADCAST) {
            QVERIFY(!memberOf(m, "u3"));
        } else if (id == WM_OPEN_USER_MIC_BROADCAST) {
            QCOMPARE(memberOf(m, "u3")->customer.mic_open, 0);
        }
    }

    void requestsWithoutTheRightAreRefused()
    {
        MsgRecorder rec;
        join("200", rec);
        CZelSignalHelper* s = CZelSignalHelper::GetInstance();
        const CCustomerInfo cat = customerOf("u3");
        QVERIFY(!s->AssignmentHost(cat));
        QVERIFY(!s->AssignmentAdmin(cat));
        QVERIFY(!s->NameGuest(cat));
        QVERIFY(!s->Kickout(cat));
        QVERIFY(!s->CanMuteAll());
        QVERIFY(!s->OpenAllMuteMeeting(true));
        QVERIFY(!s->ApplyCustPrivilege("req-1"));
        // This request returns nothing, so its refusal shows only in m_seen staying empty.
        s->ModifyOtherNickName(cat, "X");
        QVERIFY(ZelSim::settle());
        QVERIFY(m_seen.isEmpty());
        // A refused request is still journalled.
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::AssignmentHost")), 1);
        QVERIFY(memberOf(ZelSim::meeting(), "u3"));
    }

    void muteAllAndItsCancel()
    {
        MsgRecorder rec;
        join("100", rec);
        CZelSignalHelper* s = CZelSignalHelper::GetInstance();
        QVERIFY(s->OpenAllMuteMeeting(false));
        // The audio calls answer 0 where their partners answer true, and each of the two posts a
        // message of its own.
        QCOMPARE(s->CloseAudioMuteMeeting(), 0);
        QVERIFY(ZelSim::settle());
        QVERIFY(last(WM_CLOSE_ALL_USER_MIC));
        QVERIFY(last(WM_SINGAL_CLOSE_MEETING_AUDIO_MUTE));
        QCOMPARE(memberOf(ZelSim::meeting(), "u3")->customer.mic_open, 0);
        QCOMPARE(s->GetAllowSelfUnmute(), 0);
        QVERIFY(s->CloseAllMuteMeeting());
        QCOMPARE(s->OpenAudioMuteMeeting(), 0);
        QVERIFY(ZelSim::settle());
        QVERIFY(last(WM_OPEN_ALL_USER_MIC));
        QCOMPARE(s->GetAllowSelfUnmute(), 1);
    }

    void applicationsAndTheirAnswers()
    {
        MsgRecorder rec;
        join("100", rec);
        QVERIFY(ZelSim::applyFor("u3", "040400"));
        QVERIFY(ZelSim::settle());
        const Seen* apply = last(WM_PRIVILEGE_APPLY);
        QVERIFY(apply);
        QCOMPARE(apply->code, std::string("040400"));
        QVERIFY(!apply->request.empty());
        // Copied, since apply points into m_seen, which the next messages may move and the clear
        // below empties.
        const std::string requestId = apply->request;
        // The answer names the application by its request id, not by its applicant.
        QVERIFY(CZelSignalHelper::GetInstance()->RefuseCustPrivilege("u3"));
        QVERIFY(ZelSim::settle());
        // The refusal above returned true although "u3" matches no application, so only the
        // missing broadcast tells that nothing was settled.
        QVERIFY(!last(WM_PRIVILEGE_BROADCAST));
        QVERIFY(CZelSignalHelper::GetInstance()->RefuseCustPrivilege(requestId));
        QVERIFY(ZelSim::settle());
        const Seen* answer = last(WM_PRIVILEGE_BROADCAST);
        QVERIFY(answer);
        QCOMPARE(answer->to, std::string("u3"));
        QCOMPARE(answer->code, std::string("040400"));
        QVERIFY(!answer->flag);
        // Settled once: a second answer finds nothing to settle.
        m_seen.clear();
        QVERIFY(CZelSignalHelper::GetInstance()->ApplyCustPrivilege(requestId));
        QVERIFY(ZelSim::settle());
        // Relies on the clear above: last() would otherwise still find the broadcast of the first
        // answer.
        QVERIFY(!last(WM_PRIVILEGE_BROADCAST));
        QVERIFY(ZelSim::answerHostRequest("u4", WM_OPEN_MIC_APPLY, 0));
        QVERIFY(ZelSim::settle());
        // The answer given to answerHostRequest, 0 here, arrives as the message's l.
        QCOMPARE(last(WM_OPEN_MIC_APPLY)->l, uintptr_t(0));
    }

    // Attendees' applications reach only hosts and administrators.
    void applicationsNotForAttendees()
    {
        MsgRecorder rec;
        join("200", rec);
        // The local user has no host's rights in room 200, so the application is turned down at
        // once. A raised hand is different: its broadcast arrives here as well.
        QVERIFY(!ZelSim::applyFor("u3", "040400"));
        QVERIFY(ZelSim::raiseHand("u3", true));
        QVERIFY(ZelSim::settle());
        QVERIFY(!last(WM_PRIVILEGE_APPLY));
        QCOMPARE(last(WM_HANDS_UP_BROADCAST)->from, std::string("u3"));
        QVERIFY(memberOf(ZelSim::meeting(), "u3")->hand);
    }

    void simulatedHostActsOnTheLocalUser_data()
    {
        QTest::addColumn<int>("id");
        // Each message id becomes a row named by its number, so a failure shows which one broke.
        for (int id : {2071, 2072, 2092, 2093, 2094, 2095, 2096, 2097, 2098, 2099, 2106, 2107, 2108, 2109, 2136, 2173})
            QTest::addRow("%d", id) << id;
    }
    void simulatedHostActsOnTheLocalUser()
    {
        QFETCH(int, id);
        MsgRecorder rec;
        join("200", rec);
        QVERIFY(ZelSim::hostActsOnLocal(id, true));
        QVERIFY(ZelSim::settle());
        const Seen* seen = last(id);
        QVERIFY(seen);
        QCOMPARE(seen->from, std::string("u9"));
        QCOMPARE(seen->to, std::string("u1"));
        // An invitation to speak must also bring a request id; the other ids are checked for
        // sender and target alone.
        if (id == WM_INVITE_SPEAK)
            QVERIFY(!seen->request.empty());
    }

    void noSimulatedHostInOwnRoom()
    {
        MsgRecorder rec;
        join("100", rec);
        // In room 100 the local user is the host, so there is nobody to play one and both controls
        // return false.
        QVERIFY(!ZelSim::hostActsOnLocal(WM_OPEN_USER_MIC_BROADCAST));
        QVERIFY(!ZelSim::answerCameraApplication(true));
    }

    void renamesAreBroadcast()
    {
        MsgRecorder rec;
        join("100", rec);
        CZelSignalHelper* s = CZelSignalHelper::GetInstance();
        s->ModifyOtherNickName(customerOf("u3"), "Kat");
        // 501 is Amy's own customerId from the scenario. Her rename comes second, from u1 and with
        // flag set.
        s->ModifyNicknameInMeet(501, "Amelia");
        QVERIFY(ZelSim::settle());
        // Exactly one message for each rename, in the order of the calls, which the indexes below
        // rely on.
        QCOMPARE(m_seen.size(), 2);
        QCOMPARE(m_seen[0].nick, std::string("Kat"));
        QCOMPARE(m_seen[1].from, std::string("u1"));
        QVERIFY(m_seen[1].flag);
        QCOMPARE(memberOf(ZelSim::meeting(), "u3")->customer.nick_name, std::string("Kat"));
    }
};

ZEL_TEST_MAIN(TstZelSimRoles)
#include "tst_zelsim_roles.moc"
