// Meeting-wide state in the room: chat lines raise the chat dot, the answers
// to the local applications to record and to speak act, password changes
// reach the invitation and the settings, a meeting ended by an operator or
// its initiator closes with its end text, and the breakout rights and data
// reach their dialogs. Driven end to end through the stand-in where it can.
#include "RoomFixture.h"

#include "../../support/AttendeeListProbe.h"
#include "MeetingRoom/Attendees/AttendeeMyWidget.h"
#include "MeetingRoom/Attendees/AttendeeWidget.h"
#include "MeetingRoom/Attendees/ChatBubble.h"
#include "MeetingRoom/Attendees/ChatWidget.h"
#include "ZelSimChat.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsBasicSettingDlg.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussion.h"
#include "MeetingRoom/Breakout/GroupDiscussionPersonInfo.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussionIn.h"
#include "MeetingRoom/Toolbar/MoreMenuWidget.h"
#include "MeetingRoom/Toolbar/RecordFloatBar.h"
#include "MeetingRoom/Toolbar/ToolBarMoreWidget.h"
#include "MeetingRoom/Toolbar/ToolbarMoreButton.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "MeetingRoom/Toolbar/ToolbarButton.h"
#include "QGlobalDataSignals.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolButton>

using namespace ControllerTest;

namespace {

// An empty replier in a data row becomes no replier at all. The rows that use it expect the host's
// wording in the toast.
std::optional<std::string> replierOf(const QString& user)
{
    return user.isEmpty() ? std::nullopt : std::optional<std::string>(user.toStdString());
}

} // namespace

class TstMeetingState : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;
    RoomTest::RoomFixture m_room;

    // Every test starts here. False means that the join failed or that u20001 is absent, and the
    // tests that name an administrator depend on that attendee having role 2.
    [[nodiscard]] bool joinRoom()
    {
        if (!m_room.join(RoomTest::Join().withDevices(false, false)))
            return false;
        // An administrator beside the host.
        CVideoCtrl* admin = m_room.record("u20001");
        if (!admin)
            return false;
        admin->SetRole(2);
        // The settings object lives on from the meeting before.
        CGlobal::Instance().SetDiscussNotRunning(true);
        return true;
    }
    CVideoCtrl* local() const { return m_room.local(); }
    ChatWidget* chat() { return room()->GetChatWidgetPtr(); }
    bool chatDot() { return m_room.toolbar()->isChatDotShown(); }
    // The user opens the attendee's menu from its row's more button.
    [[nodiscard]] bool pressAttendeeMore(const char* userId)
    {
        // Without hiding it first, a menu still open from an earlier press would make the final
        // visibility check pass.
        room()->GetMoreMenuPtr()->hide();
        AttendeeMyWidget* list = AttendeeListProbe::openRoomList(room());
        // The press is tried only once the row exists, as the condition stops at the first
        // failure.
        if (!AttendeeListProbe::waitForRow(list, userId)
            || !AttendeeListProbe::press(list, userId, AttendeeRowRules::ButtonMore))
            return false;
        return room()->GetMoreMenuPtr()->isVisible();
    }

private slots:
    void initTestCase() { m_run.begin(); }
    void cleanupTestCase() { m_run.end(); }
    void cleanup()
    {
        // The question box is put away before the room closes, and toasts are cleared last so that
        // those raised while closing do not count in the next test.
        hideBox();
        QVERIFY(m_room.close());
        clearToasts();
    }

    // ---- chat -----------------------------------------------------------------

    void chatLineRaisesTheDot()
    {
        QVERIFY(joinRoom());
        QVERIFY(!chatDot());
        // The line is posted in its encoded form, and the bubble below must show the decoded text.
        const QString text = QString::fromLatin1(ZelSim::chatText(QStringLiteral("大家好"), 2, "u10009", "0"));
        QVERIFY(ZelSim::postChatMessage(ZelSim::ChatLine{text, QStringLiteral("u10009"), QStringLiteral("all"), 1}));
        QVERIFY(ZelSim::settle());
        // QCOMPARE wants the same type on both sides, hence the size_t.
        QCOMPARE(chat()->bubbles().size(), size_t(1));
        // Points into the chat's own list, so it is good only while no bubble is added or removed.
        const ChatBubble::Row* bubble = &chat()->bubbles().front();
        QCOMPARE(bubble->messageText(), QStringLiteral("大家好"));
        // The line was posted with the sender's id only; the heading must show the name that
        // belongs to it.
        QCOMPARE(bubble->headingText(), QStringLiteral("赵主持："));
        QVERIFY(!bubble->isOwn());
        QVERIFY(chatDot());
        // The record that came with the message must be released once the line is shown.
        QCOMPARE(ZelSim::livePayloads(QStringLiteral("chatRecord")), 0);
    }

    void emptyChatRecordsAddNothing_data()
    {
        QTest::addColumn<bool>("withRecord");
        // The first row posts a message with no record at all, the second a record whose fields
        // are all left at their defaults.
        QTest::newRow("no record") << false;
        QTest::newRow("empty texts") << true;
    }
    void emptyChatRecordsAddNothing()
    {
        QFETCH(bool, withRecord);
        QVERIFY(joinRoom());
        // Has to exist before the post to see the message go by. Without proof of arrival, an
        // empty chat would also pass if nothing had been delivered.
        MsgIds received;
        QVERIFY(ZelSim::postChatMessage(withRecord ? std::optional<ZelSim::ChatLine>(ZelSim::ChatLine{})
                                                   : std::nullopt));
        QVERIFY(ZelSim::settle());
        // The message reached the room, which took its record and added nothing.
        QTRY_VERIFY(received.ids.contains(WM_CHAT_MESSAGE));
        QTRY_COMPARE(ZelSim::livePayloads(QStringLiteral("chatRecord")), 0);
        QVERIFY(chat()->bubbles().empty());
        QVERIFY(!chatDot());
    }

    void allGroupsChat_data()
    {
        QTest::addColumn<bool>("own");
        QTest::newRow("another's") << false;
        QTest::newRow("own, no dot") << true;
    }
    void allGroupsChat()
    {
        QFETCH(bool, own);
        QVERIFY(joinRoom());
        // The library hands the text over as Base64.
        MeetingChatRecord line{QString::fromLatin1(QStringLiteral("各组注意").toUtf8().toBase64()), QStringLiteral("我"),
                               QStringLiteral("全体讨论组"), 2};
        // The record sits on the stack and is passed as a bare address. That works because the
        // call is direct: the room must finish with it before returning and must not free it.
        room()->UpdateChatMessage(reinterpret_cast<uintptr_t>(&line), true, own);
        QCOMPARE(chat()->bubbles().size(), size_t(1));
        QCOMPARE(chat()->bubbles().front().messageText(), QStringLiteral("各组注意"));
        QVERIFY(chat()->bubbles().front().headingText().contains(QStringLiteral("全体讨论组")));
        // The user's own line gets a bubble like any other but leaves the dot off.
        QCOMPARE(chatDot(), !own);
    }

    // ---- answers to the application to record ------------------------------------

    // The user applies through the record command's question, as in the room.
    void recordAnswer_data()
    {
        QTest::addColumn<bool>("agree");
        QTest::addColumn<QString>("replier");
        QTest::addColumn<QString>("toast");
        QTest::newRow("agreed by the host") << true << QString() << "主持人同意您的录制申请";
        QTest::newRow("agreed by the administrator") << true << "u20001" << "管理员同意您的录制申请";
        // Agreement from someone the room cannot place still starts the recording, but no one is
        // named as agreeing: the toast is the one for recording the whole screen.
        QTest::newRow("agreed by a stranger") << true << "u77777" << "正在录制整个屏幕";
        QTest::newRow("refused by the host") << false << QString() << "主持人拒绝您的录制申请";
        QTest::newRow("refused by the administrator") << false << "u20001" << "管理员拒绝您的录制申请";
        // A refusal by an unknown replier falls back to the host's wording, unlike the agreement
        // above.
        QTest::newRow("refused by a stranger") << false << "u77777" << "主持人拒绝您的录制申请";
    }
    void recordAnswer()
    {
        QFETCH(bool, agree);
        QFETCH(QString, replier);
        QFETCH(QString, toast);
        QVERIFY(joinRoom());
        QVERIFY(ZelSim::setApplicationAnswer(ZelSim::Application::Record, agree, replierOf(replier)));
        // The more menu's record row, which the menu never shows for now.
        room()->onMoreRecordInMeeting();
        // Without the right to record, the command asks first. The request is sent only when the
        // user presses OK, which the count of 1 below confirms.
        QTRY_VERIFY(boxShows(MsgDlgBox_ApplyRecord, QStringLiteral("您没有录制权限")));
        QTest::mouseClick(QDlgMessageBox::s_pInst->okButton(), Qt::LeftButton);
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::RequestpermissionRecord")), 1);
        QTRY_COMPARE(toastCount(toast), 1);
        // Permission, the running recording, the float bar and the status report go together:
        // agreement turns on all of them with one UpdateRecordStatus call, refusal none.
        QCOMPARE(room()->isRecordPermitted(), agree);
        QCOMPARE(room()->isLocalRecording(), agree);
        QCOMPARE(room()->recordFloatBar()->isVisible(), agree);
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::UpdateRecordStatus")), agree ? 1 : 0);
        // A refused request must not announce a recording either.
        if (!agree)
            QCOMPARE(toastCount(QStringLiteral("正在录制整个屏幕")), 0);
    }

    // An agreement works as a toggle. The first one starts the recording; the second finds it
    // running and stops it, while the permission stays granted.
    void agreementWhileRecordingStopsIt()
    {
        QVERIFY(joinRoom());
        ZelSim::postRecord(WM_RECORD_IN_MEETING_ANSWER, ZelSim::makeRecord(), 0);
        QVERIFY(ZelSim::settle());
        QVERIFY(room()->recordFloatBar()->isVisible());
        QVERIFY(room()->recordFloatBar()->isRecording());
        // Drops what the start announced, so the empty list at the end speaks for the stop alone.
        clearToasts();
        CZelSignalHelper::GetInstance()->RequestpermissionRecord();
        QVERIFY(ZelSim::settle());
        QVERIFY(!room()->recordFloatBar()->isVisible());
        QVERIFY(!room()->recordFloatBar()->isRecording());
        QVERIFY(!room()->isLocalRecording());
        QVERIFY(room()->isRecordPermitted());
        QVERIFY(toastTexts().isEmpty());
    }

    void answerWithoutRecordChangesNothing_data()
    {
        QTest::addColumn<int>("id");
        QTest::newRow("record") << int(WM_RECORD_IN_MEETING_ANSWER);
        QTest::newRow("speak") << int(WM_SPEECH_IN_MEETING_ANSWER);
    }
    void answerWithoutRecordChangesNothing()
    {
        QFETCH(int, id);
        QVERIFY(joinRoom());
        clearToasts();
        QSignalSpy applied(&QGlobalData::Instance(), &QGlobalData::sigApplySpeechVisible);
        MsgIds received;
        // Both parameters are zero, so the message carries no record. The room must receive it and
        // leave permission, float bar, speech signal and toasts untouched.
        ZelSim::post(id, 0, 0);
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(received.ids.contains(id));
        QVERIFY(!room()->isRecordPermitted());
        QVERIFY(!room()->recordFloatBar()->isVisible());
        QCOMPARE(applied.count(), 0);
        QVERIFY(toastTexts().isEmpty());
    }

    // ---- answers to the application to speak -----------------------------------

    void speechAnswer_data()
    {
        QTest::addColumn<bool>("agree");
        QTest::addColumn<QString>("replier");
        QTest::addColumn<QString>("toast");
        QTest::newRow("agreed by the host") << true << QString() << "主持人同意您的发言申请";
        QTest::newRow("agreed by the administrator") << true << "u20001" << "管理员同意您的发言申请";
        // Here an unknown replier gets the host's wording for agreement as well, which differs
        // from the answers about recording.
        QTest::newRow("agreed by a stranger") << true << "u77777" << "主持人同意您的发言申请";
        QTest::newRow("refused by the host") << false << QString() << "主持人拒绝您的发言申请";
        QTest::newRow("refused by the administrator") << false << "u20001" << "管理员拒绝您的发言申请";
        QTest::newRow("refused by a stranger") << false << "u77777" << "主持人拒绝您的发言申请";
    }
    void speechAnswer()
    {
        QFETCH(bool, agree);
        QFETCH(QString, replier);
        QFETCH(QString, toast);
        QVERIFY(joinRoom());
        // Starts with the microphone closed, so that an open one at the end can only be due to the
        // agreement.
        local()->SetOpenMic(false);
        QVERIFY(ZelSim::setApplicationAnswer(ZelSim::Application::Speech, agree, replierOf(replier)));
        // The host holds the microphones: the attendee panel offers to apply.
        ZelSim::Message forbid;
        forbid.id = 2094;
        forbid.from = "u10009";
        forbid.flag = false;
        ZelSim::broadcast(forbid);
        QVERIFY(ZelSim::settle());
        // Created after the broadcast has settled, so the single signal expected below belongs to
        // the application and its answer.
        QSignalSpy applied(&QGlobalData::Instance(), &QGlobalData::sigApplySpeechVisible);
        AttendeeWidget* panel = room()->GetAttendeeWidgetPtr();
        QVERIFY(AttendeeListProbe::openRoomList(room()));
        QPushButton* apply = panel->applySpeechButton();
        // The click lands at the centre of the button, which means nothing until the layout has
        // given it a size.
        QTRY_VERIFY(apply->isVisible() && apply->height() > 0);   // laid out
        QTest::mouseClick(apply, Qt::LeftButton);
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(toastCount(toast), 1);
        // The signal comes once for either answer; only the microphone tells agreement from
        // refusal.
        QCOMPARE(applied.count(), 1);
        QCOMPARE(local()->IsOpenMic(), agree);
    }

    // ---- password ----------------------------------------------------------------

    void passwordChanges()
    {
        QVERIFY(joinRoom());
        // Brings the settings dialog into being, so that the field and the check box can be
        // followed through the changes.
        room()->onMoreBasicMeetingSetting();
        MeetingMoreSettingsBasicSettingDlg* settings = room()->GetBasicSettingDlgPtr();
        QVERIFY(settings);
        QVERIFY(ZelSim::changePasswordBy("u10009", "1234"));
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(toastCount(QStringLiteral("主持人设置了入会密码")), 1);
        QCOMPARE(CGlobal::Instance().m_qstrMeetingPwd, QStringLiteral("1234"));
        QCOMPARE(settings->form().lePassword->text(), QStringLiteral("1234"));
        QVERIFY(settings->form().ckxNeedPasswod->isChecked());
        // A changed password needs a new invitation link. The count is cumulative: 1 after
        // setting, and 3 at the end once the modification and the removal have each asked again.
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::GetShortURL")), 1);

        QVERIFY(ZelSim::changePasswordBy("u20001", "5678"));
        QVERIFY(ZelSim::settle());
        // The wording depends on two things: the operator's role picks host or administrator, and
        // a password already in place turns "设置了" into "修改了".
        QTRY_COMPARE(toastCount(QStringLiteral("管理员修改了入会密码")), 1);
        QCOMPARE(CGlobal::Instance().m_qstrMeetingPwd, QStringLiteral("5678"));

        QVERIFY(ZelSim::removePasswordBy("u10009"));
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(toastCount(QStringLiteral("主持人取消入会密码")), 1);
        QVERIFY(CGlobal::Instance().m_qstrMeetingPwd.isEmpty());
        QVERIFY(!settings->form().ckxNeedPasswod->isChecked());
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::GetShortURL")), 3);
    }

    // An operator the room cannot place: no notice, the password still follows.
    void passwordByStranger()
    {
        QVERIFY(joinRoom());
        clearToasts();
        QVERIFY(ZelSim::changePasswordBy("u77777", "2468"));
        QVERIFY(ZelSim::settle());
        QCOMPARE(CGlobal::Instance().m_qstrMeetingPwd, QStringLiteral("2468"));
        // Filters on the part shared by all password notices, so any wording would be caught while
        // unrelated toasts are allowed.
        QVERIFY(toastTexts().filter(QStringLiteral("入会密码")).isEmpty());
        QVERIFY(ZelSim::removePasswordBy("u77777"));
        QVERIFY(ZelSim::settle());
        QVERIFY(CGlobal::Instance().m_qstrMeetingPwd.isEmpty());
        QVERIFY(toastTexts().filter(QStringLiteral("入会密码")).isEmpty());
    }

    // The settings the user has open show a removal whoever made it; only
    // an operator the room knows is named in a notice.
    void passwordRemovalReachesOpenSettings_data()
    {
        QTest::addColumn<QString>("operatorUser");
        QTest::addColumn<QString>("notice");
        QTest::newRow("host") << "u10009" << "主持人取消入会密码";
        // An empty notice means that no password toast may appear, though the settings must still
        // follow.
        QTest::newRow("unknown member") << "u77777" << QString();
    }
    void passwordRemovalReachesOpenSettings()
    {
        QFETCH(QString, operatorUser);
        QFETCH(QString, notice);
        QVERIFY(joinRoom());
        // Goes through the toolbar and the more menu as a user would, so the dialog is really
        // visible when the removal arrives.
        QTest::mouseClick(m_room.toolbar()->button("toolButtonMore"), Qt::LeftButton);
        QTRY_VERIFY(room()->GetToolBarMorePtr()->isVisible());
        QTest::mouseClick(room()->GetToolBarMorePtr()->item("toolButtonMeetingSetting"), Qt::LeftButton);
        // The pointer is tested before the visibility because the dialog may not exist until the
        // menu item has been handled.
        QTRY_VERIFY(room()->GetBasicSettingDlgPtr() && room()->GetBasicSettingDlgPtr()->isVisible());
        const QCheckBox* needPassword = room()->GetBasicSettingDlgPtr()->form().ckxNeedPasswod;
        // A password has to be set first, otherwise the box would be unchecked from the start and
        // the removal would prove nothing.
        QVERIFY(ZelSim::changePasswordBy("u10009", "1234"));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(needPassword->isChecked());
        // The notice for setting the password contains the same words the filter below looks for,
        // so it has to go first.
        clearToasts();

        QVERIFY(ZelSim::removePasswordBy(operatorUser.toStdString()));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(!needPassword->isChecked());
        QVERIFY(CGlobal::Instance().m_qstrMeetingPwd.isEmpty());
        if (notice.isEmpty())
            QVERIFY(toastTexts().filter(QStringLiteral("入会密码")).isEmpty());
        else
            QTRY_COMPARE(toastCount(notice), 1);
    }

    // ---- meeting ended -----------------------------------------------------------

    void meetingEnded_data()
    {
        QTest::addColumn<QString>("operatorUser");
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("by the host") << "u10009" << QString() << int(MEETING_END_HOST_ENDED)
                                     << "主持人 赵主持 结束当前会议";
        QTest::newRow("by the administrator") << "u20001" << QString() << int(MEETING_END_HOST_ENDED)
                                              << "管理员 李四 结束当前会议";
        // Within a group the end is accepted even from an unknown operator, with a general text
        // that names nobody.
        QTest::newRow("stranger, in a group") << "u77777" << "g1" << int(MEETING_END_HOST_ENDED)
                                              << "主持人结束当前会议";
        // Code 0 stands for a meeting that goes on: in the main meeting an end by an unknown
        // operator is ignored.
        QTest::newRow("stranger, main meeting") << "u77777" << QString() << 0 << QString();
        // With no operator in the row, the test closes the meeting as its initiator instead.
        QTest::newRow("initiator") << QString() << QString() << int(MEETING_END_INITIATOR_CLOSED)
                                   << "会议发起人结束会议";
    }
    void meetingEnded()
    {
        QFETCH(QString, operatorUser);
        QFETCH(QString, group);
        QFETCH(int, code);
        QFETCH(QString, text);
        QVERIFY(joinRoom());
        // The group has to be set before the end is posted, since it decides whether an unknown
        // operator is obeyed.
        if (!group.isEmpty())
            ZelSim::setLocalGroup(group.toStdString());
        QSignalSpy shown(&QGlobalData::Instance(), &QGlobalData::sigShowMainWidget);
        if (operatorUser.isEmpty())
            QVERIFY(ZelSim::ownerForceClose());
        else
            QVERIFY(ZelSim::endMeetingBy(operatorUser.toStdString()));
        QVERIFY(ZelSim::settle());
        // Nothing may have happened: the room is still there, is not exiting and has not asked for
        // the main window.
        if (code == 0) {
            QVERIFY(room());
            QVERIFY(!room()->isExiting());
            QCOMPARE(shown.count(), 0);
            return;
        }
        QTRY_COMPARE(shown.count(), 1);
        // The signal carries the end code first and the text for the user second.
        QCOMPARE(shown.first().at(0).toInt(), code);
        QCOMPARE(shown.first().at(1).toString(), text);
    }

    // ---- focus only ------------------------------------------------------------------

    void focusOnlyHidesLockLook()
    {
        QVERIFY(joinRoom());
        CVideoCtrl* other = m_room.record("u20001");
        CVideoCtrl* host = m_room.record("u10009");
        QVERIFY(other && host);
        // With the camera on, the lock item is offered at first, so its later absence can be put
        // down to the focus flag.
        other->SetHasCamera(true);
        other->SetOpenCamera(true);
        QVERIFY(other->IsCanOpenCamera());
        QVERIFY(!room()->IsInFocusOnly());
        QVERIFY(pressAttendeeMore("u20001"));
        auto* lockItem = room()->GetMoreMenuPtr()->findChild<QToolButton*>(QStringLiteral("toolButtonLockLookAtHim"));
        QVERIFY(lockItem);
        // isHidden() reads the item's own state and does not depend on whether the menu around it
        // is on screen, as isVisible() would.
        QVERIFY(!lockItem->isHidden());
        // The flag on the host alone is enough for focus only, and further down so is the flag on
        // the local attendee alone.
        host->m_bAllLook = true;
        QVERIFY(room()->IsInFocusOnly());
        // The menu is opened afresh after the flag changed, and the same item is looked at again.
        QVERIFY(pressAttendeeMore("u20001"));
        QVERIFY(lockItem->isHidden());
        host->m_bAllLook = false;
        local()->m_bAllLook = true;
        QVERIFY(room()->IsInFocusOnly());
        local()->m_bAllLook = false;
    }

    // ---- breakout rights and data ----------------------------------------------------

    void breakoutRights_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("auth");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("maxGroups");
        // dialogsTold says whether the rights reach the two dialogs, dialogsHidden whether they
        // are closed by them. In the first row the group limit becomes 8, the panel learns VIEWER,
        // both dialogs hide and the discussion counts as running.
        QTest::addColumn<bool>("dialogsTold");
        QTest::addColumn<bool>("dialogsHidden");
        QTest::addColumn<bool>("notRunning");
        QTest::newRow("viewer, running, max")
            << R"({"auth":"VIEWER","discuss_status":2,"max_grs":8})" << "VIEWER" << 2 << 8 << true << true << false;
        QTest::newRow("host, max") << R"({"auth":"HOST","discuss_status":1,"max_grs":4})" << "HOST" << 1 << 4 << true
                                   << false << true;
        // Without max_grs the room still keeps the auth and status 2, and the discussion counts as
        // running. The dialogs are not told: the limit stays 5, the panel's auth stays empty and
        // both remain visible.
        QTest::newRow("viewer without max") << R"({"auth":"VIEWER","discuss_status":2})" << "VIEWER" << 2 << 5
                                            << false << false << false;
        QTest::newRow("not JSON") << "{not json" << QString() << 0 << 5 << false << false << true;
        QTest::newRow("not an object") << "[1,2]" << QString() << 0 << 5 << false << false << true;
        // Every field has a type or size that cannot be used: a number for the auth, text for the
        // status, and 1e300, far beyond an int. Each falls back to its default, so the result
        // equals that of unreadable text.
        QTest::newRow("wrong types") << R"({"auth":7,"discuss_status":"2","max_grs":1e300})" << QString() << 0 << 5
                                     << false << false << true;
    }
    void breakoutRights()
    {
        QFETCH(QString, json);
        QFETCH(QString, auth);
        QFETCH(int, status);
        QFETCH(int, maxGroups);
        QFETCH(bool, dialogsTold);
        QFETCH(bool, dialogsHidden);
        QFETCH(bool, notRunning);
        QVERIFY(joinRoom());
        MeetingRoomGroupDiscussion* setup = room()->GetGroupDiscussionPtr();
        MeetingRoomGroupDiscussionIn* panel = room()->GetGroupDiscussionInPtr();
        QVERIFY(setup && panel);
        // Both are shown beforehand, so that the check for hiding has something to detect.
        setup->show();
        panel->show();
        QVERIFY(ZelSim::postBreakout(WM_SET_CUSTOMER_GROUP_RIGHT, json.toStdString()));
        QVERIFY(ZelSim::settle());
        // The message's record is released once the room handled it.
        QTRY_COMPARE(ZelSim::liveRecords(), 0);
        const CUSTOMER_GROUP_RIGHT right = room()->customerGroupRight();
        QCOMPARE(right.qstrAuth, auth);
        QCOMPARE(right.iDiscussStatus, status);
        QCOMPARE(right.iMaxGroups, maxGroups);
        // 5 is the limit the dialog has before any rights arrive, and it must survive a message
        // that does not reach the dialogs.
        QCOMPARE(setup->groupCount()->maximum(), dialogsTold ? maxGroups : 5);
        QCOMPARE(panel->GetRightAuth(), dialogsTold ? auth : QString());
        QCOMPARE(setup->isVisible(), !dialogsHidden);
        QCOMPARE(panel->isVisible(), !dialogsHidden);
        QCOMPARE(CGlobal::Instance().IsDiscussNotRunning(), notRunning);
        // Compared only when the row carries an auth; the other rows make no claim about this
        // getter.
        if (!auth.isEmpty())
            QCOMPARE(room()->GetRightAuth(), auth);
    }

    // The per-attendee menu offers "设为管理员" only while no discussion runs.
    void runningDiscussionHidesSetAdmin()
    {
        QVERIFY(joinRoom());
        local()->SetRole(1);
        CVideoCtrl* other = m_room.record("u20001");
        QVERIFY(other);
        // With the local attendee in role 1 and the other in role 3, the item is on offer, which
        // is checked before the discussion starts.
        other->SetRole(3);
        auto* setAdmin = room()->GetMoreMenuPtr()->findChild<QToolButton*>(QStringLiteral("toolButtonSetAdminstrator"));
        QVERIFY(setAdmin);
        QVERIFY(pressAttendeeMore("u20001"));
        QVERIFY(!setAdmin->isHidden());
        // The status alone is enough to mark the discussion as running; neither auth nor max_grs
        // is sent.
        QVERIFY(ZelSim::postBreakout(WM_SET_CUSTOMER_GROUP_RIGHT, R"({"discuss_status":2})"));
        QVERIFY(ZelSim::settle());
        // The menu must not be reopened before the flag has changed, or it would be filled from
        // the old state.
        QTRY_VERIFY(!CGlobal::Instance().IsDiscussNotRunning());
        QVERIFY(pressAttendeeMore("u20001"));
        QVERIFY(setAdmin->isHidden());
    }

    // Each breakout text reaches the panel, which takes in what it says; a
    // text that is no JSON object keeps what the panel had.
    void breakoutDataReachThePanel_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("seen");
        QTest::newRow("settings") << int(WM_SYNC_DISCUSS_GROUP_SETTING)
                                  << R"({"discuss_status":1,"grs_list":[{"gr_id":"g1","gr_n":"一组"}]})"
                                  << "status 1, groups default g1";
        // Members are kept under their group id even when no group list has arrived: the groups
        // part stays empty while u20001 is found in g1 with status 2.
        QTest::newRow("members") << int(WM_SYNC_DISCUSS_GROUP_MEMBER)
                                 << R"({"gr_id":"g1","u_list":[{"uuid":"u20001","u_n":"enc:张三","u_s":2}]})"
                                 << "status 0, groups , u20001 2";
        QTest::newRow("help list") << int(WM_SYNC_ASK_HELP_LIST)
                                   << R"({"gr_id":"g1","apply_list":[{"apply_uuid":"u20001","apply_id":"r1"}]})"
                                   << "status 0, groups , help";
        QTest::newRow("start") << int(WM_START_DISCUSS) << R"({"discuss_status":2})" << "status 2, groups ";
    }
    void breakoutDataReachThePanel()
    {
        QFETCH(int, id);
        QFETCH(QString, json);
        QFETCH(QString, seen);
        QVERIFY(joinRoom());
        MeetingRoomGroupDiscussionIn* panel = room()->GetGroupDiscussionInPtr();
        QVERIFY(panel);
        // Reads the panel anew at each call, so the same helper serves the polling below and the
        // comparison after the broken text.
        auto stored = [panel] {
            QStringList ids;
            for (const DiscussionGroupInfo& g : panel->tree()->groups())
                ids << g.qstrGroupId;
            QString out = QStringLiteral("status %1, groups %2").arg(panel->GetDiscussionGroupStatus()).arg(ids.join(' '));
            const int memberStatus = panel->GetMemberStatusByUserId(QStringLiteral("u20001"));
            // The member's status is written only if g1 has members, so the value returned for an
            // unknown user never gets into the text.
            if (!panel->tree()->membersOf(QStringLiteral("g1")).isEmpty())
                out += QStringLiteral(", u20001 %1").arg(memberStatus);
            if (panel->IsHaveHelpInGroup(QStringLiteral("g1")))
                out += QStringLiteral(", help");
            return out;
        };
        QVERIFY(ZelSim::postBreakout(id, json.toStdString()));
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(stored(), seen);
        // Only the start message marks a discussion as running; settings, members and help
        // requests leave the flag alone.
        QCOMPARE(CGlobal::Instance().IsDiscussNotRunning(), id != WM_START_DISCUSS);
        // A text that is no JSON object keeps what the panel had.
        QVERIFY(ZelSim::postBreakout(id, "{broken"));
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(ZelSim::liveRecords(), 0);   // handled: its record released
        QCOMPARE(stored(), seen);
    }
};

ZEL_TEST_MAIN(TstMeetingState)
#include "tst_meetingstate.moc"
