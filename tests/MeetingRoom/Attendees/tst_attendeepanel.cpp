// The attendee panel in a joined room: the strip's buttons by role, mute all
// and its cancel through the confirmation, the panel's more menu (everybody's
// camera, taking the host role back) and the creator's own button; the
// stand-in answers each request.
#include "RoomFixture.h"
#include "../../App/MessageCapture.h"
#include "../../support/AttendeeListProbe.h"

#include "Component/WidgetMacTitle.h"
#include "MeetingRoom/Attendees/AllMuteConfirmWidget.h"
#include "MeetingRoom/Attendees/AttendeeWidget.h"
#include "MeetingRoom/Attendees/MoreMenuAttendee.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Shell/ResizeableWindowWidget.h"

#include "CGlobal.h"

#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QPushButton>
#include <QToolButton>

using namespace ControllerTest;

namespace {

// Looks the local user up on every call, so the QTRY checks on the role read the current state at
// each poll and not a pointer taken earlier.
CVideoCtrl* local() { return QGlobalData::Instance().GetLocalVideoCtrlPtr(); }

// Texts of the strip's buttons the user sees, left to right.
QStringList stripTexts(AttendeeWidget* panel)
{
    // isVisible() is false when a parent is hidden too, so a panel that is not on screen gives an
    // empty list and not the texts it would show.
    QList<QPushButton*> shown;
    for (QPushButton* b : {panel->applySpeechButton(), panel->retrieveHostButton(), panel->cancelMuteAllButton(),
                           panel->muteAllButton(), panel->moreButton()})
        if (b->isVisible())
            shown << b;
    // The list above is not in screen order, so the x positions decide. x() is relative to the
    // parent, so the comparison holds only while the buttons share one parent.
    std::sort(shown.begin(), shown.end(), [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
    QStringList texts;
    for (QPushButton* b : shown)
        texts << b->text();
    return texts;
}

void broadcastFrom(int id, const std::string& from, const std::string& to = {})
{
    ZelSim::Message m;
    m.id = id;
    m.from = from;
    m.to = to;
    m.flag = false;
    ZelSim::broadcast(m);
}

// Whether the user can see the menu row: the menu's height may leave it outside its frame.
bool rowSeen(QToolButton* row)
{
    // A child clipped away by its parent still answers true to isVisible(); only its visible
    // region is empty. That is how a third menu row can be "visible" in a menu 100 px high and
    // still not be seen.
    return row->isVisible() && !row->visibleRegion().isEmpty();
}

} // namespace

class TstAttendeePanel : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;
    RoomTest::RoomFixture m_room;

    // Joins as host with one more attendee, u20001, who serves as the target of host actions and
    // as the one the host role is handed to. It returns false on failure because QVERIFY cannot be
    // used in a function that returns a value; callers wrap it in QVERIFY.
    [[nodiscard]] bool joinAsHost()
    {
        RoomTest::Join how = RoomTest::Join::asHost();
        if (!m_room.join(how))
            return false;
        ZelSim::joinAttendee("u20001", "李四", 3, 1, true, true);
        // settle() alone is not taken as enough: the room must also hold a record of u20001, since
        // later steps act on that attendee.
        if (!ZelSim::settle() || !QTest::qWaitFor([this] { return m_room.record("u20001"); }, 60000))
            return false;
        // Drops the calls made while joining, so an expected callCount of 0 or 1 in a test counts
        // only what the test itself caused.
        ZelSim::clearJournal();
        return true;
    }
    // Null when the list could not be opened, so callers check the result before using it.
    AttendeeWidget* openPanel()
    {
        return AttendeeListProbe::openRoomList(room()) ? room()->GetAttendeeWidgetPtr() : nullptr;
    }

private slots:
    void initTestCase() { m_run.begin(); }
    void cleanupTestCase() { m_run.end(); }
    // Qt Test runs this after every data row, also when the test failed or returned early. Tests
    // may therefore leave the confirmation open, as muteAllConfirmed() does. The dialog pointer is
    // checked because a test that asked no question may have left it null.
    void cleanup()
    {
        hideBox();
        if (AllMuteConfirmWidget::s_pInst)
            AllMuteConfirmWidget::s_pInst->hide();
        QVERIFY(m_room.close());
        // Cleared after the room is closed, so toasts raised by closing do not count towards the
        // exact toast counts of the next test.
        clearToasts();
    }

    // ---- the screenshot ban ---------------------------------------------------------

    // The host bans screenshots: the rows of attendees whose client reports
    // the screenshot ability carry the tip, the others not.
    void screenshotTipMarksAbleClients()
    {
        QVERIFY(joinAsHost());
        // u20002 joins with a seventh argument of true, which u20001 in joinAsHost() does not
        // pass; only the row of u20002 is expected to get the tip.
        ZelSim::joinAttendee("u20002", "王五", 3, 1, false, false, true);
        QVERIFY(ZelSim::settle());
        AttendeeMyWidget* list = AttendeeListProbe::openRoomList(room());
        QVERIFY(list);
        QVERIFY(AttendeeListProbe::waitForRow(list, "u20002"));
        // No tip before the ban, so the one found later must come from the ban and not from the
        // ability alone.
        QVERIFY(AttendeeListProbe::rowOf(list, "u20002")->tipRect.isEmpty());
        QCOMPARE(CZelSignalHelper::GetInstance()->OpenForbidScreenShot(true), 0);
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(!AttendeeListProbe::rowOf(list, "u20002")->tipRect.isEmpty());
        // Once the tip of u20002 has appeared the ban has reached the list, so this row can be
        // checked without waiting.
        QVERIFY(AttendeeListProbe::rowOf(list, "u20001")->tipRect.isEmpty());
    }

    // A nickname longer than the service allows is bad input: cut when the
    // attendee joins, said once, and the row shows the cut name.
    void overlongNicknameIsCut()
    {
        QVERIFY(joinAsHost());
        QString longName;
        for (int i = 0; i < 100000; ++i)
            longName += QStringLiteral("李");
        // Must exist before the attendee joins, because the name is cut, and the message logged,
        // during the join.
        MessageCapture log;
        ZelSim::joinAttendee("u20002", longName.toStdString());
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(m_room.record("u20002"));
        // The name goes in as 100000 characters of 3 bytes each in UTF-8, 300000 bytes. The limit
        // of 255 bytes is exactly 85 such characters, so no character is split at the cut.
        const QString kept = m_room.record("u20002")->GetNickName();
        QCOMPARE(kept, longName.left(85));   // 255 bytes of three-byte characters
        QCOMPARE(log.lines().filter(QStringLiteral("cut to 255 bytes")).size(), 1);
        AttendeeMyWidget* list = AttendeeListProbe::openRoomList(room());
        QVERIFY(list);
        // The list takes the newcomer at its next refresh.
        QTRY_VERIFY_WITH_TIMEOUT(AttendeeListProbe::rowOf(list, "u20002"), TestWaits::kHangMs);
        const AttendeeListProbe::Row* row = AttendeeListProbe::rowOf(list, "u20002");
        // Drawn as its start and an ellipsis, cut to the row.
        QString drawn = row->name;
        // The ellipsis may be drawn as dots or as the single character U+2026, so both are
        // stripped. The name has neither in it, so nothing of the name itself is lost. What
        // remains must be a non-empty, shorter start of the kept name.
        while (drawn.endsWith(QLatin1Char('.')) || drawn.endsWith(QChar(0x2026)))
            drawn.chop(1);
        QVERIFY2(!drawn.isEmpty() && drawn.size() < kept.size() && kept.startsWith(drawn), qPrintable(row->name));
    }

    // ---- the strip -----------------------------------------------------------------

    void hostSeesTheMuteRow()
    {
        QVERIFY(joinAsHost());
        AttendeeWidget* panel = openPanel();
        QVERIFY(panel);
        // The whole list is compared, so this also shows that the apply and retrieve buttons are
        // hidden for a host who created the meeting.
        QTRY_COMPARE(stripTexts(panel), (QStringList{"解除全体静音", "全体静音", "更多"}));
        QCOMPARE(panel->GetBtnFrameHeight(), 66);
        // Centred as a row, 12 px apart, 20 px above the strip's bottom.
        QPushButton* cancel = panel->cancelMuteAllButton();
        QPushButton* more = panel->moreButton();
        QCOMPARE(panel->muteAllButton()->x(), cancel->x() + cancel->width() + 12);
        // The space left of the first button must equal the space right of the last one. One pixel
        // of difference is allowed, since an odd remainder cannot be halved evenly.
        QVERIFY(qAbs(cancel->x() - (panel->width() - (more->x() + more->width()))) <= 1);
        // The strip is 66 px high and the button 34, so 20 px below it puts its top at y = 12.
        QCOMPARE(cancel->y(), 66 - 34 - 20);
    }

    // An attendee applies to speak only while the microphone is closed and the
    // meeting does not let attendees unmute themselves.
    void attendeeApplyButton_data()
    {
        // The first row meets both conditions for applying; each of the others breaks just one of
        // them, so either one alone must hide the button.
        QTest::addColumn<bool>("micOpen");
        QTest::addColumn<bool>("selfUnmute");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("held microphones") << false << false << QStringList{"申请发言"};
        QTest::newRow("microphone open") << true << false << QStringList{};
        QTest::newRow("self-unmute allowed") << false << true << QStringList{};
    }
    void attendeeApplyButton()
    {
        QFETCH(bool, micOpen);
        QFETCH(bool, selfUnmute);
        QFETCH(QStringList, texts);
        QVERIFY(m_room.join(RoomTest::Join().withDevices(micOpen, false)));
        // The meeting starts out letting attendees unmute themselves, as the last row expects
        // without any message; 2094 from u10009 takes that away.
        if (!selfUnmute) {
            broadcastFrom(2094, "u10009");
            QVERIFY(ZelSim::settle());
        }
        AttendeeWidget* panel = openPanel();
        QVERIFY(panel);
        QTRY_COMPARE(stripTexts(panel), texts);
        // With no button to show the strip shrinks from 66 px to 8.
        QCOMPARE(panel->GetBtnFrameHeight(), texts.isEmpty() ? 8 : 66);
        if (texts.isEmpty())
            return;
        QTest::mouseClick(panel->applySpeechButton(), Qt::LeftButton);
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::RequestpermissionSpeech")), 1);
        QTRY_VERIFY(toastCount(QStringLiteral("已发送发言申请")) == 1);
    }

    // ---- mute all ------------------------------------------------------------------

    void muteAllConfirmed_data()
    {
        // One confirmation sends two requests: the mute itself, with the tick as its argument, and
        // a permission call whose name depends on the tick.
        QTest::addColumn<bool>("allowSelfUnmute");
        QTest::addColumn<QString>("permission");
        QTest::newRow("may unmute") << true << "CZelSignalHelper::OpenAudioMuteMeeting";
        QTest::newRow("may not unmute") << false << "CZelSignalHelper::CloseAudioMuteMeeting";
    }
    void muteAllConfirmed()
    {
        QFETCH(bool, allowSelfUnmute);
        QFETCH(QString, permission);
        QVERIFY(joinAsHost());
        AttendeeWidget* panel = openPanel();
        QVERIFY(panel);
        QTRY_VERIFY(panel->muteAllButton()->isVisible());
        QTest::mouseClick(panel->muteAllButton(), Qt::LeftButton);
        // Read after the click, as the dialog may not exist before the first question is asked.
        AllMuteConfirmWidget* confirm = AllMuteConfirmWidget::s_pInst;
        QVERIFY(confirm && confirm->isVisible());
        QCOMPARE(confirm->okButton()->text(), QStringLiteral("全部静音"));
        QVERIFY(confirm->checkboxButton()->isVisible());
        // The dialog keeps its tick from one question to the next, even across data rows, so a
        // click is made only when the state differs; an unconditional click could turn the wanted
        // state off.
        if (confirm->allowSelfUnmute() != allowSelfUnmute)
            QTest::mouseClick(confirm->checkboxButton(), Qt::LeftButton);
        // Opening the question and changing the tick must send nothing; only OK does.
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::OpenAllMuteMeeting")), 0);
        QTest::mouseClick(confirm->okButton(), Qt::LeftButton);
        QVERIFY(!confirm->isVisible());
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::OpenAllMuteMeeting")), 1);
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelSignalHelper::OpenAllMuteMeeting")).args.value(0).toBool(),
                 allowSelfUnmute);
        QCOMPARE(ZelSim::callCount(permission), 1);
        QTRY_COMPARE(toastCount(QStringLiteral("已全体静音")), 1);
        QVERIFY(ZelSim::meeting().muteAll);

        // The tick is kept for the next question.
        QTest::mouseClick(panel->muteAllButton(), Qt::LeftButton);
        // This question is left unanswered on purpose of the check: only the tick matters here,
        // and cleanup() hides the dialog.
        QCOMPARE(confirm->allowSelfUnmute(), allowSelfUnmute);
    }

    // Cancel and the title strip's close send nothing; cancel mute all asks its own question.
    void muteAllDeclinedAndCancelled()
    {
        QVERIFY(joinAsHost());
        AttendeeWidget* panel = openPanel();
        QVERIFY(panel);
        QTRY_VERIFY(panel->muteAllButton()->isVisible());
        QTest::mouseClick(panel->muteAllButton(), Qt::LeftButton);
        AllMuteConfirmWidget* confirm = AllMuteConfirmWidget::s_pInst;
        QTest::mouseClick(confirm->cancelButton(), Qt::LeftButton);
        QTest::mouseClick(panel->muteAllButton(), Qt::LeftButton);
        QVERIFY(confirm->isVisible());
        QTest::mouseClick(confirm->titleStrip()->closeButton(), Qt::LeftButton);
        QVERIFY(!confirm->isVisible());
        // Settling first gives a request sent by mistake the time to reach the journal, so that
        // the count of 0 means something.
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::OpenAllMuteMeeting")), 0);

        QTest::mouseClick(panel->cancelMuteAllButton(), Qt::LeftButton);
        // The same dialog object now asks the other question, which is why the pointer taken above
        // still serves. The tick has no meaning for this question, so its box is hidden.
        QVERIFY(confirm->isVisible());
        QCOMPARE(confirm->messageLabel()->text(), QStringLiteral("是否解除全体静音？"));
        QVERIFY(!confirm->checkboxButton()->isVisible());
        QTest::mouseClick(confirm->okButton(), Qt::LeftButton);
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::CloseAllMuteMeeting")), 1);
        // OK must follow the question asked last: after two declined mute questions it sends the
        // cancel request and no mute.
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::OpenAllMuteMeeting")), 0);
        QTRY_COMPARE(toastCount(QStringLiteral("已发送解除全体静音请求")), 1);
    }

    // Both pages share the dialog: one OK is one request.
    void oneAnswerOneRequest()
    {
        QVERIFY(joinAsHost());
        AttendeeWidget* all = openPanel();
        QVERIFY(all);
        QTRY_VERIFY(all->muteAllButton()->isVisible());
        // The second page sits in the centre of widgetMicOn and has a strip of its own, separate
        // from the one openPanel() returns.
        AttendeeWidget* second = qobject_cast<AttendeeWidget*>(room()->form()->widgetMicOn->getCenterWidget());
        QVERIFY(second && second != all);
        // This page was not opened through openPanel(), so its strip is brought up to the host
        // role by hand before its button is clicked.
        second->updateMyRole();
        QTest::mouseClick(second->muteAllButton(), Qt::LeftButton);
        // Asks again from the other page while the first question is still unanswered. If both
        // pages then acted on the one OK, two requests would be counted.
        QTest::mouseClick(all->muteAllButton(), Qt::LeftButton);
        QTest::mouseClick(AllMuteConfirmWidget::s_pInst->okButton(), Qt::LeftButton);
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::OpenAllMuteMeeting")), 1);
    }

    // ---- the panel's more menu -------------------------------------------------------

    void everybodysCamera_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<int>("scripted");
        QTest::addColumn<QString>("toast");
        QTest::newRow("close") << false << 0 << "已发送全员关闭摄像头请求";
        QTest::newRow("open") << true << 0 << "已发送全员开启摄像头请求";
        QTest::newRow("open refused") << true << 3 << "发送全员开启摄像头请求失败";
        QTest::newRow("close refused") << false << 3 << "发送全员关闭摄像头请求失败";
    }
    void everybodysCamera()
    {
        QFETCH(bool, open);
        QFETCH(int, scripted);
        QFETCH(QString, toast);
        QVERIFY(joinAsHost());
        // Has to be set before the menu row is clicked, since the click sends the request.
        if (scripted)
            ZelSim::setResult(QStringLiteral("CZelSignalHelper::OpenAllCamera"), scripted);
        AttendeeWidget* panel = openPanel();
        QVERIFY(panel);
        QTRY_VERIFY(panel->moreButton()->isVisible());
        QTest::mouseClick(panel->moreButton(), Qt::LeftButton);
        MoreMenuAttendee* menu = panel->moreMenu();
        QVERIFY(menu->isVisible());
        // The host who created the meeting has nothing to take back.
        QCOMPARE(menu->height(), 100);
        QVERIFY(rowSeen(menu->allOpenCameraButton()) && rowSeen(menu->allCloseCameraButton()));
        QVERIFY(!rowSeen(menu->retrieveHostButton()));
        // QRect::bottom() is y + height - 1, so 1 is added to reach the first pixel below the
        // menu, then 10 for the gap. A menu at y = 500 and 100 px high has bottom() 599, and the
        // button must start at 610.
        QCOMPARE(menu->geometry().bottom() + 1 + 10, panel->moreButton()->mapToGlobal(QPoint(0, 0)).y());
        QTest::mouseClick(open ? menu->allOpenCameraButton() : menu->allCloseCameraButton(), Qt::LeftButton);
        QVERIFY(!menu->isVisible());
        QVERIFY(ZelSim::settle());
        // Opening and closing go through the same call and differ only in its first argument, so
        // the argument is what tells the two rows apart.
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelSignalHelper::OpenAllCamera")).args.value(0).toBool(), open);
        QTRY_COMPARE(toastCount(toast), 1);
        // Only an accepted close is followed through to the attendee's camera state; for the other
        // rows the request and the toast are the result checked.
        if (!scripted && !open) {
            const ZelSim::Meeting m = ZelSim::meeting();
            for (const ZelSim::Member& member : m.members)
                if (member.customer.device_id == "u20001")
                    QCOMPARE(member.customer.camera_open, 0);
        }
    }

    // With the panel's more button at the screen's edge (the room moved
    // there, as a maximised room puts it), the menu stays whole on the
    // screen, above the button.
    void moreMenuStaysOnTheScreen_data()
    {
        QTest::addColumn<int>("edge");
        QTest::newRow("right edge") << 1;
        QTest::newRow("left edge") << -1;
    }
    void moreMenuStaysOnTheScreen()
    {
        QFETCH(int, edge);
        QVERIFY(joinAsHost());
        AttendeeWidget* panel = openPanel();
        QVERIFY(panel);
        QTRY_VERIFY(panel->moreButton()->isVisible());
        QWidget* button = panel->moreButton();
        const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
        const int centre = button->mapToGlobal(button->rect().center()).x();
        // Puts the button's centre 10 px inside the edge, so a menu simply centred on it would
        // hang over. With an available area from x = 0 to 1919 the targets are 1909 and 10.
        const int target = edge > 0 ? avail.right() - 10 : avail.left() + 10;
        QWidget* top = button->window();
        // The button moves along with its window, so shifting the window by the difference brings
        // the button to the target: from 900 to 1909 is a shift of 1009. The vertical position
        // stays as it was.
        top->move(top->pos() + QPoint(target - centre, 0));
        // A window move may take effect later than move() returns, and the menu is placed from the
        // button's position, so the click waits for it.
        QTRY_COMPARE(button->mapToGlobal(button->rect().center()).x(), target);
        QTest::mouseClick(button, Qt::LeftButton);
        MoreMenuAttendee* menu = panel->moreMenu();
        QVERIFY(menu->isVisible());
        QVERIFY2(avail.contains(menu->frameGeometry()),
                 qPrintable(QStringLiteral("the menu at %1,%2 %3x%4 leaves the screen %5x%6")
                                .arg(menu->x()).arg(menu->y()).arg(menu->width()).arg(menu->height())
                                .arg(avail.width()).arg(avail.height())));
        // Being pushed sideways must not change the vertical placement: the gap of 10 px is the
        // same as in everybodysCamera().
        QCOMPARE(menu->geometry().bottom() + 1 + 10, button->mapToGlobal(QPoint(0, 0)).y());
        // Shows that the shifted menu still takes clicks, and closes it so that it does not stay
        // up after the test.
        QTest::mouseClick(menu->allCloseCameraButton(), Qt::LeftButton);
        QVERIFY(!menu->isVisible());
    }

    // ---- the creator takes the host role back ---------------------------------------------

    void creatorRetrievesFromTheStrip_data()
    {
        QTest::addColumn<QString>("group");
        QTest::newRow("main room") << QString();
        QTest::newRow("in a breakout group") << "g1";
    }
    void creatorRetrievesFromTheStrip()
    {
        QFETCH(QString, group);
        QVERIFY(joinAsHost());
        AttendeeWidget* panel = openPanel();
        QVERIFY(panel);
        // The local user hands the host role to u20001, which takes the local role from 1, host,
        // to 3, attendee. The local user is still the creator, and that is what offers the
        // retrieve button.
        broadcastFrom(2069, local()->GetUserID(), "u20001");
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(local()->GetRole(), 3);
        if (!group.isEmpty()) {
            // In a breakout group the creator must not be offered the role. The strip is refreshed
            // by hand after the group is set, so the check below looks at a state worked out with
            // the group in place.
            QVERIFY(ZelSim::setLocalGroup(group.toStdString()));
            panel->updateMyRole();
            QVERIFY(!panel->retrieveHostButton()->isVisible());
            return;
        }
        QTRY_VERIFY(stripTexts(panel).contains(QStringLiteral("收回主持人")));
        QTest::mouseClick(panel->retrieveHostButton(), Qt::LeftButton);
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::RetrieveHost")), 1);
        QTRY_COMPARE(local()->GetRole(), 1);
        // With the role back the strip is that of a host again, and the retrieve button is gone
        // from it.
        QTRY_COMPARE(stripTexts(panel), (QStringList{"解除全体静音", "全体静音", "更多"}));
    }

    // The creator as administrator finds the third row in the more menu.
    void creatorRetrievesFromTheMenu()
    {
        QVERIFY(joinAsHost());
        AttendeeWidget* panel = openPanel();
        QVERIFY(panel);
        broadcastFrom(2069, local()->GetUserID(), "u20001");
        QVERIFY(ZelSim::settle());
        // The new host makes the creator an administrator, role 2. The hand-over above must have
        // settled first, because this message comes from u20001 as host.
        broadcastFrom(2068, "u20001", local()->GetUserID());
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(local()->GetRole(), 2);
        QTRY_VERIFY(panel->moreButton()->isVisible());
        QTest::mouseClick(panel->moreButton(), Qt::LeftButton);
        MoreMenuAttendee* menu = panel->moreMenu();
        // 45 px more than the 100 px of the two-row menu, which is the room the retrieve row needs
        // to be seen.
        QCOMPARE(menu->height(), 145);
        QVERIFY(rowSeen(menu->retrieveHostButton()));
        QTest::mouseClick(menu->retrieveHostButton(), Qt::LeftButton);
        QVERIFY(!menu->isVisible());
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::RetrieveHost")), 1);
        QTRY_COMPARE(local()->GetRole(), 1);
    }

    // ---- a meeting started by the chat application: the contacts not joined --------------

    // The page lists the called contacts with their calls; the host calls a
    // contact again, cancels a call and removes a contact, and the list
    // changes when the library answers.
    void calledContactsPage()
    {
        RoomTest::Join how = RoomTest::Join::asHost();
        // The start type is set from the join's own hook and not after join(), so it is in place
        // while the room is being set up.
        how.before = [] {
            CGlobal::m_startType = 1;
            return true;
        };
        QVERIFY(m_room.join(how));
        // The adjacent raw strings form one JSON array. The second name carries markup to check
        // that the list keeps it as plain text. This is also the first of the two invite calls
        // counted further down.
        CZelSignalHelper::GetInstance()->ZelchatInviteJoin(
            R"([{"zel_open_id":"o1","zel_name":"小红","zel_avatar_url":""},)"
            R"({"zel_open_id":"o2","zel_name":"<i>小蓝</i>","zel_avatar_url":""}])");
        QVERIFY(ZelSim::settle());
        QVERIFY(AttendeeListProbe::openRoomList(room()));
        // Switches to the second page, which in a meeting started this way lists the contacts not
        // joined and not the open microphones.
        QTest::mouseClick(room()->form()->pushButtonNotMute, Qt::LeftButton);
        auto* page = qobject_cast<AttendeeWidget*>(room()->form()->widgetMicOn->getCenterWidget());
        QVERIFY(page && page->listKind() == AttendeeWidget::ZelChatUnJoin);
        QTRY_VERIFY(page->isVisible() && page->attendeeList()->height() > 0);
        // This kind of list has no strip at all, even for the host.
        QCOMPARE(page->GetBtnFrameHeight(), 0);
        AttendeeMyWidget* list = page->attendeeList();
        QTRY_VERIFY(AttendeeListProbe::contactOf(list, QStringLiteral("o2")));
        const AttendeeListProbe::Contact* blue = AttendeeListProbe::contactOf(list, QStringLiteral("o2"));
        QCOMPARE(blue->name, QStringLiteral("<i>小蓝</i>"));
        QCOMPARE(blue->status, QStringLiteral("正在呼叫中..."));
        // While a call is running the contact cannot be removed, and the button at recallRect
        // cancels the call; callAgain tells whether that button calls again instead.
        QVERIFY(blue->removeRect.isEmpty() && !blue->recallRect.isEmpty() && !blue->callAgain);

        // The call times out: remove and call again.
        QVERIFY(ZelSim::setInviteeCallState("o1", 11));
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(AttendeeListProbe::contactOf(list, QStringLiteral("o1"))->status, QStringLiteral("呼叫超时"));
        const AttendeeListProbe::Contact* red = AttendeeListProbe::contactOf(list, QStringLiteral("o1"));
        QVERIFY(red->callAgain && !red->removeRect.isEmpty());
        // The contacts are painted by the list and are not widgets of their own, so the click goes
        // to the list at the painted button's centre.
        QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, red->recallRect.center());
        QVERIFY(ZelSim::settle());
        // The test's own invite at the start and this repeated call.
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::ZelchatInviteJoin")), 2);
        QTRY_COMPARE(AttendeeListProbe::contactOf(list, QStringLiteral("o1"))->status,
                     QStringLiteral("正在呼叫中..."));

        // Cancelling the call drops the contact once the library answers.
        blue = AttendeeListProbe::contactOf(list, QStringLiteral("o2"));
        QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, blue->recallRect.center());
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelSignalHelper::ZelChatDelUnJoined")).args.value(0).toString(),
                 QStringLiteral("o2"));
        QTRY_VERIFY(!AttendeeListProbe::contactOf(list, QStringLiteral("o2")));

        // State 13 shows as a refused call, where 11 above was a timeout; the contact can be
        // removed in this state as well.
        QVERIFY(ZelSim::setInviteeCallState("o1", 13));
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(AttendeeListProbe::contactOf(list, QStringLiteral("o1"))->status, QStringLiteral("已拒绝"));
        QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier,
                          AttendeeListProbe::contactOf(list, QStringLiteral("o1"))->removeRect.center());
        QVERIFY(ZelSim::settle());
        // The comma expression paints the list at each poll before the placeholder is read, so the
        // text reflects the current contacts. The extra parentheses keep the macro from taking the
        // comma as an argument separator.
        QTRY_VERIFY((AttendeeListProbe::paint(list), list->placeholderText() == QStringLiteral("没有未入会的参会者")));
        QVERIFY(ZelSim::invitees().empty());
    }
};

// The moc output is included after this line because the Q_OBJECT class is defined in this source
// file and not in a header.
ZEL_TEST_MAIN(TstAttendeePanel)
#include "tst_attendeepanel.moc"
