// The user's commands to the room's window: the keyboard, the ways out of
// the meeting by the tray and the hub and back to it, and the toolbar's
// attendee and chat panel toggles.
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "CGlobal.h"
#include "Common/RtcHelper.h"
#include "Common/WindowIds.h"
#include "Component/WindowKind.h"
#include "MeetingRoom/Attendees/ChatWidget.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Shell/MeetingRoomMinDialog.h"
#include "MeetingRoom/Settings/PopMenuCameraList.h"
#include "MeetingRoom/Settings/PopMenuMicList.h"
#include "MeetingRoom/Settings/PopMenuSpeakList.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "MeetingRoom/Shell/ResizeableWindowWidget.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "QGlobalDataProcess.h"
#include "MeetingRoom/Share/DlgShareTipBar.h"
#include "QGlobalDataSignals.h"
#include "ZelMeetingDLL.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QDebug>

void MeetingRoomDialog::keyPressEvent(QKeyEvent* event)
{
    // Escape would only hide the dialog: it asks to leave instead.
    if (event->key() == Qt::Key_Escape) {
        slotToolbarMeetingClose();
        return;
    }
    QDialog::keyPressEvent(event);
}

void MeetingRoomDialog::onTrayShowMeetingRoom()
{
    qInfo() << "[APP]MeetingRoomDialog tray: to the front";
    if (m_leaving->isExiting())
        return;
    restoreFromMinimized();
    show();
    raise();
    activateWindow();
}

void MeetingRoomDialog::restoreFromMinimized()
{
    if (!isMinimized())
        return;
    setWindowState(windowState() & ~Qt::WindowMinimized);
    QtVideoHelper::SetMeetingRoomMinimized(false);
}

void MeetingRoomDialog::onTrayQuitMeeting()
{
    qInfo() << "[APP]MeetingRoomDialog tray: quit, leaving the meeting first";
    on_ExitMeeting(MEETING_END_LEAVE);
}

void MeetingRoomDialog::onHubExitMeeting()
{
    qInfo() << "QGlobalDataSignals::sigExitMeeting";
    m_qstrExitNotice = tr("翎舟已退出，您已退出会议");
    on_ExitMeeting(MEETING_END_LEAVE);
}

void MeetingRoomDialog::onHubRaiseMeetingRoom()
{
    if (m_bFullScreen)
        return;
    showNormal();
    raise();
    setFocus(Qt::OtherFocusReason);
}

void MeetingRoomDialog::setMicroPhoneStatus(bool bOpen) { slotToolbarClickMic(bOpen, true); }

void MeetingRoomDialog::setCameraStatus(bool bOpen) { on_ClickCamera(bOpen, false); }

void MeetingRoomDialog::maxFromMinDialog() {}

// The attendee and chat side panels, opened and closed from the toolbar.
void MeetingRoomDialog::slotToolbarAttendeeclicked(bool isChecked)
{
    qInfo() << "[APP]slotToolbarAttendeeclicked" << isChecked;
    toggleSidePanel(true, isChecked);
}
void MeetingRoomDialog::slotToolbarChatClicked(bool isChecked)
{
    qInfo() << "[APP]slotToolbarChatClicked" << isChecked;
    toggleSidePanel(false, isChecked);
    if (isChecked)
        emit DlgShareTipBar::GetInstance(nullptr)->sigShowChatWidget();
}
void MeetingRoomDialog::toggleSidePanel(bool bAttendee, bool isChecked)
{
    if (ignoredInTeardown("toggleSidePanel"))
        return;
    emit QGlobalDataSignals::Instance().sigWBDialogShow(ui->WidgetAttendeeAndChat, isChecked);

    // A pop-up panel that is already out only comes to the front.
    const int iStyle = bAttendee ? m_emAttendeeStyle : m_iChatWidgetStyle;
    if (iStyle == ResizeableWindowStyle_Float && ui->WidgetAttendeeAndChat->isVisible()) {
        RaiseAttendeeAndChatToTop(ui->WidgetAttendeeAndChat);
        if (m_pChatWidget)
            m_pChatWidget->ComboboxRaiseToTop(ui->WidgetAttendeeAndChat);
        WindowKind::openForUser(ui->WidgetAttendeeAndChat);
        return;
    }

    ui->pushButtonAttendee->setChecked(isChecked && bAttendee);
    ui->pushButtonChat->setChecked(isChecked && !bAttendee);
    ui->toolbarWidget->checkAttend(isChecked && bAttendee);
    ui->toolbarWidget->checkChat(isChecked && !bAttendee);
    devicePopupSweep();

    const int iRequest = isChecked ? (bAttendee ? 1 : 2) : (bAttendee ? 4 : 5);
    if (CGlobal::Instance().IsOtherShareBoard()) {
        if (bAttendee)
            qInfo() << "[APP]iReqWindow1:" << iRequest << ",bPopup:" << "true";
        orderFloatWindow(2, 0, iRequest, true);
        finishSidePanel(bAttendee);
        return;
    }

    // The room grows or shrinks by the panel's width; the video keeps its width.
    QWidget* frame = ui->MeetingRoomDialogFrame;
    const int iFrameWidth = frame->width();
    frame->setFixedWidth(iFrameWidth);
    emit QGlobalDataSignals::Instance().sigReiseMeetingRoom(true);
    TestResizeRoomForShowAttendeeAndChat(
        isChecked,
        [this, bAttendee, iRequest] {
            if (bAttendee)
                qInfo() << "[APP]iReqWindow0:" << iRequest << ",bPopup:" << "false";
            orderFloatWindow(2, 0, iRequest, false);
            finishSidePanel(bAttendee);
        },
        false, true);
    frame->setMinimumWidth(m_iMinWidth - 30);
    frame->setMaximumWidth(65536);
    frame->resize(iFrameWidth, frame->height());
    if (!isChecked)
        ui->frameAttendeeAndChat->hide();
}
void MeetingRoomDialog::finishSidePanel(bool bAttendee)
{
    if (bAttendee) {
        reposAttendeeTabLine(ui->stackedWidgetAllAttendee->currentIndex());
        on_searchLineEdit_returnPressed();
    } else if (m_pChatWidget && m_pChatWidget->isVisible()) {
        // Opened to write in: what the user types goes into the text box.
        m_pChatWidget->input()->setFocus(Qt::OtherFocusReason);
    }
    ui->toolbarWidget->showInvateTip(false);
    alignDropButtonWith(bAttendee ? ui->pushButtonAttendee : ui->pushButtonChat);
}
void MeetingRoomDialog::panelOutTakesTheKeys()
{
    // Popped out, the panel is a window the user opened, by the toolbar or
    // by its 弹出: window managers focus no utility window on map, it asks
    // for the focus itself.
    QWidget* panel = ui->WidgetAttendeeAndChat;
    if (!panel->isWindow() || !panel->isVisible())
        return;
    if (m_pChatWidget && m_pChatWidget->isVisible())
        m_pChatWidget->input()->setFocus(Qt::OtherFocusReason);
    WindowKind::openForUser(panel);
}
void MeetingRoomDialog::checkPanelButtons()
{
    ui->toolbarWidget->checkAttend(m_emAttendeeStyle != ResizeableWindowStyle_Hide);
    ui->toolbarWidget->checkChat(m_iChatWidgetStyle != ResizeableWindowStyle_Hide);
}
void MeetingRoomDialog::hideAttendee() { orderFloatWindow(2, 0, 4, false); }
void MeetingRoomDialog::floatAttendee()
{
    qInfo() << "[APP]floatAttendee";
    orderFloatWindow(2, 0, 1, true);
}

// Reactions whose work comes with the attendee panel, the video layouts and
// the whiteboard; the room already receives them.