// What other windows reach of the room: its children and state, a few
// forwarding operations, and the window events it overrides.
#include "Component/WindowKind.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "Common/LogMask.h"
#include "Common/OutsideText.h"
#include "Common/RtcHelper.h"
#include "Common/Toast.h"
#include "Common/WindowIds.h"
#include "MainUI/MainUIMeetingShareDlg.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Video/RTCRenderCallback.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoard.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsSubtitleSettingDlg.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussion.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussionIn.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"
#include "ZelMeetingDLL.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDebug>
#include <QPushButton>
#include <QStackedWidget>
#include <QLineEdit>

namespace {
// First argument of orderFloatWindow for both hiding and floating the chat; those two calls differ
// in the request number and the final flag.
constexpr int kOrderModeSwitch = 2;
constexpr int kRequestShowChat = 2;
constexpr int kRequestHideChat = 5;
} // namespace

// The toolbar stays owned by the widget tree, so callers must not delete it. GetToolbarWidget
// returns the same pointer.
ToolBarWidget* MeetingRoomDialog::GetRoomToolbarPtr() const { return ui->toolbarWidget; }

ToolBarWidget* MeetingRoomDialog::GetToolbarWidget() const { return ui->toolbarWidget; }

// Without a group discussion object the answer is false.
bool MeetingRoomDialog::IsShowGroupDiscussBtn() const
{
    return m_pGroupDiscussionIn && m_pGroupDiscussionIn->IsShowGroupDiscussBtn();
}

// True only while the signalling helper reports a group discussion, the discussion object exists
// and its right is "VIEWER". The null test comes before the object is asked.
bool MeetingRoomDialog::IsShowHelpBtn() const
{
    if (!CZelSignalHelper::GetInstance()->IsInGroupDiscussion() || !m_pGroupDiscussionIn)
        return false;
    return m_pGroupDiscussionIn->GetRightAuth() == QLatin1String("VIEWER");
}

int MeetingRoomDialog::GetDiscussionGroupStatus() const
{
    // 0 also stands for "no discussion object".
    return m_pGroupDiscussionIn ? m_pGroupDiscussionIn->GetDiscussionGroupStatus() : 0;
}

// An empty string is returned when the user has no tile, so callers cannot tell that from a tile
// with an empty nickname.
std::string MeetingRoomDialog::GetMeetingNicknameByMeetingUserId(const std::string& strUserId) const
{
    CVideoCtrl* tile = GetMeetingUserInfoById(strUserId);
    return tile ? tile->GetNickName().toStdString() : std::string();
}

// The result can be null and has to be checked before use, as the nickname lookup above does.
CVideoCtrl* MeetingRoomDialog::GetMeetingUserInfoById(const std::string& strUserId) const
{
    return QGlobalData::Instance().GetVideoCtrPtrByUserID(strUserId);
}

CVideoCtrl* MeetingRoomDialog::GetMeetingUserInfo(const CCustomerInfo& info) const
{
    // Two steps: the account helper turns the customer info into a meeting user id, and the id
    // then finds the tile.
    return GetMeetingUserInfoById(CZelAccountHelper::GetInstance()->GetMeetingUserId(info));
}

void MeetingRoomDialog::hideChat() { orderFloatWindow(kOrderModeSwitch, 0, kRequestHideChat, false); }

void MeetingRoomDialog::floatChat() { orderFloatWindow(kOrderModeSwitch, 0, kRequestShowChat, true); }

// Starts from the role on the local tile, or 0 while there is none, and leaves the final answer to
// m_roles.
int MeetingRoomDialog::roleNow() const
{
    const CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    return m_roles->localRole(local ? local->GetRole() : 0);
}

void MeetingRoomDialog::OnOpenSpeechRecognition()
{
    qInfo() << "[APP]MeetingRoomDialog::OnOpenSpeechRecognition";
    // Until the subtitle dialog exists, the request leaves nothing but the log line.
    if (m_pSubtitleSettingDlg)
        m_pSubtitleSettingDlg->InitSpeechRecognize(-1);
}

void MeetingRoomDialog::OnCloseSpeechRecognition()
{
    qInfo() << "[APP]MeetingRoomDialog::OnCloseSpeechRecognition";
    if (m_pSubtitleSettingDlg)
        m_pSubtitleSettingDlg->CloseSpeechRecognize();
}

void MeetingRoomDialog::OnSigGroupDiscussTip()
{
    if (ShareManager::GetInstance()->IsShareStatus(0))
        ui->toolbarWidget->ShowGroupDiscussTip();
}

void MeetingRoomDialog::refreshInvation(QString qstrPassword)
{
    // The password goes only to an invitation dialog that has been built. The short link is
    // requested in either case, after the password was set.
    if (MainUIMeetingShareDlg* invitation = m_meetingShareDlg.built())
        invitation->SetMeetingPassword(qstrPassword);
    GetShortInviteUrl();
}

// Restarts a preview that is already running; with no local tile or with the camera off it does
// nothing, so it never turns a camera on by itself.
void MeetingRoomDialog::ReStartCameraIfNeeded()
{
    CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    if (!local || !local->IsOpenCamera())
        return;
    CZelRTCHelper* rtc = RtcHelper::instance();
    // Any non-zero identity becomes true, and the same flag goes to the stop and the start so that
    // both address the same preview.
    const bool bIdentity = local->GetIdentity() != 0;
    rtc->StopLocalPreviewEx(bIdentity);
    rtc->StartLocalPreviewEx(CRTCRenderCallback::GetInstPtr(), bIdentity, true);
    // Read again after the restart, so that the tile reflects the current device state.
    local->SetHasCamera(rtc->HasCamera());
    local->SetOpenCamera(true);
}

void MeetingRoomDialog::OnModifyMeetingTheme(uintptr_t wParam, uintptr_t)
{
    // The message parameter carries the address of a stMsgContent record as an integer. It is only
    // read during this call, and 0 is ignored.
    auto* record = reinterpret_cast<stMsgContent*>(wParam);
    if (!record)
        return;
    // The host's new topic reaches the title, the invitation and its link.
    m_strMeetingTheme =
        OutsideText::boundName(QString::fromStdString(record->meeting_topic), "meeting topic").toStdString();
    CZelSignalHelper::GetInstance()->SetCurrentMeetingTheme(m_strMeetingTheme);
    // An empty topic still replaces the stored theme and the helper's copy, but m_qstrTopic and
    // the labels keep the last non-empty one.
    if (!m_strMeetingTheme.empty()) {
        m_qstrTopic = QString::fromStdString(m_strMeetingTheme);
        updateLabels();
    }
    GetShortInviteUrl();
    qInfo() << "MeetingRoomDialog::OnModifyMeetingTheme: " << QString::fromStdString(m_strMeetingTheme);
}

void MeetingRoomDialog::OnSigRecreateGroup()
{
    qInfo() << "[APP]OnSigRecreateGroup";
    // The status is reset even when no group window exists, so this has to stay above the early
    // return.
    m_roles->resetDiscussStatus();
    MeetingRoomGroupDiscussion* const groups = m_groupDiscussion.get();
    if (!groups)
        return;
    ShareManager* share = ShareManager::GetInstance();
    const bool bDesktop = share->IsShareSameToDesktop();
    const bool bOnTop = groups->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    // With the desktop shared, the flag is set only if it is missing, so a window already on top
    // is left alone. Without it, a shared whiteboard is enough. In other cases the flag stays as
    // it was.
    if ((bDesktop && !bOnTop) || (!bDesktop && share->IsShareWhiteboard()))
        WindowKind::setOnTop(groups, true);
    // Reopened by the user's 重新创建: it takes the keys, as when first opened.
    WindowKind::openForUser(groups);
    QGlobalFunc::MakeWidgetToCenter(groups);
}

void MeetingRoomDialog::slotAttendeeAndChatTabBtnClick(int iIndex)
{
    // Clicking the tab of the visible page ends here. Otherwise the toolbar's own handlers are
    // called instead of switching the stack directly; indexes other than 0 and 1 do nothing.
    if (iIndex == ui->stackedWidgetAttendeeAndChat->currentIndex())
        return;
    if (iIndex == 1)
        slotToolbarChatClicked(true);
    else if (iIndex == 0)
        slotToolbarAttendeeclicked(true);
}

void MeetingRoomDialog::slotAttendeeListPageBtnClick(int iIndex)
{
    // Guards against an index without a page, such as -1, or 3 while the stack holds three pages.
    if (iIndex < 0 || iIndex >= ui->stackedWidgetAllAttendee->count())
        return;
    // The group returns null for an id without a button; the page is still switched then.
    if (QAbstractButton* btn = m_pAttendeePageGroup->button(iIndex))
        btn->setChecked(true);
    // The page changes before the search text is set below, so whatever reacts to the text change
    // already sees the new page as current.
    ui->stackedWidgetAllAttendee->setCurrentIndex(iIndex);
    reposAttendeeTabLine(iIndex);
    // Search texts are kept for indexes 0 to 2 only, so a further page would leave the search
    // field untouched. The local copy stays intact even if a text handler writes to the array
    // during setText.
    if (iIndex <= 2) {
        // Put back what was typed on that page; the text change filters it again.
        const QString qstrText = m_qstrPageSearchText[iIndex];
        ui->searchLineEdit->setText(qstrText);
    }
}

void MeetingRoomDialog::slotShowMeetingRoom()
{
    // showNormal also ends a maximized or full-screen state. The last line then clears just the
    // minimized bit and adds the active one, keeping any other state bits.
    showNormal();
    activateWindow();
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
}

void MeetingRoomDialog::slot_RtcReconnectTimeout()
{
    // The connection-lost toast doubles as the marker that the loss still stands; without it, a
    // late timeout must not end the meeting.
    if (!m_pToastRTCConnectionLost)
        return;
    // Set before the exit starts, so the reason is in place while on_ExitMeeting runs.
    m_qstrExitMsg = tr("RTC信令断开！");
    qInfo() << "[APP]slot_RtcReconnectTimeout on_ExitMeeting";
    on_ExitMeeting(MEETING_END_NETWORK);
}

// Mirrors a panel's visibility in the toolbar's attendee or chat button. It depends on sender(),
// so it works only as a slot run by a signal; a direct call outside a slot finds no sender and
// returns.
void MeetingRoomDialog::showHideAttendeeChat(bool bShow)
{
    QObject* from = sender();
    if (!from)
        return;
    const QString name = from->objectName();
    // These strings must match the object names given in setupUi. A rename there would still
    // compile, but the toolbar button would no longer follow the panel.
    if (name == QLatin1String("widgetAttendee") || name == QLatin1String("widgetMicOn")
        || name == QLatin1String("widgetApply"))
        ui->toolbarWidget->checkAttend(bShow);
    else if (name == QLatin1String("chatWidget"))
        ui->toolbarWidget->checkChat(bShow);
}

void MeetingRoomDialog::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    // The share annotation window does not move along by itself, so it is repositioned after the
    // base class has handled the move, and only while it is visible.
    if (DlgWhiteBoard::IsAnnonateOtherShareWBVisable())
        QtVideoHelper::ReposShareWgtForAnnonate();
}

void MeetingRoomDialog::changeEvent(QEvent*)
{
    // No change event has an effect on the room, and none goes to the base dialog.
}

void MeetingRoomDialog::closeEvent(QCloseEvent* event)
{
    // The window stays: the program ends. The meeting is left first, so that
    // a running local recording is closed and the others see the user go;
    // the end comes once the media room was left or its watchdog fired.
    event->ignore();
    qInfo() << "[APP]MeetingRoomDialog::closeEvent";
    // requestQuit decides what this close means. A repeated close, or one during a running exit,
    // returns without starting a second exit; QuitNow ends the program at once; LeaveFirst starts
    // leaving the meeting.
    switch (m_leaving->requestQuit()) {
    case RoomLeaving::QuitStep::AlreadyQuitting:
    case RoomLeaving::QuitStep::QuitAfterExit:
        return;
    case RoomLeaving::QuitStep::QuitNow:
        QGlobalData::AppHandleExit();
        return;
    case RoomLeaving::QuitStep::LeaveFirst:
        on_ExitMeeting(MEETING_END_LEAVE);
        return;
    }
}
