// The meeting-room window: what it is built of, its normal geometry, the
// whiteboard reactions and its teardown; and the
// controller opening it once, or not at all, for odd join answers.
#include "RoomFixture.h"

#include "Component/WidgetMacTitle.h"
#include "MeetingRoom/Attendees/AttendeeWidget.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Shell/MeetingRoomMinDialog.h"
#include "MeetingRoom/Shell/ResizeableWindowWidget.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "MeetingRoom/Shell/WindowTitleWidget.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QScreen>
#include <QFrame>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>

using namespace ControllerTest;

Q_DECLARE_METATYPE(QList<QRect>)

class TstMeetingRoomDialog : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;
    RoomTest::RoomFixture m_room;

    // Joins through the fixture and keeps the call journal, so a test can still read with
    // lastArgs() what was called during the join itself. The result has to be checked: room() is
    // only worth using after a true.
    [[nodiscard]] bool joinRoom(const char* number = "100000001")
    {
        RoomTest::Join how;
        how.number = number;
        how.settledOnly().clearJournal = false;
        return m_room.join(how);
    }

private slots:
    void initTestCase() { m_run.begin(); }
    void cleanupTestCase() { m_run.end(); }
    // Qt Test runs this after each test function and each data row, so a message box raised in one
    // row is not still showing when the next one looks for its own.
    void cleanup() { hideBox(); }

    void joinedRoomShowsItsParts()
    {
        QVERIFY(joinRoom());
        MeetingRoomDialog* r = room();
        Ui::MeetingRoomDialog* ui = r->form();
        QVERIFY(r->isVisible());
        QVERIFY(r->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(r->GetMeetingRoomTitlePtr()->meetingNumLabel()->text(), QStringLiteral("会议号：100000001"));
        QVERIFY(r->GetMinDialogPtr());
        QVERIFY(!r->GetMinDialogPtr()->isVisible());
        QCOMPARE(r->GetMinDialogPtr()->meetingRoom(), r);
        QVERIFY(!ui->frameAttendeeAndChat->isVisible());
        QCOMPARE(ui->frameAttendeeAndChat->minimumWidth(), 319);
        // The two 159-wide buttons take 318 of the frame's 319 minimum width, which leaves one
        // pixel over.
        QCOMPARE(ui->pushButtonAttendee->width(), 159);
        QCOMPARE(ui->pushButtonChat->width(), 159);
        // The toolbar now belongs to the room itself, docked.
        QCOMPARE(ui->toolbarWidget->parentWidget(), r);
        QVERIFY(ui->toolbarWidget->isFullBottomStyle());
        QCOMPARE(ui->stackedWidgetAllAttendee->currentIndex(), 0);
        QVERIFY(ui->pushButtonAllAttendee->isChecked());
        QCOMPARE(ui->searchLineEdit->placeholderText(), QStringLiteral("搜索"));
        // The red dot: a hidden 14 x 14 square in the applications button's corner.
        QCOMPARE(ui->labelDot->parentWidget(), ui->pushButtonApply);
        QCOMPARE(ui->labelDot->geometry(), QRect(67, 0, 14, 14));
        // isHidden() reads the label's own state. !isVisible() would also hold if merely a parent
        // were hidden, and would miss a dot that appears together with its button.
        QVERIFY(ui->labelDot->isHidden());
        // The lists sit in their frames.
        QVERIFY(ui->widgetAttendee->getCenterWidget());
        // Half a second after the join the list's title counts everybody.
        QTRY_COMPARE(ui->widgetAttendee->titleLabel()->text(),
                     QStringLiteral("全部(%1人)").arg(QGlobalData::Instance().GetAttendeeNum()));
        QCOMPARE(ui->widgetMicOn->titleLabel()->text(), QStringLiteral("未静音"));
        // The devices were reported and the clarity setting handed on.
        QCOMPARE(lastArgs(QStringLiteral("CZelSignalHelper::UpdateHasCamera")), QVariantList{true});
        QCOMPARE(lastArgs(QStringLiteral("CZelSignalHelper::UpdateHasMic")), QVariantList{true});
        // These journal entries date from the join, which is why joinRoom() must not clear them.
        // value(0) on an empty argument list yields an invalid QVariant, so a call that never came
        // fails as 0 against 3 instead of asserting.
        QCOMPARE(lastArgs(QStringLiteral("CZelRTCHelper::SetVideoOption")).value(0).toInt(), 3);
    }

    void secondListFollowsTheStart_data()
    {
        QTest::addColumn<int>("startType");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::newRow("own start") << 0 << QStringLiteral("未静音(0人)") << int(AttendeeWidget::OpenMic);
        QTest::newRow("chat start") << 1 << QStringLiteral("未入会(0人)") << int(AttendeeWidget::ZelChatUnJoin);
    }
    // Builds the room directly, without a join, so both lists are empty and the button text counts
    // 0. The start type decides which list sits in the second place and what its button says.
    void secondListFollowsTheStart()
    {
        QFETCH(int, startType);
        QFETCH(QString, text);
        QFETCH(int, kind);
        freshState("demo", false);
        // Set before the constructor and Init() run, because the room picks its second list while
        // it is being built.
        CGlobal::m_startType = startType;
        auto* r = new MeetingRoomDialog(nullptr);
        r->Init(nullptr, false);
        // Put back before the first comparison: a failing QCOMPARE returns from the function at
        // once and would leave the start type changed for later tests.
        CGlobal::m_startType = 0;
        QCOMPARE(r->form()->pushButtonNotMute->text(), text);
        auto* list = qobject_cast<AttendeeWidget*>(r->form()->widgetMicOn->getCenterWidget());
        QVERIFY(list);
        QCOMPARE(int(list->listKind()), kind);
        delete r;
    }

    void devicesReported_data()
    {
        QTest::addColumn<int>("cameras");
        QTest::addColumn<int>("mics");
        QTest::newRow("both") << 1 << 1;
        QTest::newRow("no camera") << 0 << 1;
        QTest::newRow("no microphone") << 1 << 0;
    }
    void devicesReported()
    {
        QFETCH(int, cameras);
        QFETCH(int, mics);
        QVERIFY(joinRoom());
        QList<ZelSim::Device> cams, mic;
        for (int i = 0; i < cameras; ++i)
            cams << ZelSim::Device{"摄像头", "cam-1"};
        for (int i = 0; i < mics; ++i)
            mic << ZelSim::Device{"麦克风", "mic-1"};
        // Kind 2 takes the camera list and kind 0 the microphone list. The lists are swapped after
        // the join, so the room has to ask again and cannot answer from what it saw earlier.
        ZelSim::setDevices(2, cams);
        ZelSim::setDevices(0, mic);
        // The join has already reported devices. Without this, lastArgs() could find that older
        // report and the rows expecting true would pass with no new call.
        ZelSim::clearJournal();
        // A missing device is no error: the result is 0 in all three rows, and the absence shows
        // only in the false passed to the signal helper.
        QCOMPARE(room()->NotifyLocalIsHasCameraAndMic(), 0);
        QCOMPARE(lastArgs(QStringLiteral("CZelSignalHelper::UpdateHasCamera")), QVariantList{cameras > 0});
        QCOMPARE(lastArgs(QStringLiteral("CZelSignalHelper::UpdateHasMic")), QVariantList{mics > 0});
        // Leaves one camera and one microphone in place again, so a row with an empty list does
        // not hand that on to what runs next.
        ZelSim::setDevices(2, {{"内置摄像头", "cam-0"}});
        ZelSim::setDevices(0, {{"内置麦克风", "mic-0"}});
    }

    // The normal geometry is centred on the desktop the room belongs on, with
    // that desktop's origin; a desktop on no screen gives the primary one.
    void normalGeometry_data()
    {
        QTest::addColumn<QRect>("desk");
        QTest::addColumn<QRect>("expected");
        const QRect primary(0, 0, 1440, 900);
        // Half of the spare room on each axis: (1440 - 1200) / 2 = 120 and (900 - 800) / 2 = 50.
        QTest::newRow("primary") << primary << QRect(120, 50, 1200, 800);
        // The desktop's origin is added: 1440 + (1920 - 1200) / 2 = 1800 and (1080 - 800) / 2 =
        // 140. Without the origin, x would be 360, on the primary screen.
        QTest::newRow("second screen") << QRect(1440, 0, 1920, 1080) << QRect(1800, 140, 1200, 800);
        // Origins may be negative: -900 + 50 = -850.
        QTest::newRow("screen above") << QRect(0, -900, 1440, 900) << QRect(120, -850, 1200, 800);
        // This desktop lies on none of the three screens, so its own origin is dropped and the
        // primary screen's result comes back.
        QTest::newRow("unplugged screen") << QRect(5000, 5000, 1440, 900) << QRect(120, 50, 1200, 800);
        QTest::newRow("no screen found") << QRect(0, 0, 0, 0) << QRect(120, 50, 1200, 800);
    }
    void normalGeometry()
    {
        QFETCH(QRect, desk);
        QFETCH(QRect, expected);
        // The screens are passed in, so the rows do not depend on the machine running them. The
        // last argument is the primary geometry used as the fallback.
        const QList<QRect> screens{QRect(0, 0, 1440, 900), QRect(1440, 0, 1920, 1080), QRect(0, -900, 1440, 900)};
        QCOMPARE(MeetingRoomDialog::NormalRectOn(desk, QSize(1200, 800), screens, QRect(0, 0, 1440, 900)), expected);
    }

    void normalGeometryOfTheJoinedRoomIsOnScreen()
    {
        QVERIFY(joinRoom());
        const QRect normal = room()->normalRect();
        QCOMPARE(normal.size(), room()->size());
        bool onScreen = false;
        // Only the centre has to lie on some screen, so a test display smaller than the window
        // still passes.
        for (QScreen* screen : QGuiApplication::screens())
            onScreen = onScreen || screen->geometry().contains(normal.center());
        QVERIFY(onScreen);
    }

    // The room must go away even though the media helper's exit call is set to return 1, and the
    // end of the meeting must be announced exactly once. The longer kHangMs limit gives the room
    // time to close by itself.
    void roomClosesWhenTheMediaRoomNeverAnswers()
    {
        QVERIFY(joinRoom());
        ZelSim::setResult(QStringLiteral("CZelRTCHelper::ExitMeeting"), 1);
        QSignalSpy ended(controller(), &MeetingController::sigEndMeeting);
        room()->on_ExitMeeting(MEETING_END_LEAVE);
        QTRY_VERIFY_WITH_TIMEOUT(!room(), TestWaits::kHangMs);
        QCOMPARE(ended.count(), 1);
    }

    void passwordStaysOutOfTheLog()
    {
        // Capturing starts before the join, so every line written on the way is searched
        // afterwards.
        LogCapture log;
        freshState("demo", true);
        controller()->SetJoinByShareCode(QString(), false);
        // Stands in for the user and must be installed before JoinMeeting() can open a dialog. A
        // dialog without the password field gets 0, the value of QDialog::Rejected; the password
        // dialog is filled in and gets 1, QDialog::Accepted.
        ModalRunner::setAnswerer([](QDialog* dlg) {
            auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("lePassword"));
            if (!edit)
                return 0;
            edit->setText(QStringLiteral("8866"));
            return 1;
        });
        QCOMPARE(controller()->JoinMeeting(QStringLiteral("小明"), QStringLiteral("100000002"), false, false, nullptr), 0);
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(room());
        // These two checks show that the join really was logged, with its password masked.
        // Otherwise the search below would also pass on an empty log.
        QVERIFY(log.contains(QStringLiteral("MeetingRoomDialog::JoinMeeting")));
        QVERIFY(log.contains(QStringLiteral("pwd: ***")));
        for (const QString& line : log.lines())
            QVERIFY2(!line.contains(QStringLiteral("8866")), qPrintable(line));
        ModalRunner::clearAnswerer();
    }

    // A join answer for the meeting whose room has just closed opens nothing.
    void lateAnswerForAClosedRoom()
    {
        QVERIFY(joinRoom());
        // Copied while the room is still open, so the late answer names exactly the meeting that
        // was left.
        const std::string meetingId = CGlobal::Instance().m_strCurMeetingID;
        QVERIFY(!meetingId.empty());
        room()->on_ExitMeeting(MEETING_END_LEAVE);
        QTRY_VERIFY(!room());
        // Created after the room has closed, so the start of the first join is not counted.
        QSignalSpy started(controller(), &MeetingController::MeetingStarted);
        stMsgContent* late = ZelSim::makeRecord();
        late->meeting_id = meetingId;
        late->meeting_number = "100000001";
        late->meeting_topic = "产品周会";
        ZelSim::postRecord(WM_JOINED_MEETING, late);
        // The posted answer has to be handled first; before that, the absence of a room would
        // prove nothing.
        QVERIFY(ZelSim::settle());
        QVERIFY(!room());
        QCOMPARE(started.count(), 0);
        QTRY_COMPARE(toastCount(QStringLiteral("会议已经结束")), 1);
        // A refused answer must still release its record.
        QTRY_COMPARE(ZelSim::liveRecords(), 0);
        // Joining the same meeting again still opens it.
        QCOMPARE(controller()->JoinMeeting(QStringLiteral("小明"), QStringLiteral("100000001"), true, true, nullptr), 0);
        QVERIFY(ZelSim::settle());
        QVERIFY(room());
    }

    // A second join answer while the room is being built from the first one
    // does not refill it; one for another meeting is told to the user.
    void secondAnswerWhileTheRoomOpens_data()
    {
        QTest::addColumn<bool>("otherMeeting");
        QTest::newRow("same meeting") << false;
        QTest::newRow("other meeting") << true;
    }
    void secondAnswerWhileTheRoomOpens()
    {
        QFETCH(bool, otherMeeting);
        freshState("demo", true);
        bool fired = false;
        QMetaObject::Connection c = connect(controller(), &MeetingController::MeetingStarted, this, [&] {
            // The slot runs an event loop itself, so it could be entered again from within. The
            // flag limits it to one second answer.
            if (fired)
                return;
            fired = true;
            // A receiver that runs the event loop lets the second answer in
            // while the room is still opening.
            stMsgContent* second = ZelSim::makeRecord();
            // For the same meeting the id is the one already stored as joined when MeetingStarted
            // is emitted. Number and topic differ from the first answer in both rows, so a refill
            // would show in the checks below.
            second->meeting_id = otherMeeting ? "other-meeting" : CGlobal::Instance().m_strJoinedMeetingInfo;
            second->meeting_number = "100000002";
            second->meeting_topic = "项目评审";
            ZelSim::postRecord(WM_JOINED_MEETING, second);
            QVERIFY(ZelSim::settle());
        });
        QCOMPARE(controller()->JoinMeeting(QStringLiteral("小明"), QStringLiteral("100000001"), true, true, nullptr), 0);
        QVERIFY(ZelSim::settle());
        // The lambda refers to locals of this function and must not outlive it.
        disconnect(c);
        QVERIFY(fired);
        QVERIFY(room());
        QCOMPARE(room()->meetingNumber(), QStringLiteral("100000001"));
        QCOMPARE(room()->meetingTopic(), QStringLiteral("产品周会"));
        // A repeated answer for the same meeting is dropped silently; the box appears only for the
        // other one.
        QCOMPARE(boxShows(0, QStringLiteral("已在会议中")), otherMeeting);
        QTRY_COMPARE(ZelSim::liveRecords(), 0);
    }

    void whiteboardFailures_data()
    {
        QTest::addColumn<bool>("retry");
        QTest::addColumn<bool>("leaves");
        QTest::newRow("no retry") << false << true;
        QTest::newRow("retry, sharer without tile") << true << false;
    }
    void whiteboardFailures()
    {
        QFETCH(bool, retry);
        QFETCH(bool, leaves);
        QVERIFY(joinRoom());
        LogCapture log;
        QSignalSpy ended(controller(), &MeetingController::sigEndMeeting);
        emit QGlobalData::Instance().sigWBInitFailedRetry(false, retry);
        // Both rows take the whiteboard down first; they part only after that, into leaving or
        // staying.
        QTRY_VERIFY(log.contains(QStringLiteral("share_HideLumoWhiteBoard")));
        if (leaves) {
            QTRY_VERIFY(!room());
            QCOMPARE(ended.at(0).at(0).toInt(), int(MEETING_END_LEAVE));
        } else {
            QVERIFY(log.contains(QStringLiteral("m_bClickAnnonate1:")));
            // With no tile for the sharer, the retry gets as far as the annotation step but does
            // not show the whiteboard again.
            QVERIFY(!log.contains(QStringLiteral("share_ShowLumoWhiteBoard")));
            QVERIFY(room());
            // A room that is already leaving can still exist for a while, so room() alone would
            // not prove that it stays.
            QVERIFY(!room()->isExiting());
        }
    }

    void semaphoreFailureLeaves()
    {
        QVERIFY(joinRoom());
        QSignalSpy ended(controller(), &MeetingController::sigEndMeeting);
        emit QGlobalData::Instance().sigWBWaitSemFailed();
        QTRY_VERIFY(!room());
        QCOMPARE(ended.at(0).at(0).toInt(), int(MEETING_END_LEAVE));
    }

    // The minimised window stays hidden, yet it has to follow each change so that it is right when
    // shown. Its button carries the css property "unactive" while the microphone is off and an
    // empty one while it is on.
    void microphoneAndCameraReachTheMinimisedWindow()
    {
        QVERIFY(joinRoom());
        MeetingRoomMinDialog* min = room()->GetMinDialogPtr();
        QVERIFY(!min->isVisible());
        room()->slotToolbarClickMic(false, false);
        QVERIFY(!min->getMicrophone());
        QCOMPARE(min->microphoneButton()->property("css").toString(), QStringLiteral("unactive"));
        room()->on_ClickCamera(false, false);
        QVERIFY(!min->getCamera());
        // Its own buttons go through the room's commands.
        QTest::mouseClick(min->microphoneButton(), Qt::LeftButton);
        QVERIFY(min->getMicrophone());
        QVERIFY(min->microphoneButton()->property("css").toString().isEmpty());
    }

    void teardownTakesAFloatingToolbar()
    {
        freshState("demo", false);
        auto* r = new MeetingRoomDialog(nullptr);
        r->Init(nullptr, false);
        QPointer<ToolBarWidget> toolbar = r->form()->toolbarWidget;
        QPointer<MeetingRoomMinDialog> min = r->GetMinDialogPtr();
        // Without a parent the toolbar is no longer deleted along with the room's children, so the
        // room has to delete it itself. The QPointers turn null once their objects are destroyed,
        // which is what the checks read.
        toolbar->setParent(nullptr);   // floating on its own
        delete r;
        QVERIFY(!toolbar);
        QVERIFY(!min);
    }
};

// The moc include has to follow the class, because a Q_OBJECT class declared in a .cpp file needs
// its generated code in the same file.
ZEL_TEST_MAIN(TstMeetingRoomDialog)
#include "tst_meetingroomdialog.moc"
