/*
 * Gives each library message one owner for the memory its two integer parameters may point to. The
 * constructor looks the id up in a table built once from the row list, and the payload kind found
 * there steers the rest: release() frees by it, and the typed views return a pointer only when it
 * matches. Moving hands the kind over and leaves None behind, so the memory is freed once.
 */
#include "Common/LibraryMessage.h"

#include "ZelMeetingState.h"
#include "ZelMeetingTypes.h"
#include "ZelRTCReports.h"
#include "ZelRTCStatistics.h"

#include <array>
#include <cstring>
#include <utility>

namespace {

// A user id the library hands over is short; a longer run of bytes without
// its end is not read further.
constexpr size_t kMaxUserIdBytes = 1024;

// The payload of every id of the range, from the table.
const std::array<LibraryPayload, LibraryMessageTable::kLastId - LibraryMessageTable::kFirstId + 1>& payloadById()
{
    // Built on the first call and kept; the language runs this initialisation once even when
    // several threads arrive together. Ids 2024 to 2233 give 210 one-byte entries.
    static const auto table = [] {
        std::array<LibraryPayload, LibraryMessageTable::kLastId - LibraryMessageTable::kFirstId + 1> t{};
        t.fill(LibraryPayload::None);
// The bounds are checked while compiling, because a row outside the range would write past the
// array. An id of 2030 fills entry 6.
#define ZEL_PAYLOAD_ROW(id, payload, owner, handler, args)                                                              \
    static_assert(id >= LibraryMessageTable::kFirstId && id <= LibraryMessageTable::kLastId, "id outside the range"); \
    t[size_t(id - LibraryMessageTable::kFirstId)] = LibraryPayload::payload;
        ZEL_LIBRARY_MESSAGES(ZEL_PAYLOAD_ROW)
#undef ZEL_PAYLOAD_ROW
        return t;
    }();
    return table;
}

} // namespace

LibraryPayload LibraryMessageTable::payloadOf(int id)
{
    // Without this test an id of 2023 would give -1, a huge index once cast to size_t.
    if (id < kFirstId || id > kLastId)
        return LibraryPayload::None;
    return payloadById()[size_t(id - kFirstId)];
}

LibraryMessage::LibraryMessage(int id, uintptr_t wParam, uintptr_t lParam)
    : m_id(id), m_payload(LibraryMessageTable::payloadOf(id)), m_wParam(wParam), m_lParam(lParam)
{
}

LibraryMessage::~LibraryMessage() { release(); }

// Taking the kind and leaving None is what transfers ownership. The raw values are only copied, so
// the destructor of other frees nothing.
LibraryMessage::LibraryMessage(LibraryMessage&& other) noexcept
    : m_id(other.m_id), m_payload(std::exchange(other.m_payload, LibraryPayload::None)), m_wParam(other.m_wParam),
      m_lParam(other.m_lParam)
{
}

LibraryMessage& LibraryMessage::operator=(LibraryMessage&& other) noexcept
{
    // A self-move without this test would free the payload the object is meant to keep.
    if (this != &other) {
        release();
        m_id = other.m_id;
        m_payload = std::exchange(other.m_payload, LibraryPayload::None);
        m_wParam = other.m_wParam;
        m_lParam = other.m_lParam;
    }
    return *this;
}

void LibraryMessage::release()
{
    const uintptr_t w = m_wParam;
    const uintptr_t l = m_lParam;
    // The kind is cleared before anything is freed, so a second call lands in None and does
    // nothing.
    switch (std::exchange(m_payload, LibraryPayload::None)) {
    case LibraryPayload::Record:
        // The cases using delete need no such test, as deleting null does nothing.
        if (w)
            ZelReleaseMsgContent(reinterpret_cast<stMsgContent*>(w));
        break;
    case LibraryPayload::UserIdText:
        delete[] reinterpret_cast<char*>(w);
        break;
    case LibraryPayload::ErrorText:
        delete[] reinterpret_cast<char*>(l);
        break;
    case LibraryPayload::WarningText:
        delete reinterpret_cast<QString*>(l);
        break;
    case LibraryPayload::SentenceText:
        delete[] reinterpret_cast<char32_t*>(w);
        break;
    case LibraryPayload::NetStats:
        delete reinterpret_cast<stNetStats*>(w);
        break;
    case LibraryPayload::ChatRecord:
        delete reinterpret_cast<MeetingChatRecord*>(w);
        break;
    case LibraryPayload::VolumeRecord:
        ZelReleaseUsersVolume(reinterpret_cast<ZelUsersVolumeInfo*>(w));
        break;
    case LibraryPayload::OwnerMeetingText:
        delete[] reinterpret_cast<char*>(w);
        delete[] reinterpret_cast<char*>(l);
        break;
    case LibraryPayload::ShortUrl:
        delete reinterpret_cast<std::string*>(w);
        break;
    case LibraryPayload::None:
    case LibraryPayload::LibraryOwned:
        break;
    }
}

stMsgContent* LibraryMessage::record() const { return as<stMsgContent>(LibraryPayload::Record, m_wParam); }

bool LibraryMessage::hasUserId() const { return as<char>(LibraryPayload::UserIdText, m_wParam) != nullptr; }

std::string LibraryMessage::userId() const
{
    const char* text = as<char>(LibraryPayload::UserIdText, m_wParam);
    // A run of 2000 bytes without a terminator yields its first 1024. A null pointer gives an
    // empty string; hasUserId() tells that apart from an id that is present but empty.
    return text ? std::string(text, strnlen(text, kMaxUserIdBytes)) : std::string();
}

const char* LibraryMessage::errorText() const { return as<char>(LibraryPayload::ErrorText, m_lParam); }

const QString* LibraryMessage::warningText() const { return as<QString>(LibraryPayload::WarningText, m_lParam); }

const char32_t* LibraryMessage::sentence() const { return as<char32_t>(LibraryPayload::SentenceText, m_wParam); }

const stNetStats* LibraryMessage::netStats() const { return as<stNetStats>(LibraryPayload::NetStats, m_wParam); }

const MeetingChatRecord* LibraryMessage::chatRecord() const
{
    return as<MeetingChatRecord>(LibraryPayload::ChatRecord, m_wParam);
}

const ZelUsersVolumeInfo* LibraryMessage::volumes() const
{
    return as<ZelUsersVolumeInfo>(LibraryPayload::VolumeRecord, m_wParam);
}

const std::string* LibraryMessage::shortUrl() const { return as<std::string>(LibraryPayload::ShortUrl, m_wParam); }
