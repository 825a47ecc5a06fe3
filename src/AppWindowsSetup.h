#pragma once
// Names the application's windows to the lower layers (AppWindows): the
// controller's open room, the manager's windows, the extended-screen
// figures. Start-up calls it first; tests of the windows call it too.

void installAppWindows();
