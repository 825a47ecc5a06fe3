#pragma once
// What the room and the controller take from the library's join record
// (message 2079): plain reading, no windows, so any record can be checked.

#include <QString>
#include <QStringList>

#include <string>

struct stMsgContent;

namespace RoomJoinRecord {

struct Info {
    QString topic;
    QString number;
    std::string meetingId;
    // The first attendee is the local user: its role, when there is one.
    bool hasLocalRole = false;
    int localRole = 0;
    QStringList attendees;
};

Info read(const stMsgContent& record);

// A join answer naming a meeting other than the one joined (none named: the same).
bool isOtherMeeting(const stMsgContent& record, const std::string& joinedMeetingId);

// A late answer for the meeting whose room has just closed, not the current one.
bool isForClosedMeeting(const stMsgContent& record, const std::string& closedMeetingId,
                        const std::string& currentMeetingId);

} // namespace RoomJoinRecord
