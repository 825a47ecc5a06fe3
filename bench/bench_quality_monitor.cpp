// What one refresh of the quality monitor costs in a meeting of 300
// attendees, each with received statistics: the figures anew
// (updateQosInfo, the automatic choice over 300 entries, and a chosen
// attendee) and the picker's rebuild from the hub's order with the chosen
// row shown (updateAttendeInfo), as the monitor's second tick runs them.
// Run by hand in a release build: bench_quality_monitor [rounds]
//
// Aim: under 2 ms per refresh.

#include "AppWindowsSetup.h"
#include "BenchLogWriter.h"
#include "BenchRoom.h"
#include "MeetingRoom/Settings/DlgQosMonitor.h"
#include "MeetingRoom/Settings/DlgQosUserSearch.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "QGlobalData.h"
#include "ThreadAppLog.h"
#include "ThreadCallSignalSDK.h"

#include "ZelSignalHelper.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using BenchLogWriter::waitForWriter;
using BenchRoom::measure;
using BenchRoom::print;

QGlobalData& hub() { return QGlobalData::Instance(); }

// 300 attendees with every device combination and a few audience members,
// each with statistics of its camera stream.
void fillMeeting(int count, std::mt19937& rng)
{
    std::uniform_int_distribution<int> coin(0, 1);
    std::uniform_int_distribution<int> level(0, 90);
    auto& map = hub().m_stQosStatistic.mapRemoteByUser;
    for (int i = 0; i < count; ++i) {
        const std::string id = "user" + std::to_string(100000 + i);
        auto* tile = new CVideoCtrl;
        tile->SetUserId(id);
        FullCustomerInfo info;
        info.customer_id = 100000 + i;
        info.device_id = id;
        info.role = i == 0 ? 1 : 3;
        info.identity = i % 25 == 7 ? 0 : 1;
        tile->SetFullCustomerInfo(info);
        tile->SetNickName(QStringLiteral("参会者%1").arg(i));
        tile->SetOpenMic(coin(rng));
        tile->SetOpenCamera(coin(rng));
        hub().AddVideoCtrl(id, tile);
        ZelCloudRTCRemoteStatistics s;
        std::memcpy(s.userId, id.data(), id.size());
        s.audioLevel = uint32_t(level(rng));
        s.audioBitrate = 48;
        s.width = 320u * uint32_t(1 + i % 4);
        s.height = 180u * uint32_t(1 + i % 4);
        s.frameRate = 15;
        s.videoBitrate = 300u * uint32_t(1 + i % 4);
        map[id] = s;
    }
}


} // namespace

int main(int argc, char* argv[])
{
    QTemporaryDir dir;
    BenchRoom::prepareProcess(dir);
    QApplication app(argc, argv);
    const int rounds = BenchRoom::rounds(argc, argv, 301);
    BenchRoom::startServices();
    hub().InitLocalVideoCtrl();
    CVideoCtrl* local = hub().GetLocalVideoCtrlPtr();
    local->SetUserId("local");
    local->SetNickName(QStringLiteral("本人"));

    const int attendees = 300;
    std::mt19937 rng(20261214);
    fillMeeting(attendees, rng);
    hub().UpdateUserVectorSort();
    std::printf("attendees %d, order %zu, statistics %zu\n", attendees,
                hub().GetAttendeeSnapshot().vecAttendee.size(), hub().m_stQosStatistic.mapRemoteByUser.size());

    DlgQosMonitor monitor;
    monitor.show();
    monitor.updateAttendeInfo();
    monitor.updateQosInfo();
    waitForWriter();
    // The audience entries the automatic choice drops go on the first rounds;
    // later rounds are the steady state.
    for (int i = 0; i < 30; ++i)
        monitor.updateQosInfo();

    print("updateQosInfo, automatic choice", measure(rounds, [&] { monitor.updateQosInfo(); }));
    print("updateAttendeInfo (picker rebuild)", measure(rounds, [&] { monitor.updateAttendeInfo(); }));
    print("one tick: both", measure(rounds, [&] {
              monitor.updateAttendeInfo();
              monitor.updateQosInfo();
          }));
    monitor.picker()->searchEdit()->setText(QStringLiteral("参会者150"));
    monitor.picker()->SelectDefaultItem();
    std::printf("chosen: %s\n", qPrintable(monitor.picker()->GetSelectedPerson().qstrName));
    print("one tick with a chosen attendee", measure(rounds, [&] {
              monitor.updateAttendeInfo();
              monitor.updateQosInfo();
          }));

    ThreadAppLog::UninstallLogHandle();
    ThreadAppLog::Release();
    if (QThread* worker = hub().m_pThreadCallSignalSDK) {
        worker->quit();
        worker->wait();
    }
    return 0;
}
