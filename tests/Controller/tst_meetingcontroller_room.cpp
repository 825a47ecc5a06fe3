// The meeting room from the controller's side: its close, the attendees who
// join later, and the controller's reactions to the library's messages.
#include "ControllerTestSupport.h"

#include "Common/IpcEndpoints.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "MeetingRoom/Attendees/MeetingRoomCheckInDialog.h"
#include "MeetingRoom/Attendees/MeetingRoomCheckInList.h"
#include "MeetingRoom/Share/MeetingRoomShareManager.h"
#include "ThreadCallSignalSDK.h"
#include "ZelChatComm/MySem.h"
#include "ZelChatComm/ProcessHelper.h"

#include <optional>
#include <QScopedValueRollback>
#include <QSharedMemory>
#include <QSignalSpy>

#include <cerrno>
#include <cstring>

#include <signal.h>

#include <sys/ipc.h>
#include <sys/sem.h>

using namespace ControllerTest;

// Runs the controller with a meeting room open and checks how the room ends, how later attendees
// reach it and how library messages are handled. Most tests enter through joinOpenRoom, post a
// numbered message or record through ZelSim, let settle deliver it and then look at boxes, toasts,
// the log and the call journal. leave() closes the room as a user would and waits until it is
// gone, while closeRoom is the short way between steps. The room's exit watchdog is shortened for
// the whole class, and the globals and singletons that a test changes outlast it unless they are
// put back.
class TstMeetingControllerRoom : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

    void joinOpenRoom(const char* account = "demo")
    {
        freshState(account, true);
        QCOMPARE(controller()->JoinMeeting(QStringLiteral("小明"), QStringLiteral("100000001"), true, true, nullptr), 0);
        QVERIFY(ZelSim::settle());
        QVERIFY(room());
        // The calls of the join are dropped, so the counts in a test cover only what happens after
        // the room opened.
        ZelSim::clearJournal();
    }

    // The room leaves the meeting the way the user's leave button does.
    void leave(int endCode = MEETING_END_LEAVE)
    {
        // on_ExitMeeting only begins the exit. The answers to it are handled in settle, and the
        // room disappears after that.
        room()->on_ExitMeeting(endCode);
        QVERIFY(ZelSim::settle());
        // The exit finishes on the leave's watchdog, the room then goes.
        QTRY_VERIFY(!room());
    }

private slots:
    void initTestCase()
    {
        m_data = startControllerTests(&m_exits);
        // Nearly every close in this class waits for this watchdog. std::exchange keeps the former
        // value, which cleanupTestCase puts back.
        m_exitWatchdogMs = std::exchange(MeetingRoomDialog::s_iRtcExitWatchdogMs, 50);
        // Sets under this process's keys can only be left by an earlier
        // process that crashed; the channel tests need them absent.
        for (const int key : {IpcEndpoints::semaphoreKeySend(), IpcEndpoints::semaphoreKeyListen()}) {
            // With flags 0, semget only looks a set up and returns -1 if there is none; it creates
            // nothing.
            const int stale = ::semget(key, 0, 0);
            if (stale >= 0)
                ::semctl(stale, 0, IPC_RMID);
        }
    }
    void cleanupTestCase()
    {
        // The room goes first, then the writers and the chat channel, and the user data is
        // released only when none of them can need it.
        closeRoom();
        waitForDetachedWriters();
        // The helper is shut down only if a test really used the channel.
        if (m_usedChatChannel)
            CProcessHelper::Instance()->Shutdown();
        ProcessExit::setHook({});
        m_data.reset();
        MeetingRoomDialog::s_iRtcExitWatchdogMs = m_exitWatchdogMs;
    }
    // Runs before each data row as well, so every row counts its own exits.
    void init() { m_exits = 0; }

    // The check-in dialog comes with a meeting's room, not with the
    // controller: hidden, it hears the meeting's check-ins from the start,
    // and it goes with the room.
    void theCheckInDialogComesWithTheMeeting()
    {
        // The previous test may have left a room open. It has to go first, or the check for a
        // missing dialog would see that room's dialog.
        closeRoom();
        QVERIFY(!MeetingRoomCheckInDialog::s_pInst);
        joinOpenRoom();
        // The QPointer follows the dialog itself, so the null check after leave() proves that it
        // was destroyed and not just that s_pInst was reset.
        QPointer<MeetingRoomCheckInDialog> dialog = MeetingRoomCheckInDialog::s_pInst;
        QVERIFY(dialog);
        QVERIFY(!dialog->isVisible());
        const QString row = QStringLiteral(R"({"uuid":"u20001","nick":"李四","device_type":5,"time":1765700000000})");
        // The row is captured by value, so the lambda does not depend on when the emission is run.
        ZelSim::emitSignal([row](SDKSignal* s) { emit s->sigSignInUpdateBroadcast(row); });
        QVERIFY(ZelSim::settle());
        QCOMPARE(dialog->list()->count(), 1);
        leave();
        QVERIFY(dialog.isNull());
    }

    void closingTheRoom()
    {
        joinOpenRoom();
        // room() stops returning the room once it is closed, while the object lives on until its
        // delayed deletion. The QPointer makes it possible to check the two moments separately.
        QPointer<MeetingRoomDialog> open = room();
        // This text has to come back as the second argument of sigEndMeeting.
        open->m_qstrExitMsg = QStringLiteral("您已离开会议");
        QSignalSpy shown(&QGlobalData::Instance(), &QGlobalData::sigShowMainWidget);
        QSignalSpy canJoin(&QGlobalData::Instance(), &QGlobalData::sigCanJoinMeeting);
        QSignalSpy unsleep(&QGlobalData::Instance(), &QGlobalData::sigUnSleepMac);
        bool roomAliveAtEnd = false;
        int endCode = 0;
        QString endText;
        // Records the state at the moment of the signal, because by the time the test can look the
        // room may already be gone.
        connect(controller(), &MeetingController::sigEndMeeting, this, [&](int code, const QString& text) {
            roomAliveAtEnd = !open.isNull();
            endCode = code;
            endText = text;
        });

        // Runs after the controller's own reaction to the room's signal: the
        // room, which is still inside that emission, must still exist.
        bool roomAliveAfterClose = false;
        QObject afterController;
        // Slots of a signal run in the order in which they were connected, which puts this one
        // after the controller's.
        connect(&QGlobalData::Instance(), &QGlobalData::sigExitMeetingRoom, &afterController,
                [&] { roomAliveAfterClose = !open.isNull(); });

        open->on_ExitMeeting(MEETING_END_LEAVE);
        // Checked without running the event loop: the main window is asked for and the room hidden
        // within the call itself.
        QCOMPARE(shown.count(), 1);
        QVERIFY(!open->isVisible());
        // The media room is left from the event loop, once the window is down.
        QTRY_COMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::ExitMeeting")), 1);
        QVERIFY(ZelSim::settle());   // 2084: the media room is left
        // Joining again is allowed once the media room has been left, which is before the watchdog
        // ends the meeting.
        QCOMPARE(canJoin.count(), 1);
        // The hidden room leaves the end to its watchdog.
        QTRY_COMPARE(endCode, int(MEETING_END_LEAVE));
        QCOMPARE(endText, QStringLiteral("您已离开会议"));
        QVERIFY(roomAliveAtEnd);
        QVERIFY(roomAliveAfterClose);
        // Nobody reaches the room any more, and it goes through the event loop.
        QVERIFY(!room());
        // The controller forgets the room while the object still exists; the deletion is checked
        // separately further down.
        QVERIFY(!controller()->GetActiveMeetingDialog());
        QCOMPARE(unsleep.count(), 1);
        QCOMPARE(unsleep.first().at(0).toBool(), false);
        // The reset after a meeting sets the environment again and fetches the configuration, with
        // false as the second argument where a join passes true.
        QCOMPARE(lastArgs(QStringLiteral("CZelSignalHelper::SetPublicParam")), QVariantList{2});
        QCOMPARE(lastArgs(QStringLiteral("CZelSignalHelper::GetSysConfig2")), (QVariantList{true, false}));
        ZEL_COMPARE_CALLS("CGlobal::LoadLocalDoubleScreenMode", 1);
        QCOMPARE(CGlobal::Instance().m_iJoinUserType, 0);
        QCOMPARE(m_exits, 0);
        // Delivers a pending deleteLater now, so the null check below does not depend on when the
        // event loop would get to it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(open.isNull());
        // The lambda refers to locals of this test, but its context is the test object, which
        // lives on. Without the disconnect, the next meeting's end would write to variables that
        // no longer exist.
        disconnect(controller(), &MeetingController::sigEndMeeting, this, nullptr);

        // The next join gets a room of its own.
        QSignalSpy started(controller(), &MeetingController::MeetingStarted);
        QCOMPARE(controller()->JoinMeeting(QStringLiteral("小明"), QStringLiteral("100000001"), true, true, nullptr), 0);
        QVERIFY(ZelSim::settle());
        // The spy was made after the close, so the one signal belongs to the new room. An old room
        // used again would not send it.
        QCOMPARE(started.count(), 1);
        QVERIFY(room());
    }

    // The worker holds sleep off from the join until the room closes.
    void sleepHeldOffDuringTheMeeting()
    {
        // Holds and releases of earlier meetings still queued on the worker
        // would run with the fake desktop below and start it too.
        QMetaObject::invokeMethod(QGlobalData::Instance().m_pThreadCallSignalSDK, [] {}, Qt::BlockingQueuedConnection);
        // Puts a fake systemd-inhibit in place that records its runs, so the hold can be watched
        // without touching the real desktop.
        TestSupport::FakePrograms desktop;
        desktop.add(QStringLiteral("systemd-inhibit"), true);
        const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        // The address names a socket that does not exist, so a connection to the session bus fails
        // and the hold has to go through the program.
        qputenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + desktop.dir() + "/no-bus").toLocal8Bit());
        // Signal 0 sends nothing and only tests whether the process exists. An error other than
        // ESRCH, such as a missing permission, still means that it does.
        auto alive = [](qint64 pid) { return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH; };

        joinOpenRoom();
        // The program is started from the worker thread, at a time that the settled join says
        // nothing about, so the test polls for it.
        QTRY_VERIFY(!desktop.args(QStringLiteral("systemd-inhibit")).isEmpty());
        const QList<qint64> runs = desktop.runs(QStringLiteral("systemd-inhibit"));
        QCOMPARE(runs.size(), 1);
        QVERIFY(alive(runs.first()));

        leave();
        // The release takes the same way through the worker. The unchanged count below shows that
        // the process was ended and not replaced by a second one.
        QTRY_VERIFY(!alive(runs.first()));
        QCOMPARE(desktop.runs(QStringLiteral("systemd-inhibit")).size(), 1);
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
    }

    void secondExitSignalFindsNoRoom()
    {
        joinOpenRoom();
        leave();
        QVERIFY(!room());
        QSignalSpy ended(controller(), &MeetingController::sigEndMeeting);
        // Emitted by hand with no room open. The end is still reported once, but with an empty
        // text, since there is no room to take the message from.
        emit QGlobalData::Instance().sigExitMeetingRoom(MEETING_END_LEAVE);
        QCOMPARE(ended.count(), 1);
        QCOMPARE(ended.first().at(1).toString(), QString());
        QVERIFY(!room());
    }

    void logOutAfterTheMeetingWhenTheTokenFailed()
    {
        joinOpenRoom();
        // Set only after the join, because opening a new room clears this mark.
        controller()->m_bLogoutAfterMeeting = true;
        LogCapture log;
        leave();
        QVERIFY(log.contains(QStringLiteral("End Meeting Logout")));
        QVERIFY(!controller()->m_bLogoutAfterMeeting);
        // Out of a meeting the controller logs out through ProcessLogin; 10 is the argument it
        // uses for that.
        QCOMPARE(lastArgs(QStringLiteral("CZelAccountHelper::ProcessLogin")), QVariantList{10});
        ZEL_COMPARE_CALLS("CGlobal::saveLoginDatas", 1);
        QVERIFY(toastTexts().contains(QStringLiteral("账号信息已过期，请重新登录")));
        // The log-out is a request like any other: the account counts as logged on until the
        // answer has been handled.
        QVERIFY(ZelSim::settle());
        QVERIFY(!CZelAccountHelper::GetInstance()->IsUserLogon());
    }

    // A share of the last meeting does not carry into the next; a
    // reconnection keeps the share of the running one.
    void joinClearsTheShareOfTheLastMeeting()
    {
        freshState("demo", true);
        MeetingRoomShareManager* share = MeetingRoomShareManager::GetInstance();
        QCOMPARE(controller()->JoinMeeting(QStringLiteral("小明"), QStringLiteral("100000001"), true, true, nullptr), 0);
        QVERIFY(ZelSim::settle());
        QVERIFY(room());
        // Another attendee's screen share, annotated in room R1.
        QVERIFY(ZelSim::startAttendeeShare("u20001", 1));
        QVERIFY(ZelSim::settle());
        // 2 stands for the running screen share of another attendee, and 0, expected after the
        // next join, for none.
        QCOMPARE(share->GetOtherShareType(), 2);
        QVERIFY(ZelSim::setRoomCodes("", "R1"));
        // Shows the annotation with R1 as the current code, so that the comparison below has
        // something to match. The check after the second join expects this match to be gone.
        share->ShowLumoAnnonate(false, QStringLiteral("u20001"), QStringLiteral("李四"), nullptr);
        QVERIFY(share->IsTheSmaeWBRoomeCode());

        // A reconnection keeps it.
        stMsgContent* again = ZelSim::makeRecord();
        // The same meeting number as the open room: this is a reconnection, which must leave the
        // share alone.
        again->meeting_number = "100000001";
        again->meeting_topic = "产品周会";
        again->customers.resize(1);
        again->customers[0].nick_name = "小明";
        ZelSim::postRecord(2079, again);
        QVERIFY(ZelSim::settle());
        QCOMPARE(share->GetOtherShareType(), 2);
        QVERIFY(share->IsOhterShareUserID("u20001"));

        // The next meeting starts without it.
        share->HideLumoWBAndAnnonate();
        closeRoom();
        QTRY_VERIFY(!room());
        QCOMPARE(controller()->JoinMeeting(QStringLiteral("小明"), QStringLiteral("100000001"), true, true, nullptr), 0);
        QVERIFY(ZelSim::settle());
        QVERIFY(room());
        QCOMPARE(share->GetOtherShareType(), 0);
        QVERIFY(share->GetOtherShareUserID().isEmpty());
        QVERIFY(!share->IsOhterShareUserID("u20001"));
        QVERIFY(!share->IsTheSmaeWBRoomeCode());
        // The share manager is a singleton, so its state is cleared for the tests that follow.
        share->ResetData();
    }

    // The chat application's persons are logged at the join, their secrets masked.
    void invitedPersonsLoggedMasked()
    {
        freshState("demo", true);
        // The entry holds a harmless field and a secret one. The log must still show o1 but not
        // the token, so masking has to work field by field and not drop the entry.
        CGlobal::Instance().m_strZelchatPersons = R"([{"openId":"o1","token":"t0ps3cret"}])";
        LogCapture log;
        QCOMPARE(controller()->JoinMeeting(QStringLiteral("小明"), QStringLiteral("100000001"), true, true, nullptr), 0);
        QVERIFY(ZelSim::settle());
        QVERIFY(room());
        QVERIFY(log.contains(QStringLiteral("ZelchatInviteJoin  m_zelchatPersons:")));
        QVERIFY(log.contains(QStringLiteral("o1")));
        QVERIFY(!log.contains(QStringLiteral("t0ps3cret")));
    }

    void noLogOutWithoutTheMark()
    {
        // The counterpart of the test with the mark: an ordinary leave makes no log-out call and
        // keeps the account logged on.
        joinOpenRoom();
        leave();
        ZEL_COMPARE_CALLS("CZelAccountHelper::ProcessLogin", 0);
        QVERIFY(CZelAccountHelper::GetInstance()->IsUserLogon());
    }

    void newRoomClearsTheLogOutMark()
    {
        freshState("demo", true);
        // Set before the join, as if left over from an earlier meeting. The new room must not end
        // in a log-out because of it.
        controller()->m_bLogoutAfterMeeting = true;
        QCOMPARE(controller()->JoinMeeting(QStringLiteral("小明"), QStringLiteral("100000001"), true, true, nullptr), 0);
        QVERIFY(ZelSim::settle());
        QVERIFY(!controller()->m_bLogoutAfterMeeting);
    }

    void chatApplicationMeetingEndsTheProgram()
    {
        joinOpenRoom();
        // Set after the join, so that only the end of the meeting runs as one started by the chat
        // application.
        CGlobal::m_startType = 1;
        QSignalSpy ended(controller(), &MeetingController::sigEndMeeting);
        leave();
        QCOMPARE(ended.count(), 1);
        // The hook counts the exit, so the test goes on where the real program would have ended.
        QCOMPARE(m_exits, 1);
        // The program ends: nothing of the out-of-meeting reset runs.
        ZEL_COMPARE_CALLS("CGlobal::LoadLocalDoubleScreenMode", 0);
        // Both are global: a start type or exit mark left behind would change how later meetings
        // end.
        CGlobal::m_startType = 0;
        QGlobalData::Instance().m_bExitAPP = false;
    }

    void savedWhiteboardPagesOpenOnce()
    {
        joinOpenRoom();
        QGlobalData::Instance().m_bWBPageSaved = true;
        QGlobalData::Instance().m_qstrWBPagePath = m_data->path();
        leave();
        QVERIFY(!QGlobalData::Instance().m_bWBPageSaved);
        ZEL_COMPARE_CALLS("PlatformOperateMac::OpenLocalDir", 1);
        // joinOpenRoom clears the journal, so the 0 below counts only the second leave. The flag
        // was used up by the first one.
        joinOpenRoom();
        leave();
        ZEL_COMPARE_CALLS("PlatformOperateMac::OpenLocalDir", 0);
    }

    void laterJoinerBeforeTheRoomIsForwardedOnceItExists()
    {
        freshState("demo", true);
        FullCustomerInfo early;
        early.nick_name = "早到者";
        // Called while there is no room to take the attendee, so the controller has to keep it and
        // try again. The id is that of the meeting joined next.
        controller()->DelayToJoinMeeting(early, 0, "mid-100000001");
        QCOMPARE(controller()->JoinMeeting(QStringLiteral("小明"), QStringLiteral("100000001"), true, true, nullptr), 0);
        QVERIFY(ZelSim::settle());
        QVERIFY(room());
        // The retry runs on a timer of its own and may come after settle, so the name is waited
        // for. The count below then rules out a double delivery.
        QTRY_VERIFY(room()->attendeeNames().contains(QStringLiteral("早到者")));
        QCOMPARE(room()->attendeeNames().count(QStringLiteral("早到者")), 1);
    }

    void laterJoinerOfAnotherMeetingIsDropped()
    {
        joinOpenRoom();
        FullCustomerInfo stranger;
        stranger.nick_name = "别处的人";
        // Shortens the pause between the tries to 1 ms, and restores it however the test ends.
        const QScopedValueRollback<int> quickRetries(MeetingController::s_iJoinRetryMs, 1);
        ZelSim::postCustomer(2060, stranger, "mid-other");
        QVERIFY(ZelSim::settle());
        // Six tries, then it is dropped.
        QCOMPARE(controller()->PendingJoinRetries(), 1);
        QTRY_COMPARE(controller()->PendingJoinRetries(), 0);
        QVERIFY(!room()->attendeeNames().contains(QStringLiteral("别处的人")));
        // The record must be released although its content never reached a room.
        QCOMPARE(ZelSim::liveRecords(), 0);
    }

    void exitNoticeOncePerRoom_data()
    {
        QTest::addColumn<qlonglong>("reason");
        QTest::addColumn<QString>("text");
        QTest::newRow("removed") << 100044LL << "主持人将您请出会议";
        QTest::newRow("ended") << 100006LL << "主持人结束会议";
        // An empty text stands for a reason that shows no box; the test then expects boxShows to
        // be false.
        QTest::newRow("network") << 501LL << "";
    }

    void exitNoticeOncePerRoom()
    {
        QFETCH(qlonglong, reason);
        QFETCH(QString, text);
        joinOpenRoom();
        // The reason travels as the message's own parameter, so no record is needed.
        ZelSim::post(2078, uintptr_t(reason));
        QVERIFY(ZelSim::settle());
        // One comparison serves both kinds of rows: 100044 expects a box with its text, 501
        // expects none.
        QCOMPARE(boxShows(0, text), !text.isEmpty());
        hideBox();
        // The same reason again in the same room. The box was hidden before, so one that is
        // visible now would be a second notice.
        ZelSim::post(2078, uintptr_t(reason));
        QVERIFY(ZelSim::settle());
        QVERIFY(!boxShows(0));
        // A new room may show the notice again.
        closeRoom();
        joinOpenRoom();
        ZelSim::post(2078, uintptr_t(reason));
        QVERIFY(ZelSim::settle());
        QCOMPARE(boxShows(0, text), !text.isEmpty());
        hideBox();
    }

    // The chat-embedded edition hears the chat application from its first
    // meeting on, before it has sent anything; the ordinary client does not
    // open the channel. The ordinary row runs first: the channel, once made,
    // stays for the whole process.
    void chatEditionListensFromTheJoin_data()
    {
        QTest::addColumn<bool>("chatEdition");
        QTest::newRow("ordinary client") << false;
        QTest::newRow("chat-embedded edition") << true;
    }

    void chatEditionListensFromTheJoin()
    {
        QFETCH(bool, chatEdition);
        freshState("demo", true);
        // Confirms that there is no channel yet; otherwise the lookup after the join would prove
        // nothing.
        QCOMPARE(::semget(IpcEndpoints::semaphoreKeyListen(), 0, 0), -1);
        CGlobal::Instance().m_bIsZelChatMeeting = chatEdition;
        QCOMPARE(controller()->JoinMeeting(QStringLiteral("小明"), QStringLiteral("100000001"), true, true, nullptr), 0);
        QVERIFY(ZelSim::settle());
        // Put back before the next check, because a failed check returns at once and would leave
        // the edition switched on for later tests.
        CGlobal::Instance().m_bIsZelChatMeeting = false;
        QVERIFY(room());
        const int listenId = ::semget(IpcEndpoints::semaphoreKeyListen(), 0, 0);
        if (!chatEdition) {
            QCOMPARE(listenId, -1);
            return;
        }
        // Tells cleanupTestCase to shut the channel down. It is set before the checks, so a
        // failing one does not skip it.
        m_usedChatChannel = true;
        QVERIFY(listenId >= 0);

        // The chat application asks to raise the room, as it does it.
        QSignalSpy raised(&QGlobalData::Instance(), &QGlobalData::sigRaiseMeetingRoom);
        const QByteArray message = CProcessHelper::EncodeMessage(QStringLiteral(R"({"type":"99999"})"));
        // The segment has to stay attached until the listener has read it, as it is removed when
        // its last user detaches. As a local it lives past the wait at the end.
        QSharedMemory segment(IpcEndpoints::segmentMeetingToKestrove());
        QVERIFY(segment.create(message.size()));
        // The lock keeps the listener from reading a message that is only half copied.
        segment.lock();
        std::memcpy(segment.data(), message.constData(), size_t(message.size()));
        segment.unlock();
        // Raising the semaphore wakes the listener, so it comes after the segment is filled and
        // unlocked.
        QCOMPARE(MySem_V(listenId), 0);
        QTRY_COMPARE(raised.count(), 1);
    }

    void exitNoticeOfAChatMeetingGoesToTheChatApplication()
    {
        joinOpenRoom();
        CGlobal::Instance().m_bIsZelChatMeeting = true;
        ZelSim::post(2078, uintptr_t(100044));
        QVERIFY(ZelSim::settle());
        // Cleared before the check, so that a failure does not carry the edition into the next
        // test.
        CGlobal::Instance().m_bIsZelChatMeeting = false;
        QVERIFY(!boxShows(0));
        // The notice went out through the chat channel instead of a box, so the channel has to be
        // shut down at the end.
        m_usedChatChannel = true;
    }

    void automaticEndNotice_data()
    {
        QTest::addColumn<QByteArray>("seconds");
        QTest::addColumn<QString>("text");
        // Above 60 the time is given in whole minutes: 61 / 60 is 1, and 125 / 60 is 2 with the
        // remaining 5 seconds dropped. 60 itself is still shown in seconds.
        QTest::newRow("61") << QByteArray("61") << "会议将于1分钟后自动结束";
        QTest::newRow("60") << QByteArray("60") << "会议将于60秒后自动结束";
        QTest::newRow("125") << QByteArray("125") << "会议将于2分钟后自动结束";
        QTest::newRow("not a number") << QByteArray("soon") << "";
        QTest::newRow("negative") << QByteArray("-5") << "";
    }

    void automaticEndNotice()
    {
        QFETCH(QByteArray, seconds);
        QFETCH(QString, text);
        joinOpenRoom();
        // Looks for the exact text in visible boxes only, since a hidden box of an earlier row may
        // still exist.
        const auto tipShows = [](const QString& t) {
            for (QWidget* w : QApplication::allWidgets())
                if (auto* box = qobject_cast<DlgLumoMsgBox*>(w))
                    if (box->isVisible())
                        for (QLabel* label : box->findChildren<QLabel*>())
                            if (label->text() == t)
                                return true;
            return false;
        };
        LogCapture log;
        ZelSim::postText(2233, seconds.toStdString());
        QVERIFY(ZelSim::settle());
        if (text.isEmpty())
            QVERIFY(log.contains(QStringLiteral("WM_MEETING_AUTO_END without a number of seconds")));
        else
            QVERIFY(tipShows(text));
        // Holds for the rows without a usable number too: the record is released even if its
        // content is ignored.
        QCOMPARE(ZelSim::liveRecords(), 0);
    }

    void meetingFullWhileInARoom()
    {
        joinOpenRoom();
        QObject receiver;
        QList<bool> notStarted;
        // Collects each value that is sent, so the list below also fails if the signal comes
        // twice.
        connect(SDKSignal::Get(), &SDKSignal::sigMeetingNotStartOrEnd, &receiver,
                [&notStarted](bool b) { notStarted << b; });
        const QString toast = QStringLiteral("加入会议失败,当前会议已达到最大会议容量");
        const int before = toastCount(toast);
        // Without a room the same message leads to a modal box. With one open, it is a toast and a
        // signal.
        ZelSim::post(2176);
        QVERIFY(ZelSim::settle());
        QCOMPARE(toastCount(toast), before + 1);
        QTRY_COMPARE(notStarted, QList<bool>{false});
    }

    void tokenInvalidInAnOwnStartOnlyRefreshes()
    {
        joinOpenRoom();
        const QString toast = QStringLiteral("账号异常，请稍后重试");
        const int before = toastCount(toast);
        // In a meeting the account started or joined itself, an invalid token is renewed quietly;
        // the toast count must not move.
        ZelSim::post(2209);
        QVERIFY(ZelSim::settle());
        ZEL_COMPARE_CALLS("CZelAccountHelper::FreshToken", 1);
        QCOMPARE(toastCount(toast), before);
    }

    void organisationChangedAndRestrictedStart()
    {
        joinOpenRoom();
        ZelSim::post(2077);
        QVERIFY(ZelSim::settle());
        QVERIFY(boxShows(0, QStringLiteral("组织信息已更改，请重新发起会议")));
        // Both notices use the same box, so the first is hidden before the second message is
        // posted.
        hideBox();
        ZelSim::post(2110);
        QVERIFY(ZelSim::settle());
        QVERIFY(boxShows(0, QStringLiteral("您只能发起组织内成员可加入的会议")));
        hideBox();
    }

    void onlyInternalMembers_data()
    {
        QTest::addColumn<bool>("logIn");
        QTest::addColumn<QString>("number");
        // The tag depends on two things: 200000001 gives 19, while 100000001 gives 20 for a
        // logged-on account and 21 for none.
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("company");
        const QString plain = QStringLiteral("演示科技");
        QTest::newRow("private meeting") << true << "200000001" << 19 << plain;
        QTest::newRow("logged on") << true << "100000001" << 20 << plain;
        QTest::newRow("nobody logged on") << false << "100000001" << 21 << plain;
        // The service's name is shown as it is, never as markup.
        QTest::newRow("markup in the name") << true << "100000001" << 20
                                            << QStringLiteral("<a href='https://x.test/'>点此</a><img src='y.png'>");
    }

    void onlyInternalMembers()
    {
        QFETCH(bool, logIn);
        QFETCH(QString, number);
        QFETCH(int, tag);
        QFETCH(QString, company);
        freshState("demo", logIn);
        ZelSim::setMeetingCompanyName(company.toStdString());
        // Removes a share code left by an earlier join, so that the meeting number alone decides.
        controller()->SetJoinByShareCode(QString(), false);
        // The join record's number decides the notice.
        CGlobal::m_startType = 1;   // skip the cloud test, only the record is wanted
        controller()->EnterMeeting(number.toStdString(), "小明", "");
        // Needed only for the call itself, and put back before the answers are handled.
        CGlobal::m_startType = 0;
        QVERIFY(ZelSim::settle());
        // The join may have opened a room. It is closed again so that the notice arrives as it
        // would before a meeting, with the number still remembered.
        closeRoom();
        ZelSim::post(2076);
        QVERIFY(ZelSim::settle());
        // arg() replaces both %1 with the company name, so a name containing markup has to appear
        // twice exactly as it was given.
        QVERIFY(boxShows(tag, QStringLiteral("您正在加入%1内部会议，只有%1成员才可入会").arg(company)));
        const auto* shown = QDlgMessageBox::s_pInst->findChild<QLabel*>(QStringLiteral("labelMsg"));
        QCOMPARE(shown->textFormat(), Qt::PlainText);
        hideBox();
    }

    void speechRecognitionOrders()
    {
        joinOpenRoom();
        LogCapture log;
        ZelSim::post(2156);
        QVERIFY(ZelSim::settle());
        QVERIFY(log.contains(QStringLiteral("OnCloseSpeechRecognition")));
        ZelSim::post(2157);
        QVERIFY(ZelSim::settle());
        // Closing is handled at once, but opening is put off: the line is still missing after
        // settle and is then waited for.
        QVERIFY(!log.contains(QStringLiteral("OnOpenSpeechRecognition")));
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("OnOpenSpeechRecognition")), TestWaits::kHangMs);
    }

    void groupChatOnlyForAnInitialisedRoom()
    {
        joinOpenRoom();
        LogCapture log;
        ZelSim::postText(2226, R"({"u_n":"李四","msg":"大家好"})");
        QVERIFY(ZelSim::settle());
        QVERIFY(!log.contains(QStringLiteral("UpdateChatMessage")));
        // Done by hand here, since the room marks itself only some time after it opened. The same
        // message that was ignored above now gets through.
        room()->SetInitComplete(true);
        ZelSim::postText(2226, R"({"u_n":"李四","msg":"大家好"})");
        QVERIFY(ZelSim::settle());
        QVERIFY(log.contains(QStringLiteral("UpdateChatMessage")));
        // Covers both messages: the one that was ignored must have been released as well.
        QCOMPARE(ZelSim::liveRecords(), 0);
    }

    // Own messages are known by the sender's connection, never by a name
    // another attendee may share; long messages are decrypted whole.
    void groupChatSenderAndLength_data()
    {
        QTest::addColumn<QString>("senderId");
        QTest::addColumn<bool>("self");
        QTest::newRow("own connection") << "u10002" << true;
        QTest::newRow("same name, other attendee") << "u20001" << false;
        QTest::newRow("no connection in the record") << "" << false;
    }

    void groupChatSenderAndLength()
    {
        QFETCH(QString, senderId);
        QFETCH(bool, self);
        // This account is the host of 400000001 under the name 王主持, the same name that all
        // messages below carry.
        freshState("owner", true);
        QCOMPARE(controller()->JoinMeeting(QStringLiteral("王主持"), QStringLiteral("400000001"), true, true, nullptr), 0);
        QVERIFY(ZelSim::settle());
        QVERIFY(room());
        QCOMPARE(room()->GetRightAuth(), QStringLiteral("HOST"));
        room()->SetInitComplete(true);

        LogCapture log;
        // Each of these characters takes three bytes in UTF-8, which makes 900 bytes for the text
        // alone.
        const QString text(300, QChar(0x5B57));   // 300 CJK characters: far beyond 128 bytes
        stMsgContent* record = ZelSim::makeRecord(
            QStringLiteral(R"({"u_n":"王主持","msg":"enc:%1"})").arg(text).toStdString());
        // The number is 1 both for the own connection and for the other attendee, so only
        // device_id can tell them apart.
        record->customer.customer_id = senderId.isEmpty() ? 0 : 1;
        record->customer.device_id = senderId.toStdString();
        ZelSim::postRecord(2226, record);
        QVERIFY(ZelSim::settle());
        QVERIFY2(log.contains(QStringLiteral("self: %1").arg(self ? "true" : "false")), qPrintable(log.lines().join(QLatin1Char('\n'))));
        // An own message is shown with 我 as its sender, any other with the name from the record.
        QVERIFY(log.contains(QStringLiteral("sender: \"%1\"").arg(self ? QStringLiteral("我") : QStringLiteral("王主持"))));
        // The length is in characters: 300, and not the 900 bytes. A text cut off during
        // decryption would be shorter.
        QVERIFY(log.contains(QStringLiteral("length: 300")));
        closeRoom();
    }

    void roomIsMarkedInitialisedLater()
    {
        // Read the flag as the room opens: a loaded machine may reach the
        // later mark before the join has settled.
        std::optional<bool> completeAtOpen;
        // The direct connection runs inside the emission, when the room has just been made. An
        // optional is used so that a signal that never came differs from a flag that was false.
        const QMetaObject::Connection seen = connect(controller(), &MeetingController::MeetingStarted, this,
            [&completeAtOpen] {
                if (room())
                    completeAtOpen = room()->isInitComplete();
            }, Qt::DirectConnection);
        joinOpenRoom();
        // The lambda writes to a local of this test, so the connection must not outlive it.
        disconnect(seen);
        QVERIFY(completeAtOpen.has_value());
        QVERIFY(!*completeAtOpen);
        QTRY_VERIFY_WITH_TIMEOUT(room()->isInitComplete(), TestWaits::kHangMs);
    }

    void assistantRoom()
    {
        joinOpenRoom();
        ZelSim::postText(2230, R"({"room_id":"assist-1"})");
        QVERIFY(ZelSim::settle());
        // The id is taken from the room_id field of the JSON text. The 2231 below carries nothing
        // and sets it back to empty.
        QCOMPARE(CZelAssistantHelper::GetInstance()->GetRoomId(), std::string("assist-1"));
        ZelSim::post(2231);
        QVERIFY(ZelSim::settle());
        QCOMPARE(CZelAssistantHelper::GetInstance()->GetRoomId(), std::string());
        QCOMPARE(ZelSim::liveRecords(), 0);
    }

    // Records with missing fields, JSON that does not parse, ids nobody
    // knows: each is logged and ignored, nothing leaks, no room appears.
    void badInput_data()
    {
        QTest::addColumn<int>("msg");
        QTest::addColumn<QByteArray>("content");
        // True posts the message with no record at all, and the content column is then unused.
        // False posts a record whose text cannot be used.
        QTest::addColumn<bool>("nullRecord");
        QTest::addColumn<QString>("logPart");
        QTest::newRow("2060 without record") << 2060 << QByteArray() << true << "WM_JOINED_MEETING_BROADCAST without";
        QTest::newRow("2079 without record") << 2079 << QByteArray() << true << "WM_JOINED_MEETING wParam:";
        QTest::newRow("2226 not JSON") << 2226 << QByteArray("{not json") << false << "json parser failed";
        QTest::newRow("2226 not an object") << 2226 << QByteArray("[1,2]") << false << "json parser failed";
        QTest::newRow("2226 without record") << 2226 << QByteArray() << true << "WM_DISCUSS_ALL_CHAT without";
        QTest::newRow("2230 not JSON") << 2230 << QByteArray("room") << false << "json parser failed";
        QTest::newRow("2230 without record") << 2230 << QByteArray() << true << "WM_ASSIST_ROOM without";
        QTest::newRow("2233 without record") << 2233 << QByteArray() << true << "WM_MEETING_AUTO_END without";
        QTest::newRow("unknown id") << 9999 << QByteArray("x") << false << "unknown message id";
    }

    void badInput()
    {
        QFETCH(int, msg);
        QFETCH(QByteArray, content);
        QFETCH(bool, nullRecord);
        QFETCH(QString, logPart);
        freshState("demo", true);
        QSignalSpy started(controller(), &MeetingController::MeetingStarted);
        // The row with the unknown id leaves one record behind, so the count is compared with its
        // value at the start of each row and not with 0.
        const int liveBefore = ZelSim::liveRecords();
        LogCapture log;
        if (nullRecord)
            ZelSim::post(msg, 0, 0);
        else
            ZelSim::postText(msg, content.toStdString());
        QVERIFY(ZelSim::settle());
        QVERIFY2(log.contains(logPart), qPrintable(log.lines().join(QLatin1Char('\n'))));
        QCOMPARE(started.count(), 0);
        QVERIFY(!room());
        // An id nobody knows leaves its record to the library.
        QCOMPARE(ZelSim::liveRecords(), liveBefore + (msg == 9999 ? 1 : 0));
    }

    void joinedRecordWithoutFieldsStillOpensARoom()
    {
        freshState("demo", true);
        QSignalSpy started(controller(), &MeetingController::MeetingStarted);
        const int liveBefore = ZelSim::liveRecords();
        // A record with nothing filled in is accepted, while a missing one is only logged. The
        // room opens with the VIEWER role when the record names no other.
        ZelSim::postRecord(2079, ZelSim::makeRecord());
        QVERIFY(ZelSim::settle());
        QCOMPARE(started.count(), 1);
        QVERIFY(room());
        QCOMPARE(room()->GetRightAuth(), QStringLiteral("VIEWER"));
        QCOMPARE(ZelSim::liveRecords(), liveBefore);
    }

private:
    int m_exits = 0;
    // The room's own watchdog time, kept from initTestCase to cleanupTestCase.
    int m_exitWatchdogMs = 0;
    // Once set, it stays set for the whole run, because the channel lives as long as the process.
    bool m_usedChatChannel = false;
};

ZEL_TEST_MAIN(TstMeetingControllerRoom)
#include "tst_meetingcontroller_room.moc"
