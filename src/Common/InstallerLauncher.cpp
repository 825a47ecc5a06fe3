#include "Common/InstallerLauncher.h"

#include <QRegularExpression>

#include <QDebug>
#include <QMutex>
#include <QProcess>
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
    return plain.match(version).hasMatch() && !version.contains(QLatin1String(".."));
}

} // namespace InstallerLauncher
