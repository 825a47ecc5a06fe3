#include "Login/appenterprisedlg.h"

#include "Component/WidgetMacTitle.h"
#include "Login/LoginPageFrame.h"
#include "QGlobalData.h"

#include <QCloseEvent>
#include <QPushButton>

namespace {
constexpr int kMsgAppClose = 65537;
constexpr int kMsgMinimize = 65549;
constexpr int kMsgShowStartup = 65555;
constexpr int kMsgShowSms = 65556;
} // namespace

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
        emit QGlobalData::Instance().sigAppUIMsg(kMsgShowSms, nullptr);
    } else {
        emit QGlobalData::Instance().sigAppUIMsg(kMsgShowStartup, nullptr);
    }
}

void AppEnterpriseDlg::onClickMacBtn(int iBtnType, QPushButton*)
{
    if (iBtnType == 0)
        emit QGlobalData::Instance().sigAppUIMsg(kMsgAppClose, nullptr);
    else if (iBtnType == 1)
        emit QGlobalData::Instance().sigAppUIMsg(kMsgMinimize, nullptr);
}

void AppEnterpriseDlg::closeEvent(QCloseEvent* event)
{
    qInfo("[APP]closeEvent ignore");
    event->ignore();
}
