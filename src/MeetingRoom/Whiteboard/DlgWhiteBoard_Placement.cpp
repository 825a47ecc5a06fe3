// Which of a board's tools show (the toolbar, or the small button that
// brings it back, with input passing through the board meanwhile), where
// the toolbar, the hide button, the share tip bar and the page panel sit,
// which parts of an annotation layer take clicks, and the kit's focus.
// Positions are screen positions: the tools are windows of their own.
#include "MeetingRoom/Whiteboard/DlgWhiteBoard.h"
#include "Component/WindowKind.h"

#include "Common/RtcHelper.h"
#include "Common/Toast.h"
#include "Component/SeeThroughWindow.h"
#include "Controller/MeetingController.h"
#include "LumoWBSDK.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "MeetingRoom/Share/DlgShareTipBar.h"
#include "MeetingRoom/Share/DlgShareToolBar.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardHide.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardPagePanel2.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardPenSelect.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardShareTipBar.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardToolbar.h"
#include "MeetingRoom/Whiteboard/LumoWBMacDelegate.h"
#include "MeetingRoom/Whiteboard/WhiteboardToolChoice.h"
#include "QGlobalData.h"
#include "ZelMeetingDLL.h"

#include <QApplication>
#include <QCursor>
#include <QDebug>
#include <QRegion>
#include <QTimer>
#include <QWindow>

namespace {

// Places, shows and hides the tools of three kinds of board, told apart by m_bCommentType and
// m_bSponsor: the plain whiteboard, the layer over the own share and the viewer's layer over
// another member's share. onPressHide swaps the toolbar and the hide button, and with them whether
// the board takes input. m_bPlaceToolbar and m_bPlaceHideBtn ask for a placing at the next swap;
// once cleared, the window keeps its place. When tools return or the mouse moves over the board,
// VirClickWB hands the focus to the kit's view.
constexpr int kWBCompactWidth = 1600;
constexpr int kWBEdgeGap = 5;
constexpr int kWBRoomToolbarGap = 76;
constexpr int kWBMaskAfterMs = 50;
constexpr int kWBOwnShareToolbarGap = 10;

// Can be null, which both callers test before they use the room's geometry.
QWidget* wbMeetingRoom() { return MeetingController::Instance()->GetMeetingRoomDialogPtr(); }

// The left of a widget of width w centred on a reference.
int wbCentredLeft(const QRect& reference, int w) { return reference.left() + (reference.width() - w) / 2; }

} // namespace

// A top-level window's geometry is already on the screen; a child's is relative to its parent and
// needs mapping.
QPoint DlgWhiteBoard::boardOrigin() const { return isWindow() ? geometry().topLeft() : mapToGlobal(QPoint(0, 0)); }

// ---- input ----

void DlgWhiteBoard::SetIgnoresMouseEvens(bool bIgnore)
{
    qInfo() << "[APP]SetIgnoresMouseEvens, bIgnore:" << bIgnore << ",m_bCommentType:" << m_bCommentType;
    m_bIgnoreMouse = bIgnore;
    const bool bSponsorLayer = m_bCommentType && m_bSponsor;
    // A layer lets the pointer through to what lies under it, its kit view included.
    if (m_bCommentType)
        setAttribute(Qt::WA_TransparentForMouseEvents, bIgnore);
    if (m_pSeeThrough)
        m_pSeeThrough->setTakesInput(!bIgnore);
    // The window's own input state above is set even without a running kit; the commands below
    // need one.
    if (m_iWBStatus != 2)
        return;
    LumoWB* kit = LumoWB::shared();
    // On the own share's layer the kit's interface is not switched; what the window lets through
    // decides there.
    if (!bSponsorLayer)
        kit->setWbUserInterfaceWithIsEnable(!bIgnore);
    if (bIgnore) {
        // The laser replaces the drawing tool while the tools are away. SetWBTool has to run after
        // input is switched on again to bring the remembered tool back.
        kit->changeToolWithTool(WhiteboardToolChoice::KitTool::Laser, QStringLiteral("0"));
        setCursor(Qt::ArrowCursor);
    }
}

// ---- showing and hiding the tools ----

void DlgWhiteBoard::onPressHide(bool bHide, QWidget* pWB)
{
    const bool bViewerLayer = m_bCommentType && !m_bSponsor;
    // A signal without a window is accepted by a viewer's layer; the other kinds need to be named.
    if (pWB != this && !(pWB == nullptr && bViewerLayer)) {
        qInfo() << "sigWBBtnPressHide this!=pWB";
        return;
    }
    qInfo() << "sigWBBtnPressHide access, this:" << static_cast<const void*>(this);
    // A board without area has no room for tools, so the request is refused in both directions.
    if (width() == 0 || height() == 0) {
        roomToast(tr("共享在小窗时不支持批注"));
        return;
    }
    // Hiding stays possible while disconnected, and onNetworkChange relies on that; just the way
    // back is refused.
    if (!bHide && !m_bWBConnected) {
        roomToast(tr("白板连接异常，请稍后再试"));
        return;
    }
    if (bHide)
        hideTools();
    else
        showTools();
    // On the own share the capture's cursor setting follows the tools: on when they go away, off
    // when they return.
    if (m_bCommentType && m_bSponsor)
        RtcHelper::instance()->SetCaptureCursor(bHide);
    hideWBPopup();
}

void DlgWhiteBoard::hideTools()
{
    m_pWBToolbar->hide();
    changeToPreWBTool();
    // Placed once per request; later collapses leave the button where it is. resetWBToolPos asks
    // again for a plain whiteboard.
    if (m_bPlaceHideBtn) {
        m_bPlaceHideBtn = false;
        placeHideButton();
    }
    m_pDlgWBHide->showNormal();
    WindowKind::raise(m_pDlgWBHide);
    // Comes after changeToPreWBTool, so that the laser set in here is the tool the kit is left
    // with.
    SetIgnoresMouseEvens(true);
}

void DlgWhiteBoard::showTools()
{
    if (m_bPlaceToolbar) {
        m_bPlaceToolbar = false;
        placeToolbar();
    }
    m_pWBToolbar->showNormal();
    WindowKind::raise(m_pWBToolbar);
    m_pDlgWBHide->hide();
    // Input comes back before the tool is chosen, and SetWBTool then replaces the laser that
    // hideTools left.
    SetIgnoresMouseEvens(false);
    maskWidget();
    SetWBTool();
    VirClickWB();
}

void DlgWhiteBoard::placeHideButton()
{
    const QRect board(boardOrigin(), size());
    // The toolbar's height, not the button's, sets the top, so the button appears level with where
    // the toolbar's top would be.
    const int barHeight = m_pWBToolbar->height();
    const bool bViewerLayer = m_bCommentType && !m_bSponsor;
    QPoint to;
    if (m_bCommentType && m_bSponsor) {
        // The layer covers the whole screen, so the Dock's height is taken off too: a 900 high
        // screen at top 0, a 60 high toolbar and a Dock of 70 give y 770.
        to = QPoint(board.left() + kWBEdgeGap,
                    board.top() + board.height() - barHeight - PlatformOperateMac::GetDockHeight());
    } else if (bViewerLayer && !ExtendScreenManager::GetInstance()->IsDualLayout()) {
        QWidget* room = wbMeetingRoom();
        if (!room)
            return;   // stays where it is
        // Measured from the room's window, not the layer: a room at 100,100 of 1200x800 and a 60
        // high toolbar give 105,764.
        const QRect rc = room->geometry();
        to = QPoint(rc.left() + kWBEdgeGap, rc.top() + rc.height() - barHeight - kWBRoomToolbarGap);
    } else if (bViewerLayer) {
        // In the dual layout the corner is the parent's while the height is still the board's.
        const QPoint parent = parentWidget() ? parentWidget()->mapToGlobal(QPoint(0, 0)) : board.topLeft();
        to = QPoint(parent.x() + kWBEdgeGap, parent.y() + board.height() - barHeight);
    } else {
        to = QPoint(board.left() + kWBEdgeGap, board.top() + board.height() - barHeight);
    }
    m_pDlgWBHide->move(to);
}

void DlgWhiteBoard::placeToolbar()
{
    const QRect board(boardOrigin(), size());
    const int barWidth = m_pWBToolbar->width();
    const int barHeight = m_pWBToolbar->height();
    if (m_bCommentType && m_bSponsor) {
        m_pWBToolbar->move(ownShareToolbarPlace());
        return;
    }
    if (!m_bCommentType) {
        m_pWBToolbar->move(wbCentredLeft(board, barWidth), board.top() + board.height() - barHeight);
        return;
    }
    // The viewer layer: above the room's toolbar when the room shows one.
    if (!m_pToolbar || !m_pToolbar->parentWidget()) {
        if (m_pToolbar)
            m_pToolbar->hide();
        m_pWBToolbar->move(wbCentredLeft(board, barWidth), board.top() + board.height() - barHeight - 10);
    } else if (!ExtendScreenManager::GetInstance()->IsDualLayout()) {
        // The room's toolbar is a child here, so its place has to be mapped to the screen. The
        // tools are centred on it and end 10 pixels above it.
        const QRect tool(m_pToolbar->mapToGlobal(QPoint(0, 0)), m_pToolbar->size());
        qInfo() << "[APP]ptTool:" << tool.topLeft() << ",ptToolParent:" << m_pToolbar->parentWidget()->pos();
        m_pWBToolbar->move(wbCentredLeft(tool, barWidth), tool.top() - barHeight - 10);
    } else {
        // Without a parent the board's own rectangle serves instead.
        QWidget* parent = parentWidget();
        const QRect rc = parent ? QRect(parent->mapToGlobal(QPoint(0, 0)), parent->size()) : board;
        m_pWBToolbar->move(wbCentredLeft(rc, barWidth), rc.top() + rc.height() - barHeight);
    }
}

// The tools over the own share, a layer over the whole screen: centred on
// it, 10 pixels above the bottom of the work area, clear of the task bar.
QPoint DlgWhiteBoard::ownShareToolbarPlace()
{
    const QRect board(boardOrigin(), size());
    const QRect avail = QGlobalData::GetCurAvailableRect(this);
    const int barWidth = m_pWBToolbar->width();
    // Keeps the bar inside the work area's sides. QRect's right() is left plus width minus 1,
    // hence the added 1: an area of 1920 at left 0 and an 800 wide bar allow 0 to 1120, and the
    // centred 560 stands.
    const int left = qBound(avail.left(), wbCentredLeft(board, barWidth), avail.right() + 1 - barWidth);
    // The added 1 makes up for QRect's bottom() in the same way: an area of 1040 at top 0 and a 60
    // high bar give 970.
    return QPoint(left, avail.bottom() + 1 - m_pWBToolbar->height() - kWBOwnShareToolbarGap);
}

void DlgWhiteBoard::resetWBToolPos()
{
    qInfo() << "resetWBToolPos";
    // Compact sizes are for the plain whiteboard; annotation layers keep theirs at any width.
    if (!m_bCommentType) {
        const bool bCompact = width() < kWBCompactWidth;
        for (DlgWhiteBoardPenSelect* picker : {m_pDlgWBPenSelect, m_pDlgWBPenHightlighter, m_pDlgWBShapeSelect})
            picker->set720P(bCompact);
        m_pDlgWBPagePanel->set720P(bCompact);
        // Its size comes back with its place at the corner: it is placed anew.
        m_pDlgWBHide->Set720P(bCompact);
        m_bPlaceHideBtn = true;
        // A visible button is placed now and the request cleared; a hidden one waits for the next
        // hideTools.
        if (m_pDlgWBHide->isVisible()) {
            m_bPlaceHideBtn = false;
            placeHideButton();
        }
        // Works in one direction: widening the window later does not undo it here.
        if (bCompact && m_pWBToolbar->isLargeScreen())
            m_pWBToolbar->resizeFor720P();
    }
    const QRect board(boardOrigin(), size());
    if (m_bCommentType && m_bSponsor)
        m_pWBToolbar->move(ownShareToolbarPlace());
    else
        m_pWBToolbar->move(wbCentredLeft(board, m_pWBToolbar->width()),
                           board.top() + board.height() - m_pWBToolbar->height() - (m_bCommentType ? 10 : 0));
    // Beside the hide button's place at the board's left edge.
    m_pDlgWBShareTipBar->move(board.left() + kWBEdgeGap + m_pDlgWBHide->width(),
                              board.top() + board.height() - m_pDlgWBShareTipBar->height() - 25);
    // Placed after set720P above, so the panel already has its new size.
    m_pDlgWBPagePanel->placeAtCorner(board);
}

// ---- the board's share tip bar ----

void DlgWhiteBoard::showShareTipBar(bool)
{
    const QRect board(boardOrigin(), size());
    DlgWhiteBoardShareTipBar* tip = m_pDlgWBShareTipBar;
    switch (tip->GetStatus()) {
    case 1:
        // The status is set before the height is read, since the tip's size follows its status.
        tip->SetStatus(0);
        if (m_pToolbar)
            m_pToolbar->hide();
        tip->move(board.left() + kWBEdgeGap + m_pDlgWBHide->width(), board.top() + board.height() - tip->height() - 25);
        break;
    case 0:
        tip->SetStatus(1);
        if (m_pToolbar) {
            // Kept for the tip, which sits 1 pixel above the room toolbar: tools at y 840 and a 60
            // high toolbar give 775, and a 20 high tip goes to 754.
            const int top = m_pWBToolbar->y() - m_pToolbar->height() - 5;
            m_pToolbar->move(wbCentredLeft(board, m_pToolbar->width()), top);
            m_pToolbar->showNormal();
            WindowKind::raise(m_pToolbar);
            tip->move(wbCentredLeft(QRect(m_pToolbar->pos(), m_pToolbar->size()), tip->width()),
                      top - tip->height() - 1);
        } else {
            tip->move(wbCentredLeft(board, tip->width()), m_pWBToolbar->y() - tip->height() - 5);
        }
        break;
    // Any other status leaves both bars as they are.
    default:
        break;
    }
}

void DlgWhiteBoard::onClickShareTipBar(QWidget* pWB, bool bShowToolbar)
{
    if (pWB != this)
        return;
    qInfo() << "[APP]sigWBClickShareTipBar, bShowToolbar:" << bShowToolbar;
    // The flag is just logged and passed on; showShareTipBar switches by the tip's own status.
    showShareTipBar(bShowToolbar);
    hideWBPopup();
}

// ---- clicks on an annotation layer ----

void DlgWhiteBoard::maskWidget()
{
    if (!m_bCommentType)
        return;
    if (!m_pSeeThrough) {
        // Without the see-through helper the layer's whole rectangle stays clickable.
        setMask(QRegion(rect()));
        return;
    }
    // The share's bars lie under the layer: clicks on them reach them.
    QRegion bars;
    for (const QRect& bar :
         {DlgShareTipBar::GetInstance(nullptr)->GetGlobalRect(), DlgShareToolBar::GetInstance()->GetGlobalRect()})
        bars += QRect(mapFromGlobal(bar.topLeft()), bar.size());
    // The region is built from the bars' present places, so it has to be set again after they move
    // or appear.
    m_pSeeThrough->setLeftOut(bars);
}

bool DlgWhiteBoard::isCursorInShareTip()
{
    // A viewer's layer gets false even over its own toolbar, so VirClickWB does not stop there.
    if (m_bCommentType && !m_bSponsor)
        return false;
    const QPoint cursor = QCursor::pos();
    DlgShareToolBar* shareBar = DlgShareToolBar::GetInstance();
    if (shareBar->isVisible() && shareBar->geometry().contains(cursor)) {
        // More than a test: finding the cursor over the share toolbar also brings that bar to the
        // front.
        WindowKind::raise(shareBar);
        qInfo() << "DlgWhiteBoard::isCursorInShareTip 0";
        return true;
    }
    if (DlgShareTipBar::GetInstance(nullptr)->geometry().contains(cursor)) {
        qInfo() << "DlgWhiteBoard::isCursorInShareTip 1";
        return true;
    }
    return m_pWBToolbar->geometry().contains(cursor);
}

void DlgWhiteBoard::VirClickWB()
{
    QWidget* view = LumoWBMacDelegate::controlView();
    // Over a bar the focus stays where it is, so the bar's own buttons keep working, and one
    // override cursor is taken back.
    if (!view || isCursorInShareTip()) {
        QApplication::restoreOverrideCursor();
        return;
    }
    const QPoint pt = mapFromGlobal(QCursor::pos());
    if (!rect().contains(pt))
        return;
    // Mouse moves call this again and again; with the focus already there, nothing is raised or
    // activated anew.
    if (view->window()->isActiveWindow() && view->hasFocus())
        return;
    WindowKind::raise(this);
    qInfo() << "VirClickWB, ptCur:" << pt;
    // The kit's view takes the keys (its text tool) and the clicks.
    view->activateWindow();
    // The window is activated first, because Qt gives a widget the keyboard focus only within the
    // active window.
    view->setFocus(Qt::MouseFocusReason);
}

// ---- events ----

void DlgWhiteBoard::mouseMoveEvent(QMouseEvent* event)
{
    QDialog::mouseMoveEvent(event);
    // No focus change while the tools are away, when input passes through the board, or while a
    // dialog lies over it.
    if (m_pWBToolbar->isVisible() && !m_pDlgOverWB)
        VirClickWB();
}

void DlgWhiteBoard::enterEvent(QEvent* event)
{
    QDialog::enterEvent(event);
    qInfo() << "DlgWhiteBoard::enterEvent";
    if (m_bCommentType && !m_bSponsor && m_pWBToolbar->isVisible())
        VirClickWB();
}

void DlgWhiteBoard::leaveEvent(QEvent* event)
{
    QDialog::leaveEvent(event);
    qInfo() << "DlgWhiteBoard::leaveEvent";
    // Takes back one override cursor, and does nothing when none is set.
    QApplication::restoreOverrideCursor();
}

void DlgWhiteBoard::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    qInfo() << "[APP]DlgWhiteBoard::showEvent";
    if (m_ownBars.showNow(this))
        showOwnBars();
}

void DlgWhiteBoard::setVisible(bool visible)
{
    QDialog::setVisible(visible);
    // Both this and showEvent ask m_ownBars, which decides at which of the two the bars appear.
    if (m_ownBars.mappedNow(this, visible))
        showOwnBars();
}

void DlgWhiteBoard::showOwnBars()
{
    m_pWBToolbar->showNormal();
    WindowKind::raise(m_pWBToolbar);
    // A layer shows its toolbar alone, without page panel or tip bar.
    if (m_bCommentType)
        return;
    m_pDlgWBPagePanel->showNormal();
    DlgWhiteBoardShareTipBar* tip = m_pDlgWBShareTipBar;
    const QRect board(boardOrigin(), size());
    if (tip->GetStatus() == 1)
        tip->move(wbCentredLeft(board, tip->width()), m_pWBToolbar->y() - tip->height() - 5);
    else
        tip->move(board.left() + kWBEdgeGap + m_pDlgWBHide->width(), board.top() + board.height() - tip->height() - 25);
    tip->show();
}

void DlgWhiteBoard::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    m_ownBars.hidden();
    m_pWBToolbar->hide();
    m_pDlgWBShareTipBar->hide();
    m_pDlgWBHide->hide();
    m_pDlgWBPagePanel->hide();
    m_pDlgWBShapeSelect->hide();
    // A board hidden with its tools collapsed would otherwise return letting clicks through, since
    // showOwnBars shows the toolbar without switching input on.
    SetIgnoresMouseEvens(false);
}

// ---- the share's toolbar and view ----

void DlgWhiteBoard::onShareToolClickAnnonate()
{
    qInfo() << "[APP]sigShareToolClickAnnonate, m_bSponsor:" << m_bSponsor << ", m_bCommentType:" << m_bCommentType
            << static_cast<const void*>(this) << static_cast<const void*>(parentWidget());
    if (!m_bCommentType)
        return;
    const bool bOtherShare = ShareManager::GetInstance()->IsOtherShare();
    // Another member's share with a viewer's layer is true against false, the own share with the
    // sponsor's layer false against true: both act. Equal values mean the layer belongs to the
    // other kind of share.
    if (bOtherShare != m_bSponsor)
        emit QGlobalData::Instance().sigWBBtnPressHide(false, this);
    QGlobalData::Instance().ClearClickedAnnotate();
}

void DlgWhiteBoard::onShareToolHadShow(bool bHadShow)
{
    qInfo() << "[APP]sigShareToolHadShow, bHadShow:" << bHadShow;
    if (!m_bCommentType || !m_bSponsor)
        return;
    // The bars' rectangles are read when the timer fires, so a bar still being shown or moved can
    // settle first.
    QTimer::singleShot(kWBMaskAfterMs, this, &DlgWhiteBoard::maskWidget);
}

void DlgWhiteBoard::onRemoteShareWgtGeometry(QRect& rcShareWgt)
{
    if (!m_bCommentType || m_bSponsor || m_iWBStatus != 2)
        return;
    qInfo() << "[APP]sigRemoteShareWgtGeometry, rcShareWgt:" << rcShareWgt << ", m_pToolbar:"
            << static_cast<const void*>(m_pToolbar);
    setGeometry(rcShareWgt);
    // Read after setGeometry, so it has the new size; the kit's frame starts at 0,0 because it is
    // relative to this window.
    m_rcWB = QRect(0, 0, width(), height());
    LumoWB::shared()->updataFrameWithFrame(m_rcWB);
    // A share without area leaves nothing to draw on: both tool windows go and clicks pass
    // through. A later rectangle with area places them again but does not show them.
    if (rcShareWgt.width() == 0 || rcShareWgt.height() == 0) {
        m_pDlgWBHide->hide();
        m_pWBToolbar->hide();
        SetIgnoresMouseEvens(true);
        return;
    }
    const QRect board(boardOrigin(), size());
    const int barWidth = m_pWBToolbar->width();
    const int barHeight = m_pWBToolbar->height();
    if (m_pToolbar && m_pToolbar->parentWidget()) {
        const QRect tool(m_pToolbar->mapToGlobal(QPoint(0, 0)), m_pToolbar->size());
        m_pWBToolbar->move(wbCentredLeft(tool, barWidth), tool.top() - barHeight - 10);
    } else {
        if (m_pToolbar)
            m_pToolbar->hide();
        m_pWBToolbar->move(wbCentredLeft(board, barWidth), board.top() + board.height() - barHeight - 10);
    }
    m_pDlgWBShareTipBar->move(board.left() + kWBEdgeGap + m_pDlgWBHide->width(),
                              board.top() + board.height() - m_pDlgWBShareTipBar->height() - 25);
    m_pDlgWBPagePanel->placeAtCorner(board);
    if (QWidget* room = wbMeetingRoom()) {
        const QRect avail = QGlobalData::GetCurAvailableRect(this);
        const QRect rc = room->geometry();
        // The room's window counts while its top left corner is in the work area. With a room at
        // -200,100, a work area of 1440x875 at 0,25 and a 60 high toolbar, the work area is used
        // and the button goes to 5,764.
        const QRect base = avail.contains(rc.topLeft()) ? rc : avail;
        m_pDlgWBHide->move(base.left() + kWBEdgeGap, base.top() + base.height() - barHeight - kWBRoomToolbarGap);
    }
}
