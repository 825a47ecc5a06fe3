// Refreshing the parts of the room that depend on one attendee, the attendee
// panel's search and the media warnings that end a local recording.
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "Common/GenerateResources.h"
#include "Common/Toast.h"
#include "Component/WidgetNoApply.h"
#include "MeetingRoom/Attendees/ApplyListWidget.h"
#include "MeetingRoom/Attendees/AttendeeWidget.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Settings/DlgQosMonitor.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsBasicSettingDlg.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "MeetingRoom/Toolbar/RecordFloatBar.h"
#include "MeetingRoom/Shell/ResizeableWindowWidget.h"
#include "MeetingRoom/Session/MeetingSession.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "MeetingRoom/Shell/WidgetForAttendeeBtnDrop.h"
#include "QGlobalData.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

#include <memory>

namespace {
// Starting a running timer begins its interval again, so a run of updates less than 500 ms apart
// ends in one refresh, half a second after the last of them.
constexpr int kFreshAttendeeMs = 500;
// Both codes end the local recording in OnWebrtcWarning, but only this one also shows the user a
// toast.
constexpr int kWarnRecordStartFailed = 2108;
constexpr int kWarnRecordStopped = 2109;
} // namespace

// Two attendees matter here: pVideoCtrl is the one the change is about, while the local attendee's
// role decides which controls show. A part that needs a control of an optional dialog reaches it
// through built(), so a refresh does not create the dialog.
void MeetingRoomDialog::UpdateUIPart(MeetingRoomUIPart ePart, CVideoCtrl* pVideoCtrl)
{
    if (!pVideoCtrl)
        return;
    QGlobalData& hub = QGlobalData::Instance();
    CVideoCtrl* local = hub.GetLocalVideoCtrlPtr();
    // Without a local record this is false, because pVideoCtrl is known to be non-null here.
    const bool bSelf = pVideoCtrl == local;
    const QString qstrName = pVideoCtrl->GetNickName().trimmed();
    const std::string& strUserId = pVideoCtrl->GetUserID();
    // With no local record the role falls back to 3, the first value that fails the "< 3" tests
    // below, so the room shows the layout with fewer controls.
    const int iLocalRole = local ? local->GetRole() : 3;

    switch (ePart) {
    case UIPart_PersonInfo:
        if (MeetingMoreSettingsBasicSettingDlg* settings = m_basicSettingDlg.built())
            settings->setRole(iLocalRole);
        // Roles below 3 may handle applications. For the others the list is put back on page 0,
        // because page 2 holds the applications and they have no button to reach it.
        if (iLocalRole < 3) {
            ui->pushButtonApply->show();
            ui->attendeeSelectWidget->show();
        } else if (CGlobal::m_startType != 0) {
            ui->pushButtonApply->show();
            ui->attendeeSelectWidget->show();
            ui->pushButtonApply->hide();
            ui->stackedWidgetAllAttendee->setCurrentIndex(0);
        } else {
            ui->attendeeSelectWidget->hide();
            ui->labelDot->hide();
            // A role that can no longer handle applications must not keep old ones. The list is
            // emptied before the button text is set again.
            m_pApplyListWidget->clearApplyList();
            setPushButtonApplyText();
            ui->stackedWidgetAllAttendee->setCurrentIndex(0);
        }
        QtVideoHelper::SetPersonInfo(strUserId, bSelf, pVideoCtrl->GetRole(), qstrName);
        // The branches above may have switched the page, so the tab line is placed only now, under
        // the page that is current.
        reposAttendeeTabLine(ui->stackedWidgetAllAttendee->currentIndex());
        break;
    case UIPart_TileMute:
        QtVideoHelper::SetPersonMute(strUserId, !pVideoCtrl->IsOpenMic());
        break;
    // This part has nothing of its own to refresh; it only reaches the invitation button update
    // after the switch.
    case UIPart_HandState:
        break;
    case UIPart_LocalMic:
    case UIPart_LocalCamera:
        // Another attendee's devices change nothing here, not even the invitation button.
        if (!bSelf)
            return;
        // The local media state follows the record; every view follows the state.
        if (ePart == UIPart_LocalMic)
            m_pSession->adoptLocalMicrophone(pVideoCtrl);
        else
            m_pSession->adoptLocalCamera(pVideoCtrl);
        if (DlgQosMonitor* monitor = m_qosMonitor.built())
            monitor->updateAttendeInfo();
        break;
    case UIPart_AttendeeList:
        m_timerFreshAttendee.start(kFreshAttendeeMs);
        TestShowMeetingLock();
        setPushButtonNotMuteText();
        break;
    case UIPart_AttendeeTitle:
        m_timerFreshAttendee.start(kFreshAttendeeMs);
        TestShowMeetingLock();
        if (MeetingMoreSettingsBasicSettingDlg* settings = m_basicSettingDlg.built())
            settings->setRole(iLocalRole);
        ui->labelTitle->adjustSize();
        // Centring needs the label's final width, hence adjustSize() first: a 100 pixel label in a
        // 520 pixel parent lands at x = (520 - 100) / 2 = 210.
        ui->labelTitle->move((ui->labelTitle->parentWidget()->width() - ui->labelTitle->width()) / 2,
                             GenerateResources::GetTitleMargin());
        // Only the floating style uses the fixed sizes of relayoutAttendeePopup, which sets the
        // title text too and centres it again.
        if (m_emAttendeeStyle == ResizeableWindowStyle_Float)
            relayoutAttendeePopup(iLocalRole);
        setPushButtonNotMuteText();
        break;
    default:
        break;
    }
    ui->toolbarWidget->updateInviteButton();
}

// Lays out the floating attendee window for the local role. The size of the container is chosen
// first, since the search row and the final centring are computed from it.
void MeetingRoomDialog::relayoutAttendeePopup(int iLocalRole)
{
    QWidget* container = ui->WidgetAttendeeAndChat;
    // The same split as "< 3" in UpdateUIPart. Both sizes keep the close button's left edge 36
    // pixels from the right: 520 - 484 and 400 - 364.
    if (iLocalRole <= 2) {
        container->resize(520, 500);
        ui->pushButtonCloseAttendeeAndChat->move(484, 10);
        ui->attendeeSelectWidget->resize(520, 50);
    } else {
        container->resize(400, 460);
        ui->pushButtonCloseAttendeeAndChat->move(364, 10);
    }
    QLineEdit* search = ui->searchLineEdit;
    // The 88 pixels leave room for the left margin, the gap and the cancel button. At width 520
    // the field is 432 wide, the button starts at 20 + 432 + 4 = 456 and ends at 496, 24 pixels
    // before the edge; at width 400 it ends at 376, with the same margin.
    search->setGeometry(20, search->y(), container->width() - 88, search->height());
    ui->pushButtonCancelSearch->setGeometry(search->x() + search->width() + 4, search->y(), 40, 34);
    CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    if (local && local->IsAdminOrHost())
        ui->labelTitle->setText(tr("参会者"));
    else
        ui->labelTitle->setText(tr("参会者(%1人)").arg(QGlobalData::Instance().GetAttendeeNum()));
    ui->showTitlewidget->setFixedHeight(50);
    ui->labelTitle->adjustSize();
    ui->labelTitle->move((ui->labelTitle->parentWidget()->width() - ui->labelTitle->width()) / 2,
                         GenerateResources::GetTitleMargin());
    m_pAttendeeWidget->setAttendeeMyWidgetXPos(8);
    m_pMuteAttendeeWidget->setAttendeeMyWidgetXPos(8);
    // Centres the window over the room, so it must follow the resize above. A room at x = 100 and
    // 1200 wide puts a 520 wide window at 100 + 340 = 440.
    container->move(x() + (width() - container->width()) / 2, y() + (height() - container->height()) / 2);
}

// Runs the search for the current page with the text in the field. The text-change slot and
// searchAgainSoon call it as well, so it must stay harmless when repeated with the same text.
void MeetingRoomDialog::on_searchLineEdit_returnPressed()
{
    const QString qstrText = ui->searchLineEdit->text();
    QGlobalData& hub = QGlobalData::Instance();
    switch (ui->stackedWidgetAllAttendee->currentIndex()) {
    case 0:
        emit hub.sigSearchAttendeeListByText(qstrText);
        break;
    case 1:
        // The start type decides what page 1 lists, people not yet in the meeting or open
        // microphones; setPushButtonNotMuteText makes the same choice for the tab's text, and the
        // two must agree.
        if (CGlobal::m_startType != 0)
            emit hub.sigZelChatSearchUnJoinListByText(qstrText);
        else
            emit hub.sigSearchAttendeeMicOnListByText(qstrText);
        break;
    case 2:
        if (m_pApplyListWidget->searchApplyByText(qstrText) > 0) {
            ui->widgetApply->show();
            ui->widgetNoApply->hide();
        } else {
            ui->widgetApply->hide();
            // An empty search that finds nothing means there are no applications at all, so it
            // gets a different message from a search without a match. The update() below repaints
            // the widget even if it was already visible with the other text.
            ui->widgetNoApply->m_strText = qstrText.isEmpty() ? tr("没有申请信息") : tr("没有搜索结果");
            ui->widgetNoApply->show();
            ui->widgetNoApply->update();
        }
        break;
    default:
        break;
    }
}

void MeetingRoomDialog::on_searchLineEdit_textChanged(const QString& qstrText)
{
    qInfo() << "[APP]on_searchLineEdit_textChanged arg1:" << qstrText;
    const int iPage = ui->stackedWidgetAllAttendee->currentIndex();
    // The array has one remembered text for each of the pages 0 to 2; any other index, such as -1
    // for an empty stack, must not reach it.
    if (iPage >= 0 && iPage < 3)
        m_qstrPageSearchText[iPage] = qstrText;
    on_searchLineEdit_returnPressed();
}

// Clearing the field makes it emit textChanged, whose slot forgets the page's remembered text and
// runs the search again. If the field is already empty nothing is emitted.
void MeetingRoomDialog::on_pushButtonCancelSearch_clicked() { ui->searchLineEdit->setText(QString()); }

QString MeetingRoomDialog::searchTextOfPage(int iPage) const
{
    return (iPage >= 0 && iPage < 3) ? m_qstrPageSearchText[iPage] : QString();
}

// Requests made before the queued call has run share that one call, which counts when it runs and
// so sees the latest state.
void MeetingRoomDialog::setPushButtonNotMuteText()
{
    // Counting walks every attendee: a burst of arrivals (a large meeting's
    // join) needs the count once, not once each.
    if (m_bNotMuteTextQueued)
        return;
    m_bNotMuteTextQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the early return and before the count, so a later request can queue a
            // new call and the flag cannot stay set.
            m_bNotMuteTextQueued = false;
            if (!ui || m_bTearingDown)
                return;
            QGlobalData& hub = QGlobalData::Instance();
            const QString qstrText = CGlobal::m_startType != 0
                                         ? tr("未入会(%1人)").arg(hub.GetZelChatUnjoinNum())
                                         : tr("未静音(%1人)").arg(hub.GetUserNotMuteCount());
            ui->widgetMicOn->show();
            ui->pushButtonNotMute->setText(qstrText);
            // The people listed may have changed with the count, so the current page is searched
            // again.
            searchAgainSoon();
        },
        Qt::QueuedConnection);
}

void MeetingRoomDialog::searchAgainSoon()
{
    // The search runs on the hub's worker and its result comes back queued
    // anyway; a burst of library messages needs it once, not once each.
    if (m_bSearchAgainQueued)
        return;
    m_bSearchAgainQueued = true;
    // Having this object as context drops the call if the room is destroyed first; the check
    // inside covers a room that is still closing.
    QMetaObject::invokeMethod(this, [this] {
        m_bSearchAgainQueued = false;
        if (ui && !m_bTearingDown)
            on_searchLineEdit_returnPressed();
    }, Qt::QueuedConnection);
}

// Restarts the shared refresh timer with the caller's delay, which replaces whatever time was
// left.
void MeetingRoomDialog::DelayFreshAttendeeList(int iMs)
{
    m_timerFreshAttendee.start(iMs);
    TestShowMeetingLock();
}

bool MeetingRoomDialog::IsWidgetMicOnListVisable() const { return ui->widgetMicOn->isVisible(); }

bool MeetingRoomDialog::IsWidgetAttendeeListVisable() const { return ui->widgetAttendee->isVisible(); }

// Acts on the two recording codes only; other warnings return 0 with nothing changed.
int MeetingRoomDialog::OnWebrtcWarning(unsigned long ulCode, long long strAddr)
{
    const auto* text = reinterpret_cast<const QString*>(static_cast<uintptr_t>(strAddr));
    const QString qstrText = text ? *text : QString();
    if (ulCode == kWarnRecordStartFailed)
        Toast::showTipMeetingRoom(tr("启动录制失败，请重新再试"), this, nullptr, QString(), 3000, true);
    if (ulCode == kWarnRecordStartFailed || ulCode == kWarnRecordStopped) {
        qInfo() << "[APP]OnWebrtcWarning, code:" << ulCode << ", the local recording ends";
        // The argument is true because the recording ended without the user, where
        // toggleLocalRecording passes false for a stop by command.
        if (m_pRecordFloatBar)
            m_pRecordFloatBar->FinishRecord(true);
        m_bRecording = false;
    }
    return 0;
}

// ---- Pieces the side-panel layout fills ----------------------------------

void MeetingRoomDialog::alignDropButtonWith(QPushButton* pButton)
{
    QWidget* drop = ui->pushButtonDrop;
    // Lines up the right edges: a button at x = 200, 80 wide, with a drop widget 20 wide gives 200
    // + 80 - 20 = 260, and both end at 280. Both widgets must share a parent for the coordinates
    // to match.
    drop->move(pButton->x() + pButton->width() - drop->width(), drop->y());
}
