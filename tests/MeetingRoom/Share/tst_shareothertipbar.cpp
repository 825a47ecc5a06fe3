// The viewer tip bar: its size from the sharer's name, its place in the title
// bar or over the extended-screen window, its annotate button (a request for
// the right on a screen share, a toast on a window share, nothing on the text)
// and its exclusion from screen capture while a whiteboard saves a picture.
#include "RoomFixture.h"
#include "WindowChecks.h"

#include "CGlobal.h"
#include "Controller/MeetingController.h"
#include "HubFont.h"
#include "MeetingRoom/Share/DlgShareOtherTipBar.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"

#include <QPointer>
#include "MeetingRoom/Share/MeetingRoomShareManager.h"
#include "MeetingRoom/Shell/WindowTitleWidget.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoard.h"

#include <QFontMetrics>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSignalSpy>

using namespace ControllerTest;

namespace {

DlgShareOtherTipBar* viewerBar() { return room() ? room()->GetShareOtherTipBarPtr() : nullptr; }

// The bar as painted, so that its button has its place.
bool painted(DlgShareOtherTipBar* bar)
{
    bar->grab();
    return !bar->annotateRect().isNull();
}

} // namespace

class TstShareOtherTipBar : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;
    RoomTest::RoomFixture m_room;

    // Joined, and another attendee shares (1 screen, 2 window).
    [[nodiscard]] bool watchShare(int kind)
    {
        if (!m_room.join(RoomTest::Join()))
            return false;
        if (!ZelSim::startAttendeeShare("u20001", kind) || !ZelSim::settle())
            return false;
        return QTest::qWaitFor([] { return viewerBar() && viewerBar()->isVisible(); }, 60000);
    }

    // Joined in dual mode with a second screen: the extended-screen window shows.
    [[nodiscard]] bool joinWithTheExtendedScreen()
    {
        RoomTest::Join how;
        how.before = [] {
            CGlobal::Instance().SetDoubleScreenMode(true);
            return ZelSim::addScreen(QRect(1920, 0, 1920, 1080), QRect(1920, 0, 1920, 1040), QStringLiteral("second"))
                   != nullptr;
        };
        return m_room.join(how);
    }

private slots:
    void initTestCase() { m_run.begin(); }
    void cleanupTestCase() { m_run.end(); }
    void cleanup()
    {
        MeetingRoomShareManager::GetInstance()->HideLumoWBAndAnnonate();
        QVERIFY(m_room.close());
        MeetingRoomShareManager::GetInstance()->ResetData();
        ZelSim::removeAddedScreens();
        CGlobal::Instance().SetDoubleScreenMode(false);
        clearToasts();
    }

    // A text 100 px wide makes a bar of 196: 120 of text, 76 of button.
    void barTakesTheWidthOfItsText()
    {
        DlgShareOtherTipBar bar;
        QVERIFY(!bar.isVisible());
        bar.SetShareUserName(QStringLiteral("李四"));
        QCOMPARE(bar.text(), QStringLiteral("您正在观看李四的共享"));
        const int textWidth = QFontMetrics(MakeDefaultFont(14)).horizontalAdvance(bar.text());
        QCOMPARE(bar.size(), QSize(textWidth + 20 + 76, 28));
        QVERIFY(painted(&bar));
        QCOMPARE(bar.annotateRect(), QRect(textWidth + 20, 0, 76, 28));
    }

    // The bar's text is painted whole, whatever the sharer's name.
    void barTextIsWhole_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("short") << QStringLiteral("李四");
        QTest::newRow("long Chinese") << QStringLiteral("欧阳一二三四五六七八九十甲乙丙丁");
        QTest::newRow("long Latin") << QStringLiteral("Wolfgang Maximilian Oberhauser-Lindqvist");
        QTest::newRow("mixed") << QStringLiteral("Anna 王 (会议室 3)");
    }
    void barTextIsWhole()
    {
        QFETCH(QString, name);
        DlgShareOtherTipBar bar;
        bar.SetShareUserName(name);
        bar.show();
        WindowChecks::settle();
        ZEL_VERIFY_NO_PROBLEMS(WindowChecks::clippedTexts(&bar));
    }

    // The room's bar, as the viewer sees it over another's share.
    void roomsBarTextIsWhole()
    {
        QVERIFY(watchShare(1));
        WindowChecks::settle();
        ZEL_VERIFY_NO_PROBLEMS(WindowChecks::clippedTexts(viewerBar()));
    }

    void barSitsCentredInTheTitleBar()
    {
        QVERIFY(watchShare(1));
        DlgShareOtherTipBar* bar = viewerBar();
        QWidget* title = room()->GetMeetingRoomTitlePtr();
        QCOMPARE(bar->parentWidget(), title);
        QVERIFY(!bar->isWindow());
        QCOMPARE(bar->pos(), QPoint((title->width() - bar->width()) / 2, (title->height() - bar->height()) / 2));
    }

    void barStaysHiddenForAWhiteboard()
    {
        QVERIFY(m_room.join(RoomTest::Join()));
        QVERIFY(ZelSim::startAttendeeShare("u20001", 3));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(ShareManager::GetInstance()->IsOtherShareBoard());
        viewerBar()->Show(true);
        QVERIFY(!viewerBar()->isVisible());
    }

    // Over the extended-screen window the bar is a window of its own at the
    // top of the desktop, and it leaves the capture while a board saves.
    void barFloatsOverTheExtendedScreen()
    {
        QVERIFY(joinWithTheExtendedScreen());
        QWidget* extend = ExtendScreenManager::GetInstance()->GetExtendScreenWnd();
        QVERIFY(extend);
        QTRY_VERIFY(extend->isVisible());
        QVERIFY(ZelSim::startAttendeeShare("u20001", 1));
        QVERIFY(ZelSim::settle());
        DlgShareOtherTipBar* bar = viewerBar();
        QTRY_VERIFY(bar->isVisible());
        QVERIFY(bar->isWindow());
        QVERIFY(bar->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        const QRect rc = extend->geometry();
        QCOMPARE(bar->pos(), QPoint(rc.x() + (rc.width() - bar->width()) / 2, 0));

        QGlobalData& hub = QGlobalData::Instance();
        emit hub.sigWBBtnPressSave(nullptr);
        QVERIFY(ZelSim::isExcludedFromCapture(bar));
        emit hub.sigWBBtnPressSaveEnd();
        QVERIFY(!ZelSim::isExcludedFromCapture(bar));

        // The extended window goes: the next centring is in the title bar.
        extend->hide();
        bar->MoveToParetCenter();
        QCOMPARE(bar->parentWidget(), static_cast<QWidget*>(room()->GetMeetingRoomTitlePtr()));
        QVERIFY(!bar->isWindow());
        // Inside the title bar a save leaves the room as it was.
        emit hub.sigWBBtnPressSave(nullptr);
        QVERIFY(!ZelSim::isExcludedFromCapture(room()));
        emit hub.sigWBBtnPressSaveEnd();
    }

    // The meeting ends while the bar floats over the extended screen, a
    // window without parent: it goes with the room, not left on screen.
    void floatingBarGoesWithTheMeeting()
    {
        QVERIFY(joinWithTheExtendedScreen());
        QTRY_VERIFY(ExtendScreenManager::GetInstance()->GetExtendScreenWnd()->isVisible());
        QVERIFY(ZelSim::startAttendeeShare("u20001", 1));
        QVERIFY(ZelSim::settle());
        QPointer<DlgShareOtherTipBar> bar = viewerBar();
        QTRY_VERIFY(bar->isVisible());
        QVERIFY(!bar->parentWidget());
        QVERIFY(m_room.close());
        QTRY_VERIFY(bar.isNull());
    }

    // ---- the annotate button ----

    void annotateOnAScreenShareAsksForTheRight()
    {
        QVERIFY(watchShare(1));
        DlgShareOtherTipBar* bar = viewerBar();
        QVERIFY(painted(bar));
        const QScopedValueRollback<int> noDelay(MeetingController::s_iCommentsRoomDelayMs, 0);
        QSignalSpy toolsShown(&QGlobalData::Instance(), &QGlobalData::sigWBBtnPressHide);
        ZelSim::clearJournal();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->annotateRect().center());
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::RequestpermissionComments")), 1);
        QVERIFY(QGlobalData::Instance().m_bClickAnnonate1);
        QVERIFY(ZelSim::settle());
        // The grant shows the annotation tools and opens the layer over the share.
        QTRY_VERIFY(!toolsShown.isEmpty());
        QCOMPARE(toolsShown.front().at(0).toBool(), false);
        QVERIFY(!toolsShown.front().at(1).value<QWidget*>());
        QTRY_VERIFY(DlgWhiteBoard::GetAnnonateInstOtherSharePtr()
                    && DlgWhiteBoard::GetAnnonateInstOtherSharePtr()->isKitRunning());
        QCOMPARE(MeetingRoomShareManager::GetInstance()->rememberedRoomCode(),
                 CZelSignalHelper::GetInstance()->GetCommentRoomCode());
    }

    void annotateOnAWindowShareExplains()
    {
        QVERIFY(watchShare(2));
        DlgShareOtherTipBar* bar = viewerBar();
        QVERIFY(painted(bar));
        ZelSim::clearJournal();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->annotateRect().center());
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("当前共享不支持批注")));
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::RequestpermissionComments")), 0);
    }

    void pressOnTheTextDoesNothing()
    {
        QVERIFY(watchShare(1));
        DlgShareOtherTipBar* bar = viewerBar();
        QVERIFY(painted(bar));
        ZelSim::clearJournal();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(5, 14));
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->annotateRect().left() - 1, 14));
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::RequestpermissionComments")), 0);
        QVERIFY(toastTexts().filter(QStringLiteral("批注")).isEmpty());
    }
};

ZEL_PROGRAM_TEST_MAIN(TstShareOtherTipBar)
#include "tst_shareothertipbar.moc"
