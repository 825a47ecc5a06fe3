#pragma once
// Widgets placed by hand (no layout) that show a fixed text: their width
// comes from the text in the font they end up with (their style sheet's),
// not from a number taken on another system's font.

class QWidget;

namespace TextFit {

// The width w needs for its text and its own margins and padding, in the
// font its style sheet gives it (the widget is polished first).
int neededWidth(QWidget* w);

// Makes w at least neededWidth wide; its height and position stay.
void widen(QWidget* w);

} // namespace TextFit
