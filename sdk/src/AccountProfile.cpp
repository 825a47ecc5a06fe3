// The profile's calls of the account service: the account's own data, its
// edits and the deregistration (answered by sim/FlowsProfile.cpp). Codes
// and passwords go into the journal as their presence only.
#include "Singleton.h"
#include "ZelAccountHelper.h"
#include "ZelSignalHelper.h"
#include "sim/Calls.h"
#include "sim/FlowsProfile.h"

using namespace ZelSimInternal;

// Reads the record of the current log-in, so the result is empty both without a log-in and for an
// account with no phone.
std::string CZelAccountHelper::GetPhone() const
{
    return service().withState([](SimState& s) { return s.loggedIn ? s.loggedIn->phone : std::string(); });
}

std::string CZelAccountHelper::GetMail() const
{
    return service().withState([](SimState& s) { return s.loggedIn ? s.loggedIn->mail : std::string(); });
}

// False covers two cases, nobody logged in and a phone not yet verified, so callers that need to
// tell them apart must ask IsUserLogon.
bool CZelAccountHelper::IsMobilePhoneChecked() const
{
    return service().withState([](SimState& s) { return s.loggedIn && s.loggedIn->phoneVerified; });
}

void CZelAccountHelper::SetUserInfoV2(const std::string& nickname)
{
    // The job keeps its own copy of the nickname, since the caller's string may be gone when it
    // runs.
    submitCall(QStringLiteral("CZelAccountHelper::SetUserInfoV2"), {QString::fromStdString(nickname)},
               [nickname](SimState& s) { flowSetNickname(s, nickname); });
}

// The phone is journalled in clear, the code and the new password through secretArg. The job still
// gets all three texts, which the flow needs.
void CZelAccountHelper::ModifyPasswordAuthLoginV2(const std::string& phone, const std::string& code,
                                                  const std::string& newPassword)
{
    submitCall(QStringLiteral("CZelAccountHelper::ModifyPasswordAuthLoginV2"),
               {QString::fromStdString(phone), secretArg(code), secretArg(newPassword)},
               [phone, code, newPassword](SimState& s) { flowModifyPassword(s, phone, code, newPassword); });
}

// bBind is recorded but not passed on: binding a first phone and changing an existing one run the
// same flow.
void CZelAccountHelper::ModifyPhoneAuthV2(const std::string& phone, const std::string& code, bool bBind)
{
    submitCall(QStringLiteral("CZelAccountHelper::ModifyPhoneAuthV2"),
               {QString::fromStdString(phone), secretArg(code), bBind},
               [phone, code](SimState& s) { flowModifyPhone(s, phone, code); });
}

// Nothing here ties this call to VerifyMobileAuthcode and DeleteAccount: each submits its own
// flow, and any order between them has to be kept by the flows or the caller.
void CZelAccountHelper::CheckAllowDeleteAccount()
{
    submitCall(QStringLiteral("CZelAccountHelper::CheckAllowDeleteAccount"), {},
               [](SimState& s) { flowCheckAllowDelete(s); });
}

void CZelAccountHelper::VerifyMobileAuthcode(const std::string& phone, const std::string& code)
{
    submitCall(QStringLiteral("CZelAccountHelper::VerifyMobileAuthcode"), {QString::fromStdString(phone), secretArg(code)},
               [phone, code](SimState& s) { flowVerifyDeleteCode(s, phone, code); });
}

void CZelAccountHelper::DeleteAccount(const std::string& confirmCode)
{
    submitCall(QStringLiteral("CZelAccountHelper::DeleteAccount"), {secretArg(confirmCode)},
               [confirmCode](SimState& s) { flowDeleteAccount(s, confirmCode); });
}

// Belongs to the signal helper but reads the same logged-in record as the account getters, so it
// turns empty with them on log-out.
std::string CZelSignalHelper::GetCompany() const
{
    return service().withState([](SimState& s) { return s.loggedIn ? s.loggedIn->company : std::string(); });
}
