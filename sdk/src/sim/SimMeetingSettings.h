#pragma once
// In-meeting settings: what a scenario room starts its meeting with, and
// what the live meeting keeps of the host page's settings beyond the values
// other areas keep already (quiet mode, self-unmute, self-camera, direct
// share, password).

#include <json/json.h>

#include <optional>
#include <string>

namespace ZelSimInternal {

struct SimState;
struct SimRoom;

// A room's "hostSettings" (all optional).
struct SimRoomSettings {
    int scope = 0;                 // join range: 0 everyone, 1 organisation (other values kept as given)
    int muteMode = 0;              // quiet mode at a join: 1 on entry, 2 above six, else none
    bool shareDirectly = true;     // attendees may share without asking
    int remindReceiver = 0;        // 0 host and administrators, 1 host, 2 administrators (others kept)
    bool notRemind = false;        // nobody is told about joins and leaves
    bool canChangeMuteMode = true;
    int useMinutes = 1;            // GetUseMeetingMinutes
    std::string creator;           // user id of the creator; empty: the owner
    std::optional<bool> translationRight;   // unset: the scenario's "moreFeatures"
    std::optional<std::string> pwdLimit;    // CGlobal::GetSignalSysCfgPwdLimit at a join
};

// The live meeting's share of them.
struct SimMeetingSettings {
    int scope = 0;
    int remindReceiver = 0;
    bool notRemind = false;
    bool canChangeMuteMode = true;
    int useMinutes = 1;
    bool minutes = false;
    std::string creator;
};

SimRoomSettings parseRoomSettings(const Json::Value& room, const std::string& where);
// At a join: the live meeting takes the room's settings.
void applyRoomSettings(SimState& s, const SimRoom& room);

} // namespace ZelSimInternal
