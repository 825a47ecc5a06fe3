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

enum class Entry { Own, Removed, NotRemoved };

// An entry of another user goes, a link as itself; a folder with what is in
// it, whose links are not followed either.
Entry removeIfOthers(const QFileInfo& entry)
{
    const QByteArray name = QFile::encodeName(entry.filePath());
    struct stat st;
    if (::lstat(name.constData(), &st) != 0 || st.st_uid == ::geteuid())
        return Entry::Own;
    const bool gone = S_ISDIR(st.st_mode) ? QDir(entry.filePath()).removeRecursively() : ::unlink(name.constData()) == 0;
    return gone ? Entry::Removed : Entry::NotRemoved;
}

// Narrows the user's own entry (when narrowOwn), removes another user's;
// false when the entry is gone or stays another user's.
bool keepEntry(const QFileInfo& entry, Privacy* result, bool narrowOwn = true)
{
    switch (removeIfOthers(entry)) {
    case Entry::Own:
        if (narrowOwn)
            result->narrowed += narrow(entry.filePath());
        return true;
    case Entry::Removed:
        ++result->removed;
        return false;
    case Entry::NotRemoved:
        result->notRemoved << entry.filePath();
        return false;
    }
    return false;
}

constexpr QDir::Filters kEveryEntry = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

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
    for (const QFileInfo& entry : top.entryInfoList(kEveryEntry)) {
        if (!keepEntry(entry, &result) || !entry.isDir() || entry.isSymLink())
            continue;
        const QDir folder(entry.filePath());
        // The user's own folders deeper down (the store's) are left as they are.
        for (const QFileInfo& inner : folder.entryInfoList(kEveryEntry))
            keepEntry(inner, &result, !inner.isDir() || inner.isSymLink());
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
