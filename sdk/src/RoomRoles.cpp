// Roles in the meeting: the local user's role and identity, the host's
// requests on attendees (host, administrator, guest, removal, focus, mute
// all), applications and their answers, invitations and hands. Every request
// is answered by its broadcast to all attendees; a request without the right
// is journalled and refused (nothing is sent).
#include "ZelSignalHelper.h"

#include "ZelMeetingMsg.h"
#include "ZelSim.h"
#include "sim/Broadcast.h"
#include "sim/Calls.h"
#include "sim/FlowsShares.h"
#include "sim/FlowsState.h"
#include "sim/SimState.h"

#include <QDebug>

#include <algorithm>

using namespace ZelSimInternal;

namespace {

int localRole(SimState& s)
{
    // The local member is looked up on each call, so the role is the one held at that moment. Role
    // 0 stands for having no local member, and every right check below treats it as no role.
    const SimMember* self = s.meeting.local();
    return self ? self->customer.role : 0;
}

// Roles rank downwards: 1 is the highest, and a larger maxRole admits more. With maxRole 2, roles
// 1 and 2 pass while 0 and 3 fail; with maxRole 1, role 2 fails too. The check takes the state
// lock itself, so it belongs before a job is submitted, not inside one.
bool localHasRole(int maxRole)
{
    return service().withState([maxRole](SimState& s) {
        const int role = localRole(s);
        return role >= 1 && role <= maxRole;
    });
}

// Returns a copy reduced to the CCustomerInfo part of the member's record, so it stays usable
// after the state is unlocked. Without a local member it is a default CCustomerInfo.
CCustomerInfo localCustomer(SimState& s)
{
    const SimMember* self = s.meeting.local();
    return self ? static_cast<CCustomerInfo>(self->customer) : CCustomerInfo{};
}

// A request on another attendee: refused (journalled, false) unless the
// local user holds a role of at most maxRole; else the broadcast follows.
// A request on an attendee that needs a role of maxRole or above.
bool rightfulRequest(const char* name, const CCustomerInfo& who, int maxRole, Job job)
{
    const QString call = QString::fromLatin1(name);
    // The right is tested before submitCall, so a refused request is journalled here and its job
    // is dropped unrun. The two paths exclude each other.
    if (!localHasRole(maxRole)) {
        journalOnly(call, customerArgs(who));
        qInfo() << "[SDK]" << call << "without the right: refused";
        return false;
    }
    return submitCall(call, customerArgs(who), std::move(job));
}

bool hostRequest(const char* name, const CCustomerInfo& who, int maxRole, int id, bool flag = false)
{
    // The attendee is captured by value because the job may run after the caller's reference is
    // gone. The meeting is tested inside the job, so the caller can get true and still see no
    // broadcast if no meeting is active by then.
    return rightfulRequest(name, who, maxRole, [who, id, flag](SimState& s) {
        if (!s.meeting.active())
            return;
        Broadcast b(id);
        // The sender is read when the job runs, so a role changed since the request shows in the
        // broadcast.
        b.from(localCustomer(s)).to(who);
        if (flag)
            b.flag(true);
        b.post();
    });
}

// Meeting-wide counterpart of hostRequest: there is no target, and the right is fixed at role 1 or
// 2. The optional change edits the state in the same job as the broadcast.
bool meetingRequest(const char* name, const QVariantList& args, int id, std::function<void(SimState&)> change = {})
{
    const QString call = QString::fromLatin1(name);
    if (!localHasRole(2)) {
        journalOnly(call, args);
        qInfo() << "[SDK]" << call << "without the right: refused";
        return false;
    }
    return submitCall(call, args, [id, change](SimState& s) {
        if (!s.meeting.active())
            return;
        // The change comes before the post, so whoever handles the broadcast finds the state
        // already altered. An empty function is skipped, since calling one would throw.
        if (change)
            change(s);
        broadcast(id).from(localCustomer(s)).post();
    });
}

// As meetingRequest, answered as the meeting settings' requests are: 0 once
// sent, -1 without the right (journalled, nothing sent), a scripted result
// as given (nothing sent).
int meetingRequestCode(const char* name, int id)
{
    const QString call = QString::fromLatin1(name);
    if (!localHasRole(2)) {
        journalOnly(call, {});
        qInfo() << "[SDK]" << call << "without the right: refused";
        return -1;
    }
    // The switch is taken apart here rather than through submitCall because the caller needs the
    // scripted number itself, not a bool.
    const Switch sw = enter(call, {});
    if (failed(sw))
        return *sw.result;
    service().submit(sw, [id](SimState& s) {
        if (s.meeting.active())
            broadcast(id).from(localCustomer(s)).post();
    });
    // 0 says the request was handed over; the job still posts nothing when no meeting is active.
    return 0;
}

// Counts up before use: with requestSeq at 4 it becomes 5 and the id is "req-5". It changes the
// state, so it has to be called from a job or under withState.
std::string nextRequestId(SimState& s) { return "req-" + std::to_string(++s.meeting.requestSeq); }

// The first remote member of role 1, else of role 2.
SimMember* simulatedHost(SimState& s)
{
    // The role loop is the outer one, so a host anywhere in the list wins over an administrator
    // listed earlier. With members of role 2, then role 1, the second is returned. The pointer
    // leads into the member list and must not be kept beyond the locked section.
    for (int role : {1, 2})
        for (SimMember& m : s.meeting.members)
            if (!m.local && m.customer.role == role)
                return &m;
    return nullptr;
}

// The local host's answer to the application of that request id: 2064 to
// the hosts and administrators (the answering one among them), naming the
// applicant as second customer.
bool answerApplication(const char* name, const std::string& requestId, bool agree)
{
    const QString call = QString::fromLatin1(name);
    if (!localHasRole(2)) {
        journalOnly(call, {QString::fromStdString(requestId)});
        qInfo() << "[SDK]" << call << "without the right: refused";
        return false;
    }
    return submitCall(call, {QString::fromStdString(requestId)}, [call, requestId, agree](SimState& s) {
        auto& apps = s.meeting.applications;
        auto it = std::find_if(apps.begin(), apps.end(), [&](const SimMeeting::Application& a) {
            // An empty id matches nothing. The local user's own applications are queued without an
            // id, and an empty argument would otherwise pick one of them.
            return !requestId.empty() && a.requestId == requestId;
        });
        if (it == apps.end()) {
            qInfo() << "[SDK]" << call << "no pending application with that request id: nothing answered";
            return;
        }
        // Copied before the erase, which invalidates the iterator; the code and the id are still
        // needed for the record.
        const SimMeeting::Application app = *it;
        apps.erase(it);
        SimMember* applicant = s.meeting.findByUserId(app.userId);
        // The application is already off the list at this point, so one from an attendee who has
        // left is used up without a broadcast.
        if (!applicant)
            return;
        // An agreed application with the code that RequestpermissionSpeech files opens the
        // applicant's microphone. This precedes the copy into the record's target, so the
        // broadcast shows the new microphone state. Other codes change no device here.
        if (agree && app.code == "040400")
            applicant->customer.mic_open = 1;
        auto* rec = new stMsgContent;
        rec->customer = localCustomer(s);
        rec->target = applicant->customer;
        // Agreement and refusal go out under the same message id; this flag is what tells them
        // apart.
        rec->flag = agree;
        rec->apply_code = app.code;
        rec->request_id = app.requestId;
        service().postRecord(WM_PRIVILEGE_BROADCAST, rec);
    });
}

} // namespace

// Takes effect before the call returns, with no right check, range check or broadcast. The rights
// tested by later requests follow the new role at once. Without a local member the call is
// journalled and changes nothing.
void CZelSignalHelper::SetSelfRole(int role)
{
    journalOnly(QStringLiteral("CZelSignalHelper::SetSelfRole"), {role});
    service().withState([role](SimState& s) {
        if (SimMember* self = s.meeting.local())
            self->customer.role = role;
    });
}

// Works like SetSelfRole on the identity field. No right check in this file reads the identity, so
// setting it grants nothing here.
void CZelSignalHelper::SetSelfIdentity(int identity)
{
    journalOnly(QStringLiteral("CZelSignalHelper::SetSelfIdentity"), {identity});
    service().withState([identity](SimState& s) {
        if (SimMember* self = s.meeting.local())
            self->customer.identity = identity;
    });
}

int CZelSignalHelper::GetSelfRole() const
{
    return service().withState([](SimState& s) { return localRole(s); });
}

// Gives 0 when there is no local member, as GetSelfRole does.
int CZelSignalHelper::GetSelfIdentity() const
{
    return service().withState([](SimState& s) {
        const SimMember* self = s.meeting.local();
        return self ? self->customer.identity : 0;
    });
}

void CZelSignalHelper::UpdateCameraStatus(bool open)
{
    // Journalled and nothing more: the local member's camera_open keeps its value.
    journalOnly(QStringLiteral("CZelSignalHelper::UpdateCameraStatus"), {open});
}

bool CZelSignalHelper::AssignmentHost(const CCustomerInfo& who)
{
    // The bound of 1 leaves this to the host; an administrator, role 2, is refused. The job posts
    // the broadcast and does not change the attendee's role in the state.
    return hostRequest("CZelSignalHelper::AssignmentHost", who, 1, WM_SET_HOST);
}

bool CZelSignalHelper::AssignmentAdmin(const CCustomerInfo& who)
{
    return hostRequest("CZelSignalHelper::AssignmentAdmin", who, 1, WM_SET_ADMIN);
}

bool CZelSignalHelper::NameGuest(const CCustomerInfo& who)
{
    // Unlike the two assignments above, an administrator may do this as well, since the bound is
    // 2.
    return hostRequest("CZelSignalHelper::NameGuest", who, 2, WM_SET_GUEST);
}

bool CZelSignalHelper::RemoveGuest(const CCustomerInfo& who)
{
    return hostRequest("CZelSignalHelper::RemoveGuest", who, 2, WM_REMOVE_GUEST);
}

bool CZelSignalHelper::Kickout(const CCustomerInfo& who)
{
    // Only a role above the attendee's removes it.
    const bool allowed = service().withState([&who](SimState& s) {
        const int mine = localRole(s);
        const SimMember* target = s.meeting.find(who);
        // A smaller number is the higher rank, so the comparison is strict: role 2 may remove role
        // 3, but not another 2 or the host. A target with role 0 fails it as well, and one outside
        // the meeting is not found.
        return mine >= 1 && mine <= 2 && target && !target->local && mine < target->customer.role;
    });
    if (!allowed) {
        // Returning here keeps a refusal to one journal entry. An allowed call is journalled
        // further down, by hostRequest.
        journalOnly(QStringLiteral("CZelSignalHelper::Kickout"), customerArgs(who));
        qInfo() << "[SDK]CZelSignalHelper::Kickout without the right: refused";
        return false;
    }
    // hostRequest checks the local role again, against the plain bound of 2. The attendee stays in
    // the member list as far as this job goes; it posts the broadcast alone.
    return hostRequest("CZelSignalHelper::Kickout", who, 2, WM_KICKOUT_BROADCAST);
}

// Everybody looks at the attendee (2066) / no longer (2067); a request for
// somebody outside the meeting gets no answer.
bool CZelSignalHelper::SetFocusUserMeeting(const CCustomerInfo& who)
{
    // The reply is left to flowFocus, so no Broadcast is built here. True means that the request
    // was handed over, not that the focus has moved.
    return rightfulRequest("CZelSignalHelper::SetFocusUserMeeting", who, 2,
                           [who](SimState& s) { flowFocus(s, who, true); });
}

bool CZelSignalHelper::CloseFocusUserMeeting(const CCustomerInfo& who)
{
    return rightfulRequest("CZelSignalHelper::CloseFocusUserMeeting", who, 2,
                           [who](SimState& s) { flowFocus(s, who, false); });
}

CCustomerInfo CZelSignalHelper::GetFocusScreenInfo() const
{
    // Copies the focused attendee out under the lock. With no focus set, the result is a default
    // CCustomerInfo.
    return service().withState([](SimState& s) { return s.meeting.focus ? *s.meeting.focus : CCustomerInfo{}; });
}

bool CZelSignalHelper::IsMeetingLock() const
{
    // A lock flag left set while no meeting is active does not count.
    return service().withState([](SimState& s) { return s.meeting.active() && s.meeting.locked; });
}

// Uses the same bound as meetingRequest, so true here means that OpenAllMuteMeeting passes its
// right check.
bool CZelSignalHelper::CanMuteAll() const { return localHasRole(2); }

bool CZelSignalHelper::OpenAllMuteMeeting(bool allowCancel)
{
    // The message ids speak of microphones and the methods of the mute, so they read as opposites:
    // opening the mute closes all microphones. quietMode is 1 before the broadcast is posted.
    return meetingRequest("CZelSignalHelper::OpenAllMuteMeeting", {allowCancel}, WM_CLOSE_ALL_USER_MIC,
                          [](SimState& s) { s.meeting.quietMode = 1; });
}

bool CZelSignalHelper::CloseAllMuteMeeting()
{
    return meetingRequest("CZelSignalHelper::CloseAllMuteMeeting", {}, WM_OPEN_ALL_USER_MIC);
}

int CZelSignalHelper::OpenAudioMuteMeeting()
{
    return meetingRequestCode("CZelSignalHelper::OpenAudioMuteMeeting", WM_SINGAL_OPEN_MEETING_AUDIO_MUTE);
}

int CZelSignalHelper::CloseAudioMuteMeeting()
{
    return meetingRequestCode("CZelSignalHelper::CloseAudioMuteMeeting", WM_SINGAL_CLOSE_MEETING_AUDIO_MUTE);
}

void CZelSignalHelper::SetQuietModeIndex(int index)
{
    journalOnly(QStringLiteral("CZelSignalHelper::SetQuietModeIndex"), {index});
    // Stores the index as given, with no range check, right check or broadcast. OpenAllMuteMeeting
    // writes the same field, so the later of the two wins.
    service().withState([index](SimState& s) { s.meeting.quietMode = index; });
}

int CZelSignalHelper::GetQuietModeIndex() const
{
    return service().withState([](SimState& s) { return s.meeting.quietMode; });
}

int CZelSignalHelper::GetAllowSelfUnmute() const
{
    // The "or" binds tighter than the conditional, so this reads as (no meeting, or unmuting
    // allowed) ? 1 : 0. Outside a meeting the answer is therefore 1.
    return service().withState([](SimState& s) { return !s.meeting.active() || s.meeting.allowSelfUnmute ? 1 : 0; });
}

// Files the application and has it answered within one job. The answer comes from what
// ZelSim::setApplicationAnswer stored for speech; when nobody can be found to reply,
// flowApplicationAnswer posts nothing.
void CZelSignalHelper::RequestpermissionSpeech()
{
    submitCall(QStringLiteral("CZelSignalHelper::RequestpermissionSpeech"), {}, [](SimState& s) {
        if (const SimMember* self = s.meeting.local())
            s.meeting.applications.emplace_back(self->customer.device_id, "040400");
        flowApplicationAnswer(s, WM_SPEECH_IN_MEETING_ANSWER);
    });
}

void CZelSignalHelper::RequestpermissionRecord()
{
    submitCall(QStringLiteral("CZelSignalHelper::RequestpermissionRecord"), {}, [](SimState& s) {
        if (const SimMember* self = s.meeting.local())
            s.meeting.applications.emplace_back(self->customer.device_id, "040200");
        // This answer id makes flowApplicationAnswer choose recordAnswer; a different id would
        // fall back to speechAnswer.
        flowApplicationAnswer(s, WM_RECORD_IN_MEETING_ANSWER);
    });
}

// Agrees to a pending application. The id is the one applyFor stored; with requestSeq at 0,
// applyFor("u7", "040400") files "req-1", and ApplyCustPrivilege("req-1") removes it and opens
// u7's microphone.
bool CZelSignalHelper::ApplyCustPrivilege(const std::string& requestId)
{
    return answerApplication("CZelSignalHelper::ApplyCustPrivilege", requestId, true);
}

// A refusal also takes the application off the list, so the same id cannot be answered a second
// time.
bool CZelSignalHelper::RefuseCustPrivilege(const std::string& requestId)
{
    return answerApplication("CZelSignalHelper::RefuseCustPrivilege", requestId, false);
}

// Opens the local user's microphone in the state. The request id and the inviter serve the
// journal; the job does not match them against an earlier invitation, and no broadcast follows.
void CZelSignalHelper::AgreeOpenMic(const std::string& requestId, const CCustomerInfo& inviter)
{
    QVariantList args{QString::fromStdString(requestId)};
    args << customerArgs(inviter);
    submitCall(QStringLiteral("CZelSignalHelper::AgreeOpenMic"), args, [](SimState& s) {
        if (SimMember* self = s.meeting.local())
            self->customer.mic_open = 1;
    });
}

// Refusing leaves the state as it is, so there is no job to submit.
void CZelSignalHelper::RefuseOpenMic(const std::string& requestId, const CCustomerInfo& inviter)
{
    QVariantList args{QString::fromStdString(requestId)};
    args << customerArgs(inviter);
    journalOnly(QStringLiteral("CZelSignalHelper::RefuseOpenMic"), args);
}

void CZelSignalHelper::PutUpHand()
{
    submitCall(QStringLiteral("CZelSignalHelper::PutUpHand"), {}, [](SimState& s) {
        if (!s.meeting.active())
            return;
        // Two messages go out in this order: first the local user's own confirmation, which names
        // nobody, then the broadcast naming the local user to the room. No raised hand is kept in
        // the state.
        broadcast(WM_PUT_UP_HANDS_SELF).post();
        broadcast(WM_HANDS_UP_BROADCAST).from(localCustomer(s)).post();
    });
}

void CZelSignalHelper::LayDownHand()
{
    submitCall(QStringLiteral("CZelSignalHelper::LayDownHand"), {}, [](SimState& s) {
        if (!s.meeting.active())
            return;
        broadcast(WM_PUT_DOWN_HANDS_SELF).post();
        broadcast(WM_HANDS_DOWN_BROADCAST).from(localCustomer(s)).post();
    });
}

bool CZelSignalHelper::LayDownOtherHand(const CCustomerInfo& who)
{
    return hostRequest("CZelSignalHelper::LayDownOtherHand", who, 2, WM_PUT_DOWN_HANDS_BROADCAST);
}

namespace ZelSim {

// Checks first that both sides exist, so the caller gets an immediate false, then does the work in
// a job. True means that the job was handed to the service.
bool hostActsOnLocal(int id, bool flag)
{
    const bool ready = service().withState([](SimState& s) { return s.meeting.local() && simulatedHost(s); });
    if (!ready)
        return false;
    service().run([id, flag](SimState& s) {
        // Both members are looked up again, because the list may have changed since the check and
        // its pointers were not kept.
        SimMember* host = simulatedHost(s);
        SimMember* self = s.meeting.local();
        if (!host || !self)
            return;
        // An invitation needs a fresh request id, so its record is filled by hand. The flag
        // argument plays no part in this branch.
        if (id == WM_INVITE_SPEAK) {
            auto* rec = new stMsgContent;
            rec->customer = host->customer;
            rec->target = self->customer;
            rec->request_id = nextRequestId(s);
            service().postRecord(id, rec);
            return;
        }
        Broadcast b(id);
        b.from(host->customer).to(self->customer).flag(flag).post();
    });
    return true;
}

// Makes an attendee apply to the local user, who must be host or administrator, as
// answerApplication demands the same of whoever answers.
bool applyFor(const std::string& userId, const std::string& code)
{
    const bool ready = service().withState([&userId](SimState& s) {
        const SimMember* self = s.meeting.local();
        return self && self->isHostOrAdmin() && s.meeting.findByUserId(userId);
    });
    if (!ready)
        return false;
    service().run([userId, code](SimState& s) {
        SimMember* applicant = s.meeting.findByUserId(userId);
        if (!applicant)
            return;
        auto* rec = new stMsgContent;
        rec->customer = applicant->customer;
        rec->apply_code = code;
        rec->flag = true;
        rec->request_id = nextRequestId(s);
        // Stored before the record is posted, so an answer given while handling the message
        // already finds the id. The user id is kept as the key because answerApplication looks the
        // applicant up again.
        s.meeting.applications.emplace_back(userId, code, rec->request_id);
        service().postRecord(WM_PRIVILEGE_APPLY, rec);
    });
    return true;
}

// Posts the attendee's hand broadcast without storing a hand state, so raising twice posts twice.
// An attendee gone by the time the job runs gets no message.
bool raiseHand(const std::string& userId, bool up)
{
    const bool ready = service().withState([&userId](SimState& s) { return s.meeting.findByUserId(userId) != nullptr; });
    if (!ready)
        return false;
    service().run([userId, up](SimState& s) {
        if (SimMember* m = s.meeting.findByUserId(userId))
            ZelSimInternal::broadcast(up ? WM_HANDS_UP_BROADCAST : WM_HANDS_DOWN_BROADCAST).from(m->customer).post();
    });
    return true;
}

bool answerHostRequest(const std::string& userId, int id, int result)
{
    // Limits the call to the three answers an attendee can give; another id is turned away before
    // the state is read.
    if (id != WM_INVITE_SPEAK_APPLY && id != WM_OPEN_MIC_APPLY && id != WM_OPEN_OTHER_CAMERA_APPLY)
        return false;
    const bool ready = service().withState([&userId](SimState& s) { return s.meeting.findByUserId(userId) != nullptr; });
    if (!ready)
        return false;
    service().run([userId, id, result](SimState& s) {
        SimMember* m = s.meeting.findByUserId(userId);
        if (!m)
            return;
        // Result 0 is acceptance. The two microphone answers share the first branch and the camera
        // has its own; a non-zero result leaves both devices as they were but is still broadcast.
        if (result == 0 && id != WM_OPEN_OTHER_CAMERA_APPLY)
            m->customer.mic_open = 1;
        else if (result == 0)
            m->customer.camera_open = 1;
        // The result travels as the message's lParam: 0 for acceptance, and for example 1 arrives
        // as 1.
        ZelSimInternal::broadcast(id).from(m->customer).lParam(static_cast<uintptr_t>(result)).post();
    });
    return true;
}

bool answerCameraApplication(bool agreed)
{
    const bool ready = service().withState([](SimState& s) { return s.meeting.local() && simulatedHost(s); });
    if (!ready)
        return false;
    service().run([agreed](SimState& s) {
        SimMember* host = simulatedHost(s);
        SimMember* self = s.meeting.local();
        if (!host || !self)
            return;
        // The request is settled by either answer, so the mark goes in both cases. The camera
        // itself is not switched here; the message id alone carries the decision.
        self->cameraRequested = false;
        ZelSimInternal::broadcast(agreed ? WM_APPLY_OPEN_LOCAL_CAMERA : WM_APPLY_CLOSE_LOCAL_CAMERA)
            .from(host->customer)
            .to(self->customer)
            .post();
    });
    return true;
}

int quietModeIndex()
{
    return service().withState([](SimState& s) { return s.meeting.quietMode; });
}

} // namespace ZelSim
