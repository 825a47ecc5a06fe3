#pragma once
// The service's answers to the room's share requests, the share right, the
// breakout help request and the focus. Service thread, state locked.

#include "SimState.h"

namespace ZelSimInternal {

// A share request of the local member (1 screen, 2 window, 3 whiteboard).
void flowShareRequest(SimState& s, int shareType);
// In a room with a large-screen terminal the screen request of its share
// code is granted (2113); false elsewhere, nothing done.
bool flowShareCodeGrant(SimState& s);
// The simulated host answers the local member's share application.
void flowShareApplication(SimState& s);
// A breakout member's help request reached the service.
void flowHelpApplied(SimState& s);
// Everybody looks at the member (on) or no longer.
void flowFocus(SimState& s, const CCustomerInfo& who, bool on);
// The local member's whiteboard share ends.
void flowCloseLocalBoard(SimState& s);

} // namespace ZelSimInternal
