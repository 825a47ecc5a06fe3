// The stand-in's side of the quality monitor and the network check: the
// processor's figures, per-user statistics and the reachability probes with
// their scripted answers.
#include "MsgRecorder.h"
#include "TestSupport.h"

#include "PlatformOperateMac.h"
#include "ZelMeetingDLL.h"
#include "ZelRTCReports.h"
#include "ZelSim.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <cstring>

namespace {

struct ProbeAnswer {
    unsigned int id = 0;
    QString text;
    bool ok = false;
    int ms = 0;
};

} // namespace

// Fixture for the processor figures, the probes and the user statistics. Each test and each data
// row gets its own user data from init(). Probe answers arrive as a Qt signal and gather in
// m_answers, so a test calls listen() before its first probe and settle() before it looks at the
// list.
class TstZelSimQuality : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

    // The answers the library emits while the recorder lives.
    QList<ProbeAnswer> m_answers;
    void listen()
    {
        // The test object outlives a single test function, so answers left by an earlier one are
        // dropped first.
        m_answers.clear();
        connect(SDKSignal::Get(), &SDKSignal::sigDetectNetworkReachable, this,
                [this](unsigned int id, const QString& text, bool ok, int ms) { m_answers.append({id, text, ok, ms}); });
    }

private slots:
    void init() { m_data = std::make_unique<TestSupport::ScopedUserData>(); }
    void cleanup()
    {
        // Done here and not at the end of the tests, because cleanup() also runs when a check has
        // returned early. The root must not go on pointing into the directory that the next line
        // gives up.
        ZelSim::setProcRoot({});
        m_data.reset();
    }

    void cpuInfo_data()
    {
        // The clock comes from the first processor and is rounded: 2399.6 gives 2400, not the
        // second one's 3100 or an average. The core count is the number of processor entries.
        QTest::addColumn<QByteArray>("cpuinfo");
        QTest::addColumn<int>("mhz");
        QTest::addColumn<int>("cores");
        QTest::newRow("two processors") << QByteArray("processor\t: 0\ncpu MHz\t\t: 2399.6\n\nprocessor\t: 1\n"
                                                      "cpu MHz\t\t: 3100.0\n")
                                        << 2400 << 2;
        // A missing clock gives 0 but does not spoil the count, which is still three.
        QTest::newRow("no clock") << QByteArray("processor : 0\nprocessor : 1\nprocessor : 2\n") << 0 << 3;
        // A negative clock is reported as 0, not as -5, and the processor still counts.
        QTest::newRow("garbled clock") << QByteArray("processor : 0\ncpu MHz : -5\n") << 0 << 1;
    }
    void cpuInfo()
    {
        QFETCH(QByteArray, cpuinfo);
        QFETCH(int, mhz);
        QFETCH(int, cores);
        QDir root(m_data->path());
        QFile file(root.filePath(QStringLiteral("cpuinfo")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(cpuinfo);
        // Closing flushes the buffered bytes, so getCPUInfo() finds the complete text on disk.
        file.close();
        ZelSim::setProcRoot(m_data->path());
        PlatformOperateMac::Get()->getCPUInfo();
        // getCPUInfo() leaves its results in static members, so they are read from the class after
        // the call.
        QCOMPARE(PlatformOperateMac::s_iCPUFreqMHZ, mhz);
        QCOMPARE(PlatformOperateMac::s_iCPUCoreCount, cores);
        QCOMPARE(ZelSim::callCount(QStringLiteral("PlatformOperateMac::getCPUInfo")), 1);
    }

    // Without a readable file the count falls back to the machine's.
    void cpuInfoUnreadable()
    {
        // Nothing creates this subdirectory, so there is no cpuinfo to open. The core count then
        // depends on the machine running the test, which is why it is only checked to be above
        // zero.
        ZelSim::setProcRoot(m_data->path() + QStringLiteral("/none"));
        PlatformOperateMac::Get()->getCPUInfo();
        QCOMPARE(PlatformOperateMac::s_iCPUFreqMHZ, 0);
        QVERIFY(PlatformOperateMac::s_iCPUCoreCount > 0);
    }

    // Each probe gets a fresh non-zero id at once; its answer follows as the
    // host is scripted, a silent host never answers.
    void probesAnswerAsScripted()
    {
        listen();
        ZelSim::setHostAnswer("up.example", ZelSim::HostAnswer::Reachable, 30);
        ZelSim::setHostAnswer("down.example", ZelSim::HostAnswer::Unreachable, 10);
        ZelSim::setHostAnswer("quiet.example", ZelSim::HostAnswer::Silent);
        // The host would answer after 500 ms, but its probe below allows only 100. The time limit
        // wins: the answer is a failure at 100 ms with the text "timed out".
        ZelSim::setHostAnswer("slow.example", ZelSim::HostAnswer::Reachable, 500);
        CZelRTCHelper* rtc = RtcHelperForTest();
        rtc->SetEnvForNetworkCheck();
        const unsigned int up = rtc->TestNetworkReachable("up.example", true, 10000);
        const unsigned int down = rtc->TestNetworkReachable("down.example", true, 10000);
        const unsigned int quiet = rtc->TestNetworkReachable("quiet.example", true, 10000);
        const unsigned int slow = rtc->TestNetworkReachable("slow.example", true, 100);
        // This host has no scripted answer, so the probe shows the default: reachable after 20 ms.
        const unsigned int other = rtc->TestNetworkReachable("other.example", false, 10000);
        const QList<unsigned int> ids{up, down, quiet, slow, other};
        // A count of one for each id in the list proves that all five differ.
        for (unsigned int id : ids)
            QVERIFY(id != 0 && ids.count(id) == 1);
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::networkCheckEnvCount(), 1);
        // Five probes bring four answers; the silent host is the one left out.
        QCOMPARE(m_answers.size(), 4);
        // The scripted delays differ, so answers need not come in the order of the probes. They
        // are looked up by id instead.
        QMap<unsigned int, ProbeAnswer> byId;
        for (const ProbeAnswer& a : m_answers)
            byId.insert(a.id, a);
        // value() returns a default ProbeAnswer for an id without an answer, with ok false and ms
        // 0. For the hosts expected to fail it is therefore the ms check that tells a real failure
        // from a missing answer.
        QVERIFY(byId.value(up).ok && byId.value(up).ms == 30);
        QVERIFY(!byId.value(down).ok && byId.value(down).ms == 10);
        QVERIFY(!byId.contains(quiet));
        QVERIFY(!byId.value(slow).ok && byId.value(slow).ms == 100);
        QCOMPARE(byId.value(slow).text, QStringLiteral("timed out"));
        QVERIFY(byId.value(other).ok && byId.value(other).ms == 20);
        // Only the latest call is looked at here, which is the probe of other.example.
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelRTCHelper::TestNetworkReachable")).args,
                 (QVariantList{QStringLiteral("other.example"), false, 10000}));
    }

    // No probe for no host or a scripted refusal: id 0 and no answer. Ids
    // are never handed out twice, also across a reset.
    void refusedProbes()
    {
        listen();
        CZelRTCHelper* rtc = RtcHelperForTest();
        QCOMPARE(rtc->TestNetworkReachable(nullptr, true, 10000), 0u);
        QCOMPARE(rtc->TestNetworkReachable("", true, 10000), 0u);
        // A non-zero scripted result makes the call refuse a host it would otherwise probe.
        // Setting it back to 0 lets the same host through.
        ZelSim::setResult(QStringLiteral("CZelRTCHelper::TestNetworkReachable"), 3);
        QCOMPARE(rtc->TestNetworkReachable("a.example", true, 10000), 0u);
        ZelSim::setResult(QStringLiteral("CZelRTCHelper::TestNetworkReachable"), 0);
        const unsigned int before = rtc->TestNetworkReachable("a.example", true, 10000);
        QVERIFY(ZelSim::settle());
        // Four calls were made, and only the accepted one was answered.
        QCOMPARE(m_answers.size(), 1);
        ZelSim::reset();
        // The helper is looked up again, so the test does not depend on the old pointer outliving
        // the reset.
        const unsigned int after = RtcHelperForTest()->TestNetworkReachable("a.example", true, 10000);
        QVERIFY(after != 0 && after != before);
        QVERIFY(ZelSim::settle());
    }

    // Per-user statistics reach the receiver as one remote entry and are
    // freed by the library once delivered.
    void userStatistics()
    {
        QList<ZelCloudRTCRemoteStatistics> seen;
        // The lambda writes to the local list by reference, so the connection is kept and cut
        // before the test returns. A later message would otherwise write to a dead stack frame.
        QMetaObject::Connection c = connect(CZelSignalListener::GetInstance(), &CZelSignalListener::PostMsg, this,
                                            [&seen](int id, uintptr_t w, uintptr_t) {
                                                const auto* stats = reinterpret_cast<const ZelCloudRTCStatistics*>(w);
                                                // The id is tested before the pointer is followed,
                                                // because what w holds depends on the message. The
                                                // entry is copied out at once, as the payload is
                                                // gone after delivery.
                                                if (id == 2180 && stats && stats->remoteStatisticsArraySize == 1)
                                                    seen.append(stats->remoteStatisticsArray[0]);
                                            });
        ZelSim::StreamFigures f;
        f.width = 1280;
        f.height = 720;
        f.frameRate = 25;
        f.videoBitrate = 900;
        f.audioBitrate = 48;
        f.audioLevel = 33;
        ZelSim::postUserStatistics(std::string(300, 'u'), f, 1);
        QVERIFY(ZelSim::settle());
        disconnect(c);
        QCOMPARE(seen.size(), 1);
        const ZelCloudRTCRemoteStatistics& r = seen.first();
        // The 300 characters sent arrive cut to 255. strnlen keeps the read inside the array even
        // if no terminator were there.
        QCOMPARE(strnlen(r.userId, sizeof(r.userId)), size_t(255));
        QCOMPARE(r.streamType, 1u);
        QCOMPARE(r.width * r.height, 1280u * 720u);
        QCOMPARE(r.frameRate + r.videoBitrate + r.audioBitrate + r.audioLevel, 25u + 900u + 48u + 33u);
        // Polled, because the payload may be freed a little after the receiver has seen it.
        QTRY_COMPARE(ZelSim::livePayloads(QStringLiteral("qualityStatistics")), 0);
    }

private:
    // The new object is not stored here: the constructor is relied on to put itself into
    // s_pRtcHelper, which is then returned.
    static CZelRTCHelper* RtcHelperForTest()
    {
        if (!CZelRTCHelper::s_pRtcHelper)
            new CZelRTCHelper;
        return CZelRTCHelper::s_pRtcHelper;
    }
};

ZEL_TEST_MAIN(TstZelSimQuality)
#include "tst_zelsim_quality.moc"
