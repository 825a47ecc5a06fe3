// A message from the chat application as the client acts on it: raise the
// room, end the program, log in again with a fresh token, or an invitation.
// The program's end is recorded here, not carried out.
#include "FuzzHub.h"
#include "FuzzSupport.h"

#include "AppWindowsSetup.h"
#include "QGlobalData.h"
#include "ZelChatComm/ProcessHelper.h"
#include "ZelSim.h"

namespace {

int s_exits = 0;
int s_raises = 0;

bool has(const QString& text, const char* word) { return text.contains(QLatin1String(word), Qt::CaseInsensitive); }

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Widgets);
    installAppWindows();
    ZelSim::setJournalMode(ZelSim::JournalMode::On);
    ZelSim::setJournalCap(16);
    QGlobalData& hub = QGlobalData::Instance();
    FuzzHub::stopWorkerAtExit();
    QObject::connect(&hub, &QGlobalData::sigRaiseMeetingRoom, [] { ++s_raises; });
    CProcessHelper* helper = CProcessHelper::Instance();
    // Messages are handed over here, not through the segment.
    helper->Shutdown();
    helper->SetExitAction([] { ++s_exits; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    ZelSim::clearJournal();
    s_exits = 0;
    s_raises = 0;
    CProcessHelper::Instance()->OnHandleReceiveData(text);

    const bool raise = has(text, "\"type\":\"99999\"");
    const std::optional<std::string> invite = CProcessHelper::RenameInviteKeys(text);
    const bool command = !raise && !invite;
    const QList<ZelSim::Call> joins = ZelSim::calls(QStringLiteral("CZelSignalHelper::ZelchatInviteJoin"));

    // A raise request raises; an invitation goes to the library whatever
    // its names say, and raises.
    FUZZ_CHECK(s_raises == ((raise || invite) ? 1 : 0));
    FUZZ_CHECK(joins.size() == (!raise && invite ? 1 : 0));
    if (!joins.isEmpty())
        FUZZ_CHECK(joins.first().args.value(0).toString() == QString::fromStdString(*invite));
    // Only a message that is neither ends the program or logs in again.
    FUZZ_CHECK(s_exits == (command && has(text, "ExitKestrove") ? 1 : 0));
    FUZZ_CHECK(ZelSim::callCount(QStringLiteral("CZelAccountHelper::LoginWithDatas"))
               == (command && !has(text, "ExitKestrove") && has(text, "freshToken") ? 1 : 0));
    return 0;
}
