#include "MainUI/MainUiMeetingAppointMeeting.h"

#include <QLabel>
#include <QVBoxLayout>

MainUiMeetingAppointMeeting::MainUiMeetingAppointMeeting(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MainUiMeetingAppointMeeting"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#MainUiMeetingAppointMeeting{background:#FFFFFF;}"
                                 "#labelAppointTitle{font-size:16px;color:#2B2F37;}"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 24);
    m_pTitle = new QLabel(QStringLiteral("预约会议"), this);
    m_pTitle->setObjectName(QStringLiteral("labelAppointTitle"));
    layout->addWidget(m_pTitle);
    layout->addStretch();
}

void MainUiMeetingAppointMeeting::scrollToTop() {}

void MainUiMeetingAppointMeeting::setAppointModify(int iId, AppointmentInfoAll*)
{
    m_iModifyId = iId;
    m_pTitle->setText(QStringLiteral("修改会议"));
}
