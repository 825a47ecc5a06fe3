#pragma once
// The assistant's answers to live subtitles and the AI summary being switched
// on (service thread, state locked; the messages go out on the assistant's
// thread once the lock is released).

#include "SimState.h"

namespace ZelSimInternal {

// Live subtitles are on or off now: the scenario's speech lines start or stop.
void assistantSubtitlesSwitched(SimState& s, bool on);
// A summary was asked for and runs: a new round, then the scenario's summary.
void assistantSummaryAsked(SimState& s);

} // namespace ZelSimInternal
