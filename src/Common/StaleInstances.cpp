#include "StaleInstances.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <csignal>
#include <unistd.h>

namespace StaleInstances {
namespace {

QMutex s_mutex;
KillHook s_hook;

// The real uid of the process ("Uid:" line of its status).
bool processUid(const QString& dir, uint* uid)
{
    QFile status(dir + QStringLiteral("/status"));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("Uid:"))
            continue;
        bool ok = false;
        *uid = line.mid(4).simplified().split(' ').value(0).toUInt(&ok);
        return ok;
    }
    return false;
}

QString exeFileName(const QString& dir)
{
    const QByteArray link = QFile::encodeName(dir + QStringLiteral("/exe"));
    char target[4096];
    const ssize_t n = ::readlink(link.constData(), target, sizeof(target) - 1);
    if (n <= 0)
        return {};
    QString path = QFile::decodeName(QByteArray(target, int(n)));
    // A binary replaced by an upgrade still runs from the old file.
    static const QString deleted = QStringLiteral(" (deleted)");
    if (path.endsWith(deleted))
        path.chop(deleted.size());
    return QFileInfo(path).fileName();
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
