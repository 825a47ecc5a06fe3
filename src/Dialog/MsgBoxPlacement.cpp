#include "Dialog/MsgBoxPlacement.h"

#include "Common/AppWindows.h"

#include <QApplication>
#include <QWidget>

namespace {

// The room may be gone by now; find the live top-level widget that is the
// object the pointer names, so that a stale pointer is never dereferenced.
QWidget* liveWindow(const void* pObject)
{
    if (!pObject)
        return nullptr;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        if (dynamic_cast<const void*>(w) == pObject)
            return w;
    }
    return nullptr;
}

} // namespace

QWidget* MsgBoxPlacement::meetingRoomWindow()
{
    return liveWindow(AppWindows::meetingRoom());
}

QWidget* MsgBoxPlacement::mainWindow()
{
    return AppWindows::mainWindow();
}

QWidget* MsgBoxPlacement::loginWindow()
{
    return AppWindows::loginWindow();
}

QWidget* MsgBoxPlacement::fallbackWindow()
{
    if (QWidget* room = meetingRoomWindow())
        return room;
    if (QWidget* mainUi = mainWindow())
        return mainUi;
    return loginWindow();
}

QPoint MsgBoxPlacement::centerIn(const QRect& rc, const QSize& size)
{
    return QPoint(rc.x() + (rc.width() - size.width()) / 2, rc.y() + (rc.height() - size.height()) / 2);
}
