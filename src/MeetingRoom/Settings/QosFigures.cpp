/*
 * Formats raw hardware and call figures as display strings, and scans the remote statistics once
 * for the loudest user, the largest picture and the chosen user. The functions use nothing but
 * their arguments, so they keep no state and need no order of calls. cpuValue expects a clock that
 * is already text, in the form cpuClockText gives.
 */
#include "MeetingRoom/Settings/QosFigures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace QosFigures {

QString cpuClockText(int iMHz)
{
    // The longest result, "-2147483.65" for the lowest int, takes 11 characters and the
    // terminator, so 16 bytes never cut a value.
    char buffer[16] = {};
    std::snprintf(buffer, sizeof(buffer), "%.2f", double(iMHz) / 1000.0);
    return QString::fromLatin1(buffer);
}

QString cpuValue(const std::string& strClock, int iCores)
{
    return QStringLiteral("%1GHz %2-core").arg(QString::fromStdString(strClock)).arg(iCores);
}

QString physicalMemory(int iMB)
{
    // Divided as doubles so that lround still sees the fraction: 16000 MB is 15.625 and gives
    // "16GB".
    return QString::number(std::lround(double(iMB) / 1024.0)) + QStringLiteral("GB");
}

QString processMemory(int iMB) { return QString::number(iMB) + QStringLiteral(" M"); }

QString otherMemory(int iUsedMB, int iSelfMB)
{
    // Widened to 64 bits before the subtraction, so no pair of ints can overflow.
    const int64_t rest = std::max<int64_t>(0, int64_t(iUsedMB) - int64_t(iSelfMB));
    // An integer division: 10700 MB gives 10, where a double would show 10.4492.
    return QString::number(double(rest / 1024), 'g', 6) + QStringLiteral(" GB");
}

QString networkKind(int iKind)
{
    if (iKind == 0)
        return QStringLiteral("网络（未联网）");
    if (iKind == 1)
        return QStringLiteral("网络（有线）");
    return QStringLiteral("网络（Wi-Fi）");
}

QString delay(int iMs) { return QStringLiteral("延迟 ") + QString::number(iMs) + QStringLiteral("ms"); }
QString percent(int iValue) { return QString::number(iValue) + QLatin1Char('%'); }
QString kbps(int64_t iValue) { return QString::number(iValue) + QStringLiteral("kbps"); }
QString fps(uint32_t uValue) { return QString::number(uValue) + QStringLiteral("fps"); }
QString decibel(uint32_t uValue) { return QString::number(uValue) + QStringLiteral(" dB"); }

QString resolution(uint32_t uWidth, uint32_t uHeight)
{
    return QString::number(uWidth) + QLatin1Char('*') + QString::number(uHeight);
}

Pick pick(const RemoteMap& map, const std::string& strChosen)
{
    Pick result;
    uint32_t uBestLevel = 0;
    double dBestArea = 0.0;
    for (const auto& entry : map) {
        const ZelCloudRTCRemoteStatistics& stats = entry.second;
        // Equal values: the later entry (the larger id) wins.
        if (stats.audioLevel >= uBestLevel) {
            uBestLevel = stats.audioLevel;
            result.strLoudest = entry.first;
            result.bHasLoudest = true;
        }
        // A user with neither frames nor bit rate is passed over here, even if its width and
        // height are set.
        if (stats.frameRate != 0 || stats.videoBitrate != 0) {
            // Multiplied as doubles, so large sides cannot wrap as an integer product could.
            const double dArea = double(stats.width) * double(stats.height);
            if (dArea >= dBestArea) {
                dBestArea = dArea;
                result.strLargest = entry.first;
                result.bHasLargest = true;
            }
        }
        // An empty choice never counts as found, even if the map held an empty id.
        if (!strChosen.empty() && entry.first == strChosen)
            result.bChosenFound = true;
    }
    return result;
}

} // namespace QosFigures
