#pragma once
// While the whiteboard saves a picture of the screen, a visible floating
// window takes itself out of screen capture, and lets itself in again when
// the save is done.

#include "PlatformOperateMac.h"
#include "QGlobalDataSignals.h"

#include <QWidget>

namespace SaveCaptureExclusion {

inline void follow(QWidget* w)
{
    QGlobalDataSignals& hub = QGlobalDataSignals::Instance();
    QObject::connect(&hub, &QGlobalDataSignals::sigWBBtnPressSave, w, [w](QWidget*) {
        if (w->isVisible())
            GetCGWndIDByQWidgetPtr(w, true, false);
    });
    QObject::connect(&hub, &QGlobalDataSignals::sigWBBtnPressSaveEnd, w, [w] {
        if (w->isVisible())
            GetCGWndIDByQWidgetPtr(w, false, false);
    });
}

} // namespace SaveCaptureExclusion
