// A new user at the log-in window: a log-in with a wrong password given up,
// then a join without an account from the start page. A public meeting asks
// for an account first (the account page of a log-in for a join), and the
// password nobody asked to keep is gone by then; a meeting of an
// organisation's own cloud is joined without an account.
#include "../Controller/ControllerTestSupport.h"

#include "Component/ComboBoxListForMainUi.h"
#include "Login/AppBottomBtn.h"
#include "Login/AppDlgBase.h"
#include "Login/appauthcodelogindlg.h"
#include "Login/appauthcodewgt.h"
#include "Login/appjoinmeetingdlg.h"
#include "Login/applogindlg.h"
#include "Login/appstartupdlg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

using namespace ControllerTest;

namespace {

void click(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

void typeInto(QWidget* field, const QString& text)
{
    click(field);
    TestSupport::typeIntoKeyboardFocus(text);
}

// The entries the bottom bar shows, left to right.
QStringList barEntries(const AppBottomBtn* bar)
{
    QList<QPushButton*> shown;
    for (QPushButton* b : {bar->accountButton(), bar->codeButton(), bar->companyButton(), bar->registerButton()})
        if (b->isVisible() && b->width() > 0)
            shown << b;
    std::sort(shown.begin(), shown.end(), [](QPushButton* l, QPushButton* r) { return l->x() < r->x(); });
    QStringList texts;
    for (QPushButton* b : shown)
        texts << b->text();
    return texts;
}

} // namespace

class TstGuestJoin : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;
    std::unique_ptr<AppDlgBase> m_host;

private slots:
    void initTestCase() { m_run.begin(); }
    void cleanupTestCase() { m_run.end(); }
    void init()
    {
        freshState("", false);
        CGlobal::Instance().m_iLoginPurpose = 0;
        ZelSim::setSilent(QStringLiteral("CZelSignalHelper::EnterMeetingReg"));
        m_host = std::make_unique<AppDlgBase>();
        m_host->show();
        QVERIFY(QTest::qWaitForWindowActive(m_host.get(), TestWaits::kHangMs));
    }
    void cleanup()
    {
        QVERIFY(ZelSim::settle());
        m_host.reset();
        clearToasts();
        CGlobal::Instance().m_iLoginPurpose = 0;
    }

    void joinWithoutAccount_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("asksForAccount");
        QTest::newRow("public meeting") << QStringLiteral("100000001") << true;
        QTest::newRow("meeting of an organisation's cloud") << QStringLiteral("200000001") << false;
    }
    void joinWithoutAccount()
    {
        QFETCH(QString, number);
        QFETCH(bool, asksForAccount);

        // A log-in with a wrong password, given up.
        click(m_host->startupDlg()->loginButton());
        QTRY_VERIFY(m_host->authCodeLoginDlg()->isVisible());
        click(m_host->authCodeLoginDlg()->authCodeWgt()->bottomBar()->accountButton());
        AppLoginWgt* account = m_host->loginDlg()->loginWgt();
        QTRY_VERIFY(account->isVisible());
        account->accountEdit()->clear();
        typeInto(account->accountEdit(), QStringLiteral("demo"));
        typeInto(account->passwordEdit(), QStringLiteral("wrong99"));
        QVERIFY(!account->keepPasswordCheck()->isChecked());
        click(account->agreeCheck());
        click(account->loginButton());
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(!account->isLoading());
        QCOMPARE(account->passwordEdit()->text(), QStringLiteral("wrong99"));   // there to be corrected
        click(account->backButton());
        QTRY_VERIFY(m_host->startupDlg()->isVisible());

        // The join without an account.
        click(m_host->startupDlg()->joinMeetingButton());
        AppJoinMeetingDlg* join = m_host->joinMeetingDlg();
        QTRY_VERIFY(join->isVisible());
        QVERIFY(ZelSim::settle());
        typeInto(join->numberBox()->lineEdit(), number);
        join->nameEdit()->clear();
        typeInto(join->nameEdit(), QStringLiteral("guest"));
        click(join->joinButton());
        QVERIFY(ZelSim::settle());

        if (asksForAccount) {
            QTRY_VERIFY(account->isVisible());
            QVERIFY(!join->isVisible());
            QCOMPARE(toastCount(QStringLiteral("请先登录账号")), 1);
            QCOMPARE(account->accountEdit()->text(), QStringLiteral("demo"));
            QVERIFY2(account->passwordEdit()->text().isEmpty(), "the password given up is not kept");
            QVERIFY(!account->keepPasswordCheck()->isChecked());
            // A log-in for a join offers the ways that lead to an account of this cloud.
            QCOMPARE(barEntries(account->bottomBar()),
                     (QStringList{QStringLiteral("注册"), QStringLiteral("验证码登录")}));
            ZEL_COMPARE_CALLS("CZelSignalHelper::EnterMeetingReg", 0);
        } else {
            QCOMPARE(toastCount(QStringLiteral("请先登录账号")), 0);
            QVERIFY(!account->isVisible());
            QVERIFY(join->isVisible());
            ZEL_COMPARE_CALLS("CZelSignalHelper::EnterMeetingReg", 1);
            QCOMPARE(lastArgs(QStringLiteral("CZelSignalHelper::EnterMeetingReg")).value(0).toString(), number);
        }
    }
};

ZEL_PROGRAM_TEST_MAIN(TstGuestJoin)
#include "tst_guestjoin.moc"
