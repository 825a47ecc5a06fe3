#include "Component/PointerGrab.h"

#include "Component/X11Connection.h"

#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QTimer>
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

} // namespace

PointerGrab::PointerGrab(QWidget* window, QObject* parent) : QObject(parent), m_window(window) {}

PointerGrab::~PointerGrab() { setWanted(false); }

void PointerGrab::setWanted(bool bWanted)
{
    if (bWanted == m_bWanted)
        return;
    m_bWanted = bWanted;
    if (bWanted) {
        // The window's showings and exposures, and the pop-ups anywhere in
        // the program, which take the pointer and give it up.
        qApp->installEventFilter(this);
        take();
    } else {
        qApp->removeEventFilter(this);
        release();
    }
}

void PointerGrab::take()
{
    xcb_connection_t* c = X11Connection::connection();
    if (!m_bWanted || !c || !m_window || !m_window->isVisible() || !m_window->internalWinId())
        return;
    // A pop-up shown holds the pointer for itself; the grab is taken once it has closed.
    if (QApplication::activePopupWidget())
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
    // Not yet viewable, or another program holds the pointer: taken at the next exposure.
    m_bHeld = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    if (!m_bHeld)
        qInfo() << "[APP]pointer grab not taken, status:" << (reply ? int(reply->status) : -1);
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
        // An unmapped window loses its grab with it.
        if (watched == m_window)
            m_bHeld = false;
        else if (isPopUp(watched))
            QTimer::singleShot(0, this, &PointerGrab::take);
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
