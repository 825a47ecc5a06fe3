// The meeting assistant link from the controller's side: the groups joined
// and left per group message, subtitle lines and AI-summary pieces reaching
// the hub, the AI-summary wait, and the quality reports (content and pacing).
#include "ControllerTestSupport.h"

#include "Controller/QosReportScheduler.h"
#include "MeetingRoom/Video/CVideoCtrl.h"

#include "GlobalSubtitleData.h"
#include "ZelSim.h"

#include <json/json.h>

#include <QSignalSpy>
#include <QThread>
#include <QTimer>

using namespace ControllerTest;

namespace {

// Plays the library's part towards the controller and looks at what comes out. Group records go in
// through ZelSim::postText, while speech lines, summary pieces and quality queries go in through
// the push functions; results are read from the simulator's call journal, the hub's signals and
// the static subtitle data. Much of that state lives as long as the process, so init() puts it
// back before each test. Subtitle lines are emitted on the assistant's thread before the push
// returns, but summary pieces wait as posted calls for the main thread, so those tests deliver
// them by hand. The report tests fill the hub's statistics themselves and pace a scheduler with a
// fake clock.
QGlobalData& hub() { return QGlobalData::Instance(); }
CZelAssistantHelper* assistant() { return CZelAssistantHelper::GetInstance(); }

// Reads the second argument of each journalled join, in call order, so a compare checks both which
// kinds were joined and in what order. In the translation rows 4 is the summary group, 2 the
// Chinese and 3 the English one.
QList<int> joinKinds()
{
    QList<int> out;
    for (const ZelSim::Call& c : ZelSim::calls("CZelAssistantHelper::join"))
        out << c.args.value(1).toInt();
    return out;
}

// Takes the group ids from the token requests rather than from join. The tests expect one request
// per join in the same order, so this list lines up with joinKinds().
QStringList joinGroups()
{
    QStringList out;
    for (const ZelSim::Call& c : ZelSim::calls("CZelAssistantHelper::GetGroupMemberToken"))
        out << c.args.value(0).toString();
    return out;
}

// Gives the first argument of each Leave call in order. The callers look for a group id inside
// that text instead of comparing the whole of it.
QStringList leaveTexts()
{
    QStringList out;
    for (const ZelSim::Call& c : ZelSim::calls("CZelAssistantHelper::Leave"))
        out << c.args.value(0).toString();
    return out;
}

// newCharReader hands over a reader that the caller must delete, hence the unique_ptr. The reader
// takes a begin and an end pointer, so the text needs no terminator.
Json::Value parse(const std::string& text)
{
    Json::Value v;
    Json::CharReaderBuilder b;
    std::unique_ptr<Json::CharReader> r(b.newCharReader());
    std::string err;
    r->parse(text.data(), text.data() + text.size(), &v, &err);
    return v;
}

// Fake clock of the report scheduler.
qint64 s_nowMs = 1'000'000;

} // namespace

// The tests share one controller, one assistant helper and one hub, so a test that changes a field
// which init() does not put back has to undo the change itself, as reportContent does with the
// statistics.
class TstMeetingControllerAssistant : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

    // Groups joined in one test would still count as joined in the next, because the helper is a
    // single object for the process. The connection itself is left as it is, which is why
    // reportPacing asks IsConnected() before it connects.
    void resetAssistant()
    {
        CZelAssistantHelper* a = assistant();
        a->m_strZhGroupId.clear();
        a->m_strEnGroupId.clear();
        a->m_strSummaryGroupId.clear();
        a->m_bQualityJoined = a->m_bZhJoined = a->m_bEnJoined = a->m_bSummaryJoined = false;
    }

private slots:
    // The user-data directory comes before the first controller() call, the same order that
    // startControllerTests keeps. The local video control must exist before init() runs, since
    // init() uses its pointer unchecked; its id "u-self" is the sender the quality reports are
    // expected to name.
    void initTestCase()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        controller();
        QVERIFY(hub().InitLocalVideoCtrl());
        hub().GetLocalVideoCtrlPtr()->SetUserId("u-self");
    }
    // Settles first, so that work still under way ends while the user-data directory exists.
    void cleanupTestCase()
    {
        ZelSim::settle();
        m_data.reset();
    }
    void init()
    {
        // Comes before the resets: something still pending from the previous test could otherwise
        // write into the state just cleared.
        ZelSim::settle();
        CGlobalSubtitleData::Reset();
        resetAssistant();
        hub().GetLocalVideoCtrlPtr()->SetOpenMic(false);
        hub().ClearRTCStatisticInfo();
        ZelSim::clearSwitches();
        // Cleared last, so that calls made by the steps above are not counted as the test's own.
        ZelSim::clearJournal();
    }

    // ---- groups ----

    void qualityGroupJoins_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<bool>("joins");
        QTest::addColumn<QString>("group");
        QTest::newRow("object") << R"({"group_id":"qg1","business_tag":"bt","guid":"g","userId":"u"})" << true
                                << "qg1";
        // A number where text is expected is read as an empty id, and the join still goes ahead
        // with the group "". What stops the join is content that does not parse, as in the two
        // rows below.
        QTest::newRow("mistyped id") << R"({"group_id":5})" << true << "";
        QTest::newRow("not json") << R"({"group_id":)" << false << "";
        QTest::newRow("empty") << "" << false << "";
    }
    // Posts the record as the library would, settles, then reads the journal. A rejected payload
    // must cause neither a join nor a connection attempt.
    void qualityGroupJoins()
    {
        QFETCH(QString, payload);
        QFETCH(bool, joins);
        QFETCH(QString, group);
        LogCapture log;
        ZelSim::postText(WM_ASSIST_QUALITY_GROUP, payload.toStdString());
        QVERIFY(ZelSim::settle());
        if (joins) {
            QCOMPARE(joinKinds(), QList<int>{IM_GROUP_QUALITY});
            QCOMPARE(joinGroups(), QStringList{group});
            QVERIFY(log.contains("AssistJoinGroup: quality_group_id=" + group));
            // The reset between rows does not clear the business tag. The "mistyped id" row runs
            // after "object", so it also shows that a message without a tag replaces the earlier
            // "bt" with an empty text.
            QCOMPARE(assistant()->m_strBusinessTag, std::string(group.isEmpty() ? "" : "bt"));
        } else {
            QCOMPARE(ZelSim::callCount("CZelAssistantHelper::join"), 0);
            QCOMPARE(ZelSim::callCount("CZelAssistantHelper::Connect"), 0);
        }
        // Checked after both branches: the record has to be released even when its content was
        // rejected.
        QCOMPARE(ZelSim::liveRecords(), 0);
    }

    // Each row sets the subtitle switches and lists the joins they should lead to. The summary
    // group comes first when the message names one, whatever the switches say. With subtitles on,
    // language 0 adds the Chinese group, language 1 the English one, and dual adds both, Chinese
    // before English: 4, 2, 3.
    void translationGroup_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<bool>("subtitles");
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("dual");
        QTest::addColumn<bool>("mic");
        QTest::addColumn<QList<int>>("kinds");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<int>("leaves");
        QTest::addColumn<int>("audioTests");
        const QString all = R"({"groups":{"zh":"z1","en":"e1","summary":"s1"},"business_tag":"b","guid":"g","user_id":"u"})";
        // The microphone is on here, as in the English row, yet no audio test is expected: an open
        // microphone does not start one while subtitles are off.
        QTest::newRow("off leaves both, joins summary")
            << all << false << 0 << false << true << QList<int>{4} << QStringList{"s1"} << 2 << 0;
        QTest::newRow("chinese") << all << true << 0 << false << false << QList<int>{4, 2}
                                 << QStringList{"s1", "z1"} << 0 << 0;
        QTest::newRow("english with mic") << all << true << 1 << false << true << QList<int>{4, 3}
                                          << QStringList{"s1", "e1"} << 0 << 1;
        QTest::newRow("dual") << all << true << 0 << true << false << QList<int>{4, 2, 3}
                              << QStringList{"s1", "z1", "e1"} << 0 << 0;
        // A missing summary id means no summary join at all, unlike the quality group, where an
        // empty id is still joined.
        QTest::newRow("no summary") << R"({"groups":{"zh":"z1"}})" << true << 0 << false << false << QList<int>{2}
                                    << QStringList{"z1"} << 0 << 0;
        // The message parses, but "groups" is a list and not an object, so no id is found and
        // nothing is joined even with dual on.
        QTest::newRow("groups mistyped") << R"({"groups":["z1"]})" << true << 0 << true << false << QList<int>{}
                                         << QStringList{} << 0 << 0;
        // Subtitles are off as in the first row, but no leave is expected here: a message that
        // does not parse does not get as far as leaving the groups.
        QTest::newRow("not json") << R"({"groups":)" << false << 0 << false << false << QList<int>{}
                                  << QStringList{} << 0 << 0;
    }
    // The switches and the microphone are set before the message is posted, because the controller
    // acts on their state when it handles the message.
    void translationGroup()
    {
        QFETCH(QString, payload);
        QFETCH(bool, subtitles);
        QFETCH(int, language);
        QFETCH(bool, dual);
        QFETCH(bool, mic);
        QFETCH(QList<int>, kinds);
        QFETCH(QStringList, groups);
        QFETCH(int, leaves);
        QFETCH(int, audioTests);
        CGlobalSubtitleData::bOpenV2Subtitle = subtitles;
        CGlobalSubtitleData::iSrcLanguageType = language;
        CGlobalSubtitleData::bOpenDulLanguage = dual;
        hub().GetLocalVideoCtrlPtr()->SetOpenMic(mic);
        ZelSim::postText(WM_ASSIST_TRANSLATION_GROUP, payload.toStdString());
        QVERIFY(ZelSim::settle());
        QCOMPARE(joinKinds(), kinds);
        QCOMPARE(joinGroups(), groups);
        QCOMPARE(ZelSim::callCount("CZelAssistantHelper::Leave"), leaves);
        // The Chinese group is left before the English one. value() gives an empty text instead of
        // reading past the end should a call be missing.
        if (leaves == 2) {
            QVERIFY(leaveTexts().value(0).contains("z1"));
            QVERIFY(leaveTexts().value(1).contains("e1"));
        }
        QCOMPARE(ZelSim::callCount("CZelAssistantHelper::TestConnectAudio"), audioTests);
        QCOMPARE(ZelSim::liveRecords(), 0);
    }

    // ---- subtitle lines ----

    void speechLines_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("emitted");
        QTest::addColumn<QVariantList>("args");
        // The signal carries word id, user id, time, name, Chinese text and English text. The
        // group name picks the slot: "grp_zh" fills the fifth and leaves the sixth empty. The
        // blanks around the words are trimmed.
        QTest::newRow("chinese") << "grp_zh" << R"({"wordId":"w1","uuId":"u1","msgTime":1700,"name":"张三","msgCtx":"  你好 "})"
                                 << true << QVariantList{"w1", "u1", 1700LL, "张三", "你好", ""};
        // A fractional time is cut, not rounded: 5.9 becomes 5. The "en" in the group name moves
        // the text to the sixth slot.
        QTest::newRow("english") << "grp_en" << R"({"wordId":"w2","uuId":"u2","msgTime":5.9,"name":"Bob","msgCtx":"hi","end":1})"
                                 << true << QVariantList{"w2", "u2", 5LL, "Bob", "", "hi"};
        // A group name with neither mark counts as Chinese, and missing fields arrive as empty
        // texts or 0.
        QTest::newRow("neither is chinese") << "grp" << R"({"msgCtx":"x"})" << true
                                            << QVariantList{"", "", 0LL, "", "x", ""};
        // Text of the wrong type does not drop the line: it is still emitted, with both text slots
        // empty.
        QTest::newRow("msgCtx number, name missing") << "grp_en" << R"({"wordId":"w3","msgCtx":12})" << true
                                                     << QVariantList{"w3", "", 0LL, "", "", ""};
        // Each mistyped field falls back on its own, so the time "9", a text, becomes 0 while the
        // good msgCtx still gets through.
        QTest::newRow("fields mistyped") << "zh" << R"({"wordId":{},"uuId":[1],"msgTime":"9","name":true,"end":"x","msgCtx":"ok"})"
                                         << true << QVariantList{"", "", 0LL, "", "ok", ""};
        // Valid JSON is not enough: content that is not an object is dropped like broken text.
        QTest::newRow("array") << "zh" << R"(["msgCtx"])" << false << QVariantList{};
        QTest::newRow("not json") << "zh" << R"({"msgCtx":)" << false << QVariantList{};
        QTest::newRow("empty") << "zh" << "" << false << QVariantList{};
    }
    void speechLines()
    {
        QFETCH(QString, group);
        QFETCH(QString, content);
        QFETCH(bool, emitted);
        QFETCH(QVariantList, args);
        QSignalSpy spy(&hub(), &QGlobalData::sigShowSubtitleMsg);
        QThread* emitter = nullptr;
        // A direct connection runs the lambda on whichever thread emits, and that is how the test
        // learns the thread.
        QMetaObject::Connection c = connect(&hub(), &QGlobalData::sigShowSubtitleMsg, &hub(),
                                            [&emitter] { emitter = QThread::currentThread(); }, Qt::DirectConnection);
        ZelSim::pushSpeechLine(group.toStdString(), content.toStdString());
        // The lambda holds a reference to a local variable, so the connection must not outlive
        // this function on the long-lived hub.
        disconnect(c);
        // No events are delivered between the push and this count, so the signal must have been
        // emitted by the time the push returned.
        QCOMPARE(spy.count(), emitted ? 1 : 0);
        if (emitted) {
            QCOMPARE(spy.at(0), args);
            // A receiver on the main thread must therefore use a queued or automatic connection; a
            // direct one would run on the assistant's thread.
            QVERIFY(emitter && emitter != QThread::currentThread());
            QCOMPARE(emitter, ZelSim::assistantThread());
        }
    }

    // Four lines go in and three signals come out: the broken one is skipped without holding up or
    // reordering those after it.
    void speechLinesKeepTheirOrder()
    {
        QSignalSpy spy(&hub(), &QGlobalData::sigShowSubtitleMsg);
        const char* lines[] = {R"({"wordId":"a","msgCtx":"一"})", "{bad", R"({"wordId":"b","msgCtx":"二"})",
                               R"({"wordId":"c","msgCtx":"三"})"};
        for (const char* line : lines)
            ZelSim::pushSpeechLine("zh", line);
        QCOMPARE(spy.count(), 3);
        QCOMPARE(spy.at(0).value(0).toString(), QString("a"));
        QCOMPARE(spy.at(1).value(0).toString(), QString("b"));
        QCOMPARE(spy.at(2).value(4).toString(), QString("三"));
    }

    // Covers an unknown type, a null type, and both known types with null for the rest; none of
    // them may reach the pages.
    void unknownOrMissingTypeIsIgnored()
    {
        QSignalSpy subtitles(&hub(), &QGlobalData::sigShowSubtitleMsg);
        QSignalSpy summary(&hub(), &QGlobalData::sigShowAISummary);
        ZelSim::pushAssistantMessage("other.msg", "zh", "s", R"({"msgCtx":"x"})");
        controller()->OnAssistantMessage(nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr);
        controller()->OnAssistantMessage("speech.msg.push", nullptr, nullptr, nullptr, nullptr, 0, nullptr);
        controller()->OnAssistantMessage("summary.msg.push", nullptr, nullptr, nullptr, nullptr, 0, nullptr);
        // Summary pieces are handled by calls posted to the controller. Without delivering these,
        // a summary count of zero would prove nothing.
        QCoreApplication::sendPostedEvents(controller(), QEvent::MetaCall);
        QCOMPARE(subtitles.count(), 0);
        QCOMPARE(summary.count(), 0);
    }

    // ---- AI summary ----

    void summaryPieces_data()
    {
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<QStringList>("texts");     // emitted, in order
        QTest::addColumn<bool>("stream");           // flags after the last piece
        QTest::addColumn<bool>("end");
        QTest::addColumn<QStringList>("stored");    // mapAISummaryInfo values, by time

        // Round 7 is the one the test sets as current. The stripped text is both emitted and
        // stored.
        QTest::newRow("markup removed") << QStringList{R"({"stream":1,"roundId":7,"msgTime":10,"msgCtx":"**词** ## 二"})"}
                                        << QStringList{"词 二"} << true << false << QStringList{"词 二"};
        // Round 8 is not the current round, so its text is neither emitted nor stored, but its
        // stream and end flags are still taken over.
        QTest::newRow("other round dropped, flags kept")
            << QStringList{R"({"stream":1,"end":1,"roundId":8,"msgTime":10,"msgCtx":"x"})"} << QStringList{} << true
            << true << QStringList{};
        // The signals keep the order of arrival, while the store is keyed by msgTime. Times 30,
        // 10, 20, 10 give c, a, b, A as signals; the second piece for time 10 replaces "a", so the
        // store reads A, b, c.
        QTest::newRow("out of order pieces stored by time")
            << QStringList{R"({"stream":1,"roundId":7,"msgTime":30,"msgCtx":"c"})",
                           R"({"stream":1,"roundId":7,"msgTime":10,"msgCtx":"a"})",
                           R"({"stream":1,"roundId":7,"msgTime":20,"msgCtx":"__b__"})",
                           R"({"stream":1,"roundId":7,"msgTime":10,"msgCtx":"A"})"}
            << QStringList{"c", "a", "b", "A"} << true << false << QStringList{"A", "b", "c"};
        QTest::newRow("end without msgCtx") << QStringList{R"({"end":1})"} << QStringList{} << false << true
                                            << QStringList{};
        // Without "stream" the message is a whole summary: its markup stays and it does not go
        // into the store of pieces.
        QTest::newRow("whole summary kept as is")
            << QStringList{R"({"msgCtx":"**全文**","result":3})"} << QStringList{"**全文**"} << false << false
            << QStringList{};
        // Of five messages the first and the last count. The fourth is an object, but its fields
        // have the wrong types, so it adds neither a text nor a stored entry.
        QTest::newRow("malformed between pieces")
            << QStringList{R"({"stream":1,"roundId":7,"msgTime":1,"msgCtx":"p"})", "{bad", "[1]",
                           R"({"stream":"yes","roundId":"7","msgTime":2,"msgCtx":["q"]})",
                           R"({"stream":1,"roundId":7,"msgTime":3,"msgCtx":"r","end":1})"}
            << QStringList{"p", "r"} << true << true << QStringList{"p", "r"};
    }
    // Sets the current round, pushes the pieces, then compares the signals, the two flags and the
    // store with the row.
    void summaryPieces()
    {
        QFETCH(QStringList, pieces);
        QFETCH(QStringList, texts);
        QFETCH(bool, stream);
        QFETCH(bool, end);
        QFETCH(QStringList, stored);
        CGlobalSubtitleData::nAISummaryRoundId = 7;
        QSignalSpy spy(&hub(), &QGlobalData::sigShowAISummary);
        for (const QString& piece : pieces)
            ZelSim::pushSummaryPiece("summary", piece.toStdString());
        // The store changes on the main thread, where the pages read it.
        QVERIFY(spy.isEmpty());
        // Runs the calls that the pushes posted to the controller. Until then no signal may have
        // been seen, which the check above makes sure of.
        QCoreApplication::sendPostedEvents(controller(), QEvent::MetaCall);
        QStringList got;
        for (const QList<QVariant>& args : spy)
            got << args.value(0).toString();
        QCOMPARE(got, texts);
        QCOMPARE(CGlobalSubtitleData::bAISummaryStream, stream);
        QCOMPARE(CGlobalSubtitleData::bAISummaryFlowEnd, end);
        QStringList inMap;
        // The map is walked in ascending msgTime, so the values can be compared with the expected
        // list without sorting.
        for (const auto& entry : CGlobalSubtitleData::mapAISummaryInfo)
            inMap << QString::fromStdString(entry.second);
        QCOMPARE(inMap, stored);
        // Rows that emit nothing have no last signal to look at. For the others, its flags must
        // agree with the stored ones, or a page would show a state that differs from the shared
        // data.
        if (!spy.isEmpty()) {
            QCOMPARE(spy.last().value(1).toBool(), stream);
            QCOMPARE(spy.last().value(2).toBool(), end);
        }
    }

    // The result code is the signal's fourth argument and keeps its sign, here -2. The message has
    // no "stream", so the second argument is false, while "end":1 makes the third true.
    void summaryResultIsPassedOn()
    {
        QSignalSpy spy(&hub(), &QGlobalData::sigShowAISummary);
        ZelSim::pushSummaryPiece("s", R"({"msgCtx":"t","result":-2,"end":1})");
        QCoreApplication::sendPostedEvents(controller(), QEvent::MetaCall);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0), (QVariantList{"t", false, true, -2}));
    }

    // The secrets stand in three places: fields of a speech line, a field of a summary message,
    // and the running text of a piece, where no field name marks them.
    void secretsAreMaskedInTheLog()
    {
        LogCapture log;
        ZelSim::pushSpeechLine("zh", R"({"msgCtx":"x","token":"tok-secret-1","password":"pw-secret-2"})");
        ZelSim::pushSummaryPiece("s", R"({"msgCtx":"x","token":"tok-secret-3"})");
        ZelSim::pushSummaryPiece("s", R"({"stream":1,"msgCtx":"see token=tok-secret-4"})");
        // Shows that something was logged at all; on an empty log the loop below would pass
        // without checking a line.
        QVERIFY(log.contains("speech.msg.push"));
        for (const QString& line : log.lines())
            QVERIFY2(!line.contains("secret-"), qPrintable(line));
    }

    // The log goes out with problem reports: what was said and summed up is
    // not in it, only its kind, the speaker's id and its length.
    void speechAndSummaryWordsStayOutOfTheLog()
    {
        LogCapture log;
        ZelSim::pushSpeechLine("zh", R"({"msgCtx":" 下周预算砍掉一半 ","uuId":"u10077","name":"赵主持","wordId":"w1"})");
        ZelSim::pushSummaryPiece("s", R"({"stream":1,"roundId":3,"msgCtx":"**要点**：预算砍掉","msgTime":5})");
        ZelSim::pushSummaryPiece("s", R"({"msgCtx":"全文：预算砍掉一半","end":1})");
        QCoreApplication::sendPostedEvents(controller(), QEvent::MetaCall);
        // The length counts characters after trimming: the eight Chinese characters without the
        // two blanks, not their UTF-8 bytes.
        QVERIFY2(log.contains("speech.msg.push speaker: u10077 length: 8"), qPrintable(log.lines().join('\n')));
        // A piece's length is taken before the markup is removed: four asterisks, two characters,
        // a colon and four more characters make 11.
        QVERIFY(log.contains("summary.msg.push piece round: 3 msgTime: 5 end: false length: 11"));
        // This message has neither roundId nor msgTime, and both are logged as 0.
        QVERIFY(log.contains("summary.msg.push whole round: 0 msgTime: 0 end: true length: 9"));
        for (const QString& line : log.lines()) {
            for (const QString& words : {QStringLiteral("预算"), QStringLiteral("要点"), QStringLiteral("赵主持")})
                QVERIFY2(!line.contains(words), qPrintable(line));
        }
    }

    void aiSummaryWaitAsksAgainOnceJoined()
    {
        // A leftover text, so that the last check can tell that asking again empties it.
        CGlobalSubtitleData::qstrAISummary = QStringLiteral("old");
        QSignalSpy again(&hub(), &QGlobalData::sigAISummaryAgain);
        controller()->StartAISummaryWait();
        // The poll is driven by hand: each call is one tick of its timer.
        auto* poll = controller()->findChild<QTimer*>(QStringLiteral("aiSummaryWait"));
        QVERIFY(poll);
        QVERIFY(poll->isActive());
        // Invoking the timer's own signal directly runs its receivers at once, so the test does
        // not depend on the real interval.
        const auto tick = [poll] { QVERIFY(QMetaObject::invokeMethod(poll, "timeout", Qt::DirectConnection)); };
        // Not joined yet: the tick asks for nothing and the poll goes on.
        tick();
        QCOMPARE(again.count(), 0);
        QCOMPARE(ZelSim::callCount("CZelSignalHelper::UpdateGetAISummary"), 0);
        QVERIFY(poll->isActive());
        // Set by hand instead of going through a group message, because the poll only needs to see
        // the joined flag.
        assistant()->m_bSummaryJoined = true;
        tick();
        QCOMPARE(again.count(), 1);
        // Asked once: the poll has stopped.
        QVERIFY(!poll->isActive());
        QCOMPARE(again.count(), 1);
        QCOMPARE(ZelSim::callCount("CZelSignalHelper::UpdateGetAISummary"), 1);
        QVERIFY(CGlobalSubtitleData::qstrAISummary.isEmpty());
    }

    // ---- quality reports ----

    void reportContent()
    {
        // This is a reference to the hub's own statistics, so what is written here is what the
        // report reads, and it has to be put back at the end.
        stQosStatistic& q = hub().m_stQosStatistic;
        q.strCpuClock = "2.40";
        q.iCpuCores = 8;
        q.iCpuSelfUsage = 12;
        // A negative load must be reported as 0, in "cl".
        q.iCpuTotalUsage = -3;
        q.iMemTotal = 16384;
        q.iMemSelf = 500;
        // Less than the program's own 500, so the "ml" value is expected to be 0 and not a
        // negative number.
        q.iMemSysUsed = 300;
        q.stNet.netType = 2;
        q.stNet.rtt = 40;
        q.stNet.upBandwidth = 900;
        q.stNet.downBandwidth = 1800;
        q.stNet.upLossRate = 1;
        q.stNet.downLossRate = 2;
        q.stLocalMain.audioBitrate = 32;
        q.stLocalMain.videoBitrate = 800;
        q.stLocalMain.width = 1280;
        q.stLocalMain.height = 720;
        q.stLocalMain.frameRate = 25;
        // Four remote users, two of whom belong in the report: "u-notile" gets no tile below, and
        // the last one has an empty id.
        for (const char* id : {"u-a", "u-b", "u-notile", ""}) {
            ZelCloudRTCRemoteStatistics r;
            // Uses the id's third character as the bitrate, 97 for "u-a", so that an entry can be
            // matched to its user later. The empty id has no third character, hence the fixed 1.
            r.videoBitrate = id[0] ? uint32_t(id[2]) : 1;
            q.mapRemoteByUser[id] = r;
        }
        for (const char* id : {"u-a", "u-b"}) {
            auto* tile = new CVideoCtrl;
            tile->SetUserId(id);
            QVERIFY(hub().AddVideoCtrl(id, tile));
        }

        std::string text;
        MeetingController::generateQosJS(text, "x", "y", "monitor-1");
        QVERIFY(text.find('\n') == std::string::npos);
        QVERIFY(text.rfind("{\"from\":", 0) == 0);   // keys in alphabetical order
        const Json::Value v = parse(text);
        QCOMPARE(v["identifier"].asString(), std::string("meeting.quality.report"));
        // The sender is the local video control's id, not the "x" or "y" passed in; the last
        // argument becomes the receiver.
        QCOMPARE(v["from"].asString(), std::string("u-self"));
        QCOMPARE(v["to"].asString(), std::string("monitor-1"));
        QCOMPARE(int(v["msgId"].asString().size()), 10);
        QVERIFY(v["msgTime"].asInt64() > 0);
        const Json::Value& g = v["msgCtx"]["g"];
        QCOMPARE(g["cf"].asInt(), 2400);
        QCOMPARE(g["cc"].asInt(), 8);
        QCOMPARE(g["cu"].asInt(), 12);
        QCOMPARE(g["cl"].asInt(), 0);
        QCOMPARE(g["ma"].asInt(), 16384);
        QCOMPARE(g["mu"].asInt(), 500);
        QCOMPARE(g["ml"].asInt(), 0);
        QCOMPARE(g["bwu"].asInt(), 900);
        QCOMPARE(g["bwd"].asInt(), 1800);
        QCOMPARE(g["lru"].asInt(), 1);
        QCOMPARE(g["lrd"].asInt(), 2);
        QCOMPARE(g["d"].asInt(), 40);
        QCOMPARE(g["nt"].asInt(), 2);
        const Json::Value& mus = v["msgCtx"]["mus"];
        QCOMPARE(mus["id"].asString(), std::string("u-self"));
        QCOMPARE(mus["vbr"].asInt(), 800);
        QCOMPARE(mus["abr"].asInt(), 32);
        QCOMPARE(mus["vw"].asInt(), 1280);
        QCOMPARE(mus["vh"].asInt(), 720);
        QCOMPARE(mus["vfps"].asInt(), 25);
        const Json::Value& mds = v["msgCtx"]["mds"];
        QCOMPARE(int(mds.size()), 2);
        QCOMPARE(mds[0]["id"].asString(), std::string("u-b"));   // reverse map order
        QCOMPARE(mds[1]["id"].asString(), std::string("u-a"));
        QCOMPARE(mds[1]["vbr"].asInt(), int('a'));
        // With nobody sharing, "ss" is still present, as an empty object.
        QVERIFY(v["msgCtx"]["ss"].isObject() && v["msgCtx"]["ss"].empty());

        // One's own share is reported from stLocalSub with "u" true.
        q.stLocalSub.width = 1920;
        hub().SetMySelfShare(true);
        MeetingController::generateQosJS(text, "", "", "m");
        QCOMPARE(parse(text)["msgCtx"]["ss"]["u"].asBool(), true);
        QCOMPARE(parse(text)["msgCtx"]["ss"]["vw"].asInt(), 1920);
        hub().SetMySelfShare(false);
        // Someone else's share is reported from stRemoteSub with "u" false, so 1024 must show up
        // and not the 1920 still standing in stLocalSub.
        q.stRemoteSub.width = 1024;
        CGlobal::Instance().SetOtherShareScreen(true);
        MeetingController::generateQosJS(text, "", "", "m");
        // Switched back before the compares, because a failing QCOMPARE returns at once and would
        // leave the flag set for later tests.
        CGlobal::Instance().SetOtherShareScreen(false);
        QCOMPARE(parse(text)["msgCtx"]["ss"]["u"].asBool(), false);
        QCOMPARE(parse(text)["msgCtx"]["ss"]["id"].asString(), std::string("u-self"));
        QCOMPARE(parse(text)["msgCtx"]["ss"]["vw"].asInt(), 1024);

        // The tiles and the statistics sit in the process-wide hub, so they are removed here to
        // keep them out of the tests that follow.
        hub().DeleteVideoCtrlByUserID("u-a");
        hub().DeleteVideoCtrlByUserID("u-b");
        q = stQosStatistic();
    }

    void queryArmsTheReports()
    {
        // The configured number becomes the count of reports owed to whoever asks, so one query
        // from "monitor-9" must leave 2 in the map.
        CGlobal::Instance().SetSignalSysCfgQosReportTimes(2);
        ZelSim::pushQualityQuery("quality-grp", "monitor-9");
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(hub().m_mapQosReportTimes.count("monitor-9"), size_t(1));
        QCOMPARE(hub().m_mapQosReportTimes["monitor-9"], 2);
        QVERIFY(controller()->GetQosReportScheduler()->IsTimerActive());
        // Clearing the statistics leaves no report owed, and the next tick is expected to stop the
        // timer itself.
        hub().ClearRTCStatisticInfo();
        controller()->GetQosReportScheduler()->OnReportTimer();
        QVERIFY(!controller()->GetQosReportScheduler()->IsTimerActive());
    }

    void reportPacing()
    {
        // A scheduler of its own keeps the fake clock away from the controller's. The counts still
        // live in the hub's shared map, so the test has to end with that map empty.
        QosReportScheduler scheduler;
        scheduler.SetClock([] { return s_nowMs; });
        assistant()->m_bQualityJoined = true;
        if (!assistant()->IsConnected()) {
            assistant()->Connect();
            QVERIFY(ZelSim::settle());
        }
        // Reports go out only while this holds. The flag was set by hand, but the connection had
        // to be made if no earlier test had done so.
        QVERIFY(assistant()->IsJoined());
        ZelSim::clearJournal();

        scheduler.StartReports("mon-a", "grp-a", 2);
        scheduler.StartReports("mon-b", "grp-b", 1);
        scheduler.StartReports("mon-z", "grp-z", 0);   // nothing for it
        QCOMPARE(hub().m_mapQosReportTimes.count("mon-z"), size_t(0));

        // Reads the journal anew on each call. It is not cleared again below, so the sizes add up:
        // 1, 2, 3, 4.
        auto sends = [] { return ZelSim::calls("CZelAssistantHelper::Send"); };
        // The first report does not wait for an interval. It goes to mon-a, and its count falls
        // from 2 to 1.
        scheduler.OnReportTimer();
        QCOMPARE(sends().size(), 1);
        const ZelSim::Call first = sends().at(0);
        QCOMPARE(first.args.value(0).toString(), QString("meeting.quality.report"));
        QCOMPARE(first.args.value(1).toString(), QString("send"));
        QCOMPARE(first.args.value(2).toString(), QString("grp-a"));
        QCOMPARE(first.args.value(3).toString(), QString("u-self"));
        QVERIFY(first.args.value(4).toString().contains("\"to\":\"mon-a\""));
        QCOMPARE(hub().m_mapQosReportTimes["mon-a"], 1);

        // Within 5 seconds of the last report nothing more goes out.
        s_nowMs += QosReportScheduler::kReportIntervalMs - 1;
        // One millisecond short of the interval: the tick sends nothing and sets the timer for the
        // rest, at most 1 ms.
        scheduler.OnReportTimer();
        QCOMPARE(sends().size(), 1);
        QVERIFY(scheduler.IsTimerActive());
        QVERIFY(scheduler.RemainingTimeMs() <= 1);

        // Requesters take turns.
        s_nowMs += 1;
        // It is mon-b's turn although mon-a is still owed one. This was mon-b's single report, so
        // its entry is removed and not left at 0.
        scheduler.OnReportTimer();
        QCOMPARE(sends().size(), 2);
        QCOMPARE(sends().at(1).args.value(2).toString(), QString("grp-b"));
        QCOMPARE(hub().m_mapQosReportTimes.count("mon-b"), size_t(0));

        // Not joined: no report, the count stays, the next slot tries again.
        assistant()->m_bQualityJoined = false;
        s_nowMs += QosReportScheduler::kReportIntervalMs;
        // The failed attempt uses up its slot without lowering the count, so mon-a still has its
        // 1.
        scheduler.OnReportTimer();
        QCOMPARE(sends().size(), 2);
        QCOMPARE(hub().m_mapQosReportTimes["mon-a"], 1);
        QVERIFY(scheduler.IsTimerActive());
        // A whole interval is set again. The timer runs on real time while the clock is fake, so a
        // second of slack allows for time that passes before this check.
        QVERIFY(scheduler.RemainingTimeMs() > QosReportScheduler::kReportIntervalMs - 1000);

        assistant()->m_bQualityJoined = true;
        s_nowMs += QosReportScheduler::kReportIntervalMs;
        // Sends mon-a's last report; with nothing left to send, the timer stops.
        scheduler.OnReportTimer();
        QCOMPARE(sends().size(), 3);
        QCOMPARE(sends().at(2).args.value(2).toString(), QString("grp-a"));
        QVERIFY(hub().m_mapQosReportTimes.empty());
        QVERIFY(!scheduler.IsTimerActive());

        // A new query restarts the series for its requester.
        scheduler.StartReports("mon-a", "grp-a", 3);
        // The second query replaces the first instead of adding to it: one report goes to "grp-a2"
        // and the map is empty, where a sum of 3 and 1 would leave three.
        scheduler.StartReports("mon-a", "grp-a2", 1);
        s_nowMs += QosReportScheduler::kReportIntervalMs;
        scheduler.OnReportTimer();
        QCOMPARE(sends().size(), 4);
        QCOMPARE(sends().at(3).args.value(2).toString(), QString("grp-a2"));
        QVERIFY(hub().m_mapQosReportTimes.empty());
        assistant()->m_bQualityJoined = false;
    }
};

ZEL_TEST_MAIN(TstMeetingControllerAssistant)
#include "tst_meetingcontroller_assistant.moc"
