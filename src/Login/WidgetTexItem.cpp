/*
 * Paints the consent sentence as four pieces side by side and turns presses on the two link pieces
 * into signals. paintEvent measures the pieces and stores the link cells, which the mouse handlers
 * then test, so the clickable areas follow the font and height last painted.
 */
#include "Login/WidgetTexItem.h"

#include "HubFont.h"

#include <QDebug>
#include <QFont>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace {
const QColor kPlainColor(0x54, 0x56, 0x5A);
const QColor kLinkColor(0x39, 0x94, 0xFF);
}

WidgetTexItem::WidgetTexItem(QWidget* parent)
    : QWidget(parent)
{
    // Without tracking, move events come only while a button is held and the cursor would not
    // change on hover.
    setMouseTracking(true);
}

void WidgetTexItem::paintEvent(QPaintEvent*)
{
    QFont font;
    SetDefaultFontFamily(font);
    font.setPixelSize(14);

    const QString qstrLead = QStringLiteral("我已阅读并同意");
    const QString qstrService = QStringLiteral(" 服务协议 ");
    const QString qstrAnd = QStringLiteral("和");
    const QString qstrPrivacy = QStringLiteral(" 隐私政策");

    const QFontMetrics fm(font);
    const int w1 = fm.boundingRect(qstrLead).width();
    const int w2 = fm.boundingRect(qstrService).width();
    const int w3 = fm.boundingRect(qstrAnd).width();
    const int w4 = fm.boundingRect(qstrPrivacy).width();
    const int h = height();

    const QRect rcLead(0, 0, w1, h);
    // The 3 px of slack shift what follows: with widths 98, 66 and 14 the service cell spans 98 to
    // 166, the joining word starts at 167 and the privacy cell at 181.
    m_rcServiceText = QRect(w1, 0, w2 + 3, h);
    const QRect rcAnd(w1 + w2 + 3, 0, w3, h);
    m_rcPrivacyText = QRect(w1 + w2 + w3 + 3, 0, w4, h);

    QPainter painter(this);
    painter.setFont(font);
    const int iFlags = Qt::AlignLeft | Qt::AlignVCenter;
    painter.setPen(kPlainColor);
    painter.drawText(rcLead, iFlags, qstrLead);
    painter.setPen(kLinkColor);
    painter.drawText(m_rcServiceText, iFlags, qstrService);
    painter.setPen(kPlainColor);
    painter.drawText(rcAnd, iFlags, qstrAnd);
    painter.setPen(kLinkColor);
    painter.drawText(m_rcPrivacyText, iFlags, qstrPrivacy);
}

void WidgetTexItem::mousePressEvent(QMouseEvent* event)
{
    const QPoint pt = event->pos();
    if (m_rcPrivacyText.contains(pt)) {
        qDebug() << "[APP]m_rcPrivacyText click";
        emit sigClickPrivacy();
    } else if (m_rcServiceText.contains(pt)) {
        qDebug() << "[APP]m_rcServiceText click";
        emit sigClickService();
    }
    // The base class ignores the press, so it travels on to the parent widget.
    QWidget::mousePressEvent(event);
}

void WidgetTexItem::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pt = event->pos();
    const bool bOnLink = m_rcPrivacyText.contains(pt) || m_rcServiceText.contains(pt);
    setCursor(bOnLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}
