#include "mainui_privacyDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

mainui_privacyDlg::mainui_privacyDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("mainui_privacyDlg"));
    setWindowTitle(QStringLiteral("服务协议和隐私政策"));
    setWindowModality(Qt::WindowModal);

    auto* text = new QLabel(QStringLiteral("请您务必审慎阅读、充分理解“服务协议”和“隐私政策”各条款。"
                                           "如您同意，请点击“同意”开始接受我们的服务。"),
                            this);
    text->setWordWrap(true);
    m_pBtnDisagree = new QPushButton(QStringLiteral("不同意"), this);
    m_pBtnDisagree->setObjectName(QStringLiteral("btnDisagree"));
    m_pBtnAgree = new QPushButton(QStringLiteral("同意"), this);
    m_pBtnAgree->setObjectName(QStringLiteral("btnAgree"));
    m_pBtnAgree->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pBtnDisagree);
    buttons->addWidget(m_pBtnAgree);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(buttons);

    connect(m_pBtnAgree, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pBtnDisagree, &QPushButton::clicked, this, &QDialog::reject);
}
