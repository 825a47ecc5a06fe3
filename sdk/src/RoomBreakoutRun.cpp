// Running breakout groups: the host starts, continues and ends the
// discussion (with the end countdown), writes to all groups and answers help
// requests; members ask for their group's join data, enter the group's
// meeting and return to the main meeting. The simulated host and members
// (ZelSim) do the same from the other side.
#include "ZelSignalHelper.h"

#include "CGlobal.h"
#include "SDKSignal.h"
#include "Singleton.h"
#include "ZelMeetingMsg.h"
#include "ZelSim.h"
#include "sim/Calls.h"
#include "sim/FlowsBreakout.h"
#include "sim/SimState.h"

#include <QDateTime>
#include <QDebug>

#include <algorithm>
#include <memory>

using namespace ZelSimInternal;

namespace {

const char kHelpApplyCode[] = "050101";
const char kJoiningText[] = "正在加入讨论组";

long long nowSeconds() { return QDateTime::currentSecsSinceEpoch(); }

// False as well when the meeting has no local member, so the checks in StartDiscussion and
// EndDiscussion also refuse a call made by nobody. The role comes from breakoutRoleOf, not
// straight from the customer record.
bool isHost(SimState& s)
{
    const SimMember* self = s.meeting.local();
    return self && breakoutRoleOf(s, *self) == "HOST";
}

// Breakout status moves between two values here: 1 means groups are prepared but closed, 2 means a
// discussion runs. startDiscussion sets 2, while finishDiscussion and runBreakoutByHost set 1.
// StartDiscussion accepts 1 alone, so a running discussion cannot be started again.
bool running(const SimState& s) { return s.meeting.active() && s.meeting.breakout.status == 2; }

// Emits a signal of the library's signal object once the job has released the state lock.
void emitSdk(std::function<void(SDKSignal*)> fn)
{
    // The callback outlives the job that calls this function, so fn must capture its data by
    // value. Capturing SimState& there would read the state without its lock.
    SDKSignal* target = SDKSignal::Get();
    service().callClient([fn = std::move(fn), target] { emitCounted(target, [&] { fn(target); }); });
}

// The record of the meeting the local member moves into: itself first, then
// the members in the same place (the group, or the main meeting for "").
// Its group text is the global id of the group's meeting ("" for the main one).
void emitMove(SimState& s, const std::string& group, const std::string& globalId, const std::string& meetingId,
              const std::string& topic)
{
    auto rec = std::make_unique<stMsgContent>();
    rec->meeting_id = meetingId;
    rec->meeting_number = s.meeting.number;
    rec->meeting_topic = topic;
    rec->group = globalId;
    // The local member is taken whatever its group field says; the others must match. With group
    // "grp-3" the list holds the local member and everyone now in "grp-3"; with "" it holds those
    // in the main meeting.
    for (const SimMember& m : s.meeting.members)
        if (m.local || m.group == group)
            rec->customers.push_back(m.customer);
    // Ownership goes to the payload store here, and the signal carries just the address as a
    // number. rec is empty after this line, so every field has to be filled before it.
    const uintptr_t p = core().payloads.adopt(kRecord, std::move(rec));
    CGlobal* settings = &CGlobal::Instance();
    // The current meeting follows the move before the record arrives.
    QMetaObject::invokeMethod(settings, [settings, meetingId] { settings->m_strCurMeetingID = meetingId; });
    SDKSignal* target = SDKSignal::Get();
    service().callClient([target, p] {
        emitCounted(target, [&] { emit target->sigExitRTCBeforeJoinGroup(reinterpret_cast<void*>(p)); }, p);
    });
}

// Both times are epoch seconds, so a client can work out the rest itself: countdown 60,
// count_start_time 1000 and cur_time 1010 leave 50 seconds.
Json::Value countdownObject(const SimBreakout& b, long long now)
{
    Json::Value v(Json::objectValue);
    v["countdown"] = b.options.countdown;
    v["cur_time"] = Json::Int64(now);
    v["count_start_time"] = Json::Int64(b.countStartTime);
    return v;
}

// The discussion is over: everybody is back in the main meeting (the local
// member returns itself on 2223).
void finishDiscussion(SimState& s)
{
    // A member's group is where it is now, breakoutGroup is where it is assigned. Just the first
    // is cleared below, so the assignment survives and the same groups can be started again from
    // status 1.
    SimBreakout& b = s.meeting.breakout;
    b.status = 1;
    // Zero means that no end countdown runs. A countdown job still waiting from endDiscussion
    // finds this, or the changed status, and does nothing.
    b.countStartTime = 0;
    b.helpGroups.clear();
    std::vector<const SimMember*> back;
    for (SimMember& m : s.meeting.members) {
        if (m.local || m.group.empty())
            continue;
        m.group.clear();
        m.breakoutStatus = 0;
        back.push_back(&m);
    }
    // Posted after the loop, so the end of the discussion is announced before the single members,
    // and each status object below is built when all of them are back already. The pointers in
    // back stay valid because the member list itself is not changed here.
    postBreakoutJson(WM_DISCUSS_END, Json::Value(Json::objectValue));
    for (const SimMember* m : back) {
        Json::Value v = breakoutMemberObject(s, *m);
        // Names the assigned group although the member has just left it; group is already empty at
        // this point.
        v["gr_id"] = m->breakoutGroup;
        postBreakoutJson(WM_DISCUSS_MEMBER_STATUS, v);
    }
}

// Without a countdown the groups close at once. With one, the first call announces it and leaves
// the discussion running until the delayed job closes it; further calls during that time do not
// restart it.
void endDiscussion(SimState& s)
{
    SimBreakout& b = s.meeting.breakout;
    if (b.options.countdown <= 0) {
        finishDiscussion(s);
        return;
    }
    if (b.countStartTime != 0) {
        qInfo() << "[SDK]EndDiscussion: the end countdown runs already";
        return;
    }
    const long long now = nowSeconds();
    b.countStartTime = now;
    postBreakoutJson(WM_DISCUSS_COUNTDOWN, countdownObject(b, now));
    // The groups close when the countdown is over, unless another discussion began meanwhile.
    Switch later;
    later.call = QStringLiteral("CZelSignalHelper::EndDiscussion");
    // The option counts in seconds and the rule says how long such a second lasts: a countdown of
    // 30 with countdownSecondMs 1000 waits 30000 ms, with 10 it waits 300 ms.
    later.delayMs = b.options.countdown * s.breakoutRules.countdownSecondMs;
    // Remembers which discussion this countdown belongs to. If endSeq is 4 now and a new
    // discussion starts before the job runs, startDiscussion makes it 5, and the old job leaves
    // the new discussion alone.
    const int seq = b.endSeq;
    service().submit(later, [seq](SimState& st) {
        if (running(st) && st.meeting.breakout.endSeq == seq && st.meeting.breakout.countStartTime != 0)
            finishDiscussion(st);
    });
}

// Shared by the local host's StartDiscussion and the simulated host's runBreakoutByHost. It checks
// nothing itself: the caller must have made sure that the meeting is active and the groups exist.
// The setting is posted last, when status, options and times are all in place.
void startDiscussion(SimState& s, const SimBreakoutOptions& options)
{
    SimBreakout& b = s.meeting.breakout;
    b.status = 2;
    b.options = options;
    b.discussStartTime = nowSeconds();
    b.countStartTime = 0;
    b.helpGroups.clear();
    ++b.endSeq;
    postBreakoutSetting(s, WM_START_DISCUSS);
}

// Null when no other member has role 1. The simulated host's functions take that as a refusal,
// since the local user cannot be driven from this side.
SimMember* remoteHost(SimState& s)
{
    for (SimMember& m : s.meeting.members)
        if (!m.local && m.customer.role == 1)
            return &m;
    return nullptr;
}

// A simulated member that may be inside its assigned group.
SimMember* groupMember(SimState& s, const std::string& userId)
{
    // Null covers every reason to refuse: no running discussion, an unknown or local member, no
    // assigned group, or breakout status 2. Whether the member is inside its group right now is
    // left to the caller, as entering and leaving need different answers. The pointer must not be
    // kept beyond the state access it was obtained in.
    SimMember* m = s.meeting.findByUserId(userId);
    if (!running(s) || !m || m->local || m->breakoutGroup == kUnassignedGroup || breakoutStatusOf(s, *m) == 2)
        return nullptr;
    return m;
}

// The member's place as it is now, posted from the service thread.
void postPlace(const SimState& s, const SimMember& m)
{
    // The object is built while the caller still holds the state, so the job posts this very move
    // even if the member moves again before it runs. gr_id is the assigned group, which lets a
    // return to the main meeting still name the group that was left.
    Json::Value v = breakoutMemberObject(s, m);
    v["gr_id"] = m.breakoutGroup;
    service().run([v](SimState&) { postBreakoutJson(WM_DISCUSS_MEMBER_STATUS, v); });
}

} // namespace

namespace ZelSimInternal {

void flowLocalHelp(SimState& s, const std::string& groupId, bool ask)
{
    // A request for an unknown group, or one made while no discussion runs, is dropped, so
    // helpGroups gains no ids here that have no group behind them.
    if (!running(s) || !s.meeting.breakout.find(groupId))
        return;
    if (ask)
        s.meeting.breakout.helpGroups.insert(groupId);
    else
        s.meeting.breakout.helpGroups.erase(groupId);
}

// Needs no check of its own: erasing a group that has not asked for help changes nothing.
void flowHelpAnswered(SimState& s, const std::string& groupId) { s.meeting.breakout.helpGroups.erase(groupId); }

// The place changes at once and the report follows later. A second call meanwhile finds the group
// empty and returns, so one return produces one move record.
void flowReturnToMain(SimState& s)
{
    SimMember* self = s.meeting.local();
    if (!self || self->group.empty())
        return;
    self->group.clear();
    // The move is reported from the service thread, as every answer is.
    service().run([](SimState& st) {
        // The meeting may have ended between the return and this job; then there is no main
        // meeting to report.
        if (!st.meeting.active())
            return;
        SimRoom* room = st.currentRoom();
        emitMove(st, std::string(), std::string(), st.meeting.meetingId, room ? room->topic : std::string());
    });
}

} // namespace ZelSimInternal

// The options are copied into the job because it may run after this call has returned. The right
// and the status are checked inside the job, against the state as it is then.
void CZelSignalHelper::StartDiscussion(int allowChoose, int autoJoin, int freeReturn, int durationSeconds, int remind,
                                       int countdownSeconds)
{
    const SimBreakoutOptions options{allowChoose, autoJoin, freeReturn, durationSeconds, remind, countdownSeconds};
    submitCall(QStringLiteral("CZelSignalHelper::StartDiscussion"),
               {allowChoose, autoJoin, freeReturn, durationSeconds, remind, countdownSeconds},
               [options](SimState& s) {
                   if (!s.meeting.active() || !isHost(s) || s.meeting.breakout.status != 1) {
                       qInfo() << "[SDK]StartDiscussion without the host's right or without groups: refused";
                       return;
                   }
                   startDiscussion(s, options);
               });
}

void CZelSignalHelper::GoOnDiscuss() { journalOnly(QStringLiteral("CZelSignalHelper::GoOnDiscuss")); }

void CZelSignalHelper::EndDiscussion()
{
    submitCall(QStringLiteral("CZelSignalHelper::EndDiscussion"), {}, [](SimState& s) {
        if (!running(s) || !isHost(s)) {
            qInfo() << "[SDK]EndDiscussion without the host's right or a running discussion: refused";
            return;
        }
        endDiscussion(s);
    });
}

int CZelSignalHelper::ReplyDisGroupHelp(const std::string& groupId, const std::string& applyId,
                                        const std::string& applicantId, const std::string& replierId, bool accept)
{
    // A scripted failure returns before the state is touched, so the group goes on waiting for
    // help. Otherwise the request is settled whether accept is true or false; the ids other than
    // groupId go to the journal alone.
    const Switch sw = journalAndCheck(QStringLiteral("CZelSignalHelper::ReplyDisGroupHelp"),
                                      {qs(groupId), qs(applyId), qs(applicantId), qs(replierId), accept});
    if (failed(sw))
        return *sw.result;
    service().withState([&groupId](SimState& s) { flowHelpAnswered(s, groupId); });
    return 0;
}

int CZelSignalHelper::SendDiscussionGroupAllMsg(const std::string& nickName, const std::string& text)
{
    const Switch sw =
        journalAndCheck(QStringLiteral("CZelSignalHelper::SendDiscussionGroupAllMsg"), {qs(nickName), qs(text)});
    return failed(sw) ? *sw.result : 0;
}

void CZelSignalHelper::UpdateGetGroupMeetingInfo(const std::string& groupId)
{
    submitCall(QStringLiteral("CZelSignalHelper::UpdateGetGroupMeetingInfo"), {qs(groupId)}, [groupId](SimState& s) {
        const SimBreakoutGroup* g = s.meeting.breakout.find(groupId);
        if (!running(s) || !g) {
            qInfo() << "[SDK]UpdateGetGroupMeetingInfo: no such group, or no discussion runs";
            return;
        }
        // Remembered for GetCurrentJoinGroupDiscussId. A refused request returns above and leaves
        // the previous id in place.
        s.meeting.breakout.lastAskedGroup = groupId;
        Json::Value v(Json::objectValue);
        v["gr_id"] = g->id;
        // Derived from the group id, so "grp-3" gives "gd-grp-3". JoinDiscussGroup takes this id
        // as an argument and hands it on as the group text of the move record.
        v["global_discuss_id"] = "gd-" + g->id;
        v["room_name"] = g->name;
        Json::StreamWriterBuilder builder;
        builder["indentation"] = "";
        builder["emitUTF8"] = true;
        const QString json = QString::fromStdString(Json::writeString(builder, v));
        emitSdk([json](SDKSignal* sdk) { emit sdk->sigSignalGetGroupMeetingInfo(json); });
    });
}

bool CZelSignalHelper::JoinDiscussGroup(const std::string& groupId, const std::string& globalDiscussId,
                                        const std::string& roomName, int camera, int mic)
{
    const Switch sw = enter(QStringLiteral("CZelSignalHelper::JoinDiscussGroup"),
                            {qs(groupId), qs(globalDiscussId), qs(roomName), camera, mic});
    // Checked at once because the bool result has to be known before the call returns. The job
    // below checks again, since the discussion can end in between.
    const bool known = service().withState([&groupId](SimState& s) {
        return running(s) && s.meeting.breakout.find(groupId) != nullptr;
    });
    if (!known) {
        qInfo() << "[SDK]JoinDiscussGroup: no such group, or no discussion runs: refused";
        return false;
    }
    // A scripted code is the group meeting's refusal, reported as the response.
    const int code = sw.result.value_or(0);
    // The copy keeps the name and delay of the switch but not its result. The scripted code
    // travels in the lambda instead, so the job can show the loading text first and then report
    // that code in the response.
    Switch answer = sw;
    answer.result.reset();
    service().submit(answer, [groupId, globalDiscussId, roomName, code](SimState& s) {
        emitSdk([](SDKSignal* sdk) { emit sdk->sigShowOrHideDiscussLoading(true, QString::fromUtf8(kJoiningText)); });
        SimMember* self = s.meeting.local();
        if (code == 0 && self && running(s)) {
            // Marks the local member as inside the group; flowReturnToMain depends on this, as it
            // does nothing while the field is empty.
            self->group = groupId;
            emitMove(s, groupId, globalDiscussId, groupId, roomName);
        }
        // A scripted code is passed on unchanged, for example 7 stays 7. Without one, a local
        // member that is gone by now gives -1.
        const int response = (code == 0 && !self) ? -1 : code;
        emitSdk([response](SDKSignal* sdk) { emit sdk->sigSignalGetGroupMeetingInfoResponse(response); });
    });
    return true;
}

QString CZelSignalHelper::GetCurrentJoinGroupDiscussId() const
{
    return service().withState([](SimState& s) { return qs(s.meeting.breakout.lastAskedGroup); });
}

namespace ZelSim {

bool runBreakoutByHost(const BreakoutRun& run)
{
    return service().withState([&run](SimState& s) {
        // This and the loop below test the whole request before anything is changed, so a refused
        // run leaves the existing groups as they were.
        if (!s.meeting.active() || !remoteHost(s) || run.groups < 1 || run.groups > s.breakoutRules.maxGroups)
            return false;
        // Group numbers count from 1, and 0 stands for no group. With three groups, 0 to 3 are
        // accepted; 4 or an unknown user refuses the whole run.
        for (const auto& a : run.assign)
            if (a.second < 0 || a.second > run.groups || !s.meeting.findByUserId(a.first))
                return false;
        SimBreakout& b = s.meeting.breakout;
        b.groups.clear();
        // The ids go on counting over runs while the names start again. If the counter stands at
        // 2, a new run with two groups creates "grp-3" and "grp-4", named 讨论组1 and 讨论组2. An id
        // kept from an earlier run therefore finds no group.
        for (int i = 1; i <= run.groups; ++i)
            b.groups.push_back({"grp-" + std::to_string(++b.groupSeq), "讨论组" + std::to_string(i)});
        b.status = 1;
        b.allocateType = 1;
        b.options = {};
        b.discussStartTime = b.countStartTime = 0;
        // Everyone, the local member included, starts unassigned and in the main meeting, so no
        // member still points to a group removed above.
        for (SimMember& m : s.meeting.members) {
            m.breakoutGroup = kUnassignedGroup;
            m.group.clear();
        }
        // Number 2 becomes index 1 of the groups. A member with breakout status 2 is passed over
        // and stays unassigned, without failing the run.
        for (const auto& a : run.assign)
            if (SimMember* m = s.meeting.findByUserId(a.first); m && a.second > 0 && breakoutStatusOf(s, *m) != 2)
                m->breakoutGroup = b.groups[size_t(a.second - 1)].id;
        // The job takes its own copy of run, as the caller's object may be gone by then. The order
        // matters to the client: rights, settings and member lists arrive before WM_START_DISCUSS,
        // so the groups are known when the discussion starts.
        service().run([run](SimState& st) {
            postBreakoutRights(st);
            postBreakoutSetting(st, WM_SYNC_DISCUSS_GROUP_SETTING);
            postBreakoutMembers(st, kUnassignedGroup);
            for (const SimBreakoutGroup& g : st.meeting.breakout.groups)
                postBreakoutMembers(st, g.id);
            startDiscussion(st, {run.allowChoose, run.autoJoin, run.freeReturn, run.seconds, run.remind,
                                 run.countdown});
        });
        return true;
    });
}

bool endBreakoutByHost()
{
    return service().withState([](SimState& s) {
        if (!running(s) || !remoteHost(s))
            return false;
        // Goes through the same endDiscussion as the local host, so a countdown applies here too.
        // True therefore means that the request was accepted, not that the groups are closed
        // already.
        service().run([](SimState& st) {
            if (running(st))
                endDiscussion(st);
        });
        return true;
    });
}

bool breakoutMemberEnters(const std::string& userId)
{
    return service().withState([&userId](SimState& s) {
        SimMember* m = groupMember(s, userId);
        if (!m)
            return false;
        // Entering copies the assignment into the current place; breakoutStatus goes to 1 with it
        // and back to 0 on return. The two fields have to change together.
        m->group = m->breakoutGroup;
        m->breakoutStatus = 1;
        postPlace(s, *m);
        return true;
    });
}

bool breakoutMemberReturns(const std::string& userId)
{
    return service().withState([&userId](SimState& s) {
        SimMember* m = groupMember(s, userId);
        // A member still in the main meeting has nothing to return from. The assignment is kept on
        // return, so the same member can enter again.
        if (!m || m->group.empty())
            return false;
        m->group.clear();
        m->breakoutStatus = 0;
        postPlace(s, *m);
        return true;
    });
}

bool breakoutMemberAsksHelp(const std::string& userId)
{
    return service().withState([&userId](SimState& s) {
        SimMember* m = groupMember(s, userId);
        if (!m || m->group.empty())
            return false;
        const std::string group = m->group;
        // User id and epoch seconds joined without a separator: "u7" at second 1700000000 gives
        // "u71700000000". The same id goes into the request and into the list entry, which ties
        // the two messages together.
        const std::string applyId = userId + std::to_string(nowSeconds());
        // Set before the messages go out. The mark is removed by an answer, or when a discussion
        // ends or starts.
        s.meeting.breakout.helpGroups.insert(group);
        const CCustomerInfo asker = m->customer;
        service().run([group, applyId, userId, asker](SimState&) {
            Json::Value request(Json::objectValue);
            request["gr_id"] = group;
            request["apply_id"] = applyId;
            Json::StreamWriterBuilder builder;
            builder["indentation"] = "";
            auto* rec = new stMsgContent;
            rec->customer = asker;
            rec->apply_code = kHelpApplyCode;
            rec->json = Json::writeString(builder, request);
            rec->json_extra = userId;
            service().postRecord(WM_PRIVILEGE_BROADCAST, rec);
            Json::Value list(Json::objectValue);
            list["gr_id"] = group;
            Json::Value entry(Json::objectValue);
            entry["apply_uuid"] = userId;
            entry["apply_id"] = applyId;
            // apply_list does not exist yet; append turns the empty value into an array, so the
            // client receives a list even for a single request.
            list["apply_list"].append(entry);
            postBreakoutJson(WM_SYNC_ASK_HELP_LIST, list);
        });
        return true;
    });
}

} // namespace ZelSim
