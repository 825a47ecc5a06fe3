// The password reset page: the password rule with its 6-15 characters, the
// order of the checks, one request per submit, the code button and the
// answers of the service.
#include "TestSupport.h"
#include "LoginPageFixture.h"

#include "Common/Toast.h"
#include "Common/WindowIds.h"
#include "Login/appfetchpassworddlg.h"
#include "QGlobalDataSignals.h"
#include "ZelMeetingMsg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>

namespace {
// These two names serve start() and lastCall(); the ZEL_COMPARE_CALLS lines repeat them as
// literals and have to stay equal to them.
const char kReset[] = "CZelAccountHelper::ForgetPwd";
const char kCode[] = "CZelAccountHelper::GetAuthCodeV2";

} // namespace

// Every data row opens the page in init() and finishes it in cleanup(). The tests act in two
// directions: they fill the fields and click, then look for a toast or a recorded call, or they
// post a service message through ZelSim and look at the button or at the signal the page sends to
// its host. The password rule is a static function and is tested without touching the fields.
class TstFetchPassword : public QObject {
    Q_OBJECT

    LoginTest::LoginPage<AppFetchPasswordDlg> m_dlg;

    // Both lookups give null for an unknown object name and their results are used unchecked, so
    // the names have to match the form.
    QLineEdit* edit(const char* name) const { return m_dlg->findChild<QLineEdit*>(QLatin1String(name)); }
    QPushButton* button(const char* name) const { return m_dlg->findChild<QPushButton*>(QLatin1String(name)); }

    // The phone number goes in through the page's own setter, the other three straight into their
    // fields. The password fields get their text by setText(), which cuts it at the field's
    // maximum length.
    void fill(const QString& phone, const QString& code, const QString& pwd, const QString& pwd2)
    {
        m_dlg->setPhoneNumber(phone);
        edit("authCodeEdit")->setText(code);
        edit("newPasswordEdit")->setText(pwd);
        edit("newPasswordEdit_2")->setText(pwd2);
    }

private slots:
    void init()
    {
        m_dlg.start({kReset, kCode});
        m_dlg.open();
    }

    void cleanup() { m_dlg.finish(); }

    void form()
    {
        QCOMPARE(m_dlg->findChild<QLabel*>(QStringLiteral("mainTitleLabel"))->text(), QStringLiteral("找回密码"));
        QCOMPARE(m_dlg->findChild<QLabel*>(QStringLiteral("pleaseinputcode"))->text(),
                 QStringLiteral("请设置6-15位密码，至少包含字母、数字和字符三个类型中的任意两种组合"));
        QCOMPARE(edit("lineEditCountryCode")->text(), QStringLiteral("86"));
        // The country code is fixed at 86 and cannot be edited, so the tests hand over the phone
        // number without it.
        QVERIFY(!edit("lineEditCountryCode")->isEnabled());
        // The same upper limit as in the password rule, so a longer password cannot be entered in
        // this field at all.
        QCOMPARE(edit("newPasswordEdit")->maxLength(), 15);
        QCOMPARE(edit("newPasswordEdit")->echoMode(), QLineEdit::Password);
        QCOMPARE(button("submitButton")->text(), QStringLiteral("提交"));
        QCOMPARE(button("authCodeButton")->text(), QStringLiteral("获取验证码"));
    }

    // A password needs 6 to 15 characters and at least two of the three kinds: letters, digits and
    // signs. The rows first vary the kinds at a permitted length, then the length with enough
    // kinds.
    void passwordRule_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("valid");
        QTest::newRow("letters and digits") << QStringLiteral("abc123") << true;
        QTest::newRow("digits and signs") << QStringLiteral("123!@#") << true;
        QTest::newRow("letters and signs") << QStringLiteral("abc!@#") << true;
        QTest::newRow("letters only") << QStringLiteral("abcdef") << false;
        QTest::newRow("digits only") << QStringLiteral("123456") << false;
        QTest::newRow("signs only") << QStringLiteral("!@#$%^") << false;
        // Four Chinese characters and two digits make exactly 6, so the length counts characters
        // and not encoded bytes.
        QTest::newRow("Chinese are letters") << QStringLiteral("中文密码12") << true;
        // The full-width digits count as a second kind beside the letters; with letters alone the
        // row would fail.
        QTest::newRow("full-width digits") << QStringLiteral("abc１２３") << true;
        // 13 letters and 2 digits, the longest password allowed.
        QTest::newRow("fifteen") << QStringLiteral("abcdefghijklm12") << true;
        // The hint says 6-15 characters, and so it is.
        QTest::newRow("two characters") << QStringLiteral("a1") << false;
        // All three kinds are present, so only the length of 5 can refuse it.
        QTest::newRow("five characters") << QStringLiteral("ab12!") << false;
        // 13 letters and 3 digits, one too many. The field would cut this to 15, so the limit can
        // only be seen by calling the rule directly.
        QTest::newRow("sixteen") << QStringLiteral("abcdefghijklm123") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void passwordRule()
    {
        QFETCH(QString, password);
        QFETCH(bool, valid);
        QCOMPARE(AppFetchPasswordDlg::CheckPasswordValid(password), valid);
    }

    // The first row leaves everything empty and fixes that the phone number is asked for first.
    // The second fixes that an empty password gets its own message before the password rule is
    // applied. The other failing rows break one condition each.
    void submit_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("pwd");
        QTest::addColumn<QString>("pwd2");
        QTest::addColumn<QString>("toast");   // empty: the reset is sent
        const QString phone = QStringLiteral("13900000001");
        const QString code = QStringLiteral("123456");
        const QString good = QStringLiteral("abc123");
        QTest::newRow("all empty") << QString() << QString() << QString() << QString() << QStringLiteral("手机号不能为空");
        QTest::newRow("no password") << phone << code << QString() << QString() << QStringLiteral("密码不能为空");
        // Both passwords keep the rule on their own and differ in the last digit only, so the
        // mismatch is the one thing to report.
        QTest::newRow("different") << phone << code << good << QStringLiteral("abc124")
                                   << QStringLiteral("两次输入的密码不一致");
        QTest::newRow("no code") << phone << QString() << good << good << QStringLiteral("验证码不能为空");
        // Two kinds but only 3 characters: refused for its length. The next row has 6 characters
        // but letters only: refused for its kinds, with the same toast.
        QTest::newRow("too short") << phone << code << QStringLiteral("a1b") << QStringLiteral("a1b")
                                   << QStringLiteral("您设置的密码不符合要求，请修改");
        QTest::newRow("one kind") << phone << code << QStringLiteral("abcdef") << QStringLiteral("abcdef")
                                  << QStringLiteral("您设置的密码不符合要求，请修改");
        // Seven digits: not empty, so this gets past the first check and has to fail on the form
        // of the number.
        QTest::newRow("not a phone") << QStringLiteral("1390000") << code << good << good
                                     << QStringLiteral("请输入正确的手机号");
        QTest::newRow("good") << phone << code << good << good << QString();
    }
    // A row passes either with no toast and one request or with exactly one toast and no request.
    // Checking both sides catches a page that warns and sends all the same.
    void submit()
    {
        QFETCH(QString, phone);
        QFETCH(QString, code);
        QFETCH(QString, pwd);
        QFETCH(QString, pwd2);
        QFETCH(QString, toast);
        fill(phone, code, pwd, pwd2);
        ToastProbe::clearToasts();
        QTest::mouseClick(button("submitButton"), Qt::LeftButton);
        if (toast.isEmpty()) {
            QCOMPARE(ToastProbe::toastTexts(), QStringList());
            ZEL_COMPARE_CALLS("CZelAccountHelper::ForgetPwd", 1);
            // The whole list is compared: the phone number and two flags, with neither the code
            // nor the password as text.
            QCOMPARE(ZelSim::lastCall(QLatin1String(kReset)).args, (QVariantList{phone, true, true}));
        } else {
            QCOMPARE(ToastProbe::toastTexts(), QStringList{toast});
            ZEL_COMPARE_CALLS("CZelAccountHelper::ForgetPwd", 0);
        }
    }

    // A double click, Return and a click within the lock send one reset.
    void oneRequestPerSubmit()
    {
        fill(QStringLiteral("13900000001"), QStringLiteral("123456"), QStringLiteral("abc123"), QStringLiteral("abc123"));
        QTest::mouseClick(button("submitButton"), Qt::LeftButton);
        QTest::keyClick(m_dlg.get(), Qt::Key_Return);
        // Goes past the disabled button, so the slot itself has to keep the lock.
        m_dlg->on_submitButton_clicked();
        ZEL_COMPARE_CALLS("CZelAccountHelper::ForgetPwd", 1);
        // The lock ends by itself after a while. The macro keeps events running and goes on as
        // soon as the button is enabled; the timeout only limits a hang.
        QTRY_VERIFY_WITH_TIMEOUT(button("submitButton")->isEnabled(), TestWaits::kHangMs);
        m_dlg->on_submitButton_clicked();
        // The journal counts from the start of the test, so 2 means one further reset: the lock
        // delays the next submit but does not block it for good.
        ZEL_COMPARE_CALLS("CZelAccountHelper::ForgetPwd", 2);
    }

    void codeRequest_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("toast");
        QTest::newRow("empty") << QString() << QStringLiteral("请输入手机号");
        QTest::newRow("short") << QStringLiteral("1390") << QStringLiteral("手机号码错误");
        QTest::newRow("good") << QStringLiteral("13900000001") << QString();
    }
    // The button is clicked twice in every row. With a good number the second click must not ask
    // for another code; with a bad one neither click may ask at all.
    void codeRequest()
    {
        QFETCH(QString, phone);
        QFETCH(QString, toast);
        m_dlg->setPhoneNumber(phone);
        ToastProbe::clearToasts();
        QTest::mouseClick(button("authCodeButton"), Qt::LeftButton);
        QTest::mouseClick(button("authCodeButton"), Qt::LeftButton);
        if (toast.isEmpty()) {
            ZEL_COMPARE_CALLS("CZelAccountHelper::GetAuthCodeV2", 1);
            QCOMPARE(ZelSim::lastCall(QLatin1String(kCode)).args, (QVariantList{phone, true, true}));
        } else {
            // The second click may bring a toast of its own, so only the first is compared.
            // value(0) gives an empty string when there is none, and the comparison then fails in
            // the ordinary way.
            QCOMPARE(ToastProbe::toastTexts().value(0), toast);
            ZEL_COMPARE_CALLS("CZelAccountHelper::GetAuthCodeV2", 0);
        }
    }

    void countdownAndReset()
    {
        ZelSim::post(WM_SEND_VERIFY_CODE_SUCCESS);
        // The message is only posted above; the button is looked at after settle() has let it
        // arrive.
        QVERIFY(ZelSim::settle());
        QCOMPARE(button("authCodeButton")->text(), QStringLiteral("60s"));
        QVERIFY(m_dlg->countdownTimer()->isActive());
        // One step of the countdown is made by hand, 60 to 59, so the test does not wait for a
        // real second.
        m_dlg->codeCountdown()->tick();
        QCOMPARE(button("authCodeButton")->text(), QStringLiteral("59s"));
        // The reset comes in the middle of the countdown. Restoring the caption is not enough: the
        // timer has to stop too, or its next tick would write over it.
        m_dlg->resetDefault();
        QCOMPARE(button("authCodeButton")->text(), QStringLiteral("获取验证码"));
        QVERIFY(button("authCodeButton")->isEnabled());
        QVERIFY(!m_dlg->countdownTimer()->isActive());
    }

    // 2038 while shown goes back to the start; hidden it does nothing.
    void resetDone_data()
    {
        QTest::addColumn<bool>("visible");
        QTest::newRow("visible") << true;
        QTest::newRow("hidden") << false;
    }
    void resetDone()
    {
        QFETCH(bool, visible);
        m_dlg->setVisible(visible);
        // The page reports to its host through its own signal, not through QGlobalDataSignals, so
        // the spy sits on the page.
        QSignalSpy manage(m_dlg.get(), &AppFetchPasswordDlg::appFetchPasswordDlgManageSignal);
        ZelSim::post(WM_RESET_PASSWORD_SUCCESS);
        QVERIFY(ZelSim::settle());
        QCOMPARE(manage.count(), visible ? 1 : 0);
        // A hidden page sends nothing, and first() on an empty spy must not be called.
        if (visible)
            QCOMPARE(manage.first().first().toInt(), int(APP_MSG_HOST_SHOW_STARTUP));
    }

    void backToAccountPage()
    {
        QSignalSpy manage(m_dlg.get(), &AppFetchPasswordDlg::appFetchPasswordDlgManageSignal);
        QTest::mousePress(m_dlg->findChild<QLabel*>(QStringLiteral("labelBack")), Qt::LeftButton);
        QTest::mouseClick(button("pushButtonBack"), Qt::LeftButton);
        // Two ways lead back, the label on a press and the button on a click, and each has to send
        // the signal once. Entry 1, compared below, is the one from the button.
        QCOMPARE(manage.count(), 2);
        QCOMPARE(manage.at(1).first().toInt(), int(APP_MSG_LOGIN_ACCOUNT));
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this .cpp and not in a
// header.
ZEL_TEST_MAIN(TstFetchPassword)
#include "tst_fetchpassword.moc"
