#include "MeetingRoom/ShareDesktopScreenFrame.h"

#include <QPainter>

ShareDesktopScreenFrame::ShareDesktopScreenFrame(QWidget* parent) : QWidget(parent)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShareDesktopScreenFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(QColor(QStringLiteral("#00C261")), 4));
    painter.drawRect(rect().adjusted(2, 2, -2, -2));
}
