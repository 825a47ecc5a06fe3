#include "ZelRTCHelper.h"

#include "Singleton.h"
#include "ZelMeetingMsg.h"
#include "ZelSim.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>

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

// Remote render callbacks by user id. A frame is handed over outside the
// lock; a detach waits until no frame of that user is being handed over, as
// the library does, so no frame reaches a callback once it is detached.
struct RenderCallbacks {
    std::mutex mutex;
    std::condition_variable idle;
    std::map<std::string, IZelCloudRTCVideoRenderCallback*> byUser;
    std::map<std::string, int> delivering;
};

RenderCallbacks& renderCallbacks()
{
    static RenderCallbacks callbacks;
    return callbacks;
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
    {
        RenderCallbacks& r = renderCallbacks();
        std::lock_guard<std::mutex> lock(r.mutex);
        r.byUser.clear();
    }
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
    RenderCallbacks& r = renderCallbacks();
    std::unique_lock<std::mutex> lock(r.mutex);
    if (callback) {
        r.byUser[userId] = callback;
        return;
    }
    r.byUser.erase(userId);
    r.idle.wait(lock, [&r, &userId] { return r.delivering.count(userId) == 0; });
}

bool ZelSim::deliverVideoFrame(const std::string& userId, int streamType)
{
    RenderCallbacks& r = renderCallbacks();
    IZelCloudRTCVideoRenderCallback* callback = nullptr;
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        const auto it = r.byUser.find(userId);
        if (it == r.byUser.end())
            return false;
        callback = it->second;
        ++r.delivering[userId];
    }
    // A 2 x 2 I420 picture: four luma bytes, one of each chroma.
    static const uint8_t kPixels[6] = {16, 82, 145, 235, 128, 128};
    static std::atomic<uint64_t> s_timestamp{0};
    ZelCloudRTCVideoFrame frame;
    frame.width = 2;
    frame.height = 2;
    frame.data = kPixels;
    frame.length = sizeof(kPixels);
    frame.timestamp = ++s_timestamp;
    callback->OnRenderVideoFrame(userId.c_str(), TagZelCloudRTCVideoStreamType(streamType), &frame);
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        if (--r.delivering[userId] == 0)
            r.delivering.erase(userId);
    }
    r.idle.notify_all();
    return true;
}

void CZelRTCHelper::WriteLog(const std::string& text) { enter(QStringLiteral("CZelRTCHelper::WriteLog"), {qs(text)}); }
