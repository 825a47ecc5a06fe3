// The upgrade offer as the service sends it: version, release notes, flag,
// package name, published digest and installation kind, shown in both offer
// dialogs and the About page, turned into the package's place and checked
// against a package on disk. Input: version, notes, package name, digest and
// installation kind separated by NUL bytes, then the flag byte, then the
// bytes of a package file.
#include "FuzzHub.h"
#include "FuzzSupport.h"

#include "AppWindowsSetup.h"
#include "CGlobal.h"
#include "Common/InstallerLauncher.h"
#include "Dialog/mainui_ForocedUpgradeDlg.h"
#include "Dialog/mainui_NonForcedUpgradeDlg.h"
#include "MainUI/MainUISettingAbout2Wgt.h"
#include "MainUI/MainUIUpgradeDownloadingDlg.h"
#include "ZelSim.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QLabel>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Widgets);
    installAppWindows();
    ZelSim::setJournalMode(ZelSim::JournalMode::On);
    ZelSim::setJournalCap(16);
    FuzzHub::stopWorkerAtExit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    const QByteArray version = in.until('\0');
    const QByteArray notes = in.until('\0');
    const QByteArray fileName = in.until('\0');
    const QByteArray digest = in.until('\0');
    const QByteArray kind = in.until('\0');
    const int flag = int(int8_t(in.byte()));
    const QByteArray package = in.rest();

    ZelSim::setUpgradeOffer(version.toStdString(), notes.toStdString(), flag, digest.toStdString());
    ZelSim::setUpgradePackage(fileName.toStdString());
    ZelSim::setUpgradeType(kind.toStdString());
    {
        mainui_NonForcedUpgradeDlg offer(nullptr, false, flag % 2 != 0);
        mainui_ForocedUpgradeDlg forced;
        // The notes are never taken for markup.
        FUZZ_CHECK(forced.findChild<QLabel*>(QStringLiteral("labelContent"))->textFormat() == Qt::PlainText);
        MainUISettingAbout2Wgt about;
        about.slotUpdateInfo(QString::fromUtf8(version), QString::fromUtf8(notes));
    }

    // Whatever the service names, the package stays a file of the folder.
    const QString dir = CGlobal::Instance().GetUserDataPath() + QStringLiteral("/upgrades");
    const QString path =
        MainUIUpgradeDownloadingDlg::packagePath(dir, QString::fromUtf8(fileName), QString::fromUtf8(version));
    FUZZ_CHECK(path.startsWith(dir + QLatin1Char('/')));
    const QString name = path.mid(dir.size() + 1);
    FUZZ_CHECK(!name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String("..") &&
               name != QLatin1String("."));
    InstallerLauncher::isPlainVersion(QString::fromUtf8(version));

    // A package matches only its own digest.
    const QString file = CGlobal::Instance().GetUserDataPath() + QStringLiteral("/fuzz_package");
    QFile out(file);
    FUZZ_CHECK(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(out.write(package) == package.size());
    out.close();
    const bool matches = InstallerLauncher::sha256Matches(file, QString::fromUtf8(digest));
    if (matches)
        FUZZ_CHECK(QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex() == digest.toLower());
    const QByteArray own = QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex();
    FUZZ_CHECK(InstallerLauncher::sha256Matches(file, QString::fromLatin1(own)));
    QFile::remove(file);
    FUZZ_CHECK(!InstallerLauncher::sha256Matches(file, QString::fromLatin1(own)));
    return 0;
}
