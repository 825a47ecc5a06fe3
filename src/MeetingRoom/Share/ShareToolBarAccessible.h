#pragma once
// The share toolbar paints its buttons itself, and its more menu its rows:
// a screen reader finds them, by the captions painted on them and where they
// are, through the objects this factory gives Qt's accessibility for the bar
// and the menu. A menu row's press action does what a click on it does.

namespace ShareToolBarAccessible {

// Installs the factory once; later calls do nothing.
void install();

} // namespace ShareToolBarAccessible
