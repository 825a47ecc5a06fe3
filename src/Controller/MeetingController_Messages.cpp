// The controller's reactions to single library messages.
#include "MeetingController.h"

#include "Common/JsonText.h"
#include "Common/OutsideText.h"
#include "Common/Toast.h"
#include "Controller/AllChatText.h"
#include "Controller/MeetingControllerUi.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "Dialog/QDlgMessageBox.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "QGlobalData.h"
#include "QGlobalDataSignals.h"
#include "QGlobalFunc.h"
#include "ZelMeetingApi.h"
#include "ZelChatComm/ProcessHelper.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QTimer>

#include <json/json.h>

#include <vector>

#include <cstring>
#include <memory>
#include <thread>

namespace {

// Empty as long as there is no local video control.
QString localNickName()
{
    CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    return local ? local->GetNickName() : QString();
}

// Prefers the identifier of the local video control and falls back to the account's when the
// control is absent or has none.
std::string localMeetingUserId()
{
    CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    const std::string id = local ? local->GetUserID() : std::string();
    return id.empty() ? CZelAccountHelper::GetInstance()->GetMeetingUserId() : id;
}

} // namespace

void MeetingController::OnJoinedMeetingMsg(uintptr_t wParam)
{
    qInfo() << "WM_JOINED_MEETING wParam:" << Qt::hex << wParam;
    if (!wParam)
        return;
    // The name of a scheduled meeting is not remembered, since StartScheduleMeeting does not put
    // one into the record.
    if (!m_stJoinParam.bScheduleMeeting)
        QGlobalFunc::SaveJoinMeetingName(m_stJoinParam.qstrJoinName);
    // Checked before OnJoinedMeeting, so the customer details are set only for a join that comes
    // while no room window exists.
    if (!m_pMeetingRoomDialog)
        CZelSignalHelper::GetInstance()->SetShareCustomerInfo();
    OnJoinedMeeting(wParam);
}

void MeetingController::OnJoinedMeetingBroadcastMsg(uintptr_t wParam)
{
    const auto* record = reinterpret_cast<const stMsgContent*>(wParam);
    if (!record) {
        qWarning() << "[APP]WM_JOINED_MEETING_BROADCAST without a record, ignored";
        return;
    }
    // The retries outlive the message: they keep copies.
    FullCustomerInfo attendee = record->full_customer;
    // Names come from other attendees, so their length is limited before use; the change is made
    // to the copy, not to the library's record.
    OutsideText::capNames(attendee);
    DelayToJoinMeeting(attendee, 0, record->meeting_id);
}

void MeetingController::OnRtcExitRoomMsg() { emit QGlobalDataSignals::Instance().sigCanJoinMeeting(); }

void MeetingController::OnSpeechRecognitionClose()
{
    // The closing is passed on only while the local subtitle is off.
    if (m_pMeetingRoomDialog && !CGlobalSubtitleData::bOpenLocalSubtitle)
        m_pMeetingRoomDialog->OnCloseSpeechRecognition();
}

void MeetingController::OnSpeechRecognitionOpen()
{
    // The window is looked up again after the two seconds because the meeting may have been left
    // by then. With the controller as context, the call is dropped if the controller is destroyed
    // first.
    QTimer::singleShot(2000, Qt::CoarseTimer, this, [this] {
        if (m_pMeetingRoomDialog)
            m_pMeetingRoomDialog->OnOpenSpeechRecognition();
    });
}

void MeetingController::OnAssistantConnectFailed() { qInfo() << "质量IM群组连接失败 IM_CONNECT_FAIL "; }

void MeetingController::OnOnlyInternalMemberAllowed()
{
    qInfo() << "WM_ONLY_INTERNAL_MEMBER_ALLOWED";
    const QString company = QString::fromStdString(CZelSignalHelper::GetInstance()->GetMeetingCompanyName());
    const QString text = QStringLiteral("您正在加入%1内部会议，只有%2成员才可入会").arg(company, company);
    // A process with its own start type hands the text to its partner process and shows no box;
    // the prefix before the @ tells the receiver what kind of message it is.
    if (CGlobal::m_startType != 0) {
        CProcessHelper::Instance()->SendShareData(QStringLiteral("DisplayKvoMsg@") + text);
        return;
    }
    ConnectEndDlgMessageOnce();
    QDlgMessageBox* box = ControllerUi::sharedBox();
    // The kind of room is tested before the log-on state: a private room offers its own log-in
    // even to a user who is logged on. For other rooms only a user who is not logged on gets a
    // log-in button.
    if (CGlobal::Instance().IsPrivateRoom(m_stJoinParam.qstrRoomNo))
        box->setMessage(text, MsgDlgBox_JoinNorvaneMeeting, QStringLiteral("登录Norvane账号"), QStringLiteral("知道了"),
                        QString());
    else if (CZelAccountHelper::GetInstance()->IsUserLogon())
        box->setMessage(text, MsgDlgBox_JoinInternalMeeting, QStringLiteral("知道了"), QString(),
                        QStringLiteral("提示"));
    else
        box->setMessage(text, MsgDlgBox_JoinInternalMeetingToLogin, QStringLiteral("登录内部账号"),
                        QStringLiteral("知道了"), QString());
}

void MeetingController::OnOrganizationChanged()
{
    QDlgMessageBox* box = ControllerUi::sharedBox();
    box->setUIStyle(true);
    box->setMessage(QStringLiteral("组织信息已更改，请重新发起会议"), 0, QStringLiteral("确定"), QString(), QString());
}

void MeetingController::OnKickoutOrOver(uintptr_t wParam)
{
    // One notice per room; a new room allows the next one.
    if (!m_bShowExitNotice)
        return;
    // The mark is used up before the reason is examined, so a reason without a text also counts as
    // the one notice.
    m_bShowExitNotice = false;

    const qint64 reason = qint64(wParam);
    QString text;
    if (reason == 100044)
        text = QStringLiteral("主持人将您请出会议");
    else if (reason == 100006)
        text = QStringLiteral("主持人结束会议");
    // A chat meeting shows its notices through the meeting manager process, other meetings in the
    // shared box. Reason 501 is reported for chat meetings only, and other reasons stay silent.
    const bool chatMeeting = CGlobal::Instance().IsZelChatMeeting();
    if (!text.isEmpty()) {
        if (chatMeeting)
            CProcessHelper::MsgBox2MeetingManager(text);
        else
            ControllerUi::sharedBox()->setMessage(text, 0, QStringLiteral("确定"), QString(), QString());
    } else if (reason == 501 && chatMeeting) {
        CProcessHelper::MsgBox2MeetingManager(QStringLiteral("网络异常，请检查网络"));
    }
}

void MeetingController::OnNoRightToSetAll()
{
    qInfo() << "[APP]WM_SIGNAL_NORIGHT_TO_SETALL == msg";
    // The text from the system configuration has priority; the built-in sentence covers an empty
    // one.
    QString text = CGlobal::Instance().GetSignalSysCfgSelectRoomRangeTips(true);
    if (text.isEmpty())
        text = QStringLiteral("您只能发起组织内成员可加入的会议，如需调整请联系公司会议管理员");
    if (QGlobalFunc::m_bIsNewSkin) {
        CProcessHelper::MsgBox2MeetingManager(text);
        return;
    }
    QDlgMessageBox* box = ControllerUi::sharedBox();
    box->m_pParentWgt = ControllerUi::mainWindow();
    box->setMessage2(text, 0, QStringLiteral("好的"), true);
}

// Null pointers are turned into empty strings first. The number is required, while an empty topic
// is passed on as it is.
void MeetingController::OnOwnerMeetingExistMsg(uintptr_t wParam, uintptr_t lParam)
{
    const auto* number = reinterpret_cast<const char*>(wParam);
    const auto* topic = reinterpret_cast<const char*>(lParam);
    const QString qstrNumber = number ? QString::fromUtf8(number) : QString();
    const QString qstrTopic = topic ? QString::fromUtf8(topic) : QString();
    if (qstrNumber.isEmpty()) {
        qWarning() << "[APP]WM_OWNER_MEETING_EXIST without a meeting number, ignored";
        return;
    }
    OnMeetingAlreadyExist(qstrNumber, qstrTopic);
}

void MeetingController::OnMeetingFull(uintptr_t wParam, uintptr_t lParam)
{
    // Without a room window, the message is handled like one about insufficient rights, with both
    // parameters passed on.
    if (!m_pMeetingRoomDialog) {
        OnSignalRightInsufficient(wParam, lParam);
        return;
    }
    ControllerUi::toast(QStringLiteral("加入会议失败,当前会议已达到最大会议容量"));
    SDKSignal* sdkSignal = SDKSignal::Get();
    // Emitted from a thread of its own, so receivers with automatic connections in the interface
    // thread get it through their event queue, after this handler has returned. The thread
    // captures the signal object and not the controller.
    std::thread([sdkSignal] { emit sdkSignal->sigMeetingNotStartOrEnd(false); }).detach();
}

void MeetingController::OnAddMeetingHistory()
{
    // After a join the number the library joined: a share code's join asks
    // for no number. Before one, the number asked for.
    const std::string number =
        m_pMeetingRoomDialog ? CGlobal::Instance().m_strCurRoomID : m_stJoinParam.qstrRoomNo.toStdString();
    if (number.empty())
        return;
    DataManager::GetInstance()->InsertMeetingHistoryRecord(number, CZelAccountHelper::GetInstance()->GetCustomerId());
}

void MeetingController::OnRecordSaved()
{
    QGlobalData& hub = QGlobalData::Instance();
    hub.ShowRecordTipDlg(hub.GetRecordSavePath(), nullptr);
}

void MeetingController::OnAssistantConnected()
{
    qInfo() << "IM_CONNECT_SUCCESS";
    CZelAssistantHelper* assistant = CZelAssistantHelper::GetInstance();
    // A group is joined only if its identifier is known and it has not been joined yet, so a
    // repeated connection does not join it twice.
    if (!assistant->m_strSummaryGroupId.empty() && !assistant->m_bSummaryJoined)
        QGlobalFunc::AssistJoinGroup(assistant->m_strSummaryGroupId, IM_GROUP_SUMMARY);
    if (!CGlobalSubtitleData::bAISummaryFlowEnd)
        StartAISummaryWait();
    if (!CGlobalSubtitleData::bOpenV2Subtitle)
        return;
    const bool dual = CGlobalSubtitleData::bOpenDulLanguage;
    // Source language 0 takes the first subtitle group and 1 the second; dual mode takes both.
    // Example: language 0 without dual mode joins the ZH group alone.
    if (!assistant->m_strZhGroupId.empty() && !assistant->m_bZhJoined &&
        (CGlobalSubtitleData::iSrcLanguageType == 0 || dual))
        QGlobalFunc::AssistJoinGroup(assistant->m_strZhGroupId, IM_GROUP_ZH);
    if (!assistant->m_strEnGroupId.empty() && !assistant->m_bEnJoined &&
        (CGlobalSubtitleData::iSrcLanguageType == 1 || dual))
        QGlobalFunc::AssistJoinGroup(assistant->m_strEnGroupId, IM_GROUP_EN);
}

void MeetingController::OnTokenInvalid()
{
    // A process with a positive start type does not refresh the token itself: it asks its partner
    // process for a new one.
    if (CGlobal::m_startType <= 0) {
        CZelAccountHelper::GetInstance()->FreshToken();
        return;
    }
    ControllerUi::toast(QStringLiteral("账号异常，请稍后重试"));
    qInfo() << "WM_SIGNAL_TOKEN_INVALID";
    CProcessHelper::Instance()->SendShareData(QStringLiteral("fresh_token"));
    // Without a room window the process closes after three seconds; a running meeting is kept
    // open.
    if (!m_pMeetingRoomDialog)
        QGlobalData::Instance().Delay2ExitApp(3000);
}

// Shows a message to all participants in the room window. Text that cannot be parsed is dropped,
// and so is a message that arrives before the window has finished setting itself up.
void MeetingController::OnDiscussAllChat(uintptr_t wParam)
{
    auto* record = reinterpret_cast<stMsgContent*>(wParam);
    if (!record) {
        qWarning() << "[APP]WM_DISCUSS_ALL_CHAT without a record, ignored";
        return;
    }
    const std::string content = record->content;
    // The sender is known by the record's connection, not by a name anyone may share.
    const bool hasSender = record->customer.customer_id != 0 || !record->customer.device_id.empty();
    const std::string senderId =
        hasSender ? CZelAccountHelper::GetInstance()->GetMeetingUserId(record->customer) : std::string();

    const std::optional<AllChatText> text = parseAllChatText(content);
    if (!text) {
        qWarning() << "[APP]WM_DISCUSS_ALL_CHAT json parser failed";
        return;
    }
    QString sender = text->sender;
    if (!m_pMeetingRoomDialog || !m_pMeetingRoomDialog->isInitComplete())
        return;
    const QString message = decryptAllChatMessage(text->message);
    bool self = false;
    // The sender is shown as "me" only to the host. The test for an empty identifier matters
    // because two unknown identifiers would otherwise compare as equal.
    if (m_pMeetingRoomDialog->GetRightAuth() == QLatin1String("HOST") && !senderId.empty() &&
        senderId == localMeetingUserId()) {
        sender = QStringLiteral("我");
        self = true;
    }
    // The record lives on this stack and travels as a number, so the address is good only until
    // UpdateChatMessage returns.
    MeetingChatRecord chat{message, sender, QStringLiteral("全体讨论组"), 2};
    m_pMeetingRoomDialog->UpdateChatMessage(reinterpret_cast<uintptr_t>(&chat), true, self);
}

void MeetingController::OnAssistantRoom(uintptr_t wParam)
{
    auto* record = reinterpret_cast<stMsgContent*>(wParam);
    if (!record) {
        qWarning() << "[APP]WM_ASSIST_ROOM without a record, ignored";
        return;
    }
    const std::string content = record->content;

    Json::Value root;
    if (!JsonText::parseObject(JsonText::Kind::Signal, content, root)) {
        qWarning() << "json parser failed";
        return;
    }
    // A missing room_id reads as null, fails the string test and ends the call without touching
    // the assistant.
    const Json::Value& roomId = root["room_id"];
    if (!roomId.isString())
        return;
    CZelAssistantHelper* assistant = CZelAssistantHelper::GetInstance();
    // Nickname and room are set before the audio test, so that the connection starts with both in
    // place.
    assistant->SetNickName(localNickName().toStdString());
    assistant->SetRoomId(roomId.asString());
    if (IsNeedConnectAudio())
        assistant->TestConnectAudio();
}

void MeetingController::OnAssistantRoomDropped()
{
    CZelAssistantHelper* assistant = CZelAssistantHelper::GetInstance();
    // The room is forgotten before the audio connection is cut.
    assistant->SetRoomId(std::string());
    assistant->DisconnectAudio();
}

void MeetingController::OnMeetingAutoEnd(uintptr_t wParam)
{
    auto* record = reinterpret_cast<stMsgContent*>(wParam);
    if (!record) {
        qWarning() << "[APP]WM_MEETING_AUTO_END without a record, ignored";
        return;
    }
    bool ok = false;
    // The whole text has to be a number once outer spaces are removed: " 90 " is accepted, "90s"
    // is not. Zero passes, negative values are ignored.
    const qlonglong seconds = QString::fromStdString(record->content).trimmed().toLongLong(&ok);
    if (!ok || seconds < 0) {
        qWarning() << "[APP]WM_MEETING_AUTO_END without a number of seconds, ignored";
        return;
    }
    // Whole minutes are rounded down: 150 seconds reads as 2 minutes and 61 as 1, while exactly 60
    // is still shown in seconds.
    const QString text = seconds > 60 ? QStringLiteral("会议将于%1分钟后自动结束").arg(seconds / 60)
                                      : QStringLiteral("会议将于%1秒后自动结束").arg(seconds);
    // The tip does not block, so messages from the library are still handled while it is open.
    DlgLumoMsgBox::ShowDlgNonblockTip(QStringLiteral("提示"), text, nullptr, true, QStringLiteral("我知道了"),
                                      QString());
}
