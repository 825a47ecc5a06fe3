#include "Dialog/mainui_NonForcedUpgradeDlg.h"

#include "CGlobal.h"
#include "QGlobalFunc.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

mainui_NonForcedUpgradeDlg::mainui_NonForcedUpgradeDlg(QWidget* parent, bool bUnused, bool bFinished)
    : QDialog(parent), m_bFinished(bFinished)
{
    Q_UNUSED(bUnused);
    setObjectName(QStringLiteral("mainui_NonForcedUpgradeDlg"));
    setWindowTitle(CGlobal::Instance().GetAppName());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(bFinished ? QStringLiteral("新版本已下载完成") : QStringLiteral("发现新版本"), this));
    auto* row = new QHBoxLayout;
    auto* now = new QPushButton(bFinished ? QStringLiteral("立即安装") : QStringLiteral("立即升级"), this);
    now->setObjectName(QStringLiteral("pbUpdate"));
    auto* later = new QPushButton(bFinished ? QStringLiteral("下次安装") : QStringLiteral("以后提醒我"), this);
    later->setObjectName(QStringLiteral("pbLater"));
    row->addWidget(now);
    row->addWidget(later);
    layout->addLayout(row);
    connect(now, &QPushButton::clicked, this, [this] { done(1); });
    // Later also means: do not offer a downloaded package again today.
    connect(later, &QPushButton::clicked, this, [this] {
        QGlobalFunc::SaveIgnoreInstalTime();
        done(3);
    });
}
