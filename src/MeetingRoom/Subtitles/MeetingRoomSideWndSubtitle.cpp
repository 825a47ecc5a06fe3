#include "MeetingRoom/Subtitles/MeetingRoomSideWndSubtitle.h"

#include "GlobalSubtitleData.h"
#include "QGlobalData.h"

#include <QDebug>
#include <QGuiApplication>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

// ---- the painting thread ------------------------------------------------------

bool SubtitleRequestSlot::put(const SubtitleHistoryRequest& request)
{
    QMutexLocker lock(&m_mutex);
    const bool bWasEmpty = !m_pending.has_value();
    m_pending = request;
    return bWasEmpty;
}

std::optional<SubtitleHistoryRequest> SubtitleRequestSlot::take()
{
    QMutexLocker lock(&m_mutex);
    std::optional<SubtitleHistoryRequest> out;
    out.swap(m_pending);
    return out;
}

ThreadPaintSubtitle::ThreadPaintSubtitle(MeetingRoomSideWndSubtitle* page) : m_pPage(page) {}

void ThreadPaintSubtitle::requestPaint(const SubtitleHistoryRequest& request)
{
    // A rendering queued but not started takes this request instead.
    if (!m_slot.put(request))
        return;
    // This object lives in its own thread: the call runs there, in order.
    QMetaObject::invokeMethod(this, [this] { AsyncPaint(); }, Qt::QueuedConnection);
}

void ThreadPaintSubtitle::AsyncPaint()
{
    const std::optional<SubtitleHistoryRequest> pending = m_slot.take();
    if (!pending)
        return;
    const SubtitleHistoryRequest& request = *pending;
    const std::map<QString, tagSubtitleV2Item> items = CGlobalSubtitleData::CopyMapSubtitleItems();
    const std::vector<QString> ids = CGlobalSubtitleData::CopySubtitleIDVector();
    m_layout.update(request, ids, items);
    const SubtitleHistoryRendering result = SubtitleHistoryPainter::render(m_layout, request);
    // Queued to the page: a page deleted meanwhile takes the call with it.
    // The height goes even without a picture (a page without width).
    MeetingRoomSideWndSubtitle* page = m_pPage;
    QMetaObject::invokeMethod(page, [page, result] { page->installRendering(result); }, Qt::QueuedConnection);
}

// ---- the page -------------------------------------------------------------------

MeetingRoomSideWndSubtitle::MeetingRoomSideWndSubtitle(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_pThread = new ThreadPaintSubtitle(this);
    m_pThread->moveToThread(m_pThread);
    m_pThread->start(QThread::InheritPriority);
    connect(&QGlobalData::Instance(), &QGlobalDataSignals::sigSubtitleHadUpdate, this, [this] {
        // Hidden (the side window closed or the AI tab shown): no rendering.
        if (isVisible())
            requestRendering();
    });
}

MeetingRoomSideWndSubtitle::~MeetingRoomSideWndSubtitle()
{
    qInfo() << "~MeetingRoomSideWndSubtitle";
    m_pThread->quit();
    m_pThread->wait();
    delete m_pThread;
    m_pieces.reset();
}

QRect MeetingRoomSideWndSubtitle::shownPart() const
{
    // In the side window's scroll area only a part of the page is in view.
    const QRect shown = visibleRegion().boundingRect();
    return shown.isEmpty() ? rect() : shown;
}

void MeetingRoomSideWndSubtitle::requestRendering()
{
    const QRect shown = shownPart();
    SubtitleHistoryRequest request;
    request.iWidth = width();
    request.iHeight = height();
    request.dDevicePixelRatio = qApp ? qApp->devicePixelRatio() : 1.0;
    request.bHasScrollBar = m_bHasScrollBar;
    request.iSrcLanguageType = CGlobalSubtitleData::iSrcLanguageType;
    request.bOpenDulLanguage = CGlobalSubtitleData::bOpenDulLanguage;
    // The part in view and half a view above and below it; at the end of
    // the page the band follows the history's end, which the side window
    // keeps in view as lines come.
    const int iView = std::max(1, shown.height());
    request.iBandHeight = iView * kBandViews;
    request.iBandTop = shown.top() - iView / 2;
    request.bFollowEnd = shown.bottom() >= height() - 1;
    m_rcRequested = shown;
    m_pThread->requestPaint(request);
}

bool MeetingRoomSideWndSubtitle::renderingCovers(const QRect& shown) const
{
    if (!m_pieces || m_pieces->isEmpty())
        return false;
    const QImage& band = m_pieces->first();
    const int iTop = std::max(shown.top(), 0);
    const int iBottom = std::min(shown.bottom() + 1, m_iTotalHeight);
    if (iBottom <= iTop)
        return true;   // only the page's own background is in view
    const int iBandBottom = m_iRenderedTop + int(band.height() / band.devicePixelRatio());
    return iTop >= m_iRenderedTop && iBottom <= iBandBottom && int(band.width() / band.devicePixelRatio()) == width();
}

void MeetingRoomSideWndSubtitle::installRendering(const SubtitleHistoryRendering& rendering)
{
    m_iTotalHeight = rendering.iTotalHeight;
    emit sigUpdateSubtitleHeight(rendering.iTotalHeight);
    if (rendering.pieces.isEmpty())
        return;
    // The rendering it replaces is let go here.
    m_pieces = Pieces::create(rendering.pieces);
    m_iRenderedTop = rendering.iBandTop;
    m_rcRequested = QRect();
    update();
}

void MeetingRoomSideWndSubtitle::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    requestRendering();
}

void MeetingRoomSideWndSubtitle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // Below the history the page shows its own background, rounded at the
    // bottom right like the side window.
    const int w = width();
    const int h = height();
    QPainterPath background;
    background.moveTo(0, 0);
    background.lineTo(w - 1, 0);
    background.lineTo(w - 1, h - 9);
    background.quadTo(w - 1, h - 1, w - 9, h - 1);
    background.lineTo(0, h - 1);
    background.closeSubpath();
    painter.fillPath(background, QColor(QStringLiteral("#383C44")));
    const Pieces pieces = m_pieces;
    if (pieces && !pieces->isEmpty()) {
        const int iRatio = std::max(1, int(devicePixelRatio()));
        int y = m_iRenderedTop;
        for (const QImage& piece : *pieces) {
            painter.drawImage(QPoint(0, y), piece);
            y += piece.height() / iRatio;
        }
    }
    // Scrolled beyond the band painted: the part now in view is asked for,
    // once until it comes.
    const QRect shown = shownPart();
    if (!renderingCovers(shown) && m_rcRequested != shown && isVisible())
        requestRendering();
}
