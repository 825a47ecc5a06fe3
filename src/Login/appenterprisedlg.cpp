#include "Login/appenterprisedlg.h"

#include "Common/WindowIds.h"
#include "Component/WidgetMacTitle.h"
#include "Login/LoginPageFrame.h"
#include "QGlobalDataSignals.h"

#include <QCloseEvent>
#include <QPushButton>


AppEnterpriseDlg::AppEnterpriseDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AppEnterpriseDlg"));
    LoginPageFrame::setUpPage(this);
    WidgetMacTitle* strip = LoginPageFrame::addTitleStrip(this);
    connect(strip, &WidgetMacTitle::myClickMacButton, this, &AppEnterpriseDlg::onClickMacBtn);
    LoginPageFrame::addTitle(this, QStringLiteral("企业账号登录"));
    QPushButton* back = LoginPageFrame::addBackLink(this);
    connect(back, &QPushButton::clicked, this, &AppEnterpriseDlg::on_backButton_clicked);
}

void AppEnterpriseDlg::displayLoading(bool bShow)
{
    m_bLoading = bShow;
    setEnabled(!bShow);
}

void AppEnterpriseDlg::handleLoginSuccess()
{
    displayLoading(false);
}

void AppEnterpriseDlg::on_backButton_clicked()
{
    if (m_bFromSmsPage) {
        m_bFromSmsPage = false;
        emit QGlobalDataSignals::Instance().sigAppUIMsg(APP_MSG_ENTERPRISE_BACK_TO_SMS, nullptr);
    } else {
        emit QGlobalDataSignals::Instance().sigAppUIMsg(APP_MSG_ENTERPRISE_BACK_TO_STARTUP, nullptr);
    }
}

void AppEnterpriseDlg::onClickMacBtn(int iBtnType, QPushButton*)
{
    if (iBtnType == 0)
        emit QGlobalDataSignals::Instance().sigAppUIMsg(APP_MSG_APP_CLOSE, nullptr);
    else if (iBtnType == 1)
        emit QGlobalDataSignals::Instance().sigAppUIMsg(APP_MSG_MINIMIZE, nullptr);
}

void AppEnterpriseDlg::closeEvent(QCloseEvent* event)
{
    qInfo("[APP]closeEvent ignore");
    event->ignore();
}
