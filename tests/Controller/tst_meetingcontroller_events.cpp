// The controller's meeting-level events: the password prompt, the full
// meeting, the meeting clock, messages handed on to the room (with their one
// retry), scheduled meetings and chat invitations.
#include "ControllerTestSupport.h"

#include "Dialog/MainUIMessageBox.h"
#include "EnterMeetingManager.h"
#include "MainUI/GrayProvider.h"
#include "MainUI/MainUIMeetingJoinPasswordDlg.h"
#include "QGlobalFunc.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>

using namespace ControllerTest;

namespace {

// Counts how often the grey cover is requested and removed. Tests compare both counters, so a
// cover left standing after a dialog shows up as 1 against 0.
struct FakeGray : GrayProvider {
    int shown = 0;
    int hidden = 0;
    void showGray() override { ++shown; }
    void hideGray() override { ++hidden; }
};

} // namespace

// The controller and its join record live through the whole run, so the order of the slots
// matters. passwordPromptWithoutNumber needs a record no join has filled, and the anonymous rows
// of passwordPrompt reuse the number and name left by the row before them. A test added near the
// top that joins a meeting would break both.
class TstMeetingControllerEvents : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    // CGlobal is given the address of this member, so it must be unregistered before the test
    // object is destroyed; cleanupTestCase() does that.
    FakeGray m_gray;

    // Kept out of the slots section, so Qt Test does not run it as a test of its own. It leaves a
    // joined room and an empty journal for the caller.
    void joinOpenRoom()
    {
        freshState("demo", true);
        QCOMPARE(controller()->JoinMeeting(QStringLiteral("小明"), QStringLiteral("100000001"), true, true, nullptr), 0);
        QVERIFY(ZelSim::settle());
        QVERIFY(room());
        ZelSim::clearJournal();
    }

private slots:
    void initTestCase()
    {
        for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            qunsetenv(name);
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        // Installed before the first controller() call and removed only after the writers have
        // finished, so that the empty hook covers the whole life of the tests.
        ProcessExit::setHook([](int) {});
        controller();
    }
    void cleanupTestCase()
    {
        // The room is closed while the grey provider is still registered; the provider is then
        // taken away, the writers are waited for, and the user data goes last.
        closeRoom();
        CGlobal::Instance().SetGrayProvider(nullptr);
        waitForDetachedWriters();
        ProcessExit::setHook({});
        m_data.reset();
    }
    // Qt Test calls this before each data row as well as before each plain test, so a row can
    // expect exactly 1 in the counters whatever earlier rows did.
    void init()
    {
        m_gray = FakeGray();
        CGlobal::Instance().SetGrayProvider(&m_gray);
    }

    // A join record without a number enters the number the library keeps.
    void passwordPromptWithoutNumber()
    {
        freshState("demo", true);
        // Runs first: no join has filled the join record yet.
        QVERIFY(controller()->GetJoinParam().qstrRoomNo.isEmpty());
        // Set after freshState() and different from the record, which is empty here. It is thus
        // the only source the number in the request can come from.
        CGlobal::Instance().m_strCurRoomID = "100000002";
        ZelSim::clearJournal();
        // The answerer stands in for the user: it fills in the dialog and returns its result, 1
        // for accepted and 0 for cancelled. The text must be set before returning, because the
        // password is taken from the dialog afterwards.
        ModalRunner::setAnswerer([](QDialog* dlg) {
            if (auto* prompt = qobject_cast<MainUIMeetingJoinPasswordDlg*>(dlg)) {
                prompt->findChild<QLineEdit*>(QStringLiteral("lePassword"))->setText(QStringLiteral("8866"));
                return 1;
            }
            return 0;
        });
        // Posting only queues the message. The prompt, its answer and the new join request all
        // happen inside settle(), so the answerer has to be in place by now.
        ZelSim::post(WM_SIGNAL_NEED_PWD);
        QVERIFY(ZelSim::settle());
        QCOMPARE(lastArgs("CZelSignalHelper::EnterMeetingReg").value(0).toString(), QStringLiteral("100000002"));
        // The number is also written back into the join record, not just used for this one
        // request.
        QCOMPARE(controller()->GetJoinParam().qstrRoomNo, QStringLiteral("100000002"));
        QVERIFY(room());
    }

    // ---- password prompt ----
    void passwordPrompt_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("logIn");
        // Each logged-on row comes before its anonymous partner, because the anonymous one makes
        // no join and depends on the record the other has filled.
        QTest::newRow("accepted, logged on") << true << true;
        QTest::newRow("accepted, anonymous") << true << false;
        QTest::newRow("cancelled, logged on") << false << true;
        QTest::newRow("cancelled, anonymous") << false << false;
    }
    void passwordPrompt()
    {
        QFETCH(bool, accept);
        QFETCH(bool, logIn);
        freshState("demo", logIn);
        int prompts = 0;
        // Captures by reference, so prompts and accept are read while settle() runs the dialog.
        // Dialogs of other types get 0 and are not counted.
        ModalRunner::setAnswerer([&](QDialog* dlg) {
            auto* prompt = qobject_cast<MainUIMeetingJoinPasswordDlg*>(dlg);
            if (!prompt)
                return 0;
            ++prompts;
            if (!accept)
                return 0;
            prompt->findChild<QLineEdit*>(QStringLiteral("lePassword"))->setText(QStringLiteral("8866"));
            return 1;
        });
        LogCapture log;
        // Two ways lead to the prompt. Logged on, a real join without a password for 100000002
        // brings the request for one; anonymous, the message is posted directly and works on the
        // stored record.
        if (logIn) {
            QCOMPARE(controller()->JoinMeeting(QStringLiteral("小明"), QStringLiteral("100000002"), false, false,
                                               nullptr),
                     0);
            ZelSim::clearJournal();   // the plain join request; the prompt's requests follow
        } else {
            // The join record of the rows before: number 100000002, name 小明.
            QCOMPARE(controller()->GetJoinParam().qstrRoomNo, QStringLiteral("100000002"));
            ZelSim::post(WM_SIGNAL_NEED_PWD);
        }
        // The prompt opens only in settle(), so the flag is still set when it is answered and the
        // cancelled rows can prove that it gets cleared.
        CGlobal::Instance().m_bIsInvite = true;   // before the prompt's answer
        QVERIFY(ZelSim::settle());
        QCOMPARE(prompts, 1);
        QCOMPARE(m_gray.shown, 1);
        QCOMPARE(m_gray.hidden, 1);
        if (accept) {
            // A join first goes out without a password, then with it.
            ZEL_COMPARE_CALLS("CZelSignalHelper::EnterMeetingReg", 1);
            // The journal shows "<set>" where a password was passed, so it proves only that there
            // was one. The text itself, 8866, is checked through CGlobal and the join record
            // below.
            const QVariantList args = lastArgs("CZelSignalHelper::EnterMeetingReg");
            QCOMPARE(args.value(0).toString(), QStringLiteral("100000002"));
            QCOMPARE(args.value(1).toString(), QStringLiteral("小明"));
            QCOMPARE(args.value(2).toString(), QStringLiteral("<set>"));
            QCOMPARE(args.value(3).toLongLong(), 0LL);   // public cloud
            QCOMPARE(lastArgs("CZelSignalHelper::SetMeetingPwd").value(0).toString(), QStringLiteral("<set>"));
            QCOMPARE(CGlobal::Instance().m_qstrMeetingPwd, QStringLiteral("8866"));
            QCOMPARE(controller()->GetJoinParam().qstrPwd, QStringLiteral("8866"));
            QVERIFY(room());
            QVERIFY(log.contains(QStringLiteral("OnSignalNeedpwd1")));
            // The handler has logged by now, as the check before confirms, so looking through the
            // captured lines for the password is a meaningful test.
            for (const QString& line : log.lines())
                QVERIFY2(!line.contains(QStringLiteral("8866")), qPrintable(line));
            ZEL_COMPARE_CALLS("CZelSignalHelper::LeaveMeetingReq", 0);
        } else {
            // Cancelling sends one leave request in either case. Setting the environment again,
            // with SetPublicParam(2) and GetSysConfig2, is done only for a logged-on user.
            ZEL_COMPARE_CALLS("CZelSignalHelper::EnterMeetingReg", 0);
            ZEL_COMPARE_CALLS("CZelSignalHelper::LeaveMeetingReq", 1);
            ZEL_COMPARE_CALLS("CZelSignalHelper::SetPublicParam", logIn ? 1 : 0);
            ZEL_COMPARE_CALLS("CZelSignalHelper::GetSysConfig2", logIn ? 1 : 0);
            if (logIn)
                QCOMPARE(lastArgs("CZelSignalHelper::SetPublicParam").value(0).toInt(), 2);
            QVERIFY(!CGlobal::Instance().m_bIsInvite);
            QVERIFY(!room());
        }
        // Message records are allocated per message; a count of 0 shows that the accepting and the
        // cancelling path both released theirs.
        QCOMPARE(ZelSim::liveRecords(), 0);
    }

    // ---- full meeting ----
    void meetingFull_data()
    {
        // The text depends on how the meeting was entered: type 0, a start, speaks of the shared
        // capacity, while types 2 and 3 name the capacity of the current meeting.
        QTest::addColumn<int>("enterType");
        QTest::addColumn<QString>("text");
        QTest::newRow("start") << 0 << QStringLiteral("加入会议失败，已达到最大共享会议容量");
        QTest::newRow("join by number") << 2 << QStringLiteral("加入会议失败，当前会议已达到最大会议容量");
        QTest::newRow("share code") << 3 << QStringLiteral("加入会议失败，当前会议已达到最大会议容量");
    }
    void meetingFull()
    {
        QFETCH(int, enterType);
        QFETCH(QString, text);
        freshState("demo", false);
        QStringList shown;
        // Starts as true so that the check at the end also fails when no box appears at all.
        bool cancelShown = true;
        ModalRunner::setAnswerer([&](QDialog* dlg) {
            if (qobject_cast<MainUIMessageBox*>(dlg)) {
                // The box may carry other labels besides the message, so all texts that are not
                // empty are collected and the expected one is looked for among them.
                for (QLabel* label : dlg->findChildren<QLabel*>())
                    if (!label->text().isEmpty())
                        shown << label->text();
                auto* cancel = dlg->findChild<QWidget*>(QStringLiteral("pbCancel"));
                // isHidden() reports the button's own state, not that of its parents, so the
                // answer does not depend on whether the dialog is on screen at this moment.
                cancelShown = cancel && !cancel->isHidden();
            }
            return 1;
        });
        // No join takes place here. The entry type is set by hand and the message posted, which
        // lets one test cover all three ways of entering.
        EnterMeetingManager::GetInstance()->SetEnterMeetingType(enterType);
        ZelSim::post(WM_SIGNAL_RIGHT_INSUFFICIENT);
        QVERIFY(ZelSim::settle());
        QVERIFY2(shown.contains(text), qPrintable(shown.join('|')));
        QVERIFY(!cancelShown);
        QCOMPARE(m_gray.shown, 1);
        QCOMPARE(m_gray.hidden, 1);
    }

    // The full room of the scenario, joined by number: the box, no room.
    void fullRoomJoin()
    {
        freshState("demo", true);
        int boxes = 0;
        ModalRunner::setAnswerer([&](QDialog* dlg) {
            boxes += qobject_cast<MainUIMessageBox*>(dlg) ? 1 : 0;
            return 1;
        });
        // The call still returns 0, because the request itself goes out. That the meeting is full
        // comes as a later message, handled in settle().
        QCOMPARE(controller()->JoinMeeting(QStringLiteral("小明"), QStringLiteral("100000004"), false, false, nullptr),
                 0);
        QVERIFY(ZelSim::settle());
        QCOMPARE(boxes, 1);
        QVERIFY(!room());
    }

    // ---- meeting clock ----
    void clockSync_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<qint64>("elapsed");
        // The elapsed time is current_time minus meeting_create_time: 1700000090500 -
        // 1700000000000 = 90500 ms.
        QTest::newRow("both") << QByteArray(R"({"meeting_create_time":1700000000000,"current_time":1700000090500})")
                              << true << qint64(90500);
        // A missing creation time counts as 0, so the whole current time becomes the elapsed time.
        QTest::newRow("no create time") << QByteArray(R"({"current_time":1700000000000})") << true
                                        << qint64(1700000000000);
        // Numbers given as text count as 0 and are not parsed; parsing them would give 9 - 5 = 4.
        // The payload still counts as applied.
        QTest::newRow("text values") << QByteArray(R"({"meeting_create_time":"5","current_time":"9"})") << true
                                     << qint64(0);
        // The fraction is cut off, not rounded: 2500.9 becomes 2500, and 2500 - 1000 = 1500.
        QTest::newRow("fraction") << QByteArray(R"({"meeting_create_time":1000,"current_time":2500.9})") << true
                                  << qint64(1500);
        // This is the largest signed 64-bit value. A double cannot hold it exactly, so reading it
        // through one would lose the result.
        QTest::newRow("largest whole ms") << QByteArray(R"({"current_time":9223372036854775807})") << true
                                          << qint64(9223372036854775807LL);
        // Times no clock gives leave the clock as it was.
        QTest::newRow("beyond any ms") << QByteArray(R"({"meeting_create_time":0,"current_time":1e300})") << false
                                       << qint64(0);
        // Each time fits into 64 bits, but their difference of 18000000000000000000 exceeds the
        // limit of about 9.22e18. It must be refused, not wrapped around.
        QTest::newRow("difference beyond any ms")
            << QByteArray(R"({"meeting_create_time":-9000000000000000000,"current_time":9000000000000000000})")
            << false << qint64(0);
        // Only a JSON object is accepted. Plain text and a valid array both leave the clock
        // untouched.
        QTest::newRow("not json") << QByteArray("meeting_create_time=1") << false << qint64(0);
        QTest::newRow("array") << QByteArray("[1,2]") << false << qint64(0);
    }
    void clockSync()
    {
        QFETCH(QByteArray, payload);
        QFETCH(bool, applied);
        QFETCH(qint64, elapsed);
        QGlobalData& hub = QGlobalData::Instance();
        // Start values that no row expects as a result. With 0 in place of 4242, "text values"
        // would pass even if nothing had been applied.
        hub.m_i64MeetingElapsed = 4242;
        hub.m_i64SyncTick = -1;
        // Taken before the message is posted, so an applied sync must carry a tick that is at
        // least as late.
        const qint64 before = CGlobal::Instance().GetTickCount();
        ZelSim::postText(WM_SYNC_MEETING_TIME, payload.toStdString());
        QVERIFY(ZelSim::settle());
        if (applied) {
            QCOMPARE(hub.m_i64MeetingElapsed, elapsed);
            QVERIFY(hub.m_i64SyncTick >= before);
        } else {
            QCOMPARE(hub.m_i64MeetingElapsed, qint64(4242));
            QCOMPARE(hub.m_i64SyncTick, qint64(-1));
        }
        QCOMPARE(ZelSim::liveRecords(), 0);
    }

    // ---- handed on to the room, with one retry ----
    void forwarding_data()
    {
        QTest::addColumn<int>("msg");
        QTest::addColumn<QString>("roomLog");
        QTest::addColumn<bool>("ready");
        // The log text is what proves that the room got the message. The theme row has none, since
        // its effect is read from the room's topic instead.
        const struct {
            int msg;
            const char* log;
        } rows[] = {
            {WM_MODIFY_OTHER_NICKNAME, "MeetingRoomDialog::OnModifyOtherNickName 新昵称"},
            {WM_SET_HOST, "MeetingRoomDialog::OnSetHost bRetrieve: true"},
            {WM_MODIFY_MEETING_THEME, ""},
            {WM_SET_CUSTOMER_GROUP_RIGHT, "MeetingRoomDialog::OnSetCustomerGroupRiht {\"g\":1}"},
            {WM_SYNC_DISCUSS_GROUP_SETTING, "MeetingRoomDialog::OnSyncDiscussGroupSetting {\"g\":1}"},
            {WM_SYNC_DISCUSS_GROUP_MEMBER, "MeetingRoomDialog::OnSyncDiscussGroupMember {\"g\":1}"},
            {WM_SYNC_ASK_HELP_LIST, "MeetingRoomDialog::OnSyncAskHelpList {\"g\":1}"},
            {WM_START_DISCUSS, "MeetingRoomDialog::OnStartDiscuss {\"g\":1}"},
        };
        // Each of the eight messages is run against a ready and an unready room, which gives 16
        // rows.
        for (const auto& row : rows)
            for (bool ready : {true, false})
                QTest::addRow("%d %s", row.msg, ready ? "ready" : "not ready")
                    << row.msg << QString::fromUtf8(row.log) << ready;
    }
    void forwarding()
    {
        QFETCH(int, msg);
        QFETCH(QString, roomLog);
        QFETCH(bool, ready);
        joinOpenRoom();
        // Set after the join, so it overrides whatever state the join left in the room.
        room()->SetInitComplete(ready);
        // Takes the log as a parameter and asks for the room anew at each call, so the same check
        // serves right after settle() and again while waiting for the retry.
        auto applied = [&](const LogCapture& log) {
            if (msg == WM_MODIFY_MEETING_THEME)
                return room()->meetingTopic() == QStringLiteral("新主题");
            return log.contains(roomLog);
        };
        LogCapture log;
        // One record is filled with the fields of all the messages; which of them counts depends
        // on the message. The nickname must turn up in its own log line, the JSON text in the
        // group lines.
        stMsgContent* record = ZelSim::makeRecord("{\"g\":1}");
        record->nick_name = "新昵称";
        record->meeting_topic = "新主题";
        record->customer.device_id = "u20001";
        ZelSim::postRecord(msg, record, 1);
        QVERIFY(ZelSim::settle());
        // Without readiness the message must not have been applied yet. This shows that it was put
        // off, and the wait below that it was not lost.
        QCOMPARE(applied(log), ready);
        // The record goes with the message; a retry works on what was copied.
        QTRY_COMPARE(ZelSim::liveRecords(), 0);
        if (!ready) {
            // Not marked ready: the one retry applies it whatever the flag says.
            QTRY_VERIFY_WITH_TIMEOUT(applied(log), TestWaits::kHangMs);
        }
    }

    // A message for a room that closes before the retry is dropped, its record released.
    void forwardingRoomGone()
    {
        joinOpenRoom();
        // Makes the room put the message off, so that the retry is still outstanding when the room
        // closes.
        room()->SetInitComplete(false);
        LogCapture log;
        stMsgContent* record = ZelSim::makeRecord("{\"g\":2}");
        ZelSim::postRecord(WM_SYNC_DISCUSS_GROUP_SETTING, record);
        QVERIFY(ZelSim::settle());
        closeRoom();
        QVERIFY(!room());
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("message dropped")), TestWaits::kHangMs);
        // Checked only after the drop has been logged. Earlier, the line could be missing simply
        // because the retry had not run yet.
        QVERIFY(!log.contains(QStringLiteral("OnSyncDiscussGroupSetting {\"g\":2}")));
        QTRY_COMPARE_WITH_TIMEOUT(ZelSim::liveRecords(), 0, TestWaits::kHangMs);
    }

    // ---- scheduled meetings ----
    void scheduledStart_data()
    {
        QTest::addColumn<int>("isMute");
        QTest::addColumn<bool>("refused");
        QTest::newRow("unmuted") << 0 << false;
        QTest::newRow("muted") << 1 << false;
        QTest::newRow("refused") << 0 << true;
    }
    void scheduledStart()
    {
        QFETCH(int, isMute);
        QFETCH(bool, refused);
        freshState("demo", false);   // nobody logged on
        // With no stored name and nobody logged on, the request has to fall back to the default
        // name 电脑用户 expected below.
        QGlobalFunc::SaveJoinMeetingName(QString());
        QTRY_VERIFY(QGlobalFunc::GetJoinMeetingName().isEmpty());   // earlier joins write it on a thread
        if (refused)
            ZelSim::setResult(QStringLiteral("CZelSignalHelper::SponsorMeetingReg"), 1);
        // Toasts of earlier rows may still be counted, so the test compares with the number before
        // the call instead of expecting a fixed one.
        const int toastsBefore = toastCount(QStringLiteral("发起会议信令请求失败"));
        LogCapture log;
        controller()->StartScheduleMeeting(QStringLiteral("pw1234"), 55, "appointment text", 2,
                                           QStringLiteral("500000001"), isMute, nullptr);
        // Positions in the request: 0 is the name, 1 the masked password, 3 the scope, 4 the
        // appointment number, 5 the appointment text and 9 the mute value as passed in.
        const QVariantList args = lastArgs("CZelSignalHelper::SponsorMeetingReg");
        QCOMPARE(args.size(), 14);
        QCOMPARE(args.value(0).toString(), QStringLiteral("电脑用户"));
        QCOMPARE(args.value(1).toString(), QStringLiteral("<set>"));
        QCOMPARE(args.value(3).toInt(), 2);
        QCOMPARE(args.value(4).toInt(), 55);
        QCOMPARE(args.value(5).toString(), QStringLiteral("appointment text"));
        QCOMPARE(args.value(6).toInt(), 1);
        QCOMPARE(args.value(9).toInt(), isMute);
        QCOMPARE(args.value(13).toInt(), 1);
        // These checks run for the refused row too: the join record, the room number and the entry
        // type are set whether or not the request goes through.
        const JoinMeetingParam& p = controller()->GetJoinParam();
        QVERIFY(controller()->IsScheduleMeeting());
        QCOMPARE(controller()->GetAppointID(), 55);
        // The record keeps the opposite of the parameter: isMute 0 gives a microphone that is on,
        // isMute 1 one that is off.
        QCOMPARE(p.bMicOn, isMute == 0);
        QCOMPARE(p.iMeetingScope, 2);
        QCOMPARE(CGlobal::Instance().m_strCurRoomID, std::string("500000001"));
        QCOMPARE(EnterMeetingManager::GetInstance()->GetEnterMeetingType(), 0);
        QCOMPARE(toastCount(QStringLiteral("发起会议信令请求失败")) > toastsBefore, refused);
        for (const QString& line : log.lines())
            QVERIFY2(!line.contains(QStringLiteral("pw1234")), qPrintable(line));
        QVERIFY(ZelSim::settle());
        // The simulated meeting keeps the password as plain text, so this shows that the right one
        // was sent and not merely some password.
        if (!refused)
            QCOMPARE(ZelSim::meeting().password, std::string("pw1234"));
        closeRoom();
    }

    void scheduledEnterRefused_data()
    {
        QTest::addColumn<int>("startInSecs");
        QTest::addColumn<int>("endInSecs");
        QTest::addColumn<QString>("text");
        const QString notStarted = QStringLiteral("会议未开始，请与会议发起人确认");
        const QString failed = QStringLiteral("加入会议失败，请与会议发起人确认");
        // The text follows from the two times. 3600 s before the start the meeting counts as not
        // started, while 600 s before it the general failure text is already used; the rows leave
        // open where between the two the limit lies.
        QTest::newRow("an hour before") << 3600 << 7200 << notStarted;
        QTest::newRow("ten minutes before") << 600 << 4200 << failed;
        QTest::newRow("during") << -600 << 3000 << failed;
        QTest::newRow("after the end") << -7200 << -3600 << QStringLiteral("会议已结束");
    }
    void scheduledEnterRefused()
    {
        QFETCH(int, startInSecs);
        QFETCH(int, endInSecs);
        QFETCH(QString, text);
        freshState("demo", true);
        // The refusal is forced, since the text under test appears only when the join request
        // fails.
        ZelSim::setResult(QStringLiteral("CZelSignalHelper::EnterMeetingReg"), 1);
        const QDateTime now = QDateTime::currentDateTime();
        const int before = toastCount(text);
        // The end time comes before the start time in the parameter list. Both are of the same
        // type, so the compiler would not notice if they were swapped.
        controller()->EnterScheduleMeeting(now.addSecs(endInSecs), now.addSecs(startInSecs),
                                           QStringLiteral("100000003"), QStringLiteral("pw"), 9, nullptr);
        QCOMPARE(toastCount(text), before + 1);
        const QVariantList args = lastArgs("CZelSignalHelper::EnterMeetingReg");
        QCOMPARE(args.value(0).toString(), QStringLiteral("100000003"));
        // The call passes no name; the one expected is that of the logged-on demo user.
        QCOMPARE(args.value(1).toString(), QStringLiteral("演示用户"));
        QCOMPARE(args.value(2).toString(), QStringLiteral("<set>"));
        QCOMPARE(args.value(3).toLongLong(), 0LL);
        QCOMPARE(args.value(4).toInt(), 0);
        // The record is complete although the request was refused, including the appointment
        // number and the mark for a scheduled meeting.
        const JoinMeetingParam& p = controller()->GetJoinParam();
        QCOMPARE(p.qstrRoomNo, QStringLiteral("100000003"));
        QCOMPARE(p.qstrJoinName, QStringLiteral("演示用户"));
        QCOMPARE(p.iAppointID, 9);
        QVERIFY(p.bScheduleMeeting);
        // Entering a scheduled meeting counts as type 2, as joining by number does, while starting
        // one sets type 0.
        QCOMPARE(EnterMeetingManager::GetInstance()->GetEnterMeetingType(), 2);
        QCOMPARE(CGlobal::Instance().m_strCurRoomID, std::string("100000003"));
    }

    void scheduledEnterJoins()
    {
        freshState("demo", true);
        const QDateTime now = QDateTime::currentDateTime();
        // The meeting began a minute ago and ends in an hour. The password is empty, and the join
        // must open the room all the same.
        controller()->EnterScheduleMeeting(now.addSecs(3600), now.addSecs(-60), QStringLiteral("100000001"),
                                           QString(), 3, nullptr);
        QVERIFY(ZelSim::settle());
        QVERIFY(room());
        QVERIFY(controller()->IsScheduleMeeting());
        QCOMPARE(controller()->GetAppointID(), 3);
    }

    // ---- chat invitation ----
    void invitePersons_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expected");   // empty: nothing is sent
        // The values contain the words "name", "openId" and "avatarUrl" on purpose. A plain text
        // replacement would change them too; only the keys may be renamed.
        QTest::newRow("keys renamed, values kept")
            << QByteArray(R"([ {"name": "name openId", "avatarUrl": "x/avatarUrl name.png", "openId": "o 1"} ])")
            << QByteArray(R"([{"zel_name":"name openId","zel_avatar_url":"x/avatarUrl name.png","zel_open_id":"o 1"}])");
        // Renaming reaches into nested arrays but takes whole keys only, so "nickname" stays. The
        // id is 2^53 + 1, the first whole number a double cannot hold; passing through one it
        // would end in 992.
        QTest::newRow("nested, other keys untouched")
            << QByteArray(R"({"persons":[{"name":"甲","nickname":"name"}],"count":2,"id":9007199254740993})")
            << QByteArray(R"({"persons":[{"zel_name":"甲","nickname":"name"}],"count":2,"id":9007199254740993})");
        QTest::newRow("not json") << QByteArray("name: 甲") << QByteArray();
        QTest::newRow("empty") << QByteArray() << QByteArray();
        // Valid as a JSON value, but neither an object nor an array, so there are no keys to
        // rename and nothing is sent.
        QTest::newRow("a bare string") << QByteArray(R"("name")") << QByteArray();
    }
    void invitePersons()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        // This test does not call freshState(), so it empties the journal itself; otherwise calls
        // of the row before would be counted.
        ZelSim::clearJournal();
        controller()->InvitePersons(input.toStdString());
        if (expected.isEmpty()) {
            ZEL_COMPARE_CALLS("CZelSignalHelper::ZelchatInviteJoin", 0);
            return;
        }
        ZEL_COMPARE_CALLS("CZelSignalHelper::ZelchatInviteJoin", 1);
        const QString sent = lastArgs("CZelSignalHelper::ZelchatInviteJoin").value(0).toString();
        QVERIFY2(!sent.contains(QLatin1Char('\n')), qPrintable(sent));
        // Comparing parsed documents ignores spacing and the order of keys. The check for the
        // large id looks at the text as sent, because there each digit counts.
        QCOMPARE(QJsonDocument::fromJson(sent.toUtf8()), QJsonDocument::fromJson(expected));
        // Large integers go through unchanged.
        if (expected.contains("9007199254740993"))
            QVERIFY(sent.contains(QStringLiteral("9007199254740993")));
    }
};

ZEL_TEST_MAIN(TstMeetingControllerEvents)
#include "tst_meetingcontroller_events.moc"
