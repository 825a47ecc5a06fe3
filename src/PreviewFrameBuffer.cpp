/*
 * Keeps the latest I420 frame in one reusable buffer, cropping each row on the right and dropping
 * the source's stride. copyFrame checks the input, lets setVideoSize rebuild the shared layout
 * when the used size differs, then copies the three planes to the offsets layoutFor worked out.
 * Every refusal comes before the first write, so a rejected frame leaves the previous picture and
 * layout intact.
 */
#include "PreviewFrameBuffer.h"

#include <algorithm>
#include <cstring>

PreviewFrameBuffer::PreviewFrameBuffer() = default;

PreviewFrameBuffer::Layout PreviewFrameBuffer::layoutFor(int width, int height)
{
    Layout l;
    if (width <= 0 || height <= 0)
        return l;
    l.width = width;
    l.height = height;
    l.chromaWidth = width / 2;
    l.chromaHeight = (height + 1) / 2;
    const size_t luma = size_t(width) * size_t(height);
    const size_t chroma = size_t(l.chromaWidth) * size_t(l.chromaHeight);
    // For 8 x 5, luma is 40 bytes and each chroma plane 4 x 3 = 12, so U starts at 40, V at 52 and
    // the total is 64.
    l.uOffset = luma;
    l.vOffset = luma + chroma;
    l.bytes = luma + 2 * chroma;
    return l;
}

uint64_t PreviewFrameBuffer::sourceBytes(int frameWidth, int frameHeight)
{
    if (frameWidth <= 0 || frameHeight <= 0)
        return 0;
    const uint64_t luma = uint64_t(frameWidth) * uint64_t(frameHeight);
    const uint64_t chroma = uint64_t((frameWidth + 1) / 2) * uint64_t((frameHeight + 1) / 2);
    return luma + 2 * chroma;
}

bool PreviewFrameBuffer::setVideoSize(int width, int height)
{
    if (width <= 0 || height <= 0 || (width == m_layout.width && height == m_layout.height))
        return false;
    m_layout = layoutFor(width, height);
    // The picture needs less than two bytes a pixel; the buffer only grows,
    // from the first picture on (a preview never shown holds none), and at
    // once to a 1080p picture's size.
    const size_t need = size_t(width) * size_t(height) * 2;
    if (m_buffer.size() < need)
        m_buffer.assign(std::max(need, kInitialBytes), 0);
    // Zero luma with chroma at its neutral 128 gives black; zero chroma would show as green.
    std::memset(m_buffer.data(), 0, m_layout.uOffset);
    std::memset(m_buffer.data() + m_layout.uOffset, 128, m_layout.bytes - m_layout.uOffset);
    return true;
}

// Returns nullptr on success, otherwise a short literal naming the reason for refusal.
const char* PreviewFrameBuffer::copyFrame(const uint8_t* pData, uint64_t length, int frameWidth, int frameHeight,
                                          bool* pSizeChanged)
{
    if (pSizeChanged)
        *pSizeChanged = false;
    if (!pData)
        return "no data";
    if (frameWidth <= 0 || frameHeight <= 0)
        return "no size";
    if (frameWidth > kMaxSide || frameHeight > kMaxSide)
        return "too large";
    const int usedWidth = frameWidth / 8 * 8;
    if (usedWidth == 0)
        return "narrower than 8 px";
    // The full, uncropped size counts here: a 15 x 5 frame needs 75 + 2 * 8 * 3 = 123 bytes,
    // though only 64 are kept.
    if (length < sourceBytes(frameWidth, frameHeight))
        return "data shorter than the size";
    if (usedWidth != m_layout.width || frameHeight != m_layout.height) {
        const bool changed = setVideoSize(usedWidth, frameHeight);
        if (pSizeChanged)
            *pSizeChanged = changed;
    }
    // Fetched after the resize, because growing the vector can move its storage.
    uint8_t* out = m_buffer.data();
    const size_t srcStride = size_t(frameWidth);
    for (int y = 0; y < frameHeight; ++y)
        std::memcpy(out + size_t(y) * size_t(usedWidth), pData + size_t(y) * srcStride, size_t(usedWidth));
    // Source chroma rows are stepped by the uncropped width: at 15 wide the stride is 8, while 4
    // bytes a row are copied.
    const size_t srcChromaStride = size_t((frameWidth + 1) / 2);
    const size_t srcChromaRows = size_t((frameHeight + 1) / 2);
    const uint8_t* srcU = pData + size_t(frameWidth) * size_t(frameHeight);
    const uint8_t* srcV = srcU + srcChromaStride * srcChromaRows;
    const size_t rowBytes = size_t(m_layout.chromaWidth);
    for (int y = 0; y < m_layout.chromaHeight; ++y) {
        std::memcpy(out + m_layout.uOffset + size_t(y) * rowBytes, srcU + size_t(y) * srcChromaStride, rowBytes);
        std::memcpy(out + m_layout.vOffset + size_t(y) * rowBytes, srcV + size_t(y) * srcChromaStride, rowBytes);
    }
    return nullptr;
}
