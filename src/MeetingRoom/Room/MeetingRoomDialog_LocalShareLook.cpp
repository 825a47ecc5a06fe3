// The room's look while the local user shares and after, sharing right after
// a share-code entry, and closing the whiteboards.
#include "Component/WindowKind.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "Common/Toast.h"
#include "Common/WindowIds.h"
#include "Controller/MeetingController.h"
#include "Dialog/QDlgMessageBox.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Share/DlgSelectShareSource.h"
#include "MeetingRoom/Share/DlgShareTipBar.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoard.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Share/MeetingRoomShareManager.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "MeetingRoom/Share/ShareDesktopScreenFrame.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "MeetingRoom/Shell/WindowTitleWidget.h"
#include "HubFont.h"
#include "QGlobalData.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QVBoxLayout>

namespace {
// Set just before the screen request is sent, and taken back to 0 if the request is refused.
constexpr int kShareScreenRequestRunning = 4;
// The prepare status the library is given before a share-code screen request.
constexpr int kSharePrepareShareCode = 5;
// An unscaled height: RealSize converts it before the floating toolbar is resized.
constexpr int kFloatToolbarHeight = 76;
} // namespace

// Puts the room into its sharing look: frame around the shared area, floating toolbar, local share
// view, minimised window, stored status and a tip for the user. CloseShareUI undoes the frame,
// toolbar and status parts.
void MeetingRoomDialog::share_showShareFrame(int iShareType, bool)
{
    ExtendScreenManager* screens = ExtendScreenManager::GetInstance();
    const QRect rc = screens->GetInShareScreenRectForAnnonate();
    qInfo() << "[APP]share_showShareFrame rcShareInScreen:" << rc;
    if (m_pShareDesktopFrame) {
        // One pixel outside the shared area on every side.
        m_pShareDesktopFrame->move(rc.left() - 1, rc.top() - 1);
        // Example: a shared area of 1920 by 1080 at 0,0 gets a frame at -1,-1 of 1922 by 1082,
        // which leaves one pixel free on each side.
        m_pShareDesktopFrame->setFixedSize(rc.width() + 2, rc.height() + 2);
    }
    ui->toolbarWidget->OnToolbarShareStatus(true);
    if (m_pShareDesktopFrame) {
        // A whiteboard share gets no frame, even though its geometry was just set.
        if (MeetingRoomShareManager::GetInstance()->IsLocalShareBoard()) {
            m_pShareDesktopFrame->hide();
        } else {
            m_pShareDesktopFrame->showNormal();
            m_pShareDesktopFrame->raise();
        }
    }
    SetToolBarFloat(true);
    ui->toolbarWidget->hide();

    // The room minimises unless the user is in dual mode with the extended display; only in that
    // case does it stay open beside the share.
    bool bMinimize = true;
    if (screens->GetUserDualMode()) {
        const int iMode = screens->GetDisplayMode();
        QtVideoHelper::StartLocalShare(iShareType, iMode == ExtendScreenManager::DisplayExtend);
        bMinimize = iMode != ExtendScreenManager::DisplayExtend;
    } else {
        QtVideoHelper::StartLocalShare(iShareType, false);
    }
    if (bMinimize) {
        qInfo() << "[APP]share_showShareFrame showMininized";
        emit ui->windowTitleWidget->sigMeetingRoomMinimize();
    }
    // The share type doubles as the running status. OnRtcExitRoom relies on this when it looks for
    // status 3, a whiteboard share, to clean up.
    ShareManager::GetInstance()->SetShareStatus(iShareType);

    // These types are not the kinds returned by GetLocalShareType: here 2 is a window and 3 a
    // whiteboard, while there 2 is a display and 3 a window. An unlisted type gets no tip but
    // keeps the rest of the sharing look.
    switch (iShareType) {
    case 1:
    case 4:
        Toast::showTipMeetingRoom(tr("正在共享屏幕给全部参会者，您可以通过菜单栏取消共享"), this, nullptr, QString(),
                                  3000, true);
        break;
    // The picker is reached through built(), so a share started without it does not create one
    // just to ask for a window.
    case 2:
        Toast::showTipMeetingRoom(tr("正在共享窗口给全部参会者，您可以通过菜单栏取消共享"), this, nullptr, QString(),
                                  3000, true);
        // The frame follows the chosen window, when the picker has one.
        if (const DlgSelectShareSource* picker = m_shareSource.built())
            if (m_pShareDesktopFrame && picker->GetShareWinInfoPtr())
                m_pShareDesktopFrame->SetShareWindow(picker->GetShareWinInfoPtr()->winId);
        break;
    case 3:
        Toast::showTipMeetingRoom(tr("正在共享白板，如需取消请退出白板并点击关闭共享按钮"), this, nullptr, QString(),
                                  3000, true);
        break;
    default:
        break;
    }
    changeRecordBarWindowState();
}

// Returns the room's look to not sharing. It changes interface and status only; stopping the
// capture itself is done elsewhere, as on_ExitMeeting does through the RTC helper.
void MeetingRoomDialog::CloseShareUI()
{
    const CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    ui->toolbarWidget->OffShare(local ? local->GetRole() : 0);
    if (m_bToolBarFloat)
        SetToolBarFloat(false);
    if (m_pShareDesktopFrame) {
        m_pShareDesktopFrame->hide();
        // Clears the window set for a window share, so the frame does not keep the old handle into
        // the next share.
        m_pShareDesktopFrame->SetShareWindow(0);
    }
    emit DlgShareTipBar::GetInstance(nullptr)->sigShowShareTipBar(false);
    ShareManager* share = ShareManager::GetInstance();
    share->SetShareStatus(0);
    share->SetShareTypeAndIndex(0, 0);
    changeRecordBarWindowState();
}

// Decides whether a share may start right after entry. Joining by share code passes the first two
// checks: closed sharing gives others only a tip, and another attendee's share makes them leave
// the meeting.
void MeetingRoomDialog::share_slotShareScreenForShareCode()
{
    qInfo() << "[APP]EnterWithShareCode RequestShareScreen";
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    const bool bByShareCode = MeetingController::Instance()->IsJoinByShareCode();
    const auto tip = [this](const QString& qstrText) {
        Toast::showTipMeetingRoom(qstrText, this, nullptr, QString(), 3000, true);
    };
    if (!signal->IsShareScreenDirectly() && !bByShareCode) {
        qInfo() << "[APP]EnterWithShareCode Closed share";
        tip(tr("当前会议已关闭共享功能，如需共享请联系主持人"));
        return;
    }
    CGlobal& settings = CGlobal::Instance();
    if (settings.IsOtherShare() && !bByShareCode) {
        qInfo() << "[APP]share_slotShareScreenForShareCode on_ExitMeeting";
        // Set before the exit, since on_ExitMeeting passes this text on to the main window.
        m_qstrExitMsg = tr("当前有参会者正在共享，无法执行您的共享");
        on_ExitMeeting(MEETING_END_SHARE_CODE);
        return;
    }
    qInfo() << "[APP]EnterWithShareCode Request";
    // With another share running, only a user who joined by share code gets this far. The share is
    // not requested here: the box asks first, and its answer is told apart by
    // MsgDlgBox_IsEndOtherShare.
    if (settings.m_iNetType == 2 && settings.IsOtherShare()) {
        const CCustomerInfo screen = signal->GetScreenShareInfo();
        const CCustomerInfo window = signal->GetWindowShareInfo();
        // The screen sharer wins if there is one. With a screen customer_id of 0 the window record
        // is taken, even if that one is empty as well.
        const CCustomerInfo sharer = screen.customer_id != 0 ? screen : window;
        const std::string strUserId = CZelAccountHelper::GetInstance()->GetMeetingUserId(sharer);
        const QString qstrName = QGlobalData::Instance().GetUserNameByUserID(QString::fromStdString(strUserId));
        qInfo() << "[APP]share_slotShareScreenForShareCode strAUserID:" << QString::fromStdString(strUserId)
                << ",qstrName:" << qstrName << ",screenCustomerID:" << screen.customer_id
                << ",windowCustomerID:" << window.customer_id;
        // The box is a single shared instance, created without a parent on first use; the room is
        // handed to it as m_pParentWgt each time.
        if (!QDlgMessageBox::s_pInst)
            QDlgMessageBox::s_pInst = new QDlgMessageBox(nullptr);
        QDlgMessageBox* box = QDlgMessageBox::s_pInst;
        box->m_pParentWgt = this;
        box->setUIStyle(true);
        box->CustomizeDialog(tr("发起共享后将自动结束 %1 的共享，确认发起共享？").arg(qstrName), tr("确定"), tr("取消"),
                             MsgDlgBox_IsEndOtherShare, tr("提示"));
        return;
    }
    requestShareCodeShare();
}

// Both statuses are set before the request goes out, so code that runs during the call already
// sees a share under way. After a refusal the status returns to 0 only if it is still the one set
// here, which spares a value written in the meantime.
void MeetingRoomDialog::requestShareCodeShare()
{
    ShareManager* share = ShareManager::GetInstance();
    share->SetPrepareShareStatus(kSharePrepareShareCode);
    share->SetShareStatus(kShareScreenRequestRunning);
    int iWidth = 0;
    int iHeight = 0;
    ExtendScreenManager::GetInstance()->GetMainScrSize(iWidth, iHeight);
    const int iResult = CZelSignalHelper::GetInstance()->RequestpermissionShareScreen(iWidth, iHeight, 2, 1);
    if (iResult == 0) {
        // The main screen, as a picker's choice of it would: the grant
        // message that follows starts the capture and shows the tip bar.
        share_slotSelectShareSourceConfirm(1, 0);
        return;
    }
    qInfo() << "[APP]EnterWithShareCode Request failed, result:" << iResult;
    // A refused request shares nothing: left at "request running", the room
    // would act as if it shared.
    if (share->IsShareStatus(kShareScreenRequestRunning))
        share->SetShareStatus(0);
    Toast::showTipMeetingRoom(tr("请求共享屏幕接口失败"), this, nullptr, QString(), 3000, true);
}


void MeetingRoomDialog::share_HideLumoWhiteBoard()
{
    qInfo() << "[APP]share_HideLumoWhiteBoard";
    MeetingRoomShareManager::GetInstance()->HideLumoWBAndAnnonate();
}

// Moves the toolbar between the room and a window of its own for the whiteboard. Without a board
// nothing changes, in either direction.
void MeetingRoomDialog::TestShowToolbarForWhiteBoard(bool bShowWB)
{
    qInfo() << "[APP]TestShowToolbar, bShowWB:" << (bShowWB ? "true" : "false");
    DlgWhiteBoard* board = DlgWhiteBoard::GetWBInstPtr();
    if (!board)
        return;
    ToolBarWidget* toolbar = ui->toolbarWidget;
    if (bShowWB) {
        board->SetRoomToolbarPtr(toolbar);
        // The toolbar leaves the layout before it loses its parent. Unparented, it is a top-level
        // window that Qt no longer deletes with the room's children until it is given a parent
        // again.
        ui->verticalLayout->removeWidget(toolbar);
        toolbar->setParent(nullptr);
        WindowKind::setUp(toolbar, WindowKind::Kind::Panel, tr("会议工具栏"), Qt::WindowStaysOnTopHint);
        toolbar->setFloatStyle();
        toolbar->resize(m_rcNormal.width(), RealSize(kFloatToolbarHeight));
        toolbar->hide();
        return;
    }
    // The board drops its pointer first, so it no longer handles a toolbar that is going back to
    // the room.
    board->SetRoomToolbarPtr(nullptr);
    // In full screen the toolbar keeps its floating style and is not given back to the room here;
    // otherwise it becomes a child again with the bottom style.
    if (m_bFullScreen) {
        toolbar->setFloatStyle();
    } else {
        toolbar->setParent(this);
        toolbar->setFullBottomStyle();
    }
    toolbar->show();
}

void MeetingRoomDialog::OnBoardNoteSelfClosed() { TerminateProcessShareBoard(); }

// Only hides the boards and annotations; share status and board flags are left to the callers.
// Leaving a meeting runs it twice, in on_ExitMeeting and again in OnRtcExitRoom, so it must
// tolerate boards that are already closed.
void MeetingRoomDialog::TerminateProcessShareBoard()
{
    // Ending a board share comes with the room's event handling; the boards close.
    qInfo() << "[APP]TerminateProcessShareBoard";
    share_HideLumoWhiteBoard();
}
