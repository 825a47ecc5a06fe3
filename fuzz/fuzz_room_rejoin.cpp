// The room's rejoin after a reconnect: fresh join records (2079) of any
// content for the open room (attendees repeated, without ids, with any
// identity or role, none at all), any share holders, any group text, media
// connection reports (2191) and any reconnect time-out setting. Every record
// must be released once delivered and the room must stay.
#include "FuzzRoom.h"

#include "CGlobal.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "ZelMeetingDLL.h"
#include "ZelSim.h"

#include <QApplication>
#include <QCoreApplication>
#include <QList>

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

MeetingRoomDialog* g_pRoom = nullptr;
int g_iBaselineRecords = 0;

// "customer id,user id": a share holder; empty: nobody.
CCustomerInfo holderOf(const QByteArray& line)
{
    const QList<QByteArray> parts = line.split(',');
    CCustomerInfo c;
    c.customer_id = parts.value(0).trimmed().toInt();
    c.device_id = parts.value(1).toStdString();
    return c;
}

// "user id,customer id,nickname,identity,role,mic,camera,avatar"
FullCustomerInfo attendeeOf(const QByteArray& line)
{
    const QList<QByteArray> parts = line.split(',');
    FullCustomerInfo c;
    c.device_id = parts.value(0).toStdString();
    c.customer_id = parts.value(1).trimmed().toInt();
    c.nick_name = parts.value(2).toStdString();
    c.identity = parts.value(3).trimmed().toInt();
    c.role = parts.value(4).trimmed().toInt();
    c.mic_open = parts.value(5).trimmed().toInt();
    c.camera_open = parts.value(6).trimmed().toInt();
    c.avatar_url = parts.value(7).toStdString();
    c.state = 1;
    c.device_type = 1;
    return c;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Widgets);
    g_pRoom = FuzzRoom::joinMeeting(kScenario);
    g_iBaselineRecords = FuzzRoom::settledRecords(0);
    return 0;
}

// Lines: the reconnect time-out setting (decimal, any), the media reports
// (a '0' is a loss, any other character a return), the screen, window and
// board holders, the group text, whether to send a record at all ("0": a
// null join record straight to the room), then one attendee a line.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    CGlobal::Instance().SetSignalSysCfgReconnectTimeout(in.until('\n').trimmed().toInt());
    const QByteArray reports = in.until('\n').left(8);
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    signal->m_stShareScreenCustomer = holderOf(in.until('\n'));
    signal->m_stShareWindowCustomer = holderOf(in.until('\n'));
    signal->m_stShareBoardCustomer = holderOf(in.until('\n'));
    const std::string group = in.until('\n').toStdString();
    const bool bRecord = in.until('\n').trimmed() != "0";

    MeetingRoomDialog* room = MeetingController::Instance()->GetMeetingRoomDialogPtr();
    FUZZ_CHECK(room == g_pRoom);
    for (char c : reports)
        ZelSim::post(WM_RTC_CONNECTION_LOST, c == '0' ? 0 : 1, 0);
    if (bRecord) {
        stMsgContent* rec = ZelSim::makeRecord();
        rec->meeting_id = CGlobal::Instance().m_strJoinedMeetingInfo;
        rec->group = group;
        while (!in.atEnd() && rec->customers.size() < 64)
            rec->customers.push_back(attendeeOf(in.until('\n')));
        ZelSim::postRecord(WM_JOINED_MEETING, rec);
    } else {
        room->ReJoinMeeting(nullptr);
    }
    FUZZ_CHECK(ZelSim::settle());
    FuzzRoom::closeQuestions();
    FUZZ_CHECK(ZelSim::settle());
    FUZZ_CHECK(FuzzRoom::settledRecords(g_iBaselineRecords) == g_iBaselineRecords);
    FUZZ_CHECK(ZelSim::pendingPayloads() == 0);
    FUZZ_CHECK(MeetingController::Instance()->GetMeetingRoomDialogPtr() == g_pRoom);
    FUZZ_CHECK(MeetingRoomDialog::ReconnectToastMs() >= 1000 + MeetingRoomDialog::kReconnectToastExtraMs);
    FUZZ_CHECK(MeetingRoomDialog::ReconnectToastMs() <= 600 * 1000 + MeetingRoomDialog::kReconnectToastExtraMs);
    return 0;
}
