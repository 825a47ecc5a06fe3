// Every pointer the library hands over in a message has one owner; one row
// per row of the payload table in sdk/README.md.
#include "MsgRecorder.h"
#include "TestSupport.h"

#include "ZelRTCReports.h"

#include <QMutex>
#include <QSemaphore>

namespace {
// Bob is the saved account and already owns room 100 with the topic "open", so the
// OwnerMeetingTexts row expects "100|open". The ChatLine row uses the same data: it enters room
// 100 and sends as u2, Bob's userId.
const char* kOwnerScenario = R"({
  "accounts": [ { "account": "bob", "userId": "u2", "nickname": "Bob", "customerId": "502" } ],
  "savedAccount": "bob",
  "rooms": [ { "number": "100", "topic": "open", "owner": "u2" } ]
})";

// The organizer and the starter are both 502, Bob's customerId, so the two entries belong to the
// account that logs in. Their titles come back as "plan" and "past" in the AppointmentPage and
// HistoryPage rows.
const char* kListsScenario = R"({
  "accounts": [ { "account": "bob", "userId": "u2", "nickname": "Bob", "customerId": "502" } ],
  "savedAccount": "bob",
  "appointments": [ { "id": 31, "number": "300", "title": "plan", "organizer": "502" } ],
  "history": [ { "id": 41, "title": "past", "starter": "502", "attendees": ["Bob"] } ]
})";

// The order carries meaning in two places. Each value is the index into expectedRead, so LongUrl,
// which is 4, is checked against the fifth text. The setup also tests trigger >= AppointmentPage
// to pick the lists scenario. A new trigger needs its expected text at the same position and must
// land on the right side of that comparison.
enum Trigger {
    Record, DeviceChange, OwnerMeetingTexts, ShortUrl, LongUrl, AppointmentPage, HistoryPage,
    ErrorText, Volumes, Statistics, NetStats, Sentence, WarningText, ChatLine
};
} // namespace

// Checks ownership by counting: ZelSim::livePayloads(kind) gives the payloads of one kind that
// still exist, and pendingPayloads() those whose delivery is not finished. The table test runs one
// post per payload kind through two receivers, and the later tests take single rules apart: how
// many device records are kept, when a payload stops being pending, what a release ignores and
// what a reset frees.
class TstZelSimPayloads : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

private slots:
    // QtTest runs this before each data row as well as each plain test, so rows do not share user
    // data.
    void init() { m_data = std::make_unique<TestSupport::ScopedUserData>(); }
    // Destroys the old data before the next init() builds new data. Assigning over a live pointer
    // in init() would construct the new object first and destroy the old one after it.
    void cleanup() { m_data.reset(); }

    void payloadFollowsItsOwner_data()
    {
        // The enum is stored as int, hence the casts in the rows. QFETCH has to name the same type
        // as the column.
        QTest::addColumn<int>("trigger");
        QTest::addColumn<int>("msg");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("liveWhileDelivered");   // seen by the first receiver
        QTest::addColumn<int>("liveAfter");            // once settled
        // id, payload, owner, freed by
        QTest::newRow("2226 record: receiver releases, library frees")
            << int(Record) << 2226 << "record" << 1 << 0;
        // The one row that ends with a live payload: the record stays in the library's store after
        // delivery, and only the reset at the end of the test frees it.
        QTest::newRow("2082 device change: library keeps the last 64")
            << int(DeviceChange) << int(WM_DEVICE_CHANGE) << "deviceChange" << 1 << 1;
        // The number and the topic are two separate arrays, one in each message parameter, so two
        // payloads are alive during delivery and both have to be freed.
        QTest::newRow("2148 number and topic: receiver delete[]s both")
            << int(OwnerMeetingTexts) << int(WM_OWNER_MEETING_EXIST) << "ownerMeetingText" << 2 << 0;
        QTest::newRow("2192 short address: receiver deletes")
            << int(ShortUrl) << int(WM_QRCODE_SHORT_URL) << "shortUrl" << 1 << 0;
        QTest::newRow("2196 long address: library frees after delivery")
            << int(LongUrl) << int(WM_QRCODE_LONG_URL) << "longQrUrl" << 1 << 0;
        QTest::newRow("2179 planned page: library frees after delivery")
            << int(AppointmentPage) << int(WM_APPOINTMENT_PAGE) << "appointmentPage" << 1 << 0;
        QTest::newRow("2178 past page: library frees after delivery")
            << int(HistoryPage) << int(WM_MEETING_HISTORY_PAGE) << "historyPage" << 1 << 0;
        QTest::newRow("2049 error text: receiver delete[]s")
            << int(ErrorText) << int(WM_WEBRTC_ERROR) << "errorText" << 1 << 0;
        QTest::newRow("2131 volumes: receiver releases entries and record")
            << int(Volumes) << int(WM_USERS_AUDIO_VOLUME) << "volumes" << 1 << 0;
        QTest::newRow("2180 statistics: library frees after delivery")
            << int(Statistics) << int(WM_RTC_STATISTICS) << "statistics" << 1 << 0;
        QTest::newRow("2181 network figures: receiver deletes")
            << int(NetStats) << int(WM_RTC_NET_STATS) << "netStats" << 1 << 0;
        QTest::newRow("2189 sentence: receiver delete[]s")
            << int(Sentence) << int(WM_NEW_LOCAL_SENTENCE) << "sentence" << 1 << 0;
        QTest::newRow("2050 warning text: receiver deletes")
            << int(WarningText) << int(WM_WEBRTC_WARNING) << "warningText" << 1 << 0;
        QTest::newRow("2190 chat line: receiver deletes")
            << int(ChatLine) << int(WM_CHAT_MESSAGE) << "chatRecord" << 1 << 0;
    }

    // Runs one row: log in where the trigger needs it, attach two receivers, fire the trigger,
    // settle, then compare what was read and how many payloads lived at three moments: during
    // delivery, after settling and after a reset.
    void payloadFollowsItsOwner()
    {
        QFETCH(int, trigger);
        QFETCH(int, msg);
        QFETCH(QString, kind);
        QFETCH(int, liveWhileDelivered);
        QFETCH(int, liveAfter);
        // The setup settles before the recorders exist, so messages from login and from entering
        // the room are not recorded. Chat is tested first because ChatLine is also >=
        // AppointmentPage and would otherwise fall into the branch for the lists scenario.
        if (trigger == ChatLine) {
            QVERIFY(ZelSim::loadScenario(kOwnerScenario));
            CZelAccountHelper::GetInstance()->ProcessLogin(0);
            QVERIFY(CZelSignalHelper::GetInstance()->EnterMeetingReg("100", "Bob", "", 0, 0));
            QVERIFY(ZelSim::settle());
        } else if (trigger == OwnerMeetingTexts || trigger >= AppointmentPage) {
            QVERIFY(ZelSim::loadScenario(trigger == OwnerMeetingTexts ? kOwnerScenario : kListsScenario));
            CZelAccountHelper::GetInstance()->ProcessLogin(0);
            QVERIFY(ZelSim::settle());
        }
        MsgRecorder first;
        // The second receiver must run after the first. It frees the payload in its callback, so a
        // count taken after it would be 0 where the table expects 1 or 2.
        MsgRecorder second;
        // Stays -1 when the expected message does not arrive, which matches no row, so a lost
        // message fails the test instead of passing as a count of 0.
        int liveSeen = -1;
        QString secondRead;
        first.onEach = [&](const MsgRecorder::Msg& m) {
            if (m.id == msg)
                liveSeen = ZelSim::livePayloads(kind);
        };
        // The last receiver reads, then does what the owner rule asks of the handling receiver.
        second.onEach = [&](const MsgRecorder::Msg& m) {
            // Other messages may pass through during the same settle. Their parameters hold
            // something else, so the casts below are valid only for the id of this row.
            if (m.id != msg)
                return;
            switch (trigger) {
            case Record: {
                auto* r = reinterpret_cast<stMsgContent*>(m.w);
                secondRead = QString::fromStdString(r->content);
                // The text is copied into secondRead first, because the record may not be read
                // after the release.
                ZelReleaseMsgContent(r);
                break;
            }
            case DeviceChange:
                // Read only. The library still holds this record after delivery, so a receiver
                // that deleted it would leave the library with a dangling pointer.
                secondRead = QString::fromStdString(reinterpret_cast<const ZelDeviceChangeInfo*>(m.w)->device_id);
                break;
            case OwnerMeetingTexts: {
                // The array form of unique_ptr matters here: it calls delete[], which is what the
                // owner rule asks for. Both parameters are taken over before anything is read, so
                // both are freed on leaving the case.
                std::unique_ptr<char[]> number(reinterpret_cast<char*>(m.w));
                std::unique_ptr<char[]> topic(reinterpret_cast<char*>(m.l));
                secondRead = QString::fromUtf8(number.get()) + QLatin1Char('|') + QString::fromUtf8(topic.get());
                break;
            }
            case ShortUrl: {
                std::unique_ptr<std::string> url(reinterpret_cast<std::string*>(m.w));
                secondRead = QString::fromStdString(*url).left(22);
                break;
            }
            // The string is read through a const pointer and not deleted, unlike the short
            // address, though both messages carry a std::string. The library frees this one behind
            // the message, and a delete here would free it twice.
            case LongUrl:
                secondRead = QString::fromStdString(*reinterpret_cast<const std::string*>(m.w));
                break;
            case AppointmentPage:
                secondRead = QString::fromStdString(reinterpret_cast<const AttendListInfo*>(m.w)->list.at(0).title);
                break;
            case HistoryPage:
                secondRead = QString::fromUtf8(reinterpret_cast<const MeetingHistoryInfo*>(m.w)->items[0].title);
                break;
            case ErrorText: {
                // The text is in the second parameter and the error code in the first, so the row
                // reads "3003|camera".
                std::unique_ptr<char[]> text(reinterpret_cast<char*>(m.l));
                secondRead = QString::number(m.w) + QLatin1Char('|') + QString::fromUtf8(text.get());
                break;
            }
            case Volumes: {
                auto* info = reinterpret_cast<ZelUsersVolumeInfo*>(m.w);
                // Joins the speaker, the first entry's userId and its volume into "u7|u7|42". This
                // has to come before ZelReleaseUsersVolume, which takes the entries away along
                // with the record.
                secondRead = info->speaker + QLatin1Char('|') + QString::fromLatin1(info->entries[0].userId) +
                             QLatin1Char('|') + QString::number(info->entries[0].volume);
                ZelReleaseUsersVolume(info);
                break;
            }
            case Statistics: {
                const auto* stats = reinterpret_cast<const ZelCloudRTCStatistics*>(m.w);
                secondRead = QString::fromLatin1(stats->remoteStatisticsArray[0].userId);
                break;
            }
            case NetStats: {
                std::unique_ptr<stNetStats> stats(reinterpret_cast<stNetStats*>(m.w));
                secondRead = QString::number(stats->rtt);
                break;
            }
            case Sentence: {
                std::unique_ptr<char32_t[]> text(reinterpret_cast<char32_t*>(m.w));
                // Without a length, fromUcs4 reads up to a terminating zero, so the array has to
                // end with one.
                secondRead = QString::fromUcs4(text.get());
                break;
            }
            case WarningText: {
                // A warning carries a single QString object, freed with plain delete, while an
                // error carries a char array that needs delete[]. The two messages are otherwise
                // laid out alike, with the code in the first parameter.
                std::unique_ptr<QString> text(reinterpret_cast<QString*>(m.l));
                secondRead = QString::number(m.w) + QLatin1Char('|') + *text;
                break;
            }
            case ChatLine: {
                std::unique_ptr<MeetingChatRecord> line(reinterpret_cast<MeetingChatRecord*>(m.w));
                secondRead = line->qstrMessage + QLatin1Char('|') + line->qstrSender;
                break;
            }
            }
        };
        // Some triggers inject the message through ZelSim, others call the library and let its
        // answer produce the payload. Either way the payload reaches the receivers during the
        // settle below.
        switch (trigger) {
        case Record: ZelSim::postText(2226, "hi"); break;
        case DeviceChange: ZelSim::postDeviceChange(0, "mic-9", 1); break;
        case OwnerMeetingTexts:
            // Bob already owns a room, so this call is answered with the existing room's number
            // and topic.
            QVERIFY(CZelSignalHelper::GetInstance()->SponsorMeetingReg("Bob", "", 0, 0, 0, "", 0, 0, 0, 0, 0, 0, 0, 1));
            break;
        case ShortUrl: CZelAccountHelper::GetInstance()->QueryShortUrlV2("https://sim.invalid/qrlogin?ticket=9"); break;
        case LongUrl: ZelSim::postLongQrUrl("https://sim.invalid/long"); break;
        case AppointmentPage: CZelSignalHelper::GetInstance()->GetAppointment(0); break;
        case HistoryPage: CZelSignalHelper::GetInstance()->GetHistoryInfoApi("0", 0); break;
        case ErrorText: ZelSim::postMediaError(3003, std::string("camera")); break;
        case Volumes: ZelSim::postVolumes({{"u7", 42}}, QStringLiteral("u7")); break;
        case Statistics: {
            ZelSim::Statistics stats;
            stats.remoteUserId = "u8";
            ZelSim::postStatistics(stats);
            break;
        }
        case NetStats: {
            stNetStats figures;
            figures.rtt = 35;
            ZelSim::postNetStats(figures);
            break;
        }
        case Sentence: ZelSim::postLocalSentence(QStringLiteral("你好"), 3); break;
        case WarningText: ZelSim::postMediaWarning(2109, QStringLiteral("stopped")); break;
        case ChatLine:
            QVERIFY(ZelSim::postChatMessage(ZelSim::ChatLine{QStringLiteral("hi"), QStringLiteral("u2"), {}, 0}));
            break;
        }
        QVERIFY(ZelSim::settle());
        // Listed in the order of the Trigger enum, since the lookup below is by position.
        const QStringList expectedRead{QStringLiteral("hi"), QStringLiteral("mic-9"), QStringLiteral("100|open"),
                                       QStringLiteral("https://sim.invalid/s/"), QStringLiteral("https://sim.invalid/long"),
                                       QStringLiteral("plan"), QStringLiteral("past"), QStringLiteral("3003|camera"),
                                       QStringLiteral("u7|u7|42"), QStringLiteral("u8"), QStringLiteral("35"),
                                       QStringLiteral("你好"), QStringLiteral("2109|stopped"),
                                       QStringLiteral("hi|u2")};
        QCOMPARE(secondRead, expectedRead.at(trigger));
        QCOMPARE(liveSeen, liveWhileDelivered);
        QCOMPARE(ZelSim::livePayloads(kind), liveAfter);
        // Pending and live are separate counts: the device change row has 0 pending here while its
        // record is still live.
        QCOMPARE(ZelSim::pendingPayloads(), 0);
        // The reset must also free what the library kept: the device change row goes from 1 live
        // record to 0, and the other rows stay at 0.
        ZelSim::reset();
        QCOMPARE(ZelSim::livePayloads(kind), 0);
    }

    // Posts 70 records against a store of 64, so cam-0 to cam-5 are freed and cam-6 to cam-69
    // remain.
    void deviceRecordsOlderThanTheLast64AreFreed()
    {
        MsgRecorder rec;
        const ZelDeviceChangeInfo* firstSeen = nullptr;
        const ZelDeviceChangeInfo* lastSeen = nullptr;
        rec.onEach = [&](const MsgRecorder::Msg& m) {
            // The pointer is kept past the callback and read after settling. That works only for a
            // record among the last 64, and the newest one is.
            lastSeen = reinterpret_cast<const ZelDeviceChangeInfo*>(m.w);
            if (!firstSeen)
                firstSeen = lastSeen;
        };
        for (int i = 0; i < 70; ++i)
            ZelSim::postDeviceChange(2, "cam-" + std::to_string(i));
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.msgs.size(), 70);
        QCOMPARE(ZelSim::livePayloads(QStringLiteral("deviceChange")), 64);
        QCOMPARE(lastSeen->device_id, std::string("cam-69"));   // the newest is still readable
    }

    // Reads the pending count twice: inside the receiver, where the payload still counts as 1, and
    // after settle(), where it must be 0. If the count dropped before the receivers ran, settle()
    // could return with a payload still in use.
    void payloadsNotYetDeliveredKeepSettleWaiting()
    {
        MsgRecorder rec;
        int pendingSeen = -1;
        rec.onEach = [&](const MsgRecorder::Msg&) { pendingSeen = ZelSim::pendingPayloads(); };
        ZelSim::postLongQrUrl("https://sim.invalid/a");
        QVERIFY(ZelSim::settle());
        // Counted until the free behind the message ran, after every receiver.
        QCOMPARE(pendingSeen, 1);
        QCOMPARE(ZelSim::pendingPayloads(), 0);
    }

    // Hands a device record to the release function meant for stMsgContent. The record must
    // survive: one is still live afterwards and its device_id still reads "spk-1".
    void onlyRecordsAreReleased()
    {
        MsgRecorder rec;
        rec.onEach = [](const MsgRecorder::Msg& m) {
            // A release of a payload that is not a record changes nothing.
            ZelReleaseMsgContent(reinterpret_cast<stMsgContent*>(m.w));
        };
        ZelSim::postDeviceChange(1, "spk-1");
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::livePayloads(QStringLiteral("deviceChange")), 1);
        QCOMPARE(reinterpret_cast<const ZelDeviceChangeInfo*>(rec.msgs.first().w)->device_id, std::string("spk-1"));
    }

    void resetAfterAReceiverTookABurstEarly()
    {
        // A receiver that takes messages on the posting thread (the client's
        // inbox does) frees a whole burst before the burst's delivery marks run.
        QObject receiver;
        // Guards inbox and wakeQueued, which are touched by two threads: the connected lambda runs
        // on the posting thread, while take runs on the receiver's thread.
        QMutex mutex;
        std::vector<char*> inbox;
        // True while a take is queued. The second message of the burst finds it set and only adds
        // its text, so one take frees both.
        bool wakeQueued = false;
        auto take = [&] {
            QMutexLocker lock(&mutex);
            for (char* text : inbox)
                delete[] text;
            inbox.clear();
            wakeQueued = false;
        };
        // The direct connection makes the lambda run inside the emit on the posting thread. A
        // queued one would wait for the main thread, and the texts would not be in the inbox
        // before the reset.
        connect(CZelSignalListener::GetInstance(), &CZelSignalListener::PostMsg, &receiver,
                [&](int msg, uintptr_t, uintptr_t l) {
                    if (msg != WM_WEBRTC_ERROR)
                        return;
                    QMutexLocker lock(&mutex);
                    inbox.push_back(reinterpret_cast<char*>(l));
                    if (!wakeQueued) {
                        wakeQueued = true;
                        QMetaObject::invokeMethod(&receiver, take, Qt::QueuedConnection);
                    }
                },
                Qt::DirectConnection);
        ZelSim::postMediaError(3003, std::string("first"));
        ZelSim::postMediaError(3003, std::string("second"));
        // Waiting on a semaphore blocks the main thread without running its event loop. A settle()
        // here would deliver the burst and the queued take before the reset, and the case under
        // test would not occur.
        QSemaphore posted;
        ZelSim::onService([&] { posted.release(); });
        posted.acquire();   // both posted; the main thread has run nothing yet
        ZelSim::reset();    // must not free the second text again
        // Only take empties the inbox, and nothing before the reset ran the event loop, so this
        // holds only if the reset let the queued take run.
        QVERIFY(inbox.empty());
        QCOMPARE(ZelSim::livePayloads(QStringLiteral("errorText")), 0);
    }

    void resetBeforeThePostFreesLibraryPayloads()
    {
        // Adopted at once: a reset that drops the post still frees them.
        ZelSim::onService([] { QThread::msleep(50); });
        // The sleep queued before this keeps the service busy for 50 ms, so both posts are still
        // waiting when the reset comes. A settle() in between would deliver them and defeat the
        // test.
        ZelSim::postText(2226, "x");
        ZelSim::postDeviceChange(0, "mic-1");
        ZelSim::reset();
        QCOMPARE(ZelSim::livePayloads(QStringLiteral("record")), 0);
        QCOMPARE(ZelSim::livePayloads(QStringLiteral("deviceChange")), 0);
        QCOMPARE(ZelSim::pendingPayloads(), 0);
    }
};

ZEL_TEST_MAIN(TstZelSimPayloads)
#include "tst_zelsim_payloads.moc"
