#pragma once
// The quality monitor's texts and its automatic choice of remote users, kept
// apart from the window: pure functions of the figures the hub holds.

#include "ZelRTCStatistics.h"

#include <QString>

#include <cstdint>
#include <map>
#include <string>

namespace QosFigures {

using RemoteMap = std::map<std::string, ZelCloudRTCRemoteStatistics>;

// The hub's CPU clock text: MHz / 1000 with two decimals (2400 gives "2.40").
QString cpuClockText(int iMHz);
// "2.40GHz 8-core".
QString cpuValue(const std::string& strClock, int iCores);
// Physical memory in MB as whole GB, halves away from zero (16384 gives "16GB").
QString physicalMemory(int iMB);
// Memory of this process: "512 M".
QString processMemory(int iMB);
// Memory the rest of the system uses, whole GB truncated: "10 GB". Never
// below 0: figures sampled at two moments may cross.
QString otherMemory(int iUsedMB, int iSelfMB);
// "网络（未联网）", "网络（有线）" or "网络（Wi-Fi）".
QString networkKind(int iKind);
QString delay(int iMs);                       // "延迟 30ms"
QString percent(int iValue);                  // "3%"
QString kbps(int64_t iValue);                 // "600kbps"
QString fps(uint32_t uValue);                 // "15fps"
QString decibel(uint32_t uValue);             // "40 dB"
QString resolution(uint32_t uWidth, uint32_t uHeight);   // "1280*720"

// What the automatic choice and the chosen row find in the remote map: user
// ids only, so an entry removed on the way is looked up again, never used
// through a stale reference.
struct Pick {
    std::string strLoudest;   // the last entry of the highest audio level (0 included); empty for an empty map
    bool bHasLoudest = false;
    std::string strLargest;   // the last entry of the largest area among those with frames or bit rate
    bool bHasLargest = false;
    bool bChosenFound = false;   // the chosen id has an entry (equal ids only)
};
Pick pick(const RemoteMap& map, const std::string& strChosen);

} // namespace QosFigures
