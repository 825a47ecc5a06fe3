// Upgrade check and installation: asks the library for a newer version,
// offers it (or downloads it in the background when set), and hands the
// downloaded package to the system's installer before quitting.
#include "NorvaneAppManager.h"

#include "Common/InstallerLauncher.h"
#include "Common/ModalRunner.h"
#include "Controller/MeetingController.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "Dialog/mainui_ForocedUpgradeDlg.h"
#include "Dialog/mainui_NonForcedUpgradeDlg.h"
#include "Login/AppDlgBase.h"
#include "MainUI/MainUISettingUpgradePromptDlg.h"
#include "MainUI/MainUISettingUpgradeWizardDlg.h"
#include "MainUI/MainUIUpgradeDownloadingDlg.h"
#include "MainUI/MainUiDlg.h"
#include "QGlobalDataProcess.h"
#include "QGlobalDataSignals.h"
#include "QGlobalFunc.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QFile>
#include <QIcon>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace {

// The background download of the whole run, made on first use. A window it
// hangs on may take it down first, hence the guard.
QPointer<MainUIUpgradeDownloadingDlg> s_pBackgroundDownloadDlg;

// Update flags as the library reports them. The range check in onSysUpdateEvent relies on
// kFlagNone being the lowest and kFlagForced the highest.
constexpr int kFlagNone = 0;
constexpr int kFlagOptional = 1;
constexpr int kFlagForced = 2;
// Results of the offer dialogs. They must match what those dialogs pass to done(), as must the
// download results below; the value 1 occurs in both sets with different meanings.
constexpr int kResultUpdate = 1;
constexpr int kResultAppStore = 100;
constexpr int kDownloadComplete = 1;
constexpr int kDownloadFailed = 2;

bool isChatEmbeddedEdition()
{
    const int type = CGlobal::Instance().GetDeviceType();
    return type == 30 || type == 50;
}

struct UpgradeInfo {
    std::string version;
    std::string desc;
    // Starts outside the valid range, so an answer that leaves the flag unset is dropped as
    // unknown instead of passing for "no update".
    int flag = -1;
    bool fromSetting = false;
};

QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), int(text.size())); }

// Fetches the library's current upgrade answer. It is read anew at each use, so the offer and the
// later installation question each see the state of their own moment.
UpgradeInfo readUpgradeInfo()
{
    UpgradeInfo info;
    CZelAccountHelper::GetInstance()->GetUpdateInfomation(info.version, info.desc, info.flag, info.fromSetting);
    qInfo().noquote() << "[APP]lastVersion:" << fromUtf8(info.version) << ",desc:" << fromUtf8(info.desc)
                      << ",updateFlag:" << info.flag << ",fromSettingFlag:" << (info.fromSetting ? "true" : "false");
    return info;
}


void reportUpgradeEvent(const char* code, const char* value)
{
    CZelAccountHelper::GetInstance()->ReportUpgradeEvents(NorvaneAppManager::s_szApplicationId, code, value);
}

// The offer ended without an installation here: the store took the upgrade
// over (reported before this process ends) or the user declined it, which
// ends the program only for a forced upgrade.
void endWithoutInstalling(bool bAppStore, bool bForced)
{
    // The report goes out first because AppHandleExit ends the program.
    if (bAppStore) {
        reportUpgradeEvent("16", "1");
        QGlobalDataProcess::AppHandleExit();
        return;
    }
    reportUpgradeEvent("17", "1");
    if (bForced)
        QGlobalDataProcess::AppHandleExit();
}

// Each keeps its own title: the task bar tells them from the main window.
void prepareUpgradeDialog(QDialog* dialog)
{
    dialog->setWindowIcon(QIcon(QStringLiteral(":/QZelMeeting.ico")));
    dialog->setWindowModality(Qt::WindowModal);
}

// Runs the dialog and deletes it, unless something took it down meanwhile.
int runAndDelete(QDialog* dialog)
{
    // The dialog's event loop can destroy its parent and the dialog with it. The guard is null in
    // that case, and deleting null does nothing, so there is no double delete.
    QPointer<QDialog> guard(dialog);
    const int result = ModalRunner::exec(dialog);
    delete guard.data();
    return result;
}

// Accepts null, so callers can pass windows that were not created yet.
bool isShown(const QWidget* window) { return window && !window->isMinimized() && !window->isHidden(); }

} // namespace

// Only asks for the version; the answer comes back as WM_GETUPGRADEINFO_SUCCESS and is handled in
// onSysUpdateEvent. The embedded edition does not ask at all.
void NorvaneAppManager::CheckUpdate()
{
    if (isChatEmbeddedEdition()) {
        qInfo("ZELCHAT version don't check upgrade.");
        return;
    }
    qInfo("CheckUpdate");
    const QString qstrVerCode = CGlobal::Instance().GetZelMeetingVerCode();
    CZelAccountHelper::GetInstance()->SetShowNoUpdateFlag(false);
    // The request runs from the event loop after this method has returned, hence the version code
    // is captured by value.
    QTimer::singleShot(0, this, [qstrVerCode] {
        qInfo().noquote() << "CheckUpdate qstrVerCode:" << qstrVerCode;
        CZelAccountHelper::GetInstance()->CheckUpdateVersionV2(s_szApplicationId, qstrVerCode.toUtf8().toStdString());
    });
}

// The visible log-in window comes before the visible main window. Null is a valid answer and gives
// dialogs without a parent.
QWidget* NorvaneAppManager::UpgradeDialogParent() const
{
    if (m_pAppDlgBase && m_pAppDlgBase->isVisible())
        return m_pAppDlgBase;
    if (m_pMainUiDlg && m_pMainUiDlg->isVisible())
        return m_pMainUiDlg;
    return nullptr;
}

// The arguments are unused, since the answer is read from the account helper. After the first
// check the cases form one if-else chain without returns, so that s_bHandleUpgrade is set back to
// true at the end on each path.
void NorvaneAppManager::onSysUpdateEvent(int, uintptr_t, uintptr_t)
{
    // A second answer while an offer is up would stack a second offer.
    if (m_bUpgradeDlgOpen) {
        qWarning("[APP]onSysUpdateEvent while an upgrade offer is open, dropped");
        return;
    }
    s_bHandleUpgrade = false;
    const UpgradeInfo info = readUpgradeInfo();
    QPointer<QWidget> parent = UpgradeDialogParent();

    // Flags 0 to 2 pass; the initial -1 or a 3 is logged and dropped.
    if (info.flag < kFlagNone || info.flag > kFlagForced) {
        qWarning() << "[APP]onSysUpdateEvent unknown updateFlag, dropped:" << info.flag;
    } else if (info.flag != kFlagNone && !InstallerLauncher::isPlainVersion(fromUtf8(info.version))) {
        qWarning("[APP]onSysUpdateEvent offer without a usable version, dropped");
    } else {
        if (info.flag != kFlagNone)
            emit QGlobalDataSignals::Instance().sigUpdateInfo(fromUtf8(info.version), fromUtf8(info.desc));
        const bool bAutoDownload = CGlobal::Instance().IsOpenAutoDownloadUpgrade();
        // A meeting holds back the offer, which would cover the room, but not a background
        // download, which shows no window. A "no update" answer is also swallowed here when
        // automatic download is off.
        if (MeetingController::Instance()->GetMeetingRoomDialogPtr() && !bAutoDownload) {
            qInfo("[APP]onSysUpdateEvent in meetingRoom return");
            s_bClickCheckUpdate = false;
        } else if (info.flag == kFlagNone) {
            emit QGlobalDataSignals::Instance().sigNoUpdate();
            QGlobalFunc::ClearUploadPkg();
        } else if (bAutoDownload) {
            qInfo() << "IsOpenAutoDownloadUpgrade:" << "true";
            reportUpgradeEvent("16", "1");
            // The dialog is reused for later answers and made again only if it was destroyed, for
            // example together with its parent. s_bClickCheckUpdate is left alone on this path,
            // because CheckDownloadWatch still evaluates it.
            if (!s_pBackgroundDownloadDlg)
                s_pBackgroundDownloadDlg = new MainUIUpgradeDownloadingDlg(parent);
            // Stays hidden: the download watch offers the installation.
            s_pBackgroundDownloadDlg->startDownload(info.version);
        } else {
            qInfo() << "IsOpenAutoDownloadUpgrade:" << "false";
            s_bClickCheckUpdate = false;
            OfferUpgrade(info.version, info.flag, parent);
        }
    }
    s_bHandleUpgrade = true;
}

// Runs the whole foreground upgrade: offer, download, installation. The calls block in nested
// event loops, so the method returns only after the user is through, unless the program exits.
void NorvaneAppManager::OfferUpgrade(const std::string& strVersion, int iUpdateFlag, QWidget* pParent)
{
    // Held weakly because the window may be destroyed during one of the dialogs below; the later
    // dialogs then get a null parent instead of a dangling one.
    QPointer<QWidget> parent(pParent);
    const bool bForced = iUpdateFlag == kFlagForced;
    // Set before the first nested event loop and cleared as the last step, since onSysUpdateEvent
    // can be called again in between. An early return added here would have to clear it and emit
    // hideGrayWindow.
    m_bUpgradeDlgOpen = true;
    emit showGrayWindow();

    // The cast gives both branches of the conditional a common type; the two dialog classes do not
    // convert to each other.
    QDialog* offer = bForced ? static_cast<QDialog*>(new mainui_ForocedUpgradeDlg(parent))
                             : new mainui_NonForcedUpgradeDlg(parent, false, false);
    prepareUpgradeDialog(offer);
    const int result = runAndDelete(offer);

    bool bSelectUpdate = false;
    if (result == kResultUpdate) {
        bSelectUpdate = true;
        reportUpgradeEvent("16", "1");
        QPointer<MainUIUpgradeDownloadingDlg> download = new MainUIUpgradeDownloadingDlg(parent);
        download->startDownload(strVersion);
        const int downloaded = ModalRunner::exec(download);
        // The path is read before the dialog is deleted. If the dialog vanished while running, the
        // path is empty and the delete does nothing.
        const QString qstrPath = download ? download->GetDownloadPath() : QString();
        delete download.data();
        // With result 1 the package is installed and with 2 nothing more happens. Another value,
        // such as 0, means cancelled: a forced upgrade then ends the program, an optional one just
        // returns to it.
        if (downloaded == kDownloadComplete)
            TestInstallUpdate(qstrPath, parent, bForced);
        else if (downloaded != kDownloadFailed && bForced)
            QGlobalDataProcess::AppHandleExit();   // a forced upgrade that was cancelled
        // A failed download was shown to the user by the downloading dialog.
    } else {
        // Going to the store counts as accepting the upgrade in the log line below.
        bSelectUpdate = result == kResultAppStore;
        endWithoutInstalling(result == kResultAppStore, bForced);
    }

    qInfo("hideGrayWindow");
    emit hideGrayWindow();
    qInfo() << "bSelectUpdate:" << (bSelectUpdate ? "true" : "false");
    m_bUpgradeDlgOpen = false;
}

// Confirms an optional installation, checks the package, opens it and quits. A forced upgrade
// skips the confirmation. If a step fails, the method returns with a message and the program goes
// on running.
void NorvaneAppManager::TestInstallUpdate(QString qstrPath, QWidget* pParent, bool bForce)
{
    QPointer<QWidget> parent(pParent);
    if (!bForce) {
        auto* wizard = new MainUISettingUpgradeWizardDlg(parent);
        if (runAndDelete(wizard) != 1) {
            // The time of the refusal is stored and the package stays on disk, as nothing is
            // deleted on this path.
            QGlobalFunc::SaveIgnoreInstalTime();
            return;
        }
    }
    // Only the package the service published is opened: a changed, truncated
    // or vanished file goes, and the user is told to try again.
    const std::string digest = CZelAccountHelper::GetInstance()->GetUpdateFileSha256();
    // The empty path is tested first, so no digest is computed for it; it also occurs when the
    // download dialog was destroyed before its path could be read.
    if (qstrPath.isEmpty() || !InstallerLauncher::sha256Matches(qstrPath, QString::fromStdString(digest))) {
        qWarning().noquote() << "[APP]TestInstallUpdate package does not match the published digest, not opened:"
                             << qstrPath << (digest.empty() ? "(no digest published)" : "");
        if (!qstrPath.isEmpty())
            QFile::remove(qstrPath);
        DlgLumoMsgBox::ShowDlgNonblockTip(QStringLiteral("升级提示"), QStringLiteral("下载出现问题，请稍后重试"), {}, true,
                                          QStringLiteral("我知道了"), QString());
        return;
    }
    // Sent before opening, because a successful start of the installer leads straight to the exit.
    reportUpgradeEvent("08", "");

    const bool bRet = InstallerLauncher::open(qstrPath);
    qInfo().noquote() << "[APP]NorvaneAppManager::TestInstallUpdate qstrPath:" << InstallerLauncher::describe(qstrPath)
                      << ",bRet:" << (bRet ? "true" : "false");
    if (bRet) {
        // The installer needs the package while this process goes away.
        QThread::sleep(3);
        QGlobalDataProcess::AppHandleExit();
        return;
    }
    // Reached when the installer could not be opened; the package has passed the digest check and
    // is not removed.
    auto* prompt = new MainUISettingUpgradePromptDlg(parent);
    prompt->SetMessage(QStringLiteral("安装失败，请稍后再试！"));
    runAndDelete(prompt);
}

// Asks whether to install the package that the background download has completed, then follows the
// same installation path as the foreground upgrade.
void NorvaneAppManager::popDlgDownloadFinished()
{
    if (!s_pBackgroundDownloadDlg) {
        qWarning("[APP]popDlgDownloadFinished without a background download, dropped");
        return;
    }
    // Keeps CheckDownloadWatch from asking a second time while the dialogs below run their event
    // loops; it is cleared at the very end.
    m_bFinishedDlgOpen = true;
    const UpgradeInfo info = readUpgradeInfo();
    QPointer<QWidget> parent = UpgradeDialogParent();
    const bool bForced = info.flag == kFlagForced;

    emit showGrayWindow();
    QDialog* question = info.flag == kFlagOptional ? static_cast<QDialog*>(new mainui_NonForcedUpgradeDlg(parent, false, true))
                                                   : new mainui_ForocedUpgradeDlg(parent);
    prepareUpgradeDialog(question);
    const int result = runAndDelete(question);

    if (result == kResultUpdate) {
        // Checked again because the download dialog may have gone with its parent while the
        // question was open. The empty path then ends in the "try again" message of
        // TestInstallUpdate.
        const QString qstrPath = s_pBackgroundDownloadDlg ? s_pBackgroundDownloadDlg->GetDownloadPath() : QString();
        TestInstallUpdate(qstrPath, parent, bForced);
    } else {
        endWithoutInstalling(result == kResultAppStore, bForced);
    }
    qInfo("hideGrayWindow");
    emit hideGrayWindow();
    m_bFinishedDlgOpen = false;
}

// Made to be called repeatedly. Each check that fails just returns and leaves the state unchanged,
// so a completed download is offered on a later call, once the conditions hold.
void NorvaneAppManager::CheckDownloadWatch()
{
    if (!s_pBackgroundDownloadDlg || m_bFinishedDlgOpen)
        return;
    if (!CGlobal::Instance().IsOpenAutoDownloadUpgrade())
        return;
    // After "install next time" the question stays away unless the user asked for an update: a
    // click passes whatever the other flag says, and without a click s_bInstallNextTime being true
    // stops here.
    if (!s_bClickCheckUpdate && s_bInstallNextTime)
        return;
    // One window on screen is enough; with both minimised, hidden or not created, the question
    // waits.
    if (!isShown(m_pMainUiDlg) && !isShown(m_pAppDlgBase))
        return;

    unsigned position = 0;
    unsigned fileSize = 0;
    int downloadError = 0;
    bool verifyError = false;
    bool downloadComplete = false;
    CZelAccountHelper::GetInstance()->GetUpdateDownloadInfo(position, fileSize, downloadError, verifyError,
                                                            downloadComplete);
    // Only logged: the user sees no message from here, and while the library reports the error
    // each further call logs it again.
    if (downloadError != 0 || verifyError) {
        qWarning().noquote() << "下载出现问题，请稍后重试, Download return error: " << downloadError
                             << ", VerifyError:" << (verifyError ? "true" : "false");
        return;
    }
    if (downloadComplete) {
        popDlgDownloadFinished();
        // Cleared after the question has returned, so one click lets the question past
        // s_bInstallNextTime once.
        s_bClickCheckUpdate = false;
    }
}

// The background dialog may have been created without a parent, in which case no window deletes
// it. Calling this without a dialog, or twice, does nothing.
void NorvaneAppManager::ReleaseUpgradeDialogs()
{
    delete s_pBackgroundDownloadDlg.data();
    s_pBackgroundDownloadDlg = nullptr;
}
