// Meeting-level messages handed on to the meeting-room window, the password
// request, the full meeting and the meeting clock. The records are borrowed:
// what is handed on later is copied first.
#include "MeetingController.h"

#include "Common/LogMask.h"
#include "Common/ModalRunner.h"
#include "Controller/RoomSignalJson.h"
#include "Dialog/MainUIMessageBox.h"
#include "MainUI/GrayProvider.h"
#include "MainUI/MainUIMeetingJoinPasswordDlg.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"
#include "ZelChatComm/ProcessHelper.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// A zero wParam becomes a null pointer, which callers must test before reading.
const stMsgContent* recordOf(uintptr_t wParam) { return reinterpret_cast<const stMsgContent*>(wParam); }

// The text payload of breakout messages.
std::string payloadOf(const stMsgContent& record) { return record.content.empty() ? record.json : record.content; }

// Calls apply on the room at once when it is ready; otherwise once more after
// delayMs on whatever room exists then. apply keeps what it reads.
void forwardToRoom(MeetingController* self, int delayMs, std::function<void(MeetingRoomDialog*)> apply)
{
    MeetingRoomDialog* room = self->GetMeetingRoomDialogPtr();
    if (room && room->isInitComplete()) {
        apply(room);
        return;
    }
    // The room itself is not captured: it may close during the delay and the pointer would dangle,
    // so it is looked up again. With self as the timer's context, the call is also dropped if the
    // controller is gone. This second try does not ask isInitComplete.
    QTimer::singleShot(delayMs, self, [self, apply = std::move(apply)] {
        if (MeetingRoomDialog* later = self->GetMeetingRoomDialogPtr())
            apply(later);
        else
            qInfo() << "[APP]MeetingController no meeting room, message dropped";
    });
}

} // namespace

// Asks for the meeting password and either repeats the enter request with it or withdraws from the
// meeting.
void MeetingController::OnSignalNeedpwd(uintptr_t wParam, uintptr_t)
{
    qInfo() << "MeetingController OnSignalNeedpwd";
    CGlobal& settings = CGlobal::Instance();
    GrayProvider* gray = settings.GetGrayProvider();
    if (gray)
        gray->showGray();
    auto* dlg = new MainUIMeetingJoinPasswordDlg(nullptr);
    // Blocks here until the dialog closes, with the gray layer up; the layer is taken down before
    // either outcome is handled.
    const int result = ModalRunner::exec(dlg);
    if (gray)
        gray->hideGray();

    // Only 1 counts as a password given; every other result takes the leaving branch.
    if (result == 1) {
        const QString pwd = dlg->GetPwd();
        settings.m_qstrMeetingPwd = pwd;
        m_stJoinParam.qstrPwd = pwd;
        qInfo() << "[APP]CEnterMeetingDlg::OnSignalNeedpwd1:qstrRoomNo:" << m_stJoinParam.qstrRoomNo
                << ",qstrJoinName: " << m_stJoinParam.qstrJoinName << ",qstrPwd:" << LogMask::secret(pwd);
        // Brings the two copies of the room number into step. A number in the join parameters wins
        // and overwrites the setting; an empty one is filled from the setting, so the request
        // below uses the same number as the setting.
        if (!m_stJoinParam.qstrRoomNo.isEmpty())
            settings.m_strCurRoomID = m_stJoinParam.qstrRoomNo.toStdString();
        else
            m_stJoinParam.qstrRoomNo = QString::fromStdString(settings.m_strCurRoomID);
        qInfo() << "[APP]CEnterMeetingDlg::OnSignalNeedpwd2:qstrRoomNo:" << m_stJoinParam.qstrRoomNo
                << ",qstrJoinName: " << m_stJoinParam.qstrJoinName << ",qstrPwd:" << LogMask::secret(pwd);

        CZelAccountHelper* account = CZelAccountHelper::GetInstance();
        int64_t customerId = 0;
        // The customer id goes along only for a room that is not private and a session cloud type
        // of 2; otherwise the request carries 0.
        if (!settings.IsPrivateRoom(m_stJoinParam.qstrRoomNo) && account->GetSessionCloudType(1) == 2)
            customerId = account->GetLoginUserIntCustomerID();
        CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
        signal->EnterMeetingReg(m_stJoinParam.qstrRoomNo.toStdString(), m_stJoinParam.qstrJoinName.toStdString(),
                                pwd.toStdString(), customerId, 0);
        signal->SetMeetingPwd(pwd.toStdString());
    } else {
        CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
        // The leave request goes out first. A logged-on user then gets the public parameter set
        // again, before the system configuration is fetched.
        signal->LeaveMeetingReq();
        if (CZelAccountHelper::GetInstance()->IsUserLogon()) {
            signal->SetPublicParam(2);
            signal->GetSysConfig2(true, false);
        }
        // The invitation ends with the refused password, as in AbandonJoin, so that a later join
        // is not taken for an invited one.
        settings.m_bIsInvite = false;
    }
    // Deleted last because GetPwd above still reads from the closed dialog.
    delete dlg;
}

void MeetingController::OnSignalRightInsufficient(uintptr_t wParam, uintptr_t)
{
    qInfo() << "MeetingController OnSignalRightInsufficient";
    const int type = EnterMeetingManager::GetInstance()->GetEnterMeetingType();
    // Types 0 and 1 get the text about sharing capacity, all others the one about meeting
    // capacity.
    const bool shareText = type == 0 || type == 1;
    const QString text = shareText ? QStringLiteral("加入会议失败，已达到最大共享会议容量")
                                   : QStringLiteral("加入会议失败，当前会议已达到最大会议容量");
    CGlobal& settings = CGlobal::Instance();
    // In this mode the notice goes to the other process as one string, "DisplayKvoMsg@" followed
    // by the text, and no box or gray layer is shown here.
    if (settings.IsZelChatMeeting()) {
        CProcessHelper::Instance()->SendShareData(QStringLiteral("DisplayKvoMsg") + QStringLiteral("@") + text);
        return;
    }
    GrayProvider* gray = settings.GetGrayProvider();
    if (gray)
        gray->showGray();
    // The join's own parent comes first. Without one, the meeting text uses the gray layer if that
    // is a widget, while the sharing text stays without a parent.
    QWidget* parent = m_stJoinParam.pWidgetParent;
    if (!parent && !shareText)
        parent = dynamic_cast<QWidget*>(gray);
    auto* box = new MainUIMessageBox(text, parent);
    box->showCancel(false);
    // Returns only when the box is closed, so it can be deleted at once and the gray layer hidden
    // after it.
    ModalRunner::exec(box);
    delete box;
    if (gray)
        gray->hideGray();
}

void MeetingController::OnSyncMeetingTime(uintptr_t wParam, uintptr_t)
{
    const stMsgContent* record = recordOf(wParam);
    if (!record) {
        qWarning() << "[APP]OnSyncMeetingTime without a record, ignored";
        return;
    }
    int64_t elapsed = 0;
    // If the content cannot be read, the handler returns before the hub is touched and the last
    // good time stays in force.
    const bool parsed = RoomSignalJson::readMeetingElapsed(record->content, elapsed);
    if (!parsed) {
        qWarning() << "[APP]OnSyncMeetingTime parse json error";
        return;
    }
    QGlobalData& hub = QGlobalData::Instance();
    // The two values belong together: the elapsed time and the local tick at which it was
    // received. Changing one without the other would shift a clock worked out from both.
    hub.m_i64MeetingElapsed = elapsed;
    hub.m_i64SyncTick = CGlobal::Instance().GetTickCount();
}

void MeetingController::OnModifyOtherNickname(uintptr_t wParam, uintptr_t)
{
    qInfo() << "MeetingController OnModifyOtherNickname";
    const stMsgContent* record = recordOf(wParam);
    if (!record) {
        qWarning() << "[APP]OnModifyOtherNickname without a record, ignored";
        return;
    }
    // Copied out of the borrowed record because the lambda below may run two seconds later, when
    // the record may be gone.
    const CCustomerInfo first = record->customer;
    const CCustomerInfo second = record->target;
    const std::string name = record->nick_name;
    const bool flag = record->flag;
    MeetingRoomDialog* room = m_pMeetingRoomDialog;
    // Taken before forwardToRoom, so it tells whether the new name is applied now. A rename that
    // has to wait does not reconnect the audio.
    const bool ready = room && room->isInitComplete();
    forwardToRoom(this, 2000, [=](MeetingRoomDialog* r) { r->OnModifyOtherNickName(first, second, name, flag); });
    if (ready)
        QGlobalFunc::ReconnectAudioNmai();
}

void MeetingController::OnModifyMeetingTheme(uintptr_t wParam, uintptr_t lParam)
{
    qInfo() << "MeetingController OnModifyMeetingTheme";
    const stMsgContent* record = recordOf(wParam);
    if (!record)
        return;
    // The room may get it later than the message lives: a copy of the record.
    auto copy = std::make_shared<stMsgContent>(*record);
    // The lambda's shared pointer keeps the copied record alive until the call is over. The room
    // receives its address as a number and may use it only during that call. lParam is passed on
    // unchanged.
    forwardToRoom(this, 1000, [copy, lParam](MeetingRoomDialog* r) {
        r->OnModifyMeetingTheme(reinterpret_cast<uintptr_t>(copy.get()), lParam);
    });
}

void MeetingController::OnSetHost(uintptr_t wParam, uintptr_t lParam)
{
    qInfo() << "MeetingController OnSetHost";
    const stMsgContent* record = recordOf(wParam);
    if (!record) {
        qWarning() << "[APP]OnSetHost without a record, ignored";
        return;
    }
    const CCustomerInfo first = record->customer;
    const CCustomerInfo second = record->target;
    // Only zero or nonzero matters in lParam; the lambda keeps the resulting bool beside its
    // copies of both customers.
    const bool set = lParam != 0;
    forwardToRoom(this, 1000, [=](MeetingRoomDialog* r) { r->OnSetHost(first, second, set); });
}

namespace {

// The breakout messages: the room gets the text payload.
void forwardPayload(MeetingController* self, const char* handler, uintptr_t wParam, int delayMs,
                    void (MeetingRoomDialog::*method)(const std::string&))
{
    const stMsgContent* record = recordOf(wParam);
    if (!record) {
        qWarning() << "[APP]MeetingController" << handler << "without a record, ignored";
        return;
    }
    // Takes content when it holds text, else json: an empty content with json {"a":1} forwards
    // {"a":1}. The string is a copy, so it outlives the record if the room is not ready.
    const std::string payload = payloadOf(*record);
    // The member pointer lets one function serve all the breakout handlers; a new one needs a room
    // method that takes the payload as a string.
    forwardToRoom(self, delayMs, [method, payload](MeetingRoomDialog* r) { (r->*method)(payload); });
}

} // namespace

void MeetingController::OnSetCustomerGroupRiht(uintptr_t wParam, uintptr_t)
{
    // Waits 300 ms for a room that is not ready, where the other breakout messages wait 1000.
    forwardPayload(this, "OnSetCustomerGroupRiht", wParam, 300, &MeetingRoomDialog::OnSetCustomerGroupRiht);
}

void MeetingController::OnSyncDiscussGroupSetting(uintptr_t wParam, uintptr_t)
{
    forwardPayload(this, "OnSyncDiscussGroupSetting", wParam, 1000, &MeetingRoomDialog::OnSyncDiscussGroupSetting);
}

void MeetingController::OnSyncDiscussGroupMember(uintptr_t wParam, uintptr_t)
{
    forwardPayload(this, "OnSyncDiscussGroupMember", wParam, 1000, &MeetingRoomDialog::OnSyncDiscussGroupMember);
}

void MeetingController::OnSyncAskHelpList(uintptr_t wParam, uintptr_t)
{
    forwardPayload(this, "OnSyncAskHelpList", wParam, 1000, &MeetingRoomDialog::OnSyncAskHelpList);
}

void MeetingController::OnStartDiscuss(uintptr_t wParam, uintptr_t)
{
    // A start that arrives while the room is still being built is applied a second later; if no
    // room exists by then, it is dropped with a log line.
    forwardPayload(this, "OnStartDiscuss", wParam, 1000, &MeetingRoomDialog::OnStartDiscuss);
}
