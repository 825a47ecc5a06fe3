#include "MainUI/ExperienceWindowDrag.h"

#include <QMouseEvent>
#include <QWidget>

namespace ExperienceWindowDrag {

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
