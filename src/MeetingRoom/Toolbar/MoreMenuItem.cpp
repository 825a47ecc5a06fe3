/*
 * Draws one menu row by hand: a ground colour, an optional icon and a line of text. SetButtonParam
 * stores what to draw, the event filter swaps the ground when the pointer enters or leaves, and
 * both ask for a repaint, which paintEvent carries out from the stored members. The text colour is
 * looked up at paint time, while the ground stays as last stored until the pointer next crosses
 * the row's edge.
 */
#include "MeetingRoom/Toolbar/MoreMenuItem.h"

#include "Common/GenerateResources.h"
#include "QGlobalFunc.h"

#include <QEvent>
#include <QPainter>

namespace {
namespace moremenuitem {
constexpr int kIconRenderWidth = 80;
constexpr int kIconRenderHeight = 40;
constexpr int kIconLeft = 16;
constexpr int kIconSize = 20;
constexpr int kTextLeft = 44;
constexpr int kFontPixels = 14;
} // namespace moremenuitem
} // namespace

MoreMenuItem::MoreMenuItem(QWidget* parent)
    : QToolButton(parent), m_bkColor(GenerateResources::GetPopDlgBkColor())
{
    // The row filters its own events; without this eventFilter would not see its enter and leave.
    installEventFilter(this);
}

QColor MoreMenuItem::hoverColor()
{
    // Eight digits start with the alpha: 0C is 12 of 255, a faint black, and 19 is 25 of 255, a
    // faint white.
    return QColor(QGlobalFunc::m_bIsNewSkin ? QStringLiteral("#0C000000") : QStringLiteral("#19FFFFFF"));
}

QColor MoreMenuItem::textColor() const
{
    return QColor(m_bExitStyle ? GenerateResources::GetFontColorExit() : GenerateResources::GetFontColor(false));
}

void MoreMenuItem::SetButtonParam(const QString& qstrIconPath, const QString& qstrText, bool bExitStyle)
{
    m_bExitStyle = bExitStyle;
    // Dropped first, so that an empty path leaves no icon from an earlier call; paintEvent skips a
    // null image.
    m_imgIcon = QImage();
    if (!qstrIconPath.isEmpty())
        QGlobalFunc::GetSvgImage(qstrIconPath, moremenuitem::kIconRenderWidth, moremenuitem::kIconRenderHeight,
                                 m_imgIcon);
    setText(qstrText);
}

void MoreMenuItem::setText(const QString& qstrText)
{
    QToolButton::setText(qstrText);
    update();
}

bool MoreMenuItem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this) {
        if (event->type() == QEvent::Enter) {
            m_bkColor = hoverColor();
            update();
        } else if (event->type() == QEvent::Leave) {
            m_bkColor = QColor(GenerateResources::GetPopDlgBkColor());
            update();
        }
    }
    return QToolButton::eventFilter(watched, event);
}

void MoreMenuItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int w = width();
    const int h = height();
    painter.fillRect(rect(), m_bkColor);
    // Centred in height: in a row 35 high the icon starts at (35 - 20) / 2 = 7.
    if (!m_imgIcon.isNull())
        painter.drawImage(QRect(moremenuitem::kIconLeft, (h - moremenuitem::kIconSize) / 2, moremenuitem::kIconSize,
                                moremenuitem::kIconSize),
                          m_imgIcon, m_imgIcon.rect());
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(moremenuitem::kFontPixels);
    painter.setFont(font);
    painter.setPen(textColor());
    painter.drawText(QRect(moremenuitem::kTextLeft, 0, w - 30, h), Qt::AlignLeft | Qt::AlignVCenter, text());
}
