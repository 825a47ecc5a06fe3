// Running breakout groups in a joined room on the stand-in: the host starts
// with the options set in the panel and ends with the countdown; an
// attendee is moved into the group (the joining overlay, the group's name
// in the title), sees the end notice and returns at once; a refused entry
// offers to try again; the host is asked for help and its answer can fail.
#include "RoomFixture.h"
#include "ToastProbe.h"

#include "Common/ModalRunner.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "MeetingRoom/Breakout/BreakoutEndWindows.h"
#include "MeetingRoom/Breakout/GroupDiscussLoading.h"
#include "MeetingRoom/Breakout/GroupDiscussionPersonInfo.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussionIn.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussionSetting.h"
#include "MeetingRoom/Shell/WindowTitleWidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

using namespace ControllerTest;

namespace {

QByteArray scenarioFor(const char* savedAccount)
{
    return QByteArray(R"({
  "accounts": [ { "account": "owner", "password": "p3", "userId": "u10002", "nickname": "王主持", "customerId": "90002" },
                { "account": "demo", "password": "p1", "userId": "u10001", "nickname": "小明", "customerId": "90001" } ],
  "savedAccount": ")") + savedAccount + R"(",
  "rooms": [
    { "number": "400000001", "topic": "王主持的会", "owner": "u10002", "started": true,
      "attendees": [ { "userId": "u20001", "nickname": "李四" }, { "userId": "u20002", "nickname": "张三" } ] },
    { "number": "400000002", "topic": "主持人的会", "owner": "u10002", "started": true,
      "attendees": [ { "userId": "u10002", "nickname": "王主持", "role": 1 }, { "userId": "u20001", "nickname": "李四" } ] }
  ],
  "breakout": { "maxGroups": 4 }
})";
}

QList<QVariantList> argsOf(const char* name)
{
    QList<QVariantList> out;
    for (const ZelSim::Call& c : ZelSim::calls(QLatin1String(name)))
        out << c.args;
    return out;
}

QString tipText()
{
    DlgLumoMsgBox* tip = DlgLumoMsgBox::NonblockTip();
    return tip && tip->isVisible() ? tip->messageText() : QString();
}

void countdownSecondMs(int ms)
{
    ZelSim::BreakoutRules rules;
    rules.maxGroups = 4;
    rules.countdownSecondMs = ms;
    ZelSim::setBreakoutRules(rules);
}

} // namespace

class TstBreakoutRun : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    int m_exits = 0;
    RoomTest::RoomFixture m_room;

    MeetingRoomDialog* room() const { return m_room.room(); }
    MeetingRoomGroupDiscussionIn* panel() const { return room()->GetGroupDiscussionInPtr(); }
    GroupDiscussionPersonInfo* tree() const { return panel()->tree(); }

    [[nodiscard]] bool joinAs(bool host)
    {
        RoomTest::Join how = host ? RoomTest::Join::asHost() : RoomTest::Join();
        how.number = host ? "400000001" : "400000002";
        how.scenario = scenarioFor(host ? "owner" : "demo");
        const QString role = host ? QStringLiteral("HOST") : QStringLiteral("VIEWER");
        return m_room.join(how) && QTest::qWaitFor([this, role] { return panel()->GetRightAuth() == role; }, TestWaits::kHangMs);
    }

    // The host's two groups created and running.
    [[nodiscard]] bool groupsRunAsHost()
    {
        if (!joinAs(true))
            return false;
        CZelSignalHelper::GetInstance()->CreateDiscussionGroup(2, 0);
        if (!ZelSim::settle())
            return false;
        CZelSignalHelper::GetInstance()->StartDiscussion(0, 0, 0, 0, 0, 0);
        return ZelSim::settle()
               && QTest::qWaitFor([this] { return panel()->GetDiscussionGroupStatus() == 2; }, TestWaits::kHangMs);
    }

    // The action text the tree paints on the group's row ("已加入" once joined).
    QString groupAction(const QString& groupId)
    {
        tree()->grab();
        for (const auto& r : tree()->paintedRows())
            if (r.row.bGroup && r.row.qstrGroupId == groupId)
                return r.qstrAction;
        return QString();
    }

    const GroupDiscussionPersonInfo::PaintedRow* groupRow(int index)
    {
        tree()->grab();
        int n = 0;
        for (const auto& r : tree()->paintedRows())
            if (r.row.bGroup && n++ == index)
                return &r;
        return nullptr;
    }

private slots:
    void initTestCase() { m_data = startControllerTests(&m_exits); }
    void cleanupTestCase()
    {
        closeRoom();
        waitForDetachedWriters();
        ProcessExit::setHook({});
        m_data.reset();
    }
    void cleanup()
    {
        ModalRunner::clearAnswerer();
        ToastProbe::clearToasts();
    }

    void hostStartsWithOptionsAndEndsWithTheCountdown()
    {
        QVERIFY(joinAs(true));
        countdownSecondMs(50);
        panel()->setTickInterval(100);
        CZelSignalHelper::GetInstance()->CreateDiscussionGroup(2, 0);
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(panel()->isVisible());
        QTest::mouseClick(panel()->installButton(), Qt::LeftButton);
        MeetingRoomGroupDiscussionSetting* options = panel()->settingDialog();
        QTRY_VERIFY(options->isVisible());
        QCheckBox* countdown = options->checkBox("cbxCountdown");
        QTest::mouseClick(countdown, Qt::LeftButton, Qt::NoModifier, QPoint(8, countdown->height() / 2));
        QTest::mouseClick(options->okButton(), Qt::LeftButton);
        QTest::mouseClick(panel()->button("pbStart"), Qt::LeftButton);
        QVERIFY(ZelSim::settle());
        QCOMPARE(argsOf("CZelSignalHelper::StartDiscussion"), (QList<QVariantList>{{0, 0, 1, 0, 0, 60}}));
        QTRY_COMPARE(panel()->titleLabel()->text(), QStringLiteral("分组讨论·进行中"));
        QVERIFY2(panel()->windowFlags().testFlag(Qt::WindowStaysOnTopHint),
                 "the running discussion's panel is not kept above the room");
        QPushButton* end = panel()->button("btnEndDiscuss");
        QVERIFY(end->isVisible());
        QVERIFY(panel()->button("btnSendAllMsg")->isVisible());
        QVERIFY(!CGlobal::Instance().IsDiscussNotRunning());
        QString asked;
        ModalRunner::setAnswerer([&asked](QDialog* box) {
            auto* lumo = qobject_cast<DlgLumoMsgBox*>(box);
            if (!lumo)
                return 0;
            asked = lumo->messageText();
            QTest::mouseClick(lumo->okButton(), Qt::LeftButton);
            return 1;
        });
        QTest::mouseClick(end, Qt::LeftButton);
        QCOMPARE(asked, QStringLiteral("结束后，所有成员将返回主会场"));
        ZEL_COMPARE_CALLS("CZelSignalHelper::EndDiscussion", 1);
        // The strip counts down in place of the buttons until the groups close.
        QTRY_VERIFY(panel()->countDownWidget()->isVisible());
        // Its first tick writes the seconds left.
        QTRY_VERIFY(panel()->remindLabel()->text().startsWith(QStringLiteral("讨论组将在")));
        QVERIFY(!end->isVisible());
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(panel()->GetDiscussionGroupStatus(), 1);
        QTRY_VERIFY(CGlobal::Instance().IsDiscussNotRunning());
        QCOMPARE(panel()->titleLabel()->text(), QStringLiteral("分组讨论"));
        QVERIFY(panel()->button("pbStart")->isVisible());
        QVERIFY(!panel()->countDownWidget()->isVisible());
    }

    // Moved straight into the group: the request, the overlay while the room
    // moves, the group's name in the title; the end notice offers the way back.
    void attendeeIsMovedInAndReturnsAtOnce()
    {
        QVERIFY(joinAs(false));
        countdownSecondMs(1000);
        panel()->setTickInterval(100);
        GroupDiscussLoading* overlay = room()->GetGroupLoadingPtr();
        ToastProbe::ShownToasts toasts;
        // The media room answers late, so the overlay stays a while.
        ZelSim::setDelay(QStringLiteral("CZelRTCHelper::ExitMeeting"), 400);
        ZelSim::BreakoutRun run;
        run.assign = {{"u10001", 1}, {"u20001", 2}};
        run.autoJoin = 1;
        run.countdown = 60;
        QVERIFY(ZelSim::runBreakoutByHost(run));
        QTRY_VERIFY(overlay->isVisible());
        QCOMPARE(overlay->loadingText(), QStringLiteral("正在加入讨论组"));
        QTRY_VERIFY(toasts.texts().contains(QStringLiteral("主持人邀请您加入讨论组1")));
        const QString group = QString::fromStdString(ZelSim::breakout().groups.at(1).id);
        QCOMPARE(argsOf("CZelSignalHelper::UpdateGetGroupMeetingInfo"), (QList<QVariantList>{{group}}));
        const QList<QVariantList> joins = argsOf("CZelSignalHelper::JoinDiscussGroup");
        QCOMPARE(joins.size(), 1);
        QCOMPARE(joins.at(0).mid(0, 3), (QVariantList{group, "gd-" + group, QStringLiteral("讨论组1")}));
        QTRY_VERIFY(!overlay->isVisible());
        QTRY_VERIFY(panel()->IsJoinedGroup(group));
        QVERIFY(CZelSignalHelper::GetInstance()->IsInGroupDiscussion());
        QTRY_COMPARE(room()->GetMeetingRoomTitlePtr()->meetingNumLabel()->text(), QStringLiteral("讨论组1"));

        ZelSim::clearJournal();
        QVERIFY(ZelSim::endBreakoutByHost());
        ToastDiscussCutDown* notice = panel()->cutDownNotice();
        QTRY_VERIFY(notice->isVisible());
        // Over the middle of the meeting room, not wherever a new window lands.
        QVERIFY((notice->frameGeometry().center() - room()->frameGeometry().center()).manhattanLength() <= 2);
        const QRegularExpression counting(QStringLiteral("^分组讨论将在\\d\\d秒后结束，您将自动返回主会场$"));
        QTRY_VERIFY(counting.match(notice->middleLabel()->text()).hasMatch());
        QTest::mouseClick(notice->returnButton(), Qt::LeftButton);
        QVERIFY(!notice->isVisible());
        const QList<QVariantList> back = argsOf("CZelSignalHelper::ReturnMasterPlace");
        QCOMPARE(back.size(), 1);
        CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
        QCOMPARE(back.at(0).value(3).toInt(), local->IsOpenCamera() ? 2 : 1);
        QCOMPARE(back.at(0).value(4).toInt(), local->IsOpenMic() ? 2 : 1);
        QTRY_VERIFY(!CZelSignalHelper::GetInstance()->IsInGroupDiscussion());
        QTRY_VERIFY(!panel()->IsJoinedGroup(group));
    }

    // Inside its group when the host ends the discussion: the tree marked the
    // group joined, and the end brings the member back with the end notice.
    void attendeeInAGroupSeesTheEndNotice()
    {
        QVERIFY(joinAs(false));
        ZelSim::BreakoutRun run;
        run.assign = {{"u10001", 1}};
        run.autoJoin = 1;
        QVERIFY(ZelSim::runBreakoutByHost(run));
        const QString group = QString::fromStdString(ZelSim::breakout().groups.at(1).id);
        QTRY_VERIFY(panel()->IsJoinedGroup(group));
        QTRY_COMPARE(groupAction(group), QStringLiteral("已加入"));
        QVERIFY(ZelSim::endBreakoutByHost());
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(tipText(), QStringLiteral("分组讨论已结束"));
        QCOMPARE(DlgLumoMsgBox::NonblockTip()->okButton()->text(), QStringLiteral("我知道了"));
        QTRY_VERIFY(!CZelSignalHelper::GetInstance()->IsInGroupDiscussion());
        QTRY_VERIFY(!panel()->IsJoinedGroup(group));
    }

    // The service ends the discussion while the member's own count of its
    // end countdown is behind: the notice that it will end goes with it.
    void endNoticeGoesWhenTheDiscussionEnds()
    {
        QVERIFY(joinAs(false));
        countdownSecondMs(50);
        panel()->setTickInterval(100);
        ZelSim::BreakoutRun run;
        run.assign = {{"u10001", 1}};
        run.autoJoin = 1;
        run.countdown = 60;
        QVERIFY(ZelSim::runBreakoutByHost(run));
        const QString group = QString::fromStdString(ZelSim::breakout().groups.at(1).id);
        QTRY_VERIFY(panel()->IsJoinedGroup(group));
        QVERIFY(ZelSim::endBreakoutByHost());
        ToastDiscussCutDown* notice = panel()->cutDownNotice();
        QTRY_VERIFY(notice->isVisible());
        // Three seconds of the service's, six of the member's count.
        QTRY_COMPARE_WITH_TIMEOUT(tipText(), QStringLiteral("分组讨论已结束"), 60000);
        QVERIFY(!notice->isVisible());
    }

    // The group's meeting refuses: the overlay goes, the retry tip asks again.
    void refusedEntryOffersToJoinAgain()
    {
        QVERIFY(joinAs(false));
        ZelSim::setResult(QStringLiteral("CZelSignalHelper::JoinDiscussGroup"), 30001);
        ZelSim::BreakoutRun run;
        run.assign = {{"u10001", 1}};
        run.autoJoin = 1;
        QVERIFY(ZelSim::runBreakoutByHost(run));
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(tipText(), QStringLiteral("加入“讨论组1”失败，请重新加入"));
        QVERIFY(!room()->GetGroupLoadingPtr()->isVisible());
        QVERIFY(!CZelSignalHelper::GetInstance()->IsInGroupDiscussion());
        ZelSim::setResult(QStringLiteral("CZelSignalHelper::JoinDiscussGroup"), 0);
        QTest::mouseClick(DlgLumoMsgBox::NonblockTip()->okButton(), Qt::LeftButton);
        QCOMPARE(argsOf("CZelSignalHelper::UpdateGetGroupMeetingInfo").size(), 2);
        QTRY_VERIFY(CZelSignalHelper::GetInstance()->IsInGroupDiscussion());
    }

    // A member asks for help: the host's tree offers the answer, which can fail.
    void hostAnswersAHelpRequest()
    {
        QVERIFY(groupsRunAsHost());
        QVERIFY(ZelSim::breakoutMemberEnters("u20001"));
        QVERIFY(ZelSim::breakoutMemberAsksHelp("u20001"));
        QVERIFY(ZelSim::settle());
        const QString group = QString::fromStdString(ZelSim::breakout().groups.at(1).id);
        QTRY_VERIFY(panel()->IsHaveHelpInGroup(group));
        tree()->grab();
        const GroupDiscussionPersonInfo::PaintedRow* row = groupRow(1);
        QVERIFY(row);
        QCOMPARE(row->qstrAction, QStringLiteral("接受请求"));
        ToastProbe::ShownToasts toasts;
        ZelSim::setResult(QStringLiteral("CZelSignalHelper::ReplyDisGroupHelp"), 5);
        QTest::mouseClick(tree(), Qt::LeftButton, Qt::NoModifier, row->row.rcJoin.center());
        QTRY_VERIFY(toasts.texts().contains(QStringLiteral("接受请求接口失败")));
        // The broadcast and the help list each brought the request: it is
        // one request, answered once, with one failure toast.
        QCOMPARE(toasts.count(QStringLiteral("接受请求接口失败")), 1);
        const QList<QVariantList> replies = argsOf("CZelSignalHelper::ReplyDisGroupHelp");
        QCOMPARE(replies.size(), 1);
        QCOMPARE(replies.at(0).value(0).toString(), group);
        QCOMPARE(replies.at(0).value(2).toString(), QStringLiteral("u20001"));
        QCOMPARE(replies.at(0).value(4).toBool(), true);
        QVERIFY(!panel()->IsHaveHelpInGroup(group));
        // The host visits the group.
        QCOMPARE(argsOf("CZelSignalHelper::UpdateGetGroupMeetingInfo"), (QList<QVariantList>{{group}}));
    }

    // A help request naming a group the host's list does not hold shows the
    // name the request gives, cut as any peer's name is.
    void helpRequestOfAnUnlistedGroupShowsItsNameCut()
    {
        QVERIFY(groupsRunAsHost());
        const QString name(1000, QChar(0x7EC4));
        stMsgContent* record = ZelSim::makeRecord();
        record->json =
            QStringLiteral("{\"gr_id\":\"g-elsewhere\",\"gr_name\":\"%1\",\"apply_id\":\"a-1\"}").arg(name).toStdString();
        record->apply_code = "050101";
        record->json_extra = "u20001";
        ZelSim::postRecord(WM_PRIVILEGE_BROADCAST, record);
        QVERIFY(ZelSim::settle());
        // 255 bytes: 85 of these characters.
        const QString asked = QStringLiteral("\"%1\"请求帮助，接受请求吗？").arg(name.left(85));
        const auto shown = [&asked] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<DlgLumoMsgBox*>(w); box && box->isVisible() && box->messageText() == asked)
                    return true;
            return false;
        };
        QTRY_VERIFY(shown());
    }
};

ZEL_TEST_MAIN(TstBreakoutRun)
#include "tst_breakoutrun.moc"
