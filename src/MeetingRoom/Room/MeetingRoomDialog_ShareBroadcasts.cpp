// Broadcasts of shares: screen and window shares opened or closed by others
// (shown and ended through the share manager, with their toasts), a
// whiteboard share closed, a host's or administrator's close, the windows'
// placement over two screens around a screen share, leaving the sharing
// layout, and the screenshot protection. The records belong to the message
// relay.
#include "Component/WindowKind.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "Common/Toast.h"
#include "MainUI/MainUIMeetingShareDlg.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussion.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussionIn.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Room/RoomRoleTexts.h"
#include "MeetingRoom/Room/RoomShareTexts.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsAudioSettingDlg.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsBasicSettingDlg.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsSubtitleSettingDlg.h"
#include "MeetingRoom/Settings/VideoSettingPopWindow.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include "MeetingRoom/Share/MeetingRoomShareManager.h"
#include "MeetingRoom/Shell/ResizeableWindowWidget.h"
#include "MeetingRoom/Subtitles/DlgAISummary.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Video/DlgLayoutSelection.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoard.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardV1.h"
#include "QGlobalData.h"
#include "ShareManager.h"
#include "ZelMeetingDLL.h"

#include <QDebug>

namespace {

// Gives an empty string for a user who cannot be resolved, so callers that name somebody check
// with isKnownUser first.
QString nickOf(MeetingRoomDialog& room, const std::string& strUserId)
{
    return QString::fromStdString(room.GetNickNameByMeetingUserID(strUserId.c_str()));
}

// A sharer the room has a tile for (the local user too): only those are named.
bool isKnownUser(const std::string& strUserId, const char* pszWhere)
{
    // What a false result means is up to the caller: the handlers of opened shares stop there,
    // while those of closed shares drop the toast and still clear the view.
    if (!strUserId.empty() && QGlobalData::Instance().GetVideoCtrPtrByUserID(strUserId))
        return true;
    qWarning() << "[APP]" << pszWhere << ": a user the room does not know:" << strUserId.c_str();
    return false;
}

// Switches 0, 1 and 2 pass silently, and 3 or more is logged. The value is not changed, so the
// toast is still built from it as it came.
void logOddSwitch(const char* pszWhere, uintptr_t lParam)
{
    if (lParam > 2)
        qWarning() << "[APP]" << pszWhere << ": lParam" << lParam << "is no known switch, the plain text is shown";
}

} // namespace

// ---- who is who ----

std::string MeetingRoomDialog::GetNickNameByMeetingUserID(const char* pszUserId)
{
    const std::string strUserId = pszUserId ? pszUserId : "";
    // "all" is a reserved id that stands for everybody and never reaches the tile lookup.
    if (strUserId == "all")
        return tr("所有人").toStdString();
    // The map is held in a local variable so that find and end refer to the same container, even
    // if each call to the getter returned a new copy.
    const std::map<std::string, CVideoCtrl*> tiles = QGlobalData::Instance().GetUserVideoMap();
    const auto it = tiles.find(strUserId);
    // A key with a null record ends the search with an empty name; the fallback below is for an id
    // that has no key at all.
    if (it != tiles.end())
        return it->second ? it->second->GetNickName().toStdString() : std::string();
    // The local user can be asked for without having a tile. The test for an empty id keeps it
    // from matching an account that has no meeting id yet.
    if (!strUserId.empty() && strUserId == CZelAccountHelper::GetInstance()->GetMeetingUserId())
        return CZelSignalHelper::GetInstance()->GetNickName();
    return std::string();
}

// Searches in the same order as the nickname lookup: the tiles first, then the local record if the
// id is the user's own. 0 means that no role is known, which is also the answer for a key with a
// null record.
int MeetingRoomDialog::GetMeetingRoleByMeetingUserId(const std::string& strUserId)
{
    QGlobalData& hub = QGlobalData::Instance();
    const std::map<std::string, CVideoCtrl*> tiles = hub.GetUserVideoMap();
    const auto it = tiles.find(strUserId);
    if (it != tiles.end())
        return it->second ? it->second->GetRole() : 0;
    const CVideoCtrl* local = hub.GetLocalVideoCtrlPtr();
    if (local && !strUserId.empty() && strUserId == CZelAccountHelper::GetInstance()->GetMeetingUserId())
        return local->GetRole();
    return 0;
}

// ---- others' shares opened and closed ----

void MeetingRoomDialog::share_OpenSharescreenBroadcast(uintptr_t wParam, uintptr_t lParam)
{
    // The user's own share is closed before the other one is handed to the share manager, so the
    // two never compete for the sharing layout.
    if (QGlobalData::Instance().IsSelfShare()) {
        // The new share ends the local one, whatever kind it is.
        endOwnShareForNewShare();
        QtVideoHelper::StopLocalShare();
    }
    qInfo() << "[APP]CMeetingBoardDlg::share_OpenSharescreenBroadcast iSwitchShare:" << lParam;
    // The message relay passes its record as an integer. It is only read here and never freed,
    // since it stays with the relay.
    const stMsgContent* const record = reinterpret_cast<const stMsgContent*>(wParam);
    if (!record)
        return;
    const std::string strSharer = RoomRoles::userOf(record->customer);
    if (!isKnownUser(strSharer, "share_OpenSharescreenBroadcast"))
        return;
    // A kind and true open the view of this sharer; the handlers of closed shares call the same
    // method with 0 and false to take it down.
    MeetingRoomShareManager::GetInstance()->HandleOtherOpenShare(QString::fromStdString(strSharer),
                                                                 MeetingRoomShareManager::ShownScreen, true, false);
    logOddSwitch("share_OpenSharescreenBroadcast", lParam);
    roomToast(RoomShareTexts::opened(nickOf(*this, strSharer), lParam), this);
    ExtendScreenManager* screens = ExtendScreenManager::GetInstance();
    const QWidget* extend = screens->GetExtendScreenWnd();
    // The windows change places only if the second screen's window exists, is visible and the dual
    // layout is on. The share type is set before the switch so that the share manager is already
    // up to date when the windows move.
    if (extend && extend->isVisible() && ExtendScreenManager::GetInstance()->IsDualLayout()) {
        ShareManager::GetInstance()->SetShareTypeAndIndex(1, 0);
        screens->ShareSwitchPrimaryAndExtendScreen(1, 0, false);
    }
}

// Follows the same steps as a screen share but passes the window kind and leaves the two-screen
// placement alone.
void MeetingRoomDialog::share_OpenSharewindowBroadcast(uintptr_t wParam, uintptr_t lParam)
{
    qInfo() << "[APP]CMeetingBoardDlg::share_OpenSharewindowBroadcast:" << wParam << lParam;
    if (QGlobalData::Instance().IsSelfShare()) {
        endOwnShareForNewShare();
        QtVideoHelper::StopLocalShare();
    }
    const stMsgContent* const record = reinterpret_cast<const stMsgContent*>(wParam);
    if (!record)
        return;
    const std::string strSharer = RoomRoles::userOf(record->customer);
    if (!isKnownUser(strSharer, "share_OpenSharewindowBroadcast"))
        return;
    MeetingRoomShareManager::GetInstance()->HandleOtherOpenShare(QString::fromStdString(strSharer),
                                                                 MeetingRoomShareManager::ShownWindow, true, false);
    logOddSwitch("share_OpenSharewindowBroadcast", lParam);
    roomToast(RoomShareTexts::opened(nickOf(*this, strSharer), lParam), this);
}

// Picks the close routine that fits the kind of the running share. The order of the tests counts:
// desktop first, then status 2 for a window, then the whiteboard. A share that fits none of them
// is closed as a screen share, so something is always ended. Both callers stop the local capture
// right afterwards.
void MeetingRoomDialog::endOwnShareForNewShare()
{
    ShareManager* share = ShareManager::GetInstance();
    if (share->IsShareSameToDesktop())
        share_closeMyShareScreen(0, 0);
    else if (share->GetShareStatus() == 2)
        share_closeMyShareWindow(0, 0);
    else if (share->IsShareWhiteboard())
        closeOwnWhiteboardShare();
    else
        share_closeMyShareScreen(0, 0);
}

// The toast of a closed screen or window share; the local user's own share
// coming back from the meeting had its toast when it ended.
void MeetingRoomDialog::closedShareToast(const stMsgContent& record, uintptr_t lParam)
{
    // Any lParam other than 0 asks for a silent close.
    if (lParam != 0 || CZelSignalHelper::GetInstance()->IsTargetCustomer(record.customer))
        return;
    roomToast(RoomShareTexts::closed(nickOf(*this, RoomRoles::userOf(record.customer))), this);
}

// Answers whether the end of a share concerns somebody else while the local user is sharing. True
// means that it has been dealt with here and the usual close, which would take down the user's own
// sharing layout, is not wanted. False leaves the message to the normal path: no record, no own
// share, or the end of the user's own share.
bool MeetingRoomDialog::lateEndBesideOwnShare(const stMsgContent* record, bool byTarget)
{
    if (!record || !QGlobalData::Instance().IsSelfShare())
        return false;
    // When users end their own share, the sharer is the customer of the record; when a host or
    // administrator ends it, the sharer is the target and the customer is the one who acted.
    const CCustomerInfo& sharer = byTarget ? record->target : record->customer;
    if (CZelSignalHelper::GetInstance()->IsTargetCustomer(sharer))
        return false;
    // The user's share, its frame, bars and capture go on; the other share
    // is cleared if it is still shown (the user's share asked for, not yet
    // granted, when a host takes over).
    const std::string strSharer = RoomRoles::userOf(sharer);
    qInfo() << "[APP]a share end of" << strSharer.c_str() << "while the user shares";
    MeetingRoomShareManager* shares = MeetingRoomShareManager::GetInstance();
    // Clears the view only if the share manager still has this very user as the sharer. A late end
    // from an earlier sharer thus cannot remove the view of somebody else.
    if (!strSharer.empty() && shares->IsOhterShareUserID(strSharer))
        shares->HandleOtherOpenShare(QString::fromStdString(strSharer), 0, false, false);
    return true;
}

void MeetingRoomDialog::share_CloseSharescreenBroadcast(uintptr_t wParam, uintptr_t lParam)
{
    qInfo() << "[APP]CMeetingBoardDlg::share_CloseSharescreenBroadcast";
    const stMsgContent* const record = reinterpret_cast<const stMsgContent*>(wParam);
    if (!record)
        return;
    const std::string strSharer = RoomRoles::userOf(record->customer);
    // A sharer who has already left is no longer known. That costs the toast and nothing more: the
    // layout and the view below are closed in any case, or they would stay on screen with no one
    // behind them.
    if (isKnownUser(strSharer, "share_CloseSharescreenBroadcast"))
        closedShareToast(*record, lParam);
    CloseShareUI();
    MeetingRoomShareManager::GetInstance()->HandleOtherOpenShare(QString::fromStdString(strSharer), 0, false, false);
    // Undoes the placement made when the share opened. The type goes back to 0 before the windows
    // are switched, and unlike at the opening, the second window need not be visible.
    if (ExtendScreenManager::GetInstance()->IsDualLayout()) {
        ShareManager::GetInstance()->SetShareTypeAndIndex(0, 0);
        ExtendScreenManager::GetInstance()->ShareSwitchPrimaryAndExtendScreen(1, 0, false);
    }
}

// The counterpart of the opened window share: toast, layout and view, with no change to the two
// screens because the opening made none.
void MeetingRoomDialog::share_CloseSharewindowBroadcast(uintptr_t wParam, uintptr_t lParam)
{
    qInfo() << "[APP]CMeetingBoardDlg::share_CloseSharewindowBroadcast:" << wParam << lParam;
    const stMsgContent* const record = reinterpret_cast<const stMsgContent*>(wParam);
    if (!record)
        return;
    const std::string strSharer = RoomRoles::userOf(record->customer);
    if (isKnownUser(strSharer, "share_CloseSharewindowBroadcast"))
        closedShareToast(*record, lParam);
    CloseShareUI();
    MeetingRoomShareManager::GetInstance()->HandleOtherOpenShare(QString::fromStdString(strSharer), 0, false, false);
}

// The first half only chooses a toast, the second half ends the share. The second half runs
// whoever closed the whiteboard and whether or not a text was found, so an unknown sender cannot
// keep the board open.
void MeetingRoomDialog::share_CloseShareBoardBroadcast(stMsgContent* pRecord, int iParam)
{
    qInfo() << "[APP]share_CloseShareBoardBroadcast, pMsgContent:" << static_cast<const void*>(pRecord)
            << ",iRemind:" << iParam;
    if (!pRecord)
        return;
    QGlobalData& hub = QGlobalData::Instance();
    QString qstrText;
    if (CZelSignalHelper::GetInstance()->IsTargetCustomer(pRecord->customer)) {
        // The user's own close gets its text only while the local record exists; without it the
        // text stays empty and no toast appears.
        if (hub.GetLocalVideoCtrlPtr())
            qstrText = RoomShareTexts::ownShareEnded(0, false);
    } else {
        const std::string strActing = RoomRoles::userOf(pRecord->customer);
        const std::string strOwner = RoomRoles::userOf(pRecord->target);
        const CVideoCtrl* acting = strActing.empty() ? nullptr : hub.GetVideoCtrPtrByUserID(strActing);
        const CVideoCtrl* owner = strOwner.empty() ? nullptr : hub.GetVideoCtrPtrByUserID(strOwner);
        // With both people known, the text names who closed the board and whose it was, worded by
        // the role of the first. If the owner is unknown, it falls back to the plain text for a
        // closed share, and with no known actor there is no toast.
        if (acting && owner)
            qstrText = RoomShareTexts::boardClosed(acting->GetRole(), acting->GetNickName(), owner->GetNickName());
        else if (acting)
            qstrText = RoomShareTexts::closed(acting->GetNickName());
        else
            qWarning() << "[APP]share_CloseShareBoardBroadcast from somebody the room does not know:" << strActing.c_str();
    }
    // iParam 0 asks for the reminder; any other value closes the board without a word.
    if (iParam == 0 && !qstrText.isEmpty())
        roomToast(qstrText, this);
    // The status, the capture and both share flags are reset before OnShareUpdateRoomUi, because
    // that call can go on to TestEndShareForTopWgt, which asks the share manager what is being
    // shared.
    ShareManager::GetInstance()->SetShareStatus(0);
    QtVideoHelper::StopLocalShare();
    hub.SetMySelfShare(false);
    CGlobal::Instance().SetOtherShareBoard(false);
    OnShareUpdateRoomUi(false);
    TerminateProcessShareBoard();
    // OnShareUpdateRoomUi has already called this once, so CloseShareUI must bear being called
    // twice in a row.
    CloseShareUI();
}

// Here the customer is the host or administrator who acted and the target is the sharer whose view
// has to end.
void MeetingRoomDialog::share_AdminCloseShareScreenOrWindowBroadcast(stMsgContent* pRecord)
{
    qInfo() << "[APP]MeetingRoomDialog::share_AdminCloseShareScreenOrWindowBroadcast";
    if (!pRecord)
        return;
    const std::string strSharer = RoomRoles::userOf(pRecord->target);
    // The view of a sharer who left already still ends; only known sharers are named.
    if (isKnownUser(strSharer, "share_AdminCloseShareScreenOrWindowBroadcast")) {
        // The role selects the wording of the toast. It is looked up on this side and is 0 if the
        // acting user has no record.
        const int iRole = GetMeetingRoleByMeetingUserInfo(pRecord->customer);
        roomToast(RoomShareTexts::adminClosed(iRole, nickOf(*this, strSharer)), this);
    }
    MeetingRoomShareManager::GetInstance()->HandleOtherOpenShare(QString::fromStdString(strSharer), 0, false, false);
    CloseShareUI();
}

// ---- leaving the sharing layout ----

void MeetingRoomDialog::OnShareUpdateRoomUi(bool bSharing)
{
    qInfo() << "OnShareUpdateRoomUi, bShare:" << (bSharing ? "true" : "false");
    // At the start of a share only a whiteboard changes anything here: its toolbar is made
    // floating and then hidden. Everything below belongs to the end of a share.
    if (bSharing) {
        if (ShareManager::GetInstance()->IsShareWhiteboard()) {
            SetToolBarFloat(true);
            ui->toolbarWidget->hide();
        }
        return;
    }
    // Done before the test for a hidden room, so the sharing layout is also cleared when the room
    // itself is not brought back.
    CloseShareUI();
    // A room on its way out stays hidden.
    if (m_leaving->isExiting() || (!isVisible() && !isMinimized()))
        return;
    if (!isMinimized()) {
        // The room comes back above what was shared. Never by a hide and a
        // show: mapped again before the window manager withdrew it, the room
        // may be left unmanaged, with no frame and no task-bar entry.
        raise();
        activateWindow();
    } else if (m_bFullScreen) {
        // Full screen comes back without taking the front.
        showNormal();
    } else if (isMaximized()) {
        // Qt keeps the maximized state beside the minimized one, so a room that was maximized
        // before it was minimized is still recognised here and does not come back at its normal
        // size.
        showMaximized();
        raise();
    } else {
        showNormal();
        raise();
    }
    qInfo() << "will check dual mode";
    // The second screen and the floating windows are handled last, once the room has its final
    // state. If the room is leaving or hidden, neither step is reached.
    ExtendScreenManager::GetInstance()->InitShowStatus(false);
    TestEndShareForTopWgt();
}

void MeetingRoomDialog::TestEndShareForTopWgt()
{
    // Both kinds are read once, so every window in the loop is judged by the same state of the
    // share manager.
    const ShareManager* share = ShareManager::GetInstance();
    const bool bDesktop = share->IsShareSameToDesktop();
    const bool bBoard = share->IsShareWhiteboard();
    // Entries may be null, since some of these windows are built on first use; the loop passes
    // over those and over hidden ones.
    QWidget* const floating[] = {m_meetingShareDlg.built(), g_pDlgEndMeeting,
                                 m_layoutSelection.built(), m_pSubtitleSettingDlg,
                                 m_pAudioSettingDlg, m_basicSettingDlg.built(),
                                 m_pVideoSettingWnd,        m_groupDiscussion.built(),
                                 m_pGroupDiscussionIn,      m_pDlgAISummary};
    for (QWidget* w : floating) {
        if (!w || !w->isVisible())
            continue;
        const bool bOnTop = w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        // With the desktop shared, a window that is not yet on top is raised and one that is stays
        // untouched. With only a whiteboard shared, the flag is set again on every visible window.
        // With neither, the flags are left alone.
        if ((bDesktop && !bOnTop) || (!bDesktop && bBoard)) {
            WindowKind::setOnTop(w, true);
            w->show();   // new flags hide a window
        }
    }
    // The summary window is hidden even if the loop has just put it on top. The signal goes out
    // only when it was really visible, so listeners hear of an actual close.
    if (m_pDlgAISummary && m_pDlgAISummary->isVisible()) {
        m_pDlgAISummary->hide();
        emit QGlobalData::Instance().sigCloseAISummary();
    }
    QWidget* panel = ui->WidgetAttendeeAndChat;
    // Applies only while the attendee and chat panel is a window of its own; docked in the room it
    // has no window flags to change. Here too the flag change hides it, hence the show.
    if (panel && panel->isWindow() && panel->isVisible() && panel->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        WindowKind::setOnTop(panel, false);
        panel->show();
    }
}

// ---- the screenshot ban ----

void MeetingRoomDialog::ForbiddenScreenShot()
{
    // A running local recording lifts the protection: the recording captures the room.
    const bool bProtect = CGlobal::Instance().m_bForbidScreenShot && !m_bRecording;
    qInfo() << "[APP]MeetingRoomDialog::ForbiddenScreenShot protect:" << (bProtect ? "true" : "false");
    // Called with false as well, which is how an earlier protection is lifted. The value is worked
    // out afresh on each call, so this method has to run again whenever the ban or the local
    // recording changes.
    GetCGWndIDByQWidgetPtr(this, bProtect, true);
    // The picture-in-picture window and the second screen's window show meeting content too, so
    // they follow the same value. Either may be missing.
    if (QWidget* pip = QtVideoHelper::GetPicInPicWidgetPtr())
        GetCGWndIDByQWidgetPtr(pip, bProtect, true);
    if (QWidget* extend = ExtendScreenManager::GetInstance()->GetExtendScreenWnd())
        GetCGWndIDByQWidgetPtr(extend, bProtect, true);
}

// The record must not be null, as the log line already reads the user id from it. The two
// whiteboard kits have separate classes with separate instances, and the signalling helper decides
// which one is asked. No board is created here: a right that arrives before the board is open is
// dropped and not kept for later.
void MeetingRoomDialog::OnSetWBEnable(CVideoCtrl* pVideoCtrl, int iEnable)
{
    qInfo() << "[APP]MeetingRoomDialog::OnSetWBEnable, user:" << pVideoCtrl->GetUserID().c_str() << ", enable:" << iEnable;
    // The right concerns the open whiteboard of the kit in use; without one
    // there is nothing to switch.
    if (!CZelSignalHelper::GetInstance()->IsLumoIM()) {
        if (DlgWhiteBoardV1* board = DlgWhiteBoardV1::GetWBInstPtr())
            board->SetEnableWB(pVideoCtrl, iEnable);
        else
            qInfo() << "[APP]OnSetWBEnable without a whiteboard, dropped";
        return;
    }
    DlgWhiteBoard* board = DlgWhiteBoard::GetWBInstPtr();
    if (!board) {
        qInfo() << "[APP]OnSetWBEnable without a whiteboard, dropped";
        return;
    }
    board->SetEnableWB(pVideoCtrl, iEnable);
}
