// Broadcasts of others' shares that the room only logs so far (screen and
// window shares opened or closed, an administrator's close) but for the
// windows' placement over two screens around a screen share, a closed
// whiteboard no longer kept for a rejoin, and the screenshot and whiteboard
// right reactions. Those that take the message's parameters own what they
// point to and free it by the id's owner rule.
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include "MeetingRoom/Share/MeetingRoomShareManager.h"
#include "ShareManager.h"
#include "ZelMeetingDLL.h"

#include <QDebug>

#include <cstring>
#include <memory>

namespace {

QString userIdText(const CCustomerInfo& customer)
{
    return QString::fromStdString(CZelAccountHelper::GetInstance()->GetMeetingUserId(customer));
}

} // namespace

void MeetingRoomDialog::share_AdminCloseShareScreenOrWindowBroadcast(stMsgContent* pRecord)
{
    qInfo() << "[APP]MeetingRoomDialog::share_AdminCloseShareScreenOrWindowBroadcast, user:" << (pRecord ? userIdText(pRecord->customer) : QString());
}

void MeetingRoomDialog::share_CloseShareBoardBroadcast(stMsgContent* pRecord, int iParam)
{
    qInfo() << "[APP]MeetingRoomDialog::share_CloseShareBoardBroadcast, user:" << (pRecord ? userIdText(pRecord->customer) : QString()) << ", param:" << iParam;
    // The shown whiteboard is no longer there to keep on a rejoin.
    MeetingRoomShareManager* shares = MeetingRoomShareManager::GetInstance();
    if (pRecord && shares->GetOtherShareType() == MeetingRoomShareManager::ShownBoard &&
        shares->IsOhterShareUserID(userIdText(pRecord->customer).toStdString()))
        shares->ResetData();
}

void MeetingRoomDialog::share_CloseSharescreenBroadcast(uintptr_t wParam, uintptr_t lParam)
{
    qInfo() << "[APP]MeetingRoomDialog::share_CloseSharescreenBroadcast";
    ExtendScreenManager* screens = ExtendScreenManager::GetInstance();
    if (screens->GetUserDualMode() && screens->GetDisplayMode() == ExtendScreenManager::DisplayExtend) {
        ShareManager::GetInstance()->SetShareTypeAndIndex(0, 0);
        screens->ShareSwitchPrimaryAndExtendScreen(1, 0, false);
    }
}

void MeetingRoomDialog::share_CloseSharewindowBroadcast(uintptr_t wParam, uintptr_t lParam)
{
    qInfo() << "[APP]MeetingRoomDialog::share_CloseSharewindowBroadcast";
}

void MeetingRoomDialog::share_OpenSharescreenBroadcast(uintptr_t wParam, uintptr_t lParam)
{
    qInfo() << "[APP]MeetingRoomDialog::share_OpenSharescreenBroadcast";
    // The share shows in the room; the second screen keeps its video.
    ExtendScreenManager* screens = ExtendScreenManager::GetInstance();
    const QWidget* extend = screens->GetExtendScreenWnd();
    if (extend && extend->isVisible() && screens->GetUserDualMode() &&
        screens->GetDisplayMode() == ExtendScreenManager::DisplayExtend) {
        ShareManager::GetInstance()->SetShareTypeAndIndex(1, 0);
        screens->ShareSwitchPrimaryAndExtendScreen(1, 0, false);
    }
}

void MeetingRoomDialog::share_OpenSharewindowBroadcast(uintptr_t wParam, uintptr_t lParam)
{
    qInfo() << "[APP]MeetingRoomDialog::share_OpenSharewindowBroadcast";
}

void MeetingRoomDialog::ForbiddenScreenShot()
{
    qInfo() << "[APP]MeetingRoomDialog::ForbiddenScreenShot";
}

void MeetingRoomDialog::OnSetWBEnable(CVideoCtrl* pVideoCtrl, int iEnable)
{
    qInfo() << "[APP]MeetingRoomDialog::OnSetWBEnable, user:" << pVideoCtrl->GetUserID().c_str() << ", enable:" << iEnable;
}
