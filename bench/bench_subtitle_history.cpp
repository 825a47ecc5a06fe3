// The side window's subtitle history as the painting thread keeps it while a
// meeting goes on: bilingual lines arrive one by one into the subtitle store,
// and for each the thread copies the store, brings its layout up to date,
// drops the copies and paints the band the page shows (the view, following
// the history's end, in strips: those still right are taken over from the
// band before), 400 px wide.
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
#include <memory>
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

double peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

int bandRows(const SubtitleHistoryRendering& rendering)
{
    int rows = 0;
    for (const QImage& piece : rendering.pieces)
        rows += piece.height();
    return rows;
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
    request.iBandHeight = view;
    request.bFollowEnd = true;

    // As on the painting thread: the layout and the band's strips are kept,
    // the page holds the last band while the next one is made, and lets it
    // go when that one comes.
    SubtitleHistoryLayout layout;
    SubtitleHistoryBand band;
    SubtitleHistoryRendering shown;
    std::vector<double> ms;       // one per line, in order: copies, layout, painting
    std::vector<double> copyMs;   // of it, the store's copies (the library's)
    std::vector<double> dropMs;   // of it, letting the copies go (the library's containers)
    ms.reserve(size_t(lines));
    copyMs.reserve(size_t(lines));
    dropMs.reserve(size_t(lines));
    long strips = 0;
    QElapsedTimer all;
    all.start();
    for (int i = 0; i < lines; ++i) {
        tagSubtitleV2Item item = line(i);
        CGlobalSubtitleData::UpdateSubtitleItem(item);
        QElapsedTimer timer;
        timer.start();
        auto items = std::make_unique<const std::map<QString, tagSubtitleV2Item>>(
            CGlobalSubtitleData::CopyMapSubtitleItems());
        auto ids = std::make_unique<const std::vector<QString>>(CGlobalSubtitleData::CopySubtitleIDVector());
        const qint64 copied = timer.nsecsElapsed();
        layout.update(request, *ids, *items);
        const qint64 laidOut = timer.nsecsElapsed();
        items.reset();
        ids.reset();
        const qint64 dropped = timer.nsecsElapsed();
        SubtitleHistoryRendering next = band.render(layout, request);
        const qint64 done = timer.nsecsElapsed();
        ms.push_back(double(done) / 1e6);
        copyMs.push_back(double(copied) / 1e6);
        dropMs.push_back(double(dropped - laidOut) / 1e6);
        strips += band.paintedLast();
        shown = next;
    }
    const double total = double(all.nsecsElapsed()) / 1e6;
    const double linesRssMb = peakRssMb();
    std::vector<double> ownMs(ms.size());   // layout and painting
    for (size_t i = 0; i < ms.size(); ++i)
        ownMs[i] = ms[i] - copyMs[i] - dropMs[i];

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
    shown = band.render(layout, request);
    const double relayoutMs = double(relayout.nsecsElapsed()) / 1e6;

    std::printf("subtitle history, %d bilingual lines one by one, 400 px wide, pixel ratio %.1f, view %d px:\n"
                "  a new line: median %.2f ms, 99th percentile %.2f ms, worst %.2f ms; first tenth median %.2f ms, "
                "last tenth median %.2f ms (aim: the same)\n"
                "    of it layout and painting: first tenth %.2f ms, last tenth %.2f ms; the store's copies: first "
                "tenth %.2f ms, last tenth %.2f ms; letting them go: first tenth %.2f ms, last tenth %.2f ms\n"
                "  all lines %.0f ms; everything laid out anew %.0f ms; %.1f strips painted a line\n"
                "  history %d px high, band %d x %d device px in %d strips; peak RSS %.1f MB while the lines came, %.1f MB "
                "after laying out anew (aim: under 50 MB)\n",
                lines, ratio, view, median(ms), percentile(ms, 0.99), *std::max_element(ms.begin(), ms.end()),
                firstTenth(ms), lastTenth(ms), firstTenth(ownMs), lastTenth(ownMs), firstTenth(copyMs),
                lastTenth(copyMs), firstTenth(dropMs), lastTenth(dropMs), total, relayoutMs,
                double(strips) / double(lines), shown.iTotalHeight,
                shown.pieces.isEmpty() ? 0 : shown.pieces.first().width(), bandRows(shown), int(shown.pieces.size()),
                linesRssMb, peakRssMb());
    return 0;
}
