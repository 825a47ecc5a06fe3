// A menu moved while hidden is configured before its map. Under a window
// manager that frames it at 0,0 first and then puts the frame where the
// menu asked, without a synthetic ConfigureNotify (FramingWindowManager.h,
// the test's own manager, so that it happens every time), the program read
// the frame's first corner as the menu's place for the whole showing. Once
// shown, the menu asks for its place again and learns where it is.
#include "KitTestSupport.h"

#include "Component/WindowKind.h"
#include "FramingWindowManager.h"
#include "WindowManagerDisplay.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QSet>
#include <QWidget>

#include <qpa/qplatformnativeinterface.h>

namespace {

// The events of one window the program has handled.
struct Handled : QAbstractNativeEventFilter {
    xcb_window_t window = XCB_WINDOW_NONE;
    QSet<int> types;
    bool nativeEventFilter(const QByteArray&, void* message, long*) override
    {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const int type = event->response_type & 0x7f;
        // Both name their window where ReparentNotify does.
        if ((type == XCB_REPARENT_NOTIFY || type == XCB_MAP_NOTIFY)
            && reinterpret_cast<const xcb_map_notify_event_t*>(event)->window == window)
            types.insert(type);
        return false;
    }
};

void flushQt()
{
    xcb_flush(static_cast<xcb_connection_t*>(
        QGuiApplication::platformNativeInterface()->nativeResourceForIntegration("connection")));
}

} // namespace

class TstMenuPlace : public QObject {
    Q_OBJECT

private slots:
    void aMenuMovedWhileHiddenKnowsWhereItShows()
    {
        if (!WindowManagerDisplay::isChild()) {
            WindowManagerDisplay::Session display;
            if (!display.startServer(QSize(1920, 1080)))
                QSKIP(qPrintable(QStringLiteral("no X server: ") + display.why()));
            WindowManagerDisplay::runRowInChild(display, "TstMenuPlace");
            return;
        }
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        X11Test::FramingWindowManager manager;
        QVERIFY2(manager.ok(), "another window manager holds the display");
        QWidget owner;
        QWidget menu;
        WindowKind::setUp(&menu, WindowKind::Kind::Menu, QStringLiteral("更多"), Qt::WindowStaysOnTopHint, 4);
        menu.resize(132, 408);
        menu.move(100, 100);
        const auto id = xcb_window_t(menu.winId());
        // Placed anew for this showing while its window exists, hidden.
        const QPoint place(935, 77);
        menu.move(place);
        Handled handled;
        handled.window = id;
        qApp->installNativeEventFilter(&handled);
        menu.show();
        flushQt();
        QVERIFY(manager.frameAtOrigin(id));
        // The program reads what came before the reparenting.
        QTRY_VERIFY(handled.types.contains(XCB_REPARENT_NOTIFY));
        QVERIFY(manager.placeFrame(id, QRect(place, menu.size())));
        QTRY_VERIFY(handled.types.contains(XCB_MAP_NOTIFY));
        qApp->removeNativeEventFilter(&handled);
        X11Test::Probe x;
        QCOMPARE(x.onScreen(id).topLeft(), place);
        // The manager answers what the menu asks of it meanwhile.
        const bool known = QTest::qWaitFor(
            [&] {
                manager.answerConfigureRequests(id, 50);
                return menu.pos() == place;
            },
            TestWaits::kHangMs);
        QVERIFY2(known, qPrintable(QStringLiteral("the program places the menu at %1,%2, X shows it at %3,%4")
                                       .arg(menu.x())
                                       .arg(menu.y())
                                       .arg(place.x())
                                       .arg(place.y())));
        QCOMPARE(menu.mapToGlobal(QPoint(0, 0)), place);
    }
};

ZEL_KIT_TEST_MAIN(TstMenuPlace)
#include "tst_menuplace.moc"
