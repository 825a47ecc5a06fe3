// The service side of the settings window: the personal room's link and the
// account's rights from the scenario, the local-time text of a validity,
// the feedback issues handed over after a system configuration, problem
// reports with their archive name, and the stored meeting-room defaults.
#include "TestSupport.h"

#include "CGlobal.h"
#include "ZelLogReportHelper.h"
#include "ZelSignalHelper.h"

#include <QDateTime>
#include <QSignalSpy>

#include <cmath>

namespace {
// Checks what the simulated service tells a settings window about the logged-in user, and what of
// the room settings is kept on disk. Tests that need an account load this scenario, log in and let
// the pending answers arrive with settle before they ask for anything. Amy sets each rights field
// while Bob leaves them out, so the two logins cover given values and defaults. Other tests feed
// in broken accounts, spy on the signals that carry the feedback issues, or reset between storing
// and reading back.
const char* kScenario = R"({
  "accounts": [ { "account": "amy", "password": "Secret-1", "userId": "u1", "nickname": "Amy", "customerId": "501",
                  "company": "甲公司", "roomUrl": "https:\/\/meet.example\/r\/amy", "capacity": 50,
                  "rightExpired": 1767225600, "singleDuration": 120 },
                { "account": "bob", "password": "Bob-1234", "userId": "u2", "nickname": "Bob", "customerId": "502" } ],
  "sysConfig": { "feedbackIssues": [ { "type": 0, "list": ["lag"] } ] }
})";

// The placeholder takes one extra field, so each row of the test below spoils a single account in
// one way.
const char* kBadAccount = R"({ "accounts": [ { "account": "a", "userId": "u", %1 } ] })";

CZelSignalHelper* signal() { return CZelSignalHelper::GetInstance(); }
} // namespace

class TstZelSimMeetingRoomRights : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

    // Loads the scenario afresh, so a second login in one test starts from the scripted values. A
    // failed check leaves this helper but not the calling test, which goes on and fails at its own
    // comparisons.
    void logInAs(const char* name, const char* password)
    {
        QString error;
        QVERIFY2(ZelSim::loadScenario(kScenario, &error), qPrintable(error));
        CZelAccountHelper::GetInstance()->LoginV2(name, password, 0);
        // The login is answered later, not inside LoginV2; without settling, the check that
        // follows could come too early.
        QVERIFY(ZelSim::settle());
        QVERIFY(CZelAccountHelper::GetInstance()->IsUserLogon());
    }

private slots:
    void init() { m_data = std::make_unique<TestSupport::ScopedUserData>(); }
    void cleanup()
    {
        // Reset while the test's user data is still in place, then let the data go.
        ZelSim::reset();
        m_data.reset();
    }

    void rightsComeFromTheLoggedInAccount()
    {
        logInAs("amy", "Secret-1");
        // The scenario writes the link with escaped slashes, which JSON reads as plain ones.
        QCOMPARE(signal()->GetFixedMeetingUrl(), std::string("https://meet.example/r/amy"));
        QCOMPARE(signal()->GetRightCapacity(), 50);
        QCOMPARE(signal()->GetRightExpired(), 1767225600.0);
        QCOMPARE(signal()->GetSingleDuration(), 120);

        // Defaults: a link of the personal room, 300 attendees, no end, no limit.
        logInAs("bob", "Bob-1234");
        // The room id is taken from the service, not written out, because the default link is
        // built from it. An empty id is ruled out first, or the comparison could pass on a link
        // without a room.
        const std::string room = signal()->GetUserRoomID();
        QVERIFY(!room.empty());
        QCOMPARE(signal()->GetFixedMeetingUrl(), "https://meeting.invalid/r/" + room);
        QCOMPARE(signal()->GetRightCapacity(), 300);
        QCOMPARE(signal()->GetRightExpired(), 0.0);
        QCOMPARE(signal()->GetSingleDuration(), -1);

        // A scripted capacity wins; nobody logged in gives no link.
        ZelSim::setResult(QStringLiteral("CZelSignalHelper::GetRightCapacity"), 7);
        QCOMPARE(signal()->GetRightCapacity(), 7);
        // After this call has settled nobody is logged in, so there is no link and no account
        // whose validity could be set.
        CZelAccountHelper::GetInstance()->ProcessLogin(10);
        QVERIFY(ZelSim::settle());
        QVERIFY(signal()->GetFixedMeetingUrl().empty());
        QVERIFY(!ZelSim::setRightExpired(5));
    }

    void anyValidityTheServiceSendsIsHandedOn()
    {
        logInAs("amy", "Secret-1");
        // Negative, fractional and even not-a-number values pass through unchanged, so the caller
        // has to cope with them.
        QVERIFY(ZelSim::setRightExpired(-3.5));
        QCOMPARE(signal()->GetRightExpired(), -3.5);
        QVERIFY(ZelSim::setRightExpired(std::nan("")));
        // Not-a-number is unequal to itself, so an ordinary comparison could not confirm it.
        QVERIFY(std::isnan(signal()->GetRightExpired()));
    }

    void validityIsWordedInLocalTime()
    {
        QString text;
        signal()->UtcTimeToLocalTime(1767225600UL, text);
        // Built by Qt from the same moment in UTC, so the test holds in whatever time zone it
        // runs: at eight hours ahead of UTC both texts move by eight hours.
        const QString expected = QDateTime::fromSecsSinceEpoch(1767225600, Qt::UTC)
                                     .toLocalTime()
                                     .toString(QStringLiteral("yyyy年MM月dd日 hh时mm分"));
        QCOMPARE(text, expected);
        // The journal entry has the input time alone; the text filled in by the call is not among
        // the arguments.
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelSignalHelper::UtcTimeToLocalTime")).args,
                 QVariantList{qulonglong(1767225600)});
    }

    void rightsFieldsOfWrongTypeAreScenarioErrors_data()
    {
        QTest::addColumn<QString>("account");
        QTest::newRow("capacity text") << QStringLiteral(R"("capacity": "50")");
        QTest::newRow("expiry text") << QStringLiteral(R"("rightExpired": "soon")");
        // A number of the right JSON type is still refused if it is not whole.
        QTest::newRow("duration fraction") << QStringLiteral(R"("singleDuration": 1.5)");
        QTest::newRow("link number") << QStringLiteral(R"("roomUrl": 5)");
    }
    void rightsFieldsOfWrongTypeAreScenarioErrors()
    {
        QFETCH(QString, account);
        const QString scenario =
            QString::fromUtf8(kBadAccount).arg(account);
        QString error;
        QVERIFY(!ZelSim::loadScenario(scenario.toUtf8().constData(), &error));
        // A refusal must come with a message; if there is none, the scenario text is printed to
        // show which row failed.
        QVERIFY2(!error.isEmpty(), qPrintable(scenario));
    }

    void feedbackIssuesFollowTheSystemConfiguration()
    {
        logInAs("amy", "Secret-1");
        // Connected after the login, so the counts below start with the configuration request.
        QSignalSpy set(&CGlobal::Instance(), &CGlobal::notifySetFeedBackConfig);
        QSignalSpy get(&CGlobal::Instance(), &CGlobal::notifyGetFeedBackConfig);
        signal()->GetSysConfig2(true, false);
        QVERIFY(ZelSim::settle());
        QCOMPARE(set.count(), 1);
        QCOMPARE(set.first().value(0).toString(), QStringLiteral("feedback_issues"));
        // The list arrives as compact JSON with its keys in alphabetical order: "list" comes
        // before "type", although the scenario writes them the other way round.
        QCOMPARE(set.first().value(1).toString(), QStringLiteral(R"([{"list":["lag"],"type":0}])"));
        QCOMPARE(get.count(), 1);

        // A new configuration is handed over at once; the library keeps what the client stores.
        ZelSim::setFeedbackIssues("not json");
        QVERIFY(ZelSim::settle());
        // The text goes through without being checked as JSON, so the receiver must expect
        // anything.
        QCOMPARE(set.last().value(1).toString(), QStringLiteral("not json"));
        QCOMPARE(get.count(), 2);
        signal()->SetFeedConfig("[]");
        QCOMPARE(signal()->m_strFeedConfig, std::string("[]"));
    }

    void problemReportsAnswerWithAnArchiveName()
    {
        CZelLogReportHelper* report = CZelLogReportHelper::GetInstance();
        // Filled beforehand, so that a call which forgets to write the name is noticed.
        std::string zip = "stale";
        QVERIFY(report->ReportBad("卡顿;黑屏", "没有声音", zip, false));
        QVERIFY2(QString::fromStdString(zip).startsWith(QLatin1String("feedback_")), zip.c_str());
        QVERIFY(QString::fromStdString(zip).endsWith(QLatin1String(".zip")));
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelLogReportHelper::ReportBad")).args,
                 (QVariantList{QStringLiteral("卡顿;黑屏"), QStringLiteral("没有声音"), false}));

        // A scripted name comes back as it is, path parts included; the library does not trim it.
        ZelSim::setReportArchiveName("../../x.zip");
        QVERIFY(report->ReportBad("", "t", zip, false));
        QCOMPARE(zip, std::string("../../x.zip"));

        ZelSim::setResult(QStringLiteral("CZelLogReportHelper::ReportBad"), 1);
        QVERIFY(!report->ReportBad("", "t", zip, false));
        // A failed report empties the name, so the one from the previous success is not left
        // standing.
        QVERIFY(zip.empty());
    }

    void meetingRoomDefaultsSurviveARestart()
    {
        CGlobal& settings = CGlobal::Instance();
        settings.SetLocalMeetingMute(2);
        settings.SetLocalMeetingNotRemind(1);
        settings.SetRemindReceiver(2);
        settings.SetLocalMeetingShareDesktop(0);
        settings.SaveLocalMeetingAllowCancelMute(false);
        // Minutes take two steps, setting the value and then saving it, and the journal entry
        // checked below belongs to the save.
        settings.SetEnableMeetingMinutes(true);
        settings.SaveLocalMeetingMinutes();
        // The two protections are stored under the id passed along, here 501, so reading them for
        // 502 after the reset must give false.
        settings.SetShareWatermark(true, "501");
        settings.SetForbidScreenShot(true, "501");
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CGlobal::SaveLocalMeetingMinutes")).args, QVariantList{true});

        // Stands in for the restart: the user data stays, so values read afterwards must have come
        // from storage. The instance is fetched again instead of using the earlier reference.
        ZelSim::reset();
        CGlobal& again = CGlobal::Instance();
        QCOMPARE(again.GetLocalMeetingMute(), 2);
        QCOMPARE(again.GetLocalMeetingNotRemind(), 1);
        QCOMPARE(again.GetRemindReceiver(), 2);
        QCOMPARE(again.GetLocalMeetingShareDesktop(), 0);
        QVERIFY(!again.IsLocalMeetingAllowCancelMute());
        QVERIFY(again.IsEnableMeetingMinutes());
        QVERIFY(again.LoadShareWatermark("501"));
        QVERIFY(again.LoadForbidScreenShot("501"));
        // Per account.
        QVERIFY(!again.LoadShareWatermark("502"));
        QVERIFY(!again.LoadForbidScreenShot("502"));
    }
};

ZEL_TEST_MAIN(TstZelSimMeetingRoomRights)
#include "tst_zelsim_meetingroomrights.moc"
