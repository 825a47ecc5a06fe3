// The hand-made vertical scroll area: handle size and position, wheel, scrolling.
#include "KitTestSupport.h"

#include "Component/MyVScrollAreaWidget.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QWheelEvent>

#include <cmath>

namespace {

void wheel(QWidget* pTarget, int iDelta)
{
    const QPointF pos(2, 2);
    // Only the angle delta is filled in: 120 is one notch, and a negative value turns the wheel
    // down. The pixel delta stays empty.
    QWheelEvent ev(pos, pTarget->mapToGlobal(pos.toPoint()), QPoint(), QPoint(0, iDelta), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent delivers at once, so callers can check positions on the next line without waiting
    // for the event loop.
    QApplication::sendEvent(pTarget, &ev);
}

} // namespace

// The tests share one rule: the handle is to its column as the container is to the content, and
// the column vanishes when the content fits. Scrolling is then a fraction from 0 to 1, handle
// position over free range, which is applied to the hidden part of the content.
class TstMyVScrollArea : public QObject {
    Q_OBJECT

private slots:
    void startsWithItsShape()
    {
        MyVScrollAreaWidget area;
        QCOMPARE(area.size(), QSize(400, 300));
        QWidget* pContent = area.getContentFrame();
        QVERIFY(pContent);
        QCOMPARE(pContent->objectName(), QStringLiteral("frameVirtualArea"));
        QCOMPARE(pContent->parentWidget(), area.container());
        // 400 high content in a 300 high container: handle 300 * 300 / 400.
        QVERIFY(!area.handleColumn()->isHidden());
        QCOMPARE(area.scrollHandle()->geometry(), QRect(0, 0, 8, 225));
        // The content gives up 8 px of width to the handle column, so 392 of 400 remain.
        QCOMPARE(pContent->geometry(), QRect(0, 0, 392, 400));
        for (const char* name : {"pushButton", "pushButton_2"}) {
            auto* pBtn = area.findChild<QPushButton*>(QLatin1String(name));
            QVERIFY(pBtn);
            QVERIFY(pBtn->isHidden());
        }
    }

    void handleSize_data()
    {
        QTest::addColumn<QSize>("areaSize");
        QTest::addColumn<int>("content");
        QTest::addColumn<int>("handle");   // 0: the handle column is hidden
        QTest::newRow("content 1000") << QSize(400, 300) << 1000 << 90;
        QTest::newRow("content 600") << QSize(400, 300) << 600 << 150;
        // The smallest overflow already brings the column back: 300 * 300 / 301 is 299.003, cut to
        // 299.
        QTest::newRow("one pixel more") << QSize(400, 300) << 301 << 299;
        QTest::newRow("content == container") << QSize(400, 300) << 300 << 0;
        QTest::newRow("content < container") << QSize(400, 300) << 200 << 0;
        QTest::newRow("zero") << QSize(400, 300) << 0 << 0;
        QTest::newRow("negative") << QSize(400, 300) << -50 << 0;
        // The plain quotient would be 0.09, so the handle is held at a minimum of 1 px. A 0 would
        // mean that nothing needs scrolling.
        QTest::newRow("huge") << QSize(400, 300) << 1000000 << 1;
        QTest::newRow("taller area") << QSize(300, 500) << 1000 << 250;
        QTest::newRow("taller area equal") << QSize(300, 500) << 500 << 0;
    }
    void handleSize()
    {
        QFETCH(QSize, areaSize);
        QFETCH(int, content);
        QFETCH(int, handle);
        MyVScrollAreaWidget area;
        area.resize(areaSize);
        area.setVirtualAreaHeight(content);
        QWidget* pContent = area.getContentFrame();
        if (handle == 0) {
            QVERIFY(area.handleColumn()->isHidden());
            // Content that fits is stretched to the whole area, in height as well as width: a
            // height of 200, 0 or -50 still ends up as 300.
            QCOMPARE(pContent->geometry(), QRect(QPoint(0, 0), areaSize));
        } else {
            QVERIFY(!area.handleColumn()->isHidden());
            QCOMPARE(area.scrollHandle()->geometry(), QRect(0, 0, 8, handle));
            QCOMPARE(pContent->geometry(), QRect(0, 0, areaSize.width() - 8, content));
            QCOMPARE(area.handleColumn()->geometry(), QRect(areaSize.width() - 8, 0, 8, areaSize.height()));
        }
        // Column and container are both as high as the area here, so the static formula must agree
        // with what the widget laid out.
        QCOMPARE(MyVScrollAreaWidget::handleHeightFor(areaSize.height(), areaSize.height(), content), handle);
    }

    void handleHeightForOddInput_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("container");
        QTest::addColumn<int>("content");
        QTest::addColumn<int>("handle");
        // With no container, any content overflows, so the minimum of 1 applies. In the next row
        // the content is 0 as well, which counts as fitting and gives 0.
        QTest::newRow("empty container") << 0 << 0 << 100 << 1;
        QTest::newRow("all zero") << 0 << 0 << 0 << 0;
        // The quotient would be 99999, but the handle is capped at 2000. The product, 10000000000,
        // already exceeds a 32-bit int.
        QTest::newRow("large values") << 100000 << 100000 << 100001 << 2000;
        // The product is about 4 * 10^18: far beyond 32 bits, but still within a signed 64-bit
        // integer.
        QTest::newRow("overflowing product") << 2000000000 << 2000000000 << 2000000001 << 2000;
    }
    void handleHeightForOddInput()
    {
        QFETCH(int, column);
        QFETCH(int, container);
        QFETCH(int, content);
        QFETCH(int, handle);
        QCOMPARE(MyVScrollAreaWidget::handleHeightFor(column, container, content), handle);
    }

    void wheelMovesHandleAndContent_data()
    {
        QTest::addColumn<QList<int>>("deltas");
        QTest::addColumn<int>("handleY");
        QTest::addColumn<int>("contentY");
        // Content 1000 in 300: handle 90, range 210, hidden part 700.
        QTest::newRow("one notch down") << QList<int>{-120} << 8 << -int(700 * 8 / 210.0);
        QTest::newRow("down then up") << QList<int>{-120, -120, 120} << 8 << -int(700 * 8 / 210.0);
        // Forty notches would carry the handle to 320. It stops at 210, where the whole hidden
        // part of 700 has been scrolled.
        QTest::newRow("past the bottom") << QList<int>(QVector<int>(40, -120).toList()) << 210 << -700;
        QTest::newRow("past the top") << QList<int>{120, 120} << 0 << 0;
    }
    void wheelMovesHandleAndContent()
    {
        QFETCH(QList<int>, deltas);
        QFETCH(int, handleY);
        QFETCH(int, contentY);
        MyVScrollAreaWidget area;
        area.setVirtualAreaHeight(1000);
        QSignalSpy spy(&area, &MyVScrollAreaWidget::vscrollChange);
        for (int d : deltas)
            wheel(area.container(), d);
        // Each wheel event is reported, even one that leaves the handle where it was, such as
        // turning up at the top.
        QCOMPARE(spy.count(), deltas.size());
        QCOMPARE(area.scrollHandle()->y(), handleY);
        QCOMPARE(spy.last().at(0).toDouble(), handleY / 210.0);
        QCOMPARE(area.getContentFrame()->y(), contentY);
    }

    void wheelOverHandleAndColumnScrollsToo()
    {
        MyVScrollAreaWidget area;
        area.setVirtualAreaHeight(1000);
        wheel(area.scrollHandle(), -120);
        wheel(area.handleColumn(), -120);
        // One notch over the handle and one over its column add up, 8 px each.
        QCOMPARE(area.scrollHandle()->y(), 16);
    }

    void nothingScrollsWhenContentFits_data()
    {
        QTest::addColumn<int>("content");
        QTest::newRow("equal") << 300;
        QTest::newRow("smaller") << 120;
    }
    void nothingScrollsWhenContentFits()
    {
        QFETCH(int, content);
        MyVScrollAreaWidget area;
        area.setVirtualAreaHeight(content);
        QSignalSpy spy(&area, &MyVScrollAreaWidget::vscrollChange);
        wheel(area.container(), -120);
        QCOMPARE(spy.count(), 0);
        // A direct call must not move the content either, since there is no hidden part to take
        // half of.
        area.scroll(0.5);
        QCOMPARE(area.getContentFrame()->y(), 0);
    }

    void wheelOnAHandleThatFillsItsRange()
    {
        MyVScrollAreaWidget area;
        QWidget block;
        // The block is as high as the range passed in, so its free range is 0 and dividing the
        // position by it would give no usable fraction. The y of 5 lets the test see that the
        // block is put back to 0.
        block.setGeometry(0, 5, 8, 300);
        QSignalSpy spy(&area, &MyVScrollAreaWidget::vscrollChange);
        area.onWheelMove(&block, 300, -120);
        QCOMPARE(block.y(), 0);
        QCOMPARE(spy.count(), 1);
        const double d = spy.at(0).at(0).toDouble();
        QVERIFY(std::isfinite(d));
        QCOMPARE(d, 0.0);
        area.onWheelMove(nullptr, 300, -120);
        // A null handle is ignored without a signal, so the count stays at 1.
        QCOMPARE(spy.count(), 1);
    }

    void scrollTakesFractions_data()
    {
        QTest::addColumn<double>("fraction");
        QTest::addColumn<int>("contentY");
        QTest::newRow("top") << 0.0 << 0;
        // Half of the hidden part: 0.5 * (1000 - 300) = 350. Fractions outside 0 to 1 are pulled
        // back to the nearer end.
        QTest::newRow("half") << 0.5 << -350;
        QTest::newRow("bottom") << 1.0 << -700;
        QTest::newRow("above one") << 3.0 << -700;
        QTest::newRow("negative") << -1.0 << 0;
        // Comparisons such as less-than are false for NaN, so limiting by comparison alone can let
        // it through. It has to end at the top.
        QTest::newRow("nan") << std::nan("") << 0;
    }
    void scrollTakesFractions()
    {
        QFETCH(double, fraction);
        QFETCH(int, contentY);
        MyVScrollAreaWidget area;
        area.setVirtualAreaHeight(1000);
        area.scroll(fraction);
        QCOMPARE(area.getContentFrame()->y(), contentY);
    }

    void testButtonsSetHeights()
    {
        MyVScrollAreaWidget area;
        // The slots are called directly because both buttons are hidden. The first sets a content
        // height of 1000, the second one that fits.
        area.on_pushButton_clicked();
        QCOMPARE(area.getContentFrame()->height(), 1000);
        QCOMPARE(area.scrollHandle()->height(), 90);
        area.on_pushButton_2_clicked();
        QVERIFY(area.handleColumn()->isHidden());
        QCOMPARE(area.getContentFrame()->height(), 300);
    }

    void resizeKeepsFramesFilled()
    {
        MyVScrollAreaWidget area;
        area.show();
        area.resize(500, 420);
        // The inner frame follows through events, so this waits for it. The two checks after it
        // rely on that layout being done.
        QTRY_COMPARE(area.findChild<QWidget*>(QStringLiteral("frame"))->size(), QSize(500, 420));
        // Container and column still share the width as 492 + 8, although the 400 px the content
        // starts with would fit into 420.
        QCOMPARE(area.container()->size(), QSize(492, 420));
        QCOMPARE(area.handleColumn()->geometry(), QRect(492, 0, 8, 420));
    }
};

ZEL_KIT_TEST_MAIN(TstMyVScrollArea)
#include "tst_myvscrollarea.moc"
