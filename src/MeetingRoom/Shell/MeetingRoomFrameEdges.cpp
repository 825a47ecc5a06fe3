/*
 * Holds the arithmetic for resizing a frameless window by its edges, with no state between calls.
 * AreaAt names the edge or corner under the cursor in window coordinates, and CursorFor picks the
 * matching shape. During a drag StepGeometry applies the cursor's movement since the last position
 * and lets CanGrow veto the result; for these two the rectangle and the cursor must share one
 * coordinate system.
 */
#include "MeetingRoom/Shell/MeetingRoomFrameEdges.h"

namespace MeetingRoomFrameEdges {

namespace {
// Inclusive at both ends: in a window 800 wide, x from 0 to 5 is the left band and 795 to 800 the
// right.
constexpr int kBand = 5;
}

int AreaAt(const QPoint& pt, const QSize& size)
{
    const int x = pt.x(), y = pt.y(), w = size.width(), h = size.height();
    const bool bLeft = x >= 0 && x <= kBand;
    const bool bRight = x >= w - kBand && x <= w;
    const bool bTop = y >= 0 && y <= kBand;
    const bool bBottom = y >= h - kBand && y <= h;
    // Corners go first because a corner point also lies in two side bands: (3, 2) would otherwise
    // be reported as Left.
    if (bLeft && bTop)
        return TopLeft;
    if (bRight && bTop)
        return TopRight;
    if (bRight && bBottom)
        return BottomRight;
    if (bLeft && bBottom)
        return BottomLeft;
    // bLeft says nothing about y, so a point beside the band but above or below the window is
    // excluded here.
    if (bLeft && y >= 0 && y <= h)
        return Left;
    if (bRight && y >= 0 && y <= h)
        return Right;
    if (bTop && x >= 0 && x <= w)
        return Top;
    if (bBottom && x >= 0 && x <= w)
        return Bottom;
    return None;
}

Qt::CursorShape CursorFor(int iArea)
{
    switch (iArea) {
    case TopLeft:
    case BottomRight:
        return Qt::SizeFDiagCursor;
    case TopRight:
    case BottomLeft:
        return Qt::SizeBDiagCursor;
    case Left:
    case Right:
        return Qt::SizeHorCursor;
    case Top:
    case Bottom:
        return Qt::SizeVerCursor;
    default:
        return Qt::ArrowCursor;
    }
}

bool CanGrow(int iArea, const QRect& rc, const QPoint& pt, int iNewWidth, int iNewHeight)
{
    // Shrinking or keeping a dimension is not growth and needs no edge check; 0 stands for
    // unchanged.
    const bool bGrowW = iNewWidth > 0 && iNewWidth > rc.width();
    const bool bGrowH = iNewHeight > 0 && iNewHeight > rc.height();
    const bool bPastTop = pt.y() <= rc.y();
    const bool bPastBottom = pt.y() >= rc.y() + rc.height();
    const bool bPastLeft = pt.x() <= rc.x();
    const bool bPastRight = pt.x() >= rc.x() + rc.width();
    bool bWidthOk = true, bHeightOk = true;
    switch (iArea) {
    case TopLeft: bWidthOk = bPastLeft; bHeightOk = bPastTop; break;
    case Top: bHeightOk = bPastTop; break;
    case TopRight: bWidthOk = bPastRight; bHeightOk = bPastTop; break;
    case Left: bWidthOk = bPastLeft; break;
    case Right: bWidthOk = bPastRight; break;
    case BottomLeft: bWidthOk = bPastLeft; bHeightOk = bPastBottom; break;
    case Bottom: bHeightOk = bPastBottom; break;
    case BottomRight: bWidthOk = bPastRight; bHeightOk = bPastBottom; break;
    default: return true;
    }
    // With the right edge at 500 and the cursor at 480, widening is refused: after the window
    // stopped at its minimum, the cursor must first catch up with the edge.
    return (!bGrowW || bWidthOk) && (!bGrowH || bHeightOk);
}

QRect StepGeometry(int iArea, const QRect& rc, const QPoint& pt, const QPoint& ptLast, const QSize& minSize)
{
    const int dx = pt.x() - ptLast.x(), dy = pt.y() - ptLast.y();
    int x = rc.x(), y = rc.y(), w = rc.width(), h = rc.height();
    bool bW = false, bH = false;
    switch (iArea) {
    // Left and top edges move the origin and take the same amount off the size, so the opposite
    // edge stays put: x 100, width 400 and dx -10 give x 90, width 410, right edge still 500.
    case TopLeft: x += dx; y += dy; w -= dx; h -= dy; bW = bH = true; break;
    case Top: y += dy; h -= dy; bH = true; break;
    case TopRight: y += dy; w += dx; h -= dy; bW = bH = true; break;
    case Left: x += dx; w -= dx; bW = true; break;
    case Right: w += dx; bW = true; break;
    case BottomLeft: x += dx; w -= dx; h += dy; bW = bH = true; break;
    case Bottom: h += dy; bH = true; break;
    case BottomRight: w += dx; h += dy; bW = bH = true; break;
    default: return QRect();
    }
    if (!CanGrow(iArea, rc, pt, bW ? w : 0, bH ? h : 0))
        return QRect();
    // Reaching the minimum is refused too: with a minimum of 300, 301 passes and 300 does not. One
    // dimension failing drops the whole step.
    if ((bW && w <= minSize.width()) || (bH && h <= minSize.height()))
        return QRect();
    return QRect(x, y, w, h);
}

}  // namespace MeetingRoomFrameEdges
