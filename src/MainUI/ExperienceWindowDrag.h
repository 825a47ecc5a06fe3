#pragma once
// The post-meeting windows' frame: frameless and translucent, a title bar
// with only its close button, and dragging by the body (a press restores and
// raises the window).

class QString;
class QWidget;
class WidgetMacTitle;

namespace ExperienceWindowDrag {
// Makes the window frameless and draggable, titled title for the task bar,
// with its style sheet and its title bar.
WidgetMacTitle* setUp(QWidget* window, const QString& title, const QString& qstrStyleSheet);
} // namespace ExperienceWindowDrag
