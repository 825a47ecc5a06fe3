// Every pointer the library hands over in a message has one owner; one row
// per row of the payload table in sdk/README.md.
#include "MsgRecorder.h"
#include "TestSupport.h"

namespace {
const char* kOwnerScenario = R"({
  "accounts": [ { "account": "bob", "userId": "u2", "nickname": "Bob", "customerId": "502" } ],
  "savedAccount": "bob",
  "rooms": [ { "number": "100", "topic": "open", "owner": "u2" } ]
})";

const char* kListsScenario = R"({
  "accounts": [ { "account": "bob", "userId": "u2", "nickname": "Bob", "customerId": "502" } ],
  "savedAccount": "bob",
  "appointments": [ { "id": 31, "number": "300", "title": "plan", "organizer": "502" } ],
  "history": [ { "id": 41, "title": "past", "starter": "502", "attendees": ["Bob"] } ]
})";

enum Trigger { Record, DeviceChange, OwnerMeetingTexts, ShortUrl, LongUrl, AppointmentPage, HistoryPage };
} // namespace

class TstZelSimPayloads : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

private slots:
    void init() { m_data = std::make_unique<TestSupport::ScopedUserData>(); }
    void cleanup() { m_data.reset(); }

    void payloadFollowsItsOwner_data()
    {
        QTest::addColumn<int>("trigger");
        QTest::addColumn<int>("msg");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("liveWhileDelivered");   // seen by the first receiver
        QTest::addColumn<int>("liveAfter");            // once settled
        // id, payload, owner, freed by
        QTest::newRow("2226 record: receiver releases, library frees")
            << int(Record) << 2226 << "record" << 1 << 0;
        QTest::newRow("2082 device change: library keeps the last 64")
            << int(DeviceChange) << int(WM_DEVICE_CHANGE) << "deviceChange" << 1 << 1;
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
    }

    void payloadFollowsItsOwner()
    {
        QFETCH(int, trigger);
        QFETCH(int, msg);
        QFETCH(QString, kind);
        QFETCH(int, liveWhileDelivered);
        QFETCH(int, liveAfter);
        if (trigger == OwnerMeetingTexts || trigger >= AppointmentPage) {
            QVERIFY(ZelSim::loadScenario(trigger == OwnerMeetingTexts ? kOwnerScenario : kListsScenario));
            CZelAccountHelper::GetInstance()->ProcessLogin(0);
            QVERIFY(ZelSim::settle());
        }
        MsgRecorder first;
        MsgRecorder second;
        int liveSeen = -1;
        QString secondRead;
        first.onEach = [&](const MsgRecorder::Msg& m) {
            if (m.id == msg)
                liveSeen = ZelSim::livePayloads(kind);
        };
        // The last receiver reads, then does what the owner rule asks of the handling receiver.
        second.onEach = [&](const MsgRecorder::Msg& m) {
            if (m.id != msg)
                return;
            switch (trigger) {
            case Record: {
                auto* r = reinterpret_cast<stMsgContent*>(m.w);
                secondRead = QString::fromStdString(r->content);
                ZelReleaseMsgContent(r);
                break;
            }
            case DeviceChange:
                secondRead = QString::fromStdString(reinterpret_cast<const ZelDeviceChangeInfo*>(m.w)->device_id);
                break;
            case OwnerMeetingTexts: {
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
            case LongUrl:
                secondRead = QString::fromStdString(*reinterpret_cast<const std::string*>(m.w));
                break;
            case AppointmentPage:
                secondRead = QString::fromStdString(reinterpret_cast<const AttendListInfo*>(m.w)->list.at(0).title);
                break;
            case HistoryPage:
                secondRead = QString::fromUtf8(reinterpret_cast<const MeetingHistoryInfo*>(m.w)->items[0].title);
                break;
            }
        };
        switch (trigger) {
        case Record: ZelSim::postText(2226, "hi"); break;
        case DeviceChange: ZelSim::postDeviceChange(0, "mic-9", 1); break;
        case OwnerMeetingTexts:
            QVERIFY(CZelSignalHelper::GetInstance()->SponsorMeetingReg("Bob", "", 0, 0, 0, "", 0, 0, 0, 0, 0, 0, 0, 1));
            break;
        case ShortUrl: CZelAccountHelper::GetInstance()->QueryShortUrlV2("https://sim.invalid/qrlogin?ticket=9"); break;
        case LongUrl: ZelSim::postLongQrUrl("https://sim.invalid/long"); break;
        case AppointmentPage: CZelSignalHelper::GetInstance()->GetAppointment(0); break;
        case HistoryPage: CZelSignalHelper::GetInstance()->GetHistoryInfoApi("0", 0); break;
        }
        QVERIFY(ZelSim::settle());
        const QStringList expectedRead{QStringLiteral("hi"), QStringLiteral("mic-9"), QStringLiteral("100|open"),
                                       QStringLiteral("https://sim.invalid/s/"), QStringLiteral("https://sim.invalid/long"),
                                       QStringLiteral("plan"), QStringLiteral("past")};
        QCOMPARE(secondRead, expectedRead.at(trigger));
        QCOMPARE(liveSeen, liveWhileDelivered);
        QCOMPARE(ZelSim::livePayloads(kind), liveAfter);
        QCOMPARE(ZelSim::pendingPayloads(), 0);
        ZelSim::reset();
        QCOMPARE(ZelSim::livePayloads(kind), 0);
    }

    void deviceRecordsOlderThanTheLast64AreFreed()
    {
        MsgRecorder rec;
        const ZelDeviceChangeInfo* firstSeen = nullptr;
        const ZelDeviceChangeInfo* lastSeen = nullptr;
        rec.onEach = [&](const MsgRecorder::Msg& m) {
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

    void resetBeforeThePostFreesLibraryPayloads()
    {
        // Adopted at once: a reset that drops the post still frees them.
        ZelSim::onService([] { QThread::msleep(50); });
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
