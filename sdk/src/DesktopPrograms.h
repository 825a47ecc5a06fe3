#pragma once
// Programs of the desktop the platform helper starts: the privacy settings
// and the sleep inhibitor. Headless runs (ZELMEETING_NO_DESKTOP) start none,
// unless a test has named the folders to look in (ZelSim::setProgramDirs).

#include <QString>

namespace ZelSimInternal {

// Whether the desktop's programs and services may be used at all.
bool desktopEnabled();
// Absolute path of an executable named name, or empty when there is none or
// the desktop is off.
QString findProgram(const QString& name);
// Starts, detached, the first privacy settings program found with the page of
// kind (0 screen recording, 1 camera, 2 microphone); false when none started.
bool openPrivacySettings(int kind);

} // namespace ZelSimInternal
