// Joining a meeting through the controller: by number, by invitation, by
// share code, with the cloud test and its anonymous log-in.
#include "ControllerTestSupport.h"

#include "EnterMeetingManager.h"
#include "SDKSignal.h"

#include <QScopedValueRollback>
#include <QSignalSpy>
#include <QTimer>

using namespace ControllerTest;

// Sends join requests to the controller by number, invitation and share code, and checks the
// library calls, notices and room that follow. Each test starts from freshState, which sets the
// account and whether it is logged on, then arranges failures, delays or silence in ZelSim and
// makes its request. The return value tells whether the request went out. The answers are mostly
// handled in ZelSim::settle, so room and signal checks come after it. Controller, CGlobal and
// QGlobalData are shared by all tests, so a test that changes a global either puts it back or
// relies on the next freshState.
class TstMeetingControllerJoin : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

private slots:
    void initTestCase()
    {
        // The address of m_exits is handed over here, so the hook that counts program ends is
        // cleared in cleanupTestCase before this object goes.
        m_data = startControllerTests(&m_exits);
    }
    void cleanupTestCase()
    {
        // The order matters: the room is closed first, then the detached writers are waited for,
        // and the user data they may still be writing to is released last.
        closeRoom();
        waitForDetachedWriters();
        ProcessExit::setHook({});
        m_data.reset();
    }
    // QtTest calls this before each test function and each data row, so an exit counted in one
    // cannot be read by the next.
    void init() { m_exits = 0; }

    void joinOpenRoomCreatesOneRoomAndForwardsLaterJoiners()
    {
        freshState("demo", true);
        // The spies must exist before the join, because a spy records only what is emitted after
        // it was made.
        QSignalSpy started(controller(), &MeetingController::MeetingStarted);
        QSignalSpy joined(&QGlobalData::Instance(), &QGlobalData::sigJoinMeetingSuccess);

        // Microphone on, camera off. The two flags come back inverted further down: SetCurKeepMute
        // gets false and SetCurKeepCameraOff gets true.
        QCOMPARE(controller()->JoinMeeting(QStringLiteral("小明"), QStringLiteral("100000001"), true, false, nullptr),
                 0);
        // The 0 above only says that the request was sent; a number that ends in a password prompt
        // returns 0 as well. The answer that opens the room is handled in here.
        QVERIFY(ZelSim::settle());

        QCOMPARE(started.count(), 1);
        QCOMPARE(joined.count(), 1);
        QVERIFY(room());
        QVERIFY(room()->isVisible());
        QCOMPARE(room()->meetingNumber(), QStringLiteral("100000001"));
        QCOMPARE(room()->meetingTopic(), QStringLiteral("产品周会"));
        // The later joiner arrives as 2060 and reaches the open room.
        QVERIFY(room()->attendeeNames().contains(QStringLiteral("晚到者")));
        // The check for the name alone would also pass with a duplicate; the count fails if the
        // joiner is forwarded twice.
        QCOMPARE(room()->attendeeNames().count(QStringLiteral("晚到者")), 1);

        // Camera off asks for a voice meeting; the join record is what was asked.
        QCOMPARE(lastArgs(QStringLiteral("CZelSignalHelper::EnterMeetingReg")),
                 (QVariantList{QStringLiteral("100000001"), QStringLiteral("小明"), QString(), 0LL, 1}));
        QCOMPARE(lastArgs(QStringLiteral("CGlobal::SetCurKeepMute")), QVariantList{false});
        QCOMPARE(lastArgs(QStringLiteral("CGlobal::SetCurKeepCameraOff")), QVariantList{true});
        QCOMPARE(lastArgs(QStringLiteral("CZelSignalHelper::SetPublicParam")), QVariantList{2});
        // A join by number leaves the type at 2, while shareCodeJoin expects 3.
        QCOMPARE(EnterMeetingManager::GetInstance()->GetEnterMeetingType(), 2);
        ZEL_COMPARE_CALLS("CZelSignalHelper::SetShareCustomerInfo", 1);
        ZEL_COMPARE_CALLS("CZelAccountHelper::CancelDownloadUpgrade", 1);
        // mid(1) leaves out the first argument, so only the two that follow it are pinned.
        QCOMPARE(lastArgs(QStringLiteral("CZelAccountHelper::ReportUpgradeEvents")).mid(1),
                 (QVariantList{QStringLiteral("17"), QStringLiteral("2")}));
        QVERIFY(controller()->IsJoinMeetingMicOn());
        QVERIFY(!controller()->IsJoinMeetingCameraOn());
        // Every record the controller and the room handled was released.
        QCOMPARE(ZelSim::liveRecords(), 0);
    }

    void secondJoinedMessageResynchronisesTheSameRoom()
    {
        // A second 2079 while a room is open has to update that room. Building another one, or
        // repeating the steps of a first join, would show in the counts at the end.
        freshState("demo", true);
        QSignalSpy started(controller(), &MeetingController::MeetingStarted);
        QCOMPARE(controller()->JoinMeeting(QStringLiteral("小明"), QStringLiteral("100000001"), true, true, nullptr), 0);
        QVERIFY(ZelSim::settle());
        // A QPointer turns null if the room is destroyed, so a replaced room cannot pass for the
        // first one by reusing its address.
        QPointer<MeetingRoomDialog> first = room();
        QVERIFY(first);

        // The record is filled completely before it is posted and not touched afterwards, since
        // the receiving side releases it.
        stMsgContent* again = ZelSim::makeRecord();
        again->meeting_number = "100000001";
        again->meeting_topic = "改名后的周会";
        again->customers.resize(2);
        again->customers[0].nick_name = "小明";
        again->customers[1].nick_name = "赵主持";
        ZelSim::postRecord(2079, again);
        QVERIFY(ZelSim::settle());

        // Still 1 after two joined messages: the signal belongs to the creation of a room, not to
        // each 2079. The same holds for SetShareCustomerInfo below.
        QCOMPARE(started.count(), 1);
        QCOMPARE(room(), first.data());
        QCOMPARE(room()->meetingTopic(), QStringLiteral("改名后的周会"));
        ZEL_COMPARE_CALLS("CZelSignalHelper::SetShareCustomerInfo", 1);
        // Counting the top-level windows finds a second room dialog that room() would not return.
        int windows = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            windows += qobject_cast<MeetingRoomDialog*>(w) ? 1 : 0;
        QCOMPARE(windows, 1);
    }

    void answersOfTheLibraryToAJoin_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("answer");
        // An empty text means that the row expects no particular log line, and the test then skips
        // that check.
        QTest::addColumn<QString>("controllerLog");
        QTest::newRow("password needed") << "100000002" << 2051 << "MeetingController OnSignalNeedpwd";
        QTest::newRow("not started") << "100000003" << 2194 << "";
        QTest::newRow("full, no room yet") << "100000004" << 2176 << "MeetingController OnSignalRightInsufficient";
    }

    void answersOfTheLibraryToAJoin()
    {
        QFETCH(QString, number);
        QFETCH(int, answer);
        QFETCH(QString, controllerLog);
        freshState("demo", true);
        // 0 is the value of QDialog::Rejected. The prompts are answered without a user, so the
        // test does not block in a modal loop, and no password goes into a second request.
        ModalRunner::setAnswerer([](QDialog*) { return 0; });   // the password prompt and the full-meeting box
        QSignalSpy started(controller(), &MeetingController::MeetingStarted);
        MsgIds posted;
        LogCapture log;

        QCOMPARE(controller()->JoinMeeting(QStringLiteral("小明"), number, false, true, nullptr), 0);
        QVERIFY(ZelSim::settle());

        // The whole list is compared, so a further message after the expected one fails the test
        // too.
        QCOMPARE(posted.ids, QVector<int>{answer});
        QCOMPARE(started.count(), 0);
        QVERIFY(!room());
        if (!controllerLog.isEmpty())
            QVERIFY(log.contains(controllerLog));
        // The password is asked for later, never sent with the first request.
        QCOMPARE(lastArgs(QStringLiteral("CZelSignalHelper::EnterMeetingReg")).at(2).toString(), QString());
    }

    void refusalsGoIntoTheHistory_data()
    {
        // Each row has a number of its own, so an entry written by one row cannot make another row
        // pass.
        QTest::addColumn<int>("msg");
        QTest::addColumn<QString>("number");
        QTest::newRow("2194") << 2194 << "555000001";
        QTest::newRow("2211") << 2211 << "555000002";
        QTest::newRow("2212") << 2212 << "555000003";
    }

    void refusalsGoIntoTheHistory()
    {
        QFETCH(int, msg);
        QFETCH(QString, number);
        freshState("demo", true);
        // The history is read anew at each call, so the same lambda serves for the state before
        // the join, after it and after the refusal.
        const auto inHistory = [&number] {
            const std::vector<std::string> h = DataManager::GetInstance()->GetMeetingHistory("90001");
            return std::find(h.begin(), h.end(), number.toStdString()) != h.end();
        };
        QVERIFY(!inHistory());
        // An unknown number: the library only shows its own notice.
        QCOMPARE(controller()->JoinMeeting(QStringLiteral("小明"), number, true, true, nullptr), 0);
        QVERIFY(ZelSim::settle());
        QVERIFY(!inHistory());
        // The message carries no meeting number. The number found in the history must therefore
        // come from the join made just before, which the controller has to remember.
        ZelSim::post(msg);
        QVERIFY(ZelSim::settle());
        QVERIFY(inHistory());
    }

    void wrongPasswordOfAnInvitationIsTheLibrarysAnswer()
    {
        freshState("demo", true);
        LogCapture log;
        MsgIds posted;
        // This meeting's password is 8866, as the invitation test shows, so 1111 reaches the
        // library and is turned down there with 2193.
        controller()->EnterMeeting("100000002", "小明", "1111");
        QVERIFY(ZelSim::settle());
        QCOMPARE(posted.ids, QVector<int>{2193});
        QVERIFY(!room());
        // The journal shows "<set>" for a password that is not empty. That the right one was kept
        // is checked through m_qstrMeetingPwd below.
        QCOMPARE(lastArgs(QStringLiteral("CZelSignalHelper::EnterMeetingReg")),
                 (QVariantList{QStringLiteral("100000002"), QStringLiteral("小明"), QStringLiteral("<set>"), 0LL, 0}));
        QCOMPARE(lastArgs(QStringLiteral("CZelSignalHelper::SetPublicParam")), QVariantList{0});
        QCOMPARE(CGlobal::Instance().m_qstrMeetingPwd, QStringLiteral("1111"));
        // The password never reaches the log in the clear.
        QVERIFY(log.contains(QStringLiteral("MeetingController::EnterMeeting roomID:")));
        // Every captured line is searched, because any log statement on the way could carry the
        // password. The check before the loop proves that the capture is not empty.
        for (const QString& line : log.lines())
            QVERIFY2(!line.contains(QStringLiteral("1111")), qPrintable(line));
    }

    void refusedJoins_data()
    {
        // The first two rows are stopped by the input check and show a toast. The third has valid
        // input and fails only when the library does not take the request.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("requestFails");
        QTest::addColumn<QString>("toast");
        QTest::newRow("empty number") << "小明" << "" << false << "请输入会议号";
        QTest::newRow("empty name") << "" << "100000001" << false << "请设置入会名称";
        QTest::newRow("request not sent") << "小明" << "100000001" << true << "";
    }

    void refusedJoins()
    {
        QFETCH(QString, name);
        QFETCH(QString, number);
        QFETCH(bool, requestFails);
        QFETCH(QString, toast);
        freshState("demo", true);
        if (requestFails)
            ZelSim::setResult(QStringLiteral("CZelSignalHelper::EnterMeetingReg"), 1);
        // Set to a value other than 0, so that the 0 expected below proves that the failed join
        // resets it.
        CGlobal::Instance().m_iJoinUserType = 2;
        LogCapture log;
        // Toasts of earlier tests may still be counted, so the check is made against the number
        // before the join and expects exactly one more.
        const int toastsBefore = toast.isEmpty() ? 0 : toastCount(toast);

        QCOMPARE(controller()->JoinMeeting(name, number, true, true, nullptr), -1);
        QVERIFY(ZelSim::settle());

        QCOMPARE(CGlobal::Instance().m_iJoinUserType, 0);
        QVERIFY(log.contains(QStringLiteral("[APP]MeetingController::JoinMeeting error")));
        QVERIFY(!room());
        if (!toast.isEmpty()) {
            // The branches tell where the join stopped. With a toast, the request was never tried.
            // Without one, it was tried and failed, and the microphone setting, which belongs to a
            // request that went out, must not have been applied.
            QCOMPARE(toastCount(toast), toastsBefore + 1);
            ZEL_COMPARE_CALLS("CZelSignalHelper::EnterMeetingReg", 0);
        } else {
            QVERIFY(log.contains(QStringLiteral("EnterMeetingReg==false")));
            ZEL_COMPARE_CALLS("CGlobal::SetCurKeepMute", 0);
        }
    }

    void anonymousSessionMayNotJoinAPublicMeeting()
    {
        // Without a log-on the controller logs in anonymously to find the cloud. A public number
        // then ends with 1, not with the -1 of invalid input, and the program is told through
        // sigAppUIMsg.
        freshState("demo", false);
        QSignalSpy appMsg(&QGlobalData::Instance(), &QGlobalData::sigAppUIMsg);
        QCOMPARE(controller()->JoinMeeting(QStringLiteral("访客"), QStringLiteral("100000001"), true, true, nullptr), 1);
        // 1 is used for a public meeting number; the private ones below log in with 2.
        QCOMPARE(lastArgs(QStringLiteral("CZelAccountHelper::LoginAnonymous")), QVariantList{1});
        QCOMPARE(appMsg.count(), 1);
        QCOMPARE(appMsg.first().at(0).toInt(), 65540);
        // The signal carries a plain number in a pointer argument, so it is cast back to an
        // integer and never dereferenced.
        QCOMPARE(reinterpret_cast<quintptr>(appMsg.first().at(1).value<void*>()), quintptr(1));
        ZEL_COMPARE_CALLS("CZelSignalHelper::EnterMeetingReg", 0);
    }

    void anonymousJoinOfAPrivateMeeting_data()
    {
        QTest::addColumn<int>("answerDelayMs");
        // An answer at once and one after 300 ms must lead to the same calls. JoinMeeting returns
        // 0 only after the request has gone out, so it has to wait for the log-in in both cases.
        QTest::newRow("quick answer") << 0;
        QTest::newRow("slow answer") << 300;
    }

    void anonymousJoinOfAPrivateMeeting()
    {
        QFETCH(int, answerDelayMs);
        freshState("demo", false);
        ZelSim::setDelay(QStringLiteral("CZelAccountHelper::LoginAnonymous"), answerDelayMs);
        QSignalSpy started(controller(), &MeetingController::MeetingStarted);
        QCOMPARE(controller()->JoinMeeting(QStringLiteral("访客"), QStringLiteral("200000001"), false, false, nullptr),
                 0);
        QVERIFY(ZelSim::settle());
        // Log-in to the private cloud, then the environment is set again
        // before the request, which goes out through the anonymous session.
        QCOMPARE(lastArgs(QStringLiteral("CZelAccountHelper::LoginAnonymous")), QVariantList{2});
        QCOMPARE(CGlobal::Instance().m_iAnonymousCloudType, 2);
        // The ordered list is compared as a whole, so a missing, additional or swapped call fails.
        // The log-in is not in it, because its name starts with CZelAccountHelper.
        QCOMPARE(TestSupport::callNames(QStringLiteral("CZelSignalHelper::")),
                 (QStringList{QStringLiteral("CZelSignalHelper::SetPublicParam"),
                              QStringLiteral("CZelSignalHelper::SetPublicParam"),
                              QStringLiteral("CZelSignalHelper::GetSysConfig2"),
                              QStringLiteral("CZelSignalHelper::EnterMeetingReg"),
                              QStringLiteral("CZelSignalHelper::SetShareCustomerInfo"),
                              // (the meeting settings, which read the sharing
                              // rule, are built when first opened)
                              // the filled room asks for the short invitation link
                              QStringLiteral("CZelSignalHelper::GetShortURL"),
                              // the room reports the local devices once it is built
                              QStringLiteral("CZelSignalHelper::UpdateHasCamera"),
                              QStringLiteral("CZelSignalHelper::UpdateHasMic")}));
        // These are the arguments that BlockToGetSysConfig(true) produces: the join waits for the
        // configuration before it sends its request.
        QCOMPARE(lastArgs(QStringLiteral("CZelSignalHelper::GetSysConfig2")), (QVariantList{true, true}));
        QCOMPARE(lastArgs(QStringLiteral("CZelSignalHelper::SetPublicParam")), QVariantList{1});
        QCOMPARE(lastArgs(QStringLiteral("CZelSignalHelper::EnterMeetingReg")),
                 (QVariantList{QStringLiteral("200000001"), QStringLiteral("访客"), QString(), 0LL, 1}));
        QCOMPARE(started.count(), 1);
    }

    void anonymousLogInThatNeverAnswersGivesUp()
    {
        freshState("demo", false);
        // The call is taken but never answered, so only the time limit can end the wait.
        ZelSim::setSilent(QStringLiteral("CZelAccountHelper::LoginAnonymous"));
        // The rollback restores the limit on every way out of the test, including the early return
        // of a failed check. 50 ms keeps the test short.
        const QScopedValueRollback<int> shortWait(MeetingController::s_iAnonymousLoginWaitMs, 50);
        LogCapture log;
        QCOMPARE(controller()->JoinMeeting(QStringLiteral("访客"), QStringLiteral("200000001"), true, true, nullptr), 1);
        QVERIFY(toastTexts().contains(QStringLiteral("加入会议失败")));
        QVERIFY(log.contains(QStringLiteral("false == TestRoomIDIsPrivateEnv")));
        ZEL_COMPARE_CALLS("CZelSignalHelper::EnterMeetingReg", 0);
    }

    void failedAnonymousLogInStopsTheJoin()
    {
        freshState("demo", false);
        // Here the log-in call itself fails, unlike the silent one above. The join stops without a
        // request, and the single LoginAnonymous call shows that it is not tried again.
        ZelSim::setResult(QStringLiteral("CZelAccountHelper::LoginAnonymous"), 1);
        QCOMPARE(controller()->JoinMeeting(QStringLiteral("访客"), QStringLiteral("200000001"), true, true, nullptr), 1);
        ZEL_COMPARE_CALLS("CZelSignalHelper::EnterMeetingReg", 0);
        ZEL_COMPARE_CALLS("CZelAccountHelper::LoginAnonymous", 1);
    }

    void crossCloudNoticesStopTheJoin_data()
    {
        QTest::addColumn<QByteArray>("account");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("shareCode");
        // The tag tells the four notices apart: 17 and 18 belong to a number, 22 and 23 to a share
        // code. The text alone would not do, since each is used by two rows.
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("text");
        QTest::newRow("private meeting, public account") << QByteArray("demo") << "200000001" << false << 17
                                                         << "建议切换为Norvane账号后入会";
        QTest::newRow("public meeting, private account") << QByteArray("corp") << "100000001" << false << 18
                                                         << "您正在加入外部会议";
        QTest::newRow("private share code, public account") << QByteArray("demo") << "PC5678" << true << 22
                                                            << "建议切换为Norvane账号后入会";
        QTest::newRow("public share code, private account") << QByteArray("corp") << "SC1234" << true << 23
                                                            << "您正在加入外部会议";
    }

    void crossCloudNoticesStopTheJoin()
    {
        QFETCH(QByteArray, account);
        QFETCH(QString, code);
        QFETCH(bool, shareCode);
        QFETCH(int, tag);
        QFETCH(QString, text);
        freshState(account.constData(), true);
        // A share code goes through the cloud test directly, which answers false when it shows a
        // notice. A number goes through JoinMeeting, which answers 1 for the same reason.
        if (shareCode) {
            controller()->SetJoinByShareCode(code, false);
            QVERIFY(!controller()->TestRoomNoOrShareCodeIsPrivateEnv(code, true, false));
        } else {
            QCOMPARE(controller()->JoinMeeting(QStringLiteral("小明"), code, true, true, nullptr), 1);
        }
        QVERIFY(boxShows(tag, text));
        // boxShows has just confirmed the box, so s_pInst can be used here.
        QCOMPARE(QDlgMessageBox::s_pInst->findChild<QLabel*>(QStringLiteral("label"))->text(),
                 QStringLiteral("会议须知"));
        ZEL_COMPARE_CALLS("CZelSignalHelper::EnterMeetingReg", 0);
        ZEL_COMPARE_CALLS("CZelSignalHelper::EnterMeetingWithShareCode", 0);
        // Skipping the notices lets the same request through.
        QVERIFY(controller()->TestRoomNoOrShareCodeIsPrivateEnv(code, shareCode, true));
        // The box is a single shared one; left open, it could be taken for the notice of the next
        // row.
        hideBox();
    }

    void shareCodeJoin()
    {
        freshState("demo", true);
        QSignalSpy started(controller(), &MeetingController::MeetingStarted);
        // The second argument asks for shared audio and is found again below in
        // IsEnableShareAudio.
        controller()->SetJoinByShareCode(QStringLiteral("SC1234"), true);
        // The cloud test comes before the join. A public code with a public account passes it
        // without a notice, so the join may follow.
        QVERIFY(controller()->TestRoomNoOrShareCodeIsPrivateEnv(QStringLiteral("SC1234"), true, false));
        QVERIFY(controller()->MyJoinByShareCode());
        QVERIFY(QGlobalData::Instance().m_bJoinByShareCode);
        QVERIFY(controller()->IsJoinByShareCode());
        QCOMPARE(EnterMeetingManager::GetInstance()->GetEnterMeetingType(), 3);
        QVERIFY(EnterMeetingManager::GetInstance()->IsEnableShareAudio());
        QCOMPARE(lastArgs(QStringLiteral("CZelSignalHelper::EnterMeetingWithShareCode")).at(0).toString(),
                 QStringLiteral("SC1234"));
        QVERIFY(ZelSim::settle());
        QCOMPARE(started.count(), 1);
        // The room shows the meeting's number, which the library found for SC1234, and not the
        // code that was entered.
        QCOMPARE(room()->meetingNumber(), QStringLiteral("300000001"));

        // The share code is forgotten when the room closes.
        closeRoom();
        // Both marks have to go, the controller's and the one in QGlobalData, or the next join by
        // number would still count as a share-code join.
        QVERIFY(!controller()->IsJoinByShareCode());
        QVERIFY(!QGlobalData::Instance().m_bJoinByShareCode);
    }

    void shareCodeRequestNotSent()
    {
        freshState("demo", true);
        ZelSim::setResult(QStringLiteral("CZelSignalHelper::EnterMeetingWithShareCode"), 1);
        // The code is set although the request will fail, so the false flag below shows that the
        // mark in QGlobalData is left only by a request that was sent.
        controller()->SetJoinByShareCode(QStringLiteral("SC1234"), false);
        QVERIFY(!controller()->MyJoinByShareCode());
        QVERIFY(!QGlobalData::Instance().m_bJoinByShareCode);
    }

    void invitationJoinUsesTheInvitation()
    {
        freshState("demo", true);
        CGlobal& g = CGlobal::Instance();
        // The invitation names 100000002 while the call below passes 100000001, so the journal
        // shows which of the two wins.
        g.m_bIsInvite = true;
        g.m_strRoomID = "100000002";
        g.m_qstrRoomPwd = QStringLiteral("8866");
        QCOMPARE(controller()->JoinMeeting(QStringLiteral("小明"), QStringLiteral("100000001"), true, true, nullptr), 0);
        const QVariantList args = lastArgs(QStringLiteral("CZelSignalHelper::EnterMeetingReg"));
        QCOMPARE(args.at(0).toString(), QStringLiteral("100000002"));
        QCOMPARE(args.at(2).toString(), QStringLiteral("<set>"));
        QVERIFY(!args.at(1).toString().isEmpty());   // the stored join name, "电脑用户" without one
        QVERIFY(ZelSim::settle());
        QVERIFY(room());   // the password was the room's
        // A wrong password would have ended in 2193 without a room, as in the test of the wrong
        // invitation password above.
        QCOMPARE(ZelSim::meeting().password, std::string("8866"));
        QCOMPARE(room()->meetingNumber(), QStringLiteral("100000002"));
    }

    void chatApplicationStartSkipsTheCloudTest()
    {
        freshState("demo", false);
        // Nobody is logged on, which would normally bring the anonymous log-in. The start type
        // leaves it out, and the request goes straight to the library.
        CGlobal::m_startType = 2;
        controller()->EnterMeeting("100000001", "小明", "");
        ZEL_COMPARE_CALLS("CZelAccountHelper::LoginAnonymous", 0);
        // EnterMeeting takes no device flags. For this start it joins with the microphone on and
        // the camera off.
        QCOMPARE(lastArgs(QStringLiteral("CGlobal::SetCurKeepMute")), QVariantList{false});
        QCOMPARE(lastArgs(QStringLiteral("CGlobal::SetCurKeepCameraOff")), QVariantList{true});
        QVERIFY(controller()->IsJoinMeetingMicOn());
        QCOMPARE(m_exits, 0);

        // A request that is not sent ends a program that was started for it.
        ZelSim::setResult(QStringLiteral("CZelSignalHelper::EnterMeetingReg"), 1);
        // The same call as above, now with a library that refuses it. The hook counts the exit
        // instead of ending the test program.
        controller()->EnterMeeting("100000001", "小明", "");
        QCOMPARE(m_exits, 1);
        // m_startType is static and would make later tests run as a start by the chat application.
        CGlobal::m_startType = 0;
        // The first request was sent but its answers have not been handled yet; they are run here
        // and not in the next test.
        ZelSim::settle();
    }

    void blockToGetSysConfigKeepsOtherListeners()
    {
        freshState("demo", true);
        int others = 0;
        // The receiver is the context of the connection and is destroyed before the counter, so
        // the lambda cannot run on a dead variable.
        QObject receiver;
        connect(SDKSignal::Get(), &SDKSignal::sigSignalGetSysCfgFinish, &receiver, [&others] { ++others; });
        LogCapture log;
        // Returns only when the configuration has arrived or the time limit is over. The log line
        // below is written only in the first case.
        controller()->BlockToGetSysConfig(true);
        QVERIFY(log.contains(QStringLiteral("eventLoop exec end")));
        QCOMPARE(lastArgs(QStringLiteral("CZelSignalHelper::GetSysConfig2")), (QVariantList{true, true}));
        QVERIFY(ZelSim::settle());
        QCOMPARE(others, 1);
        // The controller's own connection is gone, the others' stay.
        emit SDKSignal::Get()->sigSignalGetSysCfgFinish();
        // Had the controller disconnected the whole signal after its wait, the second emission
        // would not arrive and the count would stay at 1.
        QCOMPARE(others, 2);
    }

    void blockToGetSysConfigGivesUpWithoutAnswer()
    {
        freshState("demo", true);
        ZelSim::setSilent(QStringLiteral("CZelSignalHelper::GetSysConfig2"));
        const QScopedValueRollback<int> shortWait(MeetingController::s_iSysConfigWaitMs, 50);
        LogCapture log;
        controller()->BlockToGetSysConfig(true);
        QVERIFY(log.contains(QStringLiteral("BlockToGetSysConfig no answer")));
        QVERIFY(!log.contains(QStringLiteral("eventLoop exec end")));
        // The controller must not be left in the waiting state, in which the next test sees other
        // requests refused.
        QVERIFY(!controller()->IsJoinResolving());
    }

    // A request that arrives while a join waits for the system configuration
    // (the wait's event loop delivers it) is refused: the waiting join goes
    // out as it was asked, and the other request is not sent.
    void requestsDuringAJoinsWaitAreRefused_data()
    {
        // The number selects a branch of the switch in the test; 4 is its default branch.
        QTest::addColumn<int>("request");
        QTest::newRow("join by number") << 0;
        QTest::newRow("invitation") << 1;
        QTest::newRow("share code") << 2;
        QTest::newRow("start") << 3;
        QTest::newRow("answer to an earlier notice") << 4;
    }

    void requestsDuringAJoinsWaitAreRefused()
    {
        QFETCH(int, request);
        // An anonymous join of a private meeting sets the environment again,
        // and waits, before its request.
        freshState("demo", false);
        // Without an answer from the library, the join stays in its wait until the timer below
        // emits the signal itself.
        ZelSim::setSilent(QStringLiteral("CZelSignalHelper::GetSysConfig2"));
        LogCapture log;
        bool inWait = false;
        // 99 is none of the results compared below, so a request that was never made cannot pass
        // for a refused one.
        int second = 99;
        // JoinMeeting blocks, so the second request has to come from a timer that the event loop
        // of the wait delivers. The captured locals are still alive then, because the join has not
        // returned.
        QTimer::singleShot(0, controller(), [&] {
            // True only if the configuration was asked for once and the join request is not out
            // yet. The check after the join thus proves that the timer ran inside the wait.
            inWait = ZelSim::callCount(QStringLiteral("CZelSignalHelper::GetSysConfig2")) == 1 &&
                     ZelSim::callCount(QStringLiteral("CZelSignalHelper::EnterMeetingReg")) == 0;
            switch (request) {
            case 0:
                // Name, number and device flags all differ from those of the waiting join, so
                // anything that leaks into its parameters shows below.
                second = controller()->JoinMeeting(QStringLiteral("小红"), QStringLiteral("100000001"), true, true,
                                                   nullptr);
                break;
            case 1:
                controller()->EnterMeeting("100000002", "小红", "8866");
                break;
            case 2:
                controller()->SetJoinByShareCode(QStringLiteral("SC1234"), true);
                second = controller()->MyJoinByShareCode() ? 1 : 0;
                break;
            case 3:
                controller()->StartMeeting(QStringLiteral("小红"), QString(), 0, nullptr, true, true);
                break;
            default:
                controller()->onEndDlgMsg(MsgBoxEnd_Close, MsgDlgBox_SwitchNetAccount);
                break;
            }
            emit SDKSignal::Get()->sigSignalGetSysCfgFinish();   // the answer to the first join
        });

        QCOMPARE(controller()->JoinMeeting(QStringLiteral("访客"), QStringLiteral("200000001"), false, false, nullptr),
                 0);
        QVERIFY(inWait);
        QVERIFY(log.contains(QStringLiteral("refused: a join is waiting for the system configuration")));
        QVERIFY(!controller()->IsJoinResolving());
        // Only these two requests report a result: JoinMeeting answers -1, and the false of
        // MyJoinByShareCode is kept as 0.
        if (request == 0)
            QCOMPARE(second, -1);
        if (request == 2)
            QCOMPARE(second, 0);
        ZEL_COMPARE_CALLS("CZelSignalHelper::EnterMeetingReg", 1);
        QCOMPARE(lastArgs(QStringLiteral("CZelSignalHelper::EnterMeetingReg")),
                 (QVariantList{QStringLiteral("200000001"), QStringLiteral("访客"), QString(), 0LL, 1}));
        ZEL_COMPARE_CALLS("CZelSignalHelper::EnterMeetingWithShareCode", 0);
        ZEL_COMPARE_CALLS("CZelSignalHelper::SponsorMeetingReg", 0);
        // The parameters must still be those of the first join. Type 1 is the voice meeting that a
        // join with the camera off asks for.
        const JoinMeetingParam& param = controller()->GetJoinParam();
        QCOMPARE(param.qstrJoinName, QStringLiteral("访客"));
        QCOMPARE(param.qstrRoomNo, QStringLiteral("200000001"));
        QVERIFY(!param.bMicOn);
        QVERIFY(!param.bCamOn);
        QCOMPARE(param.iMeetingType, 1);
        QVERIFY(!controller()->IsJoinByShareCode());
        QCOMPARE(CGlobal::Instance().m_iJoinUserType, 1);

        // The refused request must not harm the waiting one, whose room still opens.
        QVERIFY(ZelSim::settle());
        QVERIFY(room());
        QCOMPARE(room()->meetingNumber(), QStringLiteral("200000001"));
    }

    void proxyWithoutSessionRefusesTheJoin()
    {
        freshState("demo", false);
        // Only the presence of the proxy matters here; the join ends before a log-in or a request
        // is made.
        qputenv("http_proxy", "http://127.0.0.1:3128");
        qputenv("https_proxy", "http://127.0.0.1:3128");
        const int before = toastCount(QStringLiteral("请关闭网络代理VPN服务后重试"));
        const int result =
            controller()->JoinMeeting(QStringLiteral("访客"), QStringLiteral("100000001"), true, true, nullptr);
        // Removed before the first check, because a failed QCOMPARE returns at once and would
        // leave the proxy set for all later tests.
        qunsetenv("http_proxy");
        qunsetenv("https_proxy");
        QCOMPARE(result, -1);
        QCOMPARE(toastCount(QStringLiteral("请关闭网络代理VPN服务后重试")), before + 1);
        ZEL_COMPARE_CALLS("CZelAccountHelper::LoginAnonymous", 0);
        ZEL_COMPARE_CALLS("CZelSignalHelper::EnterMeetingReg", 0);
    }

    void blockToGetSysConfigWithoutWaiting()
    {
        freshState("demo", true);
        controller()->BlockToGetSysConfig(false);
        // The first argument follows the wait flag: false here, true in the blocking calls above.
        QCOMPARE(lastArgs(QStringLiteral("CZelSignalHelper::GetSysConfig2")), (QVariantList{false, true}));
    }

private:
    // Raised by the exit hook in place of a real program end, and set to zero again by init().
    int m_exits = 0;
};

// The .moc include below is needed because the Q_OBJECT class is defined in this source file; its
// meta-object code would otherwise not be linked.
ZEL_TEST_MAIN(TstMeetingControllerJoin)
#include "tst_meetingcontroller_join.moc"
