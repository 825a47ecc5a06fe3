// Signalling calls of the room's media handling.
#include "ZelSignalHelper.h"

#include "sim/Calls.h"

using namespace ZelSimInternal;

void CZelSignalHelper::UpdateStopPolling() { journalOnly(QStringLiteral("CZelSignalHelper::UpdateStopPolling")); }
