// Control surface for the log-in part of the simulation: the service clock,
// QR scans and the full sign-in address message.
#include "ZelSim.h"

#include "../Singleton.h"
#include "FlowsLogin.h"
#include "ZelMeetingMsg.h"
#include "ZelSignalListener.h"


using namespace ZelSimInternal;

namespace {
// Strings of 2196 messages: the library owns them until every receiver has seen the message.
const PayloadKind<std::string> kLongQrUrl{"longQrUrl", Owner::LibraryAfterDelivery};
} // namespace

namespace ZelSim {

void advanceClock(qint64 ms)
{
    service().withState([ms](SimState& s) { s.login.clockAdvanceMs += std::max<qint64>(0, ms); });
}

bool scanQrCode(const std::string& account)
{
    int run = 0;
    const bool polling = service().withState([&](SimState& s) {
        run = s.login.qrPollRun;
        return s.login.qrPolling && !account.empty() && s.findAccount(account) != nullptr;
    });
    if (!polling)
        return false;
    service().run([run, account](SimState& s) { flowQrScan(s, run, account); });
    return true;
}

void postLongQrUrl(const std::string& text)
{
    service().run([text](SimState&) {
        service().postOwned(WM_QRCODE_LONG_URL, kLongQrUrl, std::make_unique<std::string>(text));
    });
}

int liveLongQrUrls() { return livePayloads(QStringLiteral("longQrUrl")); }

} // namespace ZelSim
