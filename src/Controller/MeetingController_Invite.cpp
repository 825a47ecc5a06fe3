// Invitations of chat contacts and scheduled meetings.
#include "MeetingController.h"

#include "Common/JsonText.h"
#include "Common/LogMask.h"
#include "Controller/MeetingControllerUi.h"
#include "QGlobalFunc.h"
#include "ZelMeetingDLL.h"

#include <QDateTime>
#include <QDebug>

#include <json/json.h>

namespace {

// The chat application's keys and the signalling server's names for them.
const char* const kKeyRenames[][2] = {
    {"name", "zel_name"},
    {"avatarUrl", "zel_avatar_url"},
    {"openId", "zel_open_id"},
};

// Renames the keys at every depth; values are never touched.
Json::Value renameKeys(const Json::Value& in)
{
    // Lists are walked as well as objects, so a roster given as an array has each contact renamed;
    // order and length stay the same.
    if (in.isArray()) {
        Json::Value out(Json::arrayValue);
        for (const Json::Value& item : in)
            out.append(renameKeys(item));
        return out;
    }
    if (!in.isObject())
        return in;
    Json::Value out(Json::objectValue);
    // Example: {"name":"A","dept":{"openId":"7"}} comes out as
    // {"zel_name":"A","dept":{"zel_open_id":"7"}}. A key that is not in the table keeps its
    // spelling, but its value is still searched for nested keys.
    for (const std::string& key : in.getMemberNames()) {
        std::string newKey = key;
        for (const auto& rename : kKeyRenames)
            if (key == rename[0])
                newKey = rename[1];
        out[newKey] = renameKeys(in[key]);
    }
    return out;
}

} // namespace

// Parses the roster, renames its keys and sends the result as one text. A bare string or number is
// valid JSON but no roster, so it is dropped with the same warning as broken text.
void MeetingController::InvitePersons(const std::string& json)
{
    Json::Value root;
    if (!JsonText::parse(JsonText::Kind::Roster, json, root) || !(root.isObject() || root.isArray())) {
        qWarning() << "ZelchatInviteJoin parse json error, nothing sent";
        return;
    }
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    writer["emitUTF8"] = true;
    const std::string text = Json::writeString(writer, renameKeys(root));
    // The mask is applied to the log copy alone; the text that is sent keeps its full values.
    qInfo() << "ZelchatInviteJoin info" << LogMask::maskText(QString::fromStdString(text));
    CZelSignalHelper::GetInstance()->ZelchatInviteJoin(text);
}

void MeetingController::StartScheduleMeeting(const QString& pwd, int appointID, const std::string& text, int scope,
                                             const QString& roomID, int isMute, QWidget* parent)
{
    qInfo() << "[APP]StartScheduleMeeting pwd:" << LogMask::secret(pwd) << ",appointID:" << appointID
            << ",roomID:" << roomID << ",isMute:" << isMute << ",pWidgetparent:" << static_cast<void*>(parent);
    if (RefuseWhileJoinResolving("MeetingController::StartScheduleMeeting"))
        return;
    QString name = QGlobalFunc::GetJoinMeetingName();
    if (name.isEmpty())
        name = QStringLiteral("电脑用户");

    m_stJoinParam.qstrPwd = pwd;
    m_stJoinParam.pWidgetParent = parent;
    // Besides describing the meeting, this mark keeps OnJoinedMeetingMsg from saving qstrJoinName,
    // which this method does not fill.
    m_stJoinParam.bScheduleMeeting = true;
    m_stJoinParam.iAppointID = appointID;
    // Only 0 means that the microphone starts on; the request below still carries isMute
    // unchanged.
    m_stJoinParam.bMicOn = isMute == 0;
    m_stJoinParam.iMeetingScope = scope;

    CGlobal& settings = CGlobal::Instance();
    settings.m_strCurRoomID = roomID.toStdString();
    EnterMeetingManager::GetInstance()->SetEnterMeetingType(0);
    EnterOtherThanByShareCode();
    const bool sent = CZelSignalHelper::GetInstance()->SponsorMeetingReg(
        name.toStdString(), pwd.toStdString(), settings.IsEnableMeetingMinutes() ? 1 : 0, scope, appointID, text, 1,
        0, 0, isMute, settings.GetMeetingRemind(0), settings.GetMeetingRemind(1), settings.GetMeetingRemind(2), 1);
    if (sent) {
        settings.SetCurrentEnableMeetingMinutes(settings.IsCurrentEnableMeetingMinutes());
        return;
    }
    qWarning() << "[APP]CZelSignalHelper::SponsorMeetingReg failed";
    ControllerUi::toast(QStringLiteral("发起会议信令请求失败"));
}

// Both times are of the same type and the end comes first, so swapped arguments would compile.
// They do not decide whether the request is sent, only which text explains a failure.
void MeetingController::EnterScheduleMeeting(const QDateTime& endTime, const QDateTime& startTime,
                                             const QString& roomID, const QString& pwd, int appointID,
                                             QWidget* parent)
{
    qInfo() << "[APP]EnterScheduleMeeting roomID:" << roomID << ",pwd:" << LogMask::secret(pwd)
            << ",pWidgetParent:" << static_cast<void*>(parent);
    if (RefuseWhileJoinResolving("MeetingController::EnterScheduleMeeting"))
        return;
    const QDateTime now = QDateTime::currentDateTime();
    // 900 seconds is a quarter of an hour: a meeting that starts within that span no longer counts
    // as not started.
    const QDateTime soon = now.addSecs(900);

    m_stJoinParam.qstrPwd = pwd;
    m_stJoinParam.qstrRoomNo = roomID;
    m_stJoinParam.pWidgetParent = parent;
    m_stJoinParam.bScheduleMeeting = true;
    m_stJoinParam.iAppointID = appointID;
    QString name = QString::fromStdString(CZelAccountHelper::GetInstance()->GetNickName());
    if (name.isEmpty())
        name = QStringLiteral("电脑用户");
    m_stJoinParam.qstrJoinName = name;

    CGlobal::Instance().m_strCurRoomID = roomID.toStdString();
    EnterMeetingManager::GetInstance()->SetEnterMeetingType(2);
    EnterOtherThanByShareCode();
    // The password goes out with the first request, whereas MyJoinMeeting sends an empty one. On
    // success no text is needed, so the times are not looked at.
    if (CZelSignalHelper::GetInstance()->EnterMeetingReg(roomID.toStdString(), name.toStdString(),
                                                         pwd.toStdString(), 0, 0))
        return;

    QString text;
    // Example at 10:00: an end of 09:59 gives the "ended" text; a start of 10:20 lies beyond 10:15
    // and gives "not started"; a start of 10:10 falls through to the general failure text.
    if (endTime < now)
        text = QStringLiteral("会议已结束");
    else if (soon < startTime)
        text = QStringLiteral("会议未开始，请与会议发起人确认");
    else
        text = QStringLiteral("加入会议失败，请与会议发起人确认");
    ControllerUi::toast(text, parent);
}
