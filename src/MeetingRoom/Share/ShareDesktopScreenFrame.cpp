#include "MeetingRoom/Share/ShareDesktopScreenFrame.h"

#include <QPainter>
#include <QRegion>

namespace {
constexpr int kBorder = 4;

// The part of a frame of that size that is window: its border.
QRegion borderRegion(const QSize& size)
{
    const QRect outer(QPoint(0, 0), size);
    return QRegion(outer).subtracted(QRegion(outer.adjusted(kBorder, kBorder, -kBorder, -kBorder)));
}
} // namespace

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

void ShareDesktopScreenFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only the border is window: without a compositor the inside of a
    // translucent window would be painted black over what is shared.
    setMask(borderRegion(size()));
}

void ShareDesktopScreenFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(QColor(QStringLiteral("#00C261")), kBorder));
    painter.drawRect(rect().adjusted(kBorder / 2, kBorder / 2, -kBorder / 2, -kBorder / 2));
}
