// The room's reactions around its side panel and shares: the bar naming
// another attendee's share follows a screen switch, a chat application's
// meeting counts the invited contacts not yet in, the application tip opens
// the application page with its underline, the chat panel pops out and hides,
// a camera whose device is gone shows as closed, a device plugged in again
// ends the toolbar's no-device picture, the invitation tip follows its
// button out of full screen, and another attendee's shared content is laid
// out anew under its annotation after a screen change, and a share that
// broke off in the media library ends, as does the share of a window that
// was closed; the delayed attendee refresh counts
// the open microphones again, and a resized room places the bar naming
// another attendee's share anew.
#include "RoomFixture.h"
#include "SharePickerDriver.h"

#include "CGlobal.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Share/DlgShareOtherTipBar.h"
#include "MeetingRoom/Share/DlgSelectShareSource.h"
#include "MeetingRoom/Share/DlgShareTipBar.h"
#include "MeetingRoom/Video/AttendeeVideoLayout.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoard.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Shell/ResizeableWindowWidget.h"
#include "MeetingRoom/Shell/WidgetForAttendeeBtnDrop.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "MeetingRoom/Toolbar/ToolbarButton.h"
#include "QGlobalDataSignals.h"
#include "QGlobalFunc.h"
#include "ShareManager.h"
#include "Dialog/DlgLumoMsgBox.h"

#include <QDebug>
#include <QFontMetrics>
#include <QScopedValueRollback>
#include <QScreen>

using namespace ControllerTest;

namespace {

// A rectangle as a failure message shows it.
QString rectText(const QRect& r)
{
    // QRect(10, 20, 300, 40) reads "(10, 20) 300 x 40".
    return QStringLiteral("(%1, %2) %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

class TstRoomShellSteps : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;

    RoomTest::RoomFixture m_room;

    // Gives null when the join fails, so callers check the result before using it. The calls made
    // while joining stay in the journal, and a test that counts calls has to clear it first.
    MeetingRoomDialog* joinRoom()
    {
        RoomTest::Join how;
        how.clearJournal = false;
        return m_room.join(how) ? m_room.room() : nullptr;
    }

private slots:
    void initTestCase() { m_run.begin(); }
    void cleanupTestCase() { m_run.end(); }
    void cleanup()
    {
        // These flags, the message boxes and the device lists outlast the room. They are put back
        // before it closes, also for a test that stopped halfway through a share.
        ShareManager::GetInstance()->SetOtherShare(false, false);
        CGlobal::Instance().SetOtherShareScreen(false);
        ShareManager::GetInstance()->SetShareStatus(0);
        QGlobalData::Instance().SetMySelfShare(false);
        DlgLumoMsgBox::ReleaseAllSinglePopupMsgBox();
        // Kind 0 is the microphones and kind 1 the speakers. The test of the plugged device
        // replaces one of these lists, and the next join should find the built-in devices again.
        ZelSim::setDevices(0, {{"内置麦克风", "1"}});
        ZelSim::setDevices(1, {{"内置扬声器", "1"}});
        QVERIFY(m_room.close());
    }

    void screenSwitchShowsTheBarOfAnotherShare_data()
    {
        QTest::addColumn<bool>("otherShares");
        QTest::newRow("another attendee shares") << true;
        QTest::newRow("nobody shares") << false;
    }
    void screenSwitchShowsTheBarOfAnotherShare()
    {
        QFETCH(bool, otherShares);
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        DlgShareOtherTipBar* bar = r->GetShareOtherTipBarPtr();
        QVERIFY(bar);
        // Hidden first, so that a visible bar can come from the screen switch alone.
        bar->Show(false);
        ShareManager::GetInstance()->SetOtherShare(otherShares, false);
        emit QGlobalData::Instance().sigSwitchPrimaryAndSecondScreen();
        // Checked without waiting: the bar has to be right when the emit returns. The row where
        // nobody shares guards against a bar that any switch brings up.
        QCOMPARE(bar->isVisible(), otherShares);
    }

    void chatMeetingCountsTheContactsNotYetIn()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        QGlobalData& hub = QGlobalData::Instance();
        {
            // The rollback restores the start type at the end of the block, also when a failed
            // check leaves the test early.
            const QScopedValueRollback<int> chatStart(CGlobal::m_startType, 1);
            // Two contacts of status 10 are in the list, so the button reads 2. The button that
            // otherwise counts unmuted attendees is used for this.
            QVERIFY(hub.parseZelChatUnJoinList(QStringLiteral(
                R"([{"zel_open_id":"o1","zel_name":"甲","status":10},{"zel_open_id":"o2","zel_name":"乙","status":10}])")));
            QCOMPARE(r->form()->pushButtonNotMute->text(), QStringLiteral("未入会(2人)"));
        }
        // Outside such a meeting the button keeps counting unmuted attendees.
        const QString unmuted = r->form()->pushButtonNotMute->text();
        // With the start type back at its former value, the contact list must leave the button
        // alone; an empty list that was still counted would change the text.
        QVERIFY(hub.parseZelChatUnJoinList(QStringLiteral("[]")));
        QCOMPARE(r->form()->pushButtonNotMute->text(), unmuted);
    }

    void applicationTipOpensTheApplicationPage()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        Ui::MeetingRoomDialog* ui = r->form();
        // The tip bar is a single shared instance, and sending its signal stands for the click on
        // the tip. The room has to open the side panel by itself, as nothing has opened it here.
        emit DlgShareTipBar::GetInstance(nullptr)->sigClickApplyTip();
        QTRY_VERIFY(ui->stackedWidgetAllAttendee->isVisible());
        QCOMPARE(ui->stackedWidgetAllAttendee->currentIndex(), 2);
        QVERIFY(ui->pushButtonApply->isChecked());
        const QRect apply = ui->pushButtonApply->geometry();
        // The centre of the underline has to fall between the edges of the button. Its width is
        // left open, so a longer or shorter line still passes.
        const int lineCentre = ui->lineSelAttendee->geometry().center().x();
        QVERIFY2(lineCentre > apply.left() && lineCentre < apply.right(),
                 qPrintable(QStringLiteral("%1 outside %2..%3").arg(lineCentre).arg(apply.left()).arg(apply.right())));
    }

    // The chat opened from the toolbar pops out into a window of its own
    // from the side panel's menu, and the menu's close hides it again.
    void chatPanelPopsOutAndHides()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        ToolbarButton* chatButton = r->form()->toolbarWidget->button(QStringLiteral("toolButtonChat"));
        QTest::mouseClick(chatButton, Qt::LeftButton);
        QWidget* panel = r->form()->WidgetAttendeeAndChat;
        QTRY_VERIFY(r->form()->chatWidget->isVisible());
        // Starts as a part of the room. The same widget is checked again after the menu click,
        // when it has to be a top-level window: the panel is moved out, not copied.
        QVERIFY(!panel->isWindow());

        QTest::mouseClick(r->form()->pushButtonDrop, Qt::LeftButton);
        QTRY_VERIFY(r->sideMenu()->isVisible());
        QTest::mouseClick(r->sideMenuPopupButton(), Qt::LeftButton);
        // The menu is expected to be gone as soon as the click returns, and the chat to stay
        // visible throughout the move.
        QVERIFY(!r->sideMenu()->isVisible());
        QVERIFY(panel->isWindow());
        QVERIFY(panel->isVisible());
        QVERIFY(r->form()->chatWidget->isVisible());

        QTest::mouseClick(r->form()->pushButtonDrop, Qt::LeftButton);
        QTRY_VERIFY(r->sideMenu()->isVisible());
        QTest::mouseClick(r->sideMenuCloseButton(), Qt::LeftButton);
        QTRY_VERIFY(!panel->isVisible());
        QVERIFY(!r->form()->chatWidget->isVisible());
        // The toolbar has to follow a close that did not come from its own button; a button left
        // checked would show a chat that is no longer there.
        QVERIFY(!chatButton->isChecked());
    }

    // The side panel's menu opens under its drop button, clicked where the
    // user clicks it, and leaves the tab's "参会者(N人)" in sight.
    void sidePanelMenuLeavesTheTitleInSight()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        ToolbarButton* attendees = r->form()->toolbarWidget->button(QStringLiteral("toolButtonAttendee"));
        QVERIFY(attendees);
        QTest::mouseClick(attendees, Qt::LeftButton);
        QPushButton* tab = r->form()->pushButtonAttendee;
        QTRY_VERIFY(tab->isVisible());
        QWidget* drop = r->form()->pushButtonDrop;
        QTRY_VERIFY(drop->isVisible());
        const QPoint click = drop->rect().center();
        // A simulated click does not move the real pointer, while the room asks for the pointer's
        // position when it places the menu. The source given here reports the clicked point, so
        // that both agree.
        MeetingRoomDialog::SetCursorPosSource([drop, click] { return drop->mapToGlobal(click); });
        QTest::mouseClick(drop, Qt::LeftButton, Qt::NoModifier, click);
        QTRY_VERIFY(r->sideMenu()->isVisible());
        // The source holds a pointer to this room's button and is stored statically, so it is
        // taken back before the room goes.
        MeetingRoomDialog::SetCursorPosSource(nullptr);
        const QFontMetrics metrics(tab->font());
        const QString title = tab->text().trimmed();
        // Rebuilds where the title is drawn from the font's measures, taking it as centred on the
        // tab. A title 80 wide and 16 high around (200, 100) covers the area from (160, 92). The
        // bare tab would be too strict, since the menu may overlap its empty margin.
        const QRect text(tab->mapToGlobal(tab->rect().center()) - QPoint(metrics.horizontalAdvance(title) / 2,
                                                                           metrics.height() / 2),
                         QSize(metrics.horizontalAdvance(title), metrics.height()));
        const QRect menu = r->sideMenu()->frameGeometry();
        QVERIFY2(!menu.intersects(text), qPrintable(QStringLiteral("menu %1 over the title at %2")
                                                        .arg(rectText(menu), rectText(text))));
        // The button's height, mapped to the screen, is the first row below it, so the menu may
        // touch the button but not cover it.
        QVERIFY(menu.top() >= drop->mapToGlobal(QPoint(0, drop->height())).y());
        // Right edges in line, unless the screen's edge comes first.
        const int screenRight = drop->screen()->availableGeometry().right();
        // QRect::right() is the last column inside the rectangle, hence the width minus one. A
        // button at x 900 that is 24 wide ends at 923; on a screen that ends at 919 the menu has
        // to end at 919.
        QCOMPARE(menu.right(), qMin(drop->mapToGlobal(QPoint(drop->width() - 1, 0)).x(), screenRight));
        r->sideMenu()->hide();
    }

    void cameraWithoutItsDeviceShowsClosed()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
        // The two flags contradict each other on purpose: the camera counts as open but has no
        // device. The toolbar has to go by the missing device.
        local->SetOpenCamera(true);
        local->SetHasCamera(false);
        r->UpdateUIPart(UIPart_LocalCamera, local);
        QVERIFY(!r->form()->toolbarWidget->GetCameraStatus());
        local->SetHasCamera(true);
        // Both flags are set anew, so the second check does not depend on what the first update
        // left in them.
        local->SetOpenCamera(true);
        r->UpdateUIPart(UIPart_LocalCamera, local);
        QVERIFY(r->form()->toolbarWidget->GetCameraStatus());
    }

    void pluggedDeviceEndsTheNoDevicePicture_data()
    {
        // The kind serves both as the index of the device list and in the change notice; the
        // picture is matched by the end of its path, whatever folder it is in.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("noDevice");
        QTest::newRow("microphone") << 0 << "toolButtonMic" << "tool_button_audionone.svg";
        QTest::newRow("speaker") << 1 << "toolButtonSpeaker" << "NoDev_Speaker3.svg";
    }
    void pluggedDeviceEndsTheNoDevicePicture()
    {
        QFETCH(int, kind);
        QFETCH(QString, button);
        QFETCH(QString, noDevice);
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        ToolBarWidget* toolbar = r->form()->toolbarWidget;
        // The state the unplugging left.
        kind == 0 ? toolbar->SetHasDevMic(false) : toolbar->SetHasDevSpeaker(false);
        // Makes sure that the no-device picture is really showing. Without this the last check
        // would pass even if plugging in changed nothing.
        QVERIFY(toolbar->button(button)->iconPath().endsWith(noDevice));
        // The list is filled before the notice goes out, so that a room looking for the device on
        // that notice finds it.
        ZelSim::setDevices(kind, {{"USB 设备", "usb-1"}});
        ZelSim::postDeviceChange(kind, "usb-1", 0);
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(!toolbar->button(button)->iconPath().endsWith(noDevice));
    }

    void inviteTipFollowsItsButtonOutOfFullScreen()
    {
        const QScopedValueRollback<bool> light(QGlobalFunc::m_bIsNewSkin, true);
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        ToolBarWidget* toolbar = r->form()->toolbarWidget;
        // Full screen comes before the tip, so the tip is first placed for the full-screen toolbar
        // and has to move when the room goes back.
        r->FullScreenUI(true);
        toolbar->showInvateTip(true);
        QVERIFY(toolbar->inviteTip());
        r->FullScreenUI(false);
        // Asked for again after the change, since the toolbar may have put another widget in place
        // of the first tip.
        QWidget* tip = toolbar->inviteTip();
        QVERIFY(tip && tip->isVisible());
        const QWidget* invite = toolbar->button(QStringLiteral("toolButtonInvite"));
        // Button and bubble are compared in screen coordinates, as they need not share a parent.
        const QPoint button = invite->mapToGlobal(QPoint(0, 0));
        const QRect bubble(tip->mapToGlobal(QPoint(0, 0)), tip->size());
        // Just above the button, and over it.
        QVERIFY2(qAbs(bubble.bottom() + 1 + 16 - button.y()) <= 2,
                 qPrintable(QStringLiteral("bubble bottom %1, button top %2").arg(bubble.bottom()).arg(button.y())));
        // An overlap in width is enough; the bubble does not have to be centred on the button.
        QVERIFY(bubble.left() < button.x() + invite->width() && bubble.right() > button.x());
    }

    void screenChangeLaysTheAnnotatedShareOutAgain()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        // Constructing the board with these arguments makes it the annotation over another's
        // share, which the next check confirms. The room finds it through that static pointer and
        // not through anything handed over here.
        DlgWhiteBoard annotation(nullptr, true, false);
        QCOMPARE(DlgWhiteBoard::GetAnnonateInstOtherSharePtr(), &annotation);
        ZelSim::clearJournal();
        emit QGlobalDataSignals::Instance().sigWBDulScreenChange();
        QTRY_COMPARE(ZelSim::callCount(QStringLiteral("ZELScreen_ReposShareWgtForAnnonate")), 1);
        // Besides asking the screen module for a new layout, the room puts the annotation into its
        // video area.
        QCOMPARE(annotation.parentWidget(), static_cast<QWidget*>(r->form()->widgetAttendeeVideoLayout));
        // The board lives on the stack and ends with this function, so it is taken out of the
        // room's layout first.
        annotation.setParent(nullptr);
    }

    void brokenShareEnds_data()
    {
        // Both codes have to lead to the same end of the share.
        QTest::addColumn<int>("code");
        QTest::newRow("3022") << 3022;
        QTest::newRow("3023") << 3023;
    }
    void brokenShareEnds()
    {
        QFETCH(int, code);
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        DlgSelectShareSource* picker = r->GetSelectShareSourcePtr();
        // The share is started through the picker and not by setting flags, so there is a real
        // share for the room to stop.
        QVERIFY(SharePickerDriver::choose(picker, SharePickerDriver::Kind::Display));
        QVERIFY(ZelSim::settle());
        QVERIFY(QGlobalData::Instance().IsSelfShare());
        ZelSim::clearJournal();
        ZelSim::postMediaError(code, std::nullopt);
        QVERIFY(ZelSim::settle());
        // The end has to reach three places: the media library, the global share flag and the
        // toolbar's button.
        QTRY_COMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::StopDisplayShare")), 1);
        QVERIFY(!QGlobalData::Instance().IsSelfShare());
        QVERIFY(!r->form()->toolbarWidget->isShareOn());
    }

    // The shared window was closed: the share ends as the user would end it
    // and the room comes back.
    void closedSharedWindowEndsTheShare()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        DlgSelectShareSource* picker = r->GetSelectShareSourcePtr();
        QVERIFY(SharePickerDriver::choose(picker, SharePickerDriver::Kind::Window));
        QVERIFY(ZelSim::settle());
        QVERIFY(QGlobalData::Instance().IsSelfShare());
        // Status 2 stands for a shared window. The check makes sure that the window path is under
        // test, as a shared display is stopped by a different call.
        QCOMPARE(ShareManager::GetInstance()->GetShareStatus(), 2);
        ZelSim::clearJournal();
        // The toast is counted by its text below, so earlier ones are cleared away before the
        // error is posted.
        clearToasts();
        ZelSim::postMediaError(3016, std::nullopt);
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::StopWindowShare")), 1);
        // Stopping the stream is not enough: signalling has to be told once as well, or the others
        // would still have this user down as sharing.
        ZEL_COMPARE_CALLS("CZelSignalHelper::CloseShareWindow", 1);
        QVERIFY(!QGlobalData::Instance().IsSelfShare());
        QCOMPARE(ShareManager::GetInstance()->GetShareStatus(), 0);
        QVERIFY(!r->form()->toolbarWidget->isShareOn());
        QTRY_COMPARE(toastCount(QStringLiteral("由于共享的窗口被关闭，屏幕共享已结束")), 1);
        // Polled, because the room may return from its minimised state a little after the share
        // has ended.
        QTRY_VERIFY(!r->isMinimized());
        QVERIFY(r->isVisible());
    }

    // An attendee who joins with the microphone open: only the delayed
    // refresh after the join counts it on the page button.
    void attendeeRefreshCountsTheOpenMicrophones()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        QGlobalData& hub = QGlobalData::Instance();
        // Waits until the button agrees with the hub. Otherwise a refresh still due from the
        // room's own join could change the text later and be taken for the one under test.
        QTRY_COMPARE(r->form()->pushButtonNotMute->text(),
                     QStringLiteral("未静音(%1人)").arg(hub.GetUserNotMuteCount()));
        const int before = hub.GetUserNotMuteCount();
        ZelSim::joinAttendee("u30077", "迟来者", 3, 1, true, false);
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(hub.GetVideoCtrPtrByUserID("u30077"));
        // The hub counts the newcomer as soon as the tile exists, while the button follows with
        // the delayed refresh and is therefore polled. With 2 open microphones before, the text
        // has to become 未静音(3人).
        QCOMPARE(hub.GetUserNotMuteCount(), before + 1);
        QTRY_COMPARE(r->form()->pushButtonNotMute->text(), QStringLiteral("未静音(%1人)").arg(before + 1));
    }

    void resizedRoomShowsTheBarOfAnotherShare()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        DlgShareOtherTipBar* bar = r->GetShareOtherTipBarPtr();
        QVERIFY(bar);
        QVERIFY(ZelSim::startAttendeeShare("u20001", 1));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(bar->isVisible());
        // Hides the bar while the share goes on, so that its return can be put down to the resize.
        bar->Show(false);
        // Widening by 20 pixels is enough to cause a resize event, and the room shows the bar
        // again when it places it.
        r->resize(r->width() + 20, r->height());
        QTRY_VERIFY(bar->isVisible());
        // Ending the share checks that the bar brought back by the resize still goes away with it.
        QVERIFY(ZelSim::endAttendeeShare("u20001"));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(!bar->isVisible());
    }
};

ZEL_TEST_MAIN(TstRoomShellSteps)
#include "tst_roomshellsteps.moc"
