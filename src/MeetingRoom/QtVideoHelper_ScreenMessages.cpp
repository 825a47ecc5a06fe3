// The screen module's message callback. The room's reactions to the messages
// (tile visibility, refused layouts, share moves) belong with the room's
// screen-module messages; until they are wired here the messages are logged.
#include "MeetingRoom/QtVideoHelper.h"

#include <QDebug>

bool QtVideoHelper::ZELScreenMsg_Callback(unsigned int id, unsigned long kind, unsigned long record)
{
    qDebug() << "[APP]ZELScreenMsg_Callback id:" << id << ",kind:" << kind << ",record:" << (record != 0);
    return true;
}
