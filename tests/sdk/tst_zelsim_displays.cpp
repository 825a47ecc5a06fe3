// The stand-in's displays: the primary screen's geometry, screens attached
// and removed as the application sees them, and a reset that puts them back;
// the mode of two displays and the rectangles of native windows.
#include "KitTestSupport.h"

#include "PlatformOperateMac.h"
#include "ZelSim.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>

// Tests here change the application's real list of QScreen objects, which is shared by the whole
// process. They count on starting with one screen, which the reset in cleanup restores.
class TstZelSimDisplays : public QObject {
    Q_OBJECT
    QRect m_firstPrimary;

private slots:
    // Runs once before the first test, so this is the geometry from before any change;
    // resetPutsTheScreensBack compares with it.
    void initTestCase() { m_firstPrimary = QGuiApplication::primaryScreen()->geometry(); }
    void cleanup() { ZelSim::reset(); }

    void primaryTakesTheGivenGeometry()
    {
        // The available area leaves out a strip of 25 at the top: it starts at y 25 and is 1080 -
        // 25 = 1055 high.
        QScreen* primary = ZelSim::setPrimaryScreen(QRect(0, 0, 1920, 1080), QRect(0, 25, 1920, 1055));
        QCOMPARE(primary, QGuiApplication::primaryScreen());
        QCOMPARE(primary->geometry(), QRect(0, 0, 1920, 1080));
        QCOMPARE(primary->availableGeometry(), QRect(0, 25, 1920, 1055));
    }

    void addedScreenIsSeenAndSignalled()
    {
        // Both spies exist before the first change, so the single screenAdded counted below also
        // shows that giving the primary a new geometry does not announce a screen.
        QSignalSpy added(qGuiApp, &QGuiApplication::screenAdded);
        QSignalSpy removed(qGuiApp, &QGuiApplication::screenRemoved);
        // An empty available area is accepted, while an empty geometry is refused, as
        // invalidGeometryIsRefused shows. The width of 1920 makes the second screen start right at
        // the primary's edge.
        ZelSim::setPrimaryScreen(QRect(0, 0, 1920, 1080), QRect());
        QScreen* second = ZelSim::addScreen(QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1000), "右屏");
        QVERIFY(second);
        QCOMPARE(added.count(), 1);
        QCOMPARE(QGuiApplication::screens().size(), 2);
        QCOMPARE(QGuiApplication::screens().value(1), second);
        QCOMPARE(second->name(), QString("右屏"));
        QCOMPARE(second->availableGeometry(), QRect(1920, 0, 1280, 1000));
        // The point lies on the second screen only: x 2000 is past the primary's last column,
        // 1919, and y 500 is within the height of 1024.
        QCOMPARE(QGuiApplication::screenAt(QPoint(2000, 500)), second);
        QVERIFY(second != QGuiApplication::primaryScreen());

        QVERIFY(ZelSim::removeScreen(second));
        QCOMPARE(removed.count(), 1);
        QCOMPARE(QGuiApplication::screens().size(), 1);
        // The one screen that is left cannot be removed; the answer is false.
        QVERIFY(!ZelSim::removeScreen(QGuiApplication::primaryScreen()));
    }

    void resetPutsTheScreensBack()
    {
        ZelSim::setPrimaryScreen(QRect(0, 0, 2560, 1440), QRect());
        ZelSim::addScreen(QRect(2560, 0, 1920, 1080), QRect());
        // A negative x puts this screen to the left of the primary; the reset must remove it just
        // like the one on the right.
        ZelSim::addScreen(QRect(-1920, 0, 1920, 1080), QRect());
        QCOMPARE(QGuiApplication::screens().size(), 3);
        ZelSim::reset();
        QCOMPARE(QGuiApplication::screens().size(), 1);
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), m_firstPrimary);
    }

    // Unset, the mode follows the screens; SetScreenMode and the test's
    // own value decide afterwards, until the next reset.
    void displayModeFollowsScreensUntilSet()
    {
        PlatformOperateMac* platform = PlatformOperateMac::Get();
        // The values seen here are 0 for a single screen, 2 for two separate ones and 1 once
        // SetScreenMode(false) has been asked for.
        QCOMPARE(platform->GetScreenCurMode(), 0);
        QScreen* second = ZelSim::addScreen(QRect(1920, 0, 1280, 1024), QRect());
        QCOMPARE(platform->GetScreenCurMode(), 2);
        platform->SetScreenMode(false);
        QCOMPARE(platform->GetScreenCurMode(), 1);
        platform->SetScreenMode(true);
        QCOMPARE(platform->GetScreenCurMode(), 2);
        QCOMPARE(ZelSim::calls("PlatformOperateMac::SetScreenMode").size(), 2);
        // Calls are kept in order, so index 0 is the first request, the one with false.
        QCOMPARE(ZelSim::calls("PlatformOperateMac::SetScreenMode").value(0).args, QVariantList{false});
        // Any value a platform may report, in range or not.
        ZelSim::setDisplayMode(7);
        QCOMPARE(platform->GetScreenCurMode(), 7);
        QVERIFY(ZelSim::removeScreen(second));
        // A value fixed by the test outlives the removal of the screen; without it the mode would
        // be back at 0.
        QCOMPARE(platform->GetScreenCurMode(), 7);
        ZelSim::reset();
        QCOMPARE(PlatformOperateMac::Get()->GetScreenCurMode(), 0);
    }

    void windowRectIsReportedWhileKnown()
    {
        PlatformOperateMac* platform = PlatformOperateMac::Get();
        // Filled with odd values, so that a write by the call for an unknown window would be
        // noticed.
        QRect rc(1, 2, 3, 4);
        platform->GetMacWindowRect(0x5101, rc);
        QCOMPARE(rc, QRect(1, 2, 3, 4));   // unknown: left as it was
        ZelSim::setWindowRect(0x5101, QRect(100, 50, 800, 600));
        platform->GetMacWindowRect(0x5101, rc);
        QCOMPARE(rc, QRect(100, 50, 800, 600));
        // The window moves.
        ZelSim::setWindowRect(0x5101, QRect(1500, 50, 800, 600));
        platform->GetMacWindowRect(0x5101, rc);
        QCOMPARE(rc, QRect(1500, 50, 800, 600));
        // Giving an empty rectangle makes the window unknown again, so the fresh rectangle below
        // stays null.
        ZelSim::setWindowRect(0x5101, QRect());
        QRect none;
        platform->GetMacWindowRect(0x5101, none);
        QVERIFY(none.isNull());
    }

    // A HiDPI screen reports its ratio with its geometry in the desktop's
    // unit; made primary, it is first until it goes.
    void scaledScreenMayBePrimary()
    {
        // Remembered because the added screen takes over as primary and this one must return when
        // it goes.
        QScreen* before = QGuiApplication::primaryScreen();
        QScreen* hiDpi = ZelSim::addScaledScreen(QRect(0, 0, 1440, 900), QRect(0, 25, 1440, 875), 2.0, true);
        QVERIFY(hiDpi);
        QCOMPARE(QGuiApplication::primaryScreen(), hiDpi);
        QCOMPARE(hiDpi->devicePixelRatio(), 2.0);
        // The geometry stays 1440 x 900 in spite of the ratio of 2; it is not multiplied to 2880 x
        // 1800.
        QCOMPARE(hiDpi->geometry(), QRect(0, 0, 1440, 900));
        QCOMPARE(hiDpi->availableGeometry(), QRect(0, 25, 1440, 875));
        // A ratio of 0 is refused with a null screen, although the geometry itself is valid.
        QVERIFY(!ZelSim::addScaledScreen(QRect(0, 0, 10, 10), QRect(), 0, false));
        QVERIFY(ZelSim::removeScreen(hiDpi));
        QCOMPARE(QGuiApplication::primaryScreen(), before);
    }

    void invalidGeometryIsRefused()
    {
        QVERIFY(!ZelSim::addScreen(QRect(), QRect()));
        QVERIFY(!ZelSim::setPrimaryScreen(QRect(0, 0, -5, 10), QRect()));
        // The refused calls must not leave a half-made screen behind.
        QCOMPARE(QGuiApplication::screens().size(), 1);
    }
};

ZEL_KIT_TEST_MAIN(TstZelSimDisplays)
#include "tst_zelsim_displays.moc"
