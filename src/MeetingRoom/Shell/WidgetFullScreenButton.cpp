/*
 * Draws a translucent caption button and reports presses on it. The owner keeps the state:
 * setFullScreen stores it and refreshes caption and icon without emitting, while a press emits
 * sigFullScreen without changing anything, so the button looks the same until the owner calls
 * setFullScreen.
 */
#include "MeetingRoom/Shell/WidgetFullScreenButton.h"

#include "HubFont.h"
#include "MeetingRoom/Shell/MeetingRoomResources.h"
#include "QGlobalFunc.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>

namespace {
namespace fsb {
constexpr int kWidth = 98;
constexpr int kHeight = 32;
constexpr int kIconLeft = 12;
constexpr int kIconSize = 12;
constexpr int kTextLeft = 20;
constexpr int kTextRightGap = 12;
constexpr int kFontPixels = 14;

// Shared by every button, rendered by the first one.
QImage& enterImage()
{
    static QImage s_img;
    return s_img;
}
QImage& exitImage()
{
    static QImage s_img;
    return s_img;
}

QFont captionFont()
{
    QFont font;
    SetDefaultFontFamily(font);
    font.setPixelSize(kFontPixels);
    return font;
}
} // namespace fsb
} // namespace

WidgetFullScreenButton::WidgetFullScreenButton(QWidget* parent) : QWidget(parent)
{
    MeetingRoomResources::init();
    setObjectName(QStringLiteral("widgetFullScreenButton"));
    // Tested by content and not by a flag: if rendering left the image null, the next button made
    // tries again. The 48 pixels are four times the 12 drawn, which leaves detail for scaled
    // screens.
    if (fsb::enterImage().isNull())
        QGlobalFunc::GetSvgImage(QStringLiteral(":/Image/VideoSvg/fullscreen_enter.svg"), 48, 48, fsb::enterImage());
    if (fsb::exitImage().isNull())
        QGlobalFunc::GetSvgImage(QStringLiteral(":/Image/VideoSvg/fullscreen_exit.svg"), 48, 48, fsb::exitImage());
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    setGeometry(0, 0, fsb::kWidth, fsb::kHeight);
    // Painted: a screen reader reads the caption so.
    setAccessibleName(text());
}

void WidgetFullScreenButton::setFullScreen(bool bFullScreen)
{
    m_bFullScreen = bFullScreen;
    setAccessibleName(text());
    update();
}

QString WidgetFullScreenButton::text() const { return m_bFullScreen ? tr("退出全屏") : tr("进入全屏"); }

// At a width of 98 this is 98 - 20 - 12 = 66 pixels from x = 20. It begins inside the icon, which
// ends at 24, but four 14-pixel characters need about 56 and are right-aligned, so they start near
// 30.
QRect WidgetFullScreenButton::textRect() const
{
    return QRect(fsb::kTextLeft, 0, width() - fsb::kTextLeft - fsb::kTextRightGap, height());
}

void WidgetFullScreenButton::mousePressEvent(QMouseEvent* event)
{
    // The base handler ignores the event, so accept has to come after it.
    QWidget::mousePressEvent(event);
    // The press is the button's: passed on, the room would take it for a
    // click on the video and hide its title bar again.
    event->accept();
    qDebug() << "[APP]WidgetFullScreenButton::mousePressEvent";
    // Carries the state shown at the press, not the one asked for.
    emit sigFullScreen(m_bFullScreen);
}

void WidgetFullScreenButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The first two hex digits are alpha: 80 is 128 of 255, CC is 204.
    painter.setBrush(QColor(QGlobalFunc::m_bIsNewSkin ? QStringLiteral("#801C1D20") : QStringLiteral("#CC1C1D20")));
    painter.drawRoundedRect(rect(), 4, 4);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(fsb::kIconLeft, (height() - fsb::kIconSize) / 2, fsb::kIconSize, fsb::kIconSize),
                      m_bFullScreen ? fsb::exitImage() : fsb::enterImage());
    painter.setPen(QColor(QStringLiteral("#FFFFFF")));
    painter.setFont(fsb::captionFont());
    painter.drawText(textRect(), Qt::AlignRight | Qt::AlignVCenter, text());
}
