// The meeting assistant link: its groups, its messages and the audio feed.
#include "MeetingController.h"

#include "Common/JsonText.h"
#include "Common/OutsideText.h"
#include "MeetingRoom/Subtitles/AISummaryStream.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"
#include "ZelMeetingDLL.h"

#include "GlobalSubtitleData.h"

#include <json/json.h>

#include <QDebug>
#include <QRegularExpression>
#include <QTimer>

#include <cstring>

namespace {

// Poll of the summary group's joined flag while the AI summary waits for it.
constexpr int kAISummaryWaitPollMs = 100;
// A speaker's id as the log shows it, cut there: it comes from a peer.
constexpr size_t kMaxLoggedIdBytes = 64;

// A missing key, a value that is not text and an obj that is not an object all read as an empty
// string. The object check has to come first: looking up a key in, say, an array is an error in
// JsonCpp.
std::string stringOf(const Json::Value& obj, const char* key)
{
    if (!obj.isObject())
        return std::string();
    const Json::Value& v = obj[key];
    return v.isString() ? v.asString() : std::string();
}

// Integer flags and numbers of an assistant message; a missing or mistyped
// value reads as 0 instead of throwing.
int64_t numberOf(const Json::Value& obj, const char* key)
{
    // Unlike stringOf this does not test obj, so it must be a JSON object. The callers pass roots
    // that parseObject accepted.
    const Json::Value& v = obj[key];
    if (v.isInt64())
        return v.asInt64();
    // Reached only by numbers above the int64 maximum, since isInt64 takes the rest.
    if (v.isUInt64())
        return int64_t(v.asUInt64());
    // Fractions are cut toward zero: 12.7 gives 12. The bounds lie just inside the int64 range
    // because casting a double beyond it is undefined; 1e20 therefore ends as 0.
    if (v.isDouble()) {
        const double d = v.asDouble();
        if (d >= -9.2e18 && d <= 9.2e18)
            return int64_t(d);
    }
    return 0;
}

// 1 reads as true, 0 or a missing key as false. A fraction such as 0.5 is cut to 0 first and so is
// false too.
bool flagOf(const Json::Value& obj, const char* key) { return numberOf(obj, key) != 0; }

// One summary message as read on the assistant's thread.
struct SummaryMessage {
    bool stream = false;
    bool end = false;
    int64_t roundId = 0;
    int64_t msgTime = 0;
    int result = 0;
    // Tells a message without a text from one whose text is empty: the first changes only the
    // flags, the second is still shown.
    bool hasText = false;
    QString text;
};

// Declared ahead because OnAssistantMessage queues it and its body comes after that method.
void applySummaryMessage(const SummaryMessage& msg);

// Markdown marks the summary stream carries and the window does not show.
const QRegularExpression& summaryMarkup()
{
    // Compiled once, on first use. It matches double asterisks, double underscores, backticks, and
    // a run of # with at most one space after it, so "## **Plan**" becomes "Plan"; a single * or _
    // stays.
    static const QRegularExpression re(QStringLiteral("\\*\\*|__|`|#+\\s?"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

} // namespace

// Connects the assistant if needed, hands over the identity fields from the payload and then asks
// to join the group. The join parameters are set before the join request, so keep that order.
void MeetingController::OnReceiveQualityGroup(uintptr_t wParam, uintptr_t)
{
    auto* record = reinterpret_cast<stMsgContent*>(wParam);
    if (!record) {
        qWarning() << "OnReceiveQualityGroup without a record, ignored";
        return;
    }
    const std::string content = record->content;

    Json::Value root;
    if (!JsonText::parse(JsonText::Kind::Roster, content, root)) {
        qWarning() << "OnReceiveQualityGroup: payload is not JSON, ignored";
        return;
    }
    const std::string groupId = stringOf(root, "group_id");
    CZelAssistantHelper* assistant = CZelAssistantHelper::GetInstance();
    if (!assistant->IsConnected())
        assistant->Connect();
    qInfo().noquote() << "AssistJoinGroup: quality_group_id=" + QString::fromStdString(groupId);
    QGlobalFunc::InitAssistJoinParam(stringOf(root, "business_tag"), stringOf(root, "guid"),
                                     stringOf(root, "userId"));
    // Cleared before the request and not after it, so that a flag raised in answer to this join is
    // not wiped.
    assistant->m_bQualityJoined = false;
    QGlobalFunc::AssistJoinGroup(groupId, IM_GROUP_QUALITY);
}

// Stores the group ids of the payload, joins the summary group if one is named, then joins or
// leaves the subtitle groups according to the subtitle settings.
void MeetingController::OnReceiveTranslationGroup(uintptr_t wParam, uintptr_t)
{
    auto* record = reinterpret_cast<stMsgContent*>(wParam);
    if (!record) {
        qWarning() << "OnReceiveTranslationGroup without a record, ignored";
        return;
    }
    const std::string content = record->content;

    Json::Value root;
    if (!JsonText::parse(JsonText::Kind::Roster, content, root)) {
        qWarning() << "OnReceiveTranslationGroup: payload is not JSON, ignored";
        return;
    }
    // A root that is not an object gives a null here; all three ids then read as empty and no
    // group is joined below.
    const Json::Value groups = root.isObject() ? root["groups"] : Json::Value();
    const std::string zhId = stringOf(groups, "zh");
    const std::string enId = stringOf(groups, "en");
    const std::string summaryId = stringOf(groups, "summary");

    CZelAssistantHelper* assistant = CZelAssistantHelper::GetInstance();
    if (!assistant->IsConnected())
        assistant->Connect();
    // This handler reads user_id where the quality one reads userId. A wrong key gives an empty
    // string and no error, so keep the spellings apart.
    QGlobalFunc::InitAssistJoinParam(stringOf(root, "business_tag"), stringOf(root, "guid"),
                                     stringOf(root, "user_id"));
    // An id missing from the message leaves the stored one as it was, so a partial message does
    // not erase groups learnt earlier.
    if (!zhId.empty())
        assistant->m_strZhGroupId = zhId;
    if (!enId.empty())
        assistant->m_strEnGroupId = enId;
    // The summary group is joined whether or not subtitles are open. Its joined flag is reset
    // first because StartAISummaryWait polls it and would otherwise take an earlier join for this
    // one.
    if (!summaryId.empty()) {
        assistant->m_strSummaryGroupId = summaryId;
        assistant->m_bSummaryJoined = false;
        QGlobalFunc::AssistJoinGroup(summaryId, IM_GROUP_SUMMARY);
    }

    if (CGlobalSubtitleData::bOpenV2Subtitle) {
        const bool dual = CGlobalSubtitleData::bOpenDulLanguage;
        // Source language 0 joins the zh group, 1 the en group, and the dual setting both. With
        // language 0 and dual off, only zhId is joined even when the payload names both.
        if (!zhId.empty() && (CGlobalSubtitleData::iSrcLanguageType == 0 || dual)) {
            assistant->m_bZhJoined = false;
            QGlobalFunc::AssistJoinGroup(zhId, IM_GROUP_ZH);
        }
        if (!enId.empty() && (CGlobalSubtitleData::iSrcLanguageType == 1 || dual)) {
            assistant->m_bEnJoined = false;
            QGlobalFunc::AssistJoinGroup(enId, IM_GROUP_EN);
        }
        // Only an open local microphone calls for the audio link.
        if (IsNeedConnectAudio())
            assistant->TestConnectAudio();
    } else {
        // Leaves by the stored ids, not those of this message, so groups from an earlier message
        // are left even when this one names none.
        QGlobalFunc::AssistLeaveGroup(assistant->m_strZhGroupId);
        QGlobalFunc::AssistLeaveGroup(assistant->m_strEnGroupId);
    }
}

bool MeetingController::IsNeedConnectAudio() const
{
    // Without a local video control there is no microphone to feed, which counts as not needed.
    CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    return local && local->IsOpenMic();
}

void MeetingController::StartAISummaryWait()
{
    // Polled on the main thread, where the joined flag is set; one wait at a time.
    if (!m_pAISummaryWaitTimer) {
        // Timer and connection are made together, once. Connecting on each call would run the
        // handler several times per tick.
        m_pAISummaryWaitTimer = new QTimer(this);
        m_pAISummaryWaitTimer->setObjectName(QStringLiteral("aiSummaryWait"));
        m_pAISummaryWaitTimer->setInterval(kAISummaryWaitPollMs);
        connect(m_pAISummaryWaitTimer, &QTimer::timeout, this, [this] {
            if (!CZelAssistantHelper::GetInstance()->m_bSummaryJoined)
                return;
            // Stopped first so that the steps below run once per wait. The old summary text is
            // cleared before the pages are told and the new summary is requested, so they do not
            // start from stale text.
            m_pAISummaryWaitTimer->stop();
            CGlobalSubtitleData::qstrAISummary.clear();
            emit QGlobalData::Instance().sigAISummaryAgain();
            CZelSignalHelper::GetInstance()->UpdateGetAISummary();
        });
    }
    qInfo() << "MeetingController StartAISummaryWait";
    // On a timer already running this only restarts the 100 ms interval, so a repeated call joins
    // the wait in progress.
    m_pAISummaryWaitTimer->start();
}

void MeetingController::OnAssistantMessage(const char* type, const char*, const char* command, const char* group,
                                           const char* sender, int64_t, const char* content)
{
    // Runs on a library thread: only hub signals and the subtitle statics.
    const std::string strType = type ? type : "";
    const std::string strGroup = group ? group : "";
    const std::string strContent = content ? content : "";
    qInfo().noquote() << "MeetingController::OnAssistantMessage" << QString::fromStdString(strType);

    // Types are matched as substrings, in this order, and a match ends the call; a type that
    // matches none of the three is only logged.
    if (strType.find("meeting.quality.query") != std::string::npos) {
        reportRTCStatistic(command ? command : "", strGroup, sender ? sender : "");
        return;
    }

    if (strType.find("speech.msg.push") != std::string::npos) {
        Json::Value root;
        if (!JsonText::parseObject(JsonText::Kind::Chat, strContent, root)) {
            qWarning() << "speech.msg.push: content is not a JSON object," << strContent.size() << "bytes, ignored";
            return;
        }
        // What a speaker said and their name are a peer's texts.
        const QString text =
            OutsideText::boundMessage(QString::fromStdString(stringOf(root, "msgCtx")).trimmed(), "subtitles");
        const QString name = QString::fromStdString(OutsideText::cutUtf8(stringOf(root, "name"), OutsideText::kMaxNameBytes));
        // The log goes out with problem reports: who spoke and how much,
        // never the words.
        qInfo().noquote() << "speech.msg.push speaker:"
                          << QString::fromStdString(OutsideText::cutUtf8(stringOf(root, "uuId"), kMaxLoggedIdBytes))
                          << "length:" << text.size();
        // The group's name decides the language, and zh wins: "room_zh" and plain "room" count as
        // Chinese, "room_en" as English, a name with both as Chinese. The signal then carries the
        // text in one of its last two arguments and leaves the other empty.
        const bool chinese = strGroup.find("zh") != std::string::npos || strGroup.find("en") == std::string::npos;
        emit QGlobalData::Instance().sigShowSubtitleMsg(
            QString::fromStdString(stringOf(root, "wordId")), QString::fromStdString(stringOf(root, "uuId")),
            qlonglong(numberOf(root, "msgTime")), name, chinese ? text : QString(), chinese ? QString() : text);
        return;
    }

    if (strType.find("summary.msg.push") != std::string::npos) {
        Json::Value root;
        if (!JsonText::parseObject(JsonText::Kind::Chat, strContent, root)) {
            qWarning() << "summary.msg.push: content is not a JSON object," << strContent.size() << "bytes, ignored";
            return;
        }
        // Everything is read into this plain value here, so the queued call works on its own copy
        // and not on the JSON or the borrowed pointers.
        SummaryMessage msg;
        msg.stream = flagOf(root, "stream");
        msg.end = flagOf(root, "end");
        msg.roundId = numberOf(root, "roundId");
        msg.msgTime = numberOf(root, "msgTime");
        msg.result = int(numberOf(root, "result"));
        msg.hasText = root["msgCtx"].isString();
        if (!msg.hasText && !root["msgCtx"].isNull())
            qWarning() << "summary.msg.push: msgCtx is not a text, ignored";
        // A missing text is passed over silently and a mistyped one gets the warning above; in
        // both cases the flags are still queued.
        if (msg.hasText) {
            msg.text = QString::fromStdString(root["msgCtx"].asString());
            // The summary is what was said: only its shape is logged.
            qInfo().noquote() << "summary.msg.push" << (msg.stream ? "piece" : "whole") << "round:" << msg.roundId
                              << "msgTime:" << msg.msgTime << "end:" << msg.end << "length:" << msg.text.size();
            // Only stream pieces lose their markup; a whole summary keeps it. The length logged
            // above still counts the marks.
            if (msg.stream)
                msg.text.remove(summaryMarkup());
        }
        // The store's summary fields are read by the summary pages on the
        // main thread: they change there, in the order the pieces came.
        QMetaObject::invokeMethod(this, [msg] { applySummaryMessage(msg); }, Qt::QueuedConnection);
    }
}

namespace {

void applySummaryMessage(const SummaryMessage& msg)
{
    // Both flags are set before the early returns, so a message without a text can still mark the
    // end of the flow.
    CGlobalSubtitleData::bAISummaryStream = msg.stream;
    CGlobalSubtitleData::bAISummaryFlowEnd = msg.end;
    if (!msg.hasText)
        return;
    if (msg.stream) {
        // Pieces of another round would mix two summaries: with round 3 current, a piece of round
        // 2 is dropped. A whole summary is not checked against the round.
        if (msg.roundId != CGlobalSubtitleData::nAISummaryRoundId) {
            qInfo() << "summary.msg.push: piece of round" << msg.roundId << "dropped, current round"
                    << CGlobalSubtitleData::nAISummaryRoundId;
            return;
        }
        // Keyed by message time: a second piece with the same msgTime replaces the first. It is
        // stored before pieceStored is told of it.
        CGlobalSubtitleData::mapAISummaryInfo[msg.msgTime] = msg.text.toStdString();
        AISummaryStream::pieceStored(msg.msgTime);
    }
    // Reached by whole summaries and by pieces of the current round; only the pieces were stored
    // above.
    emit QGlobalData::Instance().sigShowAISummary(msg.text, msg.stream, msg.end, msg.result);
}

} // namespace
