#pragma once
// Another attendee's share is shown as a tile of its own: its id is the
// sharer's user id behind a mark. The media library knows the share stream
// by the sharer's bare user id, so a stream is started and stopped with
// sharerOf(tile id), never with the tile id.

#include <string>

namespace ShareTileId {

inline constexpr char kMark[] = "sharescreen_";
inline constexpr size_t kMarkLength = sizeof(kMark) - 1;

// The share tile id of a sharer.
inline std::string of(const std::string& sharerUserId) { return kMark + sharerUserId; }

// Any id that holds the mark is a share tile's.
inline bool is(const std::string& id) { return id.find(kMark) != std::string::npos; }

// The sharer's user id of a share tile id (what follows the mark); empty for
// an id that is no share tile's.
inline std::string sharerOf(const std::string& tileId)
{
    const size_t at = tileId.find(kMark);
    return at == std::string::npos ? std::string() : tileId.substr(at + kMarkLength);
}

} // namespace ShareTileId
