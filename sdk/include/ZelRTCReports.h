#pragma once
// The media library's periodic reports handed over as wParam: speaking
// volumes (2131) and stream statistics (2180).

#include "ZelRTCStatistics.h"

#include <QString>

#include <cstddef>
#include <cstdint>

// Speaking volumes (2131). The library allocates the record and its entry
// array (new[]); the receiver that handles the message frees both
// (ZelReleaseUsersVolume).

// One speaker, 260 bytes.
struct ZelUserVolumeEntry {
    char userId[256] = {};   // local 8-bit text, zero-terminated when shorter than the field
    uint32_t volume = 0;     // 0 to 100
};
static_assert(sizeof(ZelUserVolumeEntry) == 260, "volume entry is 260 bytes");

struct ZelUsersVolumeInfo {
    ZelUserVolumeEntry* entries = nullptr;   // new[]
    uint32_t count = 0;
    QString speaker;                          // the main speaker's user id; may be empty
};

inline void ZelReleaseUsersVolume(ZelUsersVolumeInfo* info)
{
    if (!info)
        return;
    delete[] info->entries;
    delete info;
}

// Stream statistics (2180), the library's: receivers read it while the
// message is delivered and never free it. Only the first entry of each
// array is meaningful to the client.
struct ZelCloudRTCStatistics {
    ZelCloudRTCLocalStatistics* localStatisticsArray = nullptr;
    uint32_t localStatisticsArraySize = 0;
    ZelCloudRTCRemoteStatistics* remoteStatisticsArray = nullptr;
    uint32_t remoteStatisticsArraySize = 0;
};
static_assert(offsetof(ZelCloudRTCStatistics, localStatisticsArraySize) == 8, "local count at byte 8");
static_assert(offsetof(ZelCloudRTCStatistics, remoteStatisticsArray) == 16, "remote entries at byte 16");
static_assert(offsetof(ZelCloudRTCStatistics, remoteStatisticsArraySize) == 24, "remote count at byte 24");
