// The registration page: code requests and their order of checks, the
// register request (one per click), the countdown, the set-up button and
// the way back.
#include "TestSupport.h"
#include "LoginPageFixture.h"

#include "CGlobal.h"
#include "Common/Toast.h"
#include "Common/WindowIds.h"
#include "Login/AppBottomBtn.h"
#include "Login/appregisterdlg.h"
#include "QGlobalDataSignals.h"
#include "ZelMeetingDLL.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>

namespace {
// init() silences both calls, so they are recorded but not answered. A register click is recorded
// as a log-in with the phone number, which is why the register tests count kLogin.
const char kCode[] = "CZelAccountHelper::GetAuthCodeV2";
const char kLogin[] = "CZelAccountHelper::LoginWithPhoneV2";
// Both the code button and the register button must show this same text when consent is missing.
const QString kAgreement = QStringLiteral("请先阅读并同意《服务协议》和《隐私政策》");

} // namespace

// The fixture opens a fresh page before each test and finishes it afterwards. Tests fill in the
// fields, click, and read the outcome in two places: a toast tells why input was refused, and the
// recorded calls tell what was sent. The two exclude each other in the checks: refused input must
// leave no request behind, and accepted input exactly one.
class TstRegisterDlg : public QObject {
    Q_OBJECT

    LoginTest::LoginPage<AppRegisterDlg> m_dlg;

    // Returns null when no descendant has both this type and this object name, so the names have
    // to match those in the page.
    template <typename T>
    T* child(const char* name) const
    {
        return m_dlg->findChild<T*>(QLatin1String(name));
    }
    QLineEdit* phone() const { return child<QLineEdit>("lineEditPhone"); }
    QLineEdit* code() const { return child<QLineEdit>("lineEditVerificationCode"); }
    QPushButton* codeButton() const { return child<QPushButton>("pushButtonVerificationCode"); }
    QPushButton* registerButton() const { return child<QPushButton>("pushButtonRegister"); }
    QCheckBox* agree() const { return child<QCheckBox>("checkBoxAgree"); }

private slots:
    void init()
    {
        m_dlg.start({kCode, kLogin});
        // The callback gets the page as it is opened; resetDefault() brings it to the state that
        // form() checks.
        m_dlg.open([](AppRegisterDlg& dlg) { dlg.resetDefault(); });
    }

    void cleanup() { m_dlg.finish(); }

    void form()
    {
        QCOMPARE(child<QLabel>("labelTitle")->text(), QStringLiteral("注册"));
        QCOMPARE(child<QLabel>("labelTitle")->y(), 72);
        QCOMPARE(child<QLabel>("labelPhoneCode")->text(), QStringLiteral("+ 86"));
        QCOMPARE(phone()->placeholderText(), QStringLiteral("请输入手机号"));
        QCOMPARE(code()->placeholderText(), QStringLiteral("请输入验证码"));
        QCOMPARE(registerButton()->geometry(), QRect(40, 274, 260, 44));
        QCOMPARE(agree()->pos(), QPoint(40, 328));
        QVERIFY(!agree()->isChecked());   // reset before every showing
        auto* setup = child<QPushButton>("SetupButton");
        QCOMPARE(setup->geometry(), QRect(256, 12, 16, 16));
        // Looked up by type alone, without an object name, which works as long as the page holds a
        // single bar.
        auto* bar = m_dlg->findChild<AppBottomBtn*>();
        QCOMPARE(bar->pageType(), 2);
        QCOMPARE(bar->pos(), QPoint(0, 480));
    }

    // The rows also fix the order of the checks. With no number and no consent the toast asks for
    // the number, so the number comes first. Blanks count as empty, and "138" is refused as a
    // wrong number. An empty toast column means that the request goes out.
    void codeRequest_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("agreed");
        QTest::addColumn<QString>("toast");
        QTest::newRow("empty, no consent") << QString() << false << QStringLiteral("请输入手机号");
        QTest::newRow("blanks") << QStringLiteral("   ") << true << QStringLiteral("请输入手机号");
        QTest::newRow("short") << QStringLiteral("138") << true << QStringLiteral("手机号码错误");
        QTest::newRow("no consent") << QStringLiteral("13800138000") << false << kAgreement;
        QTest::newRow("good") << QStringLiteral("13800138000") << true << QString();
    }
    void codeRequest()
    {
        QFETCH(QString, number);
        QFETCH(bool, agreed);
        QFETCH(QString, toast);
        phone()->setText(number);
        agree()->setChecked(agreed);
        ToastProbe::clearToasts();
        QTest::mouseClick(codeButton(), Qt::LeftButton);
        // The second click follows at once and must not ask for a second code: the good row still
        // expects a single request.
        QTest::mouseClick(codeButton(), Qt::LeftButton);
        if (toast.isEmpty()) {
            ZEL_COMPARE_CALLS("CZelAccountHelper::GetAuthCodeV2", 1);
            QCOMPARE(ZelSim::lastCall(QLatin1String(kCode)).args, (QVariantList{number, true, false}));
        } else {
            // Only the first toast is compared, as two refused clicks can leave more than one.
            // value(0) gives an empty string when there is none, so the test fails instead of
            // crashing.
            QCOMPARE(ToastProbe::toastTexts().value(0), toast);
            ZEL_COMPARE_CALLS("CZelAccountHelper::GetAuthCodeV2", 0);
        }
    }

    // Each refused row breaks one rule alone, so the toast tells which check caught it. The text
    // for a missing number differs from the one the code button shows.
    void registerChecks_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("smsCode");
        QTest::addColumn<bool>("agreed");
        QTest::addColumn<QString>("toast");
        QTest::newRow("no phone") << QString() << QStringLiteral("123456") << true << QStringLiteral("手机号不能为空");
        QTest::newRow("no code") << QStringLiteral("13800138000") << QString() << true << QStringLiteral("验证码为空");
        QTest::newRow("no consent") << QStringLiteral("13800138000") << QStringLiteral("123456") << false << kAgreement;
        QTest::newRow("good") << QStringLiteral("13800138000") << QStringLiteral("123456") << true << QString();
        // Not checked against the number rule here.
        QTest::newRow("incomplete") << QStringLiteral("138") << QStringLiteral("12") << true << QString();
    }
    void registerChecks()
    {
        QFETCH(QString, number);
        QFETCH(QString, smsCode);
        QFETCH(bool, agreed);
        QFETCH(QString, toast);
        // Set before the click, because the good rows expect this 1 as the last argument of the
        // request.
        CGlobal::Instance().m_iLoginPurpose = 1;
        phone()->setText(number);
        code()->setText(smsCode);
        agree()->setChecked(agreed);
        ToastProbe::clearToasts();
        QTest::mouseClick(registerButton(), Qt::LeftButton);
        if (toast.isEmpty()) {
            QCOMPARE(ToastProbe::toastTexts(), QStringList());
            ZEL_COMPARE_CALLS("CZelAccountHelper::LoginWithPhoneV2", 1);
            // The typed code is not among the recorded arguments: the incomplete row, "138" with
            // code "12", gives {"138", true, 1}.
            QCOMPARE(ZelSim::lastCall(QLatin1String(kLogin)).args, (QVariantList{number, true, 1}));
        } else {
            QCOMPARE(ToastProbe::toastTexts(), QStringList{toast});
            ZEL_COMPARE_CALLS("CZelAccountHelper::LoginWithPhoneV2", 0);
        }
    }

    // Quick clicks register once; Return or Enter asks nothing.
    void oneRequestPerRegister()
    {
        phone()->setText(QStringLiteral("13800138000"));
        code()->setText(QStringLiteral("123456"));
        agree()->setChecked(true);
        QTest::keyClick(code(), Qt::Key_Return);
        ZEL_COMPARE_CALLS("CZelAccountHelper::LoginWithPhoneV2", 0);
        QTest::mouseClick(registerButton(), Qt::LeftButton);
        QTest::mouseClick(registerButton(), Qt::LeftButton);
        // This call goes past the button, so a disabled button alone would not keep the count at
        // 1; the page has to hold back the request itself.
        m_dlg->registerUser();
        ZEL_COMPARE_CALLS("CZelAccountHelper::LoginWithPhoneV2", 1);
        // The log-in call is silenced, so no answer brings the button back: it has to become
        // usable again on its own. After that a new request is allowed, and the count goes to 2.
        QTRY_VERIFY_WITH_TIMEOUT(registerButton()->isEnabled(), TestWaits::kHangMs);
        m_dlg->registerUser();
        ZEL_COMPARE_CALLS("CZelAccountHelper::LoginWithPhoneV2", 2);
    }

    void countdown_data()
    {
        QTest::addColumn<bool>("visible");
        QTest::newRow("visible") << true;
        QTest::newRow("hidden") << false;
    }
    // Only a visible page takes the message as its own and starts counting; a hidden one keeps the
    // button text and leaves its timer off.
    void countdown()
    {
        QFETCH(bool, visible);
        m_dlg->setVisible(visible);
        ZelSim::post(WM_SEND_VERIFY_CODE_SUCCESS);
        QVERIFY(ZelSim::settle());
        QCOMPARE(m_dlg->countdownTimer()->isActive(), visible);
        QCOMPARE(codeButton()->text(), visible ? QStringLiteral("60s") : QStringLiteral("获取验证码"));
        if (!visible)
            return;
        // The button starts at 60s, and the 60 ticks from n = 59 down to 0 bring it to 0s. The 0
        // is still shown for one tick; the next one restores the text and enables the button.
        // Ticking by hand saves the minute of waiting.
        for (int n = 59; n >= 0; --n)
            m_dlg->codeCountdown()->tick();
        QCOMPARE(codeButton()->text(), QStringLiteral("0s"));
        m_dlg->codeCountdown()->tick();
        QCOMPARE(codeButton()->text(), QStringLiteral("获取验证码"));
        QVERIFY(codeButton()->isEnabled());
    }

    void setupMenuBelowButton()
    {
        QSignalSpy menu(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigShowSetupMenu);
        auto* setup = child<QPushButton>("SetupButton");
        QTest::mouseClick(setup, Qt::LeftButton);
        QCOMPARE(menu.count(), 1);
        // The menu opens at the middle of the button's lower edge. With the button at (256, 12)
        // and 16 x 16 in size, that is 256 + 8 = 264 and 12 + 16 = 28, given in screen
        // coordinates.
        QCOMPARE(menu.first().at(1).toPoint(), m_dlg->mapToGlobal(QPoint(264, 28)));
    }

    void back()
    {
        // Starts from 1 so that the 0 checked at the end shows that going back resets the purpose.
        CGlobal::Instance().m_iLoginPurpose = 1;
        QSignalSpy ui(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigAppUIMsg);
        // The way back is a label and not a button, and it reacts to the press alone, without a
        // release.
        QTest::mousePress(child<QLabel>("labelBack"), Qt::LeftButton);
        QCOMPARE(ui.count(), 1);
        QCOMPARE(ui.first().first().toInt(), int(APP_MSG_REGISTER_BACK_TO_STARTUP));
        QCOMPARE(CGlobal::Instance().m_iLoginPurpose, 0);
    }

    // With the service open to new numbers, registering logs in.
    void registersThroughTheService()
    {
        QString error;
        // Undoes the silence set in init(), so that the simulator answers both requests in this
        // test.
        ZelSim::setSilent(QLatin1String(kCode), false);
        ZelSim::setSilent(QLatin1String(kLogin), false);
        // The code typed further down has to be the smsCode given here, and openRegistration lets
        // a number without an account in.
        QVERIFY2(ZelSim::loadScenario(R"({"smsCode": "445566", "openRegistration": true})", &error), qPrintable(error));
        // The spy has to exist before the first request, or messages posted earlier would be
        // missing from it.
        QSignalSpy posted(CZelSignalListener::GetInstance(), &CZelSignalListener::PostMsg);
        phone()->setText(QStringLiteral("15900001234"));
        agree()->setChecked(true);
        QTest::mouseClick(codeButton(), Qt::LeftButton);
        QVERIFY(ZelSim::settle());
        // The running countdown shows that the code was sent; only then is it typed in.
        QTRY_COMPARE(codeButton()->text(), QStringLiteral("60s"));
        code()->setText(QStringLiteral("445566"));
        QTest::mouseClick(registerButton(), Qt::LeftButton);
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(CZelAccountHelper::GetInstance()->IsUserLogon());
        // The spy collects the posted messages of the whole test, so the success message is
        // searched for among them instead of being expected at a fixed place.
        bool bLoggedIn = false;
        for (const QList<QVariant>& args : posted)
            bLoggedIn = bLoggedIn || args.first().toInt() == WM_LOGIN_SUCCESS;
        QVERIFY(bLoggedIn);
    }
};

ZEL_TEST_MAIN(TstRegisterDlg)
#include "tst_registerdlg.moc"
