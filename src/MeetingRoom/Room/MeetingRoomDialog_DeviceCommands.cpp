// The one place where the room switches the local microphone, camera and
// speaker (the user's wishes from the toolbar and the minimised window, the
// rule of the local media state, the library, then the state every view
// shows), and where a host's click on another attendee's microphone or
// camera becomes a request to the service.
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "Common/RtcHelper.h"
#include "Common/Toast.h"
#include "Common/mycontact.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "Dialog/QDlgMessageBox.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Shell/MeetingRoomMinDialog.h"
#include "MeetingRoom/Video/RTCRenderCallback.h"
#include "MeetingRoom/Shell/ResizeableWindowWidget.h"
#include "MeetingRoom/Session/MeetingSession.h"
#include "MeetingRoom/Toolbar/ToolBarMoreWidget.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "QGlobalData.h"
#include "QGlobalDataSignals.h"
#include "QGlobalFunc.h"
#include "ZelMeetingDLL.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>

namespace {

const char* trueFalse(bool b) { return b ? "true" : "false"; }

// A missing list and an empty one both count as no device. The lists are fetched again at each
// check, so a device plugged in after a failed click is found by the next one.
bool listed(IZelDeviceCollection* list) { return list && list->GetCount() > 0; }
bool micPresent() { return listed(RtcHelper::instance()->GetMicDevicesList()); }
bool speakerPresent() { return listed(RtcHelper::instance()->GetSpeakerDevicesList()); }
bool cameraPresent() { return listed(RtcHelper::instance()->GetCameraDevicesList()); }

// Without a local attendee a null record would compare as local, so callers check the record for
// null first, as both contact handlers do.
bool isLocalRecord(const CVideoCtrl* record) { return record == QGlobalData::Instance().GetLocalVideoCtrlPtr(); }

// The record of the attendee a contact names, the local one included.
CVideoCtrl* contactRecord(const EnterpriseContact* pContact, const char* pszWhat)
{
    if (!pContact)
        return nullptr;
    qInfo().noquote() << "[APP]" + pContact->name + QLatin1String(pszWhat);
    QGlobalData& hub = QGlobalData::Instance();
    const std::string userId = pContact->userId.toStdString();
    CVideoCtrl* local = hub.GetLocalVideoCtrlPtr();
    // The local record is compared first and the hub is searched by user ID only for others. The
    // result can be null, which the callers take as nothing to do.
    return local && local->GetUserID() == userId ? local : hub.GetVideoCtrPtrByUserID(userId);
}
} // namespace

// Run by each local device switch that goes ahead, so no menu stays open over the changed state.
// The more button is unchecked only if its menu was really open.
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
    // This test has to come first: the checks below read the user ID from the record, which must
    // not be touched if the hub has already deleted it.
    if (!pVideoCtrl || hub.IsVideoCtrlHadDelete(pVideoCtrl)) {
        qWarning() << "[APP]" << pszWhere << "without a live attendee record, ignored";
        return nullptr;
    }
    if (pVideoCtrl == hub.GetLocalVideoCtrlPtr())
        return pVideoCtrl;
    const auto map = hub.GetUserVideoMapPtr();
    const auto it = map->find(pVideoCtrl->GetUserID());
    // The ID alone is not enough. If an attendee left and came back, the map may hold a new record
    // B under the same ID while the signal still carries the old A; comparing the addresses
    // refuses A.
    if (it == map->end() || it->second != pVideoCtrl) {
        qWarning() << "[APP]" << pszWhere << "for an attendee the hub does not hold, ignored";
        return nullptr;
    }
    return pVideoCtrl;
}

// Keeps the user's wish until the platform has answered and then goes on with the continue method,
// not the request method, so the permission is not asked for a second time.
void MeetingRoomDialog::askDeviceAccess(bool bCamera, bool bOpen)
{
    // The platform answers on a thread of its own: the answer is queued to
    // the main thread and dropped with the room.
    QPointer<MeetingRoomDialog> self(this);
    auto onAnswer = [self, bCamera, bOpen](bool bGranted) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, bCamera, bOpen, bGranted] {
                // Tested here and not in the callback, because this part runs on the main thread,
                // where the room is also deleted. It therefore cannot vanish between the test and
                // the call. Posting to the application object keeps the call valid without a room.
                if (!self) {
                    qInfo() << "[APP]device access answer after the room was gone, dropped";
                    return;
                }
                if (!bGranted) {
                    qInfo() << "[APP]device access refused, bCamera:" << bCamera;
                    return;
                }
                bCamera ? self->continueLocalCamera(bOpen) : self->continueLocalMic(bOpen);
            },
            Qt::QueuedConnection);
    };
    if (bCamera)
        PlatformOperateMac::Get()->GetCameraAccess(onAnswer);
    else
        PlatformOperateMac::Get()->GetMicAccess(onAnswer);
}

// Permission comes first, then the device check in continueLocalMic, so the device is also checked
// after a late answer from the platform. The permission is asked for closing as well as for
// opening.
void MeetingRoomDialog::requestLocalMic(bool bOpen)
{
    if (!CGlobal::Instance().CanOpenMic()) {
        qInfo() << "[APP]没有打开麦克风权限";
        askDeviceAccess(false, bOpen);
        return;
    }
    continueLocalMic(bOpen);
}

void MeetingRoomDialog::continueLocalMic(bool bOpen)
{
    if (!micPresent()) {
        roomToast(tr("未检测到可用麦克风，请插入设备后重试"));
        return;
    }
    qInfo() << (bOpen ? "unMute................................................."
                      : "Mute.................................................");
    QGlobalFunc::InitCfgDevMic(bOpen);
    // An application to speak changes nothing yet: no toast.
    if (switchLocalMic(bOpen, true))
        roomToast(m_pSession->localMedia()->microphone() ? tr("麦克风已打开") : tr("麦克风已关闭"));
}

// The device check comes before the permission here, the reverse of the microphone: without a
// camera the user is not troubled with a permission prompt. OpenCloseCamera looks for the camera
// once more before it opens.
void MeetingRoomDialog::requestLocalCamera(bool bOpen)
{
    if (!cameraPresent()) {
        roomToast(tr("未检测到可用摄像头，请插入设备后重试"));
        return;
    }
    if (!CGlobal::Instance().CanOpenCamera()) {
        qInfo() << "[APP]没有打开摄像头权限";
        askDeviceAccess(true, bOpen);
        return;
    }
    continueLocalCamera(bOpen);
}

// Passes false for bForJoinMeeting, so the meeting's rule on opening a camera applies to this
// wish.
void MeetingRoomDialog::continueLocalCamera(bool bOpen)
{
    // A wish that became a prompt to ask the host changes nothing yet: no toast.
    if (switchLocalCamera(bOpen, false))
        roomToast(m_pSession->localMedia()->camera() ? tr("摄像头已打开") : tr("摄像头已关闭"));
}

void MeetingRoomDialog::requestLocalSpeaker(bool bOpen)
{
    if (!speakerPresent()) {
        roomToast(tr("未检测到可用扬声器，请插入设备后重试"));
        return;
    }
    slotToolbarClickSpeakerBtn(bOpen);
    // The text follows the state the session holds after the switch, not the wish.
    roomToast(m_pSession->localMedia()->speaker() ? tr("扬声器已打开") : tr("扬声器已关闭"));
}

void MeetingRoomDialog::slotToolbarClickMic(bool bOpenMic, bool bNeedRequest) { switchLocalMic(bOpenMic, bNeedRequest); }

// Returns true when the switch was carried out, false when it became an application to speak or
// there is no local attendee; callers show their toast only on true. Only opening with
// bNeedRequest can end in an application. Closing skips that test and goes straight to the record.
bool MeetingRoomDialog::switchLocalMic(bool bOpenMic, bool bNeedRequest)
{
    qInfo() << "[APP]slotToolbarClickMic bOpenMic:" << trueFalse(bOpenMic) << "bNeedRequest:" << trueFalse(bNeedRequest);
    devicePopupSweep();
    if (bOpenMic && bNeedRequest &&
        m_pSession->localMedia()->requestMicrophone() == LocalMedia::Access::MustApply) {
        RtcHelper::instance()->StopLocalAudio();
        // The answer is not evaluated here: the box carries MsgDlgBox_ApplySpeak to identify it.
        // Nothing was switched, hence false.
        QDlgMessageBox* box = QDlgMessageBox::GetInstance(this, true);
        box->setUIStyle(true);
        box->CustomizeDialog(tr("当前会议不允许自主解除静音，是否申请发言？"), tr("申请"), tr("取消"), MsgDlgBox_ApplySpeak,
                             tr("提示"));
        return false;
    }
    CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    if (!local) {
        qWarning() << "[APP]slotToolbarClickMic without a local attendee, ignored";
        return false;
    }
    // The record is changed before the updates, since the toolbar, attendee list and tile are
    // refreshed with this same record.
    local->SetOpenMic(bOpenMic);
    UpdateUIPart(UIPart_LocalMic, local);
    UpdateUIPart(UIPart_AttendeeList, local);
    UpdateUIPart(UIPart_TileMute, local);
    if (!bOpenMic)
        emit QGlobalDataSignals::Instance().sigApplySpeechVisible();
    return true;
}

void MeetingRoomDialog::on_ClickCamera(bool bOpen, bool bForJoinMeeting) { switchLocalCamera(bOpen, bForJoinMeeting); }

// True means that the command was passed on to OpenCloseCamera, not that the camera is open. With
// no camera found it stays closed and the result is still true, which is why
// slotClickAttendeeCamera also compares the session's state with the wish.
bool MeetingRoomDialog::switchLocalCamera(bool bOpen, bool bForJoinMeeting)
{
    qInfo() << "[APP]on_ClickCamera bOpen:" << bOpen << "bForJoinMeeting:" << bForJoinMeeting;
    // Closing, and opening as part of the join, do not ask the session. When the prompt is shown,
    // the method leaves before the sweep, so open menus stay.
    if (bOpen && !bForJoinMeeting && m_pSession->localMedia()->requestCamera() == LocalMedia::Access::MustApply) {
        // Does not block: the method returns while the prompt is still open. The callback captures
        // nothing, so it does not depend on the room still being there; result 1 sends the request
        // to the host.
        DlgLumoMsgBox::ShowDlgNonblockTip(
            tr("提示"), tr("当前会议不允许自主打开摄像头，是否申请打开？"),
            [](int iResult, void*) {
                if (iResult == 1)
                    CZelSignalHelper::GetInstance()->RequestpermissionOpenComera();
            },
            true, tr("申请"), tr("取消"));
        return false;
    }
    devicePopupSweep();
    OpenCloseCamera(bOpen);
    return true;
}

void MeetingRoomDialog::OpenCloseCamera(bool bOpen)
{
    CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    if (!local) {
        qWarning() << "[APP]OpenCloseCamera without a local attendee, ignored";
        return;
    }
    CZelRTCHelper* rtc = RtcHelper::instance();
    // The same test feeds start and stop, so preview and publishing are ended with the flag that
    // matches the identity. Identity 0 gives false.
    const bool bPublish = local->GetIdentity() != 0;
    if (bOpen) {
        // Asked again although requestLocalCamera has checked the device list, because
        // on_ClickCamera and the attendee list reach this point without that check.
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
        // The preview starts first, then the record is marked open, then the stream is published;
        // the views are updated last, from the finished state.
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

void MeetingRoomDialog::slotToolbarClickSpeakerBtn(bool bOpen)
{
    qInfo() << "[APP]MeetingRoomDialog::slotToolbarClickSpeakerBtn bOpenSpeak:" << bOpen;
    devicePopupSweep();
    CZelRTCHelper* rtc = RtcHelper::instance();
    if (bOpen)
        rtc->StartLocalSpeaker();
    else
        rtc->StopLocalSpeaker();
    // The session takes over the state after the library call; requestLocalSpeaker reads it from
    // there for its toast. Without a local attendee the speaker is still switched and only the
    // toolbar update is left out.
    m_pSession->adoptSpeaker(bOpen);
    if (CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr())
        UpdateUIPart(UIPart_LocalMic, local);
}

void MeetingRoomDialog::slotClickAttendeeMic(CVideoCtrl* pVideoCtrl, bool bOpenMic)
{
    CVideoCtrl* target = liveRecord(pVideoCtrl, "slotClickAttendeeMic");
    if (!target)
        return;
    qInfo() << "[APP]slotClickAttendeeMic userName:" << target->GetNickName()
            << ",userID:" << QString::fromStdString(target->GetUserID()) << ",bOpenMic:" << bOpenMic;
    CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    // A click on the own entry is an ordinary local switch, with the same device check and
    // application to speak as from the toolbar.
    if (target == local) {
        if (!micPresent()) {
            roomToast(tr("未检测到可用麦克风，请插入设备后重试"), nullptr);
            return;
        }
        // Only a state reached is reported: an application to speak changes nothing.
        if (switchLocalMic(bOpenMic, true) && m_pSession->localMedia()->microphone() == bOpenMic)
            roomToast(bOpenMic ? tr("麦克风已打开") : tr("麦克风已关闭"), this);
        return;
    }
    // Only an admin or host may act on others; a click by anyone else ends here without a message.
    if (!local || !local->IsAdminOrHost())
        return;
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    // The two directions differ: muting is a direct command, while opening only sends an
    // invitation to speak, so the target's record is not changed here.
    if (!bOpenMic) {
        signal->MuteCustomer(*target->GetCustomerInfo(), true);
        return;
    }
    // Zero is the success code. If the invitation could not be sent, no toast claims that it was.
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
        // Only a state reached is reported: a camera prompt changes nothing.
        if (switchLocalCamera(bOpenCamera, false) && m_pSession->localMedia()->camera() == bOpenCamera)
            roomToast(bOpenCamera ? tr("摄像头已打开") : tr("摄像头已关闭"), this);
        return;
    }
    if (!local || !local->IsAdminOrHost())
        return;
    // The second argument means close, so the wish is inverted: bOpenCamera true is sent as false.
    // The toast then goes by the target's record and appears only if the camera is still closed
    // there, so closing an open camera stays silent.
    CZelSignalHelper::GetInstance()->CloseCustomerCamera(*target->GetCustomerInfo(), !bOpenCamera);
    if (!target->IsOpenCamera())
        roomToast(tr("已发送打开摄像头请求"), nullptr);
}

// For another attendee the present state decides, not the state wished:
// an open microphone is muted, a closed one invited; a camera likewise.
void MeetingRoomDialog::attendeeMicClicked(EnterpriseContact* pContact, bool bOpen, int)
{
    CVideoCtrl* target = contactRecord(pContact, " mic clicked");
    // For instance, another attendee with an open microphone gives !true, so false is passed on
    // and the click mutes, whatever bOpen says. For the local user bOpen itself is passed.
    if (target)
        slotClickAttendeeMic(target, isLocalRecord(target) ? bOpen : !target->IsOpenMic());
}

void MeetingRoomDialog::attendeeCameraClicked(EnterpriseContact* pContact, bool bOpen, int)
{
    CVideoCtrl* target = contactRecord(pContact, " camera clicked");
    // With a closed camera of another attendee this passes true, which becomes a request to open
    // it.
    if (target)
        slotClickAttendeeCamera(target, isLocalRecord(target) ? bOpen : !target->IsOpenCamera());
}
