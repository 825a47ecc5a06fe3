// The media room was entered (2083): missing devices are reported, the share
// of a share-code entry starts, and the local audio and video start as the
// local record says.
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "Common/RtcHelper.h"
#include "Controller/MeetingController.h"
#include "Dialog/QDlgMessageBox.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Session/MeetingSession.h"
#include "QGlobalData.h"
#include "ZelMeetingDLL.h"

#include <QDebug>

namespace {

int countOf(IZelDeviceCollection* pList) { return pList ? pList->GetCount() : 0; }

// One of the three missing-device boxes, kept for the whole run.
void showDeviceBox(QDlgMessageBox*& pBox, QWidget* pOwner, const QString& qstrText, int iTag)
{
    if (!pBox)
        pBox = new QDlgMessageBox(nullptr);
    pBox->m_pParentWgt = pOwner;
    pBox->setUIStyle(true);
    pBox->CustomizeDialog(qstrText, QStringLiteral("去设置"), QStringLiteral("取消"), iTag, QStringLiteral("提示"));
}

} // namespace

void MeetingRoomDialog::OnRtcEnterRoom()
{
    qInfo() << "[APP]OnRtcEnterRoom begin";
    QGlobalData& hub = QGlobalData::Instance();
    // Somebody may have been put in focus before this user came in.
    const CCustomerInfo focus = CZelSignalHelper::GetInstance()->GetFocusScreenInfo();
    if (focus.customer_id != 0 || !focus.device_id.empty()) {
        const std::string strFocus = CZelAccountHelper::GetInstance()->GetMeetingUserId(focus);
        if (CVideoCtrl* tile = hub.GetVideoCtrPtrByUserID(strFocus))
            SetAllLookVideoCtrl(tile, true);
    }
    // After a share-code entry the share starts once the media room is entered.
    if (m_shares->startsShareCodeShare(hub.m_bJoinByShareCode, m_leaving->isExiting()))
        ScheduleShareCodeShare();
    qInfo() << "[APP]OnRtcEnterRoom 4";

    CZelRTCHelper* rtc = RtcHelper::instance();
    if (!hub.m_bJoinByShareCode) {
        const int iCameras = countOf(rtc->GetCameraDevicesList());
        m_iMicNumAtEntry = countOf(rtc->GetMicDevicesList());
        const int iSpeakers = countOf(rtc->GetSpeakerDevicesList());
        qInfo() << "[APP]OnRtcEnterRoom micNum:" << m_iMicNumAtEntry << ",speakerNum:" << iSpeakers
                << ",camNum:" << iCameras;
        MeetingController* controller = MeetingController::Instance();
        if (m_iMicNumAtEntry == 0) {
            CZelSignalHelper::GetInstance()->UpdateHasMic(false);
            if (controller->IsJoinMeetingMicOn())
                showDeviceBox(QDlgMessageBox::s_pInst, this,
                              tr("未检测到麦克风，请确认设备是否正常"), MsgDlgBox_NoAudioDevice);
        }
        if (iSpeakers == 0)
            showDeviceBox(QDlgMessageBox::s_pInst2, this, tr("未检测到扬声器，请确认设备是否正常"), MsgDlgBox_NoAudioDevice);
        if (iCameras == 0 && controller->IsJoinMeetingCameraOn())
            showDeviceBox(QDlgMessageBox::s_pInst3, this, tr("未检测到摄像头，请确认设备是否正常"), MsgDlgBox_NoCamera);
        if (!isVisible())
            return;
    }
    qInfo() << "OnRtcEnterRoom 5";

    applyMeetingMinutes();
    if (CVideoCtrl* local = hub.GetLocalVideoCtrlPtr()) {
        if (local->IsOpenCamera())
            rtc->StartPublishVideoStream();
        if (local->IsOpenMic())
            rtc->StartLocalAudio();
        else
            rtc->StopLocalAudio();
    }
    if (!m_pSession->localMedia()->speaker())
        rtc->StopLocalSpeaker();
    qInfo() << "OnRtcEnterRoom end";
}

void MeetingRoomDialog::applyMeetingMinutes()
{
    // The creator hosting the meeting takes minutes as the meeting was set up.
    const CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    if (!local || local->GetRole() != 1 || !signal->IsCreaterSameAccount())
        return;
    if (CGlobal::Instance().IsCurrentEnableMeetingMinutes()) {
        if (signal->OpenMeetingMinutes() != 0)
            qInfo() << "[APP]CZelSignalHelper::OpenMeetingMinutes() ！= 0";
    } else if (signal->CloseMeetingMinutes() != 0) {
        qInfo() << "[APP]CZelSignalHelper::CloseMeetingMinutes() ！= 0";
    }
}
