/*
 * Shows a picture that turns 15 degrees at each paint, while a chain of 200 ms single shots asks
 * for the paints. showEvent starts the chain, and hideEvent clears the flag that keeps it going.
 */
#include "Component/LoadingWgt.h"

#include "Component/ComponentResources.h"

#include <QPainter>
#include <QTimer>

LoadingWgt::LoadingWgt(QWidget* parent) : QWidget(parent)
{
    initComponentResources();
    m_img.load(QStringLiteral(":/Image/login/loginLoading_1x.png"));
    setFixedSize(m_img.size());
    hide();
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
}

// A shot still pending when the widget hides arrives here, finds the flag false and arms no other.
void LoadingWgt::timerUpdateLoading()
{
    if (m_bShowing)
        QTimer::singleShot(200, this, &LoadingWgt::timerUpdateLoading);
    update();
}

void LoadingWgt::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_bShowing = true;
    QTimer::singleShot(200, this, &LoadingWgt::timerUpdateLoading);
}

void LoadingWgt::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_bShowing = false;
}

// The step is taken here, so a repaint from elsewhere turns the picture too; the first paint shows
// it at 15 degrees, not 0.
void LoadingWgt::paintEvent(QPaintEvent*)
{
    // 24 steps a turn: 345 is followed by 0.
    m_iAngle = (m_iAngle >= 345) ? 0 : m_iAngle + 15;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal cx = width() / 2;
    const qreal cy = height() / 2;
    painter.translate(cx, cy);
    painter.rotate(m_iAngle);
    painter.translate(-cx, -cy);
    if (!m_img.isNull())
        painter.drawImage(QRect((width() - 16) / 2, (height() - 16) / 2, 16, 16), m_img);
}
