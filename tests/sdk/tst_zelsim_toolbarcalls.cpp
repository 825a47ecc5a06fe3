// The toolbar's calls to the simulated service: a host's requests reach the
// attendee they name, attendees are refused, the rooms' self-service rights
// come from the scenario, the device permissions follow the system's answer
// and the meeting lock is signalled.
#include "MsgRecorder.h"
#include "SimSession.h"
#include "TestSupport.h"

#include <QRegularExpression>
#include <QSignalSpy>

namespace {
// The only account is u1. It owns rooms 100 and 300 and so is host there, while room 200 belongs
// to u9 and makes it an attendee. In 100 and 200, u3 starts with microphone and camera on, so a
// later 0 proves a change. Room 100 states no rules and shows the defaults.
const char* kScenario = R"({
  "accounts": [ { "account": "amy", "userId": "u1", "nickname": "Amy", "customerId": "501" } ],
  "savedAccount": "amy",
  "rooms": [
    { "number": "100", "topic": "own", "owner": "u1",
      "attendees": [ { "userId": "u3", "nickname": "Cat", "mic": true, "camera": true },
                     { "userId": "u4", "nickname": "Dan" } ] },
    { "number": "200", "topic": "strict", "owner": "u9", "selfUnmute": false, "selfCamera": false,
      "annotationLimit": 5,
      "attendees": [ { "userId": "u9", "nickname": "Host", "role": 1 },
                     { "userId": "u3", "nickname": "Cat", "mic": true, "camera": true } ] },
    { "number": "300", "topic": "odd limit", "owner": "u1", "annotationLimit": -2 }
  ]
})";

// The result points into the meeting passed in, so callers keep that copy in a named variable for
// as long as they use the pointer. It is null when nobody has the id.
const ZelSim::Member* memberOf(const ZelSim::Meeting& m, const std::string& userId)
{
    for (const ZelSim::Member& member : m.members)
        if (member.customer.device_id == userId)
            return &member;
    return nullptr;
}

CCustomerInfo customerOf(const std::string& userId)
{
    const ZelSim::Meeting m = ZelSim::meeting();
    const ZelSim::Member* member = memberOf(m, userId);
    // Returned by value because the meeting copy ends with this function. The cast gives both
    // branches the same type, and an unknown id yields a default CCustomerInfo.
    return member ? static_cast<const CCustomerInfo&>(member->customer) : CCustomerInfo{};
}
} // namespace

class TstZelSimToolbarCalls : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

    // Always enters as u1, so the room number decides whether a test plays the host or an
    // attendee. The caller owns the recorder, which therefore lives on for the rest of the test.
    void join(const char* number, MsgRecorder& rec)
    {
        rec.releaseRecords();
        QVERIFY(SimSession::logInAndJoin(number));
    }

private slots:
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        ZelSim::setSilent(QStringLiteral("ZelSim::upgradeCheckRequest"));
        // Loaded anew for every test row, so rights, limits and member flags changed by one test
        // do not reach the next.
        QVERIFY(ZelSim::loadScenario(kScenario));
    }
    void cleanup() { m_data.reset(); }

    void hostRequestsReachTheAttendee()
    {
        MsgRecorder rec;
        join("100", rec);
        CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
        // InviteSpeak answers with a number, 0 for success, while the two calls below answer with
        // a bool.
        QCOMPARE(signal->InviteSpeak(customerOf("u4")), 0);
        QVERIFY(signal->CloseCustomerCamera(customerOf("u3"), true));
        // False does not open u4's camera: it leaves a request on that member, seen below as
        // askedToOpenCamera.
        QVERIFY(signal->CloseCustomerCamera(customerOf("u4"), false));
        QVERIFY(signal->MuteCustomer(customerOf("u3"), true));
        QVERIFY(ZelSim::settle());
        // One copy taken after settle() serves all the checks below; the pointers from memberOf()
        // point into it.
        const ZelSim::Meeting m = ZelSim::meeting();
        QVERIFY(memberOf(m, "u4")->invitedToSpeak);
        // An invitation leaves the microphone closed; the attendee still has to open it.
        QCOMPARE(memberOf(m, "u4")->customer.mic_open, 0);
        QVERIFY(memberOf(m, "u4")->askedToOpenCamera);
        QCOMPARE(memberOf(m, "u3")->customer.camera_open, 0);
        QCOMPARE(memberOf(m, "u3")->customer.mic_open, 0);
        // The journal lists the customer id first and the user id second.
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelSignalHelper::InviteSpeak")).args,
                 (QVariantList{customerOf("u4").customer_id, QStringLiteral("u4")}));
        // Two calls were made and the last was u4's, so the third argument is false. value(2)
        // gives an invalid QVariant if the list is shorter, where an index would assert.
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelSignalHelper::CloseCustomerCamera")).args.value(2), QVariant(false));
    }

    void attendeesAreRefused()
    {
        MsgRecorder rec;
        join("200", rec);
        CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
        // The refusal already comes back from the call itself: -1 here, and false from the camera
        // call.
        QCOMPARE(signal->InviteSpeak(customerOf("u3")), -1);
        QVERIFY(!signal->CloseCustomerCamera(customerOf("u3"), true));
        QVERIFY(ZelSim::settle());
        const ZelSim::Meeting m = ZelSim::meeting();
        const ZelSim::Member* cat = memberOf(m, "u3");
        QVERIFY(!cat->invitedToSpeak);
        // Still 1 as the scenario set it, so the refused call had no effect on the member either.
        QCOMPARE(cat->customer.camera_open, 1);
        // Journalled all the same: the client did ask.
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::InviteSpeak")), 1);
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::CloseCustomerCamera")), 1);
    }

    void scriptedInvitationResultIsReturned()
    {
        MsgRecorder rec;
        join("100", rec);
        // The scripted 7 comes back unchanged, and because it is not 0 the invitation is not
        // carried out: u4 stays uninvited even though u1 is host of this room.
        ZelSim::setResult(QStringLiteral("CZelSignalHelper::InviteSpeak"), 7);
        QCOMPARE(CZelSignalHelper::GetInstance()->InviteSpeak(customerOf("u4")), 7);
        QVERIFY(ZelSim::settle());
        const ZelSim::Meeting m = ZelSim::meeting();
        QVERIFY(!memberOf(m, "u4")->invitedToSpeak);
    }

    void selfServiceRightsComeFromTheRoom_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("unmute");
        QTest::addColumn<bool>("camera");
        QTest::newRow("room without rules") << QStringLiteral("100") << true << true;
        QTest::newRow("strict room") << QStringLiteral("200") << false << false;
    }
    void selfServiceRightsComeFromTheRoom()
    {
        QFETCH(QString, number);
        QFETCH(bool, unmute);
        QFETCH(bool, camera);
        CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
        QVERIFY(signal->IsAllowOpenLocalCamera());   // outside a meeting
        MsgRecorder rec;
        // The temporary byte array lives until the end of the full expression, so the pointer
        // stays valid for the whole of join().
        join(number.toUtf8().constData(), rec);
        const ZelSim::Meeting m = ZelSim::meeting();
        QCOMPARE(m.allowSelfUnmute, unmute);
        QCOMPARE(m.allowSelfCamera, camera);
        QCOMPARE(signal->IsAllowOpenLocalCamera(), camera);
        // The owner of room 100 is host there: it may always unmute.
        QCOMPARE(signal->CanOpenLocalMic(), unmute);
        // Flipping the value gives both rows a real change, from true to false in room 100 and
        // from false to true in room 200. It holds at once, without settle() or joining again.
        QVERIFY(ZelSim::setAllowSelfCamera(!camera));
        QCOMPARE(signal->IsAllowOpenLocalCamera(), !camera);
    }

    // The annotation member limit is the room's; 0 or less (no limit) is
    // kept as given and said in the log.
    void annotationMemberLimitComesFromTheRoom_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("limit");
        QTest::newRow("room without one") << QStringLiteral("100") << 0;
        QTest::newRow("five") << QStringLiteral("200") << 5;
        QTest::newRow("below zero") << QStringLiteral("300") << -2;
    }
    void annotationMemberLimitComesFromTheRoom()
    {
        QFETCH(QString, number);
        QFETCH(int, limit);
        CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
        QCOMPARE(signal->GetAnnotationMemberLimit(), 0);   // outside a meeting
        // The limit belongs to a running meeting, so without one the setter refuses and the getter
        // answers 0.
        QVERIFY(!ZelSim::setAnnotationMemberLimit(3));
        MsgRecorder rec;
        join(number.toUtf8().constData(), rec);
        QCOMPARE(ZelSim::meeting().annotationLimit, limit);
        QCOMPARE(signal->GetAnnotationMemberLimit(), limit);
        QVERIFY(ZelSim::setAnnotationMemberLimit(3));
        QCOMPARE(signal->GetAnnotationMemberLimit(), 3);
        // Has to be registered before the call that logs. It also demands the message: the test
        // fails if it never comes.
        QTest::ignoreMessage(QtInfoMsg, "[SDK]annotation member limit 0 : no limit");
        QVERIFY(ZelSim::setAnnotationMemberLimit(0));
        QCOMPARE(signal->GetAnnotationMemberLimit(), 0);
    }

    void scenarioLimitOfZeroOrLessIsLogged()
    {
        // init() has already loaded the scenario before any message could be expected, so the test
        // loads it a second time. The pattern is anchored at both ends and leaves only the place
        // within the scenario open.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^\\[SDK\\]scenario:.*annotationLimit -2 : no limit$")));
        QVERIFY(ZelSim::loadScenario(kScenario));
    }

    void cameraRequestMarksTheLocalMember()
    {
        MsgRecorder rec;
        join("200", rec);
        CZelSignalHelper::GetInstance()->RequestpermissionOpenComera();
        QVERIFY(ZelSim::settle());
        // The local member comes first in the list, ahead of the attendees named in the scenario.
        QVERIFY(ZelSim::meeting().members[0].cameraRequested);
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::RequestpermissionOpenComera")), 1);
    }

    void meetingLockIsSignalled()
    {
        // As with the annotation limit, the setter reports failure when there is no meeting to
        // change.
        QVERIFY(!ZelSim::setMeetingLock(true));   // no meeting
        MsgRecorder rec;
        join("100", rec);
        // Created after joining, so nothing emitted on the way into the room is counted.
        QSignalSpy spy(SDKSignal::Get(), &SDKSignal::sigMeetingLock);
        QVERIFY(ZelSim::setMeetingLock(true));
        QVERIFY(ZelSim::settle());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), true);
        QVERIFY(ZelSim::meeting().locked);
        QVERIFY(ZelSim::setMeetingLock(false));
        QVERIFY(ZelSim::settle());
        // The spy is never cleared: the second count includes the first signal, so 2 means exactly
        // one more for the unlocking.
        QCOMPARE(spy.count(), 2);
        QVERIFY(!ZelSim::meeting().locked);
    }

    void devicePermissionsFollowTheSystem()
    {
        QVERIFY(CGlobal::Instance().CanOpenMic());
        QVERIFY(PlatformOperateMac::Get()->CanOpenCamera());
        // Both kinds are withdrawn before anything is checked. CGlobal and PlatformOperateMac must
        // then refuse alike, as they answer from the same permissions.
        ZelSim::setAccessAuthorised(2, false);
        ZelSim::setAccessAuthorised(1, false);
        QVERIFY(!CGlobal::Instance().CanOpenMic());
        QVERIFY(!PlatformOperateMac::Get()->CanOpenMic());
        QVERIFY(!CGlobal::Instance().CanOpenCamera());
        QVERIFY(!PlatformOperateMac::Get()->CanOpenCamera());
        // An access request answered yes grants it.
        bool granted = false;
        // The request lifts the refusal for the microphone alone. The camera is checked again
        // afterwards to show that its own refusal stands.
        PlatformOperateMac::Get()->GetMicAccess([&granted](bool yes) { granted = yes; });
        QVERIFY(ZelSim::settle());
        QVERIFY(granted);
        QVERIFY(CGlobal::Instance().CanOpenMic());
        QVERIFY(!CGlobal::Instance().CanOpenCamera());
        CGlobal::Instance().SetLocalMicClosed(true);
        QVERIFY(CGlobal::Instance().IsLocalMicClosed());
        // Setting the local state is journalled with its argument, besides being readable through
        // the getter.
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CGlobal::SetLocalMicClosed")).args, QVariantList{true});
    }
};

// The class is declared in a .cpp file, so the moc output has to be included here, after the
// declaration, for its slots to be found.
ZEL_TEST_MAIN(TstZelSimToolbarCalls)
#include "tst_zelsim_toolbarcalls.moc"
