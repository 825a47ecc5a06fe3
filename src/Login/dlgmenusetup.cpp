/*
 * Paints and runs a one-row pop-up menu without any child widgets. itemRect is the single source
 * of the row's place: painting, hover tracking and the press test all use it, so they agree. A
 * press hides the menu first and then, if it hit the row, emits the network check request; hiding
 * also schedules the object's deletion.
 */
#include "Login/dlgmenusetup.h"

#include "Component/WindowKind.h"
#include "Login/LoginPageParts.h"
#include "QGlobalDataSignals.h"
#include "QGlobalFunc.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

namespace {
const QString kNetCheck = QStringLiteral("网络检测");
} // namespace

DlgMenuSetup::DlgMenuSetup(QWidget* parent) : QWidget(parent)
{
    LoginPageParts::initResources();
    setObjectName(QStringLiteral("DlgMenuSetup"));
    resize(400, 300);
    WindowKind::setUp(this, WindowKind::Kind::Popup, QStringLiteral("选择环境"));
    // Without tracking, move events would arrive only while a button is held, and hover would not
    // follow the pointer.
    setMouseTracking(true);
    // One row of 32 plus 8 makes a height of 40, which leaves 4 pixels above and below the row
    // that itemRect puts at y = 4.
    setGeometry(0, 0, 100, m_iItemCount * kItemHeight + 8);

    Item item;
    item.text = kNetCheck;
    item.iconPath = QStringLiteral(":/Image/login/ico_network.svg");
    QGlobalFunc::GetSvgImage(item.iconPath, 32, 32, item.icon, false, 1.0);
    m_items.insert(item.text, item);
}

QRect DlgMenuSetup::itemRect() const
{
    return QRect(0, 4, 100, kItemHeight);
}

bool DlgMenuSetup::isItemHovered() const
{
    return m_items.value(kNetCheck).hover;
}

void DlgMenuSetup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QFont font = painter.font();
    font.setFamily(QStringLiteral("PingFangSC-Regular"));
    painter.setFont(font);
    // The window is opaque: the margins above and below the row are painted
    // too, or its native ground shows there.
    painter.fillRect(rect(), Qt::white);
    for (Item& item : m_items) {
        item.rect = itemRect();
        painter.fillRect(item.rect, QColor(item.hover ? QStringLiteral("#22FFFFFF") : QStringLiteral("#FFFFFFFF")));
        painter.drawImage(QRect(12, 13, 16, 16), item.icon);
        painter.setPen(QColor(QStringLiteral("#5A5F6A")));
        painter.drawText(QRect(32, 4, 80, kItemHeight), Qt::AlignLeft | Qt::AlignVCenter, item.text);
    }
}

void DlgMenuSetup::mouseMoveEvent(QMouseEvent* event)
{
    for (Item& item : m_items) {
        const bool bHover = itemRect().contains(event->pos());
        // Repaints only when the pointer crosses the row's edge, not on each move.
        if (bHover != item.hover) {
            item.hover = bHover;
            update(itemRect());
        }
    }
    QWidget::mouseMoveEvent(event);
}

void DlgMenuSetup::mousePressEvent(QMouseEvent* event)
{
    const bool bOnItem = itemRect().contains(event->pos());
    QWidget* pParent = parentWidget();
    // Hiding calls deleteLater through hideEvent. The deletion waits for the event loop, so the
    // emit below still runs on a live object; a direct delete there would break it.
    hide();
    if (bOnItem)
        emit QGlobalDataSignals::Instance().sigNetCheck(pParent, QCursor::pos());
}

void DlgMenuSetup::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Every request builds a new menu: a hidden one must not pile up.
    deleteLater();
}
