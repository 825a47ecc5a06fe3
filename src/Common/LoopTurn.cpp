/*
 * A zero-interval timer started by the first join() marks the end of the turn, where turnEnds()
 * resets the count and, if asked, begins another turn.
 */
#include "Common/LoopTurn.h"

LoopTurn::LoopTurn(std::function<void()> resume, QObject* parent) : QObject(parent), m_onResume(std::move(resume))
{
    m_end.setSingleShot(true);
    m_end.setInterval(0);
    connect(&m_end, &QTimer::timeout, this, &LoopTurn::turnEnds);
}

void LoopTurn::join()
{
    if (m_end.isActive())
        return;
    m_clock.start();
    m_pieces = 0;
    m_end.start();
}

void LoopTurn::turnEnds()
{
    m_clock.invalidate();
    m_pieces = 0;
    if (!m_resume)
        return;
    // Cleared before m_onResume runs, so the callback may itself ask for a further turn.
    m_resume = false;
    join();
    m_onResume();
}
