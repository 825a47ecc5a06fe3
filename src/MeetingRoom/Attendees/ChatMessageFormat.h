#pragma once
// The in-meeting chat message as it travels between clients, and the texts
// derived from it. What travels is the Base64 of one line of JSON:
//
//   {"timestamp":1700000000, "from":"u1", "to":"0", "message":"…", "type":2}
//
// Keys, order and separators are what every receiving client expects; the
// string values are escaped as JSON requires. Receivers read "message" and
// "type" only (2 everybody, anything else private). No widgets here.

#include "Common/OutsideText.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>

namespace ChatFormat {

constexpr int kTypePrivate = 1;
constexpr int kTypeEverybody = 2;
// The longest message the panel sends, in UTF-16 code units.
constexpr int kMaxMessageLength = OutsideText::kMaxMessageLength;
// The recipient id of a message to everybody.
inline const char* const kEverybodyId = "0";

// How a shown message is headed.
enum HeadingKind { KindPrivate = 0, KindEverybody = 1, KindGroupBroadcast = 2 };

// A JSON string value's content: quotes, backslashes and control characters escaped.
QByteArray escapeJson(const QByteArray& utf8);
// The JSON text of one message (timestamp: seconds since 1970, kept to 32 bits as peers read it).
QByteArray buildJson(qint64 timestamp, const std::string& from, const std::string& to, const QString& message,
                     int type);

// The bytes of a received Base64 text, read up to a NUL and without
// surrounding white space; nothing when it is empty or not Base64.
std::optional<QByteArray> decodeBase64(const QByteArray& text);
// A received Base64 text as bytes for decodeBase64, up to a NUL, when it is
// no longer than the Base64 of maxBytes; a longer one is refused before
// anything of it is converted (said in the log with its length and road).
std::optional<QByteArray> boundedBase64(const QString& text, qint64 maxBytes, const char* road);

struct Received {
    enum Status {
        Ok,
        NotBase64,    // the text is no Base64
        NotJson,      // the decoded text is no JSON object
        BadMessage,   // "message" is an object or an array
    };
    Status status = Ok;
    QString message;   // strings as they are, numbers and booleans in their JSON form; empty when absent
    int type = 0;      // kTypeEverybody or something else
};
// Reads a received chat JSON text (lenient: raw line breaks inside strings
// are accepted, since older senders do not escape them).
Received parseJson(const QByteArray& json);
// The same from the Base64 text as it travels.
Received parseReceived(const QByteArray& base64Text);

// The name on a bubble: one of 11 characters or more becomes its first 10 and "...".
QString shortName(const QString& name);

// The bubble's heading. Rich text for private messages and group
// broadcasts, whose names are escaped; plain text for messages to everybody.
struct Heading {
    QString text;
    bool rich = false;
};
Heading heading(const QString& from, const QString& to, int kind);

// The heading line of a saved chat, with full names.
QString savedHeading(const QString& from, const QString& to, int kind, const QString& time);

} // namespace ChatFormat
