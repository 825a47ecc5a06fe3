#include "Component/CompositingManager.h"

#include "Component/X11Connection.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QDebug>
#include <QPointer>

#include <xcb/xfixes.h>

#include <cstdlib>
#include <memory>

// The selection's owner as the X server reports it: read once, then from
// each XFixes selection event about it (a new owner, the owner's window
// destroyed, the owner's connection closed).
class CompositingManager::X11Watch : public QAbstractNativeEventFilter {
public:
    X11Watch(CompositingManager* manager, xcb_connection_t* c) : m_manager(manager), m_c(c) {}

    // False when the server cannot tell of a change (no XFixes): the
    // owner found now then stands.
    bool start()
    {
        const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(X11Connection::screenNumber());
        m_selection = X11Connection::atom(m_c, name.constData());
        const xcb_window_t root = X11Connection::root();
        if (m_selection == XCB_ATOM_NONE || root == XCB_WINDOW_NONE)
            return false;
        const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(m_c, &xcb_xfixes_id);
        const bool bFollows = xfixes && xfixes->present;
        if (bFollows) {
            m_firstEvent = xfixes->first_event;
            // Every client says which version it speaks before its first request.
            std::free(xcb_xfixes_query_version_reply(m_c, xcb_xfixes_query_version(m_c, XCB_XFIXES_MAJOR_VERSION,
                                                                                    XCB_XFIXES_MINOR_VERSION),
                                                     nullptr));
            xcb_xfixes_select_selection_input(m_c, root, m_selection,
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                                                  | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                                                  | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        }
        // Asked after the events are selected: a change in between is not missed.
        const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
            xcb_get_selection_owner_reply(m_c, xcb_get_selection_owner(m_c, m_selection), nullptr), &std::free);
        m_manager->setRunning(owner && owner->owner != XCB_WINDOW_NONE);
        return bFollows;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, long*) override
    {
        if (eventType != "xcb_generic_event_t" || !m_manager)
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != m_firstEvent + XCB_XFIXES_SELECTION_NOTIFY)
            return false;
        const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
        if (notify->selection != m_selection)
            return false;
        m_manager->setRunning(notify->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER
                              && notify->owner != XCB_WINDOW_NONE);
        // Qt follows the same selection for itself.
        return false;
    }

private:
    QPointer<CompositingManager> m_manager;
    xcb_connection_t* m_c;
    xcb_atom_t m_selection = XCB_ATOM_NONE;
    // The X server's number of XFixes' first event; none below 64.
    uint8_t m_firstEvent = 0;
};

CompositingManager* CompositingManager::instance()
{
    static QPointer<CompositingManager> s_pManager;
    if (!s_pManager && QCoreApplication::instance())
        s_pManager = new CompositingManager(QCoreApplication::instance());
    return s_pManager;
}

CompositingManager::CompositingManager(QObject* parent) : QObject(parent)
{
    xcb_connection_t* c = X11Connection::connection();
    if (!c)
        return;
    auto watch = std::make_unique<X11Watch>(this, c);
    if (!watch->start()) {
        qWarning() << "[APP]compositing manager: the X server reports no change of it (no XFixes)";
        return;
    }
    m_pWatch = std::move(watch);
    QCoreApplication::instance()->installNativeEventFilter(m_pWatch.get());
    qInfo() << "[APP]compositing manager running:" << m_bRunning;
}

CompositingManager::~CompositingManager()
{
    if (QCoreApplication* app = QCoreApplication::instance(); app && m_pWatch)
        app->removeNativeEventFilter(m_pWatch.get());
}

void CompositingManager::setRunning(bool bRunning)
{
    if (bRunning == m_bRunning)
        return;
    m_bRunning = bRunning;
    qInfo() << "[APP]compositing manager running:" << bRunning;
    emit runningChanged(bRunning);
}
