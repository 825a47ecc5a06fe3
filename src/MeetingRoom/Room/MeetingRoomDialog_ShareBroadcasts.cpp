// Broadcasts of others' shares: screen and window shares opened or closed
// (shown and ended through the share manager), an administrator's close, the
// windows' placement over two screens around a screen share, a closed
// whiteboard's windows, and the screenshot and whiteboard right reactions.
// The records belong to the message relay.
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include "MeetingRoom/Share/MeetingRoomShareManager.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoard.h"
#include "QGlobalData.h"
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
    if (!pRecord)
        return;
    // The second customer is the attendee whose share was ended.
    MeetingRoomShareManager::GetInstance()->HandleOtherOpenShare(userIdText(pRecord->target), 0, false, false);
    CloseShareUI();
}

void MeetingRoomDialog::share_CloseShareBoardBroadcast(stMsgContent* pRecord, int iParam)
{
    qInfo() << "[APP]MeetingRoomDialog::share_CloseShareBoardBroadcast, user:" << (pRecord ? userIdText(pRecord->customer) : QString()) << ", param:" << iParam;
    if (!pRecord)
        return;
    // The board's windows close and the room leaves its share look.
    ShareManager::GetInstance()->SetShareStatus(0);
    QtVideoHelper::StopLocalShare();
    QGlobalData::Instance().SetMySelfShare(false);
    CGlobal::Instance().SetOtherShareBoard(false);
    OnShareUpdateRoomUi(false);
    TerminateProcessShareBoard();
    CloseShareUI();
}

void MeetingRoomDialog::share_CloseSharescreenBroadcast(uintptr_t wParam, uintptr_t lParam)
{
    qInfo() << "[APP]MeetingRoomDialog::share_CloseSharescreenBroadcast";
    const stMsgContent* const record = reinterpret_cast<const stMsgContent*>(wParam);
    if (!record)
        return;
    CloseShareUI();
    MeetingRoomShareManager::GetInstance()->HandleOtherOpenShare(userIdText(record->customer), 0, false, false);
    ExtendScreenManager* screens = ExtendScreenManager::GetInstance();
    if (screens->GetUserDualMode() && screens->GetDisplayMode() == ExtendScreenManager::DisplayExtend) {
        ShareManager::GetInstance()->SetShareTypeAndIndex(0, 0);
        screens->ShareSwitchPrimaryAndExtendScreen(1, 0, false);
    }
}

void MeetingRoomDialog::share_CloseSharewindowBroadcast(uintptr_t wParam, uintptr_t lParam)
{
    qInfo() << "[APP]MeetingRoomDialog::share_CloseSharewindowBroadcast:" << wParam << lParam;
    const stMsgContent* const record = reinterpret_cast<const stMsgContent*>(wParam);
    if (!record)
        return;
    CloseShareUI();
    MeetingRoomShareManager::GetInstance()->HandleOtherOpenShare(userIdText(record->customer), 0, false, false);
}

void MeetingRoomDialog::share_OpenSharescreenBroadcast(uintptr_t wParam, uintptr_t lParam)
{
    qInfo() << "[APP]MeetingRoomDialog::share_OpenSharescreenBroadcast";
    const stMsgContent* const record = reinterpret_cast<const stMsgContent*>(wParam);
    if (!record)
        return;
    MeetingRoomShareManager::GetInstance()->HandleOtherOpenShare(userIdText(record->customer),
                                                                 MeetingRoomShareManager::ShownScreen, true, false);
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
    qInfo() << "[APP]MeetingRoomDialog::share_OpenSharewindowBroadcast:" << wParam << lParam;
    const stMsgContent* const record = reinterpret_cast<const stMsgContent*>(wParam);
    if (!record)
        return;
    MeetingRoomShareManager::GetInstance()->HandleOtherOpenShare(userIdText(record->customer),
                                                                 MeetingRoomShareManager::ShownWindow, true, false);
}

void MeetingRoomDialog::ForbiddenScreenShot()
{
    qInfo() << "[APP]MeetingRoomDialog::ForbiddenScreenShot";
}

void MeetingRoomDialog::OnSetWBEnable(CVideoCtrl* pVideoCtrl, int iEnable)
{
    qInfo() << "[APP]MeetingRoomDialog::OnSetWBEnable, user:" << pVideoCtrl->GetUserID().c_str() << ", enable:" << iEnable;
    // The right concerns the open whiteboard of the kit in use; without one
    // there is nothing to switch.
    if (!CZelSignalHelper::GetInstance()->IsLumoIM()) {
        qInfo() << "[APP]OnSetWBEnable: the first-generation board takes no right yet";
        return;
    }
    DlgWhiteBoard* board = DlgWhiteBoard::GetWBInstPtr();
    if (!board) {
        qInfo() << "[APP]OnSetWBEnable without a whiteboard, dropped";
        return;
    }
    board->SetEnableWB(pVideoCtrl, iEnable);
}
