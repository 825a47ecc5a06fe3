/*
 * Remembers media reports per user until a tile can use them, and keeps the attendee names in
 * order of arrival. The report methods return whether the stream is to be received now and note
 * what takePending() hands out later. The names live in two containers that must change together:
 * one ordered by arrival number for listing, one ordered by name for finding who left.
 */
#include "MeetingRoom/Session/RoomTiles.h"

#include <QtGlobal>

namespace {

constexpr int kParticipant = 1;

// Audio counts 2 and video 1, so both give 3 and neither gives 0; takePending() takes the same
// code apart.
int combinedCode(bool bAudio, bool bVideo) { return bAudio && bVideo ? 3 : bAudio ? 2 : bVideo ? 1 : 0; }

void keepIf(std::map<std::string, bool>& kept, const std::string& strUserID, bool bKeep)
{
    // Only open streams have an entry; a missing one means closed.
    if (bKeep)
        kept[strUserID] = true;
    else
        kept.erase(strUserID);
}

} // namespace

bool RoomTiles::videoReported(const std::string& strUserID, Tile tile, bool bOpen, int iIdentity)
{
    // A shown tile with identity 1 and an open video gives true and keeps the entry; another
    // identity gives false and removes it. Without a tile an open report is kept whatever the
    // identity.
    const bool bReceive = tile == Tile::Shown && bOpen && iIdentity == kParticipant;
    // A placeholder entry forgets the report: its user gets a fresh one.
    keepIf(m_video, strUserID, tile == Tile::None ? bOpen : bReceive);
    return bReceive;
}

bool RoomTiles::audioReported(const std::string& strUserID, Tile tile, bool bOpen, int iIdentity)
{
    if (tile == Tile::Placeholder) {
        m_audio.erase(strUserID);
        return false;
    }
    // Without a tile the identity is not consulted, so an open report is kept for later though the
    // method returns false.
    const bool bParticipant = tile == Tile::None || iIdentity == kParticipant;
    keepIf(m_audio, strUserID, bOpen && bParticipant);
    return tile == Tile::Shown && bOpen && bParticipant;
}

void RoomTiles::streamsReported(const std::string& strUserID, bool bAudio, bool bVideo)
{
    // A later report replaces the earlier one, so only the latest pair waits.
    m_streams[strUserID] = combinedCode(bAudio, bVideo);
}

RoomTiles::Pending RoomTiles::takePending(const std::string& strUserID)
{
    Pending pending;
    const auto itVideo = m_video.find(strUserID);
    // The video and audio entries are read but stay in place; only the combined report below is
    // removed by taking it.
    pending.bVideo = itVideo != m_video.end() && itVideo->second;
    const auto itAudio = m_audio.find(strUserID);
    pending.bAudio = itAudio != m_audio.end() && itAudio->second;
    const auto itStream = m_streams.find(strUserID);
    if (itStream != m_streams.end()) {
        const int v = itStream->second;
        m_streams.erase(itStream);
        // Tells a report of "both closed" (code 0) from no report at all.
        pending.bCombined = true;
        pending.bCombinedAudio = v == 2 || v == 3;
        pending.bCombinedVideo = v == 1 || v == 3;
    }
    return pending;
}

void RoomTiles::forgetPending()
{
    m_video.clear();
    m_audio.clear();
}

void RoomTiles::setAttendeeNames(const QStringList& names)
{
    // Both containers are emptied before the list is replayed; a name that occurs twice in it
    // becomes two attendees.
    m_names.clear();
    m_arrivals.clear();
    for (const QString& name : names)
        attendeeJoined(name);
}

void RoomTiles::attendeeJoined(const QString& qstrName)
{
    // Numbers are never reused, not even after setAttendeeNames(), so a new key is the largest and
    // the hint at the end holds.
    const quint64 arrival = m_iNextArrival++;
    m_names.emplace_hint(m_names.end(), arrival, qstrName);
    // Equal names keep their arrival order: a multimap adds at the end of its range.
    m_arrivals.emplace(qstrName, arrival);
}

void RoomTiles::attendeeLeft(const QString& qstrName)
{
    // Finds the earliest arrival among equal names: after A, B, A joined as 0, 1, 2, a leaving A
    // removes 0 and the list reads B, A.
    const auto it = m_arrivals.lower_bound(qstrName);
    if (it == m_arrivals.end() || it->first != qstrName)
        return;
    // Must come before the next line, which makes the iterator holding the arrival number invalid.
    m_names.erase(it->second);
    m_arrivals.erase(it);
}

QStringList RoomTiles::attendeeNames() const
{
    QStringList names;
    names.reserve(int(m_names.size()));
    for (const auto& entry : m_names)
        names << entry.second;
    return names;
}

// An empty list still counts as 1.
int RoomTiles::shownAttendeeCount() const { return qMax(1, int(m_names.size())); }
