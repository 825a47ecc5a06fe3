#pragma once
// In meetings of the chat application an invited contact who has not joined
// is shown as a placeholder tile: its id is the contact's open id behind a
// mark. Only a leading mark makes a placeholder: a member's own user id may
// hold the same letters further on.

#include <cstddef>
#include <string>

namespace UnjoinedTileId {

inline constexpr char kMark[] = "unjoined_";
inline constexpr size_t kMarkLength = sizeof(kMark) - 1;

// The placeholder id of an invited contact.
inline std::string of(const std::string& openId) { return kMark + openId; }

// Whether the id is a placeholder's. The attendee order and counts also take
// the mark in capitals (anyCase); the mark is ASCII, so is the folding, and
// no locale changes it.
inline bool is(const std::string& id, bool anyCase = false)
{
    if (id.size() < kMarkLength)
        return false;
    for (size_t i = 0; i < kMarkLength; ++i) {
        char c = id[i];
        if (anyCase && c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != kMark[i])
            return false;
    }
    return true;
}

// The open id of a placeholder id; any other id unchanged.
inline std::string openIdOf(const std::string& id) { return is(id) ? id.substr(kMarkLength) : id; }

} // namespace UnjoinedTileId
