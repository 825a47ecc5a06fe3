// Frames the media library hands the camera preview: sizes, lengths and
// pixels as the render thread passes them. The preview copies what it
// accepts into one plane layout and refuses the rest, keeping its last
// picture.
#include "FuzzSupport.h"

#include "PreviewFrameBuffer.h"

#include <cstring>
#include <vector>

namespace {
PreviewFrameBuffer* s_buffer = nullptr;

uint32_t word(FuzzSupport::Input& in)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | in.byte();
    return v;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::None);
    s_buffer = new PreviewFrameBuffer;
    return 0;
}

// Input: width (2 bytes), height (2 bytes), claimed length (4 bytes), a flag
// byte (bit 0: no data), pixels.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    const int width = int(int16_t((in.byte() << 8) | in.byte()));
    const int height = int(int16_t((in.byte() << 8) | in.byte()));
    const uint32_t claimed = word(in);
    const uint8_t flags = in.byte();
    const size_t offset = std::min<size_t>(size, 9);
    std::vector<uint8_t> pixels(data + offset, data + size);
    // The length never claims more than the buffer holds (the library's promise).
    const uint32_t length = std::min<uint32_t>(claimed, uint32_t(pixels.size()));
    const uint8_t* pData = (flags & 1) || pixels.empty() ? nullptr : pixels.data();
    const PreviewFrameBuffer::Layout before = s_buffer->layout();
    const char* why = s_buffer->copyFrame(pData, length, width, height);
    const PreviewFrameBuffer::Layout& l = s_buffer->layout();
    FUZZ_CHECK(l.bytes <= s_buffer->capacity());
    if (why) {
        // Refused: the last picture stays as it was.
        FUZZ_CHECK(l.width == before.width && l.height == before.height);
        return 0;
    }
    FUZZ_CHECK(pData && length >= PreviewFrameBuffer::sourceBytes(width, height));
    FUZZ_CHECK(l.width == width / 8 * 8 && l.height == height && l.width > 0);
    FUZZ_CHECK(l.chromaHeight == (height + 1) / 2 && l.chromaWidth == l.width / 2);
    // The last V row is the source's last V row.
    const size_t srcStride = size_t((width + 1) / 2);
    const size_t rows = size_t((height + 1) / 2);
    const uint8_t* srcV = pData + size_t(width) * size_t(height) + srcStride * rows;
    FUZZ_CHECK(std::memcmp(s_buffer->planeV() + size_t(l.chromaHeight - 1) * size_t(l.chromaWidth),
                           srcV + (rows - 1) * srcStride, size_t(l.chromaWidth)) == 0);
    return 0;
}
