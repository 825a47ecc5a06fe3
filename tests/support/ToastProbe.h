#pragma once
// Looks at the toasts on screen as the user sees them: their texts, and a
// way to take them all away between tests.

#include "Common/Toast.h"
#include "HubToasts.h"
#include "QGlobalDataSignals.h"
#include "TestWaits.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QVector>
#include <QWindow>

namespace ToastProbe {

// The texts a toast shows.
inline QStringList textsOf(const QWidget* toast)
{
    QStringList out;
    for (QLabel* label : toast->findChildren<QLabel*>())
        if (!label->text().isEmpty())
            out << label->text();
    return out;
}

// Texts of the toasts on screen, in no particular order.
inline QStringList toastTexts()
{
    QStringList out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<Toast*>(w))
            out << textsOf(w);
    return out;
}

inline int toastCount(const QString& text) { return toastTexts().count(text); }

inline bool toastShows(const QString& text) { return toastCount(text) > 0; }

// The texts of every toast put on the screen while it lives, in order, also
// of those gone again: the hub takes all toasts away when one ends, so a
// toast may be gone before a test looks at the screen.
class ShownToasts : public QObject {
public:
    ShownToasts()
    {
        connect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigToastAdd, this,
                [this](Toast* toast) { m_texts << textsOf(toast); });
    }
    QStringList texts() const { return m_texts; }
    int count(const QString& text) const { return m_texts.count(text); }

private:
    QStringList m_texts;
};

// Takes every toast off the screen at once, as the hub does when one ends.
inline void clearToasts()
{
    const QVector<Toast*> toasts = g_vecToast;
    for (Toast* p : toasts)
        emit QGlobalDataSignals::Instance().sigToastRemove(p);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The join names the microphone and the speaker in use a moment after it
// ends, in two toasts: true once shown (recording from before the join)
// has seen both and no toast is left on the screen.
inline bool joinDeviceToastsCameAndWent(const ShownToasts& shown, int timeoutMs)
{
    return QTest::qWaitFor(
        [&shown] {
            return shown.count(QStringLiteral("正在使用内置麦克风作为麦克风")) > 0
                && shown.count(QStringLiteral("正在使用内置扬声器作为扬声器")) > 0 && g_vecToast.isEmpty();
        },
        timeoutMs);
}

// A room toast with text, shown and handed the activation, as the offscreen
// platform does with every window it shows, a notice taking no focus too;
// false when it is not shown, takes the focus, or is never activated.
inline bool noticeShownAndActivated(const QString& text)
{
    const QPointer<Toast> toast = roomToast(text);
    return toast && QTest::qWaitFor([&toast] { return !toast || toast->isVisible(); }, TestWaits::kHangMs)
        && toast && toast->windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus)
        && QTest::qWaitFor([&toast] { return !toast || QGuiApplication::focusWindow() == toast->windowHandle(); },
                           TestWaits::kHangMs)
        && toast;
}

} // namespace ToastProbe
