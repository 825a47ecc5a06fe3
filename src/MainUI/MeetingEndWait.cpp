#include "MainUI/MeetingEndWait.h"

#include "Controller/MeetingController.h"
#include "NorvaneAppManager.h"
#include "QGlobalDataProcess.h"
#include "QGlobalDataSignals.h"

#include <QDebug>
#include <QTimer>

MeetingEndWait::MeetingEndWait(QObject* parent) : QObject(parent)
{
    QGlobalDataSignals& hub = QGlobalDataSignals::Instance();
    // The media room is left for a breakout group as well: either signal
    // only asks whether the meeting is still on.
    connect(&hub, &QGlobalDataSignals::sigCanJoinMeeting, this, &MeetingEndWait::checkSoon, Qt::DirectConnection);
    // The room's exit closes the meeting; the media room may have been left
    // before (the library's report comes first) or never be reported left.
    connect(&hub, &QGlobalDataSignals::sigExitMeetingRoom, this, &MeetingEndWait::checkSoon);
}

bool MeetingEndWait::meetingOn()
{
    const NorvaneAppManager* manager = QGlobalDataProcess::Instance().m_pAppManager;
    return (manager && manager->m_bInMeeting) || MeetingController::Instance()->GetActiveMeetingDialog();
}

void MeetingEndWait::wait(std::function<void()> start)
{
    m_start = std::move(start);
}

void MeetingEndWait::checkSoon()
{
    if (!m_start || m_bCheckQueued)
        return;
    m_bCheckQueued = true;
    // Once the controller has finished closing the room: a join from inside
    // the room's exit would be undone by the rest of the clean-up.
    QTimer::singleShot(0, this, [this] {
        m_bCheckQueued = false;
        startIfOver();
    });
}

void MeetingEndWait::startIfOver()
{
    if (!m_start)
        return;
    if (meetingOn()) {
        qInfo() << "[APP]media room left, the meeting goes on: the start waits";
        return;
    }
    const std::function<void()> start = std::exchange(m_start, nullptr);
    start();
}
