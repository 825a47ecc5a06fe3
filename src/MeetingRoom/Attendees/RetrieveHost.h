#pragma once
// The meeting's creator takes the host role back, from the attendee panel's
// button or its more menu: one request for the local attendee.

#include "MeetingRoom/Video/CVideoCtrl.h"
#include "QGlobalData.h"
#include "ZelSignalHelper.h"

#include <QDebug>

namespace RetrieveHost {

// False, nothing asked, while the room has no local record yet.
inline bool ask()
{
    qInfo() << "[APP]on_toolButtonRetrieveHost_clicked";
    const CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    if (!local) {
        qWarning() << "[APP]retrieve host without a local attendee: nothing asked";
        return false;
    }
    const CCustomerInfo self = *local->GetCustomerInfo();
    CZelSignalHelper::GetInstance()->RetrieveHost(self);
    return true;
}

} // namespace RetrieveHost
