/*
 * Runs the bar a viewer sees during someone else's share: one widget that paints a text section
 * and an annotate section, and works out which of them was pressed. SetShareUserName measures the
 * text and sets the size, MoveToParetCenter then picks the parent and position, and Show decides
 * from the share manager's state whether the bar may appear. Painting stores the annotate
 * rectangle that mousePressEvent tests, so a press counts only after the first paint. A valid
 * press goes through the bar's own signal to the permission request. While a whiteboard picture is
 * saved, a floating bar is kept out of the capture.
 */
#include "MeetingRoom/Share/DlgShareOtherTipBar.h"

#include "Common/Toast.h"
#include "Controller/MeetingController.h"
#include "HubFont.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include "MeetingRoom/Share/MeetingRoomShareManager.h"
#include "MeetingRoom/Shell/WindowTitleWidget.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kViewerBarHeight = 28;
constexpr int kViewerTextPadding = 20;
constexpr int kViewerAnnotateWidth = 76;
constexpr int kViewerRadius = 4;
constexpr int kViewerIconSize = 16;
constexpr int kViewerToastMs = 3000;
const char kViewerAnnotateIcon[] = ":/Image/VideoSvg/sharetip_annotateBtn_16.svg";

const char* viewerFlag(bool b) { return b ? "true" : "false"; }

// A rectangle with rounded corners on one side only.
QPainterPath viewerSection(const QRectF& rc, bool bLeftRounded)
{
    // Built as a union: a fully rounded rectangle plus a plain one over the half that must stay
    // square. For the text section the plain one covers the right half, so only the left corners
    // remain round and the two sections meet without a notch.
    QPainterPath rounded;
    rounded.addRoundedRect(rc, kViewerRadius, kViewerRadius);
    QPainterPath square;
    square.addRect(bLeftRounded ? rc.adjusted(rc.width() / 2, 0, 0, 0) : rc.adjusted(0, 0, -rc.width() / 2, 0));
    return rounded.united(square);
}

} // namespace

DlgShareOtherTipBar::DlgShareOtherTipBar(QWidget* parent) : QWidget(parent), m_font(MakeDefaultFont(14))
{
    setObjectName(QStringLiteral("DlgShareOtherTipBar"));
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setGeometry(0, 0, 160, kViewerBarHeight);
    QGlobalFunc::GetSvgImage(QString::fromLatin1(kViewerAnnotateIcon), kViewerIconSize, kViewerIconSize, m_imgAnnonate, false, 1.0);
    // Hidden from the start; only Show, with a fitting share running, brings it up.
    hide();
    connect(this, &DlgShareOtherTipBar::sigClickAnnonate, this, &DlgShareOtherTipBar::onClickAnnonate);
    connect(SDKSignal::Get(), &SDKSignal::sigCommentsStartComents, this, &DlgShareOtherTipBar::onCommentsStart);
    QGlobalData& hub = QGlobalData::Instance();
    connect(&hub, &QGlobalData::sigWBBtnPressSave, this, &DlgShareOtherTipBar::onWBSave);
    connect(&hub, &QGlobalData::sigWBBtnPressSaveEnd, this, &DlgShareOtherTipBar::onWBSaveEnd);
}

void DlgShareOtherTipBar::SetShareUserName(const QString& qstrName)
{
    m_qstrText = QStringLiteral("您正在观看") + qstrName + tr("的共享");
    // The padding is shared by both sides of the centred text, 10 pixels each. The annotate
    // section starts where this width ends, in painting and in hit testing alike.
    m_iTextWidth = QFontMetrics(m_font).horizontalAdvance(m_qstrText) + kViewerTextPadding;
    resize(m_iTextWidth + kViewerAnnotateWidth, kViewerBarHeight);
    // Has to follow the resize, because centring reads the bar's current width.
    MoveToParetCenter();
    update();
}

// Chooses between two homes at each call: a frameless top-level window over the extended screen,
// or a child of the room's title bar. Moving from one to the other changes the parent, which hides
// a widget, so the visible state is noted before and restored after.
void DlgShareOtherTipBar::MoveToParetCenter(int)
{
    const QWidget* extend = ExtendScreenManager::GetInstance()->GetExtendScreenWnd();
    if (extend && extend->isVisible()) {
        const QRect rc = extend->geometry();
        const Qt::WindowFlags floating = Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
        // New flags hide a window: set only when they change.
        if (!isWindow() || windowFlags() != floating) {
            const bool bShown = isVisible();
            setParent(nullptr, floating);
            if (bShown)
                show();
        }
        // Centred in desktop coordinates: an extended window at x 1920, 1920 wide, and a bar 236
        // wide give 1920 + 842 = 2762.
        move(rc.x() + (rc.width() - width()) / 2, 0);
        return;
    }
    MeetingRoomDialog* room = MeetingController::Instance()->GetActiveMeetingDialog();
    QWidget* title = room ? room->GetMeetingRoomTitlePtr() : nullptr;
    // With no active room or title bar there is nothing to centre in, so parent and position stay
    // as they are.
    if (!title)
        return;
    if (parentWidget() != title || isWindow()) {
        const bool bShown = isVisible();
        setParent(title, Qt::FramelessWindowHint);
        if (bShown)
            show();
    }
    // As a child the bar is placed in the title bar's own coordinates, not the desktop's.
    move((title->width() - width()) / 2, (title->height() - height()) / 2);
}

void DlgShareOtherTipBar::Show(bool bShow)
{
    if (!bShow) {
        hide();
        return;
    }
    ShareManager* share = ShareManager::GetInstance();
    qInfo() << "bOtherShare:" << viewerFlag(share->IsOtherShare());
    if (share->IsOtherShare() && !share->IsOtherShareBoard()) {
        // Placed before it is shown, since the extended window may have come or gone since the
        // last call and the parent may have to change.
        MoveToParetCenter();
        show();
        raise();
    } else {
        hide();
    }
    qInfo() << "pos:" << pos();
}

void DlgShareOtherTipBar::mousePressEvent(QMouseEvent* event)
{
    qInfo() << "[APP]DlgShareOtherTipBar::mousePressEvent";
    // The rectangle is null until the first paint, and presses on the text section do nothing.
    if (m_rcAnnonate.isNull() || !m_rcAnnonate.contains(event->pos()))
        return;
    if (MeetingRoomShareManager::GetInstance()->IsOtherShareCanAnnonate())
        emit sigClickAnnonate();
    else
        Toast::showTipMeetingRoom(tr("当前共享不支持批注"), nullptr, nullptr, QString(), kViewerToastMs, true);
}

void DlgShareOtherTipBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(m_font);
    const int w = m_iTextWidth;

    const QRect rcText(0, 0, w, kViewerBarHeight);
    painter.save();
    painter.setClipPath(viewerSection(rcText, true));
    painter.fillRect(rcText, QColor(QStringLiteral("#3CBE41")));
    painter.setPen(QColor(QStringLiteral("#FFFFFF")));
    painter.drawText(rcText, Qt::AlignCenter, m_qstrText);
    painter.restore();

    const QRect rcAnnotate(w, 0, kViewerAnnotateWidth, kViewerBarHeight);
    painter.save();
    painter.setClipPath(viewerSection(rcAnnotate, false));
    painter.fillRect(rcAnnotate, QColor(QStringLiteral("#3994FF")));
    painter.drawImage(QRect(w + 12, 6, kViewerIconSize, kViewerIconSize), m_imgAnnonate);
    painter.setPen(QColor(QStringLiteral("#FFFFFF")));
    painter.drawText(QRect(w + 35, 0, 52, kViewerBarHeight), Qt::AlignLeft | Qt::AlignVCenter, tr("批注"));
    painter.restore();
    // Kept for mousePressEvent, so the area that reacts is the one last drawn, also after a new
    // name has moved it.
    m_rcAnnonate = rcAnnotate;
}

void DlgShareOtherTipBar::onClickAnnonate()
{
    CZelSignalHelper::GetInstance()->RequestpermissionComments();
    QGlobalData::Instance().m_bClickAnnonate1 = true;
}

void DlgShareOtherTipBar::onCommentsStart()
{
    const bool bOtherShare = ShareManager::GetInstance()->IsOtherShare();
    qInfo() << "sigCommentsStartComents, bIsOtherShare:" << viewerFlag(bOtherShare);
    // Passed on to the hub only while another attendee shares; otherwise the signal is just
    // logged.
    if (bOtherShare)
        emit QGlobalData::Instance().sigWBBtnPressHide(false, nullptr);
}

void DlgShareOtherTipBar::onWBSave()
{
    // Inside the title bar the room itself is what a picture would show.
    if (!isVisible() || !isWindow())
        return;
    // Remembers that this save excluded the bar, so that onWBSaveEnd undoes it even if the bar was
    // hidden or moved into the title bar meanwhile.
    m_bCaptureExcluded = true;
    GetCGWndIDByQWidgetPtr(this, true, false);
}

void DlgShareOtherTipBar::onWBSaveEnd()
{
    // Nothing to undo when the bar was hidden or embedded as the save began.
    if (!m_bCaptureExcluded)
        return;
    m_bCaptureExcluded = false;
    GetCGWndIDByQWidgetPtr(this, false, false);
}
