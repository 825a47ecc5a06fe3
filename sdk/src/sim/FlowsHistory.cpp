// Past meetings of the simulated web interface and the assistant's address.
#include "FlowsHistory.h"

#include "ScenarioSections.h"

#include <QDateTime>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace ZelSimInternal {

namespace {
// Keeps the user's past meetings and serves them page by page. fillHistoryPage turns the cursor
// into an index with startAfter and copies that stretch into arrays it allocates, which
// releaseHistoryPage has to free. deletePastMeeting notes each deleted meeting's predecessor in
// deletedAfter, and startAfter follows those notes when a cursor names a meeting that is gone. The
// scenario parsers fill the list, whose order is the order of the pages.
void copyText(char* dst, size_t size, const std::string& src)
{
    // One byte is kept for the terminator, so a longer text is cut: a field of 8 bytes takes 7.
    // size must be at least 1, or size - 1 would wrap.
    const size_t n = std::min(size - 1, src.size());
    std::memcpy(dst, src.data(), n);
    dst[n] = '\0';
}

// The cursor is "0" for the first page, else the id of the last meeting of
// the page before: the next page starts after that meeting, wherever it now
// stands, so deleting a meeting skips none. A deleted meeting's place is
// found through the meeting before it.
bool startAfter(const SimHistory& h, const std::string& cursor, size_t& from)
{
    // Empty text, signs and letters would make stoll throw or misread, and ten digits at most keep
    // the value in range.
    if (cursor.empty() || cursor.size() > 10 ||
        !std::all_of(cursor.begin(), cursor.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    long long id = std::stoll(cursor);
    // Each hop follows one deletion note. With meetings 9, 7, 5 and 7 deleted, the note is (7, 9):
    // cursor "7" leads to 9 at index 0, so the page starts at index 1, meeting 5. If 9 is deleted
    // too, its note is (9, 0) and the page starts at index 0, again meeting 5. The bound ends the
    // search even if notes led in a circle.
    for (size_t hops = 0; hops <= h.deletedAfter.size(); ++hops) {
        if (id == 0) {
            from = 0;
            return true;
        }
        const auto& all = h.meetings;
        const auto it = std::find_if(all.begin(), all.end(), [id](const SimPastMeeting& p) { return p.id == id; });
        if (it != all.end()) {
            from = size_t(it - all.begin()) + 1;
            return true;
        }
        const auto gone = std::find_if(h.deletedAfter.begin(), h.deletedAfter.end(),
                                       [id](const std::pair<int, int>& d) { return d.first == id; });
        // An id neither listed nor noted as deleted is a bad cursor, which the caller answers with
        // 400.
        if (gone == h.deletedAfter.end())
            return false;
        id = gone->second;
    }
    return false;
}

using namespace scenario;

// "history": the logged-in user's past meetings, newest first.
void parseHistory(const Json::Value& v, SimState& state)
{
    const Json::Value& list = rootArray(v, "history");
    // Taken once, so that the meetings' times keep their exact distances from each other.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const Json::Value& m = list[i];
        const std::string where = at("history", i);
        checkKeys(m, where, {"id", "number", "title", "starter", "starterName", "startMinutesAgo", "minutes",
                             "audio", "link", "attendees"});
        SimPastMeeting p;
        p.id = integer(m, "id", where, 0);
        // 0 is reserved for the cursor of the first page, so no meeting may have it; a missing id
        // gives 0 and is refused as well.
        if (p.id <= 0)
            throw Error{QStringLiteral("field \"id\" in %1 must be a positive number").arg(QString::fromStdString(where))};
        p.number = str(m, "number", where);
        p.title = str(m, "title", where);
        p.starterCustomerId = str(m, "starter", where);
        p.starterName = str(m, "starterName", where);
        const qint64 ago = integer64(m, "startMinutesAgo", where, 60);
        const qint64 minutes = integer64(m, "minutes", where, 30);
        if (ago < 0 || minutes < 0)
            throw Error{QStringLiteral("times in %1 must not be negative").arg(QString::fromStdString(where))};
        // With the defaults, 60 minutes ago and 30 minutes long, the meeting ended half an hour
        // ago.
        p.startMs = now - ago * 60000;
        p.endMs = p.startMs + minutes * 60000;
        p.audio = boolean(m, "audio", where, false);
        p.link = str(m, "link", where);
        if (m.isMember("attendees")) {
            const Json::Value& names = array(m, "attendees", where);
            for (Json::ArrayIndex k = 0; k < names.size(); ++k) {
                if (!names[k].isString())
                    throw Error{QStringLiteral("%1.attendees[%2] must be a text").arg(QString::fromStdString(where)).arg(k)};
                p.attendees.push_back(names[k].asString());
            }
        }
        state.history.meetings.push_back(std::move(p));
    }
}

void parseAssistantUrl(const Json::Value& v, SimState& state)
{
    state.history.assistantUrl = rootString(v, "assistantUrl");
}
} // namespace

// On 401 and 400 out is left untouched. On 0 it holds arrays the caller gives back through
// releaseHistoryPage.
int fillHistoryPage(SimState& s, const std::string& cursor, MeetingHistoryInfo* out)
{
    if (!s.loggedIn)
        return 401;
    size_t from = 0;
    if (!startAfter(s.history, cursor, from))
        return 400;
    const auto& all = s.history.meetings;
    // A page holds at least one meeting even if pageSize is 0 or less, so paging moves on. With
    // five meetings, pageSize 2 and from 2, to is 4 and count 2; a cursor at the last meeting
    // gives from 5 and count 0.
    const size_t to = std::min(all.size(), from + size_t(std::max(1, s.history.pageSize)));
    const int count = from < to ? int(to - from) : 0;
    out->count = count;
    out->items = count ? new MeetingHistoryItem[size_t(count)] : nullptr;
    for (int i = 0; i < count; ++i) {
        const SimPastMeeting& p = all[from + size_t(i)];
        MeetingHistoryItem& item = out->items[i];
        item.id = p.id;
        // atoll yields 0 for an id that does not start with a number.
        item.customer_id = std::atoll(p.starterCustomerId.c_str());
        copyText(item.nick_name, sizeof(item.nick_name), p.starterName);
        copyText(item.meeting_number, sizeof(item.meeting_number), p.number);
        copyText(item.title, sizeof(item.title), p.title);
        item.start_time = p.startMs;
        item.end_time = p.endMs;
        item.type = p.audio ? 1 : 0;
        copyText(item.link, sizeof(item.link), p.link);
        item.attendee_count = int32_t(p.attendees.size());
        item.attendees = p.attendees.empty() ? nullptr : new MeetingHistoryAttendee[p.attendees.size()];
        for (size_t k = 0; k < p.attendees.size(); ++k)
            copyText(item.attendees[k].name, sizeof(item.attendees[k].name), p.attendees[k]);
    }
    // The last meeting of this page; the same cursor again when none came.
    copyText(out->next_cursor, sizeof(out->next_cursor), count ? std::to_string(out->items[count - 1].id) : cursor);
    return 0;
}

// The attendee arrays go before the items that point to them. The fields are cleared afterwards,
// so a second call on the same page does nothing.
void releaseHistoryPage(MeetingHistoryInfo* info)
{
    if (!info)
        return;
    for (int i = 0; i < info->count && info->items; ++i)
        delete[] info->items[i].attendees;
    delete[] info->items;
    info->items = nullptr;
    info->count = 0;
}

int deletePastMeeting(SimState& s, int id)
{
    auto& all = s.history.meetings;
    const auto it = std::find_if(all.begin(), all.end(), [id](const SimPastMeeting& p) { return p.id == id; });
    if (it == all.end())
        return 404;
    // Noted before the erase, which invalidates the iterator. The first meeting in the list has
    // none before it and gets 0, the start of the list.
    s.history.deletedAfter.emplace_back(id, it == all.begin() ? 0 : std::prev(it)->id);
    all.erase(it);
    return 0;
}

// An existing file is overwritten; a write that takes fewer bytes than given counts as failed.
bool writeMinutesFile(const std::string& link, const std::string& pathUtf8)
{
    QFile file(QString::fromStdString(pathUtf8));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray body = "minutes of " + QByteArray::fromStdString(link) + "\n";
    return file.write(body) == body.size();
}

void registerHistorySections()
{
    registerSection({"history", parseHistory, 0});
    registerSection({"assistantUrl", parseAssistantUrl, 0});
}

} // namespace ZelSimInternal
