#include "MeetingRoom/MeetingRoomGroupDiscussionIn.h"

#include "Common/LogMask.h"

#include <QDebug>

MeetingRoomGroupDiscussionIn::MeetingRoomGroupDiscussionIn(QWidget* parent) : QWidget(parent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
}

void MeetingRoomGroupDiscussionIn::RejoinGroupDiscuss()
{
    ++m_iRejoinOffers;
    qInfo() << "[APP]MeetingRoomGroupDiscussionIn::RejoinGroupDiscuss";
}

void MeetingRoomGroupDiscussionIn::OnGetGroupMeetingInfo(const QString& qstrJson)
{
    qInfo() << "[APP]MeetingRoomGroupDiscussionIn::OnGetGroupMeetingInfo" << LogMask::maskText(qstrJson);
}

void MeetingRoomGroupDiscussionIn::OnGetMasterPlaceInfo(const QString& qstrJson)
{
    qInfo() << "[APP]MeetingRoomGroupDiscussionIn::OnGetMasterPlaceInfo" << LogMask::maskText(qstrJson);
}

void MeetingRoomGroupDiscussionIn::groupChange(const char* what, const QString& qstrJson)
{
    ++m_iGroupChanges;
    qInfo() << "[APP]MeetingRoomGroupDiscussionIn::" << what << LogMask::maskText(qstrJson);
}

void MeetingRoomGroupDiscussionIn::AddDiscussGroup(const QString& qstrJson) { groupChange("AddDiscussGroup", qstrJson); }
void MeetingRoomGroupDiscussionIn::DeleteDiscussGroup(const QString& qstrJson)
{
    groupChange("DeleteDiscussGroup", qstrJson);
}
void MeetingRoomGroupDiscussionIn::ModifyDiscussGroupName(const QString& qstrJson)
{
    groupChange("ModifyDiscussGroupName", qstrJson);
}
void MeetingRoomGroupDiscussionIn::OnDeleteDiscussGroupMember(const QString& qstrJson)
{
    groupChange("OnDeleteDiscussGroupMember", qstrJson);
}
void MeetingRoomGroupDiscussionIn::OnSetMemberGroupStatus(const QString& qstrJson)
{
    groupChange("OnSetMemberGroupStatus", qstrJson);
}
void MeetingRoomGroupDiscussionIn::OnEndDiscuss(const QString& qstrJson) { groupChange("OnEndDiscuss", qstrJson); }
void MeetingRoomGroupDiscussionIn::OnStartTimerCutdown(const QString& qstrJson)
{
    groupChange("OnStartTimerCutdown", qstrJson);
}

void MeetingRoomGroupDiscussionIn::ReplyGroupHelp(const QString& qstrGroupId, bool bAccept)
{
    qInfo() << "[APP]MeetingRoomGroupDiscussionIn::ReplyGroupHelp" << qstrGroupId << bAccept;
}
