#pragma once
// The two calls of the session bus module (zelmeeting_sleep_bus), looked up
// by name when the library loads it on the first hold.
//   zelSleepBusHold(name, &cookie): connects under `name` and asks the
//     desktop's screen saver to hold off sleep; true with its cookie, else
//     the connection is closed again.
//   zelSleepBusRelease(name, cookie): hands the cookie back and closes the
//     connection `name`.

#include <QString>

using ZelSleepBusHold = bool (*)(const QString&, uint*);
using ZelSleepBusRelease = void (*)(const QString&, uint);

constexpr char kZelSleepBusHold[] = "zelSleepBusHold";
constexpr char kZelSleepBusRelease[] = "zelSleepBusRelease";
