// The program's start through the manager: for a normal start the log-in
// window comes first and the main window follows on the event loop's next
// turn, with the same wiring and the same steps asked of the library.
#include "ManagerTestSupport.h"

#include "Login/AppDlgBase.h"
#include "MainUI/MainUiDlg.h"
#include "NorvaneAppManager.h"

#include <QApplication>

using namespace ControllerTest;

namespace {

int mainWindowCount()
{
    int count = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<MainUiDlg*>(window))
            ++count;
    return count;
}

} // namespace

class TestAppManagerStart : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { m_data = startControllerTests(&m_exits); }
    void cleanupTestCase()
    {
        ProcessExit::setHook({});
        m_data.reset();
    }
    void init()
    {
        freshState("demo", false);
        CGlobal::m_startType = 0;
    }
    void cleanup() { CGlobal::m_startType = 0; }

    void normalStartShowsLogInWindowBeforeMainWindowIsBuilt();
    void logInDoneBeforeMainWindowWasBuilt();
    void chatStartBuildsMainWindowAtOnce();
    void libraryStepsAsInAFullInitialisation();

private:
    static NorvaneAppManager* startManager()
    {
        auto* manager = new NorvaneAppManager(nullptr);
        QGlobalData::Instance().m_pAppManager = manager;
        return manager;
    }

    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    int m_exits = 0;
};

// The saved account logs in by itself: its main window is the one built
// after the log-in window, wired to the manager and dimmed for prompts.
void TestAppManagerStart::normalStartShowsLogInWindowBeforeMainWindowIsBuilt()
{
    NorvaneAppManager* manager = startManager();
    manager->norvaneStart();
    QVERIFY(manager->m_pAppDlgBase && manager->m_pAppDlgBase->isVisible());
    QCOMPARE(manager->m_pCurWidget, static_cast<QWidget*>(manager->m_pAppDlgBase));
    QVERIFY(!manager->m_pMainUiDlg);
    QCOMPARE(mainWindowCount(), 0);

    QTRY_VERIFY_WITH_TIMEOUT(manager->m_pMainUiDlg, TestWaits::kHangMs);
    MainUiDlg* main = manager->m_pMainUiDlg;
    QCOMPARE(CGlobal::Instance().GetGrayProvider(), static_cast<GrayProvider*>(main));
    QCOMPARE(main->windowTitle(), CGlobal::Instance().GetAppName());
    QTRY_VERIFY_WITH_TIMEOUT(main->isVisible(), TestWaits::kHangMs);
    QVERIFY(ZelSim::settle());
    QVERIFY(!manager->m_pAppDlgBase->isVisible());
    QCOMPARE(manager->m_pCurWidget, static_cast<QWidget*>(main));
    QCOMPARE(mainWindowCount(), 1);

    emit manager->showGrayWindow();
    QVERIFY(main->isGrayShown());
    emit manager->hideGrayWindow();
    QVERIFY(!main->isGrayShown());

    ManagerTest::destroyManager(manager);
    QVERIFY(!CGlobal::Instance().GetGrayProvider());
}

// Whoever needs the main window first builds it; the posted build then finds
// it there and makes no second one.
void TestAppManagerStart::logInDoneBeforeMainWindowWasBuilt()
{
    NorvaneAppManager* manager = startManager();
    manager->norvaneStart();
    QVERIFY(!manager->m_pMainUiDlg);

    manager->on_dialogManage(APP_MSG_LOGIN_DONE, 0);
    MainUiDlg* main = manager->m_pMainUiDlg;
    QVERIFY(main);
    QVERIFY(main->isVisible());
    QVERIFY(!manager->m_pAppDlgBase->isVisible());
    QCOMPARE(manager->m_pCurWidget, static_cast<QWidget*>(main));

    QCoreApplication::sendPostedEvents(manager, QEvent::MetaCall);
    QVERIFY(ZelSim::settle());
    QCOMPARE(manager->m_pMainUiDlg, main);
    QCOMPARE(mainWindowCount(), 1);
    ManagerTest::destroyManager(manager);
}

// Started by the chat application the main window is the first one shown.
void TestAppManagerStart::chatStartBuildsMainWindowAtOnce()
{
    CGlobal::Instance().saveLoginDatas("chat-data");
    CGlobal::m_startType = 1;
    NorvaneAppManager* manager = startManager();
    manager->norvaneStart();
    CGlobal::m_startType = 0;
    QVERIFY(manager->m_pMainUiDlg);
    QCOMPARE(manager->m_pCurWidget, static_cast<QWidget*>(manager->m_pMainUiDlg));
    QVERIFY(!manager->m_pAppDlgBase->isVisible());
    QCOMPARE(CGlobal::Instance().GetGrayProvider(), static_cast<GrayProvider*>(manager->m_pMainUiDlg));
    ManagerTest::destroyManager(manager);
}

// What the start asks of the library before the event loop runs again, in
// its order, is what a full initialisation asks, but for what building the
// main window asks (its settings pages apply the stored choices): the start
// builds that window later.
void TestAppManagerStart::libraryStepsAsInAFullInitialisation()
{
    ZelSim::clearJournal();
    NorvaneAppManager* full = startManager();
    full->norvaneInitialize();
    QStringList expected = TestSupport::callNames(QString());
    ManagerTest::destroyManager(full);
    QVERIFY(expected.contains(QStringLiteral("CZelAccountHelper::ProcessLogin")));

    ZelSim::clearJournal();
    delete new MainUiDlg(nullptr);
    for (const QString& call : TestSupport::callNames(QString()))
        QVERIFY2(expected.removeOne(call), qPrintable(call));

    freshState("demo", false);
    ZelSim::clearJournal();
    NorvaneAppManager* start = startManager();
    start->norvaneStart();
    QCOMPARE(TestSupport::callNames(QString()), expected);
    ManagerTest::destroyManager(start);
}

ZEL_TEST_MAIN(TestAppManagerStart)
#include "tst_appmanager_start.moc"
