// The room's toolbar on its own: its painted buttons, placement, the idle
// auto-hide and its return on pointer movement, the device buttons showing
// the local media state and asking for its opposite, the meeting lock and
// the small setters.
#include "TestSupport.h"
#include "ToastProbe.h"

#include "Common/GenerateResources.h"
#include "Common/Toast.h"
#include "Dialog/QDlgMessageBox.h"
#include "MeetingRoom/Share/DlgShareToolBar.h"
#include "MeetingRoom/Session/LocalMedia.h"
#include "MeetingRoom/Session/ShareRights.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "MeetingRoom/Toolbar/ToolbarButton.h"
#include "QGlobalData.h"
#include "QGlobalDataSignals.h"
#include "QGlobalFunc.h"
#include "ZelMeetingDLL.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QThread>

#include <limits>

namespace {
using ToastProbe::toastTexts;

// The meeting as the share button reads it, without the library.
class FixedShareRights : public ShareRights {
public:
    // The answers are fixed at construction, so a data row alone decides what the share button
    // sees.
    FixedShareRights(bool bDirect, bool bGroup, bool bCapture) : m_bDirect(bDirect), m_bGroup(bGroup), m_bCapture(bCapture) {}
    bool sharesDirectly() const override { return m_bDirect; }
    bool inGroupDiscussion() const override { return m_bGroup; }
    bool screenCapturePermitted() const override { return m_bCapture; }
    QString currentSharerName() const override { return QStringLiteral("李四"); }

private:
    bool m_bDirect, m_bGroup, m_bCapture;
};

// The log lines written while it lives.
class LogLines {
public:
    // Clears what an earlier instance collected before the handler goes in, so lines() starts
    // empty.
    LogLines() { s_lines.clear(); m_prev = qInstallMessageHandler(&LogLines::handler); }
    // Puts the former handler back; without this, later messages of the whole program would still
    // end up in s_lines.
    ~LogLines() { qInstallMessageHandler(m_prev); }
    static QStringList lines() { return s_lines; }

private:
    // Records the text and does not pass it on, so messages do not reach the former handler while
    // an instance lives.
    static void handler(QtMsgType, const QMessageLogContext&, const QString& msg) { s_lines << msg; }
    // Static because Qt's message handler is a plain function without a context pointer. Two
    // instances alive together would therefore share, and clear, the same list.
    static inline QStringList s_lines;
    QtMessageHandler m_prev = nullptr;
};

// Sends press and release straight to the widget, past the window system, so the given position
// reaches it whatever lies on top. The position is in the widget's own coordinates.
void pressAt(QWidget* w, QPoint pos)
{
    // The last two button arguments are the button that changed and the buttons held after the
    // event: left and left for the press, left and none for the release.
    QMouseEvent press(QEvent::MouseButtonPress, pos, w->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, w->mapToGlobal(pos), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}
} // namespace

// Time is driven by hand: a test moves m_now and calls onTimerCheckHide() itself, so five idle
// seconds cost nothing. Device state comes from a LocalMedia the toolbar is bound to where a test
// needs it, and ZelSim stands in for the meeting library and records the calls made to it.
class TstToolBarWidget : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    // Declared before the toolbar so that it is destroyed after it: a bound toolbar refers to this
    // object.
    std::unique_ptr<LocalMedia> m_media;
    std::unique_ptr<ToolBarWidget> m_toolbar;
    // Milliseconds read by the toolbar's clock. It is not reset between tests and just grows, so
    // tests work with differences and not with absolute values.
    qint64 m_now = 1000000;

    // Builds an unbound toolbar without a parent, which makes it a window of its own. It is not
    // shown here; tests that depend on visibility call show() themselves.
    ToolBarWidget* makeToolbar()
    {
        m_media = std::make_unique<LocalMedia>();
        m_toolbar = std::make_unique<ToolBarWidget>();
        // The lambda reads the member at each call, so raising m_now is enough to let time pass
        // for the toolbar.
        m_toolbar->setClock([this] { return m_now; });
        m_toolbar->resize(1159, 83);
        return m_toolbar.get();
    }
    // The toolbar showing a local media state, as in the room.
    ToolBarWidget* makeBoundToolbar()
    {
        makeToolbar();
        // From here on the device buttons follow m_media, so a test changes their pictures by
        // setting the state there.
        m_toolbar->setLocalMedia(m_media.get());
        return m_toolbar.get();
    }
    // Looks the button up by object name through the toolbar. Tests that take the name from a data
    // row check the result for null themselves.
    ToolbarButton* btn(const char* name) { return m_toolbar->button(QLatin1String(name)); }

private slots:
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        // One microphone, one speaker and one camera, kinds 0, 1 and 2, so that a test starts with
        // every device present and takes one away if it needs to.
        ZelSim::setDevices(0, {{"Mic", "m1"}});
        ZelSim::setDevices(1, {{"Speaker", "s1"}});
        ZelSim::setDevices(2, {{"Camera", "c1"}});
        // Comes after the device set-up so that the test begins with an empty journal.
        ZelSim::clearJournal();
    }
    void cleanup()
    {
        // The toolbar goes before the media state it may be bound to, and the user data goes last,
        // after the simulated library has settled.
        m_toolbar.reset();
        m_media.reset();
        // Several tests set this flag directly. Resetting it here also covers a test that failed
        // halfway, because Qt Test runs cleanup() in that case too.
        QGlobalFunc::m_bIsNewSkin = false;
        // Toasts left over would break the next test that expects none.
        ToastProbe::clearToasts();
        ZelSim::settle();
        m_data.reset();
    }

    void everyButtonIsPaintedWithItsPictureAndCaption_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("arrow");
        // The three device rows expect the "off" pictures because this toolbar is not bound to any
        // media state.
        QTest::newRow("mic") << "toolButtonMic" << "麦克风" << "tool_button_audiooff2.svg" << true;
        QTest::newRow("speaker") << "toolButtonSpeaker" << "扬声器" << "tool_button_speakoff.svg" << true;
        QTest::newRow("camera") << "toolButtonCamera" << "摄像头" << "tool_button_cameraoff.svg" << true;
        // No arrow is expected: this test gives the local user no host's or administrator's role,
        // which the invite arrow depends on.
        QTest::newRow("invite") << "toolButtonInvite" << "邀请" << "tool_button_invate.svg" << false;
        QTest::newRow("attendee") << "toolButtonAttendee" << "参会者" << "tool_button_attendee.svg" << false;
        QTest::newRow("share") << "toolButtonShareScreen" << "共享屏幕" << "tool_button_shareon2.svg" << false;
        QTest::newRow("chat") << "toolButtonChat" << "聊天" << "tool_button_chat.svg" << false;
        QTest::newRow("layout") << "toolButtonWindowLayout" << "窗口布局" << "tool_button_layout.svg" << false;
        QTest::newRow("help") << "toolButtonHelp" << "请求帮助" << "tool_button_help.svg" << false;
        QTest::newRow("dual") << "toolButtonDoubleScreenMode" << "双屏模式" << "tool_button_dualscreen.svg" << false;
        QTest::newRow("more") << "toolButtonMore" << "更多" << "tool_button_more.svg" << false;
        QTest::newRow("exit") << "toolButtonExitMeeting" << "结束会议" << "tool_button_end.svg" << false;
    }
    void everyButtonIsPaintedWithItsPictureAndCaption()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, picture);
        QFETCH(bool, arrow);
        for (bool light : {false, true}) {
            // The flag is set before the toolbar is built, and a new toolbar is made for each
            // skin, so the pictures are those of the skin under test.
            QGlobalFunc::m_bIsNewSkin = light;
            makeToolbar();
            ToolbarButton* b = m_toolbar->button(name);
            QVERIFY(b);
            QCOMPARE(b->buttonText(), caption);
            QCOMPARE(b->iconPath(), ImagePath() + QStringLiteral("VideoSvg/") + picture);
            // The path can be right while the picture failed to load, so both are checked; the
            // message names the path that did not load.
            QVERIFY2(b->hasIcon(), qPrintable(b->iconPath()));
            QCOMPARE(b->hasArrow(), arrow);
            // Holds for buttons without an arrow as well: having the arrow's images does not mean
            // that it is shown.
            QVERIFY(b->hasArrowImages());
            QCOMPARE(b->isExitStyle(), name == QLatin1String("toolButtonExitMeeting"));
            QCOMPARE(b->focusPolicy(), Qt::NoFocus);
            // The resting picture is the hovered one at 80 % opacity.
            const QImage& hover = b->hoverIcon();
            const QImage& normal = b->normalIcon();
            bool sawOpaque = false;
            // Searches for the first fully opaque pixel. The break leaves just the inner loop; the
            // sawOpaque test in the outer condition ends the search.
            for (int y = 0; y < hover.height() && !sawOpaque; ++y)
                for (int x = 0; x < hover.width(); ++x)
                    if (qAlpha(hover.pixel(x, y)) == 255) {
                        // 80 % of 255 is 204. A half-transparent pixel would bring rounding into
                        // the comparison, hence the search for an opaque one.
                        QCOMPARE(qAlpha(normal.pixel(x, y)), 204);
                        sawOpaque = true;
                        break;
                    }
            // Without this, a picture with no opaque pixel would pass without any comparison
            // having been made.
            QVERIFY(sawOpaque);
        }
        QCOMPARE(m_toolbar->windowTitle(), QStringLiteral("工具条"));
    }

    void deviceAndNoDevicePicturesExist_data()
    {
        QTest::addColumn<bool>("light");
        QTest::newRow("dark skin") << false;
        QTest::newRow("light skin") << true;
    }
    void deviceAndNoDevicePicturesExist()
    {
        QFETCH(bool, light);
        QGlobalFunc::m_bIsNewSkin = light;
        makeBoundToolbar();
        // The spies are made after the toolbar is bound, so whatever binding sends is not counted
        // and the mic's total of two below is exact.
        QSignalSpy mic(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigLocalMicStatus);
        QSignalSpy speaker(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigLocalSpeakerStatus);
        QSignalSpy camera(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigLcoalCameraStatus);
        m_toolbar->refreshMicIcon(true);
        QVERIFY(btn("toolButtonMic")->iconPath().endsWith("tool_button_audioon2.svg"));
        QVERIFY(btn("toolButtonMic")->hasIcon());
        m_toolbar->SetHasDevMic(false);
        // Losing the device overrides the open state shown a moment before.
        QVERIFY(btn("toolButtonMic")->iconPath().endsWith("tool_button_audionone.svg"));
        QVERIFY(btn("toolButtonMic")->hasIcon());
        m_toolbar->refreshSpeakerIcon(true);
        QVERIFY(btn("toolButtonSpeaker")->hasIcon());
        m_toolbar->SetHasDevSpeaker(false);
        QVERIFY(btn("toolButtonSpeaker")->iconPath().endsWith("mainUiSvg/NoDev_Speaker3.svg"));
        QVERIFY(btn("toolButtonSpeaker")->hasIcon());
        m_toolbar->refreshCameraIcon(true);
        QVERIFY(btn("toolButtonCamera")->hasIcon());
        m_toolbar->SetHasDevCamera(false);
        QVERIFY(btn("toolButtonCamera")->iconPath().endsWith("tool_button_cameranone.svg"));
        QVERIFY(btn("toolButtonCamera")->hasIcon());
        // Two signals: refreshMicIcon(true) sends 1 for open, then SetHasDevMic(false) sends 2 for
        // no device.
        QCOMPARE(mic.count(), 2);
        QCOMPARE(mic.at(0).at(0).toInt(), 1);
        QCOMPARE(mic.at(1).at(0).toInt(), 2);
        QCOMPARE(speaker.last().at(0).toInt(), 2);
        QCOMPARE(camera.last().at(0).toInt(), 2);
        // With a device again the picture follows the state (open meanwhile).
        m_media->setCamera(true);
        // The camera was opened while no device was present. The state is kept but not shown until
        // SetHasDevCamera(true) on the next line.
        QVERIFY(btn("toolButtonCamera")->iconPath().endsWith("tool_button_cameranone.svg"));
        m_toolbar->SetHasDevCamera(true);
        QVERIFY(btn("toolButtonCamera")->iconPath().endsWith("tool_button_cameraon.svg"));
        m_toolbar->SetHasDevSpeaker(true);
        QVERIFY(btn("toolButtonSpeaker")->iconPath().endsWith("tool_button_speakon.svg"));
        m_toolbar->onMeetingLock(true);
        QVERIFY(btn("toolButtonAttendee")->hasIcon());
        // Joining a group gives the leave button another picture, which must also load.
        m_toolbar->SetIsGroupMeeting(true);
        QVERIFY(btn("toolButtonExitMeeting")->iconPath().endsWith("tool_button_exitgroup.svg"));
        QVERIFY(btn("toolButtonExitMeeting")->hasIcon());
    }

    void placementOnResize_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("group");
        QTest::addColumn<bool>("narrow");
        QTest::newRow("wide") << 1159 << false << false;
        QTest::newRow("wide, breakout group") << 1159 << true << false;
        // At 700 px centring would fail: even an exit button of no width gives 257 + (660 - 257 -
        // 601) / 2 = 158, which lies under the camera button that ends at 257. The centre block
        // then starts at 257 + 12 = 269 instead.
        QTest::newRow("narrow: 12 px right of the camera") << 700 << false << true;
    }
    void placementOnResize()
    {
        QFETCH(int, width);
        QFETCH(bool, group);
        QFETCH(bool, narrow);
        makeToolbar();
        // Comes before the resize because group mode hides the invite button and changes the exit
        // caption, and the placement depends on both.
        m_toolbar->SetIsGroupMeeting(group);
        m_toolbar->resize(width, 83);
        // Sent by hand because Qt delays the resize event of a hidden widget until it is shown,
        // and at 1159 px the size does not change at all.
        QResizeEvent ev(m_toolbar->size(), QSize());
        QApplication::sendEvent(m_toolbar.get(), &ev);
        // Mic, speaker and camera are 74 wide: R = 35 + 3 * 74 = 257.
        QCOMPARE(btn("toolButtonMic")->pos(), QPoint(35, (83 - 60) / 2));
        // The device buttons stand side by side without gaps, at x = 35, 109 and 183.
        QCOMPARE(btn("toolButtonSpeaker")->x(), 35 + 74);
        QCOMPARE(btn("toolButtonCamera")->x(), 35 + 148);
        // The width is read from the button rather than written as a number, since the caption
        // differs between a meeting and a group.
        const int exitX = width - btn("toolButtonExitMeeting")->width() - 40;
        QCOMPARE(btn("toolButtonExitMeeting")->x(), exitX);
        QWidget* centre = m_toolbar->findChild<QWidget*>(QStringLiteral("frameCenter"));
        // Example at 1159 px: an exit button 81 px wide would stand at 1159 - 81 - 40 = 1038,
        // leaving (1038 - 257 - 601) / 2 = 90 px on each side, so the centre starts at 347. In a
        // group it starts 73 px, one button step, further left.
        const int centreX = narrow ? 257 + 12 : 257 + (exitX - 257 - 601) / 2 - (group ? 73 : 0);
        QCOMPARE(centre->x(), centreX);
        QCOMPARE(centre->y(), (83 - 60) / 2);
        // isHidden() tells whether the button itself was hidden. isVisible() would be false for
        // every button here, because the toolbar is not shown.
        QCOMPARE(btn("toolButtonInvite")->isHidden(), group);
        QCOMPARE(btn("toolButtonExitMeeting")->buttonText(), group ? QStringLiteral("离开讨论组") : QStringLiteral("结束会议"));
        // Without dual-screen mode the more button follows the layout button.
        QCOMPARE(btn("toolButtonMore")->x(), btn("toolButtonWindowLayout")->x() + 73);
        QVERIFY(btn("toolButtonDoubleScreenMode")->isHidden());
        // Positions for the pop-ups are in the toolbar's coordinates.
        QCOMPARE(m_toolbar->GetPopMenuMicPos(), 35 + 37);
        // mapTo() adds up the offsets of the parents between button and toolbar; pos() would give
        // the place in the direct parent alone.
        QCOMPARE(m_toolbar->attendeeOffset(), btn("toolButtonAttendee")->mapTo(m_toolbar.get(), QPoint(0, 0)));
        // The middle of the button's upper edge, from which a pop-up can be centred above it.
        QCOMPARE(m_toolbar->GetAttendeePos(), m_toolbar->attendeeOffset() + QPoint(btn("toolButtonAttendee")->width() / 2, 0));
    }

    void idleToolbarHidesAfterFiveSeconds()
    {
        makeToolbar();
        m_toolbar->show();
        m_toolbar->HidePopupTip();   // the invite hint of the first placement keeps it shown
        QVERIFY(QTest::qWaitForWindowExposed(m_toolbar.get(), TestWaits::kHangMs));
        QCursor::setPos(100, 100);
        m_toolbar->onTimerCheckHide();   // the pointer's first position counts as activity
        m_now += 5000;
        // Exactly 5000 ms idle is still within the limit; the toolbar hides once the time is
        // longer than that.
        m_toolbar->onTimerCheckHide();
        QVERIFY(m_toolbar->isVisible());
        // A movement of exactly 4 px is no activity.
        QCursor::setPos(104, 96);
        m_now += 1;
        // The idle time is now 5001 ms. The pointer went from (100, 100) to (104, 96), 4 px on
        // both axes, which does not restart it.
        m_toolbar->onTimerCheckHide();
        QVERIFY(!m_toolbar->isVisible());
        // Tells this hiding apart from an ordinary hide(), which isVisible() alone cannot do.
        QVERIFY(m_toolbar->isHiddenWhileIdle());
    }

    // A pointer resting on the toolbar is the user about to press it: it
    // stays however long he waits, and hides once the pointer rests elsewhere.
    void pointerRestingOnItKeepsItShown()
    {
        makeToolbar();
        m_toolbar->show();
        m_toolbar->HidePopupTip();   // the invite hint of the first placement keeps it shown
        QVERIFY(QTest::qWaitForWindowExposed(m_toolbar.get(), TestWaits::kHangMs));
        QWidget* chat = btn("toolButtonChat");
        // setPos() takes desktop coordinates, hence the mapping from the button's own.
        QCursor::setPos(chat->mapToGlobal(chat->rect().center()));
        m_toolbar->onTimerCheckHide();
        // Three rounds of 5001 ms, each long enough to hide the toolbar if the pointer lay
        // elsewhere, show that the stay is not just one postponement.
        for (int tick = 0; tick < 3; ++tick) {
            m_now += 5001;
            m_toolbar->onTimerCheckHide();
            QVERIFY2(m_toolbar->isVisible(), "the toolbar hid under the resting pointer");
        }
        // 300 px beyond the lower right corner, clear of the toolbar.
        QCursor::setPos(m_toolbar->frameGeometry().bottomRight() + QPoint(300, 300));
        // This check takes in the move and restarts the idle time; the next one, 5001 ms later,
        // finds the pointer at rest and hides.
        m_toolbar->onTimerCheckHide();
        m_now += 5001;
        m_toolbar->onTimerCheckHide();
        QVERIFY(!m_toolbar->isVisible());
    }

    void movementOfFivePixelsKeepsItShown()
    {
        makeToolbar();
        m_toolbar->show();
        m_toolbar->HidePopupTip();   // the invite hint of the first placement keeps it shown
        QCursor::setPos(200, 200);
        m_toolbar->onTimerCheckHide();
        // The time runs out before the pointer moves, so the coming check sees both together and
        // the movement has to win.
        m_now += 5001;
        QCursor::setPos(205, 200);
        // 5 px on one axis is enough, one more than the 4 px that count as rest.
        m_toolbar->onTimerCheckHide();
        QVERIFY(m_toolbar->isVisible());
        m_now += 5001;
        // Another 5001 ms without movement hides it, so the earlier check restarted the idle time
        // but did not end it.
        m_toolbar->onTimerCheckHide();
        QVERIFY(!m_toolbar->isVisible());
    }

    // The pointer may be anywhere in the desktop's coordinate range: a jump
    // from one end of it to the other is movement, not an overflow.
    void aJumpAcrossTheWholeRangeIsMovement()
    {
        makeToolbar();
        m_toolbar->show();
        m_toolbar->HidePopupTip();   // the invite hint of the first placement keeps it shown
        // From the largest int to -1 the distance is 2147483648, one more than an int can hold.
        // Computed in int it would overflow and could look like no movement.
        QCursor::setPos(std::numeric_limits<int>::max(), 0);
        // Makes sure that the platform took the position as given; one that clamps it to the
        // screen would leave nothing to test.
        QCOMPARE(QCursor::pos().x(), std::numeric_limits<int>::max());
        m_toolbar->onTimerCheckHide();
        // The idle limit has passed, so the movement is the one thing that can keep the toolbar
        // shown.
        m_now += 5001;
        QCursor::setPos(-1, 0);
        m_toolbar->onTimerCheckHide();
        QVERIFY(m_toolbar->isVisible());
    }

    void pointerMovementOverTheRoomShowsItAgain()
    {
        QWidget room;
        room.setGeometry(0, 0, 800, 600);
        room.show();
        QVERIFY(QTest::qWaitForWindowExposed(&room, TestWaits::kHangMs));
        makeToolbar();
        // Names the widget over which a pointer movement brings the hidden toolbar back. Here the
        // room is a separate window, not the toolbar's parent.
        m_toolbar->setReshowArea(&room);
        m_toolbar->show();
        m_toolbar->HidePopupTip();   // the invite hint of the first placement keeps it shown
        // The centre of the room lies inside the area, so the pointer is already there when the
        // toolbar hides.
        QCursor::setPos(room.frameGeometry().center());
        m_toolbar->onTimerCheckHide();
        m_now += 5001;
        m_toolbar->onTimerCheckHide();
        QVERIFY(!m_toolbar->isVisible());
        // Still: it stays hidden.
        m_now += 5001;
        // The check goes on working while the toolbar is hidden. A pointer inside the area is not
        // enough to show it; it has to move.
        m_toolbar->onTimerCheckHide();
        QVERIFY(!m_toolbar->isVisible());
        // Moving over the room brings it back.
        QCursor::setPos(room.frameGeometry().center() + QPoint(20, 0));
        // 20 px is well over the 4 px limit and still inside the 800 px wide room.
        m_toolbar->onTimerCheckHide();
        QVERIFY(m_toolbar->isVisible());
        // The idle mark is cleared on the return; the toolbar counts as normally shown again.
        QVERIFY(!m_toolbar->isHiddenWhileIdle());
    }

    void pointerMovementElsewhereLeavesItHidden()
    {
        QWidget room;
        room.setGeometry(0, 0, 400, 300);
        room.show();
        makeToolbar();
        m_toolbar->setReshowArea(&room);
        m_toolbar->show();
        m_toolbar->HidePopupTip();   // the invite hint of the first placement keeps it shown
        // Outside the 400 x 300 room, as is the second position. The move of 100 and 50 px is
        // large enough, so the place alone keeps the toolbar hidden.
        QCursor::setPos(1000, 700);
        m_toolbar->onTimerCheckHide();
        m_now += 5001;
        m_toolbar->onTimerCheckHide();
        QVERIFY(!m_toolbar->isVisible());
        QCursor::setPos(1100, 750);
        m_toolbar->onTimerCheckHide();
        QVERIFY(!m_toolbar->isVisible());
    }

    // After the idle hide, the move that brings the pointer back over the
    // room shows the toolbar at once: the press that follows straight away
    // lands on the button under the pointer, not on the room.
    void aPressRightAfterTheMoveReachesTheIdleToolbar_data()
    {
        // The signal travels as the string made by SIGNAL(), which QSignalSpy accepts, so one test
        // body can serve buttons with different signals.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("signal");
        QTest::newRow("chat") << "toolButtonChat" << QByteArray(SIGNAL(sigChatClicked(bool)));
        QTest::newRow("attendees") << "toolButtonAttendee" << QByteArray(SIGNAL(sigAttendeeBtnClicked(bool)));
    }
    void aPressRightAfterTheMoveReachesTheIdleToolbar()
    {
        QFETCH(QString, button);
        QFETCH(QByteArray, signal);
        QWidget room;
        room.setGeometry(0, 0, 1200, 400);
        // Here the toolbar is a child of the room, which deletes it on leaving the function. A
        // press can then land on either of them, which the separate window of makeToolbar() would
        // not allow.
        auto* bar = new ToolBarWidget(&room);
        bar->setClock([this] { return m_now; });
        bar->setGeometry(0, 300, 1159, 83);
        bar->setReshowArea(&room);
        room.show();
        QVERIFY(QTest::qWaitForWindowExposed(&room, TestWaits::kHangMs));
        bar->HidePopupTip();   // the invite hint of the first placement keeps it shown
        // Above the toolbar, whose top is at y 300, as a pointer resting on it would prevent the
        // idle hide.
        QCursor::setPos(room.mapToGlobal(QPoint(600, 100)));
        bar->onTimerCheckHide();
        m_now += 5001;
        bar->onTimerCheckHide();
        // Confirms the starting point; had the toolbar never hidden, the rest of the test would
        // prove nothing.
        QVERIFY(bar->isHiddenWhileIdle());
        QVERIFY(!bar->isVisible());

        ToolbarButton* target = bar->button(button);
        QVERIFY(target);
        QSignalSpy clicked(bar, signal.constData());
        // Worked out while the toolbar is hidden, in the room's coordinates, because the events go
        // to the room's window.
        const QPoint at = target->mapTo(&room, target->rect().center());
        // onTimerCheckHide() is not called from here on: the move itself has to show the toolbar,
        // without waiting for the next tick.
        QTest::mouseMove(room.windowHandle(), at);
        // Sent to the window and not to the button, so Qt picks the receiver by position. If the
        // toolbar were still hidden, the room would get the press.
        QTest::mouseClick(room.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        QVERIFY(bar->isVisible());
        QCOMPARE(clicked.count(), 1);
    }

    // A click asks for the opposite of what the button shows and nothing
    // else: no library call, no toast; the picture follows the state the
    // owner sets, whatever it is.
    void deviceClickAsksAndShowsWhatItIsTold_data()
    {
        QTest::addColumn<QString>("button");
        // The Qt property name lets the test read and set the state without a separate branch per
        // device.
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QString>("onPicture");
        QTest::addColumn<QString>("offPicture");
        QTest::newRow("mic") << "toolButtonMic" << QByteArray("microphone") << "tool_button_audioon2.svg"
                             << "tool_button_audiooff2.svg";
        QTest::newRow("speaker") << "toolButtonSpeaker" << QByteArray("speaker") << "tool_button_speakon.svg"
                                 << "tool_button_speakoff.svg";
        QTest::newRow("camera") << "toolButtonCamera" << QByteArray("camera") << "tool_button_cameraon.svg"
                                << "tool_button_cameraoff.svg";
    }
    void deviceClickAsksAndShowsWhatItIsTold()
    {
        QFETCH(QString, button);
        QFETCH(QByteArray, property);
        QFETCH(QString, onPicture);
        QFETCH(QString, offPicture);
        makeBoundToolbar();
        m_toolbar->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_toolbar.get(), TestWaits::kHangMs));
        ToolbarButton* device = m_toolbar->button(button);
        QList<bool> asked;
        // The second parameter has a default because the signals differ in their arguments; just
        // the first, the state asked for, is recorded.
        const auto ask = [&asked](bool bOpen, bool = false) { asked << bOpen; };
        // All three are connected in every row, so a click that sent another device's signal would
        // show up as an extra entry.
        connect(m_toolbar.get(), &ToolBarWidget::sigToolbarMicClicked, m_toolbar.get(), ask);
        connect(m_toolbar.get(), &ToolBarWidget::sigSpeakerClicked, m_toolbar.get(), ask);
        connect(m_toolbar.get(), &ToolBarWidget::cameraClicked, m_toolbar.get(), ask);
        // Read rather than assumed, so the test does not depend on the state a new LocalMedia
        // starts in.
        const bool bShown = m_media->property(property.constData()).toBool();
        ZelSim::clearJournal();
        // x 20 is on the picture, left of the arrow zone that starts at 60; a press there would
        // toggle the arrow instead.
        QTest::mouseClick(device, Qt::LeftButton, Qt::NoModifier, QPoint(20, 30));
        // For a closed device the list is {true}: one request, for the opposite state.
        QCOMPARE(asked, QList<bool>{!bShown});
        QVERIFY(ZelSim::journal().isEmpty());
        QVERIFY(toastTexts().isEmpty());
        // Nobody acted: still the old state. Then the owner sets it.
        QVERIFY(device->iconPath().endsWith(bShown ? onPicture : offPicture));
        // Plays the owner granting the request. The picture must change within this call, as no
        // event loop runs before the next check.
        m_media->setProperty(property.constData(), !bShown);
        QVERIFY(device->iconPath().endsWith(bShown ? offPicture : onPicture));
        QTest::mouseClick(device, Qt::LeftButton, Qt::NoModifier, QPoint(20, 30));
        // Starting closed, the list is now {true, false}: the second click follows the new state
        // and not the first request.
        QCOMPARE(asked, (QList<bool>{!bShown, bShown}));
    }

    void platformRefusalShowsTheDeviceClosed()
    {
        makeBoundToolbar();
        // These numbers differ from those of setDevices(): here 2 governs the microphone and 1 the
        // camera, as the calls below show.
        ZelSim::setAccessAuthorised(2, false);
        ZelSim::setAccessAuthorised(1, false);
        QSignalSpy mic(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigLocalMicStatus);
        m_toolbar->OpenLocalMic(true);
        QVERIFY(!m_toolbar->GetMicStatus());
        // The refusal ends up in the media state too, so the button and whoever reads that state
        // agree.
        QVERIFY(!m_media->microphone());
        m_toolbar->OpenLocalCamera(true);
        QVERIFY(!m_toolbar->GetCameraStatus());
        // The speaker has no platform check.
        m_toolbar->OpenLocalSpeaker(false);
        // Closed first, so that opening is a real change and a speaker that was already open
        // cannot pass for one.
        m_toolbar->OpenLocalSpeaker(true);
        QVERIFY(m_toolbar->GetSpeakerStatus());
        // Allowed again, the room's word shows.
        ZelSim::setAccessAuthorised(2, true);
        m_toolbar->OpenLocalMic(true);
        QVERIFY(m_media->microphone());
        // Access 1 is still refused at this point; granting 2 is enough for the microphone to open
        // and report 1.
        QCOMPARE(mic.last().at(0).toInt(), 1);
    }

    // Without a device the button keeps its no-device picture whatever the state.
    void noDevicePictureStaysWhileTheStateChanges()
    {
        makeBoundToolbar();
        QSignalSpy mic(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigLocalMicStatus);
        m_toolbar->SetHasDevMic(false);
        m_media->setMicrophone(true);
        QVERIFY(btn("toolButtonMic")->iconPath().endsWith("tool_button_audionone.svg"));
        // 2 stands for no device and outranks the open state just set.
        QCOMPARE(mic.last().at(0).toInt(), 2);
        m_toolbar->SetHasDevMic(true);
        // The state set during the absence shows as soon as the device is back, without being set
        // again.
        QVERIFY(btn("toolButtonMic")->iconPath().endsWith("tool_button_audioon2.svg"));
        QCOMPARE(mic.last().at(0).toInt(), 1);
    }

    void arrowPressTogglesAndNeverClicks()
    {
        makeToolbar();
        m_toolbar->show();
        ToolbarButton* mic = btn("toolButtonMic");
        QSignalSpy arrows(m_toolbar.get(), &ToolBarWidget::sigToolMicMoreClicked);
        QSignalSpy clicked(mic, &QToolButton::clicked);
        // x 66 lies in the arrow zone from 60 to 74, and y 30 is half of the button's height of
        // 60.
        pressAt(mic, QPoint(66, 30));
        QCOMPARE(arrows.count(), 1);
        // The second argument is the arrow's new state and the first the place for the menu.
        QCOMPARE(arrows.at(0).at(1).toBool(), true);
        QCOMPARE(arrows.at(0).at(0).toInt(), m_toolbar->GetPopMenuMicPos());
        QVERIFY(m_toolbar->isMicArrowUp());
        pressAt(mic, QPoint(66, 30));
        QCOMPARE(arrows.at(1).at(1).toBool(), false);
        // The spy sits on the button itself, so this shows that an arrow press is kept from
        // becoming a click, which would ask to switch the microphone.
        QCOMPARE(clicked.count(), 0);
        pressAt(mic, QPoint(20, 30));
        QCOMPARE(clicked.count(), 1);
        // The reverse holds too: a press on the picture leaves the arrow count at two.
        QCOMPARE(arrows.count(), 2);
        // Raised first, so the lowering that follows is a real change.
        m_toolbar->SetArrowsUp();
        m_toolbar->SetBtnMicArrowDown();
        QVERIFY(!m_toolbar->isMicArrowUp());
    }

    // Hovering a device button follows the pointer onto its arrow and off it
    // again, and writes nothing to the log on the way.
    void arrowHoverFollowsThePointerQuietly()
    {
        makeToolbar();
        m_toolbar->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_toolbar.get(), TestWaits::kHangMs));
        ToolbarButton* mic = btn("toolButtonMic");
        // Painted once before the log starts, so that messages from the first painting are not
        // taken for hover messages.
        mic->repaint();
        LogLines log;
        // The pointer is put in place before the Enter event, so the button finds it on the arrow
        // when hovering begins.
        QCursor::setPos(mic->mapToGlobal(QPoint(66, 30)));
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(mic, &enter);
        // Polled, because after Enter the test sends no mouse events of its own and the button may
        // need a moment to notice the pointer.
        QTRY_VERIFY(mic->isOverArrow());
        QCursor::setPos(mic->mapToGlobal(QPoint(20, 30)));
        QTRY_VERIFY(!mic->isOverArrow());
        QCursor::setPos(mic->mapToGlobal(QPoint(66, 30)));
        QTRY_VERIFY(mic->isOverArrow());
        // Filtered by name so that messages from other parts of the program do not fail the test.
        const QStringList hover = log.lines().filter(QStringLiteral("ToolbarButton"));
        QVERIFY2(hover.isEmpty(), qPrintable(hover.join(QLatin1Char('\n'))));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(mic, &leave);
    }

    void captionColours_data()
    {
        QTest::addColumn<bool>("light");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<QString>("colour");
        QTest::newRow("dark at rest") << false << false << "#afb1b3";
        QTest::newRow("dark hovered") << false << true << "#ffffff";
        // "palette" is a marker, not a colour; the test replaces it with the colour
        // GenerateResources gives. Both light rows share it, so hovering does not change the
        // caption there.
        QTest::newRow("light at rest") << true << false << "palette";
        QTest::newRow("light hovered") << true << true << "palette";
    }
    void captionColours()
    {
        QFETCH(bool, light);
        QFETCH(bool, hovered);
        QFETCH(QString, colour);
        QGlobalFunc::m_bIsNewSkin = light;
        makeToolbar();
        ToolbarButton* chat = btn("toolButtonChat");
        if (hovered) {
            QEvent enter(QEvent::Enter);
            // Sent by hand so that the hover state does not depend on where the real pointer is.
            QApplication::sendEvent(chat, &enter);
            QCOMPARE(chat->backgroundColor(), ToolbarButton::hoverColor());
        }
        if (colour == QLatin1String("palette"))
            colour = QColor(GenerateResources::GetFontColorLight()).name();
        QCOMPARE(chat->textColor().name(), colour);
        // The leave button is red in both states.
        QCOMPARE(btn("toolButtonExitMeeting")->textColor().name(), QStringLiteral("#ee4d4b"));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(chat, &leave);
        // Also checked in the rows without hover, where the Leave event comes without an Enter and
        // must leave the background transparent.
        QCOMPARE(chat->backgroundColor(), QColor(Qt::transparent));
    }

    void meetingLockChangesTheAttendeePicture()
    {
        makeToolbar();
        // Taken before the lock because the test expects the number to be one higher afterwards,
        // whatever it began with.
        const int before = m_toolbar->personNumShown();
        ZelSim::emitSignal([](SDKSignal* sdk) { emit sdk->sigMeetingLock(true); });
        // The signal comes from the simulated library, so its delivery is awaited here and the
        // picture is then polled.
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(btn("toolButtonAttendee")->iconPath().endsWith("VideoSvg/meeting_lock_attendee.svg"));
        QCOMPARE(m_toolbar->personNumShown(), before + 1);
        // The caption gains the number in brackets, so just its beginning is compared.
        QVERIFY(btn("toolButtonAttendee")->buttonText().startsWith(QStringLiteral("参会者(")));
        ZelSim::emitSignal([](SDKSignal* sdk) { emit sdk->sigMeetingLock(false); });
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(btn("toolButtonAttendee")->iconPath().endsWith("VideoSvg/tool_button_attendee.svg"));
    }

    void attendeeCountIsCapped()
    {
        makeToolbar();
        m_toolbar->showPersonNum(12000);
        // 12000 is over the cap of 9999 and is shown as 9999, without a plus sign.
        QCOMPARE(btn("toolButtonAttendee")->buttonText(), QStringLiteral("参会者(9999)"));
    }

    void helpButtonFollowsThePendingRequest()
    {
        makeToolbar();
        QSignalSpy help(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigToolbarClickHelp);
        // A request left pending in the global data would turn the first click into a withdrawal.
        QGlobalData::Instance().ClearClickHelpInfo();
        btn("toolButtonHelp")->click();
        QCOMPARE(help.last().at(0).toBool(), true);
        // Changes the caption alone. What the next click does depends on the stored request, which
        // is why SaveClickHelpInfo() follows.
        m_toolbar->checkHelp(true);
        QCOMPARE(btn("toolButtonHelp")->buttonText(), QStringLiteral("取消请求"));
        QGlobalData::Instance().SaveClickHelpInfo(QStringLiteral("g1"), QStringLiteral("r1"));
        btn("toolButtonHelp")->click();
        // With a request stored the click sends false, restores the caption and empties the stored
        // request.
        QCOMPARE(help.last().at(0).toBool(), false);
        QCOMPARE(btn("toolButtonHelp")->buttonText(), QStringLiteral("请求帮助"));
        QVERIFY(QGlobalData::Instance().m_qstrClickHelp2.isEmpty());
    }

    void chatDotAndChecks()
    {
        makeToolbar();
        m_toolbar->showChatDot();
        QVERIFY(m_toolbar->isChatDotShown());
        m_toolbar->checkChat(true);
        // Opening the chat removes the dot.
        QVERIFY(!m_toolbar->isChatDotShown());
        m_toolbar->showChatDot();
        // While the chat is open a new dot is refused, and closing the chat afterwards does not
        // bring it up late.
        QVERIFY(!m_toolbar->isChatDotShown());
        m_toolbar->checkChat(false);
        QVERIFY(!m_toolbar->isChatDotShown());
        m_toolbar->checkAttend(true);
        emit m_toolbar->sigAttendeeButtonCheck(true);
        QVERIFY(!m_toolbar->isAttendChecked());
    }

    // The share button decides from the rights it was handed and asks the
    // library nothing: a share, the application box, or the system's refusal.
    void shareButtonFollowsTheRightsItWasHanded_data()
    {
        QTest::addColumn<bool>("direct");
        QTest::addColumn<bool>("group");
        QTest::addColumn<bool>("capture");
        QTest::addColumn<int>("shares");
        QTest::addColumn<bool>("applyBox");
        QTest::addColumn<int>("refusals");
        QTest::newRow("shares directly") << true << false << true << 1 << false << 0;
        QTest::newRow("must apply") << false << false << true << 0 << true << 0;
        // Direct sharing is not allowed in this row, yet the click shares: being in a group
        // outweighs it and no application is needed.
        QTest::newRow("in a breakout group") << false << true << true << 1 << false << 0;
        // The missing capture permission outweighs the right to share: no share and no box, just
        // one refusal signal.
        QTest::newRow("no screen capture") << true << false << false << 0 << false << 1;
    }
    void shareButtonFollowsTheRightsItWasHanded()
    {
        QFETCH(bool, direct);
        QFETCH(bool, group);
        QFETCH(bool, capture);
        QFETCH(int, shares);
        QFETCH(bool, applyBox);
        QFETCH(int, refusals);
        makeToolbar();
        m_toolbar->setShareRights(std::make_shared<FixedShareRights>(direct, group, capture));
        QSignalSpy share(m_toolbar.get(), &ToolBarWidget::sigToolbarClickShareScreen);
        QSignalSpy refused(&CGlobal::Instance(), &CGlobal::sigSecurityCannotScreenCapture);
        // Cleared after the toolbar is built, so the final journal check covers the click and the
        // accepting but not the construction.
        ZelSim::clearJournal();
        QTest::mouseClick(btn("toolButtonShareScreen"), Qt::LeftButton);
        QCOMPARE(share.count(), shares);
        if (shares)
            QCOMPARE(share.at(0).at(0).toBool(), true);
        QCOMPARE(refused.count(), refusals);
        QDlgMessageBox* box = QDlgMessageBox::s_pInst;
        // The box is a shared instance that may be null, hidden or showing another message, so all
        // three are ruled out before it counts as the application box.
        const bool bBoxShown = box && box->isVisible() && box->m_iMsgTag == MsgDlgBox_ApplyShare;
        QCOMPARE(bBoxShown, applyBox);
        if (applyBox) {
            // Accepting asks the owner to apply; the toolbar applies nothing itself.
            QSignalSpy apply(m_toolbar.get(), &ToolBarWidget::sigShareApplicationRequested);
            QTest::mouseClick(box->okButton(), Qt::LeftButton);
            QCOMPARE(apply.count(), 1);
        }
        // The shared box may outlast this row; left visible, it would make the next row believe
        // that it had been asked to apply.
        if (box)
            box->hide();
        // Runs after the accepting as well, so that neither the click nor the consent may call the
        // library.
        QVERIFY(ZelSim::journal().isEmpty());
    }

    void buttonsReachTheirSignals()
    {
        makeToolbar();
        QSignalSpy exit(m_toolbar.get(), &ToolBarWidget::sigExitMeetingClicked);
        QSignalSpy more(m_toolbar.get(), &ToolBarWidget::sigMoreMenuClicked);
        QSignalSpy invite(m_toolbar.get(), &ToolBarWidget::sigInviteClicked);
        QSignalSpy attendee(m_toolbar.get(), &ToolBarWidget::sigAttendeeBtnClicked);
        QSignalSpy chat(m_toolbar.get(), &ToolBarWidget::sigChatClicked);
        QSignalSpy dual(m_toolbar.get(), &ToolBarWidget::sigDoubleScreenModeClicked);
        QSignalSpy share(m_toolbar.get(), &ToolBarWidget::sigToolbarClickShareScreen);
        QSignalSpy layout(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigLayoutSelectionClick);
        // click() carries no position, so the arrow zones play no part. It also works on the
        // dual-screen button while that is hidden, since it requires the button to be enabled, not
        // visible.
        btn("toolButtonExitMeeting")->click();
        btn("toolButtonMore")->click();
        btn("toolButtonInvite")->click();
        btn("toolButtonAttendee")->click();
        btn("toolButtonChat")->click();
        btn("toolButtonWindowLayout")->click();
        btn("toolButtonDoubleScreenMode")->click();
        btn("toolButtonShareScreen")->click();
        QCOMPARE(exit.count(), 1);
        QCOMPARE(more.count(), 1);
        QCOMPARE(invite.at(0).at(0).toBool(), false);
        // The button is checkable in effect: the first press reports true, as do those of chat and
        // share.
        QCOMPARE(attendee.at(0).at(0).toBool(), true);
        QCOMPARE(chat.at(0).at(0).toBool(), true);
        QCOMPARE(layout.count(), 1);
        QCOMPARE(dual.count(), 1);
        QCOMPARE(share.at(0).at(0).toBool(), true);
        // While sharing the dual-screen button only tells why not.
        QGlobalData::Instance().SetMySelfShare(true);
        btn("toolButtonDoubleScreenMode")->click();
        // Still one: the press during sharing sent no signal and produced the toast instead.
        QCOMPARE(dual.count(), 1);
        QVERIFY(toastTexts().contains(QStringLiteral("正在共享中,不能切换双屏模式。")));
        // The flag lives in the global instance and would otherwise carry over into the tests that
        // follow.
        QGlobalData::Instance().SetMySelfShare(false);
    }

    void shareToolbarRelaysOutsideAMeetingDoNothing()
    {
        makeToolbar();
        QSignalSpy mic(m_toolbar.get(), &ToolBarWidget::sigToolbarMicClicked);
        QSignalSpy camera(m_toolbar.get(), &ToolBarWidget::cameraClicked);
        QSignalSpy attendee(m_toolbar.get(), &ToolBarWidget::sigAttendeeBtnClicked);
        // The signals of the share toolbar are emitted by hand; the tested part is how the room's
        // toolbar passes them on.
        DlgShareToolBar* bar = DlgShareToolBar::GetInstance(nullptr);
        emit bar->sigShareToolClickMic(false);
        QCOMPARE(mic.count(), 0);
        // A media error's camera request while the camera is closed does nothing.
        m_toolbar->OpenLocalCamera(false);
        emit bar->sigShareToolClickCamera(true);
        // The camera was closed just before, so a request carrying true is dropped, while the one
        // carrying false is passed on.
        QCOMPARE(camera.count(), 0);
        emit bar->sigShareToolClickCamera(false);
        QCOMPARE(camera.count(), 1);
        emit bar->sigShareToolClickAttendee();
        // The signal has no argument of its own; the relay reports the attendee button as pressed.
        QCOMPARE(attendee.at(0).at(0).toBool(), true);
    }
};

ZEL_TEST_MAIN(TstToolBarWidget)
#include "tst_toolbarwidget.moc"
