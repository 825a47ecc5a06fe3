#pragma once
// The application's windows as the widget kit and the hub see them: the
// open meeting room, the main window, the log-in window host, the window
// the application manager shows, and the figures of the screens the room
// lives on. The application level names them once at start-up
// (installAppWindows); the lower layers ask here instead of including the
// controller, the manager or the windows. Unset, every answer is "none".

#include <QRect>

#include <functional>

class QWidget;

class AppWindows {
public:
    struct Lookups {
        std::function<QWidget*()> meetingRoom;
        std::function<QWidget*()> mainWindow;
        std::function<QWidget*()> loginWindow;
        std::function<QWidget*()> currentWindow;
        std::function<QRect()> roomScreenArea;
        std::function<double()> primaryScreenScale;
        std::function<int()> attendeeButtonStripHeight;
    };

    // Replaces every lookup. Main thread, before the first window.
    static void install(Lookups lookups);

    // The meeting-room window while a meeting runs, else null.
    static QWidget* meetingRoom();
    // The main window and the log-in window host of the application
    // manager; null before start-up has made them.
    static QWidget* mainWindow();
    static QWidget* loginWindow();
    // The window the application manager shows at the moment, else null.
    static QWidget* currentWindow();
    // Where the meeting-room window belongs; empty when nothing is known.
    static QRect roomScreenArea();
    // The primary screen's device-pixel scale; 1.0 until measured.
    static double primaryScreenScale();
    // Height of the button strip of the open room's attendee panel; 0
    // outside a meeting.
    static int attendeeButtonStripHeight();

    // The live top-level widget that is the object pObject names, else null:
    // a pointer that may be stale is compared, never dereferenced.
    static QWidget* liveTopLevel(const void* pObject);
};
