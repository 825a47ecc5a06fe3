// The simulated service's answers to sharing: share requests by the room's
// rules, the share right, the help request, the focus, the share sources and
// attendees who share.
#include "MsgRecorder.h"
#include "SimSession.h"
#include "TestSupport.h"

#include "ZelSim.h"

namespace {
// Amy is the host in room 100, which she owns, and an attendee in room 200, whose host is u9. The
// share rules depend on that role, so the room number selects which rules a test runs under.
const char* kScenario = R"({
  "accounts": [ { "account": "amy", "userId": "u1", "nickname": "Amy", "customerId": "501" } ],
  "savedAccount": "amy",
  "rooms": [
    { "number": "100", "topic": "own", "owner": "u1",
      "attendees": [ { "userId": "u3", "nickname": "Cat" } ] },
    { "number": "200", "topic": "other", "owner": "u9",
      "attendees": [ { "userId": "u9", "nickname": "Host", "role": 1 },
                     { "userId": "u3", "nickname": "Cat" } ] }
  ]
})";

CZelRTCHelper* rtcHelper()
{
    // A reset clears away the helper, so it is created on demand and the static pointer is read
    // again after construction.
    if (!CZelRTCHelper::s_pRtcHelper)
        new CZelRTCHelper;   // the library's helper; a reset deletes it
    return CZelRTCHelper::s_pRtcHelper;
}

// Returns a copy of the member's customer data for calls that take a customer. A user who is not
// in the meeting gives an empty CCustomerInfo, so an id should be one from the scenario.
CCustomerInfo customerOf(const std::string& userId)
{
    for (const ZelSim::Member& member : ZelSim::meeting().members)
        if (member.customer.device_id == userId)
            return member.customer;
    return CCustomerInfo{};
}
} // namespace

class TstZelSimShares : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    // What the records carried, read while they are delivered.
    QVector<std::string> m_applyCodes;
    // The customer of each record, by device id. Like the other two lists it has an entry per
    // carrying message, not per message, so its indexes need not match those of rec.msgs.
    QVector<std::string> m_firstUsers;
    // The texts of the share-available messages, which hold the id of the sharer.
    QVector<std::string> m_shareTexts;

    // Joins a room with a handler that copies the payloads and frees them. It is installed before
    // the login so that the messages of joining are freed too, and the lists are emptied
    // afterwards so that the tests see just their own messages.
    void join(const char* number, MsgRecorder& rec)
    {
        rec.onEach = [this](const MsgRecorder::Msg& m) {
            if (m.id == WM_USER_SHARE_AVAILABLE) {
                // The text is copied into a string first, as the array is gone after the next
                // statement.
                m_shareTexts << std::string(reinterpret_cast<const char*>(m.w));
                delete[] reinterpret_cast<char*>(m.w);
                return;
            }
            // Values up to 0xffff are plain numbers and carry nothing to free; larger ones are
            // taken as record pointers.
            if (m.w > 0xffff) {
                auto* rec = reinterpret_cast<stMsgContent*>(m.w);
                m_applyCodes << rec->apply_code;
                m_firstUsers << rec->customer.device_id;
                // The release has to follow the two copies above, since the record may not be read
                // after it.
                ZelReleaseMsgContent(rec);
            }
        };
        QVERIFY(SimSession::logInAndJoin(number));
        rec.msgs.clear();
        m_applyCodes.clear();
        m_firstUsers.clear();
        m_shareTexts.clear();
    }

private slots:
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        ZelSim::setSilent(QStringLiteral("ZelSim::upgradeCheckRequest"));
        QVERIFY(ZelSim::loadScenario(kScenario));
    }
    void cleanup() { m_data.reset(); }

    void shareRequestsFollowTheRoomsRules_data()
    {
        QTest::addColumn<QString>("room");
        QTest::addColumn<bool>("direct");
        QTest::addColumn<int>("type");
        QTest::addColumn<QVector<int>>("answers");
        // In this table an odd first number is a grant and an even one a refusal: 2111, 2113 and
        // 2115 against 2114 and 2116. The host's rows have direct sharing off and are granted all
        // the same.
        QTest::newRow("host, screen") << "100" << false << 1 << QVector<int>{2113};
        QTest::newRow("host, window") << "100" << false << 2 << QVector<int>{2111};
        // A granted board gives two messages, and the first of them is the answer.
        QTest::newRow("host, board") << "100" << false << 3 << QVector<int>{2115, 2117};
        QTest::newRow("attendee, direct") << "200" << true << 1 << QVector<int>{2113};
        QTest::newRow("attendee, not direct") << "200" << false << 1 << QVector<int>{2114};
        QTest::newRow("attendee, board refused") << "200" << false << 3 << QVector<int>{2116};
    }
    void shareRequestsFollowTheRoomsRules()
    {
        QFETCH(QString, room);
        QFETCH(bool, direct);
        QFETCH(int, type);
        QFETCH(QVector<int>, answers);
        MsgRecorder rec;
        join(room.toLatin1().constData(), rec);
        QVERIFY(ZelSim::setShareDirectly(direct));
        QCOMPARE(CZelSignalHelper::GetInstance()->IsShareScreenDirectly(), direct);
        // Sending succeeds with 0 in the refused rows too, so the outcome is taken from the
        // messages and the member list.
        QCOMPARE(CZelSignalHelper::GetInstance()->RequestShareSource(type), 0);
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.ids(), answers);
        // The parity of the first answer tells the outcome. For the board row 2115 % 2 is 1, so
        // the share must be the type 3; for 2114 it is 0, so the share must stay 0.
        const bool granted = answers.front() % 2 == 1;
        QCOMPARE(ZelSim::meeting().members.front().share, granted ? type : 0);
    }

    void unknownShareTypesAreNotSent()
    {
        MsgRecorder rec;
        join("100", rec);
        // The types 0 and 9 are outside the known kinds 1 to 3. They fail at the call with -1, and
        // the empty message list shows that no refusal arrives later either.
        QCOMPARE(CZelSignalHelper::GetInstance()->RequestShareSource(0), -1);
        QCOMPARE(CZelSignalHelper::GetInstance()->RequestShareSource(9), -1);
        QVERIFY(ZelSim::settle());
        QVERIFY(rec.msgs.isEmpty());
    }

    void anotherSharerBlocksAnAttendee()
    {
        MsgRecorder rec;
        join("200", rec);
        QVERIFY(ZelSim::startAttendeeShare("u3", 1));
        QVERIFY(ZelSim::settle());
        // The order matters here: the start is announced by 2121 first and by the share-available
        // message second. At the end of the share it is the other way round, with 2119 last.
        QCOMPARE(rec.ids(), (QVector<int>{2121, WM_USER_SHARE_AVAILABLE}));
        QCOMPARE(m_shareTexts, (QVector<std::string>{"u3"}));
        QCOMPARE(CZelSignalHelper::GetInstance()->GetScreenShareInfo().device_id, std::string("u3"));
        rec.msgs.clear();
        // The return value is not looked at; the refusal 2114 arrives as a message while u3 holds
        // the share.
        CZelSignalHelper::GetInstance()->RequestShareSource(1);
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.ids(), (QVector<int>{2114}));
        rec.msgs.clear();
        QVERIFY(ZelSim::endAttendeeShare("u3"));
        // The share has ended with the first call, so a second end finds nothing and gives false.
        // It must not add messages to the list compared below.
        QVERIFY(!ZelSim::endAttendeeShare("u3"));
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.ids(), (QVector<int>{WM_USER_SHARE_AVAILABLE, 2119}));
        QCOMPARE(CZelSignalHelper::GetInstance()->GetScreenShareInfo().customer_id, 0);
        // Both calls are turned down at once: one has a user who is not in the room, the other the
        // kind 4, which does not exist.
        QVERIFY(!ZelSim::startAttendeeShare("nobody", 1));
        QVERIFY(!ZelSim::startAttendeeShare("u3", 4));
    }

    void shareApplicationIsAnsweredByTheHost_data()
    {
        QTest::addColumn<bool>("agree");
        QTest::newRow("agreed") << true;
        QTest::newRow("refused") << false;
    }
    void shareApplicationIsAnsweredByTheHost()
    {
        QFETCH(bool, agree);
        MsgRecorder rec;
        join("200", rec);
        // Direct sharing is switched off so that the later request depends on the host's answer
        // alone. The answer itself has to be set before the application is sent.
        QVERIFY(ZelSim::setShareDirectly(false));
        QVERIFY(ZelSim::setShareApplicationAnswer(agree));
        QCOMPARE(CZelSignalHelper::GetInstance()->RequestpermissionShare(), 0);
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.ids(), (QVector<int>{WM_APPLY_SHARE_ANSWER}));
        // The host's decision is in the l value, 1 for agreed and 0 for refused. The message
        // number is the same for both.
        QCOMPARE(rec.msgs.front().l, uintptr_t(agree ? 1 : 0));
        // The record names the host u9 who answered, not the applicant.
        QCOMPARE(m_firstUsers, (QVector<std::string>{"u9"}));
        // A granted application lets the attendee share.
        rec.msgs.clear();
        CZelSignalHelper::GetInstance()->RequestShareSource(1);
        QVERIFY(ZelSim::settle());
        // The same request gives both outcomes: 2113 after an agreed application and 2114 after a
        // refused one, with the room's setting unchanged.
        QCOMPARE(rec.ids(), (QVector<int>{agree ? 2113 : 2114}));
        // The macro runs the event loop and tries again until the count is 0 or its time is up, so
        // a record freed slightly later still passes, while one that is not freed fails the test.
        QTRY_COMPARE(ZelSim::livePayloads(QStringLiteral("record")), 0);
    }

    void helpRequestIsAcknowledged()
    {
        MsgRecorder rec;
        join("200", rec);
        CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
        // With the last argument true the request is acknowledged by a message whose record
        // carries the code 050101.
        QCOMPARE(signal->ApplyDisGroupHelp("g1", "u1", "u1123", true), 0);
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.ids(), (QVector<int>{WM_PRIVILEGE_APPLY}));
        QCOMPARE(m_applyCodes, (QVector<std::string>{"050101"}));
        rec.msgs.clear();
        // With false the call succeeds but no message follows. The forced failure below is silent
        // too, so one settle and one empty list cover both cases.
        QCOMPARE(signal->ApplyDisGroupHelp("g1", "u1", "u1123", false), 0);
        ZelSim::setResult(QStringLiteral("CZelSignalHelper::ApplyDisGroupHelp"), 5);
        QCOMPARE(signal->ApplyDisGroupHelp("g1", "u1", "u1124", true), 5);
        QVERIFY(ZelSim::settle());
        QVERIFY(rec.msgs.isEmpty());
    }

    void focusRequestsAreBroadcast()
    {
        MsgRecorder rec;
        join("100", rec);
        CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
        signal->SetFocusUserMeeting(customerOf("u3"));
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::meeting().focusUserId, std::string("u3"));
        signal->CloseFocusUserMeeting(customerOf("u3"));
        // The stranger has both an id and a device id but is not in the meeting. The request must
        // cause no broadcast and must not become the focus, so the list ends with the two messages
        // for u3.
        CCustomerInfo stranger;
        stranger.customer_id = 4242;
        stranger.device_id = "stranger";
        signal->SetFocusUserMeeting(stranger);
        // The messages are not cleared between the steps, so the list shows set and close once
        // each and in this order.
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.ids(), (QVector<int>{WM_SET_ALL_LOOK_BROADCAST, WM_CLOSE_ALL_LOOK_BROADCAST}));
        QVERIFY(ZelSim::meeting().focusUserId.empty());
    }

    void shareSources()
    {
        CZelRTCHelper* rtc = rtcHelper();
        QVERIFY(rtc->GetDisplaySourceCollection()->GetCount() > 0);
        QCOMPARE(rtc->GetWindowSourceCollection()->GetCount(), 2);
        // An empty list means no displays at all. It differs from clearShareDisplays below, which
        // brings back the displays that were there without a list.
        ZelSim::setShareDisplays({});
        ZelSim::setShareWindows({{0, 0x77, "编辑器 \"a\""}});
        QCOMPARE(rtc->GetDisplaySourceCollection()->GetCount(), 0);
        IZelShareSourceCollection* windows = rtc->GetWindowSourceCollection();
        IZelShareSourceEntry* entry = windows->GetEntry(0);
        QVERIFY(entry);
        QCOMPARE(entry->GetWindowId(), 0x77ull);
        windows->ReleaseEntry(entry);
        ZelSim::clearShareDisplays();
        QVERIFY(rtc->GetDisplaySourceCollection()->GetCount() > 0);
        // A forced failure gives an empty collection and not a null pointer, so a caller can still
        // ask for the count.
        ZelSim::setResult(QStringLiteral("CZelRTCHelper::GetWindowSourceCollection"), 1);
        QCOMPARE(rtc->GetWindowSourceCollection()->GetCount(), 0);
    }

    void adminEndsTheLocalShare()
    {
        MsgRecorder rec;
        join("100", rec);
        // Nothing is being shared yet, so there is nothing to end and the call gives false.
        QVERIFY(!ZelSim::adminCloseLocalShare("u3"));
        // The kind 2 matters: the message expected below is the one for a closed window share.
        CZelSignalHelper::GetInstance()->RequestShareSource(2);
        QVERIFY(ZelSim::settle());
        rec.msgs.clear();
        QVERIFY(ZelSim::adminCloseLocalShare("u3"));
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.ids(), (QVector<int>{WM_ADMIN_CLOSE_MY_SHAREWINDOW}));
        // Besides the message, the local member's share must be cleared, or a later request would
        // find a share still running.
        QCOMPARE(ZelSim::meeting().members.front().share, 0);
        QVERIFY(ZelSim::setDesktopShareForbidden("u3", true));
        QVERIFY(ZelSim::settle());
        // The ban is seen through the same query that setShareDirectly controls: once it has
        // arrived, direct screen sharing reads as off.
        QVERIFY(!CZelSignalHelper::GetInstance()->IsShareScreenDirectly());
    }
};

ZEL_TEST_MAIN(TstZelSimShares)
#include "tst_zelsim_shares.moc"
