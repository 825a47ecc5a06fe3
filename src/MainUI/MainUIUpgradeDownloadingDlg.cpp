/*
 * Follows one upgrade download that CZelAccountHelper carries out, by asking it once a second how
 * far it has come. startDownload() resets the dialog's state and makes the request; each timer
 * tick then runs CheckDownloadProcess(), which moves the bar and looks for failure or completion.
 * Failure, cancelling and completion stop the timer first and then leave through done() with their
 * own result. The position counters are the helper's, shared beyond this dialog, so they are set
 * to zero when the dialog is built and again once a download is complete.
 */
#include "MainUI/MainUIUpgradeDownloadingDlg.h"

#include "Common/GenerateResources.h"
#include "Common/InstallerLauncher.h"
#include "Component/WidgetMacTitle.h"
#include "Component/WindowKind.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "Dialog/UpgradeResources.h"
#include "NorvaneAppManager.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

namespace {
constexpr int kDownloadPollMs = 1000;
constexpr int kDownloadCompleteDelayMs = 500;
// The two error numbers for which failDownload() has a text of its own; other numbers get the
// general one.
constexpr int kDownloadCannotStart = 1;
constexpr int kDownloadNoSpace = 6;
// A minute without any change of an unfinished download is worth a line.
constexpr int kDownloadStalledPollsLogged = 60;

void reportDownloadEvent(const char* code, const char* value)
{
    CZelAccountHelper::GetInstance()->ReportUpgradeEvents(NorvaneAppManager::s_szApplicationId, code, value);
}

} // namespace

MainUIUpgradeDownloadingDlg::MainUIUpgradeDownloadingDlg(QWidget* parent) : QDialog(parent)
{
    initUpgradeResources();
    // Must come before the connects and setValue() below, which use the buttons and the slider it
    // creates.
    buildForm();
    WindowKind::setUp(this, WindowKind::Kind::Dialog, tr("下载更新"), {}, 8);
    // Escape cancels nothing: a download is ended by its buttons only.
    WindowKind::setKeepsEscape(this);
    setWindowIcon(QIcon(QStringLiteral(":/QZelMeeting.ico")));
    GenerateResources(this, QStringLiteral(":/qss/mainuiupgradedownloadingdlg.qss"));
    // Both slots are connected by hand. Their names also fit Qt's on_<object>_<signal> pattern, so
    // a call of connectSlotsByName() would connect them a second time.
    connect(m_pCancel, &QPushButton::clicked, this, &MainUIUpgradeDownloadingDlg::on_pbCancelDownload_clicked);
    connect(m_pClose, &QPushButton::clicked, this, &MainUIUpgradeDownloadingDlg::on_pbClose_clicked);

    m_pPollTimer = new QTimer(this);
    connect(m_pPollTimer, &QTimer::timeout, this, &MainUIUpgradeDownloadingDlg::timerUpdate);
    // Polling begins with the dialog, before a download is requested; startDownload() restarts the
    // timer, so the first poll after a request comes a full interval later.
    m_pPollTimer->start(kDownloadPollMs);
    m_download_part = 0;
    m_pProgress->setValue(0);
    CZelAccountHelper::GetInstance()->SetUpdateDownloadInfo(0, 0);

    auto* title = new WidgetMacTitle(this);
    title->move(0, 0);
    title->enableMax(false);
    title->enableMin(false);
    title->show();
    // The frame made in buildForm() covers the whole dialog, so the title has to lie above it to
    // be seen and clicked.
    title->raise();
    connect(title, &WidgetMacTitle::myClickMacButton, this, &MainUIUpgradeDownloadingDlg::onClickMacBtn);
    m_pClose->hide();
}

MainUIUpgradeDownloadingDlg::~MainUIUpgradeDownloadingDlg()
{
    m_pPollTimer->stop();
}

void MainUIUpgradeDownloadingDlg::buildForm()
{
    setObjectName(QStringLiteral("MainUIUpgradeDownloadingDlg"));
    // The x positions below are worked out for this fixed width: the image starts at (400 - 60) /
    // 2 = 170, the text at 100, the bar at 40 and the button at 150. Changing the width means
    // changing them too.
    setFixedSize(400, 310);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frmFrame"));
    frame->setGeometry(0, 0, 400, 310);
    auto* image = new QLabel(frame);
    image->setObjectName(QStringLiteral("lblImage"));
    image->setGeometry(170, 80, 60, 60);
    image->setScaledContents(true);
    auto* downloading = new QLabel(tr("正在下载…"), frame);
    downloading->setObjectName(QStringLiteral("lblDownloading"));
    downloading->setGeometry(100, 160, 200, 22);
    downloading->setAlignment(Qt::AlignCenter);
    m_pProgress = new QSlider(Qt::Horizontal, frame);
    m_pProgress->setObjectName(QStringLiteral("hsProgress"));
    m_pProgress->setGeometry(40, 197, 320, 10);
    m_pProgress->setRange(0, 100);
    // Shows progress only: the user cannot drag it.
    m_pProgress->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Without focus the arrow keys cannot move the slider either.
    m_pProgress->setFocusPolicy(Qt::NoFocus);
    m_pCancel = new QPushButton(tr("取消"), frame);
    m_pCancel->setObjectName(QStringLiteral("pbCancelDownload"));
    m_pCancel->setGeometry(150, 244, 100, 34);
    m_pClose = new QPushButton(frame);
    m_pClose->setObjectName(QStringLiteral("pbClose"));
    m_pClose->setFlat(true);
    m_pClose->setGeometry(364, 16, 20, 20);
}

int MainUIUpgradeDownloadingDlg::progress() const { return m_pProgress->value(); }

QString MainUIUpgradeDownloadingDlg::packagePath(const QString& upgradesDir, const QString& serviceFileName,
                                                 const QString& version)
{
    // Only a base name, of the service's answer or of the default: the
    // package stays in the folder whatever the texts hold.
    const auto baseName = [](const QString& name) {
        // The order matters: zero characters go first and the dot names are tested afterwards, so
        // a name that turns into ".." only by their removal is still turned down. "a/b/x.deb"
        // gives "x.deb", and a name ending in a slash gives an empty text.
        QString base = QFileInfo(name).fileName();
        base.remove(QChar(0));
        return base == QLatin1String("..") || base == QLatin1String(".") ? QString() : base;
    };
    QString fileName = baseName(serviceFileName);
    // The default ends in ".deb", so its base name is never empty and the result always names a
    // file.
    if (fileName.isEmpty())
        fileName = baseName(QStringLiteral("QZelMeeting_%1.deb").arg(version));
    return upgradesDir + QLatin1Char('/') + fileName;
}

// For part 300, position 200 and size 700 this is 500 * 100 / 1000 = 50. In 32 bits the product
// would overflow once about 43 million bytes are done. The total cannot be zero, as a zero size
// has already returned.
int MainUIUpgradeDownloadingDlg::percent(uint32_t part, uint32_t position, uint32_t fileSize)
{
    if (position == 0 || fileSize == 0)
        return -1;
    const uint64_t done = uint64_t(part) + position;
    const uint64_t total = uint64_t(part) + fileSize;
    return int(qMin<uint64_t>(100, done * 100 / total));
}

// Can be called again on the same dialog: the cancel report, the stall count and the bar start
// anew. m_bStartNotReported is not reset, so the start event goes out once per dialog object, not
// once per download.
void MainUIUpgradeDownloadingDlg::startDownload(const std::string& version)
{
    const QString qstrVersion = QString::fromUtf8(version.data(), int(version.size()));
    m_bUnusableVersion = !InstallerLauncher::isPlainVersion(qstrVersion);
    m_bCancelReported = false;
    m_iStalledPolls = 0;
    m_uLastPosition = 0;
    m_pCancel->setEnabled(true);
    m_pProgress->setValue(0);
    m_pPollTimer->start(kDownloadPollMs);
    if (m_bUnusableVersion) {
        // Polled as a download that could not start.
        qWarning("[APP]startDownload: unusable version, no download");
        m_qstrDownloadPath.clear();
        // The timer keeps running, so the next poll ends the dialog with Failed. Calling done()
        // here would be lost on a caller that runs exec() only afterwards, because exec() resets
        // the result.
        return;
    }

    const QString dir = CGlobal::Instance().GetUserDataPath() + QStringLiteral("/upgrades");
    if (!QDir().mkpath(dir))
        qWarning().noquote() << "[APP]startDownload cannot create" << dir;
    // May be empty; packagePath() then makes the name from the version.
    const std::string serviceName = CZelAccountHelper::GetInstance()->GetUpdateFileName();
    m_qstrDownloadPath =
        packagePath(dir, QString::fromUtf8(serviceName.data(), int(serviceName.size())), qstrVersion);
    qInfo().noquote() << "[APP]updat file name:" << m_qstrDownloadPath << "version:" << qstrVersion;
    CZelAccountHelper::GetInstance()->DownloadUpgradeFileV2(NorvaneAppManager::s_szApplicationId,
                                                            QFile::encodeName(m_qstrDownloadPath).toStdString());
}

void MainUIUpgradeDownloadingDlg::timerUpdate() { CheckDownloadProcess(); }

void MainUIUpgradeDownloadingDlg::CheckDownloadProcess()
{
    if (m_bUnusableVersion) {
        failDownload(kDownloadCannotStart, false, 0);
        return;
    }
    CZelAccountHelper* helper = CZelAccountHelper::GetInstance();
    unsigned position = 0;
    unsigned fileSize = 0;
    int downloadError = 0;
    bool verifyError = false;
    bool downloadComplete = false;
    helper->GetUpdateDownloadInfo(position, fileSize, downloadError, verifyError, downloadComplete);
    qInfo().noquote() << "m_download_part: " << m_download_part << "DownloadError: " << downloadError
                      << ",VerifyError:" << (verifyError ? "true" : "false")
                      << ",downloadComplete:" << (downloadComplete ? "true" : "false")
                      << "Download position/fileSize: " << position << "/" << fileSize;
    // Both must be known before anything is shown, so percent() cannot return -1 here. The bar is
    // moved before the error test, so a failing poll still shows how far the download came.
    if (position != 0 && fileSize != 0) {
        if (m_bStartNotReported) {
            reportDownloadEvent("16", "2");
            m_bStartNotReported = false;
        }
        m_download_part = helper->m_nDownloadPart;
        const int value = percent(m_download_part, position, fileSize);
        m_pProgress->setValue(value);
        qInfo().noquote() << "Download percent: " << value << "%";
    }
    // Tested before completion: a package that is complete but did not verify is a failure.
    if (downloadError != 0 || verifyError) {
        failDownload(downloadError, verifyError, position);
        return;
    }
    if (!downloadComplete) {
        // The test for equality logs a stall once, at its 60th poll, and not again until the
        // position has changed. As startDownload() sets the last position to 0, a download that
        // never gets its first byte is counted too. A stall only writes this line; it does not end
        // the download.
        if (position == m_uLastPosition && ++m_iStalledPolls == kDownloadStalledPollsLogged)
            qWarning().noquote() << "[APP]download has made no progress for" << kDownloadStalledPollsLogged << "s, at"
                                 << position << "/" << fileSize;
        else if (position != m_uLastPosition)
            m_iStalledPolls = 0;
        m_uLastPosition = position;
        return;
    }
    qInfo("Download Complete!");
    m_download_part = 0;
    // Stopped before the delay below, so that no further poll handles the same completion again.
    m_pPollTimer->stop();
    helper->m_nDownloadPart = 0;
    helper->SetUpdateDownloadInfo(0, 0);
    m_pCancel->setEnabled(false);
    m_pProgress->setValue(100);
    // Lets the full bar be seen before the dialog goes.
    QTimer::singleShot(kDownloadCompleteDelayMs, this, [this] { done(Complete); });
}

// The timer stops before the message and done(), so one failure is handled once. A verification
// error gets the general text whatever the error number is, and with automatic downloads switched
// on no message is shown at all.
void MainUIUpgradeDownloadingDlg::failDownload(int iError, bool bVerifyError, uint32_t position)
{
    m_download_part += position;
    qInfo().noquote() << "Download part: " << m_download_part;
    m_pPollTimer->stop();
    qWarning().noquote() << "[APP]download failed, error:" << iError << ",VerifyError:" << (bVerifyError ? "true" : "false");
    if (!CGlobal::Instance().IsOpenAutoDownloadUpgrade()) {
        QString text = tr("下载出现问题，请稍后重试");
        if (!bVerifyError && iError == kDownloadCannotStart)
            text = tr("初始化下载失败，安装程序是否已经在运行？请稍后重试");
        else if (!bVerifyError && iError == kDownloadNoSpace)
            text = tr("存储空间不足，请清理空间后再试");
        DlgLumoMsgBox::ShowDlgNonblockTip(tr("升级提示"), text, {}, true, tr("我知道了"), QString());
    }
    done(Failed);
}

// Shared by the cancel button, the close buttons and reject(). The flag guards only the report and
// the request; done() runs each time, so the dialog closes on a repeated call as well.
void MainUIUpgradeDownloadingDlg::cancelDownload()
{
    m_pPollTimer->stop();
    // One report and one cancel request, however the dialog is left.
    if (!m_bCancelReported) {
        m_bCancelReported = true;
        reportDownloadEvent("17", "2");
        CZelAccountHelper::GetInstance()->CancelDownloadUpgrade();
    }
    done(Cancelled);
}

void MainUIUpgradeDownloadingDlg::on_pbCancelDownload_clicked()
{
    qInfo("[APP]Cancel download.");
    cancelDownload();
}

void MainUIUpgradeDownloadingDlg::on_pbClose_clicked() { cancelDownload(); }

// The window system's close ends the dialog as its close button does: the
// download is cancelled and reported, never left running.
void MainUIUpgradeDownloadingDlg::reject() { cancelDownload(); }

// Only button type 0 closes; other types are ignored, in keeping with the disabled minimise and
// maximise buttons.
void MainUIUpgradeDownloadingDlg::onClickMacBtn(int iBtnType, QPushButton*)
{
    if (iBtnType == 0)
        on_pbClose_clicked();
}

void MainUIUpgradeDownloadingDlg::mousePressEvent(QMouseEvent* event)
{
    m_drag.press(this, event);
    QDialog::mousePressEvent(event);
}

void MainUIUpgradeDownloadingDlg::mouseReleaseEvent(QMouseEvent* event)
{
    m_drag.release();
    QDialog::mouseReleaseEvent(event);
}

// The new point is passed on by signal only when m_drag reports a move; the base class gets the
// event in either case.
void MainUIUpgradeDownloadingDlg::mouseMoveEvent(QMouseEvent* event)
{
    QPoint to;
    if (m_drag.move(this, event, &to)) {
        emit mouseButtonMove(to);
        emit signalMainWindowMove();
    }
    QDialog::mouseMoveEvent(event);
}
