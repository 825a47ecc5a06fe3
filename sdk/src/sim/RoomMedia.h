#pragma once
// The media room's stream availability reports: 2184 (camera video) and 2183
// (microphone audio) per remote member, with the user id as a new[] text the
// receiver frees. Service thread.

#include "SimState.h"

#include <optional>
#include <string>

namespace ZelSimInternal {

// The user id the client keys its records by.
std::string memberUserId(const CCustomerInfo& who);
// Posts the member's two reports (video first).
void postAvailability(const FullCustomerInfo& member);
// The media room was entered: every remote member's reports follow, posted
// once the running job has let go of the state.
void postAllAvailability(SimState& s);
// The member whose reports follow broadcast id (a joiner, a camera or
// microphone change), once the media room is entered; state locked.
std::optional<FullCustomerInfo> availabilityAfter(SimState& s, int id, const CCustomerInfo* who);
void postUserAvailability(bool video, const std::string& userId, bool available);
// The media room was entered: the network figures follow, every
// ZelSim::networkReportInterval() ms while it stays entered (state locked).
void startNetworkReports(SimState& s);

} // namespace ZelSimInternal
