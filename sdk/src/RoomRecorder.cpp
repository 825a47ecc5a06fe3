// The local recorder: it runs from the room's report of recording status
// true until StopRecord or the report false, whichever comes first; a 2108
// warning means it never started, a 2109 ends it.
#include "RoomRecorder.h"

#include "CGlobal.h"
#include "sim/SimCore.h"
#include "sim/SimState.h"

using namespace ZelSimInternal;

namespace {
constexpr int kWarnStartFailed = 2108;
constexpr int kWarnStopped = 2109;
constexpr int kDefaultMinFreeMiB = 500;

void endRecording(SimRecorder& r)
{
    if (r.running)
        ++r.stops;
    r.running = false;
    r.paused = false;
}
} // namespace

int CGlobal::GetMinFreeSpaceMB() const
{
    return loadValue(QStringLiteral("store/minFreeMiB"), kDefaultMinFreeMiB).toInt();
}

namespace ZelSimInternal {

void recorderReport(bool recording)
{
    // Read before taking the state: the settings object has its own file.
    const QString folder = recording ? CGlobal::Instance().GetStoreDirectory() + QStringLiteral("/video/") : QString();
    service().withState([&](SimState& s) {
        SimRecorder& r = s.recorder;
        if (!recording) {
            endRecording(r);
            return;
        }
        if (r.running)
            return;
        r.running = true;
        r.paused = false;
        r.folder = folder;
        ++r.starts;
    });
}

void recorderStop()
{
    service().withState([](SimState& s) { endRecording(s.recorder); });
}

void recorderPause(bool pause)
{
    service().withState([pause](SimState& s) {
        if (s.recorder.running)
            s.recorder.paused = pause;
    });
}

void recorderWarning(SimState& s, int code)
{
    SimRecorder& r = s.recorder;
    if (code == kWarnStartFailed && r.running) {
        r.running = false;
        r.paused = false;
        --r.starts;
        ++r.failed;
    } else if (code == kWarnStopped) {
        endRecording(r);
    }
}

} // namespace ZelSimInternal
