/*
 * Gives the client its media functions: device lists, entering and leaving the media room, video
 * and audio sinks, shares and recording. Calls are journalled first, and those that can be
 * scripted to fail return early. Device questions are answered from the service's current state,
 * while frames go to callbacks registered with the media engine under a key for each view. Lists
 * and strings handed out belong to the helper's Impl, so they end with the helper. The first
 * helper alive is the shared one, and destroying any helper clears the engine's callbacks.
 */
#include "ZelRTCHelper.h"

#include "MediaEngine.h"
#include "RoomRecorder.h"
#include "Singleton.h"
#include "sim/Calls.h"
#include "sim/RoomMedia.h"
#include "ZelMeetingMsg.h"
#include "ZelSim.h"

#include <QDebug>
#include <QGuiApplication>
#include <QScreen>

#include <set>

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
    // Filled by Impl::current before the list is handed out and not changed after that.
    std::vector<SimDevice> devices;
    int GetCount() const override { return int(devices.size()); }
    std::string GetDeviceName(int i) const override { return valid(i) ? devices[size_t(i)].name : std::string(); }
    std::string GetDeviceId(int i) const override { return valid(i) ? devices[size_t(i)].id : std::string(); }

private:
    // Positions outside the list give an empty name or id instead of an error.
    bool valid(int i) const { return i >= 0 && i < GetCount(); }
};

std::vector<SimDevice> devicesOf(int kind)
{
    // Kind 0 is microphones, 1 speakers and any other value cameras. The list is copied inside the
    // state, so callers work on it freely.
    return service().withState([kind](SimState& s) {
        return kind == 0 ? s.mics : kind == 1 ? s.speakers : s.cameras;
    });
}

} // namespace

// Each list handed out stays as it was when handed out: a later call with
// other devices makes a new one. The helper keeps the last few of each kind.
constexpr size_t kKeptCollections = 16;

struct CZelRTCHelper::Impl {
    // Guards lists and texts. It is separate from the singleton lock.
    QMutex mutex;
    std::deque<std::unique_ptr<Collection>> lists[3];   // microphones, speakers, cameras
    std::set<std::string> texts;   // names and ids handed out, valid as long as the helper

    const char* keep(const std::string& text)
    {
        QMutexLocker lock(&mutex);
        // A std::set doesn't move its elements, so pointers handed out earlier stay valid as more
        // are added. A text already present is found again, and asking twice gives the same
        // pointer.
        return texts.insert(text).first->c_str();
    }

    // Returns the newest list if the devices are still the same, else adds a new one. Callers may
    // therefore compare pointers to notice a change, as long as the older list is still kept.
    IZelDeviceCollection* current(int kind)
    {
        // The service is asked before the mutex is taken, so the two locks are not held together.
        std::vector<SimDevice> devices = devicesOf(kind);
        QMutexLocker lock(&mutex);
        auto& kept = lists[kind];
        // Names and ids must match in the same order, so devices that only changed places also
        // make a new list.
        const auto same = [&](const Collection& c) {
            return std::equal(c.devices.begin(), c.devices.end(), devices.begin(), devices.end(),
                              [](const SimDevice& a, const SimDevice& b) { return a.name == b.name && a.id == b.id; });
        };
        // Only the newest list is compared. Devices that change and then change back give a third
        // list, not the first again.
        if (kept.empty() || !same(*kept.back())) {
            auto c = std::make_unique<Collection>();
            c->devices = std::move(devices);
            kept.push_back(std::move(c));
            // The limit is counted for each kind. The 17th list deletes the first, and a pointer
            // to that one must no longer be used.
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
    // For microphones and speakers the first number of an entry is one higher than its place: the
    // first device gets 1 and 0.
    for (size_t i = 0; i < mics.size(); ++i)
        m_vecMicDevices.push_back({mics[i].name, mics[i].id, int(i) + 1, int(i), {}});
    const std::vector<SimDevice> speakers = devicesOf(1);
    for (size_t i = 0; i < speakers.size(); ++i)
        m_vecSpeakerDevices.push_back({speakers[i].name, speakers[i].id, int(i) + 1, int(i), {}});
    // Cameras differ from the two lists above: both numbers start at 0, as in
    // RefreshCameraListInfo.
    const std::vector<SimDevice> cameras = devicesOf(2);
    for (size_t i = 0; i < cameras.size(); ++i)
        m_vecCameraDevices.push_back({cameras[i].name, cameras[i].id, int(i), int(i), {}});
    // The first helper alive is the library's one; a second leaves it in place.
    // The caller owns the object; a reset of the stand-in deletes it if still alive.
    // The device lists above are read before the singleton lock is taken.
    // One reset hook however many helpers come and go between resets.
    QMutexLocker lock(&singletonMutex());
    if (!s_pRtcHelper)
        s_pRtcHelper = this;
    if (!s_resetHooked) {
        // The hook clears this flag when it runs, so the first helper made after a reset registers
        // again.
        s_resetHooked = true;
        onReset([] {
            // Deleting a null pointer does nothing, so a helper its owner has already deleted is
            // no trouble here.
            delete s_pRtcHelper;
            s_resetHooked = false;
        });
    }
}

CZelRTCHelper::~CZelRTCHelper()
{
    // The helper's callbacks go with it (the engine itself may be gone in a reset).
    if (MediaEngine* engine = mediaEngineIfAlive())
        engine->clearSinks();
    // This frees the lists and strings handed out, so the client must have dropped its pointers by
    // now.
    delete d;
    QMutexLocker lock(&singletonMutex());
    // Only the shared helper clears the pointer; the end of another one leaves it in place.
    if (s_pRtcHelper == this)
        s_pRtcHelper = nullptr;
}

// The collection stays the helper's and never changes once handed out.
IZelDeviceCollection* CZelRTCHelper::GetMicDevicesList()
{
    // A scripted failure gives null, while a machine without microphones gives a list with a count
    // of 0. Callers have to allow for both.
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

// Asks the service each time, so the answer may differ from m_vecMicDevices, which is a copy made
// earlier.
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
    // Level 0 stands for no active meeting as well as for a scripted failure.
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
    // The first device listed is taken as the default, and without devices the id is empty. Only
    // the helper's own field changes; the service's chosen microphone is not touched.
    m_strCurMicId = mics.empty() ? std::string() : mics.front().id;
}

void CZelRTCHelper::ResetCurSpeaker()
{
    journalOnly(QStringLiteral("CZelRTCHelper::ResetCurSpeaker"));
    const std::vector<SimDevice> speakers = devicesOf(1);
    m_strCurSpeakerId = speakers.empty() ? std::string() : speakers.front().id;
}

void CZelRTCHelper::ResetCurCamera() { journalOnly(QStringLiteral("CZelRTCHelper::ResetCurCamera")); }

void CZelRTCHelper::SetAudioFrameCallback(unsigned int mode, unsigned int sampleRate,
                                          IZelCloudRTCAudioFrameCallback* observer)
{
    journalOnly(QStringLiteral("CZelRTCHelper::SetAudioFrameCallback"), {mode, sampleRate, observer != nullptr});
    // The limits apply only when there is an observer, as null removes the current one and needs
    // no valid format. One or two channels from 8000 to 48000 Hz pass: 2 at 48000 is taken, 1 at
    // 96000 is refused.
    if (observer && (sampleRate < 8000 || sampleRate > 48000 || mode < 1 || mode > 2)) {
        qWarning().noquote() << QStringLiteral("[SDK]SetAudioFrameCallback refused: %1 channel(s) at %2 Hz")
                                    .arg(mode).arg(sampleRate);
        // A refused observer is handled like null, so the earlier one is removed too and doesn't
        // go on receiving.
        observer = nullptr;
    }
    mediaEngine().setAudioSink(observer, mode, sampleRate);
}

void CZelRTCHelper::EnterMeeting(int setting, const std::string& a, const std::string& b, const std::string& c,
                                 int audience)
{
    // The setting, the texts and the audience value are only journalled. The work is done by the
    // job, so the client learns of the entry from the posted message, not from the return of this
    // call.
    submitCall(QStringLiteral("CZelRTCHelper::EnterMeeting"), {setting, qs(a), qs(b), qs(c), audience},
               [](SimState& s) {
                   // The order matters: the room entry is posted before the streams of its
                   // members, and the network figures come last through a job of their own.
                   service().post(WM_RTC_ENTER_ROOM, 0, 0);
                   // The remote members' streams become receivable.
                   postAllAvailability(s);
                   // The first figures follow those, which go once the job is over.
                   service().submit(Switch(), [](SimState& st) { startNetworkReports(st); });
               });
}

void CZelRTCHelper::ExitMeeting()
{
    submitCall(QStringLiteral("CZelRTCHelper::ExitMeeting"), {},
               [](SimState& s) {
                   // The flag is cleared before the message is posted, so whoever handles the
                   // message already finds the media left.
                   s.meeting.mediaEntered = false;
                   service().post(WM_RTC_EXIT_ROOM, 0, 0);
               });
}

void CZelRTCHelper::SetRemoteVideoRenderCallback(const std::string& userId, IZelCloudRTCVideoRenderCallback* callback)
{
    journalOnly(QStringLiteral("CZelRTCHelper::SetRemoteVideoRenderCallback"), {qs(userId), callback != nullptr});
    // Only a real callback needs a user id; a null one passes on to remove the sink.
    if (userId.empty() && callback) {
        qWarning() << "[SDK]SetRemoteVideoRenderCallback without a user id: ignored";
        return;
    }
    // The 0 marks the camera stream and StartRemoteSubStreamViewEx uses 1. With separate keys one
    // user can have both views at once.
    mediaEngine().setVideoSink(MediaEngine::cameraKey(userId), userId, 0, callback);
}

// ---- local audio and video ---------------------------------------------------

void CZelRTCHelper::StartLocalAudio()
{
    journalOnly(QStringLiteral("CZelRTCHelper::StartLocalAudio"));
    mediaEngine().setLocalAudio(true);
}

void CZelRTCHelper::StopLocalAudio()
{
    journalOnly(QStringLiteral("CZelRTCHelper::StopLocalAudio"));
    mediaEngine().setLocalAudio(false);
}

void CZelRTCHelper::StartLocalSpeaker() { journalOnly(QStringLiteral("CZelRTCHelper::StartLocalSpeaker")); }

void CZelRTCHelper::StopLocalSpeaker() { journalOnly(QStringLiteral("CZelRTCHelper::StopLocalSpeaker")); }

bool CZelRTCHelper::StartLocalPreviewEx(IZelCloudRTCVideoRenderCallback* callback, bool publish, bool mirror)
{
    // publish and mirror are journalled only; what takes effect is the callback.
    if (failed(journalAndCheck(QStringLiteral("CZelRTCHelper::StartLocalPreviewEx"), {callback != nullptr, publish, mirror})))
        return false;
    if (!callback) {
        qWarning() << "[SDK]StartLocalPreviewEx without a callback: ignored";
        return false;
    }
    // The keys "local", "preview" and "test" are separate sinks, so the three local views don't
    // replace one another. Each stop call must name the key its start call used.
    mediaEngine().setVideoSink("local", std::string(), 0, callback);
    return true;
}

void CZelRTCHelper::StopLocalPreviewEx(bool publish)
{
    journalOnly(QStringLiteral("CZelRTCHelper::StopLocalPreviewEx"), {publish});
    // A null callback removes the sink, as in the other calls that stop a view.
    mediaEngine().setVideoSink("local", std::string(), 0, nullptr);
}

void CZelRTCHelper::StartPublishVideoStream() { journalOnly(QStringLiteral("CZelRTCHelper::StartPublishVideoStream")); }

void CZelRTCHelper::SetLocalPreviewCallback(IZelCloudRTCVideoRenderCallback* callback)
{
    journalOnly(QStringLiteral("CZelRTCHelper::SetLocalPreviewCallback"), {callback != nullptr});
    // Null is allowed here and ends the preview, as there is no separate call to stop it.
    mediaEngine().setVideoSink("preview", std::string(), 0, callback);
}

bool CZelRTCHelper::OpenCameraPreviewTest(IZelCloudRTCVideoRenderCallback* callback)
{
    if (failed(journalAndCheck(QStringLiteral("CZelRTCHelper::OpenCameraPreviewTest"), {callback != nullptr})))
        return false;
    // Null is refused instead of clearing the sink; CloseCameraPreviewTest is the call for that.
    if (!callback) {
        qWarning() << "[SDK]OpenCameraPreviewTest without a callback: ignored";
        return false;
    }
    mediaEngine().setVideoSink("test", std::string(), 0, callback);
    return true;
}

void CZelRTCHelper::CloseCameraPreviewTest()
{
    journalOnly(QStringLiteral("CZelRTCHelper::CloseCameraPreviewTest"));
    mediaEngine().setVideoSink("test", std::string(), 0, nullptr);
}

// ---- remote streams ----------------------------------------------------------

void CZelRTCHelper::StartRemoteStream(const std::string& userId, int type)
{
    journalOnly(QStringLiteral("CZelRTCHelper::StartRemoteStream"), {qs(userId), type});
}

void CZelRTCHelper::MuteRemoteVideoStream(const std::string& userId, bool mute)
{
    journalOnly(QStringLiteral("CZelRTCHelper::MuteRemoteVideoStream"), {qs(userId), mute});
    mediaEngine().setVideoMuted(userId, mute);
}

void CZelRTCHelper::MuteRemoteAudio(const std::string& userId, bool mute)
{
    journalOnly(QStringLiteral("CZelRTCHelper::MuteRemoteAudio"), {qs(userId), mute});
}

void CZelRTCHelper::StopRemoteViewEx(const std::string& userId)
{
    journalOnly(QStringLiteral("CZelRTCHelper::StopRemoteViewEx"), {qs(userId)});
    mediaEngine().setVideoSink(MediaEngine::cameraKey(userId), userId, 0, nullptr);
    // The mute is lifted along with the view, or the next view of this user would start muted.
    mediaEngine().setVideoMuted(userId, false);
}

void CZelRTCHelper::StartRemoteSubStreamViewEx(const std::string& userId, IZelCloudRTCVideoRenderCallback* callback)
{
    journalOnly(QStringLiteral("CZelRTCHelper::StartRemoteSubStreamViewEx"), {qs(userId), callback != nullptr});
    if (userId.empty() && callback) {
        qWarning() << "[SDK]StartRemoteSubStreamViewEx without a user id: ignored";
        return;
    }
    // Uses the key and stream number of the sub stream, so the user's camera view goes on
    // undisturbed.
    mediaEngine().setVideoSink(MediaEngine::subKey(userId), userId, 1, callback);
}

void CZelRTCHelper::StopRemoteSubStreamView(const std::string& userId)
{
    journalOnly(QStringLiteral("CZelRTCHelper::StopRemoteSubStreamView"), {qs(userId)});
    mediaEngine().setVideoSink(MediaEngine::subKey(userId), userId, 1, nullptr);
}

void CZelRTCHelper::SetRemoteVideoStreamType(const std::string& userId, int quality)
{
    journalOnly(QStringLiteral("CZelRTCHelper::SetRemoteVideoStreamType"), {qs(userId), quality});
}

// ---- sharing -------------------------------------------------------------------

bool CZelRTCHelper::StartDisplayShare(int display, void* reserved)
{
    if (failed(journalAndCheck(QStringLiteral("CZelRTCHelper::StartDisplayShare"), {display, reserved != nullptr})))
        return false;
    // Without a GUI application one display is assumed, which lets display 0 be shared in programs
    // without windows.
    const int screens = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                            ? int(QGuiApplication::screens().size())
                            : 1;
    // With two screens 0 and 1 are accepted and 2 is refused. The max keeps display 0 valid even
    // if Qt lists no screen at all.
    if (display < 0 || display >= std::max(1, screens)) {
        qWarning().noquote() << QStringLiteral("[SDK]StartDisplayShare: no display %1").arg(display);
        return false;
    }
    // Success means that the request is acceptable; the member's share field is not set here.
    return true;
}

bool CZelRTCHelper::StartWindowShare(unsigned long long window, void* reserved)
{
    if (failed(journalAndCheck(QStringLiteral("CZelRTCHelper::StartWindowShare"), {window, reserved != nullptr})))
        return false;
    // 0 is also what GetCGWndIDByQWidgetPtr returns for a widget without a native window.
    if (window == 0) {
        qWarning() << "[SDK]StartWindowShare without a window";
        return false;
    }
    return true;
}

namespace {
// The local member's share of that kind (1 screen, 2 window) ends.
void endLocalShare(int kind)
{
    service().withState([kind](SimState& s) {
        // The local member may be missing, and then there is no share to end.
        SimMember* self = s.meeting.local();
        // The kind has to match, so StopDisplayShare doesn't end a window share that is running,
        // nor the other way round.
        if (self && self->share == kind)
            self->share = 0;
    });
}
} // namespace

void CZelRTCHelper::StopDisplayShare()
{
    journalOnly(QStringLiteral("CZelRTCHelper::StopDisplayShare"));
    endLocalShare(1);
}

void CZelRTCHelper::StopWindowShare()
{
    journalOnly(QStringLiteral("CZelRTCHelper::StopWindowShare"));
    endLocalShare(2);
}

void CZelRTCHelper::EnableShareAudio(bool enable) { journalOnly(QStringLiteral("CZelRTCHelper::EnableShareAudio"), {enable}); }

bool CZelRTCHelper::CheckScreenRecordPermission()
{
    // Permission counts as given unless a failure is scripted.
    return !failed(journalAndCheck(QStringLiteral("CZelRTCHelper::CheckScreenRecordPermission")));
}

// ---- devices ---------------------------------------------------------------------

IZelDeviceCollection* CZelRTCHelper::GetCameraDevicesList()
{
    if (failed(journalAndCheck(QStringLiteral("CZelRTCHelper::GetCameraDevicesList"))))
        return nullptr;
    return d->current(2);
}

namespace {
// The result points into the list passed in, so that list must outlive it. The callers below hold
// theirs in a local variable for this reason.
const SimDevice* findDevice(const std::vector<SimDevice>& devices, const char* id)
{
    // Comparing a std::string with a null pointer is undefined, so null is sorted out before the
    // loop.
    if (!id)
        return nullptr;
    for (const SimDevice& dev : devices)
        if (dev.id == id)
            return &dev;
    return nullptr;
}
} // namespace

const char* CZelRTCHelper::GetMicNameByID(const char* deviceId)
{
    const std::vector<SimDevice> mics = devicesOf(0);
    const SimDevice* dev = findDevice(mics, deviceId);
    // The local list ends with this call, so the name is copied into the helper's own store first.
    // An unknown or null id gives null.
    return dev ? d->keep(dev->name) : nullptr;
}

const char* CZelRTCHelper::GetSpeakerNameByID(const char* deviceId)
{
    const std::vector<SimDevice> speakers = devicesOf(1);
    const SimDevice* dev = findDevice(speakers, deviceId);
    return dev ? d->keep(dev->name) : nullptr;
}

const char* CZelRTCHelper::GetDefaultMicID()
{
    const std::vector<SimDevice> mics = devicesOf(0);
    // The first device counts as the default, as in ResetCurMic. Without any device the result is
    // null, not an empty string.
    return mics.empty() ? nullptr : d->keep(mics.front().id);
}

const char* CZelRTCHelper::GetDefaultSpeakerID()
{
    const std::vector<SimDevice> speakers = devicesOf(1);
    return speakers.empty() ? nullptr : d->keep(speakers.front().id);
}

// ---- recording and reports -----------------------------------------------------

void CZelRTCHelper::PauseRecord()
{
    journalOnly(QStringLiteral("CZelRTCHelper::PauseRecord"));
    // The recording is held outside the helper, so pausing, resuming and stopping act on the same
    // recording whichever helper is called.
    recorderPause(true);
}

void CZelRTCHelper::ResumeRecord()
{
    journalOnly(QStringLiteral("CZelRTCHelper::ResumeRecord"));
    recorderPause(false);
}

void CZelRTCHelper::StopRecord()
{
    journalOnly(QStringLiteral("CZelRTCHelper::StopRecord"));
    recorderStop();
}

void CZelRTCHelper::UpdateUserName(const std::string& name)
{
    journalOnly(QStringLiteral("CZelRTCHelper::UpdateUserName"), {qs(name)});
}

void CZelRTCHelper::SetLogReportItem(int item, int value, const std::string& text)
{
    journalOnly(QStringLiteral("CZelRTCHelper::SetLogReportItem"), {item, value, qs(text)});
}

void CZelRTCHelper::WriteLog(const std::string& text) { journalOnly(QStringLiteral("CZelRTCHelper::WriteLog"), {qs(text)}); }
