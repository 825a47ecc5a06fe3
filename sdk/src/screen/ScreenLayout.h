#pragma once
// Where the tiles of the screen module go: a pure function of the layout
// mode, the area, the tiles in order and which of them are shown large.

#include <QRect>
#include <QSize>

#include <vector>

namespace ZelScreen {

// Only the tiles of the page shown are placed: a meeting of thousands costs
// the layout what one page holds.
struct Place {
    int index = 0;   // the tile's place in order
    QRect rect;
    bool big = false;   // shown large
};
struct Placement {
    std::vector<Place> placed;   // in order of the tiles; the others are not on this page
    int pages = 1;
    int page = 0;                // the page shown (clamped)
};

// Tiles per page of the grid modes and thumbnails per page otherwise.
int gridCapacity(int mode);

// count tiles in order; mains: indices of the tiles shown large (speaker
// modes use the first, two speakers the first two, full screen the first).
Placement layoutTiles(int mode, const QSize& area, int count, const std::vector<int>& mains, int page);

} // namespace ZelScreen
