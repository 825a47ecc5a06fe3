// The side window's subtitle history as the painting thread keeps it while a
// meeting goes on: bilingual lines arrive one by one into the subtitle store,
// and for each the thread copies the store, brings its layout up to date and
// paints the band the page shows (the view and half a view above and below,
// following the history's end), 400 px wide.
// Aims: a new line costs the same whatever the history's length; memory
// stays bounded by what the page shows (under 50 MB at 10,000 lines, also at
// a pixel ratio of 2); the band replaced goes at once.
// Run by hand in a release build:
//   bench_subtitle_history [lines] [pixel ratio] [view height]

#include "GlobalSubtitleData.h"
#include "MeetingRoom/Subtitles/SubtitleHistoryPainter.h"

#include <QApplication>
#include <QElapsedTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(double(v.size()) * p))];
}

long peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

tagSubtitleV2Item line(int i)
{
    tagSubtitleV2Item item;
    item.qstrWordID = QStringLiteral("w%1").arg(i);
    item.qstrName = QStringLiteral("参会者%1").arg(i % 12);
    item.qstrMsgCh = QStringLiteral("第%1句：我们把下周的发布计划再过一遍，测试和文档都要跟上进度。").arg(i);
    item.qstrMsgEn =
        QStringLiteral("Sentence %1: let us go over next week's release plan once more, tests and documents have to "
                       "keep up.")
            .arg(i);
    item.i64TS = 1765700000000 + qint64(i) * 3000;
    return item;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int lines = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 1000;
    const double ratio = argc > 2 ? std::max(1.0, QByteArray(argv[2]).toDouble()) : 1.0;
    const int view = argc > 3 ? std::max(100, QByteArray(argv[3]).toInt()) : 600;

    SubtitleHistoryRequest request;
    request.iWidth = 400;
    request.iHeight = view;
    request.dDevicePixelRatio = ratio;
    request.bOpenDulLanguage = true;
    request.bHasScrollBar = true;
    request.iBandHeight = 2 * view;
    request.bFollowEnd = true;

    // As on the painting thread: the layout is kept, the page holds the last
    // band while the next one is made, and lets it go when that one comes.
    SubtitleHistoryLayout layout;
    SubtitleHistoryRendering shown;
    std::vector<double> ms;       // one per line, in order
    std::vector<double> copyMs;   // of it, the store's copies (the library's)
    std::vector<double> ownMs;    // of it, layout and painting
    ms.reserve(size_t(lines));
    QElapsedTimer all;
    all.start();
    for (int i = 0; i < lines; ++i) {
        tagSubtitleV2Item item = line(i);
        CGlobalSubtitleData::UpdateSubtitleItem(item);
        QElapsedTimer timer;
        timer.start();
        const std::map<QString, tagSubtitleV2Item> items = CGlobalSubtitleData::CopyMapSubtitleItems();
        const std::vector<QString> ids = CGlobalSubtitleData::CopySubtitleIDVector();
        const qint64 copied = timer.nsecsElapsed();
        layout.update(request, ids, items);
        SubtitleHistoryRendering next = SubtitleHistoryPainter::render(layout, request);
        const qint64 done = timer.nsecsElapsed();
        ms.push_back(double(done) / 1e6);
        copyMs.push_back(double(copied) / 1e6);
        ownMs.push_back(double(done - copied) / 1e6);
        shown = next;
    }
    const double total = double(all.nsecsElapsed()) / 1e6;
    // The cost of a line early and late in the meeting.
    const size_t tenth = std::max<size_t>(1, ms.size() / 10);
    const auto firstTenth = [tenth](const std::vector<double>& v) {
        return median(std::vector<double>(v.begin(), v.begin() + long(tenth)));
    };
    const auto lastTenth = [tenth](const std::vector<double>& v) {
        return median(std::vector<double>(v.end() - long(tenth), v.end()));
    };

    // Everything laid out anew (the page's width or the languages changed).
    request.iWidth = 380;
    QElapsedTimer relayout;
    relayout.start();
    layout.update(request, CGlobalSubtitleData::CopySubtitleIDVector(), CGlobalSubtitleData::CopyMapSubtitleItems());
    shown = SubtitleHistoryPainter::render(layout, request);
    const double relayoutMs = double(relayout.nsecsElapsed()) / 1e6;

    std::printf("subtitle history, %d bilingual lines one by one, 400 px wide, pixel ratio %.1f, view %d px:\n"
                "  a new line: median %.2f ms, 99th percentile %.2f ms, worst %.2f ms; first tenth median %.2f ms, "
                "last tenth median %.2f ms (aim: the same)\n"
                "    of it layout and painting: first tenth %.2f ms, last tenth %.2f ms; the store's copies: first "
                "tenth %.2f ms, last tenth %.2f ms\n"
                "  all lines %.0f ms; everything laid out anew %.0f ms\n"
                "  history %d px high, band %d x %d device px; peak RSS %ld MB (aim: under 50 MB)\n",
                lines, ratio, view, median(ms), percentile(ms, 0.99), *std::max_element(ms.begin(), ms.end()),
                firstTenth(ms), lastTenth(ms), firstTenth(ownMs), lastTenth(ownMs), firstTenth(copyMs),
                lastTenth(copyMs), total, relayoutMs, shown.iTotalHeight,
                shown.pieces.isEmpty() ? 0 : shown.pieces.first().width(),
                shown.pieces.isEmpty() ? 0 : shown.pieces.first().height(), peakRssMb());
    return 0;
}
