// The room's media devices and media errors: devices plugged in or out, the
// microphone and speaker really in use, the join choices for microphone,
// camera and speaker, the devices remembered at leave, and the media
// library's error codes turned into notices and state changes.
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "Common/RtcHelper.h"
#include "Common/Toast.h"
#include "Common/WindowIds.h"
#include "Controller/MeetingController.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsAudioSettingDlg.h"
#include "MeetingRoom/Share/DlgShareToolBar.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsBasicSettingDlg.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Shell/MeetingRoomMinDialog.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "QGlobalData.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QPointer>
#include <QTextDocument>
#include <QTimer>

#include <memory>

namespace {

// Microphone and speaker changes are worked on 20 ms after the library's callback has returned;
// camera changes are handled inside the callback.
constexpr int kDeviceStepDelayMs = 20;
constexpr int kRealDeviceToastDelayMs = 500;
// Compared with the configured microphone and speaker names, so it has to stay equal to the stored
// text and must not go through tr().
const QString kSystemDefault = QStringLiteral("系统默认");

// The values are matched against device_type in the library's change record, so the numbers are
// fixed from outside and must not be reordered.
enum DeviceKind { DeviceMic = 0, DeviceSpeaker = 1, DeviceCamera = 2 };

// Text from outside (device names, error texts) shown as it is, never as markup.
QString plainForLabel(const QString& qstrText)
{
    // Only a text that Qt would take for markup is converted, which escapes its special
    // characters. An ordinary name comes back unchanged, without the paragraph tags the conversion
    // adds.
    return Qt::mightBeRichText(qstrText) ? Qt::convertFromPlainText(qstrText, Qt::WhiteSpaceNormal) : qstrText;
}

void plainToast(const QString& qstrText)
{
    Toast::showTip(plainForLabel(qstrText), nullptr, QStringLiteral(":/Image/video/tishi_2x.png"), 3000);
}

// A null name becomes an empty string, which the callers below read as "the library cannot name
// it".
QString nameOf(const char* pName) { return pName ? QString::fromUtf8(pName) : QString(); }

// A missing collection counts the same as an empty one: no device.
bool listed(IZelDeviceCollection* pDevices) { return pDevices && pDevices->GetCount() > 0; }

// Identity 0 marks the audience. Without a local record the answer is false, so the callers then
// treat the user as an ordinary member.
bool isLocalAudience()
{
    CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    return local && local->GetIdentity() == 0;
}

} // namespace

// wParam carries a pointer to the library's change record. A camera change is settled at once; a
// microphone or speaker change is copied and finished on a timer, where state 0, a device plugged
// in, may end in a prompt to switch.
void MeetingRoomDialog::OnDeviceChange(uintptr_t wParam, uintptr_t)
{
    // The library keeps the record; what the deferred steps need is copied.
    const auto* info = reinterpret_cast<const ZelDeviceChangeInfo*>(wParam);
    if (!info)
        return;
    const std::string strDeviceId = info->device_id;
    const int iKind = info->device_type;
    const int iState = info->state;
    CZelRTCHelper* rtc = RtcHelper::instance();
    rtc->WriteLog("OnDeviceChange " + strDeviceId + " " + std::to_string(iKind) + " " + std::to_string(iState));
    if (iKind == DeviceCamera) {
        CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
        if (local) {
            const bool bHas = rtc->HasCamera();
            local->SetHasCamera(bHas);
            // With the last camera gone the camera is closed as well, so the room does not go on
            // showing it as open.
            if (!bHas)
                on_ClickCamera(false, false);
            ui->toolbarWidget->SetHasDevCamera(bHas);
            if (iState == 0 && local->IsOpenCamera()) {
                // A new camera: the open camera starts again on it.
                on_ClickCamera(false, false);
                on_ClickCamera(true, false);
            } else {
                rtc->WriteLog("");
            }
        }
        // Sent even when there is no local record, so listeners can reload their camera lists
        // either way.
        emit QGlobalData::Instance().sigHadRefreshCameraDevices();
        return;
    }
    if (iKind != DeviceMic && iKind != DeviceSpeaker) {
        qInfo() << "[APP]OnDeviceChange: unknown device kind" << iKind << ", ignored";
        return;
    }
    // The room is the timer's context object, so the step is dropped if the room is destroyed
    // within the delay. The captured id, kind and state are copies, because the library's record
    // may no longer hold them by then.
    QTimer::singleShot(kDeviceStepDelayMs, this, [this, strDeviceId, iKind, iState] {
        CZelRTCHelper* rtc = RtcHelper::instance();
        CGlobal& settings = CGlobal::Instance();
        const bool bMic = iKind == DeviceMic;
        // The toolbar shows the no-device picture; the record learns it too.
        if (bMic) {
            const bool bHasMic = listed(rtc->GetMicDevicesList());
            ui->toolbarWidget->SetHasDevMic(bHasMic);
            if (CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr())
                local->SetHasMic(bHasMic);
        } else
            ui->toolbarWidget->SetHasDevSpeaker(listed(rtc->GetSpeakerDevicesList()));
        // This has to run before the saved id is read below: the check stores the id of the device
        // now in use. If the new device was taken into use straight away, the two ids match and no
        // prompt appears.
        if (iState == 0 || iState == 4)
            bMic ? CheckIsRealMicChanged() : CheckIsRealSpeakerChanged();
        // Done for speakers alone, and only if the basic settings window has been built already; a
        // device change does not create it.
        if (!bMic && (iState == 0 || iState == 1) && m_basicSettingDlg.built())
            m_basicSettingDlg.built()->setConfigInfo();
        // From here on it is about offering a switch, which makes sense only for a device that has
        // just arrived.
        if (iState != 0)
            return;
        const std::string strSaved = bMic ? settings.GetAudioRealInputID() : settings.GetAudioRealOutputID();
        const QString& qstrConfigured = bMic ? settings.m_qstrMicName : settings.m_qstrSpeakerName;
        // No question when the new device is already the one in use, or when the setting follows
        // the system default and the system makes the choice.
        if (strDeviceId == strSaved || qstrConfigured == kSystemDefault)
            return;
        const QString qstrName =
            nameOf(bMic ? rtc->GetMicNameByID(strDeviceId.c_str()) : rtc->GetSpeakerNameByID(strDeviceId.c_str()));
        if (qstrName.isEmpty()) {
            qInfo() << "[APP]OnDeviceChange: the media library cannot name the device, no prompt";
            return;
        }
        // Virtual audio devices are not offered as something to switch to.
        if (PlatformOperateMac::Get()->IsAudioVirtualDevice(qstrName))
            return;
        // A phone's microphone comes and goes with calls: never offered.
        if (bMic && qstrName.contains(QStringLiteral("iphone"), Qt::CaseInsensitive))
            return;
        const QString qstrText = bMic ? tr("检测到%1接入，是否切换麦克风?") : tr("检测到%1接入，是否切换扬声器?");
        // The box does not block, so the answer can arrive after the room has been deleted. The
        // guarded pointer turns null in that case and the answer is ignored.
        QPointer<MeetingRoomDialog> room(this);
        DlgLumoMsgBox::ShowLumoNonblockMsgBox(
            tr("提示"), qstrText.arg(qstrName),
            [room](int iResult, void*) {
                // Result 1 opens the audio settings; nothing is switched here, the user picks the
                // device there.
                if (room && iResult == 1)
                    room->onMoreAudioSetting();
            },
            this, true, tr("去设置"), tr("不需要"));
    });
}

// Supplies the microphone's half of the shared check: its current id and the library's lookup
// functions as member pointers. If the audio settings window does not exist, the user cannot have
// changed the device in it, so that flag is false.
void MeetingRoomDialog::CheckIsRealMicChanged()
{
    CZelRTCHelper* rtc = RtcHelper::instance();
    const bool bUserChanged = m_pAudioSettingDlg && m_pAudioSettingDlg->IsUseMicChange();
    // The fields are filled by position, so the order here must follow the declaration of
    // RealAudioDevice.
    checkRealAudioDevice({true, rtc->m_strCurMicId, bUserChanged, &CZelRTCHelper::GetDefaultMicID,
                          &CZelRTCHelper::GetMicNameByID, tr("正在使用%1作为麦克风")});
}

// The speaker's counterpart of CheckIsRealMicChanged; a change to the arguments of one usually
// belongs in the other.
void MeetingRoomDialog::CheckIsRealSpeakerChanged()
{
    CZelRTCHelper* rtc = RtcHelper::instance();
    const bool bUserChanged = m_pAudioSettingDlg && m_pAudioSettingDlg->IsUseSpeakChange();
    checkRealAudioDevice({false, rtc->m_strCurSpeakerId, bUserChanged, &CZelRTCHelper::GetDefaultSpeakerID,
                          &CZelRTCHelper::GetSpeakerNameByID, tr("正在使用%1作为扬声器")});
}

// Finds the id and name of the device really in use, announces it if it differs from the one
// remembered, and remembers it. The name comes from the system default, from the device now in
// use, or from the setting, tried in that order.
void MeetingRoomDialog::checkRealAudioDevice(const RealAudioDevice& device)
{
    CGlobal& settings = CGlobal::Instance();
    CZelRTCHelper* rtc = RtcHelper::instance();
    const QString& qstrConfigured = device.bMic ? settings.m_qstrMicName : settings.m_qstrSpeakerName;
    std::string strRealId = device.strCurrentId;
    QString qstrName;
    if (qstrConfigured == kSystemDefault) {
        // The default is looked up anew, since the current id passed in need not be the system's
        // default. If the library returns null, id and name both stay empty: no toast is shown,
        // and an empty id is stored.
        const char* pDefault = (rtc->*device.fnDefaultId)();
        strRealId = pDefault ? pDefault : std::string();
        qstrName = nameOf(pDefault ? (rtc->*device.fnNameOf)(pDefault) : nullptr);
    } else if (device.bUserChanged) {
        // The audio settings moved to another device than the one chosen:
        // the one really in use is named.
        qstrName = nameOf((rtc->*device.fnNameOf)(strRealId.c_str()));
    } else {
        qstrName = qstrConfigured;
    }
    const std::string strSaved = device.bMic ? settings.GetAudioRealInputID() : settings.GetAudioRealOutputID();
    // With "A" remembered and "B" now the default, the toast names B and B is stored below, so a
    // second check stays silent. A device changed in the audio settings is announced even when the
    // id is the same.
    if (!qstrName.isEmpty() && (strRealId != strSaved || device.bUserChanged)) {
        // Only the device name is made plain, as it comes from outside; the sentence around it is
        // our own. The text is finished here so that the timer does not depend on the caller's
        // device record.
        const QString qstrText = device.qstrToast.arg(plainForLabel(qstrName));
        QTimer::singleShot(kRealDeviceToastDelayMs, this, [this, qstrText] { roomToast(qstrText, this); });
    }
    // Stored whether or not a toast was due, and after the comparison above, which needs the
    // previous id.
    if (device.bMic)
        settings.SetAudioRealInputID(strRealId);
    else
        settings.SetAudioRealOutputID(strRealId);
}

// Remembers the devices in use without a toast. It follows the same rule as checkRealAudioDevice:
// the library's default id under the system default setting, otherwise the current id.
void MeetingRoomDialog::SaveRealAudioDev()
{
    CGlobal& settings = CGlobal::Instance();
    CZelRTCHelper* rtc = RtcHelper::instance();
    // Building a std::string from a null pointer is undefined, so a missing default becomes an
    // empty id.
    const auto idOr = [](const char* p) { return p ? std::string(p) : std::string(); };
    settings.SetAudioRealInputID(settings.m_qstrMicName == kSystemDefault ? idOr(rtc->GetDefaultMicID())
                                                                          : rtc->m_strCurMicId);
    settings.SetAudioRealOutputID(settings.m_qstrSpeakerName == kSystemDefault ? idOr(rtc->GetDefaultSpeakerID())
                                                                              : rtc->m_strCurSpeakerId);
}

// Applies the user's join choices and the meeting's own rules to speaker, camera and microphone.
// The cases are tried from the most special to the general one, and each returns once it has set
// the microphone, so their order decides which rule wins.
void MeetingRoomDialog::OnRTCTestOpenLocalCamera()
{
    QGlobalData& hub = QGlobalData::Instance();
    CGlobal& settings = CGlobal::Instance();
    MeetingController* controller = MeetingController::Instance();
    CVideoCtrl* local = hub.GetLocalVideoCtrlPtr();
    const size_t iTiles = hub.GetUserVideoMapPtr()->size();
    // Role 1 alone is not enough: the tile map must also be empty. A user with role 1 who joins
    // when tiles exist goes through the ordinary rules below.
    const bool bSponsor = local && local->GetRole() == 1 && iTiles == 0;
    qInfo() << "[APP]OnRTCTestOpenLocalCamera bIsSponsor:" << bSponsor;
    slotToolbarClickSpeakerBtn(true);
    // Entry type 3 starts with the camera closed, and the microphone follows the share-audio
    // choice instead of the join choice.
    if (EnterMeetingManager::GetInstance()->GetEnterMeetingType() == 3) {
        on_ClickCamera(false, false);
        slotToolbarClickMic(EnterMeetingManager::GetInstance()->GetEnableShareAudio(), false);
        return;
    }
    // Here the join choices apply as they are; neither the keep-camera-off setting nor the mute
    // modes are looked at.
    if (bSponsor) {
        on_ClickCamera(controller->IsJoinMeetingCameraOn(), false);
        slotToolbarClickMic(controller->IsJoinMeetingMicOn(), true);
        return;
    }
    const bool bKeepCameraOff = settings.IsCurKeepCameraOff();
    // The camera opens only if the user asked for it and the keep-off setting allows it; the
    // notice below follows the setting alone.
    on_ClickCamera(controller->IsJoinMeetingCameraOn() && !bKeepCameraOff, true);
    if (bKeepCameraOff)
        roomToast(tr("该会议设置为入会自动关闭摄像头"), this);
    const int iMode = settings.m_iMeetingJoinMute;
    if (iMode == 2 && settings.m_bSmartMute) {
        // The limit is counted in tiles: with 5 the user's microphone choice stands, with 6 the
        // microphone is closed and the user is told why. Mode 2 without smart mute falls through
        // to the last line.
        if (iTiles >= 6) {
            roomToast(tr("当前会议已开启智能静音模式，您已被静音"), this);
            slotToolbarClickMic(false, true);
        } else {
            slotToolbarClickMic(controller->IsJoinMeetingMicOn(), false);
        }
        return;
    }
    // Mode 1 closes the microphone for everybody. Role 1 gets no notice, and neither does a user
    // whose own keep-mute setting is on.
    if (iMode == 1) {
        if (local && local->GetRole() == 1) {
            slotToolbarClickMic(false, true);
            return;
        }
        if (!settings.IsCurKeepMute())
            roomToast(tr("当前会议室已设置为加入后自动静音"), this);
        if (local)
            local->SetOpenMic(false);
        slotToolbarClickMic(false, true);
        return;
    }
    // Reached by the remaining modes, where the user's keep-mute setting alone decides.
    slotToolbarClickMic(!settings.IsCurKeepMute(), false);
}

// Gives the notice for codes that need nothing but a text. A code without an entry, such as 2011,
// yields an empty string, which the caller takes as "show nothing".
QString MeetingRoomDialog::WebRtcErrorText(int iCode)
{
    switch (iCode) {
    case 1012: return tr("[RTCSDK]进房参数为空");
    case 1013: return tr("[RTCSDK]进房参数 sdkAppId 错误");
    case 1014: return tr("[RTCSDK]进房参数 userSig 不正确");
    case 2001: return tr("[RTCSDK]后台错误");
    case 2002: return tr("[RTCSDK]进房参数 roomId 错误");
    case 2003: return tr("[RTCSDK]进房参数 userID 不正确");
    case 2004: return tr("[RTCSDK]无效的房间 Id");
    case 2005: return tr("[RTCSDK]创建房间失败");
    case 2006: return tr("[RTCSDK]房间不存在");
    case 2007: return tr("[RTCSDK]房间添加用户失败");
    case 2008: return tr("[RTCSDK]查找用户失败");
    case 2009: return tr("[RTCSDK]没有权限创建房间");
    case 2010: return tr("[RTCSDK]没有权限进入房间");
    case 2012: return tr("[RTCSDK]没有权限上视频");
    case 2013: return tr("[RTCSDK]没有空闲路由表");
    case 2014: return tr("[RTCSDK]没有权限上行辅流");
    case 2015: return tr("[RTCSDK]其他用户正在上行辅路");
    case 2016: return tr("[RTCSDK]当前用户没有上行辅路");
    case 4002: return tr("[RTCSDK]  录屏失败");
    case 4003: return tr("[RTCSDK] 设置的 pixel format 不支持");
    case 4008: return tr("[RTCSDK] 信令断连！正在重新连接...");
    case 4009: return tr("[RTCSDK] 直播，网络断连");
    case 4010: return tr("[RTCSDK] 播放的文件不存在");
    case 4011: return tr("[RTCSDK] 直播，切流失败");
    case 4012: return tr("[RTCSDK]直播，服务器拒绝连接请求");
    case 4013: return tr("[RTCSDK]心跳失败");
    case 4014: return tr("[RTCSDK]请求进房超时");
    case 4015: return tr("[RTCSDK]请求视频数据超时");
    case 4016: return tr("[RTCSDK]请求修改视频能力项超时");
    case 4017: return tr("[RTCSDK]请求状态上报超时");
    case 4018: return tr("[RTCSDK]请求关闭视频超时");
    case 4019: return tr("[RTCSDK]请求接收视频项超时");
    default: return {};
    }
}

// wParam is the error code and lParam an optional C string, used for the log only. Codes that
// change the room's state have their own case; the rest are looked up in WebRtcErrorText. The
// result is always 0.
int MeetingRoomDialog::OnWebRtcError(uintptr_t wParam, uintptr_t lParam)
{
    const auto* text = reinterpret_cast<const char*>(lParam);
    // A text that is not UTF-8 is logged with replacement characters.
    const QString qstrText = text ? QString::fromUtf8(text) : QString();
    const int iCode = static_cast<int>(wParam);
    qInfo() << "[APP]iCode:" << iCode << ",msg:" << qstrText;
    CZelRTCHelper* rtc = RtcHelper::instance();
    CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    // Shares the setup of the one-button boxes; the id tells the kinds of media error apart.
    const auto singleBox = [this](int iId, const QString& qstrMsg) {
        DlgLumoMsgBox::ShowSinglePopupMsgBox(iId, QString(), qstrMsg, [](int, void*) {}, this, true, tr("我知道了"),
                                             QString());
    };
    switch (iCode) {
    case 3000:
        // The preview is stopped before the record and the buttons change, and also when there is
        // no local record.
        rtc->StopLocalPreviewEx(!isLocalAudience());
        // The failure is reported only if a camera is there to fail. The record is set to closed
        // before the two parts of the window are refreshed, as they are handed that record.
        if (rtc->HasCamera() && local) {
            local->SetOpenCamera(false);
            UpdateUIPart(UIPart_LocalCamera, local);
            UpdateUIPart(UIPart_AttendeeList, local);
            roomToast(tr("打开摄像头失败，请检查摄像头"), this);
        }
        if (local)
            local->SetHasCamera(false);
        break;
    case 3003:
        roomToast(tr("打开摄像头失败"), this);
        break;
    case 3004:
        // Without a microphone the error stays silent. With one, the record is closed first, then
        // the button, the attendee list and the tile are refreshed from it.
        if (rtc->HasMic()) {
            roomToast(tr("打开麦克风失败，请检查麦克风"), this);
            if (local) {
                local->SetOpenMic(false);
                UpdateUIPart(UIPart_LocalMic, local);
                UpdateUIPart(UIPart_AttendeeList, local);
                UpdateUIPart(UIPart_TileMute, local);
            }
        }
        break;
    case 3016:
        // Only share status 2 is ended here; in other states the code has no effect beyond the log
        // line.
        if (ShareManager::GetInstance()->GetShareStatus() == 2) {
            plainToast(tr("由于共享的窗口被关闭，屏幕共享已结束"));
            // The window is gone: its share ends as the user would end it.
            share_closeMyShareWindow(0, 0);
            QGlobalData::Instance().SetMySelfShare(false);
        }
        break;
    case 3017:
        roomToast(tr("共享已暂停，请将共享的窗口置于最上方"), this);
        break;
    case 3020:
        // The library closed the microphone: the buttons show it closed, so
        // the next press opens it.
        emit DlgShareToolBar::GetInstance(nullptr)->sigShareToolClickMic(true);
        singleBox(SinglePopup_MediaAudioError, tr("您的通话发生异常错误，已自动关闭，请重新开启"));
        break;
    case 3021:
        // As with the microphone in 3020, the button is shown closed; the camera's local preview
        // has to be stopped as well.
        emit DlgShareToolBar::GetInstance(nullptr)->sigShareToolClickCamera(true);
        rtc->StopLocalPreviewEx(!isLocalAudience());
        singleBox(SinglePopup_MediaVideoError, tr("您的视频发生异常错误，已自动关闭，请重新开启"));
        break;
    case 3022:
    case 3023:
        // The share broke off: the room stops it as the user would.
        ui->toolbarWidget->TestEndLocalShare();
        singleBox(SinglePopup_MediaShareError, tr("您的共享发生异常错误，已自动关闭，请重新开启"));
        break;
    case 4007:
        roomToast(tr("RTC订阅用户失败"), this);
        break;
    case 1011:
        qInfo() << "[APP]OnWebRtcError==ERR_ROOM_REQUEST_TOKEN_INVALID_PARAMETER";
        break;
    default: {
        // An unknown code shows nothing to the user, but its number and text are already in the
        // log from the top of the method.
        const QString qstrToast = WebRtcErrorText(iCode);
        if (!qstrToast.isEmpty())
            plainToast(qstrToast);
        break;
    }
    }
    return 0;
}
