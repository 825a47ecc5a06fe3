/*
 * Builds the JSON of outgoing chat messages, reads incoming ones and words the headings for
 * bubbles and saved chats. Incoming text goes through parseReceived, which decodes the Base64 and
 * hands the bytes to parseJson; a failure at either stage comes back as a status, with message and
 * type left at their defaults. boundedBase64 is the length check meant to run before decoding.
 * buildJson returns bare JSON, so the Base64 step is left to its caller. The functions share no
 * mutable state.
 */
#include "MeetingRoom/Attendees/ChatMessageFormat.h"

#include "Common/JsonText.h"

#include <QCoreApplication>
#include <QDebug>

#include <json/json.h>

#include <algorithm>
#include <limits>

namespace ChatFormat {

namespace {

const char kChatHexDigits[] = "0123456789abcdef";

// "type" as a whole number; the leading decimal integer of a string; 0 otherwise.
int chatTypeOf(const Json::Value& v)
{
    if (v.isInt())
        return v.asInt();
    if (!v.isString())
        return 0;
    const std::string s = v.asString();
    size_t i = 0;
    bool negative = false;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        negative = s[0] == '-';
        i = 1;
    }
    qint64 n = 0;
    bool any = false;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        any = true;
        n = n * 10 + (s[i] - '0');
        // Checked after each digit, so n cannot overflow however long the string is and the cast
        // below stays in range. "2abc" gives 2, while "2147483648" gives 0 with or without a minus
        // sign.
        if (n > std::numeric_limits<int>::max())
            return 0;   // no type of ours is that large
    }
    if (!any)
        return 0;
    return int(negative ? -n : n);
}

} // namespace

QByteArray escapeJson(const QByteArray& utf8)
{
    QByteArray out;
    out.reserve(utf8.size() + 16);
    for (const char c : utf8) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (uchar(c) < 0x20) {
                out += "\\u00";
                out += kChatHexDigits[uchar(c) >> 4];
                out += kChatHexDigits[uchar(c) & 0xF];
            } else {
                out += c;
            }
            break;
        }
    }
    return out;
}

QByteArray buildJson(qint64 timestamp, const std::string& from, const std::string& to, const QString& message,
                     int type)
{
    QByteArray json;
    // A UTF-16 unit takes at most three bytes in UTF-8; escapes or long ids may still make the
    // array grow.
    json.reserve(message.size() * 3 + 96);
    json += "{\"timestamp\":";
    json += QByteArray::number(qint32(timestamp));
    json += ", \"from\":\"";
    json += escapeJson(QByteArray::fromStdString(from));
    json += "\", \"to\":\"";
    json += escapeJson(QByteArray::fromStdString(to));
    json += "\", \"message\":\"";
    json += escapeJson(message.toUtf8());
    json += "\", \"type\":";
    json += QByteArray::number(type);
    json += '}';
    return json;
}

std::optional<QByteArray> decodeBase64(const QByteArray& text)
{
    const int nul = text.indexOf('\0');
    const QByteArray base64 = (nul < 0 ? text : text.left(nul)).trimmed();
    if (base64.isEmpty())
        return std::nullopt;
    // Without the abort flag Qt would skip invalid characters and return whatever bytes the rest
    // decodes to.
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(base64, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return decoded.decoded;
}

std::optional<QByteArray> boundedBase64(const QString& text, qint64 maxBytes, const char* road)
{
    // Base64 spends four characters on each started group of three bytes: for maxBytes 10 this is
    // 12 / 3 * 4 = 16.
    const qint64 maxChars = (maxBytes + 2) / 3 * 4;
    // One character more than the limit is searched, so a NUL directly after a text of full length
    // is still found. With a limit of 16, a NUL at index 16 leaves 16 characters, and the text
    // passes however much follows it.
    const QStringRef head = text.leftRef(int(std::min<qint64>(maxChars + 1, text.size())));
    const int nul = head.indexOf(QChar(0));
    if (nul < 0 && text.size() > maxChars) {
        qWarning().noquote() << "[APP]a Base64 text of" << text.size() << "characters by" << road
                             << "is larger than any a client sends, refused unread";
        return std::nullopt;
    }
    return (nul < 0 ? head : head.left(nul)).toUtf8();
}

Received parseReceived(const QByteArray& base64Text)
{
    const std::optional<QByteArray> json = decodeBase64(base64Text);
    if (!json) {
        Received r;
        r.status = Received::NotBase64;
        return r;
    }
    return parseJson(*json);
}

Received parseJson(const QByteArray& json)
{
    Received r;
    Json::Value root;
    // The lookups by key below need root to be an object, so anything else must return here.
    if (!JsonText::parseObject(JsonText::Kind::Chat, json.toStdString(), root)) {
        r.status = Received::NotJson;
        return r;
    }
    const Json::Value& message = root["message"];
    if (message.isObject() || message.isArray()) {
        r.status = Received::BadMessage;
        return r;
    }
    // A missing or null "message" matches neither branch and leaves the text empty with status Ok.
    if (message.isString()) {
        const std::string s = message.asString();
        r.message = QString::fromUtf8(s.data(), int(s.size()));
    } else if (!message.isNull()) {
        Json::StreamWriterBuilder builder;
        builder["indentation"] = "";
        r.message = QString::fromStdString(Json::writeString(builder, message));
    }
    r.type = chatTypeOf(root["type"]);
    return r;
}

QString shortName(const QString& name)
{
    constexpr int kLongName = 11;
    constexpr int kShownChars = 10;
    return name.size() >= kLongName ? name.left(kShownChars) + QStringLiteral("...") : name;
}

Heading heading(const QString& from, const QString& to, int kind)
{
    if (kind == KindEverybody)
        return {from + QCoreApplication::translate("ChatMessageWidget", "："), false};
    // Names are escaped because they go into markup; the plain heading above must keep them raw,
    // or a "<" would show as "&lt;".
    const QString f = from.toHtmlEscaped();
    const QString t = to.toHtmlEscaped();
    // Both names go into one arg call, which fills the places in a single pass. With chained calls
    // a sender named "%2" would be replaced by the recipient.
    if (kind == KindPrivate)
        return {QCoreApplication::translate(
                    "ChatMessageWidget",
                    "<html><head/><body><p>%1<span style=\" color:#CE5454;\">私聊</span>%2：</p></body></html>")
                    .arg(f, t),
                true};
    return {QCoreApplication::translate(
                "ChatMessageWidget",
                "<html><head/><body><p>%1对<span style=\" color:#5998FF;\">%2</span>说：</p></body></html>")
                .arg(f, t),
            true};
}

QString savedHeading(const QString& from, const QString& to, int kind, const QString& time)
{
    if (kind == KindEverybody)
        return from + QCoreApplication::translate("ChatWidget", "：") + time;
    // Saved headings are plain text, so the names stay unescaped here. A kind that is neither
    // everybody nor private gets the broadcast wording below, as in heading.
    if (kind == KindPrivate)
        return QCoreApplication::translate("ChatWidget", "%1私聊%2：").arg(from, to) + QLatin1Char(' ') + time;
    return QCoreApplication::translate("ChatWidget", "%1对%2说：").arg(from, to) + QLatin1Char(' ') + time;
}

} // namespace ChatFormat
