/*
 * Draws a picture turned by an angle that a QTimer advances. startTimer decides whether that timer
 * runs; a tick changes the angle and asks for a repaint, and paintEvent only reads it.
 */
#include "Component/LoadingAnimation.h"
#include "ui_LoadingAnimation.h"

#include "Component/ComponentResources.h"

#include <QImage>
#include <QPainter>
#include <QTimer>

LoadingAnimation::LoadingAnimation(QWidget* parent) : QWidget(parent), ui(new Ui::LoadingAnimationClass)
{
    initComponentResources();
    ui->setupUi(this);
    // Set after setupUi, so 40 x 40 replaces a size the form may have given.
    resize(40, 40);
    m_pTimer = new QTimer(this);
    const QImage img(QStringLiteral(":/Image/MeetingRoom/group_discuss_loading.png"));
    if (!img.isNull())
        m_pixLoading = QPixmap::fromImage(img).scaled(40, 40, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The timer turns it; a repaint (an expose, a grab) draws it where it is.
    connect(m_pTimer, &QTimer::timeout, this, [this] {
        // The angle passes through both 360 and 0, one step per tick.
        m_iAngle = (m_iAngle == 360) ? 0 : m_iAngle + 1;
        update();
    });
}

LoadingAnimation::~LoadingAnimation()
{
    delete ui;
}

// Stopping leaves the angle alone, so a later start goes on from there. At 20 ms a full turn takes
// 361 ticks, about 7.2 s.
void LoadingAnimation::startTimer(bool bStart, int iInterval)
{
    if (bStart)
        m_pTimer->start(iInterval);
    else
        m_pTimer->stop();
}

bool LoadingAnimation::isTurning() const
{
    return m_pTimer->isActive();
}

void LoadingAnimation::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (m_pixLoading.isNull())
        return;
    const qreal cx = m_pixLoading.width() / 2;
    const qreal cy = m_pixLoading.height() / 2;
    // Turns about the picture's centre, (20, 20) at its scaled size; without the two moves it
    // would swing round the top left corner.
    painter.translate(cx, cy);
    painter.rotate(m_iAngle);
    painter.translate(-cx, -cy);
    painter.drawPixmap(QRect(0, 0, m_pixLoading.width(), m_pixLoading.height()), m_pixLoading);
}
