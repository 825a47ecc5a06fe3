#pragma once
// The check-in reminder: an attendee who has not checked in is asked to;
// "签到" checks in with the running check-in's code. One prompt for the
// controller (a check-in was launched), the more menu and the check-in tag.

namespace CheckInReminder {
void show();
// The check-in ended: its reminder closes if it is still up, a question of
// anything else stays.
void close();
} // namespace CheckInReminder
