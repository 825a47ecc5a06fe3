// A meeting of thousands, as the user meets it: the click on the join page's
// button, the room's first paint, the screen module filled with every tile,
// then attendees joining and leaving one at a time. The program's receivers
// are all connected and the stand-in answers as the service does (a scenario
// room's "crowd"). For each size:
//   - click to the room's first paint, and to the end of the tile fill;
//   - the main thread's CPU time during the fill, and its longest gap (the
//     longest the event loop did not get to a 2 ms timer: how long input
//     would wait), with the longest CPU time the thread spent between two
//     ticks (the gap's own work, which a busy machine does not stretch);
//   - the main thread's CPU time of one join and of one leave of another
//     attendee (median and mean of 20 each, the
//     room's attendee refresh that follows included), and the same less the
//     CPU of an idle wait as long, right after (each call waits about half a
//     second for that refresh, and the idle room's timers run meanwhile), and
//     what the idle room costs the main thread afterwards.
// Aims in a release build: the fill of 10,000 within 10 s, no gap over 50 ms,
// a join or a leave within 1 ms at every size.
// Run by hand: bench_crowd [attendees ...]   (default 1000 5000 10000)

#include "BenchApp.h"
#include "BenchCrowd.h"
#include "CGlobal.h"
#include "Component/ComboBoxListForMainUi.h"
#include "Controller/MeetingController.h"
#include "Login/appjoinmeetingdlg.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "NorvaneAppManager.h"
#include "QGlobalData.h"
#include "QGlobalDataProcess.h"
#include "QGlobalDataSignals.h"
#include "ThreadAppLog.h"

#include "ZelAccountHelper.h"
#include "ZelSim.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace {

// CPU time of the calling thread, in milliseconds.
double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The longest stretch between two ticks of a 2 ms timer on the main thread.
class GapWatch : public QObject {
public:
    GapWatch()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(2);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            m_longest = std::max(m_longest, m_clock.restart());
            const double cpu = threadCpuMs();
            m_longestWork = std::max(m_longestWork, cpu - m_lastCpu);
            m_lastCpu = cpu;
        });
    }
    void start()
    {
        m_longest = 0;
        m_longestWork = 0;
        m_lastCpu = threadCpuMs();
        m_clock.start();
        m_timer.start();
    }
    double longestWork() const { return m_longestWork; }
    qint64 stop()
    {
        m_timer.stop();
        return std::max(m_longest, m_clock.elapsed());
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
    double m_longestWork = 0;
    double m_lastCpu = 0;
};

// Sleeps in the event loop between looks, so the wait itself costs the
// main thread next to nothing.
bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    QTimer wake;
    wake.start(5);
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

struct Spread {
    double median = 0;
    double mean = 0;
    double worst = 0;
};

struct Costs {
    Spread all;
    Spread beyondIdle;   // less an idle wait as long
};

Spread spread(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], std::accumulate(v.begin(), v.end(), 0.0) / double(v.size()), v.back()};
}

// Main-thread CPU of each call of op, until the stand-in has settled and the
// room's attendee refresh that follows a change has run.
// Each call is followed by as long a wait with nothing happening, whose CPU
// time is what the idle room cost the call.
template <typename Op> Costs perCall(const MeetingRoomDialog& room, int count, Op op)
{
    std::vector<double> ms, beyond;
    for (int i = 0; i < count; ++i) {
        QElapsedTimer wall;
        wall.start();
        const double before = threadCpuMs();
        op(i);
        ZelSim::settle(60000);
        waitUntil([&room] { return !room.isFreshAttendeeTimerActive(); }, 60000);
        const double after = threadCpuMs();
        ms.push_back(after - before);
        const qint64 took = wall.elapsed();
        QElapsedTimer idle;
        idle.start();
        waitUntil([&idle, took] { return idle.elapsed() >= took; }, took + 1000);
        beyond.push_back(ms.back() - (threadCpuMs() - after));
    }
    return {spread(ms), spread(beyond)};
}

// The main thread's share of the room left alone for two seconds.
double idleShareOverTwoSeconds()
{
    const double before = threadCpuMs();
    QElapsedTimer idle;
    idle.start();
    waitUntil([&idle] { return idle.elapsed() >= 2000; }, 3000);
    return (threadCpuMs() - before) / double(idle.elapsed());
}

} // namespace

int main(int argc, char* argv[])
{
    BenchRoom::BenchApp bench(argc, argv);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::max(2, QByteArray(argv[i]).toInt()));
    if (sizes.empty())
        sizes = {1000, 5000, 10000};
    const int fillLimitMs = qEnvironmentVariableIsSet("BENCH_CROWD_FILL_LIMIT_S")
                                ? qEnvironmentVariableIntValue("BENCH_CROWD_FILL_LIMIT_S") * 1000
                                : 900000;
    constexpr int kComings = 20;
    constexpr int kNetReportMs = 2000;   // the stand-in's pace of network figures

    QGlobalDataSignals::Instance();
    ThreadAppLog::GetInstance();
    ThreadAppLog::InstallLogHandle();
    auto* manager = new NorvaneAppManager(nullptr);
    QGlobalDataProcess::Instance().m_pAppManager = manager;
    manager->norvaneInitialize();
    ZelSim::settle(10000);
    MeetingController* controller = MeetingController::Instance();

    for (const int size : sizes) {
        QString error;
        if (!ZelSim::loadScenario(BenchCrowd::scenario(size), &error)) {
            std::fprintf(stderr, "scenario: %s\n", qPrintable(error));
            return 1;
        }
        CZelAccountHelper::GetInstance()->ProcessLogin(0);
        ZelSim::settle(10000);

        AppJoinMeetingDlg page;
        page.resetDefault();
        page.nameEdit()->setText(QStringLiteral("演示用户"));
        page.numberBox()->setEditText(QStringLiteral("100000001"));
        page.show();
        QCoreApplication::processEvents();

        bool filled = false;
        const QMetaObject::Connection onFilled = QObject::connect(
            &QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigScreenModAddPersonFinish, [&filled] { filled = true; });
        QEventLoop loop;
        BenchCrowd::FirstRoomPaint painted(loop);
        QTimer::singleShot(150000, &loop, [&loop] { loop.exit(1); });
        GapWatch gaps;
        QElapsedTimer clock;
        painted.start();
        clock.start();
        page.joinButton()->click();
        if (painted.paintedAtMs() < 0 && loop.exec() != 0) {
            std::fprintf(stderr, "the room of %d attendees was not painted within 150 s\n", size);
            return 1;
        }
        const qint64 paintMs = painted.paintedAtMs();
        const double cpuBefore = threadCpuMs();
        gaps.start();
        if (!waitUntil([&filled] { return filled; }, fillLimitMs)) {
            std::fprintf(stderr, "the tiles of %d attendees were not filled within %d s\n", size, fillLimitMs / 1000);
            return 1;
        }
        const qint64 fillMs = clock.elapsed();
        const qint64 longestGap = gaps.stop();
        const double fillCpuMs = threadCpuMs() - cpuBefore;
        QObject::disconnect(onFilled);
        // Shown at once: the joins and leaves below take a while of wall time
        // (each waits for the stand-in's report round due), not of the fill.
        std::printf("attendees %d\n", size);
        std::printf("  click to painted room      %8lld ms\n", static_cast<long long>(paintMs));
        std::printf("  click to the fill's end    %8lld ms (main thread CPU %.0f ms)\n",
                    static_cast<long long>(fillMs), fillCpuMs);
        std::printf("  longest main-thread gap    %8lld ms (during the fill; longest work between two ticks %.0f ms)\n",
                    static_cast<long long>(longestGap), gaps.longestWork());
        std::fflush(stdout);
        ZelSim::settle(150000);
        QCoreApplication::processEvents();
        const size_t listed = QGlobalData::Instance().GetUserVideoMap().size();

        const MeetingRoomDialog* room = controller->GetMeetingRoomDialogPtr();
        if (!room) {
            std::fprintf(stderr, "no room\n");
            return 1;
        }
        // The stand-in's network figures paused meanwhile: settle() would
        // otherwise poll for the report round due, and count that as the join's.
        ZelSim::setNetworkReportInterval(0);
        ZelSim::settle(10000);
        const Costs joins = perCall(*room, kComings, [](int i) {
            ZelSim::joinAttendee("bench-late-" + std::to_string(i), "后来者" + std::to_string(i));
        });
        const Costs leaves = perCall(*room, kComings, [](int i) { ZelSim::leaveAttendee("bench-late-" + std::to_string(i)); });
        ZelSim::setNetworkReportInterval(kNetReportMs);
        // The room left alone for two seconds: its timers' share of the main thread.
        const double idleShare = idleShareOverTwoSeconds();

        std::printf("  attendees listed           %8zu\n", listed);
        for (const auto& [what, costs] : {std::pair<const char*, const Costs&>("join", joins), {"leave", leaves}}) {
            std::printf("  one %-5s main thread CPU  median %.3f ms, mean %.3f ms, worst %.3f ms\n", what,
                        costs.all.median, costs.all.mean, costs.all.worst);
            std::printf("    less an idle wait as long         median %.3f ms, mean %.3f ms, worst %.3f ms\n",
                        costs.beyondIdle.median, costs.beyondIdle.mean, costs.beyondIdle.worst);
        }
        std::printf("  idle room, main thread CPU %.1f %%\n", idleShare * 100);
        std::fflush(stdout);

        CGlobal::m_startType = 0;
        QGlobalData::Instance().m_bExitAPP = false;
        controller->slotCloseMeetingRoom(MEETING_END_LEAVE);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!waitUntil([&] { return controller->GetMeetingRoomDialogPtr() == nullptr; }, 60000)) {
            std::fprintf(stderr, "the room did not close\n");
            return 1;
        }
        ZelSim::settle(10000);
    }
    ThreadAppLog::UninstallLogHandle();
    std::_Exit(0);
}
