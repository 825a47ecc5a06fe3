/*
 * Paints and runs the floating share toolbar as one widget: its buttons are rectangles from a
 * fixed table, not child widgets. Painting, hovering and clicking first refresh those rectangles,
 * then draw or hit-test them. A press starts a possible drag, and the release decides whether it
 * was a click. A click flips the menu flags and then signals the wanted state, which
 * onShowPopupMenu and the "more" menu carry out. The bar and the share tip bar place themselves by
 * each other: sigShareToolMove goes out when this one moves, and sigShareTipMove makes it follow
 * the other.
 */
#include "MeetingRoom/Share/DlgShareToolBar.h"
#include "MeetingRoom/Share/ShareToolBarAccessible.h"

#include "Common/RtcHelper.h"
#include "Common/Toast.h"
#include "Component/MenuCloser.h"
#include "Component/WindowKind.h"
#include "HubFont.h"
#include "MeetingRoom/Share/DlgShareTipBar.h"
#include "MeetingRoom/Share/DlgShareToolAnnotateMenu.h"
#include "MeetingRoom/Share/MeetingRoomShareManager.h"
#include "MeetingRoom/Share/DlgShareToolMoreMenu.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "QGlobalData.h"
#include "QGlobalDataSignals.h"
#include "QGlobalFunc.h"
#include "SaveCaptureExclusion.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace {
constexpr int kBarButtonSize = 60;
constexpr int kBarArrowWidth = 14;
constexpr int kBarIconSize = 28;
constexpr int kBarArrowSize = 12;
constexpr int kBarDotSize = 16;
constexpr int kBarClickSlop = 7;        // a release farther than this from the press ends a drag
constexpr int kBarPopupCloseStep = 3;   // a drag step this long closes the pop-ups
constexpr int kBarPopupWidth = 158;
constexpr int kBarPopupHeight = 84;
// Delay before placePopup sets a pop-up's geometry a second time.
constexpr int kBarPopupResizeMs = 200;

// Horizontal places inside the bar, in pixels; contentX is where the icon or arrow starts. The
// first button runs from 24 to 83, so it is 60 wide, and its 28 pixel icon starts at 24 + (60 -
// 28) / 2 = 40. Its arrow runs from 84 to 97, 14 wide, with the 12 pixel image starting at 85.
struct BarButtonSpec {
    int left;
    int right;   // inclusive
    int contentX;
};
// Index: button id; 0 unused.
constexpr BarButtonSpec kBarButtons[] = {
    {0, -1, 0},      {24, 83, 40},    {84, 97, 85},    {100, 159, 116}, {160, 173, 161}, {176, 235, 192}, {236, 249, 237},
    {252, 311, 268}, {314, 373, 330}, {401, 460, 417}, {461, 474, 462}, {512, 571, 528}, {572, 585, 573},
};

QImage barRender(const char* path, int size = kBarIconSize)
{
    QImage img;
    QGlobalFunc::GetSvgImage(QString::fromLatin1(path), size, size, img, false, 1.0);
    return img;
}

// With no local video control the role counts as 3, the lowest value that barShowsOpenShare takes
// as not allowed to end another's share.
int barLocalRole()
{
    CVideoCtrl* self = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    return self ? self->GetRole() : 3;
}

// Another user's share is current and the local user may not end it.
bool barShowsOpenShare() { return barLocalRole() >= 3 && ShareManager::GetInstance()->IsOtherShare(); }

const char* barBoolText(bool b) { return b ? "true" : "false"; }
} // namespace

// The parent matters only in the first call; later calls return the existing bar and ignore it.
DlgShareToolBar* DlgShareToolBar::GetInstance(QWidget* parent)
{
    // Lives until the process ends, like the share tip bar.
    static DlgShareToolBar* s_pInst = nullptr;
    if (!s_pInst)
        s_pInst = new DlgShareToolBar(parent);
    return s_pInst;
}

DlgShareToolBar::DlgShareToolBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DlgShareToolBar"));
    ShareToolBarAccessible::install();
    WindowKind::setUp(this, WindowKind::Kind::Panel, QStringLiteral("共享工具栏"), Qt::WindowStaysOnTopHint);
    // The user's way back while the room is minimised for the share.
    WindowKind::setStandAlone(this, true);
    // Move events must arrive without a pressed button too, or the highlight would not follow the
    // pointer.
    setMouseTracking(true);
    qInfo() << QStringLiteral("setGeometry(%1, %2, %3, %4)").arg(0).arg(0).arg(kWidth).arg(kHeight);
    setGeometry(0, 0, kWidth, kHeight);
    hide();

    // Both pop-ups must exist before connectSignals, which connects to them. As children of the
    // bar they are deleted with it.
    m_pAnnotateMenu = new DlgShareToolAnnotateMenu(this);
    m_pAnnotateMenu->SetMenuItemText(tr(" 允许参会人批注"), tr(" 显示批注人名称"));
    m_pShareMennu = new DlgShareToolAnnotateMenu(this);
    // The empty first text hides the sound box and leaves a pop-up with one box.
    m_pShareMennu->SetMenuItemText(QString(), tr(" 画面流畅度优先"));
    m_pShareMennu->SetShowAnnonateNameOrVideoSmoothPriorityChecked(CGlobal::Instance().IsSmoothFirst());

    connectSignals();
    loadImages();
    computeButtonRects();
}

void DlgShareToolBar::loadImages()
{
    // The order in each array is on, off, none, which is what stateIndex in paintEvent counts on.
    m_imgMic[0] = barRender(":/Image/VideoSvg/shareTool_micOn.svg");
    m_imgMic[1] = barRender(":/Image/VideoSvg/shareTool_micOff.svg");
    m_imgMic[2] = barRender(":/Image/VideoSvg/shareTool_micNone.svg");
    m_imgSpeaker[0] = barRender(":/Image/VideoSvg/shareTool_speakerOn.svg");
    m_imgSpeaker[1] = barRender(":/Image/VideoSvg/shareTool_speakerOff.svg");
    m_imgSpeaker[2] = barRender(":/Image/VideoSvg/shareTool_speakNone.svg");
    m_imgCamera[0] = barRender(":/Image/VideoSvg/shareTool_cameraOn.svg");
    m_imgCamera[1] = barRender(":/Image/VideoSvg/shareTool_cameraOff.svg");
    m_imgCamera[2] = barRender(":/Image/VideoSvg/shareTool_cameraNone.svg");
    m_imgAttendee = barRender(":/Image/VideoSvg/shareTool_attendee.svg");
    m_imgLockedAttendee = barRender(":/Image/VideoSvg/meeting_lock_attendee.svg");
    m_imgMore = barRender(":/Image/VideoSvg/shareTool_more.svg");
    m_imgAnnotate = barRender(":/Image/VideoSvg/shareTool_annotate.svg");
    m_imgEndShare = barRender(":/Image/VideoSvg/shareTool_endshare.svg");
    m_imgOpenShare = barRender(":/Image/VideoSvg/shareTool_openshare.svg");
    m_imgArrowUp = barRender(":/Image/VideoSvg/shareTool_arrowUp.svg");
    m_imgArrowDown = barRender(":/Image/VideoSvg/shareTool_arrowDown.svg");
    QGlobalFunc::GetSvgImage(QStringLiteral(":/Image/mnuBottom/reddot.svg"), kBarDotSize, kBarDotSize, m_imgRedDot);
}

void DlgShareToolBar::connectSignals()
{
    // The bar listens to its own signals, so emitting sigShowToolBar or sigShowPopupMenu is how a
    // caller asks for the change. The dual mode handler below and onClick do the same.
    connect(this, &DlgShareToolBar::sigShowToolBar, this, &DlgShareToolBar::onShowToolBar);
    connect(this, &DlgShareToolBar::sigShowPopupMenu, this, &DlgShareToolBar::onShowPopupMenu);
    connect(this, &DlgShareToolBar::sigShareTipMove, this, &DlgShareToolBar::onShareTipMove);

    QGlobalDataSignals& hub = QGlobalDataSignals::Instance();
    SaveCaptureExclusion::follow(this);
    connect(&hub, &QGlobalDataSignals::sigLocalRoleChange, this, [this](int) {
        m_bShowMoreMenu = false;
        update();   // the end button's label follows the role
    });
    // A hidden bar ignores the switch. Without the test, onShowToolBar would run anyway and ask
    // the tip bar to show.
    connect(&hub, &QGlobalDataSignals::sigSwitchDualMode, this, [this](bool) {
        if (!isVisible())
            return;
        qInfo() << "sigSwitchDualMode emit sigShowToolBar(false)";
        emit sigShowToolBar(false);
    });
    connect(&hub, &QGlobalDataSignals::sigUpdateAnnonateRight, this,
            [this](int iEditControl, int iEditorName, int) {
                qInfo() << "sigUpdateAnnonateRight, iEditControl:" << iEditControl << ",iEditorName:" << iEditorName;
                // While the bar is hidden the boxes can stay behind, because onClick loads them
                // from the hub each time the pop-up opens.
                if (!isVisible())
                    return;
                m_pAnnotateMenu->SetAllowAnnonateOrShareAudioChecked(iEditControl == 2);
                m_pAnnotateMenu->SetShowAnnonateNameOrVideoSmoothPriorityChecked(iEditorName != 0);
            });
    connect(&hub, &QGlobalDataSignals::sigLocalMicStatus, this, [this](int iStatus) {
        m_iMicState = iStatus;
        repaintButton(BtnMic);
    });
    connect(&hub, &QGlobalDataSignals::sigLcoalCameraStatus, this, [this](int iStatus) {
        m_iCameraState = iStatus;
        repaintButton(BtnCamera);
    });
    connect(&hub, &QGlobalDataSignals::sigLocalSpeakerStatus, this, [this](int iStatus) {
        m_iSpeakerState = iStatus;
        repaintButton(BtnSpeaker);
    });

    SDKSignal* sdk = SDKSignal::Get();
    connect(sdk, &SDKSignal::sigMeetingLock, this, [this](bool bLock) {
        qInfo() << "sigMeetingLock， bLock:" << bLock;
        m_bLocked = bLock;
        repaintButton(BtnAttendee);
    });
    // OnClickAnnonate sends only the request. The signal that annotation was chosen goes out from
    // here, and not while another user's share is current.
    connect(sdk, &SDKSignal::sigCommentsStartComents, this, [this] {
        const bool bOtherShare = ShareManager::GetInstance()->IsOtherShare();
        qInfo() << "sigCommentsStartComents, bOtherShare:" << bOtherShare;
        if (!bOtherShare)
            emit sigShareToolClickAnnonate();
    });

    connect(m_pAnnotateMenu, &DlgShareToolAnnotateMenu::sigCheckedAnnonateOrShareMenu, this,
            &DlgShareToolBar::onAnnotateChecked);
    connect(m_pShareMennu, &DlgShareToolAnnotateMenu::sigCheckedAnnonateOrShareMenu, this,
            &DlgShareToolBar::onShareOptionsChecked);
    for (DlgShareToolAnnotateMenu* menu : {m_pAnnotateMenu, m_pShareMennu}) {
        // The flag must fall with the pop-up. If it stayed true, the next click on the arrow would
        // flip it to false and open nothing.
        connect(menu, &DlgShareToolAnnotateMenu::sigClosedByFocusOut, this,
                [this, menu] { SetShowPopupMenuTag(menu, false); });
        // The arrow under it turns back up.
        connect(menu, &DlgShareToolAnnotateMenu::sigHidden, this, qOverload<>(&QWidget::update));
        // Its arrow on the bar opens and closes it.
        MenuCloser::instance()->setToggle(menu, this);
    }
    // A pop-up of the bar closed by a press elsewhere, by another menu or as
    // the program was left opens again at the next click on its button.
    connect(MenuCloser::instance(), &MenuCloser::closed, this, [this](QWidget* menu) {
        // The closer reports other menus as well. SetShowPopupMenuTag compares with the two
        // pop-ups and ignores anything else.
        if (qobject_cast<DlgShareToolMoreMenu*>(menu))
            SetShowMoreMenuTag(false);
        else
            SetShowPopupMenuTag(menu, false);
    });
}

bool DlgShareToolBar::IsCanHide() const
{
    if (m_pAnnotateMenu->isVisible() || m_pShareMennu->isVisible() || m_bMicMenu)
        return false;
    return !DlgShareToolMoreMenu::GetInstance()->isVisible();
}

// A hidden bar gives a null rectangle, which contains no point, so a pointer test against it
// fails.
QRect DlgShareToolBar::GetGlobalRect() const { return isVisible() ? geometry() : QRect(); }

// Screen position of a button's middle; id must be a valid index of the table. For the "more"
// button, 314 to 373, that is x() + 314 + 60 / 2 = x() + 344.
int DlgShareToolBar::buttonCentreX(int id) const
{
    const BarButtonSpec& b = kBarButtons[id];
    return x() + b.left + (b.right - b.left + 1) / 2;
}

int DlgShareToolBar::GetMoreBtnXPos() const { return buttonCentreX(BtnMore); }

// The device menus are not held here, so their state is told to the bar through this setter and
// the next two. The flag turns the arrow, and the next click on the arrow flips it.
void DlgShareToolBar::SetShowMicMenu(bool bShow)
{
    m_bMicMenu = bShow;
    update();
}

void DlgShareToolBar::SetShowSpeakMenu(bool bShow)
{
    m_bSpeakMenu = bShow;
    update();
}

void DlgShareToolBar::SetShowCameraMenu(bool bShow)
{
    m_bCameraMenu = bShow;
    update();
}

// Changes the flag alone; the pop-up itself is neither shown nor hidden.
void DlgShareToolBar::SetShowPopupMenuTag(QWidget* menu, bool bShow)
{
    if (menu == m_pAnnotateMenu)
        m_bShowAnnonateMenu = bShow;
    else if (menu == m_pShareMennu)
        m_bShowShareMenu = bShow;
}

// Computes the rectangle from the present share state instead of taking the stored one, which may
// date from before a share began or ended. An id out of range gives a null rectangle.
QRect DlgShareToolBar::buttonRect(Button id) const
{
    return id >= BtnMic && id <= ButtonCount ? currentRects()[id] : QRect();
}

QString DlgShareToolBar::endShareText() const { return barShowsOpenShare() ? tr("共享屏幕") : tr("结束共享"); }

QString DlgShareToolBar::buttonText(Button id) const
{
    switch (id) {
    case BtnMic: return tr("麦克风");
    case BtnSpeaker: return tr("扬声器");
    case BtnCamera: return tr("摄像头");
    case BtnAttendee: return tr("参会者");
    case BtnMore: return tr("更多");
    case BtnAnnotate: return tr("互动批注");
    case BtnEndShare: return endShareText();
    default: return QString();
    }
}

// The table's right edges are inclusive, as are the corners of a QRect built from two points. The
// buttons are 60 high and centred vertically, hence top + 59 as the last row.
DlgShareToolBar::Rects DlgShareToolBar::currentRects() const
{
    Rects rects{};
    const int top = (height() - kBarButtonSize) / 2;
    for (int id = BtnMic; id <= ButtonCount; ++id) {
        const BarButtonSpec& b = kBarButtons[id];
        rects[id] = QRect(QPoint(b.left, top), QPoint(b.right, top + kBarButtonSize - 1));
    }
    // Only a share that can be annotated has the rights arrow.
    if (!ShareManager::GetInstance()->IsShareSameToDesktop())
        rects[BtnAnnotateArrow] = QRect();
    return rects;
}

// Hit tests and partial repaints use this stored copy. It must be refreshed before a hit test,
// because the annotation arrow comes and goes with the share.
void DlgShareToolBar::computeButtonRects() { m_rcButtons = currentRects(); }

// Gaps belong to no button: x = 98 and 99, between the first arrow and the next button, give
// BtnNone. An arrow that is absent has a null rectangle and cannot be hit.
int DlgShareToolBar::hitTest(const QPoint& pt) const
{
    for (int id = BtnMic; id <= ButtonCount; ++id)
        if (m_rcButtons[id].contains(pt))
            return id;
    return BtnNone;
}

// BtnNone and absent arrows are skipped, so setHighlight can pass the old and the new id without
// testing them.
void DlgShareToolBar::repaintButton(int id)
{
    if (id >= BtnMic && id <= ButtonCount && !m_rcButtons[id].isNull())
        update(m_rcButtons[id]);
}

void DlgShareToolBar::setHighlight(int id)
{
    if (id == m_iHighlight)
        return;
    const int old = m_iHighlight;
    m_iHighlight = id;
    // Both need a repaint: one loses the highlight, the other gains it.
    repaintButton(old);
    repaintButton(id);
}

// Uses the font and pen that paintEvent has set. The highlight goes down first, under icon and
// label, as white at about a tenth of full opacity.
void DlgShareToolBar::paintButton(QPainter& p, int id, const QImage& icon, const QString& label)
{
    const QRect& rc = m_rcButtons[id];
    const BarButtonSpec& b = kBarButtons[id];
    if (id == m_iHighlight) {
        QPainterPath path;
        path.addRoundedRect(rc, 4, 4);
        p.fillPath(path, QColor(QStringLiteral("#19FFFFFF")));
    }
    const int iconTop = rc.top() + 6;
    p.drawImage(QRect(b.contentX, iconTop, kBarIconSize, kBarIconSize), icon);
    // The label's line as the font measures it: at the foot of the button,
    // never over the icon, centred under it and wider than the button when
    // the text needs it (the bar keeps room between its buttons).
    const QFontMetrics fm = p.fontMetrics();
    const int labelTop = qMax(iconTop + kBarIconSize, rc.bottom() + 1 - fm.height());
    const int labelWidth = qMax(rc.width(), fm.horizontalAdvance(label));
    // For the button from 24 to 83 the centre is 53, so a label of up to 60 starts at 54 - 30 =
    // 24, the button's left edge. A label 80 wide starts at 14 and stands out by 10 on both sides.
    const QRect labelRect(rc.center().x() + 1 - labelWidth / 2, labelTop, labelWidth, rc.bottom() + 1 - labelTop);
    p.drawText(labelRect, Qt::AlignHCenter | Qt::AlignTop, label);
}

void DlgShareToolBar::paintArrow(QPainter& p, int id, bool bDown)
{
    const QRect& rc = m_rcButtons[id];
    // The annotation arrow has no rectangle unless the current share can be annotated; then
    // nothing is drawn.
    if (rc.isNull())
        return;
    if (id == m_iHighlight) {
        QPainterPath path;
        path.addRoundedRect(rc, 4, 4);
        p.fillPath(path, QColor(QStringLiteral("#19FFFFFF")));
    }
    // The 12 pixel arrow starts 24 below the top, which centres it in the height of 60. It points
    // down while its menu is open.
    p.drawImage(QRect(kBarButtons[id].contentX, rc.top() + 24, kBarArrowSize, kBarArrowSize), bDown ? m_imgArrowDown : m_imgArrowUp);
}

void DlgShareToolBar::paintEvent(QPaintEvent*)
{
    // The rectangles are renewed with the picture, so the arrow shown and the area that reacts
    // agree.
    computeButtonRects();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath bg;
    bg.addRoundedRect(rect(), 8, 8);
    p.fillPath(bg, QColor(QStringLiteral("#2A2E36")));
    p.setFont(MakeDefaultFont(12));
    const QPen textPen(QColor(QStringLiteral("#E0E0E0")));
    p.setPen(textPen);

    // State 1 picks the "on" image, 0 the "off" image, and any other value the "none" image.
    auto stateIndex = [](int state) { return state == 1 ? 0 : state == 0 ? 1 : 2; };
    paintButton(p, BtnMic, m_imgMic[stateIndex(m_iMicState)], buttonText(BtnMic));
    paintArrow(p, BtnMicArrow, m_bMicMenu);
    paintButton(p, BtnSpeaker, m_imgSpeaker[stateIndex(m_iSpeakerState)], buttonText(BtnSpeaker));
    paintArrow(p, BtnSpeakerArrow, m_bSpeakMenu);
    paintButton(p, BtnCamera, m_imgCamera[stateIndex(m_iCameraState)], buttonText(BtnCamera));
    paintArrow(p, BtnCameraArrow, m_bCameraMenu);
    paintButton(p, BtnAttendee, m_bLocked ? m_imgLockedAttendee : m_imgAttendee, buttonText(BtnAttendee));
    paintButton(p, BtnMore, m_imgMore, buttonText(BtnMore));
    const int top = (height() - kBarButtonSize) / 2;
    DlgShareTipBar* tip = DlgShareTipBar::GetInstance(nullptr);
    // The dots come after the buttons so that they lie on top of them. This one covers x from 288
    // to 303, at the upper right of the attendee button; the one for unread messages covers 350 to
    // 365 on the "more" button.
    if (tip->IsHasNotHandleApply())
        p.drawImage(QRect(303 - kBarDotSize + 1, top - 2, kBarDotSize, kBarDotSize), m_imgRedDot);
    if (tip->IsHasNotReadMsg())
        p.drawImage(QRect(365 - kBarDotSize + 1, top - 2, kBarDotSize, kBarDotSize), m_imgRedDot);
    paintButton(p, BtnAnnotate, m_imgAnnotate, buttonText(BtnAnnotate));
    paintArrow(p, BtnAnnotateArrow, m_pAnnotateMenu->isVisible());
    const bool bOpen = barShowsOpenShare();
    paintButton(p, BtnEndShare, bOpen ? m_imgOpenShare : m_imgEndShare, buttonText(BtnEndShare));
    paintArrow(p, BtnShareOptions, m_pShareMennu->isVisible());

    p.setPen(QColor(QStringLiteral("#80000000")));
    // The dividers stand midway in the gaps between groups: (373 + 401) / 2 = 387 and (474 + 512)
    // / 2 = 493.
    p.drawLine(387, 16, 387, height() - 16);
    p.drawLine(493, 16, 493, height() - 16);
    p.setPen(textPen);
}

void DlgShareToolBar::mousePressEvent(QMouseEvent* event)
{
    // Nothing is clicked yet; mouseReleaseEvent decides. The tip bar notes its own place now
    // because it travels along during a drag.
    m_bPressed = true;
    m_ptPressGlobal = event->globalPos();
    m_ptPressWindow = pos();
    DlgShareTipBar::GetInstance(nullptr)->SetDragStartPos();
}

void DlgShareToolBar::mouseMoveEvent(QMouseEvent* event)
{
    // Without a press a move only shifts the highlight.
    if (!m_bPressed) {
        computeButtonRects();
        setHighlight(hitTest(event->pos()));
        return;
    }
    const QPoint before = pos();
    // Counted from the press, not from the last step, so limits met on the way add no error. With
    // the bar at 100 and the press at 150, a pointer at 170 puts it at 120, whatever lay between.
    int nx = m_ptPressWindow.x() + event->globalPos().x() - m_ptPressGlobal.x();
    int ny = m_ptPressWindow.y() + event->globalPos().y() - m_ptPressGlobal.y();

    // Anywhere inside the available areas of all screens.
    const QRect screens = ExtendScreenManager::GetAvailableUnion();
    const int left = screens.left();
    const int top = screens.top();
    const int right = screens.right();
    const int bottom = screens.bottom();
    nx = qMax(nx, left);
    ny = qMax(ny, top);
    // right() is the last column inside the area, so a bar stopped here ends one pixel before it.
    // This test comes after the left one and wins if the area is narrower than the bar.
    if (nx + kWidth > right)
        nx = right - kWidth;
    if (ny + kHeight > bottom)
        ny = bottom - kHeight;
    qInfo() << QStringLiteral("setGeometry(%1, %2, %3, %4)").arg(nx).arg(ny).arg(kWidth).arg(kHeight);
    setGeometry(nx, ny, kWidth, kHeight);

    // Measured against the previous position, not the press: a step of 2 pixels leaves the pop-ups
    // open, one of 3 closes them. The flags are cleared too, so the next click on an arrow opens
    // its pop-up again.
    if (qAbs(nx - before.x()) >= kBarPopupCloseStep || qAbs(ny - before.y()) >= kBarPopupCloseStep) {
        m_bShowMoreMenu = false;
        m_bShowAnnonateMenu = false;
        m_bShowShareMenu = false;
        emit DlgShareToolMoreMenu::GetInstance()->sigShowShareToolMoreMenu(false);
        emit sigShowPopupMenu(false, false);
    }
    // Sent after the new geometry is set, so that receivers read the bar's final place for this
    // step.
    emit sigShareToolMove();
}

void DlgShareToolBar::mouseReleaseEvent(QMouseEvent* event)
{
    // leaveEvent may already have dropped the press; such a release is no click.
    if (!m_bPressed)
        return;
    m_bPressed = false;
    const QPoint moved = event->globalPos() - m_ptPressGlobal;
    // The net distance from press to release counts, on each axis alone: 7 pixels are still a
    // click, 8 end a drag.
    if (qAbs(moved.x()) > kBarClickSlop || qAbs(moved.y()) > kBarClickSlop) {
        DlgShareTipBar::GetInstance(nullptr)->ReShow();
        return;
    }
    onClick(event->pos());
}

void DlgShareToolBar::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // Leaving the bar gives up the press, so a later release does not click and later moves only
    // highlight.
    m_bPressed = false;
}

void DlgShareToolBar::onClick(const QPoint& pt)
{
    // The share may have changed since the last paint, so the rectangles are renewed before the
    // click is matched.
    computeButtonRects();
    const int id = hitTest(pt);
    setHighlight(id);
    switch (id) {
    case BtnMic:
        emit sigShareToolClickMic(false);
        break;
    case BtnMicArrow:
        // The bar does not open the menu. It turns the arrow and sends the wanted state with the
        // arrow's screen centre, by which a receiver can place it. The speaker and camera arrows
        // work alike.
        m_bMicMenu = !m_bMicMenu;
        update();
        emit sigToolMicMoreClicked(buttonCentreX(id), m_bMicMenu);
        break;
    case BtnSpeaker:
        emit sigShareToolClickSpeaker();
        break;
    case BtnSpeakerArrow:
        m_bSpeakMenu = !m_bSpeakMenu;
        update();
        emit sigToolSpeakerMoreClicked(buttonCentreX(id), m_bSpeakMenu);
        break;
    case BtnCamera:
        emit sigShareToolClickCamera(false);
        break;
    case BtnCameraArrow:
        m_bCameraMenu = !m_bCameraMenu;
        update();
        emit sigToolCameraMoreClicked(buttonCentreX(id), m_bCameraMenu);
        break;
    case BtnAttendee:
        emit sigShareToolClickAttendee();
        break;
    case BtnMore:
        // The "more" menu and the two pop-ups exclude each other: a click on one flips its own
        // flag and clears the other two. The signals at the end of this method then bring the
        // windows in line.
        m_bShowMoreMenu = !m_bShowMoreMenu;
        m_bShowAnnonateMenu = false;
        m_bShowShareMenu = false;
        break;
    case BtnAnnotate:
        OnClickAnnonate();
        break;
    case BtnAnnotateArrow:
        m_bShowAnnonateMenu = !m_bShowAnnonateMenu;
        m_bShowShareMenu = false;
        m_bShowMoreMenu = false;
        repaintButton(id);
        break;
    case BtnEndShare:
        emit sigShareToolEndShare();
        break;
    case BtnShareOptions:
        m_bShowShareMenu = !m_bShowShareMenu;
        m_bShowAnnonateMenu = false;
        m_bShowMoreMenu = false;
        repaintButton(id);
        break;
    default:
        break;
    }
    // A click on any other button, or between buttons, closes all three.
    if (id != BtnMore && id != BtnAnnotateArrow && id != BtnShareOptions) {
        m_bShowAnnonateMenu = false;
        m_bShowShareMenu = false;
        m_bShowMoreMenu = false;
    }
    // Loads the rights in force before the pop-up appears. Setting the boxes reports nothing, so
    // this does not send the rights out again.
    if (m_bShowAnnonateMenu) {
        const QGlobalData& hub = QGlobalData::Instance();
        m_pAnnotateMenu->SetAllowAnnonateOrShareAudioChecked(hub.m_iEditControl == 2);
        m_pAnnotateMenu->SetShowAnnonateNameOrVideoSmoothPriorityChecked(hub.m_iEditorName != 0);
    }
    if (m_bShowShareMenu) {
        // The sound box is hidden but must still be loaded: a click on the other box reports both
        // states, and onShareOptionsChecked stores both. Loading it here hands the sound setting
        // back unchanged.
        m_pShareMennu->SetAllowAnnonateOrShareAudioChecked(CGlobal::Instance().m_bEnableShareAudio);
        m_pShareMennu->SetShowAnnonateNameOrVideoSmoothPriorityChecked(CGlobal::Instance().IsSmoothFirst());
    }
    qInfo() << "DlgShareToolBar::TestPressBtn m_bShowMoreMenu:" << barBoolText(m_bShowMoreMenu)
            << ",m_bShowAnnonateMenu:" << barBoolText(m_bShowAnnonateMenu)
            << ",m_bShowShareMenu:" << barBoolText(m_bShowShareMenu);
    // Sent after each click, also when no flag has changed; onShowPopupMenu leaves a pop-up alone
    // that is already in the wanted state.
    emit DlgShareToolMoreMenu::GetInstance()->sigShowShareToolMoreMenu(m_bShowMoreMenu);
    emit sigShowPopupMenu(m_bShowAnnonateMenu, m_bShowShareMenu);
}

void DlgShareToolBar::OnClickAnnonate()
{
    // The button turns annotation on and off: pressed while the user
    // annotates the share, it ends the annotation.
    MeetingRoomShareManager* shares = MeetingRoomShareManager::GetInstance();
    // Ending comes before the share test, so an open annotation can be closed whatever that test
    // would say.
    if (shares->IsLocalAnnotationOpen()) {
        shares->EndLocalAnnotation();
        return;
    }
    if (!ShareManager::GetInstance()->IsShareSameToDesktop()) {
        Toast::showTipMeetingRoom(tr("共享屏幕后才能打开批注"), nullptr, nullptr, QString(), 3000, true);
        return;
    }
    CZelSignalHelper::GetInstance()->RequestpermissionComments();
    QGlobalData::Instance().m_bClickAnnonate = true;
}

// Centres the pop-up on its arrow; a negative iRightEdge means no limit on the right. With the
// arrow at 500 and a width of 158 it starts at 421. A right edge of 560 moves it to 560 - 158 =
// 402.
void DlgShareToolBar::placePopup(QWidget* menu, int iArrowId, int iRightEdge)
{
    const bool bUpper = DlgShareTipBar::GetInstance(nullptr)->IsUpperScreen();
    int px = buttonCentreX(iArrowId) - menu->width() / 2;
    if (iRightEdge >= 0 && px + menu->width() > iRightEdge)
        px = iRightEdge - menu->width();
    // Opens towards the middle of the screen: below the bar in the upper half, with one free row,
    // otherwise above it with two.
    const int py = bUpper ? geometry().bottom() + 2 : y() - menu->height() - 2;
    menu->show();
    menu->move(px, py);
    QPointer<QWidget> guard(menu);
    // Sets the place again once the window has been up for a while, unless it was closed or
    // deleted meanwhile. The height of 84 suits the two-box pop-up; the one-box pop-up has a fixed
    // height of 48, and Qt holds it to that.
    QTimer::singleShot(kBarPopupResizeMs, this, [guard, px, py] {
        if (guard && guard->isVisible())
            guard->setGeometry(px, py, kBarPopupWidth, kBarPopupHeight);
    });
}

// Brings both pop-ups to the wanted state and may be called repeatedly, since one that is already
// right is only logged.
void DlgShareToolBar::onShowPopupMenu(bool bShowAnnonateMenu, bool bShowShareMenu)
{
    qInfo() << "[APP]sigShowPopupMenu bShowAnnonateMenu:" << bShowAnnonateMenu << ", bShowShareMenu:" << bShowShareMenu;
    const bool bOtherShare = ShareManager::GetInstance()->IsOtherShare();
    const int iRightEdge = ExtendScreenManager::GetInstance()->GetDlgRoomSouldInScreen().right();
    // While another user's share is current, the annotation pop-up is neither opened nor closed
    // here.
    if (!bOtherShare) {
        if (bShowAnnonateMenu) {
            if (m_pAnnotateMenu->isVisible())
                qInfo() << "isVisable1";
            else
                placePopup(m_pAnnotateMenu, BtnAnnotateArrow, -1);
        } else if (m_pAnnotateMenu->isHidden()) {
            qInfo() << "isHidden1";
        } else {
            m_pAnnotateMenu->hide();
        }
    }
    if (bShowShareMenu) {
        if (m_pShareMennu->isVisible())
            qInfo() << "isVisable2";
        else
            placePopup(m_pShareMennu, BtnShareOptions, iRightEdge);
    } else if (m_pShareMennu->isHidden()) {
        qInfo() << "isHidden2";
    } else {
        m_pShareMennu->hide();
    }
    // The two pop-up arrows are painted from the windows' visibility, so they need a repaint after
    // the change.
    update();
}

void DlgShareToolBar::onShowToolBar(bool bShow)
{
    qInfo() << "[APP]sigShowToolBar bShow:" << barBoolText(bShow);
    DlgShareTipBar* tip = DlgShareTipBar::GetInstance(nullptr);
    const bool bUpper = tip->IsUpperScreen();
    if (bShow) {
        const QRect rcRoom = ExtendScreenManager::GetInstance()->GetDlgRoomSouldInScreen();
        qInfo() << "[APP]sigShowToolBar rcShareInScreen:" << rcRoom;
        // In the upper half the bar goes to the top of the available area. Otherwise its last row
        // falls on the last row of the room's rectangle, hence kHeight - 1.
        const int ny = bUpper ? QGlobalData::GetCurAvailableRect(tip).top() : rcRoom.bottom() - (kHeight - 1);
        // Centred on the tip bar; the difference is negative when the toolbar is the wider one,
        // which moves it left.
        const int nx = tip->x() + (tip->width() - kWidth) / 2;
        qInfo() << QStringLiteral("setGeometry(%1, %2, %3, %4)").arg(nx).arg(ny).arg(kWidth).arg(kHeight);
        setGeometry(nx, ny, kWidth, kHeight);
        showNormal();
        raise();
        move(nx, ny);
        // Only now is the final place set, and the tip bar can line up with it.
        emit sigShareToolMove();
    } else {
        hide();
    }
    // The tip bar is asked to show in both cases, so it remains when the toolbar goes.
    emit tip->sigShowShareTipBar(true);
}

// The opposite direction of sigShareToolMove. This method does not emit that signal, so the two
// bars do not keep moving each other.
void DlgShareToolBar::onShareTipMove()
{
    if (!isVisible())
        return;
    DlgShareTipBar* tip = DlgShareTipBar::GetInstance(nullptr);
    const QRect rcTip = tip->geometry();
    const int nx = rcTip.left() + (rcTip.width() - kWidth) / 2;
    // Above the tip bar in the upper half of the screen, below it otherwise.
    int ny = tip->IsUpperScreen() ? rcTip.top() - kHeight : rcTip.bottom() + 1;
    // Close to the top there is no room above the tip bar, so the toolbar stops at the edge of the
    // available area.
    ny = qMax(ny, QGlobalData::GetCurAvailableRect(tip).top());
    qInfo() << QStringLiteral("setGeometry(%1, %2, %3, %4)").arg(nx).arg(ny).arg(kWidth).arg(kHeight);
    setGeometry(nx, ny, kWidth, kHeight);
}

void DlgShareToolBar::onAnnotateChecked(bool bAllow, bool bShowName)
{
    qInfo() << "m_pAnnotateMenu sigCheckedAnnonateOrShareMenu, bCheckAllowAnnonate:" << bAllow
            << ",bCheckAnnonateName:" << bShowName;
    QGlobalData& hub = QGlobalData::Instance();
    // The hub holds 2 for allowed and 0 for not allowed, and 1 or 0 for the names. onClick
    // compares with the same values when it loads the boxes.
    hub.m_iEditControl = bAllow ? 2 : 0;
    hub.m_iEditorName = bShowName ? 1 : 0;
    CZelSignalHelper::GetInstance()->ModifyCommentPrivilege(bAllow ? 2 : 0, bShowName ? 1 : 0, 1);
    SetShowPopupMenuTag(m_pAnnotateMenu, false);
}

void DlgShareToolBar::onShareOptionsChecked(bool bShareAudio, bool bSmoothFirst)
{
    qInfo() << "m_pShareMennu sigCheckedAnnonateOrShareMenu, bCheckAllowAnnonate:" << bShareAudio
            << ",bCheckVideoPriority:" << bSmoothFirst;
    CGlobal& settings = CGlobal::Instance();
    // Each choice is both stored in the settings, where onClick reads it back, and passed on to
    // RtcHelper at once.
    settings.m_bEnableShareAudio = bShareAudio;
    RtcHelper::instance()->EnableShareAudio(bShareAudio);
    settings.SetSmoothFirst(bSmoothFirst);
    RtcHelper::instance()->SetQosPreference(bSmoothFirst);
    SetShowPopupMenuTag(m_pShareMennu, false);
}

void DlgShareToolBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    emit sigShareToolHadShow(true);
}

void DlgShareToolBar::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // What hangs from the bar goes with it, also when the share ends with a
    // pop-up open.
    m_bShowAnnonateMenu = false;
    // With all three flags cleared, the first click after the bar returns opens a menu instead of
    // closing one that is already gone.
    m_bShowShareMenu = false;
    m_bShowMoreMenu = false;
    m_pAnnotateMenu->hide();
    m_pShareMennu->hide();
    DlgShareToolMoreMenu::GetInstance()->hide();
    emit sigShareToolHadShow(false);
}
