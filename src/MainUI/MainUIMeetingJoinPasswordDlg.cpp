#include "MainUIMeetingJoinPasswordDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

MainUIMeetingJoinPasswordDlg::MainUIMeetingJoinPasswordDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MainUIMeetingJoinPasswordDlg"));
    setWindowTitle(QStringLiteral("请输入会议密码"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("请输入会议密码"), this);
    m_pEditPwd = new QLineEdit(this);
    m_pEditPwd->setObjectName(QStringLiteral("lineEditPwd"));
    m_pEditPwd->setEchoMode(QLineEdit::Password);
    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("pbCancel"));
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("pbOk"));
    ok->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addWidget(label);
    layout->addWidget(m_pEditPwd);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

MainUIMeetingJoinPasswordDlg::~MainUIMeetingJoinPasswordDlg() = default;

QString MainUIMeetingJoinPasswordDlg::GetPwd() const { return m_pEditPwd->text(); }
