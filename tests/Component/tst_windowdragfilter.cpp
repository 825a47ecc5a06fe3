// Dragging a frameless window: which buttons start and carry a drag, a press
// a child leaves to the window, and the reported positions.
#include "KitTestSupport.h"

#include "Component/WindowDragFilter.h"

#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>

namespace {
// The global point is the fixed input and the local one is worked out on each call, so a pointer
// path stays put on screen even after an earlier event has moved the window. sendEvent delivers
// before it returns, which lets the tests compare positions straight away. For a move, button is
// Qt::NoButton and held alone says what is down.
void sendMouse(QWidget* w, QEvent::Type type, const QPoint& global, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, w->mapFromGlobal(global), global, button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}
} // namespace

class TstWindowDragFilter : public QObject {
    Q_OBJECT

private slots:
    void buttonsThatDrag_data()
    {
        QTest::addColumn<bool>("anyButton");
        QTest::addColumn<int>("pressed");
        QTest::addColumn<int>("held");
        QTest::addColumn<bool>("moves");
        QTest::newRow("left") << false << int(Qt::LeftButton) << int(Qt::LeftButton) << true;
        QTest::newRow("right") << false << int(Qt::RightButton) << int(Qt::RightButton) << false;
        // The left button goes down while the right is already held: in LeftOnly mode the extra
        // button is enough to prevent the drag.
        QTest::newRow("left with right held") << false << int(Qt::LeftButton) << int(Qt::LeftButton | Qt::RightButton)
                                              << false;
        QTest::newRow("any: right") << true << int(Qt::RightButton) << int(Qt::RightButton) << true;
        QTest::newRow("any: middle") << true << int(Qt::MiddleButton) << int(Qt::MiddleButton) << true;
    }
    void buttonsThatDrag()
    {
        QFETCH(bool, anyButton);
        QFETCH(int, pressed);
        QFETCH(int, held);
        QFETCH(bool, moves);
        QWidget window(nullptr, Qt::FramelessWindowHint);
        window.resize(200, 100);
        window.move(100, 100);
        WindowDragFilter* filter = WindowDragFilter::install(
            &window, anyButton ? WindowDragFilter::Buttons::AnyButton : WindowDragFilter::Buttons::LeftOnly);
        QSignalSpy moved(filter, &WindowDragFilter::moved);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, TestWaits::kHangMs));
        // Read after exposure, since a window manager may place the window elsewhere than the
        // requested 100, 100. Expected positions are therefore relative to start.
        const QPoint start = window.pos();
        const QPoint grab = window.mapToGlobal(QPoint(20, 20));
        const auto button = Qt::MouseButton(pressed);
        sendMouse(&window, QEvent::MouseButtonPress, grab, button, Qt::MouseButtons(held));
        sendMouse(&window, QEvent::MouseMove, grab + QPoint(10, 5), Qt::NoButton, Qt::MouseButtons(held));
        // Both offsets count from grab, not from the previous move: a window starting at 100, 100
        // must end at 130, 125, not 140, 130.
        sendMouse(&window, QEvent::MouseMove, grab + QPoint(30, 25), Qt::NoButton, Qt::MouseButtons(held));
        QCOMPARE(window.pos(), moves ? start + QPoint(30, 25) : start);
        // One signal for each of the two moves, none when the press starts no drag.
        QCOMPARE(moved.count(), moves ? 2 : 0);
        if (moves)
            QCOMPARE(moved.last().at(0).toPoint(), window.pos());
        // Released: a move no longer drags.
        sendMouse(&window, QEvent::MouseButtonRelease, grab + QPoint(30, 25), button, Qt::NoButton);
        // The buttons are still reported as held, so only the release before it can keep this move
        // from dragging.
        sendMouse(&window, QEvent::MouseMove, grab + QPoint(80, 80), Qt::NoButton, Qt::MouseButtons(held));
        QCOMPARE(window.pos(), moves ? start + QPoint(30, 25) : start);
    }

    // A move without a press first is no drag; a press on a child that does
    // not take it starts one.
    void pressStartsTheDrag()
    {
        QWidget window(nullptr, Qt::FramelessWindowHint);
        window.resize(200, 100);
        window.move(100, 100);
        auto* label = new QLabel(QStringLiteral("标题"), &window);
        // Covers the top 30 rows at full width, so the grab point at 20, 10 lies on the label. A
        // plain text label ignores the press, and Qt then passes it on to the parent window.
        label->setGeometry(0, 0, 200, 30);
        WindowDragFilter::install(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, TestWaits::kHangMs));
        const QPoint start = window.pos();
        const QPoint grab = window.mapToGlobal(QPoint(20, 10));
        // The left button counts as held here, yet without a press there is no grab point to drag
        // from.
        sendMouse(&window, QEvent::MouseMove, grab + QPoint(10, 10), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(window.pos(), start);
        sendMouse(label, QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
        sendMouse(label, QEvent::MouseMove, grab + QPoint(-15, 40), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(window.pos(), start + QPoint(-15, 40));
    }

    // With Raise a press brings a minimised window back; without, it stays.
    void pressMayRestoreTheWindow_data()
    {
        QTest::addColumn<bool>("raise");
        QTest::newRow("raise") << true;
        QTest::newRow("nothing") << false;
    }
    void pressMayRestoreTheWindow()
    {
        QFETCH(bool, raise);
        QWidget window(nullptr, Qt::FramelessWindowHint);
        window.resize(200, 100);
        WindowDragFilter::install(&window, WindowDragFilter::Buttons::LeftOnly,
                                  raise ? WindowDragFilter::OnPress::Raise : WindowDragFilter::OnPress::Nothing);
        window.showMinimized();
        // Minimising can take effect later, through the window manager, so the state is polled
        // before the press.
        QTRY_VERIFY(window.isMinimized());
        const QPoint grab = window.mapToGlobal(QPoint(20, 20));
        sendMouse(&window, QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
        // Compared without waiting: with Raise, the minimised state must be gone by the time the
        // press has been handled.
        QCOMPARE(window.isMinimized(), !raise);
    }
};

ZEL_KIT_TEST_MAIN(TstWindowDragFilter)
#include "tst_windowdragfilter.moc"
