// Audio device lists, device changes and permission prompts: the library's
// microphone and speaker lists are rebuilt for the device menus, devices that
// come and go are followed, and denied permissions are offered to be granted.
#include "NorvaneAppManager.h"

#include "Common/RtcHelper.h"
#include "Dialog/QDlgMessageBox.h"
#include "QGlobalDataSignals.h"
#include "ZelChatComm/ProcessHelper.h"
#include "ZelMeetingDLL.h"

#include <QApplication>
#include <QDebug>
#include <QPointer>

namespace {

const char kDefaultDevice[] = "系统默认";

QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), int(text.size())); }

const char* boolText(bool value) { return value ? "true" : "false"; }

// The default entry first (the first device's id), then each device with its
// 1-based position.
void rebuildList(std::vector<RtcDeviceRecord>& list, const IZelDeviceCollection& devices, int count,
                 const char* entryLog, bool logId)
{
    list.clear();
    if (count <= 0)
        return;
    list.push_back({kDefaultDevice, devices.GetDeviceId(0), 0, 0, {}});
    qInfo().noquote() << entryLog << kDefaultDevice << ",i:" << 0;
    for (int i = 0; i < count; ++i) {
        const std::string name = devices.GetDeviceName(i);
        const std::string id = devices.GetDeviceId(i);
        list.push_back({name, id, i + 1, i + 1, {}});
        if (logId)
            qInfo().noquote() << entryLog << fromUtf8(name) << ",i:" << i + 1 << ",devID:" << fromUtf8(id);
        else
            qInfo().noquote() << entryLog << fromUtf8(name) << ",i:" << i + 1;
    }
}

// The slot of each kind of denied permission.
std::size_t permissionSlot(int iMsgTag)
{
    switch (iMsgTag) {
    case MsgDlgBox_ScreenRecordDenied:
        return 0;
    case MsgDlgBox_CameraDenied:
        return 1;
    default:
        return 2;
    }
}

} // namespace

void NorvaneAppManager::RefreshMicDevicesInfo()
{
    CZelRTCHelper* helper = RtcHelper::instance();
    IZelDeviceCollection* devices = helper->GetMicDevicesList();
    if (!devices) {
        qWarning("[APP]RefreshMicDevicesInfo no microphone list, the old one stays");
        return;
    }
    const int count = devices->GetCount();
    qInfo() << "[APP]RefreshMicDevicesInfo micNum:" << count;
    rebuildList(helper->m_vecMicDevices, *devices, count, "[APP]micName:", true);
    emit QGlobalDataSignals::Instance().sigHadRefreshMicDevices();
}

void NorvaneAppManager::RefreshSpeakerDevicesInfo()
{
    CZelRTCHelper* helper = RtcHelper::instance();
    IZelDeviceCollection* devices = helper->GetSpeakerDevicesList();
    if (!devices) {
        qWarning("[APP]RefreshSpeakerDevicesInfo no speaker list, the old one stays");
        return;
    }
    const int count = devices->GetCount();
    qInfo() << "[APP]RefreshSpeakerDevicesInfo speakCount:" << count;
    rebuildList(helper->m_vecSpeakerDevices, *devices, count, "[APP]speakName:", false);
    emit QGlobalDataSignals::Instance().sigHadRefreshSpeakDevices();
}

void NorvaneAppManager::RefreshCameraDevicesInfo()
{
    // The library keeps the camera list itself (InitDefCamera).
}

void NorvaneAppManager::InitDefCamera()
{
    RtcHelper::instance()->RefreshCameraListInfo();
}

void NorvaneAppManager::OnDeviceChange(uintptr_t wParam, uintptr_t)
{
    const auto* change = reinterpret_cast<const ZelDeviceChangeInfo*>(wParam);
    if (!change) {
        qWarning("[APP]OnDeviceChange without device record, dropped");
        return;
    }
    CZelRTCHelper* helper = RtcHelper::instance();
    const int type = change->device_type;
    if (type == 0)
        RefreshMicDevicesInfo();
    else if (type == 1)
        RefreshSpeakerDevicesInfo();
    if (type == 0 || type == 1)
        CZelSignalHelper::GetInstance()->UpdateHasMic(!helper->m_vecMicDevices.empty());

    const bool bHasMic = helper->HasMic();
    const bool bHasSpeaker = helper->HasSpeaker();
    const bool bHasCamera = helper->HasCamera();
    qInfo().noquote() << "[APP]bHasMic:" << boolText(bHasMic) << ",bHasSpeaker:" << boolText(bHasSpeaker)
                      << ",bHasCamera:" << boolText(bHasCamera);
    // The library falls back from a current device that went away.
    if (!bHasMic)
        helper->ResetCurMic();
    if (!bHasSpeaker)
        helper->ResetCurSpeaker();
    if (!bHasCamera)
        helper->ResetCurCamera();
}

void NorvaneAppManager::ShowPermissionBox(int iMsgTag)
{
    // Exactly one connection, however often a permission is denied.
    QGlobalDataSignals& hub = QGlobalDataSignals::Instance();
    disconnect(&hub, &QGlobalDataSignals::sigEndDlgMessage, this, &NorvaneAppManager::onEndDlgMsg);
    connect(&hub, &QGlobalDataSignals::sigEndDlgMessage, this, &NorvaneAppManager::onEndDlgMsg);

    QString qstrTitle;
    QString qstrMsg;
    switch (iMsgTag) {
    case MsgDlgBox_CameraDenied:
        qstrTitle = QStringLiteral("摄像头被禁用");
        qstrMsg = QStringLiteral("点击\"马上授权\"，授权摄像头权限；若已授权，退出程序重新打开后才生效");
        break;
    case MsgDlgBox_ScreenRecordDenied:
        qstrTitle = QStringLiteral("屏幕录制被禁用");
        qstrMsg = QStringLiteral("没有录屏权限，是否在安全偏好中授权？");
        break;
    default:
        qstrTitle = QStringLiteral("麦克风被禁用");
        qstrMsg = QStringLiteral("点击\"马上授权\"，授权麦克风权限；若已授权，退出程序重新打开后才生效");
        break;
    }
    QDlgMessageBox* box = ensurePermissionBox(iMsgTag);
    box->CustomizeDialog(qstrMsg, QStringLiteral("马上授权"), QStringLiteral("取消"), iMsgTag, qstrTitle);
}

void NorvaneAppManager::onSecurityCannotOpenCamera() { ShowPermissionBox(MsgDlgBox_CameraDenied); }

void NorvaneAppManager::onSecurityCannotScreenCapture() { ShowPermissionBox(MsgDlgBox_ScreenRecordDenied); }

void NorvaneAppManager::onSecurityCannotOpenMic() { ShowPermissionBox(MsgDlgBox_MicrophoneDenied); }

void NorvaneAppManager::onEndDlgMsg(int iEndType, int iMsgTag)
{
    if (iMsgTag < MsgDlgBox_ScreenRecordDenied || iMsgTag > MsgDlgBox_MicrophoneDenied)
        return;
    qInfo() << "[APP]NorvaneAppManager::onEndDlgMsg iEndType:" << iEndType << ",iMsgTag:" << iMsgTag;
    if (iEndType != MsgBoxEnd_Accept)
        return;
    // Security preferences pages: 0 screen recording, 1 camera, 2 microphone.
    const int page = iMsgTag == MsgDlgBox_CameraDenied ? 1 : iMsgTag == MsgDlgBox_ScreenRecordDenied ? 0 : 2;
    if (PlatformOperateMac::Get()->openMacSecuritySetting(page))
        return;
    // No settings program on this desktop: say where to grant it instead. The
    // box has been answered, so it carries the notice; its tag is nobody's.
    const QString qstrWhat = page == 1 ? QStringLiteral("摄像头") : page == 2 ? QStringLiteral("麦克风")
                                                                             : QStringLiteral("屏幕录制");
    qWarning() << "[APP]NorvaneAppManager::onEndDlgMsg no privacy settings, page:" << page;
    QDlgMessageBox* box = ensurePermissionBox(iMsgTag);
    box->CustomizeDialog2(QStringLiteral("未找到系统隐私设置，请在系统设置的隐私（%1）中授权").arg(qstrWhat),
                          QStringLiteral("我知道了"), MsgDlgBox_Tip, QStringLiteral("提示"));
}

QDlgMessageBox* NorvaneAppManager::permissionBox(int iMsgTag) const
{
    return m_permissionBoxes[permissionSlot(iMsgTag)];
}

QDlgMessageBox* NorvaneAppManager::ensurePermissionBox(int iMsgTag)
{
    QPointer<QDlgMessageBox>& box = m_permissionBoxes[permissionSlot(iMsgTag)];
    if (!box)
        box = new QDlgMessageBox(nullptr);
    box->m_pParentWgt = nullptr;
    box->setUIStyle(true);
    return box;
}

void NorvaneAppManager::CloseAccessBox(int iMsgTag)
{
    // The box may carry the notice that followed the answer by now; only the
    // prompt of this permission is withdrawn.
    QDlgMessageBox* box = permissionBox(iMsgTag);
    if (!box || !box->isVisible() || box->m_iMsgTag != iMsgTag)
        return;
    box->m_pParentWgt = nullptr;
    box->setUIStyle(true);
    box->on_pushButtonClose_clicked();
}

void NorvaneAppManager::onRequestCameraAccess()
{
    if (CGlobal::Instance().IsZelChatMeeting()) {
        // The chat application asks the system for both.
        CProcessHelper::Instance()->SendShareData(QStringLiteral("@ReqCameraAccess"));
        return;
    }
    // The decision may come on a library thread: the box is closed on ours.
    QPointer<NorvaneAppManager> self(this);
    PlatformOperateMac::Get()->GetCameraAccess([self](bool granted) {
        if (!granted)
            return;
        QMetaObject::invokeMethod(qApp, [self] {
            if (self)
                self->CloseAccessBox(MsgDlgBox_CameraDenied);
        }, Qt::QueuedConnection);
    });
}

void NorvaneAppManager::onRequestMicphoneAccess()
{
    if (CGlobal::Instance().IsZelChatMeeting()) {
        CProcessHelper::Instance()->SendShareData(QStringLiteral("@ReqMicrophoneAccess"));
        return;
    }
    QPointer<NorvaneAppManager> self(this);
    PlatformOperateMac::Get()->GetMicAccess([self](bool granted) {
        if (!granted)
            return;
        QMetaObject::invokeMethod(qApp, [self] {
            if (self)
                self->CloseAccessBox(MsgDlgBox_MicrophoneDenied);
        }, Qt::QueuedConnection);
    });
}
