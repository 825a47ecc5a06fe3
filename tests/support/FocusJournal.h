#pragma once
// What the X server and the window manager did with the program's focus
// and windows, as the program received it: focus changes of its windows,
// their maps, unmaps and frames, their WM_STATE and _NET_WM_STATE, the
// window manager's focus offers and its active window. A test
// that finds the focus where it should not be prints the last of it; the
// order of these events is what names the request that handed the focus on.
//
// One a process, made on the xcb platform; link the test with X11::xcb.

#include "X11Session.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <QWindow>

#include <deque>

class FocusJournal : public QAbstractNativeEventFilter {
public:
    // The journal of this process, kept from its first call on.
    static FocusJournal& instance()
    {
        static FocusJournal journal;
        return journal;
    }

    // The last entries, oldest first, written to the test's log a line
    // each: a failure's own message is cut short.
    void print(int count = 60) const
    {
        qInfo("the focus lately:");
        const int from = qMax(0, int(m_lines.size()) - count);
        for (int i = from; i < int(m_lines.size()); ++i)
            qInfo().noquote() << m_lines[size_t(i)];
    }

    bool nativeEventFilter(const QByteArray& type, void* message, long*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        switch (e->response_type & 0x7f) {
        case XCB_FOCUS_IN:
        case XCB_FOCUS_OUT: {
            const auto* f = reinterpret_cast<const xcb_focus_in_event_t*>(e);
            // Focus moving among a window's own children says nothing.
            if (f->detail == XCB_NOTIFY_DETAIL_INFERIOR || f->detail == XCB_NOTIFY_DETAIL_POINTER)
                break;
            static const char* const modes[] = {"normal", "grab", "ungrab", "while grabbed"};
            add(QStringLiteral("%1 %2 (%3, detail %4)")
                    .arg(QLatin1String((e->response_type & 0x7f) == XCB_FOCUS_IN ? "focus in" : "focus out"),
                         named(f->event), QLatin1String(f->mode < 4 ? modes[f->mode] : "?"))
                    .arg(f->detail));
            break;
        }
        case XCB_MAP_NOTIFY:
            add(QStringLiteral("mapped %1").arg(named(reinterpret_cast<const xcb_map_notify_event_t*>(e)->window)));
            break;
        case XCB_UNMAP_NOTIFY: {
            const auto* u = reinterpret_cast<const xcb_unmap_notify_event_t*>(e);
            add(QStringLiteral("unmapped %1%2").arg(named(u->window), QLatin1String(e->response_type & 0x80 ? " (sent)" : "")));
            break;
        }
        case XCB_REPARENT_NOTIFY: {
            const auto* r = reinterpret_cast<const xcb_reparent_notify_event_t*>(e);
            if (r->event == r->window)
                add(QStringLiteral("%1 moved into %2").arg(named(r->window),
                                                           r->parent == m_probe.root() ? QStringLiteral("the root")
                                                                                       : named(r->parent)));
            break;
        }
        case XCB_CLIENT_MESSAGE: {
            const auto* c = reinterpret_cast<const xcb_client_message_event_t*>(e);
            if (c->type == m_protocols && c->data.data32[0] == m_takeFocus)
                add(QStringLiteral("the window manager offers the focus to %1 (time %2)")
                        .arg(named(c->window))
                        .arg(c->data.data32[1]));
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
            if ((p->atom == m_wmState || p->atom == m_netWmState) && p->window != m_probe.root()) {
                // The value as it is by now, which may be later than the change.
                const bool netWmState = p->atom == m_netWmState;
                add(QStringLiteral("%1 of %2 %3")
                        .arg(QLatin1String(netWmState ? "_NET_WM_STATE" : "WM_STATE"), named(p->window),
                             p->state == XCB_PROPERTY_DELETE ? QStringLiteral("deleted")
                                 : netWmState ? QStringLiteral("set: ") + m_probe.states(p->window).join(QLatin1Char(' '))
                                              : QStringLiteral("set")));
            } else if (p->atom == m_active && p->window == m_probe.root()) {
                const QVector<uint32_t> active = m_probe.values(m_probe.root(), "_NET_ACTIVE_WINDOW");
                add(QStringLiteral("the window manager's active window: %1")
                        .arg(named(active.isEmpty() ? xcb_window_t(XCB_WINDOW_NONE) : active.first())));
            }
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    FocusJournal()
        : m_protocols(m_probe.atom("WM_PROTOCOLS")), m_takeFocus(m_probe.atom("WM_TAKE_FOCUS")),
          m_active(m_probe.atom("_NET_ACTIVE_WINDOW")), m_wmState(m_probe.atom("WM_STATE")),
          m_netWmState(m_probe.atom("_NET_WM_STATE"))
    {
        m_clock.start();
        qApp->installNativeEventFilter(this);
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, [this](QWindow* w) {
            add(QStringLiteral("Qt's focus window: %1").arg(w ? named(xcb_window_t(w->winId())) : QStringLiteral("none")));
        });
    }
    ~FocusJournal() override
    {
        if (qApp)
            qApp->removeNativeEventFilter(this);
    }

    void add(const QString& what)
    {
        m_lines.push_back(QStringLiteral("%1 ms: %2").arg(m_clock.elapsed(), 6).arg(what));
        if (m_lines.size() > 400)
            m_lines.pop_front();
    }

    static QString named(xcb_window_t w)
    {
        if (w == XCB_WINDOW_NONE)
            return QStringLiteral("none");
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->internalWinId() && xcb_window_t(top->internalWinId()) == w)
                return QStringLiteral("%1 %2 \"%3\"")
                    .arg(QString::number(w, 16), QString::fromLatin1(top->metaObject()->className()),
                         top->windowTitle());
        return QString::number(w, 16);
    }

    X11Test::Probe m_probe;
    const xcb_atom_t m_protocols;
    const xcb_atom_t m_takeFocus;
    const xcb_atom_t m_active;
    const xcb_atom_t m_wmState;
    const xcb_atom_t m_netWmState;
    std::deque<QString> m_lines;
    QElapsedTimer m_clock;
};
