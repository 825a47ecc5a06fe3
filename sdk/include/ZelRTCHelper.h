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

// A share source's picture: width x height pixels of 32-bit ARGB, row after row.
struct ZelShareImageBuffer {
    const unsigned int* pixels = nullptr;
    int width = 0;
    int height = 0;
};

// One display or window a share may show. Made by its collection's GetEntry
// and freed by its ReleaseEntry.
class IZelShareSourceEntry {
public:
    virtual ~IZelShareSourceEntry() = default;
    // The native window; 0 for a display (and for a window that has none).
    virtual unsigned long long GetWindowId() const = 0;
    // A display's name, local 8-bit text.
    virtual const char* GetDisplayName() const = 0;
    // A window's title and the name of the program owning it, UTF-8.
    virtual const char* GetTitle() const = 0;
    virtual const char* GetOwnerName() const = 0;
    // The thumbnail; null when the library has none.
    virtual const ZelShareImageBuffer* GetImageBuffer() const = 0;
};

// The displays or the windows a share may show, as the library lists them
// now. Owned by the helper; valid until the same list is asked for again.
class IZelShareSourceCollection {
public:
    virtual ~IZelShareSourceCollection() = default;
    virtual int GetCount() const = 0;
    // The entry at index, or null (an index outside the list, or a source
    // that went away). The caller releases every entry it took.
    virtual IZelShareSourceEntry* GetEntry(int index) = 0;
    virtual void ReleaseEntry(IZelShareSourceEntry* entry) = 0;
};

// The media engine the helper drives; the helper owns it.
class IZelCloudRTCEngine {
public:
    virtual ~IZelCloudRTCEngine() = default;
    // Mirrors the local camera picture, in the preview and in what is sent.
    virtual void SetLocalVideoMirror(bool mirror) = 0;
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

    // ---- in-meeting device settings (pickers, audio and video settings) ----
    // The cameras as the last RefreshCameraListInfo found them (index: the
    // entry's position).
    std::vector<RtcDeviceRecord> m_vecCameraDevices;
    // The microphone / speaker in use becomes the entry at that position of
    // m_vecMicDevices / m_vecSpeakerDevices (a position outside the list
    // changes nothing); keepMuted: a closed microphone stays closed.
    void RTCReStartMicIfNeeded(int deviceIndex, bool keepMuted);
    void ReStartSpeakerIfNeeded(int deviceIndex, bool keepMuted);
    // The camera in use becomes the entry at that position of
    // m_vecCameraDevices; true when the camera must be opened anew
    // (OpenCurrentCameraDevice), false when it stays or the index is outside.
    bool ReStartCameraIfNeeded(int deviceIndex);
    void OpenCurrentMicDevice();
    void OpenCurrentCameraDevice();
    // Device tests: levels come back as 2087 (microphone) and 2088 (speaker)
    // while a test runs.
    void StartMicDeviceTest();
    void StopMicDeviceTest();
    void StartSpeakerDeviceTest(const QString& soundFile);
    void StopSpeakerDeviceTest();
    void SetEnableAudioAiNs(bool enable);
    // Audio option (4: speaking mode, value 1 one person, 0 several) with
    // its data bytes.
    void SetAudioOption(int option, const char* data, int value);
    // The engine object the helper holds; never null.
    IZelCloudRTCEngine* GetRTCEngine();
    // Settings pages: raises quiet output of the room (audio output enhancement).
    void EnableSysAudioEnhance(bool enable);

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
    // ---- chat ----
    // Sends one chat text (the Base64 of the message JSON) to the user id,
    // or to everybody when toAll is set. Nothing tells whether it arrived.
    void SendMessage(const char* message, const char* to, bool toAll);

    // ---- local audio and video ----
    void StartLocalAudio();
    void StopLocalAudio();
    void StartLocalSpeaker();
    void StopLocalSpeaker();
    // Local camera frames (empty user id, stream type 0) go to the callback
    // on the render thread; publish: the camera is sent to the room.
    bool StartLocalPreviewEx(IZelCloudRTCVideoRenderCallback* callback, bool publish, bool mirror);
    // In-meeting settings: applies the capture resolution of the settings
    // (CGlobal::IsEnable1080) to the local camera (journalled with it).
    void SetLocalRes();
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
    // Whiteboard tools: the shared screen shows the mouse cursor (true) or not.
    void SetCaptureCursor(bool capture);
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
    // The displays and the windows a share may show; never null.
    IZelShareSourceCollection* GetDisplaySourceCollection();
    IZelShareSourceCollection* GetWindowSourceCollection();

    // ---- network check ----
    // Prepares the media library for a run of reachability probes.
    void SetEnvForNetworkCheck();
    // Probes the host (a zero-terminated name) by a connection (bTcp) within
    // timeoutMs and returns at once: a new non-zero check id that the answer,
    // SDKSignal::sigDetectNetworkReachable, carries; 0 when no probe started.
    unsigned int TestNetworkReachable(const char* host, bool bTcp, int timeoutMs);

private:
    struct Impl;
    Impl* d;
};
