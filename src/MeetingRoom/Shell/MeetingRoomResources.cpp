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
    // The room's own windows: chat, more menu, device settings, share
    // picker, tips and toolbar, whiteboard.
    Q_INIT_RESOURCE(resources_chat);
    Q_INIT_RESOURCE(resources_moremenu);
    Q_INIT_RESOURCE(resources_devicesettings);
    Q_INIT_RESOURCE(resources_sharepicker);
    Q_INIT_RESOURCE(resources_sharetips);
    Q_INIT_RESOURCE(resources_sharetoolbar);
    Q_INIT_RESOURCE(resources_whiteboard);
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
