// Toasts on real desktops (Xvfb under icewm, openbox and metacity, and under
// icewm with a compositing manager): a toast shows centred over what it is
// about, in front of a prompt opened after it; a press on it reaches the
// button the user sees through it, as a notice has nothing to press; the
// chat's saved notice keeps its own button pressable.
#include "KitTestSupport.h"
#include "OnEachDesktop.h"
#include "TestWaits.h"
#include "X11Session.h"

#include "Common/Toast.h"
#include "Component/WindowKind.h"
#include "QGlobalDataSignals.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>

using X11Test::Compositor;
using X11Test::WindowManager;
Q_DECLARE_METATYPE(X11Test::WindowManager)

namespace {

constexpr int kHang = TestWaits::kHangMs;

xcb_window_t idOf(const QWidget* w) { return xcb_window_t(w->winId()); }

// On the screen where Qt believes it is, placed there by the window
// manager unless it keeps out of its hands.
bool placed(const X11Test::Probe& x, const QWidget* window)
{
    return x.viewable(idOf(window)) && (x.unmanaged(idOf(window)) || x.wmState(idOf(window)) == 1)
        && x.onScreen(idOf(window)).topLeft() == window->mapToGlobal(QPoint(0, 0));
}

// The screen shows at what window paints there.
bool showsAt(const X11Test::Probe& x, QWidget* window, QPoint at)
{
    const QColor painted = window->grab().toImage().pixelColor(at - window->mapToGlobal(QPoint(0, 0)));
    const QImage screen = x.image(x.root(), QRect(at, QSize(1, 1)));
    if (screen.isNull())
        return false;
    const QColor c = screen.pixelColor(0, 0);
    return qAbs(c.red() - painted.red()) < 24 && qAbs(c.green() - painted.green()) < 24
        && qAbs(c.blue() - painted.blue()) < 24;
}

// A prompt of the program with one button, shown and placed.
struct Prompt {
    QWidget window;
    QPushButton* button = nullptr;

    [[nodiscard]] bool show(const X11Test::Probe& x, Qt::WindowFlags extra = {})
    {
        WindowKind::setUp(&window, WindowKind::Kind::Dialog, QStringLiteral("确认"), extra);
        window.setGeometry(500, 300, 500, 240);
        button = new QPushButton(QStringLiteral("确定"), &window);
        button->setGeometry(50, 100, 400, 44);
        WindowKind::openForUser(&window);
        return QTest::qWaitForWindowExposed(&window, kHang)
            && X11Test::waitFor([&] { return placed(x, &window); }, kHang);
    }
};

} // namespace

class TstToastOnScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<WindowManager>(); }
    void init()
    {
        const bool driver = qstrcmp(QTest::currentTestFunction(), "onEachDesktop") == 0;
        if (driver == X11Test::inside())
            QSKIP(driver ? "the desktop's own run" : "runs inside the X session (onEachDesktop)");
    }
    // No hub takes toasts away here: those of a check go with it.
    void cleanup()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<Toast*>(w))
                delete w;
    }

    // Outside: the checks below, run inside a session of each window manager.
    void onEachDesktop_data()
    {
        QTest::addColumn<WindowManager>("wm");
        QTest::addColumn<Compositor>("compositor");
        for (WindowManager wm : {WindowManager::IceWM, WindowManager::Openbox, WindowManager::Metacity})
            QTest::newRow(X11Test::windowManagerName(wm)) << wm << Compositor::None;
        // A see-through toast the compositing manager draws.
        for (Compositor c : {Compositor::Xcompmgr, Compositor::Picom})
            QTest::addRow("icewm under %s", X11Test::compositorName(c)) << WindowManager::IceWM << c;
    }
    void onEachDesktop()
    {
        QFETCH(WindowManager, wm);
        QFETCH(Compositor, compositor);
        X11Test::Session session;
        QString why;
        if (!session.start(&why, wm) && !session.hasServer())
            QSKIP(qPrintable(QStringLiteral("no X server for the desktop checks: ") + why));
        QVERIFY2(why.isEmpty(), qPrintable(why));
        X11Test::checkInside(session, compositor,
                             {QStringLiteral("aPressGoesThroughAToast"), QStringLiteral("aToastStaysInFront"),
                              QStringLiteral("theChatNoticeKeepsItsButton")});
    }

    // Inside: a room toast shown over the prompt's button, for longer than
    // the test lasts, centred on the button and leaving the prompt the
    // focus; a press where the button shows through the toast's margin
    // presses the button, and the toast stays.
    void aPressGoesThroughAToast()
    {
        const X11Test::Probe x;
        Prompt prompt;
        QVERIFY(prompt.show(x));
        QVERIFY(QTest::qWaitForWindowActive(&prompt.window, kHang));
        QSignalSpy clicks(prompt.button, &QPushButton::clicked);
        const QPointer<Toast> toast = toastOver(x, prompt.button);
        QVERIFY(toast);
        const QRect onToast = x.onScreen(idOf(toast));
        const QRect button(prompt.button->mapToGlobal(QPoint(0, 0)), prompt.button->size());
        QVERIFY2(qAbs(onToast.center().x() - button.center().x()) <= 1
                     && qAbs(onToast.center().y() - button.center().y()) <= 1,
                 "the toast is not centred on the button");
        // Within the button, on the toast's own ground beside its text.
        const QPoint at(onToast.left() + 6, onToast.center().y());
        QVERIFY2(button.contains(at), "the toast does not lie over the button");
        QVERIFY2(X11Test::waitFor([&] { return showsAt(x, toast, at); }, kHang),
                 "the toast does not show over the button");
        // Shown, it took no focus.
        QVERIFY(x.windowManagerCaughtUp(kHang));
        QCoreApplication::processEvents();
        QVERIFY2(prompt.window.isActiveWindow(), "the toast took the focus from the prompt");
        QVERIFY(x.click(at));
        QTRY_VERIFY2_WITH_TIMEOUT(clicks.count() == 1, "the press did not reach the button under the toast", kHang);
        QVERIFY(toast && toast->isVisible());
    }

    // Inside: a toast shown over a prompt stays in front of a prompt (kept
    // on top or not) the user opens over it afterwards, and a press on it
    // goes to the later prompt's button.
    void aToastStaysInFront_data()
    {
        QTest::addColumn<bool>("onTop");
        QTest::newRow("a prompt") << false;
        QTest::newRow("a prompt kept on top") << true;
    }
    void aToastStaysInFront()
    {
        QFETCH(bool, onTop);
        const X11Test::Probe x;
        Prompt first;
        QVERIFY(first.show(x));
        const QPointer<Toast> toast = toastOver(x, first.button);
        QVERIFY(toast);
        const QRect onToast = x.onScreen(idOf(toast));
        const QPoint at(onToast.left() + 6, onToast.center().y());
        QVERIFY2(X11Test::waitFor([&] { return showsAt(x, toast, at); }, kHang), "the toast does not show");

        Prompt later;
        QVERIFY(later.show(x, onTop ? Qt::WindowStaysOnTopHint : Qt::WindowFlags()));
        QVERIFY(QTest::qWaitForWindowActive(&later.window, kHang));
        QSignalSpy clicks(later.button, &QPushButton::clicked);
        // The later prompt painted over the first, beside the toast, and
        // the window manager done with it.
        const QPoint beside = later.button->mapToGlobal(QPoint(later.button->width() - 4, 4));
        QVERIFY(!onToast.contains(beside));
        QVERIFY2(X11Test::waitFor([&] { return showsAt(x, &later.window, beside); }, kHang),
                 "the later prompt does not show");
        QVERIFY(x.windowManagerCaughtUp(kHang));
        QVERIFY2(showsAt(x, toast, at), "the prompt opened later covers the toast");
        QVERIFY(x.click(at));
        QTRY_VERIFY2_WITH_TIMEOUT(clicks.count() == 1, "the press did not reach the later prompt's button", kHang);
    }

    // Inside: the chat's "saved" notice over a window, in it or a window of
    // its own: its 打开文件夹 takes a press where it shows.
    void theChatNoticeKeepsItsButton_data()
    {
        QTest::addColumn<bool>("inside");
        QTest::newRow("in the window") << true;
        QTest::newRow("a window of its own") << false;
    }
    void theChatNoticeKeepsItsButton()
    {
        QFETCH(bool, inside);
        const X11Test::Probe x;
        Prompt prompt;
        QVERIFY(prompt.show(x));
        // No folder: the press opens nothing.
        QPointer<Toast> notice = Toast::showTipChart(QString(), 0, inside ? &prompt.window : nullptr, 10 * kHang);
        QVERIFY(notice);
        QPushButton* open = notice->findChild<QPushButton*>(QStringLiteral("chartLinkButton"));
        QVERIFY(open);
        QTRY_VERIFY_WITH_TIMEOUT(open->isVisible(), kHang);
        QVERIFY(QTest::qWaitForWindowExposed(notice->window(), kHang));
        QVERIFY2(X11Test::waitFor([&] { return placed(x, notice->window()); }, kHang), "the notice was never placed");
        // Of the button, what its window shows.
        const QRect shown = QRect(open->mapToGlobal(QPoint(0, 0)), open->size())
            & QRect(notice->window()->mapToGlobal(QPoint(0, 0)), notice->window()->size());
        QVERIFY(!shown.isEmpty());
        QSignalSpy clicks(open, &QPushButton::clicked);
        QVERIFY(x.click(shown.center()));
        QTRY_VERIFY2_WITH_TIMEOUT(clicks.count() == 1, "打开文件夹 took no press", kHang);
    }

private:
    // A room toast over widget, for longer than a test lasts, shown and
    // placed; null when it is not.
    Toast* toastOver(const X11Test::Probe& x, QWidget* widget)
    {
        QPointer<Toast> toast;
        const auto added = connect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigToastAdd, this,
                                   [&toast](Toast* t) { toast = t; });
        Toast::showTipMeetingRoom(QStringLiteral("已复制"), widget, nullptr, QString(), 10 * kHang, false);
        const bool shown = QTest::qWaitFor([&] { return toast && toast->isVisible(); }, kHang);
        disconnect(added);
        if (!shown || !QTest::qWaitForWindowExposed(toast, kHang)
            || !X11Test::waitFor([&] { return placed(x, toast); }, kHang)) {
            qWarning("the toast was never shown and placed");
            return nullptr;
        }
        return toast;
    }
};

ZEL_KIT_TEST_MAIN(TstToastOnScreen)
#include "tst_toastonscreen.moc"
