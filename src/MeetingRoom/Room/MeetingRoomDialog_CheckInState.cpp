// The check-in state the toolbar's more menu shows: the local user's own
// check-in launched or answered, and a check-in ended; the room keeps the
// state and pushes it to the menu.
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Attendees/CheckInAnswer.h"
#include "MeetingRoom/Toolbar/ToolBarMoreWidget.h"
#include "QGlobalData.h"
#include "ZelMeetingDLL.h"

#include <QDebug>

void MeetingRoomDialog::InitMoreMenuSlotMap()
{
    // The local user's own check-in answered: the menu then offers to view it.
    connect(SDKSignal::Get(), &SDKSignal::sigSignInUpdateResp, this, [](const QString& qstrParam) {
        std::string strUuid;
        if (!CheckInAnswer::readUuid(qstrParam, strUuid)) {
            qWarning() << "[APP]sigSignInUpdateResp parse json error";
            return;
        }
        QGlobalData& hub = QGlobalData::Instance();
        const CVideoCtrl* local = hub.GetLocalVideoCtrlPtr();
        if (!local || strUuid.empty() || local->GetUserID() != strUuid)
            return;
        qInfo() << "[APP]sigSignInUpdateResp: the local user checked in";
        hub.m_bSignedIn = true;
        emit hub.sigSigninStatusChange();
    });
    // The local user's check-in launched: none can be started until it ends.
    connect(SDKSignal::Get(), &SDKSignal::sigLaunchSignIn, this, [this] {
        QGlobalData& hub = QGlobalData::Instance();
        hub.m_bStartCheckIn = false;
        if (m_pToolBarMore)
            m_pToolBarMore->showCheckIn(false, hub.m_bSignedIn);
    });
    // A check-in that has ended has no starter and nobody checked in: the
    // menu offers to start the next one.
    auto ended = [this] {
        QGlobalData& hub = QGlobalData::Instance();
        hub.m_bStartCheckIn = true;
        hub.m_strAStartSignInUserID.clear();
        hub.m_bSignedIn = false;
        if (m_pToolBarMore)
            m_pToolBarMore->showCheckIn(true, false);
    };
    connect(SDKSignal::Get(), &SDKSignal::sigFinishSignIn, this, [ended](int iRet) {
        qInfo() << "[APP]sigFinishSignIn, iRet:" << iRet;
        if (iRet == 0)
            ended();
    });
    connect(SDKSignal::Get(), &SDKSignal::sigFinishSignInBroadcast, this, [ended](void* pRecord) {
        qInfo() << "[APP]sigFinishSignInBroadcast";
        ended();
        // The room is the receiver that releases the record.
        if (pRecord)
            ZelReleaseMsgContent(static_cast<stMsgContent*>(pRecord));
    });
}
