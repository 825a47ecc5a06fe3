#pragma once
// What every window of the program shares, set once at start-up before the
// first window: the interface font at its own size, the program's icon
// (window managers and task bars show it for every window) and Qt's own
// texts in Chinese. Tests of the windows call it too, so they see what the
// user sees.

class QIcon;

void setUpInterface();

// The program's icon as windows carry it.
QIcon programIcon();
