#pragma once
// Meeting signalling of the meeting library. Requests return at once
// (true or 0 = sent); answers come as numbered messages or SDKSignal signals.

#include "ZelMeetingTypes.h"
#include "ZelRTCStatistics.h"

#include <QList>
#include <QString>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class IZelMsgListener;

// One member the whiteboard's sharer lets annotate (annotation rights).
struct BoardUserInfo {
    std::string user_id;
    int customer_id = 0;
    std::string device_id;
    int device_type = 0;
};

class CZelSignalHelper {
public:
    static CZelSignalHelper* GetInstance();

    IZelMsgListener* m_pMsgListener = nullptr;
    int m_iContactsState = 1;            // 0: do not request the address book
    bool m_bSelfReturn = false;
    CCustomerInfo m_stShareScreenCustomer;
    CCustomerInfo m_stShareWindowCustomer;
    CCustomerInfo m_stShareBoardCustomer;
    int m_iSharePauseState = 0;          // 1: the shown share is paused

    // ---- user ----
    void GetSignalUserInfoByCustomerID();   // answered by 2048
    bool IsUserValid() const;
    bool IsGetUserInfoSuccess() const;
    std::string GetNickName() const;
    std::string GetUserRoomID() const;      // personal meeting room number
    int64_t GetCompanyID() const;
    std::string GetMeetingCompanyName() const;
    // Profile: the logged-in account's company (UTF-8), empty when none.
    std::string GetCompany() const;
    void UpdateHasMic(bool hasMic);
    // Tells the service that the local user speaks now (no answer).
    void UpdateSpeaking();
    // The local audience member's video poll ended (journalled only).
    void UpdateStopPolling();
    // The host's screenshot ban as the client applies it (journalled, readable).
    void SetForbidSceenShot(bool forbid);
    bool IsForbidSceenShot() const;
    bool m_bForbidSceenShot = false;
    void UpdateHasCamera(bool hasCamera);
    // Tells the meeting whether a local recording runs.
    void UpdateRecordStatus(bool recording);
    void SetFeedConfig(const std::string& utf8);
    // How this installation came: "2" from the application store (upgrades
    // go through the store), anything else a package the client downloads.
    std::string GetMacUpgradeType() const;

    // ---- settings window: personal meeting room, rights and feedback ----
    // The fixed link of the personal meeting room (UTF-8), empty when nobody is logged in.
    std::string GetFixedMeetingUrl() const;
    // Rights of the logged-in account: the validity end as UTC seconds (any
    // double the service sends, 0 when nobody is logged in) and the longest
    // single meeting in minutes (-1: unlimited).
    double GetRightExpired() const;
    int GetSingleDuration() const;
    // The library's local-time text of a UTC time in seconds.
    void UtcTimeToLocalTime(unsigned long utcSeconds, QString& out) const;
    // The feedback-issues JSON (UTF-8) as SetFeedConfig stored it; main thread.
    std::string m_strFeedConfig;
    // Whether attendees of the user's own meetings may share (1) or not (0).
    int m_iShareDesktop = 1;

    // ---- joining and starting ----
    void SetPublicParam(int joinUserType);
    void GetSysConfig2(bool block, bool full);   // answered by SDKSignal::sigSignalGetSysCfgFinish
    bool EnterMeetingReg(const std::string& roomNo, const std::string& name, const std::string& pwd,
                         int64_t customerId, int meetingType);
    bool EnterMeetingWithShareCode(const QString& code, const QString& name);
    bool SponsorMeetingReg(const std::string& name, const std::string& pwd, int minutesEnabled, int scope,
                           int appointID, const std::string& text, int launchType, int meetingType1,
                           int meetingType2, int joinMuteMode, int reminder1, int reminder2, int reminder3,
                           int reminder4);
    bool OwnerReEnterMeetingReg(const std::string& number, const std::string& name, const std::string& pwd,
                                int meetingType);
    bool OwnerReSponsorMeetingReg(int scope, const std::string& name, const std::string& pwd, int minutesEnabled,
                                  int appointID, int launchType, int meetingType1, int meetingType2,
                                  int joinMuteMode, int reminder1, int reminder2, int reminder3, int reminder4,
                                  const std::string& topic);
    void LeaveMeetingReq();
    void SetMeetingPwd(const std::string& pwd);
    void SetShareCustomerInfo();

    // ---- meeting facts ----
    std::string GetMeetingPwd() const;
    std::string GetMeetingTheme() const;
    // The theme (UTF-8) of the meeting now joined; empty when none.
    std::string GetCurrentMeetingTheme() const;
    bool IsHostOrAdmin() const;
    // Mutes another attendee (true) or asks it to speak (false). Only a host
    // or administrator may: false (nothing sent) for anybody else.
    bool MuteCustomer(const CCustomerInfo& who, bool mute);
    bool CanOpenLocalMic() const;
    bool IsInGroupDiscussion() const;
    bool IsTargetCustomer(const CCustomerInfo& info) const;
    CCustomerInfo GetCurrentShareSource() const;
    bool IsCustomerEqual(const CCustomerInfo& a, const CCustomerInfo& b) const;
    // The main meeting of a meeting with breakout groups (the joined one
    // outside groups); empty outside a meeting.
    QString GetMainMeetingId() const;
    QString GetMainGlobalMeetingId() const;
    QString GetMeetingRoomName() const;
    // Back from a breakout group to the main meeting; camera and mic: 1 off, 2 on.
    void ReturnMasterPlace(const std::string& meetingId, const std::string& globalId, const std::string& roomName,
                           int camera, int mic);
    // Set while the client returns from a group; the breakout window's next
    // settings update takes (reads and clears) it.
    void SetGroupSwitchFlag(bool on);
    bool TakeGroupSwitchFlag();

    // ---- answers to hosts, help requests, renames, sharing ----
    // The local user's answer to a host's or administrator's request to open
    // the microphone or the camera (asker's record).
    void AgreeHostOrAdminOpenMic(const CCustomerInfo& asker);
    void RefuseHostOrAdminOpenMic(const CCustomerInfo& asker);
    void AgreeHostOrAdminOpenCamera(const CCustomerInfo& asker);
    void RefuseHostOrAdminOpenCamera(const CCustomerInfo& asker);
    // Asks the host to let the local user open the camera.
    void RequestpermissionOpenComera();
    // Attendees may open their own camera without asking (true outside a meeting).
    bool IsAllowOpenLocalCamera() const;
    // The most members a sharer may let annotate; 0 or less: no limit (also
    // outside a meeting).
    int GetAnnotationMemberLimit() const;
    // Asks another attendee to unmute: 0 sent; refused (-1, nothing sent)
    // unless the local user is host or administrator.
    int InviteSpeak(const CCustomerInfo& who);
    // Closes another attendee's camera (true) or asks it to open it (false);
    // false (nothing sent) unless the local user is host or administrator.
    bool CloseCustomerCamera(const CCustomerInfo& who, bool close);
    // A breakout member asks the host for help: 0 sent.
    int ApplyDisGroupHelp(const std::string& groupId, const std::string& userId, const std::string& requestId,
                          bool ask);
    // Asks for a group's meeting information (answered by sigSignalGetGroupMeetingInfo).
    void UpdateGetGroupMeetingInfo(const std::string& groupId);
    // Renames the local user (customer id) or another attendee (UTF-8 names).
    void ModifyNicknameInMeet(int customerId, const std::string& name);
    void ModifyOtherNickName(const CCustomerInfo& who, const std::string& name);
    // Ends the meeting for everybody.
    void OverMeetingReq();
    // Asks to share a screen of w x h pixels: 0 sent, the answer is
    // 2113/2114 (a share-code room grants at once, without a message).
    int RequestpermissionShareScreen(int width, int height, int a, int b);
    // Attendees may share without asking.
    bool IsShareScreenDirectly() const;
    // Who shares a screen / a window now (customer id 0: nobody).
    CCustomerInfo GetScreenShareInfo() const { return m_stShareScreenCustomer; }
    CCustomerInfo GetWindowShareInfo() const { return m_stShareWindowCustomer; }
    // The theme changed in the meeting (UTF-8).
    void SetCurrentMeetingTheme(const std::string& theme);
    std::string m_strCurrentMeetingTheme;

    // ---- chat contacts, subtitles, check-in ----
    // Calls chat contacts into the meeting (a JSON array of objects with
    // "zel_open_id", "zel_name", "zel_avatar_url"): answered by
    // SDKSignal::sigZelChatInViteJoinRep listing them as called (status 10).
    void ZelchatInviteJoin(const std::string& json);
    // Drops a called contact who has not joined (or ends the call): answered
    // by SDKSignal::sigZelChatDelUnjoin with {"zel_open_id": ...}.
    void ZelChatDelUnJoined(const std::string& openId);
    void UpdateSetTranslateStatus();
    void ClearCustomerMessageMap();
    void CloseLocalSubtitle();
    void UpdateCheckIn(const std::string& signCode, const std::string& name);
    void UpdateGetAISummary();

    // ---- main window ----
    // Web address of the meeting control assistant (no query).
    QString GetAssiatantUrl() const;
    // Downloads the minutes file at link to path (both UTF-8), in the background.
    void DownloadMeetingNotes(const std::string& link, const std::string& path);
    // Hands an application report (id, code, extra) to the library's log.
    void ReportAppMessage(int id, int code, int extra);
    // The page of planned meetings from start (ms): answered by 2179 with the
    // page (AttendListInfo*, the library's, readable during the message) and
    // the result code.
    void GetAppointment(int64_t start);
    // Cancels a planned meeting; returns once the service answered: true when
    // it is gone.
    bool DeleteAppointment(int appointmentId);
    // One page of the occurrences of the series relateId (UTF-8); newSeries 1
    // when the asker switched to another series. Answered by
    // SDKSignal::sigRelateAttendListInfo on the main thread.
    // Schedules a meeting (times in ms since the epoch); returns 0, 10201 (void:
    // the organisation changed), 10217 (join range not allowed) or another failure.
    int NewMeetingAppointment(const QString& subject, long long start, long long end, const QString& password,
                              bool flag, int mute, int scope, int camera, int watermark, int randomNumber,
                              bool joinEarly, int shareRight, int noScreenshot, QList<MeetingAttendee>& attendees);
    // Changes the appointment id the same way; 10207 when it is unknown.
    int UpdateMeetingAppointment(int id, const QString& subject, long long start, long long end, int reserved,
                                 const QString& password, bool flag, int mute, int scope, int camera, int watermark,
                                 int randomNumber, bool joinEarly, int shareRight, int noScreenshot,
                                 QList<MeetingAttendee>& attendees);
    void GetRelateAttendListInfo(const std::string& relateId, long long pageNo, int newSeries);
    // The page of past meetings from the cursor: answered by 2178 with the
    // page (MeetingHistoryInfo*, the library's) and the result code.
    void GetHistoryInfoApi(const std::string& cursor, int reserved);
    // Asks for the short form of a long address (UTF-8): answered by 2152,
    // after which GetShortURLText holds it (UTF-8).
    void GetShortURL(const char* longUrl, int type);
    std::string GetShortURLText() const;

    // ---- address book ----
    int NewMeetingApi_GetContactsInfo(MeetingContactsInfo* info);

    // ---- join and leave notices, network figures (room leave area) ----
    // The meeting's reminder setting: not 0, no join or leave notices; who
    // gets them: 0 host and administrators, 1 host only, 2 administrators.
    int iNotMeetingRemind = 0;
    int iRemindReceiver = 0;
    // The local customer's address as the service sees it (text).
    std::string GetCustomerIp() const;
    // Hands the room's latest network figures to the signalling's reports.
    void UpdateAppNetStats(const stNetStats* stats);

    // ---- shares: requests, the share right, the focus ----
    // Asks to share a source (1 screen, 2 window, 3 whiteboard): 0 sent, the
    // answer is 2113/2114, 2111/2112 or 2115/2116; another value: not sent.
    int RequestShareSource(int shareType);
    // Applies to the host for the right to share: 0 sent; the host answers
    // with 2162 (lParam 1 agreed).
    int RequestpermissionShare();
    // Ends the local user's whiteboard share (2118 follows).
    void CloseShareBroad();
    // ---- share picker and room share reactions ----
    // Ask to share a window or a new whiteboard: 0 sent, the answer is
    // 2111/2112 or 2115/2116; another value: not sent.
    int RequestpermissionShareWindow();
    int RequestpermissionShareBroad();
    // A host or administrator ends another member's screen or window share:
    // 0 sent (2123 / 2124 to all follow); another value: not sent.
    int CloseCurrentRemoteShare();
    // How many attendees the meeting takes.
    int GetRightCapacity() const;
    // Roles: the local user's role and identity, the host's requests on
    // attendees, mute-all, applications, answers to invitations and hands.
    // Requests return false (nothing sent) without the right; the service
    // answers each by its broadcast to every attendee.
    void SetSelfRole(int role);
    void SetSelfIdentity(int identity);
    int GetSelfRole() const;
    int GetSelfIdentity() const;
    void UpdateCameraStatus(bool open);
    bool AssignmentHost(const CCustomerInfo& who);    // host only: 2069
    bool AssignmentAdmin(const CCustomerInfo& who);   // host only: 2068
    bool NameGuest(const CCustomerInfo& who);         // host or administrator: 2134
    bool RemoveGuest(const CCustomerInfo& who);       // host or administrator: 2135
    bool Kickout(const CCustomerInfo& who);           // a role above the attendee's: 2070
    bool SetFocusUserMeeting(const CCustomerInfo& who);     // 2066
    bool CloseFocusUserMeeting(const CCustomerInfo& who);   // 2067
    // The attendee everybody looks at now; an empty record (customer id 0,
    // no device id) when there is none.
    CCustomerInfo GetFocusScreenInfo() const;
    // Whether the joined meeting is locked (nobody new may join).
    bool IsMeetingLock() const;
    bool CanMuteAll() const;
    bool OpenAllMuteMeeting(bool allowCancel);   // 2141
    bool CloseAllMuteMeeting();                  // 2140
    // 0 once sent, else the refusal's code.
    int OpenAudioMuteMeeting();                  // 2095: attendees may unmute themselves
    int CloseAudioMuteMeeting();                 // 2094
    // The join-mute choice the library keeps (1 all, 2 more than six, else none).
    void SetQuietModeIndex(int index);
    int GetQuietModeIndex() const;
    // 1 while attendees may unmute themselves, else 0.
    int GetAllowSelfUnmute() const;
    void RequestpermissionSpeech();
    void RequestpermissionRecord();
    // The host's answer to an application (its request id, from 2063): 2064
    // to the hosts and administrators. False without the right.
    bool ApplyCustPrivilege(const std::string& requestId);
    bool RefuseCustPrivilege(const std::string& requestId);
    // The local user's answer to an invitation to speak.
    void AgreeOpenMic(const std::string& requestId, const CCustomerInfo& inviter);
    void RefuseOpenMic(const std::string& requestId, const CCustomerInfo& inviter);
    void PutUpHand();                                  // 2143, 2146
    void LayDownHand();                                // 2142, 2145
    bool LayDownOtherHand(const CCustomerInfo& who);   // 2144
    // Meeting state: whether the meeting had a password before the latest
    // password message (2089, 2102); at a join, whether it has one.
    bool IsMeetingHasPwd() const;

    // ---- more menu features: check-in, feature rights ----
    // Starts a check-in (answered by SDKSignal::sigLaunchSignIn, then the
    // launch and list broadcasts); ends the running one (answered by
    // sigFinishSignIn, then sigFinishSignInBroadcast). UpdateCheckIn checks
    // the local user in (sigSignInUpdateResp, then sigSignInUpdateBroadcast).
    void LaunchCheckIn(bool launch, const std::string& name);
    void FinishCheckIn();
    // Rights of the joined meeting: live subtitles, AI summary; the signed-in
    // account created it; breakout groups it may have (0: none).
    bool IsMeetingTranslationRight() const;
    bool IsMeetingSummaryRight() const;
    bool IsCreaterSameAccount() const;
    int GetDiscussCapacity() const;
    // ---- attendee panel ----
    // The customer who created the joined meeting (an empty record outside one).
    CCustomerInfo GetCreaterInfo() const;
    // Asks every attendee to open (true) or close the camera: 0 sent (2106 /
    // 2107 to the other members); -1 without a host's or administrator's role.
    int OpenAllCamera(bool open);
    // The creator takes the host role back (self: the local customer):
    // 0 sent, answered by 2069 (lParam 1); -1 for anybody but the creator.
    int RetrieveHost(const CCustomerInfo& self);
    // ---- breakout groups ----
    // The host creates count groups (type 0 automatic, 1 manual, 2 chosen by
    // the attendees): answered by 2214, 2215, 2216 per group and 2213.
    void CreateDiscussionGroup(int count, int type);
    // The host adds a group (2218), deletes one (2219; its members become
    // unassigned) or renames one (2220; UTF-8 name).
    void AddDiscussionGroup();
    void DeleteDiscussionGroup(const std::string& groupId);
    void ModifyDiscussionName(const std::string& groupId, const std::string& name);
    // A host or administrator puts one member into a group ("default":
    // unassigned): answered by 2222.
    void SetMemerGroupStatus(const std::string& groupId, const std::string& userId, const std::string& userName,
                             int status);
    // Starts (flags 0 or 1, seconds 0: untimed / no countdown) and ends the discussion.
    void StartDiscussion(int allowChoose, int autoJoin, int freeReturn, int durationSeconds, int remind,
                         int countdownSeconds);
    void EndDiscussion();
    // The host answers a group's help request: 0 sent, else a failure.
    int ReplyDisGroupHelp(const std::string& groupId, const std::string& applyId, const std::string& applicantId,
                          const std::string& replierId, bool accept);

    // ---- running breakout groups ----
    // Enters a group with the join data UpdateGetGroupMeetingInfo brought
    // (camera and mic: 1 off, 2 on): true accepted; the move follows as
    // sigShowOrHideDiscussLoading, sigExitRTCBeforeJoinGroup and
    // sigSignalGetGroupMeetingInfoResponse (0 entered, else failed).
    bool JoinDiscussGroup(const std::string& groupId, const std::string& globalDiscussId, const std::string& roomName,
                          int camera, int mic);
    // The group the local user last asked to enter; empty when none.
    QString GetCurrentJoinGroupDiscussId() const;
    // The host goes on after the time is up.
    void GoOnDiscuss();
    // The host writes to every group (text: Base64 of the UTF-8 message): 0 sent.
    int SendDiscussionGroupAllMsg(const std::string& nickName, const std::string& text);

    // ---- reconnect ----
    // End the local user's screen / window share that signalling still holds
    // (2119 / 2120 follow while it does; the holder is cleared).
    void CloseShareScreen();
    void CloseShareWindow();

    // ---- in-meeting settings (host page) ----
    // Meeting-wide settings a host or administrator changes. Each request
    // returns 0 once sent and is answered by its broadcast to every attendee;
    // -1 (nothing sent) without a host's or administrator's role or outside a
    // meeting; a scripted result is returned as it is and nothing follows.
    int SetMeetingAllJoinRange();            // 2091: everyone may join
    int SetMeetingOrganizationJoinRange();   // 2090: members of the organisation only
    // Join range as the service keeps it: 0 everyone, 1 organisation.
    int GetMeetingScope() const;
    bool CanChangeMuteMode() const;
    int OpenMuteMeeting();                   // 2093: mute on entry (quiet mode 1)
    int Open6ParicipantsMuteMeeting();       // 2173: mute above six (quiet mode 2)
    int CloseMuteMeeting();                  // 2092: no mute (quiet mode 0)
    // Join and leave notices: 0 host and administrators, 1 host, 2
    // administrators (2099); 3 nobody (2098). iRemindReceiver and
    // iNotMeetingRemind follow before the broadcast is delivered.
    int setTipsMeeting(int index);
    int OpenScnShareMeeting();               // 2101: attendees may share
    int CloseScnShareMeeting();              // 2100
    int OpenAllowOpenCamera(bool allow);     // 2097 / 2096
    bool IsRemoveAudioMute() const;          // attendees may unmute themselves
    int OpenMeetingMinutes();                // no broadcast
    int CloseMeetingMinutes();
    int GetUseMeetingMinutes() const;        // the meeting's minutes use state (1 by default)
    int OpenShareWatermark(bool on);         // 2199, lParam 1 on / 0 off
    int OpenForbidScreenShot(bool on);       // 2200, lParam 1 on / 0 off
    bool IsNeedPwd() const;                  // the joined meeting has a password
    int ModifyPasswordMeeting(const std::string& pwd);   // 2089 with the new password (UTF-8 digits)
    int DeletePasswordMeeting();             // 2102
    // The signed-in user created the joined meeting (the room's "creator",
    // else its owner).
    bool IsCreater() const;

    // ---- others' shares, whiteboards and annotation (share manager area) ----
    // The share the client shows of another attendee, as the client writes
    // it: kind 1 screen, 2 window, 3 whiteboard (0 none) and the sharer.
    struct CurrentShare {
        int kind = 0;
        CCustomerInfo customer;
    };
    CurrentShare m_stCurrentShare;
    // The room codes of the meeting's whiteboard and of its annotation layer
    // (UTF-8, empty when none).
    std::string GetBoardRoomCode() const;
    std::string GetCommentRoomCode() const;
    // The meeting's whiteboard is the maker's own kit; its second generation.
    bool IsBoardSDKLumo() const;
    bool IsLumoIM() const;
    // Asks the sharer for the right to annotate the current screen or window
    // share: 0 sent. Granted: SDKSignal::sigCommentsStartComents, then
    // sigCommentsCreateRoom; refused: sigCommentNoRight.
    int RequestpermissionComments();
    // The sharer's annotation rights (edit control 0 nobody, 2 everybody;
    // annotators' names shown; board editing): 0 sent, broadcast to every
    // attendee as SDKSignal::sigUpdateCommentRights4Windows.
    int ModifyCommentPrivilege(int editControl, int editorName, int boardEdit);

    // ---- whiteboard kit service (whiteboard area) ----
    // The whiteboard service's id and salt, as the meeting's configuration
    // gives them; the kit's start hands them over unchanged (UTF-8).
    std::string m_strWBServiceID = "zelwb-service";
    std::string m_strWBSalt = "zelwb-salt";
    // The drawing right the whiteboard's sharer gives the local member now
    // (0 none; a plain value of the main thread, 0 at each join, kept by the
    // library from every 2198 before the message arrives).
    int m_iWBEditRight = 0;

    // ---- whiteboard annotation rights (annotation rights area) ----
    // Who else may annotate the local user's whiteboard: 0 nobody, 1 chosen
    // members, 2 everybody (plain values, main thread; the library keeps them
    // up to date from the join on). The most members that may be chosen: 0
    // or less, no limit.
    int m_iCurEditControl = 2;
    int m_iMaxCommentUsers = 0;
    // Everybody / nobody / the members given may annotate: each answered by
    // SDKSignal::sigCommentModiyRight once m_iCurEditControl holds the mode.
    void RequestAllowAllComments();
    void RequestForbidAllComments();
    void RequestSetPartComments(const std::vector<BoardUserInfo>& members);

private:
    CZelSignalHelper() = default;
    friend struct ZelSingletonAccess;
    int m_iJoinUserType = 0;
    std::atomic<bool> m_bGroupSwitch{false};
};
