#include "MeetingRoom/Video/AudioFrameManager.h"

CAudioFrameManager* CAudioFrameManager::Instance()
{
    static CAudioFrameManager s_inst;
    return &s_inst;
}

void CAudioFrameManager::OnCapturedAudioFrame(ZelCloudRTCAudioFrame* frame)
{
    if (frame)
        m_llFrames.fetch_add(1);
}
