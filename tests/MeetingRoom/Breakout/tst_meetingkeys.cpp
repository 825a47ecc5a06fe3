// Return in the room's message boxes while the meeting runs, under the
// program's own application object, which holds back every key press of
// Return and Enter during a meeting: in the host's message to all breakout
// groups Return sends and Control+Return breaks the line at the end of the
// text; in the attendee search Return filters the page again. Escape typed
// in the room's 更多, or in the share toolbar's, closes it.
#include "RoomFixture.h"
#include "SharePickerDriver.h"

#include "ZelMeetingMsg.h"

#include "MeetingRoom/Breakout/DlgDisGrpChat.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussionIn.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Share/DlgShareTipBar.h"
#include "MeetingRoom/Share/DlgShareToolBar.h"
#include "MeetingRoom/Share/DlgShareToolMoreMenu.h"
#include "MeetingRoom/Toolbar/ToolBarMoreWidget.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "MeetingRoom/Toolbar/ToolbarButton.h"
#include "QGlobalDataSignals.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>

using namespace ControllerTest;

namespace {

std::string groups(int status)
{
    return QStringLiteral(R"({"discuss_status":%1,"grs_list":[{"gr_id":"g1","gr_n":"一组"},{"gr_id":"g2","gr_n":"二组"}]})")
        .arg(status)
        .toStdString();
}

// One key event a character, carrying it, as an input method types.
void type(QWidget* w, const QString& text)
{
    for (const uint c : text.toUcs4())
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString::fromUcs4(&c, 1), Qt::NoModifier);
}

} // namespace

class TstMeetingKeys : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;
    RoomTest::RoomFixture m_room;

    // The host's box for a message to all groups, opened from the running
    // discussion's panel as the host opens it.
    QPlainTextEdit* openMessageToAll()
    {
        if (!ZelSim::postBreakout(WM_SET_CUSTOMER_GROUP_RIGHT, R"({"auth":"HOST","discuss_status":2,"max_grs":5})")
            || !ZelSim::postBreakout(WM_SYNC_DISCUSS_GROUP_SETTING, groups(1))
            || !ZelSim::postBreakout(WM_START_DISCUSS, groups(2)) || !ZelSim::settle())
            return nullptr;
        MeetingRoomGroupDiscussionIn* panel = m_room.room()->GetGroupDiscussionInPtr();
        panel->show();
        QPushButton* send = panel->button(QStringLiteral("btnSendAllMsg"));
        if (!send || !QTest::qWaitFor([send] { return send->isVisible(); }, TestWaits::kHangMs))
            return nullptr;
        QTest::mouseClick(send, Qt::LeftButton);
        DlgDisGrpChat* box = panel->allGroupsMessage();
        if (!box->isVisible())
            return nullptr;
        return box->textEdit();
    }

private slots:
    void initTestCase() { m_run.begin(); }
    void cleanupTestCase() { m_run.end(); }
    void init()
    {
        QVERIFY(m_room.join(RoomTest::Join::asHost()));
        QVERIFY(MeetingController::Instance()->GetActiveMeetingDialog());
    }
    void cleanup() { QVERIFY(m_room.close()); }

    void returnSendsTheMessageToAllGroups()
    {
        QPlainTextEdit* edit = openMessageToAll();
        QVERIFY(edit);
        type(edit, QStringLiteral("你好"));
        QTest::keyClick(edit, Qt::Key_Return);
        ZEL_COMPARE_CALLS("CZelSignalHelper::SendDiscussionGroupAllMsg", 1);
        QCOMPARE(lastArgs(QStringLiteral("CZelSignalHelper::SendDiscussionGroupAllMsg")).value(1).toString(),
                 QStringLiteral("5L2g5aW9"));
        QVERIFY(!edit->isVisible());
    }

    void controlReturnBreaksTheLineAtTheEnd()
    {
        QPlainTextEdit* edit = openMessageToAll();
        QVERIFY(edit);
        type(edit, QStringLiteral("ab"));
        edit->moveCursor(QTextCursor::Start);
        QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(edit->toPlainText(), QStringLiteral("ab\n"));
        QCOMPARE(edit->textCursor().position(), 3);
        ZEL_COMPARE_CALLS("CZelSignalHelper::SendDiscussionGroupAllMsg", 0);
    }

    // Escape typed in the room's 更多 closes the menu, and is no Escape of
    // the room's.
    void escapeClosesTheMoreMenu()
    {
        ToolBarMoreWidget* menu = m_room.room()->GetToolBarMorePtr();
        ToolbarButton* more = m_room.toolbar()->button(QStringLiteral("toolButtonMore"));
        QVERIFY(menu && more);
        QTRY_VERIFY(more->isVisible());
        QTest::mouseClick(more, Qt::LeftButton);
        QTRY_VERIFY(menu->isVisible());
        QTRY_COMPARE(QGuiApplication::focusWindow(), menu->windowHandle());
        QSignalSpy escapes(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigPressKeyEsc);
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
        QVERIFY2(!menu->isVisible(), "Escape left 更多 open");
        QCOMPARE(escapes.count(), 0);
    }

    // The same in the share toolbar's 更多, opened while the user shares.
    void escapeClosesTheShareToolbarsMore()
    {
        DlgShareToolMoreMenu* menu = SharePickerDriver::shareAndOpenMore(m_room.room()->GetSelectShareSourcePtr());
        QVERIFY(menu);
        QTRY_COMPARE(QGuiApplication::focusWindow(), menu->windowHandle());
        QSignalSpy escapes(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigPressKeyEsc);
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
        QVERIFY2(!menu->isVisible(), "Escape left the share toolbar's 更多 open");
        QCOMPARE(escapes.count(), 0);
    }

    void returnInTheAttendeeSearchFiltersAgain()
    {
        QLineEdit* search = m_room.room()->form()->searchLineEdit;
        search->setFocus();
        type(search, QStringLiteral("赵"));
        QSignalSpy filtered(&QGlobalData::Instance(), &QGlobalData::sigSearchAttendeeListByText);
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(filtered.count(), 1);
        QCOMPARE(filtered.at(0).at(0).toString(), QStringLiteral("赵"));
    }
};

ZEL_PROGRAM_TEST_MAIN(TstMeetingKeys)
#include "tst_meetingkeys.moc"
