#pragma once
// Features of the room's more menu as the simulated service keeps them: the
// meeting's rights (from the scenario's "moreFeatures" section or ZelSim),
// the check-in codes handed out and whether live subtitles and the AI summary run.

#include <optional>
#include <string>

namespace ZelSimInternal {

struct SimMoreFeatures {
    // Rights; an unset creator flag means "the signed-in account owns the room".
    bool translationRight = true;
    bool summaryRight = true;
    bool v2Subtitle = true;
    int discussCapacity = 50;
    std::optional<bool> creatorSameAccount;

    // The last check-in code handed out (the check-in itself is the live meeting's).
    int checkInSeq = 0;

    // What the last successful requests switched on.
    bool translating = false;
    bool summarising = false;
};

} // namespace ZelSimInternal
