// Whether a compositing manager draws the screen, on a real desktop: Xvfb
// under icewm with no compositing manager, under xcompmgr and under picom;
// one that starts and stops while the program runs is followed.
#include "KitTestSupport.h"
#include "OnEachDesktop.h"
#include "TestWaits.h"

#include "Component/CompositingManager.h"

#include <QProcess>
#include <QSignalSpy>

using X11Test::Compositor;

class TstCompositingManager : public QObject {
    Q_OBJECT
    X11Test::Session m_session;

private slots:
    void initTestCase()
    {
        if (!X11Test::inside())
            X11Test::startOrSkip(m_session);
    }
    void init() { X11Test::skipInTheOtherRun(); }

    // Outside: the checks below, run inside the session on each desktop.
    void onEachDesktop_data() { X11Test::compositorRows(); }
    void onEachDesktop()
    {
        QFETCH(Compositor, compositor);
        QStringList checks{QStringLiteral("knowsTheOneRunning")};
        if (compositor == Compositor::None)
            checks << QStringLiteral("followsOneThatStartsAndStops");
        X11Test::checkInside(m_session, compositor, checks);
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
