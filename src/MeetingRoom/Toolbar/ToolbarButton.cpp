/*
 * Paints a toolbar button from stored state: the setters and the hover events change the fields
 * and ask for a repaint, and paintEvent turns them into background, icon, caption and arrow. While
 * the pointer is over a button with an arrow, a timer polls its position to choose which of the
 * two zones is lit. A press is tested against the arrow's zone first and reaches QToolButton only
 * outside it.
 */
#include "MeetingRoom/Toolbar/ToolbarButton.h"

#include "Common/GenerateResources.h"
#include "Common/SkinImages.h"
#include "QGlobalFunc.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kIconSize = 28;
// Painting and the press test share these fixed widths, so a button with an arrow needs 60 + 14 =
// 74 pixels to show all of it.
constexpr int kMainZone = 60;
constexpr int kArrowZone = 14;
constexpr int kArrowImage = 13;
constexpr int kTextTop = 36;
constexpr int kHoverTickMs = 100;
constexpr double kNormalAlpha = 0.8;
} // namespace

ToolbarButton::ToolbarButton(QWidget* parent) : QToolButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    const QString prefix = ImagePath();
    // The arrow pictures are loaded once, from the image path valid at construction;
    // SetButtonParam replaces only the icon.
    QGlobalFunc::GetSvgImage(prefix + QLatin1String(SkinImages::kToolButtonArrow), 20, 20, m_imgArrowDown);
    QGlobalFunc::GetSvgImage(prefix + QLatin1String(SkinImages::kToolButtonArrowUp), 20, 20, m_imgArrowUp);
    connect(&m_timerHover, &QTimer::timeout, this, &ToolbarButton::updateMouseMove);
}

QColor ToolbarButton::hoverColor()
{
    return QColor(QGlobalFunc::m_bIsNewSkin ? QStringLiteral("#0C000000") : QStringLiteral("#19FFFFFF"));
}

void ToolbarButton::SetButtonParam(const QString& qstrIconPath, const QString& qstrText, bool bExitStyle)
{
    m_qstrText = qstrText;
    // Painted, not a QToolButton's text: a screen reader reads the caption so.
    setAccessibleName(qstrText);
    m_qstrIconPath = qstrIconPath;
    m_bExitStyle = bExitStyle;
    QGlobalFunc::GetSvgImage(qstrIconPath, kIconSize, kIconSize, m_imgHover);
    // The copy is faded, so the hovered picture keeps its full opacity. A picture that failed to
    // load stays null, and paintEvent then draws the caption alone.
    m_imgNormal = m_imgHover;
    if (!m_imgNormal.isNull())
        QGlobalFunc::ChangeImgApha(m_imgNormal, kNormalAlpha);
    update();
}

void ToolbarButton::SetButtonText(const QString& qstrText)
{
    m_qstrText = qstrText;
    setAccessibleName(qstrText);
    update();
}

void ToolbarButton::SetHasBtnArrow(bool bHas)
{
    m_bHasArrow = bHas;
    update();
}

void ToolbarButton::resetArrowState()
{
    m_bArrowUp = false;
    update();
}

// Like resetArrowState, this emits no signal, so the owner can set the arrow without being called
// back.
void ToolbarButton::setArrowUp(bool bUp)
{
    m_bArrowUp = bUp;
    update();
}

// The exit style wins over skin and hover. Hovering changes the caption's colour only in the dark
// skin.
QColor ToolbarButton::textColor() const
{
    if (m_bExitStyle)
        return QColor(GenerateResources::GetFontColorExit());
    if (QGlobalFunc::m_bIsNewSkin)
        return QColor(GenerateResources::GetFontColorLight());
    return QColor(m_bHovered ? QStringLiteral("#FFFFFF") : QStringLiteral("#AFB1B3"));
}

void ToolbarButton::updateMouseMove()
{
    // Runs every tick while the pointer is over the button: nothing to log.
    const QPoint pt = mapFromGlobal(QCursor::pos());
    if (m_bHasArrow) {
        // Only x matters, and m_rcArrow comes from the last paint: x 70 is over the arrow, x 30
        // over the main zone.
        m_bOverArrow = m_rcArrow.left() < pt.x();
        update();
    }
}

void ToolbarButton::enterEvent(QEvent* event)
{
    m_bHovered = true;
    m_bkColor = hoverColor();
    update();
    // The stop matters when the arrow was removed during a hover, because leaveEvent stops the
    // timer only for a button that has one.
    if (m_bHasArrow)
        m_timerHover.start(kHoverTickMs);
    else
        m_timerHover.stop();
    QToolButton::enterEvent(event);
}

void ToolbarButton::leaveEvent(QEvent* event)
{
    m_bHovered = false;
    // m_bOverArrow keeps its last value, but with a transparent brush neither zone shows.
    m_bkColor = Qt::transparent;
    update();
    if (m_bHasArrow)
        m_timerHover.stop();
    QToolButton::leaveEvent(event);
}

QRect ToolbarButton::arrowZone() const
{
    // Right of the main zone, also before the first paint.
    return m_bHasArrow ? QRect(kMainZone, 0, kArrowZone, height()) : QRect();
}

void ToolbarButton::mousePressEvent(QMouseEvent* event)
{
    if (arrowZone().contains(event->pos())) {
        // The state flips before the signal, so receivers get the new one. QToolButton never sees
        // this press and so emits no click for it.
        m_bArrowUp = !m_bArrowUp;
        emit sigBtnArrowClicked(m_bArrowUp);
        event->accept();
        return;
    }
    QToolButton::mousePressEvent(event);
}

void ToolbarButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    m_rcArrow = QRect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_bkColor);
    const int w = width();
    const int h = height();
    const QImage& icon = m_bHovered ? m_imgHover : m_imgNormal;
    const QColor text = textColor();
    if (!m_bHasArrow) {
        painter.drawRoundedRect(QRect(0, 0, w, h), 4, 4);
        if (!icon.isNull())
            painter.drawImage(QRect((w - kIconSize) / 2, 5, kIconSize, kIconSize), icon);
        painter.setPen(text);
        painter.drawText(QRect(0, kTextTop, w, h - kTextTop), Qt::AlignHCenter | Qt::AlignTop, m_qstrText);
        return;
    }
    if (!m_bOverArrow)
        painter.drawRoundedRect(QRect(0, 0, kMainZone, h), 4, 4);
    // The fixed 16 centres the icon in the main zone: (60 - 28) / 2.
    if (!icon.isNull())
        painter.drawImage(QRect(16, 5, kIconSize, kIconSize), icon);
    painter.setPen(text);
    painter.drawText(QRect(0, kTextTop, kMainZone, h - kTextTop), Qt::AlignHCenter | Qt::AlignTop, m_qstrText);
    m_rcArrow = QRect(kMainZone, 0, kArrowZone, h);
    if (m_bOverArrow) {
        // The caption left its colour in the pen, which would outline the lit zone.
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(m_rcArrow, 4, 4);
    }
    const QImage& arrow = m_bArrowUp ? m_imgArrowUp : m_imgArrowDown;
    if (!arrow.isNull())
        painter.drawImage(QRect(kMainZone, (h - kArrowImage) / 2, kArrowImage, kArrowImage), arrow);
}
