#include "MeetingRoom/RTCRenderCallback.h"

CRTCRenderCallback* CRTCRenderCallback::GetInstPtr()
{
    static CRTCRenderCallback* s_pInst = new CRTCRenderCallback;
    return s_pInst;
}

void CRTCRenderCallback::OnRenderVideoFrame(const char*, TagZelCloudRTCVideoStreamType, ZelCloudRTCVideoFrame*)
{
    // Never blocks and never calls back into the library: the render thread waits.
    m_framesSeen.fetch_add(1, std::memory_order_relaxed);
}
