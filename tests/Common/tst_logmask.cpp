// Secrets in log texts.
#include "BaseTestSupport.h"

#include "Common/LogMask.h"

class TstLogMask : public QObject {
    Q_OBJECT

private:
    // Neighbouring forms of the same secrets; result codes stay readable.
    static void addNeighbouringForms()
    {
        QTest::newRow("quote inside a value") << "pwd=\"x\"abc\"" << "pwd=\"***\"";
        QTest::newRow("quote inside a value, then a pair") << "pwd=\"x\"abc\" id=1" << "pwd=\"***\" id=1";
        QTest::newRow("JSON value on the next line") << "{\"pwd\":\n\"abc\"}" << "{\"pwd\":\n\"***\"}";
        QTest::newRow("JSON value indented on the next line") << "{\"token\":\r\n    \"abc\"}"
                                                              << "{\"token\":\r\n    \"***\"}";
        QTest::newRow("free value on the next line") << "password:\nabc" << "password:\n***";
        QTest::newRow("second cookie") << "cookie: session=A; other=B" << "cookie: ***";
        QTest::newRow("cookie header, then a line") << "Cookie: a=1; b=2\nnext" << "Cookie: ***\nnext";
        QTest::newRow("user and password without a scheme") << "connect admin:s3cret@db.local:5432"
                                                             << "connect admin:***@db.local:5432";
        QTest::newRow("encoded key") << "p%77d=abc&id=1" << "p%77d=***&id=1";
        QTest::newRow("encoded key, upper case") << "to%6Ben=abc" << "to%6Ben=***";
        QTest::newRow("SMS code in a sentence") << QStringLiteral("您的验证码是123456，5分钟内有效")
                                                << QStringLiteral("您的验证码是***，5分钟内有效");
        QTest::newRow("password in a sentence") << QStringLiteral("密码是abc") << QStringLiteral("密码是***");
        QTest::newRow("password with wei") << QStringLiteral("会议密码为 9876") << QStringLiteral("会议密码为 ***");
        QTest::newRow("bearer without a header") << "send Bearer abc.def-1 now" << "send Bearer *** now";
        QTest::newRow("full-width equals") << QStringLiteral("pwd＝abc") << QStringLiteral("pwd＝***");
        QTest::newRow("sid") << "sid=abc123" << "sid=***";
        QTest::newRow("session") << "session=abc123" << "session=***";
        QTest::newRow("jwt") << "jwt=eyJ.x.y" << "jwt=***";
        QTest::newRow("captcha") << "captcha=7g3k" << "captcha=***";
        QTest::newRow("vcode") << "vcode=1234" << "vcode=***";
        QTest::newRow("appKey") << "appKey=k-1" << "appKey=***";
        QTest::newRow("sig") << "sig=abcdef" << "sig=***";
        QTest::newRow("tokenValue") << "{\"tokenValue\":\"t1\"}" << "{\"tokenValue\":\"***\"}";
        QTest::newRow("passwordHash") << "{\"passwordHash\":\"e3b0c4\"}" << "{\"passwordHash\":\"***\"}";
        QTest::newRow("command-line option") << "run --password abc --room 5" << "run --password *** --room 5";
        QTest::newRow("short option") << "-pwd abc" << "-pwd ***";
        QTest::newRow("name and value in a list") << "[\"pwd\",\"abc\",\"room\",\"5\"]" << "[\"pwd\",\"***\",\"room\",\"5\"]";
        QTest::newRow("field and data") << "{\"field\":\"password\",\"data\":\"abc\"}" << "{\"field\":\"password\",\"data\":\"***\"}";
        QTest::newRow("phone number") << "call 13812345678 now" << "call 138****5678 now";
        QTest::newRow("phone number in JSON") << "{\"mobile\":\"13912345678\"}" << "{\"mobile\":\"139****5678\"}";
        QTest::newRow("longer digit runs kept") << "ts=1381234567890 id=23812345678"
                                                << "ts=1381234567890 id=23812345678";
        QTest::newRow("result code kept") << "{\"code\":0,\"msg\":\"ok\"}" << "{\"code\":0,\"msg\":\"ok\"}";
        QTest::newRow("negative result code kept") << "{\"code\":-1}" << "{\"code\":-1}";
        QTest::newRow("SMS code as text") << "{\"code\":\"482913\"}" << "{\"code\":\"***\"}";
        QTest::newRow("SMS code as a number") << "{\"smsCode\":482913}" << "{\"smsCode\":\"***\"}";
        QTest::newRow("meeting number kept") << "roomid=123456789" << "roomid=123456789";
    }

    // The commonest SMS wordings, keys with a suffix, markup, values further
    // down, quotes and cookies inside a value, phone numbers with a country
    // code or a word before them.
    static void addSentenceAndMarkupForms()
    {
        QTest::newRow("SMS code, wei and colon") << QStringLiteral("您的验证码为：123456，5分钟内有效")
                                                 << QStringLiteral("您的验证码为：***，5分钟内有效");
        QTest::newRow("SMS code, shi and colon") << QStringLiteral("验证码是：123456") << QStringLiteral("验证码是：***");
        QTest::newRow("password, wei and colon") << QStringLiteral("密码为：abc123") << QStringLiteral("密码为：***");
        QTest::newRow("password, wei and a symbol") << QStringLiteral("密码为：ab!c#1。") << QStringLiteral("密码为：***。");
        QTest::newRow("SMS code in brackets") << QStringLiteral("【会议】验证码【123456】，请勿泄露")
                                              << QStringLiteral("【会议】验证码【***】，请勿泄露");
        QTest::newRow("password confirmation") << "passwordConfirm=abc&id=1" << "passwordConfirm=***&id=1";
        QTest::newRow("password again") << "pwdAgain=abc id=1" << "pwdAgain=*** id=1";
        QTest::newRow("new password repeated") << R"({"newPwd_repeat":"abc"})" << R"({"newPwd_repeat":"***"})";
        QTest::newRow("double-encoded key letter") << "p%2577d=abc&id=1" << "p%2577d=***&id=1";
        QTest::newRow("XML element") << "<user><password>abc</password></user>" << "<user><password>***</password></user>";
        QTest::newRow("XML element, not a secret") << "<topic>abc</topic>" << "<topic>abc</topic>";
        QTest::newRow("two line breaks after the separator") << "password:\n\nabc" << "password:\n\n***";
        QTest::newRow("two CR LF after the separator") << "pwd=\r\n\r\n  abc" << "pwd=\r\n\r\n  ***";
        QTest::newRow("line break before the colon in JSON") << "{\"pwd\"\n:\"abc\"}" << "{\"pwd\"\n:\"***\"}";
        QTest::newRow("single quote inside a value") << "pwd='a'b'" << "pwd='***'";
        QTest::newRow("single quote inside a value, then a pair") << "pwd='a'b' id=1" << "pwd='***' id=1";
        QTest::newRow("cookies after an equals sign") << "cookie=a=1; b=2" << "cookie=***";
        QTest::newRow("phone with +86") << "call +8613812345678 now" << "call +86138****5678 now";
        QTest::newRow("phone with 86-") << "call 86-13812345678 now" << "call 86-138****5678 now";
        QTest::newRow("phone after a word") << QStringLiteral("手机13812345678") << QStringLiteral("手机138****5678");
        QTest::newRow("SMS code: in English") << "SMS code: 123456" << "SMS code: ***";
        QTest::newRow("verification code: in English") << "verification code: 654321 sent" << "verification code: ***";
        QTest::newRow("error code kept") << "error code: 500 at 12:00" << "error code: 500 at 12:00";
        QTest::newRow("result code still kept") << "{\"code\":0}" << "{\"code\":0}";
        QTest::newRow("13 digits kept") << "ts=1738123456789" << "ts=1738123456789";
    }

    // Other ways to write the same keys, separators, digits, words and
    // brackets; codes before their word; attributes; a JSON text after a
    // free value.
    static void addOtherWritings()
    {
        QTest::newRow("vertical two-dot colon") << QStringLiteral("pwd\uFE30abc") << QStringLiteral("pwd\uFE30***");
        QTest::newRow("modifier letter colon") << QStringLiteral("token\uA789abc id=1") << QStringLiteral("token\uA789*** id=1");
        QTest::newRow("ratio sign") << QStringLiteral("密码\u2236abc") << QStringLiteral("密码\u2236***");
        QTest::newRow("full-width digits") << QStringLiteral("您的验证码是１２３４５６，5分钟内有效")
                                           << QStringLiteral("您的验证码是***，5分钟内有效");
        QTest::newRow("full-width letters") << QStringLiteral("密码是ａｂｃ１２３") << QStringLiteral("密码是***");
        QTest::newRow("code with a blank") << QStringLiteral("您的验证码是123 456，5分钟内有效")
                                           << QStringLiteral("您的验证码是***，5分钟内有效");
        QTest::newRow("code digit by digit") << QStringLiteral("验证码为：1 2 3 4 5 6") << QStringLiteral("验证码为：***");
        QTest::newRow("code with a dash in brackets") << QStringLiteral("验证码【123-456】") << QStringLiteral("验证码【***】");
        QTest::newRow("jiaoyanma as a key") << QStringLiteral("校验码：4821") << QStringLiteral("校验码：***");
        QTest::newRow("dongtaima as a key") << QStringLiteral("动态码=4821 发送") << QStringLiteral("动态码=***");
        QTest::newRow("yanzheng daima") << QStringLiteral("验证代码是4821") << QStringLiteral("验证代码是***");
        QTest::newRow("traditional password") << QStringLiteral("密碼：abc") << QStringLiteral("密碼：***");
        QTest::newRow("spaced word as a key") << QStringLiteral("验 证 码：123456") << QStringLiteral("验 证 码：***");
        QTest::newRow("spaced word in a sentence") << QStringLiteral("您的验 证 码是123456") << QStringLiteral("您的验 证 码是***");
        QTest::newRow("full-width square brackets") << QStringLiteral("验证码［123456］") << QStringLiteral("验证码［***］");
        QTest::newRow("tortoise shell brackets") << QStringLiteral("验证码〔123456〕") << QStringLiteral("验证码〔***〕");
        QTest::newRow("corner brackets") << QStringLiteral("验证码「123 456」") << QStringLiteral("验证码「***」");
        QTest::newRow("code before its word") << QStringLiteral("123456是您的验证码，请勿泄露")
                                              << QStringLiteral("***是您的验证码，请勿泄露");
        QTest::newRow("spaced code before its word") << QStringLiteral("【会议】123 456为您的动态码")
                                                     << QStringLiteral("【会议】***为您的动态码");
        QTest::newRow("code is, in English") << "Your verification code is 123456, valid for 5 minutes"
                                             << "Your verification code is ***, valid for 5 minutes";
        QTest::newRow("key with an empty index") << "pwd[]=abc&id=1" << "pwd[]=***&id=1";
        QTest::newRow("key with an index") << "token[0]=abc&id=1" << "token[0]=***&id=1";
        QTest::newRow("full-width key") << QStringLiteral("ｐｗｄ=abc&id=1") << QStringLiteral("ｐｗｄ=***&id=1");
        QTest::newRow("zero-width space in a key") << QStringLiteral("p\u200Bwd=abc") << QStringLiteral("p\u200Bwd=***");
        QTest::newRow("zero-width joiner in a key") << QStringLiteral("to\u200Dken: abc") << QStringLiteral("to\u200Dken: ***");
        QTest::newRow("soft hyphen in a key") << QStringLiteral("pass\u00ADword=abc") << QStringLiteral("pass\u00ADword=***");
        QTest::newRow("attribute named secret") << R"(<input name="password" value="abc">)"
                                                << R"(<input name="password" value="***">)";
        QTest::newRow("attribute value before its name") << R"(<input value='abc' type="password"/>)"
                                                         << R"(<input value='***' type="password"/>)";
        QTest::newRow("phone in groups") << "call 138 1234 5678 now" << "call 138 **** 5678 now";
        QTest::newRow("phone with dashes") << "call +86 138-1234-5678 now" << "call +86 138-****-5678 now";
        QTest::newRow("phone in full-width digits") << QStringLiteral("手机１３８１２３４５６７８")
                                                    << QStringLiteral("手机１３８****５６７８");
        QTest::newRow("JSON after a free value") << R"(pwd=x {"field":"token","data":"tok2"})"
                                                 << R"(pwd=*** {"field":"token","data":"***"})";
        QTest::newRow("JSON list after a free value") << R"(pwd=x y[{"key":"pwd","value":"v2"}])"
                                                      << R"(pwd=***[{"key":"pwd","value":"***"}])";
        QTest::newRow("JSON after a free value, colon on the next line") << "pwd=x {\"token\"\n:\"tok2\"}"
                                                                         << "pwd=*** {\"token\"\n:\"***\"}";
        QTest::newRow("tag after a free value") << R"(pwd=x <input name="token" value="abc">)"
                                                << R"(pwd=*** <input name="token" value="***">)";
        QTest::newRow("spaced word after a free value") << QStringLiteral("pwd=x 验 证 码：tok2")
                                                        << QStringLiteral("pwd=*** 验 证 码：***");
        QTest::newRow("spaced word as a free value") << QStringLiteral("pwd= 验 证 码：tok2")
                                                     << QStringLiteral("pwd= *** 码：***");
        QTest::newRow("JSON after a code") << QStringLiteral("验证码是123 456{\"name\":\"smsCode\",\"value\":\"654321\"}")
                                           << QStringLiteral("验证码是***{\"name\":\"smsCode\",\"value\":\"***\"}");
        QTest::newRow("JSON after cookies") << "cookie: a=1; b=2 {\"session\":\n\"s9\"}"
                                            << "cookie: *** {\"session\":\n\"***\"}";
        QTest::newRow("sentence between stray quotes before a colon") << QStringLiteral("a\"x 验证码是abcd y\": 1")
                                                                      << QStringLiteral("a\"x 验证码是*** y\": 1");
        QTest::newRow("sentence as a bearer token") << QStringLiteral("send Bearer 密码为： tok1。")
                                                    << QStringLiteral("send Bearer *** ***。");
        QTest::newRow("code is, after a free value") << "pwd=abc Your verification code is 12ab34 x=1"
                                                     << "pwd=*** code is *** x=1";
        QTest::newRow("pair after a word") << QStringLiteral("验证码 code=\"123456\" x") << QStringLiteral("验证码 code=\"***\" x");
        QTest::newRow("JSON after an option's value") << R"(run --password ab{"name":"pwd","value":"abcd"})"
                                                      << R"(run --password ***{"name":"pwd","value":"***"})";
        QTest::newRow("sentence as a bare JSON value") << QStringLiteral("{\"code\": 密码为： abc。") << QStringLiteral("{\"code\": \"***\" ***。");
        QTest::newRow("JSON as the cookies") << "cookie: {\"session\":\n\"s9\"}" << "cookie: {\"session\":\n\"***\"}";
        // Kept readable.
        QTest::newRow("attribute of another name kept") << R"(<input name="topic" value="abc">)"
                                                        << R"(<input name="topic" value="abc">)";
        QTest::newRow("error code is kept") << "error code is 500" << "error code is 500";
        QTest::newRow("password is, no code kept") << "password is empty" << "password is empty";
        QTest::newRow("count before a word kept") << QStringLiteral("请输入6位验证码") << QStringLiteral("请输入6位验证码");
        QTest::newRow("dates and versions kept") << "at 2024-01-02 12:00:05 version 10.0.19045-22621 id 1 2 3"
                                                 << "at 2024-01-02 12:00:05 version 10.0.19045-22621 id 1 2 3";
        QTest::newRow("digit groups not a mobile kept") << "ids 238 1234 5678 and 213 812 345 678"
                                                        << "ids 238 1234 5678 and 213 812 345 678";
        QTest::newRow("full-width colon in a title kept") << QStringLiteral("会议︰产品周会 第２期")
                                                          << QStringLiteral("会议︰产品周会 第２期");
    }


private slots:
    void maskText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("known");
        QTest::addColumn<QString>("masked");
        QTest::newRow("url") << "lumoqzelmeeting://?roomid=123&pwd=abc" << QStringList{}
                             << "lumoqzelmeeting://?roomid=123&pwd=***";
        QTest::newRow("invitation") << "ruzodozad:id=1;password=Xy;" << QStringList{} << "ruzodozad:id=1;password=***;";
        // A free value runs to the line's end unless another pair follows:
        // a password with a blank keeps nothing of its tail.
        QTest::newRow("key case") << "PassWord=a b" << QStringList{} << "PassWord=***";
        QTest::newRow("token") << "x token=eyJ.a.b y" << QStringList{} << "x token=***";
        QTest::newRow("token, then a pair") << "x token=eyJ.a.b y=1" << QStringList{} << "x token=*** y=1";
        QTest::newRow("room number kept") << "roomid=987654321" << QStringList{} << "roomid=987654321";
        QTest::newRow("not a key suffix") << "nopwdfield=1" << QStringList{} << "nopwdfield=1";
        QTest::newRow("known secret with ampersand") << "ruzodozad:id=1;password=a&b;" << QStringList{"a&b"}
                                                     << "ruzodozad:id=1;password=***;";
        QTest::newRow("empty known secret ignored") << "id=1" << QStringList{""} << "id=1";
        // The masker decodes a JSON text to mask inside it: an escaped secret comes out plain.
        QTest::newRow("quoted value") << R"(pwd="abc123")" << QStringList{} << R"(pwd="***")";
        QTest::newRow("quoted invitation value") << R"(id=1;password="abc123";)" << QStringList{}
                                                 << R"(id=1;password="***";)";
        QTest::newRow("colon and blank") << "pwd: abc123 next" << QStringList{} << "pwd: ***";
        QTest::newRow("colon and blank, then a pair") << "pwd: abc123 next: 1" << QStringList{} << "pwd: *** next: 1";
        QTest::newRow("colon") << "accessToken:abc123" << QStringList{} << "accessToken:***";
        QTest::newRow("authorization scheme") << "Authorization: Bearer abc123\nx" << QStringList{}
                                              << "Authorization: ***\nx";
        QTest::newRow("blanks around equals") << "password = abc123" << QStringList{} << "password = ***";
        QTest::newRow("URL-encoded") << "u=http%3A%2F%2Fh%3Fpwd%3Dabc123%26roomid%3D5" << QStringList{}
                                     << "u=http%3A%2F%2Fh%3Fpwd%3D***%26roomid%3D5";
        QTest::newRow("single quotes") << "{'pwd':'abc123'}" << QStringList{} << "{'pwd':'***'}";
        QTest::newRow("empty value stays empty") << "pwd=&id=1" << QStringList{} << "pwd=&id=1";
        QTest::newRow("result code kept") << "[APP]failed, code: 404 at 12:00" << QStringList{}
                                          << "[APP]failed, code: 404 at 12:00";
        QTest::newRow("known secret escaped in JSON") << R"({"a":"\u0061bcd1234 pwd=1"})" << QStringList{"abcd1234"}
                                                      << R"({"a":"*** pwd=***"})";
    }

    // What the masker used to let through.
    void maskFormerLeaks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("masked");
        QTest::newRow("stray quote before") << "x\" pwd=\"abc" << "x\" pwd=\"***\"";
        QTest::newRow("stray quote, closed value") << "a \"b\" pwd=\"abc\" c" << "a \"b\" pwd=\"***\" c";
        QTest::newRow("blank in value") << "pwd=ab cd" << "pwd=***";
        QTest::newRow("semicolon in value") << "pwd=ab;cd" << "pwd=***";
        QTest::newRow("ampersand in value") << "pwd=ab&cd" << "pwd=***";
        QTest::newRow("quote in value") << "pwd=ab'cd" << "pwd=***";
        QTest::newRow("blank in value, then a pair") << "pwd=ab cd&roomid=5" << "pwd=***&roomid=5";
        QTest::newRow("value ends at the line") << "pwd=ab cd\nnext line" << "pwd=***\nnext line";
        QTest::newRow("Set-Cookie") << "Set-Cookie: sid=abc; Path=/" << "Set-Cookie: ***; Path=/";
        QTest::newRow("user and password in an address")
            << "connect http://alice:s3cret@proxy.local:8080/x" << "connect http://alice:***@proxy.local:8080/x";
        QTest::newRow("double percent-encoding") << "u=h%3Fpwd%253Dabc%2526roomid%253D5"
                                                 << "u=h%3Fpwd%253D***%2526roomid%253D5";
        QTest::newRow("code after an escape") << "u=h%3Fcode%3D123" << "u=h%3Fcode%3D***";
        QTest::newRow("Chinese key, full-width colon") << QStringLiteral("会议密码：123456") << QStringLiteral("会议密码：***");
        QTest::newRow("Chinese key, equals") << QStringLiteral("验证码=8888 发送") << QStringLiteral("验证码=***");
        QTest::newRow("pin, otp, apiKey, sessionId, passcode")
            << "pin=1234 otp=5678 apiKey=k1 sessionId=s9 passcode=p0"
            << "pin=*** otp=*** apiKey=*** sessionId=*** passcode=***";
        QTest::newRow("escaped quotes outside a string") << "json \\\"pwd\\\":\\\"abc\\\",\\\"a\\\":1"
                                                         << "json \\\"pwd\\\":\\\"***\\\",\\\"a\\\":1";
        // Qt's own warning, which reaches the log through the same masker.
        QTest::newRow("address in Qt's warning")
            << "Unable to detect a web browser to launch 'https://h/x?accessToken=abc123&a=1'"
            << "Unable to detect a web browser to launch 'https://h/x?accessToken=***&a=1'";
        QTest::newRow("scope is no pair") << "[APP]Token::refresh done" << "[APP]Token::refresh done";
        addNeighbouringForms();
        addSentenceAndMarkupForms();
        addOtherWritings();
    }

    void maskFormerLeaks()
    {
        QFETCH(QString, text);
        QFETCH(QString, masked);
        QCOMPARE(LogMask::maskText(text), masked);
    }

    // A text beyond the cap is cut before it is masked, and says how long it was.
    void longTextIsCut()
    {
        const QString text = QStringLiteral("pwd=") + QString(LogMask::kMaxText * 4, QLatin1Char('a'));
        const QString masked = LogMask::maskText(text);
        QCOMPARE(masked, QStringLiteral("pwd=*** [cut, %1 characters in all]").arg(text.size()));
        const QString known = QString(LogMask::kMaxText - 2, QLatin1Char('x')) + QStringLiteral("hunter2")
                              + QString(LogMask::kMaxText, QLatin1Char('y'));
        QVERIFY(!LogMask::maskText(known, {QStringLiteral("hunter2")}).contains(QStringLiteral("hun")));
    }

    void phoneKeepsEnds_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("shown");
        QTest::newRow("mobile") << "13812345678" << "138****5678";
        QTest::newRow("short") << "1234567" << "***";
        QTest::newRow("empty") << "" << "";
    }
    void phoneKeepsEnds()
    {
        QFETCH(QString, number);
        QFETCH(QString, shown);
        QCOMPARE(LogMask::phone(number), shown);
    }

    void maskText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, known);
        QFETCH(QString, masked);
        QCOMPARE(LogMask::maskText(text, known), masked);
    }

    // JSON dumps: the chat application's start and join data, messages of
    // the shared-memory channel and of the assistant.
    void maskJson_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("masked");
        QTest::newRow("chat join data")
            << R"({"roomid":"123456789","pwd":"x1","login":"ey.J-data"})"
            << R"({"roomid":"123456789","pwd":"***","login":"***"})";
        QTest::newRow("blanks and case") << R"({ "MeetingPwd" : "a b", "Token":"t" })"
                                         << R"({ "MeetingPwd" : "***", "Token":"***" })";
        QTest::newRow("number and object") << R"({"pwd":123456,"login":{"token":"t","uid":"9"},"scope":2})"
                                           << R"({"pwd":"***","login":"***","scope":2})";
        QTest::newRow("escaped quote in value") << "{\"password\":\"a\\\"b,c\",\"meetingid\":\"5\"}"
                                                << R"({"password":"***","meetingid":"5"})";
        QTest::newRow("empty stays empty") << R"({"pwd":"","token":null})" << R"({"pwd":"","token":null})";
        QTest::newRow("numbered and snake keys") << R"({"password0":"p","refresh_token":"r","account0":"al"})"
                                                 << R"({"password0":"***","refresh_token":"***","account0":"al"})";
        QTest::newRow("codes and signs") << R"({"code":"123456","sign":"s","companycode":"c1","signIn":1})"
                                         << R"({"code":"***","sign":"***","companycode":"c1","signIn":1})";
        QTest::newRow("escaped JSON inside") << "{\"persons\":\"[{\\\"openId\\\":\\\"o1\\\",\\\"token\\\":\\\"t9\\\"}]\"}"
                                             << "{\"persons\":\"[{\\\"openId\\\":\\\"o1\\\",\\\"token\\\":\\\"***\\\"}]\"}";
        QTest::newRow("URL inside") << R"({"url":"lumoqzelmeeting://?roomid=7&pwd=hush"})"
                                    << R"({"url":"lumoqzelmeeting://?roomid=7&pwd=***"})";
        QTest::newRow("prefixed message") << R"(string:{"type":"freshToken","accessToken":"a.b"})"
                                          << R"(string:{"type":"freshToken","accessToken":"***"})";
        QTest::newRow("unclosed value") << "{\"pwd\":\"abc" << "{\"pwd\":\"***\"";
        QTest::newRow("plural keys") << R"({"passwords":["a","b"],"tokens":["t"],"status":1})"
                                     << R"({"passwords":"***","tokens":"***","status":1})";
        QTest::newRow("name and value pair") << R"({"key":"pwd","value":"abc123"})"
                                             << R"({"key":"pwd","value":"***"})";
        QTest::newRow("value before its name") << R"({"value":"abc123","name":"token"})"
                                               << R"({"value":"***","name":"token"})";
        QTest::newRow("object as the value") << R"({"key":"pwd","value":{"a":1,"b":[2]},"c":3})"
                                             << R"({"key":"pwd","value":"***","c":3})";
        QTest::newRow("object as the value before its name") << R"({"value":[{"t":"x"}],"name":"token"})"
                                                             << R"({"value":"***","name":"token"})";
        QTest::newRow("object as the value of another name") << R"({"key":"topic","value":{"a":1}})"
                                                             << R"({"key":"topic","value":{"a":1}})";
        QTest::newRow("pair objects side by side") << R"([{"key":"pwd","value":"a"},{"key":"topic","value":"b"}])"
                                                   << R"([{"key":"pwd","value":"***"},{"key":"topic","value":"b"}])";
        QTest::newRow("no secret unchanged") << R"({"name":"李四","avatarUrl":"http://x/a?b=c"})"
                                             << R"({"name":"李四","avatarUrl":"http://x/a?b=c"})";
        QTest::newRow("lone quote") << "say \"pwd=1" << "say \"pwd=***";
    }

    void maskJson()
    {
        QFETCH(QString, text);
        QFETCH(QString, masked);
        QCOMPARE(LogMask::maskText(text), masked);
    }

    void secretShowsOnlyPresence()
    {
        QCOMPARE(LogMask::secret(QStringLiteral("hunter2")), QStringLiteral("***"));
        QCOMPARE(LogMask::secret(QString()), QString());
        QCOMPARE(LogMask::secret(std::string("x")), QStringLiteral("***"));
    }
};

ZEL_BASE_TEST_MAIN(TstLogMask)
#include "tst_logmask.moc"
