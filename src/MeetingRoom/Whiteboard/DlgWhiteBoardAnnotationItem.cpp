/*
 * Takes a chosen member out by clearing the flag on its live record, then telling the hub which
 * user id changed.
 */
#include "MeetingRoom/Whiteboard/DlgWhiteBoardAnnotationItem.h"

#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Whiteboard/AnnotationChoice.h"
#include "QGlobalData.h"

#include <QDebug>

void DlgWhiteBoardAnnotationItem::ClickCloseBtn() const
{
    if (m_iType != TypeMember)
        return;
    if (CVideoCtrl* pRecord = AnnotationChoice::liveRecord(m_strUserID))
        pRecord->m_bAnnotationChecked = false;
    else
        qInfo() << "[APP]annotation chip of a member who left, userID:" << QString::fromStdString(m_strUserID);
    // Sent after the flag is cleared, since the member list's handler reads the flag to choose
    // between adding and erasing.
    emit QGlobalData::Instance().sigWBClickAnnotationItemRadioCheck(QString::fromStdString(m_strUserID));
}
