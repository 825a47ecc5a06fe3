// The share-source picker as the user meets it in the room: opened by the
// toolbar's share button, the displays, the whiteboard and the windows as
// tiles, one clicked and confirmed, the permission of that kind asked, and
// after the grant the share frame around the screen or the window.
#include "RoomFixture.h"
#include "SharePickerDriver.h"

#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Share/DlgSelectShareSource.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include "MeetingRoom/Share/MeetingRoomShareManager.h"
#include "MeetingRoom/Share/ShareDesktopScreenFrame.h"
#include "MeetingRoom/Toolbar/ToolbarButton.h"
#include "Component/WidgetMacTitle.h"

#include <QLabel>
#include <QMouseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTextDocument>

using namespace ControllerTest;
using SharePickerDriver::Kind;

// Plays the picker's whole path against a simulated meeting: join, plant sources in ZelSim, open,
// choose a tile, confirm, then read back which helper calls were made and with which arguments.
// Sources, screens and forced results have to be planted before the step that reads them, since
// the tiles are built when the picker opens and dropped when it closes. ZelSim::settle() divides a
// test in two: what is checked before it belongs to the request, what comes after it to the grant.
// Singletons such as ShareManager and QGlobalData outlive the room, so cleanup() puts their share
// state back.
Q_DECLARE_METATYPE(QList<ZelSim::ShareSource>)

namespace {
using Sources = QList<ZelSim::ShareSource>;

// Builds a display entry; the second 0 sits where window() puts its id. The default thumbnail is
// 16:9, a size of 0 x 0 gives a display without a picture, and absent marks an entry the picker
// has to leave out.
ZelSim::ShareSource display(const std::string& name, int w = 160, int h = 90, bool absent = false)
{
    ZelSim::ShareSource s{0, 0, name};
    s.thumbWidth = w;
    s.thumbHeight = h;
    s.absent = absent;
    return s;
}

// Builds a window entry. An id of 0 makes the picker skip it, and the owner matters when the title
// turns out empty, because the tile then takes the owner's name.
ZelSim::ShareSource window(unsigned long long id, const std::string& title, const std::string& owner = {},
                           bool absent = false)
{
    ZelSim::ShareSource s{0, id, title};
    s.owner = owner;
    s.absent = absent;
    return s;
}

// The text a widget's tooltip shows: the tooltip renders what looks like
// markup as rich text.
QString shownToolTip(const QWidget* w)
{
    // Repeats the tooltip's own choice of format, so the result is what a user reads. A raw
    // "<b>x</b>" comes back as "x", while a properly escaped one comes back with its tags visible.
    const QString tip = w->toolTip();
    QTextDocument doc;
    if (Qt::mightBeRichText(tip))
        doc.setHtml(tip);
    else
        doc.setPlainText(tip);
    return doc.toPlainText();
}

// A tile without a name has no label; it is recorded as an empty string, so that positions in the
// list stay equal to tile indexes.
QStringList tileNames(const DlgSelectShareSource* picker)
{
    QStringList out;
    for (int i = 0; i < int(picker->tiles().size()); ++i)
        out << (picker->nameLabelOf(i) ? picker->nameLabelOf(i)->text() : QString());
    return out;
}
} // namespace

class TstSharePicker : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;
    RoomTest::RoomFixture m_room;

    // The helpers return bool for the test to check with QVERIFY: a QVERIFY inside a helper would
    // leave the helper alone and let the test run on.
    [[nodiscard]] bool joinRoom() { return m_room.join(RoomTest::Join().settledOnly()); }
    // Asked of the room at each use, so it needs a joined room; room() may be null outside one.
    DlgSelectShareSource* picker() const { return room()->GetSelectShareSourcePtr(); }

    // The user presses the toolbar's share button; the picker comes up.
    [[nodiscard]] bool openPicker()
    {
        QTest::mouseClick(m_room.toolbar()->button(QStringLiteral("toolButtonShareScreen")), Qt::LeftButton);
        return QTest::qWaitFor([this] { return picker()->isVisible(); }, 60000);
    }
    // Selects without confirming; the request needs a separate click on OK. An index outside the
    // tiles, negative ones included, gives false before the vector is touched.
    [[nodiscard]] bool clickTile(int tile)
    {
        if (tile < 0 || size_t(tile) >= picker()->tiles().size())
            return false;
        QTest::mouseClick(picker()->tiles()[size_t(tile)], Qt::LeftButton);
        return true;
    }

private slots:
    void initTestCase()
    {
        // Runs ahead of the first _data function, whose Sources columns need the type known to
        // Qt's meta-type system.
        qRegisterMetaType<QList<ZelSim::ShareSource>>();
        m_run.begin();
    }
    void cleanupTestCase() { m_run.end(); }
    void cleanup()
    {
        // The share is closed while the room still exists, since the room's own slot does it. A
        // test that failed before joining may have no room.
        if (room())
            room()->share_slotCloseShare(false);
        // Without these resets the next row would start as if this user were still sharing.
        ShareManager::GetInstance()->SetShareStatus(0);
        QGlobalData::Instance().SetMySelfShare(false);
        ZelSim::removeAddedScreens();
        // A failing QVERIFY returns from cleanup() at once, so the share state and the screens are
        // put back before it.
        QVERIFY(m_room.close());
        clearToasts();
    }

    // ---- the tiles ----

    void tilesListTheSources_data()
    {
        QTest::addColumn<Sources>("displays");
        QTest::addColumn<Sources>("windows");
        QTest::addColumn<QStringList>("names");
        // The whiteboard's expected tile index. It follows the displays, so it equals the number
        // of displays that were kept.
        QTest::addColumn<int>("board");
        QTest::newRow("two displays, three windows")
            << Sources{display("1"), display("2")}
            << Sources{window(0x11, "文档", "编辑器"), window(0x12, "网页", "浏览器"), window(0x13, "终端", "终端")}
            << QStringList{"显示器1", "显示器2", "白板", "文档", "网页", "终端"} << 2;
        QTest::newRow("nothing to share: the whiteboard alone") << Sources{} << Sources{} << QStringList{"白板"} << 0;
        // With the first display absent the other is still "显示器2": the number comes from the
        // entry, not from the tile's position. The whiteboard moves up to index 1.
        QTest::newRow("missing entries and windows without id are left out")
            << Sources{display("1", 160, 90, true), display("2")}
            << Sources{window(0, "无窗口号"), window(0x21, "缺席", "", true), window(0x22, "留下")}
            << QStringList{"显示器2", "白板", "留下"} << 1;
        // U+200B and U+202E are dropped from the first title. The second, an ellipsis and a dash,
        // counts as empty and gives way to its owner; the third has neither and stays without a
        // name.
        QTest::newRow("titles lose their invisible characters; the owner names an empty one")
            << Sources{display("1")}
            << Sources{window(0x31, "\u200b报告\u202e.pdf", "阅读器"), window(0x32, "\u2026\u2014", "终端"),
                       window(0x33, "", "", false)}
            << QStringList{"显示器1", "白板", "报告.pdf", "终端", ""} << 1;
    }
    void tilesListTheSources()
    {
        QFETCH(Sources, displays);
        QFETCH(Sources, windows);
        QFETCH(QStringList, names);
        QFETCH(int, board);
        QVERIFY(joinRoom());
        // Planted after joining and before opening, so that these lists replace what the simulator
        // offers when the picker builds its tiles.
        ZelSim::setShareDisplays(displays);
        ZelSim::setShareWindows(windows);
        QVERIFY(openPicker());
        QCOMPARE(tileNames(picker()), names);
        QCOMPARE(picker()->boardTileIndex(), board);
        // Tile 0 is selected at every show; every entry taken was released.
        QCOMPARE(picker()->selectedIndex(), 0);
        QCOMPARE(ZelSim::liveShareSourceEntries(), 0);
        // Four tiles a row, once the grid is laid out.
        const std::vector<QPushButton*>& tiles = picker()->tiles();
        // Before the layout runs the tiles have no places to compare, so the second one is awaited
        // to the right of the first. A lone tile has no neighbour to wait for.
        QTRY_VERIFY(tiles.size() < 2 || tiles[1]->x() > tiles[0]->x());
        for (size_t i = 1; i < tiles.size(); ++i) {
            // Each fourth tile starts a row. With six tiles, 4 and 5 are in the second row: 4
            // shares the x of tile 0, 5 does not, and both lie lower.
            QCOMPARE(tiles[i]->x() == tiles[0]->x(), i % 4 == 0);
            QCOMPARE(tiles[i]->y() > tiles[0]->y(), i >= 4);
        }
    }

    void thumbnailsFitTheirBox()
    {
        QVERIFY(joinRoom());
        ZelSim::setShareDisplays({display("1", 1920, 1080), display("2", 0, 0)});
        ZelSim::setShareWindows({window(0x41, "宽屏", "播放器")});
        QVERIFY(openPicker());
        // The 16:9 shape is kept: 142 * 9 / 16 = 79.875, shown as 80.
        QCOMPARE(picker()->thumbnailOf(0)->geometry(), QRect(9, 8, 142, 80));
        // A display without a picture shows its name alone.
        QVERIFY(!picker()->thumbnailOf(1));
        QCOMPARE(picker()->nameLabelOf(1)->text(), QStringLiteral("显示器2"));
        // Two displays put the whiteboard at tile 2, with a picture size of its own, and the
        // window at tile 3.
        QCOMPARE(picker()->thumbnailOf(2)->size(), QSize(88, 60));
        QCOMPARE(picker()->thumbnailOf(3)->geometry(), QRect(9, 8, 142, 80));
    }

    // Titles come from other programs: shown as they are, never as markup.
    void windowTitlesArePlainText()
    {
        QVERIFY(joinRoom());
        ZelSim::setShareWindows({window(0x51, "<b>粗体</b>", "x")});
        QVERIFY(openPicker());
        // Looked up by kind, because a window's tile index depends on how many displays come
        // before it.
        QLabel* name = picker()->nameLabelOf(SharePickerDriver::tileOf(picker(), Kind::Window));
        QVERIFY(name);
        QCOMPARE(name->textFormat(), Qt::PlainText);
        QCOMPARE(name->text(), QStringLiteral("<b>粗体</b>"));
        // A tooltip has no text format to set, unlike the label, so the title has to arrive
        // escaped. Unescaped, this would read "粗体" without its tags.
        QCOMPARE(shownToolTip(name), QStringLiteral("<b>粗体</b>"));
    }

    void longNamesAreElided()
    {
        QVERIFY(joinRoom());
        const std::string title = "一份名字非常非常非常非常非常非常长的共享窗口标题";
        ZelSim::setShareWindows({window(0x52, title, "x")});
        QVERIFY(openPicker());
        QLabel* name = picker()->nameLabelOf(SharePickerDriver::tileOf(picker(), Kind::Window));
        // The label ends in the ellipsis character U+2026, while the tooltip below still carries
        // the whole title.
        QVERIFY(name->text().endsWith(QChar(0x2026)));
        // An elided name is aligned left; the short name of tile 0 stays centred.
        QCOMPARE(name->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
        QCOMPARE(shownToolTip(name), QString::fromStdString(title));
        QCOMPARE(picker()->nameLabelOf(0)->alignment(), Qt::AlignCenter);
    }

    // ---- choosing ----

    void theChosenKindIsAskedFor_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("request");
        QTest::addColumn<int>("type");
        // The type codes do not follow the order of the tiles: 1 is a display, 2 a window, 3 the
        // whiteboard.
        QTest::newRow("display") << int(Kind::Display) << "CZelSignalHelper::RequestpermissionShareScreen" << 1;
        QTest::newRow("whiteboard") << int(Kind::Whiteboard) << "CZelSignalHelper::RequestpermissionShareBroad" << 3;
        QTest::newRow("window") << int(Kind::Window) << "CZelSignalHelper::RequestpermissionShareWindow" << 2;
    }
    void theChosenKindIsAskedFor()
    {
        QFETCH(int, kind);
        QFETCH(QString, request);
        QFETCH(int, type);
        QVERIFY(joinRoom());
        // Listens before the picker opens, so that a confirmation sent too early would be counted
        // as well.
        QSignalSpy confirms(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigShareSelectConfirm);
        QVERIFY(openPicker());
        QVERIFY(SharePickerDriver::choose(picker(), Kind(kind)));
        QCOMPARE(ZelSim::callCount(request), 1);
        // The picker hides on a successful request and does not wait for the grant, which comes
        // through with settle() below.
        QVERIFY(!picker()->isVisible());
        QVERIFY(ZelSim::settle());
        // The grant: the room starts the source and the picker confirms it.
        QTRY_COMPARE(confirms.count(), 1);
        QCOMPARE(confirms.first().value(0).toInt(), type);
        // The second argument is the display index: 0 for the first display, and also 0 for a
        // window or the whiteboard.
        QCOMPARE(confirms.first().value(1).toInt(), 0);
        QVERIFY(QGlobalData::Instance().IsSelfShare());
        if (type == 1) {
            int w = 0;
            int h = 0;
            ExtendScreenManager::GetInstance()->GetMainScrSize(w, h);
            // A display request carries the main screen's size first; the helper reports it in the
            // same unit.
            QCOMPARE(lastArgs(request), (QVariantList{w, h, 2, 1}));
            QCOMPARE(lastArgs(QStringLiteral("CZelRTCHelper::StartDisplayShare")).value(0).toInt(), 0);
            QCOMPARE(ShareManager::GetInstance()->ShareDisplayStatus, 0);
        }
        // This test plants no windows, so the id is that of the window the simulator offers by
        // itself.
        if (type == 2)
            QCOMPARE(lastArgs(QStringLiteral("CZelRTCHelper::StartWindowShare")).value(0).toULongLong(), 0x5101ull);
    }

    void theSecondDisplayIsAskedWithItsSize()
    {
        QVERIFY(joinRoom());
        // The screen has to exist before the choice, because the size asked for is read from it.
        ZelSim::addScreen(QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1000));
        ZelSim::setShareDisplays({display("1"), display("2")});
        QSignalSpy confirms(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigShareSelectConfirm);
        QVERIFY(openPicker());
        QVERIFY(SharePickerDriver::choose(picker(), Kind::Display, 1));
        int w = 0;
        int h = 0;
        ExtendScreenManager::GetInstance()->GetSecondScrSize(w, h);
        // mid(0, 2) keeps the width and height and leaves the remaining arguments out of the
        // comparison.
        QCOMPARE(lastArgs(QStringLiteral("CZelSignalHelper::RequestpermissionShareScreen")).mid(0, 2),
                 (QVariantList{w, h}));
        // Already 1 before settle(): the display index is stored with the request, not with the
        // grant.
        QCOMPARE(ShareManager::GetInstance()->ShareDisplayStatus, 1);
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(confirms.count(), 1);
        // Type 1 for a screen, then display index 1 for the second display.
        QCOMPARE(confirms.first(), (QVariantList{1, 1}));
        QCOMPARE(lastArgs(QStringLiteral("CZelRTCHelper::StartDisplayShare")).value(0).toInt(), 1);
    }

    // A double click on OK: the second click waits in the queue while the
    // first confirms. Nothing in the confirmation lets it in, so it cannot
    // ask a second time; the picker is gone when it would come.
    void aClickWaitingDuringTheConfirmationAsksNothing()
    {
        QVERIFY(joinRoom());
        QVERIFY(openPicker());
        QPushButton* ok = picker()->okButton();
        const QPoint at = ok->rect().center();
        QTest::mouseClick(picker()->tiles()[size_t(SharePickerDriver::tileOf(picker(), Kind::Display))], Qt::LeftButton);
        // Posted, not sent: the event stays queued until an event loop runs. The queue takes
        // ownership, hence the allocation with new.
        QCoreApplication::postEvent(ok, new QMouseEvent(QEvent::MouseButtonPress, at, ok->mapToGlobal(at),
                                                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        // On release the button set is empty, since the left button is no longer down.
        QCoreApplication::postEvent(ok, new QMouseEvent(QEvent::MouseButtonRelease, at, ok->mapToGlobal(at),
                                                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        // This click is delivered directly, so the whole confirmation runs inside the call. Had it
        // started an event loop of its own, the queued pair would have reached OK there and made
        // the count 2.
        QTest::mouseClick(ok, Qt::LeftButton);
        ZEL_COMPARE_CALLS("CZelSignalHelper::RequestpermissionShareScreen", 1);
        QVERIFY(!picker()->isVisible());
        // A window system gives a hidden window no clicks.
        QCoreApplication::removePostedEvents(ok);
        // Lets the grant through. It runs events, so the queued click had to be removed first.
        QVERIFY(ZelSim::settle());
    }

    // A HiDPI primary display is asked for in the unit of the second one:
    // its geometry, not its device pixels.
    // (The display that was primary becomes the second one.)
    void bothDisplaysAreAskedInOneUnit_data()
    {
        QTest::addColumn<int>("tile");
        QTest::newRow("primary, ratio 2") << 0;
        QTest::newRow("second, ratio 1") << 1;
    }
    void bothDisplaysAreAskedInOneUnit()
    {
        QFETCH(int, tile);
        QVERIFY(joinRoom());
        // Kept before the new screen is added: that one becomes primary, and this one becomes the
        // second display.
        QScreen* second = QGuiApplication::primaryScreen();
        QCOMPARE(second->devicePixelRatio(), 1.0);
        // 1440 x 900 at ratio 2 is 2880 x 1800 device pixels. It lies left of the old screen, from
        // x -1440 to -1.
        QScreen* primary = ZelSim::addScaledScreen(QRect(-1440, 0, 1440, 900), QRect(-1440, 0, 1440, 875), 2.0, true);
        QVERIFY(primary);
        QCOMPARE(QGuiApplication::primaryScreen(), primary);
        QCOMPARE(primary->devicePixelRatio(), 2.0);
        ZelSim::setShareDisplays({display("1"), display("2")});
        QVERIFY(openPicker());
        QVERIFY(SharePickerDriver::choose(picker(), Kind::Display, tile));
        const QVariantList args = lastArgs(QStringLiteral("CZelSignalHelper::RequestpermissionShareScreen"));
        // Tile 0 has to ask for 1440 x 900; a request of 2880 x 1800 would mean device pixels were
        // used.
        const QSize asked = tile == 0 ? QSize(1440, 900) : second->geometry().size();
        QCOMPARE(QSize(args.value(0).toInt(), args.value(1).toInt()), asked);
        QVERIFY(ZelSim::settle());
    }

    // A window whose title and owner are both empty has a tile without a
    // name: clicking it still shares that window, not the first display.
    void anUnnamedWindowTileSharesItsWindow()
    {
        QVERIFY(joinRoom());
        // A zero-width space is the whole title, so nothing remains once invisible characters are
        // dropped, and the owner has no name to lend.
        ZelSim::setShareWindows({window(0x61, "\u200b", "")});
        QVERIFY(openPicker());
        const int tile = SharePickerDriver::tileOf(picker(), Kind::Window);
        QVERIFY(!picker()->nameLabelOf(tile));
        QVERIFY(clickTile(tile));
        // The selection has to rest on the tile's index, as there is no label to go by. Falling
        // back to 0 would share the first display.
        QCOMPARE(picker()->selectedIndex(), tile);
        QTest::mouseClick(picker()->okButton(), Qt::LeftButton);
        ZEL_COMPARE_CALLS("CZelSignalHelper::RequestpermissionShareWindow", 1);
        ZEL_COMPARE_CALLS("CZelSignalHelper::RequestpermissionShareScreen", 0);
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::StartWindowShare")), 1);
        // The id proves that it is this window, and not just some window, that is shared.
        QCOMPARE(lastArgs(QStringLiteral("CZelRTCHelper::StartWindowShare")).value(0).toULongLong(), 0x61ull);
    }

    void aFailedRequestKeepsThePickerOpen_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("toast");
        QTest::newRow("display") << int(Kind::Display) << "CZelSignalHelper::RequestpermissionShareScreen"
                                 << "请求共享屏幕接口失败";
        QTest::newRow("whiteboard") << int(Kind::Whiteboard) << "CZelSignalHelper::RequestpermissionShareBroad"
                                    << "请求共享白板接口失败";
        QTest::newRow("window") << int(Kind::Window) << "CZelSignalHelper::RequestpermissionShareWindow"
                                << "请求共享窗口接口失败";
    }
    void aFailedRequestKeepsThePickerOpen()
    {
        QFETCH(int, kind);
        QFETCH(QString, request);
        QFETCH(QString, toast);
        QVERIFY(joinRoom());
        // Set before the choice, so that the request call itself returns 5, which the picker
        // treats as a failure.
        ZelSim::setResult(request, 5);
        QSignalSpy confirms(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigShareSelectConfirm);
        QVERIFY(openPicker());
        const int tile = SharePickerDriver::tileOf(picker(), Kind(kind));
        QVERIFY(SharePickerDriver::choose(picker(), Kind(kind)));
        QTRY_VERIFY(toastTexts().contains(toast));
        QVERIFY(picker()->isVisible());
        // The selection survives, so the user can press OK again; the chosen type is back at 0, as
        // no share is pending.
        QCOMPARE(picker()->selectedIndex(), tile);
        QCOMPARE(picker()->chosenType(), 0);
        // Gives a late confirmation its chance to arrive; without this, a count of 0 would say
        // little.
        QVERIFY(ZelSim::settle());
        QCOMPARE(confirms.count(), 0);
        QVERIFY(!QGlobalData::Instance().IsSelfShare());
    }

    void cancelForgetsTheTakeOverButTheCloseDotDoesNot_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("cancel") << true;
        QTest::newRow("close dot") << false;
    }
    void cancelForgetsTheTakeOverButTheCloseDotDoesNot()
    {
        QFETCH(bool, cancel);
        QVERIFY(joinRoom());
        // The flag is set ahead of opening, as when the user has agreed to replace another's
        // share.
        MeetingRoomShareManager::GetInstance()->SetKickOtherShare(true);
        QVERIFY(openPicker());
        QTest::mouseClick(cancel ? picker()->cancelButton() : picker()->macTitle()->closeButton(), Qt::LeftButton);
        QVERIFY(!picker()->isVisible());
        QVERIFY(picker()->tiles().empty());
        // Both buttons hide the picker and drop its tiles, but the flag differs: false after
        // Cancel, still true after the close dot.
        QCOMPARE(MeetingRoomShareManager::GetInstance()->IsKickOtherShare(), !cancel);
        ZEL_COMPARE_CALLS("CZelSignalHelper::RequestpermissionShareScreen", 0);
        // The manager is a singleton and the close dot row leaves the flag set, so it is cleared
        // by hand.
        MeetingRoomShareManager::GetInstance()->SetKickOtherShare(false);
    }

    void theMeetingsEndClosesThePicker()
    {
        QVERIFY(joinRoom());
        QVERIFY(openPicker());
        // The signal is emitted directly in place of a real end of meeting. The picker is checked
        // without waiting, so it has to hide during the emit.
        emit QGlobalDataSignals::Instance().sigShowMainWidget(0, QString());
        QVERIFY(!picker()->isVisible());
    }

    // The share's smoothness follows the remembered choice; no computer sound
    // is shared from here.
    void theOptionsGoWithTheRequest_data()
    {
        QTest::addColumn<bool>("smoothFirst");
        QTest::newRow("smooth first") << true;
        QTest::newRow("sharp") << false;
    }
    void theOptionsGoWithTheRequest()
    {
        QFETCH(bool, smoothFirst);
        QVERIFY(joinRoom());
        // Stored before opening, because the picker's button takes its state from the remembered
        // choice.
        CGlobal::Instance().SetSmoothFirst(smoothFirst);
        QVERIFY(openPicker());
        QCOMPARE(picker()->smoothFirstButton()->isChecked(), smoothFirst);
        QVERIFY(picker()->shareAudioButton()->isHidden());
        QVERIFY(SharePickerDriver::choose(picker(), Kind::Display));
        // Read before settle(): the options are handed over with the request, not after the grant.
        QCOMPARE(lastArgs(QStringLiteral("CZelRTCHelper::SetQosPreference")), (QVariantList{smoothFirst}));
        QCOMPARE(lastArgs(QStringLiteral("CZelRTCHelper::EnableShareAudio")), (QVariantList{false}));
        // The choice is global, so the "smooth first" row puts back the default for later tests.
        CGlobal::Instance().SetSmoothFirst(false);
    }

    // ---- after the grant ----

    void theSharedScreenIsFramed()
    {
        QVERIFY(joinRoom());
        QVERIFY(openPicker());
        QVERIFY(SharePickerDriver::choose(picker(), Kind::Display));
        QVERIFY(ZelSim::settle());
        ShareDesktopScreenFrame* frame = room()->GetShareDesktopFramePtr();
        QTRY_VERIFY(frame->isVisible());
        const QRect screen = ExtendScreenManager::GetInstance()->GetInShareScreenRectForAnnonate();
        // One pixel larger on each side: a screen of 1920 x 1080 gets a frame of 1922 x 1082.
        QCOMPARE(frame->geometry(), screen.adjusted(-1, -1, 1, 1));
        // A screen stays where it is, so the frame is placed once and has no window to follow.
        QVERIFY(!frame->isFollowing());
    }

    void theSharedWindowIsFramedWhereverItGoes()
    {
        QVERIFY(joinRoom());
        // Planted before the share starts, so that the frame has a rectangle to take as soon as it
        // begins to follow.
        ZelSim::setWindowRect(0x5101, QRect(200, 150, 640, 480));
        QVERIFY(openPicker());
        QVERIFY(SharePickerDriver::choose(picker(), Kind::Window));
        QVERIFY(ZelSim::settle());
        ShareDesktopScreenFrame* frame = room()->GetShareDesktopFramePtr();
        QTRY_VERIFY(frame->isVisible());
        QCOMPARE(frame->shareWindow(), 0x5101ull);
        QTRY_COMPARE_WITH_TIMEOUT(frame->geometry(), QRect(200, 150, 640, 480), 60000);
        // Changed while shared: the frame has to move and resize with no further call from the
        // room or the picker.
        ZelSim::setWindowRect(0x5101, QRect(20, 30, 900, 500));
        QTRY_COMPARE_WITH_TIMEOUT(frame->geometry(), QRect(20, 30, 900, 500), 60000);
        // The placement reads the window's rectangle after the tiles are gone.
        QVERIFY(picker()->tiles().empty());
        // The index counts windows, not tiles: 0 is the shared window although a display holds
        // tile 0. The rectangle is the current one, after the move, not the one at the time of
        // choosing.
        QCOMPARE(picker()->getAppWndRect(0), QRect(20, 30, 900, 500));
        // With no rectangle to give, here and for a negative index, the answer is a null QRect.
        QCOMPARE(picker()->getAppWndRect(2), QRect());
        QCOMPARE(picker()->getAppWndRect(-1), QRect());
    }
};

ZEL_TEST_MAIN(TstSharePicker)
#include "tst_sharepicker.moc"
