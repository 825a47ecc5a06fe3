#include "Login/dlgenvselect.h"

#include "CGlobal.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

DlgEnvSelect::DlgEnvSelect(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgEnvSelect"));
    setWindowTitle(QStringLiteral("环境设置"));
    setFixedSize(400, 300);

    auto* label = new QLabel(QStringLiteral("请选择环境"), this);
    label->setObjectName(QStringLiteral("label"));
    label->setGeometry(60, 90, 211, 31);
    m_pCombo = new QComboBox(this);
    m_pCombo->setObjectName(QStringLiteral("comboBoxSelectEnv"));
    m_pCombo->setGeometry(50, 130, 291, 32);
    m_pCombo->addItems({QStringLiteral("0-正式环境（内网）"), QStringLiteral("1-正式环境（外网）"),
                        QStringLiteral("2-测试环境"), QStringLiteral("3-开发环境")});
    const int env = CGlobal::Instance().m_iEnvironment;
    m_pCombo->setCurrentIndex(env >= 0 && env < m_pCombo->count() ? env : 0);

    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("pushButtonClose"));
    close->setGeometry(150, 220, 100, 32);
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
}
