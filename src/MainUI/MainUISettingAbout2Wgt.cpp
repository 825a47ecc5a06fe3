/*
 * Builds the about page: product name, release notes, an upgrade button and links to the two
 * agreements. sigUpdateInfo delivers a version and its notes, which slotUpdateInfo cuts to length
 * and shows as plain text. The upgrade button starts a manual check and may tell the user that an
 * automatic download is still under way. showEvent fits the frame to the page and centres the
 * upper labels.
 */
#include "MainUI/MainUISettingAbout2Wgt.h"

#include "CGlobal.h"
#include "Common/GenerateResources.h"
#include "Common/Toast.h"
#include "Dialog/LinkOpener.h"
#include "Dialog/UpgradeOfferText.h"
#include "Dialog/UpgradeResources.h"
#include "Login/AgreementUrls.h"
#include "MainUI/ManualUpgradeCheck.h"
#include "QGlobalDataSignals.h"
#include "ZelAccountHelper.h"

#include <QDebug>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QUrl>

MainUISettingAbout2Wgt::MainUISettingAbout2Wgt(QWidget* parent) : QDialog(parent)
{
    initUpgradeResources();
    setObjectName(QStringLiteral("MainUISettingAbout2Wgt"));
    // A page of the settings window, not a window of its own.
    setWindowFlags(Qt::Widget);
    resize(672, 600);
    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName(QStringLiteral("frmFrame"));
    m_pFrame->setGeometry(0, 0, 672, 600);
    m_pFrame->setStyleSheet(QStringLiteral("#frmFrame{border:0px solid rgb(0,0,0);}"));
    auto* title = new QLabel(tr("关于"), m_pFrame);
    title->setObjectName(QStringLiteral("lblTitle"));
    title->setGeometry(24, 22, 40, 22);
    m_pImage = new QLabel(m_pFrame);
    m_pImage->setObjectName(QStringLiteral("lblImage"));
    m_pImage->setGeometry(306, 100, 60, 60);
    m_pImage->setScaledContents(true);
    m_pProduct = new QLabel(CGlobal::Instance().GetAppName(), m_pFrame);
    m_pProduct->setObjectName(QStringLiteral("lblProduct"));
    // A line of the 18 px name with room for its glyphs above and below.
    m_pProduct->setGeometry(236, 170, 200, 28);
    m_pProduct->setAlignment(Qt::AlignCenter);
    m_pNewVersion = new QLabel(tr("检测到有新版本"), m_pFrame);
    m_pNewVersion->setObjectName(QStringLiteral("lblNewVersion"));
    m_pNewVersion->setGeometry(266, 204, 140, 20);
    m_pNewVersion->setAlignment(Qt::AlignCenter);
    m_pInfo = new QTextEdit(m_pFrame);
    m_pInfo->setObjectName(QStringLiteral("textEditUpdateInfo"));
    m_pInfo->setGeometry(166, 233, 340, 149);
    auto* upgrade = new QPushButton(tr("升级版本"), m_pFrame);
    upgrade->setObjectName(QStringLiteral("pbUpgrade"));
    upgrade->setGeometry(296, 406, 80, 34);
    auto* agreement = new QPushButton(tr("服务协议"), m_pFrame);
    agreement->setObjectName(QStringLiteral("pbServiceAgreement"));
    agreement->setFlat(true);
    agreement->setGeometry(265, 534, 64, 22);
    auto* andLabel = new QLabel(tr("和"), m_pFrame);
    andLabel->setObjectName(QStringLiteral("lblAnd"));
    andLabel->setGeometry(329, 535, 14, 20);
    auto* privacy = new QPushButton(tr("隐私政策"), m_pFrame);
    privacy->setObjectName(QStringLiteral("pbPrivatePolicy"));
    privacy->setFlat(true);
    privacy->setGeometry(344, 534, 64, 22);

    // Applied once the children have their object names, which style sheet selectors can refer to.
    GenerateResources(this, QStringLiteral(":/qss/mainuisettingabout2wgt.qss"));
    // The service's notes are shown as they are, never as markup.
    m_pInfo->setReadOnly(true);
    m_pInfo->setAcceptRichText(false);
    // Follows setReadOnly, which sets the interaction flags itself and leaves out keyboard
    // selection; placed earlier, this line would be undone.
    m_pInfo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_pInfo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pProduct->setText(CGlobal::Instance().GetAppName());
    connect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigUpdateInfo, this,
            &MainUISettingAbout2Wgt::slotUpdateInfo);
    connect(upgrade, &QPushButton::clicked, this, &MainUISettingAbout2Wgt::on_pbUpgrade_clicked);
    connect(agreement, &QPushButton::clicked, this, &MainUISettingAbout2Wgt::on_pbServiceAgreement_clicked);
    connect(privacy, &QPushButton::clicked, this, &MainUISettingAbout2Wgt::on_pbPrivatePolicy_clicked);
}

// The strings come by value, so the notes can be cut in place. Notes of exactly kMaxNotesChars are
// kept whole.
void MainUISettingAbout2Wgt::slotUpdateInfo(QString qstrLastVer, QString qstrVerDesc)
{
    if (qstrVerDesc.size() > UpgradeOfferText::kMaxNotesChars)
        qstrVerDesc.truncate(UpgradeOfferText::kMaxNotesChars);
    const QString running = QString::fromStdString(CGlobal::Instance().GetZelMeetingVerName());
    // The three-argument arg() fills the markers in one pass, so a %3 inside the version text is
    // left alone; chained arg() calls would put the notes there.
    m_pInfo->setPlainText(tr("版本号：%1 -> %2\n更新内容：\n%3").arg(running, qstrLastVer, qstrVerDesc));
}

// The tip needs three things: the check has started, automatic download is on and the download is
// not finished.
void MainUISettingAbout2Wgt::on_pbUpgrade_clicked()
{
    if (!ManualUpgradeCheck::start("Upgrade!"))
        return;
    if (!CGlobal::Instance().IsOpenAutoDownloadUpgrade())
        return;
    unsigned position = 0;
    unsigned fileSize = 0;
    int downloadError = 0;
    bool verifyError = false;
    bool finished = false;
    // Only finished decides here. It starts as false, so the tip also appears when the call leaves
    // it unchanged; the other values just complete the argument list.
    CZelAccountHelper::GetInstance()->GetUpdateDownloadInfo(position, fileSize, downloadError, verifyError, finished);
    if (!finished)
        Toast::showTip(tr("已开启自动下载，请下载完成后按提示升级"), nullptr, QStringLiteral(":/Image/video/tishi_2x.png"),
                       3000);
}

void MainUISettingAbout2Wgt::on_pbServiceAgreement_clicked()
{
    qInfo("Service Agreement.");
    // The address goes through tr(), so a translation can supply another page for its language.
    LinkOpener::open(QUrl(tr(kServiceAgreementUrl)), this);
}

void MainUISettingAbout2Wgt::on_pbPrivatePolicy_clicked()
{
    qInfo("Private Polisy.");
    LinkOpener::open(QUrl(tr(kPrivacyPolicyUrl)), this);
}

// The frame is resized first because centring uses its width. At 672 the 60 wide image lands at
// (672 - 60) / 2 = 306, its place from the constructor; at 800 it moves to 370. The notes and
// buttons keep their constructor positions.
void MainUISettingAbout2Wgt::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_pFrame->resize(size());
    for (QLabel* label : {m_pImage, m_pProduct, m_pNewVersion})
        label->move((m_pFrame->width() - label->width()) / 2, label->y());
}
