#pragma once
// Statistics records of the media library. The library hands them over with
// messages 2180 (stream statistics) and 2181 (network figures); the client
// keeps copies of whole records, so their sizes and the named offsets are
// fixed. Figures not named here are the library's own.

#include <cstddef>
#include <cstdint>

// Network figures (message 2181), 24 bytes.
struct stNetStats {
    int32_t netType = 0;         // 0 not connected, 1 wired, other values Wi-Fi
    int32_t rtt = 0;             // round-trip delay, ms
    int32_t upBandwidth = 0;     // kbps
    int32_t downBandwidth = 0;   // kbps
    int32_t upLossRate = 0;      // percent
    int32_t downLossRate = 0;    // percent
};
static_assert(sizeof(stNetStats) == 24, "stNetStats is 24 bytes");

// Statistics of one locally sent stream, 236 bytes.
struct ZelCloudRTCLocalStatistics {
    uint32_t width = 0;              // px
    uint32_t height = 0;             // px
    uint32_t frameRate = 0;          // fps
    uint32_t videoBitrate = 0;       // kbps
    uint32_t audioSampleRate = 0;    // Hz
    uint32_t audioBitrate = 0;       // kbps
    uint32_t audioLevel = 0;         // dB
    uint32_t finalLoss = 0;          // percent
    uint32_t reserved1[10] = {};
    uint32_t streamType = 0;         // 0 main stream, 1 sub stream (share)
    uint32_t reserved2[40] = {};
};
static_assert(sizeof(ZelCloudRTCLocalStatistics) == 236, "local statistics entry is 236 bytes");
static_assert(offsetof(ZelCloudRTCLocalStatistics, streamType) == 72, "stream type at byte 72");

// Statistics of one received stream, 456 bytes.
struct ZelCloudRTCRemoteStatistics {
    char userId[256] = {};           // UTF-8, zero-terminated
    uint32_t finalLoss = 0;          // percent
    uint32_t audioLevel = 0;         // dB
    uint32_t audioSampleRate = 0;    // Hz
    uint32_t audioBitrate = 0;       // kbps
    uint32_t reserved1[14] = {};
    uint32_t streamType = 0;         // 0 main stream, 1 sub stream (share)
    uint32_t reserved2[8] = {};
    uint32_t width = 0;              // px
    uint32_t height = 0;             // px
    uint32_t reserved3[2] = {};
    uint32_t frameRate = 0;          // fps
    uint32_t reserved4 = 0;
    uint32_t videoBitrate = 0;       // kbps
    uint32_t reserved5[16] = {};
};
static_assert(sizeof(ZelCloudRTCRemoteStatistics) == 456, "remote statistics entry is 456 bytes");
static_assert(offsetof(ZelCloudRTCRemoteStatistics, streamType) == 328, "stream type at byte 328");
static_assert(offsetof(ZelCloudRTCRemoteStatistics, width) == 364, "width at byte 364");
static_assert(offsetof(ZelCloudRTCRemoteStatistics, height) == 368, "height at byte 368");
static_assert(offsetof(ZelCloudRTCRemoteStatistics, frameRate) == 380, "frame rate at byte 380");
static_assert(offsetof(ZelCloudRTCRemoteStatistics, videoBitrate) == 388, "video bit rate at byte 388");
