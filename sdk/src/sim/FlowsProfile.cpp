// The profile's account edits and the deregistration of the simulated
// account service. Codes and passwords never reach the log.
#include "FlowsProfile.h"

#include "FlowsLogin.h"
#include "SDKSignal.h"
#include "SimCore.h"
#include "ZelMeetingMsg.h"
#include "../Singleton.h"

#include "Common/SettingsFile.h"

#include <QDebug>
#include <QSettings>

#include <algorithm>

namespace ZelSimInternal {

namespace {

// The logged-in account's entry in the account list (the session holds a copy).
SimAccount* profileAccount(SimState& s)
{
    // The pointer leads into the account list itself, so it must not be used once that list has
    // been edited. Callers test it for null before touching the account.
    return s.loggedIn ? s.findAccount(s.loggedIn->account) : nullptr;
}

// Changes the account and the session's copy of it alike.
template <typename Change> void changeProfileAccount(SimState& s, SimAccount& account, Change change)
{
    // The change can run twice, on the list entry and then on the session's copy, so it has to
    // give the same result both times: assign from captured values, never move out of them.
    change(account);
    if (s.loggedIn && s.loggedIn->account == account.account)
        change(*s.loggedIn);
}

// Counts bytes and accepts '!' to '~' only. "abc 12" fails on its space though it has six
// characters, and UTF-8 text outside ASCII fails whether char is signed or not.
bool isProfilePassword(const std::string& password)
{
    return password.size() >= 6 && password.size() <= 15 &&
           std::all_of(password.begin(), password.end(), [](char c) { return c >= '!' && c <= '~'; });
}

} // namespace

void flowSetNickname(SimState& s, const std::string& nickname)
{
    SimAccount* account = profileAccount(s);
    const bool blank = QString::fromStdString(nickname).trimmed().isEmpty();
    // The limit is in bytes, not characters: ten Chinese characters of three bytes make 30 and
    // pass, an eleventh makes 33 and is refused. Trimming serves the blank test only; the nickname
    // is stored with the spaces it came with.
    if (!account || blank || nickname.size() > kMaxNicknameBytes) {
        qInfo() << "[SDK]SetUserInfoV2 refused, logged in:" << (account != nullptr)
                << ", bytes:" << nickname.size();
        // Success and refusal share one message id, so the receiver has to read wParam to tell
        // them apart.
        service().post(WM_MODIFY_NICKNAME_SUCCESS, 0, 0);
        return;
    }
    changeProfileAccount(s, *account, [&](SimAccount& a) { a.nickname = nickname; });
    service().post(WM_MODIFY_NICKNAME_SUCCESS, 1, 0);
}

void flowModifyPassword(SimState& s, const std::string& phone, const std::string& code,
                        const std::string& password)
{
    SimAccount* account = profileAccount(s);
    // Without the test for an empty stored phone, an account that has none would match an empty
    // phone argument.
    if (!account || account->phone.empty() || account->phone != phone) {
        service().toast(QStringLiteral("手机号与账号不符"), 3000, 0);
        return;
    }
    if (code.empty() || !codeMatches(s, phone, code)) {
        service().toast(QStringLiteral("验证码错误"), 3000, 0);
        return;
    }
    // Checked after the code but before the code is erased, so a badly formed password leaves the
    // code usable for another try.
    if (!isProfilePassword(password)) {
        service().toast(QStringLiteral("密码格式错误"), 3000, 0);
        return;
    }
    changeProfileAccount(s, *account, [&](SimAccount& a) { a.password = password; });
    s.login.sentCodes.erase(phone);   // a code changes once
    // The run of wrong passwords counted against the old password ends here; otherwise it would go
    // on towards kWrongPasswordsToAuth with the new one.
    s.login.wrongPasswords.erase(account->account);
    service().post(WM_MODIFY_PASSWORD_SUCCESS, 0, 0);
}

void flowModifyPhone(SimState& s, const std::string& phone, const std::string& code)
{
    SimAccount* account = profileAccount(s);
    if (!account) {
        qInfo("[SDK]ModifyPhoneAuthV2 without a logged-in account: refused");
        return;
    }
    if (!isMainlandMobile(phone)) {
        service().toast(QStringLiteral("手机号码格式错误"), 3000, 0);
        return;
    }
    const SimAccount* holder = findAccountByPhone(s, phone);
    // The account's own present number passes this test, so a user can verify again the number
    // already held.
    if (holder && holder->account != account->account) {
        service().toast(QStringLiteral("该手机号已绑定其他账号"), 3000, 0);
        return;
    }
    if (code.empty() || !codeMatches(s, phone, code)) {
        service().toast(QStringLiteral("验证码错误"), 3000, 0);
        return;
    }
    // Number and verified flag change together, in the list entry and in the session, so neither
    // copy shows the new number as unverified.
    changeProfileAccount(s, *account, [&](SimAccount& a) {
        a.phone = phone;
        a.phoneVerified = true;
    });
    s.login.sentCodes.erase(phone);
    service().post(WM_MODIFY_PHONE_SUCCESS, 0, 0);
}

void flowCheckAllowDelete(SimState& s)
{
    SimAccount* account = profileAccount(s);
    if (!account || !account->deletable) {
        qInfo() << "[SDK]CheckAllowDeleteAccount: deletion not allowed, logged in:" << (account != nullptr);
        return;
    }
    s.profile.deleteAccount = account->account;
    // With codesIssued at 0 the first code reads "DEL-100001-" followed by the customer id, the
    // next one "DEL-100002-". Each call overwrites the stored code, so only the latest one
    // confirms a deletion.
    s.profile.deleteCode = "DEL-" + std::to_string(100000 + ++s.profile.codesIssued) + "-" + account->customerId;
    emitSignal(SDKSignal::Get(), &SDKSignal::sigAccountAllocDelete, QString::fromStdString(s.profile.deleteCode));
}

void flowVerifyDeleteCode(SimState& s, const std::string& phone, const std::string& code)
{
    const SimAccount* account = profileAccount(s);
    const bool ok = account && !account->phone.empty() && account->phone == phone && !code.empty() &&
                    codeMatches(s, phone, code);
    // A failed check leaves the sent code in place; the signal is emitted either way, with false
    // also when nobody is logged in.
    if (ok)
        s.login.sentCodes.erase(phone);
    emitSignal(SDKSignal::Get(), &SDKSignal::sigVerifyDeleteAccountAuthCode, ok);
}

void flowDeleteAccount(SimState& s, const std::string& confirmCode)
{
    const SimAccount* account = profileAccount(s);
    // An empty code is refused first because deleteCode is itself empty after a deletion and would
    // compare equal. The comparison of accounts stops a code issued to one account from deleting
    // another that has logged in since.
    if (!account || confirmCode.empty() || confirmCode != s.profile.deleteCode ||
        s.profile.deleteAccount != account->account) {
        qInfo("[SDK]DeleteAccount: the confirmation code does not match, nothing deleted");
        return;
    }
    // A copy, because account points into the list that the erase below shifts; the name is still
    // needed afterwards for wrongPasswords.
    const std::string name = account->account;
    s.accounts.erase(std::remove_if(s.accounts.begin(), s.accounts.end(),
                                    [&](const SimAccount& a) { return a.account == name; }),
                     s.accounts.end());
    s.rosterChanged();
    s.profile.deleteCode.clear();
    s.profile.deleteAccount.clear();
    s.login.wrongPasswords.erase(name);
    s.loggedIn.reset();
    s.savedAccount.clear();
    // The saved account is emptied in the settings as well as in the state, so the next start does
    // not find the deleted account as the one to log in.
    SettingsFile::change(sdkSettingsFile(),
                         [](QSettings& settings) { settings.setValue(QStringLiteral("session/account"), QString()); });
    service().post(WM_LOGOUT_SUCCESS, 0, 0);
}

} // namespace ZelSimInternal
