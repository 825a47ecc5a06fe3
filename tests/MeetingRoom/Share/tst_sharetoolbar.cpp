// The share tip bar, the share toolbar, its more menu and its two pop-ups
// while the local user shares: what they show and where, and that what the
// user presses reaches the room and the library.
#include "RoomFixture.h"
#include "SharePickerDriver.h"
#include "TestWaits.h"
#include "ToastProbe.h"
#include "WindowChecks.h"
#include "GlobalSubtitleData.h"
#include "ZelSimChat.h"

#include "Dialog/DlgLumoMsgBox.h"
#include "Dialog/QDlgMessageBox.h"
#include "HubFont.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Settings/PopMenuCameraList.h"
#include "MeetingRoom/Settings/PopMenuMicList.h"
#include "MeetingRoom/Settings/PopMenuSpeakList.h"
#include "MeetingRoom/Share/DlgSelectShareSource.h"
#include "MeetingRoom/Share/DlgShareTipBar.h"
#include "MeetingRoom/Share/DlgShareToolAnnotateMenu.h"
#include "MeetingRoom/Share/DlgShareToolBar.h"
#include "MeetingRoom/Share/DlgShareToolMoreMenu.h"
#include "MeetingRoom/Toolbar/ToolbarButton.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include "MeetingRoom/Video/DlgLayoutSelection.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoard.h"
#include "MainUI/MainUIMeetingShareDlg.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QScreen>
#include <QCursor>
#include <QMetaMethod>
#include <QMap>
#include <QScopedValueRollback>
#include <QSet>
#include <QSignalSpy>
#include <QTimer>

#include <memory>
#include <vector>

using namespace ControllerTest;

// Drives the share windows in a simulated room with synthetic mouse events. A typical test joins a
// room, shares a screen or window through the picker, clicks the tip bar to bring the toolbar,
// then presses painted buttons by their rectangles. Results are read from the windows, from
// QGlobalData and from the journal of library calls. The bars, the menu and many flags belong to
// the whole process, so cleanup() resets them between tests and some tests restore further flags
// themselves. Idle time is moved by hand through a step clock.
Q_DECLARE_METATYPE(DlgShareToolMoreMenu::State)

namespace {
// Fetched anew on each use instead of being kept in a variable: after DlgShareTipBar::Release() an
// old pointer is dead and the next call gives a different bar, which releasedBarIsMadeAnew depends
// on.
DlgShareTipBar* tip() { return DlgShareTipBar::GetInstance(nullptr); }
DlgShareToolBar* bar() { return DlgShareToolBar::GetInstance(nullptr); }
DlgShareToolMoreMenu* moreMenu() { return DlgShareToolMoreMenu::GetInstance(); }

// The click goes to the bar itself, at the centre of the button's rectangle. The button must be on
// show: a null rectangle has its centre at (0, 0), which QTest::mouseClick takes as no position
// given and turns into the middle of the bar.
void clickButton(DlgShareToolBar::Button id)
{
    QTest::mouseClick(bar(), Qt::LeftButton, {}, bar()->buttonRect(id).center());
}

QPoint centreOf(const QRect& rc) { return rc.center(); }

// Counts the annotation and board layers shown while the user shares nothing.
struct LayerShows : QObject {
    int count = 0;
    // Installed on the application, so it sees the events of every widget. The sharing flag is
    // read at the moment of the Show event, so a layer that appears during the share is not
    // counted. Returning false lets each event go on to its receiver.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<DlgWhiteBoard*>(watched)
            && !QGlobalData::Instance().IsSelfShare())
            ++count;
        return false;
    }
};

// The signal each row of the more menu sends.
const QList<QPair<DlgShareToolMoreMenu::Row, QByteArray>>& rowSignals()
{
    using M = DlgShareToolMoreMenu;
    // One static list, because everyRowSendsItsOwnSignal builds its spies in this order and later
    // finds the row of spy i at position i.
    static const QList<QPair<M::Row, QByteArray>> table{
        {M::RowInvite, "sigShareToolMoreMenuClickInvate"},
        {M::RowChat, "sigShareToolMoreMenuClickChat"},
        {M::RowLayout, "sigShareToolMoreMenuClickLayout"},
        {M::RowMeetingSet, "sigShareToolMoreMenuClickMeetingSet"},
        {M::RowCheckIn, "sigShareToolMoreMenuClickCheckIn"},
        {M::RowAudioSet, "sigShareToolMoreMenuClickAudioSet"},
        {M::RowVideoSet, "sigShareToolMoreMenuClickVideoSet"},
        {M::RowGroupDiscuss, "sigShareToolMoreMenuClickGroupDiscuss"},
        {M::RowAssist, "sigShareToolMoreMenuClickAssist"},
        {M::RowHelp, "sigShareToolMoreMenuClickHelp"},
        {M::RowSubtitle, "sigShareToolMoreMenuClickV2Subtitle"},
        {M::RowAISummary, "sigShareToolMoreMenuClickAISummary"},
        {M::RowEndMeeting, "sigShareToolMoreMenuClickEndMeeting"},
    };
    return table;
}

// The top-level windows on screen.
QSet<QWidget*> visibleWindows()
{
    // A snapshot by pointer. Callers take one before an action and subtract it from a later one,
    // which leaves the windows the action brought up; a window that was already visible before
    // does not show in the difference.
    QSet<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            out << w;
    return out;
}

// The menu's row signals as its class declares them.
QSet<QByteArray> declaredRowSignals()
{
    QSet<QByteArray> out;
    const QMetaObject& mo = DlgShareToolMoreMenu::staticMetaObject;
    // Starting at methodOffset() leaves out what the base classes declare. The name prefix then
    // separates the row signals from others the menu may have.
    for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) {
        const QMetaMethod m = mo.method(i);
        if (m.methodType() == QMetaMethod::Signal && m.name().startsWith("sigShareToolMoreMenuClick"))
            out << m.name();
    }
    return out;
}

// The pointer at a global position over the window, the button as given.
void sendMouse(QWidget* w, QEvent::Type type, const QPoint& global, Qt::MouseButton button, Qt::MouseButtons held)
{
    // The position is given both in the window's coordinates and globally, since a window that
    // moves while dragged can rely on the global one alone. sendEvent delivers before it returns
    // and leaves the real pointer where it is; tests that depend on the pointer's place use
    // QCursor::setPos.
    QMouseEvent event(type, w->mapFromGlobal(global), global, button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Press at the window's point, move the pointer by delta, release there.
void dragBy(QWidget* w, const QPoint& local, const QPoint& delta)
{
    // Worked out once, before the press. The window follows the pointer during the move, so
    // mapping the same local point again for the release would add the distance a second time.
    const QPoint from = w->mapToGlobal(local);
    sendMouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // A move names no button of its own and reports the left one as held; the release is the
    // reverse, naming the left button with none held any more. That is how Qt describes a real
    // drag.
    sendMouse(w, QEvent::MouseMove, from + delta, Qt::NoButton, Qt::LeftButton);
    sendMouse(w, QEvent::MouseButtonRelease, from + delta, Qt::LeftButton, Qt::NoButton);
}

// A step clock for the tip bar's idle time.
struct StepClock {
    qint64 now = 1000000;
    // The function keeps a pointer to this object and reads now on each call, so a step made by a
    // test is seen at the bar's next look at the time. The clock must therefore stay in place as
    // long as the bar uses it.
    std::function<qint64()> fn() { return [this] { return now; }; }
};
} // namespace

// Each test makes its own room and share, and Qt Test calls cleanup() after it even when a check
// failed half way. The helpers join(), share() and showToolbar() report failure as false instead
// of checking themselves, because a QVERIFY inside a helper would leave the helper but not the
// test.
class TstShareToolbar : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;
    RoomTest::RoomFixture m_room;
    // Given to the tip bar as its time source. Tests add to now and call HoverTick() themselves,
    // so five idle seconds pass at once.
    StepClock m_clock;

    [[nodiscard]] bool join(RoomTest::Join how = RoomTest::Join())
    {
        // The lighter way in, for tests that do not need the media room.
        // cameraButtonSwitchesTheCamera calls m_room.join() directly, since it must start with the
        // camera open.
        return m_room.join(how.settledOnly());
    }
    MeetingRoomDialog* room() const { return m_room.room(); }

    // The user picks the first screen (or window) and shares it.
    [[nodiscard]] bool share(int type)
    {
        DlgSelectShareSource* picker = room()->GetSelectShareSourcePtr();
        if (!SharePickerDriver::choose(picker, type == DlgSelectShareSource::TypeWindow ? SharePickerDriver::Kind::Window
                                                                                       : SharePickerDriver::Kind::Display))
            return false;
        // The sharing flag is read after the library's signals have had their turn. The tip bar is
        // then waited for separately, so a true result means both that the user shares and that
        // the bar can be clicked.
        if (!ZelSim::settle() || !QGlobalData::Instance().IsSelfShare())
            return false;
        return QTest::qWaitFor([] { return tip()->isVisible(); }, 60000);
    }
    // A click on the tip's share section brings the toolbar.
    [[nodiscard]] bool showToolbar()
    {
        // The share section is the leftmost one, so this point hits it whatever counters stand to
        // its right. The toolbar is expected as a direct result of the click, without a wait.
        QTest::mouseClick(tip(), Qt::LeftButton, {}, QPoint(10, 10));
        return bar()->isVisible();
    }

private slots:
    void initTestCase()
    {
        // The run begins before the tip bar is first asked for. The clock is set once for all
        // tests as the bar lives on between them; a test that releases the bar has to set it again
        // on the new one.
        m_run.begin();
        tip()->SetClock(m_clock.fn());
    }
    void cleanupTestCase() { m_run.end(); }
    void cleanup()
    {
        // The hover tests leave the pointer on or near the bars, and a pointer over the tip brings
        // the toolbar. Moving it to the corner first keeps that from reaching the next test.
        QCursor::setPos(0, 0);
        // The sharing state and the bars do not go away with the room, so they are put back by
        // hand. This also covers a test that stopped at a failed check with its share still
        // running.
        ShareManager::GetInstance()->SetShareStatus(0);
        QGlobalData::Instance().SetMySelfShare(false);
        emit tip()->sigShowShareTipBar(false);
        moreMenu()->hide();
        bar()->SetShowMicMenu(false);
        bar()->SetShowSpeakMenu(false);
        bar()->SetShowCameraMenu(false);
        hideBox();
        // A test that stops between a question and its answer leaves the box open. The pointer is
        // null when there is none, so it is asked for first.
        if (DlgLumoMsgBox::NonblockTip())
            DlgLumoMsgBox::EdnDlgCheckInTip();
        QVERIFY(m_room.close());
        clearToasts();
    }

    // ---- the tip bar and the toolbar appear with a share ----

    void shareShowsTheTipAndTheToolbarComesWhenAsked()
    {
        QVERIFY(join());
        QVERIFY(share(DlgSelectShareSource::TypeScreen));
        QCOMPARE(tip()->shareText(), QStringLiteral("您当前正在共享"));
        // Room for the text and its margins in the bar's font, never below the usual width.
        const QFontMetrics fm(MakeDefaultFont(14));
        // The bar switches between these two texts when the share is paused, so the wider of them
        // decides the width and the bar need not grow on a pause.
        const int ownText = qMax(fm.horizontalAdvance(QStringLiteral("您当前正在共享")),
                                 fm.horizontalAdvance(QStringLiteral("您的共享已暂停")));
        // With a longest text of 90 pixels the sum is 122 and the usual 130 holds; with 110 the
        // bar becomes 142 wide.
        QCOMPARE(tip()->size(), QSize(qMax(130, ownText + 32), DlgShareTipBar::kHeight));
        tip()->repaint();
        ZEL_VERIFY_NO_PROBLEMS(WindowChecks::clippedPaintedTexts(tip()));
        QVERIFY(!bar()->isVisible());
        // Centred on the room's screen, at the top of its available area.
        const QRect rcRoom = ExtendScreenManager::GetInstance()->GetDlgRoomSouldInScreen();
        // Not placed from 0: the room's screen may start elsewhere, so its left edge is added to
        // half of the spare width.
        QCOMPARE(tip()->x(), rcRoom.left() + (rcRoom.width() - tip()->width()) / 2);

        QVERIFY(showToolbar());
        QCOMPARE(bar()->size(), QSize(606, 76));
        // The buttons' labels fit under their icons.
        ZEL_VERIFY_NO_PROBLEMS(WindowChecks::clippedPaintedTexts(bar()));
        // The toolbar at the top, the tip directly below it and centred.
        QCOMPARE(tip()->y(), bar()->geometry().bottom() + 1);
        // The same halving of whole numbers as in the bar: for a tip 130 wide the offset is (606 -
        // 130) / 2 = 238.
        QCOMPARE(tip()->x(), bar()->x() + (606 - tip()->width()) / 2);
        QVERIFY(tip()->IsUpperScreen());
        QCOMPARE(bar()->endShareText(), QStringLiteral("结束共享"));
    }

    // ---- the buttons reach the room ----

    void cameraButtonSwitchesTheCamera()
    {
        QVERIFY(m_room.join(RoomTest::Join()));   // the media room entered, the camera open
        QVERIFY(share(DlgSelectShareSource::TypeScreen));
        QVERIFY(showToolbar());
        // The open camera reaches the button's state some time after the join. Clicking before
        // that could ask for the opposite switch, so the state is waited for first.
        QTRY_COMPARE_WITH_TIMEOUT(bar()->cameraState(), 1, TestWaits::kHangMs);
        // Emptied just before the click, so the single stop counted below must come from the
        // button and not from joining or sharing.
        ZelSim::clearJournal();
        clickButton(DlgShareToolBar::BtnCamera);
        QVERIFY(ZelSim::settle());
        ZEL_COMPARE_CALLS("CZelRTCHelper::StopLocalPreviewEx", 1);
        QTRY_COMPARE_WITH_TIMEOUT(bar()->cameraState(), 0, TestWaits::kHangMs);
    }

    void attendeeButtonOpensTheAttendeePanel()
    {
        QVERIFY(join());
        QVERIFY(share(DlgSelectShareSource::TypeScreen));
        QVERIFY(showToolbar());
        clickButton(DlgShareToolBar::BtnAttendee);
        // The button sits on the share toolbar, yet the result is read from the room's own
        // attendee button: the press has to travel through the toolbar's signal to the room.
        QTRY_VERIFY_WITH_TIMEOUT(room()->form()->pushButtonAttendee->isChecked(), TestWaits::kHangMs);
    }

    void deviceArrowsOpenTheirPickers_data()
    {
        QTest::addColumn<int>("arrow");
        QTest::addColumn<bool>("holdsTheToolbar");
        QTest::newRow("microphone") << int(DlgShareToolBar::BtnMicArrow) << true;
        QTest::newRow("speaker") << int(DlgShareToolBar::BtnSpeakerArrow) << false;
        QTest::newRow("camera") << int(DlgShareToolBar::BtnCameraArrow) << false;
    }
    void deviceArrowsOpenTheirPickers()
    {
        QFETCH(int, arrow);
        QFETCH(bool, holdsTheToolbar);
        QVERIFY(join());
        QVERIFY(share(DlgSelectShareSource::TypeScreen));
        QVERIFY(showToolbar());
        // The pickers belong to the room and the toolbar merely has them placed below it. The
        // casts give the three classes one common pointer type, which the conditional expression
        // needs.
        QWidget* picker = arrow == DlgShareToolBar::BtnMicArrow       ? static_cast<QWidget*>(room()->GetPopMenuMicPtr())
                          : arrow == DlgShareToolBar::BtnSpeakerArrow ? static_cast<QWidget*>(room()->GetPopMenuSpeakPtr())
                                                                      : static_cast<QWidget*>(room()->GetPopMenuCameraPtr());
        const auto id = DlgShareToolBar::Button(arrow);
        clickButton(id);
        QVERIFY(picker->isVisible());
        // Centred on the arrow, just below the toolbar.
        QCOMPARE(picker->x(), bar()->x() + centreOf(bar()->buttonRect(id)).x() - picker->width() / 2 + 1);
        QCOMPARE(picker->y(), bar()->geometry().bottom() + 2);
        // While the microphone's picker is open the toolbar may not hide when idle; the pickers of
        // the speaker and the camera do not hold it.
        QCOMPARE(bar()->IsCanHide(), !holdsTheToolbar);
        // The same arrow works as a switch. After the second click the toolbar may hide again,
        // also in the microphone's case.
        clickButton(id);
        QVERIFY(!picker->isVisible());
        QVERIFY(bar()->IsCanHide());
    }

    // ---- annotation ----

    void annotateAsksForTheLayerOnAScreenShareOnly_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("screen") << int(DlgSelectShareSource::TypeScreen);
        QTest::newRow("window") << int(DlgSelectShareSource::TypeWindow);
    }
    void annotateAsksForTheLayerOnAScreenShareOnly()
    {
        QFETCH(int, type);
        const bool screen = type == DlgSelectShareSource::TypeScreen;
        QVERIFY(join());
        QVERIFY(share(type));
        QVERIFY(showToolbar());
        ZelSim::clearJournal();
        // The flag is global and can still be set from an earlier annotation request, which would
        // make the comparison after the click meaningless.
        QGlobalData::Instance().m_bClickAnnonate = false;
        // Recorded as it shows: the hub takes every toast away when an
        // earlier one (the join's, the share's) ends.
        const ToastProbe::ShownToasts shown;
        clickButton(DlgShareToolBar::BtnAnnotate);
        ZEL_COMPARE_CALLS("CZelSignalHelper::RequestpermissionComments", screen ? 1 : 0);
        // The flag marks a request under way. On a window share no request goes out, so it must
        // stay off.
        QCOMPARE(QGlobalData::Instance().m_bClickAnnonate, screen);
        if (!screen)
            QTRY_VERIFY_WITH_TIMEOUT(shown.count(QStringLiteral("共享屏幕后才能打开批注")) > 0, TestWaits::kHangMs);
        // The rights arrow is there only for a screen share.
        QCOMPARE(bar()->buttonRect(DlgShareToolBar::BtnAnnotateArrow).isNull(), !screen);
        // A fixed point on the arrow in place of clickButton(): on a window share the arrow's
        // rectangle is null, and the helper would click the middle of the bar. The same spot is
        // thus pressed in both cases, and the pop-up opens for the screen share alone.
        QTest::mouseClick(bar(), Qt::LeftButton, {}, QPoint(467, 38));
        QCOMPARE(bar()->annotateMenu()->isVisible(), screen);
        if (screen)
            QCOMPARE(shown.count(QStringLiteral("共享屏幕后才能打开批注")), 0);
    }

    // A request to annotate goes with the share it was made for: after the
    // end the next own annotation layer starts without it (no spinner).
    void annotateRequestEndsWithTheShare()
    {
        QVERIFY(join());
        QVERIFY(share(DlgSelectShareSource::TypeScreen));
        QVERIFY(showToolbar());
        clickButton(DlgShareToolBar::BtnAnnotate);
        // Checked before the share ends; without a request in progress the checks at the end of
        // the test would pass without proving a thing.
        QVERIFY(QGlobalData::Instance().m_bClickAnnonate);
        // Ended from the room's share button (the bar's end button acts
        // through the program's in-meeting state, which a room alone lacks).
        QTest::mouseClick(m_room.toolbar()->button(QStringLiteral("toolButtonShareScreen")), Qt::LeftButton);
        DlgLumoMsgBox* ask = DlgLumoMsgBox::NonblockTip();
        // The question is expected at once after the click on the room's button, and the pointer
        // is needed on the next step, so a missing box stops the test here.
        QVERIFY(ask);
        QTest::mouseClick(ask->okButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!QGlobalData::Instance().IsSelfShare(), TestWaits::kHangMs);
        // No further wait: once the sharing flag has fallen, the tip bar must already be hidden
        // and both annotation flags cleared.
        QVERIFY(!tip()->isVisible());
        QVERIFY(!QGlobalData::Instance().m_bClickAnnonate);
        QVERIFY(!QGlobalData::Instance().m_bClickAnnonate1);
    }

    // The answer to a request is acted on a moment later: a share ended in
    // between gets no annotation layer.
    void annotateAnswerAfterTheEndOpensNoLayer()
    {
        // With no delay the controller's step comes due as soon as the event loop turns, so the
        // share has to end within the handling of the answer itself. The rollback restores the
        // usual delay on every way out of the test, a failed check included.
        const QScopedValueRollback<int> noDelay(MeetingController::s_iCommentsRoomDelayMs, 0);
        QVERIFY(join());
        QVERIFY(share(DlgSelectShareSource::TypeScreen));
        QVERIFY(showToolbar());
        // Every layer shown once the user shares no more.
        LayerShows shows;
        // Starts after the share is running, so the filter follows the events from the request
        // onwards. It is a local object, and Qt drops a destroyed filter from the application by
        // itself.
        qApp->installEventFilter(&shows);
        bool acted = false;
        // Connected after the controller, whose step for the answer is then due.
        const QMetaObject::Connection endOnAnswer =
            connect(SDKSignal::Get(), &SDKSignal::sigCommentsCreateRoom, this, [this, &acted] {
                QTest::mouseClick(m_room.toolbar()->button(QStringLiteral("toolButtonShareScreen")), Qt::LeftButton);
                if (DlgLumoMsgBox* ask = DlgLumoMsgBox::NonblockTip())
                    QTest::mouseClick(ask->okButton(), Qt::LeftButton);
                // Queued behind the controller's own step, so when acted turns true that step has
                // had its chance to show a layer. Without it a count of 0 might merely mean that
                // it was read too early.
                QTimer::singleShot(0, this, [&acted] { acted = true; });
            });
        clickButton(DlgShareToolBar::BtnAnnotate);
        QVERIFY(QGlobalData::Instance().m_bClickAnnonate);
        QTRY_VERIFY_WITH_TIMEOUT(acted, TestWaits::kHangMs);
        // The context object is the test class, which lives on through the later tests; a
        // connection left in place would end their shares as soon as an annotation request is
        // answered.
        disconnect(endOnAnswer);
        QVERIFY(!QGlobalData::Instance().IsSelfShare());
        QCOMPARE(shows.count, 0);
    }

    void libraryStartsTheLayerUnlessAnotherUserShares()
    {
        QVERIFY(join());
        // The spy watches the toolbar's own signal, as the library's start must go through the
        // same signal that the annotate button's name stands for. No share is needed for it, so
        // the test stops at the join.
        QSignalSpy starts(bar(), &DlgShareToolBar::sigShareToolClickAnnonate);
        ZelSim::emitSignal([](SDKSignal* sdk) { emit sdk->sigCommentsStartComents(); });
        QVERIFY(ZelSim::settle());
        QCOMPARE(starts.count(), 1);
        // From here another user counts as sharing. The second start must leave the count at 1,
        // and the state is set back at the end so that the next test does not begin with a foreign
        // share.
        ShareManager::GetInstance()->SetOtherShare(true, false);
        ZelSim::emitSignal([](SDKSignal* sdk) { emit sdk->sigCommentsStartComents(); });
        QVERIFY(ZelSim::settle());
        QCOMPARE(starts.count(), 1);
        ShareManager::GetInstance()->SetOtherShare(false, false);
    }

    void annotationRightsPopup()
    {
        QVERIFY(join());
        QVERIFY(share(DlgSelectShareSource::TypeScreen));
        QVERIFY(showToolbar());
        // Set before the pop-up opens, so that both boxes come up ticked. The click on the first
        // box below then has a tick to remove.
        QGlobalData::Instance().m_iEditControl = 2;
        QGlobalData::Instance().m_iEditorName = 1;
        DlgShareToolAnnotateMenu* menu = bar()->annotateMenu();
        clickButton(DlgShareToolBar::BtnAnnotateArrow);
        QVERIFY(menu->isVisible());
        QCOMPARE(menu->size(), QSize(158, 84));
        // The bottom of a QRect is y + height - 1, so adding 2 leaves a gap of one pixel below the
        // toolbar. The other pop-ups and the more menu keep the same distance.
        QCOMPARE(menu->y(), bar()->geometry().bottom() + 2);
        QCOMPARE(menu->firstBox()->text(), QStringLiteral(" 允许参会人批注"));
        QVERIFY(menu->firstBox()->isChecked());
        QVERIFY(menu->secondBox()->isChecked());
        QVERIFY(!bar()->IsCanHide());

        ZelSim::clearJournal();
        // A point near the left edge, by the tick: a QCheckBox reacts on its tick and text, and
        // the middle of a wide box may lie beyond both.
        QTest::mouseClick(menu->firstBox(), Qt::LeftButton, {}, QPoint(8, 10));
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelSignalHelper::ModifyCommentPrivilege")).args,
                 (QVariantList{0, 1, 1}));
        // The first argument sent to the library and the value kept here are the same 0: unticking
        // changes the global state at once, without waiting for an answer.
        QCOMPARE(QGlobalData::Instance().m_iEditControl, 0);
        QVERIFY(!menu->firstBox()->isChecked());
        // The box's click counts the pop-up as closed while it stays open:
        // the next click on the arrow keeps it, the one after closes it.
        QVERIFY(menu->isVisible());
        QVERIFY(!bar()->isAnnotateMenuWanted());
        clickButton(DlgShareToolBar::BtnAnnotateArrow);
        QVERIFY(menu->isVisible());
        clickButton(DlgShareToolBar::BtnAnnotateArrow);
        QVERIFY(!menu->isVisible());
    }

    // The annotate menu's and the share options' texts are whole.
    void annotateMenusTextsAreWhole()
    {
        QVERIFY(join(RoomTest::Join::asHost()));
        QVERIFY(share(DlgSelectShareSource::TypeScreen));
        QVERIFY(showToolbar());
        clickButton(DlgShareToolBar::BtnAnnotateArrow);
        QVERIFY(bar()->annotateMenu()->isVisible());
        WindowChecks::settle();
        ZEL_VERIFY_NO_PROBLEMS(WindowChecks::clippedTexts(bar()->annotateMenu()));
        // Clicked while the annotation pop-up is still open, so the test also covers going from
        // one pop-up straight to the other.
        clickButton(DlgShareToolBar::BtnShareOptions);
        QVERIFY(bar()->shareOptionsMenu()->isVisible());
        WindowChecks::settle();
        ZEL_VERIFY_NO_PROBLEMS(WindowChecks::clippedTexts(bar()->shareOptionsMenu()));
    }

    void annotationRightsOfTheLibrary_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("kept");
        QTest::newRow("allowed") << R"({"current_edit_control":2})" << 2;
        QTest::newRow("nobody") << R"({"current_edit_control":0})" << 0;
        // A proper whole number, yet not one of the values taken over. The rows show 2 and 0 being
        // accepted, while 1 leaves the old value.
        QTest::newRow("one changes nothing") << R"({"current_edit_control":1})" << 7;
        QTest::newRow("not a whole number") << R"({"current_edit_control":2.5})" << 7;
        QTest::newRow("text value") << R"({"current_edit_control":"2"})" << 7;
        // The right member inside an array does not count: the document itself has to be an
        // object.
        QTest::newRow("not an object") << R"([{"current_edit_control":2}])" << 7;
        QTest::newRow("not json") << "current_edit_control=2" << 7;
        QTest::newRow("empty") << "" << 7;
    }
    void annotationRightsOfTheLibrary()
    {
        QFETCH(QString, json);
        QFETCH(int, kept);
        // A value that none of the messages carries. If it is still 7 afterwards the message was
        // ignored; had the start been 0 or 2, a refused message and an accepted one could look
        // alike.
        QGlobalData::Instance().m_iEditControl = 7;
        // The text is captured by value, so the emission does not depend on the test's local
        // variable, whenever it is carried out.
        ZelSim::emitSignal([json](SDKSignal* sdk) { emit sdk->sigUpdateCommentRights4Windows(json, QStringLiteral("u1")); });
        QVERIFY(ZelSim::settle());
        QCOMPARE(QGlobalData::Instance().m_iEditControl, kept);
        QGlobalData::Instance().m_iEditControl = 2;
    }

    void shareOptionsPopup()
    {
        QVERIFY(join());
        QVERIFY(share(DlgSelectShareSource::TypeScreen));
        QVERIFY(showToolbar());
        DlgShareToolAnnotateMenu* menu = bar()->shareOptionsMenu();
        clickButton(DlgShareToolBar::BtnShareOptions);
        QVERIFY(menu->isVisible());
        // The same class as the annotation pop-up with its first box hidden: 84 - 36 = 48 high,
        // one row less.
        QCOMPARE(menu->size(), QSize(158, 48));
        QVERIFY(menu->firstBox()->isHidden());
        QCOMPARE(menu->secondBox()->pos(), QPoint(16, 14));
        QCOMPARE(menu->secondBox()->text(), QStringLiteral(" 画面流畅度优先"));
        // Relies on the smoothness preference being off at the start, which is why the test turns
        // it off again in its last step.
        QVERIFY(!menu->secondBox()->isChecked());
        ZelSim::clearJournal();
        QTest::mouseClick(menu->secondBox(), Qt::LeftButton, {}, QPoint(8, 10));
        // One click leads to two library calls, the preference switched on and the share's sound
        // passed as off. Both are looked up by name, so their order does not matter here.
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelRTCHelper::SetQosPreference")).args, (QVariantList{true}));
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelRTCHelper::EnableShareAudio")).args, (QVariantList{false}));
        QVERIFY(CGlobal::Instance().IsSmoothFirst());
        // Another button closes it.
        clickButton(DlgShareToolBar::BtnMic);
        QVERIFY(!menu->isVisible());
        CGlobal::Instance().SetSmoothFirst(false);
    }

    // ---- the more menu ----

    void moreMenuRowsOfAnAttendee()
    {
        QVERIFY(join());
        QVERIFY(share(DlgSelectShareSource::TypeScreen));
        QVERIFY(showToolbar());
        clickButton(DlgShareToolBar::BtnMore);
        QVERIFY(moreMenu()->isVisible());
        // Invite, chat, layout, settings, subtitles, audio, video, end: no
        // check-in for an attendee who did not start one, no AI summary
        // below the host.
        QCOMPARE(moreMenu()->size(), QSize(132, 36 * 8 + 12));
        QVERIFY(moreMenu()->rowRect(DlgShareToolMoreMenu::RowCheckIn).isNull());
        QVERIFY(moreMenu()->rowRect(DlgShareToolMoreMenu::RowAISummary).isNull());
        // The first row starts at 8 and the next ones follow every 36 pixels, each 32 high.
        // Subtitles are fifth, at 8 + 144 = 152; the end is eighth, at 260, and reaches 292, which
        // leaves 8 pixels of margin in the menu's 300.
        QCOMPARE(moreMenu()->rowRect(DlgShareToolMoreMenu::RowSubtitle).top(), 8 + 36 * 4);
        QCOMPARE(moreMenu()->rowRect(DlgShareToolMoreMenu::RowEndMeeting), QRect(0, 8 + 36 * 7, 132, 32));
        QCOMPARE(moreMenu()->y(), bar()->geometry().bottom() + 2);
        // Half of the 132 wide menu, so its middle is under the more button.
        QCOMPARE(moreMenu()->x(), bar()->GetMoreBtnXPos() - 66);
        // The open menu holds the toolbar, which would otherwise hide when idle and leave the menu
        // without its button.
        QVERIFY(!bar()->IsCanHide());
        clickButton(DlgShareToolBar::BtnMore);
        QVERIFY(!moreMenu()->isVisible());
    }

    // The host's menu with the AI summary on: every row's text is painted
    // whole, the longest included, and the menu stays centred on its button.
    void moreMenuTextsAreWhole()
    {
        QVERIFY(join(RoomTest::Join::asHost()));
        QVERIFY(share(DlgSelectShareSource::TypeScreen));
        QVERIFY(showToolbar());
        // Set before the menu is opened, because the row's wording depends on whether the summary
        // is running.
        CGlobalSubtitleData::bOpenAISummary = true;
        clickButton(DlgShareToolBar::BtnMore);
        QVERIFY(moreMenu()->isVisible());
        QVERIFY(!moreMenu()->rowRect(DlgShareToolMoreMenu::RowAISummary).isNull());
        moreMenu()->repaint();
        ZEL_VERIFY_NO_PROBLEMS(WindowChecks::clippedPaintedTexts(moreMenu()));
        QCOMPARE(moreMenu()->x(), bar()->GetMoreBtnXPos() - moreMenu()->width() / 2);
        QCOMPARE(moreMenu()->rowRect(DlgShareToolMoreMenu::RowAISummary).width(), moreMenu()->width());
        clickButton(DlgShareToolBar::BtnMore);
        // A static flag that cleanup() does not touch. Left on, it would change the summary row in
        // the tests that follow.
        CGlobalSubtitleData::bOpenAISummary = false;
    }

    // While sharing, the host asks for the AI summary from the share
    // toolbar's menu and confirms: the summary starts, and the menu then
    // offers to close it.
    void aiSummaryFromTheShareMenuStarts()
    {
        QVERIFY(join(RoomTest::Join::asHost()));
        // The summary needs subtitles: with them off, the same row asks the user to open them
        // first, as everyRowSendsItsOwnSignal expects. So they are switched on before the share
        // begins.
        CGlobalSubtitleData::bOpenV2Subtitle = true;
        CZelSignalHelper::GetInstance()->UpdateSetTranslateStatus();
        QVERIFY(ZelSim::settle());
        QVERIFY(share(DlgSelectShareSource::TypeScreen));
        QVERIFY(showToolbar());
        clickButton(DlgShareToolBar::BtnMore);
        QVERIFY(moreMenu()->isVisible());
        const QRect rc = moreMenu()->rowRect(DlgShareToolMoreMenu::RowAISummary);
        QVERIFY(!rc.isNull());
        QTest::mouseClick(moreMenu(), Qt::LeftButton, {}, rc.center());
        // Fetched once, right after the click, so the box must exist by then. What the following
        // wait allows for is the time until it shows.
        DlgLumoMsgBox* box = DlgLumoMsgBox::NonblockTip();
        QTRY_VERIFY_WITH_TIMEOUT(box && box->isVisible(), TestWaits::kHangMs);
        QCOMPARE(box->messageText(), QStringLiteral("确定使用AI将会议内容进行总结？"));
        QTest::mouseClick(box->okButton(), Qt::LeftButton);
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::UpdateGetAISummary")), 1);
        QVERIFY(ZelSim::settle());
        // The confirmation sends a request and nothing more; the flag turns when the library's
        // answer arrives, so it cannot be checked directly after the click.
        QTRY_VERIFY_WITH_TIMEOUT(CGlobalSubtitleData::bOpenAISummary, TestWaits::kHangMs);
        // The toolbar may be gone by now. The second half runs just when the bar is not visible
        // and clicks the tip to bring it back, on each attempt until it shows.
        QTRY_VERIFY_WITH_TIMEOUT(bar()->isVisible() || showToolbar(), TestWaits::kHangMs);
        // The more button is a switch: pressed while the menu is open, it would close it.
        if (!moreMenu()->isVisible())
            clickButton(DlgShareToolBar::BtnMore);
        QVERIFY(moreMenu()->isVisible());
        QString summaryRow;
        // The texts are painted and not held by child widgets, so the row's wording is taken from
        // the list the menu derives from its current state.
        for (const DlgShareToolMoreMenu::Item& item : DlgShareToolMoreMenu::Rows(moreMenu()->CurrentState()))
            if (item.id == DlgShareToolMoreMenu::RowAISummary)
                summaryRow = item.text;
        QCOMPARE(summaryRow, QStringLiteral("关闭AI总结"));
        clickButton(DlgShareToolBar::BtnMore);
        CGlobalSubtitleData::bOpenAISummary = false;
        CGlobalSubtitleData::bOpenV2Subtitle = false;
    }

    void moreMenuRows_data()
    {
        using S = DlgShareToolMoreMenu::State;
        QTest::addColumn<S>("state");
        QTest::addColumn<QStringList>("rows");
        // Fields that are not set keep the defaults of the class. The host leaves startCheckIn
        // alone and gets the row that starts a check-in; the group member below clears it and gets
        // the one that views it.
        S host;
        host.role = 1;
        host.checkIn = true;
        host.subtitleRight = true;
        host.summaryRight = true;
        QTest::newRow("host with subtitles and summary")
            << host
            << QStringList{"邀请", "聊天", "窗口布局", "会议设置", "发起签到", "开启字幕", "AI总结", "音频设置", "视频设置", "结束会议"};
        // A copy of the host with a single change. The right to the summary stays, but both rows
        // disappear: without the subtitle right the summary is not offered.
        S noSubtitle = host;
        noSubtitle.subtitleRight = false;
        QTest::newRow("summary right without subtitles")
            << noSubtitle << QStringList{"邀请", "聊天", "窗口布局", "会议设置", "发起签到", "音频设置", "视频设置", "结束会议"};
        // Being in a group removes the invitation, and a pending request for help turns the help
        // row into one that cancels it.
        S member;
        member.inGroup = true;
        member.helpButton = true;
        member.helpPending = true;
        member.checkIn = true;
        member.startCheckIn = false;
        QTest::newRow("member of a breakout group")
            << member << QStringList{"聊天", "窗口布局", "会议设置", "查看签到", "音频设置", "视频设置", "取消帮助", "结束会议"};
        // Has the right to the summary and still gets no row for it, since role 2 is below the
        // host. Open subtitles change that row's text to closing them, and checkIn is left unset,
        // so no check-in row appears.
        S creator;
        creator.role = 2;
        creator.groupButton = true;
        creator.creator = true;
        creator.subtitleRight = true;
        creator.subtitleOpen = true;
        creator.summaryRight = true;
        QTest::newRow("administrator who created it")
            << creator
            << QStringList{"邀请", "聊天", "窗口布局", "分组讨论", "会议设置", "关闭字幕", "音频设置", "视频设置", "会控助手", "结束会议"};
    }
    void moreMenuRows()
    {
        QFETCH(DlgShareToolMoreMenu::State, state);
        QFETCH(QStringList, rows);
        QStringList texts;
        // Rows() is static and works from the given State alone, so rights and roles can be
        // combined here without a room that really has them. The order is compared as well as the
        // texts.
        for (const DlgShareToolMoreMenu::Item& item : DlgShareToolMoreMenu::Rows(state))
            texts << item.text;
        QCOMPARE(texts, rows);
    }

    void moreMenuRelaysReachTheRoom_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("invite") << int(DlgShareToolMoreMenu::RowInvite);
        QTest::newRow("chat") << int(DlgShareToolMoreMenu::RowChat);
        QTest::newRow("layout") << int(DlgShareToolMoreMenu::RowLayout);
        QTest::newRow("end meeting") << int(DlgShareToolMoreMenu::RowEndMeeting);
    }
    void moreMenuRelaysReachTheRoom()
    {
        QFETCH(int, row);
        QVERIFY(join());
        QVERIFY(share(DlgSelectShareSource::TypeScreen));
        QVERIFY(showToolbar());
        clickButton(DlgShareToolBar::BtnMore);
        QVERIFY(moreMenu()->isVisible());
        const QRect rc = moreMenu()->rowRect(DlgShareToolMoreMenu::Row(row));
        QVERIFY(!rc.isNull());
        QTest::mouseClick(moreMenu(), Qt::LeftButton, {}, rc.center());
        // The menu closes with the click itself, and the wanted flag falls with it, so the next
        // press of the more button opens the menu again.
        QVERIFY(!moreMenu()->isVisible());
        QVERIFY(!bar()->isMoreMenuWanted());
        switch (row) {
        case DlgShareToolMoreMenu::RowInvite:
            QTRY_VERIFY_WITH_TIMEOUT(room()->GetMeetingShareDlgPtr()->isVisible(), TestWaits::kHangMs);
            // The room's window is put away here, as cleanup() has no step of its own for hiding
            // it.
            room()->GetMeetingShareDlgPtr()->hide();
            break;
        case DlgShareToolMoreMenu::RowChat:
            QTRY_VERIFY_WITH_TIMEOUT(room()->form()->pushButtonChat->isChecked(), TestWaits::kHangMs);
            break;
        case DlgShareToolMoreMenu::RowLayout:
            // The layout window may not exist yet when the wait begins, so the pointer is asked
            // for and tested again on each attempt.
            QTRY_VERIFY_WITH_TIMEOUT(room()->GetLayoutSelectionPtr() && room()->GetLayoutSelectionPtr()->isVisible(), TestWaits::kHangMs);
            room()->GetLayoutSelectionPtr()->hide();
            break;
        default:
            // The end of the meeting is not carried out, just asked about; cleanup() takes the
            // open question away.
            QTRY_VERIFY_WITH_TIMEOUT(boxShows(MsgDlgBox_MeetingRoomDlg_EndMeeting), TestWaits::kHangMs);
            break;
        }
    }

    // Each row sends its own signal, and the room carries out that row's
    // command: the row's own window or question comes up, the chat turns, or
    // the library is asked; the menu has no signal that no row sends.
    void everyRowSendsItsOwnSignal()
    {
        QSet<QByteArray> sent;
        for (const auto& entry : rowSignals())
            sent << entry.second;
        // Compared as whole sets, so it fails in both directions: for a signal added to the menu
        // without an entry in the table, and for an entry whose signal no longer exists.
        QCOMPARE(declaredRowSignals(), sent);

        using M = DlgShareToolMoreMenu;
        // What the user sees of each row: a window of the class, a question
        // with the text, or (chat) the chat button turned; the assistant
        // opens its page through the library.
        struct Effect {
            const char* windowClass;
            QString question;
        };
        // Group discussion and help have no entry, as this host is not offered them. Should one of
        // them appear in the menu, the check for an entry fails and names its signal.
        const QMap<M::Row, Effect> effects{
            {M::RowInvite, {"MainUIMeetingShareDlg", {}}},
            {M::RowChat, {"MeetingRoomDialog_WidgetAttendeeAndChat", {}}},
            {M::RowLayout, {"DlgLayoutSelection", {}}},
            {M::RowMeetingSet, {"MeetingMoreSettingsBasicSettingDlg", {}}},
            {M::RowCheckIn, {"MeetingRoomCheckInDialog", {}}},
            {M::RowAudioSet, {"MeetingMoreSettingsAudioSettingDlg", {}}},
            {M::RowVideoSet, {"VideoSettingPopWindow", {}}},
            {M::RowAssist, {nullptr, {}}},
            {M::RowSubtitle, {"DlgLumoMsgBox", QStringLiteral("确定开启字幕？")}},
            // Subtitles are off here: the summary says they are needed first.
            {M::RowAISummary, {"DlgLumoMsgBox", QStringLiteral("请先开启字幕，再使用AI总结")}},
            {M::RowEndMeeting, {"ConfirmWidget3", {}}},
        };

        QVERIFY(join(RoomTest::Join::asHost()));
        QVERIFY(share(DlgSelectShareSource::TypeScreen));
        QVERIFY(showToolbar());
        // Counts the rows really clicked. Rows that are not offered are passed over, so without
        // this number a nearly empty menu would pass.
        int pressed = 0;
        for (const auto& entry : rowSignals()) {
            clickButton(DlgShareToolBar::BtnMore);
            QVERIFY(moreMenu()->isVisible());
            const QRect rc = moreMenu()->rowRect(entry.first);
            if (rc.isNull()) {
                // Closes the menu again, because the next round's click on the same button is
                // meant to open it.
                clickButton(DlgShareToolBar::BtnMore);
                continue;
            }
            QVERIFY2(effects.contains(entry.first), entry.second.constData());
            const Effect effect = effects.value(entry.first);
            // Every row signal is watched for each click, so a row that sends a second signal is
            // noticed as well. The spies are held by pointer because a QSignalSpy, being a
            // QObject, can be neither copied nor moved.
            std::vector<std::unique_ptr<QSignalSpy>> spies;
            for (const auto& other : rowSignals())
                spies.push_back(std::make_unique<QSignalSpy>(
                    moreMenu(), QByteArray("2" + other.second + "()").constData()));
            // Taken with the menu open and directly before the click, so a window that belongs to
            // the share is not mistaken for the row's effect.
            const QSet<QWidget*> shownBefore = visibleWindows();
            const bool chatBefore = room()->form()->pushButtonChat->isChecked();
            // The count so far, since the journal is not emptied in this loop; the assistant's row
            // has to add exactly one.
            const int pagesBefore = ZelSim::callCount(QStringLiteral("PlatformOperateMac::OpenURL"));
            QTest::mouseClick(moreMenu(), Qt::LeftButton, {}, rc.center());
            ++pressed;
            for (size_t i = 0; i < spies.size(); ++i)
                QCOMPARE(spies[i]->count(), rowSignals().at(int(i)).first == entry.first ? 1 : 0);
            // Run again on each attempt of the wait, with a fresh list of windows. The class is
            // compared by its name, which needs no header for it; where a question is expected,
            // the box must also carry that text, since two rows use the same box class.
            const auto shownNow = [&shownBefore, &effect] {
                for (QWidget* w : visibleWindows() - shownBefore) {
                    if (qstrcmp(w->metaObject()->className(), effect.windowClass) != 0)
                        continue;
                    const auto* box = qobject_cast<DlgLumoMsgBox*>(w);
                    if (effect.question.isEmpty() || (box && box->messageText() == effect.question))
                        return true;
                }
                return false;
            };
            if (effect.windowClass)
                QTRY_VERIFY2_WITH_TIMEOUT(shownNow(), entry.second.constData(), TestWaits::kHangMs);
            else
                QTRY_COMPARE_WITH_TIMEOUT(ZelSim::callCount(QStringLiteral("PlatformOperateMac::OpenURL")), pagesBefore + 1, TestWaits::kHangMs);
            // The chat button is a switch, so the check is for a change against the state before
            // the click and not for a fixed state.
            if (entry.first == M::RowChat)
                QVERIFY(room()->form()->pushButtonChat->isChecked() != chatBefore);
            for (QWidget* w : visibleWindows() - shownBefore)
                w->hide();
            hideBox();
            if (DlgLumoMsgBox::NonblockTip())
                DlgLumoMsgBox::EdnDlgCheckInTip();
            room()->GetMeetingShareDlgPtr()->hide();
            // Hiding everything that came up may leave the toolbar hidden too. The next round
            // begins with a click on it, so it has to be visible again first.
            QTRY_VERIFY_WITH_TIMEOUT(bar()->isVisible() || showToolbar(), TestWaits::kHangMs);
        }
        // The host sees at least invite, chat, layout, settings, check-in,
        // audio, video and the end.
        QVERIFY(pressed >= 8);
    }

    // A screen reader finds the painted rows of the more menu: each a menu
    // item named by the text painted on it, where it is painted (the pointer
    // there lights that row), and its press action opens what a click on
    // the row opens, closing the menu.
    void moreMenuRowsReachTheReader_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QByteArray>("windowClass");
        QTest::newRow("邀请") << int(DlgShareToolMoreMenu::RowInvite) << QByteArray("MainUIMeetingShareDlg");
        QTest::newRow("会议设置") << int(DlgShareToolMoreMenu::RowMeetingSet)
                              << QByteArray("MeetingMoreSettingsBasicSettingDlg");
        QTest::newRow("音频设置") << int(DlgShareToolMoreMenu::RowAudioSet)
                              << QByteArray("MeetingMoreSettingsAudioSettingDlg");
    }
    void moreMenuRowsReachTheReader()
    {
        QFETCH(int, row);
        QFETCH(QByteArray, windowClass);
        QVERIFY(join());
        QVERIFY(share(DlgSelectShareSource::TypeScreen));
        QVERIFY(showToolbar());
        clickButton(DlgShareToolBar::BtnMore);
        QVERIFY(moreMenu()->isVisible());
        // Taken before the loop moves the pointer over the rows, so no highlighted row is in the
        // picture.
        const QImage painted = moreMenu()->grab().toImage();
        QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(moreMenu());
        QVERIFY(menu);
        QCOMPARE(menu->text(QAccessible::Name), QStringLiteral("更多"));
        const QVector<DlgShareToolMoreMenu::Item> rows = DlgShareToolMoreMenu::Rows(moreMenu()->CurrentState());
        // The reader must see exactly the rows the menu derives from its state, in the same order;
        // the loop then pairs child i with row i.
        QCOMPARE(menu->childCount(), rows.size());
        QAccessibleInterface* chosen = nullptr;
        for (int i = 0; i < rows.size(); ++i) {
            QAccessibleInterface* item = menu->child(i);
            QVERIFY(item && item->isValid());
            QCOMPARE(item->text(QAccessible::Name), rows[i].text);
            QCOMPARE(item->role(), QAccessible::MenuItem);
            QVERIFY(!item->state().invisible);
            // Both directions are checked, child to parent and parent to index, since a reader
            // walks the tree either way.
            QCOMPARE(item->parent(), menu);
            QCOMPARE(menu->indexOfChild(item), i);
            const QRect global = item->rect();
            // The accessibility interface works in screen coordinates, so the item's centre is
            // passed on as it is; for the painted picture the rectangle is first mapped back into
            // the menu.
            QCOMPARE(menu->childAt(global.center().x(), global.center().y()), item);
            // The row's text is painted within it (the icon left of it).
            const QRect local(moreMenu()->mapFromGlobal(global.topLeft()), global.size());
            // The left 40 pixels are cut off, so the icon cannot pass for text. The bounds of what
            // is found must still lie within the whole row.
            const WindowChecks::Ink ink = WindowChecks::inkIn(painted, local.adjusted(40, 0, 0, 0), 120);
            QVERIFY2(ink.pixels > 20 && local.contains(ink.bounds),
                     qPrintable(QStringLiteral("%1: %2 pixels of text, within %3,%4 %5x%6")
                                    .arg(rows[i].text)
                                    .arg(ink.pixels)
                                    .arg(ink.bounds.x())
                                    .arg(ink.bounds.y())
                                    .arg(ink.bounds.width())
                                    .arg(ink.bounds.height())));
            sendMouse(moreMenu(), QEvent::MouseMove, global.center(), Qt::NoButton, Qt::NoButton);
            // Ties the reported rectangle to the menu's own hit test: a pointer at its centre has
            // to light the very row that the child stands for.
            QCOMPARE(moreMenu()->highlightedRow(), int(rows[i].id));
            if (rows[i].id == row)
                chosen = item;
        }
        QVERIFY(chosen);

        // The window of the class that comes up after act, hidden again.
        const auto opens = [&windowClass](const std::function<void()>& act) -> QWidget* {
            // Works by the difference of two snapshots, so the window must not be visible yet. It
            // is hidden again after it was found, which lets the same helper notice it a second
            // time for the mouse click.
            const QSet<QWidget*> before = visibleWindows();
            act();
            QWidget* opened = nullptr;
            // None opened is the caller's failure.
            (void)QTest::qWaitFor(
                [&] {
                    for (QWidget* w : visibleWindows() - before)
                        if (w->metaObject()->className() == windowClass)
                            opened = w;
                    return opened != nullptr;
                },
                TestWaits::kHangMs);
            if (opened)
                opened->hide();
            return opened;
        };
        QAccessibleActionInterface* action = chosen->actionInterface();
        QVERIFY(action);
        // Press is the single action offered, so a reader has no other entry that would need
        // testing.
        QCOMPARE(action->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        QWidget* byReader = opens([action] { action->doAction(QAccessibleActionInterface::pressAction()); });
        QVERIFY2(byReader, windowClass.constData());
        QVERIFY(!moreMenu()->isVisible());
        QVERIFY(!bar()->isMoreMenuWanted());
        // The interface fetched earlier stays usable after the menu has closed and reports its row
        // as invisible.
        QVERIFY(chosen->state().invisible);

        QTRY_VERIFY_WITH_TIMEOUT(bar()->isVisible() || showToolbar(), TestWaits::kHangMs);
        clickButton(DlgShareToolBar::BtnMore);
        QVERIFY(moreMenu()->isVisible());
        const QRect rc = moreMenu()->rowRect(DlgShareToolMoreMenu::Row(row));
        QWidget* byClick = opens([&rc] { QTest::mouseClick(moreMenu(), Qt::LeftButton, {}, rc.center()); });
        // The same window object and not just the same class: the reader's way and the mouse's way
        // end in one place.
        QCOMPARE(byReader, byClick);
    }

    void endOfTheShareClosesWhatHangsFromTheToolbar()
    {
        QVERIFY(join());
        QVERIFY(share(DlgSelectShareSource::TypeScreen));
        QVERIFY(showToolbar());
        clickButton(DlgShareToolBar::BtnMore);
        QVERIFY(moreMenu()->isVisible());
        // The host ends the user's share while the menu is open.
        QVERIFY(ZelSim::adminCloseLocalShare("u10009"));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY_WITH_TIMEOUT(!QGlobalData::Instance().IsSelfShare(), TestWaits::kHangMs);
        QVERIFY(!bar()->isVisible());
        QVERIFY(!moreMenu()->isVisible());
        // The wanted flag has to fall together with the menu. Left set, the button in the next
        // share would take its first click as a closing one.
        QVERIFY(!bar()->isMoreMenuWanted());
    }

    void releaseOnTheMenusMarginClosesItWithoutARow()
    {
        QVERIFY(join());
        QVERIFY(share(DlgSelectShareSource::TypeScreen));
        QVERIFY(showToolbar());
        clickButton(DlgShareToolBar::BtnMore);
        QSignalSpy invite(moreMenu(), &DlgShareToolMoreMenu::sigShareToolMoreMenuClickInvate);
        QSignalSpy chat(moreMenu(), &DlgShareToolMoreMenu::sigShareToolMoreMenuClickChat);
        // The rows start 8 pixels down, so a release at 4 is inside the menu and on no row.
        QTest::mouseClick(moreMenu(), Qt::LeftButton, {}, QPoint(60, 4));
        QVERIFY(!moreMenu()->isVisible());
        QCOMPARE(invite.count() + chat.count(), 0);
    }

    // ---- dragging and clicking ----

    void shortMovesClickLongOnesDrag_data()
    {
        QTest::addColumn<int>("dx");
        QTest::addColumn<bool>("clicks");
        QTest::newRow("7 pixels click") << 7 << true;
        QTest::newRow("8 pixels drag") << 8 << false;
    }
    void shortMovesClickLongOnesDrag()
    {
        QFETCH(int, dx);
        QFETCH(bool, clicks);
        QVERIFY(join());
        QVERIFY(share(DlgSelectShareSource::TypeScreen));
        QVERIFY(showToolbar());
        QSignalSpy attendee(bar(), &DlgShareToolBar::sigShareToolClickAttendee);
        const QPoint at = bar()->buttonRect(DlgShareToolBar::BtnAttendee).center();
        const QPoint before = bar()->pos();
        // The window moves along with the pointer, so after 7 pixels the release is still over the
        // attendee button and counts as its click; from 8 on the press was a drag. The bar keeps
        // its new place in both cases.
        dragBy(bar(), at, QPoint(dx, 0));
        QCOMPARE(attendee.count(), clicks ? 1 : 0);
        QCOMPARE(bar()->pos(), before + QPoint(dx, 0));
        // The tip bar stays with the toolbar.
        QCOMPARE(tip()->x(), bar()->x() + (606 - tip()->width()) / 2);
    }

    void dragStopsAtTheScreensEdge()
    {
        QVERIFY(join());
        QVERIFY(share(DlgSelectShareSource::TypeScreen));
        QVERIFY(showToolbar());
        // The limits are taken over all screens, as the toolbar may be dragged from one to
        // another; it stops at the outermost right and bottom edges.
        int right = 0;
        int bottom = 0;
        for (const QScreen* screen : QGuiApplication::screens()) {
            right = qMax(right, screen->availableGeometry().right());
            bottom = qMax(bottom, screen->availableGeometry().bottom());
        }
        dragBy(bar(), QPoint(30, 30), QPoint(5000, 5000));
        // The right and bottom of a QRect are one less than its size suggests. On a single screen
        // with 1920 x 1040 available they are 1919 and 1039, so the bar stops at (1313, 963).
        QCOMPARE(bar()->pos(), QPoint(right - 606, bottom - 76));
    }

    void tipBarDragsTheToolbarAndKeepsRoomForIt()
    {
        QVERIFY(join());
        QVERIFY(share(DlgSelectShareSource::TypeScreen));
        QVERIFY(showToolbar());
        int bottom = 0;
        for (const QScreen* screen : QGuiApplication::screens())
            bottom = qMax(bottom, screen->availableGeometry().bottom());
        dragBy(tip(), QPoint(10, 10), QPoint(0, 5000));
        // The tip stops early enough for the 76 pixels of the toolbar beneath its own 28. With a
        // bottom of 1039 it stands at 935, the toolbar starts at 963 and its last row is 1038.
        QCOMPARE(tip()->y(), bottom - 76 - 28);
        // The toolbar below it, in the lower half of the screen.
        QVERIFY(!tip()->IsUpperScreen());
        QCOMPARE(bar()->y(), tip()->geometry().bottom() + 1);
        QCOMPARE(bar()->x(), tip()->x() + (tip()->width() - 606) / 2);
        QVERIFY(tip()->isVisible());
    }

    // ---- hidden when idle ----

    void toolbarHidesAfterFiveSecondsAwayAndComesBack()
    {
        QVERIFY(join());
        QVERIFY(share(DlgSelectShareSource::TypeScreen));
        QVERIFY(showToolbar());
        // Well away from both bars, since a pointer over the tip would bring the toolbar back
        // instead of letting the idle time run.
        QCursor::setPos(tip()->geometry().bottomRight() + QPoint(300, 300));
        tip()->HoverTick();   // the idle clock starts
        // Exactly 5000 ms must still keep the toolbar and one more millisecond hides it. The step
        // clock makes that border testable, which a real timer could not do reliably.
        m_clock.now += 5000;
        tip()->HoverTick();
        QVERIFY(bar()->isVisible());   // not more than 5000 ms yet
        m_clock.now += 1;
        tip()->HoverTick();
        QVERIFY(!bar()->isVisible());
        // The pointer over the tip bar brings it back.
        QCursor::setPos(tip()->geometry().center());
        tip()->HoverTick();
        QVERIFY(bar()->isVisible());
    }

    void openMicrophoneMenuKeepsTheToolbar()
    {
        QVERIFY(join());
        QVERIFY(share(DlgSelectShareSource::TypeScreen));
        QVERIFY(showToolbar());
        clickButton(DlgShareToolBar::BtnMicArrow);
        QCursor::setPos(tip()->geometry().bottomRight() + QPoint(300, 300));
        tip()->HoverTick();
        // A second more than what hides the toolbar when no picker is open, so its staying must
        // come from the microphone's picker.
        m_clock.now += 6000;
        tip()->HoverTick();
        QVERIFY(bar()->isVisible());
    }

    // ---- the tip bar's counters and texts ----

    void countersOfAHost()
    {
        QVERIFY(join(RoomTest::Join::asHost()));
        QVERIFY(share(DlgSelectShareSource::TypeScreen));
        // More than two digits can show, so the text stops at 99+ while the counter itself runs on
        // to 120.
        for (int i = 0; i < 120; ++i)
            emit tip()->sigHadRecvMessage();
        emit tip()->sigPrivilegeApply(3);
        QCOMPARE(tip()->msgText(), QStringLiteral("消息99+"));
        QCOMPARE(tip()->applyText(), QStringLiteral("申请3"));
        // The bar is as wide as its sections together, and a section without a count takes no
        // room. That is why the width shrinks step by step in the checks below.
        QCOMPARE(tip()->width(), tip()->shareSectionWidth() + tip()->applySectionWidth() + tip()->msgSectionWidth());
        QCOMPARE(tip()->height(), 28);
        ZEL_VERIFY_NO_PROBLEMS(WindowChecks::clippedPaintedTexts(tip()));
        QVERIFY(tip()->IsHasNotHandleApply());
        // A click on the application section opens the application list.
        QSignalSpy apply(tip(), &DlgShareTipBar::sigClickApplyTip);
        QTest::mouseClick(tip(), Qt::LeftButton, {}, tip()->applyHitRect().center());
        QCOMPARE(apply.count(), 1);
        // One on the message section opens the chat, which reads them all.
        QTest::mouseClick(tip(), Qt::LeftButton, {}, tip()->msgHitRect().center());
        QTRY_VERIFY_WITH_TIMEOUT(room()->form()->pushButtonChat->isChecked(), TestWaits::kHangMs);
        QCOMPARE(tip()->msgCount(), 0);
        QCOMPARE(tip()->width(), tip()->shareSectionWidth() + tip()->applySectionWidth());
        // Bad counts: never below zero.
        emit tip()->sigPrivilegeApply(-4);
        QCOMPARE(tip()->applyCount(), 0);
        QCOMPARE(tip()->width(), tip()->shareSectionWidth());
    }

    void attendeeKeepsNoApplications()
    {
        QVERIFY(join());
        // The count is refused by role: the same signal gives a host his application section,
        // while an attendee stays at 0.
        emit tip()->sigPrivilegeApply(5);
        QCOMPARE(tip()->applyCount(), 0);
        QVERIFY(!tip()->IsHasNotHandleApply());
    }

    void receivedChatCountsWhileTheChatIsHidden()
    {
        QVERIFY(join());
        QVERIFY(share(DlgSelectShareSource::TypeScreen));
        // The bar is shared between the tests and may still carry messages from an earlier one, so
        // the check is for one more and not for a fixed number.
        const int before = tip()->msgCount();
        QVERIFY(ZelSim::sayFrom("u20001", QStringLiteral("<b>你好</b>"), false));
        QVERIFY(ZelSim::settle());
        QCOMPARE(tip()->msgCount(), before + 1);
        QVERIFY(tip()->IsHasNotReadMsg());
    }

    void pauseAndResumeText()
    {
        QVERIFY(join());
        QVERIFY(share(DlgSelectShareSource::TypeWindow));
        QVERIFY(ZelSim::setLocalSharePaused(true));
        QVERIFY(ZelSim::settle());
        QCOMPARE(tip()->shareText(), QStringLiteral("您的共享已暂停"));
        QVERIFY(ZelSim::setLocalSharePaused(false));
        QVERIFY(ZelSim::settle());
        QCOMPARE(tip()->shareText(), QStringLiteral("您当前正在共享"));
        // A hidden and shown bar starts anew.
        QVERIFY(ZelSim::setLocalSharePaused(true));
        QVERIFY(ZelSim::settle());
        emit tip()->sigShowShareTipBar(false);
        emit tip()->sigShowShareTipBar(true);
        QCOMPARE(tip()->shareText(), QStringLiteral("您当前正在共享"));
    }

    void dualModeSwitchHidesTheToolbarAndCentresTheTip()
    {
        QVERIFY(join());
        QVERIFY(share(DlgSelectShareSource::TypeScreen));
        QVERIFY(showToolbar());
        // The tip stood centred under the toolbar. With the toolbar gone it must return to the
        // middle of the room's screen, wherever that is.
        emit QGlobalData::Instance().sigSwitchDualMode(false);
        QVERIFY(!bar()->isVisible());
        QVERIFY(tip()->isVisible());
        const QRect rcRoom = ExtendScreenManager::GetInstance()->GetDlgRoomSouldInScreen();
        QCOMPARE(tip()->x(), rcRoom.left() + (rcRoom.width() - tip()->width()) / 2);
    }

    // ---- the subtitle strip over the share ----

    // The strip (250 high) lies as low in the work area as it can, clear of
    // the picture in picture and the annotation tools, whose boxes it would
    // otherwise cover or be covered by; with no room above them, along the
    // bottom.
    void subtitleStripKeepsClearOfTheSmallWindows_data()
    {
        QTest::addColumn<QRect>("avail");
        QTest::addColumn<QVector<QRect>>("keepClear");
        QTest::addColumn<QRect>("strip");
        const QRect avail(0, 0, 1920, 1040);
        const QRect pip(1580, 840, 320, 180);   // 20 px in from the lower right
        const QRect tools(600, 990, 700, 44);
        // With nothing to avoid, the strip takes the full width at the bottom: 1040 - 250 = 790.
        QTest::newRow("nothing beside it") << avail << QVector<QRect>{} << QRect(0, 790, 1920, 250);
        QTest::newRow("picture in picture at the lower right")
            << avail << QVector<QRect>{pip} << QRect(0, 590, 1920, 250);
        QTest::newRow("tools along the bottom") << avail << QVector<QRect>{tools} << QRect(0, 740, 1920, 250);
        // Both boxes reach into the bottom band, and the higher one decides: 840 - 250 = 590,
        // which clears the tools at 990 as well.
        QTest::newRow("tools and picture in picture") << avail << QVector<QRect>{tools, pip} << QRect(0, 590, 1920, 250);
        QTest::newRow("picture in picture dragged high")
            << avail << QVector<QRect>{QRect(100, 100, 320, 180)} << QRect(0, 790, 1920, 250);
        QTest::newRow("picture in picture dragged to the middle, tools low")
            << avail << QVector<QRect>{QRect(800, 500, 320, 180), tools} << QRect(0, 740, 1920, 250);
        // The box covers the rows 611 to 790 and so shares one row with the band that starts at
        // 790. The strip moves above it, to 611 - 250 = 361.
        QTest::newRow("picture in picture touching the band's top")
            << avail << QVector<QRect>{QRect(0, 611, 320, 180)} << QRect(0, 361, 1920, 250);
        // One pixel higher the box ends at 789, just clear of the band, and the strip stays down.
        QTest::newRow("picture in picture just above the band")
            << avail << QVector<QRect>{QRect(0, 610, 320, 180)} << QRect(0, 790, 1920, 250);
        // Above the box the strip would start at 200 - 250 = -50, outside the work area, so it
        // falls back to the bottom, 400 - 250 = 150, and overlaps the box.
        QTest::newRow("a low screen, no room above it")
            << QRect(0, 0, 1024, 400) << QVector<QRect>{QRect(684, 200, 320, 180)} << QRect(0, 150, 1024, 250);
        // The work area starts at 30 and ends at 1024, so the strip would lie at 774 and meets the
        // box at 824; it goes to 824 - 250 = 574. Positions are those of the whole desktop, not of
        // the screen.
        QTest::newRow("second screen under a top panel")
            << QRect(1920, 30, 1280, 994) << QVector<QRect>{QRect(2860, 824, 320, 180)} << QRect(1920, 574, 1280, 250);
        // The box's rows would collide, but it ends left of 1920, where this screen begins, so it
        // does not count.
        QTest::newRow("picture in picture on the other screen")
            << QRect(1920, 0, 1280, 1024) << QVector<QRect>{pip} << QRect(1920, 774, 1280, 250);
    }
    void subtitleStripKeepsClearOfTheSmallWindows()
    {
        QFETCH(QRect, avail);
        QFETCH(QVector<QRect>, keepClear);
        QFETCH(QRect, strip);
        // A static calculation on rectangles, so screens of different sizes can be tried without
        // having them.
        QCOMPARE(DlgShareTipBar::SubtitleStripRect(avail, 250, keepClear), strip);
    }

    // ---- the bar's life ----

    // Released, the bar goes with its counts; the next room's share gets a
    // new one that shows, counts and brings the toolbar as the first did.
    void releasedBarIsMadeAnew()
    {
        // A QPointer becomes null when its object is destroyed, so the check after Release() shows
        // that the bar is really gone at that point and not just hidden.
        QPointer<DlgShareTipBar> old = tip();
        emit old->sigHadRecvMessage();
        QCOMPARE(old->msgCount(), 1);
        DlgShareTipBar::Release();
        QVERIFY(old.isNull());
        // The new bar knows nothing of the step clock given to the first one, and the hover tests
        // depend on it.
        tip()->SetClock(m_clock.fn());
        QCOMPARE(tip()->msgCount(), 0);
        QVERIFY(join());
        QVERIFY(share(DlgSelectShareSource::TypeScreen));
        QCOMPARE(tip()->shareText(), QStringLiteral("您当前正在共享"));
        QVERIFY(showToolbar());
        // The room's toolbar follows the new bar's share state.
        QVERIFY(room()->form()->toolbarWidget->isShareOn());
    }

};

ZEL_TEST_MAIN(TstShareToolbar)
#include "tst_sharetoolbar.moc"
