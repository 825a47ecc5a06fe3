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

struct Figures {
    double medianMs = 0;
    double maxMs = 0;
};

template <typename Op> Figures measure(int rounds, Op op)
{
    std::vector<double> ms;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        op();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

void print(const char* what, const Figures& f)
{
    std::printf("%-44s median %7.3f ms, worst %7.3f ms\n", what, f.medianMs, f.maxMs);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    qputenv("ZELMEETING_USER_DATA_DIR", dir.path().toLocal8Bit());
    ThreadCallSignalSDK::SetPeriodicUploadCheck(false);
    installAppWindows();
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 301;

    QGlobalData::Instance();
    ThreadAppLog::GetInstance();
    ThreadAppLog::InstallLogHandle();
    CZelSignalHelper::GetInstance();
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
