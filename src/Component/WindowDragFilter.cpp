/*
 * Keeps a drag as a flag and the pointer's last global position: a press sets both, each move
 * shifts the window by the difference and emits moved, a release clears the flag.
 */
#include "Component/WindowDragFilter.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

WindowDragFilter* WindowDragFilter::install(QWidget* pWindow, Buttons eButtons, OnPress eOnPress)
{
    auto* filter = new WindowDragFilter(pWindow, eButtons, eOnPress);
    pWindow->installEventFilter(filter);
    return filter;
}

WindowDragFilter::WindowDragFilter(QWidget* pWindow, Buttons eButtons, OnPress eOnPress)
    : QObject(pWindow), m_pWindow(pWindow), m_eButtons(eButtons), m_eOnPress(eOnPress)
{
}

bool WindowDragFilter::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched != m_pWindow)
        return false;
    switch (pEvent->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(pEvent);
        // Done for any button, even one that starts no drag under LeftOnly.
        if (m_eOnPress == OnPress::Raise) {
            m_pWindow->showNormal();
            m_pWindow->raise();
        }
        if (m_eButtons == Buttons::AnyButton || mouse->button() == Qt::LeftButton) {
            m_bDragging = true;
            m_ptLast = mouse->globalPos();
        }
        break;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(pEvent);
        // buttons() is the whole held set: a second button pauses a LeftOnly drag, and m_ptLast
        // stays, so the next step catches up.
        if (!m_bDragging || (m_eButtons == Buttons::LeftOnly && mouse->buttons() != Qt::LeftButton))
            break;
        const QPoint ptNow = mouse->globalPos();
        // Window at (100,50), pointer from (300,200) to (310,195): moved to (110,45). Global
        // positions don't shift with the window.
        m_pWindow->move(m_pWindow->pos() + ptNow - m_ptLast);
        m_ptLast = ptNow;
        emit moved(m_pWindow->pos());
        break;
    }
    case QEvent::MouseButtonRelease:
        if (m_eButtons == Buttons::AnyButton || static_cast<QMouseEvent*>(pEvent)->button() == Qt::LeftButton)
            m_bDragging = false;
        break;
    default:
        break;
    }
    return false;
}
