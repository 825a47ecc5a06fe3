// The room's title bar: the number label, the duration, the network level
// and its polls, the maximise toggle and its relays.
#include "RoomFixture.h"

#include "Component/LoadingWgt.h"
#include "Component/WidgetMacTitle.h"
#include "MeetingRoom/Settings/PopNetInfoDlg.h"
#include "MeetingRoom/Session/MeetingTitleSource.h"
#include "MeetingRoom/Shell/WindowTitleWidget.h"

#include <QAccessible>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

using namespace ControllerTest;

namespace {
// The meeting as the title bar reads it, without the library.
class FixedTitleSource : public MeetingTitleSource {
public:
    // The group flag is fixed for the life of the object, so a test row picks its kind of meeting
    // once, when it makes the source.
    explicit FixedTitleSource(bool bGroup) : m_bGroup(bGroup) {}
    // This theme differs from the 产品周会 that numberLabel() expects in a joined room, so the text
    // alone tells which source the bar has read.
    QString meetingTheme() const override { return QStringLiteral("季度复盘"); }
    bool inGroupDiscussion() const override { return m_bGroup; }

private:
    bool m_bGroup;
};

// The dots a screen reader finds shown in the strip, by the names it reads.
QStringList shownDotNames(QWidget* strip)
{
    QStringList names;
    // The interface belongs to Qt's accessibility cache and is not deleted here. It can be null,
    // in which case the loop never runs and the list comes back empty.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(strip);
    for (int i = 0; iface && i < iface->childCount(); ++i) {
        QAccessibleInterface* dot = iface->child(i);
        // Children that are not buttons, or that are not shown, are passed over. The names keep
        // the order of the children, which the callers compare as well.
        if (dot->role() == QAccessible::Button && !dot->state().invisible)
            names << dot->text(QAccessible::Name);
    }
    return names;
}
} // namespace

// The tests work on one of two subjects: the title bar of a joined room, got from joinedTitle(),
// or a bare widget made on the spot after freshState(). Both read process-wide values such as the
// start type and the sync tick, so every test sets what it needs and cleanup() or the test itself
// puts it back.
class TstWindowTitleWidget : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;

    // Declared after m_run, so it is destroyed before it. The title bars that joinedTitle() hands
    // out belong to this room and must not be deleted by a test.
    RoomTest::RoomFixture m_room;

    // Returns null when the join fails, and each caller checks this with QVERIFY. The check cannot
    // sit in here, because QVERIFY leaves with a plain return and this function has a value to
    // give back.
    WindowTitleWidget* joinedTitle()
    {
        if (!m_room.join(RoomTest::Join().settledOnly()))
            return nullptr;
        // The time of the last poll is shared by the whole class, and polls close together are
        // dropped. Without the reset, a poll made just before could swallow the first one of the
        // test.
        WindowTitleWidget::ResetNetStatusTime();
        ZelSim::clearJournal();
        return room()->GetMeetingRoomTitlePtr();
    }

private slots:
    void initTestCase() { m_run.begin(); }
    void cleanupTestCase() { m_run.end(); }
    // Runs after every data row, also after a failed one. A tick of -1 stands for no sync yet, so
    // the next test does not go on counting from this one's clock.
    void cleanup()
    {
        CGlobal::m_startType = 0;
        QGlobalData::Instance().m_i64SyncTick = -1;
        QGlobalData::Instance().m_i64MeetingElapsed = 0;
    }

    void numberLabel_data()
    {
        QTest::addColumn<int>("startType");
        QTest::addColumn<QString>("expected");
        QTest::newRow("own start") << 0 << QStringLiteral("会议号：100000001");
        QTest::newRow("chat start shows the theme") << 1 << QStringLiteral("产品周会");
    }
    void numberLabel()
    {
        QFETCH(int, startType);
        QFETCH(QString, expected);
        WindowTitleWidget* title = joinedTitle();
        QVERIFY(title);
        // Set only after the join, so the room is entered the same way in both rows and the start
        // type bears on setMeetingNum() alone.
        CGlobal::m_startType = startType;
        title->setMeetingNum(QStringLiteral("100000001"));
        QCOMPARE(title->meetingNumLabel()->text(), expected);
    }

    // On its own the bar shows what its source tells and asks the library nothing.
    void numberAndTickFromTheSource_data()
    {
        QTest::addColumn<int>("startType");
        QTest::addColumn<bool>("group");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("duration");
        QTest::newRow("plain meeting") << 0 << false << QStringLiteral("会议号：100000001") << QStringLiteral("00:00:09");
        // A group drops the 会议号 prefix and shows the countdown: 125 seconds are 2 * 60 + 5, hence
        // 00:02:05.
        QTest::newRow("breakout group") << 0 << true << QStringLiteral("100000001") << QStringLiteral("00:02:05");
        QTest::newRow("chat start") << 1 << false << QStringLiteral("季度复盘") << QStringLiteral("00:00:09");
    }
    void numberAndTickFromTheSource()
    {
        QFETCH(int, startType);
        QFETCH(bool, group);
        QFETCH(QString, number);
        QFETCH(QString, duration);
        WindowTitleWidget title;
        title.setTitleSource(std::make_shared<FixedTitleSource>(group));
        CGlobal& settings = CGlobal::Instance();
        // Set in all rows, not only for the group. The other two expect 00:00:09 from the 9000 ms
        // below, which shows that the countdown is ignored outside a group.
        settings.m_iDiscussRemainSeconds = 125;
        QGlobalData::Instance().m_i64SyncTick = -1;   // counting starts at this tick
        QGlobalData::Instance().m_i64MeetingElapsed = 9000;
        // Cleared after the widget is built and given its source, so the check at the end covers
        // just setMeetingNum() and slotTimeout().
        ZelSim::clearJournal();
        CGlobal::m_startType = startType;
        title.setMeetingNum(QStringLiteral("100000001"));
        title.slotTimeout();
        QCOMPARE(title.meetingNumLabel()->text(), number);
        QCOMPARE(title.durationLabel()->text(), duration);
        QVERIFY(ZelSim::journal().isEmpty());
        // cleanup() does not touch this value, so it goes back here to -1, which means that no
        // countdown runs.
        settings.m_iDiscussRemainSeconds = -1;
    }

    void duration_data()
    {
        QTest::addColumn<qint64>("offsetMs");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first tick") << qint64(0) << QStringLiteral("00:00:00");
        // 3723000 ms are 3723 seconds: 1 * 3600 + 2 * 60 + 3.
        QTest::newRow("after a sync") << qint64(3723000) << QStringLiteral("01:02:03");
        // 360000000 ms are 360000 seconds, or 100 hours. The hours neither wrap at 24 nor stop at
        // two digits.
        QTest::newRow("a hundred hours") << qint64(360000000) << QStringLiteral("100:00:00");
    }
    void duration()
    {
        QFETCH(qint64, offsetMs);
        QFETCH(QString, expected);
        WindowTitleWidget* title = joinedTitle();
        QVERIFY(title);
        QGlobalData& hub = QGlobalData::Instance();
        hub.m_i64SyncTick = -1;   // no sync yet: counting starts at this tick
        hub.m_i64MeetingElapsed = offsetMs;
        // Counting starts at this very tick, so nothing is added to the offset and the exact text
        // can be compared without waiting.
        title->slotTimeout();
        QVERIFY(hub.m_i64SyncTick >= 0);
        QCOMPARE(title->durationLabel()->text(), expected);
        // isHidden() asks whether the label itself was hidden, whatever the state of the windows
        // around it.
        QVERIFY(!title->durationLabel()->isHidden());
    }

    // The clock counts from the meeting's start: a new meeting and a room
    // entered for the first time both begin at zero, as the user sees it.
    void durationFromTheMeetingsStart_data()
    {
        QTest::addColumn<bool>("startNew");
        QTest::newRow("new meeting") << true;
        QTest::newRow("room entered") << false;
    }
    void durationFromTheMeetingsStart()
    {
        QFETCH(bool, startNew);
        // joinedTitle() is not used here, because it clears up after a join of its own, and the
        // way into the meeting is what this test is about.
        freshState("demo", true);
        if (startNew)
            controller()->StartMeeting(QStringLiteral("小明"), QString(), 0, nullptr, false, false);
        else
            QCOMPARE(controller()->JoinMeeting(QStringLiteral("小明"), QStringLiteral("100000001"), true, true, nullptr),
                     0);
        QVERIFY(ZelSim::settle());
        // The room may appear a little later than the call that opens it, so it is waited for
        // before anything below dereferences it.
        QTRY_VERIFY(room());
        QVERIFY(ZelSim::settle());
        QVERIFY(QGlobalData::Instance().m_i64SyncTick >= 0);   // the service's clock arrived
        const QLabel* label = room()->GetMeetingRoomTitlePtr()->durationLabel();
        // Leaving zero proves that the clock runs. The prefix check after it allows up to 59
        // seconds, so a count from any much earlier moment would fail.
        QTRY_VERIFY_WITH_TIMEOUT(label->text() != QLatin1String("00:00:00"), TestWaits::kHangMs);
        QVERIFY2(label->text().startsWith(QLatin1String("00:00:")), qPrintable(label->text()));
    }

    // In a breakout group the label shows the group's time values instead.
    void durationInAGroup_data()
    {
        QTest::addColumn<int>("remain");
        QTest::addColumn<int>("remain2");
        QTest::addColumn<int>("elapsed");
        QTest::addColumn<QString>("expected");   // empty: the label is hidden
        QTest::newRow("discussion running") << 125 << -1 << 0 << QStringLiteral("00:02:05");
        // The first countdown decides as soon as it is not -1: at zero it hides the label, even
        // though the second still has 30 seconds.
        QTest::newRow("discussion at zero") << 0 << 30 << 0 << QString();
        // With the first at -1 the second is shown: 61 seconds give 00:01:01.
        QTest::newRow("second discussion") << -1 << 61 << 0 << QStringLiteral("00:01:01");
        QTest::newRow("second at zero") << -1 << 0 << 0 << QString();
        // Only when both countdowns are -1 does the label count up, from the group's elapsed
        // seconds: 3600 give one hour.
        QTest::newRow("no timed end") << -1 << -1 << 3600 << QStringLiteral("01:00:00");
    }
    void durationInAGroup()
    {
        QFETCH(int, remain);
        QFETCH(int, remain2);
        QFETCH(int, elapsed);
        QFETCH(QString, expected);
        WindowTitleWidget* title = joinedTitle();
        QVERIFY(title);
        // The group has to be set before the tick, since slotTimeout() chooses between the
        // meeting's clock and the group's values when it runs.
        QVERIFY(ZelSim::setLocalGroup("g1"));
        CGlobal& settings = CGlobal::Instance();
        settings.m_iDiscussRemainSeconds = remain;
        settings.m_iDiscussRemainSeconds2 = remain2;
        settings.m_iGroupMeetingSeconds = elapsed;
        title->slotTimeout();
        if (expected.isEmpty()) {
            QVERIFY(title->durationLabel()->isHidden());
        } else {
            QVERIFY(!title->durationLabel()->isHidden());
            QCOMPARE(title->durationLabel()->text(), expected);
        }
        // The group's name stands alone in the number label.
        title->setMeetingNum(QStringLiteral("讨论组一"));
        QCOMPARE(title->meetingNumLabel()->text(), QStringLiteral("讨论组一"));
        QVERIFY(ZelSim::setLocalGroup(""));
        // cleanup() leaves these three alone, so they are set back here for the tests that follow.
        settings.m_iDiscussRemainSeconds = -1;
        settings.m_iDiscussRemainSeconds2 = -1;
        settings.m_iGroupMeetingSeconds = 0;
    }

    void networkLevel_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<bool>("logged");
        // The bar of a joined room starts at level 5. Level 0 keeps that icon and writes no log
        // line.
        QTest::newRow("unknown leaves the icon") << 0 << QStringLiteral(":/Image/signal/NetLevel_5.png") << false;
        QTest::newRow("same level, no log") << 5 << QStringLiteral(":/Image/signal/NetLevel_5.png") << false;
        QTest::newRow("poor") << 1 << QStringLiteral(":/Image/signal/NetLevel_1.png") << true;
        QTest::newRow("fair") << 3 << QStringLiteral(":/Image/signal/NetLevel_3.png") << true;
        // There is no picture for level 6, so the loading icon stands in. It still counts as a
        // change from 5 and is logged.
        QTest::newRow("out of range") << 6 << QStringLiteral(":/Image/signal/NetLevel_Loading.png") << true;
    }
    void networkLevel()
    {
        QFETCH(int, level);
        QFETCH(QString, icon);
        QFETCH(bool, logged);
        WindowTitleWidget* title = joinedTitle();
        QVERIFY(title);
        ZelSim::setNetLevel(level);
        // Created after the join, so log lines written on the way into the room cannot satisfy the
        // check.
        LogCapture log;
        title->UpdateNetStatus();
        QCOMPARE(title->signalIconPath(), icon);
        QCOMPARE(log.contains(QStringLiteral("[APP]UpdateNetStatus, level:")), logged);
        // The level outlives the row, and the rows for 0 and 5 rely on a bar that starts at 5.
        ZelSim::setNetLevel(5);
    }

    void pollsCloserThanATickAskOnce()
    {
        WindowTitleWidget* title = joinedTitle();
        QVERIFY(title);
        // Calls are counted against this base, so only the two polls below matter: the first asks,
        // the second comes too soon.
        const int before = ZelSim::callCount(QStringLiteral("CZelRTCHelper::GetNetLevelStatus"));
        title->UpdateNetStatus();
        title->UpdateNetStatus();
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::GetNetLevelStatus")), before + 1);
    }

    void lostMediaShowsTheSpinner()
    {
        WindowTitleWidget* title = joinedTitle();
        QVERIFY(title);
        room()->m_bRtcConnectionLost = true;
        title->slotSignalTimeout();
        QVERIFY(title->loadingWidget()->isVisible());
        QVERIFY(!title->signalButton()->isVisible());
        // The way back is checked too: the next signal tick must take the spinner away and bring
        // the signal button again.
        room()->m_bRtcConnectionLost = false;
        title->slotSignalTimeout();
        QVERIFY(!title->loadingWidget()->isVisible());
        QVERIFY(title->signalButton()->isVisible());
    }

    void tickWithoutRoomDoesNothing()
    {
        freshState("demo", false);
        WindowTitleWidget title;
        // With the poll time reset, the interval cannot be what holds the call back; it is the
        // absence of a room that does.
        WindowTitleWidget::ResetNetStatusTime();
        const int before = ZelSim::callCount(QStringLiteral("CZelRTCHelper::GetNetLevelStatus"));
        title.slotSignalTimeout();
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::GetNetLevelStatus")), before);
    }

    void maximiseToggle()
    {
        freshState("demo", false);
        WindowTitleWidget title;
        QSignalSpy maximise(&title, &WindowTitleWidget::sigMeetingRoomMaximize);
        QSignalSpy normal(&title, &WindowTitleWidget::sigMeetingRoomNormal);
        QSignalSpy raise(&QGlobalData::Instance(), &QGlobalData::sigReiseMeetingRoom);
        bool flagSeen = false;
        // Reads the flag while the signal is being delivered. m_bMaximized must already be true
        // then, so that a receiver can rely on it.
        connect(&title, &WindowTitleWidget::sigMeetingRoomMaximize, this, [&] { flagSeen = title.m_bMaximized; });
        // Button 2 is the maximise toggle; buttonsAndRelays() covers 0 for close and 1 for
        // minimise.
        title.onClickMacBtn(2, nullptr);
        QVERIFY(flagSeen);
        QCOMPARE(maximise.count(), 1);
        QVERIFY(!title.frame()->styleSheet().contains(QStringLiteral("border-top-left-radius:10px")));
        // A double click on the bar restores.
        QTest::mouseDClick(title.frame(), Qt::LeftButton);
        QCOMPARE(normal.count(), 1);
        // One raise in all for the maximise and the restore together.
        QCOMPARE(raise.count(), 1);
        QVERIFY(!title.m_bMaximized);
        QVERIFY(title.frame()->styleSheet().contains(QStringLiteral("border-top-left-radius:10px")));
        // In the full-screen style a double click does nothing.
        title.setFullScreenStyle();
        QTest::mouseDClick(title.frame(), Qt::LeftButton);
        // Both counts stay at the 1 they had before the full-screen style was set.
        QCOMPARE(maximise.count(), 1);
        QCOMPARE(normal.count(), 1);
    }

    // The painted dots are read by name, the maximise dot as what a press
    // on it does now.
    void dotsReadAsWhatTheyDo()
    {
        freshState("demo", false);
        WindowTitleWidget title;
        // The widget must really be on screen, because shownDotNames() leaves out dots that are
        // invisible.
        title.show();
        QVERIFY(QTest::qWaitForWindowExposed(&title, TestWaits::kHangMs));
        WidgetMacTitle* dots = title.macTitle();
        const QStringList normal{QStringLiteral("关闭"), QStringLiteral("最小化"), QStringLiteral("最大化")};
        QCOMPARE(shownDotNames(dots), normal);
        QTest::mouseClick(dots->maxButton(), Qt::LeftButton);
        QVERIFY(title.m_bMaximized);
        // The names are asked for anew after each press; just the third changes, from 最大化 to 还原.
        QCOMPARE(shownDotNames(dots),
                 (QStringList{QStringLiteral("关闭"), QStringLiteral("最小化"), QStringLiteral("还原")}));
        QTest::mouseClick(dots->maxButton(), Qt::LeftButton);
        QVERIFY(!title.m_bMaximized);
        QCOMPARE(shownDotNames(dots), normal);
    }

    void buttonsAndRelays()
    {
        freshState("demo", false);
        WindowTitleWidget title;
        QSignalSpy minimise(&title, &WindowTitleWidget::sigMeetingRoomMinimize);
        QSignalSpy close(&title, &WindowTitleWidget::sigMeetingClose);
        QSignalSpy qos(&title, &WindowTitleWidget::sigBtnQosMonitorClicked);
        title.onClickMacBtn(1, nullptr);
        title.onClickMacBtn(0, nullptr);
        // An unknown button number is ignored: the counts of exactly one below would show any
        // signal it raised.
        title.onClickMacBtn(7, nullptr);
        // Emitted on the pop-up's behalf, to check that the title bar passes it on as its own
        // signal.
        emit title.netInfoDlg()->sigBtnQosMonitorCliked();
        QCOMPARE(minimise.count(), 1);
        QCOMPARE(close.count(), 1);
        QCOMPARE(qos.count(), 1);
        QVERIFY(!title.netInfoDlg()->isVisible());
        // Only a shown pop-up follows the figures.
        QGlobalData::Instance().m_stQosStatistic.stNet.netType = 0;
        title.updateNetInfoDlg();
        QCOMPARE(title.netInfoDlg()->titleLabel()->text(), QStringLiteral("网络连接正常"));
        // Showing the pop-up brings in the current figures by itself: the text changes with no
        // further updateNetInfoDlg().
        title.netInfoDlg()->showAndAutoHide();
        QCOMPARE(title.netInfoDlg()->titleLabel()->text(), QStringLiteral("网络连接断开"));
        title.netInfoDlg()->hide();
    }

    // Over a full-screen room the bar is given the screen's size, out of any
    // layout: it stays a bar at the top, its texts in it.
    void staysABarGivenTheScreen()
    {
        freshState("demo", false);
        QWidget room;
        room.resize(1920, 1080);
        // Owned by the room widget, which deletes it at the end of the test.
        auto* title = new WindowTitleWidget(&room);
        title->setFullScreenStyle();
        title->setGeometry(0, 0, 1920, 1080);
        room.show();
        // The width is taken as given, but of the 1080 pixels of height the bar keeps only
        // kBarHeight.
        QCOMPARE(title->geometry(), QRect(0, 0, 1920, WindowTitleWidget::kBarHeight));
        QCOMPARE(title->frame()->geometry(), title->rect());
        QVERIFY(title->rect().contains(title->meetingNumLabel()->geometry()));
    }
};

// The class with Q_OBJECT lives in this source file, so its moc output has to be included after
// it, as the next line does.
ZEL_TEST_MAIN(TstWindowTitleWidget)
#include "tst_windowtitlewidget.moc"
