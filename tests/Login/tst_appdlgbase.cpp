// The log-in window host: page switching by window id (manage signals and
// the hub), the library's log-in results, the QR address payload nobody
// takes, the network check dialogs, the set-up menu, the mouse and closing.
#include "../Controller/ControllerTestSupport.h"

#include "Login/AppDlgBase.h"
#include "Login/appauthcodelogindlg.h"
#include "Login/appauthcodewgt.h"
#include "Login/appenterprisedlg.h"
#include "Login/appfetchpassworddlg.h"
#include "Login/appjoinmeetingdlg.h"
#include "Login/applogindlg.h"
#include "Login/appqrcodewgt.h"
#include "Login/appregisterdlg.h"
#include "Login/appstartupdlg.h"
#include "Login/dlgenvselect.h"
#include "Login/dlgmenusetup.h"
#include "MainUI/MainUiDlg.h"
#include "MainUI/MainUiMeetingWgt.h"
#include "MeetingRoom/Settings/DlgNetCheck.h"
#include "NorvaneAppManager.h"
#include "ZelChatComm/MySem.h"
#include "ZelChatComm/ProcessHelper.h"
#include "Common/IpcEndpoints.h"

#include <QLineEdit>
#include <QSharedMemory>
#include <QSignalSpy>

#include <atomic>
#include <string>

using namespace ControllerTest;

namespace {

// Reads a CGlobal value at the moment the host logs the log-in success,
// i.e. after the visible page got the success and before the common steps.
class SuccessLogProbe {
public:
    // s_self is set before the handler goes in, because Qt calls the handler as a plain function
    // with no context and it finds the probe through this pointer. There is one such pointer, so
    // two probes must not be alive at once.
    SuccessLogProbe()
    {
        s_self = this;
        m_prev = qInstallMessageHandler(&SuccessLogProbe::handler);
    }
    // Takes the steps of the constructor back in reverse: the previous handler is restored first,
    // then the pointer is cleared, so that a message arriving in between does not go to a probe
    // that is being destroyed.
    ~SuccessLogProbe()
    {
        qInstallMessageHandler(m_prev);
        s_self = nullptr;
    }
    // Stays -1 when the log line did not come at all, which keeps that case apart from the values
    // 0, 1 and 2 that the session type takes in these tests.
    int cloudTypeAtLog = -1;

private:
    // Does not pass messages on to m_prev, so normal log output is silent while a probe lives. If
    // the success line is logged more than once, the value at the last one is kept.
    static void handler(QtMsgType, const QMessageLogContext&, const QString& msg)
    {
        if (s_self && msg.contains(QLatin1String("on_middleLayerPostMsg WM_LOGIN_SUCCESS msg:")))
            s_self->cloudTypeAtLog = CGlobal::Instance().m_iSessionCloudType;
    }
    static inline SuccessLogProbe* s_self = nullptr;
    QtMessageHandler m_prev = nullptr;
};

} // namespace

// The tests share one host and drive it by three routes: on_dialogManage() for manage signals,
// sigAppUIMsg for the hub, and ZelSim::post() for library results. Qt Test runs the slots in the
// order they are declared and calls init() and cleanup() around every data row. Some tests rely on
// that order, above all those for the network check dialogs, which AppDlgBase reaches through
// static methods and which therefore outlive a single test.
class TestAppDlgBase : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void constructionShowsOnlyStartup();
    void manageIds_data();
    void manageIds();
    void hubIds_data();
    void hubIds();
    void backToStartEndsProgramWhenStartedByChat_data();
    void backToStartEndsProgramWhenStartedByChat();
    void accountPageResetOnlyThroughManage();
    void passwordResetPrefill_data();
    void passwordResetPrefill();
    void resetDefault();
    void resetDefaultWhenStartedByChatExits();
    void loginSuccessSteps_data();
    void loginSuccessSteps();
    void loginSuccessThirdPartyByLinkType_data();
    void loginSuccessThirdPartyByLinkType();
    void loginSuccessGoesToVisiblePage_data();
    void loginSuccessGoesToVisiblePage();
    void resultsAfterHostHidden();
    void loadingAndLayoutMessages();
    void privateLoginFetchesUserInfo();
    void chatLoginFailAsksChatToLogInAgain();
    void chatLoginWithDataFailEndsProgram();
    void unclaimedShortUrlIsFreed();
    void shortUrlOfVisibleQrPageIsLeftToIt_data();
    void shortUrlOfVisibleQrPageIsLeftToIt();
    void shortUrlReachesOneQrPageOnly();
    void netCheckShowsLoginStyleOverHost();
    void netCheckDroppedWhenClosed_data();
    void netCheckDroppedWhenClosed();
    void netCheckRoomHiddenOnMeetingEnd();
    void setupMenuAtButton();
    void pressClosesPopupsElsewhere();
    void dragMovesWindow();
    void rightClickGesture_data();
    void rightClickGesture();
    void closeQuits();

private:
    // The one visible page (its object name), "" none, "many" more than one.
    QString visiblePage() const;
    void showPage(int hubId);

    // Lives from initTestCase() to the last step of cleanupTestCase(), so the host is built and
    // destroyed while the user data is in place.
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    // Owned by this class and deleted by hand in cleanupTestCase(). Tests that need an untouched
    // host, such as constructionShowsOnlyStartup() and rightClickGesture(), build their own on the
    // stack.
    AppDlgBase* m_host = nullptr;
    // Number of exit requests since init(). It is atomic so that the count stays well defined
    // should the hook run on another thread.
    std::atomic<int> m_exits{0};
};

// The order matters: proxy settings, user data, exit hook and global state are in place before the
// host is built, because its construction may already use them.
void TestAppDlgBase::initTestCase()
{
    for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        qunsetenv(name);
    m_data = std::make_unique<TestSupport::ScopedUserData>();
    // Turns a program exit into a count, so a test can go on after the host asked to end and
    // compare m_exits. The lambda holds this object, so cleanupTestCase() has to remove the hook
    // again.
    ProcessExit::setHook([this](int) { ++m_exits; });
    freshState("demo", false);
    m_host = new AppDlgBase(nullptr);
    m_host->show();
}

// Teardown runs from the users to what they use: pending library posts are worked off while the
// host can still receive them, then the host goes, then the process helper, and the user data goes
// last, after the detached writers are done.
void TestAppDlgBase::cleanupTestCase()
{
    ZelSim::settle();
    delete m_host;
    CProcessHelper::Instance()->Shutdown();
    // Objects given to deleteLater() are normally freed by the event loop. No loop runs here any
    // more, so their deletion is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    waitForDetachedWriters();
    ProcessExit::setHook({});
    m_data.reset();
}

// Brings the shared host back to a known state before every row. The journal and the exit count
// are cleared last, so that whatever the reset itself causes is not counted in the test.
void TestAppDlgBase::init()
{
    freshState("demo", false);
    CGlobal& settings = CGlobal::Instance();
    settings.m_iLoginPurpose = 0;
    settings.m_iJoinUserType = 0;
    settings.m_iSessionCloudType = 0;
    settings.m_qstrLaunchType.clear();
    m_host->showNormal();
    // Uses the manage route (65539), which hides the page the last test left and shows the startup
    // page. This needs m_startType to be 0; with another start type the host would ask the program
    // to end instead, which is why cleanup() puts it back.
    m_host->on_dialogManage(APP_MSG_HOST_SHOW_STARTUP, 0);
    QCOMPARE(visiblePage(), QStringLiteral("AppStartupDlg"));
    ZelSim::clearJournal();
    m_exits = 0;
}

// A failing QCOMPARE or QVERIFY returns from the test at once. Values that would upset the next
// init() are therefore reset here, where Qt Test comes by after a failure too, and not just at the
// end of the tests that change them.
void TestAppDlgBase::cleanup()
{
    CGlobal::m_startType = 0;
    QGlobalData::Instance().m_pAppManager = nullptr;
}

// isVisible() is false for a page in a hidden host even if that page was shown, so the result is
// empty while the host is hidden. A minimised host still counts as visible, so the page is
// reported then.
QString TestAppDlgBase::visiblePage() const
{
    const QList<QWidget*> pages{m_host->startupDlg(),      m_host->loginDlg(),       m_host->authCodeLoginDlg(),
                                m_host->registerDlg(),     m_host->joinMeetingDlg(), m_host->fetchPasswordDlg(),
                                m_host->enterpriseDlg()};
    QStringList visible;
    for (QWidget* page : pages)
        if (page->isVisible())
            visible << page->objectName();
    if (visible.size() > 1)
        return QStringLiteral("many");
    // value(0) gives a null string when the list is empty, where at(0) would be out of range.
    // QString compares null and empty as equal, so the tests may expect either.
    return visible.value(0);
}

// Switches through the hub with a null parameter. The switch is done when emit returns, and
// callers read the page straight after.
void TestAppDlgBase::showPage(int hubId)
{
    emit QGlobalData::Instance().sigAppUIMsg(hubId, nullptr);
}

// Builds a second host, because the shared one has already been through init() and cannot show the
// state right after construction.
void TestAppDlgBase::constructionShowsOnlyStartup()
{
    AppDlgBase host(nullptr);
    host.show();
    QCOMPARE(host.size(), QSize(340, 520));
    QVERIFY(host.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(host.testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(host.windowTitle(), CGlobal::Instance().GetAppName());
    QVERIFY(!host.windowIcon().isNull());
    auto* frame = host.findChild<QFrame*>(QStringLiteral("appDlgBaseFrame"));
    QVERIFY(frame);
    QCOMPARE(frame->geometry(), QRect(0, 0, 340, 520));
    QVERIFY(host.startupDlg()->isVisible());
    // The pages must be child widgets inside the frame. A page that is a window of its own would
    // float beside the host and not move with it.
    QVERIFY(!host.startupDlg()->isWindow());
    for (QWidget* page : QList<QWidget*>{host.loginDlg(), host.authCodeLoginDlg(), host.registerDlg(),
                                         host.joinMeetingDlg(), host.fetchPasswordDlg(), host.enterpriseDlg()}) {
        QVERIFY2(!page->isVisible(), qPrintable(page->objectName()));
        QCOMPARE(page->parentWidget(), frame);
        QVERIFY2(!page->isWindow(), qPrintable(page->objectName()));
        QCOMPARE(page->pos(), QPoint(0, 0));
    }
    // The environment selector is made on demand; rightClickGesture() covers the presses that
    // bring it up.
    QVERIFY(!host.envSelectDlg());
    // The network check dialogs wait for their first request.
    QVERIFY(!AppDlgBase::netCheckDialog(false));
    // These dialogs belong to no single host, so this check holds only as long as no test that
    // requests one is declared before this one.
    QVERIFY(!AppDlgBase::netCheckDialog(true));
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<DlgNetCheck*>(window));
}

// Expected results of the manage route. An empty page means that the call hides the register page
// and puts nothing in its place, which holds for unknown ids as well: 70000 leaves no page and
// emits neither signal.
void TestAppDlgBase::manageIds_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("text");   // Latin-1 text the param points to, null: param 0
    QTest::addColumn<QString>("page");      // visible page afterwards
    QTest::addColumn<int>("closeSignals");
    QTest::addColumn<int>("toSignals");

    const QString none;
    // Through a manage signal 65537 leads to appStartupClose and no counted exit. The same id
    // through the hub, in hubIds_data(), is expected to give one exit.
    QTest::newRow("65537 quit") << 65537 << QByteArray() << none << 1 << 0;
    QTest::newRow("65538 as 65539") << 65538 << QByteArray() << "AppStartupDlg" << 0 << 0;
    QTest::newRow("65539 startup") << 65539 << QByteArray() << "AppStartupDlg" << 0 << 0;
    QTest::newRow("65540 account") << 65540 << QByteArray() << "AppLoginDlg" << 0 << 0;
    QTest::newRow("65540 account with text") << 65540 << QByteArray("zhang.san") << "AppLoginDlg" << 0 << 0;
    QTest::newRow("65541 sms") << 65541 << QByteArray() << "AppAuthCodeLoginDlg" << 0 << 0;
    QTest::newRow("65541 sms with text") << 65541 << QByteArray("13800138000") << "AppAuthCodeLoginDlg" << 0 << 0;
    QTest::newRow("65543 register") << 65543 << QByteArray() << "AppRegisterDlg" << 0 << 0;
    QTest::newRow("65545 join") << 65545 << QByteArray() << "AppJoinMeetingDlg" << 0 << 0;
    // The hand-over to the main window: the pages go and appStartupTo is emitted once with (65550,
    // 0).
    QTest::newRow("65550 main window") << 65550 << QByteArray() << none << 0 << 1;
    QTest::newRow("65546 nothing") << 65546 << QByteArray() << none << 0 << 0;
    QTest::newRow("65553 nothing") << 65553 << QByteArray() << none << 0 << 0;
    QTest::newRow("outside") << 70000 << QByteArray() << none << 0 << 0;
}

// Every id but 65549 hides all pages first; the listed ids show one page.
void TestAppDlgBase::manageIds()
{
    QFETCH(int, id);
    QFETCH(QByteArray, text);
    QFETCH(QString, page);
    QFETCH(int, closeSignals);
    QFETCH(int, toSignals);

    // With the startup page still up from init(), a call that does nothing could not be told from
    // one that shows the startup page.
    showPage(APP_MSG_REGISTER);   // some other page is up
    // Filled in after the switch to the register page, since switching empties it. The number must
    // therefore be gone because of the call under test.
    m_host->joinMeetingDlg()->findChild<QLineEdit*>()->setText(QStringLiteral("123456789"));
    // The spies are set up after the preparing switch, so they count just the signals of the call
    // below.
    QSignalSpy close(m_host, &AppDlgBase::appStartupClose);
    QSignalSpy to(m_host, &AppDlgBase::appStartupTo);

    // The parameter carries the address of a NUL-terminated Latin-1 text in an unsigned long,
    // which is wide enough for a pointer on 64-bit Linux. The results are checked right after the
    // call, while text is still alive.
    m_host->on_dialogManage(id, text.isNull() ? 0ul : reinterpret_cast<unsigned long>(text.constData()));

    QCOMPARE(visiblePage(), page);
    QCOMPARE(close.count(), closeSignals);
    QCOMPARE(to.count(), toSignals);
    if (closeSignals)
        QCOMPARE(close.first(), (QVariantList{65537, 0u}));
    if (toSignals)
        QCOMPARE(to.first(), (QVariantList{65550, 0u}));
    // Switching pages empties the join number.
    QVERIFY(m_host->joinMeetingDlg()->meetingNumberText().isEmpty());
    // A null text turns into an empty string here, so the row without text expects an empty field,
    // while the other row expects "zhang.san" to arrive in it.
    if (id == 65540)
        QCOMPARE(m_host->loginDlg()->loginWgt()->getPhoneNumber(), QString::fromLatin1(text));
    if (id == 65541)
        QCOMPARE(m_host->authCodeLoginDlg()->authCodeWgt()->getPhoneNumber(), QString::fromLatin1(text));
    QVERIFY(!m_host->isMinimized());
    QCOMPARE(m_exits.load(), 0);
}

// Expected results of the hub route, which differ from the manage route for the same id: 65538,
// 65539, 65545 and 65550 do nothing but hide the page here. The rows 65536 and 65561 lie one step
// outside the range at either end.
void TestAppDlgBase::hubIds_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("param");   // 0 null, 1 non-null marker, 2 text "13900139000"
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("exits");

    const QString none;
    QTest::newRow("65537 quits") << 65537 << 0 << none << 1;
    QTest::newRow("65538 nothing") << 65538 << 0 << none << 0;
    QTest::newRow("65539 nothing") << 65539 << 0 << none << 0;
    QTest::newRow("65540 account") << 65540 << 0 << "AppLoginDlg" << 0;
    QTest::newRow("65540 account for a join") << 65540 << 1 << "AppLoginDlg" << 0;
    QTest::newRow("65541 sms") << 65541 << 0 << "AppAuthCodeLoginDlg" << 0;
    QTest::newRow("65541 sms with number") << 65541 << 2 << "AppAuthCodeLoginDlg" << 0;
    QTest::newRow("65542 startup") << 65542 << 0 << "AppStartupDlg" << 0;
    QTest::newRow("65543 register") << 65543 << 0 << "AppRegisterDlg" << 0;
    QTest::newRow("65544 startup") << 65544 << 0 << "AppStartupDlg" << 0;
    QTest::newRow("65545 nothing") << 65545 << 0 << none << 0;
    QTest::newRow("65546 nothing") << 65546 << 0 << none << 0;
    QTest::newRow("65547 password reset") << 65547 << 0 << "AppFetchPasswordDlg" << 0;
    QTest::newRow("65548 password reset") << 65548 << 0 << "AppFetchPasswordDlg" << 0;
    QTest::newRow("65550 nothing") << 65550 << 0 << none << 0;
    QTest::newRow("65551 nothing") << 65551 << 0 << none << 0;
    QTest::newRow("65552 nothing") << 65552 << 0 << none << 0;
    QTest::newRow("65553 enterprise") << 65553 << 0 << "AppEnterpriseDlg" << 0;
    QTest::newRow("65554 enterprise from sms") << 65554 << 0 << "AppEnterpriseDlg" << 0;
    QTest::newRow("65555 startup") << 65555 << 0 << "AppStartupDlg" << 0;
    QTest::newRow("65556 sms") << 65556 << 0 << "AppAuthCodeLoginDlg" << 0;
    QTest::newRow("65557 enterprise, private entry") << 65557 << 1 << "AppEnterpriseDlg" << 0;
    QTest::newRow("65557 enterprise") << 65557 << 0 << "AppEnterpriseDlg" << 0;
    QTest::newRow("65558 enterprise, second kind") << 65558 << 1 << "AppEnterpriseDlg" << 0;
    QTest::newRow("65559 account for a meeting") << 65559 << 1 << "AppLoginDlg" << 0;
    QTest::newRow("65559 account") << 65559 << 0 << "AppLoginDlg" << 0;
    QTest::newRow("65560 startup") << 65560 << 0 << "AppStartupDlg" << 0;
    QTest::newRow("below the range") << 65536 << 0 << none << 0;
    QTest::newRow("above the range") << 65561 << 0 << none << 0;
}

// Sends each id through the hub with the register page up, then checks the page, the exits and the
// side effects: toast, log-in purpose, join user type, entry flags and prefilled number.
void TestAppDlgBase::hubIds()
{
    QFETCH(int, id);
    QFETCH(int, param);
    QFETCH(QString, page);
    QFETCH(int, exits);

    showPage(APP_MSG_REGISTER);
    AppEnterpriseDlg* enterprise = m_host->enterpriseDlg();
    // The two entry flags start as the opposite of what their own ids should leave. For 65557 with
    // the marker the flag starts false and must end true; with null it starts true and must end
    // false. A call that forgets to write the flag fails in both rows.
    enterprise->m_bPriAccountEntry = !param;
    enterprise->m_bSecondKindEntry = !param;
    enterprise->m_bFromSmsPage = false;
    // A second number lets the 65541 rows tell two outcomes apart: with a null parameter
    // 13700137000 stays, with the text it becomes 13900139000.
    m_host->authCodeLoginDlg()->authCodeWgt()->setAccountNumber(QStringLiteral("13700137000"));
    // The count is taken before the call and compared as a difference, so toasts from earlier rows
    // do not matter.
    const int toastsBefore = toastCount(QStringLiteral("请先登录账号"));
    LogCapture log;
    int marker = 0;
    QByteArray text("13900139000");
    // For value 1 the pointer just has to be non-null, so the address of a local int does. For
    // value 2 it points to the characters of a NUL-terminated text.
    void* pParam = param == 0 ? nullptr : param == 1 ? static_cast<void*>(&marker) : text.data();

    emit QGlobalData::Instance().sigAppUIMsg(id, pParam);

    QCOMPARE(visiblePage(), page);
    // An exit may be asked for from the event loop, so the check waits for it. Where 0 is expected
    // it passes at once and does not prove that no later exit follows.
    QTRY_COMPARE(m_exits.load(), exits);
    QVERIFY(!m_host->isMinimized());
    CGlobal& settings = CGlobal::Instance();
    // 65540 with a parameter means that a join has to log in first: it brings the toast, join user
    // type 2 and log-in purpose 1. 65559 with a parameter sets the purpose to 1 as well, but
    // brings no toast and leaves the user type at 0.
    const bool joinNeedsLogin = id == 65540 && param;
    QTRY_COMPARE(toastCount(QStringLiteral("请先登录账号")), toastsBefore + (joinNeedsLogin ? 1 : 0));
    QCOMPARE(settings.m_iJoinUserType, joinNeedsLogin ? 2 : 0);
    // The conditional operator binds more loosely than ||, so the whole expression in front of the
    // question mark picks between 1 and 0.
    QCOMPARE(settings.m_iLoginPurpose, joinNeedsLogin || (id == 65559 && param) ? 1 : 0);
    if (id == 65541)
        QCOMPARE(m_host->authCodeLoginDlg()->authCodeWgt()->getPhoneNumber(),
                 param == 2 ? QStringLiteral("13900139000") : QStringLiteral("13700137000"));
    if (id == 65557)
        QCOMPARE(enterprise->m_bPriAccountEntry, param != 0);
    if (id == 65558)
        QCOMPARE(enterprise->m_bSecondKindEntry, param != 0);
    // The flag was set to false above, so 65554 must turn it on, and the other ids, 65553 among
    // them, must leave it off.
    QCOMPARE(enterprise->m_bFromSmsPage, id == 65554);
    if (id == 65557)
        QVERIFY(log.contains(QStringLiteral("[APP]slotAppUIMsg APP_MSG_LOGIN_PRI_ACCOUNT")));
    if (id == 65559)
        QVERIFY(log.contains(QStringLiteral("[APP]slotAppUIMsg APP_MSG_LOGIN_INTER_ACCOUNT")));
}

// The ids that show the startup page when the start type is 0, by both routes.
void TestAppDlgBase::backToStartEndsProgramWhenStartedByChat_data()
{
    QTest::addColumn<bool>("hub");
    QTest::addColumn<int>("id");
    QTest::newRow("manage 65538") << false << 65538;
    QTest::newRow("manage 65539") << false << 65539;
    QTest::newRow("hub 65542") << true << 65542;
    QTest::newRow("hub 65544") << true << 65544;
    QTest::newRow("hub 65555") << true << 65555;
    QTest::newRow("hub 65560") << true << 65560;
}

// Started by the chat application there is no startup page to go back to:
// the program ends after 1200 ms instead.
void TestAppDlgBase::backToStartEndsProgramWhenStartedByChat()
{
    QFETCH(bool, hub);
    QFETCH(int, id);
    showPage(APP_MSG_REGISTER);
    // Set after the switch to the register page and undone by cleanup(). Type 1 is used here, type
    // 2 in resetDefaultWhenStartedByChatExits(); both count as started by the chat application.
    CGlobal::m_startType = 1;
    if (hub)
        emit QGlobalData::Instance().sigAppUIMsg(id, nullptr);
    else
        m_host->on_dialogManage(id, 0);
    // The register page is gone, and the startup page must not flash up during the delay before
    // the exit.
    QCOMPARE(visiblePage(), QString());
    // One round of events would already run an exit that was queued without a delay, so the check
    // below tells a delayed exit from an immediate one.
    QCoreApplication::processEvents();
    QCOMPARE(m_exits.load(), 0);   // not at once
    // kHangMs is an upper limit and not a waiting time: the macro returns as soon as the exit is
    // counted.
    QTRY_COMPARE_WITH_TIMEOUT(m_exits.load(), 1, TestWaits::kHangMs);
}

// 65549 by either route minimises and leaves the page; 65540 through the
// hub keeps what the user typed on the account page, through a manage
// signal it resets the page.
void TestAppDlgBase::accountPageResetOnlyThroughManage()
{
    showPage(APP_MSG_LOGIN_ACCOUNT);
    auto* edit = m_host->loginDlg()->loginWgt()->findChild<QLineEdit*>(QStringLiteral("accountEdit"));
    QVERIFY(edit);
    edit->setText(QStringLiteral("typed.user"));

    emit QGlobalData::Instance().sigAppUIMsg(65549, nullptr);
    QVERIFY(m_host->isMinimized());
    QCOMPARE(visiblePage(), QStringLiteral("AppLoginDlg"));
    // The host is restored between the two routes; otherwise the second check would pass on the
    // state the first one left.
    m_host->showNormal();
    m_host->on_dialogManage(65549, 0);
    QVERIFY(m_host->isMinimized());
    QCOMPARE(visiblePage(), QStringLiteral("AppLoginDlg"));
    m_host->showNormal();

    // Leaves the account page and comes back to it, so the text has to survive being hidden as
    // well as being shown again.
    showPage(APP_MSG_SMS_BACK_TO_STARTUP);
    showPage(APP_MSG_LOGIN_ACCOUNT);
    QCOMPARE(edit->text(), QStringLiteral("typed.user"));
    m_host->on_dialogManage(65540, 0);
    QCOMPARE(visiblePage(), QStringLiteral("AppLoginDlg"));
    QCOMPARE(edit->text(), QString());
}

// A number is taken over when it has 11 digits and starts with 1; otherwise the field ends up
// empty. Id 65547 reads it from the sms page and 65548 from the account page, and both follow the
// same rule.
void TestAppDlgBase::passwordResetPrefill_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("prefill");
    for (int id : {65547, 65548}) {
        const QString tag = id == 65547 ? QStringLiteral("sms ") : QStringLiteral("account ");
        QTest::newRow(qPrintable(tag + "11 digits")) << id << "13800138000" << "13800138000";
        QTest::newRow(qPrintable(tag + "10 digits")) << id << "1380013800" << "";
        QTest::newRow(qPrintable(tag + "12 digits")) << id << "138001380001" << "";
        QTest::newRow(qPrintable(tag + "starts with 2")) << id << "23800138000" << "";
        // "1380013800a" has 11 characters and starts with 1, so a check of length and first
        // character alone would let it through.
        QTest::newRow(qPrintable(tag + "letter")) << id << "1380013800a" << "";
        // The number is not trimmed: the leading space makes it 12 characters long, and it is
        // refused although the digits themselves are fine.
        QTest::newRow(qPrintable(tag + "spaces")) << id << " 13800138000" << "";
        QTest::newRow(qPrintable(tag + "empty")) << id << "" << "";
    }
}

void TestAppDlgBase::passwordResetPrefill()
{
    QFETCH(int, id);
    QFETCH(QString, phone);
    QFETCH(QString, prefill);
    if (id == 65547)
        m_host->authCodeLoginDlg()->authCodeWgt()->setAccountNumber(phone);
    else
        m_host->loginDlg()->setAccountNumber(phone);
    // Old text in the field makes the empty results mean something: they show that a refused
    // number clears the field and does not leave it as it was.
    m_host->fetchPasswordDlg()->setPhoneNumber(QStringLiteral("left over"));

    emit QGlobalData::Instance().sigAppUIMsg(id, nullptr);

    QCOMPARE(visiblePage(), QStringLiteral("AppFetchPasswordDlg"));
    QCOMPARE(m_host->fetchPasswordDlg()->phoneNumber(), prefill);
}

// Covers the two cases for a normal start: with the startup page up the call does nothing, and
// from another page it switches back even while the host is hidden.
void TestAppDlgBase::resetDefault()
{
    // With the startup page up, nothing changes: the join number stays.
    m_host->joinMeetingDlg()->findChild<QLineEdit*>()->setText(QStringLiteral("123456789"));
    m_host->resetDefault();
    QCOMPARE(visiblePage(), QStringLiteral("AppStartupDlg"));
    QCOMPARE(m_host->joinMeetingDlg()->meetingNumberText(), QStringLiteral("123456789"));

    showPage(APP_MSG_REGISTER);
    // Pages in a hidden host do not count as visible, so the switch can be confirmed only after
    // show() further down.
    m_host->hide();
    m_host->resetDefault();
    QVERIFY(!m_host->isVisible());   // never shows the host itself
    m_host->show();
    QCOMPARE(visiblePage(), QStringLiteral("AppStartupDlg"));
    QCOMPARE(m_exits.load(), 0);
}

// init() has left the startup page up, the case in which resetDefault() otherwise changes nothing.
// With this start type it must hide the host and ask for the exit all the same.
void TestAppDlgBase::resetDefaultWhenStartedByChatExits()
{
    CGlobal::m_startType = 2;
    m_host->resetDefault();
    QVERIFY(!m_host->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(m_exits.load(), 1, TestWaits::kHangMs);
}

// All four results share the three calls in common, which must come first. After them 2024 and
// 2034 read the system configuration, while 2025 and 2026 fetch the signal user by customer id and
// end with a join.
void TestAppDlgBase::loginSuccessSteps_data()
{
    QTest::addColumn<int>("msg");
    QTest::addColumn<QStringList>("calls");   // library calls in order; "65550" marks the hand-over
    const QStringList common{QStringLiteral("CZelSignalHelper::SetPublicParam"),
                             QStringLiteral("CZelAccountHelper::SetRefreshTokenEvents"),
                             QStringLiteral("CZelAccountHelper::GetUserInfoV2")};
    QTest::newRow("2024") << 2024
                          << common + QStringList{"CZelSignalHelper::GetSysConfig2", "sigLoginSuccess", "65550"};
    QTest::newRow("2025") << 2025
                          << common + QStringList{"CZelSignalHelper::GetSignalUserInfoByCustomerID", "sigLoginSuccess",
                                                  "65550", "CZelSignalHelper::EnterMeetingReg"};
    QTest::newRow("2026") << 2026
                          << common + QStringList{"CZelSignalHelper::GetSignalUserInfoByCustomerID", "sigLoginSuccess",
                                                  "CZelSignalHelper::EnterMeetingWithShareCode"};
    QTest::newRow("2034") << 2034
                          << common + QStringList{"CZelSignalHelper::GetSysConfig2", "sigLoginSuccess", "65550"};
}

// The common steps after a log-in, in order, then the hand-over by id:
// 2026 joins by share code without the main window, 2025 shows it and joins.
void TestAppDlgBase::loginSuccessSteps()
{
    QFETCH(int, msg);
    QFETCH(QStringList, calls);

    // The recorded join goes straight to the library; the number is unknown
    // there, so no room opens.
    CGlobal::Instance().m_bIsInvite = true;
    // Together with the invite flag this gives 2025 and 2026 a meeting to join; without them the
    // expected join calls would have nothing to act on.
    CGlobal::Instance().m_strRoomID = "999999999";
    QStringList order;
    // Merges library calls and signals into one sequence. It appends the calls recorded from the
    // given index on and returns the new end. If three calls are in the journal when
    // sigLoginSuccess fires, their names go in first, then the marker, and the next round starts
    // at index 3.
    auto journalSince = [&order](int from) {
        const QList<ZelSim::Call> all = ZelSim::journal();
        for (int i = from; i < all.size(); ++i)
            order << all.at(i).name;
        return all.size();
    };
    int seen = 0;
    QMetaObject::Connection onSuccess = connect(&QGlobalData::Instance(), &QGlobalData::sigLoginSuccess, this, [&] {
        seen = journalSince(seen);
        order << QStringLiteral("sigLoginSuccess");
    });
    QMetaObject::Connection onTo = connect(m_host, &AppDlgBase::appStartupTo, this, [&](int message, uint) {
        seen = journalSince(seen);
        order << QString::number(message);
    });

    ZelSim::post(msg);
    QVERIFY(ZelSim::settle());
    // Picks up the calls made after the last signal, for example EnterMeetingReg, which 2025 makes
    // after the hand-over.
    journalSince(seen);
    // The lambdas refer to local variables, while the sender and the context object outlive this
    // function. The connections have to be cut before it returns, or a later log-in would write to
    // variables that are gone.
    disconnect(onSuccess);
    disconnect(onTo);
    closeRoom();

    // Filters the journal down to the calls this test is about, so additional library calls made
    // while answers are handled do not break the comparison.
    const QStringList watched{QStringLiteral("CZelSignalHelper::SetPublicParam"),
                              QStringLiteral("CZelAccountHelper::SetRefreshTokenEvents"),
                              QStringLiteral("CZelAccountHelper::GetUserInfoV2"),
                              QStringLiteral("CZelSignalHelper::GetSysConfig2"),
                              QStringLiteral("CZelSignalHelper::GetSignalUserInfoByCustomerID"),
                              QStringLiteral("CZelSignalHelper::EnterMeetingReg"),
                              QStringLiteral("CZelSignalHelper::EnterMeetingWithShareCode"),
                              QStringLiteral("sigLoginSuccess"),
                              QStringLiteral("65550")};
    QStringList got;
    for (const QString& name : order)
        if (watched.contains(name))
            got << name;
    // The host's own steps: the first occurrence of each (answers may repeat some).
    got.removeDuplicates();
    QCOMPARE(got, calls);
    // The value 2 passed to the library is the same as the session type checked at the end.
    QCOMPARE(ZelSim::calls(QStringLiteral("CZelSignalHelper::SetPublicParam")).first().args, QVariantList{2});
    // The rows for 2025 and 2026 do not read the system configuration, and first() on an empty
    // list is not allowed.
    if (calls.contains(QStringLiteral("CZelSignalHelper::GetSysConfig2")))
        QCOMPARE(ZelSim::calls(QStringLiteral("CZelSignalHelper::GetSysConfig2")).first().args,
                 (QVariantList{true, false}));
    // Nobody is logged on in the simulation: not a public-cloud session.
    QCOMPARE(CGlobal::Instance().m_iSessionCloudType, 2);
    CGlobal::Instance().m_bIsInvite = false;
    CGlobal::Instance().m_strRoomID.clear();
}

// Link type "1" opens item 2 of the main window and "2" handles an invitation. Any other value,
// the empty one included, stays on item 0 without an invitation.
void TestAppDlgBase::loginSuccessThirdPartyByLinkType_data()
{
    QTest::addColumn<QString>("linkType");
    QTest::addColumn<bool>("invite");
    QTest::addColumn<uint>("homeItem");
    QTest::newRow("start page") << "1" << false << 2u;
    QTest::newRow("invitation") << "2" << true << 0u;
    QTest::newRow("other") << "3" << false << 0u;
    QTest::newRow("none") << "" << false << 0u;
}

void TestAppDlgBase::loginSuccessThirdPartyByLinkType()
{
    QFETCH(QString, linkType);
    QFETCH(bool, invite);
    QFETCH(uint, homeItem);
    // Has no parent, so the test deletes it itself at the end.
    auto* manager = new NorvaneAppManager(nullptr);
    // The main window the host hands over to (the manager's start-up builds it).
    QScopedPointer<MainUiDlg> main(new MainUiDlg(nullptr));
    // The manager just borrows the window; main stays its owner.
    manager->m_pMainUiDlg = main.data();
    QGlobalData::Instance().m_pAppManager = manager;
    CGlobal::Instance().m_qstrLaunchType = linkType;
    // This is a static value, so an id left by an earlier invitation would otherwise still be
    // there in this row.
    NorvaneAppManager::s_qstrInviteMeetingID.clear();
    QSignalSpy to(m_host, &AppDlgBase::appStartupTo);
    LogCapture log;

    ZelSim::post(2034);
    QVERIFY(ZelSim::settle());

    // The hand-over takes place once for every link type; the type decides just what happens
    // around it.
    QCOMPARE(to.count(), 1);
    QVERIFY(log.contains(QStringLiteral("[APP]WM_LOGIN_THIRD_SUCCESS")));
    QCOMPARE(log.contains(QStringLiteral("[APP]OnInvite")), invite);
    QCOMPARE(main->getMainUiMeetingWgtPtr()->currentItem(), homeItem);
    QGlobalData::Instance().m_pAppManager = nullptr;
    // Taken away before the manager is deleted, so that its destructor finds no window and main
    // can delete it afterwards.
    manager->m_pMainUiDlg = nullptr;
    delete manager;
}

void TestAppDlgBase::loginSuccessGoesToVisiblePage_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("account page") << "account";
    QTest::newRow("enterprise") << "enterprise";
    QTest::newRow("account frame QR page") << "accountQr";
    QTest::newRow("sms frame QR page") << "smsQr";
    // The counter-check: with no loading page and no QR page in front, both pages go on loading
    // and the session type is still 0 at the log line.
    QTest::newRow("startup page") << "startup";
}

// The success goes to the visible page before the common steps run: the
// loading pages stop loading; a QR page marks the session as public cloud
// (seen at the host's log line, before the host sets the final value).
void TestAppDlgBase::loginSuccessGoesToVisiblePage()
{
    QFETCH(QString, where);
    AppLoginWgt* account = m_host->loginDlg()->loginWgt();
    AppEnterpriseDlg* enterprise = m_host->enterpriseDlg();
    if (where == QLatin1String("account") || where == QLatin1String("accountQr")) {
        showPage(APP_MSG_LOGIN_ACCOUNT);
        // Sends the signal of the log-in widget directly instead of clicking. The frame then shows
        // its QR page and hides the log-in widget, so the account page is open but its log-in
        // widget is not the visible receiver.
        if (where == QLatin1String("accountQr"))
            emit account->loginWgtSignalSwitchToQrCode();
    } else if (where == QLatin1String("enterprise")) {
        showPage(APP_MSG_ENTERPRISE);
    } else if (where == QLatin1String("smsQr")) {
        showPage(APP_MSG_LOGIN_SMS);
        emit m_host->authCodeLoginDlg()->authCodeWgt()->authCodeWgtSignalSwitchToQrCode();
        QVERIFY(m_host->authCodeLoginDlg()->qrCodeWgt()->isVisible());
    }
    if (where == QLatin1String("accountQr")) {
        QVERIFY(m_host->loginDlg()->qrCodeWgt()->isVisible());
        QVERIFY(!account->isVisible());
    }
    // Both pages are set to loading whatever is on screen, so the one that stops shows who
    // received the result.
    account->displayLoading(true);
    enterprise->displayLoading(true);
    // Set after the page switches, so that nothing they do to the session type can be mistaken for
    // the effect of the success message.
    CGlobal::Instance().m_iSessionCloudType = 0;
    SuccessLogProbe probe;

    ZelSim::post(2024);
    QVERIFY(ZelSim::settle());

    // For "accountQr" the log-in widget is hidden behind the QR page and must still be loading,
    // although its frame is the visible page.
    QCOMPARE(account->isLoading(), where != QLatin1String("account"));
    QCOMPARE(enterprise->isLoading(), where != QLatin1String("enterprise"));
    const bool qr = where.endsWith(QLatin1String("Qr"));
    // "accountQr" and "smsQr" both end in "Qr" and expect 1; the other three rows expect the 0 set
    // above.
    QCOMPARE(probe.cloudTypeAtLog, qr ? 1 : 0);
    account->displayLoading(false);
    enterprise->displayLoading(false);
    showPage(APP_MSG_SMS_BACK_TO_STARTUP);
}

// The manager hid the log-in window: late results neither crash nor reach
// the hidden pages; the hand-over still happens.
void TestAppDlgBase::resultsAfterHostHidden()
{
    // Posts three results to a hidden host. The success must lead to exactly one hand-over without
    // bringing the window back.
    showPage(APP_MSG_LOGIN_ACCOUNT);
    AppLoginWgt* account = m_host->loginDlg()->loginWgt();
    account->displayLoading(true);
    m_host->hide();
    QSignalSpy to(m_host, &AppDlgBase::appStartupTo);

    ZelSim::post(2032);
    ZelSim::post(2024);
    ZelSim::post(2030);
    QVERIFY(ZelSim::settle());

    QVERIFY(!m_host->isVisible());
    QCOMPARE(to.count(), 1);
    QVERIFY(!account->isLoading());   // by 2032
    m_host->show();
}

// Tells three messages apart: 2031 hides the join button, 2030 shows it again and ends loading,
// and 2032 ends loading on both pages.
void TestAppDlgBase::loadingAndLayoutMessages()
{
    AppLoginWgt* account = m_host->loginDlg()->loginWgt();
    AppEnterpriseDlg* enterprise = m_host->enterpriseDlg();
    QPushButton* join = m_host->startupDlg()->joinMeetingButton();

    ZelSim::post(2031);
    QVERIFY(ZelSim::settle());
    QVERIFY(!join->isVisible());

    account->displayLoading(true);
    enterprise->displayLoading(true);
    ZelSim::post(2030);
    QVERIFY(ZelSim::settle());
    QVERIFY(join->isVisible());
    QVERIFY(!account->isLoading());
    QVERIFY(!enterprise->isLoading());

    // Loading is switched on again because 2030 has just ended it; without this 2032 would have
    // nothing left to do and the checks would pass anyway.
    account->displayLoading(true);
    enterprise->displayLoading(true);
    ZelSim::post(2032);
    QVERIFY(ZelSim::settle());
    QVERIFY(!account->isLoading());
    QVERIFY(!enterprise->isLoading());
    QCOMPARE(visiblePage(), QStringLiteral("AppStartupDlg"));   // the pages stay where they are
}

// The list holds every recorded call whose name matches "CZel" since init() cleared the journal,
// so an additional call fails too. The user info is fetched before the public parameter is set,
// the reverse of the order after 2024, and no hand-over follows.
void TestAppDlgBase::privateLoginFetchesUserInfo()
{
    QSignalSpy to(m_host, &AppDlgBase::appStartupTo);
    ZelSim::post(2035);
    QVERIFY(ZelSim::settle());
    QCOMPARE(TestSupport::callNames(QStringLiteral("CZel")),
             (QStringList{QStringLiteral("CZelAccountHelper::GetUserInfoV2"),
                          QStringLiteral("CZelSignalHelper::SetPublicParam")}));
    QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelSignalHelper::SetPublicParam")).args, QVariantList{2});
    QCOMPARE(to.count(), 0);
}

void TestAppDlgBase::chatLoginFailAsksChatToLogInAgain()
{
    CProcessHelper* helper = CProcessHelper::Instance();
    // The semaphore tells the chat application that a message is waiting. It has to be 0 at the
    // start, or the 1 expected below could come from something else.
    const int sem = helper->SendSemId();
    QVERIFY(sem >= 0);
    QCOMPARE(MySem_GetVal(sem), 0);
    LogCapture log;

    ZelSim::post(2203);
    QVERIFY(ZelSim::settle());

    QVERIFY(log.contains(QStringLiteral("WM_ZELCHAT_LOGIN_FAIL")));
    QCOMPARE(MySem_GetVal(sem), 1);
    // Plays the receiving side: it attaches read-only to the segment the message was written to.
    QSharedMemory segment(IpcEndpoints::segmentKestroveToMeeting());
    QVERIFY(segment.attach(QSharedMemory::ReadOnly));
    segment.lock();
    // Copies the content while the lock is held, so decoding works on bytes that can no longer
    // change and that stay valid after detach().
    const QByteArray bytes(static_cast<const char*>(segment.constData()), segment.size());
    segment.unlock();
    segment.detach();
    QCOMPARE(CProcessHelper::DecodeMessage(bytes).value_or(QString()), QStringLiteral("kestrove_relogin"));
    // Takes the count back down to 0, so the semaphore is left as it was found.
    QCOMPARE(MySem_P(sem), 0);   // the chat application takes it
    // 2203 leaves the program running, in contrast to 2204 in the next test.
    QCOMPARE(m_exits.load(), 0);
}

void TestAppDlgBase::chatLoginWithDataFailEndsProgram()
{
    const QString text = QStringLiteral("会议登录异常，请稍后重试");
    const int before = toastCount(text);
    ZelSim::post(2204);
    QVERIFY(ZelSim::settle());
    QTRY_COMPARE(toastCount(text), before + 1);
    QCOMPARE(m_exits.load(), 0);   // after a delay, not at once
    QTRY_COMPARE_WITH_TIMEOUT(m_exits.load(), 1, TestWaits::kHangMs);
}

// A short QR address that arrives with no QR page on screen is nobody's:
// the host frees it (LSan reports it otherwise).
void TestAppDlgBase::unclaimedShortUrlIsFreed()
{
    LogCapture log;
    // The message carries the address of a heap string as a number, and ownership goes with it:
    // whoever takes the message has to delete the string.
    ZelSim::post(WM_QRCODE_SHORT_URL, reinterpret_cast<uintptr_t>(new std::string("https://s.example/q/1")));
    ZelSim::post(WM_QRCODE_SHORT_URL, 0);   // no address at all
    showPage(APP_MSG_LOGIN_ACCOUNT);                        // the account page, its QR page hidden
    ZelSim::post(WM_QRCODE_SHORT_URL, reinterpret_cast<uintptr_t>(new std::string("https://s.example/q/2")));
    m_host->hide();
    // show() on a child of a hidden window marks it as wanted but does not make isVisible() true.
    // The host has to go by real visibility here and drop the address itself.
    m_host->loginDlg()->qrCodeWgt()->show();   // shown in a hidden window: not visible
    ZelSim::post(WM_QRCODE_SHORT_URL, reinterpret_cast<uintptr_t>(new std::string("https://s.example/q/3")));
    QVERIFY(ZelSim::settle());
    // Three of ours, and any answer to a QR page's own request that came
    // while no QR page was visible; LSan checks that each was freed.
    QVERIFY(log.lines().filter(QStringLiteral("address dropped")).size() >= 3);
    // Undoes the explicit show() while the host is still hidden, so the QR page does not turn up
    // on the account page later.
    m_host->loginDlg()->qrCodeWgt()->hide();
    m_host->show();
    showPage(APP_MSG_SMS_BACK_TO_STARTUP);
}

void TestAppDlgBase::shortUrlOfVisibleQrPageIsLeftToIt_data()
{
    QTest::addColumn<bool>("smsFrame");
    QTest::newRow("sms frame") << true;
    QTest::newRow("account frame") << false;
}

// The visible QR page takes the address and frees it; the host must not
// free it too (ASan reports a double free).
void TestAppDlgBase::shortUrlOfVisibleQrPageIsLeftToIt()
{
    QFETCH(bool, smsFrame);
    if (smsFrame) {
        showPage(APP_MSG_LOGIN_SMS);
        emit m_host->authCodeLoginDlg()->authCodeWgt()->authCodeWgtSignalSwitchToQrCode();
        QVERIFY(m_host->authCodeLoginDlg()->qrCodeWgt()->isVisible());
    } else {
        showPage(APP_MSG_LOGIN_ACCOUNT);
        emit m_host->loginDlg()->loginWgt()->loginWgtSignalSwitchToQrCode();
        QVERIFY(m_host->loginDlg()->qrCodeWgt()->isVisible());
    }
    // Opening the QR page may start a request of its own. Its answer is worked off first, so that
    // the log and the last drawing below belong to the address posted by this test.
    QVERIFY(ZelSim::settle());
    LogCapture log;
    ZelSim::post(WM_QRCODE_SHORT_URL, reinterpret_cast<uintptr_t>(new std::string("https://s.example/q/9")));
    QVERIFY(ZelSim::settle());
    QVERIFY(!log.contains(QStringLiteral("address dropped")));
    // The page drew the text it was handed.
    QCOMPARE(ZelSim::lastCall(QStringLiteral("CQRCodeHelper::GenerateQR")).args.value(0).toString(),
             QStringLiteral("https://s.example/q/9"));
    // Leaves the QR page and then works off what is still under way, so no answer runs into the
    // next test.
    showPage(APP_MSG_SMS_BACK_TO_STARTUP);
    QVERIFY(ZelSim::settle());
}

// Two QR pages on screen at once: the address is freed once and drawn by
// one page (each page freeing it was a double free under ASan).
void TestAppDlgBase::shortUrlReachesOneQrPageOnly()
{
    showPage(APP_MSG_LOGIN_SMS);
    emit m_host->authCodeLoginDlg()->authCodeWgt()->authCodeWgtSignalSwitchToQrCode();
    // The hub shows one page at a time, so the second frame is shown directly, past the host.
    m_host->loginDlg()->show();
    emit m_host->loginDlg()->loginWgt()->loginWgtSignalSwitchToQrCode();
    QVERIFY(m_host->authCodeLoginDlg()->qrCodeWgt()->isVisible());
    QVERIFY(m_host->loginDlg()->qrCodeWgt()->isVisible());
    // The pages' own requests are answered (and freed) first.
    QVERIFY(ZelSim::settle());
    // The pages have drawn their own addresses by now. Clearing the journal makes the count of
    // GenerateQR calls below stand for the posted address alone.
    ZelSim::clearJournal();

    ZelSim::post(WM_QRCODE_SHORT_URL, reinterpret_cast<uintptr_t>(new std::string("https://s.example/q/both")));
    QVERIFY(ZelSim::settle());
    const QList<ZelSim::Call> drawn = ZelSim::calls(QStringLiteral("CQRCodeHelper::GenerateQR"));
    QCOMPARE(drawn.size(), 1);
    QCOMPARE(drawn.first().args.value(0).toString(), QStringLiteral("https://s.example/q/both"));
    // This page was shown by hand, so it is also hidden by hand before the hub switches back to
    // the startup page.
    m_host->loginDlg()->hide();
    showPage(APP_MSG_SMS_BACK_TO_STARTUP);
    QVERIFY(ZelSim::settle());
}

void TestAppDlgBase::netCheckShowsLoginStyleOverHost()
{
    // Relies on earlier tests leaving no log-in style dialog behind.
    QVERIFY(!AppDlgBase::netCheckDialog(false));
    emit QGlobalData::Instance().sigNetCheck(nullptr, QPoint(10, 10));
    // A QPointer turns null when the object is deleted, which lets the test see the deletion
    // without touching a dead dialog.
    QPointer<DlgNetCheck> dlg = AppDlgBase::netCheckDialog(false);
    QVERIFY(dlg);
    QVERIFY(!dlg->isRoomStyle());
    QVERIFY(dlg->isVisible());
    QCOMPARE(dlg->parentWidget(), static_cast<QWidget*>(m_host));
    QVERIFY(!AppDlgBase::netCheckDialog(true));
    // A second request while it is open keeps it.
    emit QGlobalData::Instance().sigNetCheck(nullptr, QPoint(10, 10));
    QCOMPARE(AppDlgBase::netCheckDialog(false), dlg.data());
    QVERIFY(dlg->isVisible());
    dlg->close();   // the user closes it: it goes, and nothing waits hidden
    // The dialog is deleted later through the event loop. The deletion is delivered here, so that
    // the two checks after it see the result.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(dlg.isNull());
    QVERIFY(!AppDlgBase::netCheckDialog(false));
    // The next request makes a fresh one.
    emit QGlobalData::Instance().sigNetCheck(nullptr, QPoint(10, 10));
    // The dialog stays open when this test ends; the first row of the next test asks for it to go.
    QVERIFY(AppDlgBase::netCheckDialog(false) && AppDlgBase::netCheckDialog(false)->isVisible());
}

void TestAppDlgBase::netCheckDroppedWhenClosed_data()
{
    QTest::addColumn<int>("which");   // 0 log-in dialog, 1 room dialog, 2 null, 3 other widget
    QTest::newRow("log-in dialog") << 0;
    QTest::newRow("room dialog") << 1;
    QTest::newRow("null") << 2;
    QTest::newRow("other widget") << 3;
}

// sigHideNetCheck drops the dialog it names. Null stands for the room dialog, and an unrelated
// widget leaves both alone.
void TestAppDlgBase::netCheckDroppedWhenClosed()
{
    QFETCH(int, which);
    // makeNetCheckDialog() gives back the existing dialog if there is one and otherwise makes a
    // hidden one, so both kinds exist from here on whatever earlier rows dropped.
    QPointer<DlgNetCheck> login = AppDlgBase::makeNetCheckDialog(false);
    QPointer<DlgNetCheck> room = AppDlgBase::makeNetCheckDialog(true);
    QWidget other;
    QWidget* arg = which == 0 ? static_cast<QWidget*>(login) : which == 1 ? room.data() : which == 2 ? nullptr : &other;

    emit QGlobalData::Instance().sigHideNetCheck(arg);
    emit QGlobalData::Instance().sigHideNetCheck(arg);   // a second one for a dialog already replaced
    // Must come after both signals: until the deferred deletion is delivered, arg still points to
    // a live object, so the second signal may pass it again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The closed one goes; the next request makes a fresh one.
    const bool loginReplaced = which == 0;
    const bool roomReplaced = which == 1 || which == 2;
    QCOMPARE(login.isNull(), loginReplaced);
    QCOMPARE(room.isNull(), roomReplaced);
    QCOMPARE(AppDlgBase::netCheckDialog(false), loginReplaced ? nullptr : login.data());
    QCOMPARE(AppDlgBase::netCheckDialog(true), roomReplaced ? nullptr : room.data());
    DlgNetCheck* loginNow = AppDlgBase::makeNetCheckDialog(false);
    DlgNetCheck* roomNow = AppDlgBase::makeNetCheckDialog(true);
    // The same pointer must come back exactly when the dialog was not dropped. For row 0 the
    // log-in pointer is null by now and the fresh dialog differs from it, while the room dialog is
    // unchanged.
    QCOMPARE(loginNow == login.data(), !loginReplaced);
    QCOMPARE(roomNow == room.data(), !roomReplaced);
    QVERIFY(!loginNow->isRoomStyle() && roomNow->isRoomStyle());
    QVERIFY(!loginNow->isVisible() && !roomNow->isVisible());
}

// The end of a meeting just hides the room dialog: the same object is still there afterwards,
// while sigHideNetCheck would have dropped it.
void TestAppDlgBase::netCheckRoomHiddenOnMeetingEnd()
{
    DlgNetCheck* room = AppDlgBase::makeNetCheckDialog(true);
    room->show();
    emit MeetingController::Instance()->sigEndMeeting(MEETING_END_LEAVE, QString());
    QVERIFY(!room->isVisible());
    QCOMPARE(AppDlgBase::netCheckDialog(true), room);
}

void TestAppDlgBase::setupMenuAtButton()
{
    emit QGlobalData::Instance().sigShowSetupMenu(nullptr, QPoint(300, 200));
    QList<DlgMenuSetup*> menus = m_host->findChildren<DlgMenuSetup*>();
    QCOMPARE(menus.size(), 1);
    DlgMenuSetup* menu = menus.first();
    QVERIFY(menu->isVisible());
    // The menu is asked for at x 300 and opens at x 242, so it is moved 58 pixels to the left; y
    // stays at 200.
    QCOMPARE(menu->pos(), QPoint(242, 200));

    // A click on its item asks for the network check and the menu goes.
    QSignalSpy netCheck(&QGlobalData::Instance(), &QGlobalData::sigNetCheck);
    QPointer<DlgMenuSetup> guard(menu);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->itemRect().center());
    QCOMPARE(netCheck.count(), 1);
    // The menu was requested with a null widget, yet the network check names the host.
    QCOMPARE(netCheck.first().value(0).value<QWidget*>(), static_cast<QWidget*>(m_host));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(guard.isNull());
    // The click also opened the log-in style dialog over the host. It is closed so that it does
    // not stay on screen after this test.
    if (DlgNetCheck* dlg = AppDlgBase::netCheckDialog(false))
        dlg->close();
}

// A press on the host sends one signal that closes date pickers, with the host as its argument,
// and one that closes combo box lists. A hidden host must send nothing, so the count stays at 1
// after the second press.
void TestAppDlgBase::pressClosesPopupsElsewhere()
{
    QSignalSpy pickers(&QGlobalData::Instance(), &QGlobalData::sigMainUiSelectAppointDateTime);
    QSignalSpy combos(&QGlobalData::Instance(), &QGlobalData::sigMeetingRoomComboxPopupHide);
    QTest::mousePress(m_host, Qt::LeftButton, {}, QPoint(5, 500));
    QTest::mouseRelease(m_host, Qt::LeftButton, {}, QPoint(5, 500));
    QCOMPARE(pickers.count(), 1);
    QCOMPARE(pickers.first().value(0).value<QObject*>(), static_cast<QObject*>(m_host));
    QCOMPARE(combos.count(), 1);

    m_host->hide();
    QTest::mousePress(m_host, Qt::LeftButton, {}, QPoint(5, 500));
    QTest::mouseRelease(m_host, Qt::LeftButton, {}, QPoint(5, 500));
    QCOMPARE(pickers.count(), 1);
    m_host->show();
}

void TestAppDlgBase::dragMovesWindow()
{
    m_host->move(100, 100);
    const QPoint start = m_host->pos();
    const QPoint local(20, 20);
    // Builds the move event by hand, with exact global positions and button state. The local
    // position is worked out anew each time because the host has moved since the press.
    auto moveTo = [this](const QPoint& global, Qt::MouseButtons buttons) {
        QMouseEvent move(QEvent::MouseMove, m_host->mapFromGlobal(global), global, Qt::NoButton, buttons,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(m_host, &move);
    };
    // Worked out once before the host moves; all later positions are offsets from this point.
    const QPoint pressGlobal = m_host->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, pressGlobal, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_host, &press);
    moveTo(pressGlobal + QPoint(50, 30), Qt::LeftButton);
    QCOMPARE(m_host->pos(), start + QPoint(50, 30));
    // The offset counts from the press and not from the last move: after (50, 30) and (60, 40) the
    // host stands at start + (60, 40) and not at start + (110, 70).
    moveTo(pressGlobal + QPoint(60, 40), Qt::LeftButton);
    QCOMPARE(m_host->pos(), start + QPoint(60, 40));

    QMouseEvent release(QEvent::MouseButtonRelease, local, pressGlobal + QPoint(60, 40), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_host, &release);
    // After the release a move without a button must not drag, so the host keeps its place
    // although the pointer is far away.
    moveTo(pressGlobal + QPoint(200, 200), Qt::NoButton);
    QCOMPARE(m_host->pos(), start + QPoint(60, 40));
}

// What the rows fix: the third counted press opens the selector and counting starts over. On a new
// host the first press counts. A press 400 ms or more after the one before sets the count to zero
// and does not count itself.
void TestAppDlgBase::rightClickGesture_data()
{
    QTest::addColumn<QList<int>>("times");   // ms of each right-button press
    QTest::addColumn<QString>("opens");      // per press: '1' the selector opened on it
    QTest::newRow("three quick presses at start") << QList<int>{0, 100, 200} << "001";
    QTest::newRow("two quick presses") << QList<int>{0, 100} << "00";
    // The press at 500 comes 400 ms after the one before and restarts the count at zero. 600, 700
    // and 800 are then the three counted presses, so the sixth press opens.
    QTest::newRow("a slow one restarts") << QList<int>{0, 100, 500, 600, 700, 800} << "000001";
    // The press at 500 is slow; 899 and 1298 each follow after 399 ms and count, which makes two,
    // one short of opening.
    QTest::newRow("exactly 400 ms is slow") << QList<int>{0, 100, 500, 899, 1298} << "00000";
    // 200 opens the selector. 2000 is slow and does not count, so 2100, 2200 and 2300 are needed
    // and the fourth press after the pause opens it.
    QTest::newRow("four after a pause later")
        << QList<int>{0, 100, 200, 2000, 2100, 2200, 2300} << "0010001";
    // The count starts over after opening: 0, 100 and 200 open it once, then 300, 400 and 500 open
    // it again.
    QTest::newRow("quick presses go on counting") << QList<int>{0, 100, 200, 300, 400, 500} << "001001";
}

// Quick right-button presses on the host open the environment selector; the
// clock is the test's, so no waiting.
void TestAppDlgBase::rightClickGesture()
{
    QFETCH(QList<int>, times);
    QFETCH(QString, opens);
    // A new host per row, so neither the count nor the time of the last press carries over.
    AppDlgBase host(nullptr);
    host.show();
    qint64 now = 0;
    // Has to be set before the first press. The large base gives values of the size of real
    // millisecond clocks; the gaps between presses come from now alone.
    host.setClock([&now] { return now + 1700000000000LL; });
    QString got;
    for (int t : times) {
        now = t;
        QTest::mousePress(&host, Qt::RightButton, {}, QPoint(5, 500));
        QTest::mouseRelease(&host, Qt::RightButton, {}, QPoint(5, 500));
        // The selector does not exist before the first opening, so the pointer is checked before
        // it is used.
        const bool open = host.envSelectDlg() && host.envSelectDlg()->isVisible();
        got += open ? QLatin1Char('1') : QLatin1Char('0');
        // Hidden again after each opening; otherwise it would still be visible at the next press
        // and that press would be counted as an opening too.
        if (open)
            host.envSelectDlg()->hide();
    }
    QCOMPARE(got, opens);
    if (host.envSelectDlg())
        QCOMPARE(host.envSelectDlg()->parentWidget(), static_cast<QWidget*>(&host));
    // Left presses do not count.
    QTest::mousePress(&host, Qt::LeftButton, {}, QPoint(5, 500));
    QTest::mouseRelease(&host, Qt::LeftButton, {}, QPoint(5, 500));
}

// Closing the window does not close it directly: the close event is refused, so close() returns
// false and the host stays visible. Instead it asks for the tray icon to be removed and emits
// appStartupClose with (65537, 0), the same values as the manage id 65537.
void TestAppDlgBase::closeQuits()
{
    QSignalSpy close(m_host, &AppDlgBase::appStartupClose);
    QSignalSpy tray(&QGlobalData::Instance(), &QGlobalData::sigDeleteTrayIcon);
    LogCapture log;
    QVERIFY(!m_host->close());
    QVERIFY(m_host->isVisible());
    QCOMPARE(close.count(), 1);
    QCOMPARE(close.first(), (QVariantList{65537, 0u}));
    QCOMPARE(tray.count(), 1);
    QVERIFY(log.contains(QStringLiteral("[APP]closeEvent ignore")));
}

ZEL_TEST_MAIN(TestAppDlgBase)
#include "tst_appdlgbase.moc"
