// The room has no system frame: it shows the resize cursors at its edges,
// resizes and moves itself, and closes its drop-down menu on outside clicks,
// all from one filter on the whole application.
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "CGlobal.h"
#include "Component/PopupPlacement.h"
#include "Component/WindowKind.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Shell/MeetingRoomFrameEdges.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsAudioSettingDlg.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsBasicSettingDlg.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsSubtitleSettingDlg.h"
#include "MeetingRoom/Attendees/ChatWidget.h"
#include "MeetingRoom/Share/DlgSelectShareSource.h"
#include "MeetingRoom/Share/DlgShareTipBar.h"
#include "MeetingRoom/Share/DlgShareToolBar.h"
#include "MeetingRoom/Attendees/MeetingroomRaiseHandWgt.h"
#include "MeetingRoom/Shell/ResizeableWindowWidget.h"
#include "MeetingRoom/Shell/WidgetForAttendeeBtnDrop.h"
#include "MeetingRoom/Toolbar/ToolBarMoreWidget.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "MeetingRoom/Settings/VideoSettingPopWindow.h"
#include "MeetingRoom/Shell/WindowTitleWidget.h"
#include "QGlobalData.h"
#include "QGlobalDataSignals.h"

#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QDebug>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>

namespace {
// Holds the replaceable source of the cursor position. As a local static it exists from its first
// use, whatever the order in which other statics are set up.
std::function<QPoint()>& cursorSource()
{
    static std::function<QPoint()> fn;
    return fn;
}
// Drag steps of a maximised room before it restores itself; kept across drags.
int g_iMaxDragSteps = 0;
// Last press or move step on the popped-out attendee and chat panels.
QPoint g_ptAttendeePopup;
// Kept apart from the attendee point, so that a drag of one panel does not start from the other's
// last position.
QPoint g_ptChatPopup;
// Seven move events on a maximised room only count; the eighth restores it. A slight shake during
// a click on the title therefore does not restore the window.
constexpr int kMaxDragStepsBeforeRestore = 7;
}  // namespace

// The source is shared by the whole process. Passing an empty function brings back the real
// cursor.
void MeetingRoomDialog::SetCursorPosSource(std::function<QPoint()> fn) { cursorSource() = std::move(fn); }

// The resize code reads the cursor here, so a replaced source steers it; dragging the room uses
// the position in the mouse event instead.
QPoint MeetingRoomDialog::CursorPos()
{
    const auto& fn = cursorSource();
    return fn ? fn() : QCursor::pos();
}

// Works out which edge or corner the cursor is over and keeps it in m_iResizeArea, which the later
// resize steps read. It must therefore not run during a resize, or the area could change halfway.
void MeetingRoomDialog::TestSetMouseShape()
{
    const QPoint ptGlobal = CursorPos();
    m_iResizeArea = MeetingRoomFrameEdges::AreaAt(mapFromGlobal(ptGlobal), size());
    const Qt::CursorShape shape = MeetingRoomFrameEdges::CursorFor(m_iResizeArea);
    // The room's own cursor is more than a picture: the event filter reads its shape on a press to
    // decide whether a resize begins. The override cursor below makes the same shape show over
    // child widgets.
    setCursor(shape);
    // Replace our override cursor in place rather than stacking another.
    if (m_bOverrideCursor)
        QGuiApplication::changeOverrideCursor(QCursor(shape));
    else
        QGuiApplication::setOverrideCursor(QCursor(shape));
    // Says that one override cursor of ours is on the application's stack. Code that takes it off
    // has to clear this flag too, or the next call would change a cursor that is no longer there.
    m_bOverrideCursor = true;
}

// Besides answering, it moves m_ptLastCursor to the present position, so a call shifts the point
// from which the next resize step is measured.
bool MeetingRoomDialog::CanResize(int, int iNewWidth, int iNewHeight)
{
    const QPoint pt = CursorPos();
    const bool bOk = MeetingRoomFrameEdges::CanGrow(m_iResizeArea, geometry(), pt, iNewWidth, iNewHeight);
    m_ptLastCursor = pt;
    return bOk;
}

// One step of a resize: the distance from the last cursor position is applied to the edge in
// m_iResizeArea, within the minimum size.
void MeetingRoomDialog::TestResizeForMouseMove()
{
    const QPoint pt = CursorPos();
    const QRect rc = MeetingRoomFrameEdges::StepGeometry(m_iResizeArea, geometry(), pt, m_ptLastCursor,
                                                         minimumSize());
    // Advanced even when the step gives no valid rectangle; the next step then counts from here
    // and not from the start of the drag.
    m_ptLastCursor = pt;
    if (rc.isValid())
        setGeometry(rc);
}

// Works as a toggle. The event filter relies on this and calls it to close a visible menu.
void MeetingRoomDialog::on_pushButtonDrop_clicked()
{
    if (!m_pSideMenu)
        return;
    if (m_pSideMenu->isVisible()) {
        m_pSideMenu->hide();
        return;
    }
    // Under the drop button, right edges in line: the panel's title beside
    // the button stays in sight.
    QWidget* drop = ui->pushButtonDrop;
    // In global coordinates, because the menu is placed on the screen and not inside the room.
    const QRect anchor(drop->mapToGlobal(QPoint(0, 0)), drop->size());
    const QScreen* screen = drop->screen();
    // The horizontal offset lines up the right edges: a button 30 wide and a menu 200 wide give
    // -170, so the menu starts 170 to the left of the button. Without a screen an empty area is
    // passed.
    m_pSideMenu->move(PopupPlacement::below(anchor, m_pSideMenu->size(), drop->width() - m_pSideMenu->width(), 2,
                                            screen ? screen->availableGeometry() : QRect()));
    m_pSideMenu->showNormal();
    m_pSideMenu->raise();
}

// Sees the events of every object in the application, so each branch has to check watched or the
// room's state itself. Apart from subtitle input, which may be consumed at the top, events are
// passed on to QDialog's filter after the room has reacted.
bool MeetingRoomDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The filter can be called while the form does not exist, and nearly everything below reads
    // it.
    if (!ui)
        return QDialog::eventFilter(watched, event);
    if (forwardSubtitleInput(watched, event))
        return true;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A cursor other than the arrow means that TestSetMouseShape found an edge under it, so
        // this press starts a resize. The starting point is taken now, so the first step does not
        // jump.
        if (cursor().shape() != Qt::ArrowCursor) {
            m_bResizing = true;
            m_bMoving = false;
            m_ptLastCursor = CursorPos();
        }
        break;
    case QEvent::MouseButtonRelease:
        m_bResizing = false;
        break;
    case QEvent::FocusOut:
        // The share toolbar's pop-ups close when the focus goes elsewhere.
        if (!DlgShareToolBar::GetInstance(nullptr)->IsCanHide())
            emit QGlobalDataSignals::Instance().sigFocusOut(watched);
        break;
    case QEvent::MouseMove:
        if (m_bResizing) {
            // A running resize comes first, and the edge is not looked up again until the button
            // is released. Otherwise the edge cursors are offered only for a normal window, and
            // not over a scroll bar.
            TestResizeForMouseMove();
        } else if (!isMaximized() && !m_bFullScreen && !isMinimized() && !TestMoveOnScrollBar()) {
            TestSetMouseShape();
            m_ptLastCursor = CursorPos();
        }
        break;
    case QEvent::Resize:
        // Resize events of other widgets arrive here too; only the room's own may touch the share
        // bar and panels, and not once teardown has begun.
        if (watched == this && !m_bTearingDown) {
            ui->toolbarWidget->showInvateTip(false);
            // The bar naming another attendee's share is placed anew.
            if (CGlobal::Instance().IsOtherShare())
                emit DlgShareTipBar::GetInstance(nullptr)->sigShowShareTipBar(true);
            if (m_bFullScreen || isMaximized())
                emit QGlobalData::Instance().sigReiseMeetingRoom(false);
            if (isSubtitlePanelVisible())
                ShowSubtitle(true, false);
            else if (isMaximized())
                ui->frameAttendeeAndChat->hide();
        }
        // The docked panel follows the strip, once the room's layout has sized it.
        if (watched == ui->frameAttendeeAndChat)
            placeDockedPanel();
        break;
    default:
        break;
    }
    QWidget* panel = ui->WidgetAttendeeAndChat;
    const bool bPanelEvent = watched == panel
                             && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove);
    // Style 4 is the popped-out state, in which the panel is dragged by its body. If both styles
    // are 4, the attendee panel decides which point and which size are used.
    if (bPanelEvent && (m_emAttendeeStyle == 4 || m_iChatWidgetStyle == 4)) {
        const bool bAttendee = m_emAttendeeStyle == 4;
        QPoint& ptKept = bAttendee ? g_ptAttendeePopup : g_ptChatPopup;
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (event->type() == QEvent::MouseButtonPress) {
            panel->showNormal();
            WindowKind::raise(panel);
            ptKept = mouse->globalPos();
        } else if (mouse->buttons() == Qt::LeftButton) {
            // Moves by the distance since the last step: a panel at (100, 100) with the kept point
            // (500, 300) and the cursor now at (510, 305) goes to (110, 105). The kept point must
            // then be advanced, or the same distance would be added again.
            panel->move(panel->pos() + mouse->globalPos() - ptKept);
            // The size is set again on each drag step: 520 by 500 for roles up to 2, 400 by 460
            // for higher role numbers, and 520 by 580 for the chat.
            if (bAttendee)
                panel->resize(roleNow() <= 2 ? QSize(520, 500) : QSize(400, 460));
            else
                panel->resize(520, 580);
            ptKept = mouse->globalPos();
        }
    }
    // The frameless share picker has no title bar: it is dragged by its body.
    DlgSelectShareSource* const picker = m_shareSource.built();
    if (picker && watched == picker
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove))
        picker->testMove(static_cast<QMouseEvent*>(event));
    forwardDeviceSettingsDrag(watched, event);
    dragQualityMonitor(watched, event);
    // The meeting settings are dragged by their body too.
    MeetingMoreSettingsBasicSettingDlg* const settings = m_basicSettingDlg.built();
    if (settings && (watched == settings || watched == settings->form().frmFrame)
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove))
        settings->testMove(static_cast<QMouseEvent*>(event));
    if (watched == ui->MeetingRoomDialogFrame && event->type() == QEvent::Resize)
        TestReiszeToolbar();
    // Clicks outside are caught here because the press may land on any widget, where the room's
    // own mousePressEvent need not see it.
    if (event->type() == QEvent::MouseButtonPress) {
        const QPoint ptGlobal = static_cast<QMouseEvent*>(event)->globalPos();
        if (m_pSideMenu && m_pSideMenu->isVisible()) {
            // The menu was placed in global coordinates, so its position can be compared directly
            // with the global point of the press.
            const QRect rcDrop(m_pSideMenu->pos(), m_pSideMenu->size());
            qInfo() << "ptGlobal:" << ptGlobal << ",ptDrop:" << m_pSideMenu->pos() << ",rcDrop:" << rcDrop;
            if (!rcDrop.contains(ptGlobal))
                on_pushButtonDrop_clicked();
        }
        const bool bPopupHost = (settings && settings->isVisible())
                                || (m_pAudioSettingDlg && m_pAudioSettingDlg->isVisible())
                                || (m_pVideoSettingWnd && m_pVideoSettingWnd->isVisible())
                                || (m_pSubtitleSettingDlg && m_pSubtitleSettingDlg->isVisible())
                                || (m_pChatWidget && m_pChatWidget->isVisible());
        // Asks open combo box lists to close; sent only while one of the windows listed above is
        // visible.
        if (bPopupHost)
            emit QGlobalDataSignals::Instance().sigMeetingRoomComboxPopupHide();
        QLineEdit* search = ui->searchLineEdit;
        if (watched != search && search->isVisible()) {
            // Click focus keeps the Tab key from bringing the focus back to the search field once
            // a press elsewhere has taken it away.
            search->setFocusPolicy(Qt::ClickFocus);
            search->clearFocus();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void MeetingRoomDialog::mousePressEvent(QMouseEvent* event)
{
    ui->toolbarWidget->HidePopupTip();
    const int iTitleHeight = ui->windowTitleWidget->height();
    const int y = int(event->localPos().y());
    // The grip reaches 10 pixels below the title: with a title 40 high, y from 1 to 49 starts a
    // move. A press that began a resize has already set m_bResizing in the event filter, so the
    // two do not run together.
    if (!m_bResizing && event->button() == Qt::LeftButton && !m_bFullScreen && y > 0 && y < iTitleHeight + 10) {
        m_bMoving = true;
        // The distance from the window's corner to the cursor, in global coordinates;
        // mouseMoveEvent subtracts it to keep the grabbed point under the cursor.
        m_ptDragOffset = event->globalPos() - pos();
    }
    // A click in the video area hides the toolbar, the next one brings it back;
    // while the local user shares it stays hidden.
    QWidget* title = ui->windowTitleWidget;
    QWidget* toolbar = ui->toolbarWidget;
    const bool bSelfShare = QGlobalData::Instance().IsSelfShare();
    if (m_bFullScreen) {
        const int iTitleBottom = title->isVisible() ? title->height() : 0;
        if (y > iTitleBottom) {
            toolbar->hide();
            title->hide();
            if (m_pRaiseHandTimer && m_pRaiseHandTimer->isActive() && m_pRaiseHandWgt)
                m_pRaiseHandWgt->hide();
        } else {
            title->show();
            toolbar->setVisible(!bSelfShare);
        }
        ShowFullScreenButton();
    } else if (y > iTitleHeight && toolbar->isVisible()) {
        toolbar->hide();
    } else {
        toolbar->setVisible(!bSelfShare);
    }
    // The menu and its button are changed together, so the button does not stay checked with the
    // menu closed.
    if (m_pToolBarMore && m_pToolBarMore->isVisible()) {
        m_pToolBarMore->hide();
        ui->toolbarWidget->UncheckMore();
    }
    QDialog::mousePressEvent(event);
}

// Moves the room while m_bMoving is set by a press on the title; other moves go to QDialog.
void MeetingRoomDialog::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_bMoving)
        return QDialog::mouseMoveEvent(event);
    const QPoint ptGlobal = event->globalPos();
    if (isMaximized()) {
        if (g_iMaxDragSteps >= kMaxDragStepsBeforeRestore) {
            g_iMaxDragSteps = 0;
            // The window has to leave the maximised state before the remembered geometry is set,
            // and the title bar's style is switched along with it.
            showNormal();
            setGeometry(m_rcNormal);
            ui->windowTitleWidget->setNormalScreenStyle();
            // The restored window is elsewhere, so the old offset no longer fits. With the cursor
            // at x 900 and the window at 300 the offset becomes (600, 10), and a next move to
            // (905, 20) puts the corner at (305, 10).
            m_ptDragOffset = QPoint(ptGlobal.x() - x(), 10);
            return;
        }
        ++g_iMaxDragSteps;
    }
    QDialog::move(ptGlobal - m_ptDragOffset);
    // Taken again from the position the window really got, which may differ from the one asked for
    // if the system limits the move.
    m_ptDragOffset = ptGlobal - pos();
    emit QGlobalDataSignals::Instance().sigMeetingRoomHadMove();
}

void MeetingRoomDialog::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_pToolBarMore && m_pToolBarMore->isVisible()) {
        m_pToolBarMore->hide();
        ui->toolbarWidget->UncheckMore();
    }
    // A click in the room closes the attendee panel's pop-up.
    ui->widgetAttendee->hidePopup();
    // Ends a move or a resize, whichever was running; after a resize the cursor goes back to the
    // arrow, so that the next press does not count as one on an edge.
    if (m_bMoving) {
        m_bMoving = false;
    } else if (m_bResizing) {
        m_bResizing = false;
        setCursor(Qt::ArrowCursor);
    } else if (m_pToolBarMore) {
        m_pToolBarMore->hide();
    }
    QDialog::mouseReleaseEvent(event);
}

// Decides by the centre: a room whose centre lies on a remaining screen stays as it is, even if
// part of it was on the lost one. Otherwise it is centred in the fallback area and shrunk to fit.
QRect MeetingRoomDialog::RectAfterScreenGone(const QRect& rcRoom, const QRect& rcGone, const QList<QRect>& remaining,
                                             const QRect& rcFallback)
{
    const QPoint ptCentre = rcRoom.center();
    for (const QRect& rc : remaining)
        if (rc != rcGone && rc.contains(ptCentre))
            return rcRoom;
    // With no area to move to, the old rectangle is kept rather than one of no size.
    if (rcFallback.isEmpty())
        return rcRoom;
    const QSize size = rcRoom.size().boundedTo(rcFallback.size());
    // A room of 800 by 600 and a fallback of 1440 by 875 at (0, 25) give x = 320 and y = 25 + 137
    // = 162.
    return QRect(rcFallback.x() + (rcFallback.width() - size.width()) / 2,
                 rcFallback.y() + (rcFallback.height() - size.height()) / 2, size.width(), size.height());
}

void MeetingRoomDialog::onScreenGone(const QRect& rcGone)
{
    if (!ui)
        return;
    // The lost screen may still be in the application's list, so it is left out by its geometry.
    QList<QRect> remaining;
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->geometry() != rcGone)
            remaining << screen->geometry();
    QScreen* primary = QGuiApplication::primaryScreen();
    const QRect rcAvail = primary ? primary->availableGeometry() : QRect();
    const QRect rcFull = primary ? primary->geometry() : QRect();
    qInfo() << "[APP]MeetingRoomDialog screen removed:" << rcGone << ",room:" << geometry()
            << ",m_bFullScreen:" << m_bFullScreen << ",isMaximized:" << isMaximized();
    // The remembered normal geometry is corrected as well, since a maximised room that is dragged
    // restores to it and would otherwise land on the lost screen.
    m_rcNormal = RectAfterScreenGone(m_rcNormal, rcGone, remaining, rcAvail);
    // A full-screen room is fitted to the whole primary screen, any other to the area that the
    // system's bars leave free.
    setGeometry(RectAfterScreenGone(geometry(), rcGone, remaining, m_bFullScreen ? rcFull : rcAvail));
}
