#include "Common/RtcHelper.h"

#include <QMutex>

namespace RtcHelper {

CZelRTCHelper* instance()
{
    static QMutex s_mutex;
    QMutexLocker lock(&s_mutex);
    if (!CZelRTCHelper::s_pRtcHelper)
        new CZelRTCHelper;   // registers itself in s_pRtcHelper
    return CZelRTCHelper::s_pRtcHelper;
}

} // namespace RtcHelper
