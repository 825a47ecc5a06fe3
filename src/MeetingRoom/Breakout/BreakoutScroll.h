#pragma once
// The scrolling rules the painted breakout lists share.

#include <QWheelEvent>

#include <cmath>

namespace BreakoutScroll {

// The offset step of a wheel event: the pixel delta when there is one, else
// an eighth of the angle, rounded half up; false when the event moves nothing.
inline bool wheelStep(const QWheelEvent* event, int& iStep)
{
    if (!event->pixelDelta().isNull()) {
        iStep = -event->pixelDelta().y();
        return true;
    }
    auto eighth = [](int v) { return int(std::floor(v / 8.0 + 0.5)); };
    if (eighth(event->angleDelta().x()) == 0 && eighth(event->angleDelta().y()) == 0)
        return false;
    iStep = -eighth(event->angleDelta().y());
    return true;
}

// 0 … content minus view; 0 when that bound is below 1.
inline int clamp(int iOffset, int iContent, int iView)
{
    const int iMax = iContent - iView;
    if (iMax < 1)
        return 0;
    return iOffset < 0 ? 0 : (iOffset > iMax ? iMax : iOffset);
}

} // namespace BreakoutScroll
