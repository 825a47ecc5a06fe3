#pragma once
// Breakout groups: what the service posts at a join (RoomBreakout.cpp).

#include "SimState.h"

namespace ZelSimInternal {

// The local user's breakout rights (2214), when the rules were set.
void postBreakoutRightsAtJoin(SimState& s);

} // namespace ZelSimInternal
