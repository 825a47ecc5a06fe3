// The meeting settings while another host changes the meeting: any setting,
// any value (out of range ones too), any operator (also one the room has no
// record of) and any password text, as the meeting's broadcasts deliver
// them, while the host tab is on screen. The dialog must show the change
// and stay within its items; the room stays.
#include "FuzzRoom.h"

#include "Component/MeetingRoomCombox.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsBasicSettingDlg.h"
#include "ZelMeetingDLL.h"
#include "ZelSim.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <string>

namespace {

const char kScenario[] = R"({
  "accounts": [ { "account": "owner", "password": "p3", "userId": "u10002", "nickname": "王主持",
                  "customerId": "90002" } ],
  "savedAccount": "owner",
  "rooms": [ { "number": "100000001", "topic": "王主持的会", "owner": "u10002", "started": true,
               "attendees": [ { "userId": "u10009", "nickname": "赵管理", "role": 2 },
                              { "userId": "u20001", "nickname": "李四" } ] } ]
})";

MeetingRoomDialog* g_pRoom = nullptr;

bool inItems(const QComboBox* combo) { return combo->currentIndex() >= 0 && combo->currentIndex() < combo->count(); }

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Widgets);
    g_pRoom = FuzzRoom::joinMeeting(kScenario);
    if (MeetingMoreSettingsBasicSettingDlg* dlg = g_pRoom->GetBasicSettingDlgPtr()) {
        g_pRoom->onMoreBasicMeetingSetting();
        dlg->form().pushButtonAdvanceSetting->click();
    }
    return 0;
}

// Lines: the setting (decimal, modulo 10: the eight settings, then a new
// password and its removal), the value (decimal), the operator's user id
// ("" the administrator), then the password text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    const int which = int(unsigned(in.until('\n').trimmed().toInt()) % 10);
    const int value = in.until('\n').trimmed().toInt();
    const std::string by = in.until('\n').toStdString();
    const std::string password = in.rest().toStdString();

    if (which < 8)
        ZelSim::changeSettingBy(by, ZelSim::HostSetting(which), value);
    else if (which == 8)
        ZelSim::changePasswordBy(by, password);
    else
        ZelSim::removePasswordBy(by);
    FUZZ_CHECK(ZelSim::settle());

    FUZZ_CHECK(MeetingController::Instance()->GetMeetingRoomDialogPtr() == g_pRoom);
    MeetingMoreSettingsBasicSettingDlg* dlg = g_pRoom->GetBasicSettingDlgPtr();
    FUZZ_CHECK(dlg && dlg->isVisible());
    const MeetingMoreSettingsBasicSettingDlg::Form& f = dlg->form();
    FUZZ_CHECK(inItems(f.cbxEnterRange) && inItems(f.cbxQuietMode) && inItems(f.cbxIOMeetingTips));
    FUZZ_CHECK(f.ckxNeedPasswod->isChecked() == !CZelSignalHelper::GetInstance()->GetMeetingPwd().empty());
    FUZZ_CHECK(ZelSim::pendingPayloads() == 0);
    return 0;
}
