// What leaving the media room winds down: the screen module's tiles go, the
// live subtitles are off for the next meeting, the library's report of the
// media room left (2084) ends a meeting that lost its media room, and a
// local share ends before a move into a breakout group, whose panel stays
// above a shared desktop.
#include "RoomFixture.h"
#include "SharePickerDriver.h"

#include "CGlobal.h"
#include "MeetingRoom/Share/DlgSelectShareSource.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussionIn.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "ShareManager.h"
#include "ZelMeetingMsg.h"

#include <QPointer>
#include <QScopedValueRollback>
#include <QSignalSpy>

using namespace ControllerTest;

class TstRoomExitSteps : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;

    RoomTest::RoomFixture m_room;

    MeetingRoomDialog* joinRoom() { return m_room.join() ? m_room.room() : nullptr; }

    // The user shares the first screen the room's picker offers.
    static void shareScreen(MeetingRoomDialog* r)
    {
        DlgSelectShareSource* picker = r->GetSelectShareSourcePtr();
        QVERIFY(SharePickerDriver::choose(picker, SharePickerDriver::Kind::Display));
        QVERIFY(ZelSim::settle());
        QVERIFY(QGlobalData::Instance().IsSelfShare());
    }

private slots:
    void initTestCase() { m_run.begin(); }
    void cleanupTestCase() { m_run.end(); }
    void cleanup()
    {
        CGlobal::Instance().m_bShowLiveSubtitle = false;
        ShareManager::GetInstance()->SetShareStatus(0);
        QGlobalData::Instance().SetMySelfShare(false);
        hideBox();
        QVERIFY(m_room.close());
    }

    void leavingRemovesTheTilesAndSwitchesSubtitlesOff()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        size_t tiles = 0;
        {
            QMutexLocker lock(&QtVideoHelper::s_mutexPlay);
            tiles = QtVideoHelper::s_mapPlay.size();
        }
        QVERIFY(tiles >= 3);
        CGlobal::Instance().m_bShowLiveSubtitle = true;
        QSignalSpy exited(&QGlobalData::Instance(), &QGlobalData::sigExitMeetingRoom);
        r->on_ExitMeeting(MEETING_END_LEAVE);
        QTRY_COMPARE(exited.count(), 1);
        QCOMPARE(size_t(ZelSim::callCount(QStringLiteral("ZELScreen_DelPerson"))), tiles);
        QVERIFY(!CGlobal::Instance().m_bShowLiveSubtitle);
    }

    // The hidden room ignores the library's report that the media room was
    // left; the leave's watchdog finishes the exit.
    void leaveFinishesOnItsWatchdog()
    {
        const QScopedValueRollback<int> watchdog(MeetingRoomDialog::s_iRtcExitWatchdogMs, 1500);
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        const QPointer<MeetingRoomDialog> room(r);
        QSignalSpy exited(&QGlobalData::Instance(), &QGlobalData::sigExitMeetingRoom);
        r->on_ExitMeeting(MEETING_END_LEAVE);
        QTRY_COMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::ExitMeeting")), 1);
        QVERIFY(ZelSim::settle());
        QCOMPARE(exited.count(), 0);
        QVERIFY(room);
        QVERIFY(!room->isVisible());
        QTRY_COMPARE(exited.count(), 1);
        QCOMPARE(exited.at(0).at(0).toInt(), int(MEETING_END_LEAVE));
    }

    void mediaRoomLostOutsideALeaveEndsTheMeeting()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        QSignalSpy shown(&QGlobalData::Instance(), &QGlobalData::sigShowMainWidget);
        QSignalSpy exited(&QGlobalData::Instance(), &QGlobalData::sigExitMeetingRoom);
        // The exit may finish, and the controller delete the room, before the check.
        const QPointer<MeetingRoomDialog> room(r);
        ZelSim::post(WM_RTC_EXIT_ROOM, 0, 0);
        QTRY_COMPARE(shown.count(), 1);
        QCOMPARE(shown.at(0).at(0).toInt(), int(MEETING_END_NETWORK));
        ZEL_COMPARE_CALLS("CZelSignalHelper::LeaveMeetingReq", 1);
        QVERIFY(!room || !room->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(exited.count(), 1, 60000);
        QCOMPARE(exited.at(0).at(0).toInt(), int(MEETING_END_NETWORK));
    }

    void breakoutPanelStaysAboveASharedDesktop()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        MeetingRoomGroupDiscussionIn* panel = r->GetGroupDiscussionInPtr();
        QVERIFY(panel);
        shareScreen(r);
        QVERIFY(ShareManager::GetInstance()->IsShareSameToDesktop());
        ZelSim::post(WM_DISCUSS_GROUPS_SET_UP, 0, 0);
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(panel->isVisible());
        QVERIFY(panel->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        panel->hide();
    }

    void localShareEndsBeforeABreakoutMove()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        shareScreen(r);
        ZelSim::clearJournal();
        ZelSim::setSilent(QStringLiteral("CZelRTCHelper::ExitMeeting"));
        const LeaveHeldOpen held;
        ZelSim::exitRtcBeforeJoinGroup("grp-1", "第一组");
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(r->isExitingRtcForJoinGroup());
        ZEL_COMPARE_CALLS("CZelRTCHelper::StopDisplayShare", 1);
        QVERIFY(!QGlobalData::Instance().IsSelfShare());
        QVERIFY(!r->form()->toolbarWidget->isShareOn());
    }
};

ZEL_TEST_MAIN(TstRoomExitSteps)
#include "tst_roomexitsteps.moc"
