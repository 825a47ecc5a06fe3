// Invitations, partner-platform launches and raise requests of later instances.
#include "NorvaneAppManager.h"

#include "Common/LogMask.h"
#include "Controller/MeetingController.h"
#include "Dialog/QDlgMessageBox.h"
#include "Login/AppDlgBase.h"
#include "MainUI/MainUiDlg.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "QGlobalFunc.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QTimer>

namespace {
constexpr int kInviteRetryMs = 1000;
} // namespace

void NorvaneAppManager::ShowInMeetingNotice()
{
    QDlgMessageBox* box = QDlgMessageBox::GetInstance(nullptr, true);
    box->setMessage(QStringLiteral("已在会议中，不能加入其它会议或重复进会！"), 0, QStringLiteral("确定"), QString(),
                    QStringLiteral("提示"));
}

// The meeting to join is taken from the static invitation fields, which must be filled before the
// call; the arguments are only logged.
void NorvaneAppManager::OnInvite(QString meetingId, QString pwd)
{
    qInfo("[APP]OnInvite");
    qInfo() << "[APP]OnInvite, qstrMeetingID:" << meetingId << ",qstrMeetingPwd:" << LogMask::secret(pwd);
    if (m_bInMeeting) {
        ShowInMeetingNotice();
        qInfo("[APP]m_bInMeeting==true");
        return;
    }
    // An invitation of blanks alone counts as having no number.
    if (s_qstrInviteMeetingID.trimmed().isEmpty()) {
        qWarning("[APP]OnInvite without meeting number, dropped");
        return;
    }
    if (m_pAppDlgBase && m_pAppDlgBase->isVisible())
        m_pCurWidget = m_pAppDlgBase;
    else
        m_pCurWidget = m_pMainUiDlg;
    // Null while the main window has not been built yet; the invitation still goes ahead.
    if (m_pCurWidget) {
        m_pCurWidget->raise();
        m_pCurWidget->showNormal();
    }
    // Set before the next call, which may enter the meeting at once.
    CGlobal::Instance().m_bIsInvite = true;
    slotTimerInviteJoinMeeting();
}

// Runs directly for a new invitation and again from the timer. It joins once someone is logged in
// and the upgrade question is settled, and otherwise re-arms itself. If both hold 2.5 seconds
// after the invitation, the third retry joins, at about 3 seconds.
void NorvaneAppManager::slotTimerInviteJoinMeeting()
{
    qInfo() << "[APP]NorvaneAppManager::OnInvite, qstrMeetingID:" << s_qstrInviteMeetingID
            << ",qstrMeetingPwd:" << LogMask::secret(s_qstrInviteMeetingPwd)
            << ",s_bHandleUpgrade:" << (s_bHandleUpgrade ? "true" : "false");
    // A log-in without an account is enough, since a guest may join too.
    const bool someoneLoggedIn =
        CZelSignalHelper::GetInstance()->IsUserValid() || CZelAccountHelper::GetInstance()->IsLoginWithoutUser();
    if (someoneLoggedIn && s_bHandleUpgrade) {
        QString name = QGlobalFunc::GetJoinMeetingName();
        if (name.isEmpty())
            name = QStringLiteral("电脑用户");
        qInfo() << "qstrNickName:" << name;
        // A direct call may get here while an earlier retry is still pending; left running, it
        // would join a second time.
        if (m_pInviteTimer)
            m_pInviteTimer->stop();
        MeetingController::Instance()->EnterMeeting(s_qstrInviteMeetingID.toStdString(), name.toStdString(),
                                                    s_qstrInviteMeetingPwd.toStdString());
        return;
    }
    // One poll for all invitations: a second invitation must not join twice.
    if (!m_pInviteTimer) {
        m_pInviteTimer = new QTimer(this);
        // Single shot, so each failed attempt has to start the next wait itself.
        m_pInviteTimer->setSingleShot(true);
        connect(m_pInviteTimer, &QTimer::timeout, this, &NorvaneAppManager::slotTimerInviteJoinMeeting);
    }
    // Starting a waiting timer begins its interval anew: an invitation 600 ms into a wait moves
    // the retry to 1000 ms after itself.
    m_pInviteTimer->start(kInviteRetryMs);
}

void NorvaneAppManager::slotLCStartApp()
{
    if (m_bInMeeting) {
        ShowInMeetingNotice();
        qInfo("[APP]slotLCStartApp m_bInMeeting==true");
        return;
    }
    const CGlobal& settings = CGlobal::Instance();
    CZelAccountHelper::GetInstance()->LoginWithThirdBind(settings.m_qstrThirdPlatformID.toStdString(),
                                                         settings.m_qstrThirdUserID.toStdString(),
                                                         settings.m_qstrCompanyCode.toStdString());
}

void NorvaneAppManager::OnRaiseApp()
{
    if (m_bInMeeting) {
        if (MeetingRoomDialog* room = MeetingController::Instance()->GetActiveMeetingDialog()) {
            // Minimizing first makes showNormal a real change of state even for a room that is
            // already on screen.
            room->showMinimized();
            room->showNormal();
            room->raise();
        }
        // Returns even without an active room, so the hidden log-in and main windows stay hidden
        // during a meeting.
        return;
    }
    // The casts give both branches one type, as the two window classes are otherwise unrelated to
    // the operator. The main window may still be null here.
    QWidget* window = CZelAccountHelper::GetInstance()->IsUserLogon() ? static_cast<QWidget*>(m_pMainUiDlg)
                                                                      : static_cast<QWidget*>(m_pAppDlgBase);
    if (!window)
        return;
    window->showMinimized();
    window->showNormal();
    window->activateWindow();
}
