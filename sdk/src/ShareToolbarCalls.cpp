// The share toolbar's calls: annotation of the local share, the share's
// options (sound, smooth motion) and the local share's pause.
#include "CGlobal.h"
#include "SDKSignal.h"
#include "ZelRTCHelper.h"
#include "ZelSignalHelper.h"
#include "ZelSim.h"
#include "sim/Calls.h"
#include "sim/SimState.h"

using namespace ZelSimInternal;

int CZelSignalHelper::RequestpermissionComments()
{
    const Switch sw = journalAndCheck(QStringLiteral("CZelSignalHelper::RequestpermissionComments"));
    return failed(sw) ? sw.result.value_or(-1) : 0;
}

int CZelSignalHelper::ModifyCommentPrivilege(int editControl, int editorName, int boardEdit)
{
    const Switch sw =
        journalAndCheck(QStringLiteral("CZelSignalHelper::ModifyCommentPrivilege"), {editControl, editorName, boardEdit});
    return failed(sw) ? sw.result.value_or(-1) : 0;
}

void CZelRTCHelper::SetQosPreference(bool smoothFirst)
{
    journalOnly(QStringLiteral("CZelRTCHelper::SetQosPreference"), {smoothFirst});
}

bool CGlobal::IsSmoothFirst() const { return loadValue(QStringLiteral("share/smoothFirst"), false).toBool(); }

void CGlobal::SetSmoothFirst(bool on)
{
    journalOnly(QStringLiteral("CGlobal::SetSmoothFirst"), {on});
    saveValue(QStringLiteral("share/smoothFirst"), on);
}

namespace ZelSim {

bool setLocalSharePaused(bool paused)
{
    const bool sharing = service().withState([](SimState& s) {
        const SimMember* self = s.meeting.active() ? s.meeting.local() : nullptr;
        return self && (self->share == 1 || self->share == 2);
    });
    if (!sharing)
        return false;
    if (paused)
        emitSignal([](SDKSignal* sdk) { emit sdk->sigShareWndPause(); });
    else
        emitSignal([](SDKSignal* sdk) { emit sdk->sigShareWndResume(); });
    return true;
}

} // namespace ZelSim
