#pragma once
// Media callbacks the client implements; called on the library's threads.

#include <cstdint>

enum TagZelCloudRTCVideoStreamType { ZelCloudRTCVideoStreamTypeBig = 0, ZelCloudRTCVideoStreamTypeSub = 1 };

struct ZelCloudRTCVideoFrame {
    int width = 0;
    int height = 0;
    int rotation = 0;
    const uint8_t* data = nullptr;   // I420
    uint32_t length = 0;
    uint64_t timestamp = 0;
};

struct ZelCloudRTCAudioFrame {
    const uint8_t* data = nullptr;   // 16-bit PCM
    uint32_t length = 0;
    uint32_t sampleRate = 0;
    uint32_t channel = 0;
    uint64_t timestamp = 0;
};

class IZelCloudRTCVideoRenderCallback {
public:
    virtual ~IZelCloudRTCVideoRenderCallback() = default;
    virtual void OnRenderVideoFrame(const char* userId, TagZelCloudRTCVideoStreamType type,
                                    ZelCloudRTCVideoFrame* frame) = 0;
};

// The audio the media library handles, on its capture thread: what the
// local microphone captured, what is played back (all remote users mixed),
// and each remote user's before mixing.
class IZelCloudRTCAudioFrameCallback {
public:
    virtual ~IZelCloudRTCAudioFrameCallback() = default;
    // userId: empty for the local user; type: the stream the audio goes with.
    virtual void OnCapturedAudioFrame(const char* userId, TagZelCloudRTCVideoStreamType type,
                                      ZelCloudRTCAudioFrame* frame) = 0;
    virtual void OnPlaybackAudioFrame(ZelCloudRTCAudioFrame* frame) = 0;
    virtual void OnRemoteUserAudioFrame(const char* userId, ZelCloudRTCAudioFrame* frame) = 0;
};
