/*
 * Asks one question in a small fixed-size window and hands the answer back as the dialog result.
 * The install button accepts; the later button and the close buttons reject. The constructor
 * builds the form, hides its own close buttons and lays a WidgetMacTitle over it, whose button
 * signal returns through onClickMacBtn to the same close slot. Nothing is installed here: the
 * caller acts on the result.
 */
#include "MainUI/MainUISettingUpgradeWizardDlg.h"

#include "CGlobal.h"
#include "Common/GenerateResources.h"
#include "Component/WidgetMacTitle.h"
#include "Component/WindowKind.h"
#include "Dialog/UpgradeResources.h"

#include <QDebug>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

MainUISettingUpgradeWizardDlg::MainUISettingUpgradeWizardDlg(QWidget* parent) : QDialog(parent)
{
    initUpgradeResources();
    setObjectName(QStringLiteral("MainUISettingUpgradeWizardDlg"));
    setFixedSize(400, 180);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frmFrame"));
    frame->setGeometry(0, 0, 400, 180);
    auto* image = new QLabel(frame);
    image->setObjectName(QStringLiteral("lblImage"));
    image->setGeometry(20, 20, 24, 24);
    auto* wizard = new QLabel(tr("安装向导"), frame);
    wizard->setObjectName(QStringLiteral("lblWizard"));
    wizard->setGeometry(52, 20, 100, 22);
    // The program's name is filled in once, when the dialog is built.
    auto* ask = new QLabel(tr("%1正在运行，是否关闭应用立即安装？").arg(CGlobal::Instance().GetAppName()), frame);
    ask->setObjectName(QStringLiteral("lblAsk"));
    ask->setGeometry(36, 64, 344, 20);
    ask->setAlignment(Qt::AlignCenter);
    auto* future = new QPushButton(tr("以后再说"), frame);
    future->setObjectName(QStringLiteral("pbFuture"));
    // The two buttons form a centred pair: this one spans 114 to 194, the other 206 to 286, and
    // the middle of 114 and 286 is 200.
    future->setGeometry(114, 126, 80, 34);
    auto* install = new QPushButton(tr("立即安装"), frame);
    install->setObjectName(QStringLiteral("pbInstall"));
    install->setGeometry(206, 126, 80, 34);
    auto* close = new QPushButton(frame);
    close->setObjectName(QStringLiteral("pbClose"));
    close->setGeometry(364, 16, 20, 20);
    auto* closeMac = new QPushButton(frame);
    closeMac->setObjectName(QStringLiteral("closeButton_mac"));
    closeMac->setGeometry(16, 16, 20, 20);

    WindowKind::setUp(this, WindowKind::Kind::Dialog, tr("安装向导"), {}, 8);
    setWindowIcon(QIcon(QStringLiteral(":/QZelMeeting.ico")));
    GenerateResources(this, QStringLiteral(":/qss/mainuisettingupgradewizarddlg_mac.qss"));
    // The frame covers the whole dialog, so the title must lie above it to be seen and clicked.
    // With minimise and maximise off, closing is what remains.
    auto* title = new WidgetMacTitle(this);
    title->move(0, 0);
    title->enableMax(false);
    title->enableMin(false);
    title->show();
    title->raise();
    connect(title, &WidgetMacTitle::myClickMacButton, this, &MainUISettingUpgradeWizardDlg::onClickMacBtn);
    close->hide();
    closeMac->hide();
    image->hide();
    wizard->move(150, 20);
    wizard->setAlignment(Qt::AlignCenter);

    connect(install, &QPushButton::clicked, this, &MainUISettingUpgradeWizardDlg::on_pbInstall_clicked);
    connect(future, &QPushButton::clicked, this, &MainUISettingUpgradeWizardDlg::on_pbFuture_clicked);
    connect(close, &QPushButton::clicked, this, &MainUISettingUpgradeWizardDlg::on_pbClose_clicked);
    connect(closeMac, &QPushButton::clicked, this, &MainUISettingUpgradeWizardDlg::on_closeButton_mac_clicked);
}

void MainUISettingUpgradeWizardDlg::on_pbInstall_clicked()
{
    qInfo("Install at once.");
    accept();
}

void MainUISettingUpgradeWizardDlg::on_pbFuture_clicked()
{
    qInfo("Install in future.");
    // Same result as closing the window; only the log line tells the two apart.
    reject();
}

void MainUISettingUpgradeWizardDlg::on_pbClose_clicked()
{
    qInfo("Window closed.");
    reject();
}

void MainUISettingUpgradeWizardDlg::on_closeButton_mac_clicked() { on_pbClose_clicked(); }

void MainUISettingUpgradeWizardDlg::onClickMacBtn(int iBtnType, QPushButton*)
{
    // Type 0 is taken as the close button; other types are ignored, and the button pointer is not
    // needed.
    if (iBtnType == 0)
        on_pbClose_clicked();
}
