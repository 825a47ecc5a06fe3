/*
 * Copies the topic, number, ids, role and attendee names out of a join record, and decides by
 * meeting id whether a record belongs to another or a closed meeting.
 */
#include "MeetingRoom/Room/RoomJoinRecord.h"

#include "Common/OutsideText.h"
#include "ZelMeetingTypes.h"

namespace RoomJoinRecord {

Info read(const stMsgContent& record)
{
    Info info;
    info.topic = OutsideText::boundName(QString::fromStdString(record.meeting_topic), "meeting topic");
    info.number = QString::fromStdString(record.meeting_number);
    info.meetingId = record.meeting_id;
    // The first customer supplies the local role; an empty list leaves hasLocalRole unset.
    if (!record.customers.empty()) {
        info.hasLocalRole = true;
        info.localRole = record.customers.front().role;
    }
    info.attendees.reserve(int(record.customers.size()));
    for (const FullCustomerInfo& c : record.customers)
        info.attendees << QString::fromStdString(OutsideText::cutUtf8(c.nick_name, OutsideText::kMaxNameBytes));
    return info;
}

bool isOtherMeeting(const stMsgContent& record, const std::string& joinedMeetingId)
{
    // A record without an id does not count as another meeting.
    return !record.meeting_id.empty() && record.meeting_id != joinedMeetingId;
}

bool isForClosedMeeting(const stMsgContent& record, const std::string& closedMeetingId,
                        const std::string& currentMeetingId)
{
    // Rejoining the closed meeting makes its id current again, and its records are then accepted.
    return !record.meeting_id.empty() && record.meeting_id == closedMeetingId && currentMeetingId != record.meeting_id;
}

} // namespace RoomJoinRecord
