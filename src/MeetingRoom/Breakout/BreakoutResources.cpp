#include "MeetingRoom/Breakout/BreakoutResources.h"

#include "MeetingRoom/Shell/MeetingRoomResources.h"

#include <QtGlobal>

#include <mutex>

// Outside any namespace: the macro declares the loader where it stands.
static void initBreakoutResourceFile() { Q_INIT_RESOURCE(resources_breakout); }

void BreakoutResources::init()
{
    static std::once_flag once;
    std::call_once(once, [] {
        MeetingRoomResources::init();
        initBreakoutResourceFile();
    });
}
