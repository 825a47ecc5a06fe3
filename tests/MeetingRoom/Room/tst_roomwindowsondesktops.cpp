// The room's secondary windows under several window managers (Xvfb with
// KWin, Openbox or IceWM), read from the X server as xprop reads them:
// while the user shares, the share bars and the picture in picture stay on
// the screen with the room minimised, in no group and transient for none;
// the whiteboard's bars stay above the board and ask for no attention;
// a window the user opens from the room takes the focus; the room's
// dialogs and notices belong to a shown window and stay out of the task
// bar; a click into another program closes the menu the user opened, even
// one into a window that takes no focus. The user's own clicks and keys
// come through the X server there, as the window manager sees them. Each check runs in a child of this
// test on the desktop's display.
#include "RoomFixture.h"

#include "Common/ModalRunner.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "MeetingRoom/Attendees/MeetingRoomCheckInDialog.h"
#include "MeetingRoom/Breakout/DlgDisGrpChat.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussion.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussionIn.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsBasicSettingDlg.h"
#include "MeetingRoom/Share/DlgSelectShareSource.h"
#include "MeetingRoom/Share/DlgShareTipBar.h"
#include "MeetingRoom/Share/DlgShareToolBar.h"
#include "MeetingRoom/Share/DlgShareToolMoreMenu.h"
#include "MeetingRoom/Share/MeetingRoomShareManager.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoard.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardPagePanel2.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardShareTipBar.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardV1.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardToolbar.h"
#include "MeetingRoom/Settings/PopMenuMicList.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "SharePickerDriver.h"
#include "MeetingRoom/Toolbar/ToolBarMoreWidget.h"
#include "MeetingRoom/Toolbar/ToolbarButton.h"
#include "MeetingRoom/Toolbar/ToolbarMoreButton.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "WindowManagerDisplay.h"
#include "X11Session.h"
#include "ZelMeetingMsg.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QWindow>

#include <memory>

using namespace ControllerTest;

namespace {

// Starts the window manager a row names on display; false with why.
// "openbox, new windows unfocused": Openbox set to give a window that maps
// no focus of its own (focusNew), as some desktops are.
bool startWindowManager(X11Test::WindowManagerProcess& wm, const QString& row, const QString& display, QString* why)
{
    const QString name = row.section(QLatin1Char(','), 0, 0);
    X11Test::WindowManager kind = X11Test::WindowManager::IceWM;
    for (X11Test::WindowManager k : {X11Test::WindowManager::Openbox, X11Test::WindowManager::Metacity,
                                     X11Test::WindowManager::KWin})
        if (name == QString::fromLatin1(X11Test::windowManagerName(k)).section(QLatin1Char('_'), 0, 0))
            kind = k;
    if (row.contains(QLatin1String("new windows unfocused"))
        && !wm.writeSettings(QStringLiteral(".config/openbox/rc.xml"),
                             "<?xml version=\"1.0\"?>\n<openbox_config xmlns=\"http://openbox.org/3.4/rc\">"
                             "<focus><focusNew>no</focusNew></focus></openbox_config>\n")) {
        *why = QStringLiteral("no Openbox settings written");
        return false;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    return wm.start(kind, env, why);
}

xcb_window_t idOf(const QWidget* w)
{
    w->winId();
    return xcb_window_t(w->windowHandle()->winId());
}

// What keeps w from standing alone on the screen; empty when nothing does.
QString notStandingAlone(const X11Test::Probe& probe, const QWidget* w, bool keptAbove = true)
{
    const xcb_window_t id = idOf(w);
    QStringList wrong;
    if (probe.values(id, "WM_STATE").value(0) != 1)
        wrong << QStringLiteral("WM_STATE %1, not normal").arg(probe.values(id, "WM_STATE").value(0));
    if (!probe.viewable(id))
        wrong << QStringLiteral("not viewable");
    if (probe.has(id, "WM_TRANSIENT_FOR"))
        wrong << QStringLiteral("transient for %1").arg(probe.transientFor(id), 0, 16);
    const QVector<uint32_t> hints = probe.values(id, "WM_HINTS");
    if (hints.size() > 8 && (hints[0] & (1u << 6)))
        wrong << QStringLiteral("in the group of %1").arg(hints[8], 0, 16);
    if (probe.has(id, "WM_CLIENT_LEADER"))
        wrong << QStringLiteral("a client leader's");
    const QStringList states = probe.states(id);
    if (!states.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")))
        wrong << QStringLiteral("no _NET_WM_STATE_SKIP_TASKBAR");
    if (states.contains(QStringLiteral("_NET_WM_STATE_ABOVE")) != keptAbove)
        wrong << (keptAbove ? QStringLiteral("no _NET_WM_STATE_ABOVE") : QStringLiteral("kept above"));
    return wrong.isEmpty() ? QString()
                           : QStringLiteral("%1 \"%2\": %3").arg(QLatin1String(w->metaObject()->className()),
                                                                 w->windowTitle(), wrong.join(QStringLiteral(", ")));
}

// The room's toolbar button clicked as the user clicks it: the pointer
// moved over the room first, where the toolbar shows.
bool clickToolbar(MeetingRoomDialog* room, const char* name)
{
    ToolbarButton* b = room->GetToolbarWidget()->button(QLatin1String(name));
    if (!b)
        return false;
    const QPoint centre = room->frameGeometry().center();
    bool left = false;
    const bool shown = QTest::qWaitFor(
        [&] {
            if (b->isVisible() && b->isEnabled())
                return true;
            left = !left;
            QCursor::setPos(centre + QPoint(left ? -40 : 40, 0));
            return false;
        },
        TestWaits::kHangMs);
    if (shown)
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
    return shown;
}

bool clickMoreRow(MeetingRoomDialog* room, const char* row)
{
    ToolBarMoreWidget* menu = room->GetToolBarMorePtr();
    if (!menu->isVisible() && !clickToolbar(room, "toolButtonMore"))
        return false;
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, TestWaits::kHangMs))
        return false;
    ToolbarMoreButton* b = menu->item(row);
    if (!b || b->isHidden())
        return false;
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
    return true;
}

// The share as the user starts it: the toolbar's button, a source in the
// picker, its OK.
bool startShare(MeetingRoomDialog* room, SharePickerDriver::Kind kind)
{
    DlgSelectShareSource* picker = room->GetSelectShareSourcePtr();
    return clickToolbar(room, "toolButtonShareScreen")
        && QTest::qWaitFor([picker] { return picker->isVisible(); }, TestWaits::kHangMs)
        && SharePickerDriver::choose(picker, kind) && ZelSim::settle();
}

// The share toolbar as the pointer over the share tip brings it, moved by
// the X server as the user's; false on a hang.
bool hoverShareTip(const X11Test::Probe& probe)
{
    DlgShareTipBar* tip = DlgShareTipBar::GetInstance(nullptr);
    DlgShareToolBar* bar = DlgShareToolBar::GetInstance(nullptr);
    return probe.move(tip->frameGeometry().center())
        && QTest::qWaitFor([&] { return bar->isVisible() && probe.viewable(idOf(bar)); }, TestWaits::kHangMs);
}

// Where the user types in another program while he shares: clear of the
// share's bars at the top of the screen.
const QRect kOtherProgramArea(700, 500, 400, 300);

// Whether the window manager calls w active and the X server's focus is on it.
bool hasTheKeys(const X11Test::Probe& probe, xcb_window_t w) { return probe.active() == w && probe.focus() == w; }

// The share toolbar as the pointer brings it while the user types in
// other, which he clicked first; false on a hang.
bool hoverWhileInOtherProgram(const X11Test::Probe& probe, const X11Test::OtherProgramWindow& other)
{
    return QTest::qWaitFor([&] { return probe.managed(other.id()) && probe.viewable(other.id()); }, TestWaits::kHangMs)
        && probe.click(other.centre())
        && QTest::qWaitFor([&] { return hasTheKeys(probe, other.id()); }, TestWaits::kHangMs) && hoverShareTip(probe);
}

// What says whether w has the focus: Qt's active window, the window
// manager's and the X server's focus.
QString focusOn(const X11Test::Probe& probe, const QWidget* w)
{
    return QStringLiteral("%1 is active for Qt, the window manager's active window %2, the focus on %3, \"%4\" is %5 "
                          "[%6]")
        .arg(QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle() : QStringLiteral("none"))
        .arg(probe.active(), 0, 16)
        .arg(probe.focus(), 0, 16)
        .arg(w->windowTitle())
        .arg(idOf(w), 0, 16)
        .arg(probe.states(idOf(w)).join(QLatin1Char(' ')));
}

// What keeps row of the share toolbar's more menu from the user's click
// on the screen; empty when nothing does.
QString moreMenuRowHidden(const X11Test::Probe& probe, DlgShareToolMoreMenu::Row row)
{
    DlgShareToolMoreMenu* menu = DlgShareToolMoreMenu::GetInstance();
    if (menu->isVisible() && probe.viewable(idOf(menu)) && menu->rowRect(row).isValid())
        return {};
    return QStringLiteral("menu shown %1, viewable %2, WM_STATE %3, row %4 in it %5; %6")
        .arg(menu->isVisible())
        .arg(probe.viewable(idOf(menu)))
        .arg(probe.values(idOf(menu), "WM_STATE").value(0))
        .arg(int(row))
        .arg(menu->rowRect(row).isValid())
        .arg(focusOn(probe, menu));
}

bool asksForAttention(const X11Test::Probe& probe, const QWidget* w)
{
    return probe.states(idOf(w)).contains(QStringLiteral("_NET_WM_STATE_DEMANDS_ATTENTION"));
}

// The room's toolbar button once it shows where the program sees it, the
// pointer moved over the room by the X server to bring the toolbar; null on
// a hang.
ToolbarButton* shownToolbarButton(const X11Test::Probe& probe, MeetingRoomDialog* room, const char* name)
{
    ToolBarWidget* toolbar = room->GetToolbarWidget();
    // It stays while the test looks (the clock stands still).
    toolbar->setClock([] { return qint64(0); });
    ToolbarButton* b = toolbar->button(QLatin1String(name));
    if (!b)
        return nullptr;
    const QPoint centre = room->frameGeometry().center();
    bool left = false;
    const auto placed = [&] {
        const xcb_window_t id = idOf(b->window());
        return b->isVisible() && probe.viewable(id)
            && probe.onScreen(id) == QRect(b->window()->mapToGlobal(QPoint()), b->window()->size());
    };
    const bool shown = QTest::qWaitFor(
        [&] {
            if (placed())
                return true;
            left = !left;
            probe.move(centre + QPoint(left ? -40 : 40, 0));
            return false;
        },
        TestWaits::kHangMs);
    return shown ? b : nullptr;
}

// The microphone picker as the user opens it: the X server clicks the
// arrow beside the microphone once the toolbar shows; null on a hang.
PopMenuDeviceList* openMicPickerByClick(const X11Test::Probe& probe, MeetingRoomDialog* room)
{
    ToolbarButton* b = shownToolbarButton(probe, room, "toolButtonMic");
    PopMenuDeviceList* pop = room->GetPopMenuMicPtr();
    if (!b || !probe.click(b->mapToGlobal(b->arrowZone().center())))
        return nullptr;
    return QTest::qWaitFor([&] { return pop->isVisible() && probe.viewable(idOf(pop)); }, TestWaits::kHangMs)
            && QTest::qWaitForWindowExposed(pop, TestWaits::kHangMs)
        ? pop
        : nullptr;
}

// A row of the room's 更多 as the user chooses it: the X server clicks 更多
// on the toolbar, then the row once the menu shows on the screen; the
// window manager sees the user's input.
bool clickMoreRowByX(const X11Test::Probe& probe, MeetingRoomDialog* room, const char* row)
{
    ToolBarMoreWidget* menu = room->GetToolBarMorePtr();
    if (!menu->isVisible()) {
        ToolbarButton* more = shownToolbarButton(probe, room, "toolButtonMore");
        if (!more || !probe.click(more->mapToGlobal(more->rect().center())))
            return false;
    }
    ToolbarMoreButton* b = menu->item(row);
    return b
        && QTest::qWaitFor([&] { return menu->isVisible() && probe.viewable(idOf(menu)) && b->isVisible(); },
                           TestWaits::kHangMs)
        && QTest::qWaitForWindowExposed(menu, TestWaits::kHangMs)
        && probe.click(b->mapToGlobal(b->rect().center()));
}

// The host's two breakout groups running, as the server sends them; false
// on a hang.
bool runningBreakoutGroups()
{
    const auto groups = [](int status) {
        return QStringLiteral(R"({"discuss_status":%1,"grs_list":[{"gr_id":"g1","gr_n":"一组"},{"gr_id":"g2","gr_n":"二组"}]})")
            .arg(status)
            .toStdString();
    };
    return ZelSim::postBreakout(WM_SET_CUSTOMER_GROUP_RIGHT, R"({"auth":"HOST","discuss_status":1,"max_grs":5})")
        && ZelSim::postBreakout(WM_SYNC_DISCUSS_GROUP_SETTING, groups(1))
        && ZelSim::postBreakout(WM_START_DISCUSS, groups(2)) && ZelSim::settle();
}

// The button of the breakout panel clicked by the X server once it shows
// on the screen; false on a hang.
bool clickPanelButton(const X11Test::Probe& probe, MeetingRoomGroupDiscussionIn* panel, const char* name)
{
    QPushButton* b = panel->button(QLatin1String(name));
    return b
        && QTest::qWaitFor([&] { return b->isVisible() && probe.viewable(idOf(panel)); }, TestWaits::kHangMs)
        && QTest::qWaitForWindowExposed(panel, TestWaits::kHangMs)
        && probe.click(b->mapToGlobal(b->rect().center()));
}

// A clock of another program beside the room: a window that takes no
// focus, taken in by the window manager; null on a hang or when the room
// lies over it.
std::unique_ptr<X11Test::OtherProgramWindow> clockBeside(const X11Test::Probe& probe, const MeetingRoomDialog* room)
{
    auto clock = std::make_unique<X11Test::OtherProgramWindow>(QRect(1600, 40, 280, 160),
                                                               X11Test::OtherProgramWindow::Focus::TakesNone);
    const bool shown = QTest::qWaitFor([&] { return probe.managed(clock->id()) && probe.viewable(clock->id()); },
                                       TestWaits::kHangMs);
    return shown && !room->frameGeometry().intersects(probe.onScreen(clock->id())) ? std::move(clock) : nullptr;
}

// The microphone picker opened by the user's click on its arrow closes on
// his click at the screen point: it hides, its arrow turns down.
void pickerClosesOnAClickAt(const X11Test::Probe& probe, MeetingRoomDialog* room, const QPoint& at)
{
    PopMenuDeviceList* pop = openMicPickerByClick(probe, room);
    QVERIFY(pop);
    QVERIFY(room->GetToolbarWidget()->isMicArrowUp());
    QVERIFY2(!pop->frameGeometry().contains(at), "the picker lies there");
    QVERIFY(probe.click(at));
    QTRY_VERIFY2(!pop->isVisible(), qPrintable(focusOn(probe, pop)));
    QTRY_VERIFY(!room->GetToolbarWidget()->isMicArrowUp());
}

// The host's room, done opening, shown and active on the desktop.
MeetingRoomDialog* activeRoom()
{
    freshState("owner", true);
    if (controller()->JoinMeeting(QStringLiteral("小明"), QStringLiteral("400000001"), true, true, nullptr) != 0
        || !waitForRoomReady() || !room())
        return nullptr;
    MeetingRoomDialog* r = room();
    if (!QTest::qWaitForWindowExposed(r, TestWaits::kHangMs))
        return nullptr;
    r->activateWindow();
    return QTest::qWaitForWindowActive(r, TestWaits::kHangMs) ? r : nullptr;
}

// The host's room as the user starts sharing his screen from it: the share
// tip shown, the room minimised; null on a hang.
MeetingRoomDialog* sharingRoom()
{
    MeetingRoomDialog* r = activeRoom();
    if (!r || !startShare(r, SharePickerDriver::Kind::Display))
        return nullptr;
    DlgShareTipBar* tip = DlgShareTipBar::GetInstance(nullptr);
    return QTest::qWaitFor([&] { return tip->isVisible() && r->isMinimized(); }, TestWaits::kHangMs) ? r : nullptr;
}

} // namespace

class TstRoomWindowsOnDesktops : public QObject {
    Q_OBJECT

    // Outside: the desktop of the row's window manager, and the function's
    // row run on it in a child.
    void onDesktop()
    {
        const QString manager = QString::fromUtf8(QTest::currentDataTag());
        WindowManagerDisplay::Session desktop;
        if (!desktop.startServer(QSize(1920, 1080)))
            QSKIP(qPrintable(QStringLiteral("no X server: ") + desktop.why()));
        X11Test::WindowManagerProcess wm;
        QString why;
        QVERIFY2(startWindowManager(wm, manager, desktop.display(), &why), qPrintable(why));
        WindowManagerDisplay::runRowInChild(desktop, "TstRoomWindowsOnDesktops");
    }

    static void desktops(std::initializer_list<const char*> managers)
    {
        QTest::addColumn<int>("unused");
        for (const char* m : managers)
            QTest::newRow(m) << 0;
    }

private slots:
    void initTestCase()
    {
        if (WindowManagerDisplay::isChild())
            m_run.begin();
    }
    void cleanupTestCase()
    {
        if (!WindowManagerDisplay::isChild())
            return;
        m_run.end();
    }
    void cleanup()
    {
        if (WindowManagerDisplay::isChild()) {
            ModalRunner::clearAnswerer();
            QVERIFY(m_room.close());
        }
    }

    // KWin minimises a window transient for the group leader with the
    // group's main window (and maps it minimised while the room is).
    void shareWindowsStayWhileTheRoomIsMinimised_data() { desktops({"kwin", "openbox", "icewm"}); }
    void shareWindowsStayWhileTheRoomIsMinimised()
    {
        if (!WindowManagerDisplay::isChild())
            return onDesktop();
        MeetingRoomDialog* r = sharingRoom();
        QVERIFY(r);
        DlgShareTipBar* tip = DlgShareTipBar::GetInstance(nullptr);
        QWidget* pip = QtVideoHelper::GetPicInPicWidgetPtr();
        QVERIFY(pip);
        QTRY_VERIFY(pip->isVisible());
        X11Test::Probe probe;
        for (QWidget* w : {static_cast<QWidget*>(tip), pip})
            QTRY_VERIFY2(notStandingAlone(probe, w).isEmpty(), qPrintable(notStandingAlone(probe, w)));
        // The share toolbar, as the pointer over the tip brings it, and its
        // 互动批注: the annotation layer over the shared screen.
        DlgShareToolBar* bar = DlgShareToolBar::GetInstance(nullptr);
        QTRY_VERIFY((bar->isVisible() || (QTest::mouseClick(tip, Qt::LeftButton, {}, QPoint(10, 10)), false)));
        QTRY_VERIFY2(notStandingAlone(probe, bar).isEmpty(), qPrintable(notStandingAlone(probe, bar)));
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->buttonRect(DlgShareToolBar::BtnAnnotate).center());
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(DlgWhiteBoard::GetAnnonateInstLocalSharePtr()
                    && DlgWhiteBoard::GetAnnonateInstLocalSharePtr()->isVisible());
        DlgWhiteBoard* layer = DlgWhiteBoard::GetAnnonateInstLocalSharePtr();
        QTRY_VERIFY2(notStandingAlone(probe, layer).isEmpty(), qPrintable(notStandingAlone(probe, layer)));
        // The bars the user works with ask for no attention of their own.
        QWidget* boardBar = layer->toolbar();
        QTRY_VERIFY(boardBar->isVisible());
        // The program knows its tools where X shows them once it has read
        // their exposure (openbox frames a window at 0,0 before placing it).
        QTRY_VERIFY(boardBar->windowHandle()->isExposed() && probe.viewable(idOf(boardBar)));
        QTRY_COMPARE(boardBar->mapToGlobal(QPoint(0, 0)), probe.onScreen(idOf(boardBar)).topLeft());
        for (QWidget* w : {static_cast<QWidget*>(bar), boardBar, static_cast<QWidget*>(layer)})
            QVERIFY2(!probe.states(idOf(w)).contains(QStringLiteral("_NET_WM_STATE_DEMANDS_ATTENTION")),
                     qPrintable(QStringLiteral("%1 \"%2\" asks for attention")
                                    .arg(QLatin1String(w->metaObject()->className()), w->windowTitle())));
        // The room brought back and minimised again: they stay.
        r->showNormal();
        QTRY_VERIFY(probe.values(idOf(r), "WM_STATE").value(0) == 1);
        // Minimised again, as by the user, once it is back in front: asked
        // while the window manager's hand-over of the focus to the restored
        // room is still under way, the room comes straight back.
        QTRY_VERIFY(r->isActiveWindow() && probe.active() == idOf(r));
        r->showMinimized();
        QTRY_VERIFY(probe.values(idOf(r), "WM_STATE").value(0) == 3);
        QTRY_VERIFY2(notStandingAlone(probe, tip).isEmpty(), qPrintable(notStandingAlone(probe, tip)));
    }

    // The user's own whiteboard share: the board on the screen, transient
    // for the room while the room shows, standing alone while it is
    // minimised, though not kept above: the share's bars float over it;
    // out of the task bar either way.
    void whiteboardShareShowsTheBoard_data() { desktops({"kwin", "icewm"}); }
    void whiteboardShareShowsTheBoard()
    {
        if (!WindowManagerDisplay::isChild())
            return onDesktop();
        MeetingRoomDialog* r = activeRoom();
        QVERIFY(r);
        QVERIFY(startShare(r, SharePickerDriver::Kind::Whiteboard));
        QTRY_VERIFY(DlgWhiteBoard::GetWBInstPtr() && DlgWhiteBoard::GetWBInstPtr()->isVisible());
        DlgWhiteBoard* board = DlgWhiteBoard::GetWBInstPtr();
        X11Test::Probe probe;
        const auto shown = [&] {
            const xcb_window_t id = idOf(board);
            const QString alone = notStandingAlone(probe, board, false);
            const bool belongs = r->isMinimized() ? alone.isEmpty()
                                                  : probe.transientFor(id) == idOf(r)
                    && probe.states(id).contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR"));
            return probe.values(id, "WM_STATE").value(0) == 1 && probe.viewable(id) && belongs;
        };
        QTRY_VERIFY2(shown(), qPrintable(QStringLiteral("room %1minimised, %2; states [%3]")
                                             .arg(r->isMinimized() ? "" : "not ")
                                             .arg(notStandingAlone(probe, board, false))
                                             .arg(probe.states(idOf(board)).join(QLatin1Char(' ')))));
    }

    // The first kit's board the user shares: its toolbar, page numbers and
    // share tip stay above it (Openbox stacked bars mapped before the board
    // they name under it) and none asks for attention (IceWM flagged the
    // bars refused the focus the first one took from the board).
    void firstKitBoardKeepsItsBarsAbove_data() { desktops({"openbox", "icewm"}); }
    void firstKitBoardKeepsItsBarsAbove()
    {
        if (!WindowManagerDisplay::isChild())
            return onDesktop();
        MeetingRoomDialog* r = activeRoom();
        QVERIFY(r);
        QVERIFY(ZelSim::setBoardKit(true, false));
        QVERIFY(startShare(r, SharePickerDriver::Kind::Whiteboard));
        QTRY_VERIFY(DlgWhiteBoardV1::GetWBInstPtr() && DlgWhiteBoardV1::GetWBInstPtr()->isVisible());
        DlgWhiteBoardV1* board = DlgWhiteBoardV1::GetWBInstPtr();
        X11Test::Probe probe;
        const qint64 pid = QCoreApplication::applicationPid();
        const QVector<QWidget*> bars{board->toolbar(), board->pagePanel(), board->shareTipBar()};
        for (QWidget* bar : bars) {
            const auto above = [&] {
                const QVector<xcb_window_t> order = probe.windowsOf(pid);
                return bar->isVisible() && probe.viewable(idOf(bar)) && probe.viewable(idOf(board))
                    && order.indexOf(idOf(bar)) > order.indexOf(idOf(board));
            };
            QVERIFY2(QTest::qWaitFor(above, TestWaits::kHangMs) && probe.windowManagerCaughtUp(TestWaits::kHangMs)
                         && above(),
                     qPrintable(bar->windowTitle() + QStringLiteral(" lies under the board")));
        }
        for (QWidget* bar : bars)
            QVERIFY2(!probe.states(idOf(bar)).contains(QStringLiteral("_NET_WM_STATE_DEMANDS_ATTENTION")),
                     qPrintable(bar->windowTitle() + QStringLiteral(" asks for attention")));
        MeetingRoomShareManager::GetInstance()->HideLumoWBAndAnnonate();
        QVERIFY(ZelSim::settle());
    }

    // A window manager may give a window that maps no focus by itself
    // (Openbox so set), or refuse it to one whose user time is older than
    // the user's last input (KWin): the window the user opened by his
    // clicks on 更多 and its row asks for it.
    void openedFromTheMoreMenuTakesTheFocus_data()
    {
        desktops({"openbox, new windows unfocused", "openbox", "metacity", "kwin", "icewm"});
    }
    void openedFromTheMoreMenuTakesTheFocus()
    {
        if (!WindowManagerDisplay::isChild())
            return onDesktop();
        MeetingRoomDialog* r = activeRoom();
        QVERIFY(r);
        X11Test::Probe probe;
        // 发起签到: the check-in dialog.
        QVERIFY(clickMoreRowByX(probe, r, "toolButtonCheckIn"));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(MeetingRoomCheckInDialog::s_pInst && MeetingRoomCheckInDialog::s_pInst->isVisible());
        MeetingRoomCheckInDialog* checkIn = MeetingRoomCheckInDialog::s_pInst;
        QTRY_VERIFY2(checkIn->isActiveWindow() && probe.active() == idOf(checkIn), qPrintable(focusOn(probe, checkIn)));
        checkIn->hide();
        QVERIFY(probe.click(r->mapToGlobal(QPoint(r->width() / 2, r->height() / 3))));
        QTRY_VERIFY(r->isActiveWindow() && probe.active() == idOf(r));
        // 分组讨论: the breakout set-up, its group count taking keys at once.
        QVERIFY(clickMoreRowByX(probe, r, "toolButtonGroupDiscussion"));
        MeetingRoomGroupDiscussion* groups = r->GetGroupDiscussionPtr();
        QVERIFY(groups);
        QTRY_VERIFY(groups->isVisible());
        QTRY_VERIFY2(groups->isActiveWindow() && probe.active() == idOf(groups), qPrintable(focusOn(probe, groups)));
    }

    // 发送全体消息 in the running groups' panel the user opened: the box
    // slides up and what he types at once goes into it.
    void messageToAllGroupsTakesTheKeys_data() { desktops({"icewm", "metacity"}); }
    void messageToAllGroupsTakesTheKeys()
    {
        if (!WindowManagerDisplay::isChild())
            return onDesktop();
        MeetingRoomDialog* r = activeRoom();
        QVERIFY(r);
        QVERIFY(runningBreakoutGroups());
        X11Test::Probe probe;
        QVERIFY(clickMoreRowByX(probe, r, "toolButtonGroupDiscussion"));
        MeetingRoomGroupDiscussionIn* panel = r->GetGroupDiscussionInPtr();
        QVERIFY(panel);
        QTRY_VERIFY2(panel->isActiveWindow() && probe.active() == idOf(panel), qPrintable(focusOn(probe, panel)));
        QVERIFY(clickPanelButton(probe, panel, "btnSendAllMsg"));
        DlgDisGrpChat* box = panel->allGroupsMessage();
        QTRY_VERIFY(box->isVisible());
        for (uint32_t key : {uint32_t('h'), uint32_t('i')})
            QVERIFY(probe.key(key));
        QTRY_COMPARE(box->textEdit()->toPlainText(), QStringLiteral("hi"));
    }

    // A click into another program's window that takes no focus (a clock)
    // closes the picker the user opened from the toolbar, as it closes a
    // pop-up, though the program stays the active one. When another program
    // held the pointer as the picker opened (a window manager while it moves
    // a window), the picker could not take it: it closes as a press on the
    // room's video tells it, and takes the pointer when opened again.
    void aClickIntoAWindowThatTakesNoFocusClosesThePicker_data()
    {
        desktops({"openbox", "kwin", "openbox, the pointer held by another program as the picker opens"});
    }
    void aClickIntoAWindowThatTakesNoFocusClosesThePicker()
    {
        if (!WindowManagerDisplay::isChild())
            return onDesktop();
        MeetingRoomDialog* r = activeRoom();
        QVERIFY(r);
        X11Test::Probe probe;
        const std::unique_ptr<X11Test::OtherProgramWindow> clock = clockBeside(probe, r);
        QVERIFY(clock);
        const QPoint onClock = probe.onScreen(clock->id()).center();
        if (QString::fromUtf8(QTest::currentDataTag()).contains(QLatin1String("pointer held"))) {
            // Opened and closed once as the user does: the toolbar shows and stays.
            pickerClosesOnAClickAt(probe, r, onClock);
            if (QTest::currentTestFailed())
                return;
            // The picker's window shows once the program is back at its
            // event loop, the pointer held by then.
            ToolbarButton* arrow = r->GetToolbarWidget()->button(QStringLiteral("toolButtonMic"));
            QTest::mouseClick(arrow, Qt::LeftButton, Qt::NoModifier, arrow->arrowZone().center());
            PopMenuDeviceList* pop = r->GetPopMenuMicPtr();
            QVERIFY(pop->isVisible());
            QVERIFY(clock->grabPointer());
            QVERIFY(QTest::qWaitForWindowExposed(pop, TestWaits::kHangMs));
            QVERIFY(clock->ungrabPointer());
            QVERIFY(probe.click(r->mapToGlobal(QPoint(r->width() / 2, r->height() / 3))));
            QTRY_VERIFY(!pop->isVisible());
            QTRY_VERIFY(!r->GetToolbarWidget()->isMicArrowUp());
        }
        pickerClosesOnAClickAt(probe, r, onClock);
    }

    // The share tip, which the user clicks and drags and never types into,
    // is not given the keys as the share starts.
    void shareTipIsNotGivenTheKeys_data() { desktops({"icewm"}); }
    void shareTipIsNotGivenTheKeys()
    {
        if (!WindowManagerDisplay::isChild())
            return onDesktop();
        QVERIFY(sharingRoom());
        DlgShareTipBar* tip = DlgShareTipBar::GetInstance(nullptr);
        X11Test::Probe probe;
        QTRY_VERIFY(probe.managed(idOf(tip)) && probe.viewable(idOf(tip)));
        QVERIFY(probe.windowManagerCaughtUp(TestWaits::kHangMs));
        QVERIFY2(probe.active() != idOf(tip) && probe.focus() != idOf(tip), qPrintable(focusOn(probe, tip)));
    }

    // The share toolbar the pointer brings while the user types in another
    // program leaves him the keys.
    void hoverShownShareBarLeavesTheKeys_data() { desktops({"icewm"}); }
    void hoverShownShareBarLeavesTheKeys()
    {
        if (!WindowManagerDisplay::isChild())
            return onDesktop();
        QVERIFY(sharingRoom());
        X11Test::Probe probe;
        X11Test::OtherProgramWindow other(kOtherProgramArea);
        QVERIFY(hoverWhileInOtherProgram(probe, other));
        QVERIFY(probe.windowManagerCaughtUp(TestWaits::kHangMs));
        DlgShareToolBar* bar = DlgShareToolBar::GetInstance(nullptr);
        QVERIFY2(hasTheKeys(probe, other.id()), qPrintable(QStringLiteral("the other program %1 lost the keys: %2")
                                                               .arg(other.id(), 0, 16)
                                                               .arg(focusOn(probe, bar))));
    }

    // Clicked, the share toolbar the pointer brought opens its more menu
    // (KWin shows a utility window only while the one it belongs to is
    // active), whose rows open what they name.
    void hoverShownShareBarOpensItsMoreMenu_data() { desktops({"kwin", "icewm"}); }
    void hoverShownShareBarOpensItsMoreMenu()
    {
        if (!WindowManagerDisplay::isChild())
            return onDesktop();
        MeetingRoomDialog* r = sharingRoom();
        QVERIFY(r);
        X11Test::Probe probe;
        X11Test::OtherProgramWindow other(kOtherProgramArea);
        QVERIFY(hoverWhileInOtherProgram(probe, other));
        DlgShareToolBar* bar = DlgShareToolBar::GetInstance(nullptr);
        QTRY_VERIFY(!bar->buttonRect(DlgShareToolBar::BtnMore).isNull());
        QVERIFY(probe.click(bar->mapToGlobal(bar->buttonRect(DlgShareToolBar::BtnMore).center())));
        DlgShareToolMoreMenu* menu = DlgShareToolMoreMenu::GetInstance();
        // 会议设置.
        QTRY_VERIFY2(moreMenuRowHidden(probe, DlgShareToolMoreMenu::RowMeetingSet).isEmpty(),
                     qPrintable(moreMenuRowHidden(probe, DlgShareToolMoreMenu::RowMeetingSet)));
        QVERIFY(probe.click(menu->mapToGlobal(menu->rowRect(DlgShareToolMoreMenu::RowMeetingSet).center())));
        QWidget* settings = r->GetBasicSettingDlgPtr();
        QVERIFY(settings);
        QTRY_VERIFY2(settings->isVisible() && probe.viewable(idOf(settings)), qPrintable(focusOn(probe, settings)));
    }

    // 开启字幕 from the share toolbar's more menu while the user annotates
    // his share: the question he asked for takes the focus, though the
    // annotation layer kept above lies over it and a window manager that
    // prevents focus stealing (metacity, KWin) keeps a window it would
    // cover from the focus it would get by being mapped.
    void subtitlePromptWhileAnnotatingTakesTheFocus_data() { desktops({"metacity", "kwin"}); }
    void subtitlePromptWhileAnnotatingTakesTheFocus()
    {
        if (!WindowManagerDisplay::isChild())
            return onDesktop();
        QVERIFY(sharingRoom());
        X11Test::Probe probe;
        DlgShareToolBar* bar = DlgShareToolBar::GetInstance(nullptr);
        const auto clickBar = [&](DlgShareToolBar::Button button) {
            return hoverShareTip(probe)
                && QTest::qWaitFor([&] { return !bar->buttonRect(button).isNull(); }, TestWaits::kHangMs)
                && probe.click(bar->mapToGlobal(bar->buttonRect(button).center()));
        };
        // 互动批注: the layer over the shared screen.
        QVERIFY(clickBar(DlgShareToolBar::BtnAnnotate));
        QVERIFY(ZelSim::settle());
        // Done loading once its tools show.
        QTRY_VERIFY(DlgWhiteBoard::GetAnnonateInstLocalSharePtr()
                    && DlgWhiteBoard::GetAnnonateInstLocalSharePtr()->toolbar()->isVisible());
        DlgWhiteBoard* layer = DlgWhiteBoard::GetAnnonateInstLocalSharePtr();
        QTRY_VERIFY(probe.viewable(idOf(layer)) && probe.viewable(idOf(layer->toolbar())));
        QVERIFY(clickBar(DlgShareToolBar::BtnMore));
        DlgShareToolMoreMenu* menu = DlgShareToolMoreMenu::GetInstance();
        QTRY_VERIFY2(moreMenuRowHidden(probe, DlgShareToolMoreMenu::RowSubtitle).isEmpty(),
                     qPrintable(moreMenuRowHidden(probe, DlgShareToolMoreMenu::RowSubtitle)));
        QVERIFY(probe.click(menu->mapToGlobal(menu->rowRect(DlgShareToolMoreMenu::RowSubtitle).center())));
        DlgLumoMsgBox* prompt = nullptr;
        QTRY_VERIFY((prompt = DlgLumoMsgBox::NonblockTip()) && prompt->isVisible());
        QCOMPARE(prompt->messageText(), QStringLiteral("确定开启字幕？"));
        QTRY_VERIFY2(prompt->isActiveWindow() && probe.active() == idOf(prompt), qPrintable(focusOn(probe, prompt)));
        QVERIFY2(!asksForAttention(probe, prompt), qPrintable(focusOn(probe, prompt)));
    }

    // The room's dialog and the check-in's end notice (its dialog hidden
    // just before) belong to the room and keep out of the task bar.
    void dialogsStayOutOfTheTaskBar_data() { desktops({"icewm"}); }
    void dialogsStayOutOfTheTaskBar()
    {
        if (!WindowManagerDisplay::isChild())
            return onDesktop();
        MeetingRoomDialog* r = activeRoom();
        QVERIFY(r);
        X11Test::Probe probe;
        const auto listed = [&](QWidget* w) {
            const QStringList states = probe.states(idOf(w));
            return QStringLiteral("%1: transient for %2 (the room %3), states [%4]")
                .arg(w->windowTitle())
                .arg(probe.transientFor(idOf(w)), 0, 16)
                .arg(idOf(r), 0, 16)
                .arg(states.join(QLatin1Char(' ')));
        };
        const auto belongsToTheRoomUnlisted = [&](QWidget* w) {
            const QStringList states = probe.states(idOf(w));
            return probe.managed(idOf(w)) && probe.transientFor(idOf(w)) == idOf(r)
                && states.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR"))
                && !states.contains(QStringLiteral("_NET_WM_STATE_DEMANDS_ATTENTION"));
        };
        // 会议设置 from the more menu.
        QVERIFY(clickMoreRow(r, "toolButtonMeetingSetting"));
        QWidget* settings = r->GetBasicSettingDlgPtr();
        QVERIFY(settings);
        QTRY_VERIFY(settings->isVisible());
        QTRY_VERIFY2(belongsToTheRoomUnlisted(settings), qPrintable(listed(settings)));
        settings->hide();
        // The check-in started and ended by its own button: the notice.
        QVERIFY(clickMoreRow(r, "toolButtonCheckIn"));
        QVERIFY(ZelSim::settle());
        MeetingRoomCheckInDialog* checkIn = MeetingRoomCheckInDialog::s_pInst;
        QVERIFY(checkIn);
        QTRY_VERIFY(checkIn->endButton()->isVisible());
        QString notice;
        ModalRunner::setAnswerer([&](QDialog* box) {
            auto* lumo = qobject_cast<DlgLumoMsgBox*>(box);
            if (!lumo)
                return 0;
            box->show();
            // The question before it (end the check-in?) answered 确定.
            if (!lumo->messageText().contains(QStringLiteral("签到已结束"))) {
                QTest::mouseClick(lumo->okButton(), Qt::LeftButton);
                return 1;
            }
            notice = QTest::qWaitFor([&] { return belongsToTheRoomUnlisted(box); }, TestWaits::kHangMs)
                ? QStringLiteral("fine")
                : listed(box);
            box->hide();
            return 1;
        });
        QTest::mouseClick(checkIn->endButton(), Qt::LeftButton);
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(!notice.isEmpty());
        QVERIFY2(notice == QLatin1String("fine"), qPrintable(notice));
    }

private:
    ControllerTestRun m_run;
    RoomTest::RoomFixture m_room;
};

ZEL_TEST_MAIN(TstRoomWindowsOnDesktops)
#include "tst_roomwindowsondesktops.moc"
