// A menu moved while hidden is configured before its map. Under a window
// manager that frames it at 0,0 first and then puts the frame where the
// menu asked, without a synthetic ConfigureNotify (FramingWindowManager.h,
// the test's own manager, so that it happens every time), the program read
// the frame's first corner as the menu's place for the whole showing. Once
// shown, the menu asks for its place again and learns where it is; so it
// does when the first corner is reported after it shows (an answer given
// while the frame stood there, read late).
#include "KitTestSupport.h"

#include "Component/WindowKind.h"
#include "FramingWindowManager.h"
#include "WindowManagerDisplay.h"

#include <QGuiApplication>
#include <QWidget>

class TstMenuPlace : public QObject {
    Q_OBJECT

private slots:
    void aMenuMovedWhileHiddenKnowsWhereItShows_data()
    {
        QTest::addColumn<bool>("cornerReportedLate");
        QTest::newRow("first corner read before it shows") << false;
        QTest::newRow("first corner reported after it shows") << true;
    }
    void aMenuMovedWhileHiddenKnowsWhereItShows()
    {
        if (!WindowManagerDisplay::isChild()) {
            WindowManagerDisplay::Session display;
            if (!display.startServer(QSize(1920, 1080)))
                QSKIP(qPrintable(QStringLiteral("no X server: ") + display.why()));
            WindowManagerDisplay::runRowInChild(display, "TstMenuPlace");
            return;
        }
        QFETCH(bool, cornerReportedLate);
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
        QVERIFY(manager.takeIn(id, QRect(place, menu.size()), [&] { menu.show(); }));
        X11Test::Probe x;
        QCOMPARE(x.onScreen(id).topLeft(), place);
        if (cornerReportedLate) {
            QVERIFY(manager.answerUntil(id, [&] { return menu.pos() == place; }));
            QVERIFY(QTest::qWaitForWindowExposed(&menu, TestWaits::kHangMs));
            QVERIFY(manager.tellFirstCorner(id));
        }
        // The manager answers what the menu asks of it meanwhile.
        const bool known = manager.answerUntil(id, [&] { return menu.pos() == place; });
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
