// Breakout groups: the host creates, adds, deletes and renames groups and
// puts members into them; the service answers with the breakout messages,
// whose JSON texts carry the names encrypted as MeetingApi_DecryptMessage
// reads them. The rules of every meeting come from the scenario section
// "breakout" or from ZelSim.
#include "ZelSignalHelper.h"

#include "ZelMeetingMsg.h"
#include "ZelSim.h"
#include "Singleton.h"
#include "sim/Calls.h"
#include "sim/FlowsBreakout.h"
#include "sim/ScenarioSections.h"
#include "sim/SimState.h"

#include <QDateTime>
#include <QDebug>

#include <json/json.h>

#include <algorithm>

using namespace ZelSimInternal;

namespace {

std::string compact(const Json::Value& v)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, v);
}

// How names travel: what MeetingApi_DecryptMessage (mode 3) turns back.
std::string encrypted(const std::string& name) { return "enc:" + name; }

// The configured role overrides the local member's alone; the other members keep the role of their
// customer record. Any role number besides 1 and 2 counts as VIEWER.
std::string roleOf(const SimState& s, const SimMember& m)
{
    if (m.local && s.breakoutRules.role)
        return *s.breakoutRules.role;
    switch (m.customer.role) {
    case 1: return "HOST";
    case 2: return "ADMIN";
    default: return "VIEWER";
    }
}

// Empty outside a meeting, which matches no role in mayArrange and is therefore refused.
std::string localRole(SimState& s)
{
    const SimMember* self = s.meeting.local();
    return self ? roleOf(s, *self) : std::string();
}

// An entry in lacking wins over the member's own status. Status 2 marks a client that cannot be
// put into a group: flowCreate passes it over and flowPlace refuses it.
int statusOf(const SimState& s, const SimMember& m)
{
    return s.breakoutRules.lacking.count(m.customer.device_id) ? 2 : m.breakoutStatus;
}

// Hosts lead the groups; everybody else may be put into one.
bool takesPart(const SimMember& m) { return m.customer.role != 1; }

// The unassigned group is not stored in b.groups, so it is accepted by its id. This lets flowPlace
// take a member out of a group again.
bool knownGroup(const SimBreakout& b, const std::string& id) { return id == kUnassignedGroup || b.find(id); }

void postJson(int id, const Json::Value& v)
{
    // Nothing here deletes the record after postRecord, so do not use it past that call.
    auto* record = new stMsgContent;
    // The controller reads the content, the room the JSON field: both carry it.
    record->content = compact(v);
    record->json = record->content;
    service().postRecord(id, record);
}

// The member's name travels encrypted as u_n, while groupObject writes the group's name plain.
Json::Value memberObject(const SimState& s, const SimMember& m)
{
    Json::Value o(Json::objectValue);
    o["uuid"] = m.customer.device_id;
    o["u_n"] = encrypted(m.customer.nick_name);
    o["u_s"] = statusOf(s, m);
    return o;
}

Json::Value groupObject(const SimBreakoutGroup& g)
{
    Json::Value o(Json::objectValue);
    o["gr_id"] = g.id;
    o["gr_n"] = g.name;
    return o;
}

// auth comes from localRole, so a configured role is announced here just as mayArrange enforces
// it.
void postRights(SimState& s)
{
    Json::Value v(Json::objectValue);
    v["auth"] = localRole(s);
    v["discuss_status"] = s.meeting.breakout.status;
    v["max_grs"] = s.breakoutRules.maxGroups;
    postJson(WM_SET_CUSTOMER_GROUP_RIGHT, v);
}

// The same body serves several messages: the default id is the plain settings sync, and
// postBreakoutSetting passes another one.
void postSetting(SimState& s, int id = WM_SYNC_DISCUSS_GROUP_SETTING)
{
    const SimBreakout& b = s.meeting.breakout;
    const SimMember* self = s.meeting.local();
    Json::Value v(Json::objectValue);
    v["allow_choose"] = b.options.allowChoose;
    v["auto_join_discuss"] = b.options.autoJoin;
    v["free_return"] = b.options.freeReturn;
    v["timed_end_discuss"] = b.options.seconds;
    v["timed_end_remind"] = b.options.remind;
    v["countdown"] = b.options.countdown;
    // The explicit Json::Int64 selects one constructor of Json::Value, whatever integer type the
    // field has.
    v["discuss_start_time"] = Json::Int64(b.discussStartTime);
    v["count_start_time"] = Json::Int64(b.countStartTime);
    v["discuss_status"] = b.status;
    v["max_grs"] = s.breakoutRules.maxGroups;
    v["create_grs"] = int(b.groups.size());
    v["allocate_type"] = b.allocateType;
    v["cur_time"] = Json::Int64(QDateTime::currentSecsSinceEpoch());
    // Without a local member the client is told that it is unassigned.
    v["allocate_grs"] = self ? self->breakoutGroup : std::string(kUnassignedGroup);
    Json::Value list(Json::arrayValue);
    for (const SimBreakoutGroup& g : b.groups)
        list.append(groupObject(g));
    v["grs_list"] = list;
    postJson(id, v);
}

// Hosts are left out, and a group without members is still posted with an empty u_list. Members
// who cannot take part do appear, under the unassigned group with status 2.
void postMembers(SimState& s, const std::string& groupId)
{
    Json::Value v(Json::objectValue);
    v["gr_id"] = groupId;
    Json::Value list(Json::arrayValue);
    for (const SimMember& m : s.meeting.members)
        if (takesPart(m) && m.breakoutGroup == groupId)
            list.append(memberObject(s, m));
    v["u_list"] = list;
    postJson(WM_SYNC_DISCUSS_GROUP_MEMBER, v);
}

// A request that needs the host's breakout role (or, for placing members, an
// administrator's); false (logged) otherwise.
bool mayArrange(SimState& s, const char* call, bool adminToo)
{
    // Because the role comes from localRole, a configured role decides here even when the member's
    // own record says otherwise.
    const std::string role = localRole(s);
    if (role == "HOST" || (adminToo && role == "ADMIN"))
        return true;
    qInfo() << "[SDK]" << call << "without the right: refused";
    return false;
}

void flowCreate(SimState& s, int count, int type)
{
    if (!s.meeting.active() || !mayArrange(s, "CreateDiscussionGroup", false))
        return;
    // A count of at least 1 also keeps the modulo below from dividing by zero. With maxGroups 5,
    // counts 1 to 5 pass; with maxGroups 0, every count is refused.
    if (count < 1 || count > s.breakoutRules.maxGroups || type < 0 || type > 2) {
        qInfo() << "[SDK]CreateDiscussionGroup: count" << count << "or type" << type << "out of range";
        return;
    }
    SimBreakout& b = s.meeting.breakout;
    // A new set replaces the old one together with its options, timers and calls for help.
    // groupSeq is not reset, so ids are not reused: if the first set was grp-1 to grp-3, a second
    // set of two gets grp-4 and grp-5, though their names start at 1 again.
    b.groups.clear();
    b.options = {};
    b.discussStartTime = b.countStartTime = 0;
    b.helpGroups.clear();
    for (int i = 1; i <= count; ++i)
        b.groups.push_back({"grp-" + std::to_string(++b.groupSeq), "讨论组" + std::to_string(i)});
    b.status = 1;
    b.allocateType = type;
    // Automatic: members take the groups in turn; clients without groups stay unassigned.
    size_t next = 0;
    // Everybody is first set back to unassigned, which also drops ids of the previous set. next
    // advances only when a member is placed, so hosts and lacking clients leave no gaps: five
    // eligible members and two groups give three and two. Types 1 and 2 leave all members
    // unassigned.
    for (SimMember& m : s.meeting.members) {
        m.breakoutGroup = kUnassignedGroup;
        if (type == 0 && takesPart(m) && statusOf(s, m) != 2)
            m.breakoutGroup = b.groups[next++ % b.groups.size()].id;
    }
    // These messages read the state as it now stands, so they must follow the placement above. The
    // set-up notice is posted last, after the rights, the settings and the member lists.
    postRights(s);
    postSetting(s);
    postMembers(s, kUnassignedGroup);
    for (const SimBreakoutGroup& g : b.groups)
        postMembers(s, g.id);
    service().post(WM_DISCUSS_GROUPS_SET_UP, 0, 0);
}

void flowAdd(SimState& s)
{
    if (!s.meeting.active() || !mayArrange(s, "AddDiscussionGroup", false))
        return;
    SimBreakout& b = s.meeting.breakout;
    // Groups must have been created first, and a set that is already at maxGroups takes no more.
    if (b.status != 1 || int(b.groups.size()) >= s.breakoutRules.maxGroups) {
        qInfo() << "[SDK]AddDiscussionGroup: no groups to add to, or the limit is reached";
        return;
    }
    // The first "讨论组N" no group is named.
    int n = 1;
    while (std::any_of(b.groups.begin(), b.groups.end(),
                       [n](const SimBreakoutGroup& g) { return g.name == "讨论组" + std::to_string(n); }))
        ++n;
    // The name may fill a gap while the id is new: after the second of three groups is deleted,
    // the added one takes the number 2 again but gets the next groupSeq.
    b.groups.push_back({"grp-" + std::to_string(++b.groupSeq), "讨论组" + std::to_string(n)});
    postJson(WM_DISCUSS_ADD_GROUP, groupObject(b.groups.back()));
}

void flowDelete(SimState& s, const std::string& groupId)
{
    if (!s.meeting.active() || !mayArrange(s, "DeleteDiscussionGroup", false))
        return;
    SimBreakout& b = s.meeting.breakout;
    const SimBreakoutGroup* g = b.find(groupId);
    if (b.status != 1 || !g) {
        qInfo() << "[SDK]DeleteDiscussionGroup: no such group";
        return;
    }
    // g points into the vector, so the answer is built before erase shifts the elements or ends
    // the last one.
    const Json::Value answer = groupObject(*g);
    // Members of the group go back to unassigned, so none is left with the id of a group that no
    // longer exists.
    for (SimMember& m : s.meeting.members)
        if (m.breakoutGroup == groupId)
            m.breakoutGroup = kUnassignedGroup;
    // Subtracting data() turns the pointer into an index, which holds because g points at an
    // element of this same vector.
    b.groups.erase(b.groups.begin() + (g - b.groups.data()));
    postJson(WM_DISCUSS_DELETE_GROUP, answer);
}

void flowRename(SimState& s, const std::string& groupId, const std::string& name)
{
    if (!s.meeting.active() || !mayArrange(s, "ModifyDiscussionName", false))
        return;
    SimBreakout& b = s.meeting.breakout;
    // Dropping const is allowed here because b itself is not const; find merely returns a pointer
    // to const.
    auto* g = const_cast<SimBreakoutGroup*>(b.find(groupId));
    if (!g || name.empty()) {
        qInfo() << "[SDK]ModifyDiscussionName: no such group, or no name";
        return;
    }
    g->name = name;
    postJson(WM_DISCUSS_RENAME_GROUP, groupObject(*g));
}

void flowPlace(SimState& s, const std::string& groupId, const std::string& userId)
{
    // Unlike the other requests, this one is open to administrators as well as to the host.
    if (!s.meeting.active() || !mayArrange(s, "SetMemerGroupStatus", true))
        return;
    SimMember* m = s.meeting.findByUserId(userId);
    // The status test stands apart from knownGroup because the unassigned id is always known, even
    // before any groups exist. findByUserId may return null, so m is tested before it is
    // dereferenced.
    if (s.meeting.breakout.status == 0 || !knownGroup(s.meeting.breakout, groupId) || !m || !takesPart(*m)
        || statusOf(s, *m) == 2) {
        qInfo() << "[SDK]SetMemerGroupStatus: no such group or member, or the member cannot take part";
        return;
    }
    m->breakoutGroup = groupId;
    // The message is the member's usual object with the new group's id added, so the receiver sees
    // who moved and where to.
    Json::Value v = memberObject(s, *m);
    v["gr_id"] = groupId;
    postJson(WM_DISCUSS_MEMBER_STATUS, v);
}

// "breakout": { "role": "HOST", "maxGroups": 5, "lacking": ["u2"] }
void parseBreakout(const Json::Value& v, SimState& state)
{
    using namespace scenario;
    const char* where = "breakout";
    checkKeys(v, where, {"role", "maxGroups", "lacking"});
    SimBreakoutRules& r = state.breakoutRules;
    // Set even for an empty section, so its mere presence makes postBreakoutRightsAtJoin announce
    // the rights.
    r.configured = true;
    if (v.isMember("role")) {
        const std::string role = str(v, "role", where);
        if (role != "HOST" && role != "ADMIN" && role != "VIEWER")
            throw Error{QStringLiteral("field \"role\" in breakout must be \"HOST\", \"ADMIN\" or \"VIEWER\"")};
        r.role = role;
    }
    // A missing field keeps the present limit. Zero is a valid value and means that no group can
    // be created.
    r.maxGroups = integer(v, "maxGroups", where, r.maxGroups);
    if (r.maxGroups < 0 || r.maxGroups > 100)
        throw Error{QStringLiteral("field \"maxGroups\" in breakout must be 0 to 100")};
    if (v.isMember("lacking")) {
        const Json::Value& list = array(v, "lacking", where);
        for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
            if (!list[i].isString())
                throw Error{QStringLiteral("%1 must be a user id").arg(QString::fromStdString(at("breakout.lacking", i)))};
            // lacking is a set, so an id listed twice counts once. Ids are added to those already
            // there, whereas setBreakoutRules replaces them.
            r.lacking.insert(list[i].asString());
        }
    }
}

} // namespace

namespace ZelSimInternal {

// Without configured rules, joining a meeting posts no rights message.
void postBreakoutRightsAtJoin(SimState& s)
{
    if (s.breakoutRules.configured)
        postRights(s);
}

void registerBreakoutSections() { scenario::registerSection({"breakout", parseBreakout, 0}); }

// The helpers above have internal linkage; these forwards let other source files use the same
// roles, messages and status rules.
std::string breakoutRoleOf(const SimState& s, const SimMember& m) { return roleOf(s, m); }
void postBreakoutJson(int id, const Json::Value& v) { postJson(id, v); }
void postBreakoutRights(SimState& s) { postRights(s); }
void postBreakoutSetting(SimState& s, int id) { postSetting(s, id); }
void postBreakoutMembers(SimState& s, const std::string& groupId) { postMembers(s, groupId); }
Json::Value breakoutMemberObject(const SimState& s, const SimMember& m) { return memberObject(s, m); }
int breakoutStatusOf(const SimState& s, const SimMember& m) { return statusOf(s, m); }

} // namespace ZelSimInternal

void CZelSignalHelper::CreateDiscussionGroup(int count, int type)
{
    submitCall(QStringLiteral("CZelSignalHelper::CreateDiscussionGroup"), {count, type},
               [count, type](SimState& s) { flowCreate(s, count, type); });
}

void CZelSignalHelper::AddDiscussionGroup()
{
    submitCall(QStringLiteral("CZelSignalHelper::AddDiscussionGroup"), {}, [](SimState& s) { flowAdd(s); });
}

void CZelSignalHelper::DeleteDiscussionGroup(const std::string& groupId)
{
    // The id is captured by value, since the caller's string may be gone when the job runs.
    submitCall(QStringLiteral("CZelSignalHelper::DeleteDiscussionGroup"), {qs(groupId)},
               [groupId](SimState& s) { flowDelete(s, groupId); });
}

void CZelSignalHelper::ModifyDiscussionName(const std::string& groupId, const std::string& name)
{
    submitCall(QStringLiteral("CZelSignalHelper::ModifyDiscussionName"), {qs(groupId), qs(name)},
               [groupId, name](SimState& s) { flowRename(s, groupId, name); });
}

// userName and status go to the journal but not to flowPlace: the member is found by userId, and
// the announced status comes from statusOf.
void CZelSignalHelper::SetMemerGroupStatus(const std::string& groupId, const std::string& userId,
                                           const std::string& userName, int status)
{
    submitCall(QStringLiteral("CZelSignalHelper::SetMemerGroupStatus"), {qs(groupId), qs(userId), qs(userName), status},
               [groupId, userId](SimState& s) { flowPlace(s, groupId, userId); });
}

namespace ZelSim {

void setBreakoutRules(const BreakoutRules& rules)
{
    service().withState([&rules](SimState& s) {
        SimBreakoutRules& r = s.breakoutRules;
        r.configured = true;
        r.role = rules.role;
        r.maxGroups = rules.maxGroups;
        // The whole set is replaced, so a user missing from the new rules is no longer lacking.
        r.lacking = std::set<std::string>(rules.lacking.begin(), rules.lacking.end());
        // Held between 1 and 1000: 0 becomes 1 and 5000 becomes 1000.
        r.countdownSecondMs = std::clamp(rules.countdownSecondMs, 1, 1000);
    });
}

Breakout breakout()
{
    return service().withState([](SimState& s) {
        Breakout out;
        const SimBreakout& b = s.meeting.breakout;
        out.status = b.status;
        out.allocateType = b.allocateType;
        // The unassigned group is put first, ahead of the created ones in their order, so members
        // without a group are collected by the same loop below.
        out.groups.push_back({kUnassignedGroup, "未分配", {}});
        for (const SimBreakoutGroup& g : b.groups)
            out.groups.push_back({g.id, g.name, {}});
        for (const SimMember& m : s.meeting.members) {
            // inside goes by m.group, which is separate from the assignment in breakoutGroup. It
            // is read before the host test, so a host who is in a group is listed there although
            // no group's member list names it.
            if (!m.group.empty())
                out.inside.push_back(m.customer.device_id);
            if (!takesPart(m))
                continue;
            // Ids are unique, so a member lands in at most one group.
            for (BreakoutGroup& g : out.groups)
                if (g.id == m.breakoutGroup)
                    g.members.push_back(m.customer.device_id);
        }
        out.helpGroups.assign(b.helpGroups.begin(), b.helpGroups.end());
        // A start time of 0 means that no countdown runs; flowCreate resets it to that.
        out.countingDown = b.countStartTime != 0;
        return out;
    });
}

} // namespace ZelSim
