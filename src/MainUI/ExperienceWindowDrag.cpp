#include "MainUI/ExperienceWindowDrag.h"

#include "Common/GenerateResources.h"
#include "Component/WidgetMacTitle.h"
#include "Component/WindowDragFilter.h"
#include "Component/WindowKind.h"

#include <QWidget>

namespace ExperienceWindowDrag {

WidgetMacTitle* setUp(QWidget* window, const QString& qstrStyleSheet)
{
    WindowKind::setUp(window, WindowKind::Kind::Dialog, QString(), {}, 8);
    WindowDragFilter::install(window, WindowDragFilter::Buttons::LeftOnly, WindowDragFilter::OnPress::Raise);
    auto* title = new WidgetMacTitle(window);
    title->enableMax(false);
    title->enableMin(false);
    title->move(0, 0);
    title->show();
    title->raise();
    GenerateResources(window, qstrStyleSheet);
    return title;
}

} // namespace ExperienceWindowDrag
