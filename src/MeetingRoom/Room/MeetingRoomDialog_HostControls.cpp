// What the room does when a host or administrator acts on the meeting's
// microphones and cameras: asks the local user or tells him, opens or closes
// the local devices, and keeps the meeting's self-service flags in step.
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "Dialog/DlgLumoMsgBox.h"
#include "Dialog/QDlgMessageBox.h"
#include "MeetingRoom/Attendees/AttendeeWidget.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsBasicSettingDlg.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Room/RoomRoleTexts.h"

#include <QDebug>

using namespace RoomRoles;

namespace {

// OnOpenAllUserMic gives its box this tag, where the other requests in these handlers pass a
// lambda for the answer.
constexpr int kTagOpenMicRequest = MsgDlgBox_HostOpenMic;

// A missing local record counts as a closed microphone, so OnSignalForceOpenMic and
// OnOpenAllUserMic go ahead in that case.
bool localMicOpen()
{
    const CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    return local && local->IsOpenMic();
}

// A missing local record counts as a closed camera: OnSignalCloseAllCamera then does nothing,
// while OnSignalOpenAllCamera still asks.
bool localCameraOpen()
{
    const CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    return local && local->IsOpenCamera();
}

} // namespace

// Here first is the operator and second the attendee whose microphone is meant. When that is the
// local user, opening needs his consent and closing happens at once. For anybody else only his
// list row and the mute mark on his tile are refreshed, whichever way bOpen points.
void MeetingRoomDialog::OnOpenUserMicBroadcast(const CCustomerInfo& first, CCustomerInfo second, bool bOpen)
{
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    if (signal->IsTargetCustomer(second)) {
        const QString qstrPrefix = operatorPrefix(recordOf(first));
        if (bOpen) {
            // The box does not block, so this method has returned long before the user answers.
            // The lambda therefore holds its own copy of the callable.
            auto answer = answerOpenMicRequest(first);
            DlgLumoMsgBox::ShowLumoNonblockMsgBox(
                tr("提示"), qstrPrefix + tr("请求打开您的麦克风"),
                [answer](int iType, void* pData) {
                    qInfo() << "[APP]OnOpenUserMicBroadcast iType:" << iType;
                    answer(iType, pData);
                },
                this, true, tr("同意"), tr("不同意"));
            return;
        }
        roomToast(qstrPrefix + tr("关闭您的麦克风 "), this);
        if (CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr())
            local->SetOpenMic(false);
        slotToolbarClickMic(false, true);
        return;
    }
    if (CVideoCtrl* record = recordOf(second)) {
        UpdateUIPart(UIPart_AttendeeList, record);
        UpdateUIPart(UIPart_TileMute, record);
    } else {
        qInfo() << "[APP]OnOpenUserMicBroadcast for a user the room does not show:" << userOf(second).c_str();
    }
}

// Works like the microphone broadcast for the local user, asking before opening and closing at
// once, but a message aimed at another attendee refreshes nothing here.
void MeetingRoomDialog::OnOpenUserCameraBroadcast(const CCustomerInfo& first, CCustomerInfo second, bool bOpen)
{
    if (!CZelSignalHelper::GetInstance()->IsTargetCustomer(second))
        return;
    const QString qstrPrefix = operatorPrefix(recordOf(first));
    if (bOpen) {
        auto answer = answerOpenCameraRequest(first);
        DlgLumoMsgBox::ShowLumoNonblockMsgBox(
            tr("提示"), qstrPrefix + tr("请求打开您的摄像头"),
            [answer](int iType, void* pData) {
                qInfo() << "[APP]OnOpenUserCameraBroadcast iType:" << iType;
                answer(iType, pData);
            },
            this, true, tr("同意"), tr("不同意"));
        return;
    }
    roomToast(qstrPrefix + tr("关闭您的摄像头 "), this);
    if (CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr())
        local->SetOpenCamera(false);
    OpenCloseCamera(false);
    // Reached only after a forced close; the request to open has already returned above without
    // touching this flag.
    CGlobal::Instance().SetCurKeepCameraOff(true);
}

// Opens the microphone without asking, unlike OnOpenUserMicBroadcast. A signal for another
// attendee, or one that finds the microphone already open, ends without a toast.
void MeetingRoomDialog::OnSignalForceOpenMic(stMsgContent* pRecord)
{
    if (!CZelSignalHelper::GetInstance()->IsTargetCustomer(pRecord->target) || localMicOpen())
        return;
    roomToast(tr("主持人打开您的麦克风"), this);
    slotToolbarClickMic(true, false);
}

void MeetingRoomDialog::OnSignalForceOpenCamera(stMsgContent* pRecord)
{
    if (!CZelSignalHelper::GetInstance()->IsTargetCustomer(pRecord->target) || localCameraOpen())
        return;
    roomToast(tr("主持人打开您的摄像头"), this);
    devicePopupSweep();
    OpenCloseCamera(true);
}

// The two join-mute settings are stored before any check, so they hold even when the method
// returns early for a host or for an operator without a record. Closing the local microphone comes
// after that.
void MeetingRoomDialog::OnCloseAllUserMic(const CCustomerInfo& first)
{
    // Hosts and administrators join muted too; they are not muted now.
    CGlobal::Instance().m_iMeetingJoinMute = 1;
    CZelSignalHelper::GetInstance()->SetQuietModeIndex(1);
    CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    // Roles 1 and 2, host and administrator, stop here with their microphones untouched; role 3,
    // an ordinary attendee, goes on. Without a local record the method also goes on and just skips
    // the record's update at the end.
    if (local && local->GetRole() < 3)
        return;
    CVideoCtrl* operatorRecord = remoteRecordOf(first);
    if (!operatorRecord) {
        qInfo() << "[APP]OnCloseAllUserMic from a user the room does not show:" << userOf(first).c_str();
        return;
    }
    // Role 1 or lower is announced as the host; higher numbers take their word from roleWord.
    roomToast((operatorRecord->GetRole() <= 1 ? tr("主持人") : roleWord(operatorRecord->GetRole()))
                  + tr("将全体静音"),
              this);
    slotToolbarClickMic(false, true);
    if (local) {
        local->SetOpenMic(false);
        UpdateUIPart(UIPart_AttendeeList, local);
    }
}

// A request to everybody, so the microphone is not opened here. Users whose microphone is already
// open are not asked.
void MeetingRoomDialog::OnOpenAllUserMic(const CCustomerInfo& first)
{
    CVideoCtrl* operatorRecord = remoteRecordOf(first);
    if (!operatorRecord || localMicOpen())
        return;
    // Created only while the shared pointer is empty and reused otherwise, so repeated requests
    // change one box instead of stacking several.
    if (!QDlgMessageBox::s_pInst3) {
        QDlgMessageBox::s_pInst3 = new QDlgMessageBox(nullptr);
        QDlgMessageBox::s_pInst3->m_pParentWgt = nullptr;
        QDlgMessageBox::s_pInst3->setUIStyle(true);
    }
    QDlgMessageBox::s_pInst3->CustomizeDialog(roleWord(operatorRecord->GetRole()) + tr("请求打开您的麦克风"), tr("同意"),
                                              tr("不同意"), kTagOpenMicRequest, tr("提示"));
}

// Closing needs no consent. The guard keeps the toast from users whose camera is already off.
void MeetingRoomDialog::OnSignalCloseAllCamera()
{
    if (!localCameraOpen())
        return;
    roomToast(tr("主持人关闭了您的摄像头"), this);
    on_ClickCamera(false, false);
}

// The camera stays closed for now: the user's choice reaches the callable from
// answerOpenAllCamera, which the lambda keeps because the box does not block.
void MeetingRoomDialog::OnSignalOpenAllCamera()
{
    if (localCameraOpen())
        return;
    auto answer = answerOpenAllCamera();
    DlgLumoMsgBox::ShowLumoNonblockMsgBox(
        tr("提示"), tr("主持人请求打开您的摄像头"),
        [answer](int iType, void* pData) {
            qInfo() << "[APP]OnSignalOpenAllCamera iType:" << iType;
            answer(iType, pData);
        },
        this, true, tr("同意"), tr("不同意"));
}

namespace {

// 2094 / 2095: the self-unmute permission changed.
void audioMuteChanged(MeetingRoomDialog* room, AttendeeWidget* a, AttendeeWidget* b, const CCustomerInfo& first,
                      bool bAllowed)
{
    CVideoCtrl* operatorRecord = recordOf(first);
    if (!operatorRecord) {
        qInfo() << "[APP]self-unmute change from a user the room does not show:" << userOf(first).c_str();
        return;
    }
    QGlobalData& hub = QGlobalData::Instance();
    CVideoCtrl* local = hub.GetLocalVideoCtrlPtr();
    // Refreshed before the operator check below, so the operator's own settings dialog follows the
    // change too. The attendee widgets, the toast and the signal are for the other users.
    if (MeetingMoreSettingsBasicSettingDlg* settings = room->builtBasicSettings())
        settings->refreshRemoveAudioMute();
    if (operatorRecord == local)
        return;
    const int iIdentity = local ? local->GetIdentity() : 0;
    a->setAllowMute(bAllowed, iIdentity);
    b->setAllowMute(bAllowed, iIdentity);
    const QString qstrText = bAllowed ? tr("%1 %2 打开了允许参会者自己解除静音")
                                      : tr("%1 %2 关闭了允许参会者自己解除静音");
    roomToast(qstrText.arg(roleWord(operatorRecord->GetRole()), operatorRecord->GetNickName()), room);
    // Emitted last, when both attendee widgets already hold the new permission.
    emit hub.sigApplySpeechVisible();
}

} // namespace

void MeetingRoomDialog::OnSingalCloseMeetingAudioMute(const CCustomerInfo& first)
{
    audioMuteChanged(this, m_pAttendeeWidget, m_pMuteAttendeeWidget, first, false);
}

void MeetingRoomDialog::OnSingalOpenMeetingAudioMute(const CCustomerInfo& first)
{
    audioMuteChanged(this, m_pAttendeeWidget, m_pMuteAttendeeWidget, first, true);
}

namespace {

// The settings dialog, if built, is refreshed first, whoever the operator is. The toast needs
// more: a local record with a non-zero identity and a record for the operator.
void allowCameraChanged(MeetingRoomDialog* room, const CCustomerInfo& first, bool bAllowed)
{
    if (MeetingMoreSettingsBasicSettingDlg* settings = room->builtBasicSettings())
        settings->refreshAllowOpenCamera();
    const CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    CVideoCtrl* operatorRecord = recordOf(first);
    if (!local || local->GetIdentity() == 0 || !operatorRecord)
        return;
    const int iRole = operatorRecord->GetRole();
    // Only roles 1 and 2 get a word in front of the nickname; for any other role the toast starts
    // with the nickname itself.
    const QString qstrWord = iRole == 1 ? QStringLiteral("主持人") : iRole == 2 ? QStringLiteral("管理员") : QString();
    roomToast(qstrWord + operatorRecord->GetNickName()
                  + (bAllowed ? tr("打开了允许参会者开启摄像头") : tr("关闭了允许参会者开启摄像头")),
              room);
}

} // namespace

void MeetingRoomDialog::OnSignalCloseAllowUserCamera(stMsgContent* pRecord)
{
    allowCameraChanged(this, pRecord->customer, false);
}

void MeetingRoomDialog::OnSignalOpenAllowUserCamera(stMsgContent* pRecord)
{
    allowCameraChanged(this, pRecord->customer, true);
}

// Only another user's change refreshes the settings, and only if that dialog has been built;
// otherwise there is nothing to bring up to date.
void MeetingRoomDialog::OnSingalCloseMeetingTips(const CCustomerInfo& first)
{
    CVideoCtrl* operatorRecord = recordOf(first);
    if (!operatorRecord || operatorRecord == QGlobalData::Instance().GetLocalVideoCtrlPtr())
        return;
    if (MeetingMoreSettingsBasicSettingDlg* settings = m_basicSettingDlg.built())
        settings->refreshMeetTips();
}

void MeetingRoomDialog::OnSingalOpenMeetingTips(const CCustomerInfo& first)
{
    qInfo() << "[APP]MeetingRoomDialog::OnSingalOpenMeetingTips, user:" << userOf(first).c_str();
    // Another host's choice of receivers shows in the settings as 2098's does.
    CVideoCtrl* operatorRecord = recordOf(first);
    MeetingMoreSettingsBasicSettingDlg* settings = m_basicSettingDlg.built();
    if (operatorRecord && operatorRecord != QGlobalData::Instance().GetLocalVideoCtrlPtr() && settings)
        settings->refreshMeetTips();
}

namespace {

// Common path of the three join-mute messages. The mode kept in m_iMeetingJoinMute is 0 for off, 1
// for muting everyone who joins and 2 for muting once there are more than six participants. A
// message from an operator without a remote record changes nothing, the stored mode included.
void joinMuteChanged(MeetingRoomDialog* room, const CCustomerInfo& first, const char* pszText, int iMode)
{
    CVideoCtrl* operatorRecord = remoteRecordOf(first);
    if (!operatorRecord)
        return;
    if (MeetingMoreSettingsBasicSettingDlg* settings = room->builtBasicSettings())
        settings->refreshQuietMode();
    // The text is looked up for translation at run time, so callers must pass the exact source
    // string with its %1, which the operator's role word then fills.
    roomToast(tr(pszText).arg(roleWord(operatorRecord->GetRole())), room);
    CGlobal::Instance().m_iMeetingJoinMute = iMode;
}

} // namespace

void MeetingRoomDialog::OnSingalCloseMeetingMute(const CCustomerInfo& first)
{
    joinMuteChanged(this, first, "%1关闭了加入会议时静音", 0);
}

void MeetingRoomDialog::OnSingalOpenMeetingMute(const CCustomerInfo& first)
{
    joinMuteChanged(this, first, "%1打开了加入会议时静音", 1);
}

void MeetingRoomDialog::OnSingalOver6ParticipantsMeetingMute(const CCustomerInfo& first)
{
    joinMuteChanged(this, first, "%1打开了超过6人后自动静音", 2);
}
