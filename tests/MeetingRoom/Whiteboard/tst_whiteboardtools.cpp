// The whiteboard's tools in a joined room, on the stand-in kit: the pickers
// chosen with the mouse reach the kit and are remembered per kind of board,
// the clear menu clears own or everyone's strokes, pages turn, the page is
// saved as a picture, drawing rights switch drawing, and the tools go away
// behind the hide button and come back.
#include "RoomFixture.h"
#include "SharePickerDriver.h"
#include "WhiteboardTestSupport.h"

#include "Dialog/DlgLumoMsgBox.h"
#include "LumoWBSDK.h"
#include "Controller/MeetingController.h"
#include "MeetingRoom/Share/DlgSelectShareSource.h"
#include "MeetingRoom/Share/DlgShareOtherTipBar.h"
#include "MeetingRoom/Share/DlgShareTipBar.h"
#include "MeetingRoom/Share/DlgShareToolBar.h"
#include "MeetingRoom/Share/MeetingRoomShareManager.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoard.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardHide.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardPagePanel2.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardPenSelect.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardShareTipBar.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardToolCleanMenu.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardToolbar.h"
#include "ZelSimWhiteboard.h"
#include "ZelSimWhiteboardTools.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace ControllerTest;
using namespace WhiteboardTest;
using Bar = DlgWhiteBoardToolbar;

namespace {

const char kSharer[] = "u20001";
const QColor kBoardColour(239, 240, 245);

DlgWhiteBoard* board() { return DlgWhiteBoard::GetWBInstPtr(); }

bool running(DlgWhiteBoard* wb) { return wb && wb->isKitRunning() && ZelSim::whiteboard().run == 2; }

// The picker's entry pressed as the user does, once it is laid out.
void pickEntry(DlgWhiteBoardPenSelect* picker, const QRect& entry)
{
    QVERIFY(picker->isVisible());
    QVERIFY(!entry.isNull());
    QTest::mouseClick(picker, Qt::LeftButton, {}, entry.center());
}

DlgLumoMsgBox* boxOver(QWidget* menu)
{
    for (DlgLumoMsgBox* box : menu->findChildren<DlgLumoMsgBox*>())
        if (box->isVisible())
            return box;
    return nullptr;
}

} // namespace

class TstWhiteboardTools : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;
    RoomTest::RoomFixture m_room;
    QTemporaryDir m_pictures;

    [[nodiscard]] bool joinRoom(std::function<void()> before = {})
    {
        return joinWithFreshTools(m_room, std::move(before));
    }

    // The user shares the whiteboard from the room's picker; its tools are up.
    [[nodiscard]] bool ownBoardRuns(std::function<void()> before = {})
    {
        if (!joinRoom(std::move(before)) || !shareOwnWhiteboard())
            return false;
        return QTest::qWaitFor(
            [] { return running(board()) && board()->toolbar()->isVisible() && board()->pagePanel()->isVisible(); },
            TestWaits::kHangMs);
    }

    // Another attendee's whiteboard, its start-up done with the tools away.
    [[nodiscard]] bool othersBoardRuns()
    {
        if (!joinRoom() || !ZelSim::startAttendeeShare(kSharer, 3) || !ZelSim::settle())
            return false;
        return QTest::qWaitFor([] { return running(board()) && !ZelSim::whiteboard().inputEnabled; },
                               TestWaits::kHangMs);
    }

    // The layer over another member's screen share, its tools up, opened
    // from the viewer's tip bar.
    [[nodiscard]] bool viewerLayerRuns()
    {
        if (!joinRoom() || !ZelSim::startAttendeeShare(kSharer, 1) || !ZelSim::settle())
            return false;
        auto viewerBar = [] { return room() ? room()->GetShareOtherTipBarPtr() : nullptr; };
        if (!QTest::qWaitFor([&] { return viewerBar() && viewerBar()->isVisible(); }, 60000))
            return false;
        DlgShareOtherTipBar* bar = viewerBar();
        bar->grab();
        const QScopedValueRollback<int> noDelay(MeetingController::s_iCommentsRoomDelayMs, 0);
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->annotateRect().center());
        if (!ZelSim::settle())
            return false;
        return QTest::qWaitFor(
            [] {
                DlgWhiteBoard* layer = DlgWhiteBoard::GetAnnonateInstOtherSharePtr();
                return layer && running(layer) && layer->toolbar()->isVisible();
            },
            TestWaits::kHangMs);
    }

    // The layer over the user's own screen share, its tools up, opened from
    // the share toolbar's annotate button.
    [[nodiscard]] bool sponsorLayerRuns()
    {
        if (!joinRoom() ||
            !SharePickerDriver::choose(room()->GetSelectShareSourcePtr(), SharePickerDriver::Kind::Display) ||
            !ZelSim::settle())
            return false;
        DlgShareTipBar* tip = DlgShareTipBar::GetInstance(nullptr);
        if (!QTest::qWaitFor([tip] { return tip->isVisible(); }, TestWaits::kHangMs))
            return false;
        QTest::mouseClick(tip, Qt::LeftButton, {}, QPoint(10, 10));
        DlgShareToolBar* bar = DlgShareToolBar::GetInstance(nullptr);
        if (!QTest::qWaitFor([bar] { return bar->isVisible(); }, TestWaits::kHangMs))
            return false;
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->buttonRect(DlgShareToolBar::BtnAnnotate).center());
        if (!ZelSim::settle())
            return false;
        return QTest::qWaitFor(
            [] {
                DlgWhiteBoard* layer = DlgWhiteBoard::GetAnnonateInstLocalSharePtr();
                return layer && running(layer) && layer->toolbar()->isVisible();
            },
            TestWaits::kHangMs);
    }

private slots:
    void initTestCase()
    {
        m_run.begin();
        usePicturesIn(m_pictures);
    }
    void cleanupTestCase() { m_run.end(); }
    void cleanup()
    {
        ZelSim::setResult(QStringLiteral("LumoWB::getScreenShotWithRealRect"), 0);
        QVERIFY(closeBoardsAndRoom(m_room));
        QTRY_COMPARE(DlgWhiteBoard::s_pSem->available(), 1);
    }

    // ---- pickers and remembered choices ----

    void penPickerChoiceDrawsAndIsRemembered()
    {
        QVERIFY(ownBoardRuns());
        DlgWhiteBoard* wb = board();
        Bar* bar = wb->toolbar();
        pressToolbar(bar, Bar::BtnPen);
        DlgWhiteBoardPenSelect* picker = wb->penSelect();
        QTRY_VERIFY(picker->isVisible());
        QVERIFY(!wb->highlighterSelect()->isVisible());
        // Centred over the pen button, just above the toolbar.
        const QRect button = bar->getBtnPenRect();
        QCOMPARE(picker->x(), bar->x() + button.left() + button.width() / 2 - picker->width() / 2);
        QCOMPARE(picker->y(), bar->y() - picker->height() - 8);
        picker->grab();
        pickEntry(picker, picker->colorRect(5));
        pickEntry(picker, picker->widthRect(4));
        QCOMPARE(ZelSim::whiteboard().tool, 1);
        QCOMPARE(ZelSim::whiteboard().colorIdx, 5);
        QCOMPARE(ZelSim::whiteboard().widthIdx, 4);
        drawLine(QPoint(100, 150), QPoint(300, 150));
        QTRY_COMPARE(pixelOf(wb, QPoint(200, 150)), ZelSim::whiteboardColor(5));
        // Remembered for whiteboards, and kept by the library across a restart.
        CGlobal::Instance(true);
        const CGlobal::WBToolRecord& wbRecord = CGlobal::Instance().m_stWBToolSel;
        QCOMPARE(wbRecord.iToolType, int(Bar::BtnPen));
        QCOMPARE(wbRecord.iPenType, 4);
        QCOMPARE(wbRecord.iPenColorIdx, 5);
        QCOMPARE(CGlobal::Instance().m_stNoteToolSel.iPenColorIdx, 0);
    }

    void shapePickerSendsTheShape()
    {
        QVERIFY(ownBoardRuns());
        DlgWhiteBoard* wb = board();
        pressToolbar(wb->toolbar(), Bar::BtnShape);
        DlgWhiteBoardPenSelect* picker = wb->shapeSelect();
        QTRY_VERIFY(picker->isVisible());
        QCOMPARE(picker->height(), 161);
        picker->grab();
        pickEntry(picker, picker->shapeRect(3));
        pickEntry(picker, picker->colorRect(4));
        QCOMPARE(ZelSim::whiteboard().tool, 12);
        QCOMPARE(ZelSim::whiteboard().diagramKind, 3);
        QCOMPARE(wb->toolbar()->shapeType(), 3);
        QVERIFY(kitCallSent(QStringLiteral("LumoWB::setColorAndLineWidthWithIndexColor"), {4, 0, 12}));
        const CGlobal::WBToolRecord& r = CGlobal::Instance().m_stWBToolSel;
        QCOMPARE(r.iToolType, int(Bar::BtnShape));
        QCOMPARE(r.iShapeType, 3);
        QCOMPARE(r.iShapeColorIdx, 4);
        // A triangle's edge where the pointer was dragged.
        drawLine(QPoint(100, 300), QPoint(300, 400));
        QTRY_COMPARE(ZelSim::whiteboard().strokes, 1);
        QCOMPARE(pixelOf(wb, QPoint(100, 400)), ZelSim::whiteboardColor(4));
    }

    // The next board of the kind starts with the last choice; the other kind keeps its own.
    void rememberedChoiceIsRestoredAtTheNextStart()
    {
        QVERIFY(ownBoardRuns([] {
            CGlobal& g = CGlobal::Instance();
            g.SaveWBToolSel(Bar::BtnHighlighter);
            g.SaveWBLightSel(2, 6);
            g.SaveNoteToolSel(Bar::BtnShape);
            g.SaveNoteLightSel(4, 3);
        }));
        DlgWhiteBoard* wb = board();
        QTRY_COMPARE(ZelSim::whiteboard().tool, 11);
        QCOMPARE(wb->toolbar()->getCurPressBtnType(), int(Bar::BtnHighlighter));
        QVERIFY(kitCallSent(QStringLiteral("LumoWB::setColorAndLineWidthWithIndexColor"), {6, 2, 11}));
        QCOMPARE(ZelSim::whiteboard().diagramKind, 4);
        QCOMPARE(wb->highlighterSelect()->GetPenColorIdx(), 6);
        QCOMPARE(wb->highlighterSelect()->GetPenType(), 2);
    }

    void freshRecordMarksNoButton()
    {
        QVERIFY(ownBoardRuns());
        DlgWhiteBoard* wb = board();
        QTRY_VERIFY(kitCallSent(QStringLiteral("LumoWB::changeToolWithTool"), {0, QStringLiteral("0")}));
        QCOMPARE(wb->toolbar()->getCurPressBtnType(), 0);
        QCOMPARE(ZelSim::callCount(QStringLiteral("LumoWB::setDiagramTypeWithKind")), 0);
    }

    // Values the library hands back out of the pickers' ranges start from 0.
    void storedChoiceOutOfRangeIsNotApplied()
    {
        QVERIFY(ownBoardRuns([] {
            CGlobal& g = CGlobal::Instance();
            g.SaveWBToolSel(Bar::BtnPen);
            g.SaveWBPenSel(9, -3);
            g.SaveWBShapeSel(70, 2, 100);
        }));
        DlgWhiteBoard* wb = board();
        QTRY_VERIFY(kitCallSent(QStringLiteral("LumoWB::setColorAndLineWidthWithIndexColor"), {0, 0, 1}));
        for (const QVariantList& args : kitCalls(QStringLiteral("LumoWB::setColorAndLineWidthWithIndexColor"))) {
            QVERIFY(args.at(0).toInt() >= 0 && args.at(0).toInt() < 7);
            QVERIFY(args.at(1).toInt() >= 0 && args.at(1).toInt() < 5);
        }
        QCOMPARE(wb->shapeSelect()->GetShapeType(), 0);
        QCOMPARE(wb->toolbar()->getCurPressBtnType(), int(Bar::BtnPen));
    }

    // Another board's picker is none of this board's business.
    void anotherBoardsPickerLeavesTheChoiceAlone()
    {
        QVERIFY(ownBoardRuns());
        DlgWhiteBoard* wb = board();
        pressToolbar(wb->toolbar(), Bar::BtnLaser);
        QCOMPARE(CGlobal::Instance().m_stWBToolSel.iToolType, int(Bar::BtnLaser));
        ZelSim::clearJournal();
        // A second window's pickers report as it is made.
        DlgWhiteBoard* other = DlgWhiteBoard::GetAnnonateInstOtherShare();
        QVERIFY(other && other != wb);
        other->penSelect()->show();
        QCOMPARE(CGlobal::Instance().m_stWBToolSel.iToolType, int(Bar::BtnLaser));
        QCOMPARE(ZelSim::whiteboard().tool, 2);
        QCOMPARE(ZelSim::callCount(QStringLiteral("LumoWB::changeToolWithTool")), 0);
        DlgWhiteBoard::ReleaseAnnonateInstOtherShare();
    }

    void undoAfterThePenComesBackToThePen()
    {
        QVERIFY(ownBoardRuns());
        DlgWhiteBoard* wb = board();
        pressToolbar(wb->toolbar(), Bar::BtnPen);
        QTRY_VERIFY(wb->penSelect()->isVisible());
        wb->penSelect()->grab();
        pickEntry(wb->penSelect(), wb->penSelect()->colorRect(6));
        drawLine(QPoint(100, 150), QPoint(300, 150));
        QTRY_VERIFY(wb->toolbar()->isToolEnabled(Bar::BtnUndo));
        ZelSim::clearJournal();
        pressToolbar(wb->toolbar(), Bar::BtnUndo);
        QCOMPARE(kitCalls(QStringLiteral("LumoWB::changeToolWithTool")),
                 (QList<QVariantList>{{10, QStringLiteral("0")}, {1, QStringLiteral("0")}}));
        QVERIFY(kitCallSent(QStringLiteral("LumoWB::setColorAndLineWidthWithIndexColor"), {6, 0, 1}));
        QCOMPARE(wb->toolbar()->getCurPressBtnType(), int(Bar::BtnPen));
        QTRY_COMPARE(pixelOf(wb, QPoint(200, 150)), kBoardColour);
    }

    // ---- the clear menu ----

    void clearMenuClearsOwnOrEveryonesStrokes_data()
    {
        QTest::addColumn<bool>("local");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("left");   // strokes after
        QTest::newRow("own, confirmed") << true << true << 1;
        QTest::newRow("everyone's, confirmed") << false << true << 0;
        QTest::newRow("everyone's, cancelled") << false << false << 2;
    }
    void clearMenuClearsOwnOrEveryonesStrokes()
    {
        QFETCH(bool, local);
        QFETCH(bool, ok);
        QFETCH(int, left);
        QVERIFY(ownBoardRuns());
        DlgWhiteBoard* wb = board();
        drawLine(QPoint(100, 150), QPoint(300, 150));
        QVERIFY(ZelSim::whiteboardDrawAsMember(kSharer, QStringLiteral("李四"), {QPointF(10, 40), QPointF(60, 40)}));
        QTRY_COMPARE(ZelSim::whiteboard().strokes, 2);
        pressToolbar(wb->toolbar(), Bar::BtnClean);
        DlgWhiteBoardToolCleanMenu* menu = wb->cleanMenu();
        QTRY_VERIFY(menu->isVisible());
        const QRect button = wb->toolbar()->getBtnCleanRect();
        QCOMPARE(menu->x(), wb->toolbar()->x() + button.left() + button.width() / 2 - menu->width() / 2);
        QTest::mouseClick(local ? menu->cleanLocalButton() : menu->cleanAllButton(), Qt::LeftButton);
        DlgLumoMsgBox* box = nullptr;
        QTRY_VERIFY((box = boxOver(menu)));
        // The answer comes back through the hub and the menu's board clears.
        QSignalSpy clears(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigWBBtnCleanScreen);
        QTest::mouseClick(ok ? box->okButton() : buttonLabelled(box, QStringLiteral("取消")), Qt::LeftButton);
        QTRY_COMPARE(clears.count(), 1);
        QTRY_COMPARE(ZelSim::whiteboard().strokes, left);
        const QString scope = local ? QStringLiteral("1") : QStringLiteral("0");
        QCOMPARE(kitCallSent(QStringLiteral("LumoWB::changeToolWithTool"), {9, scope}), ok);
        QCOMPARE(ZelSim::whiteboard().ownStrokes, ok ? 0 : 1);
    }

    // ---- pages ----

    void pagesTurnOnThePanel()
    {
        QVERIFY(ownBoardRuns());
        DlgWhiteBoard* wb = board();
        DlgWhiteBoardPagePanel2* panel = wb->pagePanel();
        QTRY_COMPARE(wb->totalPages(), 1);
        QVERIFY(ZelSim::whiteboardPageReport(1, 3));
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(wb->totalPages(), 3);
        // The arrows are there once the board's first frame is done.
        QTRY_VERIFY((panel->grab(), !panel->nextRect().isNull()));
        QTest::mouseClick(panel, Qt::LeftButton, {}, panel->nextRect().center());
        QVERIFY(ZelSim::settle());
        QCOMPARE(lastArgs(QStringLiteral("LumoWB::changePageToPageNum")), QVariantList{2});
        QTRY_COMPARE(wb->curPage(), 2);
        QVERIFY(panel->isVisible());
    }

    void pageOutsideTheCountIsDropped_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("beyond the count") << 4;
        QTest::newRow("zero") << 0;
        QTest::newRow("negative") << -2;
    }
    void pageOutsideTheCountIsDropped()
    {
        QFETCH(int, page);
        QVERIFY(ownBoardRuns());
        DlgWhiteBoard* wb = board();
        QVERIFY(ZelSim::whiteboardPageReport(1, 3));
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(wb->totalPages(), 3);
        ZelSim::clearJournal();
        emit QGlobalData::Instance().sigWBChangeToPageIdx(wb, page);
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::callCount(QStringLiteral("LumoWB::changePageToPageNum")), 0);
        QCOMPARE(wb->curPage(), 1);
    }

    // ---- saving ----

    void savedPageShowsItsOutcome_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("toast");
        QTest::newRow("written") << false << "当前页面内容已保存到图片文件夹中";
        QTest::newRow("capture failed") << true << "当前页面保存失败，请重试";
    }
    void savedPageShowsItsOutcome()
    {
        QFETCH(bool, fails);
        QFETCH(QString, toast);
        QVERIFY(ownBoardRuns());
        DlgWhiteBoard* wb = board();
        QDir(m_pictures.path() + QStringLiteral("/Pictures/wbcapture")).removeRecursively();
        if (fails)
            ZelSim::setResult(QStringLiteral("LumoWB::getScreenShotWithRealRect"), 5);
        clearToasts();
        pressToolbar(wb->toolbar(), Bar::BtnSave);
        QTRY_VERIFY(toastTexts().contains(toast));
        const QStringList files = QDir(m_pictures.path() + QStringLiteral("/Pictures/wbcapture")).entryList(QDir::Files);
        QCOMPARE(QGlobalData::Instance().m_qstrWBPagePath, m_pictures.path() + QStringLiteral("/Pictures/wbcapture/"));
        if (fails) {
            QVERIFY(files.isEmpty());
            QVERIFY(wb->lastSavedPage().isEmpty());
            return;
        }
        QCOMPARE(files.size(), 1);
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{14}_page1\\.png$")).match(files.first()).hasMatch());
        const QImage picture(wb->lastSavedPage());
        // The stand-in's picture is the screen as every window paints it, so
        // which window shows at a point depends on the others open: its size
        // is what this test can hold it to.
        QCOMPARE(picture.size(), wb->size());
    }

    // A failed capture under the name of an earlier good one (same page,
    // same second) says it failed, and the earlier picture stays.
    void failedSaveAfterAGoodOneInTheSameSecondSaysItFailed()
    {
        QVERIFY(ownBoardRuns());
        DlgWhiteBoard* wb = board();
        const QString folder = m_pictures.path() + QStringLiteral("/Pictures/wbcapture/");
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        // The earlier pictures of this page for the seconds the save may fall in.
        const QDateTime now = QDateTime::currentDateTime();
        QStringList earlier;
        for (int s = 0; s <= 3; ++s) {
            earlier << folder + now.addSecs(s).toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral("_page1.png");
            QFile f(earlier.last());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("earlier");
        }
        ZelSim::setResult(QStringLiteral("LumoWB::getScreenShotWithRealRect"), 5);
        clearToasts();
        pressToolbar(wb->toolbar(), Bar::BtnSave);
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("当前页面保存失败，请重试")));
        QVERIFY(!toastTexts().contains(QStringLiteral("当前页面内容已保存到图片文件夹中")));
        QVERIFY(wb->lastSavedPage().isEmpty());
        for (const QString& path : earlier) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("earlier"));
        }
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), earlier.size());
    }

    // The picture leaves out the board's own toolbar, tip bar and page panel:
    // each is kept out of screen captures while the save runs, and the
    // picture shows the board where they stand.
    void savedPageLeavesTheBoardsOwnWindowsOut()
    {
        QVERIFY(ownBoardRuns());
        DlgWhiteBoard* wb = board();
        const QList<QWidget*> own{wb->toolbar(), wb->shareTipBar(), wb->pagePanel()};
        for (QWidget* w : own)
            QTRY_VERIFY2(w->isVisible(), qPrintable(w->objectName()));
        // The board and each of its windows as they paint themselves, taken
        // before the save.
        const QImage boardLooks = wb->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVector<QImage> ownLooks;
        for (QWidget* w : own)
            ownLooks << w->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ZelSim::clearJournal();
        pressToolbar(wb->toolbar(), Bar::BtnSave);
        QTRY_VERIFY(!wb->lastSavedPage().isEmpty());
        const QImage picture = QImage(wb->lastSavedPage()).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(picture.size(), wb->size());
        for (int i = 0; i < own.size(); ++i) {
            QWidget* w = own[i];
            // Where the window stands over the board, the picture shows the board.
            const QRect over = QRect(w->geometry().topLeft() - wb->geometry().topLeft(), w->size()) & picture.rect();
            QVERIFY2(!over.isEmpty(), qPrintable(w->objectName()));
            int differs = 0;
            for (int y = over.top(); y <= over.bottom(); y += 3) {
                for (int x = over.left(); x <= over.right(); x += 3) {
                    QCOMPARE(QColor(picture.pixel(x, y)), QColor(boardLooks.pixel(x, y)));
                    const QPoint inside = QPoint(x, y) - (w->geometry().topLeft() - wb->geometry().topLeft());
                    differs += ownLooks[i].pixel(inside) != boardLooks.pixel(x, y) ? 1 : 0;
                }
            }
            // ... which the window, had it been painted, would have covered.
            QVERIFY2(differs > 0, qPrintable(w->objectName()));
        }
        // Outside them, the board as it looks.
        QCOMPARE(QColor(picture.pixel(wb->width() / 2, wb->height() / 2)),
                 QColor(boardLooks.pixel(wb->width() / 2, wb->height() / 2)));
        // Each is back in screen captures once the picture is taken.
        const QList<QVariantList> calls = kitCalls(QStringLiteral("GetCGWndIDByQWidgetPtr"));
        for (QWidget* w : own) {
            QVERIFY2(calls.contains(QVariantList{w->objectName(), false, false}), qPrintable(w->objectName()));
            QVERIFY(!ZelSim::isExcludedFromCapture(w));
        }
    }

    // ---- drawing rights ----

    void drawingRightFollowsTheSharer_data()
    {
        QTest::addColumn<int>("right");
        QTest::addColumn<bool>("draws");
        QTest::addColumn<QString>("toast");
        QTest::newRow("withdrawn") << 0 << false << "李四 关闭白板批注权限";
        QTest::newRow("granted") << 1 << true << "李四 开启白板批注权限";
        QTest::newRow("right 2 lets draw") << 2 << true << "李四 开启白板批注权限";
    }
    void drawingRightFollowsTheSharer()
    {
        QFETCH(int, right);
        QFETCH(bool, draws);
        QFETCH(QString, toast);
        QVERIFY(othersBoardRuns());
        DlgWhiteBoard* wb = board();
        QVERIFY(ZelSim::sharerSetsDrawingRight(right));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(toastTexts().contains(toast));
        QCOMPARE(ZelSim::whiteboard().canEdit, draws);
        QCOMPARE(wb->toolbar()->isVisible(), draws);
        QVERIFY(!wb->hideButton()->isVisible());
        // With the right the user takes the pen and draws under the mouse.
        if (draws)
            pressToolbar(wb->toolbar(), Bar::BtnPen);
        drawLine(QPoint(100, 150), QPoint(300, 150));
        QTRY_COMPARE(ZelSim::whiteboard().ownStrokes, draws ? 1 : 0);
    }

    // A right from a member the room does not know changes nothing.
    void drawingRightFromAnUnknownMemberIsDropped()
    {
        QVERIFY(othersBoardRuns());
        DlgWhiteBoard* wb = board();
        stMsgContent* record = ZelSim::makeRecord("{}");
        record->customer.device_id = "u99999";
        record->customer.customer_id = 4242;
        clearToasts();
        ZelSim::clearJournal();
        ZelSim::postRecord(2198, record, 1);
        // The sharer's own withdrawal, handled after it, is the barrier: its
        // toast must be the only one about the right.
        QVERIFY(ZelSim::sharerSetsDrawingRight(0));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("李四 关闭白板批注权限")));
        for (const QString& text : toastTexts())
            QVERIFY2(!text.contains(QStringLiteral("白板批注权限")) || text == QStringLiteral("李四 关闭白板批注权限"),
                     qPrintable(text));
        QVERIFY(!wb->toolbar()->isVisible());
        QVERIFY(!kitCallSent(QStringLiteral("LumoWB::setEditAbilityWithCan"), {true}));
        QVERIFY(running(wb));
    }

    // ---- hiding the tools ----

    void hideButtonPutsTheToolsAwayAndBack()
    {
        QVERIFY(ownBoardRuns());
        DlgWhiteBoard* wb = board();
        Bar* bar = wb->toolbar();
        wb->setGeometry(100, 50, 1400, 900);
        pressToolbar(bar, Bar::BtnPen);
        pressToolbar(bar, Bar::BtnHide);
        QTRY_VERIFY(wb->hideButton()->isVisible());
        QVERIFY(!bar->isVisible());
        QVERIFY(!ZelSim::whiteboard().inputEnabled);
        QCOMPARE(ZelSim::whiteboard().tool, 2);
        QCOMPARE(wb->hideButton()->pos(), QPoint(105, 50 + 900 - bar->height()));
        // The tip bar stands beside the hide button's place, the board's left counted once.
        wb->resize(1300, 900);
        QCOMPARE(wb->shareTipBar()->x(), 100 + 5 + wb->hideButton()->width());
        QCOMPARE(wb->hideButton()->pos(), QPoint(105, 50 + 900 - bar->height()));
        QTest::mouseClick(wb->hideButton(), Qt::LeftButton, {}, QPoint(30, 30));
        QTRY_VERIFY(bar->isVisible());
        QVERIFY(!wb->hideButton()->isVisible());
        QVERIFY(ZelSim::whiteboard().inputEnabled);
        // The pen chosen before comes back with the tools.
        QCOMPARE(ZelSim::whiteboard().tool, 1);
        QCOMPARE(bar->getCurPressBtnType(), int(Bar::BtnPen));
        drawLine(QPoint(100, 150), QPoint(300, 150));
        QTRY_COMPARE(ZelSim::whiteboard().ownStrokes, 1);
    }

    void narrowWhiteboardUsesTheCompactLayout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("compact");
        QTest::newRow("1599") << 1599 << true;
        QTest::newRow("1600") << 1600 << false;
    }
    void narrowWhiteboardUsesTheCompactLayout()
    {
        QFETCH(int, width);
        QFETCH(bool, compact);
        QVERIFY(ownBoardRuns());
        DlgWhiteBoard* wb = board();
        wb->resize(width, 900);
        // The toolbar's compact margin, once taken, stays for its life.
        if (compact)
            QVERIFY(!wb->toolbar()->isLargeScreen());
        QCOMPARE(wb->penSelect()->is720P(), compact);
        QCOMPARE(wb->shapeSelect()->is720P(), compact);
        const QRect boardRect(wb->pos(), wb->size());
        QCOMPARE(wb->pagePanel()->pos(), QPoint(boardRect.right() + 1 - wb->pagePanel()->width() - 12,
                                                boardRect.bottom() + 1 - wb->pagePanel()->height() - 12));
    }

    // ---- annotation layers ----

    // The sharer closes annotation to members: the viewer's tools go and
    // input passes; drawers' names follow the sharer's choice.
    void meetingAnnotationRightReachesTheViewerLayer()
    {
        QVERIFY(viewerLayerRuns());
        DlgWhiteBoard* layer = DlgWhiteBoard::GetAnnonateInstOtherSharePtr();
        QVERIFY(ZelSim::sharerSetsAnnotationRight(0, 1, 1));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(!layer->toolbar()->isVisible());
        QVERIFY(!layer->hideButton()->isVisible());
        QVERIFY(layer->ignoresMouse());
        QVERIFY(!ZelSim::whiteboard().inputEnabled);
        QVERIFY(ZelSim::whiteboard().showNames);
        QVERIFY(ZelSim::sharerSetsAnnotationRight(2, 0, 1));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(!ZelSim::whiteboard().showNames);
        QVERIFY(!layer->toolbar()->isVisible());
    }

    // With its tools away the own share's layer lets every click through and
    // the share shows the cursor; with them up it masks out the share's bars.
    void sponsorLayerPassesClicksWhileItsToolsAreAway()
    {
        QVERIFY(sponsorLayerRuns());
        DlgWhiteBoard* layer = DlgWhiteBoard::GetAnnonateInstLocalSharePtr();
        ZelSim::clearJournal();
        pressToolbar(layer->toolbar(), Bar::BtnHide);
        QTRY_VERIFY(layer->hideButton()->isVisible());
        QVERIFY(layer->ignoresMouse());
        QCOMPARE(lastArgs(QStringLiteral("CZelRTCHelper::SetCaptureCursor")), QVariantList{true});
        QTest::mouseClick(layer->hideButton(), Qt::LeftButton, {}, QPoint(30, 30));
        QTRY_VERIFY(layer->toolbar()->isVisible());
        QVERIFY(!layer->ignoresMouse());
        QCOMPARE(lastArgs(QStringLiteral("CZelRTCHelper::SetCaptureCursor")), QVariantList{false});
        const QRect shareBar = DlgShareToolBar::GetInstance()->GetGlobalRect();
        const QRect barInLayer(layer->mapFromGlobal(shareBar.topLeft()), shareBar.size());
        QVERIFY(!layer->mask().isEmpty());
        // The share toolbar lies over the shared screen, so over the layer.
        const QRect barOverLayer = barInLayer.intersected(layer->rect());
        QVERIFY(!barOverLayer.isEmpty());
        QVERIFY(!layer->mask().contains(barOverLayer.center()));
        QVERIFY(layer->mask().contains(layer->rect().center()));
    }

    // The share tip bar switches between its two looks and lends the room's toolbar.
    void shareTipBarShowsTheRoomToolbar()
    {
        QVERIFY(ownBoardRuns());
        DlgWhiteBoard* wb = board();
        DlgWhiteBoardShareTipBar* tip = wb->shareTipBar();
        QTRY_VERIFY(tip->isVisible());
        QCOMPARE(tip->GetStatus(), 0);
        QTest::mouseClick(tip, Qt::LeftButton, {}, QPoint(20, 10));
        QCOMPARE(tip->GetStatus(), 1);
        // The share manager lent the room's toolbar to the board.
        QWidget* roomBar = wb->GetRoomToolbarPtr();
        QVERIFY(roomBar);
        QTRY_VERIFY(roomBar->isVisible());
        QCOMPARE(tip->y(), roomBar->y() - tip->height() - 1);
        tip->grab();
        QTest::mouseClick(tip, Qt::LeftButton, {}, tip->collapseRect().center());
        QCOMPARE(tip->GetStatus(), 0);
        QVERIFY(!roomBar->isVisible());
    }
};

ZEL_TEST_MAIN(TstWhiteboardTools)
#include "tst_whiteboardtools.moc"
