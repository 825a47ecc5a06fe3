// The stand-in's displays: the primary screen's geometry, screens attached
// and removed as the application sees them, and a reset that puts them back.
#include "KitTestSupport.h"

#include "ZelSim.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>

class TstZelSimDisplays : public QObject {
    Q_OBJECT
    QRect m_firstPrimary;

private slots:
    void initTestCase() { m_firstPrimary = QGuiApplication::primaryScreen()->geometry(); }
    void cleanup() { ZelSim::reset(); }

    void primaryTakesTheGivenGeometry()
    {
        QScreen* primary = ZelSim::setPrimaryScreen(QRect(0, 0, 1920, 1080), QRect(0, 25, 1920, 1055));
        QCOMPARE(primary, QGuiApplication::primaryScreen());
        QCOMPARE(primary->geometry(), QRect(0, 0, 1920, 1080));
        QCOMPARE(primary->availableGeometry(), QRect(0, 25, 1920, 1055));
    }

    void addedScreenIsSeenAndSignalled()
    {
        QSignalSpy added(qGuiApp, &QGuiApplication::screenAdded);
        QSignalSpy removed(qGuiApp, &QGuiApplication::screenRemoved);
        ZelSim::setPrimaryScreen(QRect(0, 0, 1920, 1080), QRect());
        QScreen* second = ZelSim::addScreen(QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1000), "右屏");
        QVERIFY(second);
        QCOMPARE(added.count(), 1);
        QCOMPARE(QGuiApplication::screens().size(), 2);
        QCOMPARE(QGuiApplication::screens().value(1), second);
        QCOMPARE(second->name(), QString("右屏"));
        QCOMPARE(second->availableGeometry(), QRect(1920, 0, 1280, 1000));
        QCOMPARE(QGuiApplication::screenAt(QPoint(2000, 500)), second);
        QVERIFY(second != QGuiApplication::primaryScreen());

        QVERIFY(ZelSim::removeScreen(second));
        QCOMPARE(removed.count(), 1);
        QCOMPARE(QGuiApplication::screens().size(), 1);
        QVERIFY(!ZelSim::removeScreen(QGuiApplication::primaryScreen()));
    }

    void resetPutsTheScreensBack()
    {
        ZelSim::setPrimaryScreen(QRect(0, 0, 2560, 1440), QRect());
        ZelSim::addScreen(QRect(2560, 0, 1920, 1080), QRect());
        ZelSim::addScreen(QRect(-1920, 0, 1920, 1080), QRect());
        QCOMPARE(QGuiApplication::screens().size(), 3);
        ZelSim::reset();
        QCOMPARE(QGuiApplication::screens().size(), 1);
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), m_firstPrimary);
    }

    void invalidGeometryIsRefused()
    {
        QVERIFY(!ZelSim::addScreen(QRect(), QRect()));
        QVERIFY(!ZelSim::setPrimaryScreen(QRect(0, 0, -5, 10), QRect()));
        QCOMPARE(QGuiApplication::screens().size(), 1);
    }
};

ZEL_KIT_TEST_MAIN(TstZelSimDisplays)
#include "tst_zelsim_displays.moc"
