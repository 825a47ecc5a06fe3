/*
 * Plays the service's side of logging in and out and of getting into a meeting: each flow checks
 * the scenario state, then posts a refusal or the messages of a success. The three ways in, by
 * number, by share code and by starting, all end in postJoined, which rebuilds the live meeting
 * from the room before it reports the join, the clock and the late arrivals. Customer ids come
 * from one table kept in the state, so a member has the same id in the roster and in later
 * messages. The last part reads the scenario section "rooms" into the rooms the flows search.
 */
#include "Flows.h"

#include "FlowsBreakout.h"
#include "Broadcast.h"
#include "CGlobal.h"
#include "EnterMeetingManager.h"
#include "SDKSignal.h"
#include "ZelSignalHelper.h"
#include "ScenarioSections.h"
#include "SimCore.h"
#include "ZelMeetingMsg.h"
#include "ZelMeetingTypes.h"

#include <QDateTime>
#include <QDebug>

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace ZelSimInternal {

namespace {

// Number and topic of 2148: arrays the receiver frees with delete[].
const PayloadKind<char[]> kOwnerMeetingText{"ownerMeetingText", Owner::Receiver};

// The array form of unique_ptr matches the receiver's delete[]. The extra byte takes the
// terminating zero, so "123" needs four bytes and an empty text is still a valid array of one.
std::unique_ptr<char[]> newText(const std::string& s)
{
    auto p = std::make_unique<char[]>(s.size() + 1);
    std::memcpy(p.get(), s.c_str(), s.size() + 1);
    return p;
}

// The meeting's age as the service tells it: from the room's start on.
void postClock(SimRoom& room)
{
    // A room without a start, or with one in the future, is taken to start now, so the age the
    // client works out is never negative. The corrected start stays in the room, and a later join
    // counts on from it.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (room.startedAtMs <= 0 || room.startedAtMs > now)
        room.startedAtMs = now;
    auto* rec = new stMsgContent;
    rec->content = "{\"meeting_create_time\":" + std::to_string(room.startedAtMs) +
                   ",\"current_time\":" + std::to_string(now) + "}";
    service().postRecord(WM_SYNC_MEETING_TIME, rec);
}

// Fills the live meeting: the local member first, then the attendees present
// now; those who come later are returned.
std::vector<FullCustomerInfo> fillMeeting(SimState& s, SimRoom& room, const std::string& name)
{
    // The live meeting is rebuilt from nothing, so no member, focus or share of an earlier meeting
    // gets into this one. What the room holds is copied over; the room itself stays as the
    // scenario's record.
    SimMeeting& m = s.meeting;
    m.clear();
    m.number = room.number;
    m.meetingId = "mid-" + room.number;
    m.allowSelfUnmute = room.selfUnmute;
    m.allowSelfCamera = room.selfCamera;
    m.annotationLimit = room.annotationLimit;
    m.commentEditControl = room.annotationMode;
    // boardKit packs two answers into one number: 0 gives no own kit, 1 an own kit of the first
    // generation, 2 an own kit of the second. With 0 the second flag is true as well.
    m.boardKitOwn = room.boardKit != 0;
    m.boardKitSecondGeneration = room.boardKit != 1;
    m.hadPassword = !room.password.empty();
    m.locked = room.locked;
    applyRoomSettings(s, room);
    const bool owner = s.loggedIn && s.loggedIn->userId == room.owner;
    SimMember self{selfCustomer(s, name, owner)};
    self.local = true;
    m.members.push_back(self);
    std::vector<FullCustomerInfo> later;
    const CustomerIds& ids = customerIds(s);
    // One more than the attendees, for the local member already in front.
    m.members.reserve(room.attendees.size() + 1);
    for (size_t i = 0; i < room.attendees.size(); ++i) {
        const SimAttendee& a = room.attendees[i];
        // The scenario may list the logged-in user as an attendee too; the entry at the front
        // already stands for that person, and a second one would show them twice.
        if (s.loggedIn && a.userId == s.loggedIn->userId)
            continue;
        if (a.joinLater)
            later.push_back(toCustomer(ids, a, int(i)));
        else
            m.members.push_back(SimMember{toCustomer(ids, a, int(i))});
        // members.back() is this attendee only when it was added just above. For a late one it
        // would be the member before, who would then seem to share.
        if (!a.joinLater && a.share != 0)
            m.members.back().share = a.share;
    }
    // A focus set before the local user came in is already in force.
    if (!room.focus.empty())
        for (const SimMember& member : m.members)
            if (!member.local && member.customer.device_id == room.focus)
                m.focus = member.customer;
    return later;
}

// How the local user came in: by number, by share code, or by starting it.
enum class JoinKind { Number, ShareCode, Start };

// Common end of all joins. The caller has already settled every refusal, so from here on the join
// succeeds. Of kind only Start makes a difference: it picks the other history message.
void postJoined(SimState& s, SimRoom& room, const std::string& name, JoinKind kind)
{
    // Has to come first: the record below copies its members and meeting id from the live meeting
    // filled here.
    const std::vector<FullCustomerInfo> later = fillMeeting(s, room, name);
    auto* rec = new stMsgContent;
    rec->meeting_number = room.number;
    rec->meeting_topic = room.topic;
    rec->meeting_id = s.meeting.meetingId;
    for (const SimMember& member : s.meeting.members)
        rec->customers.push_back(member.customer);
    // Copies for the queued call and the late arrivals; rec is not read again once it is posted.
    const std::string meetingId = rec->meeting_id;
    const std::string number = room.number;
    // The library knows the meeting it joined before it reports the join:
    // its id, and its number, which for a quick meeting is a fresh one.
    CGlobal* settings = &CGlobal::Instance();
    // So are the attendees who share already (scenario "share").
    CCustomerInfo holders[3];
    // For each kind of share the first sharer in member order is kept; a customer id of 0 marks a
    // free slot. With two members at share 2, the earlier one goes into holders[1] and the later
    // one is passed over.
    for (const SimMember& member : s.meeting.members)
        if (!member.local && member.share >= 1 && member.share <= 3 && holders[member.share - 1].customer_id == 0)
            holders[member.share - 1] = member.customer;
    const CCustomerInfo screen = holders[0], window = holders[1], board = holders[2];
    const int annotationMode = s.meeting.commentEditControl, annotationLimit = s.meeting.annotationLimit;
    // A board shared at the join needs a room code at once. For meeting "mid-55" with the counter
    // at 0 it becomes "board-mid-55-1"; the counter keeps later codes of the meeting different.
    if (board.customer_id != 0 && s.meeting.boardRoomCode.empty())
        s.meeting.boardRoomCode = "board-" + s.meeting.meetingId + "-" + std::to_string(++s.meeting.roomCodeSeq);
    // Runs later, in the thread settings lives in, while this thread goes on without waiting. It
    // therefore captures copies only; a reference to s or room would be read there without the
    // state's lock.
    QMetaObject::invokeMethod(
        settings,
        [settings, meetingId, number, screen, window, board, annotationMode, annotationLimit] {
            settings->m_strCurMeetingID = meetingId;
            settings->m_strCurRoomID = number;
            EnterMeetingManager::GetInstance()->SetMeetingId(number);
            CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
            signal->m_stShareScreenCustomer = screen;
            signal->m_stShareWindowCustomer = window;
            signal->m_stShareBoardCustomer = board;
            // The current share and m_iWBEditRight start afresh, whatever the last meeting left in
            // them.
            signal->m_stCurrentShare = {};
            signal->m_iCurEditControl = annotationMode;
            signal->m_iMaxCommentUsers = annotationLimit;
            signal->m_iWBEditRight = 0;
        },
        Qt::QueuedConnection);
    service().postRecord(WM_JOINED_MEETING, rec);
    // The number goes into the local history of joined meetings.
    service().post(kind == JoinKind::Start ? WM_MEETING_HISTORY_RECORD2 : WM_MEETING_HISTORY_RECORD1, 0, 0);
    scheduleReconnects(s);
    postClock(room);
    postBreakoutRightsAtJoin(s);
    // Attendees who come after the local user: one 2060 each.
    for (const FullCustomerInfo& c : later)
        broadcast(WM_JOINED_MEETING_BROADCAST).member(c).meetingId(meetingId).post();
    // A person trying the program may have an attendee speak throughout.
    const QByteArray speaker = qgetenv("ZELMEETING_SIM_SPEAKER");
    // An unset variable reads as an empty array, so by default nobody speaks.
    if (!speaker.isEmpty())
        ZelSim::startSpeaking(speaker.toStdString(), 300);
}

} // namespace

// Two passes fill one map, and emplace never replaces an entry, so what the first pass enters for
// a user wins over the second.
CustomerIds::CustomerIds(const SimState& s)
{
    // An account's own id comes first (the first account naming the user).
    for (const SimAccount& a : s.accounts) {
        // atoi gives 0 for an empty or non-numeric id. Such an account gets no entry here, and its
        // user is numbered like any other attendee if a room lists them.
        const int id = std::atoi(a.customerId.c_str());
        if (!a.userId.empty() && id != 0)
            m_ids.emplace(a.userId, id);
    }
    // Counts each distinct attendee, also those who have an account's id already, so the numbers
    // follow the position in the scenario. With A, B and C in the rooms and an account id 501 for
    // B, A gets 30000, B stays 501 and C gets 30002.
    std::unordered_set<std::string> seen;
    for (const SimRoom& r : s.rooms)
        for (const SimAttendee& a : r.attendees)
            if (seen.insert(a.userId).second)
                m_ids.emplace(a.userId, 30000 + int(seen.size()) - 1);
}

int CustomerIds::of(const std::string& userId) const
{
    if (userId.empty())
        return 0;
    const auto it = m_ids.find(userId);
    return it == m_ids.end() ? 0 : it->second;
}

// Built at the first request and then shared by all lookups. The reference points into the state's
// table, so take it anew after rosterChanged rather than holding on to it.
const CustomerIds& customerIds(const SimState& s)
{
    if (!s.customerIdTable)
        s.customerIdTable = std::make_shared<const CustomerIds>(s);
    return *s.customerIdTable;
}

int stableCustomerId(const SimState& s, const std::string& userId)
{
    return customerIds(s).of(userId);
}

FullCustomerInfo toCustomer(const SimState& s, const SimAttendee& a, int index)
{
    return toCustomer(customerIds(s), a, index);
}

FullCustomerInfo toCustomer(const CustomerIds& ids, const SimAttendee& a, int index)
{
    FullCustomerInfo c;
    c.customer_id = ids.of(a.userId);
    // The user id doubles as device id; fillMeeting relies on that when it compares device_id with
    // the room's focus.
    c.device_id = a.userId;
    c.device_type = a.terminal ? kTerminalDeviceType : 1;
    c.state = 1;
    // Only 1 and 2 pass as they are. Anything else, also the 0 of an attendee without a "role",
    // becomes 3.
    c.role = a.role == 1 || a.role == 2 ? a.role : 3;
    // Small made-up times that keep the scenario's order: index 4 gives 1004. The local user's
    // real clock time is far larger, so sorting by join time puts them last.
    c.join_time = 1000 + index;
    c.nick_name = a.nickname;
    c.identity = a.identity;
    c.has_mic = 1;
    c.has_camera = 1;
    c.mic_open = a.mic ? 1 : 0;
    c.camera_open = a.camera ? 1 : 0;
    c.user_name = a.nickname;
    c.open_id = "open-" + a.userId;
    c.screenshot_ability = a.screenshotAbility ? 1 : 0;
    return c;
}

// Describes the local user from the login instead of the room's list, so it also works for a user
// no room mentions. An owner gets role 1, everybody else 3.
FullCustomerInfo selfCustomer(const SimState& s, const std::string& nickname, bool owner)
{
    FullCustomerInfo c;
    if (s.loggedIn) {
        c.customer_id = std::atoi(s.loggedIn->customerId.c_str());
        c.device_id = s.loggedIn->userId;
        c.open_id = "open-" + s.loggedIn->userId;
    } else {
        // Without a login there is no account to take ids from: the customer id is 0, the value
        // for nobody, and open_id is left unset.
        c.customer_id = 0;
        c.device_id = "anonymous";
    }
    c.device_type = 1;
    c.state = 1;
    c.role = owner ? 1 : 3;
    c.join_time = QDateTime::currentMSecsSinceEpoch();
    c.nick_name = nickname;
    c.user_name = nickname;
    c.identity = 1;
    c.has_mic = 1;
    c.has_camera = 1;
    return c;
}

namespace {
// A room that cannot be entered at all answers with its refusal; true when it may be entered.
bool admits(const SimRoom* room, const QString& unknownText)
{
    // The first refusal that fits is the only one posted: a room that is both full and not started
    // answers as not started. The password is left to the caller, as only the join by number asks
    // for it.
    if (!room) {
        service().toast(unknownText, 3000, 0);
        return false;
    }
    if (!room->started) {
        service().post(WM_MEETING_NOT_START, 0, 0);
        return false;
    }
    if (room->full) {
        service().post(WM_SIGNAL_RIGHT_INSUFFICIENT, 0, 0);
        return false;
    }
    return true;
}
} // namespace

namespace {
// The service tells that the scheduled meeting asked for no longer exists.
void announceAppointGone()
{
    SDKSignal* target = SDKSignal::Get();
    // Goes to the client as a signal of SDKSignal, not as a posted message like the other
    // refusals.
    service().callClient([target] { emitCounted(target, [&] { emit target->sigAppointNotExist(); }); });
}
} // namespace

// Checks in order: cancelled, planned but not open, unknown, not started, full, password. Only a
// cancelled number gets two answers, the signal and then the toast for the unknown room.
void flowEnterMeeting(SimState& s, const std::string& number, const std::string& name, const std::string& pwd)
{
    SimRoom* room = s.findRoom(number);
    if (!room && s.appointments.isCancelledNumber(number))
        announceAppointGone();   // and the join is refused below
    // A planned meeting nobody started yet is known to the service by its number.
    const auto& planned = s.appointments.meetings;
    // Asked only when no room has the number, since a planned meeting that was started has one. An
    // empty number is kept out because a planned meeting may have none yet and would match it.
    if (!room && !number.empty()
        && std::any_of(planned.begin(), planned.end(), [&](const SimAppointment& a) { return a.number == number; })) {
        service().post(WM_MEETING_NOT_START, 0, 0);
        return;
    }
    if (!admits(room, QStringLiteral("会议不存在")))
        return;
    // A room without a password lets any input pass. Otherwise an empty input asks for the
    // password, and a different one is reported as wrong.
    if (!room->password.empty() && pwd != room->password) {
        service().post(pwd.empty() ? WM_SIGNAL_NEED_PWD : WM_MEETING_PWD_ERROR, 0, 0);
        return;
    }
    postJoined(s, *room, name, JoinKind::Number);
}

// The code alone lets the user in; a password set on the room is not asked for on this way.
void flowShareCodeJoin(SimState& s, const std::string& code, const std::string& name)
{
    SimRoom* room = s.findRoomByShareCode(code);
    if (admits(room, QStringLiteral("共享码无效")))
        postJoined(s, *room, name, JoinKind::ShareCode);
}

// Settles in turn whether the start is allowed, which number it runs under and what it is called,
// then opens the room and joins it as its owner. Everything that can end the flow early comes
// before a room is created or opened.
void flowSponsorMeeting(SimState& s, const std::string& name, const std::string& pwd, int appointId, bool forceNew,
                        const std::string& topic)
{
    if (appointId > 0 && s.appointments.isCancelled(appointId)) {
        announceAppointGone();
        return;
    }
    const std::string owner = s.loggedIn ? s.loggedIn->userId : std::string();
    for (SimRoom& r : s.rooms) {
        // An anonymous user has no owner id. Without the empty check, every running room that
        // names no owner would count as theirs.
        if (owner.empty() || r.owner != owner || !r.started)
            continue;
        // Stops at the first running room and reports it. Each text is an allocation of its own
        // because the receiver frees the two separately.
        if (!forceNew) {
            PayloadPool& pool = core().payloads;
            service().postAdopted(WM_OWNER_MEETING_EXIST, pool.adopt(kOwnerMeetingText, newText(r.number)),
                                  pool.adopt(kOwnerMeetingText, newText(r.topic)));
            return;
        }
        // The loop goes on, so all running rooms of the owner end. One of them may be found again
        // by its number below and reopened.
        r.started = false;   // ended to start anew
    }
    // An id of 0 or one that is not in the list leaves this null, and the start goes on as an
    // unplanned meeting.
    SimAppointment* planned = appointId > 0 ? s.findAppointment(appointId) : nullptr;
    const std::string personal = s.personalRoomNumber();
    std::string number = planned ? planned->number : personal;
    // The fresh number is written back to the planned meeting, so a later start and a join by
    // number find the same room.
    if (number.empty()) {
        number = s.freshMeetingNumber();
        if (planned)
            planned->number = number;
    }
    std::string title = topic;
    // The topic given wins, then the planned title, then for a new room one made from the user's
    // name. A room that exists already keeps its topic if none of these is given.
    if (title.empty() && planned)
        title = planned->title;
    SimRoom* room = s.findRoom(number);
    if (!room) {
        SimRoom fresh;
        fresh.number = number;
        fresh.owner = owner;
        // True for every number but the owner's personal one, so also for a fresh number with no
        // planned meeting behind it.
        fresh.plannedOnly = number != personal;
        // The new element may move the others in memory, so room is taken from the vector only
        // afterwards. rosterChanged tells the state that its table of customer ids may be out of
        // date.
        s.rooms.push_back(fresh);
        s.rosterChanged();
        room = &s.rooms.back();
        if (title.empty())
            title = name + "的快速会议";
    }
    if (!title.empty())
        room->topic = title;
    // Replaces the room's old password even when pwd is empty, which opens the room to everyone.
    room->password = pwd;
    room->started = true;
    // Set anew at every start; a reopened room would otherwise go on with the age of the meeting
    // that ended.
    room->startedAtMs = QDateTime::currentMSecsSinceEpoch();
    postJoined(s, *room, name, JoinKind::Start);
}

void flowAutoLogin(SimState& s)
{
    // No saved account and one the scenario does not know are treated alike.
    SimAccount* a = s.savedAccount.empty() ? nullptr : s.findAccount(s.savedAccount);
    if (!a) {
        // Nobody to log in: the startup page offers its buttons again.
        service().post(WM_STARTUP_BUTTONS_HIDE, 0, 0);
        service().post(WM_LOGIN_ANONYMOUS_SUCCESS, 0, 0);
    } else {
        // The login is in the state before its success is posted, so whoever acts on the message
        // finds the user there.
        s.loggedIn = *a;
        s.anonymous = false;
        service().post(WM_LOGIN_SUCCESS, 0, 0);
        service().post(WM_ACCOUNT_GETUSERINFO_SUCCESS, 0, 0);
    }
    // Once a run, after the first log-in attempt, the library asks the client to check for upgrades.
    // Tests keep it back with ZelSim::setSilent("ZelSim::upgradeCheckRequest").
    if (!s.upgradeCheckAsked && !core().switches.get(QStringLiteral("ZelSim::upgradeCheckRequest")).silent) {
        // Marked only when the request really goes out. While it is silenced the one request of
        // the run is not used up, and a later login attempt can still make it.
        s.upgradeCheckAsked = true;
        service().post(WM_CHECK_UPGRADE, 0, 0);
    }
}

void flowLogout(SimState& s)
{
    // Forgetting the saved account matters as well: flowAutoLogin would otherwise log the same
    // user in again.
    s.loggedIn.reset();
    s.savedAccount.clear();
    service().post(WM_LOGOUT_SUCCESS, 0, 0);
}

// ---- scenario section "rooms" ----------------------------------------------

namespace {
using namespace scenario;

// A large meeting for benchmarks; more would only slow the scenario's load.
constexpr int kMostCrowd = 20000;

SimAttendee parseAttendee(const Json::Value& v, const std::string& where)
{
    checkKeys(v, where, {"userId", "nickname", "role", "identity", "mic", "camera", "joinLater", "terminal", "share",
                        "screenshotAbility"});
    SimAttendee a;
    a.userId = str(v, "userId", where);
    a.nickname = str(v, "nickname", where);
    a.role = integer(v, "role", where, 0);
    a.identity = integer(v, "identity", where, 1);
    a.mic = boolean(v, "mic", where, false);
    a.camera = boolean(v, "camera", where, false);
    a.joinLater = boolean(v, "joinLater", where, false);
    a.terminal = boolean(v, "terminal", where, false);
    a.share = integer(v, "share", where, 0);
    a.screenshotAbility = boolean(v, "screenshotAbility", where, false);
    // 0 is no share, 1 the screen, 2 a window, 3 the board. postJoined uses the value less one as
    // an index into its three holders.
    if (a.share < 0 || a.share > 3)
        throw Error{QStringLiteral("%1: \"share\" is 0 to 3").arg(QString::fromStdString(where))};
    // An empty id would get customer id 0, which stands for nobody.
    if (a.userId.empty())
        throw Error{QStringLiteral("%1 needs \"userId\"").arg(QString::fromStdString(where))};
    return a;
}

SimRoom parseRoom(const Json::Value& v, const std::string& where)
{
    checkKeys(v, where,
              {"number", "topic", "password", "owner", "started", "full", "private", "shareCode", "attendees",
               "selfUnmute", "selfCamera", "focus", "locked", "annotationLimit", "annotationMode",
               "hostSettings", "boardKit", "crowd"});
    SimRoom r;
    r.number = str(v, "number", where);
    r.topic = str(v, "topic", where);
    r.password = str(v, "password", where);
    r.owner = str(v, "owner", where);
    r.started = boolean(v, "started", where, true);
    r.full = boolean(v, "full", where, false);
    r.isPrivate = boolean(v, "private", where, false);
    r.shareCode = str(v, "shareCode", where);
    r.selfUnmute = boolean(v, "selfUnmute", where, true);
    r.selfCamera = boolean(v, "selfCamera", where, true);
    r.focus = str(v, "focus", where);
    r.locked = boolean(v, "locked", where, false);
    r.annotationLimit = integer(v, "annotationLimit", where, 0);
    // Logged, not refused: the value goes to the client as written. A room that leaves the field
    // out has 0 as well but logs nothing.
    if (v.isMember("annotationLimit") && r.annotationLimit <= 0)
        qInfo() << "[SDK]scenario:" << where.c_str() << "annotationLimit" << r.annotationLimit << ": no limit";
    r.annotationMode = integer(v, "annotationMode", where, 2);
    // An unknown mode is passed on too, so a scenario can show how the client takes it.
    if (r.annotationMode < 0 || r.annotationMode > 2)
        qInfo() << "[SDK]scenario:" << where.c_str() << "annotationMode" << r.annotationMode << ": no such mode";
    r.boardKit = integer(v, "boardKit", where, 2);
    // Refused, unlike the two above: fillMeeting would take a 3 for the second generation.
    if (r.boardKit < 0 || r.boardKit > 2)
        throw Error{QStringLiteral("%1: \"boardKit\" is 0, 1 or 2").arg(QString::fromStdString(where))};
    r.hostSettings = parseRoomSettings(v, where);
    const Json::Value& attendees = array(v, "attendees", where);
    for (Json::ArrayIndex i = 0; i < attendees.size(); ++i)
        r.attendees.push_back(parseAttendee(attendees[i], at(where + ".attendees", i)));
    const int crowd = integer(v, "crowd", where, 0);
    if (crowd < 0 || crowd > kMostCrowd)
        throw Error{QStringLiteral("%1: \"crowd\" is 0 to %2").arg(QString::fromStdString(where)).arg(kMostCrowd)};
    r.attendees.reserve(r.attendees.size() + size_t(crowd));
    // The room's number is part of the id, so the crowds of two rooms stay different people: a
    // crowd of 2 in room 100 is "crowd-100-1" and "crowd-100-2". They follow the listed attendees,
    // whose positions stay as written.
    for (int i = 1; i <= crowd; ++i) {
        SimAttendee a;
        a.userId = "crowd-" + r.number + "-" + std::to_string(i);
        a.nickname = "参会者" + std::to_string(i);
        a.role = 3;
        r.attendees.push_back(std::move(a));
    }
    if (r.number.empty())
        throw Error{QStringLiteral("%1 needs \"number\"").arg(QString::fromStdString(where))};
    // A terminal shows the code its room is entered by.
    if (r.shareCode.empty())
        for (const SimAttendee& a : r.attendees)
            if (a.terminal)
                throw Error{QStringLiteral("%1: the terminal %2 needs the room's \"shareCode\"")
                                .arg(QString::fromStdString(where), QString::fromStdString(a.userId))};
    return r;
}

// Adds to the rooms already in the state. An Error thrown for one entry ends the section there.
void parseRooms(const Json::Value& v, SimState& state)
{
    const Json::Value& rooms = rootArray(v, "rooms");
    for (Json::ArrayIndex i = 0; i < rooms.size(); ++i)
        state.rooms.push_back(parseRoom(rooms[i], at("rooms", i)));
}
} // namespace

void registerRoomSections() { registerSection({"rooms", parseRooms, 0}); }

} // namespace ZelSimInternal
