// The room's child windows: how they are built, the reactions wired with
// them (the "more" menu's check-in, the share tip, the device pickers'
// settings buttons, the dual display, combo choices in settings pop-ups).
#include "RoomFixture.h"

#include "MainUI/MainUIMeetingShareDlg.h"
#include "MeetingRoom/Video/AttendeeVideoLayout.h"
#include "MeetingRoom/Share/DlgShareOtherTipBar.h"
#include "MeetingRoom/Share/DlgShareTipBar.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsAudioSettingDlg.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsBasicSettingDlg.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsSubtitleSettingDlg.h"
#include "MeetingRoom/Attendees/MeetingRoomCheckInDialog.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussion.h"
#include "MeetingRoom/Shell/MeetingRoomScreenTag.h"
#include "MeetingRoom/Settings/PopMenuCameraList.h"
#include "MeetingRoom/Settings/PopMenuMicList.h"
#include "MeetingRoom/Settings/PopMenuSpeakList.h"
#include "MeetingRoom/Toolbar/ToolBarMoreWidget.h"
#include "MeetingRoom/Toolbar/ToolbarButton.h"
#include "MeetingRoom/Toolbar/ToolbarMoreButton.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "MeetingRoom/Settings/VideoSettingPopWindow.h"
#include "MeetingRoom/Shell/WidgetFullScreenButton.h"

#include <QApplication>
#include <QLineEdit>
#include <QSpinBox>

using namespace ControllerTest;

// Joins a simulated room, then triggers its child windows by click, signal or simulated message
// and reads their visibility, flags and texts back through the room's getters. joinRoom serves the
// tests that need a plain join, while the first-open test joins as host. The order of calls
// matters where a test is about a window that does not exist yet: the widgets are counted by class
// name first, and the getter is called only afterwards. Several reactions are checked directly
// after an emit, so they must run within that emit, while clicks and simulated meeting events get
// time to settle. The room is closed after each test.
class TstMeetingRoomChildWindows : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;

    RoomTest::RoomFixture m_room;

    // How many windows of the class exist now.
    static int built(const QString& className)
    {
        // allWidgets() also lists hidden widgets and children, so a dialog counts as soon as it is
        // constructed, shown or not. The class name must match exactly, and each match adds 1.
        int n = 0;
        for (QWidget* w : QApplication::allWidgets())
            n += w->metaObject()->className() == className;
        return n;
    }

    MeetingRoomDialog* joinRoom()
    {
        // Gives null when the join fails, which is why the tests verify the pointer before they
        // use it.
        RoomTest::Join how;
        how.settledOnly().clearJournal = false;
        return m_room.join(how) ? m_room.room() : nullptr;
    }

private slots:
    void initTestCase() { m_run.begin(); }
    void cleanupTestCase() { m_run.end(); }
    void cleanup()
    {
        // A room that cannot be closed fails the test that left it so, instead of disturbing the
        // next join.
        QVERIFY(m_room.close());
    }

    void childWindowsAsBuilt()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        // Qt::Dialog contains the bit of Qt::Window, so a test for any common bit would also pass
        // for an ordinary window. Comparing the masked flags with the whole mask demands each bit.
        const Qt::WindowFlags dialog = Qt::Dialog | Qt::FramelessWindowHint;
        QWidget* windows[] = {r->GetMeetingShareDlgPtr(), r->GetBasicSettingDlgPtr(), r->GetAudioSettingDlgPtr(),
                              r->GetSubtitleSettingDlgPtr(), r->GetGroupDiscussionPtr(), VideoSettingPopWindow::s_pInst};
        for (QWidget* w : windows) {
            QVERIFY(w);
            QVERIFY2((w->windowFlags() & dialog) == dialog, w->metaObject()->className());
            // Fetching a window from the room must not show it. The class name is passed along
            // because the loop would otherwise not tell which window failed.
            QVERIFY2(!w->isVisible(), w->metaObject()->className());
            QVERIFY(!w->parentWidget());
        }
        QVERIFY(r->GetToolBarMorePtr());
        QVERIFY(!r->GetToolBarMorePtr()->parentWidget());
        // Unlike the dialogs above, this bar is a child inside the attendee video layout, not a
        // window of its own.
        QCOMPARE(r->GetShareOtherTipBarPtr()->parentWidget(), r->form()->widgetAttendeeVideoLayout);
        QVERIFY(r->GetFullScreenButtonPtr()->isVisible());
        // No check-in runs: the tag waits hidden.
        QVERIFY(!r->GetScreenTagPtr()->isVisible());
    }

    // The room's hidden dialogs cost a join nothing: each is built when the
    // user first opens it, and shows what changed before it existed.
    void hiddenDialogsBuiltWhenFirstOpened_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("toolbarButton");
        QTest::addColumn<QString>("moreRow");   // the more menu's row, when the button opens the menu
        QTest::newRow("meeting settings") << "MeetingMoreSettingsBasicSettingDlg" << "toolButtonMore"
                                          << "toolButtonMeetingSetting";
        QTest::newRow("breakout groups") << "MeetingRoomGroupDiscussion" << "toolButtonMore"
                                         << "toolButtonGroupDiscussion";
        // The empty row name means that the toolbar button opens the dialog itself. The other rows
        // go through the "more" menu first.
        QTest::newRow("invitation") << "MainUIMeetingShareDlg" << "toolButtonInvite" << QString();
    }
    void hiddenDialogsBuiltWhenFirstOpened()
    {
        QFETCH(QString, className);
        QFETCH(QString, toolbarButton);
        QFETCH(QString, moreRow);
        RoomTest::Join how = RoomTest::Join::asHost();
        how.settledOnly();
        QVERIFY(m_room.join(how));
        MeetingRoomDialog* r = m_room.room();
        // The room's getter for the dialog is left alone until the dialog has been opened by
        // click, so that these counts speak for the join alone.
        QCOMPARE(built(className), 0);
        QCOMPARE(built(QStringLiteral("DlgLayoutSelection")), 0);
        QCOMPARE(built(QStringLiteral("MultiDisplayConfigDlg")), 0);
        QCOMPARE(built(QStringLiteral("GroupDiscussLoading")), 0);

        // What the dialogs show changes before any of them exists.
        QVERIFY(ZelSim::changeMeetingPassword("5566"));
        // The 3 given here as max_grs must come back below as the maximum of the group count.
        QVERIFY(ZelSim::postBreakout(WM_SET_CUSTOMER_GROUP_RIGHT, R"({"auth":"HOST","max_grs":3})"));
        QVERIFY(ZelSim::settle());
        // Handling the two changes must not build the dialog either. They have to be kept
        // elsewhere until it is opened.
        QCOMPARE(built(className), 0);

        ToolbarButton* button = r->form()->toolbarWidget->button(toolbarButton);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        if (!moreRow.isEmpty()) {
            // The menu has to be on screen before one of its rows can be clicked.
            QTRY_VERIFY(r->GetToolBarMorePtr()->isVisible());
            ToolbarMoreButton* row = r->GetToolBarMorePtr()->item(moreRow.toLatin1().constData());
            QVERIFY(row && !row->isHidden());
            QTest::mouseClick(row, Qt::LeftButton);
        }
        // Exactly one: zero means the click did not open it, two that it was built twice.
        QTRY_COMPARE(built(className), 1);
        // The widget is looked up among all widgets rather than through the getter, so the
        // comparisons below prove that the getter returns the very window the click opened.
        QWidget* shown = nullptr;
        for (QWidget* w : QApplication::allWidgets())
            if (w->metaObject()->className() == className)
                shown = w;
        QTRY_VERIFY(shown->isVisible());
        // The real class of the window selects the checks. Each one looks for a value that was
        // changed before the window was built: password 5566 in the settings and the invitation, 3
        // as the group limit.
        if (auto* settings = qobject_cast<MeetingMoreSettingsBasicSettingDlg*>(shown)) {
            QCOMPARE(settings, r->GetBasicSettingDlgPtr());
            QVERIFY(settings->form().pushButtonAdvanceSetting->isVisible());
            QCOMPARE(settings->form().lePassword->text(), QStringLiteral("5566"));
        } else if (auto* groups = qobject_cast<MeetingRoomGroupDiscussion*>(shown)) {
            QCOMPARE(groups, r->GetGroupDiscussionPtr());
            QCOMPARE(groups->groupCount()->maximum(), 3);
        } else if (auto* invitation = qobject_cast<MainUIMeetingShareDlg*>(shown)) {
            QCOMPARE(invitation, r->GetMeetingShareDlgPtr());
            QVERIFY(invitation->invitationText().contains(QStringLiteral("5566")));
        }
        // Opened again: the same window.
        shown->hide();
        QTest::mouseClick(button, Qt::LeftButton);
        if (!moreRow.isEmpty()) {
            QTRY_VERIFY(r->GetToolBarMorePtr()->isVisible());
            QTest::mouseClick(r->GetToolBarMorePtr()->item(moreRow.toLatin1().constData()), Qt::LeftButton);
        }
        QTRY_VERIFY(shown->isVisible());
        // Hiding did not destroy the window, and the second click did not add another.
        QCOMPARE(built(className), 1);
        shown->hide();
    }

    void moreMenuCheckInShowsTheDialog_data()
    {
        QTest::addColumn<bool>("start");
        QTest::newRow("start") << true;
        QTest::newRow("not start") << false;
    }
    void moreMenuCheckInShowsTheDialog()
    {
        QFETCH(bool, start);
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        // An instance may already be showing. Hiding it first lets the check below prove that the
        // signal brings it up.
        if (MeetingRoomCheckInDialog::s_pInst)
            MeetingRoomCheckInDialog::s_pInst->hide();
        // Both values of the argument have to show the dialog.
        emit r->GetToolBarMorePtr()->sigMoreCheckIn(start);
        QVERIFY(MeetingRoomCheckInDialog::s_pInst);
        QVERIFY(MeetingRoomCheckInDialog::s_pInst->isVisible());
        emit r->GetToolBarMorePtr()->sigMoreCheckIn(start);   // still one dialog
        QCOMPARE(QApplication::topLevelWidgets().count(MeetingRoomCheckInDialog::s_pInst), 1);
    }

    void shareTipShowsTheOtherShareBar()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        // Without another attendee's share the bar stays hidden.
        emit DlgShareTipBar::GetInstance(nullptr)->sigShowShareTipBar(true);
        // The request to show is not enough by itself: the bar also needs a running share by
        // another attendee.
        QVERIFY(!r->GetShareOtherTipBarPtr()->isVisible());
        QVERIFY(ZelSim::startAttendeeShare("u20001", 1));
        QVERIFY(ZelSim::settle());
        // The start of the share brings the bar up by itself. From here the tip signal switches it
        // off and on while the share goes on.
        QTRY_VERIFY(r->GetShareOtherTipBarPtr()->isVisible());
        emit DlgShareTipBar::GetInstance(nullptr)->sigShowShareTipBar(false);
        QVERIFY(!r->GetShareOtherTipBarPtr()->isVisible());
        emit DlgShareTipBar::GetInstance(nullptr)->sigShowShareTipBar(true);
        QVERIFY(r->GetShareOtherTipBarPtr()->isVisible());
        QVERIFY(ZelSim::endAttendeeShare("u20001"));
        QVERIFY(ZelSim::settle());
    }

    void pickerSettingsButtons_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("microphone") << QStringLiteral("mic");
        QTest::newRow("speaker") << QStringLiteral("speaker");
        QTest::newRow("camera") << QStringLiteral("camera");
    }
    void pickerSettingsButtons()
    {
        QFETCH(QString, kind);
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        if (kind == QLatin1String("mic"))
            emit r->GetPopMenuMicPtr()->sigBtnSettingsClicked();
        else if (kind == QLatin1String("speaker"))
            emit r->GetPopMenuSpeakPtr()->sigBtnSettingsClicked();
        else
            emit r->GetPopMenuCameraPtr()->sigBtnSettingsClicked();
        const bool camera = kind == QLatin1String("camera");
        // Both windows are checked in each row, so opening the wrong one fails too. Microphone and
        // speaker share the audio dialog, the camera has the video window.
        QCOMPARE(r->GetAudioSettingDlgPtr()->isVisible(), !camera);
        QCOMPARE(VideoSettingPopWindow::s_pInst->isVisible(), camera);
    }

    void comboChoiceKeepsSettingsInFront_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<bool>("shown");
        QTest::newRow("basic settings") << 0 << true;
        QTest::newRow("audio settings") << 1 << true;
        QTest::newRow("video settings") << 2 << true;
        QTest::newRow("breakout groups") << 3 << true;
        QTest::newRow("subtitle settings") << 4 << false;
    }
    void comboChoiceKeepsSettingsInFront()
    {
        QFETCH(int, which);
        QFETCH(bool, shown);
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        // The order must match the numbers in the data rows, since "which" is the index: 3 is the
        // breakout window, 4 the subtitle dialog.
        QWidget* popups[] = {r->GetBasicSettingDlgPtr(), r->GetAudioSettingDlgPtr(), VideoSettingPopWindow::s_pInst,
                             r->GetGroupDiscussionPtr(), r->GetSubtitleSettingDlgPtr()};
        QWidget* popup = popups[which];
        // The signal carries the pop-up the choice was made in, and the room brings that window
        // up. The subtitle dialog is the exception and stays hidden.
        emit QGlobalData::Instance().sigMeetingRoomComboxItemClick(popup, nullptr, QStringLiteral("项"), 1);
        QCOMPARE(popup->isVisible(), shown);
    }

    void dualDisplayDocksTheToolbar()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        QVERIFY(ZelSim::startAttendeeShare("u20001", 1));
        QVERIFY(ZelSim::settle());
        r->GetShareOtherTipBarPtr()->Show(false);
        // The toolbar is made to float, and the next line confirms it, so that the docked style
        // found later can only come from the switch to dual display.
        r->SetToolBarFloat(true);
        QVERIFY(!r->form()->toolbarWidget->isFullBottomStyle());
        emit QGlobalData::Instance().sigSwitchDualMode(true);
        QVERIFY(r->form()->toolbarWidget->isFullBottomStyle());
        QVERIFY(r->GetShareOtherTipBarPtr()->isVisible());
        QVERIFY(ZelSim::endAttendeeShare("u20001"));
        QVERIFY(ZelSim::settle());
    }

    void passwordReachesTheInvitation()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        QVERIFY(ZelSim::changeMeetingPassword("5566"));
        QVERIFY(ZelSim::settle());
        // The getter is first called after the change, so the invitation has to take up the
        // present password and not just listen for later changes.
        QTRY_VERIFY(r->GetMeetingShareDlgPtr()->invitationText().contains(QStringLiteral("5566")));
    }
};

ZEL_TEST_MAIN(TstMeetingRoomChildWindows)
#include "tst_meetingroomchildwindows.moc"
