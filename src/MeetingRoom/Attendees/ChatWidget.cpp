#include "MeetingRoom/Attendees/ChatWidget.h"

#include "MeetingRoom/Video/CVideoCtrl.h"

void ChatWidget::setPrivatePerson(CVideoCtrl* pVideoCtrl)
{
    m_qstrPrivatePerson = pVideoCtrl ? QString::fromStdString(pVideoCtrl->GetUserID()) : QString();
}

void ChatWidget::SetReceivedMessage(QString& qstrMessage, QString& qstrSender, QString& qstrReceiver, bool bToAll)
{
    m_lines.append(Line{qstrMessage, qstrSender, qstrReceiver, bToAll ? 1 : 0, false});
}

void ChatWidget::SetDiscussAllMessage(const QString& qstrMessage, QString& qstrSender, QString& qstrReceiver,
                                      int iKind)
{
    m_lines.append(Line{qstrMessage, qstrSender, qstrReceiver, iKind, true});
}
