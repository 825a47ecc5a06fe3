/*
 * Fetches the connection, root window and screen number from Qt's xcb platform plugin by resource
 * name, through one helper that gives null on another platform, and interns atoms over the
 * caller's connection.
 */
#include "Component/X11Connection.h"

#include <QByteArray>
#include <QGuiApplication>

#include <qpa/qplatformnativeinterface.h>

#include <cstdlib>
#include <memory>

namespace X11Connection {

namespace {

void* integrationResource(const char* name)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    return native ? native->nativeResourceForIntegration(name) : nullptr;
}

} // namespace

xcb_connection_t* connection() { return static_cast<xcb_connection_t*>(integrationResource("connection")); }

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    // Waits for the server's answer, a round trip for each call. The 0 makes the server create an
    // atom it does not know yet.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name), nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The pointer's value is the window id itself and is not dereferenced; null becomes 0.
xcb_window_t root() { return xcb_window_t(reinterpret_cast<quintptr>(integrationResource("rootwindow"))); }

// The screen number comes as the resource's value (0 reads as null).
int screenNumber() { return int(reinterpret_cast<quintptr>(integrationResource("x11screen"))); }

} // namespace X11Connection
