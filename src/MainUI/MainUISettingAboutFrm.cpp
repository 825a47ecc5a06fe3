/*
 * Lays out a fixed 672 x 580 page, fills in icon, name and version, and hands button clicks to
 * small slots. The constructor works in a set order: geometry, style sheet, texts, then a downward
 * shift that makes up for the hidden check button. After that the slots only pass requests on, and
 * resizeEvent recentres the column without touching its heights. The flag that slotNoUpdate clears
 * is a static of NorvaneAppManager, so it is shared by the whole program and not kept per page.
 */
#include "MainUI/MainUISettingAboutFrm.h"

#include "CGlobal.h"
#include "Common/GenerateResources.h"
#include "Dialog/LinkOpener.h"
#include "Dialog/UpgradeResources.h"
#include "Login/AgreementUrls.h"
#include "MainUI/ManualUpgradeCheck.h"
#include "NorvaneAppManager.h"
#include "QGlobalDataSignals.h"

#include <QDebug>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>

MainUISettingAboutFrm::MainUISettingAboutFrm(QWidget* parent) : QFrame(parent)
{
    initUpgradeResources();
    setObjectName(QStringLiteral("MainUISettingAbout"));
    setFixedSize(672, 580);
    setStyleSheet(QStringLiteral("border:0px solid rgb(0,0,0);\nbackground-color: rgb(255, 255, 255);"));

    auto* title = new QLabel(tr("关于"), this);
    title->setObjectName(QStringLiteral("labelTitle"));
    title->setGeometry(40, 18, 58, 30);
    title->setMargin(6);
    m_pIcon = new QLabel(this);
    m_pIcon->setObjectName(QStringLiteral("label_icon"));
    m_pIcon->setGeometry(306, 157, 60, 60);
    m_pIcon->setScaledContents(true);
    m_pName = new QLabel(this);
    m_pName->setObjectName(QStringLiteral("labelKesLink"));
    // A line of the 18 px name with room for its glyphs above and below.
    m_pName->setGeometry(80, 225, 520, 28);
    m_pName->setMinimumWidth(120);
    m_pName->setMaximumWidth(520);
    m_pName->setWordWrap(false);
    m_pName->setStyleSheet(QStringLiteral("#labelKesLink{\nfont-size: 18px;\ncolor: #2B2F37;\n}"));
    m_pVersion = new QLabel(this);
    m_pVersion->setObjectName(QStringLiteral("label_version"));
    m_pVersion->setGeometry(212, 261, 251, 30);
    m_pVersion->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_pUpdate = new QPushButton(tr("版本检测"), this);
    m_pUpdate->setObjectName(QStringLiteral("updatePushButton"));
    m_pUpdate->setGeometry(290, 300, 100, 34);
    m_pUpdate->setFocusPolicy(Qt::NoFocus);
    auto* agreement = new QPushButton(tr("服务协议"), this);
    agreement->setObjectName(QStringLiteral("FuWuXieYi_pushButton"));
    agreement->setGeometry(264, 535, 70, 20);
    auto* andLabel = new QLabel(tr("和"), this);
    andLabel->setObjectName(QStringLiteral("label_2"));
    andLabel->setGeometry(311, 535, 61, 20);
    andLabel->setAlignment(Qt::AlignCenter);
    auto* privacy = new QPushButton(tr("隐私政策"), this);
    privacy->setObjectName(QStringLiteral("YinSiZhegnCe_pushButton"));
    privacy->setGeometry(349, 535, 70, 20);
    // The label spans x 311 to 371 and overlaps both buttons, which cover 264 to 333 and 349 to
    // 418. At the bottom of the stack it takes no clicks meant for them.
    andLabel->lower();

    GenerateResources(this, QStringLiteral(":/qss/mainuisettingaboutFrm.qss"));
    m_pName->setAlignment(Qt::AlignCenter);
    m_pName->setText(CGlobal::Instance().GetAppName());
    m_pVersion->setText(tr("版本号：") + QString::fromStdString(CGlobal::Instance().GetZelMeetingVerName()));
    m_pIcon->setPixmap(QPixmap(QStringLiteral(":/Image/current_Ver2x.png")));
    // The slot is static and needs no object; passing the page as context ends the connection when
    // the page is destroyed.
    connect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigNoUpdate, this,
            &MainUISettingAboutFrm::slotNoUpdate);
    m_pUpdate->hide();
    // The content stays centred without the hidden button.
    const int half = m_pUpdate->height() / 2;
    // With the height of 34 set above, half is 17: the icon goes from y 157 to 174, the name from
    // 225 to 242, the version from 261 to 278.
    for (QWidget* w : {static_cast<QWidget*>(m_pName), static_cast<QWidget*>(m_pVersion), static_cast<QWidget*>(m_pIcon)})
        w->move(w->x(), w->y() + half);

    connect(m_pUpdate, &QPushButton::clicked, this, &MainUISettingAboutFrm::on_updatePushButton_clicked);
    connect(agreement, &QPushButton::clicked, this, &MainUISettingAboutFrm::on_FuWuXieYi_pushButton_clicked);
    connect(privacy, &QPushButton::clicked, this, &MainUISettingAboutFrm::on_YinSiZhegnCe_pushButton_clicked);
}

void MainUISettingAboutFrm::slotNoUpdate() { NorvaneAppManager::s_bClickCheckUpdate = false; }

void MainUISettingAboutFrm::on_updatePushButton_clicked() { ManualUpgradeCheck::start("[APP]版本检测"); }

void MainUISettingAboutFrm::on_FuWuXieYi_pushButton_clicked()
{
    qInfo().noquote() << tr("服务协议");
    // The address goes through tr, so a translation can supply another page for its language;
    // without an entry the constant itself is used.
    LinkOpener::open(QUrl(tr(kServiceAgreementUrl)), this);
}

void MainUISettingAboutFrm::on_YinSiZhegnCe_pushButton_clicked()
{
    qInfo().noquote() << tr("隐私政策");
    LinkOpener::open(QUrl(tr(kPrivacyPolicyUrl)), this);
}

void MainUISettingAboutFrm::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // Qt holds back the resize event of a hidden widget until it is shown, so the setFixedSize
    // call in the constructor does not get here before the four pointers are set. At width 672 the
    // 60 px icon lands at x 306.
    for (QWidget* w : {static_cast<QWidget*>(m_pIcon), static_cast<QWidget*>(m_pName),
                       static_cast<QWidget*>(m_pVersion), static_cast<QWidget*>(m_pUpdate)})
        w->move((width() - w->width()) / 2, w->y());
}

