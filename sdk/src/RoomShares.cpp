// Sharing in the room: the share requests and their answers, the share
// right, the focus, the share sources, and the controls that let a test or a
// scenario make an attendee share.
#include "ZelRTCHelper.h"
#include "ZelSignalHelper.h"
#include "ZelMeetingMsg.h"
#include "ZelSim.h"
#include "sim/Broadcast.h"
#include "sim/Calls.h"
#include "sim/FlowsShares.h"
#include "sim/RoomMedia.h"
#include "sim/SimState.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include <cstring>
#include <memory>

using namespace ZelSimInternal;

namespace {
// The capacity reported while nobody is logged in.
constexpr int kDefaultCapacity = 300;

} // namespace

// Returns -1 for a type outside 1 to 3, the scripted number when one is set, and 0 once the
// request is submitted. 0 does not mean that the share was granted; that is settled later in
// flowShareRequest.
int CZelSignalHelper::RequestShareSource(int shareType)
{
    const QString name = QStringLiteral("CZelSignalHelper::RequestShareSource");
    // A wrong type, such as 0 or 4, is journalled but does not reach the switch, so a scripted
    // result cannot replace the -1.
    if (shareType < 1 || shareType > 3) {
        journalOnly(name, {shareType});
        qWarning() << "[SDK]RequestShareSource: no such share type" << shareType;
        return -1;
    }
    const Switch sw = journalAndCheck(name, {shareType});
    if (failed(sw))
        return *sw.result;
    // Set before the job is submitted, so the sharer is in place by the time the request is
    // answered. Types 1 and 2 leave the field alone, and a scripted failure returns before
    // reaching it.
    if (shareType == 3) {
        // The board's sharer as the signalling reports it once granted; a
        // refusal leaves nobody sharing the board to close.
        m_stShareBoardCustomer = service().withState([](SimState& s) {
            const SimMember* self = s.meeting.local();
            return self ? CCustomerInfo(self->customer) : CCustomerInfo{};
        });
    }
    service().submit(sw, [shareType](SimState& s) { flowShareRequest(s, shareType); });
    return 0;
}

// As with RequestShareSource, 0 says that the application was submitted; the answer is left to
// flowShareApplication.
int CZelSignalHelper::RequestpermissionShare()
{
    const Switch sw = journalAndCheck(QStringLiteral("CZelSignalHelper::RequestpermissionShare"));
    if (failed(sw))
        return *sw.result;
    service().submit(sw, [](SimState& s) { flowShareApplication(s); });
    return 0;
}

void CZelSignalHelper::CloseShareBroad()
{
    submitCall(QStringLiteral("CZelSignalHelper::CloseShareBroad"), {}, [](SimState& s) { flowCloseLocalBoard(s); });
}

int CZelSignalHelper::GetRightCapacity() const
{
    // A scripted result is the capacity itself.
    const Switch sw = journalAndCheck(QStringLiteral("CZelSignalHelper::GetRightCapacity"));
    if (failed(sw))
        return *sw.result;
    // The login's capacity applies as soon as there is a login, whether or not a meeting is
    // active.
    return service().withState([](SimState& s) { return s.loggedIn ? s.loggedIn->capacity : kDefaultCapacity; });
}

namespace ZelSim {

// Setters of this kind need an active meeting, since the value belongs to it: otherwise they store
// nothing and return false. The change is direct, with no broadcast; setDesktopShareForbidden
// writes the same field and does announce it.
bool setShareDirectly(bool allowed)
{
    return service().withState([allowed](SimState& s) {
        if (!s.meeting.active())
            return false;
        s.meeting.allowDirectShare = allowed;
        return true;
    });
}

bool setShareApplicationAnswer(bool agree)
{
    return service().withState([agree](SimState& s) {
        if (!s.meeting.active())
            return false;
        s.meeting.shareApplicationAgree = agree;
        return true;
    });
}

// Replaces the whole list. An empty list is still a set list, which differs from the unset state
// that clearShareDisplays restores.
void setShareDisplays(const QList<ShareSource>& displays)
{
    // Converted before taking the lock, so the copying of the caller's list does not hold up the
    // state.
    const std::vector<ShareSource> list(displays.begin(), displays.end());
    service().withState([&list](SimState& s) { s.shareDisplays = list; });
}

void clearShareDisplays()
{
    service().withState([](SimState& s) { s.shareDisplays.reset(); });
}

void setShareWindows(const QList<ShareSource>& windows)
{
    const std::vector<ShareSource> list(windows.begin(), windows.end());
    service().withState([&list](SimState& s) { s.shareWindows = list; });
}

bool startAttendeeShare(const std::string& userId, int kind)
{
    // The third argument selects the overload that does the work, here with the broadcast reported
    // ahead of the stream. Without it the call would recurse endlessly.
    return startAttendeeShare(userId, kind, ShareReports::BroadcastFirst);
}

bool endAttendeeShare(const std::string& userId)
{
    // Ending defaults to the reverse order of starting: the stream is reported first.
    return endAttendeeShare(userId, ShareReports::StreamFirst);
}

bool setDesktopShareForbidden(const std::string& byUserId, bool forbidden)
{
    // Hands out a copy, because a member pointer must not outlive the lock. The explicit return
    // type is needed since the two returns have different types.
    const std::optional<CCustomerInfo> by = service().withState([&](SimState& s) -> std::optional<CCustomerInfo> {
        SimMember* m = s.meeting.active() ? s.meeting.findByUserId(byUserId) : nullptr;
        if (!m)
            return std::nullopt;
        return CCustomerInfo(m->customer);
    });
    if (!by)
        return false;
    const CCustomerInfo who = *by;
    service().run([who, forbidden](SimState& s) {
        // The right changes before the broadcast is posted. Forbidding sets allowDirectShare to
        // false and sends the CLOSE message; allowing does the reverse. The named attendee's role
        // is not examined.
        s.meeting.allowDirectShare = !forbidden;
        ZelSimInternal::broadcast(forbidden ? WM_SINGAL_CLOSE_MEETING_SCREEN_SHARE : WM_SINGAL_OPEN_MEETING_SCREEN_SHARE)
            .from(who)
            .post();
    });
    return true;
}

bool adminCloseLocalShare(const std::string& byUserId)
{
    const std::optional<std::pair<CCustomerInfo, int>> found =
        service().withState([&](SimState& s) -> std::optional<std::pair<CCustomerInfo, int>> {
            SimMember* by = s.meeting.active() ? s.meeting.findByUserId(byUserId) : nullptr;
            SimMember* self = s.meeting.local();
            // Just shares of kind 1 or 2 can be closed this way. With share at 0 or 3 the call
            // returns false and nothing is sent.
            if (!by || !self || (self->share != 1 && self->share != 2))
                return std::nullopt;
            return std::make_pair(CCustomerInfo(by->customer), self->share);
        });
    if (!found)
        return false;
    const CCustomerInfo who = found->first;
    // The kind is kept from the check because the job sets share to 0 before choosing the message.
    // Read afterwards, it would pick the window message even for a screen share of kind 1.
    const int kind = found->second;
    service().run([who, kind](SimState& s) {
        SimMember* self = s.meeting.local();
        if (!self)
            return;
        // Cleared ahead of the post, so a handler of the message finds the local user no longer
        // sharing.
        self->share = 0;
        ZelSimInternal::broadcast(kind == 1 ? WM_ADMIN_CLOSE_MY_SHARESCREEN : WM_ADMIN_CLOSE_MY_SHAREWINDOW)
            .from(who)
            .to(self->customer)
            .post();
    });
    return true;
}

} // namespace ZelSim
