// Whether a compositing manager draws the screen, on a real desktop: Xvfb
// under icewm with no compositing manager, under xcompmgr and under picom;
// one that starts and stops while the program runs is followed.
#include "KitTestSupport.h"
#include "TestWaits.h"
#include "X11Session.h"

#include "Component/CompositingManager.h"

#include <QProcess>
#include <QSignalSpy>

using X11Test::Compositor;
Q_DECLARE_METATYPE(X11Test::Compositor)

class TstCompositingManager : public QObject {
    Q_OBJECT
    X11Test::Session m_session;

private slots:
    void initTestCase()
    {
        qRegisterMetaType<Compositor>();
        if (X11Test::inside())
            return;
        QString why;
        if (!m_session.start(&why) && !m_session.hasServer())
            QSKIP(qPrintable(QStringLiteral("no X server for the desktop checks: ") + why));
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
    void init()
    {
        const bool driver = qstrcmp(QTest::currentTestFunction(), "onEachDesktop") == 0;
        if (driver == X11Test::inside())
            QSKIP(driver ? "the desktop's own run" : "runs inside the X session (onEachDesktop)");
    }

    // Outside: the checks below, run inside the session on each desktop.
    void onEachDesktop_data()
    {
        QTest::addColumn<Compositor>("compositor");
        QTest::newRow("no compositing manager") << Compositor::None;
        QTest::newRow("xcompmgr") << Compositor::Xcompmgr;
        QTest::newRow("picom") << Compositor::Picom;
    }
    void onEachDesktop()
    {
        QFETCH(Compositor, compositor);
        QString why;
        QVERIFY2(m_session.useCompositor(compositor, &why), qPrintable(why));
        QStringList checks{QStringLiteral("knowsTheOneRunning")};
        if (compositor == Compositor::None)
            checks << QStringLiteral("followsOneThatStartsAndStops");
        QByteArray output;
        const int rc = m_session.runInside(checks, &output);
        if (rc != 0)
            qWarning().noquote() << output;
        QVERIFY2(rc == 0, qPrintable(TestSupport::failuresIn(output)));
    }

    // Inside: the desktop's compositing manager, or none, as the program starts.
    void knowsTheOneRunning()
    {
        QString compositor;
        X11Test::inside(&compositor);
        QCOMPARE(CompositingManager::instance()->isRunning(), compositor != QLatin1String("none"));
    }

    // Inside, with none running: one starts and stops again, and the
    // program hears of each change once.
    void followsOneThatStartsAndStops()
    {
        CompositingManager* watch = CompositingManager::instance();
        QVERIFY(!watch->isRunning());
        QSignalSpy changes(watch, &CompositingManager::runningChanged);
        QProcess compositor;
        compositor.start(QStringLiteral("xcompmgr"), {});
        QVERIFY2(compositor.waitForStarted(TestWaits::kHangMs), qPrintable(compositor.errorString()));
        QTRY_VERIFY(watch->isRunning());
        compositor.terminate();
        QVERIFY(compositor.waitForFinished(TestWaits::kHangMs));
        QTRY_VERIFY(!watch->isRunning());
        QCOMPARE(changes.count(), 2);
        QCOMPARE(changes.at(0).at(0).toBool(), true);
        QCOMPARE(changes.at(1).at(0).toBool(), false);
    }
};

ZEL_KIT_TEST_MAIN(TstCompositingManager)
#include "tst_compositingmanager.moc"
