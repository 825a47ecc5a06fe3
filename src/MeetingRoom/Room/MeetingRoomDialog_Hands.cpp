// Raised hands and applications to speak: the local user applies, a host
// answers from the application list, the hand messages set and clear each
// attendee's mark, and two short-lived pointers lead the host to the panel.
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "Common/RtcHelper.h"
#include "Common/mycontact.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Attendees/MeetingroomRaiseHandWgt.h"
#include "MeetingRoom/Room/RoomRoleTexts.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"

#include <QDebug>

#include <optional>
#include <QPushButton>
#include <QStackedWidget>

using namespace RoomRoles;

namespace {

// Milliseconds. showRaiseHandHint starts the timer afresh with this value, so the 30 seconds count
// from the latest raised hand and not from the first.
constexpr int kRaiseHandHintMs = 30000;
constexpr int kHintGap = 7;
// Index of the application page in stackedWidgetAllAttendee. The same number goes to
// reposAttendeeTabLine, so the pages and the tabs must stay in the same order.
constexpr int kApplyPage = 2;

} // namespace

// The toast only confirms that the application was sent. No result is waited for here.
void MeetingRoomDialog::attendeeApplySpeech()
{
    qInfo() << "[APP]attendeeApplySpeech";
    CZelSignalHelper::GetInstance()->RequestpermissionSpeech();
    roomToast(tr("已发送发言申请"), this);
}

// The application's answer goes to the library by its request id, also when
// no row held it any more; the library settles it with 2064.
void MeetingRoomDialog::slotApplyAgreeClick(std::string strReqID)
{
    qInfo() << "[APP]slotApplyAgreeClick" << QString::fromStdString(strReqID);
    CZelSignalHelper::GetInstance()->ApplyCustPrivilege(strReqID);
    setPushButtonApplyText();
}

void MeetingRoomDialog::slotApplyRefuseClick(std::string strReqID)
{
    qInfo() << "[APP]slotApplyRefuseClick" << QString::fromStdString(strReqID);
    CZelSignalHelper::GetInstance()->RefuseCustPrivilege(strReqID);
    setPushButtonApplyText();
}

// The local mark follows this message and not the click: attendeeRaiseHandClicked only sends the
// request and leaves m_bHandUp alone.
void MeetingRoomDialog::OnPutUpHandsSelf()
{
    RtcHelper::instance()->WriteLog("CMeetingBoardDlg::OnPutUpHandsSelf");
    if (CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr()) {
        local->m_bHandUp = true;
        UpdateUIPart(UIPart_HandState, local);
        if (m_pAttendeeWidget)
            UpdateUIPart(UIPart_AttendeeList, local);
    }
}

void MeetingRoomDialog::OnPutDownHandsSelf()
{
    RtcHelper::instance()->WriteLog("CMeetingBoardDlg::OnPutDownHandsSelf");
    if (CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr()) {
        local->m_bHandUp = false;
        UpdateUIPart(UIPart_HandState, local);
        if (m_pAttendeeWidget)
            UpdateUIPart(UIPart_AttendeeList, local);
    }
}

// Marks another attendee's hand as raised and points the host to it. A user without a remote
// record leaves early, so no hint appears for a hand that nobody can be shown to have raised.
void MeetingRoomDialog::OnHandsUpBroadcast(const CCustomerInfo& first)
{
    qInfo() << "[APP]CMeetingBoardDlg::OnHandsUpBroadcast";
    CVideoCtrl* record = remoteRecordOf(first);
    if (!record) {
        qInfo() << "[APP]OnHandsUpBroadcast for a user the room does not show:" << userOf(first).c_str();
        return;
    }
    record->m_bHandUp = true;
    if (m_pAttendeeWidget)
        UpdateUIPart(UIPart_AttendeeList, record);
    showRaiseHandHint();
    UpdateUIPart(UIPart_HandState, record);
}

void MeetingRoomDialog::OnHandsDownBroadcast(const CCustomerInfo& first)
{
    RtcHelper::instance()->WriteLog("CMeetingBoardDlg::OnHandsDownBroadcast");
    if (CVideoCtrl* record = remoteRecordOf(first)) {
        record->m_bHandUp = false;
        if (m_pAttendeeWidget)
            UpdateUIPart(UIPart_AttendeeList, record);
        UpdateUIPart(UIPart_HandState, record);
    } else {
        qInfo() << "[APP]OnHandsDownBroadcast for a user the room does not show:" << userOf(first).c_str();
    }
    // Checked after the mark is cleared, and also when no record was found. With two hands marked,
    // the first message leaves one and the hint stays; the second leaves none and the hint goes.
    if (!CheckHasHandsUp())
        hideRaiseHandHint();
}

// Here second is the attendee whose hand was lowered. For anyone but the local user this equals a
// hand taken down by its owner, so OnHandsDownBroadcast does the work. The local user also gets a
// toast, which OnPutDownHandsSelf does not show.
void MeetingRoomDialog::OnPutDownHandsBroadcast(CCustomerInfo& second)
{
    RtcHelper::instance()->WriteLog("CMeetingBoardDlg::OnPutDownHandsBroadcast");
    if (!CZelSignalHelper::GetInstance()->IsTargetCustomer(second)) {
        OnHandsDownBroadcast(second);
        return;
    }
    if (CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr()) {
        local->m_bHandUp = false;
        UpdateUIPart(UIPart_HandState, local);
        if (m_pAttendeeWidget)
            UpdateUIPart(UIPart_AttendeeList, local);
    }
    roomToast(tr("手被放下"), this);
}

// Entries without a record are passed over, and an empty map gives false.
bool MeetingRoomDialog::CheckHasHandsUp() const
{
    for (const auto& entry : QGlobalData::Instance().GetUserVideoMap())
        if (entry.second && entry.second->m_bHandUp)
            return true;
    return false;
}

void MeetingRoomDialog::showRaiseHandHint()
{
    ToolBarWidget* toolbar = ui->toolbarWidget;
    // Behind a hidden toolbar the hint is not shown, but it is still placed and its timer still
    // started.
    if (toolbar->isVisible()) {
        m_pRaiseHandWgt->show();
        m_pRaiseHandWgt->raise();
    }
    // The toolbar's corner in this dialog's coordinates. With the toolbar at (100, 600), an
    // attendee offset of 200 and a hint 40 high, the hint goes to (307, 553).
    const QPoint ptToolbar = toolbar->mapTo(this, QPoint(0, 0));
    m_pRaiseHandWgt->move(ptToolbar.x() + toolbar->attendeeOffset().x() + kHintGap,
                          ptToolbar.y() - m_pRaiseHandWgt->height() - kHintGap);
    m_pRaiseHandTimer->start(kRaiseHandHintMs);
}

void MeetingRoomDialog::hideRaiseHandHint()
{
    m_pRaiseHandTimer->stop();
    m_pRaiseHandWgt->hide();
}

void MeetingRoomDialog::btnHandUpClicked()
{
    qInfo() << "[APP]btnHandUpClicked";
    m_pBtnHandUp->hide();
    // Opens the attendee panel first and then selects the application tab in it. setChecked()
    // emits no clicked(), so the page and the tab line are moved explicitly.
    slotToolbarAttendeeclicked(true);
    ui->pushButtonApply->setChecked(true);
    ui->stackedWidgetAllAttendee->setCurrentIndex(kApplyPage);
    reposAttendeeTabLine(kApplyPage);
}

void MeetingRoomDialog::timeoutForHandUp() { m_pBtnHandUp->hide(); }

// Kind 0 is the local user's own hand, raised or lowered as bRaise says. Any other kind concerns
// somebody else's hand: bRaise is then ignored and the hand can only be lowered.
void MeetingRoomDialog::attendeeRaiseHandClicked(EnterpriseContact* pContact, bool bRaise, int iKind)
{
    if (!pContact)
        return;
    qInfo() << pContact->name << " raise hand clicked";
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    if (iKind == 0) {
        bRaise ? signal->PutUpHand() : signal->LayDownHand();
        return;
    }
    CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    if (!local || !local->IsAdminOrHost())
        return;
    const std::string userId = pContact->userId.toUtf8().toStdString();
    // A copy of the customer info, not a pointer into the record: the inner block gives up the map
    // pointer before the request is sent. It stays empty when no record has this user id, and then
    // nothing is sent.
    std::optional<CCustomerInfo> target;
    {
        const auto map = QGlobalData::Instance().GetUserVideoMapPtr();
        for (const auto& entry : *map) {
            if (entry.second && entry.second->GetUserID() == userId) {
                target = *entry.second->GetCustomerInfo();
                break;
            }
        }
    }
    if (target)
        signal->LayDownOtherHand(*target);
}
