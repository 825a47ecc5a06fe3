// The frameless room: resizing from an edge, dragging by the title area,
// restoring a maximised room by dragging it, the drop-down menu closing on
// outside clicks, the popped-out attendee list keeping its search, a click
// closing the attendee frame's pop-up. The cursor comes from a seam:
// offscreen has no pointer.
#include "AttendeeListProbe.h"
#include "RoomFixture.h"

#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Shell/ResizeableWindowWidget.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "MeetingRoom/Toolbar/ToolbarButton.h"
#include "MeetingRoom/Shell/WidgetForAttendeeBtnDrop.h"
#include "MeetingRoom/Shell/WindowTitleWidget.h"

#include <QMouseEvent>
#include <QSignalSpy>

using namespace ControllerTest;

// Drives a joined room with hand-made mouse events and checks what follows in geometry, cursor
// shape, menus and panels. A test first joins through m_room, then sends presses, moves and
// releases with global points, and reads the result from the room, its form or a signal spy. The
// cursor position the room asks for comes from m_ptCursor, through a source installed before the
// first test and taken out after the last. After each test or data row the room is closed and the
// override cursors are popped, so the next one joins afresh.
class TstMeetingRoomFrameless : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;
    // Global coordinates. It keeps its last value from one test to the next, so a test whose
    // result depends on the cursor sets it first; send() alone leaves it unchanged.
    QPoint m_ptCursor;

    RoomTest::RoomFixture m_room;

    // Returns null when the join fails. Callers check it with QVERIFY, which can leave a void test
    // function but not this one, as it returns a pointer.
    MeetingRoomDialog* joinRoom()
    {
        RoomTest::Join how;
        how.settledOnly().clearJournal = false;
        return m_room.join(how) ? m_room.room() : nullptr;
    }
    // Delivers the event straight to w, with no hit testing by Qt, so a point outside w still
    // reaches it; the outside click on the drop-down menu relies on that. button is the one that
    // changed and buttons are those held afterwards: a press passes the left button in both, a
    // drag move only in buttons, a release only in button.
    static void send(QWidget* w, QEvent::Type type, const QPoint& ptGlobal, Qt::MouseButton button,
                     Qt::MouseButtons buttons)
    {
        // The local position is derived from the global one, so both agree even after an earlier
        // step has moved the window.
        QMouseEvent ev(type, w->mapFromGlobal(ptGlobal), ptGlobal, button, buttons, Qt::NoModifier);
        // sendEvent returns after the handlers have run, so the event can live on the stack and
        // callers can check the result at once.
        QApplication::sendEvent(w, &ev);
    }
    void moveTo(QWidget* w, const QPoint& pt, Qt::MouseButtons buttons = Qt::NoButton)
    {
        // Set before the event goes out, so a handler that asks the source sees the same point as
        // the event carries.
        m_ptCursor = pt;
        send(w, QEvent::MouseMove, pt, Qt::NoButton, buttons);
    }

    // The attendee panel docked at the room's right edge, opened by its toolbar button.
    static void openAttendeePanel(MeetingRoomDialog* r)
    {
        // Callers show the room first: the drop button counts as visible only when its parents are
        // visible too.
        QTest::mouseClick(r->form()->toolbarWidget->button(QStringLiteral("toolButtonAttendee")), Qt::LeftButton);
        QTRY_VERIFY(r->form()->pushButtonDrop->isVisible());
    }

private slots:
    void initTestCase()
    {
        m_run.begin();
        // The lambda captures this test object, so the source must be replaced before the object
        // goes away; cleanupTestCase does that.
        MeetingRoomDialog::SetCursorPosSource([this] { return m_ptCursor; });
    }
    void cleanupTestCase()
    {
        MeetingRoomDialog::SetCursorPosSource({});
        m_run.end();
    }
    void cleanup()
    {
        QVERIFY(m_room.close());
        // Closing the room leaves an arrow override of the controller's.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }

    void edgeCursorAndResize()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        r->setGeometry(10, 20, 900, 560);
        const QRect rc = r->geometry();
        QWidget* frame = r->form()->MeetingRoomDialogFrame;
        // With the room at x 10 and 900 wide, this is x 908, one pixel inside the last column at
        // 909. Area 6 stands for the right edge here, and 0 for no edge.
        moveTo(frame, rc.topLeft() + QPoint(rc.width() - 2, 200));
        QCOMPARE(r->resizeArea(), 6);
        QCOMPARE(r->cursor().shape(), Qt::SizeHorCursor);
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::SizeHorCursor);
        moveTo(frame, rc.topLeft() + QPoint(rc.width() / 2, rc.height() / 2));
        QCOMPARE(r->resizeArea(), 0);
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
        // One override cursor of ours at most.
        QGuiApplication::restoreOverrideCursor();
        QVERIFY(!QGuiApplication::overrideCursor());
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);

        // Press on the right edge, drag outward: the room follows.
        const QPoint ptEdge = rc.topLeft() + QPoint(rc.width() - 1, 200);
        moveTo(frame, ptEdge);
        send(frame, QEvent::MouseButtonPress, ptEdge, Qt::LeftButton, Qt::LeftButton);
        QVERIFY(r->IsMeetingResizing());
        // The press was at x 909 and the move goes to 949, so the width grows from 900 to 940
        // while the left edge stays at 10.
        moveTo(frame, ptEdge + QPoint(40, 0), Qt::LeftButton);
        QCOMPARE(r->width(), rc.width() + 40);
        QCOMPARE(r->x(), rc.x());
        send(frame, QEvent::MouseButtonRelease, ptEdge + QPoint(40, 0), Qt::LeftButton, Qt::NoButton);
        QVERIFY(!r->IsMeetingResizing());
    }

    void maximisedDragRestoresOnTheEighthStep()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        // The rectangle the room returns to when the drag restores it. It differs from the present
        // geometry in position and size, so the restore can't be mistaken for a move.
        r->m_rcNormal = QRect(50, 40, 880, 540);
        r->setGeometry(0, 0, 1000, 700);
        r->GetMeetingRoomTitlePtr()->m_bMaximized = true;
        QSignalSpy moved(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigMeetingRoomHadMove);
        QPoint pt(300, 10);
        send(r, QEvent::MouseButtonPress, pt, Qt::LeftButton, Qt::LeftButton);
        QVERIFY(r->IsMeetingMoving());
        for (int i = 0; i < 4; ++i) {
            pt += QPoint(3, 2);
            send(r, QEvent::MouseMove, pt, Qt::NoButton, Qt::LeftButton);
        }
        QCOMPARE(moved.count(), 4);
        // Four steps of (3, 2) add up to (12, 8), and the room began at the origin. Up to here the
        // maximised room simply follows the cursor.
        QCOMPARE(r->pos(), QPoint(12, 8));
        // An interrupted drag continues the count.
        send(r, QEvent::MouseButtonRelease, pt, Qt::LeftButton, Qt::NoButton);
        QVERIFY(!r->IsMeetingMoving());
        send(r, QEvent::MouseButtonPress, pt, Qt::LeftButton, Qt::LeftButton);
        for (int i = 0; i < 3; ++i) {
            pt += QPoint(1, 1);
            send(r, QEvent::MouseMove, pt, Qt::NoButton, Qt::LeftButton);
        }
        QCOMPARE(moved.count(), 7);
        // Four steps before the release and three after it make seven, so this is the eighth. It
        // restores m_rcNormal instead of moving the room, which is why the signal count stays at
        // 7.
        pt += QPoint(1, 1);
        send(r, QEvent::MouseMove, pt, Qt::NoButton, Qt::LeftButton);
        QCOMPARE(moved.count(), 7);
        QCOMPARE(r->geometry(), QRect(50, 40, 880, 540));
        // The next step puts the room's top 10 px above the cursor.
        r->GetMeetingRoomTitlePtr()->m_bMaximized = false;
        pt += QPoint(5, 5);
        send(r, QEvent::MouseMove, pt, Qt::NoButton, Qt::LeftButton);
        QCOMPARE(r->y(), pt.y() - 10);
        send(r, QEvent::MouseButtonRelease, pt, Qt::LeftButton, Qt::NoButton);
    }

    void dropMenuClosesOnOutsideClicks()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        r->show();
        openAttendeePanel(r);
        m_ptCursor = QPoint(600, 100);
        QTest::mouseClick(r->form()->pushButtonDrop, Qt::LeftButton);
        QWidget* menu = r->sideMenu();
        QVERIFY(menu);
        QVERIFY(menu->isVisible());
        // Under its button, wherever the cursor is.
        QWidget* drop = r->form()->pushButtonDrop;
        QVERIFY(menu->y() >= drop->mapToGlobal(QPoint(0, drop->height())).y());
        // The menu's position is used as a global point. Both clicks are sent to the room, not to
        // the menu, because it is the room that decides by the point whether to close it.
        const QPoint inside = menu->pos() + QPoint(2, 2);
        send(r, QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton);
        send(r, QEvent::MouseButtonRelease, inside, Qt::LeftButton, Qt::NoButton);
        QVERIFY(menu->isVisible());
        const QPoint outside = menu->pos() + QPoint(menu->width() + 20, menu->height() + 20);
        send(r, QEvent::MouseButtonPress, outside, Qt::LeftButton, Qt::LeftButton);
        send(r, QEvent::MouseButtonRelease, outside, Qt::LeftButton, Qt::NoButton);
        QVERIFY(!menu->isVisible());
    }

    // The drop button's menu pops the docked panel out into a window of its own.
    void dropMenuPopsThePanelOut()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        r->show();
        openAttendeePanel(r);
        QWidget* panel = r->form()->WidgetAttendeeAndChat;
        QVERIFY(!panel->isWindow());
        m_ptCursor = QPoint(700, 120);
        QTest::mouseClick(r->form()->pushButtonDrop, Qt::LeftButton);
        QTRY_VERIFY(r->sideMenu()->isVisible());
        QTest::mouseClick(r->sideMenuPopupButton(), Qt::LeftButton);
        QVERIFY(!r->sideMenu()->isVisible());
        // Style 4 is the popped-out state; the drag test further down sets the same value
        // directly.
        QCOMPARE(r->m_emAttendeeStyle, 4);
        QVERIFY(panel->isWindow());
        QVERIFY(panel->isVisible());
    }

    // Popped out, the attendee list keeps the search typed into it: the
    // pop-out itself filters the list again, before any refresh comes.
    void poppedOutListKeepsTheSearch()
    {
        QVERIFY(m_room.join());
        MeetingRoomDialog* r = m_room.room();
        r->show();
        AttendeeMyWidget* list = AttendeeListProbe::openRoomList(r);
        QVERIFY(list);
        QTRY_VERIFY(AttendeeListProbe::rowOf(list, "u10009"));
        TestSupport::typeText(r->form()->searchLineEdit, QStringLiteral("李四"));
        // The row of u10009 must be gone before the pop-out, otherwise its absence at the end
        // would prove nothing about the search being kept.
        QTRY_VERIFY(!AttendeeListProbe::rowOf(list, "u10009"));
        QVERIFY(AttendeeListProbe::rowOf(list, "u20001"));

        m_ptCursor = QPoint(700, 120);
        QTest::mouseClick(r->form()->pushButtonDrop, Qt::LeftButton);
        QTRY_VERIFY(r->sideMenu()->isVisible());
        // Created after the typing and just before the click, so it counts only the search that
        // the pop-out itself sends. The count is read without waiting: the signal has to come
        // during the click.
        QSignalSpy searches(&QGlobalData::Instance(), &QGlobalDataSignals::sigSearchAttendeeListByText);
        QTest::mouseClick(r->sideMenuPopupButton(), Qt::LeftButton);
        QVERIFY(r->form()->WidgetAttendeeAndChat->isWindow());
        QCOMPARE(searches.count(), 1);
        QCOMPARE(searches.first().first().toString(), QStringLiteral("李四"));
        QTRY_VERIFY(AttendeeListProbe::rowOf(list, "u20001"));
        QVERIFY(!AttendeeListProbe::rowOf(list, "u10009"));
    }

    // A click in the room closes the pop-up of the attendee panel's frame.
    void clickInTheRoomClosesTheAttendeePopup()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        r->show();
        openAttendeePanel(r);
        ResizeableWindowWidget* frame = r->form()->widgetAttendee;
        frame->showPopup();
        // isVisibleTo asks about the pop-up relative to its frame, so the answer doesn't depend on
        // whether the frame's own parents are shown.
        QVERIFY(frame->framePopup()->isVisibleTo(frame));
        const QPoint pt = r->mapToGlobal(QPoint(r->width() / 3, r->height() / 2));
        send(r, QEvent::MouseButtonPress, pt, Qt::LeftButton, Qt::LeftButton);
        send(r, QEvent::MouseButtonRelease, pt, Qt::LeftButton, Qt::NoButton);
        QVERIFY(!frame->framePopup()->isVisibleTo(frame));
    }

    void clickInTheVideoAreaTogglesTheToolbar()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        r->show();
        QWidget* toolbar = r->form()->toolbarWidget;
        // Shown explicitly so the starting state is known: the first click has to hide the toolbar
        // and the second, at the same point, has to bring it back.
        toolbar->show();
        QVERIFY(toolbar->isVisible());
        const QPoint pt = r->mapToGlobal(QPoint(r->width() / 2, r->height() / 2));
        send(r, QEvent::MouseButtonPress, pt, Qt::LeftButton, Qt::LeftButton);
        send(r, QEvent::MouseButtonRelease, pt, Qt::LeftButton, Qt::NoButton);
        QVERIFY(!toolbar->isVisible());
        send(r, QEvent::MouseButtonPress, pt, Qt::LeftButton, Qt::LeftButton);
        send(r, QEvent::MouseButtonRelease, pt, Qt::LeftButton, Qt::NoButton);
        QVERIFY(toolbar->isVisible());
    }

    void poppedOutPanelFollowsTheDrag_data()
    {
        // A style of 4 marks which panel is popped out, and the other stays 0. The expected size
        // depends on that panel and, for the attendee panel, on the role: 400 x 460 for a plain
        // attendee, 520 x 500 for an administrator or host.
        QTest::addColumn<int>("attendeeStyle");
        QTest::addColumn<int>("chatStyle");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("roleMessage");   // 0: none
        QTest::addColumn<int>("roleNow");
        QTest::newRow("attendee panel, attendee") << 4 << 0 << QSize(400, 460) << 0 << 0;
        // The role the user has now, not the one the join gave.
        QTest::newRow("attendee panel, made administrator") << 4 << 0 << QSize(520, 500) << 2068 << 2;
        QTest::newRow("attendee panel, made host") << 4 << 0 << QSize(520, 500) << 2069 << 1;
        QTest::newRow("chat panel") << 0 << 4 << QSize(520, 580) << 0 << 0;
    }
    void poppedOutPanelFollowsTheDrag()
    {
        QFETCH(int, attendeeStyle);
        QFETCH(int, chatStyle);
        QFETCH(QSize, size);
        QFETCH(int, roleMessage);
        QFETCH(int, roleNow);
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        if (roleMessage != 0) {
            QVERIFY(ZelSim::hostActsOnLocal(roleMessage));
            QVERIFY(ZelSim::settle());
            // The size is chosen by the current role, so the drag must not start before the local
            // record carries the new one.
            QTRY_COMPARE(QGlobalData::Instance().GetLocalVideoCtrlPtr()->GetRole(), roleNow);
        }
        r->m_emAttendeeStyle = attendeeStyle;
        r->m_iChatWidgetStyle = chatStyle;
        QWidget* panel = r->form()->WidgetAttendeeAndChat;
        // Pops the panel out by hand. Changing the parent or the window flags hides a widget, and
        // the test never shows it again, so the visibility checked after the press comes from
        // handling that press.
        panel->setParent(nullptr);
        panel->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        panel->setGeometry(100, 100, 300, 300);
        QPoint pt(150, 110);
        send(panel, QEvent::MouseButtonPress, pt, Qt::LeftButton, Qt::LeftButton);
        QVERIFY(panel->isVisible());
        pt += QPoint(30, 20);
        send(panel, QEvent::MouseMove, pt, Qt::NoButton, Qt::LeftButton);
        // The press at (150, 110) grabs the panel 50 px right of and 10 px below its corner at
        // (100, 100). With the cursor at (180, 130) the corner lands on (130, 120), although the
        // size changes in the same step.
        QCOMPARE(panel->pos(), QPoint(130, 120));
        QCOMPARE(panel->size(), size);
        // Without the left button held the panel stays.
        send(panel, QEvent::MouseMove, pt + QPoint(50, 50), Qt::NoButton, Qt::NoButton);
        QCOMPARE(panel->pos(), QPoint(130, 120));
        send(panel, QEvent::MouseButtonRelease, pt, Qt::LeftButton, Qt::NoButton);
        panel->hide();
        // Back under its frame, the panel is an ordinary child again and belongs to the room when
        // cleanup closes it. setParent with a parent alone also drops the window flags set above.
        panel->setParent(r->form()->frameAttendeeAndChat);
    }

    void rectAfterScreenGone_data()
    {
        QTest::addColumn<QRect>("room");
        QTest::addColumn<QRect>("result");
        const QRect fallback(0, 0, 800, 560);
        QTest::newRow("still on a screen") << QRect(100, 50, 600, 400) << QRect(100, 50, 600, 400);
        // Centred in the 800 x 560 area that is left: (800 - 600) / 2 = 100 and (560 - 400) / 2 =
        // 80. The last row, at 1000 x 700, doesn't fit and takes the whole area instead.
        QTest::newRow("on the gone screen") << QRect(900, 100, 600, 400) << QRect(100, 80, 600, 400);
        QTest::newRow("larger than what is left") << QRect(820, 0, 1000, 700) << fallback;
    }
    void rectAfterScreenGone()
    {
        QFETCH(QRect, room);
        QFETCH(QRect, result);
        const QRect gone(800, 0, 1280, 800);
        // The list still contains the gone screen, so it has to be left out when looking for a
        // screen that holds the room.
        QCOMPARE(MeetingRoomDialog::RectAfterScreenGone(room, gone, {QRect(0, 0, 800, 600), gone},
                                                        QRect(0, 0, 800, 560)),
                 result);
    }

    // The screen the room was on goes away: the room comes back on the
    // remaining one and keeps working.
    void unpluggedScreenBringsTheRoomBack()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        // A minimum of 0 x 0 would hand the minimum back to the form's layout.
        r->setMinimumSize(1, 1);
        r->setGeometry(900, 100, 500, 300);
        // The normal rectangle lies on the gone screen as well. It has to be brought back too, or
        // a later return to the normal state would put the room out of sight.
        r->m_rcNormal = r->geometry();
        r->onScreenGone(QRect(800, 0, 1280, 800));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QVERIFY2(screen.contains(r->geometry().center()), qPrintable(QString::number(r->x())));
        QVERIFY(screen.contains(r->normalRect().center()));
        // Its size is kept, within the minimum the room's layout may have
        // set meanwhile (the title bar's width).
        QCOMPARE(r->size(), QSize(500, 300).expandedTo(r->minimumSize()));
        // Still usable: the window states still switch.
        r->slotShowNormal();
        QVERIFY(screen.contains(r->geometry().center()));
    }
};

ZEL_PROGRAM_TEST_MAIN(TstMeetingRoomFrameless)
#include "tst_meetingroomframeless.moc"
