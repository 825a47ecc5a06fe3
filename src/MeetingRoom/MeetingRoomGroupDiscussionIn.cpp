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

void MeetingRoomGroupDiscussionIn::ReplyGroupHelp(const QString& qstrGroupId, bool bAccept)
{
    qInfo() << "[APP]MeetingRoomGroupDiscussionIn::ReplyGroupHelp" << qstrGroupId << bAccept;
}
