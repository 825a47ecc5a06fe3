#include "Login/appregisterdlg.h"

#include "Component/WidgetMacTitle.h"
#include "Login/LoginPageFrame.h"
#include "CGlobal.h"
#include "QGlobalData.h"

#include <QCloseEvent>
#include <QPushButton>

namespace {
constexpr int kMsgAppClose = 65537;
constexpr int kMsgShowStartup = 65544;
constexpr int kMsgMinimize = 65549;
} // namespace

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
        emit QGlobalData::Instance().sigAppUIMsg(kMsgShowStartup, nullptr);
    });
}

void AppRegisterDlg::resetDefault() {}

void AppRegisterDlg::onClickMacBtn(int iBtnType, QPushButton*)
{
    if (iBtnType == 0)
        emit appRegisterDlgManageSignal(kMsgAppClose, 0);
    else if (iBtnType == 1)
        emit appRegisterDlgManageSignal(kMsgMinimize, 0);
}

void AppRegisterDlg::closeEvent(QCloseEvent* event)
{
    qInfo("[APP]closeEvent ignore");
    event->ignore();
    emit appRegisterDlgManageSignal(kMsgAppClose, 0);
}
