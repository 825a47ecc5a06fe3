#include "ScreenLayout.h"

#include <algorithm>
#include <cmath>

namespace ZelScreen {

namespace {

constexpr int kGap = 4;

// A 16:9 rectangle as large as fits in cell, centred in it.
QRect fit169(const QRect& cell)
{
    if (cell.width() <= 0 || cell.height() <= 0)
        return QRect(cell.topLeft(), QSize(1, 1));
    int w = cell.width();
    int h = w * 9 / 16;
    if (h > cell.height()) {
        h = cell.height();
        w = h * 16 / 9;
    }
    w = std::max(1, w);
    h = std::max(1, h);
    return QRect(cell.x() + (cell.width() - w) / 2, cell.y() + (cell.height() - h) / 2, w, h);
}

void grid(Placement& out, const QRect& area, const std::vector<int>& tiles, int cols, int rows)
{
    cols = std::max(1, cols);
    rows = std::max(1, rows);
    const int cellW = std::max(1, (area.width() - kGap * (cols - 1)) / cols);
    const int cellH = std::max(1, (area.height() - kGap * (rows - 1)) / rows);
    for (size_t i = 0; i < tiles.size(); ++i) {
        const int c = int(i) % cols;
        const int r = int(i) / cols;
        out.rects[size_t(tiles[i])] =
            fit169(QRect(area.x() + c * (cellW + kGap), area.y() + r * (cellH + kGap), cellW, cellH));
    }
}

// Thumbnails of one page along a strip (vertical or horizontal).
void strip(Placement& out, const QRect& area, const std::vector<int>& rest, bool vertical, int page)
{
    if (rest.empty() || area.width() <= 0 || area.height() <= 0)
        return;
    const int thumbW = vertical ? area.width() : std::max(1, area.height() * 16 / 9);
    const int thumbH = vertical ? std::max(1, area.width() * 9 / 16) : area.height();
    const int along = vertical ? area.height() : area.width();
    const int step = (vertical ? thumbH : thumbW) + kGap;
    const int capacity = std::max(1, (along + kGap) / step);
    out.pages = std::max(1, int((rest.size() + size_t(capacity) - 1) / size_t(capacity)));
    out.page = std::clamp(page, 0, out.pages - 1);
    const size_t first = size_t(out.page) * size_t(capacity);
    for (size_t i = first; i < rest.size() && i < first + size_t(capacity); ++i) {
        const int k = int(i - first);
        const QRect cell = vertical ? QRect(area.x(), area.y() + k * step, thumbW, thumbH)
                                    : QRect(area.x() + k * step, area.y(), thumbW, thumbH);
        out.rects[size_t(rest[i])] = cell;
    }
}

} // namespace

int gridCapacity(int mode)
{
    switch (mode) {
    case 1:
        return 25;
    case 2:
        return 6;
    case 3:
        return 8;
    default:
        return 0;
    }
}

Placement layoutTiles(int mode, const QSize& size, int count, const std::vector<int>& mainsIn, int page)
{
    Placement out;
    count = std::max(0, count);
    out.rects.assign(size_t(count), QRect());
    out.big.assign(size_t(count), false);
    if (count == 0 || size.width() <= 0 || size.height() <= 0)
        return out;
    const QRect area(QPoint(0, 0), size);
    std::vector<int> mains;
    for (int m : mainsIn)
        if (m >= 0 && m < count && std::find(mains.begin(), mains.end(), m) == mains.end())
            mains.push_back(m);
    if (mains.empty())
        mains.push_back(0);
    std::vector<int> rest;
    const auto restAfter = [&](size_t nMains) {
        rest.clear();
        for (int i = 0; i < count; ++i)
            if (std::find(mains.begin(), mains.begin() + long(std::min(nMains, mains.size())), i)
                == mains.begin() + long(std::min(nMains, mains.size())))
                rest.push_back(i);
    };

    if (const int capacity = gridCapacity(mode)) {
        out.pages = (count + capacity - 1) / capacity;
        out.page = std::clamp(page, 0, out.pages - 1);
        std::vector<int> tiles;
        for (int i = out.page * capacity; i < count && i < (out.page + 1) * capacity; ++i)
            tiles.push_back(i);
        int cols = 0;
        int rows = 0;
        if (mode == 1) {
            cols = int(std::ceil(std::sqrt(double(tiles.size()))));
            rows = int((tiles.size() + size_t(cols) - 1) / size_t(cols));
        } else {
            cols = mode == 2 ? 3 : 4;
            rows = 2;
        }
        grid(out, area, tiles, cols, rows);
    } else if (mode == 4) {
        restAfter(1);
        out.rects[size_t(mains[0])] = area;
        if (!rest.empty()) {
            const int w = std::max(2, area.width() / 4);
            const int h = std::max(1, w * 9 / 16);
            out.rects[size_t(rest[0])] = QRect(area.right() - w - 8, area.bottom() - h - 8, w, h);
        }
    } else if (mode == 5 || mode == 6 || mode == 7) {
        restAfter(1);
        if (rest.empty()) {
            out.rects[size_t(mains[0])] = area;
        } else if (mode == 5) {
            const int mainW = area.width() * 4 / 5;
            out.rects[size_t(mains[0])] = QRect(0, 0, mainW, area.height());
            strip(out, QRect(mainW + kGap, 0, area.width() - mainW - kGap, area.height()), rest, true, page);
        } else {
            const int mainH = area.height() * 4 / 5;
            const int stripH = area.height() - mainH - kGap;
            if (mode == 6) {
                out.rects[size_t(mains[0])] = QRect(0, 0, area.width(), mainH);
                strip(out, QRect(0, mainH + kGap, area.width(), stripH), rest, false, page);
            } else {
                out.rects[size_t(mains[0])] = QRect(0, stripH + kGap, area.width(), mainH);
                strip(out, QRect(0, 0, area.width(), stripH), rest, false, page);
            }
        }
    } else if (mode == 8) {
        if (mains.size() < 2)
            for (int i = 0; i < count && mains.size() < 2; ++i)
                if (std::find(mains.begin(), mains.end(), i) == mains.end())
                    mains.push_back(i);
        restAfter(2);
        const int mainH = rest.empty() ? area.height() : area.height() * 4 / 5;
        const int halfW = (area.width() - kGap) / 2;
        out.rects[size_t(mains[0])] = fit169(QRect(0, 0, mains.size() > 1 ? halfW : area.width(), mainH));
        if (mains.size() > 1)
            out.rects[size_t(mains[1])] = fit169(QRect(halfW + kGap, 0, halfW, mainH));
        strip(out, QRect(0, mainH + kGap, area.width(), area.height() - mainH - kGap), rest, false, page);
    } else {   // 9: the one tile fills the view
        out.rects[size_t(mains[0])] = area;
    }
    for (int i = 0; i < count; ++i) {
        const QRect& r = out.rects[size_t(i)];
        out.big[size_t(i)] = !r.isNull() && r.width() * 2 >= area.width();
    }
    return out;
}

} // namespace ZelScreen
