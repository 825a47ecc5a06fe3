// The check-in state of the local user: its own check-in launched or
// answered, and a check-in ended. The room keeps the state in the hub and
// pushes it to the more menu; the tag and the dialog read it.
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "MeetingRoom/Toolbar/ToolBarMoreWidget.h"
#include "QGlobalData.h"
#include "ZelMeetingDLL.h"

#include <QDebug>

void MeetingRoomDialog::InitMoreMenuSlotMap()
{
    // The local user's own check-in answered: the menu then offers to view
    // it. The answer is to the local request whatever it names; its record
    // is the check-in dialog's.
    connect(SDKSignal::Get(), &SDKSignal::sigSignInUpdateResp, this, [] {
        QGlobalData& hub = QGlobalData::Instance();
        qInfo() << "[APP]sigSignInUpdateResp: the local user checked in";
        hub.m_bSignedIn = true;
        emit hub.sigSigninStatusChange();
    });
    // The local user's check-in launched: it is checked in at once, and none
    // can be started until it ends.
    connect(SDKSignal::Get(), &SDKSignal::sigLaunchSignIn, this, [this] {
        QGlobalData& hub = QGlobalData::Instance();
        hub.m_bStartCheckIn = false;
        hub.m_bSignedIn = true;
        if (m_pToolBarMore)
            m_pToolBarMore->showCheckIn(false, hub.m_bSignedIn);
    });
    // A check-in that has ended has no starter and nobody checked in: the
    // menu offers to start the next one. The check-in dialog answers the
    // finish broadcast and its record goes with the controller's relay.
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
    connect(SDKSignal::Get(), &SDKSignal::sigFinishSignInBroadcast, this, [ended] {
        qInfo() << "[APP]sigFinishSignInBroadcast";
        ended();
    });
}
