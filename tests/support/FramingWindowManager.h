#pragma once
// A window manager that frames a window as openbox does, run by the test
// itself on an X server of its own, so that an order of events some window
// managers make now and then happens every time: a configure request of a
// window not yet taken in is passed on as asked (a real ConfigureNotify
// follows); on its map request the window is reparented into a frame made
// at 0,0; only once the program has read what came before does the frame go
// where the window asked, mapped, with no synthetic ConfigureNotify (the
// window lies where it asked). Configure requests of the framed window are
// then answered as ICCCM has it: nothing moves, a synthetic ConfigureNotify
// tells the window where it is.

#include "TestWaits.h"
#include "X11Session.h"

#include <QAbstractNativeEventFilter>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QRect>
#include <QSet>
#include <QTest>
#include <QtGlobal>

#include <qpa/qplatformnativeinterface.h>
#include <qpa/qwindowsysteminterface.h>
#include <xcb/xcb.h>

#include <functional>

#include <poll.h>

#include <cstdlib>
#include <cstring>

namespace X11Test {

class FramingWindowManager {
public:
    FramingWindowManager()
    {
        m_c = xcb_connect(qgetenv("DISPLAY").constData(), nullptr);
        if (xcb_connection_has_error(m_c))
            return;
        m_root = m_probe.root();
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        m_ok = !reply(xcb_request_check(m_c, xcb_change_window_attributes_checked(m_c, m_root, XCB_CW_EVENT_MASK, &mask)));
    }
    ~FramingWindowManager() { xcb_disconnect(m_c); }
    FramingWindowManager(const FramingWindowManager&) = delete;
    FramingWindowManager& operator=(const FramingWindowManager&) = delete;

    // It holds the display's redirection: no other window manager does.
    bool ok() const { return m_ok; }

    // Handles the program's requests until window's map request:
    // configure requests passed on, the window then framed at 0,0. False
    // when no map request came within a hang's time.
    bool frameAtOrigin(xcb_window_t window)
    {
        QDeadlineTimer deadline(TestWaits::kHangMs);
        while (!deadline.hasExpired()) {
            const Reply<xcb_generic_event_t> event(next(deadline), &std::free);
            if (!event)
                continue;
            switch (event->response_type & 0x7f) {
            case XCB_CONFIGURE_REQUEST:
                passOn(*reinterpret_cast<xcb_configure_request_event_t*>(event.get()));
                break;
            case XCB_MAP_REQUEST: {
                const xcb_window_t asked = reinterpret_cast<xcb_map_request_event_t*>(event.get())->window;
                if (asked != window) {
                    xcb_map_window(m_c, asked);
                    break;
                }
                m_frame = xcb_generate_id(m_c);
                // Configure requests of the framed window come to the manager.
                const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
                xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_frame, m_root, 0, 0, 1, 1, 0,
                                  XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
                xcb_change_save_set(m_c, XCB_SET_MODE_INSERT, window);
                xcb_reparent_window(m_c, window, m_frame, 0, 0);
                return sync();
            }
            default:
                break;
            }
        }
        return false;
    }

    // The frame where the window asked to be, both mapped.
    bool placeFrame(xcb_window_t window, const QRect& asked)
    {
        m_place = asked;
        const uint32_t values[] = {uint32_t(asked.x()), uint32_t(asked.y()), uint32_t(asked.width()),
                                   uint32_t(asked.height())};
        xcb_configure_window(m_c, m_frame,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH
                                 | XCB_CONFIG_WINDOW_HEIGHT,
                             values);
        xcb_map_window(m_c, window);
        xcb_map_window(m_c, m_frame);
        return sync();
    }

    // Shows the program's window by show and takes it in as described
    // above, the frame put at place once the program has read the
    // reparenting. True once the program has read the map and handed what it
    // read to its windows.
    bool takeIn(xcb_window_t window, const QRect& place, const std::function<void()>& show)
    {
        Handled handled;
        handled.window = window;
        qApp->installNativeEventFilter(&handled);
        show();
        xcb_flush(static_cast<xcb_connection_t*>(
            QGuiApplication::platformNativeInterface()->nativeResourceForIntegration("connection")));
        const bool done = frameAtOrigin(window)
            && QTest::qWaitFor([&] { return handled.types.contains(XCB_REPARENT_NOTIFY); }, TestWaits::kHangMs)
            && placeFrame(window, place)
            && QTest::qWaitFor([&] { return handled.types.contains(XCB_MAP_NOTIFY); }, TestWaits::kHangMs);
        qApp->removeNativeEventFilter(&handled);
        QWindowSystemInterface::flushWindowSystemEvents();
        return done;
    }

    // Answers the framed window's configure requests until known holds;
    // false when it did not within a hang's time.
    bool answerUntil(xcb_window_t window, const std::function<bool()>& known)
    {
        return QTest::qWaitFor(
            [&] {
                answerConfigureRequests(window, 50);
                return known();
            },
            TestWaits::kHangMs);
    }

    // Answers the framed window's configure requests for up to ms, as a
    // manager that keeps it where it is: a synthetic ConfigureNotify with
    // its place on the screen. How many it answered.
    int answerConfigureRequests(xcb_window_t window, int ms)
    {
        int answered = 0;
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            const Reply<xcb_generic_event_t> event(next(deadline), &std::free);
            if (!event || (event->response_type & 0x7f) != XCB_CONFIGURE_REQUEST)
                continue;
            if (reinterpret_cast<xcb_configure_request_event_t*>(event.get())->window != window)
                continue;
            tell(window, m_place);
            ++answered;
        }
        return answered;
    }

    // Tells the framed window it lies at the frame's first corner (a
    // synthetic ConfigureNotify), as a manager's answer does that was given
    // while the frame still stood there and is read after the window shows.
    // True once the program has read it and handed it to its windows.
    bool tellFirstCorner(xcb_window_t window)
    {
        Handled handled;
        handled.window = window;
        qApp->installNativeEventFilter(&handled);
        tell(window, QRect(QPoint(0, 0), m_place.size()));
        const bool read =
            QTest::qWaitFor([&] { return handled.types.contains(XCB_CONFIGURE_NOTIFY); }, TestWaits::kHangMs);
        qApp->removeNativeEventFilter(&handled);
        QWindowSystemInterface::flushWindowSystemEvents();
        return read;
    }

private:
    // The events of one window the program has handled.
    struct Handled : QAbstractNativeEventFilter {
        xcb_window_t window = XCB_WINDOW_NONE;
        QSet<int> types;
        bool nativeEventFilter(const QByteArray&, void* message, long*) override
        {
            const auto* event = static_cast<const xcb_generic_event_t*>(message);
            const int type = event->response_type & 0x7f;
            // They name their window where ReparentNotify does.
            if ((type == XCB_REPARENT_NOTIFY || type == XCB_MAP_NOTIFY || type == XCB_CONFIGURE_NOTIFY)
                && reinterpret_cast<const xcb_map_notify_event_t*>(event)->window == window)
                types.insert(type);
            return false;
        }
    };

    xcb_generic_event_t* next(const QDeadlineTimer& deadline)
    {
        if (xcb_generic_event_t* event = xcb_poll_for_event(m_c))
            return event;
        pollfd fd{xcb_get_file_descriptor(m_c), POLLIN, 0};
        ::poll(&fd, 1, int(qBound<qint64>(0, deadline.remainingTime(), 100)));
        return xcb_poll_for_event(m_c);
    }

    // A synthetic ConfigureNotify naming place as the window's.
    void tell(xcb_window_t window, const QRect& place)
    {
        xcb_configure_notify_event_t notify;
        std::memset(&notify, 0, sizeof notify);
        notify.response_type = XCB_CONFIGURE_NOTIFY;
        notify.event = window;
        notify.window = window;
        notify.x = int16_t(place.x());
        notify.y = int16_t(place.y());
        notify.width = uint16_t(place.width());
        notify.height = uint16_t(place.height());
        xcb_send_event(m_c, 0, window, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&notify));
        sync();
    }

    // What a window not taken in asked for, done as asked.
    void passOn(const xcb_configure_request_event_t& request)
    {
        uint32_t values[7];
        int n = 0;
        const uint16_t mask = request.value_mask;
        if (mask & XCB_CONFIG_WINDOW_X)
            values[n++] = uint32_t(request.x);
        if (mask & XCB_CONFIG_WINDOW_Y)
            values[n++] = uint32_t(request.y);
        if (mask & XCB_CONFIG_WINDOW_WIDTH)
            values[n++] = request.width;
        if (mask & XCB_CONFIG_WINDOW_HEIGHT)
            values[n++] = request.height;
        if (mask & XCB_CONFIG_WINDOW_BORDER_WIDTH)
            values[n++] = request.border_width;
        if (mask & XCB_CONFIG_WINDOW_SIBLING)
            values[n++] = request.sibling;
        if (mask & XCB_CONFIG_WINDOW_STACK_MODE)
            values[n++] = request.stack_mode;
        xcb_configure_window(m_c, request.window, mask, values);
    }

    bool sync() const { return reply(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)) != nullptr; }

    Probe m_probe;
    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_window_t m_frame = XCB_WINDOW_NONE;
    QRect m_place;
    bool m_ok = false;
};

} // namespace X11Test
