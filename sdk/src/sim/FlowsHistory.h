#pragma once
// Past meetings of the simulated web interface: pages, deletion, minutes.

#include "SimState.h"
#include "ZelMeetingTypes.h"

#include <string>

namespace ZelSimInternal {

// Fills one page of past meetings from the cursor (an index as decimal text,
// "0" the first); 0, or 401 when nobody is logged in, 400 for a bad cursor.
int fillHistoryPage(SimState& s, const std::string& cursor, MeetingHistoryInfo* out);
void releaseHistoryPage(MeetingHistoryInfo* info);
// Removes the past meeting; 0, or 404 when there is none with this id.
int deletePastMeeting(SimState& s, int id);
// Writes a small minutes file to the path (UTF-8); false when it cannot.
bool writeMinutesFile(const std::string& link, const std::string& pathUtf8);

} // namespace ZelSimInternal
