#pragma once
// The one render callback the media library calls for every remote stream,
// on its render thread. Attendee records hook it for their user id when
// their video is subscribed.
//
// Only the hook exists so far: frames are counted and dropped until the
// frame path to the screen module comes with the video area.

#include "ZelRTCTypes.h"

#include <atomic>
#include <cstdint>

class CRTCRenderCallback : public IZelCloudRTCVideoRenderCallback {
public:
    // Made on first use; lives until the process ends.
    static CRTCRenderCallback* GetInstPtr();

    void OnRenderVideoFrame(const char* userId, TagZelCloudRTCVideoStreamType type,
                            ZelCloudRTCVideoFrame* frame) override;
    uint64_t framesSeen() const { return m_framesSeen.load(std::memory_order_relaxed); }

private:
    CRTCRenderCallback() = default;
    std::atomic<uint64_t> m_framesSeen{0};
};
