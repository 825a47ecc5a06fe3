// The screen module's layout mode as the room reads it: one decimal number
// per line, of any value the module may hand over; the room only ever works
// with one of the modes it knows.
#include "FuzzSupport.h"

#include "MeetingRoom/Room/MeetingRoomDialog.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Core);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    while (!in.atEnd()) {
        bool ok = false;
        const int raw = in.until('\n').trimmed().toInt(&ok);
        if (!ok)
            continue;
        const int mode = MeetingRoomDialog::LayoutModeOrDefault(raw);
        FUZZ_CHECK(mode >= MeetingRoomDialog::kLayoutModeFirst && mode <= MeetingRoomDialog::kLayoutModeLast);
        FUZZ_CHECK(raw < MeetingRoomDialog::kLayoutModeFirst || raw > MeetingRoomDialog::kLayoutModeLast
                   || mode == raw);
    }
    return 0;
}
