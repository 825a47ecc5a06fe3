#pragma once
// The application's windows as the widget kit and the hub see them: the
// open meeting room, the main window, the log-in window host, the window
// the application manager shows, and the figures of the screens the room
// lives on; and the few services of the application level the hub starts
// or asks for (the worker thread, the update check, the start panel's
// meeting scope, the log handler, the IPC channel's end, the screens after
// a share, the update prompt's answer). The application
// level names them once at start-up (installAppWindows), before the hub is
// made; the lower layers ask here instead of including the controller, the
// manager or the windows. Unset, every answer is "none" and every action
// does nothing.

#include <QRect>

#include <functional>

class IPCThread;
class QWidget;
class ThreadCallSignalSDK;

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
        std::function<ThreadCallSignalSDK*()> startWorker;
        std::function<void()> checkUpdate;
        std::function<int()> startMeetingScope;
        std::function<void()> uninstallLogHandler;
        std::function<void(IPCThread*)> deleteIpcChannel;
        std::function<void()> restoreScreensAfterShare;
        std::function<void()> installUpdateNextTime;
        std::function<bool(const void*)> isExtendedScreenStream;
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
    // Makes and starts the hub's SDK worker thread; null when unset.
    static ThreadCallSignalSDK* startWorker();
    // Has the application manager check for an update, if there is one.
    static void checkUpdate();
    // The meeting scope chosen on the main window's start panel; 0 (everyone
    // may join) without the panel.
    static int startMeetingScope();
    // Gives the log messages back to Qt's own handler before the process ends.
    static void uninstallLogHandler();
    // Ends and frees the hub's IPC channel; a null channel is ignored.
    static void deleteIpcChannel(IPCThread* pChannel);
    // Puts the main and the extended screen back once the own share ends.
    static void restoreScreensAfterShare();
    // The user put the update off: the manager installs it at the next start.
    static void installUpdateNextTime();
    // True while the user's two-screen mode runs and the extended screen
    // shows the attendee record pRecord; the pointer is only compared.
    static bool isExtendedScreenStream(const void* pRecord);
};
