#pragma once
// Writes a saved chat: every line followed by a line feed, in UTF-8 whatever
// the locale, replacing a file of the same name only once it is complete.

#include <QString>
#include <QStringList>

namespace ChatLogFile {

// Creates the folder with its missing parents. False, with the reason in
// why when given, when the folder or the file cannot be written.
bool write(const QString& folder, const QString& fileName, const QStringList& lines, QString* why = nullptr);

} // namespace ChatLogFile
