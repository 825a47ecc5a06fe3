#pragma once
// The meeting controller: starts, enters and ends meetings through the
// meeting library, relays the library's meeting messages and owns the
// meeting-room window from the join to the end of the meeting.
//
// One instance for the whole run, on the main thread.

#include "ZelAssistantHelper.h"
#include "ZelMeetingTypes.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <string>

class LibraryMessage;
class MeetingRoomDialog;
class QosReportScheduler;
class QTimer;
class QDateTime;
class QWidget;

// Parameters of the current or last start or join.
struct JoinMeetingParam {
    QString qstrJoinName;
    QString qstrPwd;
    QString qstrRoomNo;
    bool bMicOn = false;
    bool bCamOn = false;
    QWidget* pWidgetParent = nullptr;   // parent of the join path's toasts; not owned
    int iMeetingType = 0;               // 0 video, 1 voice
    bool bScheduleMeeting = false;
    int iAppointID = 0;
    int iMeetingScope = 0;
};

class MeetingController : public QObject, public ZelAssistantCallback {
    Q_OBJECT
public:
    static MeetingController* Instance();
    ~MeetingController() override;

    MeetingRoomDialog* GetMeetingRoomDialogPtr() const { return m_pMeetingRoomDialog; }
    MeetingRoomDialog* GetActiveMeetingDialog() const { return m_pMeetingRoomDialog; }

    // ---- joining ----
    // 0 the enter request was sent; 1 stopped while another flow goes on
    // (a notice, a log-in page); -1 refused.
    int JoinMeeting(const QString& qstrJoinName, const QString& qstrRoomNo, bool bMicOn, bool bCamOn,
                    QWidget* pWidgetParent);
    bool MyJoinMeeting();
    void EnterMeeting(const std::string& roomId, const std::string& nickName, const std::string& pwd);
    void SetJoinByShareCode(const QString& qstrShareCode, bool bShareAudio);
    bool MyJoinByShareCode();
    // True: go on with the enter request; false: a notice or an error shows.
    bool TestRoomNoOrShareCodeIsPrivateEnv(const QString& qstrCode, bool bShareCode, bool bSkipNotice);
    void ReSetMeetingEnv(const QString& qstrCode, bool bShareCode);
    void BlockToGetSysConfig(bool bWait);

    // ---- starting ----
    void StartMeeting(const QString& qstrJoinName, const QString& qstrPwd, int iMeetingScope,
                      QWidget* pWidgetParent, bool bMicOn, bool bCamOn);
    void OnMeetingAlreadyExist(const QString& qstrNumber, const QString& qstrTopic);

    // ---- the room ----
    void OnJoinedMeeting(uintptr_t pRecord);
    void DelayToJoinMeeting(FullCustomerInfo info, int iAttempt, std::string meetingId);
    bool IsJoinMeetingMicOn() const { return m_stJoinParam.bMicOn; }
    bool IsJoinMeetingCameraOn() const { return m_stJoinParam.bCamOn; }

    // ---- the current join ----
    bool IsJoinByShareCode() const { return !m_qstrShareCode.isEmpty(); }
    bool IsScheduleMeeting() const { return m_stJoinParam.bScheduleMeeting; }
    int GetAppointID() const { return m_stJoinParam.iAppointID; }
    const JoinMeetingParam& GetJoinParam() const { return m_stJoinParam; }

    // Reports the start of the program to the library, a second after start.
    void ReportAppStartEvent();
    // The "report" group of the version file.
    void WriteReportlogInfo();
    void WriteLoginInfo2Ini();
    void WriteUserInfo2Ini();
    // Left from the external uploader; they do nothing.
    bool UpFileAppExists();
    void KillUpLoadLogFileApp();
    void StartUpLoadLogFileApp();
    void StartUpDxdiagApp();
    int TimerCount() const { return m_iTimerCount; }

    // ---- meeting-level events, assistant link, invitations ----
    void OnSignalNeedpwd(uintptr_t wParam, uintptr_t lParam);
    void OnSignalRightInsufficient(uintptr_t wParam, uintptr_t lParam);
    void OnSyncMeetingTime(uintptr_t wParam, uintptr_t lParam);
    void OnModifyOtherNickname(uintptr_t wParam, uintptr_t lParam);
    void OnModifyMeetingTheme(uintptr_t wParam, uintptr_t lParam);
    void OnSetHost(uintptr_t wParam, uintptr_t lParam);
    void OnSetCustomerGroupRiht(uintptr_t wParam, uintptr_t lParam);
    void OnSyncDiscussGroupSetting(uintptr_t wParam, uintptr_t lParam);
    void OnSyncDiscussGroupMember(uintptr_t wParam, uintptr_t lParam);
    void OnSyncAskHelpList(uintptr_t wParam, uintptr_t lParam);
    void OnStartDiscuss(uintptr_t wParam, uintptr_t lParam);
    void OnReceiveQualityGroup(uintptr_t wParam, uintptr_t lParam);
    void OnReceiveTranslationGroup(uintptr_t wParam, uintptr_t lParam);
    bool IsNeedConnectAudio() const;
    void StartAISummaryWait();
    void InvitePersons(const std::string& json);
    void StartScheduleMeeting(const QString& pwd, int appointID, const std::string& text, int scope,
                              const QString& roomID, int isMute, QWidget* parent);
    void EnterScheduleMeeting(const QDateTime& endTime, const QDateTime& startTime, const QString& roomID,
                              const QString& pwd, int appointID, QWidget* parent);
    void WriteMeetingid2Ini();
    void OnAssistantMessage(const char* type, const char* unused, const char* command, const char* group,
                            const char* sender, int64_t time, const char* content) override;

    // ---- quality reports (MeetingController_Quality.cpp) ----
    // Schedules the reports for one requester; returns at once.
    void reportRTCStatistic(const std::string& command, const std::string& group, const std::string& sender);
    // The compact JSON of one report addressed to strTo.
    static void generateQosJS(std::string& strOut, const std::string& unused1, const std::string& unused2,
                              const std::string& strTo);
    // The report loop of all requesters, created on first use. Main thread.
    QosReportScheduler* GetQosReportScheduler();

    // Set by the application manager when the token could not be refreshed
    // during a meeting: the close of the room logs the user out.
    bool m_bLogoutAfterMeeting = false;

    // True while a join waits for the library's system configuration: the
    // nested event loop may deliver another request, which is refused.
    bool IsJoinResolving() const { return m_bJoinResolving; }

    // Delays of the controller's deferred steps; tests shorten them.
    static inline int s_iJoinRetryMs = 600;
    // From the room's opening until it takes the events held for it.
    static inline int s_iRoomInitMs = 2000;
    static inline int s_iCommentsRoomDelayMs = 1500;
    static inline int s_iAnonymousLoginWaitMs = 5000;
    static inline int s_iSysConfigWaitMs = 5000;
    // Retries of later joiners still scheduled.
    int PendingJoinRetries() const { return m_iPendingJoinRetries; }

signals:
    void MeetingStarted();
    void sigEndMeeting(int endCode, QString endText);

public:
    // A library message, handed to its row's handler (LibraryMessageRoutes).
    void on_middleLayerPostMsg(const LibraryMessage& message);

public slots:
    void onEndDlgMsg(int iEndType, int iMsgTag);
    void slotCloseMeetingRoom(int iExitCode);
    void slTimer();

private:
    friend struct LibraryMessageRouteTable;
    MeetingController();
    void InitSDKSlotMap();
    void EnsureCheckInDialog();

    // One library message each (rows of Common/LibraryMessageTable.h); the
    // payload is borrowed for the call.
    void OnJoinedMeetingMsg(uintptr_t wParam);
    void OnJoinedMeetingBroadcastMsg(uintptr_t wParam);
    void OnRtcExitRoomMsg();
    void OnSpeechRecognitionClose();
    void OnSpeechRecognitionOpen();
    void OnAssistantConnectFailed();
    void OnOwnerMeetingExistMsg(uintptr_t wParam, uintptr_t lParam);
    void OnOnlyInternalMemberAllowed();
    void OnOrganizationChanged();
    void OnRecordSaved();
    void OnKickoutOrOver(uintptr_t wParam);
    void OnNoRightToSetAll();
    void OnMeetingFull(uintptr_t wParam, uintptr_t lParam);
    void OnAddMeetingHistory();
    void OnAssistantConnected();
    void OnTokenInvalid();
    void OnDiscussAllChat(uintptr_t wParam);
    void OnAssistantRoom(uintptr_t wParam);
    void OnAssistantRoomDropped();
    void OnMeetingAutoEnd(uintptr_t wParam);

    // Shared steps.
    bool CheckProxy();
    void ConnectEndDlgMessageOnce();
    void ShowCrossCloudNotice(const QString& text, const QString& okText, const QString& cancelText, int tag);
    void SwitchAccount(int iWindowMsg);
    void AbandonJoin();
    bool LoginAnonymousAndWait(bool bPrivate);
    void StartFailed();
    bool RefuseWhileJoinResolving(const char* request) const;
    void EnterOtherThanByShareCode();

    MeetingRoomDialog* m_pMeetingRoomDialog = nullptr;   // owned from the join to the close
    bool m_bOpeningRoom = false;          // the room is being built and filled
    std::string m_strClosedMeetingId;     // the meeting whose room closed last
    JoinMeetingParam m_stJoinParam;
    QString m_qstrShareCode;
    bool m_bShareAudio = false;
    bool m_bNeedResetEnv = false;
    bool m_bShowExitNotice = true;
    bool m_bJoinResolving = false;
    int m_iPendingJoinRetries = 0;
    int m_iTimerCount = 0;
    QosReportScheduler* m_pQosReportScheduler = nullptr;   // child
    QTimer* m_pAISummaryWaitTimer = nullptr;               // child
};
