// Applications, hands and the per-attendee menu: a host answers applications
// and acts on an attendee from the attendee list's more button; the meeting
// (the stand-in) answers each request by its broadcast.
#include "RoomFixture.h"

#include "ZelMeetingMsg.h"

#include "Dialog/DlgLumoMsgBox.h"
#include "MeetingRoom/Attendees/ApplyListWidget.h"
#include "../../support/AttendeeListProbe.h"
#include "MeetingRoom/Attendees/AllMuteConfirmWidget.h"
#include "MeetingRoom/Attendees/AttendeeMyWidget.h"
#include "MeetingRoom/Attendees/AttendeeWidget.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Attendees/MeetingModifyNameDlg.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussionIn.h"
#include "MeetingRoom/Attendees/MeetingroomRaiseHandWgt.h"
#include "MeetingRoom/Toolbar/MoreMenuWidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

using namespace ControllerTest;

namespace {

// Looked up afresh at each use, so a test sees the present role, name and hand, and a null pointer
// once the attendee has been removed. joinAsHost waits for the records of u20001 and u20003, which
// is why tests joining that way dereference the result unchecked.
CVideoCtrl* record(const char* userId) { return QGlobalData::Instance().GetVideoCtrPtrByUserID(userId); }

// The attendee's tile as the screen module shows it.
QWidget* tileOf(const char* userId)
{
    // Tiles share one object name, so the attendee is told by the userId property.
    for (QWidget* w : room()->findChildren<QWidget*>(QStringLiteral("zelScreenTile")))
        if (w->property("userId").toString() == QString::fromUtf8(userId))
            return w;
    // The tile may not exist yet; deviceButtonsByRole therefore repeats the lookup inside
    // QTRY_VERIFY until it does.
    return nullptr;
}
// The tests read the role as a number: 1 is the host, 2 an administrator, 3 a plain attendee.
CVideoCtrl* local() { return QGlobalData::Instance().GetLocalVideoCtrlPtr(); }

// The member's microphone in the meeting (-1 when not a member).
int memberMic(const std::string& userId)
{
    for (const ZelSim::Member& m : ZelSim::meeting().members)
        if (m.customer.device_id == userId)
            return m.customer.mic_open;
    // Differs from both 0 (muted) and 1 (open), so a check for a muted microphone cannot pass just
    // because the member has left.
    return -1;
}

// Must return void, because QVERIFY expands to a plain return. A failure in here marks the test as
// failed but leaves only this helper; the caller's next lines still run.
void post(int id, const std::string& from, const std::string& to)
{
    ZelSim::Message m;
    m.id = id;
    m.from = from;
    m.to = to;
    m.flag = false;
    ZelSim::broadcast(m);
    // Settled before returning, so callers check the outcome directly without waiting themselves.
    QVERIFY(ZelSim::settle());
}

} // namespace

class TstMeetingRoomAttendeeActions : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;
    // Joined by the two helpers below, or directly where a test needs other options, and closed in
    // cleanup alone.
    RoomTest::RoomFixture m_room;

    // The "owner" account hosts its own room; two attendees join it.
    [[nodiscard]] bool joinAsHost()
    {
        RoomTest::Join how = RoomTest::Join::asHost();
        how.name = QStringLiteral("王主持");
        if (!m_room.join(how))
            return false;
        // The two guests differ on purpose. u20001 comes with microphone and camera on, so its
        // menu offers mute and camera off; u20003 comes with both off and can be given the
        // microphone in agreeFromTheRow.
        ZelSim::joinAttendee("u20001", "李四", 3, 1, true, true);
        ZelSim::joinAttendee("u20003", "王五", 3, 1, false, false);
        // Settling alone does not prove that the guests have records, so these are awaited for up
        // to 60 seconds. The role is looked at last; a join that did not make the local user host
        // gives false rather than confusing failures later on.
        if (!ZelSim::settle() || !QTest::qWaitFor([] { return record("u20001") && record("u20003"); }, 60000)
            || local()->GetRole() != 1)
            return false;
        // Cleared last, so nothing asked during the join is counted: the tests compare call counts
        // with exact numbers such as 1.
        ZelSim::clearJournal();
        return true;
    }
    [[nodiscard]] bool joinAsAttendee()
    {
        // No guests are added here: the tests that join this way find u20001 and u10009 already in
        // the meeting. The local user is u10001.
        return m_room.join();
    }
    // Opens the per-attendee menu from the attendee row's more button.
    MoreMenuWidget* openMenuFromRow(const char* userId)
    {
        // The order matters: the list is opened, then the row awaited, then its button pressed.
        // Any step that fails gives null, so callers need a single check.
        AttendeeMyWidget* list = AttendeeListProbe::openRoomList(room());
        if (!AttendeeListProbe::waitForRow(list, userId)
            || !AttendeeListProbe::press(list, userId, AttendeeRowRules::ButtonMore))
            return nullptr;
        // The room can hand out the menu while it is hidden, so the pointer alone does not show
        // that the press worked.
        MoreMenuWidget* menu = room()->GetMoreMenuPtr();
        return menu && menu->isVisible() ? menu : nullptr;
    }

private slots:
    void initTestCase()
    {
        m_run.begin();
        // A fixed position replaces the real mouse pointer, so results do not depend on where the
        // mouse happens to be. It is set once and holds for the whole run.
        MeetingRoomDialog::SetCursorPosSource([] { return QPoint(200, 200); });
    }
    void cleanupTestCase() { m_run.end(); }
    void cleanup()
    {
        hideBox();
        // Boxes left open by a test that stopped early are closed before the room. They are
        // top-level windows, and a later test searching these, as busyAnswerToTheHelpRequest does,
        // would find them. topLevelWidgets returns a list of its own, so closing does not disturb
        // the loop.
        for (QWidget* w : QApplication::topLevelWidgets())
            if ((qobject_cast<DlgLumoMsgBox*>(w) || qobject_cast<MeetingModifyNameDlg*>(w)) && w->isVisible())
                w->close();
        QVERIFY(m_room.close());
        // Comes after the close, so toasts raised by closing go as well; toastCount in the next
        // test would otherwise include them.
        clearToasts();
    }

    // ---- applications ------------------------------------------------------

    void applicationsListedOncePerKind()
    {
        QVERIFY(joinAsHost());
        // The same person applies twice under 040400 and once under 040200. The repeat adds no
        // row, so three applications give a count of 2.
        QVERIFY(ZelSim::applyFor("u20001", "040400"));
        QVERIFY(ZelSim::applyFor("u20001", "040400"));
        QVERIFY(ZelSim::applyFor("u20001", "040200"));
        QVERIFY(ZelSim::settle());
        ApplyListWidget* list = room()->GetApplyListPtr();
        QCOMPARE(list->getApplyCount(), 2);
        QCOMPARE(list->items().first()->getApplyInfo().strNickName, std::string("李四"));
        QVERIFY(room()->GetHandUpButtonPtr()->isVisible());
        QVERIFY(room()->isHandUpTimerActive());
        // Untouched, the hand-up button goes after its three seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!room()->GetHandUpButtonPtr()->isVisible(), TestWaits::kHangMs);
    }

    // Agreeing on the application row answers the meeting, which tells everybody.
    void agreeFromTheRow()
    {
        QVERIFY(joinAsHost());
        QVERIFY(ZelSim::applyFor("u20003", "040400"));
        QVERIFY(ZelSim::settle());
        ApplyListWidget* list = room()->GetApplyListPtr();
        QCOMPARE(list->getApplyCount(), 1);
        QCOMPARE(room()->form()->pushButtonApply->text(), QStringLiteral("申请(1人)"));
        DlgAttendeeApplyItem* row = list->items().first();
        // Read before the click, because agreeing takes the row off the list. It is compared below
        // with the first argument of the call, which shows that the answer went to this very
        // application.
        const std::string request = row->getRequestId();
        QVERIFY(!request.empty());
        // The hand-up indicator opens the application page.
        room()->GetHandUpButtonPtr()->click();
        QTRY_VERIFY(row->isVisible());
        // The click goes to the row itself, at the centre of agreeRect; the repaint is immediate,
        // so the rectangle belongs to what is on the screen.
        row->repaint();
        QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, row->agreeRect().center());
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::callCount("CZelSignalHelper::ApplyCustPrivilege"), 1);
        QCOMPARE(lastArgs("CZelSignalHelper::ApplyCustPrivilege").value(0).toString(), QString::fromStdString(request));
        QCOMPARE(list->getApplyCount(), 0);
        QCOMPARE(room()->form()->pushButtonApply->text(), QStringLiteral("申请(0人)"));
        // The list empties as soon as things settle, while the microphone is polled, since it
        // opens as the meeting's reaction to the answer.
        QTRY_COMPARE(memberMic("u20003"), 1);
    }

    // Nothing is settled between the click and the checks, so the button must hide itself, check
    // the application tab and switch to page 2 within the click.
    void handUpButtonOpensTheApplicationPage()
    {
        QVERIFY(joinAsHost());
        QVERIFY(ZelSim::applyFor("u20001", "040500"));
        QVERIFY(ZelSim::settle());
        room()->GetHandUpButtonPtr()->click();
        QVERIFY(!room()->GetHandUpButtonPtr()->isVisible());
        QVERIFY(room()->form()->pushButtonApply->isChecked());
        QCOMPARE(room()->form()->stackedWidgetAllAttendee->currentIndex(), 2);
    }

    void unknownApplicationCodeLogged()
    {
        QVERIFY(joinAsHost());
        // Created before the application is sent; the capture has to be in place when the line is
        // logged.
        LogCapture log;
        QVERIFY(ZelSim::applyFor("u20001", "999999"));
        QVERIFY(ZelSim::settle());
        QCOMPARE(room()->GetApplyListPtr()->getApplyCount(), 0);
        QVERIFY(log.contains(QStringLiteral("unknown application code")));
    }

    // A help record that does not parse is logged; nothing is asked.
    void unparsableHelpRecordLogged()
    {
        QVERIFY(joinAsHost());
        QVERIFY(room()->GetGroupDiscussionInPtr());
        LogCapture log;
        stMsgContent* rec = ZelSim::makeRecord();
        rec->customer.device_id = "u20001";
        rec->apply_code = "050101";
        // Cut off after the colon, so the value is missing and parsing fails. Sender and code are
        // those of a proper help request, which leaves the text as the only reason for no prompt.
        rec->json = "{\"gr_id\":";
        ZelSim::postRecord(WM_PRIVILEGE_BROADCAST, rec, 0);
        QVERIFY(ZelSim::settle());
        QVERIFY(log.contains(QStringLiteral("does not parse")));
        QVERIFY(room()->m_mapHelpMsgBox.isEmpty());
    }

    // The host's answer that it is busy, to the group the user asked help
    // for, is shown; one larger than a control message can be is not read.
    void busyAnswerToTheHelpRequest_data()
    {
        QTest::addColumn<int>("padding");
        QTest::addColumn<bool>("shown");
        QTest::newRow("as the service sends it") << 0 << true;
        QTest::newRow("larger than a control message") << 64 * 1024 << false;
    }
    void busyAnswerToTheHelpRequest()
    {
        QFETCH(int, padding);
        QFETCH(bool, shown);
        QVERIFY(joinAsHost());
        // The group must be the gr_id of the record below (g9), since the answer is shown for the
        // group the user asked help for.
        QGlobalData::Instance().SaveClickHelpInfo(QStringLiteral("g9"), QStringLiteral("第一组"));
        // Searches the visible top-level boxes by their text. It is a lambda because it runs three
        // times: before the record, while waiting, and to collect what must be deleted.
        const auto busyBoxes = [] {
            QList<DlgLumoMsgBox*> out;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<DlgLumoMsgBox*>(w);
                if (box && box->isVisible() && box->messageText().contains(QStringLiteral("主持人正忙，请稍后再试")))
                    out << box;
            }
            return out;
        };
        QVERIFY(busyBoxes().isEmpty());
        stMsgContent* rec = ZelSim::makeRecord();
        rec->customer.device_id = "u20001";
        rec->apply_code = "050000";
        // The text stays valid JSON at either length, so size alone decides. Without padding it
        // has 21 characters; with 64 * 1024 it has 65536 + 21 = 65557.
        rec->json = "{\"gr_id\":\"g9\",\"x\":\"" + std::string(size_t(padding), 'x') + "\"}";
        ZelSim::postRecord(WM_PRIVILEGE_BROADCAST, rec, 0);
        QVERIFY(ZelSim::settle());
        // Settled: the room has had the record.
        QTRY_COMPARE(busyBoxes().size(), shown ? 1 : 0);
        const QList<DlgLumoMsgBox*> boxes = busyBoxes();
        // Deleted so that the next data row starts with no such box, as the check before the
        // record demands.
        for (DlgLumoMsgBox* box : boxes)
            delete box;
        // The click is kept in global data, which outlives the room, so it is cleared here for the
        // tests that follow.
        QGlobalData::Instance().ClearClickHelpInfo();
    }

    // A group's help prompt that went away by other means than its answer
    // is not used again: the group's next request asks anew.
    void helpPromptGoneIsAskedAgain()
    {
        QVERIFY(joinAsHost());
        QVERIFY(room()->GetGroupDiscussionInPtr());
        // Both requests name group g9 and differ only in the apply_id. The QVERIFY inside returns
        // from the lambda, not from the test.
        const auto ask = [](const char* applyId) {
            stMsgContent* rec = ZelSim::makeRecord();
            rec->customer.device_id = "u20001";
            rec->apply_code = "050101";
            rec->json = std::string("{\"gr_id\":\"g9\",\"gr_name\":\"第一组\",\"apply_id\":\"") + applyId + "\"}";
            ZelSim::postRecord(WM_PRIVILEGE_BROADCAST, rec, 0);
            QVERIFY(ZelSim::settle());
        };
        ask("a1");
        QTRY_VERIFY(room()->m_mapHelpMsgBox.value(QStringLiteral("g9")));
        QPointer<QWidget> first = room()->m_mapHelpMsgBox.value(QStringLiteral("g9"));
        QVERIFY(first->isVisible());
        // Destroys the prompt without answering it, so the room gets no button press by which to
        // forget it.
        delete first.data();
        ask("a2");
        QTRY_VERIFY(room()->m_mapHelpMsgBox.value(QStringLiteral("g9")));
        // The new prompt is judged by being there, visible and naming the group. Comparing it with
        // the first by address would prove nothing, since a new box may be allocated where the
        // deleted one was.
        QWidget* second = room()->m_mapHelpMsgBox.value(QStringLiteral("g9"));
        QVERIFY(second->isVisible());
        QVERIFY(qobject_cast<DlgLumoMsgBox*>(second)->messageText().contains(QStringLiteral("第一组")));
        delete second;
    }

    // Only a host or administrator opens the local camera on an answer.
    void cameraAnswerFromWhom_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("opens");
        QTest::newRow("host") << 1 << true;
        QTest::newRow("attendee") << 3 << false;
    }
    void cameraAnswerFromWhom()
    {
        QFETCH(int, role);
        QFETCH(bool, opens);
        QVERIFY(joinAsAttendee());
        // The role is set in the room's record alone, so both rows have the same sender and the
        // same message and differ only in what the room holds that sender to be.
        record("u10009")->SetRole(role);
        // Switched off first, so that an open camera afterwards can only come from the answer.
        local()->SetOpenCamera(false);
        ZelSim::Message m;
        m.id = WM_APPLY_OPEN_LOCAL_CAMERA;
        m.from = "u10009";
        m.to = "u10001";
        // The agreement; the toast expected below says that the request was granted.
        m.flag = true;
        ZelSim::broadcast(m);
        QVERIFY(ZelSim::settle());
        QCOMPARE(local()->IsOpenCamera(), opens);
        QCOMPARE(toastCount(QStringLiteral("主持人 同意您的打开摄像头申请")), opens ? 1 : 0);
    }

    // The result decides the wording: 0 goes with agreed and 1 with refused, while for 2 the
    // expected text is the attendee's name alone.
    void answersToHostRequests_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("text");
        QTest::newRow("speak agreed") << int(WM_INVITE_SPEAK_APPLY) << 0 << "李四已同意您的邀请发言";
        QTest::newRow("mic refused") << int(WM_OPEN_MIC_APPLY) << 1 << "李四拒绝打开麦克风";
        QTest::newRow("camera other") << int(WM_OPEN_OTHER_CAMERA_APPLY) << 2 << "李四";
    }
    void answersToHostRequests()
    {
        QFETCH(int, id);
        QFETCH(int, result);
        QFETCH(QString, text);
        QVERIFY(joinAsHost());
        QVERIFY(ZelSim::answerHostRequest("u20001", id, result));
        QVERIFY(ZelSim::settle());
        QCOMPARE(toastCount(text), 1);
    }

    // ---- hands -----------------------------------------------------------------

    void handHintFollowsTheHands()
    {
        QVERIFY(joinAsHost());
        QVERIFY(ZelSim::raiseHand("u20001", true));
        QVERIFY(ZelSim::raiseHand("u20003", true));
        QVERIFY(ZelSim::settle());
        QVERIFY(record("u20001")->m_bHandUp);
        QVERIFY(room()->raiseHandTimer()->isActive());
        // Two hands are up, so lowering one leaves one and the timer has to run on. Only when the
        // second goes down too must the timer stop and the hint disappear.
        QVERIFY(ZelSim::raiseHand("u20001", false));
        QVERIFY(ZelSim::settle());
        QVERIFY(room()->raiseHandTimer()->isActive());
        QVERIFY(ZelSim::raiseHand("u20003", false));
        QVERIFY(ZelSim::settle());
        QVERIFY(!room()->raiseHandTimer()->isActive());
        QVERIFY(!room()->GetRaiseHandHintPtr()->isVisible());
    }

    void hostLowersLocalHand()
    {
        QVERIFY(joinAsAttendee());
        // Raised by the same request a user's click would lead to, so the hand is first up in the
        // meeting and there is something for the host to lower.
        CZelSignalHelper::GetInstance()->PutUpHand();
        QVERIFY(ZelSim::settle());
        QVERIFY(local()->m_bHandUp);
        post(WM_PUT_DOWN_HANDS_BROADCAST, "u10009", "u10001");
        QVERIFY(!local()->m_bHandUp);
        QCOMPARE(toastCount(QStringLiteral("手被放下")), 1);
    }

    // ---- the per-attendee menu ----------------------------------------------------

    void menuItemsForTheHost()
    {
        QVERIFY(joinAsHost());
        MoreMenuWidget* menu = openMenuFromRow("u20001");
        QVERIFY(menu);
        const QStringList items = menu->visibleItems();
        // The item is also the failure message, so a missing entry is named in the test output.
        for (const char* item : {"静音", "关闭摄像头", "发消息", "转让主持人", "设为管理员", "改名", "请出会议"})
            QVERIFY2(items.contains(QString::fromUtf8(item)), item);
        // The menu carries the attendee it was opened for; its items act on this contact.
        QCOMPARE(menu->currentContact().qstrUserID, QStringLiteral("u20001"));
    }

    // Checks only that the host's items are absent. The exact list an attendee gets is compared in
    // deviceButtonsByRole.
    void menuItemsForAnAttendee()
    {
        QVERIFY(joinAsAttendee());
        MoreMenuWidget* menu = openMenuFromRow("u20001");
        QVERIFY(menu);
        const QStringList items = menu->visibleItems();
        QVERIFY(!items.contains(QStringLiteral("转让主持人")));
        QVERIFY(!items.contains(QStringLiteral("请出会议")));
        QVERIFY(!items.contains(QStringLiteral("改名")));
    }

    // The own row's microphone item follows the meeting's self-unmute right,
    // which the room hands the menu when it opens it.
    void ownMicrophoneItemFollowsTheSelfUnmuteRight_data()
    {
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("text");
        QTest::newRow("allowed") << true << QStringLiteral("取消静音");
        QTest::newRow("switched off") << false << QStringLiteral("申请发言");
    }
    void ownMicrophoneItemFollowsTheSelfUnmuteRight()
    {
        QFETCH(bool, allowed);
        QFETCH(QString, text);
        // Joined with the microphone off: both expected texts, unmute and apply to speak, belong
        // to a closed microphone.
        QVERIFY(m_room.join(RoomTest::Join().withDevices(false, true)));
        if (!allowed) {
            ZelSim::Message off;
            off.id = 2094;
            off.from = "u10009";
            ZelSim::broadcast(off);
            QVERIFY(ZelSim::settle());
            // The menu is opened only after the meeting itself has dropped the right, since the
            // room passes the right on at the moment of opening.
            QTRY_VERIFY(!ZelSim::meeting().allowSelfUnmute);
        }
        MoreMenuWidget* menu = openMenuFromRow(m_room.local()->GetUserID().c_str());
        QVERIFY(menu);
        QVERIFY2(menu->itemByText(text), qPrintable(menu->visibleItems().join(QLatin1Char(','))));
    }

    // The microphone and camera of another attendee's row act for a host;
    // a plain attendee sees their state only, and the menus (from the row
    // and from the tile) offer such an attendee nothing a host does.
    void deviceButtonsByRole_data()
    {
        QTest::addColumn<bool>("host");
        QTest::newRow("host") << true;
        QTest::newRow("attendee") << false;
    }
    void deviceButtonsByRole()
    {
        QFETCH(bool, host);
        if (host)
            QVERIFY(joinAsHost());
        else
            QVERIFY(joinAsAttendee());
        AttendeeMyWidget* list = AttendeeListProbe::openRoomList(room());
        const std::string own = local()->GetUserID();
        QVERIFY(AttendeeListProbe::waitForRow(list, "u20001") && AttendeeListProbe::waitForRow(list, own));
        // A guest's devices are drawn for everybody; only a host's press acts.
        for (const std::string& userId : {std::string("u20001"), own}) {
            const AttendeeListProbe::Row* row = AttendeeListProbe::rowOf(list, userId);
            QVERIFY(AttendeeListProbe::buttonOf(row, AttendeeRowRules::ButtonMic));
            QVERIFY(AttendeeListProbe::buttonOf(row, AttendeeRowRules::ButtonCamera));
        }
        // Read before the press, because the press may change it.
        const bool micOpen = record("u20001")->IsOpenMic();
        QVERIFY(AttendeeListProbe::press(list, "u20001", AttendeeRowRules::ButtonMic));
        QVERIFY(ZelSim::settle());
        // A host's press mutes an open microphone or invites the owner of a closed one to speak.
        // Adding both counts covers either state: 1 + 0 or 0 + 1 for a host, 0 + 0 for an
        // attendee.
        const int micCalls = ZelSim::callCount("CZelSignalHelper::MuteCustomer")
                             + ZelSim::callCount("CZelSignalHelper::InviteSpeak");
        QCOMPARE(micCalls, host ? 1 : 0);
        // Only muting has a result that can be checked at once; an invitation still waits for the
        // attendee's answer.
        if (host && micOpen)
            QCOMPARE(memberMic("u20001"), 0);
        if (host)
            return;

        QVERIFY(AttendeeListProbe::press(list, "u20001", AttendeeRowRules::ButtonMore));
        MoreMenuWidget* menu = room()->GetMoreMenuPtr();
        QVERIFY(menu->isVisible());
        QCOMPARE(menu->visibleItems(), QStringList{QStringLiteral("发消息")});
        QCOMPARE(menu->size(), QSize(150, 59));
        // Hidden again, so that its being visible further down proves that the click on the tile
        // opened it.
        menu->hide();

        QWidget* tile = nullptr;
        // The assignment sits inside the macro so that every retry looks the tile up again.
        QTRY_VERIFY((tile = tileOf("u20001")) && tile->isVisible());
        tile->grab();   // painted: its more button is where the user sees it
        const QRect more = tile->property("moreRect").toRect();
        // An empty rectangle, or one outside the tile, would send the click below to the wrong
        // place and fail with a misleading message.
        QVERIFY(!more.isEmpty() && tile->rect().contains(more));
        QTest::mouseClick(tile, Qt::LeftButton, {}, more.center());
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->currentContact().qstrUserID, QStringLiteral("u20001"));
        QCOMPARE(menu->visibleItems(), QStringList{QStringLiteral("发消息")});
        menu->hide();
    }

    // Each item's request is answered by its broadcast, which the room carries out.
    void menuRequestsCarriedOut_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("call");
        QTest::newRow("host") << "转让主持人" << "CZelSignalHelper::AssignmentHost";
        QTest::newRow("administrator") << "设为管理员" << "CZelSignalHelper::AssignmentAdmin";
        QTest::newRow("remove") << "请出会议" << "CZelSignalHelper::Kickout";
        QTest::newRow("mute") << "静音" << "CZelSignalHelper::MuteCustomer";
    }
    void menuRequestsCarriedOut()
    {
        QFETCH(QString, item);
        QFETCH(QString, call);
        QVERIFY(joinAsHost());
        MoreMenuWidget* menu = openMenuFromRow("u20001");
        QVERIFY(menu);
        QToolButton* button = menu->itemByText(item);
        QVERIFY(button);
        button->click();
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::callCount(call), 1);
        QVERIFY(!menu->isVisible());
        // Each request is checked by its own effect. Handing over the host makes u20001 role 1 and
        // the local user role 3, an administrator gets role 2, and a removed attendee has no
        // record. Any other call lands in the last branch, which expects a muted microphone, so a
        // new kind of row needs its own branch.
        if (call.endsWith("AssignmentHost")) {
            QTRY_COMPARE(record("u20001")->GetRole(), 1);
            QCOMPARE(local()->GetRole(), 3);
        } else if (call.endsWith("AssignmentAdmin")) {
            QCOMPARE(record("u20001")->GetRole(), 2);
        } else if (call.endsWith("Kickout")) {
            QVERIFY(!record("u20001"));
        } else {
            QCOMPARE(memberMic("u20001"), 0);
        }
    }

    // Without the right the meeting refuses: nothing changes.
    void requestsWithoutTheRightRefused()
    {
        QVERIFY(joinAsAttendee());
        CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
        // Asked past the menu, which does not offer these items to an attendee, so that the
        // refusal tested is that of the request itself.
        QVERIFY(!signal->AssignmentHost(*record("u20001")->GetCustomerInfo()));
        QVERIFY(!signal->Kickout(*record("u20001")->GetCustomerInfo()));
        QVERIFY(ZelSim::settle());
        QCOMPARE(record("u20001")->GetRole(), 3);
        QVERIFY(record("u20001"));
    }

    void renameFromTheMenu()
    {
        QVERIFY(joinAsHost());
        MoreMenuWidget* menu = openMenuFromRow("u20003");
        QVERIFY(menu);
        menu->itemByText(QStringLiteral("改名"))->click();
        MeetingModifyNameDlg* dlg = room()->findChild<MeetingModifyNameDlg*>();
        QVERIFY(dlg);
        QCOMPARE(dlg->edit()->text(), QStringLiteral("王五"));
        dlg->edit()->setText(QStringLiteral("王五五"));
        dlg->accept();
        // Checked before settling, while the answer is still outstanding; the broadcast that
        // brings the new name also ends the pending state.
        QVERIFY(room()->isRenamePending());
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(record("u20003")->GetNickName(), QStringLiteral("王五五"));
        QVERIFY(!room()->isRenamePending());
    }

    void renameNeverConfirmed()
    {
        QVERIFY(joinAsHost());
        ZelSim::setSilent("CZelSignalHelper::ModifyOtherNickName");
        MoreMenuWidget* menu = openMenuFromRow("u20003");
        QVERIFY(menu);
        menu->itemByText(QStringLiteral("改名"))->click();
        MeetingModifyNameDlg* dlg = room()->findChild<MeetingModifyNameDlg*>();
        QVERIFY(dlg);
        dlg->accept();
        // Waits up to kHangMs, because the toast comes only once the room has stopped waiting for
        // the answer.
        QTRY_COMPARE_WITH_TIMEOUT(toastCount(QStringLiteral("修改昵称失败，请稍后重试")), 1, TestWaits::kHangMs);
    }

    void lockLookMovesToTheNewAttendee()
    {
        QVERIFY(joinAsHost());
        MORE_MENU_CONTACT_INFO info;
        info.qstrUserID = QStringLiteral("u20001");
        room()->slotMoreMenuLockLookAtHimClicked(info);
        QVERIFY(record("u20001")->m_bLockLook);
        info.qstrUserID = QStringLiteral("u20003");
        room()->slotMoreMenuLockLookAtHimClicked(info);
        // Only one attendee is locked at a time: locking u20003 releases u20001 without a request
        // to do so.
        QVERIFY(!record("u20001")->m_bLockLook);
        QVERIFY(record("u20003")->m_bLockLook);
        QVERIFY(toastCount(QStringLiteral("已开启锁定看TA，可在参会者页面关闭")) >= 1);
    }

    void transferRefusedInRunningGroups()
    {
        QVERIFY(joinAsHost());
        MeetingRoomGroupDiscussionIn* groups = room()->GetGroupDiscussionInPtr();
        QVERIFY(groups);
        groups->SetDiscussionGroupStatus(2);
        // The member's client lacks breakout groups (status 2).
        QVERIFY(ZelSim::postBreakout(WM_SYNC_DISCUSS_GROUP_MEMBER,
                                     R"({"gr_id":"g1","u_list":[{"uuid":"u20001","u_n":"enc:x","u_s":2}]})"));
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(groups->GetMemberStatusByUserId(QStringLiteral("u20001")), 2);
        int asked = 0;
        // Installed before the slot runs, since a modal dialog without an answerer would wait for
        // a user. It answers 1 and counts, so the test can tell that a dialog came up.
        ModalRunner::setAnswerer([&asked](QDialog*) { ++asked; return 1; });
        MORE_MENU_CONTACT_INFO info;
        info.qstrUserID = QStringLiteral("u20001");
        room()->slotMoreMenuTransferModeratorClicked(info);
        // The answerer and the group status are put back before the comparisons, because a failing
        // QCOMPARE returns at once and would leave them set.
        ModalRunner::clearAnswerer();
        groups->SetDiscussionGroupStatus(0);
        QCOMPARE(asked, 1);
        // Even with the dialog answered by 1, no transfer is asked of the meeting.
        QCOMPARE(ZelSim::callCount("CZelSignalHelper::AssignmentHost"), 0);
    }

    // ---- mute all --------------------------------------------------------------

    void muteAllFromThePanel()
    {
        QVERIFY(joinAsHost());
        QVERIFY(AttendeeListProbe::openRoomList(room()));
        AttendeeWidget* panel = room()->GetAttendeeWidgetPtr();
        QTRY_VERIFY(panel->muteAllButton()->isVisible());
        QTest::mouseClick(panel->muteAllButton(), Qt::LeftButton);
        AllMuteConfirmWidget* confirm = AllMuteConfirmWidget::s_pInst;
        QVERIFY(confirm && confirm->isVisible());
        // Clicked only when it is off, so the option is on from here whatever the box started
        // with.
        if (!confirm->allowSelfUnmute())
            QTest::mouseClick(confirm->checkboxButton(), Qt::LeftButton);
        QTest::mouseClick(confirm->okButton(), Qt::LeftButton);
        QVERIFY(!confirm->isVisible());
        QVERIFY(ZelSim::settle());
        // One confirmation leads to two separate requests, each sent exactly once.
        QCOMPARE(ZelSim::callCount("CZelSignalHelper::OpenAllMuteMeeting"), 1);
        QCOMPARE(ZelSim::callCount("CZelSignalHelper::OpenAudioMuteMeeting"), 1);
        QCOMPARE(toastCount(QStringLiteral("已全体静音")), 1);
        QCOMPARE(memberMic("u20001"), 0);
    }

    // Without the right only the refusal shows; nothing else is asked.
    void muteAllWithoutTheRight_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("mute all") << false;
        QTest::newRow("cancel") << true;
    }
    // Calls the room's functions directly. Both rows check both success toasts and both requests,
    // so a cancel that wrongly mutes is noticed as well.
    void muteAllWithoutTheRight()
    {
        QFETCH(bool, cancel);
        QVERIFY(joinAsAttendee());
        if (cancel)
            room()->attendeeCancelMuteAll();
        else
            room()->attendeeMuteAll(true);
        QCOMPARE(toastCount(QStringLiteral("您没有权限执行此操作")), 1);
        QCOMPARE(toastCount(QStringLiteral("已全体静音")), 0);
        QCOMPARE(toastCount(QStringLiteral("已发送解除全体静音请求")), 0);
        QCOMPARE(ZelSim::callCount("CZelSignalHelper::OpenAudioMuteMeeting"), 0);
        QCOMPARE(ZelSim::callCount("CZelSignalHelper::CloseAudioMuteMeeting"), 0);
    }
};

// The class has Q_OBJECT inside a .cpp file, so the moc output has to be included here, after the
// class definition.
ZEL_TEST_MAIN(TstMeetingRoomAttendeeActions)
#include "tst_meetingroomattendeeactions.moc"
