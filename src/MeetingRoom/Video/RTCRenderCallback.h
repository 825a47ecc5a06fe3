#pragma once
// The one render callback the media library calls for every received video
// stream and the local preview, on its render thread. It finds the record of
// the frame's user (the local record for an empty id, the share record
// "sharescreen_<id>" for stream type 1) and hands the frame to it.
//
// Lock order, everywhere: the frame lock, then the video facade's mutex,
// then the hub's tile-map mutex. The hub's tile deletion takes the frame lock
// too, so no record is deleted while a frame is handed to it.

#include "ZelRTCTypes.h"

#include <QMutex>

#include <atomic>
#include <cstdint>

class CRTCRenderCallback : public IZelCloudRTCVideoRenderCallback {
public:
    // Made on first use; lives until the process ends.
    static CRTCRenderCallback* GetInstPtr();
    // Held from before a frame's record lookup until the record has played it.
    static QMutex& FrameLock();

    void OnRenderVideoFrame(const char* userId, TagZelCloudRTCVideoStreamType type,
                            ZelCloudRTCVideoFrame* frame) override;
    uint64_t framesSeen() const { return m_framesSeen.load(std::memory_order_relaxed); }
    // Frames without a record to go to (a user who left, a share not shown yet).
    uint64_t framesWithoutRecord() const { return m_framesWithoutRecord.load(std::memory_order_relaxed); }

private:
    CRTCRenderCallback() = default;
    std::atomic<uint64_t> m_framesSeen{0};
    std::atomic<uint64_t> m_framesWithoutRecord{0};
};
