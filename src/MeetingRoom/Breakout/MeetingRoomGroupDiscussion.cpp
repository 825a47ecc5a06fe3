#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussion.h"

MeetingRoomGroupDiscussion::MeetingRoomGroupDiscussion(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MeetingRoomGroupDiscussion"));
    setWindowTitle(tr("分组讨论"));
}

void MeetingRoomGroupDiscussion::SetMaxGroup(int iMaxGroups)
{
    m_iMaxGroups = iMaxGroups;
    m_qstrMaxGroupTip = tr("本场会议最多支持%1个分组，如需更多请联系企业管理员").arg(iMaxGroups);
}
