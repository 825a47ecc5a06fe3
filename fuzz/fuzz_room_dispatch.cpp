// The meeting room's dispatch of the library's messages: any id, with what
// the library attaches to it (records of any content, user id texts, error
// texts, figures) or nothing at all, for users the room knows or not, with
// the room shown or hidden. Everything is posted from the library's thread,
// as in the program; every record must be released once delivered, and the
// heap payloads the room owns are checked by the leak sanitizer.
#include "FuzzRoom.h"

#include "Common/LibraryMessageTable.h"
#include "Controller/LibraryMessageRoutes.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "ZelMeetingDLL.h"
#include "ZelRTCReports.h"
#include "ZelSim.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>
#include <string>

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
int g_iBaselineRecords = 0;

uintptr_t heapText(const QByteArray& text)
{
    char* p = new char[size_t(text.size()) + 1];
    std::memcpy(p, text.constData(), size_t(text.size()));
    p[text.size()] = '\0';
    return reinterpret_cast<uintptr_t>(p);
}

uintptr_t heapSentence(const QString& text)
{
    const QVector<uint> ucs4 = text.toUcs4();
    auto* p = new char32_t[size_t(ucs4.size()) + 1];
    for (int i = 0; i < ucs4.size(); ++i)
        p[i] = char32_t(ucs4[i]);
    p[ucs4.size()] = 0;
    return reinterpret_cast<uintptr_t>(p);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // No application lookups: the hub runs without its worker thread, which
    // the room's join would otherwise keep busy (sleep hold, attendee order).
    FuzzSupport::prepare(FuzzSupport::App::Widgets);
    g_pRoom = FuzzRoom::joinMeeting(kScenario);
    g_iBaselineRecords = FuzzRoom::settledRecords(0);
    return 0;
}

// Lines: the message id (decimal), the flags ("h" the room hidden, "n" no
// payload), lParam (decimal), the first and the second user id, then the
// text the payload carries (password, JSON, user id, error or sentence).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    int msg = in.until('\n').trimmed().toInt();
    const QByteArray flags = in.until('\n');
    const uintptr_t lParam = uintptr_t(in.until('\n').trimmed().toLongLong());
    const std::string from = in.until('\n').toStdString();
    const std::string to = in.until('\n').toStdString();
    const QByteArray text = in.rest();

    using Payload = LibraryPayload;
    using Owner = LibraryMessageRoutes::Owner;
    const Owner owner = LibraryMessageRoutes::ownerOf(msg);
    // The room's ids and ids no receiver knows; those of other receivers
    // would drive them instead (a join opens a room). The two ids that end
    // the meeting end this room, which the next input needs.
    if (owner != Owner::Room && owner != Owner::Both && msg >= 2024 && msg <= 2233)
        msg = 9999;
    if (msg == WM_KICKOUT_OR_OVER || msg == WM_RTC_EXIT_ROOM)
        msg = WM_RTC_ENTER_ROOM;

    MeetingRoomDialog* room = MeetingController::Instance()->GetMeetingRoomDialogPtr();
    FUZZ_CHECK(room == g_pRoom);
    if (flags.contains('h'))
        room->hide();
    else if (!room->isVisible())
        room->show();

    const bool none = flags.contains('n');
    switch (LibraryMessageTable::payloadOf(msg)) {
    case Payload::Record: {
        if (none) {
            ZelSim::post(msg, 0, lParam);
            break;
        }
        stMsgContent* rec = ZelSim::makeRecord(text.toStdString());
        rec->customer.device_id = from;
        rec->target.device_id = to;
        rec->flag = (lParam & 1) != 0;
        rec->password = text.toStdString();
        rec->json = text.toStdString();
        rec->request_id = text.toStdString();
        ZelSim::postRecord(msg, rec, lParam);
        break;
    }
    case Payload::UserIdText:
        ZelSim::post(msg, none ? 0 : heapText(text), lParam);
        break;
    case Payload::ErrorText:
        ZelSim::post(msg, uintptr_t(lParam), none ? 0 : heapText(text));
        break;
    case Payload::WarningText:
        ZelSim::post(msg, uintptr_t(lParam), none ? 0 : reinterpret_cast<uintptr_t>(new QString(QString::fromUtf8(text))));
        break;
    case Payload::SentenceText:
        ZelSim::post(msg, none ? 0 : heapSentence(QString::fromUtf8(text)), lParam);
        break;
    case Payload::NetStats: {
        auto* stats = none ? nullptr : new stNetStats;
        if (stats)
            std::memcpy(stats, text.constData(), std::min(sizeof(stNetStats), size_t(text.size())));
        ZelSim::post(msg, reinterpret_cast<uintptr_t>(stats), lParam);
        break;
    }
    case Payload::ChatRecord: {
        MeetingChatRecord* chat = none ? nullptr : new MeetingChatRecord;
        if (chat)
            chat->qstrMessage = QString::fromUtf8(text);
        ZelSim::post(msg, reinterpret_cast<uintptr_t>(chat), lParam);
        break;
    }
    case Payload::VolumeRecord: {
        // Whole entries of the text's bytes, ids without their NUL included.
        ZelUsersVolumeInfo* info = none ? nullptr : new ZelUsersVolumeInfo;
        if (info) {
            info->count = uint32_t(size_t(text.size()) / sizeof(ZelUserVolumeEntry));
            info->entries = info->count ? new ZelUserVolumeEntry[info->count] : nullptr;
            if (info->count)
                std::memcpy(static_cast<void*>(info->entries), text.constData(), info->count * sizeof(ZelUserVolumeEntry));
            info->speaker = QString::fromStdString(from);
        }
        ZelSim::post(msg, reinterpret_cast<uintptr_t>(info), lParam);
        break;
    }
    case Payload::None:
    case Payload::OwnerMeetingText:
    case Payload::ShortUrl:
    case Payload::LibraryOwned:
        // Numbers only: the library's own records are not the room's to read here.
        ZelSim::post(msg, 0, lParam);
        break;
    }
    FUZZ_CHECK(ZelSim::settle());
    FUZZ_CHECK(FuzzRoom::settledRecords(g_iBaselineRecords) == g_iBaselineRecords);
    FUZZ_CHECK(ZelSim::pendingPayloads() == 0);
    FUZZ_CHECK(MeetingController::Instance()->GetMeetingRoomDialogPtr() == g_pRoom);
    return 0;
}
