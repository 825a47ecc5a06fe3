// The room's way out as plain state: a leave with its end code, the media
// room's report, a move into a breakout group, the watchdog and a program end
// that waits for the leave.
#include "TestSupport.h"

#include "MeetingRoom/Session/RoomLeaving.h"

#include "ZelMeetingTypes.h"

#include <QSignalSpy>

namespace {

// The steps a test runs before the decision it checks.
enum Step { Leave, LeaveAgain, SwitchGroup, MediaRoomLeft };

void run(RoomLeaving& leaving, const QList<int>& steps, stMsgContent* record)
{
    for (int step : steps) {
        switch (Step(step)) {
        case Leave:
            leaving.begin(1);
            break;
        case LeaveAgain:
            leaving.begin(2);
            break;
        case SwitchGroup: {
            stMsgContent* older = nullptr;
            leaving.beginGroupSwitch(record, &older);
            break;
        }
        case MediaRoomLeft:
            leaving.mediaRoomLeft();
            break;
        }
    }
}

} // namespace

Q_DECLARE_METATYPE(RoomLeaving::MediaRoomLeft)
Q_DECLARE_METATYPE(RoomLeaving::QuitStep)

class TstRoomLeaving : public QObject {
    Q_OBJECT

private slots:
    // The end code reported is the last one given before the exit finished.
    void endCodeIsTheLastBeforeTheExitFinished_data()
    {
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<int>("code");
        QTest::newRow("one leave") << QList<int>{Leave} << 1;
        QTest::newRow("a second before the report") << QList<int>{Leave, LeaveAgain} << 2;
        QTest::newRow("a second after the report") << QList<int>{Leave, MediaRoomLeft, LeaveAgain} << 1;
    }
    void endCodeIsTheLastBeforeTheExitFinished()
    {
        QFETCH(QList<int>, steps);
        QFETCH(int, code);
        RoomLeaving leaving;
        stMsgContent record;
        run(leaving, steps, &record);
        QVERIFY(leaving.isExiting());
        QCOMPARE(leaving.endCode(), code);
    }

    void onlyTheFirstLeaveStarts()
    {
        RoomLeaving leaving;
        QVERIFY(leaving.begin(7));
        QVERIFY(!leaving.begin(8));
        QVERIFY(leaving.isExiting());
    }

    // What the library's report that the media room was left means.
    void mediaRoomReport_data()
    {
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<bool>("unexpected");
        QTest::addColumn<bool>("endsGroupSwitch");
        QTest::addColumn<RoomLeaving::MediaRoomLeft>("step");
        using M = RoomLeaving::MediaRoomLeft;
        QTest::newRow("not leaving") << QList<int>{} << true << false << M::FinishExit;
        QTest::newRow("leaving") << QList<int>{Leave} << false << false << M::FinishExit;
        QTest::newRow("leaving, reported before") << QList<int>{Leave, MediaRoomLeft} << false << false
                                                   << M::AlreadyFinished;
        QTest::newRow("moving to a group") << QList<int>{SwitchGroup} << false << true << M::FinishGroupSwitch;
        QTest::newRow("group move, reported before") << QList<int>{SwitchGroup, MediaRoomLeft} << false << false
                                                      << M::AlreadyFinished;
        // A leave during a move ends the move: the report finishes the leave.
        QTest::newRow("leaving during a group move") << QList<int>{SwitchGroup, Leave} << false << false
                                                      << M::FinishExit;
        QTest::newRow("a group move after the leave is refused") << QList<int>{Leave, SwitchGroup} << false << false
                                                                 << M::FinishExit;
    }
    void mediaRoomReport()
    {
        QFETCH(QList<int>, steps);
        QFETCH(bool, unexpected);
        QFETCH(bool, endsGroupSwitch);
        QFETCH(RoomLeaving::MediaRoomLeft, step);
        RoomLeaving leaving;
        stMsgContent record;
        run(leaving, steps, &record);
        QCOMPARE(leaving.isUnexpectedMediaRoomLoss(), unexpected);
        QCOMPARE(leaving.reportEndsGroupSwitch(), endsGroupSwitch);
        QCOMPARE(leaving.mediaRoomLeft(), step);
        // Whatever it was, a second report changes nothing.
        QCOMPARE(leaving.mediaRoomLeft(), RoomLeaving::MediaRoomLeft::AlreadyFinished);
        QVERIFY(!leaving.watchdogFinishes());
        QVERIFY(!leaving.isSwitchingGroup());
    }

    // A newer group wins, the older record goes back to the caller once;
    // the same record again is no older one.
    void groupRecordIsHeldOnce()
    {
        RoomLeaving leaving;
        stMsgContent first, second;
        stMsgContent* older = &second;
        QVERIFY(leaving.beginGroupSwitch(&first, &older));
        QCOMPARE(older, nullptr);
        QVERIFY(leaving.beginGroupSwitch(&first, &older));
        QCOMPARE(older, nullptr);
        QVERIFY(leaving.beginGroupSwitch(&second, &older));
        QCOMPARE(older, &first);
        QCOMPARE(leaving.takeGroupRecord(), &second);
        QCOMPARE(leaving.takeGroupRecord(), nullptr);
    }

    void noGroupMoveWhileLeaving()
    {
        RoomLeaving leaving;
        leaving.begin(1);
        stMsgContent record;
        stMsgContent* older = &record;
        QVERIFY(!leaving.beginGroupSwitch(&record, &older));
        QCOMPARE(older, nullptr);
        QCOMPARE(leaving.takeGroupRecord(), nullptr);
        QVERIFY(!leaving.isSwitchingGroup());
    }

    // The window closed by the system: the program ends now, after the
    // running leave, or after a leave it starts; asked once.
    void quitWaitsForTheLeave_data()
    {
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<RoomLeaving::QuitStep>("quit");
        using Q = RoomLeaving::QuitStep;
        QTest::newRow("in the meeting") << QList<int>{} << Q::LeaveFirst;
        QTest::newRow("leaving") << QList<int>{Leave} << Q::QuitAfterExit;
        QTest::newRow("left") << QList<int>{Leave, MediaRoomLeft} << Q::QuitNow;
        QTest::newRow("moving to a group") << QList<int>{SwitchGroup} << Q::LeaveFirst;
    }
    void quitWaitsForTheLeave()
    {
        QFETCH(QList<int>, steps);
        QFETCH(RoomLeaving::QuitStep, quit);
        RoomLeaving leaving;
        stMsgContent record;
        run(leaving, steps, &record);
        QCOMPARE(leaving.requestQuit(), quit);
        QVERIFY(leaving.isQuitAfterLeaving());
        QCOMPARE(leaving.requestQuit(), RoomLeaving::QuitStep::AlreadyQuitting);
    }

    void returnToMainOnceUntilRejoined()
    {
        RoomLeaving leaving;
        QVERIFY(leaving.beginReturnToMain());
        QVERIFY(!leaving.beginReturnToMain());
        leaving.rejoined();
        QVERIFY(leaving.beginReturnToMain());
    }

    // The watchdog fires once; the report stops it.
    void watchdogFiresOnceUnlessReported_data()
    {
        QTest::addColumn<bool>("reported");
        QTest::newRow("no report") << false;
        QTest::newRow("reported") << true;
    }
    void watchdogFiresOnceUnlessReported()
    {
        QFETCH(bool, reported);
        RoomLeaving leaving;
        QSignalSpy fired(&leaving, &RoomLeaving::watchdogFired);
        leaving.begin(1);
        leaving.startWatchdog(10);
        QVERIFY(leaving.isWatchdogActive());
        if (reported) {
            leaving.mediaRoomLeft();
            QVERIFY(!leaving.isWatchdogActive());
            QTest::qWait(50);
            QCOMPARE(fired.count(), 0);
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(fired.count(), 1, TestWaits::kHangMs);
        QVERIFY(!leaving.isWatchdogActive());
        QVERIFY(leaving.watchdogFinishes());
    }
};

ZEL_TEST_MAIN(TstRoomLeaving)
#include "tst_roomleaving.moc"
