// Frames the media library's render thread hands to the client's render
// callback: any user id (the local user's empty one, a share, a user who left,
// none at all), either stream type, any size and length, with or without
// pixels. Bad frames are dropped before any tile sees them; good ones reach
// the tile of their user's record.
#include "FuzzHub.h"
#include "FuzzSupport.h"

#include "CGlobal.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "MeetingRoom/Video/RTCRenderCallback.h"
#include "QGlobalData.h"
#include "ZELScreenMod2.h"

#include <QWidget>

#include <algorithm>
#include <vector>

namespace {
QWidget* s_host = nullptr;

bool ignore(unsigned int, unsigned long, unsigned long) { return true; }

CVideoCtrl* addRecord(const std::string& userId, bool withTile)
{
    auto* rec = new CVideoCtrl;
    rec->SetUserId(userId);
    rec->SetOpenCamera(true);
    QGlobalData::Instance().AddVideoCtrl(userId, rec);
    if (withTile)
        QtVideoHelper::AddOnePerson(userId, "", "甲", 0, 0, rec, 1);
    return rec;
}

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
    FuzzHub::stopWorkerAtExit();
    s_host = new QWidget;
    s_host->resize(320, 180);
    CGlobal::Instance().m_hScreenModule = ZELScreen_Init(s_host, "", ignore);
    QGlobalData& hub = QGlobalData::Instance();
    hub.m_bAddTileToScreen = true;
    hub.InitLocalVideoCtrl();
    CVideoCtrl* local = hub.GetLocalVideoCtrlPtr();
    local->SetUserId("me");
    local->SetOpenCamera(true);
    QtVideoHelper::AddOnePerson("me", "", "我", 0, 0, local, 1);
    addRecord("u1", true);
    addRecord("sharescreen_u1", true);
    addRecord("u2", false);
    return 0;
}

// Input: user (1 byte: 0 "", 1 "u1", 2 "u2", 3 a user who left, 4 no id),
// stream type (1 byte, bit 0), width and height (2 bytes each, signed),
// claimed length (4 bytes), flags (bit 0: no pixels), pixels.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    static const char* const kUsers[] = {"", "u1", "u2", "gone", nullptr};
    const char* user = kUsers[in.byte() % 5];
    const auto type = TagZelCloudRTCVideoStreamType(in.byte() & 1);
    ZelCloudRTCVideoFrame frame;
    frame.width = int(int16_t((in.byte() << 8) | in.byte()));
    frame.height = int(int16_t((in.byte() << 8) | in.byte()));
    const uint32_t claimed = word(in);
    const uint8_t flags = in.byte();
    const size_t offset = std::min<size_t>(size, 11);
    std::vector<uint8_t> pixels(data + offset, data + size);
    frame.data = (flags & 1) || pixels.empty() ? nullptr : pixels.data();
    // The length never claims more than the buffer holds (the library's promise).
    frame.length = std::min<uint32_t>(claimed, uint32_t(pixels.size()));
    CRTCRenderCallback* cb = CRTCRenderCallback::GetInstPtr();
    const uint64_t before = cb->framesSeen();
    cb->OnRenderVideoFrame(user, type, &frame);
    FUZZ_CHECK(cb->framesSeen() == before + 1);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return 0;
}
