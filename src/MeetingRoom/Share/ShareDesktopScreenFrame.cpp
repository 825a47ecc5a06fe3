#include "MeetingRoom/Share/ShareDesktopScreenFrame.h"

#include "QGlobalData.h"
#include "QGlobalDataSignals.h"
#include "SaveCaptureExclusion.h"

#include "PlatformOperateMac.h"

#include <QDebug>
#include <QPainter>
#include <QRegion>
#include <QTimerEvent>

namespace {
constexpr int kFollowMs = 200;
constexpr int kThickness = 4;
constexpr int kArm = 120;
const char kFrameColor[] = "#5998FF";
} // namespace

ShareDesktopScreenFrame::ShareDesktopScreenFrame(QWidget* parent) : QWidget(parent)
{
    // Clicks go through to what is shared: the window takes no input (an
    // empty input shape on X11). A window manager would put a frame window of
    // its own around it that takes them all the same, so it bypasses it.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput |
                   Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Out of a whiteboard picture while it is saved.
    SaveCaptureExclusion::follow(this);
    hide();
}

QRegion ShareDesktopScreenFrame::bracketRegion(const QSize& size)
{
    const int w = size.width();
    const int h = size.height();
    // A gap of negative length is no rectangle: a small frame keeps its whole edge.
    QRegion region(QRect(0, 0, w, h));
    region = region.xored(QRegion(QRect(kThickness, kThickness, w - 2 * kThickness, h - 2 * kThickness)));
    region = region.xored(QRegion(QRect(kArm, 0, w - 2 * kArm, kThickness)));
    region = region.xored(QRegion(QRect(w - kThickness, kArm, kThickness, h - 2 * kArm)));
    region = region.xored(QRegion(QRect(kArm, h - kThickness, w - 2 * kArm, kThickness)));
    region = region.xored(QRegion(QRect(0, kArm, kThickness, h - 2 * kArm)));
    return region;
}

void ShareDesktopScreenFrame::SetShareWindow(unsigned long long hShareWindow)
{
    qInfo() << "[APP]ShareDesktopScreenFrame::SetShareWindow, hwnd:" << hShareWindow;
    m_hShareWindow = hShareWindow;
    m_bWindowGone = false;
    if (!hShareWindow) {
        stopFollowing();
        return;
    }
    if (m_iTimerCheckID == 0) {
        m_iTimerCheckID = startTimer(kFollowMs, Qt::CoarseTimer);
        qInfo() << "[APP]ShareDesktopScreenFrame::SetShareWindow, m_iTimerCheckID:" << m_iTimerCheckID;
    }
}

void ShareDesktopScreenFrame::stopFollowing()
{
    if (m_iTimerCheckID != 0) {
        killTimer(m_iTimerCheckID);
        m_iTimerCheckID = 0;
    }
}

void ShareDesktopScreenFrame::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_iTimerCheckID || m_iTimerCheckID == 0) {
        QWidget::timerEvent(event);
        return;
    }
    if (!m_hShareWindow) {
        qInfo() << "m_hShareWindow == nullptr";
        stopFollowing();
        return;
    }
    QRect rc;
    PlatformOperateMac::Get()->GetMacWindowRect(m_hShareWindow, rc);
    if (rc.isNull() != m_bWindowGone) {
        m_bWindowGone = rc.isNull();
        if (m_bWindowGone)
            qWarning() << "[APP]ShareDesktopScreenFrame: the shared window" << m_hShareWindow << "has no rectangle";
    }
    if (pos() == rc.topLeft() && size() == rc.size())
        return;
    move(rc.topLeft());
    setFixedSize(rc.size());
}

void ShareDesktopScreenFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only the brackets are window: without a compositor the inside of a
    // translucent window would be painted black over what is shared.
    if (m_bBorder)
        setMask(bracketRegion(size()));
}

void ShareDesktopScreenFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(QLatin1String(kFrameColor)));
}
