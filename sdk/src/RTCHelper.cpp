#include "ZelRTCHelper.h"

#include "Singleton.h"
#include "ZelMeetingMsg.h"

using namespace ZelSimInternal;

CZelRTCHelper* CZelRTCHelper::s_pRtcHelper = nullptr;

namespace {

struct SimDevice {
    std::string name;
    std::string id;
};

class Collection : public IZelDeviceCollection {
public:
    std::vector<SimDevice> devices;
    int GetCount() const override { return int(devices.size()); }
    std::string GetDeviceName(int i) const override { return valid(i) ? devices[size_t(i)].name : std::string(); }
    std::string GetDeviceId(int i) const override { return valid(i) ? devices[size_t(i)].id : std::string(); }

private:
    bool valid(int i) const { return i >= 0 && i < GetCount(); }
};

} // namespace

struct CZelRTCHelper::Impl {
    Collection mics;
    Collection speakers;
    Collection cameras;
};

CZelRTCHelper::CZelRTCHelper() : d(new Impl)
{
    d->mics.devices = {{"内置麦克风", "mic-0"}};
    d->speakers.devices = {{"内置扬声器", "spk-0"}};
    d->cameras.devices = {{"内置摄像头", "cam-0"}};
    // The public lists mirror the collections: 1-based positions.
    for (size_t i = 0; i < d->mics.devices.size(); ++i)
        m_vecMicDevices.push_back({d->mics.devices[i].name, d->mics.devices[i].id, int(i) + 1, int(i), {}});
    for (size_t i = 0; i < d->speakers.devices.size(); ++i)
        m_vecSpeakerDevices.push_back(
            {d->speakers.devices[i].name, d->speakers.devices[i].id, int(i) + 1, int(i), {}});
    s_pRtcHelper = this;
    // The caller owns the object; a reset of the stand-in deletes it if still alive.
    onReset([] { delete s_pRtcHelper; });
}

CZelRTCHelper::~CZelRTCHelper()
{
    delete d;
    if (s_pRtcHelper == this)
        s_pRtcHelper = nullptr;
}

void CZelRTCHelper::RefreshCameraListInfo() { enter(QStringLiteral("CZelRTCHelper::RefreshCameraListInfo")); }

IZelDeviceCollection* CZelRTCHelper::GetMicDevicesList() { return &d->mics; }

IZelDeviceCollection* CZelRTCHelper::GetSpeakerDevicesList() { return &d->speakers; }

bool CZelRTCHelper::HasMic() const { return !d->mics.devices.empty(); }

bool CZelRTCHelper::HasSpeaker() const { return !d->speakers.devices.empty(); }

bool CZelRTCHelper::HasCamera() const { return !d->cameras.devices.empty(); }

void CZelRTCHelper::ResetCurMic()
{
    enter(QStringLiteral("CZelRTCHelper::ResetCurMic"));
    m_strCurMicId = d->mics.devices.empty() ? std::string() : d->mics.devices.front().id;
}

void CZelRTCHelper::ResetCurSpeaker()
{
    enter(QStringLiteral("CZelRTCHelper::ResetCurSpeaker"));
    m_strCurSpeakerId = d->speakers.devices.empty() ? std::string() : d->speakers.devices.front().id;
}

void CZelRTCHelper::ResetCurCamera() { enter(QStringLiteral("CZelRTCHelper::ResetCurCamera")); }

void CZelRTCHelper::RTCReStartMicIfNeeded(int deviceIndex, bool restart)
{
    enter(QStringLiteral("CZelRTCHelper::RTCReStartMicIfNeeded"), {deviceIndex, restart});
}

void CZelRTCHelper::ReStartSpeakerIfNeeded(int deviceIndex, bool restart)
{
    enter(QStringLiteral("CZelRTCHelper::ReStartSpeakerIfNeeded"), {deviceIndex, restart});
}

void CZelRTCHelper::EnterMeeting(int setting, const std::string& a, const std::string& b, const std::string& c,
                                 int audience)
{
    const Switch sw = enter(QStringLiteral("CZelRTCHelper::EnterMeeting"), {setting, qs(a), qs(b), qs(c), audience});
    if (sw.result.value_or(0) != 0)
        return;
    service().submit(sw, [](SimState&) { service().post(WM_RTC_ENTER_ROOM, 0, 0); });
}

void CZelRTCHelper::ExitMeeting()
{
    const Switch sw = enter(QStringLiteral("CZelRTCHelper::ExitMeeting"));
    if (sw.result.value_or(0) != 0)
        return;
    service().submit(sw, [](SimState&) { service().post(WM_RTC_EXIT_ROOM, 0, 0); });
}

void CZelRTCHelper::SetRemoteVideoRenderCallback(const std::string& userId, IZelCloudRTCVideoRenderCallback* callback)
{
    enter(QStringLiteral("CZelRTCHelper::SetRemoteVideoRenderCallback"), {qs(userId), callback != nullptr});
}

void CZelRTCHelper::WriteLog(const std::string& text) { enter(QStringLiteral("CZelRTCHelper::WriteLog"), {qs(text)}); }
