#pragma once
// Planned meetings of the simulated web interface: pages and look-ups.

#include "SimState.h"
#include "ZelMeetingTypes.h"

#include <string>

namespace ZelSimInternal {

constexpr int kAskAgain = 20001;
constexpr int kAppointmentMissing = 10207;

// The page of planned meetings starting at or after start (ms; 0: the first
// page); 0, 401 when nobody is logged in, 20001 while asked to say so.
int fillAppointmentPage(SimState& s, qint64 start, AttendListInfo* out);
// The detail block of the appointment with that code; 0, 10207 when unknown.
int fillAppointmentDetail(SimState& s, const std::string& code, AppointmentInfoV2* out);
// 2179 with a page the library keeps until every receiver saw it.
void flowAppointmentPage(SimState& s, qint64 start);
// The page of a series' occurrences starting at or after pageNo (ms); error 10207 for an
// unknown series, 401 when nobody is logged in.
void fillSeriesPage(SimState& s, const std::string& relateId, qint64 pageNo, RelateAttendListInfo* out);
// sigRelateAttendListInfo with that page, kept until every receiver saw it.
void flowSeriesPage(SimState& s, const std::string& relateId, qint64 pageNo);
// 2178 with a page of past meetings, kept the same way.
void flowHistoryPage(SimState& s, const std::string& cursor);

} // namespace ZelSimInternal
