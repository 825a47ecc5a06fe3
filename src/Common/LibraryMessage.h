#pragma once
// One message of the meeting library with what it carries, owned: the
// payload is released by the rule of its id (LibraryMessageTable.h) when the
// value goes, once. Subscribers borrow it while it is delivered; one that
// needs the data later copies what it needs.

#include "Common/LibraryMessageTable.h"

#include <QString>

#include <cstdint>
#include <string>

struct stMsgContent;
struct stNetStats;
struct MeetingChatRecord;
struct ZelUsersVolumeInfo;

class LibraryMessage {
public:
    // Takes over what wParam/lParam carry for that id.
    LibraryMessage(int id, uintptr_t wParam, uintptr_t lParam);
    ~LibraryMessage();
    LibraryMessage(LibraryMessage&& other) noexcept;
    LibraryMessage& operator=(LibraryMessage&& other) noexcept;
    LibraryMessage(const LibraryMessage&) = delete;
    LibraryMessage& operator=(const LibraryMessage&) = delete;

    int id() const { return m_id; }
    LibraryPayload payload() const { return m_payload; }
    // The raw parameters, for handlers that read them as the library sent them.
    uintptr_t wParam() const { return m_wParam; }
    uintptr_t lParam() const { return m_lParam; }

    // Typed views; null (or empty) when the id carries another kind or nothing.
    stMsgContent* record() const;
    bool hasUserId() const;
    // The user id text, read up to its end or a bound.
    std::string userId() const;
    const char* errorText() const;
    const QString* warningText() const;
    const char32_t* sentence() const;
    const stNetStats* netStats() const;
    const MeetingChatRecord* chatRecord() const;
    const ZelUsersVolumeInfo* volumes() const;
    const std::string* shortUrl() const;

private:
    template <typename T> T* as(LibraryPayload kind, uintptr_t value) const
    {
        return m_payload == kind ? reinterpret_cast<T*>(value) : nullptr;
    }
    void release();

    int m_id = 0;
    LibraryPayload m_payload = LibraryPayload::None;
    uintptr_t m_wParam = 0;
    uintptr_t m_lParam = 0;
};
