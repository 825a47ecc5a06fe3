// Secrets in log texts.
#include "BaseTestSupport.h"

#include "Common/LogMask.h"

class TstLogMask : public QObject {
    Q_OBJECT

private slots:
    void maskText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("known");
        QTest::addColumn<QString>("masked");
        QTest::newRow("url") << "lumoqzelmeeting://?roomid=123&pwd=abc" << QStringList{}
                             << "lumoqzelmeeting://?roomid=123&pwd=***";
        QTest::newRow("invitation") << "ruzodozad:id=1;password=Xy;" << QStringList{} << "ruzodozad:id=1;password=***;";
        QTest::newRow("key case") << "PassWord=a b" << QStringList{} << "PassWord=*** b";
        QTest::newRow("token") << "x token=eyJ.a.b y" << QStringList{} << "x token=*** y";
        QTest::newRow("room number kept") << "roomid=987654321" << QStringList{} << "roomid=987654321";
        QTest::newRow("not a key suffix") << "nopwdfield=1" << QStringList{} << "nopwdfield=1";
        QTest::newRow("known secret with ampersand") << "ruzodozad:id=1;password=a&b;" << QStringList{"a&b"}
                                                     << "ruzodozad:id=1;password=***;";
        QTest::newRow("empty known secret ignored") << "id=1" << QStringList{""} << "id=1";
        // The masker decodes a JSON text to mask inside it: an escaped secret comes out plain.
        QTest::newRow("quoted value") << R"(pwd="abc123")" << QStringList{} << R"(pwd="***")";
        QTest::newRow("quoted invitation value") << R"(id=1;password="abc123";)" << QStringList{}
                                                 << R"(id=1;password="***";)";
        QTest::newRow("colon and blank") << "pwd: abc123 next" << QStringList{} << "pwd: *** next";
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
