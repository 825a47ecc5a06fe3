#pragma once
// Edge hit-testing and resize steps of the frameless room. Pure geometry so
// it can be checked without a window manager; the room feeds it the global
// cursor position and its own geometry.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>

namespace MeetingRoomFrameEdges {

// Areas are numbered like a keypad: 0 none, 1 top-left, 2 top, 3 top-right,
// 4 left, 6 right, 7 bottom-left, 8 bottom, 9 bottom-right.
enum Area { None = 0, TopLeft = 1, Top = 2, TopRight = 3, Left = 4, Right = 6,
            BottomLeft = 7, Bottom = 8, BottomRight = 9 };

// ptLocal is the cursor in the room's coordinates, size the room's size.
int AreaAt(const QPoint& ptLocal, const QSize& size);
Qt::CursorShape CursorFor(int iArea);

// Whether a step may grow the room: growing a dimension needs the cursor at
// or past the edge being dragged. iNewWidth/iNewHeight are 0 when unchanged.
bool CanGrow(int iArea, const QRect& rcCurrent, const QPoint& ptCursor, int iNewWidth, int iNewHeight);

// The geometry after one step of dx, dy on iArea; empty when the step is
// refused or would reach the minimum size.
QRect StepGeometry(int iArea, const QRect& rcCurrent, const QPoint& ptCursor, const QPoint& ptLast,
                   const QSize& minSize);

}  // namespace MeetingRoomFrameEdges
