/*
 * Holds the frameless main window together: a navigation column on the left and a stack with the
 * meeting page and the settings page beside it. Children report by signals, which end here in
 * slots that switch pages, open or hide the profile cards, dim the page area, or pass the event on
 * through mainUiSignal. The profile button's checked state and the visibility of the cards must be
 * kept in step, so code that hides a card also unchecks the button. Without a system frame the
 * window does its own dragging, and closing it is decided in myCloseSlot().
 */
#include "MainUI/MainUiDlg.h"

#include "CGlobal.h"
#include "Common/WindowIds.h"
#include "Dialog/mainui_invitationdlg.h"
#include "Component/MenuCloser.h"
#include "Component/PushButtonProfile.h"
#include "Component/RoundedCorners.h"
#include "MainUI/DlgProfileEnterprise.h"
#include "MainUI/MainUIMeetingShareDlg.h"
#include "MainUI/MainUISettingWgt.h"
#include "MainUI/MainUiMeetingWgt.h"
#include "MainUI/MainUiNavWgt.h"
#include "MainUI/MainUiProfileFrm.h"
#include "MainUI/MeetingInviteInfo.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include "Common/ModalRunner.h"
#include "NorvaneAppManager.h"
#include "QGlobalDataProcess.h"
#include "QGlobalDataSignals.h"
#include "SDKSignal.h"
#include "StatusBarIcon.h"
#include "ZelAccountHelper.h"
#include "ZelSignalListener.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDebug>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>

#include <cmath>

namespace {
// The gray overlay starts at this x, which leaves the navigation column undimmed; the mouse code
// reads the column's real width from the widget instead.
constexpr int kNavWidth = 64;
constexpr int kDragTopHeight = 60;
constexpr int kDragLeftExtra = 20;

} // namespace

MainUiDlg::MainUiDlg(QWidget* parent) : QMainWindow(parent)
{
    // The style sheet set below selects the window by this name.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("MainUiDlg"));
    resize(920, 600);
    // The kind first: window flags changed after the style sheet restyle the whole window.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setStyleSheet(QStringLiteral("#MainUiDlg{background:rgba(255, 255, 255, 0);}"));
    setWindowTitle(QStringLiteral("Form"));
    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName(QStringLiteral("mainUiFrame"));
    m_pFrame->setFrameShape(QFrame::StyledPanel);
    m_pFrame->setFrameShadow(QFrame::Raised);
    m_pFrame->setStyleSheet(QStringLiteral("#mainUiFrame{background:#FFFFFF;border-radius:8px;}"));
    setCentralWidget(m_pFrame);

    CGlobal::Instance().SetGrayProvider(this);
    // The window itself is see-through and only the frame paints white, so the area outside the
    // frame's rounded corners stays transparent.
    setAttribute(Qt::WA_TranslucentBackground);
    new RoundedCorners(this, 8);

    QGlobalDataSignals& hub = QGlobalDataSignals::Instance();
    connect(&hub, &QGlobalDataSignals::sigShareMeetingInviteInfo, this, &MainUiDlg::onShowMeetingShareDlg);

    m_pProfileFrm = new MainUiProfileFrm(m_pFrame);
    m_pProfileFrm->hide();
    connect(m_pProfileFrm, &MainUiProfileFrm::profileFrmSignalGrayWindow, this, &MainUiDlg::mainUiGrayWindow);
    connect(m_pProfileFrm, &MainUiProfileFrm::profileFrmSignalDisableGrayWindow, this,
            &MainUiDlg::mainUiDisableGrayWindow);
    connect(m_pProfileFrm, &MainUiProfileFrm::profileFrmSignalLogout, this, &MainUiDlg::mainUiLogout);
    connect(m_pProfileFrm, &MainUiProfileFrm::sigFocusOutHide, this, &MainUiDlg::sltFocusOutHideProfilePage);

    // The organisation pop-up comes when a private-deployment user first opens it.

    m_pGrayWidget = new QWidget(m_pFrame);
    m_pGrayWidget->setObjectName(QStringLiteral("mainUiGrayWidget"));
    m_pGrayWidget->setAttribute(Qt::WA_StyledBackground);
    m_pGrayWidget->hide();

    // The pages are made on the stack: re-parented there after their style
    // sheets, each would be styled a second time, all its children with it.
    m_pStack = new QStackedWidget(m_pFrame);
    m_pMeetingWgt = new MainUiMeetingWgt(m_pStack);
    connect(m_pMeetingWgt, &MainUiMeetingWgt::mySig_Min, this, &MainUiDlg::myMinSlot);
    connect(m_pMeetingWgt, &MainUiMeetingWgt::mySig_Close, this, &MainUiDlg::myCloseSlot);
    connect(m_pMeetingWgt, &MainUiMeetingWgt::showGrayWindow, this, &MainUiDlg::mainUiGrayWindow);
    connect(m_pMeetingWgt, &MainUiMeetingWgt::hideGrayWindow, this, &MainUiDlg::mainUiDisableGrayWindow);
    connect(m_pMeetingWgt, &MainUiMeetingWgt::MainUiMeetingSignal, this, &MainUiDlg::on_MeetingEvent);

    m_pSettingWgt = new MainUISettingWgt(m_pStack);
    connect(m_pSettingWgt, &MainUISettingWgt::mySig_Min, this, &MainUiDlg::myMinSlot);
    connect(m_pSettingWgt, &MainUISettingWgt::mySig_Close, this, &MainUiDlg::myCloseSlot);
    connect(m_pSettingWgt, &MainUISettingWgt::showGrayWindow, this, &MainUiDlg::mainUiGrayWindow);
    connect(m_pSettingWgt, &MainUISettingWgt::hideGrayWindow, this, &MainUiDlg::mainUiDisableGrayWindow);
    connect(this, &MainUiDlg::mySig_ReverseNormal, m_pSettingWgt, &MainUISettingWgt::myReverseNormalSlot);

    // The order fixes the indexes that slotMainNavButtonClicked() uses: 0 for the meeting page, 1
    // for the settings. The first page added becomes the current one, which matches the navigation
    // item selected below.
    m_pStack->addWidget(m_pMeetingWgt);
    m_pStack->addWidget(m_pSettingWgt);

    m_pNavWgt = new MainUiNavWgt(m_pFrame);
    m_pNavWgt->show();
    m_pNavWgt->setSelectMeeting();
    connect(m_pNavWgt, &MainUiNavWgt::sigNavButtonClicked, this, &MainUiDlg::slotMainNavButtonClicked);
    connect(m_pNavWgt, &MainUiNavWgt::mySig_Min, this, &MainUiDlg::myMinSlot);
    connect(m_pNavWgt, &MainUiNavWgt::mySig_Close, this, &MainUiDlg::myCloseSlot);
    // A card closed by a press outside it, or as the program was left, lets
    // its button go; a press on the button is the button's, which toggles it.
    MenuCloser* closer = MenuCloser::instance();
    // Needs both the card and the navigation column, so it stands after the two are built. The
    // organisation card gets the same pairing in GetEnterpriseProfilePtr().
    closer->setToggle(m_pProfileFrm, m_pNavWgt->profileButton());
    // The closer is shared, so menus other than the two profile cards are passed over here.
    connect(closer, &MenuCloser::closed, this, [this](QWidget* menu) {
        if (menu != m_pProfileFrm && (!m_pProfileEnterprise || menu != m_pProfileEnterprise))
            return;
        hideProfilePages();
        m_pNavWgt->setProfileChecked(false);
    });

    auto* layout = new QHBoxLayout(m_pFrame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Only the column and the stack are laid out. The overlay stays outside the layout, so it can
    // lie over the pages and gets its place in mainUiGrayWindow().
    layout->addWidget(m_pNavWgt);
    layout->addWidget(m_pStack);
    hide();

    connect(&hub, &QGlobalDataSignals::sigDeleteTrayIcon, this, &MainUiDlg::deleteTrayIcon);
    connect(&hub, &QGlobalDataSignals::sigClickDockIcon, this, &MainUiDlg::on_showMainAction);

    auto* shortcut = new QShortcut(QKeySequence(QStringLiteral("ctrl+m")), this);
    // Holding the keys down would otherwise open one dialog after another.
    shortcut->setAutoRepeat(false);
    connect(shortcut, &QShortcut::activated, this, &MainUiDlg::showInvitationDlg);

    // Lets eventFilter() see the events of the whole application, not just those of this window.
    qApp->installEventFilter(this);

    connect(SDKSignal::Get(), &SDKSignal::sigSignalAccGetUserInfoSuccess, this,
            [] { qInfo("MainUiDlg sigSignalAccGetUserInfoSuccess"); });
    connect(ExtendScreenManager::GetInstance(), &ExtendScreenManager::sgScreenChanged, this,
            &MainUiDlg::onScreenChanged);
    connect(this, &MainUiDlg::sigThemeChanged, this, [] { qInfo("sigThemeChanged"); });
}

MainUiDlg::~MainUiDlg()
{
    // Taken off first, so that events sent while the window is being torn down no longer reach
    // eventFilter().
    qApp->removeEventFilter(this);
    // The library must not dim a window that is gone.
    CGlobal& settings = CGlobal::Instance();
    // Only its own registration is withdrawn; a provider set by someone else in the meantime
    // stays.
    if (settings.GetGrayProvider() == this)
        settings.SetGrayProvider(nullptr);
}

bool MainUiDlg::isInMeeting()
{
    return ThemeObserver::IsInMeeting();
}

void MainUiDlg::ResetMainUI()
{
    qInfo("[APP]MainUiDlg::ResetMainUI");
    // The next user must not find a dimmed window or an open pop-up.
    hideGray();
    hideProfilePages();
    m_pNavWgt->on_meetingButton2_clicked(false);
    m_pMeetingWgt->ResetStatus();
    m_pSettingWgt->resetStatus();
}

// ---- gray overlay ----------------------------------------------------------

void MainUiDlg::mainUiGrayWindow()
{
    // A profile card left open would be out of place beside a dimmed page, so it is closed and its
    // button released first.
    if (m_pNavWgt->isProfileChecked()) {
        hideProfilePages();
        m_pNavWgt->setProfileChecked(false);
    }
    // The whole page area, as tall as the window is: the settings pages'
    // header and minimum make it taller than the 600 px it is built at.
    m_pGrayWidget->setGeometry(kNavWidth, 0, m_pFrame->width() - kNavWidth, m_pFrame->height());
    // The left corners stay square because that edge meets the navigation column; the right ones
    // follow the frame's radius of 8. An alpha of 51 out of 255 dims by a fifth. At a width of 920
    // the overlay covers 920 - 64 = 856 pixels.
    m_pGrayWidget->setStyleSheet(QStringLiteral(
        "#mainUiGrayWidget{ background: rgba(0,0,0,51);border-top-right-radius: 8px;"
        "border-bottom-right-radius: 8px; }"));
    m_pGrayWidget->show();
    // Needed because the overlay was created before the stack and would otherwise lie beneath the
    // pages.
    m_pGrayWidget->raise();
}

// No count is kept: one call ends the dimming, however many calls switched it on.
void MainUiDlg::mainUiDisableGrayWindow() { m_pGrayWidget->hide(); }

void MainUiDlg::showGray() { mainUiGrayWindow(); }

void MainUiDlg::hideGray() { m_pGrayWidget->hide(); }

// Asks for the overlay's own state. isVisible() would also be false whenever the main window is
// hidden, even with the overlay switched on.
bool MainUiDlg::isGrayShown() const { return !m_pGrayWidget->isHidden(); }

// ---- invitations -----------------------------------------------------------

void MainUiDlg::onShowMeetingShareDlg(void* pInfo)
{
    // The pointer must be to a MeetingInviteInfo, as the signal's void* carries no type. It is
    // read only while the dialog is being filled, before the dialog runs.
    if (!pInfo)
        return;
    const auto* info = static_cast<const MeetingInviteInfo*>(pInfo);
    // Has no parent, so nothing else frees it: it is deleted below once ModalRunner has returned.
    auto* dlg = new MainUIMeetingShareDlg(nullptr);
    dlg->SetStyleSheetFile(QStringLiteral(":/qss/mainuimeetingsharedlg2.qss"), false);
    dlg->SetInvitation(info->invitation);
    dlg->SetMeetingUrl(info->link, QStringLiteral("#2B2F37"));
    dlg->SetMeetingNumber(info->number);
    dlg->SetMeetingPassword(info->password);
    dlg->SetMeetingTheme(info->subject);
    dlg->SetMeeingCycle(info->recurrence);
    dlg->SetMeetingStartTime(info->start.toString(QStringLiteral("yyyy-MM-dd hh:mm")));
    dlg->SetMeetingEndTime(info->end.toString(QStringLiteral("yyyy-MM-dd hh:mm")));
    // Comes after the setters, when all the invitation's values are in place.
    dlg->InitDlg();
    showGray();
    ModalRunner::exec(dlg);
    hideGray();
    delete dlg;
}

// Shows fixed demonstration texts. The dialog is not waited for and frees itself when closed, so
// no pointer to it is kept.
void MainUiDlg::showInvitationDlg()
{
    auto* dlg = new mainui_invitationdlg(this, QStringLiteral("演示邀请人"), QStringLiteral("邀请您参加会议"));
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->show();
}

// ---- navigation and profile pop-ups ----------------------------------------

DlgProfileEnterprise* MainUiDlg::GetEnterpriseProfilePtr()
{
    // Built once and then reused. The focus signal and the button pairing are set up here because
    // the constructor could do so only for the other card.
    if (!m_pProfileEnterprise) {
        m_pProfileEnterprise = new DlgProfileEnterprise(m_pFrame);
        m_pProfileEnterprise->hide();
        connect(m_pProfileEnterprise, &DlgProfileEnterprise::sigFocusOutHide, this,
                &MainUiDlg::sltFocusOutHideProfilePage);
        MenuCloser::instance()->setToggle(m_pProfileEnterprise, m_pNavWgt->profileButton());
    }
    return m_pProfileEnterprise;
}

// The kind of login decides at each call, so a change of account changes the card. For a private
// login the call may build the card as a side effect.
QWidget* MainUiDlg::currentProfilePage()
{
    if (CZelAccountHelper::GetInstance()->IsPrivateLoginUser())
        return GetEnterpriseProfilePtr();
    return m_pProfileFrm;
}

// Hides both cards, whichever the current login would use, and does not build the organisation
// card just to hide it. The button's checked state is left to the caller.
void MainUiDlg::hideProfilePages()
{
    m_pProfileFrm->hide();
    if (m_pProfileEnterprise)
        m_pProfileEnterprise->hide();
}

// Item 0 is the profile button, 1 the meeting page and 2 the settings. Every path but one ends by
// unchecking the profile button; opening a card returns early so that the button stays checked
// while the card is open.
void MainUiDlg::slotMainNavButtonClicked(int iID)
{
    qInfo() << "[APP]slotMainNavButtonClicked receiver " << iID;
    switch (iID) {
    case 0:
        if (m_pNavWgt->isProfileChecked()) {
            // Each card reads the account afresh when it is shown.
            QWidget* page = currentProfilePage();
            // Hidden first because showing a card that is already visible would send it no show
            // event.
            page->hide();
            page->showNormal();
            // The card goes just right of the column in screen coordinates: with the column at
            // (100, 50) and 64 wide, it lands at (164, 90).
            const QPoint corner = m_pNavWgt->mapToGlobal(QPoint(0, 0));
            page->move(corner.x() + m_pNavWgt->width(), corner.y() + 40);
            page->raise();
            // The card has to hold the focus before losing it can close it through
            // sltFocusOutHideProfilePage().
            page->setFocus(Qt::OtherFocusReason);
            return;
        }
        hideProfilePages();
        break;
    case 1:
        hideProfilePages();
        m_pStack->setCurrentIndex(0);
        break;
    case 2:
        hideProfilePages();
        m_pStack->setCurrentIndex(1);
        break;
    default:
        hideProfilePages();
        break;
    }
    m_pNavWgt->setProfileChecked(false);
}

void MainUiDlg::sltFocusOutHideProfilePage()
{
    // Nothing is left to do if the card was already closed another way, and no late uncheck is
    // started.
    if (!m_pNavWgt->isProfileChecked())
        return;
    hideProfilePages();
    // Later, so that the click on the profile button that took the focus
    // does not open the pop-up again at once.
    QTimer::singleShot(400, this, [this] { m_pNavWgt->setProfileChecked(false); });
}

// ---- mouse, dragging and the application-wide filter -----------------------

void MainUiDlg::mousePressEvent(QMouseEvent* event)
{
    // The maximised state is noted at press, at move and at release; mouseReleaseEvent() compares
    // the three.
    m_bMaxAtPress = isMaximized();
    const QPoint pos = event->pos();
    // A drag may start in the top 60 pixels or in the navigation column plus 20 pixels. Presses
    // that a child widget accepts do not arrive here, so buttons in these areas keep working.
    const bool inTop = QRect(0, 0, width(), kDragTopHeight).contains(pos);
    const bool inLeft = QRect(0, 0, m_pNavWgt->width() + kDragLeftExtra, height()).contains(pos);
    m_bDragArmed = inTop || inLeft;
    if (m_bDragArmed)
        m_ptDragOffset = event->globalPos() - this->pos();
    QMainWindow::mousePressEvent(event);
}

void MainUiDlg::mouseMoveEvent(QMouseEvent* event)
{
    m_bMaxAtMove = isMaximized();
    // Moving by the offset taken at the press keeps the same point under the cursor: a window at
    // (100, 50) pressed at (150, 70) has the offset (50, 20), so a cursor at (200, 90) puts it at
    // (150, 70). Each step is also announced to the signal listener.
    if (m_bDragArmed) {
        move(event->globalPos() - m_ptDragOffset);
        emit CZelSignalListener::GetInstance()->PostMsg(APP_MSG_MAIN_WINDOW_MOVING, 0, 0);
    }
    QMainWindow::mouseMoveEvent(event);
}

void MainUiDlg::mouseReleaseEvent(QMouseEvent* event)
{
    m_bMaxAtRelease = isMaximized();
    // True when the window was maximised at the press but no longer at the last move and the
    // release, so it left that state during the gesture. The settings page is told through
    // mySig_ReverseNormal.
    if (m_bMaxAtPress && !m_bMaxAtMove && !m_bMaxAtRelease) {
        showMaximized();
        showNormal();
        emit mySig_ReverseNormal();
    }
    m_bDragArmed = false;
    QMainWindow::mouseReleaseEvent(event);
}

bool MainUiDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Presses are only announced, never swallowed: the base class decides on the result. One press
    // can pass here several times, for the native window object, the widget and the parents it is
    // handed on to, so receivers must cope with repeated signals. The watched object lets them
    // tell where the press went.
    if (isVisible()) {
        if (event->type() == QEvent::MouseButtonPress) {
            QGlobalDataSignals& hub = QGlobalDataSignals::Instance();
            emit hub.sigMainUiSelectAppointDateTime(watched);
            emit hub.sigMeetingRoomComboxPopupHide();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- minimise, close, show -------------------------------------------------

void MainUiDlg::myMinSlot()
{
    qInfo("DainUIDlg minimized");
    showMinimized();
}

// Ends in one of three ways: JudgeFirstCloseApp() returns true and nothing more happens here, the
// window is merely hidden while the program runs on, or the program exits. The first test has to
// precede the reading of m_bCloseExitApp.
void MainUiDlg::myCloseSlot()
{
    qInfo("[APP]DainUIDlg close");
    CGlobal& settings = CGlobal::Instance();
    if (settings.JudgeFirstCloseApp())
        return;
    if (!settings.m_bCloseExitApp) {
        hide();
        return;
    }
    QGlobalDataProcess::AppHandleExit();
}

void MainUiDlg::closeEvent(QCloseEvent* event)
{
    qInfo("[APP]closeEvent ignore");
    // Always ignored, so Qt never closes the window on its own and close() returns false;
    // myCloseSlot() alone decides whether to hide or exit.
    event->ignore();
    myCloseSlot();
}

void MainUiDlg::slotHideMainui() { hide(); }

void MainUiDlg::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A window that was hidden with a card open comes back with the button released.
    m_pNavWgt->setProfileChecked(false);
}

void MainUiDlg::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ThemeChange)
        emit sigThemeChanged();
}

void MainUiDlg::mainUiLogout()
{
    // Sent before the picture is refreshed, so directly connected receivers have handled the
    // logout by the time updateUserHead() runs.
    emit mainUiSignal(APP_MSG_LOGOUT, 1);
    if (m_pNavWgt)
        m_pNavWgt->updateUserHead();
}

void MainUiDlg::on_MeetingEvent(int msg, uint param) { emit mainUiSignal(msg, param); }

// ---- tray, dock and screens ------------------------------------------------

void MainUiDlg::on_showMainAction()
{
    ThemeObserver::OpenMainWindow(this);
}

void MainUiDlg::on_exitAppAction()
{
    ThemeObserver::QuitApp();
}

void MainUiDlg::on_activatedSysTrayIcon(QSystemTrayIcon::ActivationReason reason)
{
    // Only a plain click opens the window; double clicks, middle clicks and the context menu
    // request are ignored here.
    if (reason == QSystemTrayIcon::Trigger)
        ThemeObserver::OpenMainWindow(this);
}

void MainUiDlg::deleteTrayIcon()
{
    delete m_pTrayIcon;
    // Set to null so that a repeated signal deletes nothing a second time.
    m_pTrayIcon = nullptr;
}

// A 920 by 600 window on a 1920 by 1080 screen that starts at x 1920 goes to (1920 + 500, 240). A
// window wider than the screen gets a negative offset and sticks out equally on both sides.
QPoint MainUiDlg::CenteredIn(const QRect& screen, const QSize& window)
{
    return QPoint(screen.x() + (screen.width() - window.width()) / 2,
                  screen.y() + (screen.height() - window.height()) / 2);
}

void MainUiDlg::onScreenChanged()
{
    if (isInMeeting())
        return;
    ExtendScreenManager* screens = ExtendScreenManager::GetInstance();
    // Read before GetScreenQRects() and again after it, so that the two values can be compared;
    // the order of the three calls must stay.
    const double before = ExtendScreenManager::GetPrimaryScreenDpi();
    screens->GetScreenQRects();
    const double after = ExtendScreenManager::GetPrimaryScreenDpi();
    // An undefined resolution on either side counts as a change. The window is then moved only if
    // exactly two screens are present.
    const bool differ = std::isnan(before) || std::isnan(after) || before != after;
    if (!differ || QGuiApplication::screens().size() != 2)
        return;
    // The second screen's rectangle and the window's size are read when the timer fires, not now,
    // so the values used are those of half a second later. With this window as context, the move
    // is dropped if it is destroyed before then.
    QTimer::singleShot(500, this, [this] {
        move(CenteredIn(ExtendScreenManager::GetInstance()->GetSecondRect(), size()));
    });
}
