#pragma once
// Profile state of the simulated account service: the deletion confirmation
// code handed out while a deregistration runs.

#include <string>

namespace ZelSimInternal {

struct SimProfile {
    std::string deleteCode;      // last code of CheckAllowDeleteAccount, empty when none is open
    std::string deleteAccount;   // the account it was handed out for
    int codesIssued = 0;         // numbers the codes, so that each differs from the last
};

} // namespace ZelSimInternal
