#include "Component/SeeThroughWindow.h"

#include "Component/CompositingManager.h"
#include "Component/PointerGrab.h"

#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QTimer>
#include <QVector>
#include <QWidget>
#include <QWindow>

namespace {

// The pixels of image with any alpha at all, as rows of runs.
QRegion paintedPixels(const QImage& image)
{
    QVector<QRect> runs;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int x = 0;
        while (x < image.width()) {
            while (x < image.width() && qAlpha(line[x]) == 0)
                ++x;
            const int start = x;
            while (x < image.width() && qAlpha(line[x]) != 0)
                ++x;
            if (x > start)
                runs << QRect(start, y, x - start, 1);
        }
    }
    QRegion region;
    region.setRects(runs.constData(), runs.size());
    return region;
}

// A shape that X clips to nothing: Qt takes an empty one for no shape at all.
const QRegion kNothing(-1, -1, 1, 1);

} // namespace

SeeThroughWindow::SeeThroughWindow(QWidget* window)
    : QObject(window), m_window(window), m_pGrab(std::make_unique<PointerGrab>(window))
{
    window->installEventFilter(this);
    CompositingManager* compositor = CompositingManager::instance();
    connect(compositor, &CompositingManager::runningChanged, this,
            [this](bool bRunning) { setFollowsPaint(!bRunning); });
    setFollowsPaint(!compositor->isRunning());
}

SeeThroughWindow::~SeeThroughWindow()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

void SeeThroughWindow::setLeftOut(const QRegion& region)
{
    m_leftOut = region;
    apply();
}

void SeeThroughWindow::setTakesInput(bool bTakes)
{
    m_bTakesInput = bTakes;
    m_pGrab->setWanted(bTakes && m_bFollowsPaint);
}

void SeeThroughWindow::setFollowsPaint(bool bFollows)
{
    if (bFollows == m_bFollowsPaint)
        return;
    m_bFollowsPaint = bFollows;
    if (bFollows) {
        // The widget's own mask would hold back every repaint outside it.
        m_window->clearMask();
        m_shapeSet = QRegion();
        readAfterPaint(m_window->rect());
    } else {
        apply();
    }
    m_pGrab->setWanted(m_bTakesInput && bFollows);
}

void SeeThroughWindow::apply()
{
    if (!m_window)
        return;
    if (!m_bFollowsPaint) {
        m_window->setMask(QRegion(m_window->rect()) - m_leftOut);
        return;
    }
    QWindow* handle = m_window->windowHandle();
    if (!handle)
        return;
    QRegion shape = m_painted - m_leftOut;
    if (shape.isEmpty())
        shape = kNothing;
    // Set on the native window alone: the widget paints on as if unshaped.
    if (shape == m_shapeSet && handle->mask() == shape)
        return;
    m_shapeSet = shape;
    handle->setMask(shape);
}

void SeeThroughWindow::readAfterPaint(const QRegion& region)
{
    m_pending += region;
    // Read once the window's children have painted too.
    if (!m_bReadQueued) {
        m_bReadQueued = true;
        QTimer::singleShot(0, this, &SeeThroughWindow::readPainted);
    }
}

void SeeThroughWindow::readPainted()
{
    m_bReadQueued = false;
    if (!m_window || !m_bFollowsPaint)
        return;
    const QRect area = m_pending.boundingRect() & m_window->rect();
    m_pending = QRegion();
    if (!area.isEmpty()) {
        QImage pixels(area.size(), QImage::Format_ARGB32_Premultiplied);
        pixels.fill(Qt::transparent);
        // Rendered anew, its paint events are not news.
        m_bReading = true;
        m_window->render(&pixels, QPoint(), QRegion(area), QWidget::DrawChildren);
        m_bReading = false;
        m_painted = (m_painted - area) + paintedPixels(pixels).translated(area.topLeft());
    }
    apply();
}

bool SeeThroughWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window || !m_bFollowsPaint)
        return false;
    switch (event->type()) {
    case QEvent::Paint:
        if (!m_bReading)
            readAfterPaint(static_cast<QPaintEvent*>(event)->region());
        break;
    case QEvent::Show:
        // Sent before the native window is mapped: mapped shaped already.
        m_shapeSet = QRegion();
        apply();
        break;
    case QEvent::Resize:
        readAfterPaint(m_window->rect());
        break;
    default:
        break;
    }
    return false;
}
