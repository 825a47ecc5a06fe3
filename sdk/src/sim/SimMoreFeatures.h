#pragma once
// Features of the room's more menu as the simulated service keeps them: the
// meeting's rights (from the scenario's "moreFeatures" section or ZelSim),
// the running check-in and whether live subtitles and the AI summary run.

#include <optional>
#include <set>
#include <string>

namespace ZelSimInternal {

struct SimMoreFeatures {
    // Rights; an unset creator flag means "the signed-in account owns the room".
    bool translationRight = true;
    bool summaryRight = true;
    bool v2Subtitle = true;
    int discussCapacity = 50;
    std::optional<bool> creatorSameAccount;

    // The running check-in, bound to the meeting it runs in.
    std::string checkInMeeting;   // empty: none runs
    std::string checkInCreator;   // user id
    std::string checkInCode;
    long long checkInStartMs = 0;
    std::set<std::string> checkedIn;   // user ids
    int checkInSeq = 0;

    // What the last successful requests switched on.
    bool translating = false;
    bool summarising = false;
};

} // namespace ZelSimInternal
