#include "AttendeeSearchIndex.h"

#include "MeetingRoom/Video/CVideoCtrl.h"

#include <algorithm>

void AttendeeSearchIndex::update(const std::vector<CVideoCtrl*>& tiles, const std::map<CVideoCtrl*, bool>& deleted,
                                 uint64_t orderVersion)
{
    const uint64_t namesVersion = CVideoCtrl::namesVersion();
    if (orderVersion == m_orderVersion && namesVersion == m_namesVersion)
        return;
    m_orderVersion = orderVersion;
    m_namesVersion = namesVersion;
    // Cleared, not freed: the next copy takes about as much room.
    m_tiles.clear();
    m_ends.clear();
    m_text.resize(0);
    m_tiles.reserve(tiles.size());
    m_ends.reserve(tiles.size());
    for (CVideoCtrl* tile : tiles) {
        if (!tile || deleted.count(tile))
            continue;
        m_text += tile->NickNameForSearch();
        m_text += QChar(0);
        m_text += tile->PinYinForSearch();
        m_text += QChar(0);
        m_tiles.push_back(tile);
        m_ends.push_back(m_text.size());
    }
}

void AttendeeSearchIndex::find(const QString& upper, const std::map<CVideoCtrl*, bool>& deleted,
                               std::vector<CVideoCtrl*>& out) const
{
    out.clear();
    // A NUL in the text could match across two names: never in a name.
    if (upper.isEmpty() || upper.contains(QChar(0)))
        return;
    size_t tile = 0;
    int from = 0;
    while (tile < m_tiles.size()) {
        const int at = m_text.indexOf(upper, from);
        if (at < 0)
            break;
        // The tile whose part holds the match; its other key is not looked at.
        tile = size_t(std::upper_bound(m_ends.begin() + long(tile), m_ends.end(), at) - m_ends.begin());
        if (tile >= m_tiles.size())
            break;
        if (!deleted.count(m_tiles[tile]))
            out.push_back(m_tiles[tile]);
        from = m_ends[tile];
        ++tile;
    }
}
