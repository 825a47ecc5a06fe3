#pragma once
// The meeting library's media helper, one object for the whole process. It is
// made on first use and lives until the process ends: every part of the client
// reaches it here, and nobody deletes it.

#include "ZelRTCHelper.h"

namespace RtcHelper {

// The helper, made on the first call; safe from any thread.
CZelRTCHelper* instance();

} // namespace RtcHelper
