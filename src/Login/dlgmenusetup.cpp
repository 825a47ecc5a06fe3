#include "Login/dlgmenusetup.h"

#include "QGlobalDataSignals.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
const int kWidth = 116;
const int kHeight = 44;
} // namespace

DlgMenuSetup::DlgMenuSetup(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgMenuSetup"));
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // Every request builds a new menu; a closed one must not pile up.
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);
    setFixedSize(kWidth, kHeight);
}

QRect DlgMenuSetup::itemRect() const
{
    return QRect(4, 4, kWidth - 8, kHeight - 8);
}

void DlgMenuSetup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    painter.fillPath(frame, QColor(QStringLiteral("#FFFFFF")));
    painter.setPen(QColor(QStringLiteral("#E0E0E0")));
    painter.drawPath(frame);
    if (m_bHover)
        painter.fillRect(itemRect(), QColor(QStringLiteral("#F2F3F5")));
    painter.setPen(QColor(QStringLiteral("#2B2F37")));
    painter.drawText(itemRect(), Qt::AlignCenter, QStringLiteral("网络检测"));
}

void DlgMenuSetup::mousePressEvent(QMouseEvent* event)
{
    const bool bOnItem = itemRect().contains(event->pos());
    QWidget* pParent = parentWidget();
    close();
    if (bOnItem)
        emit QGlobalDataSignals::Instance().sigNetCheck(pParent, QCursor::pos());
}

void DlgMenuSetup::mouseMoveEvent(QMouseEvent* event)
{
    const bool bHover = itemRect().contains(event->pos());
    if (bHover != m_bHover) {
        m_bHover = bHover;
        update();
    }
    QDialog::mouseMoveEvent(event);
}
