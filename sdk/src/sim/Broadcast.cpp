/*
 * Turns room messages into changes of the live meeting and into posts to the receiver. A Broadcast
 * collects optional fields; post() first applies the id's meaning to the state, then posts either
 * a filled record or the two plain words, and last the stream availability that follows from the
 * change. Scripted and injected messages enter through postMessage(), which refuses a number where
 * a record belongs and turns user ids into customer records. Both id tables below decide what such
 * a message may carry.
 */
#include "Broadcast.h"

#include "Flows.h"
#include "RoomMedia.h"
#include "SimCore.h"
#include "ZelMeetingMsg.h"

#include <QDebug>

#include <algorithm>

namespace ZelSimInternal {

namespace {
// Ids of the room's broadcasts that change the meeting (not all named in the
// library's header yet).
enum : int {
    kJoined = 2060, kLeft = 2061, kNickname = 2065, kAllLook = 2066, kAllLookOff = 2067, kSetAdmin = 2068,
    kSetHost = 2069, kKickout = 2070, kCamera = 2071, kMic = 2072, kPassword = 2089, kSelfUnmuteOff = 2094,
    kSelfUnmuteOn = 2095, kForceMic = 2108, kForceCamera = 2109, kBoardOpen = 2117, kBoardClose = 2118,
    kScreenClose = 2119, kWindowClose = 2120, kScreenOpen = 2121, kWindowOpen = 2122, kAdminCloseScreen = 2123,
    kAdminCloseWindow = 2124, kSetGuest = 2134, kRemoveGuest = 2135, kAllMicOpen = 2140, kAllMicClose = 2141,
    kOwnHandDown = 2142, kOwnHandUp = 2143, kHandPutDown = 2144, kHandDown = 2145, kHandUp = 2146, kTheme = 2155,
    kPasswordRemoved = 2102,
};
} // namespace

Broadcast& Broadcast::from(const CCustomerInfo& who)
{
    m_from = who;
    // Setting any record field switches post() from plain words to a record, and the value given
    // to wParam() is then not sent.
    m_record = true;
    return *this;
}

Broadcast& Broadcast::to(const CCustomerInfo& who)
{
    m_to = who;
    m_record = true;
    return *this;
}

Broadcast& Broadcast::member(const FullCustomerInfo& who)
{
    m_member = who;
    m_record = true;
    return *this;
}

Broadcast& Broadcast::flag(bool on)
{
    // The flag counts as a record field even when false, so flag(false) posts a record while
    // leaving it out may not.
    m_flag = on;
    m_record = true;
    return *this;
}

Broadcast& Broadcast::text(const std::string& s)
{
    m_text = s;
    m_record = true;
    return *this;
}

Broadcast& Broadcast::meetingId(const std::string& id)
{
    m_meetingId = id;
    m_record = true;
    return *this;
}

// Runs with the state held by post(). It is const but still fills the mutable m_availability,
// which post() reads afterwards; without an active meeting nothing changes and that field stays
// empty.
void Broadcast::apply(SimState& s) const
{
    SimMeeting& m = s.meeting;
    if (!m.active())
        return;
    // Both are null when the field was not given or the customer is not in the meeting, so each
    // case tests them before use.
    SimMember* from = m_from ? m.find(*m_from) : nullptr;
    SimMember* to = m_to ? m.find(*m_to) : nullptr;
    const std::string text = m_text.value_or(std::string());
    switch (m_id) {
    case kJoined:
        if (m_member) {
            // The state is set on a copy: the meeting stores 1, while the posted record keeps the
            // member as the caller gave it.
            FullCustomerInfo c = *m_member;
            c.state = 1;
            m.upsert(c);
        }
        break;
    case kLeft:
    case kKickout:
        if (m_to) {
            // Looked up before remove(), because the log line needs the member's data.
            const SimMember* gone = m.find(*m_to);
            if (gone && gone->isTerminal() && m.screenSharer())
                qInfo().noquote() << QStringLiteral("[SDK]the terminal %1 left: no large screen shows the share")
                                         .arg(QString::fromStdString(gone->customer.device_id));
            m.remove(*m_to);
            // A focus on someone who has gone would point at nobody, so it goes with the member.
            if (m.focus && sameCustomer(*m.focus, *m_to))
                m.focus.reset();
        }
        break;
    case kNickname:
        if (to) {
            to->customer.nick_name = text;
            to->customer.user_name = text;
        }
        break;
    // Without a target this assigns an empty optional, which clears the focus.
    case kAllLook: m.focus = m_to; break;
    case kAllLookOff: m.focus.reset(); break;
    case kSetAdmin:
        if (to)
            to->customer.role = 2;
        break;
    // Demotion must come before promotion: a target who is already host goes 1, 3, 1 and stays
    // host, while the reverse order would leave them an attendee.
    case kSetHost:
        // The former host becomes an attendee.
        for (SimMember& member : m.members)
            if (member.customer.role == 1)
                member.customer.role = 3;
        if (to)
            to->customer.role = 1;
        break;
    case kCamera:   // true only asks the attendee
        // A flag that was never set is false, so 2071 with only a target closes that member's
        // camera.
        if (to && !m_flag)
            to->customer.camera_open = 0;
        break;
    case kMic:
        if (to && !m_flag)
            to->customer.mic_open = 0;
        break;
    case kForceMic:
        if (to)
            to->customer.mic_open = 1;
        break;
    case kForceCamera:
        if (to)
            to->customer.camera_open = 1;
        break;
    case kPassword:
        if (SimRoom* r = s.currentRoom()) {
            // Must be read before the overwrite: going from no password to "abc" leaves
            // hadPassword false, and a further change makes it true.
            m.hadPassword = !r->password.empty();
            r->password = text;
        }
        break;
    case kPasswordRemoved:
        if (SimRoom* r = s.currentRoom()) {
            m.hadPassword = !r->password.empty();
            r->password.clear();
        }
        break;
    case kTheme:
        if (SimRoom* r = s.currentRoom())
            r->topic = text;
        break;
    case kSelfUnmuteOff: m.allowSelfUnmute = false; break;
    case kSelfUnmuteOn: m.allowSelfUnmute = true; break;
    case kAllMicOpen: m.muteAll = false; break;   // only asks the attendees
    case kAllMicClose:
        // Hosts and admins keep their microphones; the other members are muted at once.
        m.muteAll = true;
        for (SimMember& member : m.members)
            if (!member.isHostOrAdmin())
                member.customer.mic_open = 0;
        break;
    case kSetGuest:
        if (to)
            to->customer.identity = 1;
        break;
    case kRemoveGuest:
        if (to)
            to->customer.identity = 0;
        break;
    case kOwnHandDown:
    case kOwnHandUp:
        // These two ids concern the local member, so from and to are not consulted.
        if (SimMember* self = m.local())
            self->hand = m_id == kOwnHandUp;
        break;
    case kHandPutDown:
        if (to)
            to->hand = false;
        break;
    case kHandDown:
    case kHandUp:
        if (from)
            from->hand = m_id == kHandUp;
        break;
    case kScreenOpen:
    case kWindowOpen:
    case kBoardOpen:
        // Share kinds are 1 for screen, 2 for window and 3 for board; 2122 therefore stores 2, and
        // each close id puts back 0.
        if (from)
            from->share = m_id == kScreenOpen ? 1 : m_id == kWindowOpen ? 2 : 3;
        break;
    case kScreenClose:
    case kWindowClose:
    case kBoardClose:
        if (from)
            from->share = 0;
        break;
    case kAdminCloseScreen:
    case kAdminCloseWindow:
        if (to)
            to->share = 0;
        break;
    default:
        break;
    }
    // Room media: a joiner's or a changed member's streams follow.
    const CCustomerInfo* who = m_member ? static_cast<const CCustomerInfo*>(&*m_member) : m_to ? &*m_to : nullptr;
    // Computed after the switch, so it sees the changed meeting. The customer comes from this
    // object's own fields, not from the member list, and so is still valid after a removal; an
    // attendee record takes precedence over the target.
    m_availability = availabilityAfter(s, m_id, who);
}

void Broadcast::post()
{
    // The state changes before anything is posted, so a receiver that reads the meeting on this
    // message finds it already updated.
    service().withState([this](SimState& s) { apply(s); });
    if (!m_record) {
        service().post(m_id, m_w, m_l);
        return;
    }
    // Ownership passes to the receiver with the post, so it must not be deleted or touched after
    // postRecord().
    auto* rec = new stMsgContent;
    if (m_member) {
        rec->customer = *m_member;
        rec->full_customer = *m_member;
    }
    // Comes after the attendee record on purpose: an explicit sender replaces the customer taken
    // from it.
    if (m_from)
        rec->customer = *m_from;
    if (m_to)
        rec->target = *m_to;
    rec->flag = m_flag;
    // One text serves several record fields, chosen by id: for 2089 it lands in password, for an
    // id not named here in content.
    if (m_text) {
        if (m_id == kNickname)
            rec->nick_name = *m_text;
        else if (m_id == kPassword)
            rec->password = *m_text;
        else if (m_id == kTheme)
            rec->meeting_topic = *m_text;
        else
            rec->content = *m_text;
    }
    rec->meeting_id = m_meetingId;
    // The one place the room's broadcasts are posted.
    service().postRecord(m_id, rec, m_l);
    // Posted after the record, so the receiver learns of a joiner before that joiner's streams.
    if (m_availability)
        postAvailability(*m_availability);
}

CCustomerInfo customerOf(SimState& s, const std::string& userId)
{
    if (SimMember* m = s.meeting.findByUserId(userId))
        return m->customer;
    // A user outside the meeting gets a record but is not added to it, so apply() may find no
    // member for it.
    CCustomerInfo c;
    c.customer_id = stableCustomerId(s, userId);
    c.device_id = userId;
    c.device_type = 1;
    return c;
}

bool carriesOwnPayload(int id)
{
    static const int kOwnPayload[] = {
        WM_WEBRTC_ERROR,       WM_WEBRTC_WARNING,     WM_DEVICE_CHANGE,       WM_USERS_AUDIO_VOLUME,
        WM_OWNER_MEETING_EXIST, WM_MEETING_HISTORY_PAGE, WM_APPOINTMENT_PAGE, WM_RTC_STATISTICS,
        WM_RTC_NET_STATS,      WM_USER_AUDIO_AVAILABLE, WM_USER_VIDEO_AVAILABLE, WM_USER_SHARE_AVAILABLE,
        WM_NEW_LOCAL_SENTENCE, WM_CHAT_MESSAGE,       WM_QRCODE_SHORT_URL,    WM_QRCODE_LONG_URL,
    };
    return std::find(std::begin(kOwnPayload), std::end(kOwnPayload), id) != std::end(kOwnPayload);
}

bool carriesRecord(int id)
{
    // Sorted: looked up by binary search.
    static const int kRecordIds[] = {
        2051, 2060, 2061, 2063, 2064, 2065, 2066, 2067, 2068, 2069, 2070, 2071, 2072, 2073, 2079, 2089,
        2090, 2091, 2092, 2093, 2094, 2095, 2096, 2097, 2098, 2099, 2100, 2101, 2102, 2106, 2107, 2108,
        2109, 2117, 2118, 2119, 2120, 2121, 2122, 2123, 2124, 2125, 2126, 2134, 2135, 2136, 2137, 2138,
        2140, 2141, 2144, 2145, 2146, 2155, 2161, 2162, 2163, 2165, 2166, 2167, 2168, 2173, 2176, 2198,
        2199, 2200, 2214, 2215, 2216, 2217, 2218, 2219, 2220, 2221, 2222, 2223, 2224, 2225, 2226, 2228,
        2229, 2230, 2232, 2233,
    };
    // An id inserted out of order could be missed here, and a number in its word would then pass
    // rawWordRefusal().
    return std::binary_search(std::begin(kRecordIds), std::end(kRecordIds), id);
}

// Zero counts as no number. With w = 5, id 2146 is refused but 2142 passes, since 2142 is not in
// the record table. The scenario parser turns the text into a load error; postMessage() logs it
// and drops the message.
QString rawWordRefusal(const ZelSim::Message& m)
{
    if (m.w == 0 || !carriesRecord(m.id))
        return {};
    return QStringLiteral("message %1 carries its record in the word: give the record's fields "
                          "(\"from\", \"to\", \"text\", \"flag\"), not \"w\"")
        .arg(m.id);
}

void postMessage(SimState& s, const ZelSim::Message& m)
{
    // The receiver would read the number as the record's address.
    const QString refused = rawWordRefusal(m);
    if (!refused.isEmpty()) {
        qWarning().noquote() << QStringLiteral("[SDK]not posted: %1").arg(refused);
        return;
    }
    Broadcast b(m.id);
    b.wParam(m.w).lParam(m.l);
    // Empty user ids mean the field was not given; a message with no from, to, flag or text stays
    // a plain post of its two words.
    if (!m.from.empty())
        b.from(customerOf(s, m.from));
    if (!m.to.empty())
        b.to(customerOf(s, m.to));
    if (m.flag)
        b.flag(*m.flag);
    if (m.text)
        b.text(*m.text);
    b.post();
}

} // namespace ZelSimInternal

namespace ZelSim {

void broadcast(const Message& message)
{
    using namespace ZelSimInternal;
    // The message is captured by value, so the job does not depend on the caller's object.
    service().run([message](SimState& s) { postMessage(s, message); });
}

} // namespace ZelSim
