/*
 * Sets or clears a window's mask as the compositing manager stops or starts. follow runs once in
 * the constructor for the current state and then on each runningChanged signal; m_bCut records
 * which state is applied.
 */
#include "Component/RoundedCorners.h"

#include "Component/CompositingManager.h"
#include "Component/WindowKind.h"

#include <QEvent>
#include <QWidget>

RoundedCorners::RoundedCorners(QWidget* window, int radius) : QObject(window), m_window(window), m_radius(radius)
{
    window->installEventFilter(this);
    CompositingManager* compositor = CompositingManager::instance();
    connect(compositor, &CompositingManager::runningChanged, this, &RoundedCorners::follow);
    follow(compositor->isRunning());
}

void RoundedCorners::follow(bool bCompositing)
{
    if (!m_window || bCompositing == !m_bCut)
        return;
    if (bCompositing) {
        m_window->clearMask();
        m_bCut = false;
    } else {
        m_bCut = true;
        cut();
    }
}

void RoundedCorners::cut() { m_window->setMask(WindowKind::cornerMask(m_window->size(), m_radius)); }

bool RoundedCorners::eventFilter(QObject* watched, QEvent* event)
{
    // A mask keeps the size it was made for, so a cut window needs a new one after resizing.
    if (watched == m_window && m_bCut && event->type() == QEvent::Resize)
        cut();
    return false;
}
