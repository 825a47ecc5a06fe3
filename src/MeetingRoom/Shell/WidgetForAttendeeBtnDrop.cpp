/*
 * Paints the whole button itself: one of two icons, rendered once in the constructor, over a plain
 * background. The enter and leave events only flip m_bHover and ask for a repaint; paintEvent
 * picks the icon from it.
 */
#include "MeetingRoom/Shell/WidgetForAttendeeBtnDrop.h"

#include "Common/GenerateResources.h"
#include "Common/SkinImages.h"
#include "MeetingRoom/Shell/MeetingRoomResources.h"
#include "QGlobalFunc.h"

#include <QPainter>

namespace {
constexpr int kDropIcon = 16;
} // namespace

WidgetForAttendeeBtnDrop::WidgetForAttendeeBtnDrop(QWidget* parent) : QPushButton(parent)
{
    MeetingRoomResources::init();
    setFlat(true);
    setMouseTracking(true);
    QGlobalFunc::GetSvgImage(ImagePath() + QLatin1String(SkinImages::kBtnmenuAttendeeNormal), kDropIcon,
                             kDropIcon, m_imgNormal);
    QGlobalFunc::GetSvgImage(ImagePath() + QLatin1String(SkinImages::kBtnmenuAttendeeOn), kDropIcon, kDropIcon,
                             m_imgHover);
}

QRect WidgetForAttendeeBtnDrop::iconRect() const
{
    // A 28 x 28 button gives (28 - 16) / 2 = 6 on both axes.
    return QRect((width() - kDropIcon) / 2, (height() - kDropIcon) / 2, kDropIcon, kDropIcon);
}

void WidgetForAttendeeBtnDrop::enterEvent(QEvent* event)
{
    m_bHover = true;
    update();
    QPushButton::enterEvent(event);
}

void WidgetForAttendeeBtnDrop::leaveEvent(QEvent* event)
{
    m_bHover = false;
    update();
    QPushButton::leaveEvent(event);
}

// The base class is not called, so a text or icon set on the button would not appear.
void WidgetForAttendeeBtnDrop::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), QColor(GenerateResources::GetPopDlgBkColor()));
    painter.drawImage(iconRect(), m_bHover ? m_imgHover : m_imgNormal);
}
