#pragma once
// Dragging a frameless window by its body: a left press remembers where the
// mouse held the window; moving with the left button held moves the window
// along. Windows call it from their mouse events.

#include <QMouseEvent>
#include <QPoint>
#include <QWidget>

class BodyDrag {
public:
    void press(const QWidget* window, const QMouseEvent* event)
    {
        m_bPressed = event->button() == Qt::LeftButton;
        m_offset = event->globalPos() - window->pos();
    }
    // True when the window was moved; newPos is its new place.
    bool move(QWidget* window, const QMouseEvent* event, QPoint* newPos = nullptr)
    {
        if (!m_bPressed || event->buttons() != Qt::LeftButton)
            return false;
        const QPoint to = event->globalPos() - m_offset;
        window->move(to);
        if (newPos)
            *newPos = to;
        return true;
    }
    void release() { m_bPressed = false; }

private:
    bool m_bPressed = false;
    QPoint m_offset;
};
