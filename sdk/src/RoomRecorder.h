#pragma once
// The local recorder of the stand-in: what the room's recording reports and
// the recorder calls do to it.

namespace ZelSimInternal {

struct SimState;

// UpdateRecordStatus: true starts it (when not running), false ends it.
void recorderReport(bool recording);
// StopRecord ends it; PauseRecord / ResumeRecord pause and resume it.
void recorderStop();
void recorderPause(bool pause);
// A media warning: 2108 (the start failed) undoes the start, 2109 ends it.
// Runs with the state locked (a service job).
void recorderWarning(SimState& s, int code);

} // namespace ZelSimInternal
