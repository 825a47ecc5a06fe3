// The room's side of the quality monitor: opening it from the title bar's
// network pop-up, refreshing it when statistics change, dragging it.
#include "Component/WindowKind.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "MeetingRoom/Settings/DlgQosMonitor.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QMouseEvent>

void MeetingRoomDialog::onClickBtnQosMonitor()
{
    qInfo() << "[APP]onClickBtnQosMonitor";
    DlgQosMonitor* const monitor = m_qosMonitor.get();
    if (!monitor)
        return;
    // Over a shared desktop or whiteboard the monitor stays on top.
    ShareManager* share = ShareManager::GetInstance();
    const bool bDesktop = share->IsShareSameToDesktop();
    const bool bOnTop = monitor->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    if ((bDesktop && !bOnTop) || (!bDesktop && share->IsShareWhiteboard()))
        WindowKind::setOnTop(monitor, true);
    // Filled before it shows: built at first use, its form is still blank.
    monitor->updateQosInfo();
    monitor->showNormal();
    monitor->raise();
    monitor->activateWindow();
}

void MeetingRoomDialog::refreshQualityMonitor()
{
    if (DlgQosMonitor* monitor = m_qosMonitor.built())
        monitor->updateQosInfo();
}

bool MeetingRoomDialog::dragQualityMonitor(QObject* watched, QEvent* event)
{
    DlgQosMonitor* const monitor = m_qosMonitor.built();
    if (!monitor || watched != monitor
        || (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseMove))
        return false;
    monitor->testMove(static_cast<QMouseEvent*>(event));
    return true;
}
