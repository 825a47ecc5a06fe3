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
    // ---- share toolbar: annotation ----
    // The annotation layer on the local share may start.
    void sigCommentsStartComents();
    // The annotation rights changed (JSON with "current_edit_control"; the sharer's user id).
    void sigUpdateCommentRights4Windows(QString json, QString shareUserId);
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
    // Answer to UpdateSetTranslateStatus: 0 done, else the service's code.
    void sigUpdateSelfTranslateStatus(int code);
    // Answer to UpdateGetAISummary: 0 the summary runs, else the service's code.
    void sigGetAISummaryError(int code);
};
