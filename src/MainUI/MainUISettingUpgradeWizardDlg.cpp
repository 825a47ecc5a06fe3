#include "MainUI/MainUISettingUpgradeWizardDlg.h"

#include "CGlobal.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

MainUISettingUpgradeWizardDlg::MainUISettingUpgradeWizardDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MainUISettingUpgradeWizardDlg"));
    setWindowTitle(CGlobal::Instance().GetAppName());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("新版本已准备好安装"), this));
    auto* install = new QPushButton(QStringLiteral("立即安装"), this);
    install->setObjectName(QStringLiteral("pbInstall"));
    layout->addWidget(install);
    connect(install, &QPushButton::clicked, this, [this] { done(1); });
    auto* future = new QPushButton(QStringLiteral("以后再说"), this);
    future->setObjectName(QStringLiteral("pbFuture"));
    layout->addWidget(future);
    connect(future, &QPushButton::clicked, this, [this] { done(0); });
}
