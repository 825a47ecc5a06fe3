#pragma once
// The scrolling rules of the painted lists (attendees, check-ins, the chat
// recipients, the breakout lists): an offset into the content, moved by
// the wheel, by dragging the content or the thumb, and kept within it.

#include <QWheelEvent>
#include <QtGlobal>

#include <cmath>

namespace PaintedScroll {

// The offset step of a wheel event: the pixel delta when there is one, else
// an eighth of the angle, rounded half up; false when the event moves nothing.
inline bool wheelStep(const QWheelEvent* event, int& iStep)
{
    if (!event->pixelDelta().isNull()) {
        iStep = -event->pixelDelta().y();
        return iStep != 0;
    }
    auto eighth = [](int v) { return int(std::floor(v / 8.0 + 0.5)); };
    iStep = -eighth(event->angleDelta().y());
    return iStep != 0;
}

// 0 … content minus view; 0 when the content fits the view.
inline int clamp(int iOffset, int iContent, int iView)
{
    return qBound(0, iOffset, qMax(0, iContent - iView));
}

// The offset that puts the middle of the thumb (its length in the view's
// pixels) under the pointer's y, kept within the content; 0 without a view.
inline int thumbOffset(int iPointerY, int iThumbLength, int iContent, int iView)
{
    if (iView <= 0)
        return 0;
    const qint64 offset = qint64(iContent) * (iPointerY - iThumbLength / 2) / iView;
    return clamp(int(qBound<qint64>(0, offset, iContent)), iContent, iView);
}

} // namespace PaintedScroll
