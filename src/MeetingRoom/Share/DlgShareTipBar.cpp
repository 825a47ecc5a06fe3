/*
 * Runs the bar that accompanies the user's own share: a share text, optional counters for
 * applications and messages, and a subtitle strip that lives as long as the bar is visible. Most
 * changes end in sigShowShareTipBar, whose handler measures the sections, works out a position
 * next to the toolbar and places the window. The bar and the toolbar follow each other through
 * their move signals, and m_ptRemembered tells which half of the screen they are in, with (0, 0)
 * meaning no remembered place. A timer polls the pointer to bring the toolbar up and to hide it
 * when idle. Hiding the bar resets this state, except during ReShow.
 */
#include "MeetingRoom/Share/DlgShareTipBar.h"

#include "Component/WindowKind.h"
#include "HubFont.h"
#include "MeetingRoom/Share/DlgShareToolBar.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include "MeetingRoom/Subtitles/DlgV2Subtitle.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "QGlobalData.h"
#include "QGlobalDataSignals.h"
#include "QGlobalFunc.h"
#include "SaveCaptureExclusion.h"
#include "ZelMeetingDLL.h"

#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QDebug>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <algorithm>
#include <functional>
#include <limits>
#include <utility>

namespace {
constexpr int kTipCounterPad = 56;   // icon and margins of a counter section
constexpr int kTipSharePad = 32;
// The largest pointer travel, in either direction, that still counts as a click.
constexpr int kTipClickSlop = 7;
constexpr int kTipMaxShown = 99;
constexpr int kTipRefreshMs = 200;
constexpr int kTipDualModeRepeatMs = 300;
constexpr int kTipHideRepeatMs = 100;
constexpr int kSubtitleHeight = 250;   // the subtitle strip over the share
const QColor kTipShareColour(0x37, 0xB9, 0x3C);
const QColor kTipCounterColour(0x39, 0x94, 0xFF);

// Without a local tile the role is taken as 3, which the callers treat as not entitled to
// applications: they need 2 or lower.
int tipLocalRole()
{
    CVideoCtrl* self = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    return self ? self->GetRole() : 3;
}

QRect tipRoomScreen() { return ExtendScreenManager::GetInstance()->GetDlgRoomSouldInScreen(); }

// The line between upper and lower half; a screen from 0 with height 1080 gives 540.
int tipMidOf(const QRect& rc) { return rc.top() + rc.height() / 2; }

// Traces the outline clockwise and rounds only the requested sides. It works on a QRectF because
// its right and bottom are the true edges, whereas those of a QRect lie one pixel inside.
QPainterPath tipRounded(const QRect& rc, bool bLeft, bool bRight)
{
    constexpr qreal r = 4;
    const QRectF f(rc.left(), rc.top(), rc.width(), rc.height());
    QPainterPath path;
    path.moveTo(f.left() + (bLeft ? r : 0), f.top());
    path.lineTo(f.right() - (bRight ? r : 0), f.top());
    if (bRight)
        path.quadTo(f.right(), f.top(), f.right(), f.top() + r);
    path.lineTo(f.right(), f.bottom() - (bRight ? r : 0));
    if (bRight)
        path.quadTo(f.right(), f.bottom(), f.right() - r, f.bottom());
    path.lineTo(f.left() + (bLeft ? r : 0), f.bottom());
    if (bLeft)
        path.quadTo(f.left(), f.bottom(), f.left(), f.bottom() - r);
    path.lineTo(f.left(), f.top() + (bLeft ? r : 0));
    if (bLeft)
        path.quadTo(f.left(), f.top(), f.left() + r, f.top());
    path.closeSubpath();
    return path;
}
} // namespace

DlgShareTipBar* DlgShareTipBar::s_pInst = nullptr;

// The parent counts only in the call that creates the bar; later calls get the existing one
// whatever they pass.
DlgShareTipBar* DlgShareTipBar::GetInstance(QWidget* parent)
{
    if (!s_pInst)
        s_pInst = new DlgShareTipBar(parent);
    return s_pInst;
}

void DlgShareTipBar::Release()
{
    // The pointer is cleared before the destructor runs, so no one can fetch the half-destroyed
    // bar; the next GetInstance makes a new one.
    delete std::exchange(s_pInst, nullptr);
}

DlgShareTipBar::DlgShareTipBar(QWidget* parent) : QWidget(parent), m_font(MakeDefaultFont(14))
{
    setObjectName(QStringLiteral("DlgShareTipBar"));
    // Clicked and dragged, never typed into: it takes the keys from no one.
    WindowKind::setUp(this, WindowKind::Kind::Panel, QStringLiteral("正在共享"),
                      Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    // Shown while the room is minimised for the share.
    WindowKind::setStandAlone(this, true);
    // Delivers moves without a pressed button too, which mouseMoveEvent needs to notice mere
    // hovering.
    setMouseTracking(true);
    setGeometry(0, 0, kShareWidth, kHeight);
    // Both icons are requested at 32 pixels and painted into squares of 16, scaled down smoothly.
    QGlobalFunc::GetSvgImage(QStringLiteral(":/Image/VideoSvg/sharetip_applyBtn_16.svg"), 32, 32, m_imgApply);
    QGlobalFunc::GetSvgImage(QStringLiteral(":/Image/VideoSvg/sharetip_msgBtn_16.svg"), 32, 32, m_imgMsg);
    m_hoverTimer.setInterval(kHoverTickMs);
    hide();
    connectSignals();
}

// The subtitle strip has no parent: it goes with the bar.
DlgShareTipBar::~DlgShareTipBar() { delete m_pSubtitleArea; }

void DlgShareTipBar::connectSignals()
{
    connect(this, &DlgShareTipBar::sigShowShareTipBar, this, &DlgShareTipBar::onShowShareTipBar);
    connect(&m_hoverTimer, &QTimer::timeout, this, &DlgShareTipBar::HoverTick);
    // Opening the chat clears the message counter. The bar gets narrower by that section, so a
    // visible one has to be measured and placed again; a repaint alone would keep the old width.
    connect(this, &DlgShareTipBar::sigShowChatWidget, this, [this] {
        qInfo() << "sigShowChatWidget";
        m_iMsgNum = 0;
        if (isVisible()) {
            emit sigShowShareTipBar(true);
            DlgShareToolBar::GetInstance(nullptr)->update();
        }
        update();
    });
    connect(this, &DlgShareTipBar::sigHadRecvMessage, this, [this] {
        qInfo() << "sigHadRecvMessage, m_iMsgNum:" << m_iMsgNum;
        // Stops at the largest int instead of overflowing; the text says 99+ long before that.
        if (m_iMsgNum < std::numeric_limits<int>::max())
            ++m_iMsgNum;
        if (isVisible()) {
            emit sigShowShareTipBar(true);
            DlgShareToolBar::GetInstance(nullptr)->update();
        }
        update();
    });
    connect(this, &DlgShareTipBar::sigPrivilegeApply, this, &DlgShareTipBar::onPrivilegeApply);

    SDKSignal* sdk = SDKSignal::Get();
    connect(sdk, &SDKSignal::sigShareWndPause, this, [this] {
        qInfo() << "[APP]sigShareWndPause";
        // Pause and resume change the text of the user's own share only. They just repaint, which
        // is enough because ResetSize reserves width for either text.
        if (ShareManager::GetInstance()->IsOtherShare())
            return;
        m_qstrShareText = tr("您的共享已暂停");
        update();
    });
    connect(sdk, &SDKSignal::sigShareWndResume, this, [this] {
        qInfo() << "[APP]sigShareWndResume";
        if (ShareManager::GetInstance()->IsOtherShare())
            return;
        m_qstrShareText = tr("您当前正在共享");
        update();
    });

    QGlobalDataSignals& hub = QGlobalDataSignals::Instance();
    connect(&hub, &QGlobalDataSignals::sigSwitchDualMode, this, [this](bool) {
        // The remembered place belongs to the old layout. Clearing it sends the bar back to the
        // centre of the room's screen.
        m_ptRemembered = QPoint(0, 0);
        if (!isVisible())
            return;
        emit sigShowShareTipBar(true);
        // Placed a second time a little later, from the screen geometry of that moment, unless the
        // bar was hidden in between.
        QTimer::singleShot(kTipDualModeRepeatMs, this, [this] {
            if (isVisible())
                emit sigShowShareTipBar(true);
        });
    });
    // The counterpart of sigShareTipMove, which a drag of this bar emits: whichever of the two is
    // moved, the other is told.
    connect(DlgShareToolBar::GetInstance(nullptr), &DlgShareToolBar::sigShareToolMove, this,
            &DlgShareTipBar::onShareToolMove);
    connect(&hub, &QGlobalDataSignals::sigOpenV2Subtitle, this, [this](bool bOpen, bool) {
        if (isVisible())
            TestShowSubtitle(bOpen);
    });
    SaveCaptureExclusion::follow(this);
}

// Replaces the time source of the idle countdown. It must count milliseconds like the system
// clock; an empty function brings the system clock back.
void DlgShareTipBar::SetClock(std::function<qint64()> clock) { m_clock = std::move(clock); }

qint64 DlgShareTipBar::now() const { return m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch(); }

// Clears the counters only. The section widths stay as measured until the next ResetSize.
void DlgShareTipBar::ResetData()
{
    m_iMsgNum = 0;
    m_iApplyNum = 0;
}

bool DlgShareTipBar::IsHasNotHandleApply() const { return tipLocalRole() <= 2 && m_iApplyNum >= 1; }

void DlgShareTipBar::onPrivilegeApply(int n)
{
    qInfo() << "sigPrivilegeApply, m_iMsgNum:" << n;
    // A user who may not handle applications keeps no count, so a number from an earlier role
    // cannot linger.
    if (tipLocalRole() >= 3) {
        m_iApplyNum = 0;
        return;
    }
    // A negative number is taken as none.
    m_iApplyNum = qMax(0, n);
    if (isVisible()) {
        emit sigShowShareTipBar(true);
        DlgShareToolBar* bar = DlgShareToolBar::GetInstance(nullptr);
        if (bar->isVisible())
            bar->update();
    }
    update();
}

// Turns texts and counters into section widths, click areas and the window size. It must run
// before anything that reads width() for placing, and again whenever a counter changes, since
// painting uses the widths stored here.
void DlgShareTipBar::ResetSize()
{
    const QFontMetrics fm(m_font);
    // Room for the share text and for the pause text that may replace it
    // without a new measure, in the font at hand; at least the usual width.
    const int ownTexts = qMax(fm.horizontalAdvance(tr("您当前正在共享")), fm.horizontalAdvance(tr("您的共享已暂停")));
    // The int() gives qMax a plain temporary of the same type as its other argument, which it
    // takes by reference.
    m_iShareWidth = qMax(int(kShareWidth), ownTexts + kTipSharePad);
    if (m_qstrShareText.isEmpty())
        m_qstrShareText = tr("您当前正在共享");
    // While another attendee shares, the text names that person and is rebuilt at each measure.
    // The width then follows the text alone, without the usual minimum; a sharer without a tile
    // leaves the name empty.
    if (ShareManager::GetInstance()->IsOtherShare()) {
        const CCustomerInfo source = CZelSignalHelper::GetInstance()->GetCurrentShareSource();
        const std::string userId = CZelAccountHelper::GetInstance()->GetMeetingUserId(source);
        CVideoCtrl* tile = QGlobalData::Instance().GetVideoCtrPtrByUserID(userId);
        m_qstrShareText = tr("正在观看%1的共享").arg(tile ? tile->GetNickName() : QString());
        m_iShareWidth = fm.horizontalAdvance(m_qstrShareText) + kTipSharePad;
    }
    // 99 is still written out, 100 becomes 99+.
    m_qstrApplyText = m_iApplyNum > kTipMaxShown ? tr("申请99+") : tr("申请%1").arg(m_iApplyNum);
    m_qstrMsgText = m_iMsgNum > kTipMaxShown ? tr("消息99+") : tr("消息%1").arg(m_iMsgNum);
    m_iApplyWidth = fm.horizontalAdvance(m_qstrApplyText) + kTipCounterPad;
    m_iMsgWidth = fm.horizontalAdvance(m_qstrMsgText) + kTipCounterPad;

    // The click areas of the counter sections, as painted.
    const int s = m_iShareWidth;
    // A counter at zero has no section: its rectangle is null and contains no point.
    const bool bApply = m_iApplyNum > 0;
    const bool bMsg = m_iMsgNum > 0;
    m_rcApply = bApply ? QRect(QPoint(s, 0), QPoint(s + m_iApplyWidth - 1, kHeight - 1)) : QRect();
    // The message section starts on the last column of the application section, as painted. With a
    // share width of 160 and two counters of 100 each, applications take x 160 to 259 and messages
    // 259 to 358.
    if (bApply && bMsg)
        m_rcMsg = QRect(QPoint(s + m_iApplyWidth - 1, 0), QPoint(s + m_iApplyWidth + m_iMsgWidth - 2, kHeight - 1));
    else
        m_rcMsg = bMsg ? QRect(QPoint(s, 0), QPoint(s + m_iMsgWidth - 1, kHeight - 1)) : QRect();

    const int w = s + (bApply ? m_iApplyWidth : 0) + (bMsg ? m_iMsgWidth : 0);
    qInfo() << QStringLiteral("resize(%1, %2)").arg(w).arg(kHeight);
    resize(w, kHeight);
    // Kept apart from the window's own width because placeAt sets the geometry from it, also in
    // its delayed repeat.
    m_iBarWidth = w;
}

// Judged by the vertical middle of the bar at its remembered place, not where the window is now. A
// middle exactly on the line counts as upper.
bool DlgShareTipBar::IsUpperScreen() const
{
    return m_ptRemembered.y() + height() / 2 <= tipMidOf(tipRoomScreen());
}

// One of the two touching the room's screen is enough. The toolbar's rectangle counts even while
// it is hidden, as it keeps its last geometry.
bool DlgShareTipBar::IsTipBarInRoomScreen() const
{
    const QRect rcRoom = tipRoomScreen();
    return DlgShareToolBar::GetInstance(nullptr)->geometry().intersects(rcRoom) || geometry().intersects(rcRoom);
}

// The corner constructor of QRect takes the last pixel inside, hence the - 1; the result has the
// full width and height.
QRect DlgShareTipBar::GetGlobalRect() const { return QRect(QPoint(x(), y()), QPoint(x() + width() - 1, y() + height() - 1)); }

void DlgShareTipBar::SetDragStartPos()
{
    m_ptPress = pos();
    // Kept on top already: a raise would only flag it as asking for
    // attention in the task bar.
    WindowKind::raise(this);
}

// Hides and shows the window without losing its state: the flag tells hideEvent and showEvent to
// keep the timer, the share text and the remembered place. The subtitle strip is still dropped and
// made anew on the way.
void DlgShareTipBar::ReShow()
{
    m_bReshowing = true;
    hide();
    show();
    m_bReshowing = false;
}

// Sets the position before and after show(), and once more after a delay, so that a window placed
// elsewhere while being shown ends up where it was meant to be. The delayed step uses the position
// passed here but the bar width of that moment.
void DlgShareTipBar::placeAt(int nx, int ny)
{
    qInfo() << QStringLiteral("setGeometry(%1, %2, %3, %4)").arg(nx).arg(ny).arg(m_iBarWidth).arg(kHeight);
    setGeometry(nx, ny, m_iBarWidth, kHeight);
    show();
    move(nx, ny);
    QTimer::singleShot(kTipRefreshMs, this, [this, nx, ny] {
        if (isVisible())
            setGeometry(nx, ny, m_iBarWidth, kHeight);
    });
}

// The one place that decides whether and where the bar appears. It does so in stages: refuse or
// hide, measure, take a position from the visible toolbar or the remembered place, then place the
// window.
void DlgShareTipBar::onShowShareTipBar(bool bShow)
{
    QGlobalData& hub = QGlobalData::Instance();
    emit hub.sigHideNetCheck(nullptr);
    const bool bSelfShare = hub.IsSelfShare();
    const bool bShareBoard = ShareManager::GetInstance()->IsShareWhiteboard();
    qInfo() << "[APP]sigShowShareTipBar, bShow:" << bShow << ",bSelfShare:" << bSelfShare
            << ", bShareBoard:" << bShareBoard;
    DlgShareToolBar* bar = DlgShareToolBar::GetInstance(nullptr);
    if (!bShow) {
        hide();
        bar->hide();
        return;
    }
    // With neither an own share nor a whiteboard there is nothing to announce. Only this bar goes;
    // the toolbar is left as it is, unlike in the branch above.
    if (!bSelfShare && !bShareBoard) {
        hide();
        return;
    }
    // Comes before width() and height() are read below, which would otherwise be those of the old
    // texts.
    ResetSize();
    const QRect rcRoom = tipRoomScreen();
    const QRect rcAvail = QGlobalData::GetCurAvailableRect(this);
    const int mid = tipMidOf(rcRoom);
    const int h = height();
    const int w = width();
    const QRect rcBar = bar->geometry();
    const bool bUpper = m_ptRemembered.y() + h / 2 <= mid;
    int nx = 0;
    int ny = 0;
    if (bar->isVisible()) {
        qInfo() << "ToolBar's geometry:" << rcBar;
        // Centred on the toolbar: left edge 600, width 720 and a bar of 160 give 600 + 280 = 880.
        nx = rcBar.left() + (rcBar.width() - w) / 2;
        // In the upper half the bar hangs under the toolbar, in the lower half it sits on top of
        // it. The + 1 is needed because bottom() is the last row inside the rectangle.
        ny = bUpper ? rcBar.bottom() + 1 : rcBar.top() - h;
    } else {
        nx = rcRoom.left() + (rcRoom.width() - w) / 2;
        ny = rcAvail.top();
        // The toolbar is hidden and the bar was moved before: it goes to the top or bottom edge of
        // its half and keeps its horizontal place.
        if (m_ptRemembered != QPoint(0, 0)) {
            if (IsTipBarInRoomScreen()) {
                ny = bUpper ? rcAvail.top() : rcRoom.bottom() + 1 - h;
                // A toolbar reaching over a side edge is treated as if pushed back inside, and the
                // bar is centred on that. On a screen from 0 to 1919, a toolbar at 1500 with width
                // 600 would start at 1320, so a bar of 160 lands at 1320 + 220 = 1540.
                if (rcBar.x() < rcRoom.left())
                    nx = rcRoom.left() + (rcBar.width() - w) / 2;
                else if (rcBar.x() + rcBar.width() > rcRoom.right())
                    nx = (rcRoom.right() + 1 - rcBar.width()) + (rcBar.width() - w) / 2;
                else
                    nx = rcBar.x() + (rcBar.width() - w) / 2;
            } else {
                // Neither window touches the room's screen, so the place falls back to m_ptPress.
                // The half is judged again from the new value because bUpper still describes the
                // old one. ReShow keeps the remembered place, which a plain hide would clear.
                m_ptRemembered = m_ptPress;
                ReShow();
                nx = m_ptPress.x();
                ny = m_ptRemembered.y() + h / 2 > mid ? rcRoom.bottom() + 1 - h : 0;
            }
        }
    }
    qInfo() << "[APP]sigShowShareTipBar rcShareInScreen:" << rcRoom << ",iyPos:" << ny
            << ",pShareTool->pos:" << bar->pos();
    // With nothing remembered the bar is centred on the room's screen, even where a visible
    // toolbar suggested another x above.
    if (m_ptRemembered == QPoint(0, 0))
        nx = rcRoom.left() + (rcRoom.width() - w) / 2;
    placeAt(nx, ny);
}

// Follows a dragged toolbar and stays on its side: a bar whose top lies above the toolbar's stays
// above it, otherwise it goes below. The new position is remembered, so the next showing starts
// from it.
void DlgShareTipBar::onShareToolMove()
{
    const QRect rcBar = DlgShareToolBar::GetInstance(nullptr)->geometry();
    const int w = width();
    const int nx = rcBar.left() + (rcBar.width() - w) / 2;
    const int ny = y() < rcBar.top() ? rcBar.top() - height() : rcBar.bottom() + 1;
    qInfo() << QStringLiteral("setGeometry(%1, %2, %3, %4)").arg(nx).arg(ny).arg(w).arg(kHeight);
    setGeometry(nx, ny, w, kHeight);
    m_ptRemembered = pos();
}

void DlgShareTipBar::showToolBarIfHidden()
{
    DlgShareToolBar* bar = DlgShareToolBar::GetInstance(nullptr);
    if (bar->isHidden())
        emit bar->sigShowToolBar(true);
}

// Acts only while the toolbar is hidden, so the many calls from the timer and from mouse moves
// cost nothing once it is up. The request is repeated after a short delay if the bar is still
// visible.
void DlgShareTipBar::onPointerOverBar()
{
    DlgShareToolBar* bar = DlgShareToolBar::GetInstance(nullptr);
    if (!bar->isHidden())
        return;
    emit bar->sigShowToolBar(true);
    touch();
    QTimer::singleShot(kTipRefreshMs, this, [this] {
        if (isVisible())
            emit DlgShareToolBar::GetInstance(nullptr)->sigShowToolBar(true);
    });
}

// Each tick does one of three things: a pointer over the bar calls up the toolbar, one over the
// toolbar refreshes its highlight, and one elsewhere lets the idle time run until the toolbar may
// hide. The first two restart the idle time.
void DlgShareTipBar::HoverTick()
{
    const qint64 t = now();
    // A negative value means that no idle time runs yet, as after a hide; counting starts with
    // this tick.
    if (m_i64LastActive < 0)
        m_i64LastActive = t;
    const QPoint ptCur = QCursor::pos();
    DlgShareToolBar* bar = DlgShareToolBar::GetInstance(nullptr);
    if (isVisible() && geometry().contains(ptCur)) {
        onPointerOverBar();
        m_i64LastActive = t;
        return;
    }
    if (bar->isVisible() && bar->geometry().contains(ptCur)) {
        // The toolbar's highlight follows the pointer even while its window
        // gets no moves of its own.
        QApplication::postEvent(bar, new QMouseEvent(QEvent::MouseMove, bar->mapFromGlobal(ptCur), ptCur,
                                                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier));
        m_i64LastActive = t;
        return;
    }
    // The time must be exceeded, not just reached, and the toolbar itself must agree to hide.
    if (t - m_i64LastActive > kIdleHideMs && bar->isVisible() && bar->IsCanHide()) {
        emit bar->sigShowToolBar(false);
        m_i64LastActive = t;
        // Asked a second time, but only if the toolbar still agrees. It is fetched again when the
        // timer fires, so no pointer is held over the delay.
        QTimer::singleShot(kTipHideRepeatMs, this, [] {
            DlgShareToolBar* b = DlgShareToolBar::GetInstance(nullptr);
            if (b->IsCanHide())
                emit b->sigShowToolBar(false);
        });
    }
}

void DlgShareTipBar::mousePressEvent(QMouseEvent* event)
{
    m_bPressed = true;
    m_ptPress = event->globalPos();
    // Both the pointer and the window position are noted at the press; a drag is worked out from
    // this pair.
    m_ptStart = pos();
    touch();
}

// Without a press this is hovering and only calls up the toolbar. With one, the bar moves within
// the union of the screens, leaving space for the toolbar around it, and the toolbar is told to
// follow.
void DlgShareTipBar::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_bPressed) {
        onPointerOverBar();
        return;
    }
    DlgShareToolBar* bar = DlgShareToolBar::GetInstance(nullptr);
    const QRect screens = ExtendScreenManager::GetAvailableUnion();
    const int left = screens.left();
    const int top = qMin(screens.top(), QGlobalData::GetCurAvailableRect(this).top());
    const int right = screens.right();
    const int bottom = screens.bottom();
    const int w = width();
    const int tw = bar->width();
    const int th = bar->height();
    // How far the toolbar, centred on the bar, sticks out on each side: 600 against 160 gives 300
    // - 80 = 220, so with a left edge of 0 the bar stops at x 220.
    const int o = tw / 2 - w / 2;
    // Measured from the start of the drag, not from the previous step. After running into a limit
    // the bar therefore meets the pointer again at the same spot as soon as it comes back.
    int nx = m_ptStart.x() + event->globalPos().x() - m_ptPress.x();
    int ny = m_ptStart.y() + event->globalPos().y() - m_ptPress.y();
    // The toolbar keeps room on either side of the bar.
    if (nx - o < left)
        nx = left + o;
    // The toolbar's height is kept free above the bar and, further down, below it, since the
    // toolbar may be on either side.
    if (ny - th < top)
        ny = top + th;
    // Checked after the left limit, so the right one wins where the screens are too narrow for
    // both.
    if (nx + o + w > right)
        nx = right - o - w;
    if (ny + th + kHeight > bottom)
        ny = bottom - th - kHeight;
    qInfo() << "nScreenTop:" << top << QStringLiteral("setGeometry(%1, %2, %3, %4)").arg(nx).arg(ny).arg(w).arg(kHeight);
    setGeometry(nx, ny, w, kHeight);
    // Remembered first: the toolbar picks its side by the half the bar is in now.
    m_ptRemembered = event->globalPos();
    emit bar->sigShareTipMove();
}

void DlgShareTipBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_bPressed)
        return;
    m_bPressed = false;
    touch();
    const QPoint moved = event->globalPos() - m_ptPress;
    // A travel of 7 pixels is still a click, 8 in one direction is a drag. A drag ends here and
    // triggers no section.
    if (qAbs(moved.x()) > kTipClickSlop || qAbs(moved.y()) > kTipClickSlop) {
        ReShow();
        return;
    }
    const QPoint pt = event->pos();
    // The counters are tested along with the areas, because an area stays as last measured after
    // ResetData. Applications come first and so own the column shared by both sections.
    if (m_iApplyNum > 0 && m_rcApply.contains(pt)) {
        qInfo() << "applyTip";
        emit sigClickApplyTip();
    } else if (m_iMsgNum > 0 && m_rcMsg.contains(pt)) {
        qInfo() << "msgTip";
        emit sigClickMsgTip();
    } else {
        showToolBarIfHidden();
    }
}

void DlgShareTipBar::enterEvent(QEvent* event)
{
    QWidget::enterEvent(event);
    touch();
}

void DlgShareTipBar::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    touch();
    // Leaving ends the press: later moves count as hovering, and a release without a new press is
    // ignored.
    m_bPressed = false;
}

void DlgShareTipBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setFont(m_font);
    const int s = m_iShareWidth;
    const int a = m_iApplyWidth;
    const int m = m_iMsgWidth;
    const bool bApply = m_iApplyNum > 0;
    const bool bMsg = m_iMsgNum > 0;
    // The stored text is empty after a hide until the next measure.
    const QString shareText = m_qstrShareText.isEmpty() ? tr("您当前正在共享") : m_qstrShareText;

    // Alone, the share section fills the window and is rounded on both sides; with counters it
    // gives up its right corners to the blue part.
    const QRect rcShare = (bApply || bMsg) ? QRect(0, 0, s, kHeight) : rect();
    p.save();
    const QPainterPath sharePath = tipRounded(rcShare, true, !(bApply || bMsg));
    p.setClipPath(sharePath);
    p.fillPath(sharePath, kTipShareColour);
    p.setPen(Qt::white);
    p.drawText(rcShare, Qt::AlignCenter, shareText);
    p.restore();
    if (!bApply && !bMsg)
        return;

    // Both counters are painted on one blue shape, so that only its outer right corners are round.
    const int blue = (bApply ? a : 0) + (bMsg ? m : 0);
    const QRect rcBlue(s, 0, blue, kHeight);
    const QPainterPath bluePath = tipRounded(rcBlue, false, true);
    p.save();
    p.setClipPath(bluePath);
    p.fillPath(bluePath, kTipCounterColour);
    p.setPen(Qt::white);
    if (bApply) {
        p.drawImage(QRect(s + 16, 6, 16, 16), m_imgApply);
        p.drawText(QRect(QPoint(s + 39, 0), QPoint(s + a + 14, kHeight - 1)), Qt::AlignLeft | Qt::AlignVCenter,
                   m_qstrApplyText);
    }
    if (bMsg) {
        // The same one-column overlap as in ResetSize, which keeps picture and click area
        // together.
        const int mx = bApply ? s + a - 1 : s;
        p.drawImage(QRect(mx + 16, 6, 16, 16), m_imgMsg);
        p.drawText(QRect(QPoint(mx + 39, 0), QPoint(mx + m + 14, kHeight - 1)), Qt::AlignLeft | Qt::AlignVCenter,
                   m_qstrMsgText);
    }
    if (bApply && bMsg) {
        // White at about 30 percent opacity: the first two digits, 4C, are the alpha value. The
        // line lies on the column shared by the two sections.
        p.setPen(QColor(QStringLiteral("#4CFFFFFF")));
        p.drawLine(s + a - 1, 6, s + a - 1, 21);
    }
    p.restore();
}

void DlgShareTipBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // During ReShow the timer is already running and is left alone; the subtitle strip is needed
    // again in either case.
    if (!m_bReshowing) {
        qInfo() << "DlgShareTipBar::showEvent";
        m_hoverTimer.start(kHoverTickMs);
    }
    TestShowSubtitle(true);
}

void DlgShareTipBar::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!m_bReshowing) {
        // The next showing starts afresh: default text, centred place and no idle time counted.
        // Skipped in ReShow, which must keep all of this.
        m_hoverTimer.stop();
        m_qstrShareText.clear();
        m_ptRemembered = QPoint(0, 0);
        m_i64LastActive = -1;
    }
    TestShowSubtitle(false);
}

// Creates, places or drops the subtitle strip to match the bar and the global subtitle switch,
// then tells the hub whether a local share is showing. In the dual layout the strip is only hidden
// and the hub still gets true.
void DlgShareTipBar::TestShowSubtitle(bool bShow)
{
    QGlobalData& hub = QGlobalData::Instance();
    ExtendScreenManager* screens = ExtendScreenManager::GetInstance();
    if (bShow && screens->IsDualLayout()) {
        // The room's own box shows on the other screen.
        if (m_pSubtitleArea)
            m_pSubtitleArea->hide();
        emit hub.sigLocalShare(true);
        return;
    }
    if (bShow && !m_pSubtitleArea && CGlobalSubtitleData::bOpenV2Subtitle)
        m_pSubtitleArea = new DlgV2SubtitleArea(nullptr, true);
    // Has to come before SubtitleRect, which keeps clear of the window noted here.
    if (bShow && m_pSubtitleArea)
        WatchPicInPic();
    if (m_pSubtitleArea) {
        if (!bShow || !CGlobalSubtitleData::bOpenV2Subtitle) {
            // Hidden at once, deleted later by the event loop. The pointer is cleared right away,
            // so a new showing builds a new strip instead of reusing the one about to go.
            m_pSubtitleArea->hide();
            m_pSubtitleArea->deleteLater();
            m_pSubtitleArea = nullptr;
        } else {
            m_pSubtitleArea->setGeometry(SubtitleRect());
            m_pSubtitleArea->show();
        }
    }
    emit hub.sigLocalShare(bShow);
}

QRect DlgShareTipBar::SubtitleRect() const
{
    // Inside the work area: the task bar would hide the bottom of the box.
    const QRect avail = QGlobalData::GetCurAvailableRect(const_cast<DlgShareTipBar*>(this));
    // Both windows stay on top as the band does: whichever the window
    // manager put above, the box and the window would hide each other.
    QVector<QRect> keepClear;
    // The QPointers turn null when a window is destroyed, and a hidden window takes no space.
    for (const QPointer<QWidget>& w : {m_pSubtitleKeepsAbove, m_pSubtitlePicInPic})
        if (w && w->isVisible())
            keepClear.append(w->frameGeometry());
    return SubtitleStripRect(avail, kSubtitleHeight, keepClear);
}

// Finds the lowest full-width strip that overlaps none of the given windows. Candidates end at the
// bottom of the area or just above a window. With an area from 0 to 1039, height 250 and a window
// starting at 900 and reaching into the bottom strip, 790 to 1039 is refused and 650 to 899 is
// returned.
QRect DlgShareTipBar::SubtitleStripRect(const QRect& avail, int height, const QVector<QRect>& keepClear)
{
    const auto at = [&](int bottom) { return QRect(avail.left(), bottom - height + 1, avail.width(), height); };
    QVector<int> bottoms{avail.bottom()};
    for (const QRect& r : keepClear)
        bottoms.append(r.top() - 1);
    // Lowest first, so the first strip that fits is the answer.
    std::sort(bottoms.begin(), bottoms.end(), std::greater<int>());
    for (int bottom : bottoms) {
        const QRect strip = at(bottom);
        // A window near the top, or one on another screen, yields a strip that leaves the area.
        if (!avail.contains(strip))
            continue;
        if (std::none_of(keepClear.begin(), keepClear.end(), [&](const QRect& r) { return r.intersects(strip); }))
            return strip;
    }
    // No free place: the strip goes to the bottom and overlaps, cut to the area if that is lower
    // than the strip.
    return at(avail.bottom()) & avail;
}

// The screen module makes its small window once per view: the one of now.
void DlgShareTipBar::WatchPicInPic()
{
    QWidget* pip = QtVideoHelper::GetPicInPicWidgetPtr();
    // Still the same window, so its filter is already in place.
    if (pip == m_pSubtitlePicInPic)
        return;
    // The former window may live on, and must no longer move the strip.
    if (m_pSubtitlePicInPic)
        m_pSubtitlePicInPic->removeEventFilter(this);
    m_pSubtitlePicInPic = pip;
    if (pip)
        pip->installEventFilter(this);
}

// Names the window the strip must keep clear of and watches it from now on; null ends the
// watching. An existing strip moves at once, without waiting for an event.
void DlgShareTipBar::KeepSubtitleAbove(QWidget* window)
{
    if (m_pSubtitleKeepsAbove)
        m_pSubtitleKeepsAbove->removeEventFilter(this);
    m_pSubtitleKeepsAbove = window;
    if (window)
        window->installEventFilter(this);
    if (m_pSubtitleArea)
        m_pSubtitleArea->setGeometry(SubtitleRect());
}

// Only observes: the strip is placed again when a watched window moves, changes size, appears or
// goes, and the event continues on its way.
bool DlgShareTipBar::eventFilter(QObject* watched, QEvent* event)
{
    if (m_pSubtitleArea && watched && (watched == m_pSubtitleKeepsAbove || watched == m_pSubtitlePicInPic)) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
            m_pSubtitleArea->setGeometry(SubtitleRect());
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
