#include "MainUI/MainUIUpgradeDownloadingDlg.h"

#include "Common/InstallerLauncher.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "NorvaneAppManager.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kPollMs = 1000;
constexpr int kCompleteDelayMs = 500;
constexpr int kErrorCannotStart = 1;
constexpr int kErrorNoSpace = 6;

void reportEvent(const char* code, const char* value)
{
    CZelAccountHelper::GetInstance()->ReportUpgradeEvents(NorvaneAppManager::s_szApplicationId, code, value);
}

} // namespace

MainUIUpgradeDownloadingDlg::MainUIUpgradeDownloadingDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MainUIUpgradeDownloadingDlg"));
    setWindowTitle(CGlobal::Instance().GetAppName());
    setWindowIcon(QIcon(QStringLiteral(":/QZelMeeting.ico")));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("正在下载…"), this);
    label->setObjectName(QStringLiteral("lblDownloading"));
    layout->addWidget(label);
    m_pProgress = new QProgressBar(this);
    m_pProgress->setObjectName(QStringLiteral("hsProgress"));
    m_pProgress->setRange(0, 100);
    m_pProgress->setValue(0);
    layout->addWidget(m_pProgress);
    m_pCancel = new QPushButton(QStringLiteral("取消"), this);
    m_pCancel->setObjectName(QStringLiteral("pbCancelDownload"));
    layout->addWidget(m_pCancel);
    connect(m_pCancel, &QPushButton::clicked, this, &MainUIUpgradeDownloadingDlg::on_pbCancelDownload_clicked);

    m_pPollTimer = new QTimer(this);
    connect(m_pPollTimer, &QTimer::timeout, this, &MainUIUpgradeDownloadingDlg::timerUpdate);
    CZelAccountHelper::GetInstance()->SetUpdateDownloadInfo(0, 0);
}

MainUIUpgradeDownloadingDlg::~MainUIUpgradeDownloadingDlg()
{
    m_pPollTimer->stop();
}

int MainUIUpgradeDownloadingDlg::progress() const { return m_pProgress->value(); }

void MainUIUpgradeDownloadingDlg::startDownload(const std::string& version)
{
    const QString qstrVersion = QString::fromUtf8(version.data(), int(version.size()));
    m_bUnusableVersion = !InstallerLauncher::isPlainVersion(qstrVersion);
    m_pCancel->setEnabled(true);
    m_pProgress->setValue(0);
    m_pPollTimer->start(kPollMs);
    if (m_bUnusableVersion) {
        // Polled as a download that could not start.
        qWarning("[APP]startDownload: unusable version, no download");
        m_qstrDownloadPath.clear();
        return;
    }

    const QString dir = CGlobal::Instance().GetUserDataPath() + QStringLiteral("/upgrades");
    if (!QDir().mkpath(dir))
        qWarning().noquote() << "[APP]startDownload cannot create" << dir;
    // Only a file name of the service's answer is used: the package stays in the folder.
    QString fileName = QFileInfo(QString::fromStdString(CZelAccountHelper::GetInstance()->GetUpdateFileName())).fileName();
    if (fileName.isEmpty() || fileName == QLatin1String("..") || fileName == QLatin1String("."))
        fileName = QStringLiteral("QZelMeeting_%1.deb").arg(qstrVersion);
    m_qstrDownloadPath = dir + QLatin1Char('/') + fileName;
    qInfo().noquote() << "[APP]updat file name:" << m_qstrDownloadPath << "version:" << qstrVersion;
    CZelAccountHelper::GetInstance()->DownloadUpgradeFileV2(NorvaneAppManager::s_szApplicationId,
                                                            QFile::encodeName(m_qstrDownloadPath).toStdString());
}

void MainUIUpgradeDownloadingDlg::timerUpdate() { CheckDownloadProcess(); }

void MainUIUpgradeDownloadingDlg::CheckDownloadProcess()
{
    if (m_bUnusableVersion) {
        failDownload(kErrorCannotStart, false);
        return;
    }
    unsigned position = 0;
    unsigned fileSize = 0;
    int downloadError = 0;
    bool verifyError = false;
    bool downloadComplete = false;
    CZelAccountHelper::GetInstance()->GetUpdateDownloadInfo(position, fileSize, downloadError, verifyError,
                                                            downloadComplete);
    qInfo().noquote() << "DownloadError: " << downloadError << ",VerifyError:" << (verifyError ? "true" : "false")
                      << ",downloadComplete:" << (downloadComplete ? "true" : "false")
                      << "Download position/fileSize: " << position << "/" << fileSize;
    if (position != 0 && fileSize != 0) {
        if (m_bStartNotReported) {
            reportEvent("16", "2");
            m_bStartNotReported = false;
        }
        const int percent = qMin(100, int(double(position) * 100.0 / double(fileSize)));
        m_pProgress->setValue(percent);
        qInfo().noquote() << "Download percent: " << percent << "%";
    }
    if (downloadError != 0 || verifyError) {
        failDownload(downloadError, verifyError);
        return;
    }
    if (!downloadComplete)
        return;
    qInfo("Download Complete!");
    m_pPollTimer->stop();
    CZelAccountHelper::GetInstance()->SetUpdateDownloadInfo(0, 0);
    m_pCancel->setEnabled(false);
    m_pProgress->setValue(100);
    QTimer::singleShot(kCompleteDelayMs, this, [this] { done(1); });
}

void MainUIUpgradeDownloadingDlg::failDownload(int iError, bool bVerifyError)
{
    m_pPollTimer->stop();
    qWarning().noquote() << "[APP]download failed, error:" << iError << ",VerifyError:" << (bVerifyError ? "true" : "false");
    if (!CGlobal::Instance().IsOpenAutoDownloadUpgrade()) {
        QString text = QStringLiteral("下载出现问题，请稍后重试");
        if (!bVerifyError && iError == kErrorCannotStart)
            text = QStringLiteral("初始化下载失败，安装程序是否已经在运行？请稍后重试");
        else if (!bVerifyError && iError == kErrorNoSpace)
            text = QStringLiteral("存储空间不足，请清理空间后再试");
        DlgLumoMsgBox::ShowDlgNonblockTip(QStringLiteral("升级提示"), text, {}, true, QStringLiteral("我知道了"), QString());
    }
    done(2);
}

void MainUIUpgradeDownloadingDlg::on_pbCancelDownload_clicked()
{
    qInfo("[APP]Cancel download.");
    m_pPollTimer->stop();
    reportEvent("17", "2");
    CZelAccountHelper::GetInstance()->CancelDownloadUpgrade();
    done(0);
}
