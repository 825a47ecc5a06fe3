#pragma once
// Writes a saved chat: every line followed by a line feed, in UTF-8 whatever
// the locale, replacing a file of the same name only once it is complete.
// A message is its heading line, then its text, every line of it indented:
// a text from a peer can never hold a line that reads as a heading. Other
// controls are written escaped, as in the log, so that showing the file in
// a terminal cannot move the cursor, recolour or retitle it.

#include "Common/OwnFile.h"

#include <QString>
#include <QStringList>

namespace ChatLogFile {

// Creates the folder with its missing parents; the result says why (and
// whether the volume is full) when the folder or the file cannot be written.
OwnFile::SaveResult write(const QString& folder, const QString& fileName, const QStringList& lines);

// The lines of one message: the heading on one line, then each line of the
// text (a break is any of LF, CR LF, CR, VT, FF, NEL, LS, PS) indented.
QStringList messageLines(const QString& heading, const QString& text);

} // namespace ChatLogFile
