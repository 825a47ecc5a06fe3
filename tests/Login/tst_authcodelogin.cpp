// The SMS code log-in frame and page: code requests and the countdown,
// log-in, reset, the back action, switching to the QR page and the key filter.
#include "TestSupport.h"
#include "LoginPageFixture.h"

#include "CGlobal.h"
#include "Common/ProcessExit.h"
#include "Common/Toast.h"
#include "Common/utility.h"
#include "Component/KeyReceiver.h"
#include "Login/AppBottomBtn.h"
#include "Login/WidgetTexItem.h"
#include "Login/appauthcodelogindlg.h"
#include "Login/appauthcodewgt.h"
#include "Login/appqrcodewgt.h"
#include "QGlobalDataSignals.h"
#include "ZelMeetingMsg.h"

#include "../App/MessageCapture.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QValidator>

#include <atomic>
#include <memory>

namespace {
// The toast texts are compared as whole strings, so punctuation counts too, such as the full-width
// exclamation mark in kCodeEmpty.
const QString kAgreement = QStringLiteral("请先阅读并同意《服务协议》和《隐私政策》");
const QString kPhoneEmpty = QStringLiteral("请输入手机号");
const QString kPhoneWrong = QStringLiteral("手机号码错误");
const QString kCodeEmpty = QStringLiteral("验证码为空！");
// The button's idle label. Finding it back on the button is how the tests recognise that no
// countdown is shown.
const QString kGetCode = QStringLiteral("获取验证码");
// ZEL_COMPARE_CALLS takes these same names as literals further down, so a renamed service call has
// to be changed here and in each of those checks.
const char kAuthCode[] = "CZelAccountHelper::GetAuthCodeV2";
const char kLogin[] = "CZelAccountHelper::LoginWithPhoneV2";

} // namespace

// Drives the log-in frame through its widgets and checks three kinds of result: widget state,
// toasts, and the service calls recorded by ZelSim. QtTest runs init() and cleanup() around each
// test function and each data row, so a row has to fill in its own fields and consent. Nothing
// answers the code request by itself: a test that needs the countdown posts the success message
// with post2195().
class TstAuthCodeLogin : public QObject {
    Q_OBJECT

    LoginTest::LoginPage<AppAuthCodeLoginDlg> m_dlg;

    AppAuthCodeWgt* page() const { return m_dlg->authCodeWgt(); }
    template <typename T>
    T* child(const char* name) const
    {
        // findChild() searches the whole frame and gives the first match, or null if there is
        // none. Both pages own a button named switchLoginButton_mac. This helper is used for the
        // SMS page's one, while switchToQrAndBack() looks up the other from qrCodeWgt().
        return m_dlg->findChild<T*>(QLatin1String(name));
    }
    QLineEdit* phone() const { return child<QLineEdit>("phoneNumberEdit"); }
    QLineEdit* code() const { return child<QLineEdit>("authCodeEdit"); }
    QPushButton* codeButton() const { return child<QPushButton>("authCodeButton"); }
    QPushButton* loginButton() const { return child<QPushButton>("loginButton"); }
    QCheckBox* agree() const { return child<QCheckBox>("checkBoxAgree"); }
    // This lock is separate from codeLockTimer, so a code request does not block the log-in that
    // follows it.
    QTimer* loginLock() const { return page()->findChild<QTimer*>(QStringLiteral("loginLockTimer")); }

    // Plays the service's success answer to a code request. settle() has to come before the
    // caller's checks, because the message is posted and not handled on the spot. A failed QVERIFY
    // here leaves only this helper, and the calling test goes on with its next line.
    void post2195()
    {
        ZelSim::post(WM_SEND_VERIFY_CODE_SUCCESS);
        QVERIFY(ZelSim::settle());
    }

private slots:
    // The call names are handed to the fixture before the page opens, so they are already in force
    // for whatever opening the page sets off.
    void init()
    {
        // The tests post the service's answers themselves.
        m_dlg.start({kAuthCode, kLogin, QStringLiteral("CZelAccountHelper::QueryShortUrlV2")});
        m_dlg.open();
    }

    void cleanup() { m_dlg.finish(); }

    void frameForm()
    {
        QCOMPARE(m_dlg->objectName(), QStringLiteral("AppAuthCodeLoginDlg"));
        QCOMPARE(m_dlg->size(), QSize(340, 520));
        QVERIFY(m_dlg->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(m_dlg->testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(m_dlg->styleSheet().contains(QStringLiteral("centralFrame")));
        QCOMPARE(child<QFrame>("centralFrame")->geometry(), QRect(0, 0, 340, 520));
        QCOMPARE(page()->geometry(), QRect(0, 0, 340, 520));
        QCOMPARE(m_dlg->qrCodeWgt()->geometry(), QRect(0, 0, 340, 520));
        QVERIFY(page()->isVisible());
        QVERIFY(!m_dlg->qrCodeWgt()->isVisible());
        // Opening on the SMS page must not ask for a QR address. switchToQrAndBack() expects that
        // request once the QR page is shown.
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelAccountHelper::GetQRSinginQRURLV2")), 0);
    }

    void pageForm()
    {
        QVERIFY(!page()->styleSheet().isEmpty());
        auto* title = child<QLabel>("authCodeLabel");
        QCOMPARE(title->text(), QStringLiteral("验证码登录"));
        QCOMPARE(title->y(), 72);
        // The page is 340 wide, so its middle is 170. QRect::center() works in whole pixels: a
        // title 100 wide at x 120 has its centre at 169, hence the tolerance of one.
        QVERIFY(qAbs(title->geometry().center().x() - 170) <= 1);
        auto* back = child<QPushButton>("pushButtonBack");
        auto* backLabel = child<QLabel>("labelBack");
        QCOMPARE(backLabel->text(), QStringLiteral("返回"));
        QCOMPARE(back->x(), 40);
        // QRect::right() is the last pixel inside the rectangle, so adding 1 gives the first one
        // outside, and 4 is the gap. A button 20 wide at x 40 has right() 59, which puts the label
        // at 64.
        QCOMPARE(backLabel->x(), back->geometry().right() + 1 + 4);
        QVERIFY(qAbs(back->geometry().center().y() - title->geometry().center().y()) <= 1);
        QVERIFY(qAbs(backLabel->geometry().center().y() - title->geometry().center().y()) <= 1);

        QCOMPARE(child<QLabel>("labelAddTag")->pos(), QPoint(40, 144));
        auto* country = child<QLineEdit>("lineEditCountryCode");
        QVERIFY(!country->isEnabled());
        QCOMPARE(country->text(), QStringLiteral("86"));
        QCOMPARE(country->maxLength(), 4);
        QCOMPARE(child<QFrame>("lineAfterCountryCode")->size(), QSize(1, 24));

        QCOMPARE(phone()->placeholderText(), QStringLiteral("请输入手机号"));
        QCOMPARE(phone()->size(), QSize(180, 22));
        QCOMPARE(phone()->contextMenuPolicy(), Qt::NoContextMenu);
        QCOMPARE(code()->placeholderText(), QStringLiteral("请输入验证码"));
        QCOMPARE(code()->size(), QSize(170, 22));
        QCOMPARE(code()->contextMenuPolicy(), Qt::NoContextMenu);
        auto* phoneLine = child<QFrame>("lineAfterPhone");
        auto* codeLine = child<QFrame>("lineAfterAuthCode");
        QCOMPARE(phoneLine->size(), QSize(260, 1));
        // bottom() is inclusive like right(). With a field 22 high at y, bottom() is y + 21 and
        // the line belongs at y + 29, which leaves seven free pixels.
        QCOMPARE(phoneLine->y(), phone()->geometry().bottom() + 1 + 7);
        QCOMPARE(codeLine->y(), code()->geometry().bottom() + 1 + 7);
        QVERIFY(phoneLine->styleSheet().contains(QStringLiteral("#E0E0E0")));

        QCOMPARE(codeButton()->text(), kGetCode);
        QCOMPARE(codeButton()->size(), QSize(88, 28));
        QCOMPARE(loginButton()->text(), QStringLiteral("登录"));
        // The 260 wide button leaves 40 on either side of the 340 wide page and matches the length
        // of the phone underline.
        QCOMPARE(loginButton()->geometry(), QRect(40, 274, 260, 44));
        QCOMPARE(agree()->geometry(), QRect(40, 328, 20, 20));
        QVERIFY(!agree()->isChecked());
        QCOMPARE(child<QPushButton>("switchLoginButton_mac")->geometry(), QRect(278, 0, 64, 64));
        QCOMPARE(child<QFrame>("lineAfterRegist")->geometry(), QRect(170, 489, 1, 20));

        auto* line = page()->findChild<WidgetTexItem*>();
        QVERIFY(line);
        // The check box ends at 40 + 20 = 60, so the text beside it starts two pixels later, on
        // the same row.
        QCOMPARE(line->geometry(), QRect(62, 328, 250, 20));
        auto* bar = page()->findChild<AppBottomBtn*>();
        QVERIFY(bar);
        QCOMPARE(bar->pageType(), 4);
        // 480 + 40 = 520, so the bar ends exactly at the bottom edge of the page.
        QCOMPARE(bar->geometry(), QRect(0, 480, 340, 40));
        QVERIFY(bar->isVisible());

        // Tab order: phone, code, log-in button.
        auto nextTab = [](QWidget* w) {
            do
                w = w->nextInFocusChain();
            while ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || !w->isEnabled() || !w->isVisible());
            return w;
        };
        // The focus chain holds every widget of the window, so nextTab skips those that are
        // disabled, hidden or not reachable by Tab. The code button is enabled and visible at this
        // point and would turn up here if it took Tab focus between these fields. The casts are
        // needed because QCOMPARE wants both sides to have the same type.
        QCOMPARE(nextTab(phone()), static_cast<QWidget*>(code()));
        QCOMPARE(nextTab(code()), static_cast<QWidget*>(loginButton()));
    }

    // The rows also fix the order of the checks: consent first, then an empty number, then its
    // form. With neither consent nor number, only the consent notice may appear. In the masked
    // form the first three and last four characters stay and each one between becomes a star, so
    // the eleven digits 13800138000 give 138****8000 and ten digits give three stars. The short
    // text "demo" is logged as three stars only.
    void codeRequest_data()
    {
        QTest::addColumn<bool>("agreed");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("toast");   // empty: the request goes out
        QTest::addColumn<QString>("logged");  // the number as the log shows it

        QTest::newRow("no consent, no number") << false << QString() << kAgreement << QString();
        QTest::newRow("no consent") << false << QStringLiteral("13800138000") << kAgreement << QString();
        QTest::newRow("no number") << true << QString() << kPhoneEmpty << QString();
        QTest::newRow("ten digits") << true << QStringLiteral("1380013800") << kPhoneWrong << "138***3800";
        QTest::newRow("not a phone number") << true << QStringLiteral("demo") << kPhoneWrong << "***";
        QTest::newRow("leading 2") << true << QStringLiteral("23800138000") << kPhoneWrong << "238****8000";
        QTest::newRow("twelve digits") << true << QStringLiteral("138001380001") << kPhoneWrong << "138*****0001";
        QTest::newRow("good") << true << QStringLiteral("13800138000") << QString() << "138****8000";
    }
    void codeRequest()
    {
        QFETCH(bool, agreed);
        QFETCH(QString, number);
        QFETCH(QString, toast);

        agree()->setChecked(agreed);
        phone()->setText(number);   // bypasses the validator as a stored account does
        ToastProbe::clearToasts();
        // Capturing starts after the fields are filled, so the log checks below are about the
        // click alone.
        MessageCapture log;
        QTest::mouseClick(codeButton(), Qt::LeftButton);

        // The slot logs its entry in each row, refused or not, which shows that the click did
        // reach it.
        QVERIFY(log.contains(QStringLiteral("[APP]AppAuthCodeWgt::on_authCodeButton_clicked")));
        if (toast.isEmpty()) {
            QCOMPARE(ToastProbe::toastTexts(), QStringList());
            ZEL_COMPARE_CALLS("CZelAccountHelper::GetAuthCodeV2", 1);
            QCOMPARE(ZelSim::lastCall(QLatin1String(kAuthCode)).args, (QVariantList{number, true, false}));
        } else {
            QCOMPARE(ToastProbe::toastTexts(), QStringList{toast});
            ZEL_COMPARE_CALLS("CZelAccountHelper::GetAuthCodeV2", 0);
        }
        // The number is logged once it is known to be there, and never whole.
        QFETCH(QString, logged);
        // Rows with an empty logged column look for a line with an empty number in quotes and
        // expect not to find it. The "no consent" row relies on the check below to show that its
        // number was not written out either.
        QCOMPARE(log.contains(QStringLiteral("[APP]phoneNumber: \"%1\" ,bChinaPhone: true").arg(logged)),
                 !logged.isEmpty());
        // The length guard keeps out the rows without a number, since every string contains the
        // empty string and the check would fail there.
        if (number.size() >= 8)
            QVERIFY(!log.lines().join(QLatin1Char('\n')).contains(number));
        // A request sent holds the button for a moment; a refusal here does not.
        QCOMPARE(codeButton()->isEnabled(), !toast.isEmpty());
        // The label stays as it was even after a successful request, because the countdown starts
        // with the service's answer and not with the click.
        QCOMPARE(codeButton()->text(), kGetCode);
    }

    // Other digit forms pass the number rule and reach the service as ASCII
    // digits, for the code as for the log-in that follows.
    void otherDigitsSentAsAscii_data()
    {
        // Each row spells 13800138000 with a leading ASCII 1. The third mixes both forms within
        // one number: 138, two full-width zeros, then 138000.
        QTest::addColumn<QString>("number");
        QTest::newRow("full-width") << (QStringLiteral("1") + QString::fromUtf8("３８００１３８０００"));
        QTest::newRow("Arabic-Indic") << (QStringLiteral("1") + QString::fromUtf8("٣٨٠٠١٣٨٠٠٠"));
        QTest::newRow("mixed with ASCII") << (QStringLiteral("138") + QString::fromUtf8("００") + QStringLiteral("138000"));
    }
    void otherDigitsSentAsAscii()
    {
        QFETCH(QString, number);
        const QString ascii = QStringLiteral("13800138000");
        agree()->setChecked(true);
        phone()->setText(number);
        ToastProbe::clearToasts();
        QTest::mouseClick(codeButton(), Qt::LeftButton);
        QCOMPARE(ToastProbe::toastTexts(), QStringList());
        ZEL_COMPARE_CALLS("CZelAccountHelper::GetAuthCodeV2", 1);
        QCOMPARE(ZelSim::lastCall(QLatin1String(kAuthCode)).args, (QVariantList{ascii, true, false}));

        // The second half sends the same field content through the log-in, to show that the
        // conversion is not limited to the code request.
        code()->setText(QStringLiteral("123456"));
        QTest::mouseClick(loginButton(), Qt::LeftButton);
        ZEL_COMPARE_CALLS("CZelAccountHelper::LoginWithPhoneV2", 1);
        QCOMPARE(ZelSim::lastCall(QLatin1String(kLogin)).args, (QVariantList{ascii, true, 0}));
        QCOMPARE(phone()->text(), number);   // the field keeps what was typed
    }

    // A double click asks for one code; the service's silence (a refusal)
    // leaves the button usable again once the short lock ends.
    void codeLockHoldsOneRequest()
    {
        agree()->setChecked(true);
        phone()->setText(QStringLiteral("13800138000"));
        QTest::mouseClick(codeButton(), Qt::LeftButton);
        QTest::mouseClick(codeButton(), Qt::LeftButton);
        // A disabled button swallows mouse clicks, so the clicks above cannot show that the slot
        // guards itself. Calling it directly does.
        page()->on_authCodeButton_clicked();   // however it is reached
        ZEL_COMPARE_CALLS("CZelAccountHelper::GetAuthCodeV2", 1);
        // The QTRY macros keep the event loop running while they wait, which the lock timer needs
        // in order to fire. No answer was posted, so the button comes back with its idle label.
        QTRY_VERIFY_WITH_TIMEOUT(codeButton()->isEnabled(), TestWaits::kHangMs);
        QCOMPARE(codeButton()->text(), kGetCode);
        QTest::mouseClick(codeButton(), Qt::LeftButton);
        ZEL_COMPARE_CALLS("CZelAccountHelper::GetAuthCodeV2", 2);
    }

    // The answer during the lock starts the countdown, which the lock's end
    // does not cut short; clicks meanwhile ask for nothing.
    void codeLockEndsIntoCountdown()
    {
        agree()->setChecked(true);
        phone()->setText(QStringLiteral("13800138000"));
        QTest::mouseClick(codeButton(), Qt::LeftButton);
        // Posted straight after the click, so that the answer arrives while the lock is still
        // running.
        post2195();
        auto* lock = page()->findChild<QTimer*>(QStringLiteral("codeLockTimer"));
        QVERIFY(lock);
        // Only after the lock has run out do the next checks mean something: the button must now
        // be held by the countdown alone.
        QTRY_VERIFY_WITH_TIMEOUT(!lock->isActive(), TestWaits::kHangMs);
        QVERIFY(!codeButton()->isEnabled());
        QVERIFY(page()->countdownTimer()->isActive());
        page()->on_authCodeButton_clicked();
        ZEL_COMPARE_CALLS("CZelAccountHelper::GetAuthCodeV2", 1);
    }

    // Steps the countdown by calling tick() directly instead of waiting a minute. From 60s it
    // takes sixty ticks to show 0s and one more to give the button back, 61 in all. The timer's
    // settings are checked separately, since the loop does not depend on them.
    void countdown()
    {
        post2195();
        QVERIFY(!codeButton()->isEnabled());
        QCOMPARE(codeButton()->text(), QStringLiteral("60s"));
        QVERIFY(page()->countdownTimer()->isActive());
        QCOMPARE(page()->countdownTimer()->interval(), 1000);
        QVERIFY(!page()->countdownTimer()->isSingleShot());

        for (int n = 59; n >= 0; --n) {
            page()->codeCountdown()->tick();
            QCOMPARE(codeButton()->text(), QStringLiteral("%1s").arg(n));
            QVERIFY(!codeButton()->isEnabled());
        }
        // 0s stays for one full step.
        page()->codeCountdown()->tick();
        QCOMPARE(codeButton()->text(), kGetCode);
        QVERIFY(codeButton()->isEnabled());
        QVERIFY(!page()->countdownTimer()->isActive());
    }

    void countdownIgnoredWhileHidden()
    {
        // Visibility matters at the moment the answer arrives. A countdown that is already running
        // survives hiding, as showResetsCodeAndCountry() checks.
        m_dlg->hide();
        post2195();
        QCOMPARE(codeButton()->text(), kGetCode);
        QVERIFY(codeButton()->isEnabled());
        QVERIFY(!page()->countdownTimer()->isActive());

        // The SMS page hidden behind the QR page: the same.
        m_dlg->show();
        // Now the frame is visible and only the page is not, so a test of the frame's own
        // visibility would not be enough to pass.
        QTest::mouseClick(child<QPushButton>("switchLoginButton_mac"), Qt::LeftButton);
        post2195();
        QCOMPARE(codeButton()->text(), kGetCode);
        QVERIFY(!page()->countdownTimer()->isActive());
    }

    void countdownOtherMessagesIgnored()
    {
        // A neighbouring number and a message meant for QR log-in must both leave the SMS button
        // alone.
        ZelSim::post(2194);
        ZelSim::post(WM_QRCODE_LONG_URL, 0);
        QVERIFY(ZelSim::settle());
        QCOMPARE(codeButton()->text(), kGetCode);
        QVERIFY(!page()->countdownTimer()->isActive());
    }

    void secondAnswerRestarts()
    {
        post2195();
        for (int i = 0; i < 5; ++i)
            page()->codeCountdown()->tick();
        // Five ticks take 60s to 55s. The second answer then sets the full 60 again, neither
        // adding to the rest nor being ignored, and the next tick counts on from there.
        QCOMPARE(codeButton()->text(), QStringLiteral("55s"));
        post2195();
        QCOMPARE(codeButton()->text(), QStringLiteral("60s"));
        QVERIFY(page()->countdownTimer()->isActive());
        page()->codeCountdown()->tick();
        QCOMPARE(codeButton()->text(), QStringLiteral("59s"));
    }

    // During the countdown the button asks for nothing.
    void noRequestDuringCountdown()
    {
        // Consent and a good number are given so that nothing but the countdown can be what stops
        // the request.
        agree()->setChecked(true);
        phone()->setText(QStringLiteral("13800138000"));
        post2195();
        QTest::mouseClick(codeButton(), Qt::LeftButton);
        QTest::mouseClick(codeButton(), Qt::LeftButton);
        ZEL_COMPARE_CALLS("CZelAccountHelper::GetAuthCodeV2", 0);
    }

    // A stray tick with a text that is no number ends the countdown cleanly.
    void timeoutWithoutCountdown()
    {
        // No answer came before this tick, so the button still carries its idle label, which
        // cannot be read as a number of seconds.
        page()->codeCountdown()->tick();
        QCOMPARE(codeButton()->text(), kGetCode);
        QVERIFY(codeButton()->isEnabled());
    }

    // Here the order is number, code, consent, unlike the code request, which asks for consent
    // first. The row with neither code nor consent therefore expects the notice about the code.
    void login_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("smsCode");
        QTest::addColumn<bool>("agreed");
        QTest::addColumn<QString>("toast");   // empty: the request goes out

        QTest::newRow("nothing, no consent") << QString() << QString() << false << kPhoneEmpty;
        QTest::newRow("no number") << QString() << QStringLiteral("123456") << true << kPhoneEmpty;
        QTest::newRow("no code") << QStringLiteral("13800138000") << QString() << true << kCodeEmpty;
        QTest::newRow("no code, no consent") << QStringLiteral("13800138000") << QString() << false << kCodeEmpty;
        QTest::newRow("no consent") << QStringLiteral("13800138000") << QStringLiteral("123456") << false << kAgreement;
        QTest::newRow("good") << QStringLiteral("13800138000") << QStringLiteral("123456") << true << QString();
        // Not checked against the rules here: sent as typed.
        QTest::newRow("short number and code") << QStringLiteral("138") << QStringLiteral("12") << true << QString();
    }
    void login()
    {
        QFETCH(QString, number);
        QFETCH(QString, smsCode);
        QFETCH(bool, agreed);
        QFETCH(QString, toast);

        phone()->setText(number);
        code()->setText(smsCode);
        agree()->setChecked(agreed);
        ToastProbe::clearToasts();
        QTest::mouseClick(loginButton(), Qt::LeftButton);

        // Checked ahead of the branch because the lock applies to refused and accepted clicks
        // alike.
        QVERIFY(!loginButton()->isEnabled());
        QVERIFY(loginLock()->isActive());
        QCOMPARE(loginLock()->interval(), 1000);
        if (toast.isEmpty()) {
            QCOMPARE(ToastProbe::toastTexts(), QStringList());
            ZEL_COMPARE_CALLS("CZelAccountHelper::LoginWithPhoneV2", 1);
            // The recorded arguments are the number, true and the log-in purpose. The SMS code is
            // not among them, which codeNeverLogged() checks as well.
            QCOMPARE(ZelSim::lastCall(QLatin1String(kLogin)).args, (QVariantList{number, true, 0}));
            QCOMPARE(CGlobal::Instance().m_iSessionCloudType, 1);
        } else {
            QCOMPARE(ToastProbe::toastTexts(), QStringList{toast});
            ZEL_COMPARE_CALLS("CZelAccountHelper::LoginWithPhoneV2", 0);
            // A refused log-in must leave the cloud type alone. The 0 presumes that the value is 0
            // when the row starts, since nothing in this function sets it.
            QCOMPARE(CGlobal::Instance().m_iSessionCloudType, 0);
        }
    }

    void loginPassesPurpose()
    {
        // The purpose has to be set before the click, as the click is what sends it. It shows up
        // as the third argument, which is 0 in login() and 1 here.
        CGlobal::Instance().m_iLoginPurpose = 1;
        phone()->setText(QStringLiteral("13800138000"));
        code()->setText(QStringLiteral("654321"));
        agree()->setChecked(true);
        QTest::mouseClick(loginButton(), Qt::LeftButton);
        QCOMPARE(ZelSim::lastCall(QLatin1String(kLogin)).args,
                 (QVariantList{QStringLiteral("13800138000"), true, 1}));
    }

    void loginLockHoldsOneRequest()
    {
        phone()->setText(QStringLiteral("13800138000"));
        code()->setText(QStringLiteral("123456"));
        agree()->setChecked(true);
        QTest::mouseClick(loginButton(), Qt::LeftButton);
        QTest::mouseClick(loginButton(), Qt::LeftButton);
        // As with the code lock, the direct call gets past the disabled button and shows that the
        // slot itself refuses a second request.
        page()->on_loginButton_clicked();   // however it is reached
        ZEL_COMPARE_CALLS("CZelAccountHelper::LoginWithPhoneV2", 1);

        // The lock ends by itself.
        QTRY_VERIFY_WITH_TIMEOUT(loginButton()->isEnabled(), TestWaits::kHangMs);
        // The count covers the whole test, so one more accepted click makes it 2.
        QTest::mouseClick(loginButton(), Qt::LeftButton);
        ZEL_COMPARE_CALLS("CZelAccountHelper::LoginWithPhoneV2", 2);
    }

    // The lock holds whatever the outcome.
    void loginLockAfterNotice()
    {
        // The fields are empty and consent is not given, so this click ends in a notice and still
        // takes the lock.
        QTest::mouseClick(loginButton(), Qt::LeftButton);
        QVERIFY(!loginButton()->isEnabled());
        QVERIFY(loginLock()->isActive());
    }

    // Qt reports the main key as Key_Return and the keypad one as Key_Enter. The two rows cover
    // both keys and both fields.
    void returnKeyLogsIn_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("key");
        QTest::newRow("Return in phone") << QStringLiteral("phoneNumberEdit") << int(Qt::Key_Return);
        QTest::newRow("Enter in code") << QStringLiteral("authCodeEdit") << int(Qt::Key_Enter);
    }
    void returnKeyLogsIn()
    {
        QFETCH(QString, field);
        QFETCH(int, key);
        phone()->setText(QStringLiteral("13800138000"));
        code()->setText(QStringLiteral("123456"));
        agree()->setChecked(true);
        auto* edit = m_dlg->findChild<QLineEdit*>(field);
        QTest::keyClick(edit, Qt::Key(key));
        ZEL_COMPARE_CALLS("CZelAccountHelper::LoginWithPhoneV2", 1);
        // The disabled button shows that the key takes the same lock as a click, so key presses
        // cannot get round it.
        QVERIFY(!loginButton()->isEnabled());
        // A second press within the lock sends nothing more.
        QTest::keyClick(edit, Qt::Key(key));
        ZEL_COMPARE_CALLS("CZelAccountHelper::LoginWithPhoneV2", 1);
    }

    void keyReceiver()
    {
        // The filter is tried on a bare line edit, apart from the page, so that only its own
        // effect is seen.
        QLineEdit edit;
        KeyReceiver receiver;
        edit.installEventFilter(&receiver);
        // Two spies tell apart who saw the key: enterKey must fire for it, while the field's own
        // returnPressed must stay silent.
        QSignalSpy enter(&receiver, &KeyReceiver::enterKey);
        QSignalSpy returned(&edit, &QLineEdit::returnPressed);

        QTest::keyClicks(&edit, QStringLiteral("ab"));
        QCOMPARE(edit.text(), QStringLiteral("ab"));
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QCOMPARE(edit.text(), QStringLiteral("a"));
        QCOMPARE(enter.count(), 0);

        QTest::keyClick(&edit, Qt::Key_Return);
        QTest::keyClick(&edit, Qt::Key_Enter);
        QCOMPARE(enter.count(), 2);
        QCOMPARE(returned.count(), 0);   // consumed before the field saw it

        // Key releases and other events pass.
        QTest::keyRelease(&edit, Qt::Key_Return);
        QCOMPARE(enter.count(), 2);
    }

    void codeNeverLogged()
    {
        // These digits do not occur within the phone number, so a hit can only come from the code
        // itself.
        const QString secret = QStringLiteral("907315");
        // Capturing starts before the fields are filled, so a line logged while the text is being
        // set would be caught too.
        MessageCapture log;
        agree()->setChecked(true);
        phone()->setText(QStringLiteral("13800138000"));
        code()->setText(secret);
        QTest::mouseClick(codeButton(), Qt::LeftButton);
        QTest::mouseClick(loginButton(), Qt::LeftButton);
        ZEL_COMPARE_CALLS("CZelAccountHelper::LoginWithPhoneV2", 1);
        QVERIFY(log.contains(QStringLiteral("[APP]AppAuthCodeWgt::on_loginButton_clicked phone: \"138****8000\"")));
        for (const QString& line : log.lines()) {
            QVERIFY2(!line.contains(secret), qPrintable(line));
            QVERIFY2(!line.contains(QStringLiteral("13800138000")), qPrintable(line));
        }
        // Only the code is looked for in the recorded calls. The phone number is a regular
        // argument of both calls and would be found there.
        for (const ZelSim::Call& call : ZelSim::journal())
            for (const QVariant& arg : call.args)
                QVERIFY(!arg.toString().contains(secret));
    }

    // Typing cannot make a field longer than its rule.
    void typingLimits()
    {
        phone()->clear();
        code()->clear();
        // Key clicks pass through the field's validator, which setText() in the other tests does
        // not. The twelfth digit, 9, is dropped.
        QTest::keyClicks(phone(), QStringLiteral("138001380009"));
        QCOMPARE(phone()->text(), QStringLiteral("13800138000"));
        phone()->clear();
        // The 2 is refused as a first digit and the a as no digit, so the 1 becomes the first
        // character.
        QTest::keyClicks(phone(), QStringLiteral("2a1"));
        QCOMPARE(phone()->text(), QStringLiteral("1"));
        // The x is refused without ending the input, and the 7 would be a seventh digit, so 123456
        // remains.
        QTest::keyClicks(code(), QStringLiteral("12x34567"));
        QCOMPARE(code()->text(), QStringLiteral("123456"));
    }

    void resetDefault()
    {
        // The stored account differs from the number typed below, so the check can tell a refilled
        // field from one left as it was.
        UpdateLastAccount(QStringLiteral("13900139000"), QString());
        agree()->setChecked(true);
        phone()->setText(QStringLiteral("13800138000"));
        code()->setText(QStringLiteral("123456"));
        post2195();
        // One tick brings the label to 59s, so the reset has to stop a countdown that is under
        // way.
        page()->codeCountdown()->tick();

        page()->resetDefault();
        QCOMPARE(phone()->text(), QStringLiteral("13900139000"));
        QVERIFY(code()->text().isEmpty());
        QCOMPARE(codeButton()->text(), kGetCode);
        QVERIFY(codeButton()->isEnabled());
        QVERIFY(!page()->countdownTimer()->isActive());
        // Consent is the one input here that a reset leaves as the user set it.
        QVERIFY(agree()->isChecked());
    }

    void resetDefaultWithoutLastAccount()
    {
        phone()->setText(QStringLiteral("13800138000"));
        // With no stored account the field is emptied, and the number typed before does not stay.
        page()->resetDefault();
        QVERIFY(phone()->text().isEmpty());
    }

    void resetDefaultKeepsNonPhoneAccount()
    {
        // The validator limits typing only, so a stored account that is no phone number lands in
        // the field unchanged. It is the code request that turns it down.
        UpdateLastAccount(QStringLiteral("demo@corp"), QString());
        page()->resetDefault();
        QCOMPARE(phone()->text(), QStringLiteral("demo@corp"));
        agree()->setChecked(true);
        ToastProbe::clearToasts();
        QTest::mouseClick(codeButton(), Qt::LeftButton);
        QCOMPARE(ToastProbe::toastTexts(), QStringList{kPhoneWrong});
        ZEL_COMPARE_CALLS("CZelAccountHelper::GetAuthCodeV2", 0);
    }

    void escapeKeepsFrame()
    {
        // Escape hides a plain QDialog, so this key has to be kept from closing the frame.
        QTest::keyClick(phone(), Qt::Key_Escape);
        QVERIFY(m_dlg->isVisible());
        QVERIFY(page()->isVisible());
    }

    void frameResetShowsSmsPage()
    {
        // The QR page is brought up first so that the reset has a page change to undo.
        QTest::mouseClick(child<QPushButton>("switchLoginButton_mac"), Qt::LeftButton);
        QVERIFY(m_dlg->qrCodeWgt()->isVisible());
        m_dlg->resetDefault();
        QVERIFY(page()->isVisible());
        QVERIFY(!m_dlg->qrCodeWgt()->isVisible());
    }

    void setAccountNumber()
    {
        m_dlg->setAccountNumber(QStringLiteral("13700137000"));
        QCOMPARE(phone()->text(), QStringLiteral("13700137000"));
        QCOMPARE(page()->getPhoneNumber(), QStringLiteral("13700137000"));
    }

    void showResetsCodeAndCountry()
    {
        phone()->setText(QStringLiteral("13800138000"));
        code()->setText(QStringLiteral("123456"));
        post2195();
        // Showing the page again clears the code and keeps the number and the countdown. The label
        // still reads 60s only because the first step comes after 1000 ms, so a slow wait added
        // between the post and that check would break it.
        m_dlg->hide();
        m_dlg->show();
        QCOMPARE(phone()->text(), QStringLiteral("13800138000"));
        QVERIFY(code()->text().isEmpty());
        QCOMPARE(child<QLineEdit>("lineEditCountryCode")->text(), QStringLiteral("86"));
        // The countdown goes on.
        QCOMPARE(codeButton()->text(), QStringLiteral("60s"));
        QVERIFY(page()->countdownTimer()->isActive());
    }

    void backAction_data()
    {
        QTest::addColumn<bool>("label");
        QTest::newRow("button") << false;
        QTest::newRow("label") << true;
    }
    void backAction()
    {
        QFETCH(bool, label);
        // Starts from 1 so that the return to 0 at the end can be put down to the back action.
        CGlobal::Instance().m_iLoginPurpose = 1;
        QSignalSpy spy(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigAppUIMsg);
        // The label reacts to the press alone, while the button needs a full click with its
        // release. Both must emit the same message exactly once.
        if (label)
            QTest::mousePress(child<QLabel>("labelBack"), Qt::LeftButton);
        else
            QTest::mouseClick(child<QPushButton>("pushButtonBack"), Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 65542);
        QCOMPARE(spy.at(0).at(1).value<void*>(), nullptr);
        QCOMPARE(CGlobal::Instance().m_iLoginPurpose, 0);
    }

    void switchToQrAndBack()
    {
        phone()->setText(QStringLiteral("13800138000"));
        code()->setText(QStringLiteral("123456"));
        QTest::mouseClick(child<QPushButton>("switchLoginButton_mac"), Qt::LeftButton);
        QVERIFY(!page()->isVisible());
        QVERIFY(m_dlg->qrCodeWgt()->isVisible());
        ZEL_COMPARE_CALLS("CZelAccountHelper::GetQRSinginQRURLV2", 1);
        ZEL_COMPARE_CALLS("CZelAccountHelper::QueryShortUrlV2", 1);

        // Taken from the QR page on purpose, because the same name searched from the frame also
        // matches the SMS page's button.
        auto* qrSwitch = m_dlg->qrCodeWgt()->findChild<QPushButton*>(QStringLiteral("switchLoginButton_mac"));
        QTest::mouseClick(qrSwitch, Qt::LeftButton);
        QVERIFY(page()->isVisible());
        QVERIFY(!m_dlg->qrCodeWgt()->isVisible());
        QCOMPARE(phone()->text(), QStringLiteral("13800138000"));
        // The page is shown anew on the way back, so the code is cleared and the number kept, just
        // as after hiding and showing the frame.
        QVERIFY(code()->text().isEmpty());
    }

    void handleLoginSuccess()
    {
        // On the SMS page the cloud type is set when the log-in request goes out, as login()
        // checks, so this call has nothing to do there. Only with the QR page up does it set the
        // value to 1.
        m_dlg->handleLoginSuccess();   // SMS page: nothing
        QCOMPARE(CGlobal::Instance().m_iSessionCloudType, 0);
        QTest::mouseClick(child<QPushButton>("switchLoginButton_mac"), Qt::LeftButton);
        m_dlg->handleLoginSuccess();
        QCOMPARE(CGlobal::Instance().m_iSessionCloudType, 1);
    }

    void minimise_data()
    {
        QTest::addColumn<bool>("qrPage");
        QTest::newRow("sms page") << false;
        QTest::newRow("qr page") << true;
    }
    void minimise()
    {
        QFETCH(bool, qrPage);
        QSignalSpy spy(m_dlg.get(), &AppAuthCodeLoginDlg::appAuthCodeLoginDlgManageSignal);
        // Either page's minimise has to come out as the same frame signal. The button numbers used
        // with onClickMacBtn() are 0 for close, 1 for minimise and 2 for maximise.
        if (qrPage)
            emit m_dlg->qrCodeWgt()->qrCodeWgtSignalMinimize();
        else
            page()->onClickMacBtn(1, nullptr);
        page()->onClickMacBtn(2, nullptr);   // maximise: nothing
        // A count of 1 covers both statements above: one signal from the minimise and none from
        // the maximise.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 65549);
        QCOMPARE(spy.at(0).at(1).value<uintptr_t>(), uintptr_t(0));
    }

    void closeEndsProgram()
    {
        // Static, so that the hook can reach it without a capture, and atomic in case the hook
        // runs on another thread. The next line sets it back because a static keeps its value
        // between runs.
        static std::atomic<int> s_kills{0};
        s_kills = 0;
        // The hook stands in for ending the process, so the test can count the attempts and carry
        // on.
        ProcessExit::setHook([](int) { ++s_kills; });
        QSignalSpy closeSpy(page(), &AppAuthCodeWgt::authCodeWgtSignalClose);
        MessageCapture log;
        page()->onClickMacBtn(0, nullptr);
        QCOMPARE(closeSpy.count(), 1);
        QCOMPARE(closeSpy.at(0).at(0).toInt(), 0);
        QVERIFY(log.contains(QStringLiteral("[APP]AppAuthCodeLoginDlg::on_close")));
        // Waits instead of comparing at once, as the exit may come after the click handler has
        // returned.
        QTRY_COMPARE(s_kills.load(), 1);

        // A close event is ignored after its reaction.
        QVERIFY(!m_dlg->close());
        // QWidget::close() returns false when the close event is ignored, and the frame then stays
        // visible although the exit was asked for.
        QVERIFY(m_dlg->isVisible());
        QVERIFY(log.contains(QStringLiteral("[APP]closeEvent ignore")));
        QTRY_COMPARE(s_kills.load(), 2);
        // The hook is taken away only after the second exit has been counted, since one arriving
        // later would no longer be caught by it.
        ProcessExit::setHook({});
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in this source file
// and not in a header.
ZEL_TEST_MAIN(TstAuthCodeLogin)
#include "tst_authcodelogin.moc"
