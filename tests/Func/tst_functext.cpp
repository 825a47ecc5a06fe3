// Text rules: mobile numbers, nick names, display cleaning and emoji filtering.
#include "TestSupport.h"

#include "QGlobalDataNames.h"
#include "QGlobalFunc.h"

#include <QFont>
#include <QFontMetrics>

namespace {

// The result has n * unit.size() UTF-16 units, not n: repeated(kSmile, 7) is 14 units long, which
// is 7 characters and 28 UTF-8 bytes. With n at 0 or below, a null QString comes back.
QString repeated(const QString& unit, int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += unit;
    return s;
}

// Outside the BMP, so the QString holds the surrogate pair D83D DE00: size() is 2 and the UTF-8
// form takes 4 bytes. The length rows below depend on both figures.
const QString kSmile = QString::fromUcs4(U"\U0001F600");   // Emoticons block
const QString kHan = QStringLiteral("张");

} // namespace

// QtTest runs a test slot once per row of the slot with the same name plus _data.
// displayShortStrElides() has no table because its widths must be measured with the font at run
// time.
class QGlobalFuncText : public QObject {
    Q_OBJECT
private slots:
    void phoneNumberCheck_data();
    void phoneNumberCheck();
    void nicknameCheck_data();
    void nicknameCheck();
    void displayShortStrCleans_data();
    void displayShortStrCleans();
    void displayShortStrElides();
    void filterEmojis_data();
    void filterEmojis();
    void convertSurName_data();
    void convertSurName();
};

// A valid number is one ASCII "1" plus ten decimal digits, counted in characters. Several invalid
// rows keep the length at 11, so that only the offending character can cause the rejection.
void QGlobalFuncText::phoneNumberCheck_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("11 digits starting with 1") << QStringLiteral("13812345678") << true;
    QTest::newRow("all ones") << QStringLiteral("11111111111") << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("10 digits") << QStringLiteral("1381234567") << false;
    QTest::newRow("12 digits") << QStringLiteral("138123456789") << false;
    QTest::newRow("leading 2") << QStringLiteral("23812345678") << false;
    QTest::newRow("plus sign") << QStringLiteral("+3812345678") << false;
    QTest::newRow("country code") << QStringLiteral("+8613812345678") << false;
    QTest::newRow("inner blank") << QStringLiteral("138 2345678") << false;
    QTest::newRow("trailing blank") << QStringLiteral("13812345678 ") << false;
    // In a regular expression, $ also matches before a final line feed, so a pattern of the form
    // ^...$ would accept this text. The check has to match to the very end.
    QTest::newRow("trailing newline") << QStringLiteral("13812345678\n") << false;
    QTest::newRow("letter") << QStringLiteral("1381234567a") << false;
    // Any decimal digit counts after the leading ASCII "1".
    QTest::newRow("full-width digits") << (QStringLiteral("1") + QString::fromUtf8("３８１２３４５６７８")) << true;
    QTest::newRow("arabic-indic digits") << (QStringLiteral("1") + repeated(QString(QChar(0x0663)), 10)) << true;
    QTest::newRow("devanagari digits") << (QStringLiteral("1") + repeated(QString(QChar(0x0969)), 10)) << true;
    // Each digit is a surrogate pair: the text has 1 + 2 * 10 = 21 UTF-16 units but 11 characters.
    // A test on QString::size() would reject it.
    QTest::newRow("mathematical digits, one character each")
        << (QStringLiteral("1") + repeated(QString::fromUcs4(U"\U0001D7D1"), 10)) << true;
    QTest::newRow("full-width leading one") << (QString::fromUtf8("１") + QStringLiteral("3812345678")) << false;
    QTest::newRow("full-width, 11 digits after the one")
        << (QStringLiteral("1") + repeated(QString::fromUtf8("３"), 11)) << false;
    // U+00B2 has the Unicode category No, while decimal digits are Nd; the circled U+2462 below is
    // No as well. A looser test such as QChar::isNumber() would let both through.
    QTest::newRow("superscript digits are no decimal digits")
        << (QStringLiteral("1") + repeated(QString(QChar(0x00B2)), 10)) << false;
    QTest::newRow("circled digits are no decimal digits")
        << (QStringLiteral("1") + repeated(QString(QChar(0x2462)), 10)) << false;
    QTest::newRow("lone surrogates") << (QStringLiteral("1") + repeated(QString(QChar(0xD835)), 10)) << false;
    QTest::newRow("CJK") << (QStringLiteral("1") + repeated(kHan, 10)) << false;
    // Nine digits plus a surrogate pair come to 11 UTF-16 units, though only 10 characters, so a
    // count of units alone would not catch this text.
    QTest::newRow("emoji") << (QStringLiteral("138123456") + kSmile) << false;
    QTest::newRow("very long") << repeated(QStringLiteral("1"), 5000) << false;
}

void QGlobalFuncText::phoneNumberCheck()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(PhoneNumberCheck(text), valid);
}

// The limits are 3 to 30 bytes of UTF-8, both ends included, whatever the number of characters:
// one ideograph passes where the two letters of "ab" fail.
void QGlobalFuncText::nicknameCheck_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("2 bytes") << QStringLiteral("ab") << false;
    QTest::newRow("3 bytes") << QStringLiteral("abc") << true;
    QTest::newRow("30 ASCII") << repeated(QStringLiteral("a"), 30) << true;
    QTest::newRow("31 ASCII") << repeated(QStringLiteral("a"), 31) << false;
    QTest::newRow("1 Chinese (3 bytes)") << kHan << true;
    QTest::newRow("10 Chinese (30 bytes)") << repeated(kHan, 10) << true;
    QTest::newRow("11 Chinese (33 bytes)") << repeated(kHan, 11) << false;
    // Five bytes, well inside the limits, so the blank itself is what gets the name refused. The
    // same holds for the forbidden characters in the four rows after it.
    QTest::newRow("blank") << QStringLiteral("ab cd") << false;
    QTest::newRow("slash") << QStringLiteral("ab/cd") << false;
    QTest::newRow("less than") << QStringLiteral("ab<cd") << false;
    QTest::newRow("greater than") << QStringLiteral("ab>cd") << false;
    QTest::newRow("double quote") << QStringLiteral("ab\"cd") << false;
    // Three bytes, so the lower limit is met and the tabs themselves must cause the refusal. The
    // next two rows do the same with 3 bytes of line breaks and 2 * 3 = 6 bytes of U+3000.
    QTest::newRow("tabs only") << QStringLiteral("\t\t\t") << false;
    QTest::newRow("line breaks only") << QStringLiteral("\n\r\n") << false;
    QTest::newRow("ideographic space only") << repeated(QString(QChar(0x3000)), 2) << false;
    QTest::newRow("emoji (4 bytes)") << kSmile << true;
    QTest::newRow("7 emoji (28 bytes)") << repeated(kSmile, 7) << true;
    QTest::newRow("8 emoji (32 bytes)") << repeated(kSmile, 8) << false;
    QTest::newRow("mixed") << (QStringLiteral("Li") + kHan) << true;
    QTest::newRow("very long") << repeated(QStringLiteral("x"), 10000) << false;
}

void QGlobalFuncText::nicknameCheck()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(NicknameCheck(text), valid);
}

// The rows expect U+2000 to U+206F to go, both ends included, and U+FEFF as well, wherever they
// stand in the text.
void QGlobalFuncText::displayShortStrCleans_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("plain") << QStringLiteral("会议") << QStringLiteral("会议");
    QTest::newRow("zero-width space") << QStringLiteral("a\u200Bb") << QStringLiteral("ab");
    QTest::newRow("left-to-right mark") << QStringLiteral("\u200Eab") << QStringLiteral("ab");
    QTest::newRow("embedding and pop") << QStringLiteral("\u202Aab\u202C") << QStringLiteral("ab");
    QTest::newRow("invisible operator") << QStringLiteral("a\u2062b") << QStringLiteral("ab");
    QTest::newRow("byte order mark") << QStringLiteral("\uFEFFab") << QStringLiteral("ab");
    // Curly quotes are visible, but they lie between U+2000 and U+206F and are removed with the
    // invisible characters, as are the dash and the ellipsis in the next row.
    QTest::newRow("curly quotes") << QStringLiteral("\u201Cab\u201D") << QStringLiteral("ab");
    QTest::newRow("em dash and ellipsis") << QStringLiteral("a\u2014b\u2026") << QStringLiteral("ab");
    QTest::newRow("edges of the block") << QStringLiteral("\u2000a\u206F") << QStringLiteral("a");
    QTest::newRow("just outside the block") << QStringLiteral("\u1FFFa\u2070") << QStringLiteral("\u1FFFa\u2070");
    QTest::newRow("emoji kept") << (QStringLiteral("a") + kSmile) << (QStringLiteral("a") + kSmile);
}

void QGlobalFuncText::displayShortStrCleans()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The huge width keeps elision out, so a difference from the input can only come from the
    // cleaning.
    QCOMPARE(GetDisplayShortStr(text, 100000, QFont()), expected);
}

void QGlobalFuncText::displayShortStrElides()
{
    const QFont font;
    const QFontMetrics fm(font);
    const QString text = repeated(QStringLiteral("会议主题"), 20);
    // Room for about three of the twenty repeats, which forces the cut. It is measured because a
    // fixed number of pixels would depend on the font in use.
    const int width = fm.boundingRect(QStringLiteral("会议主题")).width() * 3;

    const QString out = GetDisplayShortStr(text, width, font);
    // Cleaning removes U+2026 from the input, so an ellipsis at the end has to be added by the
    // shortening, after the cleaning.
    QVERIFY(out.endsWith(QChar(0x2026)));
    QVERIFY(out.size() < text.size());
    QVERIFY(fm.horizontalAdvance(out) <= width);
    // Without its last character the result must be a prefix of the text, so the cut is at the
    // right end and nothing before it is altered.
    QVERIFY(text.startsWith(out.left(out.size() - 1)));

    // Cleaning comes first: the invisible characters never reach the label.
    const QString dirty = QStringLiteral("\u200B") + text;
    QCOMPARE(GetDisplayShortStr(dirty, width, font), out);

    // Wide enough: the cleaned text comes back whole.
    const QString shortText = QStringLiteral("会议");
    // boundingRect() can be narrower than the advance width of the text; the 10 spare pixels keep
    // that difference from triggering an elision.
    QCOMPARE(GetDisplayShortStr(shortText, fm.boundingRect(shortText).width() + 10, font), shortText);
}

// The rule goes by encoding, not by emoji property: surrogate units are dropped, paired or not,
// and BMP characters stay. An ordinary ideograph such as U+20BB7 is therefore lost, while the BMP
// heart survives.
void QGlobalFuncText::filterEmojis_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("BMP only") << QStringLiteral("张三 Zhang ①★") << QStringLiteral("张三 Zhang ①★");
    QTest::newRow("emoji in the middle") << (QStringLiteral("张") + kSmile + QStringLiteral("三"))
                                         << QStringLiteral("张三");
    QTest::newRow("emoji only") << repeated(kSmile, 3) << QString();
    QTest::newRow("supplementary ideograph") << (QString::fromUcs4(U"\U00020BB7") + QStringLiteral("野"))
                                             << QStringLiteral("野");
    QTest::newRow("lone high surrogate") << (QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b"))
                                         << QStringLiteral("ab");
    QTest::newRow("lone low surrogate") << (QStringLiteral("a") + QChar(0xDE00)) << QStringLiteral("a");
    QTest::newRow("BMP symbol kept") << QStringLiteral("\u2764\uFE0F") << QStringLiteral("\u2764\uFE0F");
    QTest::newRow("very long") << repeated(QStringLiteral("a") + kSmile, 5000) << repeated(QStringLiteral("a"), 5000);
}

void QGlobalFuncText::filterEmojis()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(QGlobalFunc::FilterEmojis(text), expected);
}

// A leading emoji from U+1D000 to U+1F77F, or a keycap, is expected back alone, and a single
// character comes back as it is. Rows with a null expectation are compared with getShortName()
// instead.
void QGlobalFuncText::convertSurName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");   // null: the hub's initials of the name
    QTest::newRow("empty") << QString() << QStringLiteral("");
    QTest::newRow("one ideograph") << kHan << kHan;
    QTest::newRow("one letter") << QStringLiteral("a") << QStringLiteral("a");
    QTest::newRow("blank only") << QStringLiteral(" ") << QStringLiteral(" ");
    QTest::newRow("emoji alone") << kSmile << kSmile;
    QTest::newRow("emoji first") << (kSmile + QStringLiteral("张三")) << kSmile;
    QTest::newRow("emoji of the pictographs block") << (QString::fromUcs4(U"\U0001F3E0") + QStringLiteral("ab"))
                                                    << QString::fromUcs4(U"\U0001F3E0");
    QTest::newRow("lower edge U+1D000") << (QString::fromUcs4(U"\U0001D000") + QStringLiteral("x"))
                                        << QString::fromUcs4(U"\U0001D000");
    QTest::newRow("upper edge U+1F77F") << (QString::fromUcs4(U"\U0001F77F") + QStringLiteral("x"))
                                        << QString::fromUcs4(U"\U0001F77F");
    // A digit or # followed by U+20E3, the combining keycap, counts as one symbol: two UTF-16
    // units are kept and "abc" goes.
    QTest::newRow("keycap digit") << QStringLiteral("1\u20E3abc") << QStringLiteral("1\u20E3");
    QTest::newRow("keycap hash") << QStringLiteral("#\u20E3") << QStringLiteral("#\u20E3");
    QTest::newRow("three ideographs") << QStringLiteral("张三丰") << QString();
    QTest::newRow("latin") << QStringLiteral("Tom") << QString();
    QTest::newRow("digits") << QStringLiteral("1234") << QString();
    QTest::newRow("mixed") << QStringLiteral("Li张") << QString();
    // The null expectation only ties the result to getShortName(). A later row uses the same input
    // with the pair spelled out, so the two functions cannot change together unnoticed.
    QTest::newRow("above the emoji range") << (QString::fromUcs4(U"\U0001F923") + QStringLiteral("ab")) << QString();
    QTest::newRow("below the emoji range") << (QString::fromUcs4(U"\U00020BB7") + QStringLiteral("ab")) << QString();
    // Other surrogate pairs stay whole too (through the initials).
    QTest::newRow("above the emoji range keeps the pair") << (QString::fromUcs4(U"\U0001F923") + QStringLiteral("ab"))
                                                          << QString::fromUcs4(U"\U0001F923");
    QTest::newRow("supplementary ideograph keeps the pair")
        << (QString::fromUcs4(U"\U00020BB7") + QStringLiteral("ab")) << QString::fromUcs4(U"\U00020BB7");
    QTest::newRow("high surrogate without partner") << (QString(QChar(0xD83D)) + QStringLiteral("ab")) << QString();
    QTest::newRow("very long") << repeated(QStringLiteral("名"), 5000) << QString();
}

void QGlobalFuncText::convertSurName()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    // Only null selects the hub's initials. A row that expects an empty text has to pass a
    // non-null empty string, or its expectation would be replaced here.
    if (expected.isNull())
        expected = QGlobalDataNames::getShortName(name);
    QCOMPARE(ConvertSurName(name), expected);
}

ZEL_TEST_MAIN(QGlobalFuncText)
#include "tst_functext.moc"
