#include "Login/appregisterdlg.h"

#include "Common/WindowIds.h"
#include "Component/WidgetMacTitle.h"
#include "Login/LoginPageFrame.h"
#include "CGlobal.h"
#include "QGlobalDataSignals.h"

#include <QCloseEvent>
#include <QPushButton>


AppRegisterDlg::AppRegisterDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AppRegisterDlg"));
    LoginPageFrame::setUpPage(this);
    WidgetMacTitle* strip = LoginPageFrame::addTitleStrip(this);
    connect(strip, &WidgetMacTitle::myClickMacButton, this, &AppRegisterDlg::onClickMacBtn);
    LoginPageFrame::addTitle(this, QStringLiteral("注册"));
    QPushButton* back = LoginPageFrame::addBackLink(this);
    connect(back, &QPushButton::clicked, this, [] {
        CGlobal::Instance().m_iLoginPurpose = 0;
        emit QGlobalDataSignals::Instance().sigAppUIMsg(APP_MSG_REGISTER_BACK_TO_STARTUP, nullptr);
    });
}

void AppRegisterDlg::resetDefault() {}

void AppRegisterDlg::onClickMacBtn(int iBtnType, QPushButton*)
{
    if (iBtnType == 0)
        emit appRegisterDlgManageSignal(APP_MSG_APP_CLOSE, 0);
    else if (iBtnType == 1)
        emit appRegisterDlgManageSignal(APP_MSG_MINIMIZE, 0);
}

void AppRegisterDlg::closeEvent(QCloseEvent* event)
{
    qInfo("[APP]closeEvent ignore");
    event->ignore();
    emit appRegisterDlgManageSignal(APP_MSG_APP_CLOSE, 0);
}
