#pragma once
// Control surface of the in-meeting chat of the simulated service (tests and
// tools only): members who send chat messages (2190) and messages to all
// breakout groups (2226), what members received from the local user through
// CZelRTCHelper::SendMessage, and how members answer it.

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace ZelSim {

// A chat message as every client sends it: the Base64 of a JSON object with
// "timestamp", "from", "to", "message" and "type" (2 everybody, 1 private).
QByteArray chatText(const QString& message, int type, const std::string& from = {}, const std::string& to = {});

// The member (any user id, also one the room cannot place) sends the text as
// it travels (any bytes: bad Base64, no JSON, any "type"): 2190 with a chat
// line from that user id to `to` (empty: the local user). False outside a
// meeting.
bool chatFrom(const std::string& userId, const QByteArray& text, const std::string& to = {});
// The member writes the message to everybody (type 2, to "0") or privately
// to the local user (type 1).
bool sayFrom(const std::string& userId, const QString& message, bool toAll);

// 2226 from the member (a record naming it): {"u_n": its nickname, "msg":
// the Base64 of the message, encrypted as MeetingApi_DecryptMessage reads
// it}. False outside a meeting.
bool allGroupsSayFrom(const std::string& userId, const QString& message);

// What members received from the local user in the joined meeting, oldest
// first: one entry per member reached.
struct ChatDelivery {
    std::string to;          // the member's user id
    bool toAll = false;
    QString json;            // the decoded JSON text
    QString message;         // its "message" (empty when it has none)
    int type = 0;            // its "type"
};
std::vector<ChatDelivery> chatDeliveries();

// How the member answers a message it receives: privately to the local user
// with the text (2190), afterMs later; nullopt: not at all. As the
// scenario's "chatReplies"; kept until the next reset.
void setChatReply(const std::string& userId, const std::optional<QString>& text, int afterMs = 0);

} // namespace ZelSim
