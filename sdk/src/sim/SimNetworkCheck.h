#pragma once
// How the hosts a network check probes answer (ZelSim::setHostAnswer).

#include "ZelSim.h"

#include <map>
#include <string>

namespace ZelSimInternal {

struct SimHostAnswer {
    ZelSim::HostAnswer answer = ZelSim::HostAnswer::Reachable;
    int ms = 20;
};

struct SimNetworkCheck {
    std::map<std::string, SimHostAnswer> hosts;   // hosts not named: reachable after 20 ms
    int envCount = 0;                             // SetEnvForNetworkCheck calls
};

} // namespace ZelSimInternal
