#pragma once
// A real X server for a test program: Xvfb under the icewm window manager
// (with its task bar) and, when asked, a compositing manager (xcompmgr or
// picom). Qt picks its platform when the application object is made, so the
// windows meet the X server in a second run of the same test inside the
// session (Session::runInside); Probe reads what the window manager and the
// screen make of them, as xprop and xwd would.
//
// Link the test with X11::xcb. One session a test class: starting Xvfb and
// icewm costs about a second, a run inside as much as the test itself.

#include "ChildRun.h"
#include "HelperLogs.h"
#include "TestRegistry.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QPoint>
#include <QProcessEnvironment>
#include <QRect>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>
#include <QVector>

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

namespace X11Test {

enum class Compositor { None, Xcompmgr, Picom };

// The window managers a desktop test runs under: icewm with its task bar;
// metacity, which gives a newly mapped utility window no focus; openbox,
// which refuses the focus to a window whose user time is older than the
// focused one's; KWin, which minimises a group's transients (a window
// transient for the client leader) with the group's main window. Each reads
// the focus and group rules of EWMH and ICCCM its own way, as real desktops do.
enum class WindowManager { IceWM, Openbox, Metacity, KWin };

inline const char* windowManagerName(WindowManager wm)
{
    switch (wm) {
    case WindowManager::Openbox: return "openbox";
    case WindowManager::Metacity: return "metacity";
    case WindowManager::KWin: return "kwin_x11";
    case WindowManager::IceWM: break;
    }
    return "icewm";
}

inline const char* compositorName(Compositor c)
{
    switch (c) {
    case Compositor::Xcompmgr: return "xcompmgr";
    case Compositor::Picom: return "picom";
    case Compositor::None: break;
    }
    return "none";
}

constexpr char kInsideVariable[] = "ZEL_X11_SESSION";
// A run inside longer than this hangs (the test's own function limit, in
// tests/App/CMakeLists.txt, is longer still).
constexpr int kInsideLimitMs = 25 * 60 * 1000;

// True in the run inside a session; its compositor's name in compositor.
inline bool inside(QString* compositor = nullptr)
{
    const QByteArray value = qgetenv(kInsideVariable);
    if (compositor)
        *compositor = QString::fromLatin1(value);
    return !value.isEmpty();
}

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> reply(T* r)
{
    return Reply<T>(r, &std::free);
}

// Waits up to ms for done(), looking every 20 ms.
inline bool waitFor(const std::function<bool()>& done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

// A connection of its own to the session's X server, for reading.
class Probe {
public:
    explicit Probe(const QByteArray& display = qgetenv("DISPLAY"))
    {
        m_c = xcb_connect(display.constData(), &m_screenNumber);
        if (xcb_connection_has_error(m_c))
            return;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_c));
        for (int i = 0; i < m_screenNumber && it.rem; ++i)
            xcb_screen_next(&it);
        if (it.rem)
            m_root = it.data->root;
    }
    ~Probe() { xcb_disconnect(m_c); }
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    bool ok() const { return m_root != XCB_WINDOW_NONE; }
    xcb_window_t root() const { return m_root; }

    xcb_atom_t atom(const char* name) const
    {
        auto r = reply(xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(qstrlen(name)), name), nullptr));
        return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    QString atomName(xcb_atom_t a) const
    {
        auto r = reply(xcb_get_atom_name_reply(m_c, xcb_get_atom_name(m_c, a), nullptr));
        return r ? QString::fromLatin1(xcb_get_atom_name_name(r.get()), xcb_get_atom_name_name_length(r.get()))
                 : QString();
    }

    // The property's 32-bit values (windows, atoms, cardinals); empty when unset.
    QVector<uint32_t> values(xcb_window_t w, const char* property) const
    {
        auto r = reply(xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, w, atom(property), XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr));
        if (!r || r->format != 32)
            return {};
        const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
        return QVector<uint32_t>(data, data + xcb_get_property_value_length(r.get()) / 4);
    }

    bool has(xcb_window_t w, const char* property) const
    {
        auto r = reply(xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, w, atom(property), XCB_GET_PROPERTY_TYPE_ANY, 0, 0), nullptr));
        return r && r->type != XCB_ATOM_NONE;
    }

    QString text(xcb_window_t w, const char* property) const
    {
        auto r = reply(xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, w, atom(property), XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr));
        if (!r || r->format != 8)
            return {};
        return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(r.get())),
                                 xcb_get_property_value_length(r.get()));
    }

    // The property gone from w once the server has handled it.
    void deleteProperty(xcb_window_t w, const char* property) const
    {
        xcb_delete_property(m_c, w, atom(property));
        std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
    }

    // The names of the states the window manager keeps on w.
    QStringList states(xcb_window_t w) const
    {
        QStringList out;
        for (uint32_t a : values(w, "_NET_WM_STATE"))
            out << atomName(a);
        return out;
    }

    // The window manager has taken w in (mapped, WM_STATE set).
    bool managed(xcb_window_t w) const { return has(w, "WM_STATE"); }

    // w and all its ancestors are mapped.
    bool viewable(xcb_window_t w) const
    {
        auto a = reply(xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, w), nullptr));
        return a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    // w is kept from the window manager (override-redirect): no window
    // manager groups, minimises or lists it.
    bool unmanaged(xcb_window_t w) const
    {
        auto a = reply(xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, w), nullptr));
        return a && a->override_redirect;
    }

    xcb_window_t transientFor(xcb_window_t w) const
    {
        const QVector<uint32_t> v = values(w, "WM_TRANSIENT_FOR");
        return v.isEmpty() ? xcb_window_t(XCB_WINDOW_NONE) : v.first();
    }

    QVector<uint32_t> clientList() const { return values(m_root, "_NET_CLIENT_LIST"); }

    // The window manager's process, as it names it on its check window.
    qint64 windowManagerPid() const
    {
        const QVector<uint32_t> check = values(m_root, "_NET_SUPPORTING_WM_CHECK");
        const QVector<uint32_t> pid = check.isEmpty() ? QVector<uint32_t>() : values(check.first(), "_NET_WM_PID");
        return pid.isEmpty() ? 0 : qint64(pid.first());
    }

    // Within ms the window manager handled every event it was sent before
    // this call: it answers a request for a window's frame extents in turn.
    // The window asked about is never mapped, so it takes no focus.
    bool windowManagerCaughtUp(int ms) const
    {
        const xcb_window_t w = xcb_generate_id(m_c);
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, w, m_root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_client_message_event_t request{};
        request.response_type = XCB_CLIENT_MESSAGE;
        request.format = 32;
        request.window = w;
        request.type = atom("_NET_REQUEST_FRAME_EXTENTS");
        xcb_send_event(m_c, 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&request));
        xcb_flush(m_c);
        const bool answered = waitFor([&] { return has(w, "_NET_FRAME_EXTENTS"); }, ms);
        xcb_destroy_window(m_c, w);
        xcb_flush(m_c);
        return answered;
    }

    // The window manager lists the hint among those it supports (_NET_SUPPORTED).
    bool supports(const char* hint) const { return values(m_root, "_NET_SUPPORTED").contains(atom(hint)); }

    bool hasOwner(const char* selection) const
    {
        auto r = reply(xcb_get_selection_owner_reply(m_c, xcb_get_selection_owner(m_c, atom(selection)), nullptr));
        return r && r->owner != XCB_WINDOW_NONE;
    }

    // Bits a pixel of w: the screen's depth, or 32 with an alpha channel.
    int depth(xcb_window_t w) const
    {
        auto g = reply(xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, w), nullptr));
        return g ? g->depth : 0;
    }

    // w's area in root coordinates; empty when w is gone.
    QRect onScreen(xcb_window_t w) const
    {
        auto g = reply(xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, w), nullptr));
        auto t = reply(xcb_translate_coordinates_reply(m_c, xcb_translate_coordinates(m_c, w, m_root, 0, 0), nullptr));
        if (!g || !t)
            return {};
        return QRect(t->dst_x, t->dst_y, g->width, g->height);
    }

    // The pixels of area (w's coordinates) of w itself, or of the screen as
    // it is shown when w is the root; null when they cannot be read.
    QImage image(xcb_window_t w, const QRect& area) const
    {
        auto r = reply(xcb_get_image_reply(
            m_c,
            xcb_get_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, int16_t(area.x()), int16_t(area.y()),
                          uint16_t(area.width()), uint16_t(area.height()), ~0u),
            nullptr));
        if (!r || xcb_get_image_data_length(r.get()) < area.width() * area.height() * 4)
            return {};
        // 24 and 32 bit deep windows both come as 32 bits a pixel, blue first.
        const QImage view(xcb_get_image_data(r.get()), area.width(), area.height(), area.width() * 4,
                          QImage::Format_RGB32);
        return view.copy();
    }

    // A click of the left button at the screen point, made by the X server
    // (XTEST) as a user's is: the window manager sees the pointer and the
    // program gets the events with the server's time. False when the server
    // lacks the extension.
    bool click(const QPoint& at) const
    {
        return fakeInput(XCB_MOTION_NOTIFY, 0, at) && fakeInput(XCB_BUTTON_PRESS, 1, at)
            && fakeInput(XCB_BUTTON_RELEASE, 1, at)
            && reply(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)) != nullptr;
    }

    // A ground of one colour (0xRRGGBB) over the whole screen, beneath every
    // other window: what a window that hides nothing leaves to be seen. A
    // window, not the root's background, which a compositing manager does
    // not paint. It lasts as long as this probe.
    void showGround(uint32_t rgb) const
    {
        const xcb_window_t w = xcb_generate_id(m_c);
        const QRect screen = onScreen(m_root);
        const uint32_t values[] = {rgb, 1};
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, w, m_root, 0, 0, uint16_t(screen.width()), uint16_t(screen.height()),
                          0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        const uint32_t below = XCB_STACK_MODE_BELOW;
        xcb_map_window(m_c, w);
        xcb_configure_window(m_c, w, XCB_CONFIG_WINDOW_STACK_MODE, &below);
        sync();
    }

    // The pointer moved to the screen point through the X server, as a user's.
    bool move(const QPoint& at) const { return fakeInput(XCB_MOTION_NOTIFY, 0, at) && sync(); }

    // A press and release of the key that types keysym (with the keys of
    // held, such as Alt_L, down around it), made by the X server as a
    // user's; false when no key of the keyboard types it.
    bool key(uint32_t keysym, const QVector<uint32_t>& held = {}) const
    {
        QVector<uint8_t> down;
        for (uint32_t h : held)
            down << keycodeOf(h);
        const uint8_t code = keycodeOf(keysym);
        if (!code || down.contains(0))
            return false;
        bool ok = true;
        for (uint8_t d : down)
            ok = ok && fakeInput(XCB_KEY_PRESS, d, {});
        ok = ok && fakeInput(XCB_KEY_PRESS, code, {}) && fakeInput(XCB_KEY_RELEASE, code, {});
        for (auto it = down.crbegin(); it != down.crend(); ++it)
            ok = ok && fakeInput(XCB_KEY_RELEASE, *it, {});
        return ok && sync();
    }

    // The top-level windows (the window manager's frames left out) that
    // the process pid made, in the server's stacking order.
    QVector<xcb_window_t> windowsOf(qint64 pid) const
    {
        QVector<xcb_window_t> out;
        const std::function<void(xcb_window_t, int)> visit = [&](xcb_window_t parent, int depth) {
            auto tree = reply(xcb_query_tree_reply(m_c, xcb_query_tree(m_c, parent), nullptr));
            if (!tree)
                return;
            const xcb_window_t* kids = xcb_query_tree_children(tree.get());
            for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
                const QVector<uint32_t> owner = values(kids[i], "_NET_WM_PID");
                if (!owner.isEmpty() && qint64(owner.first()) == pid)
                    out << kids[i];
                else if (depth < 3) // inside a window manager's frame
                    visit(kids[i], depth + 1);
            }
        };
        visit(m_root, 0);
        return out;
    }

    // Where the pointer is on the screen.
    QPoint pointer() const
    {
        auto r = reply(xcb_query_pointer_reply(m_c, xcb_query_pointer(m_c, m_root), nullptr));
        return r ? QPoint(r->root_x, r->root_y) : QPoint();
    }

    // The window holding the input focus, and the one the window manager
    // calls active.
    xcb_window_t focus() const
    {
        auto r = reply(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
        return r ? r->focus : xcb_window_t(XCB_WINDOW_NONE);
    }
    xcb_window_t active() const
    {
        const QVector<uint32_t> v = values(m_root, "_NET_ACTIVE_WINDOW");
        return v.isEmpty() ? xcb_window_t(XCB_WINDOW_NONE) : v.first();
    }

    // WM_STATE's state: 0 withdrawn, 1 normal, 3 iconic; -1 unset.
    int wmState(xcb_window_t w) const
    {
        const QVector<uint32_t> v = values(w, "WM_STATE");
        return v.isEmpty() ? -1 : int(v.first());
    }

private:
    // Every request of ours handled by the server.
    bool sync() const { return reply(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)) != nullptr; }

    uint8_t keycodeOf(uint32_t keysym) const
    {
        const xcb_setup_t* setup = xcb_get_setup(m_c);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        auto map = reply(xcb_get_keyboard_mapping_reply(
            m_c, xcb_get_keyboard_mapping(m_c, setup->min_keycode, uint8_t(count)), nullptr));
        if (!map)
            return 0;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
        const int per = map->keysyms_per_keycode;
        for (int i = 0; i < count; ++i)
            if (syms[i * per] == keysym)
                return uint8_t(setup->min_keycode + i);
        return 0;
    }

    // XTEST's FakeInput, written out: its header is not part of the build.
    bool fakeInput(uint8_t type, uint8_t detail, const QPoint& at) const
    {
        static xcb_extension_t xtest = {"XTEST", 0};
        const xcb_query_extension_reply_t* ext = xcb_get_extension_data(m_c, &xtest);
        if (!ext || !ext->present)
            return false;
        struct {
            uint8_t major, minor;
            uint16_t length;
            uint8_t type, detail;
            uint8_t pad0[2];
            uint32_t time;
            xcb_window_t root;
            uint8_t pad1[8];
            int16_t rootX, rootY;
            uint8_t pad2[7];
            uint8_t deviceId;
        } request{};
        static_assert(sizeof(request) == 36, "FakeInput is 36 bytes");
        request.type = type;
        request.detail = detail;
        request.root = m_root;
        request.rootX = int16_t(at.x());
        request.rootY = int16_t(at.y());
        struct iovec parts[4];
        parts[2].iov_base = &request;
        parts[2].iov_len = sizeof(request);
        parts[3].iov_base = nullptr;
        parts[3].iov_len = 0;
        const xcb_protocol_request_t how = {1, &xtest, 2 /* FakeInput */, 1};
        xcb_send_request(m_c, 0, parts + 2, &how);
        return xcb_flush(m_c) > 0;
    }

    xcb_connection_t* m_c = nullptr;
    int m_screenNumber = 0;
    xcb_window_t m_root = XCB_WINDOW_NONE;
};

// A window of another program: a client of its own on the X server of
// $DISPLAY, mapped at a place of the screen until it goes. It takes the
// focus when given it (an editor), or takes none (a clock: WM_HINTS input
// false, no WM_TAKE_FOCUS), which a window manager then never gives it.
class OtherProgramWindow {
public:
    enum class Focus { Takes, TakesNone };

    explicit OtherProgramWindow(const QRect& area, Focus focus = Focus::Takes) : m_area(area)
    {
        m_c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_c))
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        m_w = xcb_generate_id(m_c);
        const uint32_t white = screen->white_pixel;
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_w, screen->root, int16_t(area.x()), int16_t(area.y()),
                          uint16_t(area.width()), uint16_t(area.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, XCB_CW_BACK_PIXEL, &white);
        // WM_HINTS: the input field set.
        const uint32_t hints[9] = {1, focus == Focus::Takes ? 1u : 0u, 0, 0, 0, 0, 0, 0, 0};
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, hints);
        // WM_NORMAL_HINTS: the place and size the user asked for (USPosition,
        // USSize), which a window manager keeps.
        const uint32_t sizeHints[18] = {1 | 2, uint32_t(area.x()), uint32_t(area.y()), uint32_t(area.width()),
                                        uint32_t(area.height())};
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18,
                            sizeHints);
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 5, "other");
        xcb_map_window(m_c, m_w);
        xcb_flush(m_c);
    }
    ~OtherProgramWindow() { xcb_disconnect(m_c); }
    OtherProgramWindow(const OtherProgramWindow&) = delete;
    OtherProgramWindow& operator=(const OtherProgramWindow&) = delete;

    // It holds the pointer, as a window manager does while the user moves a
    // window; false when the X server refused the grab.
    bool grabPointer() const
    {
        const std::unique_ptr<xcb_grab_pointer_reply_t, decltype(&std::free)> reply(
            xcb_grab_pointer_reply(m_c,
                                   xcb_grab_pointer(m_c, 0, m_w, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                                                    XCB_WINDOW_NONE, XCB_CURSOR_NONE, XCB_CURRENT_TIME),
                                   nullptr),
            &std::free);
        return reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    }
    // Lets go of the pointer; false when the X server did not answer.
    bool ungrabPointer() const
    {
        xcb_ungrab_pointer(m_c, XCB_CURRENT_TIME);
        const std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> done(
            xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr), &std::free);
        return done != nullptr;
    }

    xcb_window_t id() const { return m_w; }
    QPoint centre() const { return m_area.center(); }

private:
    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_w = XCB_WINDOW_NONE;
    QRect m_area;
};

// A helper program asked to end, killed when it does not.
inline void stopProcess(QProcess& p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(5000);
    }
}

// A D-Bus session bus of the test's own: dbus-daemon in the foreground, a
// child of the test, which ends it. (dbus-run-session ended leaves its bus
// running for good.)
class SessionBus {
public:
    SessionBus() = default;
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;
    ~SessionBus() { stopProcess(m_daemon); }

    // Starts it with env; false with the reason when it names no address.
    bool start(const QProcessEnvironment& env, QString* why)
    {
        // dbus-daemon names its address on standard output.
        m_logs.errorsTo(m_daemon, "dbus-daemon");
        m_daemon.setProcessEnvironment(env);
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        QByteArray address;
        waitFor(
            [&] {
                m_daemon.waitForReadyRead(20);
                address += m_daemon.readAllStandardOutput();
                return address.contains('\n') || m_daemon.state() == QProcess::NotRunning;
            },
            60000);
        if (!address.contains('\n')) {
            if (why)
                *why = QStringLiteral("dbus-daemon named no address: ") + m_logs.tail("dbus-daemon");
            return false;
        }
        m_address = QString::fromLatin1(address.trimmed());
        return true;
    }

    QString address() const { return m_address; }

private:
    QProcess m_daemon;
    TestSupport::HelperLogs m_logs;
    QString m_address;
};

// A window manager on a display, started as a desktop session starts it,
// with settings of its own, none of the user's: its home, config folder
// (XDG_CONFIG_HOME: home/.config) and IceWM's (home/icewm). It is up once
// it manages the screen; IceWM once its task bar takes its band.
class WindowManagerProcess {
public:
    WindowManagerProcess() = default;
    WindowManagerProcess(const WindowManagerProcess&) = delete;
    WindowManagerProcess& operator=(const WindowManagerProcess&) = delete;
    ~WindowManagerProcess() { stop(); }

    // A settings file of its own, written before start(): path is under its
    // home ("icewm/preferences", ".config/openbox/rc.xml"). False when it
    // cannot be written.
    bool writeSettings(const QString& path, const QByteArray& text) const
    {
        const QString file = QDir(m_home.path()).filePath(path);
        QFile out(file);
        return QDir().mkpath(QFileInfo(file).absolutePath()) && out.open(QIODevice::WriteOnly)
            && out.write(text) == text.size();
    }

    // Starts wm on the display of env (DISPLAY) and waits until it is up;
    // false with the reason.
    bool start(WindowManager wm, QProcessEnvironment env, QString* why)
    {
        m_name = windowManagerName(wm);
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(m_name));
        if (program.isEmpty())
            return failed(why, QStringLiteral("%1 is not installed").arg(QLatin1String(m_name)));
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path() + QStringLiteral("/.config"));
        env.insert(QStringLiteral("ICEWM_PRIVCFG"), m_home.path() + QStringLiteral("/icewm"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.path());
        // Not one of the test's sanitized programs.
        for (const char* ours : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "QT_LOGGING_RULES"})
            env.remove(QLatin1String(ours));
        // metacity and KWin composite by themselves unless told not to: a
        // compositing manager is the test's own choice.
        QStringList args;
        if (wm == WindowManager::Metacity) {
            // Its settings kept in memory: its command line takes effect
            // through them, and through dconf it composites until the dconf
            // service answers, which can take long on a busy machine.
            env.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
            args = QStringList{QStringLiteral("--compositor=none"), QStringLiteral("--sm-disable")};
        } else if (wm == WindowManager::KWin) {
            // A Qt program itself, on the display, with a session bus of its own.
            env.insert(QStringLiteral("KWIN_COMPOSE"), QStringLiteral("N"));
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            if (!m_bus.emplace().start(env, why))
                return false;
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus->address());
        }
        m_process.setProcessEnvironment(env);
        m_logs.logTo(m_process, m_name);
        m_process.start(program, args);
        if (!m_process.waitForStarted(30000))
            return failed(why, QStringLiteral("%1 did not start: %2").arg(QLatin1String(m_name), m_process.errorString()));
        const QByteArray display = env.value(QStringLiteral("DISPLAY")).toLocal8Bit();
        Probe probe(display);
        if (!probe.ok())
            return failed(why, QStringLiteral("no connection to the X server on ") + QString::fromLatin1(display));
        const auto managed = [&] {
            return probe.has(probe.root(), "_NET_SUPPORTING_WM_CHECK") && !probe.values(probe.root(), "_NET_SUPPORTED").isEmpty();
        };
        if (!waitFor([&] { return managed() || m_process.state() == QProcess::NotRunning; }, 60000) || !managed())
            return failed(why, QStringLiteral("%1 did not take the display %2: %3")
                                   .arg(QLatin1String(m_name), QString::fromLatin1(display), output()));
        if (wm != WindowManager::IceWM)
            return true;
        // Its task bar takes its band of the screen: the work area it
        // announces is lower than the screen.
        const auto panelTakesRoom = [&] {
            const QVector<uint32_t> area = probe.values(probe.root(), "_NET_WORKAREA");
            return area.size() >= 4 && area.at(3) > 0 && area.at(3) < uint32_t(probe.onScreen(probe.root()).height());
        };
        if (!waitFor(panelTakesRoom, 60000))
            return failed(why, QStringLiteral("icewm showed no task bar: ") + output());
        return true;
    }

    // Ends it, and then its session bus.
    void stop()
    {
        stopProcess(m_process);
        m_bus.reset();
    }
    bool running() const { return m_process.state() == QProcess::Running; }
    // The end of what it wrote, for a failure's message.
    QString output() const { return m_name ? m_logs.tail(m_name) : QString(); }

private:
    static bool failed(QString* why, const QString& reason)
    {
        if (why)
            *why = reason;
        return false;
    }

    std::optional<SessionBus> m_bus;
    QProcess m_process;
    QTemporaryDir m_home;
    TestSupport::HelperLogs m_logs;
    const char* m_name = nullptr;
};

class Session {
public:
    Session() = default;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session()
    {
        stopProcess(m_compositor);
        m_wm.stop();
        stopProcess(m_xvfb);
    }

    // Xvfb at 1920 x 1080 and the window manager (icewm with its task bar,
    // by default); false with the reason when Xvfb cannot start (not
    // installed, no display free) or the window manager cannot take it
    // (hasServer() tells which).
    bool start(QString* why, WindowManager wm = WindowManager::IceWM)
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return failed(why, QStringLiteral("Xvfb is not installed"));
        // Xvfb picks a free display itself and names it on standard output.
        m_logs.errorsTo(m_xvfb, "Xvfb");
        m_xvfb.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                            QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                            QStringLiteral("1920x1080x24")});
        if (!m_xvfb.waitForStarted(10000))
            return failed(why, QStringLiteral("Xvfb did not start: ") + m_xvfb.errorString());
        QByteArray number;
        const bool named = waitFor(
            [&] {
                m_xvfb.waitForReadyRead(20);
                number += m_xvfb.readAllStandardOutput();
                return number.contains('\n') || m_xvfb.state() != QProcess::Running;
            },
            20000);
        if (!named || !number.contains('\n'))
            return failed(why, QStringLiteral("Xvfb named no display: ") + m_logs.tail("Xvfb"));
        m_display = ":" + number.trimmed();

        return m_wm.start(wm, environment(), why);
    }

    QByteArray display() const { return m_display; }

    // Xvfb runs: a failed start() is then the window manager's.
    bool hasServer() const { return !m_display.isEmpty(); }

    // Runs compositor from now on (None: no compositing manager); false
    // with the reason when it does not take the screen.
    bool useCompositor(Compositor compositor, QString* why)
    {
        Probe probe(m_display);
        stopProcess(m_compositor);
        if (!waitFor([&] { return !probe.hasOwner("_NET_WM_CM_S0"); }, 60000))
            return failed(why, QStringLiteral("the last compositing manager holds on"));
        m_current = compositor;
        if (compositor == Compositor::None)
            return true;
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(compositorName(compositor)));
        if (program.isEmpty())
            return failed(why, QStringLiteral("%1 is not installed").arg(QLatin1String(compositorName(compositor))));
        QStringList args;
        if (compositor == Compositor::Picom)
            args = QStringList{QStringLiteral("--backend"), QStringLiteral("xrender"), QStringLiteral("--config"),
                               QStringLiteral("/dev/null")};
        m_compositor.setProcessEnvironment(environment());
        m_logs.logTo(m_compositor, compositorName(compositor));
        m_compositor.start(program, args);
        if (!waitFor([&] { return probe.hasOwner("_NET_WM_CM_S0"); }, 20000))
            return failed(why, QStringLiteral("%1 did not take the screen: %2")
                                   .arg(QLatin1String(compositorName(compositor)), m_logs.tail(compositorName(compositor))));
        return true;
    }

    // Runs the current test of this program again inside the session, with
    // the given Qt Test arguments (function names); its exit code, -1 when it
    // did not end. Its output goes to output.
    int runInside(const QStringList& arguments, QByteArray* output)
    {
        QProcess run;
        QProcessEnvironment env = qtEnvironment();
        env.insert(QString::fromLatin1(kInsideVariable), QString::fromLatin1(compositorName(m_current)));
        // Many windows a run: Qt Test's five minutes a function are no hang.
        env.insert(QStringLiteral("QTEST_FUNCTION_TIMEOUT"), QStringLiteral("1200000"));
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QCoreApplication::applicationFilePath(),
                  QStringList{QString::fromStdString(TestRegistry::current())} + arguments);
        return TestSupport::finishChild(run, kInsideLimitMs, output);
    }

    // The environment of a sanitized Qt program on this display, under the
    // xcb platform.
    QProcessEnvironment qtEnvironment()
    {
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // The sanitizers' view of what Qt's X11 platform brings along: its
        // keyboard set-up takes names with strndup from buffers without a
        // terminating zero (sound, but a finding under strict string
        // checks), and the D-Bus connection it opens keeps a buffer to the end.
        addSuppressions(env, QStringLiteral("ASAN_OPTIONS"), "interceptor_via_lib:libxkbcommon-x11.so\n",
                        m_asanSuppressions);
        addSuppressions(env, QStringLiteral("LSAN_OPTIONS"), "leak:libdbus-1.so\n", m_lsanSuppressions);
        TestSupport::printStackOnAbort(env);
        return env;
    }

    // The environment of a program on this display.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display));
        return env;
    }

private:
    // Adds lines to the suppressions of the sanitizer options variable,
    // those it names already included, through file.
    static void addSuppressions(QProcessEnvironment& env, const QString& variable, const char* lines,
                                QTemporaryFile& file)
    {
        if (!env.contains(variable) || !file.open())
            return;
        const bool written = file.size() > 0;
        QStringList options = env.value(variable).split(QLatin1Char(':'), Qt::SkipEmptyParts);
        for (auto it = options.begin(); it != options.end();) {
            if (it->startsWith(QLatin1String("suppressions="))) {
                QFile earlier(it->mid(int(qstrlen("suppressions="))));
                if (!written && earlier.open(QIODevice::ReadOnly))
                    file.write(earlier.readAll() + '\n');
                it = options.erase(it);
            } else {
                ++it;
            }
        }
        if (!written) {
            file.write(lines);
            file.flush();
        }
        options << QStringLiteral("suppressions=") + file.fileName();
        env.insert(variable, options.join(QLatin1Char(':')));
    }

    static bool failed(QString* why, const QString& reason)
    {
        if (why)
            *why = reason;
        return false;
    }

    QProcess m_xvfb;
    WindowManagerProcess m_wm;
    QProcess m_compositor;
    TestSupport::HelperLogs m_logs;
    QTemporaryFile m_asanSuppressions;
    QTemporaryFile m_lsanSuppressions;
    QByteArray m_display;
    Compositor m_current = Compositor::None;
};

} // namespace X11Test
