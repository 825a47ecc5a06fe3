#pragma once
// Files the client writes into its user-data folder are opened without
// following a link: a link planted there would otherwise send the log or the
// settings into a file of someone else's choosing.

#include <QFile>
#include <QString>

namespace OwnFile {

// Opens path for writing (appending when append is set, else truncating),
// creating it owner-only (0600). A link, anything but a plain file, and a
// file of another user are refused; then why says so.
bool openForWriting(QFile& file, const QString& path, bool append, QString* why);

} // namespace OwnFile
