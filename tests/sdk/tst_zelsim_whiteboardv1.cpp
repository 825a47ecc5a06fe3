// The stand-in whiteboard kit's first generation: a run's start and end with
// its reports, its palette, undo without redo, clearing, the tools it knows,
// the board's colour, the screenshot, the test controls acting on the kit in
// use, and the room's kit at a join.
#include "TestSupport.h"
#include "SimSession.h"

#include "LumoWBSDK.h"
#include "LumoWBSDKv1.h"
#include "ZelSignalHelper.h"
#include "ZelSim.h"
#include "ZelSimWhiteboard.h"

#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <limits>

namespace {

// What the kit reported, in order.
struct RecorderV1 : LumoWBDelegateV1 {
    // One line of text per callback, so a test can compare content and order in a single check.
    QStringList events;
    // Borrowed from the kit, not owned; it holds whatever wbGetControlView last handed over.
    QWidget* view = nullptr;
    void wbInitCompleted(bool ok, const QString& room) override
    {
        // A bool goes through arg() as a number, so a good start in board-1 reads "init 1 board-1"
        // and a failed one "init 0 board-1".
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
    void wbUndoOperationDisableWithDisable(bool disable) override
    {
        // The kit reports that undo is disabled, so true becomes "off" and false "on".
        events << QStringLiteral("undo %1").arg(disable ? "off" : "on");
    }
    void wbShowToastTextWithToast(const QString& toast) override { events << QStringLiteral("toast ") + toast; }
    void wbNetworkChangedWithIsConnected(bool connected) override
    {
        events << QStringLiteral("network %1").arg(connected);
    }
    void getHttpDnsWithDomain(const QString& domain,
                              const std::function<void(const QStringList&, const QString&)>& block) override
    {
        events << QStringLiteral("dns ") + domain;
        // Answers inside the callback itself, so the address is with the kit before this returns.
        block({QStringLiteral("198.51.100.7")}, domain);
    }
};

// A second-generation delegate that counts what reaches it.
struct RecorderV2 : LumoWBDelegate {
    // Toasts alone are recorded, which is enough to tell which generation a control reached.
    QStringList events;
    void wbShowToastTextWithToast(const QString& toast) override { events << QStringLiteral("toast ") + toast; }
};

// Plays a press, eight moves and a release into the view. sendEvent delivers directly, so the view
// has handled the whole gesture on return; points are in the view's own coordinates.
void stroke(QWidget* view, const QPoint& from, const QPoint& to)
{
    // held is the set of buttons down after the event, which is why the release passes NoButton
    // although the left button caused it.
    auto send = [view](QEvent::Type type, const QPoint& pt, Qt::MouseButtons held) {
        QMouseEvent event(type, pt, view->mapToGlobal(pt), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    // The last step lands exactly on the end point. From (50, 50) to (250, 50) the moves go in
    // steps of 25: 75, 100 and so on up to 250.
    for (int i = 1; i <= 8; ++i)
        send(QEvent::MouseMove, from + (to - from) * i / 8, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// Grabbing a widget renders its children too, so a pixel read from the host shows what the board's
// view has drawn over it.
QColor pixel(QWidget* w, const QPoint& pt) { return w->grab().toImage().pixelColor(pt); }

const double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

// The tests share one host widget and one recorder, both renewed in init(). Those that need a
// running board call start() first and then usually clear the recorded events, so that later
// checks see their own reports alone.
class TstZelSimWhiteboardV1 : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    // Parent of the kit's view once that is attached, so destroying the host takes the view with
    // it.
    std::unique_ptr<QWidget> m_host;
    // The kit is given this object's address as its delegate. As a member it outlives every test
    // function, and init() empties it in place, leaving the address the same.
    RecorderV1 m_rec;

    // Asked for anew at each use, because destroy() and reset() end the current object and a kept
    // pointer would go stale.
    static LumoWBv1* kit() { return LumoWBv1::shared(); }

    LumoWBInfoModelv1 model(const QString& room = QStringLiteral("board-1"))
    {
        LumoWBInfoModelv1 m;
        m.setRoomId(room);
        m.setUserid(QStringLiteral("u10001"));
        m.setNickName(QStringLiteral("演示用户"));
        return m;
    }

    // A running board over the host, its view laid on a white board.
    [[nodiscard]] bool start()
    {
        // Set before the start, since the result is reported to the delegate.
        kit()->setDelegate(&m_rec);
        kit()->initWBWithConfig(model(), m_host->width(), m_host->height());
        // The result arrives only after settling. A run of 2 is a started board; a failed start
        // leaves 3, and a kit not yet started shows 0.
        if (!ZelSim::settle() || ZelSim::whiteboard().run != 2)
            return false;
        // Must follow a successful start: after a failed one this call produces no view, as
        // startFails() checks.
        kit()->setWBViewWithWbView(m_host.get(), true);
        // The view fills the host from its origin, so a stroke at (150, 100) in the view can be
        // checked at the same point in the host.
        kit()->updataFrameWithFrame(m_host->rect());
        // Gives undrawn places a known colour, which the tests compare with Qt::white.
        kit()->setWbBgColorWithRed(255, 255, 255, 255);
        return ZelSim::settle() && ZelSim::whiteboardView();
    }

    // Draws a line of the local user and another member's line below it.
    void drawTwoLines()
    {
        // The lines lie at y = 50 and y = 150 and both cross x = 150, where the clearing and
        // eraser tests look or rub.
        stroke(ZelSim::whiteboardView(), QPoint(50, 50), QPoint(250, 50));
        QVERIFY(ZelSim::whiteboardDrawAsMember("u20001", QStringLiteral("李四"), {QPointF(50, 150), QPointF(250, 150)}));
        QCOMPARE(ZelSim::whiteboard().strokes, 2);
    }

private slots:
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        m_host = std::make_unique<QWidget>();
        m_host->setObjectName(QStringLiteral("host"));
        // The 400 by 300 size returns in the journalled start arguments, and the fixed points used
        // by the strokes all lie within it.
        m_host->setGeometry(100, 100, 400, 300);
        m_host->show();
        // Drops the events and the view pointer left from the test before.
        m_rec = RecorderV1{};
    }
    void cleanup()
    {
        // The host goes first and takes an attached view with it, so the reset then ends a kit
        // whose view is already gone.
        m_host.reset();
        ZelSim::reset();
        m_data.reset();
    }

    void startReportsTheViewAndThePage()
    {
        QVERIFY(start());
        // The exact list also fixes the order: the start's result, then the view, then the page.
        // No undo report comes while the board is empty.
        QCOMPARE(m_rec.events, (QStringList{"init 1 board-1", "view", "page 1/1"}));
        QCOMPARE(m_rec.view, ZelSim::whiteboardView());
        QCOMPARE(m_rec.view->parentWidget(), m_host.get());
        QCOMPARE(m_rec.view->geometry(), m_host->rect());
        const ZelSim::Whiteboard w = ZelSim::whiteboard();
        QCOMPARE(w.generation, 1);
        QCOMPARE(w.userId, QStringLiteral("u10001"));
        QCOMPARE(w.nickname, QStringLiteral("演示用户"));
        QVERIFY(w.allowDelete.isEmpty());
        QCOMPARE(ZelSim::lastCall(QStringLiteral("LumoWBv1::initWBWithConfig")).args,
                 (QVariantList{"board-1", "u10001", -1, 400, 300}));
        // The generations are journalled under their own class names, so this shows that the start
        // did not pass through the second one.
        QCOMPARE(ZelSim::callCount(QStringLiteral("LumoWB::initWBWithConfig")), 0);

        // A second start while the run is on changes nothing.
        kit()->initWBWithConfig(model(QStringLiteral("board-2")), 400, 300);
        QVERIFY(ZelSim::settle());
        // Still the three reports of the first start; the refused one adds not even a failure.
        QCOMPARE(m_rec.events.size(), 3);
        QCOMPARE(ZelSim::whiteboard().roomId, QStringLiteral("board-1"));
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
        // One row fails because of the scripted result 1. The other scripts nothing and fails on
        // its room alone.
        if (scripted)
            ZelSim::setResult(QStringLiteral("LumoWBv1::initWBWithConfig"), 1);
        kit()->setDelegate(&m_rec);
        kit()->initWBWithConfig(model(room), 400, 300);
        QCOMPARE(ZelSim::callCount(QStringLiteral("LumoWBv1::initWBWithConfig")), 1);
        QVERIFY(m_rec.events.isEmpty());   // reports come after the call
        QVERIFY(ZelSim::settle());
        QCOMPARE(m_rec.events, QStringList{QStringLiteral("init 0 %1").arg(room)});
        // A failed start has a state of its own, 3, and does not fall back to the 0 of a fresh
        // kit.
        QCOMPARE(ZelSim::whiteboard().run, 3);
        kit()->setWBViewWithWbView(m_host.get(), true);
        QVERIFY(!ZelSim::whiteboardView());
        // Leaving is still answered with success after a failed start, so a caller waiting for the
        // exit report is not left hanging.
        kit()->exitWithNeedLogout(true);
        QVERIFY(ZelSim::settle());
        QCOMPARE(m_rec.events.last(), QStringLiteral("exit 1"));
    }

    void modelCredentialsAreJournalledAsSet()
    {
        LumoWBInfoModelv1 m;
        m.setAppKey(QStringLiteral("k1"));
        m.setAppSecret(QStringLiteral("s3cr3t"));
        m.setSalt(QStringLiteral("salt"));
        m.setIsOwner(1);
        // The journal shows that these were set but not their text, while the model itself keeps
        // the real value, as the last check shows. Plain values such as the owner flag are
        // journalled as they are.
        for (const char* name : {"setAppKey", "setAppSecret", "setSalt"})
            QCOMPARE(ZelSim::lastCall(QStringLiteral("LumoWBInfoModelv1::") + QLatin1String(name)).args,
                     QVariantList{QStringLiteral("<set>")});
        QCOMPARE(ZelSim::lastCall(QStringLiteral("LumoWBInfoModelv1::setIsOwner")).args, QVariantList{1});
        QCOMPARE(m.appSecret, QStringLiteral("s3cr3t"));
    }

    void penDrawsInTheFirstPalette_data()
    {
        QTest::addColumn<int>("colour");   // set before drawing; -1: none
        QTest::addColumn<int>("drawn");    // the index the line shows
        // Without a colour call the pen uses index 2.
        QTest::newRow("default red") << -1 << 2;
        QTest::newRow("blue") << 6 << 6;
        QTest::newRow("grey") << 1 << 1;
        // The palette runs from 0 to 6, so 7 is one past its end. An index out of range is
        // dropped, not clamped, and the line keeps the default 2.
        QTest::newRow("beyond the palette is ignored") << 7 << 2;
        QTest::newRow("negative is ignored") << -3 << 2;
    }
    void penDrawsInTheFirstPalette()
    {
        QFETCH(int, colour);
        QFETCH(int, drawn);
        QVERIFY(start());
        // -1 marks the row that makes no call at all; the out-of-range row uses -3 so that the two
        // cannot be confused.
        if (colour != -1)
            kit()->setColorAndLineWidthWithIndexColor(colour, 2, 1);
        stroke(ZelSim::whiteboardView(), QPoint(50, 100), QPoint(250, 100));
        QVERIFY(ZelSim::settle());
        // Reads the middle of the line, well away from its ends.
        QCOMPARE(pixel(m_host.get(), QPoint(150, 100)), ZelSim::whiteboardColor(drawn, 1));
        // Makes sure the two generations differ at this index; were they equal, the check above
        // could not tell which palette was used.
        QVERIFY(ZelSim::whiteboardColor(drawn, 1) != ZelSim::whiteboardColor(drawn, 2));
        // A point 40 pixels below the line must keep the board's colour.
        QCOMPARE(pixel(m_host.get(), QPoint(150, 140)), QColor(Qt::white));
    }

    void firstPaletteColours()
    {
        // The position in the list is the colour index, so index 2 is #f21f1f here. Without a
        // generation argument the same index gives #ff3c37, the second palette's red.
        const QStringList expected{"#000000", "#808486", "#f21f1f", "#ff7615", "#f7b50e", "#01bf42", "#3481ff"};
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(ZelSim::whiteboardColor(i, 1).name(), expected[i]);
        QCOMPARE(ZelSim::whiteboardColor(2).name(), QStringLiteral("#ff3c37"));
    }

    void undoIsReportedWithoutRedo()
    {
        QVERIFY(start());
        m_rec.events.clear();
        stroke(ZelSim::whiteboardView(), QPoint(50, 100), QPoint(250, 100));
        stroke(ZelSim::whiteboardView(), QPoint(50, 200), QPoint(250, 200));
        QVERIFY(ZelSim::settle());
        // Each press reports "down", but "undo on" comes once: the second stroke does not change
        // whether undo is possible.
        QCOMPARE(m_rec.events, (QStringList{"down", "undo on", "down"}));
        // Tool 10 acts at once and takes back one stroke, the latest. The count goes from 2 to 1
        // here and to 0 on the next call, where undo turns off.
        kit()->changeToolWithTool(10);
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::whiteboard().strokes, 1);
        QCOMPARE(m_rec.events.size(), 3);   // undo still possible
        kit()->changeToolWithTool(10);
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::whiteboard().strokes, 0);
        QCOMPARE(m_rec.events.mid(3), QStringList{"undo off"});
        QCOMPARE(pixel(m_host.get(), QPoint(150, 100)), QColor(Qt::white));
        // No redo: the undone lines stay away.
        kit()->changeToolWithTool(15);
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::whiteboard().strokes, 0);
        QCOMPARE(m_rec.events.mid(3), QStringList{"undo off"});
    }

    void clearTakesEveryStroke()
    {
        QVERIFY(start());
        drawTwoLines();
        // Tool 9 removes the member's line along with the user's own. The count is read without
        // settling, so the change is made within the call; only reports wait.
        kit()->changeToolWithTool(9);
        QCOMPARE(ZelSim::whiteboard().strokes, 0);
        QCOMPARE(pixel(m_host.get(), QPoint(150, 150)), QColor(Qt::white));
        QCOMPARE(pixel(m_host.get(), QPoint(150, 50)), QColor(Qt::white));
        // The clearing itself may be undone.
        kit()->changeToolWithTool(10);
        QCOMPARE(ZelSim::whiteboard().strokes, 2);
        // The other member's line returns in its own colour, index 5 of the first palette.
        QCOMPARE(pixel(m_host.get(), QPoint(150, 150)), ZelSim::whiteboardColor(5, 1));
    }

    void eraserTakesOthersStrokesToo()
    {
        QVERIFY(start());
        drawTwoLines();
        kit()->changeToolWithTool(3);
        // Rubs straight down x = 150 from y = 30 to 170, crossing both lines. The count of 0 also
        // shows that the eraser's path is not kept as a stroke.
        stroke(ZelSim::whiteboardView(), QPoint(150, 30), QPoint(150, 170));
        QCOMPARE(ZelSim::whiteboard().strokes, 0);
    }

    void unknownToolsAreIgnored_data()
    {
        QTest::addColumn<int>("tool");
        // The actions 9 and 10 are missing here and from the list of held tools, because they do
        // something at once and are not selected.
        for (int tool : {0, 6, 8, 13, 15, 16, -1})
            QTest::newRow(qPrintable(QString::number(tool))) << tool;
    }
    void unknownToolsAreIgnored()
    {
        QFETCH(int, tool);
        QVERIFY(start());
        // A known selection to compare with afterwards; the undo below does not replace it.
        kit()->changeToolWithTool(11);
        // Drawn and then undone, so there is something a redo could bring back. If a tool in the
        // list did so, the stroke count would rise to 1.
        stroke(ZelSim::whiteboardView(), QPoint(50, 100), QPoint(250, 100));
        kit()->changeToolWithTool(10);
        QCOMPARE(ZelSim::whiteboard().strokes, 0);
        kit()->changeToolWithTool(tool);
        // An ignored tool is still journalled with its number; ignoring happens after the call is
        // recorded or beside it, not in place of it.
        QCOMPARE(ZelSim::lastCall(QStringLiteral("LumoWBv1::changeToolWithTool")).args, QVariantList{tool});
        const ZelSim::Whiteboard w = ZelSim::whiteboard();
        QCOMPARE(w.tool, 11);
        QCOMPARE(w.strokes, 0);
    }

    void heldToolsAreKept_data()
    {
        QTest::addColumn<int>("tool");
        for (int tool : {1, 2, 3, 4, 5, 7, 11, 12, 14})
            QTest::newRow(qPrintable(QString::number(tool))) << tool;
    }
    void heldToolsAreKept()
    {
        QFETCH(int, tool);
        QVERIFY(start());
        kit()->changeToolWithTool(tool);
        // Read straight after the call, so the selection needs no settling.
        QCOMPARE(ZelSim::whiteboard().tool, tool);
    }

    void pagesReportAfterAChange()
    {
        QVERIFY(start());
        stroke(ZelSim::whiteboardView(), QPoint(50, 50), QPoint(250, 50));
        QVERIFY(ZelSim::settle());
        m_rec.events.clear();
        // Undo is the page's own.
        kit()->changePageToPageNum(2);
        // Starting from one page, going to 2 adds that page. Page 4 would leave a gap after 2, so
        // the request changes nothing and sends no report of its own.
        kit()->changePageToPageNum(4);
        QVERIFY(ZelSim::settle());
        // The new page has no strokes, so undo turns off. Returning to page 1 finds its line again
        // and turns it back on; in both cases the undo report comes before the page report.
        QCOMPARE(m_rec.events, (QStringList{"undo off", "page 2/2"}));
        QCOMPARE(ZelSim::whiteboard().strokes, 0);
        kit()->changePageToPageNum(1);
        QVERIFY(ZelSim::settle());
        QCOMPARE(m_rec.events.mid(2), (QStringList{"undo on", "page 1/2"}));
        QCOMPARE(ZelSim::whiteboard().strokes, 1);
    }

    void exitThenDestroyLeavesAFreshKit()
    {
        QVERIFY(start());
        int notices = 0;
        // Ties the observer to this function, so that it cannot outlive the counter it refers to.
        QObject context;
        LumoWBNotificationCenter::defaultCenter()->addObserver(&context, QLatin1String(LumoWB_NOTI_DESTROY_COMPLETED),
                                                               [&notices] { ++notices; });
        m_rec.events.clear();
        kit()->exitWithNeedLogout(true);
        QVERIFY(ZelSim::settle());
        // The exit hides the view but keeps it; it is destroy() that removes it.
        QCOMPARE(m_rec.events, QStringList{"exit 1"});
        QVERIFY(ZelSim::whiteboardView()->isHidden());
        LumoWBv1::destroy();
        // The object is gone at once, while "destroy" is reported only after settling and still
        // reaches the delegate set on the old object.
        QVERIFY(!ZelSim::whiteboard().exists);
        QVERIFY(!ZelSim::whiteboardView());
        QVERIFY(ZelSim::settle());
        QCOMPARE(m_rec.events, (QStringList{"exit 1", "destroy"}));
        // The first generation tells its delegate alone; the notification centre stays quiet.
        QCOMPARE(notices, 0);
        // This call brings up a new object, which has no delegate and a run of 0.
        QVERIFY(!kit()->delegate());
        QCOMPARE(ZelSim::whiteboard().run, 0);
        QCOMPARE(ZelSim::callCount(QStringLiteral("LumoWBv1::destroy")), 1);
    }

    void resetEndsTheKitWithoutReports()
    {
        QVERIFY(start());
        m_rec.events.clear();
        // Unlike exit and destroy, a reset tells the delegate nothing, even after settling. The
        // cleanup resets once more.
        ZelSim::reset();
        QVERIFY(!ZelSim::whiteboard().exists);
        QVERIFY(ZelSim::settle());
        QVERIFY(m_rec.events.isEmpty());
        QVERIFY(!kit()->delegate());
    }

    void backgroundColour_data()
    {
        QTest::addColumn<QVector<double>>("rgba");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("in range") << QVector<double>{52, 129, 255, 255} << QColor(52, 129, 255);
        // Rounded to the nearest whole number: 0.4 becomes 0 and 127.6 becomes 128.
        QTest::newRow("fractions round") << QVector<double>{0.4, 127.6, 10, 255} << QColor(0, 128, 10);
        // Finite values are pulled into 0 to 255: 300 becomes 255, -5 becomes 0 and 999 becomes
        // 255.
        QTest::newRow("clamped") << QVector<double>{300, -5, 0, 999} << QColor(255, 0, 0);
        // One value that is not finite rejects the whole colour, so the white set by start()
        // remains.
        QTest::newRow("no number keeps white") << QVector<double>{kNaN, 0, 0, 255} << QColor(Qt::white);
        QTest::newRow("infinite keeps white")
            << QVector<double>{0, 0, std::numeric_limits<double>::infinity(), 255} << QColor(Qt::white);
    }
    void backgroundColour()
    {
        QFETCH(QVector<double>, rgba);
        QFETCH(QColor, colour);
        QVERIFY(start());
        kit()->setWbBgColorWithRed(rgba[0], rgba[1], rgba[2], rgba[3]);
        QCOMPARE(ZelSim::whiteboard().boardColor, colour);
        // Nothing is drawn at this point, so it shows the bare board.
        QCOMPARE(pixel(m_host.get(), QPoint(300, 250)), colour);
    }

    void screenshot_data()
    {
        QTest::addColumn<int>("scripted");
        QTest::newRow("written") << 0;
        QTest::newRow("scripted failure") << 5;
    }
    void screenshot()
    {
        QFETCH(int, scripted);
        // No board is started here; the screenshot takes whatever is on the screen in the given
        // rectangle, which is exactly this window's place.
        QWidget red;
        red.setStyleSheet(QStringLiteral("background: #ff0000;"));
        red.setAutoFillBackground(true);
        red.setGeometry(600, 100, 100, 100);
        red.show();
        // The window must really be on the screen before the capture, or its red might not be in
        // the picture yet.
        QVERIFY(QTest::qWaitForWindowExposed(&red, TestWaits::kHangMs));
        ZelSim::setResult(QStringLiteral("LumoWBv1::getScreenShotWithRealRect"), scripted);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.png"));
        kit()->getScreenShotWithRealRect(QRect(600, 100, 100, 100), path);
        QCOMPARE(ZelSim::lastCall(QStringLiteral("LumoWBv1::getScreenShotWithRealRect")).args,
                 (QVariantList{QRect(600, 100, 100, 100), path}));
        // Checked without settling: the file is written before the call returns, and a scripted
        // result of 5 leaves none.
        QCOMPARE(QFile::exists(path), scripted == 0);
        if (scripted == 0) {
            const QImage shot(path);
            QCOMPARE(shot.size(), QSize(100, 100));
            QCOMPARE(shot.pixelColor(50, 50), QColor(Qt::red));
        }
    }

    void controlsActOnTheFirstGeneration()
    {
        QVERIFY(start());
        m_rec.events.clear();
        QVERIFY(ZelSim::whiteboardToast(QStringLiteral("网络不佳")));
        QVERIFY(ZelSim::whiteboardPageReport(3, 4));
        QVERIFY(ZelSim::setWhiteboardConnected(false));
        QVERIFY(ZelSim::whiteboardAskDns(QStringLiteral("wb.example.com")));
        // The upload result and the token request have no counterpart in this generation, so these
        // controls return false and leave no event in the list below.
        QVERIFY(!ZelSim::whiteboardUploadResult(0));
        QVERIFY(!ZelSim::whiteboardAskToken(LumoWBImGroupObject{}));
        QVERIFY(ZelSim::settle());
        QCOMPARE(m_rec.events,
                 (QStringList{"toast 网络不佳", "page 3/4", "network 0", "dns wb.example.com"}));
        // The recorder answered within its callback, so the answer is already kept once the kit
        // has settled.
        QCOMPARE(ZelSim::whiteboardDnsAnswers().size(), 1);
        QCOMPARE(ZelSim::whiteboardDnsAnswers().first().addresses, QStringList{"198.51.100.7"});
        QVERIFY(ZelSim::whiteboardDrawAsMember("u20001", QStringLiteral("李四"), {QPointF(50, 150), QPointF(250, 150)}));
        QCOMPARE(pixel(m_host.get(), QPoint(150, 150)), ZelSim::whiteboardColor(5, 1));
    }

    // The kit in use: the first generation's while its run is on or no
    // second-generation object exists.
    void controlsPickTheKitInUse_data()
    {
        QTest::addColumn<bool>("firstRuns");
        QTest::addColumn<bool>("secondExists");
        QTest::addColumn<int>("generation");
        QTest::newRow("first running, second idle") << true << true << 1;
        QTest::newRow("first idle alone") << false << false << 1;
        QTest::newRow("first idle, second exists") << false << true << 2;
    }
    void controlsPickTheKitInUse()
    {
        QFETCH(bool, firstRuns);
        QFETCH(bool, secondExists);
        QFETCH(int, generation);
        RecorderV2 second;
        // Calling shared() is what brings the second-generation object into being; the row without
        // one must not touch it.
        if (secondExists)
            LumoWB::shared()->setDelegate(&second);
        if (firstRuns)
            QVERIFY(start());
        else
            kit()->setDelegate(&m_rec);
        m_rec.events.clear();
        QCOMPARE(ZelSim::whiteboard().generation, generation);
        QVERIFY(ZelSim::whiteboardToast(QStringLiteral("提示")));
        // An upload result is accepted by the second generation alone, which makes it a further
        // sign of the kit chosen.
        QCOMPARE(ZelSim::whiteboardUploadResult(0), generation == 2);
        QVERIFY(ZelSim::settle());
        QCOMPARE(m_rec.events, generation == 1 ? QStringList{"toast 提示"} : QStringList{});
        QCOMPARE(second.events, generation == 2 ? QStringList{"toast 提示"} : QStringList{});
        // The second kit is never started here, so a view exists only where the first one runs.
        QCOMPARE(ZelSim::whiteboardView() != nullptr, firstRuns);
    }

    void roomsKitAtTheJoin_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("own");
        QTest::addColumn<bool>("secondGeneration");
        // A room that names no kit is treated like one that names 2.
        QTest::newRow("absent") << "" << true << true;
        QTest::newRow("second generation") << R"(, "boardKit": 2)" << true << true;
        QTest::newRow("first generation") << R"(, "boardKit": 1)" << true << false;
        // With 0 the board is not this maker's, yet the second check still gives true: the two
        // answers are independent.
        QTest::newRow("another maker's") << R"(, "boardKit": 0)" << false << true;
    }
    void roomsKitAtTheJoin()
    {
        QFETCH(QString, field);
        QFETCH(bool, own);
        QFETCH(bool, secondGeneration);
        ZelSim::setSilent(QStringLiteral("ZelSim::upgradeCheckRequest"));
        // The row's text goes in after the owner, so it brings its own leading comma and the
        // absent row still leaves valid JSON.
        const QString json = QStringLiteral(R"({
  "accounts": [ { "account": "amy", "userId": "u1", "nickname": "Amy", "customerId": "501" } ],
  "savedAccount": "amy",
  "rooms": [ { "number": "300", "topic": "board", "owner": "u9"%1,
               "attendees": [ { "userId": "u9", "nickname": "Host", "role": 1, "share": 3 } ] } ]
})").arg(field);
        QString error;
        QVERIFY2(ZelSim::loadScenario(json.toUtf8(), &error), qPrintable(error));
        QVERIFY(SimSession::logInAndJoin("300"));
        CZelSignalHelper* signalling = CZelSignalHelper::GetInstance();
        QCOMPARE(signalling->IsBoardSDKLumo(), own);
        QCOMPARE(signalling->IsLumoIM(), secondGeneration);
        // Holds in every row: the board's room code is there whichever kit the room names.
        QVERIFY(!signalling->GetBoardRoomCode().empty());
    }
};

ZEL_TEST_MAIN(TstZelSimWhiteboardV1)
#include "tst_zelsim_whiteboardv1.moc"
