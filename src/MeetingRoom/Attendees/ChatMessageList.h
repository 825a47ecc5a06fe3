#pragma once
// The chat panel's message list, painted: one ChatBubble::Row per message,
// and only the rows in view are laid out and drawn (the few last laid out are
// kept for the next paint). Scrolled by the wheel, by dragging the content or
// the thumb; a new message scrolls to the latest. A resize keeps the latest
// message whole when it was shown whole, else the place the user scrolled
// to. Main thread only.

#include "MeetingRoom/Attendees/ChatBubble.h"

#include <QWidget>

#include <deque>
#include <list>
#include <memory>
#include <vector>

class QPainter;
class QTextDocument;

class ChatMessageList : public QWidget {
    Q_OBJECT
public:
    // Room kept on the right of every row for the scroll bar.
    static constexpr int kScrollBarRoom = 14;

    explicit ChatMessageList(QWidget* parent = nullptr);
    ~ChatMessageList() override;

    // With the text's layout when the row's measuring made one.
    void append(ChatBubble::Row row, std::unique_ptr<QTextDocument> laid = nullptr);
    void clear();
    void scrollToLatest();

    const std::deque<ChatBubble::Row>& rows() const { return m_rows; }
    // Where a row and its bubble lie in the list as it is scrolled now.
    QRect rowRect(int index) const;
    QRect bubbleRect(int index) const;
    int offset() const { return m_iOffset; }
    int contentHeight() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Laid;
    int rowWidth() const { return qMax(0, width() - kScrollBarRoom); }
    int firstRowAt(int y) const;
    void clampOffset();
    int latestOffset(int view) const;
    void keepPlaceOnResize();
    void paintRow(QPainter& painter, int index, int top);
    QTextDocument* textOf(int index);
    QTextDocument* headingOf(int index);
    void drawScrollbar(QPainter& painter);

    std::deque<ChatBubble::Row> m_rows;
    std::vector<int> m_tops;   // each row's top in the content
    int m_iOffset = 0;
    int m_iOffsetView = 0;     // the height the offset was last set for
    std::list<Laid> m_laid;    // the rows laid out last, newest first
    QRect m_rectThumb;
    bool m_bDragThumb = false;
    bool m_bDragList = false;
    int m_iLastY = 0;
};
