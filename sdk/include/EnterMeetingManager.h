#pragma once
// The enter type of the current start or join: 0 start, 2 join by number, 3 share code.

class EnterMeetingManager {
public:
    static EnterMeetingManager* GetInstance();

    void SetEnterMeetingType(int type) { m_iType = type; }
    int GetEnterMeetingType() const { return m_iType; }
    void SetEnableShareAudio(bool on) { m_bShareAudio = on; }
    bool IsEnableShareAudio() const { return m_bShareAudio; }
    bool GetEnableShareAudio() const { return m_bShareAudio; }

private:
    EnterMeetingManager() = default;
    friend struct ZelSingletonAccess;
    int m_iType = 0;
    bool m_bShareAudio = false;
};
