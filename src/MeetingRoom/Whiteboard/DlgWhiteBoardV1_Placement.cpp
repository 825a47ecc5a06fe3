// The first-generation whiteboard's tools away and back, its share tip bar,
// and where its small windows sit. They are windows of their own: positions
// are screen positions.
#include "MeetingRoom/Whiteboard/DlgWhiteBoardV1.h"
#include "Component/WindowKind.h"

#include "Common/Toast.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardAnnotationAuth.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardHide.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardPagePanel2.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardPenSelect.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardShareTipBar.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardToolbar.h"

#include <QDebug>
#include <QWindow>

namespace {

// Turns the board's screen rectangle into places for its small windows and swaps the toolbar for
// the small hide button and back. A resize runs resetWBToolPos, which sizes the windows first and
// then places them; the hide button gets its place when the tools are put away. showEvent and
// setVisible both ask m_ownBars whether the bars are due, and hideEvent resets it and takes the
// small windows off the screen.
constexpr int kWBV1CompactWidth = 1600;
constexpr int kWBV1EdgeGap = 5;
constexpr int kWBTipBarLift = 25;

// A widget wider than the reference hangs over both sides: in a width of 1000 at left 0, w 400
// gives 300 and w 1200 gives -100.
int centredLeft(const QRect& reference, int w) { return reference.left() + (reference.width() - w) / 2; }


// The collapsed tip bar sits beside the hide button, at the board's left edge.
QPoint collapsedTipBarPlace(const QRect& board, const QWidget* hideButton, const QWidget* tip)
{
    // For a 1600x900 board at 0,0, a 60 wide button and a 40 high tip this gives 65,835.
    return QPoint(board.left() + kWBV1EdgeGap + hideButton->width(),
                  board.top() + board.height() - tip->height() - kWBTipBarLift);
}

} // namespace

QRect DlgWhiteBoardV1::boardRect() const
{
    // A top-level window's geometry is already in screen coordinates; a child's is relative to its
    // parent and has to be mapped.
    return isWindow() ? geometry() : QRect(mapToGlobal(QPoint(0, 0)), size());
}

// ---- the tools away and back ----

void DlgWhiteBoardV1::onPressHide(bool bHide)
{
    qInfo() << "[APP]sigWBBtnPressHide, bHideTool:" << bHide;
    if (bHide) {
        const QRect board = boardRect();
        m_pWBToolbar->hide();
        changeToPreWBTool();
        // The toolbar's height is used, not the button's own, so the button's top is level with
        // the toolbar's top.
        m_pDlgWBHide->move(board.left() + kWBV1EdgeGap, board.top() + board.height() - m_pWBToolbar->height());
        m_pDlgWBHide->showNormal();
        WindowKind::raise(m_pDlgWBHide);
    } else if (!m_bWBConnected) {
        // The tools stay away until the kit is connected again.
        roomToast(tr("白板连接异常，请稍后再试"));
    } else {
        showTools();
    }
    hideWBPopup();
}

void DlgWhiteBoardV1::showTools()
{
    // The tools and the hide button are never shown together.
    m_pWBToolbar->showNormal();
    WindowKind::raise(m_pWBToolbar);
    m_pDlgWBHide->hide();
    SetWBTool();
}

// ---- the board's share tip bar ----

void DlgWhiteBoardV1::showShareTipBar(bool)
{
    const QRect board = boardRect();
    DlgWhiteBoardShareTipBar* tip = m_pDlgWBShareTipBar;
    switch (tip->GetStatus()) {
    case 1:
        // The status goes first: the tip's height follows it and is used for the place below.
        tip->SetStatus(0);
        if (m_pToolbar)
            m_pToolbar->hide();
        tip->move(collapsedTipBarPlace(board, m_pDlgWBHide, tip));
        break;
    case 0:
        tip->SetStatus(1);
        // The bars are stacked upwards: with the tools at y 820, a 60 high room toolbar goes to
        // 755 and a 20 high tip to 734.
        if (m_pToolbar) {
            m_pToolbar->move(centredLeft(board, m_pToolbar->width()),
                             m_pWBToolbar->y() - m_pToolbar->height() - 5);
            m_pToolbar->showNormal();
            WindowKind::raise(m_pToolbar);
            tip->move(centredLeft(m_pToolbar->geometry(), tip->width()), m_pToolbar->y() - tip->height() - 1);
        } else {
            tip->move(centredLeft(board, tip->width()), m_pWBToolbar->y() - tip->height() - 5);
        }
        break;
    default:
        break;
    }
}

void DlgWhiteBoardV1::onClickShareTipBar(bool bShowToolbar)
{
    qInfo() << "[APP]sigWBClickShareTipBar, bShowToolbar:" << bShowToolbar;
    // The flag changes nothing: the tip's own status decides which way it switches.
    showShareTipBar(bShowToolbar);
    hideWBPopup();
}

// ---- layout ----

void DlgWhiteBoardV1::resetWBToolPos()
{
    // 1599 is compact, 1600 is not.
    const bool bCompact = width() < kWBV1CompactWidth;
    for (DlgWhiteBoardPenSelect* picker : {m_pDlgWBPenSelect, m_pDlgWBPenHightlighter, m_pDlgWBShapeSelect})
        picker->set720P(bCompact);
    m_pDlgWBPagePanel->set720P(bCompact);
    // The hide button takes its size before the tip bar is placed, because the tip's left edge
    // depends on the button's width.
    m_pDlgWBHide->Set720P(bCompact);
    // The toolbar's compact margin is for good.
    if (bCompact && m_pWBToolbar->isLargeScreen())
        m_pWBToolbar->resizeFor720P();
    const QRect board = boardRect();
    m_pWBToolbar->move(centredLeft(board, m_pWBToolbar->width()),
                       board.top() + board.height() - m_pWBToolbar->height());
    m_pDlgWBShareTipBar->move(collapsedTipBarPlace(board, m_pDlgWBHide, m_pDlgWBShareTipBar));
    m_pDlgWBPagePanel->placeAtCorner(board);
}

// ---- events ----

void DlgWhiteBoardV1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The satellites are used without a null test, so they must exist before the first resize
    // arrives.
    resetWBToolPos();
}

void DlgWhiteBoardV1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    qInfo() << "[APP]DlgWhiteBoardV1::showEvent";
    if (m_ownBars.showNow(this))
        showOwnBars();
}

void DlgWhiteBoardV1::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    if (m_ownBars.mappedNow(this, visible))
        showOwnBars();
}

void DlgWhiteBoardV1::showOwnBars()
{
    m_pWBToolbar->showNormal();
    WindowKind::raise(m_pWBToolbar);
    m_pDlgWBPagePanel->showNormal();
    WindowKind::raise(m_pDlgWBPagePanel);
    DlgWhiteBoardShareTipBar* tip = m_pDlgWBShareTipBar;
    // Its size follows its status: set first, then placed.
    tip->SetStatus(tip->GetStatus());
    if (tip->GetStatus() == 1)
        tip->move(centredLeft(boardRect(), tip->width()), m_pWBToolbar->y() - tip->height() - 5);
    else
        tip->move(collapsedTipBarPlace(boardRect(), m_pDlgWBHide, tip));
    tip->show();
}

void DlgWhiteBoardV1::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_ownBars.hidden();
    // Being windows of their own, these are not hidden by Qt along with the board as plain child
    // widgets would be.
    m_pWBToolbar->hide();
    m_pDlgWBShareTipBar->hide();
    m_pDlgWBHide->hide();
    m_pDlgWBPagePanel->hide();
    m_pDlgWBShapeSelect->hide();
    m_pDlgWBAnnotationAuth->hide();
}
