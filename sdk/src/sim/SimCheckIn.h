#pragma once
// The check-in of the live meeting as the simulated service keeps it: who
// launched it, its code and who checked in, in check-in order.

#include <string>
#include <vector>

namespace ZelSimInternal {

struct SimCheckInEntry {
    std::string userId;
    std::string nick;
    std::string contact;
    int deviceType = 5;
    long long timeMs = 0;
    int type = 0;   // 1: announced as a screen terminal's event
};

struct SimCheckIn {
    bool running = false;
    std::string creator;   // user id
    std::string code;
    long long startMs = 0;
    std::vector<SimCheckInEntry> entries;

    bool hasCheckedIn(const std::string& userId) const
    {
        for (const SimCheckInEntry& e : entries)
            if (e.userId == userId)
                return true;
        return false;
    }
};

} // namespace ZelSimInternal
