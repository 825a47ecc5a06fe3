// The library's join record as the room and the controller read it: the
// meeting's id, number and subject and the attendees, all of any bytes, and
// the ids the controller compares it with.
#include "FuzzSupport.h"

#include "Common/OutsideText.h"
#include "MeetingRoom/Room/RoomJoinRecord.h"
#include "ZelMeetingTypes.h"

#include <string>

namespace {

bool wellFormed(const QString& s)
{
    for (int i = 0; i < s.size(); ++i) {
        if (s.at(i).isHighSurrogate()) {
            if (i + 1 >= s.size() || !s.at(i + 1).isLowSurrogate())
                return false;
            ++i;
        } else if (s.at(i).isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

std::string text(FuzzSupport::Input& in)
{
    return in.until('\n').toStdString();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Core);
    return 0;
}

// Lines: meeting id, number, subject, joined id, closed id, current id, then
// one line per attendee: a role byte and the name.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    stMsgContent record;
    record.meeting_id = text(in);
    record.meeting_number = text(in);
    record.meeting_topic = text(in);
    const std::string joined = text(in), closed = text(in), current = text(in);
    while (!in.atEnd()) {
        FullCustomerInfo c;
        c.role = int(int8_t(in.byte()));
        c.nick_name = text(in);
        record.customers.push_back(c);
    }

    const RoomJoinRecord::Info info = RoomJoinRecord::read(record);
    FUZZ_CHECK(info.meetingId == record.meeting_id);
    // The subject as far as the service gives a name: the longest start of it
    // that fits in that many bytes, never half a character.
    const QString topic = QString::fromStdString(record.meeting_topic);
    FUZZ_CHECK(topic.startsWith(info.topic) && wellFormed(info.topic));
    FUZZ_CHECK(size_t(info.topic.toUtf8().size()) <= OutsideText::kMaxNameBytes);
    if (info.topic.size() < topic.size()) {
        const int next = topic.at(info.topic.size()).isHighSurrogate() ? 2 : 1;
        FUZZ_CHECK(size_t(topic.left(info.topic.size() + next).toUtf8().size()) > OutsideText::kMaxNameBytes);
    }
    FUZZ_CHECK(info.number == QString::fromStdString(record.meeting_number) && wellFormed(info.number));
    FUZZ_CHECK(info.attendees.size() == int(record.customers.size()));
    FUZZ_CHECK(info.hasLocalRole == !record.customers.empty());
    if (info.hasLocalRole)
        FUZZ_CHECK(info.localRole == record.customers.front().role);
    // Names as the service allows them: at most that many bytes, cut at a character.
    for (int i = 0; i < info.attendees.size(); ++i) {
        const std::string& name = record.customers[size_t(i)].nick_name;
        FUZZ_CHECK(info.attendees[i] == QString::fromStdString(OutsideText::cutUtf8(name, OutsideText::kMaxNameBytes))
                   && wellFormed(info.attendees[i]));
    }

    // A record without an id is never taken for another or a closed meeting.
    const bool other = RoomJoinRecord::isOtherMeeting(record, joined);
    FUZZ_CHECK(other == (!record.meeting_id.empty() && record.meeting_id != joined));
    const bool late = RoomJoinRecord::isForClosedMeeting(record, closed, current);
    FUZZ_CHECK(late == (!record.meeting_id.empty() && record.meeting_id == closed && record.meeting_id != current));
    return 0;
}
