#pragma once
// The service's meeting-wide state answers: the simulated host's answer to
// the local user's applications to speak and to record. Service thread,
// state locked.

#include "SimState.h"

namespace ZelSimInternal {

// Answers an application of the local member: 2163 (speak) or 2161 (record)
// from the scripted replier, else from the first other host or
// administrator; lParam 0 agreed, 1 refused. Without a replier nothing is
// posted (logged).
void flowApplicationAnswer(SimState& s, int answerId);

} // namespace ZelSimInternal
