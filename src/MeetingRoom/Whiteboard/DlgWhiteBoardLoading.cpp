#include "MeetingRoom/Whiteboard/DlgWhiteBoardLoading.h"
#include "Component/WindowKind.h"

#include <QDebug>
#include <QPainter>
#include <QTimer>

namespace {
constexpr int kWBLoadingSize = 48;
constexpr int kWBLoadingTickMs = 40;
constexpr int kWBLoadingStep = 12;
} // namespace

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
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF ring = QRectF(rect()).adjusted(6, 6, -6, -6);
    p.setPen(QPen(QColor(89, 152, 255, 60), 4));
    p.drawEllipse(ring);
    p.setPen(QPen(QColor("#5998FF"), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(ring, -s_iAngle * 16, 100 * 16);
}

void DlgWhiteBoardLoading::hideEvent(QHideEvent* event)
{
    qInfo() << "[APP]DlgWhiteBoardLoading::hideEvent";
    stopRun();
    QWidget::hideEvent(event);
}
