// Answers of the in-meeting message box to the controller's notices: the
// cross-cloud notices of a join and the organisation notices.
#include "MeetingController.h"

#include "Common/WindowIds.h"
#include "Controller/MeetingControllerUi.h"
#include "Dialog/QDlgMessageBox.h"
#include "QGlobalDataSignals.h"
#include "ZelMeetingDLL.h"

#include <QDebug>

void MeetingController::ConnectEndDlgMessageOnce()
{
    // May be called before every notice: UniqueConnection refuses a second identical connection.
    // With two of them one answer would run onEndDlgMsg twice, and could send two joins.
    connect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigEndDlgMessage, this, &MeetingController::onEndDlgMsg,
            Qt::UniqueConnection);
}

void MeetingController::SwitchAccount(int iWindowMsg)
{
    CGlobal::Instance().saveLoginDatas(std::string());
    CZelAccountHelper::GetInstance()->ProcessLogin(10);
    // The pointer argument carries the plain number 1, not an address, so a receiver must not
    // dereference it. iWindowMsg selects which log-in message the interface gets.
    emit QGlobalDataSignals::Instance().sigAppUIMsg(iWindowMsg, reinterpret_cast<void*>(quintptr(1)));
}

// Gives up the pending join. The invitation mark is always cleared; the public parameter and
// system configuration are renewed only for a logged-on user whose join type is not 2.
void MeetingController::AbandonJoin()
{
    CGlobal& settings = CGlobal::Instance();
    settings.m_bIsInvite = false;
    if (CZelAccountHelper::GetInstance()->IsUserLogon() && settings.m_iJoinUserType != 2) {
        // Set before the configuration is fetched, so that the fetch runs with this parameter in
        // place.
        CZelSignalHelper::GetInstance()->SetPublicParam(2);
        BlockToGetSysConfig(true);
    }
}

void MeetingController::onEndDlgMsg(int iEndType, int iMsgTag)
{
    // The signal also carries answers meant for others, which end here. The test relies on these
    // two tags being the lowest and highest of the controller's notices; a new tag numbered
    // outside them would never reach the switch.
    if (iMsgTag < MsgDlgBox_SwitchNetAccount || iMsgTag > MsgDlgBox_ExternalMeetingNoticeShareCode)
        return;
    qInfo() << "[APP]MeetingController::onEndDlgMsg iEndType:" << iEndType << ",iMsgTag:" << iMsgTag;
    // The answer belongs to an earlier join; continuing or abandoning it now
    // would change the environment of the join that is waiting.
    if (RefuseWhileJoinResolving("MeetingController::onEndDlgMsg"))
        return;
    // Must stay ahead of the switch: its plain else branches take whatever is neither accept nor
    // cancel as a close, and an unknown value would abandon the join.
    if (iEndType != MsgBoxEnd_Accept && iEndType != MsgBoxEnd_Cancel && iEndType != MsgBoxEnd_Close) {
        qWarning() << "[APP]MeetingController::onEndDlgMsg unknown end type, ignored";
        return;
    }
    const CGlobal& settings = CGlobal::Instance();
    // Read before the switch because AbandonJoin clears the mark; the log lines show the value the
    // answer met.
    const char* invite = ControllerUi::flag(settings.m_bIsInvite);
    const int joinUserType = settings.m_iJoinUserType;

    switch (iMsgTag) {
    // The three answers differ here: accept goes to the log-in, cancel joins anyway without
    // switching, and close gives the join up.
    case MsgDlgBox_SwitchNetAccount:
        if (iEndType == MsgBoxEnd_Accept) {
            qInfo() << "[APP]MeetingController::onEndDlgMsg MsgBoxEnd_Accept == iEndType";
            SwitchAccount(APP_MSG_LOGIN_PRI_ACCOUNT);
        } else if (iEndType == MsgBoxEnd_Cancel) {
            qInfo() << "[APP]MsgDlgBox_SwitchNetAccount MsgBoxEnd_Cancel joinMeeting, bInvate:" << invite
                    << ",joinUserType:" << joinUserType;
            MyJoinMeeting();
        } else {
            AbandonJoin();
        }
        break;
    // Here accept is the answer that joins; cancel and close both abandon.
    case MsgDlgBox_ExternalMeetingNotice:
        if (iEndType == MsgBoxEnd_Accept) {
            qInfo() << "[APP]MsgDlgBox_SwitchNetAccount accept joinMeeting, bInvate:" << invite
                    << ",joinUserType:" << joinUserType;
            MyJoinMeeting();
        } else {
            AbandonJoin();
        }
        break;
    // No answer joins directly: accept leads to the log-in, while cancel and close share
    // AbandonJoin and differ only in the log line.
    case MsgDlgBox_JoinNorvaneMeeting:
        if (iEndType == MsgBoxEnd_Accept) {
            qInfo() << "[APP]MeetingController::onEndDlgMsg MsgDlgBox_JoinNorvaneMeeting MsgBoxEnd_Accept == iEndType";
            SwitchAccount(APP_MSG_LOGIN_PRI_ACCOUNT);
        } else {
            if (iEndType == MsgBoxEnd_Cancel)
                qInfo() << "[APP]MsgDlgBox_JoinNorvaneMeeting MsgBoxEnd_Cance, bInvate:" << invite
                        << ",joinUserType:" << joinUserType;
            AbandonJoin();
        }
        break;
    case MsgDlgBox_JoinInternalMeeting:
        if (iEndType == MsgBoxEnd_Accept) {
            qInfo() << "[APP]MeetingController::onEndDlgMsg MsgDlgBox_JoinInternalMeeting MsgBoxEnd_Accept == iEndType";
        } else {
            if (iEndType == MsgBoxEnd_Cancel)
                qInfo() << "[APP]MsgDlgBox_JoinInternalMeeting MsgBoxEnd_Cance, bInvate:" << invite
                        << ",joinUserType:" << joinUserType;
            AbandonJoin();
        }
        break;
    case MsgDlgBox_JoinInternalMeetingToLogin:
        if (iEndType == MsgBoxEnd_Accept) {
            qInfo() << "[APP]MeetingController::onEndDlgMsg MsgDlgBox_JoinInternalMeetingToLogin MsgBoxEnd_Accept == "
                       "iEndType";
            // This notice leads to the internal account's log-in, unlike the SwitchAccount calls
            // above.
            SwitchAccount(APP_MSG_LOGIN_INTER_ACCOUNT);
        } else {
            if (iEndType == MsgBoxEnd_Cancel)
                qInfo() << "[APP]MsgDlgBox_JoinInternalMeetingToLogin MsgBoxEnd_Cance, bInvate:" << invite
                        << ",joinUserType:" << joinUserType;
            AbandonJoin();
        }
        break;
    // Same three answers as MsgDlgBox_SwitchNetAccount, but the join goes on by share code and
    // accept opens a different log-in.
    case MsgDlgBox_SwitchNetAccountShareCode:
        if (iEndType == MsgBoxEnd_Accept) {
            qInfo() << "[APP]MeetingController::onEndDlgMsg MsgBoxEnd_Accept == iEndType";
            SwitchAccount(APP_MSG_LOGIN_SECOND_KIND_ACCOUNT);
        } else if (iEndType == MsgBoxEnd_Cancel) {
            MyJoinByShareCode();
        } else {
            AbandonJoin();
        }
        break;
    case MsgDlgBox_ExternalMeetingNoticeShareCode:
        // Share-code twin of MsgDlgBox_ExternalMeetingNotice: accept joins, anything else
        // abandons.
        if (iEndType == MsgBoxEnd_Accept)
            MyJoinByShareCode();
        else
            AbandonJoin();
        break;
    default:
        break;
    }
}
