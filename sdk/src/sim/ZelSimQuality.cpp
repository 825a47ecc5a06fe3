// Control surface of the quality monitor and the network check: stream
// statistics of one user (2180) and how probed hosts answer.
#include "ZelSim.h"

#include "SimCore.h"
#include "SimState.h"
#include "ZelMeetingMsg.h"
#include "ZelRTCReports.h"

#include <algorithm>
#include <cstring>
#include <memory>

using namespace ZelSimInternal;

namespace {

// The record with its one entry: freed together.
struct QualityStatistics : ZelCloudRTCStatistics {
    // Has to be spelled out because the deleted copy constructor suppresses the implicit one. Keep
    // it defaulted: make_unique then zeroes the record before construction, which a constructor
    // with its own body would end.
    QualityStatistics() = default;
    // A copy would point to the same arrays, and both destructors would delete them.
    QualityStatistics(const QualityStatistics&) = delete;
    QualityStatistics& operator=(const QualityStatistics&) = delete;
    // Each record built here fills only one of the two arrays; delete[] on the other, null pointer
    // does nothing. The payload kind names this type and not its base, so that this destructor is
    // the one that runs.
    ~QualityStatistics()
    {
        delete[] localStatisticsArray;
        delete[] remoteStatisticsArray;
    }
};

const PayloadKind<QualityStatistics> kQualityStatistics{"qualityStatistics", Owner::LibraryAfterDelivery};

// The record is adopted on the caller's thread before the work is queued, so it has an owner even
// if the work never runs. The lambda carries only the number that stands for it.
void postQualityRecord(std::unique_ptr<QualityStatistics> record)
{
    const uintptr_t w = core().payloads.adopt(kQualityStatistics, std::move(record));
    service().run([w](SimState&) { service().postAdopted(WM_RTC_STATISTICS, w, 0); });
}

} // namespace

namespace ZelSim {

void postUserStatistics(const std::string& userId, const StreamFigures& figures, int streamType)
{
    auto record = std::make_unique<QualityStatistics>();
    record->remoteStatisticsArray = new ZelCloudRTCRemoteStatistics[1];
    record->remoteStatisticsArraySize = 1;
    ZelCloudRTCRemoteStatistics& r = record->remoteStatisticsArray[0];
    // Longer ids are cut to leave the last byte free. memcpy writes no terminator, so the zero
    // after the id must come from the entry's initial state.
    std::memcpy(r.userId, userId.data(), std::min(userId.size(), sizeof(r.userId) - 1));
    r.streamType = uint32_t(streamType);
    r.width = figures.width;
    r.height = figures.height;
    r.frameRate = figures.frameRate;
    r.videoBitrate = figures.videoBitrate;
    r.audioBitrate = figures.audioBitrate;
    r.audioLevel = figures.audioLevel;
    postQualityRecord(std::move(record));
}

// The counterpart for the local side: one local entry, which gets no user id, and no remote ones.
void postLocalStatistics(const StreamFigures& figures, int streamType)
{
    auto record = std::make_unique<QualityStatistics>();
    record->localStatisticsArray = new ZelCloudRTCLocalStatistics[1];
    record->localStatisticsArraySize = 1;
    ZelCloudRTCLocalStatistics& l = record->localStatisticsArray[0];
    l.streamType = uint32_t(streamType);
    l.width = figures.width;
    l.height = figures.height;
    l.frameRate = figures.frameRate;
    l.videoBitrate = figures.videoBitrate;
    l.audioBitrate = figures.audioBitrate;
    l.audioLevel = figures.audioLevel;
    postQualityRecord(std::move(record));
}

// Replaces any earlier answer for the same host. A negative time counts as 0, so -5 answers
// without delay.
void setHostAnswer(const std::string& host, HostAnswer answer, int ms)
{
    service().withState([&](SimState& s) { s.netCheck.hosts[host] = SimHostAnswer{answer, std::max(0, ms)}; });
}

int networkCheckEnvCount()
{
    return service().withState([](SimState& s) { return s.netCheck.envCount; });
}

} // namespace ZelSim
