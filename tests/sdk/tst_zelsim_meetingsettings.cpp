// In-meeting settings in the simulated meeting: a room's "hostSettings" are
// the meeting's first values, each request of a host or administrator is
// answered by its broadcast and changes the meeting, requests without the
// right or scripted to fail send nothing, and another host's changes come
// as the same broadcasts.
#include "CGlobal.h"
#include "MsgRecorder.h"
#include "SimSession.h"
#include "TestSupport.h"

#include <functional>

namespace {
// Room 100 belongs to u1, who is the saved account, so the local user may change it; Bob's role 2
// makes him its administrator. Room 200 belongs to u9 and only names u1 as creator, and it leaves
// out scope, so tests can see the default there. The expected numbers in the tests come from these
// values.
const char* kScenario = R"({
  "accounts": [ { "account": "amy", "userId": "u1", "nickname": "Amy", "customerId": "501" } ],
  "savedAccount": "amy",
  "rooms": [
    { "number": "100", "topic": "own", "owner": "u1", "selfCamera": false,
      "hostSettings": { "scope": 1, "muteMode": 2, "shareDirectly": false, "remindReceiver": 1,
                        "pwdLimit": "2", "useMinutes": 2 },
      "attendees": [ { "userId": "u2", "nickname": "Bob", "role": 2 }, { "userId": "u3", "nickname": "Cat" } ] },
    { "number": "200", "topic": "other", "owner": "u9", "hostSettings": { "creator": "u1", "notRemind": true },
      "attendees": [ { "userId": "u9", "nickname": "Host", "role": 1 } ] }
  ]
})";

using Request = std::function<int(CZelSignalHelper*)>;
} // namespace

// Lets a Request travel through a QVariant, which addColumn and QFETCH need. The macro has to
// stand at global scope, hence after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Request)

class TstZelSimMeetingSettings : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

    // Holds copies of what the tests compare, because the record behind a message is released as
    // soon as it has been read. For a message without a record, from and password stay empty.
    struct Seen {
        int id;
        std::string from;
        std::string password;
        uintptr_t l;
    };
    QVector<Seen> m_seen;

    // The handler is set before the join because it owns each record that arrives and must release
    // it, including those of the login and the join. What they left in m_seen and in the journal
    // is then cleared, so a test sees only what its own requests cause.
    void join(const char* number, MsgRecorder& rec)
    {
        rec.onEach = [this](const MsgRecorder::Msg& m) {
            // The w value is either a small plain number or the address of a record; anything
            // above 0xffff is taken as an address. The strings are copied into m_seen before the
            // release, after which r must not be read.
            if (m.w > 0xffff) {
                auto* r = reinterpret_cast<stMsgContent*>(m.w);
                m_seen.append({m.id, r->customer.device_id, r->password, m.l});
                ZelReleaseMsgContent(r);
            } else {
                m_seen.append({m.id, {}, {}, m.l});
            }
        };
        QVERIFY(SimSession::logInAndJoin(number));
        m_seen.clear();
        ZelSim::clearJournal();
    }
    // Searches backwards, so the latest message with this id wins, and gives nullptr if none came.
    // The pointer leads into m_seen and is valid only until the next message is appended or the
    // list is cleared.
    const Seen* last(int id) const
    {
        for (int i = m_seen.size() - 1; i >= 0; --i)
            if (m_seen[i].id == id)
                return &m_seen[i];
        return nullptr;
    }

private slots:
    // Qt Test runs every test and data row on one object of this class, so m_seen has to be
    // emptied by hand here.
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        m_seen.clear();
        ZelSim::setSilent(QStringLiteral("ZelSim::upgradeCheckRequest"));
        QVERIFY(ZelSim::loadScenario(kScenario));
    }
    // Destroys the old user data before the next init builds its own. Without this, the assignment
    // in init would create the new object while the old one still existed.
    void cleanup() { m_data.reset(); }

    // Reads the values back through the three places where the client finds them: the helper's
    // methods, its public fields and CGlobal. For example, muteMode 2 in the scenario must come
    // out of GetQuietModeIndex as 2.
    void roomSettingsAreTheMeetingsFirstValues()
    {
        MsgRecorder rec;
        join("100", rec);
        CZelSignalHelper* s = CZelSignalHelper::GetInstance();
        QCOMPARE(s->GetMeetingScope(), 1);
        QCOMPARE(s->GetQuietModeIndex(), 2);
        QVERIFY(!s->IsShareScreenDirectly());
        // This value comes from selfCamera, which stands on the room itself and not inside
        // hostSettings.
        QVERIFY(!s->IsAllowOpenLocalCamera());
        QCOMPARE(s->iRemindReceiver, 1);
        QCOMPARE(s->iNotMeetingRemind, 0);
        QCOMPARE(s->GetUseMeetingMinutes(), 2);
        // Room 100 names no creator; its owner u1 is the local user and counts as one.
        QVERIFY(s->IsCreater());
        QVERIFY(s->CanChangeMuteMode());
        QCOMPARE(CGlobal::Instance().GetSignalSysCfgPwdLimit(), QStringLiteral("2"));

        // Another owner's room whose creator is the local user.
        s->LeaveMeetingReq();
        QVERIFY(ZelSim::settle());
        QVERIFY(s->EnterMeetingReg("200", "Amy", "", 0, 0));
        QVERIFY(ZelSim::settle());
        // Here the owner is u9, so the answer can only come from the creator entry in
        // hostSettings.
        QVERIFY(s->IsCreater());
        QCOMPARE(s->iNotMeetingRemind, 1);
        // Room 200 sets no scope. A 0 here also shows that the 1 of room 100 was not carried over
        // into the next meeting.
        QCOMPARE(s->GetMeetingScope(), 0);
    }

    // Each row gives the request, the id and l value of the broadcast it must cause, and a check
    // written as a name and a value, such as "mute 2". The test splits the check and picks the
    // comparison by its name.
    void requestsAreAnsweredByTheirBroadcast_data()
    {
        QTest::addColumn<Request>("request");
        QTest::addColumn<int>("id");
        QTest::addColumn<uintptr_t>("l");
        QTest::addColumn<QString>("check");
        QTest::newRow("everyone") << Request([](CZelSignalHelper* s) { return s->SetMeetingAllJoinRange(); })
                                  << int(WM_SINGAL_OPEN_MEETING_RANGE) << uintptr_t(0) << "scope 0";
        QTest::newRow("organisation")
            << Request([](CZelSignalHelper* s) { return s->SetMeetingOrganizationJoinRange(); })
            << int(WM_SINGAL_CLOSE_MEETING_RANGE) << uintptr_t(0) << "scope 1";
        QTest::newRow("mute on entry") << Request([](CZelSignalHelper* s) { return s->OpenMuteMeeting(); })
                                       << int(WM_SINGAL_OPEN_MEETING_MUTE) << uintptr_t(0) << "mute 1";
        QTest::newRow("mute above six")
            << Request([](CZelSignalHelper* s) { return s->Open6ParicipantsMuteMeeting(); })
            << int(WM_SINGAL_OVER6_PARTICIPANTS_MUTE) << uintptr_t(0) << "mute 2";
        QTest::newRow("no mute") << Request([](CZelSignalHelper* s) { return s->CloseMuteMeeting(); })
                                 << int(WM_SINGAL_CLOSE_MEETING_MUTE) << uintptr_t(0) << "mute 0";
        QTest::newRow("notices to the host") << Request([](CZelSignalHelper* s) { return s->setTipsMeeting(1); })
                                             << int(WM_SINGAL_OPEN_MEETING_TIPS) << uintptr_t(0) << "receiver 1";
        // The value 3 means that nobody gets notices, so it is answered by the closing message,
        // while 1 names a receiver and is answered by the opening one.
        QTest::newRow("no notices") << Request([](CZelSignalHelper* s) { return s->setTipsMeeting(3); })
                                    << int(WM_SINGAL_CLOSE_MEETING_TIPS) << uintptr_t(0) << "nobody";
        QTest::newRow("sharing allowed") << Request([](CZelSignalHelper* s) { return s->OpenScnShareMeeting(); })
                                         << int(WM_SINGAL_OPEN_MEETING_SCREEN_SHARE) << uintptr_t(0) << "share 1";
        QTest::newRow("sharing forbidden") << Request([](CZelSignalHelper* s) { return s->CloseScnShareMeeting(); })
                                           << int(WM_SINGAL_CLOSE_MEETING_SCREEN_SHARE) << uintptr_t(0) << "share 0";
        QTest::newRow("cameras allowed") << Request([](CZelSignalHelper* s) { return s->OpenAllowOpenCamera(true); })
                                         << int(WM_SIGNAL_OPEN_ALLOW_USER_CAMERA) << uintptr_t(0) << "camera 1";
        // This broadcast carries the new state in l, so l is 1 for on; the row below expects 0 for
        // off. The empty check leaves the comparison to the id, the sender and l.
        QTest::newRow("watermark") << Request([](CZelSignalHelper* s) { return s->OpenShareWatermark(true); })
                                   << int(WM_OPEN_SHARE_WATERMARK) << uintptr_t(1) << "";
        QTest::newRow("screenshot ban off") << Request([](CZelSignalHelper* s) { return s->OpenForbidScreenShot(false); })
                                            << int(WM_OPEN_FORBID_SCREENSHOT) << uintptr_t(0) << "";
        QTest::newRow("password") << Request([](CZelSignalHelper* s) { return s->ModifyPasswordMeeting("2468"); })
                                  << int(WM_SINGAL_MODIFY_MEETING_PWD) << uintptr_t(0) << "password 2468";
        // The check has no second word, which stands for an empty password.
        QTest::newRow("no password") << Request([](CZelSignalHelper* s) { return s->DeletePasswordMeeting(); })
                                     << int(WM_SINGAL_DELETE_MEETING_PWD) << uintptr_t(0) << "password";
    }
    void requestsAreAnsweredByTheirBroadcast()
    {
        QFETCH(Request, request);
        QFETCH(int, id);
        QFETCH(uintptr_t, l);
        QFETCH(QString, check);
        MsgRecorder rec;
        join("100", rec);
        CZelSignalHelper* s = CZelSignalHelper::GetInstance();
        // Some rows ask for what the room already has, such as "organisation" with scope 1 or
        // "mute above six" with mode 2. For those the getters would agree anyway, so the broadcast
        // itself is what proves the request was answered.
        QCOMPARE(request(s), 0);
        QVERIFY(ZelSim::settle());
        const Seen* seen = last(id);
        QVERIFY(seen);
        // The sender is the local user: a change made here comes back to the client under its own
        // id.
        QCOMPARE(seen->from, std::string("u1"));
        QCOMPARE(seen->l, l);
        const ZelSim::MeetingSettings m = ZelSim::meetingSettings();
        // Splitting an empty check still gives one empty string, so what[0] exists and simply
        // matches no branch. "password" alone gives one element, which is why the last branch
        // looks at the size before it reads what[1].
        const QStringList what = check.split(' ');
        if (what[0] == "scope")
            QCOMPARE(m.scope, what[1].toInt());
        else if (what[0] == "mute")
            QCOMPARE(s->GetQuietModeIndex(), what[1].toInt());
        else if (what[0] == "receiver")
            QVERIFY(s->iRemindReceiver == what[1].toInt() && s->iNotMeetingRemind == 0);
        else if (what[0] == "nobody")
            QVERIFY(m.notRemind && s->iNotMeetingRemind == 1);
        else if (what[0] == "share")
            QCOMPARE(s->IsShareScreenDirectly(), what[1] == "1");
        else if (what[0] == "camera")
            QCOMPARE(s->IsAllowOpenLocalCamera(), what[1] == "1");
        else if (what[0] == "password")
            QCOMPARE(s->GetMeetingPwd(), what.size() > 1 ? what[1].toStdString() : std::string());
    }

    // The local user is the creator of room 200 but only an attendee in it, so being the creator
    // does not give the right to change settings. Each refusal is a return value of -1.
    void requestsWithoutTheRightSendNothing()
    {
        MsgRecorder rec;
        join("200", rec);   // an attendee of another host's meeting
        CZelSignalHelper* s = CZelSignalHelper::GetInstance();
        QCOMPARE(s->SetMeetingOrganizationJoinRange(), -1);
        QCOMPARE(s->OpenMuteMeeting(), -1);
        QCOMPARE(s->OpenAllowOpenCamera(false), -1);
        QCOMPARE(s->ModifyPasswordMeeting("1234"), -1);
        // Gives a wrongly posted broadcast the chance to arrive before the list is checked for
        // being empty.
        QVERIFY(ZelSim::settle());
        QVERIFY(m_seen.isEmpty());
        // A refused request is still entered in the journal; the count is 1 because join cleared
        // it.
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::OpenMuteMeeting")), 1);
        QVERIFY(s->GetMeetingPwd().empty());
    }

    // A scripted non-zero result is handed back unchanged and the meeting keeps its value. Sharing
    // starts as false, the unscripted open makes it true, and the failing close with result 7 has
    // to leave it true.
    void scriptedFailuresAreReturnedAndNothingFollows()
    {
        MsgRecorder rec;
        join("100", rec);
        ZelSim::setResult(QStringLiteral("CZelSignalHelper::ModifyPasswordMeeting"), 10021);
        ZelSim::setResult(QStringLiteral("CZelSignalHelper::CloseScnShareMeeting"), 7);
        CZelSignalHelper* s = CZelSignalHelper::GetInstance();
        QCOMPARE(s->ModifyPasswordMeeting("1234"), 10021);
        QCOMPARE(s->OpenScnShareMeeting(), 0);
        QCOMPARE(s->CloseScnShareMeeting(), 7);
        QVERIFY(ZelSim::settle());
        QVERIFY(!last(WM_SINGAL_MODIFY_MEETING_PWD));
        QVERIFY(!last(WM_SINGAL_CLOSE_MEETING_SCREEN_SHARE));
        QVERIFY(last(WM_SINGAL_OPEN_MEETING_SCREEN_SHARE));
        QVERIFY(s->IsShareScreenDirectly());
        QVERIFY(s->GetMeetingPwd().empty());
        // The journal shows whether a password came, never its text.
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelSignalHelper::ModifyPasswordMeeting")).args,
                 QVariantList{QStringLiteral("<set>")});
    }

    void anotherHostChangesTheMeeting()
    {
        MsgRecorder rec;
        join("100", rec);
        // The empty operator leaves the choice to the simulation; the sender u2 compared below
        // shows that it took Bob.
        QVERIFY(ZelSim::changeSettingBy("", ZelSim::HostSetting::MuteMode, 1));   // Bob, the administrator
        QVERIFY(ZelSim::changeSettingBy("u2", ZelSim::HostSetting::Notices, 2));
        QVERIFY(ZelSim::changeSettingBy("stranger", ZelSim::HostSetting::SelfUnmute, 0));
        // A range of 7 is accepted and announced with the same message as range 0, not with the
        // closing message that range 1 gets.
        QVERIFY(ZelSim::changeSettingBy("u2", ZelSim::HostSetting::JoinRange, 7));
        QVERIFY(ZelSim::settle());
        QCOMPARE(last(WM_SINGAL_OPEN_MEETING_MUTE)->from, std::string("u2"));
        QCOMPARE(last(WM_SINGAL_OPEN_MEETING_TIPS)->from, std::string("u2"));
        // An operator the room has no record of is still posted as given.
        QCOMPARE(last(WM_SINGAL_CLOSE_MEETING_AUDIO_MUTE)->from, std::string("stranger"));
        QVERIFY(last(WM_SINGAL_OPEN_MEETING_RANGE));
        const ZelSim::MeetingSettings m = ZelSim::meetingSettings();
        QCOMPARE(m.muteMode, 1);
        QCOMPARE(m.remindReceiver, 2);
        QVERIFY(!m.selfUnmute);
        QCOMPARE(m.scope, 7);   // out of range values are kept for the client to meet
        QCOMPARE(CZelSignalHelper::GetInstance()->iRemindReceiver, 2);
    }

    // A scenario is loaded but no room has been joined. The simulation's own changes report false,
    // and the client's request gives the same -1 as a missing right.
    void nothingOutsideAMeeting()
    {
        QVERIFY(!ZelSim::changeSettingBy("", ZelSim::HostSetting::Share, 0));
        QVERIFY(!ZelSim::setCanChangeMuteMode(false));
        QCOMPARE(CZelSignalHelper::GetInstance()->OpenMuteMeeting(), -1);
    }

    void unknownRoomSettingsAreAScenarioError()
    {
        QString error;
        // The error text has to contain the unknown key, so that the writer of a scenario can find
        // it.
        QVERIFY(!ZelSim::loadScenario(R"({ "rooms": [ { "number": "1", "hostSettings": { "volume": 3 } } ] })", &error));
        QVERIFY2(error.contains(QLatin1String("volume")), qPrintable(error));
        // The value of hostSettings must be an object; a bare number makes the whole load fail.
        QVERIFY(!ZelSim::loadScenario(R"({ "rooms": [ { "number": "1", "hostSettings": 3 } ] })", &error));
    }
};

ZEL_TEST_MAIN(TstZelSimMeetingSettings)
#include "tst_zelsim_meetingsettings.moc"
