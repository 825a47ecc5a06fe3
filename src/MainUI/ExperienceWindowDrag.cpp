/*
 * Dresses a window whose children already exist with window kind, dragging, title strip and style
 * sheet, and returns the strip for the caller to connect.
 */
#include "MainUI/ExperienceWindowDrag.h"

#include "Common/GenerateResources.h"
#include "Component/WidgetMacTitle.h"
#include "Component/WindowDragFilter.h"
#include "Component/WindowKind.h"

#include <QWidget>

namespace ExperienceWindowDrag {

WidgetMacTitle* setUp(QWidget* window, const QString& title, const QString& qstrStyleSheet)
{
    WindowKind::setUp(window, WindowKind::Kind::Dialog, title, {}, 8);
    WindowDragFilter::install(window, WindowDragFilter::Buttons::LeftOnly, WindowDragFilter::OnPress::Raise);
    auto* strip = new WidgetMacTitle(window);
    strip->enableMax(false);
    strip->enableMin(false);
    strip->move(0, 0);
    strip->show();
    // The callers' own frame fills the window, so the strip must lie above it.
    strip->raise();
    GenerateResources(window, qstrStyleSheet);
    return strip;
}

} // namespace ExperienceWindowDrag
