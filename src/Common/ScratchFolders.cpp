#include "Common/ScratchFolders.h"

#include <QDebug>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace ScratchFolders {

namespace {

const QString kPrefix = QStringLiteral("QZelMeeting-");

// Still running, as far as this user can tell: a process of another user
// answers "not permitted", and a pid taken over since keeps its folder too.
bool runs(qint64 pid)
{
    return pid > 0 && pid <= qint64(INT32_MAX) && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

} // namespace

QString templateFor(qint64 pid, const QString& tempDir)
{
    return tempDir + QLatin1Char('/') + kPrefix + QString::number(pid) + QStringLiteral("-XXXXXX");
}

int reclaimStale(const QString& tempDir)
{
    static const QRegularExpression kName(QStringLiteral("^QZelMeeting-([1-9][0-9]{0,9})-[A-Za-z0-9]{6}$"));
    const QDir folder(tempDir);
    int removed = 0;
    for (const QString& name : folder.entryList({kPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch match = kName.match(name);
        if (!match.hasMatch() || runs(match.captured(1).toLongLong()))
            continue;
        const QString path = folder.filePath(name);
        struct stat st;
        // Only a real folder of ours: in a shared temporary folder nobody
        // else can rename it or what is in it.
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        if (QDir(path).removeRecursively())
            ++removed;
        else
            qWarning().noquote() << "[APP]a scratch folder of an earlier run cannot be removed:" << path;
    }
    return removed;
}

} // namespace ScratchFolders
