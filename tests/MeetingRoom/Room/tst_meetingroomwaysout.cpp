// The ways out of the meeting under the program's own application object,
// whose filter sees every key and click first: each way the user has leaves
// the meeting properly, and Escape, which that filter keeps from every
// widget, only ends full screen.
#include "RoomFixture.h"

#include "Component/WidgetMacTitle.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "MeetingRoom/Toolbar/ToolbarButton.h"
#include "MeetingRoom/Shell/WidgetFullScreenButton.h"
#include "MeetingRoom/Shell/WindowTitleWidget.h"

#include <QPushButton>
#include <QSignalSpy>

using namespace ControllerTest;

class TstMeetingRoomWaysOut : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;

    RoomTest::RoomFixture m_room;

    MeetingRoomDialog* joinRoom()
    {
        RoomTest::Join how;
        how.settledOnly().clearJournal = false;
        if (!m_room.join(how))
            return nullptr;
        room()->show();
        room()->activateWindow();
        return room();
    }
    static QPushButton* leaveBoxOk()
    {
        QDlgMessageBox* box = QDlgMessageBox::s_pInst;
        return box ? box->findChild<QPushButton*>(QStringLiteral("pushButtonOK")) : nullptr;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(qobject_cast<QMyGlobalApplication*>(qApp));
        m_run.begin();
    }
    void cleanupTestCase() { m_run.end(); }
    void cleanup()
    {
        hideBox();
        QVERIFY(m_room.close());
    }

    // Every way out leaves the meeting: the request, the media room left,
    // the main window back, and the room closed by the controller. Closing
    // the window ends the program as well.
    void waysOut_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("quits");
        QTest::newRow("window closed") << QStringLiteral("close") << true;
        QTest::newRow("title bar close dot") << QStringLiteral("title") << false;
        QTest::newRow("toolbar leave button") << QStringLiteral("toolbar") << false;
        QTest::newRow("tray quit") << QStringLiteral("trayQuit") << false;
    }
    void waysOut()
    {
        QFETCH(QString, way);
        QFETCH(bool, quits);
        QPointer<MeetingRoomDialog> open = joinRoom();
        QVERIFY(open);
        QSignalSpy shown(&QGlobalData::Instance(), &QGlobalData::sigShowMainWidget);
        QSignalSpy ended(controller(), &MeetingController::sigEndMeeting);
        const int exitsBefore = m_run.exits();
        ZelSim::clearJournal();
        if (way == QLatin1String("close")) {
            QVERIFY(!open->close());   // the event is taken; the controller closes the room
        } else if (way == QLatin1String("title")) {
            QTest::mouseClick(open->GetMeetingRoomTitlePtr()->macTitle()->closeButton(), Qt::LeftButton);
        } else if (way == QLatin1String("toolbar")) {
            QTest::mouseClick(open->form()->toolbarWidget->button(QStringLiteral("toolButtonExitMeeting")),
                              Qt::LeftButton);
        } else {
            // What the tray's "退出" sends during a meeting.
            emit QGlobalData::Instance().sigTrayIconExitMeeting();
        }
        if (way == QLatin1String("title") || way == QLatin1String("toolbar")) {
            // The user's own leave asks first; OK leaves.
            QVERIFY(boxShows(MsgDlgBox_MeetingRoomDlg_EndMeeting, QStringLiteral("确认离开此次会议？")));
            QVERIFY(leaveBoxOk());
            QTest::mouseClick(leaveBoxOk(), Qt::LeftButton);
        }
        QTRY_VERIFY(!room());
        QCOMPARE(shown.count(), 1);
        QCOMPARE(shown.at(0).at(0).toInt(), int(MEETING_END_LEAVE));
        QCOMPARE(ended.count(), 1);
        ZEL_COMPARE_CALLS("CZelSignalHelper::LeaveMeetingReq", 1);
        ZEL_COMPARE_CALLS("CZelRTCHelper::ExitMeeting", 1);
        QVERIFY(ZelSim::meeting().number.empty());
        QTRY_COMPARE(m_run.exits(), exitsBefore + (quits ? 1 : 0));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!open);
    }

    // The application's filter gives Escape to no widget: in a normal room
    // it neither leaves nor asks.
    void escapeKeepsTheMeeting()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        ZelSim::clearJournal();
        QTest::keyClick(r, Qt::Key_Escape);
        QVERIFY(ZelSim::settle());
        QVERIFY(!boxShows(MsgDlgBox_MeetingRoomDlg_EndMeeting));
        ZEL_COMPARE_CALLS("CZelSignalHelper::LeaveMeetingReq", 0);
        QCOMPARE(room(), r);
        QVERIFY(r->isVisible());
    }

    void escapeEndsFullScreen()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        WidgetFullScreenButton* button = r->GetFullScreenButtonPtr();
        QTRY_VERIFY(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(r->isFullScreenOn());
        QTest::keyClick(r, Qt::Key_Escape);
        QVERIFY(!r->isFullScreenOn());
        QVERIFY(!button->isFullScreenState());
        QVERIFY(!boxShows(MsgDlgBox_MeetingRoomDlg_EndMeeting));
        QCOMPARE(room(), r);
    }
};

ZEL_PROGRAM_TEST_MAIN(TstMeetingRoomWaysOut)
#include "tst_meetingroomwaysout.moc"
