// The one place where the room switches the local microphone, camera and
// speaker, and where a host's click on another attendee's microphone or
// camera becomes a request to the service.
#include "MeetingRoom/MeetingRoomDialog.h"

#include "Common/RtcHelper.h"
#include "Common/Toast.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "Dialog/QDlgMessageBox.h"
#include "MeetingRoom/CVideoCtrl.h"
#include "MeetingRoom/MeetingRoomDialogForm.h"
#include "MeetingRoom/MeetingRoomMinDialog.h"
#include "MeetingRoom/RTCRenderCallback.h"
#include "MeetingRoom/ResizeableWindowWidget.h"
#include "MeetingRoom/ToolBarMoreWidget.h"
#include "MeetingRoom/ToolBarWidget.h"
#include "QGlobalData.h"
#include "QGlobalDataSignals.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QPointer>

namespace {

const char* trueFalse(bool b) { return b ? "true" : "false"; }

// A missing device list counts the same as an empty one, so a caller gets one answer for both: no
// microphone.
bool micPresent()
{
    IZelDeviceCollection* mics = RtcHelper::instance()->GetMicDevicesList();
    return mics && mics->GetCount() > 0;
}
} // namespace

// Runs when the microphone, camera or speaker is switched. The button is unchecked together with
// hiding its menu, so it cannot stay pressed over a menu that is gone.
void MeetingRoomDialog::devicePopupSweep()
{
    if (m_pToolBarMore && m_pToolBarMore->isVisible()) {
        m_pToolBarMore->hide();
        ui->toolbarWidget->UncheckMore();
    }
    ui->widgetAttendee->hidePopup();
}

// A hub signal carries a record address: only a record the hub still holds is used.
CVideoCtrl* MeetingRoomDialog::liveRecord(CVideoCtrl* pVideoCtrl, const char* pszWhere)
{
    QGlobalData& hub = QGlobalData::Instance();
    // The deleted check comes before the first read through the pointer: GetUserID below would
    // otherwise read a record that is already freed.
    if (!pVideoCtrl || hub.IsVideoCtrlHadDelete(pVideoCtrl)) {
        qWarning() << "[APP]" << pszWhere << "without a live attendee record, ignored";
        return nullptr;
    }
    // The local user's record is accepted before the map is searched, so it passes whether or not
    // the map holds it.
    if (pVideoCtrl == hub.GetLocalVideoCtrlPtr())
        return pVideoCtrl;
    const auto map = hub.GetUserVideoMapPtr();
    const auto it = map->find(pVideoCtrl->GetUserID());
    // The id alone is not enough. If the same user id now maps to a newer record, the lookup
    // succeeds but the pointers differ, and the old address is refused.
    if (it == map->end() || it->second != pVideoCtrl) {
        qWarning() << "[APP]" << pszWhere << "for an attendee the hub does not hold, ignored";
        return nullptr;
    }
    return pVideoCtrl;
}

// With bNeedRequest false the permission question is skipped and the state is applied directly.
// With it true, an opening that the meeting forbids ends in an application to speak and leaves the
// local record as it was.
void MeetingRoomDialog::slotToolbarClickMic(bool bOpenMic, bool bNeedRequest)
{
    qInfo() << "[APP]slotToolbarClickMic bOpenMic:" << trueFalse(bOpenMic) << "bNeedRequest:" << trueFalse(bNeedRequest);
    m_pMinDialog->setMicrophone(bOpenMic);
    devicePopupSweep();
    QGlobalData& hub = QGlobalData::Instance();
    if (bOpenMic && bNeedRequest && hub.IsNeedRequestpermissionSpeech()) {
        RtcHelper::instance()->StopLocalAudio();
        QDlgMessageBox* box = QDlgMessageBox::GetInstance(this, true);
        box->setUIStyle(true);
        box->CustomizeDialog(tr("当前会议不允许自主解除静音，是否申请发言？"), tr("申请"), tr("取消"), MsgDlgBox_ApplySpeak,
                             tr("提示"));
        // Takes back the opened state given to the small window at the top, since the microphone
        // stays closed while the user decides.
        m_pMinDialog->setMicrophone(false);
        return;
    }
    CVideoCtrl* local = hub.GetLocalVideoCtrlPtr();
    if (!local) {
        qWarning() << "[APP]slotToolbarClickMic without a local attendee, ignored";
        return;
    }
    // The record changes first because the three UI updates are handed this same record.
    local->SetOpenMic(bOpenMic);
    UpdateUIPart(UIPart_LocalMic, local);
    UpdateUIPart(UIPart_AttendeeList, local);
    UpdateUIPart(UIPart_TileMute, local);
    if (!bOpenMic)
        emit QGlobalDataSignals::Instance().sigApplySpeechVisible();
}

// The permission gate in front of OpenCloseCamera. Closing, opening during the join, and roles 1
// and 2 pass without being asked; everyone else needs the signalling's consent to open.
void MeetingRoomDialog::on_ClickCamera(bool bOpen, bool bForJoinMeeting)
{
    qInfo() << "[APP]on_ClickCamera bOpen:" << bOpen << "bForJoinMeeting:" << bForJoinMeeting;
    m_pMinDialog->setCamera(bOpen);
    CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    // Without a local record the role counts as 3, so an opening goes through the permission check
    // instead of around it.
    const int iRole = local ? local->GetRole() : 3;
    if (bOpen && !bForJoinMeeting && iRole != 1 && iRole != 2 &&
        !CZelSignalHelper::GetInstance()->IsAllowOpenLocalCamera()) {
        // The prompt does not block: the function returns with the camera untouched. The lambda
        // captures nothing, so a late answer does not depend on this dialog, and answer 1 only
        // sends the request.
        DlgLumoMsgBox::ShowDlgNonblockTip(
            tr("提示"), tr("当前会议不允许自主打开摄像头，是否申请打开？"),
            [](int iResult, void*) {
                if (iResult == 1)
                    CZelSignalHelper::GetInstance()->RequestpermissionOpenComera();
            },
            true, tr("申请"), tr("取消"));
        return;
    }
    devicePopupSweep();
    OpenCloseCamera(bOpen);
}

void MeetingRoomDialog::OpenCloseCamera(bool bOpen)
{
    CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    if (!local) {
        qWarning() << "[APP]OpenCloseCamera without a local attendee, ignored";
        return;
    }
    CZelRTCHelper* rtc = RtcHelper::instance();
    // The same flag goes to the preview's start and stop calls. Identity 0 gives false, any other
    // identity true.
    const bool bPublish = local->GetIdentity() != 0;
    if (bOpen) {
        // Asked again at each opening and stored in the record, so a camera plugged in or pulled
        // out since the last click is taken into account.
        const bool bHasCamera = rtc->HasCamera();
        local->SetHasCamera(bHasCamera);
        if (!bHasCamera) {
            // Without a camera nothing opens: record and toolbar stay closed.
            qWarning() << "[APP]OpenCloseCamera: no camera, stays closed";
            local->SetOpenCamera(false);
            roomToast(tr("未检测到可用摄像头，请插入设备后重试"), nullptr);
            UpdateUIPart(UIPart_LocalCamera, local);
            UpdateUIPart(UIPart_AttendeeList, local);
            return;
        }
        rtc->StartLocalPreviewEx(CRTCRenderCallback::GetInstPtr(), bPublish, true);
        local->SetOpenCamera(true);
        rtc->StartPublishVideoStream();
    } else {
        rtc->StopLocalPreviewEx(bPublish);
        local->SetOpenCamera(false);
        local->SetVideoCallback(local->GetVideoCallback());
    }
    UpdateUIPart(UIPart_LocalCamera, local);
    UpdateUIPart(UIPart_AttendeeList, local);
}

// The toolbar button follows the requested state, as neither speaker call is asked for a result. A
// missing local record only skips the last UI update; the speaker is switched all the same.
void MeetingRoomDialog::slotToolbarClickSpeakerBtn(bool bOpen)
{
    qInfo() << "[APP]MeetingRoomDialog::slotToolbarClickSpeakerBtn bOpenSpeak:" << bOpen;
    devicePopupSweep();
    CZelRTCHelper* rtc = RtcHelper::instance();
    if (bOpen)
        rtc->StartLocalSpeaker();
    else
        rtc->StopLocalSpeaker();
    ui->toolbarWidget->OpenLocalSpeaker(bOpen);
    if (CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr())
        UpdateUIPart(UIPart_LocalMic, local);
}

// The user's own row takes the toolbar's path. Another attendee's row works only for an admin or
// host, and there muting is sent as an order while opening is only an invitation.
void MeetingRoomDialog::slotClickAttendeeMic(CVideoCtrl* pVideoCtrl, bool bOpenMic)
{
    CVideoCtrl* target = liveRecord(pVideoCtrl, "slotClickAttendeeMic");
    if (!target)
        return;
    qInfo() << "[APP]slotClickAttendeeMic userName:" << target->GetNickName()
            << ",userID:" << QString::fromStdString(target->GetUserID()) << ",bOpenMic:" << bOpenMic;
    CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    // liveRecord never gives null past the check above, so a match also proves that local is set
    // and may be used below.
    if (target == local) {
        if (!micPresent()) {
            roomToast(tr("未检测到可用麦克风，请插入设备后重试"), nullptr);
            return;
        }
        slotToolbarClickMic(bOpenMic, true);
        // Only a state reached is reported: an application to speak changes nothing.
        if (local->IsOpenMic() == bOpenMic)
            roomToast(bOpenMic ? tr("麦克风已打开") : tr("麦克风已关闭"), this);
        return;
    }
    if (!local || !local->IsAdminOrHost())
        return;
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    if (!bOpenMic) {
        signal->MuteCustomer(*target->GetCustomerInfo(), true);
        return;
    }
    // Only a result of 0 is announced as sent; with any other value the click ends without a
    // toast.
    if (signal->InviteSpeak(*target->GetCustomerInfo()) == 0)
        roomToast(tr("已发出邀请发言请求"), nullptr);
}

void MeetingRoomDialog::slotClickAttendeeCamera(CVideoCtrl* pVideoCtrl, bool bOpenCamera)
{
    CVideoCtrl* target = liveRecord(pVideoCtrl, "slotClickAttendeeCamera");
    if (!target)
        return;
    qInfo() << "[APP]slotClickAttendeeCamera userName:" << target->GetNickName()
            << ",userID:" << QString::fromStdString(target->GetUserID()) << ",bOpenCamera:" << bOpenCamera;
    CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    if (target == local) {
        // False means this is no join, so the permission check applies. Asked to open without a
        // camera, the record stays at false, which differs from true, and no toast claims that the
        // camera is open.
        on_ClickCamera(bOpenCamera, false);
        // Only a state reached is reported: a camera prompt changes nothing.
        if (local->IsOpenCamera() == bOpenCamera)
            roomToast(bOpenCamera ? tr("摄像头已打开") : tr("摄像头已关闭"), this);
        return;
    }
    if (!local || !local->IsAdminOrHost())
        return;
    // The last argument means close, so the wish is inverted: a click to open passes false, a
    // click to close passes true.
    CZelSignalHelper::GetInstance()->CloseCustomerCamera(*target->GetCustomerInfo(), !bOpenCamera);
    if (!target->IsOpenCamera())
        roomToast(tr("已发送打开摄像头请求"), nullptr);
}
