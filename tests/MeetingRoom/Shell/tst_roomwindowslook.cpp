// The meeting room and the windows it opens, under the fonts the program
// starts with: the room with its panels, the toolbar's menus and pickers,
// the settings dialogs, the leave question and a toast. No text is cut off
// by its widget, and every window a task bar lists has a title and the icon.
#include "RoomFixture.h"

#include "WindowChecks.h"

#include "AppInterfaceSetup.h"
#include "Dialog/ConfirmWidget3.h"
#include "MainUI/MainUIMeetingShareDlg.h"
#include "MeetingRoom/Attendees/AttendeeWidget.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Video/DlgLayoutSelection.h"
#include "MeetingRoom/Share/DlgSelectShareSource.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsAudioSettingDlg.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsBasicSettingDlg.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsSubtitleSettingDlg.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussion.h"
#include "MeetingRoom/Shell/MeetingRoomMinDialog.h"
#include "MeetingRoom/Settings/PopMenuCameraList.h"
#include "MeetingRoom/Settings/PopMenuMicList.h"
#include "MeetingRoom/Settings/PopMenuSpeakList.h"
#include "MeetingRoom/Settings/PopNetInfoDlg.h"
#include "MeetingRoom/Toolbar/RecordFloatBar.h"
#include "MeetingRoom/Toolbar/ToolBarMoreWidget.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "MeetingRoom/Toolbar/ToolbarButton.h"
#include "MeetingRoom/Settings/VideoSettingPopWindow.h"
#include "MeetingRoom/Shell/WindowTitleWidget.h"

#include <QApplication>

using namespace ControllerTest;

class TstRoomWindowsLook : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;
    RoomTest::RoomFixture m_room;

    // The room joined as an attendee, or by its owner, who hosts it.
    MeetingRoomDialog* joinRoom(bool host)
    {
        RoomTest::Join how = host ? RoomTest::Join::asHost() : RoomTest::Join();
        how.clearJournal = false;
        // Checked once the room is done opening and the roles are known.
        if (!m_room.join(how))
            return nullptr;
        if (!QTest::qWaitFor(
                [this, host] {
                    const CVideoCtrl* local = m_room.local();
                    return local && (host ? local->GetRole() == 1 : local->GetRole() >= 3);
                },
                60000))
            return nullptr;
        m_room.room()->show();
        return m_room.room();
    }

    static QStringList checkWindow(QWidget* w)
    {
        if (!w)
            return {QStringLiteral("a window is missing")};
        w->show();
        w->raise();
        const QStringList problems = WindowChecks::clippedTextsOfAllPages(w);
        w->hide();
        return problems;
    }

private slots:
    void initTestCase()
    {
        m_run.begin();
        setUpInterface();
    }
    void cleanupTestCase() { m_run.end(); }
    void cleanup()
    {
        hideBox();
        QVERIFY(m_room.close());
    }

    void roomTextsFit_data()
    {
        QTest::addColumn<bool>("host");
        QTest::newRow("attendee") << false;
        QTest::newRow("host") << true;
    }
    void roomTextsFit()
    {
        QFETCH(bool, host);
        MeetingRoomDialog* r = joinRoom(host);
        QVERIFY(r);
        ToolBarWidget* toolbar = r->GetRoomToolbarPtr();
        // The panel's strip as the role now known shows it (its host buttons).
        r->GetAttendeeWidgetPtr()->updateMyRole();
        QCOMPARE(r->GetAttendeeWidgetPtr()->muteAllButton()->isHidden(), !host);
        QStringList problems = WindowChecks::clippedTextsOfAllPages(r);
        // The attendee and chat panels, as their buttons open them.
        for (const char* panel : {"toolButtonAttendee", "toolButtonChat"}) {
            QTest::mouseClick(toolbar->button(QLatin1String(panel)), Qt::LeftButton);
            problems << WindowChecks::clippedTextsOfAllPages(r);
        }

        // The toolbar's more menu, as its button opens it.
        QTest::mouseClick(toolbar->button(QStringLiteral("toolButtonMore")), Qt::LeftButton);
        QTRY_VERIFY(r->GetToolBarMorePtr()->isVisible());
        problems << WindowChecks::clippedTextsOfAllPages(r->GetToolBarMorePtr());
        r->GetToolBarMorePtr()->hide();

        // The child windows the room keeps.
        QWidget* windows[] = {r->GetBasicSettingDlgPtr(),      r->GetAudioSettingDlgPtr(),
                              r->GetSubtitleSettingDlgPtr(),   r->GetGroupDiscussionPtr(),
                              r->GetMeetingShareDlgPtr(),      VideoSettingPopWindow::s_pInst,
                              r->GetPopMenuMicPtr(),           r->GetPopMenuSpeakPtr(),
                              r->GetPopMenuCameraPtr(),        r->GetLayoutSelectionPtr(),
                              r->GetSelectShareSourcePtr(),    r->GetMeetingRoomTitlePtr()->netInfoDlg(),
                              r->recordFloatBar()};
        for (QWidget* w : windows)
            problems << checkWindow(w);
        ZEL_VERIFY_NO_PROBLEMS(problems);
        ZEL_VERIFY_NO_PROBLEMS(WindowChecks::unnamedWindows());
    }

    // The leave question of the leave button, and an in-room toast.
    void leaveQuestionAndToastTextsFit_data()
    {
        QTest::addColumn<bool>("host");
        QTest::newRow("attendee") << false;
        QTest::newRow("host") << true;
    }
    void leaveQuestionAndToastTextsFit()
    {
        QFETCH(bool, host);
        MeetingRoomDialog* r = joinRoom(host);
        QVERIFY(r);
        QTest::mouseClick(r->GetRoomToolbarPtr()->button(QStringLiteral("toolButtonExitMeeting")), Qt::LeftButton);
        QWidget* question = nullptr;
        QTRY_VERIFY((question = host ? g_pDlgEndMeeting
                                     : static_cast<QWidget*>(QDlgMessageBox::s_pInst)) &&
                    question->isVisible());
        QStringList problems = WindowChecks::clippedTextsOfAllPages(question);
        question->hide();

        Toast::showTipMeetingRoom(QStringLiteral("主持人已将您静音"), r);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* toast = qobject_cast<Toast*>(w); toast && toast->isVisible())
                problems << WindowChecks::clippedTextsOfAllPages(toast);
        ZEL_VERIFY_NO_PROBLEMS(problems);
        ZEL_VERIFY_NO_PROBLEMS(WindowChecks::unnamedWindows());
    }
};

ZEL_TEST_MAIN(TstRoomWindowsLook)
#include "tst_roomwindowslook.moc"
