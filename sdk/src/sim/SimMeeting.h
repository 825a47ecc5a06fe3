#pragma once
// The live meeting of the simulated service: who is in the joined room and
// in what state. Filled at join from the scenario's room, changed by the
// broadcasts the service posts, read by the library's synchronous queries.

#include "SimBreakout.h"
#include "SimCheckIn.h"
#include "SimMeetingSettings.h"
#include "ZelMeetingTypes.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ZelSimInternal {

// The device type of a large-screen terminal's customer record.
constexpr int kTerminalDeviceType = 6;

struct SimMember {
    explicit SimMember(FullCustomerInfo c = {}) : customer(std::move(c)) {}
    FullCustomerInfo customer;   // as reported: ids, role, identity, nickname, mic_open, camera_open
    bool hand = false;           // hand raised
    int share = 0;               // 0 none, 1 screen, 2 window, 3 whiteboard
    std::string group;           // breakout group id, empty in the main room
    bool local = false;          // the user of this library
    bool invitedToSpeak = false; // a host asked this member to unmute
    bool askedToOpenCamera = false;   // a host asked this member to open the camera
    bool cameraRequested = false;     // this member asked the host to open its camera
    bool shareGranted = false;        // a host agreed to this member's share application
    // Breakout: the group the member is assigned to and its status u_s
    // (2: its client lacks breakout groups).
    std::string breakoutGroup = kUnassignedGroup;
    int breakoutStatus = 0;

    bool isHostOrAdmin() const { return customer.role == 1 || customer.role == 2; }
    bool isTerminal() const { return customer.device_type == kTerminalDeviceType; }
};

struct SimMeeting {
    std::string number;          // empty when no meeting is joined
    std::string meetingId;
    std::vector<SimMember> members;   // the local member first
    bool locked = false;
    bool muteAll = false;        // the host muted everybody
    bool allowSelfUnmute = true; // attendees may unmute themselves
    bool allowSelfCamera = true; // attendees may open their camera without asking
    int annotationLimit = 0;     // most members a sharer may let annotate; 0 or less: no limit
    std::optional<CCustomerInfo> focus;   // the attendee everybody looks at
    int netLevel = 5;            // what the media connection reports, 0 to 5
    bool mediaEntered = false;   // the media room was entered (availability reports flow)
    // Shares: attendees may share without asking; the simulated host's
    // answer to a share application.
    bool allowDirectShare = true;
    bool shareApplicationAgree = true;
    // Roles: the quiet-mode index, pending applications (user id, code and,
    // for those told to the local host, the request id), the last request id
    // handed out.
    int quietMode = 0;
    struct Application {
        Application(std::string user, std::string applyCode, std::string request = {})
            : userId(std::move(user)), code(std::move(applyCode)), requestId(std::move(request)) {}
        std::string userId;
        std::string code;
        std::string requestId;
    };
    std::vector<Application> applications;
    int requestSeq = 0;
    // Meeting state: whether the meeting had a password before the latest
    // password message (at a join: whether it has one); how the simulated
    // host answers the local user's applications to speak and to record
    // (agree, and who answers: empty the first other host or administrator).
    bool hadPassword = false;
    struct ApplicationAnswer {
        bool agree = true;
        std::optional<std::string> replier;
    };
    ApplicationAnswer speechAnswer;
    ApplicationAnswer recordAnswer;
    // Chat contacts called into the meeting who have not joined (open id,
    // name, avatar address, call state: 10 calling, 11 timed out, 12
    // cancelled, 13 refused, 14 waiting to be removed).
    struct Invitee {
        std::string openId;
        std::string name;
        std::string avatarUrl;
        int status = 10;
    };
    std::vector<Invitee> invitees;
    // In-meeting settings: join range, notices, minutes, creator.
    SimMeetingSettings hostSettings;
    // Breakout: the groups of this meeting.
    SimBreakout breakout;
    // Others' shares, whiteboards and annotation (share manager area): the
    // room codes of the board and of the annotation layer (made when the
    // first board or annotation opens), the whiteboard kit (own, second
    // generation) and the sharer's annotation rights.
    std::string boardRoomCode;
    std::string commentRoomCode;
    int roomCodeSeq = 0;
    bool boardKitOwn = true;
    bool boardKitSecondGeneration = true;
    int commentEditControl = 2;
    int commentEditorName = 1;
    int commentBoardEdit = 1;
    // Annotation rights area: the user ids of the members the sharer chose
    // (edit control 1), in the order given.
    std::vector<std::string> commentMembers;
    // Applications and check-in: the running check-in (none: not running).
    SimCheckIn checkIn;

    bool active() const { return !number.empty(); }
    SimMember* local();
    SimMember* find(const CCustomerInfo& who);   // by customer id and device id
    SimMember* findByUserId(const std::string& userId);
    SimMember* findById(int customerId);
    // The member whose screen or window is shared (a screen first), null for
    // none: what a terminal in the room shows.
    const SimMember* screenSharer() const;
    // Adds the member or replaces the one with the same customer.
    SimMember& upsert(const FullCustomerInfo& customer);
    bool remove(const CCustomerInfo& who);
    void clear() { *this = SimMeeting{}; }

private:
    // Where each member's user id stands in members, so a look-up does not
    // walk the meeting. Made again when the list changed other than through
    // upsert and remove (its size tells).
    struct UserIndex {
        std::unordered_map<std::string, size_t> at;
        size_t size = size_t(-1);
        bool withoutUserId = false;   // a member found by customer id only
    };
    UserIndex& userIndex();
    UserIndex m_index;
};

bool sameCustomer(const CCustomerInfo& a, const CCustomerInfo& b);

} // namespace ZelSimInternal
