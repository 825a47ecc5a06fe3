// A meeting of thousands, as the user meets it: the click on the join page's
// button, the room's first paint, the screen module filled with every tile,
// then attendees joining and leaving one at a time. The program's receivers
// are all connected and the stand-in answers as the service does (a scenario
// room's "crowd"). For each size:
//   - click to the room's first paint, and to the end of the tile fill;
//   - the main thread's CPU time during the fill, and its longest gap (the
//     longest the event loop did not get to a 1 ms timer: how long input
//     would wait), with the longest CPU time the thread spent between two
//     ticks (the gap's own work, which a busy machine does not stretch);
//   - the same watch after the fill's end, until the stand-in has settled and
//     a quiet second followed (no work between two ticks over 10 ms), and
//     when that was;
//   - the main thread's CPU time of one join and of one leave of another
//     attendee (31 each: median, middle half and all), from the call until
//     the stand-in has settled, the room's attendee refresh that follows has
//     run, the worker has sorted the list anew and what all that posted
//     (the list's update, repaints, library calls) is done; and the same less
//     the CPU of an idle wait as long, right after. While they are timed the
//     idle room's periodic work that no join causes is held out: the
//     stand-in's own pace is held still (its render thread's frames, its
//     capture thread's audio, its network figures), and each timed stretch
//     starts right after a paint of the room's clock, so the clock's next
//     repaint (once a second) falls after it; the room's other timers run on.
//     Their handling varied the figures by more than a join costs;
//   - what the idle room costs the main thread, with the stand-in's pace and
//     with it held still.
// Aims in a release build: the fill of 10,000 within 10 s, no gap over 50 ms,
// a join or a leave within 1 ms at every size.
// Run by hand: bench_crowd [attendees ...]   (default 1000 5000 10000)
// Instructions of the timed joins and leaves: valgrind --tool=callgrind
//   --collect-atstart=no --separate-threads=yes --toggle-collect='*timedStretch*'
//   bench_crowd 1000; the main thread's file has a stretch per call, joins
//   and leaves apart as two functions.

#include "BenchApp.h"
#include "BenchCrowd.h"
#include "BenchGaps.h"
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
#include "ThreadCallSignalSDK.h"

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
#include <string>
#include <vector>

namespace {

using BenchGaps::threadCpuMs;

constexpr int kCallsTimed = 31;
constexpr double kQuietWorkMs = 10;

using BenchCrowd::waitUntil;

// The room left alone for ms: its own timers run meanwhile.
void idleFor(qint64 ms)
{
    bool over = false;
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    QObject::connect(&wake, &QTimer::timeout, [&over] { over = true; });
    wake.start(int(ms));
    waitUntil([&over] { return over; }, int(ms) + 10000);
}

// The main thread's share of the room left alone for two seconds.
double idleShareOverTwoSeconds()
{
    const double before = threadCpuMs();
    QElapsedTimer idle;
    idle.start();
    idleFor(2000);
    return (threadCpuMs() - before) / double(idle.elapsed());
}

// The stand-in's own pace held still: the render thread's frames, the capture
// thread's audio and the network figures, put back as they were at the end.
class PaceHeldStill {
public:
    PaceHeldStill()
        : m_frameRate(ZelSim::frameRate()), m_captureRate(ZelSim::captureRate()),
          m_netReportMs(ZelSim::networkReportInterval())
    {
        ZelSim::setFrameRate(0);
        ZelSim::setCaptureRate(0);
        ZelSim::setNetworkReportInterval(0);
        ZelSim::settle(10000);
        // A frame handed over before the stop may still be on its way.
        idleFor(200);
    }
    ~PaceHeldStill()
    {
        ZelSim::setFrameRate(m_frameRate);
        ZelSim::setCaptureRate(m_captureRate);
        ZelSim::setNetworkReportInterval(m_netReportMs);
    }
    PaceHeldStill(const PaceHeldStill&) = delete;
    PaceHeldStill& operator=(const PaceHeldStill&) = delete;

private:
    const int m_frameRate;
    const int m_captureRate;
    const int m_netReportMs;
};

struct Spread {
    double median = 0;
    double lowQuarter = 0;
    double highQuarter = 0;
    double least = 0;
    double most = 0;
};

struct Costs {
    Spread all;
    Spread beyondIdle;   // less an idle wait as long
};

Spread spread(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return {v[n / 2], v[n / 4], v[(3 * n) / 4], v.front(), v.back()};
}

// The room's own periodic repaint (its clock, once a second) kept out of a
// timed stretch: the stretch starts right after the room painted.
void afterRoomPaint(const BenchCrowd::RoomPaints& paints)
{
    const quint64 seen = paints.paints();
    waitUntil([&paints, seen] { return paints.paints() != seen; }, 1500);
}

// What the worker thread was asked before is done, and what it posted to the
// main thread (the attendee list's new order) is there to be handled.
void workerDone()
{
    QThread* worker = QGlobalData::Instance().m_pThreadCallSignalSDK;
    if (worker && worker->isRunning())
        QMetaObject::invokeMethod(worker, [] {}, Qt::BlockingQueuedConnection);
}

// One call and all it sets off, as perCall times it. Not inlined: callgrind's
// --toggle-collect='*timedStretch*' counts exactly these stretches.
template <typename Call> Q_NEVER_INLINE void timedStretch(const MeetingRoomDialog& room, Call call)
{
    call();
    ZelSim::settle(60000);
    waitUntil([&room] { return !room.isFreshAttendeeTimerActive(); }, 60000);
    ZelSim::settle(60000);
    workerDone();
    ZelSim::settle(60000);
}

// Main-thread CPU of each call of op, until the stand-in has settled, the
// room's attendee refresh that follows a change has run, the worker has
// sorted the list anew and what all that posted (repaints, library calls) is
// done. Each call is followed by as long a wait with nothing happening,
// whose CPU time is what the idle room cost the call; both start right after
// a paint of the room's clock.
template <typename Op> Costs perCall(const MeetingRoomDialog& room, const BenchCrowd::RoomPaints& paints, int count, Op op)
{
    std::vector<double> ms, beyond;
    for (int i = 0; i < count; ++i) {
        afterRoomPaint(paints);
        QElapsedTimer wall;
        wall.start();
        const double before = threadCpuMs();
        timedStretch(room, [&op, i] { op(i); });
        const double after = threadCpuMs();
        ms.push_back(after - before);
        const qint64 took = wall.elapsed();
        afterRoomPaint(paints);
        const double idleBefore = threadCpuMs();
        idleFor(took);
        beyond.push_back(ms.back() - (threadCpuMs() - idleBefore));
    }
    return {spread(ms), spread(beyond)};
}

// Watches on after the fill's end until the stand-in has settled and a second
// passed in which the main thread never worked over kQuietWorkMs between two
// ticks. Returns when that second ended, in ms after the call (-1: no quiet
// second within the limit).
qint64 untilQuiet(int limitMs)
{
    QElapsedTimer since;
    since.start();
    ZelSim::settle(limitMs);
    while (since.elapsed() < limitMs) {
        BenchGaps::Probe second;
        second.start();
        idleFor(1000);
        second.stop();
        if (second.longestWorkMs() <= kQuietWorkMs)
            return since.elapsed();
    }
    return -1;
}

void printCosts(const char* what, const Costs& costs)
{
    const auto line = [](const char* label, const Spread& s) {
        std::printf("%s median %.3f ms, middle half %.3f to %.3f ms, all %.3f to %.3f ms\n", label, s.median,
                    s.lowQuarter, s.highQuarter, s.least, s.most);
    };
    std::printf("  one %-5s main thread CPU (%d calls, the stand-in's pace held still, after a paint of the room's "
                "clock)\n",
                what, kCallsTimed);
    line("    as measured                ", costs.all);
    line("    less an idle wait as long  ", costs.beyondIdle);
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
    constexpr int kTailLimitMs = 150000;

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
        BenchCrowd::RoomPaints painted(loop);
        QTimer::singleShot(150000, &loop, [&loop] { loop.exit(1); });
        BenchGaps::Probe gaps;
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
        gaps.stop();
        const double fillCpuMs = threadCpuMs() - cpuBefore;
        QObject::disconnect(onFilled);
        // Shown at once: what follows takes a while of wall time, not of the fill.
        std::printf("attendees %d\n", size);
        std::printf("  click to painted room      %8lld ms\n", static_cast<long long>(paintMs));
        std::printf("  click to the fill's end    %8lld ms (main thread CPU %.0f ms)\n",
                    static_cast<long long>(fillMs), fillCpuMs);
        std::printf("  longest main-thread gap    %8.0f ms (during the fill; longest work between two ticks %.0f ms)\n",
                    gaps.longestMs(), gaps.longestWorkMs());
        std::fflush(stdout);

        BenchGaps::Probe tail;
        tail.start();
        const qint64 quietAtMs = untilQuiet(kTailLimitMs);
        tail.stop();
        if (quietAtMs < 0) {
            std::fprintf(stderr, "the room of %d attendees was not quiet within %d s of the fill\n", size,
                         kTailLimitMs / 1000);
            return 1;
        }
        std::printf("  after the fill             %8.0f ms (until settled and a quiet second, %lld ms after the fill's "
                    "end; longest work between two ticks %.0f ms)\n",
                    tail.longestMs(), static_cast<long long>(quietAtMs), tail.longestWorkMs());
        const size_t listed = QGlobalData::Instance().GetUserVideoMap().size();
        std::printf("  attendees listed           %8zu\n", listed);
        std::fflush(stdout);

        const MeetingRoomDialog* room = controller->GetMeetingRoomDialogPtr();
        if (!room) {
            std::fprintf(stderr, "no room\n");
            return 1;
        }
        // The room left alone for two seconds: its timers' share of the main thread.
        const double idleShare = idleShareOverTwoSeconds();
        double idleStillShare = 0;
        Costs joins;
        Costs leaves;
        {
            const PaceHeldStill still;
            idleStillShare = idleShareOverTwoSeconds();
            joins = perCall(*room, painted, kCallsTimed, [](int i) {
                ZelSim::joinAttendee("bench-late-" + std::to_string(i), "后来者" + std::to_string(i));
            });
            leaves = perCall(*room, painted, kCallsTimed,
                             [](int i) { ZelSim::leaveAttendee("bench-late-" + std::to_string(i)); });
        }
        printCosts("join", joins);
        printCosts("leave", leaves);
        std::printf("  idle room, main thread CPU %.1f %% (the stand-in's pace held still: %.2f %%)\n", idleShare * 100,
                    idleStillShare * 100);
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
