#pragma once
// The style sheets and pictures of the breakout windows, registered once.

namespace BreakoutResources {
void init();
}
