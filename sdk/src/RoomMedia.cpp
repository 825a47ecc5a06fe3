// Signalling calls of the room's media handling.
#include "ZelSignalHelper.h"

#include "sim/Calls.h"

using namespace ZelSimInternal;

void CZelSignalHelper::UpdateStopPolling() { journalOnly(QStringLiteral("CZelSignalHelper::UpdateStopPolling")); }

// The ban is kept in the helper's own member, which IsForbidSceenShot() reads back; no broadcast
// follows and the meeting's state is not touched.
void CZelSignalHelper::SetForbidSceenShot(bool forbid)
{
    journalOnly(QStringLiteral("CZelSignalHelper::SetForbidSceenShot"), {forbid});
    m_bForbidSceenShot = forbid;
}

bool CZelSignalHelper::IsForbidSceenShot() const { return m_bForbidSceenShot; }
