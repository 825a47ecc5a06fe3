#include "Component/PointerGrab.h"

#include "Component/X11Connection.h"

#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QRect>
#include <QTimer>
#include <QVector>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <memory>

namespace {

// A window of the pop-up type: Qt takes the pointer for it while it shows.
bool isPopUp(QObject* o)
{
    auto* w = qobject_cast<QWidget*>(o);
    return w && w->isWindow() && w->windowType() == Qt::Popup;
}

// The grabs wanted, the one wanted last at the end.
QVector<PointerGrab*>& wantedGrabs()
{
    static QVector<PointerGrab*> s_grabs;
    return s_grabs;
}

// Buttons 4 to 7 turn the wheel: no press at a place.
bool isWheel(uint8_t button) { return button >= 4 && button <= 7; }

} // namespace

PointerGrab::PointerGrab(QWidget* window, QObject* parent) : QObject(parent), m_window(window) {}

PointerGrab::~PointerGrab()
{
    setWanted(false);
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

void PointerGrab::setCatchesPressesOutside(bool bCatches)
{
    if (bCatches == m_bCatches)
        return;
    m_bCatches = bCatches;
    if (bCatches)
        qApp->installNativeEventFilter(this);
    else
        qApp->removeNativeEventFilter(this);
}

void PointerGrab::setWanted(bool bWanted)
{
    if (bWanted == m_bWanted)
        return;
    m_bWanted = bWanted;
    wantedGrabs().removeAll(this);
    if (bWanted) {
        wantedGrabs().append(this);
        // The window's showings and exposures, and the pop-ups anywhere in
        // the program, which take the pointer and give it up.
        qApp->installEventFilter(this);
        take();
    } else {
        qApp->removeEventFilter(this);
        release();
        passOn();
    }
}

PointerGrab* PointerGrab::current()
{
    const QVector<PointerGrab*>& grabs = wantedGrabs();
    for (auto it = grabs.crbegin(); it != grabs.crend(); ++it)
        if ((*it)->m_window && (*it)->m_window->isVisible())
            return *it;
    return nullptr;
}

void PointerGrab::passOn()
{
    PointerGrab* grab = current();
    if (grab && !grab->m_bHeld)
        grab->take();
}

void PointerGrab::take()
{
    xcb_connection_t* c = X11Connection::connection();
    if (current() != this || !c || !m_window->internalWinId())
        return;
    // A pop-up shown holds the pointer for itself; the grab is taken once it has closed.
    if (QApplication::activePopupWidget())
        return;
    // Not yet viewable: taken at its exposure.
    const QWindow* handle = m_window->windowHandle();
    if (!handle || !handle->isExposed())
        return;
    const uint16_t mask = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION
        | XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW;
    const std::unique_ptr<xcb_grab_pointer_reply_t, decltype(&std::free)> reply(
        xcb_grab_pointer_reply(c,
                               xcb_grab_pointer(c, 1, xcb_window_t(m_window->internalWinId()), mask,
                                                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_WINDOW_NONE,
                                                XCB_CURSOR_NONE, XCB_CURRENT_TIME),
                               nullptr),
        &std::free);
    // Another program holds the pointer: taken at the next exposure.
    m_bHeld = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    if (!m_bHeld) {
        qInfo() << "[APP]pointer grab not taken, status:" << (reply ? int(reply->status) : -1);
        return;
    }
    // A release still to come from before went elsewhere, the grab given up.
    m_caughtButtons = 0;
    // The program's one grab is this one now.
    for (PointerGrab* other : qAsConst(wantedGrabs()))
        if (other != this)
            other->m_bHeld = false;
}

void PointerGrab::release()
{
    xcb_connection_t* c = X11Connection::connection();
    // A pop-up's own grab replaced ours: given up, it would close the pop-up's.
    if (!m_bHeld || !c || QApplication::activePopupWidget()) {
        m_bHeld = false;
        return;
    }
    m_bHeld = false;
    xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    xcb_flush(c);
}

bool PointerGrab::isOn(uint32_t window) const
{
    return m_window && m_window->internalWinId() && xcb_window_t(m_window->internalWinId()) == window;
}

bool PointerGrab::nativeEventFilter(const QByteArray& eventType, void* message, long*)
{
    if (!m_bCatches || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const uint8_t type = event->response_type & 0x7f;
    if (type != XCB_BUTTON_PRESS && type != XCB_BUTTON_RELEASE)
        return false;
    // Press and release share their layout.
    const auto* button = reinterpret_cast<const xcb_button_press_event_t*>(event);
    if (isWheel(button->detail) || button->detail >= 32)
        return false;
    const uint32_t bit = 1u << button->detail;
    if (type == XCB_BUTTON_RELEASE) {
        // The caught press's release, come while the grab still held.
        const bool bCaught = (m_caughtButtons & bit) && isOn(button->event);
        m_caughtButtons &= ~bit;
        return bCaught;
    }
    // A press of the button seen: the release of one caught before went elsewhere.
    m_caughtButtons &= ~bit;
    if (!m_bWanted || !isOn(button->event))
        return false;
    // Outside the window: brought there by the grab from another program's window.
    const QPoint local = (QPointF(button->event_x, button->event_y) / m_window->devicePixelRatioF()).toPoint();
    if (m_window->rect().contains(local))
        return false;
    m_caughtButtons |= bit;
    // Told last: what is told may close the window and delete this grab.
    emit pressedOutside(m_window->mapToGlobal(local), button->time);
    return true;
}

bool PointerGrab::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (watched == m_window)
            QTimer::singleShot(0, this, &PointerGrab::take);
        else if (isPopUp(watched))
            m_bHeld = false;
        break;
    case QEvent::Hide:
        // An unmapped window loses its grab with it; the one wanted before
        // takes the pointer again.
        if (watched == m_window) {
            m_bHeld = false;
            QTimer::singleShot(0, this, &PointerGrab::passOn);
        } else if (isPopUp(watched)) {
            QTimer::singleShot(0, this, &PointerGrab::take);
        }
        break;
    case QEvent::Expose:
        // Also a native window made anew (new flags, a new parent).
        if (m_window && watched == m_window->windowHandle() && m_window->windowHandle()->isExposed() && !m_bHeld)
            take();
        break;
    case QEvent::WinIdChange:
        if (watched == m_window)
            m_bHeld = false;
        break;
    default:
        break;
    }
    return false;
}
