// The answers to the room's prompts and its deferred work: what each answer
// asks of the library, answers that come after the room closed, the share
// started after a share-code entry (also when the request is refused), and
// the room window closed by the system.
#include "RoomFixture.h"

#include "Dialog/DlgLumoMsgBox.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "MeetingRoom/Toolbar/ToolbarButton.h"

#include <QCloseEvent>
#include <QSignalSpy>

using namespace ControllerTest;

// Takes the functions the room hands to its prompts, calls them as a prompt would, and checks the
// calls journalled by the simulated library along with toasts, boxes and hub state. Other tests
// call the share slot, post media-room messages or send a close event to the same ends. Results
// and silences of the library have to be set before the step that meets them. Posted messages are
// handled through settle(), and effects that come later are waited for with the QTRY macros.
// Singletons outlive the room, so cleanup resets those the tests change.
class TstMeetingRoomPrompts : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;
    // Declared after m_run, so it is destroyed before it.
    RoomTest::RoomFixture m_room;

    // Returns the result instead of checking it here, because QVERIFY leaves just the function it
    // stands in; the test itself has to stop when the join fails.
    [[nodiscard]] bool joinRoom() { return m_room.join(RoomTest::Join().settledOnly()); }
    // The attendee handed to the answer functions, as the one who asked or the one to be renamed.
    // The id 30001 is looked for again in the arguments of the library calls.
    static CCustomerInfo asker()
    {
        CCustomerInfo info;
        info.customer_id = 30001;
        info.device_id = "u10009";
        return info;
    }

private slots:
    void initTestCase() { m_run.begin(); }
    void cleanupTestCase() { m_run.end(); }
    // The open box goes before the room it belongs to. Share status, share flag and net type live
    // in singletons and would otherwise reach the next test. Toasts are cleared last, so that one
    // raised by closing the room goes as well.
    void cleanup()
    {
        hideBox();
        CGlobal::Instance().SetOtherShareScreen(false);
        CGlobal::Instance().m_iNetType = 1;
        ShareManager::GetInstance()->SetShareStatus(0);
        QVERIFY(m_room.close());
        clearToasts();
    }

    void hostRequestAnswers_data()
    {
        QTest::addColumn<bool>("camera");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("call");
        // QTest turns a literal streamed into a row into a QString, which matches the type of the
        // column.
        QTest::newRow("mic agreed") << false << 1 << "CZelSignalHelper::AgreeHostOrAdminOpenMic";
        QTest::newRow("mic refused") << false << 0 << "CZelSignalHelper::RefuseHostOrAdminOpenMic";
        QTest::newRow("camera agreed") << true << 1 << "CZelSignalHelper::AgreeHostOrAdminOpenCamera";
        QTest::newRow("camera refused") << true << 0 << "CZelSignalHelper::RefuseHostOrAdminOpenCamera";
    }
    void hostRequestAnswers()
    {
        QFETCH(bool, camera);
        QFETCH(int, answer);
        QFETCH(QString, call);
        QVERIFY(joinRoom());
        CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
        // Both devices start closed, so an open one at the end can come from nothing but the
        // answer, and a refusal has to leave it closed.
        local->SetOpenMic(false);
        local->SetOpenCamera(false);
        // The attendee is a temporary that is gone when this statement ends. The returned function
        // therefore needs its own copy, and the 30001 checked below proves that it has one.
        auto fn = camera ? room()->answerOpenCameraRequest(asker()) : room()->answerOpenMicRequest(asker());
        fn(answer, nullptr);
        QCOMPARE(ZelSim::callCount(call), 1);
        QCOMPARE(lastArgs(call).value(0).toInt(), 30001);
        QCOMPARE(camera ? local->IsOpenCamera() : local->IsOpenMic(), answer == 1);
    }

    // The room may be gone, or leaving, when a prompt is answered.
    void answersAfterTheRoomClosedOnlyLog_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<bool>("deleted");
        // Five answers, each with the room deleted and with the room still leaving, give ten rows.
        // The number selects the case in the switch of the test.
        for (int which = 0; which < 5; ++which) {
            QTest::addRow("answer %d, room deleted", which) << which << true;
            QTest::addRow("answer %d, room leaving", which) << which << false;
        }
    }
    void answersAfterTheRoomClosedOnlyLog()
    {
        QFETCH(int, which);
        QFETCH(bool, deleted);
        QVERIFY(joinRoom());
        MeetingRoomDialog* r = room();
        // The answers have three different signatures. The switch fills one of these, and an empty
        // std::function tests false, which is how the calls below find the one to use.
        std::function<void(int, void*)> answer;
        std::function<void(int)> choice;
        std::function<void(int, QString&)> rename;
        switch (which) {
        case 0: answer = r->answerOpenMicRequest(asker()); break;
        case 1: answer = r->answerOpenCameraRequest(asker()); break;
        case 2: answer = r->answerGroupHelpRequest(QStringLiteral("g1")); break;
        case 3: choice = r->answerHostLeaving(); break;
        default: rename = r->answerRename(asker()); break;
        }
        // The functions were taken while the room was in the meeting and are called after it
        // ended. In one case the object itself is gone, so they must find that out before touching
        // it; in the other the leave has already begun. The pointer r is not used past this point.
        if (deleted) {
            closeRoom();
            QTRY_VERIFY(!room());
        } else {
            r->on_ExitMeeting(MEETING_END_LEAVE);
        }
        QVERIFY(ZelSim::settle());
        // Leaving makes library calls of its own, LeaveMeetingReq among them, which would spoil
        // the zero counts below. So the leave is settled first and the journal emptied before the
        // late answer.
        ZelSim::clearJournal();
        LogCapture log;
        // The rename function takes the name by non-const reference, so it needs a variable and
        // cannot be given a literal.
        QString name = QStringLiteral("<b>新名字</b>");
        if (answer) {
            answer(1, nullptr);
            answer(0, nullptr);
        } else if (choice) {
            // Both choices are tried. In hostLeaving, 101 is the one that ends the meeting with
            // OverMeetingReq, so here it would show up in the journal if the check for the room
            // failed.
            choice(101);
            choice(102);
        } else {
            rename(1, name);
        }
        QVERIFY(ZelSim::settle());
        QVERIFY(log.contains(QStringLiteral("answered after the room closed")));
        // One list serves all five answers: whichever was given, none of the requests may go out.
        for (const char* call :
             {"CZelSignalHelper::AgreeHostOrAdminOpenMic", "CZelSignalHelper::RefuseHostOrAdminOpenMic",
              "CZelSignalHelper::AgreeHostOrAdminOpenCamera", "CZelSignalHelper::ApplyDisGroupHelp",
              "CZelSignalHelper::OverMeetingReq", "CZelSignalHelper::LeaveMeetingReq",
              "CZelSignalHelper::ModifyOtherNickName", "CZelSignalHelper::UpdateGetGroupMeetingInfo"})
            QCOMPARE(ZelSim::callCount(QString::fromLatin1(call)), 0);
    }

    void memberHelpRequestReportsTheResult_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("toast");
        QTest::newRow("sent") << 0 << QStringLiteral("已发送请求帮助");
        QTest::newRow("failed") << 7 << QStringLiteral("请求帮助接口失败");
    }
    // The toolbar's help button asks; the box's "邀请主持人" sends the
    // request, named by the user id and the seconds. Only a request that went
    // out is kept for a withdrawal.
    void memberHelpRequestReportsTheResult()
    {
        QFETCH(int, result);
        QFETCH(QString, toast);
        QVERIFY(joinRoom());
        // Starts without a stored request, so an empty id after the failed row means that none was
        // kept, not that an older one was removed.
        QGlobalData::Instance().ClearClickHelpInfo();
        ZelSim::setResult(QStringLiteral("CZelSignalHelper::ApplyDisGroupHelp"), result);
        QString boxText;
        // Must be installed before the click, since the modal box opens inside it and would
        // otherwise wait for an answer. A dialog of another type gets 0, and then boxText stays
        // empty and the check on it fails.
        ModalRunner::setAnswerer([&boxText](QDialog* dlg) {
            auto* box = qobject_cast<DlgLumoMsgBox*>(dlg);
            if (!box)
                return 0;
            boxText = box->messageText();
            box->okButton()->click();
            return 1;
        });
        room()->form()->toolbarWidget->button(QStringLiteral("toolButtonHelp"))->click();
        // The answerer holds a reference to the local boxText, so it must not stay installed after
        // this test.
        ModalRunner::clearAnswerer();
        QVERIFY(boxText.contains(QStringLiteral("您可邀请主持人加入讨论组为您提供帮助")));
        ZEL_COMPARE_CALLS("CZelSignalHelper::ApplyDisGroupHelp", 1);
        const QVariantList args = lastArgs(QStringLiteral("CZelSignalHelper::ApplyDisGroupHelp"));
        QCOMPARE(args.value(1).toString(), QStringLiteral("u10001"));
        const QString requestId = args.value(2).toString();
        QVERIFY(requestId.startsWith(QLatin1String("u10001")));
        bool digits = false;
        // mid(6) skips the six characters of "u10001", leaving the seconds. The conversion runs
        // before digits is read, because && evaluates its left side first.
        QVERIFY(requestId.mid(6).toLongLong(&digits) > 0 && digits);
        QTRY_VERIFY(toastTexts().contains(toast));
        // The stored id has to be the very one that was sent. After result 7 nothing is stored,
        // and QString() equals an empty string.
        QCOMPARE(QGlobalData::Instance().m_qstrClickHelp2, result == 0 ? requestId : QString());
    }

    void groupHelpAnswerForgetsThePrompt()
    {
        QVERIFY(joinRoom());
        // The entry has a key but no box, so the answer has to remove it without relying on the
        // pointer. A refusal also asks nothing of the library.
        room()->m_mapHelpMsgBox.insert(QStringLiteral("g2"), nullptr);
        room()->answerGroupHelpRequest(QStringLiteral("g2"))(0, nullptr);
        QVERIFY(!room()->m_mapHelpMsgBox.contains(QStringLiteral("g2")));
        ZEL_COMPARE_CALLS("CZelSignalHelper::UpdateGetGroupMeetingInfo", 0);
    }

    void renameOfAnotherAttendeeAndItsWatchdog()
    {
        QVERIFY(joinRoom());
        QString name = QStringLiteral("新名字");
        room()->answerRename(asker())(1, name);
        // The flag marks a rename under way. The test posts no confirmation of the new name, so
        // the wait runs out and the failure toast appears; the long timeout below allows for that
        // delay.
        QVERIFY(room()->m_bModifyingNickName);
        ZEL_COMPARE_CALLS("CZelSignalHelper::ModifyOtherNickName", 1);
        QCOMPARE(lastArgs(QStringLiteral("CZelSignalHelper::ModifyOtherNickName")).value(2).toString(), name);
        QTRY_VERIFY_WITH_TIMEOUT(toastTexts().contains(QStringLiteral("修改昵称失败，请稍后重试")), TestWaits::kHangMs);
    }

    void hostLeaving_data()
    {
        QTest::addColumn<int>("attendees");
        QTest::addColumn<bool>("asksAgain");
        QTest::newRow("4 attendees") << 4 << false;
        QTest::newRow("5 attendees") << 5 << true;
    }
    void hostLeaving()
    {
        QFETCH(int, attendees);
        QFETCH(bool, asksAgain);
        QVERIFY(joinRoom());
        QGlobalData& hub = QGlobalData::Instance();
        // The loop can add attendees but not remove them, so a room that began with more than four
        // could not serve the first row.
        QVERIFY(hub.GetAttendeeNum() <= 4);
        // The count is read again in each round, and i just keeps the ids distinct. Starting from
        // two attendees, for example, the row of five adds extra0, extra1 and extra2.
        for (int i = 0; hub.GetAttendeeNum() < attendees; ++i) {
            auto* tile = new CVideoCtrl;
            const std::string id = "extra" + std::to_string(i);
            tile->SetUserId(id);
            QVERIFY(hub.AddVideoCtrl(id, tile));
        }
        QSignalSpy shown(&hub, &QGlobalData::sigShowMainWidget);
        room()->answerHostLeaving()(101);
        // With four attendees the choice ends the meeting directly: one request, and the main
        // window is signalled. With five a second box opens, and until it is answered neither of
        // the two may happen.
        QCOMPARE(boxShows(MsgDlgBox_MeetingRoomDlg_HostEndMeeting), asksAgain);
        ZEL_COMPARE_CALLS("CZelSignalHelper::OverMeetingReq", asksAgain ? 0 : 1);
        QCOMPARE(shown.count(), asksAgain ? 0 : 1);
    }

    void endShareAnswer()
    {
        QVERIFY(joinRoom());
        // The share is put together by hand in the three places that know of it: the share
        // manager, the hub and the toolbar. Answer 0 must leave it running, and answer 1 must end
        // it and switch the toolbar back.
        ShareManager::GetInstance()->SetShareStatus(1);
        QGlobalData::Instance().SetMySelfShare(true);
        room()->form()->toolbarWidget->OnToolbarShareStatus(true);
        room()->answerEndShare()(0, nullptr);
        QCOMPARE(ShareManager::GetInstance()->GetShareStatus(), 1);
        room()->answerEndShare()(1, nullptr);
        QCOMPARE(ShareManager::GetInstance()->GetShareStatus(), 0);
        QVERIFY(!room()->form()->toolbarWidget->isShareOn());
    }

    void reconnectToasts()
    {
        QVERIFY(joinRoom());
        QVERIFY(ZelSim::dropMediaConnection());
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("网络异常，重连中...")));
        // The room keeps a pointer to the toast for as long as the connection is lost, so that it
        // can take it away when the connection returns.
        QVERIFY(room()->m_pToastRTCConnectionLost);
        QVERIFY(ZelSim::restoreMediaConnection());
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("网络连接成功")));
        QVERIFY(!room()->m_pToastRTCConnectionLost);
        // The pointer is cleared first, while the toast itself may take a moment to vanish, hence
        // the wait.
        QTRY_VERIFY(!toastTexts().contains(QStringLiteral("网络异常，重连中...")));
    }

    // ---- sharing after a share-code entry ----

    void shareCodeEntryStartsTheShare()
    {
        // Starts from a fresh state without joinRoom(), because here the join itself has to go by
        // share code. The code must be set before MyJoinByShareCode(), which takes no arguments.
        freshState("demo", true);
        controller()->SetJoinByShareCode(QStringLiteral("SC1234"), false);
        QVERIFY(controller()->MyJoinByShareCode());
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(room());
        QVERIFY(QGlobalData::Instance().m_bJoinByShareCode);
        // The media room is entered; the share follows 600 ms later, once.
        ZelSim::post(WM_RTC_ENTER_ROOM, 0, 0);
        // The second message checks that entering the media room again does not lead to a second
        // request.
        ZelSim::post(WM_RTC_ENTER_ROOM, 0, 0);
        QVERIFY(ZelSim::settle());
        // No request straight after settling shows that the handler of the message does not send
        // it itself but leaves it to the delay.
        ZEL_COMPARE_CALLS("CZelSignalHelper::RequestpermissionShareScreen", 0);
        QTRY_COMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::RequestpermissionShareScreen")), 1);
        QTRY_VERIFY(!QGlobalData::Instance().m_bJoinByShareCode);
        QCOMPARE(ShareManager::GetInstance()->GetShareStatus(), 1);
    }

    void shareCodeShareGranted()
    {
        QVERIFY(joinRoom());
        QCOMPARE(ShareManager::GetInstance()->GetPrepareShareStatus(), 0);
        // Called directly, so this test needs neither a share-code join nor the 600 ms delay.
        room()->share_slotShareScreenForShareCode();
        ZEL_COMPARE_CALLS("CZelSignalHelper::RequestpermissionShareScreen", 1);
        // The library was told a share-code share was being prepared.
        QCOMPARE(ShareManager::GetInstance()->GetPrepareShareStatus(), 5);
        const QVariantList args = lastArgs(QStringLiteral("CZelSignalHelper::RequestpermissionShareScreen"));
        QCOMPARE(args.value(2).toInt(), 2);
        QCOMPARE(args.value(3).toInt(), 1);
        QCOMPARE(ShareManager::GetInstance()->GetShareStatus(), 1);
        QVERIFY(room()->form()->toolbarWidget->isShareOn());
        // The local capture starts because the request was granted; with a refusal the same count
        // has to be 0.
        ZEL_COMPARE_CALLS("ZELScreen_StartLocalShare", 1);
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("正在共享屏幕给全部参会者，您可以通过菜单栏取消共享")));
    }

    void shareCodeShareRefusedLeavesNoShare()
    {
        QVERIFY(joinRoom());
        // A result other than 0 counts as a refusal. It is set before the slot runs, because the
        // request is made inside it.
        ZelSim::setResult(QStringLiteral("CZelSignalHelper::RequestpermissionShareScreen"), 3);
        LogCapture log;
        room()->share_slotShareScreenForShareCode();
        QVERIFY(log.contains(QStringLiteral("[APP]EnterWithShareCode Request failed")));
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("请求共享屏幕接口失败")));
        // Not left at "request running": the room does not act as if it shared.
        QCOMPARE(ShareManager::GetInstance()->GetShareStatus(), 0);
        QVERIFY(!ShareManager::GetInstance()->IsMeOrOtherShare());
        ZEL_COMPARE_CALLS("ZELScreen_StartLocalShare", 0);
    }

    void shareCodeShareSwitchedOff()
    {
        QVERIFY(joinRoom());
        // A 1 from this query makes the slot stop with a toast, before permission is requested and
        // before the share status changes.
        ZelSim::setResult(QStringLiteral("CZelSignalHelper::IsShareScreenDirectly"), 1);
        room()->share_slotShareScreenForShareCode();
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("当前会议已关闭共享功能，如需共享请联系主持人")));
        ZEL_COMPARE_CALLS("CZelSignalHelper::RequestpermissionShareScreen", 0);
        QCOMPARE(ShareManager::GetInstance()->GetShareStatus(), 0);
    }

    void shareCodeShareWhileAnotherSharesLeaves()
    {
        QVERIFY(joinRoom());
        CGlobal::Instance().SetOtherShareScreen(true);
        QSignalSpy shown(&QGlobalData::Instance(), &QGlobalData::sigShowMainWidget);
        room()->share_slotShareScreenForShareCode();
        QCOMPARE(shown.count(), 1);
        // The room does not wait in the meeting for the other share to end: it gives up and passes
        // the main window an end code together with the text to show.
        QCOMPARE(shown.at(0).at(0).toInt(), 65566);
        QCOMPARE(shown.at(0).at(1).toString(), QStringLiteral("当前有参会者正在共享，无法执行您的共享"));
    }

    void shareCodeOnPrivateDeploymentAsksFirst()
    {
        freshState("demo", true);
        controller()->SetJoinByShareCode(QStringLiteral("SC1234"), false);
        QVERIFY(controller()->MyJoinByShareCode());
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(room());
        // The other share is set as in the test before, but with net type 2 the slot asks whether
        // to end it instead of leaving. The type is changed after the join, so the join itself
        // runs as usual.
        CGlobal::Instance().m_iNetType = 2;
        CGlobal::Instance().SetOtherShareScreen(true);
        // Emptied, so that the box does not depend on sharer data left by an earlier test.
        CZelSignalHelper::GetInstance()->m_stShareScreenCustomer = CCustomerInfo{};
        ZelSim::clearJournal();
        room()->share_slotShareScreenForShareCode();
        QVERIFY(boxShows(MsgDlgBox_IsEndOtherShare, QStringLiteral("确认发起共享")));
        ZEL_COMPARE_CALLS("CZelSignalHelper::RequestpermissionShareScreen", 0);
    }

    // ---- the window closed by the system ----

    void systemCloseLeavesTheMeetingThenQuits_data()
    {
        QTest::addColumn<bool>("mediaAnswers");
        QTest::newRow("media room left") << true;
        QTest::newRow("watchdog") << false;
    }
    void systemCloseLeavesTheMeetingThenQuits()
    {
        QFETCH(bool, mediaAnswers);
        QVERIFY(joinRoom());
        // With the media room silent, no reply to the exit arrives, so the room's own time limit
        // has to finish the leave. Both rows must end in the same single exit.
        if (!mediaAnswers)
            ZelSim::setSilent(QStringLiteral("CZelRTCHelper::ExitMeeting"));
        // The run is shared by all rows and its count goes on, so the exit is checked as a
        // difference.
        const int exitsBefore = m_run.exits();
        LogCapture log;
        QSignalSpy shown(&QGlobalData::Instance(), &QGlobalData::sigShowMainWidget);
        QCloseEvent close;
        QApplication::sendEvent(room(), &close);
        // sendEvent() returns after the event was handled. The room refuses the close, which keeps
        // it alive while it leaves the meeting.
        QVERIFY(!close.isAccepted());
        QVERIFY(log.contains(QStringLiteral("[APP]MeetingRoomDialog::closeEvent")));
        // The meeting is left first: the others see the user go.
        ZEL_COMPARE_CALLS("CZelSignalHelper::LeaveMeetingReq", 1);
        QCOMPARE(shown.count(), 1);
        QCOMPARE(shown.at(0).at(0).toInt(), 65561);
        // At this point the leave is requested and the main window signalled, but the program has
        // not been told to quit; that follows later, when the media room has answered or the wait
        // is over.
        QCOMPARE(m_run.exits(), exitsBefore);
        QTRY_COMPARE_WITH_TIMEOUT(m_run.exits(), exitsBefore + 1, TestWaits::kHangMs);
        QVERIFY(log.contains(QStringLiteral("[APP]AppHandleExit")));
        QTRY_VERIFY(!room());
    }
};

ZEL_TEST_MAIN(TstMeetingRoomPrompts)
#include "tst_meetingroomprompts.moc"
