#include "MeetingRoom/Subtitles/MeetingRoomSideWndSubtitle.h"

#include "GlobalSubtitleData.h"
#include "MeetingRoom/Subtitles/SubtitlePieceBuffers.h"
#include "QGlobalData.h"

#include <QDebug>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

// ---- the painting thread ------------------------------------------------------

ThreadPaintSubtitle::ThreadPaintSubtitle(MeetingRoomSideWndSubtitle* page)
    : m_pPage(page), m_buffers(SubtitlePieceBuffers::create())
{
}

void ThreadPaintSubtitle::requestPaint(const SubtitleHistoryRequest& request)
{
    // This object lives in its own thread: the call runs there, in order.
    QMetaObject::invokeMethod(
        this, [this, request] { AsyncPaint(request); }, Qt::QueuedConnection);
}

void ThreadPaintSubtitle::AsyncPaint(const SubtitleHistoryRequest& request)
{
    const std::map<QString, tagSubtitleV2Item> items = CGlobalSubtitleData::CopyMapSubtitleItems();
    const std::vector<QString> ids = CGlobalSubtitleData::CopySubtitleIDVector();
    SubtitleHistoryRendering result = SubtitleHistoryPainter(request, ids, items, m_buffers).render();
    if (result.pieces.isEmpty())
        return;
    // Queued to the page: a page deleted meanwhile takes the call with it.
    MeetingRoomSideWndSubtitle* page = m_pPage;
    QMetaObject::invokeMethod(
        page, [page, result] { page->installRendering(result.iTotalHeight, result.pieces); },
        Qt::QueuedConnection);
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

void MeetingRoomSideWndSubtitle::requestRendering()
{
    SubtitleHistoryRequest request;
    request.iWidth = width();
    request.iHeight = height();
    request.dDevicePixelRatio = qApp ? qApp->devicePixelRatio() : 1.0;
    request.bHasScrollBar = m_bHasScrollBar;
    request.iSrcLanguageType = CGlobalSubtitleData::iSrcLanguageType;
    request.bOpenDulLanguage = CGlobalSubtitleData::bOpenDulLanguage;
    m_pThread->requestPaint(request);
}

void MeetingRoomSideWndSubtitle::installRendering(int iTotalHeight, const QVector<QImage>& pieces)
{
    emit sigUpdateSubtitleHeight(iTotalHeight);
    if (pieces.isEmpty())
        return;
    m_pieces = Pieces::create(pieces);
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
    if (!pieces || pieces->isEmpty())
        return;
    const int iRatio = std::max(1, int(devicePixelRatio()));
    int y = 0;
    for (const QImage& piece : *pieces) {
        painter.drawImage(QPoint(0, y), piece);
        y += piece.height() / iRatio;
    }
}
