#include "MeetingRoom/ShareDesktopScreenFrame.h"

#include <QPainter>

ShareDesktopScreenFrame::ShareDesktopScreenFrame(QWidget* parent) : QWidget(parent)
{
    // Clicks go through to what is shared: the window takes no input (an
    // empty input shape on X11). A window manager would put a frame window of
    // its own around it that takes them all the same, so it bypasses it.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput |
                   Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
}

void ShareDesktopScreenFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(QColor(QStringLiteral("#00C261")), 4));
    painter.drawRect(rect().adjusted(2, 2, -2, -2));
}
