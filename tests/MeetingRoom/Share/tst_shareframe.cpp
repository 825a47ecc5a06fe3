// The share frame: four blue corner brackets around the shared screen, and
// a shared window followed as it moves.
#include "TestSupport.h"

#include "MeetingRoom/Share/ShareDesktopScreenFrame.h"
#include "ZelSim.h"

#include <QImage>
#include <QRegion>
#include <QRegularExpression>

// Probes ShareDesktopScreenFrame from two sides: the bracket shape at fixed sizes, point by point,
// and a live frame that is given simulated windows. The following tests keep one order: a
// rectangle is planted in ZelSim, the frame is shown, SetShareWindow() is called, and the geometry
// is then awaited, because the frame catches up some time after the call. The planted rectangles
// are global simulator state, which is why cleanup() resets it between tests.
class TstShareFrame : public QObject {
    Q_OBJECT

    static constexpr unsigned long long kWindow = 0x5101;
    static constexpr unsigned long long kOther = 0x5102;

private slots:
    // Qt Test runs this after every test function and every data row, so no rectangle planted for
    // an id reaches the next one.
    void cleanup() { ZelSim::reset(); }

    void bracketsInTheCorners_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("visible");
        // A 1920 x 1080 screen grown by one pixel on each side; the last pixel is (1921, 1081).
        const QSize screen(1922, 1082);
        QTest::newRow("top left corner") << screen << QPoint(0, 0) << true;
        // An arm is 120 long and 4 thick: the top left one covers x 0 to 119 and y 0 to 3, so this
        // is its last pixel.
        QTest::newRow("end of the top arm") << screen << QPoint(119, 3) << true;
        QTest::newRow("past the top arm") << screen << QPoint(120, 0) << false;
        QTest::newRow("end of the left arm") << screen << QPoint(3, 119) << true;
        QTest::newRow("past the left arm") << screen << QPoint(0, 120) << false;
        QTest::newRow("inside the border") << screen << QPoint(4, 4) << false;
        QTest::newRow("bottom right corner") << screen << QPoint(1921, 1081) << true;
        // The innermost, topmost pixel of that arm: 1922 - 4 = 1918 and 1082 - 120 = 962.
        QTest::newRow("right arm, bottom end") << screen << QPoint(1918, 962) << true;
        // Row 1079 lies within the 4 px band (1078 to 1081), but x 961 falls in the gap between
        // the arms, 120 to 1801.
        QTest::newRow("middle of the bottom edge") << screen << QPoint(961, 1079) << false;
        QTest::newRow("the middle") << screen << QPoint(961, 541) << false;
        // A small frame's gaps are empty: it keeps its whole edges.
        QTest::newRow("narrow: whole top edge") << QSize(200, 400) << QPoint(100, 2) << true;
        // Two arms need 240: a width of 200 leaves no gap, while a height of 400 leaves one from
        // 120 to 279, which holds y 200.
        QTest::newRow("narrow: left gap stays") << QSize(200, 400) << QPoint(1, 200) << false;
        QTest::newRow("low: whole left edge") << QSize(400, 200) << QPoint(1, 100) << true;
        QTest::newRow("low: top gap stays") << QSize(400, 200) << QPoint(200, 1) << false;
    }
    void bracketsInTheCorners()
    {
        QFETCH(QSize, size);
        QFETCH(QPoint, point);
        QFETCH(bool, visible);
        QCOMPARE(ShareDesktopScreenFrame::bracketRegion(size).contains(point), visible);
        // What the frame paints there: its mask, in blue.
        ShareDesktopScreenFrame frame;
        frame.setFixedSize(size);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame, TestWaits::kHangMs));
        QCOMPARE(frame.mask().contains(point), visible);
        // The point indexes the image directly, so widget and image coordinates have to agree, as
        // they do at a device pixel ratio of 1.
        const QImage picture = frame.grab().toImage();
        if (visible)
            QCOMPARE(QColor(picture.pixel(point)).name(), QStringLiteral("#5998ff"));
    }

    void followsTheSharedWindow()
    {
        ZelSim::setWindowRect(kWindow, QRect(100, 120, 640, 480));
        ShareDesktopScreenFrame frame;
        frame.show();
        frame.SetShareWindow(kWindow);
        QVERIFY(frame.isFollowing());
        QTRY_COMPARE_WITH_TIMEOUT(frame.geometry(), QRect(100, 120, 640, 480), 60000);
        // The window moves and grows: the frame goes along.
        ZelSim::setWindowRect(kWindow, QRect(300, 50, 800, 600));
        QTRY_COMPARE_WITH_TIMEOUT(frame.geometry(), QRect(300, 50, 800, 600), 60000);
        QCOMPARE(frame.minimumSize(), QSize(800, 600));
        // The mask has to be rebuilt with the size: one made for 640 x 480 would leave the right
        // and bottom brackets inside the larger frame.
        QCOMPARE(frame.mask(), ShareDesktopScreenFrame::bracketRegion(QSize(800, 600)));
    }

    void aSecondWindowIsFollowedByTheSameTimer()
    {
        ZelSim::setWindowRect(kWindow, QRect(10, 10, 300, 300));
        ZelSim::setWindowRect(kOther, QRect(400, 400, 500, 300));
        ShareDesktopScreenFrame frame;
        frame.show();
        frame.SetShareWindow(kWindow);
        QTRY_COMPARE_WITH_TIMEOUT(frame.geometry(), QRect(10, 10, 300, 300), 60000);
        // Switches straight over, with no SetShareWindow(0) between. The two rectangles differ in
        // place and size, so a frame still on the first window cannot pass.
        frame.SetShareWindow(kOther);
        QVERIFY(frame.isFollowing());
        QCOMPARE(frame.shareWindow(), kOther);
        QTRY_COMPARE_WITH_TIMEOUT(frame.geometry(), QRect(400, 400, 500, 300), 60000);
    }

    void noWindowStopsFollowing()
    {
        ZelSim::setWindowRect(kWindow, QRect(10, 10, 300, 300));
        ShareDesktopScreenFrame frame;
        frame.show();
        frame.SetShareWindow(kWindow);
        QTRY_COMPARE_WITH_TIMEOUT(frame.geometry(), QRect(10, 10, 300, 300), 60000);
        frame.SetShareWindow(0);
        // Checked without waiting: following has ended by the time SetShareWindow(0) returns.
        QVERIFY(!frame.isFollowing());
        QCOMPARE(frame.shareWindow(), 0ull);
    }

    // A shared window that closes has no rectangle: the frame shrinks to
    // nothing until the window is back, and says so once.
    void aVanishedWindowLeavesNoFrame()
    {
        ZelSim::setWindowRect(kWindow, QRect(10, 10, 300, 300));
        ShareDesktopScreenFrame frame;
        frame.show();
        frame.SetShareWindow(kWindow);
        QTRY_COMPARE_WITH_TIMEOUT(frame.geometry(), QRect(10, 10, 300, 300), 60000);
        // Has to be announced before the rectangle goes. It also fails the test if the warning
        // never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("shared window .* has no rectangle")));
        ZelSim::setWindowRect(kWindow, QRect());
        QTRY_COMPARE_WITH_TIMEOUT(frame.size(), QSize(0, 0), 60000);
        // Zero size is not a stop: the frame keeps looking, which is what lets it reappear below.
        QVERIFY(frame.isFollowing());
        ZelSim::setWindowRect(kWindow, QRect(50, 60, 200, 100));
        QTRY_COMPARE_WITH_TIMEOUT(frame.geometry(), QRect(50, 60, 200, 100), 60000);
    }
};

ZEL_TEST_MAIN(TstShareFrame)
#include "tst_shareframe.moc"
