/*
 * Launches the desktop's opener on a path, and holds the checks of a version string and a file
 * digest. open calls neither check, so running them beforehand is up to its caller. A hook set
 * through setHook takes the place of both the launch and the headless test.
 */
#include "Common/InstallerLauncher.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

namespace InstallerLauncher {
namespace {
QMutex s_mutex;
Hook s_hook;
const char kOpener[] = "xdg-open";
} // namespace

void setHook(Hook hook)
{
    QMutexLocker lock(&s_mutex);
    s_hook = std::move(hook);
}

QString describe(const QString& path)
{
    return QStringLiteral("%1 \"%2\"").arg(QLatin1String(kOpener), path);
}

bool open(const QString& path)
{
    // Copied under the lock but called outside it: a hook that itself calls setHook would
    // otherwise deadlock on the non-recursive mutex.
    Hook hook;
    {
        QMutexLocker lock(&s_mutex);
        hook = s_hook;
    }
    if (hook)
        return hook(path);
    // Headless runs (tests, tools) must not open anything on a desktop.
    if (qEnvironmentVariableIsSet("ZELMEETING_NO_DESKTOP")) {
        qInfo().noquote() << "[APP]desktop launches are off, not opening" << path;
        return false;
    }
    return QProcess::startDetached(QLatin1String(kOpener), QStringList{path});
}

bool isPlainVersion(const QString& version)
{
    static const QRegularExpression plain(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9A-Za-z][0-9A-Za-z._+-]{0,63}")));
    // The pattern lets dots through one by one, so "1..2" matches it and only the second test
    // refuses it.
    return plain.match(version).hasMatch() && !version.contains(QLatin1String(".."));
}

bool sha256Matches(const QString& path, const QString& digestHex)
{
    static const QRegularExpression hex(QRegularExpression::anchoredPattern(QStringLiteral("[0-9A-Fa-f]{64}")));
    if (!hex.match(digestHex).hasMatch())
        return false;
    // A device or pipe in the package's place is no package (and may never end).
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return false;
    // Compared as decoded bytes, so the case of the hex digits does not matter.
    return hash.result() == QByteArray::fromHex(digestHex.toLatin1());
}

} // namespace InstallerLauncher
