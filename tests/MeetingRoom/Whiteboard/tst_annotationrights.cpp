// The sharer's annotation rights for its whiteboard, in a joined room on the
// stand-in: the toolbar's rights button opens the dialog with the mode in
// force, OK sends the chosen mode, the member list shows the chosen members
// as chips picked in a searchable attendee list, a chip's circle or a
// member's leaving takes the member out, and the meeting's limit holds.
#include "RoomFixture.h"
#include "SharePickerDriver.h"
#include "WhiteboardTestSupport.h"

#include "MeetingRoom/Attendees/AttendeeMyWidget.h"
#include "MeetingRoom/Share/MeetingRoomShareManager.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoard.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardAnnotationAuth.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardAnnotationList.h"
#include "MeetingRoom/Attendees/AttendeeWidget.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardMemberList.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardToolbar.h"
#include "Component/WidgetMacTitle.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "ZelSimAnnotationRights.h"
#include "ZelSimWhiteboard.h"

#include <QAction>
#include <QLineEdit>
#include <QSignalSpy>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

using namespace ControllerTest;
using namespace WhiteboardTest;

namespace {

// Too long for a chip, so the list has to shorten it. The bytes are UTF-8: they go into the JSON
// as they are and are read with QString::fromUtf8 elsewhere.
const char kLongName[] = "一个名字非常非常非常非常非常非常长的参会者";

// A started meeting owned by somebody else, with six attendees. The local user u10001 is not among
// them and comes in by joining.
QByteArray rightsScenario()
{
    QByteArray json = R"({
  "accounts": [ { "account": "demo", "password": "p1", "userId": "u10001", "nickname": "演示用户",
                  "customerId": "90001" } ],
  "savedAccount": "demo",
  "rooms": [
    { "number": "100000001", "topic": "批注会", "owner": "u10009", "started": true,
      "attendees": [
        { "userId": "u10009", "nickname": "赵主持", "role": 1 },
        { "userId": "u20001", "nickname": "李四" },
        { "userId": "u20003", "nickname": "王五" },
        { "userId": "u20004", "nickname": "钱六" },
        { "userId": "u20005", "nickname": "孙七" },
        { "userId": "u20006", "nickname": "LONG" } ] } ]
})";
    // A raw string cannot take the constant in its middle, so the one "LONG" in it is a
    // placeholder that is replaced here.
    json.replace("LONG", kLongName);
    return json;
}

// The nicknames of the six attendees in the scenario. Tests use the size: the picker shows 6 rows,
// the room's own list 6 + 1 with the local user.
const QStringList kOthers = {"赵主持", "李四", "王五", "钱六", "孙七", QString::fromUtf8(kLongName)};

// Null while no whiteboard is open, and another object after a new share, so the tests ask for it
// each time and do not keep it.
DlgWhiteBoard* board() { return DlgWhiteBoard::GetWBInstPtr(); }
CZelSignalHelper* signalHelper() { return CZelSignalHelper::GetInstance(); }

// Adds up the three kinds of request, so that 0 means nothing at all was sent and 1 means that no
// second request of another kind went along.
int rightsRequests()
{
    return ZelSim::callCount(QStringLiteral("CZelSignalHelper::RequestAllowAllComments")) +
           ZelSim::callCount(QStringLiteral("CZelSignalHelper::RequestForbidAllComments")) +
           ZelSim::callCount(QStringLiteral("CZelSignalHelper::RequestSetPartComments"));
}

// The names the picker's rows show, top down.
QStringList rowNames(AttendeeMyWidget* list)
{
    // grab() paints the widget at once, so the rows read next are those of the present state and
    // not of the last screen update.
    list->grab();
    QStringList out;
    for (const AttendeeMyWidget::PaintedRow& row : list->paintedRows())
        out << row.name;
    return out;
}

// The row of the attendee as the list paints it now.
const AttendeeMyWidget::PaintedRow* rowOf(AttendeeMyWidget* list, const char* userId)
{
    // The result points into the list's painted rows, or is null when the attendee has no painted
    // row. Use it at once: the callers ask again for each check, because another paint may replace
    // the rows.
    list->grab();
    for (const AttendeeMyWidget::PaintedRow& row : list->paintedRows())
        if (row.userId == userId)
            return &row;
    return nullptr;
}

// The chips' names as painted, the add chip first.
QStringList chipNames(const DlgWhiteBoardAnnotationList* list)
{
    // Reads what was painted last and does not paint itself; the caller has to grab the list
    // first, as chipsShow() does.
    QStringList out;
    for (size_t i = 0; i < list->paintedItems().size(); ++i)
        out << list->paintedName(i);
    return out;
}

// False both for a member who is not chosen and for one whose record is gone.
bool chosen(const char* userId)
{
    const CVideoCtrl* record = QGlobalData::Instance().GetVideoCtrPtrByUserID(userId);
    return record && record->m_bAnnotationChecked;
}

// The four values that the request carries for a member: user id, customer id, device id and
// device type. The record must still exist, so this can be asked only about somebody who is in the
// room.
QVariantList boardUserArgs(const char* userId)
{
    const CVideoCtrl* record = QGlobalData::Instance().GetVideoCtrPtrByUserID(userId);
    const CCustomerInfo* customer = record->GetCustomerInfo();
    return {QString::fromLatin1(userId), customer->customer_id, QString::fromStdString(customer->device_id),
            customer->device_type};
}

// A search of the worker's own as the barrier: any room-wide search sent
// before it has been done when it reports.
[[nodiscard]] bool workerDone()
{
    // The spy is in place before the request goes out, so that a quick answer is not missed.
    QSignalSpy updates(&QGlobalData::Instance(), &QGlobalDataSignals::sigUpdateAttendeeWidget);
    emit QGlobalData::Instance().sigSearchAttendeeMicOnListByText(QString());
    return QTest::qWaitFor([&updates] { return updates.count() >= 1; }, 60000);
}

} // namespace

// The tests build on each other's steps: shareBoard() joins and shares, pressRightsButton() opens
// the dialog and stores it in m_auth, openPicker() goes on to the attendee list, and pressRadio()
// and chipsShow() act on and read the choice.
class TstAnnotationRights : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;
    RoomTest::RoomFixture m_room;
    // The dialog of the current board, set by pressRightsButton(). It is null before that and
    // after cleanup().
    DlgWhiteBoardAnnotationAuth* m_auth = nullptr;

    // This and picker() go through m_auth without a check, so they may be used only once
    // pressRightsButton() has succeeded.
    DlgWhiteBoardAnnotationList* list() const { return m_auth->memberList(); }
    DlgWhiteBoardMemberList* picker() const { return list()->memberPicker(); }

    // Joined, sharing the whiteboard from the share picker, its tools up.
    [[nodiscard]] bool shareBoard()
    {
        // The scenario goes into the join parameters because the attendees must be known when the
        // room is joined.
        RoomTest::Join how;
        how.scenario = rightsScenario();
        return m_room.join(how) && shareOwnWhiteboard() && waitForTools();
    }

    // The board's toolbar shown and enabled: the kit has reported that it is up.
    [[nodiscard]] static bool waitForTools()
    {
        return QTest::qWaitFor(
            [] {
                // board() is asked anew on each poll, since it may still be null just after the
                // share began. The pen button stands for the whole toolbar.
                return board() && board()->isKitRunning() &&
                       canPress(board()->toolbar(), DlgWhiteBoardToolbar::BtnPen);
            },
            TestWaits::kHangMs);
    }

    // The toolbar's rights button, as the user presses it.
    [[nodiscard]] bool pressRightsButton()
    {
        if (!pressToolbarButton(board()->toolbar(), DlgWhiteBoardToolbar::BtnAnnotationAuth))
            return false;
        // Fetched on each press: after a new share the board is another one, and the dialog kept
        // from before would be the closed board's.
        m_auth = board()->annotationAuth();
        return m_auth && QTest::qWaitFor([this] { return m_auth->isVisible(); }, TestWaits::kHangMs);
    }

    [[nodiscard]] bool openRights() { return shareBoard() && pressRightsButton(); }

    // Chosen members, opens the picker from the add chip.
    [[nodiscard]] bool openPicker()
    {
        // The member list is visible only under the chosen-members option, so that option comes
        // first. The chip can be clicked once the list has been painted, because its place is
        // known from painting.
        QTest::mouseClick(m_auth->optionPart(), Qt::LeftButton);
        if (!QTest::qWaitFor([this] { return list()->isVisible() && !list()->paintedItems().empty(); },
                             TestWaits::kHangMs))
            return false;
        // The add chip comes first in the list, whatever members follow it.
        QTest::mouseClick(list(), Qt::LeftButton, {}, list()->paintedItems().front().GetBtnRect().center());
        return QTest::qWaitFor(
            [this] { return picker()->isVisible() && !picker()->attendeeList()->paintedRows().empty(); },
            TestWaits::kHangMs);
    }

    // Presses the radio of the attendee's row in the picker.
    [[nodiscard]] bool pressRadio(const char* userId)
    {
        AttendeeMyWidget* rows = picker()->attendeeList();
        // Waits for the row, as the list may still be filling or filtering. It fails when the
        // attendee never shows up.
        if (!QTest::qWaitFor([rows, userId] { return rowOf(rows, userId) != nullptr; }, TestWaits::kHangMs))
            return false;
        const AttendeeMyWidget::PaintedRow* row = rowOf(rows, userId);
        // A picker row has the radio as its one button; with any other number the click below
        // could hit something else.
        if (row->buttons.size() != 1)
            return false;
        // A press toggles: the first takes the member in, another on a chosen member takes it out
        // again.
        QTest::mouseClick(rows, Qt::LeftButton, {}, row->buttons.front().rect.center());
        return true;
    }

    // The chips' names once the list has painted them.
    [[nodiscard]] bool chipsShow(const QStringList& names)
    {
        return QTest::qWaitFor(
            [this, names] {
                // Paints on each poll and compares the whole list, so the order counts and the add
                // chip must be named first, as in {"添加", "李四"}.
                list()->grab();
                return chipNames(list()) == names;
            },
            TestWaits::kHangMs);
    }

private slots:
    void initTestCase() { m_run.begin(); }
    void cleanupTestCase() { m_run.end(); }
    void cleanup()
    {
        ZelSim::setResult(QStringLiteral("CZelSignalHelper::RequestSetPartComments"), 0);
        // Closes the board and leaves the room after each test, so that the next one joins afresh
        // with nobody chosen.
        QVERIFY(closeBoardsAndRoom(m_room));
        // The board that gave this dialog has been closed.
        m_auth = nullptr;
    }

    // Showing reads the mode in force and displays it; nothing goes to the
    // library until OK.
    void showingDisplaysTheModeInForce_data()
    {
        QTest::addColumn<int>("before");   // the mode of an earlier showing; -100: none
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("option");
        // Mode 2 is everybody, 1 chosen members and 0 nobody but the sharer; the rows go through
        // them in that order.
        QTest::newRow("everybody") << -100 << 2 << "pushButtonAll";
        QTest::newRow("chosen members") << -100 << 1 << "pushButtonPart";
        QTest::newRow("nobody") << -100 << 0 << "pushButtonNoOther";
        QTest::newRow("unknown mode keeps the first option") << -100 << 5 << "pushButtonAll";
        // Needs an earlier showing to have something to keep: mode 0 shows pushButtonNoOther
        // first, then -1 leaves that option as it is. Mode 5 above falls back to pushButtonAll
        // instead.
        QTest::newRow("negative mode keeps the option shown before") << 0 << -1 << "pushButtonNoOther";
    }
    void showingDisplaysTheModeInForce()
    {
        QFETCH(int, before);
        QFETCH(int, mode);
        QFETCH(QString, option);
        QVERIFY(shareBoard());
        if (before != -100) {
            QVERIFY(ZelSim::setAnnotationMode(before));
            QVERIFY(pressRightsButton());
            // Closes the earlier showing, so that the next press of the rights button shows the
            // dialog anew and reads the new mode.
            QTest::mouseClick(m_auth->cancelButton(), Qt::LeftButton);
            QVERIFY(!m_auth->isVisible());
        }
        QVERIFY(ZelSim::setAnnotationMode(mode));
        // From here on the journal holds just the showing under test.
        ZelSim::clearJournal();
        QVERIFY(pressRightsButton());
        QVERIFY(ZelSim::settle());
        QCOMPARE(m_auth->chosenOption()->objectName(), option);
        QCOMPARE(m_auth->confirmedOption(), m_auth->chosenOption());
        QCOMPARE(rightsRequests(), 0);
        // The chosen option is highlighted and carries the check mark.
        QPushButton* shown = m_auth->chosenOption();
        QCOMPARE(shown->property("css").toString(), QStringLiteral("myPress"));
        QVERIFY(m_auth->checkMark()->isVisible());
        QCOMPARE(m_auth->checkMark()->geometry().center().y(), shown->geometry().center().y());
        // QRect::right() is x + width - 1, so the 1 gives the option's true edge; the mark starts
        // 60 px before it. An option at x 20 with width 300 has right() 319, and the mark would be
        // at 320 - 60 = 260.
        QCOMPARE(m_auth->checkMark()->x(), shown->geometry().right() + 1 - 60);
        // The member list opens under the chosen-members option only.
        const bool part = option == QLatin1String("pushButtonPart");
        QCOMPARE(list()->isVisible(), part);
        // With the member list open the option below it moves down by 288 - 166 = 122 px to make
        // room.
        QCOMPARE(m_auth->optionNoOther()->y(), part ? 288 : 166);
        // The dialog sits over the board's middle.
        QCOMPARE(m_auth->pos() + QPoint(m_auth->width() / 2, m_auth->height() / 2),
                 board()->mapToGlobal(board()->rect().center()));
    }

    // The rights button is no drawing tool: the pen chosen before stays in hand.
    void rightsButtonGivesThePenBack()
    {
        QVERIFY(shareBoard());
        DlgWhiteBoardToolbar* bar = board()->toolbar();
        pressToolbar(bar, DlgWhiteBoardToolbar::BtnPen);
        // Waits until the kit has the pen, so that the check at the end shows a tool that was kept
        // and not one that arrived late.
        QTRY_COMPARE(ZelSim::whiteboard().tool, 1);
        QVERIFY(pressRightsButton());
        QCOMPARE(bar->getCurPressBtnType(), int(DlgWhiteBoardToolbar::BtnPen));
        QCOMPARE(ZelSim::whiteboard().tool, 1);
    }

    void okSendsTheChosenMode_data()
    {
        QTest::addColumn<int>("inForce");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("mode");
        QTest::newRow("nobody else") << 2 << "pushButtonNoOther" << "CZelSignalHelper::RequestForbidAllComments" << 0;
        QTest::newRow("everybody") << 0 << "pushButtonAll" << "CZelSignalHelper::RequestAllowAllComments" << 2;
        // Choosing the mode that is already in force still sends a request on OK.
        QTest::newRow("the same again") << 0 << "pushButtonNoOther" << "CZelSignalHelper::RequestForbidAllComments"
                                        << 0;
    }
    void okSendsTheChosenMode()
    {
        QFETCH(int, inForce);
        QFETCH(QString, option);
        QFETCH(QString, call);
        QFETCH(int, mode);
        QVERIFY(shareBoard());
        QVERIFY(ZelSim::setAnnotationMode(inForce));
        QVERIFY(pressRightsButton());
        QPushButton* button = m_auth->findChild<QPushButton*>(option);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(m_auth->chosenOption(), button);
        // A click on an option changes the dialog alone; nothing is sent before OK.
        QCOMPARE(rightsRequests(), 0);
        QTest::mouseClick(m_auth->okButton(), Qt::LeftButton);
        QVERIFY(!m_auth->isVisible());
        QVERIFY(ZelSim::settle());
        // Exactly one request in all, and the next line shows that it was the expected one.
        QCOMPARE(rightsRequests(), 1);
        QCOMPARE(ZelSim::callCount(call), 1);
        QCOMPARE(signalHelper()->m_iCurEditControl, mode);
        QCOMPARE(ZelSim::annotationRights().mode, mode);
        // The library's rights message reached the room's state.
        QTRY_COMPARE(QGlobalData::Instance().m_iEditControl, mode);
    }

    void chosenMembersGoOnOk()
    {
        QVERIFY(openRights());
        QVERIFY(openPicker());
        // OK without a member refuses and keeps the dialog.
        QTest::mouseClick(picker()->cancelButton(), Qt::LeftButton);
        QVERIFY(!picker()->isVisible());
        QTest::mouseClick(m_auth->okButton(), Qt::LeftButton);
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("请至少添加一个参会者")));
        QVERIFY(m_auth->isVisible());
        QCOMPARE(rightsRequests(), 0);

        // The chosen-members option is already on, so a click on the add chip is enough to open
        // the picker again.
        QTest::mouseClick(list(), Qt::LeftButton, {}, list()->paintedItems().front().GetBtnRect().center());
        QTRY_VERIFY(picker()->isVisible());
        // The picker lists every other attendee, not the local user.
        QTRY_COMPARE(rowNames(picker()->attendeeList()).size(), kOthers.size());
        QVERIFY(!rowNames(picker()->attendeeList()).contains(QStringLiteral("小明")));
        QVERIFY(pressRadio("u20001"));
        QVERIFY(pressRadio("u20003"));
        QVERIFY(chipsShow({"添加", "李四", "王五"}));
        // The chip and the radio are two views of one choice; the radio's filled state is waited
        // for because the row may be repainted later than the chip.
        QTRY_VERIFY(rowOf(picker()->attendeeList(), "u20001")->buttons.front().open);
        QTest::mouseClick(picker()->okButton(), Qt::LeftButton);
        QVERIFY(!picker()->isVisible());
        QTest::mouseClick(m_auth->okButton(), Qt::LeftButton);
        QVERIFY(!m_auth->isVisible());
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::RequestSetPartComments")), 1);
        // Each member is one argument that is itself a list of four values; the QVariant around it
        // keeps the lists nested. The members come in the order in which they were chosen.
        QCOMPARE(lastArgs(QStringLiteral("CZelSignalHelper::RequestSetPartComments")),
                 (QVariantList{QVariant(boardUserArgs("u20001")), QVariant(boardUserArgs("u20003"))}));
        QCOMPARE(ZelSim::annotationRights().members, (QStringList{"u20001", "u20003"}));
        QCOMPARE(signalHelper()->m_iCurEditControl, 1);
        // Shown again, the dialog displays the chosen members as they were.
        QVERIFY(pressRightsButton());
        QCOMPARE(m_auth->chosenOption(), m_auth->optionPart());
        QVERIFY(chipsShow({"添加", "李四", "王五"}));
    }

    void chipCircleTakesTheMemberOut()
    {
        QVERIFY(openRights());
        QVERIFY(openPicker());
        QVERIFY(pressRadio("u20001"));
        QVERIFY(pressRadio("u20003"));
        QVERIFY(chipsShow({"添加", "李四", "王五"}));
        // A press on the chip beside its circle does nothing.
        const DlgWhiteBoardAnnotationItem first = list()->paintedItems().at(1);
        QTest::mouseClick(list(), Qt::LeftButton, {}, first.GetBtnRect().topLeft() + QPoint(8, 8));
        QVERIFY(chipsShow({"添加", "李四", "王五"}));
        QTest::mouseClick(list(), Qt::LeftButton, {}, first.GetBtnDelRect().center());
        QVERIFY(chipsShow({"添加", "王五"}));
        // Checks the flag on the member's record too, which is where the choice is kept, and that
        // the other member's flag is untouched.
        QVERIFY(!chosen("u20001"));
        QVERIFY(chosen("u20003"));
        // The picker's radio follows.
        QTRY_VERIFY(!rowOf(picker()->attendeeList(), "u20001")->buttons.front().open);
        QVERIFY(rowOf(picker()->attendeeList(), "u20003")->buttons.front().open);
    }

    // Chips keep user ids: a member who leaves goes from the chips and from
    // the request, and nothing reads the record the room deleted.
    void memberWhoLeavesDropsOut()
    {
        QVERIFY(openRights());
        QVERIFY(openPicker());
        QVERIFY(pressRadio("u20001"));
        QVERIFY(pressRadio("u20004"));
        QVERIFY(chipsShow({"添加", "李四", "钱六"}));
        QTest::mouseClick(picker()->okButton(), Qt::LeftButton);
        ZelSim::leaveAttendee("u20001");
        QVERIFY(ZelSim::settle());
        // Goes on only when the room has deleted the record, so that the chips below are painted
        // without it.
        QTRY_VERIFY(!QGlobalData::Instance().GetVideoCtrPtrByUserID("u20001"));
        QVERIFY(chipsShow({"添加", "钱六"}));
        // A late report naming the member who left changes nothing.
        emit QGlobalData::Instance().sigWBClickAnnotationItemRadioCheck(QStringLiteral("u20001"));
        QVERIFY(chipsShow({"添加", "钱六"}));
        QTest::mouseClick(m_auth->okButton(), Qt::LeftButton);
        QVERIFY(ZelSim::settle());
        QCOMPARE(lastArgs(QStringLiteral("CZelSignalHelper::RequestSetPartComments")),
                 (QVariantList{QVariant(boardUserArgs("u20004"))}));
        // The last chosen member leaves: OK refuses.
        QVERIFY(pressRightsButton());
        // This member leaves while the dialog is open, and the choice falls from one to none. The
        // chips must follow on their own, and OK has nobody left to send.
        ZelSim::leaveAttendee("u20004");
        QVERIFY(ZelSim::settle());
        QVERIFY(chipsShow({"添加"}));
        QTest::mouseClick(m_auth->okButton(), Qt::LeftButton);
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("请至少添加一个参会者")));
        QVERIFY(m_auth->isVisible());
    }

    void limitHoldsEverybodyAndExtraChoices_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("everybodyOpen");
        QTest::addColumn<bool>("secondChosen");
        // With limit 1 and six other attendees, everybody cannot be allowed: that option is shut,
        // u20001 is taken and u20003 is refused.
        QTest::newRow("one member") << 1 << false << false;
        // A limit of 0 or below means none at all: everybody stays open and both members are
        // taken.
        QTest::newRow("negative: no limit") << -2 << true << true;
        QTest::newRow("zero: no limit") << 0 << true << true;
    }
    void limitHoldsEverybodyAndExtraChoices()
    {
        QFETCH(int, limit);
        QFETCH(bool, everybodyOpen);
        QFETCH(bool, secondChosen);
        QVERIFY(shareBoard());
        // Starts from "nobody", so that the everybody option can become the chosen one only
        // through the click below.
        QVERIFY(ZelSim::setAnnotationMode(0));
        // Set before the dialog is shown, so that the options come up with this limit in force.
        QVERIFY(ZelSim::setAnnotationMemberLimit(limit));
        QVERIFY(pressRightsButton());
        QCOMPARE(m_auth->optionAll()->isEnabled(), everybodyOpen);
        // The "Limit" look and the disabled state must go together, so the comparison holds in
        // both directions.
        QCOMPARE(m_auth->optionAll()->property("css").toString() == QLatin1String("Limit"), !everybodyOpen);
        // A disabled button ignores the click, so under limit 1 the option chosen before stays.
        QTest::mouseClick(m_auth->optionAll(), Qt::LeftButton);
        QCOMPARE(m_auth->chosenOption() == m_auth->optionAll(), everybodyOpen);
        QVERIFY(openPicker());
        // In place before the first press, so that each toast shown from here on is counted, even
        // one that has gone again by the time of the check.
        ToastProbe::ShownToasts shown;
        QVERIFY(pressRadio("u20001"));
        QVERIFY(pressRadio("u20003"));
        QCOMPARE(chosen("u20003"), secondChosen);
        QVERIFY(chipsShow(secondChosen ? QStringList{"添加", "李四", "王五"} : QStringList{"添加", "李四"}));
        if (!secondChosen) {
            QTRY_COMPARE(shown.count(QStringLiteral("超过最大可选择数量")), 1);
            QVERIFY(!rowOf(picker()->attendeeList(), "u20003")->buttons.front().open);
        } else {
            // A timer started now for the refusal's delay fires after any
            // refusal toast of the press would have come.
            QTimer barrier;
            barrier.setSingleShot(true);
            barrier.start(AttendeeMyWidget::kLimitToastDelayMs);
            QTRY_VERIFY(!barrier.isActive());
            QCOMPARE(shown.count(QStringLiteral("超过最大可选择数量")), 0);
        }
    }

    void pickerOkChecksTheCount()
    {
        QVERIFY(openRights());
        QVERIFY(openPicker());
        QTest::mouseClick(picker()->okButton(), Qt::LeftButton);
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("请至少添加一个参会者")));
        QVERIFY(picker()->isVisible());
        clearToasts();
        QVERIFY(pressRadio("u20001"));
        QVERIFY(pressRadio("u20003"));
        // The library lowers the limit under the choice.
        QVERIFY(ZelSim::setAnnotationMemberLimit(1));
        QTest::mouseClick(picker()->okButton(), Qt::LeftButton);
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("超过最大可选择数量")));
        QVERIFY(picker()->isVisible());
        QVERIFY(pressRadio("u20003"));
        QVERIFY(!chosen("u20003"));
        QTest::mouseClick(picker()->okButton(), Qt::LeftButton);
        QVERIFY(!picker()->isVisible());
    }

    void cancelGoesBackToTheModeShown_data()
    {
        QTest::addColumn<bool>("titleClose");
        QTest::newRow("cancel button") << false;
        QTest::newRow("title strip's close") << true;
    }
    void cancelGoesBackToTheModeShown()
    {
        QFETCH(bool, titleClose);
        QVERIFY(shareBoard());
        // The dialog comes up with "nobody else"; the click on everybody is the change that has to
        // be undone.
        QVERIFY(ZelSim::setAnnotationMode(0));
        QVERIFY(pressRightsButton());
        QTest::mouseClick(m_auth->optionAll(), Qt::LeftButton);
        QCOMPARE(m_auth->chosenOption(), m_auth->optionAll());
        if (titleClose)
            QTest::mouseClick(m_auth->macTitle()->closeButton(), Qt::LeftButton);
        else
            QTest::mouseClick(m_auth->cancelButton(), Qt::LeftButton);
        QVERIFY(!m_auth->isVisible());
        // The option is back as soon as the dialog has closed, not only when it is shown again.
        QCOMPARE(m_auth->chosenOption(), m_auth->optionNoOther());
        QVERIFY(ZelSim::settle());
        QCOMPARE(rightsRequests(), 0);
        // Still the mode set before the dialog was opened.
        QCOMPARE(signalHelper()->m_iCurEditControl, 0);
    }

    void searchFiltersThePicker()
    {
        QVERIFY(openRights());
        QVERIFY(openPicker());
        AttendeeMyWidget* rows = picker()->attendeeList();
        QLineEdit* search = picker()->searchEdit();
        // The clear action is in the field only while there is text to clear.
        QVERIFY(!search->actions().contains(picker()->clearAction()));
        // Latin letters find Chinese names by their sound: "wang" leaves 王五, and "sun" further
        // down leaves 孙七. The result comes a moment later, so the rows are waited for.
        QTest::keyClicks(search, QStringLiteral("wang"));
        QTRY_COMPARE(rowNames(rows), QStringList{"王五"});
        QVERIFY(search->actions().contains(picker()->clearAction()));
        picker()->clearAction()->trigger();
        QVERIFY(search->text().isEmpty());
        QVERIFY(!search->actions().contains(picker()->clearAction()));
        QTRY_COMPARE(rowNames(rows).size(), kOthers.size());
        // Showing the picker again empties the field.
        QTest::keyClicks(search, QStringLiteral("sun"));
        QTRY_COMPARE(rowNames(rows), QStringList{"孙七"});
        QTest::mouseClick(picker()->cancelButton(), Qt::LeftButton);
        QTest::mouseClick(list(), Qt::LeftButton, {}, list()->paintedItems().front().GetBtnRect().center());
        QTRY_VERIFY(picker()->isVisible());
        QVERIFY(search->text().isEmpty());
        QTRY_COMPARE(rowNames(rows).size(), kOthers.size());
    }

    // The picker's search is its own: the room's attendee panel keeps all its
    // rows while the user types there and after the picker closes.
    void pickerSearchLeavesTheRoomsAttendeeListAlone()
    {
        QVERIFY(openRights());
        MeetingRoomDialog* room = ControllerTest::room();
        QVERIFY(room);
        AttendeeMyWidget* roomRows = room->GetAttendeeWidgetPtr()->attendeeList();
        // The worker orders the attendees a moment after they joined.
        QTRY_COMPARE(int(QGlobalData::Instance().GetAttendeeSnapshot().vecAttendee.size()), kOthers.size() + 1);
        QTRY_VERIFY(rowNames(roomRows).contains(QStringLiteral("王五")));
        // Taken only after the list is complete and ordered; an earlier copy would differ later
        // for reasons that have nothing to do with the search.
        const QStringList all = rowNames(roomRows);
        QVERIFY(openPicker());
        QTest::keyClicks(picker()->searchEdit(), QStringLiteral("wang"));
        QTRY_COMPARE(rowNames(picker()->attendeeList()), QStringList{"王五"});
        // While the picker shows its result, the room's list keeps every row.
        QVERIFY(workerDone());
        QVERIFY(picker()->isVisible());
        QVERIFY(!QGlobalData::Instance().IsSearchAttendeeList());
        QCOMPARE(rowNames(roomRows), all);
        QTest::mouseClick(picker()->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!picker()->isVisible());
        // Once more after closing, in case the picker's closing had itself started a room-wide
        // search.
        QVERIFY(workerDone());
        QVERIFY(!QGlobalData::Instance().IsSearchAttendeeList());
        QCOMPARE(rowNames(roomRows), all);
    }


    // Ending the share releases the choice: the next board starts with nobody chosen.
    void endingTheShareReleasesTheChoice()
    {
        QVERIFY(openRights());
        QVERIFY(openPicker());
        QVERIFY(pressRadio("u20005"));
        // Shows that the choice was really made, so that its absence after the share has ended
        // means something.
        QVERIFY(chosen("u20005"));
        QTest::mouseClick(picker()->okButton(), Qt::LeftButton);
        QTest::mouseClick(m_auth->cancelButton(), Qt::LeftButton);
        QVERIFY(pressToolbarButton(board()->toolbar(), DlgWhiteBoardToolbar::BtnExit));
        DlgLumoMsgBox* ask = nullptr;
        // The question box is looked for anew on each try, since it may not exist yet right after
        // the exit button was pressed.
        QTRY_VERIFY((ask = board()->findChild<DlgLumoMsgBox*>()) && ask->isVisible());
        QTest::mouseClick(ask->okButton(), Qt::LeftButton);
        QVERIFY(ZelSim::settle());
        // The old board must be gone before the next share, or waitForTools() could be satisfied
        // by the closing one.
        QTRY_VERIFY(!board());
        QVERIFY(!chosen("u20005"));
        QVERIFY(shareOwnWhiteboard());
        QVERIFY(waitForTools());
        // Also makes m_auth the new board's dialog; list() and picker() would otherwise still lead
        // to the old one.
        QVERIFY(pressRightsButton());
        QVERIFY(openPicker());
        QTRY_VERIFY(rowOf(picker()->attendeeList(), "u20005"));
        QVERIFY(!rowOf(picker()->attendeeList(), "u20005")->buttons.front().open);
        QVERIFY(chipsShow({"添加"}));
    }

    // Chips two to a row; the content height counts 46 px a row, and a
    // thumb shows once the chips outgrow the list.
    void chipsLayOutAndScroll()
    {
        QVERIFY(openRights());
        QVERIFY(openPicker());
        QVERIFY(chipsShow({"添加"}));
        // The height is 46 px for each row less the 12 px after the last: 34 for one row, 80 for
        // two and 126 for three.
        QCOMPARE(list()->allItemHeight(), 34);
        // While everything fits, the height reported for the thumb is larger than the list itself,
        // and its rectangle is null.
        QCOMPARE(list()->scrollbarHeight(), list()->height() + 10);
        QVERIFY(list()->scrollbarRect().isNull());
        QCOMPARE(list()->paintedItems().front().GetBtnRect(), QRect(0, 0, 178, 34));
        QVERIFY(pressRadio("u20001"));
        QVERIFY(pressRadio("u20003"));
        QVERIFY(chipsShow({"添加", "李四", "王五"}));
        QCOMPARE(list()->allItemHeight(), 80);
        // Columns are 178 px wide with 12 px between them, so the second starts at 190. The second
        // row is painted at 44, which is the chip's 34 px and a gap of 10.
        QCOMPARE(list()->paintedItems().at(1).GetBtnRect(), QRect(190, 0, 178, 34));
        QCOMPARE(list()->paintedItems().at(2).GetBtnRect(), QRect(0, 44, 178, 34));
        QVERIFY(list()->scrollbarRect().isNull());
        // Five members and the add chip make six chips in three rows, more than the list's 110 px
        // can show.
        for (const char* id : {"u20004", "u20005", "u20006"})
            QVERIFY(pressRadio(id));
        QTRY_COMPARE(list()->allItemHeight(), 126);
        list()->grab();
        // The thumb takes the visible share of the list's height: 110 / 126 * 110 is 96.03, cut to
        // 96.
        QCOMPARE(list()->scrollbarHeight(), int(110.0 / 126 * 110));
        QCOMPARE(list()->scrollbarRect(), QRect(360, 0, 8, list()->scrollbarHeight()));
        // With a thumb the chips leave its room.
        QCOMPARE(list()->paintedItems().at(1).GetBtnRect(), QRect(186, 0, 174, 34));
        // The wheel scrolls to the end of the content and no further.
        QWheelEvent wheel(QPointF(50, 50), QPointF(list()->mapToGlobal(QPoint(50, 50))), QPoint(), QPoint(0, -240),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list(), &wheel);
        // The content is 126 px and the list shows 110, so 16 is the furthest start position; two
        // wheel notches would go beyond it.
        QCOMPARE(list()->startPos(), 126 - 110);
        list()->grab();
        // The first painted row starts above the top; the long name ends in "...".
        QCOMPARE(list()->paintedItems().front().GetBtnRect().top(), -16);
        // u20006 with the long name was chosen last, so its chip is the last one.
        const QString last = chipNames(list()).last();
        QVERIFY(last.endsWith(QStringLiteral("...")));
        QVERIFY(QString::fromUtf8(kLongName).startsWith(last.chopped(3)));
    }

    void omitTextFitsTheWidth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expected");   // "*" : cut with "..."
        QTest::newRow("fits") << "李四" << 200 << "李四";
        QTest::newRow("empty") << "" << 50 << "";
        QTest::newRow("cut") << "一二三四五六七八九十一二三四五六七八九十" << 100 << "*";
        // 5 px is too narrow for a character or even for the dots, so the result is empty and not
        // "...".
        QTest::newRow("nothing fits") << "李四" << 5 << "";
        // Each emoji takes two UTF-16 units, so a cut made unit by unit could leave half of one.
        QTest::newRow("emoji kept whole") << QString::fromUtf8("😀😀😀😀😀😀😀😀😀😀😀😀") << 80 << "*";
    }
    void omitTextFitsTheWidth()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, expected);
        QFont font;
        // A size in pixels keeps the text widths independent of the screen's resolution.
        font.setPixelSize(14);
        const QString out = DlgWhiteBoardAnnotationList::getOmitText(text, width, font);
        // Holds for each row, and the dots count towards the width too.
        QVERIFY(QFontMetrics(font).horizontalAdvance(out) <= width);
        if (expected != QLatin1String("*")) {
            QCOMPARE(out, expected);
            return;
        }
        QVERIFY(out.endsWith(QStringLiteral("...")));
        const QString head = out.chopped(3);
        QVERIFY(!head.isEmpty());
        QVERIFY(text.startsWith(head));
        // A high surrogate at the end would be the first half of an emoji whose second half was
        // cut off.
        QVERIFY(!head.back().isHighSurrogate());
    }
};

ZEL_TEST_MAIN(TstAnnotationRights)
#include "tst_annotationrights.moc"
