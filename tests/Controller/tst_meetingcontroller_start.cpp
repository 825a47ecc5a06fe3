// Starting a meeting, and the choice when a meeting of the same owner runs.
#include "ControllerTestSupport.h"

#include "Dialog/ConfirmWidget3.h"
#include "EnterMeetingManager.h"

#include <QSettings>
#include <QSignalSpy>

using namespace ControllerTest;

// Runs the controller's ways into a meeting against the simulator and checks the requests sent,
// the toasts, the signals and the room that results. Tests put the state in order with freshState,
// call the controller (or post it a message), and read the recorded calls through lastArgs and
// ZEL_COMPARE_CALLS. What follows from a simulated reply is checked after ZelSim::settle(). A
// ModalRunner answerer takes the user's place when a dialog would run. m_exits counts the program
// ends asked for, and CGlobal::m_startType is static, so a test that sets it to 1 puts it back to
// 0.
class TstMeetingControllerStart : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

private slots:
    void initTestCase()
    {
        // The address of m_exits goes in once for the whole run, and the exit tests read their
        // result from that counter.
        m_data = startControllerTests(&m_exits);
    }
    void cleanupTestCase()
    {
        // The order matters: the room is closed and the detached writers are waited for while the
        // user data still exists. Only then is the exit hook taken off and m_data released.
        closeRoom();
        waitForDetachedWriters();
        ProcessExit::setHook({});
        m_data.reset();
    }
    // Qt Test runs this before each data row too, so an expected count of 1 means one exit in that
    // very test.
    void init() { m_exits = 0; }
    // Some answerers capture locals of their test by reference, so none may stay installed after
    // the test has returned. This also runs when a check failed half way.
    void cleanup() { ModalRunner::clearAnswerer(); }

    void startOpensTheRoom()
    {
        freshState("demo", true);
        CGlobal& g = CGlobal::Instance();
        g.SetLocalMeetingMute(1);
        // The three reminder values 1, 0 and 2 differ from each other, so a swapped pair would
        // show. They are expected back in this order just before the last argument of the request.
        g.SetMeetingRemind(0, 1);
        g.SetMeetingRemind(1, 0);
        g.SetMeetingRemind(2, 2);
        g.SetEnableMeetingMinutes(true);
        // Cleared after the settings are made, so that the checks below see calls from the start
        // itself and not from this preparation.
        ZelSim::clearJournal();
        QSignalSpy started(controller(), &MeetingController::MeetingStarted);

        controller()->StartMeeting(QStringLiteral("演示用户"), QStringLiteral("1234"), 3, nullptr, true, false);

        // The password shows up in the journal as "<set>" only. That the right text went through
        // is checked further down, on CGlobal and on the simulated meeting. The 3 given to
        // StartMeeting comes back as the fourth value.
        QCOMPARE(lastArgs(QStringLiteral("CZelSignalHelper::SponsorMeetingReg")),
                 (QVariantList{QStringLiteral("演示用户"), QStringLiteral("<set>"), 1, 3, 0, QString(), 0, 0, 0, 1, 1, 0,
                               2, 1}));
        QCOMPARE(lastArgs(QStringLiteral("CGlobal::SetCurrentEnableMeetingMinutes")), QVariantList{true});
        QCOMPARE(EnterMeetingManager::GetInstance()->GetEnterMeetingType(), 0);
        QCOMPARE(g.m_qstrMeetingPwd, QStringLiteral("1234"));
        // Checks above this line concern what StartMeeting does before it returns. The signal and
        // the room come with the simulated replies, which need the event loop.
        QVERIFY(ZelSim::settle());
        QCOMPARE(started.count(), 1);
        QVERIFY(room());
        QVERIFY(room()->isVisible());
        QCOMPARE(ZelSim::meeting().password, std::string("1234"));
        QCOMPARE(room()->GetRightAuth(), QStringLiteral("HOST"));
        // The last two arguments of the start, true and false, come back as microphone on and
        // camera off.
        QVERIFY(controller()->IsJoinMeetingMicOn());
        QVERIFY(!controller()->IsJoinMeetingCameraOn());
        QVERIFY(!controller()->IsScheduleMeeting());
        // The user's own session is of the right cloud: no anonymous log-in.
        ZEL_COMPARE_CALLS("CZelAccountHelper::LoginAnonymous", 0);
    }

    // The rows sit on both sides of each limit: 3 is refused and 4 accepted, 6 accepted and 7
    // refused. Empty is a case of its own and stands for a meeting without a password.
    void passwordLength_data()
    {
        QTest::addColumn<QString>("pwd");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("3") << "123" << false;
        QTest::newRow("4") << "1234" << true;
        QTest::newRow("5") << "12345" << true;
        QTest::newRow("6") << "123456" << true;
        QTest::newRow("7") << "1234567" << false;
        QTest::newRow("letters are not tested") << "abcd" << true;
    }

    // An accepted password gives one request, no toast and no error line; a refused one gives the
    // reverse. The search of the log leaves out the empty password, because every line contains
    // the empty string.
    void passwordLength()
    {
        QFETCH(QString, pwd);
        QFETCH(bool, accepted);
        freshState("demo", true);
        LogCapture log;
        const QString toast = QStringLiteral("请设置4～6位数字密码!");
        // The count is compared as a difference, so toasts left from earlier rows do not matter.
        const int before = toastCount(toast);
        controller()->StartMeeting(QStringLiteral("演示用户"), pwd, 0, nullptr, false, false);
        ZEL_COMPARE_CALLS("CZelSignalHelper::SponsorMeetingReg", accepted ? 1 : 0);
        QCOMPARE(toastCount(toast), before + (accepted ? 0 : 1));
        QCOMPARE(log.contains(QStringLiteral("[APP]MeetingController::StartMeeting error")), !accepted);
        // The password is never logged in the clear.
        if (!pwd.isEmpty())
            for (const QString& line : log.lines())
                QVERIFY2(!line.contains(pwd), qPrintable(line));
        // An accepted row has a start under way here; it has to finish before the next row sets up
        // its own state.
        QVERIFY(ZelSim::settle());
    }

    void emptyNameIsRefused()
    {
        freshState("demo", true);
        const int before = toastCount(QStringLiteral("请设置入会名称"));
        // The password is empty as well, which passwordLength shows to be accepted, so the refusal
        // can come from the name alone.
        controller()->StartMeeting(QString(), QString(), 0, nullptr, false, false);
        QCOMPARE(toastCount(QStringLiteral("请设置入会名称")), before + 1);
        ZEL_COMPARE_CALLS("CZelSignalHelper::SponsorMeetingReg", 0);
    }

    void requestNotSent()
    {
        freshState("demo", true);
        // The forced result stays in place for both starts below, so the second one fails in the
        // same way without being set up again.
        ZelSim::setResult(QStringLiteral("CZelSignalHelper::SponsorMeetingReg"), 1);
        const int before = toastCount(QStringLiteral("发起请求信令失败"));
        controller()->StartMeeting(QStringLiteral("演示用户"), QString(), 0, nullptr, false, false);
        QCOMPARE(toastCount(QStringLiteral("发起请求信令失败")), before + 1);
        // An ordinary start that fails only tells the user; the program goes on.
        QCOMPARE(m_exits, 0);

        // A start the chat application asked for ends the program instead.
        CGlobal::m_startType = 1;
        controller()->StartMeeting(QStringLiteral("演示用户"), QString(), 0, nullptr, false, false);
        QCOMPARE(m_exits, 1);
        CGlobal::m_startType = 0;
    }

    void chatApplicationStartUsesItsOwnChoices()
    {
        freshState("demo", true);
        CGlobal& g = CGlobal::Instance();
        CGlobal::m_startType = 1;
        // The chat choices, microphone on and camera off, are the opposite of the false and true
        // passed to StartMeeting below. The test can pass only if the arguments give way to them.
        g.m_iChatMicOn = 1;
        g.m_iChatCameraOn = 0;
        g.m_iChatMeetingScope = 2;
        controller()->StartMeeting(QStringLiteral("演示用户"), QString(), 0, nullptr, false, true);
        QVERIFY(controller()->IsJoinMeetingMicOn());
        QVERIFY(!controller()->IsJoinMeetingCameraOn());
        QCOMPARE(controller()->GetJoinParam().iMeetingScope, 2);
        QCOMPARE(lastArgs(QStringLiteral("CGlobal::SetJoinCloseCamera")), (QVariantList{true, QStringLiteral("90001")}));
        QCOMPARE(lastArgs(QStringLiteral("CGlobal::SetShareWatermark")), (QVariantList{false, QStringLiteral("90001")}));
        const QVariantList args = lastArgs(QStringLiteral("CZelSignalHelper::SponsorMeetingReg"));
        // Skips the first nine arguments. The remaining five begin with the scope 2 chosen above.
        QCOMPARE(args.mid(9), (QVariantList{2, 0, 1, 1, 0}));
        ZEL_COMPARE_CALLS("CZelAccountHelper::LoginAnonymous", 0);
        // The flag is static and would turn the starts of the following tests into chat
        // application starts.
        CGlobal::m_startType = 0;
        QVERIFY(ZelSim::settle());
    }

    void ownerMeetingRunning_data()
    {
        // The answer is the result code of the dialog: 102 returns to the running meeting, 101
        // replaces it, 0 leaves everything as it is.
        QTest::addColumn<int>("answer");
        QTest::newRow("return to it") << 102;
        QTest::newRow("start anew") << 101;
        QTest::newRow("cancel") << 0;
    }

    void ownerMeetingRunning()
    {
        QFETCH(int, answer);
        freshState("owner", true);
        QString shownTexts;
        bool modal = false;
        // Called in place of a modal run; the value returned becomes the dialog's result. The
        // texts and the modality are collected here because the dialog need not exist any more
        // once the controller has gone on. A dialog of another type gets 0, and the text checks
        // then fail.
        ModalRunner::setAnswerer([&](QDialog* dialog) {
            auto* confirm = qobject_cast<ConfirmWidget3*>(dialog);
            if (!confirm)
                return 0;
            for (QLabel* label : confirm->findChildren<QLabel*>())
                shownTexts += label->text() + QLatin1Char('\n');
            modal = confirm->windowModality() == Qt::WindowModal;
            return answer;
        });
        // Both spies have to exist before the start, as a spy records only what is emitted after
        // its creation.
        QSignalSpy started(controller(), &MeetingController::MeetingStarted);
        QSignalSpy returned(&QGlobalData::Instance(), &QGlobalData::sigReturnMeetingExist);

        controller()->StartMeeting(QStringLiteral("王主持"), QStringLiteral("4321"), 1, nullptr, true, true);
        // Lets the start, the dialog and whatever the answer sets off run to their end before
        // anything is checked.
        QVERIFY(ZelSim::settle());

        QVERIFY(shownTexts.contains(QStringLiteral("会议号：400000001")));
        QVERIFY(shownTexts.contains(QStringLiteral("会议主题：王主持的会")));
        QVERIFY(modal);
        // The answer is passed on exactly once whichever it is, cancel included.
        QCOMPARE(returned.count(), 1);
        QCOMPARE(returned.first().at(0).toInt(), answer);
        if (answer == 102) {
            QCOMPARE(lastArgs(QStringLiteral("CZelSignalHelper::OwnerReEnterMeetingReg")),
                     (QVariantList{QStringLiteral("400000001"), QStringLiteral("王主持"), QString(), 0}));
            // No stored join choices: microphone off, camera on.
            QVERIFY(!controller()->IsJoinMeetingMicOn());
            QVERIFY(controller()->IsJoinMeetingCameraOn());
            // These two flags are the inverse of the join choices: microphone off gives true,
            // camera on gives false. The start asked for both on, so the microphone did not follow
            // its arguments.
            QCOMPARE(lastArgs(QStringLiteral("CGlobal::SetCurKeepMute")), QVariantList{true});
            QCOMPARE(lastArgs(QStringLiteral("CGlobal::SetCurKeepCameraOff")), QVariantList{false});
            QCOMPARE(EnterMeetingManager::GetInstance()->GetEnterMeetingType(), 2);
            QCOMPARE(started.count(), 1);
            QCOMPARE(room()->meetingNumber(), QStringLiteral("400000001"));
        } else if (answer == 101) {
            const QVariantList args = lastArgs(QStringLiteral("CZelSignalHelper::OwnerReSponsorMeetingReg"));
            QCOMPARE(args.mid(0, 3), (QVariantList{1, QStringLiteral("王主持"), QStringLiteral("<set>")}));
            QCOMPARE(args.at(4).toInt(), 0);   // no appointment
            QCOMPARE(args.at(5).toInt(), 0);   // launch type of an instant start
            QCOMPARE(args.last().toString(), QStringLiteral("王主持的会"));
            QCOMPARE(started.count(), 1);
            // A new meeting, in the owner's personal meeting room again.
            QCOMPARE(room()->meetingNumber(), QStringLiteral("400000001"));
        } else {
            // Cancel sends neither request, opens no room and, in an ordinary start, does not end
            // the program either.
            ZEL_COMPARE_CALLS("CZelSignalHelper::OwnerReEnterMeetingReg", 0);
            ZEL_COMPARE_CALLS("CZelSignalHelper::OwnerReSponsorMeetingReg", 0);
            QCOMPARE(started.count(), 0);
            QCOMPARE(m_exits, 0);
        }
    }

    void returnToRunningMeetingUsesTheStoredChoices()
    {
        freshState("owner", true);
        QSettings choices(m_data->path() + QStringLiteral("/user_data/sys_swtich_cfg.ini"), QSettings::IniFormat);
        // Both values are the opposite of what ownerMeetingRunning sees without stored choices, so
        // the result shows that the file was read.
        choices.setValue(QStringLiteral("JoinMeeting/IsOpenMic"), QStringLiteral("1"));
        choices.setValue(QStringLiteral("JoinMeeting/IsOpenCam"), QStringLiteral("0"));
        // Writes the values to the file before the controller looks for them.
        choices.sync();
        ModalRunner::setAnswerer([](QDialog*) { return 102; });
        // Enters at the point where the running meeting is already known, without a start request
        // before it.
        controller()->OnMeetingAlreadyExist(QStringLiteral("400000001"), QStringLiteral("王主持的会"));
        QVERIFY(controller()->IsJoinMeetingMicOn());
        QVERIFY(!controller()->IsJoinMeetingCameraOn());
        QVERIFY(ZelSim::settle());
    }

    void cancelOfAChatApplicationStartEndsTheProgram()
    {
        freshState("owner", true);
        CGlobal::m_startType = 1;
        ModalRunner::setAnswerer([](QDialog*) { return 0; });
        controller()->OnMeetingAlreadyExist(QStringLiteral("400000001"), QStringLiteral("王主持的会"));
        // The same answer leaves m_exits at 0 in ownerMeetingRunning; the start type alone makes
        // the difference.
        QCOMPARE(m_exits, 1);
        CGlobal::m_startType = 0;
    }

    void ownerMeetingMessageWithoutNumberIsIgnored()
    {
        freshState("owner", true);
        int shown = 0;
        ModalRunner::setAnswerer([&shown](QDialog*) { ++shown; return 0; });
        LogCapture log;
        // Posts the message with both parameters 0, so it carries no meeting number. The message
        // must be dropped before a dialog is run, which the counting answerer would notice.
        ZelSim::post(2148, 0, 0);
        QVERIFY(ZelSim::settle());
        QCOMPARE(shown, 0);
        QVERIFY(log.contains(QStringLiteral("WM_OWNER_MEETING_EXIST without a meeting number")));
    }

private:
    int m_exits = 0;
};

ZEL_TEST_MAIN(TstMeetingControllerStart)
#include "tst_meetingcontroller_start.moc"
