// The media helper's device choice and device tests: switching the
// microphone, speaker and camera in use, opening them, the test levels, AI
// noise suppression, audio options and the engine's mirror.
#include "ZelRTCHelper.h"

#include "sim/Calls.h"
#include "sim/DeviceTests.h"

#include <QDebug>

using namespace ZelSimInternal;

namespace {

// The engine object of the helper: one for the process, its state is the service's.
class SimRtcEngine : public IZelCloudRTCEngine {
public:
    // The setting goes into the service's state and the engine keeps nothing itself, so one object
    // can serve all helpers.
    void SetLocalVideoMirror(bool mirror) override
    {
        journalOnly(QStringLiteral("IZelCloudRTCEngine::SetLocalVideoMirror"), {mirror});
        service().withState([mirror](SimState& s) { s.deviceSettings.mirror = mirror; });
    }
};

// The entry at a position of a public list, null outside it.
const RtcDeviceRecord* entryAt(const std::vector<RtcDeviceRecord>& list, int index)
{
    // The sign is tested before the cast, which would turn -1 into a huge position. The pointer
    // leads into the list and holds only until the list changes.
    return index >= 0 && size_t(index) < list.size() ? &list[size_t(index)] : nullptr;
}

// Returns a copy, so the caller can go through it outside the state.
std::vector<SimDevice> camerasOfService()
{
    return service().withState([](SimState& s) { return s.cameras; });
}

} // namespace

void CZelRTCHelper::RefreshCameraListInfo()
{
    journalOnly(QStringLiteral("CZelRTCHelper::RefreshCameraListInfo"));
    const std::vector<SimDevice> cameras = camerasOfService();
    // The list is rebuilt from nothing, so pointers into the old one end here.
    // ReStartCameraIfNeeded looks its index up in this list and sees a newly attached camera only
    // after a refresh.
    m_vecCameraDevices.clear();
    for (size_t i = 0; i < cameras.size(); ++i)
        m_vecCameraDevices.push_back({cameras[i].name, cameras[i].id, int(i), int(i), {}});
}

// deviceIndex is the zero-based place in m_vecMicDevices. keepMuted is journalled and changes
// nothing else.
void CZelRTCHelper::RTCReStartMicIfNeeded(int deviceIndex, bool keepMuted)
{
    journalOnly(QStringLiteral("CZelRTCHelper::RTCReStartMicIfNeeded"), {deviceIndex, keepMuted});
    const RtcDeviceRecord* entry = entryAt(m_vecMicDevices, deviceIndex);
    // A bad index leaves the microphone in use as it was, in the helper and in the service.
    if (!entry) {
        qWarning() << "[SDK]RTCReStartMicIfNeeded: no microphone at" << deviceIndex;
        return;
    }
    m_strCurMicId = entry->id;
    // The id is kept in two places, the helper and the service, and both must change together. The
    // lambda takes its own copy of it.
    service().withState([id = entry->id](SimState& s) { s.deviceSettings.mic = id; });
}

void CZelRTCHelper::ReStartSpeakerIfNeeded(int deviceIndex, bool keepMuted)
{
    journalOnly(QStringLiteral("CZelRTCHelper::ReStartSpeakerIfNeeded"), {deviceIndex, keepMuted});
    // Works as for the microphone, on the speaker list and the service's speaker setting.
    const RtcDeviceRecord* entry = entryAt(m_vecSpeakerDevices, deviceIndex);
    if (!entry) {
        qWarning() << "[SDK]ReStartSpeakerIfNeeded: no speaker at" << deviceIndex;
        return;
    }
    m_strCurSpeakerId = entry->id;
    service().withState([id = entry->id](SimState& s) { s.deviceSettings.speaker = id; });
}

// True means that the camera really changed. False covers a scripted failure, an index outside the
// list and the choice of the camera already in use, so it can't be read as an error by itself.
bool CZelRTCHelper::ReStartCameraIfNeeded(int deviceIndex)
{
    if (failed(journalAndCheck(QStringLiteral("CZelRTCHelper::ReStartCameraIfNeeded"), {deviceIndex})))
        return false;
    const RtcDeviceRecord* entry = entryAt(m_vecCameraDevices, deviceIndex);
    if (!entry) {
        qWarning() << "[SDK]ReStartCameraIfNeeded: no camera at" << deviceIndex;
        return false;
    }
    // The capture moves only when another camera is chosen.
    return service().withState([id = entry->id](SimState& s) {
        // The comparison has to come before the assignment, or it would always find the same
        // camera.
        const bool moved = s.deviceSettings.camera != id;
        s.deviceSettings.camera = id;
        return moved;
    });
}

void CZelRTCHelper::OpenCurrentMicDevice() { journalOnly(QStringLiteral("CZelRTCHelper::OpenCurrentMicDevice")); }

void CZelRTCHelper::OpenCurrentCameraDevice() { journalOnly(QStringLiteral("CZelRTCHelper::OpenCurrentCameraDevice")); }

void CZelRTCHelper::StartMicDeviceTest()
{
    journalOnly(QStringLiteral("CZelRTCHelper::StartMicDeviceTest"));
    // Test 0 is the microphone and test 1 the speaker; start and stop must use the same number.
    startDeviceTest(0);
}

void CZelRTCHelper::StopMicDeviceTest()
{
    journalOnly(QStringLiteral("CZelRTCHelper::StopMicDeviceTest"));
    stopDeviceTest(0);
}

void CZelRTCHelper::StartSpeakerDeviceTest(const QString& soundFile)
{
    // The sound file is journalled, but startDeviceTest is not told of it.
    journalOnly(QStringLiteral("CZelRTCHelper::StartSpeakerDeviceTest"), {soundFile});
    startDeviceTest(1);
}

void CZelRTCHelper::StopSpeakerDeviceTest()
{
    journalOnly(QStringLiteral("CZelRTCHelper::StopSpeakerDeviceTest"));
    stopDeviceTest(1);
}

void CZelRTCHelper::SetEnableAudioAiNs(bool enable)
{
    journalOnly(QStringLiteral("CZelRTCHelper::SetEnableAudioAiNs"), {enable});
    service().withState([enable](SimState& s) { s.deviceSettings.aiNs = enable; });
}

void CZelRTCHelper::SetAudioOption(int option, const char* data, int value)
{
    // The data bytes are journalled as whether there were any.
    journalOnly(QStringLiteral("CZelRTCHelper::SetAudioOption"), {option, data != nullptr, value});
}

IZelCloudRTCEngine* CZelRTCHelper::GetRTCEngine()
{
    // Made at the first call, which C++ makes safe against two threads at once, and kept until the
    // process ends. Callers must not delete it.
    static SimRtcEngine engine;
    return &engine;
}
