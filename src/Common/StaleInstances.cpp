#include "StaleInstances.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <csignal>
#include <limits>
#include <unistd.h>

namespace StaleInstances {
namespace {

QMutex s_mutex;
KillHook s_hook;

// A status file is a few kB; what lies beyond is not read.
constexpr qint64 kMaxStatusBytes = 64 * 1024;

bool processUid(const QString& dir, uint* uid)
{
    QFile status(dir + QStringLiteral("/status"));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    const std::optional<uint> found = uidFromStatus(status.read(kMaxStatusBytes));
    if (found)
        *uid = *found;
    return found.has_value();
}

QString exeFileName(const QString& dir)
{
    const QByteArray link = QFile::encodeName(dir + QStringLiteral("/exe"));
    char target[4096];
    const ssize_t n = ::readlink(link.constData(), target, sizeof(target));
    // A target that fills the buffer may be cut short: its last part is
    // then not the file's name.
    if (n <= 0 || size_t(n) >= sizeof(target))
        return {};
    return exeNameFromLink(QByteArray(target, int(n)));
}

bool isInstance(const QString& procRoot, qint64 pid, const QString& exeName, qint64 ownPid)
{
    if (pid <= 0 || pid == ownPid || exeName.isEmpty())
        return false;
    const QString dir = procRoot + QLatin1Char('/') + QString::number(pid);
    uint uid = 0;
    return processUid(dir, &uid) && uid == uint(::getuid()) && exeFileName(dir) == exeName;
}

} // namespace

std::optional<uint> uidFromStatus(const QByteArray& status)
{
    for (const QByteArray& line : status.split('\n')) {
        if (!line.startsWith("Uid:"))
            continue;
        const QByteArray field = line.mid(4).simplified().split(' ').value(0);
        // As the kernel writes it: no sign, no leading zero.
        if (field.isEmpty() || field.size() > 10 || (field.size() > 1 && field.at(0) == '0'))
            return std::nullopt;
        quint64 value = 0;
        for (const char c : field) {
            if (c < '0' || c > '9')
                return std::nullopt;
            value = value * 10 + quint64(c - '0');
        }
        if (value > std::numeric_limits<uint>::max())
            return std::nullopt;
        return uint(value);
    }
    return std::nullopt;
}

QString exeNameFromLink(const QByteArray& target)
{
    QString path = QFile::decodeName(target);
    // A binary replaced by an upgrade still runs from the old file.
    static const QString deleted = QStringLiteral(" (deleted)");
    if (path.endsWith(deleted))
        path.chop(deleted.size());
    return QFileInfo(path).fileName();
}

QString executableName() { return QStringLiteral("QZelMeeting"); }

QList<qint64> find(const QString& exeName, qint64 ownPid, const QString& procRoot)
{
    QList<qint64> pids;
    const QStringList entries = QDir(procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (ok && isInstance(procRoot, pid, exeName, ownPid))
            pids << pid;
    }
    return pids;
}

int killAll(const QList<qint64>& pids, const QString& exeName, qint64 ownPid, const QString& procRoot)
{
    KillHook hook;
    {
        QMutexLocker lock(&s_mutex);
        hook = s_hook;
    }
    int killed = 0;
    for (const qint64 pid : pids) {
        // The pid may have ended and been reused since it was found.
        if (!isInstance(procRoot, pid, exeName, ownPid))
            continue;
        if (hook)
            hook(pid);
        else if (::kill(pid_t(pid), SIGKILL) != 0)
            continue;
        ++killed;
    }
    return killed;
}

void setKillHook(KillHook hook)
{
    QMutexLocker lock(&s_mutex);
    s_hook = std::move(hook);
}

} // namespace StaleInstances
