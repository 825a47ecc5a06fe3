#pragma once
// The share toolbar paints its buttons itself: a screen reader finds them,
// by the captions painted on them and where they are, through the objects
// this factory gives Qt's accessibility for the bar.

namespace ShareToolBarAccessible {

// Installs the factory once; later calls do nothing.
void install();

} // namespace ShareToolBarAccessible
