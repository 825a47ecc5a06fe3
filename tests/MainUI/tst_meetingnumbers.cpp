// The number a meeting gets, as the user sees it: the start panel names the
// number of the meeting its button starts, and a meeting just scheduled
// carries its number in the planned list, its detail and its invitation.
#include "../Controller/ControllerTestSupport.h"

#include "MainUI/MainUIMeetingShareDlg.h"
#include "MainUI/MainUIMeetingStartWgt.h"
#include "MainUI/MainUiDlg.h"
#include "MainUI/MainUiMeetingAppointMeeting.h"
#include "MainUI/MainUiMeetingMyMeetingFrm.h"
#include "MainUI/MainUiMeetingPlannedWgt.h"
#include "MainUI/MainUiMeetingWgt.h"
#include "MainUI/MainUiMyMeetingManagerFrm.h"
#include "MainUI/MainUi_Meeting_ScheduleMeetingWgt.h"
#include "MainUI/SelectButton.h"
#include "MeetingRoom/Shell/WindowTitleWidget.h"
#include "ZelMeetingApi.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace ControllerTest;

namespace {

void click(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Drops the spaces or other signs between groups, so that numbers from two labels compare equal
// however each is written: "123 456 789" becomes "123456789".
QString digitsOf(const QString& text)
{
    QString out;
    for (const QChar c : text)
        if (c.isDigit())
            out += c;
    return out;
}

// Uses the program's own formatter, so the expected text follows the grouping the program shows.
QString grouped(const QString& number)
{
    return QString::fromStdString(QGlobalFunc::GetFormatMeetingID(number.toStdString()));
}

// The number the service holds for the planned meeting of that title.
QString serviceNumberOf(const std::string& title)
{
    // Asks the service directly, not through the interface, so the labels are compared with an
    // independent source. Only this one page is searched. A failed call or an unknown title gives
    // an empty string.
    AttendListInfo page;
    if (MeetingApi_GetAttendList(0, &page, nullptr) != 0)
        return QString();
    for (const AppointmentOverview& a : page.list)
        if (a.title == title)
            return QString::fromStdString(a.meeting_number);
    return QString();
}

// Returns null as long as no item has that title, so it can be polled until the list has caught
// up.
MainUiMeetingPlannedWgt* plannedItem(MainUiMeetingMyMeetingFrm* lists, const QString& title)
{
    for (MainUiMeetingPlannedWgt* item : lists->plannedItems())
        if (item->titleLabel()->text() == title)
            return item;
    return nullptr;
}

} // namespace

class TstMeetingNumbers : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;

private slots:
    void initTestCase() { m_run.begin(); }
    void cleanupTestCase() { m_run.end(); }
    void cleanup()
    {
        // Runs after each test, also a failed one. The answerer must go because the one set below
        // holds a reference to a local variable of its test.
        closeRoom();
        ModalRunner::clearAnswerer();
    }

    void startPanelNamesTheMeetingItStarts()
    {
        freshState("demo", true);
        MainUIMeetingStartWgt panel;
        panel.show();
        QVERIFY(QTest::qWaitForWindowActive(&panel, TestWaits::kHangMs));
        // The number is read before the start button is clicked, and compared with the room's
        // title once the room is ready.
        const QString shown = digitsOf(panel.meetingNoLabel()->text());
        QVERIFY(!shown.isEmpty());
        // The name is typed only if the field is empty, so a name already filled in is kept.
        if (panel.nameEdit()->text().isEmpty()) {
            click(panel.nameEdit());
            TestSupport::typeIntoKeyboardFocus(QStringLiteral("Demo"));
        }
        click(panel.startButton());
        // Opening the room may take longer than the usual retry time, so the wait is 60 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(room(), 60000);
        QVERIFY(waitForRoomReady());
        QCOMPARE(digitsOf(room()->GetMeetingRoomTitlePtr()->meetingNumLabel()->text()), shown);
    }

    void scheduledMeetingHasItsNumberAtOnce()
    {
        // Follows one meeting from the form to the planned list, the detail and the invitation,
        // and compares each with the number the service holds.
        freshState("demo", true);
        MainUiDlg main;
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main, TestWaits::kHangMs));
        MainUiMeetingWgt* home = main.getMainUiMeetingWgtPtr();
        QTest::mousePress(home->itemButton(3), Qt::LeftButton);
        QTest::mouseRelease(home->itemButton(3), Qt::LeftButton);
        MainUiMeetingAppointMeeting* form = home->getAppointMeeting();
        QTRY_VERIFY(form->isVisible());
        click(form->titleEdit());
        TestSupport::typeIntoKeyboardFocus(QStringLiteral("Weekly"));
        click(form->okButton());

        MainUiMeetingMyMeetingFrm* lists = home->getMeetingManagerFrm()->listsFrm();
        QTRY_VERIFY_WITH_TIMEOUT(plannedItem(lists, QStringLiteral("Weekly")), 60000);
        const QString number = serviceNumberOf("Weekly");
        // This also stops the test if the lookup found nothing. With an empty number the
        // contains() checks below could pass without proving anything.
        QCOMPARE(number.size(), 9);
        MainUiMeetingPlannedWgt* item = plannedItem(lists, QStringLiteral("Weekly"));
        QVERIFY2(item->dateTimeLabel()->text().contains(grouped(number)), qPrintable(item->dateTimeLabel()->text()));

        const QPoint at = item->rect().center();
        QTest::mousePress(item, Qt::LeftButton, {}, at);
        QTest::mouseRelease(item, Qt::LeftButton, {}, at);
        MainUi_Meeting_ScheduleMeetingWgt* detail = home->getMeetingManagerFrm()->scheduleDetail();
        QTRY_VERIFY_WITH_TIMEOUT(detail->isVisible(), 60000);
        QCOMPARE(detail->meetingNumberLabel()->text(), grouped(number));

        QString invitation;
        // Set before the share button is clicked, so that it is in place when the dialog comes up.
        // It copies the text while the dialog exists; other dialogs are just answered with 0.
        ModalRunner::setAnswerer([&invitation](QDialog* dialog) {
            if (auto* share = qobject_cast<MainUIMeetingShareDlg*>(dialog))
                invitation = share->invitationText();
            return 0;
        });
        QTRY_VERIFY(detail->shareButton()->isVisible());
        click(detail->shareButton());
        // The text is filled in by the answerer, so a non-empty string means that the share dialog
        // did come up.
        QTRY_VERIFY(!invitation.isEmpty());
        QVERIFY2(invitation.contains(grouped(number)), qPrintable(invitation));
    }
};

ZEL_PROGRAM_TEST_MAIN(TstMeetingNumbers)
#include "tst_meetingnumbers.moc"
