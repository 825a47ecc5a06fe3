#pragma once
// The style sheets of the meeting settings dialogs, with the room's
// resources they draw on. Idempotent; each dialog calls it before loading.

namespace MeetingSettingsResources {
void init();
}
