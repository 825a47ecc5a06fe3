// The account service's answers to the profile: the account's own data, the
// nickname, password and phone edits, and the deregistration with its
// confirmation code. Codes and passwords reach the journal as presence only.
#include "MsgRecorder.h"
#include "TestSupport.h"

#include "SDKSignal.h"
#include "ZelSignalHelper.h"

#include <QSignalSpy>

namespace {
// Each account covers a different case. Amy has a phone, mail and company; Bob has no phone and
// may not be deleted; Cat has a phone that is not verified. The smsCode is the code the service
// accepts once it has been sent to a phone, whichever phone that is.
const char* kProfileScenario = R"({
  "accounts": [ { "account": "amy", "password": "Secret-1", "userId": "u1", "nickname": "Amy",
                  "phone": "13900000001", "mail": "amy@example.com", "customerId": "501", "company": "甲公司" },
                { "account": "bob", "password": "Bob-1234", "userId": "u2", "nickname": "Bob",
                  "customerId": "502", "deletable": false },
                { "account": "cat", "password": "Cat-1234", "userId": "u3", "nickname": "Cat",
                  "phone": "13900000003", "phoneVerified": false, "customerId": "503" } ],
  "smsCode": "246810"
})";
// Has to match Amy's phone in the scenario above, since the tests use it as her own number.
const char* kAmyPhone = "13900000001";

// The client's view of the logged-in account. ZelSim::account(name) is the service's stored
// record, and several tests compare both to show that an edit reached each side.
CZelAccountHelper* account() { return CZelAccountHelper::GetInstance(); }

// Keeps the order in which the toasts came, so comparing with a one-element list also shows that
// no second toast was raised.
QStringList toastTexts(const MsgRecorder& rec)
{
    QStringList out;
    for (const MsgRecorder::Toast& t : rec.toasts)
        out.append(t.text);
    return out;
}
} // namespace

// Tests follow one pattern: log in from a fresh scenario, send a code if the edit needs one,
// attach a recorder or signal spy, make the call, settle and compare. The outcome is read from the
// message or toast, from the client's getters and from the service's record, and the journal is
// checked for what it keeps of the arguments.
class TstZelSimProfile : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

    // Loads the scenario anew on each call, so edits and codes from an earlier login in the same
    // test do not carry over. The password comes from the loaded data, so the tests need not
    // repeat it.
    void logInAs(const char* name)
    {
        QString error;
        QVERIFY2(ZelSim::loadScenario(kProfileScenario, &error), qPrintable(error));
        const std::optional<ZelSim::AccountData> data = ZelSim::account(name);
        QVERIFY(data);
        account()->LoginV2(name, data->password, 0);
        QVERIFY(ZelSim::settle());
        QVERIFY(account()->IsUserLogon());
    }

    // Must come before any edit that checks the code. The code is bound to the phone it was sent
    // to, so tests pass the same number here and in the edit.
    void sendCodeTo(const std::string& phone)
    {
        account()->GetAuthCodeV2(phone, false, false);
        QVERIFY(ZelSim::settle());
    }

private slots:
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        // CGlobal is one instance for the whole process, so the value is set before each test
        // instead of relying on what the last one left.
        CGlobal::Instance().m_iSessionCloudType = 0;
    }
    void cleanup() { m_data.reset(); }

    // Switches between three accounts in one test, so data left over from the account before would
    // show. After Amy, neither Cat's unverified phone nor Bob's missing one may count as checked,
    // and Bob's mail must be empty.
    void ownDataOfTheLoggedInAccount()
    {
        logInAs("amy");
        QCOMPARE(account()->GetPhone(), std::string(kAmyPhone));
        QCOMPARE(account()->GetMail(), std::string("amy@example.com"));
        QCOMPARE(CZelSignalHelper::GetInstance()->GetCompany(), std::string("甲公司"));
        QVERIFY(account()->IsMobilePhoneChecked());
        logInAs("cat");
        QVERIFY(!account()->IsMobilePhoneChecked());   // a phone, not verified
        logInAs("bob");
        QVERIFY(!account()->IsMobilePhoneChecked());   // no phone at all
        QVERIFY(account()->GetMail().empty());
        // This call ends the login, after which the phone and the company must be empty again.
        account()->ProcessLogin(10);
        QVERIFY(ZelSim::settle());
        QVERIFY(account()->GetPhone().empty());
        QVERIFY(CZelSignalHelper::GetInstance()->GetCompany().empty());
    }

    void nickname_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain") << QByteArray("Amy Lee") << true;
        // The character U+738B takes three bytes in UTF-8, so ten make 30 bytes and eleven make
        // 33. The limit therefore lies between those sizes and is counted on the encoded text:
        // eleven characters are fewer than many accepted Latin names could have.
        QTest::newRow("ten Chinese characters, 30 bytes") << QString(10, QChar(0x738B)).toUtf8() << true;
        QTest::newRow("eleven, 33 bytes") << QString(11, QChar(0x738B)).toUtf8() << false;
        QTest::newRow("blank") << QByteArray("   ") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void nickname()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, accepted);
        logInAs("amy");
        // Created after the login has settled, so the id list below holds only the answer to the
        // nickname call.
        MsgRecorder rec;
        account()->SetUserInfoV2(name.toStdString());
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.ids(), QVector<int>{WM_MODIFY_NICKNAME_SUCCESS});
        // Success and refusal arrive under the same message id in spite of its name. Only the
        // first parameter tells them apart: 1 for accepted, 0 for refused.
        QCOMPARE(rec.msgs.first().w, uintptr_t(accepted ? 1 : 0));
        QCOMPARE(account()->GetNickName(), accepted ? name.toStdString() : std::string("Amy"));
        QCOMPARE(ZelSim::account("amy")->nickname, accepted ? name.toStdString() : std::string("Amy"));
        // The name is journaled as it was passed, even when it was refused.
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelAccountHelper::SetUserInfoV2")).args,
                 QVariantList{QString::fromUtf8(name)});
    }

    void password_data()
    {
        QTest::addColumn<QByteArray>("phone");
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QString>("toast");   // empty: changed
        QTest::newRow("changed") << QByteArray(kAmyPhone) << QByteArray("246810") << QByteArray("New-pass1") << QString();
        QTest::newRow("wrong code") << QByteArray(kAmyPhone) << QByteArray("111111") << QByteArray("New-pass1")
                                    << QStringLiteral("验证码错误");
        // The code is sent to this other phone, so the code itself is right and the refusal is
        // about the phone not belonging to Amy.
        QTest::newRow("another phone") << QByteArray("13900000003") << QByteArray("246810") << QByteArray("New-pass1")
                                       << QStringLiteral("手机号与账号不符");
        QTest::newRow("too short") << QByteArray(kAmyPhone) << QByteArray("246810") << QByteArray("a1b2")
                                   << QStringLiteral("密码格式错误");
        QTest::newRow("a space") << QByteArray(kAmyPhone) << QByteArray("246810") << QByteArray("new pass1")
                                 << QStringLiteral("密码格式错误");
    }
    // An empty toast column stands for success and decides every check: a change gives one message
    // and no toast, a refusal gives one toast, no message and the old password.
    void password()
    {
        QFETCH(QByteArray, phone);
        QFETCH(QByteArray, code);
        QFETCH(QByteArray, password);
        QFETCH(QString, toast);
        logInAs("amy");
        sendCodeTo(phone.toStdString());
        MsgRecorder rec;
        account()->ModifyPasswordAuthLoginV2(phone.toStdString(), code.toStdString(), password.toStdString());
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.ids(), toast.isEmpty() ? QVector<int>{WM_MODIFY_PASSWORD_SUCCESS} : QVector<int>{});
        QCOMPARE(toastTexts(rec), toast.isEmpty() ? QStringList() : QStringList{toast});
        QCOMPARE(ZelSim::account("amy")->password, toast.isEmpty() ? password.toStdString() : std::string("Secret-1"));
        // Code and password are secrets: their presence only.
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelAccountHelper::ModifyPasswordAuthLoginV2")).args,
                 (QVariantList{QString::fromLatin1(phone), QStringLiteral("<set>"), QStringLiteral("<set>")}));
    }

    // The second change repeats the same phone and code without a new sendCodeTo(). The first
    // change used the code up, so the second gets the toast for a wrong code and the password
    // stays "First-1".
    void aCodeChangesThePasswordOnce()
    {
        logInAs("amy");
        sendCodeTo(kAmyPhone);
        account()->ModifyPasswordAuthLoginV2(kAmyPhone, "246810", "First-1");
        QVERIFY(ZelSim::settle());
        // Attached after the first change, so its success message does not mix with the answer to
        // the second.
        MsgRecorder rec;
        account()->ModifyPasswordAuthLoginV2(kAmyPhone, "246810", "Second-2");
        QVERIFY(ZelSim::settle());
        QCOMPARE(toastTexts(rec), QStringList{QStringLiteral("验证码错误")});
        QCOMPARE(ZelSim::account("amy")->password, std::string("First-1"));
    }

    void phone_data()
    {
        QTest::addColumn<QByteArray>("who");
        QTest::addColumn<QByteArray>("phone");
        // Says whether a code is sent before the edit. The edit itself passes 246810 either way,
        // so the "no code sent" row shows that a right number alone is not enough.
        QTest::addColumn<bool>("withCode");
        QTest::addColumn<QString>("toast");   // empty: changed
        QTest::newRow("change") << QByteArray("amy") << QByteArray("13911112222") << true << QString();
        QTest::newRow("bind a first number") << QByteArray("bob") << QByteArray("13911112222") << true << QString();
        QTest::newRow("no code sent") << QByteArray("amy") << QByteArray("13911112222") << false
                                      << QStringLiteral("验证码错误");
        // Bob has a valid code for this number, so the refusal comes from Amy's account already
        // holding it.
        QTest::newRow("another account's number") << QByteArray("bob") << QByteArray(kAmyPhone) << true
                                                  << QStringLiteral("该手机号已绑定其他账号");
        // No code was sent here either, yet the toast is about the format, so the number is
        // checked before the code.
        QTest::newRow("not a mobile number") << QByteArray("amy") << QByteArray("12345") << false
                                             << QStringLiteral("手机号码格式错误");
    }
    void phone()
    {
        QFETCH(QByteArray, who);
        QFETCH(QByteArray, phone);
        QFETCH(bool, withCode);
        QFETCH(QString, toast);
        logInAs(who.constData());
        // The old number is kept for comparison, since a refused edit must leave it as it was. For
        // Bob it is empty.
        const std::string before = account()->GetPhone();
        if (withCode)
            sendCodeTo(phone.toStdString());
        MsgRecorder rec;
        // The last argument is true for Bob, who binds a first number, and false for Amy, who
        // replaces one.
        account()->ModifyPhoneAuthV2(phone.toStdString(), "246810", who == "bob");
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.ids(), toast.isEmpty() ? QVector<int>{WM_MODIFY_PHONE_SUCCESS} : QVector<int>{});
        QCOMPARE(toastTexts(rec), toast.isEmpty() ? QStringList() : QStringList{toast});
        QCOMPARE(account()->GetPhone(), toast.isEmpty() ? phone.toStdString() : before);
        // After a change the new number counts as verified. After a refusal the state is the old
        // one: still true for Amy, still false for Bob, who had no number.
        QCOMPARE(account()->IsMobilePhoneChecked(), toast.isEmpty() || !before.empty());
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelAccountHelper::ModifyPhoneAuthV2")).args,
                 (QVariantList{QString::fromLatin1(phone), QStringLiteral("<set>"), who == "bob"}));
    }

    // One spy covers both logins. Bob's check must leave it at 0 and create no code, and Amy's two
    // checks raise it to 1 and then 2.
    void deletionHandsOutACodeOnlyWhenAllowed()
    {
        QSignalSpy allowed(SDKSignal::Get(), &SDKSignal::sigAccountAllocDelete);
        logInAs("bob");
        account()->CheckAllowDeleteAccount();
        QVERIFY(ZelSim::settle());
        QCOMPARE(allowed.count(), 0);
        QVERIFY(ZelSim::deleteConfirmCode().empty());

        logInAs("amy");
        account()->CheckAllowDeleteAccount();
        QVERIFY(ZelSim::settle());
        QCOMPARE(allowed.count(), 1);
        const QString code = allowed.first().first().toString();
        QVERIFY(!code.isEmpty());
        // The code in the signal is the one the service holds, so a client can send back what it
        // received.
        QCOMPARE(code.toStdString(), ZelSim::deleteConfirmCode());
        account()->CheckAllowDeleteAccount();
        QVERIFY(ZelSim::settle());
        QCOMPARE(allowed.count(), 2);
        QVERIFY(allowed.last().first().toString() != code);   // a fresh code each time
    }

    void verifyingTheCode_data()
    {
        QTest::addColumn<QByteArray>("phone");
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<bool>("ok");
        QTest::newRow("own phone, right code") << QByteArray(kAmyPhone) << QByteArray("246810") << true;
        QTest::newRow("wrong code") << QByteArray(kAmyPhone) << QByteArray("000000") << false;
        // An empty code is refused with an answer like any other wrong code, so a client waiting
        // for the signal is not left hanging.
        QTest::newRow("empty code") << QByteArray(kAmyPhone) << QByteArray() << false;
        QTest::newRow("another phone") << QByteArray("13900000003") << QByteArray("246810") << false;
    }
    void verifyingTheCode()
    {
        QFETCH(QByteArray, phone);
        QFETCH(QByteArray, code);
        QFETCH(bool, ok);
        logInAs("amy");
        sendCodeTo(phone.toStdString());
        // Created after the code was sent, so the count covers only the verification.
        QSignalSpy verified(SDKSignal::Get(), &SDKSignal::sigVerifyDeleteAccountAuthCode);
        account()->VerifyMobileAuthcode(phone.toStdString(), code.toStdString());
        QVERIFY(ZelSim::settle());
        // The signal comes once for success and failure alike; its first argument holds the
        // outcome.
        QCOMPARE(verified.count(), 1);
        QCOMPARE(verified.first().first().toBool(), ok);
        // An empty code is journaled as empty and not as "<set>", so the journal still shows that
        // none was given.
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelAccountHelper::VerifyMobileAuthcode")).args,
                 (QVariantList{QString::fromLatin1(phone), code.isEmpty() ? QString() : QStringLiteral("<set>")}));
    }

    // Tries a wrong and an empty code first, then the right one. The refused calls must leave the
    // account in place and send no message, and the accepted one removes the account, ends the
    // login and clears the code.
    void deletionNeedsItsOwnCode()
    {
        logInAs("amy");
        account()->CheckAllowDeleteAccount();
        QVERIFY(ZelSim::settle());
        // Read from the service instead of the signal. It has to be fetched after the check,
        // because no code exists before it.
        const std::string code = ZelSim::deleteConfirmCode();
        MsgRecorder rec;
        account()->DeleteAccount("not-the-code");
        account()->DeleteAccount("");
        QVERIFY(ZelSim::settle());
        QVERIFY(rec.ids().isEmpty());
        QVERIFY(ZelSim::account("amy").has_value());

        account()->DeleteAccount(code);
        QVERIFY(ZelSim::settle());
        // A deletion reports itself as a logout, so a client sees the same message as when the
        // user logs out.
        QCOMPARE(rec.ids(), QVector<int>{WM_LOGOUT_SUCCESS});
        QVERIFY(!ZelSim::account("amy").has_value());
        QVERIFY(!account()->IsUserLogon());
        QVERIFY(ZelSim::deleteConfirmCode().empty());
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelAccountHelper::DeleteAccount")).args,
                 QVariantList{QStringLiteral("<set>")});
        // Gone for good: its password logs in no more.
        account()->LoginV2("amy", "Secret-1", 0);
        QVERIFY(ZelSim::settle());
        QVERIFY(!account()->IsUserLogon());
        // The recorder is the one from before the deletion, so its toasts may include earlier
        // ones. That is why the text is looked for and not compared as the whole list.
        QVERIFY(toastTexts(rec).contains(QStringLiteral("账号不存在")));
    }

    // A scripted result is a code that never comes.
    void scriptedResultsAnswerNothing_data()
    {
        QTest::addColumn<QString>("call");
        QTest::newRow("nickname") << QStringLiteral("CZelAccountHelper::SetUserInfoV2");
        QTest::newRow("deletion check") << QStringLiteral("CZelAccountHelper::CheckAllowDeleteAccount");
        QTest::newRow("verification") << QStringLiteral("CZelAccountHelper::VerifyMobileAuthcode");
    }
    // Every row makes all three calls but scripts a result for just one. That one must stay silent
    // while the other two still answer, so a script does not spill over to its neighbours.
    void scriptedResultsAnswerNothing()
    {
        QFETCH(QString, call);
        logInAs("amy");
        // Without a code sent to Amy's phone, the verification would answer with a failure in the
        // rows where it is not scripted.
        sendCodeTo(kAmyPhone);
        ZelSim::setResult(call, 500);
        MsgRecorder rec;
        QSignalSpy allowed(SDKSignal::Get(), &SDKSignal::sigAccountAllocDelete);
        QSignalSpy verified(SDKSignal::Get(), &SDKSignal::sigVerifyDeleteAccountAuthCode);
        account()->SetUserInfoV2("Amy2");
        account()->CheckAllowDeleteAccount();
        account()->VerifyMobileAuthcode(kAmyPhone, "246810");
        QVERIFY(ZelSim::settle());
        const bool refusedNickname = call.endsWith(QLatin1String("SetUserInfoV2"));
        // Present in two of the three rows; it is missing only when SetUserInfoV2 itself is
        // scripted.
        QCOMPARE(rec.ids().contains(WM_MODIFY_NICKNAME_SUCCESS), !refusedNickname);
        QCOMPARE(allowed.count(), call.endsWith(QLatin1String("CheckAllowDeleteAccount")) ? 0 : 1);
        QCOMPARE(verified.count(), call.endsWith(QLatin1String("VerifyMobileAuthcode")) ? 0 : 1);
    }

    // The field deletable has to be a JSON boolean. The string "yes" makes the whole load fail,
    // and the error text names the field so a mistake in a scenario can be found.
    void scenarioFieldsAreChecked()
    {
        QString error;
        QVERIFY(!ZelSim::loadScenario(R"({"accounts":[{"account":"a","userId":"u","deletable":"yes"}]})", &error));
        QVERIFY2(error.contains(QLatin1String("deletable")), qPrintable(error));
    }
};

ZEL_TEST_MAIN(TstZelSimProfile)
#include "tst_zelsim_profile.moc"
