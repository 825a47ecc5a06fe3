#include "MainUI/MainUIUpgradeDownloadingDlg.h"

#include <QDebug>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

MainUIUpgradeDownloadingDlg::MainUIUpgradeDownloadingDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MainUIUpgradeDownloadingDlg"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("正在下载新版本…"), this));
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    layout->addWidget(cancel);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void MainUIUpgradeDownloadingDlg::startDownload(const std::string& version)
{
    m_strVersion = version;
    qInfo() << "[APP]MainUIUpgradeDownloadingDlg::startDownload (download not built yet), version:"
            << QString::fromStdString(version);
}
