/*
 * Tracks the probes of one run and hands out their results strictly in row order. start registers
 * the ids, answer records results in whatever order they come, and resolve, called repeatedly with
 * the current time, settles at most one row per call.
 */
#include "MeetingRoom/Settings/NetCheckRun.h"

void NetCheckRun::start(const std::array<unsigned int, kRows>& ids, qint64 nowMs, int iWaitMs)
{
    clear();
    m_ids = ids;
    m_pending.fill(true);
    for (unsigned int id : ids) {
        if (id != 0)
            m_answers.emplace(id, Answer());
    }
    m_llDeadline = nowMs + iWaitMs;
}

void NetCheckRun::clear()
{
    m_ids.fill(0);
    m_pending.fill(false);
    m_answers.clear();
    m_llDeadline = 0;
}

bool NetCheckRun::answer(unsigned int id, const QByteArray& text, bool bOk, int iMs)
{
    const auto it = m_answers.find(id);
    // Only ids registered by start are known, so a late answer from an earlier run is dropped
    // unless its id is in use again.
    if (it == m_answers.end())
        return false;
    it->second.bDone = true;
    it->second.text = text;
    it->second.bOk = bOk;
    it->second.iMs = iMs;
    return true;
}

int NetCheckRun::currentRow() const
{
    for (int i = 0; i < kRows; ++i) {
        if (m_pending[size_t(i)])
            return i;
    }
    return kRows;
}

unsigned int NetCheckRun::pendingId(int iRow) const
{
    return iRow >= 0 && iRow < kRows && m_pending[size_t(iRow)] ? m_ids[size_t(iRow)] : 0;
}

std::optional<NetCheckRun::Settled> NetCheckRun::resolve(qint64 nowMs)
{
    const int row = currentRow();
    if (row == kRows)
        return std::nullopt;
    Settled settled;
    settled.iRow = row;
    const unsigned int id = m_ids[size_t(row)];
    const auto it = id != 0 ? m_answers.find(id) : m_answers.end();
    // A recorded answer counts even after the deadline. Without one, a run started at 1000 with a
    // wait of 12000 keeps waiting at 12999 and fails the row at 13000.
    if (it != m_answers.end() && it->second.bDone) {
        settled.bOk = it->second.bOk;
        settled.iMs = it->second.iMs;
    } else if (id != 0 && nowMs < m_llDeadline) {
        return std::nullopt;
    } else {
        settled.bTimedOut = true;
    }
    m_pending[size_t(row)] = false;
    return settled;
}
