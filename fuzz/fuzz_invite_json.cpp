// The invitation JSON of chat contacts the chat application hands over (the
// persons of a chat start), before it goes to the signalling server.
#include "FuzzHub.h"
#include "FuzzSupport.h"

#include "AppWindowsSetup.h"
#include "Common/JsonText.h"
#include "Controller/MeetingController.h"
#include "ZelSim.h"

#include <json/json.h>

#include <string>

namespace {

bool hasChatKeys(const Json::Value& v)
{
    if (v.isObject()) {
        for (const std::string& key : v.getMemberNames()) {
            if (key == "name" || key == "avatarUrl" || key == "openId" || hasChatKeys(v[key]))
                return true;
        }
    } else if (v.isArray()) {
        for (const Json::Value& item : v) {
            if (hasChatKeys(item))
                return true;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Widgets);
    installAppWindows();
    ZelSim::setJournalMode(ZelSim::JournalMode::On);
    ZelSim::setJournalCap(16);
    MeetingController::Instance();
    FuzzHub::stopWorkerAtExit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string json(reinterpret_cast<const char*>(data), size);
    ZelSim::clearJournal();
    MeetingController::Instance()->InvitePersons(json);
    const QList<ZelSim::Call> sent = ZelSim::calls(QStringLiteral("CZelSignalHelper::ZelchatInviteJoin"));
    Json::Value in;
    const bool valid = JsonText::parse(JsonText::Kind::Roster, json, in) && (in.isObject() || in.isArray());
    // Sent once when it is JSON, never when it is not; the server's names only.
    FUZZ_CHECK(sent.size() == (valid ? 1 : 0));
    if (!valid)
        return 0;
    Json::Value out;
    FUZZ_CHECK(JsonText::parse(JsonText::Kind::Roster, sent.first().args.value(0).toString(), out));
    FUZZ_CHECK(out.type() == in.type() && out.size() <= in.size());
    FUZZ_CHECK(!hasChatKeys(out));
    return 0;
}
