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

// A screen or window a share may show.
struct ZelShareSource {
    int id = 0;                     // display index (screens)
    unsigned long long window = 0;  // native window (windows), 0 for screens
    std::string name;               // UTF-8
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
    // The user's camera frames go to the callback, on the library's render
    // thread; null removes it and returns once no frame of the user is being
    // handed to the old one (so none arrives afterwards).
    void SetRemoteVideoRenderCallback(const std::string& userId, IZelCloudRTCVideoRenderCallback* callback);
    void WriteLog(const std::string& text);

    // ---- local audio and video ----
    void StartLocalAudio();
    void StopLocalAudio();
    void StartLocalSpeaker();
    void StopLocalSpeaker();
    // Local camera frames (empty user id, stream type 0) go to the callback
    // on the render thread; publish: the camera is sent to the room.
    bool StartLocalPreviewEx(IZelCloudRTCVideoRenderCallback* callback, bool publish, bool mirror);
    // Stops the local frames; returns once none is being handed over.
    void StopLocalPreviewEx(bool publish);
    void StartPublishVideoStream();
    // A second receiver of the local camera frames (null: none).
    void SetLocalPreviewCallback(IZelCloudRTCVideoRenderCallback* callback);
    // The camera rendered straight into the callback outside a meeting.
    bool OpenCameraPreviewTest(IZelCloudRTCVideoRenderCallback* callback);
    void CloseCameraPreviewTest();

    // ---- remote streams ----
    // type: bit 0 audio, bit 1 video.
    void StartRemoteStream(const std::string& userId, int type);
    void MuteRemoteVideoStream(const std::string& userId, bool mute);
    void MuteRemoteAudio(const std::string& userId, bool mute);
    // Stops the user's camera stream and removes its render callback.
    void StopRemoteViewEx(const std::string& userId);
    // The user's share sub-stream (stream type 1) goes to the callback.
    void StartRemoteSubStreamViewEx(const std::string& userId, IZelCloudRTCVideoRenderCallback* callback);
    void StopRemoteSubStreamView(const std::string& userId);
    // Wanted quality of the user's camera stream: 0 high, 1 low, 2 lowest.
    void SetRemoteVideoStreamType(const std::string& userId, int quality);

    // ---- sharing ----
    // display: index of the screen (0 the primary one); true when sharing started.
    bool StartDisplayShare(int display, void* reserved);
    bool StartWindowShare(unsigned long long window, void* reserved);
    void StopDisplayShare();
    void StopWindowShare();
    void EnableShareAudio(bool enable);
    bool CheckScreenRecordPermission();
    // Share toolbar: the share prefers smooth motion (true) or sharpness.
    void SetQosPreference(bool smoothFirst);

    // ---- devices ----
    IZelDeviceCollection* GetCameraDevicesList();
    // Names and ids stay valid as long as the helper; null when unknown or none.
    const char* GetMicNameByID(const char* deviceId);
    const char* GetSpeakerNameByID(const char* deviceId);
    const char* GetDefaultMicID();
    const char* GetDefaultSpeakerID();

    // ---- recording and reports ----
    void PauseRecord();
    void ResumeRecord();
    void StopRecord();
    void UpdateUserName(const std::string& name);
    void SetLogReportItem(int item, int value, const std::string& text);

    // ---- shares: the sources ----
    // The screens and the windows a share may show; empty when none.
    std::vector<ZelShareSource> GetDisplaySourceCollection();
    std::vector<ZelShareSource> GetWindowSourceCollection();

private:
    struct Impl;
    Impl* d;
};
