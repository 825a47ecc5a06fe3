// The status-bar icon: its menu, what the entries ask of the hub, and the
// skipping where the desktop has no tray.
#include "TestSupport.h"

#include "Common/ProcessExit.h"
#include "MainUI/MainUiDlg.h"
#include "NorvaneAppManager.h"
#include "QGlobalDataProcess.h"
#include "QGlobalDataSignals.h"
#include "StatusBarIcon.h"
#include "ZelMeetingDLL.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryFile>

#include <memory>

// All tests share one manager and one main window, made in initTestCase(). init() puts the meeting
// flag, the window and the exit count back before each test and each data row, while the login
// state carries over from row to row.
class TestStatusBarIcon : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void menuHasBothEntries();
    void entryActs_data();
    void entryActs();
    void installSkipsWithoutTray();
    void iconImage();
    void badResources_data();
    void badResources();

private:
    void logIn(bool bLoggedIn);

    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    NorvaneAppManager* m_manager = nullptr;
    // Counts the calls of the ProcessExit hook, so a row can tell that the program asked to end
    // while the test runs on.
    int m_exits = 0;
};

void TestStatusBarIcon::initTestCase()
{
    // The user data scope is made first and released last, so it covers the whole life of the
    // manager and the window.
    m_data = std::make_unique<TestSupport::ScopedUserData>();
    // The hook captures this, so cleanupTestCase() has to clear it before the test object goes.
    ProcessExit::setHook([this](int) { ++m_exits; });
    m_manager = new NorvaneAppManager(nullptr);
    m_manager->m_pMainUiDlg = new MainUiDlg;
    QGlobalDataProcess::Instance().m_pAppManager = m_manager;
}

void TestStatusBarIcon::cleanupTestCase()
{
    ZelSim::settle();
    // The global pointer is cleared before the manager is deleted, so nothing can reach a dead
    // manager through it.
    QGlobalDataProcess::Instance().m_pAppManager = nullptr;
    delete m_manager->m_pMainUiDlg;
    delete m_manager;
    ProcessExit::setHook({});
    m_data.reset();
}

void TestStatusBarIcon::init()
{
    m_exits = 0;
    m_manager->m_bInMeeting = false;
    m_manager->m_pMainUiDlg->hide();
}

// Does nothing when the account is already in the wanted state. Otherwise a result of 0 logs in
// and 10 logs out, and the simulation has to settle before the state is compared.
void TestStatusBarIcon::logIn(bool bLoggedIn)
{
    CZelAccountHelper* account = CZelAccountHelper::GetInstance();
    if (account->IsUserLogon() != bLoggedIn) {
        account->ProcessLogin(bLoggedIn ? 0 : 10);
        QVERIFY(ZelSim::settle());
    }
    QCOMPARE(account->IsUserLogon(), bLoggedIn);
}

// The order matters as well as the texts: entryActs() picks its entry by index, 0 for open and 1
// for quit.
void TestStatusBarIcon::menuHasBothEntries()
{
    // Declared before the menu so that it is destroyed after it; the menu was created with a
    // pointer to it.
    ThemeObserver observer;
    std::unique_ptr<QMenu> menu(StatusBarIcon::CreateMenu(&observer));
    const QList<QAction*> actions = menu->actions();
    QCOMPARE(actions.size(), 2);
    QCOMPARE(actions.at(0)->text(), QStringLiteral("打开主界面"));
    QCOMPARE(actions.at(1)->text(), QStringLiteral("退出"));
    for (QAction* action : actions) {
        QVERIFY(action->shortcut().isEmpty());
        QVERIFY(action->isEnabled());
    }
}

void TestStatusBarIcon::entryActs_data()
{
    QTest::addColumn<int>("iEntry");   // 0 open, 1 quit
    QTest::addColumn<bool>("bInMeeting");
    QTest::addColumn<bool>("bLoggedIn");
    QTest::addColumn<QString>("expectedSignal");   // empty: none of the tray signals
    QTest::addColumn<bool>("bExits");
    QTest::addColumn<bool>("bMainShown");

    // Logged-in rows first: a log-out forgets the saved account.
    QTest::newRow("open in meeting") << 0 << true << true << "hide" << false << false;
    QTest::newRow("open logged in") << 0 << false << true << "" << false << true;
    // In a meeting the program ends once the meeting is left; no room here.
    QTest::newRow("quit in meeting") << 1 << true << true << "exitMeeting" << true << false;
    // Traced: entry 1 is triggered with no meeting running, sigDeleteTrayIcon must come once, the
    // other three signals not at all, the hook is called once and the main window stays hidden.
    QTest::newRow("quit outside meeting") << 1 << false << true << "delete" << true << false;
    QTest::newRow("open logged out") << 0 << false << false << "startup" << false << false;
    QTest::newRow("open in meeting, logged out") << 0 << true << false << "hide" << false << false;
    QTest::newRow("quit in meeting, logged out") << 1 << true << false << "exitMeeting" << true << false;
    QTest::newRow("quit logged out") << 1 << false << false << "delete" << true << false;
}

void TestStatusBarIcon::entryActs()
{
    QFETCH(int, iEntry);
    QFETCH(bool, bInMeeting);
    QFETCH(bool, bLoggedIn);
    QFETCH(QString, expectedSignal);
    QFETCH(bool, bExits);
    QFETCH(bool, bMainShown);

    // The login is settled before the meeting starts and before the spies exist, so signals from
    // either step are not counted.
    logIn(bLoggedIn);
    if (bInMeeting)
        m_manager->OnMeetingStarted();

    ThemeObserver observer;
    std::unique_ptr<QMenu> menu(StatusBarIcon::CreateMenu(&observer));
    QGlobalDataSignals& hub = QGlobalDataSignals::Instance();
    // A spy counts from its construction on, so all four exist before the entry is triggered. They
    // sit behind shared pointers because a QSignalSpy cannot be copied into the map.
    const QMap<QString, std::shared_ptr<QSignalSpy>> spies{
        {QStringLiteral("hide"), std::make_shared<QSignalSpy>(&hub, &QGlobalDataSignals::sigTrayIconHideMeetingRoom)},
        {QStringLiteral("startup"), std::make_shared<QSignalSpy>(&hub, &QGlobalDataSignals::sigTrayIconShowstartupdlg)},
        {QStringLiteral("exitMeeting"), std::make_shared<QSignalSpy>(&hub, &QGlobalDataSignals::sigTrayIconExitMeeting)},
        {QStringLiteral("delete"), std::make_shared<QSignalSpy>(&hub, &QGlobalDataSignals::sigDeleteTrayIcon)},
    };

    menu->actions().at(iEntry)->trigger();

    // An empty expectedSignal equals no key, so in that row each spy must have counted 0.
    for (auto it = spies.cbegin(); it != spies.cend(); ++it)
        QVERIFY2(it.value()->count() == (it.key() == expectedSignal ? 1 : 0), qPrintable(it.key()));
    // Polled, because the exit may arrive through the event loop after trigger() has returned.
    QTRY_COMPARE(m_exits, bExits ? 1 : 0);
    QCOMPARE(m_manager->m_pMainUiDlg->isVisible(), bMainShown);
}

void TestStatusBarIcon::installSkipsWithoutTray()
{
    if (QSystemTrayIcon::isSystemTrayAvailable())
        QSKIP("this desktop has a tray");
    QVERIFY(!StatusBarIcon::IsTrayAvailable());
    StatusBarIcon::Install();
    QVERIFY(g_pObserver);
    QVERIFY(!g_statusItem);
    ThemeObserver* first = g_pObserver;
    // A second Install() must keep the observer of the first, so calling it again is harmless.
    StatusBarIcon::Install();
    QCOMPARE(g_pObserver, first);

    // The removal request finds nothing to remove and harms nothing.
    emit QGlobalDataSignals::Instance().sigDeleteTrayIcon();
    QVERIFY(!g_statusItem);
    QVERIFY(g_pObserver);
}

void TestStatusBarIcon::iconImage()
{
    initTrayResources();
    const QImage image = StatusBarIcon::LoadImageFromResource(StatusBarIcon::IconPath());
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), QSize(24, 24));
    // Drawn, not blank: the middle and the corner differ.
    QVERIFY(qAlpha(image.pixel(12, 12)) > 0);
    // A fully transparent corner shows that the alpha channel came through the loading.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
}

void TestStatusBarIcon::badResources_data()
{
    // QByteArray() is null while QByteArray("") is empty but not null, and the test tells
    // "missing" from "empty" by that difference.
    QTest::addColumn<QByteArray>("content");   // null: the file is missing
    QTest::addColumn<QString>("warning");
    QTest::newRow("missing") << QByteArray() << "无法加载资源: %1";
    QTest::newRow("empty") << QByteArray("") << "资源数据无效";
    QTest::newRow("not an image") << QByteArray("plain words, no picture") << "资源数据无效";
}

void TestStatusBarIcon::badResources()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, warning);

    QString path = QStringLiteral(":/Image/tray/no_such_icon.png");
    QTemporaryFile file;
    if (!content.isNull()) {
        QVERIFY(file.open());
        file.write(content);
        // Closing writes the content out but keeps the file on disk until the QTemporaryFile goes
        // out of scope, after the load.
        file.close();
        path = file.fileName();
    }
    if (warning.contains(QLatin1String("%1")))
        warning = warning.arg(path);
    // Works both ways: the warning is kept out of the output, and the test fails if exactly this
    // text is not logged.
    QTest::ignoreMessage(QtWarningMsg, warning.toUtf8().constData());
    QVERIFY(StatusBarIcon::LoadImageFromResource(path).isNull());
}

ZEL_TEST_MAIN(TestStatusBarIcon)
#include "tst_statusbaricon.moc"
