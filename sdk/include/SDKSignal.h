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
};
