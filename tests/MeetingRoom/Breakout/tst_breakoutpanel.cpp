// The breakout panel on its own, fed with the library's texts as the room
// feeds it: the painted group tree (rows, counts, folding, layout, the
// buttons each role and status shows, scrolling), the row actions pressed
// where they are painted and what reaches the library, and the panel's
// buttons and answers by role and status.
#include "TestSupport.h"
#include "ToastProbe.h"

#include "CGlobal.h"
#include "Common/ModalRunner.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "MeetingRoom/Attendees/MeetingModifyNameDlg.h"
#include "MeetingRoom/Breakout/GroupDiscussionPersonInfo.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussionIn.h"
#include "QGlobalData.h"
#include "ZelSignalHelper.h"
#include "ZelSim.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>

namespace {

using Row = GroupDiscussionPersonInfo::PaintedRow;

// Builds the group list text from "id=name" items. setting(1, {"g1=一组"}) gives
// {"discuss_status":1,"grs_list":[{"gr_id":"g1","gr_n":"一组"}]}. In extra go further JSON members
// without a leading comma. Nothing is escaped, so ids and names must not hold quotes or
// backslashes, and a name ends at a second "=".
std::string setting(int status, const QStringList& groups, const QString& extra = QString())
{
    QStringList items;
    for (const QString& g : groups) {
        const QStringList parts = g.split('=');
        items << QStringLiteral(R"({"gr_id":"%1","gr_n":"%2"})").arg(parts.value(0), parts.value(1));
    }
    return QStringLiteral(R"({"discuss_status":%1,"grs_list":[%2]%3})")
        .arg(status)
        .arg(items.join(','))
        .arg(extra.isEmpty() ? QString() : ',' + extra)
        .toStdString();
}

// Members "id:name[:status]" of one group.
std::string members(const QString& group, const QStringList& list)
{
    // The name goes out as "enc:Cat" while the tree paints "Cat", so the tests compare titles
    // without the prefix. A status left out becomes 0; 2 marks a member whose client lacks groups.
    // An empty list gives a valid text with no members.
    QStringList items;
    for (const QString& m : list) {
        const QStringList parts = m.split(':');
        items << QStringLiteral(R"({"uuid":"%1","u_n":"enc:%2","u_s":%3})")
                     .arg(parts.value(0), parts.value(1), parts.value(2, QStringLiteral("0")));
    }
    return QStringLiteral(R"({"gr_id":"%1","u_list":[%2]})").arg(group, items.join(',')).toStdString();
}

// Status 0 means no groups, 1 groups created and 2 discussion running. The defaults give a created
// state with room for five groups, so a test names just what it is about.
CUSTOMER_GROUP_RIGHT right(const QString& role, int status = 1, int maxGroups = 5)
{
    CUSTOMER_GROUP_RIGHT r;
    r.qstrAuth = role;
    r.iDiscussStatus = status;
    r.iMaxGroups = maxGroups;
    return r;
}

// The arguments of every call of that name, in order.
QList<QVariantList> argsOf(const char* name)
{
    QList<QVariantList> out;
    for (const ZelSim::Call& c : ZelSim::calls(QLatin1String(name)))
        out << c.args;
    return out;
}

// Members are indented by two spaces, so one list comparison checks order, titles and which groups
// are unfolded. It works on rows already painted and does not paint itself.
QStringList lines(const std::vector<Row>& rows)
{
    QStringList out;
    for (const Row& r : rows)
        out << (r.row.bGroup ? QString() : QStringLiteral("  ")) + r.qstrTitle;
    return out;
}

// Types the text as a keyboard or input method does: one key event per
// character (QTest::keyClicks knows Latin-1 keys only).
void type(QWidget* w, const QString& text)
{
    // Splitting by code points sends a surrogate pair as one key event.
    for (const uint c : text.toUcs4())
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString::fromUcs4(&c, 1), Qt::NoModifier);
}

// Answers a message box as the user does: presses OK or cancel.
int pressBoxButton(QDialog* box, bool ok)
{
    // Meant to be called from a ModalRunner answerer: the button is really clicked, and the number
    // returned is the answer, 1 for OK and 0 for cancel. A box of another class is not pressed and
    // counts as cancelled.
    auto* lumo = qobject_cast<DlgLumoMsgBox*>(box);
    if (!lumo)
        return 0;
    QTest::mouseClick(ok ? lumo->okButton() : lumo->findChild<QPushButton*>(QStringLiteral("pushButtonCancel")),
                      Qt::LeftButton);
    return ok ? 1 : 0;
}

} // namespace

// Each test gets a new panel from init() and feeds it directly through the panel's own methods,
// with no room around it. What the panel asks of the library is read back from the ZelSim journal.
class TstBreakoutPanel : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    // Declared after m_data, so it is destroyed first even if cleanup() did not run; cleanup()
    // keeps the same order.
    std::unique_ptr<MeetingRoomGroupDiscussionIn> m_panel;

    GroupDiscussionPersonInfo* tree() const { return m_panel->tree(); }

    const std::vector<Row>& paint()
    {
        // Renders at once, so a test sees the effect of its last update without running the event
        // loop.
        tree()->grab();
        return tree()->paintedRows();
    }

    // An empty userId asks for the group's own row, otherwise for that member's row in the group.
    // Null means the row was not painted, as happens with members of a folded group or rows below
    // the view. The pointer belongs to this painting and must not be used after the next one.
    const Row* rowOf(const QString& groupId, const QString& userId = QString())
    {
        for (const Row& r : paint())
            if (r.row.qstrGroupId == groupId && r.row.bGroup == userId.isEmpty() && r.row.qstrUserId == userId)
                return &r;
        return nullptr;
    }

    // Presses the middle of a painted area; false when it is not painted.
    bool press(const QRect& area)
    {
        if (area.isEmpty())
            return false;
        // The centre is worked out before the click is sent. That matters because area often
        // refers into the painted rows, which the click may cause to be replaced.
        QTest::mouseClick(tree(), Qt::LeftButton, Qt::NoModifier, area.center());
        return true;
    }

    // Hovers the group row, so its rename and delete buttons are painted.
    const Row* hover(const QString& groupId)
    {
        // Two paintings are needed: one to find where the row lies, and one after the mouse move
        // to get the button areas that a hovered row alone has.
        const Row* row = rowOf(groupId);
        if (!row)
            return nullptr;
        QMouseEvent move(QEvent::MouseMove, row->row.rcItem.center(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree(), &move);
        return rowOf(groupId);
    }

    // A host's panel with the groups created: "default" with Cat and Dan,
    // g1 with Eve, and the further groups given.
    void hostWithGroups(const QStringList& more = {}, const QString& role = QStringLiteral("HOST"), int status = 1)
    {
        // Role first, then the groups, then their members. "default" is not in the group list, yet
        // the tree shows it as its first row, "未分配".
        m_panel->SetCustomerGroupRight(right(role, status));
        m_panel->SetDiscussGroupSetting(setting(status, QStringList{"g1=一组"} + more));
        m_panel->SyncDiscussGroupMember(members("default", {"u3:Cat", "u4:Dan"}));
        m_panel->SyncDiscussGroupMember(members("g1", {"u5:Eve"}));
    }

private slots:
    void init()
    {
        // The user data is in place before the panel is built.
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        // This flag belongs to the whole process and the end countdown test sets it, so it is put
        // back here, or later tests would find no join offered.
        CGlobal::Instance().m_bEndCountDownStarted = false;
        m_panel = std::make_unique<MeetingRoomGroupDiscussionIn>();
        m_panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_panel.get(), TestWaits::kHangMs));
        // Cleared once the panel is up, so the call counts start at zero for the test itself.
        ZelSim::clearJournal();
    }
    void cleanup()
    {
        ModalRunner::clearAnswerer();
        // The panel goes while its user data still exists.
        m_panel.reset();
        ToastProbe::clearToasts();
        m_data.reset();
    }

    // ---- rows ----

    void groupsStartFoldedAndUnfoldOnAPress()
    {
        hostWithGroups();
        QCOMPARE(lines(paint()), (QStringList{"未分配 (2人)", "一组 (1人)"}));
        QVERIFY(press(rowOf("default")->row.rcItem));
        QCOMPARE(lines(paint()), (QStringList{"未分配 (2人)", "  Cat", "  Dan", "一组 (1人)"}));
        // Layout: 40 after a group row (and 12 more before its first member), 48 after a member.
        QCOMPARE(paint()[1].row.rcItem, QRect(0, 52, 480, 32));
        QCOMPARE(paint()[2].row.rcItem, QRect(0, 100, 480, 32));
        QCOMPARE(paint()[3].row.rcItem, QRect(0, 148, 480, 36));
        // In numbers: the first group row takes 40 and the gap 12, so Cat starts at 52, Dan at 100
        // and the next group at 148. With that group's 40 the content is 188 high.
        QCOMPARE(tree()->contentHeight(), 40 + 12 + 48 + 48 + 40);
        // A press on a member's body changes nothing.
        QVERIFY(press(rowOf("default", "u3")->row.rcItem));
        QCOMPARE(paint().size(), size_t(4));
        QVERIFY(press(rowOf("default")->row.rcItem));
        QCOMPARE(lines(paint()), (QStringList{"未分配 (2人)", "一组 (1人)"}));
    }

    // Folding is kept by group id across every rebuild, a rename too.
    void foldingSurvivesRebuilds()
    {
        hostWithGroups({"g2=二组"});
        QVERIFY(press(rowOf("g1")->row.rcItem));
        m_panel->ModifyDiscussGroupName(QStringLiteral(R"({"gr_id":"g1","gr_n":"新一组"})"));
        m_panel->SyncDiscussGroupMember(members("g2", {"u6:Fay"}));
        // g1 stays unfolded under its new name, while "default" and g2 stay folded, so Fay shows
        // up in the count alone.
        QCOMPARE(lines(paint()), (QStringList{"未分配 (2人)", "新一组 (1人)", "  Eve", "二组 (1人)"}));
    }

    void deletedGroupsMembersJoinTheUnassignedAtTheEnd()
    {
        hostWithGroups();
        QVERIFY(press(rowOf("default")->row.rcItem));
        // Eve is in this list again, yet she is shown once afterwards: a member list does not
        // simply add to what the group held.
        m_panel->SyncDiscussGroupMember(members("g1", {"u5:Eve", "u6:Fay"}));
        m_panel->DeleteDiscussGroup(QStringLiteral(R"({"gr_id":"g1","gr_n":"一组"})"));
        QCOMPARE(lines(paint()), (QStringList{"未分配 (4人)", "  Cat", "  Dan", "  Eve", "  Fay"}));
    }

    // Placing a member takes it out of its old group; in its group it keeps its place.
    void placingAMember()
    {
        hostWithGroups();
        QVERIFY(press(rowOf("default")->row.rcItem));
        QVERIFY(press(rowOf("g1")->row.rcItem));
        // Cat leaves the unassigned (2 to 1) and goes to the end of g1 (1 to 2). The message does
        // not name her old group.
        m_panel->OnSetMemberGroupStatus(QStringLiteral(R"({"gr_id":"g1","uuid":"u3","u_n":"enc:Cat","u_s":0})"));
        QCOMPARE(lines(paint()), (QStringList{"未分配 (1人)", "  Dan", "一组 (2人)", "  Eve", "  Cat"}));
        // The same id in the same group updates the name and status where the row stands, so Eva
        // stays ahead of Cat.
        m_panel->OnSetMemberGroupStatus(QStringLiteral(R"({"gr_id":"g1","uuid":"u5","u_n":"enc:Eva","u_s":2})"));
        QCOMPARE(lines(paint()), (QStringList{"未分配 (1人)", "  Dan", "一组 (2人)", "  Eva", "  Cat"}));
        QCOMPARE(m_panel->GetMemberStatusByUserId(QStringLiteral("u5")), 2);
        // The group id "x" does not exist; the member is found and removed by its user id.
        m_panel->OnDeleteDiscussGroupMember(QStringLiteral(R"({"gr_id":"x","uuid":"u3"})"));
        QCOMPARE(lines(paint()), (QStringList{"未分配 (1人)", "  Dan", "一组 (1人)", "  Eva"}));
    }

    // Unknown groups and members, and texts of any shape, change nothing.
    void badUpdatesChangeNothing()
    {
        hostWithGroups();
        const QStringList before = lines(paint());
        // Covers an empty text, a cut-off one, a wrong top-level type, null, an unknown group and
        // an id of the wrong type. Each goes through all five entry points.
        for (const char* text : {"", "{", "[]", "null", R"({"gr_id":"nope","gr_n":"x"})", R"({"gr_id":7})"}) {
            m_panel->DeleteDiscussGroup(QString::fromUtf8(text));
            m_panel->ModifyDiscussGroupName(QString::fromUtf8(text));
            m_panel->OnDeleteDiscussGroupMember(QString::fromUtf8(text));
            m_panel->OnSetMemberGroupStatus(QString::fromUtf8(text));
            m_panel->SetDiscussGroupSetting(text);
        }
        // The unassigned group cannot be deleted, since members of deleted groups go there.
        m_panel->DeleteDiscussGroup(QStringLiteral(R"({"gr_id":"default"})"));
        QCOMPARE(lines(paint()), before);
    }

    void longTitlesKeepTheirCount()
    {
        // The name is 48 characters long. The cut is made in the name, before the count is added,
        // so the count stays readable.
        const QString name = QString(QStringLiteral("很长的讨论组名字")).repeated(6);
        m_panel->SetDiscussGroupSetting(setting(1, {"g1=" + name}));
        const QString title = rowOf("g1")->qstrTitle;
        QVERIFY(title.endsWith(QStringLiteral("... (0人)")));
        QVERIFY(title.size() < name.size());
    }

    // A member without a video tile is painted in the colour of index 1.
    void avatarColourWithoutATile()
    {
        hostWithGroups();
        QVERIFY(press(rowOf("default")->row.rcItem));
        // Copied, because the grab below paints again and may replace the rows.
        const QRect item = rowOf("default", "u3")->row.rcItem;
        const QImage image = tree()->grab().toImage();
        const qreal ratio = image.devicePixelRatio();
        // The image is in device pixels and the row in logical ones, hence the factor. 16 is half
        // the row's height of 32, so the point lies at mid-height in the avatar.
        const QColor colour = image.pixelColor(QPoint(item.left() + 36, item.top() + 16) * ratio);
        QCOMPARE(colour, QColor(94, 176, 242));
    }

    // ---- buttons by role and status ----

    void hoveredGroupButtons_data()
    {
        // The areas are relative to the row's top left corner, and an empty one means not painted.
        // Buttons stand 40 apart; where delete is missing, rename moves from 360 to its place at
        // 400. The unassigned group does not count as a real one.
        QTest::addColumn<QStringList>("more");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QRect>("rename");
        QTest::addColumn<QRect>("remove");
        QTest::newRow("one real group: no delete") << QStringList{} << "HOST" << QRect(400, 8, 28, 20) << QRect();
        QTest::newRow("two real groups") << QStringList{"g2=二组"} << "HOST" << QRect(360, 8, 28, 20)
                                         << QRect(400, 8, 28, 20);
        QTest::newRow("administrator") << QStringList{"g2=二组"} << "ADMIN" << QRect() << QRect();
    }
    void hoveredGroupButtons()
    {
        QFETCH(QStringList, more);
        QFETCH(QString, role);
        QFETCH(QRect, rename);
        QFETCH(QRect, remove);
        hostWithGroups(more, role);
        QVERIFY(rowOf("g1")->row.rcRename.isEmpty());   // not hovered: not drawn
        const Row* row = hover(QStringLiteral("g1"));
        QVERIFY(row);
        const QPoint origin = row->row.rcItem.topLeft();
        // An empty expectation must not be translated: a shifted QRect() no longer equals QRect().
        QCOMPARE(row->row.rcRename, rename.isNull() ? QRect() : rename.translated(origin));
        QCOMPARE(row->row.rcDelete, remove.isNull() ? QRect() : remove.translated(origin));
        // Assigning is offered to the administrator as well, unlike renaming and deleting.
        QCOMPARE(row->row.rcAssign, QRect(440, 8, 28, 20).translated(origin));
        // The unassigned group has no buttons.
        const Row* unassigned = hover(QStringLiteral("default"));
        QVERIFY(unassigned->row.rcRename.isEmpty() && unassigned->row.rcAssign.isEmpty());
    }

    void memberButtonsByRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("moveTo");
        QTest::newRow("host") << "HOST" << true;
        QTest::newRow("administrator") << "ADMIN" << true;
        QTest::newRow("attendee") << "VIEWER" << false;
    }
    void memberButtonsByRole()
    {
        QFETCH(QString, role);
        QFETCH(bool, moveTo);
        // Status 2 is given in both the right and the setting, as in a running discussion.
        m_panel->SetCustomerGroupRight(right(role, 2));
        m_panel->SetDiscussGroupSetting(setting(2, {"g1=一组"}));
        m_panel->SyncDiscussGroupMember(members("g1", {"u5:Eve"}));
        QVERIFY(press(rowOf("g1")->row.rcItem));
        // Points into the last painting, so its fields are read before rowOf() paints again for
        // the group's label.
        const Row* member = rowOf("g1", "u5");
        QVERIFY(member);
        QCOMPARE(!member->row.rcMoveTo.isEmpty(), moveTo);
        // Running: a member not in its group yet is marked.
        QCOMPARE(member->qstrNote, QStringLiteral("未加入"));
        QCOMPARE(rowOf("g1")->qstrAction, QStringLiteral("加入"));
    }

    void moveToALackingMemberOnlyTells()
    {
        hostWithGroups();
        m_panel->SyncDiscussGroupMember(members("g1", {"u5:Eve:2", "u6:Fay"}));
        QVERIFY(press(rowOf("g1")->row.rcItem));
        // Both recorders exist before the first press. The second press, on a member who can be
        // moved, shows that the signal does arrive, so the zero before it means something.
        QSignalSpy moves(tree(), &GroupDiscussionPersonInfo::sigMoveToRequested);
        ToastProbe::ShownToasts toasts;
        QVERIFY(press(rowOf("g1", "u5")->row.rcMoveTo));
        QCOMPARE(toasts.count(QStringLiteral("用户版本不支持分组会议")), 1);
        QCOMPARE(moves.count(), 0);
        QVERIFY(press(rowOf("g1", "u6")->row.rcMoveTo));
        QCOMPARE(moves.count(), 1);
        // The signal's second argument is the group the member is in now.
        QCOMPARE(moves.first().at(1).toString(), QStringLiteral("g1"));
    }

    // ---- actions ----

    // The rename dialog sends the group it was opened for, also after the
    // rows were rebuilt while it was open.
    void renameSendsItsGroupAfterARebuild()
    {
        hostWithGroups({"g2=二组"});
        QVERIFY(press(hover(QStringLiteral("g2"))->row.rcRename));
        // The dialog is a child of the tree and is open without blocking, so the test can change
        // the rows beneath it.
        MeetingModifyNameDlg* dlg = m_panel->tree()->findChild<MeetingModifyNameDlg*>();
        QVERIFY(dlg);
        QTRY_VERIFY(dlg->isVisible());
        // The dialog starts from the bare name, not from the painted title with its count.
        QCOMPARE(dlg->edit()->text(), QStringLiteral("二组"));
        QCOMPARE(dlg->edit()->maxLength(), 30);
        // Updates replace every row while the dialog is open.
        m_panel->SetDiscussGroupSetting(setting(1, {"g0=零组", "g1=一组", "g2=二组"}));
        m_panel->SyncDiscussGroupMember(members("g2", {"u6:Fay"}));
        dlg->edit()->clear();
        type(dlg->edit(), QStringLiteral("第二组"));
        QTest::mouseClick(dlg->acceptButton(), Qt::LeftButton);
        QCOMPARE(argsOf("CZelSignalHelper::ModifyDiscussionName"),
                 (QList<QVariantList>{{QStringLiteral("g2"), QStringLiteral("第二组")}}));
        // The row keeps its old name until the library's answer.
        QCOMPARE(rowOf("g2")->qstrTitle, QStringLiteral("二组 (1人)"));
    }

    void deleteAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("sent");
        QTest::newRow("confirmed") << 1 << 1;
        QTest::newRow("cancelled") << 0 << 0;
    }
    void deleteAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(int, sent);
        hostWithGroups({"g2=二组"});
        QString text;
        // The text is taken inside the answerer, while the box exists. The press returns after the
        // answer, so the checks below need no waiting.
        ModalRunner::setAnswerer([&](QDialog* box) {
            if (auto* lumo = qobject_cast<DlgLumoMsgBox*>(box))
                text = lumo->messageText();
            // The rows are replaced while the box is open.
            m_panel->SetDiscussGroupSetting(setting(1, {"g1=一组", "g2=二组", "g3=三组"}));
            // The rows in place when the delete was pressed are gone by now; the call must still
            // carry g2.
            return pressBoxButton(box, answer == 1);
        });
        QVERIFY(press(hover(QStringLiteral("g2"))->row.rcDelete));
        QCOMPARE(text, QStringLiteral("删除后，讨论组中成员将恢复成未分配状态"));
        QCOMPARE(ZelSim::callCount("CZelSignalHelper::DeleteDiscussionGroup"), sent);
        if (sent)
            QCOMPARE(ZelSim::lastCall("CZelSignalHelper::DeleteDiscussionGroup").args, (QVariantList{QStringLiteral("g2")}));
    }

    void joinAsksFirstUnlessHelpWasAsked()
    {
        m_panel->SetCustomerGroupRight(right(QStringLiteral("HOST"), 2));
        m_panel->SetDiscussGroupSetting(setting(2, {"g1=一组", "g2=二组"}));
        // With this request g2 offers "接受请求" instead of "加入". The request, user and further id
        // given here must come back unchanged in the reply checked below, followed by true for
        // accepted.
        m_panel->AddGrpIDOfHelp(QStringLiteral("g2"), QStringLiteral("r1"), QStringLiteral("u6"),
                                QStringLiteral("u1"));
        QCOMPARE(rowOf("g2")->qstrAction, QStringLiteral("接受请求"));
        int boxes = 0;
        QString text;
        ModalRunner::setAnswerer([&](QDialog* box) {
            ++boxes;
            if (auto* lumo = qobject_cast<DlgLumoMsgBox*>(box))
                text = lumo->messageText();
            return pressBoxButton(box, true);
        });
        QVERIFY(press(rowOf("g1")->row.rcJoin));
        QCOMPARE(boxes, 1);
        QCOMPARE(text, QStringLiteral("确定加入“一组”吗？"));
        QVERIFY(press(rowOf("g2")->row.rcJoin));
        QCOMPARE(boxes, 1);   // a group that asked for help is joined at once
        QCOMPARE(ZelSim::lastCall("CZelSignalHelper::ReplyDisGroupHelp").args,
                 (QVariantList{QStringLiteral("g2"), QStringLiteral("r1"), QStringLiteral("u6"), QStringLiteral("u1"),
                               true}));
        // Both ways of joining end in the same call: g1 after the question, g2 directly.
        QCOMPARE(argsOf("CZelSignalHelper::UpdateGetGroupMeetingInfo"),
                 (QList<QVariantList>{{QStringLiteral("g1")}, {QStringLiteral("g2")}}));
        // Accepting uses up the request, so the label returns to the plain one.
        QVERIFY(!m_panel->IsHaveHelpInGroup(QStringLiteral("g2")));
        QCOMPARE(rowOf("g2")->qstrAction, QStringLiteral("加入"));
        // The joined group's label does nothing.
        tree()->updateJoinStatus(true, QStringLiteral("g1"));
        QCOMPARE(rowOf("g1")->qstrAction, QStringLiteral("已加入"));
        QVERIFY(press(rowOf("g1")->row.rcJoin));
        QCOMPARE(boxes, 1);
    }

    void refusingHelpThatFailsTells()
    {
        m_panel->SetCustomerGroupRight(right(QStringLiteral("HOST"), 2));
        m_panel->SetDiscussGroupSetting(setting(2, {"g1=一组"}));
        m_panel->OnSyncAskHelpList(R"({"gr_id":"g1","apply_list":[{"apply_uuid":"u5","apply_id":"r1"},)"
                                   R"({"apply_uuid":"u6","apply_id":"r2"}]})");
        // Set before the press, so that both replies fail. The requests are dropped all the same,
        // as the last check shows, so the group does not stay marked as asking for help.
        ZelSim::setResult(QStringLiteral("CZelSignalHelper::ReplyDisGroupHelp"), 3);
        ToastProbe::ShownToasts toasts;
        QVERIFY(press(rowOf("g1")->row.rcRefuse));
        // Both requests are answered, each failure told.
        QCOMPARE(ZelSim::callCount("CZelSignalHelper::ReplyDisGroupHelp"), 2);
        QCOMPARE(toasts.count(QStringLiteral("拒绝请求接口失败")), 2);
        QVERIFY(!m_panel->IsHaveHelpInGroup(QStringLiteral("g1")));
    }

    // During the end countdown no join is offered: a press there folds.
    void noJoiningDuringTheEndCountdown()
    {
        m_panel->SetCustomerGroupRight(right(QStringLiteral("HOST"), 2));
        m_panel->SetDiscussGroupSetting(setting(2, {"g1=一组"}));
        m_panel->SyncDiscussGroupMember(members("g1", {"u5:Eve"}));
        // Set after the panel was fed: the flag is looked at when painting, with no new group
        // message needed.
        CGlobal::Instance().m_bEndCountDownStarted = true;
        const Row* row = rowOf("g1");
        QCOMPARE(row->qstrAction, QString());
        // The join area is still there although its label is empty. The press counts as one on the
        // row, so the group unfolds and no meeting info is asked for.
        QVERIFY(press(row->row.rcJoin));
        QCOMPARE(ZelSim::callCount("CZelSignalHelper::UpdateGetGroupMeetingInfo"), 0);
        QCOMPARE(lines(paint()), (QStringList{"未分配 (0人)", "一组 (1人)", "  Eve"}));
    }

    // ---- scrolling ----

    void noRowsNoScrollBar()
    {
        // Nothing was fed, so there is no content to scroll. Both a click at the right edge, where
        // the bar would be, and a wheel turn must leave the offset at 0.
        paint();
        QVERIFY(tree()->scrollBarRect().isNull());
        QTest::mouseClick(tree(), Qt::LeftButton, Qt::NoModifier, QPoint(tree()->width() - 4, 10));
        QWheelEvent wheel(QPointF(10, 10), tree()->mapToGlobal(QPoint(10, 10)), QPoint(), QPoint(0, -240),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(tree(), &wheel);
        QCOMPARE(tree()->scrollOffset(), 0);
    }

    void wheelScrollsWithinTheContent()
    {
        // The twenty members take the place of Cat and Dan. The content is then 40 + 12 + 20 * 48
        // + 40 = 1052 high, more than the view.
        QStringList many;
        for (int i = 0; i < 20; ++i)
            many << QStringLiteral("m%1:成员%1").arg(i);
        hostWithGroups();
        m_panel->SyncDiscussGroupMember(members("default", many));
        QVERIFY(press(rowOf("default")->row.rcItem));
        // Painting stops after the first row that reaches below the view.
        QVERIFY(paint().size() < size_t(23));
        QVERIFY(paint().back().row.rcItem.bottom() >= tree()->height() - 48);
        const int max = tree()->contentHeight() - tree()->height();
        QVERIFY(max > 0);
        QVERIFY(!tree()->scrollBarRect().isEmpty());
        // The bar is to the view as the view is to the content: a view half as high as the content
        // gets a bar half as high as itself. The division is in whole pixels.
        QCOMPARE(tree()->scrollBarRect().height(), tree()->height() * tree()->height() / tree()->contentHeight());
        // Each turn is two wheel notches of 120. They have to bring the offset to max and not
        // beyond it.
        for (int i = 0; i < 40; ++i) {
            QWheelEvent wheel(QPointF(10, 10), tree()->mapToGlobal(QPoint(10, 10)), QPoint(), QPoint(0, -240),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(tree(), &wheel);
        }
        QCOMPARE(tree()->scrollOffset(), max);
        // The last group row takes 40 but is painted 36 high. It starts at height - 40, and its
        // last pixel is at height - 40 + 36 - 1 = height - 5.
        QCOMPARE(paint().back().row.rcItem.bottom(), tree()->height() - 5);   // the last group row, at the bottom
    }

    // ---- the panel ----

    void viewerRightEmptiesTheTree()
    {
        hostWithGroups();
        // The same right sent again keeps the two group rows; the change to attendee is what
        // empties the tree.
        m_panel->SetCustomerGroupRight(right(QStringLiteral("HOST")));
        QCOMPARE(paint().size(), size_t(2));
        m_panel->SetCustomerGroupRight(right(QStringLiteral("VIEWER")));
        QCOMPARE(paint().size(), size_t(0));
        QCOMPARE(m_panel->GetRightAuth(), QStringLiteral("VIEWER"));
    }

    void addStopsAtTheGroupLimit_data()
    {
        // The groups counted are the real ones; the unassigned group does not use up a place, so
        // with four of five one more can be added.
        QTest::addColumn<int>("groups");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("four of five") << 4 << true;
        QTest::newRow("five of five") << 5 << false;
    }
    void addStopsAtTheGroupLimit()
    {
        QFETCH(int, groups);
        QFETCH(bool, enabled);
        QStringList list;
        for (int i = 1; i <= groups; ++i)
            list << QStringLiteral("g%1=组%1").arg(i);
        m_panel->SetCustomerGroupRight(right(QStringLiteral("HOST"), 1, 5));
        m_panel->SetDiscussGroupSetting(setting(1, list));
        QPushButton* add = m_panel->button(QStringLiteral("pbAdd"));
        QVERIFY(add->isVisible());
        QCOMPARE(add->isEnabled(), enabled);
        if (enabled) {
            QTest::mouseClick(add, Qt::LeftButton);
            QCOMPARE(ZelSim::callCount("CZelSignalHelper::AddDiscussionGroup"), 1);
        }
    }

    void titleAndButtonsByRoleAndStatus_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("title");
        // The expected names must stand in the order in which the test asks for the buttons, as
        // the lists are compared in order.
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("host, created") << "HOST" << 1 << "分组讨论" << QStringList{"pbReCreate", "pbAdd", "pbStart"};
        QTest::newRow("host, running") << "HOST" << 2 << "分组讨论·进行中" << QStringList{"btnSendAllMsg", "btnEndDiscuss"};
        QTest::newRow("administrator, created") << "ADMIN" << 1 << "分组讨论" << QStringList{};
        QTest::newRow("administrator, running") << "ADMIN" << 2 << "分组讨论·进行中" << QStringList{};
    }
    void titleAndButtonsByRoleAndStatus()
    {
        QFETCH(QString, role);
        QFETCH(int, status);
        QFETCH(QString, title);
        QFETCH(QStringList, buttons);
        // The right says status 0, so the title and buttons must follow the status that the group
        // setting brings.
        m_panel->SetCustomerGroupRight(right(role, 0));
        m_panel->SetDiscussGroupSetting(setting(status, {"g1=一组"}));
        QCOMPARE(m_panel->titleLabel()->text(), title);
        QStringList shown;
        for (const char* name : {"pbReCreate", "pbAdd", "pbStart", "btnSendAllMsg", "btnEndDiscuss"})
            if (m_panel->button(QLatin1String(name))->isVisible())
                shown << QLatin1String(name);
        QCOMPARE(shown, buttons);
        QCOMPARE(m_panel->GetDiscussionGroupStatus(), status);
        // Status 0 hides the panel.
        m_panel->SetDiscussGroupSetting(R"({"discuss_status":0})");
        QVERIFY(!m_panel->isVisible());
    }

    void recreateAsksThenEmpties()
    {
        hostWithGroups();
        QSignalSpy recreate(m_panel.get(), &MeetingRoomGroupDiscussionIn::sigRecreateGroup);
        QString text;
        ModalRunner::setAnswerer([&text](QDialog* box) {
            if (auto* lumo = qobject_cast<DlgLumoMsgBox*>(box))
                text = lumo->messageText();
            return pressBoxButton(box, true);
        });
        // The question is answered during this click, so the panel is already emptied when it
        // returns.
        QTest::mouseClick(m_panel->button(QStringLiteral("pbReCreate")), Qt::LeftButton);
        QCOMPARE(text, QStringLiteral("所有创建好的讨论组将被替换，您确定要重新创建吗？"));
        QCOMPARE(recreate.count(), 1);
        QVERIFY(!m_panel->isVisible());
        QCOMPARE(m_panel->GetDiscussionGroupStatus(), 0);
        // Painting works although the panel is hidden, because grab() renders hidden widgets too.
        QCOMPARE(paint().size(), size_t(0));
    }

    void breakoutEntryByRole_data()
    {
        // The host has the entry in any status, the administrator once groups exist. An attendee
        // needs a running discussion and either a real group or leave to choose one, and loses the
        // entry when the end countdown starts. Being in "default" counts as unassigned.
        QTest::addColumn<QString>("role");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<bool>("shown");
        QTest::newRow("host") << "HOST" << 0 << "" << true;
        QTest::newRow("administrator, no groups") << "ADMIN" << 0 << "" << false;
        QTest::newRow("administrator, groups") << "ADMIN" << 1 << "" << true;
        QTest::newRow("attendee, assigned") << "VIEWER" << 2 << R"("allocate_grs":"g1")" << true;
        QTest::newRow("attendee, unassigned") << "VIEWER" << 2 << R"("allocate_grs":"default")" << false;
        QTest::newRow("attendee free to choose") << "VIEWER" << 2 << R"("allow_choose":1)" << true;
        QTest::newRow("attendee, end countdown") << "VIEWER" << 2 << R"("allow_choose":1,"count_start_time":5)" << false;
        QTest::newRow("attendee, not running") << "VIEWER" << 1 << R"("allow_choose":1)" << false;
    }
    void breakoutEntryByRole()
    {
        QFETCH(QString, role);
        QFETCH(int, status);
        QFETCH(QString, extra);
        QFETCH(bool, shown);
        m_panel->SetCustomerGroupRight(right(role, status));
        m_panel->SetDiscussGroupSetting(setting(status, {"g1=一组"}, extra));
        QCOMPARE(m_panel->IsShowGroupDiscussBtn(), shown);
        // A limit of 0 switches groups off altogether and outweighs the rules above, for the host
        // too.
        m_panel->SetCustomerGroupRight(right(role, status, 0));
        QVERIFY(!m_panel->IsShowGroupDiscussBtn());
    }
};

ZEL_TEST_MAIN(TstBreakoutPanel)
#include "tst_breakoutpanel.moc"
