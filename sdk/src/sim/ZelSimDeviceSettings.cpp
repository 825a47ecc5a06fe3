// In-meeting device settings, service side: the device tests post their
// level scripts (2087 microphone, 2088 speaker) while they run; controls for
// the tests to read the devices in use and to script the levels.
#include "ZelSim.h"

#include "DeviceTests.h"
#include "SimCore.h"
#include "ZelMeetingMsg.h"

#include <algorithm>
#include <atomic>

using namespace ZelSimInternal;

namespace {

// Which script of a kind runs; a stop or a new start ends the older loop at
// its next round.
std::atomic<int> g_levelRun[2] = {{0}, {0}};

void levelRound(SimState& s, int kind, int run, size_t next)
{
    if (g_levelRun[kind].load() != run)
        return;
    SimDeviceSettings& d = s.deviceSettings;
    if (!(kind == 0 ? d.micTest : d.speakerTest))
        return;
    const std::vector<int>& levels = kind == 0 ? d.micLevels : d.speakerLevels;
    if (levels.empty())
        return;
    if (next >= levels.size()) {
        if (!d.repeat[kind])
            return;
        next = 0;
    }
    // The level as an int in wParam, negative ones too.
    service().post(kind == 0 ? WM_MIC_TEST_VOLUME : WM_SPEAKER_TEST_VOLUME, uintptr_t(intptr_t(levels[next])), 0);
    Switch after;
    after.delayMs = d.intervalMs[kind];
    // The next level is work of its own: settle() follows a few, not all.
    CauseScope own(0);
    service().submit(after, [kind, run, next](SimState& st) { levelRound(st, kind, run, next + 1); });
}

} // namespace

namespace ZelSimInternal {

void startDeviceTest(int kind)
{
    const int run = ++g_levelRun[kind];
    service().withState([kind](SimState& s) {
        (kind == 0 ? s.deviceSettings.micTest : s.deviceSettings.speakerTest) = true;
    });
    service().run([kind, run](SimState& s) { levelRound(s, kind, run, 0); });
}

void stopDeviceTest(int kind)
{
    ++g_levelRun[kind];
    service().withState([kind](SimState& s) {
        (kind == 0 ? s.deviceSettings.micTest : s.deviceSettings.speakerTest) = false;
    });
}

} // namespace ZelSimInternal

namespace ZelSim {

std::string currentDevice(int kind)
{
    return service().withState([kind](SimState& s) {
        const SimDeviceSettings& d = s.deviceSettings;
        return kind == 0 ? d.mic : kind == 1 ? d.speaker : d.camera;
    });
}

bool deviceTestRunning(int kind)
{
    return service().withState([kind](SimState& s) {
        return kind == 0 ? s.deviceSettings.micTest : s.deviceSettings.speakerTest;
    });
}

void setTestLevels(int kind, const QList<int>& levels, int intervalMs, bool repeat)
{
    const int k = kind == 0 ? 0 : 1;
    std::vector<int> list(levels.begin(), levels.end());
    service().withState([&](SimState& s) {
        (k == 0 ? s.deviceSettings.micLevels : s.deviceSettings.speakerLevels) = std::move(list);
        s.deviceSettings.intervalMs[k] = std::max(10, intervalMs);
        s.deviceSettings.repeat[k] = repeat;
    });
}

void setShowAINS(bool offered)
{
    service().withState([offered](SimState& s) { s.deviceSettings.showAINS = offered; });
}

bool localMirror()
{
    return service().withState([](SimState& s) { return s.deviceSettings.mirror; });
}

} // namespace ZelSim
