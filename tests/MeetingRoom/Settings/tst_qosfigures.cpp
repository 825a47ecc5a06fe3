// The quality monitor's texts and automatic choice, the network check's run
// and its host names: pure, table by table.
#include "TestSupport.h"

#include "MeetingRoom/Settings/NetCheckHosts.h"
#include "MeetingRoom/Settings/NetCheckRun.h"
#include "MeetingRoom/Settings/QosFigures.h"

#include <cstring>

namespace {

// Checks the quality figures and the network check without opening a window or joining a meeting.
// Slots ending in _data fill a table, and Qt Test then runs the slot of the same name once per
// row. The network check's run is driven by hand instead: the test plays both the probes, through
// answer(), and the clock, through the times given to start() and resolve(), so time-outs need no
// real waiting. Each test builds its own objects, so none depends on another having run.
ZelCloudRTCRemoteStatistics entry(const char* id, uint32_t level, uint32_t w, uint32_t h, uint32_t fr, uint32_t vb)
{
    ZelCloudRTCRemoteStatistics s;
    // Copies at most one byte less than the array holds. The ids used here are short, so strncpy's
    // zero padding ends them.
    std::strncpy(s.userId, id, sizeof(s.userId) - 1);
    s.audioLevel = level;
    s.width = w;
    s.height = h;
    s.frameRate = fr;
    s.videoBitrate = vb;
    return s;
}

} // namespace

class TstQosFigures : public QObject {
    Q_OBJECT

private slots:
    void texts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("clock") << QosFigures::cpuClockText(2400) << "2.40";
        QTest::newRow("clock rounds") << QosFigures::cpuClockText(3193) << "3.19";
        QTest::newRow("cpu") << QosFigures::cpuValue("2.40", 8) << "2.40GHz 8-core";
        QTest::newRow("16 GB") << QosFigures::physicalMemory(16384) << "16GB";
        // 16896 / 1024 is exactly 16.5 and rounds up to 17; one less, in the next row, stays at
        // 16.
        QTest::newRow("16.5 GB up") << QosFigures::physicalMemory(16896) << "17GB";
        QTest::newRow("just under a half") << QosFigures::physicalMemory(16895) << "16GB";
        QTest::newRow("own memory") << QosFigures::processMemory(512) << "512 M";
        QTest::newRow("others truncated") << QosFigures::otherMemory(10752, 512) << "10 GB";
        // 1500 - 600 = 900, less than 1024, so the division drops it to 0; rounding to nearest
        // would give 1.
        QTest::newRow("others under 1 GB") << QosFigures::otherMemory(1500, 600) << "0 GB";
        // The process's own figure can exceed the system's when the two are sampled at different
        // moments. 400 - 4096 must end at 0, neither negative nor wrapped round.
        QTest::newRow("crossed samples") << QosFigures::otherMemory(400, 4096) << "0 GB";
        QTest::newRow("offline") << QosFigures::networkKind(0) << "网络（未联网）";
        QTest::newRow("wired") << QosFigures::networkKind(1) << "网络（有线）";
        QTest::newRow("wi-fi") << QosFigures::networkKind(2) << "网络（Wi-Fi）";
        // A kind outside the known values gets the same text as 2, not an empty one.
        QTest::newRow("unknown kind") << QosFigures::networkKind(-7) << "网络（Wi-Fi）";
        QTest::newRow("delay") << QosFigures::delay(35) << "延迟 35ms";
        QTest::newRow("loss") << QosFigures::percent(3) << "3%";
        QTest::newRow("bit rate") << QosFigures::kbps(600) << "600kbps";
        // The largest 32-bit unsigned value; formatted through a signed int it would show as -1.
        QTest::newRow("largest bit rate") << QosFigures::kbps(4294967295u) << "4294967295kbps";
        QTest::newRow("frame rate") << QosFigures::fps(15) << "15fps";
        QTest::newRow("level") << QosFigures::decibel(40) << "40 dB";
        QTest::newRow("picture") << QosFigures::resolution(1280, 720) << "1280*720";
    }
    void texts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    void pick_data()
    {
        QTest::addColumn<QList<QByteArray>>("entries");   // "id level w h fr vb"
        QTest::addColumn<QByteArray>("chosen");
        QTest::addColumn<QByteArray>("loudest");
        QTest::addColumn<QByteArray>("largest");
        QTest::addColumn<bool>("chosenFound");
        QTest::newRow("empty") << QList<QByteArray>{} << QByteArray() << QByteArray() << QByteArray() << false;
        QTest::newRow("equal levels: the last id") << QList<QByteArray>{"a 40 0 0 0 0", "b 40 0 0 0 0"}
                                                   << QByteArray() << QByteArray("b") << QByteArray() << false;
        // A level of 0 still yields a loudest here; it is the monitor that shows "-" for silence.
        QTest::newRow("silence still picks one") << QList<QByteArray>{"a 0 0 0 0 0"} << QByteArray()
                                                 << QByteArray("a") << QByteArray() << false;
        // The larger picture has neither frame rate nor bit rate, so the 320 x 180 one wins.
        QTest::newRow("only streams with frames count")
            << QList<QByteArray>{"a 0 1920 1080 0 0", "b 0 320 180 15 0"} << QByteArray() << QByteArray("b")
            << QByteArray("b") << false;
        // Both areas are 230400. With a frame rate of 0, "b" counts through its bit rate of 9
        // alone: either figure being non-zero is enough.
        QTest::newRow("equal areas: the last id") << QList<QByteArray>{"a 0 640 360 15 1", "b 0 360 640 0 9"}
                                                  << QByteArray() << QByteArray("b") << QByteArray("b") << false;
        // A chosen id matches its own entry only, not one whose id it contains.
        QTest::newRow("u12 is not u1") << QList<QByteArray>{"u1 9 0 0 0 0"} << QByteArray("u12") << QByteArray("u1")
                                       << QByteArray() << false;
        QTest::newRow("u1 is not u12") << QList<QByteArray>{"u12 9 0 0 0 0"} << QByteArray("u1")
                                       << QByteArray("u12") << QByteArray() << false;
        QTest::newRow("equal id") << QList<QByteArray>{"u1 1 0 0 0 0", "u12 9 0 0 0 0"} << QByteArray("u12")
                                  << QByteArray("u12") << QByteArray() << true;
    }
    void pick()
    {
        QFETCH(QList<QByteArray>, entries);
        QFETCH(QByteArray, chosen);
        QFETCH(QByteArray, loudest);
        QFETCH(QByteArray, largest);
        QFETCH(bool, chosenFound);
        QosFigures::RemoteMap map;
        for (const QByteArray& line : entries) {
            // Fields are read by position without a check, so a row needs all six, separated by
            // single blanks; a double blank would shift those after it.
            const QList<QByteArray> f = line.split(' ');
            map[f[0].toStdString()] = entry(f[0].constData(), f[1].toUInt(), f[2].toUInt(), f[3].toUInt(),
                                            f[4].toUInt(), f[5].toUInt());
        }
        const QosFigures::Pick p = QosFigures::pick(map, chosen.toStdString());
        QCOMPARE(QByteArray::fromStdString(p.strLoudest), loudest);
        // An empty expected id means no pick, so the flag is checked against the same column as
        // the id.
        QCOMPARE(p.bHasLoudest, !loudest.isEmpty());
        QCOMPARE(QByteArray::fromStdString(p.strLargest), largest);
        QCOMPARE(p.bHasLargest, !largest.isEmpty());
        QCOMPARE(p.bChosenFound, chosenFound);
    }

    // Rows settle in order; an answer waits for the rows before it.
    void runSettlesInOrder()
    {
        NetCheckRun run;
        run.start({11, 12, 13, 14, 15, 16}, 0, 1000);
        // Row 2 answers first: the answer is accepted and kept, but row 0 still holds up the run.
        QVERIFY(run.answer(13, "reachable", true, 8));
        QVERIFY(!run.resolve(10));
        QCOMPARE(run.currentRow(), 0);
        QVERIFY(run.answer(11, "reachable", true, 5));
        QVERIFY(!run.resolve(20).value().bTimedOut);
        QCOMPARE(run.currentRow(), 1);
        QVERIFY(run.answer(12, "unreachable", false, 3));
        const auto second = run.resolve(30);
        QVERIFY(second && !second->bOk && !second->bTimedOut && second->iRow == 1);
        // Settles from the answer stored before row 0 had one; its 8 ms came through unchanged.
        const auto third = run.resolve(40);
        QVERIFY(third && third->bOk && third->iMs == 8 && third->iRow == 2);
    }

    // A probe that never answers fails its row once the wait is over, and
    // the rows after it go on; a probe that never started fails at once.
    void runNeverHangs()
    {
        NetCheckRun run;
        // Id 0 marks a probe that never started. The wait ends at 100 + 500 = 600, so 599 is still
        // too early.
        run.start({21, 0, 23, 24, 25, 26}, 100, 500);
        QVERIFY(!run.resolve(599));
        const auto first = run.resolve(600);
        QVERIFY(first && first->iRow == 0 && first->bTimedOut && !first->bOk);
        const auto second = run.resolve(600);
        QVERIFY(second && second->iRow == 1 && second->bTimedOut);
        // Neither the reported 9000 ms nor the passed deadline matters: an answer that arrives
        // before its row is settled wins over the time-out.
        QVERIFY(run.answer(23, "late but in", true, 9000));
        QVERIFY(run.resolve(601).value().bOk);
        // The wait counts from the start of the run, not from the row before: restarted at 601, it
        // would last until 1101 and these rows would still be pending at 700.
        for (int row = 3; row < NetCheckRun::kRows; ++row)
            QVERIFY(run.resolve(700).value().bTimedOut);
        QVERIFY(run.finished());
        QVERIFY(!run.resolve(800));
    }

    // Answers of an earlier run, or of ids never handed out, are dropped.
    void runIgnoresForeignAnswers()
    {
        NetCheckRun run;
        run.start({1, 2, 3, 4, 5, 6}, 0, 1000);
        // A second start replaces the ids of the first, so 1 to 6 no longer belong to any row.
        run.start({7, 8, 9, 10, 11, 12}, 0, 1000);
        QVERIFY(!run.answer(1, "old run", true, 1));
        QVERIFY(!run.answer(0, "zero", true, 1));
        QVERIFY(!run.answer(999, "unknown", true, 1));
        // Still six: the second start did not append to the first, and refused answers add
        // nothing.
        QCOMPARE(run.answers().size(), size_t(6));
        QVERIFY(!run.resolve(10));
        run.clear();
        QVERIFY(run.finished());
        // Id 7 belonged to the run until clear(), which forgets the ids as well as ending the run.
        QVERIFY(!run.answer(7, "cleared", true, 1));
    }

    void hosts_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("valid");
        QTest::newRow("name") << "meeting.kestrove.com" << true;
        QTest::newRow("single label") << "localhost" << true;
        QTest::newRow("ipv4") << "10.0.0.8" << true;
        // Colons are fine in an IPv6 address, yet the port row below is refused, so a colon alone
        // cannot decide.
        QTest::newRow("ipv6") << "::1" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blank inside") << "a b.com" << false;
        QTest::newRow("url") << "https://meeting.kestrove.com/x" << false;
        QTest::newRow("port") << "meeting.kestrove.com:443" << false;
        // On a command line, a host with a leading hyphen would be read as an option.
        QTest::newRow("option") << "-c1.example" << false;
        QTest::newRow("empty label") << "a..b" << false;
        QTest::newRow("control") << QString::fromLatin1("a\nb.com") << false;
        // One more than the 63 characters DNS allows in a label.
        QTest::newRow("label too long") << QString(64, QLatin1Char('a')) + ".com" << false;
        // Each label of 60 is allowed; the total, 5 * 61 + 3 = 308, exceeds the 253 characters a
        // DNS name may have.
        QTest::newRow("name too long") << (QString(60, QLatin1Char('a')) + ".").repeated(5) + "com" << false;
        QTest::newRow("not ascii") << "会议.com" << false;
    }
    void hosts()
    {
        QFETCH(QString, host);
        QFETCH(bool, valid);
        QCOMPARE(NetCheckHosts::isValidHost(host), valid);
    }
};

ZEL_TEST_MAIN(TstQosFigures)
#include "tst_qosfigures.moc"
