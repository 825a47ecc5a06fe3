#pragma once
// The private folders a run uses in place of a user-data folder of another
// user. Each goes at exit, but not after a kill: the next start reclaims the
// ones whose run is over. The creating process is in the name.

#include <QDir>
#include <QString>

namespace ScratchFolders {

// The template (for QTemporaryDir) of a folder of the process pid in tempDir.
QString templateFor(qint64 pid, const QString& tempDir = QDir::tempPath());

// Removes the folders in tempDir named as ours, of this user, whose process
// no longer runs; links are not followed, neither to a folder nor inside
// one. Returns how many went.
int reclaimStale(const QString& tempDir = QDir::tempPath());

} // namespace ScratchFolders
