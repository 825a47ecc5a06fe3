#pragma once
// The program the user runs (the client's own binary, through its main()
// and start-up) on a desktop of the test's own: Xvfb under a window manager,
// with or without a compositing manager, and a D-Bus session with its
// accessibility bus, as a desktop session has. The test finds the program's
// controls as a screen reader does (AccessibleTree), presses them and types
// through the X server (XTEST), reads the windows' states from X and the
// screen with one GetImage of the root window.

#include "AccessibleTree.h"
#include "HelperLogs.h"
#include "TestWaits.h"
#include "X11Session.h"

#include <QDBusConnection>
#include <QDebug>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QFile>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <memory>
#include <optional>

namespace DesktopTest {

// The X server, the window manager and the desktop's buses.
class Desktop {
public:
    Desktop() = default;
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;
    ~Desktop()
    {
        if (!m_sessionBus.isEmpty())
            QDBusConnection::disconnectFromBus(m_sessionName);
        X11Test::stopProcess(m_launcher);
    }

    // False with the reason when a part of the desktop does not come up;
    // hasServer() tells whether the X server did.
    bool start(X11Test::WindowManager wm, X11Test::Compositor compositor, QString* why)
    {
        if (!m_x.start(why, wm) || !m_x.useCompositor(compositor, why))
            return false;
        if (!m_runtime.isValid())
            return failed(why, QStringLiteral("no runtime folder"));
        m_env = m_x.qtEnvironment();
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        m_env.insert(QStringLiteral("HOME"), m_runtime.path());
        m_env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        m_env.remove(QStringLiteral("XDG_DATA_HOME"));

        // The session bus.
        if (!m_dbus.start(m_env, why))
            return false;
        m_sessionBus = m_dbus.address();
        m_env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_sessionBus);

        // The accessibility bus, started as a desktop session starts it.
        m_launcher.setProcessEnvironment(m_env);
        m_logs.logTo(m_launcher, "at-spi-bus-launcher");
        m_launcher.start(QStringLiteral("/usr/libexec/at-spi-bus-launcher"), {QStringLiteral("--launch-immediately")});
        // A name of its own: the last row's desktop may still be going.
        static int desktops = 0;
        m_sessionName = QStringLiteral("desktop-session-%1").arg(++desktops);
        QDBusConnection session = QDBusConnection::connectToBus(m_sessionBus, m_sessionName);
        if (!session.isConnected())
            return failed(why, QStringLiteral("no connection to the session bus"));
        QDBusMessage answer;
        X11Test::waitFor(
            [&] {
                answer = session.call(QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"),
                                                                     QStringLiteral("/org/a11y/bus"),
                                                                     QStringLiteral("org.a11y.Bus"),
                                                                     QStringLiteral("GetAddress")));
                return answer.type() == QDBusMessage::ReplyMessage || m_launcher.state() == QProcess::NotRunning;
            },
            TestWaits::kHangMs);
        if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty())
            return failed(why, QStringLiteral("the accessibility bus did not start: ")
                                   + m_logs.tail("at-spi-bus-launcher"));
        m_a11yBus = answer.arguments().first().toString();
        // As a screen reader does: programs started from now on serve their
        // controls on the accessibility bus.
        QDBusMessage enable = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                             QStringLiteral("org.freedesktop.DBus.Properties"),
                                                             QStringLiteral("Set"));
        enable.setArguments({QStringLiteral("org.a11y.Status"), QStringLiteral("IsEnabled"),
                             QVariant::fromValue(QDBusVariant(true))});
        if (session.call(enable).type() != QDBusMessage::ReplyMessage)
            return failed(why, QStringLiteral("the accessibility bus could not be turned on"));
        m_pointerAtStart = X11Test::Probe(m_x.display()).pointer();
        return true;
    }

    bool hasServer() const { return m_x.hasServer(); }
    X11Test::Session& x() { return m_x; }
    // The pointer back where the new server put it, for the next program
    // on this desktop.
    void pointerAsStarted() const { X11Test::Probe(m_x.display()).move(m_pointerAtStart); }
    QString accessibilityBus() const { return m_a11yBus; }
    // A program's environment on this desktop.
    QProcessEnvironment environment() const { return m_env; }
    QString runtimeFolder() const { return m_runtime.path(); }

private:
    static bool failed(QString* why, const QString& reason)
    {
        if (why)
            *why = reason;
        return false;
    }

    X11Test::Session m_x;
    X11Test::SessionBus m_dbus;
    QProcess m_launcher;
    QTemporaryDir m_runtime;
    TestSupport::HelperLogs m_logs;
    QProcessEnvironment m_env;
    QString m_sessionBus;
    QString m_sessionName;
    QString m_a11yBus;
    QPoint m_pointerAtStart;
};

// The desktops of a test: one of a kind started when a row first asks for
// it, kept for the later rows of that kind. A row's program takes its
// windows with it as it ends, and its folders are its own: the next
// program finds the desktop as a new one, the pointer put back. The
// program of the row before may still be ending on one (Retired): the row
// gets another of the kind.
class Desktops {
public:
    // A desktop of the kind other than busy, started when there is none;
    // null with the reason when it does not come up (*hasServer tells
    // whether the X server did).
    Desktop* take(X11Test::WindowManager wm, X11Test::Compositor compositor, const Desktop* busy, QString* why,
                  bool* hasServer)
    {
        for (const Kept& k : m_kept)
            if (k.wm == wm && k.compositor == compositor && k.desktop.get() != busy) {
                k.desktop->pointerAsStarted();
                return k.desktop.get();
            }
        auto desktop = std::make_unique<Desktop>();
        if (!desktop->start(wm, compositor, why)) {
            *hasServer = desktop->hasServer();
            return nullptr;
        }
        m_kept.push_back({wm, compositor, std::move(desktop)});
        return m_kept.back().desktop.get();
    }
    // Every desktop taken down; no program may run on one.
    void clear() { m_kept.clear(); }

private:
    struct Kept {
        X11Test::WindowManager wm;
        X11Test::Compositor compositor;
        std::unique_ptr<Desktop> desktop;
    };
    std::vector<Kept> m_kept;
};

// One run of the program on a desktop, with a user-data folder of its own.
class Program {
public:
    explicit Program(Desktop& desktop)
        : m_desktop(desktop)
        , m_tree(desktop.accessibilityBus())
        , m_probe(desktop.x().display())
    {
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program() { stop(); }

    // Starts path with args and waits until its windows serve their
    // controls; false with the reason when it does not come up.
    bool start(const QString& path, const QStringList& args, QString* why,
               const QProcessEnvironment& extra = QProcessEnvironment())
    {
        QProcessEnvironment env = m_desktop.environment();
        // A home of its own: the desktop outlives it.
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("ZELMEETING_USER_DATA_DIR"), m_userData.path());
        // Nobody reads the privacy texts in a test: the setting answers the consent.
        env.insert(QStringLiteral("ZELMEETING_ACCEPT_PRIVACY"), QStringLiteral("1"));
        // Its single-instance channel (in its runtime folder, the home: 0700)
        // and the chat application's channels of its own: a client the user
        // runs, or another test's, is not this one.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.path());
        // The last row's program may still be ending (Retired): the two
        // take turns with two sets of channels.
        static int starts = 0;
        const int turn = starts++ % 2;
        env.insert(QStringLiteral("ZELMEETING_SHM_SUFFIX"),
                   QStringLiteral("_desktop_%1_%2").arg(QCoreApplication::applicationPid()).arg(turn));
        env.insert(QStringLiteral("ZELMEETING_SEM_KEY_BASE"),
                   QString::number(0x5C000000 + turn * 0x200000 + (QCoreApplication::applicationPid() % 0xFFFFF) * 2));
        for (const QString& key : extra.keys())
            env.insert(key, extra.value(key));
        m_process.setProcessEnvironment(env);
        m_logs.logTo(m_process, "program");
        m_process.start(path, args);
        if (!m_process.waitForStarted(TestWaits::kHangMs))
            return failed(why, QStringLiteral("%1 did not start: %2").arg(path, m_process.errorString()));
        const bool registered = X11Test::waitFor(
            [&] {
                m_app = applicationOf(m_process.processId());
                return !m_app.service.isEmpty() || m_process.state() == QProcess::NotRunning;
            },
            TestWaits::kHangMs);
        if (!registered || m_app.service.isEmpty())
            return failed(why, QStringLiteral("the program served no controls: ") + m_logs.tail("program"));
        m_serving.start();
        return true;
    }

    // Ends the program as the desktop does at log-out; false when it hung
    // and had to be killed.
    bool stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return true;
        askToStop();
        if (!m_process.waitForFinished(TestWaits::kHangMs)) {
            m_process.kill();
            m_process.waitForFinished(10000);
            return false;
        }
        return true;
    }

    // Asks the program to end as at log-out, without waiting for it. Once:
    // a second signal would end it at once.
    void askToStop()
    {
        if (m_process.state() != QProcess::NotRunning && !m_stopAsked)
            m_process.terminate();
        m_stopAsked = true;
    }

    // What the sanitizers found in the program so far, empty when nothing.
    QString findings() const
    {
        QStringList lines;
        for (const QString& line : m_logs.tail("program", 1 << 20).split(QLatin1Char('\n')))
            if (line.contains(QLatin1String("ERROR: AddressSanitizer")) || line.contains(QLatin1String("runtime error:")))
                lines << line;
        return lines.join(QLatin1Char('\n'));
    }
    bool running() const { return m_process.state() == QProcess::Running; }
    // How long the program has served its controls: at least as long as
    // its own clocks, started before, have run.
    qint64 servingMs() const { return m_serving.isValid() ? m_serving.elapsed() : 0; }
    QString output() const { return m_logs.tail("program"); }

    const AccessibleTree& tree() const { return m_tree; }
    const X11Test::Probe& probe() const { return m_probe; }
    AccessibleRef application() const { return m_app; }

    // The showing control named name (its text, or its tool tip without
    // one), waited for as long as only a hang lasts.
    std::optional<Control> waitFor(const QString& name, const QString& role = {}, const QString& window = {}) const
    {
        std::optional<Control> found;
        X11Test::waitFor(
            [&] {
                found = m_tree.find(m_app, name, role, window);
                return found.has_value() || !running();
            },
            TestWaits::kHangMs);
        return found;
    }

    // The same, for a control the user means to press: while it does not
    // show, his hand moves over the program's largest window now and then,
    // which brings back what hid itself for want of a move (the room's
    // toolbar, after a few seconds of a busy machine). Not while the window
    // it is looked for in shows: he waits with his hand where it is, as a
    // move off the room's toolbar closes the more menu opened from it.
    std::optional<Control> waitToPress(const QString& name, const QString& role = {}, const QString& window = {}) const
    {
        std::optional<Control> found;
        QElapsedTimer sinceMove;
        sinceMove.start();
        int moves = 0;
        const auto windowShows = [&] {
            if (window.isEmpty())
                return false;
            for (xcb_window_t w : xWindows(window))
                if (m_probe.viewable(w))
                    return true;
            return false;
        };
        X11Test::waitFor(
            [&] {
                found = m_tree.find(m_app, name, role, window);
                if (found.has_value() || !running())
                    return true;
                if (sinceMove.elapsed() >= 1000 && !windowShows()) {
                    moveOverLargestWindow(++moves % 2 ? 0 : 24);
                    sinceMove.restart();
                }
                return false;
            },
            TestWaits::kHangMs);
        return found;
    }

    // The top-level window named title that shows, waited for.
    std::optional<Control> waitForWindow(const QString& title) const
    {
        std::optional<Control> found;
        X11Test::waitFor(
            [&] {
                for (const Control& w : m_tree.windows(m_app))
                    if (w.name == title)
                        found = w;
                return found.has_value() || !running();
            },
            TestWaits::kHangMs);
        return found;
    }

    // Moves the pointer into the upper middle of the program's largest
    // viewable window, offset to the right by dx.
    void moveOverLargestWindow(int dx) const
    {
        QRect largest;
        for (xcb_window_t w : m_probe.windowsOf(pid())) {
            const QRect r = m_probe.onScreen(w);
            if (m_probe.viewable(w) && qint64(r.width()) * r.height() > qint64(largest.width()) * largest.height())
                largest = r;
        }
        if (!largest.isEmpty())
            m_probe.move(QPoint(largest.center().x() + dx, largest.top() + largest.height() / 3));
    }

    // Whether the control's window is mapped over the control, and, for a
    // titled window, stands on the screen where the reader places it.
    bool placedOnScreen(const Control& c) const
    {
        // A window the reader finds untitled (the room while it is
        // minimised) is any of ours.
        if (c.window.isEmpty()) {
            for (xcb_window_t w : m_probe.windowsOf(pid()))
                if (m_probe.viewable(w) && m_probe.onScreen(w).contains(c.centre()))
                    return true;
            return false;
        }
        QVector<QRect> readerWindows;
        for (const Control& w : m_tree.windows(m_app))
            if (w.name == c.window)
                readerWindows << w.extents;
        for (xcb_window_t w : xWindows(c.window)) {
            const QRect r = m_probe.onScreen(w);
            if (m_probe.viewable(w) && r.contains(c.centre()) && readerWindows.contains(r))
                return true;
        }
        return false;
    }

    // A user's click on the control named name once he can see it: its
    // window mapped by the window manager over the point (Qt calls a window
    // shown before the window manager has mapped it), where the program
    // itself places it; false when it never shows.
    bool press(const QString& name, const QString& role = {}, const QString& window = {}) const
    {
        std::optional<Control> c = waitToPress(name, role, window);
        if (!c) {
            qWarning().noquote() << QStringLiteral("\"%1\" never showed; what shows:\n").arg(name) + describeShown();
            return false;
        }
        // The control's place as the program gives it may lag the window
        // manager's placing of its window (or the program may move the
        // window after showing it): the click goes where the control stands
        // once the reader's window and X's agree, and the place holds.
        QString unsettled;
        // Meanwhile his hand rests on the control and stirs now and then, as
        // a waiting hand does: the room's toolbar hides itself after a few
        // seconds without a move, which a busy machine's wait outlasts. The
        // hand stays on the control's own place, so it never leaves the
        // toolbar or an open menu, which would close the menu.
        QElapsedTimer sinceStir;
        int stirs = 0;
        const auto stir = [&] {
            if (sinceStir.isValid() && sinceStir.elapsed() < 1000)
                return;
            sinceStir.start();
            if (!placedOnScreen(*c)) {
                // The control's window hid itself all the same (the wait
                // began just before the toolbar's time was up): a move over
                // the room brings it back, as in waitToPress. Not while the
                // reader still finds it: a menu not yet mapped would close
                // as the hand leaves the toolbar.
                bool windowShows = false;
                for (xcb_window_t w : xWindows(c->window))
                    windowShows = windowShows || m_probe.viewable(w);
                if (!c->window.isEmpty() && !windowShows && !m_tree.find(m_app, name, role, window))
                    moveOverLargestWindow(++stirs % 2 ? 0 : 24);
                return;
            }
            const int dx = std::min(6, std::max(0, c->extents.width() / 2 - 1));
            m_probe.move(c->centre() + QPoint(++stirs % 2 ? 0 : dx, 0));
        };
        const bool settled = X11Test::waitFor(
            [&] {
                stir();
                if (!placedOnScreen(*c)) {
                    unsettled = QStringLiteral("its window is not shown where the reader places it");
                    return !running();
                }
                // A window manager that answers frame-extent requests in
                // turn shows it has handled every move asked of it before;
                // KWin answers none.
                if (m_probe.supports("_NET_REQUEST_FRAME_EXTENTS") && !m_probe.windowManagerCaughtUp(5000)) {
                    unsettled = QStringLiteral("the window manager answers no frame-extent request");
                    return false;
                }
                stir();
                const std::optional<Control> again = m_tree.find(m_app, name, role, window);
                if (again && again->extents == c->extents && placedOnScreen(*again))
                    return true;
                unsettled = again ? QStringLiteral("it moved to ") + again->describe() : QStringLiteral("it went");
                if (again)
                    c = again;
                return !running();
            },
            TestWaits::kHangMs);
        // A notice of ours over the control (a toast for its few seconds)
        // takes the click: the user waits for it to go.
        const xcb_atom_t notification = m_probe.atom("_NET_WM_WINDOW_TYPE_NOTIFICATION");
        const bool uncovered = X11Test::waitFor(
            [&] {
                stir();
                for (xcb_window_t w : m_probe.windowsOf(pid()))
                    if (m_probe.viewable(w) && m_probe.values(w, "_NET_WM_WINDOW_TYPE").contains(notification)
                        && m_probe.onScreen(w).contains(c->centre()))
                        return false;
                return true;
            },
            TestWaits::kHangMs);
        // The pointer comes to the control before the button goes down, as
        // a hand's does, and the window manager has seen it come.
        const auto caughtUp = [&] {
            return !m_probe.supports("_NET_REQUEST_FRAME_EXTENTS") || m_probe.windowManagerCaughtUp(TestWaits::kHangMs);
        };
        if (!settled || !uncovered || !running()) {
            qWarning().noquote() << QStringLiteral("\"%1\" never stood still uncovered where its window shows (%3): %2\n")
                                        .arg(name, c->describe(), settled ? QStringLiteral("covered") : unsettled)
                                        + describeX();
            return false;
        }
        return m_probe.move(c->centre()) && caughtUp() && m_probe.click(c->centre());
    }

    // Every showing control, described, for a failure's message.
    QString describeShown() const
    {
        QStringList lines;
        for (const Control& c : m_tree.shown(m_app, [](const Control& c) { return !c.name.isEmpty() || !c.description.isEmpty(); }))
            lines << c.describe();
        return lines.join(QLatin1Char('\n'));
    }

    qint64 pid() const { return m_process.processId(); }
    const Desktop& desktop() const { return m_desktop; }

    // The program's top-level X windows titled title (_NET_WM_NAME), in
    // stacking order; mapped or not.
    QVector<xcb_window_t> xWindows(const QString& title) const
    {
        QVector<xcb_window_t> out;
        for (xcb_window_t w : m_probe.windowsOf(pid()))
            if (m_probe.text(w, "_NET_WM_NAME") == title)
                out << w;
        return out;
    }
    // The one of them that is viewable, waited for; none when it never is.
    xcb_window_t waitForXWindow(const QString& title) const
    {
        xcb_window_t found = XCB_WINDOW_NONE;
        X11Test::waitFor(
            [&] {
                for (xcb_window_t w : xWindows(title))
                    if (m_probe.viewable(w))
                        found = w;
                return found != XCB_WINDOW_NONE || !running();
            },
            TestWaits::kHangMs);
        return found;
    }

    // What X holds of every window of the program, for a failure's message.
    QString describeX() const
    {
        QStringList lines;
        for (xcb_window_t w : m_probe.windowsOf(pid())) {
            const QRect r = m_probe.onScreen(w);
            lines << QStringLiteral("0x%1 \"%2\" %3,%4 %5x%6 viewable %7 WM_STATE %8 transient for 0x%9 [%10]%11%12")
                         .arg(w, 0, 16)
                         .arg(m_probe.text(w, "_NET_WM_NAME"))
                         .arg(r.x())
                         .arg(r.y())
                         .arg(r.width())
                         .arg(r.height())
                         .arg(m_probe.viewable(w))
                         .arg(m_probe.wmState(w))
                         .arg(m_probe.transientFor(w), 0, 16)
                         .arg(m_probe.states(w).join(QLatin1Char(' ')))
                         .arg(w == m_probe.active() ? QStringLiteral(" ACTIVE") : QString())
                         .arg(w == m_probe.focus() ? QStringLiteral(" FOCUS") : QString());
        }
        return lines.join(QLatin1Char('\n'));
    }

private:
    AccessibleRef applicationOf(qint64 pid) const
    {
        for (const AccessibleRef& app : m_tree.applications())
            if (m_tree.processOf(app) == pid)
                return app;
        return {};
    }

    static bool failed(QString* why, const QString& reason)
    {
        if (why)
            *why = reason;
        return false;
    }

    Desktop& m_desktop;
    AccessibleTree m_tree;
    X11Test::Probe m_probe;
    QProcess m_process;
    QTemporaryDir m_home;
    QTemporaryDir m_userData;
    TestSupport::HelperLogs m_logs;
    AccessibleRef m_app;
    QElapsedTimer m_serving;
    bool m_stopAsked = false;
};

// The program of a row once its checks are done. It leaves its meeting
// before it ends, seconds mostly spent waiting: it does so while the next
// row's program comes up (on another desktop, Desktops). One row's at a
// time.
class Retired {
public:
    ~Retired() { (void)finish(); }
    // Returns what finish() found of the program put away before.
    [[nodiscard]] QString put(std::unique_ptr<Program> program)
    {
        const QString found = finish();
        if (program)
            program->askToStop();
        m_program = std::move(program);
        return found;
    }
    // The desktop the program put away is on, while it is ending.
    const Desktop* desktop() const { return m_program ? &m_program->desktop() : nullptr; }
    // Waits for the program put away to end; what the sanitizers found up
    // to its end, or that it hung, else empty.
    [[nodiscard]] QString finish()
    {
        QString found;
        if (m_program) {
            if (!m_program->stop())
                found = QStringLiteral("the program did not end when asked\n");
            found += m_program->findings();
        }
        m_program.reset();
        return found;
    }

private:
    std::unique_ptr<Program> m_program;
};

} // namespace DesktopTest
