// What the quality monitor and the network check read from outside: stream
// statistics (2180: a remote entry of any bytes, of a known, unknown or
// audience user) refreshing a shown monitor with the automatic choice or a
// chosen attendee, the network check's answers (any id, text, verdict and
// time) and the host names its settings give. Nothing may read outside what
// was handed over, and nothing may crash.
#include "FuzzRoom.h"

#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "MeetingRoom/Settings/DlgNetCheck.h"
#include "MeetingRoom/Settings/DlgQosMonitor.h"
#include "MeetingRoom/Settings/DlgQosUserSearch.h"
#include "MeetingRoom/Settings/NetCheckHosts.h"
#include "ZelMeetingDLL.h"
#include "ZelRTCReports.h"
#include "ZelSim.h"

#include <QCoreApplication>
#include <QLineEdit>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

const char kScenario[] = R"({
  "accounts": [ { "account": "demo", "password": "p1", "userId": "u1", "nickname": "演示用户",
                  "customerId": "90001" } ],
  "savedAccount": "demo",
  "rooms": [ { "number": "100000001", "topic": "产品周会", "owner": "u9", "started": true,
               "attendees": [ { "userId": "u9", "nickname": "赵主持", "role": 1 },
                              { "userId": "u12", "nickname": "Anna", "camera": true },
                              { "userId": "u3", "nickname": "听众", "identity": 0 } ] } ]
})";

MeetingRoomDialog* g_pRoom = nullptr;
DlgNetCheck* g_pNetCheck = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Widgets);
    g_pRoom = FuzzRoom::joinMeeting(kScenario);
    // The monitor is built when first opened.
    g_pRoom->onClickBtnQosMonitor();
    FUZZ_CHECK(g_pRoom->GetQosMonitorPtr());
    g_pNetCheck = new DlgNetCheck(false);
    g_pNetCheck->show();
    return 0;
}

// First line: "s" statistics, "c" a choice, "p" a probe answer, "h" a host.
// Statistics: the remote entry's bytes after the first line. Choice: the
// search text after it; the first row it shows becomes the choice. Probe
// answer: "id ok ms" on the second line, the text after it. Host: the text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    const QByteArray kind = in.until('\n').trimmed();
    DlgQosMonitor* monitor = g_pRoom->GetQosMonitorPtr();
    FUZZ_CHECK(MeetingController::Instance()->GetMeetingRoomDialogPtr() == g_pRoom && monitor);

    if (kind == "s") {
        const QByteArray rest = in.rest();
        auto remote = std::make_unique<ZelCloudRTCRemoteStatistics>();
        std::memcpy(static_cast<void*>(remote.get()), rest.constData(),
                    std::min(sizeof(ZelCloudRTCRemoteStatistics), size_t(rest.size())));
        ZelCloudRTCStatistics stats;
        stats.remoteStatisticsArray = remote.get();
        stats.remoteStatisticsArraySize = 1;
        g_pRoom->OnRTCStatistics(reinterpret_cast<uintptr_t>(&stats));
    } else if (kind == "c") {
        DlgQosUserSearch* picker = monitor->picker();
        picker->searchEdit()->setText(QString::fromUtf8(in.rest()));
        monitor->updateAttendeInfo();
        picker->SelectDefaultItem();
        monitor->updateQosInfo();
        picker->searchEdit()->clear();
    } else if (kind == "p") {
        const QList<QByteArray> fields = in.until('\n').simplified().split(' ');
        const unsigned int id = fields.value(0).toUInt();
        const bool ok = fields.value(1) == "1";
        const int ms = fields.value(2).toInt();
        emit SDKSignal::Get()->sigDetectNetworkReachable(id, QString::fromUtf8(in.rest()), ok, ms);
    } else if (kind == "h") {
        const QString host = QString::fromUtf8(in.rest());
        if (NetCheckHosts::isValidHost(host))
            FUZZ_CHECK(!host.contains(QLatin1Char(' ')) && !host.contains(QLatin1Char('/')) && host.size() <= 253);
    }
    QCoreApplication::processEvents();
    return 0;
}
