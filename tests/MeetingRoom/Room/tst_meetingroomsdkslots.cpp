// The room's reactions to the library's signal object: the end of the meeting
// or of a breakout group (delivered blocking from the library's thread), the
// password change, the group switch, and signals that come late, twice or
// without their record.
#include "RoomFixture.h"

#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Breakout/GroupDiscussLoading.h"
#include "MeetingRoom/Attendees/MeetingRoomCheckInDialog.h"
#include "MeetingRoom/Shell/MeetingRoomScreenTag.h"
#include "MeetingRoom/Settings/VideoSettingPopWindow.h"

#include "Dialog/DlgLumoMsgBox.h"

#include <QApplication>
#include <QSignalSpy>

using namespace ControllerTest;

// The tests share one shape: join a room, send something through ZelSim to the library's signal
// object, let ZelSim::settle() bring it through, then check the room, the hub or the journal of
// library calls. Steps that go on after settle() are awaited with the QTRY macros.
class TstMeetingRoomSdkSlots : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;
    RoomTest::RoomFixture m_room;

    // The camera and microphone open as the room enters the media room,
    // on a short timer of its own: the whole opening is awaited.
    [[nodiscard]] bool joinRoom()
    {
        // The journal keeps the calls made while joining, so a test that counts from zero has to
        // clear it after joinRoom().
        RoomTest::Join how;
        how.clearJournal = false;
        return m_room.join(how);
    }
    // The tip is a window of its own, so it is searched among the top-level widgets; one that
    // exists but is hidden does not count.
    static bool tipShown()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<DlgLumoMsgBox*>(w) && w->isVisible())
                return true;
        return false;
    }
    // The same signal reports the end of a meeting and of a group. The tests make it a group's end
    // by changing the current meeting id in CGlobal beforehand.
    static void endSignal()
    {
        ZelSim::emitSignal([](SDKSignal* sdk) { emit sdk->sigMeetingNotStartOrEnd(false); });
    }

private slots:
    void initTestCase() { m_run.begin(); }
    void cleanupTestCase() { m_run.end(); }
    // Qt runs this after every test and data row, failed ones too, so the next join starts from a
    // closed room.
    void cleanup()
    {
        hideBox();
        QVERIFY(m_room.close());
    }

    // The library's thread waits for the room, which asks the library again
    // while it leaves: nothing may be locked across the emission.
    void meetingEndDeliveredBlockingLeavesOnce()
    {
        QVERIFY(joinRoom());
        // Created after the join, so the spy counts only what the end signals cause.
        QSignalSpy shown(&QGlobalData::Instance(), &QGlobalData::sigShowMainWidget);
        endSignal();
        // The second report meets a room that is already leaving; the count of 1 below proves that
        // it does not show the main window again.
        endSignal();
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(!room());
        QCOMPARE(shown.count(), 1);
        QCOMPARE(shown.at(0).at(0).toInt(), 65567);
        QCOMPARE(shown.at(0).at(1).toString(), QStringLiteral("会议已经结束"));
    }

    void groupEndReturnsToTheMainMeetingOnce()
    {
        QVERIFY(joinRoom());
        // Read before the id is overwritten, because both expected ids of the return call are
        // built from it.
        const QString mainId = QString::fromStdString(CGlobal::Instance().m_strCurMeetingID);
        QVERIFY(!mainId.isEmpty());
        // From here the room counts as being in a group, which turns the same end signal into a
        // return instead of a leave.
        CGlobal::Instance().m_strCurMeetingID = "group-meeting-1";
        CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
        QVERIFY(local);
        // The states are taken before the signal, since the return call has to carry what the user
        // had in the group.
        const bool camera = local->IsOpenCamera();
        const bool mic = local->IsOpenMic();
        QSignalSpy shown(&QGlobalData::Instance(), &QGlobalData::sigShowMainWidget);
        ZelSim::clearJournal();
        endSignal();
        endSignal();   // a doubled report returns once
        QVERIFY(ZelSim::settle());
        ZEL_COMPARE_CALLS("CZelSignalHelper::ReturnMasterPlace", 1);
        const QVariantList args = lastArgs(QStringLiteral("CZelSignalHelper::ReturnMasterPlace"));
        QCOMPARE(args.value(0).toString(), mainId);
        QCOMPARE(args.value(1).toString(), QStringLiteral("g-") + mainId);
        // The devices are passed as state plus one: a closed camera gives 0 + 1 = 1, an open one 1
        // + 1 = 2. The microphone follows the same rule.
        QCOMPARE(args.value(3).toInt(), int(camera) + 1);
        QCOMPARE(args.value(4).toInt(), int(mic) + 1);
        QVERIFY(CZelSignalHelper::GetInstance()->TakeGroupSwitchFlag());
        QVERIFY(CGlobalSubtitleData::bCheckLangChange);
        // Unlike the end of the meeting, the group's end keeps the room and leaves the main window
        // alone.
        QVERIFY(room());
        QCOMPARE(shown.count(), 0);
    }

    void passwordChangeIsLoggedMasked()
    {
        QVERIFY(joinRoom());
        LogCapture log;
        QVERIFY(ZelSim::changeMeetingPassword("738291"));
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(room()->m_qstrMeetingPwd, QStringLiteral("738291"));
        // This line has to be there first; with an empty log the loop below would pass without
        // checking anything.
        QVERIFY(log.contains(QStringLiteral("[APP]sigChangeMeetingPwd,")));
        for (const QString& line : log.lines())
            QVERIFY2(!line.contains(QStringLiteral("738291")), qPrintable(line));
    }

    void groupSwitchRejoinsWithTheNewestRecord()
    {
        QVERIFY(joinRoom());
        ZelSim::clearJournal();
        // The media room answers the first exit late: the second group wins.
        ZelSim::setDelay(QStringLiteral("CZelRTCHelper::ExitMeeting"), 300);
        // The second request arrives while the exit for the first is still held back by the delay.
        // Both ask for an exit, hence two calls, but only the newest record decides the topic.
        ZelSim::exitRtcBeforeJoinGroup("grp-1", "第一组");
        ZelSim::exitRtcBeforeJoinGroup("grp-2", "第二组");
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(!room()->isExitingRtcForJoinGroup());
        // The count drops to 0 only when the overtaken record is released as well as the one that
        // was used.
        QTRY_COMPARE(ZelSim::liveRecords(), 0);
        QCOMPARE(room()->meetingTopic(), QStringLiteral("第二组"));
        // Leaving the media room for a group is kept apart from leaving the meeting.
        QVERIFY(!room()->isExiting());
        ZEL_COMPARE_CALLS("CZelRTCHelper::ExitMeeting", 2);
    }

    void signalsForALeavingRoomChangeNothing()
    {
        QVERIFY(joinRoom());
        // Without an answer to the exit the leave cannot finish, which keeps the room in the
        // leaving state for the signals below.
        ZelSim::setSilent(QStringLiteral("CZelRTCHelper::ExitMeeting"));
        const LeaveHeldOpen held;
        QSignalSpy shown(&QGlobalData::Instance(), &QGlobalData::sigShowMainWidget);
        room()->on_ExitMeeting(65561);
        // Waits until the leave has asked for its exit, so that clearing the journal removes that
        // call and the 0 below counts only further ones.
        QTRY_COMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::ExitMeeting")), 1);
        ZelSim::clearJournal();
        // With a group id set, the end signal would ask for the return to the main meeting if the
        // room were not leaving.
        CGlobal::Instance().m_strCurMeetingID = "group-meeting-1";
        endSignal();
        ZelSim::exitRtcBeforeJoinGroup("grp-1", "第一组");
        QVERIFY(ZelSim::settle());
        // The group's record is released although the switch is not carried out.
        QTRY_COMPARE(ZelSim::liveRecords(), 0);
        // The single showing belongs to on_ExitMeeting; the end signal adds none.
        QCOMPARE(shown.count(), 1);
        ZEL_COMPARE_CALLS("CZelSignalHelper::ReturnMasterPlace", 0);
        ZEL_COMPARE_CALLS("CZelRTCHelper::ExitMeeting", 0);
        QVERIFY(room());   // still leaving: the test's close ends it
    }

    void nullRecordsAreLoggedAndIgnored_data()
    {
        // The first column picks the signal to emit with a null record, the second is the text its
        // log line must contain.
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QString>("logged");
        QTest::newRow("camera presence") << QStringLiteral("camera") << QStringLiteral("without a customer record");
        QTest::newRow("microphone presence") << QStringLiteral("mic") << QStringLiteral("without a customer record");
        QTest::newRow("group record") << QStringLiteral("group") << QStringLiteral("without a group meeting record");
    }
    void nullRecordsAreLoggedAndIgnored()
    {
        QFETCH(QString, signal);
        QFETCH(QString, logged);
        QVERIFY(joinRoom());
        LogCapture log;
        ZelSim::clearJournal();
        ZelSim::emitSignal([signal](SDKSignal* sdk) {
            if (signal == QLatin1String("camera"))
                emit sdk->sigHasCameraBroadcast(true, nullptr);
            else if (signal == QLatin1String("mic"))
                emit sdk->sigHasMicBroadcast(true, nullptr);
            else
                emit sdk->sigExitRTCBeforeJoinGroup(nullptr);
        });
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(log.contains(logged));
        QVERIFY(room());
        // A null group record must not put the room into the exit for a group, which would wait
        // for a join that has no data.
        QVERIFY(!room()->isExitingRtcForJoinGroup());
        ZEL_COMPARE_CALLS("CZelRTCHelper::ExitMeeting", 0);
    }

    void weakNetworkLevel_data()
    {
        // Levels 0 to 5 are stored as they come in the rows tried; 6 and -2 lie outside and are
        // stored as 0.
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("stored");
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("5") << 5 << 5;
        QTest::newRow("6") << 6 << 0;
        QTest::newRow("-2") << -2 << 0;
    }
    void weakNetworkLevel()
    {
        QFETCH(int, level);
        QFETCH(int, stored);
        QVERIFY(joinRoom());
        const QString userId = QStringLiteral("weak-net-user");
        auto* local = new CVideoCtrl;   // the hub owns it
        QVERIFY(QGlobalData::Instance().AddVideoCtrl(userId.toStdString(), local));
        QVERIFY(local);
        // No row expects 3, so even an expected 0 proves that the signal wrote the level.
        local->SetNetWeak(3, false);
        ZelSim::emitSignal([userId, level](SDKSignal* sdk) { emit sdk->sigRTCUserWeakNetwork(userId, 1, 0, level); });
        // The hub has no record for this id, so the report has to pass without one.
        ZelSim::emitSignal([level](SDKSignal* sdk) { emit sdk->sigRTCUserWeakNetwork(QStringLiteral("nobody"), 1, 0, level); });
        QVERIFY(ZelSim::settle());
        QCOMPARE(local->GetNetLevel(), stored);
    }

    void checkInSignalShowsTheTag()
    {
        QVERIFY(joinRoom());
        QVERIFY(room()->GetScreenTagPtr());
        QVERIFY(!room()->GetScreenTagPtr()->isVisible());
        ZelSim::emitSignal([](SDKSignal* sdk) { emit sdk->sigLaunchSignIn(QStringLiteral("{}")); });
        QVERIFY(ZelSim::settle());
        QVERIFY(room()->GetScreenTagPtr()->isVisible());
    }

    void checkInTagClick_data()
    {
        // Three outcomes of a click: before the check-in the prompt, after it the dialog for a
        // host, and nothing for an attendee.
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("host");
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<bool>("prompt");
        QTest::newRow("not checked in") << false << true << false << true;
        QTest::newRow("host checked in") << true << true << true << false;
        QTest::newRow("attendee checked in") << true << false << false << false;
    }
    void checkInTagClick()
    {
        QFETCH(bool, signedIn);
        QFETCH(bool, host);
        QFETCH(bool, dialog);
        QFETCH(bool, prompt);
        QVERIFY(joinRoom());
        QGlobalData& hub = QGlobalData::Instance();
        stMsgContent rec;
        rec.meeting_topic = "产品周会";
        FullCustomerInfo c;
        c.role = host ? 1 : 3;
        rec.customers.push_back(c);
        room()->ReJoinMeeting(&rec);
        // The tag asks for the role the user has now: a host makes them one.
        if (host) {
            // The role change reaches the room as a signal, so the test waits until the local
            // record holds role 2 before it clicks.
            QVERIFY(ZelSim::hostActsOnLocal(2068));
            QVERIFY(ZelSim::settle());
            QTRY_COMPARE(hub.GetLocalVideoCtrlPtr()->GetRole(), 2);
        }
        // A rejoin starts the check-in state afresh; the check-in comes after it.
        hub.m_bSignedIn = signedIn;
        hub.m_strAStartSignInUserID = "someone-else";
        QTest::mouseClick(room()->GetScreenTagPtr(), Qt::LeftButton);
        // The pointer is tested first because the dialog may never have been created; in that case
        // the left side is false, as two of the rows expect.
        QCOMPARE(MeetingRoomCheckInDialog::s_pInst != nullptr && MeetingRoomCheckInDialog::s_pInst->isVisible(), dialog);
        QCOMPARE(tipShown(), prompt);
        DlgLumoMsgBox::EdnDlgCheckInTip();
        hub.m_bSignedIn = false;
    }

    void teardownClearsTheSharedWindows()
    {
        QVERIFY(joinRoom());
        // The window has to exist before the exit, otherwise the null check at the end would prove
        // nothing.
        QVERIFY(VideoSettingPopWindow::s_pInst);
        emit QGlobalData::Instance().sigExitMeeting();
        QTRY_VERIFY(!room());
        QVERIFY(!VideoSettingPopWindow::s_pInst);
        QVERIFY(!MeetingRoomCheckInDialog::s_pInst);
    }
};

ZEL_TEST_MAIN(TstMeetingRoomSdkSlots)
#include "tst_meetingroomsdkslots.moc"
