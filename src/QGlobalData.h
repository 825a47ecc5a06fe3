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
// Its parts that many files need alone have headers of their own, so that a
// change here does not rebuild them: the signals (QGlobalDataSignals.h), the
// process-wide services (QGlobalDataProcess.h), the screen and text helpers
// (QGlobalDataScreen.h), the name helpers (QGlobalDataNames.h), the toast
// stack (HubToasts.h), the font and name-character helpers (HubFont.h,
// HubNameInitials.h). The hub derives from the classes, so every name stays
// reachable as QGlobalData::X.
//
// Operations of the hub that belong to one area live in their own source
// file (tiles and attendee order, screen and text helpers, meeting-scope
// state, invited chat contacts, name initials); this file and QGlobalData.cpp
// hold the core.

#include "AttendeeSearchIndex.h"
#include "Common/LazyNetworkAccess.h"
#include "HubFont.h"
#include "HubNameInitials.h"
#include "HubToasts.h"
#include "QGlobalDataNames.h"
#include "QGlobalDataProcess.h"
#include "QGlobalDataScreen.h"
#include "QGlobalDataSignals.h"

#include "ZelMeetingTypes.h"
#include "ZelRTCStatistics.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

class CVideoCtrl;
class EnterpriseContact;
class MainUIContactListFrm;
class QNetworkReply;
class QTimer;
class QWidget;
class ThreadCallSignalSDK;
class Toast;
class WidgetTexItem;
struct tagZelChatUnJoinPerson;

// Texts shown by the AI-summary windows.
inline constexpr char STR_AI_SUMMARY_TOO_LITTLE[] = "请您多说一些会议内容，再使用AI总结";
inline constexpr char STR_AI_SUMMARY_FAILED[] = "获取总结失败，请重新操作";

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

class QGlobalData : public QGlobalDataSignals,
                    public QGlobalDataProcess,
                    public QGlobalDataScreen,
                    public QGlobalDataNames {
    Q_OBJECT
public:
    // The hub; the first call builds it, starts the SDK worker and has the
    // pinyin table built. Main thread only for the first call.
    static QGlobalData& Instance();
    // The worker start of Instance(); does nothing once the worker runs.
    void InitInstance();
    ~QGlobalData() override;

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
    // Whether the address is a tile the hub holds now (the map's or the
    // local one): an address handed back later by the screen module may
    // name a tile deleted at a meeting's end, when the registry above is
    // emptied. Any thread.
    bool IsLiveVideoCtrl(const CVideoCtrl* pVideoCtrl);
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
    TileMapView GetUserVideoMapPtr() const;
    CVideoCtrl* GetLocalVideoCtrlPtr();
    // Creates the local tile when there is none. True.
    bool InitLocalVideoCtrl();
    // Rebuilds m_vecAttendee and m_vecAttendeeOpenMic, then emits
    // sigUpdateAttendeeWidget. Worker thread, on sigUpdateVectorSort.
    void UpdateUserVectorSort();
    // Searches by nick name or pinyin, ignoring case; an empty text ends the
    // search. Worker thread, on the two search signals.
    void SearchAttendeeListByText(const QString& qstrText);
    // Whether an attendee's name or its pinyin holds the search text (any case).
    static bool AttendeeMatchesSearch(const CVideoCtrl* pVideoCtrl, const QString& qstrText);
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
    // Replaces the order, the searches and their flags in one locked step
    // (tests and benchmarks set a state with it).
    void SetAttendeeSnapshot(const AttendeeSnapshot& snapshot);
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

    static QGlobalData* s_pInstance;
    static QString& s_qstrPinYin;   // the pinyin table as JSON text (pinYinTableText())

    // ---- Tiles and the SDK worker ----
    // Owns the tiles; guarded by m_mutexData. Tiles leave only through DestroyTiles.
    std::map<std::string, CVideoCtrl*> m_UserVideoMap;
    // The map's tiles by address, kept with it by AddVideoCtrl and
    // DestroyTiles: the screen module names tiles by address, a message per
    // tile, and a walk of the map for each was quadratic in a large meeting.
    std::unordered_map<const CVideoCtrl*, int> m_mapLiveTiles;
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
    LazyNetworkAccess m_netAccessUnJoin{this};   // avatars of invited chat contacts
    QMap<QNetworkReply*, QString> m_mapZelChatNetReply;   // reply to open id
    LazyNetworkAccess m_netAccessHeadImg;  // head images of tiles
    QMap<QNetworkReply*, CVideoCtrl*> m_mapHeadImgNetReply;

    // ---- Process-wide objects and flags ----
    bool m_bRoomJoinDone = false;
    bool m_bLayoutSwitch = false;
    bool m_bGetContactListTag = false;
    bool m_bOpenLocalSpeaker = false;
    bool m_bHasViewer = false;
    bool m_bJoinByShareCode = false;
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
    // ---- Share toolbar ----
    // The user asked for annotation on the local screen share.
    bool m_bClickAnnonate = false;
    // Either bar's request to annotate is done with: the layer came, or the
    // share's windows all closed.
    void ClearClickedAnnotate()
    {
        m_bClickAnnonate1 = false;
        m_bClickAnnonate = false;
    }
    // While set, an identity change adds or removes the attendee's tile in the
    // screen module at once; the room clears it while it fills itself.
    bool m_bAddTileToScreen = true;

    // ---- Breakout help request ----
    QString m_qstrClickHelp1;
    QString m_qstrClickHelp2;

    // ---- Toolbar: the local speaker as the toolbar last set it (read by the audio settings) ----
    bool m_bSpeakerOpen = true;

    // ---- Attendee order and searches (the vectors are private, below) ----
    std::map<CVideoCtrl*, bool> m_mapDeletedVideoCtrl;
    // Guards the tile map, the attendee vectors, the searches and the tile
    // fields they read (CVideoCtrl's setters take it): the worker sorts and
    // searches while the room adds, changes and removes tiles.
    mutable QRecursiveMutex m_mutexData;

    // ---- Invited chat contacts ----
    QStringList m_vecSearchZelChatUnJoin;   // open ids of the search result
    QList<tagZelChatUnJoinPerson*> m_vecZelChatUnJoin;

    // ---- Default head images ----
    // The silhouette as a round head, big (80 x 80) on light grey, small
    // (32 x 32) on white; drawn on first use.
    QImage& defaultHeadBig();
    QImage& defaultHeadSmall();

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
    // The address book, sorted by pinyin key; the hub owns the records.
    QList<EnterpriseContact*>* GetEnterpriseContactListPtr();
    MainUIContactListFrm* GetContactListFrmPtr();
    // Orders contacts by their key; equal keys keep their order.
    static void SortContactsByKey(QList<EnterpriseContact*>& contacts);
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
    bool IsSearchZelChatUnJoinList() const;
    int GetZelChatUnjoinNum() const;
private:
    void InitZelChatUnJoin();
    void ClearZelChatUnJoin();
    void onUnJoinAvatarReplyFinished(QNetworkReply* pReply);
    void onZelChatReCallUnJoinPerson(ST_ZelChatUnJoinPerson* pPerson, bool bReCall);
    void onZelChatRemoveUnJoinPerson(ST_ZelChatUnJoinPerson* pPerson);
    QTimer* m_pUnJoinRefreshTimer = nullptr;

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
    QImage m_imgDefaultHeadBig;
    QImage m_imgDefaultHeadSmall;

    // The attendee order and the searches: replaced by the worker and reset
    // at a meeting's end, always under m_mutexData; read through
    // GetAttendeeSnapshot() and the locked counts.
    std::vector<CVideoCtrl*> m_vecAttendee;
    std::vector<CVideoCtrl*> m_vecAttendeeOpenMic;
    // The searches' copies of the two lists' names; made again when the
    // order changed (this counter) or a name did.
    AttendeeSearchIndex m_searchAll;
    AttendeeSearchIndex m_searchMicOn;
    uint64_t m_iAttendeeOrderVersion = 0;
    std::vector<CVideoCtrl*> m_vecSearchAttendee;
    std::vector<CVideoCtrl*> m_vecSearchAttendeeOpenMic;
};
