/*
 * Keeps the joined summary text between calls, so that a growing stream costs one append per
 * piece. pieceStored() appends the newest piece or marks the text stale; text() joins the whole
 * map anew when it is stale or no longer matches the store.
 */
#include "MeetingRoom/Subtitles/AISummaryStream.h"

#include "GlobalSubtitleData.h"

namespace AISummaryStream {

namespace {

struct Assembled {
    QString text;
    size_t pieces = 0;
    int64_t lastTime = 0;
    bool stale = false;
};

Assembled& assembled()
{
    static Assembled a;
    return a;
}

// The store still holds what was assembled, and nothing more.
bool matchesStore(const Assembled& a)
{
    const auto& pieces = CGlobalSubtitleData::mapAISummaryInfo;
    if (pieces.size() != a.pieces)
        return false;
    return pieces.empty() || pieces.rbegin()->first == a.lastTime;
}

} // namespace

void pieceStored(int64_t msgTime)
{
    Assembled& a = assembled();
    const auto& pieces = CGlobalSubtitleData::mapAISummaryInfo;
    // With 3 pieces up to time 30, storing 40 gives 4 entries and is appended; storing 30 again
    // leaves 3 and marks the text stale.
    const bool after = !pieces.empty() && pieces.rbegin()->first == msgTime && pieces.size() == a.pieces + 1
                       && (a.pieces == 0 || msgTime > a.lastTime);
    if (a.stale || !after) {
        a.stale = true;
        return;
    }
    a.text += QString::fromStdString(pieces.rbegin()->second);
    a.pieces = pieces.size();
    a.lastTime = msgTime;
}

const QString& text()
{
    Assembled& a = assembled();
    // matchesStore() compares just the count and the last time, so a piece replaced in place shows
    // only through the stale flag.
    if (a.stale || !matchesStore(a)) {
        a = Assembled();
        for (const auto& piece : CGlobalSubtitleData::mapAISummaryInfo)
            a.text += QString::fromStdString(piece.second);
        a.pieces = CGlobalSubtitleData::mapAISummaryInfo.size();
        if (a.pieces > 0)
            a.lastTime = CGlobalSubtitleData::mapAISummaryInfo.rbegin()->first;
    }
    return a.text;
}

} // namespace AISummaryStream
