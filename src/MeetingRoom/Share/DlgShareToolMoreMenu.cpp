/*
 * Paints and runs the drop-down list of meeting actions that hangs from the share toolbar, as one
 * widget that draws its own rows. CurrentState takes a snapshot of the meeting, Rows turns it into
 * an ordered list, and RectsFor turns the list into rectangles. Painting, hovering and clicking
 * each rebuild that chain, so they follow the meeting as it is at that moment. The check-in
 * permission is the exception: fitToRows stores it when the menu is fitted. A chosen row leaves as
 * a signal, after which the menu hides and clears the toolbar's wanted-open flag.
 */
#include "MeetingRoom/Share/DlgShareToolMoreMenu.h"

#include "Common/SkinImages.h"
#include "Component/MenuCloser.h"
#include "Component/WindowKind.h"
#include "Controller/MeetingController.h"
#include "GlobalSubtitleData.h"
#include "HubFont.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "MeetingRoom/Share/DlgShareTipBar.h"
#include "MeetingRoom/Share/DlgShareToolBar.h"
#include "MeetingRoom/Share/ShareToolBarAccessible.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "QGlobalData.h"
#include "QGlobalDataSignals.h"
#include "QGlobalFunc.h"
#include "ZelMeetingDLL.h"

#include <QCursor>
#include <QDebug>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace {
constexpr int kMenuRowHeight = 32;
// The 32 pixel row plus a 4 pixel gap; a point in the gap hits no row.
constexpr int kMenuRowPitch = 36;
constexpr int kMenuFirstRowTop = 8;
constexpr int kMenuIconSize = 20;
constexpr int kMenuDotSize = 16;
constexpr int kMenuFocusOutHideMs = 100;

// The icon spans x 16 to 35, so the text starts 7 pixels after it.
constexpr int kMenuTextLeft = 43;
constexpr int kMenuTextRightMargin = 12;

// The extra 12 makes the bottom margin equal to the top one: 3 rows give 120, the last row covers
// 80 to 111, and 8 pixels stay free below it.
int menuHeightFor(int rows) { return kMenuRowPitch * rows + 12; }

// Wide enough for the longest text of the rows, never narrower than usual.
int menuWidthFor(const QVector<DlgShareToolMoreMenu::Item>& rows)
{
    // Must be the font paintEvent draws with, or the measured width no longer fits the text.
    const QFontMetrics fm(MakeDefaultFont(14));
    int widest = 0;
    for (const DlgShareToolMoreMenu::Item& item : rows)
        widest = qMax(widest, fm.horizontalAdvance(item.text));
    return qMax(int(DlgShareToolMoreMenu::kWidth), kMenuTextLeft + widest + kMenuTextRightMargin);
}
} // namespace

// The parent counts only in the call that creates the menu; later calls ignore it.
DlgShareToolMoreMenu* DlgShareToolMoreMenu::GetInstance(QWidget* parent)
{
    // Lives until the process ends, like the share toolbar.
    static DlgShareToolMoreMenu* s_pInst = nullptr;
    if (!s_pInst)
        s_pInst = new DlgShareToolMoreMenu(parent);
    return s_pInst;
}

DlgShareToolMoreMenu::DlgShareToolMoreMenu(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DlgShareToolMoreMenu"));
    ShareToolBarAccessible::install();
    setMouseTracking(true);
    WindowKind::setUp(this, WindowKind::Kind::Menu, QStringLiteral("更多"), Qt::WindowStaysOnTopHint, 4);
    // The height is provisional: fitToRows sets the real size before onShow shows the menu.
    setGeometry(0, 0, kWidth, 300);

    // Icons are requested at 40 by 40 but drawn at kMenuIconSize, half that, which leaves spare
    // detail for scaled displays.
    const auto icon = [](const QString& path) {
        QImage img;
        QGlobalFunc::GetSvgImage(path, 40, 40, img, false, 1.0);
        return img;
    };
    m_icons[RowInvite] = icon(QStringLiteral(":/Image/VideoSvg/menumore_invite.svg"));
    m_icons[RowChat] = icon(QStringLiteral(":/Image/VideoSvg/menu_chat.svg"));
    m_icons[RowLayout] = icon(QStringLiteral(":/Image/VideoSvg/menumore_layout.svg"));
    m_icons[RowGroupDiscuss] = icon(QStringLiteral(":/Image/VideoSvg/menu_groupdiscussion.svg"));
    m_icons[RowMeetingSet] = icon(QStringLiteral(":/Image/VideoSvg/menumore_meetingset.svg"));
    m_icons[RowCheckIn] = icon(QStringLiteral(":/Image/VideoSvg/menu_checkin.svg"));
    m_icons[RowAudioSet] = icon(QStringLiteral(":/Image/VideoSvg/audio_settings.svg"));
    m_icons[RowVideoSet] = icon(QStringLiteral(":/Image/VideoSvg/menu_camera_open2.svg"));
    m_icons[RowAssist] = icon(QStringLiteral(":/Image/VideoSvg/menu_controlassistant.svg"));
    m_icons[RowHelp] = icon(QStringLiteral(":/Image/VideoSvg/tool_button_help.svg"));
    m_icons[RowEndMeeting] = icon(QStringLiteral(":/Image/VideoSvg/menumore_close.svg"));
    m_icons[RowSubtitle] = icon(ImagePath() + QLatin1String(SkinImages::kIcoMoreZimu));
    m_icons[RowAISummary] = icon(ImagePath() + QLatin1String(SkinImages::kIcoMoreAi));
    QGlobalFunc::GetSvgImage(QStringLiteral(":/Image/mnuBottom/reddot.svg"), kMenuDotSize, kMenuDotSize, m_imgRedDot);

    connect(this, &DlgShareToolMoreMenu::sigShowShareToolMoreMenu, this, &DlgShareToolMoreMenu::onShow);
    QGlobalDataSignals& hub = QGlobalDataSignals::Instance();
    // The role helps decide which rows exist, so an open menu is closed when it changes.
    connect(&hub, &QGlobalDataSignals::sigLocalRoleChange, this, [this](int) {
        if (isVisible())
            hide();
    });
    connect(&hub, &QGlobalDataSignals::sigFocusOut, this, &DlgShareToolMoreMenu::onFocusOut);
}

// Depends on the passed state alone. The order of the pushes is the order on screen, whatever the
// ids' values. Six rows are unconditional (chat, layout, meeting settings, audio, video, end), so
// the smallest menu is 36 * 6 + 12 = 228 high.
QVector<DlgShareToolMoreMenu::Item> DlgShareToolMoreMenu::Rows(const State& s)
{
    QVector<Item> rows;
    if (!s.inGroup)
        rows.push_back({RowInvite, tr("邀请")});
    rows.push_back({RowChat, tr("聊天")});
    rows.push_back({RowLayout, tr("窗口布局")});
    if (s.groupButton)
        rows.push_back({RowGroupDiscuss, tr("分组讨论")});
    rows.push_back({RowMeetingSet, tr("会议设置")});
    if (s.checkIn)
        rows.push_back({RowCheckIn, s.startCheckIn ? tr("发起签到") : tr("查看签到")});
    if (s.subtitleRight) {
        rows.push_back({RowSubtitle, s.subtitleOpen ? tr("关闭字幕") : tr("开启字幕")});
        // Nested on purpose of the condition: the summary row needs the subtitle right as well as
        // its own right and a role of 0 or 1.
        if (s.role <= 1 && s.summaryRight)
            rows.push_back({RowAISummary, s.summaryOpen ? tr("关闭AI总结") : tr("AI总结")});
    }
    rows.push_back({RowAudioSet, tr("音频设置")});
    rows.push_back({RowVideoSet, tr("视频设置")});
    if (s.creator)
        rows.push_back({RowAssist, tr("会控助手")});
    if (s.helpButton)
        rows.push_back({RowHelp, s.helpPending ? tr("取消帮助") : tr("请求帮助")});
    rows.push_back({RowEndMeeting, tr("结束会议")});
    return rows;
}

DlgShareToolMoreMenu::State DlgShareToolMoreMenu::CurrentState() const
{
    QGlobalData& hub = QGlobalData::Instance();
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    MeetingRoomDialog* room = MeetingController::Instance()->GetActiveMeetingDialog();
    State s;
    CVideoCtrl* self = hub.GetLocalVideoCtrlPtr();
    // Without a local video control the role falls back to 3, which fails the role test for the
    // summary row.
    s.role = self ? self->GetRole() : 3;
    s.inGroup = signal->IsInGroupDiscussion();
    // Copied from the member, not worked out here; fitToRows must have refreshed it first.
    s.checkIn = m_bCheckIn;
    s.startCheckIn = hub.m_bStartCheckIn;
    // With no active meeting dialog this row and the help row are left out.
    s.groupButton = room && room->IsShowGroupDiscussBtn();
    s.subtitleRight = CGlobalSubtitleData::IsSportV2Subtitle() && signal->IsMeetingTranslationRight();
    s.subtitleOpen = CGlobalSubtitleData::bOpenV2Subtitle;
    s.summaryRight = signal->IsMeetingSummaryRight();
    s.summaryOpen = CGlobalSubtitleData::bOpenAISummary;
    s.creator = signal->IsCreaterSameAccount();
    s.helpButton = room && room->IsShowHelpBtn();
    s.helpPending = !hub.m_qstrClickHelp2.isEmpty();
    return s;
}

// Computed from the current state instead of m_rcRows, so it is right even before the first paint.
// Null for a row that is not listed or an id out of range; RowCount itself is a valid id.
QRect DlgShareToolMoreMenu::rowRect(Row id) const
{
    return id >= RowInvite && id <= RowCount ? RectsFor(Rows(CurrentState()))[id] : QRect();
}

DlgShareToolMoreMenu::Rects DlgShareToolMoreMenu::RectsFor(const QVector<Item>& rows)
{
    // Indexed by row id, not by position. Ids missing from the list keep a null rectangle, which
    // contains no point, so hitTest passes over them. Without the invite row, chat gets top 8 and
    // layout 44.
    Rects rects{};
    int top = kMenuFirstRowTop;
    const int width = menuWidthFor(rows);
    for (const Item& item : rows) {
        rects[item.id] = QRect(0, top, width, kMenuRowHeight);
        top += kMenuRowPitch;
    }
    return rects;
}

void DlgShareToolMoreMenu::layoutRows(const QVector<Item>& rows) { m_rcRows = RectsFor(rows); }

int DlgShareToolMoreMenu::hitTest(const QPoint& pt) const
{
    for (int id = RowInvite; id <= RowCount; ++id)
        if (m_rcRows[id].contains(pt))
            return id;
    return RowNone;
}

void DlgShareToolMoreMenu::setHighlight(int id)
{
    // Mouse moves arrive constantly; leaving early when the row is unchanged avoids needless
    // repaints. Otherwise just the old and the new row are redrawn.
    if (id == m_iHighlight)
        return;
    if (m_iHighlight != RowNone)
        update(m_rcRows[m_iHighlight]);
    m_iHighlight = id;
    if (id != RowNone)
        update(m_rcRows[id]);
}

void DlgShareToolMoreMenu::paintEvent(QPaintEvent*)
{
    const State state = CurrentState();
    const QVector<Item> rows = Rows(state);
    // Stores the rectangles of exactly the rows about to be drawn; the loop below reads them by
    // id.
    layoutRows(rows);
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath bg;
    bg.addRoundedRect(rect(), 4, 4);
    p.fillPath(bg, QColor(QStringLiteral("#383C44")));
    p.setFont(MakeDefaultFont(14));
    const bool bUnread = DlgShareTipBar::GetInstance(nullptr)->IsHasNotReadMsg();
    for (const Item& item : rows) {
        const QRect& rc = m_rcRows[item.id];
        if (item.id == m_iHighlight) {
            QPainterPath path;
            path.addRoundedRect(rc, 4, 4);
            p.fillPath(path, QColor(QStringLiteral("#19FFFFFF")));
        }
        p.drawImage(QRect(16, rc.top() + 6, kMenuIconSize, kMenuIconSize), m_icons[item.id]);
        // The dot covers x 27 to 42, overlapping the icon's right side, and starts 2 pixels above
        // the row.
        if (item.id == RowChat && bUnread)
            p.drawImage(QRect(43 - kMenuDotSize, rc.top() - 2, kMenuDotSize, kMenuDotSize), m_imgRedDot);
        p.setPen(QColor(item.id == RowEndMeeting ? QStringLiteral("#FF5959") : QStringLiteral("#E0E0E0")));
        // Both corners are inclusive. For a widest text of w the menu is at least w + 55 wide,
        // which makes this rectangle at least w + 11 wide, so no text is cut.
        p.drawText(QRect(QPoint(kMenuTextLeft, rc.top()), QPoint(rc.right() - 1, rc.bottom())),
                   Qt::AlignLeft | Qt::AlignVCenter, item.text);
    }
}

void DlgShareToolMoreMenu::mouseMoveEvent(QMouseEvent* event)
{
    // Rows may have changed since the last paint, so the rectangles are renewed before the hit
    // test.
    layoutRows(Rows(CurrentState()));
    setHighlight(hitTest(event->pos()));
}

void DlgShareToolMoreMenu::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_iHighlight = RowNone;
    update();
}

void DlgShareToolMoreMenu::mouseReleaseEvent(QMouseEvent* event)
{
    layoutRows(Rows(CurrentState()));
    const int id = hitTest(event->pos());
    if (id != RowNone) {
        pressRow(Row(id));
        return;
    }
    // Any release inside the menu closes it.
    closeMenu();
}

// Ignores a row that is not currently listed, so a caller may pass any id. The signal goes out
// before the menu closes: directly connected slots run while it is still visible and the bar's
// flag is still set.
void DlgShareToolMoreMenu::pressRow(Row id)
{
    if (rowRect(id).isNull())
        return;
    setHighlight(id);
    emitRow(id);
    closeMenu();
}

// Clearing the bar's flag along with hiding keeps the bar from regarding the menu as still wanted.
void DlgShareToolMoreMenu::closeMenu()
{
    hide();
    m_iHighlight = RowNone;
    DlgShareToolBar::GetInstance(nullptr)->SetShowMoreMenuTag(false);
}

void DlgShareToolMoreMenu::emitRow(int id)
{
    switch (id) {
    case RowInvite: emit sigShareToolMoreMenuClickInvate(); break;
    case RowChat: emit sigShareToolMoreMenuClickChat(); break;
    case RowLayout: emit sigShareToolMoreMenuClickLayout(); break;
    case RowMeetingSet: emit sigShareToolMoreMenuClickMeetingSet(); break;
    case RowCheckIn: emit sigShareToolMoreMenuClickCheckIn(); break;
    case RowAudioSet: emit sigShareToolMoreMenuClickAudioSet(); break;
    case RowVideoSet: emit sigShareToolMoreMenuClickVideoSet(); break;
    case RowEndMeeting: emit sigShareToolMoreMenuClickEndMeeting(); break;
    case RowGroupDiscuss: emit sigShareToolMoreMenuClickGroupDiscuss(); break;
    case RowAssist: emit sigShareToolMoreMenuClickAssist(); break;
    case RowHelp: emit sigShareToolMoreMenuClickHelp(); break;
    case RowSubtitle: emit sigShareToolMoreMenuClickV2Subtitle(); break;
    case RowAISummary: emit sigShareToolMoreMenuClickAISummary(); break;
    default: break;
    }
}

// Uses the present width() but takes the height as an argument, so the menu must be resized first.
// One pixel stays free on either side: a bar at y 100, 76 high, has bottom 175 and the menu starts
// at 177; above a bar at y 900, a 228 high menu starts at 671 and ends at 898.
QPoint DlgShareToolMoreMenu::placeFor(int iHeight) const
{
    DlgShareToolBar* bar = DlgShareToolBar::GetInstance(nullptr);
    const int px = bar->GetMoreBtnXPos() - width() / 2;
    const int py = DlgShareTipBar::GetInstance(nullptr)->IsUpperScreen() ? bar->geometry().bottom() + 2
                                                                        : bar->y() - iHeight - 1;
    return QPoint(px, py);
}

void DlgShareToolMoreMenu::onShow(bool bShow)
{
    qInfo() << "[APP]sigShowShareToolMoreMenu, bShow:" << (bShow ? "true" : "false");
    if (!bShow) {
        hide();
        return;
    }
    // Sized and placed before show(), so it appears at its final position.
    fitToRows();
    // It hangs from the bar, the room being minimised while the user shares.
    DlgShareToolBar* bar = DlgShareToolBar::GetInstance(nullptr);
    WindowKind::setOpener(this, bar);
    // The bar's more button opens and closes it.
    MenuCloser::instance()->setToggle(this, bar);
    show();
    raise();
}

void DlgShareToolMoreMenu::fitToRows()
{
    CVideoCtrl* self = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    // Set before CurrentState is called below, which copies it. Roles 0 to 2 get the check-in row,
    // and so does a user who started the sign-in.
    m_bCheckIn = (self && self->GetRole() < 3) || QGlobalData::Instance().IsLocalStartSignIn();
    if (m_bCheckIn)
        qInfo() << "[APP]DlgShareToolMoreMenu::showEvent";
    const QVector<Item> rows = Rows(CurrentState());
    const int h = menuHeightFor(rows.size());
    // Placed by its new width: centred under the more button.
    resize(menuWidthFor(rows), h);
    move(placeFor(h));
}

void DlgShareToolMoreMenu::showEvent(QShowEvent* event)
{
    // Height stands for the row count here: 6 rows need 228, 7 need 264, so a difference means the
    // menu must be fitted again.
    QWidget::showEvent(event);
    // Rows may have come or gone since the menu was placed.
    const int h = menuHeightFor(Rows(CurrentState()).size());
    if (h != height())
        fitToRows();
}

// Focus loss closes the menu unless the pointer is over the bar, whose more button toggles the
// menu itself, or over the menu. A hidden bar yields a null rectangle, which contains no point.
void DlgShareToolMoreMenu::onFocusOut()
{
    const QPoint ptCur = QCursor::pos();
    const QRect rcBar = DlgShareToolBar::GetInstance(nullptr)->GetGlobalRect();
    const bool bOverToolbar = rcBar.contains(ptCur);
    qInfo() << "[APP]sigFocusOut, rcMenu:" << geometry() << ",ptCur:" << ptCur << (bOverToolbar ? "true" : "false");
    if (bOverToolbar || isHidden() || geometry().contains(ptCur))
        return;
    // The conditions above are tested once, before the delay, not again when it ends. Passing this
    // as context drops the call if the menu is destroyed meanwhile.
    QTimer::singleShot(kMenuFocusOutHideMs, this, [this] {
        qInfo() << "hide";
        hide();
        DlgShareToolBar::GetInstance(nullptr)->SetShowMoreMenuTag(false);
    });
}
