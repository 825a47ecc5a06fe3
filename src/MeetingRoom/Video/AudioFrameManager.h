#pragma once
// Receives the captured microphone audio the media library hands over; the
// subtitles read it from here.

#include "ZelRTCTypes.h"

#include <atomic>

class CAudioFrameManager : public IZelCloudRTCAudioFrameCallback {
public:
    static CAudioFrameManager* Instance();
    // Media library's thread.
    void OnCapturedAudioFrame(ZelCloudRTCAudioFrame* frame) override;
    long long frameCount() const { return m_llFrames.load(); }

private:
    CAudioFrameManager() = default;
    std::atomic<long long> m_llFrames{0};
};
