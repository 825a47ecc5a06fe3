#pragma once
// The post-meeting windows' frame: frameless and translucent, a title bar
// with only its close button, and dragging by the body: a press restores and
// raises the window and remembers the pointer; a move with the left button
// alone held moves the window by the pointer's step.

class QEvent;
class QPoint;
class QString;
class QWidget;
class WidgetMacTitle;

namespace ExperienceWindowDrag {
// Makes the window frameless with its style sheet and its title bar, and
// has it filter its own events (its eventFilter calls handle()).
WidgetMacTitle* setUp(QWidget* window, const QString& qstrStyleSheet);
// last: the remembered global position of the window's class.
void handle(QWidget* window, QEvent* event, QPoint& last);
} // namespace ExperienceWindowDrag
