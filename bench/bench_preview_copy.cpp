// The camera preview's frame copy: 1920 x 1080 I420 frames copied into the
// preview's buffer (the work done on the media library's render thread for
// every local frame), without GL.
// Run by hand: bench_preview_copy [frames] [width] [height]
//
// Aim in a release build: well under 33 ms a frame (30 frames a second).

#include "PreviewFrameBuffer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int width = argc > 2 ? std::atoi(argv[2]) : 1920;
    const int height = argc > 3 ? std::atoi(argv[3]) : 1080;
    if (frames <= 0 || width <= 0 || height <= 0) {
        std::fprintf(stderr, "usage: bench_preview_copy [frames] [width] [height]\n");
        return 2;
    }
    // A few different pictures, so that the copy is not of one cached frame.
    std::vector<std::vector<uint8_t>> pictures;
    for (int i = 0; i < 4; ++i)
        pictures.emplace_back(PreviewFrameBuffer::sourceBytes(width, height), uint8_t(40 * i + 16));
    PreviewFrameBuffer buffer;
    // Warm-up: the first copy sizes the buffer.
    buffer.copyFrame(pictures[0].data(), pictures[0].size(), width, height);
    const auto start = std::chrono::steady_clock::now();
    unsigned checksum = 0;
    for (int i = 0; i < frames; ++i) {
        const std::vector<uint8_t>& p = pictures[size_t(i) % pictures.size()];
        if (const char* why = buffer.copyFrame(p.data(), p.size(), width, height)) {
            std::fprintf(stderr, "refused: %s\n", why);
            return 1;
        }
        checksum += buffer.planeV()[0];
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("preview copy %dx%d: %d frames in %.3f s, %.1f frames/s, %.1f us/frame (checksum %u)\n", width,
                height, frames, seconds, frames / seconds, seconds * 1e6 / frames, checksum);
    return 0;
}
