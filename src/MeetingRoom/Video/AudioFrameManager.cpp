/*
 * Gathers captured microphone audio into chunks, takes the peak of a chunk and lets its level
 * decide what the assistant gets. OnCapturedAudioFrame appends to m_vecBuffer; once that is full
 * enough, evaluateChunk measures it through MeasureLevel and the buffer is emptied. The buffer and
 * the smoothed level carry over from call to call without a lock, so captured frames must arrive
 * on one thread.
 */
#include "MeetingRoom/Video/AudioFrameManager.h"

#include "ZelAssistantHelper.h"
#include "ZelSignalHelper.h"

#include <QByteArray>
#include <QDebug>

#include <cmath>
#include <cstdlib>

CAudioFrameManager* CAudioFrameManager::Instance()
{
    // Never deleted: the media library may call it until the process ends.
    static CAudioFrameManager* s_pInstance = new CAudioFrameManager;
    return s_pInstance;
}

CAudioFrameManager::CAudioFrameManager() { m_vecBuffer.reserve(2 * kChunkBytes); }

int CAudioFrameManager::MeasureLevel(const char* data, size_t size)
{
    if (!data || size % 2 != 0)
        return 0;
    // Starting at 1 keeps the logarithm defined: pure silence gives 20 * log10(1) = 0.
    int peak = 1;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    for (size_t i = 0; i + 1 < size; i += 2) {
        // The step through int16_t restores the sign: bytes FF 38 make 65336, which becomes -200.
        const int sample = int(int16_t(uint16_t(bytes[i] << 8 | bytes[i + 1])));
        const int magnitude = std::abs(sample);   // -32768 counts as 32768
        if (magnitude > peak)
            peak = magnitude;
    }
    // The fraction is cut off: a peak of 112 gives 40.98, so 40 and no speech, while 113 gives 41.
    return int(20.0 * std::log10(double(peak)));
}

void CAudioFrameManager::OnCapturedAudioFrame(const char*, TagZelCloudRTCVideoStreamType, ZelCloudRTCAudioFrame* frame)
{
    if (!frame || frame->length == 0 || !frame->data)
        return;
    const auto* data = reinterpret_cast<const char*>(frame->data);
    m_vecBuffer.insert(m_vecBuffer.end(), data, data + frame->length);
    // With frames of 640 bytes the second one brings 1280 and is evaluated whole; nothing is split
    // off for the next chunk.
    if (m_vecBuffer.size() < size_t(kChunkBytes))
        return;
    evaluateChunk();
    m_vecBuffer.clear();
}

// Only the local microphone goes to the assistant.
void CAudioFrameManager::OnPlaybackAudioFrame(ZelCloudRTCAudioFrame*) {}

void CAudioFrameManager::OnRemoteUserAudioFrame(const char*, ZelCloudRTCAudioFrame*) {}

void CAudioFrameManager::evaluateChunk()
{
    CZelAssistantHelper* assistant = CZelAssistantHelper::GetInstance();
    const bool bListenOnly = !assistant->m_bAudioConnected || CZelSignalHelper::GetInstance()->IsInGroupDiscussion();
    const int level = MeasureLevel(m_vecBuffer.data(), m_vecBuffer.size());
    if (bListenOnly) {
        if (level > kSpeechLevel)
            assistant->m_bHadVoice = true;
        return;
    }
    // Rises at once, falls slowly: sending goes on a little after speech stops.
    if (m_iSmoothedLevel >= level)
        m_iSmoothedLevel = int(0.99 * m_iSmoothedLevel + 0.01 * level);
    else
        m_iSmoothedLevel = level;
    // After a level of 60, silent chunks give 59, 58 and so on, so 19 more are sent before 40
    // stops the sending.
    if (m_iSmoothedLevel <= kSpeechLevel)
        return;
    if (assistant->SendAudioData(QByteArray(m_vecBuffer.data(), int(m_vecBuffer.size()))) != 0)
        qDebug() << "SendAudioData failed";
}
