#pragma once
// Records exchanged with the meeting library.
//
// Ownership: a stMsgContent handed over as a message parameter belongs to the
// receiver that handles it, which releases it with ZelReleaseMsgContent once
// done. Several receivers see the same message, so a release only marks the
// record; the library frees it after the message has reached every receiver.
// Records the client allocates itself (tests, forwarded copies) are plain
// objects and are deleted normally.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// One attendee connection.
struct CCustomerInfo {
    int customer_id = 0;
    std::string device_id;
    int device_type = 0;
};

// One attendee, as the meeting reports it.
struct FullCustomerInfo : CCustomerInfo {
    int state = 0;               // 1 present in the meeting
    int reserved1 = 0;
    int role = 0;                // 1 host, 2 administrator, 3 and above attendee
    int reserved2 = 0;
    int64_t join_time = 0;       // orders the tiles
    int reserved3 = 0;
    int reserved4 = 0;
    std::string nick_name;       // UTF-8
    std::string reserved_text;
    int identity = 1;            // 1 guest (may speak), 0 audience
    int has_mic = 0;
    int has_camera = 0;
    int mic_open = 0;
    int camera_open = 0;
    std::string user_name;       // only logged
    std::string avatar_url;
    std::string open_id;
    int screenshot_ability = 0;  // 1 the client can capture the screen despite the meeting's ban
};

// Message record carried as wParam of most messages.
struct stMsgContent {
    CCustomerInfo customer;              // acting or subject user
    CCustomerInfo target;                // target user
    FullCustomerInfo full_customer;      // embedded attendee (e.g. 2060)
    std::vector<FullCustomerInfo> customers;   // attendee list of a join record
    std::vector<std::string> texts;
    bool flag = false;
    std::string request_id;
    std::string apply_code;
    std::string nick_name;               // new nickname (2065)
    bool self = false;
    std::string password;                // new password (2089)
    std::string json;                    // breakout messages, help requests
    std::string json_extra;
    std::vector<std::pair<int, std::string>> pairs;
    std::string group;                   // breakout group of a join record
    std::string meeting_id;              // meeting id (2060, join record)
    std::string meeting_number;          // join record
    std::string meeting_topic;           // join record
    std::string content;                 // text payload: JSON or decimal text
};

// A device that came or went: wParam of 2082. Owned by the library, which
// keeps it alive a while after the message (receivers may read it again
// shortly afterwards); receivers never free it.
struct ZelDeviceChangeInfo {
    std::string device_id;     // UTF-8
    int32_t device_type = 0;   // 0 microphone, 1 speaker, 2 camera
    int32_t state = 0;         // kind of change, 0 added
};

// Address book page of the web interface.
struct MeetingContactEntry {
    int32_t type = 0;
    int64_t customer_id = 0;
    char name[128] = {};                 // UTF-8, zero-terminated
    char extra[16] = {};
};

struct MeetingContactsInfo {
    char reserved[144] = {};
    int32_t count = 0;
    MeetingContactEntry* entries = nullptr;   // released by MeetingApi_ReleaseContactsInfo
};

// Past meetings of the web interface, one page at a time.
struct MeetingHistoryAttendee {
    int64_t customer_id = 0;
    char name[944] = {};                 // display name, UTF-8, zero-terminated
};

struct MeetingHistoryItem {
    int32_t id = 0;
    int64_t customer_id = 0;             // who started it
    char nick_name[160] = {};            // UTF-8, zero-terminated
    char meeting_number[64] = {};
    char title[200] = {};
    int64_t start_time = 0;              // ms since the epoch
    int64_t end_time = 0;
    int32_t type = 0;                    // non-zero: an audio meeting
    char link[1024] = {};                // address of the minutes, empty while they are made
    char reserved[76] = {};
    int32_t attendee_count = 0;
    MeetingHistoryAttendee* attendees = nullptr;
};

struct MeetingHistoryInfo {
    char next_cursor[16] = {};           // zero-terminated
    int32_t count = 0;
    MeetingHistoryItem* items = nullptr; // released by MeetingApi_ReleaseMeetingHistoryInfo
};

// Planned meetings of the web interface.
struct AppointmentOverview {
    std::string meeting_number;          // digits as entered
    int64_t creator_customer_id = 0;     // organiser
    int64_t appointment_id = 0;          // fits 32 bits
    std::string title;                   // UTF-8
    int64_t start_time = 0;              // ms since the epoch
    int64_t end_time = 0;
    std::string recurrence_id;           // both recurrence texts set: a recurring meeting
    std::string recurrence_text;
    int32_t reserved = 0;
    std::string appointment_code;        // key of the detail look-up
    std::string password;
};

// One page of planned meetings; an empty list: no entries.
struct AttendListInfo {
    std::vector<AppointmentOverview> list;
};

struct AppointmentAttendee {
    int32_t customer_id = 0;
    std::string name;
};

// The detail block of a scheduled meeting.
struct AppointmentInfoV2 {
    std::string appointment_code;
    int64_t creator_customer_id = 0;
    std::string theme;
    int32_t mute_mode = 0;               // 0 none, 1 on joining, 2 after more than 6 people
    int32_t join_scope = 0;              // 1 members of the organisation only, else everyone
    int32_t camera_on_join = 0;          // 2 off
    int32_t watermark = 0;
    int32_t share_right = 1;
    int32_t join_before_start = 0;
    int32_t screenshot_ban = 0;
    int32_t random_number = 1;           // 1 a random meeting number, else the fixed one
    std::string meeting_url;
    std::string recurrence_id;
    std::string recurrence_text;
    int64_t recurrence_end_time = 0;
    std::vector<AppointmentAttendee> attendees;
};

// An invitee of a new or changed appointment.
struct MeetingAttendee {
    int32_t customer_id = 0;
    std::string name;
};

// One occurrence of a recurring series.
struct RelateOccurrence {
    int64_t start_time = 0;              // ms since the epoch
    int64_t end_time = 0;                // 0: no end given
    std::string id;
};

// One page of a recurring series' occurrences.
struct RelateAttendListInfo {
    int32_t result = 0;                  // 0: success
    int32_t error_code = 0;              // 0: success
    int64_t next_page = 0;               // greater than 0: a further page exists
    std::vector<RelateOccurrence> list;
};

struct AppointmentInfoAll : AppointmentOverview {
    AppointmentInfoV2 detail;
};

// Releases a message record the library handed over. Safe to call more than
// once and with records that did not come from the library (then ignored).
void ZelReleaseMsgContent(stMsgContent* record);
