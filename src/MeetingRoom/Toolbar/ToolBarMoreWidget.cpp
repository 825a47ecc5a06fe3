/*
 * Builds a pop-up menu of ten rows and works out afresh, whenever it is shown, which of them to
 * offer. A layout pass runs from reposBtn to the host or the viewer list and on to placeRows,
 * which stacks the chosen rows and returns the height the menu then takes. Clicks on the settings
 * and group rows close the menu and go on to the room as signals, and the share toolbar's menu is
 * wired to the same handlers. The height has to be settled before the menu is placed, because its
 * position is measured upwards from the toolbar.
 */
#include "MeetingRoom/Toolbar/ToolBarMoreWidget.h"

#include "Common/GenerateResources.h"
#include "Common/SkinImages.h"
#include "Common/Toast.h"
#include "Component/WindowKind.h"
#include "Controller/MeetingController.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Share/DlgShareToolMoreMenu.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "MeetingRoom/Toolbar/ToolbarMoreButton.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QEasingCurve>
#include <QPropertyAnimation>

#include <algorithm>
#include <iterator>

namespace {
constexpr int kWidth = 152;
constexpr int kFormHeight = 300;
// Four rows between two margins make 12 + 4 * 35 + 12 = 164 pixels, which is how placeRows arrives
// at the menu's height.
constexpr int kRowHeight = 35;
constexpr int kMargin = 12;
constexpr int kGapAboveToolbar = 4;
constexpr int kAnchorMs = 100;
constexpr int kToastMs = 3000;

// One row: the object name, by which connectSlotsByName finds the click slot, the icon path below
// ImagePath(), and the text that InitUI passes through tr().
struct ItemDef {
    const char* name;
    const char* icon;
    const char* text;
};

// In the order the form declares them.
const ItemDef kItems[] = {
    {"toolButtonMeetingSetting", SkinImages::kMenumoreMeetingset, "会议设置"},
    {"toolButtonRecord", SkinImages::kMenumoreRecord, "本地录制"},
    {"toolButtonSubtitles", SkinImages::kMenumoreZimu2, "字幕"},
    {"toolButtonCheckIn", SkinImages::kMenuCheckin, "发起签到"},
    {"toolButtonAudioSetting", SkinImages::kAudioSettings, "音频设置"},
    {"toolButtonVideoSetting", SkinImages::kMenuCameraOpen2, "视频设置"},
    {"toolButtonControlAssistant", SkinImages::kMenuControlassistant, "会控助手"},
    {"toolButtonGroupDiscussion", SkinImages::kMenuGroupdiscussion, "分组讨论"},
    {"toolButton_aiSummary", SkinImages::kIcoMoreAi, "AI总结"},
    {"toolButton_openV2Subtitle", SkinImages::kIcoMoreZimu, "开启字幕"},
};

// Gives 0 without a local video control; reposBtn then takes the host branch, as it does for role
// 1.
int localRole()
{
    const CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    return local ? local->GetRole() : 0;
}

void notSupported()
{
    Toast::showTipMeetingRoom(ToolBarMoreWidget::tr("MAC端暂未支持本功能，敬请期待"), nullptr, nullptr, QString(),
                              kToastMs, true);
}
} // namespace

ToolBarMoreWidget::ToolBarMoreWidget(int iRole, QWidget* parent) : QDialog(parent)
{
    Q_UNUSED(iRole)
    setObjectName(QStringLiteral("ToolBarMoreWidget"));
    // Has to come first: InitSlotMap connects button members that are null until InitUI has filled
    // them.
    InitUI();
    InitSlotMap();
    InitShareToolMoreMenuSlotMap();
}

ToolBarMoreWidget::~ToolBarMoreWidget() = default;

void ToolBarMoreWidget::InitUI()
{
    // A pop-up menu: a tool window, not in the task bar.
    WindowKind::setUp(this, WindowKind::Kind::Menu, QStringLiteral("更多"), {}, 4);
    resize(kWidth, kFormHeight);
    setMaximumSize(kWidth, kFormHeight);
    m_pContainer = new QWidget(this);
    m_pContainer->setObjectName(QStringLiteral("widget"));
    m_pContainer->setGeometry(0, 0, kWidth, kFormHeight);
    // Runs parallel to kItems: index 3 is toolButtonCheckIn there and m_pBtnCheckIn here. A new
    // row goes to the same place in both, since the loop below counts kItems and would read past
    // the end of a shorter list.
    ToolbarMoreButton** targets[] = {&m_pBtnMeetingSetting, &m_pBtnRecord,           &m_pBtnSubtitles,
                                   &m_pBtnCheckIn,        &m_pBtnAudioSetting,     &m_pBtnVideoSetting,
                                   &m_pBtnControlAssistant, &m_pBtnGroupDiscussion, &m_pBtnAISummary,
                                   &m_pBtnOpenV2Subtitle};
    const QString prefix = ImagePath();
    for (size_t i = 0; i < std::size(kItems); ++i) {
        auto* btn = new ToolbarMoreButton(m_pContainer);
        btn->setObjectName(QString::fromLatin1(kItems[i].name));
        btn->setMinimumSize(kWidth, kRowHeight);
        btn->resize(kWidth, kRowHeight);
        // Neither a click nor the Tab key moves the keyboard focus to a row.
        btn->setFocusPolicy(Qt::NoFocus);
        btn->SetButtonParam(prefix + QString::fromLatin1(kItems[i].icon), tr(kItems[i].text));
        *targets[i] = btn;
    }
    // Qt flips the checked state on a real click, but onAISummaryClicked just logs it and decides
    // by bOpenAISummary, so the two may differ without harm to the flow.
    m_pBtnAISummary->setCheckable(true);
    GenerateResources(this, QStringLiteral(":/qss/meetingroom/toolbarmorewgt.qss"));
    // Matches children to slots named on_<object name>_clicked, so it must follow the naming of
    // the rows. Seven rows have such a slot; check-in, AI summary and subtitles have none and are
    // connected in InitSlotMap. Renaming a row or a slot on one side still compiles but cuts the
    // click off.
    QMetaObject::connectSlotsByName(this);
}

// Returns null for a name that no row carries.
ToolbarMoreButton* ToolBarMoreWidget::item(const char* objectName) const
{
    return m_pContainer->findChild<ToolbarMoreButton*>(QString::fromLatin1(objectName));
}

// Asks isHidden() rather than isVisible(), so the answer also holds while the menu itself is
// closed. The sort by y is needed because findChildren does not follow the layout: the group row
// is created eighth but stands first when offered.
QStringList ToolBarMoreWidget::shownItems() const
{
    QList<ToolbarMoreButton*> rows;
    for (ToolbarMoreButton* btn : m_pContainer->findChildren<ToolbarMoreButton*>())
        if (!btn->isHidden())
            rows << btn;
    std::sort(rows.begin(), rows.end(), [](ToolbarMoreButton* a, ToolbarMoreButton* b) { return a->y() < b->y(); });
    QStringList names;
    for (ToolbarMoreButton* btn : rows)
        names << btn->objectName();
    return names;
}

void ToolBarMoreWidget::InitSlotMap()
{
    QGlobalData& hub = QGlobalData::Instance();
    connect(&hub, &QGlobalData::sigLocalRoleChange, this, &ToolBarMoreWidget::onLocalRoleChange);
    connect(m_pBtnCheckIn, &QAbstractButton::clicked, this, [this] {
        qInfo() << "[APP]toolButtonCheckIn clicked, m_bStartCheckIn:"
                << (QGlobalData::Instance().m_bStartCheckIn ? "true" : "false");
        OnClickCheckIn();
    });
    connect(m_pBtnAISummary, &QAbstractButton::clicked, this, &ToolBarMoreWidget::onAISummaryClicked);
    connect(&hub, &QGlobalData::sigCloseAISummary, this, &ToolBarMoreWidget::onCloseAISummary);
    connect(&hub, &QGlobalData::sigClickSubtitleItemBtn, this, &ToolBarMoreWidget::onSubtitleItemBtn);
    connect(&hub, &QGlobalData::sigClickTabMenuItem, this, &ToolBarMoreWidget::onTabMenuItem);
    connect(m_pBtnOpenV2Subtitle, &QAbstractButton::clicked, this, [this] {
        qInfo() << "toolButton_openV2Subtitle, bOpenV2Subtitle:"
                << (CGlobalSubtitleData::bOpenV2Subtitle ? "true" : "false");
        // Marks the change as a click through this button. onTranslateStatus reads and clears the
        // mark when the result arrives, and needs it to decide on the "subtitles closed" toast.
        m_bUserClickV2Subtitle = true;
        OnClickOpenV2Subtitle();
    });
    SDKSignal* sdk = SDKSignal::Get();
    connect(sdk, &SDKSignal::sigUpdateSelfTranslateStatus, this, &ToolBarMoreWidget::onTranslateStatus);
    connect(sdk, &SDKSignal::sigGetAISummaryError, this, &ToolBarMoreWidget::onAISummaryResult);
    connect(&hub, &QGlobalData::sigToolbarClicked, this, &QWidget::hide);
    connect(&hub, &QGlobalData::sigMainWndClicked, this, &QWidget::hide);
    connect(&hub, &QGlobalData::sigExtendWndClicked, this, &QWidget::hide);
}

// Connects to the shared instance of the share toolbar's menu, so these actions also run while
// this menu is closed; the hide() in the handlers then has no effect.
void ToolBarMoreWidget::InitShareToolMoreMenuSlotMap()
{
    DlgShareToolMoreMenu* menu = DlgShareToolMoreMenu::GetInstance();
    connect(menu, &DlgShareToolMoreMenu::sigShareToolMoreMenuClickMeetingSet, this,
            &ToolBarMoreWidget::on_toolButtonMeetingSetting_clicked);
    connect(menu, &DlgShareToolMoreMenu::sigShareToolMoreMenuClickCheckIn, this, &ToolBarMoreWidget::OnClickCheckIn);
    connect(menu, &DlgShareToolMoreMenu::sigShareToolMoreMenuClickAudioSet, this,
            &ToolBarMoreWidget::on_toolButtonAudioSetting_clicked);
    connect(menu, &DlgShareToolMoreMenu::sigShareToolMoreMenuClickVideoSet, this,
            &ToolBarMoreWidget::on_toolButtonVideoSetting_clicked);
    connect(menu, &DlgShareToolMoreMenu::sigShareToolMoreMenuClickGroupDiscuss, this,
            &ToolBarMoreWidget::on_toolButtonGroupDiscussion_clicked);
    connect(menu, &DlgShareToolMoreMenu::sigShareToolMoreMenuClickAssist, this,
            &ToolBarMoreWidget::on_toolButtonControlAssistant_clicked);
    connect(menu, &DlgShareToolMoreMenu::sigShareToolMoreMenuClickHelp, this, [this] {
        qInfo() << "更多-请求帮助被点击";
        hide();
        emit QGlobalData::Instance().sigToolbarClickHelp(true);
    });
    // Emits the button's own signal instead of calling the flow, so that the handler in
    // InitSlotMap runs and sets m_bUserClickV2Subtitle as for a direct click.
    connect(menu, &DlgShareToolMoreMenu::sigShareToolMoreMenuClickV2Subtitle, this,
            [this] { emit m_pBtnOpenV2Subtitle->clicked(false); });
    connect(menu, &DlgShareToolMoreMenu::sigShareToolMoreMenuClickAISummary, this,
            [this] { emit m_pBtnAISummary->clicked(false); });
}

void ToolBarMoreWidget::showEvent(QShowEvent* event)
{
    // Role, rights and check-in may have changed while the menu was closed, so the rows are laid
    // out before it appears. This can change the height that anchorTarget works with.
    reposBtn();
    QDialog::showEvent(event);
}

void ToolBarMoreWidget::hideEvent(QHideEvent* event)
{
    // A slide left running would drag the menu reopened at its place.
    if (m_pAnimation)
        m_pAnimation->stop();
    QDialog::hideEvent(event);
    emit sigHideToolbarMoreMenu();
}

void ToolBarMoreWidget::setCheckInText(const QString& qstrText)
{
    // SetButtonParam takes icon and text together, so the unchanged icon is handed over again.
    m_pBtnCheckIn->SetButtonParam(ImagePath() + QLatin1String(SkinImages::kMenuCheckin), qstrText);
}

void ToolBarMoreWidget::setAISummaryText(const QString& qstrText)
{
    m_pBtnAISummary->SetButtonParam(ImagePath() + QLatin1String(SkinImages::kIcoMoreAi), qstrText);
}

// Refreshes texts, rows and height from the current state. It takes no state from its callers, so
// it can be run at any time, shown or not.
void ToolBarMoreWidget::reposBtn()
{
    QGlobalData& hub = QGlobalData::Instance();
    const int iRole = localRole();
    // The meeting settings row is left alone because both layouts list it; the others are shown
    // again by placeRows if they are chosen.
    for (ToolbarMoreButton* btn : m_pContainer->findChildren<ToolbarMoreButton*>())
        if (btn != m_pBtnMeetingSetting)
            btn->hide();
    showCheckIn(canStartCheckIn(), hub.m_bSignedIn);
    m_pBtnOpenV2Subtitle->SetButtonParam(m_pBtnOpenV2Subtitle->iconPath(),
                                         CGlobalSubtitleData::bOpenV2Subtitle ? tr("关闭字幕") : tr("开启字幕"));
    // Roles 0 and 1 get the host rows, 2 and above the viewer rows.
    const int iHeight = iRole <= 1 ? reposHostBtn() : reposViewBtn(iRole);
    // Also lifts the 300 pixel maximum set in InitUI: a host with all eight rows needs 12 + 8 * 35
    // + 12 = 304.
    setFixedHeight(iHeight);
    m_pContainer->setGeometry(0, 0, width(), iHeight);
}

// Stacks the rows in list order without gaps and returns the full height. Four rows of 35 land at
// y = 12, 47, 82 and 117; y ends at 152 and the result is 164. Rows not in the list are hidden, so
// a list is the complete menu.
int ToolBarMoreWidget::placeRows(const QList<ToolbarMoreButton*>& rows)
{
    int y = kMargin;
    for (ToolbarMoreButton* btn : rows) {
        btn->move(0, y);
        btn->show();
        y += btn->height();
    }
    for (ToolbarMoreButton* btn : m_pContainer->findChildren<ToolbarMoreButton*>())
        if (!rows.contains(btn))
            btn->hide();
    return y + kMargin;
}

// Without a rights source the default rights apply, which leaves meeting settings, check-in, audio
// and video. In a breakout group check-in, subtitles, summary and the control assistant drop out,
// while the group row stays.
int ToolBarMoreWidget::reposHostBtn()
{
    const MoreMenuRights rights = m_fnRights ? m_fnRights() : MoreMenuRights();
    const bool inGroup = rights.inGroup;
    const bool v2 = CGlobalSubtitleData::IsSportV2Subtitle();
    QList<ToolbarMoreButton*> rows;
    if (rights.discussCapacity > 0)
        rows << m_pBtnGroupDiscussion;
    rows << m_pBtnMeetingSetting;
    if (!inGroup)
        rows << m_pBtnCheckIn;
    if (!inGroup && v2 && rights.translation)
        rows << m_pBtnOpenV2Subtitle;
    if (!inGroup && v2 && rights.summary)
        rows << m_pBtnAISummary;
    rows << m_pBtnAudioSetting << m_pBtnVideoSetting;
    if (!inGroup && rights.creatorAccount)
        rows << m_pBtnControlAssistant;
    return placeRows(rows);
}

// Differs from the host list in three ways: the group row hangs on groupButton instead of the
// capacity, check-in has a condition of its own, and there is no AI summary row.
int ToolBarMoreWidget::reposViewBtn(int iRole)
{
    const MoreMenuRights rights = m_fnRights ? m_fnRights() : MoreMenuRights();
    const bool inGroup = rights.inGroup;
    QList<ToolbarMoreButton*> rows;
    if (rights.groupButton)
        rows << m_pBtnGroupDiscussion;
    rows << m_pBtnMeetingSetting;
    // Role 2 gets the check-in row outside a group; role 3 gets it just while IsLocalStartSignIn()
    // holds.
    if (!inGroup && (iRole < 3 || QGlobalData::Instance().IsLocalStartSignIn()))
        rows << m_pBtnCheckIn;
    if (!inGroup && CGlobalSubtitleData::IsSportV2Subtitle() && rights.translation)
        rows << m_pBtnOpenV2Subtitle;
    rows << m_pBtnAudioSetting << m_pBtnVideoSetting;
    if (!inGroup && rights.creatorAccount)
        rows << m_pBtnControlAssistant;
    return placeRows(rows);
}

// Leaves target untouched when it returns false, so callers must test the result first.
bool ToolBarMoreWidget::anchorTarget(QPoint& target) const
{
    MeetingRoomDialog* room = MeetingController::Instance()->GetMeetingRoomDialogPtr();
    ToolBarWidget* toolbar = room ? room->GetToolbarWidget() : nullptr;
    if (!toolbar)
        return false;
    // pos() of a toolbar without a parent is already a screen position; with a parent it is
    // relative and goes through the room.
    QPoint tb = toolbar->pos();
    if (toolbar->parentWidget())
        tb = room->mapToGlobal(tb);
    // Centres the menu on the more button and sets its lower edge 4 pixels above the toolbar. With
    // the toolbar at (100, 700), a button centre of 800 and a menu of 152 x 164, the target is
    // (100 + 800 - 76, 700 - 164 - 4) = (824, 532).
    target = QPoint(tb.x() + toolbar->GetMoreMenuPos() - width() / 2, tb.y() - height() - kGapAboveToolbar);
    return true;
}

void ToolBarMoreWidget::reanchor()
{
    // A closed menu is placed as it opens: a slide begun while it is closed
    // (the join sets the role before the room has its place) would carry the
    // menu off the more button once the user opens it.
    if (!isVisible())
        return;
    QPoint target;
    if (!anchorTarget(target))
        return;
    // Two slides must not drive pos at once. A stopped one deletes itself through
    // DeleteWhenStopped, and the QPointer keeps a finished slide from being touched later.
    if (m_pAnimation)
        m_pAnimation->stop();
    m_pAnimation = new QPropertyAnimation(this, "pos", this);
    m_pAnimation->setDuration(kAnchorMs);
    // Starts from where the menu is now, so a slide cut short goes on without a jump.
    m_pAnimation->setStartValue(pos());
    m_pAnimation->setEndValue(target);
    m_pAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    m_pAnimation->start(QAbstractAnimation::DeleteWhenStopped);
}

void ToolBarMoreWidget::onLocalRoleChange(int iRole)
{
    // Comes before reanchor, whose target depends on the new height. The layout reads the role
    // from the local video control, not from iRole.
    reposBtn();
    reanchor();
    // Viewers have no summary row to switch a running summary off with. As bOpenAISummary is set,
    // this signal leads onAISummaryClicked into its closing branch, without a prompt.
    if (iRole >= 2 && CGlobalSubtitleData::bOpenAISummary)
        emit m_pBtnAISummary->clicked(false);
}

void ToolBarMoreWidget::on_toolButtonMeetingSetting_clicked()
{
    qInfo() << "更多-会议设置被点击";
    hide();
    emit sigMoreBasicMeetingSetting();
}

void ToolBarMoreWidget::on_toolButtonRecord_clicked()
{
    qInfo() << "更多-录制被点击";
    hide();
    notSupported();
}

void ToolBarMoreWidget::on_toolButtonSubtitles_clicked()
{
    qInfo() << "更多-字幕被点击";
    close();
    notSupported();
}

void ToolBarMoreWidget::on_toolButtonAudioSetting_clicked()
{
    qInfo() << "更多-音频设置被点击";
    hide();
    emit sigMoreAudioSetting();
}

void ToolBarMoreWidget::on_toolButtonVideoSetting_clicked()
{
    qInfo() << "更多-视频设置被点击";
    hide();
    emit sigMoreVideoSetting();
}

void ToolBarMoreWidget::on_toolButtonGroupDiscussion_clicked()
{
    qInfo() << "更多-分组讨论被点击";
    // Sent before the menu hides, unlike in the settings handlers, so directly connected receivers
    // run while it is still open.
    emit sigMoreGroupDiscussion();
    hide();
}
