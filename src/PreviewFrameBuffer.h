#pragma once
// The camera preview's own copy of the latest I420 frame, packed without
// padding: Y (width x height), then U and V, each (width / 2) x
// ((height + 1) / 2). The width is the frame's width rounded down to a
// multiple of 8. Copy and drawing read the same layout, so odd heights keep
// V where the drawing looks for it. Not locked: the owner locks.

#include <cstddef>
#include <cstdint>
#include <vector>

class PreviewFrameBuffer {
public:
    // Taken at the first picture, so that a 1080p preview never grows it.
    static constexpr size_t kInitialBytes = size_t(1920) * 1080 * 2;
    // Larger frames are refused: a preview never needs them.
    static constexpr int kMaxSide = 4096;

    struct Layout {
        int width = 0;          // used width: frame width rounded down to 8
        int height = 0;
        int chromaWidth = 0;    // width / 2
        int chromaHeight = 0;   // (height + 1) / 2
        size_t uOffset = 0;
        size_t vOffset = 0;
        size_t bytes = 0;       // Y, U and V together
    };
    // The packed layout of a picture of that used size.
    static Layout layoutFor(int width, int height);
    // The I420 bytes a frame of that size needs (chroma rounded up).
    static uint64_t sourceBytes(int frameWidth, int frameHeight);

    PreviewFrameBuffer();

    // Copies a frame into the buffer, resizing it first when the used size
    // changed. Null (and why) for a frame that cannot be taken: no data, no
    // or negative size, narrower than 8 px, larger than kMaxSide, or shorter
    // data than its size needs. Returns true when the size changed too in
    // *pSizeChanged.
    const char* copyFrame(const uint8_t* pData, uint64_t length, int frameWidth, int frameHeight,
                          bool* pSizeChanged = nullptr);
    // A new size (a black picture); false when either side is 0 or nothing changes.
    bool setVideoSize(int width, int height);

    const Layout& layout() const { return m_layout; }
    int width() const { return m_layout.width; }
    int height() const { return m_layout.height; }
    size_t capacity() const { return m_buffer.size(); }
    const uint8_t* planeY() const { return m_buffer.data(); }
    const uint8_t* planeU() const { return m_buffer.data() + m_layout.uOffset; }
    const uint8_t* planeV() const { return m_buffer.data() + m_layout.vOffset; }

private:
    std::vector<uint8_t> m_buffer;
    Layout m_layout;
};
