#pragma once
// A message of the all-attendee discussion as the signalling server sends it:
// JSON with the sender's name "u_n" and the text "msg", which may come
// encrypted (the library deciphers it).

#include <QString>

#include <optional>
#include <string>

struct AllChatText {
    QString sender;
    QString message;
};

// Nothing when the content is not a JSON object; a member that is not a text
// reads as empty.
std::optional<AllChatText> parseAllChatText(const std::string& content);
// The plain text of a message; one the library cannot decipher is shown as it came.
QString decryptAllChatMessage(const QString& message);
