#pragma once
// Small helpers the room's role, host-control, application and per-attendee
// handlers share: user ids of library customers, role words and notices.

#include "Common/Toast.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "QGlobalData.h"
#include "ZelMeetingDLL.h"

#include <QCoreApplication>
#include <QString>

#include <string>

namespace RoomRoles {

inline std::string userOf(const CCustomerInfo& customer)
{
    return CZelAccountHelper::GetInstance()->GetMeetingUserId(customer);
}

// The record (local or remote) of a customer, or null.
inline CVideoCtrl* recordOf(const CCustomerInfo& customer)
{
    const std::string strUser = userOf(customer);
    return strUser.empty() ? nullptr : QGlobalData::Instance().GetVideoCtrPtrByUserID(strUser);
}

// The remote record of a customer (never the local user's), or null.
inline CVideoCtrl* remoteRecordOf(const CCustomerInfo& customer)
{
    // Looked up without copying the hub's map of records.
    QGlobalData& hub = QGlobalData::Instance();
    CVideoCtrl* record = recordOf(customer);
    return record == hub.GetLocalVideoCtrlPtr() ? nullptr : record;
}

inline QString tr(const char* pszText) { return QCoreApplication::translate("MeetingRoomDialog", pszText); }

// "主持人" for role 1, "管理员" for role 2, else empty.
inline QString roleWord(int iRole)
{
    return iRole == 1 ? tr("主持人") : iRole == 2 ? tr("管理员") : QString();
}

// "会议管理员" without a record, "主持人" for role 1, "管理员" otherwise.
inline QString operatorPrefix(const CVideoCtrl* pOperator)
{
    if (!pOperator)
        return tr("会议管理员");
    return pOperator->GetRole() == 1 ? tr("主持人") : tr("管理员");
}

} // namespace RoomRoles
