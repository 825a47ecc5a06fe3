// Drops on the custom-layout editor: the bytes under its MIME type, which
// any program may put there. A payload that reads fills the cell under the
// pointer; anything else fills nothing.
#include "FuzzSupport.h"

#include "MeetingRoom/Video/DlgLayoutAddAttendee.h"
#include "MeetingRoom/Video/DlgLayoutWindow.h"

namespace {
DlgLayoutAddAttendee* s_editor = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Widgets);
    s_editor = new DlgLayoutAddAttendee;
    s_editor->show();
    s_editor->showLayoutType(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    DlgLayoutAddAttendee::Payload payload;
    const bool reads = DlgLayoutAddAttendee::decodePayload(bytes, &payload);
    DlgLayoutWindow* cell = s_editor->cells().at(0);
    const QPoint pos = cell->mapTo(s_editor, QPoint(cell->width() / 2, cell->height() / 2));
    // From another program: never fills a cell.
    const QString before = cell->userId();
    FUZZ_CHECK(!s_editor->dropPayload(bytes, pos, false));
    FUZZ_CHECK(cell->userId() == before);
    // From the editor itself: fills the cell exactly when the payload reads.
    FUZZ_CHECK(s_editor->dropPayload(bytes, pos, true) == reads);
    if (reads)
        FUZZ_CHECK(cell->userId() == payload.userId);
    return 0;
}
