#pragma once
// Dragging of the post-meeting windows by their body: a press restores and
// raises the window and remembers the pointer; a move with the left button
// alone held moves the window by the pointer's step.

class QEvent;
class QPoint;
class QWidget;

namespace ExperienceWindowDrag {
// last: the remembered global position of the window's class.
void handle(QWidget* window, QEvent* event, QPoint& last);
} // namespace ExperienceWindowDrag
