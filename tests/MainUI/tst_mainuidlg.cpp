// The main window: gray overlay, navigation and profile pop-up, dragging,
// closing, tray and dock reactions, and the past meetings reached from it.
#include "TestSupport.h"

#include "../App/MessageCapture.h"

#include "CGlobal.h"
#include "Common/ModalRunner.h"
#include "Dialog/mainui_cancelappointment.h"
#include "MainUI/MainUISettingWgt.h"
#include "MainUI/DlgProfileEnterprise.h"
#include "MainUI/MainUiDlg.h"
#include "MainUI/MainUiMeetingHistoryDetailWgt.h"
#include "MainUI/MainUiMeetingHistoryWgt.h"
#include "MainUI/MainUiMeetingMyMeetingFrm.h"
#include "MainUI/MainUiMeetingWgt.h"
#include "MainUI/MainUiMyMeetingManagerFrm.h"
#include "Component/PushButtonProfile.h"
#include "MainUI/MainUiNavWgt.h"
#include "MainUI/MainUiNavWgtButton.h"
#include "MainUI/MainUiProfileFrm.h"
#include "MainUI/MeetingListDateTitle.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include "NorvaneAppManager.h"
#include "QGlobalDataProcess.h"
#include "QGlobalDataSignals.h"
#include "ZelAccountHelper.h"
#include "ZelSignalListener.h"

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// A failed QVERIFY leaves only this helper, not the test that called it: the test is marked as
// failed but runs on. The settle step comes before the check because the login's result is looked
// at only after it.
void logIn()
{
    CZelAccountHelper::GetInstance()->ProcessLogin(0);
    QVERIFY(ZelSim::settle());
    QVERIFY(CZelAccountHelper::GetInstance()->IsUserLogon());
}

// Keeps the demo scenario and replaces just its history with three meetings, newest first: ids 3
// and 2 began one and two minutes ago, id 1 three days ago. The first title is the caller's, so a
// test can put a hostile one there. The scenario has to be loaded before the login.
QByteArray historyScenario(const QString& firstTitle)
{
    QJsonObject doc = QJsonDocument::fromJson(ZelSim::demoScenario()).object();
    QJsonArray history;
    // Start times are given as minutes before now, so the distances between the days hold on
    // whatever date the test runs.
    auto entry = [](int id, const QString& title, const QString& starter, int ago, const QString& link) {
        return QJsonObject{{"id", id}, {"number", "123456789"}, {"title", title}, {"starter", starter},
                           {"starterName", "演示用户"}, {"startMinutesAgo", ago}, {"minutes", 20}, {"link", link},
                           {"attendees", QJsonArray{"演示用户", "王主持"}}};
    };
    history.append(entry(3, firstTitle, "90001", 1, "https://n.example/3/a.xlsx"));
    history.append(entry(2, "第二个", "90002", 2, ""));
    // 3 * 24 * 60 is 4320 minutes, far enough back that this meeting has a day header to itself.
    history.append(entry(1, "更早的", "90001", 3 * 24 * 60, "https://n.example/1/b.xlsx"));
    doc.insert("history", history);
    return QJsonDocument(doc).toJson();
}

// Collects the widgets of type T in layout order, so first() is the top row and last() the bottom
// one. Rows and day headers share one layout, and the cast tells them apart. Layout items without
// a widget give null and are skipped, and a list without a container yields an empty result.
template <typename T> QList<T*> listRows(MainUiMeetingMyMeetingFrm* lists)
{
    QList<T*> out;
    QWidget* container = lists->historyContainer();
    if (!container)
        return out;
    for (int i = 0; i < container->layout()->count(); ++i) {
        if (auto* w = qobject_cast<T*>(container->layout()->itemAt(i)->widget()))
            out << w;
    }
    return out;
}
} // namespace

// The tests share process-wide state: the global flags, the app manager pointer, the modal
// answerer and the simulated screens. A test may change them freely as long as cleanup() puts them
// back.
class TstMainUiDlg : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function and each data row, even when a check failed
    // midway, so the resets belong here and not at the end of the tests.
    void cleanup()
    {
        ZelSim::removeAddedScreens();
        ModalRunner::clearAnswerer();
        // Only the pointer is reset. The test that made the manager deletes it itself.
        QGlobalDataProcess::Instance().m_pAppManager = nullptr;
        CGlobal::Instance().m_bCloseExitApp = true;
    }

    void overlayCoversThePagesOnly()
    {
        MainUiDlg main;
        main.show();
        QVERIFY(!main.isGrayShown());
        main.mainUiGrayWindow();
        // Asked for twice on purpose: one call to mainUiDisableGrayWindow() must still remove the
        // overlay, so the requests are not counted.
        main.mainUiGrayWindow();
        QVERIFY(main.isGrayShown());
        // The pages, not the sidebar, down to the window's bottom edge.
        QCOMPARE(main.grayWidget()->geometry(), QRect(64, 0, 856, main.height()));
        QCOMPARE(main.GetNavWgtPtr()->width(), 64);
        main.mainUiDisableGrayWindow();
        QVERIFY(!main.isGrayShown());
        // Nothing in the test registers the window, so constructing it must have done so. The cast
        // picks the GrayProvider base, which may lie at another address than the window object
        // itself.
        QCOMPARE(CGlobal::Instance().GetGrayProvider(), static_cast<GrayProvider*>(&main));
    }

    // The dark sidebar runs down to the window's bottom edge, however tall
    // the window is shown.
    void theSidebarReachesTheBottom_data()
    {
        QTest::addColumn<int>("height");
        // Zero stands for "leave the height alone"; the test resizes only for another value.
        QTest::newRow("as built") << 0;
        QTest::newRow("taller") << 640;
    }
    void theSidebarReachesTheBottom()
    {
        QFETCH(int, height);
        MainUiDlg main;
        if (height)
            main.resize(main.width(), height);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main, TestWaits::kHangMs));
        MainUiNavWgt* nav = main.GetNavWgtPtr();
        const QImage shown = main.grab().toImage();
        // The pictures are saved only on request through the environment. The row's height is part
        // of the name, so the two rows do not overwrite each other.
        if (!qEnvironmentVariableIsEmpty("ZEL_TEST_SAVE_PICTURES"))
            shown.save(QStringLiteral("/tmp/main-window-%1.png").arg(height));
        // Above the rounded corner, and on the bottom row itself.
        for (int up : {12, 1}) {
            // A point in the middle of the sidebar, counted up from its own bottom edge and turned
            // into window coordinates. The image is read with the same numbers, which fits only
            // while one widget unit is one image pixel.
            const QPoint at = nav->mapTo(&main, QPoint(nav->width() / 2, nav->height() - up));
            // This ties the sidebar's bottom to the window's. At height 640 the point 12 up must
            // be at y 628; a shorter sidebar would give a smaller y.
            QCOMPARE(at.y(), main.height() - up);
            QCOMPARE(QColor(shown.pixel(at)).name(), QStringLiteral("#3f4454"));
        }
    }

    // A primary screen of another scale joins, the display that was primary
    // becoming the second: the main window moves to the middle of that
    // second display, where the user had it.
    void aPrimaryOfAnotherScaleCentresTheWindowOnTheSecond()
    {
        MainUiDlg main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main, TestWaits::kHangMs));
        ExtendScreenManager* screens = ExtendScreenManager::GetInstance();
        screens->GetScreenQRects();
        main.move(QPoint(3, 5));
        // Polled, because a window system may apply a move later than the call. The starting
        // position has to be settled before the screens change.
        QTRY_COMPARE(main.pos(), QPoint(3, 5));
        // The new screen lies left of x 0, covering -1440 up to 0, and takes over as primary with
        // a scale of 2.0. cleanup() removes it again.
        QScreen* primary = ZelSim::addScaledScreen(QRect(-1440, 0, 1440, 900), QRect(-1440, 0, 1440, 875), 2.0, true);
        QVERIFY(primary);
        QCOMPARE(QGuiApplication::primaryScreen(), primary);
        QCOMPARE(QGuiApplication::screens().size(), 2);
        // Takes whichever of the two screens is not the new primary, so the test does not depend
        // on the order in which they are listed.
        const QRect second = QGuiApplication::screens().at(QGuiApplication::screens().at(0) == primary ? 1 : 0)
                                 ->availableGeometry();
        const QPoint centred(second.x() + (second.width() - main.width()) / 2,
                             second.y() + (second.height() - main.height()) / 2);
        // If the centre were the starting point, the wait below would succeed without the window
        // having moved at all.
        QVERIFY(centred != QPoint(3, 5));
        QTRY_COMPARE(main.pos(), centred);
    }

    void navigationSwitchesPages()
    {
        MainUiDlg main;
        main.show();
        MainUiNavWgt* nav = main.GetNavWgtPtr();
        QCOMPARE(main.pageStack()->currentIndex(), 0);
        QTest::mouseClick(nav->settingButton(), Qt::LeftButton);
        QCOMPARE(main.pageStack()->currentIndex(), 1);
        QVERIFY(nav->settingButton()->IsButtonPress());
        QVERIFY(!nav->meetingButton()->IsButtonPress());
        // Goes back to the first page without a click, so the pressed look must move back to the
        // meeting button along with the page.
        main.ResetMainUI();
        QCOMPARE(main.pageStack()->currentIndex(), 0);
        QVERIFY(nav->meetingButton()->IsButtonPress());
        QCOMPARE(nav->meetingButton()->ButtonText(), QStringLiteral("会议"));
        QCOMPARE(nav->settingButton()->ButtonText(), QStringLiteral("设置"));
    }

    void profileButtonOpensAndClosesThePopup()
    {
        TestSupport::ScopedUserData data;
        logIn();
        MainUiDlg main;
        main.show();
        MainUiNavWgt* nav = main.GetNavWgtPtr();
        QTest::mouseClick(nav->profileButton(), Qt::LeftButton);
        MainUiProfileFrm* profile = main.GetUserProfileWidgetPtr();
        QVERIFY(profile->isVisible());
        QVERIFY(nav->isProfileChecked());
        // The organisation pop-up is not built for an ordinary account.
        QVERIFY(main.findChildren<DlgProfileEnterprise*>().isEmpty());
        const QPoint corner = nav->mapToGlobal(QPoint(0, 0));
        // The pop-up opens 64 to the right of the sidebar's left edge, which is the sidebar's
        // width, and 40 below its top. Both are screen coordinates, since the pop-up's position is
        // compared with a mapped corner.
        QCOMPARE(profile->pos(), QPoint(corner.x() + 64, corner.y() + 40));
        QCOMPARE(profile->nicknameButton()->text(), QString::fromStdString(CZelAccountHelper::GetInstance()->GetNickName()));
        // The same button closes the pop-up, and its checked state must follow; otherwise the
        // button would look pressed with nothing open.
        QTest::mouseClick(nav->profileButton(), Qt::LeftButton);
        QVERIFY(!profile->isVisible());
        QVERIFY(!nav->isProfileChecked());
        // The overlay closes it too.
        QTest::mouseClick(nav->profileButton(), Qt::LeftButton);
        // The overlay must close the pop-up through the same state: hiding it alone would leave
        // the profile button checked.
        main.mainUiGrayWindow();
        QVERIFY(!profile->isVisible());
        QVERIFY(!nav->isProfileChecked());
    }

    void dragStartsOnlyInItsZones_data()
    {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<bool>("moves");
        QTest::newRow("top strip") << QPoint(500, 30) << true;
        // The sidebar is 64 wide, so x 80 is 16 to the right of it. At the same height x 500 does
        // not drag.
        QTest::newRow("beside the bar") << QPoint(80, 400) << true;
        QTest::newRow("page area") << QPoint(500, 400) << false;
    }
    void dragStartsOnlyInItsZones()
    {
        QFETCH(QPoint, press);
        QFETCH(bool, moves);
        MainUiDlg main;
        main.move(100, 100);
        main.show();
        // The listener is a singleton that carries other messages as well, so the steps are picked
        // out by number further down.
        QSignalSpy steps(CZelSignalListener::GetInstance(), &CZelSignalListener::PostMsg);
        const QPoint start = main.pos();
        // The events are built by hand and sent straight to the window. A simulated click at that
        // point could go to a child widget and never test the window's own zones.
        QMouseEvent down(QEvent::MouseButtonPress, press, main.mapToGlobal(press), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&main, &down);
        const QPoint to = press + QPoint(30, 20);
        // A move event names no button as its cause, but the left one is listed as held, which is
        // what makes it a drag.
        QMouseEvent drag(QEvent::MouseMove, to, main.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&main, &drag);
        QMouseEvent up(QEvent::MouseButtonRelease, to, main.mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(&main, &up);
        QCOMPARE(main.pos() != start, moves);
        int dragSteps = 0;
        // Only messages whose first argument is 65551 count. One move event must post exactly one
        // of them, and a press outside the zones none.
        for (const QList<QVariant>& s : steps)
            dragSteps += s.first().toInt() == 65551 ? 1 : 0;
        QCOMPARE(dragSteps, moves ? 1 : 0);
    }

    void closingHidesWhenTheFlagIsOff()
    {
        MainUiDlg main;
        main.show();
        // With the flag off a close hides the window instead of ending the program. cleanup()
        // turns the flag on again.
        CGlobal::Instance().m_bCloseExitApp = false;
        // A result of 1 makes the first close leave the window as it was. Only after the result
        // goes back to 0 does the same call hide it.
        ZelSim::setResult(QStringLiteral("CGlobal::JudgeFirstCloseApp"), 1);
        main.close();
        QVERIFY(main.isVisible());   // the first close was the library's question
        ZelSim::setResult(QStringLiteral("CGlobal::JudgeFirstCloseApp"), 0);
        main.close();
        QVERIFY(!main.isVisible());
    }

    void trayAndDockActions()
    {
        TestSupport::ScopedUserData data;
        MainUiDlg main;
        QSignalSpy startup(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigTrayIconShowstartupdlg);
        QSignalSpy hideRoom(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigTrayIconHideMeetingRoom);
        // Nobody is signed in yet, so the dock click must ask for the startup dialog and keep the
        // main window hidden.
        emit QGlobalDataSignals::Instance().sigClickDockIcon();
        QCOMPARE(startup.count(), 1);
        QVERIFY(!main.isVisible());
        logIn();
        // A context click on the tray icon belongs to its menu and must not bring up the window;
        // the plain trigger after it does.
        main.on_activatedSysTrayIcon(QSystemTrayIcon::Context);
        QVERIFY(!main.isVisible());
        main.on_activatedSysTrayIcon(QSystemTrayIcon::Trigger);
        QVERIFY(main.isVisible());
        main.hide();
        auto* manager = new NorvaneAppManager(nullptr);
        // While a meeting runs, the action asks for the meeting room to be hidden and leaves the
        // main window hidden. Without a manager the same action shows the window.
        manager->m_bInMeeting = true;
        QGlobalDataProcess::Instance().m_pAppManager = manager;
        main.on_showMainAction();
        QCOMPARE(hideRoom.count(), 1);
        QVERIFY(!main.isVisible());
        // Cleared before the delete, so that the global pointer does not refer to a destroyed
        // object when the action runs again.
        QGlobalDataProcess::Instance().m_pAppManager = nullptr;
        delete manager;
        main.on_showMainAction();
        QVERIFY(main.isVisible());
    }

    void logoutAsksTheManager()
    {
        MainUiDlg main;
        QSignalSpy sig(&main, &MainUiDlg::mainUiSignal);
        // The signal is emitted directly, with no click on the profile pop-up. What is tested is
        // that the window passes it on as message 65539 with the value 1.
        emit main.GetUserProfileWidgetPtr()->profileFrmSignalLogout();
        QCOMPARE(sig.count(), 1);
        QCOMPARE(sig.first().at(0).toInt(), 65539);
        QCOMPARE(sig.first().at(1).toUInt(), 1u);
    }

    // ---- past meetings through the home page ----

    void pastMeetingsListedByDay()
    {
        TestSupport::ScopedUserData data;
        // Markup followed by ten thousand letters: the title must appear as plain text and must
        // not stretch the row.
        const QString hostile = QStringLiteral("<h1>大标题</h1>") + QString(10000, QLatin1Char('x'));
        QVERIFY(ZelSim::loadScenario(historyScenario(hostile)));
        logIn();
        MainUiDlg main;
        main.show();
        MainUiMeetingMyMeetingFrm* lists = main.getMainUiMeetingWgtPtr()->getMeetingManagerFrm()->listsFrm();
        lists->historyButton()->click();
        // The rows come after the click, not during it, so the test polls until all three are
        // there.
        QTRY_COMPARE(listRows<MainUiMeetingHistoryWgt>(lists).size(), 3);
        const QList<MeetingListDateTitle*> titles = listRows<MeetingListDateTitle>(lists);
        // The newest meeting began 60 seconds ago, which can still be yesterday. At 00:00:30 it
        // began at 23:59:30, and the header must then say yesterday.
        const QDate firstDay = QDateTime::currentDateTime().addSecs(-60).date();
        QCOMPARE(titles.first()->firstLabel()->text(),
                 firstDay == QDate::currentDate() ? QStringLiteral("今天") : QStringLiteral("昨天"));
        // The first header has nothing above it to be divided from, so its line is hidden.
        QVERIFY(titles.first()->line()->isHidden());
        QCOMPARE(titles.last()->firstLabel()->text(),
                 QDateTime::currentDateTime().addSecs(-3 * 24 * 3600).toString(QStringLiteral("MM月dd日")));
        MainUiMeetingHistoryWgt* first = listRows<MainUiMeetingHistoryWgt>(lists).first();
        // The record's subject field holds its first 199 bytes.
        QVERIFY(first->title().startsWith(QStringLiteral("<h1>大标题</h1>xxx")));
        QCOMPARE(first->titleLabel()->textFormat(), Qt::PlainText);
        QVERIFY(first->titleLabel()->text().size() < 200);
    }

    void pullFailureShowsTheErrorPlaceholder()
    {
        TestSupport::ScopedUserData data;
        logIn();
        // The failure is set before the history is opened, because that click starts the pull.
        ZelSim::setResult(QStringLiteral("MeetingApi_GetMeetingHistoryInfo"), 500);
        MainUiDlg main;
        main.show();
        MainUiMeetingMyMeetingFrm* lists = main.getMainUiMeetingWgtPtr()->getMeetingManagerFrm()->listsFrm();
        lists->historyButton()->click();
        QTRY_VERIFY(lists->blankPage());
        QCOMPARE(lists->blankPage()->textLabel()->text(), QStringLiteral("数据加载失败"));
    }

    void deletingFromTheDetailPageRemovesTheRow()
    {
        TestSupport::ScopedUserData data;
        QVERIFY(ZelSim::loadScenario(historyScenario(QStringLiteral("最新的"))));
        logIn();
        MainUiDlg main;
        main.show();
        MainUiMyMeetingManagerFrm* manager = main.getMainUiMeetingWgtPtr()->getMeetingManagerFrm();
        MainUiMeetingMyMeetingFrm* lists = manager->listsFrm();
        lists->historyButton()->click();
        QTRY_COMPARE(listRows<MainUiMeetingHistoryWgt>(lists).size(), 3);
        // The last row is the three-day-old meeting, the only one of its day. Deleting it
        // therefore has to remove its header too.
        MainUiMeetingHistoryWgt* last = listRows<MainUiMeetingHistoryWgt>(lists).last();
        QCOMPARE(last->GetID(), 1);
        QTest::mouseClick(last, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
        QVERIFY(manager->historyDetail()->isVisible());
        QVERIFY(!lists->isVisible());
        QCOMPARE(manager->historyDetail()->GetID(), 1);
        // Installed before the click, because the question runs inside the click handler and needs
        // its answer there. Any dialog other than the deletion question is turned down with 0.
        ModalRunner::setAnswerer([](QDialog* shown) { return qobject_cast<mainui_cancelappointment*>(shown) ? 1 : 0; });
        QSignalSpy gray(main.getMainUiMeetingWgtPtr(), &MainUiMeetingWgt::showGrayWindow);
        QTest::mouseClick(manager->historyDetail()->deleteButton(), Qt::LeftButton);
        // The overlay was requested once for the question, and the next check makes sure it was
        // removed again afterwards.
        QCOMPARE(gray.count(), 1);
        QVERIFY(!main.isGrayShown());
        QVERIFY(!manager->historyDetail()->isVisible());
        QVERIFY(lists->isVisible());
        QCOMPARE(listRows<MainUiMeetingHistoryWgt>(lists).size(), 2);
        // Its day had no other meeting: the header went with it.
        const QDateTime now = QDateTime::currentDateTime();
        // The two meetings left began one and two minutes ago and normally share a header. At
        // 00:01:30 they fall at 00:00:30 and 23:59:30, on different days, so two headers are
        // right.
        const int days = now.addSecs(-60).date() == now.addSecs(-120).date() ? 1 : 2;
        QCOMPARE(listRows<MeetingListDateTitle>(lists).size(), days);
    }
};

ZEL_TEST_MAIN(TstMainUiDlg)
#include "tst_mainuidlg.moc"
