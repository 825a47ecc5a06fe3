#include "MainUI/ExperienceWindowDrag.h"

#include "Common/GenerateResources.h"
#include "Component/WidgetMacTitle.h"
#include "Component/WindowDragFilter.h"

#include <QWidget>

namespace ExperienceWindowDrag {

WidgetMacTitle* setUp(QWidget* window, const QString& qstrStyleSheet)
{
    window->setAttribute(Qt::WA_TranslucentBackground);
    window->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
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
