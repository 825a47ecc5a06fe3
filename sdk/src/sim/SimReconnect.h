#pragma once
// Reconnects a scenario scripts: after a join, the media connection drops and
// comes back, or signalling reconnects with a changed meeting.

#include "ZelSim.h"

#include <string>

namespace ZelSimInternal {

struct SimState;

struct SimReconnect {
    int afterMs = 0;          // after the join record
    int downMs = 0;           // between 2191 lost and 2191 back
    bool mediaOnly = false;   // only the media connection wavers: no fresh 2079
    ZelSim::ReconnectChange change;
};

// At a join (state locked): the scenario's reconnect time-out setting goes to
// the settings object and its reconnects are scheduled for that meeting.
void scheduleReconnects(SimState& s);

} // namespace ZelSimInternal
