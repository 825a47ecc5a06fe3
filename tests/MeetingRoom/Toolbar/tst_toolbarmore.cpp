// The toolbar's more menu in a joined room: the rows it offers by role,
// rights and state, where it sits, its plain rows, and the check-in, live
// subtitle, AI summary and control assistant flows through the stand-in.
#include "RoomFixture.h"

#include "Dialog/DlgLumoMsgBox.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Share/DlgShareToolMoreMenu.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsAudioSettingDlg.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsBasicSettingDlg.h"
#include "MeetingRoom/Attendees/MeetingRoomCheckInDialog.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussion.h"
#include "MeetingRoom/Toolbar/ToolBarMoreWidget.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "MeetingRoom/Toolbar/ToolbarButton.h"
#include "MeetingRoom/Toolbar/ToolbarMoreButton.h"
#include "MeetingRoom/Settings/VideoSettingPopWindow.h"

#include <QAbstractAnimation>
#include <QCursor>
#include <QPushButton>
#include <QSignalSpy>
#include <QUrlQuery>

using namespace ControllerTest;

namespace {
// The same number reappears as meetingId in the control assistant's address, which
// assistantPageOpensWithoutLoggingTheToken compares in full.
const char kOwnRoom[] = "400000001";     // the "owner" account's room: the local user hosts
const char kOtherRoom[] = "100000001";   // 赵主持 (u10009) hosts, the local user attends

// Searches the visible top-level boxes for a label that contains the text, so a part of the
// message is enough. Returns the first match, or null when no such box is shown, which the tests
// also use to prove that a prompt did not appear.
DlgLumoMsgBox* lumoBox(const QString& textPart)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<DlgLumoMsgBox*>(w))
            if (box->isVisible())
                for (QLabel* label : box->findChildren<QLabel*>())
                    if (label->text().contains(textPart))
                        return box;
    return nullptr;
}

// Answers the visible box showing the text: OK (1) or Cancel (0).
bool answer(const QString& textPart, bool ok)
{
    DlgLumoMsgBox* box = lumoBox(textPart);
    // A missing box gives false, so the caller's QVERIFY fails instead of a click going to a null
    // button.
    if (!box)
        return false;
    QTest::mouseClick(box->findChild<QPushButton*>(ok ? QStringLiteral("pushButtonOK") : QStringLiteral("pushButtonCancel")),
                      Qt::LeftButton);
    // True means that the click was delivered; what it led to is for the caller to check.
    return true;
}

void closeLumoBoxes()
{
    DlgLumoMsgBox::EdnDlgCheckInTip();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<DlgLumoMsgBox*>(w) && w->isVisible())
            w->close();
    // A closed box that asked for its deletion with deleteLater would stay until the event loop
    // ran. Flushing those events here removes it before the next test looks for boxes. The loop
    // above works on a list returned by value, so closing a box does not disturb it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// These helpers ask for the room anew at each call and keep no pointer, since the room can be
// replaced between two tests. They need a joined room, and a row's name must exist, because
// rowText uses the result directly.
ToolBarMoreWidget* menu() { return room()->GetToolBarMorePtr(); }
ToolBarWidget* toolbar() { return room()->GetToolbarWidget(); }
ToolbarMoreButton* row(const char* name) { return menu()->item(name); }
QString rowText(const char* name) { return row(name)->buttonText(); }
CVideoCtrl* local() { return QGlobalData::Instance().GetLocalVideoCtrlPtr(); }

// The menu opened the way the user opens it: the toolbar's more button.
void openMenu()
{
    // Hidden first, so that a menu seen afterwards was opened by this click and not left over from
    // an earlier step.
    menu()->hide();
    ToolbarButton* more = toolbar()->button(QStringLiteral("toolButtonMore"));
    // A failed check in here leaves only this helper: the test is marked as failed, but its next
    // line still runs.
    QVERIFY(more);
    more->click();
    QTRY_VERIFY(menu()->isVisible());
}

void clickRow(const char* name)
{
    openMenu();
    // isHidden tells whether the row itself was taken out of the menu, so a click cannot go to a
    // row the user is not offered.
    QVERIFY(!row(name)->isHidden());
    row(name)->click();
}

// Every place the menu shows at or is moved to while it is shown.
class ShownPlaces : public QObject {
public:
    // Records positions through an event filter, which catches short-lived places that a check
    // made after the fact would miss.
    explicit ShownPlaces(QWidget* watched) : m_watched(watched) { watched->installEventFilter(this); }
    ~ShownPlaces() override
    {
        // The menu goes away with its room, possibly before this object; the QPointer is null then
        // and there is nothing left to detach from.
        if (m_watched)
            m_watched->removeEventFilter(this);
    }
    QVector<QPoint> places;

protected:
    // Moves of a hidden menu are left out, as nobody sees them. By the time the Move event arrives
    // pos() already holds the new place. Returning false passes the event on, so watching does not
    // change the menu's behaviour.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_watched
            && (event->type() == QEvent::Show || (event->type() == QEvent::Move && m_watched->isVisible())))
            places << m_watched->pos();
        return false;
    }

private:
    QPointer<QWidget> m_watched;
};

// No slide of the menu is under way.
bool atRest()
{
    // Takes in the animations that are children of the menu, at any depth. A paused one counts as
    // under way too, since only Stopped passes.
    for (QAbstractAnimation* slide : menu()->findChildren<QAbstractAnimation*>())
        if (slide->state() != QAbstractAnimation::Stopped)
            return false;
    return true;
}

// Sends a signalling message to the room as if it came from the service, then lets the library's
// queue run empty, so its handlers have been called on return. Role changes that arrive later are
// still awaited by the caller.
void post(int id, const std::string& from, const std::string& to)
{
    ZelSim::Message m;
    m.id = id;
    m.from = from;
    m.to = to;
    m.flag = false;
    ZelSim::broadcast(m);
    QVERIFY(ZelSim::settle());
}
} // namespace

// Each test joins through joinRoom, opens the menu by the toolbar's button and checks three sides:
// the menu's rows and signals, the calls in the library's journal, and the shared state in
// QGlobalData and CGlobalSubtitleData. Joining is slow, so a test that ends by calling keepRoom
// leaves its room to the next one; cleanup closes it otherwise. init puts the shared state back
// before each run, because that state outlives the room.
class TstToolbarMore : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    int m_exits = 0;
    QuickRoomInit m_quickInit;

    // Good for one join only: keepRoom sets it as the last step of a test, cleanup looks at it,
    // and joinRoom clears it whether or not the room was taken.
    bool m_reuse = false;    // the next join may take the room as it is
    bool m_lastHost = false;
    RoomTest::RoomFixture m_room;

    // Joins as host of the own room or as attendee of the other one, with
    // the meeting's rights as given. A room the previous test left as it
    // found it (keepRoom) is taken again: joins are slow under sanitizers.
    [[nodiscard]] bool joinRoom(bool host, const ZelSim::MoreFeatureRights& rights = {})
    {
        // The role must still be the one a fresh join gives, 1 or 3. A test that made the attendee
        // an administrator (2) may call keepRoom all the same: the next joinRoom(false) sees 2
        // instead of 3 and joins again.
        const bool reuse = m_reuse && room() && m_lastHost == host && local()->GetRole() == (host ? 1 : 3);
        m_reuse = false;
        if (reuse) {
            // A reused room skips the join, so what the last test may have left in the simulation
            // is cleared here: scripted results, the answer to modal dialogs and the journal. The
            // rights are set anew because they differ from test to test.
            ZelSim::clearSwitches();
            ModalRunner::clearAnswerer();
            ZelSim::setMoreFeatureRights(rights);
            ZelSim::clearJournal();
            return true;
        }
        RoomTest::Join how = host ? RoomTest::Join::asHost() : RoomTest::Join();
        how.number = host ? kOwnRoom : kOtherRoom;
        // The rights are handed to the join's before hook, so they are in place when the room
        // comes up. The lambda holds its own copy of them.
        how.before = [rights] {
            ZelSim::setMoreFeatureRights(rights);
            return true;
        };
        // The role is checked as well, since the rows a test expects depend on it.
        if (!m_room.join(how) || local()->GetRole() != (host ? 1 : 3))
            return false;
        m_lastHost = host;
        return true;
    }
    // The test changed nothing in the meeting the next one could trip over.
    void keepRoom() { m_reuse = true; }

private slots:
    void initTestCase() { m_data = startControllerTests(&m_exits); }
    void cleanupTestCase()
    {
        // The order matters: the room closes, then the detached writers are waited for, and the
        // user data goes last, so that neither is still at work when it is released.
        closeRoom();
        waitForDetachedWriters();
        ProcessExit::setHook({});
        m_data.reset();
    }
    void init()
    {
        // Puts the shared state to "no check-in runs, nobody has checked in, no subtitles".
        // m_bStartCheckIn is true in that state: it says that a check-in can be started, not that
        // one has been.
        CGlobalSubtitleData::Reset();
        QGlobalData& hub = QGlobalData::Instance();
        hub.m_bStartCheckIn = true;
        hub.m_bSignedIn = false;
        hub.m_strAStartSignInUserID.clear();
        hub.m_strASignCode.clear();
    }
    void cleanup()
    {
        closeLumoBoxes();
        // Undoes the breakout group a test may have entered, as a room that is kept must be
        // outside any group for the next test.
        ZelSim::setLocalGroup("");
        if (room())
            menu()->hide();
        clearToasts();
        // keepRoom is not enough after a failure: a room in an unknown state is closed, so one
        // failing test does not drag the next ones along.
        if (m_reuse && !QTest::currentTestFailed())
            return;
        m_reuse = false;
        QVERIFY(m_room.close());
    }

    // The pointer leaving the toolbar closes the menu, unless it goes on
    // into the menu: also across the few pixels between the toolbar and the
    // menu above it, which a slow hand crosses on its way up from 更多.
    void pointerOnItsWayToTheMenuKeepsIt_data()
    {
        // Each path is a list of named places that the test turns into screen points. The rows
        // that keep the menu end inside it; the last one leaves the toolbar sideways, at nearly
        // the same height as the gap.
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<bool>("kept");
        QTest::newRow("up through the gap, by the toolbar") << QStringList{"gap by the toolbar", "menu"} << true;
        QTest::newRow("up through the gap, by the menu") << QStringList{"gap by the menu", "menu"} << true;
        QTest::newRow("straight into the menu") << QStringList{"menu"} << true;
        QTest::newRow("into the video beside the menu") << QStringList{"video"} << false;
    }
    void pointerOnItsWayToTheMenuKeepsIt()
    {
        QFETCH(QStringList, path);
        QFETCH(bool, kept);
        QVERIFY(joinRoom(true));
        QVERIFY(QTest::qWaitForWindowExposed(room(), TestWaits::kHangMs));
        ToolbarButton* more = toolbar()->button(QStringLiteral("toolButtonMore"));
        QVERIFY(more);
        // Moves the real pointer instead of sending mouse events, because underMouse and the
        // leaving of the toolbar depend on where the system sees the cursor.
        QCursor::setPos(more->mapToGlobal(more->rect().center()));
        QTRY_VERIFY(more->underMouse());
        QTest::mouseClick(more, Qt::LeftButton);
        QTRY_VERIFY(menu()->isVisible());
        const QRect shown = menu()->frameGeometry();
        const int toolbarTop = toolbar()->mapToGlobal(QPoint(0, 0)).y();
        const int x = more->mapToGlobal(more->rect().center()).x();
        // This check and the next secure the layout the paths rely on. If the menu were not over
        // the button, or touched the toolbar, the points would mean something else and the rows
        // would prove nothing.
        QVERIFY2(shown.left() < x && x < shown.right(), "the menu is not over the more button");
        QVERIFY2(shown.bottom() + 1 < toolbarTop, "no gap between the menu and the toolbar");
        for (const QString& to : path) {
            // With the 4 px that the anchor leaves, a toolbar top at y = 700 puts the menu's last
            // pixel row at 695. The gap is then 696 to 699: "gap by the menu" is 696 and "gap by
            // the toolbar" is 699.
            const QPoint target = to == QLatin1String("gap by the toolbar") ? QPoint(x, toolbarTop - 1)
                                  : to == QLatin1String("gap by the menu")  ? QPoint(x, shown.bottom() + 1)
                                  : to == QLatin1String("menu")             ? QPoint(x, shown.bottom() - 10)
                                                                            : QPoint(shown.left() - 20, toolbarTop - 2);
            QCursor::setPos(target);
            // Waits until the toolbar has noticed that the pointer left, since that is the moment
            // at which the menu could close.
            QTRY_VERIFY(!toolbar()->underMouse());
            QVERIFY2(menu()->isVisible() == kept, qPrintable(to));
            // The place is compared in both outcomes: whether the menu stays or closes, it must
            // not have moved.
            QCOMPARE(menu()->frameGeometry(), shown);
        }
        keepRoom();
    }

    void checkInRowText_data()
    {
        // startCheckIn decides first: while it is true no check-in runs and the row offers to
        // start one, whatever signedIn says. Only when it is false does signedIn choose between
        // viewing the check-in and taking part in it.
        QTest::addColumn<bool>("startCheckIn");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("text");
        QTest::newRow("none runs") << true << true << "发起签到";
        QTest::newRow("checked in") << false << true << "查看签到";
        QTest::newRow("not checked in") << false << false << "开始签到";
    }

    void checkInRowText()
    {
        QFETCH(bool, startCheckIn);
        QFETCH(bool, signedIn);
        QFETCH(QString, text);
        QVERIFY(joinRoom(true));
        // The flags are written directly, without a signal to the menu, so the text expected below
        // depends on the opening bringing the row up to date.
        QGlobalData::Instance().m_bStartCheckIn = startCheckIn;
        QGlobalData::Instance().m_bSignedIn = signedIn;
        openMenu();
        QCOMPARE(rowText("toolButtonCheckIn"), text);
        QCOMPARE(rowText("toolButton_openV2Subtitle"), QStringLiteral("开启字幕"));
        QVERIFY(row("toolButtonCheckIn")->iconPath().endsWith(QLatin1String("VideoSvg/menu_checkin.svg")));
        // The path alone would not show that the picture could be loaded, so the icon itself must
        // hold something.
        QVERIFY(!row("toolButtonCheckIn")->icon().isNull());
        keepRoom();
    }

    void rowsByRoleRightsAndState_data()
    {
        // The rows show how the conditions combine. Breakout groups need the host and a capacity
        // above 0. Subtitles need both translation and v2, whereas the AI summary needs v2 and the
        // host but not translation. An attendee sees the check-in only after starting it. Inside a
        // breakout group check-in, subtitles, summary and assistant go away, even for the starter.
        QTest::addColumn<bool>("host");
        QTest::addColumn<int>("role");   // 2: made administrator by the host
        QTest::addColumn<bool>("inGroup");
        QTest::addColumn<bool>("translation");
        QTest::addColumn<bool>("v2");
        QTest::addColumn<int>("capacity");
        QTest::addColumn<bool>("starter");
        QTest::addColumn<QStringList>("rows");
        // Short names for the rows keep the table readable. Their order in each list matters,
        // because it is compared with the menu's order from top to bottom.
        const QString grp = "toolButtonGroupDiscussion", set = "toolButtonMeetingSetting",
                      chk = "toolButtonCheckIn", sub = "toolButton_openV2Subtitle", ai = "toolButton_aiSummary",
                      aud = "toolButtonAudioSetting", vid = "toolButtonVideoSetting",
                      ass = "toolButtonControlAssistant";
        QTest::newRow("host, everything") << true << 1 << false << true << true << 50 << false
                                          << QStringList{grp, set, chk, sub, ai, aud, vid, ass};
        QTest::newRow("host in a breakout group") << true << 1 << true << true << true << 50 << false
                                                  << QStringList{grp, set, aud, vid};
        QTest::newRow("host, no groups, no translation") << true << 1 << false << false << true << 0 << false
                                                         << QStringList{set, chk, ai, aud, vid, ass};
        QTest::newRow("host, no second-generation subtitles") << true << 1 << false << true << false << 50 << false
                                                              << QStringList{grp, set, chk, aud, vid, ass};
        QTest::newRow("administrator") << false << 2 << false << true << true << 50 << false
                                       << QStringList{set, chk, sub, aud, vid};
        QTest::newRow("administrator who started the check-in") << false << 2 << false << true << true << 50 << true
                                                                 << QStringList{set, chk, sub, aud, vid};
        QTest::newRow("attendee") << false << 3 << false << true << true << 50 << false
                                  << QStringList{set, sub, aud, vid};
        QTest::newRow("attendee who started the check-in") << false << 3 << false << true << true << 50 << true
                                                           << QStringList{set, chk, sub, aud, vid};
        QTest::newRow("attendee without translation") << false << 3 << false << false << true << 50 << false
                                                      << QStringList{set, aud, vid};
        QTest::newRow("attendee in a breakout group") << false << 3 << true << true << true << 50 << true
                                                      << QStringList{set, aud, vid};
    }

    void rowsByRoleRightsAndState()
    {
        QFETCH(bool, host);
        QFETCH(int, role);
        QFETCH(bool, inGroup);
        QFETCH(bool, translation);
        QFETCH(bool, v2);
        QFETCH(int, capacity);
        QFETCH(bool, starter);
        QFETCH(QStringList, rows);
        ZelSim::MoreFeatureRights rights;
        rights.translation = translation;
        rights.v2Subtitle = v2;
        rights.discussCapacity = capacity;
        QVERIFY(joinRoom(host, rights));
        // Role 2 cannot be had by joining, so the attendee joins first and the host's message 2068
        // makes them administrator. The test goes on only when the role has arrived.
        if (role == 2) {
            QVERIFY(ZelSim::hostActsOnLocal(2068));
            QVERIFY(ZelSim::settle());
            QTRY_COMPARE(local()->GetRole(), 2);
        }
        if (inGroup)
            QVERIFY(ZelSim::setLocalGroup("g1"));
        if (starter)
            QGlobalData::Instance().m_strAStartSignInUserID = local()->GetUserID();
        QVERIFY(!room()->IsShowGroupDiscussBtn());
        openMenu();
        QCOMPARE(menu()->shownItems(), rows);
        // 35 px for each row shown and 24 px besides: the host's eight rows give 24 + 280 = 304,
        // an attendee's three rows 24 + 105 = 129. A hidden row must leave no gap.
        QCOMPARE(menu()->height(), 24 + 35 * rows.size());
        QVERIFY(toolbar()->button(QStringLiteral("toolButtonMore"))->isChecked());
        // Only the starter's id was set above and init had left the flag true, so it is the menu
        // that noticed the running check-in and turned the flag off.
        if (starter)
            QVERIFY(!QGlobalData::Instance().m_bStartCheckIn);
        keepRoom();
    }

    void reanchorsOnARoleChange()
    {
        QVERIFY(joinRoom(false));
        openMenu();
        const int before = menu()->height();
        // Put far from its place, so that arriving at the anchor can only come from the role
        // change.
        menu()->move(0, 0);
        QVERIFY(ZelSim::hostActsOnLocal(2068));   // administrator: the check-in row comes
        QVERIFY(ZelSim::settle());
        // One more row makes the menu 35 px taller, which also moves the anchor up, as the menu's
        // lower edge is what stays put.
        QTRY_COMPARE(menu()->height(), before + 35);
        QPoint target;
        QVERIFY(menu()->anchorTarget(target));
        // Compared with retries because the menu slides to the anchor and does not jump there.
        QTRY_COMPARE(menu()->pos(), target);
        const QPoint tb = room()->mapToGlobal(toolbar()->pos());
        // Centred on the more button and ending 4 px above the toolbar. For a toolbar at (300,
        // 700), a button position of 500 and a menu of 160 x 304 that gives x = 300 + 500 - 80 =
        // 720 and y = 700 - 304 - 4 = 392.
        QCOMPARE(target, QPoint(tb.x() + toolbar()->GetMoreMenuPos() - menu()->width() / 2,
                                tb.y() - menu()->height() - 4));
    }

    // The user opens the menu just as the host makes them an administrator:
    // it opens above the more button and stays there, wherever it was while
    // closed (never shown yet, or shown before the user moved the room).
    void opensAndStaysAboveTheButtonAsTheRoleChanges_data()
    {
        QTest::addColumn<bool>("roomMoved");
        QTest::newRow("a fresh room") << false;
        QTest::newRow("the room moved since the menu showed") << true;
    }
    void opensAndStaysAboveTheButtonAsTheRoleChanges()
    {
        QFETCH(bool, roomMoved);
        // The row for a fresh room needs a menu that has not been shown yet, so it gives up a kept
        // room. The other row may take one.
        m_reuse = roomMoved && m_reuse;
        QVERIFY(joinRoom(false));
        QVERIFY(QTest::qWaitForWindowExposed(room(), TestWaits::kHangMs));
        ToolbarButton* more = toolbar()->button(QStringLiteral("toolButtonMore"));
        QVERIFY(more);
        if (roomMoved) {
            QTest::mouseClick(more, Qt::LeftButton);
            QTRY_VERIFY(menu()->isVisible() && atRest());
            menu()->hide();
            // The menu is hidden while the room moves, so the place it last had is now off by (40,
            // 30). Opening it must work out the place anew.
            room()->move(room()->pos() + QPoint(40, 30));
        }
        ShownPlaces shown(menu());
        QPoint placed;
        // The click happens inside the role signal, with no turn of the event loop between the
        // change and the opening. That is the tightest form of the race between placing the menu
        // and sliding it.
        const QMetaObject::Connection opening =
            connect(&QGlobalData::Instance(), &QGlobalData::sigLocalRoleChange, this, [&] {
                QTest::mouseClick(more, Qt::LeftButton);
                placed = menu()->pos();
                shown.places.clear();   // from where the opening put it on
            });
        QVERIFY(ZelSim::hostActsOnLocal(2068));
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(local()->GetRole(), 2);
        // The lambda refers to local variables of this test, so it is disconnected before they go
        // out of scope.
        disconnect(opening);
        QVERIFY(menu()->isVisible());
        QTRY_VERIFY(atRest());
        QVERIFY(menu()->isVisible());
        const QRect at = menu()->frameGeometry();
        const int toolbarTop = toolbar()->mapToGlobal(QPoint(0, 0)).y();
        // One pixel of tolerance for the halves lost when an odd width is divided by two.
        QVERIFY2(qAbs(at.center().x() - more->mapToGlobal(more->rect().center()).x()) <= 1,
                 "the menu is not over the more button");
        QVERIFY2(at.bottom() < toolbarTop && toolbarTop - at.bottom() <= 8, "the menu is not just above the toolbar");
        // Any place other than the one of the opening would mean that a slide has pulled the open
        // menu along.
        for (const QPoint& p : shown.places)
            QCOMPARE(p, placed);
        QCOMPARE(menu()->pos(), placed);
    }

    // The menu of a fresh room opened for the first time shows above the
    // more button from its first frame, at no place of the system's first.
    void opensInItsPlaceTheFirstTime()
    {
        // Refuses a kept room: its menu may have been shown before, and then this would not be the
        // first time.
        m_reuse = false;
        QVERIFY(joinRoom(false));
        QVERIFY(QTest::qWaitForWindowExposed(room(), TestWaits::kHangMs));
        // Installed before the click, so that the very first Show event is caught.
        ShownPlaces shown(menu());
        QTest::mouseClick(toolbar()->button(QStringLiteral("toolButtonMore")), Qt::LeftButton);
        QTRY_VERIFY(menu()->isVisible() && atRest());
        QPoint target;
        QVERIFY(menu()->anchorTarget(target));
        // Without a recorded place the loop below would pass without comparing anything.
        QVERIFY(!shown.places.isEmpty());
        for (const QPoint& p : shown.places)
            QCOMPARE(p, target);
        keepRoom();
    }

    // A click on the room closes the menu while it slides to its place (the
    // role changed) and the user opens it again at once: it opens above the
    // more button and stays there, dragged by no slide of the closed menu.
    void reopenedDuringASlideStaysInPlace()
    {
        QVERIFY(joinRoom(false));
        openMenu();
        menu()->move(0, 0);   // far from its place: the role change slides it back
        ToolbarButton* more = toolbar()->button(QStringLiteral("toolButtonMore"));
        ShownPlaces shown(menu());
        QPoint placed;
        bool sliding = false;
        // After the menu's own reaction (connected first): the slide has begun.
        const QMetaObject::Connection reopening =
            connect(&QGlobalData::Instance(), &QGlobalData::sigLocalRoleChange, this, [&] {
                // Noted before the click on the room, and required further down: if no slide had
                // begun, the test would not cover the case it is about.
                sliding = !atRest();
                // Closing and reopening follow each other within one signal, so the slide that was
                // under way gets no time to finish by itself.
                emit QGlobalData::Instance().sigMainWndClicked();
                QTest::mouseClick(more, Qt::LeftButton);
                placed = menu()->pos();
                shown.places.clear();
            });
        QVERIFY(ZelSim::hostActsOnLocal(2068));
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(local()->GetRole(), 2);
        disconnect(reopening);
        QVERIFY(sliding);
        QVERIFY(menu()->isVisible());
        QTRY_VERIFY(atRest());
        QPoint target;
        QVERIFY(menu()->anchorTarget(target));
        // Correct from the moment of opening, not only once everything has come to rest.
        QCOMPARE(placed, target);
        for (const QPoint& p : shown.places)
            QCOMPARE(p, target);
        QCOMPARE(menu()->pos(), target);
    }

    void plainRowsReachTheRoom_data()
    {
        // The second column is a short key for the window the row should open; the test turns it
        // into the widget.
        QTest::addColumn<QString>("rowName");
        QTest::addColumn<QString>("window");
        QTest::newRow("meeting settings") << "toolButtonMeetingSetting" << "basic";
        QTest::newRow("audio settings") << "toolButtonAudioSetting" << "audio";
        QTest::newRow("video settings") << "toolButtonVideoSetting" << "video";
        QTest::newRow("breakout groups") << "toolButtonGroupDiscussion" << "groups";
    }

    void plainRowsReachTheRoom()
    {
        QFETCH(QString, rowName);
        QFETCH(QString, window);
        QVERIFY(joinRoom(true));
        // The temporary from toLatin1 lives until the end of this statement, so the pointer is
        // valid for the whole call.
        clickRow(rowName.toLatin1().constData());
        // The casts bring the different window classes to one type for the conditional operator. A
        // key other than the three named ones falls through to the breakout groups.
        QWidget* shown = window == "basic"    ? static_cast<QWidget*>(room()->GetBasicSettingDlgPtr())
                         : window == "audio"  ? static_cast<QWidget*>(room()->GetAudioSettingDlgPtr())
                         : window == "video"  ? static_cast<QWidget*>(VideoSettingPopWindow::s_pInst)
                                              : static_cast<QWidget*>(room()->GetGroupDiscussionPtr());
        QTRY_VERIFY(shown->isVisible());
        QVERIFY(!menu()->isVisible());
        QVERIFY(!toolbar()->button(QStringLiteral("toolButtonMore"))->isChecked());
        // Hidden again because the room is kept: a window left open would already be visible when
        // the next test waits for it.
        shown->hide();
        keepRoom();
    }

    // While the own share covers the whole desktop the settings windows come
    // up frameless and on top of it, in the middle of the room.
    void settingsOpenOnTopOfAWholeDesktopShare_data()
    {
        QTest::addColumn<QString>("rowName");
        QTest::addColumn<bool>("desktopShare");
        QTest::newRow("audio, desktop share") << "toolButtonAudioSetting" << true;
        QTest::newRow("video, desktop share") << "toolButtonVideoSetting" << true;
        QTest::newRow("audio, no share") << "toolButtonAudioSetting" << false;
    }
    // Opens the settings window once, with or without a desktop share, and compares its flags and
    // its place. The flags it had before are restored at the end, since the window belongs to a
    // room that later tests use again.
    void settingsOpenOnTopOfAWholeDesktopShare()
    {
        QFETCH(QString, rowName);
        QFETCH(bool, desktopShare);
        QVERIFY(joinRoom(true));
        const bool audio = rowName == QLatin1String("toolButtonAudioSetting");
        QWidget* shown = audio ? static_cast<QWidget*>(room()->GetAudioSettingDlgPtr())
                               : static_cast<QWidget*>(VideoSettingPopWindow::s_pInst);
        const Qt::WindowFlags before = shown->windowFlags();
        // Starts in the corner, so that the middle of the room can only be reached by the opening
        // itself.
        shown->move(0, 0);
        ShareManager::GetInstance()->SetShareStatus(desktopShare ? 1 : 0);
        clickRow(rowName.toLatin1().constData());
        // The click is handled before clickRow returns, so the share status is needed no longer.
        // Taking it back before the checks keeps a failing one from leaving it set for later
        // tests.
        ShareManager::GetInstance()->SetShareStatus(0);
        QTRY_VERIFY(shown->isVisible());
        if (desktopShare) {
            QVERIFY(shown->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            QVERIFY(shown->windowFlags().testFlag(Qt::FramelessWindowHint));
        } else {
            QCOMPARE(shown->windowFlags(), before);
        }
        const QRect around = room()->geometry();
        // For a room at (100, 50) of 1000 x 700 and a window of 400 x 300 this gives x = 100 + 600
        // / 2 = 400 and y = 50 + 400 / 2 = 250.
        QCOMPARE(shown->pos(), QPoint(around.x() + (around.width() - shown->width()) / 2,
                                      around.y() + (around.height() - shown->height()) / 2));
        shown->hide();
        // setWindowFlags also hides the widget in Qt, so the window goes back to the kept room
        // hidden and with its own frame.
        shown->setWindowFlags(before);
        keepRoom();
    }

    void shareToolbarMenuReachesTheSameActions()
    {
        QVERIFY(joinRoom(true));
        DlgShareToolMoreMenu* share = DlgShareToolMoreMenu::GetInstance();
        QSignalSpy help(&QGlobalData::Instance(), &QGlobalData::sigToolbarClickHelp);
        // Whatever modal dialog a signal below may open is answered with 0 at once; without an
        // answer it would hold the test in its own event loop.
        ModalRunner::setAnswerer([](QDialog*) { return 0; });
        openMenu();
        // The signals are emitted in place of clicks in the share toolbar's menu, so only the way
        // from there to the shared actions is tested.
        emit share->sigShareToolMoreMenuClickHelp();
        QCOMPARE(help.size(), 1);
        QCOMPARE(help.at(0).at(0).toBool(), true);
        QVERIFY(!menu()->isVisible());
        emit share->sigShareToolMoreMenuClickAudioSet();
        QTRY_VERIFY(room()->GetAudioSettingDlgPtr()->isVisible());
        room()->GetAudioSettingDlgPtr()->hide();
        keepRoom();
    }

    void clicksElsewhereHideIt()
    {
        QVERIFY(joinRoom(true));
        // Runs the same check for three signals through pointers to members. The menu is opened
        // anew for each, as the one before has closed it.
        for (auto sig : {&QGlobalData::sigToolbarClicked, &QGlobalData::sigMainWndClicked,
                         &QGlobalData::sigExtendWndClicked}) {
            openMenu();
            emit(QGlobalData::Instance().*sig)();
            QVERIFY(!menu()->isVisible());
            QVERIFY(!toolbar()->button(QStringLiteral("toolButtonMore"))->isChecked());
        }
        keepRoom();
    }

    // Follows one check-in from start to end in a single room, because each step depends on the
    // state the one before left. The room is not kept, as a check-in has been held in it.
    void hostStartsViewsAndEndsACheckIn()
    {
        QVERIFY(joinRoom(true));
        QSignalSpy asked(menu(), &ToolBarMoreWidget::sigMoreCheckIn);
        clickRow("toolButtonCheckIn");
        QCOMPARE(asked.size(), 1);
        // The argument is true for a request to start a check-in and false for one to view it.
        QCOMPARE(asked.at(0).at(0).toBool(), true);
        QVERIFY(MeetingRoomCheckInDialog::s_pInst && MeetingRoomCheckInDialog::s_pInst->isVisible());
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelSignalHelper::LaunchCheckIn")).args,
                 (QVariantList{true, QGlobalFunc::GetJoinMeetingName()}));
        // The dialog opens on the click, but the shared flags change only when the service's
        // answer has been handled.
        QVERIFY(ZelSim::settle());
        QGlobalData& hub = QGlobalData::Instance();
        QVERIFY(!hub.m_bStartCheckIn);
        QVERIFY(hub.IsLocalStartSignIn());
        QVERIFY(hub.m_bSignedIn);   // the launcher is checked in at once
        MeetingRoomCheckInDialog::s_pInst->hide();
        openMenu();
        QCOMPARE(rowText("toolButtonCheckIn"), QStringLiteral("查看签到"));

        clickRow("toolButtonCheckIn");
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked.at(1).at(0).toBool(), false);
        // Still 1: the second click only shows the running check-in again and must not start
        // another.
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::LaunchCheckIn")), 1);

        // Makes the next end of the check-in come back with error 3, to see that the flags follow
        // the service's answer and not the request.
        ZelSim::setResult(QStringLiteral("CZelSignalHelper::FinishCheckIn"), 3);
        CZelSignalHelper::GetInstance()->FinishCheckIn();
        QVERIFY(ZelSim::settle());
        QVERIFY(!hub.m_bStartCheckIn);   // a refused end changes nothing
        // Takes the scripted error away, so that the second attempt goes through.
        ZelSim::clearSwitches();
        // The dialog tells that the check-in ended in a modal box.
        ModalRunner::setAnswerer([](QDialog*) { return 1; });
        CZelSignalHelper::GetInstance()->FinishCheckIn();
        QVERIFY(ZelSim::settle());
        QVERIFY(hub.m_bStartCheckIn);
        // Read while the menu is closed: the text already follows the end of the check-in, without
        // waiting for the next opening.
        QCOMPARE(rowText("toolButtonCheckIn"), QStringLiteral("发起签到"));
        openMenu();   // the next check-in can be started
        QCOMPARE(rowText("toolButtonCheckIn"), QStringLiteral("发起签到"));
    }

    void administratorChecksInThroughTheReminder()
    {
        QVERIFY(joinRoom(false));
        // An attendee who did not start the check-in gets no row for it, so the local user is made
        // administrator first.
        QVERIFY(ZelSim::hostActsOnLocal(2068));
        QVERIFY(ZelSim::startCheckInBy("u10009"));
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(local()->GetRole(), 2);
        // If that reminder stayed, the box found below might not be the one the menu's row opens.
        closeLumoBoxes();   // the controller's own reminder
        openMenu();
        QCOMPARE(rowText("toolButtonCheckIn"), QStringLiteral("开始签到"));
        row("toolButtonCheckIn")->click();
        QVERIFY(!menu()->isVisible());
        QVERIFY(lumoBox(QStringLiteral("会议主持人发起签到流程，请点击下方按钮完成签到")));
        QVERIFY(answer(QStringLiteral("会议主持人发起签到流程"), true));
        // The code has to be the one of the check-in that u10009 started. It is read from the
        // simulated service, which is the side that made it.
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelSignalHelper::UpdateCheckIn")).args,
                 (QVariantList{QString::fromStdString(ZelSim::checkIn().code), QGlobalFunc::GetJoinMeetingName()}));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(QGlobalData::Instance().m_bSignedIn);
        openMenu();
        QCOMPARE(rowText("toolButtonCheckIn"), QStringLiteral("查看签到"));

        // Ended by the host and not by the local user: the flag and the row's text must follow the
        // service's message alone.
        QVERIFY(ZelSim::finishCheckInBy("u10009"));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(QGlobalData::Instance().m_bStartCheckIn);
        QCOMPARE(rowText("toolButtonCheckIn"), QStringLiteral("发起签到"));
    }

    void cancellingTheReminderSendsNothing()
    {
        QVERIFY(joinRoom(true));
        // The flags alone pretend that someone else's check-in runs; the service knows of none.
        // That suffices here because nothing is to be sent, and init resets them, so the room can
        // be kept.
        QGlobalData::Instance().m_bStartCheckIn = false;
        QGlobalData::Instance().m_strAStartSignInUserID = "u10009";
        clickRow("toolButtonCheckIn");
        QVERIFY(answer(QStringLiteral("会议主持人发起签到流程"), false));
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::UpdateCheckIn")), 0);
        keepRoom();
    }

    // Turning subtitles on asks first. After Cancel both the local flag and the service must be
    // untouched.
    void cancellingTheSubtitlePromptSendsNothing()
    {
        QVERIFY(joinRoom(true));
        clickRow("toolButton_openV2Subtitle");
        QVERIFY(answer(QStringLiteral("确定开启字幕？"), false));
        QVERIFY(!CGlobalSubtitleData::bOpenV2Subtitle);
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::UpdateSetTranslateStatus")), 0);
        keepRoom();
    }

    void aReplacedSubtitlePromptLeavesThemOff()
    {
        QVERIFY(joinRoom(true));
        clickRow("toolButton_openV2Subtitle");
        QVERIFY(lumoBox(QStringLiteral("确定开启字幕？")));
        // A new non-blocking tip takes the place of the open prompt, which then ends without an
        // answer. This must count as a no: neither a request to the service nor a changed row.
        DlgLumoMsgBox::ShowDlgNonblockTip(QStringLiteral("提示"), QStringLiteral("另一个问题"), {}, true,
                                          QStringLiteral("知道了"), QString());
        QVERIFY(!lumoBox(QStringLiteral("确定开启字幕？")));
        QVERIFY(!CGlobalSubtitleData::bOpenV2Subtitle);
        openMenu();
        QCOMPARE(rowText("toolButton_openV2Subtitle"), QStringLiteral("开启字幕"));
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::UpdateSetTranslateStatus")), 0);
        keepRoom();
    }

    void subtitleWindowsReachTheSameFlow()
    {
        QVERIFY(joinRoom(true));
        QSignalSpy settings(menu(), &ToolBarMoreWidget::sigMoreBasicMeetingSetting);
        // Item 1 of the subtitle window leads to the meeting settings through the same signal as
        // the menu's own row.
        emit QGlobalData::Instance().sigClickSubtitleItemBtn(1);
        QCOMPARE(settings.size(), 1);
        emit QGlobalData::Instance().sigClickTabMenuItem(0, 1);   // another menu id: nothing
        QVERIFY(!lumoBox(QStringLiteral("确定开启字幕？")));
        // Only the second argument differs from the call above: 2 is the id that leads to the
        // subtitle prompt.
        emit QGlobalData::Instance().sigClickTabMenuItem(0, 2);
        QVERIFY(lumoBox(QStringLiteral("确定开启字幕？")));
        // Already set while the prompt is still open; it is cleared again once the service has
        // answered.
        QVERIFY(menu()->userClickedV2Subtitle());
        keepRoom();
    }

    void subtitlesOnWithTheServiceAnswer_data()
    {
        // Only code 0 turns the subtitles on. The row for 100149 expects no toast at all, while 7
        // stands for an error without a text of its own and gets the general one.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("on");
        QTest::newRow("room starting") << 100147 << "转写转译房间正在初始化" << false;
        QTest::newRow("refused silently") << 100149 << "" << false;
        QTest::newRow("failed") << 7 << "字幕开启失败，请重试" << false;
        QTest::newRow("done") << 0 << "当前字幕仅自己可见" << true;
    }

    void subtitlesOnWithTheServiceAnswer()
    {
        QFETCH(int, code);
        QFETCH(QString, toast);
        QFETCH(bool, on);
        QVERIFY(joinRoom(true));
        // Scripted before the click, as the request goes out as soon as the prompt is confirmed.
        ZelSim::setResult(QStringLiteral("CZelSignalHelper::UpdateSetTranslateStatus"), code);
        QSignalSpy told(&QGlobalData::Instance(), &QGlobalData::sigOpenV2Subtitle);
        LogCapture log;
        clickRow("toolButton_openV2Subtitle");
        QVERIFY(menu()->userClickedV2Subtitle());
        QVERIFY(answer(QStringLiteral("确定开启字幕？"), true));
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelSignalHelper::UpdateSetTranslateStatus")).args,
                 QVariantList{true});
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(told.size(), 1);
        QCOMPARE(told.at(0).at(0).toBool(), on);
        // The second argument tells whether the request succeeded, the first whether subtitles are
        // on now.
        QCOMPARE(told.at(0).at(1).toBool(), code == 0);
        QCOMPARE(CGlobalSubtitleData::bOpenV2Subtitle, on);
        // The service's own state is compared as well, so the local flag cannot run ahead of it.
        QCOMPARE(ZelSim::subtitlesOn(), on);
        QVERIFY(!menu()->userClickedV2Subtitle());
        if (!toast.isEmpty())
            QTRY_COMPARE(toastCount(toast), 1);
        // Goes through all three texts and skips the row's own, so a wrong or additional toast is
        // found. For the silent row the expected text matches none of them, and all three must be
        // absent.
        for (const char* other : {"当前字幕仅自己可见", "转写转译房间正在初始化", "字幕开启失败，请重试"})
            if (toast != QString::fromUtf8(other))
                QCOMPARE(toastCount(QString::fromUtf8(other)), 0);
        openMenu();
        QCOMPARE(rowText("toolButton_openV2Subtitle"), on ? QStringLiteral("关闭字幕") : QStringLiteral("开启字幕"));
        // The operator's log tells a failure only for one.
        QCOMPARE(log.contains(QStringLiteral("sigFailToOpenSubtitle")), code != 0);
        // With subtitles on, the room has changed on the service's side too. init only resets the
        // local flag, so such a room is closed.
        if (!on)
            keepRoom();
    }

    void subtitlesOffTellsTheUser()
    {
        QVERIFY(joinRoom(true));
        clickRow("toolButton_openV2Subtitle");
        QVERIFY(answer(QStringLiteral("确定开启字幕？"), true));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(CGlobalSubtitleData::bOpenV2Subtitle);
        // Removes the toast about turning them on, so that it cannot be mistaken for the one
        // awaited below.
        clearToasts();
        ToastProbe::ShownToasts shown;
        clickRow("toolButton_openV2Subtitle");   // off at once, no prompt
        QVERIFY(!lumoBox(QStringLiteral("确定开启字幕？")));
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelSignalHelper::UpdateSetTranslateStatus")).args,
                 QVariantList{false});
        QVERIFY(ZelSim::settle());
        // Counts the toasts that were shown since the probe was created, so one that has already
        // gone again still counts.
        QTRY_VERIFY(shown.count(QStringLiteral("字幕已关闭")) > 0);
        QVERIFY(!ZelSim::subtitlesOn());
    }

    // Without live subtitles the summary is refused before the question: the
    // user confirms nothing the service would turn down. With them the
    // service's answer decides.
    void aiSummaryWithTheServiceAnswer_data()
    {
        // The first two rows end with the same notice but get there differently: in one the menu
        // refuses by itself, in the other the service answers 100149. The scripted value of the
        // first row is not used, as no request goes out.
        QTest::addColumn<bool>("subtitles");
        QTest::addColumn<int>("scripted");
        QTest::addColumn<QString>("notice");
        QTest::newRow("subtitles off") << false << 0 << "请先开启字幕，再使用AI总结";
        QTest::newRow("service finds subtitles off") << true << 100149 << "请先开启字幕，再使用AI总结";
        QTest::newRow("failed") << true << 9 << "获取总结失败，请重新操作";
        QTest::newRow("runs") << true << 0 << "";
    }

    void aiSummaryWithTheServiceAnswer()
    {
        QFETCH(bool, subtitles);
        QFETCH(int, scripted);
        QFETCH(QString, notice);
        QVERIFY(joinRoom(true));
        if (subtitles) {
            // Both sides are brought to "subtitles on": the flag for the menu's own check, the
            // request for the service. This comes before the log is captured and the summary's
            // result is scripted, so it does not affect either.
            CGlobalSubtitleData::bOpenV2Subtitle = true;
            CZelSignalHelper::GetInstance()->UpdateSetTranslateStatus();
            QVERIFY(ZelSim::settle());
            clearToasts();
        }
        ZelSim::setResult(QStringLiteral("CZelSignalHelper::UpdateGetAISummary"), scripted);
        QSignalSpy clicked(&QGlobalData::Instance(), &QGlobalData::sigClickAISummary);
        LogCapture log;
        clickRow("toolButton_aiSummary");
        QVERIFY(!menu()->isVisible());
        if (subtitles) {
            QVERIFY(answer(QStringLiteral("确定使用AI将会议内容进行总结？"), true));
            QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::UpdateGetAISummary")), 1);
            QVERIFY(ZelSim::settle());
        } else {
            // The refusal comes before the question, so neither the prompt nor a request may
            // appear.
            QVERIFY(!lumoBox(QStringLiteral("确定使用AI将会议内容进行总结？")));
            QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::UpdateGetAISummary")), 0);
        }
        if (notice.isEmpty()) {
            // Success is told by a signal, which carries true for on, and the row then offers to
            // turn the summary off.
            QTRY_COMPARE(clicked.size(), 1);
            QCOMPARE(clicked.at(0).at(0).toBool(), true);
            QVERIFY(CGlobalSubtitleData::bOpenAISummary);
            QCOMPARE(rowText("toolButton_aiSummary"), QStringLiteral("关闭AI总结"));
        } else {
            QTRY_VERIFY(lumoBox(notice));
            QVERIFY(clicked.isEmpty());
            QVERIFY(!CGlobalSubtitleData::bOpenAISummary);
            QCOMPARE(rowText("toolButton_aiSummary"), QStringLiteral("AI总结"));
        }
        // The marker belongs to failures of the service. It is expected for 100149 and 9, but not
        // when the menu refused without asking, nor for a summary that runs.
        QCOMPARE(log.contains(QStringLiteral("sigFailToOpenSubtitle")), subtitles && !notice.isEmpty());
        if (!subtitles)
            keepRoom();
    }

    void cancellingTheSummaryPromptLeavesItOff()
    {
        QVERIFY(joinRoom(true));
        // Set locally only. Without it the menu would refuse the summary at once and there would
        // be no prompt to cancel.
        CGlobalSubtitleData::bOpenV2Subtitle = true;
        clickRow("toolButton_aiSummary");
        QVERIFY(answer(QStringLiteral("确定使用AI将会议内容进行总结？"), false));
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::UpdateGetAISummary")), 0);
        QVERIFY(!CGlobalSubtitleData::bOpenAISummary);
        QCOMPARE(rowText("toolButton_aiSummary"), QStringLiteral("AI总结"));
        // Taken back because the room is kept and the service was not told about it.
        CGlobalSubtitleData::bOpenV2Subtitle = false;
        keepRoom();
    }

    // The menu alone asks the room: a press emits the request, the library
    // hears nothing of it.
    void pressesAskWithoutCallingTheLibrary_data()
    {
        // prompt is empty for the rows that ask straight away. Turning subtitles off is among
        // them, while turning them on needs the user's consent. asked is the single request the
        // test expects, written as text.
        QTest::addColumn<QByteArray>("rowName");
        QTest::addColumn<bool>("subtitlesOn");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("asked");
        QTest::newRow("check-in") << QByteArray("toolButtonCheckIn") << false << QString() << "checkIn";
        QTest::newRow("subtitles on") << QByteArray("toolButton_openV2Subtitle") << false << "确定开启字幕？"
                                      << "subtitles:true";
        QTest::newRow("subtitles off") << QByteArray("toolButton_openV2Subtitle") << true << QString()
                                       << "subtitles:false";
        QTest::newRow("AI summary") << QByteArray("toolButton_aiSummary") << true << "确定使用AI将会议内容进行总结？"
                                    << "summary";
        QTest::newRow("control assistant") << QByteArray("toolButtonControlAssistant") << false << QString()
                                           << "assistant";
    }
    void pressesAskWithoutCallingTheLibrary()
    {
        QFETCH(QByteArray, rowName);
        QFETCH(bool, subtitlesOn);
        QFETCH(QString, prompt);
        QFETCH(QString, asked);
        QVERIFY(joinRoom(true));
        CGlobalSubtitleData::bOpenV2Subtitle = subtitlesOn;
        // A second menu that belongs to no room. Its signals go only to the recorders below, so
        // nothing turns its requests into library calls.
        ToolBarMoreWidget alone(1);
        // Supplies the rights a room would otherwise give. Without them the rows under test might
        // be hidden.
        alone.setRightsSource([] {
            MoreMenuRights all;
            all.translation = all.summary = all.creatorAccount = true;
            return all;
        });
        QStringList requests;
        connect(&alone, &ToolBarMoreWidget::sigMoreCheckIn, this,
                [&](bool bStart) { requests << (bStart ? QStringLiteral("checkIn") : QStringLiteral("view")); });
        connect(&alone, &ToolBarMoreWidget::sigMoreSubtitles, this,
                [&](bool bOpen) { requests << QStringLiteral("subtitles:") + (bOpen ? "true" : "false"); });
        connect(&alone, &ToolBarMoreWidget::sigMoreAISummary, this, [&] { requests << QStringLiteral("summary"); });
        connect(&alone, &ToolBarMoreWidget::sigMoreControlAssistant, this,
                [&] { requests << QStringLiteral("assistant"); });
        // Cleared after the menu has been built and connected, so the empty journal at the end is
        // about the press and the answer.
        ZelSim::clearJournal();
        alone.show();
        QVERIFY(!alone.item(rowName.constData())->isHidden());
        QTest::mouseClick(alone.item(rowName.constData()), Qt::LeftButton);
        QVERIFY(!alone.isVisible());
        if (!prompt.isEmpty()) {
            QVERIFY(requests.isEmpty());   // not before the user agrees
            QVERIFY(answer(prompt, true));
        }
        // Comparing the whole list also rules out a second request, or one of another kind.
        QCOMPARE(requests, QStringList{asked});
        // The room's own menu exists at the same time, so this also shows that the press did not
        // reach it.
        QVERIFY(ZelSim::journal().isEmpty());
        closeLumoBoxes();
        CGlobalSubtitleData::bOpenV2Subtitle = false;
        keepRoom();
    }

    // Subtitles gone off: the menu asks for the transcript groups to be left,
    // and the room leaves them.
    void subtitlesOffAsksToLeaveTheGroups()
    {
        QVERIFY(joinRoom(true));
        ToolBarMoreWidget alone(1);
        QSignalSpy closed(&alone, &ToolBarMoreWidget::sigSubtitlesClosed);
        CGlobalSubtitleData::bOpenV2Subtitle = false;
        CZelAssistantHelper* assistant = CZelAssistantHelper::GetInstance();
        // Two made-up group ids, so that there is something to leave; the test joins no real
        // groups.
        assistant->m_strZhGroupId = "zh-1";
        assistant->m_strEnGroupId = "en-1";
        ZelSim::clearJournal();
        // Emitted as if the service had reported the new state. Both the menu made here and the
        // room's own hear it.
        emit SDKSignal::Get()->sigUpdateSelfTranslateStatus(0);
        QCOMPARE(closed.size(), 1);
        // The room's own menu heard it too: the room leaves both groups, once.
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelAssistantHelper::Leave")), 2);
        // The helper is a singleton that outlives the test, so the ids must not stay for the next
        // one.
        assistant->m_strZhGroupId.clear();
        assistant->m_strEnGroupId.clear();
        keepRoom();
    }

    void assistantAddressEncodesEveryValue_data()
    {
        // The customer number goes into the address twice, as customerId and as
        // control_customer_id, so both copies must be encoded. An empty value keeps its key, and
        // the number of parameters stays the same.
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("meeting");
        QTest::addColumn<QString>("query");
        QTest::newRow("plain") << "abc" << "90001" << "123" << "accessToken=abc&customerId=90001&subscribeId=s1"
                                                                 "&control_customer_id=90001&meetingId=123";
        // In a query a plain + is often read as a space, which would corrupt a base64 token. Hence
        // + becomes %2B, / becomes %2F and = becomes %3D.
        QTest::newRow("base64 token") << "a+b/c=" << "9" << "1"
                                      << "accessToken=a%2Bb%2Fc%3D&customerId=9&subscribeId=s1"
                                         "&control_customer_id=9&meetingId=1";
        QTest::newRow("empty customer") << "t" << "" << "1"
                                        << "accessToken=t&customerId=&subscribeId=s1&control_customer_id=&meetingId=1";
        QTest::newRow("query characters") << "x&y=z" << "1#2" << "3 4?"
                                          << "accessToken=x%26y%3Dz&customerId=1%232&subscribeId=s1"
                                             "&control_customer_id=1%232&meetingId=3%204%3F";
    }

    void assistantAddressEncodesEveryValue()
    {
        QFETCH(QString, token);
        QFETCH(QString, customer);
        QFETCH(QString, meeting);
        QFETCH(QString, query);
        const QString url = ToolBarMoreWidget::BuildControlAssistantUrl(QStringLiteral("http://127.0.0.1/assistant"),
                                                                        token, customer, QStringLiteral("s1"), meeting);
        QCOMPARE(url, QStringLiteral("http://127.0.0.1/assistant?") + query);
        // The way back: the address is split in its encoded form and only then decoded value by
        // value, as a receiver would do it. Each value must come out as it went in.
        const QUrlQuery parsed(QUrl(url).query(QUrl::FullyEncoded));
        QCOMPARE(parsed.queryItemValue(QStringLiteral("accessToken"), QUrl::FullyDecoded), token);
        QCOMPARE(parsed.queryItemValue(QStringLiteral("control_customer_id"), QUrl::FullyDecoded), customer);
        QCOMPARE(parsed.queryItemValue(QStringLiteral("meetingId"), QUrl::FullyDecoded), meeting);
        // A raw & inside a value would split it and add a parameter: the token x&y=z would give
        // six instead of five.
        QCOMPARE(parsed.queryItems().size(), 5);
    }

    void assistantPageOpensWithoutLoggingTheToken()
    {
        QVERIFY(joinRoom(true));
        const QString token = QString::fromStdString(CZelAccountHelper::GetInstance()->GetAppToken());
        // The token must hold a character that encoding changes. Otherwise its plain and encoded
        // forms would be equal, and the two searches in the log below would be one and the same.
        QVERIFY(token.contains(QLatin1Char('+')) || token.contains(QLatin1Char('/')));
        LogCapture log;
        clickRow("toolButtonControlAssistant");
        QVERIFY(!menu()->isVisible());
        // The journal shows <set> where the token stands, so this comparison covers the order of
        // the parameters and the other values. How the token itself is encoded is tested in
        // assistantAddressEncodesEveryValue.
        QCOMPARE(ZelSim::lastCall(QStringLiteral("PlatformOperateMac::OpenURL")).args,
                 QVariantList{QStringLiteral("http://127.0.0.1/assistant?accessToken=<set>&customerId=90002"
                                             "&subscribeId=sub-u10002&control_customer_id=90002&meetingId=400000001")});
        bool logged = false;
        for (const QString& line : log.lines()) {
            if (line.contains(QLatin1String("qstrAssUrl"))) {
                logged = true;
                // Searches for the token in both forms, since the address carries it
                // percent-encoded.
                QVERIFY2(!line.contains(token) && !line.contains(QUrl::toPercentEncoding(token)), qPrintable(line));
                // The rest of the address must still be there, so leaving the line out or emptying
                // it is no way to pass.
                QVERIFY(line.contains(QLatin1String("meetingId=400000001")));
            }
        }
        // At least one line with the address must have been seen; with none the loop would have
        // checked nothing.
        QVERIFY(logged);
        QCOMPARE(toastCount(QStringLiteral("无法打开会控助手页面，请稍后重试")), 0);

        ZelSim::setResult(QStringLiteral("PlatformOperateMac::OpenURL"), 1);   // no browser
        clickRow("toolButtonControlAssistant");
        // The toast was absent after the first click, so this single one belongs to the failed
        // opening.
        QTRY_COMPARE(toastCount(QStringLiteral("无法打开会控助手页面，请稍后重试")), 1);
        keepRoom();
    }

    void aiSummaryOffByClickCloseAndRoleLoss()
    {
        QVERIFY(joinRoom(false));
        // 2069 hands over the host role. The summary row is only offered to the host, and joining
        // the other room as an attendee makes it possible to lose that role again below.
        QVERIFY(ZelSim::hostActsOnLocal(2069));   // the local user becomes host
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(local()->GetRole(), 1);
        QSignalSpy clicked(&QGlobalData::Instance(), &QGlobalData::sigClickAISummary);
        // Emits the service's success answer directly, which turns the summary on without the
        // prompt and without subtitles. This test is only about the ways it goes off.
        auto turnOn = [] {
            emit SDKSignal::Get()->sigGetAISummaryError(0);
            QVERIFY(CGlobalSubtitleData::bOpenAISummary);
        };
        turnOn();
        clickRow("toolButton_aiSummary");   // on: off at once, no prompt
        QVERIFY(!lumoBox(QStringLiteral("确定使用AI")));
        QVERIFY(!CGlobalSubtitleData::bOpenAISummary);
        QCOMPARE(clicked.last().at(0).toBool(), false);

        turnOn();
        // Any value other than 0 would do; it shows that closing the summary resets the round.
        CGlobalSubtitleData::nAISummaryRoundId = 12;
        emit QGlobalData::Instance().sigCloseAISummary();
        QVERIFY(!CGlobalSubtitleData::bOpenAISummary);
        QVERIFY(CGlobalSubtitleData::bAISummaryFlowEnd);
        QCOMPARE(CGlobalSubtitleData::nAISummaryRoundId, 0);
        QCOMPARE(rowText("toolButton_aiSummary"), QStringLiteral("AI总结"));

        turnOn();
        // Remembered so that exactly one more signal can be required: losing the role tells the
        // room once that the summary is off.
        const int before = clicked.size();
        post(2069, "u10001", "u20001");   // the host role goes to 李四
        // The former host falls back to attendee, which takes the row away as well as the running
        // summary.
        QTRY_COMPARE(local()->GetRole(), 3);
        QTRY_VERIFY(!CGlobalSubtitleData::bOpenAISummary);
        QCOMPARE(clicked.size(), before + 1);
        QCOMPARE(clicked.last().at(0).toBool(), false);
        openMenu();
        QVERIFY(!menu()->shownItems().contains(QStringLiteral("toolButton_aiSummary")));
    }
};

// As the class is declared in a .cpp, the moc output has to be included below this line, after the
// full declaration.
ZEL_TEST_MAIN(TstToolbarMore)
#include "tst_toolbarmore.moc"
