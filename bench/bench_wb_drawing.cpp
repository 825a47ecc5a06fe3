// Drawing rate of the whiteboard kit: pointer moves with the left button
// held over a 1920 x 1080 board, each move's repaint run before the next, in
// strokes of 200 moves (pen, then highlighter, then a shape's outline).
// Run by hand: bench_wb_drawing [seconds] [rounds] (default 2 s, 5 rounds).
//
// Aim in a release build: over 2,000 pointer moves a second.

#include "LumoWBSDK.h"
#include "ZelSim.h"
#include "ZelSimWhiteboard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Measures how fast a whiteboard view takes synthetic mouse input. The main function starts the
// kit on a hidden-platform window and pumps events until this delegate reports back, then sends
// press, move and release events straight to the drawing view. Each round counts its moves against
// its own clock, and the rates of the rounds give the median, minimum and maximum printed at the
// end. The delegate must be set before the kit is initialised, and the view is fetched only after
// the host widget is attached.
struct Started : LumoWBDelegate {
    bool done = false;
    bool ok = false;
    void wbInitCompleted(bool success, const QString&) override
    {
        done = true;
        ok = success;
    }
};

// Runs a nested event loop, so timers and queued calls are delivered during the wait. The loop is
// also the timer's context object.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Delivered synchronously, so the event can live on the stack. The buttons argument is the state
// after the event: left for press and move, none for release.
void send(QWidget* view, QEvent::Type type, const QPointF& pt, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pt, view->mapToGlobal(pt.toPoint()), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
}

} // namespace

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    // Must precede the QApplication, which picks its platform plugin on construction; a value
    // already set wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir userData;
    qputenv("ZELMEETING_USER_DATA_DIR", userData.path().toUtf8());
    QApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    ZelSim::setJournalMode(ZelSim::JournalMode::Off);

    QWidget host;
    host.setObjectName(QStringLiteral("benchBoard"));
    host.setGeometry(0, 0, 1920, 1080);
    host.show();
    Started delegate;
    LumoWB* kit = LumoWB::shared();
    kit->setDelegate(&delegate);
    LumoWBInfoModel model;
    model.setRoomId(QStringLiteral("board-bench"));
    model.setUserid(QStringLiteral("u10001"));
    kit->initWBWithConfig(model, 1920, 1080);
    // Waits at most about 1 s (100 turns of 10 ms). On a timeout ok is still false, so the check
    // below covers that as well as a reported failure.
    for (int i = 0; i < 100 && !delegate.done; ++i)
        runFor(10);
    if (!delegate.ok) {
        std::fprintf(stderr, "bench_wb_drawing: the kit did not start\n");
        return 1;
    }
    kit->setWBViewWithWbView(&host, false);
    kit->updataFrameWithFrame(QRect(0, 0, 1920, 1080));
    runFor(50);
    QWidget* view = ZelSim::whiteboardView();
    if (!view) {
        std::fprintf(stderr, "bench_wb_drawing: no drawing view\n");
        return 1;
    }

    const int tools[] = {1, 11, 12};
    std::vector<double> rates;
    long total = 0;
    for (int r = 0; r < rounds; ++r) {
        long moves = 0;
        int stroke = 0;
        QElapsedTimer wall;
        wall.start();
        // The time is checked between strokes only, so a round finishes its last stroke and the
        // rate divides by the time really taken.
        while (wall.elapsed() < seconds * 1000) {
            const int tool = tools[stroke % 3];
            kit->changeToolWithTool(tool, QStringLiteral("0"));
            kit->setDiagramTypeWithKind(tool == 12 ? stroke % 7 : 4);
            // Start heights stay within 40 to 1039: stroke 30 gives 1110 % 1000 + 40 = 150. With
            // the 30 pixel wave the path remains on the board.
            const double y0 = 40 + (stroke * 37) % 1000;
            send(view, QEvent::MouseButtonPress, QPointF(20, y0), Qt::LeftButton);
            for (int i = 1; i <= 200; ++i) {
                const QPointF pt(20 + i * 9, y0 + 30 * std::sin(i / 8.0));
                send(view, QEvent::MouseMove, pt, Qt::LeftButton);
                QCoreApplication::processEvents();
                ++moves;
            }
            send(view, QEvent::MouseButtonRelease, QPointF(20 + 200 * 9, y0), Qt::NoButton);
            QCoreApplication::processEvents();
            if (++stroke % 60 == 0)
                kit->changeToolWithTool(9, QStringLiteral("0"));   // a clear now and then keeps pages light
        }
        const double rate = double(moves) / (double(wall.nsecsElapsed()) / 1e9);
        rates.push_back(rate);
        total += moves;
        std::printf("  round %d: %ld moves, %.0f moves/s, %d strokes on the page\n", r + 1, moves, rate,
                    ZelSim::whiteboard().strokes);
    }
    std::vector<double> sorted = rates;
    std::sort(sorted.begin(), sorted.end());
    std::printf("bench_wb_drawing: 1920x1080 board, %d rounds of %d s, %ld moves\n", rounds, seconds, total);
    // For an even number of rounds this is the upper middle value: index 2 of 4.
    std::printf("  pointer moves a second: median %.0f (min %.0f, max %.0f), aim > 2000\n", sorted[sorted.size() / 2],
                sorted.front(), sorted.back());
    // The delegate is a local of main, so the kit must drop its pointer before it goes.
    kit->setDelegate(nullptr);
    ZelSim::reset();
    return 0;
}
