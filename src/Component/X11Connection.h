#pragma once
// The program's own connection to the X server (Qt's), for the few X11
// requests Qt does not make itself.

#include <xcb/xcb.h>

namespace X11Connection {

// Qt's connection; null on another platform.
xcb_connection_t* connection();
// The atom of the name; none when the server gives none. Callers keep it.
xcb_atom_t atom(xcb_connection_t* c, const char* name);
// The root window and the number of the screen the program opened.
xcb_window_t root();
int screenNumber();

} // namespace X11Connection
