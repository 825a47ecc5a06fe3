// SMS codes, phone log-in and QR sign-in of the simulated account service.
#include "FlowsLogin.h"

#include "ScenarioSections.h"
#include "SimCore.h"
#include "SDKSignal.h"
#include "ZelMeetingMsg.h"
#include "../Singleton.h"

#include "Common/SettingsFile.h"

#include <QElapsedTimer>
#include <QSettings>

#include <algorithm>

namespace ZelSimInternal {

namespace {
// Answers log-in requests by SMS code, password or QR scan. Each way checks its own evidence and
// then ends in flowAccountLogin, which sets the session and posts the success messages; a refusal
// posts a text and WM_LOGIN_FAIL instead. flowSendAuthCode has to run before a code can pass
// codeMatches, for a log-in as for a password reset. The codes, wrong-password counts and QR
// polling run are shared in s.login, and the section parsers at the end set up the accounts these
// flows search.
void refuseLogin(const QString& text)
{
    service().toast(text, 3000, 0);
    service().post(WM_LOGIN_FAIL, 0, 0);
}
} // namespace

qint64 serviceClockMs(const SimState& s)
{
    // Started by the first call and shared by all later ones. An elapsed timer instead of the time
    // of day, so a change of the system clock does not shift the expiry; clockAdvanceMs adds time
    // without waiting.
    static const QElapsedTimer started = [] { QElapsedTimer t; t.start(); return t; }();
    return started.elapsed() + s.login.clockAdvanceMs;
}

bool isMainlandMobile(const std::string& phone)
{
    // Checked by hand: a regular expression's \d and $ would also let
    // non-ASCII digits and a trailing line break through.
    return phone.size() == 11 && phone[0] == '1' &&
           std::all_of(phone.begin(), phone.end(), [](char c) { return c >= '0' && c <= '9'; });
}

SimAccount* findAccountByPhone(SimState& s, const std::string& phone)
{
    // Accounts without a phone hold an empty one, so an empty search would match the first of
    // them.
    if (phone.empty())
        return nullptr;
    auto it = std::find_if(s.accounts.begin(), s.accounts.end(), [&](const SimAccount& a) { return a.phone == phone; });
    return it == s.accounts.end() ? nullptr : &*it;
}

// Keeps the account name both in the state and in the settings file. successMsg lets the caller
// say what the log-in was for, and it is posted before the user-info message.
void flowAccountLogin(SimState& s, const SimAccount& account, int successMsg)
{
    s.loggedIn = account;
    s.anonymous = false;
    s.savedAccount = account.account;
    SettingsFile::change(sdkSettingsFile(), [&](QSettings& settings) {
        settings.setValue(QStringLiteral("session/account"), QString::fromStdString(account.account));
    });
    service().post(successMsg, 0, 0);
    service().post(WM_ACCOUNT_GETUSERINFO_SUCCESS, 0, 0);
}

void flowSendAuthCode(SimState& s, const std::string& phone)
{
    if (!isMainlandMobile(phone)) {
        service().toast(QStringLiteral("手机号码格式错误"), 3000, 0);
        return;
    }
    // Asking again replaces the phone's entry, so the lifetime starts anew.
    s.login.sentCodes[phone] = SimSentCode{s.login.smsCode, serviceClockMs(s) + kSmsCodeLifetimeMs};
    service().post(WM_SEND_VERIFY_CODE_SUCCESS, 0, 0);
}

// A code is good up to but not including its expiry time, and just for the phone it was sent to.
// Checking does not use it up; flowResetPassword removes it itself.
bool codeMatches(SimState& s, const std::string& phone, const std::string& code)
{
    auto sent = s.login.sentCodes.find(phone);
    return sent != s.login.sentCodes.end() && sent->second.code == code &&
           serviceClockMs(s) < sent->second.expiresAtMs;
}

// The checks run in a fixed order that decides which text is shown: no code entered, then unknown
// phone, then wrong code.
void flowPhoneLogin(SimState& s, const std::string& phone, const std::string& code, int purpose)
{
    if (code.empty()) {
        refuseLogin(QStringLiteral("请输入验证码"));
        return;
    }
    SimAccount* account = findAccountByPhone(s, phone);
    // An unknown phone goes on just with open registration and a valid mobile number; the code is
    // still checked before an account is made.
    if (!account && !(s.login.openRegistration && isMainlandMobile(phone))) {
        refuseLogin(QStringLiteral("该手机号未注册"));
        return;
    }
    if (!codeMatches(s, phone, code)) {
        refuseLogin(QStringLiteral("验证码错误"));
        return;
    }
    if (!account) {
        // Registration: the phone becomes an account of its own.
        SimAccount fresh;
        fresh.account = phone;
        fresh.phone = phone;
        fresh.userId = "reg-" + phone;
        fresh.nickname = phone;
        // The last six digits behind an 8: 13800123456 gives "8123456". isMainlandMobile has
        // ensured eleven digits by now, so the subtraction cannot wrap.
        fresh.customerId = "8" + phone.substr(phone.size() - 6);
        s.accounts.push_back(fresh);
        s.rosterChanged();
        // Points at the entry in the list, since fresh ends with this block.
        account = &s.accounts.back();
    }
    flowAccountLogin(s, *account, purpose == 1 ? WM_LOGIN_SUCCESS_FORJOIN : WM_LOGIN_SUCCESS);
}

void flowPasswordLogin(SimState& s, const std::string& account, const std::string& password, int kind,
                       bool privateCloud)
{
    // The text typed may be an account name or a phone; the name is tried first.
    SimAccount* a = s.findAccount(account);
    if (!a)
        a = findAccountByPhone(s, account);
    // An account of the other kind, private or public, is refused with the same text as an unknown
    // one.
    if (!a || a->isPrivate != privateCloud) {
        refuseLogin(QStringLiteral("账号不存在"));
        return;
    }
    // An account without a password, such as one registered by SMS, is refused here whatever is
    // typed, until flowResetPassword gives it one.
    if (a->password.empty() || a->password != password) {
        // Counted under the account's own name, so tries by name and by phone add up. It is a
        // reference: setting it to 0 below starts the count afresh.
        int& wrong = s.login.wrongPasswords[a->account];
        if (++wrong >= kWrongPasswordsToAuth) {
            wrong = 0;
            // As the library: the request ends first, then the advice.
            service().post(WM_LOGIN_FAIL, 0, 0);
            emitSignal(SDKSignal::Get(), &SDKSignal::sigLoginErrorToAuth);
            return;
        }
        refuseLogin(QStringLiteral("账号或密码错误"));
        return;
    }
    // A success clears the count, so just wrong tries in a row lead to the advice.
    s.login.wrongPasswords.erase(a->account);
    // kind matters for public accounts alone; a private one gets the plain success message.
    const bool forJoin = !privateCloud && kind == 1;
    flowAccountLogin(s, *a, forJoin ? WM_LOGIN_SUCCESS_FORJOIN : WM_LOGIN_SUCCESS);
}

// Sets a new password without logging in. A failure shows a text and changes nothing, so after an
// empty password the same code can be used again while it lasts.
void flowResetPassword(SimState& s, const std::string& phone, const std::string& code, const std::string& password)
{
    SimAccount* a = findAccountByPhone(s, phone);
    if (!a) {
        service().toast(QStringLiteral("该手机号未注册"), 3000, 0);
        return;
    }
    if (code.empty() || !codeMatches(s, phone, code)) {
        service().toast(QStringLiteral("验证码错误"), 3000, 0);
        return;
    }
    if (password.empty()) {
        service().toast(QStringLiteral("密码不能为空"), 3000, 0);
        return;
    }
    a->password = password;
    s.login.sentCodes.erase(phone);   // a code resets once
    s.login.wrongPasswords.erase(a->account);
    service().post(WM_RESET_PASSWORD_SUCCESS, 0, 0);
}

void flowQrScan(SimState& s, int run, const std::string& account)
{
    // The run number drops a scan meant for an earlier round of polling, even if polling has
    // started again since.
    if (!s.login.qrPolling || s.login.qrPollRun != run || account.empty())
        return;
    SimAccount* a = s.findAccount(account);
    if (!a)
        return;
    s.login.qrPolling = false;   // a scan ends the polling
    flowAccountLogin(s, *a, WM_LOGIN_SUCCESS);
}

// ---- scenario sections ------------------------------------------------------

namespace {
using namespace scenario;

SimAccount parseAccount(const Json::Value& v, const std::string& where)
{
    checkKeys(v, where, {"account", "password", "userId", "nickname", "phone", "mail", "customerId", "private",
                         "companyId", "company", "phoneVerified", "deletable", "roomUrl", "capacity", "rightExpired",
                         "singleDuration"});
    SimAccount a;
    a.account = str(v, "account", where);
    a.password = str(v, "password", where);
    a.userId = str(v, "userId", where);
    a.nickname = str(v, "nickname", where);
    a.phone = str(v, "phone", where);
    a.mail = str(v, "mail", where);
    a.customerId = str(v, "customerId", where);
    a.isPrivate = boolean(v, "private", where, false);
    a.companyId = integer64(v, "companyId", where, 1);
    // Profile fields: a phone given is verified unless the scenario says otherwise.
    a.company = str(v, "company", where);
    a.phoneVerified = boolean(v, "phoneVerified", where, !a.phone.empty());
    a.deletable = boolean(v, "deletable", where, true);
    parseAccountRights(v, where, a);
    // Checked after all fields are read; a missing text field is refused just like an empty one.
    if (a.account.empty() || a.userId.empty())
        throw Error{QStringLiteral("%1 needs \"account\" and \"userId\"").arg(QString::fromStdString(where))};
    return a;
}

void parseAccounts(const Json::Value& v, SimState& state)
{
    const Json::Value& accounts = rootArray(v, "accounts");
    for (Json::ArrayIndex i = 0; i < accounts.size(); ++i)
        state.accounts.push_back(parseAccount(accounts[i], at("accounts", i)));
}

void parseSavedAccount(const Json::Value& v, SimState& state)
{
    state.savedAccount = rootString(v, "savedAccount");
    // An empty name is allowed and means no remembered account; other names must already be in the
    // list, so the accounts have to be parsed first.
    if (!state.savedAccount.empty() && !state.findAccount(state.savedAccount))
        throw Error{QStringLiteral("savedAccount \"%1\" is not among the accounts")
                        .arg(QString::fromStdString(state.savedAccount))};
}

// The code every SMS holds.
void parseSmsCode(const Json::Value& v, SimState& state)
{
    state.login.smsCode = rootString(v, "smsCode");
    // flowPhoneLogin takes an empty code as none entered, so with an empty smsCode no SMS log-in
    // could succeed.
    if (state.login.smsCode.empty())
        throw Error{QStringLiteral("field \"smsCode\" in the scenario must not be empty")};
}

// Phones without an account register at their first SMS log-in.
void parseOpenRegistration(const Json::Value& v, SimState& state)
{
    if (!v.isBool())
        throw Error{QStringLiteral("field \"openRegistration\" in the scenario must be true or false")};
    state.login.openRegistration = v.asBool();
}

// The QR scan that happens while polling runs.
void parseQrScan(const Json::Value& scan, SimState& state)
{
    checkKeys(scan, "qrScan", {"account", "afterMs"});
    state.login.qrScanAccount = str(scan, "account", "qrScan");
    state.login.qrScanAfterMs = integer(scan, "afterMs", "qrScan", 0);
    // flowQrScan drops an empty or unknown account without a word, so the mistake is reported here
    // instead.
    if (state.login.qrScanAccount.empty() || !state.findAccount(state.login.qrScanAccount))
        throw Error{QStringLiteral("qrScan account \"%1\" is not among the accounts")
                        .arg(QString::fromStdString(state.login.qrScanAccount))};
    if (state.login.qrScanAfterMs < 0)
        throw Error{QStringLiteral("field \"afterMs\" in qrScan must not be negative")};
}
} // namespace

void registerLoginSections()
{
    // Accounts get the lower number so that they are in the list when the sections at 10 look them
    // up.
    registerSection({"accounts", parseAccounts, 0});
    registerSection({"savedAccount", parseSavedAccount, 10});   // refers to accounts
    registerSection({"smsCode", parseSmsCode, 10});
    registerSection({"qrScan", parseQrScan, 10});                // refers to accounts
    registerSection({"openRegistration", parseOpenRegistration, 10});
}

} // namespace ZelSimInternal
