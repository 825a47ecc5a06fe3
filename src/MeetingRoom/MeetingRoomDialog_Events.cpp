// Meeting-room event handling: filling the room from the join and the
// library's messages inside the room.
#include "MeetingRoom/MeetingRoomDialog.h"

#include "Common/LibraryMessages.h"
#include "Common/RtcHelper.h"
#include "Common/WindowIds.h"
#include "QGlobalDataProcess.h"
#include "QGlobalDataSignals.h"
#include "MeetingRoom/WindowTitleWidget.h"
#include "MeetingRoom/MeetingRoomDialogForm.h"
#include "MeetingRoom/RoomJoinRecord.h"
#include "QGlobalDataProcess.h"
#include "QGlobalDataSignals.h"
#include "ZelMeetingDLL.h"

#include <QDebug>

// The title's number (or breakout group name) is the media entry's: a count
// change must not replace it.
void MeetingRoomDialog::updateLabels()
{
    ui->pushButtonAllAttendee->setText(QStringLiteral("全部(%1人)").arg(m_tiles->shownAttendeeCount()));
}

