#pragma once
// Planned meetings of the simulated web interface.

#include <QtGlobal>

#include <string>
#include <utility>
#include <vector>

namespace ZelSimInternal {

struct SimAppointment {
    int id = 0;
    std::string number;
    std::string title;
    std::string organizer;      // customer id
    qint64 startMs = 0;
    qint64 endMs = 0;
    std::string recurrenceId;   // both set: a recurring meeting
    std::string recurrenceText;
    std::string code;           // look-up key of the detail block
    std::string password;
    int scope = 0;              // 1 members of the organisation only
    int mute = 0;
    int camera = 0;             // 2: cameras off on joining
    int watermark = 0;
    int shareRight = 1;         // 0: host and administrators only
    int joinEarly = 0;
    int noScreenshot = 0;
    std::string link;           // invitation link; empty: none yet
    qint64 recurrenceEndMs = 0; // 0: no end
    std::vector<std::pair<int, std::string>> attendees;   // customer id, name
    std::vector<std::pair<qint64, qint64>> occurrences;   // start and end (ms) of the series' meetings
};

struct SimAppointments {
    std::vector<SimAppointment> meetings;
    int pageSize = 20;
    int seriesPageSize = 10;   // occurrences per page of a series
    int askAgain = 0;           // the next GetAttendList calls that answer 20001
    std::string shortUrl;       // the last short address made by GetShortURL
    // Meetings cancelled elsewhere (ZelSim::cancelAppointmentElsewhere):
    // their id and number, so that a later start or join learns of it.
    std::vector<std::pair<int, std::string>> cancelled;
    bool isCancelled(int id) const
    {
        for (const auto& c : cancelled)
            if (c.first == id)
                return true;
        return false;
    }
    bool isCancelledNumber(const std::string& number) const
    {
        for (const auto& c : cancelled)
            if (!number.empty() && c.second == number)
                return true;
        return false;
    }
};

} // namespace ZelSimInternal
