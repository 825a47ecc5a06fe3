#include "MeetingRoom/Attendees/CheckInResources.h"

#include "MeetingRoom/Shell/MeetingRoomResources.h"

#include <QtGlobal>

#include <mutex>

// Outside any namespace: the macro declares the loader where it stands.
static void initCheckInResourceFile() { Q_INIT_RESOURCE(resources_checkin); }

void CheckInResources::init()
{
    static std::once_flag once;
    std::call_once(once, [] {
        initCheckInResourceFile();
        MeetingRoomResources::init();
    });
}
