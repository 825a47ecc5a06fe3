// The per-attendee menu, the rename dialog and the raised-hand hint in a
// running meeting: the user opens the menu from a tile's more button,
// presses a row, and the room asks the meeting (the stand-in), whose answer
// changes what everybody sees.
#include "RoomFixture.h"
#include "ToastProbe.h"

#include "ZelMeetingMsg.h"

#include "Common/ModalRunner.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "MeetingRoom/Attendees/ChatWidget.h"
#include "MeetingRoom/Attendees/MeetingModifyNameDlg.h"
#include "MeetingRoom/Attendees/MeetingroomRaiseHandWgt.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussionIn.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Shell/ResizeableWindowWidget.h"
#include "MeetingRoom/Toolbar/MoreMenuItem.h"
#include "MeetingRoom/Toolbar/MoreMenuWidget.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using namespace ControllerTest;

namespace {

CVideoCtrl* record(const char* userId) { return QGlobalData::Instance().GetVideoCtrPtrByUserID(userId); }
CVideoCtrl* local() { return QGlobalData::Instance().GetLocalVideoCtrlPtr(); }

const ZelSim::Member* member(const std::vector<ZelSim::Member>& members, const std::string& userId)
{
    for (const ZelSim::Member& m : members)
        if (m.customer.device_id == userId)
            return &m;
    return nullptr;
}

// The attendee's tile as the screen module shows it.
QWidget* tileOf(const std::string& userId)
{
    for (QWidget* w : room()->findChildren<QWidget*>(QStringLiteral("zelScreenTile")))
        if (w->property("userId").toString() == QString::fromStdString(userId))
            return w;
    return nullptr;
}

// Types the text as a keyboard or input method does: one key event per
// character, carrying it (QTest::keyClicks knows Latin-1 keys only).
void type(QWidget* w, const QString& text)
{
    for (const uint c : text.toUcs4())
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString::fromUcs4(&c, 1), Qt::NoModifier);
}

MeetingModifyNameDlg* renameDialog() { return room()->findChild<MeetingModifyNameDlg*>(); }

} // namespace

class TstAttendeeMenu : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;
    RoomTest::RoomFixture m_room;

    // The "owner" account hosts; two guests and an audience member join.
    [[nodiscard]] bool joinAsHost(const char* guestName = "李四")
    {
        if (!m_room.join(RoomTest::Join::asHost()))
            return false;
        ZelSim::joinAttendee("u20001", guestName, 3, 1, true, true);
        ZelSim::joinAttendee("u20003", "王五", 3, 1, false, false);
        ZelSim::joinAttendee("u20005", "赵六", 3, 0, false, false);
        if (!ZelSim::settle()
            || !QTest::qWaitFor([] { return record("u20001") && record("u20003") && record("u20005"); }, 60000)
            || local()->GetRole() != 1)
            return false;
        // The meeting has an audience once the room has sorted its attendees.
        if (!QTest::qWaitFor([] { return QGlobalData::Instance().m_bHasViewer; }, 60000))
            return false;
        ZelSim::clearJournal();
        return true;
    }

    // Opens the menu as the user does: the more button of the attendee's
    // tile, or (an audience member has no tile) the attendee list's more
    // button, which hands the room the record.
    MoreMenuWidget* openMenu(const std::string& userId)
    {
        MoreMenuWidget* menu = room()->GetMoreMenuPtr();
        CVideoCtrl* target = QGlobalData::Instance().GetVideoCtrPtrByUserID(userId);
        if (!target)
            return nullptr;
        if (target->GetIdentity() == 0) {
            emit QGlobalDataSignals::Instance().sigClickAttendeeMore(target);
        } else {
            QWidget* tile = nullptr;
            if (!QTest::qWaitFor([&] { return (tile = tileOf(userId)) && tile->isVisible(); }, 60000))
                return nullptr;
            tile->grab();
            const QRect more = tile->property("moreRect").toRect();
            if (more.isEmpty())
                return nullptr;
            QTest::mouseClick(tile, Qt::LeftButton, {}, more.center());
        }
        if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 60000))
            return nullptr;
        return QString::fromStdString(userId) == menu->currentContact().qstrUserID ? menu : nullptr;
    }

    // Presses the row that shows the text; false when the menu does not show it.
    [[nodiscard]] static bool press(MoreMenuWidget* menu, const QString& text)
    {
        MoreMenuItem* row = menu->itemByText(text);
        if (!row) {
            qWarning() << "no row" << text << "in" << menu->visibleItems();
            return false;
        }
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(60, row->height() / 2));
        return ZelSim::settle();
    }

private slots:
    void initTestCase()
    {
        m_run.begin();
        MeetingRoomDialog::SetCursorPosSource([] { return QPoint(200, 200); });
    }
    void cleanupTestCase() { m_run.end(); }
    void cleanup()
    {
        ModalRunner::clearAnswerer();
        hideBox();
        if (room())
            if (MeetingModifyNameDlg* dlg = renameDialog())
                delete dlg;
        QVERIFY(m_room.close());
        clearToasts();
    }

    // Each row's request reaches the meeting, whose answer the room shows.
    void rowsAskTheMeeting_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("toast");
        QTest::newRow("invite to speak") << "u20003" << "邀请发言" << "CZelSignalHelper::InviteSpeak" << "已发出邀请发言请求";
        QTest::newRow("close the camera") << "u20001" << "关闭摄像头" << "CZelSignalHelper::CloseCustomerCamera" << "";
        QTest::newRow("ask for the camera") << "u20003" << "打开摄像头" << "CZelSignalHelper::CloseCustomerCamera"
                                            << "已发送打开摄像头请求";
        QTest::newRow("make audience") << "u20001" << "设为观众" << "CZelSignalHelper::RemoveGuest" << "";
        QTest::newRow("make guest") << "u20005" << "设为嘉宾" << "CZelSignalHelper::NameGuest" << "";
        QTest::newRow("show to everybody") << "u20001" << "全员看TA" << "CZelSignalHelper::SetFocusUserMeeting"
                                           << "已开启全员看TA，可在参会者页面关闭";
    }
    void rowsAskTheMeeting()
    {
        QFETCH(QString, user);
        QFETCH(QString, row);
        QFETCH(QString, call);
        QFETCH(QString, toast);
        QVERIFY(joinAsHost());
        const std::string userId = user.toStdString();
        MoreMenuWidget* menu = openMenu(userId);
        QVERIFY(menu);
        QVERIFY(press(menu, row));
        QVERIFY(!menu->isVisible());
        QCOMPARE(ZelSim::callCount(call), 1);
        QCOMPARE(lastArgs(call).value(1).toString(), user);
        if (!toast.isEmpty())
            QCOMPARE(toastCount(toast), 1);
        const std::vector<ZelSim::Member> members = ZelSim::meeting().members;
        const ZelSim::Member* m = member(members, userId);
        QVERIFY(m);
        if (row == QStringLiteral("关闭摄像头"))
            QCOMPARE(m->customer.camera_open, 0);
        else if (row == QStringLiteral("打开摄像头"))
            QVERIFY(m->askedToOpenCamera);
        else if (row == QStringLiteral("设为观众"))
            QTRY_COMPARE(record("u20001")->GetIdentity(), 0);
        else if (row == QStringLiteral("设为嘉宾"))
            QTRY_COMPARE(record("u20005")->GetIdentity(), 1);
        else if (row == QStringLiteral("全员看TA"))
            QTRY_VERIFY(record("u20001")->m_bAllLook);
    }

    // Some platforms activate every window that shows, a notice that takes
    // no focus as well: a toast coming while the menu is open leaves it open.
    void aNoticeLeavesTheMenuOpen()
    {
        QVERIFY(joinAsHost());
        MoreMenuWidget* menu = openMenu("u20001");
        QVERIFY(menu);
        QTRY_VERIFY(menu->isActiveWindow());
        QVERIFY(ToastProbe::noticeShownAndActivated(QStringLiteral("主持人已开启全员静音")));
        QVERIFY(menu->isVisible());
        QVERIFY(press(menu, QStringLiteral("发消息")));
        QTRY_COMPARE(room()->GetChatWidgetPtr()->selectedUserId(), QStringLiteral("u20001"));
    }

    void sendMessageChoosesThePrivateRecipient()
    {
        QVERIFY(joinAsHost());
        MoreMenuWidget* menu = openMenu("u20003");
        QVERIFY(menu);
        QVERIFY(press(menu, QStringLiteral("发消息")));
        QTRY_VERIFY(room()->form()->WidgetAttendeeAndChat->isVisible());
        QCOMPARE(room()->GetChatWidgetPtr()->selectedUserId(), QStringLiteral("u20003"));
    }

    // The rename row opens the dialog with the name; what the user types
    // becomes the attendee's name in the meeting, or the own one.
    void renameByTyping_data()
    {
        QTest::addColumn<bool>("self");
        QTest::addColumn<bool>("byReturn");
        QTest::newRow("another attendee") << false << false;
        QTest::newRow("the own name") << true << false;
        // OK is the default button, also while the meeting holds Return back.
        QTest::newRow("another attendee, Return") << false << true;
    }
    void renameByTyping()
    {
        QFETCH(bool, self);
        QFETCH(bool, byReturn);
        QVERIFY(joinAsHost());
        const std::string userId = self ? local()->GetUserID() : std::string("u20003");
        MoreMenuWidget* menu = openMenu(userId);
        QVERIFY(menu);
        QVERIFY(press(menu, QStringLiteral("改名")));
        MeetingModifyNameDlg* dlg = renameDialog();
        QVERIFY(dlg);
        QTRY_VERIFY(dlg->isVisible());
        QCOMPARE(dlg->edit()->text(), self ? local()->GetNickName() : QStringLiteral("王五"));
        dlg->edit()->setFocus();
        QTest::keyClick(dlg->edit(), Qt::Key_A, Qt::ControlModifier);
        type(dlg->edit(), QStringLiteral(" 新名字 "));
        if (byReturn)
            QTest::keyClick(dlg->edit(), Qt::Key_Return);
        else
            QTest::mouseClick(dlg->acceptButton(), Qt::LeftButton);
        QVERIFY(ZelSim::settle());
        const QString call = self ? QStringLiteral("CZelSignalHelper::ModifyNicknameInMeet")
                                  : QStringLiteral("CZelSignalHelper::ModifyOtherNickName");
        QCOMPARE(ZelSim::callCount(call), 1);
        CVideoCtrl* target = self ? local() : record("u20003");
        QTRY_COMPARE(target->GetNickName(), QStringLiteral("新名字"));
        QVERIFY(!room()->isRenamePending());
        QTRY_VERIFY(!renameDialog());
    }

    // Escape leaves the name as it was and the dialog goes away.
    void escapeCancelsTheRename()
    {
        QVERIFY(joinAsHost());
        MoreMenuWidget* menu = openMenu("u20003");
        QVERIFY(menu);
        QVERIFY(press(menu, QStringLiteral("改名")));
        QPointer<MeetingModifyNameDlg> dlg = renameDialog();
        QVERIFY(dlg);
        QTRY_VERIFY(dlg->isVisible());
        dlg->edit()->setFocus();
        type(dlg->edit(), QStringLiteral("五"));
        QTest::keyClick(dlg->edit(), Qt::Key_Escape);
        QTRY_VERIFY(dlg.isNull());
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::callCount("CZelSignalHelper::ModifyOtherNickName"), 0);
        QVERIFY(!room()->isRenamePending());
        QCOMPARE(record("u20003")->GetNickName(), QStringLiteral("王五"));
    }

    // An attendee who leaves while the menu is open: the press is logged
    // and asks nothing of the meeting.
    void attendeeLeftBeforeThePress_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("call");
        QTest::newRow("remove") << "请出会议" << "CZelSignalHelper::Kickout";
        QTest::newRow("administrator") << "设为管理员" << "CZelSignalHelper::AssignmentAdmin";
        QTest::newRow("host") << "转让主持人" << "CZelSignalHelper::AssignmentHost";
        QTest::newRow("mute") << "静音" << "CZelSignalHelper::MuteCustomer";
        QTest::newRow("audience") << "设为观众" << "CZelSignalHelper::RemoveGuest";
        QTest::newRow("show to everybody") << "全员看TA" << "CZelSignalHelper::SetFocusUserMeeting";
        QTest::newRow("rename") << "改名" << "";
    }
    void attendeeLeftBeforeThePress()
    {
        QFETCH(QString, row);
        QFETCH(QString, call);
        QVERIFY(joinAsHost());
        MoreMenuWidget* menu = openMenu("u20001");
        QVERIFY(menu);
        ZelSim::leaveAttendee("u20001");
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(!record("u20001"));
        ZelSim::clearJournal();
        LogCapture log;
        menu->show();
        QVERIFY(press(menu, row));
        QVERIFY(log.contains(QStringLiteral("no longer has")));
        if (!call.isEmpty())
            QCOMPARE(ZelSim::callCount(call), 0);
        QVERIFY(!renameDialog());
        QVERIFY(!menu->isVisible());
    }

    // The attendee leaves while the rename dialog is open: OK renames nobody.
    void renameAfterTheAttendeeLeft()
    {
        QVERIFY(joinAsHost());
        MoreMenuWidget* menu = openMenu("u20003");
        QVERIFY(menu);
        QVERIFY(press(menu, QStringLiteral("改名")));
        QPointer<MeetingModifyNameDlg> dlg = renameDialog();
        QVERIFY(dlg);
        ZelSim::leaveAttendee("u20003");
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(!record("u20003"));
        LogCapture log;
        QTest::mouseClick(dlg->acceptButton(), Qt::LeftButton);
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::callCount("CZelSignalHelper::ModifyOtherNickName"), 0);
        QVERIFY(!room()->isRenamePending());
        QVERIFY(log.contains(QStringLiteral("has left")));
        QTRY_VERIFY(dlg.isNull());
    }

    // While the attendee sits in a running breakout group the host role is
    // not handed over; the refusal says so in plain words, whatever the
    // attendee is called.
    void transferRefusedInGroupsInPlainWords()
    {
        QVERIFY(joinAsHost("<b>李四</b>"));
        MeetingRoomGroupDiscussionIn* groups = room()->GetGroupDiscussionInPtr();
        QVERIFY(groups);
        groups->SetDiscussionGroupStatus(2);
        // The member's client lacks breakout groups (status 2).
        QVERIFY(ZelSim::postBreakout(WM_SYNC_DISCUSS_GROUP_MEMBER,
                                     R"({"gr_id":"g1","u_list":[{"uuid":"u20001","u_n":"enc:x","u_s":2}]})"));
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(groups->GetMemberStatusByUserId(QStringLiteral("u20001")), 2);
        QString said;
        ModalRunner::setAnswerer([&said](QDialog* box) {
            if (auto* lumo = qobject_cast<DlgLumoMsgBox*>(box))
                said = lumo->messageText();
            return 1;
        });
        MoreMenuWidget* menu = openMenu("u20001");
        QVERIFY(menu);
        QVERIFY(press(menu, QStringLiteral("转让主持人")));
        groups->SetDiscussionGroupStatus(0);
        QCOMPARE(said, QStringLiteral("不支持控制分组讨论，请先结束分组讨论后再转让主持人"));
        QCOMPARE(ZelSim::callCount("CZelSignalHelper::AssignmentHost"), 0);
    }

    // A raised hand shows the hint above the toolbar's attendee button; a
    // click on it opens the attendee panel and takes the hint away.
    void raisedHandHintOpensThePanel()
    {
        QVERIFY(joinAsHost());
        MeetingroomRaiseHandWgt* hint = room()->GetRaiseHandHintPtr();
        QVERIFY(!hint->isVisible());
        QVERIFY(!room()->form()->WidgetAttendeeAndChat->isVisible());
        QVERIFY(ZelSim::raiseHand("u20001", true));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(hint->isVisible());
        QCOMPARE(hint->size(), QSize(46, 39));
        ToolBarWidget* toolbar = room()->GetToolbarWidget();
        const QPoint at = toolbar->mapTo(room(), QPoint(0, 0));
        QCOMPARE(hint->pos(), QPoint(at.x() + toolbar->attendeeOffset().x() + 7, at.y() - hint->height() - 7));
        QSignalSpy clicked(hint, &MeetingroomRaiseHandWgt::raiseHandWgtClicked);
        QTest::mouseClick(hint->button(), Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        QVERIFY(!hint->isVisible());
        QVERIFY(!room()->raiseHandTimer()->isActive());
        QTRY_VERIFY(room()->form()->WidgetAttendeeAndChat->isVisible());
    }
};

ZEL_PROGRAM_TEST_MAIN(TstAttendeeMenu)
#include "tst_attendeemenu.moc"
