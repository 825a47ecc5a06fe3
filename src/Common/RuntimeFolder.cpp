/*
 * Picks a folder that only the current user can enter: choose tries the runtime folder, then
 * creates or reuses the fallback, and refusalOf is the test either must pass. Failure is an empty
 * path with the reason as text.
 */
#include "RuntimeFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace RuntimeFolder {

QString refusalOf(const QString& path)
{
    struct stat st{};
    // lstat describes a link itself instead of its target, without which the link test below could
    // not work.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("it is a link");
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("it is not a folder");
    if (st.st_uid != ::geteuid())
        return QStringLiteral("it belongs to another user (uid %1)").arg(st.st_uid);
    // Any group or other bit refuses the folder: 0700 passes, 0750 is reported as "mode 0750".
    if (st.st_mode & (S_IRWXG | S_IRWXO))
        return QStringLiteral("others may enter it (mode %1)").arg(st.st_mode & 07777, 4, 8, QLatin1Char('0'));
    return {};
}

Choice choose(const QString& runtimeDir, const QString& fallback)
{
    // The reason an unfit runtime folder was passed over is dropped; a refusal speaks of the
    // fallback alone.
    if (!runtimeDir.isEmpty() && QDir::isAbsolutePath(runtimeDir) && refusalOf(runtimeDir).isEmpty())
        return {runtimeDir, {}};
    // An existing one is not widened or taken over: it is checked as it is.
    if (::mkdir(QFile::encodeName(fallback).constData(), 0700) != 0 && errno != EEXIST)
        return {{}, QStringLiteral("%1 cannot be created (%2)").arg(fallback, QString::fromLocal8Bit(std::strerror(errno)))};
    const QString why = refusalOf(fallback);
    if (!why.isEmpty())
        return {{}, QStringLiteral("%1 is not used: %2").arg(fallback, why)};
    return {fallback, {}};
}

Choice forThisUser()
{
    return choose(qEnvironmentVariable("XDG_RUNTIME_DIR"), QStringLiteral("/tmp/qzelmeeting-%1").arg(::geteuid()));
}

} // namespace RuntimeFolder
