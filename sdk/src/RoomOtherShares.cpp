// Others' shares as the room sees them: the order of an attendee's share
// reports, a sharer who leaves first, the whiteboard and annotation room
// codes and kit, the right to annotate and the sharer's annotation rights,
// pausing the shown share and the windows kept out of screen capture.
#include "PlatformOperateMac.h"
#include "SDKSignal.h"
#include "ZelMeetingMsg.h"
#include "ZelSignalHelper.h"
#include "ZelSim.h"
#include "sim/Broadcast.h"
#include "sim/CaptureExclusion.h"
#include "sim/Calls.h"
#include "sim/RoomMedia.h"
#include "sim/SimCore.h"
#include "sim/SimState.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>

#include <cstring>
#include <map>
#include <memory>
#include <optional>

using namespace ZelSimInternal;

namespace {

// The user id of 2185: an array the receiver frees with delete[].
const PayloadKind<char[]> kShareStreamUserId{"userIdText", Owner::Receiver};

void postShareStream(const std::string& userId, bool available)
{
    // One byte more than the id holds the terminating zero: "u2" takes three bytes, and an empty
    // id still gives a valid empty string.
    auto text = std::make_unique<char[]>(userId.size() + 1);
    std::memcpy(text.get(), userId.c_str(), userId.size() + 1);
    // The move hands the array over with the message, so text must not be used after this call.
    // The last argument is 1 when the stream appears and 0 when it goes.
    service().postOwned(WM_USER_SHARE_AVAILABLE, kShareStreamUserId, std::move(text), available ? 1 : 0);
}

// Every kind other than 1 and 2 falls through to the whiteboard, so the range has to be checked
// before, as startAttendeeShare does. closeIdOf and holderOf map the kinds the same way and must
// stay in step.
int openIdOf(int kind)
{
    return kind == 1 ? WM_OPEN_SHARE_SCREEN_BROADCAST
                     : kind == 2 ? WM_OPEN_SHARE_WINDOW_BROADCAST : WM_OPEN_SHARE_BOARD_BROADCAST;
}

int closeIdOf(int kind)
{
    return kind == 1 ? WM_CLOSE_SHARE_SCREEN_BROADCAST
                     : kind == 2 ? WM_CLOSE_SHARE_WINDOW_BROADCAST : WM_CLOSE_SHARE_BOARD_BROADCAST;
}

// The signalling's holder of a share kind, a plain member the client reads on
// the main thread: written on the caller's thread.
CCustomerInfo& holderOf(int kind)
{
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    // A reference to the helper's own member, so assigning to the result changes what the client
    // reads.
    return kind == 1 ? signal->m_stShareScreenCustomer
                     : kind == 2 ? signal->m_stShareWindowCustomer : signal->m_stShareBoardCustomer;
}

// Boards and annotations draw on one counter, raised before use. In meeting "77" with the counter
// at 0, a board gets "board-77-1" and the next annotation room "comment-77-2". Call it with the
// state held, since it writes to the meeting.
std::string newRoomCode(SimMeeting& m, const char* what)
{
    return std::string(what) + "-" + m.meetingId + "-" + std::to_string(++m.roomCodeSeq);
}

// Service thread: the end of a member's share, in the order asked for.
void postShareEnd(const CCustomerInfo& who, int kind, ZelSim::ShareReports order)
{
    const std::string userId = memberUserId(who);
    // A whiteboard (kind 3) has no stream report, so its end is the broadcast alone. The two order
    // tests exclude each other, so a screen or window share reports its stream's end at most once.
    if (kind != 3 && order == ZelSim::ShareReports::StreamFirst)
        postShareStream(userId, false);
    broadcast(closeIdOf(kind)).from(who).post();
    if (kind != 3 && order == ZelSim::ShareReports::BroadcastFirst)
        postShareStream(userId, false);
}

// Windows GetCGWndIDByQWidgetPtr took out of screen capture: for good (the
// screenshot ban) and for a while (a whiteboard saving a picture). Main thread.
struct CaptureExclusion {
    // Turns null by itself when the window is deleted, which is how an entry left in the map is
    // recognised as stale.
    QPointer<const QWidget> window;
    bool banned = false;
    // Kept apart from the ban, so that the end of a save does not lift a ban still in force.
    bool saving = false;
};
std::map<const QWidget*, CaptureExclusion>& exclusions()
{
    // Keyed by bare address. The key of a deleted window stays until a reset or until a new window
    // takes that address, so check the entry's QPointer before trusting its flags.
    static std::map<const QWidget*, CaptureExclusion> map;
    return map;
}
bool s_exclusionResetHooked = false;

void hookExclusionReset()
{
    if (s_exclusionResetHooked)
        return;
    s_exclusionResetHooked = true;
    // A reset runs its hooks once: the next exclusion hooks again.
    onReset([] {
        exclusions().clear();
        s_exclusionResetHooked = false;
    });
}

} // namespace

namespace ZelSimInternal {

void recordCaptureExclusion(QWidget* w, bool bExclude, bool bForGood)
{
    if (!w)
        return;
    hookExclusionReset();
    // Exclusion counts per top-level window: naming a child widget marks the window it sits in,
    // and isExcludedFromCapture resolves its argument the same way.
    const QWidget* window = w->window();
    // The lookup creates a missing entry with a null pointer, so unknown and deleted windows both
    // take the branch below and start with clean flags.
    CaptureExclusion& entry = exclusions()[window];
    if (entry.window.isNull()) {
        // A window never named, or a new one at a deleted one's address.
        entry = CaptureExclusion{};
        entry.window = window;
    }
    (bForGood ? entry.banned : entry.saving) = bExclude;
}

} // namespace ZelSimInternal

// Returns a copy taken with the state held. startAttendeeShare fills the code in when a whiteboard
// starts without one, and setRoomCodes replaces it.
std::string CZelSignalHelper::GetBoardRoomCode() const
{
    return service().withState([](SimState& s) { return s.meeting.boardRoomCode; });
}

std::string CZelSignalHelper::GetCommentRoomCode() const
{
    return service().withState([](SimState& s) { return s.meeting.commentRoomCode; });
}

bool CZelSignalHelper::IsBoardSDKLumo() const
{
    return service().withState([](SimState& s) { return s.meeting.boardKitOwn; });
}

bool CZelSignalHelper::IsLumoIM() const
{
    return service().withState([](SimState& s) { return s.meeting.boardKitSecondGeneration; });
}

// The return value tells no more than that the request was submitted: 0 is also returned when
// annotation is then refused. The outcome arrives as signals, either sigCommentNoRight or the
// start signal followed by the room.
int CZelSignalHelper::RequestpermissionComments()
{
    const Switch sw = journalAndCheck(QStringLiteral("CZelSignalHelper::RequestpermissionComments"));
    if (failed(sw))
        return *sw.result;
    SDKSignal* target = SDKSignal::Get();
    service().submit(sw, [target](SimState& s) {
        SimMeeting& m = s.meeting;
        const SimMember* sharer = nullptr;
        // The loop runs to the end, so the last screen or window sharer in the list counts.
        // Whiteboards are passed over: with nothing but a whiteboard shared, the request is
        // refused as if nobody shared.
        for (const SimMember& member : m.members)
            if (member.share == 1 || member.share == 2)
                sharer = &member;
        // The sharer lets everybody annotate, or annotates its own share.
        if (!sharer || (!sharer->local && m.commentEditControl != 2)) {
            qInfo() << "[SDK]RequestpermissionComments:" << (sharer ? "the sharer allows no annotation" : "nobody shares");
            service().callClient([target] { emitCounted(target, [target] { emit target->sigCommentNoRight(); }); });
            return;
        }
        // An existing code is kept, so repeated requests lead to the same annotation room.
        if (m.commentRoomCode.empty())
            m.commentRoomCode = newRoomCode(m, "comment");
        QJsonObject room;
        room.insert(QStringLiteral("room_code"), QString::fromStdString(m.commentRoomCode));
        const QString json = QString::fromUtf8(QJsonDocument(room).toJson(QJsonDocument::Compact));
        // Both signals go out from one client call, which keeps the start ahead of the room. The
        // JSON is captured by value because the meeting state is not at hand there.
        service().callClient([target, json] {
            emitCounted(target, [target] { emit target->sigCommentsStartComents(); });
            emitCounted(target, [target, json] { emit target->sigCommentsCreateRoom(json); });
        });
    });
    return 0;
}

// Stores the annotation rights and reports them back to the client as JSON. The meeting is looked
// at later, in the submitted step, so 0 is returned outside a meeting too.
int CZelSignalHelper::ModifyCommentPrivilege(int editControl, int editorName, int boardEdit)
{
    const Switch sw = journalAndCheck(QStringLiteral("CZelSignalHelper::ModifyCommentPrivilege"),
                                      {editControl, editorName, boardEdit});
    if (failed(sw))
        return *sw.result;
    SDKSignal* target = SDKSignal::Get();
    service().submit(sw, [target, editControl, editorName, boardEdit](SimState& s) {
        SimMeeting& m = s.meeting;
        const SimMember* self = m.local();
        if (!self) {
            qWarning() << "[SDK]ModifyCommentPrivilege outside a meeting: nothing sent";
            return;
        }
        // RequestpermissionComments reads this value: with 2 stored, a remote sharer's share may
        // be annotated, with any other value the request is refused.
        m.commentEditControl = editControl;
        m.commentEditorName = editorName;
        m.commentBoardEdit = boardEdit;
        // A call with (2, 1, 0) gives
        // {"current_edit_control":2,"editor_name":1,"en_board_edit":0}.
        QJsonObject rights;
        rights.insert(QStringLiteral("current_edit_control"), editControl);
        rights.insert(QStringLiteral("editor_name"), editorName);
        rights.insert(QStringLiteral("en_board_edit"), boardEdit);
        const QString json = QString::fromUtf8(QJsonDocument(rights).toJson(QJsonDocument::Compact));
        // The rights are sent under the local member's own user id.
        const QString sharer = QString::fromStdString(memberUserId(self->customer));
        service().callClient([target, json, sharer] {
            emitCounted(target, [target, json, sharer] { emit target->sigUpdateCommentRights4Windows(json, sharer); });
        });
    });
    return 0;
}

namespace ZelSim {

// Returns false, with nothing posted, for a kind outside 1 to 3, outside a meeting, for an unknown
// user id and for the local user. Otherwise the holder is set first and the reports follow from
// the service.
bool startAttendeeShare(const std::string& userId, int kind, ShareReports order)
{
    if (kind < 1 || kind > 3)
        return false;
    // A screen or window share takes over the one running: the service says
    // whose (lParam 1 another member's, 2 the local user's).
    uintptr_t switched = 0;
    const std::optional<CCustomerInfo> sharer = service().withState([&](SimState& s) -> std::optional<CCustomerInfo> {
        SimMember* m = s.meeting.active() ? s.meeting.findByUserId(userId) : nullptr;
        if (!m || m->local)
            return std::nullopt;
        if (kind == 3 && s.meeting.boardRoomCode.empty())
            s.meeting.boardRoomCode = newRoomCode(s.meeting, "board");
        // If "u2" shares a window and "u3" starts a screen share, switched becomes 1; if the local
        // user was sharing, it becomes 2. The member's own earlier share is skipped, so going from
        // screen to window oneself leaves 0, and so does a whiteboard.
        if (kind != 3)
            for (const SimMember& other : s.meeting.members)
                if (&other != m && (other.share == 1 || other.share == 2))
                    switched = other.local ? 2 : 1;
        // Copied while the state is held, because m points into the meeting's member list and must
        // not be used outside this block.
        return CCustomerInfo(m->customer);
    });
    if (!sharer)
        return false;
    // Set before the reports are queued, so a client reacting to the broadcast already finds the
    // new holder.
    holderOf(kind) = *sharer;
    const CCustomerInfo who = *sharer;
    // Everything the reports need is captured by value, as they may run after this function has
    // returned.
    service().run([who, kind, userId, order, switched](SimState&) {
        if (kind != 3 && order == ShareReports::StreamFirst)
            postShareStream(userId, true);
        ZelSimInternal::broadcast(openIdOf(kind)).from(who).lParam(switched).post();
        if (kind != 3 && order == ShareReports::BroadcastFirst)
            postShareStream(userId, true);
    });
    return true;
}

// Ends a remote member's share of whatever kind it is. False means there was nothing to end: no
// meeting, no such member, the local user, or a member who shares nothing.
bool endAttendeeShare(const std::string& userId, ShareReports order)
{
    const std::optional<std::pair<CCustomerInfo, int>> sharer =
        service().withState([&](SimState& s) -> std::optional<std::pair<CCustomerInfo, int>> {
            SimMember* m = s.meeting.active() ? s.meeting.findByUserId(userId) : nullptr;
            if (!m || m->local || m->share == 0)
                return std::nullopt;
            // Saved before the field is cleared, since the kind still selects the holder to empty
            // and the close broadcast to send.
            const int share = m->share;
            m->share = 0;   // at once: a second end right after finds nothing to end
            return std::make_pair(CCustomerInfo(m->customer), share);
        });
    if (!sharer)
        return false;
    const int kind = sharer->second;
    holderOf(kind) = CCustomerInfo{};
    const CCustomerInfo who = sharer->first;
    service().run([who, kind, order](SimState&) {
        postShareEnd(who, kind, order);
    });
    return true;
}

// Reports a sharer's departure ahead of the end of the share, the reverse of a member who stops
// sharing and then goes. It has the same preconditions as endAttendeeShare.
bool leaveWhileSharing(const std::string& userId)
{
    const std::optional<std::pair<CCustomerInfo, int>> sharer =
        service().withState([&](SimState& s) -> std::optional<std::pair<CCustomerInfo, int>> {
            SimMember* m = s.meeting.active() ? s.meeting.findByUserId(userId) : nullptr;
            if (!m || m->local || m->share == 0)
                return std::nullopt;
            // The share is read but not cleared in this block, unlike in endAttendeeShare.
            return std::make_pair(CCustomerInfo(m->customer), m->share);
        });
    if (!sharer)
        return false;
    const int kind = sharer->second;
    holderOf(kind) = CCustomerInfo{};
    const CCustomerInfo who = sharer->first;
    service().run([who, kind](SimState&) {
        // For a screen sharer the client gets the departure, then the stream's end, then the close
        // broadcast; for a whiteboard, the departure and the close broadcast.
        ZelSimInternal::broadcast(WM_LEFT_MEETING_BROADCAST).to(who).post();
        postShareEnd(who, kind, ShareReports::StreamFirst);
    });
    return true;
}

// Replaces both codes together. An empty one counts as not set, so the next whiteboard start or
// granted annotation request makes a new code. Outside a meeting nothing changes and false is
// returned.
bool setRoomCodes(const std::string& board, const std::string& comment)
{
    return service().withState([&](SimState& s) {
        if (!s.meeting.active())
            return false;
        s.meeting.boardRoomCode = board;
        s.meeting.commentRoomCode = comment;
        return true;
    });
}

// Sets the two answers that IsBoardSDKLumo and IsLumoIM give, in that order. It needs an active
// meeting.
bool setBoardKit(bool own, bool secondGeneration)
{
    return service().withState([&](SimState& s) {
        if (!s.meeting.active())
            return false;
        s.meeting.boardKitOwn = own;
        s.meeting.boardKitSecondGeneration = secondGeneration;
        return true;
    });
}

void pauseShare(bool paused)
{
    // Written before the signal is emitted, so a slot that reads the state sees the new value.
    CZelSignalHelper::GetInstance()->m_iSharePauseState = paused ? 1 : 0;
    emitSignal([paused](SDKSignal* sdk) {
        if (paused)
            emit sdk->sigShareWndPause();
        else
            emit sdk->sigShareWndResume();
    });
}

bool isExcludedFromCapture(const QWidget* window)
{
    if (!window)
        return false;
    const auto it = exclusions().find(window->window());
    // A null pointer means the entry belonged to a deleted window whose address the asked-for
    // window now has, so its old flags must not count.
    if (it == exclusions().end() || it->second.window.isNull())
        return false;
    // Either reason is enough: a banned window stays excluded after a save has ended.
    return it->second.banned || it->second.saving;
}

} // namespace ZelSim
