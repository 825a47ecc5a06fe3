// Control surface of the profile part of the simulation: the accounts as
// the service holds them after edits and deletions.
#include "ZelSim.h"

#include "../Singleton.h"
#include "SimState.h"

using namespace ZelSimInternal;

namespace ZelSim {

// Returns a copy taken under the service's state access, so later edits do not show in it; an
// unknown name gives nullopt.
std::optional<AccountData> account(const std::string& name)
{
    return service().withState([&name](SimState& s) -> std::optional<AccountData> {
        const SimAccount* a = s.findAccount(name);
        if (!a)
            return std::nullopt;
        // Filled by position: the order here must follow the field order of AccountData, and
        // swapped strings would still compile.
        return AccountData{a->account, a->password, a->nickname, a->phone,
                           a->mail,    a->company,  a->phoneVerified, a->deletable};
    });
}

std::string deleteConfirmCode()
{
    return service().withState([](SimState& s) { return s.profile.deleteCode; });
}

// data.account is only the key for the lookup, so an account cannot be renamed here. An unknown
// one returns false and changes nothing.
bool setAccountData(const AccountData& data)
{
    return service().withState([&data](SimState& s) {
        SimAccount* a = s.findAccount(data.account);
        if (!a)
            return false;
        auto apply = [&data](SimAccount& target) {
            target.password = data.password;
            target.nickname = data.nickname;
            target.phone = data.phone;
            target.mail = data.mail;
            target.company = data.company;
            target.phoneVerified = data.phoneVerified;
            target.deletable = data.deletable;
        };
        apply(*a);
        // The logged-in account is a separate copy; without this second pass the session would go
        // on showing the old data.
        if (s.loggedIn && s.loggedIn->account == data.account)
            apply(*s.loggedIn);
        return true;
    });
}

} // namespace ZelSim
