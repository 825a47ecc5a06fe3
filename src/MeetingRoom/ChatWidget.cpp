/*
 * Stores the user ID of the given video control as the private person, or an empty string when the
 * pointer is null.
 */
#include "MeetingRoom/ChatWidget.h"

#include "MeetingRoom/CVideoCtrl.h"

void ChatWidget::setPrivatePerson(CVideoCtrl* pVideoCtrl)
{
    m_qstrPrivatePerson = pVideoCtrl ? QString::fromStdString(pVideoCtrl->GetUserID()) : QString();
}
