/*
 * Turns a layout mode, an area and a tile count into rectangles for one page of tiles. layoutTiles
 * first reduces the requested mains to valid, distinct indices and then branches on the mode: grid
 * modes go through grid, modes with a thumbnail strip place their large tiles and leave the rest
 * to strip, and the others place their tiles directly. All branches append to one Placement, which
 * is sorted by tile index at the end. Nothing is kept between calls, so equal input gives an equal
 * layout.
 */
#include "ScreenLayout.h"

#include <algorithm>
#include <cmath>

namespace ZelScreen {

namespace {

// Pixels between neighbouring cells, and between the large tiles and the strip.
constexpr int kGap = 4;

// A 16:9 rectangle as large as fits in cell, centred in it.
QRect fit169(const QRect& cell)
{
    // A cell without area still yields a 1 by 1 rectangle at its corner, so the result is never
    // empty.
    if (cell.width() <= 0 || cell.height() <= 0)
        return QRect(cell.topLeft(), QSize(1, 1));
    // Width is tried first and height only limits it. A 160x120 cell gives 160x90, moved down by
    // 15; a 320x90 cell would need a height of 180, so it becomes 160x90, moved right by 80.
    int w = cell.width();
    int h = w * 9 / 16;
    if (h > cell.height()) {
        h = cell.height();
        w = h * 16 / 9;
    }
    // Integer division can reach 0: a cell 1 wide gives a height of 0 before this.
    w = std::max(1, w);
    h = std::max(1, h);
    return QRect(cell.x() + (cell.width() - w) / 2, cell.y() + (cell.height() - h) / 2, w, h);
}

// Fills cells row by row, where first is the tile index of the first cell. With first 6 and 3
// columns, i = 4 lands in column 1 of row 1 as tile 10.
void grid(Placement& out, const QRect& area, int first, int count, int cols, int rows)
{
    cols = std::max(1, cols);
    rows = std::max(1, rows);
    // Only the gaps between columns are taken off: 1000 wide with 3 columns gives (1000 - 8) / 3 =
    // 330.
    const int cellW = std::max(1, (area.width() - kGap * (cols - 1)) / cols);
    const int cellH = std::max(1, (area.height() - kGap * (rows - 1)) / rows);
    out.placed.reserve(out.placed.size() + size_t(std::max(0, count)));
    for (int i = 0; i < count; ++i) {
        const int c = i % cols;
        const int r = i / cols;
        out.placed.push_back(
            {first + i, fit169(QRect(area.x() + c * (cellW + kGap), area.y() + r * (cellH + kGap), cellW, cellH))});
    }
}

// The i-th tile in order that is not one of mains (sorted).
int nthOther(int i, const std::vector<int>& sortedMains)
{
    // Needs ascending mains, as each one at or before the running index pushes it on by one. With
    // mains 1 and 3, i = 2 becomes 3 and then 4; in the order 3, 1 it would stop at 3, which is a
    // main.
    for (int m : sortedMains)
        if (m <= i)
            ++i;
    return i;
}

// Thumbnails of one page along a strip (vertical or horizontal): restCount
// tiles, those in order less the mains.
void strip(Placement& out, const QRect& area, int restCount, const std::vector<int>& sortedMains, bool vertical,
           int page)
{
    // Leaves pages and page at their defaults of 1 and 0. A small view can leave no room for a
    // strip, so the area may well be empty here.
    if (restCount <= 0 || area.width() <= 0 || area.height() <= 0)
        return;
    const int thumbW = vertical ? area.width() : std::max(1, area.height() * 16 / 9);
    const int thumbH = vertical ? std::max(1, area.width() * 9 / 16) : area.height();
    const int along = vertical ? area.height() : area.width();
    const int step = (vertical ? thumbH : thumbW) + kGap;
    // The last thumbnail needs no gap after it, hence the added one: a length of 372 with step 94
    // holds 4, where 372 / 94 would give 3. The minimum of 1 also protects the division below.
    const int capacity = std::max(1, (along + kGap) / step);
    // Rounds up, so 9 thumbnails at 4 per page make 3 pages. A request for page 7 is clamped to 2
    // and shows the single thumbnail left.
    out.pages = std::max(1, (restCount + capacity - 1) / capacity);
    out.page = std::clamp(page, 0, out.pages - 1);
    const int first = out.page * capacity;
    out.placed.reserve(out.placed.size() + size_t(std::min(restCount, first + capacity) - first));
    for (int i = first; i < restCount && i < first + capacity; ++i) {
        const int k = i - first;
        const QRect cell = vertical ? QRect(area.x(), area.y() + k * step, thumbW, thumbH)
                                    : QRect(area.x() + k * step, area.y(), thumbW, thumbH);
        out.placed.push_back({nthOther(i, sortedMains), cell});
    }
}

} // namespace

// The 0 for other modes is also how layoutTiles recognises that a mode is not a grid.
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
    if (count == 0 || size.width() <= 0 || size.height() <= 0)
        return out;
    const QRect area(QPoint(0, 0), size);
    // Keeps the requested order, since mains[0] gets the main place, and drops repeats and indices
    // out of range: 7, 2, 2 with 5 tiles leaves just 2.
    std::vector<int> mains;
    for (int m : mainsIn)
        if (m >= 0 && m < count && std::find(mains.begin(), mains.end(), m) == mains.end())
            mains.push_back(m);
    if (mains.empty())
        mains.push_back(0);
    // The first n mains, sorted, and how many tiles are left beside them.
    const auto firstMains = [&mains](size_t n) {
        // Sorted for nthOther only; mains itself stays in requested order.
        std::vector<int> out(mains.begin(), mains.begin() + long(std::min(n, mains.size())));
        std::sort(out.begin(), out.end());
        return out;
    };

    if (const int capacity = gridCapacity(mode)) {
        out.pages = (count + capacity - 1) / capacity;
        out.page = std::clamp(page, 0, out.pages - 1);
        const int first = out.page * capacity;
        const int onPage = std::min(count, first + capacity) - first;
        int cols = 0;
        int rows = 0;
        if (mode == 1) {
            // The squarest grid that holds the page: 5 tiles give 3 columns and 2 rows.
            cols = int(std::ceil(std::sqrt(double(onPage))));
            rows = (onPage + cols - 1) / cols;
        } else {
            // Columns times rows must equal gridCapacity, 6 and 8 here, or a full page would run
            // out of the area. A partly filled page keeps the same cell size.
            cols = mode == 2 ? 3 : 4;
            rows = 2;
        }
        grid(out, area, first, onPage, cols, rows);
    } else if (mode == 4) {
        const std::vector<int> one = firstMains(1);
        out.placed.push_back({mains[0], area});
        if (count > 1) {
            // A quarter-width tile laid over the main one near the bottom right corner. An area
            // 1280 wide gives 320x180 at x = 1279 - 320 - 8 = 951.
            const int w = std::max(2, area.width() / 4);
            const int h = std::max(1, w * 9 / 16);
            out.placed.push_back({nthOther(0, one), QRect(area.right() - w - 8, area.bottom() - h - 8, w, h)});
        }
    } else if (mode == 5 || mode == 6 || mode == 7) {
        const std::vector<int> one = firstMains(1);
        const int restCount = count - 1;
        if (restCount == 0) {
            out.placed.push_back({mains[0], area});
        } else if (mode == 5) {
            // At a width of 1000 the main tile takes 800 and the strip 196, starting at 804.
            const int mainW = area.width() * 4 / 5;
            out.placed.push_back({mains[0], QRect(0, 0, mainW, area.height())});
            strip(out, QRect(mainW + kGap, 0, area.width() - mainW - kGap, area.height()), restCount, one, true, page);
        } else {
            const int mainH = area.height() * 4 / 5;
            const int stripH = area.height() - mainH - kGap;
            if (mode == 6) {
                out.placed.push_back({mains[0], QRect(0, 0, area.width(), mainH)});
                strip(out, QRect(0, mainH + kGap, area.width(), stripH), restCount, one, false, page);
            } else {
                out.placed.push_back({mains[0], QRect(0, stripH + kGap, area.width(), mainH)});
                strip(out, QRect(0, 0, area.width(), stripH), restCount, one, false, page);
            }
        }
    } else if (mode == 8) {
        // Fills the second place with the lowest tile not yet a main: main 3 alone is joined by 0.
        // With a single tile there is no second one, and it gets the full width below.
        if (mains.size() < 2)
            for (int i = 0; i < count && mains.size() < 2; ++i)
                if (std::find(mains.begin(), mains.end(), i) == mains.end())
                    mains.push_back(i);
        const std::vector<int> two = firstMains(2);
        // Only the first two mains are taken out; further ones appear in the strip like other
        // tiles.
        const int restCount = count - int(two.size());
        const int mainH = restCount == 0 ? area.height() : area.height() * 4 / 5;
        const int halfW = (area.width() - kGap) / 2;
        out.placed.push_back({mains[0], fit169(QRect(0, 0, mains.size() > 1 ? halfW : area.width(), mainH))});
        if (mains.size() > 1)
            out.placed.push_back({mains[1], fit169(QRect(halfW + kGap, 0, halfW, mainH))});
        strip(out, QRect(0, mainH + kGap, area.width(), area.height() - mainH - kGap), restCount, two, false, page);
    } else {   // 9: the one tile fills the view
        out.placed.push_back({mains[0], area});
    }
    std::sort(out.placed.begin(), out.placed.end(), [](const Place& a, const Place& b) { return a.index < b.index; });
    // Doubling the width avoids rounding: in an area 1001 wide, 501 counts as big and 500 does
    // not.
    for (Place& p : out.placed)
        p.big = p.rect.width() * 2 >= area.width();
    return out;
}

} // namespace ZelScreen
