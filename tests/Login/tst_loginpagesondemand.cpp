// The log-in host builds its start page with itself and every other page on
// first use: what a page reached for the first time must still have (its
// place, its wiring, the state handed to it) and what must not build one.
#include "../Controller/ControllerTestSupport.h"

#include "Login/AppDlgBase.h"
#include "Login/appauthcodelogindlg.h"
#include "Login/appauthcodewgt.h"
#include "Login/appenterprisedlg.h"
#include "Login/appfetchpassworddlg.h"
#include "Login/appjoinmeetingdlg.h"
#include "Login/applogindlg.h"
#include "Login/appregisterdlg.h"
#include "Login/appstartupdlg.h"

#include <QFrame>
#include <QLineEdit>

using namespace ControllerTest;

namespace {

// Pages of the host, found by their object names as children of its frame.
QList<QWidget*> framePages(const AppDlgBase& host, const QString& name)
{
    const auto* frame = host.findChild<QFrame*>(QStringLiteral("appDlgBaseFrame"));
    return frame ? frame->findChildren<QWidget*>(name, Qt::FindDirectChildrenOnly) : QList<QWidget*>{};
}

const QStringList kLaterPages{QStringLiteral("AppLoginDlg"),       QStringLiteral("AppAuthCodeLoginDlg"),
                              QStringLiteral("AppRegisterDlg"),    QStringLiteral("AppJoinMeetingDlg"),
                              QStringLiteral("AppFetchPasswordDlg"), QStringLiteral("AppEnterpriseDlg")};

// The page's own way back to the start page.
void askForStart(QWidget* page)
{
    if (auto* p = qobject_cast<AppLoginDlg*>(page))
        emit p->appLoginDlgManageSignal(APP_MSG_HOST_SHOW_STARTUP, 0);
    else if (auto* p = qobject_cast<AppAuthCodeLoginDlg*>(page))
        emit p->appAuthCodeLoginDlgManageSignal(APP_MSG_HOST_SHOW_STARTUP, 0);
    else if (auto* p = qobject_cast<AppRegisterDlg*>(page))
        emit p->appRegisterDlgManageSignal(APP_MSG_HOST_SHOW_STARTUP, 0);
    else if (auto* p = qobject_cast<AppJoinMeetingDlg*>(page))
        emit p->appJoinMeetingDlgManageSignal(APP_MSG_HOST_SHOW_STARTUP, 0);
    else if (auto* p = qobject_cast<AppFetchPasswordDlg*>(page))
        emit p->appFetchPasswordDlgManageSignal(APP_MSG_HOST_SHOW_STARTUP, 0);
    else   // the enterprise page speaks through the hub only
        emit QGlobalData::Instance().sigAppUIMsg(APP_MSG_ENTERPRISE_BACK_TO_STARTUP, nullptr);
}

} // namespace

class TestLoginPagesOnDemand : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void onlyTheStartPageIsBuiltFirst();
    void firstVisitBuildsAWiredPage_data();
    void firstVisitBuildsAWiredPage();
    void firstVisitGetsTheHandedText_data();
    void firstVisitGetsTheHandedText();
    void resultsBuildNoPage();

private:
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
};

void TestLoginPagesOnDemand::initTestCase()
{
    m_data = std::make_unique<TestSupport::ScopedUserData>();
    ProcessExit::setHook([](int) {});
    freshState("demo", false);
}

void TestLoginPagesOnDemand::cleanupTestCase()
{
    ZelSim::settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    waitForDetachedWriters();
    ProcessExit::setHook({});
    m_data.reset();
}

void TestLoginPagesOnDemand::init()
{
    freshState("demo", false);
    CGlobal::m_startType = 0;
}

void TestLoginPagesOnDemand::onlyTheStartPageIsBuiltFirst()
{
    AppDlgBase host(nullptr);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host, TestWaits::kHangMs));
    QCOMPARE(framePages(host, QStringLiteral("AppStartupDlg")).size(), 1);
    QVERIFY(host.startupDlg()->isVisible());
    for (const QString& name : kLaterPages)
        QVERIFY2(framePages(host, name).isEmpty(), qPrintable(name));
    QCOMPARE(host.builtPages(), QList<QWidget*>{host.startupDlg()});
}

void TestLoginPagesOnDemand::firstVisitBuildsAWiredPage_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("hubId");   // 0: reached through the host's own manage id below
    QTest::addColumn<int>("manageId");

    QTest::newRow("account") << "AppLoginDlg" << int(APP_MSG_LOGIN_ACCOUNT) << 0;
    QTest::newRow("sms") << "AppAuthCodeLoginDlg" << int(APP_MSG_LOGIN_SMS) << 0;
    QTest::newRow("register") << "AppRegisterDlg" << int(APP_MSG_REGISTER) << 0;
    QTest::newRow("join") << "AppJoinMeetingDlg" << 0 << int(APP_MSG_JOIN_MEETING);
    QTest::newRow("password reset") << "AppFetchPasswordDlg" << int(APP_MSG_FETCH_PWD_FROM_ACCOUNT) << 0;
    QTest::newRow("enterprise") << "AppEnterpriseDlg" << int(APP_MSG_ENTERPRISE) << 0;
}

// Reached for the first time the page sits on the frame like the others, is
// the one page shown, answers its own way back, and is built once only.
void TestLoginPagesOnDemand::firstVisitBuildsAWiredPage()
{
    QFETCH(QString, page);
    QFETCH(int, hubId);
    QFETCH(int, manageId);

    AppDlgBase host(nullptr);
    host.show();
    const auto visit = [&] {
        if (hubId)
            emit QGlobalData::Instance().sigAppUIMsg(hubId, nullptr);
        else
            host.on_dialogManage(manageId, 0);
    };
    for (int round = 0; round < 2; ++round) {
        visit();
        const QList<QWidget*> built = framePages(host, page);
        QCOMPARE(built.size(), 1);
        QWidget* shown = built.first();
        QVERIFY(shown->isVisible());
        QVERIFY(!shown->isWindow());
        QCOMPARE(shown->pos(), QPoint(0, 0));
        QVERIFY(!host.startupDlg()->isVisible());

        askForStart(shown);
        QVERIFY(host.startupDlg()->isVisible());
        QVERIFY(!shown->isVisible());
    }
}

void TestLoginPagesOnDemand::firstVisitGetsTheHandedText_data()
{
    QTest::addColumn<int>("manageId");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("account") << int(APP_MSG_LOGIN_ACCOUNT) << QByteArray("zhang.san");
    QTest::newRow("sms") << int(APP_MSG_LOGIN_SMS) << QByteArray("13800138000");
}

// A number handed over with the first navigation reaches the page built for it.
void TestLoginPagesOnDemand::firstVisitGetsTheHandedText()
{
    QFETCH(int, manageId);
    QFETCH(QByteArray, text);

    AppDlgBase host(nullptr);
    host.show();
    host.on_dialogManage(manageId, reinterpret_cast<unsigned long>(text.constData()));
    if (manageId == APP_MSG_LOGIN_ACCOUNT)
        QCOMPARE(host.loginDlg()->loginWgt()->getPhoneNumber(), QString::fromLatin1(text));
    else
        QCOMPARE(host.authCodeLoginDlg()->authCodeWgt()->getPhoneNumber(), QString::fromLatin1(text));
}

// The library's answers that concern pages leave unbuilt pages unbuilt; the
// start page still takes its own.
void TestLoginPagesOnDemand::resultsBuildNoPage()
{
    AppDlgBase host(nullptr);
    host.show();
    QPushButton* join = host.startupDlg()->joinMeetingButton();

    ZelSim::post(WM_STARTUP_BUTTONS_HIDE);
    QVERIFY(ZelSim::settle());
    QVERIFY(!join->isVisible());
    ZelSim::post(WM_LOGIN_ANONYMOUS_SUCCESS);
    ZelSim::post(WM_LOGIN_FAIL);
    ZelSim::post(WM_QRCODE_SHORT_URL, reinterpret_cast<uintptr_t>(new std::string("https://s.example/q/9")));
    QVERIFY(ZelSim::settle());
    QVERIFY(join->isVisible());

    // The number of a page not built yet is empty: the reset page gets none.
    emit QGlobalData::Instance().sigAppUIMsg(APP_MSG_FETCH_PWD_FROM_SMS, nullptr);
    for (const QString& name : kLaterPages) {
        if (name == QLatin1String("AppFetchPasswordDlg"))
            continue;
        QVERIFY2(framePages(host, name).isEmpty(), qPrintable(name));
    }
    QCOMPARE(host.fetchPasswordDlg()->phoneNumber(), QString());
}

ZEL_TEST_MAIN(TestLoginPagesOnDemand)
#include "tst_loginpagesondemand.moc"
