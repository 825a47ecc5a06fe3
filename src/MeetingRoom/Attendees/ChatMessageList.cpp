/*
 * Paints the chat as a scrolling column of bubbles in a single widget. Each row's top is a running
 * sum fixed when the row is appended, so a binary search finds the first row in view and painting
 * stops at the first row below it. Text layouts are made on demand and kept in a short list
 * ordered by last use. The wheel and the mouse change m_iOffset, clamp it and ask for a repaint.
 * Painting also sets the thumb rectangle that the next mouse press is tested against.
 */
#include "MeetingRoom/Attendees/ChatMessageList.h"

#include "Common/GenerateResources.h"
#include "Component/PaintedScroll.h"
#include "HubFont.h"
#include "QGlobalFunc.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>
#include <QWheelEvent>

#include <algorithm>

namespace {

// A blank band above the first and below the last message.
constexpr int kEndPadding = 18;
constexpr int kThumbWidth = 6;
constexpr int kThumbMinLength = 20;
// Rows kept laid out: more than a full panel shows, so scrolling a little
// lays nothing out again.
constexpr size_t kLaidKept = 16;
constexpr int kSmallFontPixels = 12;
const char kTimeColour[] = "#9E9E9E";
const char kOwnLightColour[] = "#D5EFEF";

QFont smallFont()
{
    QFont font = MakeDefaultFont(kSmallFontPixels);
    font.setPixelSize(kSmallFontPixels);
    return font;
}

// A rounded rectangle whose corner at the sender's side is sharper.
QPainterPath bubblePath(const QRectF& r, bool own)
{
    constexpr qreal kRound = 8;
    constexpr qreal kSharp = 4;
    // An own bubble has radius 8 at the top left and 4 at the top right, a received one the
    // reverse; both bottom corners use 8.
    const qreal tl = own ? kRound : kSharp;
    const qreal tr = own ? kSharp : kRound;
    QPainterPath path;
    path.moveTo(r.left() + tl, r.top());
    path.lineTo(r.right() - tr, r.top());
    // Qt counts arc angles counter-clockwise from three o'clock, so the sweep of -90 turns
    // clockwise like the rest of the path, here from the top edge to the right one.
    path.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(r.right(), r.bottom() - kRound);
    path.arcTo(QRectF(r.right() - 2 * kRound, r.bottom() - 2 * kRound, 2 * kRound, 2 * kRound), 0, -90);
    path.lineTo(r.left() + kRound, r.bottom());
    path.arcTo(QRectF(r.left(), r.bottom() - 2 * kRound, 2 * kRound, 2 * kRound), 270, -90);
    path.lineTo(r.left(), r.top() + tl);
    path.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

// Only the lines within `visible` (the painter's coordinates) are drawn.
void drawDocument(QPainter& painter, QTextDocument* doc, const QPointF& at, const QColor& colour,
                  const QRectF& visible = QRectF())
{
    painter.save();
    painter.translate(at);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, colour);
    // A null rectangle means no clip. Otherwise the clip must be in the document's coordinates:
    // with `at` at y 200, a view starting at 0 becomes a clip starting at -200.
    if (!visible.isNull())
        context.clip = visible.translated(-at);
    doc->documentLayout()->draw(&painter, context);
    painter.restore();
}

} // namespace

// The cached layouts of one row. Either document may still be null, as textOf() and headingOf()
// fill them separately. The index stays right because rows are appended at the end or cleared
// together with this cache.
struct ChatMessageList::Laid {
    int index = -1;
    std::unique_ptr<QTextDocument> text;
    std::unique_ptr<QTextDocument> heading;
};

ChatMessageList::ChatMessageList(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("widgetMsgList"));
    // Qt then skips erasing the background, so paintEvent() has to fill the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

// Defined here because destroying the list of Laid needs the complete type, which the header only
// declares.
ChatMessageList::~ChatMessageList() = default;

void ChatMessageList::append(ChatBubble::Row row, std::unique_ptr<QTextDocument> laid)
{
    // Worked out before the row is pushed, while back() is still the previous row. Rows 40 and 60
    // high get the tops 18 and 58, and the next one 118.
    const int top = m_tops.empty() ? kEndPadding : m_tops.back() + m_rows.back().height();
    m_rows.push_back(std::move(row));
    m_tops.push_back(top);
    if (laid) {
        // The layout made while measuring becomes the newest entry, so the coming paint finds it
        // instead of laying the text out again.
        m_laid.push_front(Laid{int(m_rows.size()) - 1, std::move(laid), nullptr});
        if (m_laid.size() > kLaidKept)
            m_laid.pop_back();
    }
    scrollToLatest();
}

void ChatMessageList::clear()
{
    m_rows.clear();
    m_tops.clear();
    // Layouts are found by row index, so one left here would be drawn for a later message with the
    // same index.
    m_laid.clear();
    m_iOffset = 0;
    m_iOffsetView = height();
    update();
}

int ChatMessageList::contentHeight() const
{
    // The last top already includes the band above the first row, so one more padding is added: a
    // single row of 40 gives 18 + 40 + 18 = 76.
    return m_rows.empty() ? 0 : m_tops.back() + m_rows.back().height() + kEndPadding;
}

QRect ChatMessageList::rowRect(int index) const
{
    if (index < 0 || index >= int(m_rows.size()))
        return {};
    return QRect(0, m_tops[size_t(index)] - m_iOffset, rowWidth(), m_rows[size_t(index)].height());
}

QRect ChatMessageList::bubbleRect(int index) const
{
    const QRect row = rowRect(index);
    return row.isNull() ? row : m_rows[size_t(index)].bubbleRect(row.width()).translated(row.topLeft());
}

// The end of the list; in a view too short for the latest message and the
// blank band below it, the message whole from its top.
int ChatMessageList::latestOffset(int view) const
{
    // With the last row at 300, 100 high, and a view of 110, the end is 418 - 110 = 308. That
    // would cut 8 pixels off the message's top, so 300 is returned. A message taller than the view
    // takes the plain end.
    const int end = qMax(0, contentHeight() - view);
    if (m_rows.empty() || m_rows.back().height() > view)
        return end;
    return qMin(end, m_tops.back());
}

void ChatMessageList::scrollToLatest()
{
    m_iOffset = latestOffset(height());
    m_iOffsetView = height();
    update();
}

void ChatMessageList::clampOffset()
{
    m_iOffset = PaintedScroll::clamp(m_iOffset, contentHeight(), height());
    m_iOffsetView = height();
}

// Judged by the height the list was last shown at: a list hidden while it
// is resized gets its resize event only when shown again.
void ChatMessageList::keepPlaceOnResize()
{
    if (!m_rows.empty()) {
        // A list that stood at the latest message is put there again at the new height. If the
        // user had scrolled up a little but the latest bottom was still in view, the offset rises
        // just enough to keep it there: bottom 500, offset 90, height shrinking from 420 to 300
        // gives max(90, 200) = 200. In other cases the offset stays, apart from the clamp.
        const int before = m_iOffsetView;
        const int latestBottom = m_tops.back() + m_rows.back().height();
        if (m_iOffset >= latestOffset(before))
            m_iOffset = latestOffset(height());
        else if (latestBottom <= m_iOffset + before)
            m_iOffset = qMax(m_iOffset, latestBottom - height());
    }
    clampOffset();
}

int ChatMessageList::firstRowAt(int y) const
{
    // upper_bound gives the first row starting below y, so the row before it is the one wanted:
    // with tops 18, 58 and 118, y 60 gives row 1. A y in the blank band above the first row gives
    // 0, and so does an empty list, which callers must test for.
    const auto it = std::upper_bound(m_tops.begin(), m_tops.end(), y);
    return it == m_tops.begin() ? 0 : int(it - m_tops.begin()) - 1;
}

// Leaves the row's entry at the front of the cache, which headingOf() relies on. The cache owns
// the returned document, which is gone once its entry drops off the end or the list is cleared.
QTextDocument* ChatMessageList::textOf(int index)
{
    auto it = std::find_if(m_laid.begin(), m_laid.end(), [index](const Laid& l) { return l.index == index; });
    if (it == m_laid.end()) {
        m_laid.push_front(Laid{index, nullptr, nullptr});
        if (m_laid.size() > kLaidKept)
            m_laid.pop_back();
        it = m_laid.begin();
    } else if (it != m_laid.begin()) {
        // Splicing relinks the node without moving its contents, so document pointers handed out
        // earlier stay good.
        m_laid.splice(m_laid.begin(), m_laid, it);
        it = m_laid.begin();
    }
    if (!it->text) {
        // Laid out as the row was measured, so the text fills its bubble.
        const ChatBubble::Row& row = m_rows[size_t(index)];
        it->text = ChatBubble::layOut(row.text, row.textSize);
    }
    return it->text.get();
}

QTextDocument* ChatMessageList::headingOf(int index)
{
    textOf(index);   // the row's entry, first in the list
    Laid& laid = m_laid.front();
    if (!laid.heading) {
        auto doc = std::make_unique<QTextDocument>();
        doc->setDefaultFont(smallFont());
        // Without a margin idealWidth() is the width of the text alone, which paintRow() needs to
        // align an own heading to the right edge.
        doc->setDocumentMargin(0);
        doc->setHtml(m_rows[size_t(index)].heading);
        laid.heading = std::move(doc);
    }
    return laid.heading.get();
}

void ChatMessageList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(GenerateResources::GetPopDlgBkColor()));
    if (!m_rows.empty()) {
        // Tops ascend, so the first row starting at or below the bottom edge ends the loop.
        for (int i = firstRowAt(m_iOffset); i < int(m_rows.size()); ++i) {
            const int top = m_tops[size_t(i)] - m_iOffset;
            if (top >= height())
                break;
            paintRow(painter, i, top);
        }
    }
    drawScrollbar(painter);
}

void ChatMessageList::paintRow(QPainter& painter, int index, int top)
{
    const ChatBubble::Row& row = m_rows[size_t(index)];
    const int w = rowWidth();
    const QColor lightFont(GenerateResources::GetFontColorLight());
    painter.setFont(smallFont());

    const QRect heading = row.headingRect(w).translated(0, top);
    if (row.headingRich) {
        QTextDocument* doc = headingOf(index);
        const QTextBlock first = doc->begin();
        const QTextLayout* layout = first.layout();
        // The first line is centred in the heading's box, not the document: its own offset within
        // the document is taken off. A 14 pixel line in a box of 20 starts 3 pixels down.
        const qreal lineTop = doc->documentLayout()->blockBoundingRect(first).top()
                              + (layout && layout->lineCount() ? layout->lineAt(0).y() : 0);
        const qreal lineHeight = layout && layout->lineCount() ? layout->lineAt(0).height() : heading.height();
        // QRect::right() is the last pixel inside the rectangle, hence the + 1 to reach its edge.
        const qreal x = row.own ? heading.right() + 1 - doc->idealWidth() : heading.left();
        drawDocument(painter, doc, QPointF(x, heading.top() + (heading.height() - lineHeight) / 2 - lineTop), lightFont);
    } else {
        painter.setPen(lightFont);
        painter.drawText(heading, (row.own ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, row.heading);
    }
    painter.setPen(QColor(QString::fromLatin1(kTimeColour)));
    painter.drawText(row.timeRect(w).translated(0, top), Qt::AlignLeft | Qt::AlignVCenter, row.time);

    const QRect bubble = row.bubbleRect(w).translated(0, top);
    const bool ownColour = row.own && row.self && QGlobalFunc::m_bIsNewSkin;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(ownColour ? QString::fromLatin1(kOwnLightColour) : GenerateResources::GetMsgBkColor()));
    painter.drawPath(bubblePath(bubble, row.own));
    painter.restore();

    QTextDocument* text = textOf(index);
    // The text in the middle of its bubble.
    const qreal inset = qMax<qreal>(0, (bubble.width() - text->idealWidth() - ChatBubble::kDocMargin) / 2);
    painter.save();
    // The painter's clip cuts the pixels, while the same rectangle given to drawDocument() spares
    // drawing the lines of a long message that are out of view.
    const QRect shown = bubble.intersected(rect());
    painter.setClipRect(shown);
    drawDocument(painter, text, QPointF(bubble.left() + inset, bubble.top()), lightFont, shown);
    painter.restore();
}

void ChatMessageList::drawScrollbar(QPainter& painter)
{
    const int content = contentHeight();
    const int h = height();
    if (content <= h || h <= 0) {
        // An empty thumb contains no point, so with nothing to scroll a press begins a content
        // drag.
        m_rectThumb = QRect();
        return;
    }
    // A view of 300 on content of 1200 gives a thumb of 75. It travels over h - length, so the
    // greatest offset, 900, puts it at 225, flush with the bottom, also when the minimum length
    // applies. The products are 64-bit because height times offset can exceed an int in a long
    // chat.
    const int length = qMax(kThumbMinLength, int(qint64(h) * h / content));
    const int top = int(qint64(h - length) * m_iOffset / qMax(1, content - h));
    m_rectThumb = QRect(width() - kThumbWidth - 1, top, kThumbWidth, length);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(GenerateResources::GetBtnCancelColor()));
    painter.drawRoundedRect(m_rectThumb, 3, 3);
    painter.restore();
}

void ChatMessageList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    keepPlaceOnResize();
}

void ChatMessageList::wheelEvent(QWheelEvent* event)
{
    // Accepted even when no step comes of it, so the wheel does not go on to scroll a parent.
    event->accept();
    int step = 0;
    if (!PaintedScroll::wheelStep(event, step))
        return;
    m_iOffset += step;
    clampOffset();
    update();
}

void ChatMessageList::mousePressEvent(QMouseEvent* event)
{
    if (m_rectThumb.contains(event->pos()))
        m_bDragThumb = true;
    else
        m_bDragList = true;
    m_iLastY = event->pos().y();
}

void ChatMessageList::mouseMoveEvent(QMouseEvent* event)
{
    const int y = event->pos().y();
    if (m_bDragThumb)
        m_iOffset = PaintedScroll::thumbOffset(y, m_rectThumb.height(), contentHeight(), height());
    else if (m_bDragList)
        m_iOffset += m_iLastY - y;
    else
        return;
    clampOffset();
    // Updated on each move, so a pull beyond the end is not stored up: turning back moves the list
    // at once.
    m_iLastY = y;
    update();
}

void ChatMessageList::mouseReleaseEvent(QMouseEvent*)
{
    m_bDragThumb = false;
    m_bDragList = false;
}
