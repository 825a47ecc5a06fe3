// What the whiteboard's tools read from outside: the remembered tool record
// as the settings object hands it back (eight 32-bit values, any of them),
// and the drawing right of message 2198 (a record naming any member, any
// right) on a running whiteboard. A record comes out with every index in
// the pickers' ranges, in-range records unchanged; the board applies it and
// any right without reading outside its tables.
#include "FuzzRoom.h"

#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoard.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardToolbar.h"
#include "MeetingRoom/Whiteboard/WhiteboardToolChoice.h"
#include "ZelMeetingDLL.h"
#include "ZelSim.h"
#include "ZelSimWhiteboard.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstring>

namespace {

const char kScenario[] = R"({
  "accounts": [ { "account": "demo", "password": "p1", "userId": "u10001", "nickname": "演示用户",
                  "customerId": "90001" } ],
  "savedAccount": "demo",
  "rooms": [ { "number": "100000001", "topic": "产品周会", "owner": "u10009", "started": true,
               "attendees": [ { "userId": "u10009", "nickname": "赵主持", "role": 1 },
                              { "userId": "u20001", "nickname": "李四", "share": 3 } ] } ]
})";

int32_t int32Of(FuzzSupport::Input& in)
{
    const QByteArray b = in.bytes(4).leftJustified(4, '\0');
    int32_t v = 0;
    std::memcpy(&v, b.constData(), 4);
    return v;
}

bool inRange(const WhiteboardToolChoice::Choice& c)
{
    using namespace WhiteboardToolChoice;
    auto within = [](int v, int n) { return v >= 0 && v < n; };
    return within(c.iButton, DlgWhiteBoardToolbar::BtnCount) && within(c.iPenWidth, kWidthCount) &&
           within(c.iPenColor, kColorCount) && within(c.iLightWidth, kWidthCount) &&
           within(c.iLightColor, kColorCount) && within(c.iShape, kShapeCount) &&
           within(c.iShapeWidth, kWidthCount) && within(c.iShapeColor, kColorCount);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Widgets);
    FuzzRoom::joinMeeting(kScenario);
    // The sharer's whiteboard opens once the room is in.
    QElapsedTimer clock;
    clock.start();
    while (!(DlgWhiteBoard::GetWBInstPtr() && DlgWhiteBoard::GetWBInstPtr()->isKitRunning()) &&
           clock.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    FUZZ_CHECK(DlgWhiteBoard::GetWBInstPtr() && DlgWhiteBoard::GetWBInstPtr()->isKitRunning());
    return 0;
}

// First byte even: a tool record (32 bytes) for whiteboards (bit 1 clear)
// or notes (set). Odd: a drawing right, the right, the customer id and
// then the device id's bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    const uint8_t kind = in.byte();
    DlgWhiteBoard* board = DlgWhiteBoard::GetWBInstPtr();
    FUZZ_CHECK(board);
    if ((kind & 1) == 0) {
        CGlobal::WBToolRecord record;
        const QByteArray raw = in.bytes(sizeof(record)).leftJustified(int(sizeof(record)), '\0');
        std::memcpy(&record, raw.constData(), sizeof(record));
        const WhiteboardToolChoice::Choice choice = WhiteboardToolChoice::fromRecord(record);
        FUZZ_CHECK(inRange(choice));
        const WhiteboardToolChoice::Choice same = WhiteboardToolChoice::fromRecord(
            {choice.iButton, choice.iPenWidth, choice.iPenColor, choice.iLightWidth, choice.iLightColor, choice.iShape,
             choice.iShapeWidth, choice.iShapeColor});
        FUZZ_CHECK(same == choice);
        // The board restores it as it would at its next start.
        CGlobal& settings = CGlobal::Instance();
        ((kind & 2) ? settings.m_stNoteToolSel : settings.m_stWBToolSel) = record;
        board->SetWBTool();
        FUZZ_CHECK(board->toolbar()->getCurPressBtnType() == choice.iButton || (kind & 2));
    } else {
        const int right = int32Of(in);
        stMsgContent record;
        record.customer.customer_id = int32Of(in);
        record.customer.device_id = in.rest().toStdString();
        MeetingController::Instance()->GetMeetingRoomDialogPtr()->OnWhiteboardRight(&record, right);
    }
    FUZZ_CHECK(ZelSim::settle());
    return 0;
}
