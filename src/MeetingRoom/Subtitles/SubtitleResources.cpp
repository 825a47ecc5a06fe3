#include "MeetingRoom/Subtitles/SubtitleResources.h"

#include "MeetingRoom/Shell/MeetingRoomResources.h"

#include <QtGlobal>

#include <mutex>

// Outside any namespace: the macro declares the loader where it stands.
static void initSubtitleResourceFile() { Q_INIT_RESOURCE(resources_subtitles); }

void SubtitleResources::init()
{
    static std::once_flag once;
    std::call_once(once, [] {
        MeetingRoomResources::init();
        initSubtitleResourceFile();
    });
}
