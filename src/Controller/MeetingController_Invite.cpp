// Invitations of chat contacts and scheduled meetings.
#include "MeetingController.h"

#include <QDebug>

void MeetingController::InvitePersons(const std::string& json)
{
    qInfo() << "MeetingController InvitePersons, length:" << json.size();
}
