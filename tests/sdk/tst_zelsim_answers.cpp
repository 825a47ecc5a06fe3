// Scripted answers: a call that has no answer of its own posts the scripted
// messages after the delay; they follow the call's own answers and honour
// the call's switch. Scripted by a test or by the scenario's "answers".
#include "MsgRecorder.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
const char* kScenario = R"({
  "accounts": [ { "account": "amy", "userId": "u1", "nickname": "Amy", "customerId": "501" } ],
  "savedAccount": "amy",
  "rooms": [ { "number": "100", "topic": "open", "owner": "u2",
               "attendees": [ { "userId": "u2", "nickname": "Bob", "role": 1 } ] } ],
  "answers": [ { "call": "CZelSignalHelper::UpdateGetAISummary", "afterMs": 120,
                 "post": [ { "id": 2146, "from": "u2" }, { "id": 2199, "text": "on", "l": 3 } ] } ]
})";

const char* kFire = "CZelSignalHelper::UpdateCheckIn";

ZelSim::Message plain(int id, uintptr_t w = 0, uintptr_t l = 0)
{
    ZelSim::Message m;
    m.id = id;
    m.w = w;
    m.l = l;
    return m;
}
} // namespace

class TstZelSimAnswers : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

private slots:
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        ZelSim::setSilent(QStringLiteral("ZelSim::upgradeCheckRequest"));
    }
    void cleanup() { m_data.reset(); }

    void fireAndForgetCallPostsAfterTheDelay_data()
    {
        QTest::addColumn<int>("afterMs");
        QTest::newRow("at once") << 0;
        QTest::newRow("later") << 150;
    }

    void fireAndForgetCallPostsAfterTheDelay()
    {
        QFETCH(int, afterMs);
        ZelSim::scriptAnswer(QString::fromLatin1(kFire), {plain(2197, 5, 6), plain(2200)}, afterMs);
        MsgRecorder rec;
        QElapsedTimer clock;
        clock.start();
        CZelSignalHelper::GetInstance()->UpdateCheckIn("code", "Amy");
        QVERIFY(rec.msgs.isEmpty());   // posted from the service thread, never inside the call
        QTRY_COMPARE(rec.ids(), (QVector<int>{2197, 2200}));
        QVERIFY(clock.elapsed() >= afterMs * 95 / 100);   // the service's timers are coarse (5 %)
        QCOMPARE(rec.msgs[0].w, uintptr_t(5));
        QCOMPARE(rec.msgs[0].l, uintptr_t(6));
        QVERIFY(rec.msgs[0].onMainThread);
        ZEL_COMPARE_CALLS("CZelSignalHelper::UpdateCheckIn", 1);

        // Every call answers again; other calls do not.
        rec.msgs.clear();
        CZelSignalHelper::GetInstance()->UpdateGetAISummary();
        CZelSignalHelper::GetInstance()->UpdateCheckIn("code", "Amy");
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.ids(), (QVector<int>{2197, 2200}));

        ZelSim::clearAnswers();
        rec.msgs.clear();
        CZelSignalHelper::GetInstance()->UpdateCheckIn("code", "Amy");
        QVERIFY(ZelSim::settle());
        QVERIFY(rec.msgs.isEmpty());
    }

    void scriptedAnswersFollowTheCallsOwn()
    {
        ZelSim::scriptAnswer(QStringLiteral("CZelRTCHelper::EnterMeeting"), {plain(2197)});
        MsgRecorder rec;
        CZelRTCHelper rtc;
        rtc.EnterMeeting(0, "", "", "", 0);
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.ids(), (QVector<int>{WM_RTC_ENTER_ROOM, 2197}));
    }

    void unconvertedCallsAnswerToo()
    {
        // A call journalled with enter directly, not through a call helper.
        ZelSim::scriptAnswer(QStringLiteral("CZelLogReportHelper::ReportGood"), {plain(2197)});
        MsgRecorder rec;
        CZelLogReportHelper::GetInstance()->ReportGood();
        QTRY_COMPARE(rec.ids(), QVector<int>{2197});
    }

    void switchOfTheCallHolds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("scripted failure") << "result";
        QTest::newRow("silent") << "silent";
        QTest::newRow("delayed") << "delay";
    }

    void switchOfTheCallHolds()
    {
        QFETCH(QString, kind);
        const QString call = QString::fromLatin1(kFire);
        ZelSim::scriptAnswer(call, {plain(2197)}, 20);
        if (kind == "result")
            ZelSim::setResult(call, 1);
        else if (kind == "silent")
            ZelSim::setSilent(call);
        else
            ZelSim::setDelay(call, 200);
        MsgRecorder rec;
        QElapsedTimer clock;
        clock.start();
        CZelSignalHelper::GetInstance()->UpdateCheckIn("code", "Amy");
        QVERIFY(ZelSim::settle());
        if (kind == "delay") {
            QCOMPARE(rec.ids(), QVector<int>{2197});
            QVERIFY(clock.elapsed() >= 220 * 95 / 100);   // the call's delay and the answer's
        } else {
            QVERIFY(rec.msgs.isEmpty());
        }
    }

    void scenarioScriptsAnswersWithRecords()
    {
        QString error;
        QVERIFY2(ZelSim::loadScenario(kScenario, &error), qPrintable(error));
        MsgRecorder rec;
        std::string hand, content;
        rec.onEach = [&](const MsgRecorder::Msg& m) {
            auto* r = reinterpret_cast<stMsgContent*>(m.w);
            if (m.id == 2146)
                hand = r->customer.device_id;
            if (m.id == 2199)
                content = r->content;
            ZelReleaseMsgContent(r);
        };
        CZelAccountHelper::GetInstance()->ProcessLogin(0);
        QVERIFY(CZelSignalHelper::GetInstance()->EnterMeetingReg("100", "Amy", "", 0, 0));
        QVERIFY(ZelSim::settle());
        rec.msgs.clear();
        QElapsedTimer clock;
        clock.start();
        CZelSignalHelper::GetInstance()->UpdateGetAISummary();
        QTRY_COMPARE(rec.ids(), (QVector<int>{2146, 2199}));
        QVERIFY(clock.elapsed() >= 120 * 95 / 100);
        QCOMPARE(hand, std::string("u2"));
        QCOMPARE(content, std::string("on"));
        QCOMPARE(rec.msgs[1].l, uintptr_t(3));
        // The broadcast changed the live meeting: the host's hand is up.
        for (const ZelSim::Member& m : ZelSim::meeting().members)
            QCOMPARE(m.hand, m.customer.device_id == "u2");
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::liveRecords(), 0);
    }

    // A scripted post of a message whose word is a payload of its own kind
    // (a chat line, a page, a text) would hand the receiver a record as that
    // payload: such a scenario is refused, naming the entry.
    void answerOfAnotherKindIsRefused_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("fields");
        QTest::newRow("chat line with a record") << 2190 << R"("from":"u20001","text":"x")";
        QTest::newRow("chat line without one") << 2190 << R"("w":4096)";
        QTest::newRow("history page") << 2178 << R"("w":1)";
        QTest::newRow("audio volumes") << 2131 << R"("text":"x")";
    }

    void answerOfAnotherKindIsRefused()
    {
        QFETCH(int, id);
        QFETCH(QString, fields);
        const QByteArray scenario = QStringLiteral(R"({"answers":[{"call":"CZelSignalHelper::UpdateGetAISummary",)"
                                                   R"("post":[{"id":2146,"from":"u2"},{"id":%1,%2}]}]})")
                                        .arg(id)
                                        .arg(fields)
                                        .toUtf8();
        QString error;
        QVERIFY(!ZelSim::loadScenario(scenario, &error));
        QVERIFY2(error.contains(QStringLiteral("answers[0].post[1]")) && error.contains(QString::number(id))
                     && error.contains(QStringLiteral("payload of its own kind")),
                 qPrintable(error));
    }

    // A number in the word of a message that carries its record there would
    // be read as the record's address: such a scenario is refused, naming
    // the entry. A null record, and numbers where no record goes, still load.
    void rawWordOnARecordIsRefused_data()
    {
        QTest::addColumn<QString>("post");
        QTest::addColumn<bool>("refused");
        QTest::newRow("meeting ended with a number") << R"({"id":2073,"w":4096})" << true;
        QTest::newRow("topic with a number and a text") << R"({"id":2155,"w":1,"text":"x"})" << true;
        QTest::newRow("breakout chat with a number") << R"({"id":2226,"w":-1})" << true;
        QTest::newRow("meeting ended, null record") << R"({"id":2073,"w":0})" << false;
        QTest::newRow("record by its fields") << R"({"id":2073,"from":"u2"})" << false;
        QTest::newRow("numbers where no record goes") << R"({"id":2197,"w":4096,"l":2})" << false;
    }

    void rawWordOnARecordIsRefused()
    {
        QFETCH(QString, post);
        QFETCH(bool, refused);
        const QByteArray scenario = QStringLiteral(R"({"answers":[{"call":"CZelSignalHelper::UpdateGetAISummary",)"
                                                   R"("post":[{"id":2146,"from":"u2"},%1]}]})")
                                        .arg(post)
                                        .toUtf8();
        QString error;
        QCOMPARE(ZelSim::loadScenario(scenario, &error), !refused);
        if (refused) {
            const int id = QJsonDocument::fromJson(post.toUtf8()).object().value(QStringLiteral("id")).toInt();
            QVERIFY2(error.startsWith(QStringLiteral("answers[0].post[1]: message %1 ").arg(id))
                         && error.contains(QStringLiteral("not \"w\"")),
                     qPrintable(error));
        }
    }

    // The same message handed to the service by a test is not posted: the
    // client never sees a number as a record.
    void rawWordOnARecordIsNotBroadcast()
    {
        QVERIFY(ZelSim::loadScenario(kScenario));
        CZelAccountHelper::GetInstance()->ProcessLogin(0);
        QVERIFY(CZelSignalHelper::GetInstance()->EnterMeetingReg("100", "Amy", "", 0, 0));
        QVERIFY(ZelSim::settle());
        MsgRecorder rec;
        ZelSim::broadcast(plain(WM_OVER_MEETING_BROADCAST, 4096));
        ZelSim::broadcast(plain(2197, 4096));
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.ids(), QVector<int>{2197});
    }

    void loadingAScenarioReplacesTheTable()
    {
        ZelSim::scriptAnswer(QString::fromLatin1(kFire), {plain(2197)});
        QVERIFY(ZelSim::loadScenario(kScenario));
        MsgRecorder rec;
        CZelSignalHelper::GetInstance()->UpdateCheckIn("code", "Amy");
        QVERIFY(ZelSim::settle());
        QVERIFY(rec.msgs.isEmpty());
    }
};

ZEL_TEST_MAIN(TstZelSimAnswers)
#include "tst_zelsim_answers.moc"
