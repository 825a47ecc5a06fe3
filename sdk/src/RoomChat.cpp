// In-meeting chat: the local user's messages reach the members they are for
// (each may answer, scenario section "chatReplies" or ZelSim::setChatReply),
// and members send chat messages (2190) and messages to all breakout groups
// (2226) of any content.
#include "ZelRTCHelper.h"

#include "ZelAccountHelper.h"

#include "ZelMeetingMsg.h"
#include "ZelSim.h"
#include "ZelSimChat.h"
#include "Singleton.h"
#include "sim/Broadcast.h"
#include "sim/Calls.h"
#include "sim/JsonRead.h"
#include "sim/ScenarioSections.h"
#include "sim/SimState.h"

#include <QDateTime>
#include <QDebug>

#include <json/json.h>

#include <memory>

using namespace ZelSimInternal;

namespace {

// Empty when there is no local member. The callers that need to tell this from "no meeting" wrap
// the result in an optional.
std::string chatLocalId(SimState& s)
{
    const SimMember* self = s.meeting.local();
    return self ? self->customer.device_id : std::string();
}

// "message" and "type" as a receiving client reads them.
void readChatJson(const QByteArray& json, SimChatDelivery& d)
{
    // Fields that are missing or of another type leave the defaults in d. Text that cannot be
    // parsed, or that is no object, is still recorded by flowChatSend with its raw JSON.
    Json::Value root;
    std::string errors;
    if (!readJson(json.constData(), json.constData() + json.size(), &root, &errors, kJsonMaxChatBytes) || !root.isObject())
        return;
    if (root["message"].isString())
        d.message = QString::fromStdString(root["message"].asString());
    if (root["type"].isInt())
        d.type = root["type"].asInt();
}

void flowChatSend(SimState& s, const QByteArray& json, const std::string& to, bool toAll)
{
    if (!s.meeting.active()) {
        qInfo() << "[SDK]SendMessage outside a meeting: nobody gets it";
        return;
    }
    const std::string local = chatLocalId(s);
    // With toAll every member but the local one gets the message and the argument to is ignored;
    // otherwise the device id must match. An unknown id gives an empty list: a log line, no
    // delivery and no error to the caller.
    std::vector<std::string> recipients;
    for (const SimMember& m : s.meeting.members)
        if (!m.local && (toAll || m.customer.device_id == to))
            recipients.push_back(m.customer.device_id);
    if (recipients.empty())
        qInfo() << "[SDK]SendMessage: no member" << QString::fromStdString(to);
    for (const std::string& id : recipients) {
        SimChatDelivery d;
        // Deliveries of earlier meetings stay in the list, and chatDeliveries uses this number to
        // pick out those of the current meeting.
        d.meeting = s.meeting.number;
        d.to = id;
        d.toAll = toAll;
        d.json = QString::fromUtf8(json);
        readChatJson(json, d);
        s.chat.delivered.push_back(d);
        const auto reply = s.chat.replies.find(id);
        if (reply == s.chat.replies.end())
            continue;
        Switch later;
        later.delayMs = reply->second.afterMs;
        later.call = QStringLiteral("ZelSim::chatReply");
        // Encoded now, not when the delay is over, so the timestamp inside is the time of the
        // user's message, and a later setChatReply does not alter an answer already on its way.
        const QByteArray text = ZelSim::chatText(reply->second.text, 1, id, local);
        service().submit(later, [id, text, local](SimState& state) {
            // An answer whose delay outlasts the meeting is dropped.
            if (state.meeting.active())
                ZelSim::chatFrom(id, text, local);
        });
    }
}

void parseChatReplies(const Json::Value& v, SimState& state)
{
    using namespace scenario;
    const Json::Value& list = rootArray(v, "chatReplies");
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const std::string where = at("chatReplies", i);
        const Json::Value& o = list[i];
        if (!o.isObject())
            throw Error{QStringLiteral("%1 must be an object").arg(QString::fromStdString(where))};
        // An unknown key is checked for before the values are read, so a misspelt "afterMs" does
        // not silently become the default 0.
        checkKeys(o, where, {"userId", "text", "afterMs"});
        const std::string userId = str(o, "userId", where);
        if (userId.empty())
            throw Error{QStringLiteral("field \"userId\" in %1 is missing").arg(QString::fromStdString(where))};
        const int afterMs = integer(o, "afterMs", where, 0);
        if (afterMs < 0 || afterMs > 3600000)
            throw Error{QStringLiteral("field \"afterMs\" in %1 must be 0 to 3600000").arg(QString::fromStdString(where))};
        // Keyed by user, so of two entries for one user the later one counts.
        state.chat.replies[userId] = SimChatReply{QString::fromStdString(str(o, "text", where)), afterMs};
    }
}

} // namespace

namespace ZelSimInternal {

void registerChatSections() { scenario::registerSection({"chatReplies", parseChatReplies, 0}); }

} // namespace ZelSimInternal

void CZelRTCHelper::SendMessage(const char* message, const char* to, bool toAll)
{
    // Null pointers become empty strings, and both arguments are copied because the job may run
    // after the caller's buffers are gone.
    const QByteArray text(message ? message : "");
    const std::string toId = to ? to : "";
    // The abort flag matters: without it Qt skips characters outside the alphabet and returns some
    // bytes for almost any text. With it "e30=" decodes to "{}", whereas a plain "{}" fails and is
    // passed on as it stands, after a warning.
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(text, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        qWarning() << "[SDK]SendMessage: the text is no Base64, length" << text.size();
    const QByteArray json = decoded ? decoded.decoded : text;
    submitCall(QStringLiteral("CZelRTCHelper::SendMessage"), {QString::fromUtf8(json), qs(toId), toAll},
               [json, toId, toAll](SimState& s) { flowChatSend(s, json, toId, toAll); });
}

void CZelAccountHelper::DumpJson(std::string& json, const std::string& tag, bool bFlag)
{
    journalOnly(QStringLiteral("CZelAccountHelper::DumpJson"), {qs(tag), bFlag, QString::fromStdString(json)});
}

namespace ZelSim {

// Returns the whole envelope as Base64 of compact JSON, the same form SendMessage accepts. from
// and to are user ids, and to is "0" when sayFrom addresses everybody.
QByteArray chatText(const QString& message, int type, const std::string& from, const std::string& to)
{
    Json::Value o(Json::objectValue);
    o["timestamp"] = Json::Int(QDateTime::currentSecsSinceEpoch());
    o["from"] = from;
    o["to"] = to;
    o["message"] = message.toStdString();
    o["type"] = type;
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return QByteArray::fromStdString(Json::writeString(builder, o)).toBase64();
}

bool chatFrom(const std::string& userId, const QByteArray& text, const std::string& to)
{
    // The optional separates two cases that an empty string would mix up: no active meeting, which
    // returns false, and a meeting whose local id is empty.
    const std::optional<std::string> local = service().withState([](SimState& s) {
        return s.meeting.active() ? std::optional<std::string>(chatLocalId(s)) : std::nullopt;
    });
    if (!local)
        return false;
    ChatLine line;
    // Expects text that is encoded already, as chatText returns it; Base64 is pure ASCII, so
    // Latin-1 loses nothing. An empty to means the local member.
    line.message = QString::fromLatin1(text);
    line.sender = QString::fromStdString(userId);
    line.receiver = QString::fromStdString(to.empty() ? *local : to);
    line.kind = 1;
    return postChatMessage(line);
}

bool sayFrom(const std::string& userId, const QString& message, bool toAll)
{
    const std::optional<std::string> local = service().withState([](SimState& s) {
        return s.meeting.active() ? std::optional<std::string>(chatLocalId(s)) : std::nullopt;
    });
    if (!local)
        return false;
    // Receiver and type change together: "0" with type 2 for everybody, the local id with type 1
    // for a private message. Both the envelope and the chat line get the same receiver.
    const std::string to = toAll ? std::string("0") : *local;
    return chatFrom(userId, chatText(message, toAll ? 2 : 1, userId, to), to);
}

bool allGroupsSayFrom(const std::string& userId, const QString& message)
{
    if (!service().withState([](SimState& s) { return s.meeting.active(); }))
        return false;
    service().run([userId, message](SimState& s) {
        const CCustomerInfo who = customerOf(s, userId);
        const SimMember* m = s.meeting.findByUserId(userId);
        // A user who is not in the meeting can still be the sender; the id then serves as the
        // name.
        const std::string name = m ? m->customer.nick_name : userId;
        // Encoded once the job has let go of the state: a long message would
        // hold every reader of the state (the client's timers) meanwhile.
        service().callClient([who, name, message] {
            Json::Value o(Json::objectValue);
            o["u_n"] = name;
            // The text is Base64 of its UTF-8 bytes behind a fixed prefix: "hi" becomes
            // "enc:aGk=".
            o["msg"] = "enc:" + message.toUtf8().toBase64().toStdString();
            Json::StreamWriterBuilder builder;
            builder["indentation"] = "";
            builder["emitUTF8"] = true;
            ZelSimInternal::broadcast(WM_DISCUSS_ALL_CHAT).from(who).text(Json::writeString(builder, o)).post();
        });
    });
    return true;
}

std::vector<ChatDelivery> chatDeliveries()
{
    return service().withState([](SimState& s) {
        std::vector<ChatDelivery> out;
        if (!s.meeting.active())
            return out;
        for (const SimChatDelivery& d : s.chat.delivered)
            if (d.meeting == s.meeting.number)
                out.push_back(ChatDelivery{d.to, d.toAll, d.json, d.message, d.type});
        return out;
    });
}

void setChatReply(const std::string& userId, const std::optional<QString>& text, int afterMs)
{
    service().withState([&](SimState& s) {
        // No text removes the answer, while an empty text is still an answer and will be sent. A
        // negative delay counts as 0.
        if (text)
            s.chat.replies[userId] = SimChatReply{*text, qMax(0, afterMs)};
        else
            s.chat.replies.erase(userId);
    });
}

} // namespace ZelSim
