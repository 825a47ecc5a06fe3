#pragma once
// Log-in state of the simulated account service: SMS codes and QR sign-in.

#include <QtGlobal>

#include <map>
#include <string>

namespace ZelSimInternal {

struct SimSentCode {
    std::string code;
    qint64 expiresAtMs = 0;   // on the service clock
};

struct SimLogin {
    std::string smsCode = "123456";               // what every "sent" SMS holds
    std::map<std::string, SimSentCode> sentCodes; // last code per phone number
    qint64 clockAdvanceMs = 0;                    // tests move the service clock forward

    std::map<std::string, int> wrongPasswords;   // wrong passwords in a row per account
    bool openRegistration = false;   // a phone without an account registers at its log-in

    bool qrPolling = false;   // StartPollQrCodeV2 runs
    int qrPollRun = 0;        // counts starts and stops, so a stale scan does nothing
    std::string qrScanAccount;   // scripted scan: account that scans, empty for none
    int qrScanAfterMs = 0;       // ... this long after polling starts
};

} // namespace ZelSimInternal
