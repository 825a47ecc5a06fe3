// The enterprise log-in page: the password filter over every character, the
// checks and the entry kind of the request, one request at a time, the
// stored account and the way back.
#include "TestSupport.h"
#include "LoginPageFixture.h"

#include "CGlobal.h"
#include "Common/Toast.h"
#include "Common/WindowIds.h"
#include "Common/utility.h"
#include "Login/AppBottomBtn.h"
#include "Login/appenterprisedlg.h"
#include "QGlobalDataSignals.h"

#include "../App/MessageCapture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>

namespace {
// Goes to the fixture's start() and to ZelSim::lastCall(). The ZEL_COMPARE_CALLS lines spell the
// same name out as a literal, so a rename has to reach both places.
const char kLogin[] = "CZelAccountHelper::LoginV2";

} // namespace

// Qt Test runs init() and cleanup() around every data row, so each row opens the page anew. A test
// fills the fields through the accessors below and triggers the log-in by click, key or direct
// slot call. It then reads the result from outside the page: the toasts, the journal of recorded
// calls, CGlobal, or the ids sent through QGlobalDataSignals.
class TstEnterpriseDlg : public QObject {
    Q_OBJECT

    LoginTest::LoginPage<AppEnterpriseDlg> m_dlg;

    // Finds a widget by object name and type together. findChild() gives null when either does not
    // match, and most callers use the result at once, so the names passed here have to follow the
    // object names of the form.
    template <typename T>
    T* child(const char* name) const
    {
        return m_dlg->findChild<T*>(QLatin1String(name));
    }
    QLineEdit* account() const { return child<QLineEdit>("accountEdit"); }
    QLineEdit* password() const { return child<QLineEdit>("passwordEdit"); }
    QCheckBox* agree() const { return child<QCheckBox>("checkBoxAgree"); }
    QPushButton* loginButton() const { return child<QPushButton>("loginButton"); }

    // Takes the first argument of each recorded emission in the order sent. Comparing the list
    // therefore checks the ids, their order and their number in one step.
    QList<int> uiIds(const QSignalSpy& spy) const
    {
        QList<int> ids;
        for (const QList<QVariant>& args : spy)
            ids << args.first().toInt();
        return ids;
    }

private slots:
    void init()
    {
        m_dlg.start({kLogin});
        m_dlg.open();
    }

    void cleanup() { m_dlg.finish(); }

    void form()
    {
        QCOMPARE(child<QLabel>("labelOALogin")->text(), QStringLiteral("企业账号登录"));
        QCOMPARE(child<QLabel>("labelEnterpaise")->text(), QStringLiteral("所属企业"));
        QCOMPARE(account()->placeholderText(), QStringLiteral("请输入Norvane邮箱前缀"));
        QCOMPARE(password()->placeholderText(), QStringLiteral("请输入Norvane邮箱密码"));
        QCOMPARE(account()->maxLength(), 60);
        QCOMPARE(password()->maxLength(), 40);
        QCOMPARE(loginButton()->geometry(), QRect(40, 320, 260, 44));
        // y plus height is the first pixel row below the field, so the line has to leave a gap of
        // 7 pixels. The expected value is computed from the field and stays right if both move
        // together.
        QCOMPARE(child<QFrame>("lineAfterAccount")->y(), account()->y() + account()->height() + 7);
        auto* bar = m_dlg->findChild<AppBottomBtn*>();
        // Leaves the test before a missing bar is dereferenced below.
        QVERIFY(bar);
        QCOMPARE(bar->pageType(), 1);
        QCOMPARE(bar->pos(), QPoint(0, 480));
    }

    // Every character is judged, wherever it sits: a pasted password with a
    // forbidden character inside is refused whole.
    void passwordFilter_data()
    {
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("ASCII") << QStringLiteral("Ab3$") << true;
        QTest::newRow("Chinese at the end") << QStringLiteral("ab中") << false;
        QTest::newRow("Chinese inside") << QStringLiteral("ab中cd") << false;
        QTest::newRow("Chinese first") << QStringLiteral("中abc") << false;
        // The emoji lies outside the basic plane and takes two QChars, so the filter meets a
        // surrogate pair here, not one character.
        QTest::newRow("emoji inside") << QString::fromUtf8("a😀b") << false;
        QTest::newRow("no-break space inside") << QStringLiteral("a\u00A0b") << false;
        // A tab is ASCII but not printable, so a filter that only asked for codes below 128 would
        // let it through.
        QTest::newRow("tab inside") << QStringLiteral("a\tb") << false;
    }
    // Starts from a field that already holds "k9" and inserts the row's text in one piece, as a
    // paste would. "Ab3$" has to give "k9Ab3$"; a refused text has to leave exactly "k9", so
    // neither a partial insert nor an emptied field passes.
    void passwordFilter()
    {
        QFETCH(QString, inserted);
        QFETCH(bool, accepted);
        QTest::keyClicks(password(), QStringLiteral("k9"));
        // Created after the typing, so only lines logged from the insert on are examined.
        MessageCapture log;
        password()->insert(inserted);
        QCOMPARE(password()->text(), accepted ? QStringLiteral("k9") + inserted : QStringLiteral("k9"));
        // "k9" is part of the field's text whether the insert was taken or refused, so finding it
        // in a line would mean that the password was logged.
        for (const QString& line : log.lines())
            QVERIFY2(!line.contains(QStringLiteral("k9")), qPrintable(line));
    }

    // Each failing row breaks one condition only, so its toast belongs to that condition and the
    // rows do not depend on the order of the checks. An empty toast means that the request is
    // expected to go out.
    void checks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pwd");
        QTest::addColumn<bool>("agreed");
        QTest::addColumn<QString>("toast");
        QTest::newRow("no account") << QString() << QStringLiteral("x") << true << QStringLiteral("请输入账号");
        QTest::newRow("underscore first") << QStringLiteral("_li") << QStringLiteral("x") << true
                                          << QStringLiteral("账号输入格式有误");
        // 43 characters still fit the field's limit of 60, so setText() does not cut the name and
        // the page's own check has to refuse it.
        QTest::newRow("43 characters") << QString(43, QLatin1Char('b')) << QStringLiteral("x") << true
                                       << QStringLiteral("账号输入格式有误");
        QTest::newRow("no password") << QStringLiteral("li") << QString() << true << QStringLiteral("密码为空");
        QTest::newRow("no consent") << QStringLiteral("li") << QStringLiteral("x") << false
                                    << QStringLiteral("请先阅读并同意《服务协议》和《隐私政策》");
        QTest::newRow("good") << QStringLiteral("l") << QStringLiteral("x") << true << QString();
    }
    void checks()
    {
        QFETCH(QString, name);
        QFETCH(QString, pwd);
        QFETCH(bool, agreed);
        QFETCH(QString, toast);
        account()->setText(name);
        password()->setText(pwd);
        agree()->setChecked(agreed);
        // Earlier toasts would otherwise be counted with those of the click.
        ToastProbe::clearToasts();
        QTest::mouseClick(loginButton(), Qt::LeftButton);
        if (toast.isEmpty()) {
            QCOMPARE(ToastProbe::toastTexts(), QStringList());
            ZEL_COMPARE_CALLS("CZelAccountHelper::LoginV2", 1);
            QCOMPARE(CGlobal::Instance().m_iSessionCloudType, 2);
            // The page has to be in its loading state as soon as the click returns.
            QVERIFY(m_dlg->isLoading());
        } else {
            QCOMPARE(ToastProbe::toastTexts(), QStringList{toast});
            ZEL_COMPARE_CALLS("CZelAccountHelper::LoginV2", 0);
            // A refused log-in must leave the cloud type at 0; the value 2 belongs to a request
            // that was really sent.
            QCOMPARE(CGlobal::Instance().m_iSessionCloudType, 0);
        }
    }

    void entryKind_data()
    {
        QTest::addColumn<bool>("priAccount");
        QTest::addColumn<bool>("secondKind");
        QTest::addColumn<int>("kind");
        QTest::newRow("plain") << false << false << 0;
        QTest::newRow("private account") << true << false << 1;
        QTest::newRow("second kind") << false << true << 2;
        // With both flags set the private account wins: the kind is 1, not 2.
        QTest::newRow("both") << true << true << 1;
    }
    void entryKind()
    {
        QFETCH(bool, priAccount);
        QFETCH(bool, secondKind);
        QFETCH(int, kind);
        m_dlg->m_bPriAccountEntry = priAccount;
        m_dlg->m_bSecondKindEntry = secondKind;
        account()->setText(QStringLiteral("li"));
        password()->setText(QStringLiteral("Pw-1"));
        agree()->setChecked(true);
        // Enter and clicks while the request runs ask nothing more.
        QTest::keyClick(m_dlg.get(), Qt::Key_Return);
        QTest::keyClick(m_dlg.get(), Qt::Key_Enter);
        // Calling the slot directly gets past a disabled button, so the slot itself has to turn
        // the repeated request away.
        m_dlg->on_loginButton_clicked();
        ZEL_COMPARE_CALLS("CZelAccountHelper::LoginV2", 1);
        // The whole argument list is compared, so the text "Pw-1" appearing anywhere in the
        // recorded call would fail the test.
        QCOMPARE(ZelSim::lastCall(QLatin1String(kLogin)).args, (QVariantList{QStringLiteral("li"), true, kind}));

        // Success has to clear both entry flags; left set, they would give the next plain log-in
        // the kind of this one.
        emit QGlobalDataSignals::Instance().sigLoginSuccess();
        QVERIFY(!m_dlg->m_bPriAccountEntry);
        QVERIFY(!m_dlg->m_bSecondKindEntry);
    }

    // The account is kept without its password and offered at the next showing.
    void successKeepsAccountOnly()
    {
        account()->setText(QStringLiteral("li.wei"));
        password()->setText(QStringLiteral("Pw-1"));
        agree()->setChecked(true);
        QTest::mouseClick(loginButton(), Qt::LeftButton);
        m_dlg->handleLoginSuccess();
        QVERIFY(!m_dlg->isLoading());
        QVERIFY(m_dlg->isEnabled());
        QCOMPARE(globalGetLastPrivateAccount(), QStringLiteral("li.wei"));
        QMap<qint64, QPair<QString, QString>> stored;
        GetLocalAccountList(stored);
        QVERIFY(stored.isEmpty());   // not among the ordinary accounts

        // show() on a visible widget brings no new show event, so the page is hidden first. The
        // fields are then set to the opposite of what is expected, and the showing has to restore
        // the account and empty the password by itself.
        m_dlg->hide();
        password()->setText(QStringLiteral("left"));
        account()->clear();
        m_dlg->show();
        QCOMPARE(account()->text(), QStringLiteral("li.wei"));
        QVERIFY(password()->text().isEmpty());
    }

    void back_data()
    {
        QTest::addColumn<bool>("fromSms");
        QTest::addColumn<int>("id");
        QTest::newRow("from the start") << false << int(APP_MSG_ENTERPRISE_BACK_TO_STARTUP);
        QTest::newRow("from the SMS page") << true << int(APP_MSG_ENTERPRISE_BACK_TO_SMS);
    }
    // The flag counts for one step back only. In the SMS row the first way back sends the SMS id
    // and clears the flag, so the second sends the start-up id.
    void back()
    {
        QFETCH(bool, fromSms);
        QFETCH(int, id);
        m_dlg->m_bFromSmsPage = fromSms;
        QSignalSpy ui(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigAppUIMsg);
        // The label reacts to the press alone; the button below needs a full click.
        QTest::mousePress(child<QLabel>("labelBack"), Qt::LeftButton);
        QCOMPARE(uiIds(ui), QList<int>{id});
        QVERIFY(!m_dlg->m_bFromSmsPage);
        QTest::mouseClick(child<QPushButton>("pushButtonBack"), Qt::LeftButton);
        // The spy is not cleared in between, so the list holds both steps.
        QCOMPARE(uiIds(ui), (QList<int>{id, int(APP_MSG_ENTERPRISE_BACK_TO_STARTUP)}));
    }
};

ZEL_TEST_MAIN(TstEnterpriseDlg)
#include "tst_enterprisedlg.moc"
