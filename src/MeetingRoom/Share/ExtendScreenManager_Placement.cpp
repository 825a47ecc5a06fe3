// Where the meeting-room window and the extended-screen window go: on one
// screen, or spread over two in the dual layout, with no share, while the
// local user shares a display or a window, and while another attendee shares.
#include "MeetingRoom/Share/ExtendScreenManager.h"

#include "Common/Toast.h"
#include "Controller/MeetingController.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "MeetingRoom/Share/DlgSelectShareSource.h"
#include "MeetingRoom/Share/ExtendScreenDlg.h"
#include "QGlobalData.h"

#include "CGlobal.h"
#include "ShareManager.h"

#include <QDebug>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

const char* const kSwitchTipIcon = ":/Image/video/tishi_2x.png";
// Milliseconds, as the last argument of Toast::showTip.
constexpr int kSwitchTipMs = 3000;

// A centre on no screen counts as the primary screen.
QScreen* screenUnderCentre(const QWidget* pWidget)
{
    // A null widget takes the same fallback as a centre off every screen. An absent
    // extended-screen window therefore counts as lying on the primary screen when
    // UserSwitchPrimaryAndExtendScreen compares the two windows.
    QScreen* screen = pWidget ? QGuiApplication::screenAt(pWidget->frameGeometry().center()) : nullptr;
    return screen ? screen : QGuiApplication::primaryScreen();
}

qint64 overlapArea(const QRect& a, const QRect& b)
{
    const QRect both = a.intersected(b);
    // Widening the first factor makes the whole product 64-bit, so a very large rectangle cannot
    // overflow int. An empty input rectangle gives 0.
    return both.isEmpty() ? 0 : qint64(both.width()) * both.height();
}

// Where the room lies now is where it belongs; a room centred on no screen,
// or minimised, says nothing about that.
void recordRoomScreen(ExtendScreenManager& screens, const QWidget* pRoom)
{
    QScreen* screen = QGuiApplication::screenAt(pRoom->frameGeometry().center());
    if (!screen || pRoom->isMinimized())
        return;
    screens.m_bMainWndInPrimary = screen == QGuiApplication::primaryScreen();
}

// Every layout hides and shows the extended-screen window through these two.
// The window's own hide and show also hide or bring back the menu bar and Dock.
void hideExtend(const ExtendScreenManager& screens)
{
    // The window may not exist, in which case there is nothing to hide.
    if (CExtendScreenDlg* ext = screens.m_pExtendDlg)
        ext->hide();
}

QWidget* showExtend(const ExtendScreenManager& screens)
{
    CExtendScreenDlg* ext = screens.m_pExtendDlg;
    if (ext) {
        // showNormal drops a minimised, maximised or full-screen state, so the geometry the caller
        // sets next is the one that applies.
        ext->showNormal();
        ext->raise();
    }
    return ext;
}

} // namespace

bool ExtendScreenManager::ShareSwitchPrimaryAndExtendScreen(int iShareType, int iSelIdx, bool bIsManualSwitch)
{
    // Chat-application meetings have no dual layout, so the windows are left alone.
    if (CGlobal::Instance().IsZelChatMeeting()) {
        qInfo() << "ShareSwitchPrimaryAndExtendScreen IsZelChatMeeting";
        return false;
    }
    qInfo() << "ShareSwitchPrimaryAndExtendScreen begin";
    MeetingRoomDialog* pRoom = MeetingController::Instance()->GetActiveMeetingDialog();
    if (!pRoom) {
        qInfo() << "MeetingRoomDialog not exists, ignore";
        return false;
    }
    if (pRoom->IsFullScreen())
        qInfo() << "[APP]Meeting Room is FullScreen";
    const ShareManager* share = ShareManager::GetInstance();
    if (!share->IsMeOrOtherShare()) {
        // No share runs, so this is the no-share layout. The manual flag goes in as bDoSwitch and
        // not as bIsManualSwitch: the room may change screens, but m_bMainWndInPrimary is not
        // flipped and no refusal is shown.
        UserSwitchPrimaryAndExtendScreen(false, bIsManualSwitch);
        return false;
    }
    // The layouts below place windows by the stored rectangles, so these are read again first.
    GetScreenQRects();
    if (IsDualLayout()) {
        if (!share->IsOtherShare())
            MeShareTwoScreenShow(pRoom, iShareType, iSelIdx);
        else if (!share->IsOtherShareBoard())
            OtherShareTwoScreenShow(pRoom);
        // Another attendee's whiteboard keeps both windows where they are.
    } else if (share->IsOtherShare()) {
        OtherShareOneScreenShow(pRoom);
    } else {
        MeShareOneScreenShow(pRoom);
    }
    // Also true for another attendee's whiteboard in the dual layout, where no window was moved.
    return true;
}

void ExtendScreenManager::UnShareSwitchPrimaryAndExtendScreen()
{
    qInfo() << "UnShareSwitchPrimaryAndExtendScreen begin";
    MeetingRoomDialog* pRoom = MeetingController::Instance()->GetActiveMeetingDialog();
    if (!pRoom) {
        qInfo() << "MeetingRoomDialog not exists, ignore";
        return;
    }
    if (pRoom->IsFullScreen())
        qInfo() << "[APP]Meeting Room is FullScreen";
    GetScreenQRects();
    // After a share the default arrangement is asked for, which sends the room back to the screen
    // m_bMainWndInPrimary names.
    if (IsDualLayout())
        NoShareTwoScreenShow(pRoom, true);
    else
        NoShareOneScreenShow(pRoom);
}

void ExtendScreenManager::InitShowStatus(bool bIsManualSwitch)
{
    int iShareType = 0;
    int iSelIdx = 0;
    ShareManager::GetInstance()->GetShareTypeAndIndex(iShareType, iSelIdx);
    ShareSwitchPrimaryAndExtendScreen(iShareType, iSelIdx, bIsManualSwitch);
}

bool ExtendScreenManager::UserSwitchPrimaryAndExtendScreen(bool bIsManualSwitch, bool bDoSwitch)
{
    qInfo() << QStringLiteral("m_bUserSetDualMode=%1, bIsManualSwitch=%2, bDoSwitch=%3")
                   .arg(int(m_bUserSetDualMode))
                   .arg(int(bIsManualSwitch))
                   .arg(int(bDoSwitch));
    // The refusal comes before anything is changed, so a refused swap leaves the flag and both
    // windows as they were. Calls that are not manual skip it.
    if (bIsManualSwitch) {
        QString qstrRefusal;
        if (QGlobalData::Instance().IsSelfShare())
            qstrRefusal = QStringLiteral("本端共享时不能切换屏幕");
        else if (ShareManager::GetInstance()->IsOtherShareBoard())
            qstrRefusal = QStringLiteral("远端共享白板时不能切换屏幕");
        if (!qstrRefusal.isEmpty()) {
            Toast::showTip(qstrRefusal, nullptr, QString::fromLatin1(kSwitchTipIcon), kSwitchTipMs);
            return false;
        }
    }
    MeetingRoomDialog* pRoom = MeetingController::Instance()->GetActiveMeetingDialog();
    if (!pRoom) {
        qInfo() << "MeetingRoomDialog not exists, ignore";
        return true;
    }
    if (pRoom->IsFullScreen())
        qInfo() << "Meeting Room is FullScreen";
    // The flag flips even when the dual layout is off. The one-screen layout does not read it, so
    // the choice shows at the next two-screen layout.
    if (bIsManualSwitch)
        m_bMainWndInPrimary = !m_bMainWndInPrimary;
    GetScreenQRects();
    if (!IsDualLayout()) {
        NoShareOneScreenShow(pRoom);
        return true;
    }
    QScreen* roomScreen = screenUnderCentre(pRoom);
    // Both windows on one screen means they are not spread yet, so the default arrangement is
    // applied whatever bDoSwitch says.
    if (roomScreen == screenUnderCentre(GetExtendScreenWnd())) {
        NoShareTwoScreenShow(pRoom, true);
    } else if (bDoSwitch) {
        const bool bRoomOnPrimary = roomScreen == QGuiApplication::primaryScreen();
        // This always sends the room to the other screen. Room on the primary, flag just flipped
        // to false: true != false gives the default arrangement, whose room screen is the second.
        // Room on the primary, flag still true: the swapped arrangement, which is the second
        // screen again. The flag thus only decides which window counts as being at home.
        NoShareTwoScreenShow(pRoom, bRoomOnPrimary != m_bMainWndInPrimary);
        qInfo() << "Switch primary and secondly screen ok";
    } else {
        NoShareTwoScreenShow(pRoom, true);
        qInfo() << "Dual screen show state is ok, and not to switch";
    }
    return true;
}

void ExtendScreenManager::MeShareOneScreenShow(MeetingRoomDialog* pRoom)
{
    qInfo() << "MeShareOneScreenShow";
    hideExtend(*this);
    // With a single display the room would cover what is being shared, so it is minimised and not
    // moved.
    pRoom->showMinimized();
    recordRoomScreen(*this, pRoom);
}

void ExtendScreenManager::MeShareTwoScreenShow(MeetingRoomDialog* pRoom, int iShareType, int iSelIdx)
{
    qInfo() << QStringLiteral("MeShareTwoScreenShow：iShareType=") << iShareType;
    QRect rcTarget;
    if (IsShareSameToDesktop(iShareType)) {
        // Recorded before the move below, so the flag keeps the screen the room had before the
        // share and the layout after the share can return it there.
        recordRoomScreen(*this, pRoom);
        // The room goes to the display that is not shared.
        rcTarget = iSelIdx == 0 ? m_rcSecond : m_rcPrimary;
    } else if (iShareType == 2) {
        const DlgSelectShareSource* picker = pRoom->GetSelectShareSourcePtr();
        // iSelIdx is here the picker's window index, not a display index. Without a picker the
        // rectangle is empty, both overlaps are 0 and the tie rule applies.
        const QRect rcWindow = picker ? picker->getAppWndRect(iSelIdx) : QRect();
        // A window 800 high with 900 of its columns on the primary and 300 on the second screen
        // gives 720000 against 240000, so the room goes to the second.
        const qint64 iOnPrimary = overlapArea(rcWindow, m_rcPrimary);
        const qint64 iOnSecond = overlapArea(rcWindow, m_rcSecond);
        recordRoomScreen(*this, pRoom);
        // Away from the screen that shows more of the shared window; a tie
        // sends the room to the second screen.
        rcTarget = iOnPrimary < iOnSecond ? m_rcPrimary : m_rcSecond;
    } else if (iShareType == 3) {
        // Type 3 leaves both windows where they are; ShowLumoWB uses the same number as the share
        // status of a local whiteboard.
        return;
    } else {
        qWarning() << "should not goto here. iShareType=" << iShareType << ", iSelIdx=" << iSelIdx;
        return;
    }
    MoveMainWnd2Center(pRoom, rcTarget);
    // The room now takes one screen and the shared content the other, so the extended-screen
    // window has to make way.
    if (GetExtendScreenWnd() && GetExtendScreenWnd()->isVisible())
        hideExtend(*this);
}

void ExtendScreenManager::OtherShareOneScreenShow(MeetingRoomDialog* pRoom)
{
    NoShareOneScreenShow(pRoom);
}

void ExtendScreenManager::OtherShareTwoScreenShow(MeetingRoomDialog* pRoom)
{
    NoShareTwoScreenShow(pRoom, true);
}

void ExtendScreenManager::NoShareOneScreenShow(MeetingRoomDialog* pRoom)
{
    hideExtend(*this);
    const QRect rcAvailable = QGlobalData::GetCurAvailableRect(pRoom);
    // A room wholly inside the available area keeps its place. One that sticks out, even by a
    // pixel, is centred instead.
    if (rcAvailable.contains(pRoom->geometry())) {
        // show() alone does not restore a minimised window, while showNormal() on any other would
        // end its maximised or full-screen state.
        if (pRoom->isMinimized())
            pRoom->showNormal();
        else
            pRoom->show();
        pRoom->raise();
        return;
    }
    MoveMainWnd2Center(pRoom, rcAvailable);
}

void ExtendScreenManager::NoShareTwoScreenShow(MeetingRoomDialog* pRoom, bool bDefaultStat)
{
    qInfo() << "bDefaultStat:" << bDefaultStat << ", m_rcPrimary:" << m_rcPrimary << ", m_rcSecond:" << m_rcSecond;
    QWidget* ext = showExtend(*this);
    // The room's screen in the default arrangement is the one it belongs to;
    // swapped, the two change places.
    const bool bRoomOnPrimary = bDefaultStat == m_bMainWndInPrimary;
    // Default with the flag true gives the primary, default with it false the second screen;
    // swapped with the flag true gives the second.
    MoveMainWnd2Center(pRoom, bRoomOnPrimary ? m_rcPrimary : m_rcSecond);
    QRect rcExtend;
    // In the default arrangement the extended-screen window gets the full rectangle of the other
    // screen. Swapped, it goes to the room's own screen and gets the plain rectangle there.
    if (bDefaultStat)
        rcExtend = m_bMainWndInPrimary ? m_rcSecondFull : m_rcPrimaryFull;
    else
        rcExtend = m_bMainWndInPrimary ? m_rcPrimary : m_rcSecond;
    if (ext)
        ext->setGeometry(rcExtend.adjusted(0, 0, 1, 0));
}

void ExtendScreenManager::MoveMainWnd2Center(MeetingRoomDialog* pRoom, const QRect& rc)
{
    if (!pRoom->IsFullScreen()) {
        Move2Center(pRoom, rc);
        return;
    }
    qInfo() << "MeetingRoomDialog is fullscreen";
    Move2Center(pRoom, rc);
    // Full screen is applied again after the move, so that it takes hold on the target screen.
    pRoom->FullScreenUI(true);
}

void ExtendScreenManager::Move2Center(QWidget* pWidget, const QRect& rc)
{
    if (!pWidget)
        return;
    const QPoint centre = rc.center();
    // For a rectangle at 0,0 of 1920 x 1080 the centre is 959,539, so a 1280 x 720 widget goes to
    // 319,179. A widget wider than the rectangle starts left of it.
    const int x = centre.x() - pWidget->width() / 2;
    const int y = centre.y() - pWidget->height() / 2;
    pWidget->move(x, y);
    qInfo() << "Move2Center" << pWidget << pWidget->size() << "maximized:" << pWidget->isMaximized()
            << "minimized:" << pWidget->isMinimized() << "rect:" << rc << "to (" << x << "," << y << ") parent:"
            << pWidget->parentWidget();
    pWidget->show();
    qInfo() << "show at (" << pWidget->x() << "," << pWidget->y() << ")";
    // Showing a window can shift it, so x is compared and set once more. The y it got from the
    // window system is kept.
    if (pWidget->x() != x) {
        pWidget->move(x, pWidget->y());
        qInfo() << "redo move to (" << x << "," << pWidget->y() << ")";
    }
    pWidget->raise();
}

