// The assistant's audio link: captured chunks the client sends and the
// check that brings a dropped link back.
#include "ZelAssistantHelper.h"

#include "Singleton.h"
#include "ZelSim.h"

#include <QMutex>

using namespace ZelSimInternal;

namespace {

const QString kSendAudio = QStringLiteral("CZelAssistantHelper::SendAudioData");

// Counted, not kept: the capture thread sends many chunks a second.
const bool g_countOnly = (countOnly(kSendAudio), true);

constexpr int kKeptPeaks = 1000;

struct SentLog {
    QMutex mutex;
    ZelSim::SentAudio sent;
};

SentLog* s_sentLog = nullptr;   // a singleton: a reset starts a new log

SentLog& sentLog() { return *singleton(s_sentLog); }

// Peak of 16-bit big-endian samples, as the assistant hears them.
int peakOf(const QByteArray& data)
{
    int peak = 0;
    for (int i = 0; i + 1 < data.size(); i += 2) {
        const auto v = int16_t(uint16_t(uint8_t(data[i])) << 8 | uint8_t(data[i + 1]));
        peak = std::max(peak, std::abs(int(v)));
    }
    return peak;
}

} // namespace

int CZelAssistantHelper::SendAudioData(QByteArray data)
{
    Q_UNUSED(g_countOnly);
    const Switch sw = enter(kSendAudio, {data.size()});
    const int code = sw.result.value_or(0);
    SentLog& log = sentLog();
    QMutexLocker lock(&log.mutex);
    if (code != 0) {
        ++log.sent.refused;
        return code;
    }
    ++log.sent.chunks;
    log.sent.bytes += data.size();
    log.sent.peaks.append(peakOf(data));
    if (log.sent.peaks.size() > kKeptPeaks)
        log.sent.peaks.removeFirst();
    return 0;
}

void CZelAssistantHelper::CheckAudioConnect()
{
    const Switch sw = enter(QStringLiteral("CZelAssistantHelper::CheckAudioConnect"),
                            {m_bAudioConnected.load()});
    // A dropped link comes back unless the check is scripted to fail.
    if (sw.result.value_or(0) == 0)
        m_bAudioConnected = true;
}

namespace ZelSim {

void setAudioLink(bool up) { CZelAssistantHelper::GetInstance()->m_bAudioConnected = up; }

bool voiceHeard() { return CZelAssistantHelper::GetInstance()->m_bHadVoice; }

SentAudio sentAudio()
{
    SentLog& log = sentLog();
    QMutexLocker lock(&log.mutex);
    return log.sent;
}

} // namespace ZelSim
