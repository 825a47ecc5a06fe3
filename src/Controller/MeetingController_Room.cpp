// The meeting-room window: created on the join, re-synchronised on a
// signalling reconnection, closed once the room has left the meeting.
#include "MeetingController.h"

#include "Common/LogMask.h"
#include "Common/Toast.h"
#include "Controller/MeetingControllerUi.h"
#include "Dialog/QDlgMessageBox.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "MeetingRoom/Share/MeetingRoomShareManager.h"
#include "MeetingRoom/Room/RoomJoinRecord.h"
#include "QGlobalData.h"
#include "ZelChatComm/ProcessHelper.h"
#include "ZelMeetingDLL.h"

#include <QApplication>
#include <QCursor>
#include <QDebug>
#include <QPointer>
#include <QTimer>

namespace {

constexpr int kJoinMaxAttempt = 5;
const std::string kBundleId = "com.norvane.qzelmeeting";

} // namespace

void MeetingController::OnJoinedMeeting(uintptr_t pRecord)
{
    auto* record = reinterpret_cast<stMsgContent*>(pRecord);
    if (!record) {
        qWarning() << "[APP]OnJoinedMeeting without a record, ignored";
        return;
    }
    if (m_bOpeningRoom) {
        // The room is still being built from the first answer: it opens once.
        const bool other = RoomJoinRecord::isOtherMeeting(*record, CGlobal::Instance().m_strJoinedMeetingInfo);
        qWarning() << "[APP]OnJoinedMeeting while the room opens, ignored, other meeting:" << other;
        if (other)
            ControllerUi::sharedBox()->setMessage(QStringLiteral("已在会议中，不能加入其它会议或重复进会！"), 0,
                                                  QStringLiteral("确定"), QString(), QStringLiteral("提示"));
        return;
    }
    if (!m_pMeetingRoomDialog
        && RoomJoinRecord::isForClosedMeeting(*record, m_strClosedMeetingId, CGlobal::Instance().m_strCurMeetingID)) {
        // A late answer for the meeting whose room has just closed: the user
        // left it, nothing is to open.
        qWarning() << "[APP]OnJoinedMeeting for a meeting already left, ignored";
        ControllerUi::toast(QStringLiteral("会议已经结束"));
        return;
    }
    // The chat application's raise, exit, token and invitation messages must
    // be heard from the first meeting on, not only after a first send.
    if (CGlobal::Instance().IsZelChatMeeting())
        CProcessHelper::Instance();
    CZelAccountHelper* account = CZelAccountHelper::GetInstance();
    account->ReportUpgradeEvents(kBundleId, "17", "2");
    account->CancelDownloadUpgrade();
    emit QGlobalData::Instance().sigJoinMeetingSuccess();
    WriteMeetingid2Ini();

    if (m_pMeetingRoomDialog) {
        qInfo() << "[APP]signal reconnect trigger OnJoinedMeeting";
        m_pMeetingRoomDialog->ReJoinMeeting(record);
        return;
    }

    m_bShowExitNotice = true;
    m_bLogoutAfterMeeting = false;
    CGlobal& settings = CGlobal::Instance();
    ExtendScreenManager* screens = ExtendScreenManager::GetInstance();
    // The local user stays the last choice of the second screen.
    screens->ClearVideoSourcesButLocal();
    settings.LoadLocalGeneralVoiceActivate();
    // The host's share watermark and screenshot ban belong to one meeting:
    // the next one starts without them until its own messages say so.
    settings.m_bShareWatermark = false;
    settings.m_bForbidScreenShot = false;
    const bool dualScreen = screens->IsHasDulScreen() && settings.IsDoubleScreenMode();

    m_bOpeningRoom = true;
    auto* room = new MeetingRoomDialog(nullptr);
    qInfo() << "[APP]OnJoinedMeeting begin, m_iJoinUserType:" << settings.m_iJoinUserType;
    // A share of the last meeting must not show in this one.
    MeetingRoomShareManager::GetInstance()->ResetData();
    m_pMeetingRoomDialog = room;
    room->Init(record, dualScreen);
    screens->SetUserDualMode(dualScreen);
    emit MeetingStarted();
    m_bOpeningRoom = false;
    if (!m_pMeetingRoomDialog)
        return;   // a receiver ended the meeting at once

    QGlobalData::SetWidgetInScreenCenter(room, 0, 0);
    emit QGlobalData::Instance().sigUnSleepMac(true);

    qInfo() << "ZelchatInviteJoin  m_zelchatPersons:" << LogMask::maskText(QString::fromStdString(settings.m_strZelchatPersons));
    if (CGlobal::m_startType == 1)
        InvitePersons(settings.m_strZelchatPersons);

    QTimer::singleShot(s_iRoomInitMs, Qt::CoarseTimer, this, [this] {
        if (m_pMeetingRoomDialog)
            m_pMeetingRoomDialog->SetInitComplete(true);
    });
    room->setWindowModality(Qt::WindowModal);
    room->show();
    room->raise();
}

void MeetingController::DelayToJoinMeeting(FullCustomerInfo info, int iAttempt, std::string meetingId)
{
    if (m_pMeetingRoomDialog) {
        const std::string& current = CGlobal::Instance().m_strCurMeetingID;
        if (current.empty() || current == meetingId) {
            m_pMeetingRoomDialog->OnJoinedMeetingBroadcast(info);
            return;
        }
    }
    if (iAttempt >= kJoinMaxAttempt)
        return;
    ++m_iPendingJoinRetries;
    QTimer::singleShot(s_iJoinRetryMs, Qt::PreciseTimer, this, [this, info, iAttempt, meetingId] {
        --m_iPendingJoinRetries;
        DelayToJoinMeeting(info, iAttempt + 1, meetingId);
    });
}

void MeetingController::slotCloseMeetingRoom(int iExitCode)
{
    QGlobalData& hub = QGlobalData::Instance();
    CGlobal& settings = CGlobal::Instance();
    CZelAccountHelper* account = CZelAccountHelper::GetInstance();

    hub.m_bJoinByShareCode = false;
    if (QApplication::overrideCursor()) {
        // The room's own edge cursor: the room lifts it when it goes.
        QApplication::changeOverrideCursor(QCursor(Qt::ArrowCursor));
    } else if (m_pMeetingRoomDialog) {
        // Ours: lifted with the room, or every later window shows only the arrow.
        QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
        connect(m_pMeetingRoomDialog, &QObject::destroyed, qApp, [] { QApplication::restoreOverrideCursor(); });
    }
    if (account->IsUserLogon()) {
        CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
        signal->SetPublicParam(2);
        signal->GetSysConfig2(true, false);
    }

    QPointer<MeetingRoomDialog> room = m_pMeetingRoomDialog;
    m_strClosedMeetingId = settings.m_strJoinedMeetingInfo;
    emit sigEndMeeting(iExitCode, room ? room->m_qstrExitMsg : QString());
    // The room may still be inside its own signal: nobody may reach it any
    // more, and it goes once control is back in the event loop.
    m_pMeetingRoomDialog = nullptr;
    if (room) {
        room->hide();
        room->deleteLater();
    }

    settings.m_strJoinedMeetingInfo.clear();
    if (hub.m_bWBPageSaved) {
        hub.m_bWBPageSaved = false;
        qInfo() << "QGlobalData::Instance().m_qstrWBPagePath:" << hub.m_qstrWBPagePath;
        PlatformOperateMac::Get()->OpenLocalDir(hub.m_qstrWBPagePath);
    }
    if (CGlobal::m_startType != 0)
        hub.m_bExitAPP = true;
    emit hub.sigUnSleepMac(false);
    settings.m_bIsInvite = false;

    if (hub.m_bExitAPP) {
        qInfo() << "[APP]QGlobalData::Instance().m_bExitAPP=true";
        QGlobalData::AppHandleExit();
        return;
    }
    m_qstrShareCode.clear();
    hub.ResetGlobalData();
    // Nobody shares once the meeting is over.
    MeetingRoomShareManager::GetInstance()->ResetData();
    settings.m_iJoinUserType = 0;
    settings.m_bThirdLaunch = false;
    hub.CleanAllUserVideoMap();
    settings.LoadLocalGeneralVoiceActivate();
    settings.LoadLocalDoubleScreenMode();
    emit settings.sigUpdateSysAudioConfig();

    // The token could not be refreshed during the meeting: the account is
    // signed out now that the meeting is over.
    if (m_bLogoutAfterMeeting) {
        qInfo() << "End Meeting Logout";
        m_bLogoutAfterMeeting = false;
        Toast::showTipNew(nullptr, QStringLiteral("账号信息已过期，请重新登录"), Toast::POS_BOTTOM, 0, 0,
                          QString::fromLatin1(ControllerUi::kTipIcon), ControllerUi::kTipMs);
        settings.saveLoginDatas(std::string());
        account->ProcessLogin(10);
    }
}
