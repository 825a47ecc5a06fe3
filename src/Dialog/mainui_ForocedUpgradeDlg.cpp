#include "Dialog/mainui_ForocedUpgradeDlg.h"

#include "CGlobal.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

mainui_ForocedUpgradeDlg::mainui_ForocedUpgradeDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("mainui_ForocedUpgradeDlg"));
    setWindowTitle(CGlobal::Instance().GetAppName());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("发现新版本，请升级后使用"), this));
    auto* upgrade = new QPushButton(QStringLiteral("立即升级"), this);
    upgrade->setObjectName(QStringLiteral("pbUpgrade"));
    layout->addWidget(upgrade);
    connect(upgrade, &QPushButton::clicked, this, [this] { done(1); });
}
