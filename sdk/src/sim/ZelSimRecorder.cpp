// Control surface of the local recorder, the store directory's settings, the
// media warnings (2050) and the local preview's frame size.
#include "ZelSim.h"

#include "../MediaEngine.h"
#include "../RoomRecorder.h"
#include "../Singleton.h"
#include "CGlobal.h"
#include "Payloads.h"
#include "SimCore.h"
#include "ZelMeetingMsg.h"

using namespace ZelSimInternal;

namespace {
// The receiver of the message owns the text and has to free it.
const PayloadKind<QString> kWarningText{"warningText", Owner::Receiver};
constexpr int kMaxLocalSide = 4096;
} // namespace

namespace ZelSim {

// All fields are read in one withState() call, so they belong to the same moment; separate calls
// could mix the counts before and after a stop.
Recorder recorder()
{
    return service().withState([](SimState& s) {
        Recorder r;
        r.running = s.recorder.running;
        r.paused = s.recorder.paused;
        r.starts = s.recorder.starts;
        r.stops = s.recorder.stops;
        r.failed = s.recorder.failed;
        r.folder = s.recorder.folder;
        return r;
    });
}

void setMinFreeSpace(int mib) { ZelSingletonAccess::store(CGlobal::Instance(), QStringLiteral("store/minFreeMiB"), mib); }

void setStoreDirectory(const QString& dir)
{
    ZelSingletonAccess::store(CGlobal::Instance(), QStringLiteral("store/directory"), dir);
    // The member is set besides the stored setting, as code reading it directly would otherwise
    // keep the old directory.
    CGlobal::Instance().m_qstrLocalStoreDirectory = dir;
}

// The text is adopted before the work is queued, so it is owned from the start. On the service
// thread the recorder learns of the code before the message is posted.
void postMediaWarning(int code, const QString& text)
{
    const uintptr_t l = core().payloads.adopt(kWarningText, std::make_unique<QString>(text));
    service().run([code, l](SimState& s) {
        recorderWarning(s, code);
        // By way of uint32_t a negative code keeps to 32 bits: -1 is sent as 4294967295, not as 64
        // set bits.
        service().postAdopted(WM_WEBRTC_WARNING, uintptr_t(uint32_t(code)), l);
    });
}

// 0 x 0 is accepted as a pair and stored as such; otherwise both sides must lie within 1 to 4096,
// so 0 x 720 is refused. Unlike setFrameSize(), odd sizes are allowed.
bool setLocalFrameSize(int width, int height)
{
    const bool follow = width == 0 && height == 0;
    if (!follow && (width < 1 || height < 1 || width > kMaxLocalSide || height > kMaxLocalSide))
        return false;
    service().withState([=](SimState& s) {
        s.media.localWidth = width;
        s.media.localHeight = height;
    });
    mediaEngine().wake();
    return true;
}

} // namespace ZelSim
