#pragma once
// The enter type of the current start or join: 0 start, 2 join by number, 3 share code.

#include <string>

class EnterMeetingManager {
public:
    static EnterMeetingManager* GetInstance();

    void SetEnterMeetingType(int type) { m_iType = type; }
    int GetEnterMeetingType() const { return m_iType; }
    void SetEnableShareAudio(bool on) { m_bShareAudio = on; }
    bool IsEnableShareAudio() const { return m_bShareAudio; }
    bool GetEnableShareAudio() const { return m_bShareAudio; }
    // The number of the meeting joined, also when a share code led there
    // (set by the library before it reports the join).
    void SetMeetingId(const std::string& number) { m_strMeetingId = number; }
    std::string GetMeetingId() const { return m_strMeetingId; }

private:
    EnterMeetingManager() = default;
    friend struct ZelSingletonAccess;
    int m_iType = 0;
    bool m_bShareAudio = false;
    std::string m_strMeetingId;
};
