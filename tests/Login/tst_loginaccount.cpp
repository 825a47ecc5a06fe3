// The account and password log-in page: the saved accounts it offers, the
// password filter, the checks before a request, one request per click, the
// stored account after a success and the too-many-attempts box.
#include "TestSupport.h"
#include "LoginPageFixture.h"

#include "CGlobal.h"
#include "Common/ModalRunner.h"
#include "Common/Toast.h"
#include "Common/WindowIds.h"
#include "Common/utility.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "Login/applogindlg.h"
#include "QGlobalDataSignals.h"
#include "SDKSignal.h"
#include "ZelMeetingMsg.h"

#include "../App/MessageCapture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>

#include <memory>

namespace {
// The one account the simulated service knows. Any other password for amy is refused, which the
// refusal and the five-attempt tests rely on.
const char* kScenario = R"({
  "accounts": [ { "account": "amy", "password": "Secret-1", "userId": "u1", "nickname": "Amy",
                  "phone": "13900000001", "customerId": "501" } ]
})";
// The name under which the log-in request is recorded. Tests pass it to setSilent() when the
// request has to stay unanswered, so that the locked state can be examined.
const char kLogin[] = "CZelAccountHelper::LoginV2";

// One numbered entry of the saved-accounts file. An empty password means an account saved without
// one.
struct Slot {
    QString account;
    QString password;
    qint64 ageSecs;   // -1: no log-in time
};

// Writes the saved-accounts file as the store does, with chosen log-in times.
void writeStore(const QList<Slot>& entries, const QString& last)
{
    const QString path = CGlobal::Instance().GetUserDataPath() + QStringLiteral("/user_data/sys_accfg.ini");
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSettings ini(path, QSettings::IniFormat);
    // Read once for all entries, so equal ages give exactly equal log-in times; the row with two
    // accounts of the same second depends on it. An age of 300 is written as now minus 300.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (int i = 0; i < entries.size(); ++i) {
        ini.setValue(QStringLiteral("account%1").arg(i), entries[i].account);
        // Passwords are stored encrypted, and the page has to decrypt them to fill its field. An
        // empty password goes through the same step.
        ini.setValue(QStringLiteral("password%1").arg(i), AesEncryption(entries[i].password));
        ini.setValue(QStringLiteral("logintime%1").arg(i),
                     entries[i].ageSecs < 0 ? QString() : QString::number(now - entries[i].ageSecs));
    }
    // Without a last account the key is left out altogether, and the page then opens with an empty
    // account field.
    if (!last.isEmpty())
        ini.setValue(QStringLiteral("lastaccount"), last);
}
} // namespace

// Lets QList<Slot> travel through QVariant as a test data column. The macro has to stand outside
// any namespace and before the first use of the type in a column or QFETCH.
Q_DECLARE_METATYPE(QList<Slot>)

class TstLoginAccount : public QObject {
    Q_OBJECT

    LoginTest::LoginPage<AppLoginDlg> m_dlg;

    // The log-in widget inside the dialog, which most checks address. It goes through m_dlg, so it
    // can be used after makeDialog() and no longer once the dialog was reset.
    AppLoginWgt* page() const { return m_dlg->loginWgt(); }
    template <typename T>
    T* child(const char* name) const
    {
        return page()->findChild<T*>(QLatin1String(name));
    }
    QLineEdit* account() const { return child<QLineEdit>("accountEdit"); }
    QLineEdit* password() const { return child<QLineEdit>("passwordEdit"); }
    QCheckBox* keep() const { return child<QCheckBox>("keepLoginCheck"); }
    QCheckBox* agree() const { return child<QCheckBox>("checkBoxAgree"); }
    QPushButton* loginButton() const { return child<QPushButton>("loginButton"); }
    QComboBox* combo() const { return child<QComboBox>("accountComboBox"); }

    void makeDialog() { m_dlg.open(); }

    // Fills the page and clicks, with the consent ticked, since without it the click ends in a
    // toast and sends no request. It doesn't wait for an answer: follow it with ZelSim::settle()
    // when the test needs one.
    void fillAndLogIn(const QString& name, const QString& pwd)
    {
        account()->setText(name);
        password()->setText(pwd);
        agree()->setChecked(true);
        QTest::mouseClick(loginButton(), Qt::LeftButton);
    }

private slots:
    void init()
    {
        m_dlg.start();
        QString error;
        // A scenario that fails to load fails init(), and Qt Test skips the test function.
        QVERIFY2(ZelSim::loadScenario(kScenario, &error), qPrintable(error));
    }

    void cleanup() { m_dlg.finish(); }

    void form()
    {
        makeDialog();
        QCOMPARE(child<QLabel>("loginLabel")->text(), QStringLiteral("账号登录"));
        QCOMPARE(child<QLabel>("loginLabel")->y(), 72);
        QCOMPARE(account()->placeholderText(), QStringLiteral("请输入账号"));
        QCOMPARE(account()->maxLength(), 40);
        QCOMPARE(password()->maxLength(), 15);
        QCOMPARE(password()->echoMode(), QLineEdit::Password);
        QCOMPARE(keep()->text(), QStringLiteral("记住密码"));
        QCOMPARE(child<QPushButton>("forgetPasswordButton")->text(), QStringLiteral("忘记密码？"));
        QCOMPARE(loginButton()->geometry(), QRect(40, 306, 260, 44));
        // The line under the account field is placed relative to it, 7 pixels below its lower
        // edge, so the check holds wherever the field sits.
        QCOMPARE(child<QFrame>("lineAfterAccount")->y(), account()->y() + account()->height() + 7);
        QVERIFY(!agree()->isChecked());
        // No saved account: the edit takes the combo's width and the combo hides.
        QVERIFY(!combo()->isVisible());
        QCOMPARE(account()->width(), 257);
        // The password starts hidden; one click on this button shows it in plain text.
        QTest::mouseClick(child<QPushButton>("passwordShowButton"), Qt::LeftButton);
        QCOMPARE(password()->echoMode(), QLineEdit::Normal);
    }

    void history_data()
    {
        QTest::addColumn<QList<Slot>>("entries");
        QTest::addColumn<QStringList>("offered");
        const qint64 day = 86400;
        // Ages of 300, 100 and 200 seconds give a2, a3, a1. The account without a saved password
        // is offered like the others.
        QTest::newRow("newest first") << QList<Slot>{{"a1", "p", 300}, {"a2", "", 100}, {"a3", "p", 200}}
                                      << QStringList{"a2", "a3", "a1"};
        // The exact three-day edge is checked against a fixed clock in
        // tst_savedaccounthistory; here the clock moves on while the page reads.
        QTest::newRow("within three days") << QList<Slot>{{"old", "p", 3 * day - 60}} << QStringList{"old"};
        // A second more may pass while the test runs: two seconds older is out for sure.
        QTest::newRow("older than three days") << QList<Slot>{{"old", "p", 3 * day + 2}, {"new", "p", 5}}
                                               << QStringList{"new"};
        // Two slots with the same log-in second give one row. low is slot 0 and high is slot 1, so
        // high remains.
        QTest::newRow("same time: the higher slot") << QList<Slot>{{"low", "p", 50}, {"high", "p", 50}}
                                                    << QStringList{"high"};
        // An entry without a log-in time is kept whatever its real age and sorts behind those that
        // have one.
        QTest::newRow("no time: never too old, oldest")
            << QList<Slot>{{"none", "p", -1}, {"new", "p", 5}} << QStringList{"new", "none"};
    }
    void history()
    {
        QFETCH(QList<Slot>, entries);
        QFETCH(QStringList, offered);
        // The file has to be there before the page opens, since the page reads its history then.
        writeStore(entries, QString());
        makeDialog();
        QStringList shown;
        for (const auto& entry : page()->history())
            shown << entry.first;
        QCOMPARE(shown, offered);
        QCOMPARE(combo()->count(), offered.size());
        QVERIFY(combo()->isVisible());
        // With saved accounts the combo shows and the account field is 242 wide, 15 less than the
        // 257 it has when there is nothing to offer.
        QCOMPARE(account()->width(), 242);
        QVERIFY(account()->text().isEmpty());   // no last account
    }

    // Ages run from 100 to 115 seconds, all different, so no two slots fall together as those of
    // the same second do. u0 is the newest, and u14, the fifteenth, is the last one read.
    void sixteenSlotsReadFifteen()
    {
        QList<Slot> entries;
        for (int i = 0; i < 16; ++i)
            entries.append({QStringLiteral("u%1").arg(i), QStringLiteral("p"), 100 + i});
        writeStore(entries, QString());
        makeDialog();
        QCOMPARE(page()->history().size(), 15);
        QCOMPARE(page()->history().last().first, QStringLiteral("u14"));
    }

    // The last account fills both fields; typing another remembered account
    // fills its password, one character more clears it.
    void rememberedPassword()
    {
        writeStore({{"amy", "Secret-1", 10}, {"bob", "", 20}, {"carl", "Pw-3", 30}}, QStringLiteral("amy"));
        makeDialog();
        QCOMPARE(account()->text(), QStringLiteral("amy"));
        QCOMPARE(password()->text(), QStringLiteral("Secret-1"));
        QVERIFY(keep()->isChecked());

        // Typed key by key, so the page has to look the account up on each change. The password
        // appears once the name is complete at carl and goes again at carlx, which is no saved
        // account. The check box follows whether a password was filled in.
        account()->clear();
        QTest::keyClicks(account(), QStringLiteral("carl"));
        QCOMPARE(password()->text(), QStringLiteral("Pw-3"));
        QVERIFY(keep()->isChecked());
        QTest::keyClicks(account(), QStringLiteral("x"));
        QVERIFY(password()->text().isEmpty());
        QVERIFY(!keep()->isChecked());

        // Picked from the list: bob has no saved password.
        combo()->setCurrentIndex(combo()->findText(QStringLiteral("bob")));
        QCOMPARE(account()->text(), QStringLiteral("bob"));
        QVERIFY(password()->text().isEmpty());
        QVERIFY(!keep()->isChecked());
    }

    // A refused password goes back to the last accepted text, whatever was
    // typed or pasted, and the password never reaches the log.
    void passwordFilter_data()
    {
        QTest::addColumn<QString>("inserted");
        QTest::newRow("Chinese at the end") << QStringLiteral("中");
        QTest::newRow("pasted, forbidden inside") << QStringLiteral("ab中cd");
        QTest::newRow("emoji") << QString::fromUtf8("x😀");
        QTest::newRow("control character") << QStringLiteral("a\u0007b");
        // 3001 characters with the forbidden one in front, so it is still among them if the field
        // first cuts the text to its 15 characters.
        QTest::newRow("long paste") << (QStringLiteral("é") + QString(3000, QLatin1Char('q')));
    }
    void passwordFilter()
    {
        QFETCH(QString, inserted);
        makeDialog();
        const QString typed = QStringLiteral("Zq7!");
        QTest::keyClicks(password(), typed);
        QCOMPARE(password()->text(), typed);
        // Starts after the typing, so the lines searched below are those logged while the insert
        // was being refused.
        MessageCapture log;
        password()->insert(inserted);
        QCOMPARE(password()->text(), typed);
        for (const QString& line : log.lines()) {
            QVERIFY2(!line.contains(typed), qPrintable(line));
            // Just the first fifteen characters are looked for, so a line that carries no more
            // than the start of the long paste is still caught.
            QVERIFY2(!line.contains(inserted.left(15)), qPrintable(line));
        }
        // The field must go on working after a refusal, with the cursor at the end: one more key
        // gives Zq7!x.
        QTest::keyClicks(password(), QStringLiteral("x"));
        QCOMPARE(password()->text(), typed + QStringLiteral("x"));
    }

    // The blank is dropped and the keys around it are taken, in both fields.
    void spaceCannotBeTyped()
    {
        makeDialog();
        QTest::keyClicks(account(), QStringLiteral("a b"));
        QTest::keyClicks(password(), QStringLiteral("c d"));
        QCOMPARE(account()->text(), QStringLiteral("ab"));
        QCOMPARE(password()->text(), QStringLiteral("cd"));
    }

    void checks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pwd");
        QTest::addColumn<bool>("agreed");
        QTest::addColumn<QString>("toast");   // empty: the request goes out
        // The rows up to the consent each break one rule, so the toast tells which check stopped
        // the log-in. In the account rows the password and the consent are in order.
        QTest::newRow("no account") << QString() << QStringLiteral("x") << true << QStringLiteral("请输入账号");
        QTest::newRow("underscore first") << QStringLiteral("_amy") << QStringLiteral("x") << true
                                          << QStringLiteral("账号输入格式有误");
        QTest::newRow("dot first") << QStringLiteral(".amy") << QStringLiteral("x") << true
                                   << QStringLiteral("账号输入格式有误");
        QTest::newRow("Chinese account") << QStringLiteral("张三") << QStringLiteral("x") << true
                                         << QStringLiteral("账号输入格式有误");
        QTest::newRow("hyphen first") << QStringLiteral("-amy") << QStringLiteral("x") << true
                                      << QStringLiteral("账号输入格式有误");
        QTest::newRow("no password") << QStringLiteral("amy") << QString() << true << QStringLiteral("密码为空");
        QTest::newRow("no consent") << QStringLiteral("amy") << QStringLiteral("x") << false
                                    << QStringLiteral("请先阅读并同意《服务协议》和《隐私政策》");
        // The accepted rows mark the limits: one letter is enough, and dot, hyphen, underscore and
        // the at sign are fine after the first character, although the first three are refused in
        // front.
        QTest::newRow("one letter") << QStringLiteral("a") << QStringLiteral("x") << true << QString();
        QTest::newRow("mail address") << QStringLiteral("amy.b-c_d@x.org") << QStringLiteral("x") << true << QString();
    }
    void checks()
    {
        QFETCH(QString, name);
        QFETCH(QString, pwd);
        QFETCH(bool, agreed);
        QFETCH(QString, toast);
        makeDialog();
        // The request gets no answer, so an accepted log-in stays in its loading state and the
        // locked page can be checked below.
        ZelSim::setSilent(QLatin1String(kLogin));
        // Set before the click: the accepted rows expect 1 as the last argument of the request and
        // in m_iSessionCloudType.
        CGlobal::Instance().m_iLoginPurpose = 1;
        account()->setText(name);   // as a stored account arrives, past the field's limits
        password()->setText(pwd);
        agree()->setChecked(agreed);
        ToastProbe::clearToasts();
        QTest::mouseClick(loginButton(), Qt::LeftButton);
        if (toast.isEmpty()) {
            QCOMPARE(ToastProbe::toastTexts(), QStringList());
            ZEL_COMPARE_CALLS("CZelAccountHelper::LoginV2", 1);
            QCOMPARE(ZelSim::lastCall(QLatin1String(kLogin)).args, (QVariantList{name, true, 1}));
            QCOMPARE(CGlobal::Instance().m_iSessionCloudType, 1);
            QVERIFY(page()->isLoading());
            QVERIFY(!page()->isEnabled());
        } else {
            QCOMPARE(ToastProbe::toastTexts(), QStringList{toast});
            ZEL_COMPARE_CALLS("CZelAccountHelper::LoginV2", 0);
            // A log-in stopped by a check sends nothing and leaves the page free for a correction.
            QVERIFY(!page()->isLoading());
        }
    }

    // Clicks and Enter while a request runs or within the lock ask nothing more.
    void oneRequestPerLogin()
    {
        makeDialog();
        ZelSim::setSilent(QLatin1String(kLogin));
        fillAndLogIn(QStringLiteral("amy"), QStringLiteral("Secret-1"));
        // The direct call skips the disabled button and so tests the guard in the slot itself;
        // Return tries the way over the keyboard.
        page()->on_loginButton_clicked();
        QTest::keyClick(page(), Qt::Key_Return);
        ZEL_COMPARE_CALLS("CZelAccountHelper::LoginV2", 1);
        // The button comes back after the lock; the page stays locked until an answer.
        QTRY_VERIFY_WITH_TIMEOUT(loginButton()->isEnabledTo(page()), TestWaits::kHangMs);
        QVERIFY(page()->isLoading());
        // By now the button's own lock is over, so it is the pending request alone that has to
        // stop this second log-in.
        page()->on_loginButton_clicked();
        ZEL_COMPARE_CALLS("CZelAccountHelper::LoginV2", 1);
    }

    // The service refuses the wrong password. The page has to come back usable with the password
    // still in its field, so the user can correct it instead of typing it all again.
    void refusalReleasesPage()
    {
        makeDialog();
        fillAndLogIn(QStringLiteral("amy"), QStringLiteral("wrong-1"));
        QVERIFY(ZelSim::settle());
        // Waits with a time limit, since the page may be released a little after the answer has
        // come in.
        QTRY_VERIFY(!page()->isLoading());
        QVERIFY(page()->isEnabled());
        QCOMPARE(password()->text(), QStringLiteral("wrong-1"));
    }

    void successStoresAccount_data()
    {
        QTest::addColumn<bool>("remember");
        QTest::newRow("remember") << true;
        QTest::newRow("forget the password") << false;
    }
    void successStoresAccount()
    {
        QFETCH(bool, remember);
        makeDialog();
        account()->setText(QStringLiteral("amy"));
        password()->setText(QStringLiteral("Secret-1"));
        keep()->setChecked(remember);
        agree()->setChecked(true);
        QTest::mouseClick(loginButton(), Qt::LeftButton);
        QVERIFY(ZelSim::settle());
        m_dlg->handleLoginSuccess();   // what the host does on 2024
        QVERIFY(!page()->isLoading());
        // The saved accounts come back as a map from a number to account and password, so the one
        // entry is reached with first() without knowing its key.
        QMap<qint64, QPair<QString, QString>> stored;
        GetLocalAccountList(stored);
        QCOMPARE(stored.size(), 1);
        // The account is stored in both rows; unticking the box leaves out just the password. The
        // last account is kept as well, and it is what fills the page at the next opening.
        QCOMPARE(stored.first(), qMakePair(QStringLiteral("amy"), remember ? QStringLiteral("Secret-1") : QString()));
        QCOMPARE(GetLastAccount(), QStringLiteral("amy"));
    }

    // Five wrong passwords: the box offers the SMS log-in with the account.
    void tooManyAttempts_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("ok") << true;
        QTest::newRow("cancel") << false;
    }
    void tooManyAttempts()
    {
        QFETCH(bool, ok);
        makeDialog();
        QString text;
        QByteArray passed;
        QSignalSpy ui(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigAppUIMsg);
        // The message carries its text as a bare pointer. The bytes are copied inside the handler,
        // so the check at the end doesn't depend on how long the sender keeps them.
        connect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigAppUIMsg, this, [&passed](int id, void* p) {
            if (id == APP_MSG_LOGIN_SMS && p)
                passed = QByteArray(static_cast<const char*>(p));
        });
        // Stands in for the user at the modal box: it notes the text shown, answers through the
        // box's own callback and returns the same result. It has to be set before the attempts,
        // because the box opens while the last of them is being handled.
        ModalRunner::setAnswerer([&text, ok](QDialog* dialog) {
            if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("labelLumoMsgBoxInfo")))
                text = label->text();
            static_cast<DlgLumoMsgBox*>(dialog)->handleCallback(ok ? 1 : 0);
            return ok ? 1 : 0;
        });
        // Each round waits until the page is released and the button's lock is over. A click
        // before that would send no request, and fewer than five wrong passwords would be counted.
        for (int i = 0; i < 5; ++i) {
            QTRY_VERIFY(!page()->isLoading());
            QTRY_VERIFY(loginButton()->isEnabled());
            fillAndLogIn(QStringLiteral("amy"), QStringLiteral("bad-1"));
            QVERIFY(ZelSim::settle());
        }
        QTRY_VERIFY(!page()->isLoading());
        QCOMPARE(text, QStringLiteral("密码输入次数过多，请使用短信验证码方式登录"));
        // OK sends one message with the account for the SMS page; cancel sends none.
        QCOMPARE(ui.count(), ok ? 1 : 0);
        if (ok)
            QCOMPARE(passed, QByteArray("amy"));
        // The handler writes to the local variable passed, while both the signal source and this
        // test object outlive the function. Left connected, it would write to a dead variable at
        // the next such message.
        disconnect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigAppUIMsg, this, nullptr);
    }

    // The signal without a request of this page (another page's log-in, or
    // one given up) shows nothing; a box answered after the page went away
    // asks for nothing.
    void tooManyAttemptsGuarded()
    {
        makeDialog();
        int shown = 0;
        // First half: this page has sent no request, so the error signal must not open a box here.
        ModalRunner::setAnswerer([&shown](QDialog*) { ++shown; return 1; });
        ZelSim::emitSignal([](SDKSignal* s) { emit s->sigLoginErrorToAuth(); });
        QVERIFY(ZelSim::settle());
        QCOMPARE(shown, 0);

        QSignalSpy ui(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigAppUIMsg);
        ModalRunner::setAnswerer([this, &shown](QDialog* dialog) {
            ++shown;
            // The page is destroyed while its box is still open, and then the box is answered with
            // OK. The code that continues after the box has to notice that its page is gone and
            // send no message.
            m_dlg.reset();
            static_cast<DlgLumoMsgBox*>(dialog)->handleCallback(1);
            return 1;
        });
        // The request stays pending, so the signal emitted below meets a page that is waiting for
        // an answer. That is the case in which the box does open.
        ZelSim::setSilent(QLatin1String(kLogin));
        fillAndLogIn(QStringLiteral("amy"), QStringLiteral("bad-1"));
        ZelSim::emitSignal([](SDKSignal* s) { emit s->sigLoginErrorToAuth(); });
        QVERIFY(ZelSim::settle());
        QCOMPARE(shown, 1);
        QCOMPARE(ui.count(), 0);
    }

    void backAndPurpose()
    {
        makeDialog();
        // Set to a value other than 0 so that the reset done by the back button can be seen.
        CGlobal::Instance().m_iLoginPurpose = 1;
        QSignalSpy ui(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigAppUIMsg);
        QTest::mouseClick(child<QPushButton>("pushButtonBack"), Qt::LeftButton);
        QCOMPARE(ui.count(), 1);
        QCOMPARE(ui.first().first().toInt(), int(APP_MSG_ACCOUNT_BACK_TO_STARTUP));
        QCOMPARE(CGlobal::Instance().m_iLoginPurpose, 0);
        // Releasing the mouse on the password field is enough to ask once for the switch of the
        // input method; no press comes before it.
        QTest::mouseRelease(password(), Qt::LeftButton);
        ZEL_COMPARE_CALLS("PlatformOperateMac::SwitchInputToEN", 1);
    }
};

// As in any test whose Q_OBJECT class is defined in the source file, the moc output is included
// below, after the class.
ZEL_TEST_MAIN(TstLoginAccount)
#include "tst_loginaccount.moc"
