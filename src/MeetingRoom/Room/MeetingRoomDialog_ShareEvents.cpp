// Shares in the room: the answers to the local user's share requests, the
// host's answer to a share application, whiteboards opened by others, the
// desktop-share restriction, shares ended by an administrator, ending the
// current share, and other attendees' share streams.
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "Common/RtcHelper.h"
#include "Common/Toast.h"
#include "Common/WindowIds.h"
#include "MeetingRoom/Video/AttendeeVideoLayout.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Share/DlgSelectShareSource.h"
#include "MeetingRoom/Share/DlgShareTipBar.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsBasicSettingDlg.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Share/MeetingRoomShareManager.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "MeetingRoom/Room/RoomRoleTexts.h"
#include "MeetingRoom/Room/RoomShareTexts.h"
#include "MeetingRoom/Share/ShareDesktopScreenFrame.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "MeetingRoom/Shell/WidgetFullScreenButton.h"
#include "MeetingRoom/Shell/WindowTitleWidget.h"
#include "QGlobalData.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QTimer>

namespace {

// The role and status numbers compared in this file are plain ints. Roles: 1 is the host, 2 an
// administrator, 0 no known role. Share status goes to 0 when a share ends and to 1 in
// on_shareFullScreen; the constants below name the other values tested here.
constexpr int kToastMs = 3000;
// Wait before the local user's own whiteboard opens when it replaces somebody else's share;
// share_ShowLumoWhiteBoard applies it.
constexpr int kKickOtherShareDelayMs = 2500;
constexpr int kForbidScreenShotDelayMs = 1000;
constexpr int kStatusWindowShare = 2;
constexpr int kStatusBoardShare = 3;
constexpr int kStatusDesktopShare = 6;
constexpr int kEnterByShareCode = 3;
const char kTipIcon[] = ":/Image/video/tishi_2x.png";

} // namespace

// The role is read from the user's video tile, so a customer without an id or without a tile
// counts as role 0. Callers that demand 1 or 2 therefore turn such a user away.
int MeetingRoomDialog::GetMeetingRoleByMeetingUserInfo(const CCustomerInfo& customer)
{
    const std::string strUserID = RoomRoles::userOf(customer);
    if (strUserID.empty())
        return 0;
    const CVideoCtrl* tile = QGlobalData::Instance().GetVideoCtrPtrByUserID(strUserID);
    return tile ? tile->GetRole() : 0;
}

// Starts sharing display 0 without asking the user which one. The count is checked first because
// index 0 does not exist in an empty collection. The caller does the clean-up on false, since it
// differs between a share-code meeting and an ordinary one.
bool MeetingRoomDialog::shareCodeDesktopStart()
{
    const IZelShareSourceCollection* displays = RtcHelper::instance()->GetDisplaySourceCollection();
    if (!displays || displays->GetCount() == 0) {
        qWarning() << "[APP]share_ShareScreenApply: no display to share";
        return false;
    }
    return RtcHelper::instance()->StartDisplayShare(0, nullptr);
}

// Screen and window shares have separate holders in the signalling, so bScreen must name the kind
// that was granted. If the holder is somebody else, nothing is sent and that member's share goes
// on.
void MeetingRoomDialog::giveBackGrantedShare(bool bScreen)
{
    // The meeting counts the user as the sharer from the grant on (another
    // member's share ended for it): it hears of the end from the sharer the
    // signalling holds, once.
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    if (bScreen && signal->IsTargetCustomer(signal->GetScreenShareInfo()))
        signal->CloseShareScreen();
    else if (!bScreen && signal->IsTargetCustomer(signal->GetWindowShareInfo()))
        signal->CloseShareWindow();
}

// Common end of a granted share whose capture failed in an ordinary meeting: the user is told, the
// grant goes back, and the room returns to its unshared look. Share-code meetings go through
// endShareCodeMeeting instead, because there the whole meeting ends.
void MeetingRoomDialog::grantedShareDidNotStart(bool bScreen)
{
    roomToast(bScreen ? tr("启动共享桌面失败") : tr("启动共享窗口失败"), this);
    giveBackGrantedShare(bScreen);
    OnShareUpdateRoomUi(false);
}

void MeetingRoomDialog::endShareCodeMeeting(const QString& qstrWhy)
{
    // The main screen was taken as shared when it was asked for (the room
    // minimised, the frame shown): all of it goes, the meeting hears the
    // share is over, and the meeting entered only for it ends, saying why.
    qWarning() << "[APP]EnterWithShareCode the share did not start: the meeting ends";
    QGlobalData::Instance().SetMySelfShare(false);
    OnShareUpdateRoomUi(false);
    giveBackGrantedShare(true);
    // Set before on_ExitMeeting, so that the reason is in place when the exit begins; stopOwnShare
    // keeps the same order.
    m_qstrExitMsg = qstrWhy;
    on_ExitMeeting(MEETING_END_SHARE_CODE);
}

// Called once the meeting has granted a screen share. The display comes from one of three places:
// display 0 for a share-code meeting, display 0 again for status 6, otherwise the one chosen in
// the picker. True means that the capture started; each false path has already given the grant
// back.
bool MeetingRoomDialog::share_ShareScreenApply()
{
    const int iStatus = ShareManager::GetInstance()->GetShareStatus();
    const int iEnterType = EnterMeetingManager::GetInstance()->GetEnterMeetingType();
    qInfo() << "[APP]MeetingRoomDialog::share_ShareScreenApply iShareStatus:" << iStatus << ",iEnterType:" << iEnterType;
    // Tested before the status, so a share-code meeting takes this path whatever the status is and
    // needs no picker.
    if (iEnterType == kEnterByShareCode) {
        if (shareCodeDesktopStart())
            return true;
        // The meeting's end says why; no toast besides.
        endShareCodeMeeting(tr("启动共享桌面失败"));
        return false;
    }
    // With status 6 the picker plays no part: display 0 starts, then on_shareFullScreen minimises
    // the room and moves the status from 6 to 1.
    if (iStatus == kStatusDesktopShare) {
        if (!shareCodeDesktopStart()) {
            grantedShareDidNotStart(true);
            return false;
        }
        on_shareFullScreen();
        return true;
    }
    DlgSelectShareSource* picker = m_shareSource.built();
    // A missing picker and a picker without a choice both end as null here. No capture was tried,
    // so the grant is returned without the start-failure toast.
    const ShareScreenInfo* display = picker ? picker->GetShareScreenInfoPtr() : nullptr;
    if (!display) {
        qWarning() << "[APP]share_ShareScreenApply: the picker has no display chosen";
        giveBackGrantedShare(true);
        return false;
    }
    // The picker confirms its choice only for a share that started: a failed
    // start leaves the room as it was.
    if (!RtcHelper::instance()->StartDisplayShare(display->iIndex, nullptr)) {
        grantedShareDidNotStart(true);
        return false;
    }
    picker->TestShareType();
    return true;
}

// The window counterpart of share_ShareScreenApply, without its share-code and status 6 paths: the
// window comes from the picker alone. The grant is given back with false, so that the signalling's
// window holder is checked and not its screen holder.
bool MeetingRoomDialog::share_ShareWindowApply()
{
    DlgSelectShareSource* picker = m_shareSource.built();
    const ShareWinInfo* window = picker ? picker->GetShareWinInfoPtr() : nullptr;
    if (!window) {
        qWarning() << "[APP]share_ShareWindowApply: the picker has no window chosen";
        giveBackGrantedShare(false);
        return false;
    }
    if (!RtcHelper::instance()->StartWindowShare(window->winId, nullptr)) {
        qWarning() << "[APP]share_ShareWindowApply: the window share did not start";
        grantedShareDidNotStart(false);
        return false;
    }
    // Reached only after the capture started, in the same order as for a display: on a failed
    // start the picker is not told of any success.
    picker->TestShareType();
    if (m_pShareDesktopFrame) {
        // Hiding first and then calling showNormal() shows the frame afresh in its normal state,
        // even if it was minimised or maximised; raise() then puts it above its siblings.
        m_pShareDesktopFrame->hide();
        m_pShareDesktopFrame->showNormal();
        m_pShareDesktopFrame->raise();
    }
    return true;
}

// A granted whiteboard needs no capture, so only the picker is told. The board itself is opened by
// share_OpenShareBoardBroadcast, which handles the local user's own board as well as other
// people's.
void MeetingRoomDialog::share_ShareBoardApply()
{
    qInfo() << "[APP]MeetingRoomDialog::share_ShareBoardApply";
    if (DlgSelectShareSource* picker = m_shareSource.built())
        picker->TestShareType();
}

// A refused request was never granted, so unlike a failed start there is nothing to give back to
// the signalling: a toast and the unshared look are enough. The window refusal below works the
// same way.
void MeetingRoomDialog::share_ShareScreenRefuse()
{
    roomToast(tr("共享请求被拒绝"), this);
    OnShareUpdateRoomUi(false);
}

void MeetingRoomDialog::share_ShareWindowRefuse()
{
    roomToast(tr("共享请求被拒绝"), this);
    OnShareUpdateRoomUi(false);
}

// wParam carries a pointer to the message record and lParam the answer, where any nonzero value
// means yes. The record is only read during the call; no pointer to it is kept.
void MeetingRoomDialog::share_ApplyShareAgree(uintptr_t wParam, uintptr_t lParam)
{
    const stMsgContent* const record = reinterpret_cast<const stMsgContent*>(wParam);
    if (!record) {
        qWarning() << "[APP]share_ApplyShareAgree without its record, ignored";
        return;
    }
    const bool bAgree = lParam != 0;
    // The role comes from the sender's tile in this room, not from the message. A sender whose
    // tile is missing gets role 0 and is ignored below, even if the answer was yes.
    const int iRole = GetMeetingRoleByMeetingUserInfo(record->customer);
    qInfo() << "[APP]share_ApplyShareAgree bAgreeShare:" << (bAgree ? "true" : "false") << ",role:" << iRole;
    // Only a host or an administrator decides on sharing; an answer from
    // anybody else grants nothing.
    if (iRole != 1 && iRole != 2) {
        qWarning() << "[APP]share_ApplyShareAgree from" << RoomRoles::userOf(record->customer).c_str()
                   << "who is neither host nor administrator, ignored";
        return;
    }
    if (bAgree)
        roomToast(iRole == 2 ? tr("管理员同意您的共享申请") : tr("主持人同意您的共享申请"), this);
    else
        Toast::showTip(iRole == 2 ? tr("管理员未同意您的共享申请") : tr("主持人未同意您的共享申请"), nullptr,
                       QString::fromLatin1(kTipIcon), kToastMs);
    // The toolbar hears a refusal as well as a consent, so both answers must reach this line; only
    // an answer without a record or from an ordinary member stops earlier.
    ui->toolbarWidget->SetAgreeShare(bAgree);
}

// Handles a board opened by anyone, the local user included. The flag for another's board is
// cleared for a local board, set for a sharer with a tile, and left as it was for an unknown
// sharer.
void MeetingRoomDialog::share_OpenShareBoardBroadcast(uintptr_t wParam, uintptr_t)
{
    const stMsgContent* const record = reinterpret_cast<const stMsgContent*>(wParam);
    if (!record)
        return;
    const std::string strUserID = RoomRoles::userOf(record->customer);
    QGlobalData& hub = QGlobalData::Instance();
    CVideoCtrl* tile = strUserID.empty() ? nullptr : hub.GetVideoCtrPtrByUserID(strUserID);
    // Whether the board is the local user's is asked of the signalling rather than derived from
    // the tile, so it works even when no tile is found.
    const bool bLocal = CZelSignalHelper::GetInstance()->IsTargetCustomer(record->customer);
    if (bLocal) {
        CGlobal::Instance().SetOtherShareBoard(false);
    } else if (tile) {
        roomToast(tr("%1 正在共享白板").arg(tile->GetNickName()), this);
        // Status 3 is the local user's own board: another's board is the other-share flag.
        CGlobal::Instance().SetOtherShareBoard(true);
    } else {
        qWarning() << "[APP]share_OpenShareBoardBroadcast from a sharer the room does not know:" << strUserID.c_str();
    }
    qInfo() << "share_OpenShareBoardBroadcast";
    // An unknown sharer's board is still shown, with an empty name. Nobody has to have a tile for
    // the board to open; the tile supplies the name.
    share_ShowLumoWhiteBoard(QString::fromStdString(strUserID), tile ? tile->GetNickName() : QString(), bLocal, false);
}

// Opens one of two things: with bComment the annotation layer over a running share, without it the
// whiteboard itself. The annotation opens at once, while the whiteboard goes through a timer.
void MeetingRoomDialog::share_ShowLumoWhiteBoard(const QString& qstrShareUserID, const QString& qstrShareUserName,
                                                 bool bLocalShare, bool bComment)
{
    qInfo() << "[APP]MeetingRoomDialog::share_ShowLumoWhiteBoard, qstrShareUserName:" << qstrShareUserName
            << ", userID:" << qstrShareUserID << ",bLocalShare:" << bLocalShare << ", bComment:" << bComment;
    ExtendScreenManager* screens = ExtendScreenManager::GetInstance();
    const bool bExtended = screens->IsDualLayout();
    // The room makes way for a whiteboard on a single screen. In a dual layout it stays up, and
    // annotations leave it alone because they may be drawn over the room's own video area.
    if (!bComment && !bExtended)
        emit ui->windowTitleWidget->sigMeetingRoomMinimize();
    MeetingRoomShareManager* shares = MeetingRoomShareManager::GetInstance();
    if (bComment) {
        // The parent stays null when the user annotates their own share. For somebody else's share
        // it is the extended-screen window if the layout is dual and that window exists, otherwise
        // the attendee video area in this room.
        QWidget* parent = nullptr;
        if (!bLocalShare)
            parent = bExtended && screens->GetExtendScreenWnd() ? screens->GetExtendScreenWnd()
                                                                 : static_cast<QWidget*>(ui->widgetAttendeeVideoLayout);
        shares->ShowLumoAnnonate(bLocalShare, qstrShareUserID, qstrShareUserName, parent);
    } else {
        // Example: a local board that has just displaced another share waits 2500 ms. A board
        // opened by someone else, or a local one with nothing displaced, gets 0 ms, which still
        // means after this method has returned to the event loop.
        const bool bDelay = bLocalShare && shares->IsKickOtherShare();
        // Passing this as context drops the pending call if the dialog is destroyed first. The
        // strings are captured by value because the references end with the caller.
        QTimer::singleShot(bDelay ? kKickOtherShareDelayMs : 0, this,
                           [this, bDelay, bLocalShare, qstrShareUserID, qstrShareUserName] {
                               qInfo() << "bDelayWB:" << bDelay;
                               MeetingRoomShareManager* manager = MeetingRoomShareManager::GetInstance();
                               manager->ShowLumoWB(bLocalShare, qstrShareUserID, qstrShareUserName);
                               ui->toolbarWidget->OnToolbarShareStatus(true);
                               emit DlgShareTipBar::GetInstance(nullptr)->sigShowShareTipBar(true);
                               // The flag is cleared after the board is open, so the delay counts
                               // for this one opening; the next local board starts with 0 ms
                               // unless the flag is set again.
                               manager->SetKickOtherShare(false);
                           });
    }
    // Runs before the timer's body even when the delay is 0, so for a whiteboard the tip bar gets
    // this signal twice: now and once the board is open.
    emit DlgShareTipBar::GetInstance(nullptr)->sigShowShareTipBar(true);
}

// Shared by the two broadcast handlers below, which differ in bForbidden alone. The acting user's
// tile supplies the role and name for the toast, so without a tile nothing is announced.
void MeetingRoomDialog::desktopShareRuleChanged(uintptr_t wParam, bool bForbidden)
{
    const stMsgContent* const record = reinterpret_cast<const stMsgContent*>(wParam);
    if (!record)
        return;
    const CVideoCtrl* tile = QGlobalData::Instance().GetVideoCtrPtrByUserID(RoomRoles::userOf(record->customer));
    if (!tile) {
        qInfo() << "[APP]desktop share rule changed by a user without a tile:" << RoomRoles::userOf(record->customer).c_str();
        return;
    }
    if (MeetingMoreSettingsBasicSettingDlg* settings = m_basicSettingDlg.built())
        settings->refreshShareMode();
    const QString qstrRole = RoomRoles::roleWord(tile->GetRole());
    // The two-argument arg() fills both places in one pass, so a nickname that itself contains
    // "%1" or "%2" is shown as typed and not replaced again.
    roomToast((bForbidden ? tr("%1 %2 禁止共享桌面") : tr("%1 %2 取消共享桌面限制")).arg(qstrRole, tile->GetNickName()), this);
}

void MeetingRoomDialog::OnSingalCloseMeetingScnShare(uintptr_t wParam, uintptr_t)
{
    desktopShareRuleChanged(wParam, true);
}

void MeetingRoomDialog::OnOpenMeetingScreenShareBroadcast(uintptr_t wParam, uintptr_t)
{
    desktopShareRuleChanged(wParam, false);
}

// Returns the role of whoever ended the share and hands out the name through qstrName. A null
// record returns 0 and leaves qstrName as the caller had it.
int MeetingRoomDialog::share_GetCloseSharescreenRole(stMsgContent* pRecord, QString& qstrName)
{
    if (!pRecord)
        return 0;
    const std::string strActing = RoomRoles::userOf(pRecord->customer);
    qstrName = QGlobalData::Instance().GetUserNameByUserID(QString::fromStdString(strActing));
    qInfo() << "[APP]userName:" << qstrName << " 结束共享";
    return GetMeetingRoleByMeetingUserId(strActing);
}

// iParam is passed on as iNotRemind, so 0 lets the closing toast appear and any other value
// suppresses it. The desktop test comes first; the window status matters only when the share does
// not count as a desktop share.
void MeetingRoomDialog::share_AdminCloseMyShare(stMsgContent* pRecord, int iParam)
{
    QString qstrName;
    const int iRole = share_GetCloseSharescreenRole(pRecord, qstrName);
    ShareManager* share = ShareManager::GetInstance();
    if (share->IsShareSameToDesktop())
        share_closeMyShareScreen(iRole, iParam);
    else if (share->GetShareStatus() == kStatusWindowShare)
        share_closeMyShareWindow(iRole, iParam);
}

// The one way out for the user's own screen or window share. It returns at once when no own share
// is running, and it clears that flag itself, so a second call for the same share does nothing.
// The user's own whiteboard ends in closeOwnWhiteboardShare instead.
void MeetingRoomDialog::stopOwnShare(int iRole, int iNotRemind, bool bScreen)
{
    QGlobalData& hub = QGlobalData::Instance();
    if (!hub.IsSelfShare())
        return;
    CZelRTCHelper* rtc = RtcHelper::instance();
    ShareManager* share = ShareManager::GetInstance();
    // Both branches do the same four things, but a display capture stops first and a window
    // capture last. In either case the local flag and status are cleared before the meeting is
    // told below.
    if (bScreen) {
        rtc->StopDisplayShare();
        QtVideoHelper::StopLocalShare();
        hub.SetMySelfShare(false);
        share->SetShareStatus(0);
    } else {
        QtVideoHelper::StopLocalShare();
        hub.SetMySelfShare(false);
        share->SetShareStatus(0);
        rtc->StopWindowShare();
    }
    giveBackGrantedShare(bScreen);
    // The wording depends on the role and on the kind of share; the second argument is true for a
    // window. An empty text is logged and suppresses the toast, but the share still ends in full.
    const QString qstrText = RoomShareTexts::ownShareEnded(iRole, !bScreen);
    if (qstrText.isEmpty())
        qWarning() << "[APP]the local share was ended by an unknown role" << iRole << ": no text";
    // A share-code meeting returns here, before the toast and the room update: its message travels
    // in m_qstrExitMsg and the room itself is closing.
    if (EnterMeetingManager::GetInstance()->GetEnterMeetingType() == kEnterByShareCode) {
        qInfo() << (bScreen ? "[APP]share_closeMyShareScreen EnterWithShareCode on_ExitMeeting"
                            : "[APP]share_closeMyShareWindow EnterWithShareCode on_ExitMeeting");
        // The meeting entered to share ends with it, its end message saying why.
        m_qstrExitMsg = qstrText;
        on_ExitMeeting(MEETING_END_SHARE_CODE);
        return;
    }
    TerminateProcessShareBoard();
    OnShareUpdateRoomUi(false);
    if (iNotRemind == 0 && !qstrText.isEmpty())
        roomToast(qstrText, this);
    qInfo() << "不共享";
}

void MeetingRoomDialog::share_closeMyShareScreen(int iRole, int iNotRemind)
{
    qInfo() << "[APP]MeetingRoomDialog::share_closeMyShareScreen nrole:" << iRole << ",iNotRememind:" << iNotRemind;
    stopOwnShare(iRole, iNotRemind, true);
}

void MeetingRoomDialog::share_closeMyShareWindow(int iRole, int iNotRemind)
{
    qInfo() << "[APP]MeetingRoomDialog::share_closeMyShareWindow nrole:" << iRole << ",iNotRemindTip:" << iNotRemind;
    stopOwnShare(iRole, iNotRemind, false);
}

// Ends another attendee's share on behalf of the local user, who must have a tile and be host or
// administrator; for anyone else nothing is sent. On a nonzero result the flag stays set, so the
// room still counts that share as running.
void MeetingRoomDialog::share_localCloseOtherShareScreen()
{
    qInfo() << "[APP]share_localCloseOtherShareScreen";
    const CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    if (!local || !local->IsAdminOrHost())
        return;
    // The other share is over only once the request went out; its end
    // arrives as 2123 or 2124.
    const int iRet = CZelSignalHelper::GetInstance()->CloseCurrentRemoteShare();
    if (iRet != 0) {
        qWarning() << "[APP]CloseCurrentRemoteShare failed:" << iRet;
        return;
    }
    CGlobal::Instance().SetOtherShareScreen(false);
}

// The board's version of stopOwnShare. The meeting is told only if it holds the local user as the
// board's sharer, whereas the local state is reset in either case. No toast is shown.
void MeetingRoomDialog::closeOwnWhiteboardShare()
{
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    if (signal->IsTargetCustomer(signal->m_stShareBoardCustomer))
        signal->CloseShareBroad();
    ShareManager::GetInstance()->SetShareStatus(0);
    QtVideoHelper::StopLocalShare();
    QGlobalData::Instance().SetMySelfShare(false);
    CGlobal::Instance().SetOtherShareBoard(false);
    OnShareUpdateRoomUi(false);
    TerminateProcessShareBoard();
    emit DlgShareTipBar::GetInstance(nullptr)->sigShowShareTipBar(false);
}

// Ends whatever share is current, and an own share takes precedence over another's.
// bCloseOtherShare decides whether another's share is really closed or just put away in this room.
void MeetingRoomDialog::share_slotCloseShare(bool bCloseOtherShare)
{
    ShareManager* share = ShareManager::GetInstance();
    // Status and flags are read once at the top because the closing calls below reset them;
    // testing them again halfway would take the wrong branch.
    const int iStatus = share->GetShareStatus();
    QGlobalData& hub = QGlobalData::Instance();
    const bool bSelf = hub.IsSelfShare();
    const bool bOther = CGlobal::Instance().IsOtherShare();
    qInfo() << "[APP]MeetingRoomDialog::share_slotCloseShare";
    qInfo() << "[APP]MeetingRoomDialog::share_slotCloseShare iShareStatus:" << iStatus << ",bSelfShare:" << bSelf
            << ",bOtherShare:" << bOther;
    if (bSelf) {
        // Role 0 marks an end that came from no host or administrator, and the second 0 allows the
        // toast if there is a text for it.
        if (share->IsShareSameToDesktop())
            share_closeMyShareScreen(0, 0);
        else if (iStatus == kStatusBoardShare)
            closeOwnWhiteboardShare();
        else if (iStatus == kStatusWindowShare)
            share_closeMyShareWindow(0, 0);
        // Repeats what the three closers already do, and is the whole clean-up when the status
        // matched none of them.
        QtVideoHelper::StopLocalShare();
        hub.SetMySelfShare(false);
    } else if (bOther) {
        // With false, or when the local user may not close it, the sharer goes on; the toolbar and
        // the shown flag are still reset here.
        if (bCloseOtherShare)
            share_localCloseOtherShareScreen();
        ui->toolbarWidget->OffShare(0);
        m_shares->setOtherShareShown(false);
    }
    if (m_bFullScreen) {
        qInfo() << "[APP]share_slotCloseShare m_bFullScreen:" << m_bFullScreen;
        if (m_pWidgetFullScreenButton)
            emit m_pWidgetFullScreenButton->sigFullScreen(m_bFullScreen);
    }
}

// Modes outside 1 to 9 are logged and dropped. Mode 9 is the full-screen one, where the user is
// warned that voice activation has no effect.
void MeetingRoomDialog::onScreenCurMode(int iMode, void*)
{
    if (iMode < 1 || iMode > 9) {
        qWarning() << "[APP]onScreenCurMode: the screen module named an unknown mode" << iMode;
        return;
    }
    if (iMode == 9 && CGlobal::Instance().IsOpenVoiceActivate())
        Toast::showTipMeetingRoom(tr("全屏状态下语音激励失效"), nullptr, nullptr, QString(), kToastMs, true);
    // The rule asks the screen module for its mode again rather than using iMode, so what the
    // module reports at this moment decides.
    applySubtitleRule();
}

// Puts ForbiddenScreenShot() off by one second. The dialog is the timer's context, so the call is
// dropped if the dialog is gone by then.
void MeetingRoomDialog::OnForbiddenScreenShot()
{
    QTimer::singleShot(kForbidScreenShotDelayMs, this, [this] { ForbiddenScreenShot(); });
}

// ---- other attendees' share streams ---------------------------------------------------

void MeetingRoomDialog::OnUserShareAvaliable(const std::string& strUserID, bool bSubStreamAvail)
{
    qInfo() << "OnUserShareAvaliable pszAUserID:" << strUserID.c_str()
            << ", bSubStreamAvail:" << (bSubStreamAvail ? "true" : "false");
    MeetingRoomShareManager::GetInstance()->HandleOtherOpenShare(QString::fromStdString(strUserID), 1, bSubStreamAvail,
                                                                 true);
    emit sigStartChangeWaterMarker();
}

// Moves the room out of the way once the desktop is shared. The share frame is brought to the
// front, except while the local user shares a whiteboard, when it is hidden.
void MeetingRoomDialog::on_shareFullScreen()
{
    qInfo() << "[APP]on_shareFullScreen";
    if (m_pShareDesktopFrame) {
        if (MeetingRoomShareManager::GetInstance()->IsLocalShareBoard()) {
            m_pShareDesktopFrame->hide();
        } else {
            m_pShareDesktopFrame->showNormal();
            m_pShareDesktopFrame->raise();
        }
    }
    showMinimized();
    ui->toolbarWidget->OnToolbarShareStatus(true);
    // Both styles are set to 0 before showAttendeeChat() is called with the present size. While
    // the attendee style is not 4, the lock icon beside the panel's title stays hidden too.
    m_emAttendeeStyle = 0;
    m_iChatWidgetStyle = 0;
    showAttendeeChat(size());
    ShareManager::GetInstance()->SetShareStatus(1);
}

// Showing just sets the flag; hiding also switches the toolbar's share state off, as
// share_slotCloseShare does for another's share.
void MeetingRoomDialog::SetIsShareScreen(bool bShare)
{
    m_shares->setOtherShareShown(bShare);
    if (!bShare)
        ui->toolbarWidget->OffShare(0);
}
