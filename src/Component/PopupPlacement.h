#pragma once
// Where a pop-up opened from a control goes: under the control, never over
// it, and inside the screen's work area so that none of it is cut off.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QtGlobal>

namespace PopupPlacement {

// The top-left corner of a pop-up of size opened from anchor (both global):
// gap pixels below the anchor's bottom (above its top when only there it
// fits; below when it fits neither way: never over the anchor), its left
// edge xOffset from the anchor's, moved sideways, as little as it takes,
// into available (ignored when empty). A pop-up wider than available keeps
// its left edge inside.
inline QPoint below(const QRect& anchor, const QSize& size, int xOffset, int gap, const QRect& available)
{
    QPoint at(anchor.x() + xOffset, anchor.y() + anchor.height() + gap);
    if (available.isEmpty())
        return at;
    const int bottom = available.y() + available.height();
    const int above = anchor.y() - gap - size.height();
    if (at.y() + size.height() > bottom && above >= available.top())
        at.setY(above);
    at.setX(qMax(available.left(), qMin(at.x(), available.x() + available.width() - size.width())));
    return at;
}

// The x offset that centres a pop-up of width under an anchor of anchorWidth.
inline int centredOffset(int anchorWidth, int width) { return anchorWidth / 2 - width / 2; }

} // namespace PopupPlacement
