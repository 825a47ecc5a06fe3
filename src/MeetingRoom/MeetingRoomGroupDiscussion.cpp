/*
 * Builds an otherwise empty dialog whose object name style sheets can select.
 */
#include "MeetingRoom/MeetingRoomGroupDiscussion.h"

MeetingRoomGroupDiscussion::MeetingRoomGroupDiscussion(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MeetingRoomGroupDiscussion"));
}
