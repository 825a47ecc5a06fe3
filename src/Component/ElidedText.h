#pragma once
// A widget whose text is shown shortened on purpose (cut with "…" by its own
// painting, or kept to a fixed room by design) says so with this property;
// checks of texts cut off by their widget pass it by.

#include <QVariant>
#include <QWidget>

namespace ElidedText {

inline constexpr char kProperty[] = "elidedOnPurpose";

inline void mark(QWidget* w)
{
    w->setProperty(kProperty, true);
}

inline bool isMarked(const QWidget* w)
{
    return w->property(kProperty).toBool();
}

} // namespace ElidedText
