// How long one rendering of the side window's subtitle history takes: 1,000
// bilingual lines laid out and painted 400 px wide into the history's pieces
// (what the painting thread does for every new line). Aim: under 500 ms.
// Run by hand in a release build: bench_subtitle_history [lines] [rounds]

#include "MeetingRoom/Subtitles/SubtitleHistoryPainter.h"
#include "MeetingRoom/Subtitles/SubtitlePieceBuffers.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int lines = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 1000;
    const int rounds = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 9;

    std::vector<QString> ids;
    std::map<QString, tagSubtitleV2Item> items;
    const qint64 start = 1765700000000;
    for (int i = 0; i < lines; ++i) {
        tagSubtitleV2Item item;
        item.qstrWordID = QStringLiteral("w%1").arg(i);
        item.qstrName = QStringLiteral("参会者%1").arg(i % 12);
        item.qstrMsgCh = QStringLiteral("第%1句：我们把下周的发布计划再过一遍，测试和文档都要跟上进度。").arg(i);
        item.qstrMsgEn = QStringLiteral("Sentence %1: let us go over next week's release plan once more, tests and "
                                        "documents have to keep up.")
                             .arg(i);
        item.i64TS = start + i * 3000;
        ids.push_back(item.qstrWordID);
        items[item.qstrWordID] = item;
    }
    SubtitleHistoryRequest request;
    request.iWidth = 400;
    request.iHeight = 600;
    request.bOpenDulLanguage = true;

    // As on the painting thread: the page keeps the last rendering while the
    // next one is made, and the pieces' memory is kept between renderings.
    const std::shared_ptr<SubtitlePieceBuffers> buffers = SubtitlePieceBuffers::create();
    std::vector<double> ms;
    SubtitleHistoryRendering last;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        SubtitleHistoryRendering next = SubtitleHistoryPainter(request, ids, items, buffers).render();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        last = next;   // the page installs it; the former pieces' memory goes back
    }
    std::printf("subtitle history of %d bilingual lines, 400 px wide, %d rounds: median %.1f ms, best %.1f ms, "
                "worst %.1f ms; %d pieces, %d px high (aim: under 500 ms)\n",
                lines, rounds, median(ms), *std::min_element(ms.begin(), ms.end()),
                *std::max_element(ms.begin(), ms.end()), int(last.pieces.size()), last.iTotalHeight);
    return 0;
}
