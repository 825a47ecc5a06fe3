#pragma once
// Media and devices of the meeting library.

#include <QString>

#include <string>
#include <vector>

class IZelMsgListener;
#include "ZelRTCTypes.h"

struct RtcDeviceRecord {
    std::string name;    // UTF-8
    std::string id;      // UTF-8
    int index = 0;       // 1-based position, 0 for the system default
    int enumIndex = 0;
    std::vector<std::string> extra;
};

// A device list as the library hands it out; owned by the library.
class IZelDeviceCollection {
public:
    virtual ~IZelDeviceCollection() = default;
    virtual int GetCount() const = 0;
    virtual std::string GetDeviceName(int index) const = 0;
    virtual std::string GetDeviceId(int index) const = 0;
};

class CZelRTCHelper {
public:
    // Created by the client's one accessor when null; lives until the process
    // ends (a reset of the stand-in deletes it).
    static CZelRTCHelper* s_pRtcHelper;
    CZelRTCHelper();
    virtual ~CZelRTCHelper();

    IZelMsgListener* m_pMsgListener = nullptr;
    std::vector<RtcDeviceRecord> m_vecMicDevices;
    std::vector<RtcDeviceRecord> m_vecSpeakerDevices;
    std::string m_strCurMicId;
    std::string m_strCurSpeakerId;

    void RefreshCameraListInfo();
    IZelDeviceCollection* GetMicDevicesList();
    IZelDeviceCollection* GetSpeakerDevicesList();
    bool HasMic() const;
    bool HasSpeaker() const;
    bool HasCamera() const;
    // Number of cameras present (the camera list's entries).
    int GetCameraCount() const;
    // Network level of the media connection: 1 (poor) to 5 (good), 0 unknown.
    int GetNetLevelStatus();
    // Media option (3: clarity before smoothness) with an optional text.
    void SetVideoOption(int option, const char* text, int value);
    void ResetCurMic();
    void ResetCurSpeaker();
    void ResetCurCamera();
    void RTCReStartMicIfNeeded(int deviceIndex, bool restart);
    void ReStartSpeakerIfNeeded(int deviceIndex, bool restart);

    // From now on captured microphone audio goes to the observer, at the
    // sample rate given (samples per second).
    void SetAudioFrameCallback(unsigned int mode, unsigned int sampleRate, IZelCloudRTCAudioFrameCallback* observer);
    // Media room: answered by 2083 (entered) and 2084 (left).
    void EnterMeeting(int setting, const std::string& a, const std::string& b, const std::string& c, int audience);
    void ExitMeeting();
    void SetRemoteVideoRenderCallback(const std::string& userId, IZelCloudRTCVideoRenderCallback* callback);
    // The local camera preview: stopped and started again (identity flag:
    // the local user is not an ordinary attendee).
    void StopLocalPreviewEx(bool identity);
    void StartLocalPreviewEx(IZelCloudRTCVideoRenderCallback* callback, bool identity, bool mirror);
    void WriteLog(const std::string& text);

private:
    struct Impl;
    Impl* d;
};
