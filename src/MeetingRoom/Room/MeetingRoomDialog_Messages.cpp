// The room's entry for the meeting library's numbered messages and the
// handlers the message table names that have no other home. Which id goes
// to which handler, and how its payload is released, is the table's
// (Common/LibraryMessageTable.h); handlers only borrow what they get.
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "Common/LibraryMessage.h"
#include "Common/LibraryMessageTable.h"
#include "Common/WindowIds.h"
#include "Controller/LibraryMessageRoutes.h"
#include "Controller/MeetingControllerUi.h"
#include "MainUI/MainUIMeetingShareDlg.h"
#include "MeetingRoom/Attendees/ChatWidget.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Share/DlgShareTipBar.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsBasicSettingDlg.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussion.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussionIn.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"
#include "ZelMeetingDLL.h"

#include <QDebug>

namespace {

// Why the library put the local user out of the meeting (2078).
constexpr int kReasonRemoved = 100044;
constexpr int kReasonHostEnded = 100006;

} // namespace

// A message passes two gates before it is dispatched: its id must belong to the room, alone or
// shared, and the room must be visible. The message that ends a breakout move is exempt from the
// second gate.
void MeetingRoomDialog::on_middleLayerPostMsg(const LibraryMessage& message)
{
    const int msg = message.id();
    const LibraryMessageRoutes::Owner owner = LibraryMessageRoutes::ownerOf(msg);
    // Ids inside the library's range are left without a word, ids outside it are logged as
    // unknown.
    if (owner != LibraryMessageRoutes::Owner::Room && owner != LibraryMessageRoutes::Owner::Both) {
        // Every receiver sees every message; ids of the library's range
        // belong to other receivers.
        if (msg < LibraryMessageTable::kFirstId || msg > LibraryMessageTable::kLastId)
            qWarning() << "[APP]MeetingRoomDialog: unknown message id" << msg << "ignored";
        return;
    }
    // A breakout move from a hidden room re-enters as soon as the media room
    // is left. A leave hides the room first and its watchdog finishes the
    // exit, whenever the library's 2084 comes.
    const bool bGroupMove = msg == WM_RTC_EXIT_ROOM && m_leaving->reportEndsGroupSwitch();
    // Being hidden is enough to drop a message, so a handler in the table cannot count on being
    // called while the room is not shown.
    if (!isVisible() && !bGroupMove) {
        qDebug() << "[APP]MeetingRoomDialog hidden, message" << msg << "dropped";
        return;
    }
    LibraryMessageRoutes::toRoom(*this, message);
}

// Turns the library's reason into the room's own: 100044 ends as removed, 100006 as ended by the
// host, and any other value, 0 included, as a network failure.
void MeetingRoomDialog::OnKickoutOrOver(uintptr_t wParam)
{
    const int iReason = static_cast<int>(wParam);
    on_ExitMeeting(iReason == kReasonRemoved    ? MEETING_END_REMOVED
                   : iReason == kReasonHostEnded ? MEETING_END_HOST_ENDED
                                                 : MEETING_END_NETWORK);
}

void MeetingRoomDialog::OnRtcExitRoomMsg()
{
    // An unexpected loss returns after starting the exit, so OnRtcExitRoom runs only for a
    // departure that m_leaving does not call unexpected.
    if (m_leaving->isUnexpectedMediaRoomLoss()) {
        // Without its media room the meeting cannot go on: it ends the
        // way every failure does, and the exit finishes on the watchdog.
        qWarning() << "[APP]MeetingRoomDialog media room left while not leaving: the meeting ends";
        on_ExitMeeting(MEETING_END_NETWORK);
        return;
    }
    OnRtcExitRoom();
}

void MeetingRoomDialog::OnMeetingRangeChanged()
{
    // built() gives null while the dialog does not exist; there is then nothing to refresh, and
    // the dialog is not created for it.
    if (MeetingMoreSettingsBasicSettingDlg* settings = m_basicSettingDlg.built())
        settings->refreshJoinMeetRange();
}

void MeetingRoomDialog::OnApplyOpenLocalCameraMsg(stMsgContent* pRecord) { OnApplayOpenLocalCamera(pRecord, true); }

void MeetingRoomDialog::OnApplyCloseLocalCameraMsg(stMsgContent* pRecord) { OnApplayOpenLocalCamera(pRecord, false); }

// Neither for the whole group nor from the user himself; UpdateChatMessage checks the record for
// null.
void MeetingRoomDialog::OnChatMessage(uintptr_t wParam) { UpdateChatMessage(wParam, false, false); }

// The link is kept in m_qstrMeetingLink in any case, but handed to the invitation dialog only
// while that is on screen.
void MeetingRoomDialog::OnShortUrlReady()
{
    // The message carries no record: the link is the one the signalling holds.
    m_qstrMeetingLink = QString::fromStdString(CZelSignalHelper::GetInstance()->GetShortURLText());
    MainUIMeetingShareDlg* const invitation = m_meetingShareDlg.built();
    if (invitation && invitation->isVisible())
        invitation->SetMeetingUrl(m_qstrMeetingLink, QStringLiteral("#E0E0E0"));
}

// The record must not be null, as it is read without a check. The right is passed on only for a
// user who has a video record; otherwise the id is logged and nothing changes.
void MeetingRoomDialog::OnWhiteboardRight(stMsgContent* pRecord, int iEnable)
{
    const std::string strUserID = CZelAccountHelper::GetInstance()->GetMeetingUserId(pRecord->customer);
    if (CVideoCtrl* pVideo = QGlobalData::Instance().GetVideoCtrPtrByUserID(strUserID))
        OnSetWBEnable(pVideo, iEnable);
    else
        qInfo() << "[APP]whiteboard right for a user the room does not know:" << strUserID.c_str();
}

// Any non-zero value switches the watermark on. The global flag and the video helper are set
// before the signals go out, so a receiver that reads them finds the new state.
void MeetingRoomDialog::OnOpenShareWatermark(stMsgContent*, int iOn)
{
    const bool bOn = iOn != 0;
    CGlobal::Instance().m_bShareWatermark = bOn;
    QtVideoHelper::SetShareWatermark(bOn);
    emit QGlobalData::Instance().sigOpenShareWatermark(bOn);
    qInfo() << "[APP]WM_OPEN_SHARE_WATERMARK, isShareWatemark:" << bOn;
    emit sigStartChangeWaterMarker();
}

// The flag is stored and the signalling helper told before the signal is sent. ForbiddenScreenShot
// takes no argument and comes last, after the new state is in place.
void MeetingRoomDialog::OnOpenForbidScreenShot(stMsgContent*, int iOn)
{
    const bool bOn = iOn != 0;
    CGlobal::Instance().m_bForbidScreenShot = bOn;
    CZelSignalHelper::GetInstance()->SetForbidSceenShot(bOn);
    emit QGlobalData::Instance().sigOpenForbidScreenShot(bOn);
    qInfo() << "[APP]WM_OPEN_FORBID_SCREENSHOT, isForBidScreenShot:" << bOn;
    ForbiddenScreenShot();
}

// ---- sharing ----

void MeetingRoomDialog::OnShareWindowApply()
{
    // Only a share that started marks the user as sharing.
    if (share_ShareWindowApply()) {
        // Set before the tip bar is asked to show, so whoever handles that signal already sees the
        // user as sharing.
        QGlobalData::Instance().SetMySelfShare(true);
        emit DlgShareTipBar::GetInstance(nullptr)->sigShowShareTipBar(true);
    }
}

void MeetingRoomDialog::OnShareWindowRefuse()
{
    share_ShareWindowRefuse();
    QGlobalData::Instance().SetMySelfShare(false);
}

void MeetingRoomDialog::OnShareScreenApply()
{
    // Same rule as for a window: if the start fails, neither the sharing mark nor the tip bar
    // changes.
    if (share_ShareScreenApply()) {
        QGlobalData::Instance().SetMySelfShare(true);
        emit DlgShareTipBar::GetInstance(nullptr)->sigShowShareTipBar(true);
    }
}

void MeetingRoomDialog::OnShareScreenRefuse()
{
    share_ShareScreenRefuse();
    QGlobalData::Instance().SetMySelfShare(false);
}

// Unlike the window and screen handlers, this one marks the user as sharing before the board is
// started, does not depend on a result, and sends no tip bar signal.
void MeetingRoomDialog::OnShareBoardApply()
{
    QGlobalData::Instance().SetMySelfShare(true);
    share_ShareBoardApply();
}

// Turns the room's share layout off and takes back the mark that OnShareBoardApply sets.
void MeetingRoomDialog::OnShareBoardRefuse()
{
    OnShareUpdateRoomUi(false);
    QGlobalData::Instance().SetMySelfShare(false);
}

void MeetingRoomDialog::OnCloseShareBoardBroadcast(stMsgContent* pRecord, int iParam)
{
    share_CloseShareBoardBroadcast(pRecord, iParam);
    QGlobalData::Instance().SetMySelfShare(false);
    // The watermark timer is stopped last, once the board's end has been handled.
    m_timerWaterMarker.stop();
}

// Handles the end of a screen share while the local user may be sharing too. An end that
// lateEndBesideOwnShare recognises is ignored as a whole, before any state changes.
void MeetingRoomDialog::OnCloseShareScreenBroadcast(uintptr_t wParam, uintptr_t lParam)
{
    if (lateEndBesideOwnShare(reinterpret_cast<const stMsgContent*>(wParam), false))
        return;
    QGlobalData& hub = QGlobalData::Instance();
    ShareManager* share = ShareManager::GetInstance();
    // Must be read before the close handler runs, because it is the value put back below when the
    // local user is still sharing.
    const int iStatus = share->GetShareStatus();
    share_CloseSharescreenBroadcast(wParam, lParam);
    TerminateProcessShareBoard();
    // Asked after the close handler. With an own share the earlier status is restored; without one
    // the tip bar is hidden and the display status reset.
    if (hub.IsSelfShare()) {
        share->SetShareStatus(iStatus);
    } else {
        hub.SetMySelfShare(false);
        emit DlgShareTipBar::GetInstance(nullptr)->sigShowShareTipBar(false);
        share->SetShareDisplayStatus(2);
    }
    m_timerWaterMarker.stop();
}

// Has the same early exit as the screen version, but saves no share status: once past the check,
// the own sharing mark is always cleared.
void MeetingRoomDialog::OnCloseShareWindowBroadcast(uintptr_t wParam, uintptr_t lParam)
{
    if (lateEndBesideOwnShare(reinterpret_cast<const stMsgContent*>(wParam), false))
        return;
    share_CloseSharewindowBroadcast(wParam, lParam);
    QGlobalData::Instance().SetMySelfShare(false);
    TerminateProcessShareBoard();
}

// Somebody's screen share has opened, so the local user no longer counts as sharing. The watermark
// signal comes last, when that mark is already cleared.
void MeetingRoomDialog::OnOpenShareScreenBroadcast(uintptr_t wParam, uintptr_t lParam)
{
    share_OpenSharescreenBroadcast(wParam, lParam);
    QGlobalData::Instance().SetMySelfShare(false);
    emit sigStartChangeWaterMarker();
}

void MeetingRoomDialog::OnAdminCloseShareBroadcast(stMsgContent* pRecord)
{
    // The second argument is true here and false in the two close handlers above; it is the only
    // difference in how the check is called.
    if (lateEndBesideOwnShare(pRecord, true))
        return;
    share_AdminCloseShareScreenOrWindowBroadcast(pRecord);
    QGlobalData::Instance().SetMySelfShare(false);
    TerminateProcessShareBoard();
}

// Without a record nothing happens at all, and the sharing mark stays as it was. Otherwise the
// share is closed first and the mark cleared afterwards.
void MeetingRoomDialog::OnAdminCloseMyScreenShare(uintptr_t wParam, uintptr_t lParam)
{
    qInfo() << "WM_ADMIN_CLOSE_MY_SHARESCREEN";
    auto* record = reinterpret_cast<stMsgContent*>(wParam);
    if (!record)
        return;
    share_AdminCloseMyShare(record, static_cast<int>(lParam));
    QGlobalData::Instance().SetMySelfShare(false);
    ShareManager::GetInstance()->SetShareDisplayStatus(2);
}

// Closes through the same share_AdminCloseMyShare as the screen version, but leaves the display
// status alone.
void MeetingRoomDialog::OnAdminCloseMyWindowShare(uintptr_t wParam, uintptr_t lParam)
{
    qInfo() << "WM_ADMIN_CLOSE_MY_SHAREWINDOW";
    auto* record = reinterpret_cast<stMsgContent*>(wParam);
    if (!record)
        return;
    share_AdminCloseMyShare(record, static_cast<int>(lParam));
    QGlobalData::Instance().SetMySelfShare(false);
}

// ---- breakout groups ----

void MeetingRoomDialog::OnDiscussGroupsSetUp()
{
    // The set-up dialog gives way to the panel of the running discussion. It is hidden only if it
    // was ever built.
    if (MeetingRoomGroupDiscussion* groups = m_groupDiscussion.built())
        groups->hide();
    if (m_pGroupDiscussionIn) {
        // Above a shared desktop or whiteboard.
        TestRaiseTop(m_pGroupDiscussionIn);
        QGlobalFunc::MakeWidgetToCenter(m_pGroupDiscussionIn);
        // showNormal also brings back a minimised or maximised panel, which a plain show would
        // leave in that state; raise then puts it in front.
        m_pGroupDiscussionIn->showNormal();
        m_pGroupDiscussionIn->raise();
    }
}

// The JSON text is handed on unparsed, here and in the other group handlers. While there is no
// panel the change is dropped and not kept for later.
void MeetingRoomDialog::OnDiscussAddGroup(const QString& qstrJson)
{
    if (m_pGroupDiscussionIn)
        m_pGroupDiscussionIn->AddDiscussGroup(qstrJson);
}

void MeetingRoomDialog::OnDiscussDeleteGroup(const QString& qstrJson)
{
    if (m_pGroupDiscussionIn)
        m_pGroupDiscussionIn->DeleteDiscussGroup(qstrJson);
}

void MeetingRoomDialog::OnDiscussRenameGroup(const QString& qstrJson)
{
    if (m_pGroupDiscussionIn)
        m_pGroupDiscussionIn->ModifyDiscussGroupName(qstrJson);
}

void MeetingRoomDialog::OnDiscussDeleteMember(const QString& qstrJson)
{
    if (m_pGroupDiscussionIn)
        m_pGroupDiscussionIn->OnDeleteDiscussGroupMember(qstrJson);
}

void MeetingRoomDialog::OnDiscussMemberStatus(const QString& qstrJson)
{
    if (m_pGroupDiscussionIn)
        m_pGroupDiscussionIn->OnSetMemberGroupStatus(qstrJson);
}

// The panel ends the discussion first, then the chat is emptied so that the group's lines do not
// stay behind. Without a panel the chat is left as it is.
void MeetingRoomDialog::OnDiscussEnd(const QString& qstrJson)
{
    if (!m_pGroupDiscussionIn)
        return;
    m_pGroupDiscussionIn->OnEndDiscuss(qstrJson);
    if (m_pChatWidget)
        m_pChatWidget->clearMessage();
}

// The countdown is run by the panel; the room keeps no time of its own for it.
void MeetingRoomDialog::OnDiscussCountdown(const QString& qstrJson)
{
    if (m_pGroupDiscussionIn)
        m_pGroupDiscussionIn->OnStartTimerCutdown(qstrJson);
}
