// The more menu's features in the simulated service: check-in, live
// subtitles and the AI summary answer through SDKSignal from the service
// thread with their codes, the meeting's rights come from the scenario and
// the browser call is journalled without the access token.
#include "MsgRecorder.h"
#include "SimSession.h"
#include "TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

namespace {
// Amy (u1) owns room 100 but not room 200, so the creator's right can be tested both ways. Some
// tests insert an extra section right after the first brace in this text, so that brace must
// remain the one that opens the whole object.
const char* kScenario = R"({
  "accounts": [ { "account": "amy", "userId": "u1", "nickname": "Amy", "customerId": "501" } ],
  "savedAccount": "amy",
  "rooms": [
    { "number": "100", "topic": "own", "owner": "u1",
      "attendees": [ { "userId": "u3", "nickname": "Cat" } ] },
    { "number": "200", "topic": "other", "owner": "u9",
      "attendees": [ { "userId": "u9", "nickname": "Host", "role": 1 } ] }
  ]
})";

// Text that does not parse gives an empty object, so a caller then compares against an empty
// string or 0 and its check fails instead of the test crashing.
QJsonObject objectOf(const QString& text) { return QJsonDocument::fromJson(text.toUtf8()).object(); }

// Signals of SDKSignal, with the thread each came from.
struct SdkRecorder : QObject {
    QStringList launches, broadcasts, updates;
    QList<int> finishes, translate, summary;
    QList<CCustomerInfo> finishedBy;
    QList<QThread*> threads;
    SdkRecorder()
    {
        // Each connection is direct, so the slot runs on the thread that emits and currentThread()
        // names the sender. A queued connection would run on the recorder's own thread and hide
        // that. The lists have no lock, which is why the tests call ZelSim::settle() before they
        // read them.
        SDKSignal* sdk = SDKSignal::Get();
        auto from = [this] { threads << QThread::currentThread(); };
        connect(sdk, &SDKSignal::sigLaunchSignIn, this, [=](QString p) { from(); launches << p; }, Qt::DirectConnection);
        connect(sdk, &SDKSignal::sigLanuchSignInBroadcast, this, [=](QString p) { from(); broadcasts << p; },
                Qt::DirectConnection);
        connect(sdk, &SDKSignal::sigSignInUpdateResp, this, [=](QString p) { from(); updates << p; },
                Qt::DirectConnection);
        connect(sdk, &SDKSignal::sigFinishSignIn, this, [=](int c) { from(); finishes << c; }, Qt::DirectConnection);
        // The record arrives as a bare pointer that the receiver has to release. Its customer is
        // copied out first, because the record must not be read after ZelReleaseMsgContent.
        connect(sdk, &SDKSignal::sigFinishSignInBroadcast, this,
                [=](void* p) {
                    from();
                    auto* rec = static_cast<stMsgContent*>(p);
                    finishedBy << rec->customer;
                    ZelReleaseMsgContent(rec);
                },
                Qt::DirectConnection);
        connect(sdk, &SDKSignal::sigUpdateSelfTranslateStatus, this, [=](int c) { from(); translate << c; },
                Qt::DirectConnection);
        connect(sdk, &SDKSignal::sigGetAISummaryError, this, [=](int c) { from(); summary << c; },
                Qt::DirectConnection);
    }
    // True only if at least one signal was recorded and none came on the application's thread. The
    // test for an empty list keeps a run without signals from passing.
    bool allFromService() const
    {
        for (QThread* t : threads)
            if (t == QCoreApplication::instance()->thread())
                return false;
        return !threads.isEmpty();
    }
};
} // namespace

class TstZelSimMoreFeatures : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

    void join(const char* number, MsgRecorder& rec)
    {
        // Done before the login, so that it already applies to the messages the join itself
        // brings.
        rec.releaseRecords();
        QVERIFY(SimSession::logInAndJoin(number));
    }

private slots:
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        ZelSim::setSilent(QStringLiteral("ZelSim::upgradeCheckRequest"));
        QVERIFY(ZelSim::loadScenario(kScenario));
        // The subtitle data is static and outlives a test object, so a bOpenV2Subtitle set by one
        // test would otherwise still be set in the next.
        CGlobalSubtitleData::Reset();
    }
    void cleanup()
    {
        // Results scripted with setResult are dropped here, so that a code such as 9 for the
        // summary does not answer calls in a later test.
        ZelSim::clearSwitches();
        m_data.reset();
    }

    void rightsFromTheScenario_data()
    {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<bool>("translation");
        QTest::addColumn<bool>("summary");
        QTest::addColumn<bool>("v2");
        QTest::addColumn<int>("capacity");
        QTest::addColumn<bool>("creator");
        // With no section at all the rights are on and the capacity is 50. The creator's right
        // then follows the room's owner, which is true here because amy owns room 100.
        QTest::newRow("defaults, own room") << QByteArray() << true << true << true << 50 << true;
        // An explicit creatorSameAccount wins over ownership: amy still owns the room, yet false
        // is expected. Each section ends in a comma because it is placed before the scenario's
        // first key.
        QTest::newRow("all off") << QByteArray(R"("moreFeatures": { "translationRight": false, "summaryRight": false,
            "v2Subtitle": false, "discussCapacity": 0, "creatorSameAccount": false },)")
                                 << false << false << false << 0 << false;
        // A partial section changes just the field it names. The capacity becomes 8 and the other
        // rights keep the values of the first row.
        QTest::newRow("capacity only") << QByteArray(R"("moreFeatures": { "discussCapacity": 8 },)") << true << true
                                       << true << 8 << true;
    }
    void rightsFromTheScenario()
    {
        QFETCH(QByteArray, section);
        QFETCH(bool, translation);
        QFETCH(bool, summary);
        QFETCH(bool, v2);
        QFETCH(int, capacity);
        QFETCH(bool, creator);
        QByteArray json(kScenario);
        // The section lands between the opening brace and "accounts". An empty section leaves the
        // text as it was, which makes the defaults row. The result is loaded over the scenario
        // from init(), and before the join, so the meeting starts with these rights.
        json.insert(json.indexOf('{') + 1, section);
        QString error;
        QVERIFY2(ZelSim::loadScenario(json, &error), qPrintable(error));
        MsgRecorder rec;
        join("100", rec);
        CZelSignalHelper* sig = CZelSignalHelper::GetInstance();
        QCOMPARE(sig->IsMeetingTranslationRight(), translation);
        QCOMPARE(sig->IsMeetingSummaryRight(), summary);
        QCOMPARE(CGlobalSubtitleData::IsSportV2Subtitle(), v2);
        QCOMPARE(sig->GetDiscussCapacity(), capacity);
        QCOMPARE(sig->IsCreaterSameAccount(), creator);
    }

    void badSectionsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QString>("named");
        QTest::newRow("unknown field") << QByteArray(R"("moreFeatures": { "colour": 1 },)") << "colour";
        QTest::newRow("wrong type") << QByteArray(R"("moreFeatures": { "summaryRight": "yes" },)") << "summaryRight";
        // The limit lies between -1 and 0, since the "all off" row above loads a capacity of 0
        // without an error.
        QTest::newRow("capacity") << QByteArray(R"("moreFeatures": { "discussCapacity": -1 },)") << "discussCapacity";
    }
    void badSectionsAreRefused()
    {
        QFETCH(QByteArray, section);
        QFETCH(QString, named);
        QByteArray json(kScenario);
        json.insert(json.indexOf('{') + 1, section);
        QString error;
        QVERIFY(!ZelSim::loadScenario(json, &error));
        // The error has to contain the name of the offending field, so that whoever writes a
        // scenario can find it.
        QVERIFY2(error.contains(named), qPrintable(error));
    }

    void creatorIsTheRoomOwnerUnlessSet()
    {
        MsgRecorder rec;
        join("200", rec);
        // Room 200 belongs to u9 and the scenario sets no right, so ownership decides and the
        // answer is false.
        QVERIFY(!CZelSignalHelper::GetInstance()->IsCreaterSameAccount());
        ZelSim::MoreFeatureRights rights;
        rights.creatorSameAccount = true;
        rights.discussCapacity = 3;
        // Rights set during a meeting count at once: the checks follow without a settle().
        ZelSim::setMoreFeatureRights(rights);
        QVERIFY(CZelSignalHelper::GetInstance()->IsCreaterSameAccount());
        QCOMPARE(ZelSim::moreFeatureRights().discussCapacity, 3);
    }

    void checkInLaunchUpdateAndFinish()
    {
        MsgRecorder rec;
        join("100", rec);
        SdkRecorder sdk;
        CZelSignalHelper* sig = CZelSignalHelper::GetInstance();
        sig->LaunchCheckIn(true, "Amy");
        QVERIFY(ZelSim::settle());
        // One launch gives two signals: an answer with the user's id and nick, and a broadcast
        // with the creator, a status and the sign code.
        QCOMPARE(sdk.launches.size(), 1);
        QCOMPARE(objectOf(sdk.launches[0]).value("uuid").toString(), QStringLiteral("u1"));
        QCOMPARE(objectOf(sdk.launches[0]).value("nick").toString(), QStringLiteral("Amy"));
        QCOMPARE(sdk.broadcasts.size(), 1);
        const QJsonObject launch = objectOf(sdk.broadcasts[0]);
        QCOMPARE(launch.value("creator_uuid").toString(), QStringLiteral("u1"));
        QCOMPARE(launch.value("status").toInt(), 1);
        const ZelSim::CheckIn running = ZelSim::checkIn();
        QVERIFY(running.running);
        // The broadcast carries the same code that the service keeps for the running check-in. An
        // update must present it, as the next steps show.
        QCOMPARE(launch.value("sign_code").toString().toStdString(), running.code);

        // A second launch while one runs gets no answer.
        sig->LaunchCheckIn(true, "Amy");
        QVERIFY(ZelSim::settle());
        QCOMPARE(sdk.launches.size(), 1);

        // A code that does not match is dropped without any signal, so the list of updates stays
        // empty.
        sig->UpdateCheckIn("nope", "Amy");
        QVERIFY(ZelSim::settle());
        QVERIFY(sdk.updates.isEmpty());
        sig->UpdateCheckIn(running.code, "Amy");
        QVERIFY(ZelSim::settle());
        QCOMPARE(sdk.updates.size(), 1);
        QCOMPARE(objectOf(sdk.updates[0]).value("uuid").toString(), QStringLiteral("u1"));

        // A scripted failure reaches the client as its code 7 but changes nothing: the check-in
        // goes on and no finish broadcast is sent.
        ZelSim::setResult(QStringLiteral("CZelSignalHelper::FinishCheckIn"), 7);
        sig->FinishCheckIn();
        QVERIFY(ZelSim::settle());
        QCOMPARE(sdk.finishes, QList<int>{7});
        QVERIFY(ZelSim::checkIn().running);
        QVERIFY(sdk.finishedBy.isEmpty());

        // Without this the next finish would be answered with 7 again and the check-in would never
        // end.
        ZelSim::clearSwitches();
        sig->FinishCheckIn();
        QVERIFY(ZelSim::settle());
        QCOMPARE(sdk.finishes, (QList<int>{7, 0}));
        QCOMPARE(sdk.finishedBy.size(), 1);
        QCOMPARE(sdk.finishedBy[0].device_id, std::string("u1"));
        QVERIFY(!ZelSim::checkIn().running);
        // Checks that the finish record was released. SdkRecorder does that in its slot, so a slot
        // that only read the record would leave the count above 0.
        QCOMPARE(ZelSim::livePayloads(QStringLiteral("record")), 0);

        // Finishing when nothing runs is still answered, with -1, unlike a second launch, which
        // stays silent.
        sig->FinishCheckIn();
        QVERIFY(ZelSim::settle());
        QCOMPARE(sdk.finishes.last(), -1);
        QVERIFY(sdk.allFromService());
    }

    void anotherMemberStartsAndEndsACheckIn()
    {
        MsgRecorder rec;
        join("100", rec);
        SdkRecorder sdk;
        // An unknown user cannot start a check-in, and a known one cannot finish what has not
        // begun. Both return false.
        QVERIFY(!ZelSim::startCheckInBy("nobody"));
        QVERIFY(!ZelSim::finishCheckInBy("u3"));
        QVERIFY(ZelSim::startCheckInBy("u3"));
        QVERIFY(ZelSim::settle());
        QCOMPARE(sdk.broadcasts.size(), 1);
        QCOMPARE(objectOf(sdk.broadcasts[0]).value("creator_uuid").toString(), QStringLiteral("u3"));
        // The status is 0 for a check-in started by somebody else, where the user's own launch
        // above gave 1.
        QCOMPARE(objectOf(sdk.broadcasts[0]).value("status").toInt(), 0);
        QVERIFY(!ZelSim::startCheckInBy("u3"));
        QVERIFY(ZelSim::finishCheckInBy("u3"));
        QVERIFY(ZelSim::settle());
        QCOMPARE(sdk.finishedBy.size(), 1);
        QCOMPARE(sdk.finishedBy[0].device_id, std::string("u3"));
        // Another member's finish arrives as a broadcast only. The finish code answers the local
        // user's own request, so none is expected here.
        QVERIFY(sdk.finishes.isEmpty());
    }

    void subtitleCodes_data()
    {
        QTest::addColumn<int>("scripted");
        QTest::addColumn<bool>("on");
        // Only code 0 turns the subtitles on. Each other code is handed to the client unchanged
        // and leaves them off.
        QTest::newRow("done") << 0 << true;
        QTest::newRow("room starting") << 100147 << false;
        QTest::newRow("refused") << 100149 << false;
        QTest::newRow("other") << 55 << false;
    }
    void subtitleCodes()
    {
        QFETCH(int, scripted);
        QFETCH(bool, on);
        MsgRecorder rec;
        join("100", rec);
        SdkRecorder sdk;
        ZelSim::setResult(QStringLiteral("CZelSignalHelper::UpdateSetTranslateStatus"), scripted);
        // The call takes no argument. It reads the wanted state from this flag, which must
        // therefore be set first; the journalled argument list, holding one true, confirms it.
        CGlobalSubtitleData::bOpenV2Subtitle = true;
        CZelSignalHelper::GetInstance()->UpdateSetTranslateStatus();
        QVERIFY(ZelSim::settle());
        QCOMPARE(sdk.translate, QList<int>{scripted});
        QCOMPARE(ZelSim::subtitlesOn(), on);
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelSignalHelper::UpdateSetTranslateStatus")).args,
                 QVariantList{true});
        QVERIFY(sdk.allFromService());
    }

    void summaryNeedsSubtitles()
    {
        MsgRecorder rec;
        join("100", rec);
        SdkRecorder sdk;
        CZelSignalHelper* sig = CZelSignalHelper::GetInstance();
        sig->UpdateGetAISummary();
        QVERIFY(ZelSim::settle());
        // With subtitles off the service refuses by itself, with the same code that the "refused"
        // row above scripts for subtitles.
        QCOMPARE(sdk.summary, QList<int>{100149});
        QVERIFY(!ZelSim::summaryOn());
        CGlobalSubtitleData::bOpenV2Subtitle = true;
        // Both requests go out before a single settle(), so the summary succeeds only if the
        // service handles them in the order they were made.
        sig->UpdateSetTranslateStatus();
        sig->UpdateGetAISummary();
        QVERIFY(ZelSim::settle());
        QCOMPARE(sdk.summary, (QList<int>{100149, 0}));
        QVERIFY(ZelSim::summaryOn());
        // A scripted code goes before the subtitle check: the subtitles are on, yet 9 is the
        // answer.
        ZelSim::setResult(QStringLiteral("CZelSignalHelper::UpdateGetAISummary"), 9);
        sig->UpdateGetAISummary();
        QVERIFY(ZelSim::settle());
        QCOMPARE(sdk.summary.last(), 9);
    }

    void openUrlJournalsWithoutTheToken()
    {
        PlatformOperateMac* platform = PlatformOperateMac::Get();
        const QString url = QStringLiteral("http://127.0.0.1/assistant?accessToken=s%2Bcret&customerId=501");
        QVERIFY(platform->OpenURL(url));   // headless: journalled, nothing opened
        const QVariantList args = ZelSim::lastCall(QStringLiteral("PlatformOperateMac::OpenURL")).args;
        // The whole token value, escape sequence included, becomes a fixed mark, while the rest of
        // the address and the order of its parameters stay as they were.
        QCOMPARE(args, QVariantList{QStringLiteral("http://127.0.0.1/assistant?accessToken=<set>&customerId=501")});
        QVERIFY(!platform->OpenURL(QStringLiteral("no address")));
        ZelSim::setResult(QStringLiteral("PlatformOperateMac::OpenURL"), 1);
        QVERIFY(!platform->OpenURL(url));
        // Calls that return false are journalled too: one that succeeds, one with text that is no
        // address and one with a scripted result make 3.
        QCOMPARE(ZelSim::callCount(QStringLiteral("PlatformOperateMac::OpenURL")), 3);
    }
};

// The moc file is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
ZEL_TEST_MAIN(TstZelSimMoreFeatures)
#include "tst_zelsim_morefeatures.moc"
