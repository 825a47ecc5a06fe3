// The toolbar and the room's device commands under what the outside hands
// them: device lists that come and go (or are refused), access that is
// granted, refused or answered late, meeting-lock signals, attendee counts
// of any size, clicks from the attendee list with records the hub holds,
// deleted ones and unknown ones, and pointer positions of any value. One
// command per line: a letter and an optional decimal argument.
#include "FuzzRoom.h"

#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Session/LocalMedia.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "MeetingRoom/Toolbar/ToolbarButton.h"
#include "QGlobalData.h"
#include "QGlobalDataSignals.h"
#include "ZelMeetingDLL.h"
#include "ZelSim.h"

#include <QCoreApplication>
#include <QCursor>

namespace {

const char kScenario[] = R"({
  "accounts": [ { "account": "demo", "password": "p1", "userId": "u10001", "nickname": "演示用户",
                  "customerId": "90001" } ],
  "savedAccount": "demo",
  "rooms": [ { "number": "100000001", "topic": "产品周会", "owner": "u10001", "started": true,
               "selfUnmute": false, "selfCamera": false,
               "attendees": [ { "userId": "u20001", "nickname": "李四", "mic": true } ] } ]
})";

MeetingRoomDialog* g_pRoom = nullptr;

CVideoCtrl* attendee(bool bCreate)
{
    QGlobalData& hub = QGlobalData::Instance();
    CVideoCtrl* record = hub.GetVideoCtrPtrByUserID("u20001");
    if (record || !bCreate)
        return record;
    for (const ZelSim::Member& m : ZelSim::meeting().members) {
        if (m.customer.device_id != "u20001")
            continue;
        record = new CVideoCtrl;
        record->SetUserId(m.customer.device_id);
        record->SetFullCustomerInfo(m.customer);
        if (!hub.AddVideoCtrl(m.customer.device_id, record)) {
            delete record;
            record = nullptr;
        }
    }
    return record;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Widgets);
    g_pRoom = FuzzRoom::joinMeeting(kScenario);
    QGlobalData& hub = QGlobalData::Instance();
    hub.InitLocalVideoCtrl();
    const ZelSim::Meeting m = ZelSim::meeting();
    FUZZ_CHECK(!m.members.empty());
    hub.GetLocalVideoCtrlPtr()->SetFullCustomerInfo(m.members[0].customer);
    hub.GetLocalVideoCtrlPtr()->SetSelf(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    ToolBarWidget* toolbar = g_pRoom->form()->toolbarWidget;
    QGlobalData& hub = QGlobalData::Instance();
    QGlobalDataSignals& hubSignals = QGlobalDataSignals::Instance();
    const QString kAdopt = QStringLiteral("CGlobal::SetLocalMicClosed");
    // 'M' writes the toolbar's microphone alone; the library's flag and the
    // toolbar agree again only once the room adopts the local record.
    int iAdoptsAtRawWrite = -1;
    while (!in.atEnd()) {
        const QByteArray line = in.until('\n').trimmed();
        if (line.isEmpty())
            continue;
        const char op = line.at(0);
        const qlonglong arg = line.mid(1).trimmed().toLongLong();
        const bool on = arg != 0;
        switch (op) {
        case 'm': toolbar->button(QStringLiteral("toolButtonMic"))->click(); break;
        case 's': toolbar->button(QStringLiteral("toolButtonSpeaker"))->click(); break;
        case 'c': toolbar->button(QStringLiteral("toolButtonCamera"))->click(); break;
        case 'M':
            toolbar->OpenLocalMic(on);
            FUZZ_CHECK(toolbar->GetMicStatus() == (on && LocalMedia::platformAllowsMicrophone()));
            iAdoptsAtRawWrite = ZelSim::callCount(kAdopt);
            break;
        case 'C': toolbar->OpenLocalCamera(on); break;
        case 'S': toolbar->OpenLocalSpeaker(on); break;
        case 'd': {
            // Devices of kind arg % 3: none, one or two.
            const int kind = int(qAbs(arg) % 3);
            QList<ZelSim::Device> list;
            for (int i = 0; i < int(qAbs(arg / 3) % 3); ++i)
                list.append({"Dev" + std::to_string(i), "d" + std::to_string(i)});
            ZelSim::setDevices(kind, list);
            break;
        }
        case 'r': ZelSim::setResult(QStringLiteral("CZelRTCHelper::GetMicDevicesList"), on ? 1 : 0); break;
        case 'a': ZelSim::setAccessAuthorised(arg % 2 ? 1 : 2, (arg / 2) % 2 != 0); break;
        case 'g': ZelSim::setAccessGranted(arg % 2 ? 1 : 2, (arg / 2) % 2 != 0); break;
        case 'w': ZelSim::setDelay(QStringLiteral("PlatformOperateMac::GetMicAccess"), int(qAbs(arg) % 20)); break;
        case 'l': ZelSim::emitSignal([on](SDKSignal* sdk) { emit sdk->sigMeetingLock(on); }); break;
        case 'n': toolbar->showPersonNum(int(arg)); break;
        case 'h':
            toolbar->SetHasDevMic(arg & 1);
            toolbar->SetHasDevCamera(arg & 2);
            toolbar->SetHasDevSpeaker(arg & 4);
            break;
        case 'q': g_pRoom->slotToolbarClickMic(on, (arg & 2) != 0); break;
        case 'k': g_pRoom->on_ClickCamera(on, (arg & 2) != 0); break;
        case 'A': emit hubSignals.sigClickAttendeeMic(attendee(true), on); break;
        case 'B': emit hubSignals.sigClickAttendeeCamera(attendee(true), on); break;
        case 'L': emit hubSignals.sigClickAttendeeMic(hub.GetLocalVideoCtrlPtr(), on); break;
        case 'D': {
            // The hub deletes the record; the signal still carries its address.
            CVideoCtrl* gone = attendee(false);
            if (gone) {
                hub.DeleteVideoCtrlByUserID("u20001");
                emit hubSignals.sigClickAttendeeMic(gone, on);
                emit hubSignals.sigClickAttendeeCamera(gone, on);
            }
            break;
        }
        case 'U': {
            CVideoCtrl stranger;
            stranger.SetUserId(line.mid(1).trimmed().toStdString());
            emit hubSignals.sigClickAttendeeMic(&stranger, on);
            emit hubSignals.sigClickAttendeeCamera(&stranger, !on);
            break;
        }
        case 'p': QCursor::setPos(int(arg % 100000), int((arg / 100000) % 100000)); toolbar->onTimerCheckHide(); break;
        case 'z': toolbar->resize(int(qAbs(arg) % 4000), 83); break;
        case 'x': ZelSim::settle(); QCoreApplication::processEvents(); break;
        default: break;
        }
        // An open microphone the room recorded with the library shows open.
        if (iAdoptsAtRawWrite >= 0 && ZelSim::callCount(kAdopt) != iAdoptsAtRawWrite)
            iAdoptsAtRawWrite = -1;
        if (iAdoptsAtRawWrite < 0 && !CGlobal::Instance().IsLocalMicClosed())
            FUZZ_CHECK(toolbar->GetMicStatus());
        FUZZ_CHECK(toolbar->button(QStringLiteral("toolButtonAttendee"))->buttonText().size() <= int(sizeof("参会者(9999)")));
    }
    ZelSim::clearSwitches();
    ZelSim::settle();
    QCoreApplication::processEvents();
    // The next input starts from the microphone closed on both sides, as
    // after joining, whatever this one left.
    toolbar->OpenLocalMic(false);
    CGlobal::Instance().SetLocalMicClosed(true);
    return 0;
}
