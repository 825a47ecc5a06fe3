// The account service's SMS codes, phone log-in and QR sign-in, and the QR
// images of the library.
#include "MsgRecorder.h"
#include "TestSupport.h"

#include <QImage>
#include <QSettings>
#include <QTemporaryDir>

namespace {
// Only amy has a phone, so a phone log-in can succeed for her alone. The fixed smsCode lets the
// tests know which code the service sends.
const char* kScenario = R"({
  "accounts": [ { "account": "amy", "userId": "u1", "nickname": "Amy", "phone": "13900000001", "customerId": "501" },
                { "account": "bob", "userId": "u2", "nickname": "Bob", "customerId": "502" } ],
  "smsCode": "739164"
})";
const char* kCode = "739164";
const char* kAmyPhone = "13900000001";

CZelAccountHelper* account() { return CZelAccountHelper::GetInstance(); }

// Leaves out the two numbers of each toast, so that tests compare the texts and their order only.
QStringList toastTexts(const MsgRecorder& rec)
{
    QStringList out;
    for (const MsgRecorder::Toast& t : rec.toasts)
        out.append(t.text);
    return out;
}

// Module colour at module (mx, my) of a QR image drawn with a 4-module quiet zone.
bool darkModule(const QImage& img, int modulePx, int mx, int my)
{
    // Samples the middle of the module, away from its edges. With 8 pixels per module, module (0,
    // 0) is read at pixel (4 * 8 + 4, 4 * 8 + 4) = (36, 36).
    const QRgb c = img.pixel((mx + 4) * modulePx + modulePx / 2, (my + 4) * modulePx + modulePx / 2);
    return qGray(c) < 128;
}

// The 7x7 finder pattern with its light separator, starting at module (x0, y0).
bool finderAt(const QImage& img, int modulePx, int x0, int y0)
{
    // Dark are the outer ring and the 3x3 core; the ring between them must be light. For example
    // (3, 3) is core and dark, while (1, 3) is in neither and has to be light.
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 7; ++x) {
            const bool ring = x == 0 || x == 6 || y == 0 || y == 6;
            const bool core = x >= 2 && x <= 4 && y >= 2 && y <= 4;
            if (darkModule(img, modulePx, x0 + x, y0 + y) != (ring || core))
                return false;
        }
    }
    return true;
}
} // namespace

// Each test gets a fresh user-data directory. Tests that load no scenario of their own run against
// the demo accounts, such as "demo" and "host".
class TstSimLogin : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

    void useScenario()
    {
        QString error;
        // The loader's error text becomes the failure message, so a mistake in the JSON can be
        // found from the test output.
        QVERIFY2(ZelSim::loadScenario(kScenario, &error), qPrintable(error));
    }

    // Asks for a code for the phone and waits for the answer.
    static void sendCode(const std::string& phone)
    {
        // The request is answered later, so settle() has to run before a test can count on the
        // code being there.
        account()->GetAuthCodeV2(phone, true, false);
        QVERIFY(ZelSim::settle());
    }

private slots:
    void init() { m_data = std::make_unique<TestSupport::ScopedUserData>(); }
    void cleanup() { m_data.reset(); }

    void authCode_data()
    {
        QTest::addColumn<QByteArray>("phone");
        QTest::addColumn<bool>("sent");
        QTest::newRow("mobile") << QByteArray("13900000001") << true;
        // A code goes to any number of eleven digits that starts with 1; whether an account has
        // that phone is not checked until the log-in.
        QTest::newRow("unknown but well formed") << QByteArray("15012345678") << true;
        QTest::newRow("too short") << QByteArray("1390000000") << false;
        QTest::newRow("too long") << QByteArray("139000000012") << false;
        QTest::newRow("not starting with 1") << QByteArray("23900000001") << false;
        QTest::newRow("letter") << QByteArray("1390000000a") << false;
        QTest::newRow("empty") << QByteArray() << false;
        // A regular expression that ends in $ would still match before a final line break, so this
        // row demands a match of the whole text.
        QTest::newRow("trailing line break") << QByteArray("13900000001\n") << false;
        // QChar::isDigit accepts these characters too, so a check has to ask for 0 to 9 and not
        // for digits in general.
        QTest::newRow("full-width digits") << QStringLiteral("１３９０００００００１").toUtf8() << false;
    }

    void authCode()
    {
        QFETCH(QByteArray, phone);
        QFETCH(bool, sent);
        useScenario();
        MsgRecorder rec;
        sendCode(phone.toStdString());
        if (sent) {
            // The two outcomes exclude each other: a sent code gives one message and no toast, a
            // malformed number one toast and no message.
            QCOMPARE(rec.ids(), QVector<int>{WM_SEND_VERIFY_CODE_SUCCESS});
            QVERIFY(rec.toasts.isEmpty());
        } else {
            QVERIFY(rec.msgs.isEmpty());
            QCOMPARE(toastTexts(rec), QStringList{QStringLiteral("手机号码格式错误")});
        }
        const ZelSim::Call c = ZelSim::lastCall(QStringLiteral("CZelAccountHelper::GetAuthCodeV2"));
        // The call is journalled with its arguments in both cases, so a refused number can be
        // found there as well.
        QCOMPARE(c.args, (QVariantList{QString::fromUtf8(phone), true, false}));
    }

    void scriptedRefusalSendsNothing()
    {
        useScenario();
        MsgRecorder rec;
        // The number is well formed, so the failure comes from the scripted non-zero result alone.
        ZelSim::setResult(QStringLiteral("CZelAccountHelper::GetAuthCodeV2"), 3);
        sendCode(kAmyPhone);
        QVERIFY(rec.msgs.isEmpty());
        // No code was sent, so none can log in.
        account()->LoginWithPhoneV2(kAmyPhone, kCode, 0);
        QVERIFY(ZelSim::settle());
        // The recorder has run since before the refused request, so this list also shows that
        // nothing but the failed log-in was reported.
        QCOMPARE(rec.ids(), QVector<int>{WM_LOGIN_FAIL});
    }

    void phoneLogin_data()
    {
        QTest::addColumn<QByteArray>("codeTo");     // phone the code is sent to, empty: none
        QTest::addColumn<qint64>("waitMs");         // service clock moved forward after sending
        QTest::addColumn<QByteArray>("phone");
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<int>("purpose");
        QTest::addColumn<int>("answer");            // first message
        QTest::addColumn<QString>("toast");         // empty: none
        const QByteArray amy = kAmyPhone;
        const QByteArray code = kCode;
        QTest::newRow("right code") << amy << qint64(0) << amy << code << 0 << int(WM_LOGIN_SUCCESS) << QString();
        QTest::newRow("right code, for a join")
            << amy << qint64(0) << amy << code << 1 << int(WM_LOGIN_SUCCESS_FORJOIN) << QString();
        // A code lasts five minutes, 300000 ms. This row moves the clock by 298000 ms and still
        // logs in; the next moves it by the full 300000 ms and fails.
        QTest::newRow("code still valid") << amy << qint64(5 * 60 * 1000 - 2000) << amy << code << 0
                                          << int(WM_LOGIN_SUCCESS) << QString();
        QTest::newRow("code expired") << amy << qint64(5 * 60 * 1000) << amy << code << 0 << int(WM_LOGIN_FAIL)
                                      << QStringLiteral("验证码错误");
        QTest::newRow("wrong code") << amy << qint64(0) << amy << QByteArray("739165") << 0 << int(WM_LOGIN_FAIL)
                                    << QStringLiteral("验证码错误");
        // "7391640" begins with the right code "739164", so a comparison of the leading digits
        // only would wrongly accept it.
        QTest::newRow("code with more digits") << amy << qint64(0) << amy << QByteArray("7391640") << 0
                                               << int(WM_LOGIN_FAIL) << QStringLiteral("验证码错误");
        QTest::newRow("no code sent") << QByteArray() << qint64(0) << amy << code << 0 << int(WM_LOGIN_FAIL)
                                      << QStringLiteral("验证码错误");
        // The code is the right one but was sent to another number: a code is bound to the phone
        // it was sent to.
        QTest::newRow("code sent to another phone") << QByteArray("15012345678") << qint64(0) << amy << code << 0
                                                    << int(WM_LOGIN_FAIL) << QStringLiteral("验证码错误");
        // The code matches its phone here, so the log-in gets past that check and fails because no
        // account has the number, with a toast of its own.
        QTest::newRow("unknown phone") << QByteArray("15012345678") << qint64(0) << QByteArray("15012345678")
                                       << code << 0 << int(WM_LOGIN_FAIL) << QStringLiteral("该手机号未注册");
        // An empty code asks the user to enter one, although a valid code is waiting, instead of
        // reporting a wrong code.
        QTest::newRow("empty code") << amy << qint64(0) << amy << QByteArray() << 0 << int(WM_LOGIN_FAIL)
                                    << QStringLiteral("请输入验证码");
    }

    void phoneLogin()
    {
        QFETCH(QByteArray, codeTo);
        QFETCH(qint64, waitMs);
        QFETCH(QByteArray, phone);
        QFETCH(QByteArray, code);
        QFETCH(int, purpose);
        QFETCH(int, answer);
        QFETCH(QString, toast);
        useScenario();
        if (!codeTo.isEmpty())
            sendCode(codeTo.toStdString());
        // The clock moves between sending and logging in, so the wait counts as the age of the
        // code.
        ZelSim::advanceClock(waitMs);

        // Created only now, so that the message for the sent code does not appear in the list
        // compared below.
        MsgRecorder rec;
        account()->LoginWithPhoneV2(phone.toStdString(), code.toStdString(), purpose);
        QVERIFY(ZelSim::settle());
        const bool ok = answer != WM_LOGIN_FAIL;
        // A successful log-in is followed by the user-info message, whatever the purpose; a failed
        // one stops after its answer. The purpose changes the first message only.
        const QVector<int> expected = ok ? QVector<int>{answer, WM_ACCOUNT_GETUSERINFO_SUCCESS} : QVector<int>{answer};
        QCOMPARE(rec.ids(), expected);
        QCOMPARE(toastTexts(rec), toast.isEmpty() ? QStringList() : QStringList{toast});
        // After a failure nobody is logged in and the nickname is empty, so no part of the account
        // may be taken over before the code has been accepted.
        QCOMPARE(account()->IsUserLogon(), ok);
        QCOMPARE(account()->GetNickName(), ok ? std::string("Amy") : std::string());
        // The journal notes whether a code was given, as true or false, and not the code itself.
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelAccountHelper::LoginWithPhoneV2")).args,
                 (QVariantList{QString::fromUtf8(phone), !code.isEmpty(), purpose}));
    }

    void codeNeverReachesTheJournal()
    {
        useScenario();
        sendCode(kAmyPhone);
        // One wrong and one right code, so that both the failing and the succeeding path are
        // searched for in the journal.
        account()->LoginWithPhoneV2(kAmyPhone, "246801", 0);
        account()->LoginWithPhoneV2(kAmyPhone, kCode, 1);
        QVERIFY(ZelSim::settle());
        QVERIFY(account()->IsUserLogon());
        const QList<ZelSim::Call> journal = ZelSim::journal();
        // Makes sure that both log-ins were journalled; with an empty journal the loop below would
        // pass without checking anything.
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelAccountHelper::LoginWithPhoneV2")), 2);
        for (const ZelSim::Call& c : journal) {
            for (const QVariant& arg : c.args) {
                // On failure the name of the call is printed, which tells which journal entry
                // contains the code.
                QVERIFY2(!arg.toString().contains(QLatin1String(kCode)), qPrintable(c.name));
                QVERIFY2(!arg.toString().contains(QLatin1String("246801")), qPrintable(c.name));
            }
        }
    }

    void phoneLogInIsKeptForTheNextStart()
    {
        // The demo: "host" has the phone 13800000002, the saved account is "demo".
        sendCode("13800000002");
        MsgRecorder rec;
        account()->LoginWithPhoneV2("13800000002", "123456", 0);
        QVERIFY(ZelSim::settle());
        // value(0) gives 0 for an empty list, so a missing answer fails the comparison where
        // first() would stop the program.
        QCOMPARE(rec.ids().value(0), int(WM_LOGIN_SUCCESS));
        // Opens the file separately from the library, so the check is on what reached the disk.
        QSettings ini(m_data->path() + QStringLiteral("/zelsdk/zelsdk.ini"), QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("session/account")).toString(), QStringLiteral("host"));

        ZelSim::reset();
        account()->ProcessLogin(0);
        QVERIFY(ZelSim::settle());
        // This is the nickname of "host": the phone log-in has replaced "demo" as the account that
        // ProcessLogin(0) logs in.
        QCOMPARE(account()->GetNickName(), std::string("王主持"));
    }

    void scenarioFieldsAreChecked_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("mentions");
        // The second column is text the error must contain. Field names stand in their JSON
        // quotes, so that a word that merely contains the name does not count.
        QTest::newRow("code not text") << QByteArray(R"({"smsCode": 123456})") << "\"smsCode\"";
        QTest::newRow("empty code") << QByteArray(R"({"smsCode": ""})") << "\"smsCode\"";
        QTest::newRow("unknown scan field")
            << QByteArray(R"({"accounts": [{"account": "a", "userId": "u"}], "qrScan": {"account": "a", "ms": 1}})")
            << "\"ms\"";
        // The scenario lists no accounts, so the error has to name the account that cannot be
        // found.
        QTest::newRow("scan by unknown account") << QByteArray(R"({"qrScan": {"account": "nobody"}})") << "nobody";
        QTest::newRow("scan without account")
            << QByteArray(R"({"accounts": [{"account": "a", "userId": "u"}], "qrScan": {"afterMs": 5}})") << "qrScan";
        QTest::newRow("negative delay")
            << QByteArray(R"({"accounts": [{"account": "a", "userId": "u"}], "qrScan": {"account": "a", "afterMs": -1}})")
            << "\"afterMs\"";
    }

    void scenarioFieldsAreChecked()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, mentions);
        QString error;
        // The load must be refused as a whole, and the message has to point to the offending
        // entry.
        QVERIFY(!ZelSim::loadScenario(json, &error));
        QVERIFY2(error.contains(mentions), qPrintable(error));
    }

    void anonymousLogInIsUnderWayUntilItsAnswer()
    {
        QVERIFY(!account()->IsAnonyousLogining());
        // The delay holds the answer back, so the state between request and answer can be looked
        // at.
        ZelSim::setDelay(QStringLiteral("CZelAccountHelper::LoginAnonymous"), 200);
        bool inDone = false;
        // The callback writes to a local variable by reference, so settle() must run it before the
        // function ends. It asks for the state from inside the answer.
        account()->LoginAnonymous([&inDone](bool) { inDone = account()->IsAnonyousLogining(); });
        QVERIFY(account()->IsAnonyousLogining());
        QVERIFY(!account()->IsLoginWithoutUser());
        QVERIFY(ZelSim::settle());
        QVERIFY(inDone);   // still under way while its answer runs
        // The flag falls only after the callback has returned, and from then on the session counts
        // as logged in without a user.
        QVERIFY(!account()->IsAnonyousLogining());
        QVERIFY(account()->IsLoginWithoutUser());
    }

    void refreshEventsAndFirstCloseAreJournalled()
    {
        account()->SetRefreshTokenEvents();
        ZEL_COMPARE_CALLS("CZelAccountHelper::SetRefreshTokenEvents", 1);
        // Without a script the answer is false; the scripted 1 turns it into true. Both calls are
        // journalled, hence the count of 2.
        QVERIFY(!CGlobal::Instance().JudgeFirstCloseApp());
        ZelSim::setResult(QStringLiteral("CGlobal::JudgeFirstCloseApp"), 1);
        QVERIFY(CGlobal::Instance().JudgeFirstCloseApp());
        ZEL_COMPARE_CALLS("CGlobal::JudgeFirstCloseApp", 2);
    }

    void signInAddressIsFreshEachTime()
    {
        const std::string a = account()->GetQRSinginQRURLV2();
        const std::string b = account()->GetQRSinginQRURLV2();
        QVERIFY(QString::fromStdString(a).startsWith(QLatin1String("https://")));
        // Two calls in a row must differ, so an address cannot be cached and handed out again.
        QVERIFY(a != b);
        ZEL_COMPARE_CALLS("CZelAccountHelper::GetQRSinginQRURLV2", 2);
    }

    void shortAddress_data()
    {
        QTest::addColumn<QByteArray>("url");
        QTest::addColumn<int>("scripted");
        QTest::addColumn<bool>("hasShort");
        // A scripted 0 lets the query succeed and a non-zero value makes it fail; an empty address
        // fails without any script.
        QTest::newRow("answered") << QByteArray("https://sim.invalid/qrlogin?ticket=1") << 0 << true;
        QTest::newRow("scripted failure") << QByteArray("https://sim.invalid/qrlogin?ticket=1") << 7 << false;
        QTest::newRow("no address") << QByteArray() << 0 << false;
    }

    void shortAddress()
    {
        QFETCH(QByteArray, url);
        QFETCH(int, scripted);
        QFETCH(bool, hasShort);
        ZelSim::setResult(QStringLiteral("CZelAccountHelper::QueryShortUrlV2"), scripted);
        MsgRecorder rec;
        account()->QueryShortUrlV2(url.toStdString());
        QVERIFY(ZelSim::settle());
        // The message comes in every case. A failure shows only in its payload, which is then
        // null.
        QCOMPARE(rec.ids(), QVector<int>{WM_QRCODE_SHORT_URL});
        // The receiver owns the payload.
        std::unique_ptr<std::string> text(reinterpret_cast<std::string*>(rec.msgs.first().w));
        QCOMPARE(text != nullptr, hasShort);
        if (text) {
            QVERIFY(QString::fromStdString(*text).startsWith(QLatin1String("https://sim.invalid/s/")));
            // The answer has to be shorter than the address it stands for, which is the point of
            // asking for it.
            QVERIFY(int(text->size()) < url.size());
        }
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelAccountHelper::QueryShortUrlV2")).args,
                 QVariantList{QString::fromUtf8(url)});
    }

    void scriptedScanLogsInWhilePolling()
    {
        QVERIFY(ZelSim::loadScenario(R"({"accounts": [{"account": "amy", "userId": "u1", "nickname": "Amy"}],
                                         "qrScan": {"account": "amy", "afterMs": 30}})"));
        MsgRecorder rec;
        account()->StartPollQrCodeV2();
        QVERIFY(ZelSim::settle());
        // settle() also waits for the scan due after 30 ms, so no sleep is needed before the
        // messages are compared.
        QCOMPARE(rec.ids(), (QVector<int>{WM_LOGIN_SUCCESS, WM_ACCOUNT_GETUSERINFO_SUCCESS}));
        QCOMPARE(account()->GetNickName(), std::string("Amy"));
        // The scan ended the polling.
        QVERIFY(!ZelSim::scanQrCode("amy"));
    }

    void restartedPollingScansOnce()
    {
        QVERIFY(ZelSim::loadScenario(R"({"accounts": [{"account": "amy", "userId": "u1", "nickname": "Amy"}],
                                         "qrScan": {"account": "amy", "afterMs": 30}})"));
        MsgRecorder rec;
        account()->StartPollQrCodeV2();
        // The second start must replace the first scan and not add one to it. Two scans would give
        // four messages instead of the two expected below.
        account()->StartPollQrCodeV2();
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.ids(), (QVector<int>{WM_LOGIN_SUCCESS, WM_ACCOUNT_GETUSERINFO_SUCCESS}));
    }

    void stoppedPollingCancelsTheScan()
    {
        // A scan far in the future: settle() only returns because the stop dropped it.
        QVERIFY(ZelSim::loadScenario(R"({"accounts": [{"account": "amy", "userId": "u1", "nickname": "Amy"}],
                                         "qrScan": {"account": "amy", "afterMs": 600000}})"));
        MsgRecorder rec;
        account()->StartPollQrCodeV2();
        account()->StopPoolQrCodeV2();
        QVERIFY(ZelSim::settle());
        QVERIFY(rec.msgs.isEmpty());
        QVERIFY(!account()->IsUserLogon());
        // With the polling stopped, a scan injected by hand is turned down as well.
        QVERIFY(!ZelSim::scanQrCode("amy"));
        ZEL_COMPARE_CALLS("CZelAccountHelper::StopPoolQrCodeV2", 1);
    }

    void injectedScan_data()
    {
        QTest::addColumn<bool>("start");
        QTest::addColumn<bool>("stop");
        QTest::addColumn<QByteArray>("who");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("polling") << true << false << QByteArray("demo") << true;
        // The account can be named by its phone number as well as by its account name.
        QTest::newRow("by phone") << true << false << QByteArray("13800000001") << true;
        QTest::newRow("not polling") << false << false << QByteArray("demo") << false;
        QTest::newRow("stopped") << true << true << QByteArray("demo") << false;
        QTest::newRow("unknown account") << true << false << QByteArray("nobody") << false;
        // Polling runs in this row, so the refusal is due to the empty name alone.
        QTest::newRow("no account") << true << false << QByteArray() << false;
    }

    void injectedScan()
    {
        QFETCH(bool, start);
        QFETCH(bool, stop);
        QFETCH(QByteArray, who);
        QFETCH(bool, accepted);
        MsgRecorder rec;
        if (start)
            account()->StartPollQrCodeV2();
        if (stop)
            account()->StopPoolQrCodeV2();
        // The return value tells at once whether the scan was accepted; the log-in messages follow
        // only when settle() runs.
        QCOMPARE(ZelSim::scanQrCode(who.toStdString()), accepted);
        QVERIFY(ZelSim::settle());
        const QVector<int> expected =
            accepted ? QVector<int>{WM_LOGIN_SUCCESS, WM_ACCOUNT_GETUSERINFO_SUCCESS} : QVector<int>{};
        QCOMPARE(rec.ids(), expected);
        QCOMPARE(account()->IsUserLogon(), accepted);
    }

    void longAddressLivesUntilEveryReceiverHasReadIt()
    {
        MsgRecorder first;
        MsgRecorder second;
        QStringList read;
        // -1 is a count that cannot occur, so it would show that no reader ever ran.
        int liveWhileRead = -1;
        auto reader = [&](const MsgRecorder::Msg& m) {
            // Only for this message is w a pointer to a string. It is read inside the slot,
            // because the string is gone once delivery has ended.
            if (m.id != WM_QRCODE_LONG_URL)
                return;
            read.append(QString::fromStdString(*reinterpret_cast<const std::string*>(m.w)));
            liveWhileRead = ZelSim::liveLongQrUrls();
        };
        // Both recorders share the reader, so a delivery to each leaves two entries in the list.
        first.onEach = reader;
        second.onEach = reader;
        ZelSim::postLongQrUrl("https://sim.invalid/qrlogin?ticket=long");
        QVERIFY(ZelSim::settle());
        QCOMPARE(read, (QStringList{QStringLiteral("https://sim.invalid/qrlogin?ticket=long"),
                                QStringLiteral("https://sim.invalid/qrlogin?ticket=long")}));
        // The count is 1 although there are two receivers: they read the same string and not a
        // copy each. After settle() it has fallen to 0, so no receiver may free it.
        QCOMPARE(liveWhileRead, 1);
        QCOMPARE(ZelSim::liveLongQrUrls(), 0);
    }

    void generateQr_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("short address") << QByteArray("https://sim.invalid/s/AbCdEfGh");
        QTest::newRow("one character") << QByteArray("x");
        // 35 characters and 400 more make 435, which forces a larger symbol than the short texts
        // need.
        QTest::newRow("long address") << QByteArray("https://sim.invalid/qrlogin?ticket=") + QByteArray(400, 'z');
        QTest::newRow("chinese") << QStringLiteral("扫码登录").toUtf8();
    }

    void generateQr()
    {
        QFETCH(QByteArray, text);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("qrcode.bmp"));
        QVERIFY(CQRCodeHelper::GenerateQR(text.constData(), path.toUtf8().constData()));
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CQRCodeHelper::GenerateQR")).args,
                 (QVariantList{QString::fromUtf8(text), path}));

        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // A BMP file starts with these two bytes, so the format is checked apart from the file
        // name and from what QImage can guess.
        QCOMPARE(f.read(2), QByteArray("BM"));
        f.close();
        QImage img(path);
        QVERIFY(!img.isNull());
        QCOMPARE(img.width(), img.height());

        // Side = (modules + two quiet zones of 4) x module size, modules = 17 + 4 x version.
        int modulePx = 0;
        int modules = 0;
        // Tries module sizes until one fits. A side of 232 pixels gives 232 / 4 - 8 = 50 modules
        // for size 4, which no version has, and 232 / 8 - 8 = 21 for size 8, which is version 1.
        for (int px = 1; px <= 20 && !modulePx; ++px) {
            if (img.width() % px)
                continue;
            const int n = img.width() / px - 8;
            // 21 and 177 modules are versions 1 and 40, the smallest and the largest.
            if (n >= 21 && n <= 177 && (n - 17) % 4 == 0) {
                // The module size is the width of the top-left finder's dark edge.
                int edge = 0;
                // Starts at the first pixel after the quiet zone, half a module down in the
                // finder's top row, and counts dark pixels until the light separator.
                while (qGray(img.pixel(4 * px + edge, 4 * px + px / 2)) < 128)
                    ++edge;
                // The finder is seven modules wide, so size 8 needs a run of 56 pixels. This rules
                // out a size that only happens to divide the side.
                if (edge == 7 * px) {
                    modulePx = px;
                    modules = n;
                }
            }
        }
        QVERIFY2(modulePx > 0, qPrintable(QStringLiteral("side %1").arg(img.width())));
        // Version 1 holds at most 17 bytes, so a text of more than 100 has to produce a larger
        // symbol.
        if (text.size() > 100)
            QVERIFY(modules > 21);

        // Quiet zone all white.
        for (int i = 0; i < img.width(); ++i) {
            // For each position along the side, q walks through the depth of the quiet zone on all
            // four edges: top, left, bottom and right.
            for (int q = 0; q < 4 * modulePx; ++q) {
                QCOMPARE(qGray(img.pixel(i, q)), 255);
                QCOMPARE(qGray(img.pixel(q, i)), 255);
                QCOMPARE(qGray(img.pixel(i, img.height() - 1 - q)), 255);
                QCOMPARE(qGray(img.pixel(img.width() - 1 - q, i)), 255);
            }
        }
        QVERIFY(finderAt(img, modulePx, 0, 0));
        // Starting at modules - 7 puts the finder flush with the far edge, at 14 to 20 in a symbol
        // of 21 modules. The bottom right corner has none, which is how a reader finds the
        // orientation.
        QVERIFY(finderAt(img, modulePx, modules - 7, 0));
        QVERIFY(finderAt(img, modulePx, 0, modules - 7));
        // Timing pattern between the top finders: alternating from dark.
        for (int x = 8; x < modules - 8; ++x)
            QCOMPARE(darkModule(img, modulePx, x, 6), x % 2 == 0);
    }

    void generateQrRefusesBadInput_data()
    {
        QTest::addColumn<bool>("nullText");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("file");   // relative to a temporary dir; "" empty path
        QTest::newRow("null text") << true << QByteArray() << "qr.bmp";
        QTest::newRow("empty text") << false << QByteArray("") << "qr.bmp";
        QTest::newRow("folder missing") << false << QByteArray("https://x") << "missing/qr.bmp";
        QTest::newRow("empty path") << false << QByteArray("https://x") << "";
        // Lower-case letters need byte mode, where the largest symbol holds 2953 bytes at most, so
        // 5000 cannot fit.
        QTest::newRow("too long to encode") << false << QByteArray(5000, 'a') << "qr.bmp";
    }

    void generateQrRefusesBadInput()
    {
        QFETCH(bool, nullText);
        QFETCH(QByteArray, text);
        QFETCH(QString, file);
        QTemporaryDir dir;
        // constData() of an empty QByteArray points to an empty string and is not null, so the
        // null path has a test of its own below.
        const QByteArray path = file.isEmpty() ? QByteArray() : dir.filePath(file).toUtf8();
        // Has to be set before the call. It also fails the test if the warning does not come, so
        // each refusal must be logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[SDK\\]GenerateQR ")));
        QVERIFY(!CQRCodeHelper::GenerateQR(nullText ? nullptr : text.constData(), path.constData()));
        // A refused call must not leave a file behind, not even an empty one.
        if (!path.isEmpty())
            QVERIFY(!QFile::exists(QString::fromUtf8(path)));
        // The call is journalled although it was refused, null text included.
        ZEL_COMPARE_CALLS("CQRCodeHelper::GenerateQR", 1);
    }

    void generateQrNullPath()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[SDK\\]GenerateQR ")));
        // The text is valid here, so only the null path can be the reason for the refusal.
        QVERIFY(!CQRCodeHelper::GenerateQR("https://x", nullptr));
    }
};

ZEL_TEST_MAIN(TstSimLogin)
#include "tst_sim_login.moc"
