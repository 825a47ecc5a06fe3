// Where a pop-up opened from a control goes: below it, whole on the screen.
#include "KitTestSupport.h"

#include "Component/PopupPlacement.h"

// Feeds anchors, pop-up sizes and screen areas to the placement function as table rows and
// compares the top-left corner it returns. The gap of 4 is fixed in the call in below(), so the
// expected heights already contain it: 10 + 28 + 4 = 42. The last test covers the centring offset
// that the rows with the 200-wide pop-up use as -86.
class TstPopupPlacement : public QObject {
    Q_OBJECT

private slots:
    void below_data()
    {
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("xOffset");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("at");
        const QRect screen(0, 0, 1920, 1040);
        const QSize pop(200, 195);
        QTest::newRow("room fits") << QRect(900, 10, 28, 28) << pop << -86 << screen << QPoint(814, 42);
        QTest::newRow("past the right edge") << QRect(1900, 10, 28, 28) << pop << -86 << screen << QPoint(1720, 42);
        QTest::newRow("at the right edge") << QRect(1880, 10, 28, 28) << pop << -86 << screen << QPoint(1720, 42);
        QTest::newRow("past the left edge") << QRect(-20, 10, 28, 28) << pop << -86 << screen << QPoint(0, 42);
        QTest::newRow("second screen") << QRect(2900, 30, 28, 28) << pop << -86 << QRect(1920, 20, 1280, 1000)
                                       << QPoint(2814, 62);
        // Below, the pop-up would run from 938 to 1302, past 1040, so its top moves to 900 - 4 -
        // 364 = 532.
        QTest::newRow("no room below: above") << QRect(500, 900, 260, 34) << QSize(260, 364) << -16 << screen
                                             << QPoint(484, 532);
        QTest::newRow("no room either way: below") << QRect(500, 300, 260, 34) << QSize(260, 900) << -16 << screen
                                                  << QPoint(484, 338);
        // An empty area switches the clamping off: 1900 - 86 = 1814 stays.
        QTest::newRow("no screen") << QRect(1900, 10, 28, 28) << pop << -86 << QRect() << QPoint(1814, 42);
    }
    void below()
    {
        QFETCH(QRect, anchor);
        QFETCH(QSize, size);
        QFETCH(int, xOffset);
        QFETCH(QRect, available);
        QFETCH(QPoint, at);
        QCOMPARE(PopupPlacement::below(anchor, size, xOffset, 4, available), at);
    }

    // (28 - 200) / 2 = -86.
    void centredOffset() { QCOMPARE(PopupPlacement::centredOffset(28, 200), -86); }
};

ZEL_KIT_TEST_MAIN(TstPopupPlacement)
#include "tst_popupplacement.moc"
