#pragma once
// The handler columns of the library's message table (Common/LibraryMessageTable.h)
// made into calls: the meeting controller and the meeting room each hand
// every message they get to their route, which calls the row's handler on
// them, or nothing for an id that is not theirs.

#include "Common/LibraryMessage.h"

class MeetingController;
class MeetingRoomDialog;

namespace LibraryMessageRoutes {

enum class Owner { None, Controller, Room, Both, Elsewhere };

// Who handles the id by the table (None for ids no row names).
Owner ownerOf(int id);

// Calls the row's handler; false when the id has none on that side.
bool toController(MeetingController& controller, const LibraryMessage& message);
bool toRoom(MeetingRoomDialog& room, const LibraryMessage& message);

} // namespace LibraryMessageRoutes
