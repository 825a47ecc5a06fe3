#pragma once
// Files the client writes into its user-data folder are opened without
// following a link: a link planted there would otherwise send the log or the
// settings into a file of someone else's choosing.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/types.h>

namespace OwnFile {

// Opens path for writing (appending when append is set, else truncating),
// creating it owner-only (0600). A link, anything but a plain file, and a
// file of another user are refused; then why says so.
bool openForWriting(QFile& file, const QString& path, bool append, QString* why);

// Why a file at path may not be written by this user: "it is a link", "it
// is not a plain file" or "it belongs to another user"; empty when it may,
// or when there is nothing at path.
QString refusalOf(const QString& path);

// What became of a file saved whole.
struct SaveResult {
    bool ok = false;
    bool diskFull = false;   // no space (or no quota) left on the volume
    QString why;             // the cause, when not ok
};

// What saveWhole does with a link or another user's file at path.
enum class Planted { Refuse, Replace };

// Saves bytes as the file at path: written into a new owner-only file beside
// it, then put in its place, so that a file already there stays whole when
// anything fails. Anything but a plain file or a link at path is refused; a
// link or a file of another user is refused too, or replaced (the entry
// itself, never what a link leads to) as planted says. A replaced file of
// the user's own keeps its permissions.
SaveResult saveWhole(const QString& path, const QByteArray& bytes, Planted planted = Planted::Refuse);

// The longest file name, in bytes, that folder's file system takes (that of
// its nearest existing ancestor while it does not exist yet); 255 when it
// cannot be told.
int nameLimitIn(const QString& folder);

// The call saveWhole writes with (::write unless replaced); returns the one
// it replaces. Lets a test make a write fail as a full volume does.
using WriteCall = ssize_t (*)(int fd, const void* data, size_t size);
WriteCall replaceWriteCall(WriteCall call);

} // namespace OwnFile
