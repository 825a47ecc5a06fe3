// The room's own timers and small slots: the debounced attendee refresh, the
// application page, the minimum size for the screen, the share watermark's
// minute, the raise-hand hint, the breakout seconds, the side panel's menu,
// the tiles' microphone and more icons and the end of a local recording.
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "CGlobal.h"
#include "Common/GenerateResources.h"
#include "Common/RtcHelper.h"
#include "Common/Toast.h"
#include "Component/WidgetNoApply.h"
#include "HubFont.h"
#include "MeetingRoom/Attendees/ApplyListWidget.h"
#include "MeetingRoom/Attendees/ChatWidget.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Share/DlgShareTipBar.h"
#include "MeetingRoom/Share/ExtendScreenDlg.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Attendees/MeetingroomRaiseHandWgt.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "MeetingRoom/Shell/ResizeableWindowWidget.h"
#include "MeetingRoom/Subtitles/MeetingRoomSideWnd.h"
#include "MeetingRoom/Toolbar/ToolBarMoreWidget.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "QGlobalData.h"
#include "ShareManager.h"
#include "ZelMeetingDLL.h"
#include "ZelSignalHelper.h"
#include "ZelSignalListener.h"

#include <QDebug>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTime>

#include <chrono>
#include <thread>

namespace {
// Design width of the side panel; TestResizeMeetingRoom passes it through RealSize before adding
// it to the room's minimum width.
constexpr int kSidePanelWidth = 319;
// The minute timer of the share watermark runs only while m_iSessionCloudType equals this value.
constexpr int kPrivateDeployment = 2;
constexpr int kRecordSavedDelayMs = 500;
} // namespace

// ---- attendee refresh ------------------------------------------------------

void MeetingRoomDialog::slot_FreshAttendeeTimer()
{
    // Everything below reads ui, so a refresh that comes without it, or while the room is being
    // torn down, is dropped here.
    if (!ui || m_bTearingDown)
        return;
    QGlobalData& hub = QGlobalData::Instance();
    emit hub.sigUpdateVectorSort();
    // The page shown keeps the search typed into it.
    on_searchLineEdit_returnPressed();
    const CVideoCtrl* local = hub.GetLocalVideoCtrlPtr();
    // A floating panel carries its count in its own title, which is centred again after each text
    // change; in the other styles the text belongs to the panel's button.
    if (m_emAttendeeStyle == ResizeableWindowStyle_Float) {
        // A host sees the count elsewhere; the title stays short for them.
        const bool bHost = local && local->IsAdminOrHost();
        ui->labelTitle->setText(bHost ? tr("参会者") : tr("参会者(%1人)").arg(hub.GetAttendeeNum()));
        // The label must take the width of its new text first, because the centring below uses
        // that width: a 100 wide label in a 300 wide parent lands at x 100.
        ui->labelTitle->adjustSize();
        if (QWidget* parent = ui->labelTitle->parentWidget())
            ui->labelTitle->move((parent->width() - ui->labelTitle->width()) / 2, GenerateResources::GetTitleMargin());
    } else {
        // Only role 3 gets the count on the button. With no local tile the button shows the plain
        // text, whereas the floating title above shows the count in that case.
        const bool bAttendee = local && local->GetRole() == 3;
        ui->pushButtonAttendee->setText(bAttendee ? tr("  参会者(%1人)").arg(hub.GetAttendeeNum()) : tr("  参会者"));
    }
    const QString all = tr("全部(%1人)").arg(hub.GetAttendeeNum());
    ui->widgetAttendee->setTitle(all);
    ui->pushButtonAllAttendee->setText(all);
    if (m_pChatWidget)
        m_pChatWidget->UpdateCustomersList();
    setPushButtonNotMuteText();
    ui->toolbarWidget->showPersonNum();
    // The lock icon follows the title's new text.
    TestShowMeetingLock();
}

// ---- application page --------------------------------------------------------

void MeetingRoomDialog::setPushButtonApplyText()
{
    // A list widget that does not exist yet counts as zero applications and takes the empty page
    // below.
    const int n = m_pApplyListWidget ? m_pApplyListWidget->getApplyCount() : 0;
    if (n < 1) {
        ui->labelDot->hide();
        ui->widgetApply->hide();
        ui->widgetNoApply->m_strText = tr("没有申请信息");
        ui->widgetNoApply->show();
    } else {
        // Puts the dot in the parent's top right corner: a dot 8 wide in a parent 120 wide goes to
        // x 112. The position is worked out on each call, so it follows a changed width.
        if (QWidget* parent = ui->labelDot->parentWidget())
            ui->labelDot->move(parent->width() - ui->labelDot->width(), 0);
        ui->labelDot->showNormal();
        ui->labelDot->raise();
        ui->widgetApply->show();
        ui->widgetNoApply->hide();
    }
    ui->pushButtonApply->setText(tr("申请(%1人)").arg(n));
    // Sent for zero as well, so that the share tip bar also learns when the last application is
    // gone.
    emit DlgShareTipBar::GetInstance(nullptr)->sigPrivilegeApply(n);
}

// ---- minimum size for the screen ---------------------------------------------

QSize MeetingRoomDialog::MinSizeForScreenWidth(int iScreenWidth)
{
    // The limits are inclusive and tested in ascending order, so the first match wins: a screen
    // 1280 wide fails 914 and 1201, passes 1282 and gets 1024 x 618. Anything above 1500 gets the
    // last size.
    if (iScreenWidth <= 914)
        return QSize(860, 526);
    if (iScreenWidth <= 1201)
        return QSize(914, 560);
    if (iScreenWidth <= 1282)
        return QSize(1024, 618);
    if (iScreenWidth <= 1500)
        return QSize(1116, 654);
    return QSize(1220, 718);
}

void MeetingRoomDialog::TestResizeMeetingRoom()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return;
    // indexOf gives -1 when the room's screen is not in the list; the first screen then stands in
    // for it.
    int iScreen = screens.indexOf(screen());
    if (iScreen < 0 || iScreen >= screens.size())
        iScreen = 0;
    const QRect rcInDesk = screens.at(iScreen)->geometry();
    const QSize minSize = MinSizeForScreenWidth(rcInDesk.width());
    m_iMinWidth = minSize.width();
    m_iMinHeight = minSize.height();
    // The attendee and chat frame and the side window share one allowance: the extra width is
    // added once even if both are visible.
    const bool bSidePanel = ui->frameAttendeeAndChat->isVisible() || (m_pSideWnd && m_pSideWnd->isVisible());
    const int iExtra = bSidePanel ? RealSize(kSidePanelWidth) : 0;
    setMinimumWidth(m_iMinWidth + iExtra);
    setMinimumHeight(m_iMinHeight);
    qInfo() << "[APP]TestResizeMeetingRoom rcInDesk:" << rcInDesk << ",meetingRect:" << geometry();
    // Full screen and maximised rooms keep their state and are only laid out again. A room in the
    // normal state is set to exactly the minimum size, so a larger size chosen by the user is lost
    // on each call.
    if (m_bFullScreen)
        FullScreenUI(true);
    else if (isMaximized())
        slotShowMaximized();
    else
        resize(m_iMinWidth + iExtra, m_iMinHeight);
}

// ---- share watermark ---------------------------------------------------------

int MeetingRoomDialog::MsToNextMinute(const QTime& now)
{
    // At 12:34:56.250 this is 60000 - 56000 - 250 = 3750. For a valid time the result runs from 1
    // to 60000 and is never zero: exactly on the minute it waits a whole minute, so the timer
    // cannot spin.
    return 60000 - now.second() * 1000 - now.msec();
}

void MeetingRoomDialog::startChangeWaterMarker()
{
    CGlobal& settings = CGlobal::Instance();
    const bool bOtherShare = settings.IsOtherShareScreen() || settings.IsOtherShareBoard();
    // The timer needs another member's screen or board share, the watermark setting and the
    // matching cloud type together. If one is missing, a wait already running is cancelled, so
    // this can be called after a change in either direction.
    if (!bOtherShare || !settings.GetShareWatermark() || settings.m_iSessionCloudType != kPrivateDeployment) {
        m_timerWaterMarker.stop();
        return;
    }
    const int iWait = MsToNextMinute(QTime::currentTime());
    // Single shot, because each wait is measured afresh from the clock; a late tick shortens the
    // next wait instead of shifting all later ones.
    m_timerWaterMarker.setSingleShot(true);
    m_timerWaterMarker.start(iWait);
    qInfo() << "[APP]startChangeWaterMarker, millisecondsToWait:" << iWait;
}

void MeetingRoomDialog::onChangeWaterMarker()
{
    qInfo() << "[APP]onChangeWaterMarker";
    QtVideoHelper::SetShareWatermark(CGlobal::Instance().GetShareWatermark());
    // Arms the next minute, or ends the chain if the conditions for the watermark no longer hold.
    startChangeWaterMarker();
}

// ---- raise-hand hint and breakout seconds ---------------------------------------

void MeetingRoomDialog::raiseHandTimerEvent()
{
    m_pRaiseHandTimer->stop();
    m_pRaiseHandWgt->hide();
}

void MeetingRoomDialog::on_raiseHandWidget_clicked()
{
    m_pRaiseHandTimer->stop();
    m_pRaiseHandWgt->hide();
    // Only a hidden panel is opened; one that is docked or floating already stays as it is.
    if (m_emAttendeeStyle == ResizeableWindowStyle_Hide)
        slotToolbarAttendeeclicked(true);
}

// Adds one per call and reads no clock, so the total is in seconds only while the calls come once
// a second.
void MeetingRoomDialog::slotTimeoutDiscussMeeting() { ++CGlobal::Instance().m_iGroupMeetingSeconds; }

// ---- side panel menu ---------------------------------------------------------

void MeetingRoomDialog::closeSideMenuAndMore()
{
    if (m_pSideMenu)
        m_pSideMenu->hide();
    // The toolbar's button is unchecked only together with a menu that was really open.
    if (m_pToolBarMore && m_pToolBarMore->isVisible()) {
        m_pToolBarMore->close();
        ui->toolbarWidget->UncheckMore();
    }
    ui->widgetAttendee->hidePopup();
}

void MeetingRoomDialog::onPushButtonPopupClicked(bool)
{
    qInfo() << "[APP]onPushButtonPopupClicked";
    if (ignoredInTeardown("onPushButtonPopupClicked"))
        return;
    closeSideMenuAndMore();
    const int page = ui->stackedWidgetAttendeeAndChat->currentIndex();
    // Page 0 is the attendee list and page 1 the chat; they ask for windows 1 and 2, the same
    // numbers toggleSidePanel uses for opening, here with the pop-up flag set.
    if (page == 0) {
        orderFloatWindow(2, 0, 1, true);
        reposAttendeeTabLine(ui->stackedWidgetAllAttendee->currentIndex());
        // The popped-out list keeps the search typed into it.
        on_searchLineEdit_returnPressed();
    } else if (page == 1) {
        orderFloatWindow(2, 0, 2, true);
    }
    // The panel no longer takes room inside the window, so the room is resized as for a closed
    // panel, with no callback to run afterwards.
    TestResizeRoomForShowAttendeeAndChat(false, nullptr, false, true);
}

void MeetingRoomDialog::onPushButtonCloseAttendeeClicked(bool)
{
    qInfo() << "onPushButtonCloseAttendeeClicked";
    if (ignoredInTeardown("onPushButtonCloseAttendeeClicked"))
        return;
    closeSideMenuAndMore();
    const int page = ui->stackedWidgetAttendeeAndChat->currentIndex();
    if (page == 0) {
        // The style must be Hide before the toggle: toggleSidePanel treats a visible panel in the
        // Float style as one to bring to the front and returns, so it would not close.
        m_emAttendeeStyle = ResizeableWindowStyle_Hide;
        slotToolbarAttendeeclicked(false);
    } else if (page == 1) {
        // Same order as for the attendees, since toggleSidePanel tests the chat's own style for
        // page 1.
        m_iChatWidgetStyle = ResizeableWindowStyle_Hide;
        slotToolbarChatClicked(false);
    }
}

void MeetingRoomDialog::onClickMacBtn(int iBtnType, QPushButton*)
{
    // Button type 0 closes the panel; the other types do nothing here.
    if (iBtnType == 0)
        onPushButtonCloseAttendeeClicked(false);
}

// ---- tiles' icons and the extended screen ---------------------------------------

void MeetingRoomDialog::slotLayoutMicClick(CVideoCtrl* pVideoCtrl)
{
    if (!pVideoCtrl)
        return;
    CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    // The user's own tile switches the local microphone and needs no role. With no local tile this
    // never matches, and the role check below then refuses the click.
    if (pVideoCtrl == local) {
        // The device list is asked on each click, so a microphone plugged in after the tip works
        // on the next try.
        IZelDeviceCollection* mics = RtcHelper::instance()->GetMicDevicesList();
        if (mics && mics->GetCount() > 0)
            slotToolbarClickMic(!pVideoCtrl->IsOpenMic(), true);
        else
            Toast::showTipMeetingRoom(tr("未检测到可用麦克风，请插入设备后重试"), nullptr, nullptr, QString(), 3000, true);
        return;
    }
    // Muting or inviting another attendee is the host's or an administrator's
    // right; the tile's icon is clickable for everybody.
    const int iRole = local ? local->GetRole() : 0;
    // Roles 1 and 2 may go on; a missing local tile counts as role 0 and is refused.
    if (iRole != 1 && iRole != 2) {
        qWarning() << "[APP]slotLayoutMicClick refused, local role:" << iRole;
        return;
    }
    const CCustomerInfo who = *pVideoCtrl->GetCustomerInfo();
    // An open microphone is muted without a tip; a closed one leads to an invitation to speak,
    // which the user is told about.
    if (pVideoCtrl->IsOpenMic()) {
        CZelSignalHelper::GetInstance()->MuteCustomer(who, true);
        return;
    }
    CZelSignalHelper::GetInstance()->MuteCustomer(who, false);
    Toast::showTipMeetingRoom(tr("已发出邀请发言请求"), nullptr, nullptr, QString(), 3000, true);
}

void MeetingRoomDialog::slotLayoutMoreClick(CVideoCtrl* pVideoCtrl, int) { slotClickAttendeeMore(pVideoCtrl); }

void MeetingRoomDialog::slotExtendWndClicked()
{
    if (!ExtendScreenManager::GetInstance()->GetUserDualMode())
        return;
    // While anyone shares, the extended window and the toolbar are left alone and only the room
    // comes forward.
    if (!ShareManager::GetInstance()->IsMeOrOtherShare()) {
        // Its own showNormal: the menu bar and Dock are hidden.
        if (CExtendScreenDlg* extend = ExtendScreenManager::GetInstance()->m_pExtendDlg) {
            extend->showNormal();
            extend->raise();
        }
        ui->toolbarWidget->showNormal();
        ui->toolbarWidget->raise();
    }
    showNormal();
    raise();
}

// ---- local recording and chat notes ---------------------------------------------

void MeetingRoomDialog::FinishRecordInMeeting()
{
    m_bRecording = false;
    OnForbiddenScreenShot();
    // The tip that the recording was saved comes once the file is closed.
    std::thread([] {
        // The wait sits on its own thread so that the interface does not freeze for half a second.
        // The lambda captures nothing, so the detached thread does not depend on the room still
        // existing when it wakes.
        std::this_thread::sleep_for(std::chrono::milliseconds(kRecordSavedDelayMs));
        emit CZelSignalListener::GetInstance()->PostMsg(WM_RECORD_SAVED, 0, 0);
    }).detach();
}

// The chat panel sends by itself; the room only notes it. The log is
// uploaded with problem reports: the text's length goes there, not the text.
void MeetingRoomDialog::chatSendMessageClicked(QString from, QString msg)
{
    // size() counts UTF-16 units, so a single emoji can add two or more to the logged length.
    qInfo().noquote() << QStringLiteral("chatSendMessageClicked %1, length:%2").arg(from).arg(msg.size());
}

// The chat panel saves by itself; the room only notes it.
void MeetingRoomDialog::chatSaveMessageLogClicked()
{
    qInfo() << "chatSaveMessageLogClicked";
    update();
}
