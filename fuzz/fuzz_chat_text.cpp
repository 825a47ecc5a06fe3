// A message of the all-attendee discussion from the signalling server: JSON
// with the sender and the text, which may come encrypted. Saved, the text
// never holds a line that starts as a heading does.
#include "FuzzSupport.h"

#include "Controller/AllChatText.h"
#include "MeetingRoom/Attendees/ChatLogFile.h"

#include <QRegularExpression>

#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Core);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string content(reinterpret_cast<const char*>(data), size);
    const std::optional<AllChatText> chat = parseAllChatText(content);
    if (!chat)
        return 0;
    const QString message = decryptAllChatMessage(chat->message);
    // Deciphering never makes a text longer than it came.
    FUZZ_CHECK(message.toUtf8().size() <= chat->message.toUtf8().size());

    static const QRegularExpression breaks(QStringLiteral("[\\n\\r\\x{0B}\\x{0C}\\x{85}\\x{2028}\\x{2029}]"));
    const QStringList lines = ChatLogFile::messageLines(message, message);
    FUZZ_CHECK(lines.size() >= 2);
    for (int i = 0; i < lines.size(); ++i) {
        FUZZ_CHECK(!lines[i].contains(breaks));
        FUZZ_CHECK(i == 0 || lines[i].startsWith(QStringLiteral("  ")));
    }

    // The same text as the message itself, encrypted or not.
    const QString text = QString::fromUtf8(QByteArray::fromStdString(content));
    const QString plain = decryptAllChatMessage(text);
    FUZZ_CHECK(plain.toUtf8().size() <= text.toUtf8().size());
    const QString sealed = decryptAllChatMessage(QStringLiteral("enc:") + text);
    if (!text.contains(QChar(0)))
        FUZZ_CHECK(sealed == text);
    return 0;
}
