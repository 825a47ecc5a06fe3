// Planned meetings of the web interface and the paged lists of the signalling library.
#include "Singleton.h"
#include "ZelMeetingMsg.h"
#include <QCryptographicHash>

#include <algorithm>
#include "ZelMeetingApi.h"
#include "ZelSignalHelper.h"
#include "sim/Calls.h"
#include "sim/FlowsAppointments.h"

using namespace ZelSimInternal;

// Answers during the call: -1 without an output record, the scripted code on failure, else what
// the page filler returns. The call is journalled even when out is null.
int MeetingApi_GetAttendList(long long start, AttendListInfo* out, void*)
{
    const Switch sw = journalAndCheck(QStringLiteral("MeetingApi_GetAttendList"), {start});
    if (!out)
        return -1;
    // Emptied before the failure check, so a failed call does not leave the entries of an earlier
    // page behind.
    out->list.clear();
    if (failed(sw))
        return *sw.result;
    return service().withState([&](SimState& s) { return fillAppointmentPage(s, start, out); });
}

// Follows the same order of checks as the list call, but a scripted failure leaves the caller's
// record untouched.
int MeetingApi_GetAppointInfoByUnicodeV2(std::string appointmentCode, AppointmentInfoV2* out, void*)
{
    const Switch sw = journalAndCheck(QStringLiteral("MeetingApi_GetAppointInfoByUnicodeV2"), {qs(appointmentCode)});
    if (!out)
        return -1;
    if (failed(sw))
        return *sw.result;
    return service().withState([&](SimState& s) { return fillAppointmentDetail(s, appointmentCode, out); });
}

// The asynchronous way to a page of the list: it returns nothing, and the outcome comes from
// flowAppointmentPage once the job runs.
void CZelSignalHelper::GetAppointment(int64_t start)
{
    submitCall(QStringLiteral("CZelSignalHelper::GetAppointment"), {qlonglong(start)},
               [start](SimState& s) { flowAppointmentPage(s, start); });
}

namespace {
// Fills in only what the form holds. Id, number, organiser, code and the recurrence fields keep
// their defaults, and each caller has to set them.
SimAppointment fromForm(const QString& subject, long long start, long long end, const QString& password, int mute,
                        int scope, int camera, int watermark, int joinEarly, int shareRight, int noScreenshot)
{
    SimAppointment a;
    a.title = subject.toStdString();
    a.startMs = start;
    a.endMs = end;
    a.password = password.toStdString();
    a.mute = mute;
    a.scope = scope;
    a.camera = camera;
    a.watermark = watermark;
    a.joinEarly = joinEarly;
    a.shareRight = shareRight;
    a.noScreenshot = noScreenshot;
    return a;
}

} // namespace

// Stores the meeting during the call and returns 0, 401 when nobody is logged in, or the scripted
// code. No message is posted, so the caller has to reload its list.
int CZelSignalHelper::NewMeetingAppointment(const QString& subject, long long start, long long end,
                                            const QString& password, bool flag, int mute, int scope, int camera,
                                            int watermark, int randomNumber, bool joinEarly, int shareRight,
                                            int noScreenshot, QList<MeetingAttendee>& attendees)
{
    // The password is journalled by its presence and the attendees by their number.
    const Switch sw = journalAndCheck(QStringLiteral("CZelSignalHelper::NewMeetingAppointment"),
                                      {subject, qlonglong(start), qlonglong(end), secretArg(password), flag, mute,
                                       scope, camera, watermark, randomNumber, joinEarly, shareRight, noScreenshot,
                                       attendees.size()});
    if (failed(sw))
        return *sw.result;
    SimAppointment a = fromForm(subject, start, end, password, mute, scope, camera, watermark, joinEarly ? 1 : 0,
                                shareRight, noScreenshot);
    return service().withState([&a, randomNumber](SimState& s) {
        if (!s.loggedIn)
            return 401;
        // One above the highest id in the list: ids 1 and 4 give 5, an empty list gives 1. An id
        // comes back into use when the meeting with the highest one is deleted.
        int id = 1;
        for (const SimAppointment& m : s.appointments.meetings)
            id = std::max(id, m.id + 1);
        a.id = id;
        a.organizer = s.loggedIn->customerId;
        a.code = "apt-" + std::to_string(id);
        // The service gives the meeting its number at once: a new one, or the
        // organiser's personal meeting room for a fixed number.
        a.number = randomNumber != 0 ? s.freshMeetingNumber() : s.personalRoomNumber();
        // Moved in last, since the record is not usable afterwards; id, organiser, code and number
        // must be set by then.
        s.appointments.meetings.push_back(std::move(a));
        return 0;
    });
}

// Replaces the form's part of a stored meeting and keeps its identity. randomNumber is journalled
// only, so an edit does not give the meeting another number. Returns 401 without a log-in and
// kAppointmentMissing for an unknown id.
int CZelSignalHelper::UpdateMeetingAppointment(int id, const QString& subject, long long start, long long end,
                                               int reserved, const QString& password, bool flag, int mute, int scope,
                                               int camera, int watermark, int randomNumber, bool joinEarly,
                                               int shareRight, int noScreenshot, QList<MeetingAttendee>& attendees)
{
    const Switch sw = journalAndCheck(QStringLiteral("CZelSignalHelper::UpdateMeetingAppointment"),
                                      {id, subject, qlonglong(start), qlonglong(end), reserved, secretArg(password),
                                       flag, mute, scope, camera, watermark, randomNumber, joinEarly, shareRight,
                                       noScreenshot, attendees.size()});
    if (failed(sw))
        return *sw.result;
    const SimAppointment form = fromForm(subject, start, end, password, mute, scope, camera, watermark,
                                         joinEarly ? 1 : 0, shareRight, noScreenshot);
    return service().withState([&](SimState& s) {
        if (!s.loggedIn)
            return 401;
        auto& all = s.appointments.meetings;
        const auto it = std::find_if(all.begin(), all.end(), [id](const SimAppointment& a) { return a.id == id; });
        if (it == all.end())
            return kAppointmentMissing;
        // Starts from the form and takes over from the stored meeting what the form does not
        // carry. A field added to SimAppointment that fromForm does not set must be copied here
        // too, or each edit would reset it to its default.
        SimAppointment changed = form;
        changed.id = it->id;
        changed.number = it->number;
        changed.organizer = it->organizer;
        changed.code = it->code;
        changed.recurrenceId = it->recurrenceId;
        changed.recurrenceText = it->recurrenceText;
        changed.recurrenceEndMs = it->recurrenceEndMs;
        changed.occurrences = it->occurrences;
        changed.attendees = it->attendees;
        changed.link = it->link;
        *it = std::move(changed);
        return 0;
    });
}

// newSeries goes to the journal only; the page depends on the series id and the page number.
void CZelSignalHelper::GetRelateAttendListInfo(const std::string& relateId, long long pageNo, int newSeries)
{
    submitCall(QStringLiteral("CZelSignalHelper::GetRelateAttendListInfo"), {qs(relateId), qlonglong(pageNo), newSeries},
               [relateId, pageNo](SimState& s) { flowSeriesPage(s, relateId, pageNo); });
}

// The cursor is handed to the flow as text, and reserved has no effect on the page.
void CZelSignalHelper::GetHistoryInfoApi(const std::string& cursor, int reserved)
{
    submitCall(QStringLiteral("CZelSignalHelper::GetHistoryInfoApi"), {qs(cursor), reserved},
               [cursor](SimState& s) { flowHistoryPage(s, cursor); });
}

namespace {
// Built like the short sign-in address, from 8 characters of the URL's digest, but under /m/.
// Asking twice for one meeting link therefore gives the same short link.
std::string shortInviteAddress(const std::string& url)
{
    const QByteArray digest = QCryptographicHash::hash(QByteArray::fromStdString(url), QCryptographicHash::Sha1);
    return "https://sim.invalid/m/" +
           digest.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals).left(8).toStdString();
}
} // namespace

void CZelSignalHelper::GetShortURL(const char* longUrl, int type)
{
    // Copied at once because the job may run after the caller's buffer is gone. Null is taken as
    // an empty URL.
    const std::string url = longUrl ? longUrl : "";
    submitCall(QStringLiteral("CZelSignalHelper::GetShortURL"), {qs(url), type}, [url](SimState& s) {
        // Stored before the message is posted, so the receiver can fetch it with GetShortURLText.
        // An empty URL clears the text and the message is still sent. There is one slot, so a
        // later request overwrites the earlier result.
        s.appointments.shortUrl = url.empty() ? std::string() : shortInviteAddress(url);
        service().post(WM_SHORT_URL_READY, 0, 0);
    });
}

std::string CZelSignalHelper::GetShortURLText() const
{
    return service().withState([](SimState& s) { return s.appointments.shortUrl; });
}

// Removes the meeting during the call. False stands for a scripted failure, no log-in or an
// unknown id alike, and the list is then unchanged.
bool CZelSignalHelper::DeleteAppointment(int appointmentId)
{
    const Switch sw = journalAndCheck(QStringLiteral("CZelSignalHelper::DeleteAppointment"), {appointmentId});
    if (failed(sw))
        return false;
    return service().withState([appointmentId](SimState& s) {
        auto& all = s.appointments.meetings;
        const auto it = std::find_if(all.begin(), all.end(),
                                     [appointmentId](const SimAppointment& a) { return a.id == appointmentId; });
        // The end iterator must be ruled out before erase, which is not allowed to take it.
        if (!s.loggedIn || it == all.end())
            return false;
        all.erase(it);
        return true;
    });
}
