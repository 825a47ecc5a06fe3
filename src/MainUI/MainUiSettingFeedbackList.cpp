/*
 * Paints a grid of toggle cells and its scrollbar directly, without child widgets. A show reads
 * the categories for the current type into items, from which the content height and the handle
 * length follow. Painting turns the scroll position into cell rectangles, and a mouse press is
 * tested against these, so clicks depend on the last paint. Wheel, drag and the two position
 * setters change m_iPos, clamp it and repaint. The type has to be set before the show, since it
 * picks both the categories and the layout.
 */
#include "MainUI/MainUiSettingFeedbackList.h"

#include "Common/FeedbackIssues.h"
#include "HubFont.h"
#include "ZelSignalHelper.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace {
constexpr int kFeedbackCellWidth = 148;
constexpr int kFeedbackCellHeight = 34;
constexpr int kFeedbackCellGap = 24;
constexpr int kFeedbackRowGap = 12;
// From the top of one row to the top of the next: 34 + 12 = 46.
constexpr int kFeedbackRowPitch = kFeedbackCellHeight + kFeedbackRowGap;
} // namespace

MainUiSettingFeedbackList::MainUiSettingFeedbackList(QWidget* parent) : QWidget(parent) {}

MainUiSettingFeedbackList::~MainUiSettingFeedbackList() = default;

// Type 0 relies on the member defaults for its layout, so choose the type once, before the first
// show.
void MainUiSettingFeedbackList::setFeedbackType(int type)
{
    m_iType = type;
    if (type != 0) {
        m_iColumns = 2;
        m_iLeftMargin = 20;
        m_iTopMargin = 20;
        m_qstrBackground = QStringLiteral("#F2F4F6");
    }
}

void MainUiSettingFeedbackList::refreshFeedbackList()
{
    const std::string& json = CZelSignalHelper::GetInstance()->m_strFeedConfig;
    // Read up to the first NUL, as the library's text is one.
    const QByteArray text(json.c_str());
    // No value leaves the old cells and ticks standing, while an empty list clears the grid.
    const std::optional<QStringList> list = FeedbackIssues::categories(text, m_iType);
    if (!list)
        return;
    clearFeedbackList();
    for (const QString& name : *list) {
        auto item = std::make_unique<Item>();
        item->text = name;
        m_items.push_back(std::move(item));
    }
    initFeedbackListHeight();
}

void MainUiSettingFeedbackList::clearFeedbackList()
{
    m_items.clear();
    // The drawn range indexes m_items, so it is reset together with them.
    m_iFirstDrawn = m_iEndDrawn = 0;
}

void MainUiSettingFeedbackList::initFeedbackListHeight()
{
    const int n = itemCount();
    // Rounds up to whole rows. Seven items in three columns make (7 + 2) / 3 = 3 rows and a
    // content height of 3 * 46 - 12 + 1 = 127.
    const int rows = (n + m_iColumns - 1) / m_iColumns;
    m_iContentHeight = rows * kFeedbackRowPitch - kFeedbackRowGap + 1;
    if (m_iColumns == 2)
        m_iContentHeight += m_iTopMargin;
    const int h = height();
    // The handle has the same share of the view as the view has of the content: a height of 100
    // over 127 gives 78. Shorter content gives a handle longer than the view, and an empty list h
    // + 10; drawScrollbar takes either as a sign to draw nothing.
    m_iHandleLength = (n > 0 && m_iContentHeight > 0) ? h * h / m_iContentHeight : h + 10;
}

QString MainUiSettingFeedbackList::getCheckFeedbackText() const
{
    QStringList checked;
    for (const auto& item : m_items)
        if (item->checked)
            checked << item->text;
    return checked.join(QLatin1Char(';'));
}

void MainUiSettingFeedbackList::UnSelectAllButtons()
{
    for (auto& item : m_items)
        item->checked = false;
    update();
}

void MainUiSettingFeedbackList::addCurStartPosY(int d)
{
    m_iPos -= d;
    clamp();
    update();
}

void MainUiSettingFeedbackList::setCurStartPosY(int p)
{
    m_iPos = p;
    clamp();
    update();
}

QString MainUiSettingFeedbackList::itemText(int i) const
{
    return i >= 0 && i < itemCount() ? m_items[size_t(i)]->text : QString();
}

bool MainUiSettingFeedbackList::itemChecked(int i) const
{
    return i >= 0 && i < itemCount() && m_items[size_t(i)]->checked;
}

QRect MainUiSettingFeedbackList::itemRect(int i) const
{
    return i >= 0 && i < itemCount() ? m_items[size_t(i)]->rect : QRect();
}

void MainUiSettingFeedbackList::clamp()
{
    // With content 127 and height 100 the furthest position is 27. Content that fits makes the
    // limit negative, and anything below zero becomes -1, the resting position at the top.
    m_iPos = qMin(m_iPos, m_iContentHeight - height());
    if (m_iPos < 0)
        m_iPos = -1;
}

void MainUiSettingFeedbackList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refreshFeedbackList();
    update();
}

void MainUiSettingFeedbackList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // 14 px, as the texts of the dialogs' style sheets: a 14-point size
    // would draw larger on a desktop at 96 dpi.
    QFont font = MakeDefaultFont(14);
    font.setPixelSize(14);
    painter.setFont(font);
    painter.fillRect(rect(), QColor(m_qstrBackground));
    painter.setRenderHint(QPainter::Antialiasing, true);

    const int n = itemCount();
    // The first row that reaches into view, one row early.
    int y = m_iTopMargin;
    int index = 0;
    while (y < m_iPos && index < n) {
        y += kFeedbackRowPitch;
        index += m_iColumns;
    }
    // The loop stops at the first row starting at or below the scroll position, so the row
    // crossing the top edge is one back. In three columns at position 60, y runs 1, 47, 93;
    // stepping back gives index 3 at 47, drawn at -13.
    if (index > 0) {
        index -= m_iColumns;
        y -= kFeedbackRowPitch;
        if (index > m_iColumns)
            y -= m_iTopMargin;
    }
    index = qMin(index, n);
    y -= m_iPos;
    int x = m_iLeftMargin;
    m_iFirstDrawn = index;
    m_iEndDrawn = index;
    for (int c = 1; index < n; ++index, ++c) {
        Item& item = *m_items[size_t(index)];
        // Kept for the hit test and itemRect. Cells outside the drawn range hold rectangles from
        // earlier paints, which is why a press looks at that range only.
        item.rect = QRect(x, y, kFeedbackCellWidth, kFeedbackCellHeight);
        m_iEndDrawn = index + 1;
        painter.setBrush(Qt::white);
        const QColor colour(item.checked ? QStringLiteral("#5998FF") : QStringLiteral("#E0E0E0"));
        painter.setPen(QPen(colour, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawRoundedRect(item.rect, 4, 4);
        painter.setPen(QColor(item.checked ? QStringLiteral("#5998FF") : QStringLiteral("#2B2F37")));
        painter.drawText(item.rect, Qt::AlignCenter, item.text);
        if (y > height())
            break;
        // Counting from 1 makes the remainder 0 at the last cell of a row; painting starts at the
        // first cell of one.
        if (c % m_iColumns != 0) {
            x += kFeedbackCellWidth + kFeedbackCellGap;
        } else {
            x = m_iLeftMargin;
            y += kFeedbackRowPitch;
        }
    }
    drawScrollbar(painter);
}

void MainUiSettingFeedbackList::drawScrollbar(QPainter& painter)
{
    const int h = height();
    if (h < m_iHandleLength || m_iContentHeight <= 0)
        return;
    // Widened before multiplying, as the product could overflow an int. At height 100, content 127
    // and position 27 the top is 21, and the handle of 78 ends at the lower edge.
    const int top = int(qint64(h) * m_iPos / m_iContentHeight);
    m_rcHandle = QRect(width() - 9, top, 8, m_iHandleLength);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(QStringLiteral("#BCBDBF")));
    painter.drawRoundedRect(m_rcHandle, 4, 4);
}

void MainUiSettingFeedbackList::wheelEvent(QWheelEvent* event)
{
    // Pixel deltas are used as they come. Angle deltas are eighths of a degree, so a usual notch
    // of 120 scrolls 15 pixels.
    if (!event->pixelDelta().isNull())
        m_iPos -= event->pixelDelta().y();
    else if (!event->angleDelta().isNull())
        m_iPos -= int(std::lround(event->angleDelta().y() / 8.0));
    clamp();
    update();
    // Accepted even at the ends, so the turn does not go on to a parent that scrolls.
    event->accept();
}

void MainUiSettingFeedbackList::mousePressEvent(QMouseEvent* event)
{
    const QPoint pt = event->pos();
    if (m_rcHandle.contains(pt)) {
        m_bDragging = true;
    } else {
        for (int i = m_iFirstDrawn; i < m_iEndDrawn && i < itemCount(); ++i) {
            Item& item = *m_items[size_t(i)];
            if (item.rect.contains(pt)) {
                item.checked = !item.checked;
                update();
                break;
            }
        }
    }
    m_ptLast = pt;
}

void MainUiSettingFeedbackList::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_bDragging || height() <= 0)
        return;
    const QPoint pt = event->pos();
    // Puts the middle of the handle under the pointer. With handle 78, content 127 and height 100,
    // a pointer at 66 gives 127 * 27 / 100 = 34, which clamp cuts to 27.
    m_iPos = int(qint64(m_iContentHeight) * (pt.y() - m_iHandleLength / 2) / height());
    clamp();
    update();
    m_ptLast = pt;
}

void MainUiSettingFeedbackList::mouseReleaseEvent(QMouseEvent*) { m_bDragging = false; }
