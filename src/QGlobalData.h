#pragma once
// The hub the whole client shares: the application-wide signals that windows
// of every area emit and connect to instead of knowing each other, the
// meeting-wide state many windows read and write directly, and a few
// process-wide services (the SDK worker, the exit of the program).
//
// One instance, made by the first Instance() call on the main thread once the
// application object exists, and never destroyed: the process ends through
// AppHandleExit(), which kills it.
//
// Operations of the hub that belong to one area live in their own source
// file (tiles and attendee order, screen and text helpers, meeting-scope
// state, invited chat contacts, name initials); this file and QGlobalData.cpp
// hold the core.

#include "ZelMeetingTypes.h"
#include "ZelRTCStatistics.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CVideoCtrl;
class EnterpriseContact;
class IPCThread;
class MainUIContactListFrm;
class NorvaneAppManager;
class QFont;
class QNetworkReply;
class QTimer;
class QWidget;
class ThreadCallSignalSDK;
class Toast;
class WidgetTexItem;
struct tagZelChatUnJoinPerson;
// The name under which the hub's signals carry an invited chat contact.
typedef tagZelChatUnJoinPerson ST_ZelChatUnJoinPerson;

// Texts shown by the AI-summary windows.
inline constexpr char STR_AI_SUMMARY_TOO_LITTLE[] = "请您多说一些会议内容，再使用AI总结";
inline constexpr char STR_AI_SUMMARY_FAILED[] = "获取总结失败，请重新操作";

// Toasts on screen, newest first.
extern QVector<Toast*> g_vecToast;

// Figures of the quality monitor and the quality report. Other windows write
// them; the hub only holds them and clears the network part.
struct stQosStatistic {
    stNetStats stNet;                          // network type, delay, bandwidths, loss rates
    int iCpuCores = 4;                         // until the quality monitor has opened once
    std::string strCpuClock = "2.40";          // GHz, two decimals
    int iCpuTotalUsage = 0;                    // percent, 100 minus the idle share
    int iCpuSelfUsage = 10;                    // percent used by the client
    int iMemTotal = 16384;                     // MB
    int iMemSysUsed = 0;                       // MB
    int iMemSelf = 0;                          // MB used by the client
    ZelCloudRTCLocalStatistics stLocalMain;    // local statistics, stream type 0
    ZelCloudRTCLocalStatistics stLocalSub;     // local statistics, stream type 1 (own share)
    ZelCloudRTCRemoteStatistics stRemoteSub;   // received sub stream (another user's share)
    std::map<std::string, ZelCloudRTCRemoteStatistics> mapRemoteByUser;   // main stream per remote user
};

class QGlobalData : public QObject {
    Q_OBJECT
public:
    // The hub; the first call builds it, starts the SDK worker and has the
    // pinyin table built. Main thread only for the first call.
    static QGlobalData& Instance();
    // The worker start of Instance(); does nothing once the worker runs.
    void InitInstance();
    ~QGlobalData() override;

    // Ends the process: log line, tray icon removal, log handler removal,
    // then a kill of the own process with signal 9 from a detached thread.
    // No window is closed and nothing is said to the meeting library.
    static void AppHandleExit();
    // AppHandleExit after the delay (ms; a negative delay counts as 0), run
    // by the event loop of the hub's thread.
    void Delay2ExitApp(int iDelayMS);
    // The application manager's upgrade check after the delay (ms; a
    // negative delay counts as 0); nothing when there is no manager by then.
    void Delay2CheckUpdate(int iDelayMS);
    // The meeting scope of the main window's start panel; 0 without an
    // application manager or main window.
    int GetCurStartMeetingScope();

    // ---- Log-in pages (QGlobalData_Login.cpp) ----
    // The agreement line's two links open the help page at its service
    // agreement and privacy policy sections in the default browser, for as
    // long as the page lives. Nothing for a null argument.
    static void PrivacyTextSignalProcess(WidgetTexItem* pItem, QWidget* pPage);

    // ---- Tiles and attendee order (QGlobalData_Tiles.cpp) ----
    // The hub takes the tile unless the id is already present (the old tile
    // stays and the caller keeps the new one: false) or is a "unjoined_"
    // placeholder outside a chat-application meeting (false). Main thread.
    bool AddVideoCtrl(const std::string& strUserID, CVideoCtrl* pVideoCtrl);
    // Detaches the tile's render callback, deletes it and remembers its
    // address as deleted. Unknown ids change nothing. Main thread, not under
    // m_mutexData (the detach waits for a frame whose look-up takes it).
    void DeleteVideoCtrlByUserID(const std::string& strUserID);
    // The local tile for the local user's id, else the map's tile, else null.
    CVideoCtrl* GetVideoCtrPtrByUserID(const std::string& strUserID);
    CVideoCtrl* GetVideoCtrlPtrByOpenID(const std::string& strOpenID);
    int GetCustomerIDByUserID(const std::string& strUserID);
    QString GetUserNameByUserID(const QString& qstrUserID);
    // Meeting end: the local role back to 0, every tile of the map deleted
    // as DeleteVideoCtrlByUserID deletes one (same thread and lock rule).
    void CleanAllUserVideoMap();
    // Whether the address belongs to a tile the hub deleted; bRemove drops a
    // found address. Any thread.
    bool IsVideoCtrlHadDelete(CVideoCtrl* pVideoCtrl, bool bRemove = false);
    // The tile map, read-only, holding the hub's lock while the view lives:
    // no tile leaves the map meanwhile.
    class TileMapView {
    public:
        using Map = std::map<std::string, CVideoCtrl*>;
        TileMapView(QRecursiveMutex* pMutex, const Map* pMap) : m_lock(pMutex), m_pMap(pMap) {}
        const Map* operator->() const { return m_pMap; }
        const Map& operator*() const { return *m_pMap; }
        const Map* get() const { return m_pMap; }
    private:
        QMutexLocker m_lock;
        const Map* m_pMap;
    };
    // A copy of the tile map taken under the lock; any thread.
    std::map<std::string, CVideoCtrl*> GetUserVideoMap() const;
    TileMapView GetUserVideoMapPtr() const { return TileMapView(&m_mutexData, &m_UserVideoMap); }
    CVideoCtrl* GetLocalVideoCtrlPtr() { return m_pLocalVideoCtrl; }
    // Creates the local tile when there is none. True.
    bool InitLocalVideoCtrl();
    // Rebuilds m_vecAttendee and m_vecAttendeeOpenMic, then emits
    // sigUpdateAttendeeWidget. Worker thread, on sigUpdateVectorSort.
    void UpdateUserVectorSort();
    // Searches by nick name or pinyin, ignoring case; an empty text ends the
    // search. Worker thread, on the two search signals.
    void SearchAttendeeListByText(const QString& qstrText);
    void SearchAttendeeMicOnListByText(const QString& qstrText);
    // The order, the searches and their flags as one consistent copy, taken
    // under the lock: the worker replaces the vectors while the attendee
    // panel draws. The tiles are not copied; a reader still asks
    // IsVideoCtrlHadDelete before it touches one.
    struct AttendeeSnapshot {
        std::vector<CVideoCtrl*> vecAttendee;
        std::vector<CVideoCtrl*> vecAttendeeOpenMic;
        std::vector<CVideoCtrl*> vecSearchAttendee;
        std::vector<CVideoCtrl*> vecSearchAttendeeOpenMic;
        bool bSearchAttendeeList = false;
        bool bSearchAttendeeMicOnList = false;
        bool bHasViewer = false;
    };
    AttendeeSnapshot GetAttendeeSnapshot() const;
    // Locked reads, any thread.
    bool IsSearchAttendeeList() const;
    bool IsSearchAttendeeMicOnList() const;
    // Attendees to show in counts: the map, plus the local user unless
    // another user's share takes that place, minus invited placeholders.
    int GetAttendeeNum();
    int GetAttendeeOpenMicNum() const;   // locked, any thread
    int GetUserNotMuteCount();
    bool IsVirtualShareUser(const CVideoCtrl* pVideoCtrl) const;
    void ResetAllLocalFocus();
    bool CanChangeLayout();
    bool IsNeedRequestpermissionSpeech();
    bool IsLocalStartSignIn();

    // ---- Screens, text and folders (QGlobalData_Screen.cpp); main thread ----
    // Static: reachable as QGlobalData::X and through Instance() alike.
    // Available area (without menu bar and dock) of the screen that holds the
    // widget, else the meeting room, else the application manager's current
    // window; an empty rectangle when there is none.
    static QRect GetCurAvailableRect(QWidget* pWidget);
    // Full area of the meeting room's screen, else of the application
    // manager's current window; the argument is not consulted.
    static QRect GetCurDesktopRect(QWidget* pWidget);
    static bool IsIn4KScreen(QWidget* pWidget);
    // Centres the widget on GetCurDesktopRect, shifted by dx and dy.
    static void SetWidgetInScreenCenter(QWidget* pWidget, int iDx, int iDy);
    // Moves the widget's native window to the last screen.
    static void SetCurScreen(QWidget* pWidget);
    // The text, or a prefix of it followed by "..." when it is wider than iWidth.
    static QString getDisplayTextByWidth(const QFont& font, const QString& qstrText, int iWidth);
    // Creates every missing level of the path; the path, or "" on failure.
    static QString mkMutiDir(const QString& qstrPath);

    // ---- Name initials (QGlobalData_Initials.cpp); any thread ----
    // The short text drawn in an avatar circle for a display name.
    static QString getShortName(const QString& qstrName);

    static QGlobalData* s_pInstance;
    static QString& s_qstrPinYin;   // the pinyin table as JSON text (pinYinTableText())

    // ---- Tiles and the SDK worker ----
    // Owns the tiles; guarded by m_mutexData. Tiles leave only through DestroyTiles.
    std::map<std::string, CVideoCtrl*> m_UserVideoMap;
    CVideoCtrl* m_pLocalVideoCtrl = nullptr;
    ThreadCallSignalSDK* m_pThreadCallSignalSDK = nullptr;

    // ---- Contacts, avatars, share and search flags ----
    QList<EnterpriseContact*> m_lstEnterpriseContact;
    MainUIContactListFrm* m_pContactListFrm = nullptr;
    QMap<int, int> m_mapFaceColor;
    QString m_qstrRecordSavePath;
    bool m_bSelfShare = false;
    bool m_bSearchAttendeeList = false;
    bool m_bSearchAttendeeMicOnList = false;
    bool m_bSearchZelChatUnJoinList = false;
    QNetworkAccessManager m_netAccessUnJoin;   // avatars of invited chat contacts
    QMap<QNetworkReply*, QString> m_mapZelChatNetReply;   // reply to open id
    QNetworkAccessManager m_netAccessHeadImg;  // head images of tiles
    QMap<QNetworkReply*, CVideoCtrl*> m_mapHeadImgNetReply;

    // ---- Process-wide objects and flags ----
    NorvaneAppManager* m_pAppManager = nullptr;
    bool m_bRoomJoinDone = false;
    bool m_bLayoutSwitch = false;
    bool m_bGetContactListTag = false;
    IPCThread* m_pIPCThread = nullptr;
    bool m_bOpenLocalSpeaker = false;
    bool m_bHasViewer = false;
    bool m_bJoinByShareCode = false;
    bool m_bExitAPP = false;
    bool m_bMeetingLock = false;

    // ---- Check-in and meeting timer ----
    std::string m_strAStartSignInUserID;
    std::string m_strASignCode;
    QString m_qstrSignShortUrl;
    int64_t m_i64SignStartTime = 0;
    bool m_bStartCheckIn = true;   // no check-in runs, one may be started
    bool m_bSignedIn = false;
    int64_t m_i64TimingStart = 0;
    int m_iCountdown = 0;
    bool m_bTimingRunning = false;

    // ---- Annotation and whiteboard ----
    int m_iEditControl = 2;
    int m_iEditorName = 1;
    int m_iEnBoardEdit = 1;
    bool m_bWBPageSaved = false;
    QString m_qstrWBPagePath;
    bool m_bAnnotateActive = false;
    bool m_bClickAnnonate1 = false;   // kept across a whiteboard re-show
    // While set, an identity change adds or removes the attendee's tile in the
    // screen module at once; the room clears it while it fills itself.
    bool m_bAddTileToScreen = true;

    // ---- Breakout help request ----
    QString m_qstrClickHelp1;
    QString m_qstrClickHelp2;

    // ---- Attendee order and searches ----
    // Replaced by the worker under m_mutexData; other threads read them only
    // under that lock or through GetAttendeeSnapshot().
    std::vector<CVideoCtrl*> m_vecAttendee;
    std::vector<CVideoCtrl*> m_vecAttendeeOpenMic;
    std::vector<CVideoCtrl*> m_vecSearchAttendee;
    std::vector<CVideoCtrl*> m_vecSearchAttendeeOpenMic;
    std::map<CVideoCtrl*, bool> m_mapDeletedVideoCtrl;
    // Guards the tile map, the attendee vectors, the searches and the tile
    // fields they read (CVideoCtrl's setters take it): the worker sorts and
    // searches while the room adds, changes and removes tiles.
    mutable QRecursiveMutex m_mutexData;

    // ---- Invited chat contacts ----
    QStringList m_vecSearchZelChatUnJoin;   // open ids of the search result
    QList<tagZelChatUnJoinPerson*> m_vecZelChatUnJoin;

    // ---- Default head images ----
    QImage m_imgDefaultHeadBig;     // 80 x 80
    QImage m_imgDefaultHeadSmall;   // 32 x 32

    // ---- Quality statistics ----
    stQosStatistic m_stQosStatistic;
    std::map<std::string, int32_t> m_mapQosReportTimes;   // requester id to reports still to send
    int64_t m_i64MeetingElapsed = 0;
    int64_t m_i64SyncTick = -1;   // -1: not synchronised

public slots:
    void slotTimeoutProcessMeetingExist();
    // The stack of toasts on screen (g_vecToast), QGlobalData_Toast.cpp.
    void onToastAdd(Toast* pToast);
    void onToastRemove(Toast* pToast);

    // ---- Meeting-scope state (QGlobalData_Meeting.cpp) ----
public:
    // Upper-case pinyin of a text, the first reading of each character
    // ("张三" gives "ZHANGSAN"); characters without a reading add nothing; a
    // text of 65 characters or more gives "". Any thread; the first call may
    // wait for the table to be built.
    static QString FindChinesePinYin(const QString& qstrText);
    // The address book, sorted by pinyin key; the hub owns the records.
    QList<EnterpriseContact*>* GetEnterpriseContactListPtr();
    MainUIContactListFrm* GetContactListFrmPtr();
    // Deletes the address book's records and empties it, so the next display
    // of the meetings page fetches it again.
    void ResetGetContactListTag();
    void SaveClickHelpInfo(const QString& qstrHelp1, const QString& qstrHelp2);
    void ClearClickHelpInfo();
    // Zeroes the network figures, the per-user remote statistics and the
    // pending quality reports.
    void ClearRTCStatisticInfo();
    void UpdateRTCStatisticByAudioAvailable(const std::string& strUserID, bool bAvailable);
    void UpdateRTCStatisticByVideoAvailable(const std::string& strUserID, bool bAvailable);
    QString GetRecordSavePath();
    void SetRecordSavePath(const QString& qstrPath);
    // The "recording saved" notice in the shared message box; the path is not shown.
    void ShowRecordTipDlg(const QString& qstrPath, QWidget* pParent);
    // Emits sigLocalShareStatusChange when the flag changes.
    void SetMySelfShare(bool bShare);
    bool IsSelfShare();
    // Colour index 0 to 3 of a customer's avatar, handed out in turn to new
    // customers and kept for the run. The name and the last int are not used.
    int GetFaceColorByCustomerID(int iCustomerID, const std::string& strName = std::string(), int iUnused = 0);
    // Meeting end: every meeting-scope member back to its initial value; the
    // tiles go as in CleanAllUserVideoMap. Main thread, not under m_mutexData.
    void ResetGlobalData();
public slots:
    // Takes ownership of the record (released and deleted here).
    void onHandleContactsInfo(MeetingContactsInfo* pInfo);
    void onUpdateContactList();
private:
    void InitMeetingScope();
    // Head image of a tile downloaded: round heads for the tile, if it still exists.
    void onHeadImgReplyFinished(QNetworkReply* pReply);

    // ---- Invited chat contacts (QGlobalData_ZelChat.cpp); main thread ----
public:
    // Takes the record: merged into an existing one, listed, or deleted.
    void AddZelChatUnJoinPerson(tagZelChatUnJoinPerson* pPerson);
    void DelZelChatUnJoinPerson(tagZelChatUnJoinPerson* pPerson);
    tagZelChatUnJoinPerson* GetUnJoinPerson(const QString& qstrOpenID);
    // bArray: a JSON array holding the one contact, else the object alone.
    std::string GetInviteJsString(const tagZelChatUnJoinPerson* pPerson, bool bArray);
    // False only when the text is not JSON.
    bool parseZelChatInviteJoinBroadcast(const QString& qstrJson);
    bool parseZelChatUnJoinList(const QString& qstrJson);
    bool parseZelChatInviteJoinResp(const QString& qstrJson);
    bool parseZelChatJoined(const QString& qstrJson);
    bool parseZelChatDelUnJoined(const QString& qstrJson);
    bool parseZelChatCallCancel(const QString& qstrJson);
    bool parseZelChatCallTimeout(const QString& qstrJson);
    bool parseZelChatCallReject(const QString& qstrJson);
    void SearchZelChatUnJoinListByText(const QString& qstrText);
    bool IsSearchZelChatUnJoinList() const { return m_bSearchZelChatUnJoinList; }
    int GetZelChatUnjoinNum() const { return m_vecZelChatUnJoin.size(); }
private:
    void InitZelChatUnJoin();
    void ClearZelChatUnJoin();
    void onUnJoinAvatarReplyFinished(QNetworkReply* pReply);
    void onZelChatReCallUnJoinPerson(ST_ZelChatUnJoinPerson* pPerson, bool bReCall);
    void onZelChatRemoveUnJoinPerson(ST_ZelChatUnJoinPerson* pPerson);
    QTimer* m_pUnJoinRefreshTimer = nullptr;

signals:
    // [worker]: received by the SDK worker thread, so delivered queued.
    // [hub]: answered by the hub itself. [picker]: to the contact picker.
    // A trailing default argument gives the signal its shorter form too.

    // ---- Windows, tray icon, main window ----
    void sigAppUIMsg(int iMsg, void* pParam = nullptr);
    void sigLoginSuccess();
    void sigModifyNameSuccess();
    void sigHideAppDlgBase();
    void sigTrayIconHideMeetingRoom();
    void sigTrayIconExitMeeting();
    void sigDeleteTrayIcon();
    void sigTrayIconShowstartupdlg();
    void sigClickDockIcon();
    void sigPressKeyEsc();
    void sigShowSetupMenu(QWidget* pWidget, QPoint ptBtn);
    void sigNetCheck(QWidget* pWidget, QPoint ptBtn);
    void sigHideNetCheck(QWidget* pNetCheck);
    void sigFocusOut(QObject* pObj);
    void sigMainUiSelectAppointDateTime(QObject* pObjPress);
    void sigMainUiShowMeetingRange(bool bShow);
    void sigSaveMeetingRange(int iScop);
    void sigAddMeetingIdToHistory(QString);
    void sigShowMeetingCycle(QString theme, QString recurrence, int64_t endTime, QString id, int64_t startTime);
    void sigBackFromMeetingCycle();
    void sigShareMeetingInviteInfo(void* pInfo);
    void sigShowShareScheduleMeetingDlg();
    void sigSignalUpdateUserInfo();
    void sigMsbEvent(int ev);
    void sigEndDlgMessage(int iEndType, int iMsgType);

    // ---- Upgrade and logs ----
    void sigUpdateInfo(QString, QString);
    void sigNoUpdate();
    void sigUpgradeDownloadFinished();
    void sigReportCrashEvent(int iLogSizeKB);
    void sigCheckUploadLogFile(); // [worker]
    void sigThreadUploadLog(QString qstrZipFile, bool bUploadForCrash = false); // [worker]

    // ---- Worker requests, contacts, pinyin ----
    void sigSDKThreadReqGetContactList(); // [worker]
    void sigSDKThreadRespGetContactList(MeetingContactsInfo*); // [hub]
    void sigInitPinYinMap(); // [worker]
    void sigUpdateContactList(); // [hub]
    void sigUpdateOneContact(EnterpriseContact*); // [picker]
    void sigResetSystemAuth(bool bScreenCapAuth = false); // [worker]
    void sigUnSleepMac(bool bUnSleep); // [worker]

    // ---- Devices and local media ----
    void sigHadRefreshMicDevices();
    void sigHadRefreshSpeakDevices();
    void sigHadRefreshCameraDevices();
    void sigLocalMicStatus(int iStatus);
    void sigLcoalCameraStatus(int iStatus);
    void sigLocalSpeakerStatus(int iStatus);
    void sigRtcErrAudio();
    void sigLocalVideoDataCallback(void* pCB);
    void sigUpdateLocalNetLevel(bool bNetWeak, int iLevel);

    // ---- Meeting state ----
    void sigJoinMeetingSuccess();
    void sigCanJoinMeeting();
    void sigCanNotJoinMeeting();
    void sigReturnMeetingExist(int nRet);
    void sigExitMeeting();
    void sigExitMeetingRoom(int iExitCode);
    void sigShowMainWidget(int iMeetingExitCode, QString qstrMsg);
    void sigRaiseMeetingRoom();
    void sigReiseMeetingRoom(bool bCloseForAttendee = false);
    void sigReJoinMeetingFinish();
    void sigMeetingTimeStart();
    void sigMeetingTimeStop();
    void sigStartSecondClock();
    void sigMeetingRoomHadMove();
    void sigSigninStatusChange();
    void sigSignInTagWidthChange();
    void sigLocalRoleChange(int iRole);
    void sigUpdateLocalIdentity();
    void sigUpdateLocalNickname();
    void sigApplySpeechVisible();
    void sigToolbarClickHelp(bool bAskHelp);

    // ---- Attendees ----
    void sigUpdateVectorSort(); // [worker]
    void sigUpdateAttendeeWidget();
    void sigClickAttendeeCamera(CVideoCtrl*, bool);
    void sigClickAttendeeMic(CVideoCtrl*, bool);
    void sigClickAttendeeMore(CVideoCtrl*);
    void sigSearchAttendeeListByText(QString qstrText); // [worker]
    void sigSearchAttendeeMicOnListByText(QString qstrText); // [worker]
    void sigZelChatUnJoinListUpdate();
    void sigZelChatSearchUnJoinListByText(QString qstrText); // [hub]
    void sigZelChatRemoveUnJoinPerson(ST_ZelChatUnJoinPerson*); // [hub]
    void sigZelChatReCallUnJoinPerson(ST_ZelChatUnJoinPerson*, bool bReCall); // [hub]

    // ---- Video, layouts, screens ----
    void ScreenMod_NotifyCurMode(int iMode, void* pVidCtrl);
    void sigScreenMod_SharePosChanged();
    void sigScreenModAddPersonFinish();
    void sigLayoutSelectionClick();
    void sigLayoutItemClick(QWidget*);
    void sigSelectPlayScreenMode(int iMode);
    void sigDlgScreenSwitchFocus(void* pVid);
    void sigSwitchExtendScreenModeNoExtendNormalX(QRect rcPrimary);
    void sigSwitchDualMode(bool bOpenDualScreen);
    void sigSwitchPrimaryAndSecondScreen();
    void sigDualScreenChangeToExtendMode();
    void sigDualScreenChangeToClone();
    void sigShowSwitchScreenChange();
    void sigExtendWndClicked();
    void sigMainWndClicked();
    void sigRemoteShareWgtGeometry(QRect&);

    // ---- Sharing ----
    void sigShareScreen(int iScreenIdx);
    void sigShareSelectConfirm(int iShareType, int iSelIdx);
    void sigEndShareComment();
    void sigEndShareButtonClick();
    void sigOpenShareWatermark(bool bShareWatermark);
    void sigOpenForbidScreenShot(bool bForbidScreenShot);
    void sigForbiddenScrShot();
    void sigLocalShareStatusChange();
    void sigLocalShare(bool bShow);

    // ---- Whiteboard and annotation ----
    void sigWBBtnPressExit(QWidget* pWB);
    void sigWBBtnEndShare();
    void sigWBBtnPressText(QWidget* pWB);
    void sigWBBtnPressPhoto(QWidget* pWB);
    void sigWBBtnPressHide(bool bHideTool, QWidget* pWB);
    void sigWBBtnPressSelect(QWidget* pWB);
    void sigWBBtnPressPen(QWidget* pWB);
    void sigWBBtnPressPenHightlighter(QWidget* pWB);
    void sigWBBtnPressPenLaser(QWidget* pWB);
    void sigWBBtnPressShape(QWidget* pWB);
    void sigWBBtnPressErase(QWidget* pWB);
    void sigWBBtnPressUndo(QWidget* pWB);
    void sigWBBtnPressRedo(QWidget* pWB);
    void sigWBBtnPressSave(QWidget* pWB);
    void sigWBBtnPressSaveEnd();
    void sigWBBtnCleanScreen(QWidget* pWB, bool bClean, bool bDelSelf);
    void sigWBBtnCleanScreenV2(QWidget* pWB);
    void sigWBBtnAnnotationAudh(QWidget* pWB);
    void sigWBInitCompleted(bool bInitSuccess, QWidget* pWB);
    void sigWBClientClick(QWidget* pWB);
    void sigWBChangePageIdx(QWidget* pWB, int iCurPageIdx, int iTotalPage);
    void sigWBChangeToPageIdx(QWidget* pWB, int iPageIdx);
    void sigWBSelectPen(QObject* pSender, int iPenType, int iColorIdx, int iShapeType);
    void sigWBClickShareTipBar(QWidget* pWB, bool bShowToolbar);
    void sigWBClickAnnotationItemAdd(QWidget* pSender);
    void sigWBClickAnnotationItemRadioCheck(CVideoCtrl*);
    void sigWBLogoutWB(QWidget* pWB);
    void sigWBToolClick(QWidget* pWB);
    void sigWBHidePopup(QWidget* pWB);
    void sigWBWaitSemFailed();
    void sigWBDestroy(QWidget* pWB);
    void sigWBToolEnable(int iToolType, bool bEnable);
    void sigWBShowForJoinMeeting(QString& qstrShareUserID, QString& qstrShareUserName);
    void sigWBInitFailedRetry(bool bAnnonate, bool bRetry);
    void sigWBNetworkChange(bool bConnected);
    void sigWBDialogShow(QWidget* pWidget, bool bShow);
    void sigWBDulScreenChange();
    void sigUpdateAnnonateRight(int iEditControl, int iEditorName, int iEnBoardEdit);

    // ---- Toolbar, pop-ups, toasts ----
    void sigShowMeetingRoomToolbar(bool bShow, QPoint ptShareBtn);
    void sigMeetingRoomComboxItemClick(QWidget* pDlgPopup, QWidget* pComboBox, QString qstrItemText, int index);
    void sigMeetingRoomComboxPopupHide();
    void sigToolbarClicked();
    void sigToastAdd(Toast* pToast); // [hub]
    void sigToastRemove(Toast* pToast); // [hub]
    void sigToastDelete(Toast* pToast);

    // ---- Subtitles, side window, AI summary ----
    void sigSubtitleChangeLanguage(int iLocalLanguage, int iSubtitleLanguage);
    void sigSubtitleStartRecognition(bool bStart);
    void sigSubtitleOpenSubtitle(bool bOpen);
    void sigUpdateV2Subtitle();
    void sigOpenV2Subtitle(bool bOpen, bool bTip = false);
    void sigClickSubtitleItemBtn(int iBtnType);
    void sigClickAISummary(bool bOpen);
    void sigClickTabButton(QWidget*);
    void sigSubtitleHadUpdate();
    void sigClickTabMenuItem(int iTabBtnType, int iMenuID);
    void sigSideWndCloseAllTab();
    void sigShowDlgAISummary();
    void sigSubtitlePositionChange();
    void sigShowAISummary(QString strMsg, bool isStream, bool isEnd, int nResult);
    void sigCloseAISummary();
    void sigAISummaryAgain();
    void sigShowSubtitleMsg(QString strWordID, QString strUserID, qlonglong i64TS, QString strName, QString strMsgCh, QString strMsgEn);
    void sigUpdateAiSummaryBtnsState(bool bLoading);


private:
    QGlobalData();
    Q_DISABLE_COPY(QGlobalData)

    // Creates and starts the worker and has the pinyin table built, once.
    void StartWorker();
    // The one road by which tiles leave the map (QGlobalData_Tiles.cpp):
    // render callbacks detached first, outside the lock; then, in one locked
    // step, out of the map and into the deleted registry; then deleted.
    void DestroyTiles(const std::vector<std::string>& vecKeys);
    std::vector<std::string> TileKeys() const;
    bool m_bWorkerStarted = false;
};

// The hub's free helpers have headers of their own, for files that need
// nothing else of the hub and so need not rebuild when it changes.
#include "HubFont.h"
#include "HubNameInitials.h"
