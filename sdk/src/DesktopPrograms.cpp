#include "DesktopPrograms.h"

#include <QDebug>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace {

QMutex s_dirsMutex;
QStringList s_programDirs;   // empty: PATH

QStringList programDirs()
{
    QMutexLocker lock(&s_dirsMutex);
    return s_programDirs;
}

struct Launch {
    QString program;
    QStringList args;
};

// In order of preference. GNOME has a page per device and none for screen
// casting, which it asks about on each use; KDE keeps the decisions of the
// desktop portal on its application permissions page.
QList<Launch> privacyLaunches(int kind)
{
    const QString gnomePage = kind == 1   ? QStringLiteral("camera")
                              : kind == 2 ? QStringLiteral("microphone")
                                          : QStringLiteral("privacy");
    return {{QStringLiteral("gnome-control-center"), {gnomePage}},
            {QStringLiteral("systemsettings"), {QStringLiteral("kcm_flatpak")}},
            {QStringLiteral("systemsettings5"), {QStringLiteral("kcm_flatpak")}}};
}

} // namespace

namespace ZelSim {
void setProgramDirs(const QStringList& dirs)
{
    QMutexLocker lock(&s_dirsMutex);
    s_programDirs = dirs;
}
} // namespace ZelSim

namespace ZelSimInternal {

bool desktopEnabled()
{
    return !programDirs().isEmpty() || !qEnvironmentVariableIsSet("ZELMEETING_NO_DESKTOP");
}

QString findProgram(const QString& name)
{
    const QStringList dirs = programDirs();
    if (!dirs.isEmpty())
        return QStandardPaths::findExecutable(name, dirs);
    if (qEnvironmentVariableIsSet("ZELMEETING_NO_DESKTOP"))
        return {};
    return QStandardPaths::findExecutable(name);
}

bool openPrivacySettings(int kind)
{
    for (const Launch& launch : privacyLaunches(kind)) {
        const QString path = findProgram(launch.program);
        if (path.isEmpty())
            continue;
        if (QProcess::startDetached(path, launch.args)) {
            qInfo().noquote() << "[SDK]privacy settings opened:" << path << launch.args.join(QLatin1Char(' '));
            return true;
        }
        qWarning().noquote() << "[SDK]privacy settings not started:" << path;
    }
    qWarning() << "[SDK]no privacy settings program found, kind:" << kind;
    return false;
}

} // namespace ZelSimInternal
