#pragma once
// The meeting-room window: a frameless dialog with the title bar, the video
// area, the toolbar and the attendee and chat side panel. The meeting
// controller builds it on the join, completes it with Init and deletes it
// once the room has left the meeting.
//
// One class over several areas; each source file MeetingRoomDialog<name>.cpp
// in this folder has one job; what is no widget's lives in plain objects in
// ../Session/, the meeting session and the state objects the room holds:
//   (none)                 construction, Init, teardown, the right word
//   Form                   the room's form: its widgets built and named
//   _Accessors             what other windows reach of the room, window events
//   _Applications          applications and the host's invitations to speak
//   _AttendeeActions       the per-attendee menu and mute-all
//   _Attendees             attendees joining and leaving, the attendee count
//   _Breakout              breakout rights, settings, members, help list
//   _CheckInState          the check-in state the more menu shows
//   _ChildWindows          the child windows: built, wired, deleted
//   _DeviceCommands        switching the local devices; a host's device requests
//   _Devices               devices plugged in or out, devices in use, media errors
//   _Messages              the room's entry for the library's messages, handlers with no
//                          other home (rows: Common/LibraryMessageTable.h, routes:
//                          Controller/LibraryMessageRoutes.cpp)
//   _EnterMediaRoom        tiles handed over, the media room entered off the window's way
//   _Frameless             resize cursors, resizing and moving the frameless window
//   _Hands                 raised hands and applications to speak
//   _HostControls          a host's or administrator's microphone and camera controls
//   _InvitedContacts       placeholder tiles of chat contacts called in
//   _Invite                the invitation link, long and short
//   _Joining               filling the room from the join record
//   _Layout                side-panel styles, subtitle strip, re-layout, screen tags
//   _Leave                 the leave prompt, the exit steps, the media room left for a group
//   _LibrarySignals        the library's signal object: locks, pauses, check-in, group steps
//   _LocalShareLook        the room's look during the local share, share-code sharing
//   _MediaReports          volumes and voice activation, statistics, network, sentences
//   _MediaRoomEntered      the media room entered: missing devices, local media started
//   _MeetingState          chat, application answers, password, the meeting's end
//   _MessageBoxAnswers     answers given in the shared message box, by its tag
//   _MoreMenuEntries       the more menu's settings, recording and layout-editor entries
//   _Popups                pop-ups opened for the toolbar, end-of-share questions
//   _PromptAnswers         answers to the room's own prompts, deferred actions
//   _RecordingBar          the local recording bar started or ended
//   _Refresh               refreshing what depends on one attendee, attendee search
//   _Rejoin                reconnecting notice, resynchronisation after a rejoin
//   _RemoteStreams         which remote audio and video the room receives
//   _RoleChanges           host, administrator and guest changes, removals, renames
//   _ShareBroadcasts       others' share broadcasts, screenshot and whiteboard rights
//   _ShareEvents           share requests and answers, ending shares, others' share streams
//   _SpotlightAndLayouts   the spotlight, the layout picker and the layout button
//   _Timers                the room's timers and small slots
//   _Toolbar               the toolbar's clicks and its device pickers
//   _WhiteboardReactions   whiteboard start failures and the screen switch
//   _WindowCommands        keyboard, tray and hub ways out and back, panel toggles
//   _WindowStates          normal, maximised, full screen, minimised, widened
//   _Wiring                connections to the application, hub, title bar and timers
//   Session/MeetingSession the session under the room: owns the local media
//   Session/LocalMedia     microphone, camera, speaker, own share; who may open them
//   Session/RoomLeaving    the leave: end code, watchdog, group move, quit after it
//   Session/RoomTiles      attendee names, stream reports waiting for their tiles
//   Session/MediaReportLog which media reports get a log line
//   Session/RoomShares     another's share shown, share kinds, the rejoin's share step
//   Session/RoomRoleState  join role, breakout rights, recording grant

#include "Common/OutsideText.h"
#include "Component/LazyWindow.h"
#include "MeetingRoom/Session/RoomLeaving.h"
#include "MeetingRoom/Session/RoomRoleState.h"
#include "MeetingRoom/Session/RoomShares.h"
#include "MeetingRoom/Session/MediaReportLog.h"
#include "MeetingRoom/Session/RoomTiles.h"
#include "ZelMeetingState.h"
#include "ZelMeetingTypes.h"

#include <QDialog>
#include <QMap>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

class CZelRTCHelper;
class IZelCloudRTCVideoRenderCallback;
class LibraryMessage;
class QButtonGroup;
class QTime;
class QFrame;
class QLabel;
class QPushButton;
class ApplyListWidget;
class AttendeeWidget;
class ChatWidget;
class CVideoCtrl;
class EnterpriseContact;
class MeetingRoomTileFiller;
class Caption_Right_Wgt;
class Toast;
class DlgAISummary;
class GroupDiscussLoading;
class DlgLayoutAddAttendee;
class DlgLayoutSelection;
class DlgQosMonitor;
class DlgSelectShareSource;
class DlgShareOtherTipBar;
class MainUIMeetingShareDlg;
class MeetingMoreSettingsAudioSettingDlg;
class MeetingMoreSettingsBasicSettingDlg;
class MeetingMoreSettingsSubtitleSettingDlg;
class MeetingRoomGroupDiscussion;
class MoreMenuWidget;
class MultiDisplayConfigDlg;
class ToolBarMoreWidget;
class ToolBarWidget;
class VideoSettingPopWindow;
class MeetingRoomGroupDiscussionIn;
class MeetingRoomScreenTag;
class ShareDesktopScreenFrame;
class MeetingRoomMinDialog;
class MeetingSession;
class MeetingRoomScreenTimeTag;
class MeetingRoomSideWnd;
class MeetingroomRaiseHandWgt;
class MyBlueToolTip;
class PopMenuCameraList;
class PopMenuMicList;
class PopMenuSpeakList;
class RecordFloatBar;
enum class RecordEnd : int;
class WidgetMacTitle;
class WindowTitleWidget;
class WidgetFullScreenButton;
struct _MORE_MENU_CONTACT_INFO;
typedef _MORE_MENU_CONTACT_INFO MORE_MENU_CONTACT_INFO;
namespace Ui {
class MeetingRoomDialog;
}

// What UpdateUIPart refreshes for one attendee.
enum MeetingRoomUIPart : int {
    UIPart_PersonInfo = 1,      // applications controls, the tile's name and role, page underline
    UIPart_TileMute = 2,        // the tile's mute icon
    UIPart_HandState = 3,       // only the invitation button
    UIPart_LocalMic = 4,        // toolbar microphone and quality monitor (local attendee only)
    UIPart_LocalCamera = 5,     // toolbar camera and quality monitor (local attendee only)
    UIPart_AttendeeList = 6,    // the lists, lock icon, not-muted page button
    UIPart_AttendeeTitle = 7,   // settings role, panel title, popup geometry
};

// The room's leave/end prompt while it is open; the room's destructor clears
// it without deleting the prompt.
extern QWidget* g_pDlgEndMeeting;

class MeetingRoomDialog : public QDialog {
    Q_OBJECT
    // The routes of the library's messages call the handlers, private ones too.
    friend struct LibraryMessageRouteTable;

public:
    explicit MeetingRoomDialog(QWidget* parent = nullptr);
    ~MeetingRoomDialog() override;

    // How long a leave waits after leaving the media room before the exit
    // finishes; the hidden room ignores the library's 2084 meanwhile.
    static inline int s_iRtcExitWatchdogMs = 2000;
    // The same for a move to a breakout group, whose exit the library reports.
    static inline int s_iRtcExitForGroupMs = 5000;

    // Completes the room from the joined record (a stMsgContent*, may be
    // null; the caller keeps it); bDualMode is the user's dual-display choice.
    void Init(void* pJoinRecord, bool bDualMode);
    int NotifyLocalIsHasCameraAndMic();
    bool isInitComplete() const { return m_bInitComplete; }
    void SetInitComplete(bool bComplete) { m_bInitComplete = bComplete; }
    // The local user's right in the meeting: "HOST", "ADMIN" or "VIEWER".
    QString GetRightAuth() const;

    // ---- joining and the room's events ----
    // Fills the room from a joined-meeting record; the caller keeps it.
    void JoinMeeting(stMsgContent* pRecord);
    // Re-synchronises the room after a signalling reconnection; the caller
    // keeps the record.
    void ReJoinMeeting(stMsgContent* pRecord);
    // Fills the screen module with the tiles of the join, step by step.
    void StartAddTiles();
    // Enters the media room on a short worker (audio observer first), each
    // time the room enters it; nickname: the local display name.
    void EnterMeeting(const QString& qstrNickName);
    void OnJoinedMeetingBroadcast(FullCustomerInfo info);
    // Reads the chat record (a MeetingChatRecord*); the caller keeps it.
    void UpdateChatMessage(uintptr_t pRecord, bool bAllGroup, bool bSelf);
    void OnSetHost(const CCustomerInfo& first, CCustomerInfo second, bool bSet);
    void OnModifyOtherNickName(const CCustomerInfo& first, CCustomerInfo second, const std::string& name, bool flag);
    void OnModifyMeetingTheme(uintptr_t wParam, uintptr_t lParam);
    void OnSetCustomerGroupRiht(const std::string& json);
    void OnSyncDiscussGroupSetting(const std::string& json);
    void OnSyncDiscussGroupMember(const std::string& json);
    void OnSyncAskHelpList(const std::string& json);
    void OnStartDiscuss(const std::string& json);
    void OnOpenSpeechRecognition();
    void OnCloseSpeechRecognition();
    void OnRtcExitRoom();
    void OnTimeOutRtcExit();
    // Media warning; reads the QString whose address is strAddr (or 0).
    int OnWebrtcWarning(unsigned long ulCode, long long strAddr);

    // ---- refreshing parts of the room ----
    void UpdateUIPart(MeetingRoomUIPart ePart, CVideoCtrl* pVideoCtrl);
    void setPushButtonNotMuteText();
    void DelayFreshAttendeeList(int iMs);
    bool IsWidgetMicOnListVisable() const;
    bool IsWidgetAttendeeListVisable() const;
    // The search text last typed on list page iPage (0 to 2).
    QString searchTextOfPage(int iPage) const;

    // ---- answers to prompts and deferred actions ----
    // Each answer holds the room weakly: an answer that comes after the room
    // closed only logs.
    std::function<void(int, void*)> answerOpenMicRequest(const CCustomerInfo& asker);
    std::function<void(int, void*)> answerOpenCameraRequest(const CCustomerInfo& asker);
    std::function<void(int, void*)> answerCameraSelfOpenRequest();
    std::function<void(int, void*)> answerOpenAllCamera();
    std::function<void(int, void*)> answerGroupHelpRequest(const QString& qstrGroupId);
    std::function<void(int, QString&)> answerRename(const CCustomerInfo& target);
    std::function<void(int, void*)> answerLeaveGroupAsGroupHost();
    std::function<void(int)> answerLeaveGroupFreeReturn();
    std::function<void(int)> answerHostLeaving();
    std::function<void(int, void*)> answerEndShare();
    std::function<void(int, void*)> answerEndWhiteboardShare();
    // Back from a breakout group to the main meeting.
    void ReturnToMainMeeting();
    // Asks the library to take the local user back to the main meeting, with
    // the camera and microphone as they are now.
    void returnToMainPlace(const QString& qstrMeetingId);
    // After a share-code entry: the share starts 600 ms (1000 ms on a
    // private deployment) after the media room was entered.
    void ScheduleShareCodeShare();
    QMap<QString, QPointer<QWidget>> m_mapHelpMsgBox;   // the host's open help prompts by group id
    QPointer<Toast> m_pToastRTCConnectionLost;   // forgotten when the hub deletes it
    bool m_bModifyingNickName = false;

    // ---- invited chat contacts ----
    void InitZelChatSlotMap();

    // ---- invitation link ----
    void GetShortInviteUrl();
    static QString UrlEncode(const std::string& strText);
    static unsigned char ToHexMy(unsigned char n);
    QString m_qstrLongInviteUrl;
    QString m_qstrShortInviteUrl;
    std::string m_strMeetingTheme;   // UTF-8; empty until the theme changes in the meeting

    // ---- the local share's look ----
    void share_showShareFrame(int iShareType, bool bUnused);
    void TestShowToolbarForWhiteBoard(bool bShowWB);
    void OnBoardNoteSelfClosed();
    void TerminateProcessShareBoard();

    // ---- accessors and small operations ----
    ToolBarWidget* GetRoomToolbarPtr() const;
    ToolBarWidget* GetToolbarWidget() const;
    bool IsFullScreen() const { return m_bFullScreen; }
    bool IsShowGroupDiscussBtn() const;
    bool IsShowHelpBtn() const;
    int GetDiscussionGroupStatus() const;
    std::string GetMeetingNicknameByMeetingUserId(const std::string& strUserId) const;
    CVideoCtrl* GetMeetingUserInfoById(const std::string& strUserId) const;
    CVideoCtrl* GetMeetingUserInfo(const CCustomerInfo& info) const;
    void refreshInvation(QString qstrPassword);
    void ReStartCameraIfNeeded();
    void showHideAttendeeChat(bool bShow);
    // Set once the system closed the window: the program ends when the room
    // has left the meeting.
    bool isQuitAfterLeaving() const { return m_leaving->isQuitAfterLeaving(); }

    // ---- the library's messages (MeetingRoomDialog_Messages.cpp) ----
    // A library message while the room is subscribed: handed to its row's
    // handler (LibraryMessageRoutes) once the room is shown; a hidden room
    // handles none but the media room left for a breakout move.
    void on_middleLayerPostMsg(const LibraryMessage& message);

    // ---- handlers of the library's messages (_ShareBroadcasts and
    // the other files of the map) ----
    // Each is called by the row of its id in Common/LibraryMessageTable.h.
    // What they get (customers, a record, wParam/lParam and what they point
    // to) is borrowed for the call: the relay releases it afterwards.
    int OnWebRtcError(uintptr_t wParam, uintptr_t lParam);
    void OnLeftMTGBroadcast(CCustomerInfo second);
    void OnPrivilegeApply(stMsgContent* pRecord);
    void OnprivilegeBroadCast(uintptr_t wParam, long lParam);
    void OnSetAllLookBroadcast(const CCustomerInfo& first, CCustomerInfo second);
    void OnCloseAllLookBroadcast(CCustomerInfo second);
    void OnSetAdmin(const CCustomerInfo& first, CCustomerInfo second);
    void OnKickoutBroadcast(const CCustomerInfo& first, CCustomerInfo second);
    void OnOpenUserCameraBroadcast(const CCustomerInfo& first, CCustomerInfo second, bool bOpen);
    void OnOpenUserMicBroadcast(const CCustomerInfo& first, CCustomerInfo second, bool bOpen);
    void OnOverMeetingBroadcast(const CCustomerInfo& first);
    void OnDeviceChange(uintptr_t wParam, uintptr_t lParam);
    void OnRtcEnterRoom();
    void OnSingalModifyMeetingPwd(const CCustomerInfo& first, std::string strPwd);
    void OnSingalCloseMeetingMute(const CCustomerInfo& first);
    void OnSingalOpenMeetingMute(const CCustomerInfo& first);
    void OnSingalCloseMeetingAudioMute(const CCustomerInfo& first);
    void OnSingalOpenMeetingAudioMute(const CCustomerInfo& first);
    void OnSignalCloseAllowUserCamera(stMsgContent* pRecord);
    void OnSignalOpenAllowUserCamera(stMsgContent* pRecord);
    void OnSingalCloseMeetingTips(const CCustomerInfo& first);
    void OnSingalOpenMeetingTips(const CCustomerInfo& first);
    void OnSingalCloseMeetingScnShare(uintptr_t wParam, uintptr_t lParam);
    void OnOpenMeetingScreenShareBroadcast(uintptr_t wParam, uintptr_t lParam);
    void OnSingalDeleteMeetingPwd(const CCustomerInfo& first);
    void OnSignalOpenAllCamera();
    void OnSignalCloseAllCamera();
    void OnSignalForceOpenMic(stMsgContent* pRecord);
    void OnSignalForceOpenCamera(stMsgContent* pRecord);
    bool share_ShareWindowApply();
    void share_ShareWindowRefuse();
    bool share_ShareScreenApply();
    void share_ShareScreenRefuse();
    void share_ShareBoardApply();
    // Enters or leaves the room's look for a share; leaving restores the room.
    void OnShareUpdateRoomUi(bool bSharing);
    // Leaves the share interface: the toolbar docked and idle, the border
    // frame and the share tip hidden, no share status.
    void CloseShareUI();
    void share_OpenShareBoardBroadcast(uintptr_t wParam, uintptr_t lParam);
    void share_CloseShareBoardBroadcast(stMsgContent* pRecord, int iParam);
    void share_CloseSharescreenBroadcast(uintptr_t wParam, uintptr_t lParam);
    void share_CloseSharewindowBroadcast(uintptr_t wParam, uintptr_t lParam);
    void share_OpenSharescreenBroadcast(uintptr_t wParam, uintptr_t lParam);
    void share_OpenSharewindowBroadcast(uintptr_t wParam, uintptr_t lParam);
    void share_AdminCloseShareScreenOrWindowBroadcast(stMsgContent* pRecord);
    void share_AdminCloseMyShare(stMsgContent* pRecord, int iParam);
    void OnGetUsersAudioVolum(uintptr_t wParam, uintptr_t lParam);
    void OnSetGuest(CCustomerInfo second);
    void OnRemoveGuest(CCustomerInfo second);
    void OnInviteSpeak(const CCustomerInfo& first, CCustomerInfo second, std::string strRequestId);
    void OnInviteSpeakApply(const CCustomerInfo& first, int iParam);
    void OnSignalSetPublisher(stMsgContent* pRecord);
    void NewSentence();
    void OnOpenAllUserMic(const CCustomerInfo& first);
    void OnCloseAllUserMic(const CCustomerInfo& first);
    void OnPutDownHandsSelf();
    void OnPutUpHandsSelf();
    void OnPutDownHandsBroadcast(CCustomerInfo& second);
    void OnHandsDownBroadcast(const CCustomerInfo& first);
    void OnHandsUpBroadcast(const CCustomerInfo& first);
    void OnRecordInMeet(uintptr_t wParam, uintptr_t lParam);
    void share_ApplyShareAgree(uintptr_t wParam, uintptr_t lParam);
    void OnSpeechInMeet(uintptr_t wParam, uintptr_t lParam);
    void OnOpenMicApply(const CCustomerInfo& first, int iParam);
    void OnOpenOtherCameraApply(const CCustomerInfo& first, int iParam);
    void OnApplayOpenLocalCamera(stMsgContent* pRecord, bool bOpen);
    void OnSingalOwnerForceClose(int iParam);
    void OnSingalOver6ParticipantsMeetingMute(const CCustomerInfo& first);
    void OnRTCStatistics(uintptr_t wParam);
    void OnRTCNetStats(uintptr_t wParam);
    void OnUserAudioAvailable(const std::string& strUserID, bool bAvailable);
    void OnUserVideoAvailable(const std::string& strUserID, bool bAvailable);
    void OnUserShareAvaliable(const std::string& strUserID, bool bAvailable);
    void NewLocalSentence(uintptr_t wParam, uintptr_t lParam);
    void OnRtcConnectionLost(uintptr_t wParam, uintptr_t lParam);
    // A member's whiteboard editing right (the whiteboard kit's side).
    void OnSetWBEnable(CVideoCtrl* pVideoCtrl, int iEnable);
    void ForbiddenScreenShot();
    // Rows without a handler of their own elsewhere (MeetingRoomDialog_Messages.cpp).
    void OnKickoutOrOver(uintptr_t wParam);
    void OnRtcExitRoomMsg();
    void OnMeetingRangeChanged();
    void OnApplyOpenLocalCameraMsg(stMsgContent* pRecord);
    void OnApplyCloseLocalCameraMsg(stMsgContent* pRecord);
    void OnChatMessage(uintptr_t wParam);
    void OnShortUrlReady();
    void OnWhiteboardRight(stMsgContent* pRecord, int iEnable);
    void OnOpenShareWatermark(stMsgContent* pRecord, int iOn);
    void OnOpenForbidScreenShot(stMsgContent* pRecord, int iOn);
    void OnShareWindowApply();
    void OnShareWindowRefuse();
    void OnShareScreenApply();
    void OnShareScreenRefuse();
    void OnShareBoardApply();
    void OnShareBoardRefuse();
    void OnCloseShareBoardBroadcast(stMsgContent* pRecord, int iParam);
    void OnCloseShareScreenBroadcast(uintptr_t wParam, uintptr_t lParam);
    void OnCloseShareWindowBroadcast(uintptr_t wParam, uintptr_t lParam);
    void OnOpenShareScreenBroadcast(uintptr_t wParam, uintptr_t lParam);
    void OnAdminCloseShareBroadcast(stMsgContent* pRecord);
    void OnAdminCloseMyScreenShare(uintptr_t wParam, uintptr_t lParam);
    void OnAdminCloseMyWindowShare(uintptr_t wParam, uintptr_t lParam);
    void OnDiscussGroupsSetUp();
    void OnDiscussAddGroup(const QString& qstrJson);
    void OnDiscussDeleteGroup(const QString& qstrJson);
    void OnDiscussRenameGroup(const QString& qstrJson);
    void OnDiscussDeleteMember(const QString& qstrJson);
    void OnDiscussMemberStatus(const QString& qstrJson);
    void OnDiscussEnd(const QString& qstrJson);
    void OnDiscussCountdown(const QString& qstrJson);
    // The short invitation link the signalling helper holds.
    QString meetingLink() const { return m_qstrMeetingLink; }

    // ---- whiteboard ----
    void share_ShowLumoWhiteBoard(const QString& qstrShareUserID, const QString& qstrShareUserName, bool bLocalShare,
                                  bool bAnnotation);
    void share_HideLumoWhiteBoard();

    // ---- user commands ----
    // Leaves the meeting with an end code: the leave request, the media room
    // left, then the main window shown through the hub.
    void on_ExitMeeting(int iEndCode);
    bool isExiting() const { return m_leaving->isExiting(); }
    void setMicroPhoneStatus(bool bOpen);
    void setCameraStatus(bool bOpen);
    void maxFromMinDialog();
    void slotToolbarClickMic(bool bOpenMic, bool bNeedRequest);
    void on_ClickCamera(bool bOpen, bool bForJoinMeeting);
    // What the room knows of the meeting apart from its widgets (the local
    // media state the toolbar and the minimised window show).
    MeetingSession* session() const { return m_pSession.get(); }

    // ---- window states ----
    // The room's own maximised flag lives in its title bar.
    bool isMaximized() const;
    bool isFullScreenOn() const { return m_bFullScreen; }
    bool isExtendedForSidePanel() const { return m_bExtendWidgetForAttendeeOrChat; }
    int GetCurContentsMargin() const;
    void TestReiszeToolbar();
    void TestResizeRoomForShowAttendeeAndChat(bool bCheck, std::function<void()> fnAfter, bool bUnused,
                                              bool bResize);
    void move(int x, int y) { QDialog::move(x, y); }
    void move(const QPoint& pt) { QDialog::move(pt); }
    // Width of the floating toolbar on a screen that wide.
    static int FloatToolbarWidth(int iScreenWidth);
    // The normal geometry kept below the top of the screen it is on.
    static QRect PullNormalBelowTop(const QRect& rcNormal, const QRect& rcScreen, int iMinHeight);

    // ---- layout and side panels ----
    // Panel styles: orderMode 2 asks for one panel (requestWindows 1 attendee,
    // 2 chat, 3 show subtitles, 4 hide attendee, 5 hide chat, 6 hide
    // subtitles); orderMode 1 follows full screen (switchMode 1 entering, 2
    // leaving, 3 subtitles out of the strip, 4 subtitles into it).
    void orderFloatWindow(int orderMode, int switchMode, int requestWindows, bool isPopup);
    void showAttendeeChat(QSize sz);
    void showAttendeeStyleDockRightFull(int iUnused);
    void showAttendeeStylePopup(int nSelectHeight);
    void showChatStyleDockRightFull(int iUnused);
    void showChatStylePopup(int iUnused);
    // The side-panel container made a child of the strip again, under its tabs.
    void dockPanelContainer();
    // The docked container takes the strip below the tabs.
    void placeDockedPanel();
    // The toolbar's attendee and chat buttons checked as their panels show.
    void checkPanelButtons();
    void reLayout(QSize newSz);
    void ShowSubtitle(bool bShow, bool bUnused);
    void TestShowSubtitleDlg();
    // Stay-on-top flags for pop-ups while the desktop or a whiteboard is shared.
    void RaiseAttendeeAndChatToTop(QWidget* w);
    void TestRaiseTop(QWidget* w);
    void reposAttendeeTabLine(int page);
    // The screen module's layout mode; one it never documented counts as the
    // equal grid (logged).
    static int CurLayoutMode();
    static int LayoutModeOrDefault(int iMode);
    static constexpr int kLayoutModeFirst = 1;
    static constexpr int kLayoutModeLast = 8;
    static constexpr int kFreshAttendeeMs = 500;
    Caption_Right_Wgt* GetCaptionRightPtr() const { return m_pCaptionRightWgt; }
    bool isSubtitlePanelVisible() const;
    bool isTearingDown() const { return m_bTearingDown; }
    // The room's timers, as tests and the title bar see them.
    bool isWaterMarkerTimerActive() const { return m_timerWaterMarker.isActive(); }
    int waterMarkerInterval() const { return m_timerWaterMarker.interval(); }
    bool isDiscussTimerActive() const { return m_pDiscussTimer && m_pDiscussTimer->isActive(); }
    bool isFreshAttendeeTimerActive() const { return m_timerFreshAttendee.isActive(); }

    // ---- frameless frame ----
    bool IsMeetingResizing() const { return m_bResizing; }
    bool IsMeetingMoving() const { return m_bMoving; }
    int resizeArea() const { return m_iResizeArea; }
    void TestSetMouseShape();
    bool CanResize(int iUnused, int iNewWidth, int iNewHeight);
    void TestResizeForMouseMove();
    // Where the global cursor is; tests replace it since the offscreen
    // platform has no real pointer.
    static void SetCursorPosSource(std::function<QPoint()> fn);
    static QPoint CursorPos();
    // Where a room at rcRoom goes when the screen at rcGone disappears: kept
    // when its centre is still on a screen, else centred on rcFallback.
    static QRect RectAfterScreenGone(const QRect& rcRoom, const QRect& rcGone, const QList<QRect>& remaining,
                                     const QRect& rcFallback);
    // A screen was unplugged; the room comes back into sight.
    void onScreenGone(const QRect& rcGone);
    void onJoinMeeting(void* pRecord);
    // The room's minimum size on a screen that wide.
    static QSize MinSizeForScreenWidth(int iScreenWidth);
    // Milliseconds from now to the next whole minute (60000 on one).
    static int MsToNextMinute(const QTime& now);
    int m_iMinWidth = 860;
    int m_iMinHeight = 526;
    bool m_bRecording = false;

    // The rectangle of a device picker w x h opened from the docked toolbar's
    // arrow at ixPos, in global coordinates.
    QRect GetPopMenuPos(int ixPos, int w, int h) const;
    PopMenuMicList* GetPopMenuMicPtr() const { return m_pPopMenuMicList; }
    PopMenuSpeakList* GetPopMenuSpeakPtr() const { return m_pPopMenuSpeakList; }
    PopMenuCameraList* GetPopMenuCameraPtr() const { return m_pPopMenuCameraList; }

    // ---- accessors ----
    WindowTitleWidget* GetMeetingRoomTitlePtr() const;
    MeetingRoomMinDialog* GetMinDialogPtr() const { return m_pMinDialog; }
    MeetingRoomTileFiller* GetTileFillerPtr() const { return m_pTileFiller; }
    MeetingRoomScreenTimeTag* GetScreenTimeTagPtr() const { return m_pScreenTimeTag; }
    MeetingRoomScreenTag* GetScreenTagPtr() const { return m_pScreenTag; }
    // The hidden dialogs below are built when first asked for (a join builds none).
    GroupDiscussLoading* GetGroupLoadingPtr() const;
    MeetingRoomGroupDiscussionIn* GetGroupDiscussionInPtr() const { return m_pGroupDiscussionIn; }
    ShareDesktopScreenFrame* GetShareDesktopFramePtr() const { return m_pShareDesktopFrame; }
    ChatWidget* GetChatWidgetPtr() const { return m_pChatWidget; }
    ToolBarMoreWidget* GetToolBarMorePtr() const { return m_pToolBarMore; }
    DlgShareOtherTipBar* GetShareOtherTipBarPtr() const;
    MainUIMeetingShareDlg* GetMeetingShareDlgPtr() const;
    MeetingMoreSettingsBasicSettingDlg* GetBasicSettingDlgPtr() const;
    // The meeting settings if the user opened them: state they show is read when they are built.
    MeetingMoreSettingsBasicSettingDlg* builtBasicSettings() const { return m_basicSettingDlg.built(); }
    MeetingMoreSettingsAudioSettingDlg* GetAudioSettingDlgPtr() const { return m_pAudioSettingDlg; }
    MeetingMoreSettingsSubtitleSettingDlg* GetSubtitleSettingDlgPtr() const { return m_pSubtitleSettingDlg; }
    MeetingRoomGroupDiscussion* GetGroupDiscussionPtr() const;
    // Deletes the invitation dialog and the share-source picker.
    void ReleaseChildDlg();
    bool isExitingRtcForJoinGroup() const { return m_leaving->isSwitchingGroup(); }
    Ui::MeetingRoomDialog* form() const { return ui; }
    QRect normalRect() const { return m_rcNormal; }
    // The side panel's drop-down menu and its pop-out entry.
    QWidget* sideMenu() const { return m_pSideMenu; }
    QPushButton* sideMenuPopupButton() const { return m_pBtnSideMenuPopup; }
    QPushButton* sideMenuCloseButton() const { return m_pBtnSideMenuClose; }
    // The room's size centred on rcDesk, origin included; on rcPrimary when
    // rcDesk lies on none of the screens.
    static QRect NormalRectOn(const QRect& rcDesk, const QSize& size, const QList<QRect>& screens,
                              const QRect& rcPrimary);

    // What the room shows (topic, number and attendee names).
    QString meetingTopic() const { return m_qstrTopic; }
    QString meetingNumber() const { return m_qstrNumber; }
    QStringList attendeeNames() const { return m_tiles->attendeeNames(); }

    QString m_qstrExitMsg;      // why the meeting ended
    QString m_qstrExitNotice;   // shown by the application manager when set
    QString m_qstrMeetingPwd;   // the password the invitation carries
    bool m_bRtcConnectionLost = false;

    int m_emAttendeeStyle = 0;
    int m_iChatWidgetStyle = 0;
    QRect m_rcNormal;
    MeetingRoomSideWnd* m_pSideWnd = nullptr;
    Caption_Right_Wgt* m_pCaptionRightWgt = nullptr;   // child of the right-hand strip, made on first use
    DlgAISummary* m_pDlgAISummary = nullptr;

    // Tiles: joining, media entry and remote streams.
    // A combined stream report (the library's signal, or a pending one).
    void OnUserStreamAvailable(const std::string& strUserID, bool bAudio, bool bVideo);
    // Replays what arrived for a user before its record existed; the joining
    // and rejoining code call it when they add the record.
    void ApplyPendingStreams(const std::string& strUserID, const char* pszLogPrefix);
    void slotTimeoutPoolVideo();
    // Availability kept for users without a record (tests read them).
    const std::map<std::string, bool>& pendingVideo() const { return m_tiles->pendingVideo(); }
    const std::map<std::string, bool>& pendingAudio() const { return m_tiles->pendingAudio(); }
    const std::map<std::string, int>& pendingStreams() const { return m_tiles->pendingStreams(); }
    static int PollVideoCount();
    int micNumAtEntry() const { return m_iMicNumAtEntry; }

    // Toolbar: the unconditional switch of the local camera.
    void OpenCloseCamera(bool bOpen);
    // A user's wish from the toolbar: the device present, the platform's
    // access (asked when missing), the command, then a toast of the state
    // reached (none when the wish became an application to the host).
    void requestLocalMic(bool bOpen);
    void requestLocalCamera(bool bOpen);
    void requestLocalSpeaker(bool bOpen);
private:
    // The platform's access asked; on yes the wish goes on (continue*).
    void askDeviceAccess(bool bCamera, bool bOpen);
    void continueLocalMic(bool bOpen);
    void continueLocalCamera(bool bOpen);
    // The commands behind slotToolbarClickMic and on_ClickCamera; false
    // when the wish became an application to the host (or had no record).
    bool switchLocalMic(bool bOpenMic, bool bNeedRequest);
    bool switchLocalCamera(bool bOpen, bool bForJoinMeeting);
public:

    // Leave: leaving, attendees coming and going, volumes and statistics,
    // devices and media errors.
    // Whether the local user of that role gets join and leave notices under
    // the meeting's reminder setting.
    static bool ShowsAttendeeNotice(int iLocalRole);
    bool IsNeedVoiceActivate();
    bool TestVoiceActivate(const QString& qstrUserID);
    // The process-wide voice-activation state, for tests.
    struct VoiceActivation {
        QSet<QString> speaking;           // spoke with volume 10 or more in the last refresh
        qint64 llLastRefreshMs = 0;       // the speaking set was last emptied
        qint64 llLastCheckMs = 0;         // last activation attempt or release
        bool bChecked = false;            // a volume message came once
        int iState = 0;                   // 1 after an attempt, 2 after the release
        qint64 llLastActivationMs = 0;    // last successful activation
        bool bManualFocus = false;        // the user chose the large tile by hand
    };
    static VoiceActivation& voiceActivation();
    // Clock of the volume handler (ms since the epoch); tests replace it.
    static void SetVolumeClock(std::function<qint64()> fnNow);
    // The volume entry's user id: at most the id field, up to its NUL.
    static QString VolumeEntryUserId(const char* pField, size_t iFieldSize);
    void OnRTCTestOpenLocalCamera();
    void CheckIsRealMicChanged();
    void CheckIsRealSpeakerChanged();
    void SaveRealAudioDev();
    // The text of a plain media-error toast, empty for codes without one.
    static QString WebRtcErrorText(int iCode);
    // The user's leave (65561) from the leave prompts.
    void leaveFromPrompt(int iEndType, int iMsgTag);
    int exitCode() const { return m_leaving->endCode(); }

    // Tips: the local recording: the
    // record command and a host's grant start the bar, or end a running one.
    void toggleLocalRecording();
    // Logs the start for the library and starts the bar; false: refused.
    bool startRecordBar();
    // The bar's requests: the recorder paused or resumed, a recording ended.
    void onRecordPauseRequested(bool bPause);
    void onRecordEnded(RecordEnd how, const QString& qstrFolder);
    RecordFloatBar* recordFloatBar() const { return m_pRecordFloatBar; }
    MyBlueToolTip* blueToolTip() const { return m_pBlueToolTip; }
    // Shares: share events, ending shares, others' share streams; spotlight
    // and layouts; pop-ups.
    int GetMeetingRoleByMeetingUserInfo(const CCustomerInfo& customer);
    int share_GetCloseSharescreenRole(stMsgContent* pRecord, QString& qstrName);
    // ---- share picker and room share reactions (_ShareBroadcasts) ----
    // A meeting user's nickname (UTF-8) and role: its tile's, the local
    // user's own, else empty and 0; "all" is everybody.
    std::string GetNickNameByMeetingUserID(const char* pszUserId);
    int GetMeetingRoleByMeetingUserId(const std::string& strUserId);
    // After a share: the floating windows' stay-on-top flags settled.
    void TestEndShareForTopWgt();
    void share_closeMyShareScreen(int iRole, int iParam);
    void share_closeMyShareWindow(int iRole, int iParam);
    void share_localCloseOtherShareScreen();
    void on_shareFullScreen();
    void SetIsShareScreen(bool bShare);
    bool isShareScreen() const { return m_shares->isOtherShareShown(); }
    void extscreen_AfterCloneToExtendTargetUpdate();
    // The subtitle panel shows only in the layouts below 4 (and above 9).
    void applySubtitleRule();
    // The open ids handed to the chat application, as a JSON array.
    static QString SelectPersonsText(const std::string& strLocalOpenId, const std::vector<std::string>& vecOpenIds);
    // The share picker, built now if it was not yet.
    DlgSelectShareSource* GetSelectShareSourcePtr() const;
    MultiDisplayConfigDlg* GetMultiDisplayDlgPtr() const;
    DlgLayoutSelection* GetLayoutSelectionPtr() const;
    DlgLayoutAddAttendee* GetLayoutAddAttendeePtr() const;
    // Roles: role changes, host media controls received, answers to the
    // room's questions, applications, hands and the per-attendee menu.
    void InitRolesSlotMap();
    std::string GetMeetingNicknameByMeetingUserInfo(const CCustomerInfo& info) const;
    bool CheckHasHandsUp() const;
    void showRaiseHandHint();
    void hideRaiseHandHint();
    void dockAttendee() {}
    // False (and the refusal shown) without the mute-all right.
    bool MuteAll(bool bMute, bool bAllowAttendeeCancel);
    bool OnSetLockLook(int nIndex, bool bLargeToSee);
    bool isRenamePending() const { return m_bModifyingNickName; }
    // The attendee row menu, built now if it was not yet.
    MoreMenuWidget* GetMoreMenuPtr() const;
    AttendeeWidget* GetAttendeeWidgetPtr() const { return m_pAttendeeWidget; }
    ApplyListWidget* GetApplyListPtr() const { return m_pApplyListWidget; }
    QPushButton* GetHandUpButtonPtr() const { return m_pBtnHandUp; }
    MeetingroomRaiseHandWgt* GetRaiseHandHintPtr() const { return m_pRaiseHandWgt; }
    QTimer* raiseHandTimer() const { return m_pRaiseHandTimer; }
    bool isHandUpTimerActive() const { return m_timerHandUp.isActive(); }
    // The longest nickname a broadcast may carry (UTF-8 bytes).
    static constexpr size_t kMaxNicknameBytes = OutsideText::kMaxNameBytes;
    void slotMoreMenuOpenMicClicked(MORE_MENU_CONTACT_INFO& info);
    void slotMoreMenuCloseCameraClicked(MORE_MENU_CONTACT_INFO& info);
    void slotMoreMenuSendMessageClicked(MORE_MENU_CONTACT_INFO& info);
    void slotMoreMenuTransferModeratorClicked(MORE_MENU_CONTACT_INFO& info);
    void slotMoreMenuSetAdministratorClicked(MORE_MENU_CONTACT_INFO& info);
    void slotMoreMenuRenameClicked(MORE_MENU_CONTACT_INFO& info);
    void slotMoreMenuAllLookAtHimClicked(MORE_MENU_CONTACT_INFO& info);
    void slotMoreMenuLockLookAtHimClicked(MORE_MENU_CONTACT_INFO& info);
    void slotMoreMenuKickOutClicked(MORE_MENU_CONTACT_INFO& info);
    void slotMoreIdentityClicked(MORE_MENU_CONTACT_INFO& info);
    void slotMoreMenuHide(MORE_MENU_CONTACT_INFO& info);
    // Meeting state: chat, answers to the local applications, password,
    // meeting end and breakout rights.
    // True while the local user or any attendee is looked at by everybody.
    bool IsInFocusOnly() const;
    // The local user's breakout rights as the last rights message left them.
    CUSTOMER_GROUP_RIGHT customerGroupRight() const { return m_roles->groupRight(); }
    bool isRecordPermitted() const { return m_roles->isRecordPermitted(); }
    bool isLocalRecording() const { return m_bRecording; }
    QString exitText() const { return m_qstrExitMsg; }
    // The answer's text for a replier of that role (2161 or 2163); a replier
    // the room cannot place answers with the host's texts.
    static QString ApplicationAnswerText(int iAnswerId, int iRole, bool bRefused);
    // Rejoin: the reconnecting notice and the resynchronisation after a fresh
    // join record.
    // How long the reconnecting toast stays: the reconnect time-out setting,
    // held to kReconnectTimeoutMinSec..kReconnectTimeoutMaxSec, plus 5 s.
    static int ReconnectToastMs();
    static constexpr int kReconnectTimeoutMinSec = 1;
    static constexpr int kReconnectTimeoutMaxSec = 600;
    static constexpr int kReconnectToastExtraMs = 5000;
    // Set while the media connection is down (the title bar, the network
    // pop-up and the subtitle window read it through the controller's room).
    bool IsRtcConnectionLost() const;

    // ---- quality monitor (MeetingRoomDialog_QualityMonitor.cpp) ----
    // Null until the user first opens it: it is built then.
    DlgQosMonitor* GetQosMonitorPtr() const { return m_qosMonitor.built(); }
    // The monitor's figures anew, shown or not, when it exists.
    void refreshQualityMonitor();
    // Presses and moves on the monitor drag it; false for other events.
    bool dragQualityMonitor(QObject* watched, QEvent* event);
private:
    void rejoinIntoGroup(const QString& qstrGroup);
    void rejoinIntoMain(const QString& qstrGroup);
    // Creates or refreshes the tiles of the record; the remote user ids seen.
    std::set<std::string> rejoinAttendees(const stMsgContent& record);
    void rejoinLocal(const FullCustomerInfo& attendee, const std::string& strUserID, int iFaceColor,
                     const std::string& strGroup);
    bool rejoinNewTile(const FullCustomerInfo& attendee, const std::string& strUserID, int iFaceColor);
    // Shares first, then the tiles of attendees no longer in the meeting.
    void rejoinResync(const std::set<std::string>& seen);
    void rejoinShares(const std::string& strShareTile);
    void removeShareTile(const std::string& strShareTile);
    void closeLocalShareView();
    // The microphone or speaker really in use, named in a toast when it
    // changed (or the audio settings moved away from the chosen one), and
    // saved.
    struct RealAudioDevice {
        bool bMic;
        std::string strCurrentId;
        bool bUserChanged;
        const char* (CZelRTCHelper::*fnDefaultId)();
        const char* (CZelRTCHelper::*fnNameOf)(const char*);
        QString qstrToast;
    };
    void checkRealAudioDevice(const RealAudioDevice& device);
    // At the media room's entry: the meeting's minutes as its set-up says.
    void applyMeetingMinutes();

signals:
    void sigStartChangeWaterMarker();

public slots:
    void on_pushButtonDrop_clicked();
    void on_searchLineEdit_returnPressed();
    void on_searchLineEdit_textChanged(const QString& qstrText);
    void on_pushButtonCancelSearch_clicked();
    void share_slotShareScreenForShareCode();
    void hideChat();
    void floatChat();
    void slotShowMeetingRoom();
    void slot_RtcReconnectTimeout();
    // Toolbar commands.
    void slotToolBarMoreClicked();
    void slotToolbarInviteClicked(bool bSelectPerson);
    void slotToolbarHelpClicked(bool bAskHelp);
    void slotToolbarAttendeeclicked(bool isChecked);
    void slotToolbarChatClicked(bool isChecked);
    void slotToolbarClickSpeakerBtn(bool bOpen);
    void onMoreGroupDiscussion();
    void share_slotToolbarClickShareScreen(bool bShare, bool bDirectEnd);
    void showToolTip(QString tip, int x);
    void hideToolTip();
    void slotHideAllPopMenus();
    void slotDoubleScreenModeClicked();
    void onMoreSubtitleSettings();
    void onMoreRecordInMeeting();
    void onMoreAudioSetting();
    void onMoreBasicMeetingSetting();
    void onMoreVideoSetting();
    // The more menu's requests that reach the library.
    void onMoreCheckIn(bool bStartCheckIn);
    void onMoreSubtitles(bool bOpen);
    void onSubtitlesClosed();
    void onMoreAISummary();
    void onMoreControlAssistant();
    void onDlgLayoutSelectionOpenLayout(int iLayout);
    void OnSigRecreateGroup();
    void OnSigGroupDiscussTip();
    // Reactions of the room's event handling and commands to the hub.
    void onScreenCurMode(int iMode, void* pVidCtrl);
    void OnForbiddenScreenShot();
    void onLayoutSelectionClicked();
    void onSelectPlayScreenMode(int iMode);
    void attendeeMuteAll(bool bAllowAttendeeCancel);
    void attendeeCancelMuteAll();
    void attendeeApplySpeech();
    void slotApplyAgreeClick(std::string strUserID);
    void slotApplyRefuseClick(std::string strUserID);
    void onEndDlgMsg(int iEndType, int iMsgType);
    void onScreenModAddPersonFinish();
    void slotDlgScreenSwitchFocus(void* pVidCtrl);
    void slotToastDelete(Toast* pToast);
    void slotClickAttendeeCamera(CVideoCtrl* pVideoCtrl, bool bOpen);
    void slotClickAttendeeMic(CVideoCtrl* pVideoCtrl, bool bOpen);
    // The same commands for an attendee named by a contact record (its user
    // id). Kind 0 of a hand is the local user's own.
    void attendeeRaiseHandClicked(EnterpriseContact* pContact, bool bRaise, int iKind);
    void attendeeMicClicked(EnterpriseContact* pContact, bool bOpen, int iKind);
    void attendeeCameraClicked(EnterpriseContact* pContact, bool bOpen, int iKind);
    void slotClickAttendeeMore(CVideoCtrl* pVideoCtrl);
    void slotWBBtnPressExit(QWidget* pWB);
    void slotWBBtnEndShare();
    void btnHandUpClicked();
    void timeoutForHandUp();
    void hideAttendee();
    void floatAttendee();
    void slotToolbarMeetingClose();
    void slotMinimizeClicked();
    void slotShowMaximized();
    void keepNormalGeometry();
    void slotShowNormal();
    void onClickBtnQosMonitor();
    void startChangeWaterMarker();
    void onChangeWaterMarker();
    void slot_FreshAttendeeTimer();
    void raiseHandTimerEvent();
    void slotTimeoutDiscussMeeting();
    void onPushButtonPopupClicked(bool bChecked);
    void onPushButtonCloseAttendeeClicked(bool bChecked);
    void onClickMacBtn(int iBtnType, QPushButton* pBtn);
    void slotAttendeeAndChatTabBtnClick(int iIndex);
    void slotAttendeeListPageBtnClick(int iIndex);
    void slotLayoutMicClick(CVideoCtrl* pVideoCtrl);
    void slotLayoutMoreClick(CVideoCtrl* pVideoCtrl, int ixPos);
    void slotExtendWndClicked();
    void HandleZelChatUnJoinPeson();
    void ShowFullScreenButton();
    void showNormal();
    void showMaximized();
    void showFullScreen();
    void showMinimized();
    void FullScreenUI(bool bFull);
    void on_pushButtonFullScreen_clicked();
    void changeRecordBarWindowState();
    void ShowScreenTag();
    void ShowScreenTagForLocalShare();
    void chatSendMessageClicked(QString from, QString msg);
    void chatSaveMessageLogClicked();
    void FinishRecordInMeeting();
    void on_raiseHandWidget_clicked();
    void on_pushButtonCloseAttendeeAndChat_clicked();
    // Shares and views.
    void share_slotCloseShare(bool bCloseOtherShare);
    void share_slotSelectShareSourceConfirm(int iShareType, int iSelIdx);
    void SetAllLookVideoCtrl(CVideoCtrl* pVideoCtrl, bool bFocus = true);
    void slot_TimerUpdate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void buildSideMenu();
    // True (and logged) once the room is leaving or being destroyed.
    bool ignoredInTeardown(const char* what) const;
    void adjustNativeWindow();
    void closeSideMenuAndMore();
    // Opens or closes the attendee (bAttendee) or chat side panel from the toolbar.
    void toggleSidePanel(bool bAttendee, bool isChecked);
    // What follows once the panel has its place.
    void finishSidePanel(bool bAttendee);
    // The attendee or chat panel out as a window of its own is one the user
    // asked for: it takes the keys, the chat's into its text box.
    void panelOutTakesTheKeys();
    // Toolbar: the pop-up sweep before a device command, and the record of a
    // hub signal checked against the hub's tiles (null when it is gone).
    void devicePopupSweep();
    CVideoCtrl* liveRecord(CVideoCtrl* pVideoCtrl, const char* pszWhere);
public:
    void setPushButtonApplyText();
    void TestResizeMeetingRoom();
private:
    void InitSDKSlotMap();
    void InitToolbarSlotMap();
    void InitChildDlg();
    // How each hidden dialog is built and wired when first needed.
    void setUpLazyWindows();
    void fillInvitation(MainUIMeetingShareDlg* invitation) const;
    void DeInitChildDlg();
    void InitMeetingRoomSlotMap();
    void InitSubtitleSlotMap();
public:
    void SetToolBarFloat(bool bFloat);
    WidgetFullScreenButton* GetFullScreenButtonPtr() const { return m_pWidgetFullScreenButton; }
private:
    void setRoomMargins(int iMargin);
    // The video area ends above the docked toolbar, which lies over the
    // bottom of the room; a floating toolbar leaves it the whole frame.
    void fitVideoAreaToToolbar();
    void placeHandUp(int iY, int iExtraX);
    void onFullScreenButton();
    // The normal geometry: the room's size centred on the desktop it belongs
    // on, or on the primary screen when that desktop is no visible screen.
    QRect computeNormalRect() const;

    // Whiteboard reactions.
    void onWBWaitSemFailed();
    void onWBShowForJoinMeeting(QString& qstrShareUserID, QString& qstrShareUserName);
    void onWBInitFailedRetry(bool bAnnonate, bool bRetry);
    void onSwitchPrimaryAndSecondScreen();
    // Hub and tray requests: ways out of the meeting and back to it.
    void onHubExitMeeting();
    void onHubRaiseMeetingRoom();
    // "打开主界面" during the meeting: the room comes to the front as it was
    // (maximised or full screen stays so); the meeting goes on.
    void onTrayShowMeetingRoom();
    // "退出" during the meeting: the room leaves; the program ends after it.
    void onTrayQuitMeeting();
    // Back from the taskbar as it was: maximised or full screen stays so.
    void restoreFromMinimized();
    // Reactions wired by InitMeetingRoomSlotMap.
    void onApplicationStateChanged(Qt::ApplicationState state);
    void onClickApplyTip();
    void onComboItemInPopup(QWidget* pDlgPopup);
    void onScreenChanged();
    void onWBDulScreenChange();
    void updateLabels();
    // The library's signals.
    bool ignoredWhileLeaving(const char* what);
    void onSdkMeetingLockError();
    void onSdkShareWndPause();
    void onSdkShareWndResume();
    void onSdkDevicePresence(bool bCamera, bool bHas, void* pCustomer);
    void onSdkChangeMeetingPwd();
    void onSdkSignIn(const char* what, const QString& qstrParam);
    void onSdkUserWeakNetwork(QString qstrUserID, int iStreamType, int iDirect, int iLevel);
    void onSdkGroupMeetingInfoResponse(int iResult);
    void onSdkMeetingNotStartOrEnd(bool bUnused);
    void onSdkShowOrHideDiscussLoading(bool bShow, QString qstrText);
    void onSdkExitRtcBeforeJoinGroup(void* pRecord);
    // Rejoins with the group meeting's record once the media room is left.
    void finishExitRtcForJoinGroup();
    void releaseJoinGroupMsg();
    // Pieces of the layout and panels, the toolbar and the attendee panel
    // that the refresh and the answers call; the side-panel layout fills them.
    void alignDropButtonWith(QPushButton* pButton);
    void relayoutAttendeePopup(int iLocalRole);
    void closeShareFromPrompt();
    // Asks for the main screen's share after a share-code entry.
    void requestShareCodeShare();
    QString m_qstrPageSearchText[3];
    // Shares: helpers of the share events and panels.
    bool shareCodeDesktopStart();
    // The local user's role as it is now: one made host during the meeting
    // is a host, whatever the join gave.
    int roleNow() const;
    // A share-code share that cannot start ends the meeting entered for it.
    void endShareCodeMeeting(const QString& qstrWhy);
    // The local screen (or window) share the meeting granted ends there.
    void giveBackGrantedShare(bool bScreen);
    // A granted share whose capture failed: said, given back, the room restored.
    void grantedShareDidNotStart(bool bScreen);
    void desktopShareRuleChanged(uintptr_t wParam, bool bForbidden);
    void stopOwnShare(int iRole, int iNotRemind, bool bScreen);
    void closeOwnWhiteboardShare();
    void endOwnShareForNewShare();
    void closedShareToast(const stMsgContent& record, uintptr_t lParam);
    // The end of another member's share while the user's own runs: late (one
    // member shares at a time), it clears only that member's share. True
    // when it was such an end.
    bool lateEndBesideOwnShare(const stMsgContent* record, bool byTarget);
    void showOnTop(QWidget* pWindow, bool bCentre);
    void showSettingsWindow(QWidget* pWindow);
    void askGroupHelp(const QString& qstrGroupId, const std::string& strUserID, const std::string& strApplyId);
    // ---- device settings windows (MeetingRoomDialog_DeviceSettings.cpp) ----
    // Presses and moves on the audio or video settings window drag it.
    void forwardDeviceSettingsDrag(QObject* watched, QEvent* event);

    Ui::MeetingRoomDialog* ui = nullptr;
    AttendeeWidget* m_pAttendeeWidget = nullptr;
    AttendeeWidget* m_pMuteAttendeeWidget = nullptr;
    ApplyListWidget* m_pApplyListWidget = nullptr;
    ChatWidget* m_pChatWidget = nullptr;
    MyBlueToolTip* m_pBlueToolTip = nullptr;
    std::unique_ptr<MeetingSession> m_pSession;
    MeetingRoomMinDialog* m_pMinDialog = nullptr;
    MeetingRoomTileFiller* m_pTileFiller = nullptr;   // child of the room
    QPushButton* m_pBtnHandUp = nullptr;
    RecordFloatBar* m_pRecordFloatBar = nullptr;
    MeetingroomRaiseHandWgt* m_pRaiseHandWgt = nullptr;
    QButtonGroup* m_pAttendeePageGroup = nullptr;
    PopMenuMicList* m_pPopMenuMicList = nullptr;
    PopMenuSpeakList* m_pPopMenuSpeakList = nullptr;
    PopMenuCameraList* m_pPopMenuCameraList = nullptr;
    QWidget* m_pSideMenu = nullptr;
    QFrame* m_pSideMenuFrame = nullptr;
    QPushButton* m_pBtnSideMenuPopup = nullptr;
    QPushButton* m_pBtnSideMenuClose = nullptr;
    WidgetMacTitle* m_pMacTitle = nullptr;
    MeetingRoomScreenTimeTag* m_pScreenTimeTag = nullptr;
    MeetingRoomScreenTag* m_pScreenTag = nullptr;
    mutable LazyWindow<MoreMenuWidget> m_moreMenu;
    // Built when first needed (MeetingRoomDialog_ChildWindows.cpp says how).
    mutable LazyWindow<DlgLayoutSelection> m_layoutSelection;
    mutable LazyWindow<DlgLayoutAddAttendee> m_layoutAddAttendee;
    mutable LazyWindow<MainUIMeetingShareDlg> m_meetingShareDlg;
    mutable LazyWindow<DlgSelectShareSource> m_shareSource;
    ToolBarMoreWidget* m_pToolBarMore = nullptr;
    mutable LazyWindow<MeetingMoreSettingsBasicSettingDlg> m_basicSettingDlg;
    // Built at the join: it follows the device lists and switches devices.
    MeetingMoreSettingsAudioSettingDlg* m_pAudioSettingDlg = nullptr;
    mutable LazyWindow<MultiDisplayConfigDlg> m_multiDisplayDlg;
    mutable LazyWindow<MeetingRoomGroupDiscussion> m_groupDiscussion;
    mutable LazyWindow<DlgQosMonitor> m_qosMonitor;
    VideoSettingPopWindow* m_pVideoSettingWnd = nullptr;
    // Floats without parent over the extended screen: deleted with the room.
    QPointer<DlgShareOtherTipBar> m_pShareOtherTipBar;
    MeetingMoreSettingsSubtitleSettingDlg* m_pSubtitleSettingDlg = nullptr;
    ShareDesktopScreenFrame* m_pShareDesktopFrame = nullptr;
    MeetingRoomGroupDiscussionIn* m_pGroupDiscussionIn = nullptr;
    mutable LazyWindow<GroupDiscussLoading> m_groupLoading;
    QTimer m_timerFreshAttendee;
    QTimer* m_pRaiseHandTimer = nullptr;
    QTimer m_timerWaterMarker;
    QTimer m_timerHandUp;
    QTimer* m_pDiscussTimer = nullptr;
    bool m_bToolBarFloat = false;
    bool m_bFullScreen = false;
    bool m_bMoving = false;
    bool m_bResizing = false;
    int m_iResizeArea = 0;
    bool m_bOverrideCursor = false;   // at most one override cursor of ours
    QPoint m_ptLastCursor;
    QPoint m_ptDragOffset;
    bool m_bExtendWidgetForAttendeeOrChat = false;
    WidgetFullScreenButton* m_pWidgetFullScreenButton = nullptr;

    QString m_qstrTopic;
    QString m_qstrNumber;
    QString m_qstrMeetingLink;
    bool m_bInitComplete = false;
    bool m_bInited = false;
    bool m_bTearingDown = false;   // the destructor runs
    // The leave, a group move and a program end waiting for them.
    const std::unique_ptr<RoomLeaving> m_leaving = std::make_unique<RoomLeaving>();
    // The attendees' names and stream reports waiting for their tiles.
    const std::unique_ptr<RoomTiles> m_tiles = std::make_unique<RoomTiles>();
    const std::unique_ptr<MediaReportLog> m_mediaLog = std::make_unique<MediaReportLog>();
    // The local user's join role, breakout rights and recording grant.
    const std::unique_ptr<RoomRoleState> m_roles = std::make_unique<RoomRoleState>();
    // Another's share shown, the rejoin's share decisions, the share-code share.
    const std::unique_ptr<RoomShares> m_shares = std::make_unique<RoomShares>();
    bool m_bCameraOpen = false;

    // Tiles: join bookkeeping and combined stream reports kept for later records.
    void createJoinTile(const FullCustomerInfo& info, const std::string& strUserID, int iFaceColor);
    void updateLocalJoinTile(const FullCustomerInfo& info, const std::string& strUserID, int iFaceColor);
    void requestHeadImage(CVideoCtrl* pVideoCtrl, const std::string& strUrl);
    void openPartnerCallbackLink();
    int m_iMicNumAtEntry = 0;

    // Refresh: the attendee search runs again once per burst of changes.
    void searchAgainSoon();
    bool m_bSearchAgainQueued = false;
    bool m_bNotMuteTextQueued = false;
    // Roles: the inviter record the room put into the shared box for an
    // invitation to speak, until that question is answered or replaced.
    void releasePendingInviter(const char* pszWhy);
    void* m_pPendingInviter = nullptr;
    // More menu: the check-in state the room keeps up to date for it.
    void InitMoreMenuSlotMap();

    // ---- live subtitles and AI summary (MeetingRoomDialog_Subtitle.cpp) ----
public:
    bool IsDlgAISummaryShow() const;
    DlgAISummary* GetDlgAISummaryPtr() const { return m_pDlgAISummary; }
private:
    // Where the summary goes when it opens: the dialog for a big room or a
    // share, else the side window's tab; a shown dialog is raised.
    void onClickAISummaryPlacement(bool bOpen);
    void onShowDlgAISummary();
    // Local sharing starts: the summary closes (not on an extended desktop).
    void onLocalShareClosesSummary(bool bShare);
    // The room's event filter: the summary dialog is dragged by its body;
    // the video area's subtitle box takes presses and moves first (the
    // screen module's view lies over it). True when the event was taken.
    bool forwardSubtitleInput(QObject* watched, QEvent* event);

    // ---- side window and meeting-lock icons (MeetingRoomDialog_SideWindow.cpp) ----
public:
    MeetingRoomSideWnd* GetSideWndPtr() const { return m_pSideWnd; }
    // Hides the docked side window unless it holds two tabs (bForce hides it anyway).
    void HideSideWin(bool bForce);
    // The pointer is on a vertical scroll bar of the side window.
    bool TestMoveOnScrollBar() const;
    // Shows, hides and places the lock icons by the meeting's lock.
    void TestShowMeetingLock();
    QLabel* meetingLockTitleIcon() const { return m_pLockIconTitle; }
    QLabel* meetingLockButtonIcon() const { return m_pLockIconButton; }
private:
    void InitSideWindowSlotMap();
    void TestShowSideWin();
    void ShowSideWin(bool bResize, bool bUnused);
    void ResizeRoomForSideWin(bool bShow, bool bUnused, bool bResize);
    void onRaiseRoomForSideWin(bool bCloseForAttendee);
    void onSideWndCloseAllTab();
    void onRejoinForSideWin();
    void undockSideWin();
    void closeSideWinTabs();
    bool isRoomBig() const;
    QLabel* m_pLockIconTitle = nullptr;    // 20 x 20, on the attendee panel's title bar
    QLabel* m_pLockIconButton = nullptr;   // 16 x 16, on the attendee button
    bool m_bKeepSizeForSideWin = false;
};
