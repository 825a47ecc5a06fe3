// The account service's password log-in, password reset and registration by
// SMS log-in, the join history of the current customer, and the settings the
// log-in pages keep.
#include "MsgRecorder.h"
#include "TestSupport.h"

#include "DataManager.h"
#include "SDKSignal.h"

#include <QSignalSpy>

namespace {
// Amy is a public account with a phone, corp a private one without. The tests below type this
// password, phone and SMS code, and joinHistory relies on amy's customerId 501, so a change here
// has to be carried into their expected values.
const char* kScenario = R"({
  "accounts": [ { "account": "amy", "password": "Secret-1", "userId": "u1", "nickname": "Amy",
                  "phone": "13900000001", "customerId": "501" },
                { "account": "corp", "password": "Corp-22", "userId": "u9", "nickname": "Corp",
                  "customerId": "509", "private": true } ],
  "smsCode": "739164"
})";
const char* kAmyPhone = "13900000001";

CZelAccountHelper* account() { return CZelAccountHelper::GetInstance(); }

// Comparing the whole list checks the number and order of toasts as well as their wording; an
// extra toast fails a test just as a wrong one does.
QStringList toastTexts(const MsgRecorder& rec)
{
    QStringList out;
    for (const MsgRecorder::Toast& t : rec.toasts)
        out.append(t.text);
    return out;
}
} // namespace

class TstSimPassword : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

    // A failed QVERIFY2 returns from this helper only. The calling test is marked as failed but
    // still runs on, so after a bad scenario the first reported error is the one to read.
    void useScenario(const char* json = kScenario)
    {
        QString error;
        QVERIFY2(ZelSim::loadScenario(json, &error), qPrintable(error));
    }

private slots:
    // Qt Test runs this before each test function and again for each data row, so no row sees the
    // accounts, journal or settings of the one before.
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        // passwordLogin leaves 1 or 2 here; the other tests log in with 0.
        CGlobal::Instance().m_iSessionCloudType = 0;
    }
    void cleanup() { m_data.reset(); }

    void passwordLogin_data()
    {
        QTest::addColumn<int>("cloud");           // session cloud type at the call
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<int>("kind");
        // Only the first message is fixed by a row, because a successful log-in is followed by
        // others, such as WM_ACCOUNT_GETUSERINFO_SUCCESS.
        QTest::addColumn<int>("answer");           // first message
        // An empty toast also marks the row as a log-in that must succeed.
        QTest::addColumn<QString>("toast");
        QTest::newRow("account") << 1 << QByteArray("amy") << QByteArray("Secret-1") << 0 << int(WM_LOGIN_SUCCESS)
                                 << QString();
        QTest::newRow("for a join") << 1 << QByteArray("amy") << QByteArray("Secret-1") << 1
                                    << int(WM_LOGIN_SUCCESS_FORJOIN) << QString();
        QTest::newRow("phone as account") << 1 << QByteArray(kAmyPhone) << QByteArray("Secret-1") << 0
                                          << int(WM_LOGIN_SUCCESS) << QString();
        // Differs from the real password only in the case of its first letter, so the comparison
        // has to be case-sensitive.
        QTest::newRow("wrong password") << 1 << QByteArray("amy") << QByteArray("secret-1") << 0 << int(WM_LOGIN_FAIL)
                                        << QStringLiteral("账号或密码错误");
        QTest::newRow("empty password") << 1 << QByteArray("amy") << QByteArray() << 0 << int(WM_LOGIN_FAIL)
                                        << QStringLiteral("账号或密码错误");
        QTest::newRow("unknown") << 1 << QByteArray("nobody") << QByteArray("x") << 0 << int(WM_LOGIN_FAIL)
                                 << QStringLiteral("账号不存在");
        // An account of the other cloud is answered exactly like one that does not exist, even
        // with its right password.
        QTest::newRow("private account on the public cloud")
            << 1 << QByteArray("corp") << QByteArray("Corp-22") << 0 << int(WM_LOGIN_FAIL) << QStringLiteral("账号不存在");
        // Kind 1 is answered with the plain WM_LOGIN_SUCCESS here, while the same kind on cloud 1
        // brings WM_LOGIN_SUCCESS_FORJOIN.
        QTest::newRow("private cloud") << 2 << QByteArray("corp") << QByteArray("Corp-22") << 1
                                       << int(WM_LOGIN_SUCCESS) << QString();
        QTest::newRow("public account on the private cloud")
            << 2 << QByteArray("amy") << QByteArray("Secret-1") << 0 << int(WM_LOGIN_FAIL) << QStringLiteral("账号不存在");
    }
    void passwordLogin()
    {
        QFETCH(int, cloud);
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, password);
        QFETCH(int, kind);
        QFETCH(int, answer);
        QFETCH(QString, toast);
        useScenario();
        // Has to be set before LoginV2, since the cloud type decides which accounts can be found.
        CGlobal::Instance().m_iSessionCloudType = cloud;
        MsgRecorder rec;
        account()->LoginV2(name.toStdString(), password.toStdString(), kind);
        QVERIFY(ZelSim::settle());
        // Guards the next line: first() must not be called on an empty list.
        QVERIFY(!rec.msgs.isEmpty());
        QCOMPARE(rec.msgs.first().id, answer);
        // A success expects no toast at all. QStringList{toast} with an empty text would instead
        // be a list of one empty string and never match.
        QCOMPARE(toastTexts(rec), toast.isEmpty() ? QStringList() : QStringList{toast});
        QCOMPARE(account()->IsUserLogon(), toast.isEmpty());
        // The password is journalled as its presence only.
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelAccountHelper::LoginV2")).args,
                 (QVariantList{QString::fromUtf8(name), !password.isEmpty(), kind}));
    }

    // The fifth wrong password in a row also asks for the SMS log-in; a
    // right one in between starts the count anew.
    void tooManyWrongPasswords()
    {
        useScenario();
        QSignalSpy auth(SDKSignal::Get(), &SDKSignal::sigLoginErrorToAuth);
        MsgRecorder rec;
        // Four refusals stay one short of the limit. The right password that follows clears the
        // count, so the five further on are counted from one again.
        for (int i = 0; i < 4; ++i)
            account()->LoginV2("amy", "bad", 0);
        account()->LoginV2("amy", "Secret-1", 0);
        QVERIFY(ZelSim::settle());
        QCOMPARE(auth.count(), 0);
        // As the library: the fifth refusal ends its request (2032) before
        // the advice comes.
        int failsBeforeAdvice = -1;
        // Owns the connection below. Declared after the recorder and the counter, it is destroyed
        // before them, so the lambda cannot run on locals that are gone.
        QObject context;
        connect(SDKSignal::Get(), &SDKSignal::sigLoginErrorToAuth, &context,
                [&] { failsBeforeAdvice = rec.ids().count(WM_LOGIN_FAIL); });
        for (int i = 0; i < 5; ++i)
            account()->LoginV2("amy", "bad", 0);
        QVERIFY(ZelSim::settle());
        QCOMPARE(auth.count(), 1);
        // Four refusals from the first round and five from the second; the success between them
        // adds none.
        QCOMPARE(rec.ids().count(WM_LOGIN_FAIL), 9);
        // A value of 8 would mean that the advice overtook the message of the fifth refusal.
        QCOMPARE(failsBeforeAdvice, 9);
    }

    void scriptedRefusalAnswersNothing()
    {
        useScenario();
        // The account and password used below are right, so the silence can only come from the
        // scripted result.
        ZelSim::setResult(QStringLiteral("CZelAccountHelper::LoginV2"), 4);
        MsgRecorder rec;
        account()->LoginV2("amy", "Secret-1", 0);
        QVERIFY(ZelSim::settle());
        QVERIFY(rec.msgs.isEmpty());
    }

    void isPhoneNumber_data()
    {
        QTest::addColumn<QByteArray>("phone");
        QTest::addColumn<bool>("valid");
        QTest::newRow("mobile") << QByteArray(kAmyPhone) << true;
        QTest::newRow("short") << QByteArray("1390000000") << false;
        // Full-width digits look like a number but take three bytes each in UTF-8; only ASCII
        // digits may pass.
        QTest::newRow("full-width") << QStringLiteral("１３９０００００００１").toUtf8() << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void isPhoneNumber()
    {
        QFETCH(QByteArray, phone);
        QFETCH(bool, valid);
        QCOMPARE(account()->IsPhoneNumber(phone.toStdString()), valid);
        ZEL_COMPARE_CALLS("CZelAccountHelper::IsPhoneNumber", 1);
    }

    void resetPassword_data()
    {
        QTest::addColumn<bool>("sendCode");
        QTest::addColumn<QByteArray>("phone");
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QString>("toast");   // empty: reset (2038)
        QTest::newRow("reset") << true << QByteArray(kAmyPhone) << QByteArray("739164") << QString();
        QTest::newRow("wrong code") << true << QByteArray(kAmyPhone) << QByteArray("111111") << QStringLiteral("验证码错误");
        // Uses the right code without asking for it first. A code counts only once it has been
        // requested, and the refusal reads the same as for a wrong one.
        QTest::newRow("no code sent") << false << QByteArray(kAmyPhone) << QByteArray("739164")
                                      << QStringLiteral("验证码错误");
        QTest::newRow("unknown phone") << true << QByteArray("15000000000") << QByteArray("739164")
                                       << QStringLiteral("该手机号未注册");
    }
    void resetPassword()
    {
        QFETCH(bool, sendCode);
        QFETCH(QByteArray, phone);
        QFETCH(QByteArray, code);
        QFETCH(QString, toast);
        useScenario();
        // Settled before the recorder below exists, so that nothing the code request brings can
        // end up among the messages of the reset.
        if (sendCode) {
            account()->GetAuthCodeV2(phone.toStdString(), true, true);
            QVERIFY(ZelSim::settle());
        }
        MsgRecorder rec;
        account()->ForgetPwd(phone.toStdString(), code.toStdString(), "NewPass-9");
        QVERIFY(ZelSim::settle());
        // The code and the new password are journalled only as true, not as text; a wrong code
        // gives the same entry.
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelAccountHelper::ForgetPwd")).args,
                 (QVariantList{QString::fromUtf8(phone), true, true}));
        if (toast.isEmpty()) {
            QCOMPARE(rec.ids(), QVector<int>{WM_RESET_PASSWORD_SUCCESS});
            // The new password logs in, the old one no longer does.
            account()->LoginV2("amy", "Secret-1", 0);
            account()->LoginV2("amy", "NewPass-9", 0);
            QVERIFY(ZelSim::settle());
            // The recorder still holds the message of the reset, so the list covers the whole run:
            // reset, old password refused, new password accepted, user data fetched.
            QCOMPARE(rec.ids(), (QVector<int>{WM_RESET_PASSWORD_SUCCESS, WM_LOGIN_FAIL, WM_LOGIN_SUCCESS,
                                              WM_ACCOUNT_GETUSERINFO_SUCCESS}));
        } else {
            // Unlike a refused log-in, a refused reset posts no message; the toast is its only
            // sign.
            QVERIFY(rec.msgs.isEmpty());
            QCOMPARE(toastTexts(rec), QStringList{toast});
        }
    }

    // With open registration a phone without an account becomes one at its
    // first SMS log-in; without it the phone is refused.
    void registrationBySmsLogin_data()
    {
        QTest::addColumn<bool>("open");
        QTest::newRow("open") << true;
        QTest::newRow("closed") << false;
    }
    void registrationBySmsLogin()
    {
        QFETCH(bool, open);
        // The flag is spliced in as a bare JSON literal, hence the lower-case words without
        // quotes.
        const QByteArray json = QByteArray(R"({"accounts": [], "smsCode": "222333", "openRegistration": )") +
                                (open ? "true" : "false") + "}";
        useScenario(json.constData());
        // The code has to be requested in both rows, so that the closed one is refused for its
        // missing account and not for its code.
        account()->GetAuthCodeV2("15800001111", true, false);
        QVERIFY(ZelSim::settle());
        MsgRecorder rec;
        account()->LoginWithPhoneV2("15800001111", "222333", 0);
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.msgs.first().id, open ? int(WM_LOGIN_SUCCESS) : int(WM_LOGIN_FAIL));
        QCOMPARE(account()->IsUserLogon(), open);
        // The scenario lists no accounts, so this id can only come from the registration itself.
        if (open)
            QCOMPARE(account()->GetCustomerId(), std::string("8001111"));
    }

    // The list of the current customer; clearing forgets one customer's numbers.
    void joinHistory()
    {
        useScenario();
        DataManager* data = DataManager::GetInstance();
        // An empty customer id files the number under nobody, which is the list shown while no one
        // is logged in.
        data->InsertMeetingHistoryRecord("111", "");
        data->InsertMeetingHistoryRecord("222", "");
        data->InsertMeetingHistoryRecord("333", "501");
        // The newest number comes first, and 333 is absent because it belongs to customer 501.
        QCOMPARE(data->GetHistroyList(), (std::vector<std::string>{"222", "111"}));
        QCOMPARE(data->QueryMeetingHistoryByCustomerId("501"), std::vector<std::string>{"333"});

        // Amy's customerId is 501, so her log-in alone switches the current list to the one
        // holding 333.
        account()->LoginV2("amy", "Secret-1", 0);
        QVERIFY(ZelSim::settle());
        QCOMPARE(data->GetHistroyList(), std::vector<std::string>{"333"});
        data->ClearMeetingHistoryByCustomerID("501");
        QVERIFY(data->GetHistroyList().empty());
        // The numbers joined without a log-in must outlive the clearing of customer 501.
        QCOMPARE(data->GetMeetingHistory(""), (std::vector<std::string>{"222", "111"}));
        ZEL_COMPARE_CALLS("DataManager::ClearMeetingHistoryByCustomerID", 1);
    }

    // Join defaults and the environment survive a restart of the library.
    void settingsPersist()
    {
        CGlobal& global = CGlobal::Instance();
        QVERIFY(!global.IsKeepMute());
        QVERIFY(!global.IsKeepCameraOff());
        global.SetKeepMute(true);
        global.SetKeepCameraOff(true);
        // 2 is accepted and the two calls after it are dropped, so 2 is the value to be found
        // after the restart.
        global.SetAppEnv(2);
        global.SetAppEnv(7);   // not an environment: ignored
        global.SetAppEnv(-1);
        // Plays the restart. m_data is still alive at this point, so the stored settings remain
        // for the library to read back.
        ZelSim::reset();
        CGlobal& again = CGlobal::Instance();
        QVERIFY(again.IsKeepMute());
        QVERIFY(again.IsKeepCameraOff());
        QCOMPARE(again.m_iEnvironment, 2);
    }
};

// The Q_OBJECT class lives in this .cpp file, so its moc output has to be included after the
// class; without it the test does not link.
ZEL_TEST_MAIN(TstSimPassword)
#include "tst_sim_password.moc"
