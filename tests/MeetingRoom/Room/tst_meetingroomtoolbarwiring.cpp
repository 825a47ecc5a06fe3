// The toolbar's wiring in the room: device pickers opened from the docked
// toolbar and from the share toolbar, pickers that close themselves, and the
// microphone button asking with a request.
#include "RoomFixture.h"

#include "MeetingRoom/Video/AttendeeVideoLayout.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Share/DlgShareTipBar.h"
#include "MeetingRoom/Share/DlgShareToolBar.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Settings/PopMenuCameraList.h"
#include "MeetingRoom/Settings/PopMenuMicList.h"
#include "MeetingRoom/Settings/PopMenuSpeakList.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "MeetingRoom/Toolbar/ToolbarButton.h"
#include "ZelSignalListener.h"

using namespace ControllerTest;

// Drives the room's toolbar wiring by emitting the toolbars' own signals, or clicking their
// buttons, in a freshly joined room. It then reads the result from picker geometry, arrow flags,
// captured log text or the journal of simulated calls. Each test joins through joinRoom(), and
// cleanup() closes the room after every data row, so no row starts in another's room. The share
// toolbar is reached through GetInstance() rather than through the room, so tests set the state
// they need on it themselves.
class TstMeetingRoomToolbarWiring : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;

    RoomTest::RoomFixture m_room;

    // Returns null when the join fails, so callers check the pointer before using it. The join is
    // told not to clear the journal, and tests that count calls from a certain step on clear it
    // themselves just before that step.
    MeetingRoomDialog* joinRoom()
    {
        RoomTest::Join how;
        how.settledOnly().clearJournal = false;
        return m_room.join(how) ? m_room.room() : nullptr;
    }
    // Any kind other than "mic" and "speaker" yields the camera picker, so a misspelt row name
    // would silently test the camera.
    static QWidget* picker(MeetingRoomDialog* r, const QString& kind)
    {
        if (kind == QLatin1String("mic"))
            return r->GetPopMenuMicPtr();
        if (kind == QLatin1String("speaker"))
            return r->GetPopMenuSpeakPtr();
        return r->GetPopMenuCameraPtr();
    }

private slots:
    void initTestCase() { m_run.begin(); }
    void cleanupTestCase() { m_run.end(); }
    void cleanup()
    {
        QVERIFY(m_room.close());
    }

    void pickerOverTheDockedToolbar_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("ixPos");
        QTest::newRow("mic near the left edge") << QStringLiteral("mic") << 0;
        QTest::newRow("speaker in the middle") << QStringLiteral("speaker") << 400;
        QTest::newRow("camera in the middle") << QStringLiteral("camera") << 500;
    }
    void pickerOverTheDockedToolbar()
    {
        QFETCH(QString, kind);
        QFETCH(int, ixPos);
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        ToolBarWidget* toolbar = r->form()->toolbarWidget;
        // The cast is unchecked: it relies on all three pickers deriving from PopMenuDeviceList,
        // whose rows() is needed below.
        auto* pop = static_cast<PopMenuDeviceList*>(picker(r, kind));
        if (kind == QLatin1String("mic"))
            emit toolbar->sigToolMicMoreClicked(ixPos, true);
        else if (kind == QLatin1String("speaker"))
            emit toolbar->sigToolSpeakerMoreClicked(ixPos, true);
        else
            emit toolbar->sigToolCameraMoreClicked(ixPos, true);
        QVERIFY(pop->isVisible());
        // pos() is relative to the toolbar's parent, so mapping it through the room is right only
        // while the docked toolbar is a direct child of the room.
        const QPoint tb = r->mapToGlobal(toolbar->pos());
        const int contentX = r->form()->widgetMeetingRoom->mapToGlobal(QPoint(0, 0)).x();
        // The picker is sized by its rows.
        QCOMPARE(pop->size(), QSize(320, 100 + 35 * int(pop->rows().size())));
        // The picker is centred on ixPos (160 is half its width of 320), shifted 24 to the right,
        // and never starts left of the content. With ixPos 400 it starts at tb.x() + 264; with
        // ixPos 0 the sum is tb.x() - 136, where the content's edge takes over if it lies further
        // right.
        QCOMPARE(pop->geometry().left(), qMax(contentX, tb.x() + ixPos - 160 + 24));
        // QRect::bottom() is the last row inside the rectangle, so four free rows remain between
        // picker and toolbar.
        QCOMPARE(pop->geometry().bottom(), tb.y() - 5);
        // All three kinds get the closing signal, whichever was opened, so this part needs no
        // branch on kind.
        emit toolbar->sigToolMicMoreClicked(ixPos, false);
        emit toolbar->sigToolSpeakerMoreClicked(ixPos, false);
        emit toolbar->sigToolCameraMoreClicked(ixPos, false);
        QVERIFY(!pop->isVisible());
    }

    void pickerNextToTheShareToolbar_data()
    {
        QTest::addColumn<bool>("upper");
        QTest::newRow("tip bar in the upper half") << true;
        QTest::newRow("tip bar in the lower half") << false;
    }
    void pickerNextToTheShareToolbar()
    {
        QFETCH(bool, upper);
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        DlgShareToolBar* bar = DlgShareToolBar::GetInstance(nullptr);
        // The tip bar follows the toolbar into the upper or the lower half
        // of the room's screen.
        const QRect rcRoom = ExtendScreenManager::GetInstance()->GetDlgRoomSouldInScreen();
        // In the lower half the bar, 76 high, ends 25 rows above the screen's last row, so it
        // still lies fully on the screen.
        const int barY = upper ? rcRoom.top() + 40 : rcRoom.bottom() - 100;
        bar->setGeometry(100, barY, 606, 76);
        emit bar->sigShareToolMove();
        QCOMPARE(DlgShareTipBar::GetInstance(nullptr)->IsUpperScreen(), upper);
        PopMenuCameraList* pop = r->GetPopMenuCameraPtr();
        emit bar->sigToolCameraMoreClicked(700, true);
        QVERIFY(pop->isVisible());
        const QSize size(320, 100 + 35 * int(pop->rows().size()));
        QCOMPARE(pop->size(), size);
        // Here the position counts as a global x: the picker starts at 540 although the bar itself
        // starts at 100, and the docked toolbar's shift of 24 does not apply.
        QCOMPARE(pop->x(), 700 - 160);
        // The picker opens away from the nearer screen edge: below a bar in the upper half, above
        // one in the lower half. As bottom() is barY + 75, the upper case gives barY + 77.
        QCOMPARE(pop->y(), upper ? bar->geometry().bottom() + 2 : barY - size.height() - 2);
        // Moves the shared bar back to the upper half, so the lower row does not leave its
        // position to later tests.
        bar->setGeometry(100, rcRoom.top() + 40, 606, 76);
        emit bar->sigShareToolMove();
    }

    void pickerThatClosesItselfTurnsItsArrowDown_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("mic") << QStringLiteral("mic");
        QTest::newRow("speaker") << QStringLiteral("speaker");
        QTest::newRow("camera") << QStringLiteral("camera");
    }
    void pickerThatClosesItselfTurnsItsArrowDown()
    {
        QFETCH(QString, kind);
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        ToolBarWidget* toolbar = r->form()->toolbarWidget;
        DlgShareToolBar* bar = DlgShareToolBar::GetInstance(nullptr);
        // Everything starts raised on both toolbars, so the checks below show that closing one
        // picker lowers its own arrow and menu flag and leaves the other two kinds alone.
        toolbar->SetArrowsUp();
        bar->SetShowMicMenu(true);
        bar->SetShowSpeakMenu(true);
        bar->SetShowCameraMenu(true);
        QWidget* pop = picker(r, kind);
        pop->show();
        // sigCloseDialog is emitted through the typed getters because pop is a plain QWidget
        // pointer without that signal.
        if (kind == QLatin1String("mic"))
            emit r->GetPopMenuMicPtr()->sigCloseDialog();
        else if (kind == QLatin1String("speaker"))
            emit r->GetPopMenuSpeakPtr()->sigCloseDialog();
        else
            emit r->GetPopMenuCameraPtr()->sigCloseDialog();
        QTRY_VERIFY(!pop->isVisible());
        const bool mic = kind == QLatin1String("mic");
        const bool speaker = kind == QLatin1String("speaker");
        const bool camera = kind == QLatin1String("camera");
        // For the "mic" row this expects false here and true for speaker and camera; the share
        // toolbar must agree.
        QTRY_COMPARE(toolbar->isMicArrowUp(), !mic);
        QCOMPARE(toolbar->isSpeakArrowUp(), !speaker);
        QCOMPARE(toolbar->isCameraArrowUp(), !camera);
        QCOMPARE(bar->isMicMenuShown(), !mic);
        QCOMPARE(bar->isSpeakMenuShown(), !speaker);
        QCOMPARE(bar->isCameraMenuShown(), !camera);
    }

    void microphoneButtonAsksWithARequest()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        LogCapture log;
        emit r->form()->toolbarWidget->sigToolbarMicClicked(true);
        QVERIFY(log.contains(QStringLiteral("bNeedRequest: true")));
    }

    void exitButtonLeavesTheMeeting()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        // Cleared after the join, so the counts below cover only what the exit button sets off.
        ZelSim::clearJournal();
        QTest::mouseClick(r->form()->toolbarWidget->button(QStringLiteral("toolButtonExitMeeting")), Qt::LeftButton);
        // An attendee is asked first; OK leaves.
        QTRY_VERIFY(boxShows(MsgDlgBox_MeetingRoomDlg_EndMeeting));
        // The click alone must not send the request; it goes out once OK is pressed.
        QVERIFY(ZelSim::callCount(QStringLiteral("CZelSignalHelper::LeaveMeetingReq")) == 0);
        QTest::mouseClick(QDlgMessageBox::s_pInst->okButton(), Qt::LeftButton);
        hideBox();
        QTRY_VERIFY(!room());
        ZEL_COMPARE_CALLS("CZelSignalHelper::LeaveMeetingReq", 1);
    }

    // The end of a local recording lifts the recording state and, once the
    // file is closed, has the library's message ask for the saved tip.
    void endOfLocalRecordingPostsTheSavedTip()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        // The flag is set by hand, as no recording is really started here.
        r->m_bRecording = true;
        // Receiver of the connection: it is disconnected when this object goes at the end of the
        // test, so the lambda cannot run later with a dangling reference to posted.
        QObject context;
        int posted = 0;
        connect(CZelSignalListener::GetInstance(), &CZelSignalListener::PostMsg, &context,
                [&posted](int msg, uintptr_t w, uintptr_t l) {
                    // Other messages may pass through the same signal, so only this one with both
                    // parameters zero is counted.
                    if (msg == 2197 && w == 0 && l == 0)
                        ++posted;
                });
        r->FinishRecordInMeeting();
        QVERIFY(!r->m_bRecording);
        // The flag falls within the call itself, while the message may arrive later through the
        // event loop, hence the waiting check.
        QTRY_COMPARE(posted, 1);
    }

    void chatSaveIsOnlyLogged()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        LogCapture log;
        r->chatSaveMessageLogClicked();
        QVERIFY(log.contains(QStringLiteral("chatSaveMessageLogClicked")));
        // The journal was not cleared in this test.
        ZEL_COMPARE_CALLS("CZelSignalHelper::MuteCustomer", 0);
    }

    // Only a host or an administrator mutes or invites another attendee from
    // the tile's microphone icon.
    void remoteTileMicNeedsTheHostsRight_data()
    {
        QTest::addColumn<int>("localRole");
        QTest::addColumn<bool>("remoteMicOpen");
        QTest::addColumn<int>("requests");
        QTest::newRow("host mutes") << 1 << true << 1;
        QTest::newRow("administrator invites") << 2 << false << 1;
        QTest::newRow("attendee cannot mute") << 3 << true << 0;
        QTest::newRow("attendee cannot invite") << 3 << false << 0;
        QTest::newRow("cleared role cannot mute") << 0 << true << 0;
    }
    void remoteTileMicNeedsTheHostsRight()
    {
        QFETCH(int, localRole);
        QFETCH(bool, remoteMicOpen);
        QFETCH(int, requests);
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
        QVERIFY(local);
        local->SetRole(localRole);
        // A separate object, not one of the layout's tiles. The signal passes its address, so the
        // id and microphone state set here are what the request must carry.
        CVideoCtrl remote;
        FullCustomerInfo info;
        info.customer_id = 4242;
        info.device_id = "remote-device";
        remote.SetFullCustomerInfo(info);
        remote.SetOpenMic(remoteMicOpen);
        ZelSim::clearJournal();
        emit r->form()->widgetAttendeeVideoLayout->layoutMicClick(&remote);
        ZEL_COMPARE_CALLS("CZelSignalHelper::MuteCustomer", requests);
        // Rows expecting no request have no call whose arguments could be read.
        if (requests) {
            const ZelSim::Call call = ZelSim::lastCall(QStringLiteral("CZelSignalHelper::MuteCustomer"));
            QCOMPARE(call.args.value(0).toInt(), 4242);
            // The third argument is the mute flag and follows the microphone's present state: an
            // open one is muted (true), a closed one is invited to open (false).
            QCOMPARE(call.args.value(2).toBool(), remoteMicOpen);
        }
    }
};

ZEL_TEST_MAIN(TstMeetingRoomToolbarWiring)
#include "tst_meetingroomtoolbarwiring.moc"
