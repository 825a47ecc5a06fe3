#pragma once
// The application's windows that message boxes and other pop-ups belong to
// or centre on.

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

class MsgBoxPlacement {
public:
    // The meeting-room window while a meeting runs, else null.
    static QWidget* meetingRoomWindow();
    // The main window and the log-in window host of the application manager;
    // null before start-up has made them.
    static QWidget* mainWindow();
    static QWidget* loginWindow();
    // The meeting room, else the main window, else the log-in window host.
    static QWidget* fallbackWindow();

    // The position that puts a widget of the given size in the middle of rc.
    static QPoint centerIn(const QRect& rc, const QSize& size);
};
