// Messages of the meeting assistant service: subtitles, the AI summary
// stream, quality queries and the group announcements of the signalling
// server. Input: a byte choosing the kind, the group name, then the content.
#include "FuzzHub.h"
#include "FuzzSupport.h"

#include "AppWindowsSetup.h"
#include "Controller/MeetingController.h"
#include "GlobalSubtitleData.h"
#include "ZelSim.h"

#include "ZelMeetingTypes.h"

#include <memory>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Widgets);
    installAppWindows();
    MeetingController::Instance();
    FuzzHub::stopWorkerAtExit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    const uint8_t kind = in.byte();
    const std::string group = in.until('\n').toStdString();
    const std::string content = in.rest().toStdString();
    MeetingController* controller = MeetingController::Instance();
    std::unique_ptr<stMsgContent> record;

    switch (kind % 5) {
    case 0:
        controller->OnAssistantMessage("speech.msg.push", "", "", group.c_str(), "sender", 0, content.c_str());
        break;
    case 1:
        CGlobalSubtitleData::nAISummaryRoundId = kind / 5;
        controller->OnAssistantMessage("summary.msg.push", "", "", group.c_str(), "sender", 0, content.c_str());
        QCoreApplication::sendPostedEvents(controller, QEvent::MetaCall);   // the store changes there
        // The stream's pieces of one round only.
        CGlobalSubtitleData::mapAISummaryInfo.clear();
        break;
    case 2:
        controller->OnAssistantMessage("meeting.quality.query", "", content.c_str(), group.c_str(), "sender", 0,
                                       content.c_str());
        break;
    case 3:
        // Not the library's own record: released here, not by the library.
        record.reset(ZelSim::makeRecord(content));
        controller->OnReceiveQualityGroup(reinterpret_cast<uintptr_t>(record.get()), 0);
        break;
    case 4:
        CGlobalSubtitleData::bOpenV2Subtitle = kind & 0x40;
        CGlobalSubtitleData::bOpenDulLanguage = kind & 0x80;
        record.reset(ZelSim::makeRecord(content));
        controller->OnReceiveTranslationGroup(reinterpret_cast<uintptr_t>(record.get()), 0);
        break;
    }
    // What the library posted in answer is delivered before the next input.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return 0;
}
