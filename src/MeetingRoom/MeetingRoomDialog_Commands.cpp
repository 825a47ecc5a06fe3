// The user's commands in the room: leaving, microphone and camera, and the
// ways out of the meeting by the window and the tray.
#include "MeetingRoom/MeetingRoomDialog.h"

#include "Common/RtcHelper.h"
#include "Common/WindowIds.h"
#include "MeetingRoom/MeetingRoomMinDialog.h"
#include "MeetingRoom/PopMenuCameraList.h"
#include "MeetingRoom/PopMenuMicList.h"
#include "MeetingRoom/PopMenuSpeakList.h"
#include "QGlobalDataProcess.h"
#include "QGlobalDataSignals.h"
#include "ZelMeetingDLL.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QKeyEvent>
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

void MeetingRoomDialog::onTrayLeaveMeeting()
{
    qInfo() << "[APP]MeetingRoomDialog tray request during the meeting";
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

// The toolbar's commands; their dialogs and panels come with the toolbar.
void MeetingRoomDialog::slotToolbarAttendeeclicked(bool isChecked)
{
    qInfo() << "[APP]slotToolbarAttendeeclicked" << isChecked;
    toggleSidePanel(isChecked, 1, 4, false);
}
void MeetingRoomDialog::slotToolbarChatClicked(bool isChecked)
{
    qInfo() << "[APP]slotToolbarChatClicked" << isChecked;
    toggleSidePanel(isChecked, 2, 5, false);
}
void MeetingRoomDialog::toggleSidePanel(bool bShow, int iShowRequest, int iHideRequest, bool bPopup)
{
    if (ignoredInTeardown("toggleSidePanel"))
        return;
    if (!bShow) {
        orderFloatWindow(2, 0, iHideRequest, false);
        TestResizeRoomForShowAttendeeAndChat(false, nullptr, false, true);
        return;
    }
    orderFloatWindow(2, 0, iShowRequest, bPopup);
    // A docked panel takes its width from a wider room, not from the video.
    if (m_emAttendeeStyle == 2 || m_iChatWidgetStyle == 2)
        TestResizeRoomForShowAttendeeAndChat(true, [this] { showAttendeeChat(size()); }, false, true);
}
void MeetingRoomDialog::hideAttendee() { onPushButtonCloseAttendeeClicked(false); }
void MeetingRoomDialog::floatAttendee()
{
    qInfo() << "[APP]floatAttendee";
    toggleSidePanel(true, 1, 4, true);
    TestResizeRoomForShowAttendeeAndChat(false, nullptr, false, true);
}

// Reactions whose work comes with the attendee panel, the video layouts and
// the whiteboard; the room already receives them.