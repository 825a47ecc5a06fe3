// The media library's reports as the room reads them: speaking volumes
// (2131: entries of 260 bytes whose ids may fill their field without a NUL,
// any count, a main speaker), stream statistics (2180: one local and one
// remote entry of any bytes) and media errors (2049: any code, a text that
// need not be UTF-8 and may carry markup). The handlers are called as the
// message routes call them; nothing may read outside what was handed over.
#include "FuzzRoom.h"

#include "Common/LibraryMessage.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "ZelMeetingDLL.h"
#include "ZelRTCReports.h"
#include "ZelSim.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

const char kScenario[] = R"({
  "accounts": [ { "account": "demo", "password": "p1", "userId": "u10001", "nickname": "演示用户",
                  "customerId": "90001" } ],
  "savedAccount": "demo",
  "rooms": [ { "number": "100000001", "topic": "产品周会", "owner": "u10009", "started": true,
               "attendees": [ { "userId": "u10009", "nickname": "赵主持", "role": 1 },
                              { "userId": "u20001", "nickname": "李四" } ] } ]
})";

MeetingRoomDialog* g_pRoom = nullptr;

template <typename T> void fill(T* p, const QByteArray& bytes)
{
    std::memcpy(static_cast<void*>(p), bytes.constData(), std::min(sizeof(T), size_t(bytes.size())));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Widgets);
    g_pRoom = FuzzRoom::joinMeeting(kScenario);
    return 0;
}

// First line: "v" volumes, "s" statistics, "e" a media error. Volumes: the
// speaker on the second line, then the entries' bytes (whole entries only).
// Statistics: the local entry's bytes on the second line (hex-free, as
// given), the rest the remote entry's bytes. Error: the code on the second
// line, the text after it ("-" alone: no text).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    const QByteArray kind = in.until('\n').trimmed();
    const QByteArray second = in.until('\n');
    const QByteArray rest = in.rest();
    MeetingRoomDialog* room = MeetingController::Instance()->GetMeetingRoomDialogPtr();
    FUZZ_CHECK(room == g_pRoom);

    if (kind == "v") {
        auto* info = new ZelUsersVolumeInfo;
        info->speaker = QString::fromUtf8(second);
        info->count = uint32_t(size_t(rest.size()) / sizeof(ZelUserVolumeEntry));
        info->entries = info->count ? new ZelUserVolumeEntry[info->count] : nullptr;
        if (info->count)
            std::memcpy(static_cast<void*>(info->entries), rest.constData(), info->count * sizeof(ZelUserVolumeEntry));
        // Owned as the relay owns it: the handler only reads it.
        const LibraryMessage message(WM_USERS_AUDIO_VOLUME, reinterpret_cast<uintptr_t>(info), 0);
        room->OnGetUsersAudioVolum(message.wParam(), 0);
    } else if (kind == "s") {
        auto local = std::make_unique<ZelCloudRTCLocalStatistics>();
        auto remote = std::make_unique<ZelCloudRTCRemoteStatistics>();
        fill(local.get(), second);
        fill(remote.get(), rest);
        ZelCloudRTCStatistics stats;
        stats.localStatisticsArray = second.isEmpty() ? nullptr : local.get();
        stats.localStatisticsArraySize = second.isEmpty() ? 0 : 1;
        stats.remoteStatisticsArray = rest.isEmpty() ? nullptr : remote.get();
        stats.remoteStatisticsArraySize = rest.isEmpty() ? 0 : 1;
        room->OnRTCStatistics(reinterpret_cast<uintptr_t>(&stats));
    } else if (kind == "e") {
        char* text = nullptr;
        if (rest != "-") {
            text = new char[size_t(rest.size()) + 1];
            std::memcpy(text, rest.constData(), size_t(rest.size()));
            text[rest.size()] = '\0';
        }
        const LibraryMessage message(WM_WEBRTC_ERROR, uintptr_t(uint32_t(second.trimmed().toInt())),
                                     reinterpret_cast<uintptr_t>(text));
        room->OnWebRtcError(message.wParam(), message.lParam());
    }
    QCoreApplication::processEvents();
    return 0;
}
