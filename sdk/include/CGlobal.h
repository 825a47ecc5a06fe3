#pragma once
// Settings object of the meeting library: application and meeting settings
// (persisted across runs), paths, start type and invitation state.

#include <QObject>
#include <QString>
#include <QVariant>

#include <atomic>
#include <cstdint>
#include <string>

class GrayProvider;

class CGlobal : public QObject {
    Q_OBJECT
public:
    // bReload: read the persisted settings again first.
    static CGlobal& Instance(bool bReload = false);

    // ---- start and edition ----
    static int m_startType;           // 0 own start, 1 chat "start", 2 chat "join"
    static QString s_qstrHWMode;      // machine model
    bool m_bIsZelChatMeeting = false; // chat-embedded edition
    bool m_bAutoStartup = false;      // persisted: start at user log-in
    bool m_bLocalStoreDelHistory = false; // persisted: delete the oldest stored files when space runs low

    // ---- log-in state shared by the log-in pages ----
    int m_iSessionCloudType = 0;   // 1 public cloud, 2 private (enterprise) cloud
    int m_iLoginPurpose = 0;       // 1: the log-in was asked for in order to join a meeting
    bool m_bCloseExitApp = true;   // closing a main or log-in window ends the program (else hides it)
    int m_iEnvironment = 0;        // persisted: service environment 0-3
    // Stores the service environment (0-3; other values are ignored).
    void SetAppEnv(int index);
    // Persisted join defaults: join muted, join with the camera off.
    bool IsKeepMute() const;
    bool IsKeepCameraOff() const;
    void SetKeepMute(bool keepMute);
    void SetKeepCameraOff(bool keepOff);
    // True when this close is the first one and the library asks the user what
    // closing shall do; the caller then stops its own close handling.
    bool JudgeFirstCloseApp();

    // ---- invitation ----
    bool m_bIsInvite = false;
    std::string m_strRoomID;
    QString m_qstrRoomPwd;
    QString m_qstrLaunchType;
    bool m_bThirdLaunch = false;
    QString m_qstrThirdUserName;
    QString m_qstrThirdPlatformID;
    QString m_qstrThirdUserID;
    QString m_qstrCompanyCode;

    // ---- chat application's start data ----
    std::string m_strChatRoomID;
    std::string m_strChatRoomPwd;
    int m_iChatMeetingScope = 0;
    bool m_bShowToastInChat = false;
    bool m_bFeedBackEnable = false;
    int m_iJoinUserType = 0;
    std::string m_strZelChatOpenID;   // own open id in the chat application
    void* m_hScreenModule = nullptr;  // handle of the screen module, once initialised
    // The extended screen's handle (ZELScreenExt_Init), null while its window has none.
    void* m_hScreenExtModule = nullptr;

    // ---- configured audio devices ("系统默认": the system default) ----
    QString m_qstrMicName = QStringLiteral("系统默认");
    QString m_qstrSpeakerName = QStringLiteral("系统默认");

    void SetDeviceType(int type);
    int GetDeviceType() const;
    bool IsZelChatMeeting() const { return m_bIsZelChatMeeting; }
    // The window that dims itself while a modal box is up (the main window); not owned.
    void SetGrayProvider(GrayProvider* provider) { m_pGrayProvider = provider; }
    GrayProvider* GetGrayProvider() const { return m_pGrayProvider; }
    // Another attendee's screen share (or whiteboard) is being received.
    bool IsOtherShareScreen() const { return m_bOtherShareScreen; }
    void SetOtherShareScreen(bool bShare) { m_bOtherShareScreen = bShare; }
    bool IsOtherShareBoard() const { return m_bOtherShareBoard; }
    void SetOtherShareBoard(bool bShare) { m_bOtherShareBoard = bShare; }
    bool IsOtherShare() const { return m_bOtherShareScreen || m_bOtherShareBoard; }
    int m_iNetType = 1;               // 1 public cloud, 2 private deployment
    // Least seconds between two reports that the local user speaks.
    int m_iSpeakingReportSeconds = 3;
    // Seconds the signalling waits for a reconnection (server configuration).
    int GetSignalSysCfgReconnectTimeout() const { return m_iReconnectTimeout; }
    void SetSignalSysCfgReconnectTimeout(int iSeconds) { m_iReconnectTimeout = iSeconds; }

    // ---- paths and versions ----
    QString GetUserDataPath() const;      // no trailing slash
    QString GetStoreDirectory() const;
    // Recorder area: the free space (MiB) a local recording needs in the store directory.
    int GetMinFreeSpaceMB() const;
    // The product's name as the user meets it: window titles, the About
    // page, invitations ("Kestrove会议").
    QString GetAppName() const;
    QString GetSystemName(bool refresh);
    QString GetZelMeetingVerCode() const;
    std::string GetZelMeetingVerName() const;
    qint64 GetTickCount() const;

    // ---- persisted settings ----
    void SetAutoStartup(bool on);
    void SaveLocalStoreDelHistory();  // persists m_bLocalStoreDelHistory
    void SetSignalSysCfgLastVersion(int version);
    int GetSignalSysCfgLastVersion() const;
    // Quality reports sent per quality query (server system configuration).
    int GetSignalSysCfgQosReportTimes() const;
    void SetSignalSysCfgQosReportTimes(int times);

    // The program's own INI files under the user-data directory.
    void SaveSetting(const QString& file, const QString& key, const QString& value);
    void GetSettingStr(QString& value, const QString& file, const QString& key, const QString& def) const;

    // ---- chat application ----
    std::string getZelChatStartParam() const;
    void parseZelchatStartData(const std::string& utf8);
    void parseZelchatJoinData(const std::string& utf8);
    std::string getLoginDatas() const;
    void saveLoginDatas(const std::string& data);

    void LoadInfo();

    // ---- the current start or join ----
    std::string m_strCurRoomID;          // number of the meeting being started or joined
    std::string m_strMeetingUserID;      // meeting user id of that request
    QString m_qstrMeetingPwd;            // password of the meeting being joined
    std::string m_strCurMeetingID;       // id of the joined meeting, empty when none
    std::string m_strInviteWebUrl = "https://meeting.example.com/invite";   // web invitation page, no query
    std::string m_strJoinedMeetingInfo;  // copied by the room from the joined record
    int m_iAnonymousCloudType = 0;       // cloud of the next anonymous log-in: 1 public, 2 private
    int m_iChatMicOn = 0;                // the chat application's choices for its start
    int m_iChatCameraOn = 0;
    std::string m_strZelchatPersons;     // chat contacts to invite into a chat start (JSON)

    // Whether a meeting number or a share code belongs to a private cloud.
    bool IsPrivateRoom(const QString& number) const;
    bool IsPrivateShareCode(const QString& code) const;
    // How the media room starts the microphone and the camera once entered.
    void SetCurKeepMute(bool keepMute);
    bool IsCurKeepMute() const { return m_bCurKeepMute; }
    void SetCurKeepCameraOff(bool keepOff);
    bool IsCurKeepCameraOff() const { return m_bCurKeepCameraOff; }
    // Whether the system lets the client use the microphone / the camera.
    bool CanOpenMic() const;
    bool CanOpenCamera() const;
    // The local microphone as the room last left it: closed or not.
    void SetLocalMicClosed(bool closed);
    bool IsLocalMicClosed() const { return m_bLocalMicClosed; }
    // Meeting minutes: the stored setting and the one of the current meeting.
    bool IsEnableMeetingMinutes() const;
    void SetEnableMeetingMinutes(bool on);
    bool IsCurrentEnableMeetingMinutes() const { return m_bCurMinutes; }
    void SetCurrentEnableMeetingMinutes(bool on);
    // Marks the end of a change of the stored minutes choice.
    void SaveLocalMeetingMinutes();
    void SetJoinCloseCamera(bool closed, const std::string& customerId);
    void SetShareWatermark(bool on, const std::string& customerId);
    bool LoadJoinCloseCamera(const std::string& customerId) const;
    bool LoadShareWatermark(const std::string& customerId) const;
    void SetForbidScreenShot(bool on, const std::string& customerId);
    bool LoadForbidScreenShot(const std::string& customerId) const;
    // Choices of the start panel: microphone and camera at start, the last
    // start password and the join range (0 everyone, 1 organisation).
    bool GetStartMicSet() const;
    void SaveStartMicSet(bool on);
    bool GetStartCamSet() const;
    void SaveStartCamSet(bool on);
    QString GetLocalStartPwd() const;
    void SaveLocalStartPwd(const QString& pwd);
    int LoadLocalMeetingRange() const;
    void SaveLocalMeetingRange(int range);
    // Defaults of an own start: join-mute mode and the first three
    // join-and-leave reminder settings (index 0 to 2).
    int GetLocalMeetingMute() const;
    void SetLocalMeetingMute(int mode);
    int GetMeetingRemind(int index) const;
    void SetMeetingRemind(int index, int value);
    // Settings a meeting may change, read again from the store.
    void LoadLocalGeneralVoiceActivate();
    bool IsOpenVoiceActivate() const { return m_bVoiceActivate; }
    void LoadLocalDoubleScreenMode();
    bool IsDoubleScreenMode() const { return m_bDoubleScreenMode; }
    void SetDoubleScreenMode(bool on);
    // Report the logs after every meeting (persisted, default off).
    bool IsExitMeetingAutoLogReport() const;
    void SetExitMeetingAutoLogReport(bool on);
    // Download an offered upgrade in the background (persisted, default off).
    bool IsOpenAutoDownloadUpgrade() const;
    void SetOpenAutoDownloadUpgrade(bool on);
    // Meeting defaults a meeting may have changed, read again from the store.
    void LoadLocalMeetingMute();
    void LoadLocalMeetingTips();
    void LoadLocalMeetingAllowCancelMute();
    void LoadLocalMeetingShareDesktop();
    // Attendees may unmute themselves (persisted, default true).
    bool IsLocalMeetingAllowCancelMute() const;
    void SaveLocalMeetingAllowCancelMute(bool allow);
    // Video clarity before smoothness (persisted, default false).
    bool IsVideoClarityFirst() const;
    // The edition for meeting-room television sets (store "app/tvEdition").
    bool IsTVVersion() const;
    void SetVideoClarityFirst(bool on);
    // Breakout time values, written by the group code: the discussion's
    // remaining seconds (-1: no timed end), the second discussion's, and the
    // seconds spent in the group meeting.
    int m_iDiscussRemainSeconds = -1;
    int m_iDiscussRemainSeconds2 = -1;
    int m_iGroupMeetingSeconds = 0;
    // Live subtitles are displayed in the room (its settings' on switch).
    bool m_bShowLiveSubtitle = false;
    // The meeting's share-watermark switch, as its last watermark message said.
    bool m_bShareWatermark = false;
    bool GetShareWatermark() const { return m_bShareWatermark; }
    // The meeting's screenshot ban, as its last screenshot-ban message said.
    bool m_bForbidScreenShot = false;
    bool GetForbidScreenShot() const { return m_bForbidScreenShot; }
    // Reloads the saved audio device choice.
    void LoadAudioDevInfoFromMfcVer();
    // The server's wording of the join-range refusal; may be empty.
    QString GetSignalSysCfgSelectRoomRangeTips(bool) const;
    // The server's meeting-password rule: "2" allows 4 to 6 digits, else exactly 4.
    QString GetSignalSysCfgPwdLimit() const;
    void SetSignalSysCfgPwdLimit(const QString& rule) { m_qstrPwdLimit = rule; }
    // The server's switch for random meeting numbers: "0" forbids them.
    QString GetSignalSysCfgUseRandomMeetingID() const;
    void SetSignalSysCfgUseRandomMeetingID(const QString& value);

    // ---- devices in use and the meeting's join choices (room leave area) ----
    // The microphone and speaker really in use when last checked (device ids,
    // UTF-8); kept in the library's store across meetings.
    void SetAudioRealInputID(const std::string& id);
    std::string GetAudioRealInputID() const;
    void SetAudioRealOutputID(const std::string& id);
    std::string GetAudioRealOutputID() const;
    // The joined meeting's join-mute mode (0 nobody, 1 everybody, 2 once the
    // room holds six or more) and the smart-mute switch mode 2 needs.
    int m_iMeetingJoinMute = 0;
    bool m_bSmartMute = false;
    // Forgets the camera chosen for this meeting's local video.
    void ResetLocalVideoSelectCamera();

    // ---- in-meeting device settings (pickers, audio and video settings) ----
    // The chosen camera's device id; SaveLocalVideoSelectCamera persists it.
    QString m_qstrSelectCameraID;
    // Persist m_qstrMicName, m_qstrSpeakerName and m_qstrSelectCameraID;
    // the next start reads them back.
    void SaveLocalAudioInput();
    void SaveLocalAudioOutput();
    void SaveLocalVideoSelectCamera();
    // The local picture mirrored; SaveLocalVideoCameraMirror persists it.
    bool IsCameraMirror() const { return m_bCameraMirror; }
    void SetCameraMirror(bool mirror);
    void SaveLocalVideoCameraMirror();
    // The sound the speaker test plays.
    QString GetTestSpeakerAudioFile() const;
    // AI noise suppression: whether the service offers it, and the stored switch.
    bool IsShowAINS() const;
    bool IsOpenAINS() const;
    void SetIsOpenAINS(bool on);
    // Speaking mode: one person at the microphone (true) or several in the room.
    bool IsAudioEnablePersonal() const;
    void SetAudioEnablePersonal(bool personal);

    // ---- reconnect ----
    // The breakout group text of the last join record (empty: the main
    // meeting); a rejoin compares the new record's with it.
    std::string GetCurGroupText() const { return m_strCurGroupText; }
    void SetCurGroupText(const std::string& group) { m_strCurGroupText = group; }
    // Meeting state: no breakout discussion runs (the per-attendee menu offers
    // "设为管理员" only then); written by the room from the breakout rights.
    bool m_bDiscussNotRunning = true;
    bool IsDiscussNotRunning() const { return m_bDiscussNotRunning; }
    void SetDiscussNotRunning(bool bNotRunning) { m_bDiscussNotRunning = bNotRunning; }
    // Breakout: the end countdown of the discussion runs (from its start until
    // the next discussion starts); the group tree offers no joining meanwhile.
    bool m_bEndCountDownStarted = false;

    // ---- in-meeting settings ----
    // General switches: voice activation and dual screen (persisted by their
    // Save calls), the small window hidden in picture-in-picture and 1080p
    // video (for the run).
    void SetOpenVoiceActivate(bool on);
    void SaveLocalGeneralVoiceActivate();
    // Persist m_bAutoStartup and the automatic-download choice.
    void SaveLocalGeneralAutoStartup();
    void SaveLocalGeneralAutoDownloadUpgrade();
    // exitApp: closing a main or log-in window ends the program (m_bCloseExitApp).
    void SetMiniOrExit(bool exitApp);
    void SaveLocalDoubleScreenMode();
    // The picture-in-picture and HD-video choices, kept across restarts.
    void SetPicInPicHide(bool hide);
    bool IsPicInPicHide() const;
    void SetEnable1080(bool on);
    bool IsEnable1080() const;
    // Meeting-room defaults the creating host's choices are kept in
    // (persisted): join-mute mode (Get/SetLocalMeetingMute), notices off
    // (0 or 1) and their receiver (0-2), sharing allowed (0 or 1). The
    // Save calls mark the end of a change.
    void SaveLocalMeetingMute();
    int GetLocalMeetingNotRemind() const;
    void SetLocalMeetingNotRemind(int notRemind);
    int GetRemindReceiver() const;
    void SetRemindReceiver(int receiver);
    void SaveLocalMeetingTips();
    int GetLocalMeetingShareDesktop() const;
    void SetLocalMeetingShareDesktop(int allowed);
    void SaveLocalMeetingShareDesktop();
    // The subtitle dialog's language choices (item indexes of its combos).
    int m_iSubtitleSpokenIndex = 0;
    int m_iSubtitleDisplayIndex = 0;

    // ---- share toolbar: options of the running share ----
    // Persisted: the share prefers smooth motion to sharpness.
    bool IsSmoothFirst() const;
    void SetSmoothFirst(bool on);
    // The share carries the computer's sound; the client keeps it here.
    bool m_bEnableShareAudio = false;

    // ---- settings pages: general, storage and audio processing ----
    // Ask about the experience after every meeting (persisted, sets m_bFeedBackEnable).
    void SetFeedBackEnable(bool on);
    // The store directory the user chose (empty: GetStoreDirectory's
    // default); SaveLocalStoreDirectory persists it.
    QString m_qstrLocalStoreDirectory;
    void SaveLocalStoreDirectory();
    // The service's system configuration (UTF-8 JSON, empty until it has
    // arrived; sigUpdateSysAudioConfig follows each update): which program
    // versions get AI noise suppression, and the output enhancement rules.
    std::string GetSysConfigAINS() const;
    std::string GetSysConfigAudioEnhance() const;
    // Whether the rows are offered, as the client judged the configuration.
    void SetIsShowAINS(bool show);
    bool IsShowAudioEnhance() const;
    void SetIsShowAudioEnhance(bool show);
    // Output enhancement: the value in force (0 off, 1 on) and whether the
    // user stored it (SetIsOpenAudioEnhance, persisted).
    int GetAudioEnhanceValue() const;
    bool HasUserAudioEnhance() const;
    void SetIsOpenAudioEnhance(bool on);

    // ---- whiteboard tools: the last choice per kind of board ----
    // Eight 32-bit values each, persisted as given: the toolbar button of
    // the last tool, the pen's width and colour index, the highlighter's,
    // and the shape's kind, width and colour index. One record for
    // whiteboards, one for annotation layers (notes). All zero at first.
    struct WBToolRecord {
        int32_t iToolType = 0;
        int32_t iPenType = 0;
        int32_t iPenColorIdx = 0;
        int32_t iLightType = 0;
        int32_t iLightColorIdx = 0;
        int32_t iShapeType = 0;
        int32_t iShapeLineType = 0;
        int32_t iShapeColorIdx = 0;
    };
    WBToolRecord m_stWBToolSel;
    WBToolRecord m_stNoteToolSel;
    void SaveWBToolSel(int iToolType);
    void SaveNoteToolSel(int iToolType);
    void SaveWBPenSel(int iPenType, int iColorIdx);
    void SaveNotePenSel(int iPenType, int iColorIdx);
    void SaveWBLightSel(int iLightType, int iColorIdx);
    void SaveNoteLightSel(int iLightType, int iColorIdx);
    void SaveWBShapeSel(int iShapeType, int iLineType, int iColorIdx);
    void SaveNoteShapeSel(int iShapeType, int iLineType, int iColorIdx);

signals:
    void sigSecurityCannotOpenCamera();
    void sigSecurityCannotScreenCapture();
    void sigSecurityCannotOpenMic();
    void sigRequestCameraAccess();
    void sigRequestMicphoneAccess();
    void notifySetFeedBackConfig(QString key, QString value);
    void notifyGetFeedBackConfig();
    void sigUpdateSysAudioConfig();

protected:
    // Persisted values of the library, in its own INI file.
    QVariant loadValue(const QString& key, const QVariant& def = {}) const;
    void saveValue(const QString& key, const QVariant& value);

private:
    CGlobal();
    friend struct ZelSingletonAccess;
    void load();
    void loadDeviceChoice();   // in-meeting device settings
    void loadWhiteboardTools();   // whiteboard tools
    void saveWhiteboardTool(const char* kind, const char* field, int value);
    QString settingsFile() const;
    int m_iDeviceType = 0;
    GrayProvider* m_pGrayProvider = nullptr;
    QString m_qstrPwdLimit;
    std::string m_strLoginDatas;
    std::string m_strChatStartParam;
    bool m_bCurKeepMute = false;
    bool m_bCurKeepCameraOff = false;
    std::atomic<bool> m_bLocalMicClosed{false};
    bool m_bCurMinutes = false;
    bool m_bVoiceActivate = false;
    bool m_bDoubleScreenMode = false;
    std::atomic<bool> m_bOtherShareScreen{false};
    std::atomic<bool> m_bOtherShareBoard{false};
    int m_iReconnectTimeout = 30;
    std::string m_strCurGroupText;   // reconnect
    bool m_bCameraMirror = false;     // in-meeting device settings
};
