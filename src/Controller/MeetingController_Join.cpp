// Joining a meeting: by number, from an invitation, by share code, and the
// cloud test that makes the library's session match the meeting's cloud.
#include "MeetingController.h"

#include "Common/LogMask.h"
#include "Common/Toast.h"
#include "Common/WindowIds.h"
#include "Controller/MeetingControllerUi.h"
#include "Dialog/QDlgMessageBox.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"
#include "ZelMeetingDLL.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QEventLoop>
#include <QMutex>
#include <QTimer>
#include <QWaitCondition>

namespace {

// The answer of an anonymous log-in, shared with the library thread that
// calls back. Only the answer of the latest attempt counts: a late answer of
// an attempt that timed out must not pass for the next one.
struct AnonymousLoginWait {
    // Guards the three values below, which the waiting thread and the callback both read and
    // write.
    QMutex mutex;
    QWaitCondition answeredCond;
    bool answered = false;
    bool succeeded = false;
    // Goes up by one for each log-in; a callback carries the number it was started with and is
    // compared against this one.
    quint64 attempt = 0;
};

// The static object outlives the call that waits on it, so a callback that comes after the time
// limit still finds a valid mutex and counter.
AnonymousLoginWait& anonymousLoginWait()
{
    static AnonymousLoginWait wait;
    return wait;
}

// Packs a plain number into the pointer argument of an interface message; the result must not be
// dereferenced.
void* appMsgParam(quintptr value) { return reinterpret_cast<void*>(value); }

} // namespace

// Returns true when the caller has to give up. The wait in BlockToGetSysConfig runs an event loop,
// so clicks and messages can call into the controller while a join is still on the stack. Callers
// check this before they write to m_stJoinParam or the share-code fields.
bool MeetingController::RefuseWhileJoinResolving(const char* request) const
{
    if (!m_bJoinResolving)
        return false;
    // The waiting join reads its record once the wait is over: another
    // request now would change it under that join, or go out in its place.
    qWarning() << "[APP]" << request << "refused: a join is waiting for the system configuration";
    return true;
}

// A share-code entry the service refused opens no room, so nothing closes
// it: an entry of any other kind ends its mark, or that meeting would share
// the screen at its start and keep the share button waiting.
void MeetingController::EnterOtherThanByShareCode()
{
    QGlobalData::Instance().m_bJoinByShareCode = false;
}

// A network proxy stops a join only while there is no session at all; a user or an anonymous
// session that is already logged on lets it pass. The toast is shown here, so callers just return.
bool MeetingController::CheckProxy()
{
    if (!QGlobalFunc::IsUseNetworkProxy())
        return true;
    CZelAccountHelper* account = CZelAccountHelper::GetInstance();
    const bool userLogon = account->IsUserLogon();
    const bool anonymousLogon = account->IsLoginWithoutUser();
    qInfo() << "[APP]bUserLogo:" << userLogon << ",bAnsLogo:" << anonymousLogon;
    if (userLogon || anonymousLogon)
        return true;
    ControllerUi::toast(QStringLiteral("请关闭网络代理VPN服务后重试"));
    return false;
}

// Returns 0 when the request went out, 1 when the join stops at the cloud test or is handed to the
// log-in window, and -1 when it is refused or fails. A caller must therefore not read 1 as joined.
int MeetingController::JoinMeeting(const QString& qstrJoinName, const QString& qstrRoomNo, bool bMicOn, bool bCamOn,
                                   QWidget* pWidgetParent)
{
    qInfo() << "[APP]MeetingController::JoinMeeting qstrJoinName:" << qstrJoinName << ",qstrRoomNo:" << qstrRoomNo
            << ",micOn:" << ControllerUi::flag(bMicOn) << ",bCamOpen:" << ControllerUi::flag(bCamOn)
            << ",pWidgetParent:" << pWidgetParent;
    if (RefuseWhileJoinResolving("MeetingController::JoinMeeting"))
        return -1;

    // Common exit for failures: it also takes back the session kind that the cloud test may have
    // stored. The refusal above returns without it and so leaves the state of the waiting join
    // alone.
    const auto fail = [] {
        qWarning() << "[APP]MeetingController::JoinMeeting error";
        CGlobal::Instance().m_iJoinUserType = 0;
        return -1;
    };
    if (!CheckProxy())
        return fail();
    if (qstrRoomNo.isEmpty()) {
        ControllerUi::toast(QStringLiteral("请输入会议号"), pWidgetParent);
        return fail();
    }
    if (qstrJoinName.isEmpty()) {
        ControllerUi::toast(QStringLiteral("请设置入会名称"), pWidgetParent);
        return fail();
    }

    // The record is filled before the cloud test because that test may end this call with a
    // notice. MyJoinMeeting takes no arguments, so a join continued through it needs everything
    // stored here.
    m_stJoinParam.qstrJoinName = qstrJoinName;
    m_stJoinParam.bCamOn = bCamOn;
    m_stJoinParam.bMicOn = bMicOn;
    m_stJoinParam.pWidgetParent = pWidgetParent;
    m_stJoinParam.qstrRoomNo = qstrRoomNo;
    // 0 stands for a join with camera, 1 for one without; MyJoinMeeting passes it on with the
    // request.
    m_stJoinParam.iMeetingType = bCamOn ? 0 : 1;
    m_stJoinParam.bScheduleMeeting = false;

    // False means that a failure tip or a cross-cloud notice has already been shown, so nothing
    // more is reported here.
    if (!TestRoomNoOrShareCodeIsPrivateEnv(qstrRoomNo, false, false)) {
        qInfo() << "[APP]false == TestRoomIDIsPrivateEnv";
        return 1;
    }
    CGlobal& settings = CGlobal::Instance();
    CZelSignalHelper::GetInstance()->SetPublicParam(settings.m_iJoinUserType);
    // A public number with only an anonymous session goes to the log-in window instead of joining.
    // A private number with an anonymous session carries on below.
    if (!settings.IsPrivateRoom(qstrRoomNo) && settings.m_iJoinUserType == 1) {
        qInfo() << "[APP]m_iJoinUserType == 1 匿名加入公有云";
        emit QGlobalData::Instance().sigAppUIMsg(APP_MSG_LOGIN_ACCOUNT, appMsgParam(1));
        return 1;
    }
    if (MyJoinMeeting())
        return 0;
    return fail();
}

// Sends the join that m_stJoinParam describes, or the stored invitation if there is one. It may
// block in ReSetMeetingEnv first, and true means that the join was passed to the library, not that
// the room is open.
bool MeetingController::MyJoinMeeting()
{
    if (RefuseWhileJoinResolving("MeetingController::MyJoinMeeting"))
        return false;
    EnterOtherThanByShareCode();
    // Has to come before the request, because it moves the public parameters and the system
    // configuration to the meeting's cloud. It does nothing unless the cloud test asked for it.
    ReSetMeetingEnv(m_stJoinParam.qstrRoomNo, false);

    CGlobal& settings = CGlobal::Instance();
    CZelAccountHelper* account = CZelAccountHelper::GetInstance();
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    int64_t customerId = 0;
    // The customer number is sent only when a user logged on to cloud type 2 enters a room that is
    // not private; otherwise it stays 0.
    if (!settings.IsPrivateRoom(m_stJoinParam.qstrRoomNo) && account->GetSessionCloudType(1) == 2)
        customerId = account->GetLoginUserIntCustomerID();

    // An invitation brings its own room and password from the global settings. The join name is
    // looked up afresh and replaces the one in the record, so OnJoinedMeetingMsg later saves the
    // name that was really used.
    if (settings.m_bIsInvite) {
        qInfo() << "[APP]MeetingController::MyJoinMeeting 0";
        QString name = QGlobalFunc::GetJoinMeetingName();
        if (name.isEmpty())
            name = QStringLiteral("电脑用户");
        m_stJoinParam.qstrJoinName = name;
        signal->EnterMeetingReg(settings.m_strRoomID, name.toStdString(), settings.m_qstrRoomPwd.toStdString(),
                                customerId, 0);
        return true;
    }

    qInfo() << "[APP]MeetingController::MyJoinMeeting 1";
    settings.m_strCurRoomID = m_stJoinParam.qstrRoomNo.toStdString();
    settings.m_strMeetingUserID = account->GetMeetingUserId();
    // A user who is logged on but whose details have not arrived is stopped here; an anonymous
    // join skips this check.
    if (account->IsUserLogon() && !signal->IsGetUserInfoSuccess()) {
        qWarning() << "[APP]GetUserInfoSuccess Failed";
        ControllerUi::toast(QStringLiteral("网络异常，请检查网络"), m_stJoinParam.pWidgetParent);
        return false;
    }
    EnterMeetingManager::GetInstance()->SetEnterMeetingType(2);
    qInfo() << "[APP]MeetingController::MyJoinMeeting 1 qstrRoomNO:" << m_stJoinParam.qstrRoomNo;
    // The password is asked for when the meeting has one.
    const bool sent = signal->EnterMeetingReg(m_stJoinParam.qstrRoomNo.toStdString(),
                                              m_stJoinParam.qstrJoinName.toStdString(), std::string(), customerId,
                                              m_stJoinParam.iMeetingType);
    if (!sent) {
        qWarning() << "[APP]MeetingController::MyJoinMeeting EnterMeetingReg==false";
        return false;
    }
    // The settings hold the opposite sense of the record: bMicOn false becomes keep-mute true.
    // They are written only after the request was sent, so a failed join leaves them as they were.
    settings.SetCurKeepMute(!m_stJoinParam.bMicOn);
    settings.SetCurKeepCameraOff(!m_stJoinParam.bCamOn);
    return true;
}

// Joins with values handed in from outside rather than typed by the user. With a start type of 0
// it goes through the cloud test like JoinMeeting; with any other it goes straight to the request.
void MeetingController::EnterMeeting(const std::string& roomId, const std::string& nickName, const std::string& pwd)
{
    qInfo() << "[APP]MeetingController::EnterMeeting roomID:" << QString::fromStdString(roomId)
            << ",nickName:" << QString::fromStdString(nickName) << ",pwd:" << LogMask::secret(pwd);
    if (RefuseWhileJoinResolving("MeetingController::EnterMeeting"))
        return;
    if (!CheckProxy())
        return;

    CGlobal& settings = CGlobal::Instance();
    settings.m_strCurRoomID = roomId;
    settings.m_qstrMeetingPwd = QString::fromStdString(pwd);
    m_stJoinParam.qstrRoomNo = QString::fromStdString(roomId);
    m_stJoinParam.qstrJoinName = QString::fromStdString(nickName);
    m_stJoinParam.qstrPwd = QString::fromStdString(pwd);
    // Fields left by an earlier join are overwritten, among them the schedule mark and the
    // appointment number, so a former scheduled meeting does not colour this one.
    m_stJoinParam.bMicOn = false;
    m_stJoinParam.bCamOn = false;
    m_stJoinParam.bScheduleMeeting = false;
    m_stJoinParam.iAppointID = 0;
    m_stJoinParam.iMeetingType = 0;
    m_stJoinParam.pWidgetParent = nullptr;

    // With such a start the microphone is on and the camera off, in the record and in the settings
    // alike. The other branch leaves the settings untouched.
    if (CGlobal::m_startType != 0) {
        m_stJoinParam.bMicOn = true;
        settings.SetCurKeepMute(false);
        settings.SetCurKeepCameraOff(true);
    } else {
        if (!TestRoomNoOrShareCodeIsPrivateEnv(m_stJoinParam.qstrRoomNo, false, false)) {
            qInfo() << "[APP]MeetingController::EnterMeeting false == TestRoomNoOrShareCodeIsPrivateEnv";
            return;
        }
        if (!settings.IsPrivateRoom(m_stJoinParam.qstrRoomNo) && settings.m_iJoinUserType == 1) {
            qInfo() << "[APP]m_iJoinUserType == 1 未登录时邀请加入公有云";
            emit QGlobalData::Instance().sigAppUIMsg(APP_MSG_LOGIN_ACCOUNT, appMsgParam(1));
            return;
        }
    }
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    signal->SetPublicParam(0);
    EnterOtherThanByShareCode();
    const bool sent = signal->EnterMeetingReg(roomId, nickName, pwd, 0, 0);
    // A process started for this join has nothing left to do when the request cannot be sent, so
    // it ends; with a start type of 0 the application stays open.
    if (!sent && CGlobal::m_startType != 0)
        QGlobalData::AppHandleExit();
}

// Only stores the code and the audio choice; MyJoinByShareCode reads both later, so this call has
// to come first.
void MeetingController::SetJoinByShareCode(const QString& qstrShareCode, bool bShareAudio)
{
    if (RefuseWhileJoinResolving("MeetingController::SetJoinByShareCode"))
        return;
    m_qstrShareCode = qstrShareCode;
    m_bShareAudio = bShareAudio;
    m_stJoinParam.bScheduleMeeting = false;
}

// Counterpart of MyJoinMeeting for share codes. It works from the two stored values and leaves
// m_stJoinParam alone.
bool MeetingController::MyJoinByShareCode()
{
    if (RefuseWhileJoinResolving("MeetingController::MyJoinByShareCode"))
        return false;
    ReSetMeetingEnv(m_qstrShareCode, true);
    const QString name = QGlobalFunc::GetJoinMeetingName();
    QGlobalData& hub = QGlobalData::Instance();
    // Set before the request, so that the mark is already there when the library reacts, and taken
    // back if the request cannot be sent.
    hub.m_bJoinByShareCode = true;
    if (!CZelSignalHelper::GetInstance()->EnterMeetingWithShareCode(m_qstrShareCode, name)) {
        hub.m_bJoinByShareCode = false;
        qWarning() << "[APP]EnterMeetingWithShareCode failed, shareCode:" << m_qstrShareCode;
        return false;
    }
    EnterMeetingManager* enter = EnterMeetingManager::GetInstance();
    // The entry types used in this class are 0 for starting a scheduled meeting, 2 for entering by
    // number and 3 for a share code.
    enter->SetEnterMeetingType(3);
    enter->SetEnableShareAudio(m_bShareAudio);
    qInfo() << "[APP]SetEnterMeetingType" << 3 << ",SetEnableShareAudio: " << ControllerUi::flag(m_bShareAudio);
    return true;
}

// Turns the log-in callback into a blocking call. The thread sleeps on a condition and runs no
// event loop meanwhile, so the answer has to come from another thread. bPrivate only selects the
// log text.
bool MeetingController::LoginAnonymousAndWait(bool bPrivate)
{
    AnonymousLoginWait& wait = anonymousLoginWait();
    quint64 attempt = 0;
    {
        // The old answer is cleared before the log-in starts, so even an immediate answer is kept.
        // The lock ends with this block because the callback takes the same non-recursive mutex.
        QMutexLocker lock(&wait.mutex);
        wait.answered = false;
        wait.succeeded = false;
        attempt = ++wait.attempt;
    }
    // The captures are copies: the callback may run after this call has returned, when its local
    // variables are gone.
    CZelAccountHelper::GetInstance()->LoginAnonymous([attempt, bPrivate](bool bLoginSuccess) {
        AnonymousLoginWait& w = anonymousLoginWait();
        QMutexLocker lock(&w.mutex);
        qInfo() << (bPrivate ? "LoginAnonymous pri bLoginSuccess:" : "LoginAnonymous pub bLoginSuccess:")
                << ControllerUi::flag(bLoginSuccess);
        // Example: attempt 4 ran out of time and attempt 5 is waiting. The late callback still
        // holds 4, finds 5 and returns, so answered stays false for attempt 5.
        if (attempt != w.attempt)
            return;
        w.succeeded = bLoginSuccess;
        w.answered = true;
        w.answeredCond.wakeAll();
    });

    QMutexLocker lock(&wait.mutex);
    QDeadlineTimer deadline(s_iAnonymousLoginWaitMs);
    // Waiting releases the mutex so that the callback can get in. The flag is tested again after
    // each wake-up, since a condition can wake without cause, and an answer that is already there
    // skips the wait.
    while (!wait.answered && !deadline.hasExpired())
        wait.answeredCond.wait(&wait.mutex, deadline);
    // A time-out and a refused log-in look the same to the caller.
    return wait.answered && wait.succeeded;
}

// Decides which session can enter the cloud of the given number or share code, and logs in
// anonymously if none can. True lets the join go on at once; false ends it here, after a failure
// tip or a notice. bSkipNotice passes over the notices but not the log-in.
bool MeetingController::TestRoomNoOrShareCodeIsPrivateEnv(const QString& qstrCode, bool bShareCode, bool bSkipNotice)
{
    // Starts clear for each test, so that a switch left over from an earlier number does not make
    // ReSetMeetingEnv fetch the configuration again.
    m_bNeedResetEnv = false;
    if (CGlobal::m_startType != 0)
        return true;

    CGlobal& settings = CGlobal::Instance();
    CZelAccountHelper* account = CZelAccountHelper::GetInstance();
    const bool bPrivateRoom = bShareCode ? settings.IsPrivateShareCode(qstrCode) : settings.IsPrivateRoom(qstrCode);
    const int iAnsCloundType = account->GetSessionCloudType(0);
    const int iLoginUserCloudType = account->GetSessionCloudType(1);
    qInfo() << "[APP]TestRoomNoOrShareCodeIsPrivateEnv bPrivateRoom:" << bPrivateRoom
            << ",iAnsCloundType:" << iAnsCloundType << ",iLoginUserCloudType:" << iLoginUserCloudType
            << ",bShareCode:" << bShareCode;

    // Session types are compared with this value: 2 for a private number, 1 for a public one.
    const int wanted = bPrivateRoom ? 2 : 1;
    // The user's own session is preferred to an anonymous one. Example: for a private number,
    // wanted is 2; with user type 1 and anonymous type 2 the join type becomes 1, without a new
    // log-in.
    if (iLoginUserCloudType == wanted) {
        settings.m_iJoinUserType = 2;
    } else if (iAnsCloundType == wanted) {
        settings.m_iJoinUserType = 1;
    } else {
        qInfo() << (bPrivateRoom ? "[APP]TestRoomNoOrShareCodeIsPrivateEnv loginanonymous for privateNet"
                                 : "[APP]TestRoomNoOrShareCodeIsPrivateEnv loginanonymous for publicNet");
        settings.m_iJoinUserType = 1;
        settings.m_iAnonymousCloudType = wanted;
        if (!LoginAnonymousAndWait(bPrivateRoom)) {
            Toast::showTipMeetingRoom(QStringLiteral("加入会议失败"), nullptr, nullptr,
                                      QString::fromLatin1(ControllerUi::kTipIcon), ControllerUi::kTipMs, true);
            return false;
        }
        // A fresh anonymous session was needed, so ReSetMeetingEnv has to apply it before the join
        // request.
        m_bNeedResetEnv = true;
    }

    if (!bSkipNotice) {
        // The user is logged on to the other cloud and gets the choice between switching account
        // and going on. The reset mark is set first because the join that follows the dialog comes
        // through ReSetMeetingEnv.
        if (bPrivateRoom && iLoginUserCloudType == 1) {
            m_bNeedResetEnv = true;
            ShowCrossCloudNotice(QStringLiteral("您正在加入Norvane组织发起的会议，建议切换为Norvane账号后入会"),
                                 QStringLiteral("切换Norvane账号"), QStringLiteral("继续入会"),
                                 bShareCode ? MsgDlgBox_SwitchNetAccountShareCode : MsgDlgBox_SwitchNetAccount);
            return false;
        }
        // The opposite case only informs: the empty cancel text leaves a single button. The tag
        // tells a share-code join from a join by number.
        if (!bPrivateRoom && iLoginUserCloudType == 2) {
            m_bNeedResetEnv = true;
            ShowCrossCloudNotice(
                QStringLiteral("您正在加入外部会议，为保证您的数据安全，会议结束后您将无法获取会议相关信息"),
                QStringLiteral("好的"), QString(),
                bShareCode ? MsgDlgBox_ExternalMeetingNoticeShareCode : MsgDlgBox_ExternalMeetingNotice);
            return false;
        }
    }
    // The meeting runs on the cloud of its number: the media entry, the
    // share-code share and the watermark follow it.
    settings.m_iNetType = wanted;
    return true;
}

// Shows the notice over the main window if that is visible, otherwise as a dialog of its own. The
// box is shared, so its parent is set on both paths; otherwise one left from an earlier message
// would remain.
void MeetingController::ShowCrossCloudNotice(const QString& text, const QString& okText, const QString& cancelText,
                                             int tag)
{
    ConnectEndDlgMessageOnce();
    const QString title = QStringLiteral("会议须知");
    QDlgMessageBox* box = ControllerUi::sharedBox();
    if (QWidget* mainWindow = ControllerUi::visibleMainWindow()) {
        box->m_pParentWgt = mainWindow;
        box->CustomizeDialogInParentCenter(text, okText, cancelText, tag, title);
        return;
    }
    box->m_pParentWgt = nullptr;
    if (cancelText.isEmpty())
        box->CustomizeDialog2(text, okText, tag, title);
    else
        box->CustomizeDialog(text, okText, cancelText, tag, title);
}

// Applies the cloud switch that the test asked for. The session types are read again instead of
// being remembered, since a log-in may have taken place between the test and this call.
void MeetingController::ReSetMeetingEnv(const QString& qstrCode, bool bShareCode)
{
    if (!m_bNeedResetEnv)
        return;
    CGlobal& settings = CGlobal::Instance();
    CZelAccountHelper* account = CZelAccountHelper::GetInstance();
    const bool bPrivateRoom = bShareCode ? settings.IsPrivateShareCode(qstrCode) : settings.IsPrivateRoom(qstrCode);
    const int iAnsCloundType = account->GetSessionCloudType(0);
    const int iLoginUserCloudType = account->GetSessionCloudType(1);
    qInfo() << "[APP]ReSetMeetingEnv bPrivateRoom:" << bPrivateRoom << ",iAnsCloundType:" << iAnsCloundType
            << ",iLoginUserCloudType:" << iLoginUserCloudType;
    const int wanted = bPrivateRoom ? 2 : 1;
    if (iLoginUserCloudType == wanted)
        settings.m_iJoinUserType = 2;
    else if (iAnsCloundType == wanted)
        settings.m_iJoinUserType = 1;
    else
        qInfo() << (bPrivateRoom ? "[APP]ReSetMeetingEnv loginanonymous for privateNet"
                                 : "[APP]ReSetMeetingEnv loginanonymous for publicNet");
    CZelSignalHelper::GetInstance()->SetPublicParam(settings.m_iJoinUserType);
    BlockToGetSysConfig(true);
}

// With bWait false it only sends the request. With true it returns after the answer or the time
// limit, and the interface stays responsive because a local event loop runs.
void MeetingController::BlockToGetSysConfig(bool bWait)
{
    qInfo() << "BlockToGetSysConfig bAns:" << bWait;
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    if (!bWait) {
        signal->GetSysConfig2(false, true);
        return;
    }
    // Listen before asking, so that a quick answer is not missed; a silent
    // library must not hold the user-interface thread for ever.
    QEventLoop loop;
    // The former value is put back at the end, so a nested wait does not lift the refusal for the
    // outer one.
    const bool wasResolving = m_bJoinResolving;
    m_bJoinResolving = true;
    bool answered = false;
    // With the loop as context, an answer emitted by another thread is delivered in this one, so
    // the flag needs no lock.
    const QMetaObject::Connection connection =
        connect(SDKSignal::Get(), &SDKSignal::sigSignalGetSysCfgFinish, &loop, [&answered, &loop] {
            answered = true;
            loop.quit();
        });
    QTimer timeout;
    timeout.setSingleShot(true);
    connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    signal->GetSysConfig2(true, true);
    // An answer may arrive while GetSysConfig2 is still running. Calling quit on a loop that has
    // not started has no lasting effect, so entering it then would wait out the full time limit.
    if (!answered) {
        timeout.start(s_iSysConfigWaitMs);
        loop.exec();
    }
    disconnect(connection);
    m_bJoinResolving = wasResolving;
    // Nothing is returned, so the join goes on after a time-out too; only the log shows the
    // difference.
    if (answered)
        qInfo() << "eventLoop exec end";
    else
        qWarning() << "[APP]BlockToGetSysConfig no answer within" << s_iSysConfigWaitMs << "ms";
}
