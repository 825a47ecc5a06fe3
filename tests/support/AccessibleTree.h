#pragma once
// The program's controls as a screen reader finds them: its accessibility
// tree on the desktop's accessibility bus (AT-SPI over D-Bus, which Qt's X11
// platform serves). A test that runs the program as a separate process finds
// a button by the name the user reads on it, and where it is on the screen,
// without reaching into the program.

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

namespace DesktopTest {

// One object of the tree: the bus name of its program and its path there.
struct AccessibleRef {
    QString service;
    QString path;
    bool operator==(const AccessibleRef& o) const { return service == o.service && path == o.path; }
};

// What a walk found of one object.
struct Control {
    AccessibleRef ref;
    QString name;
    QString description; // a tool tip, for a control without text
    QString role;        // AT-SPI's role name: "push button", "dialog", "frame", "text" ...
    QRect extents;       // on the screen
    quint64 states = 0;
    QString window;      // the name of the top-level window it is in

    // AT-SPI state numbers.
    enum State { Active = 1, Checked = 4, Enabled = 8, Focused = 12, Sensitive = 24, Showing = 25, Visible = 30 };
    bool is(State s) const { return states & (quint64(1) << s); }
    QPoint centre() const { return extents.center(); }
    QString describe() const
    {
        return QStringLiteral("%1 \"%2\" in \"%3\" at %4,%5 %6x%7")
            .arg(role, name.isEmpty() ? description : name, window)
            .arg(extents.x())
            .arg(extents.y())
            .arg(extents.width())
            .arg(extents.height());
    }
};

class AccessibleTree {
public:
    // address: the accessibility bus (org.a11y.Bus's GetAddress).
    explicit AccessibleTree(const QString& address)
        : m_bus(QDBusConnection::connectToBus(address, QStringLiteral("a11y-%1").arg(nextConnection())))
    {
    }
    ~AccessibleTree() { QDBusConnection::disconnectFromBus(m_bus.name()); }
    AccessibleTree(const AccessibleTree&) = delete;
    AccessibleTree& operator=(const AccessibleTree&) = delete;

    bool connected() const { return m_bus.isConnected(); }

    // The process that serves an object's program.
    qint64 processOf(const AccessibleRef& ref) const
    {
        QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/"),
                                                        QStringLiteral("org.freedesktop.DBus"),
                                                        QStringLiteral("GetConnectionUnixProcessID"));
        m.setArguments({ref.service});
        const QDBusMessage r = m_bus.call(m);
        return r.type() == QDBusMessage::ReplyMessage && !r.arguments().isEmpty() ? r.arguments().first().toLongLong() : 0;
    }

    // The programs that registered with the desktop's registry.
    QVector<AccessibleRef> applications() const
    {
        return children({QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/accessible/root")});
    }

    // Every object shown on the screen in the program's windows that keep
    // matches; objects hidden (not showing) are passed over with what they hold.
    QVector<Control> shown(const AccessibleRef& application, const std::function<bool(const Control&)>& keep) const
    {
        QVector<Control> found;
        for (const AccessibleRef& window : children(application)) {
            Control top = read(window);
            if (!top.is(Control::Showing))
                continue;
            top.window = top.name;
            walk(top, keep, found, 0);
        }
        return found;
    }

    // The showing control named name (or, without text, described so),
    // of role when given; the first in the tree's order.
    std::optional<Control> find(const AccessibleRef& application, const QString& name, const QString& role = {},
                                const QString& window = {}) const
    {
        const QVector<Control> all = shown(application, [&](const Control& c) {
            return (c.name == name || (c.name.isEmpty() && c.description == name)) && (role.isEmpty() || c.role == role)
                   && (window.isEmpty() || c.window == window);
        });
        if (all.isEmpty())
            return std::nullopt;
        return all.first();
    }

    // The top-level windows of the program that show, by name.
    QVector<Control> windows(const AccessibleRef& application) const
    {
        QVector<Control> out;
        for (const AccessibleRef& window : children(application)) {
            Control c = read(window);
            c.window = c.name;
            if (c.is(Control::Showing))
                out << c;
        }
        return out;
    }

    // The text of an editable text control.
    QString text(const AccessibleRef& ref) const
    {
        const QDBusMessage r = call(ref, QStringLiteral("org.a11y.atspi.Text"), QStringLiteral("GetText"), {0, -1});
        return r.arguments().isEmpty() ? QString() : r.arguments().first().toString();
    }

private:
    // Each tree a connection of its own: a name used again is the old bus's.
    static int nextConnection()
    {
        static int n = 0;
        return ++n;
    }

    void walk(const Control& node, const std::function<bool(const Control&)>& keep, QVector<Control>& found,
              int depth) const
    {
        if (keep(node))
            found << node;
        // Deep enough for any of our windows; a loop in a broken tree ends.
        if (depth > 40)
            return;
        for (const AccessibleRef& child : children(node.ref)) {
            Control c = read(child);
            if (!c.is(Control::Showing))
                continue;
            c.window = node.window;
            walk(c, keep, found, depth + 1);
        }
    }

    Control read(const AccessibleRef& ref) const
    {
        Control c;
        c.ref = ref;
        c.name = property(ref, QStringLiteral("Name")).toString();
        c.description = property(ref, QStringLiteral("Description")).toString();
        const QDBusMessage role = call(ref, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetRoleName"));
        if (!role.arguments().isEmpty())
            c.role = role.arguments().first().toString();
        const QDBusMessage state = call(ref, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetState"));
        if (!state.arguments().isEmpty()) {
            const QDBusArgument arg = state.arguments().first().value<QDBusArgument>();
            QList<uint> words;
            arg >> words;
            for (int i = 0; i < words.size() && i < 2; ++i)
                c.states |= quint64(words.at(i)) << (32 * i);
        }
        const QDBusMessage box = call(ref, QStringLiteral("org.a11y.atspi.Component"), QStringLiteral("GetExtents"),
                                      {uint(0) /* screen coordinates */});
        if (!box.arguments().isEmpty()) {
            const QDBusArgument arg = box.arguments().first().value<QDBusArgument>();
            int x = 0, y = 0, w = 0, h = 0;
            arg.beginStructure();
            arg >> x >> y >> w >> h;
            arg.endStructure();
            c.extents = QRect(x, y, w, h);
        }
        return c;
    }

    QVector<AccessibleRef> children(const AccessibleRef& ref) const
    {
        QVector<AccessibleRef> out;
        const QDBusMessage r = call(ref, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetChildren"));
        if (r.arguments().isEmpty())
            return out;
        const QDBusArgument arg = r.arguments().first().value<QDBusArgument>();
        arg.beginArray();
        while (!arg.atEnd()) {
            AccessibleRef child;
            QDBusObjectPath path;
            arg.beginStructure();
            arg >> child.service >> path;
            arg.endStructure();
            child.path = path.path();
            out << child;
        }
        arg.endArray();
        return out;
    }

    QVariant property(const AccessibleRef& ref, const QString& name) const
    {
        const QDBusMessage r = call(ref, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                    {QStringLiteral("org.a11y.atspi.Accessible"), name});
        return r.arguments().isEmpty() ? QVariant() : r.arguments().first().value<QDBusVariant>().variant();
    }

    QDBusMessage call(const AccessibleRef& ref, const QString& interface, const QString& method,
                      const QVariantList& args = {}) const
    {
        QDBusMessage m = QDBusMessage::createMethodCall(ref.service, ref.path, interface, method);
        m.setArguments(args);
        // The program answers from its event loop: slow under a sanitizer on
        // a busy machine, never this slow unless it hangs.
        const QDBusMessage r = m_bus.call(m, QDBus::Block, 60000);
        return r.type() == QDBusMessage::ReplyMessage ? r : QDBusMessage();
    }

    QDBusConnection m_bus;
};

} // namespace DesktopTest
