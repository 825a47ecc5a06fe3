/*
 * Draws a small page bar and turns presses on its arrows into page requests. The setters store the
 * state and ask for a repaint; painting records where the arrows lie, and a press is tested
 * against those rectangles, so no arrow reacts before it has been painted once. Placement
 * remembers the board's rectangle, and an event filter on the picture in picture window uses it to
 * place the bar again.
 */
#include "MeetingRoom/Whiteboard/DlgWhiteBoardPagePanel2.h"
#include "MeetingRoom/Whiteboard/WhiteboardPageSave.h"

#include "Component/WindowKind.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "QGlobalData.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kPagePanelWidth = 96;
constexpr int kPagePanelHeight = 36;
constexpr int kPageArrow = 20;
constexpr int kCornerGap = 12;
} // namespace

DlgWhiteBoardPagePanel2::DlgWhiteBoardPagePanel2(QWidget* parent)
    : QWidget(parent),
      m_imgNext(QStringLiteral(":/Image/WhiteBoard/wb_page_next_normal.png")),
      m_imgNextOn(QStringLiteral(":/Image/WhiteBoard/wb_page_next_on.png")),
      m_imgPre(QStringLiteral(":/Image/WhiteBoard/wb_page_pre_normal.png")),
      m_imgPreOn(QStringLiteral(":/Image/WhiteBoard/wb_page_pre_on.png"))
{
    setObjectName(QStringLiteral("DlgWhiteBoardPagePanel2"));
    // Shown with the board, clicked, never typed into: the focus stays
    // with the board (a window manager refusing it flags it, IceWM).
    WindowKind::setUp(this, WindowKind::Kind::Panel, QStringLiteral("白板页码"),
                      Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    setGeometry(0, 0, kPagePanelWidth, kPagePanelHeight);
    WhiteboardPageSave::keepOutOfPictures(this);
}

// The values are taken unchecked; the press handler is what keeps page requests between 1 and the
// count.
void DlgWhiteBoardPagePanel2::setPageParam(int iCurPage, int iPageCount)
{
    m_iCurPage = iCurPage;
    m_iPageCount = iPageCount;
    update();
}

void DlgWhiteBoardPagePanel2::setCanChangePage(bool bCan)
{
    m_bCanChangePage = bCan;
    update();
}

// Switching updates off asks for no repaint, so the last picture stays until something else causes
// one; that paint then shows just the empty box.
void DlgWhiteBoardPagePanel2::setCanUpdate(bool bCan)
{
    m_bCanUpdate = bCan;
    if (bCan)
        update();
}

// The size is the same in both modes, so the argument has no name.
void DlgWhiteBoardPagePanel2::set720P(bool)
{
    resize(kPagePanelWidth, kPagePanelHeight);
    update();
}

void DlgWhiteBoardPagePanel2::placeAtCorner(const QRect& board)
{
    m_rcBoard = board;
    QWidget* pip = QtVideoHelper::GetPicInPicWidgetPtr();
    // The event filter moves along when the picture in picture window is a different one. The
    // QPointer turns null if the old window was deleted, so the filter is not removed from a dead
    // widget.
    if (pip != m_pPicInPic) {
        if (m_pPicInPic)
            m_pPicInPic->removeEventFilter(this);
        m_pPicInPic = pip;
        if (pip)
            pip->installEventFilter(this);
    }
    // A board at 0,0 of 1920 x 1080 puts the 96 x 36 bar at 1812,1032. Left plus width is used
    // because QRect::right() is one pixel less.
    QRect place(QPoint(board.left() + board.width() - width() - kCornerGap,
                       board.top() + board.height() - height() - kCornerGap),
                size());
    // The picture in picture floats at the screen's lower right too: its
    // buttons stay in view.
    if (pip && pip->isVisible() && place.intersects(pip->frameGeometry())) {
        const QRect clear = pip->frameGeometry();
        // With the picture's left edge at 1600 the bar's right edge becomes 1587, which leaves
        // pixels 1588 to 1599 free as the gap of 12.
        place.moveRight(clear.left() - 1 - kCornerGap);
        // Too little room on the left: the bar returns to its right-hand column and goes above the
        // picture instead.
        if (place.left() < board.left() + kCornerGap)
            place.moveTo(board.left() + board.width() - width() - kCornerGap, clear.top() - kCornerGap - height());
    }
    move(place.topLeft());
}

bool DlgWhiteBoardPagePanel2::eventFilter(QObject* watched, QEvent* event)
{
    // Until placeAtCorner has run, the stored board is null and there is nothing to place against.
    // The event is passed on in either case, so the watched window still handles it.
    if (watched == m_pPicInPic && m_rcBoard.isValid()) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
            placeAtCorner(m_rcBoard);
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DlgWhiteBoardPagePanel2::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setPen(QColor("#D8D8D8"));
    p.setBrush(QColor("#FFFFFF"));
    // One pixel less in width and height keeps the outline inside the widget.
    p.drawRoundedRect(rect().adjusted(0, 0, -1, -1), 6, 6);
    if (!m_bCanUpdate)
        return;
    const int top = (h - kPageArrow) / 2;
    m_rcPre = QRect(10, top, kPageArrow, kPageArrow);
    // The highlighted arrow follows the same conditions as mousePressEvent, so an arrow that looks
    // active also reacts.
    p.drawImage(m_rcPre, m_iCurPage > 1 && m_bCanChangePage ? m_imgPreOn : m_imgPre);
    QFont font(QStringLiteral("PingFangSC-Regular"));
    font.setPointSize(16);
    p.setFont(font);
    p.setPen(QColor("#54565A"));
    p.drawText(QRect((w - 54) / 2, 0, 54, h), Qt::AlignCenter,
               QStringLiteral("%1 / %2").arg(m_iCurPage).arg(m_iPageCount));
    m_rcNext = QRect(w - 30, top, kPageArrow, kPageArrow);
    p.drawImage(m_rcNext, m_iCurPage < m_iPageCount && m_bCanChangePage ? m_imgNextOn : m_imgNext);
}

void DlgWhiteBoardPagePanel2::mousePressEvent(QMouseEvent* event)
{
    if (!m_bCanChangePage)
        return;
    int iPage = m_iCurPage;
    if (m_rcNext.contains(event->pos()) && m_iCurPage < m_iPageCount)
        ++iPage;
    else if (m_rcPre.contains(event->pos()) && m_iCurPage >= 2)
        --iPage;
    else
        return;
    // Stored before the report comes back, so a quick second press counts from the new page: from
    // 3 of 10, two presses on next ask for 4 and then 5.
    m_iCurPage = iPage;
    // The kit's page report repaints the numbers.
    emit QGlobalData::Instance().sigWBChangeToPageIdx(parentWidget(), iPage);
}
