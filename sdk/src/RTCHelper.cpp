#include "ZelRTCHelper.h"

#include "Singleton.h"
#include "ZelMeetingMsg.h"

using namespace ZelSimInternal;

CZelRTCHelper* CZelRTCHelper::s_pRtcHelper = nullptr;

namespace {

// A device list as handed out: a copy of the service's list at the call.
class Collection : public IZelDeviceCollection {
public:
    std::vector<SimDevice> devices;
    int GetCount() const override { return int(devices.size()); }
    std::string GetDeviceName(int i) const override { return valid(i) ? devices[size_t(i)].name : std::string(); }
    std::string GetDeviceId(int i) const override { return valid(i) ? devices[size_t(i)].id : std::string(); }

private:
    bool valid(int i) const { return i >= 0 && i < GetCount(); }
};

std::vector<SimDevice> devicesOf(int kind)
{
    return service().withState([kind](SimState& s) {
        return kind == 0 ? s.mics : kind == 1 ? s.speakers : s.cameras;
    });
}

} // namespace

struct CZelRTCHelper::Impl {
    Collection mics;
    Collection speakers;
};

CZelRTCHelper::CZelRTCHelper() : d(new Impl)
{
    // The public lists mirror the service's devices: 1-based positions.
    const std::vector<SimDevice> mics = devicesOf(0);
    for (size_t i = 0; i < mics.size(); ++i)
        m_vecMicDevices.push_back({mics[i].name, mics[i].id, int(i) + 1, int(i), {}});
    const std::vector<SimDevice> speakers = devicesOf(1);
    for (size_t i = 0; i < speakers.size(); ++i)
        m_vecSpeakerDevices.push_back({speakers[i].name, speakers[i].id, int(i) + 1, int(i), {}});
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

// The collection stays the helper's; it is refilled by the next call.
IZelDeviceCollection* CZelRTCHelper::GetMicDevicesList()
{
    if (enter(QStringLiteral("CZelRTCHelper::GetMicDevicesList")).result.value_or(0) != 0)
        return nullptr;
    d->mics.devices = devicesOf(0);
    return &d->mics;
}

IZelDeviceCollection* CZelRTCHelper::GetSpeakerDevicesList()
{
    if (enter(QStringLiteral("CZelRTCHelper::GetSpeakerDevicesList")).result.value_or(0) != 0)
        return nullptr;
    d->speakers.devices = devicesOf(1);
    return &d->speakers;
}

bool CZelRTCHelper::HasMic() const { return !devicesOf(0).empty(); }

bool CZelRTCHelper::HasSpeaker() const { return !devicesOf(1).empty(); }

bool CZelRTCHelper::HasCamera() const { return !devicesOf(2).empty(); }

void CZelRTCHelper::ResetCurMic()
{
    enter(QStringLiteral("CZelRTCHelper::ResetCurMic"));
    const std::vector<SimDevice> mics = devicesOf(0);
    m_strCurMicId = mics.empty() ? std::string() : mics.front().id;
}

void CZelRTCHelper::ResetCurSpeaker()
{
    enter(QStringLiteral("CZelRTCHelper::ResetCurSpeaker"));
    const std::vector<SimDevice> speakers = devicesOf(1);
    m_strCurSpeakerId = speakers.empty() ? std::string() : speakers.front().id;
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
