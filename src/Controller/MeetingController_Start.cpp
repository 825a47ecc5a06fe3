// Starting a meeting in the user's personal room, and the choice when a
// meeting of the same owner still runs.
#include "MeetingController.h"

#include "Common/LogMask.h"
#include "Common/ModalRunner.h"
#include "Controller/MeetingControllerUi.h"
#include "Dialog/ConfirmWidget3.h"
#include "QGlobalDataProcess.h"
#include "QGlobalDataSignals.h"
#include "QGlobalFunc.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QPointer>

namespace {

// Only these two values get a branch of their own in OnMeetingAlreadyExist; anything else, such as
// the 0 that QDialog::reject() leaves, runs on to its end.
constexpr int kReturnToRunningMeeting = 102;
constexpr int kStartAnew = 101;

const QString kJoinChoiceFile = QStringLiteral("/user_data/sys_swtich_cfg.ini");

QString defaultName(const QString& name) { return name.isEmpty() ? QStringLiteral("电脑用户") : name; }

} // namespace

// Ends a failed start. With m_startType 0 it only logs; with any other value it also calls
// AppHandleExit, so callers must show their toast first.
void MeetingController::StartFailed()
{
    qWarning() << "[APP]MeetingController::StartMeeting error";
    if (CGlobal::m_startType != 0)
        QGlobalDataProcess::AppHandleExit();
}

// Checks the input, records it in m_stJoinParam and then sends the request. OnMeetingAlreadyExist
// reads the same m_stJoinParam, so it has to be complete before anything is sent.
void MeetingController::StartMeeting(const QString& qstrJoinName, const QString& qstrPwd, int iMeetingScope,
                                     QWidget* pWidgetParent, bool bMicOn, bool bCamOn)
{
    qInfo() << "[APP]MeetingController::StartMeeting qstrJoinName:" << qstrJoinName
            << ",pwd:" << LogMask::secret(qstrPwd) << ",pWidgetParent:" << pWidgetParent
            << ",iMeetingScope:" << iMeetingScope;
    // Both tests come before this method writes any state, and they return without StartFailed, so
    // a refusal here does not reach the exit.
    if (RefuseWhileJoinResolving("MeetingController::StartMeeting"))
        return;
    if (!CheckProxy())
        return;
    if (qstrJoinName.isEmpty()) {
        ControllerUi::toast(QStringLiteral("请设置入会名称"), pWidgetParent);
        StartFailed();
        return;
    }
    // An empty password is accepted. Otherwise the length must be 4 to 6: sizes 0, 4 and 6 pass, 3
    // and 7 end the start.
    const int pwdLength = qstrPwd.size();
    if (pwdLength != 0 && (pwdLength < 4 || pwdLength > 6)) {
        ControllerUi::toast(QStringLiteral("请设置4～6位数字密码!"), pWidgetParent);
        StartFailed();
        return;
    }

    CGlobal& settings = CGlobal::Instance();
    CZelAccountHelper* account = CZelAccountHelper::GetInstance();
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    // The room ID stored here is read again further down by the private-environment test, so it
    // must be set before that.
    settings.m_strCurRoomID = signal->GetUserRoomID();
    settings.m_strMeetingUserID = account->GetMeetingUserId();
    settings.m_qstrMeetingPwd = qstrPwd;
    settings.SetCurKeepMute(false);
    settings.SetCurKeepCameraOff(false);
    // Stops only a logged-on user whose user info has not been obtained; a user who is not logged
    // on passes.
    if (account->IsUserLogon() && !signal->IsGetUserInfoSuccess()) {
        qWarning() << "[APP]GetUserInfoSuccess Failed";
        ControllerUi::toast(QStringLiteral("网络异常，请检查网络"), pWidgetParent);
        StartFailed();
        return;
    }

    m_stJoinParam.qstrJoinName = qstrJoinName;
    m_stJoinParam.qstrPwd = qstrPwd;
    m_stJoinParam.pWidgetParent = pWidgetParent;
    m_stJoinParam.iMeetingScope = iMeetingScope;
    m_stJoinParam.bMicOn = bMicOn;
    m_stJoinParam.bCamOn = bCamOn;
    // Marks the start as unscheduled. A value left by an earlier scheduled start would make
    // OnMeetingAlreadyExist take its name and request arguments from the scheduled branch.
    m_stJoinParam.bScheduleMeeting = false;
    m_stJoinParam.iAppointID = 0;

    // A nonzero start type replaces the microphone, camera and scope stored just above, so this
    // must follow those assignments: bMicOn true with m_iChatMicOn 0 ends as false. It also skips
    // the room's environment test.
    const bool chatStart = CGlobal::m_startType != 0;
    if (chatStart) {
        qInfo() << "MicOn:" << settings.m_iChatMicOn << ",Camera On:" << settings.m_iChatCameraOn;
        m_stJoinParam.bMicOn = settings.m_iChatMicOn != 0;
        m_stJoinParam.bCamOn = settings.m_iChatCameraOn != 0;
        const std::string customerId = account->GetLoginUserCustomerID();
        settings.SetJoinCloseCamera(true, customerId);
        settings.SetShareWatermark(false, customerId);
        m_stJoinParam.iMeetingScope = settings.m_iChatMeetingScope;
    } else if (!TestRoomNoOrShareCodeIsPrivateEnv(QString::fromStdString(settings.m_strCurRoomID), false, true)) {
        qInfo() << "[APP]StartMeeting false == TestRoomIDIsPrivateEnv";
        ControllerUi::toast(QStringLiteral("切换云环境失败"));
        return;
    }

    // Read once and used for both the current-meeting setting and the request, so the two agree.
    const bool minutes = settings.IsEnableMeetingMinutes();
    settings.SetCurrentEnableMeetingMinutes(minutes);
    EnterMeetingManager::GetInstance()->SetEnterMeetingType(0);
    EnterOtherThanByShareCode();

    const std::string name = qstrJoinName.toStdString();
    const std::string pwd = qstrPwd.toStdString();
    bool sent = false;
    // The calls differ in their last five arguments: a chat start sends the fixed values 2, 0, 1,
    // 1, 0, the other the saved mute and reminder settings followed by 1.
    if (chatStart)
        sent = signal->SponsorMeetingReg(name, pwd, minutes ? 1 : 0, iMeetingScope, 0, std::string(), 0, 0, 0, 2, 0,
                                         1, 1, 0);
    else
        sent = signal->SponsorMeetingReg(name, pwd, minutes ? 1 : 0, iMeetingScope, 0, std::string(), 0, 0, 0,
                                         settings.GetLocalMeetingMute(), settings.GetMeetingRemind(0),
                                         settings.GetMeetingRemind(1), settings.GetMeetingRemind(2), 1);
    if (!sent) {
        ControllerUi::toast(QStringLiteral("发起请求信令失败"), pWidgetParent);
        StartFailed();
    }
}

// Lets the user choose in a dialog, then re-enters the running meeting, starts anew, or does
// neither. It works from the parameters stored in m_stJoinParam when the start was requested.
void MeetingController::OnMeetingAlreadyExist(const QString& qstrNumber, const QString& qstrTopic)
{
    // The QPointer turns null if the dialog is destroyed while it runs; the delete below then does
    // nothing instead of freeing it twice.
    QPointer<ConfirmWidget3> dialog = new ConfirmWidget3(false, nullptr);
    dialog->SetMsgTip(qstrNumber, qstrTopic);
    // Makes the dialog's Yes button ask a second time before it ends with a result.
    dialog->SetHasPopMsgBox();
    const int result = ModalRunner::exec(dialog);
    delete dialog.data();
    // Sent before the branches, so listeners hear of a cancel as well.
    emit QGlobalDataSignals::Instance().sigReturnMeetingExist(result);

    CGlobal& settings = CGlobal::Instance();
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    const QString name =
        m_stJoinParam.bScheduleMeeting ? QGlobalFunc::GetJoinMeetingName() : m_stJoinParam.qstrJoinName;

    if (result == kReturnToRunningMeeting) {
        settings.m_strCurRoomID = qstrNumber.toStdString();
        // With an empty name or number no request is sent, yet the branch still returns and so
        // never reaches the exit at the end.
        if (!name.isEmpty() && !qstrNumber.isEmpty()) {
            EnterMeetingManager::GetInstance()->SetEnterMeetingType(2);
            EnterOtherThanByShareCode();
            signal->OwnerReEnterMeetingReg(qstrNumber.toStdString(), name.toStdString(), std::string(), 0);
            QString mic;
            QString cam;
            settings.GetSettingStr(mic, kJoinChoiceFile, QStringLiteral("JoinMeeting/IsOpenMic"), QStringLiteral("0"));
            settings.GetSettingStr(cam, kJoinChoiceFile, QStringLiteral("JoinMeeting/IsOpenCam"), QStringLiteral("1"));
            // The stored choice replaces the one in m_stJoinParam, and the keep flags are its
            // inverse: "0" for the microphone gives bMicOn false and keep-mute true. Text that is
            // no number also counts as 0.
            m_stJoinParam.bMicOn = mic.toInt() != 0;
            m_stJoinParam.bCamOn = cam.toInt() != 0;
            settings.SetCurKeepMute(!m_stJoinParam.bMicOn);
            settings.SetCurKeepCameraOff(!m_stJoinParam.bCamOn);
        }
        // A zero start type stays 0; the tests against 0 in this code still see 2 as a chat start.
        if (CGlobal::m_startType != 0)
            CGlobal::m_startType = 2;
        return;
    }
    // A scheduled meeting passes its appointment ID and derives mute from bMicOn (on gives 0, off
    // gives 1); an unscheduled one passes 0 and the saved mute setting.
    if (result == kStartAnew) {
        const std::string startName = defaultName(name).toStdString();
        const std::string pwd = m_stJoinParam.qstrPwd.toStdString();
        const int minutes = settings.IsEnableMeetingMinutes() ? 1 : 0;
        if (m_stJoinParam.bScheduleMeeting)
            signal->OwnerReSponsorMeetingReg(m_stJoinParam.iMeetingScope, startName, pwd, minutes,
                                             m_stJoinParam.iAppointID, 1, 0, 0, m_stJoinParam.bMicOn ? 0 : 1,
                                             settings.GetMeetingRemind(0), settings.GetMeetingRemind(1),
                                             settings.GetMeetingRemind(2), 1, qstrTopic.toStdString());
        else
            signal->OwnerReSponsorMeetingReg(m_stJoinParam.iMeetingScope, startName, pwd, minutes, 0, 0, 0, 0,
                                             settings.GetLocalMeetingMute(), settings.GetMeetingRemind(0),
                                             settings.GetMeetingRemind(1), settings.GetMeetingRemind(2), 1,
                                             qstrTopic.toStdString());
        return;
    }
    // Reached when neither choice was made: no request is sent, and a process with a nonzero start
    // type exits.
    if (CGlobal::m_startType != 0)
        QGlobalDataProcess::AppHandleExit();
}
