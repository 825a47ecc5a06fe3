#pragma once
// Gives a library record back to the library (ZelReleaseMsgContent) when
// its holder is done with it, on every path out.

#include "ZelMeetingDLL.h"

#include <cstdint>

class RecordRelease {
public:
    explicit RecordRelease(stMsgContent* pRecord) : m_pRecord(pRecord) {}
    explicit RecordRelease(uintptr_t wParam) : m_pRecord(reinterpret_cast<stMsgContent*>(wParam)) {}
    ~RecordRelease()
    {
        if (m_pRecord)
            ZelReleaseMsgContent(m_pRecord);
    }
    RecordRelease(const RecordRelease&) = delete;
    RecordRelease& operator=(const RecordRelease&) = delete;

    stMsgContent* get() const { return m_pRecord; }
    stMsgContent* operator->() const { return m_pRecord; }
    explicit operator bool() const { return m_pRecord != nullptr; }

private:
    stMsgContent* m_pRecord;
};
