// The meeting room's reactions to role changes, host controls, applications,
// invitations and hands: records of any content (unknown operators and
// targets, empty or long nicknames, any application code, help texts that
// are not JSON) posted from the library's thread as in the program. Every
// record must be released once delivered.
#include "FuzzRoom.h"

#include "Common/LibraryMessageTable.h"
#include "Dialog/QDlgMessageBox.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "QGlobalDataSignals.h"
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
                              { "userId": "u20001", "nickname": "李四" } ] } ]
})";

// The ids of these reactions; an input picks one by its first line.
const int kIds[] = {2063, 2064, 2065, 2068, 2069, 2070, 2071, 2072, 2092, 2093, 2094, 2095, 2096, 2097,
                    2098, 2099, 2106, 2107, 2108, 2109, 2134, 2135, 2136, 2137, 2140, 2141, 2142, 2143,
                    2144, 2145, 2146, 2165, 2166, 2167, 2168, 2173};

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

// Lines: the id's index (decimal, taken modulo the ids), lParam (decimal,
// bit 0 is also the record's flag), the first and the second user id, the
// application code, the request id, then the text (nickname and JSON).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    const int index = in.until('\n').trimmed().toInt();
    const int msg = kIds[unsigned(index) % (sizeof(kIds) / sizeof(kIds[0]))];
    const uintptr_t lParam = uintptr_t(in.until('\n').trimmed().toLongLong());
    const std::string from = in.until('\n').toStdString();
    std::string to = in.until('\n').toStdString();
    const std::string code = in.until('\n').toStdString();
    const std::string request = in.until('\n').toStdString();
    const QByteArray text = in.rest();
    // Removing the local user ends this room, which the next input needs.
    if (msg == WM_KICKOUT_BROADCAST && to == "u10001")
        to = "u20001";

    MeetingRoomDialog* room = MeetingController::Instance()->GetMeetingRoomDialogPtr();
    FUZZ_CHECK(room == g_pRoom);
    if (LibraryMessageTable::payloadOf(msg) == LibraryPayload::None) {
        ZelSim::post(msg, 0, lParam);
    } else {
        stMsgContent* rec = ZelSim::makeRecord(text.toStdString());
        rec->customer.device_id = from;
        rec->target.device_id = to;
        rec->flag = (lParam & 1) != 0;
        rec->apply_code = code;
        rec->request_id = request;
        rec->nick_name = text.toStdString();
        rec->self = (lParam & 2) != 0;
        rec->json = text.toStdString();
        ZelSim::postRecord(msg, rec, lParam);
    }
    FUZZ_CHECK(ZelSim::settle());
    // Answers of the questions that opened reach the room like a user's.
    // (only the invitation and the host's request: other tags may end the meeting).
    for (QDlgMessageBox* box : {QDlgMessageBox::s_pInst, QDlgMessageBox::s_pInst3})
        if (box && box->isVisible() && (box->m_iMsgTag == MsgDlgBox_InviteSpeak || box->m_iMsgTag == MsgDlgBox_HostOpenMic))
            emit QGlobalDataSignals::Instance().sigEndDlgMessage(int(lParam % 3), box->m_iMsgTag);
    FuzzRoom::closeQuestions();
    FUZZ_CHECK(ZelSim::settle());
    FUZZ_CHECK(FuzzRoom::settledRecords(g_iBaselineRecords) == g_iBaselineRecords);
    FUZZ_CHECK(ZelSim::pendingPayloads() == 0);
    FUZZ_CHECK(MeetingController::Instance()->GetMeetingRoomDialogPtr() == g_pRoom);
    return 0;
}
