// Frames and head images the screen module is handed: sizes, lengths and
// pixels as the render thread and the client pass them. The module copies
// what it accepts and drops the rest; an accepted frame is shown.
#include "FuzzSupport.h"

#include "ZELScreenMod2.h"

#include <QWidget>

#include <cstring>
#include <vector>

namespace {
QWidget* s_host = nullptr;
void* s_h = nullptr;
void* s_p = nullptr;

bool ignore(unsigned int, unsigned long, unsigned long) { return true; }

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
    FuzzSupport::prepare(FuzzSupport::App::Widgets);
    s_host = new QWidget;
    s_host->resize(320, 180);
    s_h = ZELScreen_Init(s_host, "", ignore);
    s_p = ZELScreen_AddPerson(s_h, "u1", "", "甲", 0, 0, nullptr, 1);
    ZELScreen_Preview(s_h, s_p, true);
    return 0;
}

// Input: width (2 bytes), height (2 bytes), claimed length (4 bytes), a flag
// byte (bit 0: no data; bit 1: a head image of the pixels instead), pixels.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    const int width = int(int16_t((in.byte() << 8) | in.byte()));
    const int height = int(int16_t((in.byte() << 8) | in.byte()));
    const uint32_t claimed = word(in);
    const uint8_t flags = in.byte();
    const size_t offset = std::min<size_t>(size, 9);
    std::vector<uint8_t> pixels(data + offset, data + size);
    if (flags & 2) {
        // A head image may claim at most what it brings (the client's own bound).
        const bool fits = width > 0 && height > 0 && size_t(width) * size_t(height) * 4 <= pixels.size();
        ZELScreen_SetPersonHeadImg(s_h, s_p, fits ? pixels.data() : nullptr, width, height);
    } else {
        ZelCloudRTCVideoFrame frame;
        frame.width = width;
        frame.height = height;
        frame.data = (flags & 1) || pixels.empty() ? nullptr : pixels.data();
        // The length never claims more than the buffer holds (the caller's promise).
        frame.length = std::min<uint32_t>(claimed, uint32_t(pixels.size()));
        ZELScreen_PlayFrame(s_h, s_p, &frame);
    }
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const QList<QWidget*> tiles = s_host->findChildren<QWidget*>(QStringLiteral("zelScreenTile"));
    FUZZ_CHECK(tiles.size() == 1);
    tiles.first()->grab();   // paints the frame or the avatar
    return 0;
}
