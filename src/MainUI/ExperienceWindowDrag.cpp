#include "MainUI/ExperienceWindowDrag.h"

#include "Common/GenerateResources.h"
#include "Component/WidgetMacTitle.h"

#include <QMouseEvent>
#include <QWidget>

namespace ExperienceWindowDrag {

WidgetMacTitle* setUp(QWidget* window, const QString& qstrStyleSheet)
{
    window->setAttribute(Qt::WA_TranslucentBackground);
    window->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    window->installEventFilter(window);
    auto* title = new WidgetMacTitle(window);
    title->enableMax(false);
    title->enableMin(false);
    title->move(0, 0);
    title->show();
    title->raise();
    GenerateResources(window, qstrStyleSheet);
    return title;
}

void handle(QWidget* window, QEvent* event, QPoint& last)
{
    if (event->type() == QEvent::MouseButtonPress) {
        window->showNormal();
        window->raise();
        last = static_cast<QMouseEvent*>(event)->globalPos();
    } else if (event->type() == QEvent::MouseMove) {
        auto* move = static_cast<QMouseEvent*>(event);
        if (move->buttons() != Qt::LeftButton)
            return;
        const QPoint now = move->globalPos();
        window->move(window->pos() + (now - last));
        last = now;
    }
}

} // namespace ExperienceWindowDrag
