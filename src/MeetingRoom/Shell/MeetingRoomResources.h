#pragma once
// Pictures and style sheets of the meeting room.

namespace MeetingRoomResources {
// Registers them once; the core is a static library, so the room calls it.
void init();
} // namespace MeetingRoomResources
