#pragma once
// What GetCGWndIDByQWidgetPtr did to each window (ZelSim::isExcludedFromCapture
// reads it). Main thread.

class QWidget;

namespace ZelSimInternal {

// The window of w is taken out of screen capture (bExclude) or let in again,
// for good (bForGood: the screenshot ban) or for a while.
void recordCaptureExclusion(QWidget* w, bool bExclude, bool bForGood);

} // namespace ZelSimInternal
