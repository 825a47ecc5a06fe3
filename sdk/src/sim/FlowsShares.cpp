/*
 * Decides what the local member may share and posts the outcome as messages. The functions find
 * the members they need in s.meeting and give up early, with a refusal, a log line or nothing,
 * when one is missing. A member's share field links them: 0 is no share, 1 a screen, 2 a window, 3
 * a whiteboard. flowShareApplication stores the host's answer in shareGranted, which a later
 * flowShareRequest reads as one of the grounds for a grant.
 */
#include "FlowsShares.h"

#include "Broadcast.h"
#include "SimCore.h"
#include "ZelMeetingMsg.h"

#include <QDebug>

#include <algorithm>

namespace ZelSimInternal {

namespace {
// The application code of a breakout member's help request.
const char kHelpApplyCode[] = "050101";

struct ShareAnswer {
    int granted;
    int refused;
};

// Types other than 1 and 2 get the whiteboard's pair of messages, in line with flowShareRequest,
// which stores them as share 3.
ShareAnswer answersFor(int shareType)
{
    switch (shareType) {
    case 1: return {WM_SHARE_SCREEN_APPLY, WM_SHARE_SCREEN_REFUSE};
    case 2: return {WM_SHARE_WINDOW_APPLY, WM_SHARE_WINDOW_REFUSE};
    default: return {WM_SHARE_BOARD_APPLY, WM_SHARE_BOARD_REFUSE};
    }
}

SimMember* otherSharer(SimState& s)
{
    for (SimMember& m : s.meeting.members)
        if (!m.local && m.share != 0)
            return &m;
    return nullptr;
}

// Goes through the whole list for role 1 before trying role 2, so a member with role 1 answers
// even when one with role 2 stands earlier in the list.
SimMember* answeringHost(SimState& s)
{
    for (int role : {1, 2})
        for (SimMember& m : s.meeting.members)
            if (!m.local && m.customer.role == role)
                return &m;
    return nullptr;
}

// Share 0 would also give 2118, so callers must pass the share of somebody who is sharing.
int closeIdOf(int share) { return share == 1 ? 2119 : share == 2 ? 2120 : 2118; }
} // namespace

void flowShareRequest(SimState& s, int shareType)
{
    const ShareAnswer answer = answersFor(shareType);
    SimMember* self = s.meeting.local();
    if (!self) {
        qWarning() << "[SDK]share request outside a meeting: refused";
        service().post(answer.refused, 0, 0);
        return;
    }
    // The room's rules: hosts and administrators, a meeting that lets anybody
    // share, a granted application or a breakout group; only a host or an
    // administrator takes over another member's share.
    const bool allowed = self->isHostOrAdmin() || s.meeting.allowDirectShare || self->shareGranted
        || !self->group.empty();
    SimMember* other = otherSharer(s);
    // A right to share is not a right to take over: a member with shareGranted is granted in a
    // free room but refused while another member shares.
    if (!allowed || (other && !self->isHostOrAdmin())) {
        service().post(answer.refused, 0, 0);
        return;
    }
    // The other member's share is announced as closed before the grant is posted, so the takeover
    // reads as an end followed by a start.
    if (other)
        broadcast(closeIdOf(other->share)).from(other->customer).post();
    // Keep this lookup after the broadcast: self points into the member list, and an earlier
    // pointer would dangle if posting ever changed that list.
    self = s.meeting.local();
    self->share = shareType == 1 || shareType == 2 ? shareType : 3;
    // A granted board has its room for the whiteboard kit (whiteboard area).
    if (shareType == 3 && s.meeting.boardRoomCode.empty())
        s.meeting.boardRoomCode = "board-" + s.meeting.meetingId + "-" + std::to_string(++s.meeting.roomCodeSeq);
    service().post(answer.granted, 0, 0);
    if (answer.granted == WM_SHARE_BOARD_APPLY)
        broadcast(WM_OPEN_SHARE_BOARD_BROADCAST).from(self->customer).post();
}

bool flowShareCodeGrant(SimState& s)
{
    // The terminal's presence alone decides here; role, shareGranted and allowDirectShare are not
    // consulted.
    const bool terminal = std::any_of(s.meeting.members.begin(), s.meeting.members.end(),
                                      [](const SimMember& m) { return m.isTerminal(); });
    SimMember* self = s.meeting.local();
    if (!terminal || !self)
        return false;
    self->share = 1;
    service().post(WM_SHARE_SCREEN_APPLY, 0, 0);
    return true;
}

void flowShareApplication(SimState& s)
{
    SimMember* self = s.meeting.local();
    SimMember* host = answeringHost(s);
    if (!self || !host) {
        qInfo() << "[SDK]RequestpermissionShare: no host to answer";
        return;
    }
    const bool agree = s.meeting.shareApplicationAgree;
    // Each answer overwrites the last one, so a refusal also withdraws a right granted earlier.
    self->shareGranted = agree;
    broadcast(WM_APPLY_SHARE_ANSWER).from(host->customer).to(self->customer).flag(agree).lParam(agree ? 1 : 0).post();
}

void flowHelpApplied(SimState& s)
{
    SimMember* self = s.meeting.local();
    if (!self)
        return;
    // Not freed here: the record travels with the message as a pointer and has to outlive this
    // function.
    auto* rec = new stMsgContent;
    rec->customer = self->customer;
    rec->apply_code = kHelpApplyCode;
    service().postRecord(WM_PRIVILEGE_APPLY, rec);
}

void flowFocus(SimState& s, const CCustomerInfo& who, bool on)
{
    SimMember* self = s.meeting.local();
    SimMember* target = s.meeting.find(who);
    if (!self || !target) {
        qWarning() << "[SDK]focus request for somebody outside the meeting: no answer";
        return;
    }
    // The local member is the sender and the member to look at is the addressee, whichever way the
    // focus is switched.
    broadcast(on ? WM_SET_ALL_LOOK_BROADCAST : WM_CLOSE_ALL_LOOK_BROADCAST)
        .from(self->customer)
        .to(target->customer)
        .post();
}

void flowCloseLocalBoard(SimState& s)
{
    SimMember* self = s.meeting.local();
    // A running screen or window share is left alone; only share 3 leads to the closing broadcast.
    if (!self || self->share != 3)
        return;
    broadcast(2118).from(self->customer).post();
}

} // namespace ZelSimInternal
