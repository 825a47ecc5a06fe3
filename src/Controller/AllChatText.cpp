/*
 * Reads the sender and the text out of a message's JSON, and as a separate step deciphers a text
 * through the library. Parsing leaves the text as it came, so the caller runs the second step
 * itself.
 */
#include "Controller/AllChatText.h"

#include "Common/JsonText.h"
#include "Common/OutsideText.h"
#include "ZelMeetingApi.h"

#include <json/json.h>

#include <vector>

namespace {

QString textMember(const Json::Value& obj, const char* key)
{
    // On a const value a missing key reads as null, which is no string, and adds nothing to the
    // object.
    const Json::Value& v = obj[key];
    return v.isString() ? QString::fromStdString(v.asString()) : QString();
}

} // namespace

std::optional<AllChatText> parseAllChatText(const std::string& content)
{
    Json::Value root;
    if (!JsonText::parseObject(JsonText::Kind::Chat, content, root))
        return std::nullopt;
    return AllChatText{OutsideText::boundName(textMember(root, "u_n"), "all-groups sender"), textMember(root, "msg")};
}

QString decryptAllChatMessage(const QString& message)
{
    // The plain text is never longer than what came in: size the buffer from the input.
    const QByteArray encrypted = message.toUtf8();
    // One byte more for the terminator: 10 bytes in give a buffer of 11.
    std::vector<char> decrypted(size_t(encrypted.size()) + 1, '\0');
    if (MeetingApi_DecryptMessage(encrypted.constData(), decrypted.data(), int(decrypted.size()), 3) == 0) {
        decrypted.back() = '\0';
        return QString::fromUtf8(decrypted.data());
    }
    return message;
}
