/*
 * A small state machine for leaving the media room, either to end the meeting or to move into a
 * group. begin() or beginGroupSwitch() opens a step, and mediaRoomLeft() closes it and tells the
 * caller which work is due. A leave takes precedence over a group move, and the handled flag lets
 * each step finish once however often the report comes.
 */
#include "MeetingRoom/Session/RoomLeaving.h"

RoomLeaving::RoomLeaving(QObject* parent) : QObject(parent)
{
    m_watchdog.setSingleShot(true);
    connect(&m_watchdog, &QTimer::timeout, this, &RoomLeaving::watchdogFired);
}

RoomLeaving::~RoomLeaving() = default;

bool RoomLeaving::begin(int iEndCode)
{
    if (m_bExiting) {
        // The code reported is the last one given before the exit ends.
        if (!m_bExitHandled)
            m_iEndCode = iEndCode;
        return false;
    }
    m_bExiting = true;
    m_bExitHandled = false;
    // A group move under way ends with the meeting.
    m_bSwitchingGroup = false;
    m_iEndCode = iEndCode;
    return true;
}

RoomLeaving::MediaRoomLeft RoomLeaving::mediaRoomLeft()
{
    m_watchdog.stop();
    // Asked first, since a move finishes here even though nobody is exiting; setting the handled
    // flag turns a repeated report into AlreadyFinished.
    if (m_bSwitchingGroup && !m_bExiting) {
        m_bSwitchingGroup = false;
        m_bExitHandled = true;
        return MediaRoomLeft::FinishGroupSwitch;
    }
    if (m_bExitHandled)
        return MediaRoomLeft::AlreadyFinished;
    m_bExitHandled = true;
    return MediaRoomLeft::FinishExit;
}

bool RoomLeaving::beginGroupSwitch(stMsgContent* pRecord, stMsgContent** ppOlder)
{
    *ppOlder = nullptr;
    if (m_bExiting)
        return false;
    // The same record passed twice is not handed back, or the caller would release the one still
    // held here.
    if (m_pGroupRecord != pRecord)
        *ppOlder = m_pGroupRecord;
    m_pGroupRecord = pRecord;
    // An earlier move may have left this set; cleared, watchdogFinishes() is true again for the
    // new move.
    m_bExitHandled = false;
    m_bSwitchingGroup = true;
    return true;
}

stMsgContent* RoomLeaving::takeGroupRecord()
{
    // Empties the slot before returning, so a second call gives null and the record cannot be
    // released twice through here.
    stMsgContent* pRecord = m_pGroupRecord;
    m_pGroupRecord = nullptr;
    return pRecord;
}

RoomLeaving::QuitStep RoomLeaving::requestQuit()
{
    if (m_bQuitAfterLeaving)
        return QuitStep::AlreadyQuitting;
    m_bQuitAfterLeaving = true;
    // The quit wish is already noted at this point, so isQuitAfterLeaving() is true while the
    // leave it asks for runs.
    if (!m_bExiting)
        return QuitStep::LeaveFirst;
    return m_bExitHandled ? QuitStep::QuitNow : QuitStep::QuitAfterExit;
}

bool RoomLeaving::beginReturnToMain()
{
    if (m_bReturningToMain)
        return false;
    m_bReturningToMain = true;
    return true;
}

void RoomLeaving::startWatchdog(int ms)
{
    m_watchdog.stop();
    m_watchdog.start(ms);
}
