/*
 * Looks the application's windows up again at each call and stores none of them.
 */
#include "Dialog/MsgBoxPlacement.h"

#include "Common/AppWindows.h"

#include <QWidget>

QWidget* MsgBoxPlacement::meetingRoomWindow()
{
    return AppWindows::liveTopLevel(AppWindows::meetingRoom());
}

QWidget* MsgBoxPlacement::mainWindow()
{
    return AppWindows::mainWindow();
}

QWidget* MsgBoxPlacement::loginWindow()
{
    return AppWindows::loginWindow();
}

// Can still return null, when the log-in window is missing too.
QWidget* MsgBoxPlacement::fallbackWindow()
{
    if (QWidget* room = meetingRoomWindow())
        return room;
    if (QWidget* mainUi = mainWindow())
        return mainUi;
    return loginWindow();
}

// A 300 x 100 box in an 800 x 600 area at (100, 50) goes to (100 + 250, 50 + 250) = (350, 300).
QPoint MsgBoxPlacement::centerIn(const QRect& rc, const QSize& size)
{
    return QPoint(rc.x() + (rc.width() - size.width()) / 2, rc.y() + (rc.height() - size.height()) / 2);
}
