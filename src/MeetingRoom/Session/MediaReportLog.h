#pragma once
// Which of the library's per-attendee media reports are worth a log line:
// the first report of a user's video or audio, and each one that changes
// it. The library repeats unchanged reports many times a second in a large
// meeting; writing each would cost more than handling it.

#include <string>
#include <unordered_map>

class MediaReportLog {
public:
    enum class Stream { Video, Audio };

    // True when this report differs from the last one of the user's stream
    // (or is its first); remembers it either way.
    bool changed(const std::string& strUserID, Stream stream, bool bOpen);
    // The user left: a report after a new join is logged again.
    void forget(const std::string& strUserID) { m_states.erase(strUserID); }

private:
    // Per user: bit 0 video known, 1 video open, 2 audio known, 3 audio open.
    std::unordered_map<std::string, unsigned char> m_states;
};
