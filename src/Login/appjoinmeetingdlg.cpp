#include "Login/appjoinmeetingdlg.h"

#include "Common/WindowIds.h"
#include "Component/WidgetMacTitle.h"
#include "Login/LoginPageFrame.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>


AppJoinMeetingDlg::AppJoinMeetingDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AppJoinMeetingDlg"));
    LoginPageFrame::setUpPage(this);
    WidgetMacTitle* strip = LoginPageFrame::addTitleStrip(this);
    connect(strip, &WidgetMacTitle::myClickMacButton, this, &AppJoinMeetingDlg::onClickMacBtn);
    LoginPageFrame::addTitle(this, QStringLiteral("加入会议"));
    QPushButton* back = LoginPageFrame::addBackLink(this);
    connect(back, &QPushButton::clicked, this,
            [this] { emit appJoinMeetingDlgManageSignal(APP_MSG_HOST_SHOW_STARTUP, 0); });

    m_pNumberEdit = new QLineEdit(this);
    m_pNumberEdit->setObjectName(QStringLiteral("meetingNumberEdit"));
    m_pNumberEdit->setPlaceholderText(QStringLiteral("请输入会议号"));
    m_pNumberEdit->setGeometry(40, 160, 260, 32);
}

void AppJoinMeetingDlg::resetDefault() {}

void AppJoinMeetingDlg::clearCombobox()
{
    m_pNumberEdit->clear();
}

QString AppJoinMeetingDlg::meetingNumberText() const
{
    return m_pNumberEdit->text();
}

void AppJoinMeetingDlg::onClickMacBtn(int iBtnType, QPushButton*)
{
    if (iBtnType == 0)
        emit appJoinMeetingDlgManageSignal(APP_MSG_APP_CLOSE, 0);
    else if (iBtnType == 1)
        emit appJoinMeetingDlgManageSignal(APP_MSG_MINIMIZE, 0);
}

void AppJoinMeetingDlg::closeEvent(QCloseEvent* event)
{
    qInfo("[APP]closeEvent ignore");
    event->ignore();
    emit appJoinMeetingDlgManageSignal(APP_MSG_APP_CLOSE, 0);
}
