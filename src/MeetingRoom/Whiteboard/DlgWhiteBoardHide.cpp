/*
 * Paints a small button with a normal and a hover picture, and tells a click from a drag by the
 * distance between press and release. Enter and leave events switch the picture at once, while a
 * timer compares the state with the real cursor position as long as the button is shown. A press
 * stores two points: m_ptPress stays fixed for the click test, and the drag anchor follows each
 * accepted move.
 */
#include "MeetingRoom/Whiteboard/DlgWhiteBoardHide.h"

#include "Common/GenerateResources.h"
#include "Component/WindowKind.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"

#include <QCursor>
#include <QDebug>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {
constexpr int kHideBtnSize = 62;
constexpr int kHideBtnIcon = 28;
constexpr int kHideBtnHoverMs = 200;
constexpr int kHideBtnClickSlack = 4;
} // namespace

// Shared by all instances; a press sets it anew before the moves of that drag read it.
QPoint DlgWhiteBoardHide::s_ptDragAnchor;

DlgWhiteBoardHide::DlgWhiteBoardHide(QWidget* parent) : QWidget(parent), m_pHoverTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("DlgWhiteBoardHide"));
    // Shown with the board, clicked, never typed into: the focus stays
    // with the board (a window manager refusing it flags it, IceWM).
    WindowKind::setUp(this, WindowKind::Kind::Panel, QStringLiteral("白板工具栏"),
                      Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    setGeometry(0, 0, kHideBtnSize, kHideBtnSize);
    setMouseTracking(true);
    QGlobalFunc::GetSvgImage(QStringLiteral(":/Image/WhiteBoard/wb_hide_normal.svg"), kHideBtnIcon, kHideBtnIcon,
                             m_imgNormal);
    QGlobalFunc::GetSvgImage(QStringLiteral(":/Image/WhiteBoard/wb_hide_on.svg"), kHideBtnIcon, kHideBtnIcon,
                             m_imgHover);
    if (QGlobalFunc::m_bIsNewSkin)
        QGlobalFunc::ChangeImageColor(m_imgHover, QColor(GenerateResources::GetBtnOkColorHover()));
    m_pHoverTimer->setTimerType(Qt::PreciseTimer);
    m_pHoverTimer->setInterval(kHideBtnHoverMs);
    connect(m_pHoverTimer, &QTimer::timeout, this, &DlgWhiteBoardHide::checkHover);
    hide();
}

void DlgWhiteBoardHide::Set720P(bool)
{
    setGeometry(0, 0, kHideBtnSize, kHideBtnSize);
    update();
}

void DlgWhiteBoardHide::checkHover()
{
    // For a window geometry() is in screen coordinates, as QCursor::pos() is, so the two can be
    // compared directly.
    const bool bHovered = isVisible() && geometry().contains(QCursor::pos());
    if (bHovered == m_bHovered)
        return;
    m_bHovered = bHovered;
    update();
}

void DlgWhiteBoardHide::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#FFFFFF"));
    p.drawRoundedRect(rect(), 4, 4);
    const QRect icon((width() - kHideBtnIcon) / 2, (height() - kHideBtnIcon) / 2, kHideBtnIcon, kHideBtnIcon);
    p.drawImage(icon, m_bHovered ? m_imgHover : m_imgNormal);
}

void DlgWhiteBoardHide::enterEvent(QEvent* event)
{
    QWidget::enterEvent(event);
    qInfo() << "DlgWhiteBoardHide::enterEvent";
    m_bHovered = true;
    update();
}

void DlgWhiteBoardHide::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_bHovered = false;
    update();
}

void DlgWhiteBoardHide::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_pHoverTimer->start();
}

void DlgWhiteBoardHide::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_pHoverTimer->stop();
}

void DlgWhiteBoardHide::mousePressEvent(QMouseEvent* event)
{
    m_ptPress = event->globalPos();
    showNormal();
    WindowKind::raise(this);
    s_ptDragAnchor = event->globalPos();
}

void DlgWhiteBoardHide::mouseMoveEvent(QMouseEvent* event)
{
    // Compares the whole button set: a move with a second button held is ignored, as are the moves
    // that mouse tracking sends with none.
    if (event->buttons() != Qt::LeftButton)
        return;
    const QPoint travel = event->globalPos() - s_ptDragAnchor;
    const QPoint to = pos() + travel;
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no screen the area is empty and contains no point, so the button stays put.
    const QRect area = screen ? screen->availableVirtualGeometry() : QRect();
    // Every corner stays on the primary screen's available area.
    for (const QPoint& corner : {to, to + QPoint(width(), 0), to + QPoint(0, height()), to + QPoint(width(), height())})
        if (!area.contains(corner))
            return;
    move(to);
    // Moved on only after an accepted step. After a refused one the travel keeps adding up from
    // the old anchor, so the button stays aligned with the pointer when it comes back.
    s_ptDragAnchor = event->globalPos();
}

void DlgWhiteBoardHide::mouseReleaseEvent(QMouseEvent* event)
{
    // Only the net distance counts: 4 pixels on both axes is still a click, 5 on either is a drag,
    // and a drag that returns to its start ends as a click.
    const QPoint way = event->globalPos() - m_ptPress;
    if (qAbs(way.x()) > kHideBtnClickSlack || qAbs(way.y()) > kHideBtnClickSlack)
        return;   // a drag
    emit QGlobalData::Instance().sigWBBtnPressHide(false, parentWidget());
}
