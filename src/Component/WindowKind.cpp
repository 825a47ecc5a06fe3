#include "Component/WindowKind.h"

#include "Common/AppWindows.h"
#include "Component/MenuCloser.h"
#include "Component/X11Connection.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPoint>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QVector>
#include <QWidget>
#include <QWindow>

#include <QtPlatformHeaders/QXcbWindowFunctions>
#include <qpa/qplatformnativeinterface.h>
#include <qpa/qplatformwindow.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace WindowKind {

namespace {

const char kKindProperty[] = "zelWindowKind";

using X11Connection::atom;
xcb_connection_t* xcbConnection() { return X11Connection::connection(); }

// The atoms a window's list property holds (_NET_WM_STATE, WM_PROTOCOLS).
QVector<xcb_atom_t> atomsIn(xcb_connection_t* c, xcb_window_t id, xcb_atom_t property)
{
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, id, property, XCB_ATOM_ATOM, 0, 1024), nullptr), &std::free);
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM)
        return {};
    const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    return QVector<xcb_atom_t>(data, data + xcb_get_property_value_length(reply.get()) / 4);
}

const char kStandsAloneProperty[] = "zelStandsAlone";
const char kKeepsEscapeProperty[] = "zelKeepsEscape";
const char kOpeningForUserProperty[] = "zelOpeningForUser";
// What Qt's X11 platform reads at each mapping: true, it maps the window
// with a user time of 0 (EWMH: not to be focused as it maps).
const char kShowWithoutActivating[] = "_q_showWithoutActivating";

bool mappedUnfocused(const QWindow* window) { return window->property(kShowWithoutActivating).toBool(); }

// Shown the last time while no window of ours was, not even minimised
// (the first start's consent): the program's only window, an ordinary one
// the user finds in the task bar and may put under other programs.
const char kOnlyWindowProperty[] = "zelOnlyWindow";
bool onlyWindow(const QWidget* window) { return window && window->property(kOnlyWindowProperty).toBool(); }

// None of the windows a secondary window may float over is shown.
bool noWindowOfOursShown()
{
    for (QWidget* w : {AppWindows::meetingRoom(), AppWindows::mainWindow(), AppWindows::loginWindow()})
        if (w && w->isVisible())
            return false;
    return true;
}

// A window of a kind kept out of the task bar.
bool skipsTaskBar(const QWidget* window)
{
    const std::optional<Kind> kind = kindOf(window);
    return kind && !traits(*kind).inTaskBar && !onlyWindow(window);
}

// Shown the last time as a window of none of ours.
bool standsAlone(const QWidget* window) { return window && window->property(kStandsAloneProperty).toBool(); }

// The states a window asks for itself: out of the task bar and the pager
// by its kind, above the others when it stands alone (no owner keeps it
// there) or is kept on top. A layer standing alone (the user's own board,
// the room minimised) is what the share's bars float over: kept above with
// them, the window manager would stack it over them whenever it is raised
// or focused, as windows of one layer go (EWMH).
QVector<xcb_atom_t> ownStates(xcb_connection_t* c, const QWidget* window)
{
    static const xcb_atom_t skipTaskBar = atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    static const xcb_atom_t skipPager = atom(c, "_NET_WM_STATE_SKIP_PAGER");
    static const xcb_atom_t above = atom(c, "_NET_WM_STATE_ABOVE");
    QVector<xcb_atom_t> wanted;
    if (skipsTaskBar(window))
        wanted << skipTaskBar << skipPager;
    const bool floatsAlone = standsAlone(window) && kindOf(window) != Kind::Layer && !onlyWindow(window);
    if (floatsAlone || (window && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)))
        wanted << above;
    if (wanted.contains(XCB_ATOM_NONE))
        return {};
    return wanted;
}

// On X11 a window keeps out of the task bar and the pager, and above, by
// the states it carries when it is mapped. Qt writes _NET_WM_STATE just
// before mapping and keeps what it finds there; window managers drop it
// whenever the window is withdrawn, so it is written again before every
// showing.
void writeOwnStates(QWidget* window)
{
    xcb_connection_t* c = xcbConnection();
    if (!c)
        return;
    static const xcb_atom_t state = atom(c, "_NET_WM_STATE");
    const QVector<xcb_atom_t> wanted = ownStates(c, window);
    if (state == XCB_ATOM_NONE || wanted.isEmpty())
        return;
    const auto id = xcb_window_t(window->winId());
    QVector<xcb_atom_t> states = atomsIn(c, id, state);
    for (xcb_atom_t s : wanted)
        if (!states.contains(s))
            states << s;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32, uint32_t(states.size()),
                        states.constData());
}

// The group a window is in (ICCCM): the window group of its WM_HINTS, and
// its client leader, which some window managers take for the group. Qt
// puts every window in the program's group.
class GroupTie {
public:
    // Out of the group; the leader it had, none when it had none.
    static xcb_window_t drop(xcb_connection_t* c, xcb_window_t id)
    {
        static const xcb_atom_t clientLeader = atom(c, "WM_CLIENT_LEADER");
        xcb_window_t leader = XCB_WINDOW_NONE;
        {
            const Reply reply(xcb_get_property_reply(
                c, xcb_get_property(c, 0, id, clientLeader, XCB_ATOM_WINDOW, 0, 1), nullptr), &std::free);
            if (reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) >= 4)
                leader = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
        }
        std::array<uint32_t, kHintsLength> hints{};
        if (readHints(c, id, hints) && (hints[0] & kWindowGroupHint)) {
            hints[0] &= ~kWindowGroupHint;
            hints[kWindowGroup] = XCB_WINDOW_NONE;
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
                                uint32_t(hints.size()), hints.data());
        }
        if (leader != XCB_WINDOW_NONE && clientLeader != XCB_ATOM_NONE)
            xcb_delete_property(c, id, clientLeader);
        return leader;
    }

    // Back in the group of leader.
    static void restore(xcb_connection_t* c, xcb_window_t id, xcb_window_t leader)
    {
        static const xcb_atom_t clientLeader = atom(c, "WM_CLIENT_LEADER");
        if (leader == XCB_WINDOW_NONE || clientLeader == XCB_ATOM_NONE)
            return;
        std::array<uint32_t, kHintsLength> hints{};
        readHints(c, id, hints);
        hints[0] |= kWindowGroupHint;
        hints[kWindowGroup] = leader;
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
                            uint32_t(hints.size()), hints.data());
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, clientLeader, XCB_ATOM_WINDOW, 32, 1, &leader);
    }

private:
    using Reply = std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)>;
    // WM_HINTS: flags, input, initial state, icon pixmap, icon window, icon
    // position (2), icon mask, window group.
    static constexpr int kHintsLength = 9;
    static constexpr int kWindowGroup = 8;
    static constexpr uint32_t kWindowGroupHint = 1u << 6;

    static bool readHints(xcb_connection_t* c, xcb_window_t id, std::array<uint32_t, kHintsLength>& hints)
    {
        const Reply reply(xcb_get_property_reply(
            c, xcb_get_property(c, 0, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, kHintsLength), nullptr), &std::free);
        if (!reply || reply->format != 32)
            return false;
        const int length = std::min(kHintsLength, xcb_get_property_value_length(reply.get()) / 4);
        std::memcpy(hints.data(), xcb_get_property_value(reply.get()), size_t(length) * 4);
        return length > 0;
    }
};

// What the window manager is told a window is (_NET_WM_WINDOW_TYPE) beyond
// what Qt tells from its flags.
QXcbWindowFunctions::WmWindowTypes typesOf(Qt::WindowType type)
{
    switch (type) {
    case Qt::Dialog:
        return QXcbWindowFunctions::Dialog;
    case Qt::Tool:
        return QXcbWindowFunctions::Utility;
    default:
        return {};
    }
}

// A window that takes no focus is not offered it either. Qt lists
// WM_TAKE_FOCUS on every window, which asks the window manager to offer
// the focus even with the input hint off; IceWM then falls back on a toast
// when the window the user worked in closes, Qt declines, and the focus is
// nowhere (a full-screen room loses the screen to the panel).
void neverOfferedTheFocus(QWidget* window)
{
    xcb_connection_t* c = xcbConnection();
    if (!c)
        return;
    static const xcb_atom_t protocols = atom(c, "WM_PROTOCOLS");
    static const xcb_atom_t takeFocus = atom(c, "WM_TAKE_FOCUS");
    if (protocols == XCB_ATOM_NONE || takeFocus == XCB_ATOM_NONE)
        return;
    const auto id = xcb_window_t(window->winId());
    QVector<xcb_atom_t> listed = atomsIn(c, id, protocols);
    if (listed.removeAll(takeFocus) == 0)
        return;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, protocols, XCB_ATOM_ATOM, 32, uint32_t(listed.size()),
                        listed.constData());
}

// A window shown and hidden again before a busy window manager took it in
// (the joining overlay of a group joined at once): the window manager
// handles the map request after the program withdrew the window. IceWM
// then keeps it on the screen, or makes it iconic, which Qt takes for a
// minimised window and shows iconic at its next showing. What the window
// manager reports of a window of ours that is hidden is therefore not
// passed on: a map is undone, a new state is not Qt's to keep. A window
// it had, hidden and shown again before it handled the hide, it lets go
// of and never maps, and it deletes the states the window was shown with:
// once it has withdrawn the window (WM_STATE gone), the window is shown
// again as at first. Shown again while the window manager was still
// deleting them, the window is taken in without them: it asks for them
// then, as a managed window does.
class LateReports : public QObject, public QAbstractNativeEventFilter {
public:
    static void installOnce()
    {
        static const char kName[] = "zelLateWindowManagerReports";
        QCoreApplication* app = QCoreApplication::instance();
        xcb_connection_t* c = xcbConnection();
        if (!app || !c || app->findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly))
            return;
        auto* reports = new LateReports(app, c);
        reports->setObjectName(QLatin1String(kName));
        app->installNativeEventFilter(reports);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, long*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7f) {
        case XCB_MAP_NOTIFY: {
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            QWindow* window = map->event == map->window && !map->override_redirect ? hiddenWindow(map->window) : nullptr;
            if (window)
                withdraw(window, map->window);
            // Qt never hears of it: the window stays unmapped for it.
            return window;
        }
        case XCB_REPARENT_NOTIFY: {
            // Let go by the window manager while Qt shows it: hidden and
            // shown again before it handled the hide, the window's map
            // request went to the frame it has just dropped.
            const auto* moved = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
            if (moved->event != moved->window || moved->override_redirect)
                return false;
            m_letGo.removeAll(moved->window);
            if (QWindow* window = shownWindow(moved->window); window && moved->parent == rootOf(window)) {
                if (withdrawn(moved->window))
                    showAgain(window);
                else
                    m_letGo << moved->window;
            }
            return false;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (change->atom == m_wmState && change->state == XCB_PROPERTY_NEW_VALUE)
                if (QWindow* window = shownWindow(change->window))
                    askForLostStates(window, change->window);
            if (change->atom == m_netWmState && change->state == XCB_PROPERTY_NEW_VALUE)
                if (QWindow* window = shownWindow(change->window); window && mappedUnfocused(window))
                    askForNoAttention(window, change->window);
            if (change->atom == m_wmState && m_letGo.contains(change->window) && withdrawn(change->window)) {
                m_letGo.removeAll(change->window);
                if (QWindow* window = shownWindow(change->window))
                    showAgain(window);
            }
            return (change->atom == m_wmState || change->atom == m_netWmState) && hiddenWindow(change->window);
        }
        default:
            return false;
        }
    }

private:
    LateReports(QObject* parent, xcb_connection_t* c)
        : QObject(parent), m_c(c), m_wmState(atom(c, "WM_STATE")), m_netWmState(atom(c, "_NET_WM_STATE")),
          m_attention(atom(c, "_NET_WM_STATE_DEMANDS_ATTENTION"))
    {
    }

    static QWindow* windowOf(xcb_window_t id)
    {
        for (QWindow* w : QGuiApplication::allWindows())
            if (w->handle() && xcb_window_t(w->winId()) == id)
                return w;
        return nullptr;
    }
    static QWindow* hiddenWindow(xcb_window_t id)
    {
        QWindow* w = windowOf(id);
        return w && !w->isVisible() ? w : nullptr;
    }
    static QWindow* shownWindow(xcb_window_t id)
    {
        QWindow* w = windowOf(id);
        return w && w->isVisible() ? w : nullptr;
    }
    static xcb_window_t rootOf(QWindow* window)
    {
        return xcb_window_t(reinterpret_cast<quintptr>(
            QGuiApplication::platformNativeInterface()->nativeResourceForScreen("rootwindow", window->screen())));
    }

    // The window manager is done with it: its WM_STATE deleted or
    // Withdrawn.
    bool withdrawn(xcb_window_t id) const
    {
        const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(m_c, xcb_get_property(m_c, 0, id, m_wmState, XCB_ATOM_ANY, 0, 2), nullptr),
            &std::free);
        if (!reply || reply->type == XCB_ATOM_NONE)
            return true;
        return reply->format == 32 && xcb_get_property_value_length(reply.get()) >= 4
            && *static_cast<const uint32_t*>(xcb_get_property_value(reply.get())) == 0;
    }

    static QWidget* widgetOf(QWindow* window)
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->windowHandle() == window)
                return widget;
        return nullptr;
    }

    // Taken in by the window manager: the states it asks for itself that
    // the window manager does not list, asked for.
    void askForLostStates(QWindow* window, xcb_window_t id) const
    {
        const QVector<xcb_atom_t> wanted = ownStates(m_c, widgetOf(window));
        if (wanted.isEmpty())
            return;
        const QVector<xcb_atom_t> listed = atomsIn(m_c, id, m_netWmState);
        for (xcb_atom_t state : wanted)
            if (!listed.contains(state))
                askState(window, id, true, state);
        xcb_flush(m_c);
    }

    // A window of ours asks for no attention. KWin flags a window it does
    // not focus as it maps as asking for it, also one that asked not to be
    // focused.
    void askForNoAttention(QWindow* window, xcb_window_t id) const
    {
        if (m_attention == XCB_ATOM_NONE || !atomsIn(m_c, id, m_netWmState).contains(m_attention))
            return;
        askState(window, id, false, m_attention);
        xcb_flush(m_c);
    }

    // Asks the window manager to add a state to the window's, or remove it.
    void askState(QWindow* window, xcb_window_t id, bool add, xcb_atom_t state) const
    {
        const xcb_window_t root = rootOf(window);
        if (!root)
            return;
        xcb_client_message_event_t ask{};
        ask.response_type = XCB_CLIENT_MESSAGE;
        ask.format = 32;
        ask.window = id;
        ask.type = m_netWmState;
        ask.data.data32[0] = add ? 1 : 0;
        ask.data.data32[1] = state;
        ask.data.data32[3] = 1; // from an application
        xcb_send_event(m_c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&ask));
    }

    // Withdrawn, it has lost the states it was shown with: they are set
    // as at its first showing (Qt's own and the task-bar hint), and it is
    // mapped again.
    static void showAgain(QWindow* window)
    {
        if (QWidget* widget = widgetOf(window))
            writeOwnStates(widget);
        window->handle()->setVisible(true);
    }

    // As Qt hides a window: unmapped, and the window manager told so.
    void withdraw(QWindow* window, xcb_window_t id) const
    {
        const xcb_window_t root = rootOf(window);
        if (!root)
            return;
        xcb_unmap_window(m_c, id);
        xcb_unmap_notify_event_t unmap{};
        unmap.response_type = XCB_UNMAP_NOTIFY;
        unmap.event = root;
        unmap.window = id;
        // The server takes 32 bytes of an event sent.
        std::array<char, 32> sent{};
        std::memcpy(sent.data(), &unmap, std::min(sizeof unmap, sent.size()));
        xcb_send_event(m_c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       sent.data());
        xcb_flush(m_c);
    }

    xcb_connection_t* m_c;
    const xcb_atom_t m_wmState;
    const xcb_atom_t m_netWmState;
    const xcb_atom_t m_attention;
    // Shown windows the window manager let go of and has not yet withdrawn.
    QVector<xcb_window_t> m_letGo;
};

// The time Qt stamps a window it maps (_NET_WM_USER_TIME) and its request
// for the focus (_NET_ACTIVE_WINDOW) with: that of the last event it read
// from the X server. A window opened by input that Qt never read (a click
// in a view of another toolkit) or read before a later event of the window
// the user was in would carry an older time than that window's, and a
// window manager's focus-stealing prevention refuses it the focus.
struct UserTime {
    // Qt's time made the X server's time of now.
    static void stampNow()
    {
        QPlatformNativeInterface* native =
            xcbConnection() ? QGuiApplication::platformNativeInterface() : nullptr;
        QScreen* screen = QGuiApplication::primaryScreen();
        if (!native || !screen)
            return;
        const auto now = xcb_timestamp_t(quintptr(native->nativeResourceForScreen("gettimestamp", screen)));
        if (now == XCB_CURRENT_TIME)
            return;
        using SetTime = void (*)(QScreen*, xcb_timestamp_t);
        for (const char* name : {"setapptime", "setappusertime"})
            if (auto set = reinterpret_cast<SetTime>(native->nativeResourceFunctionForScreen(name)))
                set(screen, now);
    }

    // A window that never takes the focus is mapped with the time of now,
    // not the 0 Qt gives a window shown without activating: its input hint
    // (off) already keeps every window manager from focusing it, while 0
    // asks the window manager to refuse it the focus, and one that prevents
    // focus stealing (KWin) flags a refused window as asking for attention.
    // Qt reads the choice from its window at each mapping.
    static void mapUnrefused(QWidget* window)
    {
        QWindow* handle = window->windowHandle();
        if (!xcbConnection() || !handle || window->windowFlags().testFlag(Qt::X11BypassWindowManagerHint))
            return;
        stampNow();
        handle->setProperty(kShowWithoutActivating, false);
    }

    // A window that takes the focus from a click in it, never by showing,
    // is mapped with the time 0, unless the user opened it (forUser): then
    // with the time of now. Qt keeps the time on a window of its own
    // (_NET_WM_USER_TIME_WINDOW) where the window manager lists that one;
    // IceWM lists it, yet reads the time a window maps with from the window
    // itself. True when the 0 is to be written there too (neverOnWindow)
    // once Qt has mapped it: Qt deletes the window's own time as it makes
    // its time window, at the first mapping.
    static bool mapUnfocused(QWidget* window, bool forUser)
    {
        QWindow* handle = window->windowHandle();
        xcb_connection_t* c = xcbConnection();
        if (!c || !handle || window->windowFlags().testFlag(Qt::X11BypassWindowManagerHint))
            return false;
        handle->setProperty(kShowWithoutActivating, !forUser);
        if (forUser)
            xcb_delete_property(c, xcb_window_t(window->winId()), userTimeAtom(c));
        return !forUser;
    }

    static void neverOnWindow(QWidget* window)
    {
        xcb_connection_t* c = xcbConnection();
        if (!c || !window->internalWinId())
            return;
        const uint32_t never = 0;
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->internalWinId()), userTimeAtom(c),
                            XCB_ATOM_CARDINAL, 32, 1, &never);
        xcb_flush(c);
    }

private:
    static xcb_atom_t userTimeAtom(xcb_connection_t* c)
    {
        static const xcb_atom_t userTime = atom(c, "_NET_WM_USER_TIME");
        return userTime;
    }
};

// Where X shows a window's top-left corner on the screen; none when it
// cannot tell.
std::optional<QPoint> placeOnScreen(xcb_window_t id)
{
    xcb_connection_t* c = xcbConnection();
    const xcb_window_t root = X11Connection::root();
    if (!c || !root)
        return std::nullopt;
    const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> at(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, root, 0, 0), nullptr), &std::free);
    if (!at)
        return std::nullopt;
    return QPoint(at->dst_x, at->dst_y);
}

// Placed by the program alone, never by the user through the window
// manager: a frameless window the program moves itself.
bool placedByProgram(Kind kind) { return kind == Kind::Menu || kind == Kind::Panel; }

bool shownAndOpen(const QWidget* w) { return w && w->isVisible() && !w->isMinimized(); }

// The X server kept from other clients (a window manager) for a few
// requests of ours that must reach it together. Taken once: a window shown
// while another one holds it goes under that one's hold.
class ServerHold {
public:
    // True when taken here.
    static bool take()
    {
        xcb_connection_t* c = xcbConnection();
        if (!c || s_held)
            return false;
        xcb_grab_server(c);
        xcb_flush(c);
        s_held = true;
        return true;
    }
    static void release()
    {
        xcb_connection_t* c = xcbConnection();
        if (!c || !s_held)
            return;
        xcb_ungrab_server(c);
        xcb_flush(c);
        s_held = false;
    }

private:
    static inline bool s_held = false;
};

// Rides along with one window: at each showing its owner and task-bar
// state, at each resize its corner mask.
class Keeper : public QObject {
public:
    Keeper(QWidget* window, Kind kind, int cornerRadius)
        : QObject(window), m_window(window), m_kind(kind), m_cornerRadius(cornerRadius)
    {
        window->installEventFilter(this);
    }
    ~Keeper() override
    {
        if (m_holdsServer)
            ServerHold::release();
    }

    Kind kind() const { return m_kind; }
    void openFrom(QWidget* opener) { m_opener = opener; }
    QWidget* opener() const { return m_opener; }
    // Takes effect at the next showing: the window manager reads the owner
    // as a window is mapped.
    void standAlone(bool on) { m_standAlone = on; }

    void set(Kind kind, int cornerRadius)
    {
        m_kind = kind;
        m_cornerRadius = cornerRadius;
        if (cornerRadius <= 0)
            uncut();
        else if (m_window->isWindow())
            cutCorners();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && watched == m_window->windowHandle()) {
            keepAskedPlace();
            return false;
        }
        if (watched != m_window)
            return false;
        // A window docked into another one again is no window of its kind:
        // it shows its whole rectangle. New flags under the same parent send
        // no ParentChange to a widget made already; it is moved or shown
        // before it is seen docked.
        if (!m_window->isWindow()) {
            switch (event->type()) {
            case QEvent::ParentChange:
            case QEvent::Show:
            case QEvent::Move:
            case QEvent::Resize:
                uncut();
                break;
            default:
                break;
            }
            return false;
        }
        switch (event->type()) {
        case QEvent::Show:
            // Sent before the native window is mapped.
            m_placeAsked = m_window->pos();
            m_placeChecked = !placedByProgram(m_kind);
            if (QWindow* handle = m_window->windowHandle(); handle && !m_placeChecked)
                handle->installEventFilter(this);
            belongToOwner();
            writeOwnStates(m_window);
            if (m_window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus)) {
                neverOfferedTheFocus(m_window);
                UserTime::mapUnrefused(m_window);
            } else if (!traits(m_kind).focusOnShow && !event->spontaneous()) {
                mapWithoutFocus();
            }
            break;
        case QEvent::ShowToParent:
            // Sent once Qt has mapped the window.
            mappedWithoutFocus();
            break;
        case QEvent::Resize:
            if (m_cornerRadius > 0)
                cutCorners();
            break;
        case QEvent::Move:
            // The program's own moves, not what the window system reports.
            if (!event->spontaneous())
                m_placeAsked = m_window->pos();
            else if (placedByProgram(m_kind))
                keepPlaceReported();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // No window manager reads the window between Qt's mapping and the 0
    // written on the window itself.
    void mapWithoutFocus()
    {
        if (!UserTime::mapUnfocused(m_window, m_window->property(kOpeningForUserProperty).toBool()))
            return;
        m_neverPending = true;
        m_holdsServer = ServerHold::take();
        // Held no longer than this turn of the event loop, whatever comes.
        if (m_holdsServer)
            QTimer::singleShot(0, this, [this] { mappedWithoutFocus(); });
    }
    void mappedWithoutFocus()
    {
        if (m_neverPending)
            UserTime::neverOnWindow(m_window);
        m_neverPending = false;
        if (m_holdsServer)
            ServerHold::release();
        m_holdsServer = false;
    }

    // At each showing: transient for the window it belongs to, else it
    // stands alone.
    void belongToOwner()
    {
        QWindow* handle = m_window->windowHandle();
        if (!handle)
            return;
        QWidget* owner = m_standAlone ? nullptr : ownerOf();
        // With no shown window of ours to belong to (the room minimised for
        // the share it shows), it stands alone: were it transient for the
        // program's group (Qt's leader, what Qt writes otherwise), a window
        // manager could minimise it with the room (ICCCM).
        const bool alone = m_standAlone || !owner;
        handle->setTransientParent(owner ? owner->windowHandle() : nullptr);
        m_window->setProperty(kStandsAloneProperty, alone);
        m_window->setProperty(kOnlyWindowProperty, alone && !m_standAlone && noWindowOfOursShown());
        mapAs(handle, alone);
        inGroup(!alone);
    }

    // The window it was opened from while that one is shown, so the window
    // manager takes it as part of the window the user works in (a notice:
    // the active window), else its parent's window while that one is shown,
    // else the main window of the moment. Never a minimised one (the room
    // while the user shares): IceWM flags a window mapped for it as asking
    // for attention. None then (it stands alone); not the window the user
    // is in, to which the window manager would then hand that one's focus.
    QWidget* ownerOf() const
    {
        QWidget* from = m_opener ? m_opener->window()
                                 : m_kind == Kind::Notice ? QApplication::activeWindow() : nullptr;
        QWidget* parent = m_window->parentWidget() ? m_window->parentWidget()->window() : nullptr;
        QWidget* owner = shownAndOpen(from) ? from : shownAndOpen(parent) ? parent : ownerNow();
        return owner != m_window ? owner : nullptr;
    }

    // The type the window manager is told. Qt writes WM_TRANSIENT_FOR, the
    // group leader when there is no transient parent, for every dialog or
    // tool window it maps: a window standing alone is mapped as a plain
    // window of Qt's instead, its kind told by _NET_WM_WINDOW_TYPE alone.
    void mapAs(QWindow* handle, bool alone) const
    {
        const Qt::WindowFlags flags = m_window->windowFlags();
        QXcbWindowFunctions::WmWindowTypes types;
        // Kept on the window as it may be made anew (new flags, an opaque
        // native window).
        if (traits(m_kind).notification)
            types |= QXcbWindowFunctions::Notification;
        // Told apart from other unmanaged windows by compositing managers.
        if (m_kind == Kind::DropDown)
            types |= QXcbWindowFunctions::DropDownMenu;
        Qt::WindowFlags mapped = flags;
        if (alone) {
            // A layer standing alone (the user's own board) is a window of
            // its own, typed normal. Typed a dialog with no WM_TRANSIENT_FOR
            // it is taken for a transient of its whole group, which metacity
            // lifts into the layer of the group's highest window (its own
            // bars kept above, a notice over it): over the share's bars.
            if (m_kind != Kind::Layer)
                types |= typesOf(m_window->windowType());
            // Without the buttons Qt gives a plain window.
            mapped = (flags & ~Qt::WindowType_Mask) | Qt::Window | Qt::CustomizeWindowHint;
        }
        handle->setFlags(mapped);
        QXcbWindowFunctions::setWmWindowType(handle, QXcbWindowFunctions::WmWindowType(int(types)));
    }

    // In the program's group, or out of it while standing alone.
    void inGroup(bool on)
    {
        xcb_connection_t* c = xcbConnection();
        if (!c)
            return;
        const auto id = xcb_window_t(m_window->winId());
        if (!on) {
            if (const xcb_window_t leader = GroupTie::drop(c, id); leader != XCB_WINDOW_NONE)
                m_leader = leader;
            m_outOfGroup = id;
        } else if (m_outOfGroup == id) {
            GroupTie::restore(c, id, m_leader);
            m_outOfGroup = XCB_WINDOW_NONE;
        }
    }

    void cutCorners()
    {
        m_window->setMask(cornerMask(m_window->size(), m_cornerRadius));
        m_cut = true;
    }
    // Only the mask cut here goes.
    void uncut()
    {
        if (!m_cut)
            return;
        m_window->clearMask();
        m_cut = false;
    }

    // A window configured before its map (moved while hidden, or raised as
    // Qt raises a tool window just before mapping it) gets a real
    // ConfigureNotify. A window manager that frames it at 0,0 first and
    // then puts the frame where it asked sends no synthetic one, and Qt,
    // reading the real one late, takes the frame's first corner for its
    // place. At the first exposure of a showing, a window Qt knows
    // elsewhere than X shows it asks for its place once more: the manager
    // answers with where it is. One the manager placed elsewhere on purpose
    // Qt knows there already, and a later drag is left alone.
    void keepAskedPlace()
    {
        QWindow* handle = m_window->windowHandle();
        if (m_placeChecked || !handle || !handle->handle() || !handle->isExposed())
            return;
        m_placeChecked = true;
        if (m_window->pos() == m_placeAsked)
            return;
        const std::optional<QPoint> shown = placeOnScreen(xcb_window_t(m_window->winId()));
        if (shown && *shown != handle->handle()->geometry().topLeft())
            m_window->move(m_placeAsked);
    }

    // What the window manager reports of a window it framed at 0,0 may be
    // read after the first exposure: a place it named while the frame still
    // stood there, or one Qt read from the frame's first corner. Qt then
    // keeps it for the showing, where the first exposure had nothing to
    // correct. A reported place that is neither where X shows the window
    // nor where it asked, while X shows it where it asked, is such a stale
    // one: the window asks for its place again, once the report is handled
    // (a later one may be on its way). A window the window manager put
    // elsewhere on purpose X shows there, and is left alone.
    void keepPlaceReported()
    {
        QTimer::singleShot(0, this, [this] {
            if (!m_window->isVisible() || m_window->pos() == m_placeAsked || !m_window->internalWinId())
                return;
            const std::optional<QPoint> shown = placeOnScreen(xcb_window_t(m_window->internalWinId()));
            if (shown && *shown == m_placeAsked)
                m_window->move(m_placeAsked);
        });
    }

    QWidget* m_window;
    Kind m_kind;
    int m_cornerRadius;
    bool m_cut = false;
    QPoint m_placeAsked;
    bool m_placeChecked = true;
    QPointer<QWidget> m_opener;
    bool m_standAlone = false;
    bool m_neverPending = false;
    bool m_holdsServer = false;
    // The program's group leader, and the native window taken out of its
    // group (a new native window is in it again).
    xcb_window_t m_leader = XCB_WINDOW_NONE;
    xcb_window_t m_outOfGroup = XCB_WINDOW_NONE;
};

Keeper* keeperOf(const QWidget* window)
{
    for (QObject* child : window->children())
        if (auto* keeper = dynamic_cast<Keeper*>(child))
            return keeper;
    return nullptr;
}

// A widget made native inside a translucent window got that window's alpha
// channel, and an X window keeps its visual for life: new window flags only
// move it to the root, where it stays 32 bits deep and off the screen. Such
// a native window is dropped, to be made anew and opaque at the next showing.
struct NativeWindow : QWidget {
    static void dropIfTranslucent(QWidget* window)
    {
        const QWindow* handle = window->windowHandle();
        if (!handle || !handle->handle() || !handle->format().hasAlpha())
            return;
        (window->*&NativeWindow::destroy)(true, true);
    }
    // New flags on a window Qt made natively already make it a new native
    // window at its next showing, after the show event that gives a window
    // its task-bar state and its place outside the group: the new one
    // would be mapped in the program's group. The widget forgets the id
    // with the new flags while its QWindow keeps the native window, which
    // is dropped here, to be made anew as at a first showing.
    static void drop(QWidget* window)
    {
        const QWindow* handle = window->windowHandle();
        if (window->internalWinId() || (handle && handle->handle()))
            (window->*&NativeWindow::destroy)(true, true);
    }
};

} // namespace

Traits traits(Kind kind)
{
    switch (kind) {
    case Kind::Dialog:
        return {Qt::Dialog | Qt::FramelessWindowHint, false, true, true, false};
    case Kind::Panel:
        return {Qt::Tool | Qt::FramelessWindowHint, false, true, false, false};
    case Kind::Menu:
        return {Qt::Tool | Qt::FramelessWindowHint, false, true, true, false};
    case Kind::Popup:
        return {Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint, false, true, true, false};
    case Kind::DropDown:
        // Out of the window manager's hands, as toolkits keep their own
        // drop-down lists: a window shown and hidden again before a busy
        // window manager took it in is left iconic, mapped without its
        // task-bar state or never mapped again (IceWM).
        return {Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint, false, false, false, false};
    case Kind::Notice:
        return {Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus, false, false, false, true};
    case Kind::Framed:
        return {Qt::Dialog, false, true, true, false};
    case Kind::Layer:
        return {Qt::Dialog | Qt::FramelessWindowHint, false, true, true, false};
    }
    return {Qt::Dialog | Qt::FramelessWindowHint, false, true, true, false};
}

void setUp(QWidget* window, Kind kind, const QString& title, Qt::WindowFlags extra, int cornerRadius)
{
    if (!window)
        return;
    LateReports::installOnce();
    const Traits t = traits(kind);
    window->setWindowFlags(t.flags | extra);
    if (kind != Kind::Layer) {
        window->setAttribute(Qt::WA_TranslucentBackground, false);
        window->setAttribute(Qt::WA_NoSystemBackground, false);
        NativeWindow::dropIfTranslucent(window);
    }
    // Asked of any kind, as of a window that shows by itself.
    const bool takesFocus = t.takesFocus && !extra.testFlag(Qt::WindowDoesNotAcceptFocus);
    if (!takesFocus)
        window->setAttribute(Qt::WA_X11DoNotAcceptFocus);
    // Qt reads it as it makes the native window, and maps it with a user
    // time of 0 then.
    if (!takesFocus || !t.focusOnShow)
        window->setAttribute(Qt::WA_ShowWithoutActivating);
    if (!title.isEmpty())
        window->setWindowTitle(title);
    window->setProperty(kKindProperty, int(kind));
    if (MenuCloser* closer = MenuCloser::instance())
        closer->watch(window, kind == Kind::Menu);
    if (Keeper* keeper = keeperOf(window))
        keeper->set(kind, cornerRadius);
    else
        new Keeper(window, kind, cornerRadius);
}

void setOpener(QWidget* window, QWidget* opener)
{
    if (Keeper* keeper = window ? keeperOf(window) : nullptr)
        keeper->openFrom(opener);
}

void setStandAlone(QWidget* window, bool on)
{
    if (Keeper* keeper = window ? keeperOf(window) : nullptr)
        keeper->standAlone(on);
}

void openForUser(QWidget* window)
{
    if (!window)
        return;
    UserTime::stampNow();
    window->setProperty(kOpeningForUserProperty, true);
    window->showNormal();
    window->setProperty(kOpeningForUserProperty, QVariant());
    raise(window);
    window->activateWindow();
}

void raise(QWidget* w)
{
    if (w && !(w->isWindow() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)))
        w->raise();
}

void setCornerRadius(QWidget* window, int cornerRadius)
{
    if (Keeper* keeper = window ? keeperOf(window) : nullptr)
        keeper->set(keeper->kind(), cornerRadius);
}

QRegion cornerMask(QSize size, int radius)
{
    const int w = size.width();
    const int h = size.height();
    if (w <= 0 || h <= 0)
        return {};
    // As a painter rounds a rectangle: a radius beyond half a side is cut to
    // it, which makes the corners elliptic.
    const int rx = std::min(radius, w / 2);
    const int ry = std::min(radius, h / 2);
    if (rx <= 0 || ry <= 0)
        return QRegion(0, 0, w, h);
    QRegion region(0, ry, w, h - 2 * ry);
    for (int y = 0; y < ry; ++y) {
        // A pixel of row y is inside when its corner farthest from the
        // arc's centre (rx, ry) is.
        const double dy = double(ry - y) / ry;
        const int inset = int(std::ceil(rx - rx * std::sqrt(std::max(0.0, 1 - dy * dy)) - 1e-9));
        region += QRect(inset, y, w - 2 * inset, 1);
        region += QRect(inset, h - 1 - y, w - 2 * inset, 1);
    }
    return region;
}

void setOnTop(QWidget* window, bool on)
{
    if (!window)
        return;
    Qt::WindowFlags flags = window->windowFlags();
    if (const std::optional<Kind> kind = kindOf(window))
        flags = (flags & ~Qt::WindowType_Mask) | traits(*kind).flags;
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    window->setWindowFlags(flags);
    NativeWindow::drop(window);
}

std::optional<Kind> kindOf(const QWidget* window)
{
    const QVariant v = window ? window->property(kKindProperty) : QVariant();
    if (!v.isValid())
        return std::nullopt;
    return Kind(v.toInt());
}

QWidget* ownerNow()
{
    for (QWidget* w : {AppWindows::meetingRoom(), AppWindows::mainWindow(), AppWindows::loginWindow()})
        if (shownAndOpen(w))
            return w;
    return nullptr;
}

QWidget* listAnswering(const QObject* receiver)
{
    if (!receiver || !receiver->isWidgetType())
        return nullptr;
    const auto* widget = static_cast<const QWidget*>(receiver);
    QWidget* window = widget->window();
    const std::optional<Kind> kind = kindOf(window);
    if (window->isVisible() && (kind == Kind::Menu || kind == Kind::Popup || kind == Kind::DropDown))
        return window;
    for (QWidget* list : QApplication::topLevelWidgets()) {
        const Keeper* keeper = list->isVisible() && kindOf(list) == Kind::DropDown ? keeperOf(list) : nullptr;
        QWidget* opener = keeper ? keeper->opener() : nullptr;
        if (opener && (opener == widget || opener->isAncestorOf(widget)))
            return list;
    }
    return nullptr;
}

void setKeepsEscape(QWidget* window) { window->setProperty(kKeepsEscapeProperty, true); }

bool keepsEscape(const QWidget* window) { return window && window->property(kKeepsEscapeProperty).toBool(); }

bool OwnedAfterMap::showNow(const QWidget* owner)
{
    const QWindow* handle = owner->isWindow() ? owner->windowHandle() : nullptr;
    m_awaitMap = handle && !handle->isVisible();
    return !m_awaitMap;
}

bool OwnedAfterMap::mappedNow(const QWidget* owner, bool visible)
{
    if (!visible || !m_awaitMap || !owner->isVisible())
        return false;
    m_awaitMap = false;
    return true;
}

} // namespace WindowKind
