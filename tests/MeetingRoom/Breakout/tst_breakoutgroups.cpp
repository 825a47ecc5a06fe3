// Breakout groups in a joined room on the stand-in: the host opens the
// create dialog from the more menu, creates groups and sees them in the
// panel's painted tree; adds, renames and deletes groups by pressing the
// painted rows; what attendees see; the group limit and bad messages.
#include "RoomFixture.h"
#include "ToastProbe.h"

#include "Common/ModalRunner.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "MeetingRoom/Attendees/MeetingModifyNameDlg.h"
#include "MeetingRoom/Breakout/GroupDiscussionPersonInfo.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussion.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussionIn.h"
#include "MeetingRoom/Toolbar/ToolBarMoreWidget.h"
#include "MeetingRoom/Toolbar/ToolbarButton.h"
#include "MeetingRoom/Toolbar/ToolbarMoreButton.h"
#include "ZelMeetingMsg.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyleOptionSpinBox>

using namespace ControllerTest;

namespace {

// The tests' expected numbers come from here. The four listed attendees, not the owner, are those
// the tree counts, hence "未分配 (4人)" after a manual creation. maxGroups sets the limit of 4, and
// u20003 under "lacking" is the member automatic grouping leaves out.
const char kScenario[] = R"({
  "accounts": [ { "account": "owner", "password": "p3", "userId": "u10002", "nickname": "王主持", "customerId": "90002" },
                { "account": "demo", "password": "p1", "userId": "u10001", "nickname": "小明", "customerId": "90001" } ],
  "savedAccount": "owner",
  "rooms": [
    { "number": "400000001", "topic": "王主持的会", "owner": "u10002", "started": true,
      "attendees": [ { "userId": "u20001", "nickname": "李四" }, { "userId": "u20002", "nickname": "张三" },
                     { "userId": "u20003", "nickname": "王五" }, { "userId": "u20004", "nickname": "赵六", "role": 2 } ] }
  ],
  "breakout": { "maxGroups": 4, "lacking": ["u20003"] }
})";

using Row = GroupDiscussionPersonInfo::PaintedRow;

// Types the text as a keyboard or input method does: one key event per
// character (QTest::keyClicks knows Latin-1 keys only).
void type(QWidget* w, const QString& text)
{
    // Going by code points keeps a character outside the Basic Multilingual Plane in one key event
    // instead of splitting its surrogate pair over two.
    for (const uint c : text.toUcs4())
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString::fromUcs4(&c, 1), Qt::NoModifier);
}

} // namespace

// The tests share m_room, and each joins a meeting itself before it touches the dialog, the panel
// or the tree, so none relies on the groups another one made.
class TstBreakoutGroups : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    // Handed by address to startControllerTests(), so it has to outlive what is set up there;
    // cleanupTestCase() clears the exit hook while this object still exists.
    int m_exits = 0;
    RoomTest::RoomFixture m_room;

    // The accessors below start from the current room on every call instead of keeping pointers,
    // because the tests join anew. Use them after a successful join.
    MeetingRoomDialog* room() const { return m_room.room(); }
    MeetingRoomGroupDiscussion* createDialog() const { return room()->GetGroupDiscussionPtr(); }
    MeetingRoomGroupDiscussionIn* panel() const { return room()->GetGroupDiscussionInPtr(); }
    GroupDiscussionPersonInfo* tree() const { return panel()->tree(); }

    // Tells success by its result, so that a test can wrap the call in QVERIFY and stop there.
    // Waiting for "HOST" matters because the rights arrive after the join, and the group limit the
    // create dialog shows comes with them.
    [[nodiscard]] bool joinAsHost()
    {
        RoomTest::Join how = RoomTest::Join::asHost();
        how.scenario = kScenario;
        // The rights that follow the join have reached the room.
        return m_room.join(how) && QTest::qWaitFor([this] { return panel()->GetRightAuth() == "HOST"; }, TestWaits::kHangMs);
    }

    const std::vector<Row>& paint()
    {
        // grab() renders the widget at once, without waiting for a paint event, so the rows
        // returned belong to the tree's present state.
        tree()->grab();
        return tree()->paintedRows();
    }

    QStringList lines()
    {
        QStringList out;
        for (const Row& r : paint())
            out << (r.row.bGroup ? QString() : QStringLiteral("  ")) + r.qstrTitle;
        return out;
    }

    // Matches the whole painted title with its count, so "讨论组1 (0人)" no longer matches once a
    // member is in the group. The pointer goes into the rows of this painting; use it before
    // anything paints again.
    const Row* rowNamed(const QString& title)
    {
        for (const Row& r : paint())
            if (r.qstrTitle == title)
                return &r;
        return nullptr;
    }

    void pressAt(const QRect& area)
    {
        // A button that was not painted has an empty area. Without this check the press would land
        // near the widget's corner and act on something else.
        QVERIFY(!area.isEmpty());
        QTest::mouseClick(tree(), Qt::LeftButton, Qt::NoModifier, area.center());
    }

    // The rename and delete areas are filled in when a hovered row is painted. So the row is
    // looked up for its position, the mouse move is delivered, and the row is looked up again in a
    // new painting; the first pointer is not used after that.
    const Row* hover(const QString& title)
    {
        const Row* row = rowNamed(title);
        if (!row)
            return nullptr;
        QMouseEvent move(QEvent::MouseMove, row->row.rcItem.center(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree(), &move);
        return rowNamed(title);
    }

    // The breakout row of the toolbar's more menu, pressed as the user does.
    void pressMoreMenuGroups()
    {
        ToolBarMoreWidget* menu = room()->GetToolBarMorePtr();
        // Hidden first, so that the wait below can be met by this press alone and not by a menu
        // left open earlier.
        menu->hide();
        QTest::mouseClick(room()->GetToolbarWidget()->button(QStringLiteral("toolButtonMore")), Qt::LeftButton);
        QTRY_VERIFY(menu->isVisible());
        ToolbarMoreButton* row = menu->item("toolButtonGroupDiscussion");
        QVERIFY(row && row->isVisible());
        QTest::mouseClick(row, Qt::LeftButton);
    }

    // Asks the style where the up arrow lies and clicks its middle, so the value changes through
    // the spin box's own mouse handling and range, not through setValue().
    void stepCountUp(QSpinBox* spin)
    {
        QStyleOptionSpinBox opt;
        opt.initFrom(spin);
        opt.subControls = QStyle::SC_SpinBoxUp;
        opt.stepEnabled = QAbstractSpinBox::StepUpEnabled;
        const QRect up = spin->style()->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxUp, spin);
        QTest::mouseClick(spin, Qt::LeftButton, Qt::NoModifier, up.center());
    }

    // Creates groups from the more menu as the host does.
    void createGroups(int count, int type)
    {
        pressMoreMenuGroups();
        QTRY_VERIFY(createDialog()->isVisible());
        // The loop also ends at the maximum, so a count above the meeting's limit fails in the
        // comparison below instead of stepping on without end. For type, 0 shares the members out
        // and 1 leaves them unassigned.
        QSpinBox* spin = createDialog()->groupCount();
        while (spin->value() < count && spin->value() < spin->maximum())
            stepCountUp(spin);
        QCOMPARE(spin->value(), count);
        QTest::mouseClick(createDialog()->radio(type), Qt::LeftButton);
        QVERIFY(createDialog()->radio(type)->isChecked());
        QTest::mouseClick(createDialog()->createButton(), Qt::LeftButton);
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(panel()->isVisible());
    }

private slots:
    void initTestCase() { m_data = startControllerTests(&m_exits); }
    void cleanupTestCase()
    {
        // The order matters: the room closes first, then the detached writers are waited for, and
        // the data the tests ran on is released last.
        closeRoom();
        waitForDetachedWriters();
        ProcessExit::setHook({});
        m_data.reset();
    }
    void cleanup()
    {
        // Runs after a failed test too. An answerer left behind would answer the next test's
        // boxes, and old toasts could be counted there.
        ModalRunner::clearAnswerer();
        ToastProbe::clearToasts();
    }

    void hostCreatesGroupsFromTheMoreMenu()
    {
        QVERIFY(joinAsHost());
        pressMoreMenuGroups();
        QTRY_VERIFY(createDialog()->isVisible());
        // The meeting's limit reached the dialog with the rights.
        QCOMPARE(createDialog()->groupCount()->maximum(), 4);
        QCOMPARE(createDialog()->groupLimitTip()->text(), QStringLiteral("本场会议最多支持4个分组，如需更多请联系企业管理员"));
        // Hidden again because createGroups() opens the dialog itself, from the menu.
        createDialog()->hide();
        createGroups(3, 1);
        QCOMPARE(ZelSim::lastCall("CZelSignalHelper::CreateDiscussionGroup").args, (QVariantList{3, 1}));
        QVERIFY(!createDialog()->isVisible());
        QCOMPARE(panel()->titleLabel()->text(), QStringLiteral("分组讨论"));
        QTRY_COMPARE(lines(), (QStringList{"未分配 (4人)", "讨论组1 (0人)", "讨论组2 (0人)", "讨论组3 (0人)"}));
        pressAt(rowNamed("未分配 (4人)")->row.rcItem);
        QCOMPARE(lines(), (QStringList{"未分配 (4人)", "  李四", "  张三", "  王五", "  赵六", "讨论组1 (0人)",
                                       "讨论组2 (0人)", "讨论组3 (0人)"}));
        for (const char* name : {"pbReCreate", "pbAdd", "pbStart"})
            QVERIFY(panel()->button(QLatin1String(name))->isVisible());

        // Adding stops at the meeting's limit of four.
        QTest::mouseClick(panel()->button(QStringLiteral("pbAdd")), Qt::LeftButton);
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(rowNamed("讨论组4 (0人)"));
        QVERIFY(!panel()->button(QStringLiteral("pbAdd"))->isEnabled());

        // Renamed through the painted rename button.
        QVERIFY(hover(QStringLiteral("讨论组2 (0人)")));
        pressAt(hover(QStringLiteral("讨论组2 (0人)"))->row.rcRename);
        // The dialog can be looked up straight after the press because opening it does not block;
        // the test then types into it like the user.
        MeetingModifyNameDlg* dlg = tree()->findChild<MeetingModifyNameDlg*>();
        QVERIFY(dlg);
        dlg->edit()->clear();
        type(dlg->edit(), QStringLiteral("设计组"));
        QTest::mouseClick(dlg->acceptButton(), Qt::LeftButton);
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(rowNamed("设计组 (0人)"));

        // Deleted after the confirmation.
        ModalRunner::setAnswerer([](QDialog* box) {
            auto* lumo = qobject_cast<DlgLumoMsgBox*>(box);
            if (lumo)
                QTest::mouseClick(lumo->okButton(), Qt::LeftButton);
            return lumo ? 1 : 0;
        });
        pressAt(hover(QStringLiteral("设计组 (0人)"))->row.rcDelete);
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(!rowNamed("设计组 (0人)"));
        QTRY_VERIFY(panel()->button(QStringLiteral("pbAdd"))->isEnabled());
        // The unassigned group is in this count: 3 created, 1 added and 1 deleted leave 3 real
        // groups, and the unassigned one makes 4.
        QCOMPARE(ZelSim::breakout().groups.size(), size_t(4));
    }

    // Automatic groups fill in turn; a member whose client lacks groups
    // stays unassigned and cannot be moved.
    void automaticGroupsAndAMemberWithoutGroups()
    {
        QVERIFY(joinAsHost());
        createGroups(2, 0);
        // Of the four attendees 王五 is left out, and the other three go in turn to groups 1, 2 and
        // 1, which gives 2 and 1.
        QTRY_COMPARE(lines(), (QStringList{"未分配 (1人)", "讨论组1 (2人)", "讨论组2 (1人)"}));
        pressAt(rowNamed("未分配 (1人)")->row.rcItem);
        const Row* lacking = rowNamed("王五");
        QVERIFY(lacking);
        QCOMPARE(lacking->row.iStatus, 2);
        ToastProbe::ShownToasts toasts;
        pressAt(lacking->row.rcMoveTo);
        QCOMPARE(toasts.count(QStringLiteral("用户版本不支持分组会议")), 1);
        // The host cannot be handed to a member lacking groups while they run.
        QCOMPARE(panel()->GetMemberStatusByUserId(QStringLiteral("u20003")), 2);
    }

    // A limit below one keeps the count's range at one.
    void groupLimitBelowOne()
    {
        QVERIFY(joinAsHost());
        QVERIFY(ZelSim::postBreakout(WM_SET_CUSTOMER_GROUP_RIGHT, R"({"auth":"HOST","max_grs":0})"));
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(createDialog()->groupLimitTip()->text(),
                     QStringLiteral("本场会议最多支持1个分组，如需更多请联系企业管理员"));
        QCOMPARE(createDialog()->groupCount()->minimum(), 1);
        QCOMPARE(createDialog()->groupCount()->maximum(), 1);
        // The dialog raises the limit of 0 to 1 for its range, but the entry goes by the limit
        // itself and disappears even for the host.
        QVERIFY(!room()->IsShowGroupDiscussBtn());
    }

    // Group messages without their record change nothing and crash nothing.
    void messagesWithoutRecords()
    {
        QVERIFY(joinAsHost());
        createGroups(2, 1);
        QTRY_COMPARE(lines().size(), 3);
        const QStringList before = lines();
        // Relies on the group message ids being consecutive from the first to the last named here;
        // an id outside that range is not posted.
        for (int id = WM_SET_CUSTOMER_GROUP_RIGHT; id <= WM_START_DISCUSS; ++id)
            ZelSim::post(id, 0, 0);
        QVERIFY(ZelSim::settle());
        QCOMPARE(lines(), before);
        QVERIFY(panel()->isVisible());
    }

    // An attendee has no breakout entry before the discussion runs.
    void attendeesSeeNoEntryBeforeTheStart()
    {
        RoomTest::Join how;
        how.account = "demo";
        how.number = "400000001";
        // The replacement must match the scenario's text to the letter, spaces included; otherwise
        // "owner" stays the saved account.
        how.scenario = QByteArray(kScenario).replace(R"("savedAccount": "owner")", R"("savedAccount": "demo")");
        QVERIFY(m_room.join(how));
        // Waited for first, because the entry could also be absent just because no rights have
        // arrived yet.
        QTRY_COMPARE(panel()->GetRightAuth(), QStringLiteral("VIEWER"));
        QVERIFY(!room()->IsShowGroupDiscussBtn());
        ToolBarMoreWidget* menu = room()->GetToolBarMorePtr();
        QTest::mouseClick(room()->GetToolbarWidget()->button(QStringLiteral("toolButtonMore")), Qt::LeftButton);
        QTRY_VERIFY(menu->isVisible());
        QVERIFY(!menu->shownItems().contains(QStringLiteral("toolButtonGroupDiscussion")));
        menu->hide();
    }
};

ZEL_TEST_MAIN(TstBreakoutGroups)
#include "tst_breakoutgroups.moc"
