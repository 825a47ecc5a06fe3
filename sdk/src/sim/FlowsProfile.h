#pragma once
// Answers of the account service to the profile's edits and to the
// deregistration. Service thread, state locked.

#include "SimState.h"

#include <string>

namespace ZelSimInternal {

// Most bytes (UTF-8) of a nickname the service takes.
constexpr std::size_t kMaxNicknameBytes = 30;

// The nickname of the logged-in account: 2059 with wParam 1 once changed, 0
// when refused (nobody logged in, empty, only blanks or too long).
void flowSetNickname(SimState& s, const std::string& nickname);
// Phone of the logged-in account, the code last sent to it and a password of
// 6 to 15 printable ASCII characters: the password is replaced (2043);
// otherwise a toast.
void flowModifyPassword(SimState& s, const std::string& phone, const std::string& code,
                        const std::string& password);
// A mainland number no other account holds and the code last sent to it:
// the number becomes the account's verified phone (2040); otherwise a toast.
void flowModifyPhone(SimState& s, const std::string& phone, const std::string& code);
// A deletable logged-in account gets a fresh confirmation code
// (sigAccountAllocDelete); otherwise nothing is emitted.
void flowCheckAllowDelete(SimState& s);
// sigVerifyDeleteAccountAuthCode: true for the account's own phone and the
// code last sent to it (which is then used up).
void flowVerifyDeleteCode(SimState& s, const std::string& phone, const std::string& code);
// The confirmation code handed out for the logged-in account: the account
// is removed and logged out (2027); any other code changes nothing.
void flowDeleteAccount(SimState& s, const std::string& confirmCode);

} // namespace ZelSimInternal
