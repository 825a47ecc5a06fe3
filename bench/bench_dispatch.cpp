// How many of the meeting library's messages per second reach the receivers
// through the meeting room's dispatch: the program's receivers all connected
// (application manager with its windows, meeting controller, the room of a
// joined meeting), the messages posted from the library's service thread and
// handed on by the relay on the main thread, as in the running program, with
// the log writer installed. A round is timed until a subscriber after all of
// them has seen its last message, the main thread running its event loop.
// Also the room's dispatch alone, called directly.
// Run by hand: bench_dispatch [messages per round] [rounds]
//
// Aim in a release build: more than 100,000 messages a second.

#include "BenchApp.h"
#include "BenchLogWriter.h"
#include "Common/LibraryMessages.h"
#include "Controller/MeetingController.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "NorvaneAppManager.h"
#include "QGlobalDataProcess.h"
#include "QGlobalDataSignals.h"
#include "ThreadAppLog.h"

#include "ZelMeetingDLL.h"
#include "ZelSim.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const char kScenario[] = R"({
  "accounts": [ { "account": "demo", "password": "p1", "userId": "u10001", "nickname": "演示用户",
                  "customerId": "90001" } ],
  "savedAccount": "demo",
  "rooms": [ { "number": "100000001", "topic": "产品周会", "owner": "u10009", "started": true,
               "attendees": [ { "userId": "u10009", "nickname": "赵主持", "role": 1 },
                              { "userId": "u20001", "nickname": "李四", "mic": true },
                              { "userId": "u20002", "nickname": "王五", "camera": true } ] } ]
})";

uintptr_t heapText(const char* text)
{
    const size_t n = std::strlen(text) + 1;
    char* p = new char[n];
    std::memcpy(p, text, n);
    return reinterpret_cast<uintptr_t>(p);
}

stMsgContent* record(const char* from, const char* to)
{
    stMsgContent* rec = ZelSim::makeRecord();
    rec->customer.device_id = from;
    rec->target.device_id = to;
    rec->flag = true;
    return rec;
}

// The i-th message of an in-meeting mix: stream reports, hands, microphone
// and camera broadcasts, network figures, volumes, and ids of other receivers.
void postOne(int i)
{
    switch (i % 8) {
    case 0: ZelSim::post(WM_USER_VIDEO_AVAILABLE, heapText("u20002"), 1); break;
    case 1: ZelSim::postRecord(WM_HANDS_UP_BROADCAST, record("u20001", "")); break;
    case 2: ZelSim::postRecord(WM_OPEN_USER_MIC_BROADCAST, record("u10009", "u20001")); break;
    case 3: ZelSim::post(WM_RTC_NET_STATS, reinterpret_cast<uintptr_t>(new stNetStats), 0); break;
    case 4: ZelSim::post(WM_USERS_AUDIO_VOLUME, 0, 0); break;
    case 5: ZelSim::postRecord(WM_CLOSE_CAMERA_BROADCAST, record("u10009", "u20002")); break;
    case 6: ZelSim::post(WM_USER_AUDIO_AVAILABLE, heapText("u20001"), 1); break;
    default: ZelSim::post(WM_SYNC_MEETING_TIME, 0, 0); break;
    }
}

// The same mix handed to the room's slot directly, with the room's owner rules.
void callOne(MeetingRoomDialog* room, int i)
{
    switch (i % 8) {
    case 0: room->on_middleLayerPostMsg(LibraryMessage(WM_USER_VIDEO_AVAILABLE, heapText("u20002"), 1)); break;
    case 1: {
        stMsgContent rec;
        rec.customer.device_id = "u20001";
        room->on_middleLayerPostMsg(LibraryMessage(WM_HANDS_UP_BROADCAST, reinterpret_cast<uintptr_t>(&rec), 0));
        break;
    }
    case 2: {
        stMsgContent rec;
        rec.customer.device_id = "u10009";
        rec.target.device_id = "u20001";
        room->on_middleLayerPostMsg(LibraryMessage(WM_OPEN_USER_MIC_BROADCAST, reinterpret_cast<uintptr_t>(&rec), 0));
        break;
    }
    case 3: room->on_middleLayerPostMsg(LibraryMessage(WM_RTC_NET_STATS, reinterpret_cast<uintptr_t>(new stNetStats), 0)); break;
    case 4: room->on_middleLayerPostMsg(LibraryMessage(WM_USERS_AUDIO_VOLUME, 0, 0)); break;
    case 5: {
        stMsgContent rec;
        rec.customer.device_id = "u10009";
        room->on_middleLayerPostMsg(LibraryMessage(WM_CLOSE_CAMERA_BROADCAST, reinterpret_cast<uintptr_t>(&rec), 0));
        break;
    }
    case 6: room->on_middleLayerPostMsg(LibraryMessage(WM_USER_AUDIO_AVAILABLE, heapText("u20001"), 1)); break;
    default: room->on_middleLayerPostMsg(LibraryMessage(WM_SYNC_MEETING_TIME, 0, 0)); break;
    }
}

// Subscribed after every receiver of the program: when it has seen a round's
// last message, so has everyone.
class Arrivals : public QObject {
public:
    Arrivals() { LibraryMessages::subscribe(this, &Arrivals::onMessage); }
    // Runs the main thread's event loop, as the program does, until
    // `expected` more messages have arrived.
    bool waitFor(int expected, int timeoutMs)
    {
        m_awaited = m_seen + expected;
        QTimer::singleShot(timeoutMs, &m_loop, [this] { m_loop.exit(1); });
        return m_seen >= m_awaited || m_loop.exec() == 0;
    }

private:
    void onMessage(int, uintptr_t, uintptr_t)
    {
        if (++m_seen == m_awaited)
            m_loop.exit(0);
    }
    QEventLoop m_loop;
    qint64 m_seen = 0;
    qint64 m_awaited = -1;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    BenchRoom::BenchApp bench(argc, argv);
    const int perRound = argc > 1 ? std::max(8, QByteArray(argv[1]).toInt()) : 40000;
    const int rounds = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 7;

    QGlobalDataSignals::Instance();
    ThreadAppLog::GetInstance();
    ThreadAppLog::InstallLogHandle();
    QString error;
    if (!ZelSim::loadScenario(QByteArray(kScenario), &error)) {
        std::fprintf(stderr, "scenario: %s\n", qPrintable(error));
        return 1;
    }

    // Every receiver of the running program: the manager's windows and pages,
    // the controller, then the room of a joined meeting.
    auto* manager = new NorvaneAppManager(nullptr);
    QGlobalDataProcess::Instance().m_pAppManager = manager;
    manager->norvaneInitialize();
    ZelSim::settle(10000);
    MeetingController* controller = MeetingController::Instance();
    controller->JoinMeeting(QStringLiteral("演示用户"), QStringLiteral("100000001"), false, false, nullptr);
    ZelSim::settle(10000);
    MeetingRoomDialog* room = controller->GetMeetingRoomDialogPtr();
    QElapsedTimer wait;
    wait.start();
    while ((!room || !room->isVisible()) && wait.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        room = controller->GetMeetingRoomDialogPtr();
    }
    if (!room || !room->isVisible()) {
        std::fprintf(stderr, "the meeting room did not open\n");
        return 1;
    }
    ZelSim::settle(10000);
    const int receivers = LibraryMessages::subscriberCount();
    Arrivals arrivals;

    BenchLogWriter::waitForWriter();
    const qint64 linesBefore = BenchLogWriter::linesOnDisk();
    std::vector<double> queued;
    std::vector<double> direct;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        // The library posts from its own thread; the main thread only receives.
        ZelSim::onService([perRound] {
            for (int i = 0; i < perRound; ++i)
                postOne(i);
        });
        if (!arrivals.waitFor(perRound, 60000)) {
            std::fprintf(stderr, "messages not delivered in time\n");
            return 1;
        }
        queued.push_back(perRound / (timer.nsecsElapsed() / 1e9));
        // The stand-in's own bookkeeping (payloads marked delivered) is not timed.
        if (!ZelSim::settle(60000)) {
            std::fprintf(stderr, "the stand-in did not settle\n");
            return 1;
        }

        timer.restart();
        for (int i = 0; i < perRound; ++i)
            callOne(room, i);
        direct.push_back(perRound / (timer.nsecsElapsed() / 1e9));
    }
    BenchLogWriter::waitForWriter();
    const double linesPerMessage = double(BenchLogWriter::linesOnDisk() - linesBefore) / (2.0 * perRound * rounds);

    std::printf("messages per round: %d, rounds: %d, receivers: %d\n", perRound, rounds, receivers);
    std::printf("posted by the library, all receivers: median %.0f msg/s (min %.0f, max %.0f)\n", median(queued),
                *std::min_element(queued.begin(), queued.end()), *std::max_element(queued.begin(), queued.end()));
    std::printf("room dispatch alone:                  median %.0f msg/s (min %.0f, max %.0f)\n", median(direct),
                *std::min_element(direct.begin(), direct.end()), *std::max_element(direct.begin(), direct.end()));
    std::printf("log lines written per message: %.2f\n", linesPerMessage);
    std::printf("records left unreleased: %d\n", ZelSim::liveRecords());
    std::fflush(stdout);
    ThreadAppLog::UninstallLogHandle();
    // The windows, the worker and the stand-in end with the process.
    std::_Exit(0);
}
