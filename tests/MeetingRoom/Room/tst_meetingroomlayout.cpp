// The room's side panels and subtitle strip, its timers and small slots, its
// entries to settings, recording and the custom-layout editor, and what
// happens to bad layout input and to panels toggled while the room closes.
#include "RoomFixture.h"

#include "Component/WidgetMacTitle.h"
#include "Component/WidgetNoApply.h"
#include "MeetingRoom/Subtitles/Caption_Right_Wgt.h"
#include "MeetingRoom/Attendees/ChatWidget.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Share/DlgShareTipBar.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsBasicSettingDlg.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsSubtitleSettingDlg.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussionIn.h"
#include "MeetingRoom/Shell/ResizeableWindowWidget.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "MeetingRoom/Shell/WidgetForAttendeeBtnDrop.h"
#include "MeetingRoom/Shell/WindowTitleWidget.h"
#include "ShareManager.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTime>

using namespace ControllerTest;

// Checks how a joined room arranges its side panels, subtitle strip, timers and secondary windows,
// by calling its slots and reading back its state and form widgets. Most panel tests go through
// orderFloatWindow(): order mode 2 with request 1, 2 or 3 asks for the attendee, chat or subtitle
// panel, and order mode 1 handles full screen by its switch mode. A panel's style is 0 when
// closed, 2 when docked and 4 when floating; a docked panel or the strip widens the room by 319
// pixels. Share flags live in singletons, so cleanup() resets them before it closes the room.
class TstMeetingRoomLayout : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;

    // The local role is set on the tile record; the host's own room makes
    // the library see a host too.
    RoomTest::RoomFixture m_room;

    // Returns null when the join fails, so each caller checks the pointer before using it. Only
    // role 1 changes the join itself; role 2 joins like an attendee and gets its role on the local
    // tile afterwards.
    MeetingRoomDialog* joinRoom(int localRole = 3)
    {
        RoomTest::Join how = localRole == 1 ? RoomTest::Join::asHost() : RoomTest::Join();
        // The journal keeps the calls made during the join. The breakout tests count the join's
        // own EnterMeeting call, and a test that wants only its own calls clears the journal
        // itself.
        how.settledOnly().clearJournal = false;
        if (!m_room.join(how))
            return nullptr;
        // Has to follow the join, since the local tile that carries the role comes from it.
        m_room.local()->SetRole(localRole);
        return m_room.room();
    }

    // These values belong to singletons that outlive the room, so a share left on by one test
    // would change the panel style or the watermark timer in the next.
    static void resetShares()
    {
        ShareManager::GetInstance()->SetShareStatus(0);
        ShareManager::GetInstance()->SetOtherShare(false, false);
        CGlobal::Instance().SetOtherShareScreen(false);
        CGlobal::Instance().m_bShareWatermark = false;
        CGlobal::Instance().m_iSessionCloudType = 0;
        CGlobal::Instance().m_bShowLiveSubtitle = false;
    }

private slots:
    void initTestCase() { m_run.begin(); }
    void cleanupTestCase() { m_run.end(); }
    void cleanup()
    {
        resetShares();
        // Lets events still under way be handled while the room exists, before it is closed below.
        ZelSim::settle();
        QVERIFY(m_room.close());
    }

    // ---- sizes and times -------------------------------------------------------

    void minimumSizeByScreenWidth_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<QSize>("size");
        // The smallest size is a fixed step and not a share of the screen: on a screen of 800 it
        // is 860, wider than the screen.
        QTest::newRow("800") << 800 << QSize(860, 526);
        QTest::newRow("914") << 914 << QSize(860, 526);
        // 914 and 915 are the two sides of a step: one pixel more of screen raises the minimum
        // from 860x526 to 914x560.
        QTest::newRow("915") << 915 << QSize(914, 560);
        QTest::newRow("1201") << 1201 << QSize(914, 560);
        QTest::newRow("1280") << 1280 << QSize(1024, 618);
        QTest::newRow("1440") << 1440 << QSize(1116, 654);
        // Between two steps the size stays the same: 1500 gives what 1440 gives.
        QTest::newRow("1500") << 1500 << QSize(1116, 654);
        QTest::newRow("1920") << 1920 << QSize(1220, 718);
    }
    void minimumSizeByScreenWidth()
    {
        QFETCH(int, screen);
        QFETCH(QSize, size);
        // A static function that needs only the width, so this runs without a room and without a
        // real screen of that size.
        QCOMPARE(MeetingRoomDialog::MinSizeForScreenWidth(screen), size);
    }

    void watermarkWaitsForTheNextMinute_data()
    {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<int>("wait");
        // 42.300 seconds into the minute leave 60000 - 42300 = 17700 milliseconds.
        QTest::newRow("10:15:42.300") << QTime(10, 15, 42, 300) << 17700;
        // At the start of a minute the wait is a whole minute and not 0, so a timer set with it
        // does not fire at once and over again.
        QTest::newRow("whole minute") << QTime(10, 16, 0, 0) << 60000;
        QTest::newRow("last millisecond") << QTime(10, 16, 59, 999) << 1;
    }
    void watermarkWaitsForTheNextMinute()
    {
        QFETCH(QTime, now);
        QFETCH(int, wait);
        QCOMPARE(MeetingRoomDialog::MsToNextMinute(now), wait);
    }

    void normalRoomTakesItsMinimumSize()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        // A size above the minimum, so that the call below has something to change.
        r->resize(1000, 700);
        r->TestResizeMeetingRoom();   // the offscreen screen is 800 wide
        QCOMPARE(r->size(), QSize(860, 526));
        QCOMPARE(r->minimumWidth(), 860);
        r->orderFloatWindow(2, 0, 1, false);   // a docked panel: the strip shows
        r->TestResizeMeetingRoom();
        // The strip adds 319 to the width, 1179 in all, and leaves the height as it is.
        QCOMPARE(r->size(), QSize(860 + 319, 526));
    }

    void watermarkTimerOnlyForAWatermarkedShareInAPrivateDeployment_data()
    {
        QTest::addColumn<bool>("otherShare");
        QTest::addColumn<bool>("watermark");
        QTest::addColumn<int>("cloud");
        QTest::addColumn<bool>("runs");
        // All three conditions hold here; each of the other rows takes away just one of them.
        QTest::newRow("all") << true << true << 2 << true;
        QTest::newRow("no share") << false << true << 2 << false;
        QTest::newRow("no watermark") << true << false << 2 << false;
        QTest::newRow("public cloud") << true << true << 1 << false;
    }
    void watermarkTimerOnlyForAWatermarkedShareInAPrivateDeployment()
    {
        QFETCH(bool, otherShare);
        QFETCH(bool, watermark);
        QFETCH(int, cloud);
        QFETCH(bool, runs);
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        CGlobal& g = CGlobal::Instance();
        // The timer is first started with all conditions met. The rows that expect it off thereby
        // check that a running timer is stopped, not just that none was started.
        g.SetOtherShareScreen(true);
        g.m_bShareWatermark = true;
        g.m_iSessionCloudType = 2;
        emit r->sigStartChangeWaterMarker();
        QVERIFY(r->isWaterMarkerTimerActive());
        // The same range as MsToNextMinute(): above 0 and at most one minute. The exact value
        // depends on the clock.
        QVERIFY(r->waterMarkerInterval() > 0 && r->waterMarkerInterval() <= 60000);
        g.SetOtherShareScreen(otherShare);
        g.m_bShareWatermark = watermark;
        g.m_iSessionCloudType = cloud;
        emit r->sigStartChangeWaterMarker();
        QCOMPARE(r->isWaterMarkerTimerActive(), runs);
    }

    // ---- panel styles ------------------------------------------------------------

    void attendeePanelStyle_data()
    {
        QTest::addColumn<bool>("maximised");
        QTest::addColumn<int>("share");
        QTest::addColumn<bool>("popupAsked");
        QTest::addColumn<int>("style");
        QTest::newRow("normal room docks") << false << 0 << false << 2;
        // The base case; each row after it changes one condition, and each condition alone is
        // enough to make the panel float.
        QTest::newRow("maximised pops up") << true << 0 << false << 4;
        QTest::newRow("sharing pops up") << false << 1 << false << 4;
        QTest::newRow("pop-out asked") << false << 0 << true << 4;
    }
    void attendeePanelStyle()
    {
        QFETCH(bool, maximised);
        QFETCH(int, share);
        QFETCH(bool, popupAsked);
        QFETCH(int, style);
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        // Only the title's flag is set; the window itself is not maximised, which keeps the test
        // independent of the window system.
        r->GetMeetingRoomTitlePtr()->m_bMaximized = maximised;
        ShareManager::GetInstance()->SetShareStatus(share);
        // The chat is marked as docked, so that opening the attendee panel has something to close.
        // Both panels share one container, and one of them shows at a time.
        r->m_iChatWidgetStyle = 2;
        r->orderFloatWindow(2, 0, 1, popupAsked);
        QCOMPARE(r->m_emAttendeeStyle, style);
        QCOMPARE(r->m_iChatWidgetStyle, 0);
        Ui::MeetingRoomDialog* f = r->form();
        // Style 4 turns the container into a window of its own; style 2 leaves it inside the
        // room's frame, which is why that frame is visible for style 2 only.
        QCOMPARE(f->WidgetAttendeeAndChat->isWindowStyle(), style == 4);
        QCOMPARE(f->stackedWidgetAttendeeAndChat->currentIndex(), 0);
        QCOMPARE(f->frameAttendeeAndChat->isVisible(), style == 2);
        // Put back here because cleanup() resets the shares but not this flag.
        r->GetMeetingRoomTitlePtr()->m_bMaximized = false;
    }

    void popupAttendeePanelByRole_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("count");
        // An attendee's panel has the number of people in its title; those of the host and the
        // administrator are larger and go without it.
        QTest::newRow("attendee") << 3 << QSize(400, 460) << true;
        QTest::newRow("host") << 1 << QSize(520, 500) << false;
        QTest::newRow("administrator") << 2 << QSize(520, 500) << false;
    }
    void popupAttendeePanelByRole()
    {
        QFETCH(int, role);
        QFETCH(QSize, size);
        QFETCH(bool, count);
        MeetingRoomDialog* r = joinRoom(role);
        QVERIFY(r);
        // The last argument asks for the floating form, so the size and title checked are those of
        // the window and not of the docked panel.
        r->orderFloatWindow(2, 0, 1, true);
        Ui::MeetingRoomDialog* f = r->form();
        QCOMPARE(f->WidgetAttendeeAndChat->size(), size);
        const QString title =
            count ? QStringLiteral("参会者(%1人)").arg(QGlobalData::Instance().GetAttendeeNum()) : QStringLiteral("参会者");
        QCOMPARE(f->labelTitle->text(), title);
        QVERIFY(f->WidgetAttendeeAndChat->isWindow());
        // The refresh keeps the same title rule.
        QTRY_VERIFY(!r->isFreshAttendeeTimerActive());
        QCOMPARE(f->labelTitle->text(), title);
    }

    void chatPopupAndDock()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        Ui::MeetingRoomDialog* f = r->form();
        r->slotToolbarChatClicked(true);
        QCOMPARE(r->m_iChatWidgetStyle, 2);
        // The container's pages are told apart by index: 0 is the attendee list, 1 the chat.
        QCOMPARE(f->stackedWidgetAttendeeAndChat->currentIndex(), 1);
        QVERIFY(!r->GetChatWidgetPtr()->isPopup());
        QVERIFY(r->isExtendedForSidePanel());
        // The pop-out button turns the docked chat into a floating one: the style goes from 2 to 4
        // and the page stays.
        r->onPushButtonPopupClicked(false);
        QCOMPARE(r->m_iChatWidgetStyle, 4);
        QVERIFY(r->GetChatWidgetPtr()->isPopup());
        QCOMPARE(f->labelTitle->text(), QStringLiteral("聊天"));
        QCOMPARE(f->WidgetAttendeeAndChat->size(), QSize(520, 580));
        // Once the panel floats, the room gives back the width it had taken for it.
        QVERIFY(!r->isExtendedForSidePanel());
        // The title strip's close button closes the page that shows.
        r->onClickMacBtn(0, nullptr);
        QCOMPARE(r->m_iChatWidgetStyle, 0);
        QVERIFY(!f->WidgetAttendeeAndChat->isVisible());
    }

    void leavingFullScreenDocksOpenPopups()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        // With a lower minimum the room can be made narrow first, so that the growth by the panel
        // can be seen in its width.
        r->m_iMinWidth = 300;   // the test screen is small
        r->setMinimumWidth(0);
        r->resize(500, 500);
        const int before = r->width();
        // Stands for an attendee panel that floats in full screen. Setting the style is enough, as
        // the switch below goes by it.
        r->m_emAttendeeStyle = 4;
        // Order mode 1 with switch mode 2 is the way out of full screen: a floating panel is
        // docked and the room grows by its 319 pixels.
        r->orderFloatWindow(1, 2, 0, false);
        QCOMPARE(r->m_emAttendeeStyle, 2);
        QCOMPARE(r->width(), before + 319);
        QVERIFY(r->isExtendedForSidePanel());
        r->orderFloatWindow(1, 1, 0, false);   // entering full screen hides it
        QCOMPARE(r->m_emAttendeeStyle, 0);
    }

    void closeButtonClosesTheShownPage()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        r->slotToolbarAttendeeclicked(true);
        QCOMPARE(r->m_emAttendeeStyle, 2);
        QVERIFY(r->form()->WidgetAttendeeAndChat->isVisible());
        r->onClickMacBtn(2, nullptr);   // maximise: ignored
        QCOMPARE(r->m_emAttendeeStyle, 2);
        // Button 0 closes. The style, the container, the frame and the widened room all have to go
        // back together, or an empty strip would stay.
        r->onClickMacBtn(0, nullptr);
        QCOMPARE(r->m_emAttendeeStyle, 0);
        QVERIFY(!r->form()->WidgetAttendeeAndChat->isVisible());
        QVERIFY(!r->form()->frameAttendeeAndChat->isVisible());
        QVERIFY(!r->isExtendedForSidePanel());
    }

    void sidePanelFromTheToolbar_data()
    {
        QTest::addColumn<bool>("attendee");
        QTest::addColumn<bool>("otherBoard");
        QTest::newRow("attendee") << true << false;
        QTest::newRow("chat") << false << false;
        QTest::newRow("attendee beside a whiteboard") << true << true;
        QTest::newRow("chat beside a whiteboard") << false << true;
    }
    void sidePanelFromTheToolbar()
    {
        QFETCH(bool, attendee);
        QFETCH(bool, otherBoard);
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        Ui::MeetingRoomDialog* f = r->form();
        ToolBarWidget* toolbar = r->GetToolbarWidget();
        r->m_iMinWidth = 300;   // the test screen is small
        r->setMinimumWidth(0);
        r->resize(500, 500);
        // Lets the layout settle, so that the width of the video frame read below is the one for
        // the new window size.
        QCoreApplication::processEvents();
        const int before = r->width();
        // Kept to show that a docked panel takes its room from the growing window and not from the
        // video.
        const int video = f->MeetingRoomDialogFrame->width();
        CGlobal::Instance().SetOtherShareBoard(otherBoard);
        // Sends the same click to whichever panel the row names, so both go through the same steps
        // and checks.
        auto click = [&](bool checked) {
            if (attendee)
                r->slotToolbarAttendeeclicked(checked);
            else
                r->slotToolbarChatClicked(checked);
        };

        click(true);
        // The tabs in the panel and the buttons in the toolbar are separate widgets; both have to
        // show the same single choice after the click.
        QCOMPARE(f->pushButtonAttendee->isChecked(), attendee);
        QCOMPARE(f->pushButtonChat->isChecked(), !attendee);
        QCOMPARE(toolbar->isAttendChecked(), attendee);
        QCOMPARE(toolbar->isChatChecked(), !attendee);
        QPushButton* tab = attendee ? f->pushButtonAttendee : f->pushButtonChat;
        // The drop button sits at the right end inside the chosen tab. With a tab at 100 that is
        // 90 wide and a button 20 wide, x is 100 + 90 - 20 = 170.
        QCOMPARE(f->pushButtonDrop->x(), tab->x() + tab->width() - f->pushButtonDrop->width());
        const int style = attendee ? r->m_emAttendeeStyle : r->m_iChatWidgetStyle;
        if (otherBoard) {
            // Beside another attendee's whiteboard the panel floats; the room keeps its size.
            QCOMPARE(style, 4);
            QCOMPARE(r->width(), before);
        } else {
            // The room grows by the panel; the video keeps its width.
            QCOMPARE(style, 2);
            QCOMPARE(r->width(), before + 319);
            QCOMPARE(f->MeetingRoomDialogFrame->width(), video);
            QVERIFY(f->frameAttendeeAndChat->isVisible());
        }

        // The click that unchecks the toolbar button has two meanings: it closes a docked panel,
        // but does not close a floating one.
        click(false);
        if (otherBoard) {
            // A floating panel that is out is only brought to the front.
            QVERIFY(f->WidgetAttendeeAndChat->isVisible());
            r->onClickMacBtn(0, nullptr);
        } else {
            // Closing gives back exactly what opening added, so opening and closing again and
            // again does not make the room creep wider.
            QCOMPARE(r->width(), before);
            QVERIFY(!f->frameAttendeeAndChat->isVisible());
            QVERIFY(!toolbar->isAttendChecked());
            QVERIFY(!toolbar->isChatChecked());
        }
        QCOMPARE(attendee ? r->m_emAttendeeStyle : r->m_iChatWidgetStyle, 0);
        // resetShares() does not touch the whiteboard flag, so it is put back here for the tests
        // that follow.
        CGlobal::Instance().SetOtherShareBoard(false);
    }

    void raiseHandHintOpensTheAttendeePanel()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        QCOMPARE(r->m_emAttendeeStyle, 0);
        // The hint opens the panel like the toolbar does: docked, as nothing is shared and the
        // room is not maximised.
        r->on_raiseHandWidget_clicked();
        QCOMPARE(r->m_emAttendeeStyle, 2);
        r->on_raiseHandWidget_clicked();   // already open: stays
        QCOMPARE(r->m_emAttendeeStyle, 2);
    }

    void popupsStayOnTopWhileTheDesktopIsShared()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        // A running share makes the panel float, so what is checked next is a window of its own
        // that can lie above the shared desktop.
        ShareManager::GetInstance()->SetShareStatus(1);
        r->orderFloatWindow(2, 0, 1, false);
        QWidget* container = r->form()->WidgetAttendeeAndChat;
        QVERIFY(container->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // In Qt setWindowFlags() hides a widget, so a container whose flags are changed has to be
        // shown again afterwards.
        QVERIFY(container->isVisible());
        ShareManager::GetInstance()->SetShareStatus(0);
        // With the share over, raising the container takes the stay-on-top hint off again, while
        // it remains a tool window.
        r->RaiseAttendeeAndChatToTop(container);
        QVERIFY(!container->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(container->windowFlags().testFlag(Qt::Tool));
    }

    void attendeeRefreshIsDebounced()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        ToolBarWidget* toolbar = r->form()->toolbarWidget;
        // Waits for the refresh the join has started, so that it does not add to the number read
        // next.
        QTRY_VERIFY(!r->isFreshAttendeeTimerActive());
        const int before = toolbar->personNumShown();
        // Ten requests, by turns for 1 and 4, follow one another without a return to the event
        // loop in this loop. The timer gathers them, so the number shown goes up by 1 and not by
        // 10.
        for (int i = 0; i < 10; ++i)
            r->orderFloatWindow(2, 0, i % 2 == 0 ? 1 : 4, false);
        QTRY_COMPARE(toolbar->personNumShown(), before + 1);
        QVERIFY(!r->isFreshAttendeeTimerActive());
        QCOMPARE(r->form()->pushButtonAllAttendee->text(),
                 QStringLiteral("全部(%1人)").arg(QGlobalData::Instance().GetAttendeeNum()));
    }

    void noApplicationShowsThePlaceholder()
    {
        MeetingRoomDialog* r = joinRoom(1);
        QVERIFY(r);
        // The tip bar is one shared object, so the spy must be set on it before the call that
        // makes it report.
        QSignalSpy tip(DlgShareTipBar::GetInstance(nullptr), &DlgShareTipBar::sigPrivilegeApply);
        r->setPushButtonApplyText();
        Ui::MeetingRoomDialog* f = r->form();
        // isHidden() tells whether a widget itself was hidden or not shown yet, so these checks do
        // not depend on whether the panel around it is open; isVisible() would.
        QVERIFY(f->labelDot->isHidden());
        QVERIFY(f->widgetApply->isHidden());
        QVERIFY(!f->widgetNoApply->isHidden());
        QCOMPARE(f->widgetNoApply->m_strText, QStringLiteral("没有申请信息"));
        QCOMPARE(f->pushButtonApply->text(), QStringLiteral("申请(0人)"));
        // The tip bar is told once, also when there is nothing to apply for, so that it can take
        // back an earlier number.
        QCOMPARE(tip.count(), 1);
        QCOMPARE(tip.at(0).at(0).toInt(), 0);
    }

    void tabLineUnderThePageButton()
    {
        MeetingRoomDialog* r = joinRoom(1);
        QVERIFY(r);
        Ui::MeetingRoomDialog* f = r->form();
        // Page 0 is the one with all attendees.
        r->reposAttendeeTabLine(0);
        const QFontMetrics fm(f->pushButtonAllAttendee->font());
        const int text = fm.horizontalAdvance(f->pushButtonAllAttendee->text());
        QCOMPARE(f->lineSelAttendee->pos(),
                 QPoint(f->pushButtonAllAttendee->x() + (text - f->lineSelAttendee->width()) / 2, 40));
        // There is no page 7. The line then goes to the left edge at the same height and does not
        // keep its old place.
        r->reposAttendeeTabLine(7);
        QCOMPARE(f->lineSelAttendee->pos(), QPoint(0, 40));
    }

    // ---- subtitles and layout modes ------------------------------------------------

    void subtitlesFollowTheLayoutMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("warned");
        // The strip shows beside the first two layouts and not beside the next two. A mode out of
        // range is logged, but does not keep the subtitles from showing.
        QTest::newRow("equal grid") << 1 << true << false;
        QTest::newRow("eight-grid") << 3 << true << false;
        QTest::newRow("picture-in-picture") << 4 << false << false;
        QTest::newRow("dual focus") << 8 << false << false;
        QTest::newRow("out of range") << 42 << true << true;
        QTest::newRow("negative") << -3 << true << true;
    }
    void subtitlesFollowTheLayoutMode()
    {
        QFETCH(int, mode);
        QFETCH(bool, shown);
        QFETCH(bool, warned);
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        r->m_iMinWidth = 300;
        r->setMinimumSize(0, 0);
        r->setGeometry(200, 40, 400, 500);
        // The simulated screen module answers with this mode when the room asks for the current
        // layout.
        ZelSim::setResult(QStringLiteral("ZELScreen_GetCurMode"), mode);
        // Read back and not assumed, in case the window did not take exactly the geometry asked
        // for.
        const QRect before = r->geometry();
        LogCapture log;
        r->orderFloatWindow(2, 0, 3, false);
        QVERIFY(r->GetCaptionRightPtr());
        QCOMPARE(r->isSubtitlePanelVisible(), shown);
        QCOMPARE(r->form()->frameAttendeeAndChat->isVisible(), shown);
        QCOMPARE(log.contains(QStringLiteral("layout mode out of range:")), warned);
        if (shown) {
            // Widened by the strip, moved left by half of it, kept on the
            // screen's available width.
            const QRect avail = QGlobalData::GetCurAvailableRect(r);
            // From 200,40 with 400x500 this gives 41,40 with 719x500: half of 319 is 159 in whole
            // pixels.
            QRect wide(before.x() - 159, before.y(), before.width() + 319, before.height());
            // A room that would become wider than the screen takes its whole available width and
            // starts at its left edge.
            if (wide.width() > avail.width())
                wide = QRect(avail.x(), before.y(), avail.width(), before.height());
            QCOMPARE(r->geometry(), wide);
            // The minimum grows with the strip; otherwise the user could shrink the room until the
            // strip took its width from the video.
            QCOMPARE(r->minimumWidth(), 300 + 319);
            // Request 6 takes the strip away again, and with it the frame and the addition to the
            // minimum width.
            r->orderFloatWindow(2, 0, 6, false);
            QVERIFY(!r->isSubtitlePanelVisible());
            QVERIFY(!r->form()->frameAttendeeAndChat->isVisible());
            QCOMPARE(r->minimumWidth(), 300);
        }
        // The room goes on: a panel still opens.
        r->orderFloatWindow(2, 0, 1, false);
        // The strip is gone by now or was never shown, so the panel can dock. With the strip open
        // it would float, as the next test checks.
        QCOMPARE(r->m_emAttendeeStyle, 2);
    }

    void subtitlePanelMakesTheAttendeePanelPopUp()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        r->m_iMinWidth = 300;
        r->setMinimumSize(0, 0);
        r->setGeometry(200, 40, 400, 500);
        r->orderFloatWindow(2, 0, 3, false);
        // Makes sure the strip is really there, since it is what changes the style below from
        // docked to floating.
        QVERIFY(r->isSubtitlePanelVisible());
        r->orderFloatWindow(2, 0, 1, false);
        QCOMPARE(r->m_emAttendeeStyle, 4);
    }

    void unknownPanelRequestsAreLogged_data()
    {
        QTest::addColumn<int>("orderMode");
        QTest::addColumn<int>("switchMode");
        QTest::addColumn<int>("request");
        QTest::addColumn<QString>("line");
        // Each row has one value out of range and leaves the others usable, so the logged line
        // names the value that was refused.
        QTest::newRow("order mode") << 7 << 0 << 1 << "orderFloatWindow unknown orderMode: 7";
        QTest::newRow("negative order mode") << -1 << 0 << 1 << "orderFloatWindow unknown orderMode: -1";
        QTest::newRow("request") << 2 << 0 << 9 << "orderFloatWindow unknown requestWindows: 9";
        // The switch mode is looked at with order mode 1 and the request with order mode 2, which
        // is why this row uses the other order mode.
        QTest::newRow("switch mode") << 1 << 12 << 0 << "orderFloatWindow unknown switchMode: 12";
    }
    void unknownPanelRequestsAreLogged()
    {
        QFETCH(int, orderMode);
        QFETCH(int, switchMode);
        QFETCH(int, request);
        QFETCH(QString, line);
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        // Both panels start closed, so any style other than 0 after the call would come from the
        // unknown request.
        r->m_emAttendeeStyle = 0;
        r->m_iChatWidgetStyle = 0;
        LogCapture log;
        r->orderFloatWindow(orderMode, switchMode, request, false);
        QVERIFY(log.contains(line));
        QCOMPARE(r->m_emAttendeeStyle, 0);
        QCOMPARE(r->m_iChatWidgetStyle, 0);
        // A valid request right afterwards still opens the chat: refusing a value leaves the room
        // usable.
        r->orderFloatWindow(2, 0, 2, false);
        QCOMPARE(r->m_iChatWidgetStyle, 2);
    }

    // ---- panels toggled while the room closes -----------------------------------------

    void panelsToggledWhileLeavingAreIgnored()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        // The room has begun to leave, but its object and widgets still exist, so the calls below
        // reach it as late clicks would.
        r->on_ExitMeeting(MEETING_END_LEAVE);
        LogCapture log;
        // Three different ways to a panel: the toolbar's signal, the pop-out button and a direct
        // request for the subtitles.
        emit r->form()->toolbarWidget->sigAttendeeBtnClicked(true);
        r->onPushButtonPopupClicked(false);
        r->orderFloatWindow(2, 0, 3, false);
        QVERIFY(log.contains(QStringLiteral("ignored, the room is closing")));
        QCOMPARE(r->m_emAttendeeStyle, 0);
        // The subtitle panel has not even been created, whereas request 3 in an open room gives
        // one.
        QVERIFY(!r->GetCaptionRightPtr());
        QVERIFY(!r->form()->WidgetAttendeeAndChat->isVisible());
    }

    void panelToggledInTheDestructorIsIgnored()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        // Becomes null by itself when the room is deleted, which shows when the destruction is
        // over.
        QPointer<MeetingRoomDialog> guard(r);
        bool asked = false;
        // The chat panel goes while the room is destroyed; whatever asks for
        // a panel then must find the room closing.
        connect(r->GetChatWidgetPtr(), &QObject::destroyed, this, [&asked, r] {
            // Shows that the request was really made; without it the test could pass with the chat
            // panel gone unnoticed.
            asked = true;
            r->slotToolbarChatClicked(true);
            r->ShowSubtitle(true, false);
        });
        LogCapture log;
        closeRoom();
        QTRY_VERIFY(!guard);
        QVERIFY(asked);
        QVERIFY(log.contains(QStringLiteral("ignored, the room is closing")));
    }

    // ---- override cursor after the room -------------------------------------------------

    void closingTheRoomLeavesNoOverrideCursor()
    {
        // Qt keeps override cursors on a stack, so one restore may uncover another. With the stack
        // emptied first, a cursor found at the end was left by this room.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        QPointer<MeetingRoomDialog> guard(r);
        closeRoom();
        QTRY_VERIFY(!guard);
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // ---- entries to settings, recording and layouts ------------------------------------

    void subtitleSettingsNeedASignedInUser()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        CZelAccountHelper::GetInstance()->ProcessLogin(10);   // signs out
        QVERIFY(ZelSim::settle());
        // The sign-out must have taken effect, since the refusal tested below depends on it.
        QVERIFY(!CZelAccountHelper::GetInstance()->IsUserLogon());
        r->onMoreSubtitleSettings();
        // The click is answered by one toast and the settings window stays closed.
        QCOMPARE(toastCount(QStringLiteral("此功能需登录后才能开启")), 1);
        QVERIFY(!r->GetSubtitleSettingDlgPtr()->isVisible());
    }

    void recordingByRole_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("asks");
        QTest::newRow("attendee asks") << 3 << true;
        QTest::newRow("host records") << 1 << false;
    }
    void recordingByRole()
    {
        QFETCH(int, role);
        QFETCH(bool, asks);
        MeetingRoomDialog* r = joinRoom(role);
        QVERIFY(r);
        // Checks that the library sees the role the row means. The role on the tile alone would
        // not tell the library about a host.
        QCOMPARE(CZelSignalHelper::GetInstance()->IsHostOrAdmin(), !asks);
        // No free space is demanded, so starting the recording does not depend on the disk of the
        // machine that runs the test.
        ZelSim::setMinFreeSpace(0);
        // joinRoom() leaves the join's calls in the journal. They are removed here so that the
        // first WriteLog call found below is the one from the click.
        ZelSim::clearJournal();
        r->onMoreRecordInMeeting();
        QCOMPARE(ZelSim::calls(QStringLiteral("CZelRTCHelper::WriteLog")).value(0).args.value(0).toString(),
                 QStringLiteral("User Click CMoreDlg::OnBnClickedButtonRecord"));
        // An attendee gets the message box, no recording starts and no status is sent; for the
        // host it is the other way round.
        QCOMPARE(boxShows(12, QStringLiteral("您没有录制权限")), asks);
        QCOMPARE(r->m_bRecording, !asks);
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::UpdateRecordStatus")), asks ? 0 : 1);
        if (asks)
            return;
        QCOMPARE(lastArgs(QStringLiteral("CZelSignalHelper::UpdateRecordStatus")), QVariantList{true});
        QCOMPARE(toastCount(QStringLiteral("正在录制整个屏幕")), 1);
        // A second pick while recording does nothing.
        r->onMoreRecordInMeeting();
        // Still 1: the second pick neither reports a new recording nor ends the running one.
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::UpdateRecordStatus")), 1);
        QVERIFY(r->m_bRecording);
    }

    void meetingSettingsStayOnTopWhileTheDesktopIsShared_data()
    {
        QTest::addColumn<int>("share");
        QTest::addColumn<bool>("onTop");
        QTest::newRow("desktop shared") << 1 << true;
        // A whiteboard share counts here as well, although it shows no frame around the desktop.
        QTest::newRow("whiteboard shared") << 3 << true;
        QTest::newRow("no share") << 0 << false;
    }
    void meetingSettingsStayOnTopWhileTheDesktopIsShared()
    {
        QFETCH(int, share);
        QFETCH(bool, onTop);
        MeetingRoomDialog* r = joinRoom(1);
        QVERIFY(r);
        MeetingMoreSettingsBasicSettingDlg* dlg = r->GetBasicSettingDlgPtr();
        // Kept to show that without a share the window's flags are left exactly as they were.
        const Qt::WindowFlags before = dlg->windowFlags();
        ShareManager::GetInstance()->SetShareStatus(share);
        r->onMoreBasicMeetingSetting();
        QVERIFY(dlg->isVisible());
        // The window is given the local user's role when it opens; joinRoom(1) made that the host.
        QCOMPARE(dlg->role(), 1);
        QCOMPARE(dlg->windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
        if (!onTop)
            QCOMPARE(dlg->windowFlags(), before);
    }

    void breakoutGroupTitleAndTick()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        WindowTitleWidget* title = r->GetMeetingRoomTitlePtr();
        QVERIFY(ZelSim::setLocalGroup("g1"));
        // The third text is still empty, which stands for a group whose meeting has not been
        // joined; further down it is set to "joined".
        r->GetGroupDiscussionInPtr()->SetJoinedDiscussGroupInfo(
            {QStringLiteral("g1"), QStringLiteral("m1"), QString(), QStringLiteral("第一组")});
        // Any value other than 0 would do: it tells a counter left alone (77) from one that was
        // started anew (0).
        CGlobal::Instance().m_iGroupMeetingSeconds = 77;
        const QString entered = QStringLiteral("CZelRTCHelper::EnterMeeting");
        // The join's own entry first.
        QTRY_COMPARE(ZelSim::callCount(entered), 1);
        // The number of entries before the three calls made by hand below, so that the wait at the
        // end can expect base + 3.
        const int base = ZelSim::callCount(entered);
        r->EnterMeeting(QStringLiteral("小明"));
        // The group's meeting is not joined yet: nothing changes.
        QVERIFY(!r->isDiscussTimerActive());
        QCOMPARE(CGlobal::Instance().m_iGroupMeetingSeconds, 77);
        r->GetGroupDiscussionInPtr()->SetJoinedDiscussGroupInfo(
            {QStringLiteral("g1"), QStringLiteral("m1"), QStringLiteral("joined"), QStringLiteral("第一组")});
        r->EnterMeeting(QStringLiteral("小明"));
        // Entering the joined group starts the tick and counts its seconds from 0, and the group's
        // name takes the place of the meeting number in the title.
        QVERIFY(r->isDiscussTimerActive());
        QCOMPARE(CGlobal::Instance().m_iGroupMeetingSeconds, 0);
        QCOMPARE(title->meetingNumLabel()->text(), QStringLiteral("第一组"));
        // Without a local group the next entry is one to the main meeting: the tick stops and the
        // number returns to the title.
        QVERIFY(ZelSim::setLocalGroup(""));
        r->EnterMeeting(QStringLiteral("小明"));
        QVERIFY(!r->isDiscussTimerActive());
        QVERIFY(title->meetingNumLabel()->text().contains(QString::fromStdString(CGlobal::Instance().m_strCurRoomID)));
        // The entry workers are done before the library goes.
        QTRY_COMPARE(ZelSim::callCount(entered), base + 3);
        QVERIFY(ZelSim::settle());
    }

    // Attendees joining and leaving a breakout group change the count, not
    // the group's name in the title.
    void breakoutGroupTitleStaysWhileAttendeesComeAndGo()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        WindowTitleWidget* title = r->GetMeetingRoomTitlePtr();
        const QString entered = QStringLiteral("CZelRTCHelper::EnterMeeting");
        // The join's own entry must be through first, so that it cannot set the title after the
        // group's name has been put there.
        QTRY_COMPARE(ZelSim::callCount(entered), 1);
        QVERIFY(ZelSim::setLocalGroup("g1"));
        r->GetGroupDiscussionInPtr()->SetJoinedDiscussGroupInfo(
            {QStringLiteral("g1"), QStringLiteral("m1"), QStringLiteral("joined"), QStringLiteral("第一组")});
        r->EnterMeeting(QStringLiteral("小明"));
        // Checked once before anyone comes or goes, so that a later difference can be put down to
        // the attendee.
        QCOMPARE(title->meetingNumLabel()->text(), QStringLiteral("第一组"));
        QGlobalData& hub = QGlobalData::Instance();
        ZelSim::joinAttendee("u777", "新来的");
        QVERIFY(ZelSim::settle());
        // Waits for the tile and then for the name in the list. Only then has the room dealt with
        // the newcomer, and the title is worth checking.
        QTRY_VERIFY(hub.GetVideoCtrPtrByUserID("u777"));
        QTRY_VERIFY(r->attendeeNames().contains(QStringLiteral("新来的")));
        QCOMPARE(title->meetingNumLabel()->text(), QStringLiteral("第一组"));
        ZelSim::leaveAttendee("u777");
        QVERIFY(ZelSim::settle());
        // The leaving must be through as well, since the title could be written again by either
        // change.
        QTRY_VERIFY(!hub.GetVideoCtrPtrByUserID("u777"));
        QCOMPARE(title->meetingNumLabel()->text(), QStringLiteral("第一组"));
        QVERIFY(ZelSim::setLocalGroup(""));
        // Two entries in all, the join's and the one made by hand. Waiting for the second keeps
        // its worker from running on into cleanup().
        QTRY_COMPARE(ZelSim::callCount(entered), 2);
        QVERIFY(ZelSim::settle());
    }
};

ZEL_TEST_MAIN(TstMeetingRoomLayout)
#include "tst_meetingroomlayout.moc"
