// The room's microphone, camera and speaker commands: what the local user
// reaches in a meeting that allows self-service and in one that does not,
// the camera without a device, the platform's access answers, every view of
// the local microphone following one state, and a host's requests to other
// attendees, with records from the hub's signals checked against the hub.
#include "RoomFixture.h"

#include "Common/mycontact.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "../../support/AttendeeListProbe.h"
#include "MeetingRoom/Attendees/AttendeeMyWidget.h"
#include "MeetingRoom/Attendees/AttendeeWidget.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Shell/MeetingRoomMinDialog.h"
#include "MeetingRoom/Video/MeetingRoomTileFiller.h"
#include "MeetingRoom/Session/MeetingSession.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "MeetingRoom/Toolbar/ToolbarButton.h"
#include "QGlobalDataSignals.h"

#include <QSignalSpy>

using namespace ControllerTest;

namespace {
// Exercises the local user's device switches and the requests to other attendees in a simulated
// meeting, by toolbar press, attendee-row signal, posted message or direct call. joinRoom signs in
// with the scenario below, gives the hub a record for each member and empties the call journal and
// toasts, so later counts start from zero. A test then compares the journal, the toasts, the
// prompts and the views. Room 100000001 leaves self-service at its default, while 100000005 and
// 400000001 forbid it, the latter being owned by the account "owner". The hub and the message
// boxes outlive a room, so cleanup empties both.
const char* kScenario = R"({
  "accounts": [
    { "account": "demo", "password": "p1", "userId": "u10001", "nickname": "演示用户", "customerId": "90001" },
    { "account": "owner", "password": "p3", "userId": "u10002", "nickname": "王主持", "customerId": "90002" }
  ],
  "savedAccount": "SAVED",
  "rooms": [
    { "number": "100000001", "topic": "自由会", "owner": "u10009",
      "attendees": [ { "userId": "u10009", "nickname": "赵主持", "role": 1 },
                     { "userId": "u20001", "nickname": "李四", "mic": true } ] },
    { "number": "100000005", "topic": "严格会", "owner": "u10009", "selfUnmute": false, "selfCamera": false,
      "attendees": [ { "userId": "u10009", "nickname": "赵主持", "role": 1 },
                     { "userId": "u20001", "nickname": "李四", "mic": true } ] },
    { "number": "400000001", "topic": "王主持的会", "owner": "u10002", "selfUnmute": false, "selfCamera": false,
      "attendees": [ { "userId": "u20001", "nickname": "李四" },
                     { "userId": "u20002", "nickname": "王五", "mic": true, "camera": true } ] }
  ]
})";

// Finds a visible message box by the exact text of one of its labels, and gives null when none
// shows it. Hidden boxes are skipped because they can remain among the top-level widgets after
// use.
DlgLumoMsgBox* tipShowing(const QString& text)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<DlgLumoMsgBox*>(w);
        if (!box || !box->isVisible())
            continue;
        for (QLabel* label : box->findChildren<QLabel*>())
            if (label->text() == text)
                return box;
    }
    return nullptr;
}

// The result points into the meeting passed in, so callers keep that meeting in a local variable
// for as long as they use the member. Null means that nobody has the id.
const ZelSim::Member* memberOf(const ZelSim::Meeting& m, const std::string& userId)
{
    for (const ZelSim::Member& member : m.members)
        if (member.customer.device_id == userId)
            return &member;
    return nullptr;
}
} // namespace

// Holds one joined room per test and the helpers that read the microphone from each place showing
// it. Most tests follow one pattern: join, bring the device into a known state, clear journal and
// toasts, act once, then count. The counts are exact, so a switch made twice fails as surely as
// one not made.
class TstMeetingRoomDeviceCommands : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;
    // Ids of the records this test created and the hub accepted. cleanup removes these and leaves
    // records that came from elsewhere.
    std::vector<std::string> m_added;
    RoomTest::RoomFixture m_room;

    // Joins the room as the account; the hub holds a record for every member
    // (the local one as the local record).
    MeetingRoomDialog* joinRoom(const char* account, const char* number)
    {
        RoomTest::Join how;
        how.account = account;
        how.number = number;
        // Only the upper-case placeholder matches, as replace() respects case: the key
        // "savedAccount" stays, and for "owner" its value becomes "owner".
        how.scenario = QByteArray(kScenario).replace("SAVED", account);
        if (!m_room.join(how.withDevices(false, false)))
            return nullptr;
        QGlobalData& hub = QGlobalData::Instance();
        hub.InitLocalVideoCtrl();
        for (const ZelSim::Member& m : ZelSim::meeting().members) {
            // The hub keeps the local user's record apart from the others, so it is filled in
            // place and marked as self instead of being added to the list.
            if (m.local) {
                CVideoCtrl* local = hub.GetLocalVideoCtrlPtr();
                local->SetFullCustomerInfo(m.customer);
                local->SetSelf(true);
                continue;
            }
            // A record that the join has already made is kept. Adding a second one under the same
            // id would leave two states for one attendee.
            if (hub.GetVideoCtrPtrByUserID(m.customer.device_id))
                continue;
            auto* record = new CVideoCtrl;
            record->SetUserId(m.customer.device_id);
            record->SetFullCustomerInfo(m.customer);
            // The simulator holds the device states as numbers, the record as booleans. In room
            // 400000001, u20002 starts with both open and u20001 with both closed, which decides
            // what a host's click asks of them.
            record->SetOpenMic(m.customer.mic_open != 0);
            record->SetOpenCamera(m.customer.camera_open != 0);
            // A record the hub accepts belongs to the hub and is deleted through it in cleanup.
            // One it refuses is still ours and is freed here.
            if (hub.AddVideoCtrl(m.customer.device_id, record))
                m_added.push_back(m.customer.device_id);
            else
                delete record;
        }
        // Cleared last, so that neither the calls of the join nor those of filling the records
        // count in a test.
        ZelSim::clearJournal();
        clearToasts();
        return room();
    }
    static CVideoCtrl* local() { return QGlobalData::Instance().GetLocalVideoCtrlPtr(); }
    static CVideoCtrl* record(const char* userId) { return QGlobalData::Instance().GetVideoCtrPtrByUserID(userId); }

    // Presses a device button of the room's toolbar where the user does (not on its arrow).
    static void press(MeetingRoomDialog* r, const char* button)
    {
        // A real mouse event at a fixed point from the button's top left corner. Without the point
        // the event would go to the centre, and click() would not test the position at all.
        QTest::mouseClick(r->form()->toolbarWidget->button(QLatin1String(button)), Qt::LeftButton, Qt::NoModifier,
                          QPoint(20, 30));
    }
    // How the own attendee row paints its microphone: "open" or "closed".
    static QString ownRowMicTip(MeetingRoomDialog* r)
    {
        // The row is looked up by the local user's id in the room's attendee list, so the list has
        // to be open and filled before this finds anything.
        const AttendeeListProbe::Button* mic = AttendeeListProbe::buttonOf(
            AttendeeListProbe::rowOf(r->GetAttendeeWidgetPtr()->attendeeList(), local()->GetUserID()),
            AttendeeRowRules::ButtonMic);
        // A missing row gives a text that is neither "open" nor "closed", so the comparison fails
        // and prints the cause.
        return mic ? rowTipFor(mic->open) : QStringLiteral("<no row>");
    }
    static QString rowTipFor(bool bOn) { return bOn ? QStringLiteral("open") : QStringLiteral("closed"); }
    // The toolbar's picture, the minimised window's mark, the local record
    // and the session's state all show the microphone as bOn.
    static bool micShownEverywhere(MeetingRoomDialog* r, bool bOn)
    {
        // The picture's file name is the evidence: the "audioon2" icon stands for open, any other
        // for closed.
        const bool bToolbar = r->form()->toolbarWidget->button(QStringLiteral("toolButtonMic"))->iconPath().endsWith(
            QLatin1String("tool_button_audioon2.svg"));
        // The minimised window marks a closed microphone by a value in the button's "css"
        // property; an empty one means open.
        const bool bMinWindow = r->GetMinDialogPtr()->microphoneButton()->property("css").toString().isEmpty();
        // Each of the four is compared with bOn. If three show open and one closed, the result is
        // false for true and for false alike, so a mixed state never passes.
        return bToolbar == bOn && bMinWindow == bOn && local()->IsOpenMic() == bOn &&
               r->session()->localMedia()->microphone() == bOn;
    }
    // Starts with the microphone in the state given, every view showing it.
    static bool startWithMic(MeetingRoomDialog* r, bool bOn)
    {
        // Uses the direct command, which shows no prompt even where self-unmute is forbidden. This
        // way each kind of room can start with an open or a closed microphone.
        r->slotToolbarClickMic(bOn, false);
        // The list must be open before its row can be read. The row follows with a delay and is
        // waited for, while the other views have to agree by then without further waiting.
        if (!AttendeeListProbe::openRoomList(r)
            || !QTest::qWaitFor([r, bOn] { return ownRowMicTip(r) == rowTipFor(bOn); }, TestWaits::kHangMs)
            || !micShownEverywhere(r, bOn))
            return false;
        // Forgets the calls and toasts of the preparation, so the tests count from the press
        // onwards.
        ZelSim::clearJournal();
        ToastProbe::clearToasts();
        return true;
    }

private slots:
    void initTestCase() { m_run.begin(); }
    void cleanupTestCase() { m_run.end(); }
    void cleanup()
    {
        // An id may already have left the hub by now: one test deletes the record of u20001
        // itself.
        for (const std::string& id : m_added)
            QGlobalData::Instance().DeleteVideoCtrlByUserID(id);
        m_added.clear();
        DlgLumoMsgBox::ReleaseAllSinglePopupMsgBox();
        // Hides what is still showing after the release. A box left visible would be found by
        // tipShowing in the next test and answer for a prompt that never came.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<DlgLumoMsgBox*>(w))
                w->hide();
        hideBox();
        clearToasts();
        QVERIFY(m_room.close());
    }

    void micOpensWhereSelfUnmuteIsAllowed()
    {
        MeetingRoomDialog* r = joinRoom("demo", "100000001");
        QVERIFY(r);
        ToolBarWidget* toolbar = r->form()->toolbarWidget;
        // Brings the microphone into the closed state, so that the first click opens it.
        toolbar->OpenLocalMic(false);
        // Attached after the preparation, so closing the microphone above is not counted.
        QSignalSpy applyVisible(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigApplySpeechVisible);
        toolbar->button(QStringLiteral("toolButtonMic"))->click();
        QVERIFY(local()->IsOpenMic());
        QVERIFY(toolbar->GetMicStatus());
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::StartLocalAudio")), 1);
        QVERIFY(r->GetMinDialogPtr()->getMicrophone());
        QCOMPARE(toastCount(QStringLiteral("麦克风已打开")), 1);
        // Opening must not send the signal. The count of 1 further down therefore belongs to the
        // closing click.
        QCOMPARE(applyVisible.count(), 0);
        // Closing it tells the hub the apply button may show again.
        toolbar->button(QStringLiteral("toolButtonMic"))->click();
        QVERIFY(!local()->IsOpenMic());
        QCOMPARE(applyVisible.count(), 1);
        QCOMPARE(toastCount(QStringLiteral("麦克风已关闭")), 1);
    }

    // One press: one switch of the library's audio, and every view follows.
    void toolbarMicPressReachesTheLibraryOnceAndEveryView()
    {
        MeetingRoomDialog* r = joinRoom("demo", "100000001");
        QVERIFY(r);
        QVERIFY(startWithMic(r, false));
        // The press goes through the toolbar like a user's. Two calls to StartLocalAudio would
        // mean that two receivers of the press both switched the audio.
        press(r, "toolButtonMic");
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::StartLocalAudio")), 1);
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::StopLocalAudio")), 0);
        QVERIFY(micShownEverywhere(r, true));
        // The attendee row is repainted later than the other views, hence the wait here and the
        // immediate check above.
        QTRY_COMPARE(ownRowMicTip(r), rowTipFor(true));
        // Comparing the whole list also catches a second or a different toast, which counting one
        // text would miss.
        QCOMPARE(toastTexts(), QStringList{QStringLiteral("麦克风已打开")});
        ToastProbe::clearToasts();
        press(r, "toolButtonMic");
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::StopLocalAudio")), 1);
        // The journal was not cleared between the presses, so 1 is still the start from the first
        // press: closing has started nothing.
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::StartLocalAudio")), 1);
        QVERIFY(micShownEverywhere(r, false));
        QTRY_COMPARE(ownRowMicTip(r), rowTipFor(false));
        QCOMPARE(toastTexts(), QStringList{QStringLiteral("麦克风已关闭")});
    }

    // In a meeting started from the chat application the first wish to
    // speak is granted whatever the meeting says, once; asked once per press.
    void chatMeetingsFirstMicPressOpensWithoutApplying()
    {
        MeetingRoomDialog* r = joinRoom("demo", "100000005");
        QVERIFY(r);
        QVERIFY(startWithMic(r, false));
        // Set only after the preparation. Room 100000005 forbids self-unmute, so without this flag
        // the very first press would bring the prompt.
        CGlobal::Instance().m_bIsZelChatMeeting = true;
        press(r, "toolButtonMic");
        QVERIFY(!boxShows(MsgDlgBox_ApplySpeak));
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::StartLocalAudio")), 1);
        QVERIFY(micShownEverywhere(r, true));
        // The closing press lies between the two wishes to speak. The third press is the second
        // wish, and from then on the meeting's rule applies again.
        press(r, "toolButtonMic");
        QVERIFY(micShownEverywhere(r, false));
        press(r, "toolButtonMic");
        QVERIFY(boxShows(MsgDlgBox_ApplySpeak, QStringLiteral("当前会议不允许自主解除静音，是否申请发言？")));
        QVERIFY(micShownEverywhere(r, false));
        // The flag sits in a process-wide object and would otherwise change the meetings of the
        // tests after this one.
        CGlobal::Instance().m_bIsZelChatMeeting = false;
    }

    // The host closes the microphone by message: every view follows.
    void hostsMuteMessageReachesEveryView()
    {
        MeetingRoomDialog* r = joinRoom("demo", "100000001");
        QVERIFY(r);
        QVERIFY(startWithMic(r, true));
        stMsgContent* mute = ZelSim::makeRecord();
        // The sender is the host u10009, the target the local user, and a false flag means close.
        // Both are copied from the hub's records, which joinRoom has put there.
        mute->customer = *record("u10009")->GetCustomerInfo();
        mute->target = *local()->GetCustomerInfo();
        mute->flag = false;
        ZelSim::postRecord(WM_OPEN_USER_MIC_BROADCAST, mute);
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(micShownEverywhere(r, false));
        QTRY_COMPARE(ownRowMicTip(r), rowTipFor(false));
        // The number of stops is left open, as only the result matters here. A start, however,
        // would mean that the message had reopened the microphone.
        QVERIFY(ZelSim::callCount(QStringLiteral("CZelRTCHelper::StopLocalAudio")) >= 1);
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::StartLocalAudio")), 0);
        // The text may name the host or only the role, and either is accepted. The sum of 1
        // demands exactly one of them. The blank at the end belongs to the text.
        QCOMPARE(toastCount(QStringLiteral("赵主持关闭您的麦克风 ")) + toastCount(QStringLiteral("主持人关闭您的麦克风 ")), 1);
    }

    // A press the user has no right to, no device for or no access for
    // opens nothing: every view stays closed, and the user sees why.
    void refusedMicPressLeavesEveryViewClosed_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("refusal");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("applyBox");
        // The number picks the obstacle: 0 is the meeting's own rule, 1 an empty device list, 2 a
        // refusal by the platform. Only the first offers to apply for permission.
        QTest::newRow("self-unmute forbidden") << "100000005" << 0 << QString() << true;
        QTest::newRow("no microphone") << "100000001" << 1 << "未检测到可用麦克风，请插入设备后重试" << false;
        QTest::newRow("platform access refused") << "100000001" << 2 << QString() << false;
    }
    void refusedMicPressLeavesEveryViewClosed()
    {
        QFETCH(QString, number);
        QFETCH(int, refusal);
        QFETCH(QString, toast);
        QFETCH(bool, applyBox);
        MeetingRoomDialog* r = joinRoom("demo", number.toLatin1().constData());
        QVERIFY(r);
        QVERIFY(startWithMic(r, false));
        if (refusal == 1)
            ZelSim::setDevices(0, {});
        if (refusal == 2) {
            // Not yet authorised means that the platform must be asked, and not granted means that
            // it will answer no.
            ZelSim::setAccessAuthorised(2, false);
            ZelSim::setAccessGranted(2, false);
        }
        press(r, "toolButtonMic");
        // Lets late answers arrive and be handled, so that an opening that came after the press
        // would still be caught by the checks below.
        QVERIFY(ZelSim::settle());
        QCoreApplication::processEvents();
        QCOMPARE(boxShows(MsgDlgBox_ApplySpeak, QStringLiteral("当前会议不允许自主解除静音，是否申请发言？")), applyBox);
        QCOMPARE(toastTexts(), toast.isEmpty() ? QStringList() : QStringList{toast});
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::StartLocalAudio")), 0);
        // The platform is asked in the refused-access row only. A missing right or a missing
        // device ends the press before that question.
        QCOMPARE(ZelSim::callCount(QStringLiteral("PlatformOperateMac::GetMicAccess")), refusal == 2 ? 1 : 0);
        QVERIFY(micShownEverywhere(r, false));
        QCOMPARE(ownRowMicTip(r), rowTipFor(false));
        // Gives the microphone its access back, since the setting belongs to the simulator and not
        // to the room.
        ZelSim::setAccessAuthorised(2, true);
    }

    // The platform's yes comes on its own thread: the room goes on on its
    // own thread with the wish of the press.
    void grantedAccessGoesOnWithThePress_data()
    {
        QTest::addColumn<bool>("camera");
        QTest::newRow("mic") << false;
        QTest::newRow("camera") << true;
    }
    void grantedAccessGoesOnWithThePress()
    {
        QFETCH(bool, camera);
        MeetingRoomDialog* r = joinRoom("demo", "100000001");
        QVERIFY(r);
        QVERIFY(startWithMic(r, false));
        // The camera choice made by the join is applied when the tiles are complete. Closing the
        // camera before that moment could be undone by it.
        QTRY_VERIFY(!r->GetTileFillerPtr()->isRunning());
        r->on_ClickCamera(false, false);
        ZelSim::clearJournal();
        ToastProbe::clearToasts();
        // In the access calls 1 is the camera and 2 the microphone. The device lists count
        // differently: there 0 is the microphone, 1 the speaker and 2 the camera.
        ZelSim::setAccessAuthorised(camera ? 1 : 2, false);
        ZelSim::setAccessGranted(camera ? 1 : 2, true);
        press(r, camera ? "toolButtonCamera" : "toolButtonMic");
        // The question goes out with the press itself, once. The device starts only after the
        // answer, which is why the check on the start has to wait.
        QCOMPARE(ZelSim::callCount(camera ? QStringLiteral("PlatformOperateMac::GetCameraAccess")
                                          : QStringLiteral("PlatformOperateMac::GetMicAccess")),
                 1);
        QVERIFY(ZelSim::settle());
        const QString started = camera ? QStringLiteral("CZelRTCHelper::StartLocalPreviewEx")
                                       : QStringLiteral("CZelRTCHelper::StartLocalAudio");
        QTRY_COMPARE(ZelSim::callCount(started), 1);
        // The wish of the press was to open, and it must survive the detour through the other
        // thread.
        QVERIFY(camera ? local()->IsOpenCamera() : local()->IsOpenMic());
        QCOMPARE(toastTexts(), QStringList{camera ? QStringLiteral("摄像头已打开") : QStringLiteral("麦克风已打开")});
        ZelSim::setAccessAuthorised(camera ? 1 : 2, true);
    }

    void accessAnswerAfterTheRoomIsGoneIsDropped()
    {
        MeetingRoomDialog* r = joinRoom("demo", "100000001");
        QVERIFY(r);
        ZelSim::setAccessAuthorised(2, false);
        ZelSim::setAccessGranted(2, true);
        // The delay keeps the answer back long enough for the room to be closed first. Without it
        // the yes could still find a living room.
        ZelSim::setDelay(QStringLiteral("PlatformOperateMac::GetMicAccess"), 50);
        press(r, "toolButtonMic");
        closeRoom();
        // From here the dialog is gone and r must not be used any more.
        QTRY_VERIFY(!room());
        QVERIFY(ZelSim::settle());
        // Runs whatever the late answer has queued for this thread. The zero counts below mean
        // something only after that.
        QCoreApplication::processEvents();
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::StartLocalAudio")), 0);
        QCOMPARE(toastCount(QStringLiteral("麦克风已打开")), 0);
        ZelSim::setAccessAuthorised(2, true);
        ZelSim::clearSwitches();
    }

    // Without the platform's access the microphone shows closed everywhere:
    // the record closes too, and the library's settings learn it is closed.
    void microphoneThePlatformRefusesIsClosedEverywhere()
    {
        MeetingRoomDialog* r = joinRoom("demo", "100000001");
        QVERIFY(r);
        QVERIFY(startWithMic(r, false));
        ZelSim::setAccessAuthorised(2, false);
        // The wish is to open, but with access refused the command ends as a close: the journal
        // shows one StopLocalAudio, and the settings report the microphone closed.
        r->slotToolbarClickMic(true, false);
        QVERIFY(micShownEverywhere(r, false));
        QVERIFY(CGlobal::Instance().IsLocalMicClosed());
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::StopLocalAudio")), 1);
        QTRY_COMPARE(ownRowMicTip(r), rowTipFor(false));
        ZelSim::setAccessAuthorised(2, true);
        // The same call succeeds once access is back, so the refusal leaves nothing behind that
        // would block a later attempt.
        r->slotToolbarClickMic(true, false);
        QVERIFY(micShownEverywhere(r, true));
        QVERIFY(!CGlobal::Instance().IsLocalMicClosed());
    }

    // A press without the device toasts and switches nothing, a refused
    // device list counting as empty.
    void devicePressWithoutDevice_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("switchCall");
        QTest::newRow("mic") << 0 << "toolButtonMic" << "未检测到可用麦克风，请插入设备后重试"
                             << "CZelRTCHelper::StartLocalAudio";
        // The speaker is open after a join, so a press there would close it. Its forbidden call is
        // therefore the stop, while microphone and camera have the start.
        QTest::newRow("speaker") << 1 << "toolButtonSpeaker" << "未检测到可用扬声器，请插入设备后重试"
                                 << "CZelRTCHelper::StopLocalSpeaker";
        QTest::newRow("camera") << 2 << "toolButtonCamera" << "未检测到可用摄像头，请插入设备后重试"
                                << "CZelRTCHelper::StartLocalPreviewEx";
    }
    void devicePressWithoutDevice()
    {
        QFETCH(int, kind);
        QFETCH(QString, button);
        QFETCH(QString, toast);
        QFETCH(QString, switchCall);
        MeetingRoomDialog* r = joinRoom("demo", "100000001");
        QVERIFY(r);
        QVERIFY(startWithMic(r, false));
        // First case: the list can be read but is empty.
        ZelSim::setDevices(kind, {});
        press(r, button.toLatin1().constData());
        QCOMPARE(toastTexts(), QStringList{toast});
        QCOMPARE(ZelSim::callCount(switchCall), 0);
        ToastProbe::clearToasts();
        // Second case: a device is there again, but reading the list returns an error. The press
        // must end in the same way, with the same toast and no switch.
        ZelSim::setDevices(kind, {{"Dev", "d1"}});
        // Ordered like "kind", which serves as the index: 0 microphone, 1 speaker, 2 camera.
        const char* lists[] = {"CZelRTCHelper::GetMicDevicesList", "CZelRTCHelper::GetSpeakerDevicesList",
                               "CZelRTCHelper::GetCameraDevicesList"};
        ZelSim::setResult(QLatin1String(lists[kind]), 1);
        press(r, button.toLatin1().constData());
        QCOMPARE(toastTexts(), QStringList{toast});
        QCOMPARE(ZelSim::callCount(switchCall), 0);
        ZelSim::clearSwitches();
    }

    void micButtonAsksToSpeakWhereSelfUnmuteIsForbidden()
    {
        MeetingRoomDialog* r = joinRoom("demo", "100000005");
        QVERIFY(r);
        ToolBarWidget* toolbar = r->form()->toolbarWidget;
        toolbar->OpenLocalMic(false);
        QVERIFY(!local()->IsOpenMic());
        toolbar->button(QStringLiteral("toolButtonMic"))->click();
        QVERIFY(boxShows(MsgDlgBox_ApplySpeak, QStringLiteral("当前会议不允许自主解除静音，是否申请发言？")));
        // The journal covers the closing at the start and the refused press together. One stop in
        // all means that the prompt did not switch the audio a second time.
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::StopLocalAudio")), 1);
        QVERIFY(!local()->IsOpenMic());
        QVERIFY(!r->GetMinDialogPtr()->getMicrophone());
        // The prompt is the whole answer. A toast about the microphone would claim a change that
        // has not happened.
        QVERIFY(toastTexts().isEmpty());
    }

    void eventHandlersOpenTheMicWithoutAsking()
    {
        MeetingRoomDialog* r = joinRoom("demo", "100000005");
        QVERIFY(r);
        // The direct command stands for openings the room decides on itself. The rule against
        // self-unmute applies to the user's press and is not asked here, so no prompt appears.
        r->slotToolbarClickMic(true, false);
        QVERIFY(local()->IsOpenMic());
        QVERIFY(!boxShows(MsgDlgBox_ApplySpeak));
        QVERIFY(r->form()->toolbarWidget->GetMicStatus());
    }

    void ownRowMicWhileSelfUnmuteIsForbiddenToastsNothing()
    {
        MeetingRoomDialog* r = joinRoom("demo", "100000005");
        QVERIFY(r);
        // The own row in the attendee list takes another way than the toolbar, but has to meet the
        // same rule and the same prompt.
        emit QGlobalDataSignals::Instance().sigClickAttendeeMic(local(), true);
        QVERIFY(boxShows(MsgDlgBox_ApplySpeak));
        QCOMPARE(toastCount(QStringLiteral("麦克风已打开")), 0);
        QVERIFY(!local()->IsOpenMic());
    }

    void ownRowMicWithoutMicrophone()
    {
        MeetingRoomDialog* r = joinRoom("demo", "100000001");
        QVERIFY(r);
        ZelSim::setDevices(0, {});
        // The meeting allows self-unmute here, so the missing device is the only thing that can
        // stop the opening.
        emit QGlobalDataSignals::Instance().sigClickAttendeeMic(local(), true);
        QCOMPARE(toastTexts(), QStringList{QStringLiteral("未检测到可用麦克风，请插入设备后重试")});
        QVERIFY(!local()->IsOpenMic());
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::StartLocalAudio")), 0);
    }

    // The host's request is the permission: agreeing opens the camera even
    // where attendees may not open their own.
    void agreeingToTheHostsCameraRequestOpensIt()
    {
        MeetingRoomDialog* r = joinRoom("demo", "100000005");
        QVERIFY(r);
        // The join's own camera choice is applied once every tile is added.
        QTRY_VERIFY(!r->GetTileFillerPtr()->isRunning());
        // Without these two preconditions the test would prove nothing: the camera must be closed,
        // and the user must not be allowed to open it alone.
        QVERIFY(!CZelSignalHelper::GetInstance()->IsAllowOpenLocalCamera());
        QVERIFY(!local()->IsOpenCamera());
        ZelSim::clearJournal();
        stMsgContent* request = ZelSim::makeRecord();
        request->customer = *record("u10009")->GetCustomerInfo();
        request->target = *local()->GetCustomerInfo();
        // True asks for the camera to be opened, although the message is named after closing it.
        request->flag = true;
        ZelSim::postRecord(WM_CLOSE_CAMERA_BROADCAST, request);
        QVERIFY(ZelSim::settle());
        DlgLumoMsgBox* ask = nullptr;
        // The box appears only after the message has been handled, so the search is repeated until
        // it is found. The assignment keeps the box for the click below.
        QTRY_VERIFY((ask = tipShowing(QStringLiteral("主持人请求打开您的摄像头"))) != nullptr);
        QTest::mouseClick(ask->okButton(), Qt::LeftButton);
        QVERIFY(ZelSim::settle());
        // Agreeing must not run into the rule for self-service, which would ask the host for what
        // the host has just requested.
        QVERIFY(!tipShowing(QStringLiteral("当前会议不允许自主打开摄像头，是否申请打开？")));
        QVERIFY(local()->IsOpenCamera());
        ZEL_COMPARE_CALLS("CZelRTCHelper::StartLocalPreviewEx", 1);
        // Agreeing does two things: it starts the local preview and reports the consent to the
        // service, each once.
        ZEL_COMPARE_CALLS("CZelSignalHelper::AgreeHostOrAdminOpenCamera", 1);
        ToolbarButton* camera = r->form()->toolbarWidget->button(QStringLiteral("toolButtonCamera"));
        QVERIFY(camera->iconPath().endsWith(QLatin1String("VideoSvg/tool_button_cameraon.svg")));
    }

    void cameraPromptWhereSelfCameraIsForbidden()
    {
        MeetingRoomDialog* r = joinRoom("demo", "100000005");
        QVERIFY(r);
        QTRY_VERIFY(!r->GetTileFillerPtr()->isRunning());
        // Brings the camera into a known closed state after the join's own choice has been
        // applied, so that the press is a wish to open.
        r->on_ClickCamera(false, false);
        press(r, "toolButtonCamera");
        DlgLumoMsgBox* prompt = tipShowing(QStringLiteral("当前会议不允许自主打开摄像头，是否申请打开？"));
        QVERIFY(prompt);
        QVERIFY(!local()->IsOpenCamera());
        // Asking the host opens nothing: no view shows the camera open.
        QVERIFY(!r->GetMinDialogPtr()->getCamera());
        QCOMPARE(r->GetMinDialogPtr()->cameraButton()->property("css").toString(), QStringLiteral("unactive"));
        QVERIFY(!r->form()->toolbarWidget->GetCameraStatus());
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::StartLocalPreviewEx")), 0);
        QVERIFY(toastTexts().isEmpty());
        // Answers the prompt with the button code 1, which sends the request to the host. Until
        // then nothing has left the room.
        prompt->handleCallback(1);
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::RequestpermissionOpenComera")), 1);
        QVERIFY(ZelSim::meeting().members[0].cameraRequested);
    }

    void ownRowCameraWhileForbiddenShowsOnlyThePrompt()
    {
        MeetingRoomDialog* r = joinRoom("demo", "100000005");
        QVERIFY(r);
        // The same wish from the own attendee row: it may show the prompt, but not the toast of a
        // camera that has opened.
        emit QGlobalDataSignals::Instance().sigClickAttendeeCamera(local(), true);
        QVERIFY(tipShowing(QStringLiteral("当前会议不允许自主打开摄像头，是否申请打开？")));
        QCOMPARE(toastCount(QStringLiteral("摄像头已打开")), 0);
        QVERIFY(!local()->IsOpenCamera());
    }

    void cameraOpensForTheHostAndForJoining_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("forJoin");
        // Two ways past the rule: the owner of the meeting needs no permission, and an attendee's
        // camera choice on joining is carried out without asking.
        QTest::newRow("host in a strict meeting") << "owner" << "400000001" << false;
        QTest::newRow("attendee joining a strict meeting") << "demo" << "100000005" << true;
    }
    void cameraOpensForTheHostAndForJoining()
    {
        QFETCH(QString, account);
        QFETCH(QString, number);
        QFETCH(bool, forJoin);
        MeetingRoomDialog* r = joinRoom(account.toLatin1().constData(), number.toLatin1().constData());
        QVERIFY(r);
        // The second argument marks the opening as part of the join. In the attendee's row it is
        // the only thing that keeps the prompt away, as a plain press in the same meeting brings
        // it up.
        r->on_ClickCamera(true, forJoin);
        QVERIFY(!tipShowing(QStringLiteral("当前会议不允许自主打开摄像头，是否申请打开？")));
        QVERIFY(local()->IsOpenCamera());
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::StartLocalPreviewEx")), 1);
        // Opening means both the local preview and sending the stream. Either one alone would
        // leave the user seen by only one side.
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::StartPublishVideoStream")), 1);
        QVERIFY(r->form()->toolbarWidget->GetCameraStatus());
        r->on_ClickCamera(false, false);
        QVERIFY(!local()->IsOpenCamera());
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::StopLocalPreviewEx")), 1);
        QVERIFY(!r->form()->toolbarWidget->GetCameraStatus());
    }

    void cameraWithoutADeviceStaysClosed()
    {
        MeetingRoomDialog* r = joinRoom("demo", "100000001");
        QVERIFY(r);
        ZelSim::setDevices(2, {});
        r->OpenCloseCamera(true);
        QVERIFY(!local()->IsOpenCamera());
        // The record also learns that there is no camera at all, which is more than a closed one.
        QVERIFY(!local()->IsHasCamera());
        QVERIFY(!r->form()->toolbarWidget->GetCameraStatus());
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::StartLocalPreviewEx")), 0);
        QCOMPARE(toastCount(QStringLiteral("未检测到可用摄像头，请插入设备后重试")), 1);
    }

    void speakerSwitch()
    {
        MeetingRoomDialog* r = joinRoom("demo", "100000001");
        QVERIFY(r);
        ToolBarWidget* toolbar = r->form()->toolbarWidget;
        // The speaker is open after joining, so the first click closes it and the second opens it
        // again.
        toolbar->button(QStringLiteral("toolButtonSpeaker"))->click();
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::StopLocalSpeaker")), 1);
        QVERIFY(!toolbar->GetSpeakerStatus());
        // The hub keeps a speaker flag of its own, which has to follow the toolbar.
        QVERIFY(!QGlobalData::Instance().m_bSpeakerOpen);
        QCOMPARE(toastCount(QStringLiteral("扬声器已关闭")), 1);
        toolbar->button(QStringLiteral("toolButtonSpeaker"))->click();
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::StartLocalSpeaker")), 1);
        QVERIFY(toolbar->GetSpeakerStatus());
    }

    void hostMicRequests()
    {
        MeetingRoomDialog* r = joinRoom("owner", "400000001");
        QVERIFY(r);
        QGlobalDataSignals& hub = QGlobalDataSignals::Instance();
        // A muted attendee is invited to speak.
        emit hub.sigClickAttendeeMic(record("u20001"), true);
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::InviteSpeak")), 1);
        QCOMPARE(toastCount(QStringLiteral("已发出邀请发言请求")), 1);
        // An open microphone is muted, without a toast.
        emit hub.sigClickAttendeeMic(record("u20002"), false);
        // The third argument says whether to mute: true for the open microphone of u20002.
        QCOMPARE(lastArgs(QStringLiteral("CZelSignalHelper::MuteCustomer")).value(2), QVariant(true));
        QVERIFY(ZelSim::settle());
        // Taken after settling, so it shows what the service made of the requests. The copy has to
        // stay in a variable because memberOf returns pointers into it.
        const ZelSim::Meeting m = ZelSim::meeting();
        QVERIFY(memberOf(m, "u20001")->invitedToSpeak);
        QCOMPARE(memberOf(m, "u20002")->customer.mic_open, 0);
        // Besides the join's notice of the devices in use, only the invitation's toast.
        int iToasts = 0;
        // The notice about the devices in use may arrive after joinRoom has cleared the toasts. It
        // is told apart by its opening words and counts 0, everything else 1.
        for (const QString& text : toastTexts())
            iToasts += text.startsWith(QStringLiteral("正在使用")) ? 0 : 1;
        QCOMPARE(iToasts, 1);
    }

    void invitationRefusedByTheServiceToastsNothing()
    {
        MeetingRoomDialog* r = joinRoom("owner", "400000001");
        QVERIFY(r);
        // Any result but success would do. The request is still sent once, but the toast that
        // confirms it must wait for the service's yes.
        ZelSim::setResult(QStringLiteral("CZelSignalHelper::InviteSpeak"), 3);
        emit QGlobalDataSignals::Instance().sigClickAttendeeMic(record("u20001"), true);
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::InviteSpeak")), 1);
        QVERIFY(toastTexts().isEmpty());
    }

    void hostCameraRequests_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("close");
        QTest::addColumn<bool>("toast");
        QTest::newRow("closed camera: asked to open") << "u20001" << false << true;
        QTest::newRow("open camera: closed") << "u20002" << true << false;
    }
    void hostCameraRequests()
    {
        QFETCH(QString, user);
        QFETCH(bool, close);
        QFETCH(bool, toast);
        MeetingRoomDialog* r = joinRoom("owner", "400000001");
        QVERIFY(r);
        CVideoCtrl* target = record(user.toLatin1().constData());
        QVERIFY(target);
        // Asks for the opposite of the present state, as a click on the row does: u20002 has the
        // camera open and gets false, u20001 has it closed and gets true.
        emit QGlobalDataSignals::Instance().sigClickAttendeeCamera(target, !target->IsOpenCamera());
        // One call serves both directions, told apart by the last argument: true closes the camera
        // at once, false asks the attendee to open it.
        QCOMPARE(lastArgs(QStringLiteral("CZelSignalHelper::CloseCustomerCamera")),
                 (QVariantList{target->GetCustomerInfo()->customer_id, user, close}));
        QCOMPARE(toastCount(QStringLiteral("已发送打开摄像头请求")), toast ? 1 : 0);
        QVERIFY(ZelSim::settle());
        const ZelSim::Meeting meeting = ZelSim::meeting();
        const ZelSim::Member* member = memberOf(meeting, user.toStdString());
        // Closing takes effect in the meeting straight away. A request to open leaves only a mark
        // on the member, because the attendee still has to agree.
        if (close)
            QCOMPARE(member->customer.camera_open, 0);
        else
            QVERIFY(member->askedToOpenCamera);
    }

    void attendeeClicksOnOthersDoNothing()
    {
        MeetingRoomDialog* r = joinRoom("demo", "100000001");
        QVERIFY(r);
        // The local user is an ordinary attendee here. The same signals that make a host's
        // requests must neither reach the service nor show a toast.
        emit QGlobalDataSignals::Instance().sigClickAttendeeMic(record("u20001"), false);
        emit QGlobalDataSignals::Instance().sigClickAttendeeCamera(record("u20001"), true);
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::MuteCustomer")), 0);
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::CloseCustomerCamera")), 0);
        QVERIFY(toastTexts().isEmpty());
    }

    void recordsTheHubNoLongerHoldsAreIgnored()
    {
        MeetingRoomDialog* r = joinRoom("owner", "400000001");
        QVERIFY(r);
        // Started before the signals, since the ignored clicks can be told from lost ones only by
        // their log lines.
        LogCapture log;
        // A record deleted meanwhile: only its address is compared.
        CVideoCtrl* gone = record("u20001");
        // Frees the record while its address is still in hand. From here "gone" may be passed on
        // but not read.
        QGlobalData::Instance().DeleteVideoCtrlByUserID("u20001");
        emit QGlobalDataSignals::Instance().sigClickAttendeeMic(gone, true);
        emit QGlobalDataSignals::Instance().sigClickAttendeeCamera(gone, true);
        // A record the hub never held, and none at all.
        CVideoCtrl stranger;
        // This record is alive and readable, but its id is unknown to the hub, so being a valid
        // object is not enough to be accepted.
        stranger.SetUserId("u99999");
        emit QGlobalDataSignals::Instance().sigClickAttendeeMic(&stranger, true);
        emit QGlobalDataSignals::Instance().sigClickAttendeeCamera(nullptr, true);
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::InviteSpeak")), 0);
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::CloseCustomerCamera")), 0);
        // Both wordings must turn up among the four signals, one for a missing live record and one
        // for an id that the hub does not hold.
        QVERIFY(log.contains(QStringLiteral("without a live attendee record, ignored")));
        QVERIFY(log.contains(QStringLiteral("for an attendee the hub does not hold, ignored")));
        QVERIFY(toastTexts().isEmpty());
    }

    // The commands keyed by a contact record: for another attendee the
    // attendee's present state decides, whatever state the caller wished.
    void contactRecordCommands_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("wish");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("call");
        // The expected third argument of the call. An empty value means that the row does not
        // check it.
        QTest::addColumn<QVariant>("flag");
        QTest::addColumn<QString>("toast");
        // The wish is false, yet the attendee is invited: u20001 has the microphone closed, and
        // that state decides. In the next row the wish is true and the open microphone of u20002
        // is muted all the same.
        QTest::newRow("host: closed mic invited") << "owner" << "mic" << "u20001" << false << 1
                                                   << "CZelSignalHelper::InviteSpeak" << QVariant() << "已发出邀请发言请求";
        QTest::newRow("host: open mic muted") << "owner" << "mic" << "u20002" << true << 1
                                               << "CZelSignalHelper::MuteCustomer" << QVariant(true) << "";
        QTest::newRow("host: closed camera asked") << "owner" << "camera" << "u20001" << false << 1
                                                    << "CZelSignalHelper::CloseCustomerCamera" << QVariant(false)
                                                    << "已发送打开摄像头请求";
        QTest::newRow("host: open camera closed") << "owner" << "camera" << "u20002" << false << 1
                                                   << "CZelSignalHelper::CloseCustomerCamera" << QVariant(true) << "";
        // For the own hand the wish does decide: true puts it up, false lays it down. These two
        // rows pass kind 0, all others kind 1.
        QTest::newRow("own hand up") << "demo" << "hand" << "u10001" << true << 0 << "CZelSignalHelper::PutUpHand"
                                     << QVariant() << "";
        QTest::newRow("own hand down") << "demo" << "hand" << "u10001" << false << 0
                                       << "CZelSignalHelper::LayDownHand" << QVariant() << "";
        QTest::newRow("host lowers a hand") << "owner" << "hand" << "u20002" << false << 1
                                            << "CZelSignalHelper::LayDownOtherHand" << QVariant() << "";
        // An empty call means that none of the requests may be sent. This covers attendees acting
        // on others and, in the last row, a host naming an id that nobody has.
        QTest::newRow("attendee: another's mic") << "demo" << "mic" << "u20001" << false << 1 << "" << QVariant() << "";
        QTest::newRow("attendee: another's camera") << "demo" << "camera" << "u20001" << true << 1 << "" << QVariant()
                                                    << "";
        QTest::newRow("attendee: another's hand") << "demo" << "hand" << "u20001" << false << 1 << "" << QVariant()
                                                  << "";
        QTest::newRow("host: nobody by that id") << "owner" << "camera" << "u99999" << true << 1 << "" << QVariant()
                                                 << "";
    }
    void contactRecordCommands()
    {
        QFETCH(QString, account);
        QFETCH(QString, command);
        QFETCH(QString, user);
        QFETCH(bool, wish);
        QFETCH(int, kind);
        QFETCH(QString, call);
        QFETCH(QVariant, flag);
        QFETCH(QString, toast);
        // The owner goes into the meeting that belongs to that account and is host there, the
        // other account joins as a plain attendee.
        MeetingRoomDialog* r =
            joinRoom(account.toLatin1().constData(), account == QLatin1String("owner") ? "400000001" : "100000001");
        QVERIFY(r);
        EnterpriseContact contact(QStringLiteral("某人"));
        // The target is found by this id alone. The name matches nobody in the scenario and must
        // make no difference.
        contact.userId = user;
        if (command == QLatin1String("mic"))
            r->attendeeMicClicked(&contact, wish, kind);
        else if (command == QLatin1String("camera"))
            r->attendeeCameraClicked(&contact, wish, kind);
        else
            r->attendeeRaiseHandClicked(&contact, wish, kind);
        const QStringList requests{"CZelSignalHelper::InviteSpeak", "CZelSignalHelper::MuteCustomer",
                                   "CZelSignalHelper::CloseCustomerCamera", "CZelSignalHelper::PutUpHand",
                                   "CZelSignalHelper::LayDownHand", "CZelSignalHelper::LayDownOtherHand"};
        // Each request is counted, not just the expected one, so a command that also sends a
        // second request fails.
        for (const QString& request : requests)
            QCOMPARE(ZelSim::callCount(request), request == call ? 1 : 0);
        if (!call.isEmpty() && !flag.isNull())
            QCOMPARE(lastArgs(call).value(2), flag);
        // This request has no flag worth checking, so the id in its second argument proves whose
        // hand is lowered.
        if (call == QLatin1String("CZelSignalHelper::LayDownOtherHand"))
            QCOMPARE(lastArgs(call).value(1).toString(), user);
        // Besides the join's notice of the devices in use.
        QStringList toasts;
        // Filters out the notice that a join may show late, then compares the rest as a whole, so
        // an unexpected toast fails the row.
        for (const QString& text : toastTexts())
            if (!text.startsWith(QStringLiteral("正在使用")))
                toasts << text;
        QCOMPARE(toasts, toast.isEmpty() ? QStringList() : QStringList{toast});
    }

    void exitButtonReachesTheRoom()
    {
        MeetingRoomDialog* r = joinRoom("demo", "100000001");
        QVERIFY(r);
        // Only the wiring of the button is tested. Leaving at once and either of the two questions
        // about ending are accepted, since each of them proves that the click has reached the
        // room.
        r->form()->toolbarWidget->button(QStringLiteral("toolButtonExitMeeting"))->click();
        // The room leaves, or asks first.
        QVERIFY(r->isExiting() || boxShows(MsgDlgBox_MeetingRoomDlg_EndMeeting) ||
                boxShows(MsgDlgBox_MeetingRoomDlg_HostEndMeeting));
    }
};

ZEL_TEST_MAIN(TstMeetingRoomDeviceCommands)
#include "tst_meetingroomdevicecommands.moc"
