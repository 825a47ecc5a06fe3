// The room's reactions to shares: the local user's own share (picked in the
// share picker) and the meeting's share broadcasts with any acting and target
// member (the local user, the host, an attendee, nobody or a stranger) and
// any lParam, the shared window moving or vanishing. The share frame only
// marks a share the user runs, and every record is released.
#include "FuzzRoom.h"

#include "MeetingRoom/Share/DlgSelectShareSource.h"
#include "MeetingRoom/Share/ShareDesktopScreenFrame.h"
#include "QGlobalData.h"

#include <QList>
#include <QPushButton>
#include <QRect>

namespace {

const char kScenario[] = R"({
  "accounts": [ { "account": "demo", "password": "p1", "userId": "u10001", "nickname": "演示用户",
                  "customerId": "90001" } ],
  "savedAccount": "demo",
  "rooms": [ { "number": "100000001", "topic": "产品周会", "owner": "u10009", "started": true,
               "attendees": [ { "userId": "u10009", "nickname": "赵主持", "role": 1 },
                              { "userId": "u20001", "nickname": "<b>李四</b>" } ] } ],
  "shareSources": { "windows": [ { "id": 20737, "title": "项目计划.txt", "owner": "文本编辑器",
                                   "rect": [100, 100, 640, 480] } ] }
})";

constexpr unsigned long long kWindow = 20737;
MeetingRoomDialog* g_pRoom = nullptr;
int g_iBaselineRecords = 0;

std::string userOf(const QByteArray& word)
{
    if (word == "-")
        return std::string();
    return word.toStdString();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Widgets);
    g_pRoom = FuzzRoom::joinMeeting(kScenario);
    g_iBaselineRecords = FuzzRoom::settledRecords(0);
    return 0;
}

// One step a line: "s tile" the user shares the picker's tile (0 the
// display, 1 the whiteboard, 2 the window); "b id acting target lParam" a
// broadcast ("-" nobody); "o user kind" another member starts sharing,
// "e user" ends; "m x y w h" the shared window moves, "g" it vanishes;
// "c" the user ends the own share.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    QGlobalData& hub = QGlobalData::Instance();
    ShareDesktopScreenFrame* frame = g_pRoom->GetShareDesktopFramePtr();
    DlgSelectShareSource* picker = g_pRoom->GetSelectShareSourcePtr();
    for (int step = 0; step < 16 && !in.atEnd(); ++step) {
        const QList<QByteArray> words = in.until('\n').simplified().split(' ');
        const QByteArray op = words.value(0);
        if (op == "s") {
            picker->show();
            const int tile = words.value(1).toInt();
            if (tile >= 0 && size_t(tile) < picker->tiles().size())
                picker->tiles()[size_t(tile)]->click();
            picker->okButton()->click();
            picker->hide();
        } else if (op == "b") {
            ZelSim::postShareBroadcast(words.value(1).toInt(), userOf(words.value(2)), userOf(words.value(3)),
                                       words.value(4).toInt());
        } else if (op == "o") {
            ZelSim::startAttendeeShare(userOf(words.value(1)), words.value(2).toInt());
        } else if (op == "e") {
            ZelSim::endAttendeeShare(userOf(words.value(1)));
        } else if (op == "m") {
            ZelSim::setWindowRect(kWindow, QRect(words.value(1).toInt(), words.value(2).toInt(),
                                                 words.value(3).toInt() % 4000, words.value(4).toInt() % 4000));
        } else if (op == "g") {
            ZelSim::setWindowRect(kWindow, QRect());
        } else if (op == "c") {
            g_pRoom->share_slotCloseShare(true);
        }
        FUZZ_CHECK(ZelSim::settle());
        // A frame marks only a share the user runs.
        FUZZ_CHECK(!frame->isFollowing() || hub.IsSelfShare());
    }
    FuzzRoom::closeQuestions();
    g_pRoom->share_slotCloseShare(false);
    FUZZ_CHECK(ZelSim::settle());
    FUZZ_CHECK(FuzzRoom::settledRecords(g_iBaselineRecords) == g_iBaselineRecords);
    FUZZ_CHECK(MeetingController::Instance()->GetMeetingRoomDialogPtr() == g_pRoom);
    return 0;
}
