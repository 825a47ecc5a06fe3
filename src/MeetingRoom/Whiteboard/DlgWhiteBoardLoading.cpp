/*
 * Shows a turning picture: a timer advances the angle and asks for a repaint, and the paint draws
 * the picture rotated about the widget's centre. Showing the widget does not start the timer but
 * hiding stops it, so startRun() is needed again after a hide.
 */
#include "MeetingRoom/Whiteboard/DlgWhiteBoardLoading.h"
#include "Component/WindowKind.h"

#include "QGlobalFunc.h"

#include <QDebug>
#include <QPainter>
#include <QTimer>

namespace {
constexpr int kWBLoadingSize = 48;
constexpr int kWBLoadingTickMs = 40;
// The picture turns in steps of 15 degrees, one each tick.
constexpr int kWBLoadingStep = 15;
} // namespace

// Shared by all instances, so a new spinner goes on from the last angle.
int DlgWhiteBoardLoading::s_iAngle = 0;

DlgWhiteBoardLoading::DlgWhiteBoardLoading(QWidget* parent) : QWidget(parent), m_pTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("DlgWhiteBoardLoading"));
    // Inside the first-generation board a part of it, else a notice of its own.
    if (parent) {
        setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        setAttribute(Qt::WA_TranslucentBackground);
    } else {
        WindowKind::setUp(this, WindowKind::Kind::Notice, tr("正在加载白板"), Qt::WindowStaysOnTopHint);
    }
    setGeometry(0, 0, kWBLoadingSize, kWBLoadingSize);
    m_pTimer->setInterval(kWBLoadingTickMs);
    connect(m_pTimer, &QTimer::timeout, this, [this] {
        // Wraps from 345 to 0; 24 ticks of 40 ms make a turn in about a second.
        s_iAngle = (s_iAngle + kWBLoadingStep) % 360;
        update();
    });
}

DlgWhiteBoardLoading::~DlgWhiteBoardLoading() { m_pTimer->stop(); }

void DlgWhiteBoardLoading::startRun() { m_pTimer->start(); }
void DlgWhiteBoardLoading::stopRun() { m_pTimer->stop(); }
bool DlgWhiteBoardLoading::isRunning() const { return m_pTimer->isActive(); }

void DlgWhiteBoardLoading::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Source mode replaces the pixels, alpha included; drawn over them, a fully transparent fill
    // would change nothing.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), QColor(QStringLiteral("#00FFFFFF")));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Rendered once, at the size and pixel ratio of that paint, then reused.
    if (m_imgSpinner.isNull()) {
        QGlobalFunc::GetSvgImage(QStringLiteral(":/Image/WhiteBoard/wb_loading.svg"), width(), height(), m_imgSpinner,
                                 false, devicePixelRatioF());
    }
    // rotate() turns about the origin, so the origin is moved to the centre and back.
    p.translate(width() / 2, height() / 2);
    p.rotate(s_iAngle);
    p.translate(-width() / 2, -height() / 2);
    p.drawImage(rect(), m_imgSpinner);
}

void DlgWhiteBoardLoading::hideEvent(QHideEvent* event)
{
    qInfo() << "[APP]DlgWhiteBoardLoading::hideEvent";
    stopRun();
    QWidget::hideEvent(event);
}
