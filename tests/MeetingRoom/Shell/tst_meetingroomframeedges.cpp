// The frameless room's edge areas and resize steps, checked as geometry.
#include "TestSupport.h"

#include "MeetingRoom/Shell/MeetingRoomFrameEdges.h"

#include <QtTest>

using namespace MeetingRoomFrameEdges;

// Checks the edge arithmetic of a frameless window as plain numbers, with no window shown. AreaAt
// turns a point into an area number and CursorFor turns that number into a cursor shape.
// StepGeometry turns one cursor movement into a new rectangle, or an invalid one when the step is
// refused, and CanGrow is also tested alone. The tests share no state.
class TstMeetingRoomFrameEdges : public QObject {
    Q_OBJECT
private slots:
    void areaAt_data()
    {
        QTest::addColumn<QPoint>("pt");
        QTest::addColumn<int>("area");
        QTest::addColumn<int>("cursor");
        // Held as int because QTest rejects a row value whose type differs from its column's.
        const int f = Qt::SizeFDiagCursor, b = Qt::SizeBDiagCursor, hor = Qt::SizeHorCursor,
                  ver = Qt::SizeVerCursor, arrow = Qt::ArrowCursor;
        // Areas count row by row through a 3x3 grid, so 1 to 3 run along the top and 7 to 9 along
        // the bottom; the middle reports 0, not 5.
        QTest::newRow("top-left") << QPoint(0, 0) << 1 << f;
        QTest::newRow("top-left inner") << QPoint(5, 5) << 1 << f;
        QTest::newRow("top-right") << QPoint(400, 3) << 3 << b;
        // The last pixel of a 400x300 window is (399, 299), so this point lies one past it and
        // still counts as the corner.
        QTest::newRow("bottom-right beyond") << QPoint(400, 300) << 9 << f;
        QTest::newRow("bottom-left") << QPoint(2, 296) << 7 << b;
        QTest::newRow("left") << QPoint(3, 150) << 4 << hor;
        QTest::newRow("right") << QPoint(395, 150) << 6 << hor;
        QTest::newRow("top") << QPoint(200, 0) << 2 << ver;
        QTest::newRow("bottom") << QPoint(200, 295) << 8 << ver;
        // With the (5, 5) row above, this pins the border at six pixels, 0 to 5.
        QTest::newRow("inside") << QPoint(6, 6) << 0 << arrow;
        QTest::newRow("outside") << QPoint(-1, 150) << 0 << arrow;
        QTest::newRow("two beyond") << QPoint(402, 150) << 0 << arrow;
    }
    void areaAt()
    {
        QFETCH(QPoint, pt);
        QFETCH(int, area);
        QFETCH(int, cursor);
        QCOMPARE(AreaAt(pt, QSize(400, 300)), area);
        QCOMPARE(int(CursorFor(area)), cursor);
    }

    void stepByArea_data()
    {
        QTest::addColumn<int>("area");
        QTest::addColumn<QPoint>("cursor");
        QTest::addColumn<QRect>("result");
        // Room at (100,100) 400x300, last cursor on the edge being dragged.
        QTest::newRow("right grows past edge") << 6 << QPoint(510, 250) << QRect(100, 100, 410, 300);
        // The opposite edge stays put: moving 10 left takes x from 100 to 90 and width from 400 to
        // 410.
        QTest::newRow("left grows past edge") << 4 << QPoint(90, 250) << QRect(90, 100, 410, 300);
        QTest::newRow("top shrinks") << 2 << QPoint(300, 110) << QRect(100, 110, 400, 290);
        QTest::newRow("bottom-left grows") << 7 << QPoint(90, 410) << QRect(90, 100, 410, 310);
        QTest::newRow("top-right grows") << 3 << QPoint(510, 90) << QRect(100, 90, 410, 310);
        QTest::newRow("none") << 0 << QPoint(510, 410) << QRect();
    }
    void stepByArea()
    {
        QFETCH(int, area);
        QFETCH(QPoint, cursor);
        QFETCH(QRect, result);
        const QRect rc(100, 100, 400, 300);
        QPoint last;
        switch (area) {
        case 6: last = QPoint(500, 250); break;
        case 4: last = QPoint(100, 250); break;
        case 2: last = QPoint(300, 100); break;
        case 7: last = QPoint(100, 400); break;
        case 3: last = QPoint(500, 100); break;
        // Bottom-right corner, so a new row for area 1 would need its own case.
        default: last = QPoint(500, 400); break;
        }
        QCOMPARE(StepGeometry(area, rc, cursor, last, QSize(200, 150)), result);
    }

    // Dragging the bottom-right corner inward stops one pixel above the
    // minimum; dragging back out does nothing until the cursor passes the edge.
    void cornerStopsAboveMinimumAndRegrowsPastTheEdge()
    {
        const QSize minSize(200, 150);
        QRect rc(0, 0, 400, 300);
        QPoint last(400, 300);
        for (int i = 0; i < 300; ++i) {
            const QPoint pt = last - QPoint(1, 1);
            const QRect next = StepGeometry(BottomRight, rc, pt, last, minSize);
            if (next.isValid())
                rc = next;
            // Advances even after a refused step, so each movement stays one pixel.
            last = pt;
        }
        // Step 150 would bring the height to 150, so it is refused whole; the width therefore
        // stops at 251 too, well above its own minimum of 200.
        QCOMPARE(rc.size(), QSize(251, 151));
        // Cursor now far inside; moving outward while still inside is refused.
        QPoint pt = last + QPoint(10, 10);
        // The cursor is at (110, 10), the rectangle's last pixel at (250, 150).
        QVERIFY(pt.x() < rc.right() && pt.y() < rc.bottom());
        QVERIFY(!StepGeometry(BottomRight, rc, pt, last, minSize).isValid());
        last = pt;
        // Past both edges it grows.
        pt = QPoint(rc.x() + rc.width() + 5, rc.y() + rc.height() + 5);
        const QRect grown = StepGeometry(BottomRight, rc, pt, last, minSize);
        QVERIFY(grown.isValid());
        QVERIFY(grown.width() > rc.width() && grown.height() > rc.height());
    }

    void shrinkingIsAlwaysAllowed()
    {
        const QRect rc(0, 0, 400, 300);
        QVERIFY(CanGrow(Right, rc, QPoint(200, 100), 390, 0));
        // 410 exceeds the current 400 while the cursor, at x 200, is still inside.
        QVERIFY(!CanGrow(Right, rc, QPoint(200, 100), 410, 0));
        QVERIFY(CanGrow(Right, rc, QPoint(400, 100), 410, 0));
        QVERIFY(CanGrow(None, rc, QPoint(200, 100), 900, 900));
    }
};

ZEL_TEST_MAIN(TstMeetingRoomFrameEdges)
#include "tst_meetingroomframeedges.moc"
