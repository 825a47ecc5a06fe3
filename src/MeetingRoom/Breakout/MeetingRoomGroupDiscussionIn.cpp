#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussionIn.h"

#include "CGlobal.h"
#include "Common/LogMask.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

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
void MeetingRoomGroupDiscussionIn::OnEndDiscuss(const QString& qstrJson)
{
    groupChange("OnEndDiscuss", qstrJson);
    CGlobal::Instance().SetDiscussNotRunning(true);
}
void MeetingRoomGroupDiscussionIn::OnStartTimerCutdown(const QString& qstrJson)
{
    groupChange("OnStartTimerCutdown", qstrJson);
}

void MeetingRoomGroupDiscussionIn::ReplyGroupHelp(const QString& qstrGroupId, bool bAccept)
{
    qInfo() << "[APP]MeetingRoomGroupDiscussionIn::ReplyGroupHelp" << qstrGroupId << bAccept;
}

bool MeetingRoomGroupDiscussionIn::GetGroupInfoByJsParam(const std::string& strJson, QString& qstrGroupId,
                                                         QString& qstrGroupName, QString& qstrApplyId) const
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(strJson), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        qWarning() << "[APP]GetGroupInfoByJsParam: the help record does not parse:" << error.errorString();
        return false;
    }
    const QJsonObject obj = doc.object();
    qstrGroupId = obj.value(QStringLiteral("gr_id")).toString();
    qstrApplyId = obj.value(QStringLiteral("apply_id")).toString();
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
    if (!m_mapHelp.contains(qstrGroupId, qstrApplyId))
        m_mapHelp.insert(qstrGroupId, qstrApplyId);
}

void MeetingRoomGroupDiscussionIn::RemoveGrpIDOfHelp(const QString& qstrGroupId, const QString& qstrApplyId,
                                                     const QString&, const QString&)
{
    m_mapHelp.remove(qstrGroupId, qstrApplyId);
}

bool MeetingRoomGroupDiscussionIn::IsHaveHelpInGroup(const QString& qstrGroupId) const
{
    return m_mapHelp.contains(qstrGroupId);
}

bool MeetingRoomGroupDiscussionIn::storeJson(const char* pszWhat, const std::string& strJson, QString& qstrStore)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(strJson), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        qWarning() << "[APP]MeetingRoomGroupDiscussionIn::" << pszWhat << ": no JSON object, ignored"
                   << error.errorString();
        return false;
    }
    qstrStore = QString::fromUtf8(doc.toJson(QJsonDocument::Compact));
    return true;
}

void MeetingRoomGroupDiscussionIn::SetCustomerGroupRight(const CUSTOMER_GROUP_RIGHT& right)
{
    qInfo() << "[APP]MeetingRoomGroupDiscussionIn::SetCustomerGroupRight" << right.qstrAuth << right.iDiscussStatus
            << right.iMaxGroups;
    m_qstrRightAuth = right.qstrAuth;
    m_iGroupStatus = right.iDiscussStatus;
    if (right.qstrAuth == QLatin1String("VIEWER")) {
        m_mapMemberStatus.clear();
        m_qstrMembers.clear();
    }
}

void MeetingRoomGroupDiscussionIn::SetDiscussGroupSetting(const std::string& strJson)
{
    storeJson("SetDiscussGroupSetting", strJson, m_qstrSetting);
}

void MeetingRoomGroupDiscussionIn::SyncDiscussGroupMember(const std::string& strJson)
{
    storeJson("SyncDiscussGroupMember", strJson, m_qstrMembers);
}

void MeetingRoomGroupDiscussionIn::OnSyncAskHelpList(const std::string& strJson)
{
    storeJson("OnSyncAskHelpList", strJson, m_qstrHelpList);
}

void MeetingRoomGroupDiscussionIn::OnStartDiscuss(const std::string& strJson)
{
    if (storeJson("OnStartDiscuss", strJson, m_qstrStart))
        CGlobal::Instance().SetDiscussNotRunning(false);
}
