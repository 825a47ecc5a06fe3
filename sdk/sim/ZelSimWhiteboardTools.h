#pragma once
// Control surface of the stand-in for the whiteboard tools (whiteboard
// tools area): the whiteboard's sharer grants or withdraws the local
// member's drawing right, and changes the meeting's annotation right.
// Main thread only. A failed page picture is scripted with
// ZelSim::setResult("LumoWB::getScreenShotWithRealRect", code).

namespace ZelSim {

// The member sharing the whiteboard sets the local member's drawing right:
// message 2198 with a record naming the sharer (its customer) and the right
// in lParam (1 granted, 0 withdrawn; any value is passed on as given).
// False outside a meeting or while no other member shares a whiteboard.
bool sharerSetsDrawingRight(int right);

// The sharer changes the meeting's annotation right: SDKSignal's
// sigCommentModiyRight with {"current_edit_control", "editor_name",
// "en_board_edit"} as given, the sharer's user id (of the screen, window or
// whiteboard share, in that order) and notify. The live meeting keeps the
// values. False outside a meeting or while no other member shares.
bool sharerSetsAnnotationRight(int editControl, int editorName, int boardEdit, bool notify = true);

} // namespace ZelSim
