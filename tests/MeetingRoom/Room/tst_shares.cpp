// Shares in the room: the answers to the user's share requests, the share
// right, whiteboards and others' shares, the spotlight, the layout picker and
// the panels the toolbar opens.
#include "RoomFixture.h"
#include "SharePickerDriver.h"

#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Video/DlgLayoutSelection.h"
#include "MeetingRoom/Video/DlgLayoutSelectionItem.h"
#include "MeetingRoom/Video/DlgLayoutSelectionItemBackgroundImg.h"
#include "MeetingRoom/Video/DlgLayoutSelectionItemList.h"
#include "MeetingRoom/Share/DlgSelectShareSource.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Shell/MyBlueToolTip.h"
#include "MeetingRoom/Toolbar/ToolBarMoreWidget.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "MeetingRoom/Toolbar/ToolbarButton.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "Dialog/QDlgMessageBox.h"
#include "MeetingRoom/Share/MeetingRoomShareManager.h"

#include <QApplication>
#include <QCursor>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

using namespace ControllerTest;

namespace {
// Looks a tile up by user id in the registry that also holds share tiles, which are keyed
// "sharescreen_" plus the sharer's id. The tests read a null result as "no such tile".
CVideoCtrl* tileOf(const std::string& id) { return QGlobalData::Instance().GetVideoCtrPtrByUserID(id); }

// Picks the first source of the kind in the room's picker and asks to share it.
void shareFromPicker(MeetingRoomDialog* r, int iType)
{
    using SharePickerDriver::Kind;
    // The two named types are tested first and everything else falls through to a display, so type
    // 1 picks Display, 2 picks Window and 3 picks Whiteboard.
    const Kind kind = iType == DlgSelectShareSource::TypeBoard    ? Kind::Whiteboard
                      : iType == DlgSelectShareSource::TypeWindow ? Kind::Window
                                                                  : Kind::Display;
    // A failed check here returns from this helper only; the failure is recorded and the calling
    // test carries on with its own comparisons.
    QVERIFY(SharePickerDriver::choose(r->GetSelectShareSourcePtr(), kind));
    // The callers compare call counts and flags straight after this, so the request and its answer
    // have to be worked through before the helper returns.
    QVERIFY(ZelSim::settle());
}

// The name under which the simulator journals the permission request for a share type. It branches
// like shareFromPicker, so both agree on what a given number means.
QString requestOf(int iType)
{
    return iType == DlgSelectShareSource::TypeBoard    ? QStringLiteral("CZelSignalHelper::RequestpermissionShareBroad")
           : iType == DlgSelectShareSource::TypeWindow ? QStringLiteral("CZelSignalHelper::RequestpermissionShareWindow")
                                                       : QStringLiteral("CZelSignalHelper::RequestpermissionShareScreen");
}

// Delivers the event synchronously, so the widget's new position can be compared on the next line.
// The local point is derived from the global one at each call, because a widget being dragged has
// moved since the last event. For a move, button is NoButton and held says what is pressed.
void sendMouse(QWidget* w, QEvent::Type type, const QPoint& global, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, w->mapFromGlobal(global), global, button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}
} // namespace

// Runs the room against a simulated meeting. A test usually joins through m_room, then either acts
// as the user (picker, toolbar, slots) or lets the simulator act as the service and the other
// members. It then checks three things: the journal of calls made to the service, the global share
// state, and the toasts or log. Forced results, spies and log captures have to be in place before
// the action they observe. The share state lives in singletons that outlast a room, so cleanup
// resets it after every test and data row.
class TstShares : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;
    // One fixture serves all tests. joinRoom opens the room and cleanup closes it, so each test
    // starts without a room.
    RoomTest::RoomFixture m_room;

    [[nodiscard]] bool joinRoom() { return m_room.join(RoomTest::Join().settledOnly()); }

private slots:
    void initTestCase() { m_run.begin(); }
    void cleanupTestCase() { m_run.end(); }
    void cleanup()
    {
        // These flags belong to singletons, not to the room. A row such as "six tiles while
        // sharing" sets the self share by hand, and without this reset the next test would begin
        // as a sharer.
        ShareManager::GetInstance()->SetShareStatus(0);
        QGlobalData::Instance().SetMySelfShare(false);
        CGlobal::Instance().SetOtherShareBoard(false);
        CGlobal::Instance().SetOtherShareScreen(false);
        hideBox();
        // This also runs for a test that has already closed the room itself, so a second close
        // must report success too.
        QVERIFY(m_room.close());
        // Toasts go last, so that one raised while the room closes cannot satisfy a toast check in
        // the next test.
        clearToasts();
    }

    // ---- the user's own share requests ----

    void grantedShareMarksTheUserOnlyWhenItStarted_data()
    {
        // The type number has two uses: it selects the picker source and it is the share status
        // expected once the share runs. startCall is the journal name of the capture call for that
        // type.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("startCall");
        QTest::addColumn<bool>("startFails");
        QTest::newRow("screen starts") << 1 << "CZelRTCHelper::StartDisplayShare" << false;
        QTest::newRow("screen fails") << 1 << "CZelRTCHelper::StartDisplayShare" << true;
        QTest::newRow("window starts") << 2 << "CZelRTCHelper::StartWindowShare" << false;
        QTest::newRow("window fails") << 2 << "CZelRTCHelper::StartWindowShare" << true;
    }
    void grantedShareMarksTheUserOnlyWhenItStarted()
    {
        QFETCH(int, type);
        QFETCH(QString, startCall);
        QFETCH(bool, startFails);
        QVERIFY(joinRoom());
        // Any forced result has to be set before the pick, because the capture is started inside
        // shareFromPicker. The value 1 makes the start count as failed; without it the start
        // succeeds.
        if (startFails)
            ZelSim::setResult(startCall, 1);
        // The spy must exist before the pick, or the confirmation would be emitted unseen.
        QSignalSpy confirms(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigShareSelectConfirm);
        shareFromPicker(room(), type);
        QCOMPARE(ZelSim::callCount(requestOf(type)), 1);
        QCOMPARE(ZelSim::callCount(startCall), 1);
        // Being granted is not enough to count as sharing. For "window starts" this expects self
        // share true, one confirmation and status 2; for "window fails" it expects false, none and
        // 0, although the request and the start call were each made once in both rows.
        QCOMPARE(QGlobalData::Instance().IsSelfShare(), !startFails);
        QCOMPARE(confirms.count(), startFails ? 0 : 1);
        QCOMPARE(ShareManager::GetInstance()->GetShareStatus(), startFails ? 0 : type);
        if (startFails)
            QTRY_VERIFY(!toastTexts().filter(QStringLiteral("启动共享")).isEmpty());
    }

    // The meeting granted the share but the capture did not start: the share
    // is given back once, so nobody counts the user as sharing any more.
    void grantedShareThatDidNotStartIsGivenBack_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("startCall");
        // Each type is given back through its own close call, so the row names it next to the
        // start call it undoes.
        QTest::addColumn<QString>("closeCall");
        const QString display = QStringLiteral("CZelRTCHelper::StartDisplayShare");
        const QString window = QStringLiteral("CZelRTCHelper::StartWindowShare");
        const QString closeScreen = QStringLiteral("CZelSignalHelper::CloseShareScreen");
        const QString closeWindow = QStringLiteral("CZelSignalHelper::CloseShareWindow");
        QTest::newRow("screen") << 1 << display << closeScreen;
        QTest::newRow("window") << 2 << window << closeWindow;
    }
    void grantedShareThatDidNotStartIsGivenBack()
    {
        QFETCH(int, type);
        QFETCH(QString, startCall);
        QFETCH(QString, closeCall);
        QVERIFY(joinRoom());
        ZelSim::setResult(startCall, 1);
        // Drops the calls made while joining, so the counts below cover this share alone.
        ZelSim::clearJournal();
        shareFromPicker(room(), type);
        QCOMPARE(ZelSim::callCount(startCall), 1);
        // The toast shows that the failure was noticed. Only then does the test settle and count
        // the close call, which has to reach the service as well.
        QTRY_VERIFY(!toastTexts().filter(QStringLiteral("启动共享")).isEmpty());
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::callCount(closeCall), 1);
        // The other members see no share: the service holds no sharer.
        for (const ZelSim::Member& m : ZelSim::meeting().members)
            QVERIFY2(m.share == 0, m.customer.device_id.c_str());
        CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
        // Screen and window shares have separate sharer records, so type 1 reads the screen record
        // and type 2 the window record. Neither may name a customer after the share was given
        // back.
        QVERIFY(!signal->IsTargetCustomer(type == 1 ? signal->GetScreenShareInfo() : signal->GetWindowShareInfo()));
        QVERIFY(!QGlobalData::Instance().IsSelfShare());
        QVERIFY(!room()->form()->toolbarWidget->isShareOn());
        // Given back once: leaving the meeting does not end it again.
        QVERIFY(m_room.close());
        QCOMPARE(ZelSim::callCount(closeCall), 1);
    }

    void refusedShareLeavesTheRoomAsItWas()
    {
        QVERIFY(joinRoom());
        // Takes away the right to share without asking, so the service turns down the request that
        // the picker sends. This must precede the pick.
        QVERIFY(ZelSim::setShareDirectly(false));
        shareFromPicker(room(), 1);
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("共享请求被拒绝")));
        QVERIFY(!QGlobalData::Instance().IsSelfShare());
        // The refusal has to arrive before any capture begins; a count of 1 would mean the screen
        // was captured without permission.
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::StartDisplayShare")), 0);
    }

    // A whiteboard has status 3 and its own close call. The test follows the status from 3 back to
    // 0 and expects exactly one close for it.
    void whiteboardShareAndItsEnd()
    {
        QVERIFY(joinRoom());
        shareFromPicker(room(), 3);
        QVERIFY(QGlobalData::Instance().IsSelfShare());
        QCOMPARE(ShareManager::GetInstance()->GetShareStatus(), 3);
        // Ending it from the toolbar's direct end.
        room()->share_slotToolbarClickShareScreen(false, true);
        QVERIFY(ZelSim::settle());
        QVERIFY(!QGlobalData::Instance().IsSelfShare());
        QCOMPARE(ShareManager::GetInstance()->GetShareStatus(), 0);
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::CloseShareBroad")), 1);
    }

    void screenShareEndsOnTheUsersWord()
    {
        QVERIFY(joinRoom());
        shareFromPicker(room(), 1);
        QVERIFY(QGlobalData::Instance().IsSelfShare());
        room()->share_slotToolbarClickShareScreen(false, true);
        // There is no settle before these checks: ending a screen share has to clear the flag,
        // stop the capture and reset the toolbar within the slot call itself.
        QVERIFY(!QGlobalData::Instance().IsSelfShare());
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::StopDisplayShare")), 1);
        QVERIFY(!room()->form()->toolbarWidget->isShareOn());
    }

    void administratorEndsTheUsersShare()
    {
        QVERIFY(joinRoom());
        shareFromPicker(room(), 1);
        QVERIFY(QGlobalData::Instance().IsSelfShare());
        // The end comes from u10009 through the service rather than from the toolbar, so the room
        // has to clear its own state in response to the notice.
        QVERIFY(ZelSim::adminCloseLocalShare("u10009"));
        QVERIFY(ZelSim::settle());
        QVERIFY(!QGlobalData::Instance().IsSelfShare());
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("主持人结束您的共享")));
    }

    // ---- the share right ----

    void hostsAnswerIsTakenOnlyFromAHostOrAdministrator_data()
    {
        // The three senders are the host, an ordinary member and an id that is not in the meeting.
        // An empty toast means that no text about a share application may appear.
        QTest::addColumn<QString>("sender");
        QTest::addColumn<bool>("agreed");
        QTest::addColumn<QString>("toast");
        QTest::newRow("host agrees") << "u10009" << true << "主持人同意您的共享申请";
        QTest::newRow("attendee") << "u20001" << false << "";
        QTest::newRow("stranger") << "u99999" << false << "";
    }
    void hostsAnswerIsTakenOnlyFromAHostOrAdministrator()
    {
        QFETCH(QString, sender);
        QFETCH(bool, agreed);
        QFETCH(QString, toast);
        QVERIFY(joinRoom());
        // The rows send the same message apart from its sender, so a difference in the outcome can
        // come only from who sent it.
        ZelSim::Message answer;
        answer.id = WM_APPLY_SHARE_ANSWER;
        answer.from = sender.toStdString();
        answer.to = "u10001";
        answer.flag = true;
        answer.l = 1;
        ZelSim::broadcast(answer);
        QVERIFY(ZelSim::settle());
        QCOMPARE(room()->form()->toolbarWidget->isShareAgreed(), agreed);
        // An expected toast is waited for, with its full text. Its absence is checked once, after
        // settling, by a fragment that the agreement text contains.
        if (!toast.isEmpty())
            QTRY_VERIFY(toastTexts().contains(toast));
        else
            QVERIFY(toastTexts().filter(QStringLiteral("共享申请")).isEmpty());
    }

    void attendeeAppliesForTheShareRight()
    {
        QVERIFY(joinRoom());
        QVERIFY(ZelSim::setShareDirectly(false));
        ToolBarWidget* toolbar = room()->form()->toolbarWidget;
        ToolbarButton* shareButton = toolbar->button(QStringLiteral("toolButtonShareScreen"));
        QTest::mouseClick(shareButton, Qt::LeftButton);
        // The second click comes before the first box is answered. It must not lead to a second
        // application once OK is pressed.
        QTest::mouseClick(shareButton, Qt::LeftButton);
        QVERIFY(boxShows(MsgDlgBox_ApplyShare, QStringLiteral("是否申请共享")));
        QTest::mouseClick(QDlgMessageBox::s_pInst->okButton(), Qt::LeftButton);
        QVERIFY(ZelSim::settle());
        // One application for one answer, however often the box was shown.
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::RequestpermissionShare")), 1);
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("已发送共享申请")));
        // The test broadcasts no answer itself: the simulated meeting grants the right while
        // settling, and the toolbar must have taken it over by now.
        QVERIFY(toolbar->isShareAgreed());
        // Now the click opens the picker.
        hideBox();
        QTest::mouseClick(shareButton, Qt::LeftButton);
        QTRY_VERIFY(room()->GetSelectShareSourcePtr()->isVisible());
    }

    // The picker has no frame: the user drags it by its body. Only a move
    // with the left button held carries it.
    void sharePickerIsDraggedByItsBody()
    {
        QVERIFY(joinRoom());
        QTest::mouseClick(room()->form()->toolbarWidget->button(QStringLiteral("toolButtonShareScreen")),
                          Qt::LeftButton);
        DlgSelectShareSource* picker = room()->GetSelectShareSourcePtr();
        QTRY_VERIFY(picker->isVisible());
        QVERIFY(picker->windowFlags().testFlag(Qt::FramelessWindowHint));
        const QPoint start = picker->pos();
        // Any point on the body will do; (4, 4) lies just inside the top left corner. The later
        // moves are offsets from this global point.
        const QPoint grab = picker->mapToGlobal(QPoint(4, 4));
        sendMouse(picker, QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
        sendMouse(picker, QEvent::MouseMove, grab + QPoint(10, 5), Qt::NoButton, Qt::LeftButton);
        sendMouse(picker, QEvent::MouseMove, grab + QPoint(40, 25), Qt::NoButton, Qt::LeftButton);
        // The position follows from the grab point and is not a sum of steps: moves to (10, 5) and
        // then (40, 25) end at start + (40, 25), not at start + (50, 30).
        QCOMPARE(picker->pos(), start + QPoint(40, 25));
        sendMouse(picker, QEvent::MouseButtonRelease, grab + QPoint(40, 25), Qt::LeftButton, Qt::NoButton);
        // After the release neither a move without buttons nor one with the right button held may
        // carry the picker, so the position compared below is still the one from the drag.
        sendMouse(picker, QEvent::MouseMove, grab + QPoint(90, 90), Qt::NoButton, Qt::NoButton);
        sendMouse(picker, QEvent::MouseMove, grab + QPoint(95, 60), Qt::NoButton, Qt::RightButton);
        QCOMPARE(picker->pos(), start + QPoint(40, 25));
        picker->hide();
    }

    // On a private deployment a press while another attendee shares asks
    // first; the confirmation makes the room end that share by sharing.
    void privateDeploymentTakesAShareOverAfterConfirmation()
    {
        QVERIFY(joinRoom());
        QVERIFY(ZelSim::startAttendeeShare("u20001", 1));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(CGlobal::Instance().IsOtherShare());
        CGlobal& settings = CGlobal::Instance();
        // The net type is a global setting, and 2 selects the private deployment. It is restored
        // before the first check that could leave the test early.
        const int savedNetType = settings.m_iNetType;
        settings.m_iNetType = 2;
        ToolBarWidget* toolbar = room()->form()->toolbarWidget;
        toolbar->OnToolbarShareStatus(true);
        // Starts from false, so that a true value later can only come from the confirmation.
        MeetingRoomShareManager::GetInstance()->SetKickOtherShare(false);
        // The box runs modally: it is answered from inside its own loop.
        QString asked;
        QTimer answer;
        answer.setInterval(20);
        // The click on the share button does not return until the box closes, so the answer has to
        // come from a timer running in the box's own event loop. It polls every 20 ms until the
        // box is the visible modal widget. It stops before clicking so that it answers once, and
        // it takes the text while the box is still open.
        connect(&answer, &QTimer::timeout, &answer, [&asked, &answer] {
            auto* box = qobject_cast<DlgLumoMsgBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            answer.stop();
            asked = box->messageText();
            QTest::mouseClick(box->okButton(), Qt::LeftButton);
        });
        answer.start();
        QTest::mouseClick(toolbar->button(QStringLiteral("toolButtonShareScreen")), Qt::LeftButton);
        // If no box appeared the timer is still running. It is stopped here, and the empty text
        // then fails the check below.
        answer.stop();
        settings.m_iNetType = savedNetType;
        QVERIFY2(asked.contains(QStringLiteral("确认发起共享")), qPrintable(asked));
        QVERIFY(MeetingRoomShareManager::GetInstance()->IsKickOtherShare());
        // cleanup does not reset this flag, so the test clears it itself.
        MeetingRoomShareManager::GetInstance()->SetKickOtherShare(false);
    }

    // ---- others' shares ----

    void anotherAttendeesScreenShareShowsAndGoes()
    {
        QVERIFY(joinRoom());
        QVERIFY(ZelSim::startAttendeeShare("u20001", 1));
        QVERIFY(ZelSim::settle());
        // The shared screen gets a tile of its own beside the attendee's camera tile, under the
        // prefixed id. That tile and the global flag must appear together and go together.
        QTRY_VERIFY(tileOf("sharescreen_u20001"));
        QVERIFY(CGlobal::Instance().IsOtherShare());
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::StartRemoteSubStreamViewEx")), 1);
        QVERIFY(ZelSim::endAttendeeShare("u20001"));
        QVERIFY(ZelSim::settle());
        QVERIFY(!tileOf("sharescreen_u20001"));
        QVERIFY(!CGlobal::Instance().IsOtherShare());
    }

    // Another attendee's board shows up in the other-share flag and in a toast naming the sharer,
    // while the local share status stays untouched.
    void whiteboardOfAnotherAttendee()
    {
        QVERIFY(joinRoom());
        QVERIFY(ZelSim::startAttendeeShare("u20001", 3));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("李四 正在共享白板")));
        // Status 3 is the local user's own board.
        QCOMPARE(ShareManager::GetInstance()->GetShareStatus(), 0);
        QVERIFY(CGlobal::Instance().IsOtherShareBoard());
    }

    void shareReportsOfUnknownSharersAreLogged()
    {
        QVERIFY(joinRoom());
        // The capture has to exist before the calls. One sharer id is unknown and the other is
        // empty; neither may create a tile.
        LogCapture log;
        room()->OnUserShareAvaliable("nobody", true);
        room()->OnUserShareAvaliable(std::string(), true);
        QTRY_VERIFY(log.contains(QStringLiteral("pVidCtrlShareUser:")));
        QVERIFY(!tileOf("sharescreen_nobody"));
    }

    void desktopShareRestriction()
    {
        QVERIFY(joinRoom());
        QVERIFY(ZelSim::setDesktopShareForbidden("u10009", true));
        QVERIFY(ZelSim::settle());
        // contains() on the toast list matches a whole text, so the host's title and name are part
        // of what is checked, for setting the restriction and for lifting it.
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("主持人 赵主持 禁止共享桌面")));
        QVERIFY(ZelSim::setDesktopShareForbidden("u10009", false));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("主持人 赵主持 取消共享桌面限制")));
    }

    // ---- spotlight ----

    void spotlightFromTheHost()
    {
        QVERIFY(joinRoom());
        ZelSim::Message on;
        on.id = WM_SET_ALL_LOOK_BROADCAST;
        // The sender is the host, and "to" names the user to be put in the spotlight, not the
        // receiver of the notice.
        on.from = "u10009";
        on.to = "u20001";
        ZelSim::broadcast(on);
        QVERIFY(ZelSim::settle());
        QVERIFY(tileOf("u20001")->m_bAllLook);
        // The whole toast text has to match, including its leading space.
        QTRY_VERIFY(toastTexts().contains(QStringLiteral(" 主持人 赵主持 设置 李四 为焦点视频")));
        // The same spotlight again: the grid is not told twice.
        const int calls = ZelSim::callCount(QStringLiteral("ZELScreen_AllLook"));
        room()->SetAllLookVideoCtrl(tileOf("u20001"), true);
        QCOMPARE(ZelSim::callCount(QStringLiteral("ZELScreen_AllLook")), calls);
        // The same message is reused with only its id changed, so sender and target still match
        // the spotlight being removed.
        on.id = WM_CLOSE_ALL_LOOK_BROADCAST;
        ZelSim::broadcast(on);
        QVERIFY(ZelSim::settle());
        QVERIFY(!tileOf("u20001")->m_bAllLook);
    }

    void spotlightOnTheLocalUserAndOnStrangers()
    {
        QVERIFY(joinRoom());
        CZelSignalHelper::GetInstance()->SetFocusUserMeeting(ZelSim::meeting().members.front().customer);
        QVERIFY(ZelSim::settle());
        ZelSim::Message on;
        on.id = WM_SET_ALL_LOOK_BROADCAST;
        on.from = "u10009";
        // u10001 is the local user. The flag therefore goes to the local tile, and the toast
        // addresses the user directly instead of giving a name.
        on.to = "u10001";
        ZelSim::broadcast(on);
        QVERIFY(ZelSim::settle());
        QVERIFY(QGlobalData::Instance().GetLocalVideoCtrlPtr()->m_bAllLook);
        QTRY_VERIFY(toastTexts().contains(QStringLiteral(" 主持人将您的的视频广播给所有参与方 ")));
        // Removing the spotlight of somebody the room does not know changes nothing.
        on.id = WM_CLOSE_ALL_LOOK_BROADCAST;
        // Only the target changes to an id outside the meeting. The local tile must keep its
        // spotlight: a removal applies to the user it names, not to whoever is in the spotlight.
        on.to = "u99999";
        ZelSim::broadcast(on);
        QVERIFY(ZelSim::settle());
        QVERIFY(QGlobalData::Instance().GetLocalVideoCtrlPtr()->m_bAllLook);
    }

    void screenModeNoticesOutOfRangeAreLogged()
    {
        QVERIFY(joinRoom());
        LogCapture log;
        // One value lies above the range of modes and one below it, both with a null second
        // argument. The room has to reject them before using either as an index or a pointer.
        room()->onScreenCurMode(42, nullptr);
        room()->onScreenCurMode(-1, nullptr);
        QVERIFY(log.contains(QStringLiteral("unknown mode")));
    }

    // ---- layout picker ----

    void pickerMarksTheModulesMode()
    {
        QVERIFY(joinRoom());
        // Set before the picker opens, because opening it reads the current mode and selects the
        // matching item.
        ZelSim::setResult(QStringLiteral("ZELScreen_GetCurMode"), 6);
        DlgLayoutSelection* picker = room()->GetLayoutSelectionPtr();
        emit QGlobalDataSignals::Instance().sigLayoutSelectionClick();
        QTRY_VERIFY(picker->isVisible());
        DlgLayoutSelectionItemList* list = picker->itemList();
        QCOMPARE(list->modeOf(list->currentItem()), 6);
        QVERIFY(list->item(6)->isSelected());
        // A mode the picker does not offer keeps the selection.
        ZelSim::setResult(QStringLiteral("ZELScreen_GetCurMode"), 12);
        // Mode 12 has no item here, so syncing must leave item 6 current instead of clearing the
        // selection.
        list->syncWithScreen();
        QCOMPARE(list->modeOf(list->currentItem()), 6);
    }

    void applyingLayouts_data()
    {
        // While the user shares, only picture in picture (mode 4) may be applied; mode 2 passes
        // only without a share.
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("selfShare");
        QTest::addColumn<bool>("applied");
        QTest::newRow("six tiles") << 2 << false << true;
        QTest::newRow("six tiles while sharing") << 2 << true << false;
        QTest::newRow("picture in picture while sharing") << 4 << true << true;
    }
    void applyingLayouts()
    {
        QFETCH(int, mode);
        QFETCH(bool, selfShare);
        QFETCH(bool, applied);
        QVERIFY(joinRoom());
        DlgLayoutSelection* picker = room()->GetLayoutSelectionPtr();
        emit QGlobalDataSignals::Instance().sigLayoutSelectionClick();
        QTRY_VERIFY(picker->isVisible());
        // The flag is set after the picker has opened, so the restriction has to be judged when
        // the layout is applied, not when the picker is shown.
        QGlobalData::Instance().SetMySelfShare(selfShare);
        QSignalSpy chosen(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigSelectPlayScreenMode);
        // Emitting the signal stands in for a click on the tile. It only selects; the apply button
        // is what commits the choice.
        emit QGlobalDataSignals::Instance().sigLayoutItemClick(picker->itemList()->item(mode));
        picker->applyButton()->click();
        QCOMPARE(chosen.count(), applied ? 1 : 0);
        // An applied layout closes the picker, while a refused one leaves it open so that the user
        // can choose another.
        QCOMPARE(picker->isVisible(), !applied);
        if (applied)
            QCOMPARE(ZelSim::lastCall(QStringLiteral("ZELScreen_SetCurMode")).args.value(1).toInt(), mode);
        else
            QTRY_VERIFY(toastTexts().contains(QStringLiteral("共享中只支持切换画中画模式")));
    }

    void pictureKeepsItsQualityAcrossPaints()
    {
        DlgLayoutSelectionItem tile(QStringLiteral(":/Image/VideoSvg/screen2_layout_div6.svg"));
        DlgLayoutSelectionItemBackgroundImg* picture = tile.picture();
        QVERIFY(!picture->enabledImage().isNull());
        // QImage shares its data implicitly and detaches on change, so this copy keeps the
        // original pixels even if the widget were to alter its own.
        const QImage before = picture->enabledImage();
        picture->resize(40, 20);
        for (int i = 0; i < 3; ++i)
            (void)picture->grab();
        // The picture is painted small several times before it is painted large. If painting
        // scaled the stored image in place, the detail lost at 40 x 20 would be missing here and
        // the comparison below would fail.
        picture->resize(94, 58);
        (void)picture->grab();
        QCOMPARE(picture->enabledImage(), before);
        // Disabling the tile has to reach the picture inside it, which keeps its own enabled
        // state.
        tile.setEnabled(false);
        QVERIFY(!picture->isImgEnabled());
    }

    // ---- panels ----

    void selectedPersonsAreAJsonArray()
    {
        // A quote, a backslash and a comma would break a text joined by hand. Parsing it back must
        // give four elements, with the first argument in front.
        const QString text = MeetingRoomDialog::SelectPersonsText("me", {"a\"b", "c\\d", "e,f"});
        const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
        QVERIFY(doc.isArray());
        QCOMPARE(doc.array(), (QJsonArray{"me", "a\"b", "c\\d", "e,f"}));
        // With no further persons the array still holds the first one, written compactly without
        // spaces.
        QCOMPARE(MeetingRoomDialog::SelectPersonsText("x", {}), QStringLiteral("[\"x\"]"));
    }

    void failedHelpRequestIsNotKeptPending_data()
    {
        // Zero means the service took the request; 7 stands for any other result, which counts as
        // failed.
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("toast");
        QTest::newRow("sent") << 0 << "已发送请求帮助";
        QTest::newRow("failed") << 7 << "请求帮助接口失败";
    }
    void failedHelpRequestIsNotKeptPending()
    {
        QFETCH(int, result);
        QFETCH(QString, toast);
        QVERIFY(joinRoom());
        // The pending request is kept in a global, so it is emptied first; otherwise an older
        // entry could make the failed row look pending.
        QGlobalData::Instance().ClearClickHelpInfo();
        ZelSim::setResult(QStringLiteral("CZelSignalHelper::ApplyDisGroupHelp"), result);
        // The slot asks in a modal dialog, so the answer has to be installed before the call. It
        // presses the OK button if the dialog has one and reports 1, otherwise 0. It is removed
        // right after the call so that no later dialog is answered by it.
        ModalRunner::setAnswerer([](QDialog* dlg) {
            auto* ok = dlg->findChild<QPushButton*>(QStringLiteral("pushButtonOK"));
            if (ok)
                ok->click();
            return ok ? 1 : 0;
        });
        room()->slotToolbarHelpClicked(true);
        ModalRunner::clearAnswerer();
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::ApplyDisGroupHelp")), 1);
        QTRY_VERIFY(toastTexts().contains(toast));
        // For "sent" the result is 0 and the entry must be filled; for "failed" it is 7 and the
        // entry must be empty, so that the user can ask again.
        QCOMPARE(QGlobalData::Instance().m_qstrClickHelp2.isEmpty(), result != 0);
        QVERIFY(ZelSim::settle());
    }

    void blueTipPlacement()
    {
        QVERIFY(joinRoom());
        room()->showToolTip(QStringLiteral("提示文字"), 120);
        MyBlueToolTip* tip = room()->blueToolTip();
        // The caller gives only the horizontal position, here 120. The 600 and the size are the
        // room's own values for the tip.
        QCOMPARE(tip->pos(), QPoint(120, 600));
        QCOMPARE(tip->size(), QSize(178, 38));
        QCOMPARE(tip->text(), QStringLiteral("提示文字"));
    }

    void pointerLeavingTheToolbar_data()
    {
        QTest::addColumn<QString>("pointerOn");
        QTest::addColumn<bool>("menuStays");
        QTest::newRow("on the open more menu") << QStringLiteral("menu") << true;
        QTest::newRow("still on the toolbar (a pop-up opened)") << QStringLiteral("toolbar") << true;
        QTest::newRow("elsewhere") << QStringLiteral("elsewhere") << false;
    }
    void pointerLeavingTheToolbar()
    {
        QFETCH(QString, pointerOn);
        QFETCH(bool, menuStays);
        QVERIFY(joinRoom());
        ToolBarWidget* toolbar = room()->findChild<ToolBarWidget*>();
        QWidget* menu = room()->GetToolBarMorePtr();
        QVERIFY(toolbar && menu);
        toolbar->show();
        menu->show();
        QTRY_VERIFY(menu->isVisible() && toolbar->isVisible());
        // The "elsewhere" row also takes the toolbar here, but its point is replaced below by one
        // far outside both widgets.
        QWidget* target = pointerOn == QLatin1String("menu") ? menu : toolbar;
        QPoint at = target->mapToGlobal(target->rect().center());
        if (pointerOn == QLatin1String("elsewhere"))
            at = QPoint(-5000, -5000);
        QCursor::setPos(at);
        // The room decides by where the pointer really is, so the test first makes sure that the
        // platform accepted the position; otherwise the result would belong to some other place.
        QCOMPARE(QCursor::pos(), at);
        // Emitted by hand in place of a real leave event. The menu's visibility is compared at
        // once, so the room has to decide within the emission.
        emit toolbar->hideToolTip();
        QCOMPARE(menu->isVisible(), menuStays);
    }
};

// The class with Q_OBJECT is declared in this source file, so the moc output has to be included
// after it for the signals, slots and test functions to link.
ZEL_TEST_MAIN(TstShares)
#include "tst_shares.moc"
