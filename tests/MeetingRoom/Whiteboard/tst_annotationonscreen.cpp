// Annotating the user's own screen share on a real desktop: Xvfb under
// icewm, with no compositing manager, under xcompmgr and under picom. The
// screen keeps showing what the user shares (another program's window of
// one colour) everywhere but where he draws, he can draw over that window,
// and 互动批注 pressed again takes his strokes away. Without a compositing
// manager the layer follows one that starts and stops while he annotates,
// and a menu he opens and closes over it leaves him drawing over the other
// program's window.
// What the screen shows is read from the X server's root window.
#include "OnEachDesktop.h"
#include "RoomFixture.h"
#include "ShareOnScreen.h"
#include "SharePickerDriver.h"
#include "WhiteboardTestSupport.h"

#include "Component/CompositingManager.h"
#include "MeetingRoom/Share/DlgShareToolMoreMenu.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoard.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardToolbar.h"
#include "ZelSimWhiteboard.h"

#include <QApplication>
#include <QProcess>

using ShareOnScreen::near;
using ShareOnScreen::OtherProgram;
using X11Test::Compositor;

namespace {

constexpr int kHang = TestWaits::kHangMs;
// What the user shares: another program's window of one colour, its
// pixels drawn by the X server itself.
const QColor kShared(0x20, 0xA0, 0x60);
const QRect kSharedArea(100, 150, 1720, 650);

// What the screen shows over the shared window: its colour everywhere but
// on the strokes (within reach of them), which show the pen's colour, and
// on the drawer's name the kit writes beside the end of each.
struct Drawn {
    QVector<QLineF> strokes;   // screen coordinates, each ending where it was drawn to
    qreal reach = 10;

    bool covers(const QPoint& at) const
    {
        for (const QLineF& s : strokes) {
            const QPointF d = s.p2() - s.p1();
            const qreal len2 = QPointF::dotProduct(d, d);
            const qreal t = len2 > 0 ? qBound<qreal>(0, QPointF::dotProduct(at - s.p1(), d) / len2, 1) : 0;
            if (QLineF(at, s.p1() + t * d).length() <= reach)
                return true;
            if (QRect(s.p2().toPoint() + QPoint(2, -24), QSize(80, 30)).contains(at))
                return true;
        }
        return false;
    }
};

QString wrongPixels(const X11Test::Probe& probe, const QWidget* layer, const Drawn& drawn, const QColor& pen)
{
    const QImage seen = probe.image(probe.root(), kSharedArea);
    if (seen.size() != kSharedArea.size())
        return QStringLiteral("the screen could not be read");
    const QRegion others = ShareOnScreen::ourWindowsBut(probe, layer);
    int covered = 0;
    QString first;
    for (int y = 0; y < seen.height(); y += 4) {
        for (int x = 0; x < seen.width(); x += 4) {
            const QPoint at = kSharedArea.topLeft() + QPoint(x, y);
            if (drawn.covers(at) || others.contains(at) || near(seen.pixel(x, y), kShared.rgb(), 8))
                continue;
            if (++covered == 1)
                first = QStringLiteral("(%1, %2) shows %3").arg(at.x()).arg(at.y()).arg(QColor(seen.pixel(x, y)).name());
        }
    }
    // The strokes themselves are seen: in the middle of each the pen's
    // colour, as much of it as the pixel under the line takes.
    for (const QLineF& s : drawn.strokes) {
        const QPoint mid = s.center().toPoint();
        if (others.contains(mid))
            continue;
        bool shows = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QRgb shown = seen.pixel(mid - kSharedArea.topLeft() + QPoint(dx, dy));
                shows = shows || (near(shown, pen.rgb(), 60) && !near(shown, kShared.rgb(), 60));
            }
        if (!shows)
            return QStringLiteral("the stroke at (%1, %2) shows %3, not the pen's %4")
                .arg(mid.x())
                .arg(mid.y())
                .arg(QColor(seen.pixel(mid - kSharedArea.topLeft())).name(), pen.name());
    }
    return covered ? QStringLiteral("%1 sampled pixel(s) of the shared window hidden, %2").arg(covered).arg(first)
                   : QString();
}

bool running(DlgWhiteBoard* wb) { return wb && wb->isKitRunning() && ZelSim::whiteboard().run == 2; }

void pressAnnotate()
{
    QVERIFY(ShareOnScreen::pressShareBar(DlgShareToolBar::BtnAnnotate));
    QVERIFY(ZelSim::settle());
}

} // namespace

class TstAnnotationOnScreen : public QObject {
    Q_OBJECT
    X11Test::Session m_session;
    ControllerTest::ControllerTestRun m_run;
    RoomTest::RoomFixture m_room;

    // Inside: the user shares his screen, then presses 互动批注 and takes
    // the pen: the layer over the screen, its tools shown.
    DlgWhiteBoard* annotatingWithThePen()
    {
        if (!WhiteboardTest::joinWithFreshTools(m_room))
            return nullptr;
        if (!SharePickerDriver::choose(m_room.room()->GetSelectShareSourcePtr(), SharePickerDriver::Kind::Display)
            || !ZelSim::settle())
            return nullptr;
        pressAnnotate();
        DlgWhiteBoard* layer = nullptr;
        const bool tools = QTest::qWaitFor(
            [&layer] {
                layer = DlgWhiteBoard::GetAnnonateInstLocalSharePtr();
                return running(layer) && layer->toolbar()->isVisible();
            },
            kHang);
        if (!tools || !QTest::qWaitForWindowExposed(layer, kHang)
            || !WhiteboardTest::pressToolbarButton(layer->toolbar(), DlgWhiteBoardToolbar::BtnPen))
            return nullptr;
        return layer;
    }

    // A stroke of the pen between two screen points, drawn on the layer.
    static QLineF drawOn(DlgWhiteBoard* layer, const QPoint& from, const QPoint& to)
    {
        WhiteboardTest::drawLine(layer->mapFromGlobal(from), layer->mapFromGlobal(to));
        return QLineF(from, to);
    }

    static QColor penColour() { return ZelSim::whiteboardColor(ZelSim::whiteboard().colorIdx); }

    // The screen shows the shared window but for the strokes, which show.
    static void screenShows(DlgWhiteBoard* layer, const Drawn& drawn)
    {
        X11Test::Probe probe;
        QString why;
        const bool shown = QTest::qWaitFor(
            [&] {
                why = wrongPixels(probe, layer, drawn, penColour());
                return why.isEmpty();
            },
            kHang);
        QVERIFY2(shown, qPrintable(why));
    }

private slots:
    void initTestCase()
    {
        if (X11Test::inside()) {
            m_run.begin();
            return;
        }
        X11Test::startOrSkip(m_session);
    }
    void cleanupTestCase()
    {
        if (!X11Test::inside())
            return;
        m_run.end();
    }
    void init() { X11Test::skipInTheOtherRun(); }
    void cleanup()
    {
        if (X11Test::inside())
            QVERIFY(WhiteboardTest::closeBoardsAndRoom(m_room));
    }

    // Outside: the checks below, run inside the session on each desktop.
    void onEachDesktop_data() { X11Test::compositorRows(); }
    void onEachDesktop()
    {
        QFETCH(Compositor, compositor);
        QStringList checks{QStringLiteral("strokesAloneHideTheScreen")};
        if (compositor == Compositor::None)
            checks << QStringLiteral("followsACompositingManagerThatComesAndGoes")
                   << QStringLiteral("drawsOverTheOtherProgramOnceAMenuClosed");
        X11Test::checkInside(m_session, compositor, checks);
    }

    // Inside: annotating his share, the user sees what he shares wherever
    // he has not drawn, draws over another program's window as over any
    // place, and 互动批注 pressed again takes the strokes away.
    void strokesAloneHideTheScreen()
    {
        OtherProgram shared(kSharedArea, kShared);
        QVERIFY(shared.ok());
        DlgWhiteBoard* layer = annotatingWithThePen();
        QVERIFY(layer);
        Drawn drawn;
        drawn.reach = ZelSim::whiteboardWidth(ZelSim::whiteboard().widthIdx) + 6;
        drawn.strokes << drawOn(layer, QPoint(300, 400), QPoint(900, 420));
        QTRY_COMPARE(ZelSim::whiteboard().strokes, 1);
        screenShows(layer, drawn);

        // A click of the pen where nothing is drawn yet, over the other
        // program's window, made by the X server as the user's is.
        const QPoint dot(1200, 600);
        X11Test::Probe probe;
        QVERIFY(probe.click(dot));
        QTRY_COMPARE(ZelSim::whiteboard().strokes, 2);
        drawn.strokes << QLineF(dot, dot);
        screenShows(layer, drawn);

        pressAnnotate();
        QTRY_VERIFY(!DlgWhiteBoard::GetAnnonateInstLocalSharePtr());
        screenShows(nullptr, Drawn());
    }

    // Inside, on a desktop without a compositing manager: one starts while
    // the user annotates, and stops again; all along the screen shows what
    // he shares and what he drew, and he draws over the other program.
    void followsACompositingManagerThatComesAndGoes()
    {
        CompositingManager* watch = CompositingManager::instance();
        QVERIFY(!watch->isRunning());
        OtherProgram shared(kSharedArea, kShared);
        QVERIFY(shared.ok());
        DlgWhiteBoard* layer = annotatingWithThePen();
        QVERIFY(layer);
        Drawn drawn;
        drawn.reach = ZelSim::whiteboardWidth(ZelSim::whiteboard().widthIdx) + 6;
        drawn.strokes << drawOn(layer, QPoint(300, 400), QPoint(900, 420));
        screenShows(layer, drawn);

        QProcess compositor;
        compositor.start(QStringLiteral("xcompmgr"), {});
        QVERIFY2(compositor.waitForStarted(kHang), qPrintable(compositor.errorString()));
        QTRY_VERIFY(watch->isRunning());
        drawn.strokes << drawOn(layer, QPoint(300, 700), QPoint(900, 650));
        screenShows(layer, drawn);

        compositor.terminate();
        QVERIFY(compositor.waitForFinished(kHang));
        QTRY_VERIFY(!watch->isRunning());
        screenShows(layer, drawn);
        const QPoint dot(1500, 300);
        QVERIFY(X11Test::Probe().click(dot));
        QTRY_COMPARE(ZelSim::whiteboard().strokes, 3);
        drawn.strokes << QLineF(dot, dot);
        screenShows(layer, drawn);
    }

    // Inside, on a desktop without a compositing manager: the share
    // toolbar's 更多 opened while the user annotates closes on his click
    // over the other program's window, as a pop-up does; his next click
    // there draws again.
    void drawsOverTheOtherProgramOnceAMenuClosed()
    {
        OtherProgram shared(kSharedArea, kShared);
        QVERIFY(shared.ok());
        DlgWhiteBoard* layer = annotatingWithThePen();
        QVERIFY(layer);
        X11Test::Probe probe;
        QVERIFY(ShareOnScreen::pressShareBar(DlgShareToolBar::BtnMore));
        DlgShareToolMoreMenu* menu = DlgShareToolMoreMenu::GetInstance();
        QTRY_VERIFY(menu->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(menu, kHang));
        const QPoint away(1200, 600);
        const QPoint dot(1500, 300);
        for (const QPoint& at : {away, dot})
            QVERIFY2(!ShareOnScreen::ourWindowsBut(probe, layer).contains(at), "a window of ours lies there");
        QVERIFY(probe.click(away));
        QTRY_VERIFY(!menu->isVisible());
        QVERIFY(ZelSim::settle());
        const int strokes = ZelSim::whiteboard().strokes;
        QVERIFY(probe.click(dot));
        QTRY_COMPARE(ZelSim::whiteboard().strokes, strokes + 1);
    }
};

ZEL_TEST_MAIN(TstAnnotationOnScreen)
#include "tst_annotationonscreen.moc"
