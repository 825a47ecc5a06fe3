#pragma once
// Settings window, service side: hands the configured feedback issues to the
// client as the library does after a system configuration
// (ZelSimMeetingRoomRights.cpp).

#include <string>

namespace ZelSimInternal {
// From the service thread, inside a job; nothing when none are configured.
void postFeedbackIssues(const std::string& json);
} // namespace ZelSimInternal
