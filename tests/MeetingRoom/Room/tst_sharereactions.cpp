// The room's reactions to shares starting and ending: the toasts by who
// acted and how, the local share ended by a new share or a host, the other
// share ended by the local host, the room brought back, the screenshot ban.
#include "RoomFixture.h"
#include "SharePickerDriver.h"

#include "Dialog/DlgLumoMsgBox.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Share/DlgSelectShareSource.h"
#include "MeetingRoom/Share/DlgShareTipBar.h"
#include "MeetingRoom/Share/ShareDesktopScreenFrame.h"
#include "MeetingRoom/Toolbar/ToolbarButton.h"
#include "MeetingRoom/Video/QtVideoHelper.h"

#include "EnterMeetingManager.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTextDocumentFragment>

using namespace ControllerTest;
using SharePickerDriver::Kind;
using ToastProbe::ShownToasts;

namespace {
// The data tables below repeat these ids as plain literals, so a changed id has to be changed in
// the rows too.
const std::string kHost = "u10009";   // 赵主持
const std::string kAttendee = "u20001";   // 李四
const std::string kLocal = "u10001";

// A share shows as a video control registered under the sharer's id behind a fixed prefix. Window
// shares are looked up under the same prefix as screen shares, so this tells that somebody shares,
// not what.
bool hasShareTile(const std::string& user)
{
    return QGlobalData::Instance().GetVideoCtrPtrByUserID("sharescreen_" + user) != nullptr;
}
} // namespace

// Each test joins a fresh room, then drives it from one of two sides: through the real toolbar
// button and picker for the local user, or through simulated broadcasts for everybody else. The
// outcome is read from toasts, share tiles, the journal of helper calls and the global share
// flags. Those flags live in singletons that outlast the room, so cleanup() has to put them back
// after each data row.
class TstShareReactions : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;
    RoomTest::RoomFixture m_room;

    // The room's opening steps done: none of them replays a share afterwards.
    [[nodiscard]] bool joinRoom() { return m_room.join(RoomTest::Join()); }

    // The user shares from the toolbar's share button, as granted.
    [[nodiscard]] bool shareOwn(Kind kind)
    {
        // Going through the button and picker, instead of setting the flags by hand, leaves the
        // share frame, the tip bar and the stored share kind as a real share would, and the tests
        // below depend on them.
        QTest::mouseClick(m_room.toolbar()->button(QStringLiteral("toolButtonShareScreen")), Qt::LeftButton);
        DlgSelectShareSource* picker = room()->GetSelectShareSourcePtr();
        if (!QTest::qWaitFor([picker] { return picker->isVisible(); }, 60000))
            return false;
        // The choice comes first and settling second; if either fails the helper gives up, and the
        // caller's QVERIFY ends the test there.
        if (!SharePickerDriver::choose(picker, kind) || !ZelSim::settle())
            return false;
        // A true result therefore means that the self-share flag is already set, which the callers
        // take as their starting point.
        return QTest::qWaitFor([] { return QGlobalData::Instance().IsSelfShare(); }, 60000);
    }
    // Returns a bool instead of checking in place, because a failing QVERIFY only leaves the
    // function it stands in. Wrapped in the caller's QVERIFY, a failed post ends the test itself.
    [[nodiscard]] static bool post(int id, const std::string& acting, const std::string& target, int lParam)
    {
        // Settling here lets callers check flags and journal right after the post. Toasts and
        // tiles may come later, so those are mostly polled with the QTRY macros.
        return ZelSim::postShareBroadcast(id, acting, target, lParam) && ZelSim::settle();
    }

private slots:
    void initTestCase() { m_run.begin(); }
    void cleanupTestCase() { m_run.end(); }
    void cleanup()
    {
        // Cleanup also runs after a failed test, so there may be no room at all, or one with a
        // share still running. The share is closed while the room still exists to do it.
        if (room())
            room()->share_slotCloseShare(false);
        // aShareCodeMeetingEndsWithItsShare sets this to 3. Left standing, it would make the end
        // of a share in a later test end the meeting as well.
        EnterMeetingManager::GetInstance()->SetEnterMeetingType(0);
        ShareManager::GetInstance()->SetShareStatus(0);
        QGlobalData::Instance().SetMySelfShare(false);
        CGlobal::Instance().SetOtherShareScreen(false);
        CGlobal::Instance().m_bForbidScreenShot = false;
        hideBox();
        // The room is closed before the toasts are cleared, so that a toast raised by the closing
        // goes too.
        QVERIFY(m_room.close());
        clearToasts();
    }

    // ---- another attendee's share starts ----

    void anOpenedShareIsNamed_data()
    {
        // The message id tells a screen share (2121) from a window share (2122), but the wording
        // follows lParam alone: 0 plain, 1 a new share, 2 a new share that ended ours, and other
        // values, such as 7 or -1, plain again. The "ours ended" row gets its text although the
        // local user shares nothing here.
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("lParam");
        QTest::addColumn<QString>("toast");
        QTest::newRow("screen") << 2121 << 0 << "李四 开启共享";
        QTest::newRow("screen, a new share") << 2121 << 1 << "李四 发起新的共享";
        QTest::newRow("screen, ours ended") << 2121 << 2 << "李四 发起新的共享，您的共享已被结束";
        QTest::newRow("window") << 2122 << 0 << "李四 开启共享";
        QTest::newRow("window, a new share") << 2122 << 1 << "李四 发起新的共享";
        QTest::newRow("no such switch: the plain text") << 2122 << 7 << "李四 开启共享";
        QTest::newRow("negative switch") << 2121 << -1 << "李四 开启共享";
    }
    void anOpenedShareIsNamed()
    {
        QFETCH(int, id);
        QFETCH(int, lParam);
        QFETCH(QString, toast);
        QVERIFY(joinRoom());
        ShownToasts shown;
        QVERIFY(post(id, kAttendee, "", lParam));
        // The count has to be exactly one, so a toast raised twice by the same broadcast does not
        // pass as one.
        QTRY_COMPARE(shown.count(toast), 1);
        QVERIFY(hasShareTile(kAttendee));
    }

    // Another's share ends the local share by the local share's own kind.
    void aNewShareEndsTheOwnShareByItsKind_data()
    {
        // The stop column is the call that fits the local share, otherStop the one that must not
        // be made. The trailing space in the window row's last text is part of what is expected;
        // keep it when editing.
        QTest::addColumn<int>("own");
        QTest::addColumn<int>("newShare");
        QTest::addColumn<QString>("stop");
        QTest::addColumn<QString>("otherStop");
        QTest::addColumn<QString>("ended");
        QTest::newRow("own window, new screen share") << int(Kind::Window) << 2121 << "CZelRTCHelper::StopWindowShare"
                                                     << "CZelRTCHelper::StopDisplayShare" << "我 结束共享 ";
        QTest::newRow("own screen, new window share") << int(Kind::Display) << 2122 << "CZelRTCHelper::StopDisplayShare"
                                                     << "CZelRTCHelper::StopWindowShare" << "我 结束共享";
        QTest::newRow("own screen, new screen share") << int(Kind::Display) << 2121 << "CZelRTCHelper::StopDisplayShare"
                                                     << "CZelRTCHelper::StopWindowShare" << "我 结束共享";
    }
    void aNewShareEndsTheOwnShareByItsKind()
    {
        QFETCH(int, own);
        QFETCH(int, newShare);
        QFETCH(QString, stop);
        QFETCH(QString, otherStop);
        QFETCH(QString, ended);
        QVERIFY(joinRoom());
        QVERIFY(shareOwn(Kind(own)));
        ShareDesktopScreenFrame* frame = room()->GetShareDesktopFramePtr();
        QVERIFY(frame->isVisible());
        // Starting the own share has already made helper calls; clearing them leaves only those
        // caused by the broadcast.
        ZelSim::clearJournal();
        ShownToasts shown;
        QVERIFY(post(newShare, kHost, "", 2));
        // In the first row a window is shared and 2121, a screen share, arrives: StopWindowShare
        // must be called once and StopDisplayShare not at all. A handler choosing by the incoming
        // id would get both counts wrong. The screen against screen row could not show that
        // difference.
        QCOMPARE(ZelSim::callCount(stop), 1);
        QCOMPARE(ZelSim::callCount(otherStop), 0);
        // Two toasts are due, one for the end of the own share and one naming the new sharer.
        QTRY_COMPARE(shown.count(ended), 1);
        QTRY_COMPARE(shown.count(QStringLiteral("赵主持 发起新的共享，您的共享已被结束")), 1);
        QVERIFY(!QGlobalData::Instance().IsSelfShare());
        QVERIFY(!frame->isVisible());
        // Checked apart from visibility, since a hidden frame could still be following its target.
        QVERIFY(!frame->isFollowing());
        QVERIFY(hasShareTile(kHost));
        // Sharing minimizes the room, as aHostEndsTheOwnShare waits to see, so the end of the
        // share has to bring it back for the new share to be watched.
        QVERIFY(!room()->isMinimized());
    }

    // ---- another attendee's share ends ----

    void aClosedShareIsNamedUnlessSilenced_data()
    {
        // Kind 1 is ended by 2119 and kind 2 by 2120. An lParam of 1 drops only the toast; the
        // tile must go in every row.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("lParam");
        QTest::addColumn<bool>("toast");
        QTest::newRow("screen") << 1 << 2119 << 0 << true;
        QTest::newRow("screen, silent") << 1 << 2119 << 1 << false;
        QTest::newRow("window") << 2 << 2120 << 0 << true;
        QTest::newRow("window, silent") << 2 << 2120 << 1 << false;
    }
    void aClosedShareIsNamedUnlessSilenced()
    {
        QFETCH(int, kind);
        QFETCH(int, id);
        QFETCH(int, lParam);
        QFETCH(bool, toast);
        QVERIFY(joinRoom());
        QVERIFY(ZelSim::startAttendeeShare(kAttendee, kind));
        QVERIFY(ZelSim::settle());
        // Without waiting for the tile to appear, the later check that it is gone could pass
        // before the share was ever shown.
        QTRY_VERIFY(hasShareTile(kAttendee));
        ShownToasts shown;
        QVERIFY(post(id, kAttendee, "", lParam));
        // Waiting for the tile to go also shows that the end was handled, which gives the check
        // for a missing toast its meaning: an absence cannot be polled for.
        QTRY_VERIFY(!hasShareTile(kAttendee));
        if (toast)
            QTRY_COMPARE(shown.count(QStringLiteral("李四 结束共享")), 1);
        else
            QVERIFY(shown.texts().filter(QStringLiteral("结束共享")).isEmpty());
    }

    // The end of another member's share, come late while the user shares
    // (one member shares at a time): the user's share goes on as the user
    // sees it, and can still be ended.
    void aLateEndOfAnotherShareLeavesTheOwnShare_data()
    {
        // With 2119 and 2120 the acting user is the sharer and the target stays empty; with 2123
        // and 2124 the acting user is the host and the target is the sharer. Rows where the ended
        // share is of the same kind as the own one catch a handler that looks at the kind and not
        // at whose share it is.
        QTest::addColumn<int>("own");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("acting");
        QTest::addColumn<QString>("sharer");
        QTest::addColumn<QString>("stop");
        QTest::newRow("own screen, a screen share's end") << int(Kind::Display) << 2119 << "u20001" << ""
                                                          << "CZelRTCHelper::StopDisplayShare";
        QTest::newRow("own screen, a window share's end") << int(Kind::Display) << 2120 << "u20001" << ""
                                                          << "CZelRTCHelper::StopDisplayShare";
        QTest::newRow("own window, a window share's end") << int(Kind::Window) << 2120 << "u20001" << ""
                                                          << "CZelRTCHelper::StopWindowShare";
        QTest::newRow("own screen, a host ended a screen share") << int(Kind::Display) << 2123 << "u10009"
                                                                 << "u20001" << "CZelRTCHelper::StopDisplayShare";
        QTest::newRow("own window, a host ended a window share") << int(Kind::Window) << 2124 << "u10009"
                                                                 << "u20001" << "CZelRTCHelper::StopWindowShare";
    }
    void aLateEndOfAnotherShareLeavesTheOwnShare()
    {
        QFETCH(int, own);
        QFETCH(int, id);
        QFETCH(QString, acting);
        QFETCH(QString, sharer);
        QFETCH(QString, stop);
        QVERIFY(joinRoom());
        QVERIFY(shareOwn(Kind(own)));
        ShareDesktopScreenFrame* frame = room()->GetShareDesktopFramePtr();
        DlgShareTipBar* tipBar = DlgShareTipBar::GetInstance(nullptr);
        QTRY_VERIFY(frame->isVisible() && tipBar->isVisible());
        // Remembered rather than written as a constant, because the rows start different kinds of
        // share and only the lack of change matters.
        const int status = ShareManager::GetInstance()->GetShareStatus();
        // Cleared once only: the stop count must still be 0 after the late broadcast, and the 1
        // after the click is the total for both steps.
        ZelSim::clearJournal();
        QVERIFY(post(id, acting.toStdString(), sharer.toStdString(), 0));
        QVERIFY(QGlobalData::Instance().IsSelfShare());
        QCOMPARE(ShareManager::GetInstance()->GetShareStatus(), status);
        QVERIFY(frame->isVisible());
        QVERIFY(tipBar->isVisible());
        QCOMPARE(ZelSim::callCount(stop), 0);
        // The user still ends it, by the share button.
        ToolbarButton* shareButton = m_room.toolbar()->button(QStringLiteral("toolButtonShareScreen"));
        // The label shows that the button still takes the local user as sharing; had the late end
        // reset it, the click would not offer to end the share.
        QCOMPARE(shareButton->buttonText(), QStringLiteral("结束共享"));
        QTest::mouseClick(shareButton, Qt::LeftButton);
        if (DlgLumoMsgBox* ask = DlgLumoMsgBox::NonblockTip())
            QTest::mouseClick(ask->okButton(), Qt::LeftButton);
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::callCount(stop), 1);
        QVERIFY(!QGlobalData::Instance().IsSelfShare());
        QVERIFY(!frame->isVisible());
    }

    void aHostsCloseIsNamedByRole_data()
    {
        // The wording depends on the acting user's role and on whether that user is the sharer. In
        // the second row the attendee ends the host's share, which takes the administrator role
        // given in the test. In the last row acting and sharer are the same, so the plain text is
        // due although the id is the one for a host's close.
        QTest::addColumn<bool>("admin");
        QTest::addColumn<QString>("acting");
        QTest::addColumn<QString>("sharer");
        QTest::addColumn<QString>("toast");
        QTest::newRow("host") << false << "u10009" << "u20001" << "主持人结束 李四 的共享";
        QTest::newRow("administrator") << true << "u20001" << "u10009" << "管理员结束 赵主持 的共享";
        QTest::newRow("the sharer itself") << false << "u20001" << "u20001" << "李四 结束共享";
    }
    void aHostsCloseIsNamedByRole()
    {
        QFETCH(bool, admin);
        QFETCH(QString, acting);
        QFETCH(QString, sharer);
        QFETCH(QString, toast);
        QVERIFY(joinRoom());
        if (admin) {
            // The role is given before the share starts, so it is in place when the close is
            // worded. The fifth field is the acting user and the sixth the one concerned.
            ZelSim::broadcast({WM_SET_ADMIN, 0, 0, {}, kHost, kAttendee, {}});
            QVERIFY(ZelSim::settle());
        }
        QVERIFY(ZelSim::startAttendeeShare(sharer.toStdString(), 1));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(hasShareTile(sharer.toStdString()));
        ShownToasts shown;
        QVERIFY(post(2123, acting.toStdString(), sharer.toStdString(), 0));
        QTRY_COMPARE(shown.count(toast), 1);
        QTRY_VERIFY(!hasShareTile(sharer.toStdString()));
    }

    void aClosedWhiteboardIsNamedByRole_data()
    {
        // An empty owner means that the acting user closes their own board. An empty toast means
        // that no ending text may appear, either because lParam 1 silences it or because the
        // acting user is not in the meeting.
        QTest::addColumn<QString>("acting");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<int>("lParam");
        QTest::addColumn<QString>("toast");
        QTest::newRow("the host, another's board") << "u10009" << "u20001" << 0 << "主持人 赵主持 结束 李四 的白板共享";
        QTest::newRow("the owner") << "u20001" << "" << 0 << "李四 结束共享";
        QTest::newRow("silenced") << "u20001" << "" << 1 << "";
        QTest::newRow("a stranger") << "u99999" << "u20001" << 0 << "";
    }
    void aClosedWhiteboardIsNamedByRole()
    {
        QFETCH(QString, acting);
        QFETCH(QString, owner);
        QFETCH(int, lParam);
        QFETCH(QString, toast);
        QVERIFY(joinRoom());
        // Kind 3 starts a whiteboard, where 1 and 2 start a screen and a window share.
        QVERIFY(ZelSim::startAttendeeShare(kAttendee, 3));
        QVERIFY(ZelSim::settle());
        // Another's whiteboard is no share of the local user's.
        QCOMPARE(ShareManager::GetInstance()->GetShareStatus(), 0);
        ShownToasts shown;
        QVERIFY(post(2118, acting.toStdString(), owner.toStdString(), lParam));
        if (toast.isEmpty())
            QVERIFY(shown.texts().filter(QStringLiteral("结束")).isEmpty());
        else
            QTRY_COMPARE(shown.count(toast), 1);
        // Holds for each row: a silenced close or one from an unknown user names nobody, yet the
        // board is still taken as closed.
        QVERIFY(!CGlobal::Instance().IsOtherShareBoard());
    }

    // Nicknames are other users' text: shown as written, never as markup.
    void nicknamesArePlainText()
    {
        QVERIFY(joinRoom());
        // Changed after joining and before the share, so the toast is built from the new name.
        m_room.record(kAttendee)->SetNickName(QStringLiteral("<b>李四</b>"));
        ShownToasts shown;
        QVERIFY(post(2121, kAttendee, "", 0));
        // Waits for a single toast of any text, since the raw text may hold the name in escaped
        // form and would then not match the name as written.
        QTRY_COMPARE(shown.texts().size(), 1);
        // Reading the toast as HTML and back to plain text gives what the user sees. Had the name
        // gone in unescaped, its tags would be taken as bold markup and be missing from the
        // result.
        QCOMPARE(QTextDocumentFragment::fromHtml(shown.texts().first()).toPlainText(),
                 QStringLiteral("<b>李四</b> 开启共享"));
    }

    // ---- the local share ended by a host ----

    void aHostEndsTheOwnShare_data()
    {
        // The stop column is the capture call and the close column the signalling call, both
        // following the kind of the own share. The silent row still expects both and goes without
        // the toast alone.
        QTest::addColumn<int>("own");
        QTest::addColumn<int>("lParam");
        QTest::addColumn<QString>("stop");
        QTest::addColumn<QString>("close");
        QTest::addColumn<QString>("toast");
        QTest::newRow("screen") << int(Kind::Display) << 0 << "CZelRTCHelper::StopDisplayShare"
                                << "CZelSignalHelper::CloseShareScreen" << "主持人结束您的共享";
        QTest::newRow("window") << int(Kind::Window) << 0 << "CZelRTCHelper::StopWindowShare"
                                << "CZelSignalHelper::CloseShareWindow" << "主持人结束您的共享";
        QTest::newRow("window, silent") << int(Kind::Window) << 1 << "CZelRTCHelper::StopWindowShare"
                                        << "CZelSignalHelper::CloseShareWindow" << "";
    }
    void aHostEndsTheOwnShare()
    {
        QFETCH(int, own);
        QFETCH(int, lParam);
        QFETCH(QString, stop);
        QFETCH(QString, close);
        QFETCH(QString, toast);
        QVERIFY(joinRoom());
        QVERIFY(shareOwn(Kind(own)));
        // The room must be seen minimized first; otherwise the later check that it is back would
        // prove nothing.
        QTRY_VERIFY(room()->isMinimized());
        ZelSim::clearJournal();
        ShownToasts shown;
        ZelSim::broadcast({Kind(own) == Kind::Window ? WM_ADMIN_CLOSE_MY_SHAREWINDOW : WM_ADMIN_CLOSE_MY_SHARESCREEN, 0,
                           uintptr_t(lParam), {}, kHost, kLocal, {}});
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::callCount(stop), 1);
        // The signalling still held the local user as the sharer: told once.
        QCOMPARE(ZelSim::callCount(close), 1);
        if (toast.isEmpty())
            QVERIFY(shown.texts().filter(QStringLiteral("结束您的共享")).isEmpty());
        else
            QTRY_COMPARE(shown.count(toast), 1);
        QVERIFY(!QGlobalData::Instance().IsSelfShare());
        // The room is back.
        QTRY_VERIFY(!room()->isMinimized());
        QVERIFY(room()->isVisible());
        QVERIFY(!room()->GetShareDesktopFramePtr()->isVisible());
    }

    // A meeting entered by share code ends with the share, saying why.
    void aShareCodeMeetingEndsWithItsShare_data()
    {
        // There is no row for a window ended by a host: the byHost branch below broadcasts the
        // screen message whatever the kind, so such a row would need the window message chosen
        // first, as aHostEndsTheOwnShare does.
        QTest::addColumn<int>("own");
        QTest::addColumn<bool>("byHost");
        QTest::addColumn<QString>("message");
        QTest::newRow("screen, own end") << int(Kind::Display) << false << "我 结束共享";
        QTest::newRow("screen, host") << int(Kind::Display) << true << "主持人结束您的共享";
        QTest::newRow("window, own end") << int(Kind::Window) << false << "我 结束共享 ";
    }
    void aShareCodeMeetingEndsWithItsShare()
    {
        QFETCH(int, own);
        QFETCH(bool, byHost);
        QFETCH(QString, message);
        QVERIFY(joinRoom());
        QVERIFY(shareOwn(Kind(own)));
        // Set only once the share runs, and before it ends, because the end of the share is where
        // the type makes the difference.
        EnterMeetingManager::GetInstance()->SetEnterMeetingType(3);
        // A spy records from its creation on, so it has to exist before either way of ending the
        // share is taken.
        QSignalSpy ends(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigShowMainWidget);
        ShownToasts shown;
        if (byHost) {
            ZelSim::broadcast({WM_ADMIN_CLOSE_MY_SHARESCREEN, 0, 0, {}, kHost, kLocal, {}});
            QVERIFY(ZelSim::settle());
        } else {
            // The user ends it from the toolbar's button and confirms.
            QTest::mouseClick(m_room.toolbar()->button(QStringLiteral("toolButtonShareScreen")), Qt::LeftButton);
            // The click on the toolbar only asks; the share ends once the box is confirmed, so a
            // missing box fails the test here instead of crashing on the next line.
            DlgLumoMsgBox* ask = DlgLumoMsgBox::NonblockTip();
            QVERIFY(ask);
            QTest::mouseClick(ask->okButton(), Qt::LeftButton);
        }
        QTRY_COMPARE(ends.count(), 1);
        QCOMPARE(ends.first().value(0).toInt(), 65566);
        QCOMPARE(ends.first().value(1).toString(), message);
        // The reason travels in the signal's second argument and must not be shown as a toast in
        // the room as well.
        QVERIFY(shown.texts().filter(QStringLiteral("结束")).isEmpty());
    }

    // ---- the local host ends another's share ----

    void theLocalHostEndsAnotherShare_data()
    {
        // Zero lets the close request succeed; the other value is preset as the call's result to
        // play a failed send.
        QTest::addColumn<int>("result");
        QTest::newRow("sent") << 0;
        QTest::newRow("not sent") << 4;
    }
    void theLocalHostEndsAnotherShare()
    {
        QFETCH(int, result);
        QVERIFY(joinRoom());
        ZelSim::broadcast({WM_SET_HOST, 0, 0, {}, kHost, kLocal, {}});
        QVERIFY(ZelSim::settle());
        // The role has to have arrived before the click: without it the request is not sent, as
        // anAttendeeCannotEndAnotherShare checks.
        QTRY_COMPARE(m_room.local()->GetRole(), 1);
        QVERIFY(ZelSim::startAttendeeShare(kAttendee, 1));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(hasShareTile(kAttendee));
        QVERIFY(CGlobal::Instance().IsOtherShareScreen());
        if (result != 0)
            ZelSim::setResult(QStringLiteral("CZelSignalHelper::CloseCurrentRemoteShare"), result);
        ShownToasts shown;
        QTest::mouseClick(m_room.toolbar()->button(QStringLiteral("toolButtonShareScreen")), Qt::LeftButton);
        DlgLumoMsgBox* ask = DlgLumoMsgBox::NonblockTip();
        QVERIFY(ask);
        QCOMPARE(ask->messageText(), QStringLiteral("确认结束共享？"));
        QTest::mouseClick(ask->okButton(), Qt::LeftButton);
        QVERIFY(ZelSim::settle());
        // One call in both rows, so a failed send is not tried again on its own.
        ZEL_COMPARE_CALLS("CZelSignalHelper::CloseCurrentRemoteShare", 1);
        if (result == 0) {
            // The meeting tells everybody; the share view ends with it.
            QTRY_COMPARE(shown.count(QStringLiteral("主持人结束 李四 的共享")), 1);
            QTRY_VERIFY(!hasShareTile(kAttendee));
            QVERIFY(!CGlobal::Instance().IsOtherShareScreen());
        } else {
            // Nothing went out: the other share still runs.
            QVERIFY(CGlobal::Instance().IsOtherShareScreen());
            QVERIFY(hasShareTile(kAttendee));
        }
    }

    void anAttendeeCannotEndAnotherShare()
    {
        QVERIFY(joinRoom());
        QVERIFY(ZelSim::startAttendeeShare(kAttendee, 1));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(CGlobal::Instance().IsOtherShareScreen());
        // Called directly, past the button and its question, so that the refusal is shown to lie
        // in the room's own method.
        room()->share_localCloseOtherShareScreen();
        ZEL_COMPARE_CALLS("CZelSignalHelper::CloseCurrentRemoteShare", 0);
        QVERIFY(CGlobal::Instance().IsOtherShareScreen());
    }

    // ---- leaving ----

    void leavingStopsTheCaptureOfTheOwnKind_data()
    {
        QTest::addColumn<int>("own");
        QTest::addColumn<QString>("stop");
        QTest::addColumn<QString>("otherStop");
        QTest::newRow("screen") << int(Kind::Display) << "CZelRTCHelper::StopDisplayShare"
                                << "CZelRTCHelper::StopWindowShare";
        QTest::newRow("window") << int(Kind::Window) << "CZelRTCHelper::StopWindowShare"
                                << "CZelRTCHelper::StopDisplayShare";
    }
    void leavingStopsTheCaptureOfTheOwnKind()
    {
        QFETCH(int, own);
        QFETCH(QString, stop);
        QFETCH(QString, otherStop);
        QVERIFY(joinRoom());
        QVERIFY(shareOwn(Kind(own)));
        ZelSim::clearJournal();
        // Nothing is awaited afterwards: the capture must have been stopped by the time this call
        // returns.
        room()->on_ExitMeeting(MEETING_END_LEAVE);
        QCOMPARE(ZelSim::callCount(stop), 1);
        QCOMPARE(ZelSim::callCount(otherStop), 0);
    }

    // ---- records that do not make sense ----

    void oddRecordsAreLoggedAndSkipped_data()
    {
        // Covers each of the ids 2118 to 2124 with an empty id or one that belongs to nobody in
        // the meeting. In the "nobody's share" row the host is known and only the sharer is
        // missing.
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("acting");
        QTest::addColumn<QString>("target");
        QTest::newRow("open screen, nobody") << 2121 << "" << "";
        QTest::newRow("open window, nobody") << 2122 << "" << "";
        QTest::newRow("close screen, nobody") << 2119 << "" << "";
        QTest::newRow("close window, a stranger") << 2120 << "u99999" << "";
        QTest::newRow("host close, nobody's share") << 2123 << "u10009" << "";
        QTest::newRow("host close, a stranger's") << 2124 << "u99999" << "u88888";
        QTest::newRow("board close, nobody") << 2118 << "" << "";
    }
    void oddRecordsAreLoggedAndSkipped()
    {
        QFETCH(int, id);
        QFETCH(QString, acting);
        QFETCH(QString, target);
        QVERIFY(joinRoom());
        ShownToasts shown;
        QVERIFY(post(id, acting.toStdString(), target.toStdString(), 0));
        QVERIFY(room());
        // This word occurs in each share toast expected in this class, so the filter catches any
        // of them, whatever the name or role in front.
        QVERIFY(shown.texts().filter(QStringLiteral("共享")).isEmpty());
        QVERIFY(!QGlobalData::Instance().IsSelfShare());
    }

    // ---- the screenshot ban ----

    void theScreenshotBanProtectsTheRoomUnlessItRecords()
    {
        QVERIFY(joinRoom());
        // An lParam of 1 switches the ban on, the 0 at the end switches it off.
        QVERIFY(post(2200, kHost, "", 1));
        QVERIFY(CGlobal::Instance().m_bForbidScreenShot);
        QVERIFY(ZelSim::isExcludedFromCapture(room()));
        // The picture-in-picture window may not exist, in which case there is nothing to check; if
        // it does, the ban has to cover it like the room.
        if (QWidget* pip = QtVideoHelper::GetPicInPicWidgetPtr())
            QVERIFY(ZelSim::isExcludedFromCapture(pip));
        // A local recording captures the room: the ban waits for its end.
        room()->toggleLocalRecording();
        QTRY_VERIFY(!ZelSim::isExcludedFromCapture(room()));
        // The second toggle ends the recording. No new broadcast is sent, so the exclusion has to
        // come back from the ban still in force.
        room()->toggleLocalRecording();
        QTRY_VERIFY(ZelSim::isExcludedFromCapture(room()));
        QVERIFY(post(2200, kHost, "", 0));
        QVERIFY(!ZelSim::isExcludedFromCapture(room()));
    }
};

// The test class is declared in a .cpp file, so its moc output has to be included below, after the
// class; without it the Q_OBJECT members would have no definitions.
ZEL_TEST_MAIN(TstShareReactions)
#include "tst_sharereactions.moc"
