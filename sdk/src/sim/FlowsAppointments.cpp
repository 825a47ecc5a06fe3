// Planned meetings of the simulated web interface and the asynchronous pages
// of the signalling library.
#include "FlowsAppointments.h"

#include "FlowsHistory.h"
#include "ScenarioSections.h"
#include "SimCore.h"
#include "SDKSignal.h"
#include "ZelMeetingMsg.h"

#include <QDateTime>

#include <algorithm>
#include <cstdlib>

namespace ZelSimInternal {

namespace {
// A page of past meetings that frees its entries with itself.
struct OwnedHistoryPage : MeetingHistoryInfo {
    // The entries go only if the page is destroyed as this type, which is why kHistoryPage names
    // it and not MeetingHistoryInfo.
    ~OwnedHistoryPage() { releaseHistoryPage(this); }
};

// Unlike the texts of 2148, these pages stay with the library and are freed after delivery, so a
// receiver copies what it wants to keep.
const PayloadKind<AttendListInfo> kAppointmentPage{"appointmentPage", Owner::LibraryAfterDelivery};
const PayloadKind<OwnedHistoryPage> kHistoryPage{"historyPage", Owner::LibraryAfterDelivery};
const PayloadKind<RelateAttendListInfo> kSeriesPage{"seriesPage", Owner::LibraryAfterDelivery};

using namespace scenario;

// "appointments": the logged-in user's planned meetings.
void parseAppointments(const Json::Value& v, SimState& state)
{
    const Json::Value& list = rootArray(v, "appointments");
    // Read once for the whole section, so meetings with the same offset start at exactly the same
    // millisecond.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const Json::Value& m = list[i];
        const std::string where = at("appointments", i);
        checkKeys(m, where, {"id", "number", "title", "organizer", "startMinutesFromNow", "minutes", "recurrenceId",
                             "recurrence", "code", "password", "scope", "mute", "camera", "watermark", "shareRight",
                             "joinEarly", "noScreenshot", "link", "recurrenceEndDays", "attendees", "occurrences"});
        SimAppointment a;
        a.id = integer(m, "id", where, 0);
        // flowSponsorMeeting takes 0 and below for "no planned meeting", so such an id could never
        // be started. A missing id defaults to 0 and is refused here too.
        if (a.id <= 0)
            throw Error{QStringLiteral("field \"id\" in %1 must be a positive number").arg(QString::fromStdString(where))};
        a.number = str(m, "number", where);
        a.title = str(m, "title", where);
        a.organizer = str(m, "organizer", where);
        const qint64 from = integer64(m, "startMinutesFromNow", where, 60);
        const qint64 minutes = integer64(m, "minutes", where, 30);
        if (minutes < 0)
            throw Error{QStringLiteral("field \"minutes\" in %1 must not be negative").arg(QString::fromStdString(where))};
        // The offset may be negative: -10 with 30 minutes is a meeting that began ten minutes ago
        // and ends in twenty. The sums are in 64 bits because 36000 minutes, 25 days, already make
        // 2160000000 ms, more than an int holds.
        a.startMs = now + from * 60000;
        a.endMs = a.startMs + minutes * 60000;
        a.recurrenceId = str(m, "recurrenceId", where);
        a.recurrenceText = str(m, "recurrence", where);
        a.code = str(m, "code", where);
        a.password = str(m, "password", where);
        a.scope = integer(m, "scope", where, 0);
        a.mute = integer(m, "mute", where, 0);
        a.camera = integer(m, "camera", where, 0);
        a.watermark = integer(m, "watermark", where, 0);
        a.shareRight = integer(m, "shareRight", where, 1);
        a.joinEarly = integer(m, "joinEarly", where, 0);
        a.noScreenshot = integer(m, "noScreenshot", where, 0);
        a.link = str(m, "link", where);
        const qint64 endDays = integer64(m, "recurrenceEndDays", where, 0);
        // Counted from the meeting's start, not from now. 0 stands for no end, and a negative
        // number of days is read the same way.
        a.recurrenceEndMs = endDays > 0 ? a.startMs + endDays * 86400000 : 0;
        const Json::Value& people = array(m, "attendees", where);
        for (Json::ArrayIndex j = 0; j < people.size(); ++j) {
            const std::string who = at(where + ".attendees", j);
            if (!people[j].isObject())
                throw Error{QStringLiteral("%1 must be an object").arg(QString::fromStdString(who))};
            checkKeys(people[j], who, {"id", "name"});
            a.attendees.emplace_back(integer(people[j], "id", who, 0), str(people[j], "name", who));
        }
        const Json::Value& dates = array(m, "occurrences", where);
        for (Json::ArrayIndex j = 0; j < dates.size(); ++j) {
            const std::string which = at(where + ".occurrences", j);
            if (!dates[j].isObject())
                throw Error{QStringLiteral("%1 must be an object").arg(QString::fromStdString(which))};
            checkKeys(dates[j], which, {"startMinutesFromNow", "minutes"});
            // Each date is relative to now, not to the meeting it belongs to. Without a length the
            // end is stored as 0 rather than as the start, so it reads as not given.
            const qint64 start = now + integer64(dates[j], "startMinutesFromNow", which, 0) * 60000;
            const qint64 length = integer64(dates[j], "minutes", which, 0);
            if (length < 0)
                throw Error{QStringLiteral("field \"minutes\" in %1 must not be negative").arg(QString::fromStdString(which))};
            a.occurrences.emplace_back(start, length > 0 ? start + length * 60000 : 0);
        }
        state.appointments.meetings.push_back(std::move(a));
    }
}

// "appointmentsAskAgain": how many first calls of the planned list answer 20001.
void parseAskAgain(const Json::Value& v, SimState& state)
{
    // The type is asked first because asInt fails on a value it cannot convert.
    if (!v.isInt() || v.asInt() < 0)
        throw Error{QStringLiteral("\"appointmentsAskAgain\" must be a number of calls, 0 or more")};
    state.appointments.askAgain = v.asInt();
}

AppointmentOverview overview(const SimAppointment& a)
{
    AppointmentOverview o;
    o.meeting_number = a.number;
    // An organizer that is not a number comes out as 0.
    o.creator_customer_id = std::atoll(a.organizer.c_str());
    o.appointment_id = a.id;
    o.title = a.title;
    o.start_time = a.startMs;
    o.end_time = a.endMs;
    o.recurrence_id = a.recurrenceId;
    o.recurrence_text = a.recurrenceText;
    o.appointment_code = a.code;
    o.password = a.password;
    return o;
}
} // namespace

// Appends one page of planned meetings to out and returns 0, or returns an error and leaves out
// alone.
int fillAppointmentPage(SimState& s, qint64 start, AttendListInfo* out)
{
    // Comes before the login check, so a call without a login uses up one of these answers too.
    // With askAgain at 2, the first two calls get kAskAgain and the third gets the page.
    if (s.appointments.askAgain > 0) {
        --s.appointments.askAgain;
        return kAskAgain;
    }
    if (!s.loggedIn)
        return 401;
    std::vector<const SimAppointment*> from;
    for (const SimAppointment& a : s.appointments.meetings) {
        // A page from a start includes the meetings at that start, as the service does.
        if (start == 0 || a.startMs >= start)
            from.push_back(&a);
    }
    // Sorts pointers, so the state keeps the scenario's order, and meetings that start together
    // stay in that order on the page.
    std::stable_sort(from.begin(), from.end(),
                     [](const SimAppointment* l, const SimAppointment* r) { return l->startMs < r->startMs; });
    // At least one entry, so that paging can move on. With starts 10, 20, 30 and a page size of 2,
    // start 0 gives 10 and 20, and start 20 gives 20 and 30: the meeting asked from comes again.
    const size_t n = std::min(from.size(), size_t(std::max(1, s.appointments.pageSize)));
    for (size_t i = 0; i < n; ++i)
        out->list.push_back(overview(*from[i]));
    return 0;
}

int fillAppointmentDetail(SimState& s, const std::string& code, AppointmentInfoV2* out)
{
    if (!s.loggedIn)
        return 401;
    const auto& all = s.appointments.meetings;
    const auto it = std::find_if(all.begin(), all.end(), [&](const SimAppointment& a) { return a.code == code; });
    // Meetings may have no code, so an empty one could match the first of them; it counts as
    // missing instead.
    if (code.empty() || it == all.end())
        return kAppointmentMissing;
    out->appointment_code = it->code;
    out->creator_customer_id = std::atoll(it->organizer.c_str());
    out->theme = it->title;
    out->mute_mode = it->mute;
    out->join_scope = it->scope;
    out->recurrence_id = it->recurrenceId;
    out->recurrence_text = it->recurrenceText;
    out->recurrence_end_time = it->recurrenceEndMs;
    out->camera_on_join = it->camera;
    out->watermark = it->watermark;
    out->share_right = it->shareRight;
    out->join_before_start = it->joinEarly;
    out->screenshot_ban = it->noScreenshot;
    out->meeting_url = it->link;
    // The other fields are overwritten, but this list is appended to, so a structure used before
    // has to be emptied.
    out->attendees.clear();
    for (const auto& person : it->attendees)
        out->attendees.push_back(AppointmentAttendee{person.first, person.second});
    return 0;
}

void flowAppointmentPage(SimState& s, qint64 start)
{
    auto page = std::make_unique<AttendListInfo>();
    const int rc = fillAppointmentPage(s, start, page.get());
    // The page is posted after a failure as well, with the code beside it, and then has no
    // entries.
    if (rc != 0)
        page->list.clear();
    service().postOwned(WM_APPOINTMENT_PAGE, kAppointmentPage, std::move(page), uintptr_t(rc));
}

// Errors go into the page itself, because the signal that delivers it has room only for the series
// id and the pointer.
void fillSeriesPage(SimState& s, const std::string& relateId, qint64 pageNo, RelateAttendListInfo* out)
{
    if (!s.loggedIn) {
        out->error_code = 401;
        return;
    }
    const auto& all = s.appointments.meetings;
    const auto it = std::find_if(all.begin(), all.end(),
                                 [&](const SimAppointment& a) { return !relateId.empty() && a.recurrenceId == relateId; });
    // A negative cursor is answered like an unknown series.
    if (it == all.end() || pageNo < 0) {
        out->error_code = kAppointmentMissing;
        return;
    }
    // The page number is a cursor: the meetings starting at or after it
    // (0: from the first); the next page starts at the first meeting left.
    std::vector<std::pair<qint64, qint64>> from;
    for (const auto& o : it->occurrences) {
        if (o.first >= pageNo)
            from.push_back(o);
    }
    // Works on a copy: by start, then by end, whatever the order in the scenario. The cursor
    // depends on it, since the next page begins at the first start left over.
    std::stable_sort(from.begin(), from.end());
    const size_t n = std::min(from.size(), size_t(std::max(1, s.appointments.seriesPageSize)));
    // The start makes the code of each date its own: series "r1" at 5000 gives "r1-5000".
    for (size_t i = 0; i < n; ++i)
        out->list.push_back(RelateOccurrence{from[i].first, from[i].second, relateId + "-" + std::to_string(from[i].first)});
    // With starts 10, 20, 30 and a page size of 2, cursor 0 gives 10 and 20 with next_page 30, and
    // cursor 30 gives the last one with next_page 0, the sign that nothing follows.
    out->next_page = n < from.size() ? from[n].first : 0;
}

void flowSeriesPage(SimState& s, const std::string& relateId, qint64 pageNo)
{
    auto page = std::make_unique<RelateAttendListInfo>();
    fillSeriesPage(s, relateId, pageNo, page.get());
    // From here on the pool owns the page, and the call below carries only its address.
    // emitCounted gets the same address so that the delivery can be matched to the page.
    const uintptr_t p = core().payloads.adopt(kSeriesPage, std::move(page));
    SDKSignal* target = SDKSignal::Get();
    const QString id = QString::fromStdString(relateId);
    service().callClient([target, p, id] {
        emitCounted(target, [&] { emit target->sigRelateAttendListInfo(id, reinterpret_cast<void*>(p)); }, p);
    });
}

void flowHistoryPage(SimState& s, const std::string& cursor)
{
    auto page = std::make_unique<OwnedHistoryPage>();
    const int rc = fillHistoryPage(s, cursor, page.get());
    // The result code travels with the page, as for the planned list.
    service().postOwned(WM_MEETING_HISTORY_PAGE, kHistoryPage, std::move(page), uintptr_t(rc));
}

void registerAppointmentSections()
{
    registerSection({"appointments", parseAppointments, 0});
    registerSection({"appointmentsAskAgain", parseAskAgain, 0});
}

} // namespace ZelSimInternal

namespace ZelSim {

// Acts as if the meeting had been cancelled from another device. An id that is not in the list
// changes nothing and posts nothing.
void cancelAppointmentElsewhere(int id)
{
    ZelSimInternal::service().run([id](ZelSimInternal::SimState& s) {
        auto& all = s.appointments.meetings;
        const auto it = std::find_if(all.begin(), all.end(),
                                     [id](const ZelSimInternal::SimAppointment& a) { return a.id == id; });
        if (it == all.end())
            return;
        // Has to come before the erase, which makes it invalid. The id and number kept here let
        // flowSponsorMeeting and flowEnterMeeting tell a cancelled meeting from one that never
        // existed.
        s.appointments.cancelled.emplace_back(id, it->number);
        all.erase(it);
        ZelSimInternal::service().post(WM_APPOINTMENT_CANCELLED, 0, 0);
    });
}

void setAttendListAskAgain(int n)
{
    // A negative count becomes 0, which ends the repeated answers at once.
    ZelSimInternal::service().withState([n](ZelSimInternal::SimState& s) { s.appointments.askAgain = std::max(0, n); });
}

void setSeriesPageSize(int occurrences)
{
    // A page of 0 dates would return the cursor it was asked with, and a client following
    // next_page would never reach the end.
    ZelSimInternal::service().withState(
        [occurrences](ZelSimInternal::SimState& s) { s.appointments.seriesPageSize = std::max(1, occurrences); });
}

void setListPageSize(int planned, int past)
{
    // Sets both lists under one hold of the state, so no page is made with only one of the sizes
    // changed.
    ZelSimInternal::service().withState([&](ZelSimInternal::SimState& s) {
        s.appointments.pageSize = std::max(1, planned);
        s.history.pageSize = std::max(1, past);
    });
}

} // namespace ZelSim
