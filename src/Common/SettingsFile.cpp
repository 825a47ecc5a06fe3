#include "Common/SettingsFile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <cctype>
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

// A new owner-only file beside path holding bytes (its name in copy); Qt's
// reader reads files only. False with why when it cannot be made.
bool writeCopy(const QString& path, const char* kind, const QByteArray& bytes, QByteArray* copy, QString* why)
{
    *copy = QFile::encodeName(path) + kind + ".XXXXXX";
    // mkostemp creates the file exclusively: never through a link.
    const int fd = ::mkostemp(copy->data(), O_CLOEXEC);
    if (fd < 0) {
        *why = errorText(errno);
        return false;
    }
    QFile file;
    const bool ok = file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle) && file.write(bytes) == bytes.size();
    if (!ok)
        *why = file.errorString();
    file.close();
    if (!ok)
        ::unlink(copy->constData());
    return ok;
}

// Runs edit on a copy of bytes in a new file beside path; the copy as edit
// left it.
bool editCopy(const QString& path, const QByteArray& bytes, const Edit& edit, QByteArray* edited, QString* why)
{
    QByteArray copy;
    if (!writeCopy(path, ".edit", withoutTypedValues(bytes), &copy, why))
        return false;
    bool ok = true;
    const QString copyPath = QFile::decodeName(copy);
    {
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

namespace {

// Whether an item of a value, as written in the file from its first
// character on, is read by Qt as starting with '@' (but "@@", its escape of
// a text that starts with one): a value of a stored type. A backslash may
// spell the '@' (in hex or octal), or join the next line on.
bool startsTyped(const QByteArray& item)
{
    int at = 0;
    const auto lineJoin = [&] {
        if (at + 1 >= item.size() || item[at] != '\\' || (item[at + 1] != '\n' && item[at + 1] != '\r'))
            return false;
        at += item.mid(at + 1, 2) == "\r\n" ? 3 : 2;
        return true;
    };
    while (lineJoin()) {
    }
    if (at < item.size() && item[at] == '"')
        ++at;
    while (lineJoin()) {
    }
    if (at >= item.size())
        return false;
    if (item[at] == '@')
        return at + 1 >= item.size() || item[at + 1] != '@';
    if (item[at] != '\\' || at + 1 >= item.size())
        return false;
    const char next = item[at + 1];
    int code = 0;
    if (next == 'x' || next == 'X') {
        int i = at + 2;
        for (; i < item.size() && std::isxdigit(uchar(item[i])); ++i) {
            const int digit = std::isdigit(uchar(item[i])) ? item[i] - '0' : (item[i] | 0x20) - 'a' + 10;
            code = qMin(code * 16 + digit, 0x110000);
        }
        return i > at + 2 && code == '@';
    }
    for (int i = at + 1; i < item.size() && item[i] >= '0' && item[i] <= '7'; ++i)
        code = qMin(code * 8 + (item[i] - '0'), 0x110000);
    return code == '@';
}

// Whether a line "key=value" (its joined lines included) holds an item of a
// stored type; items are parted by commas outside quotes, as Qt reads a list.
bool holdsTypedValue(const QByteArray& line)
{
    const int equals = line.indexOf('=');
    if (equals < 0)
        return false;
    bool quoted = false;
    int item = equals + 1;
    for (int i = item;; ++i) {
        if (i >= line.size() || (!quoted && line[i] == ',')) {
            while (item < i && (line[item] == ' ' || line[item] == '\t'))
                ++item;
            if (startsTyped(line.mid(item, i - item)))
                return true;
            if (i >= line.size())
                return false;
            item = i + 1;
        } else if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] != ',') {
            ++i;   // an escaped quote; a comma counts as a parting all the same
        } else if (line[i] == '"') {
            quoted = !quoted;
        }
    }
}

// Where the line that starts at start ends: at its line break, or at a later
// one when a backslash right before a break joins the next line on.
int lineEnd(const QByteArray& ini, int start)
{
    int end = start;
    for (;;) {
        while (end < ini.size() && ini[end] != '\n' && ini[end] != '\r')
            ++end;
        int slashes = 0;
        while (end - slashes - 1 >= start && ini[end - slashes - 1] == '\\')
            ++slashes;
        if (end >= ini.size() || slashes % 2 == 0)
            return end;
        end += ini.mid(end, 2) == "\r\n" ? 2 : 1;
    }
}

} // namespace

QByteArray withoutTypedValues(const QByteArray& ini)
{
    QByteArray kept;
    kept.reserve(ini.size());
    int start = 0;
    while (start < ini.size()) {
        const int end = lineEnd(ini, start);
        const QByteArray line = ini.mid(start, end - start);
        if (!holdsTypedValue(line))
            kept += line;
        // The line's break stays, so that what follows is read as before.
        if (end < ini.size())
            kept += ini[end];
        start = end + 1;
    }
    return kept;
}

bool mayRead(const QString& path)
{
    const QString why = OwnFile::refusalOf(path);
    if (why.isEmpty())
        return true;
    qWarning().noquote() << "settings not read:" << path << why;
    return false;
}

Reader::Reader(const QString& path, const QString& group, Codec codec)
{
    if (!mayRead(path))
        return;
    const auto open = [&](const QString& file) {
        auto settings = std::make_unique<QSettings>(file, QSettings::IniFormat);
        if (codec == Codec::Utf8)
            settings->setIniCodec("UTF-8");
        if (!group.isEmpty())
            settings->beginGroup(group);
        return settings;
    };
    QByteArray bytes;
    QString why;
    if (!readOwn(path, &bytes, &why)) {
        qWarning().noquote() << "settings not read:" << path << why;
        return;
    }
    const QByteArray clean = withoutTypedValues(bytes);
    if (clean == bytes) {
        m_settings = open(path);
        return;
    }
    qWarning().noquote() << "settings file holds values of a stored type, left unread:" << path;
    QByteArray copy;
    if (!writeCopy(path, ".read", clean, &copy, &why)) {
        qWarning().noquote() << "settings not read:" << path << why;
        return;
    }
    {
        const std::unique_ptr<QSettings> settings = open(QFile::decodeName(copy));
        for (const QString& key : settings->allKeys())
            m_values.insert(key, settings->value(key));
    }
    ::unlink(copy.constData());
}

bool Reader::contains(const QString& key) const
{
    return m_settings ? m_settings->contains(key) : m_values.contains(key);
}

QVariant Reader::value(const QString& key, const QVariant& def) const
{
    return m_settings ? m_settings->value(key, def) : m_values.value(key, def);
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
