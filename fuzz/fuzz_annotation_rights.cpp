// The annotation rights dialog reads the mode in force and the member limit
// from the meeting library, any int each, and its member list follows
// attendees who come, are chosen and leave. Whatever comes, one of the three
// options is chosen (the mode's one when the mode is known), only OK sends a
// request, and the list names live, chosen attendees only.
// Input: four bytes of mode, four of limit, an attendee count byte, per
// attendee a name length and the name; then pairs of bytes, an action and
// its argument.
#include "FuzzHub.h"
#include "FuzzSupport.h"

#include "AppWindowsSetup.h"
#include "MeetingRoom/Attendees/AttendeeMyWidget.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardAnnotationAuth.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardAnnotationList.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardMemberList.h"
#include "QGlobalData.h"
#include "ZelSignalHelper.h"
#include "ZelSim.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Adds up the journal's counts for the three requests the dialog can make. The total covers calls
// since the last clearJournal, so it can be held against the OK clicks of one input.
int rightsRequests()
{
    return ZelSim::callCount(QStringLiteral("CZelSignalHelper::RequestAllowAllComments")) +
           ZelSim::callCount(QStringLiteral("CZelSignalHelper::RequestForbidAllComments")) +
           ZelSim::callCount(QStringLiteral("CZelSignalHelper::RequestSetPartComments"));
}

void pressAt(QWidget* w, uint8_t x, uint8_t y)
{
    // Scales a byte to the widget's size so the point stays inside it: on a width of 300, x = 128
    // gives 150 and x = 255 gives 298.
    const QPoint pt(x * w->width() / 256, y * w->height() / 256);
    QMouseEvent press(QEvent::MouseButtonPress, pt, w->mapToGlobal(pt), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, pt, w->mapToGlobal(pt), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

int readInt(FuzzSupport::Input& in)
{
    // Copies only as many bytes as came back. With fewer than four, the rest of v keeps its zero
    // bits.
    const QByteArray raw = in.bytes(4);
    int32_t v = 0;
    std::memcpy(&v, raw.constData(), size_t(raw.size()));
    return v;
}

void checkList(DlgWhiteBoardAnnotationList* list)
{
    std::vector<std::string> ids = list->selectedUserIds();
    // Sorting brings equal ids side by side, which adjacent_find needs to spot a duplicate. It
    // works on a copy, so the list's own order is untouched.
    std::sort(ids.begin(), ids.end());
    FUZZ_CHECK(std::adjacent_find(ids.begin(), ids.end()) == ids.end());
    for (CVideoCtrl* member : list->liveMembers()) {
        FUZZ_CHECK(QGlobalData::Instance().IsLiveVideoCtrl(member));
        FUZZ_CHECK(member->m_bAnnotationChecked);
    }
    // grab() paints at once, so paintedItems() is compared with the present selection and not with
    // an earlier paint.
    list->grab();
    FUZZ_CHECK(list->paintedItems().size() <= list->selectedUserIds().size() + 1);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Widgets);
    installAppWindows();
    ZelSim::setJournalMode(ZelSim::JournalMode::On);
    ZelSim::setJournalCap(64);
    QGlobalData& hub = QGlobalData::Instance();
    FuzzHub::stopWorkerAtExit();
    hub.InitLocalVideoCtrl();
    hub.GetLocalVideoCtrlPtr()->SetUserId("local");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    QGlobalData& hub = QGlobalData::Instance();
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    const int mode = readInt(in);
    signal->m_iMaxCommentUsers = readInt(in);
    const int count = in.byte() % 12;
    std::vector<CVideoCtrl*> order{hub.GetLocalVideoCtrlPtr()};
    for (int i = 0; i < count; ++i) {
        // Ids run from u0 to at most u10. The delete and radio actions below build the same names
        // to reach these attendees.
        const std::string id = "u" + std::to_string(i);
        auto* tile = new CVideoCtrl;
        tile->SetUserId(id);
        FullCustomerInfo info;
        info.customer_id = 100 + i;
        info.device_id = id;
        info.role = 3;
        tile->SetFullCustomerInfo(info);
        tile->SetNickName(QString::fromUtf8(in.bytes(in.byte())));
        hub.AddVideoCtrl(id, tile);
        order.push_back(tile);
    }
    QGlobalData::AttendeeSnapshot snapshot;
    snapshot.vecAttendee = order;
    hub.SetAttendeeSnapshot(snapshot);
    // Starts the request count from zero for this input, in step with oks.
    ZelSim::clearJournal();

    {
        // The dialog is declared after its parent and so is destroyed first; the other way round,
        // the parent would try to delete a child that lives on the stack. The block also ends both
        // before the hub's records are cleared.
        QWidget whiteboard;
        DlgWhiteBoardAnnotationAuth dialog(&whiteboard);
        DlgWhiteBoardAnnotationList* list = dialog.memberList();
        AttendeeMyWidget* rows = list->memberPicker()->attendeeList();
        const QList<QPushButton*> options = {dialog.optionAll(), dialog.optionPart(), dialog.optionNoOther()};
        int oks = 0;
        for (int step = 0; step < 48 && !in.atEnd(); ++step) {
            const uint8_t action = in.byte();
            const uint8_t arg = in.byte();
            switch (action % 9) {
            case 0:
                // An odd arg puts in the raw mode from the input, which may be any int. An even
                // one gives 0 or 2, as with 6 % 4 = 2.
                signal->m_iCurEditControl = (arg & 1) ? mode : int(arg % 4);
                // Showing a visible widget does nothing, so it is hidden first to make this a
                // fresh opening.
                dialog.hide();
                dialog.show();
                // The options stand in reverse order of the mode: 2 is options[0], 0 is
                // options[2]. Other modes have no set option and meet only the general check after
                // the switch.
                if (signal->m_iCurEditControl >= 0 && signal->m_iCurEditControl <= 2)
                    FUZZ_CHECK(dialog.chosenOption() == options[2 - signal->m_iCurEditControl]);
                break;
            case 1: options[arg % 3]->click(); break;
            // This action takes a third byte, for the height of the press.
            case 2: pressAt(list, arg, in.byte()); break;
            case 3:
                rows->grab();
                pressAt(rows, uint8_t(rows->width() - 16), arg);
                break;
            case 4:
                // Avoids a modulo by zero. The same id may come up again after its record has
                // gone.
                if (count > 0)
                    hub.DeleteVideoCtrlByUserID("u" + std::to_string(arg % count));
                break;
            case 5:
                dialog.okButton()->click();
                ++oks;
                break;
            case 6: dialog.cancelButton()->click(); break;
            case 7: emit hub.sigWBLogoutWB(&whiteboard); break;
            default:
                // Reaches past the attendees on purpose: arg 29 names u13, which never exists.
                emit hub.sigWBClickAnnotationItemRadioCheck(QStringLiteral("u%1").arg(arg % 16));
                break;
            }
            FUZZ_CHECK(options.contains(dialog.chosenOption()));
            // Checked after every step. An OK may send nothing, but the total may never pass the
            // number of OK clicks so far.
            FUZZ_CHECK(rightsRequests() <= oks);
            checkList(list);
        }
        // The order names records the hub may have deleted meanwhile.
        hub.SetAttendeeSnapshot({});
    }
    // The hub outlives this call, and the next input uses the same ids again.
    hub.CleanAllUserVideoMap();
    return 0;
}
