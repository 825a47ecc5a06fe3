#include "Common/MeetingDetailInfo.h"

#include "QGlobalFunc.h"

void MeetingDetailInfo::SetNames(const QList<QString>& names)
{
    // Assigned, not cleared and appended: the argument may be this list.
    m_listNames = names;
}

void MeetingDetailInfo::SetMeetingID(const QString& qstrNumber)
{
    m_strMeetingID = QGlobalFunc::GetFormatMeetingID(qstrNumber.toUtf8().toStdString());
}
