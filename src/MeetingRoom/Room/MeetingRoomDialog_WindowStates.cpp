// The room's window states: normal with a remembered geometry, its own
// maximised state, full screen with the floating toolbar, minimised; and the
// widening of the room for a side panel docked at its right edge.
#include "Component/WindowKind.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "HubFont.h"
#include "MeetingRoom/Video/AttendeeVideoLayout.h"
#include "MeetingRoom/Share/DlgShareOtherTipBar.h"
#include "MeetingRoom/Share/DlgShareTipBar.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "MeetingRoom/Toolbar/RecordFloatBar.h"
#include "MeetingRoom/Shell/ResizeableWindowWidget.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "MeetingRoom/Shell/WidgetFullScreenButton.h"
#include "MeetingRoom/Shell/WindowTitleWidget.h"
#include "QGlobalData.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QFrame>
#include <QGuiApplication>
#include <QLayout>
#include <QScopeGuard>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

namespace {
constexpr int kToolbarHeight = 76;
constexpr int kSidePanelWidth = 319;
constexpr int kFloatMinWidth = 914;
constexpr int kFloatBottomGap = 21;
constexpr int kFloatPercent = 64;
constexpr int kHandUpAbove = 120;
// Measured from the room's bottom edge up to the button's top edge: a full-screen room 1080 high
// puts the button at y 940.
constexpr int kHandUpAboveFull = 140;
constexpr int kButtonGap = 12;
constexpr int kShareStatusWhiteboard = 3;

const char* yesNo(bool b) { return b ? "true" : "false"; }
int shareStatus() { return ShareManager::GetInstance()->GetShareStatus(); }
} // namespace

// Hides QWidget's own isMaximized, which is not virtual, and answers from the title bar's flag.
// slotShowMaximized enlarges the room by geometry alone, so Qt's window state cannot tell. Without
// ui the answer is false.
bool MeetingRoomDialog::isMaximized() const { return ui && ui->windowTitleWidget->m_bMaximized; }

// The left margin stands for all four, since setRoomMargins sets them equal. A dialog without a
// layout counts as margin 0.
int MeetingRoomDialog::GetCurContentsMargin() const
{
    return layout() ? layout()->contentsMargins().left() : 0;
}

void MeetingRoomDialog::setRoomMargins(int iMargin)
{
    if (layout())
        layout()->setContentsMargins(iMargin, iMargin, iMargin, iMargin);
}

// Takes 64 percent of the screen, but at least 914 unless the screen itself is narrower. A width
// of 1920 gives 1228 (1228.8 truncated); 1366 gives 874 and is raised to 914; 800 gives 512 and
// ends as the full 800.
int MeetingRoomDialog::FloatToolbarWidth(int iScreenWidth)
{
    const int iWidth = iScreenWidth * kFloatPercent / 100;
    if (iWidth >= kFloatMinWidth)
        return iWidth;
    return iScreenWidth < kFloatMinWidth ? iScreenWidth : kFloatMinWidth;
}

// Repairs a stored rectangle whose top lies above the screen, where the title bar could not be
// reached. Left edge and width are kept, but the old height is dropped for one based on
// iMinHeight. A rectangle that starts at or below the screen's top comes back unchanged.
QRect MeetingRoomDialog::PullNormalBelowTop(const QRect& rcNormal, const QRect& rcScreen, int iMinHeight)
{
    QRect rc = rcNormal;
    if (rc.top() < rcScreen.top()) {
        rc.setTop(rcScreen.top());
        rc.setBottom(rcScreen.top() + iMinHeight);
    }
    return rc;
}

// Reserves space under the video for the part of the docked toolbar that overlaps the frame; a
// floating or full-screen toolbar covers the video and reserves none. The toolbar's y is compared
// in the dialog's coordinates, so the docked toolbar has to be a child of the dialog.
void MeetingRoomDialog::fitVideoAreaToToolbar()
{
    int iBottom = 0;
    if (!m_bToolBarFloat && !m_bFullScreen) {
        // The docked toolbar's top against the frame's bottom edge.
        const QWidget* frame = ui->MeetingRoomDialogFrame;
        const int iFrameBottom = frame->mapTo(this, QPoint(0, frame->height())).y();
        // With the frame's bottom at 700 and the toolbar's top at 626 the margin is 74. The bounds
        // keep it from going negative or beyond the toolbar's height while either widget is still
        // unplaced.
        iBottom = qBound(0, iFrameBottom - ui->toolbarWidget->y(), ui->toolbarWidget->height());
    }
    QMargins margins = ui->gridLayout_4->contentsMargins();
    // Setting margins triggers a new layout pass, so an unchanged value is left alone.
    if (margins.bottom() != iBottom) {
        margins.setBottom(iBottom);
        ui->gridLayout_4->setContentsMargins(margins);
    }
}

// Centres the button horizontally on the position the toolbar reports for its attendee entry. That
// position is relative to the toolbar, and iExtraX carries the toolbar's offset inside the room.
// iY is the button's top edge.
void MeetingRoomDialog::placeHandUp(int iY, int iExtraX)
{
    const int x = ui->toolbarWidget->GetAttendeePos().x() + iExtraX - m_pBtnHandUp->width() / 2;
    m_pBtnHandUp->move(x, iY);
}

void MeetingRoomDialog::showNormal()
{
    qInfo() << "[APP]MeetingRoomDialog::showNormal";
    QDialog::showNormal();
    QtVideoHelper::SetMeetingRoomMinimized(false);
    if (!isMaximized())
        setRoomMargins(0);
}

// Uses the window manager's maximised state, unlike slotShowMaximized, which sets a geometry. The
// title bar's flag is not changed here, so isMaximized() does not follow from this call.
void MeetingRoomDialog::showMaximized()
{
    qInfo() << "[APP]MeetingRoomDialog::showMaximized";
    setRoomMargins(0);
    QDialog::showMaximized();
    QtVideoHelper::SetMeetingRoomMinimized(false);
}

void MeetingRoomDialog::showFullScreen()
{
    const QRect rc = QGlobalData::GetCurDesktopRect(nullptr);
    setGeometry(rc);
    setRoomMargins(0);
    // The window manager's own full-screen state: only that puts the room
    // over the desktop's panels; a geometry alone leaves them on top.
    QDialog::showFullScreen();
    QtVideoHelper::SetMeetingRoomMinimized(false);
}

void MeetingRoomDialog::showMinimized()
{
    // Frameless windows of X11 and Wayland minimise without a style change.
    QDialog::showMinimized();
    QtVideoHelper::SetMeetingRoomMinimized(true);
    if (m_pRecordFloatBar && m_pRecordFloatBar->isVisible()) {
        // Shown again as a window of its own, it stays on screen.
        m_pRecordFloatBar->hide();
        m_pRecordFloatBar->show();
    }
}

// Only a normal room's geometry is one to return to.
void MeetingRoomDialog::keepNormalGeometry()
{
    // Call it before any of these states changes; afterwards geometry() may already be the
    // enlarged one, and the room would lose the size to return to.
    if (!m_bFullScreen && !isMaximized() && !isMinimized())
        m_rcNormal = geometry();
}

void MeetingRoomDialog::slotShowMaximized()
{
    // Has to be read before setGeometry below replaces it. If the flag is already set, m_rcNormal
    // keeps its earlier value.
    if (!isMaximized())
        m_rcNormal = geometry();
    setRoomMargins(0);
    setGeometry(QGlobalData::GetCurAvailableRect(nullptr));
    placeHandUp(height() - kHandUpAbove, 0);
}

// Brings the room back to m_rcNormal, first moved down if it starts above its screen, then gives
// back any width still held for a side panel. What results is stored as the new normal geometry.
void MeetingRoomDialog::slotShowNormal()
{
    qInfo() << "[APP]slotShowNormal";
    m_bFullScreen = false;
    showNormal();
    const QList<QScreen*> screens = QGuiApplication::screens();
    int iScreen = screens.indexOf(screen());
    // indexOf gives -1 for a screen that is no longer listed; the first screen then serves as
    // reference.
    if (iScreen < 0 || iScreen >= screens.size())
        iScreen = 0;
    if (!screens.isEmpty())
        m_rcNormal = PullNormalBelowTop(m_rcNormal, screens.at(iScreen)->geometry(), m_iMinHeight);
    setGeometry(m_rcNormal);
    const int iMargin = GetCurContentsMargin();
    placeHandUp(height() - iMargin - kHandUpAbove, iMargin);
    // Has to run after the resize, because it stores the geometry the room ends up with. That is
    // why it is handed over as a callback when the panel is hidden and called directly otherwise.
    auto keepNormal = [this] {
        m_rcNormal = geometry();
        setRoomMargins(0);
    };
    if (ui->WidgetAttendeeAndChat->isHidden())
        TestResizeRoomForShowAttendeeAndChat(false, keepNormal, false, true);
    else
        keepNormal();
}

void MeetingRoomDialog::FullScreenUI(bool bFull)
{
    // Set before anything else: SetToolBarFloat, TestReiszeToolbar, fitVideoAreaToToolbar and
    // ShowFullScreenButton read it and would otherwise work for the state being left.
    m_bFullScreen = bFull;
    WindowTitleWidget* title = ui->windowTitleWidget;
    if (bFull) {
        // Full screen shows no docked panel: the room comes back without the
        // width it took for one, and a panel popped out meanwhile widens it
        // once as it docks.
        if (m_bExtendWidgetForAttendeeOrChat) {
            m_rcNormal.setWidth(m_rcNormal.width() - RealSize(kSidePanelWidth));
            m_bExtendWidgetForAttendeeOrChat = false;
        }
        setMinimumWidth(m_iMinWidth);
        PlatformOperateMac::Get()->HideMacMenuAndDock(true);
        const QRect rcScreen = QGlobalData::GetCurDesktopRect(this);
        // Straight from the normal window to full screen: the window manager
        // then gives back the normal window when it ends.
        showFullScreen();
        title->setFullScreenStyle();
        // A child of the dialog instead of a layout item, so it can lie over the whole room.
        // setParent also hides a widget, hence the show() further down.
        title->setParent(this);
        title->setGeometry(0, 0, rcScreen.width(), rcScreen.height());
        title->hide();
        title->showMaxBtn(false);
        title->showMinBtn(false);
        ui->frameAttendeeAndChat->hide();
        orderFloatWindow(1, 1, 0, false);
        title->show();
        reLayout(size());
        placeHandUp(height() - kHandUpAboveFull,
                    (ui->MeetingRoomDialogFrame->width() - ui->toolbarWidget->width()) / 2);
        ui->toolbarWidget->hide();
        SetToolBarFloat(true);
        ui->toolbarWidget->show();
        return;
    }
    const int iMode = CurLayoutMode();
    // Takes the panel's width off the right edge and leaves the left one in place: 1500 wide with
    // a panel of 319 comes back as 1181.
    if (iMode >= 4 && iMode <= 8 && isSubtitlePanelVisible())
        m_rcNormal.setRight(m_rcNormal.right() - ui->frameAttendeeAndChat->width());
    PlatformOperateMac::Get()->HideMacMenuAndDock(false);
    // The full-screen state has to end before the stored rectangle is applied, or the geometry
    // would go to a window the window manager still holds at screen size.
    QDialog::showNormal();
    setGeometry(m_rcNormal);
    TestResizeRoomForShowAttendeeAndChat(false, nullptr, false, true);
    title->setNormalScreenStyle();
    title->setParent(ui->widgetMeetingRoom);
    // Full screen took the title bar out of this layout; index 0 puts it back above the room's
    // other content.
    ui->verticalLayoutMainAndSidebar->insertWidget(0, title);
    title->move(0, 0);
    title->show();
    title->showMaxBtn(true);
    title->showMinBtn(true);
    orderFloatWindow(1, 2, 0, false);
    const int iMargin = GetCurContentsMargin();
    placeHandUp(height() - iMargin - kHandUpAbove, iMargin);
    SetToolBarFloat(false);
    ui->toolbarWidget->show();
    ShowFullScreenButton();
    emit QGlobalData::Instance().sigReiseMeetingRoom(false);
    // The invitation tip follows its button to the normal window.
    ui->toolbarWidget->showInvateTip(false);
}

void MeetingRoomDialog::on_pushButtonFullScreen_clicked()
{
    qInfo() << "m_bFullScreen:" << yesNo(m_bFullScreen);
    // Must come before the flag flips. On entering, it stores the normal window; on leaving,
    // m_bFullScreen is still true, so the screen-sized geometry does not overwrite m_rcNormal.
    keepNormalGeometry();
    m_bFullScreen = !m_bFullScreen;
    FullScreenUI(m_bFullScreen);
}

void MeetingRoomDialog::onFullScreenButton()
{
    if (ui->windowTitleWidget->m_bMaximized)
        m_pWidgetFullScreenButton->move(m_pWidgetFullScreenButton->pos() + QPoint(0, 30));
    on_pushButtonFullScreen_clicked();
    m_pWidgetFullScreenButton->setFullScreen(m_bFullScreen);
}

void MeetingRoomDialog::ShowFullScreenButton()
{
    if (!m_pWidgetFullScreenButton)
        return;
    QWidget* area = ui->widgetAttendeeVideoLayout;
    // Keeps the button 12 px inside the video area's right edge: an area 1200 wide and a button 40
    // wide give x 1148.
    const int x = area->width() - m_pWidgetFullScreenButton->width() - kButtonGap;
    int y = kButtonGap;
    if (m_bFullScreen && ui->windowTitleWidget->isVisible())
        y = ui->windowTitleWidget->height() + kButtonGap;
    m_pWidgetFullScreenButton->move(x, y);
    m_pWidgetFullScreenButton->showNormal();
    m_pWidgetFullScreenButton->raise();
    if (m_pShareOtherTipBar)
        m_pShareOtherTipBar->MoveToParetCenter();
    if (QGlobalData::Instance().IsSelfShare())
        ShowScreenTagForLocalShare();
    else
        ShowScreenTag();
}

// Floats the toolbar over the screen or docks it at the room's bottom. Whiteboard sharing floats
// it even when bFloat is false, and in full screen a request to dock changes nothing.
void MeetingRoomDialog::SetToolBarFloat(bool bFloat)
{
    ToolBarWidget* toolbar = ui->toolbarWidget;
    // Hidden and shown again, or handed over, it keeps the pop-ups the user opened.
    toolbar->setMoving(true);
    // The guard ends the moving state on the early returns as well; left on, the toolbar would go
    // on acting as if it were being moved.
    const auto moved = qScopeGuard([toolbar] { toolbar->setMoving(false); });
    if (shareStatus() == kShareStatusWhiteboard || bFloat) {
        m_bToolBarFloat = true;
        const QRect rcScreen = ExtendScreenManager::GetInstance()->GetDlgRoomSouldInScreen();
        toolbar->hide();
        toolbar->setFloatStyle();
        toolbar->resize(FloatToolbarWidth(rcScreen.width()), RealSize(kToolbarHeight));
        toolbar->show();
        // Centred on the screen, 21 px above its bottom edge, in the
        // coordinates of whatever holds the toolbar now.
        const QPoint global(rcScreen.x() + (rcScreen.width() - toolbar->width()) / 2,
                            rcScreen.y() + rcScreen.height() - toolbar->height() - kFloatBottomGap);
        QWidget* holder = toolbar->parentWidget();
        // A child widget is moved in its parent's coordinates, a window in global ones. On a 1920
        // by 1080 screen at the origin, an unscaled toolbar of 1228 by 76 lands at global (346,
        // 983).
        toolbar->move(holder && !toolbar->isWindow() ? holder->mapFromGlobal(global) : global);
        fitVideoAreaToToolbar();
        return;
    }
    if (CGlobal::Instance().IsTVVersion()) {
        toolbar->show();
        return;
    }
    if (m_bFullScreen)
        return;
    // Cleared before TestReiszeToolbar below, whose call to fitVideoAreaToToolbar reserves no
    // space while the flag is set.
    m_bToolBarFloat = false;
    // Handed back only when held elsewhere: each hand-over restyles the whole
    // toolbar, and the join docks it more than once.
    if (toolbar->parentWidget() != this || toolbar->isWindow()) {
        toolbar->setParent(ui->widgetMeetingRoom);
        toolbar->setFullBottomStyle();
        toolbar->showNormal();
        toolbar->raise();
        // The dialog must be the final parent, since the docked position is worked out in its
        // coordinates. Reparenting hides the toolbar again, so the show() at the end is needed.
        toolbar->setParent(this);
    } else {
        toolbar->setFullBottomStyle();
        toolbar->showNormal();
    }
    toolbar->raise();
    TestReiszeToolbar();
    ui->widgetMeetingRoom->update();
    toolbar->show();
}

void MeetingRoomDialog::TestReiszeToolbar()
{
    if (m_bFullScreen)
        return;
    QWidget* room = ui->widgetMeetingRoom;
    // The toolbar reaches 2 px below the room area: with the room at y 0, 700 high, and an
    // unscaled height of 76, it starts at 626 and ends at 702. Its width follows the frame, which
    // leaves the side panel uncovered.
    ui->toolbarWidget->setGeometry(room->x(), room->y() + room->height() - RealSize(kToolbarHeight) + 2,
                                   ui->MeetingRoomDialogFrame->width(), RealSize(kToolbarHeight));
    fitVideoAreaToToolbar();
}

void MeetingRoomDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Cleared here too, because the room can also be shown by paths that bypass the show methods
    // above.
    QtVideoHelper::SetMeetingRoomMinimized(false);
    qInfo() << "[APP]meetingroom showevent";
    if (!m_bFullScreen)
        TestReiszeToolbar();
    if (shareStatus() != 0)
        ui->widgetAttendee->activateWindow();
}

// Places the recording bar for the current sharing state. While the user shares on a single layout
// it goes to the top left of the share tip bar's screen and stays on top; otherwise it sits near
// the room's lower left corner, without staying on top.
void MeetingRoomDialog::changeRecordBarWindowState()
{
    if (!m_pRecordFloatBar)
        return;
    const bool bDual = ExtendScreenManager::GetInstance()->IsDualLayout();
    const bool bSelfShare = QGlobalData::Instance().IsSelfShare();
    if (bSelfShare && !bDual) {
        const QRect rc = QGlobalData::GetCurAvailableRect(DlgShareTipBar::GetInstance(nullptr));
        m_pRecordFloatBar->move(rc.left() + 10, rc.top() + kToolbarHeight - 48);
        WindowKind::setOnTop(m_pRecordFloatBar, true);
    } else {
        // For a room at y 100, a toolbar at y 626 and a bar 50 high, the bar goes to 100 + 626 -
        // 50 - 14 = 662. During the user's own share it is measured from the room's bottom edge
        // instead.
        const int top = bSelfShare ? y() + height() - m_pRecordFloatBar->height() - 104
                                   : y() + ui->toolbarWidget->y() - m_pRecordFloatBar->height() - 14;
        // A bar the user has dragged keeps its place here; the single-layout share above moves it
        // regardless.
        if (!m_pRecordFloatBar->isMovedByUser())
            m_pRecordFloatBar->move(x() - 4, top);
        WindowKind::setOnTop(m_pRecordFloatBar, false);
    }
    if (m_bRecording)
        m_pRecordFloatBar->show();
}

// Widens the room when a side panel docks and narrows it when the panel goes.
// m_bExtendWidgetForAttendeeOrChat records that the extra width is held, so it is not added twice.
// fnAfter, if given, runs once on every path, after any change of geometry. The unnamed parameter
// has no effect.
void MeetingRoomDialog::TestResizeRoomForShowAttendeeAndChat(bool bCheck, std::function<void()> fnAfter, bool,
                                                              bool bResize)
{
    qInfo() << "[APP]TestResizeRoomForShowAttendeeAndChat bCheck:" << yesNo(bCheck)
            << ",m_bExtendWidgetForAttendeeOrChat:" << yesNo(m_bExtendWidgetForAttendeeOrChat);
    // Records the state without touching the geometry, for a caller that handles the size itself.
    if (!bResize) {
        m_bExtendWidgetForAttendeeOrChat = bCheck;
        if (!bCheck)
            emit ui->toolbarWidget->sigAttendeeButtonCheck(false);
        if (fnAfter)
            fnAfter();
        return;
    }
    const int iPanel = RealSize(kSidePanelWidth);
    QSize newSize = size();
    bool bChanged = false;
    if (m_bExtendWidgetForAttendeeOrChat && !bCheck && !isMaximized()) {
        // The minimum still includes the panel and must drop first, or it could stop the room from
        // shrinking. At an unscaled 319, a room of 1319 returns to 1000.
        setMinimumWidth(m_iMinWidth);
        m_bExtendWidgetForAttendeeOrChat = false;
        newSize.setWidth(width() - iPanel);
        bChanged = true;
    }
    if (!bCheck)
        emit ui->toolbarWidget->sigAttendeeButtonCheck(false);
    const bool bPopup = m_emAttendeeStyle == 4 || m_iChatWidgetStyle == 4;
    if (!bPopup) {
        // In these states the window's size is not the room's to change, so a docking panel takes
        // its space from inside the window.
        if (isMaximized() || m_bFullScreen || shareStatus() != 0) {
            setMinimumWidth(m_iMinWidth);
        } else if (bCheck && !m_bExtendWidgetForAttendeeOrChat) {
            const int iAvail = QGlobalData::GetCurAvailableRect(this).width();
            // A room of 1000 with 1920 available becomes 1319. One already wider than the
            // available area is set to exactly that area's width.
            newSize.setWidth(width() <= iAvail ? width() + iPanel : iAvail);
            m_bExtendWidgetForAttendeeOrChat = true;
            setMinimumWidth(m_iMinWidth + iPanel);
            bChanged = true;
        } else if (!bCheck && m_bExtendWidgetForAttendeeOrChat) {
            newSize.setWidth(width() - iPanel);
            setMinimumWidth(m_iMinWidth);
            m_bExtendWidgetForAttendeeOrChat = false;
            bChanged = true;
        }
    }
    if (!bChanged) {
        if (fnAfter)
            fnAfter();
        return;
    }
    // The added or removed width goes to the side panel, not to the video.
    QWidget* frame = ui->MeetingRoomDialogFrame;
    const int iFrameWidth = frame->width();
    // Pinned for the duration of the resize, so the layout cannot stretch or squeeze the video.
    frame->setFixedWidth(iFrameWidth);
    setGeometry(x(), y(), newSize.width(), newSize.height());
    // The new geometry is in place by now, so a callback such as the one in slotShowNormal can
    // store it.
    if (fnAfter)
        fnAfter();
    // Releases the pinned width so that the frame follows later resizes by the user again; the
    // resize below restores the width it had before.
    frame->setMinimumWidth(m_iMinWidth - 30);
    frame->setMaximumWidth(65536);
    frame->resize(iFrameWidth, frame->height());
}

// Takes over the record and releases it after the join, so nothing may keep the pointer beyond
// JoinMeeting. The cast is unchecked: pRecord has to be an stMsgContent. Null is ignored.
void MeetingRoomDialog::onJoinMeeting(void* pRecord)
{
    auto* record = static_cast<stMsgContent*>(pRecord);
    if (!record)
        return;
    QGlobalData& hub = QGlobalData::Instance();
    // Held off for the duration of JoinMeeting and switched back on after it; a return added in
    // between would have to restore it.
    hub.m_bAddTileToScreen = false;
    JoinMeeting(record);
    hub.m_bAddTileToScreen = true;
    ZelReleaseMsgContent(record);
}
