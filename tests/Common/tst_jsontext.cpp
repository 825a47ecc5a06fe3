// The one JSON reader of the client: what parses, what an object-only read
// refuses, and the reason it gives for the log.
#include "KitTestSupport.h"

#include "Common/JsonText.h"

// Feeds tables of texts to JsonText::parse and parseObject and checks the outcome, the value left
// behind and the reason given. Each slot ending in _data adds rows, and Qt Test runs the slot of
// the same name once per row, which takes the columns by name with QFETCH. Every text is read once
// as std::string and once as QString, and both must give the same result. The rows build on no
// state from one another.
class TstJsonText : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void utf8Text_data();
    void utf8Text();
    void outsideLimitsRefused_data();
    void outsideLimitsRefused();
    void kindBounds_data();
    void kindBounds();
};

void TstJsonText::parse_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("parses");
    QTest::addColumn<bool>("isObject");
    QTest::addColumn<QString>("reason");   // text the reason contains, "" when none

    QTest::newRow("valid object") << QByteArray(R"({"room_id":"assist-1","n":3})") << true << true << QString();
    QTest::newRow("object with space around") << QByteArray(" \n{ \"a\" : [1, 2] }\t\n") << true << true << QString();
    QTest::newRow("empty object") << QByteArray("{}") << true << true << QString();
    // Rows that parse without being an object have a reason only for the object-only read: parse()
    // accepts [1,2], parseObject() refuses it.
    QTest::newRow("array") << QByteArray("[1,2]") << true << false << QStringLiteral("not a JSON object");
    QTest::newRow("string") << QByteArray(R"("text")") << true << false << QStringLiteral("not a JSON object");
    QTest::newRow("number") << QByteArray("42") << true << false << QStringLiteral("not a JSON object");
    QTest::newRow("null") << QByteArray("null") << true << false << QStringLiteral("not a JSON object");
    QTest::newRow("empty") << QByteArray() << false << false << QStringLiteral("Syntax error");
    QTest::newRow("white space only") << QByteArray("  \n ") << false << false << QStringLiteral("Syntax error");
    QTest::newRow("garbage") << QByteArray("room") << false << false << QStringLiteral("Syntax error");
    QTest::newRow("unclosed object") << QByteArray("{not json") << false << false << QStringLiteral("Line 1");
    QTest::newRow("text after the value") << QByteArray(R"({"a":1} tail)") << false << false
                                          << QStringLiteral("Extra non-whitespace");
    QTest::newRow("two values") << QByteArray("{}{}") << false << false << QStringLiteral("Extra non-whitespace");
}

void TstJsonText::parse()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, parses);
    QFETCH(bool, isObject);
    QFETCH(QString, reason);

    const std::string stdText = text.toStdString();
    const QString qText = QString::fromUtf8(text);

    // Any value, from either kind of text.
    for (int kind = 0; kind < 2; ++kind) {
        // A value set beforehand shows that a failed read resets it to null; a new Json::Value is
        // null already and would prove nothing.
        Json::Value value(123);
        QString why = QStringLiteral("unset");
        const bool ok = kind == 0 ? JsonText::parse(JsonText::Kind::Roster, stdText, value, &why) : JsonText::parse(JsonText::Kind::Roster, qText, value, &why);
        QCOMPARE(ok, parses);
        if (ok) {
            QCOMPARE(why, QStringLiteral("unset"));   // untouched on success
            QCOMPARE(value.isObject(), isObject);
        } else {
            QVERIFY(value.isNull());
            QVERIFY2(why.contains(reason), qPrintable(why));
            // jsoncpp formats its errors over several lines, while the reason has to fit on one
            // line of the log.
            QVERIFY(!why.contains(QLatin1Char('\n')));
        }
    }

    // Objects only.
    for (int kind = 0; kind < 2; ++kind) {
        Json::Value value(123);
        QString why;
        const bool ok =
            kind == 0 ? JsonText::parseObject(JsonText::Kind::Roster, stdText, value, &why) : JsonText::parseObject(JsonText::Kind::Roster, qText, value, &why);
        // For the text 42, parses is true and isObject false, so this read must fail, null the
        // value and give the reason, although parse() above took the same text.
        QCOMPARE(ok, parses && isObject);
        if (ok) {
            QVERIFY(value.isObject());
            QVERIFY(why.isEmpty());
        } else {
            QVERIFY(value.isNull());
            QVERIFY2(why.contains(reason), qPrintable(why));
        }
    }

    // The reason is optional.
    Json::Value value;
    // Without the fourth argument the refused rows must fail the same way, with nowhere to write
    // the reason.
    QCOMPARE(JsonText::parseObject(JsonText::Kind::Roster, stdText, value), parses && isObject);
}

void TstJsonText::utf8Text_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("expected");   // the "msg" member

    QTest::newRow("Chinese as is") << QByteArray(R"({"msg":"大家好"})") << QStringLiteral("大家好");
    // The raw string keeps the backslashes, so the JSON parser, not C++, turns the three escapes
    // into the characters of the row above.
    QTest::newRow("escaped") << QByteArray(R"({"msg":"\u5927\u5bb6\u597d"})") << QStringLiteral("大家好");
    // The emoji lies beyond 16 bits: four bytes in UTF-8 and a surrogate pair in a QString, so the
    // QString read has to convert pairs correctly.
    QTest::newRow("mixed with emoji") << QByteArray(R"({"msg":"李四 says hi 👋"})") << QStringLiteral("李四 says hi 👋");
    QTest::newRow("empty") << QByteArray(R"({"msg":""})") << QString();
}

void TstJsonText::utf8Text()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);

    Json::Value fromStd;
    QVERIFY(JsonText::parseObject(JsonText::Kind::Roster, text.toStdString(), fromStd));
    QCOMPARE(QString::fromStdString(fromStd["msg"].asString()), expected);

    Json::Value fromQt;
    QVERIFY(JsonText::parseObject(JsonText::Kind::Roster, QString::fromUtf8(text), fromQt));
    QCOMPARE(QString::fromStdString(fromQt["msg"].asString()), expected);
}

namespace {

// depth levels of arrays, or of objects holding one member each; the
// deepest holds 1, or nothing.
QByteArray nested(int depth, bool objects, bool emptyDeepest = false)
{
    QByteArray text;
    // With depth 2 the results are [[1]] and {"a":{"a":1}}, or [[]] and {"a":{}} when the deepest
    // is empty. The deepest object then gets no key, as {"a":} would not be JSON.
    for (int i = 0; i < depth; ++i)
        text += objects ? QByteArray(i + 1 == depth && emptyDeepest ? "{" : "{\"a\":") : QByteArray("[");
    if (!emptyDeepest)
        text += "1";
    for (int i = 0; i < depth; ++i)
        text += objects ? '}' : ']';
    return text;
}

} // namespace

void TstJsonText::outsideLimitsRefused_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("parses");
    QTest::addColumn<QString>("reason");

    QTest::newRow("arrays at the limit") << nested(JsonText::kMaxDepth, false) << true << QString();
    QTest::newRow("objects at the limit") << nested(JsonText::kMaxDepth, true) << true << QString();
    QTest::newRow("arrays one deeper") << nested(JsonText::kMaxDepth + 1, false) << false
                                       << QStringLiteral("nested deeper than 64 levels");
    QTest::newRow("objects one deeper") << nested(JsonText::kMaxDepth + 1, true) << false
                                        << QStringLiteral("nested deeper than 64 levels");
    QTest::newRow("empty arrays at the limit") << nested(JsonText::kMaxDepth, false, true) << true << QString();
    QTest::newRow("empty objects at the limit") << nested(JsonText::kMaxDepth, true, true) << true << QString();
    // An empty container still counts as a level, even though there is no value inside it to be
    // checked.
    QTest::newRow("empty arrays one deeper") << nested(JsonText::kMaxDepth + 1, false, true) << false
                                             << QStringLiteral("nested deeper than 64 levels");
    QTest::newRow("empty objects one deeper") << nested(JsonText::kMaxDepth + 1, true, true) << false
                                              << QStringLiteral("nested deeper than 64 levels");
    // The outer array adds one level to the 64 of its second element, making 65. The shallow first
    // element shows that depth is judged on later branches too.
    QTest::newRow("one branch one deeper")
        << QByteArray("[1,") + nested(JsonText::kMaxDepth, false, true) + "]" << false
        << QStringLiteral("nested deeper than 64 levels");
    // Past jsoncpp's own limit, where it throws.
    QTest::newRow("depth 1001") << nested(1001, false) << false << QStringLiteral("nested deeper than 64 levels");
    // This text is also incomplete, yet the depth has to be the reason given.
    QTest::newRow("depth 1001 unclosed") << QByteArray(1001, '[') << false
                                         << QStringLiteral("nested deeper than 64 levels");
    // The x's alone are kMaxBytes long and the brackets and quotes add four more. The reason names
    // 262144, 256 * 1024, because the texts are read as Roster; kMaxBytes itself is at least the
    // store's 1048576, as kindBounds() requires.
    QByteArray large = "[\"";
    large += QByteArray(int(JsonText::kMaxBytes), 'x');
    large += "\"]";
    QTest::newRow("larger than the limit") << large << false << QStringLiteral("larger than 262144 bytes");
}

void TstJsonText::outsideLimitsRefused()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, parses);
    QFETCH(QString, reason);

    for (int kind = 0; kind < 2; ++kind) {
        Json::Value value(123);
        QString why;
        const bool ok = kind == 0 ? JsonText::parse(JsonText::Kind::Roster, text.toStdString(), value, &why)
                                  : JsonText::parse(JsonText::Kind::Roster, QString::fromLatin1(text), value, &why);
        QCOMPARE(ok, parses);
        QCOMPARE(value.isNull(), !parses);
        QVERIFY2(why.contains(reason), qPrintable(why));
    }
}

// Each kind is bounded by what can be sent of it, far below what stalls a
// window to parse: a text at its kind's bound parses, one byte more does not.
void TstJsonText::kindBounds_data()
{
    // The kind travels as an int and is cast back in kindBounds(), which spares the enum a
    // metatype declaration.
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("bound");
    QTest::newRow("signal") << int(JsonText::Kind::Signal) << qint64(64 * 1024);
    QTest::newRow("chat") << int(JsonText::Kind::Chat) << qint64(16 * 1024);
    QTest::newRow("settings") << int(JsonText::Kind::Settings) << qint64(64 * 1024);
    QTest::newRow("roster") << int(JsonText::Kind::Roster) << qint64(256 * 1024);
    QTest::newRow("chat application") << int(JsonText::Kind::ChatApp) << qint64(256 * 1024);
    QTest::newRow("store") << int(JsonText::Kind::Store) << qint64(1024 * 1024);
}

void TstJsonText::kindBounds()
{
    QFETCH(int, kind);
    QFETCH(qint64, bound);
    const auto k = JsonText::Kind(kind);
    // The rows state the bounds as their own numbers, so changing one in JsonText fails here until
    // the row follows.
    QCOMPARE(JsonText::maxBytes(k), bound);
    QVERIFY(bound <= JsonText::kMaxBytes);
    for (const qint64 size : {bound, bound + 1}) {
        QByteArray text = "{\"a\":\"";
        // Six bytes stand already and two more close the text, so for the chat bound of 16384 this
        // adds 16376 x's. The size has to come out exact, as the two sizes tried differ by a
        // single byte.
        text += QByteArray(int(size - text.size() - 2), 'x');
        text += "\"}";
        QCOMPARE(text.size(), int(size));
        Json::Value value;
        QString why;
        QCOMPARE(JsonText::parseObject(k, text.toStdString(), value, &why), size == bound);
        QCOMPARE(JsonText::parseObject(k, QString::fromLatin1(text), value, &why), size == bound);
        if (size > bound)
            QCOMPARE(why, QStringLiteral("larger than %1 bytes").arg(bound));
        // The size check alone has to draw the line exactly where the parse does.
        QCOMPARE(JsonText::withinBound(k, size), size == bound);
    }
}

ZEL_KIT_TEST_MAIN(TstJsonText)
#include "tst_jsontext.moc"
