// Where the room and the extended-screen window go over two screens: the
// local user's display and window shares, another attendee's screen share,
// the end of a share, and screens that change during the meeting.
#include "ScreensFixture.h"
#include "SharePickerDriver.h"

#include "MeetingRoom/Share/DlgSelectShareSource.h"
#include "QGlobalData.h"
#include "ShareManager.h"

using namespace ControllerTest;
using namespace ScreensTest;

namespace {

// Picks the row of the room's picker and asks to share it; the stand-in
// grants at once.
bool shareRow(MeetingRoomDialog* r, int iRow)
{
    DlgSelectShareSource* picker = r->GetSelectShareSourcePtr();
    if (!SharePickerDriver::chooseListed(picker, iRow))
        return false;
    return ZelSim::settle() && QGlobalData::Instance().IsSelfShare();
}

// Screens first (primary, second), then the two stand-in windows.
constexpr int kRowPrimary = 0;
constexpr int kRowSecond = 1;
constexpr int kRowFirstWindow = 2;
constexpr unsigned long long kFirstWindow = 0x5101;

} // namespace

class TstWindowPlacement : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;
    ScreensFixture m_screens;

    MeetingRoomDialog* room() const { return m_screens.room(); }
    QWidget* extend() const { return m_screens.extend(); }

private slots:
    void initTestCase() { m_run.begin(); }
    void cleanupTestCase() { m_run.end(); }
    void cleanup()
    {
        ShareManager::GetInstance()->SetShareStatus(0);
        ShareManager::GetInstance()->SetOtherShare(false, false);
        QGlobalData::Instance().SetMySelfShare(false);
        QVERIFY(m_screens.close());
        clearToasts();
    }

    // The room leaves the display being shared; the other window steps back.
    void ownDisplayShareSendsTheRoomToTheOtherScreen_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QRect>("roomOn");
        QTest::newRow("primary shared") << kRowPrimary << kSecond;
        QTest::newRow("second shared") << kRowSecond << kPrimary;
    }
    void ownDisplayShareSendsTheRoomToTheOtherScreen()
    {
        QFETCH(int, row);
        QFETCH(QRect, roomOn);
        QVERIFY(m_screens.join());
        QVERIFY(m_screens.enterDualLayout());
        QVERIFY(shareRow(room(), row));
        QTRY_VERIFY(centredOn(room(), roomOn));
        QVERIFY(!room()->isMinimized());
        QVERIFY(!extend()->isVisible());
    }

    // The room goes to the screen showing less of the shared window.
    void ownWindowShareSendsTheRoomAwayFromTheWindow_data()
    {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QRect>("roomOn");
        QTest::newRow("mostly on the primary") << QRect(200, 100, 1000, 700) << kSecond;
        QTest::newRow("mostly on the second") << QRect(2200, 100, 1000, 700) << kPrimary;
        QTest::newRow("half on each") << QRect(1420, 100, 1000, 700) << kSecond;
        QTest::newRow("position unknown") << QRect() << kSecond;
    }
    void ownWindowShareSendsTheRoomAwayFromTheWindow()
    {
        QFETCH(QRect, window);
        QFETCH(QRect, roomOn);
        QVERIFY(m_screens.join());
        ZelSim::setWindowRect(kFirstWindow, window);
        QVERIFY(m_screens.enterDualLayout());
        QVERIFY(shareRow(room(), kRowFirstWindow));
        QTRY_VERIFY(centredOn(room(), roomOn));
        QVERIFY(!extend()->isVisible());
    }

    void ownShareOnOneScreenMinimisesTheRoom()
    {
        QVERIFY(m_screens.join());
        ZelSim::setWindowRect(kFirstWindow, QRect(200, 100, 1000, 700));
        extend()->show();
        QVERIFY(shareRow(room(), kRowFirstWindow));
        QTRY_VERIFY(room()->isMinimized());
        QVERIFY(!extend()->isVisible());
    }

    // When a host ends the share the room goes back to the screen it came
    // from and the extended-screen window fills the other again.
    void endOfOwnShareRestoresTheDualLayout()
    {
        QVERIFY(m_screens.join());
        QVERIFY(m_screens.enterDualLayout());
        QVERIFY(shareRow(room(), kRowPrimary));
        QTRY_VERIFY(centredOn(room(), kSecond));
        QVERIFY(ZelSim::adminCloseLocalShare("u10009"));
        QVERIFY(ZelSim::settle());
        QVERIFY(!QGlobalData::Instance().IsSelfShare());
        QTRY_VERIFY(centredOn(room(), kPrimary));
        QVERIFY(extend()->isVisible());
        QCOMPARE(extend()->geometry(), extendGeometryFor(kSecondFull));
    }

    // Another attendee's screen share lays both windows out again, wherever
    // the user left them.
    void othersScreenShareLaysOutBothScreens()
    {
        QVERIFY(m_screens.join());
        QVERIFY(m_screens.enterDualLayout());
        room()->move(kSecond.topLeft() + QPoint(50, 50));
        QVERIFY(ZelSim::startAttendeeShare("u20001", 1));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(centredOn(room(), kPrimary));
        QCOMPARE(extend()->geometry(), extendGeometryFor(kSecondFull));
        room()->move(kSecond.topLeft() + QPoint(50, 50));
        QVERIFY(ZelSim::endAttendeeShare("u20001"));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(centredOn(room(), kPrimary));
        QVERIFY(extend()->isVisible());
        int iType = -1;
        int iIndex = -1;
        ShareManager::GetInstance()->GetShareTypeAndIndex(iType, iIndex);
        QCOMPARE(iType, 0);
    }

    // The room that already lies on its screen is only shown; one that
    // reaches over the edge is centred.
    void oneScreenLayoutMovesOnlyARoomOffItsScreen_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("moved");
        QTest::newRow("inside") << QPoint(300, 200) << false;
        QTest::newRow("over the bottom edge") << QPoint(300, 600) << true;
    }
    void oneScreenLayoutMovesOnlyARoomOffItsScreen()
    {
        QFETCH(QPoint, at);
        QFETCH(bool, moved);
        QVERIFY(m_screens.join());
        room()->move(at);
        extend()->show();
        screens()->InitShowStatus(false);
        QVERIFY(!extend()->isVisible());
        if (moved)
            QTRY_VERIFY(centredOn(room(), kPrimary));
        else
            QCOMPARE(room()->pos(), at);
        QVERIFY(room()->isVisible());
    }

    // Another attendee's whiteboard leaves both windows where they are.
    void othersWhiteboardKeepsTheWindows()
    {
        QVERIFY(m_screens.join());
        QVERIFY(m_screens.enterDualLayout());
        const QPoint at = kSecond.topLeft() + QPoint(50, 50);
        room()->move(at);
        ShareManager::GetInstance()->SetOtherShare(true, true);
        QVERIFY(screens()->ShareSwitchPrimaryAndExtendScreen(3, 0, false));
        QCOMPARE(room()->pos(), at);
        QCOMPARE(extend()->geometry(), extendGeometryFor(kSecondFull));
    }

    // The second screen unplugged during the meeting: a share and its end
    // keep both windows on the screen that is left.
    void secondScreenRemovedMidMeeting()
    {
        QVERIFY(m_screens.join());
        QVERIFY(m_screens.enterDualLayout());
        QVERIFY(ZelSim::removeScreen(m_screens.second()));
        const QRect left = QGuiApplication::primaryScreen()->geometry();
        QVERIFY(shareRow(room(), kRowPrimary));
        QVERIFY(left.contains(room()->geometry()));
        QVERIFY(ZelSim::adminCloseLocalShare("u10009"));
        QVERIFY(ZelSim::settle());
        QVERIFY(left.contains(room()->geometry()));
        QVERIFY(room()->isVisible());
        QVERIFY(!extend()->isVisible() || left.contains(extend()->geometry().adjusted(0, 0, -1, 0)));
    }

    // A display mode outside the known ones is no dual layout.
    void unknownDisplayModeLaysOutOneScreen()
    {
        QVERIFY(m_screens.join());
        QVERIFY(m_screens.enterDualLayout());
        screens()->SetDisplayMode(7);
        screens()->InitShowStatus(false);
        QVERIFY(!extend()->isVisible());
        QVERIFY(room()->isVisible());
        QVERIFY(kPrimary.contains(room()->geometry()));
    }

    void nothingWithoutARoom()
    {
        QVERIFY(!room());
        QVERIFY(!screens()->ShareSwitchPrimaryAndExtendScreen(1, 0, true));
        QVERIFY(screens()->UserSwitchPrimaryAndExtendScreen(true, true));
        screens()->UnShareSwitchPrimaryAndExtendScreen();
    }
};

ZEL_TEST_MAIN(TstWindowPlacement)
#include "tst_windowplacement.moc"
