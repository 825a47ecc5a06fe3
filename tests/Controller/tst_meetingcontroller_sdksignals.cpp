// The controller's reactions to the library's Qt signals.
#include "ControllerTestSupport.h"

#include "Dialog/DlgLumoMsgBox.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoard.h"
#include "MeetingRoom/Share/MeetingRoomShareManager.h"
#include "SDKSignal.h"
#include "ShareManager.h"

#include <QScopedValueRollback>
#include <QSignalSpy>
#include <QTimer>

using namespace ControllerTest;

namespace {

// The visible non-modal prompt showing text, or null.
DlgLumoMsgBox* promptWith(const QString& text)
{
    // Only visible boxes count, so a prompt that was dismissed but still exists as a widget is
    // skipped. The label text must match exactly, and the first matching box is returned.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<DlgLumoMsgBox*>(w))
            if (box->isVisible())
                for (QLabel* label : box->findChildren<QLabel*>())
                    if (label->text() == text)
                        return box;
    return nullptr;
}

// checkIn uses this text both to hide leftover prompts and to find the new one, so it has to equal
// the label of the prompt character for character.
const QString kCheckInText = QStringLiteral("会议主持人发起签到流程，请点击下方按钮完成签到");

} // namespace

// Data-driven tests that share process-wide singletons. A typical test seeds the state with values
// that differ from the expected result, emits one library signal through ZelSim, waits for
// settle(), and then compares the state, the signal spies, the prompts or the log. The seeding
// matters because state left by one row is still there in the next.
class TstMeetingControllerSdkSignals : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

private slots:
    void initTestCase()
    {
        // The user data scope is set up before controller() is called and is released last in
        // cleanupTestCase, so it encloses all the controller work done here.
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        // An empty hook receives the exit code and does nothing with it; cleanupTestCase clears it
        // again.
        ProcessExit::setHook([](int) {});
        controller();
    }
    void cleanupTestCase()
    {
        closeRoom();
        // Detached writers are waited for while the user data scope still exists, so the reset
        // below must stay after this call.
        waitForDetachedWriters();
        ProcessExit::setHook({});
        m_data.reset();
    }

    void meetingLock_data()
    {
        QTest::addColumn<bool>("lock");
        QTest::newRow("locked") << true;
        QTest::newRow("unlocked") << false;
    }
    void meetingLock()
    {
        QFETCH(bool, lock);
        // Starting from the opposite value means the comparison can pass only if the signal really
        // changed the flag.
        QGlobalData::Instance().m_bMeetingLock = !lock;
        ZelSim::emitSignal([lock](SDKSignal* s) { emit s->sigMeetingLock(lock); });
        QVERIFY(ZelSim::settle());
        QCOMPARE(QGlobalData::Instance().m_bMeetingLock, lock);
    }

    void prompts_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("text");
        QTest::newRow("locked meeting") << 0 << QStringLiteral("会议已被锁定，如需加入请联系会议主持人");
        QTest::newRow("no annotation right") << 1 << QStringLiteral("您没有批注权限，如需批注请联系共享发起人");
    }
    void prompts()
    {
        QFETCH(int, which);
        QFETCH(QString, text);
        ZelSim::emitSignal([which](SDKSignal* s) {
            if (which == 0)
                emit s->sigMeetingLockError();
            else
                emit s->sigCommentNoRight();
        });
        QVERIFY(ZelSim::settle());
        // The macro polls, so a prompt that appears slightly after settle() is still found. On a
        // timeout it leaves the test, which keeps the next line from dereferencing null.
        QTRY_VERIFY(promptWith(text));
        promptWith(text)->handleCallback(1);
    }

    void notStartedOrEnded_data()
    {
        QTest::addColumn<bool>("logIn");
        QTest::newRow("logged on") << true;
        QTest::newRow("nobody logged on") << false;
    }
    void notStartedOrEnded()
    {
        QFETCH(bool, logIn);
        freshState("demo", logIn);
        ZelSim::emitSignal([](SDKSignal* s) { emit s->sigMeetingNotStartOrEnd(true); });
        QVERIFY(ZelSim::settle());
        // With a user logged on, the signal leads to join type 2 and one SetPublicParam call. With
        // nobody logged on, the type is 0 and no call is made.
        QCOMPARE(CGlobal::Instance().m_iJoinUserType, logIn ? 2 : 0);
        ZEL_COMPARE_CALLS("CZelSignalHelper::SetPublicParam", logIn ? 1 : 0);
    }

    // The rows show that a toast needs four things at once: JSON that parses, notify set, a
    // control value different from the stored one, and no share to the desktop. The values column
    // holds the edit control, editor name and board edit numbers, in that order.
    void annotationRights_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("notify");
        QTest::addColumn<int>("storedControl");
        QTest::addColumn<bool>("toDesktop");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<QVector<int>>("values");
        QTest::addColumn<QString>("toast");   // empty: none
        const QString opened = QStringLiteral("开启了互动批注权限");
        const QString closed = QStringLiteral("关闭了互动批注权限");
        // The stored control is 2 and the message carries 1, so the value changes and the "closed"
        // toast is due. The next row goes from 1 to 2 and expects the "opened" one.
        QTest::newRow("closed, notified")
            << R"({"current_edit_control":1,"editor_name":0,"en_board_edit":0})" << true << 2 << false << true
            << QVector<int>{1, 0, 0} << closed;
        QTest::newRow("opened, notified")
            << R"({"current_edit_control":2,"editor_name":1,"en_board_edit":0})" << true << 1 << false << true
            << QVector<int>{2, 1, 0} << opened;
        // Control 1 equals the stored 1, so there is no toast. The two absent keys come out as 1,
        // not as the 7 seeded by the test.
        QTest::newRow("same control") << R"({"current_edit_control":1})" << true << 1 << false << true
                                      << QVector<int>{1, 1, 1} << QString();
        QTest::newRow("not notified") << R"({"current_edit_control":1})" << false << 2 << false << true
                                      << QVector<int>{1, 1, 1} << QString();
        QTest::newRow("shared to desktop") << R"({"current_edit_control":1})" << true << 2 << true << true
                                           << QVector<int>{1, 1, 1} << QString();
        // Absent keys take the defaults 2, 1, 1 and do not keep what was stored: the stored
        // control 1 becomes 2.
        QTest::newRow("no keys") << R"({"other":5})" << false << 1 << false << true << QVector<int>{2, 1, 1}
                                 << QString();
        // A number written as text and an array are treated like absent keys, so the defaults 2,
        // 1, 1 apply again.
        QTest::newRow("mistyped") << R"({"current_edit_control":"1","editor_name":[0]})" << false << 1 << false
                                  << true << QVector<int>{2, 1, 1} << QString();
        // A fractional number is not treated as absent: 1.5 gives 0, not the default 2. The
        // boolean is no number, so the editor name stays at its default 1, while 0.0 is read as 0.
        QTest::newRow("fraction reads 0, flag keeps the default")
            << R"({"current_edit_control":1.5,"editor_name":true,"en_board_edit":0.0})" << false << 1 << false << true
            << QVector<int>{0, 1, 0} << QString();
        // Input that does not parse changes nothing. The values list can stay empty because the
        // test returns before indexing it.
        QTest::newRow("not json") << "current_edit_control=1" << true << 2 << false << false << QVector<int>{}
                                  << QString();
        QTest::newRow("array") << "[1]" << true << 2 << false << false << QVector<int>{} << QString();
        // A valid object followed by stray text is rejected as a whole; the control value 1 in
        // front is not applied.
        QTest::newRow("text after the object") << R"({"current_edit_control":1} x)" << true << 2 << false << false
                                               << QVector<int>{} << QString();
    }
    void annotationRights()
    {
        QFETCH(QString, json);
        QFETCH(bool, notify);
        QFETCH(int, storedControl);
        QFETCH(bool, toDesktop);
        QFETCH(bool, parsed);
        QFETCH(QVector<int>, values);
        QFETCH(QString, toast);
        QGlobalData& hub = QGlobalData::Instance();
        hub.m_iEditControl = storedControl;
        // No row expects 7 from a parsed message, so a 7 afterwards means the field was not
        // written.
        hub.m_iEditorName = 7;
        hub.m_iEnBoardEdit = 7;
        ShareManager::GetInstance()->SetShareStatus(toDesktop ? 1 : 0);
        // Confirms the precondition, since the "shared to desktop" row would prove nothing if the
        // share status had not taken effect.
        QCOMPARE(ShareManager::GetInstance()->IsShareSameToDesktop(), toDesktop);
        QSignalSpy updated(&hub, &QGlobalData::sigUpdateAnnonateRight);
        // Toasts from earlier rows may still be counted, so the test works with differences from
        // these two starting counts.
        const int openedBefore = toastCount(QStringLiteral("开启了互动批注权限"));
        const int closedBefore = toastCount(QStringLiteral("关闭了互动批注权限"));
        ZelSim::emitSignal([json, notify](SDKSignal* s) { emit s->sigCommentModiyRight(json, "u-none", notify); });
        QVERIFY(ZelSim::settle());
        // Both kinds are added together, so a toast of the wrong kind also shows up where none is
        // expected.
        const int toasts = toastCount(QStringLiteral("开启了互动批注权限")) - openedBefore
                           + toastCount(QStringLiteral("关闭了互动批注权限")) - closedBefore;
        if (!parsed) {
            QCOMPARE(updated.count(), 0);
            QCOMPARE(hub.m_iEditControl, storedControl);
            QCOMPARE(hub.m_iEditorName, 7);
            QCOMPARE(toasts, 0);
            return;
        }
        QCOMPARE(updated.count(), 1);
        // The update signal carries the new edit control as its first argument, also when the
        // control did not change.
        QCOMPARE(updated.at(0).value(0).toInt(), values[0]);
        QCOMPARE(hub.m_iEditControl, values[0]);
        QCOMPARE(hub.m_iEditorName, values[1]);
        QCOMPARE(hub.m_iEnBoardEdit, values[2]);
        // Ends the simulated desktop share so that later tests do not inherit it.
        ShareManager::GetInstance()->SetShareStatus(0);
        QCOMPARE(toasts, toast.isEmpty() ? 0 : 1);
        // The total alone cannot tell which toast appeared. The prefix of the expected text
        // selects the matching starting count, and that kind must have grown by one.
        if (!toast.isEmpty())
            QCOMPARE(toastCount(toast) - (toast.startsWith(QStringLiteral("开启")) ? openedBefore : closedBefore), 1);
    }

    void checkIn_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<bool>("prompt");
        QTest::addColumn<int>("answer");
        QTest::addColumn<qint64>("startTime");
        // The fractional start time is rounded to the nearest millisecond: 1700000000000.6 becomes
        // 1700000000001, where truncation would give 1700000000000.
        QTest::newRow("asked, checked in")
            << R"({"creator_uuid":"u9","sign_code":"S1","sign_short_url":"http://s/1","sign_start_time":1700000000000.6,"status":0})"
            << true << true << 1 << qint64(1700000000001);
        // Without sign_start_time, the start time keeps the 5 seeded by the test.
        QTest::newRow("asked, cancelled") << R"({"creator_uuid":"u9","sign_code":"S2","status":0})" << true << true
                                          << 0 << qint64(5);
        // Status 1 suppresses the prompt, yet the status change signal is still expected once.
        QTest::newRow("already signed") << R"({"creator_uuid":"u9","sign_code":"S3","status":1})" << true << false
                                        << 0 << qint64(5);
        // -1e300 does not fit in a qint64, so the value is ignored and the seeded 5 remains.
        QTest::newRow("start beyond any ms")
            << R"({"creator_uuid":"u9","sign_code":"S4","sign_start_time":-1e300,"status":1})" << true << false << 0
            << qint64(5);
        QTest::newRow("not json") << "{sign_code" << false << false << 0 << qint64(5);
    }
    void checkIn()
    {
        QFETCH(QString, json);
        QFETCH(bool, parsed);
        QFETCH(bool, prompt);
        QFETCH(int, answer);
        QFETCH(qint64, startTime);
        freshState("demo", true);
        // Prompts left by earlier rows would be mistaken for a new one. Hiding a box removes it
        // from what promptWith finds, so the loop ends once none is visible.
        while (DlgLumoMsgBox* old = promptWith(kCheckInText))
            old->hide();
        QGlobalData& hub = QGlobalData::Instance();
        hub.m_i64SignStartTime = 5;
        hub.m_bSignedIn = false;
        // Seeded true because a parsed message must turn it off, while a malformed one must leave
        // it on.
        hub.m_bStartCheckIn = true;
        hub.m_strASignCode.clear();
        QSignalSpy changed(&hub, &QGlobalData::sigSigninStatusChange);
        ZelSim::emitSignal([json](SDKSignal* s) { emit s->sigLanuchSignInBroadcast(json); });
        QVERIFY(ZelSim::settle());
        QCOMPARE(changed.count(), parsed ? 1 : 0);
        QCOMPARE(hub.m_bStartCheckIn, !parsed);
        QCOMPARE(hub.m_i64SignStartTime, startTime);
        DlgLumoMsgBox* box = promptWith(kCheckInText);
        QCOMPARE(box != nullptr, prompt);
        // Rows without a prompt end here, as there is nothing to answer.
        if (!box)
            return;
        box->handleCallback(answer);
        // Answer 1 confirms and sends one check-in; 0 cancels and sends none. The code S1 and the
        // short URL below belong to the single row with answer 1, so another such row would need
        // its own expected values.
        if (answer == 1) {
            ZEL_COMPARE_CALLS("CZelSignalHelper::UpdateCheckIn", 1);
            QCOMPARE(lastArgs("CZelSignalHelper::UpdateCheckIn").value(0).toString(), QStringLiteral("S1"));
            QCOMPARE(hub.m_qstrSignShortUrl, QStringLiteral("http://s/1"));
        } else {
            ZEL_COMPARE_CALLS("CZelSignalHelper::UpdateCheckIn", 0);
        }
    }

    void timer_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<bool>("startTickSet");
        QTest::addColumn<int>("countdown");
        // The countdown is taken from real_countdown, not from countdown: 300 is expected and the
        // 99 is ignored.
        QTest::newRow("start with countdown") << R"({"timing_start":0,"countdown":99,"real_countdown":300})" << true
                                              << true << 300;
        // Without timing_start the start tick stays at its seeded value, but the timer still
        // counts as running.
        QTest::newRow("no timing_start") << R"({"real_countdown":60})" << true << false << 60;
        QTest::newRow("whole number written as real") << R"({"real_countdown":60.0})" << true << false << 60;
        // 2.5 yields 0, whereas 60.0 in the row above is accepted as 60. A countdown given as text
        // is ignored and leaves the seeded -5.
        QTest::newRow("fraction reads 0") << R"({"real_countdown":2.5})" << true << false << 0;
        QTest::newRow("countdown as text") << R"({"real_countdown":"60"})" << true << false << -5;
        QTest::newRow("not json") << "timing" << false << false << -5;
    }
    void timer()
    {
        QFETCH(QString, json);
        QFETCH(bool, parsed);
        QFETCH(bool, startTickSet);
        QFETCH(int, countdown);
        QGlobalData& hub = QGlobalData::Instance();
        // Negative seeds that no row expects from a message, so an untouched field can be told
        // from a written one.
        hub.m_i64TimingStart = -77;
        hub.m_iCountdown = -5;
        hub.m_bTimingRunning = false;
        QSignalSpy started(&hub, &QGlobalData::sigMeetingTimeStart);
        QSignalSpy stopped(&hub, &QGlobalData::sigMeetingTimeStop);
        ZelSim::emitSignal([json](SDKSignal* s) { emit s->sigTimeStart(json); });
        QVERIFY(ZelSim::settle());
        QCOMPARE(started.count(), parsed ? 1 : 0);
        QCOMPARE(hub.m_bTimingRunning, parsed);
        // Only whether the start tick was written is checked; its exact value is not compared.
        QCOMPARE(hub.m_i64TimingStart != -77, startTickSet);
        QCOMPARE(hub.m_iCountdown, countdown);

        // Stop is sent in every row, even where the start message was malformed and nothing is
        // running. It must still signal once and reset the countdown to -1 and the start tick to
        // 0.
        ZelSim::emitSignal([](SDKSignal* s) { emit s->sigTimeStop(); });
        QVERIFY(ZelSim::settle());
        QCOMPARE(stopped.count(), 1);
        QCOMPARE(hub.m_iCountdown, -1);
        QCOMPARE(hub.m_i64TimingStart, 0);
        QVERIFY(!hub.m_bTimingRunning);
    }

    // The annotation room: without a room nothing happens; with one the board
    // opens, unless the same annotated share already shows the same board.
    void annotationRoom_data()
    {
        QTest::addColumn<bool>("withRoom");
        QTest::addColumn<bool>("sameBoard");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("no room") << false << false << false << false;
        QTest::newRow("room, no layer") << true << false << true << false;
        QTest::newRow("same share, same board") << true << true << false << false;
    }
    void annotationRoom()
    {
        QFETCH(bool, withRoom);
        QFETCH(bool, sameBoard);
        QFETCH(bool, shown);
        QFETCH(bool, hidden);
        freshState("demo", true);
        if (withRoom) {
            // A result of 0 means the join was accepted; the room itself is checked only after
            // settle().
            QCOMPARE(controller()->JoinMeeting(QStringLiteral("小明"), QStringLiteral("100000001"), true, true, nullptr),
                     0);
            QVERIFY(ZelSim::settle());
            QVERIFY(room());
        }
        MeetingRoomShareManager* share = MeetingRoomShareManager::GetInstance();
        // Clears share data left by earlier work, so the "no layer" row really starts without an
        // annotation layer.
        share->ResetData();
        if (sameBoard) {
            // Another attendee's screen share, already annotated in room R1.
            QVERIFY(ZelSim::startAttendeeShare("u20001", 1));
            QVERIFY(ZelSim::settle());
            QVERIFY(ZelSim::setRoomCodes("", "R1"));
            share->ShowLumoAnnonate(false, QStringLiteral("u20001"), QStringLiteral("李四"), nullptr);
            // Makes sure the annotation layer exists before the signal is sent; otherwise the row
            // would test a first opening instead of a repeated one.
            QVERIFY(DlgWhiteBoard::GetAnnonateInstOtherSharePtr());
        }
        // Declared after the setup, so that messages logged while preparing the share do not count
        // in the checks below.
        LogCapture log;
        // With the delay at 0, the marker timer further down fires after the deferred opening; a
        // longer delay would let the marker overtake it. The old value returns on every way out,
        // including a failed check.
        const QScopedValueRollback<int> noDelay(MeetingController::s_iCommentsRoomDelayMs, 0);
        ZelSim::emitSignal([](SDKSignal* s) { emit s->sigCommentsCreateRoom(QStringLiteral("{}")); });
        QVERIFY(ZelSim::settle());
        // Shows that the signal was handled. Without this, the "no room" row would also pass if
        // nothing had arrived at all.
        QVERIFY(log.contains(QStringLiteral("sigCommentsCreateRoom")));
        // The deferred opening has no observable end of its own: a marker
        // queued the same way after it runs after it.
        bool pastOpening = false;
        QTimer::singleShot(0, controller(), [&pastOpening] { pastOpening = true; });
        QTRY_VERIFY(pastOpening);
        QCOMPARE(log.contains(QStringLiteral("share_ShowLumoWhiteBoard")), shown);
        QCOMPARE(log.contains(QStringLiteral("share_HideLumoWhiteBoard")), hidden);
        // This message tells that the opening was skipped because the board is already shown, and
        // not for some other reason.
        QCOMPARE(log.contains(QStringLiteral("same userID")), sameBoard);
        // The board is hidden and the share data cleared while the room still exists; closing the
        // room comes last.
        share->HideLumoWBAndAnnonate();
        share->ResetData();
        closeRoom();
    }
};

// The Q_OBJECT class is defined in a .cpp, so the .moc include below has to stay for its
// meta-object code to be built.
ZEL_TEST_MAIN(TstMeetingControllerSdkSignals)
#include "tst_meetingcontroller_sdksignals.moc"
