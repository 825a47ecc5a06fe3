#pragma once
// The streamed AI summary as one text: the subtitle store's pieces
// (CGlobalSubtitleData::mapAISummaryInfo) in the order of their times. A
// piece that comes after all the others is appended to what was assembled;
// any other change (a piece in between, one sent again, the store cleared)
// assembles the text anew, which is rare. Main thread only.

#include <QString>

#include <cstdint>

namespace AISummaryStream {

// Called where a piece was stored under its time.
void pieceStored(int64_t msgTime);
// The pieces as one text.
const QString& text();

} // namespace AISummaryStream
