// How long the meeting room's volume handler takes for a volume report of
// 300 speakers (message 2131), every one of them an attendee with a tile in
// the screen module: calls per second and microseconds per call. Two cases:
// every report rebuilds the list of speakers (a second or more since the
// last), and reports that only update the tiles' levels.
// Run by hand in a release build: bench_volumes [calls per round] [rounds]

#include "BenchApp.h"
#include "Controller/MeetingController.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "QGlobalData.h"
#include "QGlobalDataSignals.h"

#include "ZelMeetingDLL.h"
#include "ZelRTCReports.h"
#include "ZelSim.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kSpeakers = 300;

const char kScenario[] = R"({
  "accounts": [ { "account": "demo", "password": "p1", "userId": "u10001", "nickname": "演示用户",
                  "customerId": "90001" } ],
  "savedAccount": "demo",
  "rooms": [ { "number": "100000001", "topic": "产品周会", "owner": "u10009", "started": true } ]
})";

std::string userOf(int i) { return "u3" + std::to_string(10000 + i); }

ZelUsersVolumeInfo* report(int round)
{
    auto* info = new ZelUsersVolumeInfo;
    info->count = kSpeakers;
    info->entries = new ZelUserVolumeEntry[kSpeakers];
    for (int i = 0; i < kSpeakers; ++i) {
        const std::string id = userOf(i);
        std::memcpy(info->entries[i].userId, id.c_str(), id.size() + 1);
        info->entries[i].volume = uint32_t((i * 7 + round) % 100);
    }
    info->speaker = QString::fromStdString(userOf(round % kSpeakers));
    return info;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    BenchRoom::BenchApp bench(argc, argv);
    const int perRound = argc > 1 ? std::max(10, QByteArray(argv[1]).toInt()) : 2000;
    const int rounds = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 7;

    QGlobalDataSignals::Instance();
    QString error;
    if (!ZelSim::loadScenario(QByteArray(kScenario), &error)) {
        std::fprintf(stderr, "scenario: %s\n", qPrintable(error));
        return 1;
    }
    CZelAccountHelper::GetInstance()->ProcessLogin(0);
    ZelSim::settle(10000);
    MeetingController* controller = MeetingController::Instance();
    controller->JoinMeeting(QStringLiteral("演示用户"), QStringLiteral("100000001"), false, false, nullptr);
    ZelSim::settle(10000);
    MeetingRoomDialog* room = controller->GetMeetingRoomDialogPtr();
    if (!room) {
        std::fprintf(stderr, "the meeting room did not open\n");
        return 1;
    }
    ZelSim::setJournalMode(ZelSim::JournalMode::Off);

    // 300 attendees with tiles, as the room holds them.
    QGlobalData& hub = QGlobalData::Instance();
    for (int i = 0; i < kSpeakers; ++i) {
        const std::string id = userOf(i);
        auto* tile = new CVideoCtrl;
        tile->SetUserId(id);
        tile->SetNickName(QStringLiteral("与会者%1").arg(i));
        if (!hub.AddVideoCtrl(id, tile)) {
            delete tile;
            continue;
        }
        QtVideoHelper::AddOnePerson(id, id, tile->GetNickName().toStdString(), i, i % 4, tile, 1);
    }

    qint64 now = 1'000'000;
    MeetingRoomDialog::SetVolumeClock([&now] { return now; });
    std::vector<double> rebuildUs;
    std::vector<double> levelsUs;
    std::vector<ZelUsersVolumeInfo*> batch(size_t(perRound), nullptr);
    for (int r = 0; r < rounds; ++r) {
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i < perRound; ++i)
                batch[size_t(i)] = report(r * perRound + i);
            QElapsedTimer timer;
            timer.start();
            for (int i = 0; i < perRound; ++i) {
                // Pass 0: more than a second between reports; pass 1: 100 ms.
                now += pass == 0 ? 1001 : 100;
                room->OnGetUsersAudioVolum(reinterpret_cast<uintptr_t>(batch[size_t(i)]), 0);
            }
            const double us = timer.nsecsElapsed() / 1e3 / perRound;
            (pass == 0 ? rebuildUs : levelsUs).push_back(us);
            // The handler only reads a report; the relay releases it afterwards.
            for (ZelUsersVolumeInfo*& info : batch)
                ZelReleaseUsersVolume(std::exchange(info, nullptr));
        }
    }

    std::printf("speakers per report: %d, calls per round: %d, rounds: %d\n", kSpeakers, perRound, rounds);
    std::printf("speaker list rebuilt: median %.1f us/call (%.0f calls/s), min %.1f, max %.1f us\n",
                median(rebuildUs), 1e6 / median(rebuildUs), *std::min_element(rebuildUs.begin(), rebuildUs.end()),
                *std::max_element(rebuildUs.begin(), rebuildUs.end()));
    std::printf("levels only:          median %.1f us/call (%.0f calls/s), min %.1f, max %.1f us\n",
                median(levelsUs), 1e6 / median(levelsUs), *std::min_element(levelsUs.begin(), levelsUs.end()),
                *std::max_element(levelsUs.begin(), levelsUs.end()));
    std::fflush(stdout);
    // The windows, the worker and the stand-in end with the process.
    std::_Exit(0);
}
