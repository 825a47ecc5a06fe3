#pragma once
// Answers of the account service to SMS codes, phone log-in and QR sign-in.

#include "SimState.h"

#include <QtGlobal>

#include <string>

namespace ZelSimInternal {

constexpr qint64 kSmsCodeLifetimeMs = 5 * 60 * 1000;
constexpr int kSmsSendDelayMs = 150;   // the SMS gateway takes a moment

// Milliseconds on the service's clock (monotonic; tests may move it forward).
qint64 serviceClockMs(const SimState& s);
// A mainland mobile number: "1" and ten more ASCII digits, nothing else.
bool isMainlandMobile(const std::string& phone);
SimAccount* findAccountByPhone(SimState& s, const std::string& phone);
// The code last sent to the phone, not expired yet.
bool codeMatches(SimState& s, const std::string& phone, const std::string& code);

// Logs the account in as the automatic log-in does, keeps it as the saved
// account for the next start, and posts successMsg and 2037.
void flowAccountLogin(SimState& s, const SimAccount& account, int successMsg);
// Sends the scenario's code to a well-formed number (2195), else a toast.
void flowSendAuthCode(SimState& s, const std::string& phone);
// Phone and the code last sent to it: log-in (2024, or 2025 for purpose 1);
// otherwise a toast and 2032.
void flowPhoneLogin(SimState& s, const std::string& phone, const std::string& code, int purpose);
constexpr int kWrongPasswordsToAuth = 5;

// Account (or phone) and password: log-in (2024, 2025 for purpose 1 on the
// public cloud); a private-cloud log-in needs a private account. Otherwise a
// toast and 2032, or at the fifth wrong password in a row sigLoginErrorToAuth.
void flowPasswordLogin(SimState& s, const std::string& account, const std::string& password, int kind,
                       bool privateCloud);
// Phone, the code last sent to it and a new password: the account's password
// is replaced (2038); otherwise a toast.
void flowResetPassword(SimState& s, const std::string& phone, const std::string& code, const std::string& password);
// A phone scanned the code while polling run `run` was active: logs the
// account in (2024) and ends the polling. Does nothing for a stopped run.
void flowQrScan(SimState& s, int run, const std::string& account);

} // namespace ZelSimInternal
