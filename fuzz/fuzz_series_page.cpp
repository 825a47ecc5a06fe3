// The pages of a recurring series' occurrences as the library hands them
// over, one after the other to the series view (kept from one series to the
// next, as the main window keeps it), each page answering the view's request
// for it: results and error codes of any value, times of any value (mostly
// near one another, now and then any 64-bit number), pages in any order. Input per page: a flags byte (bit 0 a
// failed reply, bit 1 a further page, bit 2 no reply at all), a count byte,
// then per occurrence a kind byte and its times (raw: two 8-byte numbers;
// else 4 bytes of minutes from a fixed day and 2 bytes of duration).
#include "FuzzSupport.h"

#include "Common/Toast.h"
#include "MainUI/MeetingCycleBlocks.h"
#include "MainUI/MeetingCycleWgt.h"
#include "ZelMeetingTypes.h"
#include "ZelSim.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace {

constexpr int kMaxPages = 4;
constexpr int kMaxEntries = 40;
constexpr int64_t kBaseMs = 1924992000000LL; // New Year's Day 2031 (UTC)

template <typename T> T take(FuzzSupport::Input& in)
{
    const QByteArray b = in.bytes(sizeof(T));
    T v{};
    std::memcpy(&v, b.constData(), size_t(b.size()));
    return v;
}

// What the view should show: one block per month in the order the months
// first came, each with all of that month's meetings in the order they came
// (a page in time order).
struct Expected {
    std::vector<QString> titles;
    std::map<QString, std::vector<MeetingCycleRow>> rows;

    void add(std::vector<RelateOccurrence> page)
    {
        std::stable_sort(page.begin(), page.end(),
                         [](const RelateOccurrence& l, const RelateOccurrence& r) { return l.start_time < r.start_time; });
        for (const RelateOccurrence& o : page) {
            const MeetingCycleRow row = MeetingCycleWgt::formatCycleDetailFromMs(o.start_time, o.end_time);
            if (!rows.count(row.month))
                titles.push_back(row.month);
            rows[row.month].push_back(row);
        }
    }
};

void dropToasts()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<Toast*>(w))
            delete w;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Widgets);
    // The pages come from the input, not from the stand-in.
    ZelSim::setSilent(QStringLiteral("CZelSignalHelper::GetRelateAttendListInfo"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    static MeetingCycleWgt* kept = new MeetingCycleWgt;
    MeetingCycleWgt& view = *kept;
    // A new series for every input, opened as the main window opens one.
    static int series = 0;
    const QString id = QStringLiteral("s%1").arg(++series);
    view.resetPage();
    view.queryRelateInfo(QStringLiteral("周会"), QStringLiteral("每周一"), 0, id, 0, false);
    FUZZ_CHECK(view.isBusy() && view.seriesId() == id);
    Expected expected;
    bool failed = false;
    bool more = true;
    bool answered = false;
    // A page is asked for only while the series has more and no failure
    // sent the user back.
    for (int p = 0; p < kMaxPages && !in.atEnd() && !failed && view.hasMore(); ++p) {
        const uint8_t flags = in.byte();
        const int count = in.byte() % (kMaxEntries + 1);
        if (p > 0) {
            // Scrolled to the bottom: the next page is asked for.
            view.queryRelateInfo(QString(), QString(), 0, QString(), p, true);
            FUZZ_CHECK(view.isBusy() && view.isLoadingShown());
        }
        answered = true;
        if (flags & 4) {
            view.onRecRelateInfoList(id, nullptr);
            FUZZ_CHECK(!view.isBusy() && !view.isLoadingShown());
            continue;
        }
        RelateAttendListInfo reply;
        if (flags & 1) {
            reply.result = take<int32_t>(in);
            reply.error_code = take<int32_t>(in);
        }
        reply.next_page = (flags & 2) ? 1 + (flags >> 4) : -int64_t(flags >> 4);
        for (int i = 0; i < count && !in.atEnd(); ++i) {
            RelateOccurrence o;
            if (in.byte() & 1) {
                o.start_time = take<int64_t>(in);
                o.end_time = take<int64_t>(in);
            } else {
                o.start_time = kBaseMs + int64_t(take<int32_t>(in)) * 60000;
                o.end_time = o.start_time + int64_t(take<uint16_t>(in)) * 60000;
            }
            o.id = "occ" + std::to_string(i);
            reply.list.push_back(o);
        }
        // A late answer for another series changes nothing.
        view.onRecRelateInfoList(QStringLiteral("old"), &reply);
        FUZZ_CHECK(view.isBusy());
        view.onRecRelateInfoList(id, &reply);
        FUZZ_CHECK(!view.isBusy() && !view.isLoadingShown());
        if (reply.result != 0 || reply.error_code != 0) {
            failed = true;
            continue;
        }
        expected.add(reply.list);
        more = reply.next_page > 0;
        FUZZ_CHECK(view.hasMore() == more);
    }

    // The header first, then one block per month with every meeting of it,
    // or, for a finished series without any, the note that it has ended.
    QListWidget* list = view.list();
    if (!answered) {
        // Still waiting for the first page: nothing shown yet.
        FUZZ_CHECK(list->count() == 0 && view.isBusy());
        return 0;
    }
    FUZZ_CHECK(list->count() >= 1);
    FUZZ_CHECK(qobject_cast<MeetingCycleHeaderWgt*>(list->itemWidget(list->item(0))));
    FUZZ_CHECK(view.monthCount() == int(expected.titles.size()));
    if (!failed && !more && expected.titles.empty()) {
        FUZZ_CHECK(list->count() == 2);
        auto* note = qobject_cast<MeetingCycleDetailWgt*>(list->itemWidget(list->item(1)));
        FUZZ_CHECK(note && note->table()->rowCount() == 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dropToasts();
        return 0;
    }
    FUZZ_CHECK(list->count() == 1 + int(expected.titles.size()));
    for (int i = 0; i < int(expected.titles.size()); ++i) {
        auto* block = qobject_cast<MeetingCycleDetailWgt*>(list->itemWidget(list->item(1 + i)));
        FUZZ_CHECK(block);
        const QString& title = expected.titles[size_t(i)];
        FUZZ_CHECK(block->titleLabel()->text() == title);
        const std::vector<MeetingCycleRow>& rows = expected.rows[title];
        FUZZ_CHECK(block->table()->rowCount() == int(rows.size()));
        for (int r = 0; r < int(rows.size()); ++r) {
            FUZZ_CHECK(block->table()->item(r, 0)->text() == rows[size_t(r)].day);
            FUZZ_CHECK(block->table()->item(r, 1)->text() == rows[size_t(r)].weekday);
            FUZZ_CHECK(block->table()->item(r, 2)->text() == rows[size_t(r)].time);
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    dropToasts();
    return 0;
}
