#include "Common/SettingsFile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SettingsFile {

namespace {

QString errorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

OwnFile::SaveResult failed(const QString& why)
{
    OwnFile::SaveResult result;
    result.why = why;
    return result;
}

// What the user's own file at path holds, read without following a link;
// empty when a link, another user's file or nothing stands there.
bool readOwn(const QString& path, QByteArray* bytes, QString* why)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT || errno == ELOOP)
            return true;
        *why = errorText(errno);
        return false;
    }
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok)
        *why = errorText(errno);
    else if (!S_ISREG(st.st_mode)) {
        *why = QStringLiteral("it is not a plain file");
        ok = false;
    } else if (st.st_uid == ::geteuid()) {
        QFile file;
        ok = file.open(fd, QIODevice::ReadOnly);
        if (ok)
            *bytes = file.readAll();
        else
            *why = file.errorString();
    }
    ::close(fd);
    return ok;
}

// Qt's reader keeps what it parsed of a file while its size and time (in
// milliseconds) stay: a rewrite of the same size within the same millisecond
// gets a later time, so that a reader sees it.
void outdateParsedCopies(const QByteArray& name, const struct stat& before)
{
    struct stat after;
    if (::lstat(name.constData(), &after) != 0 || after.st_size != before.st_size)
        return;
    const auto ms = [](const struct timespec& t) { return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000; };
    if (ms(after.st_mtim) > ms(before.st_mtim))
        return;
    const qint64 later = ms(before.st_mtim) + 1;
    const struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(later / 1000), long(later % 1000) * 1000000}};
    ::utimensat(AT_FDCWD, name.constData(), times, AT_SYMLINK_NOFOLLOW);
}

// Runs edit on a copy of bytes in a new file beside path; the copy as edit
// left it.
bool editCopy(const QString& path, const QByteArray& bytes, const Edit& edit, QByteArray* edited, QString* why)
{
    QByteArray copy = QFile::encodeName(path) + ".edit.XXXXXX";
    // mkostemp creates the file exclusively: never through a link.
    const int fd = ::mkostemp(copy.data(), O_CLOEXEC);
    if (fd < 0) {
        *why = errorText(errno);
        return false;
    }
    QFile file;
    bool ok = file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle) && file.write(bytes) == bytes.size();
    if (!ok)
        *why = file.errorString();
    file.close();
    const QString copyPath = QFile::decodeName(copy);
    if (ok) {
        QSettings settings(copyPath, QSettings::IniFormat);
        edit(settings);
        settings.sync();
        // A format error is what was read of a damaged file; it is written anew all the same.
        ok = settings.status() != QSettings::AccessError;
        if (!ok)
            *why = QStringLiteral("the settings could not be written");
    }
    if (ok) {
        QFile result(copyPath);
        ok = result.open(QIODevice::ReadOnly);
        *edited = result.readAll();
        if (!ok)
            *why = result.errorString();
    }
    ::unlink(copy.constData());
    return ok;
}

// One change at a time: each reads the file, then replaces it.
QMutex& changes()
{
    static QMutex mutex;
    return mutex;
}

} // namespace

bool mayRead(const QString& path)
{
    const QString why = OwnFile::refusalOf(path);
    if (why.isEmpty())
        return true;
    qWarning().noquote() << "settings not read:" << path << why;
    return false;
}

Reader::Reader(const QString& path, const QString& group)
{
    if (!mayRead(path))
        return;
    m_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    if (!group.isEmpty())
        m_settings->beginGroup(group);
}

bool Reader::contains(const QString& key) const { return m_settings && m_settings->contains(key); }

QVariant Reader::value(const QString& key, const QVariant& def) const
{
    return m_settings ? m_settings->value(key, def) : def;
}

OwnFile::SaveResult change(const QString& path, const Edit& edit)
{
    QMutexLocker lock(&changes());
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray name = QFile::encodeName(path);
    struct stat before;
    const bool existed = ::lstat(name.constData(), &before) == 0;
    if (existed && !S_ISLNK(before.st_mode) && before.st_uid != ::geteuid())
        qWarning().noquote() << "settings file of another user replaced:" << path;
    else if (existed && S_ISLNK(before.st_mode))
        qWarning().noquote() << "link in place of a settings file replaced:" << path;

    QByteArray bytes;
    QByteArray edited;
    QString why;
    OwnFile::SaveResult result;
    if (readOwn(path, &bytes, &why) && editCopy(path, bytes, edit, &edited, &why))
        result = OwnFile::saveWhole(path, edited, OwnFile::Planted::Replace);
    else
        result = failed(why);
    if (!result.ok)
        qWarning().noquote() << "settings not written:" << path << result.why;
    else if (existed && S_ISREG(before.st_mode))
        outdateParsedCopies(name, before);
    return result;
}

OwnFile::SaveResult store(const QString& path, const QString& key, const QVariant& value)
{
    {
        const Reader stored(path);
        // The stored text read back compares as text with the value as it
        // would be written (true as "true", 3 as "3").
        if (stored.contains(key) && stored.value(key) == value) {
            OwnFile::SaveResult unchanged;
            unchanged.ok = true;
            return unchanged;
        }
    }
    return change(path, [&](QSettings& settings) { settings.setValue(key, value); });
}

} // namespace SettingsFile
