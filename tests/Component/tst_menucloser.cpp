// A menu closes as the program is left, not as the platform reports the
// focus passing from one of the program's windows to another by way of none.
#include "KitTestSupport.h"

#include "Component/MenuCloser.h"
#include "Component/WindowKind.h"

#include <QPointer>
#include <QTimer>
#include <QVector>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <memory>

namespace {

// Where a platform's report says the focus went.
enum class Focus {
    Nowhere,  // no window of the program
    Room,     // the room, which takes the focus
    Notice,   // a toast, which takes none
    Gone,     // a window closed before the report was handled
};

} // namespace

// The test data table stores its values as QVariant, which needs this declaration for a type of
// our own. It has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(QVector<Focus>)

class TstMenuCloser : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> m_room;
    std::unique_ptr<QWidget> m_notice;
    std::unique_ptr<QWidget> m_menu;

    // The kind is set before the window is shown, so the window is already a dialog, toast or menu
    // when it first appears. The caller owns it.
    static std::unique_ptr<QWidget> shownWindow(WindowKind::Kind kind, const QString& title)
    {
        auto window = std::make_unique<QWidget>();
        WindowKind::setUp(window.get(), kind, title);
        window->resize(200, 120);
        window->show();
        return window;
    }

    // Every report handed in so far handled, and what was made of them.
    [[nodiscard]] static bool reportsHandled()
    {
        // Flushing handles the reports still queued. The zero timer then gives the event loop a
        // turn, so that what handling them set off can run too. The result is false if that turn
        // never comes.
        QWindowSystemInterface::flushWindowSystemEvents();
        bool done = false;
        QTimer::singleShot(0, [&done] { done = true; });
        return QTest::qWaitFor([&done] { return done; }, TestWaits::kHangMs);
    }

private slots:
    void init()
    {
        m_room = shownWindow(WindowKind::Kind::Dialog, QStringLiteral("会议"));
        m_notice = shownWindow(WindowKind::Kind::Notice, QStringLiteral("提示"));
        m_menu = shownWindow(WindowKind::Kind::Menu, QStringLiteral("更多"));
        QVERIFY(QTest::qWaitForWindowExposed(m_menu.get(), TestWaits::kHangMs));
        // Each row starts from the room holding the focus with the menu open. The report is handed
        // in directly, so the start does not hang on what the platform does with new windows.
        QWindowSystemInterface::handleWindowActivated(m_room->windowHandle());
        QVERIFY(reportsHandled());
        QCOMPARE(QGuiApplication::focusWindow(), m_room->windowHandle());
        QVERIFY(m_menu->isVisible());
    }
    // Runs after every row, failed ones included, so no window is carried over into the next.
    void cleanup()
    {
        m_menu.reset();
        m_notice.reset();
        m_room.reset();
    }

    void closesOnlyAsTheProgramIsLeft_data()
    {
        QTest::addColumn<QVector<Focus>>("reports");
        QTest::addColumn<bool>("stays");
        // Both reports are queued before either is handled. The moment without focus is over by
        // the time the program could act on it.
        QTest::newRow("to none and on to another of its windows") << QVector<Focus>{Focus::Nowhere, Focus::Room}
                                                                   << true;
        QTest::newRow("to a window closed before the report, then to a toast")
            << QVector<Focus>{Focus::Gone, Focus::Notice} << true;
        // This ends with the focus nowhere, as the last row does, but the menu stays: the report
        // before it named a toast, not a window that takes the focus.
        QTest::newRow("to a toast that takes none, and off it") << QVector<Focus>{Focus::Notice, Focus::Nowhere}
                                                                << true;
        QTest::newRow("to none: another program has it") << QVector<Focus>{Focus::Nowhere} << false;
    }
    void closesOnlyAsTheProgramIsLeft()
    {
        QFETCH(QVector<Focus>, reports);
        QFETCH(bool, stays);
        std::unique_ptr<QWidget> gone = shownWindow(WindowKind::Kind::Dialog, QStringLiteral("邀请"));
        QVERIFY(QTest::qWaitForWindowExposed(gone.get(), TestWaits::kHangMs));
        // Showing another dialog may have moved the focus, so the room is reported again before
        // the row's own reports begin.
        QWindowSystemInterface::handleWindowActivated(m_room->windowHandle());
        QVERIFY(reportsHandled());
        for (Focus report : qAsConst(reports)) {
            switch (report) {
            case Focus::Nowhere:
                QWindowSystemInterface::handleWindowActivated(nullptr);
                break;
            case Focus::Room:
                QWindowSystemInterface::handleWindowActivated(m_room->windowHandle());
                break;
            case Focus::Notice:
                QWindowSystemInterface::handleWindowActivated(m_notice->windowHandle());
                break;
            case Focus::Gone:
                QWindowSystemInterface::handleWindowActivated(gone->windowHandle());
                // The report above is only queued, so the window is destroyed before anyone
                // handles it and the report then leads to no window.
                gone.reset();
                break;
            }
        }
        if (stays) {
            // Without this wait the menu would still be visible simply because nothing had been
            // handled yet, and the check would prove nothing.
            QVERIFY(reportsHandled());
            QVERIFY(m_menu->isVisible());
        } else {
            // Waiting runs the event loop, which handles the queued report and leaves time for a
            // close that comes later.
            QTRY_VERIFY(!m_menu->isVisible());
        }
    }
};

ZEL_KIT_TEST_MAIN(TstMenuCloser)
#include "tst_menucloser.moc"
