#pragma once
// For targets that feed a joined meeting's room: the stand-in's scenario
// loaded, the user logged in and the meeting joined, as the program does.

#include "FuzzSupport.h"

#include "Controller/MeetingController.h"
#include "MeetingRoom/MeetingRoomDialog.h"
#include "ZelMeetingDLL.h"
#include "ZelSim.h"

#include <QCoreApplication>
#include <QString>

namespace FuzzRoom {

// Joins meeting 100000001 of the scenario and returns its room.
inline MeetingRoomDialog* joinMeeting(const char* scenario)
{
    FUZZ_CHECK(ZelSim::loadScenario(QByteArray(scenario)));
    MeetingController* controller = MeetingController::Instance();
    CZelAccountHelper::GetInstance()->ProcessLogin(0);
    FUZZ_CHECK(ZelSim::settle(10000));
    controller->JoinMeeting(QStringLiteral("演示用户"), QStringLiteral("100000001"), false, false, nullptr);
    FUZZ_CHECK(ZelSim::settle(10000));
    MeetingRoomDialog* room = controller->GetMeetingRoomDialogPtr();
    FUZZ_CHECK(room);
    return room;
}

} // namespace FuzzRoom
