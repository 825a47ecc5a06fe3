#pragma once
// What both generations of the stand-in whiteboard kit do alike: reports to
// a delegate after the running call, the model setters' journal lines and
// the screen picture. Main thread only.

#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace LumoWBInner {

// Runs fn on the main thread after the running call, as a report.
void later(std::function<void()> fn);

// Calls fn with the kit's delegate on the main thread, after the running
// call; dropped when the kit object or its delegate is gone by then. A
// generic lambda serves the delegates of both generations.
template <class Kit, class Fn>
void report(Kit* kit, Fn fn)
{
    QPointer<Kit> alive(kit);
    later([alive, fn = std::move(fn)] {
        if (alive && alive->delegate())
            fn(alive->delegate());
    });
}

// The same for a delegate the kit no longer holds (its destruction).
template <class Delegate, class Fn>
void reportTo(Delegate* delegate, Fn fn)
{
    if (!delegate)
        return;
    later([delegate, fn = std::move(fn)] { fn(delegate); });
}

// Journals "<model>::<setter>" with the value.
void journalSetter(const char* model, const char* setter, const QVariant& value);
// An optional number as the journal shows it (nothing when unset).
QVariant boxed(std::optional<int> v);

// Writes a PNG of the screen rectangle as the board's window and the
// windows it owns show it (bottom to top), leaving out the windows whose
// native ids are listed; `who` starts the log lines. False when nothing was written.
bool writeScreenPicture(const QRect& rect, const QString& path, const QList<unsigned long long>& excluded,
                        const char* who);

} // namespace LumoWBInner
