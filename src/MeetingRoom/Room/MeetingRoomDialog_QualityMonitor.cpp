// The room's side of the quality monitor: opening it from the title bar's
// network pop-up, refreshing it when statistics change, dragging it.
#include "Component/WindowKind.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "MeetingRoom/Settings/DlgQosMonitor.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QMouseEvent>

DlgQosMonitor* MeetingRoomDialog::qualityMonitor()
{
    if (!m_pQosMonitor) {
        m_pQosMonitor = new DlgQosMonitor(nullptr);
        m_pQosMonitor->hide();
        m_pQosMonitor->updateAttendeInfo();
    }
    return m_pQosMonitor;
}

void MeetingRoomDialog::onClickBtnQosMonitor()
{
    qInfo() << "[APP]onClickBtnQosMonitor";
    qualityMonitor();
    // Over a shared desktop or whiteboard the monitor stays on top.
    ShareManager* share = ShareManager::GetInstance();
    const bool bDesktop = share->IsShareSameToDesktop();
    const bool bOnTop = m_pQosMonitor->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    if ((bDesktop && !bOnTop) || (!bDesktop && share->IsShareWhiteboard()))
        WindowKind::setOnTop(m_pQosMonitor, true);
    m_pQosMonitor->showNormal();
    m_pQosMonitor->raise();
    m_pQosMonitor->activateWindow();
    m_pQosMonitor->updateQosInfo();
}

void MeetingRoomDialog::refreshQualityMonitor()
{
    if (m_pQosMonitor)
        m_pQosMonitor->updateQosInfo();
}

bool MeetingRoomDialog::dragQualityMonitor(QObject* watched, QEvent* event)
{
    if (!m_pQosMonitor || watched != m_pQosMonitor
        || (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseMove))
        return false;
    m_pQosMonitor->testMove(static_cast<QMouseEvent*>(event));
    return true;
}
