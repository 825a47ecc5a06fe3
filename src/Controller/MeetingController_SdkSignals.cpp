// Reactions to the meeting library's Qt signals.
#include "MeetingController.h"

void MeetingController::InitSDKSlotMap() {}
