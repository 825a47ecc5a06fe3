/*
 * Takes the library's breakout answers as JSON text, logs them masked, and keeps the open help
 * requests of the groups. The handlers for changes to groups all go through groupChange, which
 * counts and logs them without parsing. GetGroupInfoByJsParam is the one method that reads JSON;
 * it yields the group and applicant ids that the help list is keyed by. That list, m_mapHelp, is
 * filled and emptied by the Add and Remove methods and queried per group.
 */
#include "MeetingRoom/MeetingRoomGroupDiscussionIn.h"

#include "Common/LogMask.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

MeetingRoomGroupDiscussionIn::MeetingRoomGroupDiscussionIn(QWidget* parent) : QWidget(parent)
{
    // Qt::Dialog makes this a window of its own even when a parent is given.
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

// The caller passes its own method name, so the log line reads as if that method had written it.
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

// The outputs are untouched when parsing fails, but they are already written when the group id
// turns out empty, so use them only after true.
bool MeetingRoomGroupDiscussionIn::GetGroupInfoByJsParam(const std::string& strJson, QString& qstrGroupId,
                                                         QString& qstrGroupName, QString& qstrApplyId) const
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(strJson), &error);
    // Valid JSON that is not an object, such as [1], is refused too.
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        qWarning() << "[APP]GetGroupInfoByJsParam: the help record does not parse:" << error.errorString();
        return false;
    }
    const QJsonObject obj = doc.object();
    // toString() gives an empty text for a missing key and for a non-string: "gr_id":7 ends in the
    // refusal below.
    qstrGroupId = obj.value(QStringLiteral("gr_id")).toString();
    qstrApplyId = obj.value(QStringLiteral("apply_id")).toString();
    // A record without a name shows its id: {"gr_id":"7"} gives the name "7".
    qstrGroupName = obj.value(QStringLiteral("gr_name")).toString(qstrGroupId);
    if (qstrGroupId.isEmpty()) {
        qWarning() << "[APP]GetGroupInfoByJsParam: the help record names no group";
        return false;
    }
    return true;
}

void MeetingRoomGroupDiscussionIn::AddGrpIDOfHelp(const QString& qstrGroupId, const QString& qstrApplyId,
                                                  const QString&, const QString&)
{
    // One group can hold several applicants, so the pair is tested and not the group alone; a
    // repeated request adds no second entry.
    if (!m_mapHelp.contains(qstrGroupId, qstrApplyId))
        m_mapHelp.insert(qstrGroupId, qstrApplyId);
}

void MeetingRoomGroupDiscussionIn::RemoveGrpIDOfHelp(const QString& qstrGroupId, const QString& qstrApplyId,
                                                     const QString&, const QString&)
{
    // Takes out this applicant only; IsHaveHelpInGroup stays true while another one of the group
    // remains.
    m_mapHelp.remove(qstrGroupId, qstrApplyId);
}

bool MeetingRoomGroupDiscussionIn::IsHaveHelpInGroup(const QString& qstrGroupId) const
{
    return m_mapHelp.contains(qstrGroupId);
}
