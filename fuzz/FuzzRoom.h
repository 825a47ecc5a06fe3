#pragma once
// For targets that feed a joined meeting's room: the stand-in's scenario
// loaded, the user logged in and the meeting joined, as the program does.

#include "FuzzSupport.h"

#include "Controller/MeetingController.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "Dialog/QDlgMessageBox.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "ZelMeetingDLL.h"
#include "ZelSim.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>

namespace FuzzRoom {

// Joins meeting 100000001 of the scenario and returns its room.
inline MeetingRoomDialog* joinMeeting(const char* scenario)
{
    // The journal counts the two calls that say the room is open, also for
    // targets that keep none.
    const QString enter = QStringLiteral("CZelRTCHelper::EnterMeeting");
    const QString finish = QStringLiteral("ZELScreen_JoinMeetingFinish");
    const bool journalOff = ZelSim::journalMode() == ZelSim::JournalMode::Off;
    if (journalOff)
        ZelSim::setJournalMode(ZelSim::JournalMode::On);
    FUZZ_CHECK(ZelSim::loadScenario(QByteArray(scenario)));
    MeetingController* controller = MeetingController::Instance();
    // The room takes the events held for it after a few milliseconds, not
    // the program's two seconds: the inputs, not the wait, are the point.
    MeetingController::s_iRoomInitMs = 10;
    CZelAccountHelper::GetInstance()->ProcessLogin(0);
    FUZZ_CHECK(ZelSim::settle());
    controller->JoinMeeting(QStringLiteral("演示用户"), QStringLiteral("100000001"), false, false, nullptr);
    FUZZ_CHECK(ZelSim::settle());
    MeetingRoomDialog* room = controller->GetMeetingRoomDialogPtr();
    FUZZ_CHECK(room);
    // Inputs start on a room done opening: the local media are only adopted
    // once the media room is entered, a moment after the join.
    QElapsedTimer clock;
    clock.start();
    while (!(room->isInitComplete() && ZelSim::callCount(enter) > 0 && ZelSim::callCount(finish) > 0)
           && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    FUZZ_CHECK(room->isInitComplete());
    FUZZ_CHECK(ZelSim::callCount(enter) > 0);
    FUZZ_CHECK(ZelSim::callCount(finish) > 0);
    if (journalOff) {
        ZelSim::setJournalMode(ZelSim::JournalMode::Off);
        ZelSim::clearJournal();
    }
    FUZZ_CHECK(ZelSim::settle());
    return room;
}

// The stand-in's live message records once they settle at expected (or
// after 3 s): records are freed behind their delivery to the last receiver,
// and the controller hands some messages to a room still starting up later.
inline int settledRecords(int expected)
{
    QElapsedTimer clock;
    clock.start();
    while (ZelSim::liveRecords() != expected && clock.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return ZelSim::liveRecords();
}

// Questions left open are closed, as a user would.
inline void closeQuestions()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if ((qobject_cast<DlgLumoMsgBox*>(w) || qobject_cast<QDlgMessageBox*>(w)) && w->isVisible())
            w->close();
}

} // namespace FuzzRoom
