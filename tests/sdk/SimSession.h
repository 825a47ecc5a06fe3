#pragma once
// The stand-in's session most sdk tests start from: the scenario's saved
// account logged in and one of its rooms joined as "Amy".

#include "ZelMeetingDLL.h"
#include "ZelSim.h"

namespace SimSession {

// False when the join request is refused or the answers do not settle.
inline bool logInAndJoin(const char* number, const char* password = "")
{
    CZelAccountHelper::GetInstance()->ProcessLogin(0);
    if (!ZelSim::settle())
        return false;
    return CZelSignalHelper::GetInstance()->EnterMeetingReg(number, "Amy", password, 0, 0) && ZelSim::settle();
}

} // namespace SimSession
