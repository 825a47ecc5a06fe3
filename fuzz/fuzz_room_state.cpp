// The meeting room's reactions to the meeting-wide state messages: breakout
// rights and data of any text (not JSON, wrong types, huge numbers), chat
// lines of any content or none, breakout-wide chat texts, and answers to the
// local applications from any replier or without a record, posted from the
// library's thread as in the program. Every record must be released once
// delivered and the room must stay in its meeting.
#include "FuzzRoom.h"

#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "ZelMeetingDLL.h"
#include "ZelSim.h"

#include <QApplication>
#include <QCoreApplication>

#include <string>

namespace {

const char kScenario[] = R"({
  "accounts": [ { "account": "demo", "password": "p1", "userId": "u10001", "nickname": "演示用户",
                  "customerId": "90001" } ],
  "savedAccount": "demo",
  "rooms": [ { "number": "100000001", "topic": "产品周会", "owner": "u10009", "started": true,
               "attendees": [ { "userId": "u10009", "nickname": "赵主持", "role": 1 },
                              { "userId": "u20002", "nickname": "钱管理", "role": 2 },
                              { "userId": "u20001", "nickname": "李四" } ] } ]
})";

const int kBreakoutIds[] = {2214, 2215, 2216, 2217, 2225};

MeetingRoomDialog* g_pRoom = nullptr;
int g_iBaselineRecords = 0;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Widgets);
    g_pRoom = FuzzRoom::joinMeeting(kScenario);
    g_iBaselineRecords = FuzzRoom::settledRecords(0);
    return 0;
}

// First line: the kind (decimal, modulo 4). 0 breakout: the id's index, then
// the JSON text. 1 chat line: "null" for none, else the kind number, the
// sender, the receiver, then the message. 2 answer: 0 record or 1 speak, the
// lParam, the replier's user id ("null": no record). 3 breakout-wide chat:
// the record's text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    const unsigned kind = unsigned(in.until('\n').trimmed().toInt()) % 4;
    FUZZ_CHECK(MeetingController::Instance()->GetMeetingRoomDialogPtr() == g_pRoom);
    switch (kind) {
    case 0: {
        const unsigned index = unsigned(in.until('\n').trimmed().toInt());
        const int id = kBreakoutIds[index % (sizeof(kBreakoutIds) / sizeof(kBreakoutIds[0]))];
        FUZZ_CHECK(ZelSim::postBreakout(id, in.rest().toStdString()));
        break;
    }
    case 1: {
        const QByteArray head = in.until('\n').trimmed();
        if (head == "null") {
            FUZZ_CHECK(ZelSim::postChatMessage(std::nullopt));
            break;
        }
        ZelSim::ChatLine line;
        line.kind = head.toInt();
        line.sender = QString::fromUtf8(in.until('\n'));
        line.receiver = QString::fromUtf8(in.until('\n'));
        line.message = QString::fromUtf8(in.rest());
        FUZZ_CHECK(ZelSim::postChatMessage(line));
        break;
    }
    case 2: {
        const int id = in.until('\n').trimmed().toInt() % 2 ? WM_SPEECH_IN_MEETING_ANSWER : WM_RECORD_IN_MEETING_ANSWER;
        const uintptr_t lParam = uintptr_t(in.until('\n').trimmed().toLongLong());
        const QByteArray replier = in.until('\n');
        if (replier == "null") {
            ZelSim::post(id, 0, lParam);
            break;
        }
        stMsgContent* rec = ZelSim::makeRecord(std::string());
        rec->customer.device_id = replier.toStdString();
        ZelSim::postRecord(id, rec, lParam);
        break;
    }
    default:
        ZelSim::postText(WM_DISCUSS_ALL_CHAT, in.rest().toStdString());
        break;
    }
    FUZZ_CHECK(ZelSim::settle());
    FuzzRoom::closeQuestions();
    FUZZ_CHECK(FuzzRoom::settledRecords(g_iBaselineRecords) == g_iBaselineRecords);
    FUZZ_CHECK(ZelSim::pendingPayloads() == 0);
    FUZZ_CHECK(ZelSim::livePayloads(QStringLiteral("chatRecord")) == 0);
    FUZZ_CHECK(MeetingController::Instance()->GetMeetingRoomDialogPtr() == g_pRoom);
    return 0;
}
