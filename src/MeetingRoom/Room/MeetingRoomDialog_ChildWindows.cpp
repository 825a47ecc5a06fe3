// The room's child windows: built when the room is completed (the hidden
// dialogs when first needed), wired to the room, deleted at its teardown.
#include "Component/WindowKind.h"
#include "CGlobal.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "Dialog/DlgLumoMsgBox.h"
#include "HubFont.h"
#include "MeetingRoom/Video/AttendeeVideoLayout.h"
#include "MeetingRoom/Attendees/ChatWidget.h"
#include "MeetingRoom/Video/DlgLayoutAddAttendee.h"
#include "MeetingRoom/Video/DlgLayoutSelection.h"
#include "MeetingRoom/Settings/DlgQosMonitor.h"
#include "MeetingRoom/Share/DlgSelectShareSource.h"
#include "MeetingRoom/Share/DlgShareOtherTipBar.h"
#include "MeetingRoom/Share/DlgShareTipBar.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsAudioSettingDlg.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsBasicSettingDlg.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsSubtitleSettingDlg.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussion.h"
#include "MeetingRoom/Toolbar/MoreMenuWidget.h"
#include "MeetingRoom/Share/MultiDisplayConfigDlg.h"
#include "MeetingRoom/Settings/PopMenuCameraList.h"
#include "MeetingRoom/Settings/PopMenuMicList.h"
#include "MeetingRoom/Settings/PopMenuSpeakList.h"
#include "MeetingRoom/Toolbar/ToolBarMoreWidget.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "MainUI/MainUIMeetingShareDlg.h"
#include "MeetingRoom/Breakout/GroupDiscussLoading.h"
#include "MeetingRoom/Attendees/CheckInReminder.h"
#include "MeetingRoom/Attendees/MeetingRoomCheckInDialog.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussionIn.h"
#include "MeetingRoom/Shell/MeetingRoomScreenTag.h"
#include "MeetingRoom/Shell/MeetingRoomScreenTimeTag.h"
#include "MeetingRoom/Share/ShareDesktopScreenFrame.h"
#include "MeetingRoom/Settings/VideoSettingPopWindow.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "MeetingRoom/Shell/WidgetFullScreenButton.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"
#include "ZelMeetingDLL.h"

#include <QDebug>

namespace {
// Starting place of both tags within the video area, before RealSize converts it.
constexpr int kInitialTagX = 20;
constexpr int kInitialTagY = 12;

// The one check-in dialog, made when first needed, brought to the front
// with the focus: the user asked for it.
void showCheckInDialog()
{
    // The dialog has no parent, so no widget deletes it: it stays in s_pInst until DeInitChildDlg
    // deletes it and clears the pointer, after which the next call builds a new one.
    if (!MeetingRoomCheckInDialog::s_pInst)
        MeetingRoomCheckInDialog::s_pInst = new MeetingRoomCheckInDialog(nullptr);
    MeetingRoomCheckInDialog* dlg = MeetingRoomCheckInDialog::s_pInst;
    // Hidden first even when it is already open, so that openForUser starts from the same state
    // each time.
    dlg->hide();
    WindowKind::openForUser(dlg);
}

// Changing the flags restyles the whole window: only where there is something to change.
void notOnTop(QWidget* w)
{
    if (w && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        WindowKind::setOnTop(w, false);
}

// A hidden dialog of the room as it was built at the join before: hidden,
// not on top (the room raises it over a share when it shows it).
template <typename T> T* hiddenWindow(T* w)
{
    // Returns the pointer it was given, so a build function can wrap the call around new and hand
    // the result straight to its holder.
    w->hide();
    notOnTop(w);
    return w;
}
} // namespace

// The more menu's check-in row: a start is launched once the dialog shows.
void MeetingRoomDialog::onMoreCheckIn(bool bStartCheckIn)
{
    qInfo() << "[APP]sigMoreCheckIn bStartCheckIn:" << (bStartCheckIn ? "true" : "false");
    showCheckInDialog();
    // With false the row only opens the dialog to view the check-in; with true the launch goes out
    // under the name of the joined meeting.
    if (bStartCheckIn)
        CZelSignalHelper::GetInstance()->LaunchCheckIn(true, QGlobalFunc::GetJoinMeetingName().toStdString());
}

// Only registers how each window is made; the lambdas run later, so what they read is the state at
// that moment, not at the join. Most windows get no parent and therefore depend on the reset()
// calls in DeInitChildDlg to be deleted.
void MeetingRoomDialog::setUpLazyWindows()
{
    m_layoutSelection.setBuild([this] {
        auto* dlg = hiddenWindow(new DlgLayoutSelection(this));
        // Connected inside the build function, so a dialog that is built again after a reset is
        // wired again too.
        connect(dlg, &DlgLayoutSelection::sendMessageOpenLayout, this,
                &MeetingRoomDialog::onDlgLayoutSelectionOpenLayout);
        return dlg;
    });
    m_layoutAddAttendee.setBuild([this] { return hiddenWindow(new DlgLayoutAddAttendee(this)); });
    m_meetingShareDlg.setBuild([this] {
        auto* dlg = new MainUIMeetingShareDlg(nullptr);
        // Style and invitation are filled in before the dialog is handed out, so it is complete
        // when it is first shown.
        dlg->SetStyleSheetFile(QStringLiteral(":/qss/mainuimeetingsharedlg-meeting.qss"), true);
        fillInvitation(dlg);
        return hiddenWindow(dlg);
    });
    // Built with the role the user has now, which may have changed since the join.
    m_basicSettingDlg.setBuild(
        [this] { return hiddenWindow(new MeetingMoreSettingsBasicSettingDlg(roleNow(), nullptr)); });
    m_multiDisplayDlg.setBuild([] { return hiddenWindow(new MultiDisplayConfigDlg(nullptr)); });
    m_groupDiscussion.setBuild([this] {
        auto* dlg = hiddenWindow(new MeetingRoomGroupDiscussion(nullptr));
        // OnSetCustomerGroupRiht passes a new limit only to a dialog that exists. One built later
        // has to fetch the limit here, or it would miss every change made before.
        dlg->SetMaxGroup(m_roles->maxGroups());
        return dlg;
    });
    m_groupLoading.setBuild([] { return hiddenWindow(new GroupDiscussLoading(nullptr)); });
    m_shareSource.setBuild([] {
        auto* picker = new DlgSelectShareSource(nullptr);
        picker->hide();
        notOnTop(picker);
        return picker;
    });
    m_qosMonitor.setBuild([] {
        auto* monitor = new DlgQosMonitor(nullptr);
        monitor->hide();
        // The attendee figures are loaded as part of the build, since the monitor may be made long
        // after the attendees came in. Its on-top flag stays as the constructor left it, unlike
        // the windows that pass through hiddenWindow.
        monitor->updateAttendeInfo();
        return monitor;
    });
}

// Needs the form, m_roles and the three device pop-up menus to exist already, as it connects to
// them. It is meant to run once for a room: a second run would replace the pointers held here and
// connect the hub's signals twice, because DeInitChildDlg deletes windows but does not disconnect
// the hub.
void MeetingRoomDialog::InitChildDlg()
{
    m_pShareDesktopFrame = new ShareDesktopScreenFrame(nullptr);

    // The build functions are set before any signal is connected, so a handler that asks for a
    // lazy window finds its holder ready.
    setUpLazyWindows();
    // A static call, so the options are reset for this meeting although no picker has been built
    // yet.
    DlgSelectShareSource::ResetShareOptions();

    m_pToolBarMore = new ToolBarMoreWidget(m_roles->joinRole(), nullptr);
    ui->toolbarWidget->holdShownWhile(m_pToolBarMore);
    // The menu receives a function instead of values. Each call collects the rights anew from the
    // signal helper and the room, so a right granted or withdrawn after the join is seen the next
    // time the menu asks.
    m_pToolBarMore->setRightsSource([this] {
        CZelSignalHelper* sig = CZelSignalHelper::GetInstance();
        MoreMenuRights rights;
        rights.inGroup = sig->IsInGroupDiscussion();
        rights.discussCapacity = sig->GetDiscussCapacity();
        rights.translation = sig->IsMeetingTranslationRight();
        rights.summary = sig->IsMeetingSummaryRight();
        rights.creatorAccount = sig->IsCreaterSameAccount();
        rights.groupButton = IsShowGroupDiscussBtn();
        return rights;
    });
    connect(m_pToolBarMore, &ToolBarMoreWidget::sigMoreSubtitleSettings, this, &MeetingRoomDialog::onMoreSubtitleSettings);
    connect(m_pToolBarMore, &ToolBarMoreWidget::sigMoreRecordClicked, this, &MeetingRoomDialog::onMoreRecordInMeeting);
    // Goes straight to the toolbar, so the button that opened the menu does not stay checked once
    // the menu reports that it hides.
    connect(m_pToolBarMore, &ToolBarMoreWidget::sigHideToolbarMoreMenu, ui->toolbarWidget, &ToolBarWidget::UncheckMore);
    connect(m_pToolBarMore, &ToolBarMoreWidget::sigMoreAudioSetting, this, &MeetingRoomDialog::onMoreAudioSetting);
    connect(m_pToolBarMore, &ToolBarMoreWidget::sigMoreBasicMeetingSetting, this,
            &MeetingRoomDialog::onMoreBasicMeetingSetting);
    connect(m_pToolBarMore, &ToolBarMoreWidget::sigMoreVideoSetting, this, &MeetingRoomDialog::onMoreVideoSetting);
    connect(m_pToolBarMore, &ToolBarMoreWidget::sigMoreGroupDiscussion, this, &MeetingRoomDialog::onMoreGroupDiscussion);
    connect(m_pToolBarMore, &ToolBarMoreWidget::sigMoreCheckIn, this, &MeetingRoomDialog::onMoreCheckIn);
    connect(m_pToolBarMore, &ToolBarMoreWidget::sigMoreSubtitles, this, &MeetingRoomDialog::onMoreSubtitles);
    connect(m_pToolBarMore, &ToolBarMoreWidget::sigSubtitlesClosed, this, &MeetingRoomDialog::onSubtitlesClosed);
    connect(m_pToolBarMore, &ToolBarMoreWidget::sigMoreAISummary, this, &MeetingRoomDialog::onMoreAISummary);
    connect(m_pToolBarMore, &ToolBarMoreWidget::sigMoreControlAssistant, this,
            &MeetingRoomDialog::onMoreControlAssistant);
    // Comes after the menu is made, as the check-in handlers connected there update m_pToolBarMore
    // and skip the update while it is null.
    InitMoreMenuSlotMap();

    // The audio settings follow the device lists from the join on.
    m_pAudioSettingDlg = hiddenWindow(new MeetingMoreSettingsAudioSettingDlg(nullptr));
    // The picture-in-picture choice holds from the join, settings opened or not.
    QtVideoHelper::SetShowPicInPic(!CGlobal::Instance().IsPicInPicHide());

    // Made now and not on first use: the handlers for settings, members, help list and start pass
    // their data on only if the panel exists. A panel built when first opened would lack all that
    // arrived before.
    m_pGroupDiscussionIn = new MeetingRoomGroupDiscussionIn(nullptr);
    // The quality monitor is built when first opened; the quality report
    // needs the machine's figures from the start.
    DlgQosMonitor::adoptMachineFigures();
    m_pGroupDiscussionIn->hide();
    connect(m_pGroupDiscussionIn, &MeetingRoomGroupDiscussionIn::sigRecreateGroup, this,
            &MeetingRoomDialog::OnSigRecreateGroup);
    connect(m_pGroupDiscussionIn, &MeetingRoomGroupDiscussionIn::sigGroupDiscussTip, this,
            &MeetingRoomDialog::OnSigGroupDiscussTip);

    // The result of new is dropped on purpose: the code relies on the constructor to enter the
    // window in s_pInst, which is read back on the next line. If it did not, the hide() below
    // would run on a null pointer.
    if (!VideoSettingPopWindow::s_pInst)
        new VideoSettingPopWindow(nullptr);
    // A second pointer to the window in s_pInst, not an owner. DeInitChildDlg deletes through
    // s_pInst and then has to clear this one as well.
    m_pVideoSettingWnd = VideoSettingPopWindow::s_pInst;
    m_pVideoSettingWnd->hide();

    m_pShareOtherTipBar = new DlgShareOtherTipBar(ui->widgetAttendeeVideoLayout);
    // The share tip bar is a shared instance that is not deleted in this code. Passing the room as
    // context makes Qt drop the connection when the room is destroyed, so the lambda cannot run
    // with a dead this.
    connect(DlgShareTipBar::GetInstance(nullptr), &DlgShareTipBar::sigShowShareTipBar, this, [this](bool bShow) {
        qInfo() << "[APP]sigShowShareTipBar bShow:" << (bShow ? "true" : "false");
        m_pShareOtherTipBar->Show(bShow);
    });

    m_pWidgetFullScreenButton = new WidgetFullScreenButton(ui->widgetAttendeeVideoLayout);
    // A child widget created after its parent is visible stays hidden until it is shown
    // explicitly; raise() then puts it above its siblings in the video area.
    m_pWidgetFullScreenButton->showNormal();
    m_pWidgetFullScreenButton->raise();
    connect(m_pWidgetFullScreenButton, &WidgetFullScreenButton::sigFullScreen, this,
            &MeetingRoomDialog::onFullScreenButton);

    QGlobalData& hub = QGlobalData::Instance();
    m_pScreenTimeTag = new MeetingRoomScreenTimeTag(ui->widgetAttendeeVideoLayout);
    m_pScreenTimeTag->move(RealSize(kInitialTagX), RealSize(kInitialTagY));
    // The timing may have begun before this tag existed, so the start is announced again. The
    // signal comes from the hub, so its other listeners receive it a second time too.
    if (hub.m_bTimingRunning)
        emit hub.sigMeetingTimeStart();
    // A tag of another width needs placing again. The own share decides which of the two placing
    // methods does it, and the check-in tag below follows the same rule.
    connect(m_pScreenTimeTag, &MeetingRoomScreenTimeTag::sigScreenTimeTagWidthChange, this, [this] {
        if (QGlobalData::Instance().IsSelfShare())
            ShowScreenTagForLocalShare();
        else
            ShowScreenTag();
    });

    m_pScreenTag = new MeetingRoomScreenTag(ui->widgetAttendeeVideoLayout);
    m_pScreenTag->move(RealSize(kInitialTagX), RealSize(kInitialTagY));
    qInfo() << "[APP]MeetingRoomDialog QGlobalData::Instance().m_bStartCheckIn:"
            << (hub.m_bStartCheckIn ? "true" : "false") << ",m_pWidgetFullScreenButton->pos():"
            << m_pWidgetFullScreenButton->pos();
    // False means that a check-in is running, since launching one clears the flag and ending it
    // sets it. Someone who joins in the middle of a check-in thus gets the tag at once.
    if (!hub.m_bStartCheckIn) {
        m_pScreenTag->showNormal();
        WindowKind::raise(m_pScreenTag);
    }
    connect(&hub, &QGlobalData::sigSignInTagWidthChange, this, [this] {
        if (QGlobalData::Instance().IsSelfShare())
            ShowScreenTagForLocalShare();
        else
            ShowScreenTag();
    });
    // What a click does depends on the user. Not yet checked in: the reminder. Checked in: the
    // dialog, but only for a role below 3 or for the one who started the check-in. For example,
    // role 2 opens it, while role 3 who did not start it gets nothing.
    connect(m_pScreenTag, &MeetingRoomScreenTag::sigClickSignInTag, this, [this] {
        QGlobalData& data = QGlobalData::Instance();
        if (!data.m_bSignedIn) {
            CheckInReminder::show();
            return;
        }
        if (roleNow() < 3 || data.IsLocalStartSignIn())
            showCheckInDialog();
    });
    connect(&hub, &QGlobalData::sigLocalShareStatusChange, this, &MeetingRoomDialog::ShowScreenTagForLocalShare);
    connect(&hub, &QGlobalData::sigSwitchDualMode, this, [this](bool bOpenDualScreen) {
        qInfo() << "[APP]bDualMode:" << (bOpenDualScreen ? "true" : "false");
        SetToolBarFloat(false);
        ShowScreenTagForLocalShare();
        // In full screen the room is fitted again to the desktop it is now on, one pixel beyond
        // each edge. A desktop of 1920 by 1080 at 0,0 gives a window of 1922 by 1082 at -1,-1.
        if (m_bFullScreen) {
            setGeometry(QGlobalData::GetCurDesktopRect(this).adjusted(-1, -1, 1, 1));
            raise();
        }
        m_pShareOtherTipBar->Show(true);
        changeRecordBarWindowState();
    });

    m_pSubtitleSettingDlg = new MeetingMoreSettingsSubtitleSettingDlg(nullptr);
    m_pSubtitleSettingDlg->hide();
    // The casts are needed because a braced list in a range for must hold one single type. The
    // audio dialog is not in the list, as hiddenWindow has already treated it.
    for (QWidget* w : {static_cast<QWidget*>(m_pVideoSettingWnd), static_cast<QWidget*>(m_pSubtitleSettingDlg)})
        notOnTop(w);

    // The settings buttons of the device lists use the same handlers as the more menu, so both
    // ways open the same window. Speaker and microphone share the audio settings.
    connect(m_pPopMenuSpeakList, &PopMenuSpeakList::sigBtnSettingsClicked, this, &MeetingRoomDialog::onMoreAudioSetting);
    connect(m_pPopMenuMicList, &PopMenuMicList::sigBtnSettingsClicked, this, &MeetingRoomDialog::onMoreAudioSetting);
    connect(m_pPopMenuCameraList, &PopMenuCameraList::sigBtnSettingsClicked, this,
            &MeetingRoomDialog::onMoreVideoSetting);

    // Esc is sent on as the button's own signal, so leaving full screen takes the same path
    // through onFullScreenButton as the button does. Outside full screen the key does nothing
    // here. The pointer is checked because DeInitChildDlg clears it while this connection lives
    // on.
    connect(&hub, &QGlobalData::sigPressKeyEsc, this, [this] {
        if (m_bFullScreen && m_pWidgetFullScreenButton)
            emit m_pWidgetFullScreenButton->sigFullScreen(true);
    });
}

namespace {
// Takes the pointer by reference so that the caller's own variable becomes null. Deleting null is
// harmless, so a window that was not made needs no check.
template <typename T> void deleteAndClear(T*& p)
{
    delete p;
    p = nullptr;
}
} // namespace

// Windows without a parent are not deleted with the form, so each must be released here. The lazy
// ones go through their holders, the others through deleteAndClear, which leaves null for handlers
// that may still be called.
void MeetingRoomDialog::DeInitChildDlg()
{
    m_moreMenu.reset();
    deleteAndClear(m_pChatWidget);
    deleteAndClear(m_pSideMenu);
    m_shareSource.reset();
    m_qosMonitor.reset();
    m_meetingShareDlg.reset();
    m_basicSettingDlg.reset();
    deleteAndClear(m_pAudioSettingDlg);
    deleteAndClear(m_pSubtitleSettingDlg);
    m_multiDisplayDlg.reset();
    m_groupDiscussion.reset();
    deleteAndClear(m_pGroupDiscussionIn);
    m_groupLoading.reset();
    m_layoutSelection.reset();
    m_layoutAddAttendee.reset();
    // This and the video settings window are held in statics that outlive the room. Without
    // clearing them, the next room would take the old address for a window it can use.
    deleteAndClear(MeetingRoomCheckInDialog::s_pInst);
    deleteAndClear(VideoSettingPopWindow::s_pInst);
    // Points to the window just deleted through s_pInst, so it is cleared and not deleted again.
    // showSettingsWindow ignores a null window.
    m_pVideoSettingWnd = nullptr;
    // Over the extended screen the viewer tip bar is a window of its own.
    delete m_pShareOtherTipBar.data();
    // The tags and the button are children of the video area and go with
    // the form.
    m_pScreenTimeTag = nullptr;
    m_pScreenTag = nullptr;
    // The Esc handler tests this pointer, so it must not keep the address of a button that goes
    // with the form.
    m_pWidgetFullScreenButton = nullptr;
}

// The getters lend the window: the holders stay the owners, and a caller must neither delete the
// pointer nor keep it beyond DeInitChildDlg or, for the share windows, ReleaseChildDlg.
GroupDiscussLoading* MeetingRoomDialog::GetGroupLoadingPtr() const { return m_groupLoading.get(); }
MainUIMeetingShareDlg* MeetingRoomDialog::GetMeetingShareDlgPtr() const { return m_meetingShareDlg.get(); }
MeetingMoreSettingsBasicSettingDlg* MeetingRoomDialog::GetBasicSettingDlgPtr() const { return m_basicSettingDlg.get(); }
MeetingRoomGroupDiscussion* MeetingRoomDialog::GetGroupDiscussionPtr() const { return m_groupDiscussion.get(); }
MultiDisplayConfigDlg* MeetingRoomDialog::GetMultiDisplayDlgPtr() const { return m_multiDisplayDlg.get(); }
DlgLayoutSelection* MeetingRoomDialog::GetLayoutSelectionPtr() const { return m_layoutSelection.get(); }
DlgLayoutAddAttendee* MeetingRoomDialog::GetLayoutAddAttendeePtr() const { return m_layoutAddAttendee.get(); }
MoreMenuWidget* MeetingRoomDialog::GetMoreMenuPtr() const { return m_moreMenu.get(); }
DlgSelectShareSource* MeetingRoomDialog::GetSelectShareSourcePtr() const { return m_shareSource.get(); }
// Null once the bar has been destroyed, also when its parent, the video area, deleted it: the
// member is a guarded pointer that follows the widget.
DlgShareOtherTipBar* MeetingRoomDialog::GetShareOtherTipBarPtr() const { return m_pShareOtherTipBar.data(); }

// Releases just these two ahead of the full teardown. DeInitChildDlg resets them once more, so a
// holder must accept a reset when it is already empty.
void MeetingRoomDialog::ReleaseChildDlg()
{
    m_meetingShareDlg.reset();
    m_shareSource.reset();
}

void MeetingRoomDialog::onMoreAudioSetting() { showSettingsWindow(m_pAudioSettingDlg); }
void MeetingRoomDialog::onMoreVideoSetting() { showSettingsWindow(m_pVideoSettingWnd); }

// Over the own share and in front of the room, in the middle of the screen.
void MeetingRoomDialog::showSettingsWindow(QWidget* pWindow)
{
    if (!pWindow)
        return;
    // Raised over the share first, then opened with the focus, and centred last, when the window
    // is already showing.
    TestRaiseTop(pWindow);
    WindowKind::openForUser(pWindow);
    QGlobalFunc::MakeWidgetToCenter(pWindow);
}

