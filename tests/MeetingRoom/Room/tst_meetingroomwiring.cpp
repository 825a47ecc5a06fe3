// The room's wiring to the application, the hub, the share tip bar and the
// screens: combo lists closed when the application goes inactive, the
// application tip opening the application page, settings pop-ups kept in
// front, raise requests, and screen changes.
#include "RoomFixture.h"

#include "Dialog/DlgLumoMsgBox.h"
#include "MeetingRoom/Attendees/ApplyListWidget.h"
#include "MeetingRoom/Attendees/AttendeeWidget.h"
#include "MeetingRoom/Share/DlgShareTipBar.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Settings/VideoSettingPopWindow.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>

using namespace ControllerTest;

// Each test joins through joinRoom(), emits a signal straight from its sender and checks what the
// room did. Qt Test runs cleanup() after each data row, so every row starts from a newly joined
// room.
class TstMeetingRoomWiring : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;

    RoomTest::RoomFixture m_room;

    // Gives null when the join fails, so callers put the result in QVERIFY before using the room.
    MeetingRoomDialog* joinRoom()
    {
        RoomTest::Join how;
        how.settledOnly().clearJournal = false;
        return m_room.join(how) ? m_room.room() : nullptr;
    }
    // Looks for a visible message box with a label whose whole text equals the given one. Hidden
    // boxes are skipped, so a box left over from earlier cannot satisfy the search.
    static bool tipShows(const QString& text)
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!qobject_cast<DlgLumoMsgBox*>(w) || !w->isVisible())
                continue;
            for (QLabel* label : w->findChildren<QLabel*>())
                if (label->text() == text)
                    return true;
        }
        return false;
    }

private slots:
    void initTestCase() { m_run.begin(); }
    void cleanupTestCase() { m_run.end(); }
    void cleanup()
    {
        // A room that fails to close is reported against the row that opened it.
        QVERIFY(m_room.close());
    }

    void applicationStates_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("hides");
        QTest::newRow("inactive") << int(Qt::ApplicationInactive) << 1;
        QTest::newRow("active") << int(Qt::ApplicationActive) << 0;
        // Only the inactive state closes the lists; a hidden application is expected to leave them
        // alone, just like an active one.
        QTest::newRow("hidden") << int(Qt::ApplicationHidden) << 0;
    }
    void applicationStates()
    {
        QFETCH(int, state);
        QFETCH(int, hides);
        QVERIFY(joinRoom());
        // Created after the join, so popup-hide signals sent while joining are not counted.
        QSignalSpy hide(&QGlobalData::Instance(), &QGlobalData::sigMeetingRoomComboxPopupHide);
        // Emitting the signal by hand reaches the connected slots without a real focus change. The
        // count is read on the next line, so the reaction has to happen within the emit.
        emit qApp->applicationStateChanged(Qt::ApplicationState(state));
        QCOMPARE(hide.count(), hides);
    }

    void signalsReachTheRoom_data()
    {
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QString>("logged");
        // Each row pairs a key, picked apart in the test below, with the log line the room's slot
        // writes. The quotes around u-1 belong to the expected text.
        QTest::newRow("layout selection") << QStringLiteral("layout") << QStringLiteral("[APP]onLayoutSelectionClicked");
        QTest::newRow("play screen mode") << QStringLiteral("mode") << QStringLiteral("[APP]onSelectPlayScreenMode 3");
        QTest::newRow("mute all") << QStringLiteral("muteAll") << QStringLiteral("[APP]attendeeMuteAll true");
        QTest::newRow("agree") << QStringLiteral("agree") << QStringLiteral("[APP]slotApplyAgreeClick \"u-1\"");
        QTest::newRow("end dialog") << QStringLiteral("end") << QStringLiteral("[APP]onEndDlgMsg 1 2");
    }
    void signalsReachTheRoom()
    {
        QFETCH(QString, signal);
        QFETCH(QString, logged);
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        LogCapture log;
        QGlobalData& hub = QGlobalData::Instance();
        // The last branch takes any key not named here, so a new row needs its own branch or it
        // will send sigEndDlgMessage.
        if (signal == QLatin1String("layout"))
            emit hub.sigLayoutSelectionClick();
        else if (signal == QLatin1String("mode"))
            emit hub.sigSelectPlayScreenMode(3);
        else if (signal == QLatin1String("muteAll"))
            emit r->findChild<AttendeeWidget*>()->sigMuteAll(true);
        else if (signal == QLatin1String("agree"))
            emit r->findChild<ApplyListWidget*>()->sigAgreeBtnClick("u-1");
        else
            emit hub.sigEndDlgMessage(1, 2);
        // On failure the captured lines are printed, which shows whether the slot stayed silent or
        // logged other values.
        QVERIFY2(log.contains(logged), qPrintable(log.lines().join(QLatin1Char('\n'))));
    }

    void applicationTipOpensTheApplicationPage()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        // Starting from page 0 proves that page 2 below comes from the tip.
        QCOMPARE(r->form()->stackedWidgetAllAttendee->currentIndex(), 0);
        emit DlgShareTipBar::GetInstance(nullptr)->sigClickApplyTip();
        QCOMPARE(r->form()->stackedWidgetAllAttendee->currentIndex(), 2);
        QVERIFY(r->form()->pushButtonApply->isChecked());
    }

    void comboItemKeepsSettingsInFront_data()
    {
        QTest::addColumn<bool>("settings");
        QTest::newRow("video settings") << true;
        QTest::newRow("another window") << false;
    }
    void comboItemKeepsSettingsInFront()
    {
        QFETCH(bool, settings);
        QVERIFY(joinRoom());
        QWidget other;
        // The same signal is sent for a plain widget, to show that being named in it is not enough
        // to be brought forward.
        QWidget* popup = settings ? static_cast<QWidget*>(VideoSettingPopWindow::s_pInst) : &other;
        QVERIFY(popup);
        // Hidden first, so that being visible afterwards can only come from the room's handling of
        // the signal.
        popup->hide();
        emit QGlobalData::Instance().sigMeetingRoomComboxItemClick(popup, nullptr, QStringLiteral("项"), 0);
        QCOMPARE(popup->isVisible(), settings);
        // The pop-up is reached through a static pointer rather than owned here, so it is put away
        // again, while the plain widget goes with the scope.
        if (settings)
            popup->hide();
    }

    void raiseRequest_data()
    {
        QTest::addColumn<bool>("fullScreen");
        QTest::newRow("normal") << false;
        QTest::newRow("full screen") << true;
    }
    void raiseRequest()
    {
        QFETCH(bool, fullScreen);
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        if (fullScreen)
            r->on_pushButtonFullScreen_clicked();
        // The qualified call takes QDialog's hide even if the room class has one of the same name.
        r->QDialog::hide();
        emit QGlobalData::Instance().sigRaiseMeetingRoom();
        // A raise request brings back a hidden room in normal mode only; in full screen it stays
        // hidden.
        QCOMPARE(r->isVisible(), !fullScreen);
    }

    void screenChangeWithTheSameScaleOnlyMovesAnnotations()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        ExtendScreenManager::GetInstance()->GetScreenQRects();
        QSignalSpy wb(&QGlobalData::Instance(), &QGlobalData::sigWBDulScreenChange);
        const QRect before = r->geometry();
        emit ExtendScreenManager::GetInstance()->sgScreenChanged();
        // One screen change must give exactly one whiteboard signal, with the room neither hidden
        // nor moved.
        QCOMPARE(wb.count(), 1);
        QVERIFY(r->isVisible());
        QCOMPARE(r->geometry(), before);
    }

    void scaleChangeOnOneScreenShowsTheRestartNotice()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        // A precondition of the case: with more screens the test stops here instead of timing out
        // on the tip.
        QCOMPARE(QGuiApplication::screens().size(), 1);
        ExtendScreenManager::m_dPrimaryScreenDpi = 7.0;   // measured differently before
        emit ExtendScreenManager::GetInstance()->sgScreenChanged();
        QVERIFY(r->isVisible());
        // Polled, since the notice need not be up when the emit returns. The room must stay
        // visible both before and after it appears.
        QTRY_VERIFY_WITH_TIMEOUT(tipShows(QStringLiteral("主屏幕已切换，您可以重启Kestrove会议获得更好的适配效果")), TestWaits::kHangMs);
        QVERIFY(r->isVisible());
        DlgLumoMsgBox::EdnDlgCheckInTip();
    }
};

ZEL_TEST_MAIN(TstMeetingRoomWiring)
#include "tst_meetingroomwiring.moc"
