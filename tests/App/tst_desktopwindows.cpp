// The client's secondary windows on a real desktop: Xvfb under icewm with
// its task bar, with no compositing manager, under xcompmgr and under
// picom. Each pop-up the user opens over each window it can open over (the
// room, the in-meeting dialogs and, once the meeting is left, the main
// window and its dialogs), and each window a plain member meets as another
// attendee runs breakout groups, is on the screen as it paints itself,
// belongs to its window (transient for it), keeps out of the task bar
// without asking for attention unless it is a prompt and carries a title
// of its own; the room stays a task-bar entry, also after whiteboard shares
// ended, and the subtitle band over a shared screen hides no more than its
// box. What the window manager and the screen make of the windows is read
// from the X server, as xprop and xwd would.
#include "Component/WindowKind.h"
#include "AttendeeListProbe.h"
#include "RoomFixture.h"
#include "FocusJournal.h"
#include "ToastProbe.h"
#include "WindowChecks.h"
#include "OnEachDesktop.h"
#include "../Manager/ManagerTestSupport.h"

#include "CGlobal.h"
#include "DataManager.h"
#include "Common/AppWindows.h"
#include "Common/ModalRunner.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "Dialog/QDlgMessageBox.h"
#include "Dialog/mainui_NonForcedUpgradeDlg.h"
#include "Component/ComboBoxListForMainUi.h"
#include "Common/InstallerLauncher.h"
#include "Login/AppDlgBase.h"
#include "MainUI/MainUIExperienceInfo.h"
#include "MainUI/MainUIMeetingExperience.h"
#include "MainUI/MainUISettingFeedbackWgt.h"
#include "MainUI/MainUISettingGeneralFrm.h"
#include "MainUI/MainUISettingUpgradeWizardDlg.h"
#include "MainUI/MainUIUpgradeDownloadingDlg.h"
#include "MeetingRoom/Settings/DlgNetCheck.h"
#include "NorvaneAppManager.h"
#include "MainUI/DlgMeetingRange.h"
#include "MainUI/MainUIMeetingJoinWgt.h"
#include "MainUI/MainUIMeetingStartWgt.h"
#include "MainUI/MainUISettingVideoWgt.h"
#include "MainUI/MainUISettingWgt.h"
#include "MainUI/MainUiDlg.h"
#include "MainUI/MainUiNavWgt.h"
#include "MainUI/MainUiNavWgtButton.h"
#include "Component/SelectDateTimeWidget.h"
#include "MainUI/MainUiMeetingAppointMeeting.h"
#include "MainUI/MainUiMeetingHistoryDetailWgt.h"
#include "MainUI/MainUiMeetingHistoryWgt.h"
#include "MainUI/MainUiMeetingMyMeetingFrm.h"
#include "MainUI/MainUiMeetingPlannedWgt.h"
#include "MainUI/MainUiMeetingWgt.h"
#include "MainUI/MainUiMyMeetingManagerFrm.h"
#include "MainUI/MainUi_Meeting_ScheduleMeetingWgt.h"
#include "MainUI/MainUiProfileFrm.h"
#include "MainUI/MainUi_Setting_AudioWgt.h"
#include "MainUI/MainUi_Setting_MeetingRoomWgt.h"
#include "MainUI/SelectButton.h"
#include "MainUI/MainUIMeetingShareDlg.h"
#include "MeetingRoom/Attendees/AllMuteConfirmWidget.h"
#include "MeetingRoom/Attendees/ChatWidget.h"
#include "MeetingRoom/Attendees/ComboBoxForChatUserList.h"
#include "MeetingRoom/Attendees/MeetingModifyNameDlg.h"
#include "MeetingRoom/Attendees/MeetingRoomCheckInDialog.h"
#include "MeetingRoom/Attendees/MoreMenuAttendee.h"
#include "MeetingRoom/Breakout/DiscussGroupMoveTo.h"
#include "MeetingRoom/Breakout/DlgDisGrpChat.h"
#include "MeetingRoom/Breakout/BreakoutEndWindows.h"
#include "MeetingRoom/Breakout/GroupDiscussLoading.h"
#include "MeetingRoom/Breakout/GroupDiscussionAssign.h"
#include "MeetingRoom/Breakout/GroupDiscussionPersonInfo.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussion.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussionIn.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussionSetting.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsAudioSettingDlg.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsBasicSettingDlg.h"
#include "MeetingRoom/Settings/PopMenuCameraList.h"
#include "MeetingRoom/Settings/PopMenuMicList.h"
#include "MeetingRoom/Settings/PopMenuSpeakList.h"
#include "MeetingRoom/Settings/DlgQosMonitor.h"
#include "MeetingRoom/Settings/DlgQosUserSearch.h"
#include "MeetingRoom/Settings/PopNetInfoDlg.h"
#include "MeetingRoom/Settings/VideoSettingPopWindow.h"
#include "MeetingRoom/Share/DlgSelectShareSource.h"
#include "MeetingRoom/Share/DlgShareTipBar.h"
#include "MeetingRoom/Share/DlgShareToolAnnotateMenu.h"
#include "MeetingRoom/Share/DlgShareToolBar.h"
#include "MeetingRoom/Share/DlgShareToolMoreMenu.h"
#include "MeetingRoom/Shell/MeetingRoomScreenTag.h"
#include "MeetingRoom/Subtitles/DlgV2Subtitle.h"
#include "MeetingRoom/Subtitles/MeetingRoomSideWnd.h"
#include "MeetingRoom/Shell/ResizeableWindowWidget.h"
#include "MeetingRoom/Shell/WindowTitleWidget.h"
#include "MeetingRoom/Video/DlgLayoutSelection.h"
#include "MeetingRoom/Shell/WidgetForAttendeeBtnDrop.h"
#include "MeetingRoom/Toolbar/MoreMenuWidget.h"
#include "MeetingRoom/Toolbar/ToolBarMoreWidget.h"
#include "MeetingRoom/Toolbar/ToolbarButton.h"
#include "MeetingRoom/Toolbar/ToolbarMoreButton.h"
#include "Component/MeetingRoomCombox.h"
#include "Component/PushButtonProfile.h"
#include "Component/WidgetMacTitle.h"
#include "Common/utility.h"
#include "Login/AppBottomBtn.h"
#include "Login/AppDlgBase.h"
#include "Login/WidgetTexItem.h"
#include "Login/appauthcodelogindlg.h"
#include "Login/appauthcodewgt.h"
#include "Login/appenterprisedlg.h"
#include "Login/appfetchpassworddlg.h"
#include "Login/appjoinmeetingdlg.h"
#include "Login/applogindlg.h"
#include "Login/appregisterdlg.h"
#include "Login/appstartupdlg.h"
#include "Login/dlgenvselect.h"
#include "Login/dlgmenusetup.h"
#include "MeetingRoom/Settings/DlgNetCheck.h"
#include "SDKSignal.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QScreen>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QSet>
#include <QSignalSpy>
#include <QTextEdit>
#include <qpa/qplatformnativeinterface.h>

#include <csignal>
#include <functional>

using namespace ControllerTest;

Q_DECLARE_METATYPE(WindowKind::Kind)

namespace {

using X11Test::Compositor;

// The desktop answers slowly on a loaded machine: waits end only on a hang.
constexpr int kHang = 60000;

// The X window the widget's QWindow has now: new flags on a shown window
// make a new one while QWidget::winId() keeps the id of the one gone.
xcb_window_t idOf(const QWidget* w)
{
    w->winId();
    return xcb_window_t(w->windowHandle()->winId());
}

// Every request of ours handled by the X server: what the window manager is
// sent of them is in its queue.
void serverHasOurRequests()
{
    auto* c = static_cast<xcb_connection_t*>(
        QGuiApplication::platformNativeInterface()->nativeResourceForIntegration("connection"));
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// The kinds of window the window manager takes in, by name.
const std::pair<const char*, WindowKind::Kind> kManagedKinds[] = {{"dialog", WindowKind::Kind::Dialog},
                                                                  {"panel", WindowKind::Kind::Panel},
                                                                  {"menu", WindowKind::Kind::Menu},
                                                                  {"notice", WindowKind::Kind::Notice},
                                                                  {"framed", WindowKind::Kind::Framed}};

// A window of the kind kept on top, painted and placed, not yet shown.
void setUpOnTop(QWidget& window, WindowKind::Kind kind, const QString& title)
{
    WindowKind::setUp(&window, kind, title, Qt::WindowStaysOnTopHint, 12);
    window.setAutoFillBackground(true);
    window.setGeometry(300, 300, 240, 120);
}

// The window manager keeps w of the kind on top, as its flags ask, and out
// of the task bar unless it is a window of its own.
bool keptOnTopAndOutOfTheTaskBar(const X11Test::Probe& probe, xcb_window_t w, WindowKind::Kind kind)
{
    const QStringList states = probe.states(w);
    return states.contains(QStringLiteral("_NET_WM_STATE_ABOVE"))
        && states.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")) != WindowKind::traits(kind).inTaskBar;
}

// The window manager stopped while the holder lives, as a loaded desktop
// holds it up: the X server goes on, what it sends the window manager waits.
class HeldWindowManager {
public:
    explicit HeldWindowManager(qint64 pid) : m_pid(pid) { m_held = pid > 0 && ::kill(pid_t(pid), SIGSTOP) == 0; }
    ~HeldWindowManager()
    {
        if (m_held)
            ::kill(pid_t(m_pid), SIGCONT);
    }
    HeldWindowManager(const HeldWindowManager&) = delete;
    HeldWindowManager& operator=(const HeldWindowManager&) = delete;
    bool held() const { return m_held; }

private:
    qint64 m_pid;
    bool m_held = false;
};

bool clickToolbar(MeetingRoomDialog* room, const char* button, QPoint at = {})
{
    ToolbarButton* b = room->GetToolbarWidget()->button(QLatin1String(button));
    if (!b)
        return false;
    // The toolbar hides itself while the pointer rests and comes back when
    // it moves over the room: the user moves it there and waits.
    const QPoint centre = room->frameGeometry().center();
    bool left = false;
    const auto shown = [&] {
        if (b->isVisible() && b->isEnabled())
            return true;
        left = !left;
        QCursor::setPos(centre + QPoint(left ? -40 : 40, 0));
        return false;
    };
    if (!QTest::qWaitFor(shown, kHang))
        return false;
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, at.isNull() ? b->rect().center() : at);
    return true;
}

// A row of the toolbar's more menu, reached as the user reaches it.
bool clickMoreRow(MeetingRoomDialog* room, const char* row)
{
    ToolBarMoreWidget* menu = room->GetToolBarMorePtr();
    if (!menu->isVisible() && !clickToolbar(room, "toolButtonMore"))
        return false;
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, kHang))
        return false;
    ToolbarMoreButton* b = menu->item(row);
    if (!b || b->isHidden())
        return false;
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
    return true;
}

bool clickWidget(QWidget* w)
{
    if (!w || !QTest::qWaitFor([w] { return w->isVisible(); }, kHang))
        return false;
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    return true;
}

QWidget* shownOrNull(QWidget* w) { return w && QTest::qWaitFor([w] { return w->isVisible(); }, kHang) ? w : nullptr; }

// w once the window manager has taken it in and made it active; null
// when either does not come.
template <class Window>
Window* activeOnTheDesktop(Window* w)
{
    X11Test::Probe probe;
    if (!QTest::qWaitFor([&] { return probe.managed(idOf(w)); }, kHang))
        return nullptr;
    w->activateWindow();
    return QTest::qWaitForWindowActive(w, kHang) ? w : nullptr;
}

// The device buttons' pickers, each opened and closed by the arrow right of
// its button.
struct Picker {
    const char* button;
    QWidget* (*of)(MeetingRoomDialog* room);
};

const Picker kPickers[] = {
    {"toolButtonMic", [](MeetingRoomDialog* room) -> QWidget* { return room->GetPopMenuMicPtr(); }},
    {"toolButtonSpeaker", [](MeetingRoomDialog* room) -> QWidget* { return room->GetPopMenuSpeakPtr(); }},
    {"toolButtonCamera", [](MeetingRoomDialog* room) -> QWidget* { return room->GetPopMenuCameraPtr(); }},
};

bool clickPickerArrow(MeetingRoomDialog* room, const char* button)
{
    ToolbarButton* b = room->GetToolbarWidget()->button(QLatin1String(button));
    return b && clickToolbar(room, button, QPoint(67, b->height() / 2));
}

QWidget* devicePicker(MeetingRoomDialog* room, const char* button)
{
    for (const Picker& p : kPickers)
        if (qstrcmp(p.button, button) == 0)
            return clickPickerArrow(room, button) ? shownOrNull(p.of(room)) : nullptr;
    return nullptr;
}

// A side-panel menu button's entry (弹出, 关闭): the menu is a window of its own.
QPushButton* sideMenuButton(MeetingRoomDialog* room, const QString& text)
{
    if (!clickWidget(room->form()->pushButtonDrop))
        return nullptr;
    for (QPushButton* b : room->findChildren<QPushButton*>())
        if (b->text() == text && b->window() != room)
            return b;
    return nullptr;
}

// The side panel the toolbar button opens, popped out through its menu's
// 弹出 as the user pops it out.
QWidget* poppedOut(MeetingRoomDialog* room, const char* toolbarButton)
{
    QWidget* panel = room->form()->WidgetAttendeeAndChat;
    if (panel->isVisible() && panel->isWindow())
        return panel;
    if (!panel->isVisible() && !clickToolbar(room, toolbarButton))
        return nullptr;
    if (!shownOrNull(panel) || !clickWidget(sideMenuButton(room, QStringLiteral("弹出")))
        || !QTest::qWaitFor([panel] { return panel->isWindow(); }, kHang))
        return nullptr;
    return shownOrNull(panel);
}

// The side panel closed as the user closes it: its close dot popped out,
// its menu's 关闭 docked. False when it stayed.
bool closeSidePanel(MeetingRoomDialog* room)
{
    QWidget* panel = room->form()->WidgetAttendeeAndChat;
    if (!panel->isVisible())
        return true;
    // Popped out, it closes by its close dot (its docked close button hides).
    if (panel->isWindow()) {
        auto* dots = panel->findChild<WidgetMacTitle*>(QString(), Qt::FindDirectChildrenOnly);
        clickWidget(dots ? dots->closeButton() : nullptr);
    }
    else
        clickWidget(sideMenuButton(room, QStringLiteral("关闭")));
    return QTest::qWaitFor([panel] { return !panel->isVisible(); }, kHang);
}

// An attendee besides the host, there from the first row that needs one.
constexpr char kGuest[] = "u20001";

bool guestIn()
{
    if (!QGlobalData::Instance().GetVideoCtrPtrByUserID(kGuest)) {
        ZelSim::joinAttendee(kGuest, "李四", 3, 1, true, true);
        if (!ZelSim::settle())
            return false;
    }
    return QTest::qWaitFor([] { return QGlobalData::Instance().GetVideoCtrPtrByUserID(kGuest) != nullptr; }, kHang);
}

// The attendee panel (docked, or popped out when it is), opened from the
// toolbar when the side panel is closed.
AttendeeWidget* attendeePanel(MeetingRoomDialog* room)
{
    if (!room->form()->WidgetAttendeeAndChat->isVisible() && !clickToolbar(room, "toolButtonAttendee"))
        return nullptr;
    return qobject_cast<AttendeeWidget*>(shownOrNull(room->GetAttendeeWidgetPtr()));
}

// The host's menu on an attendee's row of the attendee list, from the row's
// more button. The menu opens where the pointer is, which the user has on
// the button.
QWidget* attendeeRowMenu(MeetingRoomDialog* room, const std::string& userId)
{
    AttendeeWidget* panel = attendeePanel(room);
    AttendeeMyWidget* list = panel ? panel->attendeeList() : nullptr;
    if (!shownOrNull(list) || !AttendeeListProbe::waitForRow(list, userId))
        return nullptr;
    const AttendeeListProbe::Button* more =
        AttendeeListProbe::buttonOf(AttendeeListProbe::rowOf(list, userId), AttendeeRowRules::ButtonMore);
    if (!more)
        return nullptr;
    const QPoint at = more->rect.center();
    QCursor::setPos(list->mapToGlobal(at));
    QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, at);
    return shownOrNull(room->GetMoreMenuPtr());
}

// 修改名称, from the 改名 of the menu on the user's own row.
QWidget* renameDialog(MeetingRoomDialog* room)
{
    const CVideoCtrl* self = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    auto* menu = qobject_cast<MoreMenuWidget*>(self ? attendeeRowMenu(room, self->GetUserID()) : nullptr);
    if (!menu || !clickWidget(menu->itemByText(QStringLiteral("改名"))))
        return nullptr;
    // A dialog hidden by an earlier row stays a child of the room.
    MeetingModifyNameDlg* shown = nullptr;
    const auto found = [&] {
        for (MeetingModifyNameDlg* d : room->findChildren<MeetingModifyNameDlg*>())
            if (d->isVisible())
                shown = d;
        return shown != nullptr;
    };
    return QTest::qWaitFor(found, kHang) ? shown : nullptr;
}

// 分组讨论 as the more menu opens it: the set-up before any groups exist,
// the groups' own window after.
QWidget* openBreakout(MeetingRoomDialog* room)
{
    if (!clickMoreRow(room, "toolButtonGroupDiscussion"))
        return nullptr;
    QWidget* setUp = room->GetGroupDiscussionPtr();
    QWidget* groups = room->GetGroupDiscussionInPtr();
    QWidget* shown = nullptr;
    const auto found = [&] {
        shown = setUp && setUp->isVisible() ? setUp : groups && groups->isVisible() ? groups : nullptr;
        return shown != nullptr;
    };
    return QTest::qWaitFor(found, kHang) ? shown : nullptr;
}

// The host's running groups, started as the host starts them: 创建 in the
// set-up, then 开始讨论.
QWidget* runningBreakout(MeetingRoomDialog* room)
{
    QWidget* shown = openBreakout(room);
    MeetingRoomGroupDiscussionIn* groups = room->GetGroupDiscussionInPtr();
    if (!shown || !groups)
        return nullptr;
    if (shown != groups && (!clickWidget(room->GetGroupDiscussionPtr()->createButton()) || !ZelSim::settle()
                            || !shownOrNull(groups)))
        return nullptr;
    QPushButton* end = groups->button(QStringLiteral("btnEndDiscuss"));
    if (!end->isVisible()
        && (!clickWidget(groups->button(QStringLiteral("pbStart"))) || !ZelSim::settle() || !shownOrNull(end)))
        return nullptr;
    return groups;
}

void answering(void (*answer)(QDialog* box), const std::function<void()>& open);

// The host's groups made and not started: 创建 in the set-up, or groups
// that run ended first as the host ends them (结束讨论, then 确定).
QWidget* createdBreakout(MeetingRoomDialog* room)
{
    // A member to place, there before the groups are made.
    if (!guestIn())
        return nullptr;
    QWidget* shown = openBreakout(room);
    MeetingRoomGroupDiscussionIn* groups = room->GetGroupDiscussionInPtr();
    if (!shown || !groups)
        return nullptr;
    if (shown != groups && (!clickWidget(room->GetGroupDiscussionPtr()->createButton()) || !ZelSim::settle()
                            || !shownOrNull(groups)))
        return nullptr;
    QPushButton* end = groups->button(QStringLiteral("btnEndDiscuss"));
    if (end->isVisible()) {
        answering(
            [](QDialog* box) {
                if (!clickWidget(box->findChild<QPushButton*>(QStringLiteral("pushButtonOK"))))
                    box->reject();
            },
            [end] { clickWidget(end); });
        if (!ZelSim::settle())
            return nullptr;
    }
    return shownOrNull(groups->button(QStringLiteral("pbStart"))) ? groups : nullptr;
}

// The first row of the groups' tree that picks, as last painted once it is.
// With hover, the row is the first group's, the pointer resting on it as the
// user's does to bring the row's own buttons.
std::optional<DiscussionPersonData> treeRow(MeetingRoomDialog* room,
                                            const std::function<bool(const DiscussionPersonData&)>& picks,
                                            bool hover = false)
{
    GroupDiscussionPersonInfo* tree = room->GetGroupDiscussionInPtr()->tree();
    std::optional<DiscussionPersonData> found;
    bool nudge = false;
    const auto painted = [&] {
        for (const GroupDiscussionPersonInfo::PaintedRow& r : tree->paintedRows()) {
            const bool group = r.row.bGroup && r.row.qstrGroupId != unassignedGroupId();
            if (hover && !group)
                continue;
            if (picks(r.row)) {
                found = r.row;
                return true;
            }
            if (hover) {
                // A move the tree sees: its rows rebuilt drop the hover.
                nudge = !nudge;
                QCursor::setPos(tree->mapToGlobal(r.row.rcItem.center() + QPoint(nudge ? 1 : -1, 0)));
                break;
            }
        }
        tree->update();
        return false;
    };
    return shownOrNull(tree) && QTest::qWaitFor(painted, kHang) ? found : std::nullopt;
}

// Pressed in the groups' tree: that button of the first row it is painted on.
bool clickTreeButton(MeetingRoomDialog* room, QRect DiscussionPersonData::*button, bool hover = false)
{
    const std::optional<DiscussionPersonData> row =
        treeRow(room, [button](const DiscussionPersonData& r) { return !(r.*button).isEmpty(); }, hover);
    if (!row)
        return false;
    // The pointer on the button, where the pop-up it opens takes it.
    GroupDiscussionPersonInfo* tree = room->GetGroupDiscussionInPtr()->tree();
    const QPoint at = ((*row).*button).center();
    QCursor::setPos(tree->mapToGlobal(at));
    QTest::mouseClick(tree, Qt::LeftButton, Qt::NoModifier, at);
    return true;
}

// A window pop-ups open over, opened as the user opens it; the room is one.
struct Under {
    const char* name;
    QWidget* (*open)(MeetingRoomDialog* room);
};

const Under kUnders[] = {
    {"the room", [](MeetingRoomDialog* room) -> QWidget* { return room; }},
    {"会议设置",
     [](MeetingRoomDialog* room) -> QWidget* {
         // On its subtitle page, with the drop-down lists of its own.
         MeetingMoreSettingsBasicSettingDlg* dlg = room->GetBasicSettingDlgPtr();
         if (!clickMoreRow(room, "toolButtonMeetingSetting") || !clickWidget(dlg->form().pushButtonV2Subtitle))
             return nullptr;
         return shownOrNull(dlg);
     }},
    {"音频设置",
     [](MeetingRoomDialog* room) -> QWidget* {
         return clickMoreRow(room, "toolButtonAudioSetting") ? shownOrNull(room->GetAudioSettingDlgPtr()) : nullptr;
     }},
    {"分组讨论", openBreakout},
    {"running 分组讨论", runningBreakout},
    {"created 分组讨论", createdBreakout},
    {"签到",
     [](MeetingRoomDialog* room) -> QWidget* {
         return clickMoreRow(room, "toolButtonCheckIn") ? shownOrNull(MeetingRoomCheckInDialog::s_pInst) : nullptr;
     }},
    {"会议分享",
     [](MeetingRoomDialog* room) -> QWidget* {
         return clickToolbar(room, "toolButtonInvite") ? shownOrNull(room->GetMeetingShareDlgPtr()) : nullptr;
     }},
    {"popped-out attendee list",
     [](MeetingRoomDialog* room) -> QWidget* { return poppedOut(room, "toolButtonAttendee"); }},
    {"popped-out chat", [](MeetingRoomDialog* room) -> QWidget* { return poppedOut(room, "toolButtonChat"); }},
    {"视频设置",
     [](MeetingRoomDialog* room) -> QWidget* {
         return clickMoreRow(room, "toolButtonVideoSetting") ? shownOrNull(VideoSettingPopWindow::s_pInst) : nullptr;
     }},
    {"修改名称", renameDialog},
    {"会议质量",
     [](MeetingRoomDialog* room) -> QWidget* {
         // The title bar's signal icon, then 会议质量 in its pop-up.
         WindowTitleWidget* title = room->GetMeetingRoomTitlePtr();
         if (!clickWidget(title->signalButton()) || !shownOrNull(title->netInfoDlg())
             || !clickWidget(title->netInfoDlg()->qosMonitorButton()))
             return nullptr;
         DlgQosMonitor* monitor = room->GetQosMonitorPtr();
         return shownOrNull(monitor) && QTest::qWaitForWindowActive(monitor, kHang) ? monitor : nullptr;
     }},
};

const Under* underNamed(const char* name)
{
    for (const Under& u : kUnders)
        if (qstrcmp(u.name, name) == 0)
            return &u;
    return nullptr;
}

template <typename Box>
QWidget* comboList(Box* box)
{
    return box && clickWidget(box) ? shownOrNull(box->popupList()) : nullptr;
}

// The shown prompt box whose message holds text; null when none does.
DlgLumoMsgBox* lumoBoxSaying(const QString& text)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<DlgLumoMsgBox*>(w); box && box->isVisible())
            for (QLabel* label : box->findChildren<QLabel*>())
                if (label->text().contains(text))
                    return box;
    return nullptr;
}

// The shown prompt box saying text answered 确定, once it shows; false
// when none did.
// The prompt box saying text, once it shows; null when none does.
DlgLumoMsgBox* shownLumoBox(const QString& text)
{
    DlgLumoMsgBox* box = nullptr;
    return QTest::qWaitFor([&] { return (box = lumoBoxSaying(text)) != nullptr; }, kHang) ? box : nullptr;
}

bool agreeTo(const QString& text)
{
    DlgLumoMsgBox* box = shownLumoBox(text);
    return box && clickWidget(box->findChild<QPushButton*>(QStringLiteral("pushButtonOK"))) && ZelSim::settle();
}

// The toast showing text, once it shows; null when none does.
QWidget* toastSaying(const QString& text)
{
    QPointer<Toast> found;
    const auto shows = [&] {
        for (Toast* t : g_vecToast)
            if (t->isVisible() && ToastProbe::textsOf(t).contains(text))
                found = t;
        return !found.isNull();
    };
    return QTest::qWaitFor(shows, kHang) ? found.data() : nullptr;
}

const std::vector<const char*> kEveryWindow{"the room", "会议设置",      "音频设置",
                                            "视频设置", "分组讨论",      "签到",
                                            "会议分享", "会议质量",      "popped-out attendee list",
                                            "popped-out chat"};
const std::vector<const char*> kEveryDialog{"会议设置", "音频设置", "视频设置", "分组讨论", "签到", "会议分享", "会议质量"};

// A secondary window, opened as the user opens it while under is in front,
// and the windows it can open over. A question (asks) runs modally: it is
// looked at while it waits for its answer, then cancelled.
struct PopUp {
    const char* name;
    QWidget* (*open)(MeetingRoomDialog* room, QWidget* under);
    std::vector<const char*> over;
    bool asks = false;
};

const PopUp kPopUps[] = {
    // First over 签到: the check-in starts at its first opening only.
    {"check-in toast",
     [](MeetingRoomDialog*, QWidget*) -> QWidget* {
         // The host's check-in starts as the dialog opens.
         return toastSaying(QStringLiteral("您已自动签到"));
     },
     {"签到"}},
    {"more menu",
     [](MeetingRoomDialog* room, QWidget*) -> QWidget* {
         return clickToolbar(room, "toolButtonMore") ? shownOrNull(room->GetToolBarMorePtr()) : nullptr;
     },
     {"the room"}},
    {"network info",
     [](MeetingRoomDialog* room, QWidget*) -> QWidget* {
         // The signal icon in the room's title bar.
         WindowTitleWidget* title = room->GetMeetingRoomTitlePtr();
         return clickWidget(title->signalButton()) ? shownOrNull(title->netInfoDlg()) : nullptr;
     },
     {"the room"}},
    {"microphone picker",
     [](MeetingRoomDialog* room, QWidget*) -> QWidget* { return devicePicker(room, "toolButtonMic"); },
     {"the room"}},
    {"speaker picker",
     [](MeetingRoomDialog* room, QWidget*) -> QWidget* { return devicePicker(room, "toolButtonSpeaker"); },
     {"the room"}},
    {"camera picker",
     [](MeetingRoomDialog* room, QWidget*) -> QWidget* { return devicePicker(room, "toolButtonCamera"); },
     {"the room"}},
    {"share picker",
     [](MeetingRoomDialog* room, QWidget*) -> QWidget* {
         return clickToolbar(room, "toolButtonShareScreen") ? shownOrNull(room->GetSelectShareSourcePtr()) : nullptr;
     },
     {"the room"}},
    {"recipient list",
     [](MeetingRoomDialog* room, QWidget* under) -> QWidget* {
         // The chat's 发送给, docked in the room or popped out.
         ChatWidget* chat = room->GetChatWidgetPtr();
         if (under == room && !chat->isVisible() && !clickToolbar(room, "toolButtonChat"))
             return nullptr;
         ComboBoxForChatUserList* box = chat->picker();
         return clickWidget(box) ? shownOrNull(box->popupWidget()) : nullptr;
     },
     {"the room", "popped-out chat"}},
    {"side panel menu",
     [](MeetingRoomDialog* room, QWidget*) -> QWidget* {
         // 弹出 and 关闭, from the drop button of the docked attendee panel.
         QPushButton* popOut = attendeePanel(room) ? sideMenuButton(room, QStringLiteral("弹出")) : nullptr;
         return popOut ? shownOrNull(popOut->window()) : nullptr;
     },
     {"the room"}},
    {"layout picker",
     [](MeetingRoomDialog* room, QWidget*) -> QWidget* {
         return clickToolbar(room, "toolButtonWindowLayout") ? shownOrNull(room->GetLayoutSelectionPtr()) : nullptr;
     },
     {"the room"}},
    {"invitation",
     [](MeetingRoomDialog* room, QWidget*) -> QWidget* {
         return clickToolbar(room, "toolButtonInvite") ? shownOrNull(room->GetMeetingShareDlgPtr()) : nullptr;
     },
     {"the room"}},
    {"leave prompt",
     [](MeetingRoomDialog* room, QWidget*) -> QWidget* {
         // The host's: end the meeting or leave it.
         return clickToolbar(room, "toolButtonExitMeeting") ? shownOrNull(g_pDlgEndMeeting) : nullptr;
     },
     {"the room", "会议设置", "音频设置", "视频设置", "分组讨论", "签到", "会议分享", "会议质量"}},
    {"toast",
     [](MeetingRoomDialog*, QWidget* under) -> QWidget* {
         // Long enough to be looked at.
         return Toast::showTipMeetingRoom(QStringLiteral("网络连接成功"), under, nullptr, QString(), 120000, false);
     },
     kEveryWindow},
    {"speaker test toast",
     [](MeetingRoomDialog* room, QWidget*) -> QWidget* {
         return clickWidget(room->GetAudioSettingDlgPtr()->speakerTestButton())
             ? toastSaying(QStringLiteral("如果您无法听到声音，请切换扬声器"))
             : nullptr;
     },
     {"音频设置"}},
    {"invitation copied toast",
     [](MeetingRoomDialog* room, QWidget*) -> QWidget* {
         return clickWidget(room->GetMeetingShareDlgPtr()->findChild<QPushButton*>(QStringLiteral("pbCopyMeetingInfo")))
             ? toastSaying(QStringLiteral("会议邀请信息已复制到剪切板，可以直接分享给参会人员"))
             : nullptr;
     },
     {"会议分享"}},
    {"confirmation",
     [](MeetingRoomDialog*, QWidget* under) -> QWidget* {
         // As each dialog asks: the box belongs to it.
         DlgLumoMsgBox::ShowLumoMsgBox(QStringLiteral("提示"), QStringLiteral("您确定吗?"), nullptr, under, true,
                                       QStringLiteral("确定"), QStringLiteral("取消"));
         return nullptr;
     },
     kEveryDialog, true},
    {"end-check-in confirmation",
     [](MeetingRoomDialog*, QWidget*) -> QWidget* {
         clickWidget(MeetingRoomCheckInDialog::s_pInst->endButton());
         return nullptr;
     },
     {"签到"}, true},
    {"drop-down list",
     [](MeetingRoomDialog* room, QWidget* under) -> QWidget* {
         if (under == room->GetAudioSettingDlgPtr())
             return comboList(room->GetAudioSettingDlgPtr()->speakerBox());
         if (under == room->GetBasicSettingDlgPtr())
             return comboList(room->GetBasicSettingDlgPtr()->form().combox_fontSize);
         if (under == VideoSettingPopWindow::s_pInst)
             return comboList(VideoSettingPopWindow::s_pInst->cameraBox());
         return nullptr;
     },
     {"会议设置", "音频设置", "视频设置"}},
    {"quality monitor's attendee picker",
     [](MeetingRoomDialog* room, QWidget*) -> QWidget* {
         DlgQosMonitor* monitor = room->GetQosMonitorPtr();
         return clickWidget(monitor->form().btnArrowDown) ? shownOrNull(monitor->picker()) : nullptr;
     },
     {"会议质量"}},
    {"network check",
     [](MeetingRoomDialog* room, QWidget*) -> QWidget* {
         // 网络检测 in the pop-up of the title bar's signal icon.
         WindowTitleWidget* title = room->GetMeetingRoomTitlePtr();
         if (!clickWidget(title->signalButton()) || !shownOrNull(title->netInfoDlg())
             || !clickWidget(title->netInfoDlg()->netDetectButton()))
             return nullptr;
         DlgNetCheck* check = nullptr;
         const auto shown = [&] { return (check = AppDlgBase::netCheckDialog(true)) && check->isVisible(); };
         return QTest::qWaitFor(shown, kHang) ? check : nullptr;
     },
     {"the room"}},
    {"popped-out attendee list",
     [](MeetingRoomDialog* room, QWidget*) -> QWidget* { return poppedOut(room, "toolButtonAttendee"); },
     {"the room"}},
    {"popped-out chat",
     [](MeetingRoomDialog* room, QWidget*) -> QWidget* { return poppedOut(room, "toolButtonChat"); },
     {"the room"}},
    {"attendee row menu",
     [](MeetingRoomDialog* room, QWidget*) -> QWidget* { return guestIn() ? attendeeRowMenu(room, kGuest) : nullptr; },
     {"the room", "popped-out attendee list"}},
    {"rename dialog", [](MeetingRoomDialog* room, QWidget*) { return renameDialog(room); }, {"the room"}},
    {"empty name toast",
     [](MeetingRoomDialog*, QWidget* under) -> QWidget* {
         // The name replaced by blanks, which the button takes.
         auto* dialog = qobject_cast<MeetingModifyNameDlg*>(under);
         if (!dialog || !shownOrNull(dialog->edit()))
             return nullptr;
         QTest::keyClick(dialog->edit(), Qt::Key_A, Qt::ControlModifier);
         QTest::keyClicks(dialog->edit(), QStringLiteral("  "));
         return clickWidget(dialog->acceptButton()) ? toastSaying(QStringLiteral("昵称不能为空")) : nullptr;
     },
     {"修改名称"}},
    {"mute-all confirmation",
     [](MeetingRoomDialog* room, QWidget*) -> QWidget* {
         AttendeeWidget* panel = attendeePanel(room);
         return panel && clickWidget(panel->muteAllButton()) ? shownOrNull(AllMuteConfirmWidget::instance()) : nullptr;
     },
     {"the room"}},
    {"attendee panel more menu",
     [](MeetingRoomDialog* room, QWidget*) -> QWidget* {
         AttendeeWidget* panel = attendeePanel(room);
         return panel && clickWidget(panel->moreButton()) ? shownOrNull(panel->moreMenu()) : nullptr;
     },
     {"the room"}},
    {"subtitle confirmation",
     [](MeetingRoomDialog* room, QWidget*) -> QWidget* {
         // 开启字幕 asks first; left unanswered, the subtitles stay off.
         return clickMoreRow(room, "toolButton_openV2Subtitle") ? shownLumoBox(QStringLiteral("确定开启字幕？"))
                                                                 : nullptr;
     },
     {"the room"}},
    {"breakout settings",
     [](MeetingRoomDialog* room, QWidget*) -> QWidget* {
         // The gear beside the host's buttons.
         MeetingRoomGroupDiscussionIn* groups = room->GetGroupDiscussionInPtr();
         return clickWidget(groups->installButton()) ? shownOrNull(groups->settingDialog()) : nullptr;
     },
     {"created 分组讨论"}},
    {"member assignment",
     [](MeetingRoomDialog* room, QWidget*) -> QWidget* {
         // 分配 on a group's row.
         return clickTreeButton(room, &DiscussionPersonData::rcAssign)
             ? shownOrNull(room->GetGroupDiscussionInPtr()->tree()->assignDialog())
             : nullptr;
     },
     {"created 分组讨论"}},
    {"move-to list",
     [](MeetingRoomDialog* room, QWidget*) -> QWidget* {
         // 移动至 on a member's row, his group unfolded first by a click on
         // its row as the user unfolds it.
         GroupDiscussionPersonInfo* tree = room->GetGroupDiscussionInPtr()->tree();
         const std::optional<DiscussionPersonData> group = treeRow(room, [tree](const DiscussionPersonData& r) {
             return r.bGroup && !tree->membersOf(r.qstrGroupId).isEmpty();
         });
         if (!group)
             return nullptr;
         if (group->bFold)
             QTest::mouseClick(tree, Qt::LeftButton, Qt::NoModifier, group->rcItem.topLeft() + QPoint(18, 18));
         return clickTreeButton(room, &DiscussionPersonData::rcMoveTo) ? shownOrNull(tree->moveToPopup()) : nullptr;
     },
     {"created 分组讨论"}},
    {"group rename dialog",
     [](MeetingRoomDialog* room, QWidget*) -> QWidget* {
         // 改名 on a group's row, shown while the pointer is on it.
         GroupDiscussionPersonInfo* tree = room->GetGroupDiscussionInPtr()->tree();
         if (!clickTreeButton(room, &DiscussionPersonData::rcRename, true))
             return nullptr;
         MeetingModifyNameDlg* shown = nullptr;
         const auto found = [&] {
             for (MeetingModifyNameDlg* d : tree->findChildren<MeetingModifyNameDlg*>())
                 if (d->isVisible())
                     shown = d;
             return shown != nullptr;
         };
         return QTest::qWaitFor(found, kHang) ? shown : nullptr;
     },
     {"created 分组讨论"}},
    {"delete-group confirmation",
     [](MeetingRoomDialog* room, QWidget*) -> QWidget* {
         // 删除 on a group's row, shown while the pointer is on it.
         clickTreeButton(room, &DiscussionPersonData::rcDelete, true);
         return nullptr;
     },
     {"created 分组讨论"}, true},
    {"join-group confirmation",
     [](MeetingRoomDialog* room, QWidget*) -> QWidget* {
         // The host's 加入 on a running group's row.
         const std::optional<DiscussionPersonData> row = treeRow(room, [](const DiscussionPersonData& r) {
             return r.bGroup && !r.rcJoin.isEmpty() && !r.bJoined && !r.bHelp;
         });
         if (row)
             QTest::mouseClick(room->GetGroupDiscussionInPtr()->tree(), Qt::LeftButton, Qt::NoModifier,
                               row->rcJoin.center());
         return nullptr;
     },
     {"running 分组讨论"}, true},
    {"empty broadcast toast",
     [](MeetingRoomDialog* room, QWidget*) -> QWidget* {
         // 发送全体消息, then 发送 with nothing typed; the box closed by its
         // 取消 as the user leaves it.
         MeetingRoomGroupDiscussionIn* groups = room->GetGroupDiscussionInPtr();
         DlgDisGrpChat* box = groups->allGroupsMessage();
         if (!clickWidget(groups->button(QStringLiteral("btnSendAllMsg"))) || !shownOrNull(box))
             return nullptr;
         box->textEdit()->clear();
         QWidget* toast = clickWidget(box->sendButton()) ? toastSaying(QStringLiteral("发送消息不能为空")) : nullptr;
         clickWidget(box->cancelButton());
         return toast;
     },
     {"running 分组讨论"}},
    {"help request prompt",
     [](MeetingRoomDialog*, QWidget*) -> QWidget* {
         // A member in his group asks the host for help.
         const std::vector<std::string> inside = ZelSim::breakout().inside;
         const bool in = std::find(inside.begin(), inside.end(), kGuest) != inside.end();
         if ((!in && (!ZelSim::breakoutMemberEnters(kGuest) || !ZelSim::settle()))
             || !ZelSim::breakoutMemberAsksHelp(kGuest) || !ZelSim::settle())
             return nullptr;
         return shownLumoBox(QStringLiteral("请求帮助，接受请求吗？"));
     },
     {"running 分组讨论"}},
    {"summary save dialog",
     [](MeetingRoomDialog* room, QWidget*) -> QWidget* {
         // Subtitles and the AI summary on as the host turns them on, a
         // summary in: 保存 in the side window asks where, in Qt's own
         // dialog. Both off again after, as the host turns them off.
         if (!clickMoreRow(room, "toolButton_openV2Subtitle") || !agreeTo(QStringLiteral("确定开启字幕？"))
             || !clickMoreRow(room, "toolButton_aiSummary")
             || !agreeTo(QStringLiteral("确定使用AI将会议内容进行总结？")))
             return nullptr;
         ZelSim::summaryWhole("本次会议确定了下季度的排期。");
         MeetingRoomSideWnd* side = room->GetSideWndPtr();
         if (ZelSim::settle() && side)
             clickWidget(side->saveButton());
         if (CGlobalSubtitleData::bOpenAISummary)
             clickMoreRow(room, "toolButton_aiSummary");
         if (CGlobalSubtitleData::bOpenV2Subtitle)
             clickMoreRow(room, "toolButton_openV2Subtitle");
         ZelSim::settle();
         // The side window goes with them; the rows after have the room as before.
         if (side && !QTest::qWaitFor([side] { return !side->isVisible(); }, kHang))
             QTest::qFail("the side window stayed with subtitles and the summary off", __FILE__, __LINE__);
         return nullptr;
     },
     {"the room"}, true},
    // Last: the groups run on once it is cancelled, and 分组讨论 opens them
    // from then on.
    {"end-breakout confirmation",
     [](MeetingRoomDialog* room, QWidget*) -> QWidget* {
         clickWidget(room->GetGroupDiscussionInPtr()->button(QStringLiteral("btnEndDiscuss")));
         return nullptr;
     },
     {"running 分组讨论"}, true},
};

// ---- a plain member's breakout windows ----------------------------------
// The user is a plain member of 100000001, whose owner, a remote host, runs
// the groups through the stand-in. The user goes to the first of two groups
// ("default", the unassigned, comes before them).

const std::string& selfId()
{
    static std::string none;
    const CVideoCtrl* self = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    return self ? self->GetUserID() : none;
}

// The host starts the groups with the user in the first: moved there at
// once (autoJoin) or invited.
bool hostStartsGroups(bool autoJoin, int freeReturn = 0, int countdown = 0)
{
    ZelSim::BreakoutRun run;
    run.assign = {{selfId(), 1}};
    run.autoJoin = autoJoin ? 1 : 0;
    run.freeReturn = freeReturn;
    run.countdown = countdown;
    return ZelSim::runBreakoutByHost(run) && ZelSim::settle();
}

// The user moved into his group by the host's start, the room back in the
// group's meeting with its toolbar.
bool inHisGroup(MeetingRoomDialog* room, int freeReturn = 0, int countdown = 0)
{
    if (!hostStartsGroups(true, freeReturn, countdown))
        return false;
    const ZelSim::Breakout groups = ZelSim::breakout();
    if (groups.groups.size() < 2)
        return false;
    const QString group = QString::fromStdString(groups.groups.at(1).id);
    MeetingRoomGroupDiscussionIn* panel = room->GetGroupDiscussionInPtr();
    const auto moved = [&] {
        GroupDiscussLoading* loading = room->GetGroupLoadingPtr();
        return panel && panel->IsJoinedGroup(group) && CZelSignalHelper::GetInstance()->IsInGroupDiscussion()
            && !(loading && loading->isVisible()) && room->GetToolbarWidget()->parentWidget() == room;
    };
    return QTest::qWaitFor(moved, kHang) && ZelSim::settle();
}

// The shown prompt box (the program's other one) whose message holds text;
// null when it does not show.
QWidget* messageBoxSaying(const QString& text)
{
    const auto shown = [&text] {
        QDlgMessageBox* box = QDlgMessageBox::s_pInst;
        if (!box || !box->isVisible())
            return false;
        for (QLabel* label : box->findChildren<QLabel*>())
            if (label->text().contains(text))
                return true;
        return false;
    };
    return QTest::qWaitFor(shown, kHang) ? QDlgMessageBox::s_pInst : nullptr;
}

// The move into the group held while the row looks at it: the media room
// does not report its exit, and nothing but the room's close ends the move.
std::unique_ptr<LeaveHeldOpen> g_heldMove;

// A window a plain member meets in a breakout discussion, as he meets it
// while under is in front, and the windows it can open over.
struct MemberPopUp {
    const char* name;
    QWidget* (*open)(MeetingRoomDialog* room);
    std::vector<const char*> over;
};

const MemberPopUp kMemberPopUps[] = {
    {"group invitation",
     [](MeetingRoomDialog*) -> QWidget* {
         return hostStartsGroups(false) ? shownLumoBox(QStringLiteral("主持人邀请您加入“讨论组1”")) : nullptr;
     },
     {"the room", "会议设置", "音频设置", "视频设置"}},
    {"moved-to-group toast",
     [](MeetingRoomDialog* room) -> QWidget* {
         return inHisGroup(room) ? toastSaying(QStringLiteral("主持人邀请您加入讨论组1")) : nullptr;
     },
     {"the room", "会议设置", "音频设置", "视频设置"}},
    {"joining overlay",
     [](MeetingRoomDialog* room) -> QWidget* {
         // Shown until the move ends, which the row holds; its own end of
         // showing, 10 s on, put off as well for a loaded machine.
         g_heldMove = std::make_unique<LeaveHeldOpen>();
         ZelSim::setSilent(QStringLiteral("CZelRTCHelper::ExitMeeting"));
         GroupDiscussLoading* loading = room->GetGroupLoadingPtr();
         loading->setAutoHideMs(3600 * 1000);
         return hostStartsGroups(true) && QTest::qWaitFor([loading] {
             return loading->isVisible() && loading->loadingText() == QStringLiteral("正在加入讨论组");
         }, kHang)
             ? loading
             : nullptr;
     },
     {"the room"}},
    {"rejoin offer",
     [](MeetingRoomDialog*) -> QWidget* {
         // The group's meeting refuses the user.
         ZelSim::setResult(QStringLiteral("CZelSignalHelper::JoinDiscussGroup"), 30001);
         return hostStartsGroups(true) ? shownLumoBox(QStringLiteral("加入“讨论组1”失败，请重新加入")) : nullptr;
     },
     {"the room", "音频设置"}},
    {"back-to-main toast",
     [](MeetingRoomDialog* room) -> QWidget* {
         // The host takes the user out of his group.
         if (!inHisGroup(room))
             return nullptr;
         QJsonObject place{{QStringLiteral("gr_id"), QStringLiteral("default")},
                           {QStringLiteral("uuid"),
                            QString::fromStdString(CZelAccountHelper::GetInstance()->GetMeetingUserId())},
                           {QStringLiteral("u_n"), QStringLiteral("enc:小明")},
                           {QStringLiteral("u_s"), 0}};
         return ZelSim::postBreakout(2222, QJsonDocument(place).toJson(QJsonDocument::Compact).toStdString())
                 && ZelSim::settle()
             ? toastSaying(QStringLiteral("主持人邀请您返回主会场"))
             : nullptr;
     },
     {"the room"}},
    {"discussion ended tip",
     [](MeetingRoomDialog* room) -> QWidget* {
         return inHisGroup(room) && ZelSim::endBreakoutByHost() && ZelSim::settle()
             ? shownLumoBox(QStringLiteral("分组讨论已结束"))
             : nullptr;
     },
     {"the room"}},
    {"end countdown notice",
     [](MeetingRoomDialog* room) -> QWidget* {
         // The groups close two minutes after the host's end, long after
         // the row: the meeting goes with the row, unsettled.
         if (!inHisGroup(room, 0, 120) || !ZelSim::endBreakoutByHost())
             return nullptr;
         QWidget* notice = room->GetGroupDiscussionInPtr()->cutDownNotice();
         return shownOrNull(notice);
     },
     {"the room"}},
    {"free-return leave prompt",
     [](MeetingRoomDialog* room) -> QWidget* {
         // In a group the user may leave for the main meeting.
         return inHisGroup(room, 1) && clickToolbar(room, "toolButtonExitMeeting") ? shownOrNull(g_pDlgEndMeeting)
                                                                                     : nullptr;
     },
     {"the room"}},
    {"member leave prompt",
     [](MeetingRoomDialog* room) -> QWidget* {
         return clickToolbar(room, "toolButtonExitMeeting") ? messageBoxSaying(QStringLiteral("确认离开此次会议？"))
                                                            : nullptr;
     },
     {"the room", "会议设置", "音频设置", "视频设置", "会议质量"}},
};

// Who has the focus instead of w: Qt's view and the window manager's; how
// it came there is written to the log.
QString whoHasTheFocus(QWidget* w)
{
    FocusJournal::instance().print();
    const auto describe = [](const QObject* o) {
        return o ? QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(o->metaObject()->className()),
                                                   o->property("windowTitle").toString())
                 : QStringLiteral("none");
    };
    X11Test::Probe probe;
    const QVector<uint32_t> active = probe.values(probe.root(), "_NET_ACTIVE_WINDOW");
    QString managerActive = QStringLiteral("none");
    if (!active.isEmpty() && active.first()) {
        managerActive = QString::number(active.first(), 16);
        for (QWidget* o : QApplication::topLevelWidgets())
            if (o->internalWinId() && idOf(o) == active.first())
                managerActive += QLatin1Char(' ') + describe(o);
    }
    QStringList states = probe.states(idOf(w));
    return QStringLiteral("Qt's active window %1, focus window %2, modal %3; the window manager's active %4; "
                          "it is %5 [%6]")
        .arg(describe(QApplication::activeWindow()), describe(QGuiApplication::focusWindow()),
             describe(QApplication::activeModalWidget()), managerActive, QString::number(idOf(w), 16),
             states.join(QLatin1Char(' ')));
}

// Whether the window manager has w active, once it has handled all it was
// sent so far.
bool activeForTheWindowManager(QWidget* w)
{
    X11Test::Probe probe;
    if (!w || !probe.windowManagerCaughtUp(kHang))
        return false;
    const QVector<uint32_t> active = probe.values(probe.root(), "_NET_ACTIVE_WINDOW");
    return !active.isEmpty() && w->isVisible() && active.first() == idOf(w);
}

// The share toolbar as the user has it while sharing the first screen: the
// share started from the room's toolbar when none runs, the bar brought by a
// click on the share tip, held by the pointer resting on it and active.
// Null, with the step that failed in why, when it did not come so.
DlgShareToolBar* heldShareBar(MeetingRoomDialog* room, QString* why = nullptr)
{
    const auto failed = [why](const char* step) -> DlgShareToolBar* {
        if (why)
            *why = QString::fromUtf8(step);
        return nullptr;
    };
    DlgShareTipBar* tip = DlgShareTipBar::GetInstance(nullptr);
    if (!tip->isVisible()) {
        room->activateWindow();
        DlgSelectShareSource* picker = room->GetSelectShareSourcePtr();
        if (!QTest::qWaitForWindowActive(room, kHang) || !clickToolbar(room, "toolButtonShareScreen")
            || !shownOrNull(picker) || !clickWidget(picker->okButton()) || !ZelSim::settle() || !shownOrNull(tip))
            return failed("the share did not start");
    }
    DlgShareToolBar* bar = DlgShareToolBar::GetInstance(nullptr);
    const auto held = [&] {
        const QPoint rest = bar->mapToGlobal(bar->buttonRect(DlgShareToolBar::BtnEndShare).center());
        if (bar->isVisible() && QCursor::pos() == rest)
            return true;
        if (bar->isVisible()) {
            QCursor::setPos(rest);
        } else if (tip->isVisible()) {
            QCursor::setPos(tip->mapToGlobal(QPoint(10, 10)));
            QTest::mouseClick(tip, Qt::LeftButton, {}, QPoint(10, 10));
        }
        return false;
    };
    if (!QTest::qWaitFor(held, kHang))
        return failed("the bar did not stay under the pointer");
    // The user's click on the bar gives it the focus first.
    bar->activateWindow();
    if (QTest::qWaitForWindowActive(bar, kHang))
        return bar;
    if (why)
        *why = QStringLiteral("the bar did not get the focus; ") + whoHasTheFocus(bar);
    return nullptr;
}

// The side panel once it is a window of its own, as it opens while the
// user shares.
QWidget* poppedOutPanel(MeetingRoomDialog* room)
{
    QWidget* panel = room->form()->WidgetAttendeeAndChat;
    return QTest::qWaitFor([panel] { return panel->isWindow() && panel->isVisible(); }, kHang) ? panel : nullptr;
}

void clickBar(DlgShareToolBar* bar, DlgShareToolBar::Button button)
{
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->buttonRect(button).center());
}

// The bar's 结束共享 pressed: its question, once it shows; null when none did.
DlgLumoMsgBox* endShareQuestion(DlgShareToolBar* bar)
{
    clickBar(bar, DlgShareToolBar::BtnEndShare);
    return shownLumoBox(QStringLiteral("确认结束共享"));
}

// The colour of what the user shares.
const QColor kShared(0x20, 0xA0, 0x60);

// What the user shares: one colour over area, under every window of ours;
// null when it never showed.
std::unique_ptr<QWidget> sharedScreenOver(const QRect& area)
{
    auto shared = std::make_unique<QWidget>(nullptr, Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
    QPalette palette = shared->palette();
    palette.setColor(QPalette::Window, kShared);
    shared->setPalette(palette);
    shared->setAutoFillBackground(true);
    shared->setGeometry(area);
    shared->show();
    if (!QTest::qWaitForWindowExposed(shared.get(), kHang))
        return nullptr;
    shared->lower();
    return shared;
}

// A row of the share toolbar's more menu, reached as the user reaches it.
bool clickShareMoreRow(DlgShareToolBar* bar, DlgShareToolMoreMenu::Row row)
{
    DlgShareToolMoreMenu* menu = DlgShareToolMoreMenu::GetInstance();
    if (!menu->isVisible())
        clickBar(bar, DlgShareToolBar::BtnMore);
    // Its rows get their places when painted.
    if (!shownOrNull(menu) || !QTest::qWaitFor([&] { return menu->rowRect(row).isValid(); }, kHang))
        return false;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->rowRect(row).center());
    return true;
}

// A secondary window the user opens from the share toolbar while sharing,
// the bar's button that closes it again (none: it closes otherwise), and
// the window of kUnders it is when the user had it open over the room
// before the share (its native window made then).
struct SharePopUp {
    const char* name;
    QWidget* (*open)(MeetingRoomDialog* room, DlgShareToolBar* bar);
    DlgShareToolBar::Button toggle = DlgShareToolBar::BtnNone;
    const char* openedBefore = nullptr;
};

const SharePopUp kSharePopUps[] = {
    {"microphone picker",
     [](MeetingRoomDialog* room, DlgShareToolBar* bar) {
         clickBar(bar, DlgShareToolBar::BtnMicArrow);
         return shownOrNull(room->GetPopMenuMicPtr());
     },
     DlgShareToolBar::BtnMicArrow},
    {"speaker picker",
     [](MeetingRoomDialog* room, DlgShareToolBar* bar) {
         clickBar(bar, DlgShareToolBar::BtnSpeakerArrow);
         return shownOrNull(room->GetPopMenuSpeakPtr());
     },
     DlgShareToolBar::BtnSpeakerArrow},
    {"camera picker",
     [](MeetingRoomDialog* room, DlgShareToolBar* bar) {
         clickBar(bar, DlgShareToolBar::BtnCameraArrow);
         return shownOrNull(room->GetPopMenuCameraPtr());
     },
     DlgShareToolBar::BtnCameraArrow},
    {"more menu",
     [](MeetingRoomDialog*, DlgShareToolBar* bar) {
         clickBar(bar, DlgShareToolBar::BtnMore);
         return shownOrNull(DlgShareToolMoreMenu::GetInstance());
     },
     DlgShareToolBar::BtnMore},
    {"annotation menu",
     [](MeetingRoomDialog*, DlgShareToolBar* bar) -> QWidget* {
         clickBar(bar, DlgShareToolBar::BtnAnnotateArrow);
         return shownOrNull(bar->annotateMenu());
     },
     DlgShareToolBar::BtnAnnotateArrow},
    {"share options menu",
     [](MeetingRoomDialog*, DlgShareToolBar* bar) -> QWidget* {
         clickBar(bar, DlgShareToolBar::BtnShareOptions);
         return shownOrNull(bar->shareOptionsMenu());
     },
     DlgShareToolBar::BtnShareOptions},
    {"end-share question",
     [](MeetingRoomDialog*, DlgShareToolBar* bar) -> QWidget* { return endShareQuestion(bar); }},
    {"attendee list",
     [](MeetingRoomDialog* room, DlgShareToolBar* bar) -> QWidget* {
         // Clicked through the X server: IceWM weighs the time of the click
         // that opened a window when it maps it.
         X11Test::Probe probe;
         if (!probe.click(bar->mapToGlobal(bar->buttonRect(DlgShareToolBar::BtnAttendee).center())))
             return nullptr;
         return poppedOutPanel(room);
     }},
    {"chat",
     [](MeetingRoomDialog* room, DlgShareToolBar* bar) -> QWidget* {
         return clickShareMoreRow(bar, DlgShareToolMoreMenu::RowChat) ? poppedOutPanel(room) : nullptr;
     }},
    {"invitation",
     [](MeetingRoomDialog* room, DlgShareToolBar* bar) -> QWidget* {
         return clickShareMoreRow(bar, DlgShareToolMoreMenu::RowInvite) ? shownOrNull(room->GetMeetingShareDlgPtr())
                                                                        : nullptr;
     },
     DlgShareToolBar::BtnNone,
     "会议分享"},
    {"会议设置",
     [](MeetingRoomDialog* room, DlgShareToolBar* bar) -> QWidget* {
         return clickShareMoreRow(bar, DlgShareToolMoreMenu::RowMeetingSet)
             ? shownOrNull(room->GetBasicSettingDlgPtr())
             : nullptr;
     },
     DlgShareToolBar::BtnNone,
     "会议设置"},
    {"音频设置",
     [](MeetingRoomDialog* room, DlgShareToolBar* bar) -> QWidget* {
         return clickShareMoreRow(bar, DlgShareToolMoreMenu::RowAudioSet)
             ? shownOrNull(room->GetAudioSettingDlgPtr())
             : nullptr;
     },
     DlgShareToolBar::BtnNone,
     "音频设置"},
    {"leave prompt",
     [](MeetingRoomDialog*, DlgShareToolBar* bar) -> QWidget* {
         return clickShareMoreRow(bar, DlgShareToolMoreMenu::RowEndMeeting) ? shownOrNull(g_pDlgEndMeeting) : nullptr;
     }},
    {"toast",
     [](MeetingRoomDialog*, DlgShareToolBar*) -> QWidget* {
         // As the room's toasts show while it is minimised: on no window.
         return Toast::showTipMeetingRoom(QStringLiteral("网络连接成功"), nullptr, nullptr, QString(), 120000, false);
     }},
};

// The main window's page of settings item navId, reached as the user
// reaches it; null when it did not show.
QWidget* settingsPage(MainUiDlg* main, int navId)
{
    MainUISettingWgt* settings = main->GetSettingWgtPtr();
    if (!clickWidget(main->GetNavWgtPtr()->settingButton()) || !clickWidget(settings->navButton(navId)))
        return nullptr;
    return QTest::qWaitFor([&] { return settings->currentNavId() == unsigned(navId); }, kHang)
        ? shownOrNull(settings->currentPage())
        : nullptr;
}

// Item of the home page's left column (1 join, 2 start, 3 schedule) chosen
// as the user chooses it; false when the column did not show.
bool chooseHomeItem(MainUiDlg* main, uint item)
{
    MainUiMeetingWgt* home = main->getMainUiMeetingWgtPtr();
    if (!clickWidget(main->GetNavWgtPtr()->meetingButton()) || !shownOrNull(home->itemButton(item)))
        return false;
    QTest::mousePress(home->itemButton(item), Qt::LeftButton);
    QTest::mouseRelease(home->itemButton(item), Qt::LeftButton);
    return true;
}

// The home page's join panel, chosen in the left column as the user does,
// once usable: the page stays locked a few seconds after a join.
MainUIMeetingJoinWgt* joinPanel(MainUiDlg* main)
{
    if (!chooseHomeItem(main, 1))
        return nullptr;
    MainUIMeetingJoinWgt* panel = main->getMainUiMeetingWgtPtr()->getMainUIMeetingJoinWgtPtr();
    return shownOrNull(panel) && QTest::qWaitFor([panel] { return panel->numberBox()->isEnabled(); }, kHang)
        ? panel
        : nullptr;
}

// The numbers joined before, listed under the join panel's number box.
QWidget* joinHistory(MainUiDlg* main)
{
    MainUIMeetingJoinWgt* panel = joinPanel(main);
    return panel ? comboList(panel->numberBox()) : nullptr;
}

// The lists of the user's meetings, on the past or the planned tab, as the
// user reaches them: a detail page left open goes back by its back arrow.
MainUiMeetingMyMeetingFrm* meetingLists(MainUiDlg* main, bool history)
{
    MainUiMeetingWgt* home = main->getMainUiMeetingWgtPtr();
    if (!clickWidget(main->GetNavWgtPtr()->meetingButton()) || !shownOrNull(home->itemButton(0)))
        return nullptr;
    MainUiMyMeetingManagerFrm* manager = home->getMeetingManagerFrm();
    for (QWidget* page : {static_cast<QWidget*>(manager->findChild<MainUi_Meeting_ScheduleMeetingWgt*>()),
                          static_cast<QWidget*>(manager->findChild<MainUiMeetingHistoryDetailWgt*>())})
        if (page && page->isVisible())
            clickWidget(page->findChild<QPushButton*>(QStringLiteral("pbBack")));
    if (!home->itemButton(0)->isSelected()) {
        QTest::mousePress(home->itemButton(0), Qt::LeftButton);
        QTest::mouseRelease(home->itemButton(0), Qt::LeftButton);
    }
    MainUiMeetingMyMeetingFrm* lists = manager->listsFrm();
    if (!shownOrNull(lists) || !clickWidget(history ? lists->historyButton() : lists->plannedButton()))
        return nullptr;
    return lists;
}

// The detail page of the user's own planned meeting (the first listed), as
// a click on its row opens it.
QWidget* plannedDetail(MainUiDlg* main)
{
    MainUiMeetingMyMeetingFrm* lists = meetingLists(main, false);
    if (!lists || !QTest::qWaitFor([lists] { return !lists->plannedItems().isEmpty(); }, kHang))
        return nullptr;
    MainUiMeetingPlannedWgt* row = lists->plannedItems().constFirst();
    if (!clickWidget(row))
        return nullptr;
    return shownOrNull(main->getMainUiMeetingWgtPtr()->getMeetingManagerFrm()->scheduleDetail());
}

// Pressed on the planned meeting's detail page: its button of that name.
QWidget* onPlannedDetail(MainUiDlg* main, const char* button)
{
    QWidget* detail = plannedDetail(main);
    if (detail)
        clickWidget(detail->findChild<QPushButton*>(QLatin1String(button)));
    return nullptr;
}

// Pressed on the profile card: its button of that name.
QWidget* onProfileCard(MainUiDlg* main, const char* button)
{
    if (clickWidget(main->GetNavWgtPtr()->profileButton()) && shownOrNull(main->GetUserProfileWidgetPtr()))
        clickWidget(main->GetUserProfileWidgetPtr()->findChild<QPushButton*>(QLatin1String(button)));
    return nullptr;
}

// The profile card's 修改名字, pressed.
QWidget* nameDialog(MainUiDlg* main) { return onProfileCard(main, "nicknameButton"); }

// The detail page of the user's first listed past meeting whose title
// picks it, as a click on its row opens it.
MainUiMeetingHistoryDetailWgt* pastMeetingDetail(MainUiDlg* main, bool (*picks)(const QString& title))
{
    MainUiMeetingMyMeetingFrm* lists = meetingLists(main, true);
    MainUiMeetingHistoryWgt* row = nullptr;
    const auto listed = [&] {
        QWidget* container = lists->historyContainer();
        if (!container)
            return false;
        for (MainUiMeetingHistoryWgt* r : container->findChildren<MainUiMeetingHistoryWgt*>())
            if (!row && r->isVisible() && picks(r->title()))
                row = r;
        return row != nullptr;
    };
    if (!lists || !QTest::qWaitFor(listed, kHang) || !clickWidget(row))
        return nullptr;
    return static_cast<MainUiMeetingHistoryDetailWgt*>(
        shownOrNull(main->getMainUiMeetingWgtPtr()->getMeetingManagerFrm()->historyDetail()));
}

// open run while the user answers each question it asks by answer.
void answering(void (*answer)(QDialog* box), const std::function<void()>& open)
{
    ModalRunner::setAnswerer([answer](QDialog* box) {
        QTimer::singleShot(0, box, [box, answer] { answer(box); });
        return box->exec();
    });
    open();
    ModalRunner::clearAnswerer();
}

// The scheduling form, chosen in the home page's left column.
MainUiMeetingAppointMeeting* schedulingForm(MainUiDlg* main)
{
    if (!chooseHomeItem(main, 3))
        return nullptr;
    MainUiMeetingAppointMeeting* form = main->getMainUiMeetingWgtPtr()->getAppointMeeting();
    return shownOrNull(form) ? form : nullptr;
}

// The meeting of number joined from the join panel as the user joins it:
// the stand-in answers a moment later, and what it answers comes then.
QWidget* joinByNumber(MainUiDlg* main, const QString& number)
{
    MainUIMeetingJoinWgt* panel = joinPanel(main);
    if (!panel)
        return nullptr;
    panel->numberBox()->lineEdit()->clear();
    QTest::keyClicks(panel->numberBox()->lineEdit(), number);
    const auto ready = [panel, number] {
        return panel->numberBox()->currentText() == number && panel->joinButton()->isEnabled();
    };
    if (QTest::qWaitFor(ready, kHang) && clickWidget(panel->joinButton()))
        ZelSim::settle();
    return nullptr;
}

// The password a room asks for, as a user joining it by its number meets it.
QWidget* joinPasswordDialog(MainUiDlg* main) { return joinByNumber(main, QStringLiteral("987654321")); }

// 发起会议 on the start page pressed as the user presses it, the service's
// answer in. Pressed while a meeting is still being left, the start goes
// out once it is over.
bool pressStart(MainUiDlg* main)
{
    if (!chooseHomeItem(main, 2))
        return false;
    MainUIMeetingStartWgt* page = main->getMainUiMeetingWgtPtr()->getMainUIMeetingStartWgtPtr();
    QPushButton* start = page->startButton();
    return shownOrNull(start) && QTest::qWaitFor([start] { return start->isEnabled(); }, kHang) && clickWidget(start)
        && QTest::qWaitFor([page] { return !page->IsStartPending(); }, kHang) && ZelSim::settle();
}

// The user's own meeting started from the start page and left by the
// host's leave prompt's button of that text (离开会议, or 结束会议 for all);
// false when it did not start or the main window did not come back.
bool startAndLeave(MainUiDlg* main, const QString& button)
{
    if (!pressStart(main))
        return false;
    const QPointer<MeetingRoomDialog> room = MeetingController::Instance()->GetMeetingRoomDialogPtr();
    if (!room)
        return false;
    // The room docks its toolbar a moment after the join.
    if (!QTest::qWaitFor([room] { return room && room->GetToolbarWidget()->parentWidget() == room; }, kHang)
        || !clickToolbar(room, "toolButtonExitMeeting") || !shownOrNull(g_pDlgEndMeeting))
        return false;
    QAbstractButton* leave = nullptr;
    for (QAbstractButton* b : g_pDlgEndMeeting->findChildren<QAbstractButton*>())
        if (b->text() == button && b->isVisible())
            leave = b;
    return clickWidget(leave) && ZelSim::settle()
        && QTest::qWaitFor([room] { return !room || !room->isVisible(); }, kHang) && shownOrNull(main);
}

// 发起会议 pressed while the user's own meeting runs. The first time none
// runs: the press starts it, and the user leaves it without ending it.
QWidget* startWhileOwnRuns(MainUiDlg* main)
{
    if (!startAndLeave(main, QStringLiteral("离开会议")))
        return nullptr;
    main->activateWindow();
    if (QTest::qWaitForWindowActive(main, kHang))
        pressStart(main);
    return nullptr;
}

// The user's own past meeting whose minutes are ready, listed last: the
// rows deleting past meetings take those listed first.
const char kMinutesReady[] = "季度复盘";

// The demo service with that meeting among the past ones.
QByteArray demoWithMinutes()
{
    QJsonObject doc = QJsonDocument::fromJson(ZelSim::demoScenario()).object();
    QJsonArray history = doc.value(QStringLiteral("history")).toArray();
    history.append(QJsonObject{{QStringLiteral("id"), 7000},
                               {QStringLiteral("number"), QStringLiteral("246813579")},
                               {QStringLiteral("title"), QString::fromUtf8(kMinutesReady)},
                               {QStringLiteral("starter"), QStringLiteral("90001")},
                               {QStringLiteral("starterName"), QStringLiteral("演示用户")},
                               {QStringLiteral("startMinutesAgo"), 9000},
                               {QStringLiteral("minutes"), 40},
                               {QStringLiteral("link"), QStringLiteral("https://meeting.example.com/notes/7000/复盘纪要.xlsx")},
                               {QStringLiteral("attendees"), QJsonArray{QStringLiteral("演示用户"), QStringLiteral("王主持")}}});
    doc.insert(QStringLiteral("history"), history);
    return QJsonDocument(doc).toJson(QJsonDocument::Compact);
}

// 提交 on the settings' 问题反馈 page with text typed into its box (none:
// nothing chosen or typed); the toast saying toast, once it shows.
QWidget* reportFromSettings(MainUiDlg* main, const QString& text, const QString& toast)
{
    auto* page = qobject_cast<MainUISettingFeedbackWgt*>(settingsPage(main, MainUISettingWgt::NavFeedback));
    if (!page || !clickWidget(page->textEdit()))
        return nullptr;
    QTest::keyClick(page->textEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(page->textEdit(), Qt::Key_Backspace);
    QTest::keyClicks(page->textEdit(), text);
    return clickWidget(page->commitButton()) ? toastSaying(toast) : nullptr;
}

// 通用's 每次会议结束后询问使用体验 switched to on, as the user switches it.
bool askExperience(MainUiDlg* main, bool on)
{
    auto* general = qobject_cast<MainUISettingGeneralFrm*>(settingsPage(main, MainUISettingWgt::NavGeneral));
    QCheckBox* box = general ? general->experienceSwitch() : nullptr;
    if (!shownOrNull(box))
        return false;
    if (box->isChecked() != on)
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
    return box->isChecked() == on;
}

// The question after a meeting: the user asks for it in 通用, then starts
// a meeting and ends it for all (one that runs on from an earlier row the
// user goes back into first); once it came, the user switches it off again
// (the other rows' meetings end without it).
QWidget* experienceQuestion(MainUiDlg* main)
{
    bool ended = false;
    if (askExperience(main, true))
        answering(
            [](QDialog* box) {
                if (!clickWidget(box->findChild<QAbstractButton*>(QStringLiteral("toolButtonReturn"))))
                    box->reject();
            },
            [main, &ended] { ended = startAndLeave(main, QStringLiteral("结束会议")); });
    if (!ended)
        return nullptr;
    MainUIMeetingExperience* question = nullptr;
    const auto shown = [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* q = qobject_cast<MainUIMeetingExperience*>(w); q && q->isVisible())
                question = q;
        return question != nullptr;
    };
    return QTest::qWaitFor(shown, kHang) && askExperience(main, false) ? question : nullptr;
}

// The form after the question's 有待改进.
QWidget* experienceForm(MainUiDlg* main)
{
    auto* question = qobject_cast<MainUIMeetingExperience*>(experienceQuestion(main));
    if (!question || !clickWidget(question->badButton()))
        return nullptr;
    MainUIExperienceInfo* form = nullptr;
    const auto shown = [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<MainUIExperienceInfo*>(w); f && f->isVisible())
                form = f;
        return form != nullptr;
    };
    return QTest::qWaitFor(shown, kHang) ? form : nullptr;
}

constexpr char kDownload[] = "CZelAccountHelper::DownloadUpgradeFileV2";

// 升级 on the About page of a new version (known since the log-in),
// pressed while the service offers version 9.1.0. The package download
// that may follow ends (or never does, silent) with error (0 none). The
// questions it brings are answered in the row; the press is over once the
// service's answer was handled, questions and all.
QWidget* checkForUpdates(MainUiDlg* main, bool downloadSilent = false, int downloadError = 0)
{
    ZelSim::setUpgradeOffer("9.1.0", "1. 更快\n2. 更稳", 1);
    ZelSim::setSilent(QLatin1String(kDownload), downloadSilent);
    ZelSim::setResult(QLatin1String(kDownload), downloadError);
    QWidget* about = settingsPage(main, MainUISettingWgt::NavAbout);
    if (about && clickWidget(about->findChild<QPushButton*>(QStringLiteral("pbUpgrade"))) && ZelSim::settle()
        && !QTest::qWaitFor([] { return !NorvaneAppManager::s_bClickCheckUpdate; }, kHang))
        QTest::qFail("the service's answer to 升级 was never handled", __FILE__, __LINE__);
    return nullptr;
}

// The questions on the way to the one a row looks at (the class named
// lookedAt), answered as the user answers them: the offer's 升级版本, the
// wizard's 立即安装; the download ends by itself. False for the one looked at.
bool answeredOnTheWay(QDialog* box, const char* lookedAt)
{
    if (box->inherits(lookedAt))
        return false;
    const char* button = qobject_cast<mainui_NonForcedUpgradeDlg*>(box) ? "upgradeButton"
        : qobject_cast<MainUISettingUpgradeWizardDlg*>(box)              ? "pbInstall"
                                                                         : nullptr;
    if (qobject_cast<MainUIUpgradeDownloadingDlg*>(box))
        return true;
    // Another question: left, and the row finds its own never came.
    if (!button || !clickWidget(box->findChild<QPushButton*>(QLatin1String(button))))
        box->reject();
    return true;
}

// A secondary window of the main window (after the log-in, no meeting),
// opened as the user opens it. A question (asks) is looked at while it
// waits for its answer; with inside, the window looked at is the one inside
// opens over that question, or over the window open opened.
struct MainPopUp {
    const char* name;
    QWidget* (*open)(MainUiDlg* main);
    bool asks = false;
    const char* over = "the main window";
    QWidget* (*inside)(QWidget* box) = nullptr;
    // A question on the way to the one looked at, answered as the user
    // answers it (true), or the one looked at (false).
    bool (*passes)(QDialog* box) = nullptr;
};

const MainPopUp kMainPopUps[] = {
    {"join history", joinHistory},
    {"clear-history confirmation",
     [](MainUiDlg* main) -> QWidget* {
         // The history's last row.
         QWidget* list = joinHistory(main);
         ComboBoxListForMainUi* box = main->getMainUiMeetingWgtPtr()->getMainUIMeetingJoinWgtPtr()->numberBox();
         if (!list || box->itemText(box->count() - 1) != QStringLiteral("清空历史记录"))
             return nullptr;
         // The rows get their places when painted.
         list->grab();
         const QPoint row(list->width() / 2, 6 + 32 * (box->count() - 1) + 16);
         QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, row);
         return shownOrNull(QDlgMessageBox::s_pInst);
     }},
    {"profile card",
     [](MainUiDlg* main) -> QWidget* {
         return clickWidget(main->GetNavWgtPtr()->profileButton()) ? shownOrNull(main->GetUserProfileWidgetPtr())
                                                                    : nullptr;
     }},
    {"settings drop-down list",
     [](MainUiDlg* main) -> QWidget* {
         auto* audio = qobject_cast<MainUi_Setting_AudioWgt*>(settingsPage(main, MainUISettingWgt::NavAudio));
         return audio ? comboList(audio->speakerBox()) : nullptr;
     }},
    {"video settings drop-down list",
     [](MainUiDlg* main) -> QWidget* {
         auto* video = qobject_cast<MainUISettingVideoWgt*>(settingsPage(main, MainUISettingWgt::NavVideo));
         return video ? comboList(video->cameraBox()) : nullptr;
     }},
    {"start options drop-down list",
     [](MainUiDlg* main) -> QWidget* {
         // 高级设置 opens the options; their join range is a list.
         if (!chooseHomeItem(main, 2))
             return nullptr;
         MainUIMeetingStartWgt* start = main->getMainUiMeetingWgtPtr()->getMainUIMeetingStartWgtPtr();
         DlgMeetingRange* options = start->meetingRange();
         if (!options->isVisible() && !clickWidget(start->advanceButton()))
             return nullptr;
         return shownOrNull(options) ? comboList(qobject_cast<ComboBoxListForMainUi*>(options->rangeBox())) : nullptr;
     }},
    {"speaker test toast",
     [](MainUiDlg* main) -> QWidget* {
         auto* audio = qobject_cast<MainUi_Setting_AudioWgt*>(settingsPage(main, MainUISettingWgt::NavAudio));
         return audio && clickWidget(audio->speakerTestButton())
             ? toastSaying(QStringLiteral("如果您无法听到声音，请切换扬声器"))
             : nullptr;
     }},
    {"room link copied toast",
     [](MainUiDlg* main) -> QWidget* {
         auto* room =
             qobject_cast<MainUi_Setting_MeetingRoomWgt*>(settingsPage(main, MainUISettingWgt::NavMeetingRoom));
         return room && clickWidget(room->copyLinkButton()) ? toastSaying(QStringLiteral("邀请链接已复制到剪切板"))
                                                            : nullptr;
     }},
    {"date picker",
     [](MainUiDlg* main) -> QWidget* {
         // The scheduling form's start date pressed.
         MainUiMeetingAppointMeeting* form = schedulingForm(main);
         return form && clickWidget(form->fromDateEdit()) ? shownOrNull(form->picker()) : nullptr;
     }},
    {"scheduling form's drop-down list",
     [](MainUiDlg* main) -> QWidget* {
         // Its four boxes are alike: Qt's own list of the mute mode's. Qt
         // closes its pop-up when another window becomes active: the user
         // opens it in the active window, not while the window manager is
         // still handing the focus over.
         MainUiMeetingAppointMeeting* form = schedulingForm(main);
         if (!form || !QTest::qWaitForWindowActive(form->window(), kHang))
             return nullptr;
         return clickWidget(form->muteCombo()) ? shownOrNull(form->muteCombo()->view()->window()) : nullptr;
     }},
    {"empty subject toast",
     [](MainUiDlg* main) -> QWidget* {
         MainUiMeetingAppointMeeting* form = schedulingForm(main);
         if (!form)
             return nullptr;
         QTest::keyClick(form->titleEdit(), Qt::Key_A, Qt::ControlModifier);
         QTest::keyClick(form->titleEdit(), Qt::Key_Backspace);
         return clickWidget(form->okButton()) ? toastSaying(QStringLiteral("请添加会议主题")) : nullptr;
     }},
    {"planned meeting's invitation", [](MainUiDlg* main) { return onPlannedDetail(main, "pushButtonShare"); }, true},
    {"invitation copied toast", [](MainUiDlg* main) { return onPlannedDetail(main, "pushButtonShare"); }, true,
     "the planned meeting's invitation",
     [](QWidget* invitation) -> QWidget* {
         return clickWidget(invitation->findChild<QPushButton*>(QStringLiteral("pbCopyMeetingInfo")))
             ? toastSaying(QStringLiteral("会议邀请信息已复制到剪切板，可以直接分享给参会人员"))
             : nullptr;
     }},
    {"cancel-meeting confirmation", [](MainUiDlg* main) { return onPlannedDetail(main, "pushButtonCancel"); }, true},
    {"minutes prompt",
     [](MainUiDlg* main) -> QWidget* {
         // The user's own past meeting whose minutes are not ready.
         MainUiMeetingHistoryDetailWgt* detail =
             pastMeetingDetail(main, [](const QString& title) { return title == QStringLiteral("部门例会"); });
         if (detail)
             clickWidget(detail->exportButton());
         return nullptr;
     },
     true},
    {"deleted toast",
     [](MainUiDlg* main) -> QWidget* {
         // Another past meeting (one a pass: the rows run twice), deleted
         // as the user deletes it: 删除, then 确定 in its question.
         MainUiMeetingHistoryDetailWgt* detail =
             pastMeetingDetail(main, [](const QString& title) { return title != QStringLiteral("部门例会"); });
         if (!detail)
             return nullptr;
         answering(
             [](QDialog* box) {
                 if (!clickWidget(box->findChild<QPushButton*>(QStringLiteral("pushButtonBind"))))
                     box->reject();
             },
             [detail] { clickWidget(detail->deleteButton()); });
         return toastSaying(QStringLiteral("删除成功"));
     }},
    {"name dialog",
     nameDialog,
     true},
    {"phone dialog", [](MainUiDlg* main) { return onProfileCard(main, "modifyPhoneNumberButton"); }, true},
    {"password dialog", [](MainUiDlg* main) { return onProfileCard(main, "modifyPasswordButton"); }, true},
    {"name refused toast",
     nameDialog,
     true, "the name dialog",
     [](QWidget* dialog) -> QWidget* {
         // The name wiped out, as the user may leave it.
         auto* edit = dialog->findChild<QLineEdit*>();
         if (!edit || !shownOrNull(edit))
             return nullptr;
         QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
         QTest::keyClick(edit, Qt::Key_Backspace);
         return clickWidget(dialog->findChild<QPushButton*>(QStringLiteral("acceptButton")))
             ? toastSaying(QStringLiteral("账号长度为1-10个汉字或3-30个英文字母，且不能包含<> / 和空格等特殊字符"))
             : nullptr;
     }},
    {"join password dialog", joinPasswordDialog, true},
    {"empty password toast", joinPasswordDialog, true, "the join password dialog",
     [](QWidget* dialog) -> QWidget* {
         return clickWidget(dialog->findChild<QPushButton*>(QStringLiteral("pbConfirm")))
             ? toastSaying(QStringLiteral("请输入会议密码"))
             : nullptr;
     }},
    {"wrong password toast",
     [](MainUiDlg* main) -> QWidget* {
         // A wrong password typed into the question and confirmed: the
         // question closes, and the service's refusal comes after it.
         answering(
             [](QDialog* box) {
                 auto* edit = box->findChild<QLineEdit*>(QStringLiteral("lePassword"));
                 if (!shownOrNull(edit))
                     return box->reject();
                 QTest::keyClicks(edit, QStringLiteral("1234"));
                 clickWidget(box->findChild<QPushButton*>(QStringLiteral("pbConfirm")));
             },
             [main] { joinPasswordDialog(main); });
         return toastSaying(QStringLiteral("入会密码错误，请重试"));
     }},
    {"minutes export dialog",
     [](MainUiDlg* main) -> QWidget* {
         // The user's own past meeting whose minutes are ready: 导出, and
         // Qt's own dialog for where they go.
         MainUiMeetingHistoryDetailWgt* detail =
             pastMeetingDetail(main, [](const QString& title) { return title == QString::fromUtf8(kMinutesReady); });
         if (detail)
             clickWidget(detail->exportButton());
         return nullptr;
     },
     true},
    {"empty report toast",
     [](MainUiDlg* main) { return reportFromSettings(main, QString(), QStringLiteral("请选择或输入遇到的问题")); }},
    {"report sent toast",
     [](MainUiDlg* main) {
         return reportFromSettings(main, QStringLiteral("sound breaks up"), QStringLiteral("提交成功"));
     }},
    {"experience question", experienceQuestion},
    {"experience form", experienceForm},
    {"empty report toast", experienceForm, false, "the experience form",
     [](QWidget* form) -> QWidget* {
         // 提交 with nothing ticked or typed.
         auto* experience = qobject_cast<MainUIExperienceInfo*>(form);
         return experience && clickWidget(experience->commitButton())
             ? toastSaying(QStringLiteral("请选择或输入遇到的问题"))
             : nullptr;
     }},
    {"upgrade offer", [](MainUiDlg* main) { return checkForUpdates(main); }, true},
    {"upgrade download",
     // Held at its start while looked at.
     [](MainUiDlg* main) { return checkForUpdates(main, true); }, true, "the main window", nullptr,
     [](QDialog* box) { return answeredOnTheWay(box, "MainUIUpgradeDownloadingDlg"); }},
    {"download failed notice",
     [](MainUiDlg* main) -> QWidget* {
         // The disk full as the package is written.
         answering([](QDialog* box) { answeredOnTheWay(box, ""); }, [main] { checkForUpdates(main, false, 6); });
         return shownLumoBox(QStringLiteral("存储空间不足，请清理空间后再试"));
     }},
    {"install wizard", [](MainUiDlg* main) { return checkForUpdates(main); }, true, "the main window", nullptr,
     [](QDialog* box) { return answeredOnTheWay(box, "MainUISettingUpgradeWizardDlg"); }},
    {"install failed prompt",
     [](MainUiDlg* main) -> QWidget* {
         // The desktop's opener does not start.
         InstallerLauncher::setHook([](const QString&) { return false; });
         checkForUpdates(main);
         InstallerLauncher::setHook({});
         return nullptr;
     },
     true, "the main window", nullptr,
     [](QDialog* box) { return answeredOnTheWay(box, "MainUISettingUpgradePromptDlg"); }},
    {"meeting-full notice", [](MainUiDlg* main) { return joinByNumber(main, QStringLiteral("111222333")); }, true},
    // Last: the user's own meeting runs on from here.
    {"meeting-running prompt", startWhileOwnRuns, true},
};

void mainWindowRows(const QSet<QByteArray>& leftOut = {})
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kMainPopUps)); ++i)
        if (!leftOut.contains(kMainPopUps[i].name))
            QTest::addRow("%s over %s", kMainPopUps[i].name, kMainPopUps[i].over) << i;
}

// The log-in window's page shown now; null when none is.
QWidget* shownPage(AppDlgBase* host)
{
    for (QWidget* page : host->builtPages())
        if (page->isVisible())
            return page;
    return nullptr;
}

// Clicked once it can be: shown and no longer locked (the log-in pages
// hold their buttons a moment after each press).
bool clickWhenUsable(QAbstractButton* b)
{
    if (!b || !QTest::qWaitFor([b] { return b->isVisible() && b->isEnabled(); }, kHang))
        return false;
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
    return true;
}

// What the field holds replaced by text, typed as the user types it.
bool typeInto(QLineEdit* edit, const QString& text)
{
    if (!shownOrNull(edit))
        return false;
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    return edit->text() == text;
}

// The shown widget of that name inside in; null when none is.
template <class Child = QPushButton>
Child* shownChild(QWidget* in, const char* name)
{
    for (Child* c : in->findChildren<Child*>(QLatin1String(name)))
        if (c->isVisible())
            return c;
    return nullptr;
}

// Back to the start page by the back arrows of the pages on the way.
AppStartupDlg* startPage(AppDlgBase* host)
{
    for (int step = 0; step < 4; ++step) {
        QWidget* page = shownPage(host);
        if (page == host->startupDlg())
            return host->startupDlg();
        if (!page || !clickWidget(shownChild(page, "pushButtonBack"))
            || !QTest::qWaitFor([&] { return shownPage(host) != page; }, kHang))
            return nullptr;
    }
    return nullptr;
}

// The page opened from the start page's 登录/注册: the code log-in.
AppAuthCodeWgt* codePage(AppDlgBase* host)
{
    AppStartupDlg* start = startPage(host);
    if (!start || !clickWidget(start->loginButton()))
        return nullptr;
    return static_cast<AppAuthCodeWgt*>(shownOrNull(host->authCodeLoginDlg()->authCodeWgt()));
}

// A page the code log-in's bottom bar leads to, by its button.
QWidget* fromBottomBar(AppDlgBase* host, QPushButton* (AppBottomBtn::*button)() const, QWidget* (*page)(AppDlgBase*))
{
    AppAuthCodeWgt* code = codePage(host);
    return code && clickWidget((code->bottomBar()->*button)()) ? shownOrNull(page(host)) : nullptr;
}

QWidget* accountPage(AppDlgBase* host)
{
    return fromBottomBar(host, &AppBottomBtn::accountButton, [](AppDlgBase* h) -> QWidget* { return h->loginDlg(); });
}

// A window of the log-in stage pop-ups open over, opened as the user opens
// it from the log-in window: a page of it, or a window of its own.
struct LoginWindow {
    const char* name;
    QWidget* (*open)(AppDlgBase* host);
};

const LoginWindow kLoginWindows[] = {
    {"the start page", [](AppDlgBase* host) -> QWidget* { return startPage(host); }},
    {"验证码登录", [](AppDlgBase* host) -> QWidget* { return codePage(host); }},
    {"账号登录", accountPage},
    {"注册",
     [](AppDlgBase* host) {
         return fromBottomBar(host, &AppBottomBtn::registerButton,
                              [](AppDlgBase* h) -> QWidget* { return h->registerDlg(); });
     }},
    {"企业账号登录",
     [](AppDlgBase* host) {
         return fromBottomBar(host, &AppBottomBtn::companyButton,
                              [](AppDlgBase* h) -> QWidget* { return h->enterpriseDlg(); });
     }},
    {"找回密码",
     [](AppDlgBase* host) -> QWidget* {
         QWidget* account = accountPage(host);
         return account && clickWidget(shownChild(account, "forgetPasswordButton"))
             ? shownOrNull(host->fetchPasswordDlg())
             : nullptr;
     }},
    {"加入会议",
     [](AppDlgBase* host) -> QWidget* {
         AppStartupDlg* start = startPage(host);
         return start && clickWidget(start->joinMeetingButton()) ? shownOrNull(host->joinMeetingDlg()) : nullptr;
     }},
    {"环境设置",
     [](AppDlgBase* host) -> QWidget* {
         // Quick right clicks on the log-in window until it opens: three
         // the first time, four after a pause.
         AppStartupDlg* start = startPage(host);
         if (!start)
             return nullptr;
         for (int i = 0; i < 4 && !(host->envSelectDlg() && host->envSelectDlg()->isVisible()); ++i)
             QTest::mouseClick(start, Qt::RightButton, Qt::NoModifier, QPoint(20, start->height() - 60));
         return shownOrNull(host->envSelectDlg());
     }},
};

const LoginWindow* loginWindowNamed(const QString& name)
{
    for (const LoginWindow& w : kLoginWindows)
        if (name == QString::fromUtf8(w.name))
            return &w;
    return nullptr;
}

// The setup menu of the registration page, from its gear button.
DlgMenuSetup* setupMenu(AppDlgBase* host, QWidget* page)
{
    if (!clickWidget(shownChild(page, "SetupButton")))
        return nullptr;
    DlgMenuSetup* menu = nullptr;
    const auto shown = [&] { return (menu = shownChild<DlgMenuSetup>(host, "DlgMenuSetup")) != nullptr; };
    return QTest::qWaitFor(shown, kHang) ? menu : nullptr;
}

// The service's agreement followed from the page's consent line, on a
// desktop without a browser: the user is told where to find it.
QWidget* agreementNotice(QWidget* page)
{
    auto* line = page->findChild<WidgetTexItem*>();
    if (!shownOrNull(line))
        return nullptr;
    // The links have their places once the line is painted.
    line->grab();
    QObject noBrowser;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &noBrowser, "openUrl");
    QTest::mouseClick(line, Qt::LeftButton, Qt::NoModifier, line->serviceTextRect().center());
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    return shownLumoBox(QStringLiteral("无法打开链接"));
}

// The account page's log-in pressed with account and password typed in,
// the agreement accepted.
bool logIn(QWidget* page, const QString& account, const QString& password)
{
    auto* agree = page->findChild<QCheckBox*>(QStringLiteral("checkBoxAgree"));
    if (!typeInto(shownChild<QLineEdit>(page, "accountEdit"), account)
        || !typeInto(shownChild<QLineEdit>(page, "passwordEdit"), password) || !shownOrNull(agree))
        return false;
    if (!agree->isChecked())
        QTest::mouseClick(agree, Qt::LeftButton, Qt::NoModifier, agree->rect().center());
    return agree->isChecked() && clickWhenUsable(shownChild(page, "loginButton")) && ZelSim::settle();
}

// The join page's 加入会议 pressed with number typed in, the service's
// answer in.
QWidget* joinAs(QWidget* page, const QString& number)
{
    auto* join = qobject_cast<AppJoinMeetingDlg*>(page);
    if (!join || (join->nameEdit()->text().trimmed().isEmpty() && !typeInto(join->nameEdit(), QStringLiteral("Guest")))
        || !QTest::qWaitFor([join] { return join->joinButton()->isEnabled(); }, kHang)
        || !typeInto(join->numberBox()->lineEdit(), number))
        return nullptr;
    if (clickWhenUsable(join->joinButton()))
        ZelSim::settle();
    return nullptr;
}

// A secondary window of the log-in stage, opened as the user opens it over
// page (a page of the log-in window or a window of its own), and the
// windows it can open over. A question (asks) is looked at while it waits.
struct LoginPopUp {
    const char* name;
    QWidget* (*open)(AppDlgBase* host, QWidget* page);
    std::vector<const char*> over;
    bool asks = false;
};

const LoginPopUp kLoginPopUps[] = {
    {"saved accounts",
     [](AppDlgBase*, QWidget* page) -> QWidget* {
         // The arrow at the right end of the account field.
         QComboBox* box = shownChild<QComboBox>(page, "accountComboBox");
         if (!box)
             return nullptr;
         QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(box->width() - 6, box->height() / 2));
         return shownOrNull(box->view()->window());
     },
     {"账号登录"}},
    {"empty account toast",
     [](AppDlgBase*, QWidget* page) -> QWidget* {
         return typeInto(shownChild<QLineEdit>(page, "accountEdit"), QString())
                 && clickWhenUsable(shownChild(page, "loginButton"))
             ? toastSaying(QStringLiteral("请输入账号"))
             : nullptr;
     },
     {"账号登录", "企业账号登录"}},
    {"wrong password toast",
     [](AppDlgBase*, QWidget* page) -> QWidget* {
         return logIn(page, QStringLiteral("demo"), QStringLiteral("wrong1")) ? toastSaying(QStringLiteral("账号或密码错误"))
                                                                             : nullptr;
     },
     {"账号登录"}},
    {"too-many-attempts question",
     [](AppDlgBase*, QWidget* page) -> QWidget* {
         // Wrong passwords one after another until the service advises the
         // code log-in.
         QSignalSpy advised(SDKSignal::Get(), &SDKSignal::sigLoginErrorToAuth);
         for (int attempt = 0; attempt < 10 && advised.isEmpty(); ++attempt)
             if (!logIn(page, QStringLiteral("demo"), QStringLiteral("wrong1")))
                 break;
         return nullptr;
     },
     {"账号登录"}, true},
    {"agreement notice",
     [](AppDlgBase*, QWidget* page) { return agreementNotice(page); },
     {"账号登录", "验证码登录", "注册", "企业账号登录"}},
    {"agreement toast",
     [](AppDlgBase*, QWidget* page) -> QWidget* {
         // The code asked for before the agreement is accepted.
         auto* agree = shownChild<QCheckBox>(page, "checkBoxAgree");
         if (!agree)
             return nullptr;
         if (agree->isChecked())
             QTest::mouseClick(agree, Qt::LeftButton, Qt::NoModifier, agree->rect().center());
         return !agree->isChecked() && clickWhenUsable(shownChild(page, "authCodeButton"))
             ? toastSaying(QStringLiteral("请先阅读并同意《服务协议》和《隐私政策》"))
             : nullptr;
     },
     {"验证码登录"}},
    {"empty phone toast",
     [](AppDlgBase*, QWidget* page) -> QWidget* {
         // The code asked for without a number.
         QLineEdit* phone = shownChild<QLineEdit>(page, "lineEditPhone");
         QPushButton* code = shownChild(page, "pushButtonVerificationCode");
         if (!phone) {
             phone = shownChild<QLineEdit>(page, "phoneNumberEdit");
             code = shownChild(page, "authCodeButton");
         }
         return typeInto(phone, QString()) && clickWhenUsable(code) ? toastSaying(QStringLiteral("请输入手机号"))
                                                                    : nullptr;
     },
     {"注册", "找回密码"}},
    {"setup menu",
     [](AppDlgBase* host, QWidget* page) -> QWidget* { return setupMenu(host, page); },
     {"注册"}},
    {"网络检测",
     [](AppDlgBase* host, QWidget* page) -> QWidget* {
         DlgMenuSetup* menu = setupMenu(host, page);
         if (!menu)
             return nullptr;
         QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->itemRect().center());
         QWidget* check = nullptr;
         const auto shown = [&] { return (check = AppDlgBase::netCheckDialog(false)) && check->isVisible(); };
         return QTest::qWaitFor(shown, kHang) ? check : nullptr;
     },
     {"注册"}},
    {"环境设置",
     [](AppDlgBase* host, QWidget*) { return loginWindowNamed(QStringLiteral("环境设置"))->open(host); },
     {"the start page"}},
    {"environment list",
     [](AppDlgBase*, QWidget* dialog) -> QWidget* {
         QComboBox* box = shownChild<QComboBox>(dialog, "comboBoxSelectEnv");
         return clickWidget(box) ? shownOrNull(box->view()->window()) : nullptr;
     },
     {"环境设置"}},
    {"join history",
     [](AppDlgBase*, QWidget* page) -> QWidget* {
         auto* join = qobject_cast<AppJoinMeetingDlg*>(page);
         return join ? comboList(join->numberBox()) : nullptr;
     },
     {"加入会议"}},
    {"empty number toast",
     [](AppDlgBase*, QWidget* page) -> QWidget* {
         joinAs(page, QString());
         return toastSaying(QStringLiteral("请输入会议号"));
     },
     {"加入会议"}},
    {"log-in first toast",
     [](AppDlgBase*, QWidget* page) -> QWidget* {
         // Without an account a meeting of the public cloud asks for a
         // log-in first; the account page comes with it.
         joinAs(page, QStringLiteral("123456789"));
         return toastSaying(QStringLiteral("请先登录账号"));
     },
     {"加入会议"}},
};

void loginWindowRows(const QSet<QByteArray>& leftOut = {})
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("under");
    for (int i = 0; i < int(std::size(kLoginPopUps)); ++i)
        for (const char* under : kLoginPopUps[i].over)
            if (!leftOut.contains(kLoginPopUps[i].name))
                QTest::addRow("%s over %s", kLoginPopUps[i].name, under) << i << QString::fromUtf8(under);
}

bool insideSession() { return X11Test::inside(); }

bool near(QRgb a, QRgb b, int by)
{
    return qAbs(qRed(a) - qRed(b)) <= by && qAbs(qGreen(a) - qGreen(b)) <= by && qAbs(qBlue(a) - qBlue(b)) <= by;
}

QRgb blend(QRgb over, QRgb under, double opacity)
{
    const auto mix = [opacity](int o, int u) { return qRound(o * opacity + u * (1 - opacity)); };
    return qRgb(mix(qRed(over), qRed(under)), mix(qGreen(over), qGreen(under)), mix(qBlue(over), qBlue(under)));
}

// Of the inner part of w (its rounded corners aside), the share of the
// pixels it paints that the screen shows. A compositing manager shows a
// see-through window (a fading toast) blended with the window under it:
// there only the pixels that differ from under's are counted.
double shownShare(const X11Test::Probe& probe, QWidget* w, QWidget* under, double opacity)
{
    const QRect onScreen = probe.onScreen(idOf(w));
    const int inset = 12;
    if (onScreen.size() != w->size() || onScreen.width() <= 2 * inset || onScreen.height() <= 2 * inset)
        return 0;
    QRect inner = w->rect().adjusted(inset, inset, -inset, -inset);
    // Blended, only where under lies beneath it (a toast may be wider).
    if (opacity < 1.0) {
        if (!under)
            return 0;
        inner &= QRect(under->mapToGlobal(QPoint()) - onScreen.topLeft(), under->size());
        if (inner.isEmpty())
            return 0;
    }
    const QImage painted = w->grab(inner).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage shown = probe.image(probe.root(), inner.translated(onScreen.topLeft()));
    if (painted.size() != inner.size() || shown.size() != inner.size())
        return 0;
    QImage behind;
    if (opacity < 1.0) {
        const QRect inUnder(under->mapFromGlobal(onScreen.topLeft() + inner.topLeft()), inner.size());
        behind = under->grab(inUnder).toImage().convertToFormat(QImage::Format_ARGB32);
        if (behind.size() != inner.size())
            return 0;
    }
    int same = 0;
    int all = 0;
    for (int y = 0; y < inner.height(); y += 3)
        for (int x = 0; x < inner.width(); x += 3) {
            const QRgb own = painted.pixel(x, y);
            if (qAlpha(own) != 255)
                continue;
            if (opacity < 1.0) {
                const QRgb back = behind.pixel(x, y);
                if (near(own, back, 32))
                    continue;
                ++all;
                if (near(blend(own, back, opacity), shown.pixel(x, y), 8))
                    ++same;
                continue;
            }
            ++all;
            if ((own & 0xFFFFFF) == (shown.pixel(x, y) & 0xFFFFFF))
                ++same;
        }
    return all ? double(same) / all : 0;
}

// The windows the task bar lists, by id: the window manager's clients
// without the hint to keep out of it, and those asking for attention (icewm
// lists them whatever they hint).
QVector<uint32_t> taskBarEntries(const X11Test::Probe& probe)
{
    QVector<uint32_t> out;
    for (uint32_t w : probe.clientList()) {
        const QStringList states = probe.states(w);
        if (!states.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR"))
            || states.contains(QStringLiteral("_NET_WM_STATE_DEMANDS_ATTENTION")))
            out << w;
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Windows by id, class and title, for a failure's message.
QString named(const X11Test::Probe& probe, const QVector<uint32_t>& ids)
{
    QStringList out;
    for (uint32_t id : ids) {
        QString kind;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->internalWinId() && idOf(w) == id)
                kind = QString::fromLatin1(w->metaObject()->className());
        QStringList states = probe.states(id);
        states.replaceInStrings(QStringLiteral("_NET_WM_STATE_"), QString());
        out << QStringLiteral("%1 %2 \"%3\" [%4]")
                   .arg(id, 0, 16)
                   .arg(kind, probe.text(id, "_NET_WM_NAME"), states.join(QLatin1Char(' ')).toLower());
    }
    return out.join(QStringLiteral(", "));
}

// What lies above w in the window manager's stacking, topmost last; empty
// when nothing does or it does not manage w.
QString stackedOver(const X11Test::Probe& probe, QWidget* w)
{
    const QVector<uint32_t> stacking = probe.values(probe.root(), "_NET_CLIENT_LIST_STACKING");
    const int at = stacking.indexOf(idOf(w));
    return at < 0 ? QStringLiteral("(not managed)") : named(probe, stacking.mid(at + 1));
}

// On a failed look, the screen's picture of w and w's own, kept in the
// temporary folder for whoever looks into it: their common start of path.
QString keepPictures(const X11Test::Probe& probe, QWidget* w)
{
    static int kept = 0;
    QDir dir(QDir::temp().filePath(QStringLiteral("zel-desktop-checks")));
    if (!dir.mkpath(QStringLiteral(".")))
        return QStringLiteral("(no folder for them)");
    const QString base = dir.filePath(QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(++kept));
    const QImage shown = probe.image(probe.root(), probe.onScreen(idOf(w)));
    const bool saved = shown.save(base + QStringLiteral("-screen.png"))
        && w->grab().save(base + QStringLiteral("-painted.png"));
    return saved ? base : QStringLiteral("(not saved)");
}

// Our shown windows the window manager takes in (not Qt's pop-ups and tips,
// which it never manages).
QVector<QWidget*> managedKinds()
{
    QVector<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w->isVisible() && type != Qt::Popup && type != Qt::ToolTip
            && !w->windowFlags().testFlag(Qt::X11BypassWindowManagerHint))
            out << w;
    }
    return out;
}

QStringList unmanaged(const X11Test::Probe& probe)
{
    QStringList out;
    for (QWidget* w : managedKinds())
        if (!probe.managed(idOf(w)))
            out << w->windowTitle();
    return out;
}

// Windows kept out of the task bar that ask for attention, which puts them
// back into it.
QStringList askingForAttention(const X11Test::Probe& probe)
{
    QStringList out;
    for (QWidget* w : managedKinds()) {
        const QStringList states = probe.states(idOf(w));
        if (states.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR"))
            && states.contains(QStringLiteral("_NET_WM_STATE_DEMANDS_ATTENTION")))
            out << w->windowTitle();
    }
    return out;
}

// Those not titled by a title of their own as the window manager lists
// them (the program's name stands in for none).
QStringList untitled(const X11Test::Probe& probe)
{
    QStringList out;
    for (QWidget* w : managedKinds()) {
        const QString listed = probe.text(idOf(w), "_NET_WM_NAME");
        if (w->windowTitle().trimmed().isEmpty() || listed != w->windowTitle())
            out << QStringLiteral("%1 is titled \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), listed);
    }
    return out;
}

} // namespace

class TstDesktopWindows : public QObject {
    Q_OBJECT
    X11Test::Session m_session;
    ControllerTestRun m_run;
    RoomTest::RoomFixture m_room;
    // The window the row's windows belong to: the room, or the main window
    // once the meeting is left.
    QPointer<QWidget> m_top;
    QPointer<QWidget> m_under;
    QPointer<QWidget> m_open;
    // What a see-through pop-up is blended with on the screen: the window
    // under it, or what the user shares.
    QPointer<QWidget> m_behind;
    std::unique_ptr<QWidget> m_sharedScreen;
    // The program's manager, there from the start as in the program: the
    // room's subtitles are the meeting's while it says so.
    NorvaneAppManager* m_manager = nullptr;
    // The program's log-in window, hidden as after a log-in, until the
    // manager makes its own: it opens 网络检测 for the room.
    QPointer<AppDlgBase> m_loginWindow;
    bool m_mainWindowUp = false;
    bool m_loginWindowUp = false;
    // The row hands its share on to the next row of its function.
    bool m_shareRunsOn = false;
    QMetaObject::Connection m_holdToasts;

    // Toasts other than the one looked at removed: they are held (see
    // init) and would lie over it for the rest of the row.
    static void dropToastsBut(QWidget* keep)
    {
        for (Toast* t : QVector<Toast*>(g_vecToast))
            if (t != keep)
                emit QGlobalDataSignals::Instance().sigToastRemove(t);
    }

    // The meeting joined as how says, its room at 1280 x 800 on the screen,
    // taken in by the window manager, its toolbar docked and, on the first
    // join of the run, the toasts naming the devices come and gone (later
    // joins find the devices the last meeting left and name none); false
    // when it did not come so.
    bool roomUp(const RoomTest::Join& how, bool firstJoin)
    {
        ToastProbe::ShownToasts shown;
        if (!m_room.join(how))
            return false;
        MeetingRoomDialog* room = m_room.room();
        room->showNormal();
        room->setGeometry(200, 100, 1280, 800);
        X11Test::Probe probe;
        // The room docks its toolbar a moment after the join; the move
        // hides the toolbar and the menus opened from it. The first join
        // names the devices in use a moment after it ends: those toasts
        // shown and gone first, as closing they hand the focus on and a menu
        // opened meanwhile would close; held, they would lie over the
        // windows looked at.
        return probe.ok() && QTest::qWaitFor([&] { return probe.managed(idOf(room)); }, kHang)
            && QTest::qWaitFor([room] { return room->GetToolbarWidget()->parentWidget() == room; }, kHang)
            && (!firstJoin || ToastProbe::joinDeviceToastsCameAndWent(shown, kHang));
    }

    // The window under the pop-up of the row, opened and given the focus
    // as the user's click does; null when it did not open.
    QWidget* openUnder()
    {
        QFETCH(QString, under);
        MeetingRoomDialog* room = m_room.room();
        const Under* u = underNamed(qPrintable(under));
        if (!room || !u)
            return nullptr;
        m_top = room;
        // The user's click on the room gives it the focus first. The last
        // pop-up's focus goes back to the room a moment after it closed; a
        // picker opened meanwhile would lose the focus to it and close.
        room->activateWindow();
        if (!QTest::qWaitForWindowActive(room, kHang))
            return nullptr;
        m_under = u->open(room);
        // The window's own requests answered (a device list, its toasts).
        if (!m_under || !ZelSim::settle())
            return nullptr;
        m_under->activateWindow();
        if (!QTest::qWaitForWindowActive(m_under, kHang))
            return nullptr;
        return m_under;
    }

    // The window of kUnders named so opened over the room as the user opens
    // it, then closed as closeAll closes it; false when it did not show.
    static bool openedAndClosedOver(MeetingRoomDialog* room, const char* name)
    {
        const Under* u = underNamed(name);
        room->activateWindow();
        if (!u || !QTest::qWaitForWindowActive(room, kHang))
            return false;
        const QPointer<QWidget> w = u->open(room);
        if (!w || !ZelSim::settle())
            return false;
        w->hide();
        return QTest::qWaitFor([&] { return !w || !w->isVisible(); }, kHang);
    }

    // The pop-up of the row opened as the user opens it over its window,
    // lying wholly over it, alone (other toasts gone) and checked by check;
    // a question is checked while it waits for its answer.
    void onRow(void (TstDesktopWindows::*check)(QWidget*))
    {
        QFETCH(int, index);
        QWidget* under = openUnder();
        QVERIFY2(under, "the window under it did not open");
        onRow(under, [&] { return kPopUps[index].open(m_room.room(), under); }, kPopUps[index].asks, check);
    }

    // The main window as the user has it after the log-in: the meeting
    // left, its joined numbers in the history; shown and active. Null when
    // it did not come.
    MainUiDlg* shownMainWindow()
    {
        if (!m_mainWindowUp) {
            m_mainWindowUp = true;
            if (!m_room.close())
                return nullptr;
            delete m_loginWindow.data();
            freshState("demo", false);
            m_manager->norvaneInitialize();
            if (!ZelSim::settle())
                return nullptr;
            freshState("demo", false);
            // The demo service, as run.sh starts it: planned and past
            // meetings in the user's lists.
            if (QTest::currentTestFailed() || !ZelSim::loadScenario(demoWithMinutes()))
                return nullptr;
            // The log-in's upgrade check finds a new version: the user
            // leaves it for later, and 关于 offers 升级 from then on.
            ZelSim::setUpgradeOffer("9.1.0", "1. 更快\n2. 更稳", 1);
            bool in = false;
            answering(
                [](QDialog* box) {
                    if (!clickWidget(box->findChild<QPushButton*>(QStringLiteral("remindButton"))))
                        box->reject();
                },
                [this, &in] {
                    CZelAccountHelper::GetInstance()->ProcessLogin(0);
                    const auto offered = [this] {
                        MainUiDlg* main = m_manager->m_pMainUiDlg;
                        return main && main->GetSettingWgtPtr()->newVersionKnown();
                    };
                    in = ZelSim::settle() && CZelAccountHelper::GetInstance()->IsUserLogon()
                        && QTest::qWaitFor(offered, kHang);
                });
            if (!in)
                return nullptr;
            const std::string customer = CZelAccountHelper::GetInstance()->GetCustomerId();
            for (const char* number : {"100000001", "100000002"})
                DataManager::GetInstance()->InsertMeetingHistoryRecord(number, customer);
            m_manager->on_dialogManage(APP_MSG_LOGIN_DONE, 0);
            if (!ZelSim::settle())
                return nullptr;
        }
        MainUiDlg* main = m_manager->m_pMainUiDlg;
        if (!shownOrNull(main))
            return nullptr;
        return activeOnTheDesktop(main);
    }

    // The main window's pop-up of the row, opened over it.
    void onMainRow(void (TstDesktopWindows::*check)(QWidget*))
    {
        QFETCH(int, index);
        MainUiDlg* main = shownMainWindow();
        QVERIFY2(main, "the main window did not show");
        m_top = main;
        m_under = main;
        const MainPopUp& row = kMainPopUps[index];
        onRow(main, [&] { return row.open(main); }, row.asks, check, row.inside, row.passes);
    }

    // The log-in window as the user meets it again: logged out from the
    // main window's profile card, this computer's earlier accounts saved;
    // shown and active. Null when it did not come.
    AppDlgBase* shownLoginWindow()
    {
        if (!m_loginWindowUp) {
            m_loginWindowUp = true;
            MainUiDlg* main = shownMainWindow();
            if (!main)
                return nullptr;
            for (const char* account : {"host", "demo"})
                AddLocalAccount(QLatin1String(account), QString());
            onProfileCard(main, "logoutButton");
            if (!ZelSim::settle())
                return nullptr;
        }
        AppDlgBase* host = m_manager->m_pAppDlgBase;
        if (!shownOrNull(host) || !QTest::qWaitFor([host] { return shownPage(host) != nullptr; }, kHang))
            return nullptr;
        return activeOnTheDesktop(host);
    }

    // The log-in stage's pop-up of the row, opened over its window.
    void onLoginRow(void (TstDesktopWindows::*check)(QWidget*))
    {
        QFETCH(int, index);
        QFETCH(QString, under);
        AppDlgBase* host = shownLoginWindow();
        QVERIFY2(host, "the log-in window did not show");
        m_top = host;
        m_under = host;
        const LoginWindow* opener = loginWindowNamed(under);
        QWidget* page = opener ? opener->open(host) : nullptr;
        QVERIFY2(page && ZelSim::settle(), "the window under it did not open");
        m_under = page->window();
        m_under->activateWindow();
        QVERIFY2(QTest::qWaitForWindowActive(m_under, kHang), "the window under it never became active");
        const LoginPopUp& row = kLoginPopUps[index];
        onRow(m_under, [&] { return row.open(host, page); }, row.asks, check);
    }

    // What a log-in stage row opened closed; the log-in window stays.
    void closeLoginRow(AppDlgBase* host)
    {
        for (QWidget* w : {m_open.data(), m_under.data()})
            if (w && w != host)
                w->hide();
        ToastProbe::clearToasts();
        QCoreApplication::processEvents();
    }

    // With inside, the question (for a row that does not ask, the window
    // open opened) is the window under and inside opens the pop-up looked
    // at over it.
    void onRow(QWidget* under, const std::function<QWidget*()>& open, bool asks,
               void (TstDesktopWindows::*check)(QWidget*), QWidget* (*inside)(QWidget* box) = nullptr,
               bool (*passes)(QDialog* box) = nullptr)
    {
        const auto lookAt = [this, check](QWidget* w, QWidget* under) {
            m_open = w;
            QVERIFY2(m_open && QTest::qWaitFor([this] { return m_open && m_open->isVisible(); }, kHang),
                     "it did not show");
            // On the screen: the X server has it, as the user sees it.
            QVERIFY2(QTest::qWaitForWindowExposed(m_open, kHang), "it was never exposed");
            const QRect area = under->frameGeometry();
            if (!area.contains(m_open->frameGeometry()))
                m_open->move(area.center() - m_open->rect().center());
            dropToastsBut(m_open);
            (this->*check)(m_open);
        };
        if (!asks) {
            if (inside) {
                QWidget* window = open();
                QVERIFY2(window, "the window under it did not open");
                m_under = window;
                lookAt(inside(window), window);
                return;
            }
            lookAt(open(), under);
            return;
        }
        bool asked = false;
        ModalRunner::setAnswerer([&](QDialog* box) {
            asked = true;
            QTimer::singleShot(0, box, [this, box, under, inside, passes, &asked, &lookAt] {
                // The row's own question is still to come.
                if (passes && passes(box)) {
                    asked = false;
                    return;
                }
                if (inside) {
                    // The question in front, as the user has it before
                    // pressing anything in it: shown, active and on top.
                    m_under = box;
                    X11Test::Probe probe;
                    QString above;
                    const auto inFront = [&] {
                        const QVector<uint32_t> stacking = probe.values(probe.root(), "_NET_CLIENT_LIST_STACKING");
                        const int at = stacking.indexOf(idOf(box));
                        above.clear();
                        for (QWidget* w : managedKinds())
                            if (w != box && stacking.indexOf(idOf(w)) > at)
                                above += QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ');
                        return at >= 0 && above.isEmpty();
                    };
                    bool cameInFront = false;
                    if (QTest::qWaitForWindowExposed(box, kHang)) {
                        box->activateWindow();
                        cameInFront = QTest::qWaitForWindowActive(box, kHang) && QTest::qWaitFor(inFront, kHang);
                    }
                    // (Not returning here: the question is answered below.)
                    if (cameInFront || inFront())
                        lookAt(inside(box), box);
                    else
                        QTest::qFail(qPrintable(QStringLiteral("the question never came in front, under: ") + above),
                                     __FILE__, __LINE__);
                } else {
                    lookAt(box, under);
                }
                box->reject();
            });
            return box->exec();
        });
        open();
        ModalRunner::clearAnswerer();
        QVERIFY2(asked, "it did not ask");
    }

    // The share ended as the user ends it, with what it shared.
    void endTheShare(DlgShareToolBar* bar)
    {
        DlgLumoMsgBox* ask = endShareQuestion(bar);
        QVERIFY(ask);
        QVERIFY(clickWidget(ask->okButton()));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY_WITH_TIMEOUT(!DlgShareTipBar::GetInstance(nullptr)->isVisible(), kHang);
        m_sharedScreen.reset();
    }

    // A share the row left running (the last row of its function, or one
    // that failed) ended as the user ends it, and the room back from its
    // minimised state: the next function starts from the room, not from a
    // share it never started. Ended by the room itself when the user's way
    // failed, which the row's failure tells.
    void endShareLeftRunning()
    {
        MeetingRoomDialog* room = m_room.room();
        if (!room || !DlgShareTipBar::GetInstance(nullptr)->isVisible())
            return;
        QString why;
        DlgShareToolBar* bar = heldShareBar(room, &why);
        if (bar)
            endTheShare(bar);
        else
            QTest::qFail(qPrintable(QStringLiteral("the share toolbar did not come to end the share: ") + why),
                         __FILE__, __LINE__);
        if (DlgShareTipBar::GetInstance(nullptr)->isVisible())
            room->share_slotCloseShare(false);
        m_sharedScreen.reset();
        if (!QTest::qWaitFor([room] { return room->isVisible() && !room->isMinimized(); }, kHang)) {
            QTest::qFail("the room stayed minimised after the share", __FILE__, __LINE__);
            room->showNormal();
        }
    }

    void closeAll()
    {
        if (m_manager && m_manager->m_pAppDlgBase && m_top == m_manager->m_pAppDlgBase)
            return closeLoginRow(m_manager->m_pAppDlgBase);
        MeetingRoomDialog* room = m_room.room();
        // A picker closes as the user closes it: its arrow again.
        for (const Picker& p : kPickers)
            if (m_open && room && m_open == p.of(room) && m_open->isVisible())
                clickPickerArrow(room, p.button);
        // The breakout settings close by their 取消, which lifts the grey off the groups.
        MeetingRoomGroupDiscussionIn* groups = room ? room->GetGroupDiscussionInPtr() : nullptr;
        if (groups && m_open && m_open == groups->settingDialog() && m_open->isVisible())
            clickWidget(groups->settingDialog()->cancelButton());
        if (m_open && (!room || m_open != room->form()->WidgetAttendeeAndChat) && m_open != QDlgMessageBox::s_pInst)
            m_open->hide();
        // The side panel, docked or popped out, opened for the row or under it.
        if (room)
            closeSidePanel(room);
        if (room && m_under == room->GetAudioSettingDlgPtr()) {
            QPushButton* test = room->GetAudioSettingDlgPtr()->speakerTestButton();
            if (test->text() == QStringLiteral("停止测试"))
                clickWidget(test);
        }
        // The program's other prompt box, one for the whole program, answered 取消 as the user does.
        if (m_open && m_open == QDlgMessageBox::s_pInst && m_open->isVisible())
            clickWidget(QDlgMessageBox::s_pInst->cancelButton());
        if (m_manager && m_manager->m_pMainUiDlg && m_under == m_manager->m_pMainUiDlg) {
            // The speaker test stopped and the prompt answered as the user does.
            auto* audio = m_manager->m_pMainUiDlg->findChild<MainUi_Setting_AudioWgt*>();
            if (audio && audio->speakerTestButton()->isVisible() && audio->speakerTestButton()->isChecked())
                clickWidget(audio->speakerTestButton());
        } else if (m_under && m_under != room && (!room || m_under != room->form()->WidgetAttendeeAndChat)) {
            m_under->hide();
        }
        ToastProbe::clearToasts();
        if (g_pDlgEndMeeting)
            g_pDlgEndMeeting->hide();
        QCoreApplication::processEvents();
    }

    // Our other shown windows that overlap w, for a failure's message.
    static QString othersOver(const QWidget* w)
    {
        QStringList out;
        for (QWidget* o : QApplication::topLevelWidgets())
            if (w && o != w && o->isVisible() && o->frameGeometry().intersects(w->frameGeometry()))
                out << QStringLiteral("%1 \"%2\" (%3, %4 %5 x %6)")
                           .arg(QString::fromLatin1(o->metaObject()->className()), o->windowTitle())
                           .arg(o->x())
                           .arg(o->y())
                           .arg(o->width())
                           .arg(o->height());
        return out.join(QStringLiteral(", "));
    }

    QWidget* behind() const { return m_behind ? m_behind.data() : m_under.data(); }

    // The screen shows what it paints.
    void isShown(QWidget* shownWindow)
    {
        const QPointer<QWidget> w = shownWindow;
        X11Test::Probe probe;
        // A compositing manager draws a see-through window as such.
        QString compositor;
        X11Test::inside(&compositor);
        const auto opacity = [&] {
            return !w || compositor == QLatin1String(X11Test::compositorName(Compositor::None)) ? 1.0
                                                                                              : w->windowOpacity();
        };
        // Opaque: a pop-up with an alpha channel over our translucent
        // windows may stay off the screen, with or without a compositor.
        QCOMPARE(probe.depth(idOf(w)), probe.depth(probe.root()));
        // An opaque window shows what is behind it where it leaves pixels
        // unpainted inside its mask: black, the native background.
        ZEL_VERIFY_NO_PROBLEMS(WindowChecks::backgroundShown(w));
        const auto shown = [&] {
            if (!w)
                return QStringLiteral("it closed");
            const QRect onScreen = probe.onScreen(idOf(w));
            return QStringLiteral("%1 % of it shown (%9 % as if opaque), visible %2, %3 x %4 at (%5, %6) on the "
                                  "screen for %7 x %8")
                .arg(100 * shownShare(probe, w, behind(), opacity()))
                .arg(w->isVisible())
                .arg(onScreen.width())
                .arg(onScreen.height())
                .arg(onScreen.x())
                .arg(onScreen.y())
                .arg(w->width())
                .arg(w->height())
                .arg(100 * shownShare(probe, w, behind(), 1.0))
                + QStringLiteral("; over it: ") + othersOver(w) + QStringLiteral("; stacked above it: ")
                + stackedOver(probe, w) + QStringLiteral("; viewable %1, WM_STATE %2, Qt's state %3, [%4]")
                .arg(probe.viewable(idOf(w)))
                .arg(probe.values(idOf(w), "WM_STATE").value(0, 0))
                .arg(int(w->windowState()))
                .arg(probe.states(idOf(w)).join(QLatin1Char(' ')))
                + (w->isVisible() ? QString() : QStringLiteral("; it was hidden; ") + whoHasTheFocus(w));
        };
        const auto failed = [&] {
            return !w || qMax(shownShare(probe, w, behind(), 1.0), shownShare(probe, w, behind(), opacity())) <= 0.95;
        };
        // Some compositing managers draw it see-through, some opaque. A
        // toast that came after the row began is taken away again.
        QTRY_VERIFY2_WITH_TIMEOUT((dropToastsBut(w), w) && qMax(shownShare(probe, w, behind(), 1.0), shownShare(probe, w, behind(), opacity())) > 0.95,
                                  qPrintable(failed() ? shown() + QStringLiteral("; pictures: ")
                                                            + (w ? keepPictures(probe, w) : QString())
                                                      : QString()),
                                  kHang);
    }

    void shownAndBelongs(QWidget* w)
    {
        isShown(w);
        if (!QTest::currentTestFailed())
            belongs(w);
    }

    // The window manager takes it as belonging to its window, titled and
    // out of the task bar unless a prompt.
    void belongs(QWidget* w)
    {
        X11Test::Probe probe;
        const xcb_window_t id = idOf(w);
        const xcb_window_t topId = idOf(m_top);
        if (w->windowFlags().testFlag(Qt::X11BypassWindowManagerHint)) {
            // A drop-down list or a toast, which the window manager leaves
            // alone: it belongs to no window of the window manager's.
            QVERIFY2(probe.windowManagerCaughtUp(kHang), "the window manager never answered");
            QVERIFY2(!probe.managed(id) && !probe.clientList().contains(id), "the window manager took it in");
        } else {
            QTRY_VERIFY2_WITH_TIMEOUT(probe.managed(id),
                                      qPrintable(QStringLiteral("the window manager never took it in; visible %1; ")
                                                     .arg(w->isVisible())
                                                 + whoHasTheFocus(w)),
                                      kHang);
            const xcb_window_t owner = probe.transientFor(id);
            // With its window minimised (the user shares the screen) a
            // window with no other shown window to belong to stands alone:
            // transient for none and out of the program's group, as a
            // window manager may minimise the group's windows with the room.
            const bool alone =
                m_top->isMinimized() && owner == XCB_WINDOW_NONE && !probe.has(id, "WM_CLIENT_LEADER");
            QVERIFY2(owner == topId || (m_under && owner == idOf(m_under))
                         || (w->parentWidget() && owner == idOf(w->parentWidget()->window())) || alone,
                     qPrintable(QStringLiteral("transient for %1 (%2), not %3 (minimised %4, client leader %5)")
                                    .arg(owner, 0, 16)
                                    .arg(probe.text(owner, "_NET_WM_NAME"))
                                    .arg(topId, 0, 16)
                                    .arg(m_top->isMinimized())
                                    .arg(probe.has(id, "WM_CLIENT_LEADER"))));
        }

        // A window that takes no focus is never offered it (ICCCM's "no
        // input"): offered, Qt declines and no window has the focus.
        if (w->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus)) {
            const QVector<uint32_t> hints = probe.values(id, "WM_HINTS");
            QVERIFY2(hints.size() > 1 && (hints[0] & 1) && !hints[1], "its input hint is not off");
            QVERIFY2(!probe.values(id, "WM_PROTOCOLS").contains(probe.atom("WM_TAKE_FOCUS")),
                     "it asks to be offered the focus (WM_TAKE_FOCUS)");
        }

        // Its own title, not a form's placeholder, Qt's stand-in for none
        // nor the product's name alone.
        const QString title = w->windowTitle();
        QVERIFY2(!title.trimmed().isEmpty() && title != QLatin1String("Form") && title != QLatin1String("Dialog")
                     && title != QString::fromLatin1(w->metaObject()->className())
                     && title != CGlobal::Instance().GetAppName(),
                 qPrintable(title));
        QCOMPARE(probe.text(id, "_NET_WM_NAME"), title);

        const std::optional<WindowKind::Kind> kind = WindowKind::kindOf(w);
        QVERIFY(kind);
        QVector<uint32_t> expected{topId};
        if (m_under && m_under != m_top && WindowKind::traits(*WindowKind::kindOf(m_under)).inTaskBar)
            expected << idOf(m_under);
        if (WindowKind::traits(*kind).inTaskBar)
            expected << id;
        // The side panel a pop-up was opened from is a window of its own
        // while popped out (it opens again as the user left it).
        if (MeetingRoomDialog* room = m_room.room()) {
            QWidget* side = room->form()->WidgetAttendeeAndChat;
            const std::optional<WindowKind::Kind> sideKind = WindowKind::kindOf(side);
            if (side != m_under && side->isWindow() && side->isVisible() && sideKind
                && WindowKind::traits(*sideKind).inTaskBar)
                expected << idOf(side);
        }
        std::sort(expected.begin(), expected.end());
        // A prompt opened by the program over one of its dialogs is listed
        // while icewm has it ask for attention, as every prompt was before
        // they kept out of the task bar.
        const auto listed = [&probe, id, kind] {
            QVector<uint32_t> entries = taskBarEntries(probe);
            if (*kind == WindowKind::Kind::Dialog && probe.states(id).contains(QStringLiteral("_NET_WM_STATE_DEMANDS_ATTENTION")))
                entries.removeAll(id);
            return entries;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(listed() == expected,
                                  qPrintable(QStringLiteral("the task bar lists %1; expected %2")
                                                 .arg(named(probe, listed()), named(probe, expected))),
                                  kHang);
    }

private slots:
    void initTestCase()
    {
        if (insideSession()) {
            FocusJournal::instance();
            m_run.begin();
            m_manager = new NorvaneAppManager(nullptr);
            QGlobalData::Instance().m_pAppManager = m_manager;
            m_loginWindow = new AppDlgBase(nullptr);
            QVERIFY(roomUp(RoomTest::Join::asHost(), true));
            return;
        }
        X11Test::startOrSkip(m_session);
    }
    void cleanupTestCase()
    {
        delete m_loginWindow.data();
        if (m_manager)
            ManagerTest::destroyManager(m_manager);
        if (insideSession())
            m_run.end();
    }
    void init()
    {
        if (X11Test::skipInTheOtherRun())
            return;
        // A toast lives three seconds, less than a loaded machine takes to
        // look at it: held as the user sees it first, until the row ends.
        m_holdToasts = connect(
            &QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigToastAdd, this, [](Toast* toast) {
                // Its fade starts once it is on the stack.
                QTimer::singleShot(0, toast, [toast] {
                    for (QPropertyAnimation* fade : toast->findChildren<QPropertyAnimation*>())
                        fade->pause();
                });
            });
    }
    void cleanup()
    {
        disconnect(m_holdToasts);
        m_behind.clear();
        if (insideSession()) {
            closeAll();
            if (!m_shareRunsOn)
                endShareLeftRunning();
        }
        m_shareRunsOn = false;
        g_heldMove.reset();
    }

    // Outside: the checks below, run inside the session on each desktop.
    void onEachDesktop_data() { X11Test::compositorRows(); }
    void onEachDesktop()
    {
        QFETCH(Compositor, compositor);
        X11Test::checkInside(m_session, compositor,
                             {QStringLiteral("popUpsShow"), QStringLiteral("popUpsBelongToTheirWindow"),
                              QStringLiteral("roomStaysManagedAfterWhiteboardShares"),
                              QStringLiteral("screenShareBarsStayOutOfTheTaskBar"),
                              QStringLiteral("shareToolbarPopUps"),
                              QStringLiteral("pictureInPictureLeavesTheFocus"),
                              QStringLiteral("memberBreakoutPopUps"),
                              QStringLiteral("joinHistoryFollowsTypingOnABusyDesktop"),
                              QStringLiteral("windowsShownAndHiddenOnABusyDesktop"),
                              QStringLiteral("windowTakenInWithoutItsStatesGetsThem"),
                              QStringLiteral("mainWindowPopUpsShow"),
                              QStringLiteral("mainWindowPopUpsBelongToIt"),
                              QStringLiteral("loginWindowPopUpsShow"),
                              QStringLiteral("loginWindowPopUpsBelongToIt")});
    }

    // Inside: what the screen shows of each pop-up lying over each window
    // it opens over.
    void popUpsShow_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("under");
        for (int i = 0; i < int(std::size(kPopUps)); ++i)
            for (const char* under : kPopUps[i].over)
                QTest::addRow("%s over %s", kPopUps[i].name, under) << i << QString::fromUtf8(under);
    }
    void popUpsShow() { onRow(&TstDesktopWindows::isShown); }

    // Inside: the window manager's view of each pop-up and of the task bar.
    void popUpsBelongToTheirWindow_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("under");
        // Left out as they happen once a run: the attendee list does not pop
        // out a second time, the check-in does not start again. And Qt's
        // pop-ups, which the window manager never takes in: the screen
        // alone tells of them.
        const QSet<QByteArray> never{"popped-out attendee list", "check-in toast", "network info", "recipient list",
                                     "attendee panel more menu"};
        for (int i = 0; i < int(std::size(kPopUps)); ++i)
            for (const char* under : kPopUps[i].over)
                if (!never.contains(kPopUps[i].name))
                    QTest::addRow("%s over %s", kPopUps[i].name, under) << i << QString::fromUtf8(under);
    }
    void popUpsBelongToTheirWindow() { onRow(&TstDesktopWindows::belongs); }

    // Inside, on the main window: the list of numbers joined before opens
    // and closes as the user types, on the screen as in the program, while
    // the window manager lags behind the typing.
    void joinHistoryFollowsTypingOnABusyDesktop()
    {
        MainUiDlg* main = shownMainWindow();
        QVERIFY2(main, "the main window did not show");
        MainUIMeetingJoinWgt* panel = joinPanel(main);
        QVERIFY2(panel, "the join panel did not show");
        QLineEdit* edit = panel->numberBox()->lineEdit();
        QWidget* list = panel->numberBox()->popupList();
        const xcb_window_t id = idOf(list);
        X11Test::Probe probe;
        const QVector<uint32_t> before = taskBarEntries(probe);
        edit->clear();
        // "1" opens it on the numbers joined before (100000001, 100000002);
        // "11" matches none of them and closes it.
        {
            const HeldWindowManager held(probe.windowManagerPid());
            QVERIFY2(held.held(), "the window manager could not be held");
            for (int round = 0; round < 3; ++round) {
                QTest::keyClick(edit, Qt::Key_1);
                QVERIFY(list->isVisible());
                QTest::keyClick(edit, Qt::Key_1);
                QVERIFY(!list->isVisible());
                QTest::keyClick(edit, Qt::Key_Backspace);
                QTest::keyClick(edit, Qt::Key_Backspace);
            }
            serverHasOurRequests();
        }
        QVERIFY2(probe.windowManagerCaughtUp(kHang), "the window manager never answered");
        QVERIFY2(!probe.viewable(id), "the closed list is on the screen");
        QCOMPARE(taskBarEntries(probe), before);
        for (int round = 0; round < 3; ++round) {
            QTest::keyClick(edit, Qt::Key_1);
            QTRY_VERIFY2_WITH_TIMEOUT(probe.viewable(id), "the list never showed", kHang);
            QVERIFY2(probe.windowManagerCaughtUp(kHang), "the window manager never answered");
            QVERIFY2(probe.viewable(id), "the list left the screen");
            QCOMPARE(taskBarEntries(probe), before);
            QTest::keyClick(edit, Qt::Key_1);
            QTRY_VERIFY2_WITH_TIMEOUT(!probe.viewable(id), "the list stayed on the screen", kHang);
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClick(edit, Qt::Key_Backspace);
        }
    }

    // Inside: a window of ours shown and hidden again while the window
    // manager lags (the joining overlay of a group joined at once) is off
    // the screen and out of its hands once it caught up, and shows when
    // next shown; one shown a third time meanwhile is on the screen, and so
    // is one the window manager had, hidden and shown again meanwhile.
    // Inside: a window the window manager took in without the states it
    // was shown with, as when it read them while still deleting those of
    // the window's last showing, gets them.
    void windowTakenInWithoutItsStatesGetsThem_data()
    {
        QTest::addColumn<WindowKind::Kind>("kind");
        for (const auto& [name, kind] : kManagedKinds)
            QTest::newRow(name) << kind;
    }
    void windowTakenInWithoutItsStatesGetsThem()
    {
        QFETCH(WindowKind::Kind, kind);
        QWidget window;
        setUpOnTop(window, kind, QStringLiteral("共享工具栏"));
        X11Test::Probe probe;
        const xcb_window_t id = idOf(&window);
        {
            const HeldWindowManager held(probe.windowManagerPid());
            QVERIFY2(held.held(), "the window manager could not be held");
            window.show();
            serverHasOurRequests();
            probe.deleteProperty(id, "_NET_WM_STATE");
        }
        QTRY_VERIFY_WITH_TIMEOUT(probe.managed(id), kHang);
        QVERIFY2(probe.windowManagerCaughtUp(kHang), "the window manager never answered");
        QTRY_VERIFY2_WITH_TIMEOUT(keptOnTopAndOutOfTheTaskBar(probe, id, kind),
                                  qPrintable(probe.states(id).join(QLatin1Char(' '))), kHang);
    }

    void windowsShownAndHiddenOnABusyDesktop_data()
    {
        QTest::addColumn<WindowKind::Kind>("kind");
        QTest::addColumn<bool>("shownAgain");
        QTest::addColumn<bool>("managedFirst");
        for (const auto& [name, kind] : kManagedKinds) {
            QTest::addRow("%s hidden", name) << kind << false << false;
            QTest::addRow("%s shown again", name) << kind << true << false;
            QTest::addRow("%s managed, hidden and shown again", name) << kind << true << true;
        }
    }
    void windowsShownAndHiddenOnABusyDesktop()
    {
        QFETCH(WindowKind::Kind, kind);
        QFETCH(bool, shownAgain);
        QFETCH(bool, managedFirst);
        QWidget window;
        setUpOnTop(window, kind, QStringLiteral("正在进入讨论组"));
        X11Test::Probe probe;
        const xcb_window_t id = idOf(&window);
        if (managedFirst) {
            window.show();
            QTRY_VERIFY_WITH_TIMEOUT(probe.viewable(id) && probe.managed(id), kHang);
            QVERIFY(probe.windowManagerCaughtUp(kHang));
        }
        {
            const HeldWindowManager held(probe.windowManagerPid());
            QVERIFY2(held.held(), "the window manager could not be held");
            if (!managedFirst)
                window.show();
            serverHasOurRequests();
            window.hide();
            serverHasOurRequests();
            if (shownAgain) {
                window.show();
                serverHasOurRequests();
            }
        }
        QVERIFY2(probe.windowManagerCaughtUp(kHang), "the window manager never answered");
        const auto settled = [&] {
            return probe.viewable(id) == shownAgain && probe.clientList().contains(id) == shownAgain;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(settled(), shownAgain ? "the window shown again is not on the screen"
                                                        : "the hidden window stayed the window manager's",
                                  kHang);
        // Still so once what it did meanwhile has been handled both here
        // and by the window manager.
        QCoreApplication::processEvents();
        QVERIFY2(probe.windowManagerCaughtUp(kHang), "the window manager never answered");
        QVERIFY2(settled(), "it did not stay so");
        QVERIFY(!window.isMinimized());
        if (shownAgain)
            QVERIFY2(keptOnTopAndOutOfTheTaskBar(probe, id, kind),
                     qPrintable((FocusJournal::instance().print(), probe.states(id).join(QLatin1Char(' ')))));
        window.setVisible(!shownAgain);
        QTRY_VERIFY2_WITH_TIMEOUT(probe.viewable(id) != shownAgain && probe.clientList().contains(id) != shownAgain,
                                  "it did not show or hide as asked next", kHang);
    }

    // Inside, after the meeting: the main window's pop-ups over it, on the
    // screen and the window manager's.
    void mainWindowPopUpsShow_data() { mainWindowRows(); }
    void mainWindowPopUpsShow() { onMainRow(&TstDesktopWindows::isShown); }
    void mainWindowPopUpsBelongToIt_data()
    {
        // Qt's own pop-ups, which no window manager takes in.
        mainWindowRows({"scheduling form's drop-down list"});
    }
    void mainWindowPopUpsBelongToIt() { onMainRow(&TstDesktopWindows::belongs); }

    // Inside, logged out: the pop-ups of the log-in window and of the
    // windows opened from it, over them.
    void loginWindowPopUpsShow_data() { loginWindowRows(); }
    void loginWindowPopUpsShow() { onLoginRow(&TstDesktopWindows::isShown); }
    void loginWindowPopUpsBelongToIt_data()
    {
        // Qt's own pop-ups, which no window manager takes in.
        loginWindowRows({"saved accounts", "setup menu", "environment list"});
    }
    void loginWindowPopUpsBelongToIt() { onLoginRow(&TstDesktopWindows::belongs); }

    // Inside: after each of several whiteboard shares another attendee
    // ended, the room is still the window manager's, in the task bar and on
    // the screen.
    void roomStaysManagedAfterWhiteboardShares()
    {
        MeetingRoomDialog* room = m_room.room();
        QVERIFY(room);
        X11Test::Probe probe;
        const xcb_window_t roomId = idOf(room);
        ZelSim::joinAttendee("u777", "白板人");
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY_WITH_TIMEOUT(QGlobalData::Instance().GetVideoCtrPtrByUserID("u777"), kHang);
        for (int round = 0; round < 8; ++round) {
            QVERIFY(ZelSim::startAttendeeShare("u777", 3));
            QVERIFY(ZelSim::settle());
            QTRY_VERIFY_WITH_TIMEOUT(CGlobal::Instance().IsOtherShareBoard(), kHang);
            // The board and its bars taken in by the window manager, none
            // of those kept out of the task bar asking for attention there.
            QTRY_VERIFY2_WITH_TIMEOUT(unmanaged(probe).isEmpty(), qPrintable(unmanaged(probe).join(", ")), kHang);
            QVERIFY2(askingForAttention(probe).isEmpty(), qPrintable(askingForAttention(probe).join(", ")));
            // Each listed by a title of its own, not the program's name.
            QVERIFY2(untitled(probe).isEmpty(), qPrintable(untitled(probe).join(", ")));
            QVERIFY(ZelSim::endAttendeeShare("u777"));
            QVERIFY(ZelSim::settle());
            QTRY_VERIFY_WITH_TIMEOUT(!CGlobal::Instance().IsOtherShareBoard(), kHang);
            const auto state = [&] {
                return QStringLiteral("round %1: managed %2, listed %3, in the task bar %4, viewable %5")
                    .arg(round)
                    .arg(probe.managed(roomId))
                    .arg(probe.clientList().contains(roomId))
                    .arg(taskBarEntries(probe).contains(roomId))
                    .arg(probe.viewable(roomId));
            };
            QTRY_VERIFY2_WITH_TIMEOUT(probe.managed(roomId) && probe.clientList().contains(roomId)
                                          && taskBarEntries(probe).contains(roomId) && probe.viewable(roomId)
                                          && room->isVisible(),
                                      qPrintable(state()), kHang);
        }
    }

    // Inside: while the user shares the screen, its tip and the share
    // toolbar are taken in by the window manager, titled and kept out of
    // the task bar, where only the room (minimised) stays; the subtitle
    // band over the screen leaves what it shares in sight beside its box.
    void screenShareBarsStayOutOfTheTaskBar()
    {
        MeetingRoomDialog* room = m_room.room();
        QVERIFY(room);
        X11Test::Probe probe;
        // What the user shares, over the whole screen: the band stands as
        // low as it can clear of the picture in picture, wherever that is.
        const std::unique_ptr<QWidget> sharedScreen = sharedScreenOver(QGuiApplication::primaryScreen()->geometry());
        QVERIFY(sharedScreen);

        room->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(room, kHang));
        // Subtitles on, as the host turns them on.
        QVERIFY(clickMoreRow(room, "toolButton_openV2Subtitle"));
        QVERIFY(agreeTo(QStringLiteral("确定开启字幕？")));
        QVERIFY(QTest::qWaitFor([] { return CGlobalSubtitleData::bOpenV2Subtitle; }, kHang));
        QString why;
        DlgShareToolBar* bar = heldShareBar(room, &why);
        QVERIFY2(bar, qPrintable(QStringLiteral("the share toolbar did not come: ") + why));
        DlgShareTipBar* tip = DlgShareTipBar::GetInstance(nullptr);
        const auto settled = [&] {
            return QStringLiteral("not taken in: %1; asking for attention: %2")
                .arg(unmanaged(probe).join(", "), askingForAttention(probe).join(", "));
        };
        QTRY_VERIFY2_WITH_TIMEOUT(unmanaged(probe).isEmpty() && tip->isVisible() && bar->isVisible(),
                                  qPrintable(settled()), kHang);
        QVERIFY2(askingForAttention(probe).isEmpty(), qPrintable(settled()));
        QVERIFY2(untitled(probe).isEmpty(), qPrintable(untitled(probe).join(", ")));
        QTRY_COMPARE_WITH_TIMEOUT(taskBarEntries(probe), QVector<uint32_t>{idOf(room)}, kHang);
        // The room's check-in tag, its own window now, on the screen
        // although the room is minimised.
        for (QWidget* w : managedKinds())
            if (qobject_cast<MeetingRoomScreenTag*>(w))
                QVERIFY2(probe.viewable(idOf(w)), qPrintable(w->windowTitle()));

        // A line spoken: the band shows it in its box; beside the box the
        // screen shows what is shared, not the band's ground.
        ZelSim::SpeechLine line;
        line.wordId = "w1";
        line.userId = kGuest;
        line.name = "李四";
        line.zh = "大家好";
        line.en = "hello";
        ZelSim::speak(line);
        QVERIFY(ZelSim::settle());
        DlgV2SubtitleArea* band = nullptr;
        const bool bandShown = QTest::qWaitFor(
            [&] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* b = qobject_cast<DlgV2SubtitleArea*>(w); b && b->isVisible())
                        band = b;
                return band && !band->subtitleWindow()->boxRect().isEmpty();
            },
            kHang);
        QVERIFY2(bandShown, qPrintable(QStringLiteral("band %1, lines %2, subtitles %3")
                                           .arg(band ? QStringLiteral("shown") : QStringLiteral("not shown"))
                                           .arg(DlgV2Subtitle::shownLines().entries().size())
                                           .arg(ZelSim::subtitlesOn())));
        QVERIFY(QTest::qWaitForWindowExposed(band, kHang));
        // Of the band, what lies on the desk (the task bar aside), inside
        // the frame drawn round the shared screen; toasts taken away.
        const QRect desk = QGuiApplication::primaryScreen()->availableGeometry().adjusted(10, 10, -10, -10);
        dropToastsBut(nullptr);
        QString covering;
        const auto coveredBeside = [&] {
            const QRect onScreen = probe.onScreen(idOf(band));
            const QRect seenArea = onScreen & desk;
            if (onScreen.size() != band->size() || seenArea.isEmpty())
                return -1;
            const QImage seen = probe.image(probe.root(), seenArea);
            if (seen.size() != seenArea.size())
                return -1;
            // The box as the band lays it out, whatever its window shape.
            DlgV2Subtitle* subtitles = band->subtitleWindow();
            const QRect box(subtitles->mapTo(band, subtitles->boxRect().topLeft()), subtitles->boxRect().size());
            // Our other windows on the screen there (the user's own video)
            // are no band; the frame round the shared screen is its edges.
            QRegion others;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w != band && w != sharedScreen.get() && w->isVisible() && probe.viewable(idOf(w)))
                    others += w->mask().isEmpty() ? QRegion(w->frameGeometry())
                                                  : w->mask().translated(w->geometry().topLeft());
            int covered = 0;
            QRect where;
            for (int y = 0; y < seen.height(); y += 3)
                for (int x = 0; x < seen.width(); x += 3)
                    if (!box.contains(seenArea.topLeft() - onScreen.topLeft() + QPoint(x, y))
                        && !others.contains(seenArea.topLeft() + QPoint(x, y))
                        && !near(seen.pixel(x, y), kShared.rgb(), 8)) {
                        ++covered;
                        where |= QRect(seenArea.topLeft() + QPoint(x, y), QSize(1, 1));
                        if (covered == 1)
                            covering = QColor(seen.pixel(x, y)).name();
                    }
            covering = QStringLiteral("%1 sampled pixel(s) in (%2, %3 %4 x %5), the first %6; the band %7 x %8 at "
                                      "(%9, %10)")
                           .arg(covered)
                           .arg(where.x())
                           .arg(where.y())
                           .arg(where.width())
                           .arg(where.height())
                           .arg(covering)
                           .arg(onScreen.width())
                           .arg(onScreen.height())
                           .arg(onScreen.x())
                           .arg(onScreen.y());
            return covered;
        };
        const bool inSight = QTest::qWaitFor([&] { return coveredBeside() == 0; }, kHang);
        QVERIFY2(inSight, qPrintable(QStringLiteral("beside the subtitle box the shared screen is hidden: ") + covering));

        // The share ended as the user ends it: the bar's end button and
        // its question; its windows go with it.
        const QPointer<QWidget> bandLeft(band);
        QCOMPARE(heldShareBar(room), bar);
        DlgLumoMsgBox* endAsk = endShareQuestion(bar);
        QVERIFY(endAsk);
        QVERIFY(clickWidget(endAsk->okButton()));
        QVERIFY(ZelSim::settle());
        QVERIFY(QTest::qWaitFor(
            [&] { return !tip->isVisible() && !bar->isVisible() && (!bandLeft || !bandLeft->isVisible()); }, kHang));
    }

    // Inside, a plain member of a meeting whose host, another attendee,
    // runs breakout groups: each window the member meets as the host
    // invites, moves, ends or the group refuses him, and his leave prompts,
    // over the windows he may have open then; on the screen and the room's.
    void memberBreakoutPopUps_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("under");
        for (int i = 0; i < int(std::size(kMemberPopUps)); ++i)
            for (const char* under : kMemberPopUps[i].over)
                QTest::addRow("%s over %s", kMemberPopUps[i].name, under) << i << QString::fromUtf8(under);
    }
    void memberBreakoutPopUps()
    {
        QFETCH(int, index);
        // Each row in a meeting of its own: what a row leaves behind (groups
        // running, an end counting down, a held move) goes with the meeting.
        const bool joined = roomUp(RoomTest::Join(), false);
        QVERIFY2(joined, "the member's meeting did not open");
        QWidget* under = openUnder();
        QVERIFY2(under, "the window under it did not open");
        onRow(under, [&] { return kMemberPopUps[index].open(m_room.room()); }, false,
              &TstDesktopWindows::shownAndBelongs);
    }

    // Inside: each window the user opens from the share toolbar while
    // sharing the screen, the room minimised: on the screen over what is
    // shared, and the window manager's as the room's. The share runs on
    // from row to row and ends after the last.
    void shareToolbarPopUps_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(kSharePopUps)); ++i)
            QTest::newRow(kSharePopUps[i].name) << i;
    }
    void shareToolbarPopUps()
    {
        QFETCH(int, index);
        const SharePopUp& row = kSharePopUps[index];
        MeetingRoomDialog* room = m_room.room();
        QVERIFY(room);
        // What the user shares, over the whole screen; before it, the
        // windows he opens again while sharing were open over the room.
        if (!m_sharedScreen) {
            for (const SharePopUp& p : kSharePopUps)
                if (p.openedBefore)
                    QVERIFY2(openedAndClosedOver(room, p.openedBefore), p.openedBefore);
            m_sharedScreen = sharedScreenOver(QGuiApplication::primaryScreen()->geometry());
        }
        QVERIFY(m_sharedScreen);
        QString why;
        DlgShareToolBar* bar = heldShareBar(room, &why);
        QVERIFY2(bar, qPrintable(QStringLiteral("the share toolbar did not come: ") + why));
        m_top = room;
        m_under = bar;
        m_behind = m_sharedScreen.get();
        onRow(m_sharedScreen.get(), [&] { return row.open(room, bar); }, false,
              &TstDesktopWindows::shownAndBelongs);
        // Closed as the user closes it: its button again, or its 取消.
        if (m_open && m_open->isVisible()) {
            if (row.toggle != DlgShareToolBar::BtnNone) {
                QVERIFY(heldShareBar(room) == bar);
                clickBar(bar, row.toggle);
                QTRY_VERIFY_WITH_TIMEOUT(!m_open || !m_open->isVisible(), kHang);
            } else if (m_open == DlgLumoMsgBox::NonblockTip()) {
                QVERIFY(clickWidget(m_open->findChild<QPushButton*>(QStringLiteral("pushButtonCancel"))));
            }
        }
        // The window manager hands the focus on as the window closes: never
        // to the picture in picture, which has nothing to type into.
        QVERIFY2(!activeForTheWindowManager(QtVideoHelper::GetPicInPicWidgetPtr()), qPrintable(whoHasTheFocus(bar)));
        // After the last row, or a failed one, the cleanup ends the share.
        m_shareRunsOn = index + 1 < int(std::size(kSharePopUps)) && !QTest::currentTestFailed();
    }

    // Inside: the picture in picture the screen module shows by itself
    // while the user shares leaves the focus in the share toolbar.
    void pictureInPictureLeavesTheFocus()
    {
        MeetingRoomDialog* room = m_room.room();
        QVERIFY(room);
        m_sharedScreen = sharedScreenOver(QGuiApplication::primaryScreen()->geometry());
        QVERIFY(m_sharedScreen);
        QString why;
        DlgShareToolBar* bar = heldShareBar(room, &why);
        QVERIFY2(bar, qPrintable(QStringLiteral("the share toolbar did not come: ") + why));
        QWidget* pip = QtVideoHelper::GetPicInPicWidgetPtr();
        QVERIFY(pip);
        QTRY_VERIFY_WITH_TIMEOUT(pip->isVisible(), kHang);
        QVERIFY2(activeForTheWindowManager(bar), qPrintable(whoHasTheFocus(bar)));
        // Off and on again, as the module does when the setting to hide it
        // is switched or the large picture goes and comes.
        QtVideoHelper::SetShowPicInPic(false);
        QTRY_VERIFY_WITH_TIMEOUT(!pip->isVisible(), kHang);
        QtVideoHelper::SetShowPicInPic(true);
        QTRY_VERIFY_WITH_TIMEOUT(pip->isVisible(), kHang);
        QVERIFY2(activeForTheWindowManager(bar), qPrintable(whoHasTheFocus(bar)));
        endTheShare(bar);
    }
};

ZEL_TEST_MAIN(TstDesktopWindows)
#include "tst_desktopwindows.moc"
