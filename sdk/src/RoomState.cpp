// Meeting state: chat lines, the meeting's password set or removed by a
// simulated host, the meeting ended by an operator or its initiator, the
// breakout rights and data, and the simulated host's answers to the local
// user's applications to speak and to record.
#include "ZelSignalHelper.h"

#include "ZelMeetingMsg.h"
#include "ZelMeetingState.h"
#include "ZelMeetingTypes.h"
#include "ZelSim.h"
#include "sim/Broadcast.h"
#include "sim/FlowsState.h"
#include "sim/SimCore.h"
#include "sim/SimState.h"

#include <QDebug>

#include <memory>
#include <optional>

using namespace ZelSimInternal;

namespace {

// The chat line of 2190: the handling receiver deletes it.
const PayloadKind<MeetingChatRecord> kChatRecord{"chatRecord", Owner::Receiver};

// The first remote host, else administrator.
SimMember* firstHost(SimState& s)
{
    for (int role : {1, 2})
        for (SimMember& m : s.meeting.members)
            if (!m.local && m.customer.role == role)
                return &m;
    return nullptr;
}

// The operator of a broadcast: "" the simulated host; a user who is no member
// keeps the scenario's record for that user (one the room cannot place).
std::optional<CCustomerInfo> operatorOf(SimState& s, const std::string& userId)
{
    if (!userId.empty())
        return customerOf(s, userId);
    if (SimMember* host = firstHost(s))
        return CCustomerInfo(host->customer);
    return std::nullopt;
}

bool isBreakoutId(int id) { return id >= int(WM_DISCUSS_GROUPS_SET_UP) && id <= int(WM_START_DISCUSS); }

} // namespace

bool CZelSignalHelper::IsMeetingHasPwd() const
{
    return service().withState([](SimState& s) { return s.meeting.active() && s.meeting.hadPassword; });
}

namespace ZelSimInternal {

void flowApplicationAnswer(SimState& s, int answerId)
{
    SimMember* self = s.meeting.local();
    if (!self)
        return;
    const SimMeeting::ApplicationAnswer& answer =
        answerId == WM_RECORD_IN_MEETING_ANSWER ? s.meeting.recordAnswer : s.meeting.speechAnswer;
    const std::optional<CCustomerInfo> replier = operatorOf(s, answer.replier.value_or(std::string()));
    if (!replier) {
        qInfo() << "[SDK]application" << answerId << ": no host to answer";
        return;
    }
    const CCustomerInfo target = self->customer;
    broadcast(answerId).from(*replier).to(target).flag(answer.agree).lParam(answer.agree ? 0 : 1).post();
}

} // namespace ZelSimInternal

namespace ZelSim {

bool postChatMessage(const std::optional<ChatLine>& line)
{
    if (!service().withState([](SimState& s) { return s.meeting.active(); }))
        return false;
    if (!line) {
        service().run([](SimState&) { service().post(WM_CHAT_MESSAGE, 0, 0); });
        return true;
    }
    auto record = std::make_unique<MeetingChatRecord>();
    record->qstrMessage = line->message;
    record->qstrSender = line->sender;
    record->qstrReceiver = line->receiver;
    record->iKind = line->kind;
    // Adopted at once: a reset before the post still frees it.
    const uintptr_t w = core().payloads.adopt(kChatRecord, std::move(record));
    service().run([w](SimState&) { service().postAdopted(WM_CHAT_MESSAGE, w, 0); });
    return true;
}

namespace {

bool passwordMessage(const std::string& userId, int id, const std::string& pwd)
{
    const bool ready = service().withState(
        [&userId](SimState& s) { return s.meeting.active() && operatorOf(s, userId).has_value(); });
    if (!ready)
        return false;
    service().run([userId, id, pwd](SimState& s) {
        const std::optional<CCustomerInfo> by = operatorOf(s, userId);
        if (!by)
            return;
        Broadcast b(id);
        b.from(*by);
        if (id == WM_SINGAL_MODIFY_MEETING_PWD)
            b.text(pwd);
        b.post();
    });
    return true;
}

} // namespace

bool changePasswordBy(const std::string& userId, const std::string& pwd)
{
    return passwordMessage(userId, WM_SINGAL_MODIFY_MEETING_PWD, pwd);
}

bool removePasswordBy(const std::string& userId)
{
    return passwordMessage(userId, WM_SINGAL_DELETE_MEETING_PWD, std::string());
}

bool endMeetingBy(const std::string& userId)
{
    const bool ready = service().withState(
        [&userId](SimState& s) { return s.meeting.active() && operatorOf(s, userId).has_value(); });
    if (!ready)
        return false;
    service().run([userId](SimState& s) {
        if (const std::optional<CCustomerInfo> by = operatorOf(s, userId))
            ZelSimInternal::broadcast(WM_OVER_MEETING_BROADCAST).from(*by).post();
    });
    return true;
}

bool ownerForceClose(int reason)
{
    if (!service().withState([](SimState& s) { return s.meeting.active(); }))
        return false;
    service().run([reason](SimState&) {
        service().post(WM_SINGAL_OWNER_FORCE_CLOSE, static_cast<uintptr_t>(reason), 0);
    });
    return true;
}

bool postBreakout(int id, const std::string& json)
{
    if (!isBreakoutId(id))
        return false;
    if (id == WM_DISCUSS_GROUPS_SET_UP) {
        post(id, 0, 0);
        return true;
    }
    auto* record = new stMsgContent;
    record->content = json;
    record->json = json;
    postRecord(id, record);
    return true;
}

bool setApplicationAnswer(Application which, bool agree, const std::optional<std::string>& replier)
{
    return service().withState([which, agree, &replier](SimState& s) {
        if (!s.meeting.active())
            return false;
        SimMeeting::ApplicationAnswer& answer =
            which == Application::Record ? s.meeting.recordAnswer : s.meeting.speechAnswer;
        answer.agree = agree;
        answer.replier = replier;
        return true;
    });
}

} // namespace ZelSim
