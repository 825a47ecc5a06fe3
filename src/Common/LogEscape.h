#pragma once
// A log record is one line the program wrote: text from outside (names,
// channel messages, links, library messages) must not start a line of its own,
// recolour the terminal or turn the record round. The log writer passes
// every message through here, so no caller has to remember it.

#include <QString>

namespace LogEscape {

// True for what must not reach the file raw: C0 controls, DEL, C1
// controls, the bidirectional controls and the line and paragraph
// separators.
bool mustEscape(char16_t c);

// The text with each such character written as "\n", "\r", "\t" or
// "\uXXXX" (lower-case hex); everything else, "\" included, as it is.
QString escaped(const QString& text);

} // namespace LogEscape
