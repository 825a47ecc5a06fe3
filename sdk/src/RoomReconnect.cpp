// Reconnects: the media connection that drops and comes back (2191), the
// signalling reconnect that hands the client a fresh join record of the
// changed meeting (2079), the close calls a rejoin sends for a share
// signalling still holds, the reconnect time-out setting and the scenario's
// "reconnects" section.
#include "CGlobal.h"
#include "ZelMeetingMsg.h"
#include "ZelSignalHelper.h"
#include "ZelSim.h"
#include "sim/Broadcast.h"
#include "sim/Calls.h"
#include "sim/Flows.h"
#include "sim/RoomMedia.h"
#include "sim/ScenarioSections.h"
#include "sim/SimReconnect.h"
#include "sim/SimState.h"

#include <QDebug>

using namespace ZelSimInternal;

namespace {

const char kScheduledCall[] = "ZelSim::scenarioReconnect";
// Scripted reconnects wait at most an hour: a scenario typo must not park a
// timer for ever.
constexpr int kMaxScheduleMs = 3600 * 1000;

struct Holders {
    CCustomerInfo screen;
    CCustomerInfo window;
    CCustomerInfo board;
};

Holders holdersOf(const SimMeeting& m)
{
    Holders h;
    for (const SimMember& member : m.members) {
        if (member.share == 1 && h.screen.customer_id == 0)
            h.screen = member.customer;
        else if (member.share == 2 && h.window.customer_id == 0)
            h.window = member.customer;
        else if (member.share == 3 && h.board.customer_id == 0)
            h.board = member.customer;
    }
    return h;
}

// The one member sharing that kind afterwards ("" nobody).
void setHolder(SimMeeting& m, int kind, const std::optional<std::string>& userId)
{
    if (!userId)
        return;
    for (SimMember& member : m.members)
        if (member.share == kind)
            member.share = 0;
    if (SimMember* holder = userId->empty() ? nullptr : m.findByUserId(*userId))
        holder->share = kind;
}

// s gives the stable customer ids of arriving members; m is changed.
bool applyChange(const SimState& s, SimMeeting& m, const ZelSim::ReconnectChange& change)
{
    for (const std::string& userId : change.gone) {
        SimMember* member = m.findByUserId(userId);
        if (!member || member->local) {
            qWarning() << "[SDK]reconnect: no remote member" << userId.c_str() << "to leave";
            return false;
        }
        m.remove(member->customer);
    }
    for (const ZelSim::ReconnectMember& a : change.changed) {
        SimMember* member = m.findByUserId(a.userId);
        if (!member) {
            qWarning() << "[SDK]reconnect: no member" << a.userId.c_str() << "to change";
            return false;
        }
        if (!a.nickname.empty()) {
            member->customer.nick_name = a.nickname;
            member->customer.user_name = a.nickname;
        }
        member->customer.role = a.role == 1 || a.role == 2 ? a.role : 3;
        member->customer.identity = a.identity;
        member->customer.mic_open = a.mic ? 1 : 0;
        member->customer.camera_open = a.camera ? 1 : 0;
    }
    const CustomerIds& ids = customerIds(s);
    for (const ZelSim::ReconnectMember& a : change.arrived) {
        if (a.userId.empty() || m.findByUserId(a.userId)) {
            qWarning() << "[SDK]reconnect: arriving member" << a.userId.c_str() << "is already there";
            return false;
        }
        SimAttendee attendee{a.userId, a.nickname, a.role, a.identity, a.mic, a.camera, false};
        FullCustomerInfo c = toCustomer(ids, attendee, int(m.members.size()) + 100);
        if (c.customer_id == 0)
            c.customer_id = 40000 + int(m.members.size());
        m.upsert(c);
    }
    setHolder(m, 1, change.screenHolder);
    setHolder(m, 2, change.windowHolder);
    setHolder(m, 3, change.boardHolder);
    if (change.group) {
        if (SimMember* self = m.local())
            self->group = *change.group;
    }
    return true;
}

// What a reconnect hands over: the share holders, the fresh join record of
// the live meeting (adopted by the payload pool, so a reset frees it) and
// the members who arrived.
struct Rejoin {
    Holders holders;
    // The library's current meeting after a change of group: the group's,
    // or the main meeting's for "".
    std::optional<std::string> currentMeeting;
    uintptr_t record = 0;
    std::vector<FullCustomerInfo> arrived;
};

// State locked: applies the change to the live meeting and builds what the
// client receives. Nothing changes when the change names a member that is
// not there.
std::optional<Rejoin> applyAndBuild(SimState& s, const ZelSim::ReconnectChange& change)
{
    if (!s.meeting.active())
        return std::nullopt;
    SimMeeting after = s.meeting;
    if (!applyChange(s, after, change))
        return std::nullopt;
    s.meeting = after;
    Rejoin out;
    out.holders = holdersOf(s.meeting);
    if (change.group)
        out.currentMeeting = change.group->empty() ? s.meeting.meetingId : *change.group;
    for (const ZelSim::ReconnectMember& a : change.arrived)
        if (const SimMember* m = s.meeting.findByUserId(a.userId))
            out.arrived.push_back(m->customer);
    auto rec = std::make_unique<stMsgContent>();
    rec->meeting_number = s.meeting.number;
    rec->meeting_id = s.meeting.meetingId;
    if (const SimRoom* room = s.currentRoom())
        rec->meeting_topic = room->topic;
    if (const SimMember* self = s.meeting.local())
        rec->group = self->group;
    for (const SimMember& member : s.meeting.members)
        rec->customers.push_back(member.customer);
    out.record = core().payloads.adopt(kRecord, std::move(rec));
    return out;
}

// The signalling helper's share holders and the current meeting are plain
// members the client reads on the main thread: set there, before the record
// is posted.
void setHolders(const Holders& holders);

void setMainThreadState(const Rejoin& rejoin)
{
    setHolders(rejoin.holders);
    if (rejoin.currentMeeting)
        CGlobal::Instance().m_strCurMeetingID = *rejoin.currentMeeting;
}

void setHolders(const Holders& holders)
{
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    signal->m_stShareScreenCustomer = holders.screen;
    signal->m_stShareWindowCustomer = holders.window;
    signal->m_stShareBoardCustomer = holders.board;
}

// Service thread: 2191 back (unless posted already), the fresh 2079, then the
// arrived members' availability once the media room was entered.
void postRejoin(const Rejoin& rejoin, bool postBack)
{
    service().run([rejoin, postBack](SimState& s) {
        if (postBack)
            service().post(WM_RTC_CONNECTION_LOST, 1, 0);
        service().postAdopted(WM_JOINED_MEETING, rejoin.record, 0);
        if (s.meeting.mediaEntered)
            for (const FullCustomerInfo& c : rejoin.arrived)
                postAvailability(c);
    });
}

void applyTimeout(int seconds)
{
    CGlobal* settings = &CGlobal::Instance();
    QMetaObject::invokeMethod(
        settings, [settings, seconds] { settings->SetSignalSysCfgReconnectTimeout(seconds); }, Qt::QueuedConnection);
}

// ---- scenario -------------------------------------------------------------------
using namespace scenario;

ZelSim::ReconnectMember memberOf(const Json::Value& v, const std::string& where)
{
    if (!v.isObject())
        throw Error{QStringLiteral("%1 must be an object").arg(QString::fromStdString(where))};
    checkKeys(v, where, {"userId", "nickname", "role", "identity", "mic", "camera"});
    ZelSim::ReconnectMember m;
    m.userId = str(v, "userId", where);
    if (m.userId.empty())
        throw Error{QStringLiteral("%1 needs a \"userId\"").arg(QString::fromStdString(where))};
    m.nickname = str(v, "nickname", where);
    m.role = integer(v, "role", where, 3);
    m.identity = integer(v, "identity", where, 1);
    m.mic = boolean(v, "mic", where, false);
    m.camera = boolean(v, "camera", where, false);
    return m;
}

std::optional<std::string> holderOf(const Json::Value& v, const char* key, const std::string& where)
{
    if (!v.isMember(key))
        return std::nullopt;
    return str(v, key, where);
}

// "reconnects": [ { "afterMs": 20000, "downMs": 3000, "mediaOnly": false,
//   "gone": ["u2"], "arrived": [ {...} ], "changed": [ {...} ],
//   "screenHolder": "u3", "windowHolder": "", "boardHolder": "", "group": "" } ]
void parseReconnects(const Json::Value& v, SimState& state)
{
    const Json::Value& list = rootArray(v, "reconnects");
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const std::string where = at("reconnects", i);
        const Json::Value& r = list[i];
        if (!r.isObject())
            throw Error{QStringLiteral("%1 must be an object").arg(QString::fromStdString(where))};
        checkKeys(r, where, {"afterMs", "downMs", "mediaOnly", "gone", "arrived", "changed", "screenHolder",
                             "windowHolder", "boardHolder", "group"});
        SimReconnect rc;
        rc.afterMs = integer(r, "afterMs", where, 0);
        rc.downMs = integer(r, "downMs", where, 0);
        if (rc.afterMs < 0 || rc.afterMs > kMaxScheduleMs || rc.downMs < 0 || rc.downMs > kMaxScheduleMs)
            throw Error{QStringLiteral("%1: \"afterMs\" and \"downMs\" must be 0 to 3600000")
                            .arg(QString::fromStdString(where))};
        rc.mediaOnly = boolean(r, "mediaOnly", where, false);
        if (r.isMember("gone")) {
            const Json::Value& gone = array(r, "gone", where);
            for (Json::ArrayIndex j = 0; j < gone.size(); ++j) {
                if (!gone[j].isString())
                    throw Error{QStringLiteral("%1.gone must list user ids").arg(QString::fromStdString(where))};
                rc.change.gone.push_back(gone[j].asString());
            }
        }
        for (const char* key : {"arrived", "changed"}) {
            if (!r.isMember(key))
                continue;
            const Json::Value& members = array(r, key, where);
            auto& out = std::string(key) == "arrived" ? rc.change.arrived : rc.change.changed;
            for (Json::ArrayIndex j = 0; j < members.size(); ++j)
                out.push_back(memberOf(members[j], at(where + "." + key, j)));
        }
        rc.change.screenHolder = holderOf(r, "screenHolder", where);
        rc.change.windowHolder = holderOf(r, "windowHolder", where);
        rc.change.boardHolder = holderOf(r, "boardHolder", where);
        if (r.isMember("group"))
            rc.change.group = str(r, "group", where);
        state.reconnects.push_back(rc);
    }
}

// "reconnectTimeout": seconds, handed to the settings object at each join.
void parseReconnectTimeout(const Json::Value& v, SimState& state)
{
    if (!v.isInt())
        throw Error{QStringLiteral("\"reconnectTimeout\" must be a whole number of seconds")};
    state.reconnectTimeout = v.asInt();
}

} // namespace

namespace ZelSimInternal {

void registerReconnectSections()
{
    registerSection({"reconnects", parseReconnects, 0});
    registerSection({"reconnectTimeout", parseReconnectTimeout, 0});
}

void scheduleReconnects(SimState& s)
{
    if (s.reconnectTimeout)
        applyTimeout(*s.reconnectTimeout);
    const std::string meetingId = s.meeting.meetingId;
    for (const SimReconnect& rc : s.reconnects) {
        Switch lost;
        lost.call = QString::fromLatin1(kScheduledCall);
        lost.delayMs = rc.afterMs;
        service().submit(lost, [rc, meetingId](SimState& state) {
            if (state.meeting.meetingId != meetingId)
                return;   // that meeting was left meanwhile
            service().post(WM_RTC_CONNECTION_LOST, 0, 0);
            Switch back;
            back.call = QString::fromLatin1(kScheduledCall);
            back.delayMs = rc.downMs;
            service().submit(back, [rc, meetingId](SimState& later) {
                if (later.meeting.meetingId != meetingId)
                    return;
                if (rc.mediaOnly) {
                    service().post(WM_RTC_CONNECTION_LOST, 1, 0);
                    return;
                }
                const std::optional<Rejoin> rejoin = applyAndBuild(later, rc.change);
                if (!rejoin) {
                    service().post(WM_RTC_CONNECTION_LOST, 1, 0);
                    return;
                }
                const Rejoin r = *rejoin;
                QMetaObject::invokeMethod(
                    &CGlobal::Instance(),
                    [r] {
                        setMainThreadState(r);
                        postRejoin(r, true);
                    },
                    Qt::QueuedConnection);
            });
        });
    }
}

} // namespace ZelSimInternal

void CZelSignalHelper::CloseShareScreen()
{
    // Applied here at once when the local user holds the share: a second
    // close finds nothing to end.
    const bool held = IsTargetCustomer(m_stShareScreenCustomer);
    if (held)
        m_stShareScreenCustomer = CCustomerInfo{};
    // The capture may have stopped already (StopDisplayShare): the meeting
    // still counts the share the signalling holds.
    submitCall(QStringLiteral("CZelSignalHelper::CloseShareScreen"), {}, [held](SimState& s) {
        SimMember* self = s.meeting.local();
        if (self && (self->share == 1 || held))
            broadcast(2119).from(self->customer).post();
    });
}

void CZelSignalHelper::CloseShareWindow()
{
    const bool held = IsTargetCustomer(m_stShareWindowCustomer);
    if (held)
        m_stShareWindowCustomer = CCustomerInfo{};
    submitCall(QStringLiteral("CZelSignalHelper::CloseShareWindow"), {}, [held](SimState& s) {
        SimMember* self = s.meeting.local();
        if (self && (self->share == 2 || held))
            broadcast(2120).from(self->customer).post();
    });
}

namespace ZelSim {

namespace {
bool postConnection(bool back)
{
    return service().withState([back](SimState& s) {
        if (!s.meeting.active())
            return false;
        service().run([back](SimState&) { service().post(WM_RTC_CONNECTION_LOST, back ? 1 : 0, 0); });
        return true;
    });
}
} // namespace

bool dropMediaConnection() { return postConnection(false); }
bool restoreMediaConnection() { return postConnection(true); }

bool signallingReconnect(const ReconnectChange& change)
{
    // The change is applied now, so the caller learns of one naming nobody
    // and the holders are in place before anything is posted.
    const std::optional<Rejoin> rejoin =
        service().withState([&change](SimState& s) { return applyAndBuild(s, change); });
    if (!rejoin)
        return false;
    setMainThreadState(*rejoin);
    service().run([](SimState&) { service().post(WM_RTC_CONNECTION_LOST, 0, 0); });
    postRejoin(*rejoin, true);
    return true;
}

void setReconnectTimeout(int seconds) { CGlobal::Instance().SetSignalSysCfgReconnectTimeout(seconds); }

} // namespace ZelSim
