// Sharing in the room: the whiteboard reactions and the screen switch.
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "Common/WindowIds.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Share/DlgShareOtherTipBar.h"
#include "MeetingRoom/Share/MeetingRoomShareManager.h"
#include "QGlobalData.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QThread>


void MeetingRoomDialog::onWBWaitSemFailed()
{
    qInfo() << "sigWBWaitSemFailed";
    on_ExitMeeting(MEETING_END_LEAVE);
}

void MeetingRoomDialog::onWBShowForJoinMeeting(QString& qstrShareUserID, QString& qstrShareUserName)
{
    qInfo() << "sigWBShowForJoinMeeting qstrShareUserID:" << qstrShareUserID
            << ", qstrShareUserName:" << qstrShareUserName;
    share_ShowLumoWhiteBoard(qstrShareUserID, qstrShareUserName, false, false);
}

void MeetingRoomDialog::onWBInitFailedRetry(bool bAnnonate, bool bRetry)
{
    QGlobalData& hub = QGlobalData::Instance();
    const bool bClickAnnonate = hub.m_bClickAnnonate1;
    // The sharer is read before the close, which forgets the shown share.
    const CCustomerInfo sharer = CZelSignalHelper::GetInstance()->GetCurrentShareSource();
    std::string userId = CZelAccountHelper::GetInstance()->GetMeetingUserId(sharer);
    // The user's own whiteboard is no current share of another member: the
    // board to open again is the user's.
    CVideoCtrl* local = hub.GetLocalVideoCtrlPtr();
    if (!bAnnonate && ShareManager::GetInstance()->IsShareWhiteboard() && local)
        userId = local->GetUserID();
    QThread::msleep(15);
    share_HideLumoWhiteBoard();
    if (!bRetry) {
        on_ExitMeeting(MEETING_END_LEAVE);
        return;
    }
    CVideoCtrl* tile = hub.GetVideoCtrPtrByUserID(userId);
    hub.m_bClickAnnonate1 = bClickAnnonate;
    qInfo() << "m_bClickAnnonate1:" << (bClickAnnonate ? "true" : "false");
    if (!tile)
        return;
    share_ShowLumoWhiteBoard(QString::fromStdString(userId), tile->GetNickName(), tile == local, bAnnonate);
}

void MeetingRoomDialog::onSwitchPrimaryAndSecondScreen()
{
    SetToolBarFloat(false);
    if (!ShareManager::GetInstance()->IsOtherShare())
        return;
    // The bar naming the other attendee's share follows onto the new screen.
    if (m_pShareOtherTipBar)
        m_pShareOtherTipBar->Show(true);
    emit QGlobalData::Instance().sigWBBtnPressHide(true, nullptr);
    MeetingRoomShareManager::GetInstance()->UpdateAnnonatePosForExtScreen();
}
