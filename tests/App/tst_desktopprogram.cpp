// The program the user runs, on real desktops: its own binary started as a
// process on Xvfb under window managers with and without compositing,
// driven by X input at the controls a screen reader finds, judged by the
// windows' states the X server holds and by the screen itself (one GetImage
// of the root window). Each row starts the program afresh on a desktop of
// the row's kind, started for it or left as new by an earlier row: the
// built-in demo logs its account in and opens the main window.
#include "DesktopProgram.h"
#include "TestWaits.h"

#include <QSet>
#include <QtTest>

#include <functional>

using namespace DesktopTest;
using X11Test::Compositor;
using X11Test::WindowManager;

Q_DECLARE_METATYPE(X11Test::Compositor)
Q_DECLARE_METATYPE(X11Test::WindowManager)

namespace {

// The binary scripts/run.sh builds, of this build's configuration; another
// one (the release build) when the variable names it.
QString programPath()
{
    const QString chosen = qEnvironmentVariable("ZEL_DESKTOP_PROGRAM");
    return chosen.isEmpty() ? QStringLiteral(ZEL_PROGRAM_PATH) : chosen;
}

// The desktops of a row: window manager and compositing manager.
void addDesktops(const QVector<QPair<WindowManager, Compositor>>& desktops)
{
    QTest::addColumn<WindowManager>("wm");
    QTest::addColumn<Compositor>("compositor");
    for (const auto& d : desktops)
        QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(X11Test::windowManagerName(d.first)),
                                                               QLatin1String(X11Test::compositorName(d.second)))))
            << d.first << d.second;
}

// Counts the pixels of area on the screen near colour (each channel within 24).
int pixelsNear(const QImage& screen, const QRect& area, QColor colour)
{
    int n = 0;
    const QRect r = area.intersected(screen.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = screen.pixelColor(x, y);
            n += qAbs(c.red() - colour.red()) < 24 && qAbs(c.green() - colour.green()) < 24
                 && qAbs(c.blue() - colour.blue()) < 24;
        }
    return n;
}

// Something is painted in area of the screen: more than a flat colour or two.
bool drawnAt(const QImage& screen, const QRect& area)
{
    QSet<QRgb> colours;
    const QRect r = area.intersected(screen.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            colours.insert(screen.pixel(x, y));
    return colours.size() > 2;
}

// The work area the window manager announces (the screen less its panels).
QRect workArea(const X11Test::Probe& x)
{
    const QVector<uint32_t> a = x.values(x.root(), "_NET_WORKAREA");
    return a.size() >= 4 ? QRect(int(a[0]), int(a[1]), int(a[2]), int(a[3])) : QRect();
}

// The desktop's ground while the program runs: a colour no window of ours
// paints, so what shows it hides nothing.
constexpr uint32_t kGround = 0x3cb371;

} // namespace

class tst_DesktopProgram : public QObject {
    Q_OBJECT

    // The desktops of the rows so far.
    Desktops m_desktops;
    // The desktop and the program of the current row, started.
    Desktop* m_desktop = nullptr;
    std::unique_ptr<Program> m_program;
    // The last row's program, ending meanwhile.
    Retired m_retired;

    // Starts the desktop of the row and the program on it, and waits for
    // its main window to be shown and active, as a user waits to see it
    // before he clicks; false (after QFAIL/QSKIP) when either does not come up.
    bool startProgram(const QProcessEnvironment& extra = QProcessEnvironment())
    {
        if (!launchProgram(extra))
            return false;
        const bool shown = X11Test::waitFor(
            [&] {
                const std::optional<Control> start = m_program->tree().find(m_program->application(), QStringLiteral("加入会议"));
                if (!start)
                    return false;
                for (const Control& w : m_program->tree().windows(m_program->application()))
                    if (w.is(Control::Active))
                        return true;
                return false;
            },
            TestWaits::kHangMs);
        if (!shown)
            QTest::qFail(qPrintable(QStringLiteral("the main window never showed active:\n") + m_program->describeX()),
                         __FILE__, __LINE__);
        return shown;
    }

    // Starts the desktop of the row and the program on it; false (after
    // QFAIL/QSKIP) when either does not come up.
    bool launchProgram(const QProcessEnvironment& extra)
    {
        QFETCH(WindowManager, wm);
        QFETCH(Compositor, compositor);
        QString why;
        bool hasServer = false;
        m_desktop = m_desktops.take(wm, compositor, m_retired.desktop(), &why, &hasServer);
        if (!m_desktop) {
            if (!hasServer)
                QTest::qSkip(qPrintable(why), __FILE__, __LINE__);
            else
                QTest::qFail(qPrintable(why), __FILE__, __LINE__);
            return false;
        }
        m_program = std::make_unique<Program>(*m_desktop);
        if (!m_program->start(programPath(), {}, &why, extra)) {
            QTest::qFail(qPrintable(why), __FILE__, __LINE__);
            return false;
        }
        return true;
    }

    // The host starts his first planned meeting and waits for the room's
    // toolbar.
    bool startMeeting()
    {
        const auto roomShows = [&] {
            return !m_program->tree()
                        .shown(m_program->application(),
                               [](const Control& c) { return c.name.startsWith(QStringLiteral("会议号：")); })
                        .isEmpty();
        };
        // The program takes no start click in its first 3 s (one click in
        // 3 s, its clock started with the program): the user's press that
        // would come earlier does nothing, and he would press again. His
        // press comes once the program takes it. Should it still do nothing,
        // he presses again when the button still shows a while later. The
        // room shows its number; its toolbar may have hidden itself already
        // on a busy machine.
        X11Test::waitFor([&] { return m_program->servingMs() >= 3000; }, TestWaits::kHangMs);
        const bool pressed = m_program->press(QStringLiteral("开始"), QStringLiteral("push button"));
        QElapsedTimer sincePress;
        sincePress.start();
        const bool started = pressed && X11Test::waitFor(
            [&] {
                if (roomShows())
                    return true;
                if (sincePress.elapsed() >= 5000
                    && m_program->tree().find(m_program->application(), QStringLiteral("开始"), QStringLiteral("push button"))) {
                    m_program->press(QStringLiteral("开始"), QStringLiteral("push button"));
                    sincePress.restart();
                }
                return !m_program->running();
            },
            TestWaits::kHangMs) && m_program->running();
        if (!started) {
            QTest::qFail(qPrintable(QStringLiteral("no room came up:\n") + m_program->describeShown()), __FILE__,
                         __LINE__);
            return false;
        }
        return true;
    }

    // The user shares his first screen from the room's picker.
    bool shareTheScreen()
    {
        if (!m_program->press(QStringLiteral("共享屏幕")) || !m_program->press(QStringLiteral("显示器1"))
            || !m_program->press(QStringLiteral("确定"), QStringLiteral("push button"), QStringLiteral("选择共享内容"))
            || m_program->waitForXWindow(QStringLiteral("正在共享")) == XCB_WINDOW_NONE) {
            QTest::qFail(qPrintable(QStringLiteral("the share did not start:\n") + m_program->describeX()), __FILE__,
                         __LINE__);
            return false;
        }
        return true;
    }

    // The share toolbar, brought out by the pointer over the tip bar.
    bool showShareToolbar()
    {
        const std::optional<Control> tip = m_program->waitFor(QStringLiteral("正在共享"));
        if (!tip || !m_program->probe().move(tip->centre()) || !m_program->waitFor(QStringLiteral("互动批注"))) {
            QTest::qFail(qPrintable(QStringLiteral("the share toolbar never showed:\n") + m_program->describeX()), __FILE__,
                         __LINE__);
            return false;
        }
        return true;
    }

    // The viewable window of ours whose geometry fits, none when none does.
    xcb_window_t windowWhere(const std::function<bool(const QRect&)>& fits) const
    {
        const X11Test::Probe& x = m_program->probe();
        for (xcb_window_t w : x.windowsOf(m_program->pid()))
            if (x.viewable(w) && fits(x.onScreen(w)))
                return w;
        return XCB_WINDOW_NONE;
    }

private slots:
    void cleanup()
    {
        const QString found = m_program ? m_program->findings() : QString();
        // The row before's program ends while this one runs: its end is
        // judged here.
        const QString atItsEnd = m_retired.put(std::move(m_program));
        m_desktop = nullptr;
        QVERIFY2(found.isEmpty(), qPrintable(found));
        QVERIFY2(atItsEnd.isEmpty(), qPrintable(QStringLiteral("the row before's program, at its end:\n") + atItsEnd));
    }
    void cleanupTestCase()
    {
        const QString atItsEnd = m_retired.finish();
        m_desktops.clear();
        QVERIFY2(atItsEnd.isEmpty(), qPrintable(QStringLiteral("the last program, at its end:\n") + atItsEnd));
    }

    // While the user shares, the room is minimised: the tip bar (and its
    // toolbar behind it) and the picture in picture are all he has to end
    // the share. They belong to no window of ours (a window transient for
    // the hidden client leader belongs to the whole group, which a window
    // manager may minimise with the room) and keep themselves on top and
    // out of the task bar.
    void shareKeepsItsControls_data()
    {
        addDesktops({{WindowManager::KWin, Compositor::None},
                     {WindowManager::IceWM, Compositor::None},
                     {WindowManager::Metacity, Compositor::None},
                     {WindowManager::Openbox, Compositor::Picom}});
    }
    void shareKeepsItsControls()
    {
        if (!startProgram() || !startMeeting() || !shareTheScreen())
            return;
        const X11Test::Probe& x = m_program->probe();
        for (const QString& title : {QStringLiteral("正在共享"), QStringLiteral("画中画")}) {
            const xcb_window_t w = m_program->waitForXWindow(title);
            QVERIFY2(w != XCB_WINDOW_NONE, qPrintable(title + QStringLiteral(" never showed:\n") + m_program->describeX()));
            const QString state = m_program->describeX();
            QVERIFY2(x.transientFor(w) == XCB_WINDOW_NONE,
                     qPrintable(title + QStringLiteral(" belongs to another window:\n") + state));
            QCOMPARE(x.wmState(w), 1);
            QVERIFY2(x.states(w).contains(QStringLiteral("_NET_WM_STATE_ABOVE"))
                         && x.states(w).contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")),
                     qPrintable(title + QStringLiteral(" is not kept on top out of the task bar:\n") + state));
        }
        // What the share toolbar opens belongs to a window that shows, not
        // to the program's group with the minimised room.
        if (!showShareToolbar())
            return;
        const std::optional<Control> annotate = m_program->waitFor(QStringLiteral("互动批注"));
        QVERIFY(annotate);
        // Its menu, and the attendee list it opens.
        for (const QString& button : {QStringLiteral("更多"), QStringLiteral("参会者")}) {
            const QVector<xcb_window_t> before = x.windowsOf(m_program->pid());
            if (!m_program->tree().find(m_program->application(), button, QString(), annotate->window))
                QVERIFY(showShareToolbar());
            QVERIFY(m_program->press(button, QString(), annotate->window));
            xcb_window_t opened = XCB_WINDOW_NONE;
            QVERIFY2(X11Test::waitFor(
                         [&] {
                             for (xcb_window_t w : x.windowsOf(m_program->pid()))
                                 if (x.viewable(w) && x.wmState(w) == 1 && !before.contains(w) && !x.unmanaged(w))
                                     opened = w;
                             return opened != XCB_WINDOW_NONE;
                         },
                         TestWaits::kHangMs),
                     qPrintable(QStringLiteral("the share toolbar's %1 opened nothing that shows:\n").arg(button)
                                + m_program->describeX()));
            if (button == QStringLiteral("参会者"))
                QVERIFY2(X11Test::waitFor([&] { return x.active() == opened; }, TestWaits::kHangMs),
                         qPrintable(QStringLiteral("the attendee list did not take the focus:\n") + m_program->describeX()));
        }
        for (xcb_window_t w : x.windowsOf(m_program->pid())) {
            const xcb_window_t owner = x.transientFor(w);
            // Nothing asks for attention: the user started the share and
            // opened what shows.
            QVERIFY2(!x.states(w).contains(QStringLiteral("_NET_WM_STATE_DEMANDS_ATTENTION")),
                     qPrintable(QStringLiteral("\"%1\" asks for attention:\n").arg(x.text(w, "_NET_WM_NAME"))
                                + m_program->describeX()));
            QVERIFY2(!x.viewable(w) || x.unmanaged(w) || owner == XCB_WINDOW_NONE || x.viewable(owner),
                     qPrintable(QStringLiteral("\"%1\" at %4,%5 %6x%7 belongs to 0x%2 \"%3\", which does not show")
                                    .arg(x.text(w, "_NET_WM_NAME"))
                                    .arg(owner, 0, 16)
                                    .arg(x.text(owner, "_NET_WM_NAME"))
                                    .arg(x.onScreen(w).x())
                                    .arg(x.onScreen(w).y())
                                    .arg(x.onScreen(w).width())
                                    .arg(x.onScreen(w).height())));
        }
        // What the menu's rows open while the room is minimised has no shown
        // window of ours to belong to: it stands alone (transient for none,
        // out of the program's group), shows on the screen, keeps out of the
        // task bar and asks for no attention. The user closes it before
        // the next.
        const QRect screen = x.onScreen(x.root());
        const QPair<QString, QString> rows[] = {{QStringLiteral("邀请"), QStringLiteral("会议分享")},
                                                {QStringLiteral("会议设置"), QStringLiteral("会议设置")},
                                                {QStringLiteral("音频设置"), QStringLiteral("音频设置")}};
        for (const auto& entry : rows) {
            const QString row = entry.first;
            const QString title = entry.second;
            // The toolbar hides itself once the user works elsewhere.
            QVERIFY(showShareToolbar());
            QVERIFY(m_program->press(QStringLiteral("更多"), QString(), annotate->window));
            QVERIFY2(m_program->press(row, QStringLiteral("menu item"), QStringLiteral("更多")),
                     qPrintable(row + QStringLiteral(" is not in the share toolbar's 更多")));
            const xcb_window_t w = m_program->waitForXWindow(title);
            QVERIFY2(w != XCB_WINDOW_NONE, qPrintable(title + QStringLiteral(" never showed:\n") + m_program->describeX()));
            const auto roomMinimised = [&] {
                for (xcb_window_t room : m_program->xWindows(QStringLiteral("Kestrove会议")))
                    if (x.wmState(room) == 3)
                        return true;
                return false;
            };
            QVERIFY2(X11Test::waitFor([&] { return x.wmState(w) == 1 && screen.contains(x.onScreen(w)); },
                                      TestWaits::kHangMs),
                     qPrintable(title + QStringLiteral(" is not shown on the screen:\n") + m_program->describeX()));
            const QString state = m_program->describeX();
            QVERIFY2(roomMinimised(), qPrintable(QStringLiteral("the room is not minimised:\n") + state));
            QVERIFY2(x.transientFor(w) == XCB_WINDOW_NONE && !x.has(w, "WM_CLIENT_LEADER"),
                     qPrintable(QStringLiteral("%1 belongs to 0x%2 (client leader %3), not alone:\n")
                                    .arg(title)
                                    .arg(x.transientFor(w), 0, 16)
                                    .arg(x.has(w, "WM_CLIENT_LEADER"))
                                + state));
            QVERIFY2(x.states(w).contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")),
                     qPrintable(title + QStringLiteral(" is listed in the task bar:\n") + state));
            QVERIFY2(!x.states(w).contains(QStringLiteral("_NET_WM_STATE_DEMANDS_ATTENTION")),
                     qPrintable(title + QStringLiteral(" asks for attention:\n") + state));
            // It takes the focus, and the user closes it by the close dot
            // of its title strip, 8 pixels in from its top left corner
            // where X shows it (the reader's place for it may lag).
            QVERIFY2(X11Test::waitFor([&] { return x.active() == w; }, TestWaits::kHangMs),
                     qPrintable(title + QStringLiteral(" did not take the focus:\n") + m_program->describeX()));
            // The program knows where the window manager put 会议分享, first
            // shown here: a screen reader finds its close dot where it shows
            // (openbox once left the program with its frame's first corner).
            if (title == QStringLiteral("会议分享")) {
                std::optional<Control> closeDot;
                const QPoint shownAt = x.onScreen(w).topLeft() + QPoint(8, 8);
                QVERIFY2(X11Test::waitFor(
                             [&] {
                                 closeDot = m_program->tree().find(m_program->application(), QStringLiteral("关闭"),
                                                                   QStringLiteral("push button"), title);
                                 return closeDot && closeDot->extents.topLeft() == shownAt;
                             },
                             TestWaits::kHangMs),
                         qPrintable(QStringLiteral("the reader finds the close dot at %1, X shows it at %2,%3")
                                        .arg(closeDot ? closeDot->describe() : QStringLiteral("nowhere"))
                                        .arg(shownAt.x())
                                        .arg(shownAt.y())));
            }
            const QPoint dot = x.onScreen(w).topLeft() + QPoint(14, 14);
            QVERIFY(x.move(dot));
            QVERIFY(!x.supports("_NET_REQUEST_FRAME_EXTENTS") || x.windowManagerCaughtUp(TestWaits::kHangMs));
            QVERIFY(x.click(dot));
            QVERIFY2(X11Test::waitFor([&] { return !x.viewable(w); }, TestWaits::kHangMs),
                     qPrintable(title + QStringLiteral(" stayed after its close dot:\n") + m_program->describeX()));
        }
    }

    // A whiteboard the user shares from the room's share choices: its
    // toolbar, page indicator and share tip, and the share's tip bar and
    // picture in picture, stay above the board, where his clicks reach them,
    // also once he clicked the board; none asks for attention he did not
    // cause.
    void whiteboardBarsStayAboveTheBoard_data()
    {
        addDesktops({{WindowManager::IceWM, Compositor::None},
                     {WindowManager::Metacity, Compositor::None},
                     {WindowManager::Openbox, Compositor::None}});
    }
    void whiteboardBarsStayAboveTheBoard()
    {
        if (!startProgram() || !startMeeting())
            return;
        const X11Test::Probe& x = m_program->probe();
        QVERIFY(m_program->press(QStringLiteral("共享屏幕")));
        QVERIFY(m_program->press(QStringLiteral("白板")));
        QVERIFY(m_program->press(QStringLiteral("确定"), QStringLiteral("push button"), QStringLiteral("选择共享内容")));
        const xcb_window_t board = m_program->waitForXWindow(QStringLiteral("白板"));
        QVERIFY2(board != XCB_WINDOW_NONE, qPrintable(QStringLiteral("no board:\n") + m_program->describeX()));
        QVector<QPair<QString, xcb_window_t>> over;
        for (const QString& title : {QStringLiteral("白板工具栏"), QStringLiteral("白板页码"), QStringLiteral("白板共享"),
                                     QStringLiteral("正在共享"), QStringLiteral("画中画")}) {
            const xcb_window_t w = m_program->waitForXWindow(title);
            QVERIFY2(w != XCB_WINDOW_NONE, qPrintable(title + QStringLiteral(" never showed:\n") + m_program->describeX()));
            over << qMakePair(title, w);
        }
        // Each above the board in the server's stacking order (bottom
        // first), and the window manager done with what it was asked.
        const auto checkAbove = [&](const QString& when) {
            for (const auto& [title, w] : over) {
                const auto above = [&, w = w] {
                    const QVector<xcb_window_t> order = x.windowsOf(m_program->pid());
                    return order.indexOf(w) > order.indexOf(board) && x.viewable(w) && x.viewable(board);
                };
                const bool shows = X11Test::waitFor(above, TestWaits::kHangMs);
                const bool caughtUp =
                    shows && (!x.supports("_NET_REQUEST_FRAME_EXTENTS") || x.windowManagerCaughtUp(TestWaits::kHangMs));
                QVERIFY2(shows && caughtUp && above(),
                         qPrintable(title + QStringLiteral(" lies under the board ") + when + QStringLiteral(":\n")
                                    + m_program->describeX()));
            }
        };
        checkAbove(QStringLiteral("once shown"));
        if (QTest::currentTestFailed())
            return;
        // A click on the board where nothing lies over it, as to draw: a
        // window manager raises the window clicked.
        const QRect area = x.onScreen(board);
        const QPoint spot = area.topLeft() + QPoint(area.width() / 4, area.height() / 3);
        for (const auto& shown : over)
            QVERIFY2(!x.onScreen(shown.second).contains(spot), qPrintable(shown.first + QStringLiteral(" lies on the spot")));
        QVERIFY(x.click(spot));
        checkAbove(QStringLiteral("after a click on it"));
        if (QTest::currentTestFailed())
            return;
        for (xcb_window_t w : x.windowsOf(m_program->pid()))
            QVERIFY2(!x.states(w).contains(QStringLiteral("_NET_WM_STATE_DEMANDS_ATTENTION")),
                     qPrintable(QStringLiteral("\"%1\" asks for attention:\n").arg(x.text(w, "_NET_WM_NAME"))
                                + m_program->describeX()));
    }

    // The share toolbar's 结束共享 asks first: the prompt the user opened
    // takes the focus and asks for no attention, and so does the share
    // picker he opens again once the share ended.
    void endShareThenShareAgainTakeTheFocus_data()
    {
        addDesktops({{WindowManager::IceWM, Compositor::None}, {WindowManager::Metacity, Compositor::None}});
    }
    void endShareThenShareAgainTakeTheFocus()
    {
        if (!startProgram() || !startMeeting() || !shareTheScreen() || !showShareToolbar())
            return;
        const X11Test::Probe& x = m_program->probe();
        const std::optional<Control> annotate = m_program->waitFor(QStringLiteral("互动批注"));
        QVERIFY(annotate);
        QVERIFY(m_program->press(QStringLiteral("结束共享"), QString(), annotate->window));
        // The prompt may be shown again as a new X window when it is kept
        // on top: whichever of its windows shows.
        xcb_window_t prompt = XCB_WINDOW_NONE;
        QVERIFY2(X11Test::waitFor(
                     [&] {
                         for (xcb_window_t w : m_program->xWindows(QStringLiteral("提示")))
                             if (x.viewable(w) && x.active() == w)
                                 prompt = w;
                         return prompt != XCB_WINDOW_NONE;
                     },
                     TestWaits::kHangMs),
                 qPrintable(QStringLiteral("the prompt did not take the focus:\n") + m_program->describeX()));
        QVERIFY2(!x.states(prompt).contains(QStringLiteral("_NET_WM_STATE_DEMANDS_ATTENTION")),
                 qPrintable(QStringLiteral("the prompt asks for attention:\n") + m_program->describeX()));
        // The share picker, reused once a share started and ended, takes the
        // focus again when the user opens it.
        QVERIFY(m_program->press(QStringLiteral("确定"), QStringLiteral("push button"), QStringLiteral("提示")));
        QVERIFY2(X11Test::waitFor(
                     [&] {
                         for (xcb_window_t w : m_program->xWindows(QStringLiteral("正在共享")))
                             if (x.viewable(w))
                                 return false;
                         return true;
                     },
                     TestWaits::kHangMs),
                 qPrintable(QStringLiteral("the share did not end:\n") + m_program->describeX()));
        QVERIFY(m_program->press(QStringLiteral("共享屏幕")));
        const xcb_window_t picker = m_program->waitForXWindow(QStringLiteral("选择共享内容"));
        QVERIFY2(picker != XCB_WINDOW_NONE, qPrintable(QStringLiteral("the picker never showed again:\n") + m_program->describeX()));
        QVERIFY2(X11Test::waitFor([&] { return x.active() == picker; }, TestWaits::kHangMs),
                 qPrintable(QStringLiteral("the picker did not take the focus:\n") + m_program->describeX()));
        QVERIFY2(!x.states(picker).contains(QStringLiteral("_NET_WM_STATE_DEMANDS_ATTENTION")),
                 qPrintable(QStringLiteral("the picker asks for attention:\n") + m_program->describeX()));
    }

    // A device picker shown without the focus (a window manager need not
    // give it) still closes when the user clicks elsewhere in the room.
    void pickerClosesOnAClickOutside_data()
    {
        addDesktops({{WindowManager::IceWM, Compositor::None},
                     {WindowManager::Metacity, Compositor::None},
                     {WindowManager::Openbox, Compositor::None}});
    }
    void pickerClosesOnAClickOutside()
    {
        if (!startProgram() || !startMeeting())
            return;
        const X11Test::Probe& x = m_program->probe();
        const std::optional<Control> mic = m_program->waitToPress(QStringLiteral("麦克风"));
        QVERIFY(mic);
        const auto pickers = [&] {
            QVector<xcb_window_t> shown;
            for (xcb_window_t w : x.windowsOf(m_program->pid()))
                if (x.viewable(w) && x.onScreen(w).bottom() <= mic->extents.top() + 2
                    && x.onScreen(w).width() < 600 && x.onScreen(w).height() < 600)
                    shown << w;
            return shown;
        };
        // The arrow at the button's right opens the picker.
        QVERIFY(x.click(QPoint(mic->extents.right() - 7, mic->extents.center().y())));
        QVERIFY2(X11Test::waitFor([&] { return !pickers().isEmpty(); }, TestWaits::kHangMs),
                 qPrintable(QStringLiteral("no picker opened:\n") + m_program->describeX()));
        const std::optional<Control> room = m_program->waitFor(QStringLiteral("会议号：333444555"));
        QVERIFY(room);
        // A click on the video area, below the title strip.
        QVERIFY(x.click(room->extents.bottomLeft() + QPoint(200, 200)));
        QVERIFY2(X11Test::waitFor([&] { return pickers().isEmpty(); }, TestWaits::kHangMs),
                 qPrintable(QStringLiteral("the picker stayed after a click in the room:\n") + m_program->describeX()));
    }

    // The chat docked at the room's side shows its whole input area (发给,
    // the text box, 保存记录, 发送) on the screen and takes what the user types.
    void dockedChatDrawsItsInput_data()
    {
        addDesktops({{WindowManager::IceWM, Compositor::None}, {WindowManager::IceWM, Compositor::Picom}});
    }
    void dockedChatDrawsItsInput()
    {
        if (!startProgram() || !startMeeting())
            return;
        QVERIFY(m_program->press(QStringLiteral("聊天")));
        const std::optional<Control> send = m_program->waitFor(QStringLiteral("发送"), QStringLiteral("push button"));
        QVERIFY(send);
        const X11Test::Probe& x = m_program->probe();
        // The send button's blue fills most of its box on the screen.
        QVERIFY2(X11Test::waitFor(
                     [&] {
                         const QImage screen = x.image(x.root(), QRect(0, 0, 1920, 1080));
                         return pixelsNear(screen, send->extents.adjusted(4, 4, -4, -4), QColor(0x4e, 0x8c, 0xff))
                                > send->extents.width() * send->extents.height() / 3;
                     },
                     TestWaits::kHangMs),
                 qPrintable(QStringLiteral("发送 is not on the screen at %1,%2").arg(send->extents.x()).arg(send->extents.y())));
        const std::optional<Control> box = m_program->waitFor(QString(), QStringLiteral("text"), send->window);
        if (box) {
            QVERIFY(x.click(box->centre()));
            for (uint32_t key : {uint32_t('h'), uint32_t('i')})
                QVERIFY(x.key(key));
            QTRY_COMPARE(m_program->tree().text(box->ref), QStringLiteral("hi"));
        }
    }

    // The chat's 发送给 list keeps a list's keys: Escape closes it; with it
    // open the desktop's own keys still reach the window manager: Alt+Tab
    // takes the user to his other program, and the list goes.
    void recipientListKeepsTheStandardKeys_data() { addDesktops({{WindowManager::IceWM, Compositor::None}}); }
    void recipientListKeepsTheStandardKeys()
    {
        if (!startProgram() || !startMeeting())
            return;
        const X11Test::Probe& x = m_program->probe();
        // The user's other program, behind the room.
        QProcess other;
        other.setProcessEnvironment(m_desktop->environment());
        other.start(QStringLiteral("xmessage"), {QStringLiteral("-geometry"), QStringLiteral("+20+20"),
                                                 QStringLiteral("another program")});
        QVERIFY2(other.waitForStarted(), "xmessage did not start");
        const auto otherWindow = [&] {
            for (xcb_window_t w : x.windowsOf(other.processId()))
                if (x.viewable(w))
                    return w;
            return xcb_window_t(XCB_WINDOW_NONE);
        };
        // xmessage names no process on its window: its window is the one
        // titled so.
        xcb_window_t otherMain = XCB_WINDOW_NONE;
        QVERIFY2(X11Test::waitFor(
                     [&] {
                         otherMain = otherWindow();
                         for (xcb_window_t w : x.values(x.root(), "_NET_CLIENT_LIST"))
                             if (otherMain == XCB_WINDOW_NONE && x.text(w, "WM_NAME") == QStringLiteral("xmessage"))
                                 otherMain = w;
                         return otherMain != XCB_WINDOW_NONE;
                     },
                     TestWaits::kHangMs),
                 "the other program's window did not show");
        QVERIFY(m_program->press(QStringLiteral("聊天")));
        const auto listShows = [&] {
            for (xcb_window_t w : m_program->xWindows(QStringLiteral("发送给")))
                if (x.viewable(w))
                    return true;
            return false;
        };
        QVERIFY(m_program->press(QStringLiteral("所有人"), QStringLiteral("combo box")));
        QVERIFY2(X11Test::waitFor(listShows, TestWaits::kHangMs),
                 qPrintable(QStringLiteral("发送给 did not open:\n") + m_program->describeX()));
        QVERIFY(x.key(0xff1b /* Escape */));
        QVERIFY2(X11Test::waitFor([&] { return !listShows(); }, TestWaits::kHangMs),
                 qPrintable(QStringLiteral("Escape left 发送给 open:\n") + m_program->describeX()));
        // A press in the room closes it too.
        QVERIFY(m_program->press(QStringLiteral("所有人"), QStringLiteral("combo box")));
        QVERIFY(X11Test::waitFor(listShows, TestWaits::kHangMs));
        const std::optional<Control> number = m_program->waitFor(QStringLiteral("会议号：333444555"));
        QVERIFY(number && x.click(number->extents.bottomLeft() + QPoint(200, 200)));
        QVERIFY2(X11Test::waitFor([&] { return !listShows(); }, TestWaits::kHangMs),
                 qPrintable(QStringLiteral("a press in the room left 发送给 open:\n") + m_program->describeX()));
        QVERIFY(m_program->press(QStringLiteral("所有人"), QStringLiteral("combo box")));
        QVERIFY(X11Test::waitFor(listShows, TestWaits::kHangMs));
        QVERIFY(x.key(0xff09 /* Tab */, {0xffe9 /* Alt_L */}));
        QVERIFY2(X11Test::waitFor([&] { return x.active() == otherMain; }, TestWaits::kHangMs),
                 qPrintable(QStringLiteral("Alt+Tab did not reach the window manager:\n") + m_program->describeX()));
        QVERIFY2(X11Test::waitFor([&] { return !listShows(); }, TestWaits::kHangMs),
                 qPrintable(QStringLiteral("发送给 stayed over the other program:\n") + m_program->describeX()));
        other.kill();
        other.waitForFinished();
    }

    // After the toolbar hid itself for a while without a move, a move
    // brings it back at once: the press that follows lands on the button.
    void idleToolbarTakesTheClickAfterAMove_data() { addDesktops({{WindowManager::IceWM, Compositor::None}}); }
    void idleToolbarTakesTheClickAfterAMove()
    {
        if (!startProgram() || !startMeeting())
            return;
        const std::optional<Control> chat = m_program->waitFor(QStringLiteral("聊天"));
        QVERIFY(chat);
        const X11Test::Probe& x = m_program->probe();
        // The pointer rests in the room away from the toolbar until it hides.
        QVERIFY(x.move(chat->centre() - QPoint(0, 300)));
        QVERIFY2(X11Test::waitFor(
                     [&] { return !m_program->tree().find(m_program->application(), QStringLiteral("聊天")); },
                     TestWaits::kHangMs),
                 "the toolbar never hid itself");
        // Move and press at once, as a user's quick click does.
        QVERIFY(x.click(chat->centre()));
        QVERIFY2(m_program->waitFor(QStringLiteral("发送"), QStringLiteral("push button")).has_value(),
                 "the click after the move did not open the chat");
    }

    // The rounded main window on the true screen: its corner pixels show
    // what lies beneath, not black, with or without a compositing manager.
    void mainWindowCornersShowWhatLiesBeneath_data()
    {
        addDesktops({{WindowManager::IceWM, Compositor::None},
                     {WindowManager::Openbox, Compositor::None},
                     {WindowManager::IceWM, Compositor::Picom}});
    }
    void mainWindowCornersShowWhatLiesBeneath()
    {
        if (!startProgram())
            return;
        const X11Test::Probe& x = m_program->probe();
        x.showGround(kGround);
        const xcb_window_t main = windowWhere([](const QRect& r) { return r.width() == 920; });
        QVERIFY2(main != XCB_WINDOW_NONE, qPrintable(QStringLiteral("no main window:\n") + m_program->describeX()));
        const QRect at = x.onScreen(main);
        const QPoint corners[] = {at.topLeft(), at.topRight(), at.bottomLeft(), at.bottomRight()};
        QString seen;
        const auto groundAtCorners = [&] {
            const QImage screen = x.image(x.root(), QRect(0, 0, 1920, 1080));
            seen.clear();
            int ground = 0;
            for (const QPoint& p : corners) {
                ground += pixelsNear(screen, QRect(p, QSize(1, 1)), QColor(QRgb(kGround)));
                seen += screen.pixelColor(p).name() + QLatin1Char(' ');
            }
            return ground == 4;
        };
        QVERIFY2(X11Test::waitFor(groundAtCorners, TestWaits::kHangMs),
                 qPrintable(QStringLiteral("the main window's corners show %1instead of the ground").arg(seen)));
        // Its painted body is still there.
        QVERIFY(drawnAt(x.image(x.root(), QRect(0, 0, 1920, 1080)), at.adjusted(8, 8, -8, -8)));
    }

    // At the first start the consent dialog is the program's only window:
    // an ordinary one, listed in the task bar and kept above nothing.
    void firstStartConsentIsAnOrdinaryWindow_data()
    {
        addDesktops({{WindowManager::IceWM, Compositor::None},
                     {WindowManager::Openbox, Compositor::None},
                     {WindowManager::Metacity, Compositor::None}});
    }
    void firstStartConsentIsAnOrdinaryWindow()
    {
        QProcessEnvironment asked;
        asked.insert(QStringLiteral("ZELMEETING_ACCEPT_PRIVACY"), QStringLiteral("0"));
        if (!launchProgram(asked))
            return;
        QVERIFY2(m_program->waitFor(QStringLiteral("同意"), QStringLiteral("push button")).has_value(),
                 qPrintable(QStringLiteral("no consent dialog:\n") + m_program->describeX()));
        const X11Test::Probe& x = m_program->probe();
        xcb_window_t consent = XCB_WINDOW_NONE;
        QVERIFY2(X11Test::waitFor(
                     [&] {
                         consent = windowWhere([](const QRect& r) { return r.size() == QSize(400, 356); });
                         return consent != XCB_WINDOW_NONE && x.clientList().contains(consent);
                     },
                     TestWaits::kHangMs),
                 qPrintable(QStringLiteral("the consent dialog is not among the desktop's windows:\n")
                            + m_program->describeX()));
        const QStringList states = x.states(consent);
        QVERIFY2(!states.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")),
                 qPrintable(QStringLiteral("the consent dialog is kept out of the task bar:\n") + m_program->describeX()));
        QVERIFY2(!states.contains(QStringLiteral("_NET_WM_STATE_ABOVE")),
                 qPrintable(QStringLiteral("the consent dialog is kept above other programs:\n") + m_program->describeX()));
        // Answered, the program goes on to its main window.
        QVERIFY(m_program->press(QStringLiteral("同意"), QStringLiteral("push button")));
        QVERIFY2(m_program->waitFor(QStringLiteral("加入会议")).has_value(),
                 qPrintable(QStringLiteral("no main window after the consent:\n") + m_program->describeX()));
    }

    // A window the user opens from the room takes the focus, on desktops
    // that refuse it to a window whose user time is older than the focused
    // one's; none of the room's windows but the room is listed in the task
    // bar, and none asks for attention the user did not cause.
    void openedWindowsTakeTheFocus_data()
    {
        addDesktops({{WindowManager::IceWM, Compositor::None},
                     {WindowManager::Metacity, Compositor::None},
                     {WindowManager::Openbox, Compositor::None}});
    }
    void openedWindowsTakeTheFocus()
    {
        if (!startProgram() || !startMeeting())
            return;
        const X11Test::Probe& x = m_program->probe();
        // The item of 更多 and the title of the window it opens.
        const QPair<QString, QString> opened[] = {{QStringLiteral("发起签到"), QStringLiteral("签到")},
                                                  {QStringLiteral("分组讨论"), QStringLiteral("分组讨论")}};
        for (const auto& [entry, item] : opened) {
            QVERIFY(m_program->press(QStringLiteral("更多")));
            QVERIFY2(m_program->press(entry, QString(), QStringLiteral("更多")),
                     qPrintable(entry + QStringLiteral(" is not in 更多")));
            const xcb_window_t w = m_program->waitForXWindow(item);
            QVERIFY2(w != XCB_WINDOW_NONE, qPrintable(item + QStringLiteral(" never showed:\n") + m_program->describeX()));
            QVERIFY2(X11Test::waitFor([&] { return x.active() == w; }, TestWaits::kHangMs),
                     qPrintable(item + QStringLiteral(" did not take the focus:\n") + m_program->describeX()));
            const QStringList states = x.states(w);
            QVERIFY2(states.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")),
                     qPrintable(item + QStringLiteral(" is listed in the task bar:\n") + m_program->describeX()));
            QVERIFY2(!states.contains(QStringLiteral("_NET_WM_STATE_DEMANDS_ATTENTION")),
                     qPrintable(item + QStringLiteral(" asks for attention:\n") + m_program->describeX()));
        }
    }

    // 互动批注 on the user's own screen share: on a desktop without a
    // compositing manager the layer hides nothing but the strokes (the
    // desktop beneath stays on the screen); its toolbar lies within the work
    // area; neither the layer nor the share toolbar is listed in the task
    // bar or asks for attention; pressed again, the button ends it.
    void annotationHidesNothing_data()
    {
        addDesktops({{WindowManager::IceWM, Compositor::None}, {WindowManager::IceWM, Compositor::Picom}});
    }
    void annotationHidesNothing()
    {
        if (!startProgram())
            return;
        const X11Test::Probe& x = m_program->probe();
        x.showGround(kGround);
        if (!startMeeting() || !shareTheScreen() || !showShareToolbar())
            return;
        // A spot of the shared screen away from every bar of ours.
        const QRect spot(200, 400, 40, 40);
        const auto groundShows = [&] {
            return pixelsNear(x.image(x.root(), QRect(0, 0, 1920, 1080)), spot, QColor(QRgb(kGround)))
                   == spot.width() * spot.height();
        };
        QVERIFY2(X11Test::waitFor(groundShows, TestWaits::kHangMs), "the shared screen is hidden before annotating");
        QVERIFY(m_program->press(QStringLiteral("互动批注")));
        const xcb_window_t layer = m_program->waitForXWindow(QStringLiteral("批注"));
        QVERIFY2(layer != XCB_WINDOW_NONE, qPrintable(QStringLiteral("no annotation layer:\n") + m_program->describeX()));
        const xcb_window_t tools = m_program->waitForXWindow(QStringLiteral("白板工具栏"));
        QVERIFY(tools != XCB_WINDOW_NONE);
        QVERIFY2(groundShows(), "the annotation layer hides the shared screen");
        QVERIFY2(workArea(x).contains(x.onScreen(tools)),
                 qPrintable(QStringLiteral("the annotation toolbar leaves the work area:\n") + m_program->describeX()));
        for (xcb_window_t w : x.windowsOf(m_program->pid())) {
            if (!x.viewable(w) || x.wmState(w) != 1)
                continue;
            QVERIFY2(!x.states(w).contains(QStringLiteral("_NET_WM_STATE_DEMANDS_ATTENTION")),
                     qPrintable(QStringLiteral("a window asks for attention:\n") + m_program->describeX()));
            QVERIFY2(x.states(w).contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")),
                     qPrintable(QStringLiteral("a window of the share is listed in the task bar:\n") + m_program->describeX()));
        }
        QVERIFY(showShareToolbar() && m_program->press(QStringLiteral("互动批注")));
        QVERIFY2(X11Test::waitFor([&] { return !x.viewable(layer); }, TestWaits::kHangMs),
                 qPrintable(QStringLiteral("互动批注 pressed again left the layer:\n") + m_program->describeX()));
    }

    // The subtitle band over a shared screen lies within the work area,
    // above the annotation toolbar, and never takes the focus.
    void subtitleBandKeepsToTheWorkArea_data() { addDesktops({{WindowManager::IceWM, Compositor::None}}); }
    void subtitleBandKeepsToTheWorkArea()
    {
        if (!startProgram() || !startMeeting())
            return;
        const X11Test::Probe& x = m_program->probe();
        QVERIFY(m_program->press(QStringLiteral("更多")));
        QVERIFY(m_program->press(QStringLiteral("开启字幕"), QString(), QStringLiteral("更多")));
        // The prompt takes the focus: the user answers it once he sees it so.
        QVERIFY(X11Test::waitFor(
            [&] {
                for (const Control& w : m_program->tree().windows(m_program->application()))
                    if (w.name == QStringLiteral("提示") && w.is(Control::Active))
                        return true;
                return false;
            },
            TestWaits::kHangMs));
        QVERIFY(m_program->press(QStringLiteral("确定"), QStringLiteral("push button"), QStringLiteral("提示")));
        QVERIFY2(X11Test::waitFor([&] { return !m_program->tree().find(m_program->application(), QStringLiteral("确定"), QStringLiteral("push button"), QStringLiteral("提示")); },
                                  TestWaits::kHangMs),
                 qPrintable(QStringLiteral("确定开启字幕？ stayed after 确定:\n") + m_program->describeX()));
        if (!shareTheScreen())
            return;
        // The band spans the screen's width, low on it.
        const auto isBand = [](const QRect& r) { return r.width() >= 1800 && r.height() < 400 && r.top() > 540; };
        xcb_window_t band = XCB_WINDOW_NONE;
        QVERIFY2(X11Test::waitFor([&] { return (band = windowWhere(isBand)) != XCB_WINDOW_NONE; }, TestWaits::kHangMs),
                 qPrintable(QStringLiteral("no subtitle band:\n") + m_program->describeX()));
        const QRect area = workArea(x);
        QVERIFY2(area.contains(x.onScreen(band)),
                 qPrintable(QStringLiteral("the band leaves the work area:\n") + m_program->describeX()));
        QVERIFY2(x.active() != band && x.focus() != band,
                 qPrintable(QStringLiteral("the band took the focus:\n") + m_program->describeX()));
        // Both kept on top: the band stands above the picture in picture.
        const xcb_window_t pip = m_program->waitForXWindow(QStringLiteral("画中画"));
        QVERIFY(pip != XCB_WINDOW_NONE);
        QTRY_VERIFY2(x.onScreen(band).bottom() < x.onScreen(pip).top(),
                     qPrintable(QStringLiteral("the band covers the picture in picture:\n") + m_program->describeX()));
        if (!showShareToolbar())
            return;
        QVERIFY(m_program->press(QStringLiteral("互动批注")));
        const xcb_window_t tools = m_program->waitForXWindow(QStringLiteral("白板工具栏"));
        QVERIFY(tools != XCB_WINDOW_NONE);
        QTRY_VERIFY2(x.onScreen(band).bottom() < x.onScreen(tools).top() && area.contains(x.onScreen(band)),
                     qPrintable(QStringLiteral("the band covers the annotation toolbar:\n") + m_program->describeX()));
    }

    // Full screen, the attendee panel opened (popped out over the full
    // screen), Escape: the room comes back with the panel's host buttons
    // drawn on the screen where the reader finds them.
    void fullScreenLeftWithThePanelOut_data() { addDesktops({{WindowManager::IceWM, Compositor::None}}); }
    void fullScreenLeftWithThePanelOut()
    {
        if (!startProgram() || !startMeeting())
            return;
        const X11Test::Probe& x = m_program->probe();
        QVERIFY(m_program->press(QStringLiteral("进入全屏")));
        const xcb_window_t room = m_program->waitForXWindow(QStringLiteral("Kestrove会议"));
        QTRY_VERIFY(x.states(room).contains(QStringLiteral("_NET_WM_STATE_FULLSCREEN")));
        QVERIFY(m_program->press(QStringLiteral("参会者(1)")));
        QVERIFY(m_program->waitFor(QStringLiteral("全体静音"), QStringLiteral("push button")));
        QVERIFY(x.key(0xff1b /* Escape */));
        QTRY_VERIFY(!x.states(room).contains(QStringLiteral("_NET_WM_STATE_FULLSCREEN")));
        for (const QString& name : {QStringLiteral("解除全体静音"), QStringLiteral("全体静音")}) {
            const std::optional<Control> button = m_program->waitFor(name, QStringLiteral("push button"));
            QVERIFY2(button, qPrintable(name + QStringLiteral(" is gone:\n") + m_program->describeX()));
            QVERIFY2(X11Test::waitFor([&] { return drawnAt(x.image(x.root(), QRect(0, 0, 1920, 1080)), button->extents); },
                                      TestWaits::kHangMs),
                     qPrintable(name + QStringLiteral(" is not drawn at %1,%2:\n").arg(button->extents.x()).arg(button->extents.y())
                                + m_program->describeX()));
        }
    }

    // The host's whole breakout road (分组讨论 → 手动分组 → 创建 → 分配 → two
    // members → 确定 → 开始讨论 → 发送全体消息 → 结束讨论): the prompt
    // "结束分组讨论" is on the screen as it paints itself, with and without
    // a compositing manager.
    void breakoutEndPromptIsOnTheScreen_data()
    {
        addDesktops({{WindowManager::IceWM, Compositor::None},
                     {WindowManager::IceWM, Compositor::Xcompmgr},
                     {WindowManager::IceWM, Compositor::Picom}});
    }
    void breakoutEndPromptIsOnTheScreen()
    {
        // The host's own started meeting, with two members.
        QProcessEnvironment scenario;
        scenario.insert(QStringLiteral("ZELMEETING_SCENARIO"), QFINDTESTDATA("desktopprogram_breakout.json"));
        if (!startProgram(scenario))
            return;
        const X11Test::Probe& x = m_program->probe();
        const std::optional<Control> join = m_program->waitFor(QStringLiteral("加入会议"));
        QVERIFY(join && m_program->press(QStringLiteral("加入会议")));
        const std::optional<Control> number = m_program->waitFor(QStringLiteral("请输入会议号"), QStringLiteral("text"));
        QVERIFY(number && x.click(number->centre()));
        for (QChar digit : QStringLiteral("555666777"))
            QVERIFY(x.key(digit.unicode()));
        QVERIFY(m_program->press(QStringLiteral("加入会议"), QStringLiteral("push button")));
        QVERIFY2(m_program->waitToPress(QStringLiteral("共享屏幕")), "the meeting did not open");
        QVERIFY(m_program->press(QStringLiteral("更多")));
        QVERIFY(m_program->press(QStringLiteral("分组讨论"), QString(), QStringLiteral("更多")));
        QVERIFY(m_program->press(QStringLiteral("手动分组")));
        QVERIFY(m_program->press(QStringLiteral("创建"), QStringLiteral("push button")));
        // The groups' rows are painted: 分配 of the first group stands at
        // the right of its row, the third line of the list.
        const std::optional<Control> groups = m_program->waitFor(QStringLiteral("开始讨论"), QStringLiteral("push button"));
        const std::optional<Control> board = m_program->waitForWindow(QStringLiteral("分组讨论"));
        QVERIFY2(groups && board, qPrintable(m_program->describeX()));
        QVERIFY(x.click(board->extents.topLeft() + QPoint(472, 120)));
        // Both members ticked in 分配成员: its rows lie under its search box.
        const std::optional<Control> search = m_program->waitFor(QStringLiteral("搜索"), QStringLiteral("text"), QStringLiteral("分配成员"));
        QVERIFY(search);
        for (int row = 0; row < 2; ++row)
            QVERIFY(x.click(QPoint(search->extents.left() + 7, search->extents.bottom() + 23 + 33 * row)));
        QVERIFY(m_program->press(QStringLiteral("确定"), QStringLiteral("push button"), QStringLiteral("分配成员")));
        QVERIFY(m_program->press(QStringLiteral("开始讨论"), QStringLiteral("push button")));
        QVERIFY(m_program->press(QStringLiteral("发送全体消息"), QStringLiteral("push button")));
        const std::optional<Control> message = m_program->waitFor(QString(), QStringLiteral("text"), QStringLiteral("分组讨论"));
        QVERIFY(message && x.click(message->centre()));
        for (QChar ch : QStringLiteral("hello"))
            QVERIFY(x.key(ch.unicode()));
        QVERIFY(m_program->press(QStringLiteral("发送"), QStringLiteral("push button"), QStringLiteral("分组讨论")));
        QVERIFY(m_program->press(QStringLiteral("结束讨论"), QStringLiteral("push button")));
        const std::optional<Control> ok = m_program->waitFor(QStringLiteral("确定"), QStringLiteral("push button"), QStringLiteral("提示"));
        QVERIFY2(ok, qPrintable(QStringLiteral("no prompt to end the discussion:\n") + m_program->describeX()));
        // Its 确定 shows its blue on the screen.
        QVERIFY2(X11Test::waitFor(
                     [&] {
                         return pixelsNear(x.image(x.root(), QRect(0, 0, 1920, 1080)), ok->extents.adjusted(4, 4, -4, -4),
                                           QColor(0x4e, 0x8c, 0xff))
                                > ok->extents.width() * ok->extents.height() / 3;
                     },
                     TestWaits::kHangMs),
                 qPrintable(QStringLiteral("the prompt is not on the screen:\n") + m_program->describeX()));
    }
};

ZEL_TEST_MAIN(tst_DesktopProgram)
#include "tst_desktopprogram.moc"
