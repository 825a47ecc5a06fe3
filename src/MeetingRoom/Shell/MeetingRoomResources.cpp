#include "MeetingRoom/Shell/MeetingRoomResources.h"

#include "Common/GenerateResources.h"
#include "Component/KitResources.h"

#include <QtGlobal>

#include <mutex>

// Outside any namespace: the macro declares the loader where it stands.
static void initMeetingRoomResourceFile()
{
    Q_INIT_RESOURCE(resources_meetingroom);
    Q_INIT_RESOURCE(resources_attendeemenu);
}

void MeetingRoomResources::init()
{
    static std::once_flag once;
    std::call_once(once, [] {
        initMeetingRoomResourceFile();
        initKitResources();
        initCommonResources();
    });
}
