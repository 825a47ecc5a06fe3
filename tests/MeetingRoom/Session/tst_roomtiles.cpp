// The room's attendee names and the stream reports kept for tiles that come
// later: which reports are kept, which streams the room receives, and what
// is replayed once the tile exists.
#include "TestSupport.h"

#include "MeetingRoom/Session/RoomTiles.h"

Q_DECLARE_METATYPE(RoomTiles::Tile)

class TstRoomTiles : public QObject {
    Q_OBJECT

private slots:
    // Video and audio reports: kept for a user without a tile, forgotten for
    // a placeholder, received and kept for a participant's tile only.
    void reports_data()
    {
        QTest::addColumn<RoomTiles::Tile>("tile");
        QTest::addColumn<bool>("open");
        QTest::addColumn<int>("identity");
        QTest::addColumn<bool>("receive");
        QTest::addColumn<bool>("kept");
        using T = RoomTiles::Tile;
        QTest::newRow("no tile, open") << T::None << true << 0 << false << true;
        QTest::newRow("no tile, closed") << T::None << false << 0 << false << false;
        QTest::newRow("placeholder, open") << T::Placeholder << true << 1 << false << false;
        QTest::newRow("participant, open") << T::Shown << true << 1 << true << true;
        QTest::newRow("participant, closed") << T::Shown << false << 1 << false << false;
        QTest::newRow("audience, open") << T::Shown << true << 0 << false << false;
    }
    void reports()
    {
        QFETCH(RoomTiles::Tile, tile);
        QFETCH(bool, open);
        QFETCH(int, identity);
        QFETCH(bool, receive);
        QFETCH(bool, kept);
        RoomTiles tiles;
        // An earlier report of the opposite kind is replaced.
        tiles.videoReported("u", RoomTiles::Tile::None, true, 0);
        tiles.audioReported("u", RoomTiles::Tile::None, true, 0);
        QCOMPARE(tiles.videoReported("u", tile, open, identity), receive);
        QCOMPARE(tiles.audioReported("u", tile, open, identity), receive);
        QCOMPARE(tiles.pendingVideo().count("u") == 1, kept);
        QCOMPARE(tiles.pendingAudio().count("u") == 1, kept);
        const RoomTiles::Pending pending = tiles.takePending("u");
        QCOMPARE(pending.bVideo, kept);
        QCOMPARE(pending.bAudio, kept);
        QVERIFY(!pending.bCombined);
    }

    // A combined report is replayed once, as it came; the last one counts.
    void combinedReportReplayedOnce_data()
    {
        QTest::addColumn<bool>("audio");
        QTest::addColumn<bool>("video");
        QTest::addColumn<int>("code");
        QTest::newRow("both") << true << true << 3;
        QTest::newRow("audio") << true << false << 2;
        QTest::newRow("video") << false << true << 1;
        QTest::newRow("none") << false << false << 0;
    }
    void combinedReportReplayedOnce()
    {
        QFETCH(bool, audio);
        QFETCH(bool, video);
        QFETCH(int, code);
        RoomTiles tiles;
        tiles.streamsReported("u", !audio, !video);
        tiles.streamsReported("u", audio, video);
        QCOMPARE(tiles.pendingStreams().at("u"), code);
        const RoomTiles::Pending pending = tiles.takePending("u");
        QVERIFY(pending.bCombined);
        QCOMPARE(pending.bCombinedAudio, audio);
        QCOMPARE(pending.bCombinedVideo, video);
        QVERIFY(!tiles.takePending("u").bCombined);
        QVERIFY(tiles.pendingStreams().empty());
    }

    void reportsAreKeptPerUser()
    {
        RoomTiles tiles;
        tiles.videoReported("a", RoomTiles::Tile::None, true, 0);
        tiles.audioReported("b", RoomTiles::Tile::None, true, 0);
        QVERIFY(tiles.takePending("a").bVideo);
        QVERIFY(!tiles.takePending("a").bAudio);
        QVERIFY(tiles.takePending("b").bAudio);
        QVERIFY(!tiles.takePending("c").bVideo);
        tiles.forgetPending();
        QVERIFY(!tiles.takePending("a").bVideo);
        QVERIFY(!tiles.takePending("b").bAudio);
    }

    // Names come and go one at a time; the count shown is one at least.
    void attendeeNames()
    {
        RoomTiles tiles;
        QCOMPARE(tiles.shownAttendeeCount(), 1);
        tiles.setAttendeeNames({QStringLiteral("甲"), QStringLiteral("乙")});
        tiles.attendeeJoined(QStringLiteral("乙"));
        QCOMPARE(tiles.shownAttendeeCount(), 3);
        tiles.attendeeLeft(QStringLiteral("乙"));
        QCOMPARE(tiles.attendeeNames(), (QStringList{QStringLiteral("甲"), QStringLiteral("乙")}));
        tiles.attendeeLeft(QStringLiteral("丙"));
        QCOMPARE(tiles.shownAttendeeCount(), 2);
    }

    // Joins and leaves (+name, -name) after a first list: the names shown
    // are the list's in arrival order, each leave taking the earliest of
    // its name, as a plain list of names would have them.
    void attendeeNamesFollowJoinsAndLeaves_data()
    {
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("join then leave") << QStringList{"甲"} << QStringList{"+乙", "-甲"};
        QTest::newRow("same name twice, earliest goes")
            << QStringList{"乙", "甲"} << QStringList{"+乙", "-乙", "+丙"};
        QTest::newRow("leave of an unknown name") << QStringList{"甲", "乙"} << QStringList{"-丙", "+丙", "-丁"};
        QTest::newRow("everyone leaves, then comes back")
            << QStringList{"甲", "乙", "甲"} << QStringList{"-甲", "-乙", "-甲", "-甲", "+乙", "+甲", "+乙"};
        QTest::newRow("names left and joined between equal ones")
            << QStringList{"甲", "乙", "甲", "丙", "甲"} << QStringList{"-甲", "+甲", "-丙", "-甲", "+丙", "-甲"};
        QTest::newRow("a new first list replaces the old")
            << QStringList{"甲", "乙"} << QStringList{"=乙,丙,乙", "-乙", "+甲"};
        QTest::newRow("empty names") << QStringList{"", "甲"} << QStringList{"+", "-", "-", "-"};
    }
    void attendeeNamesFollowJoinsAndLeaves()
    {
        QFETCH(QStringList, first);
        QFETCH(QStringList, steps);
        RoomTiles tiles;
        tiles.setAttendeeNames(first);
        QStringList expected = first;
        for (const QString& step : steps) {
            const QString name = step.mid(1);
            if (step.startsWith(QLatin1Char('+'))) {
                tiles.attendeeJoined(name);
                expected << name;
            } else if (step.startsWith(QLatin1Char('-'))) {
                tiles.attendeeLeft(name);
                expected.removeOne(name);
            } else {
                expected = name.split(QLatin1Char(','));
                tiles.setAttendeeNames(expected);
            }
            QCOMPARE(tiles.attendeeNames(), expected);
            QCOMPARE(tiles.shownAttendeeCount(), qMax(1, expected.size()));
        }
    }
};

ZEL_TEST_MAIN(TstRoomTiles)
#include "tst_roomtiles.moc"
