#pragma once
// Breakout groups as the simulated service keeps them: the rules of every
// meeting (scenario section "breakout" or ZelSim) and the groups of the
// joined meeting. Members carry their own group and status (SimMember).

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ZelSimInternal {

// The pseudo-group of members not assigned to any group.
inline const char kUnassignedGroup[] = "default";

struct SimBreakoutRules {
    bool configured = false;          // a "breakout" section or ZelSim set them: 2214 follows each join
    std::optional<std::string> role;  // the local user's breakout role; unset: from its meeting role
    int maxGroups = 5;                // most groups a meeting may have
    std::set<std::string> lacking;    // user ids whose clients lack breakout groups (status 2)
    int countdownSecondMs = 1000;     // one second of the end countdown in the stand-in
};

// The options the host started the discussion with (StartDiscussion).
struct SimBreakoutOptions {
    int allowChoose = 0;
    int autoJoin = 0;
    int freeReturn = 0;
    int seconds = 0;     // timed end; 0 untimed
    int remind = 0;
    int countdown = 0;   // end countdown in seconds; 0 none
};

struct SimBreakoutGroup {
    std::string id;
    std::string name;
};

struct SimBreakout {
    int status = 0;           // 0 none, 1 created, 2 running
    int allocateType = 0;     // 0 automatic, 1 manual, 2 chosen by the attendees
    std::vector<SimBreakoutGroup> groups;   // real groups, in order ("default" is implied)
    int groupSeq = 0;         // the last group id handed out
    // Running groups.
    SimBreakoutOptions options;
    long long discussStartTime = 0;   // Unix seconds
    long long countStartTime = 0;     // start of the end countdown; 0 none runs
    int endSeq = 0;                   // the discussion the scheduled end belongs to
    std::set<std::string> helpGroups; // groups with an open help request
    std::string lastAskedGroup;       // the group the local user last asked to enter

    const SimBreakoutGroup* find(const std::string& id) const
    {
        for (const SimBreakoutGroup& g : groups)
            if (g.id == id)
                return &g;
        return nullptr;
    }
};

} // namespace ZelSimInternal
