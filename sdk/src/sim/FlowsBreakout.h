#pragma once
// Breakout groups: what the service posts at a join (RoomBreakout.cpp).

#include "SimState.h"

#include <json/value.h>

#include <string>

namespace ZelSimInternal {

// The local user's breakout rights (2214), when the rules were set.
void postBreakoutRightsAtJoin(SimState& s);

// Shared by the flows of the running groups (RoomBreakoutRun.cpp).
std::string breakoutRoleOf(const SimState& s, const SimMember& m);
void postBreakoutJson(int id, const Json::Value& v);
void postBreakoutRights(SimState& s);
// The setting as message id (2215, or 2225 for the start).
void postBreakoutSetting(SimState& s, int id);
void postBreakoutMembers(SimState& s, const std::string& groupId);
Json::Value breakoutMemberObject(const SimState& s, const SimMember& m);
int breakoutStatusOf(const SimState& s, const SimMember& m);
// The local member asks for help (true) or withdraws (false) in its group.
void flowLocalHelp(SimState& s, const std::string& groupId, bool ask);
// The host answered a group's help requests.
void flowHelpAnswered(SimState& s, const std::string& groupId);
// The local member leaves its group for the main meeting (ReturnMasterPlace).
void flowReturnToMain(SimState& s);

} // namespace ZelSimInternal
