#include "MainUI/MainUISettingUpgradePromptDlg.h"

#include "CGlobal.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

MainUISettingUpgradePromptDlg::MainUISettingUpgradePromptDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MainUISettingUpgradePromptDlg"));
    setWindowTitle(CGlobal::Instance().GetAppName());
    auto* layout = new QVBoxLayout(this);
    m_pLabel = new QLabel(this);
    m_pLabel->setWordWrap(true);
    layout->addWidget(m_pLabel);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    layout->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void MainUISettingUpgradePromptDlg::SetMessage(const QString& qstrText)
{
    m_pLabel->setText(qstrText);
}

QString MainUISettingUpgradePromptDlg::message() const
{
    return m_pLabel->text();
}
