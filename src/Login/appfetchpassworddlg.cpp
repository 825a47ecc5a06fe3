#include "Login/appfetchpassworddlg.h"

#include "Common/WindowIds.h"
#include "Component/WidgetMacTitle.h"
#include "Login/LoginPageFrame.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>


AppFetchPasswordDlg::AppFetchPasswordDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AppFetchPasswordDlg"));
    setWindowTitle(QStringLiteral("找回密码"));
    LoginPageFrame::setUpPage(this);
    WidgetMacTitle* strip = LoginPageFrame::addTitleStrip(this);
    connect(strip, &WidgetMacTitle::myClickMacButton, this, &AppFetchPasswordDlg::onClickMacBtn);
    LoginPageFrame::addTitle(this, QStringLiteral("找回密码"));
    QPushButton* back = LoginPageFrame::addBackLink(this);
    connect(back, &QPushButton::clicked, this,
            [this] { emit appFetchPasswordDlgManageSignal(APP_MSG_LOGIN_ACCOUNT, 0); });

    m_pPhoneEdit = new QLineEdit(this);
    m_pPhoneEdit->setObjectName(QStringLiteral("phoneEdit"));
    m_pPhoneEdit->setPlaceholderText(QStringLiteral("请输入手机号"));
    m_pPhoneEdit->setMaxLength(11);
    m_pPhoneEdit->setGeometry(40, 160, 260, 32);
}

void AppFetchPasswordDlg::resetDefault()
{
    m_pPhoneEdit->clear();
    m_pPhoneEdit->setFocus(Qt::OtherFocusReason);
}

void AppFetchPasswordDlg::setPhoneNumber(const QString& qstrPhone)
{
    m_pPhoneEdit->setText(qstrPhone);
}

QString AppFetchPasswordDlg::phoneNumber() const
{
    return m_pPhoneEdit->text();
}

void AppFetchPasswordDlg::onClickMacBtn(int iBtnType, QPushButton*)
{
    if (iBtnType == 0)
        emit appFetchPasswordDlgManageSignal(APP_MSG_APP_CLOSE, 0);
    else if (iBtnType == 1)
        emit appFetchPasswordDlgManageSignal(APP_MSG_MINIMIZE, 0);
}

void AppFetchPasswordDlg::closeEvent(QCloseEvent* event)
{
    qInfo("[APP]closeEvent ignore");
    event->ignore();
    emit appFetchPasswordDlgManageSignal(APP_MSG_APP_CLOSE, 0);
}
