// The assistant's side of the stand-in: speech lines and summaries (whole,
// pieces, end, result) through the client's assistant callback on the
// assistant's thread; the scenario's "assistant" script started by live
// subtitles and the AI summary; the audio link, voice flag, sent chunks and
// the subtitle store's copies.
#include "MsgRecorder.h"
#include "SimSession.h"
#include "TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSettings>
#include <QThread>

namespace {
const char* kScenario = R"({
  "accounts": [ { "account": "amy", "userId": "u1", "nickname": "Amy", "customerId": "501" } ],
  "savedAccount": "amy",
  "rooms": [ { "number": "100", "topic": "own", "owner": "u1" } ]
})";

// The client's assistant callback: what arrived, on which thread.
struct Callback : ZelAssistantCallback {
    // Owns copies of the texts and the parsed content, so a message can be examined after the
    // callback has returned and its char pointers are no longer valid.
    struct Message {
        std::string type, group;
        QJsonObject content;
        QThread* thread;
    };
    // Runs on the assistant's thread while the test reads from the main one, hence the lock.
    // Content that is not a JSON object is stored as an empty object, so a check on its fields
    // fails rather than crashes.
    void OnAssistantMessage(const char* type, const char*, const char*, const char* group, const char*, int64_t,
                            const char* content) override
    {
        QMutexLocker lock(&mutex);
        messages.push_back({type, group, QJsonDocument::fromJson(QByteArray(content)).object(),
                            QThread::currentThread()});
    }
    // Returns a copy made under the lock, so the caller can go through it while further messages
    // arrive. A test that waits for more has to call it again.
    std::vector<Message> taken()
    {
        QMutexLocker lock(&mutex);
        return messages;
    }
    QMutex mutex;
    std::vector<Message> messages;
};
} // namespace

class TstZelSimAssistant : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    // One object serves the whole class and is registered by address, so init empties it for each
    // test and cleanup takes it off again.
    Callback m_callback;

    // Inserts the section straight after the scenario's opening brace, ahead of "accounts". It
    // therefore has to be empty or consist of complete members with a trailing comma, or the JSON
    // does not parse.
    void load(const QByteArray& section = {})
    {
        QByteArray json(kScenario);
        json.insert(json.indexOf('{') + 1, section);
        QString error;
        QVERIFY2(ZelSim::loadScenario(json, &error), qPrintable(error));
    }

private slots:
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        ZelSim::setSilent(QStringLiteral("ZelSim::upgradeCheckRequest"));
        // The subtitle data is static and outlives a test, so it is reset here; otherwise settings
        // or lines of the previous test would carry over.
        CGlobalSubtitleData::Reset();
        // The list is emptied without the lock, so this comes before the callback is registered
        // for the test.
        m_callback.messages.clear();
        CZelAccountHelper::GetInstance()->setCallback(&m_callback);
    }
    void cleanup()
    {
        CZelAccountHelper::GetInstance()->setCallback(nullptr);
        // Results scripted by a test, such as the audio link's 4 and 7, would otherwise still
        // apply to the next one.
        ZelSim::clearSwitches();
        m_data.reset();
    }

    // A line becomes one message for each language that has text, Chinese first. The first call
    // has both and gives two; the second has its English cleared and gives one, which makes 3.
    void speechGoesToEachLanguagesGroup()
    {
        ZelSim::SpeechLine line;
        line.wordId = "w1";
        line.userId = "u3";
        line.name = "Cat";
        line.zh = "你好";
        line.en = "hello";
        line.msgTime = 1234;
        ZelSim::speak(line);
        line.en.clear();
        ZelSim::speak(line);
        // Read without settling or polling: the test counts on speak having delivered its messages
        // by the time it returns, although they arrive on another thread.
        const auto got = m_callback.taken();
        QCOMPARE(int(got.size()), 3);
        QCOMPARE(got[0].type, std::string("speech.msg.push"));
        QVERIFY(got[0].group.find("zh") != std::string::npos);
        QVERIFY(got[1].group.find("en") != std::string::npos);
        QCOMPARE(got[0].content.value("wordId").toString(), QStringLiteral("w1"));
        QCOMPARE(got[0].content.value("uuId").toString(), QStringLiteral("u3"));
        QCOMPARE(got[0].content.value("name").toString(), QStringLiteral("Cat"));
        QCOMPARE(got[0].content.value("msgCtx").toString(), QStringLiteral("你好"));
        QCOMPARE(got[1].content.value("msgCtx").toString(), QStringLiteral("hello"));
        QCOMPARE(got[0].content.value("msgTime").toVariant().toLongLong(), 1234LL);
        for (const auto& m : got) {
            // Client code in this callback must not assume the main thread.
            QVERIFY(m.thread != QCoreApplication::instance()->thread());
            QCOMPARE(m.thread, ZelSim::assistantThread());
        }
    }

    // Sends two pieces, an end and a whole summary, so four messages. The first three are marked
    // stream 1 and carry the id of the round; the whole one is marked stream 0. The arguments of
    // summaryEnd and summaryWhole come back as the result, here 1 and 3.
    void summariesWholePiecesAndEnd()
    {
        const qint64 round = ZelSim::startSummaryRound();
        QCOMPARE(CGlobalSubtitleData::nAISummaryRoundId, round);
        ZelSim::summaryPiece("一");
        ZelSim::summaryPiece("二");
        ZelSim::summaryEnd(1);
        ZelSim::summaryWhole("全文", 3);
        const auto got = m_callback.taken();
        QCOMPARE(int(got.size()), 4);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(got[size_t(i)].type, std::string("summary.msg.push"));
            QCOMPARE(got[size_t(i)].content.value("stream").toInt(), 1);
            // Read through a variant because the round is a 64-bit number; toInt would give 0 for
            // a value outside the range of int.
            QCOMPARE(got[size_t(i)].content.value("roundId").toVariant().toLongLong(), round);
        }
        // The times must rise strictly, even for pieces sent straight after each other, so that
        // they can be put in order by time.
        QVERIFY(got[1].content.value("msgTime").toVariant().toLongLong()
                > got[0].content.value("msgTime").toVariant().toLongLong());
        QCOMPARE(got[1].content.value("end").toInt(), 0);
        QCOMPARE(got[2].content.value("end").toInt(), 1);
        QCOMPARE(got[2].content.value("result").toInt(), 1);
        QCOMPARE(got[3].content.value("stream").toInt(), 0);
        QCOMPARE(got[3].content.value("msgCtx").toString(), QStringLiteral("全文"));
        QCOMPARE(got[3].content.value("result").toInt(), 3);
    }

    // Switched on, the scenario's lines are spoken one after the other;
    // asked for, the scenario's summary streams in a new round.
    void theScenarioSpeaksAndSummarises()
    {
        // Each speech line has text in one language only and so gives a single message. That makes
        // the counts below 2 for the speech and 5 after the summary, which adds two pieces and an
        // end.
        load(R"("assistant": { "speech": [ { "userId": "u3", "name": "Cat", "zh": "第一句", "afterMs": 10 },
                                             { "userId": "u3", "name": "Cat", "en": "second", "afterMs": 10 } ],
                               "summary": { "pieces": ["甲", "乙"], "afterMs": 10 } },)");
        MsgRecorder rec;
        rec.releaseRecords();
        QVERIFY(SimSession::logInAndJoin("100"));
        // The status call takes no arguments, so the flag has to be set before it for the
        // subtitles to count as switched on.
        CGlobalSubtitleData::bOpenV2Subtitle = true;
        CZelSignalHelper::GetInstance()->UpdateSetTranslateStatus();
        // The lines come after their delays, so the test polls here instead of reading at once.
        QTRY_COMPARE(int(m_callback.taken().size()), 2);
        auto got = m_callback.taken();
        QCOMPARE(got[0].content.value("msgCtx").toString(), QStringLiteral("第一句"));
        QCOMPARE(got[1].content.value("msgCtx").toString(), QStringLiteral("second"));
        // The script gives the lines no word ids, so the service has to make a different one for
        // each; with equal ids the second line would replace the first in a store keyed by word
        // id.
        QVERIFY(got[0].content.value("wordId").toString() != got[1].content.value("wordId").toString());

        CZelSignalHelper::GetInstance()->UpdateGetAISummary();
        // The round is already set when the call returns, before any piece arrives, so the client
        // can match the pieces to it.
        const qint64 round = CGlobalSubtitleData::nAISummaryRoundId;
        QVERIFY(round != 0);
        QTRY_COMPARE(int(m_callback.taken().size()), 5);
        got = m_callback.taken();
        QCOMPARE(got[2].content.value("msgCtx").toString(), QStringLiteral("甲"));
        QCOMPARE(got[3].content.value("msgCtx").toString(), QStringLiteral("乙"));
        QCOMPARE(got[4].content.value("end").toInt(), 1);
        QCOMPARE(got[4].content.value("roundId").toVariant().toLongLong(), round);
        rec.releaseRecords();
    }

    void theAudioLinkAndSentChunks()
    {
        CZelAssistantHelper* assistant = CZelAssistantHelper::GetInstance();
        QVERIFY(!assistant->m_bAudioConnected);
        assistant->CheckAudioConnect();
        QVERIFY(assistant->m_bAudioConnected);
        // The link is taken down first, so that the failing check has to leave it down; on a link
        // still up, the flag alone would not show that the connection attempt failed.
        ZelSim::setAudioLink(false);
        ZelSim::setResult(QStringLiteral("CZelAssistantHelper::CheckAudioConnect"), 4);
        assistant->CheckAudioConnect();
        QVERIFY(!assistant->m_bAudioConnected);
        ZEL_COMPARE_CALLS("CZelAssistantHelper::CheckAudioConnect", 2);

        // Samples are 16 bits with the high byte first: 01 00 is 256 and ff 00 is -256. The length
        // is passed explicitly because the data contains zero bytes, at which a plain C string
        // would end.
        QCOMPARE(assistant->SendAudioData(QByteArray("\x01\x00\xff\x00", 4)), 0);   // 256 and -256
        ZelSim::setResult(QStringLiteral("CZelAssistantHelper::SendAudioData"), 7);
        QCOMPARE(assistant->SendAudioData(QByteArray(8, '\0')), 7);
        const ZelSim::SentAudio sent = ZelSim::sentAudio();
        // Only the accepted chunk counts towards chunks, bytes and peaks; the one answered with 7
        // goes into refused alone. The peak is the largest magnitude in the chunk, so 256 and -256
        // give one entry of 256.
        QCOMPARE(sent.chunks, 1);
        QCOMPARE(sent.bytes, qint64(4));
        QCOMPARE(sent.refused, 1);
        QCOMPARE(sent.peaks, QList<int>{256});
        // Counted, not kept.
        ZEL_COMPARE_CALLS("CZelAssistantHelper::SendAudioData", 2);
        QVERIFY(ZelSim::calls(QStringLiteral("CZelAssistantHelper::SendAudioData")).isEmpty());
    }

    // The meeting's end takes the link down and forgets the meeting's groups;
    // the next meeting connects anew.
    void disconnectAndResetAtTheMeetingsEnd()
    {
        CZelAssistantHelper* assistant = CZelAssistantHelper::GetInstance();
        assistant->Connect();
        // Connect completes asynchronously, so the state is checked only after settling.
        QVERIFY(ZelSim::settle());
        QVERIFY(assistant->IsConnected());
        assistant->CheckAudioConnect();
        // The fields are filled by hand, because the checks after the reset would prove nothing on
        // values that were still empty or false.
        assistant->SetRoomId("room-1");
        assistant->m_strZhGroupId = "zh-1";
        assistant->m_strSummaryGroupId = "sum-1";
        assistant->m_bZhJoined = assistant->m_bSummaryJoined = assistant->m_bQualityJoined = true;
        assistant->m_bHadVoice = true;

        assistant->Disconnect();
        QVERIFY(!assistant->IsConnected());
        QVERIFY(!assistant->m_bAudioConnected);
        // Disconnect takes down both links but keeps the room id; forgetting the meeting is left
        // to ResetWhenExitMeeting.
        QCOMPARE(assistant->GetRoomId(), std::string("room-1"));
        assistant->ResetWhenExitMeeting();
        QCOMPARE(assistant->GetRoomId(), std::string());
        QVERIFY(assistant->m_strZhGroupId.empty());
        QVERIFY(assistant->m_strSummaryGroupId.empty());
        QVERIFY(!assistant->m_bZhJoined && !assistant->m_bSummaryJoined && !assistant->m_bQualityJoined);
        QVERIFY(!assistant->m_bHadVoice);
        QVERIFY(!assistant->IsJoined());
        ZEL_COMPARE_CALLS("CZelAssistantHelper::Disconnect", 1);
        ZEL_COMPARE_CALLS("CZelAssistantHelper::ResetWhenExitMeeting", 1);

        assistant->Connect();
        QVERIFY(ZelSim::settle());
        QVERIFY(assistant->IsConnected());
    }

    // An update with a known word id replaces the item and adds none, so three updates leave two
    // items, and w2 has its newer text. The id list keeps the order of first arrival, w2 before
    // w1, which the order of the keys would reverse.
    void theStoreKeepsItemsAndCopies()
    {
        tagSubtitleV2Item a;
        a.qstrWordID = QStringLiteral("w2");
        a.qstrMsgCh = QStringLiteral("旧");
        CGlobalSubtitleData::UpdateSubtitleItem(a);
        tagSubtitleV2Item b;
        b.qstrWordID = QStringLiteral("w1");
        CGlobalSubtitleData::UpdateSubtitleItem(b);
        a.qstrMsgCh = QStringLiteral("新");
        CGlobalSubtitleData::UpdateSubtitleItem(a);
        QCOMPARE(CGlobalSubtitleData::GetSubtitleMapPtr()->size(), size_t(2));
        QCOMPARE(CGlobalSubtitleData::CopyMapSubtitleItems().at(QStringLiteral("w2")).qstrMsgCh, QStringLiteral("新"));
        QCOMPARE(CGlobalSubtitleData::CopySubtitleIDVector(), (std::vector<QString>{"w2", "w1"}));
        CGlobalSubtitleData::ResetV2SubtitleParam();
        QVERIFY(CGlobalSubtitleData::CopyMapSubtitleItems().empty());
    }

    // The subtitle settings outlive the run: saved, they are what the
    // settings object loads next; stored values outside a list load as the
    // list's first entry.
    void subtitleSettingsAreSavedAndLoaded()
    {
        CGlobalSubtitleData::iSrcLanguageType = 1;
        CGlobalSubtitleData::bOpenDulLanguage = true;
        CGlobalSubtitleData::iPosition = 1;
        CGlobalSubtitleData::iShowScreenType = 2;
        CGlobalSubtitleData::iFontSizeType = 16;
        CGlobalSubtitleData::SaveSubtitleConfig();
        ZelSim::reset();
        // The reset has put the default back, so the 16 read below can only come from the saved
        // file.
        QCOMPARE(CGlobalSubtitleData::iFontSizeType, 20);
        // Called for its effect alone: creating the settings object loads the saved values, and
        // without it the defaults would stay.
        CGlobal::Instance();
        QCOMPARE(CGlobalSubtitleData::iSrcLanguageType, 1);
        QVERIFY(CGlobalSubtitleData::bOpenDulLanguage);
        QCOMPARE(CGlobalSubtitleData::iPosition, 1);
        QCOMPARE(CGlobalSubtitleData::iShowScreenType, 2);
        QCOMPARE(CGlobalSubtitleData::iFontSizeType, 16);

        {
            // The block ends the life of the QSettings object, which writes its changes to the
            // file at the latest when destroyed, before the settings are loaded again.
            QSettings ini(qEnvironmentVariable("ZELMEETING_USER_DATA_DIR") + QStringLiteral("/zelsdk/zelsdk.ini"),
                          QSettings::IniFormat);
            ini.setValue(QStringLiteral("subtitle/language"), 9);
            ini.setValue(QStringLiteral("subtitle/position"), QStringLiteral("side"));
            ini.setValue(QStringLiteral("subtitle/screen"), -1);
            ini.setValue(QStringLiteral("subtitle/fontSize"), 18);
        }
        ZelSim::reset();
        CGlobal::Instance();
        QCOMPARE(CGlobalSubtitleData::iSrcLanguageType, 0);
        QCOMPARE(CGlobalSubtitleData::iPosition, 0);
        QCOMPARE(CGlobalSubtitleData::iShowScreenType, 0);
        // The fallback is the first entry of the list, 24, and not the default of 20 that the
        // reset puts in place; so the stored 18 was looked at and turned down, not merely ignored.
        QCOMPARE(CGlobalSubtitleData::iFontSizeType, 24);
    }
};

ZEL_TEST_MAIN(TstZelSimAssistant)
#include "tst_zelsim_assistant.moc"
