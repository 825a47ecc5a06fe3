/*
 * Builds two installer pages in code, with fixed coordinates and no form file: a completion notice
 * and a start page whose options panel unfolds beneath it. On the start page one checkbox drives
 * the window height, the visibility of the panel and which corners are rounded, so these must
 * change together. The browse button runs a modal file dialog and puts the chosen path into the
 * panel's edit field.
 */
#include "Dialog/MainUIInstallerPages.h"

#include "CGlobal.h"
#include "Common/ModalRunner.h"
#include "Component/FileDialogs.h"

#include <QCheckBox>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// The version the wizard announces, after the product's name.
const char kInstallerVersion[] = " v1.3.4";
// Used both when the start page is built and when its options are folded away, so the folded page
// looks the same each time. The type selector also matches the labels inside the frame, because
// QLabel derives from QFrame.
const char kInstallerFrameRound[] = "QFrame {border-radius: 4px;}";

// Returns the label so that the caller can chain a setting such as the alignment. The parent
// widget owns it, and callers that need nothing more may drop the pointer.
QLabel* installerLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    return label;
}
} // namespace

MainUISettingUpgradeCompletedDlg::MainUISettingUpgradeCompletedDlg(QWidget* parent)
    : FramelessAgreementDialog(parent, QStringLiteral("MainUISettingUpgradeCompletedDlg"),
                               QStringLiteral(":/qss/mainuisettingupgradecompleteddlg_mac.qss"), 8)
{
    // The frame below has the same size, so the two must be changed together.
    setFixedSize(460, 310);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frmFrame"));
    frame->setGeometry(0, 0, 460, 310);
    installerLabel(frame, "lblImage", QString(), QRect(200, 80, 60, 60))->setScaledContents(true);
    // Centred in the window: 150 plus half the width of 160 is 230, half of 460. The text is
    // centred inside as well, so a longer or shorter name stays in the middle while it fits.
    installerLabel(frame, "lblVersion", CGlobal::Instance().GetAppName() + QLatin1String(kInstallerVersion), QRect(150, 156, 160, 22))
        ->setAlignment(Qt::AlignCenter);
    installerLabel(frame, "lblComplete", tr("安装完成"), QRect(180, 188, 100, 20))->setAlignment(Qt::AlignCenter);
    auto* start = new QPushButton(tr("开始使用"), frame);
    start->setObjectName(QStringLiteral("pbStartToUse"));
    start->setGeometry(180, 244, 100, 34);
    // Kept hidden; the close button the user sees is the one at the top left, made next. Both end
    // in the same handler.
    auto* close = new QPushButton(frame);
    close->setObjectName(QStringLiteral("pbClose"));
    close->setGeometry(420, 20, 20, 20);
    close->hide();
    auto* closeMac = new QPushButton(frame);
    closeMac->setObjectName(QStringLiteral("pbClose_mac"));
    closeMac->setGeometry(20, 20, 20, 20);
    // Connected by hand: the page has no generated form to connect slots by name, so the on_ names
    // alone would do nothing.
    connect(start, &QPushButton::clicked, this, &MainUISettingUpgradeCompletedDlg::on_pbStartToUse_clicked);
    connect(close, &QPushButton::clicked, this, &MainUISettingUpgradeCompletedDlg::on_pbClose_clicked);
    connect(closeMac, &QPushButton::clicked, this, &MainUISettingUpgradeCompletedDlg::on_pbClose_mac_clicked);
}

void MainUISettingUpgradeCompletedDlg::on_pbStartToUse_clicked() { qInfo("Click on Start To Use button."); }

void MainUISettingUpgradeCompletedDlg::on_pbClose_clicked()
{
    qInfo("Window closed.");
    close();
}

// Forwards to the other close handler, so both buttons log and close in the same way.
void MainUISettingUpgradeCompletedDlg::on_pbClose_mac_clicked() { on_pbClose_clicked(); }

MainUISettingUpgradeDlg::MainUISettingUpgradeDlg(QWidget* parent)
    : FramelessAgreementDialog(parent, QStringLiteral("MainUISettingUpgradeDlg"),
                               QStringLiteral(":/qss/mainuisettingupgradedlg.qss"), 4)
{
    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName(QStringLiteral("frmFrame"));
    m_pFrame->setGeometry(0, 0, 460, 330);
    m_pFrame->setStyleSheet(QLatin1String(kInstallerFrameRound));
    installerLabel(m_pFrame, "lblImage", QString(), QRect(197, 80, 60, 60))->setScaledContents(true);
    installerLabel(m_pFrame, "lblVersion", CGlobal::Instance().GetAppName() + QLatin1String(kInstallerVersion), QRect(150, 160, 160, 22))
        ->setAlignment(Qt::AlignCenter);
    auto* start = new QPushButton(tr("开始使用"), m_pFrame);
    start->setObjectName(QStringLiteral("pbStartToUse"));
    start->setGeometry(180, 190, 100, 34);
    m_pReadAndAgree = new QCheckBox(tr("我已阅读并同意"), m_pFrame);
    m_pReadAndAgree->setObjectName(QStringLiteral("ckbReadAndAgree"));
    m_pReadAndAgree->setGeometry(142, 250, 114, 20);
    auto* agreement = new QPushButton(tr("服务协议"), m_pFrame);
    agreement->setObjectName(QStringLiteral("pbServiceAgreement"));
    // The checkbox ends at 142 + 114 = 256, exactly where this flat button starts, so the two read
    // as one sentence. If either text grows, both rectangles need a new look.
    agreement->setGeometry(256, 248, 71, 24);
    agreement->setFlat(true);
    agreement->setFocusPolicy(Qt::NoFocus);
    installerLabel(m_pFrame, "lblMoreOptions", tr("更多选项"), QRect(193, 290, 64, 20));
    // Has no text of its own: its caption is the separate label before it, which ends at 193 + 64
    // = 257. A click on the caption does not toggle the box.
    m_pMoreOptions = new QCheckBox(m_pFrame);
    m_pMoreOptions->setObjectName(QStringLiteral("ckbOptions"));
    m_pMoreOptions->setGeometry(257, 292, 16, 16);
    auto* close = new QPushButton(m_pFrame);
    close->setObjectName(QStringLiteral("pbClose"));
    close->setGeometry(420, 21, 20, 20);
    close->setFlat(true);
    close->setIcon(QIcon(QStringLiteral(":/Image/login/guanbi copy 2_2x.svg")));

    m_pOptions = new QFrame(this);
    m_pOptions->setObjectName(QStringLiteral("frmOptions"));
    // Starts where the main frame ends, at y 330, so it lies outside the window while the page is
    // folded.
    m_pOptions->setGeometry(0, 330, 460, 80);
    // Only a suggested text; nothing is created on disk here.
    m_pFilePath = new QLineEdit(QDir::homePath() + QStringLiteral("/QZelMeeting"), m_pOptions);
    m_pFilePath->setObjectName(QStringLiteral("leFilePath"));
    m_pFilePath->setGeometry(20, 0, 328, 34);
    auto* browse = new QPushButton(tr("浏览"), m_pOptions);
    browse->setObjectName(QStringLiteral("pbBrowse"));
    browse->setGeometry(360, 0, 80, 34);
    installerLabel(m_pOptions, "lblRequiredSpace", tr("所需空间："), QRect(110, 42, 80, 20));
    installerLabel(m_pOptions, "lblRequiredSpaceVariable", QStringLiteral("100MB"), QRect(190, 42, 46, 20));
    installerLabel(m_pOptions, "lblAvailableSpace", tr("可用空间："), QRect(236, 42, 80, 20));
    installerLabel(m_pOptions, "lblAvailableSpaceVariable", QStringLiteral("50GB"), QRect(316, 42, 46, 20));

    // The folded state is set up by hand, and size, checkbox and panel have to agree. The click
    // handler cannot do it, because it is not connected yet and setChecked does not emit clicked
    // anyway.
    setFixedSize(460, 330);
    m_pMoreOptions->setChecked(false);
    m_pOptions->hide();

    connect(start, &QPushButton::clicked, this, &MainUISettingUpgradeDlg::on_pbStartToUse_clicked);
    connect(m_pReadAndAgree, &QCheckBox::clicked, this, &MainUISettingUpgradeDlg::on_ckbReadAndAgree_clicked);
    connect(agreement, &QPushButton::clicked, this, &MainUISettingUpgradeDlg::on_pbServiceAgreement_clicked);
    // clicked comes from the user's action and not from setChecked, so code that changes the box
    // itself must also fold or unfold the page.
    connect(m_pMoreOptions, &QCheckBox::clicked, this, &MainUISettingUpgradeDlg::on_ckbOptions_clicked);
    connect(browse, &QPushButton::clicked, this, &MainUISettingUpgradeDlg::on_pbBrowse_clicked);
    connect(close, &QPushButton::clicked, this, &MainUISettingUpgradeDlg::on_pbClose_clicked);
}

void MainUISettingUpgradeDlg::on_pbStartToUse_clicked() { qInfo("Click on 'Start to Use' button."); }

void MainUISettingUpgradeDlg::on_ckbReadAndAgree_clicked()
{
    qInfo() << "ckbReadAndAgree checked:" << m_pReadAndAgree->isChecked();
}

void MainUISettingUpgradeDlg::on_pbServiceAgreement_clicked() { qInfo("Click on 'Service Agreement' button."); }

// The checkbox has already toggled when this runs, so its state is the wanted one: checked unfolds
// the panel, unchecked folds it.
void MainUISettingUpgradeDlg::on_ckbOptions_clicked()
{
    const bool open = m_pMoreOptions->isChecked();
    qInfo() << "ckbOptions checked:" << open;
    if (open) {
        // The unfolded height is the main frame's 330 plus the panel's 80, which makes 410. A
        // change to either height must be repeated here.
        setFixedSize(460, 410);
        // Only the outer corners stay round: the upper frame keeps its top pair and the panel its
        // bottom pair, so the two join along a straight edge.
        m_pFrame->setStyleSheet(QStringLiteral("QFrame {border-top-left-radius: 4px; border-top-right-radius: 4px;}"));
        m_pOptions->setStyleSheet(
            QStringLiteral("QFrame {border-bottom-left-radius: 4px; border-bottom-right-radius: 4px;}"));
        m_pOptions->show();
    } else {
        setFixedSize(460, 330);
        m_pOptions->hide();
        m_pFrame->setStyleSheet(QLatin1String(kInstallerFrameRound));
    }
}

// Blocks until the file dialog is answered. Cancelling gives an empty path, and the edit field
// then keeps its text.
void MainUISettingUpgradeDlg::on_pbBrowse_clicked()
{
    QFileDialog dialog(this, tr("选择文件"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    FileDialogs::setUp(&dialog);
    // The mode allows a single file, so the first entry is the whole selection. value(0) gives an
    // empty string for an empty list, where indexing would fail.
    const QString path =
        ModalRunner::exec(&dialog) == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    qInfo().noquote() << "Browse chose:" << path;
    if (!path.isEmpty())
        m_pFilePath->setText(path);
}

void MainUISettingUpgradeDlg::on_pbClose_clicked() { close(); }
