#include "ZelRTCHelper.h"

#include "Singleton.h"
#include "sim/Calls.h"
#include "ZelMeetingMsg.h"
#include "ZelSim.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>

#include <algorithm>
#include <deque>
#include <memory>

using namespace ZelSimInternal;

CZelRTCHelper* CZelRTCHelper::s_pRtcHelper = nullptr;

namespace {
bool s_resetHooked = false;   // guarded by the singleton lock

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

// Each list handed out stays as it was when handed out: a later call with
// other devices makes a new one. The helper keeps the last few of each kind.
constexpr size_t kKeptCollections = 16;

struct CZelRTCHelper::Impl {
    QMutex mutex;
    std::deque<std::unique_ptr<Collection>> lists[2];   // microphones, speakers

    IZelDeviceCollection* current(int kind)
    {
        std::vector<SimDevice> devices = devicesOf(kind);
        QMutexLocker lock(&mutex);
        auto& kept = lists[kind];
        const auto same = [&](const Collection& c) {
            return std::equal(c.devices.begin(), c.devices.end(), devices.begin(), devices.end(),
                              [](const SimDevice& a, const SimDevice& b) { return a.name == b.name && a.id == b.id; });
        };
        if (kept.empty() || !same(*kept.back())) {
            auto c = std::make_unique<Collection>();
            c->devices = std::move(devices);
            kept.push_back(std::move(c));
            while (kept.size() > kKeptCollections)
                kept.pop_front();
        }
        return kept.back().get();
    }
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
    // The first helper alive is the library's one; a second leaves it in place.
    // The caller owns the object; a reset of the stand-in deletes it if still alive.
    // The device lists above are read before the singleton lock is taken.
    // One reset hook however many helpers come and go between resets.
    QMutexLocker lock(&singletonMutex());
    if (!s_pRtcHelper)
        s_pRtcHelper = this;
    if (!s_resetHooked) {
        s_resetHooked = true;
        onReset([] {
            delete s_pRtcHelper;
            s_resetHooked = false;
        });
    }
}

CZelRTCHelper::~CZelRTCHelper()
{
    {
        RenderCallbacks& r = renderCallbacks();
        std::lock_guard<std::mutex> lock(r.mutex);
        r.byUser.clear();
    }
    delete d;
    QMutexLocker lock(&singletonMutex());
    if (s_pRtcHelper == this)
        s_pRtcHelper = nullptr;
}

void CZelRTCHelper::RefreshCameraListInfo() { journalOnly(QStringLiteral("CZelRTCHelper::RefreshCameraListInfo")); }

// The collection stays the helper's and never changes once handed out.
IZelDeviceCollection* CZelRTCHelper::GetMicDevicesList()
{
    if (failed(journalAndCheck(QStringLiteral("CZelRTCHelper::GetMicDevicesList"))))
        return nullptr;
    return d->current(0);
}

IZelDeviceCollection* CZelRTCHelper::GetSpeakerDevicesList()
{
    if (failed(journalAndCheck(QStringLiteral("CZelRTCHelper::GetSpeakerDevicesList"))))
        return nullptr;
    return d->current(1);
}

bool CZelRTCHelper::HasMic() const { return !devicesOf(0).empty(); }

bool CZelRTCHelper::HasSpeaker() const { return !devicesOf(1).empty(); }

bool CZelRTCHelper::HasCamera() const { return !devicesOf(2).empty(); }

int CZelRTCHelper::GetCameraCount() const { return int(devicesOf(2).size()); }

// Polled by every title bar: counted, not kept.
int CZelRTCHelper::GetNetLevelStatus()
{
    const QString name = QStringLiteral("CZelRTCHelper::GetNetLevelStatus");
    countOnly(name);
    if (failed(journalAndCheck(name)))
        return 0;
    return service().withState([](SimState& s) { return s.meeting.active() ? s.meeting.netLevel : 0; });
}

void CZelRTCHelper::SetVideoOption(int option, const char* text, int value)
{
    journalOnly(QStringLiteral("CZelRTCHelper::SetVideoOption"),
                {option, text ? QString::fromUtf8(text) : QString(), value});
}

void CZelRTCHelper::ResetCurMic()
{
    journalOnly(QStringLiteral("CZelRTCHelper::ResetCurMic"));
    const std::vector<SimDevice> mics = devicesOf(0);
    m_strCurMicId = mics.empty() ? std::string() : mics.front().id;
}

void CZelRTCHelper::ResetCurSpeaker()
{
    journalOnly(QStringLiteral("CZelRTCHelper::ResetCurSpeaker"));
    const std::vector<SimDevice> speakers = devicesOf(1);
    m_strCurSpeakerId = speakers.empty() ? std::string() : speakers.front().id;
}

void CZelRTCHelper::ResetCurCamera() { journalOnly(QStringLiteral("CZelRTCHelper::ResetCurCamera")); }

void CZelRTCHelper::RTCReStartMicIfNeeded(int deviceIndex, bool restart)
{
    journalOnly(QStringLiteral("CZelRTCHelper::RTCReStartMicIfNeeded"), {deviceIndex, restart});
}

void CZelRTCHelper::ReStartSpeakerIfNeeded(int deviceIndex, bool restart)
{
    journalOnly(QStringLiteral("CZelRTCHelper::ReStartSpeakerIfNeeded"), {deviceIndex, restart});
}

void CZelRTCHelper::SetAudioFrameCallback(unsigned int mode, unsigned int sampleRate,
                                          IZelCloudRTCAudioFrameCallback* observer)
{
    journalOnly(QStringLiteral("CZelRTCHelper::SetAudioFrameCallback"), {mode, sampleRate, observer != nullptr});
}

void CZelRTCHelper::EnterMeeting(int setting, const std::string& a, const std::string& b, const std::string& c,
                                 int audience)
{
    submitCall(QStringLiteral("CZelRTCHelper::EnterMeeting"), {setting, qs(a), qs(b), qs(c), audience},
               [](SimState&) { service().post(WM_RTC_ENTER_ROOM, 0, 0); });
}

void CZelRTCHelper::ExitMeeting()
{
    submitCall(QStringLiteral("CZelRTCHelper::ExitMeeting"), {},
               [](SimState&) { service().post(WM_RTC_EXIT_ROOM, 0, 0); });
}

void CZelRTCHelper::SetRemoteVideoRenderCallback(const std::string& userId, IZelCloudRTCVideoRenderCallback* callback)
{
    journalOnly(QStringLiteral("CZelRTCHelper::SetRemoteVideoRenderCallback"), {qs(userId), callback != nullptr});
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

void CZelRTCHelper::WriteLog(const std::string& text) { journalOnly(QStringLiteral("CZelRTCHelper::WriteLog"), {qs(text)}); }

void CZelRTCHelper::StopLocalPreviewEx(bool identity)
{
    ZelSimInternal::journalOnly(QStringLiteral("CZelRTCHelper::StopLocalPreviewEx"), {identity});
}

void CZelRTCHelper::StartLocalPreviewEx(IZelCloudRTCVideoRenderCallback* callback, bool identity, bool mirror)
{
    ZelSimInternal::journalOnly(QStringLiteral("CZelRTCHelper::StartLocalPreviewEx"),
                                {callback != nullptr, identity, mirror});
}
