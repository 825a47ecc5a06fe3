#include "Component/TextFit.h"

#include <QWidget>

namespace TextFit {

int neededWidth(QWidget* w)
{
    if (!w)
        return 0;
    // The style sheet's font arrives with the polish.
    w->ensurePolished();
    return w->sizeHint().width();
}

void widen(QWidget* w)
{
    const int needed = neededWidth(w);
    if (w && w->width() < needed)
        w->resize(needed, w->height());
}

} // namespace TextFit
