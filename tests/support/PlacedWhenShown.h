#pragma once
// The check of a window that places itself each time it shows: at every
// showing (moved elsewhere before, as a dragged window is) it is placed
// before its native window is made or mapped, so that at its show event
// the widget and its platform window are where it shows.

#include "ShowProbe.h"
#include "TestWaits.h"

#include <QPoint>
#include <QWidget>
#include <QWindow>

namespace PlacedWhenShown {

inline void check(QWidget* w)
{
    QPoint widget(-1, -1);
    QPoint window(-1, -1);
    const ShowProbe atShow([&](QObject* shown) {
        if (shown != w)
            return;
        widget = w->pos();
        window = w->windowHandle() ? w->windowHandle()->geometry().topLeft() : QPoint(-1, -1);
    });
    for (int showing = 0; showing < 2; ++showing) {
        w->move(3, 3);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w, TestWaits::kHangMs));
        QVERIFY(w->pos() != QPoint(3, 3));
        QCOMPARE(widget, w->pos());
        QCOMPARE(window, w->pos());
        w->hide();
    }
}

} // namespace PlacedWhenShown
