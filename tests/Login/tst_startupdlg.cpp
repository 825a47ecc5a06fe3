// The startup page inside the log-in window host: its form, the two layouts
// on 2031/2030, join without an account (one anonymous log-in at most), the
// log-in button, closing and minimising.
#include "../Controller/ControllerTestSupport.h"

#include "Component/WidgetMacTitle.h"
#include "Login/AppDlgBase.h"
#include "Login/appauthcodelogindlg.h"
#include "Login/appjoinmeetingdlg.h"
#include "Login/appstartupdlg.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include <atomic>

using namespace ControllerTest;

// One host window serves the whole class. init() brings it back to the startup page before each
// test and each data row, with the recorded calls and the exit counter cleared. Tests act on the
// page by clicks, signals or posted messages, and check both the page and the host's answer, such
// as which page is shown next. A hook counts exits in m_exits.
class TestStartupDlg : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void form();
    void layouts_data();
    void layouts();
    void hiddenPageComesBackWithButtons();
    void loginButtonOpensSmsPage();
    void joinWithoutAccount_data();
    void joinWithoutAccount();
    void quickSecondJoinClickStartsNoSecondLogin();
    void close_data();
    void close();
    void titleStripMinimisesHost();

private:
    AppStartupDlg* page() const { return m_host->startupDlg(); }

    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    // A plain pointer: cleanupTestCase() deletes the host, and does so before the data folder
    // goes.
    AppDlgBase* m_host = nullptr;
    // Raised by the exit hook, which may run later than the click that asked for the exit; the
    // close test therefore waits for the number.
    std::atomic<int> m_exits{0};
};

void TestStartupDlg::initTestCase()
{
    m_data = std::make_unique<TestSupport::ScopedUserData>();
    // Set before the host is built, so that an exit asked for by any page is counted from the
    // start.
    ProcessExit::setHook([this](int) { ++m_exits; });
    freshState("demo", false);
    m_host = new AppDlgBase(nullptr);
    m_host->show();
}

// The order matters. Open answers are let in while the host still exists, then the host goes
// together with objects waiting for deletion. Writers still at work are awaited before m_data is
// reset, as their folder would otherwise vanish under them.
void TestStartupDlg::cleanupTestCase()
{
    ZelSim::settle();
    delete m_host;
    // Carries out pending deleteLater() calls now, since this function does not return to an event
    // loop before the folder is removed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    waitForDetachedWriters();
    // The hook holds a pointer to this object, so it is taken away before the object ends.
    ProcessExit::setHook({});
    m_data.reset();
}

// Undoes what an earlier test may have left: the close setting, a hidden or minimised host,
// another page, or the layout without buttons. The recorded calls are cleared after these steps,
// so tests count only their own.
void TestStartupDlg::init()
{
    freshState("demo", false);
    CGlobal::Instance().m_bCloseExitApp = true;
    m_host->showNormal();
    m_host->on_dialogManage(APP_MSG_HOST_SHOW_STARTUP, 0);
    QVERIFY(page()->isVisible());
    page()->showAsAnonymousLogin();
    ZelSim::clearJournal();
    m_exits = 0;
}

void TestStartupDlg::form()
{
    AppStartupDlg* p = page();
    QCOMPARE(p->size(), QSize(340, 520));
    QVERIFY(p->testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(p->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(p->windowTitle(), CGlobal::Instance().GetAppName());
    QVERIFY(!p->windowIcon().isNull());
    QCOMPARE(p->textLabel()->text(), CGlobal::Instance().GetAppName());
    QCOMPARE(p->joinMeetingButton()->text(), QStringLiteral("加入会议"));
    QCOMPARE(p->loginButton()->text(), QStringLiteral("登录/注册"));
    QCOMPARE(p->joinMeetingButton()->geometry(), QRect(40, 278, 260, 44));
    QCOMPARE(p->loginButton()->geometry(), QRect(40, 342, 258, 42));
    // The Tab key goes from joining a meeting straight to the log-in button.
    QCOMPARE(p->joinMeetingButton()->nextInFocusChain(), static_cast<QWidget*>(p->loginButton()));
    for (const char* name : {"closeButton", "minimizeButton"}) {
        auto* button = p->findChild<QPushButton*>(QLatin1String(name));
        QVERIFY(button);
        // Both buttons exist but stay hidden; closing and minimising go through the title strip.
        QVERIFY(button->isHidden());
    }
    QVERIFY(p->titleStrip()->isVisible());
    QCOMPARE(p->titleStrip()->pos(), QPoint(0, 0));
    // The style sheet was found, and the logo, a picture of ours, fills its label.
    QVERIFY(p->styleSheet().contains(QStringLiteral("#joinMeetingButton")));
    const QImage logo(QStringLiteral(":/Image/login/logo_3x.png"));
    QVERIFY(!logo.isNull());
    // The expected logo is sent through QPixmap as well, so both sides have been through the same
    // conversion before they are compared.
    QCOMPARE(p->logoLabel()->pixmap(Qt::ReturnByValue).toImage(), QPixmap::fromImage(logo).toImage());
    QVERIFY(p->logoLabel()->hasScaledContents());
    QCOMPARE(p->logoLabel()->size(), QSize(60, 60));
}

// Message 2031 takes the buttons away and moves logo and name 60 pixels down: 103 + 60 = 163 and
// 175 + 60 = 235. Message 2030 reverses this. The positions are fixed and not added up, so 2031
// twice still gives 163, and the last message decides.
void TestStartupDlg::layouts_data()
{
    QTest::addColumn<QList<int>>("messages");
    QTest::addColumn<bool>("buttons");
    QTest::addColumn<QPoint>("logo");
    QTest::addColumn<QPoint>("name");
    QTest::newRow("start") << QList<int>{} << true << QPoint(140, 103) << QPoint(10, 175);
    QTest::newRow("2031 start-up") << QList<int>{2031} << false << QPoint(140, 163) << QPoint(10, 235);
    QTest::newRow("2031 then 2030") << QList<int>{2031, 2030} << true << QPoint(140, 103) << QPoint(10, 175);
    QTest::newRow("2031 twice") << QList<int>{2031, 2031} << false << QPoint(140, 163) << QPoint(10, 235);
    QTest::newRow("2030 then 2031") << QList<int>{2030, 2031} << false << QPoint(140, 163) << QPoint(10, 235);
}

void TestStartupDlg::layouts()
{
    QFETCH(QList<int>, messages);
    QFETCH(bool, buttons);
    QFETCH(QPoint, logo);
    QFETCH(QPoint, name);
    for (int msg : messages)
        ZelSim::post(msg);
    // The messages are posted together and awaited once, so the page handles them in a row without
    // a check in between.
    QVERIFY(ZelSim::settle());
    QCOMPARE(page()->joinMeetingButton()->isVisible(), buttons);
    QCOMPARE(page()->loginButton()->isVisible(), buttons);
    QCOMPARE(page()->logoLabel()->pos(), logo);
    QCOMPARE(page()->textLabel()->pos(), name);
    QVERIFY(page()->isVisible());
}

void TestStartupDlg::hiddenPageComesBackWithButtons()
{
    ZelSim::post(2031);
    QVERIFY(ZelSim::settle());
    QVERIFY(!page()->loginButton()->isVisible());
    m_host->on_dialogManage(APP_MSG_JOIN_MEETING, 0);   // another page
    QVERIFY(!page()->isVisible());
    // Coming back to the page is enough to restore the buttons; no 2030 message is sent.
    m_host->on_dialogManage(APP_MSG_HOST_SHOW_STARTUP, 0);
    QVERIFY(page()->joinMeetingButton()->isVisible());
    QVERIFY(page()->loginButton()->isVisible());
    QCOMPARE(page()->logoLabel()->pos(), QPoint(140, 103));
}

void TestStartupDlg::loginButtonOpensSmsPage()
{
    // The click only sends this signal; the change of page checked below is the host's answer to
    // it.
    QSignalSpy ui(&QGlobalData::Instance(), &QGlobalData::sigAppUIMsg);
    QTest::mouseClick(page()->loginButton(), Qt::LeftButton);
    QCOMPARE(ui.count(), 1);
    QCOMPARE(ui.first().value(0).toInt(), 65541);
    QCOMPARE(ui.first().value(1).value<void*>(), nullptr);
    QVERIFY(!page()->isVisible());
    QVERIFY(m_host->authCodeLoginDlg()->isVisible());
    // Going to the log-in page must not open an anonymous session on the way.
    ZEL_COMPARE_CALLS("CZelAccountHelper::LoginAnonymous", 0);
}

// An anonymous log-in is needed only when there is neither a user nor an anonymous session; the
// other two rows expect none.
void TestStartupDlg::joinWithoutAccount_data()
{
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<bool>("anonymousBefore");
    QTest::addColumn<int>("anonymousLogins");
    QTest::newRow("nobody") << false << false << 1;
    QTest::newRow("logged in") << true << false << 0;
    QTest::newRow("anonymous session exists") << false << true << 0;
}

void TestStartupDlg::joinWithoutAccount()
{
    QFETCH(bool, loggedIn);
    QFETCH(bool, anonymousBefore);
    QFETCH(int, anonymousLogins);
    // init() has set up a state without a user; this replaces it with the one the row asks for.
    freshState("demo", loggedIn);
    if (anonymousBefore) {
        CZelAccountHelper::GetInstance()->LoginAnonymous({});
        QVERIFY(ZelSim::settle());
        // The log-in made here for the set-up must not be counted as one made by the button.
        ZelSim::clearJournal();
    }
    QSignalSpy manage(page(), &AppStartupDlg::appStartupDlgManageSignal);
    LogCapture log;

    QTest::mouseClick(page()->joinMeetingButton(), Qt::LeftButton);

    QCOMPARE(ZelSim::callCount(QStringLiteral("CZelAccountHelper::LoginAnonymous")), anonymousLogins);
    QVERIFY(log.contains(QStringLiteral("[APP]AppStartupDlg::on_joinMeetingButton_clicked")));
    QCOMPARE(log.contains(QStringLiteral("[APP]on_joinMeetingButton_clicked anonymous login")), anonymousLogins == 1);
    QCOMPARE(manage.count(), 1);
    QCOMPARE(manage.first(), (QVariantList{65545, 0u}));
    // This is checked before settle(), so the meeting page opens at once and does not wait for the
    // answer to the log-in.
    QVERIFY(m_host->joinMeetingDlg()->isVisible());
    // Lets a log-in still under way finish here, so its answer does not arrive in the next test.
    QVERIFY(ZelSim::settle());
}

// The first anonymous log-in is still under way when the second click comes.
void TestStartupDlg::quickSecondJoinClickStartsNoSecondLogin()
{
    // The delay keeps the first log-in open across the second click, when no session exists yet
    // that could hold back another one.
    ZelSim::setDelay(QStringLiteral("CZelAccountHelper::LoginAnonymous"), 300);
    page()->on_joinMeetingButton_clicked();
    // The first click has moved the host to the meeting page, so the startup page is brought back
    // before the second.
    m_host->on_dialogManage(APP_MSG_HOST_SHOW_STARTUP, 0);
    page()->on_joinMeetingButton_clicked();
    ZEL_COMPARE_CALLS("CZelAccountHelper::LoginAnonymous", 1);
    QVERIFY(ZelSim::settle());
    page()->on_joinMeetingButton_clicked();   // done by now: a session exists
    ZEL_COMPARE_CALLS("CZelAccountHelper::LoginAnonymous", 1);
}

// Both routes must end the same way. The first-close answer comes before the setting: with it
// there is neither an exit nor a hidden host, even though closeExits is true. The host stays
// visible in the exit rows, where the exit is only counted.
void TestStartupDlg::close_data()
{
    QTest::addColumn<int>("route");   // 0 title strip, 1 close event
    QTest::addColumn<bool>("firstClose");
    QTest::addColumn<bool>("closeExits");
    QTest::addColumn<int>("exits");
    QTest::addColumn<bool>("hostVisible");
    for (int route : {0, 1}) {
        const QString r = route == 0 ? QStringLiteral("strip, ") : QStringLiteral("close event, ");
        QTest::newRow(qPrintable(r + "exits")) << route << false << true << 1 << true;
        QTest::newRow(qPrintable(r + "hides")) << route << false << false << 0 << false;
        QTest::newRow(qPrintable(r + "first close handled elsewhere")) << route << true << true << 0 << true;
    }
}

void TestStartupDlg::close()
{
    QFETCH(int, route);
    QFETCH(bool, firstClose);
    QFETCH(bool, closeExits);
    QFETCH(int, exits);
    QFETCH(bool, hostVisible);
    // A result of 1 makes this the first close; the other rows leave the simulator's own result in
    // place.
    if (firstClose)
        ZelSim::setResult(QStringLiteral("CGlobal::JudgeFirstCloseApp"), 1);
    CGlobal::Instance().m_bCloseExitApp = closeExits;
    QSignalSpy hideHost(&QGlobalData::Instance(), &QGlobalData::sigHideAppDlgBase);
    LogCapture log;

    if (route == 0)
        emit page()->titleStrip()->myClickMacButton(0, nullptr);
    else
        QVERIFY(!page()->close());

    // Strip and close event lead to the same handler, which logs this line and asks
    // JudgeFirstCloseApp once.
    QVERIFY(log.contains(QStringLiteral("[APP]AppStartupDlg::on_closeButton_clicked")));
    ZEL_COMPARE_CALLS("CGlobal::JudgeFirstCloseApp", 1);
    QTRY_COMPARE(m_exits.load(), exits);
    // The host is asked to hide in one case only: not the first close, and closing is not set to
    // exit.
    QCOMPARE(hideHost.count(), !firstClose && !closeExits ? 1 : 0);
    QCOMPARE(m_host->isVisible(), hostVisible);
    if (route == 1)
        QVERIFY(log.contains(QStringLiteral("[APP]closeEvent ignore")));
    // Each exit is asked for once and at once: no second one is on its way.
    QCOMPARE(log.lines().filter(QStringLiteral("[APP]AppHandleExit")).size(), exits);
    QCOMPARE(m_exits.load(), exits);
}

// Minimising through the strip minimises the whole window, page kept.
void TestStartupDlg::titleStripMinimisesHost()
{
    // The page does not minimise anything itself: it sends 65549 through this signal, and the host
    // acts on it.
    QSignalSpy manage(page(), &AppStartupDlg::appStartupDlgManageSignal);
    emit page()->titleStrip()->myClickMacButton(1, nullptr);
    QCOMPARE(manage.count(), 1);
    QCOMPARE(manage.first(), (QVariantList{65549, 0u}));
    QVERIFY(m_host->isMinimized());
    QVERIFY(page()->isVisible());
    emit page()->titleStrip()->myClickMacButton(2, nullptr);   // maximise: nothing
    // The count is still the 1 from minimising, so the third button of the strip sent nothing.
    QCOMPARE(manage.count(), 1);
}

ZEL_TEST_MAIN(TestStartupDlg)
#include "tst_startupdlg.moc"
