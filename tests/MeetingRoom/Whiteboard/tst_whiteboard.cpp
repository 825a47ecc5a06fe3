// The whiteboard and annotation windows in a joined room, on the stand-in
// kit: a board the user shares opens with its tools and draws under the
// mouse, the toolbar's buttons reach the kit, the kit's reports reach the
// windows, a failed start offers a retry, and every end gives the kit's one
// permit back.
#include "RoomFixture.h"
#include "SharePickerDriver.h"
#include "WhiteboardTestSupport.h"

#include "Dialog/DlgLumoMsgBox.h"
#include "LumoWBSDK.h"
#include "MeetingRoom/Share/DlgSelectShareSource.h"
#include "MeetingRoom/Share/DlgShareTipBar.h"
#include "MeetingRoom/Share/DlgShareToolBar.h"
#include "MeetingRoom/Share/MeetingRoomShareManager.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoard.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardHide.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardLoading.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardPagePanel2.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardToolbar.h"
#include "MeetingRoom/Whiteboard/LumoWBMacDelegate.h"
#include "ThreadAppLog.h"
#include "ZelSimWhiteboard.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSemaphore>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QSignalSpy>
#include <QTextDocument>

#include <cstring>

using namespace ControllerTest;
using namespace WhiteboardTest;

namespace {

// The id of the remote attendee in these tests. The local user is u10001, so a board shared under
// this id opens as another person's, with a viewer's tools and rights.
const char kSharer[] = "u20001";
// The colour expected where nothing is drawn. The undo check relies on it differing from the pen's
// colour at the same pixel.
const QColor kBoardColour(239, 240, 245);

MeetingRoomShareManager* manager() { return MeetingRoomShareManager::GetInstance(); }
// Looks the window up afresh on each call and gives null once it is gone, so tests can poll
// `!board()` instead of keeping a pointer that may dangle.
DlgWhiteBoard* board() { return DlgWhiteBoard::GetWBInstPtr(); }
// The semaphore's count tells the state of a run: 0 while a board holds the permit, 1 after it is
// given back. A permit given back twice would show as 2, which is why tests compare with 1
// exactly.
QSemaphore* permit() { return DlgWhiteBoard::s_pSem; }

// Accepts null, so it can be polled before the window exists. The window's own view and the
// simulated kit's state must both say running, because either may change ahead of the other.
bool running(DlgWhiteBoard* wb) { return wb && wb->isKitRunning() && ZelSim::whiteboard().run == 2; }

// The user shares the whiteboard from the room's share picker.
void shareWhiteboard() { QVERIFY(shareOwnWhiteboard()); }

// Whether the window sent the kit this tool change.
bool kitToolSent(int tool, const QString& commonStr)
{
    // Asks whether such a call was made, not whether it was the last one: undo sends tool 10 and
    // then the pen's tool 1, so the latest call alone would miss it.
    return kitCallSent(QStringLiteral("LumoWB::changeToolWithTool"), {tool, commonStr});
}

// The window a spied signal named, without touching it (it may be gone).
QWidget* namedWindow(const QVariant& arg) { return *static_cast<QWidget* const*>(arg.constData()); }

// Gives the names of the model's setters in the order they were called, with the class prefix cut
// off. Repeats are kept, and other calls in the journal are skipped.
QStringList modelSetters()
{
    QStringList out;
    for (const ZelSim::Call& c : ZelSim::journal())
        if (c.name.startsWith(QLatin1String("LumoWBInfoModel::")))
            out << c.name.mid(int(std::strlen("LumoWBInfoModel::")));
    return out;
}

// The plain text a toast's label shows for its text.
QString shownText(const QString& text)
{
    // Turns a recorded toast back into what the user reads. Text escaped for display, such as
    // &lt;b&gt;, comes back as <b>, while markup passed on raw would lose its tags here and fail
    // the comparison with the text as written.
    QTextDocument doc;
    doc.setHtml(text);
    // Uses the test that a label with automatic text format uses, so text that Qt would not take
    // for rich text is returned unchanged.
    return Qt::mightBeRichText(text) ? doc.toPlainText() : text;
}

} // namespace

// Drives the windows through real mouse events and the simulated kit through ZelSim. A typical
// test joins a room, opens a board, causes one event, lets the queued work run with settle() and
// polls for the result. The permit, the tool choices and the windows are shared by the whole
// process, so cleanup() has to bring them back to the starting state after each test.
class TstWhiteboard : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;
    // One fixture serves the whole class: each test joins it anew, and cleanup() closes the room
    // again.
    RoomTest::RoomFixture m_room;

    // Joins with the default settings. The credentials test joins through m_room directly because
    // it needs a hook that runs first.
    [[nodiscard]] bool joinRoom() { return m_room.join(RoomTest::Join()); }

    // Another attendee's whiteboard, running in its window, its start-up
    // done (a viewer's ends with the tools away and input passing).
    [[nodiscard]] bool othersBoardRuns()
    {
        // Each step needs the one before it. A failure is returned as false, so the calling test
        // stops at its own QVERIFY.
        if (!joinRoom() || !ZelSim::startAttendeeShare(kSharer, 3) || !ZelSim::settle())
            return false;
        // Waiting for the run alone would be too early: the rest of the start-up could still put
        // away tools that a test had just brought up. Input being off marks its end.
        return QTest::qWaitFor([] { return running(board()) && !ZelSim::whiteboard().inputEnabled; },
                               TestWaits::kHangMs);
    }

private slots:
    void initTestCase() { m_run.begin(); }
    void cleanupTestCase() { m_run.end(); }
    void cleanup()
    {
        // Comes first so that a test which stopped halfway with a failing start set up does not
        // make the boards of later tests fail too.
        ZelSim::setResult(QStringLiteral("LumoWB::initWBWithConfig"), 0);
        // Tests expect a new board to begin with kit tool 1, so a tool picked in an earlier test
        // must not carry over.
        forgetToolChoices();
        QVERIFY(closeBoardsAndRoom(m_room));
        // Polled because the permit can come back with a later report of the kit. The exact 1
        // makes each test a check against a permit that is kept (0) or given back twice (2).
        QTRY_COMPARE(permit()->available(), 1);
    }

    // ---- the user's own whiteboard ----

    void ownWhiteboardOpensWithToolsAndDraws()
    {
        QVERIFY(joinRoom());
        // A failed QVERIFY inside this helper only returns from the helper. The wait on
        // running(board()) that follows is what stops the test.
        shareWhiteboard();
        QTRY_VERIFY(running(board()));
        DlgWhiteBoard* wb = board();
        DlgWhiteBoardToolbar* bar = wb->toolbar();
        // The sharer starts with its tools, the spinner gone, undo and redo off.
        QTRY_VERIFY(bar->isVisible());
        QVERIFY(bar->isEnabled());
        QVERIFY(!wb->loading()->isVisible());
        // Nothing is drawn yet, so there is nothing to undo. The same button is expected to be on
        // after the first stroke.
        QVERIFY(!bar->isToolEnabled(DlgWhiteBoardToolbar::BtnUndo));
        // The sharer's own board has the full set: 15 buttons on 800 pixels, against 13 on 650 for
        // a viewer.
        QCOMPARE(bar->shownButtons().size(), 15);
        QCOMPARE(bar->width(), 800);
        // The permit is held for as long as the board runs, not just while it opens.
        QCOMPARE(permit()->available(), 0);
        // The kit got the board's room, the model in its order, owner rights.
        QCOMPARE(lastArgs(QStringLiteral("LumoWB::initWBWithConfig")).value(0).toString(),
                 QString::fromStdString(CZelSignalHelper::GetInstance()->GetBoardRoomCode()));
        // The whole sequence is compared, so adding, dropping or moving a setter in the window's
        // start-up means changing this list too. setCommentsType is expected twice, in 14th and in
        // last place.
        const QStringList order = {"setRoomId", "setUserid", "setServiceID", "setSalt", "setAppKey",
                                   "setAppSecret", "setIsOwner", "setNickName", "setWbOwnerName", "setShowToolBar",
                                   "setAppSource", "setIsEndWBUser", "setZoomInOutSync", "setCommentsType",
                                   "setLogFilePath", "setAccEnv", "setCustomerId", "setAppEnv", "setArrAllowDel",
                                   "setImSDKUse", "setShowDrawerName", "setDeviceId", "setDeviceType",
                                   "setCommentsType"};
        // A second start of the kit in this test would append its setters and fail here as well.
        QCOMPARE(modelSetters(), order);
        // The owner's list is empty, whereas a viewer's holds the viewer's own id.
        QCOMPARE(ZelSim::whiteboard().allowDelete, QStringList());
        QCOMPARE(ZelSim::whiteboard().userId, QStringLiteral("u10001"));

        // The board's colour comes with the appearance step; the pen draws.
        QTRY_COMPARE(pixelOf(wb, QPoint(200, 150)), kBoardColour);
        pressToolbar(bar, DlgWhiteBoardToolbar::BtnPen);
        // The line runs from x 100 to 300 at y 150, so the sampled point (200, 150) is its middle
        // and does not depend on how the ends are drawn.
        drawLine(QPoint(100, 150), QPoint(300, 150));
        QTRY_COMPARE(pixelOf(wb, QPoint(200, 150)), ZelSim::whiteboardColor(0));
        // Waited for, because the button follows the kit's report about the stroke and not the
        // mouse release itself. The undo press below needs it to be on.
        QTRY_VERIFY(bar->isToolEnabled(DlgWhiteBoardToolbar::BtnUndo));

        // Undo on the toolbar takes the stroke away; redo brings it back.
        pressToolbar(bar, DlgWhiteBoardToolbar::BtnUndo);
        // Undo goes to the kit as a tool change, 10 with "0". The next check wants tool 1 as the
        // latest change: the board must put the pen back in hand after the undo.
        QVERIFY(kitToolSent(10, QStringLiteral("0")));
        QCOMPARE(lastArgs(QStringLiteral("LumoWB::changeToolWithTool")).value(0).toInt(), 1);
        QTRY_COMPARE(pixelOf(wb, QPoint(200, 150)), kBoardColour);
        QTRY_VERIFY(bar->isToolEnabled(DlgWhiteBoardToolbar::BtnRedo));
        pressToolbar(bar, DlgWhiteBoardToolbar::BtnRedo);
        QTRY_COMPARE(pixelOf(wb, QPoint(200, 150)), ZelSim::whiteboardColor(0));
        QCOMPARE(ZelSim::whiteboard().tool, 1);   // the pen is back in hand
    }

    // The page numbers sit at the board's lower right, clear of the
    // picture in picture shown there while the user shares the board (its
    // "…" button stays in view).
    void pageNumbersKeepClearOfThePictureInPicture()
    {
        QVERIFY(joinRoom());
        shareWhiteboard();
        QTRY_VERIFY(running(board()));
        // The picture in picture is a window of its own, reached through the video helper. Both it
        // and the page numbers have to be visible before their places mean anything.
        QWidget* pip = QtVideoHelper::GetPicInPicWidgetPtr();
        QVERIFY(pip);
        QTRY_VERIFY(pip->isVisible());
        DlgWhiteBoardPagePanel2* pages = board()->pagePanel();
        QTRY_VERIFY(pages->isVisible());
        // Polled because the windows may still be moving after they are shown. The rectangles can
        // be compared only while these widgets share one coordinate system, as top-level windows
        // do with the screen's. On failure the message gives both positions.
        QTRY_VERIFY2(!pages->frameGeometry().intersects(pip->frameGeometry()),
                     qPrintable(QStringLiteral("the page numbers at %1, %2 cover the picture in picture at %3, %4 %5 x %6")
                                    .arg(pages->x())
                                    .arg(pages->y())
                                    .arg(pip->x())
                                    .arg(pip->y())
                                    .arg(pip->width())
                                    .arg(pip->height())));
        // Still along the board's bottom edge, on the board.
        const QRect boardRect = board()->frameGeometry();
        // QRect::bottom() is top + height - 1 on both sides, so the offset cancels out and the gap
        // is exactly 12 pixels. A board at y 0 with height 600 has bottom 599, and the panel's
        // must be 587.
        QCOMPARE(pages->frameGeometry().bottom(), boardRect.bottom() - 12);
        // Guards the other side of the same rule: keeping clear of the picture in picture must not
        // push the panel off the board.
        QVERIFY(boardRect.contains(pages->frameGeometry()));
    }

    // Pairs a toolbar button with the tool number the kit must end up with. The two numberings are
    // separate. The pen has no row, because a new board already starts with tool 1 and pressing it
    // would prove nothing.
    void toolbarButtonsReachTheKit_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("kitTool");
        QTest::newRow("select") << int(DlgWhiteBoardToolbar::BtnSelect) << 5;
        QTest::newRow("highlighter") << int(DlgWhiteBoardToolbar::BtnHighlighter) << 11;
        QTest::newRow("laser") << int(DlgWhiteBoardToolbar::BtnLaser) << 2;
        QTest::newRow("text") << int(DlgWhiteBoardToolbar::BtnText) << 4;
        QTest::newRow("shape") << int(DlgWhiteBoardToolbar::BtnShape) << 12;
        QTest::newRow("eraser") << int(DlgWhiteBoardToolbar::BtnErase) << 3;
        // The picture button does not stay as the tool: the kit must end with 5, the same number
        // as in the select row.
        QTest::newRow("picture ends on select") << int(DlgWhiteBoardToolbar::BtnPhoto) << 5;
    }
    void toolbarButtonsReachTheKit()
    {
        QFETCH(int, button);
        QFETCH(int, kitTool);
        QVERIFY(joinRoom());
        shareWhiteboard();
        QTRY_VERIFY(running(board()));
        DlgWhiteBoardToolbar* bar = board()->toolbar();
        QTRY_VERIFY(bar->isVisible());
        // Lets the board's own first tool change happen before the press. If it came afterwards,
        // it would overwrite the tool under test.
        QTRY_COMPARE(ZelSim::whiteboard().tool, 1);
        pressToolbar(bar, button);
        QCOMPARE(ZelSim::whiteboard().tool, kitTool);
        // The pressed button becomes the current one, except after the picture button, where the
        // current one must be 2.
        QCOMPARE(bar->getCurPressBtnType(), button == DlgWhiteBoardToolbar::BtnPhoto ? 2 : button);
    }

    // Saving takes the board's toolbar out of the picture for the while.
    void saveKeepsTheToolbarOutOfThePicture()
    {
        QVERIFY(joinRoom());
        shareWhiteboard();
        QTRY_VERIFY(running(board()));
        DlgWhiteBoardToolbar* bar = board()->toolbar();
        QTRY_VERIFY(bar->isVisible());
        QSignalSpy saves(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigWBBtnPressSave);
        QSignalSpy ends(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigWBBtnPressSaveEnd);
        // Opening the toolbar may already have recorded calls for its window, and the comparison
        // below must see only those made by the save.
        ZelSim::clearJournal();
        pressToolbar(bar, DlgWhiteBoardToolbar::BtnSave);
        // Counted at once, with no wait: both the start and the end of the save must be signalled
        // before the press returns.
        QCOMPARE(saves.count(), 1);
        // The board is alive here, so the argument can be read as an ordinary QWidget*. The tests
        // about destroyed windows go through namedWindow() instead.
        QCOMPARE(saves.at(0).at(0).value<QWidget*>(), board());
        QCOMPARE(ends.count(), 1);
        // Keeps only the calls made for the toolbar, as other windows may be handled during a save
        // too.
        QList<QVariantList> own;
        for (const ZelSim::Call& c : ZelSim::calls(QStringLiteral("GetCGWndIDByQWidgetPtr")))
            if (c.args.value(0).toString() == QLatin1String("DlgWhiteBoardToolbar"))
                own << c.args;
        // The second argument must be true first and false after: the toolbar is taken out of the
        // capture, then put back. A save that stopped between the two would leave it missing from
        // later captures.
        QCOMPARE(own, (QList<QVariantList>{{QStringLiteral("DlgWhiteBoardToolbar"), true, false},
                                           {QStringLiteral("DlgWhiteBoardToolbar"), false, false}}));
        QVERIFY(!ZelSim::isExcludedFromCapture(bar));
        QCOMPARE(bar->getCurPressBtnType(), int(DlgWhiteBoardToolbar::BtnSave));
    }

    // The exit button asks, and OK ends the share: the kit ends, the window
    // goes and the permit comes back.
    void exitButtonEndsTheShare()
    {
        QVERIFY(joinRoom());
        shareWhiteboard();
        QTRY_VERIFY(running(board()));
        DlgWhiteBoard* wb = board();
        QTRY_VERIFY(wb->toolbar()->isVisible());
        // Chooses a button other than exit first, so that the later check can tell "unchanged"
        // from "set by the exit press".
        pressToolbar(wb->toolbar(), DlgWhiteBoardToolbar::BtnPen);
        QCOMPARE(wb->toolbar()->getCurPressBtnType(), int(DlgWhiteBoardToolbar::BtnPen));
        pressToolbar(wb->toolbar(), DlgWhiteBoardToolbar::BtnExit);
        // Exit leaves the current button (the pen chosen before).
        QCOMPARE(wb->toolbar()->getCurPressBtnType(), int(DlgWhiteBoardToolbar::BtnPen));
        DlgLumoMsgBox* ask = nullptr;
        // The assignment sits inside the polled expression, so the box is looked up again on each
        // try and `ask` is set once the wait succeeds. It is found as a child of the board.
        QTRY_VERIFY((ask = wb->findChild<DlgLumoMsgBox*>()) && ask->isVisible());
        QCOMPARE(ask->messageText(), QStringLiteral("是否要结束白板共享?"));
        QTest::mouseClick(ask->okButton(), Qt::LeftButton);
        QVERIFY(ZelSim::settle());
        // From here on `wb` points to a window that is gone and must not be used. Only board() may
        // be asked.
        QTRY_VERIFY(!board());
        QTRY_COMPARE(permit()->available(), 1);
        QTRY_VERIFY(!ZelSim::whiteboard().exists);
        // Leaving may be requested more than once on the way out, but the kit must be destroyed
        // exactly once.
        QVERIFY(ZelSim::callCount(QStringLiteral("LumoWB::exitWithNeedLogout")) >= 1);
        QCOMPARE(ZelSim::callCount(QStringLiteral("LumoWB::destroy")), 1);
        // Ending the board must also clear the user's sharing state, not only close the window.
        QVERIFY(!QGlobalData::Instance().IsSelfShare());
    }

    // The exit question the user's click opened keeps the focus: the board
    // takes the focus back after a tool (100 ms after the release), not
    // after a button that opened a window of its own.
    void exitQuestionKeepsTheFocus()
    {
        QVERIFY(joinRoom());
        shareWhiteboard();
        QTRY_VERIFY(running(board()));
        DlgWhiteBoard* wb = board();
        QTRY_VERIFY(wb->toolbar()->isVisible());
        // Done opening: the board has set its tool in the kit (and taken
        // the focus for its view), as before the user goes for 退出.
        QTRY_VERIFY(ZelSim::callCount(QStringLiteral("LumoWB::changeToolWithTool")) > 0);
        // The board has to hold the focus before the press. Otherwise the test could not tell a
        // focus that was left alone from one the board never had.
        QTRY_VERIFY(wb->isActiveWindow());
        pressToolbar(wb->toolbar(), DlgWhiteBoardToolbar::BtnExit);
        // Past the moment the board would take the focus back.
        bool boardsDelayOver = false;
        // Started after the press has returned, so it runs no earlier than the board's own 100 ms
        // delay. Once it has fired, the board has had its chance to take the focus.
        QTimer::singleShot(100, this, [&] { boardsDelayOver = true; });
        DlgLumoMsgBox* ask = nullptr;
        QTRY_VERIFY((ask = wb->findChild<DlgLumoMsgBox*>()) && ask->isVisible());
        QTRY_VERIFY(ask->isActiveWindow());
        QTRY_VERIFY(boardsDelayOver);
        // Runs the events still waiting, so that a focus change queued by the board's delay takes
        // effect before the final check.
        QCoreApplication::processEvents();
        QVERIFY2(ask->isActiveWindow(), qPrintable(QStringLiteral("the active window is %1")
                                                       .arg(QApplication::activeWindow()
                                                                ? QApplication::activeWindow()->windowTitle()
                                                                : QStringLiteral("none"))));
        // Cancel leaves the share running, and cleanup() then closes the board in the usual way.
        QTest::mouseClick(ask->findChild<QPushButton*>(QStringLiteral("pushButtonCancel")), Qt::LeftButton);
        QTRY_VERIFY(!ask->isVisible());
    }

    // The first-generation whiteboard has no redo: a viewer sees twelve buttons.
    void firstGenerationViewerToolbarHasNoRedo()
    {
        QVERIFY(joinRoom());
        // Set before the toolbar is built, so that it is laid out for this kit from the start.
        QVERIFY(ZelSim::setBoardKit(true, false));
        // Must be declared before the toolbar: locals are destroyed in reverse order, so the
        // toolbar leaves its parent first. The other way round, the parent would try to delete a
        // child that lives on the stack.
        QWidget owner;
        DlgWhiteBoardToolbar bar(&owner);
        bar.setLocalShare(false);
        // Renders the toolbar without showing it, which brings its size and button places up to
        // date before they are read.
        bar.grab();
        QCOMPARE(bar.width(), 650);
        QCOMPARE(bar.shownButtons().size(), 12);
        // A button that is left out has a null rectangle. The save button is checked as well, so
        // that a toolbar with no layout at all cannot pass.
        QVERIFY(bar.buttonRect(DlgWhiteBoardToolbar::BtnRedo).isNull());
        QVERIFY(!bar.buttonRect(DlgWhiteBoardToolbar::BtnSave).isNull());
    }

    // ---- another attendee's whiteboard and the kit's reports ----

    void viewerStartsWithoutToolsAndAsOnlyOwnStrokesDeletable()
    {
        QVERIFY(othersBoardRuns());
        DlgWhiteBoard* wb = board();
        // The list names the local user only, so a viewer can delete their own strokes and no one
        // else's.
        QCOMPARE(ZelSim::whiteboard().allowDelete, QStringList{QStringLiteral("u10001")});
        QTRY_VERIFY(!wb->toolbar()->isVisible());
        // The layout is read while the toolbar is hidden: a viewer's tools are prepared even
        // though they are not shown yet. With 13 buttons it has two fewer than the sharer's.
        QCOMPARE(wb->toolbar()->width(), 650);
        QCOMPARE(wb->toolbar()->shownButtons().size(), 13);
    }

    // The right the sharer gave before this board opened is applied as the
    // board starts: the tools and drawing for a granted right, neither for none.
    void viewerBoardTakesTheRightGivenBeforeItOpened_data()
    {
        QTest::addColumn<int>("right");
        QTest::addColumn<bool>("draws");
        QTest::newRow("granted") << 1 << true;
        QTest::newRow("withdrawn") << 0 << false;
    }
    void viewerBoardTakesTheRightGivenBeforeItOpened()
    {
        QFETCH(int, right);
        QFETCH(bool, draws);
        QVERIFY(joinRoom());
        // The library holds the sharer's right for the local user already.
        CZelSignalHelper::GetInstance()->m_iWBEditRight = right;
        // The right has to be stored before this call, since the start-up of the board is what
        // reads it.
        QVERIFY(ZelSim::startAttendeeShare(kSharer, 3));
        QVERIFY(ZelSim::settle());
        // Also waits for the kit to be told the right. A toolbar is hidden before its board is
        // ready too, so without this the withdrawn row could pass before the right had been
        // applied.
        QTRY_VERIFY_WITH_TIMEOUT(running(board()) && ZelSim::callCount(QStringLiteral("LumoWB::setEditAbilityWithCan")) > 0,
                                 TestWaits::kHangMs);
        DlgWhiteBoard* wb = board();
        QTRY_COMPARE(wb->toolbar()->isVisible(), draws);
        QCOMPARE(ZelSim::whiteboard().canEdit, draws);
        QCOMPARE(wb->hideButton()->isVisible(), false);
        // Without the right there is no visible toolbar to press, so the line below is drawn with
        // whatever tool the board has in hand.
        if (draws)
            pressToolbar(wb->toolbar(), DlgWhiteBoardToolbar::BtnPen);
        // The same mouse path is used in both rows, so the stroke count of 1 or 0 depends on the
        // right alone.
        drawLine(QPoint(100, 150), QPoint(300, 150));
        QTRY_COMPARE(ZelSim::whiteboard().ownStrokes, draws ? 1 : 0);
    }

    // Ending a run brings two destroy reports, and a third can be made to follow. However many
    // come, the permit may go back only once.
    void twoDestroyReportsLeaveOnePermit()
    {
        QVERIFY(othersBoardRuns());
        // Becomes null by itself when the window is deleted, which the last check waits for.
        QPointer<DlgWhiteBoard> wb = board();
        // A plain copy of the address, taken while the window exists. It is only compared later,
        // not followed, so it may outlive the window.
        QWidget* const named = wb.data();
        QSignalSpy destroys(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigWBDestroy);
        wb->LogoutWB();
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(destroys.count(), 2);
        // The first report names the window and the second names none. namedWindow() reads just
        // the stored pointer, because converting the argument could touch an object that is
        // already deleted.
        QCOMPARE(namedWindow(destroys.at(0).at(0)), named);
        QCOMPARE(namedWindow(destroys.at(1).at(0)), nullptr);
        // 1 after two reports: the second must not add a permit of its own.
        QCOMPARE(permit()->available(), 1);
        // A report that arrives when no run is left must still reach the listeners, yet leave the
        // permit at 1.
        ZelSim::repeatWhiteboardDestroy();
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(destroys.count(), 3);
        QCOMPARE(permit()->available(), 1);
        // The share manager released the window the first report named.
        QTRY_VERIFY(!wb);
    }

    // A run ended before its kit started gives the permit back; the next
    // board opens.
    void runEndedBeforeTheKitStartedGivesThePermitBack()
    {
        QVERIFY(joinRoom());
        // The window is opened directly here and not through a share, so the room codes are set by
        // hand first.
        QVERIFY(ZelSim::setRoomCodes("board-9", "comment-9"));
        QSignalSpy destroys(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigWBDestroy);
        // Called directly so that the test has control again before the delayed start of the kit.
        // Waiting through a share would let that moment pass.
        manager()->ShowLumoWB(false, QString::fromLatin1(kSharer), QStringLiteral("李四"));
        QVERIFY(board());
        QCOMPARE(board()->wbStatus(), 1);   // a viewer's kit starts 30 ms later
        // The permit is taken when the window opens, before the kit starts, so a run that ends
        // this early still has one to give back.
        QCOMPARE(permit()->available(), 0);
        // No events have been processed since the window opened, so the delayed start cannot have
        // happened yet.
        manager()->HideLumoWBAndAnnonate();
        // Checked without waiting: there is no kit whose report could bring the permit back, so
        // closing has to do it at once.
        QCOMPARE(permit()->available(), 1);
        QTRY_COMPARE(destroys.count(), 1);
        QCOMPARE(namedWindow(destroys.at(0).at(0)), nullptr);
        // Shows that the delayed start was dropped together with the window and did not run late.
        QCOMPARE(ZelSim::callCount(QStringLiteral("LumoWB::initWBWithConfig")), 0);
        // Needs the permit again, so a run that had kept it would stop this board from opening.
        manager()->ShowLumoWB(false, QString::fromLatin1(kSharer), QStringLiteral("李四"));
        QTRY_VERIFY(running(board()));
    }

    // A window released while its kit runs ends the run: the reports that
    // follow name no window and the permit comes back.
    void windowReleasedWhileItsKitRuns()
    {
        QVERIFY(othersBoardRuns());
        QSignalSpy destroys(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigWBDestroy);
        // Deletes the window straight away, without the exit question or a logout first, while the
        // kit still runs.
        DlgWhiteBoard::Release();
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(permit()->available(), 1);
        // At least one report is required, but the number is left open. What counts is that none
        // of them names the deleted window, since a listener would follow a pointer to nothing.
        QTRY_VERIFY(destroys.count() >= 1);
        for (const QList<QVariant>& args : destroys)
            QCOMPARE(namedWindow(args.at(0)), nullptr);
        QTRY_VERIFY(!ZelSim::whiteboard().exists);
    }

    void failedStartOffersRetry()
    {
        QVERIFY(joinRoom());
        // Any start of the kit from here on fails with 1, so it must be set before the share
        // begins.
        ZelSim::setResult(QStringLiteral("LumoWB::initWBWithConfig"), 1);
        QVERIFY(ZelSim::startAttendeeShare(kSharer, 3));
        QVERIFY(ZelSim::settle());
        DlgLumoMsgBox* tip = nullptr;
        // The question does not block, so the test can poll for it and answer it like a user.
        QTRY_VERIFY((tip = DlgLumoMsgBox::NonblockTip()) && tip->isVisible());
        QCOMPARE(tip->messageText(), QStringLiteral("选择取消将会直接退出会议"));
        // Either sign is accepted that the failed board is not ready for use: the spinner still
        // shown, or the toolbar disabled.
        QVERIFY(board()->loading()->isVisible() || !board()->toolbar()->isEnabled());
        // Set back before OK is clicked, because the retry starts the kit again and would
        // otherwise fail a second time.
        ZelSim::setResult(QStringLiteral("LumoWB::initWBWithConfig"), 0);
        QSignalSpy retries(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigWBInitFailedRetry);
        QTest::mouseClick(tip->okButton(), Qt::LeftButton);
        QCOMPARE(retries.count(), 1);
        // The second argument carries the answer: true for OK.
        QCOMPARE(retries.at(0).at(1).toBool(), true);
        QVERIFY(ZelSim::settle());
        // The room closes the failed board and opens it again.
        QTRY_VERIFY(running(board()));
        // This is the new run's hold on the permit. The failed run must have given its own back,
        // or the second board could not have started.
        QCOMPARE(permit()->available(), 0);
    }

    // `what` selects the kind of report: the text is used by toasts only, the number by uploads
    // and page reports. A row with an empty `shown` expects silence, as for upload codes with no
    // message.
    void kitToastsUploadsAndPages_data()
    {
        QTest::addColumn<int>("what");   // 0 toast, 1 upload, 2 page report
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("shown");   // empty: no toast
        QTest::newRow("plain toast") << 0 << "白板已满" << 0 << "白板已满";
        // The kit's text is to be shown letter for letter. Taken as markup, this one would read
        // 粗体& in bold.
        QTest::newRow("toast with markup shows as written") << 0 << "<b>粗体</b>&amp;" << 0 << "<b>粗体</b>&amp;";
        QTest::newRow("sensitive picture") << 1 << "" << 1019 << "您上传的图片含敏感内容，请重新上传";
        QTest::newRow("wrong format") << 1 << "" << 1020 << "文件格式错误，只支持jpg、png、jpeg";
        QTest::newRow("unknown upload code") << 1 << "" << 1001 << "";
        QTest::newRow("negative upload code") << 1 << "" << -7 << "";
        QTest::newRow("page 0") << 2 << "" << 0 << "";
        QTest::newRow("negative page") << 2 << "" << -3 << "";
    }
    void kitToastsUploadsAndPages()
    {
        QFETCH(int, what);
        QFETCH(QString, text);
        QFETCH(int, number);
        QFETCH(QString, shown);
        QVERIFY(othersBoardRuns());
        // Waits for the board's first page, so that the final check for page 1 proves the report
        // changed nothing, not that no page had been set yet.
        QTRY_COMPARE(board()->curPage(), 1);
        clearToasts();
        // Created after the old toasts are cleared and before the report is sent, so that it
        // covers just this report and the barrier.
        ToastProbe::ShownToasts recorded;
        switch (what) {
        case 0: QVERIFY(ZelSim::whiteboardToast(text)); break;
        case 1: QVERIFY(ZelSim::whiteboardUploadResult(number)); break;
        // The same number goes in for both arguments, so one row tries an invalid value for the
        // current page and for the total.
        default: QVERIFY(ZelSim::whiteboardPageReport(number, number)); break;
        }
        QVERIFY(ZelSim::settle());
        // A later toast of the kit's as the barrier: what the report above
        // would show has been shown by the time it shows.
        const QString barrier = QStringLiteral("白板之后的提示");
        QVERIFY(ZelSim::whiteboardToast(barrier));
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(recorded.count(barrier), 1);
        QStringList seen;
        for (const QString& t : recorded.texts())
            seen << shownText(t);
        // Compares the complete list, so a surplus toast or a wrong order fails as well as a
        // missing one.
        QCOMPARE(seen, (shown.isEmpty() ? QStringList{barrier} : QStringList{shown, barrier}));
        // Reports of page 0 or -3 must be ignored: both the current page and the total stay at 1.
        QCOMPARE(board()->curPage(), 1);
        QCOMPARE(board()->totalPages(), 1);
    }

    void networkLossPutsTheToolsAway()
    {
        QVERIFY(joinRoom());
        shareWhiteboard();
        QTRY_VERIFY(running(board()));
        DlgWhiteBoardToolbar* bar = board()->toolbar();
        QTRY_VERIFY(bar->isVisible());
        QVERIFY(ZelSim::setWhiteboardConnected(false));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(!bar->isVisible());
        QVERIFY(!board()->isConnected());
        // A reconnect alone does not bring them back.
        QVERIFY(ZelSim::setWhiteboardConnected(true));
        QVERIFY(ZelSim::settle());
        // Waits until the board knows of the connection. Only then does a toolbar that is still
        // hidden show that reconnecting left it alone.
        QTRY_VERIFY(board()->isConnected());
        QVERIFY(!bar->isVisible());
    }

    // The room passes a member's drawing right to the open whiteboard.
    void drawingRightSwitchesDrawing_data()
    {
        // The toast names the attendee who changed the right, so the text also checks that the id
        // in the record was matched to a name.
        QTest::addColumn<int>("right");
        QTest::addColumn<bool>("canEdit");
        QTest::addColumn<QString>("toast");
        QTest::newRow("withdrawn") << 0 << false << "李四 关闭白板批注权限";
        QTest::newRow("granted") << 1 << true << "李四 开启白板批注权限";
    }
    void drawingRightSwitchesDrawing()
    {
        QFETCH(int, right);
        QFETCH(bool, canEdit);
        QFETCH(QString, toast);
        QVERIFY(othersBoardRuns());
        LumoWB::shared()->setEditAbilityWithCan(!canEdit);
        // The record carries who made the change, and the right itself travels as the number
        // passed with the event, 0 or 1.
        stMsgContent* record = ZelSim::makeRecord("{}");
        record->customer.device_id = kSharer;
        ZelSim::postRecord(2198, record, right);
        QVERIFY(ZelSim::settle());
        // The toast is waited for as the sign that the event was handled. The kit and the toolbar
        // are then checked with no further wait.
        QTRY_VERIFY(toastTexts().contains(toast));
        QCOMPARE(ZelSim::whiteboard().canEdit, canEdit);
        QCOMPARE(board()->toolbar()->isVisible(), canEdit);
        // Withdrawing also switches the kit to tool 14, so that the tool used before does not stay
        // in hand.
        if (!canEdit)
            QCOMPARE(ZelSim::whiteboard().tool, 14);
    }

    void drawingRightWithoutAWhiteboardIsDropped()
    {
        QVERIFY(joinRoom());
        // Must exist before the event is sent, or the message about it could be missed.
        LogCapture log;
        stMsgContent* record = ZelSim::makeRecord("{}");
        record->customer.device_id = kSharer;
        ZelSim::postRecord(2198, record, 1);
        QVERIFY(ZelSim::settle());
        // Waiting for this message proves that the event arrived and was dropped. Without it, the
        // check for no board would also pass if nothing had happened at all.
        QTRY_VERIFY(log.contains(QStringLiteral("OnSetWBEnable without a whiteboard, dropped")));
        QVERIFY(!board());
    }

    // ---- the kit's questions to the web interface ----

    void addressLookUpReadsAtMostEightAddresses_data()
    {
        // The record has room for eight addresses, while its count is whatever the answer claims.
        // 12 must be cut to 8 and -1 treated as 0, so that reading stays inside the record.
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("expected");
        QTest::newRow("three") << 3 << 3;
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("twelve claimed") << 12 << 8;
        QTest::newRow("negative") << -1 << 0;
    }
    void addressLookUpReadsAtMostEightAddresses()
    {
        QFETCH(int, count);
        QFETCH(int, expected);
        QVERIFY(othersBoardRuns());
        DNSInfo record;
        std::memset(&record, 'x', sizeof(record));   // no field ends in a zero
        for (int i = 0; i < 8; ++i)
            if (i < 7)
                std::snprintf(record.ip[i], sizeof(record.ip[i]), "10.0.0.%d", i + 1);
        record.count = count;
        ZelSim::setDnsRecord(QStringLiteral("wb.example.com"), record);
        const int before = ZelSim::whiteboardDnsAnswers().size();
        QVERIFY(ZelSim::whiteboardAskDns(QStringLiteral("wb.example.com")));
        QVERIFY(ZelSim::settle());
        const QList<ZelSim::DnsAnswer> answers = ZelSim::whiteboardDnsAnswers();
        // Exactly one answer per question, also when the list in it is empty.
        QCOMPARE(answers.size(), before + 1);
        const ZelSim::DnsAnswer answer = answers.last();
        QCOMPARE(answer.domain, QStringLiteral("wb.example.com"));
        QCOMPARE(answer.addresses.size(), expected);
        // Stops at seven because the eighth slot holds no real address. With a count of 3 it
        // checks the places 0 to 2.
        for (int i = 0; i < expected && i < 7; ++i)
            QCOMPARE(answer.addresses.at(i), QStringLiteral("10.0.0.%1").arg(i + 1));
        // Only the row that claims twelve gets here. The text must end at the field's 64
        // characters, even though no zero marks the end.
        if (expected == 8)
            QCOMPARE(answer.addresses.at(7), QString(64, QLatin1Char('x')));
    }

    void failedLookUpAnswersAnEmptyList()
    {
        QVERIFY(othersBoardRuns());
        // Makes the lookup itself fail, so no record is read.
        ZelSim::setResult(QStringLiteral("MeetingApi_DnsQuery"), 500);
        const int before = ZelSim::whiteboardDnsAnswers().size();
        QVERIFY(ZelSim::whiteboardAskDns(QStringLiteral("wb.example.com")));
        QVERIFY(ZelSim::settle());
        // The kit must get an answer even when the lookup fails, in contrast to a refused token,
        // which gets none.
        QCOMPARE(ZelSim::whiteboardDnsAnswers().size(), before + 1);
        QVERIFY(ZelSim::whiteboardDnsAnswers().last().addresses.isEmpty());
        // cleanup() resets only the result of the kit's start, so this one is put back here for
        // the tests that follow.
        ZelSim::setResult(QStringLiteral("MeetingApi_DnsQuery"), 0);
    }

    void tokenRequestCarriesANewIdAndAnswersTheKit()
    {
        QVERIFY(othersBoardRuns());
        LumoWBImGroupObject group{QStringLiteral("g-1"), QStringLiteral("wb"), QStringLiteral("guid-1"),
                                  QStringLiteral("u10001")};
        const int before = ZelSim::whiteboardTokenAnswers().size();
        QVERIFY(ZelSim::whiteboardAskToken(group));
        QVERIFY(ZelSim::settle());
        const QVariantList args = lastArgs(QStringLiteral("MeetingApi_GetGroupMemberToken"));
        // The first argument is an id made for the request: 32 upper-case hexadecimal digits
        // without dashes. It is new each time, so only its form can be checked.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(args.value(0).toString()).hasMatch());
        // The group's four fields must be passed on unchanged and in this order.
        QCOMPARE(args.mid(1), (QVariantList{"g-1", "wb", "guid-1", "u10001"}));
        QCOMPARE(ZelSim::whiteboardTokenAnswers().size(), before + 1);
        const QVariantMap answer = ZelSim::whiteboardTokenAnswers().last();
        // The simulated token is put together from the group and the user, so a match shows that
        // the answer belongs to this request.
        QCOMPARE(answer.value(QStringLiteral("groupToken")).toString(), QStringLiteral("tok-g-1-u10001"));
        QVERIFY(answer.value(QStringLiteral("tokenExpiration")).toLongLong() >
                answer.value(QStringLiteral("tokenCreateTime")).toLongLong());
        // A refused token leaves the kit without an answer.
        ZelSim::setResult(QStringLiteral("MeetingApi_GetGroupMemberToken"), 401);
        QVERIFY(ZelSim::whiteboardAskToken(group));
        QVERIFY(ZelSim::settle());
        // The count still includes the first answer only, so the refused request added nothing.
        QCOMPARE(ZelSim::whiteboardTokenAnswers().size(), before + 1);
        ZelSim::setResult(QStringLiteral("MeetingApi_GetGroupMemberToken"), 0);
    }

    // ---- credentials ----

    void credentialsComeFromTheSettingsAndAreNeverLogged_data()
    {
        // An empty key means that no settings file is written, and the program then uses the pair
        // it has without one.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("secret");
        QTest::newRow("issued pair") << QString() << QString();
        QTest::newRow("deployment's pair") << "deploykey1" << "0123456789abcdef0123456789abcdef";
    }
    void credentialsComeFromTheSettingsAndAreNeverLogged()
    {
        QFETCH(QString, key);
        QFETCH(QString, secret);
        RoomTest::Join how;
        // The values are captured by copy for use when the join runs this hook, ahead of the kit's
        // start.
        how.before = [key, secret] {
            if (!key.isEmpty()) {
                QDir().mkpath(CGlobal::Instance().GetUserDataPath() + QStringLiteral("/user_data"));
                // The settings are written to disk at the latest when this object is destroyed at
                // the end of the block, so the file is complete before the hook returns.
                QSettings ini(CGlobal::Instance().GetUserDataPath() + QStringLiteral("/user_data/sys_wbkit.ini"),
                              QSettings::IniFormat);
                ini.setValue(QStringLiteral("WhiteboardKit/AppKey"), key);
                ini.setValue(QStringLiteral("WhiteboardKit/AppSecret"), secret);
            }
            return true;
        };
        QVERIFY(m_room.join(how));
        ThreadAppLog::GetInstance();
        // Installed before the share starts, so that the file covers the start of the kit, the
        // moment when the credentials are used.
        ThreadAppLog::InstallLogHandle();
        QVERIFY(ZelSim::startAttendeeShare(kSharer, 3));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(running(board()));
        // Takes a copy, so the later checks do not depend on the kit's state at that time.
        const ZelSim::Whiteboard kit = ZelSim::whiteboard();
        // Stops writing to the log before the file is opened for reading below.
        ThreadAppLog::UninstallLogHandle();
        // These checks of length and form hold for both rows. For the pair used without a settings
        // file they are the only ones, as the test does not know its values.
        QCOMPARE(kit.appKey.size(), 10);
        QCOMPARE(kit.appSecret.size(), 32);
        QVERIFY(QRegularExpression(QStringLiteral("^[a-z0-9]{32}$")).match(kit.appSecret).hasMatch());
        if (!key.isEmpty()) {
            QCOMPARE(kit.appKey, key);
            QCOMPARE(kit.appSecret, secret);
        }
        QFile log(ThreadAppLog::LogFolder() + QLatin1Char('/') + ThreadAppLog::LogFileName(QDate::currentDate()));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray text = log.readAll();
        // Proves that the log did record the start. An empty file would pass the two checks after
        // it without showing anything.
        QVERIFY(text.contains("InitWB V2 begin"));
        QVERIFY(!text.contains(kit.appSecret.toUtf8()));
        QVERIFY(!text.contains(kit.appKey.toUtf8()));
        // The recorded calls are searched too, since an argument passed on to another call would
        // be as visible there as in the log.
        for (const ZelSim::Call& c : ZelSim::journal())
            for (const QVariant& arg : c.args)
                QVERIFY(!arg.toString().contains(kit.appSecret));
    }

    // ---- the clear button's confirmation ----

    void clearAnswerAfterTheToolbarIsGoneIsDropped()
    {
        QVERIFY(othersBoardRuns());
        DlgWhiteBoard* wb = board();
        // A viewer's tools start hidden. This sends the signal behind the hide button with false,
        // which brings them up so that there is a button to press.
        emit QGlobalData::Instance().sigWBBtnPressHide(false, wb);
        QTRY_VERIFY(wb->toolbar()->isVisible());
        pressToolbar(wb->toolbar(), DlgWhiteBoardToolbar::BtnClean);
        DlgLumoMsgBox* tip = nullptr;
        QTRY_VERIFY((tip = DlgLumoMsgBox::NonblockTip()) && tip->isVisible());
        QCOMPARE(tip->messageText(), QStringLiteral("确定清空本端批注?"));
        // Closing the board may delete the question with it, so it is held in a pointer that turns
        // null by itself.
        QPointer<DlgLumoMsgBox> ask(tip);
        QSignalSpy clears(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigWBBtnCleanScreen);
        // Closes the board while its question is still open, which is the case under test.
        manager()->HideLumoWBAndAnnonate();
        QVERIFY(!board());
        // Both outcomes are fine: the question is gone, or it is still there and its OK must have
        // no effect.
        if (ask)
            QTest::mouseClick(ask->okButton(), Qt::LeftButton);
        QCOMPARE(clears.count(), 0);
    }

    void clearAnswerReachesItsBoard()
    {
        QVERIFY(othersBoardRuns());
        DlgWhiteBoard* wb = board();
        emit QGlobalData::Instance().sigWBBtnPressHide(false, wb);
        QTRY_VERIFY(wb->toolbar()->isVisible());
        // One stroke for the local user and one for the sharer, at different heights, so the
        // counts below can tell whose stroke was removed.
        QVERIFY(ZelSim::whiteboardDrawAsMember("u10001", QStringLiteral("演示用户"), {QPointF(10, 10), QPointF(60, 10)}));
        QVERIFY(ZelSim::whiteboardDrawAsMember(kSharer, QStringLiteral("李四"), {QPointF(10, 40), QPointF(60, 40)}));
        QCOMPARE(ZelSim::whiteboard().strokes, 2);
        pressToolbar(wb->toolbar(), DlgWhiteBoardToolbar::BtnClean);
        DlgLumoMsgBox* tip = nullptr;
        QTRY_VERIFY((tip = DlgLumoMsgBox::NonblockTip()) && tip->isVisible());
        QTest::mouseClick(tip->okButton(), Qt::LeftButton);
        // Only the local user's own strokes go.
        QCOMPARE(ZelSim::whiteboard().strokes, 1);
        // With one stroke left in total and none of the user's own, the remaining one must be the
        // other attendee's.
        QCOMPARE(ZelSim::whiteboard().ownStrokes, 0);
        // The clear reaches the kit as tool 9 with "1", through the same call as a change of tool.
        QVERIFY(kitToolSent(9, QStringLiteral("1")));
    }

    // ---- annotation over the user's own screen share ----

    // The user shares the screen and presses 互动批注 on the share toolbar,
    // which the tip bar brings: the layer over the share, its kit running.
    [[nodiscard]] DlgWhiteBoard* annotateOwnShare()
    {
        // Returns null at the first step that fails, because QVERIFY cannot be used in a function
        // that returns a value. Qt Test does not run it as a test for the same reason: it runs
        // only slots that return void.
        if (!joinRoom())
            return nullptr;
        DlgSelectShareSource* picker = room()->GetSelectShareSourcePtr();
        if (!SharePickerDriver::choose(picker, SharePickerDriver::Kind::Display) || !ZelSim::settle()
            || !QGlobalData::Instance().IsSelfShare())
            return nullptr;
        DlgShareTipBar* tip = DlgShareTipBar::GetInstance(nullptr);
        if (!QTest::qWaitFor([tip] { return tip->isVisible(); }, TestWaits::kHangMs))
            return nullptr;
        QTest::mouseClick(tip, Qt::LeftButton, {}, QPoint(10, 10));
        DlgShareToolBar* bar = DlgShareToolBar::GetInstance(nullptr);
        if (!QTest::qWaitFor([bar] { return bar->isVisible(); }, TestWaits::kHangMs))
            return nullptr;
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->buttonRect(DlgShareToolBar::BtnAnnotate).center());
        if (!ZelSim::settle())
            return nullptr;
        DlgWhiteBoard* layer = nullptr;
        // The layer is looked up again on each try, so after success `layer` is the very window
        // that was seen running.
        const bool opened = QTest::qWaitFor(
            [&layer] { return (layer = DlgWhiteBoard::GetAnnonateInstLocalSharePtr()) && running(layer); },
            TestWaits::kHangMs);
        // After a timeout `layer` may still point to a window whose kit is not running, so null is
        // returned instead.
        return opened ? layer : nullptr;
    }

    void annotateOnTheOwnShareOpensWithSpinnerAndTools()
    {
        DlgWhiteBoard* layer = annotateOwnShare();
        QVERIFY(layer);
        // Annotation uses the room's comment code, not the board code that a whiteboard gets.
        // Mixing them up would join the wrong drawing.
        QCOMPARE(lastArgs(QStringLiteral("LumoWB::initWBWithConfig")).value(0).toString(),
                 QString::fromStdString(CZelSignalHelper::GetInstance()->GetCommentRoomCode()));
        QTRY_VERIFY(layer->toolbar()->isVisible());
        // The layer shows 13 buttons although the user is the one sharing; the set of 15 belongs
        // to the user's own whiteboard.
        QCOMPARE(layer->toolbar()->shownButtons().size(), 13);
        // The flag for the pressed button must be cleared again once the layer is open.
        QVERIFY(!QGlobalData::Instance().m_bClickAnnonate);
        // The layer is transparent: the shared screen shows through.
        QTRY_COMPARE(ZelSim::whiteboard().viewColor.alpha(), 0);
        pressToolbar(layer->toolbar(), DlgWhiteBoardToolbar::BtnPen);
        drawLine(QPoint(40, 60), QPoint(200, 60));
        QTRY_COMPARE(ZelSim::whiteboard().strokes, 1);
    }

    // 互动批注 turns annotation on and off: pressed again while the user
    // annotates, the layer and its tools go, the kit's permit comes back
    // and the share goes on; pressed once more, annotation starts anew.
    void annotateAgainEndsTheAnnotation()
    {
        // Ending annotation may delete these windows or just hide them, so they are held in
        // pointers that can turn null, and the checks below accept either.
        QPointer<DlgWhiteBoard> layer = annotateOwnShare();
        QVERIFY(layer);
        QPointer<DlgWhiteBoardToolbar> tools = layer->toolbar();
        QTRY_VERIFY(tools->isVisible());
        DlgShareToolBar* bar = DlgShareToolBar::GetInstance(nullptr);
        DlgShareTipBar* tip = DlgShareTipBar::GetInstance(nullptr);
        // The share toolbar may have gone away again in the meantime. The tip bar is clicked only
        // in that case.
        if (!bar->isVisible())
            QTest::mouseClick(tip, Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_VERIFY(bar->isVisible());
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->buttonRect(DlgShareToolBar::BtnAnnotate).center());
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(!layer || !layer->isVisible());
        QVERIFY(!tools || !tools->isVisible());
        QTRY_COMPARE(permit()->available(), 1);
        // Ending the annotation must not end the share beneath it.
        QVERIFY(QGlobalData::Instance().IsSelfShare());
        QVERIFY(tip->isVisible());

        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->buttonRect(DlgShareToolBar::BtnAnnotate).center());
        QVERIFY(ZelSim::settle());
        // Asks for the layer again, since the second run may have a new window and the first
        // pointer may be null.
        QTRY_VERIFY(DlgWhiteBoard::GetAnnonateInstLocalSharePtr() && running(DlgWhiteBoard::GetAnnonateInstLocalSharePtr()));
        QTRY_VERIFY(DlgWhiteBoard::GetAnnonateInstLocalSharePtr()->toolbar()->isVisible());
    }
};

// The include after this line brings in the code generated for Q_OBJECT. It is needed because the
// class is declared in a source file and not in a header.
ZEL_TEST_MAIN(TstWhiteboard)
#include "tst_whiteboard.moc"
