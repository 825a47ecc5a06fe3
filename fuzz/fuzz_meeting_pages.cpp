// Pages of the user's meetings as the library hands them over: past meetings
// in fixed-size records (text fields not always terminated, counts of any
// value, arrays as long as the library made them, or none), and planned
// meetings and the detail block of one with texts of any bytes, ids and
// invited people of any number.
#include "FuzzSupport.h"

#include "MainUI/MainUiMeetingMyMeetingFrm.h"
#include "MainUI/MainUi_Meeting_ScheduleMeetingWgt.h"
#include "ZelMeetingTypes.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

using Frm = MainUiMeetingMyMeetingFrm;

// The rest of the input, read round and round to fill as much as is asked.
class Pool {
public:
    // Takes the bytes by value and moves them in, so the pool owns what it reads. The read
    // position carries on across all draws: the same input replays the same values, and adding or
    // reordering a draw changes what every later one gets.
    explicit Pool(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    uint8_t byte()
    {
        // An empty input yields zeros, which also keeps the modulo below from dividing by zero.
        if (m_bytes.isEmpty())
            return 0;
        const uint8_t b = uint8_t(m_bytes.at(m_pos));
        m_pos = (m_pos + 1) % m_bytes.size();
        return b;
    }
    void fill(void* to, size_t n)
    {
        auto* p = static_cast<uint8_t*>(to);
        if (m_bytes.isEmpty()) {
            std::memset(p, 0, n);
            return;
        }
        // In runs, so that the pages past the caps are made quickly.
        while (n > 0) {
            // A run ends at the end of the input or when the request is met. With 10 bytes,
            // position 8 and n = 5, the runs are 2 bytes and then 3 from the start.
            const size_t run = std::min(n, size_t(m_bytes.size() - m_pos));
            std::memcpy(p, m_bytes.constData() + m_pos, run);
            p += run;
            n -= run;
            m_pos = int((size_t(m_pos) + run) % size_t(m_bytes.size()));
        }
    }
    // T is filled as raw memory, so it must be trivially copyable and accept any bit pattern, as
    // the integers used here do.
    template <typename T> T value()
    {
        T v;
        fill(&v, sizeof v);
        return v;
    }
    std::string text()
    {
        // 0 to 47 bytes of any value, so zero bytes and invalid UTF-8 may occur inside the string.
        std::string s(byte() % 48, '\0');
        fill(&s[0], s.size());
        return s;
    }

private:
    QByteArray m_bytes;
    // Stays below m_bytes.size() whenever there are bytes; both readers wrap it back to 0 at the
    // end.
    int m_pos = 0;
};

// False when a surrogate stands without its partner, which is what a cut through the middle of a
// pair leaves behind.
bool wellFormed(const QString& s)
{
    for (int i = 0; i < s.size(); ++i) {
        if (s.at(i).isHighSurrogate()) {
            if (i + 1 >= s.size() || !s.at(i + 1).isLowSurrogate())
                return false;
            ++i;
        } else if (s.at(i).isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

// The array length comes from the type, so an unterminated field is read to its last byte and not
// beyond.
template <size_t N> QString field(const char (&f)[N])
{
    return QString::fromUtf8(f, int(strnlen(f, N)));
}

// A count as the library may give it: any value, but an array is never
// shorter than a positive count says (the library sized it). Counts beyond
// the cap are kept small enough to allocate.
int count(int raw, int cap, int spread)
{
    if (raw <= 0)
        return raw;
    // Even values give 0 to spread - 1, odd ones start from the cap. With cap 4 and spread 6, raw
    // 8 gives 2 and raw 7 gives 5. All spreads passed here are even, so an odd raw ends above the
    // cap.
    return (raw & 1) ? cap + raw % spread : raw % spread;
}

// Builds a page of past meetings, keeps the arrays behind it alive in local vectors, and compares
// each record from copyPage with its source item.
void checkHistory(Pool& pool, uint8_t shape)
{
    MeetingHistoryInfo page;
    pool.fill(page.next_cursor, sizeof page.next_cursor);
    page.count = count(pool.value<int>(), Frm::kMaxPageEntries, (shape & 2) ? 40 : 8);
    std::vector<MeetingHistoryItem> items;
    std::vector<std::vector<MeetingHistoryAttendee>> attendees;
    // The count keeps its value even without items, so a positive count comes with no array and
    // must still yield no records.
    const bool noItems = shape & 1;
    if (!noItems) {
        // Both vectors get their final size before any pointer into them is taken; growing them
        // later would leave page.items or an item's attendees dangling.
        items.resize(size_t(qMax(page.count, 0)));
        attendees.resize(items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            MeetingHistoryItem& it = items[i];
            // Every byte from the input, the arrays' own ones too.
            pool.fill(&it, offsetof(MeetingHistoryItem, attendee_count));
            // Only the first item can exceed kMaxAttendees, which bounds the cost of a page; the
            // others have at most 9 attendees.
            const bool big = i == 0 && (shape & 4);
            it.attendee_count = count(pool.value<int>(), big ? Frm::kMaxAttendees : 4, big ? 30 : 6);
            const bool none = pool.byte() % 5 == 0;
            if (!none) {
                attendees[i].resize(size_t(qMax(it.attendee_count, 0)));
                for (MeetingHistoryAttendee& a : attendees[i])
                    pool.fill(&a, sizeof a);
                it.attendees = attendees[i].data();
                // An empty vector may return null from data(). A non-null pointer here means that
                // the zero or negative count alone has to stop the read.
                if (attendees[i].empty())
                    it.attendees = reinterpret_cast<MeetingHistoryAttendee*>(&it);   // never read
            } else {
                // The count stays as drawn, so a null array may come with a positive count.
                it.attendees = nullptr;
            }
        }
        page.items = items.empty() ? reinterpret_cast<MeetingHistoryItem*>(&page) : items.data();
    }

    const QVector<Frm::PastRecord> got = Frm::copyPage(page);
    // A negative count reads as 0, and one above the cap as the cap.
    const int expected = noItems ? 0 : qBound(0, page.count, Frm::kMaxPageEntries);
    FUZZ_CHECK(got.size() == expected);
    for (int i = 0; i < got.size(); ++i) {
        const MeetingHistoryItem& it = items[size_t(i)];
        const Frm::PastRecord& rec = got[i];
        FUZZ_CHECK(rec.id == it.id && rec.customerId == it.customer_id);
        FUZZ_CHECK(rec.startMs == it.start_time && rec.endMs == it.end_time && rec.audio == (it.type != 0));
        // The copy may be shortened, but must be a prefix and hold fewer characters than the field
        // has bytes, even when the field is full and unterminated.
        FUZZ_CHECK(field(it.nick_name).startsWith(rec.starter) && rec.starter.size() < int(sizeof it.nick_name));
        FUZZ_CHECK(field(it.meeting_number).startsWith(rec.number) && rec.number.size() < int(sizeof it.meeting_number));
        FUZZ_CHECK(field(it.title).startsWith(rec.title) && rec.title.size() < int(sizeof it.title));
        // Unlike the fields above, the link must come through whole.
        FUZZ_CHECK(rec.link == field(it.link));
        for (const QString* s : {&rec.starter, &rec.number, &rec.title, &rec.link})
            FUZZ_CHECK(wellFormed(*s));
        const int names = it.attendees ? qBound(0, it.attendee_count, Frm::kMaxAttendees) : 0;
        FUZZ_CHECK(rec.names.size() == names);
        for (int k = 0; k < names; ++k)
            FUZZ_CHECK(rec.names[k] == field(it.attendees[k].name) && wellFormed(rec.names[k]));
    }
}

// Stores a page of planned meetings into a map that may already hold some, then checks the result
// against a simple model of which entry wins.
void checkPlanned(Pool& pool, uint8_t shape)
{
    AttendListInfo page;
    const int raw = pool.value<int>();
    page.list.resize(size_t(raw <= 0 ? 0 : count(raw, Frm::kMaxPageEntries, (shape & 2) ? 40 : 8)));
    for (AppointmentOverview& e : page.list) {
        e.meeting_number = pool.text();
        e.creator_customer_id = pool.value<int64_t>();
        // Mostly small ids, so that entries share them.
        const uint8_t kind = pool.byte();
        // Ids 0 to 23 come from most bytes, so 30 and 54 both give 6. The rest use the full 64-bit
        // range, including negative ids and ids too large for the map's int key.
        e.appointment_id = kind < 200 ? int64_t(kind % 24) : pool.value<int64_t>();
        e.title = pool.text();
        e.start_time = pool.value<int64_t>();
        e.end_time = pool.value<int64_t>();
        e.recurrence_id = pool.text();
        e.recurrence_text = pool.text();
        e.appointment_code = pool.text();
        e.password = pool.text();
    }
    Frm::AppointMap into;
    const int held = pool.byte() % 4;
    // Keys 1, 6 and 11 lie within the small id range, so a page can both replace held entries and
    // add new ones.
    for (int i = 0; i < held; ++i)
        into[i * 5 + 1] = std::make_unique<AppointmentInfoAll>();
    // The keys are noted before the call, because storeAppointments changes the map itself.
    std::set<int> before;
    for (const auto& kv : into)
        before.insert(kv.first);

    const bool bNew = Frm::storeAppointments(page, into);

    const size_t read = std::min(page.list.size(), size_t(Frm::kMaxPageEntries));
    // Maps each usable id to its last position among the entries read, since a later entry with
    // the same id replaces the earlier one.
    std::map<int, size_t> last;
    for (size_t i = 0; i < read; ++i) {
        const int64_t id = page.list[i].appointment_id;
        // Tested in 64 bits before narrowing; otherwise 4294967297 would turn into 1 and pass for
        // another meeting.
        if (id > 0 && id <= INT_MAX)
            last[int(id)] = i;
    }
    bool anyNew = false;
    for (const auto& kv : last)
        anyNew = anyNew || !before.count(kv.first);
    FUZZ_CHECK(bNew == anyNew);
    FUZZ_CHECK(into.size() <= before.size() + last.size());
    for (const auto& kv : into) {
        FUZZ_CHECK(kv.first > 0 && kv.second);
        const auto it = last.find(kv.first);
        // An id the page did not bring can only be one that was held before.
        if (it == last.end()) {
            FUZZ_CHECK(before.count(kv.first) == 1);
            continue;
        }
        const AppointmentOverview& e = page.list[it->second];
        const AppointmentInfoAll& r = *kv.second;
        FUZZ_CHECK(r.appointment_id == e.appointment_id && r.title == e.title && r.password == e.password
                   && r.meeting_number == e.meeting_number && r.appointment_code == e.appointment_code
                   && r.start_time == e.start_time && r.detail.attendees.empty());
    }
}

// A shown text: the start of the record's text on one line, bounded, whole characters.
bool shownFrom(const QString& shown, const std::string& text, int cap)
{
    // The explicit length keeps text after a zero byte in the comparison.
    QString full = QString::fromUtf8(text.data(), int(text.size()));
    // Each line break becomes one space, so "\r\n" gives two and the length stays the same.
    full.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    if (!wellFormed(shown) || shown.size() > cap || !full.startsWith(shown))
        return false;
    // One short of the cap is right only where the last unit would be half a pair: with cap 10, a
    // high surrogate at index 9 leaves 9. The prefix test above ensures at(cap - 1) exists when it
    // is reached.
    return shown.size() == qMin(full.size(), cap) || (shown.size() == cap - 1 && full.at(cap - 1).isHighSurrogate());
}

std::string longText(Pool& pool)
{
    // Now and then longer than any cap, to reach the cuts.
    const uint8_t kind = pool.byte();
    // One byte value in eight gives 2100 to 2107 bytes, the others 0 to 47.
    std::string s(kind < 224 ? kind % 48 : 2100 + kind % 8, '\0');
    pool.fill(&s[0], s.size());
    return s;
}

// Fills one detail record and checks what ReadRecord makes of it for display: the id, the
// shortened texts and the list of people.
void checkDetail(Pool& pool, uint8_t shape)
{
    using Page = MainUi_Meeting_ScheduleMeetingWgt;
    AppointmentInfoAll record;
    record.appointment_id = pool.value<int64_t>();
    record.title = longText(pool);
    record.password = longText(pool);
    record.meeting_number = longText(pool);
    record.detail.theme = longText(pool);
    record.detail.appointment_code = pool.text();
    const int raw = pool.value<int>();
    record.detail.attendees.resize(size_t(raw <= 0 ? 0 : count(raw, Page::kMaxAttendees, (shape & 2) ? 40 : 8)));
    for (AppointmentAttendee& a : record.detail.attendees) {
        a.customer_id = pool.value<int32_t>();
        a.name = (shape & 4) ? longText(pool) : pool.text();
    }

    const Page::ShownRecord shown = Page::ReadRecord(record);
    // An id outside 1 to INT_MAX must be shown as 0, not truncated.
    const bool usable = record.appointment_id > 0 && record.appointment_id <= INT_MAX;
    FUZZ_CHECK(shown.appointId == (usable ? int(record.appointment_id) : 0));
    FUZZ_CHECK(shownFrom(shown.title, record.title, Page::kMaxShownText));
    FUZZ_CHECK(shownFrom(shown.theme, record.detail.theme, Page::kMaxShownText));
    FUZZ_CHECK(shownFrom(shown.password, record.password, Page::kMaxShortText));
    FUZZ_CHECK(shownFrom(shown.number, record.meeting_number, Page::kMaxShortText));
    const int people = int(std::min(record.detail.attendees.size(), size_t(Page::kMaxAttendees)));
    // Names and ids are parallel lists, so both must be cut at the same person.
    FUZZ_CHECK(shown.names.size() == people && shown.customerIds.size() == people);
    for (int i = 0; i < people; ++i) {
        FUZZ_CHECK(shown.customerIds[i] == record.detail.attendees[size_t(i)].customer_id);
        FUZZ_CHECK(shownFrom(shown.names[i], record.detail.attendees[size_t(i)].name, Page::kMaxShortText));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Core);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    const uint8_t shape = in.byte();
    Pool pool(in.rest());
    // Bit 8 wins over bit 16, and neither means history. The low bits vary the chosen check: 20
    // runs the detail check with long names, 6 a history page with the wider spread and a large
    // first attendee list.
    if (shape & 8)
        checkPlanned(pool, shape);
    else if (shape & 16)
        checkDetail(pool, shape);
    else
        checkHistory(pool, shape);
    return 0;
}
