/*
 * Builds the meeting's toolbar and turns its buttons into signals for the room. Device buttons ask
 * for a change and get their picture later, when the LocalMedia object reports the new state.
 * Buttons are placed by hand, again on each resize, and the dual screen and more buttons close up
 * according to which neighbours are offered. A repeating timer hides the toolbar when the pointer
 * rests, and pointer movement over a given window brings it back. The share toolbar and its menu
 * are wired to the same handlers, so both ways lead to the same signals.
 */
#include "MeetingRoom/Toolbar/ToolBarWidget.h"

#include "Common/AppWindows.h"
#include "Common/GenerateResources.h"
#include "Common/SkinImages.h"
#include "Common/Toast.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Share/DlgShareTipBar.h"
#include "MeetingRoom/Share/DlgShareToolBar.h"
#include "MeetingRoom/Share/DlgShareToolMoreMenu.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "MeetingRoom/Session/LocalMedia.h"
#include "MeetingRoom/Toolbar/ToolbarButton.h"
#include "QGlobalData.h"
#include "QGlobalDataSignals.h"
#include "QGlobalFunc.h"
#include "NorvaneAppManager.h"
#include "QGlobalDataProcess.h"
#include "ZelMeetingDLL.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDateTime>
#include <QDebug>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QApplication>
#include <QMouseEvent>

namespace {
constexpr int kHideTickMs = 500;
// Tested on 500 ms ticks: with the last movement seen at 0, the tick at 5000 is still too early
// and the one at 5500 hides the toolbar.
constexpr qint64 kIdleMs = 5001;
// Pixels per axis that still count as a resting pointer.
constexpr int kCursorSlack = 4;
constexpr int kCentreWidth = 601;
constexpr int kCentreHeight = 60;
// Distance from one centre button to the next, as in 298, 371, 444 and 517.
constexpr int kStep = 73;

QString img(const char* path) { return ImagePath() + QLatin1String(path); }

// The application manager's in-meeting flag; no manager, no meeting.
bool inMeeting()
{
    const NorvaneAppManager* manager = QGlobalDataProcess::Instance().m_pAppManager;
    return manager && manager->m_bInMeeting;
}

// Null when no room window exists or when it is of another type.
MeetingRoomDialog* currentRoom() { return qobject_cast<MeetingRoomDialog*>(AppWindows::meetingRoom()); }

// Without a local video control the role counts as 3, which fails the tests for the invite arrow.
int localRole()
{
    CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    return local ? local->GetRole() : 3;
}
} // namespace

// The buttons come first, as everything after buildForm uses them. SetIsGroupMeeting(false) stands
// last because it sets the exit button and the final places on top of the defaults given here.
ToolBarWidget::ToolBarWidget(QWidget* parent) : QWidget(parent)
{
    buildForm();
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(tr("工具条"));
    setStyleSheet(GenerateResources::LoadQss(QStringLiteral(":/qss/meetingroom_toolbarwgt.qss")));
    connect(&m_timerHide, &QTimer::timeout, this, &ToolBarWidget::onTimerCheckHide);
    // Lets the frame receive mouse moves while no button is pressed.
    m_pFrame->setMouseTracking(true);
    m_pFrame->installEventFilter(this);
    // Besides setting a picture, these three calls announce status 1 for each device. The pictures
    // are replaced further down, the announcements stand.
    refreshMicIcon(true);
    refreshSpeakerIcon(true);
    refreshCameraIcon(true);

    m_pChatDot = new QLabel(m_pBtnChat);
    m_pChatDot->setObjectName(QStringLiteral("labelChatDot"));
    m_pChatDot->setAttribute(Qt::WA_TranslucentBackground);
    m_pChatDot->setScaledContents(true);
    m_pChatDot->setPixmap(QPixmap(QStringLiteral(":Image/mnuBottom/reddot.svg")));
    // A child of the chat button, so it moves along with it. At the button's initial width of 72
    // the dot starts at x = 44.
    m_pChatDot->setGeometry(m_pBtnChat->width() - 28, 0, 16, 16);
    m_pChatDot->hide();

    UpdateToolbarForDualScreen(false);
    connect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigSwitchDualMode, this,
            &ToolBarWidget::onSwitchDualScreenMode);
    connect(this, &ToolBarWidget::sigAttendeeButtonCheck, this, &ToolBarWidget::slotAttendeeButtonCheck);

    // The device buttons start with their "off" pictures while their flags say open.
    m_pBtnMic->SetButtonParam(img(SkinImages::kToolButtonAudiooff2), tr("麦克风"));
    m_pBtnSpeaker->SetButtonParam(img(SkinImages::kToolButtonSpeakoff), tr("扬声器"));
    m_pBtnCamera->SetButtonParam(img(SkinImages::kToolButtonCameraoff), tr("摄像头"));
    m_pBtnInvite->SetButtonParam(img(SkinImages::kToolButtonInvate), tr("邀请"));
    m_pBtnAttendee->SetButtonParam(img(SkinImages::kToolButtonAttendee), tr("参会者"));
    m_pBtnShare->SetButtonParam(img(SkinImages::kToolButtonShareon2), tr("共享屏幕"));
    m_pBtnChat->SetButtonParam(img(SkinImages::kToolButtonChat), tr("聊天"));
    m_pBtnLayout->SetButtonParam(img(SkinImages::kToolButtonLayout), tr("窗口布局"));
    m_pBtnHelp->SetButtonParam(img(SkinImages::kToolButtonHelp), tr("请求帮助"));
    m_pBtnDual->SetButtonParam(img(SkinImages::kToolButtonDualscreen), tr("双屏模式"));
    m_pBtnMore->SetButtonParam(img(SkinImages::kToolButtonMore), tr("更多"));
    m_pBtnExit->SetButtonParam(img(SkinImages::kToolButtonEnd), tr("结束会议"), true);
    for (ToolbarButton* device : {m_pBtnMic, m_pBtnSpeaker, m_pBtnCamera})
        device->SetHasBtnArrow(true);
    // The arrow is a zone of its own on the device buttons: it hands over the x at which a menu
    // should be centred and the arrow's direction, and does not switch the device.
    connect(m_pBtnMic, &ToolbarButton::sigBtnArrowClicked, this,
            [this](bool bUp) { emit sigToolMicMoreClicked(GetPopMenuMicPos(), bUp); });
    connect(m_pBtnSpeaker, &ToolbarButton::sigBtnArrowClicked, this,
            [this](bool bUp) { emit sigToolSpeakerMoreClicked(GetPopMenuSpeakerPos(), bUp); });
    connect(m_pBtnCamera, &ToolbarButton::sigBtnArrowClicked, this,
            [this](bool bUp) { emit sigToolCameraMoreClicked(GetPopMenuCameraPos(), bUp); });

    // Connected one by one; buildForm names the buttons but does not call connectSlotsByName.
    connect(m_pBtnMic, &QToolButton::clicked, this, &ToolBarWidget::on_toolButtonMic_clicked);
    connect(m_pBtnSpeaker, &QToolButton::clicked, this, &ToolBarWidget::on_toolButtonSpeaker_clicked);
    connect(m_pBtnCamera, &QToolButton::clicked, this, &ToolBarWidget::on_toolButtonCamera_clicked);
    connect(m_pBtnAttendee, &QToolButton::clicked, this, &ToolBarWidget::on_toolButtonAttendee_clicked);
    connect(m_pBtnChat, &QToolButton::clicked, this, &ToolBarWidget::on_toolButtonChat_clicked);
    connect(m_pBtnInvite, &QToolButton::clicked, this, &ToolBarWidget::on_toolButtonInvite_clicked);
    connect(m_pBtnLayout, &QToolButton::clicked, this, &ToolBarWidget::on_toolButtonWindowLayout_clicked);
    connect(m_pBtnDual, &QToolButton::clicked, this, &ToolBarWidget::on_toolButtonDoubleScreenMode_clicked);
    connect(m_pBtnMore, &QToolButton::clicked, this, &ToolBarWidget::on_toolButtonMore_clicked);
    connect(m_pBtnExit, &QToolButton::clicked, this, &ToolBarWidget::on_toolButtonExitMeeting_clicked);
    connect(m_pBtnHelp, &QToolButton::clicked, this, &ToolBarWidget::on_toolButtonHelp_clicked);
    connect(m_pBtnShare, &QToolButton::clicked, this, &ToolBarWidget::on_toolButtonShareScreen_clicked);

    InitShareToolbarSlotMap();
    initTips();
    InitSlogMap();
    SetIsGroupMeeting(false);
}

ToolBarWidget::~ToolBarWidget() = default;

// Uses a width of 72 unless the limits forbid it: {60, 60} to {90, 60} gives 72, while a maximum
// of 70 would give 70. The x is relative to the given parent.
ToolbarButton* ToolBarWidget::addButton(QWidget* parent, const char* name, int x, QSize minSize, QSize maxSize,
                                        bool checkable)
{
    auto* button = new ToolbarButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setMinimumSize(minSize);
    button->setMaximumSize(maxSize);
    button->setCheckable(checkable);
    button->setGeometry(x, 0, qBound(minSize.width(), 72, maxSize.width()), kCentreHeight);
    return button;
}

// The places given here are starting values. placeButtons moves the outer buttons and the centre
// frame, while inside that frame the dual screen, more and invite buttons are moved by their own
// update methods.
void ToolBarWidget::buildForm()
{
    setObjectName(QStringLiteral("ToolBarWidget"));
    resize(1159, 83);
    setMinimumHeight(76);
    setAutoFillBackground(true);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(0, 0, 0, 0);
    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName(QStringLiteral("ToolBarWidgetFrame"));
    m_pFrame->setFrameShape(QFrame::NoFrame);
    m_pFrame->setFrameShadow(QFrame::Plain);
    m_pFrame->setAutoFillBackground(false);
    grid->addWidget(m_pFrame, 0, 0);

    m_pBtnMic = addButton(m_pFrame, "toolButtonMic", 35, {36, 60}, {75, 60}, false);
    m_pBtnSpeaker = addButton(m_pFrame, "toolButtonSpeaker", 110, {40, 40}, {75, 60}, false);
    m_pBtnCamera = addButton(m_pFrame, "toolButtonCamera", 185, {40, 40}, {75, 60}, false);
    // Wider than the common 72 but within the maximum of 75.
    for (ToolbarButton* device : {m_pBtnMic, m_pBtnSpeaker, m_pBtnCamera})
        device->resize(74, kCentreHeight);
    m_pFrameCenter = new QFrame(m_pFrame);
    m_pFrameCenter->setObjectName(QStringLiteral("frameCenter"));
    m_pFrameCenter->setFrameShape(QFrame::StyledPanel);
    m_pFrameCenter->setFrameShadow(QFrame::Raised);
    m_pFrameCenter->setStyleSheet(QStringLiteral("#frameCenter{\n\tborder:0px;\n\tbackground-color: #00FFFFFF;\n}"));
    m_pFrameCenter->setGeometry(280, 8, kCentreWidth, kCentreHeight);
    m_pFrameCenter->setFixedHeight(kCentreHeight);
    m_pBtnInvite = addButton(m_pFrameCenter, "toolButtonInvite", 5, {60, 60}, {80, 60}, true);
    m_pBtnAttendee = addButton(m_pFrameCenter, "toolButtonAttendee", 78, {60, 60}, {90, 60}, true);
    m_pBtnShare = addButton(m_pFrameCenter, "toolButtonShareScreen", 151, {60, 60}, {100, 60}, true);
    m_pBtnChat = addButton(m_pFrameCenter, "toolButtonChat", 225, {60, 60}, {90, 60}, true);
    m_pBtnLayout = addButton(m_pFrameCenter, "toolButtonWindowLayout", 298, {60, 60}, {90, 60}, false);
    m_pBtnHelp = addButton(m_pFrameCenter, "toolButtonHelp", 371, {60, 60}, {90, 60}, true);
    m_pBtnDual = addButton(m_pFrameCenter, "toolButtonDoubleScreenMode", 444, {60, 60}, {90, 60}, false);
    m_pBtnMore = addButton(m_pFrameCenter, "toolButtonMore", 517, {60, 60}, {90, 60}, true);
    m_pBtnExit = addButton(m_pFrame, "toolButtonExitMeeting", 1000, {50, 60}, {100, 60}, false);
    // Stays hidden until SetIsGroupMeeting finds that the room offers it.
    m_pBtnHelp->hide();
}

// Searches nested frames as well; returns null for an unknown name.
ToolbarButton* ToolBarWidget::button(const QString& qstrObjectName) const
{
    return findChild<ToolbarButton*>(qstrObjectName);
}

// ---- styles ------------------------------------------------------------------

void ToolBarWidget::setFloatStyle()
{
    qInfo() << "[APP]setFloatStyle";
    // Of the four styles this one alone sets m_bFloat. The named state and the flag have to change
    // together, as m_qstrNamedState records what the frame was last styled with.
    m_bFloat = true;
    m_qstrNamedState = QStringLiteral("float");
    GenerateResources::SetNamedQss(m_pFrame, m_qstrNamedState);
}

void ToolBarWidget::setFullBottomStyle()
{
    qInfo() << "[APP]setFullBottomStyle";
    m_bFloat = false;
    // The full bottom style is the plain style sheet, hence an empty state instead of a name.
    m_qstrNamedState.clear();
    GenerateResources::ClearNamedQss(m_pFrame);
}

void ToolBarWidget::setSemiBottomStyle()
{
    m_bFloat = false;
    m_qstrNamedState = QStringLiteral("semiBottom");
    GenerateResources::SetNamedQss(m_pFrame, m_qstrNamedState);
}

void ToolBarWidget::setMaximumStyle()
{
    m_bFloat = false;
    m_qstrNamedState = QStringLiteral("fullScreen");
    GenerateResources::SetNamedQss(m_pFrame, m_qstrNamedState);
}

// ---- placement -----------------------------------------------------------------

void ToolBarWidget::placeButtons()
{
    // Devices line up from the left, exit sits 40 pixels from the right edge, and the centre frame
    // is centred between them. At width 1159 with devices of 74 and exit of 72, the devices end at
    // 257, exit starts at 1047, and the frame goes to 257 + (1047 - 257 - 601) / 2 = 351.
    const int w = width();
    const int h = height();
    const auto centred = [h](QWidget* b) { return (h - b->height()) / 2; };
    m_pBtnMic->move(35, centred(m_pBtnMic));
    m_pBtnSpeaker->move(35 + m_pBtnMic->width(), centred(m_pBtnSpeaker));
    m_pBtnCamera->move(m_pBtnSpeaker->x() + m_pBtnSpeaker->width(), centred(m_pBtnCamera));
    const int right = m_pBtnCamera->x() + m_pBtnCamera->width();
    m_pBtnExit->move(w - m_pBtnExit->width() - 40, centred(m_pBtnExit));
    m_pBtnInvite->setVisible(!m_bGroupMeeting);
    int x = right + (m_pBtnExit->x() - right - m_pFrameCenter->width()) / 2;
    // In a group the invite button is hidden and leaves the frame's first slot empty, so the frame
    // moves left by one slot, in the example above from 351 to 278.
    if (m_bGroupMeeting)
        x -= kStep;
    // Applied after the shift, so that on a narrow toolbar the frame keeps 12 pixels from the
    // camera button.
    x = qMax(x, right + 12);
    m_pFrameCenter->move(x, centred(m_pFrameCenter));
}

void ToolBarWidget::resizeEvent(QResizeEvent*)
{
    // The grid layout manages just the frame, so the buttons have to be placed by hand whenever
    // the size changes.
    placeButtons();
    showInvateTip(false);
}

// Ignores its argument and reads the state itself. Without the help button the row continues after
// layout at 298: dual screen at 371, more at 444. With help at 371 they go to 444 and 517. If dual
// screen is not offered, more takes its place.
void ToolBarWidget::UpdateToolbarForDualScreen(bool)
{
    ToolbarButton* anchor = IsShowGroupHelpBtn() ? m_pBtnHelp : m_pBtnLayout;
    if (IsShowDoubleScreenBtn()) {
        m_pBtnDual->move(anchor->x() + kStep, anchor->y());
        m_pBtnDual->show();
        m_pBtnMore->move(m_pBtnDual->x() + kStep, m_pBtnMore->y());
    } else {
        m_pBtnDual->hide();
        m_pBtnMore->move(anchor->x() + kStep, anchor->y());
    }
}

void ToolBarWidget::onSwitchDualScreenMode(bool) { UpdateToolbarForDualScreen(false); }

// Runs on each show, so a changed role or skin takes effect the next time the toolbar appears. The
// arrow's condition has to match the one in on_toolButtonInvite_clicked.
void ToolBarWidget::updateInviteButton()
{
    ++m_iInviteUpdates;
    if (QGlobalFunc::m_bIsNewSkin && localRole() <= 2) {
        // Wide enough for the 60 px main zone and the 14 px arrow right of
        // it, ending where the attendee button begins.
        m_pBtnInvite->move(4, 0);
        m_pBtnInvite->setFixedWidth(74);
        m_pBtnInvite->SetHasBtnArrow(true);
    } else {
        m_pBtnInvite->move(5, 0);
        m_pBtnInvite->setFixedWidth(72);
        m_pBtnInvite->SetHasBtnArrow(false);
    }
    update();
}

// Gives the middle of the more button from the toolbar's left edge, which
// ToolBarMoreWidget::anchorTarget adds to the toolbar's screen position. The button sits in the
// centre frame, so its own x is not enough: with the frame at 351, the button at 444 and a width
// of 72 the result is 351 + 444 + 36 = 831.
int ToolBarWidget::GetMoreMenuPos()
{
    const QPoint ptMore = m_pFrameCenter->mapTo(m_pFrame, m_pBtnMore->pos());
    qInfo() << "[APP]GetMoreMenuPos, ptMore:" << ptMore;
    return ptMore.x() + m_pBtnMore->width() / 2;
}

// The device buttons are direct children of the frame, so x() needs no mapping: 35 + 74 / 2 = 72
// for the microphone.
int ToolBarWidget::GetPopMenuMicPos()
{
    qInfo() << "[APP]GetPopMenuMicPos, ptMore:" << m_pBtnMic->pos();
    return m_pBtnMic->x() + m_pBtnMic->width() / 2;
}

int ToolBarWidget::GetPopMenuSpeakerPos()
{
    qInfo() << "[APP]GetPopMenuSpeakerPos, ptMore:" << m_pBtnSpeaker->pos();
    return m_pBtnSpeaker->x() + m_pBtnSpeaker->width() / 2;
}

int ToolBarWidget::GetPopMenuCameraPos()
{
    qInfo() << "[APP]GetPopMenuCameraPos, ptMore:" << m_pBtnCamera->pos();
    return m_pBtnCamera->x() + m_pBtnCamera->width() / 2;
}

// The middle of the attendee button's upper edge, in toolbar coordinates.
QPoint ToolBarWidget::GetAttendeePos() const
{
    const QPoint topLeft = attendeeOffset();
    return QPoint(topLeft.x() + m_pBtnAttendee->width() / 2, topLeft.y());
}

QPoint ToolBarWidget::attendeeOffset() const { return m_pBtnAttendee->mapTo(const_cast<ToolBarWidget*>(this), QPoint(0, 0)); }

// ---- events and auto-hide --------------------------------------------------------

qint64 ToolBarWidget::now() const { return m_fnNow ? m_fnNow() : QDateTime::currentMSecsSinceEpoch(); }

void ToolBarWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Ends the idle state however the toolbar was shown, and takes off the application-wide filter
    // that onTimerCheckHide put on. Without this the filter would go on seeing the whole program's
    // events.
    m_bIdleHidden = false;
    qApp->removeEventFilter(this);
    updateInviteButton();
    m_timerHide.stop();
    m_timerHide.start(kHideTickMs);
    emit QGlobalDataSignals::Instance().sigUpdateV2Subtitle();
}

// The timer is left running, as onTimerCheckHide also looks for the pointer's return. Pop-up menus
// are closed along with the toolbar unless m_bMoving is set.
void ToolBarWidget::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!m_bMoving)
        emit hideAllPopMenus();
    emit QGlobalDataSignals::Instance().sigUpdateV2Subtitle();
}

void ToolBarWidget::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    showInvateTip(false);
}

void ToolBarWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    emit QGlobalDataSignals::Instance().sigToolbarClicked();
}

// Serves two watches: the frame, for as long as the toolbar lives, and the whole application while
// the toolbar is hidden for idleness.
bool ToolBarWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pFrame) {
        if (event->type() == QEvent::MouseButtonPress) {
            if (QGlobalFunc::m_bIsNewSkin) {
                const QPoint pos = static_cast<QMouseEvent*>(event)->pos();
                // The press is in frame coordinates while the invite button belongs to the centre
                // frame, so its corner is mapped before the comparison.
                const QRect invite(m_pBtnInvite->mapTo(m_pFrame, QPoint(0, 0)), m_pBtnInvite->size());
                if (!invite.contains(pos))
                    closeInviteTip();
            }
            // A press on the bare frame ends here; presses that a button accepts do not come this
            // way.
            return true;
        }
        if (event->type() == QEvent::Leave || event->type() == QEvent::HoverLeave) {
            emit hideToolTip();
            return true;
        }
    }
    // Idle and hidden, it comes back on the move itself, not at the next
    // check: a press right after the move is meant for it.
    if (event->type() == QEvent::MouseMove && m_bIdleHidden && !isVisible()
        && reshowsAt(static_cast<QMouseEvent*>(event)->globalPos()))
        emit sigShowToolbar();
    return QWidget::eventFilter(watched, event);
}

void ToolBarWidget::onTimerCheckHide()
{
    // One tick: movement restarts the idle time and may bring the toolbar back; otherwise the
    // elapsed time is tested, then everything that may hold the toolbar open, and only then is it
    // hidden.
    const qint64 tNow = now();
    const QPoint cursor = QCursor::pos();
    bool bIdle = false;
    // In 64 bits: the pointer may be anywhere in the desktop's range.
    const qint64 dx = qint64(cursor.x()) - m_ptLastCursor.x();
    const qint64 dy = qint64(cursor.y()) - m_ptLastCursor.y();
    // The reference point moves just when the slack is exceeded, so slow drift adds up. At 3
    // pixels per tick the first tick counts as rest, and the second, 6 pixels away, as movement.
    if (qAbs(dx) > kCursorSlack || qAbs(dy) > kCursorSlack) {
        m_i64LastActivity = tNow;
        m_ptLastCursor = cursor;
        // A toolbar that hid itself comes back when the pointer moves over the room.
        if (m_bIdleHidden && !isVisible() && reshowsAt(cursor))
            emit sigShowToolbar();
        return;
    }
    // The time is restarted as soon as the limit is reached, so bIdle holds for this tick alone.
    // If a tip, a pop-up or the pointer keeps the toolbar open now, another full idle period must
    // pass before the next attempt.
    if (tNow - m_i64LastActivity >= kIdleMs) {
        m_i64LastActivity = tNow;
        bIdle = true;
    }
    // The tips may be gone or hidden; just a visible one keeps the toolbar.
    for (const QPointer<QWidget>& tip : {m_pInviteTip, m_pGroupDiscussTip, m_pHelpTip})
        if (tip && tip->isVisible())
            return;
    for (const QPointer<QWidget>& popup : m_popupsHolding)
        if (popup && popup->isVisible())
            return;
    // A pointer resting on the toolbar is about to press it.
    if (isVisible() && rect().contains(mapFromGlobal(cursor)))
        return;
    if (bIdle && isVisible()) {
        hide();
        // Tells this hide from those requested elsewhere: without the mark, pointer movement does
        // not bring the toolbar back.
        m_bIdleHidden = true;
        // Every move of the program's windows is seen while it is hidden.
        qApp->installEventFilter(this);
    }
}

// Without an area set, the toolbar does not come back by itself. frameGeometry() is a screen
// position just for a top-level window, so the area has to be one; its title bar counts as part of
// it.
bool ToolBarWidget::reshowsAt(const QPoint& global) const
{
    return m_pReshowArea && m_pReshowArea->isVisible() && !m_pReshowArea->isMinimized()
        && m_pReshowArea->frameGeometry().contains(global);
}

void ToolBarWidget::slotShowToolbar()
{
    // Stamped before showing, so the toolbar stays for a full idle period.
    m_i64LastActivity = now();
    showNormal();
    raise();
}

// ---- device buttons ----------------------------------------------------------------

void ToolBarWidget::refreshMicIcon(bool bOpen)
{
    // Picture and status go out together: 1 for open, 0 for closed. The third value, 2, comes from
    // SetHasDevMic when there is no device. Speaker and camera follow the same scheme.
    m_pBtnMic->SetButtonParam(img(bOpen ? SkinImages::kToolButtonAudioon2 : SkinImages::kToolButtonAudiooff2),
                              tr("麦克风"));
    emit QGlobalDataSignals::Instance().sigLocalMicStatus(bOpen ? 1 : 0);
}

void ToolBarWidget::refreshSpeakerIcon(bool bOpen)
{
    m_pBtnSpeaker->SetButtonParam(img(bOpen ? SkinImages::kToolButtonSpeakon : SkinImages::kToolButtonSpeakoff),
                                  tr("扬声器"));
    emit QGlobalDataSignals::Instance().sigLocalSpeakerStatus(bOpen ? 1 : 0);
}

void ToolBarWidget::refreshCameraIcon(bool bOpen)
{
    m_pBtnCamera->SetButtonParam(img(bOpen ? SkinImages::kToolButtonCameraon : SkinImages::kToolButtonCameraoff),
                                 tr("摄像头"));
    emit QGlobalDataSignals::Instance().sigLcoalCameraStatus(bOpen ? 1 : 0);
}

// Replaces the source of the device states. The old one's signals are cut first, or two sources
// would set the same pictures. Null is allowed: the pictures then stay as they are and the
// Get...Status methods return false.
void ToolBarWidget::setLocalMedia(LocalMedia* pMedia)
{
    if (m_pMedia)
        m_pMedia->disconnect(this);
    m_pMedia = pMedia;
    if (!pMedia)
        return;
    connect(pMedia, &LocalMedia::microphoneChanged, this, [this](bool bOn) {
        // Without a device the "none" picture must stay, whatever state is reported.
        if (m_bHasMic)
            refreshMicIcon(bOn);
    });
    connect(pMedia, &LocalMedia::cameraChanged, this, [this](bool bOn) {
        if (m_bHasCamera)
            refreshCameraIcon(bOn);
    });
    connect(pMedia, &LocalMedia::speakerChanged, this, [this](bool bOn) {
        if (m_bHasSpeaker)
            refreshSpeakerIcon(bOn);
    });
    // The signals announce changes, so the state at this moment has to be fetched once.
    if (m_bHasMic)
        refreshMicIcon(pMedia->microphone());
    if (m_bHasCamera)
        refreshCameraIcon(pMedia->camera());
    if (m_bHasSpeaker)
        refreshSpeakerIcon(pMedia->speaker());
}

// The state is read from the media object and not kept here, so a click asks for the opposite of
// what is really on.
bool ToolBarWidget::GetMicStatus() const { return m_pMedia && m_pMedia->microphone(); }
bool ToolBarWidget::GetSpeakerStatus() const { return m_pMedia && m_pMedia->speaker(); }
bool ToolBarWidget::GetCameraStatus() const { return m_pMedia && m_pMedia->camera(); }

void ToolBarWidget::SetHasDevMic(bool bHas)
{
    m_bHasMic = bHas;
    if (bHas) {
        // When a device comes back, the picture is taken from the current media state, not from
        // the one before it was lost.
        refreshMicIcon(GetMicStatus());
    } else {
        m_pBtnMic->SetButtonParam(img(SkinImages::kToolButtonAudionone), tr("麦克风"));
        emit QGlobalDataSignals::Instance().sigLocalMicStatus(2);
    }
}

void ToolBarWidget::SetHasDevCamera(bool bHas)
{
    m_bHasCamera = bHas;
    if (bHas) {
        refreshCameraIcon(GetCameraStatus());
    } else {
        m_pBtnCamera->SetButtonParam(img(SkinImages::kToolButtonCameranone), tr("摄像头"));
        emit QGlobalDataSignals::Instance().sigLcoalCameraStatus(2);
    }
}

void ToolBarWidget::SetHasDevSpeaker(bool bHas)
{
    m_bHasSpeaker = bHas;
    if (bHas) {
        refreshSpeakerIcon(GetSpeakerStatus());
    } else {
        m_pBtnSpeaker->SetButtonParam(img(SkinImages::kNoDevSpeaker3), tr("扬声器"));
        emit QGlobalDataSignals::Instance().sigLocalSpeakerStatus(2);
    }
}

void ToolBarWidget::OpenLocalMic(bool bOpen)
{
    if (m_pMedia)
        m_pMedia->setMicrophone(bOpen && LocalMedia::platformAllowsMicrophone());
}

void ToolBarWidget::OpenLocalCamera(bool bOpen)
{
    if (m_pMedia)
        m_pMedia->setCamera(bOpen && LocalMedia::platformAllowsCamera());
}

void ToolBarWidget::OpenLocalSpeaker(bool bOpen)
{
    if (m_pMedia)
        m_pMedia->setSpeaker(bOpen);
}

void ToolBarWidget::SetBtnMicArrowDown() { m_pBtnMic->resetArrowState(); }
void ToolBarWidget::SetBtnSpeakArrowDown() { m_pBtnSpeaker->resetArrowState(); }
void ToolBarWidget::SetBtnCameraArrowDown() { m_pBtnCamera->resetArrowState(); }

void ToolBarWidget::SetArrowsUp()
{
    for (ToolbarButton* device : {m_pBtnMic, m_pBtnSpeaker, m_pBtnCamera})
        device->setArrowUp(true);
}

bool ToolBarWidget::isMicArrowUp() const { return m_pBtnMic->isArrowUp(); }
bool ToolBarWidget::isSpeakArrowUp() const { return m_pBtnSpeaker->isArrowUp(); }
bool ToolBarWidget::isCameraArrowUp() const { return m_pBtnCamera->isArrowUp(); }

void ToolBarWidget::on_toolButtonMic_clicked()
{
    closeInviteTip();
    OnOpenMic();
}

// Asks for the opposite state and changes nothing itself. The picture stays until LocalMedia
// reports the change, so a refused request leaves it correct.
void ToolBarWidget::OnOpenMic() { emit sigToolbarMicClicked(!GetMicStatus()); }

void ToolBarWidget::on_toolButtonSpeaker_clicked()
{
    closeInviteTip();
    qInfo() << "[APP]toolbar speaker clicked";
    emit sigSpeakerClicked(!GetSpeakerStatus());
}

void ToolBarWidget::on_toolButtonCamera_clicked()
{
    closeInviteTip();
    qInfo() << "[APP]toolbar camera clicked, shown open:" << GetCameraStatus();
    OnOpenCamera();
}

void ToolBarWidget::OnOpenCamera() { emit cameraClicked(!GetCameraStatus(), false); }

// ---- the other buttons ------------------------------------------------------------------

void ToolBarWidget::closeInviteTip()
{
    // deleteLater keeps the tip alive until control is back in the event loop. Clearing the
    // pointer right away stops onTimerCheckHide from still counting it as an open tip.
    if (m_pInviteTip)
        m_pInviteTip->deleteLater();
    m_pInviteTip = nullptr;
    m_pBtnInvite->resetArrowState();
}

void ToolBarWidget::on_toolButtonAttendee_clicked()
{
    qInfo() << "[APP]tool button attendee clicked";
    // Qt toggles a checkable button before it sends clicked, so this is the new state: true asks
    // for the list to open.
    emit sigAttendeeBtnClicked(m_pBtnAttendee->isChecked());
}

void ToolBarWidget::on_toolButtonChat_clicked()
{
    qInfo() << "[APP]tool button chat clicked";
    closeInviteTip();
    // Opening the chat clears the unread dot; closing it leaves the dot alone.
    if (m_pBtnChat->isChecked())
        hideChatDot();
    emit sigChatClicked(m_pBtnChat->isChecked());
}

void ToolBarWidget::on_toolButtonInvite_clicked()
{
    qInfo() << "[APP]toolbar invite clicked";
    closeInviteTip();
    // True under the condition that gives the button its arrow in updateInviteButton, where role 2
    // is the last to qualify.
    emit sigInviteClicked(QGlobalFunc::m_bIsNewSkin && localRole() < 3);
}

void ToolBarWidget::on_toolButtonWindowLayout_clicked()
{
    qInfo() << "[APP]window layout clicked";
    closeInviteTip();
    emit QGlobalDataSignals::Instance().sigLayoutSelectionClick();
}

void ToolBarWidget::on_toolButtonDoubleScreenMode_clicked()
{
    qInfo() << "window DoubleScreenMode clicked";
    closeInviteTip();
    // While the local user shares, the request ends here with a toast and no signal is sent.
    if (QGlobalData::Instance().IsSelfShare()) {
        roomToast(tr("正在共享中,不能切换双屏模式。"));
        return;
    }
    emit sigDoubleScreenModeClicked();
}

void ToolBarWidget::on_toolButtonMore_clicked()
{
    qInfo() << "more clicked";
    closeInviteTip();
    // These tips are hidden and not deleted, unlike the invite tip, so they can be shown again.
    for (const QPointer<QWidget>& tip : {m_pGroupDiscussTip, m_pHelpTip})
        if (tip)
            tip->hide();
    emit sigMoreMenuClicked();
}

void ToolBarWidget::on_toolButtonExitMeeting_clicked()
{
    qInfo() << "[APP]exit meeting clicked";
    closeInviteTip();
    emit sigExitMeetingClicked();
}

void ToolBarWidget::on_toolButtonHelp_clicked()
{
    if (m_pHelpTip)
        m_pHelpTip->hide();
    // Read before the signal, whose receivers may change the stored request. With a request
    // pending the click withdraws it: false is sent and the button reset. Otherwise true is sent
    // and the button's text is left as it is.
    const bool bPending = !QGlobalData::Instance().m_qstrClickHelp2.isEmpty();
    emit QGlobalDataSignals::Instance().sigToolbarClickHelp(!bPending);
    if (bPending)
        checkHelp(false);
}

// ---- setters ----------------------------------------------------------------------------

void ToolBarWidget::checkAttend(bool bChecked) { m_pBtnAttendee->setChecked(bChecked); }
void ToolBarWidget::UncheckAttend() { m_pBtnAttendee->setChecked(false); }
bool ToolBarWidget::isAttendChecked() const { return m_pBtnAttendee->isChecked(); }
void ToolBarWidget::slotAttendeeButtonCheck(bool) { m_pBtnAttendee->setChecked(false); }

// setChecked does not send clicked, so on_toolButtonChat_clicked does not run and the dot has to
// be cleared here too.
void ToolBarWidget::checkChat(bool bChecked)
{
    m_pBtnChat->setChecked(bChecked);
    if (bChecked)
        hideChatDot();
}

bool ToolBarWidget::isChatChecked() const { return m_pBtnChat->isChecked(); }
void ToolBarWidget::UncheckChat() { m_pBtnChat->setChecked(false); }
void ToolBarWidget::UncheckShare() { m_pBtnShare->setChecked(false); }
void ToolBarWidget::UncheckMore() { m_pBtnMore->setChecked(false); }
void ToolBarWidget::UncheckInvite() { m_pBtnInvite->setChecked(false); }

void ToolBarWidget::showChatDot()
{
    // A checked button means that the chat is open, where a new message needs no dot.
    if (!m_pBtnChat->isChecked())
        m_pChatDot->show();
}

void ToolBarWidget::hideChatDot() { m_pChatDot->hide(); }
// isHidden() asks for the dot's own state, so the answer also holds while the toolbar is hidden.
bool ToolBarWidget::isChatDotShown() const { return !m_pChatDot->isHidden(); }

void ToolBarWidget::showPersonNum() { showPersonNum(QGlobalData::Instance().GetAttendeeNum()); }

void ToolBarWidget::showPersonNum(int iNum)
{
    ++m_iPersonNumShown;
    // The number is kept within 0 to 9999 so the text stays short: -1 shows 0 and 12000 shows
    // 9999.
    m_pBtnAttendee->SetButtonText(tr("参会者(%1)").arg(qBound(0, iNum, 9999)));
}

// Sets state and text together. Unchecking also has QGlobalData clear its help info, so false must
// not be passed just to refresh the button.
void ToolBarWidget::checkHelp(bool bChecked)
{
    m_pBtnHelp->setChecked(bChecked);
    m_pBtnHelp->SetButtonParam(img(SkinImages::kToolButtonHelp), bChecked ? tr("取消请求") : tr("请求帮助"));
    if (!bChecked)
        QGlobalData::Instance().ClearClickHelpInfo();
}

// False while there is no room, so the help button is not offered then.
bool ToolBarWidget::IsShowGroupHelpBtn() const
{
    MeetingRoomDialog* room = currentRoom();
    return room && room->IsShowHelpBtn();
}

bool ToolBarWidget::IsShowDoubleScreenBtn() const { return ExtendScreenManager::GetInstance()->GetUserDualMode(); }

void ToolBarWidget::SetIsGroupMeeting(bool bGroup)
{
    m_bGroupMeeting = bGroup;
    // Depends on m_bGroupMeeting, which must be set before it.
    placeButtons();
    if (bGroup)
        m_pBtnExit->SetButtonParam(img(SkinImages::kToolButtonExitgroup), tr("离开讨论组"), true);
    else
        m_pBtnExit->SetButtonParam(img(SkinImages::kToolButtonEnd), tr("结束会议"), true);
    if (IsShowGroupHelpBtn()) {
        m_pBtnHelp->show();
        // Restores the "cancel request" text if a request is still pending when the button
        // appears.
        checkHelp(!QGlobalData::Instance().m_qstrClickHelp2.isEmpty());
    } else {
        m_pBtnHelp->hide();
        if (m_pHelpTip)
            m_pHelpTip->hide();
    }
    // Uses the same IsShowGroupHelpBtn() test as above, so the buttons close up exactly when help
    // is not offered.
    UpdateToolbarForDualScreen(false);
}

// ---- meeting lock and relays ---------------------------------------------------------------

void ToolBarWidget::InitSlogMap()
{
    connect(SDKSignal::Get(), &SDKSignal::sigMeetingLock, this, &ToolBarWidget::onMeetingLock);
}

void ToolBarWidget::onMeetingLock(bool bLock)
{
    qInfo() << "sigMeetingLock， bLock:" << bLock;
    m_pBtnAttendee->SetButtonParam(
        img(bLock ? SkinImages::kMeetingLockAttendee : SkinImages::kToolButtonAttendee), tr("参会者"));
    // SetButtonParam has just put the plain text back, so the number of attendees has to be
    // written again.
    showPersonNum();
}

// Gives the share bar, its tip bar and its menu the same effects as this toolbar's buttons. The
// instances are shared ones that exist apart from the toolbar.
void ToolBarWidget::InitShareToolbarSlotMap()
{
    DlgShareTipBar* tipBar = DlgShareTipBar::GetInstance(nullptr);
    DlgShareToolBar* shareBar = DlgShareToolBar::GetInstance(nullptr);
    connect(tipBar, &DlgShareTipBar::sigShowShareTipBar, this, &ToolBarWidget::OnToolbarShareStatus);
    connect(tipBar, &DlgShareTipBar::sigClickMsgTip, this, [this] { emit sigChatClicked(true); });
    connect(shareBar, &DlgShareToolBar::sigShareToolEndShare, this, [this] {
        if (inMeeting())
            on_toolButtonShareScreen_clicked();
    });
    connect(shareBar, &DlgShareToolBar::sigShareToolClickMic, this, [this](bool bForRTCError) {
        // The handler toggles, but after an RTC error the microphone may only be switched off. If
        // it is off already, going on would open it, so the call ends here.
        if (!inMeeting() || (bForRTCError && !GetMicStatus()))
            return;
        on_toolButtonMic_clicked();
    });
    connect(shareBar, &DlgShareToolBar::sigShareToolClickSpeaker, this, &ToolBarWidget::on_toolButtonSpeaker_clicked);
    connect(shareBar, &DlgShareToolBar::sigShareToolClickCamera, this, [this](bool bForRTCError) {
        // As for the microphone: an error must not switch on a camera that is off.
        if (bForRTCError && !GetCameraStatus())
            return;
        on_toolButtonCamera_clicked();
    });
    // Sends a fixed true, because a click on the share bar does not toggle this toolbar's attendee
    // button, whose checked state would say nothing here. The chat entries do the same.
    connect(shareBar, &DlgShareToolBar::sigShareToolClickAttendee, this, [this] { emit sigAttendeeBtnClicked(true); });
    DlgShareToolMoreMenu* shareMenu = DlgShareToolMoreMenu::GetInstance();
    connect(shareMenu, &DlgShareToolMoreMenu::sigShareToolMoreMenuClickInvate, this,
            &ToolBarWidget::on_toolButtonInvite_clicked);
    connect(shareMenu, &DlgShareToolMoreMenu::sigShareToolMoreMenuClickChat, this, [this] {
        qInfo() << "sigShareToolMoreMenuClickChat";
        emit sigChatClicked(true);
    });
    connect(shareMenu, &DlgShareToolMoreMenu::sigShareToolMoreMenuClickLayout, this,
            &ToolBarWidget::on_toolButtonWindowLayout_clicked);
    connect(shareMenu, &DlgShareToolMoreMenu::sigShareToolMoreMenuClickEndMeeting, this,
            &ToolBarWidget::on_toolButtonExitMeeting_clicked);
    // The timer and the event filter both emit this signal to bring the toolbar back, and
    // slotShowToolbar does the actual showing.
    connect(this, &ToolBarWidget::sigShowToolbar, this, &ToolBarWidget::slotShowToolbar);
}
