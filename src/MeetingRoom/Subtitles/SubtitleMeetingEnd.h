#pragma once
// The meeting's live subtitles and AI summary end with it: the library's
// store keeps them for the program's life, so the next meeting would start
// with subtitles marked on (nothing shown, the translation groups joined by
// themselves) and the last meeting's summary.

namespace SubtitleMeetingEnd {

// Subtitles off, no summary asked for nor collected. The user's subtitle
// choices (languages, position, screen, font) stay.
void clear();

} // namespace SubtitleMeetingEnd
