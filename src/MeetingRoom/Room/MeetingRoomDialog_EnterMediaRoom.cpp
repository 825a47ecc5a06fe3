// The steps on the road into a meeting that must not hold up the window.
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "CGlobal.h"
#include "Common/RtcHelper.h"
#include "MeetingRoom/Video/AudioFrameManager.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussionIn.h"
#include "MeetingRoom/Video/MeetingRoomTileFiller.h"
#include "MeetingRoom/Shell/WindowTitleWidget.h"
#include "QGlobalData.h"
#include "ZelSignalHelper.h"

#include <QDebug>
#include <QTimer>


namespace {
constexpr int kMediaEntryDelayMs = 10;
} // namespace

void MeetingRoomDialog::StartAddTiles()
{
    // Paced steps on this thread rather than a worker: the records are
    // deleted here, and the module's tiles are widgets.
    if (!m_pTileFiller)
        m_pTileFiller = new MeetingRoomTileFiller(this);
    m_pTileFiller->start();
}

void MeetingRoomDialog::EnterMeeting(const QString& qstrNickName)
{
    CZelRTCHelper* rtc = RtcHelper::instance();
    CGlobal& settings = CGlobal::Instance();
    const int iNetType = settings.m_iNetType;
    const std::string strNumber = settings.m_strCurRoomID;
    std::string strUserID;
    int iAudience = 0;
    // Copied here: the worker reads nothing the window may change meanwhile.
    if (const CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr()) {
        strUserID = local->GetUserID();
        iAudience = local->GetIdentity() == 0 ? 1 : 0;
    }
    const std::string strName = qstrNickName.toStdString();
    if (CZelSignalHelper::GetInstance()->IsInGroupDiscussion()) {
        // The breakout window fills its record once the group's meeting is
        // joined; before that the title and the tick stay as they are.
        qInfo() << "[APP]MeetingRoomDialog::EnterMeeting in a breakout group";
        if (m_pGroupDiscussionIn) {
            const JoinedDiscussGroupInfo group = m_pGroupDiscussionIn->GetJoinedDiscussGroupInfo();
            if (!group.qstrRoomName.isEmpty()) {
                ui->windowTitleWidget->setMeetingNum(group.qstrGroupName);
                settings.m_iGroupMeetingSeconds = 0;
                m_pDiscussTimer->start(1000);
            }
        }
    } else {
        ui->windowTitleWidget->setMeetingNum(QString::fromStdString(strNumber));
        if (m_pDiscussTimer && m_pDiscussTimer->isActive())
            m_pDiscussTimer->stop();
    }
    qInfo() << "[APP]MeetingRoomDialog::EnterMeeting, netType:" << iNetType << ", audience:" << iAudience;
    // A moment later, on the room: a room closed meanwhile enters nothing, so
    // no report of the media room arrives for a room that is gone.
    QTimer::singleShot(kMediaEntryDelayMs, this, [this, rtc, iNetType, strNumber, strUserID, strName, iAudience] {
        if (m_leaving->isExiting() || m_bTearingDown || !isVisible()) {
            qInfo() << "[APP]MeetingRoomDialog::EnterMeeting dropped: the room is closing";
            return;
        }
        rtc->SetAudioFrameCallback(1, 16000, CAudioFrameManager::Instance());
        rtc->EnterMeeting(iNetType, strNumber, strUserID, strName, iAudience);
    });
}
