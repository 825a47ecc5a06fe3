// The stand-in whiteboard kit: a run's start and end with its reports, the
// pointer drawing into the host's view, undo, redo, clearing, erasing,
// pages, the screenshot, and the web interface's two whiteboard questions.
#include "TestSupport.h"

#include "LumoWBSDK.h"
#include "ZelMeetingApi.h"
#include "ZelSim.h"
#include "ZelSimWhiteboard.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>

namespace {

// What the kit reported, in order.
struct Recorder : LumoWBDelegate {
    // Each report becomes one short text, so a single comparison checks which reports came, with
    // what arguments and in what order. A bool is written as 1 or 0, as in "init 1 board-1".
    QStringList events;
    QWidget* view = nullptr;
    void wbInitCompleted(bool ok, const QString& room) override
    {
        events << QStringLiteral("init %1 %2").arg(ok).arg(room);
    }
    void wbExitCompleted(bool ok) override { events << QStringLiteral("exit %1").arg(ok); }
    void wbDestroyCompleted() override { events << QStringLiteral("destroy"); }
    void wbMouseDown() override { events << QStringLiteral("down"); }
    void wbUpdatePageInfoWithCurPage(int cur, int total) override
    {
        events << QStringLiteral("page %1/%2").arg(cur).arg(total);
    }
    void wbGetControlView(QWidget* v) override
    {
        view = v;
        events << QStringLiteral("view");
    }
    void wbOperationDisableWithTool(int tool, bool disable) override
    {
        // The flag says disabled, so true reads "off": "tool 10 on" means that tool 10 has just
        // become available.
        events << QStringLiteral("tool %1 %2").arg(tool).arg(disable ? "off" : "on");
    }
};

// Sends a whole drag straight to the view. sendEvent() returns only once the event is handled, so
// the stroke count can be read right afterwards without settle().
void stroke(QWidget* view, const QPoint& from, const QPoint& to)
{
    auto send = [view](QEvent::Type type, const QPoint& pt, Qt::MouseButtons held) {
        QMouseEvent event(type, pt, view->mapToGlobal(pt), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    // Eight even moves, the last landing exactly on the end. From (50, 100) to (250, 100) they go
    // 25 pixels at a time: 75, 100 and so on up to 250.
    for (int i = 1; i <= 8; ++i)
        send(QEvent::MouseMove, from + (to - from) * i / 8, Qt::LeftButton);
    // A release reports the buttons still held afterwards, hence none, while the press counts its
    // own button as held.
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// grab() renders the widget and its children afresh, so a change in the model shows here whether
// or not the window has been repainted yet.
QColor pixel(QWidget* w, const QPoint& pt) { return w->grab().toImage().pixelColor(pt); }

// What the host's window shows: the pixels its repaints left, not a fresh render.
QImage shown(QWidget* window) { return window->screen()->grabWindow(window->winId()).toImage(); }

// The drawer's name as the kit writes it beside a stroke ending at end,
// alone on a clear picture of that size.
QImage nameAlone(const QSize& size, const QPointF& end, const QString& name)
{
    // The size, the font and the offset have to match the way the kit draws the name, or the
    // pixels compared no longer line up. A stroke ending at (190, 150) puts the start of the
    // text's baseline at (196, 144).
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    QFont font;
    font.setPixelSize(11);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(end + QPointF(6, -6), name);
    return image;
}

// The pixels where the name alone has ink (its glyphs' cores).
QVector<QPoint> ink(const QImage& alone)
{
    QVector<QPoint> points;
    for (int y = 0; y < alone.height(); ++y)
        for (int x = 0; x < alone.width(); ++x)
            if (qAlpha(alone.pixel(x, y)) > 160)
                points << QPoint(x, y);
    return points;
}

bool inked(const QImage& seen, const QPoint& at)
{
    const QColor c = seen.pixelColor(at);
    // Looks at the darkest channel: white gives 255 and counts as empty, while pure red has a 0 in
    // green and blue and counts as ink.
    return qMin(c.red(), qMin(c.green(), c.blue())) < 200;   // anything but the white board
}

// How many of the name's ink pixels at end the window shows inked.
int inkShown(const QImage& seen, const QPointF& end, const QString& name, int* of)
{
    // The total goes out through of, so the caller can ask for all of them and can also tell a
    // full match from a name that had no ink at all.
    const QVector<QPoint> points = ink(nameAlone(seen.size(), end, name));
    *of = points.size();
    return int(std::count_if(points.begin(), points.end(), [&seen](const QPoint& at) { return inked(seen, at); }));
}

} // namespace

class TstZelSimWhiteboard : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    // The host owns the board's view through the widget tree, so resetting this pointer deletes
    // the view as well.
    std::unique_ptr<QWidget> m_host;
    Recorder m_rec;

    // A running board over the host, its view laid.
    [[nodiscard]] bool start(const QStringList& allowDelete = {})
    {
        // Brings up the board in the order the tests rely on: delegate, model, start, view, frame,
        // colour. False means that the start failed or that no view exists, and the test should
        // stop there.
        LumoWB* kit = LumoWB::shared();
        // Set before the start, or the first report would find nobody to record it.
        kit->setDelegate(&m_rec);
        LumoWBInfoModel model;
        model.setRoomId(QStringLiteral("board-1"));
        model.setUserid(QStringLiteral("u10001"));
        model.setArrAllowDel(allowDelete);
        kit->initWBWithConfig(model, m_host->width(), m_host->height());
        // Run 2 is a board that started, whereas a failed start leaves 3. The view is attached
        // only after the start has answered.
        if (!ZelSim::settle() || ZelSim::whiteboard().run != 2)
            return false;
        kit->setWBViewWithWbView(m_host.get(), false);
        // The view fills the host from its top left corner, so a point given to stroke() is the
        // same point in pixel() on the host.
        kit->updataFrameWithFrame(m_host->rect());
        // The pixel checks take white to mean that nothing is drawn there.
        kit->setWbBgColorWithWbColor(Qt::white, Qt::white);
        return ZelSim::settle() && ZelSim::whiteboardView();
    }

private slots:
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        m_host = std::make_unique<QWidget>();
        m_host->setObjectName(QStringLiteral("host"));
        // Large enough for every stroke drawn in these tests, so none is clipped at an edge.
        m_host->setGeometry(100, 100, 400, 300);
        m_host->show();
        // A fresh recorder drops the events and also the view pointer, which the previous host
        // took with it.
        m_rec = Recorder{};
    }
    void cleanup()
    {
        // The host goes first with the view inside it, then the library is reset, and the user
        // data is dropped last so that it outlives everything the library does while stopping.
        m_host.reset();
        ZelSim::reset();
        m_data.reset();
    }

    void startReportsTheViewAndThePage()
    {
        QVERIFY(start());
        // The full list in order: the start is reported first, then the view as it is attached,
        // then the page.
        QCOMPARE(m_rec.events, (QStringList{"init 1 board-1", "view", "page 1/1"}));
        QCOMPARE(m_rec.view, ZelSim::whiteboardView());
        QCOMPARE(m_rec.view->parentWidget(), m_host.get());
        QCOMPARE(m_rec.view->geometry(), m_host->rect());
    }

    void startFails_data()
    {
        QTest::addColumn<bool>("scripted");
        QTest::addColumn<QString>("room");
        QTest::newRow("scripted") << true << "board-1";
        QTest::newRow("no room") << false << "";
    }
    void startFails()
    {
        QFETCH(bool, scripted);
        QFETCH(QString, room);
        // A scripted result other than 0 makes the start fail even though the room is in order.
        if (scripted)
            ZelSim::setResult(QStringLiteral("LumoWB::initWBWithConfig"), 1);
        LumoWB* kit = LumoWB::shared();
        kit->setDelegate(&m_rec);
        LumoWBInfoModel model;
        model.setRoomId(room);
        kit->initWBWithConfig(model, 400, 300);
        QVERIFY(ZelSim::settle());
        // The failure is the only report: no view and no page follow it.
        QCOMPARE(m_rec.events, QStringList{QStringLiteral("init 0 %1").arg(room)});
        QCOMPARE(ZelSim::whiteboard().run, 3);
        // A failed run still ends like any other.
        kit->exitWithNeedLogout(true);
        QVERIFY(ZelSim::settle());
        QCOMPARE(m_rec.events.last(), QStringLiteral("exit 1"));
    }

    void penDrawsUndoAndRedoRestore()
    {
        QVERIFY(start());
        QWidget* view = ZelSim::whiteboardView();
        // Drops what start() produced, so the lists below hold only what the drawing caused.
        m_rec.events.clear();
        stroke(view, QPoint(50, 100), QPoint(250, 100));
        QVERIFY(ZelSim::settle());
        QCOMPARE(pixel(m_host.get(), QPoint(150, 100)), ZelSim::whiteboardColor(2));
        // Forty pixels below the line the board is still white, so the colour above comes from the
        // stroke and not from a filled area.
        QCOMPARE(pixel(m_host.get(), QPoint(150, 140)), QColor(Qt::white));
        QCOMPARE(m_rec.events, (QStringList{"down", "tool 10 on"}));
        // Tool 10 undoes and tool 15 redoes.
        LumoWB::shared()->changeToolWithTool(10, QStringLiteral("0"));
        QVERIFY(ZelSim::settle());
        QCOMPARE(pixel(m_host.get(), QPoint(150, 100)), QColor(Qt::white));
        // Skips the two events already checked. Undoing the only stroke leaves nothing more to
        // undo and something to redo, so one tool goes off and the other on.
        QCOMPARE(m_rec.events.mid(2), (QStringList{"tool 10 off", "tool 15 on"}));
        LumoWB::shared()->changeToolWithTool(15, QStringLiteral("0"));
        QVERIFY(ZelSim::settle());
        QCOMPARE(pixel(m_host.get(), QPoint(150, 100)), ZelSim::whiteboardColor(2));
        // Redo brings the same stroke back and does not add a second.
        QCOMPARE(ZelSim::whiteboard().strokes, 1);
    }

    void toolsDrawTheirKind_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("strokes");
        // The shape kind matters only beside tool 12, where 0 is the square and 5 the arrow; the
        // other rows keep 4.
        QTest::newRow("highlighter") << 11 << 4 << 1;
        QTest::newRow("square") << 12 << 0 << 1;
        QTest::newRow("arrow") << 12 << 5 << 1;
        QTest::newRow("laser leaves nothing") << 2 << 4 << 0;
        QTest::newRow("select draws nothing") << 5 << 4 << 0;
        QTest::newRow("withdrawn right draws nothing") << 14 << 4 << 0;
    }
    void toolsDrawTheirKind()
    {
        QFETCH(int, tool);
        QFETCH(int, kind);
        QFETCH(int, strokes);
        QVERIFY(start());
        LumoWB::shared()->changeToolWithTool(tool, QStringLiteral("0"));
        LumoWB::shared()->setDiagramTypeWithKind(kind);
        stroke(ZelSim::whiteboardView(), QPoint(50, 50), QPoint(250, 200));
        // The laser row shows the difference between drawing and keeping: its trail is not counted
        // as a stroke.
        QCOMPARE(ZelSim::whiteboard().strokes, strokes);
    }

    // With names shown, the drawer's name stands whole beside the end of a
    // stroke, once: not cut where the repaint stopped, nor left behind where
    // a shape's end was while it was dragged. A click of the pen keeps a dot
    // and so its name.
    void drawerNameIsWholeAndOnce_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<QVector<QPoint>>("path");
        // The end moves right by 50 pixels at a time, so the names at neighbouring ends would
        // overlap while those further apart would not.
        QTest::newRow("pen line") << 1 << QVector<QPoint>{{40, 150}, {90, 150}, {140, 150}, {190, 150}};
        QTest::newRow("pen click") << 1 << QVector<QPoint>{{120, 150}};
        // Dragged out, back, then down: the end left earlier is far from the last.
        QTest::newRow("line shape") << 12 << QVector<QPoint>{{50, 150}, {300, 150}, {150, 150}, {150, 250}};
    }
    void drawerNameIsWholeAndOnce()
    {
        QFETCH(int, tool);
        QFETCH(QVector<QPoint>, path);
        const QString name = QStringLiteral("演示用户");
        QVERIFY(start());
        LumoWB* kit = LumoWB::shared();
        kit->updateMyselfNicknameWithNickName(name);
        kit->updateForIsShowDrawerNicknameWithIsShow(true);
        kit->changeToolWithTool(tool, QStringLiteral("0"));
        kit->setDiagramTypeWithKind(4);
        // The picture is taken from the screen, so the window has to be up before it says
        // anything.
        QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
        QWidget* view = ZelSim::whiteboardView();
        // Waits until the last point shows as white, so that an unpainted window is not later
        // taken for ink.
        QTRY_VERIFY(!inked(shown(m_host.get()), path.last()));
        // stroke() would send all moves in one go, and only one repaint would follow. Here each
        // event has to be painted before the next is sent.
        auto send = [view](QEvent::Type type, const QPoint& pt, Qt::MouseButtons held) {
            QMouseEvent event(type, pt, view->mapToGlobal(pt), Qt::LeftButton, held, Qt::NoModifier);
            QApplication::sendEvent(view, &event);
        };
        // Each event shown in turn, as a hand's come with repaints between.
        QCoreApplication::sendPostedEvents();
        send(QEvent::MouseButtonPress, path.first(), Qt::LeftButton);
        QCoreApplication::sendPostedEvents();
        // A click has a single point, so this loop is skipped and only the press and the release
        // are sent.
        for (int i = 1; i < path.size(); ++i) {
            send(QEvent::MouseMove, path[i], Qt::LeftButton);
            QCoreApplication::sendPostedEvents();
        }
        send(QEvent::MouseButtonRelease, path.last(), Qt::NoButton);
        QCOMPARE(ZelSim::whiteboard().strokes, 1);

        // Whole: every ink pixel of the name shows once the repaint is done.
        int of = 0;
        // The second condition keeps a font without ink for these characters from passing as 0 of
        // 0.
        QTRY_VERIFY2(inkShown(shown(m_host.get()), path.last(), name, &of) == of && of > 0,
                     qPrintable(QStringLiteral("%1 of the name's %2 ink pixels shown")
                                    .arg(inkShown(shown(m_host.get()), path.last(), name, &of))
                                    .arg(of)));
        // Once: where an earlier end's name stood (clear of the last), nothing.
        const QImage seen = shown(m_host.get());
        // The box a name takes up, reaching from 24 pixels above the end to just below it and 70
        // to the right. For the line shape ending at (150, 250) it spans 226 to 255 downwards.
        const QRect last = QRect(path.last() + QPoint(0, -24), QSize(70, 30));
        for (int i = 1; i + 1 < path.size(); ++i) {
            // Boxes that touch the last one cannot be judged, as the final name's ink is there
            // rightly. On the pen line (140, 150) is skipped, while (90, 150) ends at 159, short
            // of 190, and is checked.
            if (QRect(path[i] + QPoint(0, -24), QSize(70, 30)).intersects(last))
                continue;
            QCOMPARE(inkShown(seen, path[i], name, &of), 0);
        }
    }

    // While held, a highlighter line is even: its segments overlap without darkening.
    void highlighterIsEvenWhileDrawn()
    {
        QVERIFY(start());
        LumoWB::shared()->changeToolWithTool(11, QStringLiteral("0"));
        QWidget* view = ZelSim::whiteboardView();
        // No release is sent in this test, since the line has to be looked at while it is still
        // being drawn.
        auto send = [view](QEvent::Type type, const QPoint& pt) {
            QMouseEvent event(type, pt, view->mapToGlobal(pt), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(view, &event);
        };
        send(QEvent::MouseButtonPress, QPoint(50, 100));
        // Moves land on every tenth pixel, so 150 is a point where two segments meet and 155 lies
        // midway inside one.
        for (int x = 60; x <= 250; x += 10)
            send(QEvent::MouseMove, QPoint(x, 100));
        const QColor joint = pixel(m_host.get(), QPoint(150, 100));
        const QColor middle = pixel(m_host.get(), QPoint(155, 100));
        QVERIFY(joint != QColor(Qt::white));
        // Segments painted one over another in a see-through colour would be darker at 150 than at
        // 155. Equal colours mean that the line was laid down as a whole.
        QCOMPARE(joint, middle);
        QVERIFY(joint.red() > joint.blue());   // the highlighter's yellow over white
    }

    void switchesStopDrawingAndInput()
    {
        QVERIFY(start());
        // This switch leaves the view receiving events but ignoring them as drawing, which is why
        // a stroke can be sent to test it.
        LumoWB::shared()->setEditAbilityWithCan(false);
        stroke(ZelSim::whiteboardView(), QPoint(50, 50), QPoint(250, 50));
        QCOMPARE(ZelSim::whiteboard().strokes, 0);
        LumoWB::shared()->setEditAbilityWithCan(true);
        LumoWB::shared()->setWbUserInterfaceWithIsEnable(false);
        // The attribute is checked and not a stroke: it acts when Qt looks for the widget under
        // the pointer, and an event sent directly to the view would skip that step.
        QVERIFY(ZelSim::whiteboardView()->testAttribute(Qt::WA_TransparentForMouseEvents));
        LumoWB::shared()->setWbUserInterfaceWithIsEnable(true);
        QVERIFY(!ZelSim::whiteboardView()->testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    void clearTakesOwnOrAllowedStrokes_data()
    {
        QTest::addColumn<QStringList>("allowDelete");
        QTest::addColumn<QString>("which");
        QTest::addColumn<int>("left");
        // Choice "1" clears one's own strokes. Choice "0" clears all that may be deleted: with no
        // list given that is everything, while a list naming only u10001 spares the other member's
        // stroke.
        QTest::newRow("own only") << QStringList() << "1" << 1;
        QTest::newRow("all, as owner") << QStringList() << "0" << 0;
        QTest::newRow("all, as a viewer") << QStringList{"u10001"} << "0" << 1;
    }
    void clearTakesOwnOrAllowedStrokes()
    {
        QFETCH(QStringList, allowDelete);
        QFETCH(QString, which);
        QFETCH(int, left);
        QVERIFY(start(allowDelete));
        stroke(ZelSim::whiteboardView(), QPoint(50, 50), QPoint(250, 50));
        // A second stroke by another member, 100 pixels lower, gives the clearing something that
        // is not one's own.
        QVERIFY(ZelSim::whiteboardDrawAsMember("u20001", QStringLiteral("李四"), {QPointF(50, 150), QPointF(250, 150)}));
        QCOMPARE(ZelSim::whiteboard().strokes, 2);
        LumoWB::shared()->changeToolWithTool(9, which);
        QCOMPARE(ZelSim::whiteboard().strokes, left);
        QCOMPARE(ZelSim::whiteboard().ownStrokes, 0);
        // The point lies on the other member's stroke, so its colour must show exactly in the rows
        // where one stroke is left.
        QCOMPARE(pixel(m_host.get(), QPoint(150, 150)) == ZelSim::whiteboardColor(5), left == 1);
    }

    void eraserTakesOnlyDeletableStrokes()
    {
        // The list names the local user alone, which makes the other member's stroke one that may
        // not be deleted.
        QVERIFY(start({QStringLiteral("u10001")}));
        stroke(ZelSim::whiteboardView(), QPoint(50, 50), QPoint(250, 50));
        QVERIFY(ZelSim::whiteboardDrawAsMember("u20001", QStringLiteral("李四"), {QPointF(50, 150), QPointF(250, 150)}));
        LumoWB::shared()->changeToolWithTool(3, QStringLiteral("0"));
        // Runs from y 30 down to 170 and so crosses both strokes, at 50 and at 150. Only the
        // permission decides which one goes.
        stroke(ZelSim::whiteboardView(), QPoint(150, 30), QPoint(150, 170));
        QCOMPARE(ZelSim::whiteboard().strokes, 1);
        QCOMPARE(ZelSim::whiteboard().ownStrokes, 0);
    }

    void pagesCountFromOne_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("total");
        // A page is added only when asked for directly after the last one, so with one page 2
        // works and 3 does not.
        QTest::newRow("the next page is added") << 2 << 2 << 2;
        QTest::newRow("the first again") << 1 << 1 << 1;
        QTest::newRow("zero is ignored") << 0 << 1 << 1;
        QTest::newRow("negative is ignored") << -2 << 1 << 1;
        QTest::newRow("beyond the next is ignored") << 3 << 1 << 1;
    }
    void pagesCountFromOne()
    {
        QFETCH(int, page);
        QFETCH(int, current);
        QFETCH(int, total);
        QVERIFY(start());
        // Also puts other events after the start's "page 1/1". Without this stroke an ignored
        // request would still find that page report last in the list.
        stroke(ZelSim::whiteboardView(), QPoint(50, 50), QPoint(250, 50));
        LumoWB::shared()->changePageToPageNum(page);
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::whiteboard().curPage, current);
        QCOMPARE(ZelSim::whiteboard().pageCount, total);
        // The count is that of the current page: the stroke stays on page 1 and the new page 2 is
        // empty.
        QCOMPARE(ZelSim::whiteboard().strokes, current == 1 ? 1 : 0);
        const bool reported = m_rec.events.last() == QStringLiteral("page %1/%2").arg(current).arg(total);
        // A request that was carried out is reported, even when the page stays the same, as with
        // page 1. For 0, -2 and 3 the requested page differs from the current one and no report
        // may follow.
        QCOMPARE(reported, page == current);
    }

    void exitThenDestroyLeavesAFreshKit()
    {
        QVERIFY(start());
        // Counts the notices from the notification centre, a second channel beside the delegate's
        // own report.
        int notices = 0;
        QObject context;
        LumoWBNotificationCenter::defaultCenter()->addObserver(&context, QLatin1String(LumoWB_NOTI_DESTROY_COMPLETED),
                                                               [&notices] { ++notices; });
        m_rec.events.clear();
        LumoWB::shared()->exitWithNeedLogout(true);
        QVERIFY(ZelSim::settle());
        // Leaving the board does not destroy it; that takes the separate call below.
        QCOMPARE(m_rec.events, QStringList{"exit 1"});
        LumoWB::destroy();
        // The kit and its view are gone as soon as destroy() returns, while the report and the
        // notice are only checked after settle().
        QVERIFY(!ZelSim::whiteboard().exists);
        QVERIFY(!ZelSim::whiteboardView());
        QVERIFY(ZelSim::settle());
        QCOMPARE(m_rec.events, (QStringList{"exit 1", "destroy"}));
        QCOMPARE(notices, 1);
        // Asking for the shared kit again makes a new one that has not inherited the old delegate.
        QVERIFY(!LumoWB::shared()->delegate());
        // The observer is registered with the centre and not with the kit, so it still hears a
        // repeated notice after the kit it began with is gone.
        ZelSim::repeatWhiteboardDestroy();
        QVERIFY(ZelSim::settle());
        QCOMPARE(notices, 2);
    }

    // The picture is the board's window (the one holding the whole
    // rectangle) under the windows it owns, less those named.
    void screenshotLeavesOutTheWindowsNamed()
    {
        QWidget board;
        board.setStyleSheet(QStringLiteral("background: #00ff00;"));
        board.setAutoFillBackground(true);
        // The board covers 200 by 100 pixels, with red exactly over its left half and blue over
        // its right half.
        board.setGeometry(600, 100, 200, 100);
        board.show();
        // The board as parent makes this a window that it owns, though as a tool window it is
        // still separate and placed in screen coordinates.
        QWidget red(&board, Qt::Tool);
        red.setStyleSheet(QStringLiteral("background: #ff0000;"));
        red.setAutoFillBackground(true);
        red.setGeometry(600, 100, 100, 100);
        red.show();
        QWidget blue(&board, Qt::Tool);
        blue.setStyleSheet(QStringLiteral("background: #0000ff;"));
        blue.setAutoFillBackground(true);
        blue.setGeometry(700, 100, 100, 100);
        blue.show();
        QVERIFY(QTest::qWaitForWindowExposed(&blue, TestWaits::kHangMs));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.png"));
        // Taken after the window has been shown and exposed; this id is the one the picture is
        // told to leave out.
        const unsigned long long blueId = GetCGWndIDByQWidgetPtr(&blue, true, false);
        LumoWB::shared()->getScreenShotWithRealRect(QRect(600, 100, 200, 100), path, {blueId});
        const QImage shot(path);
        QCOMPARE(shot.size(), QSize(200, 100));
        QCOMPARE(shot.pixelColor(50, 50), QColor(Qt::red));
        // With blue left out, the right half shows the green board beneath it, not a hole or a
        // black patch.
        QCOMPARE(shot.pixelColor(150, 50), QColor(Qt::green));
    }

    void modelCredentialsAreJournalledAsSet()
    {
        LumoWBInfoModel model;
        model.setAppKey(QStringLiteral("k1"));
        model.setAppSecret(QStringLiteral("s3cr3t"));
        model.setSalt(QStringLiteral("salt"));
        for (const char* name : {"setAppKey", "setAppSecret", "setSalt"})
            QCOMPARE(ZelSim::lastCall(QStringLiteral("LumoWBInfoModel::") + QLatin1String(name)).args,
                     QVariantList{QStringLiteral("<set>")});
    }

    void dnsQueryAnswersDefaultsOrTheRecordSet()
    {
        DNSInfo record;
        std::memset(&record, 0, sizeof(record));
        QCOMPARE(MeetingApi_DnsQuery("wb.example.com", &record, nullptr), 0);
        QCOMPARE(record.count, 2);
        QCOMPARE(QByteArray(record.ip[0]), QByteArray("203.0.113.10"));
        DNSInfo odd;
        // Fills the whole record with letters, so its texts have no terminating zero, and the
        // count is then set to 99. The answer must hand such a record back as it is, without
        // tidying it.
        std::memset(&odd, 'a', sizeof(odd));
        odd.count = 99;
        ZelSim::setDnsRecord(QStringLiteral("odd.example.com"), odd);
        // Writes into the record used before, so the checks also show that the earlier answer is
        // replaced.
        QCOMPARE(MeetingApi_DnsQuery("odd.example.com", &record, nullptr), 0);
        QCOMPARE(record.count, 99);
        QCOMPARE(record.ip[7][63], 'a');
        QCOMPARE(MeetingApi_DnsQuery("", &record, nullptr), -1);
        // A scripted result wins even for a name that was answered a moment ago.
        ZelSim::setResult(QStringLiteral("MeetingApi_DnsQuery"), 7);
        QCOMPARE(MeetingApi_DnsQuery("wb.example.com", &record, nullptr), 7);
    }

    void groupTokenAnswersOrRefuses()
    {
        GroupMemberTokenReqParams req;
        // Zeroed first, so the fields not filled in below are empty and the copied texts are
        // terminated.
        std::memset(&req, 0, sizeof(req));
        std::strcpy(req.groupId, "g-9");
        std::strcpy(req.userId, "u1");
        GroupMemberTokenInfo answer;
        std::memset(&answer, 0, sizeof(answer));
        QCOMPARE(MeetingApi_GetGroupMemberToken(&req, &answer, nullptr), 0);
        // The token is built from the request: "tok-", the group "g-9", a dash and the user "u1".
        // A mix-up of the two fields would show.
        QCOMPARE(QByteArray(answer.token), QByteArray("tok-g-9-u1"));
        QVERIFY(answer.expiration > answer.createTime);
        ZelSim::setResult(QStringLiteral("MeetingApi_GetGroupMemberToken"), 401);
        QCOMPARE(MeetingApi_GetGroupMemberToken(&req, &answer, nullptr), 401);
        // A refusal is given twice, as the return value and in the answer's errCode, and both
        // carry the same number.
        QCOMPARE(answer.errCode, 401);
    }
};

ZEL_TEST_MAIN(TstZelSimWhiteboard)
#include "tst_zelsim_whiteboard.moc"
