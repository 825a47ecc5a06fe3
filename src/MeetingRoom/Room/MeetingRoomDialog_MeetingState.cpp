// The broadcasts that change the meeting as a whole: chat lines, the answers
// to the local user's applications to record and to speak, the meeting's
// password set, changed or removed, and the meeting ended by an operator or
// by its initiator.
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "Common/Toast.h"
#include "Common/WindowIds.h"
#include "MeetingRoom/Attendees/ChatWidget.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsBasicSettingDlg.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Toolbar/RecordFloatBar.h"
#include "MeetingRoom/Room/RoomRoleTexts.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "QGlobalData.h"
#include "QGlobalDataSignals.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QGuiApplication>

#include <memory>

namespace {

constexpr int kToastMs = 3000;
constexpr int kRoleHost = 1;
constexpr int kRoleAdmin = 2;
const char* const kTipIcon = ":/Image/video/tishi_2x.png";

} // namespace

// Any id other than the recording answer gets the texts about speaking. Role 2 with a refused
// recording gives the administrator's refusal; role 0 with the same answer gives the host's.
QString MeetingRoomDialog::ApplicationAnswerText(int iAnswerId, int iRole, bool bRefused)
{
    // Only administrators have texts of their own; a host, and a replier the
    // room cannot place (the application went to the meeting's hosts), answer
    // with the host's.
    const bool bAdmin = iRole == kRoleAdmin;
    if (iAnswerId == WM_RECORD_IN_MEETING_ANSWER) {
        if (bRefused)
            return bAdmin ? tr("管理员拒绝您的录制申请") : tr("主持人拒绝您的录制申请");
        return bAdmin ? tr("管理员同意您的录制申请") : tr("主持人同意您的录制申请");
    }
    if (bRefused)
        return bAdmin ? tr("管理员拒绝您的发言申请") : tr("主持人拒绝您的发言申请");
    return bAdmin ? tr("管理员同意您的发言申请") : tr("主持人同意您的发言申请");
}

// OnChatMessage calls this with both flags false, so lines arriving that way go to
// SetReceivedMessage. A missing record, an empty text or a missing chat panel ends the call before
// anything is shown.
void MeetingRoomDialog::UpdateChatMessage(uintptr_t pRecord, bool bAllGroup, bool bSelf)
{
    auto* record = reinterpret_cast<MeetingChatRecord*>(pRecord);
    if (!record) {
        qWarning() << "[APP]MeetingRoomDialog::UpdateChatMessage without a chat record, ignored";
        return;
    }
    // The log gets the length of the message, not its text.
    qInfo() << "[APP]MeetingRoomDialog::UpdateChatMessage, all:" << bAllGroup << ", self:" << bSelf
            << ", sender:" << record->qstrSender << ", length:" << record->qstrMessage.size();
    if (record->qstrMessage.isEmpty()) {
        qWarning() << "[APP]MeetingRoomDialog::UpdateChatMessage: empty chat message, ignored";
        return;
    }
    if (!m_pChatWidget)
        return;
    // The panel counts what it shows on the share tip bar; the dot marks the same.
    if (bAllGroup) {
        // The panel call stands first in the condition so that the user's own lines reach the
        // panel too; only the dot is held back for them.
        if (m_pChatWidget->SetDiscussAllMessage(record->qstrMessage, record->qstrSender, record->qstrReceiver,
                                                record->iKind, bSelf)
            && !bSelf)
            ui->toolbarWidget->showChatDot();
        return;
    }
    // Here the kind is passed on as yes or no: 0 gives false, any other value true.
    if (m_pChatWidget->SetReceivedMessage(record->qstrMessage, record->qstrSender, record->qstrReceiver,
                                          record->iKind != 0))
        ui->toolbarWidget->showChatDot();
}

// A non-zero lParam is a refusal. An agreement works as a switch: with the record bar hidden it
// starts a recording, with the bar visible it finishes the running one.
void MeetingRoomDialog::OnRecordInMeet(uintptr_t wParam, uintptr_t lParam)
{
    auto* record = reinterpret_cast<stMsgContent*>(wParam);
    const bool bRefused = lParam != 0;
    if (!record) {
        qWarning() << "[APP]MeetingRoomDialog::OnRecordInMeet without its record, ignored";
        return;
    }
    const int iRole = GetMeetingRoleByMeetingUserInfo(record->customer);
    qInfo() << "[APP]MeetingRoomDialog::OnRecordInMeet, refused:" << bRefused << ", role:" << iRole;

    // Shown only if the answer comes from neither a host nor an administrator; otherwise the
    // agreement text replaces it below. With more than one screen the notice says that just the
    // main screen is recorded.
    QString text = tr("正在录制整个屏幕");
    if (QGuiApplication::screens().size() > 1)
        text = tr("本地录制仅录制主屏，请保持在主屏使用") + CGlobal::Instance().GetAppName();
    if (bRefused) {
        // A refusal takes the permission away and returns before the bar, so a recording that is
        // already running is not stopped here.
        m_roles->setRecordPermitted(false);
        roomToast(ApplicationAnswerText(WM_RECORD_IN_MEETING_ANSWER, iRole, true), this);
        return;
    }
    // An agreement from a replier of no known role keeps the recording notice.
    if (iRole == kRoleHost || iRole == kRoleAdmin)
        text = ApplicationAnswerText(WM_RECORD_IN_MEETING_ANSWER, iRole, false);
    // Granted before the bar is looked at, so the permission stands even when there is no bar to
    // show.
    m_roles->setRecordPermitted(true);
    changeRecordBarWindowState();
    if (!m_pRecordFloatBar)
        return;
    // The visible bar is the sign of a running recording, so every path that ends without one has
    // to hide the bar.
    if (m_pRecordFloatBar->isVisible()) {
        // A recording runs already: the agreement ends it.
        m_pRecordFloatBar->hide();
        m_pRecordFloatBar->FinishRecord(false);
        m_bRecording = false;
        return;
    }
    roomToast(text, this);
    // The bar is shown before the start is tried. If the start fails it must be hidden again, or
    // the next agreement would take it for a running recording and finish that.
    m_pRecordFloatBar->show();
    if (!startRecordBar()) {
        // Refused for lack of space: the bar told the user; nothing records.
        m_pRecordFloatBar->hide();
        m_bRecording = false;
        return;
    }
    // Reached only after a successful start, so the signalling never hears of a recording that did
    // not begin.
    m_bRecording = true;
    ForbiddenScreenShot();
    CZelSignalHelper::GetInstance()->UpdateRecordStatus(true);
}

// A refusal only shows its text for three seconds. An agreement also marks the local microphone as
// open and brings the views in line.
void MeetingRoomDialog::OnSpeechInMeet(uintptr_t wParam, uintptr_t lParam)
{
    auto* record = reinterpret_cast<stMsgContent*>(wParam);
    const bool bRefused = lParam != 0;
    if (!record) {
        qWarning() << "[APP]MeetingRoomDialog::OnSpeechInMeet without its record, ignored";
        return;
    }
    const int iRole = GetMeetingRoleByMeetingUserInfo(record->customer);
    qInfo() << "[APP]MeetingRoomDialog::OnSpeechInMeet, refused:" << bRefused << ", role:" << iRole;

    const QString text = ApplicationAnswerText(WM_SPEECH_IN_MEETING_ANSWER, iRole, bRefused);
    QGlobalData& hub = QGlobalData::Instance();
    if (bRefused) {
        Toast::showTip(text, nullptr, QString::fromLatin1(kTipIcon), kToastMs);
    } else {
        devicePopupSweep();
        roomToast(text, this);
        if (CVideoCtrl* local = hub.GetLocalVideoCtrlPtr()) {
            // Set before the three updates, which are handed this same record and would otherwise
            // be given the old state.
            local->SetOpenMic(true);
            UpdateUIPart(UIPart_LocalMic, local);
            UpdateUIPart(UIPart_AttendeeList, local);
            UpdateUIPart(UIPart_TileMute, local);
        }
    }
    // Sent after a refusal as well as after an agreement, since either one answers the
    // application.
    emit hub.sigApplySpeechVisible();
}

void MeetingRoomDialog::OnSingalModifyMeetingPwd(const CCustomerInfo& first, std::string strPwd)
{
    // The password is a secret: only whether there is one.
    qInfo() << "[APP]MeetingRoomDialog::OnSingalModifyMeetingPwd, user:"
            << QString::fromStdString(RoomRoles::userOf(first)) << ", set:" << !strPwd.empty();
    // Only the notice depends on finding the operator's record; the new password is stored and
    // passed on in any case.
    if (const CVideoCtrl* op = RoomRoles::remoteRecordOf(first)) {
        // The role word fills %1. Whether the text says changed or set depends on what the
        // signalling helper reports about the meeting having a password, not on strPwd.
        const QString word = RoomRoles::roleWord(op->GetRole());
        const QString text = CZelSignalHelper::GetInstance()->IsMeetingHasPwd() ? tr("%1修改了入会密码")
                                                                                 : tr("%1设置了入会密码");
        roomToast(text.arg(word), this);
    }
    const QString qstrPwd = QString::fromUtf8(strPwd.data(), int(strPwd.size()));
    // The stored password and the invitation get the same text. The settings dialog is refreshed
    // after that, and only if it has been built.
    CGlobal::Instance().m_qstrMeetingPwd = qstrPwd;
    refreshInvation(qstrPwd);
    if (MeetingMoreSettingsBasicSettingDlg* settings = m_basicSettingDlg.built())
        settings->refreshPassWord();
}

void MeetingRoomDialog::OnSingalDeleteMeetingPwd(const CCustomerInfo& first)
{
    qInfo() << "[APP]MeetingRoomDialog::OnSingalDeleteMeetingPwd, user:"
            << QString::fromStdString(RoomRoles::userOf(first));
    // The settings follow whoever removed it; only a known operator is named.
    if (MeetingMoreSettingsBasicSettingDlg* settings = m_basicSettingDlg.built())
        settings->refreshPassWord();
    if (const CVideoCtrl* op = RoomRoles::remoteRecordOf(first))
        roomToast(tr("%1取消入会密码").arg(RoomRoles::roleWord(op->GetRole())), this);
    CGlobal::Instance().m_qstrMeetingPwd.clear();
    // An empty text stands for no password, matching the value just cleared.
    refreshInvation(QString());
}

// The local share is closed first, whoever ended the meeting. The room is then left only with a
// known operator or during a group discussion; in any other case the handler stops after closing
// the share.
void MeetingRoomDialog::OnOverMeetingBroadcast(const CCustomerInfo& first)
{
    qInfo() << "[APP]MeetingRoomDialog::OnOverMeetingBroadcast, user:"
            << QString::fromStdString(RoomRoles::userOf(first));
    share_AdminCloseMyShare(nullptr, 0);
    if (const CVideoCtrl* op = RoomRoles::remoteRecordOf(first)) {
        const QString word = op->GetRole() == kRoleHost ? tr("主持人") : tr("管理员");
        // The name goes into the sentence first, then role and sentence are joined in one pass, so
        // a nickname containing %1 is not replaced again. Host "Li" gives "主持人 Li 结束当前会议".
        m_qstrExitMsg = QStringLiteral("%1%2").arg(word, tr(" %1 结束当前会议").arg(op->GetNickName()));
    } else if (CZelSignalHelper::GetInstance()->IsInGroupDiscussion()) {
        m_qstrExitMsg = tr("主持人结束当前会议");
    } else {
        return;
    }
    qInfo() << "[APP]OnOverMeetingBroadcast on_ExitMeeting";
    on_ExitMeeting(MEETING_END_HOST_ENDED);
}

// Leaves without conditions; the parameter is only logged. The exit text is set before
// on_ExitMeeting, as in the handler above.
void MeetingRoomDialog::OnSingalOwnerForceClose(int iParam)
{
    qInfo() << "[APP]MeetingRoomDialog::OnSingalOwnerForceClose" << iParam;
    m_qstrExitMsg = tr("会议发起人结束会议");
    share_AdminCloseMyShare(nullptr, 0);
    qInfo() << "[APP]OnSingalOwnerForceClose on_ExitMeeting";
    on_ExitMeeting(MEETING_END_INITIATOR_CLOSED);
}

// True as soon as one record, the local one or one in the video map, has m_bAllLook set. Map
// entries without a record are passed over.
bool MeetingRoomDialog::IsInFocusOnly() const
{
    QGlobalData& hub = QGlobalData::Instance();
    if (const CVideoCtrl* local = hub.GetLocalVideoCtrlPtr(); local && local->m_bAllLook)
        return true;
    for (const auto& entry : hub.GetUserVideoMap())
        if (entry.second && entry.second->m_bAllLook)
            return true;
    return false;
}
