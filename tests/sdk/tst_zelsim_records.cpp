// Ownership of message records: the handling receiver releases, the library
// frees once every receiver has seen the message; nothing is freed twice.
#include "MsgRecorder.h"
#include "TestSupport.h"

class TstZelSimRecords : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

private slots:
    void init() { m_data = std::make_unique<TestSupport::ScopedUserData>(); }
    void cleanup() { m_data.reset(); }

    void releaseDuringDeliveryKeepsTheRecordForLaterReceivers()
    {
        MsgRecorder first;
        MsgRecorder second;
        first.onEach = [](const MsgRecorder::Msg& m) { ZelReleaseMsgContent(reinterpret_cast<stMsgContent*>(m.w)); };
        std::string readBySecond;
        // Under ASan this read fails if the first release had freed the record.
        second.onEach = [&](const MsgRecorder::Msg& m) { readBySecond = reinterpret_cast<stMsgContent*>(m.w)->content; };
        ZelSim::postText(2226, R"({"u_n":"甲","msg":"hi"})");
        QVERIFY(ZelSim::settle());
        QCOMPARE(readBySecond, std::string(R"({"u_n":"甲","msg":"hi"})"));
        QCOMPARE(ZelSim::liveRecords(), 0);
    }

    void everyReceiverMayReleaseOnce()
    {
        MsgRecorder a, b, c;
        auto release = [](const MsgRecorder::Msg& m) {
            ZelReleaseMsgContent(reinterpret_cast<stMsgContent*>(m.w));
            ZelReleaseMsgContent(reinterpret_cast<stMsgContent*>(m.w));
        };
        a.onEach = b.onEach = c.onEach = release;
        ZelSim::postText(2230, R"({"room_id":"r1"})");
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::liveRecords(), 0);
        QCOMPARE(ZelSim::callCount(QStringLiteral("ZelReleaseMsgContent")), 6);
    }

    void recordKeptPastDeliveryLivesUntilReleased()
    {
        MsgRecorder rec;
        ZelSim::postText(2233, "61");
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.msgs.size(), 1);
        QCOMPARE(ZelSim::liveRecords(), 1);
        auto* kept = reinterpret_cast<stMsgContent*>(rec.msgs[0].w);
        QCOMPARE(kept->content, std::string("61"));   // still valid after delivery
        ZelReleaseMsgContent(kept);
        QCOMPARE(ZelSim::liveRecords(), 0);
        ZelReleaseMsgContent(kept);   // a late second release is ignored
    }

    void unreleasedRecordsAreFreedByReset()
    {
        MsgRecorder rec;
        for (int i = 0; i < 5; ++i)
            ZelSim::postText(2232, "{}");
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::liveRecords(), 5);
        ZelSim::reset();
        QCOMPARE(ZelSim::liveRecords(), 0);
    }

    void foreignRecordsAreNotTouched()
    {
        stMsgContent own;
        own.content = "mine";
        ZelReleaseMsgContent(&own);   // not the library's: ignored
        ZelReleaseMsgContent(nullptr);
        QCOMPARE(own.content, std::string("mine"));
    }

    void resetBeforeDeliveryLeavesNoDanglingRecord()
    {
        MsgRecorder rec;
        std::string read;
        rec.onEach = [&read](const MsgRecorder::Msg& m) { read = reinterpret_cast<stMsgContent*>(m.w)->content; };
        ZelSim::postText(2233, "30");
        // Reset stops the service and delivers what was posted before freeing.
        ZelSim::reset();
        QCoreApplication::processEvents();
        QCOMPARE(ZelSim::liveRecords(), 0);
        QVERIFY(read.empty() || read == "30");
    }
};

ZEL_TEST_MAIN(TstZelSimRecords)
#include "tst_zelsim_records.moc"
