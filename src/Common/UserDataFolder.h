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

} // namespace UserDataFolder
