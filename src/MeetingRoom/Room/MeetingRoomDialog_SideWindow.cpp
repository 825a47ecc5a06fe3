// The room's side window: docked at the right edge for the subtitle history
// and the AI summary, the room widened or narrowed for it, emptied when the
// room is raised for the attendee panel or goes big; and the meeting-lock
// icons beside the attendee panel's title and on the attendee button.
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "Common/SkinImages.h"
#include "GlobalSubtitleData.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Subtitles/MeetingRoomSideWnd.h"
#include "MeetingRoom/Subtitles/SubtitleResources.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

// Used to widen the room on docking and to narrow it on undocking. Both must use the same figure,
// or the room would drift in width each time the side window opens and closes.
constexpr int kSideWndWidth = 319;
constexpr int kSideWndTitleHeight = 35;
// The pause between fixing the frame's width and setting the room's new geometry in
// ResizeRoomForSideWin.
constexpr int kSideWndSettleMs = 10;

QLabel* makeLockIcon(QWidget* parent, const char* image, int iSize)
{
    auto* icon = new QLabel(parent);
    icon->setFixedSize(iSize, iSize);
    icon->setPixmap(QIcon(ImagePath() + QLatin1String(image)).pixmap(iSize, iSize));
    // The icon lies on top of other widgets, among them the attendee button; without this
    // attribute it would swallow clicks meant for them. The parent owns the label and deletes it.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    icon->hide();
    return icon;
}

} // namespace

// Meant to run once per dialog. The null checks keep the widgets from being created twice, but
// each further call would connect the lambdas again and run them once more per signal.
void MeetingRoomDialog::InitSideWindowSlotMap()
{
    SubtitleResources::init();
    if (!m_pSideWnd)
        m_pSideWnd = new MeetingRoomSideWnd(this);
    if (!m_pLockIconTitle) {
        m_pLockIconTitle = makeLockIcon(ui->showTitlewidget, SkinImages::kMeetingLock20, 20);
        m_pLockIconButton = makeLockIcon(ui->pushButtonAttendee, SkinImages::kMeetingLock16, 16);
    }
    if (SDKSignal* sdk = SDKSignal::Get()) {
        // The signal serves as a trigger; TestShowMeetingLock reads the lock state from the hub,
        // and bLock goes to the log alone.
        connect(sdk, &SDKSignal::sigMeetingLock, this, [this](bool bLock) {
            qDebug() << "[APP]side window sigMeetingLock, bLock:" << bLock;
            TestShowMeetingLock();
        });
    }
    QGlobalData& hub = QGlobalData::Instance();
    // Button type 2 is what opens the side window. onRaiseRoomForSideWin sends the same signal to
    // bring it back.
    connect(&hub, &QGlobalDataSignals::sigClickSubtitleItemBtn, this, [this](int iBtnType) {
        if (iBtnType == 2)
            TestShowSideWin();
    });
    connect(&hub, &QGlobalDataSignals::sigReiseMeetingRoom, this, &MeetingRoomDialog::onRaiseRoomForSideWin);
    connect(&hub, &QGlobalDataSignals::sigSideWndCloseAllTab, this, &MeetingRoomDialog::onSideWndCloseAllTab);
    connect(&hub, &QGlobalDataSignals::sigReJoinMeetingFinish, this, &MeetingRoomDialog::onRejoinForSideWin);
}

// A maximised or full-screen room has no width to give or take, so the resizing code leaves its
// geometry alone.
bool MeetingRoomDialog::isRoomBig() const { return m_bFullScreen || isMaximized(); }

bool MeetingRoomDialog::TestMoveOnScrollBar() const { return m_pSideWnd && m_pSideWnd->IsMouseOnVerticalScrollBar(); }

// Does nothing if the side window is already visible. Otherwise it either takes over the place of
// the attendee and chat panel or, with no panel open, widens the room.
void MeetingRoomDialog::TestShowSideWin()
{
    if (m_pSideWnd && m_pSideWnd->isVisible())
        return;
    if (ui->frameAttendeeAndChat->isVisible()) {
        // The panel's place goes to the side window: the room keeps its width.
        QWidget* frame = ui->MeetingRoomDialogFrame;
        const int iFrameWidth = frame->width();
        // Pins the main frame while the panel goes and the side window comes, so the video area
        // does not stretch into the gap. The callback below loosens it again and restores the
        // width.
        frame->setFixedWidth(iFrameWidth);
        ui->frameAttendeeAndChat->hide();
        TestResizeRoomForShowAttendeeAndChat(
            false,
            [this, frame, iFrameWidth] {
                // False because the panel has already left enough room; widening here as well
                // would make the room grow.
                ShowSideWin(false, false);
                frame->setMinimumWidth(m_iMinWidth - 30);
                frame->setMaximumWidth(65536);
                frame->resize(iFrameWidth, frame->height());
            },
            true, false);
    } else {
        ShowSideWin(true, false);
    }
    // ShowSideWin fixes the size, and these limits loosen it: at least 319 wide and 10 high, with
    // a maximum large enough not to matter.
    m_pSideWnd->setMinimumSize(kSideWndWidth, 10);
    m_pSideWnd->setMaximumSize(65536, 65536);
    m_pSideWnd->resize(m_pSideWnd->size());
}

// bResize says whether the room must grow for the window. In a room 700 high the window gets 319
// by 665, the 35 being left for the title.
void MeetingRoomDialog::ShowSideWin(bool bResize, bool)
{
    ResizeRoomForSideWin(true, false, bResize);
    if (!m_pSideWnd)
        m_pSideWnd = new MeetingRoomSideWnd(this);
    m_pSideWnd->show();
    m_pSideWnd->setFixedSize(kSideWndWidth, height() - kSideWndTitleHeight);
    // A negative index means not yet in the layout, so showing it twice does not insert it twice.
    // Its place is directly after the main column.
    if (ui->horizontalLayout->indexOf(m_pSideWnd) < 0)
        ui->horizontalLayout->insertWidget(ui->horizontalLayout->indexOf(ui->verticalLayout) + 1, m_pSideWnd);
}

// Example for a normal window 1000 wide on a larger screen: showing makes it 1319, hiding brings
// 1319 back to 1000. A big room keeps its geometry and has just its minimum width and frame
// adjusted.
void MeetingRoomDialog::ResizeRoomForSideWin(bool bShow, bool, bool bResize)
{
    if (!bResize)
        return;
    const bool bBig = isRoomBig();
    QWidget* frame = ui->MeetingRoomDialogFrame;
    const int iFrameWidth = frame->width();
    int iNewWidth = width();
    if (bShow) {
        if (!bBig) {
            iNewWidth = width() + kSideWndWidth;
            const QRect avail = QGlobalData::GetCurAvailableRect(this);
            if (avail.width() < width())
                iNewWidth = avail.width();
        }
        // The minimum grows with the side window so that the main area keeps its own minimum; it
        // is put back on hiding, before the room is narrowed.
        setMinimumWidth(m_iMinWidth + kSideWndWidth);
    } else {
        setMinimumWidth(m_iMinWidth);
        if (!bBig)
            iNewWidth = width() - kSideWndWidth;
    }
    // The frame is held at its present width until the timer has set the new geometry, so the
    // change goes to the side window and not to the video area. Afterwards the limits are opened
    // again.
    frame->setFixedWidth(iFrameWidth);
    const int iNewHeight = height();
    QTimer::singleShot(kSideWndSettleMs, this, [this, bBig, iNewWidth, iNewHeight, frame, iFrameWidth] {
        if (!bBig)
            setGeometry(x(), y(), iNewWidth, iNewHeight);
        frame->setMinimumWidth(m_iMinWidth - 100);
        frame->setMaximumWidth(65536);
        frame->resize(iFrameWidth, frame->height());
    });
}

// Removing the widget from the layout does not hide it or change its parent, so hide() is needed
// as well. m_bKeepSizeForSideWin holds for one undocking: it is read here, then cleared.
void MeetingRoomDialog::undockSideWin()
{
    ui->horizontalLayout->removeWidget(m_pSideWnd);
    m_pSideWnd->hide();
    ResizeRoomForSideWin(false, false, !m_bKeepSizeForSideWin);
    m_bKeepSizeForSideWin = false;
}

// With two or more tabs the window stays unless bForce is set, because closing one tab must not
// take the others away.
void MeetingRoomDialog::HideSideWin(bool bForce)
{
    if (!m_pSideWnd || !m_pSideWnd->isVisible())
        return;
    if (!bForce && m_pSideWnd->GetTabCount() >= 2)
        return;
    undockSideWin();
}

void MeetingRoomDialog::onSideWndCloseAllTab()
{
    // One tab still counted is accepted as well as none, so the window also goes when the last tab
    // has not yet left the count.
    if (m_pSideWnd && m_pSideWnd->GetTabCount() <= 1 && m_pSideWnd->isVisible())
        undockSideWin();
}

// Closes tabs through the same signal as the tab menu, the current one first: with two tabs the
// count goes 2, 1, 0. The receivers do the actual closing.
void MeetingRoomDialog::closeSideWinTabs()
{
    QGlobalData& hub = QGlobalData::Instance();
    while (m_pSideWnd && m_pSideWnd->GetTabCount() > 0) {
        const int iCount = m_pSideWnd->GetTabCount();
        const int iType = m_pSideWnd->GetCurTabType();
        if (iType == 1)
            emit hub.sigClickTabMenuItem(1, 2);   // the summary closes
        else if (iType == 0)
            emit hub.sigClickTabMenuItem(0, 0);   // the subtitles float again
        else
            break;
        // If the count did not drop, the signal closed nothing, and going on would repeat the same
        // step for ever.
        if (m_pSideWnd->GetTabCount() >= iCount)
            break;
    }
}

// Three outcomes: a big room empties the side window, a room making way for the attendee panel
// empties it but keeps its width, and otherwise docked subtitles may be brought back.
void MeetingRoomDialog::onRaiseRoomForSideWin(bool bCloseForAttendee)
{
    const bool bSideShown = m_pSideWnd && m_pSideWnd->isVisible();
    if (isRoomBig()) {
        if (bSideShown)
            closeSideWinTabs();
        return;
    }
    if (bCloseForAttendee || ui->frameAttendeeAndChat->isVisible()) {
        if (bSideShown) {
            // Must be set before the tabs close, since undockSideWin reads it. The panel takes the
            // freed place, so narrowing the room would be wrong here.
            m_bKeepSizeForSideWin = true;
            closeSideWinTabs();
        }
        return;
    }
    // Subtitles return to the side window if they are switched on, their position is 1 and the
    // user is not in a group discussion. The delayed signal of type 2 leads to TestShowSideWin.
    if (!bSideShown && CGlobalSubtitleData::iPosition == 1 && CGlobalSubtitleData::bOpenV2Subtitle
        && !CZelSignalHelper::GetInstance()->IsInGroupDiscussion()) {
        QTimer::singleShot(100, this, [] { emit QGlobalData::Instance().sigClickSubtitleItemBtn(2); });
    }
}

// After rejoining into a group discussion a side window with at most one tab is put away. The lock
// signal is then sent again with the signalling's present state, so its listeners catch up.
void MeetingRoomDialog::onRejoinForSideWin()
{
    if (CZelSignalHelper::GetInstance()->IsInGroupDiscussion() && m_pSideWnd && m_pSideWnd->isVisible()
        && m_pSideWnd->GetTabCount() <= 1)
        undockSideWin();
    if (SDKSignal* sdk = SDKSignal::Get())
        emit sdk->sigMeetingLock(CZelSignalHelper::GetInstance()->IsMeetingLock());
}

// Positions are worked out anew at each call because they depend on the current texts and fonts.
// An unlocked meeting hides both icons and skips the rest.
void MeetingRoomDialog::TestShowMeetingLock()
{
    if (!m_pLockIconTitle || !m_pLockIconButton)
        return;
    if (!QGlobalData::Instance().m_bMeetingLock) {
        m_pLockIconTitle->hide();
        m_pLockIconButton->hide();
        return;
    }
    const QLabel* title = ui->labelTitle;
    // The icon sits 4 pixels after the title's text: a label at x 10 with text 60 wide gives 74.
    // Vertically it is centred, one pixel lower.
    const int iTitleX = title->x() + QFontMetrics(title->font()).horizontalAdvance(title->text()) + 4;
    m_pLockIconTitle->move(iTitleX, title->y() + title->height() / 2 - m_pLockIconTitle->height() / 2 + 1);
    const QPushButton* button = ui->pushButtonAttendee;
    const QFontMetrics buttonMetrics(button->font());
    // The width of two spaces is taken off the text's width before the gap of 4 is added: a text
    // 50 wide with spaces of 8 gives 46.
    const int iButtonX = buttonMetrics.horizontalAdvance(button->text())
                         - buttonMetrics.horizontalAdvance(QStringLiteral("  ")) + 4;
    m_pLockIconButton->move(iButtonX, button->height() / 2 - m_pLockIconButton->height() / 2);
    // The title's icon needs attendee style 4, while the one on the button shows whenever the
    // meeting is locked.
    m_pLockIconTitle->setVisible(m_emAttendeeStyle == 4);
    m_pLockIconTitle->raise();
    m_pLockIconButton->show();
    m_pLockIconButton->raise();
}
