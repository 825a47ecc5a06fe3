// The simulated library's answers to the share toolbar: annotation requests,
// the share options and the local share's pause.
#include "MsgRecorder.h"
#include "SimSession.h"
#include "TestSupport.h"

#include "ZelSim.h"

#include <QSignalSpy>

namespace {
// Amy (u1) is the saved account and owns room 100, so the local user is the host there. Cat (u3)
// is the only other attendee.
const char* kScenario = R"({
  "accounts": [ { "account": "amy", "userId": "u1", "nickname": "Amy", "customerId": "501" } ],
  "savedAccount": "amy",
  "rooms": [ { "number": "100", "topic": "own", "owner": "u1",
               "attendees": [ { "userId": "u3", "nickname": "Cat" } ] } ]
})";
} // namespace

class TstZelSimShareToolbar : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

private slots:
    void init()
    {
        // The user data scope is made before the simulator is set up, so each test begins with its
        // own data and a newly loaded scenario.
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        ZelSim::setSilent(QStringLiteral("ZelSim::upgradeCheckRequest"));
        QVERIFY(ZelSim::loadScenario(kScenario));
    }
    void cleanup() { m_data.reset(); }

    void annotationCallsAreJournalledAndRefusable()
    {
        CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
        QCOMPARE(signal->RequestpermissionComments(), 0);
        QCOMPARE(signal->ModifyCommentPrivilege(2, 0, 1), 0);
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelSignalHelper::ModifyCommentPrivilege")).args,
                 (QVariantList{2, 0, 1}));
        // A scripted result replaces the return value, but the call is still journalled. The count
        // of 2 below is the accepted call at the top plus this refused one.
        ZelSim::setResult(QStringLiteral("CZelSignalHelper::RequestpermissionComments"), 5);
        QCOMPARE(signal->RequestpermissionComments(), 5);
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::RequestpermissionComments")), 2);
    }

    void smoothFirstIsKept()
    {
        QVERIFY(!CGlobal::Instance().IsSmoothFirst());
        CGlobal::Instance().SetSmoothFirst(true);
        QVERIFY(CGlobal::Instance(true).IsSmoothFirst());   // read back from the store
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CGlobal::SetSmoothFirst")).args, (QVariantList{true}));
    }

    void pauseIsReportedOnlyWhileTheLocalUserShares()
    {
        MsgRecorder rec;
        QVERIFY(SimSession::logInAndJoin("100"));
        // Both spies are attached before the first pause attempt, so a signal sent by that refused
        // attempt would be counted too and break the expected 1.
        QSignalSpy paused(SDKSignal::Get(), &SDKSignal::sigShareWndPause);
        QSignalSpy resumed(SDKSignal::Get(), &SDKSignal::sigShareWndResume);
        QVERIFY(!ZelSim::setLocalSharePaused(true));   // nothing shared yet
        QCOMPARE(CZelSignalHelper::GetInstance()->RequestShareSource(2), 0);
        // The share has to be settled before the pause is tried again. Without a running share
        // setLocalSharePaused() returns false, as the check above shows.
        QVERIFY(ZelSim::settle());
        QVERIFY(ZelSim::setLocalSharePaused(true));
        QVERIFY(ZelSim::setLocalSharePaused(false));
        QVERIFY(ZelSim::settle());
        QCOMPARE(paused.count(), 1);
        QCOMPARE(resumed.count(), 1);
    }
};

ZEL_TEST_MAIN(TstZelSimShareToolbar)
#include "tst_zelsim_sharetoolbar.moc"
