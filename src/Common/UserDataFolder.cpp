#include "UserDataFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace UserDataFolder {

QStringList foldersToWrite(const QString& root)
{
    return {root, root + QStringLiteral("/log"), root + QStringLiteral("/user_data")};
}

Problem check(const QString& root)
{
    if (root.isEmpty())
        return {QStringLiteral("(none)"), QStringLiteral("no user-data folder is set")};
    for (const QString& folder : foldersToWrite(root)) {
        if (!QDir().mkpath(folder)) {
            const QFileInfo info(folder);
            return {folder, info.exists() && !info.isDir() ? QStringLiteral("it is a file, not a folder")
                                                            : QStringLiteral("it cannot be created")};
        }
        // Permission bits do not tell: root writes past them, a read-only
        // mount stops everyone. Only a real write does.
        QTemporaryFile probe(folder + QStringLiteral("/.write-check-XXXXXX"));
        if (!probe.open() || probe.write("x", 1) != 1 || !probe.flush())
            return {folder, probe.errorString()};
    }
    return {};
}

} // namespace UserDataFolder
