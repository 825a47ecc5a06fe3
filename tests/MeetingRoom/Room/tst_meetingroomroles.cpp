// Role changes, host controls received and the answers to the room's
// questions: what the local user sees and what the room asks of the library
// when the meeting's host acts, through the stand-in's broadcasts.
#include "RoomFixture.h"

#include "Dialog/DlgLumoMsgBox.h"
#include "MeetingRoom/Attendees/AttendeeWidget.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsBasicSettingDlg.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"

#include <QSignalSpy>

using namespace ControllerTest;

namespace {

// Visible non-blocking boxes whose text holds the part.
DlgLumoMsgBox* lumoBox(const QString& textPart)
{
    // The boxes are searched for among the application's top-level windows, as the tests hold no
    // pointer to them. Hidden ones are skipped, so a box closed earlier cannot be mistaken for a
    // new one.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<DlgLumoMsgBox*>(w))
            if (box->isVisible())
                for (QLabel* label : box->findChildren<QLabel*>())
                    if (label->text().contains(textPart))
                        return box;
    // Null means that no such box is open; callers check it before answering the box.
    return nullptr;
}

void closeLumoBoxes()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<DlgLumoMsgBox*>(w) && w->isVisible())
            w->close();
    // Objects given to deleteLater() normally wait for the event loop. Delivering those deletions
    // now keeps a closed box from living on into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Takes the attendee's data from the simulated meeting. An id that is not a member, such as
// u55555, gives a made-up customer with number 99999 and that id, which is how the tests hand the
// room somebody it does not know.
CCustomerInfo customer(const std::string& userId)
{
    for (const ZelSim::Member& m : ZelSim::meeting().members)
        if (m.customer.device_id == userId)
            return m.customer;
    CCustomerInfo c;
    c.customer_id = 99999;
    c.device_id = userId;
    return c;
}

// Null for an id without a tile, for example an attendee who was removed; some tests check exactly
// that.
CVideoCtrl* record(const char* userId) { return QGlobalData::Instance().GetVideoCtrPtrByUserID(userId); }
CVideoCtrl* local() { return QGlobalData::Instance().GetLocalVideoCtrlPtr(); }

void post(int id, const std::string& from, const std::string& to, std::optional<bool> flag = {},
          std::optional<std::string> text = {})
{
    ZelSim::Message m;
    m.id = id;
    m.from = from;
    m.to = to;
    // A flag the caller leaves out is sent as false, not as missing; the text stays missing unless
    // it is given.
    m.flag = flag.has_value() ? flag : std::optional<bool>(false);
    m.text = text;
    ZelSim::broadcast(m);
    QVERIFY(ZelSim::settle());
}

} // namespace

// Plays the host's actions against a joined room. In these tests u10001 is the local user, u10009
// the host and u20001 another attendee. post() takes a message through the whole delivery, while
// direct calls of the room's On... handlers are used where the test needs arguments of its own,
// such as unknown users or the retrieve flag. Answers to questions are given by clicking the
// shared boxes or by emitting the signal that reports their end.
class TstMeetingRoomRoles : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;
    RoomTest::RoomFixture m_room;

    [[nodiscard]] bool joinRoom() { return m_room.join(); }

private slots:
    void initTestCase() { m_run.begin(); }
    void cleanupTestCase() { m_run.end(); }
    // The message boxes are shared and outlive a room, so they are put away before it closes;
    // otherwise a box left open by one test would be found by the next. The third one may not
    // exist yet, hence the null check.
    void cleanup()
    {
        hideBox();
        if (QDlgMessageBox::s_pInst3)
            QDlgMessageBox::s_pInst3->hide();
        closeLumoBoxes();
        QVERIFY(m_room.close());
        clearToasts();
    }

    // ---- role changes -------------------------------------------------------

    // Host handed to the local user: the notice depends on who acted.
    void hostToLocalNotice_data()
    {
        // Columns give the operator, the role that operator holds when the message comes, and the
        // expected text. An empty toast or box column means that this kind of notice is not
        // checked in the row.
        QTest::addColumn<QString>("operatorUser");
        QTest::addColumn<int>("operatorRole");
        QTest::addColumn<bool>("retrieve");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("box");
        QTest::newRow("unknown operator") << "u77777" << 0 << false << QString() << "您已成为当前会议的主持人";
        QTest::newRow("named operator") << "u10009" << 1 << false << " 赵主持 将主持人身份转让给您" << QString();
        QTest::newRow("named operator, retrieved") << "u10009" << 1 << true << "您已收回主持人权限" << QString();
        // A known operator whose role is 0 is not named; the text speaks of the meeting's
        // administrator instead.
        QTest::newRow("cleared role") << "u10009" << 0 << false << "会议管理员将主持人身份转让给您" << QString();
    }
    void hostToLocalNotice()
    {
        QFETCH(QString, operatorUser);
        QFETCH(int, operatorRole);
        QFETCH(bool, retrieve);
        QFETCH(QString, toast);
        QFETCH(QString, box);
        QVERIFY(joinRoom());
        // The role has to be set before the call because it picks the wording. The unknown
        // operator has no tile, so the step is skipped there.
        if (CVideoCtrl* op = record(operatorUser.toUtf8().constData()))
            op->SetRole(operatorRole);
        room()->OnSetHost(customer(operatorUser.toStdString()), customer("u10001"), retrieve);
        QCOMPARE(local()->GetRole(), 1);
        // The new role must also be reported to the library, not only stored on the tile.
        QCOMPARE(lastArgs("CZelSignalHelper::SetSelfRole").value(0).toInt(), 1);
        if (!toast.isEmpty())
            QCOMPARE(toastCount(toast), 1);
        if (!box.isEmpty())
            QVERIFY(boxShows(0, box));
        // A former host is an attendee now.
        if (operatorRole == 1)
            QCOMPARE(record("u10009")->GetRole(), 3);
    }

    // The host moves between two remote attendees through the meeting.
    void hostMovesBetweenRemotes()
    {
        QVERIFY(joinRoom());
        post(WM_SET_HOST, "u10009", "u20001");
        QTRY_COMPARE(record("u20001")->GetRole(), 1);
        // There is one host at a time: the former one falls back to 3 when the other gets 1, and
        // the local user, who is not involved, keeps 3.
        QCOMPARE(record("u10009")->GetRole(), 3);
        QCOMPARE(local()->GetRole(), 3);
        QTRY_COMPARE(toastCount(QStringLiteral("李四 被任命为主持人")), 1);
    }

    void hostTakenBackFromLocal()
    {
        QVERIFY(joinRoom());
        // Makes the local user the host first, so that there is something to take back.
        room()->OnSetHost(customer("u10009"), customer("u10001"), false);
        clearToasts();
        // Operator and new host are the same person and the retrieve flag is set, which is the
        // case of the host role being taken back. The local user learns of it in a box.
        room()->OnSetHost(customer("u10009"), customer("u10009"), true);
        QCOMPARE(local()->GetRole(), 3);
        QCOMPARE(record("u10009")->GetRole(), 1);
        QVERIFY(boxShows(0, QStringLiteral("会议发起人收回主持人权限")));
    }

    // Appoints two administrators one after the other, first a remote attendee and then the local
    // user, to show that the second replaces the first.
    void adminAppointed()
    {
        QVERIFY(joinRoom());
        post(WM_SET_ADMIN, "u10009", "u20001");
        QCOMPARE(record("u20001")->GetRole(), 2);
        // The appointment also raises the identity to 1, the value a guest has in
        // remoteMadeGuestKeepsLocalIdentity().
        QCOMPARE(record("u20001")->GetIdentity(), 1);
        QVERIFY(toastCount(QStringLiteral("李四 被任命为管理员")) == 1);
        post(WM_SET_ADMIN, "u10009", "u10001");
        QCOMPARE(local()->GetRole(), 2);
        // Only one administrator remains, so the earlier one is an attendee again.
        QCOMPARE(record("u20001")->GetRole(), 3);
        QCOMPARE(ZelSim::lastCall("CZelSignalHelper::SetSelfRole").args.value(0).toInt(), 2);
        QCOMPARE(toastCount(QStringLiteral("主持人 赵主持 将您（小明）设为管理员")), 1);
    }

    void localPutBackIntoAudience()
    {
        QVERIFY(joinRoom());
        // The microphone is opened and the share permission granted beforehand, because the test
        // is about both being taken away along with the guest identity.
        local()->SetOpenMic(true);
        ToolBarWidget* toolbar = room()->findChild<ToolBarWidget*>();
        QVERIFY(toolbar);
        toolbar->SetAgreeShare(true);
        post(WM_REMOVE_GUEST, "u10009", "u10001");
        QCOMPARE(local()->GetIdentity(), 0);
        // The share permission the host granted is withdrawn.
        QVERIFY(!toolbar->isShareAgreed());
        QCOMPARE(ZelSim::lastCall("CZelSignalHelper::SetSelfIdentity").args.value(0).toInt(), 0);
        QCOMPARE(toastCount(QStringLiteral("您已被静音")), 1);
        QVERIFY(!local()->IsOpenMic());
    }

    void remoteMadeGuestKeepsLocalIdentity()
    {
        QVERIFY(joinRoom());
        // Starts from the audience, so the 1 below can only come from the message.
        record("u20001")->SetIdentity(0);
        post(WM_SET_GUEST, "u10009", "u20001");
        QCOMPARE(record("u20001")->GetIdentity(), 1);
        // The library is told about the local user's identity only, so a change for somebody else
        // must not lead to this call.
        QCOMPARE(ZelSim::callCount("CZelSignalHelper::SetSelfIdentity"), 0);
    }

    void otherAttendeeRemoved()
    {
        QVERIFY(joinRoom());
        // A sharer is removed: the share stream stops under the id it was started with.
        QVERIFY(ZelSim::startAttendeeShare("u20001", 1));
        QVERIFY(ZelSim::settle());
        // A share has a tile of its own, named "sharescreen_" plus the user id. It must exist
        // before the removal, or its absence afterwards would say nothing.
        QTRY_VERIFY(record("sharescreen_u20001"));
        // Drops the calls made so far, so the one stop counted below belongs to the removal.
        ZelSim::clearJournal();
        post(WM_KICKOUT_BROADCAST, "u10009", "u20001");
        QVERIFY(!record("u20001"));
        QVERIFY(!record("sharescreen_u20001"));
        const QList<ZelSim::Call> stops = ZelSim::calls(QStringLiteral("CZelRTCHelper::StopRemoteSubStreamView"));
        QCOMPARE(stops.size(), 1);
        QCOMPARE(stops.at(0).args.value(0).toString(), QStringLiteral("u20001"));
        // The attendee list is brought up to date by a timer, so a running timer shows that the
        // refresh was scheduled.
        QVERIFY(room()->isFreshAttendeeTimerActive());
        QVERIFY(room());
    }

    // When the removed user is the local one, the room does not just drop a tile: it asks for the
    // main window with the reason code and a text naming the host.
    void localRemovedEndsTheMeeting()
    {
        QVERIFY(joinRoom());
        QSignalSpy ended(&QGlobalData::Instance(), &QGlobalDataSignals::sigShowMainWidget);
        post(WM_KICKOUT_BROADCAST, "u10009", "u10001");
        QTRY_COMPARE(ended.count(), 1);
        QCOMPARE(ended.at(0).at(0).toInt(), int(MEETING_END_REMOVED));
        QCOMPARE(ended.at(0).at(1).toString(), QStringLiteral("主持人 赵主持 将您请出会议"));
    }

    // Renames through the meeting controller's delivery.
    void selfRenameNoToast()
    {
        QVERIFY(joinRoom());
        QSignalSpy renamed(&QGlobalData::Instance(), &QGlobalDataSignals::sigUpdateLocalNickname);
        // The rename is requested from the library and reaches the room as a message, so the new
        // name is waited for.
        CZelSignalHelper::GetInstance()->ModifyNicknameInMeet(local()->GetCustomerInfo()->customer_id, "新小明");
        QTRY_COMPARE(local()->GetNickName(), QStringLiteral("新小明"));
        QCOMPARE(renamed.count(), 1);
        // Filters by the fixed part of the notice, so a toast with any name in it would be caught.
        QCOMPARE(toastTexts().filter(QStringLiteral("改名为")).size(), 0);
    }

    void renamedByHost()
    {
        QVERIFY(joinRoom());
        // The flag is written out only because the new nickname is the argument after it.
        post(WM_MODIFY_OTHER_NICKNAME, "u10009", "u10001", false, std::string("阿明"));
        QTRY_COMPARE(local()->GetNickName(), QStringLiteral("阿明"));
        QTRY_COMPARE(toastCount(QStringLiteral("主持人将您改名为 阿明 ")), 1);
    }

    // Empty and overlong nicknames are logged and change nothing.
    void badNicknamesIgnored_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("overlong") << QByteArray(300, 'x');
    }
    void badNicknamesIgnored()
    {
        QFETCH(QByteArray, name);
        QVERIFY(joinRoom());
        // The capture has to exist before the call, since the refusal is visible only in the log.
        LogCapture log;
        room()->OnModifyOtherNickName(customer("u10009"), customer("u20001"), name.toStdString(), false);
        QCOMPARE(record("u20001")->GetNickName(), QStringLiteral("李四"));
        QVERIFY(log.contains(QStringLiteral("nickname empty or too long")));
    }

    // An overlong name is logged cut at the start of a character, never
    // inside one.
    void overlongNicknameIsLoggedOnACharacterBoundary()
    {
        QVERIFY(joinRoom());
        LogCapture log;
        // The single "x" shifts the three-byte characters, so they start at bytes 1, 4, 7 and so
        // on, and a cut at a fixed byte count can fall inside one.
        const QString name = QStringLiteral("x") + QString(100, QChar(0x540D)); // 301 bytes
        room()->OnModifyOtherNickName(customer("u10009"), customer("u20001"), name.toStdString(), false);
        const QStringList lines = log.lines().filter(QStringLiteral("OnModifyOtherNickName"));
        QVERIFY(!lines.isEmpty());
        // What stays is "x" and 84 characters, 1 + 84 * 3 = 253 bytes; one more character would
        // make 256.
        QVERIFY2(lines.first().endsWith(QStringLiteral(" x") + QString(84, QChar(0x540D))), qPrintable(lines.first()));
        // U+FFFD is what decoding puts in place of a broken UTF-8 sequence, so its absence shows
        // that no character was split.
        QVERIFY(!lines.first().contains(QChar(0xFFFD)));
    }

    // A name change is logged once, not again at every layout of the name.
    void renameIsLoggedOnceWhateverTheLayouts()
    {
        QVERIFY(joinRoom());
        LogCapture log;
        post(WM_MODIFY_OTHER_NICKNAME, "u10009", "u20001", false, std::string("改名甲"));
        QTRY_COMPARE(record("u20001")->GetNickName(), QStringLiteral("改名甲"));
        // Each resize lays the room out again, and the events are processed at once so that three
        // separate layouts happen and are not merged into one.
        for (int i = 0; i < 3; ++i) {
            room()->resize(room()->size() + QSize(40, 30));
            QCoreApplication::processEvents();
        }
        // Filtering by the new name finds any line that mentions it, wherever it was written; a
        // line per layout would raise the count above 1.
        const QStringList named = log.lines().filter(QStringLiteral("改名甲"));
        QVERIFY2(named.size() == 1, qPrintable(named.join(QLatin1Char('\n'))));
    }

    // Unknown operators and targets only take the fallbacks.
    void unknownUsersChangeNothing()
    {
        // Calls the handlers directly with people who have no tile: first only the target is
        // unknown, later the operator as well. None of the calls may crash, and the known attendee
        // keeps role 3.
        QVERIFY(joinRoom());
        LogCapture log;
        room()->OnSetAdmin(customer("u10009"), customer("u55555"));
        room()->OnSetGuest(customer("u55555"));
        room()->OnRemoveGuest(customer("u55555"));
        room()->OnKickoutBroadcast(customer("u55555"), customer("u55554"));
        room()->OnModifyOtherNickName(customer("u55555"), customer("u55554"), "某人", false);
        QCOMPARE(record("u20001")->GetRole(), 3);
        QVERIFY(log.contains(QStringLiteral("does not show")));
        QVERIFY(room());
    }

    // ---- host media controls -------------------------------------------------

    void hostClosesLocalMic_data()
    {
        // The role of the sender picks the first word of the toast. A sender without a tile has no
        // role to read, so the general wording is used. The space at the end is part of the text.
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("text");
        QTest::newRow("host") << "u10009" << 1 << "主持人关闭您的麦克风 ";
        QTest::newRow("administrator") << "u10009" << 2 << "管理员关闭您的麦克风 ";
        QTest::newRow("unknown") << "u77777" << 1 << "会议管理员关闭您的麦克风 ";
    }
    void hostClosesLocalMic()
    {
        QFETCH(QString, from);
        QFETCH(int, role);
        QFETCH(QString, text);
        QVERIFY(joinRoom());
        // Set on u10009 in each row; in the unknown row somebody else sends the message, so this
        // role has no effect on the text.
        record("u10009")->SetRole(role);
        local()->SetOpenMic(true);
        // The same message opens or closes the microphone depending on its flag: false closes it
        // at once, while true, used in the next test, only asks.
        post(WM_OPEN_USER_MIC_BROADCAST, from.toStdString(), "u10001", false);
        QCOMPARE(toastCount(text), 1);
        QVERIFY(!local()->IsOpenMic());
    }

    void hostAsksToOpenMicRefused()
    {
        QVERIFY(joinRoom());
        local()->SetOpenMic(false);
        QVERIFY(ZelSim::hostActsOnLocal(WM_OPEN_USER_MIC_BROADCAST, true));
        QVERIFY(ZelSim::settle());
        DlgLumoMsgBox* box = lumoBox(QStringLiteral("主持人请求打开您的麦克风"));
        QVERIFY(box);
        // Answers the box through its callback with 0, the refusal. The library must then be told,
        // and the microphone stays closed.
        box->handleCallback(0);
        QCOMPARE(ZelSim::callCount("CZelSignalHelper::RefuseHostOrAdminOpenMic"), 1);
        QVERIFY(!local()->IsOpenMic());
    }

    void hostClosesLocalCameraKeepsItOff()
    {
        QVERIFY(joinRoom());
        QVERIFY(ZelSim::hostActsOnLocal(WM_CLOSE_CAMERA_BROADCAST, false));
        QVERIFY(ZelSim::settle());
        QVERIFY(CGlobal::Instance().IsCurKeepCameraOff());
        QCOMPARE(toastCount(QStringLiteral("主持人关闭您的摄像头 ")), 1);
        // CGlobal is one object for the whole run, so the flag is cleared here to keep the camera
        // usable in later tests.
        CGlobal::Instance().SetCurKeepCameraOff(false);
    }

    // An administrator is spared by mute-all: no toast appears and the microphone stays open.
    void muteAllByRole_data()
    {
        QTest::addColumn<int>("localRole");
        QTest::addColumn<bool>("muted");
        QTest::newRow("attendee") << 3 << true;
        QTest::newRow("administrator") << 2 << false;
    }
    void muteAllByRole()
    {
        QFETCH(int, localRole);
        QFETCH(bool, muted);
        QVERIFY(joinRoom());
        local()->SetRole(localRole);
        local()->SetOpenMic(true);
        // Starts from 0 so that the change to 1 can be seen. The mode and the quiet index change
        // in both rows, also for the administrator who is not muted.
        CGlobal::Instance().m_iMeetingJoinMute = 0;
        post(WM_CLOSE_ALL_USER_MIC, "u10009", "");
        QCOMPARE(CGlobal::Instance().m_iMeetingJoinMute, 1);
        QCOMPARE(ZelSim::quietModeIndex(), 1);
        QCOMPARE(toastCount(QStringLiteral("主持人将全体静音")), muted ? 1 : 0);
        QCOMPARE(local()->IsOpenMic(), !muted);
    }

    // Unmute-all asks in the third shared box; an open microphone is not asked.
    void unmuteAllAsks()
    {
        QVERIFY(joinRoom());
        local()->SetOpenMic(false);
        post(WM_OPEN_ALL_USER_MIC, "u10009", "");
        QVERIFY(QDlgMessageBox::s_pInst3 && QDlgMessageBox::s_pInst3->isVisible());
        QCOMPARE(QDlgMessageBox::s_pInst3->m_iMsgTag, int(MsgDlgBox_HostOpenMic));
        // Only the click on OK opens the microphone; the message alone asks and changes nothing.
        QTest::mouseClick(QDlgMessageBox::s_pInst3->okButton(), Qt::LeftButton);
        QVERIFY(local()->IsOpenMic());
        // The box is hidden by hand before the second message, so it would be visible again only
        // if the room asked once more.
        QDlgMessageBox::s_pInst3->hide();
        post(WM_OPEN_ALL_USER_MIC, "u10009", "");
        QVERIFY(!QDlgMessageBox::s_pInst3->isVisible());
    }

    // The messages set the modes 0, 1 and 2. The last row repeats the "on" message with the local
    // user as sender and expects the preset 7 to stay.
    void joinMuteFromRemoteOnly_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("mode");
        QTest::newRow("off") << int(WM_SINGAL_CLOSE_MEETING_MUTE) << "u10009" << 0;
        QTest::newRow("on") << int(WM_SINGAL_OPEN_MEETING_MUTE) << "u10009" << 1;
        QTest::newRow("over six") << int(WM_SINGAL_OVER6_PARTICIPANTS_MUTE) << "u10009" << 2;
        QTest::newRow("local operator") << int(WM_SINGAL_OPEN_MEETING_MUTE) << "u10001" << 7;
    }
    void joinMuteFromRemoteOnly()
    {
        QFETCH(int, id);
        QFETCH(QString, from);
        QFETCH(int, mode);
        QVERIFY(joinRoom());
        // 7 is none of the modes the rows set, so an untouched value cannot be taken for a newly
        // set one.
        CGlobal::Instance().m_iMeetingJoinMute = 7;
        post(id, from.toStdString(), "");
        QCOMPARE(CGlobal::Instance().m_iMeetingJoinMute, mode);
    }

    void selfUnmuteForbidden()
    {
        QVERIFY(joinRoom());
        post(WM_SINGAL_CLOSE_MEETING_AUDIO_MUTE, "u10009", "");
        // The message forbids attendees to unmute themselves, which the room passes on to the
        // attendee widget.
        QVERIFY(!room()->GetAttendeeWidgetPtr()->isAllowMute());
        QCOMPARE(toastCount(QStringLiteral("主持人 赵主持 关闭了允许参会者自己解除静音")), 1);
    }

    // ---- answers to the room's questions ---------------------------------------

    void invitationToSpeakAnswered_data()
    {
        QTest::addColumn<bool>("agree");
        QTest::addColumn<QString>("call");
        QTest::newRow("agree") << true << "CZelSignalHelper::AgreeOpenMic";
        QTest::newRow("refuse") << false << "CZelSignalHelper::RefuseOpenMic";
    }
    // Lets the host invite the local user, then clicks one of the two buttons. The answer must go
    // out once and carry the invitation's request id first and the host's id third, so that it can
    // be matched to the question.
    void invitationToSpeakAnswered()
    {
        QFETCH(bool, agree);
        QFETCH(QString, call);
        QVERIFY(joinRoom());
        QVERIFY(ZelSim::hostActsOnLocal(WM_INVITE_SPEAK));
        QVERIFY(ZelSim::settle());
        QVERIFY(boxShows(MsgDlgBox_InviteSpeak, QStringLiteral("主持人 邀请您发言")));
        QDlgMessageBox* box = QDlgMessageBox::s_pInst;
        QTest::mouseClick(agree ? box->okButton() : box->cancelButton(), Qt::LeftButton);
        QCOMPARE(ZelSim::callCount(call), 1);
        QCOMPARE(lastArgs(call).value(0).toString(), QStringLiteral("req-1"));
        QCOMPARE(lastArgs(call).value(2).toString(), QStringLiteral("u10009"));
        // The box held the invitation's record while the question was open; after the answer it
        // must hold none.
        QVERIFY(!QDlgMessageBox::s_pInst->m_pUserData);
    }

    // An invitation replaced by another question gives its record back.
    void replacedInvitationReleasesItsRecord()
    {
        QVERIFY(joinRoom());
        QVERIFY(ZelSim::hostActsOnLocal(WM_INVITE_SPEAK));
        QVERIFY(ZelSim::settle());
        QDlgMessageBox* box = QDlgMessageBox::s_pInst;
        QVERIFY(box->m_pUserData);
        // Takes over the same box for a question about a missing camera while the invitation is
        // still unanswered.
        box->CustomizeDialog(QStringLiteral("未检测到摄像头，请确认设备是否正常"), QStringLiteral("去设置"),
                             QStringLiteral("取消"), MsgDlgBox_NoCamera, QStringLiteral("提示"));
        emit QGlobalData::Instance().sigEndDlgMessage(MsgBoxEnd_Cancel, MsgDlgBox_NoCamera);
        QVERIFY(!box->m_pUserData);
        // A later answer of the old tag sends nothing.
        emit QGlobalData::Instance().sigEndDlgMessage(MsgBoxEnd_Cancel, MsgDlgBox_InviteSpeak);
        // The invitation was never answered by the user, so no refusal may be sent to the host in
        // their name.
        QCOMPARE(ZelSim::callCount("CZelSignalHelper::RefuseOpenMic"), 0);
    }

    void applySpeakAccepted()
    {
        QVERIFY(joinRoom());
        // Emits the signal that reports the end of a box, so the answer is tested without opening
        // one.
        emit QGlobalData::Instance().sigEndDlgMessage(MsgBoxEnd_Accept, MsgDlgBox_ApplySpeak);
        QCOMPARE(ZelSim::callCount("CZelSignalHelper::RequestpermissionSpeech"), 1);
        QCOMPARE(toastCount(QStringLiteral("已发送发言申请")), 1);
        // An end code other than accept must not send a request, so the count stays at 1.
        emit QGlobalData::Instance().sigEndDlgMessage(2, MsgDlgBox_ApplySpeak);
        QCOMPARE(ZelSim::callCount("CZelSignalHelper::RequestpermissionSpeech"), 1);
    }

    // A refused share request after a share-code entry leaves no share status.
    void failedShareRequestResetsStatus()
    {
        QVERIFY(joinRoom());
        // Makes the library call report failure with a result other than 0, so the path after a
        // refused request is taken.
        ZelSim::setResult("CZelSignalHelper::RequestpermissionShareScreen", 5);
        emit QGlobalData::Instance().sigEndDlgMessage(MsgBoxEnd_Accept, MsgDlgBox_IsEndOtherShare);
        QCOMPARE(ShareManager::GetInstance()->GetShareStatus(), 0);
        QCOMPARE(toastCount(QStringLiteral("请求共享屏幕接口失败")), 1);
        QVERIFY(room());
    }

    void hostOpenMicRefusedClosesIt()
    {
        QVERIFY(joinRoom());
        local()->SetOpenMic(true);
        // Refusing the host's request closes a microphone that is already open, instead of leaving
        // it as it was.
        emit QGlobalData::Instance().sigEndDlgMessage(MsgBoxEnd_Cancel, MsgDlgBox_HostOpenMic);
        QVERIFY(!local()->IsOpenMic());
    }
};

ZEL_TEST_MAIN(TstMeetingRoomRoles)
#include "tst_meetingroomroles.moc"
