#include "Dialog/MsgBoxPlacement.h"

#include "Controller/MeetingController.h"
#include "NorvaneAppManager.h"
#include "QGlobalData.h"

#include <QApplication>
#include <QWidget>

namespace {

// The window classes are only declared here; find the live top-level widget
// that is the object the pointer names, so that a stale pointer is never
// dereferenced.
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
    return liveWindow(MeetingController::Instance()->GetActiveMeetingDialog());
}

QWidget* MsgBoxPlacement::mainWindow()
{
    const NorvaneAppManager* manager = QGlobalData::Instance().m_pAppManager;
    return manager ? liveWindow(manager->m_pMainUiDlg) : nullptr;
}

QWidget* MsgBoxPlacement::loginWindow()
{
    const NorvaneAppManager* manager = QGlobalData::Instance().m_pAppManager;
    return manager ? liveWindow(manager->m_pAppDlgBase) : nullptr;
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
