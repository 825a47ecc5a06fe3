/*
 * Writes files in two ways. saveWhole() checks what is at the path, fills a temporary file in the
 * same folder and renames it over the path, so readers see the old content or the new, never a
 * part. openForWriting() opens the path itself, checks the open descriptor and hands it to a
 * QFile. Failures come back as text taken from errno or as a refusal.
 */
#include "Common/OwnFile.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace OwnFile {

namespace {
// A plain global without a lock: replace it only while no save is running.
WriteCall g_write = &::write;

QString errorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

SaveResult failed(int error)
{
    SaveResult result;
    result.diskFull = error == ENOSPC || error == EDQUOT;
    result.why = errorText(error);
    return result;
}

SaveResult refused(const QString& why)
{
    SaveResult result;
    result.why = why;
    return result;
}

// Leaves *error untouched on success, so the caller must set it to 0 first. A short write is no
// failure: the loop goes on with the bytes that are left.
void writeAll(int fd, const QByteArray& bytes, int* error)
{
    const char* at = bytes.constData();
    size_t left = size_t(bytes.size());
    while (left > 0) {
        const ssize_t done = g_write(fd, at, left);
        // A signal interrupted the call before anything was written; the same bytes are tried
        // again.
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) {
            // A write that takes nothing without an error is a full volume in all but name.
            *error = done < 0 ? errno : ENOSPC;
            return;
        }
        at += done;
        left -= size_t(done);
    }
}
} // namespace

WriteCall replaceWriteCall(WriteCall call)
{
    const WriteCall before = g_write;
    // Null puts ::write back.
    g_write = call ? call : &::write;
    return before;
}

namespace {
QString refusalOf(const struct stat& st)
{
    // Can only be true for a stat filled by lstat, since stat and fstat describe what a link leads
    // to.
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("it is a link");
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("it is not a plain file");
    if (st.st_uid != ::geteuid())
        return QStringLiteral("it belongs to another user");
    return QString();
}
// The new file beside name: name with a random end, or a short hidden name
// where that end would make it longer than the folder's file system takes.
QByteArray temporaryTemplate(const QByteArray& name)
{
    constexpr int kRandomEnd = 7;   // ".XXXXXX"
    const int slash = name.lastIndexOf('/');
    const QByteArray folder = name.left(slash + 1);
    // With a limit of 255, a name of 248 bytes just fits with its random end (248 + 7), while one
    // of 250 gets the short hidden name. Without a slash in the name, folder is empty and "." is
    // asked instead.
    if (name.size() - (slash + 1) + kRandomEnd <= nameLimitIn(QFile::decodeName(folder.isEmpty() ? "." : folder)))
        return name + ".XXXXXX";
    return folder + ".save.XXXXXX";
}
} // namespace

int nameLimitIn(const QString& folder)
{
    constexpr int kUsualLimit = 255;
    // Climbs to the nearest folder that exists, stopping at the root or where the path no longer
    // gets shorter.
    QFileInfo at(folder);
    while (!at.exists() && !at.isRoot() && at.absoluteFilePath() != at.absolutePath())
        at = QFileInfo(at.absolutePath());
    const long limit = ::pathconf(QFile::encodeName(at.absoluteFilePath()).constData(), _PC_NAME_MAX);
    // pathconf gives -1 on failure or when there is no limit; that, and any value from 4080 (255 *
    // 16) up, falls back to 255.
    return limit > 0 && limit < kUsualLimit * 16 ? int(limit) : kUsualLimit;
}

QString refusalOf(const QString& path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QString();
    return refusalOf(st);
}

SaveResult saveWhole(const QString& path, const QByteArray& bytes, Planted planted)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat existing;
    bool replaces = false;
    if (::lstat(name.constData(), &existing) == 0) {
        const QString why = refusalOf(existing);
        // Replace covers links and plain files only; a folder, socket or device is refused under
        // either setting.
        const bool mayReplace = planted == Planted::Replace && (S_ISLNK(existing.st_mode) || S_ISREG(existing.st_mode));
        if (!why.isEmpty() && !mayReplace)
            return refused(why);
        // Another user's mode is not taken over: ours is owner-only.
        replaces = why.isEmpty();
    } else if (errno != ENOENT) {
        // Only a missing file lets the save go on; any other lstat error, such as a folder that
        // may not be searched, ends it here.
        return failed(errno);
    }

    // mkostemp creates the file exclusively: never through a link.
    QByteArray temporary = temporaryTemplate(name);
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return failed(errno);
    int error = 0;
    // mkostemp made the file 0600. The mask drops the file type and keeps the permission bits:
    // 0100644 becomes 0644.
    if (replaces && ::fchmod(fd, existing.st_mode & 07777) != 0)
        error = errno;
    if (!error)
        writeAll(fd, bytes, &error);
    // The data must reach the disk before the rename, or a crash could leave the name on an empty
    // or partial file.
    if (!error && ::fsync(fd) != 0)
        error = errno;
    // Closes whatever happened before, yet keeps the first error; close itself may report a late
    // write error.
    if (::close(fd) != 0 && !error)
        error = errno;
    // rename replaces a link planted meanwhile, never what it points to.
    if (!error && ::rename(temporary.constData(), name.constData()) != 0)
        error = errno;
    // The rename did not happen, so the file at path is as it was; only the temporary one is
    // removed.
    if (error) {
        ::unlink(temporary.constData());
        return failed(error);
    }
    SaveResult result;
    result.ok = true;
    return result;
}

bool openForWriting(QFile& file, const QString& path, bool append, QString* why)
{
    const QByteArray name = QFile::encodeName(path);
    // O_NONBLOCK keeps open from hanging on a FIFO that has no reader. O_TRUNC is left out on
    // purpose: nothing may be emptied before the checks below have passed.
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (append ? O_APPEND : 0);
    const int fd = ::open(name.constData(), flags, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        const int error = errno;
        if (why)
            *why = error == ELOOP ? QStringLiteral("it is a link") : QString::fromLocal8Bit(std::strerror(error));
        return false;
    }
    // Checked through the descriptor, not the path, so the file examined is the very one written
    // to, even if the path changes meanwhile. Truncation and the return to blocking mode come
    // last, once type and owner are accepted.
    struct stat st;
    QString refused;
    if (::fstat(fd, &st) != 0)
        refused = QString::fromLocal8Bit(std::strerror(errno));
    else if (!S_ISREG(st.st_mode))
        refused = QStringLiteral("it is not a plain file");
    else if (st.st_uid != ::geteuid())
        refused = QStringLiteral("it belongs to another user");
    else if ((!append && ::ftruncate(fd, 0) != 0) || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK & ~O_CREAT) != 0)
        refused = QString::fromLocal8Bit(std::strerror(errno));
    if (!refused.isEmpty()) {
        ::close(fd);
        if (why)
            *why = refused;
        return false;
    }
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Unbuffered | (append ? QIODevice::Append : QIODevice::OpenMode());
    // From here the QFile owns fd and closes it; if open fails, it is closed here.
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (why)
            *why = file.errorString();
        return false;
    }
    return true;
}

} // namespace OwnFile
