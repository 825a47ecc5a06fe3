// The first-generation whiteboard in a joined room, on the stand-in's first
// kit generation: the sharer's and a viewer's board start, the viewer takes
// the sharer's drawing right, the tools reach the kit (no redo, clearing
// every stroke), the page is saved where the window is, a lost connection
// puts the tools away, and the layout follows the window's width.
#include "WhiteboardTestSupport.h"

#include "MeetingRoom/Video/QtVideoHelper.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoard.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardAnnotationAuth.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardHide.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardLoading.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardPagePanel2.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardPenSelect.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardShareTipBar.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardToolbar.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardV1.h"
#include "MeetingRoom/Whiteboard/LumoWBMacDelegateV1.h"
#include "ZelSimWhiteboard.h"
#include "ZelSimWhiteboardTools.h"

#include <QDir>
#include <QScopedValueRollback>
#include <QTemporaryDir>

using namespace ControllerTest;
using namespace WhiteboardTest;
using Bar = DlgWhiteBoardToolbar;

namespace {

// The attendee who shares the board in the viewer tests and adds the other member's stroke in the
// clearing test. The expected toasts name this sharer as 李四.
const char kSharer[] = "u20001";
// Compared with the generation the kit reports, and passed to whiteboardColor so that expected
// colours come from the first generation's set.
constexpr int kFirstGen = 1;

// Looked up anew on each call because the dialog comes and goes with the share. Polling code calls
// this again rather than keeping a pointer, and it gives null once the board has closed.
DlgWhiteBoardV1* board() { return DlgWhiteBoardV1::GetWBInstPtr(); }

// Takes null as not running, so it can be polled before the dialog exists. The dialog's own flag
// is not enough: the simulated kit must also report the first generation and run 2.
bool running(DlgWhiteBoardV1* wb)
{
    // One snapshot, so generation and run are read from the same moment.
    const ZelSim::Whiteboard kit = ZelSim::whiteboard();
    return wb && wb->isKitRunning() && kit.generation == kFirstGen && kit.run == 2;
}

// Built without a closing slash. The board's own record of the folder has one, which the saving
// test adds before comparing.
QString savedFolder(const QTemporaryDir& home) { return home.path() + QStringLiteral("/Pictures/wbcapture"); }

} // namespace

// Each test joins afresh through one of the helpers below and cleanup() closes the board and the
// room, so no test builds on the board of another. What does persist between tests is the
// simulated kit's set results and the saved pictures, which are reset where they matter.
class TstWhiteboardV1 : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;
    RoomTest::RoomFixture m_room;
    // Lives as long as the test object, so the picture folder stays valid through all tests and is
    // deleted with the object.
    QTemporaryDir m_home;
    // No test here is about how long a viewer's board waits for its kit.
    QScopedValueRollback<int> m_viewerStart{DlgWhiteBoardV1::s_iViewerStartMs, 0};

    // The meeting runs on the first kit generation from the join on.
    [[nodiscard]] bool joinFirstGeneration(std::function<void()> before)
    {
        // The generation is switched only after a successful join, and before any helper shares a
        // board, because the board starts as soon as the share does.
        return joinWithFreshTools(m_room, std::move(before)) && ZelSim::setBoardKit(true, false);
    }

    // The user shares a whiteboard from the room's picker; its tools are up.
    [[nodiscard]] bool ownBoardRuns(std::function<void()> before = {})
    {
        // A failed join or share returns false at once instead of running into the long wait
        // below. The optional hook is handed to the join, so what it sets is in place before the
        // board starts.
        if (!joinFirstGeneration(std::move(before)) || !shareOwnWhiteboard())
            return false;
        // Waits for the toolbar and page panel as well as the kit, since the tests press buttons
        // right after this returns.
        return QTest::qWaitFor(
            [] { return running(board()) && board()->toolbar()->isVisible() && board()->pagePanel()->isVisible(); },
            TestWaits::kHangMs);
    }

    // Another attendee shares a whiteboard; the viewer's board has started
    // and taken the sharer's right of the moment (none at the join).
    [[nodiscard]] bool othersBoardRuns()
    {
        if (!joinFirstGeneration({}))
            return false;
        // Clears first, so the toast awaited below can only come from this share.
        clearToasts();
        if (!ZelSim::startAttendeeShare(kSharer, 3) || !ZelSim::settle())
            return false;
        // The toast shows that the sharer's initial right has been handled. Waiting for the kit
        // alone could let that toast arrive later, in the middle of a test that is watching for
        // the next change of right.
        return QTest::qWaitFor(
            [] {
                return running(board()) && toastTexts().contains(QStringLiteral("李四 关闭白板批注权限"));
            },
            TestWaits::kHangMs);
    }

private slots:
    void initTestCase()
    {
        m_run.begin();
        // Sends saved pages into the temporary home, where savedFolder() looks for them.
        usePicturesIn(m_home);
    }
    void cleanupTestCase() { m_run.end(); }
    void cleanup()
    {
        // A result set by a test stays in force until it is changed. QtTest runs cleanup() after
        // each test and data row, even a failed one, so a forced 5 cannot spoil the next start or
        // capture.
        ZelSim::setResult(QStringLiteral("LumoWBv1::getScreenShotWithRealRect"), 0);
        ZelSim::setResult(QStringLiteral("LumoWBv1::initWBWithConfig"), 0);
        QVERIFY(closeBoardsAndRoom(m_room));
    }

    // ---- start ----

    void sharersBoardStartsOnTheFirstKit()
    {
        QVERIFY(ownBoardRuns());
        DlgWhiteBoardV1* wb = board();
        // Both checks rule out the second generation: its dialog does not exist, and the journal,
        // which records its calls under LumoWB rather than LumoWBv1, has no start.
        QVERIFY(!DlgWhiteBoard::GetWBInstPtr());
        QCOMPARE(ZelSim::callCount(QStringLiteral("LumoWB::initWBWithConfig")), 0);
        const QList<QVariantList> starts = kitCalls(QStringLiteral("LumoWBv1::initWBWithConfig"));
        QCOMPARE(starts.size(), 1);
        QCOMPARE(starts.first().at(1).toString(), QString::fromStdString(m_room.local()->GetUserID()));
        // 1 marks the local user as the board's owner; the viewer tests expect 0 from the same
        // call.
        QCOMPARE(lastArgs(QStringLiteral("LumoWBInfoModelv1::setIsOwner")), QVariantList{1});
        // One null argument is expected, which is not the same as an empty argument list.
        QCOMPARE(lastArgs(QStringLiteral("LumoWBInfoModelv1::setCommentsType")), QVariantList{QVariant()});
        // The start takes the pen, then the appearance: colour and the remembered (empty) choice.
        QVERIFY(kitCallSent(QStringLiteral("LumoWBv1::changeToolWithTool"), {1}));
        // Polled, because the colour may be sent a little after the tools have become visible.
        QTRY_VERIFY(kitCallSent(QStringLiteral("LumoWBv1::setWbBgColorWithRed"), {239.0, 240.0, 245.0, 255.0}));
        QVERIFY(!wb->loading()->isVisible());
        QVERIFY(wb->toolbar()->isEnabled());
        // The sharer's strip: rights and exit, no redo; undo waits for a stroke.
        const QVector<int> shown = wb->toolbar()->shownButtons();
        QVERIFY(!shown.contains(Bar::BtnRedo));
        QVERIFY(shown.contains(Bar::BtnAnnotationAuth));
        QVERIFY(shown.contains(Bar::BtnExit));
        QVERIFY(!wb->toolbar()->isToolEnabled(Bar::BtnUndo));
        // The sharer is told of no drawing right.
        for (const QString& text : toastTexts())
            QVERIFY2(!text.contains(QStringLiteral("白板批注权限")), qPrintable(text));
        QVERIFY(ZelSim::settle());
        // The cast gives both sides the same pointer type, which QCOMPARE needs.
        QCOMPARE(LumoWBMacDelegateV1::getInstance()->m_pWBDlg.data(), static_cast<QWidget*>(wb));
    }

    // A failed start offers a retry; the retried board starts.
    // The page numbers keep clear of the picture in picture shown at the
    // screen's lower right while the user shares the board.
    void pageNumbersKeepClearOfThePictureInPicture()
    {
        QVERIFY(ownBoardRuns());
        QWidget* pip = QtVideoHelper::GetPicInPicWidgetPtr();
        QVERIFY(pip);
        // Wait until it is shown: the geometry of a hidden window would prove nothing about
        // overlap.
        QTRY_VERIFY(pip->isVisible());
        QWidget* pages = board()->pagePanel();
        // Polled, since the panel may move only after the picture has appeared. The next check
        // makes sure that moving clear has not pushed the panel off the board.
        QTRY_VERIFY(!pages->frameGeometry().intersects(pip->frameGeometry()));
        QVERIFY(board()->frameGeometry().contains(pages->frameGeometry()));
    }

    void failedStartIsRetried()
    {
        QVERIFY(joinFirstGeneration({}));
        // Set before the share begins, because the share itself triggers the start that has to
        // fail.
        ZelSim::setResult(QStringLiteral("LumoWBv1::initWBWithConfig"), 5);
        QVERIFY(ZelSim::startAttendeeShare(kSharer, 3));
        QVERIFY(ZelSim::settle());
        DlgLumoMsgBox* box = nullptr;
        // The box is fetched again on each poll, as it does not exist until the failure has been
        // reported.
        QTRY_VERIFY_WITH_TIMEOUT((box = DlgLumoMsgBox::NonblockTip()) && box->isVisible(), TestWaits::kHangMs);
        QCOMPARE(box->messageText(), QStringLiteral("选择取消将会直接退出会议"));
        // The board waits with its spinner and its tools off.
        QVERIFY(board()->loading()->isVisible());
        QVERIFY(!board()->toolbar()->isEnabled());
        // The kit must work again before the click, since the click starts it at once and a second
        // failure would follow otherwise.
        ZelSim::setResult(QStringLiteral("LumoWBv1::initWBWithConfig"), 0);
        QPushButton* retry = buttonLabelled(box, QStringLiteral("重试"));
        QVERIFY(retry);
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(running(board()), TestWaits::kHangMs);
        // Two calls in all, the failed one and the retried one, so a single click makes a single
        // new start.
        QCOMPARE(ZelSim::callCount(QStringLiteral("LumoWBv1::initWBWithConfig")), 2);
        // The box warns that cancelling leaves the meeting; retrying must keep the room open.
        QVERIFY(room());
    }

    // The user's own board, failed at its start, comes back on retry.
    void failedOwnBoardIsRetried()
    {
        // Joins and shares by hand, because ownBoardRuns() waits for a running kit and would not
        // return true here.
        QVERIFY(joinFirstGeneration({}));
        ZelSim::setResult(QStringLiteral("LumoWBv1::initWBWithConfig"), 5);
        QVERIFY(shareOwnWhiteboard());
        DlgLumoMsgBox* box = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((box = DlgLumoMsgBox::NonblockTip()) && box->isVisible(), TestWaits::kHangMs);
        ZelSim::setResult(QStringLiteral("LumoWBv1::initWBWithConfig"), 0);
        QTest::mouseClick(buttonLabelled(box, QStringLiteral("重试")), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(running(board()) && board()->toolbar()->isVisible(), TestWaits::kHangMs);
        // The retried start must still name the user as owner, not turn the sharer into a viewer.
        QCOMPARE(lastArgs(QStringLiteral("LumoWBInfoModelv1::setIsOwner")), QVariantList{1});
    }

    // ---- a viewer's drawing right ----

    void viewerTakesTheSharersRight_data()
    {
        // Right is the value the sharer sends, draws whether the viewer may then edit, and toast
        // the text that announces it. Both 1 and 2 allow drawing; 0 does not.
        QTest::addColumn<int>("right");
        QTest::addColumn<bool>("draws");
        QTest::addColumn<QString>("toast");
        QTest::newRow("granted") << 1 << true << "李四 开启白板批注权限";
        QTest::newRow("right 2 lets draw") << 2 << true << "李四 开启白板批注权限";
        QTest::newRow("withdrawn") << 0 << false << "李四 关闭白板批注权限";
    }
    void viewerTakesTheSharersRight()
    {
        QFETCH(int, right);
        QFETCH(bool, draws);
        QFETCH(QString, toast);
        QVERIFY(othersBoardRuns());
        DlgWhiteBoardV1* wb = board();
        // Without a right at the start: no tools, no drawing.
        QVERIFY(!wb->toolbar()->isVisible());
        QVERIFY(!wb->hideButton()->isVisible());
        // Without a right the kit rests on tool 14 and refuses edits.
        QCOMPARE(ZelSim::whiteboard().tool, 14);
        QVERIFY(!ZelSim::whiteboard().canEdit);
        QCOMPARE(lastArgs(QStringLiteral("LumoWBInfoModelv1::setIsOwner")), QVariantList{0});
        // The withdrawn row expects the very text already shown at the start, so without this its
        // wait would pass on the old toast.
        clearToasts();
        QVERIFY(ZelSim::sharerSetsDrawingRight(right));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(toastTexts().contains(toast));
        QCOMPARE(ZelSim::whiteboard().canEdit, draws);
        QCOMPARE(wb->toolbar()->isVisible(), draws);
        // A viewer's strip has neither rights nor exit.
        QVERIFY(!wb->toolbar()->shownButtons().contains(Bar::BtnAnnotationAuth));
        if (draws)
            pressToolbar(wb->toolbar(), Bar::BtnPen);
        // The line is drawn in each row. With a right it must count as one own stroke; without one
        // the same mouse movement must leave the count at 0.
        drawLine(QPoint(100, 150), QPoint(300, 150));
        QTRY_COMPARE(ZelSim::whiteboard().ownStrokes, draws ? 1 : 0);
    }

    // A right given again while the tools are put away brings the tools
    // back in place of the hide button: never both at once.
    void rightGivenWhileCollapsedShowsTheToolsInsteadOfTheHideButton()
    {
        QVERIFY(othersBoardRuns());
        DlgWhiteBoardV1* wb = board();
        QVERIFY(ZelSim::sharerSetsDrawingRight(1));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(wb->toolbar()->isVisible());
        pressToolbar(wb->toolbar(), Bar::BtnHide);
        QTRY_VERIFY(wb->hideButton()->isVisible());
        QVERIFY(!wb->toolbar()->isVisible());
        clearToasts();
        // The right is already 1, so nothing changes in value. The board must still announce it
        // and bring the tools back.
        QVERIFY(ZelSim::sharerSetsDrawingRight(1));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("李四 开启白板批注权限")));
        QVERIFY(wb->toolbar()->isVisible());
        QVERIFY(!wb->hideButton()->isVisible());
    }

    // The board's window is not named by the kit's delegate once it is gone.
    void endedShareLeavesTheDelegateWithoutAWindow()
    {
        QVERIFY(othersBoardRuns());
        // Checked while the board is up, so that the null pointer found after the share has ended
        // means it was cleared rather than never set.
        QVERIFY(LumoWBMacDelegateV1::getInstance()->m_pWBDlg);
        QVERIFY(ZelSim::endAttendeeShare(kSharer));
        QVERIFY(ZelSim::settle());
        // The dialog has to be gone before the delegate is checked, and a null from board() is the
        // sign of that.
        QTRY_VERIFY(!board());
        QVERIFY(!LumoWBMacDelegateV1::getInstance()->m_pWBDlg);
        QTRY_COMPARE(ZelSim::whiteboard().exists, false);
        QVERIFY(kitCallSent(QStringLiteral("LumoWBv1::exitWithNeedLogout"), {false}));
    }

    // ---- tools ----

    void pickedPenDrawsInTheFirstColours()
    {
        QVERIFY(ownBoardRuns());
        DlgWhiteBoardV1* wb = board();
        pressToolbar(wb->toolbar(), Bar::BtnPen);
        DlgWhiteBoardPenSelect* picker = wb->penSelect();
        QTRY_VERIFY(picker->isVisible());
        const QRect button = wb->toolbar()->getBtnPenRect();
        // The picker is centred on the pen button, in screen coordinates. With the toolbar at x
        // 300, a button at 40 that is 60 wide and a picker 200 wide, x is 300 + 40 + 30 - 100 =
        // 270.
        QCOMPARE(picker->x(), wb->toolbar()->x() + button.left() + button.width() / 2 - picker->width() / 2);
        // Grabbing paints the picker before its colour and width areas are asked for and clicked.
        picker->grab();
        QTest::mouseClick(picker, Qt::LeftButton, {}, picker->colorRect(2).center());
        QTest::mouseClick(picker, Qt::LeftButton, {}, picker->widthRect(3).center());
        QCOMPARE(ZelSim::whiteboard().colorIdx, 2);
        QCOMPARE(ZelSim::whiteboard().widthIdx, 3);
        QCOMPARE(picker->colorAt(2), ZelSim::whiteboardColor(2, kFirstGen));
        drawLine(QPoint(100, 150), QPoint(300, 150));
        // (200, 150) is the middle of the line just drawn, so its pixel shows the colour really
        // used on the board, not just the one the picker offers.
        QTRY_COMPARE(pixelOf(wb, QPoint(200, 150)), ZelSim::whiteboardColor(2, kFirstGen));
        const CGlobal::WBToolRecord& record = CGlobal::Instance().m_stWBToolSel;
        QCOMPARE(record.iToolType, int(Bar::BtnPen));
        QCOMPARE(record.iPenColorIdx, 2);
        QCOMPARE(record.iPenType, 3);
        // The note tools keep a record of their own, so colour 2 picked on the board must leave
        // theirs at 0.
        QCOMPARE(CGlobal::Instance().m_stNoteToolSel.iPenColorIdx, 0);
    }

    // The kit's undo report enables undo only; undo goes back to the pen.
    void undoComesAndGoesWithStrokes()
    {
        QVERIFY(ownBoardRuns());
        DlgWhiteBoardV1* wb = board();
        pressToolbar(wb->toolbar(), Bar::BtnPen);
        drawLine(QPoint(100, 150), QPoint(300, 150));
        QTRY_VERIFY(wb->toolbar()->isToolEnabled(Bar::BtnUndo));
        QVERIFY(!wb->toolbar()->isToolEnabled(Bar::BtnRedo));
        // Drops the calls made by the start and the pen, so the exact list compared below holds
        // just what undo sends.
        ZelSim::clearJournal();
        pressToolbar(wb->toolbar(), Bar::BtnUndo);
        // Undo travels as a tool change, 10, and is followed at once by 1 for the pen. Without the
        // second call the kit would not be back on the drawing tool that the strip shows.
        QCOMPARE(kitCalls(QStringLiteral("LumoWBv1::changeToolWithTool")), (QList<QVariantList>{{10}, {1}}));
        QCOMPARE(ZelSim::whiteboard().strokes, 0);
        QTRY_VERIFY(!wb->toolbar()->isToolEnabled(Bar::BtnUndo));
        QCOMPARE(wb->toolbar()->getCurPressBtnType(), int(Bar::BtnPen));
    }

    // The picture button sends tool 7 and then 5, and the strip ends up marking select instead of
    // the button that was pressed.
    void pictureButtonMarksSelect()
    {
        QVERIFY(ownBoardRuns());
        DlgWhiteBoardV1* wb = board();
        ZelSim::clearJournal();
        pressToolbar(wb->toolbar(), Bar::BtnPhoto);
        QCOMPARE(kitCalls(QStringLiteral("LumoWBv1::changeToolWithTool")), (QList<QVariantList>{{7}, {5}}));
        QCOMPARE(wb->toolbar()->getCurPressBtnType(), int(Bar::BtnSelect));
    }

    // A redo remembered from a second-generation board has no tool here.
    void rememberedRedoSendsToolZero()
    {
        // The hook stores the choice during the join, so the board finds it when it starts.
        QVERIFY(ownBoardRuns([] { CGlobal::Instance().SaveWBToolSel(Bar::BtnRedo); }));
        QTRY_VERIFY(kitCallSent(QStringLiteral("LumoWBv1::changeToolWithTool"), {0}));
        // Sending 0 does not put the kit's pen away: it still reports tool 1.
        QCOMPARE(ZelSim::whiteboard().tool, 1);
    }

    // The first generation clears every stroke, the other members' too.
    void clearConfirmationClearsEveryStroke_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("confirmed") << true;
        QTest::newRow("cancelled") << false;
    }
    void clearConfirmationClearsEveryStroke()
    {
        QFETCH(bool, ok);
        QVERIFY(ownBoardRuns());
        DlgWhiteBoardV1* wb = board();
        pressToolbar(wb->toolbar(), Bar::BtnLaser);
        drawLine(QPoint(100, 150), QPoint(300, 150));
        QVERIFY(ZelSim::whiteboardDrawAsMember(kSharer, QStringLiteral("李四"), {QPointF(10, 40), QPointF(60, 40)}));
        // The count is 1 although two lines were drawn: the laser line leaves no stroke, so the
        // one counted is the other member's. That makes it a fair test of whether clearing reaches
        // strokes the user did not draw.
        QTRY_COMPARE(ZelSim::whiteboard().strokes, 1);
        ZelSim::clearJournal();
        pressToolbar(wb->toolbar(), Bar::BtnClean);
        DlgLumoMsgBox* box = nullptr;
        QTRY_VERIFY((box = DlgLumoMsgBox::NonblockTip()) && box->isVisible());
        QTest::mouseClick(ok ? box->okButton() : buttonLabelled(box, QStringLiteral("取消")), Qt::LeftButton);
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(ZelSim::whiteboard().strokes, ok ? 0 : 1);
        // Tool 9 does the clearing and must be sent just when the user confirms.
        QCOMPARE(kitCallSent(QStringLiteral("LumoWBv1::changeToolWithTool"), {9}), ok);
        // Either way the laser is in hand again.
        QCOMPARE(kitCalls(QStringLiteral("LumoWBv1::changeToolWithTool")).last(), QVariantList{2});
    }

    // ---- pages and saving ----

    void pagesTurnAndEmptyReportsAreDropped()
    {
        QVERIFY(ownBoardRuns());
        DlgWhiteBoardV1* wb = board();
        DlgWhiteBoardPagePanel2* panel = wb->pagePanel();
        QTRY_COMPARE(panel->pageCount(), 1);
        // The report of page 0 of 0 must not disturb the panel; the one after it, page 1 of 2, is
        // what the panel has to show.
        QVERIFY(ZelSim::whiteboardPageReport(0, 0));
        QVERIFY(ZelSim::whiteboardPageReport(1, 2));
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(panel->pageCount(), 2);
        // The next button has an area only once the panel has been painted with more than one
        // page, so each try paints first and then looks.
        QTRY_VERIFY((panel->grab(), !panel->nextRect().isNull()));
        QTest::mouseClick(panel, Qt::LeftButton, {}, panel->nextRect().center());
        QVERIFY(ZelSim::settle());
        // Pages count from 1, so going on from the first of two asks the kit for page 2.
        QCOMPARE(lastArgs(QStringLiteral("LumoWBv1::changePageToPageNum")), QVariantList{2});
        QTRY_COMPARE(panel->getCurPageIdx(), 2);
    }

    void savedPageIsTakenWhereTheWindowIs_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("toast");
        QTest::newRow("written") << false << "当前页面内容已保存到图片文件夹中";
        QTest::newRow("capture failed") << true << "当前页面保存失败，请重试";
    }
    void savedPageIsTakenWhereTheWindowIs()
    {
        QFETCH(bool, fails);
        QFETCH(QString, toast);
        QVERIFY(ownBoardRuns());
        DlgWhiteBoardV1* wb = board();
        // A position away from the origin, so the captured rectangle proves where the window is as
        // well as how large.
        wb->setGeometry(120, 60, 1400, 900);
        // The folder outlives a data row. Without this, the picture written by the first row would
        // be counted in the failing row, which expects none.
        QDir(savedFolder(m_home)).removeRecursively();
        if (fails)
            ZelSim::setResult(QStringLiteral("LumoWBv1::getScreenShotWithRealRect"), 5);
        clearToasts();
        pressToolbar(wb->toolbar(), Bar::BtnSave);
        QTRY_VERIFY(toastTexts().contains(toast));
        const QVariantList args = lastArgs(QStringLiteral("LumoWBv1::getScreenShotWithRealRect"));
        // The kit gets the window's rectangle in screen coordinates, and gets it in the failing
        // row too.
        QCOMPARE(args.value(0).toRect(), QRect(120, 60, 1400, 900));
        QCOMPARE(QGlobalData::Instance().m_qstrWBPagePath, savedFolder(m_home) + QLatin1Char('/'));
        const QStringList files = QDir(savedFolder(m_home)).entryList(QDir::Files);
        QCOMPARE(files.size(), fails ? 0 : 1);
        // The path of the last saved page stays empty on failure, so nothing points to a picture
        // that was not written.
        QCOMPARE(wb->lastSavedPage().isEmpty(), fails);
        if (!fails)
            QCOMPARE(QImage(wb->lastSavedPage()).size(), QSize(1400, 900));
    }

    // ---- the tools away and back ----

    void lostConnectionKeepsTheToolsAway()
    {
        QVERIFY(ownBoardRuns());
        DlgWhiteBoardV1* wb = board();
        wb->setGeometry(100, 50, 1400, 900);
        QVERIFY(ZelSim::setWhiteboardConnected(false));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(wb->hideButton()->isVisible());
        QVERIFY(!wb->toolbar()->isVisible());
        // The hide button sits 5 pixels in from the board's left edge, 100 + 5 = 105, and starts
        // at the height of the toolbar it replaces. A toolbar 80 high would give y = 950 - 80 =
        // 870.
        QCOMPARE(wb->hideButton()->pos(), QPoint(105, 50 + 900 - wb->toolbar()->height()));
        clearToasts();
        // While the connection is down the click brings a toast instead of the tools; the same
        // click after the reconnection below brings them back.
        QTest::mouseClick(wb->hideButton(), Qt::LeftButton, {}, QPoint(30, 30));
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("白板连接异常，请稍后再试")));
        QVERIFY(!wb->toolbar()->isVisible());
        QVERIFY(ZelSim::setWhiteboardConnected(true));
        QVERIFY(ZelSim::settle());
        QTest::mouseClick(wb->hideButton(), Qt::LeftButton, {}, QPoint(30, 30));
        QTRY_VERIFY(wb->toolbar()->isVisible());
        QVERIFY(!wb->hideButton()->isVisible());
    }

    void narrowWindowUsesTheCompactLayout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("compact");
        // The two sides of the limit: 1599 is still compact, 1600 no longer is.
        QTest::newRow("1599") << 1599 << true;
        QTest::newRow("1600") << 1600 << false;
    }
    void narrowWindowUsesTheCompactLayout()
    {
        QFETCH(int, width);
        QFETCH(bool, compact);
        QVERIFY(ownBoardRuns());
        DlgWhiteBoardV1* wb = board();
        wb->setGeometry(40, 30, width, 900);
        // Checked without waiting, so the layout has to follow the resize at once.
        QCOMPARE(wb->penSelect()->is720P(), compact);
        QCOMPARE(wb->shapeSelect()->is720P(), compact);
        if (compact)
            QVERIFY(!wb->toolbar()->isLargeScreen());
        // The toolbar centred on the bottom edge, the panel in the corner,
        // the tip bar beside the hide button's place.
        QCOMPARE(wb->toolbar()->pos(), QPoint(40 + (width - wb->toolbar()->width()) / 2,
                                              30 + 900 - wb->toolbar()->height()));
        // The panel keeps 12 pixels from the right and bottom edges. At width 1599, a panel 200
        // wide would stand at x = 40 + 1599 - 200 - 12 = 1427.
        QCOMPARE(wb->pagePanel()->pos(), QPoint(40 + width - wb->pagePanel()->width() - 12,
                                                30 + 900 - wb->pagePanel()->height() - 12));
        // The hide button's place starts 5 pixels in, and the tip bar begins where that button
        // ends, so both fit side by side. A button 60 wide puts the bar at x = 105.
        QCOMPARE(wb->shareTipBar()->x(), 40 + 5 + wb->hideButton()->width());
    }

    void rightsButtonOpensTheDialogOverTheBoard()
    {
        QVERIFY(ownBoardRuns());
        DlgWhiteBoardV1* wb = board();
        wb->setGeometry(100, 50, 1400, 900);
        // Puts the pen in hand first, so that there is a tool to return to once the rights button
        // has been pressed.
        pressToolbar(wb->toolbar(), Bar::BtnPen);
        ZelSim::clearJournal();
        pressToolbar(wb->toolbar(), Bar::BtnAnnotationAuth);
        DlgWhiteBoardAnnotationAuth* dialog = wb->annotationAuth();
        QTRY_VERIFY(dialog->isVisible());
        // Centred on the board, not on the screen: a dialog 400 wide would stand at x = 100 + 500
        // = 600.
        QCOMPARE(dialog->pos(), QPoint(100 + (1400 - dialog->width()) / 2, 50 + (900 - dialog->height()) / 2));
        // The pen is in hand again.
        QCOMPARE(kitCalls(QStringLiteral("LumoWBv1::changeToolWithTool")).value(0), QVariantList{1});
        QVERIFY(!wb->penSelect()->isVisible());
    }
};

// The class uses Q_OBJECT inside a source file, so the output of moc has to be included here,
// after the class is defined.
ZEL_TEST_MAIN(TstWhiteboardV1)
#include "tst_whiteboardv1.moc"
