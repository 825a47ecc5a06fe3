// The short text of an avatar circle made from a display name, and the three
// character-class tests behind it.
#include "KitTestSupport.h"

#include "HubNameInitials.h"
#include "QGlobalDataNames.h"

namespace {

// Above U+FFFF the result is one character but two QChars: U+1F600 becomes 0xD83D 0xDE00. Length
// counts in the tests below are therefore not character counts.
QString fromUcs4(char32_t cp)
{
    return QString::fromUcs4(&cp, 1);
}

} // namespace

// The class tests decide which rule a short name falls under, and getNameFirstChar states what one
// whole character is. Reading the three tables together shows why a row of shortName_data gives
// one character or two.
class TestNameInitials : public QObject {
    Q_OBJECT
private slots:
    void shortName_data();
    void shortName();
    void firstChar_data();
    void firstChar();
    void characterClasses_data();
    void characterClasses();
};

// After trimming, a name of ASCII digits only or common ideographs only gives its last two
// characters, and one of ASCII letters only gives its first two. Everything else counts as mixed
// and gives its first character, so "2024" becomes "24", "eVa" becomes "eV" and "Tom王" becomes
// "T".
void TestNameInitials::shortName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    const QString grin = fromUcs4(0x1F600);
    QTest::newRow("empty") << QString() << QString();
    // The tab shows that trimming covers other whitespace than the plain space.
    QTest::newRow("blanks only") << QStringLiteral("   \t ") << QString();
    QTest::newRow("four digits: last two") << QStringLiteral("2024") << QStringLiteral("24");
    QTest::newRow("one digit") << QStringLiteral("7") << QStringLiteral("7");
    QTest::newRow("digits with blanks around") << QStringLiteral("  138 ") << QStringLiteral("38");
    QTest::newRow("three Latin letters: first two, own case") << QStringLiteral("eVa") << QStringLiteral("eV");
    QTest::newRow("one Latin letter") << QStringLiteral("Q") << QStringLiteral("Q");
    // The space is no letter, so the name is mixed and gives a single initial. MyContact differs
    // here: it makes "js" from "john smith".
    QTest::newRow("first name and surname are mixed") << QStringLiteral("Anna Lee") << QStringLiteral("A");
    QTest::newRow("three ideographs: last two") << QStringLiteral("欧阳娜") << QStringLiteral("阳娜");
    QTest::newRow("two ideographs") << QStringLiteral("张三") << QStringLiteral("张三");
    QTest::newRow("one ideograph") << QStringLiteral("李") << QStringLiteral("李");
    QTest::newRow("Latin then ideograph") << QStringLiteral("Tom王") << QStringLiteral("T");
    QTest::newRow("ideograph then digit") << QStringLiteral("王2") << QStringLiteral("王");
    // Only ASCII 0 to 9 count as digits, so these do not give their last two.
    QTest::newRow("full-width digits are mixed") << QStringLiteral("１２３") << QStringLiteral("１");
    QTest::newRow("full-width letters are mixed") << QStringLiteral("ＡＢ") << QStringLiteral("Ａ");
    QTest::newRow("accented letters are mixed") << QStringLiteral("Éric") << QStringLiteral("É");
    // The expected text is two QChars long; cutting after one would leave half of the pair.
    QTest::newRow("emoji first keeps the pair") << (grin + QStringLiteral("abc")) << grin;
    QTest::newRow("emoji alone") << grin << grin;
    // Any character written as a surrogate pair stays whole, in the emoji
    // range or not: half a pair draws as a broken glyph.
    QTest::newRow("emoji above U+1F77F keeps the pair") << (fromUcs4(0x1F923) + QStringLiteral("ab"))
                                                        << fromUcs4(0x1F923);
    // U+20BB7 lies outside U+4E00 to U+9FA5, so two ideographs count as mixed here and give the
    // first one, not both.
    QTest::newRow("extension ideograph keeps the pair") << (fromUcs4(0x20BB7) + QStringLiteral("野"))
                                                        << fromUcs4(0x20BB7);
    QTest::newRow("pair after blanks") << (QStringLiteral("  ") + fromUcs4(0x1F923)) << fromUcs4(0x1F923);
}

void TestNameInitials::shortName()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(QGlobalDataNames::getShortName(name), expected);
}

// Every result is empty or one character of one or two QChars. The rows put pairs at both ends of
// the surrogate range and around U+1D000 to U+1F77F, to show that keeping a pair does not depend
// on a block of code points.
void TestNameInitials::firstChar_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("blanks") << QStringLiteral("  ") << QString();
    QTest::newRow("Latin, trimmed") << QStringLiteral("  bob") << QStringLiteral("b");
    QTest::newRow("ideograph") << QStringLiteral("王五") << QStringLiteral("王");
    QTest::newRow("U+1F600 grinning face") << (fromUcs4(0x1F600) + QStringLiteral("x")) << fromUcs4(0x1F600);
    QTest::newRow("U+1D11E musical symbol") << fromUcs4(0x1D11E) << fromUcs4(0x1D11E);
    // Above the emoticon block and in the ideograph extension: still one
    // character, never half of a surrogate pair.
    QTest::newRow("U+1F914 thinking face") << (fromUcs4(0x1F914) + QStringLiteral("y")) << fromUcs4(0x1F914);
    QTest::newRow("U+20000 extension ideograph") << (fromUcs4(0x20000) + QStringLiteral("明")) << fromUcs4(0x20000);
    // Encoded as 0xD800 0xDC00, the first high and the first low surrogate.
    QTest::newRow("U+10000 lowest pair") << (fromUcs4(0x10000) + QStringLiteral("z")) << fromUcs4(0x10000);
    QTest::newRow("U+1CFFF just below the emoji range") << (fromUcs4(0x1CFFF) + QStringLiteral("z"))
                                                        << fromUcs4(0x1CFFF);
    QTest::newRow("U+1F780 just above the emoji range") << (fromUcs4(0x1F780) + QStringLiteral("z"))
                                                        << fromUcs4(0x1F780);
    // Encoded as 0xDBFF 0xDFFD, which uses the last high surrogate.
    QTest::newRow("U+10FFFD highest pair") << (fromUcs4(0x10FFFD) + QStringLiteral("z")) << fromUcs4(0x10FFFD);
    // A high surrogate counts as a pair only when a low one follows. Here an "a" follows, so one
    // QChar comes back and the letter is not swallowed.
    QTest::newRow("lone high surrogate") << (QString(QChar(0xD83D)) + QStringLiteral("a")) << QString(QChar(0xD83D));
    // A low surrogate never starts a pair, so it is returned alone.
    QTest::newRow("lone low surrogate") << (QString(QChar(0xDE00)) + QStringLiteral("a")) << QString(QChar(0xDE00));
}

void TestNameInitials::firstChar()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(getNameFirstChar(name), expected);
}

void TestNameInitials::characterClasses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("digital");
    QTest::addColumn<bool>("english");
    QTest::addColumn<bool>("chinese");

    // With no character to fail the test, all three answer true. A caller must handle the empty
    // string before it uses these answers to choose a rule.
    QTest::newRow("empty is all of them") << QString() << true << true << true;
    QTest::newRow("digits") << QStringLiteral("0129") << true << false << false;
    // Both ends of both letter ranges are in the text, so an exclusive bound would fail.
    QTest::newRow("letters") << QStringLiteral("azAZ") << false << true << false;
    QTest::newRow("letters with a space") << QStringLiteral("a b") << false << false << false;
    // These are the inclusive ends of the range; the two rows after it step one past each end.
    QTest::newRow("first and last common ideograph") << QStringLiteral("\u4E00\u9FA5") << false << false << true;
    QTest::newRow("just past the range") << QStringLiteral("\u9FA6") << false << false << false;
    QTest::newRow("just before the range") << QStringLiteral("\u4DFF") << false << false << false;
    QTest::newRow("full-width digit") << QStringLiteral("\uFF11") << false << false << false;
    // This row and the three after it use direct ASCII neighbours of the digit and letter ranges,
    // which catch a bound that is off by one.
    QTest::newRow("character before 0") << QStringLiteral("/") << false << false << false;
    QTest::newRow("character after 9") << QStringLiteral(":") << false << false << false;
    QTest::newRow("character before A") << QStringLiteral("@") << false << false << false;
    QTest::newRow("character after z") << QStringLiteral("{") << false << false << false;
}

// All three functions run on the same text, so a row also shows that a non-empty text of one class
// is rejected by the other two.
void TestNameInitials::characterClasses()
{
    QFETCH(QString, text);
    QFETCH(bool, digital);
    QFETCH(bool, english);
    QFETCH(bool, chinese);
    QCOMPARE(isAllDigital(text), digital);
    QCOMPARE(isAllEnglish(text), english);
    QCOMPARE(isAllChinese(text), chinese);
}

ZEL_KIT_TEST_MAIN(TestNameInitials)
#include "tst_nameinitials.moc"
