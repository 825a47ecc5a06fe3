#pragma once
// Writes a saved chat: every line followed by a line feed, in UTF-8 whatever
// the locale, replacing a file of the same name only once it is complete.

#include "Common/OwnFile.h"

#include <QString>
#include <QStringList>

namespace ChatLogFile {

// Creates the folder with its missing parents; the result says why (and
// whether the volume is full) when the folder or the file cannot be written.
OwnFile::SaveResult write(const QString& folder, const QString& fileName, const QStringList& lines);

} // namespace ChatLogFile
