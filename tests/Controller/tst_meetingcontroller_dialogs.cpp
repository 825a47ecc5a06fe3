// The answers to the controller's notices: the cross-cloud notices of a
// join (tags 17, 18, 22, 23) and the organisation notices (19 to 21).
#include "ControllerTestSupport.h"

#include <QSignalSpy>

using namespace ControllerTest;

namespace {
// The outcomes a row of answers() can expect. The three SwitchTo values carry in their names the
// number that sigAppUIMsg must deliver as its first argument after the log-in call.
enum Effect { Nothing, Join, ShareCodeJoin, SwitchTo65557, SwitchTo65558, SwitchTo65559, Abandon };
}
// addColumn<Effect> and QFETCH pass the value through QVariant, so the type must be known to the
// meta-type system. The macro has to stand at global scope, which is why it follows the unnamed
// namespace.
Q_DECLARE_METATYPE(Effect)

class TstMeetingControllerDialogs : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

private slots:
    void initTestCase()
    {
        // Cleared before the first controller() call, so that proxy settings of the machine
        // running the tests are gone from the environment by the time anything is built.
        for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            qunsetenv(name);
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        controller();
    }
    void cleanupTestCase()
    {
        // The reverse of the set-up: the room goes first, then the background writers are waited
        // for, and only then is the scoped user data released. Releasing it earlier would take it
        // away under a writer still at work.
        closeRoom();
        waitForDetachedWriters();
        m_data.reset();
    }

    void answers_data()
    {
        // End type 0 is OK, 1 is Cancel and 2 is closing the box. Cancel does not mean the same
        // for each tag: for 17 and 22 it still joins, by number or by share code, while for 18 to
        // 21 and 23 it abandons.
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("endType");
        QTest::addColumn<Effect>("effect");
        QTest::newRow("17 OK") << 17 << 0 << SwitchTo65557;
        QTest::newRow("17 Cancel") << 17 << 1 << Join;
        QTest::newRow("17 close") << 17 << 2 << Abandon;
        QTest::newRow("18 OK") << 18 << 0 << Join;
        QTest::newRow("18 Cancel") << 18 << 1 << Abandon;
        QTest::newRow("18 close") << 18 << 2 << Abandon;
        QTest::newRow("19 OK") << 19 << 0 << SwitchTo65557;
        QTest::newRow("19 Cancel") << 19 << 1 << Abandon;
        QTest::newRow("19 close") << 19 << 2 << Abandon;
        QTest::newRow("20 OK") << 20 << 0 << Nothing;
        QTest::newRow("20 Cancel") << 20 << 1 << Abandon;
        QTest::newRow("20 close") << 20 << 2 << Abandon;
        QTest::newRow("21 OK") << 21 << 0 << SwitchTo65559;
        QTest::newRow("21 Cancel") << 21 << 1 << Abandon;
        QTest::newRow("21 close") << 21 << 2 << Abandon;
        QTest::newRow("22 OK") << 22 << 0 << SwitchTo65558;
        QTest::newRow("22 Cancel") << 22 << 1 << ShareCodeJoin;
        QTest::newRow("22 close") << 22 << 2 << Abandon;
        QTest::newRow("23 OK") << 23 << 0 << ShareCodeJoin;
        QTest::newRow("23 Cancel") << 23 << 1 << Abandon;
        QTest::newRow("23 close") << 23 << 2 << Abandon;
        // The last two rows lie outside the known pairs, one by its tag and one by its end type 7.
        // Both must leave the pending join and the invitation flag alone.
        QTest::newRow("other tag") << 24 << 0 << Nothing;
        QTest::newRow("unknown end type") << 17 << 7 << Nothing;
    }

    // Each answer continues the pending join, replaces it by a log-in, or
    // abandons it and brings the user's own environment back.
    void answers()
    {
        QFETCH(int, tag);
        QFETCH(int, endType);
        QFETCH(Effect, effect);
        // A private account joining a public meeting: the notice is pending,
        // the join record and the share code are set, nothing was sent.
        freshState("corp", true);
        // The return value 1 means that the join is held back by the notice; a join that goes
        // straight out returns 0, as in the later test with the "demo" account.
        QCOMPARE(controller()->JoinMeeting(QStringLiteral("小明"), QStringLiteral("100000001"), true, true, nullptr), 1);
        // The share code is set for every row, so a row expecting Join also proves that a stored
        // code does not turn a plain join into a share-code join.
        controller()->SetJoinByShareCode(QStringLiteral("SC1234"), false);
        // Raised so that Abandon has a flag to clear and Nothing has one to leave standing.
        CGlobal::Instance().m_bIsInvite = true;
        CGlobal::Instance().m_strRoomID = "100000001";
        if (effect == Join)
            CGlobal::Instance().m_bIsInvite = false;   // a plain join continues with its own number
        CGlobal::Instance().m_iJoinUserType = 1;
        // Everything above may have written to the journal. From here on it holds only the calls
        // caused by the answer, which the counts below rely on.
        ZelSim::clearJournal();
        QSignalSpy appMsg(&QGlobalData::Instance(), &QGlobalData::sigAppUIMsg);
        hideBox();

        // The signal takes the end type first and the tag second, the opposite of the column
        // order.
        emit QGlobalData::Instance().sigEndDlgMessage(endType, tag);

        const int joins = ZelSim::callCount(QStringLiteral("CZelSignalHelper::EnterMeetingReg"));
        const int shareJoins = ZelSim::callCount(QStringLiteral("CZelSignalHelper::EnterMeetingWithShareCode"));
        const bool loggedOut = ZelSim::callCount(QStringLiteral("CZelAccountHelper::ProcessLogin")) == 1;
        QCOMPARE(joins, effect == Join ? 1 : 0);
        QCOMPARE(shareJoins, effect == ShareCodeJoin ? 1 : 0);
        if (effect == Join)
            QCOMPARE(lastArgs(QStringLiteral("CZelSignalHelper::EnterMeetingReg")).at(0).toString(),
                     QStringLiteral("100000001"));
        // A switch is one ProcessLogin call, one saved log-in and one application message. For "19
        // OK" that means ProcessLogin with 10, then a single sigAppUIMsg whose first argument is
        // 65557.
        const bool switches = effect == SwitchTo65557 || effect == SwitchTo65558 || effect == SwitchTo65559;
        QCOMPARE(loggedOut, switches);
        if (switches) {
            QCOMPARE(lastArgs(QStringLiteral("CZelAccountHelper::ProcessLogin")), QVariantList{10});
            ZEL_COMPARE_CALLS("CGlobal::saveLoginDatas", 1);
            QCOMPARE(appMsg.count(), 1);
            const int expected = effect == SwitchTo65557 ? 65557 : effect == SwitchTo65558 ? 65558 : 65559;
            QCOMPARE(appMsg.first().at(0).toInt(), expected);
        } else {
            QCOMPARE(appMsg.count(), 0);
        }
        // Abandoning has two visible parts: the invitation flag drops, and the environment is set
        // again through SetPublicParam(2) and GetSysConfig2(true, true).
        if (effect == Abandon) {
            QVERIFY(!CGlobal::Instance().m_bIsInvite);
            QCOMPARE(lastArgs(QStringLiteral("CZelSignalHelper::SetPublicParam")), QVariantList{2});
            QCOMPARE(lastArgs(QStringLiteral("CZelSignalHelper::GetSysConfig2")), (QVariantList{true, true}));
        } else if (effect == Nothing) {
            QVERIFY(CGlobal::Instance().m_bIsInvite);
            ZEL_COMPARE_CALLS("CZelSignalHelper::SetPublicParam", 0);
        }
        // A row that joined may still have replies under way. They are worked off before the room
        // is closed, so that the next row starts without one.
        QVERIFY(ZelSim::settle());
        closeRoom();
    }

    void abandonKeepsTheEnvironmentOfTheUsersOwnSession()
    {
        freshState("demo", true);
        CGlobal::Instance().m_bIsInvite = true;
        // With user type 2, unlike the 1 used in answers(), closing the same notice still drops
        // the invitation, but no environment call may follow.
        CGlobal::Instance().m_iJoinUserType = 2;
        emit QGlobalData::Instance().sigEndDlgMessage(2, 17);
        QVERIFY(!CGlobal::Instance().m_bIsInvite);
        ZEL_COMPARE_CALLS("CZelSignalHelper::SetPublicParam", 0);
        ZEL_COMPARE_CALLS("CZelSignalHelper::GetSysConfig2", 0);
    }

    void plainJoinAfterAnAbandonedInvitationUsesItsOwnNumber()
    {
        freshState("demo", true);
        CGlobal& g = CGlobal::Instance();
        g.m_bIsInvite = true;
        // The invitation's number differs from the one joined below, so the final comparison shows
        // which of the two was sent.
        g.m_strRoomID = "100000002";
        // The invitation's cross-cloud notice is closed: the invitation is dropped.
        emit QGlobalData::Instance().sigEndDlgMessage(2, 18);
        QCOMPARE(controller()->JoinMeeting(QStringLiteral("小明"), QStringLiteral("100000001"), true, true, nullptr), 0);
        QCOMPARE(lastArgs(QStringLiteral("CZelSignalHelper::EnterMeetingReg")).at(0).toString(),
                 QStringLiteral("100000001"));
        QVERIFY(ZelSim::settle());
        closeRoom();
    }

    void noticeAnswerReachesTheControllerOnce()
    {
        // The notice is shown twice; its answer still continues the join once.
        freshState("corp", true);
        QCOMPARE(controller()->JoinMeeting(QStringLiteral("小明"), QStringLiteral("100000001"), true, true, nullptr), 1);
        QCOMPARE(controller()->JoinMeeting(QStringLiteral("小明"), QStringLiteral("100000001"), true, true, nullptr), 1);
        QVERIFY(boxShows(18));
        ZelSim::clearJournal();
        // Pressing the real button covers the way from the box to the controller, which answers()
        // skips by emitting the signal itself. If each showing added another connection, this one
        // click would send two join requests.
        QDlgMessageBox::s_pInst->on_pushButtonOK_clicked();
        ZEL_COMPARE_CALLS("CZelSignalHelper::EnterMeetingReg", 1);
        QVERIFY(ZelSim::settle());
        QVERIFY(room());
        closeRoom();
    }
};

ZEL_TEST_MAIN(TstMeetingControllerDialogs)
#include "tst_meetingcontroller_dialogs.moc"
