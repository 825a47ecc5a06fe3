#pragma once
// The subtitle tab of the side window: the whole history of subtitle lines,
// painted by a thread of its own into pieces that this page only draws one
// below the other. Every request carries the page's width, height, scroll-bar
// flag and pixel ratio as they are when it is made; the finished rendering
// comes back as a queued call to this page (none arrives once it is gone).

#include "MeetingRoom/Subtitles/SubtitleHistoryPainter.h"

#include <QImage>
#include <QSharedPointer>
#include <QThread>
#include <QVector>
#include <QWidget>

#include <memory>

class MeetingRoomSideWndSubtitle;
class SubtitlePieceBuffers;

class ThreadPaintSubtitle : public QThread {
    Q_OBJECT
public:
    explicit ThreadPaintSubtitle(MeetingRoomSideWndSubtitle* page);

    // Queues one complete rendering to the thread; requests are not merged.
    void requestPaint(const SubtitleHistoryRequest& request);

private:
    void AsyncPaint(const SubtitleHistoryRequest& request);

    MeetingRoomSideWndSubtitle* const m_pPage;   // owns this thread and outlives its renderings
    const std::shared_ptr<SubtitlePieceBuffers> m_buffers;
};

class MeetingRoomSideWndSubtitle : public QWidget {
    Q_OBJECT
public:
    using Pieces = QSharedPointer<const QVector<QImage>>;

    explicit MeetingRoomSideWndSubtitle(QWidget* parent = nullptr);
    ~MeetingRoomSideWndSubtitle() override;

    // The side window found the history taller than its view: from now on
    // the page leaves room for the scroll bar.
    void SetHasScrollBar() { m_bHasScrollBar = true; }
    bool hasScrollBar() const { return m_bHasScrollBar; }
    Pieces pieces() const { return m_pieces; }

signals:
    // The history's height in logical pixels, once per finished rendering,
    // before its pieces are installed.
    void sigUpdateSubtitleHeight(int iH);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class ThreadPaintSubtitle;
    void requestRendering();
    void installRendering(int iTotalHeight, const QVector<QImage>& pieces);

    bool m_bHasScrollBar = false;
    ThreadPaintSubtitle* m_pThread = nullptr;
    Pieces m_pieces;
};
