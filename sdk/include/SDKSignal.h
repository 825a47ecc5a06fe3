#pragma once
// Library events carried as Qt signals. Created by its first user (no parent).

#include <QObject>
#include <QString>

class SDKSignal : public QObject {
    Q_OBJECT
public:
    static SDKSignal* s_pInst;
    explicit SDKSignal(QObject* parent = nullptr);
    ~SDKSignal() override;
    static SDKSignal* Get();   // s_pInst, created when null

signals:
    void sigCheckUpdateError();
    void sigACCGetUserInfoFailed();
    // Too many wrong passwords: the account must log in by SMS code.
    void sigLoginErrorToAuth();
    void sigSignalAccGetUserInfoSuccess();
    void sigSignalGetSysCfgFinish();
    // ---- profile: deregistration ----
    // The account may be deleted; the confirmation code for DeleteAccount.
    void sigAccountAllocDelete(QString code);
    // The answer to VerifyMobileAuthcode.
    void sigVerifyDeleteAccountAuthCode(bool ok);
    void sigMeetingNotStartOrEnd(bool);
    void sigAppointNotExist();
    // A page of a recurring series: its relate id and the RelateAttendListInfo*,
    // the library's, readable during the delivery.
    void sigRelateAttendListInfo(QString relateId, void* reply);
    void sigMeetingLock(bool);
    void sigMeetingLockError();
    void sigCommentNoRight();
    void sigCommentsCreateRoom(QString);
    void sigCommentModiyRight(QString json, QString userId, bool notify);
    void sigLanuchSignInBroadcast(QString);
    void sigTimeStart(QString);
    void sigTimeStop();
    void sigZelChatUnJoinUserList(QString);
    void sigZelChatInviteJoinBroadcast(QString);
    void sigZelChatInViteJoinRep(QString);
    void sigZelChatJoined(QString);
    void sigZelChatDelUnjoin(QString);
    void sigZelChatCallTimeout(QString);
    void sigZelChatCallCancel(QString);
    void sigZelChatCallReject(QString);

    // ---- in the meeting room ----
    // A remote user's streams: whether its microphone audio and its camera
    // video can be received.
    void sigUserStreamAvailable(QString userId, bool audio, bool video);
    void sigShareWndPause();
    void sigShareWndResume();
    // The attendee's CCustomerInfo*, the library's, readable during the delivery.
    void sigHasCameraBroadcast(bool hasCamera, void* customer);
    void sigHasMicBroadcast(bool hasMic, void* customer);
    void sigChangeMeetingPwd();
    void sigLaunchSignIn(QString param);
    void sigRTCUserWeakNetwork(QString userId, int streamType, int direct, int level);
    void sigSignalGetGroupMeetingInfoResponse(int result);
    void sigSignalGetGroupMeetingInfo(QString json);
    void sigSignalGetMasterPlaceInfo(QString json);
    void sigShowOrHideDiscussLoading(bool show, QString text);
    // The group meeting's stMsgContent*: the receiver takes it over and
    // releases it with ZelReleaseMsgContent.
    void sigExitRTCBeforeJoinGroup(void* record);

    // ---- more menu features ----
    // Answer to the local FinishCheckIn: 0 ended, else the service's code.
    void sigFinishSignIn(int iRet);
    // A check-in was ended: the stMsgContent* whose first customer ended it;
    // the receiver releases it with ZelReleaseMsgContent.
    void sigFinishSignInBroadcast(void* record);
    // Answer to the local UpdateCheckIn: the attendee object (JSON text).
    void sigSignInUpdateResp(QString param);
    // ---- check-in broadcasts to every member ----
    // The whole running check-in: {"creator_uuid", "sign_short_url",
    // "sign_code", "sign_start_time", "sign_list": [attendee objects]}.
    void sigSignInListBroadcast(QString param);
    // An attendee checked in (the local one too): the attendee object.
    void sigSignInUpdateBroadcast(QString param);
    // A check-in announced by a screen terminal: the attendee object.
    void sigSignInUpdateEventBroadcast(QString param);
    // Answer to UpdateSetTranslateStatus: 0 done, else the service's code.
    void sigUpdateSelfTranslateStatus(int code);
    // Answer to UpdateGetAISummary: 0 the summary runs, else the service's code.
    void sigGetAISummaryError(int code);

    // ---- network check ----
    // The answer to CZelRTCHelper::TestNetworkReachable: the check id it
    // returned, the library's text, whether the host was reached and the
    // connection time in ms.
    void sigDetectNetworkReachable(unsigned int checkId, QString text, bool ok, int ms);

    // ---- others' shares and annotation (share manager area) ----
    // The right to annotate the current share was granted.
    void sigCommentsStartComents();
    // The sharer changed the annotation rights: the rights object
    // ({"current_edit_control", "editor_name", "en_board_edit"}) and the
    // sharer's user id.
    void sigUpdateCommentRights4Windows(QString json, QString shareUserId);
};
