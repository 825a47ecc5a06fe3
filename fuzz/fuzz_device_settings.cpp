// The device settings of a meeting under what the library hands them:
// device-change records (2082) of any type, state and id, or none at all;
// test levels (2087, 2088) of any int; device lists of any names and ids
// (empty, duplicated, markup, not UTF-8) and a click anywhere on a picker.
// Nothing may crash, read outside what was handed over or leave a picker
// whose rows disagree with its list.
#include "FuzzRoom.h"

#include "Common/RtcHelper.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsAudioSettingDlg.h"
#include "MeetingRoom/Settings/PopMenuCameraList.h"
#include "MeetingRoom/Settings/PopMenuMicList.h"
#include "MeetingRoom/Settings/PopMenuSpeakList.h"
#include "MeetingRoom/Settings/VideoSettingPopWindow.h"
#include "QGlobalDataSignals.h"
#include "ZelMeetingDLL.h"
#include "ZelSim.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QMouseEvent>

#include <memory>

namespace {

const char kDeviceScenario[] = R"({
  "accounts": [ { "account": "demo", "password": "p1", "userId": "u10001", "nickname": "演示用户",
                  "customerId": "90001" } ],
  "savedAccount": "demo",
  "rooms": [ { "number": "100000001", "topic": "产品周会", "owner": "u10009", "started": true,
               "attendees": [ { "userId": "u10009", "nickname": "赵主持", "role": 1 } ] } ]
})";

MeetingRoomDialog* g_pDeviceRoom = nullptr;

// A left click as the window system delivers it.
void clickAt(QWidget* w, const QPoint& at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

void deliver(int msg, uintptr_t w)
{
    emit CZelSignalListener::GetInstance()->PostMsg(msg, w, 0);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Rows agree with the list they were built from.
void checkPicker(PopMenuDeviceList* pop, size_t listSize)
{
    FUZZ_CHECK(pop->rows().size() == listSize);
    FUZZ_CHECK(pop->height() == 100 + 35 * int(listSize));
    const int cur = pop->currentIndex();
    FUZZ_CHECK(cur >= -1);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Widgets);
    g_pDeviceRoom = FuzzRoom::joinMeeting(kDeviceScenario);
    return 0;
}

// First line: "d" a device-change record (type, state and id on the next
// lines; "-" alone: no record), "l" a level (kind 0 microphone or 1 speaker,
// then the level), "n" a device list (kind 0, 1 or 2, then one device a line
// as name TAB id) followed by a click (x y) on that kind's picker.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    const QByteArray kind = in.until('\n').trimmed();
    MeetingRoomDialog* room = MeetingController::Instance()->GetMeetingRoomDialogPtr();
    FUZZ_CHECK(room == g_pDeviceRoom);
    MeetingMoreSettingsAudioSettingDlg* audio = room->GetAudioSettingDlgPtr();
    FUZZ_CHECK(audio && VideoSettingPopWindow::s_pInst);

    if (kind == "d") {
        const QByteArray type = in.until('\n');
        if (type.trimmed() == "-") {
            deliver(WM_DEVICE_CHANGE, 0);
        } else {
            auto rec = std::make_unique<ZelDeviceChangeInfo>();
            rec->device_type = type.trimmed().toInt();
            rec->state = in.until('\n').trimmed().toInt();
            rec->device_id = in.rest().toStdString();
            deliver(WM_DEVICE_CHANGE, reinterpret_cast<uintptr_t>(rec.get()));
        }
    } else if (kind == "l") {
        const bool mic = in.until('\n').trimmed() != "1";
        const int level = in.rest().trimmed().toInt();
        audio->show();
        QPushButton* button = mic ? audio->micTestButton() : audio->speakerTestButton();
        if (!(mic ? audio->isMicTestRunning() : audio->isSpeakerTestRunning()))
            clickAt(button, button->rect().center());
        deliver(mic ? WM_MIC_TEST_VOLUME : WM_SPEAKER_TEST_VOLUME, uintptr_t(intptr_t(level)));
        const int lit = audio->litSegments(mic ? 1 : 0);
        FUZZ_CHECK(lit >= 0 && lit <= 9);
        audio->hide();
    } else if (kind == "n") {
        const int which = in.until('\n').trimmed().toInt();
        std::vector<RtcDeviceRecord> list;
        QList<ZelSim::Device> devices;
        QByteArray line;
        while (!in.atEnd() && !(line = in.until('\n')).startsWith("click")) {
            const int tab = line.indexOf('\t');
            const std::string name = line.left(tab < 0 ? line.size() : tab).toStdString();
            const std::string id = tab < 0 ? std::string() : line.mid(tab + 1).toStdString();
            list.push_back({name, id, int(list.size()), int(list.size()), {}});
            devices.append({name, id});
        }
        const QList<QByteArray> click = line.mid(5).trimmed().split(' ');
        const QPoint at(click.value(0).toInt(), click.value(1).toInt());
        CZelRTCHelper* rtc = RtcHelper::instance();
        PopMenuDeviceList* pop = nullptr;
        QGlobalDataSignals& hub = QGlobalDataSignals::Instance();
        if (which == 0) {
            rtc->m_vecMicDevices = list;
            emit hub.sigHadRefreshMicDevices();
            pop = room->GetPopMenuMicPtr();
        } else if (which == 1) {
            rtc->m_vecSpeakerDevices = list;
            emit hub.sigHadRefreshSpeakDevices();
            pop = room->GetPopMenuSpeakPtr();
        } else {
            ZelSim::setDevices(2, devices);
            emit hub.sigHadRefreshCameraDevices();
            pop = room->GetPopMenuCameraPtr();
        }
        pop->UpdateList();
        checkPicker(pop, list.size());
        clickAt(pop, at);
        const size_t now = which == 0   ? rtc->m_vecMicDevices.size()
                           : which == 1 ? rtc->m_vecSpeakerDevices.size()
                                        : rtc->m_vecCameraDevices.size();
        checkPicker(pop, now);
    }
    QCoreApplication::processEvents();
    return 0;
}
