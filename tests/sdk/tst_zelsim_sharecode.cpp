// The simulated service's large-screen terminal: a share-code room holds it,
// it shows the meeting's screen or window share, and it may leave.
#include "MsgRecorder.h"
#include "TestSupport.h"

#include "ZelSim.h"

namespace {
// The one room has a share code and an attendee marked as terminal. The local user Amy (u1) is not
// listed as an attendee and is not the owner, so she enters as an ordinary attendee through the
// code.
const char* kScenario = R"({
  "accounts": [ { "account": "amy", "userId": "u1", "nickname": "Amy", "customerId": "501" } ],
  "savedAccount": "amy",
  "rooms": [
    { "number": "300", "topic": "cast", "owner": "u9", "shareCode": "Ab12C3",
      "attendees": [ { "userId": "u9", "nickname": "Host", "role": 1 },
                     { "userId": "t1", "nickname": "大屏", "terminal": true },
                     { "userId": "u3", "nickname": "Cat" } ] }
  ]
})";

CZelRTCHelper* rtcHelper()
{
    // Constructing the helper is enough, because the function then reads the static pointer that
    // the constructor is relied on to fill. The pointer is read anew on every call, so a helper
    // from before a reset is not kept.
    if (!CZelRTCHelper::s_pRtcHelper)
        new CZelRTCHelper;   // the library's helper; a reset deletes it
    return CZelRTCHelper::s_pRtcHelper;
}

// Looks the user up in the current meeting and returns a copy, so a result held in a variable does
// not follow later changes. An unknown user gives a default Member, so a missing member and one
// with nothing set can look alike.
ZelSim::Member memberOf(const std::string& userId)
{
    for (const ZelSim::Member& member : ZelSim::meeting().members)
        if (member.customer.device_id == userId)
            return member;
    return ZelSim::Member{};
}

// Gives the user id whose share the terminal t1 shows. It is empty when the terminal shows nothing
// and also when it is not in the meeting.
std::string terminalShows() { return memberOf("t1").showsShareOf; }
} // namespace

class TstZelSimShareCode : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

    // Logs in and waits, then enters by code and waits again; the login has to be settled before
    // the meeting call. True means that the request was sent and the events ran out, not that the
    // code was accepted: a refused code also returns true, so callers check the messages or the
    // meeting.
    bool joinByCode(const char* code)
    {
        CZelAccountHelper::GetInstance()->ProcessLogin(0);
        return ZelSim::settle()
               && CZelSignalHelper::GetInstance()->EnterMeetingWithShareCode(QString::fromLatin1(code),
                                                                             QStringLiteral("Amy"))
               && ZelSim::settle();
    }

private slots:
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        ZelSim::setSilent(QStringLiteral("ZelSim::upgradeCheckRequest"));
        QVERIFY(ZelSim::loadScenario(kScenario));
    }
    void cleanup() { m_data.reset(); }

    void theCodesRoomHoldsItsTerminal()
    {
        MsgRecorder rec;
        rec.releaseRecords();
        QVERIFY(joinByCode("Ab12C3"));
        QVERIFY(rec.ids().contains(WM_JOINED_MEETING));
        const ZelSim::Member terminal = memberOf("t1");
        QVERIFY(terminal.terminal);
        QCOMPARE(terminal.customer.device_type, 6);
        // An ordinary attendee of the same room must not be taken for a terminal.
        QVERIFY(!memberOf("u3").terminal);
        QVERIFY(terminal.showsShareOf.empty());
    }

    // The code is matched as the terminal shows it: another case is another code.
    void anotherCodeIsRefusedWithAToast()
    {
        MsgRecorder rec;
        rec.releaseRecords();
        QVERIFY(joinByCode("AB12C3"));
        // The refusal shows up in the messages and the toast, not in the return value of the call.
        // No joined message may come, one toast must, and the meeting must have no number.
        QVERIFY(!rec.ids().contains(WM_JOINED_MEETING));
        QCOMPARE(rec.toasts.size(), 1);
        QCOMPARE(rec.toasts.first().text, QStringLiteral("共享码无效"));
        QVERIFY(!ZelSim::meeting().number.size());
    }

    // The share-code screen request is granted with 2113, whatever the
    // room's share rules, and makes the local screen the share; the terminal
    // shows it until the local share stops.
    void terminalTakesTheLocalScreen()
    {
        MsgRecorder rec;
        rec.releaseRecords();
        QVERIFY(joinByCode("Ab12C3"));
        // With direct sharing off, an ordinary attendee's screen request would be refused. The
        // grant below therefore comes from the share-code request and not from the room's setting.
        QVERIFY(ZelSim::setShareDirectly(false));
        // The messages of joining are dropped so that the list compared below holds the answer to
        // the request alone.
        rec.msgs.clear();
        // The 0 means that the request went out. The answer is a message that arrives while the
        // simulator settles.
        QCOMPARE(CZelSignalHelper::GetInstance()->RequestpermissionShareScreen(1920, 1080, 2, 1), 0);
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.ids(), QVector<int>{WM_SHARE_SCREEN_APPLY});
        QCOMPARE(memberOf("u1").share, 1);
        QCOMPARE(terminalShows(), std::string("u1"));
        // A screen share has kind 1 and a window share kind 2. Stopping the kind that is not
        // running must leave both the share and the terminal's picture as they were.
        rtcHelper()->StopWindowShare();   // not the running kind
        QCOMPARE(terminalShows(), std::string("u1"));
        rtcHelper()->StopDisplayShare();
        // There is no settle between the stop and these checks, so the local share and the
        // terminal must both change within the call itself.
        QCOMPARE(memberOf("u1").share, 0);
        QVERIFY(terminalShows().empty());
    }

    void refusedRequestSharesNothing()
    {
        MsgRecorder rec;
        rec.releaseRecords();
        QVERIFY(joinByCode("Ab12C3"));
        // The forced result makes the call fail with 7. A failed request must have no side effect:
        // the member's share stays 0 and the terminal shows nothing.
        ZelSim::setResult(QStringLiteral("CZelSignalHelper::RequestpermissionShareScreen"), 7);
        QCOMPARE(CZelSignalHelper::GetInstance()->RequestpermissionShareScreen(1920, 1080, 2, 1), 7);
        QCOMPARE(memberOf("u1").share, 0);
        QVERIFY(terminalShows().empty());
    }

    // Another attendee's share is what the terminal shows while it runs.
    void terminalShowsAnAttendeesShare()
    {
        MsgRecorder rec;
        // Whoever receives a message owns what its w value points to. The share-available message
        // carries a char array, which needs delete[]; other values above 0xffff are treated as
        // records and go to ZelReleaseMsgContent. Smaller values, such as 1, are plain numbers and
        // must not be freed. The handler is set before joining because joining already delivers
        // messages.
        rec.onEach = [](const MsgRecorder::Msg& m) {
            if (m.id == WM_USER_SHARE_AVAILABLE)
                delete[] reinterpret_cast<char*>(m.w);
            else if (m.w > 0xffff)
                ZelReleaseMsgContent(reinterpret_cast<stMsgContent*>(m.w));
        };
        QVERIFY(joinByCode("Ab12C3"));
        // Kind 2 is a window share. Together with the local screen test this covers both kinds as
        // a source for the terminal.
        QVERIFY(ZelSim::startAttendeeShare("u3", 2));
        QVERIFY(ZelSim::settle());
        QCOMPARE(terminalShows(), std::string("u3"));
        QVERIFY(ZelSim::endAttendeeShare("u3"));
        QVERIFY(ZelSim::settle());
        QVERIFY(terminalShows().empty());
    }

    // The terminal leaves like any attendee; the local share goes on.
    void terminalLeavesWhileShowing()
    {
        MsgRecorder rec;
        rec.releaseRecords();
        QVERIFY(joinByCode("Ab12C3"));
        QCOMPARE(CZelSignalHelper::GetInstance()->RequestpermissionShareScreen(1920, 1080, 2, 1), 0);
        QVERIFY(ZelSim::settle());
        rec.msgs.clear();
        ZelSim::leaveAttendee("t1");
        QVERIFY(ZelSim::settle());
        QVERIFY(rec.ids().contains(2061));
        // After leaving, t1 is no longer found and memberOf gives a default Member, whose terminal
        // flag is false.
        QVERIFY(!memberOf("t1").terminal);
        // The local share does not depend on the terminal that showed it, so it must still be a
        // screen share.
        QCOMPARE(memberOf("u1").share, 1);
    }

    void terminalNeedsAShareCode()
    {
        QString error;
        // The room has no "shareCode", so an attendee marked as terminal makes the whole scenario
        // invalid. The error has to name the key that is absent, not the terminal.
        QVERIFY(!ZelSim::loadScenario(R"({ "rooms": [ { "number": "1",
            "attendees": [ { "userId": "t1", "terminal": true } ] } ] })",
                                      &error));
        QVERIFY2(error.contains(QStringLiteral("shareCode")), qPrintable(error));
    }
};

ZEL_TEST_MAIN(TstZelSimShareCode)
#include "tst_zelsim_sharecode.moc"
