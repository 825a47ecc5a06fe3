#pragma once
// Whether the client can keep anything: the user-data folder and the two
// folders below it that the log and the stored settings go into.

#include <QString>
#include <QStringList>

namespace UserDataFolder {

// The folder itself, its "/log" and its "/user_data".
QStringList foldersToWrite(const QString& root);

struct Problem {
    QString folder;   // empty when every folder can be written
    QString reason;
    bool isNull() const { return folder.isEmpty(); }
};

// Creates the folders and writes a scratch file into each, so that read-only
// mounts, full disks and files in the way show, for root as well. The first
// folder that fails, with why.
Problem check(const QString& root);

// The logs, the saved accounts and the rest are the user's alone: the folder
// and the folders in it become 0700, the files in those 0600 (deeper ones are
// out of others' reach through them). Permissions are only narrowed. A
// folder that is not a dedicated one (another user's, one with the sticky
// bit such as /tmp, the home folder or "/") is left as it is: then
// refusedBecause says why. narrowed counts the entries changed.
// Entries of another user in those folders (files, links, folders) were put
// there by somebody else while they were open to others: they are removed,
// never followed; removed counts them, notRemoved names those that stay.
struct Privacy {
    int narrowed = 0;
    int removed = 0;
    QStringList notRemoved;
    QString refusedBecause;
};
Privacy keepPrivate(const QString& root);

// The folder, or the one a link at its place leads to, exists and belongs
// to another user.
bool isOtherUsers(const QString& root);

} // namespace UserDataFolder
