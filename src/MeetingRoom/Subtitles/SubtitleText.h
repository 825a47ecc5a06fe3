#pragma once
// Text rules of the live subtitle box: names cut in the middle, Chinese text
// wrapped by characters and English by words, the tail of an utterance, and
// the markup of one speaker's line (every text escaped: names and words come
// from other attendees).

#include <QFontMetrics>
#include <QString>

namespace SubtitleText {

// A name longer than limit keeps its first limit / 2 characters, "..." and
// its last character.
QString TruncateWithMiddleEllipsis(const QString& name, int limit);

// Breaks before a character that would make the line wider than width; "、",
// "。", "：" and "？" never start a line.
QString wrapText(const QString& text, int width, const QFontMetrics& fm);
// Breaks before a word that would make the line wider than width; a word
// wider than width sits on a line of its own. The result is trimmed.
QString wrapTextEN(const QString& text, int width, const QFontMetrics& fm);
// The last n lines (all when fewer), trimmed.
QString getLastNLines(const QString& text, int n);

// One speaker's table: name cells in blue, the primary text in white and,
// when secondary is given, a second row in amber. Line breaks become <br>.
QString lineMarkup(const QString& name, const QString& primary, const QString* secondary, int fontPx);

} // namespace SubtitleText
