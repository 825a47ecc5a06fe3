#pragma once
// The subtitle tab of the side window: the history of subtitle lines, laid
// out by a thread of its own, which paints the band of it that the page
// shows (with half a view's height above and below) and reports the whole
// history's height. Every request carries the page's width, scroll-bar flag,
// pixel ratio and shown band as they are when it is made; a request not yet
// started when a newer one comes is dropped for it. The finished rendering
// comes back as a queued call to this page (none arrives once it is gone).

#include "MeetingRoom/Subtitles/SubtitleHistoryPainter.h"

#include <QImage>
#include <QMutex>
#include <QSharedPointer>
#include <QThread>
#include <QVector>
#include <QWidget>

#include <optional>

class MeetingRoomSideWndSubtitle;

// The one rendering waiting to be started: a newer request takes its place.
class SubtitleRequestSlot {
public:
    // True when the slot was empty: the caller has the rendering queued.
    bool put(const SubtitleHistoryRequest& request);
    std::optional<SubtitleHistoryRequest> take();

private:
    QMutex m_mutex;
    std::optional<SubtitleHistoryRequest> m_pending;
};

class ThreadPaintSubtitle : public QThread {
    Q_OBJECT
public:
    explicit ThreadPaintSubtitle(MeetingRoomSideWndSubtitle* page);

    // Asks for a rendering; one asked for before and not started yet is
    // replaced by this one.
    void requestPaint(const SubtitleHistoryRequest& request);

private:
    void AsyncPaint();

    MeetingRoomSideWndSubtitle* const m_pPage;   // owns this thread and outlives its renderings
    SubtitleRequestSlot m_slot;
    SubtitleHistoryLayout m_layout;   // the painting thread's own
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
    // The rendering shown: the band's image, and where it belongs.
    Pieces pieces() const { return m_pieces; }
    int renderedTop() const { return m_iRenderedTop; }
    // The band painted is the view and half a view above and below it.
    static constexpr int kBandViews = 2;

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
    void installRendering(const SubtitleHistoryRendering& rendering);
    // The part of the history in view, and whether the rendering shown covers it.
    QRect shownPart() const;
    bool renderingCovers(const QRect& shown) const;

    bool m_bHasScrollBar = false;
    ThreadPaintSubtitle* m_pThread = nullptr;
    Pieces m_pieces;
    int m_iRenderedTop = 0;
    int m_iTotalHeight = 0;
    // A rendering is on its way for the part in view as it was then.
    QRect m_rcRequested;
};
