// The share toolbar's calls: the share's options (sound, smooth motion) and
// the local share's pause.
#include "CGlobal.h"
#include "SDKSignal.h"
#include "ZelRTCHelper.h"
#include "ZelSignalHelper.h"
#include "ZelSim.h"
#include "sim/Calls.h"
#include "sim/SimState.h"

using namespace ZelSimInternal;

void CZelRTCHelper::SetQosPreference(bool smoothFirst)
{
    journalOnly(QStringLiteral("CZelRTCHelper::SetQosPreference"), {smoothFirst});
}

// False until SetSmoothFirst has saved a value; both use the same key.
bool CGlobal::IsSmoothFirst() const { return loadValue(QStringLiteral("share/smoothFirst"), false).toBool(); }

void CGlobal::SetSmoothFirst(bool on)
{
    journalOnly(QStringLiteral("CGlobal::SetSmoothFirst"), {on});
    saveValue(QStringLiteral("share/smoothFirst"), on);
}

namespace ZelSim {

bool setLocalSharePaused(bool paused)
{
    // Needs an active meeting in which the local member shares a screen (1) or a window (2). A
    // whiteboard share does not count, so the call then returns false and pauses nothing.
    const bool sharing = service().withState([](SimState& s) {
        const SimMember* self = s.meeting.active() ? s.meeting.local() : nullptr;
        return self && (self->share == 1 || self->share == 2);
    });
    if (!sharing)
        return false;
    // Called after withState has returned, not from inside its callback.
    pauseShare(paused);
    return true;
}

} // namespace ZelSim
