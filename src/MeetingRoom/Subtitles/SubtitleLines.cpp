/*
 * Keeps the lines in arrival order in one vector: add() refreshes or appends, expire() filters by
 * age. A refreshed time never moves a line.
 */
#include "MeetingRoom/Subtitles/SubtitleLines.h"

#include <algorithm>

void SubtitleLines::add(const QString& wordId, qint64 ts, const QString& userId, int cap)
{
    for (SubtitleLineEntry& e : m_entries) {
        if (e.qstrWordID == wordId) {
            e.i64TS = ts;
            return;
        }
    }
    // The speaker's old line goes before the cap is checked: at cap 2 with lines from A and B, a
    // new utterance of B leaves A in place.
    const auto same = std::find_if(m_entries.begin(), m_entries.end(),
                                   [&userId](const SubtitleLineEntry& e) { return e.qstrUserID == userId; });
    if (same != m_entries.end())
        m_entries.erase(same);
    if (!m_entries.isEmpty() && m_entries.size() >= cap)
        m_entries.removeFirst();
    m_entries.append({wordId, ts, userId});
}

bool SubtitleLines::expire(qint64 now, qint64 stay)
{
    const int before = m_entries.size();
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [now, stay](const SubtitleLineEntry& e) { return now - e.i64TS >= stay; }),
                    m_entries.end());
    return m_entries.size() != before;
}
