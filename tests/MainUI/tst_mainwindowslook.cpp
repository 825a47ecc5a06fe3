// The main window and what opens from it, as a signed-in user opens them,
// under the fonts the program starts with: every page of the home page, the
// planned and past meetings with their details, the scheduling form, the
// settings, the profile pop-up and the dialogs. No text is cut off by its
// widget, and every window a task bar lists has a title and the icon.
#include "../Manager/ManagerTestSupport.h"

#include "WindowChecks.h"

#include "AppInterfaceSetup.h"
#include "CGlobal.h"
#include "Component/MainUIContactListFrm.h"
#include "Component/SelectDateTimeWidget.h"
#include "Dialog/MainUIMessageBox.h"
#include "Dialog/MainUi_Blank_AddressBookDlg.h"
#include "Dialog/MainUIAgreementReaders.h"
#include "Dialog/MainUIInstallerPages.h"
#include "Dialog/mainui_ForocedUpgradeDlg.h"
#include "Dialog/mainui_NonForcedUpgradeDlg.h"
#include "Dialog/mainui_cancelappointment.h"
#include "Dialog/mainui_confirm.h"
#include "Dialog/mainui_invitationdlg.h"
#include "MainUI/DlgMeetingRange.h"
#include "MainUI/MainUIMeetingJoinPasswordDlg.h"
#include "MainUI/MainUISettingAbout2Wgt.h"
#include "MainUI/MainUISettingAboutFrm.h"
#include "MainUI/MainUISettingUpgradePromptDlg.h"
#include "MainUI/MainUISettingUpgradeWizardDlg.h"
#include "MainUI/MainUIUpgradeDownloadingDlg.h"
#include "MainUI/MeetingCycleWgt.h"
#include "MainUI/MainUiDlg.h"
#include "MainUI/MainUiMeetingHistoryDetailWgt.h"
#include "MainUI/MainUiMeetingHistoryWgt.h"
#include "MainUI/MainUiMeetingMyMeetingFrm.h"
#include "MainUI/MainUiMeetingPlannedWgt.h"
#include "MainUI/MainUiMeetingWgt.h"
#include "MainUI/MainUiMyMeetingManagerFrm.h"
#include "MainUI/MainUiNavWgt.h"
#include "MainUI/MainUiProfileFrm.h"
#include "MainUI/MainUiProfileModifyNicknameDlg.h"
#include "MainUI/MainUiProfileModifyPasswordDlg.h"
#include "MainUI/MainUiProfileUnRegister.h"
#include "MainUI/MainUiProfileUnRegisterConfirm.h"
#include "MainUI/mainuiprofilemodifyphonedlg.h"
#include "MainUI/MainUi_Meeting_ScheduleMeetingWgt.h"
#include "MainUI/SelectButton.h"
#include "Component/PushButtonProfile.h"
#include "MainUI/MainUiNavWgtButton.h"
#include "NorvaneAppManager.h"

#include <QIcon>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <map>

namespace {

// A page shown as the settings window shows it: inside a titled window.
QWidget* pageInWindow(QWidget* page)
{
    // The window has no parent, so the caller owns it and must delete it. The page becomes its
    // child and is deleted with it.
    auto* window = new QWidget;
    window->setWindowTitle(CGlobal::Instance().GetAppName());
    window->setWindowIcon(QIcon(QStringLiteral(":/QZelMeeting.ico")));
    window->resize(page->size());
    // QWidget::setParent() hides the widget it moves, so the page needs the show() that follows.
    // Without it the window would open empty. The page then appears once the caller shows the
    // window.
    page->setParent(window);
    page->show();
    return window;
}

// Starts from the demo scenario and sets two of its keys; insert() replaces a value that is
// already there. Each list gets exactly one meeting, so the tests below can take the first item
// and know which one it is.
QByteArray scenario()
{
    QJsonObject doc = QJsonDocument::fromJson(ZelSim::demoScenario()).object();
    const QJsonObject chips{{"id", 90002}, {"name", "李四"}};
    // The start is given relative to now, 120 minutes ahead, so the meeting is still to come
    // whatever the day of the run. Its attendees are objects with an id and a name.
    doc.insert("appointments",
               QJsonArray{QJsonObject{{"id", 7101},
                                      {"number", "710000001"},
                                      {"title", "产品评审周会"},
                                      {"organizer", "90001"},
                                      {"startMinutesFromNow", 120},
                                      {"code", "k7101"},
                                      {"password", "4321"},
                                      {"attendees", QJsonArray{chips}}}});
    // This meeting started 60 minutes ago and lasted 20, so it ended 40 minutes before the run.
    // Unlike the planned meeting, its attendees are plain names.
    doc.insert("history", QJsonArray{QJsonObject{{"id", 3},
                                                 {"number", "123456789"},
                                                 {"title", "季度总结会"},
                                                 {"starter", "90001"},
                                                 {"starterName", "演示用户"},
                                                 {"startMinutesAgo", 60},
                                                 {"minutes", 20},
                                                 {"link", ""},
                                                 {"attendees", QJsonArray{"演示用户", "王主持"}}}});
    return QJsonDocument(doc).toJson();
}

} // namespace

// All tests share one manager, one login and one main window, made in initTestCase(). Qt Test runs
// the slots in the order they are declared, so a test meets the window as the one before left it
// and has to find its own way to its page.
class TstMainWindowsLook : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    // Null until initTestCase() creates it, and given to ManagerTest::destroyManager() at the end.
    // The three accessors below go through it at each call, so they can be used only between these
    // two points.
    NorvaneAppManager* m_manager = nullptr;

    MainUiDlg* main() const { return m_manager->m_pMainUiDlg; }
    MainUiMeetingWgt* home() const { return main()->getMainUiMeetingWgtPtr(); }
    MainUiMyMeetingManagerFrm* lists() const { return home()->getMeetingManagerFrm(); }

    // The lists of my meetings, as the home page's first item shows them.
    void openMyMeetings()
    {
        // Each detail test ends with a detail still on show. The steps therefore begin at the
        // navigation bar and call ResetStatus() before the click on the first item, and do not
        // rely on the page the last test left.
        QTest::mouseClick(main()->GetNavWgtPtr()->meetingButton(), Qt::LeftButton);
        home()->ResetStatus();
        QTest::mouseClick(home()->itemButton(0), Qt::LeftButton);
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(lists()->listsFrm()->isVisible());
    }

private slots:
    // The order matters: user data and interface come first, then the scenario, then the manager,
    // and the login last, so that the account logs in with the meetings of scenario() already
    // loaded.
    void initTestCase()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        setUpInterface();
        QVERIFY(ZelSim::loadScenario(scenario()));
        m_manager = new NorvaneAppManager(nullptr);
        // The global pointer is set before norvaneInitialize(), so that code run from there can
        // already reach the manager through QGlobalData.
        QGlobalData::Instance().m_pAppManager = m_manager;
        m_manager->norvaneInitialize();
        CZelAccountHelper::GetInstance()->ProcessLogin(0);
        // The login state is read only after settle() has succeeded, not straight after
        // ProcessLogin().
        QVERIFY(ZelSim::settle());
        QVERIFY(CZelAccountHelper::GetInstance()->IsUserLogon());
        QTRY_VERIFY(main()->isVisible());
        // Being visible is not yet being on the screen. The tests look at laid-out widgets, so the
        // setup also waits until the window system has exposed the window.
        QVERIFY(QTest::qWaitForWindowExposed(main(), TestWaits::kHangMs));
    }
    void cleanupTestCase()
    {
        // The manager goes before the user data, the reverse of the setup, so that it never
        // outlives the data it worked with.
        ManagerTest::destroyManager(m_manager);
        m_data.reset();
    }

    // Every item of the home page and the settings, each with all its pages.
    void pagesTextsFit()
    {
        // The check returns a list of problems, not a yes or no, so a failure can report them all
        // at once. An empty list passes.
        const QStringList problems = WindowChecks::clippedTextsOfAllPages(main());
        ZEL_VERIFY_NO_PROBLEMS(problems);
    }

    // Opens the one planned meeting of scenario() by mouse, then checks the whole main window with
    // the detail showing.
    void plannedMeetingDetailTextsFit()
    {
        openMyMeetings();
        MainUiMeetingMyMeetingFrm* frm = lists()->listsFrm();
        QTest::mouseClick(frm->plannedButton(), Qt::LeftButton);
        QVERIFY(ZelSim::settle());
        // The items may come later than the click, so this retries until there is one. It also
        // guards first(), which must not be called on an empty list.
        QTRY_VERIFY(!frm->plannedItems().isEmpty());
        MainUiMeetingPlannedWgt* item = frm->plannedItems().first();
        // The point is in the item's own coordinates: 20 pixels from its left edge, at half its
        // height. An item 80 high would be clicked at (20, 40).
        QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(20, item->height() / 2));
        QVERIFY(ZelSim::settle());
        // The pointer is tested before isVisible(), so the retry also copes with a detail that
        // does not exist yet.
        QTRY_VERIFY(lists()->scheduleDetail() && lists()->scheduleDetail()->isVisible());
        const QStringList problems = WindowChecks::clippedTextsOfAllPages(main());
        ZEL_VERIFY_NO_PROBLEMS(problems);
    }

    // The same path as for the planned meeting, but through the history list, whose rows are
    // looked up by type among the container's children at any depth.
    void pastMeetingDetailTextsFit()
    {
        openMyMeetings();
        MainUiMeetingMyMeetingFrm* frm = lists()->listsFrm();
        QTest::mouseClick(frm->historyButton(), Qt::LeftButton);
        QVERIFY(ZelSim::settle());
        QWidget* container = frm->historyContainer();
        QVERIFY(container);
        QTRY_VERIFY(!container->findChildren<MainUiMeetingHistoryWgt*>().isEmpty());
        MainUiMeetingHistoryWgt* row = container->findChildren<MainUiMeetingHistoryWgt*>().first();
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, row->height() / 2));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(lists()->historyDetail() && lists()->historyDetail()->isVisible());
        const QStringList problems = WindowChecks::clippedTextsOfAllPages(main());
        ZEL_VERIFY_NO_PROBLEMS(problems);
    }

    void profilePopupTextsFit()
    {
        QTest::mouseClick(main()->GetNavWgtPtr()->profileButton(), Qt::LeftButton);
        MainUiProfileFrm* profile = main()->GetUserProfileWidgetPtr();
        QTRY_VERIFY(profile->isVisible());
        // The pop-up itself is passed here, not the main window, so the check covers the profile's
        // own texts.
        const QStringList problems = WindowChecks::clippedTextsOfAllPages(profile);
        // The second click on the button comes before the check, so that a check that fails and
        // returns cannot skip it and leave the pop-up to the next test.
        QTest::mouseClick(main()->GetNavWgtPtr()->profileButton(), Qt::LeftButton);
        ZEL_VERIFY_NO_PROBLEMS(problems);
    }

    // The dialogs the main window's pages open, each as its owner builds it:
    // texts whole, no ground showing at the corners.
    void dialogsTextsFit_data()
    {
        // Each name serves twice, as the row's tag in the test log and as the key into the map of
        // dialogsTextsFit(). A name added here needs an entry there, or the lookup throws
        // std::out_of_range.
        QTest::addColumn<QString>("dialog");
        for (const char* name : {"cancel appointment", "join password", "meeting range", "invitation",
                                 "upgrade prompt", "upgrade wizard", "upgrade download", "forced upgrade",
                                 "optional upgrade", "downloaded upgrade", "latest version", "about",
                                 "about new version", "privacy policy", "service agreement",
                                 "installation complete", "installer", "message box", "address book", "confirm", "date picker",
                                 "contact picker", "meeting cycle", "nickname editor", "password editor",
                                 "phone editor", "identity check", "deletion conditions"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void dialogsTextsFit()
    {
        QFETCH(QString, dialog);
        // The map holds functions, not widgets. It is filled anew for each row, but only the
        // dialog of that row is built, so no other dialog of the list is open during the checks.
        const std::map<QString, std::function<QWidget*()>> make{
            {"cancel appointment", [this] { return new mainui_cancelappointment(main()); }},
            {"join password", [this] { return new MainUIMeetingJoinPasswordDlg(main()); }},
            {"meeting range", [this] { return new DlgMeetingRange(main()); }},
            {"invitation", [this] {
                 return new mainui_invitationdlg(main(), QStringLiteral("演示用户"), QStringLiteral("邀请您参加会议"));
             }},
            {"upgrade prompt", [this] { return new MainUISettingUpgradePromptDlg(main()); }},
            {"upgrade wizard", [this] { return new MainUISettingUpgradeWizardDlg(main()); }},
            {"upgrade download", [this] { return new MainUIUpgradeDownloadingDlg(main()); }},
            {"forced upgrade", [this] { return new mainui_ForocedUpgradeDlg(main()); }},
            {"optional upgrade", [this] { return new mainui_NonForcedUpgradeDlg(main(), false, false); }},
            {"downloaded upgrade", [this] { return new mainui_NonForcedUpgradeDlg(main(), false, true); }},
            {"latest version", [this] { return new mainui_NonForcedUpgradeDlg(main(), true, false); }},
            // Pages of the settings window, in a window of their own here.
            {"about", [] { return pageInWindow(new MainUISettingAboutFrm); }},
            {"about new version", [] { return pageInWindow(new MainUISettingAbout2Wgt); }},
            {"privacy policy", [this] { return new MainUIPrivacyPolicyDlg(main(), true); }},
            {"service agreement", [this] { return new MainUIServiceAgreementDlg(main(), true); }},
            {"installation complete", [this] { return new MainUISettingUpgradeCompletedDlg(main()); }},
            {"installer", [this] { return new MainUISettingUpgradeDlg(main()); }},
            {"message box", [this] { return new MainUIMessageBox(QStringLiteral("确定要退出登录吗？"), main()); }},
            {"address book", [this] { return new MainUi_Blank_AddressBookDlg(main()); }},
            {"confirm", [this] { return new mainui_confirm(main()); }},
            {"date picker", [this] { return new SelectDateTimeWidget(main()); }},
            {"contact picker", [this] { return new MainUIContactListFrm(main()); }},
            {"meeting cycle", [this] { return new MeetingCycleWgt(main()); }},
            {"nickname editor", [] { return new MainUiProfileModifyNicknameDlg(nullptr); }},
            {"password editor", [] { return new MainUiProfileModifyPasswordDlg(nullptr); }},
            {"phone editor", [] { return new mainuiprofilemodifyphonedlg(nullptr); }},
            {"identity check", [] { return new MainUiProfileUnRegister(nullptr); }},
            {"deletion conditions", [] { return new MainUiProfileUnRegisterConfirm(nullptr); }},
        };
        // The pointer deletes the dialog at the end of the row, even when a check returns early. A
        // dialog with main() as its parent is not deleted twice, because a QWidget leaves its
        // parent when it is destroyed.
        std::unique_ptr<QWidget> w(make.at(dialog)());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get(), TestWaits::kHangMs));
        const QStringList problems = WindowChecks::clippedTextsOfAllPages(w.get());
        // This call takes no widget and so is not limited to the dialog. It must run while the
        // dialog is still shown.
        const QStringList unnamed = WindowChecks::unnamedWindows();
        // A card with round corners: the window's ground shows wherever
        // the window is not cut to them. (The settings pages lie in a plain
        // window here.)
        const bool card = !dialog.startsWith(QLatin1String("about"));
        // The two names that begin with "about" get an empty list, which passes. "address book"
        // does not begin so and is checked as a card.
        const QStringList ground = card ? WindowChecks::backgroundShown(w.get()) : QStringList();
        // All three results are gathered by now, so the dialog can be hidden before the first
        // check that may end the test.
        w->hide();
        ZEL_VERIFY_NO_PROBLEMS(problems);
        ZEL_VERIFY_NO_PROBLEMS(unnamed);
        ZEL_VERIFY_NO_PROBLEMS(ground);
    }

    // Last: every window opened above.
    void windowsHaveTitleAndIcon()
    {
        // The dialogs are already deleted here and were checked row by row. A new test that opens
        // windows belongs above this one, since the slots run in order.
        const QStringList unnamed = WindowChecks::unnamedWindows();
        ZEL_VERIFY_NO_PROBLEMS(unnamed);
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the moc output has to be included after
// it, as the next line does.
ZEL_TEST_MAIN(TstMainWindowsLook)
#include "tst_mainwindowslook.moc"
