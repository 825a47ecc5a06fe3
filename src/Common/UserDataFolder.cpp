#include "UserDataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sys/stat.h>
#include <unistd.h>

namespace UserDataFolder {

namespace {

constexpr mode_t kOthers = S_IRWXG | S_IRWXO;

// Takes group and others' rights away from an entry of the user's own;
// true when it had any. Links are not followed.
bool narrow(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    if (::lstat(name.constData(), &st) != 0 || S_ISLNK(st.st_mode) || st.st_uid != ::geteuid()
        || (st.st_mode & kOthers) == 0)
        return false;
    return ::chmod(name.constData(), st.st_mode & 07700 & ~mode_t(S_ISVTX)) == 0;
}

} // namespace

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

Privacy keepPrivate(const QString& root)
{
    Privacy result;
    const QString canonical = QFileInfo(root).canonicalFilePath();
    struct stat st;
    if (canonical.isEmpty() || ::stat(QFile::encodeName(canonical).constData(), &st) != 0) {
        result.refusedBecause = QStringLiteral("it does not exist");
        return result;
    }
    if (canonical == QDir::rootPath() || canonical == QDir(QDir::homePath()).canonicalPath())
        result.refusedBecause = QStringLiteral("it is not a folder of its own");
    else if (st.st_uid != ::geteuid())
        result.refusedBecause = QStringLiteral("it belongs to another user");
    else if (st.st_mode & S_ISVTX)
        result.refusedBecause = QStringLiteral("it is a shared folder (sticky bit)");
    if (!result.refusedBecause.isEmpty())
        return result;

    result.narrowed += narrow(canonical);
    const QDir top(canonical);
    for (const QFileInfo& entry : top.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        result.narrowed += narrow(entry.filePath());
        if (!entry.isDir() || entry.isSymLink())
            continue;
        const QDir folder(entry.filePath());
        for (const QFileInfo& inner : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
            result.narrowed += narrow(inner.filePath());
    }
    return result;
}

bool isOtherUsers(const QString& root)
{
    const QByteArray name = QFile::encodeName(root);
    struct stat st;
    if (::lstat(name.constData(), &st) == 0 && st.st_uid != ::geteuid())
        return true;
    return ::stat(name.constData(), &st) == 0 && st.st_uid != ::geteuid();
}

} // namespace UserDataFolder
