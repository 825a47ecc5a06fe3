#include "MeetingRoom/Settings/MeetingSettingsResources.h"

#include "MeetingRoom/Shell/MeetingRoomResources.h"

#include <QtGlobal>

#include <mutex>

// Outside any namespace: the macro declares the loader where it stands.
static void initMeetingSettingsResourceFile() { Q_INIT_RESOURCE(resources_meetingsettings); }

void MeetingSettingsResources::init()
{
    static std::once_flag once;
    std::call_once(once, [] {
        initMeetingSettingsResourceFile();
        MeetingRoomResources::init();
    });
}
