#pragma once
// Past meetings of the simulated web interface and the meeting assistant's address.

#include <QtGlobal>

#include <string>
#include <utility>
#include <vector>

namespace ZelSimInternal {

struct SimPastMeeting {
    int id = 0;
    std::string starterCustomerId;
    std::string starterName;
    std::string number;
    std::string title;
    qint64 startMs = 0;
    qint64 endMs = 0;
    bool audio = false;
    std::string link;                     // minutes file, empty while they are made
    std::vector<std::string> attendees;   // display names
};

struct SimHistory {
    std::vector<SimPastMeeting> meetings;   // newest first
    // Deleted meetings: id -> id of the meeting before it (0: none), so that
    // a cursor naming a deleted meeting still finds its place.
    std::vector<std::pair<int, int>> deletedAfter;
    int pageSize = 20;
    std::string assistantUrl = "http://127.0.0.1/assistant";
};

} // namespace ZelSimInternal
