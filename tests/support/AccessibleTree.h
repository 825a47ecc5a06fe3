#pragma once
// The program's controls as a screen reader finds them: its accessibility
// tree on the desktop's accessibility bus (AT-SPI over D-Bus, which Qt's X11
// platform serves). A test that runs the program as a separate process finds
// a button by the name the user reads on it, and where it is on the screen,
// without reaching into the program.

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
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
    // matches (only in the windows named window when given); objects hidden
    // (not showing) are passed over with what they hold. In the tree's order.
    // keep sees each object's name, description, role, states and window;
    // the place on the screen is read for those it keeps.
    QVector<Control> shown(const AccessibleRef& application, const std::function<bool(const Control&)>& keep,
                           const QString& window = {}) const
    {
        // Read a level of the tree at a time, every object of it at once:
        // a round trip per level rather than several per object, as the
        // program answers each from its event loop, slow to come round
        // under the sanitizers on a busy machine.
        struct Node {
            Control control;
            QVector<int> children;
        };
        QVector<Node> nodes;
        QVector<int> tops;
        QVector<AccessibleRef> level = children(application);
        QVector<int> parents(level.size(), -1);
        for (int depth = 0; !level.isEmpty(); ++depth) {
            QVector<QVector<AccessibleRef>> below;
            // Deep enough for any of our windows; a loop in a broken tree ends.
            const QVector<Control> read = readAll(level, depth <= kDeepest ? &below : nullptr, false);
            QVector<AccessibleRef> next;
            QVector<int> nextParents;
            for (int i = 0; i < read.size(); ++i) {
                Control c = read.at(i);
                if (!c.is(Control::Showing))
                    continue;
                const int parent = parents.at(i);
                c.window = parent < 0 ? c.name : nodes.at(parent).control.window;
                if (parent < 0 && !window.isEmpty() && c.window != window)
                    continue;
                const int n = nodes.size();
                nodes.append({c, {}});
                if (parent < 0)
                    tops << n;
                else
                    nodes[parent].children << n;
                if (i < below.size())
                    for (const AccessibleRef& child : below.at(i)) {
                        next << child;
                        nextParents << n;
                    }
            }
            level = next;
            parents = nextParents;
        }
        QVector<Control> found;
        const std::function<void(int)> visit = [&](int n) {
            if (keep(nodes.at(n).control))
                found << nodes.at(n).control;
            for (int child : nodes.at(n).children)
                visit(child);
        };
        for (int top : tops)
            visit(top);
        QVector<QDBusPendingCall> boxes;
        for (const Control& c : found)
            boxes << send(c.ref, QStringLiteral("org.a11y.atspi.Component"), QStringLiteral("GetExtents"),
                          {uint(0) /* screen coordinates */});
        for (int i = 0; i < found.size(); ++i)
            found[i].extents = extentsIn(replyOf(boxes[i]));
        return found;
    }

    // The showing control named name (or, without text, described so),
    // of role when given; the first in the tree's order.
    std::optional<Control> find(const AccessibleRef& application, const QString& name, const QString& role = {},
                                const QString& window = {}) const
    {
        const QVector<Control> all = shown(
            application,
            [&](const Control& c) {
                return (c.name == name || (c.name.isEmpty() && c.description == name))
                       && (role.isEmpty() || c.role == role);
            },
            window);
        if (all.isEmpty())
            return std::nullopt;
        return all.first();
    }

    // The top-level windows of the program that show, by name.
    QVector<Control> windows(const AccessibleRef& application) const
    {
        QVector<Control> out;
        for (Control c : readAll(children(application), nullptr, true)) {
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

    static constexpr int kDeepest = 40;

    // What refs are, read with every call sent before any answer is
    // awaited; with the objects' children when below is given, with their
    // places on the screen when withExtents.
    QVector<Control> readAll(const QVector<AccessibleRef>& refs, QVector<QVector<AccessibleRef>>* below,
                             bool withExtents) const
    {
        const QString accessible = QStringLiteral("org.a11y.atspi.Accessible");
        const QString properties = QStringLiteral("org.freedesktop.DBus.Properties");
        const int perObject = 4 + (below ? 1 : 0) + (withExtents ? 1 : 0);
        QVector<QDBusPendingCall> calls;
        calls.reserve(refs.size() * perObject);
        for (const AccessibleRef& ref : refs) {
            calls << send(ref, properties, QStringLiteral("Get"), {accessible, QStringLiteral("Name")})
                  << send(ref, properties, QStringLiteral("Get"), {accessible, QStringLiteral("Description")})
                  << send(ref, accessible, QStringLiteral("GetRoleName"))
                  << send(ref, accessible, QStringLiteral("GetState"));
            if (withExtents)
                calls << send(ref, QStringLiteral("org.a11y.atspi.Component"), QStringLiteral("GetExtents"),
                              {uint(0) /* screen coordinates */});
            if (below)
                calls << send(ref, accessible, QStringLiteral("GetChildren"));
        }
        QVector<Control> out;
        out.reserve(refs.size());
        if (below)
            below->resize(refs.size());
        for (int i = 0; i < refs.size(); ++i) {
            const auto answer = [&](int k) { return replyOf(calls[i * perObject + k]); };
            Control c;
            c.ref = refs.at(i);
            c.name = variantOf(answer(0)).toString();
            c.description = variantOf(answer(1)).toString();
            const QDBusMessage role = answer(2);
            if (!role.arguments().isEmpty())
                c.role = role.arguments().first().toString();
            const QDBusMessage state = answer(3);
            if (!state.arguments().isEmpty()) {
                const QDBusArgument arg = state.arguments().first().value<QDBusArgument>();
                QList<uint> words;
                arg >> words;
                for (int w = 0; w < words.size() && w < 2; ++w)
                    c.states |= quint64(words.at(w)) << (32 * w);
            }
            if (withExtents)
                c.extents = extentsIn(answer(4));
            if (below)
                (*below)[i] = refsIn(answer(perObject - 1));
            out << c;
        }
        return out;
    }

    QVector<AccessibleRef> children(const AccessibleRef& ref) const
    {
        return refsIn(call(ref, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetChildren")));
    }

    // The objects a GetChildren answer names.
    static QVector<AccessibleRef> refsIn(const QDBusMessage& r)
    {
        QVector<AccessibleRef> out;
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

    // The place on the screen a GetExtents answer gives.
    static QRect extentsIn(const QDBusMessage& box)
    {
        if (box.arguments().isEmpty())
            return {};
        const QDBusArgument arg = box.arguments().first().value<QDBusArgument>();
        int x = 0, y = 0, w = 0, h = 0;
        arg.beginStructure();
        arg >> x >> y >> w >> h;
        arg.endStructure();
        return QRect(x, y, w, h);
    }

    static QVariant variantOf(const QDBusMessage& r)
    {
        return r.arguments().isEmpty() ? QVariant() : r.arguments().first().value<QDBusVariant>().variant();
    }

    // The program answers from its event loop: slow under a sanitizer on
    // a busy machine, never this slow unless it hangs.
    static constexpr int kAnswerMs = 60000;

    QDBusPendingCall send(const AccessibleRef& ref, const QString& interface, const QString& method,
                          const QVariantList& args = {}) const
    {
        QDBusMessage m = QDBusMessage::createMethodCall(ref.service, ref.path, interface, method);
        m.setArguments(args);
        return m_bus.asyncCall(m, kAnswerMs);
    }

    static QDBusMessage replyOf(QDBusPendingCall& pending)
    {
        pending.waitForFinished();
        const QDBusMessage r = pending.reply();
        return r.type() == QDBusMessage::ReplyMessage ? r : QDBusMessage();
    }

    QDBusMessage call(const AccessibleRef& ref, const QString& interface, const QString& method,
                      const QVariantList& args = {}) const
    {
        QDBusMessage m = QDBusMessage::createMethodCall(ref.service, ref.path, interface, method);
        m.setArguments(args);
        const QDBusMessage r = m_bus.call(m, QDBus::Block, kAnswerMs);
        return r.type() == QDBusMessage::ReplyMessage ? r : QDBusMessage();
    }

    QDBusConnection m_bus;
};

} // namespace DesktopTest
