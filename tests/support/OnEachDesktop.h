#pragma once
// The two runs of a test class on a real desktop (X11Session.h). Outside,
// the driver onEachDesktop starts the session and, a compositing manager a
// row, runs the class's checks inside it; inside, the checks themselves
// run and the driver is skipped.

#include "ChildRun.h"
#include "X11Session.h"

#include <QByteArray>
#include <QDebug>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QTest>

#include <initializer_list>

Q_DECLARE_METATYPE(X11Test::Compositor)

namespace X11Test {

// In initTestCase, outside: Xvfb and the window manager started. Without
// an X server the class is skipped; a window manager that does not come
// up is a failure.
inline void startOrSkip(Session& session)
{
    QString why;
    if (!session.start(&why) && !session.hasServer())
        QSKIP(qPrintable(QStringLiteral("no X server for the desktop checks: ") + why));
    QVERIFY2(why.isEmpty(), qPrintable(why));
}

// In init(): the function skipped in the run it does not belong to (the
// driver outside, the checks inside); true then.
inline bool skipInTheOtherRun()
{
    const bool driver = qstrcmp(QTest::currentTestFunction(), "onEachDesktop") == 0;
    if (driver != inside())
        return false;
    QTest::qSkip(driver ? "the desktop's own run" : "runs inside the X session (onEachDesktop)", __FILE__, __LINE__);
    return true;
}

// onEachDesktop's rows: the desktops it runs the checks on.
inline void compositorRows(std::initializer_list<Compositor> compositors = {Compositor::None, Compositor::Xcompmgr,
                                                                            Compositor::Picom})
{
    QTest::addColumn<Compositor>("compositor");
    for (Compositor c : compositors)
        QTest::newRow(c == Compositor::None ? "no compositing manager" : compositorName(c)) << c;
}

// onEachDesktop's run: the checks (test functions) run inside the session
// under compositor. The run's whole output goes to the log when it fails,
// its failures to the message, which is cut short.
inline void checkInside(Session& session, Compositor compositor, const QStringList& checks)
{
    QString why;
    QVERIFY2(session.useCompositor(compositor, &why), qPrintable(why));
    QByteArray output;
    const int rc = session.runInside(checks, &output);
    if (rc != 0)
        qWarning().noquote() << output;
    QVERIFY2(rc == 0, qPrintable(TestSupport::failuresIn(output)));
}

} // namespace X11Test
