#pragma once
// Feeds the local microphone to the meeting assistant for live subtitles and
// minutes. The media library hands every captured frame (16 kHz mono, 16-bit)
// to OnCapturedAudioFrame on its capture thread; frames are gathered into
// chunks of at least kChunkBytes, each chunk is measured, and loud enough
// chunks go to the assistant's audio link. While the link is down or the user
// sits in a breakout group nothing is sent: a loud chunk only tells the
// assistant that speech was heard.

#include "ZelRTCTypes.h"

#include <cstddef>
#include <vector>

class CAudioFrameManager : public IZelCloudRTCAudioFrameCallback {
public:
    // The process's observer, registered with the media library at every
    // join of a media room; made on first use and never deleted.
    static CAudioFrameManager* Instance();
    // A fresh observer (tests and benchmarks; the program uses Instance()).
    CAudioFrameManager();

    // Capture thread only. The user id and stream type are not read.
    void OnCapturedAudioFrame(const char* userId, TagZelCloudRTCVideoStreamType type,
                              ZelCloudRTCAudioFrame* frame) override;
    // Played-back audio is none of the assistant's business: nothing.
    void OnPlaybackAudioFrame(ZelCloudRTCAudioFrame* frame) override;
    void OnRemoteUserAudioFrame(const char* userId, ZelCloudRTCAudioFrame* frame) override;

    // One byte short of 40 ms at 16 kHz: a buffer of exactly this size is evaluated.
    static constexpr int kChunkBytes = 1279;
    // Levels above this (in whole dB) count as speech.
    static constexpr int kSpeechLevel = 40;

    // Whole decibels of the peak of 16-bit big-endian samples (high byte
    // first); 0 for an odd byte count or silence, 90 at full scale.
    static int MeasureLevel(const char* data, size_t size);

    // The smoothed level of the sending path (rises at once, falls slowly).
    int smoothedLevel() const { return m_iSmoothedLevel; }
    size_t pendingBytes() const { return m_vecBuffer.size(); }

private:
    void evaluateChunk();

    // Kept across meetings; emptied after each evaluation (its capacity stays).
    std::vector<char> m_vecBuffer;
    int m_iSmoothedLevel = 0;
};
