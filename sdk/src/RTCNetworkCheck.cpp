// The network check of the media helper: reachability probes of named hosts,
// answered by SDKSignal::sigDetectNetworkReachable as ZelSim::setHostAnswer
// scripts each host.
#include "ZelRTCHelper.h"

#include "SDKSignal.h"
#include "Singleton.h"
#include "sim/Calls.h"
#include "sim/SimState.h"

#include <QDebug>

#include <algorithm>
#include <atomic>

using namespace ZelSimInternal;

namespace {

// Used when the caller's timeout is zero or negative.
constexpr int kNetCheckDefaultTimeoutMs = 10000;

// Ids stay distinct for the whole process, across resets: an answer of an
// earlier run never carries the id of a later probe.
std::atomic<unsigned int> g_netCheckLastId{0};

// The atomic pre-increment gives concurrent callers different ids. The loop steps over 0 when the
// counter wraps, because TestNetworkReachable returns 0 to say that no probe was started.
unsigned int nextNetCheckId()
{
    unsigned int id = 0;
    do {
        id = ++g_netCheckLastId;
    } while (id == 0);
    return id;
}

} // namespace

void CZelRTCHelper::SetEnvForNetworkCheck()
{
    enter(QStringLiteral("CZelRTCHelper::SetEnvForNetworkCheck"));
    service().withState([](SimState& s) { ++s.netCheck.envCount; });
}

unsigned int CZelRTCHelper::TestNetworkReachable(const char* host, bool bTcp, int timeoutMs)
{
    const std::string name = host ? std::string(host) : std::string();
    const Switch sw = enter(QStringLiteral("CZelRTCHelper::TestNetworkReachable"),
                            {QString::fromUtf8(name.c_str()), bTcp, timeoutMs});
    // A failed switch and a null or empty host both end here, before an id is drawn, so no signal
    // follows a return of 0.
    if (failed(sw) || name.empty())
        return 0;
    const unsigned int id = nextNetCheckId();
    // The answer is copied out, so the rest runs without the state. A host that was never scripted
    // gets a default SimHostAnswer.
    const SimHostAnswer answer = service().withState([&name](SimState& s) {
        const auto it = s.netCheck.hosts.find(name);
        return it == s.netCheck.hosts.end() ? SimHostAnswer{} : it->second;
    });
    if (answer.answer == ZelSim::HostAnswer::Silent) {
        qInfo().noquote() << "[SDK]TestNetworkReachable: host" << QString::fromUtf8(name.c_str())
                          << "stays silent, check" << id << "gets no answer";
        return id;
    }
    const int limit = timeoutMs > 0 ? timeoutMs : kNetCheckDefaultTimeoutMs;
    // The unclamped time decides. With a limit of 3000, an answer at 3000 is still in time, while
    // one at 5000 is reported as timed out with ms 3000.
    const bool inTime = answer.ms <= limit;
    const bool ok = answer.answer == ZelSim::HostAnswer::Reachable && inTime;
    const int ms = std::clamp(answer.ms, 0, limit);
    Switch later = sw;
    // The longer delay wins; the two are not added. A switch delay of 200 and an answer time of 50
    // submit the job with 200, yet the signal still reports 50.
    later.delayMs = std::max(sw.delayMs, ms);
    const QString text = ok ? QStringLiteral("reachable") : inTime ? QStringLiteral("unreachable")
                                                                   : QStringLiteral("timed out");
    service().submit(later, [id, text, ok, ms](SimState&) {
        emitSignal(SDKSignal::Get(), &SDKSignal::sigDetectNetworkReachable, id, text, ok, ms);
    });
    return id;
}
