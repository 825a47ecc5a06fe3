// Chat messages as the room receives them from other clients: 2190 from any
// sender to any recipient with any text (not Base64, no JSON, "message" and
// "type" of any kind, huge or negative numbers, raw control characters,
// larger than any client sends), and
// 2226 to all breakout groups with any content, posted from the library's
// thread as in the program. Each is read by the format's parser too. The
// room stays in its meeting, every record is freed, and what is shown is
// exactly what the parser accepted.
#include "FuzzRoom.h"

#include "Common/JsonText.h"
#include "MeetingRoom/Attendees/ChatMessageFormat.h"
#include "MeetingRoom/Attendees/ChatBubble.h"
#include "MeetingRoom/Attendees/ChatWidget.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "ZelMeetingDLL.h"
#include "ZelSim.h"
#include "ZelSimChat.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <optional>
#include <string>

namespace {

const char kChatScenario[] = R"({
  "accounts": [ { "account": "demo", "password": "p1", "userId": "u10001", "nickname": "演示用户",
                  "customerId": "90001" } ],
  "savedAccount": "demo",
  "rooms": [ { "number": "100000001", "topic": "产品周会", "owner": "u10009", "started": true,
               "attendees": [ { "userId": "u10009", "nickname": "赵主持", "role": 1 },
                              { "userId": "u20001", "nickname": "<b>李四</b>" } ] } ]
})";

MeetingRoomDialog* g_pChatRoom = nullptr;
int g_iChatBaseline = 0;
int g_iInputs = 0;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Widgets);
    g_pChatRoom = FuzzRoom::joinMeeting(kChatScenario);
    g_iChatBaseline = FuzzRoom::settledRecords(0);
    return 0;
}

// First line: the kind (decimal, modulo 3). 0: the sender, the recipient,
// then the text as it travels. 1: the sender, then a JSON text sent as its
// Base64. 2: the sender, then the text of a message to all breakout groups.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    const unsigned kind = unsigned(in.until('\n').trimmed().toInt()) % 3;
    const std::string sender = in.until('\n').toStdString();
    ChatWidget* chat = g_pChatRoom->GetChatWidgetPtr();
    FUZZ_CHECK(chat);
    if (++g_iInputs % 64 == 0)
        chat->clearMessage();
    const size_t before = chat->bubbles().size();
    bool expectShown = false;
    switch (kind) {
    case 0: {
        const std::string to = in.until('\n').toStdString();
        const QByteArray text = in.rest();
        // The record carries the bytes as Latin-1 characters; the panel reads
        // them back as UTF-8, unless there are more than a client sends.
        const std::optional<QByteArray> bounded = ChatFormat::boundedBase64(
            QString::fromLatin1(text), JsonText::maxBytes(JsonText::Kind::Chat), "fuzz");
        const ChatFormat::Received r = ChatFormat::parseReceived(bounded.value_or(QByteArray()));
        expectShown = r.status == ChatFormat::Received::Ok && !r.message.isEmpty();
        FUZZ_CHECK(ZelSim::chatFrom(sender, text, to));
        break;
    }
    case 1: {
        const QByteArray text = in.rest().toBase64();
        const ChatFormat::Received r = ChatFormat::parseReceived(text);
        expectShown = r.status == ChatFormat::Received::Ok && !r.message.isEmpty();
        FUZZ_CHECK(ZelSim::chatFrom(sender, text));
        break;
    }
    default:
        FUZZ_CHECK(ZelSim::allGroupsSayFrom(sender, QString::fromUtf8(in.rest())));
        break;
    }
    FUZZ_CHECK(ZelSim::settle());
    // A bubble may wait for the next turn of the event loop.
    QElapsedTimer waited;
    waited.start();
    while (chat->messagesWaiting() > 0 && waited.elapsed() < 60000)
        QCoreApplication::processEvents();
    FUZZ_CHECK(chat->messagesWaiting() == 0);
    if (kind != 2)
        FUZZ_CHECK(chat->bubbles().size() == before + (expectShown ? 1 : 0));
    // A text longer than a client sends is shown cut, with its mark.
    if (kind != 2 && expectShown)
        FUZZ_CHECK(chat->bubbles().back().messageText().size() <= ChatFormat::kMaxMessageLength + 40);
    FUZZ_CHECK(FuzzRoom::settledRecords(g_iChatBaseline) == g_iChatBaseline);
    FUZZ_CHECK(ZelSim::pendingPayloads() == 0);
    FUZZ_CHECK(ZelSim::livePayloads(QStringLiteral("chatRecord")) == 0);
    FUZZ_CHECK(MeetingController::Instance()->GetMeetingRoomDialogPtr() == g_pChatRoom);
    return 0;
}
