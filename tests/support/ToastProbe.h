#pragma once
// Looks at the toasts on screen as the user sees them: their texts, and a
// way to take them all away between tests.

#include "Common/Toast.h"
#include "HubToasts.h"
#include "QGlobalDataSignals.h"

#include <QApplication>
#include <QLabel>
#include <QStringList>
#include <QVector>

namespace ToastProbe {

// Texts of the toasts on screen, in no particular order.
inline QStringList toastTexts()
{
    QStringList out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<Toast*>(w))
            for (QLabel* label : w->findChildren<QLabel*>())
                if (!label->text().isEmpty())
                    out << label->text();
    return out;
}

inline int toastCount(const QString& text) { return toastTexts().count(text); }

inline bool toastShows(const QString& text) { return toastCount(text) > 0; }

// Takes every toast off the screen at once, as the hub does when one ends.
inline void clearToasts()
{
    const QVector<Toast*> toasts = g_vecToast;
    for (Toast* p : toasts)
        emit QGlobalDataSignals::Instance().sigToastRemove(p);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace ToastProbe
