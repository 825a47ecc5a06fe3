#pragma once
// What a decoded I420 frame from the media library must be before it goes
// anywhere: a size the tiles can draw and as many bytes as that size needs.

#include "ZelRTCTypes.h"

#include <atomic>
#include <cstdint>

namespace VideoFrameCheck {

constexpr int kMaxWidth = 3840;
constexpr int kMaxHeight = 2160;

// Null for a frame that may be played, else why it may not.
inline const char* problem(const ZelCloudRTCVideoFrame* pFrame)
{
    if (!pFrame)
        return "no frame";
    if (pFrame->width <= 0 || pFrame->height <= 0)
        return "no size";
    if (pFrame->width > kMaxWidth || pFrame->height > kMaxHeight)
        return "too large";
    if ((pFrame->width | pFrame->height) & 1)
        return "odd size";
    if (!pFrame->data)
        return "no data";
    const uint64_t need = uint64_t(pFrame->width) * uint64_t(pFrame->height) * 3 / 2;
    if (pFrame->length < need)
        return "data shorter than the size";
    return nullptr;
}

// Frames dropped while a sender keeps sending are logged at the first and
// every thousandth, not one a frame.
inline bool logDrop(std::atomic<uint64_t>& counter)
{
    return counter.fetch_add(1, std::memory_order_relaxed) % 1000 == 0;
}

} // namespace VideoFrameCheck
