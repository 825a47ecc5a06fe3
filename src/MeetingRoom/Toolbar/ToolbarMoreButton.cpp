/*
 * Paints one pop-up row from a stored icon, text and background colour. Enter and leave events
 * switch the colour between lit and plain, and each showing starts plain again; every change asks
 * for a repaint.
 */
#include "MeetingRoom/Toolbar/ToolbarMoreButton.h"

#include "Common/GenerateResources.h"
#include "HubFont.h"
#include "QGlobalFunc.h"

#include <QEvent>
#include <QPainter>

namespace {
constexpr int kIconRender = 40;
constexpr int kIconLeft = 16;
constexpr int kIconSize = 20;
constexpr int kTextLeft = 44;
constexpr int kFontPt = 14;
} // namespace

ToolbarMoreButton::ToolbarMoreButton(QWidget* parent)
    : QPushButton(parent), m_bkColor(GenerateResources::GetPopDlgBkColor())
{
    // The button filters its own events, so eventFilter sees enter and leave before QPushButton's
    // handlers do.
    installEventFilter(this);
}

QColor ToolbarMoreButton::hoverColor()
{
    return QColor(QGlobalFunc::m_bIsNewSkin ? QStringLiteral("#0C000000") : QStringLiteral("#19FFFFFF"));
}

void ToolbarMoreButton::SetButtonParam(const QString& qstrIconPath, const QString& qstrText)
{
    m_qstrText = qstrText;
    // Painted, not the push button's text: a screen reader reads the caption so.
    setAccessibleName(qstrText);
    m_qstrIconPath = qstrIconPath;
    // Rendered at 40 pixels and drawn into 20, so the picture is scaled down when painted.
    QGlobalFunc::GetSvgImage(qstrIconPath, kIconRender, kIconRender, m_imgIcon);
    update();
}

bool ToolbarMoreButton::eventFilter(QObject* watched, QEvent* event)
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
    // The hover events are not consumed here; the base class decides, so QPushButton still handles
    // them.
    return QPushButton::eventFilter(watched, event);
}

void ToolbarMoreButton::showEvent(QShowEvent* event)
{
    // A row hovered when the pop-up closed does not come back lit.
    m_bkColor = QColor(GenerateResources::GetPopDlgBkColor());
    update();
    QPushButton::showEvent(event);
}

void ToolbarMoreButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int w = width();
    const int h = height();
    painter.fillRect(rect(), m_bkColor);
    // In a row 36 high the icon starts at y (36 - 20) / 2 = 8. It ends at x 36, which leaves 8
    // pixels before the text at 44.
    if (!m_imgIcon.isNull())
        painter.drawImage(QRect(kIconLeft, (h - kIconSize) / 2, kIconSize, kIconSize), m_imgIcon, m_imgIcon.rect());
    painter.setFont(MakeDefaultFont(kFontPt));
    painter.setPen(QColor(GenerateResources::GetFontColor(false)));
    painter.drawText(QRect(kTextLeft, 0, w - 30, h - 2), Qt::AlignLeft | Qt::AlignVCenter, m_qstrText);
}
